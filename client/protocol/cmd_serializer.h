#pragma once
// CmdSerializer: the model of the whole protocol. Every record class has a
// key (its position in knownTypes, the classes in key-table order); a key
// selects that class's writer and reader in constant time.
//
//   CmdSerializer model;
//   model.Serialize(writer, model.GetKeyImpl(&typeid(record)), &record);
//   model.Deserialize(reader, CmdSerializer::KeyOf<ErrSC>(), err);
//
// Keys live only inside the process: never sent, never stored.

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "client/protocol/message.h"
#include "generated/protocol/messages.h"
#include "platform/wire/reader.h"
#include "platform/wire/writer.h"

namespace protocol {

// A value whose class is not the class of the key it was handed with.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CmdSerializer {
 public:
  static constexpr std::int32_t kTypeCount = kMessageTypeCount;

  CmdSerializer();

  // The class of each key; filled by the constructor, never changed.
  const std::array<const std::type_info*, kTypeCount> knownTypes;

  // Key of the class `type` exactly (no base or derived class matches);
  // -1 for a class outside the protocol and for a null type.
  std::int32_t GetKeyImpl(const std::type_info* type) const;

  // Writes `value` with the writer of the key's class. A key outside 0..1015
  // writes nothing and raises nothing. Throws InvalidCastError when `value`
  // is not of the key's class and wire::EncodeError when it is null; in both
  // cases before writing anything.
  void Serialize(wire::Writer& writer, std::int32_t key, const Message* value) const;
  void Serialize(wire::Writer& writer, std::int32_t key, const Message& value) const {
    Serialize(writer, key, &value);
  }

  // Reads into `value` with the reader of the key's class and gives `&value`;
  // gives null (reading nothing) for a key outside 0..1015. Throws
  // InvalidCastError when `value` is not of the key's class, before reading,
  // and wire::DecodeError for malformed input (`value` keeps what was read).
  Message* Deserialize(wire::Reader& reader, std::int32_t key, Message& value) const;
  // The same with an absent value: reads into a new instance of the key's
  // class and gives it; null for a key out of range.
  std::unique_ptr<Message> Deserialize(wire::Reader& reader, std::int32_t key) const;

  // Name of the key's class; empty for a key out of range.
  static const char* TypeName(std::int32_t key);

  // The per-class writer and reader, for callers that know the class.
  template <class T>
  static void Write(const T& value, wire::Writer& writer) {
    protocol::Write(value, writer);
  }
  template <class T>
  static T& Read(T& value, wire::Reader& reader) {
    protocol::Read(value, reader);
    return value;
  }
  template <class T>
  static constexpr std::int32_t KeyOf() {
    return MessageInfo<T>::kKey;
  }

 private:
  static bool InRange(std::int32_t key) { return static_cast<std::uint32_t>(key) < kTypeCount; }
  [[noreturn]] void ThrowCast(std::int32_t key, const Message& value) const;
};

}  // namespace protocol
