/*
 * Finds single rows of the elf centre table by comparing one key field of one list. Each lookup
 * hands its list and a match test to FindFirst and keeps no state, so a repeated key answers with
 * its earliest row. Callers must check for a null result, as SkinResourceOf does before it reads
 * the model name.
 */
#include "client/config/elf_centre_lookup.h"

namespace ConfigLookup {

using namespace LocalDataProto;

const QVCharacterSkinData* FindSkin(const ElfCentreTable& t, std::int32_t skinId) {
  return FindFirst(t.m_CharacterSkinList, [&](const auto& r) { return r.m_SkinId == skinId; });
}

std::string SkinResourceOf(const ElfCentreTable& t, std::int32_t skinId) {
  const QVCharacterSkinData* skin = FindSkin(t, skinId);
  // The name is returned as a copy. "0" stands only for an unknown id: a skin whose resource is
  // empty answers with the empty text.
  return skin ? skin->m_SkinResource : std::string("0");
}

const QVResetData* FindResetLevel(const ElfCentreTable& t, std::int32_t order) {
  return FindFirst(t.m_ResetList, [&](const auto& r) { return r.m_VxResetOrder == order; });
}

const QVZumiResarchData* FindStudyLevel(const ElfCentreTable& t, std::int32_t grade) {
  return FindFirst(t.m_QVZumiResarchData, [&](const auto& r) { return r.m_researchGrade == grade; });
}

const QVPResarchScienceData* FindResearch(const ElfCentreTable& t, std::int32_t researchId) {
  return FindFirst(t.m_QVPResarchScienceData, [&](const auto& r) { return r.m_researchId == researchId; });
}

const QVResearchSysData* FindStudyYield(const ElfCentreTable& t, std::int32_t rarity) {
  return FindFirst(t.m_QVResearchSysDatalist, [&](const auto& r) { return r.m_zumiRarity == rarity; });
}

const QVLocalAvatarBodyEffectInfo* FindBodyEffects(const ElfCentreTable& t, std::string_view avatarName) {
  return FindFirst(t.m_avatarEffectInfoList, [&](const auto& r) { return r.m_avatarName == avatarName; });
}

}  // namespace ConfigLookup
