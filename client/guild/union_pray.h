#pragma once
// Guild prayer: the panel "PrayPanel" of the guild window with one entry
// per prayer kind and the reward boxes along the prayer bar. Main thread
// only.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/guild/qv_guild_common.h"
#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"

class UnionPrayPanel;

class UnionPrayItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnionPrayItem)
  void Show(const LocalDataProto::QVGuildBuildingData& row, int32_t kind);
  void OnClick();
  void PrayCallBack();

  LocalDataProto::QVGuildBuildingData m_localData;
  int32_t m_currPrayType = 0;
};

class UnionPrayRewardItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnionPrayRewardItem)
  void Show(const protocol::AllianceBlessAward* state, const LocalDataProto::QVGuildBuildingRewardData& row);
  void OnClick();

  bool m_isGetReward = false;
  LocalDataProto::QVGuildBuildingRewardData m_currLocalRewardInfo;
  engine::Handle<engine::GameObject> m_prayPanel;
};

class UnionPrayPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnionPrayPanel)
  enum PrayType { E_Low = 1, E_Middle = 2, E_High = 3 };

  // The x of a box along the bar: threshold × 915 / the last threshold
  // (0 when the last threshold is 0).
  static float BoxX(int32_t threshold, int32_t lastThreshold);

  void SetPrayItem();
  void LoadRewardItem();
  void PrayBtnListen();
  void SetPrayPbinfo(const protocol::AllianceBlessOnceSC& msg);
  void SetPrayReward(const std::vector<protocol::AllianceBlessAward>& states);
  void OpenRewardPanel(const LocalDataProto::QVGuildBuildingRewardData& row, engine::GameObject* parent);
  void CloseRewardBtnListen();
  QVReplyTable m_replies{"UnionPrayPanel"};
  // The guild's prayer total of the last prayer state (0 before the first).
  int32_t BlessTotal() const { return m_currPbUnionInfo ? m_currPbUnionInfo->allianceBlessNum : 0; }

  int32_t m_remainPrayTimes = 0;
  std::optional<protocol::AllianceInfoSC> m_currPbUnionInfo;
  std::vector<engine::Handle<engine::GameObject>> m_rewardItemList;
  // The box contents preview; it moves under the boxes' parent when shown.
  engine::Handle<engine::GameObject> m_rewardPanel;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  int32_t LastThreshold() const;
  bool m_built = false;
};
