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

// A won battle's experience: each beaten foe's (the creature table's enemy
// rows) goes to the creature that beat it, as the client works it out in the
// battle and reports in its creatures' states (level and experience). A
// report within what the foes give (half again for a lucky egg), rising no
// creature past the trainer's level, is stored as it stands; a report
// without states (a battle that restores everything) or beyond that gives
// the foes' sum to the team's lead (`team`, else the first creature), by the
// same rule as the client's (a creature above the trainer's level gains
// nothing, one at it fills its bar). The changed creatures' frame (1401);
// none when nothing changed.
std::optional<ScriptFrame> DevAwardBattleExp(const DevServer& server, DevAccount& acc, const std::vector<int32_t>& foes,
                                             const protocol::PassLevelCS& report, const std::vector<int64_t>& team = {});

// The creatures of a battle start's power list, in order.
std::vector<int64_t> DevTeamOf(const std::vector<protocol::CardFightingCapacity>& fights);

}  // namespace testkit
