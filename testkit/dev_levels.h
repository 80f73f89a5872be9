#pragma once
// What the dev server keeps for creature levels and skills: the creature and
// item tables it prices experience potions and feeding by. Potions (1402)
// stop at the trainer's level; feeding (1403) eats owned improve materials;
// learning, replacing and recalling skills (1423) and the skill order (1425)
// change the creature's skills. Each answers with the changed creatures
// (1401) and, for potions, the backpack change (7002).

#include <memory>

#include "generated/config/records.h"

namespace testkit {

class DevServer;

struct DevLevelState {
  std::shared_ptr<const LocalDataProto::QVLocalCharacterList> creatures;
  std::shared_ptr<const LocalDataProto::QVLocalItemList> items;
};

void InstallDevLevels(DevServer& server);

}  // namespace testkit
