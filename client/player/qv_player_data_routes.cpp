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
  return QVReplyRoutes::Decode(frame, msg, "QVPlayerDataRoutes", what);
}

}  // namespace

void QVPlayerDataRoutes::Install() {
  QVReplyRoutes::Add(E_GET_BACKPACK_7001, &kOwner, [](const QVReplyFrame& frame) {
    protocol::GetBackpackSC backpack;
    if (DecodeReply(frame, backpack, "backpack")) QVPlayer::sharedInstance()->ReplacePlayerData(backpack.itemList);
  });
  QVReplyRoutes::Add(E_UPDATE_BACKPACK_7002, &kOwner, [](const QVReplyFrame& frame) {
    protocol::UpdataItemMsgSC change;
    if (DecodeReply(frame, change, "backpack change")) QVPlayer::sharedInstance()->UpdatePlayerData(change.itemList);
  });
}
