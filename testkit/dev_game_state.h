#pragma once
// What the dev server keeps of one trainer's game: the counters, the
// backpack, the server's chests and the creatures, and the item rules it
// answers item requests by (prices, what using an item gives, recipes).

#include <cstdint>
#include <map>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "testkit/dev_growth_tables.h"

namespace testkit {

struct DevGameState {
  static std::vector<protocol::ItemMsg> StarterBackpack();

  // A new trainer's: gold, crystals, experience inside the level, city ore,
  // balls and potions of the sample item table, and the centre's first
  // storage tier.
  int32_t gold = 1000;
  int32_t crystal = 100;
  // Every crystal taken (Apply), which the spending figures count.
  int64_t crystalsSpent = 0;
  int32_t exp = 40;
  int32_t cityOre = 300;
  std::vector<protocol::ItemMsg> backpack = StarterBackpack();  // stacks (id 0) and tracked items
  std::vector<protocol::Chest2> chests;     // the chest list of the login data
  std::vector<protocol::Card> creatures;
  int64_t nextInstanceId = 90000;
  // The creature service's: the formations (none set: the first creature
  // leads the PvE team), creatures in timed training, the guild guardian and
  // the day's recovery and gold-purchase counters.
  std::vector<protocol::Formation> formations{};
  std::vector<int64_t> training{};
  int64_t guardianId = 0;
  int32_t resumeTimes = 0;
  int32_t boughtGoldTimes = 0;
  int32_t tired = 50;  // fatigue; sent as a backpack change (7002) of its counter id
  // The creature service's rules: free recoveries a day and the crystals of
  // the n-th bought one after them.
  int32_t freeRecoveries = 5;
  std::vector<int32_t> recoverPrices{10, 20, 40};
  std::vector<std::vector<int64_t>> recoveries;  // each recovery request's creatures (1422), in order

  int32_t Count(int32_t itemId) const;
  // Applies one change as the server keeps it: a stack adds up (an emptied
  // one goes), a tracked item takes the count; the counters take their ids.
  void Apply(const protocol::ItemMsg& change);
};

struct DevRecipe {
  int32_t gold = 0;
  int32_t ore = 0;
  std::vector<std::pair<int32_t, int32_t>> materials;  // item id, amount
};

struct DevItemRules {
  std::map<int32_t, int32_t> sellPrice;                        // item id -> gold each
  std::map<int32_t, std::vector<protocol::ItemMsg>> useGives;  // item id -> what one use gives
  std::map<int32_t, int32_t> creatureItems;                    // item id -> creature species
  std::map<int32_t, DevRecipe> recipes;                        // equipment id -> recipe
  // What an item does to a creature it is used on, and a potion's experience.
  std::map<int32_t, LocalDataProto::QVLocalItemMedicineEffect> medicines;
  std::map<int32_t, int32_t> potionExp;
  std::map<int32_t, std::string> names;  // item id -> the table's name

  // The rules an items table implies: sell prices, a chest item's drop,
  // a creature item's species, the forging recipes, medicines and potions.
  static DevItemRules FromTable(const LocalDataProto::QVLocalItemList& table);
};

protocol::ItemMsg DevItem(int32_t itemId, int32_t count, int64_t id = 0);
// A new creature's record: the species at `level`, one star, the first
// quality and nature; nothing learnt yet (DevBornCreature).
protocol::Card DevCreatureCard(int32_t speciesId, int32_t level);
// A new creature as the server makes it once its level, star and quality
// are set: the skills its species knows at its level by the tables, each in
// use at full PP (beside any it knows but gave up), and its full health.
// Without a species table it keeps what it has.
void DevBornCreature(const DevCreatureTables& tables, protocol::Card& card);
// Individual values as the server rolls them, different per creature and
// stat and each within its reset stage's range (the sample table's first
// stage tops at 10, the second runs from 10 to 20).
void DevRollIndividualValues(protocol::Card& card, bool secondStage);
// Every stat's effort value at its first tier, no point trained yet.
void DevFirstEffortTiers(protocol::Card& card);
// A creature the server makes (starter, gift, reward, catch) gets what every
// trainer's creature has: its own individual values, unless it brings them
// (a caught one keeps the wild one's), and its effort tiers. Before
// DevBornCreature, whose full health counts them.
void DevRaiseNewCreature(protocol::Card& card);
// A new level-1 creature of the species, stored on the trainer; the copy sent.
protocol::Card DevGiveCreature(DevGameState& game, int32_t speciesId, const DevCreatureTables& tables);
// The creature a starter choice gives: serial 1, level 5, born by the tables.
protocol::Card DevStarterCard(int32_t speciesId, const DevCreatureTables& tables);
// The same by the build's packed sample tables.
protocol::Card DevStarterCard(int32_t speciesId);

}  // namespace testkit
