#pragma once
// Class-wide operations of the application manager that every part of the
// client uses before the manager exists: the data folders and review mode.
// Main thread only.

#include <functional>
#include <string>

class QVAppManager {
 public:
  // The writable data folder (unpacked and downloaded files) and the installed
  // package's folder, read from the engine once and cached (an empty cache is
  // filled again).
  static std::string GetDataPath();
  static std::string GetInnerDataPath();

  // Review mode: on only while both the channel SDK's resource-switch flag
  // and the flag set here are true.
  static bool IsApCheck();
  static void SetForApCheck(bool yes);
  // "" outside review mode, else "_" and the platform's review UI number.
  static std::string GetPrefabReviewAffix();
  // The portrait id shown in place of the player's in review mode.
  static std::string GetReviewPortrait() { return "23"; }

  // Where the SDK's resource-switch flag and the platform's review UI number
  // come from (the SDK bridge installs these; unset reads false and 0).
  static void SetReviewSources(std::function<bool()> sdkResNeedSwitch,
                               std::function<int()> reviewUiType);
  // Forgets the cached folders and the review flag (tests).
  static void ResetForTests();

  static std::string mStaDataPath;
  static std::string m_staInnerDataPath;
  static bool m_staIsApCheck;
};
