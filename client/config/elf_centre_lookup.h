#pragma once
// Row lookups over the elf centre table (first match in file order).

#include <cstdint>
#include <string>
#include <string_view>

#include "client/config/creature_lookup.h"

namespace ConfigLookup {

using ElfCentreTable = LocalDataProto::QVElfCenterInfo;

const LocalDataProto::QVCharacterSkinData* FindSkin(const ElfCentreTable& t, std::int32_t skinId);
// The model name of a skin; "0" when no skin has the id.
std::string SkinResourceOf(const ElfCentreTable& t, std::int32_t skinId);
// The creature centre's reset level 1, 2 or 3.
const LocalDataProto::QVResetData* FindResetLevel(const ElfCentreTable& t, std::int32_t order);
const LocalDataProto::QVZumiResarchData* FindStudyLevel(const ElfCentreTable& t, std::int32_t grade);
const LocalDataProto::QVPResarchScienceData* FindResearch(const ElfCentreTable& t, std::int32_t researchId);
const LocalDataProto::QVResearchSysData* FindStudyYield(const ElfCentreTable& t, std::int32_t rarity);
// The body effects of a model, matched by exact (case-sensitive) name.
const LocalDataProto::QVLocalAvatarBodyEffectInfo* FindBodyEffects(const ElfCentreTable& t,
                                                                   std::string_view avatarName);

}  // namespace ConfigLookup
