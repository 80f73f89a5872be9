#pragma once
// The guild area's store: the player's own guild record, as the server last
// pushed it (9000) and the windows change it, with the membership and
// president tests, the applications red-point flag and the turn limit of the
// guild boss battle being started; and the guild replies its windows keep
// (the member list, applications, logs, rankings, the
// fruit tree, guardians, tasks and research). One shared instance, made by
// the guild area's start-up, that listens to every reply until the area is
// taken apart. Main thread only.

#include <cstdint>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"

class UnionDataLogic {
 public:
  static UnionDataLogic* Instance();
  // Forgets the instance and its listener (the guild area's uninstall, tests).
  static void Release();
  static void ResetForTests() { Release(); }

  // The own guild: one record, read by these and by allianceInfo() below.
  void SetPlayerAllianceInfo(const protocol::AllianceInfo& info) { m_AllianceInfo = info; }
  const protocol::AllianceInfo& GetPlayerAllianceInfo() const { return m_AllianceInfo; }
  bool IsJoinUnion() const { return m_AllianceInfo.allianceId > 0; }
  bool IsPresident() const { return m_AllianceInfo.postion == 2; }
  bool IsShowApplyRedPoint() const { return m_isShowUnionRedPoint; }
  void SetApplyRedPoint(bool on) { m_isShowUnionRedPoint = on; }
  // The boss row's turn limit; a boss id without a row keeps the last one.
  void SetUnionPveBattleMaxTurnCount(int bossId);
  int GetUnionPveBattleMaxTurnCount() const { return m_unionPveBattleMaxTurnCount; }

  // ---- the kept guild replies ----
  // allianceId 0: the player is in no guild.
  protocol::AllianceInfo& allianceInfo() { return m_AllianceInfo; }
  protocol::AllianceInfoSC& allianceInfoSC() { return m_AllianceInfoSC; }
  protocol::AllianceJoinListSC& allianceJoinListSC() { return m_AllianceJoinListSC; }
  protocol::ApplyForAllianceListSC& applyForAllianceListSC() { return m_ApplyForAllianceListSC; }
  protocol::AllianceLogListSC& allianceLogListSC() { return m_AllianceLogListSC; }
  std::vector<protocol::AllianceRankingInfo>& allianceRankingInfo() { return m_AllianceRankingInfo; }
  protocol::PlayerAllianceTreeInfoSC& guildTreeInfo() { return m_GuildTreeInfo; }
  protocol::ListGuardianCardSC& listGuardianCardSC() { return m_ListGuardianCardSC; }
  int& selectPetShowStyle() { return m_SelectPetShowStyle; }
  int64_t& selectPetId() { return m_SelectPetId; }
  protocol::GetAllianceTaskInfoSC& getAllianceTaskInfoSC() { return m_GetAllianceTaskInfoSC; }
  protocol::AllianceResearchInfoSC& allianceResearchInfoSC() { return m_AllianceResearchInfoSC; }
  int& studyUpElf() { return m_StudyUpElf; }

  QVReplyTable m_replies{"UnionDataLogic"};

  UnionDataLogic(const UnionDataLogic&) = delete;
  UnionDataLogic& operator=(const UnionDataLogic&) = delete;
  ~UnionDataLogic();

 private:
  UnionDataLogic();

  bool m_isShowUnionRedPoint = false;
  int m_unionPveBattleMaxTurnCount = 0;

  protocol::AllianceInfo m_AllianceInfo;
  protocol::AllianceInfoSC m_AllianceInfoSC;
  protocol::AllianceJoinListSC m_AllianceJoinListSC;
  protocol::ApplyForAllianceListSC m_ApplyForAllianceListSC;
  protocol::AllianceLogListSC m_AllianceLogListSC;
  std::vector<protocol::AllianceRankingInfo> m_AllianceRankingInfo;
  protocol::PlayerAllianceTreeInfoSC m_GuildTreeInfo;
  protocol::ListGuardianCardSC m_ListGuardianCardSC;
  int m_SelectPetShowStyle = 0;
  int64_t m_SelectPetId = 0;
  protocol::GetAllianceTaskInfoSC m_GetAllianceTaskInfoSC;
  protocol::AllianceResearchInfoSC m_AllianceResearchInfoSC;
  int m_StudyUpElf = 0;
};
