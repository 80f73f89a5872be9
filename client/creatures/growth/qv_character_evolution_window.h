#pragma once
// The evolution show, in its least form: a full-screen overlay that plays
// for the creature for a while and, on the first tap after that, closes and
// runs its finish step. Main thread only.

#include <functional>
#include <memory>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

class QVCharacterEvolutionWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterEvolutionWindow)
  static constexpr const char* kAsset = "CommonWindows/CharacterEvolutionWindow_UI Root";
  // How long the show plays before a tap ends it.
  static constexpr float kShowTime = 2.0f;

  static QVCharacterEvolutionWindow* m_self;
  static QVCharacterEvolutionWindow* Create(const protocol::Card& card, std::function<void()> finish);

  protocol::Card m_card;
  std::function<void()> m_finish;
  bool m_showOver = false;
  engine::Handle<engine::GameObject> m_bg, m_tipLabel;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine PlayShow();
  void OnTap();
};
