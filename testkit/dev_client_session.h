#pragma once
// A game session of the client's own framing against the dev server: the
// account login (10002) and the game login (1001) sent the way the client
// sends them, leaving QVProtocol's session id set, and HttpMgr pointed at the
// game server. Test helper; main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "testkit/dev_server.h"

namespace testkit {

// False (with the session id left empty) when either login is refused.
// `loginFrames`, when given, is handed the game login's reply frames (the
// player record rides on it).
bool DevClientLogIn(DevServer& server, const std::string& account, const std::string& password,
                    const std::function<void(const QVNetworkProtocol::QVProtocol::RspMsgCntx&)>& loginFrames = {});
// The same against a dev server of another process, by its two URLs.
bool DevClientLogIn(const std::string& loginUrl, const std::string& gameUrl, const std::string& account,
                    const std::string& password,
                    const std::function<void(const QVNetworkProtocol::QVProtocol::RspMsgCntx&)>& loginFrames = {});

// Runs client frames until `done` holds; false when it does not within the
// poll's limit.
bool FramesUntil(const std::function<bool()>& done);
// Runs client frames until `seen` (the ids of the reply frames the windows
// got, in order) holds `id` at `from` or later and `idle`, when given, holds.
// Take `from` before the request goes out: its reply can come in on any
// frame that runs after it, a tap's or a window's opening frames too.
bool RepliedSince(const std::vector<int32_t>& seen, size_t from, int32_t id, const std::function<bool()>& idle = {});

// The device clock, and with it the dev server's date, runs on from the
// given time of day of the server (GMT+8) of today; until QVServerTime::SetDeviceClock(nullptr).
// For play; tests take DevClockStillAt.
void DevClockAt(int hour, int minute);
// The same moment, with the clock standing there: what a window counts from
// it reads the same however long the machine takes over the frames. The dev
// server's thread reads it too.
void DevClockStillAt(int hour, int minute);

// The bodies of the requests of `id` the server got so far, in order.
std::vector<std::string> RequestBodies(DevServer& server, int32_t id);

}  // namespace testkit
