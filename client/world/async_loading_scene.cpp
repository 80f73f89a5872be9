/*
 * Changes scenes behind a loading window. LoadingScene() stores the scene name and the map flag in
 * statics and makes the window; Awake() binds its widgets, Start() begins the load, and the
 * Progress() coroutine polls it frame by frame until the window can go. A map scene additionally
 * waits for VxMapDataMgr::MapLoadOk. The statics describe one load at a time, so a request made
 * meanwhile is parked and started by Progress() once the current one is done.
 */
#include "client/world/async_loading_scene.h"

#include <cmath>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/ui/qv_overlay.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

// Null does not mean that the scene stays: it is returned for a parked request and also when the
// scene is loaded without a window.
AsyncLoadingScene* AsyncLoadingScene::LoadingScene(const std::string& name, bool isLoadTileMap) {
  if (mStaIsLoadingNow) {
    engine::Debug::Trace("AsyncLoadingScene: " + m_staSceneName + " is loading; " + name + " follows it");
    // There is one slot and the latest request wins: with A loading, a request for B and then one
    // for C leave only C to follow.
    s_pending.emplace(name, isLoadTileMap);
    return nullptr;
  }
  m_isLoadingTileMapScene = isLoadTileMap;
  m_staSceneName = name;
  // Registered before either way of loading below, as both find the scene by its name.
  if (isLoadTileMap) RegisterMapScene(name);
  engine::GameObject* root = qvui::CreateOverlay(kAsset, {-999, -999, -999});
  if (!root) {
    // Without the window the scene still changes, without progress.
    engine::SceneManager::LoadScene(name);
    return nullptr;
  }
  AsyncLoadingScene* window = root->GetComponent<AsyncLoadingScene>();
  if (!window) window = root->AddComponent<AsyncLoadingScene>();
  return window;
}

void AsyncLoadingScene::RegisterMapScene(const std::string& name) {
  // A name already known keeps its builder, so loading the same map again registers nothing twice.
  if (engine::SceneManager::HasScene(name)) return;
  // Runs when the scene is loaded, not now; without a layout the map set-up is skipped.
  engine::SceneManager::RegisterScene(name, [] {
    if (BuildMapLayout()) QVSceneMgr::SetUpMapScene();
  });
}

bool AsyncLoadingScene::BuildMapLayout() {
  const engine::GameObject* layout = engine::Resources::Load(kMapSceneAsset);
  if (!layout) {
    engine::Debug::LogError(std::string("AsyncLoadingScene: map scene layout missing: ") + kMapSceneAsset);
    return false;
  }
  // The layout's root is not copied: its children become top-level objects, each given its
  // original name so that look-ups by name still match.
  for (const engine::GameObject* child : layout->children()) engine::Instantiate(child)->set_name(child->name());
  // Progress() waits for this flag, and a true left over from the previous map would end that wait
  // at once.
  VxMapDataMgr::MapLoadOk = false;  // the map build starts
  return true;
}

void AsyncLoadingScene::ResetForTests() {
  if (m_instance) engine::DestroyImmediate(m_instance->gameObject());
  m_instance = nullptr;
  mStaIsLoadingNow = false;
  m_isLoadingTileMapScene = false;
  m_staSceneName.clear();
  s_pending.reset();
  s_progressForTests = nullptr;
  s_mapLoadTimeoutSeconds = 30.0f;
}

std::string AsyncLoadingScene::PercentText(float percent) {
  // Rounded down, so 0.999 shows "99%" and "100%" appears only at 1.
  return std::to_string(static_cast<int>(std::floor(percent * 100.0f))) + "%";
}

void AsyncLoadingScene::Awake() {
  // Set first, because OnEnable() raises the loading flag only for the current instance.
  m_instance = this;
  engine::GameObject* go = gameObject();
  auto find = [go](const char* path) { return go->Find(path); };
  if (auto* o = find("Camera/Panel/Tips/TipLabel")) mTipLabel = o->GetComponent<uikit::UILabel>();
  if (auto* o = find("Camera/Panel/PercentLabel")) m_percentLabel = o->GetComponent<uikit::UILabel>();
  if (auto* o = find("Camera/Panel/LoadingBar")) m_loadingPercent = o->GetComponent<uikit::UIProgressBar>();
  // The window's camera takes the screen class's viewport, as the other full-screen windows do.
  QVAppManager::SetCameraViewportRect(go->GetComponentInChildren<engine::Camera>(true), 0);
  // The channel's loading picture (a downloaded copy first) and the
  // platform's packaged login background, where they exist.
  QVFileUtils::ShowInnerPicture(find("Camera/Panel/BgTexture"), QVSdkMgr::GetLoadingFileName() + ".jpg", true);
  QVFileUtils::ShowInnerPicture(find("Camera/Panel/EmptyBgTexture"),
                                QVPlatformDataMgr::SharedInstance()->GetInnerLoginBgName() + ".jpg", false);
  if (QVAppManager::IsApCheck()) {
    if (mTipLabel && mTipLabel->gameObject()->parent()) mTipLabel->gameObject()->parent()->SetActive(false);
    if (auto* o = find("Camera/WaitingPanel")) o->SetActive(false);
    if (auto* o = find("Camera/Panel/BgTexture")) o->SetActive(false);
  }
}

void AsyncLoadingScene::OnEnable() {
  if (m_instance == this) mStaIsLoadingNow = true;
}
void AsyncLoadingScene::OnDisable() {
  // Progress() gives up m_instance before its window is destroyed, and a follow-up window may take
  // over in between. The check keeps the old window's late notices from clearing the new one's
  // flag; OnDestroy() checks for the same reason.
  if (m_instance == this) mStaIsLoadingNow = false;
}

void AsyncLoadingScene::OnDestroy() {
  if (m_instance != this) return;
  mStaIsLoadingNow = false;
  m_instance = nullptr;
}

void AsyncLoadingScene::Start() {
  if (mTipLabel)
    mTipLabel->set_text(uikit::Localization::Get("LOADING_SCENE_TIP_" + std::to_string(engine::Random::Range(1, 8))));
  // Stored before the coroutine starts, as Progress() reads its progress from the first pass on.
  m_async = engine::SceneManager::LoadSceneAsync(m_staSceneName);
  StartCoroutine(Progress());
}

void AsyncLoadingScene::Show(float percent) {
  if (m_percentLabel) m_percentLabel->set_text(PercentText(percent));
  if (m_loadingPercent) m_loadingPercent->set_value(percent);
}

engine::Routine AsyncLoadingScene::Progress() {
  for (;;) {
    m_percent = s_progressForTests ? s_progressForTests() : (m_async ? m_async->progress() : 0.0f);
    // A map scene does not show 100% yet, since its map may still be building: after 0.9 the
    // window stays at "90%" until the final Show() below.
    if (!m_isLoadingTileMapScene || m_percent < 1.0f) Show(m_percent);
    if (m_percent >= 1.0f) break;
    // The bar keeps a sliver of at least 1% while the label may still read "0%".
    if (m_loadingPercent && m_loadingPercent->value() < 0.01f) m_loadingPercent->set_value(0.01f);
    co_await engine::NextFrame();
  }
  if (m_isLoadingTileMapScene) {
    // Measured in real time, so slowed or paused game time does not stretch the limit.
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    while (!VxMapDataMgr::MapLoadOk) {
      if (engine::Time::realtimeSinceStartupAsDouble() - start >= s_mapLoadTimeoutSeconds) {
        engine::Debug::LogError("AsyncLoadingScene: map " + m_staSceneName + " did not finish loading in " +
                                std::to_string(s_mapLoadTimeoutSeconds) + " s; closing the loading window");
        // After a timeout the player state is put back to Normal, and the window then closes just
        // as it does after a success.
        QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
        break;
      }
      co_await engine::NextFrame();
    }
  }
  m_isLoadingTileMapScene = false;
  Show(1.0f);
  // One frame and 0.3 s more let the full bar be seen before the window goes.
  co_await engine::NextFrame();
  co_await engine::WaitForSeconds(0.3f);
  // Both are released before the parked request runs; with the flag still set, LoadingScene()
  // would only park it again.
  m_instance = nullptr;
  mStaIsLoadingNow = false;
  // Takes effect when the frame ends, so the rest of this coroutine step still runs.
  engine::Destroy(gameObject());
  if (s_pending) {
    // The request refused while this window showed runs now.
    auto [name, map] = *s_pending;
    // The name and flag are copied out above, so they survive this. Emptying the slot before the
    // call keeps any request parked during it.
    s_pending.reset();
    LoadingScene(name, map);
  }
}
