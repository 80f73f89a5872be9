#pragma once
// The byte layout of HTTP requests and replies and the scrambling of bodies.
// Main thread only: the body key and the session text are process-wide.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/protocol_id.h"

namespace QVNetworkProtocol {

class QVProtocol {
 public:
  static constexpr int MAX_HEADER_LEN = 9;
  enum ParserState { E_STATE_HEADER = 0, E_STATE_BODY = 1 };

  // One reply frame as handed to the handlers; owns its body.
  struct RspMsgCntx {
    ProtocolId msgType{};
    uint8_t code = 0;
    int32_t cmdLen = 0;
    std::optional<std::string> cmd;  // unscrambled; absent when empty
  };

  // The text of the `ErrSC` a failed frame carries ("" when it has none).
  static std::string GetErrorMsg(const RspMsgCntx& rsp);

  // The request frame. `cmd` is a message record (encoded with the codec) or
  // a bare integer (field 1, varint).
  template <class T>
  static std::string PackMsg(int32_t msgId, std::string_view session, const T& cmd) {
    return PackEncoded(msgId, session, PBSerialize(cmd));
  }
  static std::string PackMsg(int32_t msgId, std::string_view session, int32_t cmd) {
    return PackEncoded(msgId, session, PBSerialize(cmd));
  }
  // The same from a body already encoded; scrambles it unless the id is plain.
  static std::string PackEncoded(int32_t msgId, std::string_view session, std::string body);

  static std::string PBSerialize(int32_t value);
  template <class T>
  static std::string PBSerialize(const T& msg) {
    return Encode(msg);  // found by argument-dependent lookup in the codec's namespace
  }

  // Decodes into `msg`; does nothing for an absent or empty body. False (and
  // logged) when the bytes do not decode.
  template <class T>
  static bool PBDeserialize(T& msg, const std::optional<std::string>& bytes) {
    if (!bytes || bytes->empty()) return true;
    if (Decode(std::string_view(*bytes), msg)) return true;
    LogDecodeFailure(bytes->size());
    return false;
  }

  // Splits a reply into frames and unscrambles them; a successful 1001/1004
  // frame (`LoginSC` / `ReloginSC`) sets the session and the body key for the
  // frames after it, a failed one is logged with the server's text. A
  // malformed reply is logged; the complete frames before the fault are kept.
  static std::vector<RspMsgCntx> ParseRspCmd(std::string_view data);

  // Derives the body key from a session id; an empty id changes nothing.
  static void SetEncryptKey(std::string_view key);
  // Scrambles or unscrambles in place with the body key, if there is one.
  static void EncryptData(std::string& data);
  static bool HasEncryptKey();

  // The session text of request frames (the default setting until a login).
  static const std::string& SessionId();
  static void SetSessionId(std::string session);
  // Whether a login has handed out a session (the default text does not count).
  static bool HasSession();

  // Forgets the body key and the session text (a fresh process, for tests).
  static void Reset();

 private:
  static void LogDecodeFailure(size_t size);

  // The body key and the session text a login handed out; none before.
  static std::optional<std::string> m_staEncryptKey;
  static std::optional<std::string> m_staSessionId;
};

}  // namespace QVNetworkProtocol
