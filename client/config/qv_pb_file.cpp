/*
 * Supplies the non-template steps beneath the ReadPbFile templates. ReadTableBytes already returns
 * unscrambled bytes, so only the overloads that take a buffer call Unscramble.
 */
#include "client/config/qv_pb_file.h"

#include "client/core/qv_file_utils.h"
#include "platform/engine/log.h"

namespace LocalDataProto::detail {

std::optional<std::string> ReadTableBytes(std::string_view fileName) {
  std::optional<std::string> bytes = QVFileUtils::ReadPbFileBytes(fileName);
  if (!bytes) engine::Debug::LogError("cannot read config table " + std::string(fileName) + ": file not found");
  return bytes;
}

void Unscramble(std::string& bytes) { QVFileUtils::DecryptTableData(bytes); }

}  // namespace LocalDataProto::detail
