#pragma once
// Reading config table files: ".pb" files under the data root ("/Xml/RC2/
// skill.pb", the creature profiles, the map files). A file is the config
// encoding of one root record (or of a bare list of field-1 records),
// scrambled with the table key (QVFileUtils::TableKeys().tableFileKey).
//
//   LocalDataProto::QVLocalSkillList skills;
//   if (!LocalDataProto::ReadPbFile("/Xml/RC2/skill.pb", skills)) { ... }
//
// The instance is filled in place: read twice, its lists double. A file that
// is missing or does not decode gives false with an error line naming the
// file; the instance then keeps what was decoded before the fault. Main
// thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/config/config_codec.h"

namespace LocalDataProto {

namespace detail {
// The file's bytes, unscrambled; nullopt (logged) when it cannot be read.
std::optional<std::string> ReadTableBytes(std::string_view fileName);
void Unscramble(std::string& bytes);
}  // namespace detail

// Unscrambles `bytes` in place, then decodes them into `instance`.
// `fileName` only names the source in the log.
template <class T>
bool ReadPbFile(std::string& bytes, T& instance, std::string_view fileName = {}) {
  detail::Unscramble(bytes);
  return Decode(bytes, instance, nullptr, fileName);
}
template <class T>
bool ReadPbFile(std::string& bytes, std::vector<T>& list, std::string_view fileName = {}) {
  detail::Unscramble(bytes);
  return DecodeList(bytes, list, nullptr, fileName);
}

// Reads the file `fileName` (resolved by QVFileUtils::GetFilePath) into
// `instance`; a vector reads a bare-list file, appending to it.
template <class T>
bool ReadPbFile(std::string_view fileName, T& instance) {
  std::optional<std::string> bytes = detail::ReadTableBytes(fileName);
  return bytes && Decode(*bytes, instance, nullptr, fileName);
}
template <class T>
bool ReadPbFile(std::string_view fileName, std::vector<T>& list) {
  std::optional<std::string> bytes = detail::ReadTableBytes(fileName);
  return bytes && DecodeList(*bytes, list, nullptr, fileName);
}

}  // namespace LocalDataProto
