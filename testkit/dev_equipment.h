#pragma once
// What the dev server keeps of the trainer's own equipment: the worn
// positions with their grades, the position each piece belongs to and the
// materials of each grade. Answers the position requests (22005), smelting
// (22006), the item exchange (22007) and items used on a creature (7002
// with a creature; potions, 1402, are the level handlers'), each with the backpack changes
// (7002) and changed creatures (1401) beside its own frame.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;
struct DevAccount;
struct ReceivedRequest;
struct ScriptReply;

struct DevEquipmentState {
  std::vector<protocol::PlayerEquipment> positions;  // the worn positions
  std::map<int32_t, int32_t> piecePosition;           // piece id -> its position (none: 1)
  // Target grade -> the materials it takes (item id, amount; gold by its id).
  std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> gradeCosts;
  int32_t maxGrade = 100;
  int32_t smeltGives = 0;     // the piece a smelting gives; 0: the first one handed in
  int32_t exchangeGives = 0;  // the item an exchange gives; 0: the first one handed in
  // The experience of each creature level for potions (1402) where no
  // species table is set (level 1 first; past the list, 100 per level).
  std::vector<int32_t> levelExp;

  // The positions and grade costs of a creature-centre table.
  static DevEquipmentState FromTable(const LocalDataProto::QVElfCenterInfo& table);
};

void InstallDevEquipment(DevServer& server);
// A use of an item on one of the trainer's creatures (7002 with `cardPId`).
ScriptReply DevUseItemOnCreature(DevServer& server, DevAccount& acc, const ReceivedRequest& req,
                                 const protocol::OpenItemMsgCS& use);

}  // namespace testkit
