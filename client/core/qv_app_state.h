#pragma once
// The application manager's class-wide state and operations, kept in the
// core so that every area, the ones below the application layer too, reads
// the data folders, the review flag and the stored-settings mirrors before
// the manager exists. QVAppManager (client/app) derives from it, so
// QVAppManager::IsApCheck() and QVAppState::IsApCheck() are the same call.
// Main thread only.

#include <string>

struct QVAppState {
  static constexpr const char* CST_SHOW_PLAYER_AMOUNT_TAG = "ShowPlayerAmount";
  static constexpr int CST_MAX_PLAYER_AMOUNT = 30;

  // ---- data folders and review mode ----
  // The writable data folder (unpacked and downloaded files) and the installed
  // package's folder, read from the engine once and cached (an empty cache is
  // filled again).
  static std::string GetDataPath();
  static std::string GetInnerDataPath();

  // Review mode: on only while both the platform's resource-switch flag
  // and the flag set here are true.
  static bool IsApCheck();
  static void SetForApCheck(bool yes);
  // "" outside review mode, else "_" and the platform's review UI number.
  static std::string GetPrefabReviewAffix();
  // The portrait id shown in place of the player's in review mode.
  static std::string GetReviewPortrait() { return "23"; }

  // Forgets the cached folders and the review flag (tests).
  static void ResetForTests();

  static std::string mStaDataPath;
  static std::string m_staInnerDataPath;
  static bool m_staIsApCheck;

  // ---- process-wide state ----
  static int m_staResVersion;
  static bool m_staHadLogined;
  static bool m_isCheckingFunctionSwitch;
  static int m_musicSwitch;
  static int m_soundSwitch;
  static int m_actPushNum;
  static int m_nolPushNum;
  static float m_musicVolumeSize;
  static float m_soundVolumeSize;
  static int m_frameRankNum;
  static int m_tripleAttackShow;
  static float m_staScrHeightScale;
  static bool m_staIsFirstBattle;
  // True while the battle driver exists (it sets and clears this itself).
  static bool m_staBattleRunning;
  static std::string m_serviceContent;
  // Back to the values at process start (tests); leaves the data folders alone.
  static void ResetAppStateForTests();

  static bool IsShowtripleAttack() { return m_tripleAttackShow == 0; }

  // ---- the way back to the login ----
  static std::string GetLoginWindowSceneName() { return "LoginWindow"; }
  // Closes an open battle scene unchecked, then loads the login scene through
  // the map's loading window.
  static void GobackToLoginWindow();
};
