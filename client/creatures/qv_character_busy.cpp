// Busy checks, cards for creatures the player does not own, and preview copies.

#include <algorithm>

#include "client/config/creature_rules.h"
#include "client/config/qv_config_load.h"
#include "client/config/skill_lookup.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/engine/log.h"

namespace {

using LocalDataProto::QVLocalActiveSkillInfo;

// Compares whole ids, so 51 does not match 4518. An empty list gives false; the entries are
// dereferenced unchecked, so the list must hold no null cards.
bool HasId(const QVCharacterDataMgr::CardList& cards, int64_t serialId) {
  for (const auto& c : cards) {
    if (c->id == serialId) return true;
  }
  return false;
}

// The teams, training list and guild record of the other modes live in the UI data store.
const QVUIDataMgr& Store() { return *QVUIDataMgr::Instance(); }

// On a duty of another mode: the bond list, fight league, animal trial, crystal mine or guild PvE.
bool OnOtherModeDuty(int64_t serialId) {
  // The bond list is asked of the creature manager, the other four duties of the store; the first
  // match ends the search.
  const QVUIDataMgr& store = Store();
  return QVCharacterDataMgr::SharedInstance()->GetPetIsFetters(serialId) || store.GetPetIsJdls(serialId) || store.GetPetIsAnimalTrial(serialId) ||
         store.IsFourmation_Mine(serialId) || QVUIDataMgr::Instance()->GetUnionPveFormation().IsContain(serialId);
}

QVTeamsData& Teams() { return *QVTeamsData::SharedInstance(); }

void SetSixAbilities(protocol::Card& card, const LocalDataProto::QVLocalAbilityInfo& values) {
  card.individualAbility = QVCharacterDataMgr::GetPersonalAbilityList(values);
}

}  // namespace

// Here and in the other team checks only the card's id counts, so a copy gets the same answer as
// the stored record.
bool QVCharacterDataMgr::IsPetPveFormationing(const Card& card) const {
  return HasId(Teams().GetPveTeamCardList(), card.id);
}
bool QVCharacterDataMgr::IsPetChampionFormationing(const Card& card) const {
  return HasId(Teams().GetChampionCardList(), card.id);
}
bool QVCharacterDataMgr::IsPetPvpFormationing(const Card& card) const {
  return HasId(Teams().GetRealPvpTeamCardList(), card.id);
}
bool QVCharacterDataMgr::IsPetRoadMuseumFormationing(const Card& card) const {
  return HasId(Teams().GetRoadMuseumPvpTeamCardList(), card.id);
}
bool QVCharacterDataMgr::IsPetTraining(const Card& card) const { return CardIsTraining(card.id); }
bool QVCharacterDataMgr::IsPvpDefendFormationing(const Card& card) const {
  // Held in a local so that begin and end come from one and the same vector.
  const std::vector<int64_t> ids = Store().GetPVPPetList();
  return std::find(ids.begin(), ids.end(), card.id) != ids.end();
}

bool QVCharacterDataMgr::IsUnionPet(const Card& card) const {
  // The guild record starts empty (guardian 0): nobody guards before it arrives.
  const int64_t guardian = Store().GetGuardianPet();
  // Without the first test a card with id 0, such as a preview copy from CloneCardInfo, would pass
  // for the guardian.
  return guardian != 0 && card.id == guardian;
}

bool QVCharacterDataMgr::IsPetLock(const Card& card) const {
  // The locked flag of the card passed in is ignored, since it may be an outdated copy. An id that
  // is not stored counts as not locked.
  CardPtr stored = GetPbCard(card.id);
  return stored && stored->locked;
}

bool QVCharacterDataMgr::IsAllFormationing(const Card& card) const {
  // Adds the ordinary PvE team to the duties of IsFormationing. A creature that is only in that
  // team is busy here but not there.
  return IsPetPveFormationing(card) || IsFormationing(card);
}

bool QVCharacterDataMgr::IsFormationing(const Card& card) const {
  // One duty is enough. A check added to this chain counts for IsAllFormationing too, which calls
  // this method.
  return IsPetChampionFormationing(card) || IsPetTraining(card) || IsPetPvpFormationing(card) || IsUnionPet(card) ||
         IsPvpDefendFormationing(card) || IsPetRoadMuseumFormationing(card) || OnOtherModeDuty(card.id);
}

bool QVCharacterDataMgr::IsImprMat(const Card* card) const {
  // The null test must come first, because the species is looked up through the card's cardId.
  return card != nullptr && IsImprMat(GetLocalCharacter(card->cardId));
}

void QVCharacterDataMgr::AddSkillsOf(Card& card, const std::vector<int32_t>& skillIds) const {
  const auto& skills = QVConfigTables::Instance().skills;
  for (int32_t id : skillIds) {
    // With no skill table loaded every id ends up as a missing row, so each one is logged and the
    // card gets no skills.
    const QVLocalActiveSkillInfo* row = skills ? ConfigLookup::FindActiveSkill(*skills, id) : nullptr;
    if (row == nullptr) {
      // A configuration error; the enemy goes without that skill.
      engine::Debug::LogError("QVCharacterDataMgr: enemy skill " + std::to_string(id) + " has no active-skill row");
      continue;
    }
    // Appended only once the row is known, so a skipped id leaves no blank entry. The skills keep
    // the order of the ids: 300, 404, 101 with 404 unknown gives 300, 101.
    protocol::Skill& skill = card.skills.emplace_back();
    skill.skillId = row->m_id;
    skill.pp = row->m_ppVal;
    skill.using_ = true;
  }
}

QVCharacterDataMgr::Card QVCharacterDataMgr::CreateCardInfo(
    const LocalDataProto::QVLocalWaveInfo_EnemyInfo& waveEnemy) const {
  Card card;
  // Used when the wave entry has no enemy row: the card then takes that row's default values and
  // an empty skill list. It is static so that the reference below stays valid.
  static const LocalDataProto::QVLocalEnemyInfo kNoEnemy;
  const auto& row = waveEnemy.m_localEnemyInfo ? *waveEnemy.m_localEnemyInfo : kNoEnemy;
  card.cardId = row.m_petId;
  card.level = row.m_lv;
  card.personalityId = waveEnemy.m_personalityId;
  card.star = row.m_starLv;
  card.quality = row.m_quality;
  // This is the id of the enemy row, not the serial id of an owned creature.
  card.id = row.m_id;
  card.gender = waveEnemy.m_sex;
  // The row's ability is the one the foe fights with; without it every
  // table foe fought with none.
  card.characteristicId = row.m_characteristic;
  SetSixAbilities(card, waveEnemy.m_personalAbility ? *waveEnemy.m_personalAbility : AbilityInfo());
  AddSkillsOf(card, row.m_skillIdList);
  return card;
}

// The common part of both cards built from a server enemy. It adds no skills; each caller does
// that from its own source.
QVCharacterDataMgr::Card QVCharacterDataMgr::EnemyCardBase(const protocol::Enemy& enemy) const {
  Card card;
  card.cardId = enemy.petId;
  card.level = enemy.level;
  card.personalityId = enemy.personalityId;
  card.star = enemy.star;
  card.quality = enemy.quality;
  card.gender = enemy.gender;
  card.id = enemy.id;
  card.hp = 1;
  // A server's foe names its enemy row; the row gives its ability.
  if (const LocalDataProto::QVLocalEnemyInfo* row = enemy.enemyId > 0 ? GetLocalEnemyInfo(enemy.enemyId) : nullptr)
    card.characteristicId = row->m_characteristic;
  // The one value goes into all six add fields: 1.5 gives 1.5 in each. At 0 or below they keep
  // their defaults.
  if (enemy.dogzTrialFloor > 0) {
    card.hpMaxAdd = card.physicalDamageAdd = card.specialDamageAdd = enemy.dogzTrialFloor;
    card.physicalDefenceAdd = card.specialDefenceAdd = card.speedAdd = enemy.dogzTrialFloor;
  }
  // Goes through the ability record and back, so a message naming only some abilities still yields
  // six entries. One entry of type 4 with value 17 ends up fourth and the others are 0.
  SetSixAbilities(card, GetPersonalAbility(enemy.individualAbility));
  return card;
}

QVCharacterDataMgr::Card QVCharacterDataMgr::CreateCardInfo(const protocol::Enemy& enemy) const {
  Card card = EnemyCardBase(enemy);
  // The four latest grow skills of the enemy's level, latest first.
  const SpeciesInfo* species = GetLocalCharacter(enemy.petId);
  // An unknown species has no grow list to read, so the card is returned without skills.
  if (species == nullptr) return card;
  // With skills learned at levels 1, 5, 10, 20, 25 and 40, a level 30 enemy gets those of 25, 20,
  // 10 and 5, in that order.
  AddSkillsOf(card, ConfigLookup::GrowSkillsKnownAt(Table(), species->m_growSkillReference, enemy.level));
  return card;
}

QVCharacterDataMgr::Card QVCharacterDataMgr::CreateAniamlTrialCardInfo(
    const protocol::Enemy& enemy, const LocalDataProto::QVLocalEnemyInfo& row) const {
  // Only the skills come from the row passed in; the characteristic is still the one of the row
  // that enemy.enemyId names.
  Card card = EnemyCardBase(enemy);
  AddSkillsOf(card, row.m_skillIdList);
  return card;
}

// Copies field by field, so a field added to Card stays at its default here until it gets a line.
// The id, exp, lock and skills are left out on purpose of the copy being a preview: with id 0 it
// cannot be taken for the owned creature. The unnamed bool has no effect.
QVCharacterDataMgr::Card QVCharacterDataMgr::CloneCardInfo(const Card& from, bool) const {
  Card to;
  to.cardId = from.cardId;
  to.personalityId = from.personalityId;
  to.level = from.level;
  to.quality = from.quality;
  to.star = from.star;
  to.gender = from.gender;
  to.strengthenLevel = from.strengthenLevel;
  to.characteristicId = from.characteristicId;
  to.hpPercent = from.hpPercent;
  to.mpPercent = from.mpPercent;
  to.robotRatio = from.robotRatio;
  to.abilityFix = from.abilityFix;
  to.hpMaxAdd = from.hpMaxAdd;
  to.physicalDamageAdd = from.physicalDamageAdd;
  to.physicalDefenceAdd = from.physicalDefenceAdd;
  to.specialDamageAdd = from.specialDamageAdd;
  to.specialDefenceAdd = from.specialDefenceAdd;
  to.speedAdd = from.speedAdd;
  to.skillStrengthAdd = from.skillStrengthAdd;
  to.hpAddValue = from.hpAddValue;
  to.physicalDamageAddValue = from.physicalDamageAddValue;
  to.physicalDefenceAddValue = from.physicalDefenceAddValue;
  to.specialDamageAddValue = from.specialDamageAddValue;
  to.specialDefenceAddValue = from.specialDefenceAddValue;
  to.speedAddValue = from.speedAddValue;
  to.isSecondCharacteristicOpen = from.isSecondCharacteristicOpen;
  to.secondCharacteristicId = from.secondCharacteristicId;
  to.individualAbility = from.individualAbility;
  to.hardAbility = from.hardAbility;
  to.equipments = from.equipments;
  to.runes = from.runes;
  to.pStones = from.pStones;
  to.runeSuits = from.runeSuits;
  to.megaInfo = from.megaInfo;
  return to;
}
