#pragma once
// Failures of the field reader and writer. Both throw: the happy path pays
// nothing, and a failed read or write stops the whole message at once.

#include <stdexcept>
#include <string>

namespace wire {

// Malformed input: cut short, a length past the end of its item, a wire type
// the field's kind does not take, nesting deeper than the limit, ...
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A message that cannot be encoded (an absent root message, for example).
class EncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace wire
