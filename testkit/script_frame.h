#pragma once
// One reply frame as a test server script gives it: the body is plain and the
// server scrambles it the way the client expects.

#include <cstdint>
#include <optional>
#include <string>

namespace testkit {

struct ScriptFrame {
  uint8_t code = 0;
  int32_t id = 0;
  std::string body;
  // For a successful 1001/1004 frame: the session it hands out. Frames after
  // it, and later requests with that session, use the session's body key.
  std::optional<std::string> grantSession;

  static ScriptFrame Ok(int32_t id, std::string body = {}) { return {0, id, std::move(body), std::nullopt}; }
  static ScriptFrame Error(int32_t id, uint8_t code, std::string errorBody) {
    return {code, id, std::move(errorBody), std::nullopt};
  }
  static ScriptFrame Login(int32_t id, std::string body, std::string session) {
    return {0, id, std::move(body), std::move(session)};
  }
};

}  // namespace testkit
