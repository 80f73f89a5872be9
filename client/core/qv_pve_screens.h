#pragma once
// The PvE windows as the areas below it open them: the champion road's
// screen, an NPC's level prepare window and the chapter window. The PvE area
// installs them; until then neutral ones log the first request of each kind
// and open nothing. Main thread only.

#include "platform/engine/game_object.h"

namespace LocalDataProto {
class QVLocalNpc;
}  // namespace LocalDataProto

class QVPveScreens {
 public:
  virtual ~QVPveScreens() = default;

  // The champion road's screen under the road map's city HUD root.
  virtual void SetUpChampionRoad(engine::GameObject* uiRoot) = 0;
  // An NPC's level prepare window (an item's way to obtain).
  virtual void OpenLevelPrepare(const LocalDataProto::QVLocalNpc& npc) = 0;
  virtual void OpenPveChapters() = 0;
  // A champion-road chest the trainer picks up: it plays its opening.
  virtual void OpenChampionChest(engine::GameObject* chest) = 0;

  // The installed screens, or the neutral ones.
  static QVPveScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVPveScreens* screens);
  static bool Installed();
};
