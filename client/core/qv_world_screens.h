#pragma once
// The world's windows as the areas below it open them: the settings window,
// the world map, the way to an NPC and the quick recovery. The world area
// installs them; until then neutral ones log the first request of each kind
// and open nothing. Main thread only.

#include <cstdint>

class QVWorldScreens {
 public:
  virtual ~QVWorldScreens() = default;

  // The settings window on its settings page (from a battle).
  virtual void OpenSettingPanel() = 0;
  // The world map window on its world page; the trainer walks to an NPC.
  virtual void OpenWorldMap() = 0;
  virtual void SeekNpc(int32_t npc) = 0;
  // Quick recovery when the PvE team has nobody standing.
  virtual void OpenQuickRecovery() = 0;

  // The installed screens, or the neutral ones.
  static QVWorldScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVWorldScreens* screens);
  static bool Installed();
};
