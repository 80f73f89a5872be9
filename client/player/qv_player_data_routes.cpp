#include "client/player/qv_player_data_routes.h"

#include <string>

#include "client/core/qv_reply_routes.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"

namespace {

constexpr int32_t E_GET_BACKPACK_7001 = 7001;
constexpr int32_t E_UPDATE_BACKPACK_7002 = 7002;

const char kOwner = 0;

template <class T>
bool DecodeReply(const QVReplyFrame& frame, T& msg, const char* what) {
  if (!frame.cmd || frame.cmd->empty() || protocol::Decode(*frame.cmd, msg)) return true;
  engine::Debug::LogError(std::string("QVPlayerDataRoutes: ") + what + " does not decode; the counters are kept");
  return false;
}

}  // namespace

void QVPlayerDataRoutes::Install() {
  QVReplyRoutes::Add(E_GET_BACKPACK_7001, &kOwner, [](const QVReplyFrame& frame) {
    protocol::GetBackpackSC backpack;
    if (DecodeReply(frame, backpack, "the backpack")) QVPlayer::sharedInstance()->ReplacePlayerData(backpack.itemList);
  });
  QVReplyRoutes::Add(E_UPDATE_BACKPACK_7002, &kOwner, [](const QVReplyFrame& frame) {
    protocol::UpdataItemMsgSC change;
    if (DecodeReply(frame, change, "a backpack change")) QVPlayer::sharedInstance()->UpdatePlayerData(change.itemList);
  });
}
