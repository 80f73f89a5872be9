/*
 * Keeps the one player record and turns server replies into changes of it, announcing most of them
 * through the Messenger. Item lists run through UpdatePlayerData, which sends experience to
 * LevelUp and the other ids to Add; ReplacePlayerData clears the counters first and then takes the
 * same path. The relogin reply destroys the record, so the route handlers ask sharedInstance() for
 * it each time instead of keeping a pointer.
 */
#include "client/player/qv_player.h"

#include <algorithm>
#include <climits>

#include "client/config/player_level_lookup.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

constexpr int32_t E_CREATE_PLAYER_1002 = 1002;
constexpr int32_t E_RELOGIN_1004 = 1004;
constexpr int32_t E_RECHARGE_DIAMOND_MSG_7101 = 7101;
constexpr int32_t E_RECHARGE_Vip_MSG_7401 = 7401;

// Callers add or subtract in 64 bits and narrow here, because int32_t overflow is undefined:
// 2147483647 + 10 stays 2147483647, and 30 - 50 with a low of 0 gives 0.
int32_t Saturate(int64_t v, int64_t low) { return static_cast<int32_t>(std::clamp<int64_t>(v, low, INT32_MAX)); }

// Carries only the old value, so callers store the new one before calling; a listener that reads
// the record then sees the new amount.
void BroadcastCurrency(int32_t itemId, int32_t before) {
  events::Messenger::Broadcast<int32_t, int32_t>(QVMacro::CST_UPDATE_CURRENCY, itemId, before);
}

template <class T>
bool DecodeInto(const QVReplyFrame& frame, T& msg, const char* what) {
  return QVReplyRoutes::Decode(frame, msg, "QVPlayer", what);
}

}  // namespace

// The holder is allocated once and not freed, so code that runs during static destruction at exit
// can still reach it.
std::unique_ptr<QVPlayer>& QVPlayer::Slot() {
  static auto* slot = new std::unique_ptr<QVPlayer>();
  return *slot;
}

QVPlayer* QVPlayer::sharedInstance() {
  if (!Slot()) Slot() = std::make_unique<QVPlayer>();
  return Slot().get();
}

void QVPlayer::Destroy() { Slot().reset(); }

// Absent optional strings become empty instead of keeping the old text. Counters, experience and
// the VIP record are left alone.
void QVPlayer::SetPlayerData(const protocol::PlayerSC& data) {
  m_id = data.id;
  SetLv(data.level);
  m_name = data.name.value_or("");
  m_portrait = data.iconId.value_or("");
  m_createTime = data.createTime;
  m_guildName = data.allianceName.value_or("");
}

// The single map from item id to field; null means that the id is no counter. Experience and m_ap
// have no case here, as they change through LevelUp and through SetAp and AddAp.
int32_t* QVPlayer::Counter(int32_t itemId) {
  switch (itemId) {
    case kGold: return &m_gold;
    case kCrystal: return &m_crystal;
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

bool QVPlayer::IsPlayerResource(int32_t itemId) {
  // A temporary record answers the question, so asking does not create the shared one.
  return itemId == kPlayerExp || QVPlayer().Counter(itemId) != nullptr;
}

int32_t QVPlayer::GetResource(int32_t itemId) const {
  if (itemId == kPlayerExp) return m_currExp;
  const int32_t* counter = const_cast<QVPlayer*>(this)->Counter(itemId);
  return counter ? *counter : 0;
}

// Ids without a counter are ignored. A delta of 0 still broadcasts; fatigue has its own event
// without arguments, and kLostKey changes silently.
void QVPlayer::Add(int32_t itemId, int32_t delta) {
  int32_t* counter = Counter(itemId);
  if (!counter) return;
  const int32_t before = *counter;
  // Gold, crystal and the storage capacity follow the server without a floor.
  const bool unbounded = itemId == kGold || itemId == kCrystal || itemId == kCharacterCapacity;
  *counter = Saturate(static_cast<int64_t>(before) + delta, unbounded ? INT32_MIN : 0);
  if (itemId == kTired)
    events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TIRED);
  else if (itemId != kLostKey)
    BroadcastCurrency(itemId, before);
}

void QVPlayer::UpdatePlayerData(const std::vector<protocol::ItemMsg>& itemList) {
  for (const protocol::ItemMsg& item : itemList) {
    if (item.itemId == kPlayerExp)
      LevelUp(item.itemCount);
    else
      Add(item.itemId, item.itemCount);
  }
}

void QVPlayer::ReplacePlayerData(const std::vector<protocol::ItemMsg>& itemList) {
  // Keep this list equal to the cases of Counter(): an id without a case would dereference null,
  // and a counter left out would be added to its old value. The clearing sends no event, so a
  // counter that the new list omits drops to 0 unannounced, and those it names report 0 as the
  // value before.
  for (int32_t id : {kGold, kCrystal, kCharacterCapacity, kTired, kPvpBook, kFriendShip, kRealPvpMedal, kStarClastic,
                     kShinningRoll, kSupplication, kCityOre, kLostKey, kHonorEle})
    *Counter(id) = 0;
  m_currExp = 0;
  UpdatePlayerData(itemList);
}

void QVPlayer::SetAp(int32_t value) {
  const int32_t before = m_ap;
  m_ap = value;
  BroadcastCurrency(kActionPower, before);
}

void QVPlayer::AddAp(int32_t delta) {
  const int32_t before = m_ap;
  m_ap = Saturate(static_cast<int64_t>(m_ap) + delta, INT32_MIN);
  BroadcastCurrency(kActionPower, before);
}

void QVPlayer::SubGold(int32_t amount) {
  const int32_t before = m_gold;
  // Spending stops at 0, unlike Add(), which lets gold go negative: 40 - 100 leaves 0 here but -60
  // there.
  m_gold = Saturate(static_cast<int64_t>(m_gold) - amount, 0);
  BroadcastCurrency(kGold, before);
}

void QVPlayer::SubCrystal(int32_t amount) {
  const int32_t before = m_crystal;
  m_crystal = Saturate(static_cast<int64_t>(m_crystal) - amount, 0);
  BroadcastCurrency(kCrystal, before);
}

void QVPlayer::LevelUp(int32_t exp) {
  const auto& rows = QVUserDataMgr::SharedInstance()->GetUserLvExpList();
  bool levelled = false;
  if (m_lv < 1) {
    // No player reply yet: there is no row to measure the experience against.
    engine::Debug::LogError("QVPlayer.LevelUp: " + std::to_string(exp) + " experience before the player's level " +
                            "is known; dropped");
  } else {
    levelled = ConfigLookup::GainPlayerExp(rows, m_lv, m_currExp, exp) > 0;
  }
  // This and the update event run even when the experience was dropped or gained no level; the
  // level-up event, the SDK call and the statistics follow only a real gain.
  SetLv(m_lv);
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_PLAYER_DATA);
  if (!levelled) return;
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_PLAYER_LEVEL_UP, m_lv);
  QVAndroidSdkMgr::SdkRoleLevelUp();
  QVStatisticsSdk::SetPlayerLv(m_lv);
}

void QVPlayer::SetVipInfo(const protocol::GetVipInfoSC& info) {
  m_vipInfo = info;
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_VIP_LV);
}

void QVPlayer::SetVipInfo(const protocol::PrepaidSC& prepaid) {
  // A recharge notice can arrive before any full VIP record, so a default one is made; otherwise
  // only these three fields change and the rest keep their last values.
  if (!m_vipInfo) m_vipInfo.emplace();
  m_vipInfo->vipLv = prepaid.vipLv;
  m_vipInfo->vipNeedCrystal = prepaid.vipNeedCrystal;
  m_vipInfo->vipRate = prepaid.vipRate;
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_VIP_LV);
}

protocol::PlayerInfoVerify QVPlayer::CreatePlayerInfoVerify() const {
  protocol::PlayerInfoVerify verify;
  verify.playerLv = m_lv;
  verify.playerVipLv = GetVipLv();
  return verify;
}

bool QVPlayer::IsEnoughTiredTrigVX() const { return QVUserDataMgr::SharedInstance()->IsEnoughTiredTrigVX(m_tired); }

void QVPlayer::InstallReplyRoutes() {
  // Only the address matters, as the owner key of these routes.
  static const char owner = 0;
  QVReplyRoutes::Add(E_CREATE_PLAYER_1002, &owner, [](const QVReplyFrame& frame) {
    protocol::PlayerSC data;
    if (DecodeInto(frame, data, "player record")) sharedInstance()->SetPlayerData(data);
  });
  QVReplyRoutes::Add(E_RELOGIN_1004, &owner, [](const QVReplyFrame&) { Destroy(); });
  QVReplyRoutes::Add(E_RECHARGE_Vip_MSG_7401, &owner, [](const QVReplyFrame& frame) {
    protocol::GetVipInfoSC vip;
    if (DecodeInto(frame, vip, "VIP record")) sharedInstance()->SetVipInfo(vip);
  });
  QVReplyRoutes::Add(E_RECHARGE_DIAMOND_MSG_7101, &owner, [](const QVReplyFrame& frame) {
    protocol::PrepaidSC prepaid;
    if (DecodeInto(frame, prepaid, "recharge notice")) sharedInstance()->SetVipInfo(prepaid);
  });
}
