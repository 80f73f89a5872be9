#pragma once
// The ranked real-time match window: matching through the game server
// (1901, cancel 1903) with the season info (1911) on the player's board:
// the challenges left, the level icon, the first-entry tip. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/pvp/realtime/qv_real_pvp_match_window.h"

// The ranked window's rules panel: the eight level names with the score each
// starts at, and the rules text.
class QVRealPveRulePanel {
 public:
  static constexpr int kLevels = 8;

  // Nodes "Level1".."Level8", "Score1".."Score8", "RuleLabel", "CloseBtn".
  void Bind(engine::GameObject* panel);
  // Fills the labels from the level table; the owner shows the node first.
  void Show();
  void CloseListen();

  engine::GameObject* m_self = nullptr;
  uikit::UILabel* m_levelLabels[kLevels] = {};
  uikit::UILabel* m_numLabels[kLevels] = {};
  uikit::UILabel* m_ruleLabel = nullptr;
  engine::GameObject* m_closeBtn = nullptr;
};

class QVRealPvpWindow : public QVRealPvpMatchWindow {
 public:
  ENGINE_CLONEABLE(QVRealPvpWindow)
  static constexpr const char* kAsset = "UIWindows/RealPvpWindow";

  // With the player's real-time team; nullptr when resources must be
  // downloaded first or the window could not be made.
  static QVRealPvpWindow* Create();
  static QVRealPvpWindow* Create(const CardList& ourCardList);

  void Show(const CardList& ourCardList);
  void SetDataInfos(int32_t score, const std::string& serverName, int32_t rank, int32_t winTime, int32_t level,
                    const std::string& name, bool isSelf);
  void UpdatePlayerSelfDataInfos() override;
  void OpenChangeFormationWindow() override;
  void UpdateSelfFormation(const std::string& info) override;
  void DoStartMatchEvent() override;
  void DoCancelMatchEvent() override;
  void RuleListen() override;
  void RewardListen() override;

  // The window's own widgets.
  uikit::UILabel* m_challengeLeftLabel = nullptr;
  engine::GameObject* m_rulePanel = nullptr;
  QVRealPveRulePanel m_rulePanelView;

  bool m_isFirstEnter = true;

 protected:
  void OnDisable() override;
  const char* Owner() const override { return "QVRealPvpWindow"; }
  QVWindowID WindowId() const override { return QVWindowID::E_WINDOW_ID_REAL_PVP; }
  QVMacro FormationEvent() const override { return QVMacro::CAST_GOGAME_FORMATION; }
  void BindOwn() override;
  std::vector<int32_t> Replies() const override;
  void OnRefused(int32_t id) override;
  void OnReply(int32_t id, const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) override;
};
