/*
 * Builds request frames and turns reply bytes into message records, scrambling bodies on the way
 * out and unscrambling them on the way in. Both directions share one process-wide body key and
 * session text, which ParseRspCmd replaces when it meets a successful login reply. Until then
 * bodies pass through unchanged and the session comes from the settings.
 */
#include "client/net/qv_protocol.h"

#include <fmt/format.h>

#include "client/net/net_frame.h"
#include "client/net/net_settings.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"

namespace QVNetworkProtocol {

namespace {

// An empty string and no value mean different things to ParseRspCmd: the first leaves the key
// alone quietly, the second is logged as an error.
template <class T>
std::optional<std::string> SessionOf(const std::string& body) {
  T reply;
  if (!protocol::Decode(body, reply)) return std::nullopt;
  return reply.sessionId.value_or(std::string());
}

// The session a successful login reply hands out ("" when it has none);
// none when the body does not decode.
std::optional<std::string> ReadSessionId(int32_t msgId, const std::string& body) {
  return msgId == 1004 ? SessionOf<protocol::ReloginSC>(body) : SessionOf<protocol::LoginSC>(body);
}

void LogLoginError(int32_t msgId, const std::string& body) {
  protocol::ErrSC err;
  protocol::Decode(body, err);
  engine::Debug::LogWarning(fmt::format("login {} failed: {}", msgId, err.msg.value_or(std::string())));
}

}  // namespace

std::optional<std::string> QVProtocol::m_staEncryptKey;
std::optional<std::string> QVProtocol::m_staSessionId;  // none: the default setting

std::string QVProtocol::GetErrorMsg(const RspMsgCntx& rsp) {
  protocol::ErrSC err;
  if (!PBDeserialize(err, rsp.cmd)) return {};
  return err.msg.value_or(std::string());
}

// The body is taken by value, so scrambling in place leaves the caller's copy alone. Only the body
// is scrambled; the session text goes into the frame as given.
std::string QVProtocol::PackEncoded(int32_t msgId, std::string_view session, std::string body) {
  if (!IsPlainId(msgId)) EncryptData(body);
  if (session.size() > 255) engine::Debug::LogError("PackMsg session text longer than 255 bytes, cut");
  return frame::BuildRequest(session, msgId, body);
}

std::string QVProtocol::PBSerialize(int32_t value) {
  // 0x08 is the protobuf tag for field 1 with wire type varint.
  std::string out(1, '\x08');
  // int32 is sign-extended to 64 bits on the wire.
  auto v = static_cast<uint64_t>(static_cast<int64_t>(value));
  // Seven bits go out at a time, lowest first, with the top bit set while more follow: 300 becomes
  // AC 02. The loop tests at the end so that 0 still writes one byte.
  do {
    uint8_t b = v & 0x7F;
    v >>= 7;
    if (v) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (v);
  return out;
}

void QVProtocol::LogDecodeFailure(size_t size) {
  engine::Debug::LogError(fmt::format("PBDeserialize failed on a body of {} bytes", size));
}

std::vector<QVProtocol::RspMsgCntx> QVProtocol::ParseRspCmd(std::string_view data) {
  std::vector<RspMsgCntx> out;
  if (data.empty()) return out;
  frame::SplitResult split = frame::SplitReply(data);
  // An error does not end the call, as the complete frames before the fault are still handed on.
  if (split.error != frame::SplitError::None) {
    engine::Debug::LogError(fmt::format("{} ({} complete frames kept, {} bytes)", frame::SplitErrorText(split.error),
                                        split.frames.size(), data.size()));
  }
  out.reserve(split.frames.size());
  for (frame::ReplyFrame& f : split.frames) {
    RspMsgCntx r;
    r.msgType = static_cast<ProtocolId>(f.id);
    r.code = f.code;
    r.cmdLen = static_cast<int32_t>(f.body.size());
    if (!f.body.empty()) {
      if (f.id == 1001 || f.id == 1004) {
        // Login replies are never scrambled; a good one rekeys what follows.
        if (f.code == 0) {
          const std::optional<std::string> session = ReadSessionId(f.id, f.body);
          if (!session) {
            engine::Debug::LogError(fmt::format("ParseCmd login reply {} without a readable session", f.id));
          } else if (session->empty()) {
            // No session in the reply: the key stays as it was.
          } else if (session->size() > 255) {
            engine::Debug::LogError("ParseCmd login reply session longer than 255 bytes, ignored");
          } else {
            // Both are set from the same session and at once, because later frames in this same
            // reply may already use the new key.
            SetSessionId(*session);
            SetEncryptKey(*session);
          }
        } else {
          LogLoginError(f.id, f.body);
        }
      } else if (!IsPlainId(f.id)) {
        // Scrambling is its own inverse, so the call used for sending also restores a received
        // body.
        EncryptData(f.body);
      }
      r.cmd = std::move(f.body);
    }
    out.push_back(std::move(r));
  }
  return out;
}

void QVProtocol::SetEncryptKey(std::string_view key) {
  if (key.empty()) return;
  m_staEncryptKey = frame::DeriveBodyKey(key, Settings().protocolKey);
}

void QVProtocol::EncryptData(std::string& data) {
  if (!m_staEncryptKey) return;
  frame::Scramble(data, *m_staEncryptKey);
}

bool QVProtocol::HasEncryptKey() { return m_staEncryptKey && !m_staEncryptKey->empty(); }

// The reference points into shared state; copy it if it must outlive a later SetSessionId or
// Reset.
const std::string& QVProtocol::SessionId() {
  return m_staSessionId ? *m_staSessionId : Settings().defaultSessionId;
}

void QVProtocol::SetSessionId(std::string session) { m_staSessionId = std::move(session); }

// Tests for presence, not content: a session set to an empty text counts as well.
bool QVProtocol::HasSession() { return m_staSessionId.has_value(); }

void QVProtocol::Reset() {
  m_staEncryptKey.reset();
  m_staSessionId.reset();
}

}  // namespace QVNetworkProtocol
