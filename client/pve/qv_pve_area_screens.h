#pragma once
// The answer of the PvE windows to the lower areas' requests for them.

#include "client/core/qv_pve_screens.h"

class QVPveAreaScreens final : public QVPveScreens {
 public:
  static QVPveAreaScreens& Instance();

  void SetUpChampionRoad(engine::GameObject* uiRoot) override;
  void OpenLevelPrepare(const LocalDataProto::QVLocalNpc& npc) override;
  void OpenPveChapters() override;
  void OpenChampionChest(engine::GameObject* chest) override;
};
