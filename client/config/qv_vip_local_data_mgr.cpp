/*
 * Answers questions about VIP limits and prices by reading single cells out of tables held in
 * memory. A kind number is first turned into a pointer to a struct member by one of three
 * switches; Lookup then finds the row by its key and reads that member, so a new kind needs new
 * cases but no new search code. One instance, created on first use, holds the lists, which are
 * empty until a load succeeds. Lookups by kind give -1 on a miss, while the gold and per-level
 * getters give 0.
 */
#include "client/config/qv_vip_local_data_mgr.h"

#include <algorithm>
#include <memory>

#include "client/config/qv_config_load.h"
#include "platform/engine/log.h"

namespace {

using Privilege = LocalDataProto::QVLocalVipPrivilegeData;
using TimeToPrice = LocalDataProto::QVLocalVipTimeToPriceData;
using Mgr = QVVipLocalDataMgr;

// The kinds table. Some kinds read another action's column (kind 3 counts
// with the zodiac column but prices with the refreshing-shop ones, kind 11
// counts with the VIP-shop column, kinds 17 and 18 have their prices in the
// id lookup); callers rely on these pairs as they stand.
int32_t Privilege::*CountColumn(int32_t kind) {
  switch (kind) {
    case Mgr::E_AP: return &Privilege::m_apBuyTimes;
    case Mgr::E_ARENA: return &Privilege::m_arenaExtendChallenge;
    case Mgr::E_ZODIAC: return &Privilege::m_zodiacShopRefreshTimes;
    case Mgr::E_PLUNDER:
    case Mgr::E_DRAGIN:
    case Mgr::E_RISKER: return &Privilege::m_riskerShopRefreshTimes;
    case Mgr::E_ZODIACSHOP: return &Privilege::m_zodiacShopRefreshTimes;
    case Mgr::E_ARENASHOP: return &Privilege::m_arenaShopRefrsshTimes;
    case Mgr::E_TRADE:
    case Mgr::E_WIPE: return &Privilege::m_wipeTimes;
    case Mgr::E_ORE:
    case Mgr::E_VIPSHOP: return &Privilege::m_vipShopTimes;
    case Mgr::E_VX_RECOVER: return &Privilege::m_vxExtraRecoveryTimes;
    case Mgr::E_VX_BUYGOLD: return &Privilege::m_vxGoldBuyTimes;
    case Mgr::E_VX_HARD_NPC_TIMES: return &Privilege::m_vxHardNpcTimes;
    case Mgr::E_REAL_PVP_SHOP: return &Privilege::m_allianceShopRefreshTimes;
    case Mgr::E_MINE_REFRESH: return &Privilege::m_mineResetTime;
    case Mgr::E_MINEITEM_REFRESH: return &Privilege::m_mineItemResetTime;
    // Kinds 17, 18 and 21 have no count column and end up here together with undefined numbers
    // such as 19; Lookup turns the null member pointer into -1.
    default: return nullptr;
  }
}

// Kinds 3 to 6 share one price column. A kind may have a count but no price, as kinds 1, 2 and 14
// do, or a price but no count, as kind 21 does, so the three switches have to keep separate case
// lists.
int32_t TimeToPrice::*PriceColumn(int32_t kind) {
  switch (kind) {
    case Mgr::E_ZODIAC:
    case Mgr::E_PLUNDER:
    case Mgr::E_DRAGIN:
    case Mgr::E_RISKER: return &TimeToPrice::m_riskerShopPrice;
    case Mgr::E_ZODIACSHOP: return &TimeToPrice::m_zodiacShopPrice;
    case Mgr::E_ARENASHOP: return &TimeToPrice::m_arenaShopPrice;
    case Mgr::E_VIPSHOP: return &TimeToPrice::m_vipShopPrice;
    case Mgr::E_VX_RECOVER: return &TimeToPrice::m_vxExtendRecoveryPrice;
    case Mgr::E_VX_HARD_NPC_TIMES: return &TimeToPrice::m_hardNpcPrice;
    case Mgr::E_REAL_PVP_SHOP: return &TimeToPrice::m_realTimeArenaChallengePrice;
    case Mgr::E_GUILD_PVE_BOSS: return &TimeToPrice::m_guildBossPrice;
    case Mgr::E_MINE_REFRESH: return &TimeToPrice::m_mineResetPrice;
    case Mgr::E_MINEITEM_REFRESH: return &TimeToPrice::m_mineItemResetPrice;
    default: return nullptr;
  }
}

// Kinds 17 and 18 yield price columns from this switch, so VipExpendId is the call that tells what
// they cost, while VipExpendPrice gives -1 for them. Kind 12 is the reverse: it has a price but no
// id here.
int32_t TimeToPrice::*IdColumn(int32_t kind) {
  switch (kind) {
    case Mgr::E_ZODIAC:
    case Mgr::E_PLUNDER:
    case Mgr::E_DRAGIN:
    case Mgr::E_RISKER: return &TimeToPrice::m_riskerShopId;
    case Mgr::E_ZODIACSHOP: return &TimeToPrice::m_zodiacShopId;
    case Mgr::E_ARENASHOP: return &TimeToPrice::m_arenaShopId;
    case Mgr::E_REAL_PVP_SHOP: return &TimeToPrice::m_realTimeArenaChallengeId;
    case Mgr::E_REWARD_PRICE_REFRESH: return &TimeToPrice::m_rewardQuestPrice;
    case Mgr::E_FAST_FINISH_PRICE: return &TimeToPrice::m_fastfFinishStarPrice;
    default: return nullptr;
  }
}

// The result points into the given list, so it must not be kept across anything that replaces or
// grows that list, a reload included.
template <class Row>
const Row* FirstWith(const std::vector<Row>& rows, int32_t Row::*key, int32_t value) {
  for (const Row& row : rows)
    if (row.*key == value) return &row;
  return nullptr;
}

// The column of the first row whose key matches; -1 for no row or no column.
template <class Row>
int32_t Lookup(const std::vector<Row>& rows, int32_t Row::*key, int32_t value, int32_t Row::*column) {
  // A null column skips the scan altogether. A cell that itself holds -1 looks the same to the
  // caller as a missing row.
  const Row* row = column ? FirstWith(rows, key, value) : nullptr;
  return row ? row->*column : -1;
}

// The holder is allocated once and never deleted, so the manager is not torn down with the other
// statics at program exit.
std::unique_ptr<QVVipLocalDataMgr>& Slot() {
  static auto* slot = new std::unique_ptr<QVVipLocalDataMgr>();
  return *slot;
}

}  // namespace

QVVipLocalDataMgr* QVVipLocalDataMgr::GetInstance() {
  if (!Slot()) Slot() = std::make_unique<QVVipLocalDataMgr>();
  return Slot().get();
}

// Pointers obtained earlier from GetInstance dangle after this; the next GetInstance call builds a
// new manager with empty lists.
void QVVipLocalDataMgr::ResetForTests() { Slot().reset(); }

void QVVipLocalDataMgr::LoadLocalDataOrThrow() {
  // Both reads go into locals because either may throw. Storing the levels before the second read
  // would leave new levels beside old privilege rows whenever the privilege file fails.
  std::vector<QVVipExpLocalData> levels = QVTextTable::ReadListOrEmpty<QVVipExpLocalData>(kVipExpFile);
  auto record = QVConfigLoad::ReadRoot<LocalDataProto::QVlocalVipdataInfo>(kPrivilegeFile);
  m_vipExpDataList = std::move(levels);
  m_vipPrivilegeDataList = record->m_vipPrivilegeList;
  m_vipTimeToPriceList = record->m_vipTimeToPriceList;
  m_goldToPriceList = record->m_goldToPriceList;
}

bool QVVipLocalDataMgr::LoadLocalData() {
  try {
    LoadLocalDataOrThrow();
    return true;
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("QVVipLocalDataMgr.LoadLocalData: ") + e.what() +
                            "; the VIP tables stay as they were");
    return false;
  }
}

bool QVVipLocalDataMgr::PrepUpdateLoadLocalData() {
  // Returning here leaves the ore list alone too, so a failed reload changes nothing at all.
  if (!LoadLocalData()) return false;
  m_buyOreDataList.clear();
  return true;
}

// This is the number of rows, not the highest level listed: a table with levels 0 and 1 gives 2.
int32_t QVVipLocalDataMgr::GetMaxVipLv() const { return static_cast<int32_t>(m_vipExpDataList.size()); }

int32_t QVVipLocalDataMgr::VipPrivilegeId(int32_t vipLv) const {
  return Lookup(m_vipExpDataList, &QVVipExpLocalData::m_vipLv, vipLv, &QVVipExpLocalData::m_vipPrivilegeId);
}

int32_t QVVipLocalDataMgr::RefreshNum(int32_t privilegeId, int32_t VipType) const {
  return Lookup(m_vipPrivilegeDataList, &Privilege::m_privilegeId, privilegeId, CountColumn(VipType));
}

int32_t QVVipLocalDataMgr::VipExpendPrice(int32_t Num, int32_t VipType) const {
  return Lookup(m_vipTimeToPriceList, &TimeToPrice::m_actionTimes, Num, PriceColumn(VipType));
}

int32_t QVVipLocalDataMgr::VipExpendId(int32_t Num, int32_t VipType) const {
  return Lookup(m_vipTimeToPriceList, &TimeToPrice::m_actionTimes, Num, IdColumn(VipType));
}

const LocalDataProto::QVLocalVipTimeToPriceData* QVVipLocalDataMgr::PriceRow(int32_t Num) const {
  return FirstWith(m_vipTimeToPriceList, &TimeToPrice::m_actionTimes, Num);
}

int32_t QVVipLocalDataMgr::GetFreeCount() const {
  // The cap keeps begin() + rows inside the list: with 3 rows only 3 are examined, with 25 only
  // the first 20.
  const auto rows = std::min<size_t>(m_vipTimeToPriceList.size(), kFreeCountRows);
  return static_cast<int32_t>(std::count_if(m_vipTimeToPriceList.begin(), m_vipTimeToPriceList.begin() + rows,
                                            [](const TimeToPrice& r) { return r.m_rewardQuestPrice == 0; }));
}

const LocalDataProto::QVLocalGoldToPriceData* QVVipLocalDataMgr::GoldRow(int32_t buyTimes) const {
  return FirstWith(m_goldToPriceList, &LocalDataProto::QVLocalGoldToPriceData::m_goldBuyTimes, buyTimes);
}

// A result of 0 can mean either a row that costs nothing or no row for this purchase number;
// GoldRow tells the two apart.
int32_t QVVipLocalDataMgr::GetCostCryStalCount(int32_t buyTimes) const {
  const auto* row = GoldRow(buyTimes);
  return row ? row->m_costCount : 0;
}

int32_t QVVipLocalDataMgr::GetBuyGoldNum(int32_t buyTimes) const {
  const auto* row = GoldRow(buyTimes);
  return row ? row->m_goldGetCount : 0;
}

const QVBuyOreLocalData* QVVipLocalDataMgr::OreRow(int32_t buyNum) const {
  return FirstWith(m_buyOreDataList, &QVBuyOreLocalData::m_oreExtendCount, buyNum);
}

int32_t QVVipLocalDataMgr::BuyOreExpendCry(int32_t buyNum) const {
  const auto* row = OreRow(buyNum);
  return row ? row->m_oreCost : -1;
}

int32_t QVVipLocalDataMgr::BuyOreNum(int32_t buyNum) const {
  const auto* row = OreRow(buyNum);
  return row ? row->m_oreIncreaseNum : -1;
}

// Joins two tables: the level gives a privilege id, and the id gives the privilege row. Null comes
// back when either step finds nothing, which the getters below turn into 0.
const LocalDataProto::QVLocalVipPrivilegeData* QVVipLocalDataMgr::PrivilegeOfLevel(int32_t vipLv) const {
  const auto* level = FirstWith(m_vipExpDataList, &QVVipExpLocalData::m_vipLv, vipLv);
  return level ? FirstWith(m_vipPrivilegeDataList, &Privilege::m_privilegeId, level->m_vipPrivilegeId) : nullptr;
}

int32_t QVVipLocalDataMgr::GetVipChamResetTime(int32_t vipLv) const {
  const auto* row = PrivilegeOfLevel(vipLv);
  return row ? row->m_victoryRoadTimes : 0;
}

int32_t QVVipLocalDataMgr::GetArenaResetTimes(int32_t vipLv) const {
  const auto* row = PrivilegeOfLevel(vipLv);
  return row ? row->m_arenaResetTimes : 0;
}

int32_t QVVipLocalDataMgr::GetVxRecoveryTimes(int32_t vipLv) const {
  const auto* row = PrivilegeOfLevel(vipLv);
  return row ? row->m_vxRecoveryTimes : 0;
}

// The level is ignored and no table is read, so the answer is the same before and after a load.
int32_t QVVipLocalDataMgr::GetVipExtraCharacterSpace(int32_t) const { return 0; }
