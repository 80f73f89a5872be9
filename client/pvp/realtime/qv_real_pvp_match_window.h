#pragma once
// What the two match windows (ranked and gym) share: the player's board and
// the opponent's side by side, the search panel with its match clock, the
// match reply (1902) connecting the real-time channel with its token, the
// teams (10011), the opponent shown for 4 s under an input lock, then the
// lockstep battle. Hidden while the battle runs; idle again when the battle
// scene closes. Each window adds its own request, checks and replies.
// Main thread only.

#include <cstdint>
#include <string>

#include "client/core/qv_macro.h"
#include "client/pvp/realtime/qv_real_pvp_face_off.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_id.h"

class QVRealPvpMatchWindow : public QVRealPvpFaceOff<QVUIWindow> {
 public:
  static constexpr int kSlots = qvrtpvp::kSlots;

  virtual void UpdatePlayerSelfDataInfos() = 0;
  virtual void OpenChangeFormationWindow() = 0;
  virtual void DoStartMatchEvent() = 0;
  virtual void DoCancelMatchEvent() = 0;
  virtual void RuleListen() = 0;
  virtual void RewardListen() = 0;
  void ActiveSearchPanel(bool isActive);
  void ProcTimeCount();
  void ServerDisconnectedProc() override;
  void CloseScene() override;
  void ClearOpponent();
  void CloseWindow();

  bool IsMatching() const { return m_matching; }

  // Widgets, bound from the asset by path (the element icons: ranked window only).
  engine::GameObject* m_startMatchBtn = nullptr;
  engine::GameObject* m_cancelMatchBtn = nullptr;
  engine::GameObject* m_ruleBtn = nullptr;
  engine::GameObject* m_rewardBtn = nullptr;
  engine::GameObject* m_searchPanel = nullptr;  // the search picture's parent
  uikit::UILabel* m_matchCountDownLabel = nullptr;
  engine::GameObject* m_opponentDataSet = nullptr;
  uikit::UILabel* m_pvpOpenLabel = nullptr;

  // State.
  int32_t m_timeCount = 0;

 protected:
  QVRealPvpMatchWindow() : QVRealPvpFaceOff({.bothTrainersMove = false, .roomBattle = false}) {}

  void Awake() override;
  void OnDestroy() override;

  // The window's stack id, the formation screen's answer.
  virtual QVWindowID WindowId() const = 0;
  virtual QVMacro FormationEvent() const = 0;
  // The window's own widgets, bound before the shared set-up.
  virtual void BindOwn() {}
  // Neither searching nor presenting: a start may send its request.
  bool Idle() const { return !m_matching && !IsPresenting(); }

  bool TakesMatch() const override { return m_matching; }
  void OnMatchFailed() override { ActiveSearchPanel(false); }
  void OnTeamsRead(bool) override { ActiveSearchPanel(false); }
  void BeginPresentation() override;
  void ShowOpponent(const protocol::PVPPlayer& p) override;

 private:
  bool m_matching = false;  // the search panel is up
};
