#pragma once
// Scenes by name. A scene is a builder function that creates its objects.
// Loading one destroys every object not kept across loads (DontDestroyOnLoad),
// then makes it the active scene and runs its builder. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"

namespace engine {

class SceneManager {
 public:
  using Builder = std::function<void()>;

  static void RegisterScene(std::string name, Builder builder);
  static bool HasScene(std::string_view name);
  static void UnregisterScene(std::string_view name);
  static std::vector<std::string> SceneNames();  // sorted

  // Between frames the load happens at once; during a frame (from a
  // component or routine) at the end of that frame. An unknown name is
  // logged and nothing changes.
  static void LoadScene(std::string_view name);
  // Always at the end of a frame (this one, or the next when called between
  // frames). The operation is done after the builder ran; it is done and
  // failed at once for an unknown name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

  static const std::string& activeSceneName();
  // How many loads have completed.
  static int loadedCount();
};

}  // namespace engine
