#pragma once
// Keys of the preferences and markers the application core keeps in the
// settings store, and the launch-time read of the preferences. An unset key
// reads 0, and every default below is what 0 turns into. No secret is kept
// under these keys.

#include "platform/settings/settings_store.h"

struct QVPerferKeys {
  // Friends red-dot state last pushed by the game server; non-zero shows the dot.
  static constexpr const char* SocalKeyRedPoint = "scoalkey";
};

namespace QVSettingKeys {
inline constexpr const char* kMusicOpenOrClose = "m_musicOpenOrClose";  // int, 0 music on
inline constexpr const char* kSoundOpenOrClose = "m_soundOpenOrClose";  // int, 0 sound on
inline constexpr const char* kMusicSize = "m_musicSize";                // float, 0.01..1, unset 1
inline constexpr const char* kSoundSize = "m_soundSize";                // float, 0.01..1, unset 1
inline constexpr const char* kFramesRank = "m_framesRank";              // int, 30/40/50
inline constexpr const char* kTripleAttackShow = "m_tripleAttackShow";  // int, 0 shown
inline constexpr const char* kActivityPush = "m_activityPush";          // int, 0 on
inline constexpr const char* kRoutinePush = "m_routinePush";            // int, 0 on
inline constexpr const char* kShowPlayerAmount = "ShowPlayerAmount";    // int, 1..30, -1 none
inline constexpr const char* kResVersion = "ResVersion";                // int
inline constexpr const char* kExtResVersion = "ExtResVersion";          // int
inline constexpr const char* kDeviceActiveFlag = "DeviceActiveFlag";    // int, 1 registered
}  // namespace QVSettingKeys

// The preferences as read at launch, defaults applied.
struct QVLaunchSettings {
  int playerDisplayCount = 0;
  int musicSwitch = 0;
  int soundSwitch = 0;
  float musicVolumeSize = 1.0f;
  float soundVolumeSize = 1.0f;
  int frameRankNum = 30;
  int tripleAttackShow = 0;
  int actPushNum = 0;
  int nolPushNum = 0;
  // Stored "ResVersion"; only a value of 1 or more replaces the running one.
  int resVersion = 0;
};

class QVStoredSettings {
 public:
  static constexpr int kLowFrameRate = 20;      // stored rates below this start at 30
  static constexpr int kDefaultFrameRate = 30;
  static constexpr float kMinVolume = 0.01f;

  // Reads the preferences, as the start-up manager does once at launch.
  static QVLaunchSettings LoadAtLaunch(const engine::SettingsStore& store, int systemMemoryMb);

  // Other players shown when no count has been chosen: by memory size.
  static int DefaultPlayerDisplayCount(int systemMemoryMb);
  // Stores a chosen count; a count of 0 is stored as -1, since a stored 0
  // means that nothing has been chosen.
  static void StorePlayerDisplayCount(engine::SettingsStore& store, int count);
  // Stores a volume slider value under kMusicSize or kSoundSize; 0 (or less)
  // is raised to 0.01, since a stored 0 reads as full volume. Returns what
  // was stored.
  static float StoreVolume(engine::SettingsStore& store, const char* key, float sliderValue);
};
