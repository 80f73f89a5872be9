#include "client/player/qv_player.h"

#include <algorithm>
#include <climits>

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

int32_t* QVPlayer::Counter(int32_t itemId) {
  switch (itemId) {
    case kGold: return &m_gold;
    case kCrystal: return &m_crystal;
    case kPlayerExp: return &m_currExp;
    case kCharacterCapacity: return &m_characterCapacity;
    case kTired: return &m_tired;
    case kPvpBook: return &m_pvpBook;
    case kFriendShip: return &m_friendShip;
    case kRealPvpMedal: return &m_realPvpMedal;
    case kStarClastic: return &m_starClastic;
    case kShinningRoll: return &m_shinningRoll;
    case kSupplication: return &m_supplication;
    case kCityOre: return &m_cityOre;
    case kLostKey: return &m_lostKey;
    case kHonorEle: return &m_honorEle;
    default: return nullptr;
  }
}

bool QVPlayer::IsPlayerResource(int32_t itemId) { return QVPlayer().Counter(itemId) != nullptr; }

int32_t QVPlayer::GetResource(int32_t itemId) const {
  const int32_t* counter = const_cast<QVPlayer*>(this)->Counter(itemId);
  return counter ? *counter : 0;
}

void QVPlayer::AddResource(int32_t itemId, int32_t delta) {
  int32_t* counter = Counter(itemId);
  if (!counter) return;
  const int32_t before = *counter;
  // Gold, crystal and the storage capacity follow the server without a floor;
  // the other counters never show below 0.
  const bool unbounded = itemId == kGold || itemId == kCrystal || itemId == kCharacterCapacity;
  const int64_t sum = static_cast<int64_t>(before) + delta;
  const int64_t clamped = std::clamp<int64_t>(sum, unbounded ? INT32_MIN : 0, INT32_MAX);
  *counter = static_cast<int32_t>(clamped);
  if (itemId == kTired) {
    events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TIRED);
  } else if (itemId == kPlayerExp) {
    events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_PLAYER_DATA);
  } else if (itemId != kLostKey) {
    events::Messenger::Broadcast<int32_t, int32_t>(QVMacro::CST_UPDATE_CURRENCY, itemId, before);
  }
}

void QVPlayer::UpdatePlayerData(const std::vector<protocol::ItemMsg>& itemList) {
  for (const protocol::ItemMsg& item : itemList) AddResource(item.itemId, item.itemCount);
}

void QVPlayer::ReplacePlayerData(const std::vector<protocol::ItemMsg>& itemList) {
  for (int32_t id : {kGold, kCrystal, kCharacterCapacity, kTired, kPvpBook, kFriendShip, kRealPvpMedal, kStarClastic,
                     kShinningRoll, kSupplication, kCityOre, kLostKey, kHonorEle})
    *Counter(id) = 0;
  // The experience comes with the player record; a snapshot that names it replaces it too.
  if (std::any_of(itemList.begin(), itemList.end(), [](const auto& i) { return i.itemId == kPlayerExp; })) m_currExp = 0;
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
    if (QVReplyRoutes::Decode(frame, data, "QVPlayer", "player record")) sharedInstance()->SetPlayerData(data);
  });
  QVReplyRoutes::Add(1004, &owner, [](const QVReplyFrame&) { Destroy(); });
  QVReplyRoutes::Add(7401, &owner, [](const QVReplyFrame& frame) {
    protocol::GetVipInfoSC vip;
    if (QVReplyRoutes::Decode(frame, vip, "QVPlayer", "VIP record")) sharedInstance()->SetVipInfo(vip);
  });
}
