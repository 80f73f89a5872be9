#pragma once
// Brings a creature model shown in a window to life: it blinks every few
// seconds and now and then plays its speaking clip before going back to its
// idle loop. Both start again each time the model is enabled; the blinking
// can be stopped and resumed by itself (the login mascot does while it
// talks). Main thread only.

#include <vector>

#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_model_parts.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class QVUIAvatarAnimation : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIAvatarAnimation)
  static constexpr const char* kIdle = QVCharacterAnimName::IDLE;
  static constexpr const char* kSpeact = QVCharacterAnimName::SPEACT;

  std::vector<engine::Handle<QVRenderer>> m_SMRendererArr;
  engine::Handle<QVAnimation> m_animation;

  void StartOrStopBlink(bool start);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetEmoji(int32_t emoji);
  engine::Routine CheckAndDoSpeact();
};
