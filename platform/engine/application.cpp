/*
 * Keeps the application, screen and device values in one process-wide AppState, which the static
 * getters and setters work on directly. Two kinds of setter reach further: the frame rate also
 * updates the world's frame step, and a changed data path drops the look-ups kept by Resources.
 * ResetApplication puts the defaults back, carrying the package path over when ResetKeepingPackage
 * asked for it.
 */
#include "platform/engine/application.h"

#include <fmt/format.h>

#include "platform/engine/engine_internal.h"
#include "platform/engine/engine_reset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"

namespace engine {
namespace {

struct AppState {
  int targetFrameRate = 30;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string persistentDataPath = "persistent";
  std::string streamingAssetsPath = "streaming";
  bool quitting = false;
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool fullScreen = false;
  float dpi = 160;
  int sleepTimeout = SleepTimeout::SystemSetting;
  DeviceInfo device;
};

// Built on first use and never deleted, so static destructors can still use it; a reset assigns
// over the object and keeps its address.
AppState& App() {
  static AppState* state = new AppState;
  return *state;
}

bool g_keepPackage = false;

}  // namespace

namespace detail {
void ResetApplication() {
  AppState fresh;
  // Read from the old state, which the move below overwrites.
  if (g_keepPackage) fresh.streamingAssetsPath = App().streamingAssetsPath;
  // A plain reset is a fresh process: nothing it asked is kept.
  if (!g_keepPackage || App().persistentDataPath != fresh.persistentDataPath ||
      App().streamingAssetsPath != fresh.streamingAssetsPath)
    Resources::ForgetLookups();
  // Comes after the path comparisons, which need the old values, and before the frame step, which
  // is worked out from the restored rate of 30.
  App() = std::move(fresh);
  GetWorld().frameStep = FrameStepFor(App().targetFrameRate);
}
}  // namespace detail

// ResetApplication takes no argument, so the flag carries the choice to it; clearing it lets the
// next plain reset restore the default package path.
void ResetKeepingPackage() {
  g_keepPackage = true;
  Engine::Reset();
  g_keepPackage = false;
}

int Application::targetFrameRate() { return App().targetFrameRate; }
void Application::set_targetFrameRate(int fps) {
  App().targetFrameRate = fps;
  detail::GetWorld().frameStep = detail::FrameStepFor(fps);
}
RuntimePlatform Application::platform() { return App().platform; }
void Application::set_platform(RuntimePlatform platform) { App().platform = platform; }

std::string Application::platformName() {
  switch (App().platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
  }
  return "Unknown";
}

const std::string& Application::persistentDataPath() { return App().persistentDataPath; }
void Application::set_persistentDataPath(std::string path) {
  // Compared before the move below empties path; setting the same folder again keeps the look-ups.
  if (path != App().persistentDataPath) Resources::ForgetLookups();
  App().persistentDataPath = std::move(path);
}
const std::string& Application::streamingAssetsPath() { return App().streamingAssetsPath; }
void Application::set_streamingAssetsPath(std::string path) {
  if (path != App().streamingAssetsPath) Resources::ForgetLookups();
  App().streamingAssetsPath = std::move(path);
}

void Application::Quit() {
  if (App().quitting) return;
  // Set before the components are told, so a handler that calls Quit again returns at the check
  // above.
  App().quitting = true;
  detail::Access::SendQuit();
}

bool Application::isQuitting() { return App().quitting; }

int Screen::width() { return App().screenWidth; }
int Screen::height() { return App().screenHeight; }
bool Screen::fullScreen() { return App().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  // One bad side refuses the whole call: 0x768 leaves width, height and fullScreen as they were.
  if (width <= 0 || height <= 0) {
    Debug::LogError(fmt::format("Screen.SetResolution: {}x{} refused", width, height));
    return;
  }
  App().screenWidth = width;
  App().screenHeight = height;
  App().fullScreen = fullScreen;
}

float Screen::dpi() { return App().dpi; }
void Screen::set_dpi(float dpi) { App().dpi = dpi; }
int Screen::sleepTimeout() { return App().sleepTimeout; }
void Screen::set_sleepTimeout(int timeout) { App().sleepTimeout = timeout; }

const DeviceInfo& SystemInfo::device() { return App().device; }
void SystemInfo::SetDevice(DeviceInfo info) { App().device = std::move(info); }

}  // namespace engine
