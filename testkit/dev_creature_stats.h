#pragma once
// What follows on the dev server from a creature's growth, by the rules the
// client computes with (client/config/creature_rules.h): the flat bonuses of
// its worn equipment, its power and its health, never above its maximum. A
// request's handler changes what it changes; the server then settles every
// creature of the account and sends the settled records in the same reply.

#include <cstdint>
#include <map>
#include <vector>

#include "generated/protocol/messages.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/script_frame.h"

namespace testkit {

// What an account adds to its creatures beyond their own records: the rune
// tables its worn runes count by (none: the server's) and the aptitude slots
// of each creature, by serial id.
struct DevBonusSources {
  const LocalDataProto::QVLocalRuneSys* runes = nullptr;
  const std::map<int64_t, std::vector<protocol::PetTalent>>* aptitudes = nullptr;
};

// A creature's full health by the formula; 0 for a species the table lacks
// (or no species table).
int32_t DevFullHp(const DevCreatureTables& t, const protocol::Card& card);
// The full health of each creature, by serial id, before a request.
std::map<int64_t, int32_t> DevFullHps(const DevCreatureTables& t, const std::vector<protocol::Card>& creatures);
// Brings a creature's bonuses, power and health up to date: the flat points
// of its worn equipment, its stones, its runes and their sets and its open
// aptitudes, and their rates (a rate of 1.05 adds 5 %, rates of one stat
// add up) as the stat multipliers; a
// creature that was at full health (`fullBefore`, when known) stays full, any
// other keeps its health up to the new maximum; with `newAtFull`, a creature
// without a `fullBefore` and no health yet (one a request made) comes in at
// full health. True when a field changed. A creature of an unknown species
// is left as it is.
bool DevSettleCreature(const DevCreatureTables& t, protocol::Card& card, const int32_t* fullBefore,
                       bool newAtFull = false, const DevBonusSources& sources = {});
// After a request: settles every creature of `creatures`; the reply's
// creature frames (1401) carry the settled fields, and creatures settled
// anew that no frame names come in one creature frame of their own, placed
// with the reply's data frames (before frame `ownId`, or after it when
// `dataAfter`).
void DevSettleReply(const DevCreatureTables& t, std::vector<protocol::Card>& creatures,
                    const std::map<int64_t, int32_t>& fullBefore, std::vector<ScriptFrame>& frames, int32_t ownId,
                    bool dataAfter, const DevBonusSources& sources = {});

}  // namespace testkit
