#pragma once
// Encoding and decoding of whole message bodies by record type.
//
//   std::string body = protocol::Encode(login);          // LoginCS login;
//   protocol::ErrSC err;
//   if (!protocol::Decode(reply, err)) { ... }           // logged already
//
// Encode cannot fail for a record: the writer's failures (an absent record
// or an absent list element) cannot arise with these types. Decode gives
// false for malformed input and logs why; the record keeps what was read
// before the failure and should not be used.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/protocol/message.h"
#include "generated/protocol/messages.h"
#include "platform/wire/errors.h"
#include "platform/wire/reader.h"
#include "platform/wire/writer.h"

namespace protocol {

namespace detail {
void LogDecodeFailure(const char* type, const wire::DecodeError& error);
}

template <class T>
std::string Encode(const T& value) {
  wire::Writer writer;
  Write(value, writer);
  return writer.Take();
}

// Fills `into` from `bytes`; on failure `error` (when given) gets the reason.
template <class T>
bool Decode(std::string_view bytes, T& into, std::string* error = nullptr) {
  try {
    wire::Reader reader(bytes);
    Read(into, reader);
    return true;
  } catch (const wire::DecodeError& e) {
    detail::LogDecodeFailure(MessageInfo<T>::kName, e);
    if (error != nullptr) *error = e.what();
    return false;
  }
}

// A body that is a bare integer (field 1, varint): 0 gives 08 00.
std::string EncodeBareInteger(std::int64_t value);

// A reply read as a bare list of records: every entry of field 1 is appended
// to `into` as a new record; entries of other numbers are skipped.
template <class T>
bool DecodeList(std::string_view bytes, std::vector<T>& into, std::string* error = nullptr) {
  try {
    wire::Reader reader(bytes);
    wire::ReadRecordList(reader, [&into](wire::Reader& r) { Read(into.emplace_back(), r); });
    return true;
  } catch (const wire::DecodeError& e) {
    detail::LogDecodeFailure(MessageInfo<T>::kName, e);
    if (error != nullptr) *error = e.what();
    return false;
  }
}

}  // namespace protocol
