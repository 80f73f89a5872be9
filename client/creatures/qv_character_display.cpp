#include "client/creatures/qv_character_data_mgr.h"

std::string QVCharacterDataMgr::GetPetRankName(const Card& card) const {
  if (card.hp < 1 || !card.buff.empty()) return {};
  const SpeciesInfo* species = GetLocalCharacter(card.cardId);
  if (!species) return {};
  static constexpr const char* kRankSprites[] = {"pet_common", "pet_normal", "pet_rare", "pet_epic", "pet_legend"};
  if (species->m_rare < 1 || species->m_rare > 5) return {};
  return kRankSprites[species->m_rare - 1];
}
