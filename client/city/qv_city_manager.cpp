/*
 * Drives the city's guides through timers and messages. Enabling the component subscribes to the
 * guide and battle messages and schedules the first checks; a busy check reschedules itself, while
 * an idle one hands over to the forced and then the weak guide manager. Finish messages lead back
 * into the same checks, so one guide can follow another without a constant poll. Awake binds the
 * method names that the timers use.
 */
#include "client/city/qv_city_manager.h"

#include "client/activities/qv_notices_window.h"
#include "client/city/qv_tutorial_mgr.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"

namespace {
constexpr float kSceneLockSeconds = 0.5f;
constexpr int32_t kGuideDone = 6604;
}  // namespace

// A missing window manager counts as an empty stack.
bool QVCityManager::StackEmpty() {
  QVUIWindowMgr* mgr = QVUIWindowMgr::SharedInstance();
  return !mgr || mgr->IsEmpty();
}

void QVCityManager::Awake() {
  // The timer calls name their methods by these strings, so a string changed here must change in
  // each of those calls too.
  BindMethod("CheckTutorial", &QVCityManager::CheckTutorial);
  BindMethod("CheckCityWeakTutorial", &QVCityManager::CheckCityWeakTutorial);
  BindMethod("ReleaseUnUsedAssets", &QVCityManager::ReleaseUnUsedAssets);
}

void QVCityManager::Start() {
  events::Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_VISABLE, true);
  events::Messenger::Broadcast<bool>(QVMacro::CST_UIWINDOW_HIDE_TOP_WINDOW, false);
  QVLockScreenWindow::Create(kSceneLockSeconds);
  QVAppManager::m_staIsFirstBattle = false;
  PreloadUiReses();
  // The first release comes a full 60 s after the start, not at once.
  InvokeRepeating("ReleaseUnUsedAssets", kReleaseEvery, kReleaseEvery);
}

void QVCityManager::OnEnable() {
  events::Messenger::AddListener<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, this,
                                                        [this](const QVTutorialInfo* info) { FinishedTutorialMsgProc(info); });
  events::Messenger::AddListener<bool>(QVMacro::CST_FINISHED_WEAK_TUTORIAL, this,
                                       [this](bool again) { FinishedWeakTutorialProc(again); });
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { CheckWeakTutorial(); });
  Invoke("CheckTutorial", kCheckEvery);
  Invoke("CheckCityWeakTutorial", 2 * kCheckEvery);
}

void QVCityManager::OnDisable() {
  // The listeners' lambdas capture this, so they must not outlive the enabled component.
  events::Messenger::RemoveListener<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, this);
  events::Messenger::RemoveListener<bool>(QVMacro::CST_FINISHED_WEAK_TUTORIAL, this);
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
}

void QVCityManager::CheckTutorial() {
  // Finish messages call this method directly while a timer may still be pending; cancelling it
  // keeps a single polling chain.
  CancelInvoke("CheckTutorial");
  ++checks;
  const bool busy = QVTutorialMachine::OtherScreenShowing() || !StackEmpty();
  if (busy) {
    // Once all guides are finished, a busy city is no longer polled.
    if (!QVTutorialDataMgr::SharedInstance()->IsAllGuideFinished()) Invoke("CheckTutorial", kCheckEvery);
    return;
  }
  CheckCityTutorial();
  CheckCityWeakTutorial();
}

void QVCityManager::CheckCityTutorial() { QVTutorialMgr::CheckAndDoCityTutorial(); }
void QVCityManager::CheckCityWeakTutorial() { QVWeakTutorialMgr::CheckAndDoCityTutorial(); }

void QVCityManager::ReleaseUnUsedAssets() { engine::Resources::UnloadUnusedAssets(); }

void QVCityManager::PreloadUiReses() {
  // The creature window's layout names the growth screens' kinds.
  QVCharacterGrowthKinds::Register();
  for (const char* asset : {"UIWindows/CharacterWindow", "Windows/QVShop", "Windows/QVMailbox"}) engine::Resources::Load(asset);
}

void QVCityManager::SetGuid() { QVTutorialMgr::StartGuide(QVTutorialDataMgr::SharedInstance()->GetInfo(kSetGuide)); }

void QVCityManager::FinishedTutorialMsgProc(const QVTutorialInfo* info) {
  if (QVTutorialDataMgr::IsFinalForceGuide(info)) QVNoticesWindow::Create();
  // StackEmpty is also true without a manager, hence the separate test. The second condition can
  // ask for a check while windows are open; CheckTutorial then falls back to polling.
  if ((QVUIWindowMgr::SharedInstance() && StackEmpty()) || QVTutorialDataMgr::CheckIfCanDoNextGuideWhenFinished(info))
    CheckTutorial();
  // Finishing guide 800100003 is reported under id 800100004. The overload without an argument
  // passes null, which sends nothing.
  if (info && info->m_id == kReportingGuide) {
    protocol::GuideCompleteCS msg;
    msg.guideId = kReportedGuide;
    QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(kGuideDone, msg);
  }
}

void QVCityManager::FinishedWeakTutorialProc(bool needCheckAgain) {
  // Unlike CheckTutorial, this does not retry: with a window open the request is dropped.
  if (StackEmpty() && needCheckAgain) CheckCityWeakTutorial();
}
