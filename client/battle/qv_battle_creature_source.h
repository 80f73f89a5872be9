#pragma once
// What battle code needs of the creature collection: species records and the
// player's bond list. The creature module installs its own source; until
// then the species come from the loaded creature table and the bond list is
// empty.

#include <cstdint>
#include <memory>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVBattleCreatureSource {
 public:
  virtual ~QVBattleCreatureSource() = default;

  // The first species row with that id, or none.
  virtual const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter(std::int32_t speciesId) const;
  // The player's bonds as the server sent them.
  virtual std::vector<protocol::CombineSkillInfo> GetFetterIntimacyList() const { return {}; }

  static const QVBattleCreatureSource& Current();
  // None restores the default source.
  static void Install(std::shared_ptr<const QVBattleCreatureSource> source);
};
