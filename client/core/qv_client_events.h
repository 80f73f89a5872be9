#pragma once
// Moments of the client's life that several areas answer, each its own way:
// the launch, the return to the login screen, the review build's names, the
// UI tables' load and the first battle.
// An area's installer adds its listener and its Uninstall removes it;
// listeners hear in the order they were added, which is the areas' install
// order. Main thread only.

#include <cstddef>
#include <vector>

struct QVLaunchSettings;
struct QVFirstBattleStart;

class QVClientEvents {
 public:
  virtual ~QVClientEvents() = default;

  // The application manager is up, with the preferences read at launch.
  virtual void Launched(const QVLaunchSettings& /*settings*/) {}
  // Back at the login screen. Every listener first empties its stores of
  // server data, then every listener drops the player's data.
  virtual void ClearServerData() {}
  virtual void ReleasePlayerData() {}
  // Review build: the tables' stand-in names and models replace the real ones.
  virtual void UseReviewNames() {}
  // The UI system read its text tables: the feature areas read theirs now,
  // before the UI's record tables.
  virtual void UiTablesRead() {}
  // A new trainer chose the starter: the fixed first battle begins.
  virtual void FirstBattleChosen(const QVFirstBattleStart& /*battle*/) {}
  // The first battle is won: the way back to the login screen.
  virtual void FirstBattleLeft() {}

  // Kept, not owned; adding one already there changes nothing.
  static void Add(QVClientEvents* listener);
  static void Remove(QVClientEvents* listener);
  static size_t ListenerCount();

  static void RaiseLaunched(const QVLaunchSettings& settings);
  static void RaiseSessionEnded();
  static void RaiseReviewNames();
  static void RaiseUiTablesRead();
  static void RaiseFirstBattleChosen(const QVFirstBattleStart& battle);
  static void RaiseFirstBattleLeft();
};
