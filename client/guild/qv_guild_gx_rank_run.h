#pragma once
// The contribution ranking window "QVGuildGxRank" (a component on its asset):
// asks once at creation, then draws the Local or All list; entry 0 sits in a
// fixed row above the scrolled list. Main thread only.

#include "client/guild/qv_guild_common.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"

// The window's manager: puts the controller on the loaded window.
class QVGuildGxRankMgr : public QVBaseUIMgr {
 public:
  QVGuildGxRankMgr() : QVBaseUIMgr("QVGuildGxRank") {}
  void Init() override;
};

class QVGuildGxRankRun : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVGuildGxRankRun)
  void OnClickCloseBtn();
  void SetUIData(int RankStyle);
  void OnGuildGxRankResp(const protocol::GetAllianceContributionRankSC& msg);
  QVReplyTable m_replies{"QVGuildGxRankRun"};

  QVUISystem::ObjectMap m_DicObjIcon, m_DicObjIcon1;
  protocol::GetAllianceContributionRankSC m_GuildGxRankData{};

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
