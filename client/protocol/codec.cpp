#include "client/protocol/codec.h"

#include "platform/engine/log.h"

namespace protocol {

namespace detail {
void LogDecodeFailure(const char* type, const wire::DecodeError& error) {
  engine::Debug::LogWarning(std::string("cannot decode ") + type + ": " + error.what());
}
}  // namespace detail

std::string EncodeBareInteger(std::int64_t value) {
  wire::Writer writer;
  wire::WriteBareInteger(writer, value);
  return writer.Take();
}

}  // namespace protocol
