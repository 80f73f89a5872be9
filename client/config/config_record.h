#pragma once
// The base of every config record class (namespace LocalDataProto, generated
// from schema/config into generated/config/records.h): a run-time class for
// the codec's type checks, and the store of fields the record's reader did
// not know. Record classes are final and derive from nothing else.
//
// Generated record shape: one public member per field, named like the field
// (m_id); numbers 0, bools false, texts "" (never absent), sub-records an
// empty wire::Box, lists empty std::vectors. A nested record Outer.Inner is
// the class Outer_Inner, also reachable as Outer::Inner.

#include <cstdint>
#include <stdexcept>

#include "platform/wire/box.h"
#include "platform/wire/unknown_fields.h"

namespace LocalDataProto {

class Record {
 public:
  virtual ~Record() = default;

  // Unknown fields in arrival order; absent until the reader meets one.
  wire::Box<wire::UnknownFields> extensionObject;

  // The unknown-field store; made (empty) first when absent and asked to.
  wire::UnknownFields* GetExtensionObject(bool createIfMissing) {
    if (!extensionObject && createIfMissing) extensionObject.emplace();
    return extensionObject.get();
  }

 protected:
  Record() = default;
  Record(const Record&) = default;
  Record(Record&&) noexcept = default;
  Record& operator=(const Record&) = default;
  Record& operator=(Record&&) noexcept = default;
};

// The one enumeration the codec knows (its key 226); no table uses it.
enum class qvtest : std::int32_t { Test1 = 1500, Test2 = 1501 };

// A qvtest value other than Test1 and Test2, on write or on read.
class EnumValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value whose class is not the class of the key it was handed with.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace LocalDataProto
