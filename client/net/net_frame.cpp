#include "client/net/net_frame.h"

#include <algorithm>

namespace QVNetworkProtocol::frame {

void PutInt32BE(std::string& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  out.push_back(static_cast<char>((u >> 24) & 0xFF));
  out.push_back(static_cast<char>((u >> 16) & 0xFF));
  out.push_back(static_cast<char>((u >> 8) & 0xFF));
  out.push_back(static_cast<char>(u & 0xFF));
}

int32_t GetInt32BE(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  const uint32_t u = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
  return static_cast<int32_t>(u);
}

void Scramble(std::string& data, std::string_view key) {
  if (key.empty()) return;
  const size_t n = key.size();
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(data[i] ^ key[i % n]);
}

std::string DeriveBodyKey(std::string_view sessionId, std::string_view protocolKey) {
  std::string ascii;
  ascii.reserve(sessionId.size());
  for (size_t i = 0; i < sessionId.size(); ++i) {
    const auto b = static_cast<unsigned char>(sessionId[i]);
    if (b < 0x80) {
      ascii.push_back(static_cast<char>(b));
      continue;
    }
    // One '?' per code point: skip the continuation bytes of a lead byte.
    ascii.push_back('?');
    if (b >= 0xC0) {
      while (i + 1 < sessionId.size() && (static_cast<unsigned char>(sessionId[i + 1]) & 0xC0) == 0x80) ++i;
    }
  }
  Scramble(ascii, protocolKey);
  return ascii;
}

std::string BuildRequest(std::string_view session, int32_t id, std::string_view body) {
  if (session.size() > 255) session = session.substr(0, 255);
  std::string out;
  out.reserve(1 + session.size() + 4 + body.size());
  out.push_back(static_cast<char>(session.size()));
  out.append(session);
  PutInt32BE(out, id);
  out.append(body);
  return out;
}

std::optional<Request> ParseRequest(std::string_view data) {
  if (data.empty()) return std::nullopt;
  const size_t len = static_cast<unsigned char>(data[0]);
  if (data.size() < 1 + len + 4) return std::nullopt;
  Request r;
  r.session.assign(data.substr(1, len));
  r.id = GetInt32BE(data.data() + 1 + len);
  r.body.assign(data.substr(1 + len + 4));
  return r;
}

std::string BuildReplyFrame(uint8_t code, int32_t id, std::string_view body) {
  std::string out;
  out.reserve(kReplyHeaderLen + body.size());
  PutInt32BE(out, static_cast<int32_t>(body.size() + 5));
  out.push_back(static_cast<char>(code));
  PutInt32BE(out, id);
  out.append(body);
  return out;
}

const char* SplitErrorText(SplitError error) {
  switch (error) {
    case SplitError::None: return "";
    case SplitError::TruncatedHeader: return "ParseCmd Not enough header's data";
    case SplitError::NegativeLength: return "ParseCmd body's length < 0";
    case SplitError::TooLong: return "ParseCmd body's length over the limit";
    case SplitError::TruncatedBody: return "ParseCmd Not enough body's data";
    case SplitError::TooManyFrames: return "ParseCmd too many frames in one reply";
  }
  return "";
}

SplitResult SplitReply(std::string_view data) {
  SplitResult result;
  size_t pos = 0;
  while (pos < data.size()) {
    if (result.frames.size() == kMaxReplyFrames) {
      result.error = SplitError::TooManyFrames;
      return result;
    }
    if (data.size() - pos < kReplyHeaderLen) {
      result.error = SplitError::TruncatedHeader;
      return result;
    }
    // N - 5 in 64 bits: N = INT32_MIN must not wrap.
    const int64_t bodyLen = int64_t{GetInt32BE(data.data() + pos)} - 5;
    ReplyFrame f;
    f.code = static_cast<uint8_t>(data[pos + 4]);
    f.id = GetInt32BE(data.data() + pos + 5);
    pos += kReplyHeaderLen;
    if (bodyLen < 0) {
      result.error = SplitError::NegativeLength;
      return result;
    }
    if (bodyLen > kMaxBodyLen) {
      result.error = SplitError::TooLong;
      return result;
    }
    if (static_cast<uint64_t>(bodyLen) > data.size() - pos) {
      result.error = SplitError::TruncatedBody;
      return result;
    }
    f.body.assign(data.substr(pos, static_cast<size_t>(bodyLen)));
    pos += static_cast<size_t>(bodyLen);
    result.frames.push_back(std::move(f));
  }
  return result;
}

std::string BuildChannelFrame(int32_t id, std::string_view body) {
  std::string out;
  out.reserve(kChannelHeaderLen + body.size());
  PutInt32BE(out, static_cast<int32_t>(body.size() + 4));
  PutInt32BE(out, id);
  out.append(body);
  return out;
}

}  // namespace QVNetworkProtocol::frame
