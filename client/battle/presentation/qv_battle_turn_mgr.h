#pragma once
// The turn counter of the battle screen: a label, a progress sprite and a
// turn-over effect, and three class-wide values other code reads. Nothing
// advances the counts; the battle's real turn counter is the battle store's.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/uikit/ui_widget.h"

class QVBattleTurnMgr : public engine::Component {
 public:
  static constexpr float CST_TURN_DURATION = 1.6f;

  static inline std::int32_t m_staTurnCount = 1;
  static inline std::int32_t m_staCurrWaveTurnCount = 1;
  static inline float m_staCurrTurnPercent = 0;

  engine::Handle<uikit::UILabel> m_turnLabel;
  engine::Handle<uikit::UISprite> m_turnSprite;
  engine::Handle<engine::GameObject> m_turnOverEff;
  bool m_isPause = false;
  float m_elapsedTime = 0;

  void PauseEvent(bool isPause, std::int32_t id);
  void ClearRunningTime();
  void WaveClear(std::int32_t index);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
