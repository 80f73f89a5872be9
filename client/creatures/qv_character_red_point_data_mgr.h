#pragma once
// The growth red dots of one creature (quality up, evolution, star up, an
// individual-value reset) and the day's recovery and gold-purchase counters
// the server reports. The rules keep nothing: callers ask again whenever the
// creature, the backpack or the purse may have changed. Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "generated/protocol/messages.h"

class QVCharacterRedPointDataMgr {
 public:
  static QVCharacterRedPointDataMgr* GetInstance();

  bool CheckUpgradeQualityRedPoint(const protocol::Card& card) const;
  bool CheckEvolutionRedPoint(const protocol::Card& card) const;
  bool CheckUpgradeStarRedPoint(const protocol::Card& card) const;
  bool CheckSelfValueRedPoint(const protocol::Card& card) const;
  // Quality up, evolution or star up.
  bool CheckChooseCardItemRedPoint(const protocol::Card& card) const;
  // Some owned creature of the confirmed PvE team passes the list-item rule.
  bool CheckSpriteBtnRedPoint() const;

  // Owned amount of a cost entry: gold (100000001) from the purse, any other
  // id the first backpack stack's count.
  static int32_t OwnedAmount(int32_t itemId);
  // Every entry owned in a non-zero amount at least as large as needed; an
  // empty list never passes.
  static bool IsAffordable(const std::vector<std::pair<int32_t, int32_t>>& costs);
};

class QVCharacterRecoverData {
 public:
  static QVCharacterRecoverData* GetInstance();

  int32_t m_useRecoverTimes = 0;
  int32_t m_useBuyGoldTimes = 0;

  void SetUseReciverTimes(const protocol::CardDataSC& msg) {
    m_useRecoverTimes = msg.resumeTimes;
    m_useBuyGoldTimes = msg.boughtGoldTimes;
  }
  void ClearRecoverData() { m_useRecoverTimes = m_useBuyGoldTimes = 0; }
};
