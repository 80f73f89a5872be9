#pragma once
// The store of fields a record's reader did not know: each field's key and
// value exactly as they arrived, back to back in arrival order. The writer
// appends it unchanged after the known fields.

#include <string>
#include <string_view>

namespace wire {

struct UnknownFields {
  std::string data;

  bool empty() const { return data.empty(); }
  void Append(std::string_view bytes) { data.append(bytes); }
  bool operator==(const UnknownFields&) const = default;
};

}  // namespace wire
