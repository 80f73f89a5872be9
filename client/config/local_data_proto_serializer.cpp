/*
 * Turns a key into the matching entry of the generated codec table and lets that entry write, read
 * or create the record. The public calls first drop keys out of range without an error, then check
 * the value against the key's type, and only then touch the writer or reader. The enumeration
 * qvtest has no record codec, so its key is refused by the record calls and handled by its own
 * pair, which encodes field 1 directly. The type list and the lookup map are built from the same
 * function, so a key and its type agree in both directions.
 */
#include "client/config/local_data_proto_serializer.h"

#include <string>
#include <typeindex>
#include <unordered_map>

#include "generated/config/records.h"
#include "platform/engine/type_name.h"
#include "platform/wire/errors.h"

namespace LocalDataProto {

// The arrays and the range check use the class constant while the rows come from the generated
// table, so a difference in size must stop the build.
static_assert(LocalDataProtoSerializer::kTypeCount == kRecordTypeCount, "the key table must hold 252 types");

namespace {

std::array<const std::type_info*, LocalDataProtoSerializer::kTypeCount> BuildKnownTypes() {
  std::array<const std::type_info*, LocalDataProtoSerializer::kTypeCount> types{};
  for (std::int32_t k = 0; k < LocalDataProtoSerializer::kTypeCount; ++k) {
    types[static_cast<std::size_t>(k)] = generated::kCodecs[k].type;
  }
  // The generated row is overridden for this key, so that looking up typeid(qvtest) gives 226.
  types[LocalDataProtoSerializer::kTestKey] = &typeid(qvtest);
  return types;
}

// Takes 64 bits so that a wide input is compared whole: 4294968796 cut to 32 bits would be 1500
// and pass as Test1.
bool IsTestValue(std::int64_t v) {
  return v == static_cast<std::int64_t>(qvtest::Test1) || v == static_cast<std::int64_t>(qvtest::Test2);
}

}  // namespace

// knownTypes is a const member, so it can only be filled here in the initializer list.
LocalDataProtoSerializer::LocalDataProtoSerializer() : knownTypes(BuildKnownTypes()) {}

// Built on first use and never deleted, so references to it stay valid even while other static
// objects are destroyed at exit.
const LocalDataProtoSerializer& LocalDataProtoSerializer::Shared() {
  static const auto* model = new LocalDataProtoSerializer();
  return *model;
}

std::int32_t LocalDataProtoSerializer::GetKeyImpl(const std::type_info* type) const {
  if (type == nullptr) return -1;
  // The map is built once for all instances. It is keyed by type_index, which compares types
  // rather than the addresses of type_info objects.
  static const auto* keys = [] {
    auto* map = new std::unordered_map<std::type_index, std::int32_t>();
    const auto types = BuildKnownTypes();
    for (std::int32_t k = 0; k < kTypeCount; ++k) map->emplace(*types[static_cast<std::size_t>(k)], k);
    return map;
  }();
  const auto it = keys->find(std::type_index(*type));
  return it == keys->end() ? -1 : it->second;
}

const char* LocalDataProtoSerializer::TypeName(std::int32_t key) {
  return InRange(key) ? generated::kCodecs[key].name : "";
}

// Indexes the codec table directly, so callers must have checked the range first. A qvtest passed
// with key 0 gives "cannot use a qvtest as a CostMet (key 0)".
void LocalDataProtoSerializer::ThrowCast(std::int32_t key, const char* actual) {
  throw InvalidCastError(std::string("cannot use a ") + actual + " as a " + generated::kCodecs[key].name + " (key " +
                         std::to_string(key) + ")");
}

void LocalDataProtoSerializer::Serialize(wire::Writer& writer, std::int32_t key, const Record* value) const {
  if (!InRange(key)) return;
  // Must come before the type check, which dereferences the pointer.
  if (value == nullptr) throw wire::EncodeError(std::string("no ") + generated::kCodecs[key].name + " to encode");
  if (key == kTestKey || typeid(*value) != *knownTypes[static_cast<std::size_t>(key)]) {
    ThrowCast(key, engine::TypeName(typeid(*value)).c_str());
  }
  generated::kCodecs[key].write(*value, writer);
}

void LocalDataProtoSerializer::Serialize(wire::Writer& writer, std::int32_t key, qvtest value) const {
  if (!InRange(key)) return;
  if (key != kTestKey) ThrowCast(key, "qvtest");
  const auto v = static_cast<std::int32_t>(value);
  if (!IsTestValue(v)) throw EnumValueError("qvtest has no value " + std::to_string(v));
  writer.Int32Field(wire::MakeKey(1, wire::WireType::kVarint), v);
}

Record* LocalDataProtoSerializer::Deserialize(wire::Reader& reader, std::int32_t key, Record& value) const {
  if (!InRange(key)) return nullptr;
  if (key == kTestKey || typeid(value) != *knownTypes[static_cast<std::size_t>(key)]) {
    ThrowCast(key, engine::TypeName(typeid(value)).c_str());
  }
  generated::kCodecs[key].read(value, reader);
  return &value;
}

std::unique_ptr<Record> LocalDataProtoSerializer::Deserialize(wire::Reader& reader, std::int32_t key) const {
  if (!InRange(key)) return nullptr;
  // Refused before create, since this key stands for no record.
  if (key == kTestKey) ThrowCast(key, "record");
  std::unique_ptr<Record> value = generated::kCodecs[key].create();
  generated::kCodecs[key].read(*value, reader);
  return value;
}

std::optional<qvtest> LocalDataProtoSerializer::DeserializeEnum(wire::Reader& reader, std::int32_t key) const {
  if (!InRange(key)) return std::nullopt;
  if (key != kTestKey) ThrowCast(key, "qvtest");
  std::optional<qvtest> result;
  // A header of 0 ends the body. Fields other than 1 must be skipped, or their content would be
  // taken for the next header.
  while (const std::uint32_t field = reader.ReadFieldHeader()) {
    if (field != 1) {
      reader.SkipField();
      continue;
    }
    const std::int64_t v = reader.ReadInt64();
    if (!IsTestValue(v)) throw EnumValueError("qvtest has no value " + std::to_string(v));
    result = static_cast<qvtest>(v);
  }
  return result;
}

}  // namespace LocalDataProto
