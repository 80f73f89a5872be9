#pragma once
// The species and item tables the growth answers fall back on for what an
// account's own growth state leaves out (dev_growth.cpp): a species' next
// form and evolution cost, its final-evolution nodes and their full power,
// the node items' power, the mega levels and their growth item.

#include <cstdint>
#include <memory>
#include <string>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

namespace testkit {

class DevServer;

struct DevCreatureTables {
  std::shared_ptr<const LocalDataProto::QVLocalCharacterList> species;
  std::shared_ptr<const LocalDataProto::QVLocalItemList> items;
  std::shared_ptr<const LocalDataProto::QVLocalSkillList> skills;
  std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo> effort;
  std::shared_ptr<const LocalDataProto::QVPropertyInfo> property;
  // What worn runes and their sets add, for an account without rune tables of its own.
  std::shared_ptr<const LocalDataProto::QVLocalRuneSys> runes;
};

// The first characteristic of a species' pool (its `m_characteristic`
// group in the property table); 0 when the tables name none.
int32_t DevFirstCharacteristic(const DevCreatureTables& tables, int32_t speciesId);

// The packed tables of `dataDir` (dev_rules.cpp); any may be missing.
DevCreatureTables DevCreatureTablesOf(const std::string& dataDir);

// Answers the final-evolution and mega-level requests with the server's
// tables filling in, for the creature a request names, what its account's
// growth state does not hold yet.
void UseDevGrowthTables(DevServer& server);

// Raises a creature's special skill by the skill table's rows, for an
// account that sets no special-skill rules of its own (dev_bonds.cpp).
void UseDevSpecialSkillTables(DevServer& server, const DevCreatureTables& tables);

}  // namespace testkit
