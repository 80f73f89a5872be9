#pragma once
// The city scene's manager: readies the scene when it starts and lets the
// guides start only while the city is idle (no feature-unlock window, task
// panel, activity panel or stacked window), polling every 0.1 s while it is
// busy; the forced guide gets the first chance. Unused assets are released
// every 60 s. One per city scene, on the city screen's object.

#include "client/city/qv_tutorial_data_mgr.h"
#include "platform/engine/component.h"

class QVCityManager : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCityManager)
  static constexpr float kCheckEvery = 0.1f;
  static constexpr float kReleaseEvery = 60.0f;
  static constexpr int32_t kReportingGuide = 800100003, kReportedGuide = 800100004, kSetGuide = 800100021;

  void CheckTutorial();
  void CheckCityTutorial();
  void CheckCityWeakTutorial();
  void ReleaseUnUsedAssets();
  void PreloadUiReses();
  void SetGuid();
  void FinishedTutorialMsgProc(const QVTutorialInfo* info);
  void FinishedTutorialMsgProc() { FinishedTutorialMsgProc(nullptr); }
  void FinishedWeakTutorialProc(bool needCheckAgain);
  void CheckWeakTutorial() { FinishedWeakTutorialProc(true); }

  // How many checks ran (found the city busy or looked for a guide).
  int checks = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  static bool StackEmpty();
};
