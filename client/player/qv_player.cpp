#include "client/player/qv_player.h"

#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

std::unique_ptr<QVPlayer>& QVPlayer::Slot() {
  static auto* slot = new std::unique_ptr<QVPlayer>();
  return *slot;
}

QVPlayer* QVPlayer::sharedInstance() {
  if (!Slot()) Slot() = std::make_unique<QVPlayer>();
  return Slot().get();
}

void QVPlayer::Destroy() { Slot().reset(); }

void QVPlayer::SetPlayerData(const protocol::PlayerSC& data) {
  m_id = data.id;
  m_lv = data.level;
  m_currExp = data.exp;
  m_name = data.name.value_or("");
  m_portrait = data.iconId.value_or("");
  m_createTime = data.createTime;
  m_allianceName = data.allianceName.value_or("");
}

void QVPlayer::SetVipInfo(const protocol::GetVipInfoSC& info) {
  m_vipInfo = info;
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_VIP_LV);
}

protocol::PlayerInfoVerify QVPlayer::CreatePlayerInfoVerify() const {
  protocol::PlayerInfoVerify verify;
  verify.playerLv = m_lv;
  verify.playerVipLv = GetVipLv();
  return verify;
}

void QVPlayer::InstallReplyRoutes() {
  static const char owner = 0;
  QVReplyRoutes::Add(1002, &owner, [](const QVReplyFrame& frame) {
    protocol::PlayerSC data;
    if (frame.cmd && !frame.cmd->empty() && !protocol::Decode(*frame.cmd, data)) {
      engine::Debug::LogError("QVPlayer: the player record does not decode; kept as it was");
      return;
    }
    sharedInstance()->SetPlayerData(data);
  });
  QVReplyRoutes::Add(1004, &owner, [](const QVReplyFrame&) { Destroy(); });
}
