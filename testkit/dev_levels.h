#pragma once
// What the dev server keeps for creature levels and skills: the creature and
// item tables it prices experience potions and feeding by. Potions (1402)
// stop at the trainer's level; feeding (1403) eats owned improve materials;
// learning, replacing and recalling skills (1423) and the skill order (1425)
// change the creature's skills. Each answers with the changed creatures
// (1401) and, for potions, the backpack change (7002).

#include <memory>
#include <optional>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "testkit/script_frame.h"

namespace testkit {

class DevServer;
struct DevAccount;

struct DevLevelState {
  std::shared_ptr<const LocalDataProto::QVLocalCharacterList> creatures;
  std::shared_ptr<const LocalDataProto::QVLocalItemList> items;
};

void InstallDevLevels(DevServer& server);

// A won battle's experience: the sum of the beaten foes' experience (the
// creature table's enemy rows) goes to each of the trainer's creatures that
// stood at its end, by the creature table's level needs, never rising past
// the trainer's level (one above it only fills its own level's bar). The
// changed creatures' frame (1401); none when nothing changed.
std::optional<ScriptFrame> DevAwardBattleExp(const DevServer& server, DevAccount& acc, const std::vector<int32_t>& foes,
                                             const protocol::PassLevelCS& report);

}  // namespace testkit
