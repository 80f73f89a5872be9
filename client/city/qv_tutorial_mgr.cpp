/*
 * Runs guides step by step on an overlay: it waits for a step's target, points at it, takes the
 * click or press, and moves along the chain. The static entry points pick a guide and reach
 * _StartGuide through StartOn; from there DoStep and DoNextStep alternate, with CheckAndDoCurrStep
 * choosing between them. After a click the forced machine locks the screen and advances on the
 * server's reply, while the weak one advances at once. An idle flag limits a machine to one guide
 * at a time, so ending a guide must set it again.
 */
#include "client/city/qv_tutorial_mgr.h"

#include <string>

#include "client/activities/qv_popup_chain.h"
#include "client/app/qv_app_manager.h"
#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_task_controller.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_story_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/battle_ui/qv_battle_bottom_bar.h"
#include "client/world/qv_field_state_panel.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/ui_controls.h"

namespace {
using GO = engine::GameObject;
using QVNetworkProtocol::HttpMgr;

// Message ids; the forced machine also keeps one in waitingFor_ to match a reply to its request.
constexpr int32_t kGuideDone = 6604, kKeyStep = 6605, kStepLog = 6606;

QVTutorialDataMgr* Data() { return QVTutorialDataMgr::SharedInstance(); }

template <class T>
void Send(int32_t id, const T& msg, bool waiting) {
  if (waiting)
    HttpMgr::HttpCmdWaitingRequest(id, msg);
  else
    HttpMgr::HttpCmdRequest(id, msg);
}

void SendGuideDone(int32_t guideId, bool waiting) {
  protocol::GuideCompleteCS msg;
  msg.guideId = guideId;
  Send(kGuideDone, msg, waiting);
}

void SendKeyStep(int32_t stepId, bool waiting) {
  protocol::GuideStepCompleteCS msg;
  msg.stepId = stepId;
  Send(kKeyStep, msg, waiting);
}

// The overlay made from its asset at the given place, kept across scenes.
template <class T>
T* MakeOverlay(const char* asset, engine::Vector3 at) {
  GO* go = qvui::InstantiateAsset(asset, "QVTutorialMgr");
  if (!go) return nullptr;
  go->transform().localPosition = at;
  engine::DontDestroyOnLoad(go);
  return go->AddComponent<T>();
}

// Starts the guide on the machine's one overlay, made when there is none.
template <class T>
void StartOn(T*& self, engine::Vector3 at, QVTutorialInfo* info) {
  if (QVAppManager::IsApCheck()) return;
  // The return value isn't needed: self refers to the class's m_self, which Awake fills while the
  // component is added. If it is still null afterwards, creation failed.
  if (!self) MakeOverlay<T>(T::kAsset, at);
  if (!self) return engine::Debug::LogError(std::string(T::kAsset) + ": the overlay could not be made; no guide runs");
  self->_StartGuide(info);
}
}  // namespace

bool QVTutorialMachine::OtherScreenShowing() {
  return QVFunctionOpen::IsFunctionOpenActive() || QVTaskController::Get()->IsActiveTaskPanel() ||
         QVActiveRechargeData::GetInstance()->IsShowActivePanel();
}

// ---- both machines ----

void QVTutorialMachine::Awake() {
  PrepareOverlay();
  // StartCoroutine and StopCoroutine find the routines by these names, so the strings must match
  // exactly.
  BindRoutine("DoStep", &QVTutorialMachine::DoStep);
  BindRoutine("DoNextStep", &QVTutorialMachine::DoNextStep);
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_FINISHED_IS_RECORD, this, [this] { BattleFinishedProc(); });
}

void QVTutorialMachine::OnDestroy() {
  // The listener captures this, so it has to be gone before the object is.
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_FINISHED_IS_RECORD, this);
  DestroyClone();
}

void QVTutorialMachine::_StartGuide(QVTutorialInfo* info) {
  if (QVAppManager::IsApCheck() && !weak_) return;
  // A start request during a running guide is dropped, not queued. The flag is taken on the next
  // line, so each failure below must give it back or no later guide could start.
  if (!Idle()) return;
  Idle() = false;
  m_currTutorialInfo = info;
  if (!info) {
    engine::Debug::LogError("_StartGuide, guide info is not exist...id");
    gameObject()->SetActive(false);
    Idle() = true;
    return;
  }
  info->m_isFinished = false;
  // A battle recorded before this guide began must not complete it.
  m_isBattleFinished = false;
  m_currGuideId = info->m_id;
  m_preQVTutorialStep = nullptr;
  m_currTutorialStep = Data()->GetFirstStep(info);
  if (!m_currTutorialStep) {
    engine::Debug::LogError("_StartGuide, step is not exist...id=" + std::to_string(info->m_startStepId));
    gameObject()->SetActive(false);
    Idle() = true;
    return;
  }
  events::Messenger::Broadcast<>(QVMacro::CST_START_TUTORIAL);
  gameObject()->SetActive(true);
  if (weak_)
    if (auto* cam = m_camera.Get()) cam->set_enabled(true);
  if (auto* hit = m_hilitedCollider.Get()) hit->gameObject()->SetActive(false);
  UnactiveAllArrow();
  if (GO* mask = m_maskRoot.Get()) mask->SetActive(false);
  CheckAndDoCurrStep();
}

void QVTutorialMachine::_StartGuide(int32_t guideId) {
  if (QVAppManager::IsApCheck() && !weak_) return;
  if (guideId == m_currGuideId)
    return engine::Debug::LogError("_StartGuide, this guide is processing now id=" + std::to_string(guideId));
  _StartGuide(Data()->GetInfo(guideId));
}

void QVTutorialMachine::CheckAndDoCurrStep() {
  // Both routines are stopped first, so a retry or a timeout can't leave two of them driving the
  // same step.
  StopCoroutine("DoStep");
  StopCoroutine("DoNextStep");
  if (!m_currTutorialStep) {
    // A chain pointing at a step the table lacks: the guide stops here.
    engine::Debug::LogError("QVTutorialMgr: guide " + std::to_string(m_currGuideId) + " has no such step; it stops");
    gameObject()->SetActive(false);
    Idle() = true;
    return;
  }
  // A recorded step goes straight to DoNextStep: it isn't shown, but its end subtitle still plays
  // and the chain moves on.
  if (m_currTutorialStep->m_recordStepId >= 1 && Data()->IsStepFinished(m_currTutorialStep->m_recordStepId))
    StartCoroutine("DoNextStep");
  else
    StartCoroutine("DoStep");
}

bool QVTutorialMachine::ScreenBusy() const {
  if (OtherScreenShowing()) return true;
  // A forced guide also waits until the bottom bar is shown; a weak one doesn't.
  return !weak_ && !QVBattleBottomRightBarPanel::m_staIsShown;
}

engine::Routine QVTutorialMachine::DoStep() {
  ResetOverlay();
  co_await engine::NextFrame();
  co_await engine::PollUntil([this] { return !ScreenBusy(); });
  if (!weak_) m_currColliderTarget = nullptr;
  QVTutorialStep* step = m_currTutorialStep;
  // Searches again on each poll, as the target may not exist yet. There is no time limit here; the
  // wait ends when the target appears or the routine is stopped.
  co_await engine::PollUntil([this, step] {
    m_currTarget = FindTarget(*step);
    return m_currTarget.Get() != nullptr;
  });
  ShowMask(*step);
  if (step->m_stepDuration > 0) co_await engine::WaitForSeconds(static_cast<float>(step->m_stepDuration) * 0.001f);
  if (step->m_beginSubtitleId >= 1) {
    // Cleared before the dialog is queued, so an end signalled by an earlier dialog doesn't
    // satisfy the wait.
    m_isDialogEnd = false;
    // The callback may come after the overlay is destroyed; the handle then yields null and
    // nothing happens.
    QVStoryWindow::AddTalkItem(step->m_beginSubtitleId, [h = engine::Handle<QVTutorialMachine>(this)] {
      if (auto* self = h.Get()) self->EndDialog();
    });
    co_await engine::PollUntil([this] { return m_isDialogEnd; });
    m_isDialogEnd = false;
  }
  // The target can disappear during the dialog, so it is searched for once more if the handle has
  // emptied.
  if (!m_currTarget) m_currTarget = FindTarget(*step);
  PlayVoice(*step);
  PlaceStep(*step);
}

void QVTutorialMachine::OnClickEvent() {
  QVTutorialStep* step = m_currTutorialStep;
  if (!step || step->m_operationMode != static_cast<int32_t>(OperationType::E_ON_CLICK)) return;
  uikit::BoxCollider* hit = m_hilitedCollider.Get();
  // The highlight is hidden once a click is taken, so a second click on the same step is ignored.
  if (!hit || !hit->gameObject()->activeSelf()) return;
  if (weak_) {
    // Forwarded before the clone is removed and the chain moves on, so the real target receives
    // the click first.
    if (GO* receiver = m_currColliderTarget.Get()) uikit::SendTouchMessage(receiver, "OnClick");
    DestroyClone();
    UnactiveEffs();
    hit->gameObject()->SetActive(false);
    StopCoroutine("DoNextStep");
    StartCoroutine("DoNextStep");
    return;
  }
  AfterClick();
}

void QVTutorialMachine::OnPressEvent(bool pressed) {
  QVTutorialStep* step = m_currTutorialStep;
  if (!step || step->m_operationMode != static_cast<int32_t>(OperationType::E_ON_PRESS)) return;
  if (GO* receiver = m_currColliderTarget.Get()) uikit::SendTouchMessage(receiver, "OnPress", pressed);
  UnactiveEffs();
  // A press and its release can both arrive here; stopping first keeps a single DoNextStep
  // running.
  StopCoroutine("DoNextStep");
  StartCoroutine("DoNextStep");
}

engine::Routine QVTutorialMachine::RecordKeyStep(QVTutorialStep& step) {
  // Sends the step and returns without waiting for the outcome. QVTutorialMgr's version holds
  // DoNextStep until the reply.
  SendKeyStep(step.m_recordStepId, true);
  co_return;
}

void QVTutorialMachine::FinishedTutorialNetworkReq() {
  if (QVAppManager::m_staIsFirstBattle || !m_currTutorialInfo) return;
  // The weak machine uses the waiting request; the forced one shows its own panel, which the
  // kGuideDone reply hides.
  SendGuideDone(m_currTutorialInfo->m_id, weak_);
  if (!weak_) ShowWaiting(true);
}

void QVTutorialMachine::ShowWaiting(bool on) {
  // Only the forced overlay has this panel, so for the weak machine the call does nothing.
  if (auto* self = dynamic_cast<QVTutorialMgr*>(this))
    if (GO* w = self->m_waitingGo.Get()) w->SetActive(on);
}

engine::Routine QVTutorialMachine::DoNextStep() {
  QVTutorialStep* step = m_currTutorialStep;
  QVTutorialInfo* info = m_currTutorialInfo;
  if (!step || !info) co_return;
  if (step->m_endSubtitleId >= 1) {
    if (!weak_) {
      UnactiveAllArrow();
      if (GO* mask = m_maskRoot.Get()) mask->SetActive(false);
      co_await engine::NextFrame();
      co_await engine::PollUntil([] { return !QVFunctionOpen::IsFunctionOpenActive(); });
    }
    m_isDialogEnd = false;
    QVStoryWindow::AddTalkItem(step->m_endSubtitleId, [h = engine::Handle<QVTutorialMachine>(this)] {
      if (auto* self = h.Get()) self->EndDialog();
    });
    co_await engine::PollUntil([this] { return m_isDialogEnd; });
    m_isDialogEnd = false;
  }
  if (step->m_recordStepId > 0 && step->m_needRecord) co_await RecordKeyStep(*step);
  if (step->m_nextStepId >= 1) {
    // Completion can come before the chain ends. With end step 12 in the chain 11, 12, 13, the
    // server is told after 12, step 13 still plays, and m_isFinished keeps the end of the chain
    // from sending it again.
    if (info->m_endStepId == step->m_id && !info->m_isCompleteNeedBattleFinish) {
      info->m_isFinished = true;
      FinishedTutorialNetworkReq();
    }
    m_preQVTutorialStep = step;
    m_currTutorialStep = Data()->GetStep(step->m_nextStepId);
    // This stops DoNextStep by name and starts the next routine, so nothing but the return may
    // follow it here.
    CheckAndDoCurrStep();
    co_return;
  }
  if (info->m_isFinished) {
    // The finished list is updated locally without waiting for a reply, so the next selection
    // already passes over this guide.
    Data()->AddFinishedTrlId(info->m_id);
  } else if (info->m_isCompleteNeedBattleFinish) {
    if (GO* mask = m_maskRoot.Get()) mask->SetActive(false);
    // Holds the guide open, with its mask hidden, until the battle is recorded; only then is
    // completion sent.
    co_await engine::PollUntil([this] { return m_isBattleFinished; });
    m_isBattleFinished = false;
    FinishedTutorialNetworkReq();
    Data()->AddFinishedTrlId(info->m_id);
  } else {
    FinishedTutorialNetworkReq();
    Data()->AddFinishedTrlId(info->m_id);
  }
  m_preQVTutorialStep = nullptr;
  co_await engine::NextFrame();
  EndGuide();
}

void QVTutorialMachine::EndGuide() {
  QVTutorialInfo* info = m_currTutorialInfo;
  if (auto* hit = m_hilitedCollider.Get()) hit->gameObject()->SetActive(false);
  if (GO* mask = m_maskRoot.Get()) mask->SetActive(false);
  DestroyClone();
  gameObject()->SetActive(false);
  // Set before the broadcasts: a listener that starts the next guide from one of them would
  // otherwise be turned away by _StartGuide.
  Idle() = true;
  events::Messenger::Broadcast<>(QVMacro::CST_CITY_SHOW_DEFAULT_BTN);
  if (weak_)
    events::Messenger::Broadcast<bool>(QVMacro::CST_FINISHED_WEAK_TUTORIAL, true);
  else
    events::Messenger::Broadcast<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, info);
}

// ---- the forced machine ----

QVTutorialMgr* QVTutorialMgr::m_self = nullptr;
QVTutorialInfo* QVTutorialMgr::m_forFirstTutorialInfo = nullptr;
// Static, so it outlives the overlay; whatever removes the overlay in the middle of a guide has to
// reset it.
bool QVTutorialMgr::m_isTutorialIdle = true;

void QVTutorialMgr::Awake() {
  QVTutorialMachine::Awake();
  GO* go = gameObject();
  m_waitingGo = go->Find("Camera/Mask/WaitingPanel");
  if (GO* w = m_waitingGo.Get()) w->SetActive(false);
  ExitTutorial = go->Find("Camera/ExitTutorial");
  if (GO* exit = ExitTutorial.Get())
    qvui::OnClick(exit, [this](GO*) { ExitTutrialBtnClick(); });
  BindMethod("DelayTime", &QVTutorialMgr::DelayTime);
  BindMethod("ReplyTimedOut", &QVTutorialMgr::ReplyTimedOut);
  BindMethod("PathLockCeiling", &QVTutorialMgr::PathLockCeiling);
  BindRoutine("WatchPathLock", &QVTutorialMgr::WatchPathLock);
  m_self = this;
  DeclareReplies();
  m_replies.Listen(this);
}

void QVTutorialMgr::OnDestroy() {
  m_replies.Stop();
  // The lock is a window of its own and would stay up after the overlay is gone, so it is lifted
  // if this overlay still holds it.
  if (pathLock_ || m_isCanHideLockScreenAtferNetwork) QVLockScreenWindow::Hide();
  QVTutorialMachine::OnDestroy();
  // The exit button clears m_self early, and a new overlay may exist by the time the old one is
  // destroyed. The new one's pointer and idle flag must then stay untouched.
  if (m_self == this) {
    m_self = nullptr;
    m_isTutorialIdle = true;
  }
}

void QVTutorialMgr::StartGuide(QVTutorialInfo* info) { StartOn(m_self, {-100, -100, 100}, info); }

void QVTutorialMgr::CheckAndDoCityTutorial() {
  QVTutorialDataMgr* data = Data();
  if (QVAppManager::IsApCheck() || data->IsSkipTutorial || QVFunctionOpen::IsFunctionOpenActive()) return;
  m_forFirstTutorialInfo = data->GetCityCanDoInfo(true);
  if (!m_forFirstTutorialInfo) return;
  if (QVCityMainScreen* city = QVCityMainScreen::Get()) city->FoldForGuide();
  // Outside towns the field HUD's cards and buttons would cover the guide's targets.
  if (QVFieldStatePanel* field = QVFieldStatePanel::GetInstance(); field && field->FoldBtnIsOn()) field->FoldBtnOnClick();
  StartGuide(m_forFirstTutorialInfo);
  m_forFirstTutorialInfo = nullptr;
}

void QVTutorialMgr::CheckAndDoBattleStartTutorial(int32_t levelId) {
  if (QVAppManager::IsApCheck() || Data()->IsSkipTutorial) return;
  if (QVTutorialInfo* info = Data()->GetBattleStartCanDoInfo(levelId, true)) StartGuide(info);
}

void QVTutorialMgr::CheckAndDoBattleEndTutorial() {
  if (QVAppManager::IsApCheck() || Data()->IsSkipTutorial) return;
  if (QVTutorialInfo* info = Data()->GetBattleEndCanDoInfo()) StartGuide(info);
}

void QVTutorialMgr::ComfirmStopAllTutorial() {
  QVTutorialInfo* info = m_forFirstTutorialInfo;
  m_forFirstTutorialInfo = nullptr;
  if (info) StartGuide(info);
}

void QVTutorialMgr::CancelStopAllTutorial() { SendGuideDone(-1, true); }
void QVTutorialMgr::FinishedTutorialReq(int32_t guideId) { SendGuideDone(guideId, false); }

void QVTutorialMgr::DestroyWindow() {
  if (m_self) engine::DestroyImmediate(m_self->gameObject());
  m_self = nullptr;
  m_isTutorialIdle = true;
}

void QVTutorialMgr::ExitTutrialBtnClick() {
  CancelStopAllTutorial();
  // Its own button runs this: the overlay goes at the end of the frame.
  gameObject()->SetActive(false);
  engine::Destroy(gameObject());
  // Reset now and not left to OnDestroy, which comes later, so a new guide can start within this
  // frame.
  if (m_self == this) m_self = nullptr;
  m_isTutorialIdle = true;
}

void QVTutorialMgr::Lock(bool pathFinding) {
  if (pathFinding) {
    // The walk's lock and the reply's lock can overlap: pathLock_ keeps the screen covered after
    // the reply, until WatchPathLock or the ceiling timer releases it.
    pathLock_ = true;
    QVLockScreenWindow::Create(kPathLockCeiling);
    CancelInvoke("PathLockCeiling");
    Invoke("PathLockCeiling", kPathLockCeiling);
  } else {
    QVLockScreenWindow::Create(kNetLockSeconds);
    m_isCanHideLockScreenAtferNetwork = true;
  }
  // Restarted on each call, so the deadline counts from the latest lock. If it fires with no reply
  // outstanding, ReplyTimedOut does nothing.
  CancelInvoke("ReplyTimedOut");
  Invoke("ReplyTimedOut", kNetLockSeconds);
}

void QVTutorialMgr::AfterClick() {
  QVTutorialStep* step = m_currTutorialStep;
  // One request at a time: another click before the reply would otherwise send the step twice.
  if (m_isWaitingForNetwork) return;
  // The real click is delayed by 0.01 s so that it lands after the overlay has been cleared below.
  // Without a receiver, listeners are told of the click instead.
  if (m_currColliderTarget)
    Invoke("DelayTime", 0.01f);
  else
    events::Messenger::Broadcast<>(QVMacro::CST_CURR_STEP_ON_CLICK);
  DestroyClone();
  UnactiveEffs();
  UnactiveAllArrow();
  protocol::GuideStepLogCS msg;
  msg.actionId = step->m_id;
  HttpMgr::HttpCmdRequest(kStepLog, msg);
  ShowWaiting(true);
  m_isWaitingForNetwork = true;
  waitingFor_ = kStepLog;
  // Tells the reply handler that success for this request should start DoNextStep.
  m_isNeedToCheckStepAtferNetwork = true;
  Lock(step->m_isPathFinding);
  if (auto* hit = m_hilitedCollider.Get()) hit->gameObject()->SetActive(false);
}

void QVTutorialMgr::DelayTime() {
  // The target may have gone during the delay; then no click is sent.
  if (GO* receiver = m_currColliderTarget.Get()) uikit::SendTouchMessage(receiver, "OnClick");
  QVTutorialStep* step = m_currTutorialStep;
  if (step && step->m_id == kCertainEncounterStep)
    if (QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance()) trainer->AbsoluteTriggerPet();
  const QVTutorialStep* prev = m_preQVTutorialStep ? m_preQVTutorialStep : step;
  if (prev && prev->m_isPathFinding) {
    Lock(true);
    StopCoroutine("WatchPathLock");
    StartCoroutine("WatchPathLock");
  }
}

// The walk's lock ends with the walk: at arrival or the NPC's dialog, or at
// once when the seek was refused.
engine::Routine QVTutorialMgr::WatchPathLock() {
  // Gives the click's handler a frame to start the walk. Tested earlier, the state could still
  // read as not walking, and the lock would lift too soon.
  co_await engine::NextFrame();
  co_await engine::PollUntil(
      [] { return QVSceneDataMgr::playerState != QVSceneDataMgr::PlayerState::TaskPathfinding; });
  if (!pathLock_) co_return;
  pathLock_ = false;
  CancelInvoke("PathLockCeiling");
  if (m_isWaitingForNetwork)
    m_isCanHideLockScreenAtferNetwork = true;  // the reply lifts it
  else
    QVLockScreenWindow::Hide();
}

void QVTutorialMgr::PathLockCeiling() {
  if (!pathLock_) return;
  engine::Debug::LogWarning("QVTutorialMgr: the path-finding lock reached its ceiling of " +
                            std::to_string(static_cast<int>(kPathLockCeiling)) + " s and is lifted");
  pathLock_ = false;
  QVLockScreenWindow::Hide();
}

void QVTutorialMgr::HideLockedScreen() {
  if (!m_isCanHideLockScreenAtferNetwork) return;
  m_isCanHideLockScreenAtferNetwork = false;
  // While a walk holds the lock, the reply only gives up its own claim; the screen stays covered
  // until the walk's side releases it.
  if (!pathLock_) QVLockScreenWindow::Hide();
}

void QVTutorialMgr::ReplyTimedOut() {
  if (!m_isWaitingForNetwork) return;
  engine::Debug::LogWarning("QVTutorialMgr: no reply for the guide step; it is offered again");
  // The waiting flag drops first, then CheckAndDoCurrStep stops a DoNextStep that may be parked in
  // RecordKeyStep, so the timeout isn't taken for a successful reply.
  m_isWaitingForNetwork = false;
  m_isNeedToCheckStepAtferNetwork = false;
  ShowWaiting(false);
  HideLockedScreen();
  CheckAndDoCurrStep();
}

engine::Routine QVTutorialMgr::RecordKeyStep(QVTutorialStep& step) {
  SendKeyStep(step.m_recordStepId, false);
  ShowWaiting(true);
  m_isWaitingForNetwork = true;
  waitingFor_ = kKeyStep;
  if (step.m_isPathFinding) {
    pathLock_ = true;
    QVLockScreenWindow::Create(kPathLockCeiling);
    Invoke("PathLockCeiling", kPathLockCeiling);
  } else {
    QVLockScreenWindow::Create(kNetLockSeconds);
    m_isCanHideLockScreenAtferNetwork = true;
  }
  CancelInvoke("ReplyTimedOut");
  Invoke("ReplyTimedOut", kNetLockSeconds);
  // Settled clears the flag. After a refusal or a timeout DoNextStep has been stopped, so the
  // guide moves on from here only on success.
  co_await engine::PollUntil([this] { return !m_isWaitingForNetwork; });
}

void QVTutorialMgr::DeclareReplies() {
  auto refused = [this](int32_t id) {
    // Settled is asked first, so the refusal of a request no longer awaited shows nothing and
    // doesn't restart the step.
    return [this, id](const QVReplyTable::Frame& frame) {
      if (Settled(id)) OfferAgain(frame);
    };
  };
  m_replies.OnFrame(kGuideDone, [this](const QVReplyTable::Frame&) { ShowWaiting(false); })
      .OnDone(kKeyStep, [this] { Settled(kKeyStep); }, refused(kKeyStep))
      .OnDone(
          kStepLog,
          [this] {
            if (!Settled(kStepLog) || !m_isNeedToCheckStepAtferNetwork) return;
            m_isNeedToCheckStepAtferNetwork = false;
            StopCoroutine("DoNextStep");
            StartCoroutine("DoNextStep");
          },
          refused(kStepLog));
}

// Returns true only for the reply being waited for, and then releases the wait. A 6605 reply that
// arrives while 6606 is awaited changes nothing.
bool QVTutorialMgr::Settled(int32_t id) {
  // Late (the step was offered again), or the weak machine's.
  if (!m_isWaitingForNetwork || id != waitingFor_) return false;
  ShowWaiting(false);
  CancelInvoke("ReplyTimedOut");
  m_isWaitingForNetwork = false;
  HideLockedScreen();
  return true;
}

void QVTutorialMgr::OfferAgain(const QVReplyTable::Frame& frame) {
  // Refused: the server's text, and the same step offered again.
  if (!QVNetworkProtocol::QVProtocol::GetErrorMsg(frame).empty()) QVReplyTable::ShowRefusal(frame);
  m_isNeedToCheckStepAtferNetwork = false;
  CheckAndDoCurrStep();
}

// ---- the weak machine ----

QVWeakTutorialMgr* QVWeakTutorialMgr::m_self = nullptr;

void QVWeakTutorialMgr::Awake() {
  QVTutorialMachine::Awake();
  m_self = this;
  events::Messenger::AddListener<>(QVMacro::CST_CLEAR_CURR_WEAK_TUTORIAL, this, [this] { ClearCurrTutorial(); });
  for (auto ev : {QVMacro::CST_HIDE_BATTLE_UI, QVMacro::CST_HIDE_BATTLE_UI_AND_MAP})
    events::Messenger::AddListener<bool, bool>(ev, this, [this](bool hide, bool second) { HideUI(hide, second); });
}

void QVWeakTutorialMgr::OnDestroy() {
  events::Messenger::RemoveListener<>(QVMacro::CST_CLEAR_CURR_WEAK_TUTORIAL, this);
  for (auto ev : {QVMacro::CST_HIDE_BATTLE_UI, QVMacro::CST_HIDE_BATTLE_UI_AND_MAP})
    events::Messenger::RemoveListener<bool, bool>(ev, this);
  QVTutorialMachine::OnDestroy();
  if (m_self == this) m_self = nullptr;
}

// Placed away from the forced machine's overlay; each class has its own m_self, so both overlays
// can exist together.
void QVWeakTutorialMgr::StartGuide(QVTutorialInfo* info) { StartOn(m_self, {-2000, -200, 100}, info); }

void QVWeakTutorialMgr::CheckAndDoCityTutorial() {
  // Unlike the forced entry points, the weak ones don't look at IsSkipTutorial, so weak guides are
  // still offered when it is set.
  if (QVAppManager::IsApCheck() || QVFunctionOpen::IsFunctionOpenActive()) return;
  if (QVTutorialInfo* info = Data()->GetCityCanDoInfo(false)) StartGuide(info);
}

void QVWeakTutorialMgr::CheckAndDoBattleStartTutorial(int32_t levelId) {
  if (QVAppManager::IsApCheck()) return;
  if (QVTutorialInfo* info = Data()->GetBattleStartCanDoInfo(levelId, false)) StartGuide(info);
}

void QVWeakTutorialMgr::CheckAndDoBattleEndTutorial() {
  if (QVAppManager::IsApCheck()) return;
  if (QVTutorialInfo* info = Data()->GetBattleEndCanDoInfo()) StartGuide(info);
}

void QVWeakTutorialMgr::DestroyWindow() {
  if (m_self) engine::DestroyImmediate(m_self->gameObject());
  m_self = nullptr;
}

void QVWeakTutorialMgr::ClearCurrTutorial() {
  // Ends the guide without EndGuide: nothing is sent, the guide isn't added to the finished list
  // and no finish event goes out, so it can be offered again.
  StopCoroutine("DoStep");
  StopCoroutine("DoNextStep");
  DestroyClone();
  if (auto* hit = m_hilitedCollider.Get()) hit->gameObject()->SetActive(false);
  UnactiveAllArrow();
  if (GO* mask = m_maskRoot.Get()) mask->SetActive(false);
  gameObject()->SetActive(false);
  // Zeroed so that starting the same guide by id isn't refused as already running.
  m_currGuideId = 0;
  m_isTutorialIdle = true;
}

void QVWeakTutorialMgr::HideUI(bool hide, bool) {
  // Only the camera is switched; the routines keep running, so the guide is not reset. Starting a
  // guide turns the camera on again.
  if (auto* cam = m_camera.Get()) cam->set_enabled(!hide);
}
