#pragma once
// The guild ranking window "QVGuildRank": two ranking types in two scopes
// (this server, all servers), drawn from the rankings the guild window's
// dispatch stores; a member sees the own guild in a fixed row above the
// list. Main thread only.

#include <memory>
#include <string>

#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"

class QVGuildRank {
 public:
  static constexpr const char* UIName = "QVGuildRank";
  QVGuildRank();
  engine::GameObject* window() const { return m_window.Get(); }
  void SetUIData() { m_window = nullptr; }

 private:
  engine::Handle<engine::GameObject> m_window;
};

class QVGuildRankMgr : public QVBaseUIMgr {
 public:
  QVGuildRankMgr() : QVBaseUIMgr("QVGuildRank") {}
  static QVGuildRankMgr* Current();

  void Init() override;
  void Close() override { m_QVGuildRank.reset(); }
  bool IsShown() const { return m_QVGuildRank && m_QVGuildRank->window(); }
  void SetUIData();
  void SetWebUIData();
  // The tabs: which board, and whose.
  void OnClickReanlPvpButton();
  void OnClickPvpButton();
  void OnClickLocalRankButton();
  void OnClickAllRankButton();
  void ShowBoard(int& style, int value);

  std::unique_ptr<QVGuildRank> m_QVGuildRank;
  QVUISystem::ObjectMap m_DicObjIcon1, m_DicObjIcon2, m_DicObjIcon3, m_DicObjIcon4;
  int m_RankStyle = 0;    // scope: 0 this server, 1 all servers
  int m_RankStyle_1 = 1;  // ranking type 1 or 2
  int m_allLv = 0;
  protocol::AllianceRanking m_AllianceRanking{};
  std::string m_strName;

 private:
  void FillCommon(engine::GameObject* row, const protocol::AllianceRanking& r) const;
  engine::GameObject* FixedRow(engine::GameObject* parent);
  void OnClickCloseButton();
};
