#pragma once
// The guide step machines. The forced one takes over the screen, passes
// each accepted tap on to the real widget 0.01 s later and moves on only
// when the server has recorded the tap; the weak one passes the tap on at
// once, tells the server only of key steps and finished guides, and the
// battle may clear it at any time. One machine runs one guide at a time.
// Main thread only.

#include <cstdint>
#include <functional>

#include "client/city/qv_tutorial_data_mgr.h"
#include "client/city/qv_tutorial_overlay.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/routine.h"

// What both machines share: the guide, the step routines and the overlay.
class QVTutorialMachine : public QVTutorialOverlay {
 public:
  QVTutorialInfo* m_currTutorialInfo = nullptr;
  QVTutorialStep* m_currTutorialStep = nullptr;
  QVTutorialStep* m_preQVTutorialStep = nullptr;
  int32_t m_currGuideId = 0;
  bool m_isDialogEnd = false;
  bool m_isBattleFinished = false;

  void _StartGuide(QVTutorialInfo* info);
  void _StartGuide(int32_t guideId);
  void CheckAndDoCurrStep();
  void EndDialog() { m_isDialogEnd = true; }
  void BattleFinishedProc() { m_isBattleFinished = true; }
  bool IsIdle() const { return Idle(); }

  // Another screen holds the guides back: the new-function window, the task
  // panel or the recharge panel.
  static bool OtherScreenShowing();

 protected:
  explicit QVTutorialMachine(bool weak) : QVTutorialOverlay(weak) {}
  void Awake() override;
  void OnDestroy() override;

  virtual bool& Idle() const = 0;
  engine::Routine DoStep();
  engine::Routine DoNextStep();
  void OnClickEvent() override;
  void OnDoubleClickEvent() override {}
  void OnPressEvent(bool pressed) override;
  void FinishedTutorialNetworkReq();
  // The end of a guide (both machines' last action).
  void EndGuide();
  bool ScreenBusy() const;
  // Forced machine only: the waiting panel, replies and locks.
  virtual void AfterClick() {}
  virtual engine::Routine RecordKeyStep(QVTutorialStep& step);
  void ShowWaiting(bool on);
};

class QVTutorialMgr : public QVTutorialMachine {
 public:
  ENGINE_CLONEABLE(QVTutorialMgr)
  static constexpr const char* kAsset = "CommonWindows/Tutorial UI Root";
  static constexpr float kNetLockSeconds = 15.0f;
  // A path-finding step locks until the walk ends, at most this long.
  static constexpr float kPathLockCeiling = 30.0f;
  static constexpr int32_t kCertainEncounterStep = 800200027;

  QVTutorialMgr() : QVTutorialMachine(false) {}

  static void CheckAndDoCityTutorial();
  static void CheckAndDoBattleStartTutorial(int32_t levelId);
  static void CheckAndDoBattleEndTutorial();
  static void StartGuide(QVTutorialInfo* info);
  static void ComfirmStopAllTutorial();
  static void CancelStopAllTutorial();
  static void FinishedTutorialReq(int32_t guideId);
  static void DestroyWindow();
  static void Release() { DestroyWindow(); }

  void DelayTime();
  void ExitTutrialBtnClick();
  void HideLockedScreen();
  void DeclareReplies();
  // The wait for the step's answer `id` ends; false when none was waiting for it.
  bool Settled(int32_t id);
  void OfferAgain(const QVReplyTable::Frame& frame);

  static QVTutorialMgr* m_self;
  static QVTutorialInfo* m_forFirstTutorialInfo;
  static bool m_isTutorialIdle;
  bool m_isWaitingForNetwork = false;
  bool m_isNeedToCheckStepAtferNetwork = false;
  bool m_isCanHideLockScreenAtferNetwork = false;
  engine::Handle<engine::GameObject> m_waitingGo;
  engine::Handle<engine::GameObject> ExitTutorial;
  QVReplyTable m_replies{"QVTutorialMgr"};

 protected:
  void Awake() override;
  void OnDestroy() override;
  bool& Idle() const override { return m_isTutorialIdle; }
  void AfterClick() override;
  engine::Routine RecordKeyStep(QVTutorialStep& step) override;

 private:
  void Lock(bool pathFinding);
  // A reply that never came: the step is offered again.
  void ReplyTimedOut();
  void PathLockCeiling();
  engine::Routine WatchPathLock();
  bool pathLock_ = false;
  int32_t waitingFor_ = 0;  // the reply awaited
};

class QVWeakTutorialMgr : public QVTutorialMachine {
 public:
  ENGINE_CLONEABLE(QVWeakTutorialMgr)
  static constexpr const char* kAsset = "CommonWindows/Tutorial UI Root(Weak)";

  QVWeakTutorialMgr() : QVTutorialMachine(true) {}

  static void CheckAndDoCityTutorial();
  static void CheckAndDoBattleStartTutorial(int32_t levelId);
  static void CheckAndDoBattleEndTutorial();
  static void StartGuide(QVTutorialInfo* info);
  static void DestroyWindow();
  static void Release() { DestroyWindow(); }
  void ClearCurrTutorial();
  void HideUI(bool hide, bool second);

  static QVWeakTutorialMgr* m_self;
  bool m_isTutorialIdle = true;

 protected:
  void Awake() override;
  void OnDestroy() override;
  bool& Idle() const override { return const_cast<bool&>(m_isTutorialIdle); }
};
