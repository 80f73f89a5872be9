#pragma once
// The white-then-black screen flash that covers the change from the world to
// a battle. One flash, kept across scene loads, serves every encounter: Show
// starts it and 0.75 s later both backgrounds go off and the callback runs;
// Hide cancels a pending finish; showing it while it runs only replaces the
// callback. Main thread only.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"

class QVTriggerVxScreenFlash : public engine::Component {
 public:
  using Callback = std::function<void()>;
  static constexpr const char* kTemplatePath = "CommonWindows/TriggerVxScreenFlash_UI Root";
  static constexpr float kFinishSeconds = 0.75f;
  static constexpr float kBlackAfterSeconds = 0.25f;

  // Instantiates the flash (a bare root with two backgrounds when the
  // template is missing), keeps it across loads and shows it.
  static QVTriggerVxScreenFlash* Create(Callback callback);

  void Show(Callback callback);
  void Hide();
  void FinishedProc();

  engine::Handle<engine::GameObject> m_whiteBg;
  engine::Handle<engine::GameObject> m_blackBg;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine DoFlashAnim();
  Callback m_callBack;
};
