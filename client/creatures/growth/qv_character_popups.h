#pragma once
// Two small popups creature screens open with one call, each its own UI
// root placed out of the way of the others and destroyed when closed (not on
// the window stack): the character-set picture, and the species' base stats
// of a creature (with its mega bonus) as numbers and bars of 255.
// Main thread only.

#include <cstdint>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterSetShowWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterSetShowWindow)
  static constexpr const char* kAsset = "Characters/CharacterSetWindow_UI Root";
  static constexpr const char* kPicture = "character_set.jpg";

  engine::Handle<engine::GameObject> m_CloseBg;
  engine::Handle<uikit::UITexture> m_setTexture;

  static QVCharacterSetShowWindow* Create();

 protected:
  void Awake() override;

 private:
  void FirstShow();
  bool m_shown = false;
};

class QVCharacterShowAbilityWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterShowAbilityWindow)
  static constexpr const char* kAsset = "Characters/AbilitWindow_UI Root";
  // Every stat's bar is full at this value.
  static constexpr float kFullBar = 255.0f;

  engine::Handle<engine::GameObject> m_closeBtn, m_CloseBgBtn;
  engine::Handle<uikit::UILabel> m_hpLabel, m_phyAttLabel, m_phyDefLabel, m_magAttLabel, m_magDefLabel, m_speedLabel,
      m_powerLabel;
  engine::Handle<uikit::UIProgressBar> m_hpSlider, m_phyAttSlider, m_phyDefSlider, m_magAttSlider, m_magDefSlider,
      m_speedSlider;

  static QVCharacterShowAbilityWindow* Create(const protocol::Card& card);
  void Show(const protocol::Card& card);

 protected:
  void Awake() override;

 private:
  void Close();
  bool m_animated = false;
};
