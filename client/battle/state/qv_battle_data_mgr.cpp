/*
 * Builds and tears down the shared battle store and implements its smaller accessors. The instance
 * is constructed in a block from StoreBlock, then listens for ability level changes until Release
 * destroys it and hands the block to FreeStoreBlock. A level start reply fills the reward list
 * through the reply route, and the reward getters read it afterwards. Questions about the kind of
 * battle test the current description through TypeIn. The static flags and the turn counter are
 * not reset by Release, so the next store starts with the values they then hold.
 */
#include "client/battle/state/qv_battle_data_mgr.h"

#include <algorithm>
#include <new>
#include <string>

#include "client/battle/state/qv_combatant_state.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/protocol/codec.h"
#include "platform/engine/block_pool.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

// The store's memory, kept from one battle to the next: every battle makes a
// fresh store, and a block this large costs the heap a search each time.
// Under the address sanitizer, as the engine's kept blocks, each store has
// its own, so a use of a released store is still caught.
constexpr std::align_val_t kStoreAlign{alignof(QVBattleDataMgr)};
void* StoreBlock() {
  if constexpr (!engine::kPoolsBlocks) return ::operator new(sizeof(QVBattleDataMgr), kStoreAlign);
  // Allocated on the first call and handed out again after a Release. One block is enough because
  // s_shared lets MakeShared build a store only while none exists.
  static void* const block = ::operator new(sizeof(QVBattleDataMgr), kStoreAlign);
  return block;
}
void FreeStoreBlock(void* block) {
  // Has to branch on the same constant as StoreBlock: a pooled block is static and stays allocated
  // for the next store.
  if constexpr (!engine::kPoolsBlocks) ::operator delete(block, kStoreAlign);
}

using T = QVInstanceType;

}  // namespace

namespace {
// Only the address counts: it is the key under which the route is added and later removed.
const char kRouteOwner = 0;
}  // namespace

void QVBattleDataMgr::InstallReplyRoutes() {
  QVReplyRoutes::Add(1202, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::StartLevelSC start;
    // A reply that does not decode leaves the earlier rewards in place. SharedInstance makes the
    // store if the reply comes before anyone has asked for it.
    if (QVReplyRoutes::Decode(frame, start, "QVBattleDataMgr", "level start"))
      SharedInstance()->SetRewardList(std::move(start.reward));
  });
}

void QVBattleDataMgr::UninstallReplyRoutes() { QVReplyRoutes::Remove(1202, &kRouteOwner); }

QVBattleDataMgr* QVBattleDataMgr::MakeShared() {
  if (!s_shared) {
    s_shared = new (StoreBlock()) QVBattleDataMgr();
    s_shared->InitBattleDataListener();
  }
  return s_shared;
}

void QVBattleDataMgr::Release() {
  QVBattleDataMgr* store = s_shared;
  s_shared = nullptr;
  if (!store) return;
  // The store was built with placement new, so its destructor is called by hand and the memory is
  // dealt with separately.
  store->~QVBattleDataMgr();
  FreeStoreBlock(store);
}

QVBattleDataMgr::~QVBattleDataMgr() {
  // The messenger holds this object's address, so the handler has to go before the store does.
  if (m_listening) {
    events::Messenger::RemoveListener(QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE, this,
                                      &QVBattleDataMgr::HandleAbilityChange);
  }
}

void QVBattleDataMgr::InitBattleDataListener() {
  events::Messenger::AddListener(QVMacro::E_CHARACTER_ABILITY_LEVEL_CHANGE, this,
                                 &QVBattleDataMgr::HandleAbilityChange);
  m_listening = true;
}

void QVBattleDataMgr::ReleaseAllEntities() {
  m_heroSharedBuffList.clear();
  m_enemySharedBuffList.clear();
  m_characterPriorityQ.clear();
  m_playerEntityList.clear();
  m_usedItemList.clear();
  m_delayStartNextRound = false;
}

const LocalDataProto::QVLocalNpc* QVBattleDataMgr::GetCurrNpcInfo() const {
  if (!m_currInstanceInfo || !m_currInstanceInfo->m_npcInfo) return nullptr;
  return &*m_currInstanceInfo->m_npcInfo;
}

std::int32_t QVBattleDataMgr::GetRealPvpSelfPlayerIndex() const {
  if (!m_currInstanceInfo) {
    engine::Debug::LogError("QVBattleDataMgr.GetRealPvpSelfPlayerIndex: no battle description");
    return 0;
  }
  return m_currInstanceInfo->m_playerStandPos;
}

bool QVBattleDataMgr::TypeIn(std::initializer_list<QVInstanceType> types) const {
  if (!m_currInstanceInfo) return false;
  return std::find(types.begin(), types.end(), m_currInstanceInfo->m_type) != types.end();
}

bool QVBattleDataMgr::IsPveCurrInstance() const {
  // With no description the answer is true, while TypeIn alone would say false.
  if (!m_currInstanceInfo) return true;
  return TypeIn({T::E_TYPE_NORMAL, T::E_TYPE_NPC, T::E_TYPE_DRAGON_CORRIDOR, T::E_TYPE_MYTHICAL, T::E_TYPE_GUILD,
                 T::E_STAR_PALACE});
}

bool QVBattleDataMgr::IsMegaPveCurrInstance() const {
  if (!m_currInstanceInfo) return true;
  return IsVastifyPveCurrInstance() || TypeIn({T::E_UNION_PVE});
}

bool QVBattleDataMgr::IsVastifyPveCurrInstance() const {
  if (!m_currInstanceInfo) return true;
  // E_PVP belongs to this set, so it counts here although IsPveCurrInstance leaves it out.
  return TypeIn({T::E_TYPE_NORMAL, T::E_TYPE_NPC, T::E_TYPE_DRAGON_CORRIDOR, T::E_PVP, T::E_TYPE_MYTHICAL,
                 T::E_TYPE_GUILD, T::E_STAR_PALACE, T::E_CHAMPION, T::E_SAFARI_TYPE, T::E_DAY_BOSS, T::E_GOLD,
                 T::E_EXP, T::E_GUILD_BOSS});
}

bool QVBattleDataMgr::IsGuildBattlePve() const { return TypeIn({T::E_TYPE_GUILD}); }

std::int32_t QVBattleDataMgr::F_GetSelfBattleIndex() const { return IsTeamPve() ? m_SelfPos : m_SelfBattleIndex; }

[[gnu::hot]] void QVBattleDataMgr::TurnStartProc() {
  // Listeners get the number before it is raised: from the initial 1, the first turn announces 1
  // and leaves 2.
  events::Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_TURN_START, m_staTurnCount);
  ++m_staTurnCount;
}

std::int32_t QVBattleDataMgr::GetPlayerRewardExp() const {
  if (!m_battleRewardList) return 0;
  for (const auto& item : *m_battleRewardList) {
    // The first matching entry answers; later entries with the same id are not added up.
    if (item.itemId == E_PLAYER_EXP) return item.itemCount;
  }
  return 0;
}

std::int32_t QVBattleDataMgr::GetRewardGold() const {
  if (!m_battleRewardList) return 0;
  for (const auto& item : *m_battleRewardList) {
    if (item.itemId == E_GOLD) return item.itemCount;
  }
  return 0;
}

std::int32_t QVBattleDataMgr::GetWaveRewardGold(std::int32_t waveIndex) const {
  if (waveIndex < 0 || static_cast<std::size_t>(waveIndex) >= m_rewardGoldList.size()) {
    engine::Debug::LogError("QVBattleDataMgr.GetWaveRewardGold: no wave " + std::to_string(waveIndex));
    return 0;
  }
  return m_rewardGoldList[static_cast<std::size_t>(waveIndex)];
}

void QVBattleDataMgr::UpdateUsingItem(std::int32_t itemId, std::int32_t amount) {
  for (auto& used : m_usedItemList) {
    if (used.itemId == itemId) {
      // One entry per item: using item 5 once and then twice more leaves a single entry with num
      // 3.
      used.num += amount;
      return;
    }
  }
  protocol::UsedItem used;
  used.itemId = itemId;
  used.num = amount;
  m_usedItemList.push_back(std::move(used));
}

std::vector<LocalDataProto::QVLocalBuffInfo>& QVBattleDataMgr::GetSharedBuffList(CampType camp) {
  // Any camp but E_ENEMY gets the hero list. The reference lets callers change the store's own
  // list.
  return camp == CampType::E_ENEMY ? m_enemySharedBuffList : m_heroSharedBuffList;
}

void QVBattleDataMgr::SetBattleStarted(bool value) {
  // Setting the same value again must not wake the idle combatants.
  if (m_staBattleStarted == value) return;
  m_staBattleStarted = value;
  QVCombatantState::BattleFlagsChanged();
}

void QVBattleDataMgr::SetBattleFinished(bool value) {
  if (m_staBattleFinished == value) return;
  m_staBattleFinished = value;
  QVCombatantState::BattleFlagsChanged();
}

QVBattlePlayerEntity* QVBattleDataMgr::CharacterQIndexOutside(std::int32_t index) const {
  engine::Debug::LogError("F_GetCharacterQByIndex: index " + std::to_string(index) + " outside a queue of " +
                          std::to_string(F_GetCharacterQCount()));
  return nullptr;
}
