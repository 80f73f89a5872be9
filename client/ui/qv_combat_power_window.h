#pragma once
// The combat power change window: counts from the old value to the new one
// beside the difference, holds, then fades out. One shared instance, not
// kept across scene switches. Main thread only.


#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVCombatPowerUpdateWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCombatPowerUpdateWindow)

  engine::Handle<uikit::UILabel> m_currPowerLabel;
  engine::Handle<uikit::UILabel> m_addPowerLabel;
  engine::Handle<uikit::UILabel> m_subPowerLabel;
  engine::Handle<uikit::UIPanel> m_uiPanel;
  static QVCombatPowerUpdateWindow* m_self;
  int m_oldValue = 0;
  int m_newValue = 0;
  int m_currValue = 0;

  static void Create(int oldVal, int newVal);
  static void Create();
  static void FirstCreate();
  void Show(int oldVal, int newVal);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine DoAddCounterAnim();
  engine::Routine DoSubCounterAnim();
  engine::Routine DoHideAnim();
  void StopAll();
};
