#pragma once
// Guild boss battles: the boss list of the guild window, the boss window
// with its ranking and reward preview, the hand-over to the battle flow and
// the result page the battle screen shows. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/guild/qv_guild_common.h"
#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"

// The full HP of a boss's creatures by the creature formulas, as the battle
// builds them (enemy row, nature 0, no individual values). 0 without a row.
int32_t UnionPveHpMax(const LocalDataProto::QVLocalGuildPveData* row);
// The boss row of `bossId`, first match; nullptr when there is none.
const LocalDataProto::QVLocalGuildPveData* UnionPveRow(int32_t bossId);

// One boss entry of the list.
class UnionPveItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnionPveItem)
  void Show(const protocol::AllianceDungeonInfo& info, engine::GameObject* parent);
  void SetPropertyItem(int32_t speciesId);
  void LoadRewardItem(const LocalDataProto::QVLocalGuildPveData& row);
  void ChallengeBtnListen();

  int32_t m_showPetId = 0;
  protocol::AllianceDungeonInfo m_currPbInfo;
  engine::Handle<engine::GameObject> m_transformParent;
  bool m_wired = false;
};

// The boss list: the panel "PvePanel" of the guild window.
class UnionPvePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnionPvePanel)
  static UnionPvePanel* Current();

  void UnionPveBtnListen();
  void SetUnionPvePbData(const protocol::AllianceDungeonOpenSC& msg);
  static void SortUnionPlayerItem(std::vector<protocol::AllianceDungeonInfo>& list);
  void UpdateUnionPveMsg(int32_t bossId);
  QVReplyTable m_replies{"UnionPvePanel"};
  // The list's own record of a boss (the boss window edits it); nullptr
  // when the list holds none.
  protocol::AllianceDungeonInfo* Record(int32_t bossId);

  protocol::AllianceDungeonOpenSC m_currPbInfo;
  std::vector<engine::Handle<engine::GameObject>> m_pveItemList;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Redraw();
  bool m_live = false;
};

class UnionPveRankItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnionPveRankItem)
  void Show(const protocol::AllianceDungeonRank& rank);
};

class UnionPveRewardItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnionPveRewardItem)
  void Show(const LocalDataProto::QVLocalGuildPveRewardData& row);
};

class UnionPveRewardPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnionPveRewardPanel)
  void Show(const protocol::AllianceDungeonInfo& info);
  void CloseBtnListen();
  std::vector<engine::Handle<engine::GameObject>> m_rankRewardItemList;
};

// The boss window, made on demand over the list.
class UnionPveInstanceWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnionPveInstanceWindow)
  static UnionPveInstanceWindow* Create(const protocol::AllianceDungeonInfo& info, engine::GameObject* parent,
                                        int32_t showPetId);

  void SendUnionPbData(const protocol::AllianceDungeonInfo& info, int32_t showPetId);
  void SetUnionPvePbData(const protocol::AllianceDungeonBossSC& msg);
  void SetRankItem(const protocol::AllianceDungeonBossSC& msg);
  void CreateAvatar(int32_t speciesId);
  void RefreshBtnListen();
  void ResetBtnListen();
  void ResetCallBack();
  void FormationBtnListen();
  void EnterBattleBtnListen();
  void BuyTimesBtnListen();
  void BuyCallBack();
  void RankRewardBtnListen();
  void CloseBtnListen();
  void OnBoss(QVNetworkProtocol::ProtocolId id, const protocol::AllianceDungeonBossSC& msg);
  QVReplyTable m_replies{"UnionPveInstanceWindow"};

  // The boss's record: the list's own when it holds one, else the copy.
  protocol::AllianceDungeonInfo* Boss();

  std::optional<protocol::AllianceDungeonInfo> m_currPveItemPbInfo;
  std::optional<protocol::AllianceDungeonBossSC> m_currPbBossInfo;
  const LocalDataProto::QVLocalGuildPveData* localInfo = nullptr;
  int32_t m_showPetId = 0;
  engine::Handle<engine::GameObject> m_petShow;
  qvguild::ObjectMap m_rankRows;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Wire();
  void SendBossRequest(QVNetworkProtocol::ProtocolId id);
  bool m_wired = false;
  bool m_shownOnce = false;
};

// The guild boss page of the battle result.
class UnionPveResultPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(UnionPveResultPanel)
  // The page under the battle screen's result panel (made on first use).
  static UnionPveResultPanel* Find();
  void Show(const protocol::endAllianceFightSC& reply, int32_t hurt);
  void CloseBtnListen();
};
