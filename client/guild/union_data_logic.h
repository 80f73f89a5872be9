#pragma once
// The player's own guild record as the server last pushed it (9000), with
// the membership and president tests, the applications red-point flag and
// the turn limit of the guild boss battle being started. One shared
// instance, made by the guild area's start-up, that listens to every reply
// until the area is taken apart. Main thread only.

#include <memory>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"

class UnionDataLogic {
 public:
  static UnionDataLogic* Instance();
  // Forgets the instance and its listener (the guild area's uninstall, tests).
  static void Release();
  static void ResetForTests() { Release(); }

  void SetPlayerAllianceInfo(std::shared_ptr<protocol::AllianceInfo> info) { m_playerPbAllianceInfo = std::move(info); }
  void SetPlayerAllianceInfo(const protocol::AllianceInfo& info);
  std::shared_ptr<protocol::AllianceInfo> GetPlayerAllianceInfo() const { return m_playerPbAllianceInfo; }
  bool IsJoinUnion() const { return m_playerPbAllianceInfo && m_playerPbAllianceInfo->allianceId > 0; }
  bool IsPresident() const { return m_playerPbAllianceInfo && m_playerPbAllianceInfo->postion == 2; }
  bool IsShowApplyRedPoint() const { return m_isShowUnionRedPoint; }
  void SetApplyRedPoint(bool on) { m_isShowUnionRedPoint = on; }
  // The boss row's turn limit; a boss id without a row keeps the last one.
  void SetUnionPveBattleMaxTurnCount(int bossId);
  int GetUnionPveBattleMaxTurnCount() const { return m_unionPveBattleMaxTurnCount; }

  QVReplyTable m_replies{"UnionDataLogic"};

  UnionDataLogic(const UnionDataLogic&) = delete;
  UnionDataLogic& operator=(const UnionDataLogic&) = delete;
  ~UnionDataLogic();

 private:
  UnionDataLogic();

  std::shared_ptr<protocol::AllianceInfo> m_playerPbAllianceInfo;
  bool m_isShowUnionRedPoint = false;
  int m_unionPveBattleMaxTurnCount = 0;
};
