#pragma once
// The shop area's store: the mall, VIP, summon, wheel and rebate replies the
// shop's windows read, kept by the area's routes whatever window is open.
// Created on first use, never reset (a new login's replies overwrite it).
// Main thread only.

#include <map>
#include <vector>

#include "client/core/qv_singleton.h"
#include "generated/protocol/messages.h"

// The kind of the last summon asked for: even one-draws, odd ten-draws.
enum class LotteryResultStyle : int {
  SHOW_GOLD_ONE = 0,
  SHOW_GOLD_TEN = 1,
  SHOW_DIAMOND_ONE = 2,
  SHOW_DIAMOND_TEN = 3,
  SHOW_VIP_ONE = 4,
  SHOW_VIP_TEN = 5,
  MAX = 6
};

class QVShopData : public QVSingleton<QVShopData> {
 public:
  // ---- the mall (7100) and the VIP rewards (6303) ----
  std::map<int, protocol::VipReward>& vipReward() { return m_VipReward; }
  std::map<int, protocol::MallVipGiftModel>& mallVipGiftModel() { return m_MallVipGiftModel; }
  std::map<int, protocol::LotteryShowModel>& lotteryShowModel() { return m_LotteryShowModel; }
  std::map<int, protocol::ShowItemListModel>& showItemListModel() { return m_ShowItemListModel; }
  int& vipOpenLevel() { return vipOpenLv; }

  // ---- the summon last asked for and its results ----
  LotteryResultStyle& lotteryResultStyle() { return m_LotteryResultStyle; }
  protocol::LotteryMsg& lotteryMsgOne() { return m_LotteryMsgOne; }
  std::vector<protocol::LotteryMsg>& lotteryMsgTen() { return m_LotteryMsgTen; }
  bool& bLotteryResultAgain() { return m_bLotteryResultAgain; }

  // ---- the luck wheel (7120) and the rebate wheel (7156) ----
  protocol::TurntableInfoSC& turntableInfoSC() { return m_TurntableInfoSC; }
  protocol::TurntableRankSC& turntableRankSC() { return m_TurntableRankSC; }
  protocol::TurntableSC& turntableSC() { return m_TurntableSC; }
  protocol::RebatingRotaryTableSC& rechargeShopData() { return m_rechargeShopData; }

  // For tests: a fresh store.
  void ResetForTests() { *this = QVShopData(); }

 private:
  std::map<int, protocol::VipReward> m_VipReward;
  std::map<int, protocol::MallVipGiftModel> m_MallVipGiftModel;
  std::map<int, protocol::LotteryShowModel> m_LotteryShowModel;
  std::map<int, protocol::ShowItemListModel> m_ShowItemListModel;
  int vipOpenLv = 11;
  LotteryResultStyle m_LotteryResultStyle{};
  protocol::LotteryMsg m_LotteryMsgOne;
  std::vector<protocol::LotteryMsg> m_LotteryMsgTen;
  bool m_bLotteryResultAgain = false;
  protocol::TurntableInfoSC m_TurntableInfoSC;
  protocol::TurntableRankSC m_TurntableRankSC;
  protocol::TurntableSC m_TurntableSC;
  protocol::RebatingRotaryTableSC m_rechargeShopData;

  friend class QVSingleton<QVShopData>;
  QVShopData() = default;
};
