#pragma once
// LocalDataProtoSerializer: the model of the config codec. Every type it
// knows has a key, its position in knownTypes (the order of
// schema/config/record_keys.txt); a key selects that type's writer and reader
// in constant time. Key 226 is the enumeration qvtest, not a record.
//
//   const auto& model = LocalDataProtoSerializer::Shared();
//   model.Deserialize(reader, model.GetKeyImpl(&typeid(list)), list);
//
// Keys live only inside the process: never stored in a file.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>

#include "client/config/config_record.h"
#include "platform/wire/reader.h"
#include "platform/wire/writer.h"

namespace LocalDataProto {

class LocalDataProtoSerializer {
 public:
  static constexpr std::int32_t kTypeCount = 252;
  static constexpr std::int32_t kTestKey = 226;  // qvtest

  LocalDataProtoSerializer();

  // The one instance the table reader and the map writer share.
  static const LocalDataProtoSerializer& Shared();

  // The type of each key; filled by the constructor, never changed.
  const std::array<const std::type_info*, kTypeCount> knownTypes;

  // Key of exactly `type` (no base or derived class matches); -1 for a type
  // the codec does not know and for null.
  std::int32_t GetKeyImpl(const std::type_info* type) const;

  // Writes `value` with the writer of the key's record type. A key outside
  // 0..251 writes nothing. Throws, before writing anything, InvalidCastError
  // when `value` is not of the key's type (key 226 takes a qvtest) and
  // wire::EncodeError when it is null.
  void Serialize(wire::Writer& writer, std::int32_t key, const Record* value) const;
  void Serialize(wire::Writer& writer, std::int32_t key, const Record& value) const {
    Serialize(writer, key, &value);
  }
  // Key 226: field 1 as a varint. EnumValueError for a value other than
  // Test1 and Test2; InvalidCastError for another key in range.
  void Serialize(wire::Writer& writer, std::int32_t key, qvtest value) const;

  // Reads the current record body into `value` and gives `&value`; null
  // (reading nothing) for a key outside 0..251. Throws InvalidCastError when
  // `value` is not of the key's type, before reading, and wire::DecodeError
  // for malformed input (`value` keeps what was read).
  Record* Deserialize(wire::Reader& reader, std::int32_t key, Record& value) const;
  // The same into a new record of the key's type.
  std::unique_ptr<Record> Deserialize(wire::Reader& reader, std::int32_t key) const;
  // Key 226: a body whose field 1 is a varint, Test1 or Test2 (else
  // EnumValueError; the last one wins, other fields are skipped). nullopt for
  // a key out of range or a body without field 1; InvalidCastError for
  // another key in range.
  std::optional<qvtest> DeserializeEnum(wire::Reader& reader, std::int32_t key) const;

  // Name of the key's type ("QVLocalBuffContext.Buff"); empty out of range.
  static const char* TypeName(std::int32_t key);

 private:
  static bool InRange(std::int32_t key) { return static_cast<std::uint32_t>(key) < kTypeCount; }
  [[noreturn]] static void ThrowCast(std::int32_t key, const char* actual);
};

}  // namespace LocalDataProto
