#pragma once
// The activity data several features read without owning it: the activity
// config table, loaded once per start, and the last activity switches
// (7140), list (6502), states (6506), periodic-welfare offer (7162) and
// quarterly pass (252070). The
// store is passive: reply handlers elsewhere call its setters, windows its
// getters. A setter keeps the reply object it is given; a later reply of the
// same kind replaces it whole. Readers share these objects and may change
// them in place. Nothing clears a slot. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVInstallRecord;

class QVLocalActivityDataMgr {
 public:
  // The activity kinds the server switches on and off (ActSwitchInfo.type).
  enum ActivityType : int {
    E_VIP_GIFT = 28,
    E_FLASH_COMING = 29,
    E_TURN_TABLE = 30,
    E_LIMIT_MYTHICAL = 32,
    E_LOOP_CHARGING = 33,
    E_FLASH_THEME = 34,
    E_RANK_RECHARGE = 36,
    E_RANK_DIANMOND = 37,
    E_SEVEN_TARGET = 49,
    E_QUARTERLYPASS = 55,
    MAX = 56,
  };

  static constexpr const char* kTableFile = "/Xml/RC2/activity.pb";
  static constexpr int kLoadStep = 16;

  static QVLocalActivityDataMgr* Instance();
  static void ResetForTests();
  // Makes LoadLoaclActivityData the config load's step 16.
  static void InstallLoader(QVInstallRecord& record);

  // Forgets every reply of the account logged out; the table stays.
  void ClearServerReplies();

  // Reads the table file into a fresh table; throws QVConfigLoadError, the
  // table in use then staying as it was.
  void LoadLoaclActivityData();
  const std::shared_ptr<const LocalDataProto::QVLocalActiviyInfo>& LocalActivityData() const {
    return m_localActivityData;
  }

  void SetActivitySwitchInfo(std::shared_ptr<protocol::ActSwitchSC> info) { m_activitySwitchInfo = std::move(info); }
  const std::shared_ptr<protocol::ActSwitchSC>& GetActivitySwitchInfo() const { return m_activitySwitchInfo; }
  void SetActivityListData(std::shared_ptr<protocol::GetActivityListSC> list) { m_activityListData = std::move(list); }
  const std::shared_ptr<protocol::GetActivityListSC>& GetActivityListData() const { return m_activityListData; }
  void SetActivityStates(std::shared_ptr<protocol::GetActivityStateSC> states) {
    m_activityStateDatas = std::move(states);
  }
  const std::shared_ptr<protocol::GetActivityStateSC>& GetActivityStates() const { return m_activityStateDatas; }
  void SetZqflDisposerInfoSC(std::shared_ptr<protocol::ZqflDisposerInfoSC> offer) {
    m_zqflDisposerInfoSC = std::move(offer);
  }
  const std::shared_ptr<protocol::ZqflDisposerInfoSC>& GetZqflDisposerInfoSC() const { return m_zqflDisposerInfoSC; }

  // The quarterly pass as the server last sent it; none before the first reply.
  std::optional<protocol::BattlePassInfoSC>& battlePassInfo() { return m_battlePassInfo; }

  // The online-time gift tiers in table order; empty before the table is loaded.
  const std::vector<LocalDataProto::QVLocalOnLineReward>& GetAllOnlineReward() const;
  // The first tier whose time equals `onLineTime`; none when no tier (or no table) has it.
  const LocalDataProto::QVLocalOnLineReward* GetOnlineRewardByOnLineTime(int onLineTime) const;
  // True with no periodic-welfare offer yet, or when its reward is claimed.
  bool IsZqflClaimed() const;

 private:
  std::shared_ptr<const LocalDataProto::QVLocalActiviyInfo> m_localActivityData;
  std::shared_ptr<protocol::ActSwitchSC> m_activitySwitchInfo;
  std::shared_ptr<protocol::GetActivityListSC> m_activityListData;
  std::shared_ptr<protocol::GetActivityStateSC> m_activityStateDatas;
  std::shared_ptr<protocol::ZqflDisposerInfoSC> m_zqflDisposerInfoSC;
  std::optional<protocol::BattlePassInfoSC> m_battlePassInfo;
};
