#pragma once
// The loading window of every scene change: loads the named scene, shows
// its progress, and for a map scene waits until the map's tiles are
// combined (VxMapDataMgr::MapLoadOk) before it shows "100%" and closes.
// One window at a time; it survives the scene it loads.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace uikit {
class UILabel;
class UIProgressBar;
}  // namespace uikit

class AsyncLoadingScene : public engine::Component {
 public:
  ENGINE_CLONEABLE(AsyncLoadingScene)

  static constexpr const char* kAsset = "Windows/LoadingSceneWindow";
  // The layout every map scene starts from: the scene manager's object,
  // "Camera/FollowCamera", the map corners and the map root.
  static constexpr const char* kMapSceneAsset = "Scenes/VxMapScene";

  static inline std::string m_staSceneName;
  static inline AsyncLoadingScene* m_instance = nullptr;
  static inline bool mStaIsLoadingNow = false;
  static inline bool m_isLoadingTileMapScene = false;
  // Longest wait, in seconds of real time, for a map scene's tiles once its
  // scene has loaded; then the window closes anyway (logged) and the
  // trainer is freed.
  static inline float s_mapLoadTimeoutSeconds = 30.0f;
  // A test's own override of the scene load's progress, 0 to 1; unset (the
  // client), the engine's, which jumps from 0 to 1.
  static inline std::function<float()> s_progressForTests;

  // Starts a change to the named scene. While a window is shown it returns
  // none and keeps the request (the latest one wins) until that window
  // closes, when it is loaded.
  static AsyncLoadingScene* LoadingScene(const std::string& name, bool isLoadTileMap);
  static void ResetForTests();
  // Registers the map scene of an area (named by its id) from the map scene
  // layout, set up by the scene manager (its manager, HUD and touch
  // catcher), unless a scene of that name is known already.
  static void RegisterMapScene(const std::string& name);
  // Puts the map scene layout's objects into the scene being made, the map
  // build not finished; false (logged) when the layout is missing.
  static bool BuildMapLayout();

  // "45%" for 0.456.
  static std::string PercentText(float percent);

  float m_percent = 0.0f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Progress();
  void Show(float percent);

  std::shared_ptr<engine::AsyncOperation> m_async;
  uikit::UILabel* mTipLabel = nullptr;
  uikit::UILabel* m_percentLabel = nullptr;
  uikit::UIProgressBar* m_loadingPercent = nullptr;
  static inline std::optional<std::pair<std::string, bool>> s_pending;
};
