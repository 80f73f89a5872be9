#pragma once
// The frames and replies the dev server's handlers build: a message framed
// under its id, a one-frame reply, the plain refusal, the backpack change.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_game_state.h"
#include "testkit/dev_server.h"
#include "testkit/loopback_http_server.h"
#include "testkit/script_frame.h"

namespace testkit {

inline constexpr int32_t kDevGold = 100000001;
inline constexpr int32_t kDevCrystal = 100000002;
inline constexpr int32_t kDevBall = 20001, kDevPotion = 40001;
// The player's counters: experience and fatigue.
inline constexpr int32_t kDevPlayerExp = 100000004, kDevTired = 100000007;
// The creature centre's storage: a backpack counter of its places.
inline constexpr int32_t kDevBoxCapacity = 100000006;
// The shops' own currencies: arena books (honour shop), real-time PvP medals, zodiac stars.
inline constexpr int32_t kDevArenaBooks = 100000008, kDevMedals = 100000012, kDevStars = 100000015;

template <class T>
ScriptFrame Frame(int32_t id, const T& msg) {
  return ScriptFrame::Ok(id, protocol::Encode(msg));
}
template <class T>
ScriptFrame Frame(QVNetworkProtocol::ProtocolId id, const T& msg) {
  return Frame(QVNetworkProtocol::ToInt(id), msg);
}

ScriptReply One(ScriptFrame f);
// The request's own answer, with the pushes waiting for the trainer.
template <class T>
ScriptReply Answer(DevServer& s, DevAccount& acc, const ReceivedRequest& req, const T& msg) {
  return s.Reply(acc, Frame(req.id, msg), {});
}
// The refusal a player sees as the server's message (code 1).
ScriptReply Refuse(int32_t id, const std::string& text);
ScriptReply Refuse(const ReceivedRequest& req, const std::string& text);
// The refusal of a request whose body does not decode.
ScriptReply Bad(int32_t id);
ScriptReply Bad(const ReceivedRequest& req);

// The backpack change (7002) listing the items; BackpackChange applies them first.
ScriptFrame BackpackFrame(std::vector<protocol::ItemMsg> items, int32_t showType = 0);
ScriptFrame BackpackChange(DevGameState& game, std::vector<protocol::ItemMsg> items);

}  // namespace testkit
