#pragma once
// The dev server's creature centre: seen species (1660), training slots
// (1681), locks (1421), releases (1406), storage extension (7006) and
// resets (1429), answered from the account's creatures and these rules;
// timed training (1682, 1683), characteristics (9501, 95011, 9507, 9508)
// and their study (9500 to 9506) on the centre's own clock.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "testkit/script_frame.h"

namespace testkit {

class DevServer;
struct DevGameState;
struct DevCreatureTables;

struct DevCentreState {
  struct Tier {
    int32_t content = 0;
    int32_t gold = 0;
    int32_t crystal = 0;
  };
  std::vector<int32_t> seenSpecies;
  std::vector<protocol::TrainingItem> trainings;
  std::vector<Tier> tiers;  // ascending capacities
  // What releasing one creature of a species gives.
  std::map<int32_t, std::vector<protocol::ItemMsg>> releaseGives;
  // By reset level: the crystal price, and what the reset returns per level
  // the creature has above 1.
  std::map<int32_t, int32_t> resetPrice;
  std::map<int32_t, std::vector<protocol::ItemMsg>> resetGivesPerLevel;

  // ---- timed training, characteristics and their study (dev_training_centre.cpp) ----
  // The centre's clock in milliseconds: it runs on with the server's clock
  // (dev_timers.h); tests may also set it.
  int64_t nowMs = 0;
  // By slot level - 1: experience a second; by slot level: crystals to raise
  // a slot from it (index 0 unlocks a locked slot). The slot count of
  // expPerSecond is the top level.
  std::vector<int32_t> expPerSecond;
  std::vector<int32_t> raiseCost;
  std::map<int32_t, int32_t> unlockCost;  // slot id -> crystals to open it (else raiseCost[0])
  // Creature level -> experience that completes it (no entry: cannot grow).
  std::map<int32_t, int64_t> levelNeed;
  std::map<int32_t, int64_t> trainingSince;  // slot id -> clock when its exp last restarted
  // Study columns, how many studies were begun, and by material the hours
  // and the stone it yields; the prices of a column and of a minute.
  std::vector<protocol::RoughTrainingColumn> columns;
  int32_t studiesBegun = 0;
  std::map<int32_t, int32_t> studyHours;
  std::map<int32_t, int32_t> studyStone;
  std::map<int32_t, int64_t> studySince;  // column id -> clock when its study began
  int32_t columnPrice = 0;
  int32_t minutePrice = 0;  // crystals a minute of finishing early; 0 until the settings table gives it
  // Characteristics: each one's stone; by stone the pieces one breaks into,
  // the pieces and gold one costs; the piece item; the second slot's price.
  std::map<int32_t, int32_t> stoneOf;
  std::map<int32_t, int32_t> piecesPerStone;
  std::map<int32_t, int32_t> piecesToMake;
  std::map<int32_t, int32_t> goldToMake;
  int32_t pieceId = 0;
  std::vector<protocol::ItemMsg> secondSlotPrice;
};

// The training slots as the server's clock sees them: each training slot's
// exp grows by its level's rate for every whole second since it restarted.
std::vector<protocol::TrainingItem> DevTrainingSlotsNow(const DevCentreState& centre);
void InstallDevTrainingCentre(DevServer& server);
// For the centre's handlers: a backpack change applied and framed as 7002,
// and changed creatures framed as 1401.
ScriptFrame DevCentreItemChange(DevGameState& game, const std::vector<protocol::ItemMsg>& changes);
ScriptFrame DevCentreCards(const std::vector<protocol::Card>& cards);
// New creatures of the trainer, framed as 1401 with the add flag.
ScriptFrame DevNewCardsFrame(const std::vector<protocol::Card>& cards);
// The second slot's price by the tables: the unlock row of the species'
// card, as the window shows it; empty for a species or row the tables lack.
std::vector<protocol::ItemMsg> DevSecondSlotTablePrice(const LocalDataProto::QVLocalCharacterList& species,
                                                       int32_t cardId);

// A species comes into the trainer's handbook when he gets a creature of it:
// the one given, or those of every creature he holds.
void DevRegisterSpecies(DevCentreState& centre, int32_t species);
void DevRegisterHeldSpecies(DevCentreState& centre, const DevGameState& game);
void InstallDevCentre(DevServer& server);
// Fills in, from the packed species, item and property tables, what an
// account's centre leaves out: the creature levels' experience for
// training, what releasing a creature of a species gives (its release
// drop), and the ability stones' rules the characteristic windows show:
// each ability's stone, the shards a stone breaks into and costs, the gold
// of its forging row and the shard item. The second slot is priced by its
// species' unlock row where the account sets no price.
void UseDevCentreTables(DevServer& server, const DevCreatureTables& tables,
                        std::shared_ptr<const LocalDataProto::QVPropertyInfo> property);

}  // namespace testkit
