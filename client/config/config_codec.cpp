/*
 * Builds one error line for a failed decode from the record type's name, the source if one was
 * given, and the decoder's reason.
 */
#include "client/config/config_codec.h"

#include "platform/engine/log.h"
#include "platform/engine/type_name.h"

namespace LocalDataProto::detail {

void LogDecodeFailure(const std::type_info& type, std::string_view source, const wire::DecodeError& error) {
  std::string line = "cannot decode " + engine::TypeName(type);
  if (!source.empty()) line += " from " + std::string(source);
  engine::Debug::LogError(line + ": " + error.what());
}

}  // namespace LocalDataProto::detail
