#pragma once
// The evolution show: the creature's present model on a stage with a story
// line; a tap spins it for nine seconds in the evolution effect and replaces
// it with the next form (or the mega form) and a second line; a last tap
// closes the scene and calls the finish callback. It decides and sends
// nothing. A stand-alone scene object. Main thread only.

#include <functional>

#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterEvolutionWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCharacterEvolutionWindow)
  static constexpr const char* kAsset = "Characters/EvolutionPanel";
  static constexpr float kFadeTime = 0.5f;
  // How long the spin lasts before the new form comes.
  static constexpr float kShowTime = 9.0f;
  static constexpr float kSpinSpeed = 200.0f;  // degrees a second, plus 10 a frame

  enum Type { EV_BEFORE = 0, EV_AFTER = 1 };

  engine::Handle<engine::GameObject> m_avtarRoot, m_superiorAvatar, m_storyPanel, m_storyBtn;
  engine::Handle<uikit::UILabel> m_storyLabel;
  engine::Handle<engine::GameObject> m_evolutionEff, m_evolutionEff1, m_evolutionEff2, m_evolutionEff3;
  engine::Handle<engine::GameObject> m_evolutionNode, m_camera, m_fadeOverlay;
  protocol::Card m_cardInfo;
  std::function<void()> m_finishCallBack;
  bool m_isMega = false;
  int32_t m_cardId = 0;
  Type m_evType = EV_BEFORE;

  static QVCharacterEvolutionWindow* m_self;
  static QVCharacterEvolutionWindow* Create(const protocol::Card& card, std::function<void()> finish);
  void Show(const protocol::Card& card, std::function<void()> finish);
  void CreateMode(int32_t speciesId, bool playNew);
  void OnStoryTap();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine FadeIn();
  engine::Routine Spin();
  engine::Routine KeepIdle();
  int32_t FormAfter() const;
  bool m_spinning = false;
};
