#pragma once
// The real-time turn countdown: the player's own window while choosing and
// the waiting window while the opponent chooses, each with a yellow label
// (6 s and more) and a red one (5 s and less). It shows what the battle's
// turn clock holds and decides nothing. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVBattleRealPvpPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleRealPvpPanel)
  static constexpr const char* kAsset = "Battle/BattleRealPvpPanel";

  // Draws the clock's state now (every frame in a real-time battle).
  void Refresh();

  engine::Handle<engine::GameObject> m_selfWaitingSet;
  engine::Handle<engine::GameObject> m_opponentWaitingSet;
  engine::Handle<uikit::UILabel> m_selfRedTimeLabel;
  engine::Handle<uikit::UILabel> m_selfYellowTimeLabel;
  engine::Handle<uikit::UILabel> m_opponentRedTimeLabel;
  engine::Handle<uikit::UILabel> m_opponentYellowTimeLabel;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override { Refresh(); }
};
