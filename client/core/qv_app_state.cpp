/*
 * Keeps process-wide client state in static members and reads the engine's folder paths on first
 * use. The review flag set through SetForApCheck counts only together with the platform's own
 * flag, and both the review test and the prefab affix go through IsApCheck. Two separate resets
 * restore the defaults for tests, each covering its own part of the state.
 */
#include "client/core/qv_app_state.h"

#include "client/core/qv_macro.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_platform_view.h"
#include "client/core/qv_utils.h"
#include "platform/engine/application.h"
#include "platform/events/messenger.h"

std::string QVAppState::mStaDataPath;
std::string QVAppState::m_staInnerDataPath;
bool QVAppState::m_staIsApCheck = false;

int QVAppState::m_staResVersion = 0;
bool QVAppState::m_staHadLogined = false;
bool QVAppState::m_isCheckingFunctionSwitch = false;
int QVAppState::m_musicSwitch = 0;
int QVAppState::m_soundSwitch = 0;
int QVAppState::m_actPushNum = 0;
int QVAppState::m_nolPushNum = 0;
float QVAppState::m_musicVolumeSize = 0;
float QVAppState::m_soundVolumeSize = 0;
int QVAppState::m_frameRankNum = 0;
int QVAppState::m_tripleAttackShow = 0;
float QVAppState::m_staScrHeightScale = 1.0f;
bool QVAppState::m_staIsFirstBattle = false;
bool QVAppState::m_staBattleRunning = false;
std::string QVAppState::m_serviceContent;

std::string QVAppState::GetDataPath() {
  // Once filled, the cache hides later changes to the engine's path until ResetForTests clears it.
  if (mStaDataPath.empty()) mStaDataPath = engine::Application::persistentDataPath();
  return mStaDataPath;
}

std::string QVAppState::GetInnerDataPath() {
  if (m_staInnerDataPath.empty()) m_staInnerDataPath = engine::Application::streamingAssetsPath();
  return m_staInnerDataPath;
}

bool QVAppState::IsApCheck() {
  return m_staIsApCheck && QVPlatformView::Get().IsResNeedSwitch();
}

void QVAppState::SetForApCheck(bool yes) { m_staIsApCheck = yes; }

std::string QVAppState::GetPrefabReviewAffix() {
  if (!IsApCheck()) return "";
  // With review UI type 2 this gives "_2", which callers append to a base name.
  return "_" + std::to_string(QVPlatformView::Get().ReviewUiType());
}

void QVAppState::ResetForTests() {
  mStaDataPath.clear();
  m_staInnerDataPath.clear();
  m_staIsApCheck = false;
}

void QVAppState::ResetAppStateForTests() {
  m_staResVersion = 0;
  m_staHadLogined = false;
  m_isCheckingFunctionSwitch = false;
  m_musicSwitch = m_soundSwitch = m_actPushNum = m_nolPushNum = 0;
  m_musicVolumeSize = m_soundVolumeSize = 0;
  m_frameRankNum = 0;
  m_tripleAttackShow = 0;
  m_staScrHeightScale = 1.0f;
  m_staIsFirstBattle = false;
  m_staBattleRunning = false;
  m_serviceContent.clear();
  // The aspect lives in QVUtils, yet it is reset here along with this class's own values.
  QVUtils::m_staScreenAspect = ScreenAspect::E_16_9;
}

void QVAppState::GobackToLoginWindow() {
  // The close message goes out before the login scene is asked for, so listeners hear it first.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE_WITHOUT_CHECKING);
  QVMapView::Get().LoadScene(GetLoginWindowSceneName(), false);
}
