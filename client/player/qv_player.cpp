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

void QVPlayer::UpdatePlayerData(const std::vector<protocol::ItemMsg>& itemList) {
  for (const protocol::ItemMsg& item : itemList) {
    int32_t* counter = item.itemId == kGold      ? &m_gold
                       : item.itemId == kCrystal ? &m_crystal
                       : item.itemId == kCityOre ? &m_cityOre
                                                 : nullptr;
    if (!counter) continue;
    const int32_t before = *counter;
    *counter += item.itemCount;
    // City ore never goes below 0.
    if (counter == &m_cityOre && *counter < 0) *counter = 0;
    events::Messenger::Broadcast<int32_t, int32_t>(QVMacro::CST_UPDATE_CURRENCY, item.itemId, before);
  }
}

void QVPlayer::ReplacePlayerData(const std::vector<protocol::ItemMsg>& itemList) {
  m_gold = m_crystal = m_cityOre = 0;
  UpdatePlayerData(itemList);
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
