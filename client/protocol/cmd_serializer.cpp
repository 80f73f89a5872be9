/*
 * Routes a protocol record to the generated writer or reader of its class through an integer key,
 * which is an index into generated::kCodecs. The constructor copies that table's type pointers,
 * GetKeyImpl searches them, and serializing or deserializing checks the arguments before the
 * stream is touched.
 */
#include "client/protocol/cmd_serializer.h"

#include "platform/engine/type_name.h"
#include "platform/wire/errors.h"

namespace protocol {

namespace {

std::array<const std::type_info*, CmdSerializer::kTypeCount> BuildKnownTypes() {
  std::array<const std::type_info*, CmdSerializer::kTypeCount> types{};
  // Both arrays share one index, so the row order of kCodecs defines the keys.
  for (std::int32_t k = 0; k < CmdSerializer::kTypeCount; ++k) types[static_cast<std::size_t>(k)] = generated::kCodecs[k].type;
  return types;
}

}  // namespace

CmdSerializer::CmdSerializer() : knownTypes(BuildKnownTypes()) {}

std::int32_t CmdSerializer::GetKeyImpl(const std::type_info* type) const {
  if (type == nullptr) return -1;
  // Identical type_info objects first (the usual case), then by equality,
  // which also holds across shared-library copies.
  for (std::int32_t k = 0; k < kTypeCount; ++k) {
    if (knownTypes[static_cast<std::size_t>(k)] == type) return k;
  }
  for (std::int32_t k = 0; k < kTypeCount; ++k) {
    if (*knownTypes[static_cast<std::size_t>(k)] == *type) return k;
  }
  return -1;
}

const char* CmdSerializer::TypeName(std::int32_t key) {
  return InRange(key) ? generated::kCodecs[key].name : "";
}

// Indexes kCodecs unchecked, so callers must test InRange first.
void CmdSerializer::ThrowCast(std::int32_t key, const Message& value) const {
  throw InvalidCastError(std::string("cannot use a ") + engine::TypeName(typeid(value)) + " as a " +
                         generated::kCodecs[key].name + " (key " + std::to_string(key) + ")");
}

void CmdSerializer::Serialize(wire::Writer& writer, std::int32_t key, const Message* value) const {
  // Tested before null, so a null value with a bad key is ignored, not reported.
  if (!InRange(key)) return;
  if (value == nullptr) {
    throw wire::EncodeError(std::string("no ") + generated::kCodecs[key].name + " to encode");
  }
  // typeid looks at the dynamic class, so a derived object does not pass as its base.
  if (typeid(*value) != *knownTypes[static_cast<std::size_t>(key)]) ThrowCast(key, *value);
  generated::kCodecs[key].write(*value, writer);
}

Message* CmdSerializer::Deserialize(wire::Reader& reader, std::int32_t key, Message& value) const {
  if (!InRange(key)) return nullptr;
  if (typeid(value) != *knownTypes[static_cast<std::size_t>(key)]) ThrowCast(key, value);
  generated::kCodecs[key].read(value, reader);
  return &value;
}

std::unique_ptr<Message> CmdSerializer::Deserialize(wire::Reader& reader, std::int32_t key) const {
  if (!InRange(key)) return nullptr;
  // The unique_ptr frees the new instance if the reader throws.
  std::unique_ptr<Message> value = generated::kCodecs[key].create();
  generated::kCodecs[key].read(*value, reader);
  return value;
}

}  // namespace protocol
