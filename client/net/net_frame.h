#pragma once
// Byte layouts shared by the HTTP and the real-time channel, with no state:
// the client's managers and the loopback test servers both build on these.
//
//   HTTP request:  u8 L | session (L bytes) | i32 id | body
//   reply frame:   i32 N | u8 code | i32 id | body (N - 5 bytes)
//   channel out:   i32 N | i32 id | body (N - 4 bytes)
// All integers big-endian.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QVNetworkProtocol::frame {

constexpr size_t kReplyHeaderLen = 9;
constexpr size_t kChannelHeaderLen = 8;
// Largest body a peer may announce. Anything bigger is a corrupt or hostile
// stream, never an allocation.
constexpr int32_t kMaxBodyLen = 8 * 1024 * 1024;
// Most frames one reply may hold, far above what a server sends at once; a
// reply of more is a bad reply, so a body of empty frames cannot turn into
// millions of records and broadcasts.
constexpr size_t kMaxReplyFrames = 4096;

void PutInt32BE(std::string& out, int32_t value);
int32_t GetInt32BE(const char* p);

// XOR with the key repeated; the same call scrambles and unscrambles. An
// empty key leaves the data alone.
void Scramble(std::string& data, std::string_view key);

// The HTTP body key: the session id as ASCII (non-ASCII code points become
// '?'), each byte XOR-ed with the protocol key repeated.
std::string DeriveBodyKey(std::string_view sessionId, std::string_view protocolKey);

// The request frame; `body` is already scrambled. A session longer than 255
// bytes cannot be framed; it is cut to 255 so the frame stays consistent.
std::string BuildRequest(std::string_view session, int32_t id, std::string_view body);

struct Request {
  std::string session;
  int32_t id = 0;
  std::string body;
};
// Reads a request frame (the server side); nullopt when it is too short.
std::optional<Request> ParseRequest(std::string_view data);

std::string BuildReplyFrame(uint8_t code, int32_t id, std::string_view body);

struct ReplyFrame {
  uint8_t code = 0;
  int32_t id = 0;
  std::string body;
};

enum class SplitError {
  None,
  TruncatedHeader,  // fewer than 9 bytes left for a header
  NegativeLength,   // N < 5
  TooLong,          // body above kMaxBodyLen
  TruncatedBody,    // the data ends inside the announced body
  TooManyFrames,    // more than kMaxReplyFrames
};
const char* SplitErrorText(SplitError error);

struct SplitResult {
  std::vector<ReplyFrame> frames;  // every complete frame before any fault (at most kMaxReplyFrames)
  SplitError error = SplitError::None;
};
// Splits a reply body into frames, bodies untouched.
SplitResult SplitReply(std::string_view data);

// An outgoing frame of the real-time channel; `body` is already scrambled.
std::string BuildChannelFrame(int32_t id, std::string_view body);

}  // namespace QVNetworkProtocol::frame
