#pragma once
// Encoding and decoding of config records with the config-record rules
// (wire::Mode::kConfig), by record type:
//
//   std::string bytes = LocalDataProto::Encode(skills);
//   LocalDataProto::QVLocalSkillList list;
//   if (!LocalDataProto::Decode(bytes, list)) { ... }     // logged already
//
// Decode fills the given record in place (nothing is cleared first); on
// failure the record keeps what was read before the fault, and no list gets a
// half-read element. Works for any generated config record namespace (the
// record's Write and Read are found by argument-dependent lookup).

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/wire/errors.h"
#include "platform/wire/reader.h"
#include "platform/wire/writer.h"

namespace LocalDataProto {

namespace detail {
void LogDecodeFailure(const std::type_info& type, std::string_view source, const wire::DecodeError& error);
}

template <class T>
std::string Encode(const T& value) {
  wire::Writer writer;
  Write(value, writer);
  return writer.Take();
}

// A bare list: one field-1 entry per record, in list order.
template <class T>
std::string EncodeList(const std::vector<T>& values) {
  wire::Writer writer;
  for (const T& value : values) {
    const auto token = writer.BeginNested(wire::MakeKey(1, wire::WireType::kLengthDelimited));
    Write(value, writer);
    writer.EndNested(token);
  }
  return writer.Take();
}

// Fills `into` from `bytes`. False for malformed input, logged with `source`
// (a file name, when the bytes come from one); `error` gets the reason.
template <class T>
bool Decode(std::string_view bytes, T& into, std::string* error = nullptr, std::string_view source = {}) {
  try {
    wire::Reader reader(bytes, wire::Mode::kConfig);
    Read(into, reader);
    return true;
  } catch (const wire::DecodeError& e) {
    detail::LogDecodeFailure(typeid(T), source, e);
    if (error != nullptr) *error = e.what();
    return false;
  }
}

// A bare list root: every entry of field 1 is read into a new record at the
// end of the list, dropped again when its read fails; entries of other
// numbers are skipped.
template <class T>
bool DecodeList(std::string_view bytes, std::vector<T>& into, std::string* error = nullptr,
                std::string_view source = {}) {
  try {
    wire::Reader reader(bytes, wire::Mode::kConfig);
    wire::ReadRecordList(reader, [&into](wire::Reader& r) {
      T& value = into.emplace_back();
      try {
        Read(value, r);
      } catch (...) {
        into.pop_back();
        throw;
      }
    });
    return true;
  } catch (const wire::DecodeError& e) {
    detail::LogDecodeFailure(typeid(T), source, e);
    if (error != nullptr) *error = e.what();
    return false;
  }
}

}  // namespace LocalDataProto
