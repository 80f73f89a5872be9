#pragma once
// The one base of every protocol record: it gives records a run-time class
// (so CmdSerializer can tell which class a record is) and holds the store of
// fields the record's reader did not know. Record classes are final and
// derive from nothing else.

#include "platform/wire/box.h"
#include "platform/wire/unknown_fields.h"

namespace protocol {

class Message {
 public:
  virtual ~Message() = default;

  // Unknown fields in arrival order; absent until the reader meets one.
  wire::Box<wire::UnknownFields> extensionObject;

  // The unknown-field store; made (empty) first when absent and asked to.
  wire::UnknownFields* GetExtensionObject(bool createIfMissing) {
    if (!extensionObject && createIfMissing) extensionObject.emplace();
    return extensionObject.get();
  }

 protected:
  Message() = default;
  Message(const Message&) = default;
  Message(Message&&) noexcept = default;
  Message& operator=(const Message&) = default;
  Message& operator=(Message&&) noexcept = default;
};

}  // namespace protocol
