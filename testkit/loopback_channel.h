#pragma once
// The real-time channel's framing on a loopback server's side: accepting
// players, reading their frames and sending scrambled replies.

#include <cstdint>
#include <functional>
#include <string>

#include "testkit/loopback_socket.h"

namespace testkit::channel {

// Hands every accepted socket to `onAccept` until the listener is woken.
void AcceptEach(const LoopbackListener& listener, const std::function<void(int fd)>& onAccept);
// Reads channel frames from `fd` until the peer closes, a frame is corrupt
// (logged with `who`) or the listener is woken; each body is unscrambled with
// `key` before `onFrame` sees it. Does not close `fd`.
void ServeFrames(const LoopbackListener& listener, int fd, const std::string& key, const char* who,
                 const std::function<void(std::int32_t id, std::string body)>& onFrame);
// One reply frame with its body scrambled; nothing for a closed seat (-1).
void SendReply(int fd, const std::string& key, std::uint8_t code, std::int32_t id, const std::string& body);

}  // namespace testkit::channel
