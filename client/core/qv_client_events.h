#pragma once
// Moments of the client's life that several areas answer, each its own way:
// the launch, the return to the login screen and the review build's names.
// An area's installer adds its listener and its Uninstall removes it;
// listeners hear in the order they were added, which is the areas' install
// order. Main thread only.

#include <cstddef>
#include <vector>

struct QVLaunchSettings;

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

  // Kept, not owned; adding one already there changes nothing.
  static void Add(QVClientEvents* listener);
  static void Remove(QVClientEvents* listener);
  static size_t ListenerCount();

  static void RaiseLaunched(const QVLaunchSettings& settings);
  static void RaiseSessionEnded();
  static void RaiseReviewNames();
};
