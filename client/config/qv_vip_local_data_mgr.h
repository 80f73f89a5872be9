#pragma once
// The VIP tables: for a VIP level, how many times a day each counted action
// may be repeated; for the Nth repetition, what it costs; the VIP levels; and
// the gold purchase prices. Every area asks these tables instead of
// computing a limit or a price itself.
//
// Loaded by load step 10 from "/Xml/RC2/vipExp.rc2" and
// "/Xml/RC2/vipPrivilege.pb". A load reads both files into new lists and
// swaps them in only when both succeeded, so a failed load keeps the
// previous tables and a second load never duplicates rows. Rows keep file
// order; every lookup is a linear scan that takes the first matching row.
// Main thread only.

#include <cstdint>
#include <vector>

#include "client/config/qv_text_tables.h"
#include "generated/config/records.h"

// One ore purchase row; no table fills these.
struct QVBuyOreLocalData {
  int32_t m_oreExtendCount = 0;  // purchase number
  int32_t m_oreIncreaseNum = 0;  // ore received
  int32_t m_oreCost = 0;         // crystals paid
};

class QVVipLocalDataMgr {
 public:
  // The kinds of counted daily actions; callers pass them as plain ints.
  enum VipTypePermission : int32_t {
    E_AP = 1,
    E_ARENA = 2,
    E_ZODIAC = 3,
    E_PLUNDER = 4,
    E_DRAGIN = 5,
    E_RISKER = 6,
    E_ZODIACSHOP = 7,
    E_ARENASHOP = 8,
    E_TRADE = 9,
    E_WIPE = 10,
    E_ORE = 11,
    E_VIPSHOP = 12,
    E_VX_RECOVER = 13,
    E_VX_BUYGOLD = 14,
    E_VX_HARD_NPC_TIMES = 15,
    E_REAL_PVP_SHOP = 16,
    E_REWARD_PRICE_REFRESH = 17,
    E_FAST_FINISH_PRICE = 18,
    E_GUILD_PVE_BOSS = 21,
    E_MINE_REFRESH = 23,
    E_MINEITEM_REFRESH = 24,
    E_MAX = 25,
  };

  static constexpr const char* kVipExpFile = "/Xml/RC2/vipExp.rc2";
  static constexpr const char* kPrivilegeFile = "/Xml/RC2/vipPrivilege.pb";
  // How many times-to-price rows the free reward-task refreshes are counted over.
  static constexpr int kFreeCountRows = 20;

  static QVVipLocalDataMgr* GetInstance();
  static void ResetForTests();

  // Loads both files; false (logged) when one cannot be read or decoded, the
  // tables then staying as they were.
  bool LoadLocalData();
  // The same, throwing QVConfigLoadError, for the load step.
  void LoadLocalDataOrThrow();
  // A full reload: on success also empties the ore list.
  bool PrepUpdateLoadLocalData();

  int32_t GetMaxVipLv() const;
  // The privilege id of a VIP level; -1 when the level is not listed.
  int32_t VipPrivilegeId(int32_t vipLv) const;
  // The daily count of a kind in a privilege row; -1 for a missing row or a
  // kind without a count column.
  int32_t RefreshNum(int32_t privilegeId, int32_t VipType) const;
  // The price (resp. the id column) of the Num-th repetition of a kind; -1
  // for a missing row or a kind without such a column.
  int32_t VipExpendPrice(int32_t Num, int32_t VipType) const;
  int32_t VipExpendId(int32_t Num, int32_t VipType) const;
  // The times-to-price row of the Num-th repetition (the first listing it);
  // nullptr when none does. Prices of kinds without a column above (the
  // arena's cool-down resets) are read from it.
  const LocalDataProto::QVLocalVipTimeToPriceData* PriceRow(int32_t Num) const;
  // How many of the first 20 times-to-price rows (or of all rows, when
  // there are fewer) are free reward-task refreshes.
  int32_t GetFreeCount() const;
  // Crystals paid and gold received for the buyTimes-th gold purchase; 0
  // when no row lists it.
  int32_t GetCostCryStalCount(int32_t buyTimes) const;
  int32_t GetBuyGoldNum(int32_t buyTimes) const;
  // Ore purchases; -1 when no row lists it (always: the list stays empty).
  int32_t BuyOreExpendCry(int32_t buyNum) const;
  int32_t BuyOreNum(int32_t buyNum) const;
  // Champion road resets and free creature recoveries of a VIP level's
  // privilege row; 0 when there is none.
  int32_t GetVipChamResetTime(int32_t vipLv) const;
  // The arena's cool-down resets a day of a VIP level's privilege row; 0 when there is none.
  int32_t GetArenaResetTimes(int32_t vipLv) const;
  int32_t GetVxRecoveryTimes(int32_t vipLv) const;
  int32_t GetVipExtraCharacterSpace(int32_t vipLv) const;

  std::vector<QVVipExpLocalData> m_vipExpDataList;
  std::vector<QVBuyOreLocalData> m_buyOreDataList;
  std::vector<LocalDataProto::QVLocalVipPrivilegeData> m_vipPrivilegeDataList;
  std::vector<LocalDataProto::QVLocalVipTimeToPriceData> m_vipTimeToPriceList;
  std::vector<LocalDataProto::QVLocalGoldToPriceData> m_goldToPriceList;

 private:
  const LocalDataProto::QVLocalVipPrivilegeData* PrivilegeOfLevel(int32_t vipLv) const;
  const LocalDataProto::QVLocalGoldToPriceData* GoldRow(int32_t buyTimes) const;
  const QVBuyOreLocalData* OreRow(int32_t buyNum) const;
};
