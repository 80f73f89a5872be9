#pragma once
// Application, screen and device information. Everything here is a settable
// stand-in with fixed defaults, so runs are the same on every machine; tests
// point the data paths at temporary folders. Main thread only.

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
 public:
  // Frames per second of the pump's step; 0 or less means the default of 30.
  static int targetFrameRate();
  static void set_targetFrameRate(int fps);

  static RuntimePlatform platform();
  static void set_platform(RuntimePlatform platform);
  static std::string platformName();  // "Android", "LinuxPlayer", ...

  static bool isPlaying() { return true; }

  // The writable per-application folder and the installed package's data.
  static const std::string& persistentDataPath();
  static void set_persistentDataPath(std::string path);
  static const std::string& streamingAssetsPath();
  static void set_streamingAssetsPath(std::string path);

  // Tells every awakened component (OnApplicationQuit), once; destroys
  // nothing. The headless app ends its loop when isQuitting() is true.
  static void Quit();
  static bool isQuitting();
};

// Values for Screen::sleepTimeout.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Screen {
 public:
  static int width();
  static int height();
  static bool fullScreen();
  // Sizes of 0 or less are refused (logged).
  static void SetResolution(int width, int height, bool fullScreen);
  static float dpi();
  static void set_dpi(float dpi);
  static int sleepTimeout();
  static void set_sleepTimeout(int timeout);
};

struct DeviceInfo {
  std::string deviceModel = "Headless";
  std::string deviceName = "headless";
  std::string deviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
  int graphicsDeviceID = 0;
  std::string graphicsDeviceName = "Null Device";
  int graphicsDeviceVendorID = 0;
  std::string graphicsDeviceVersion = "NULL 1.0";
  int graphicsMemorySize = 0;  // MB
  int graphicsPixelFillrate = -1;
  int graphicsShaderLevel = 50;
  int processorCount = 4;
  int systemMemorySize = 4096;  // MB
  std::string operatingSystem = "Linux (headless)";
};

class SystemInfo {
 public:
  static const DeviceInfo& device();
  static void SetDevice(DeviceInfo info);

  static const std::string& deviceModel() { return device().deviceModel; }
  static const std::string& deviceName() { return device().deviceName; }
  static const std::string& deviceUniqueIdentifier() { return device().deviceUniqueIdentifier; }
  static int systemMemorySize() { return device().systemMemorySize; }
  static int processorCount() { return device().processorCount; }
  static const std::string& operatingSystem() { return device().operatingSystem; }
};

}  // namespace engine
