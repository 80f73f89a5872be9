#pragma once
// The battle screen's feedback panels: the NPC portrait dialog, the
// real-time turn countdown, the combination-skill bars, the floating battle
// texts and the screen shake. Opened with the screen, they answer the
// battle screen view's portrait dialog and floating texts until it closes.
// Main thread only.

#include <cstdint>
#include <map>

#include "client/battle/flow/qv_character_entity.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

// Shows floating texts for the battle's hits, misses and heals.
class QVBattleFloatingTexts : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleFloatingTexts)
  static constexpr float kFlyingTime = 1.2f;

  void HitResult(QVCharacterEntity* target, bool missed, bool critical, float damage);
  void HpChanged(std::int64_t creatureId);
  void HpBarShown(QVCharacterEntity* creature, bool isShow);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // HP as last seen, to tell a heal from a loss.
  std::map<std::int64_t, std::int64_t> m_lastHp;
};

class QVBattleNpcIllustration;

namespace battle_ui {

void RegisterFeedbackKinds();
void OpenFeedbackPanels(engine::GameObject* screenRoot);
void CloseFeedbackPanels();
// Whether the panels are up: the floating texts and the NPC portrait's lines show.
bool FeedbackPanelsOpen();
QVBattleNpcIllustration* NpcIllustration();

}  // namespace battle_ui
