/*
 * Answers the battle code's questions about creatures by passing them to the creature, team,
 * effort and UI managers and turning the results into battle types. Abilities are copied field by
 * field, and bonds and team lists leave as values without their null entries, so a battle does not
 * work on the managers' shared records. Table rows go out as plain pointers instead. The state
 * kept here is a cache of table limits, which is rebuilt when a table has been replaced.
 */
#include "client/creatures/qv_creature_battle_source.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_effort_value_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/ui/qv_ui_data_mgr.h"

namespace {

QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }

// The mapping is written out by hand, and one name differs: m_criticalDmg becomes
// m_criticalDamage. A stat added to both types has to be added here too, or battles see its
// default.
QVBattleAbilityStats ToBattle(const QVCharacterAbility& a) {
  QVBattleAbilityStats s;
  s.m_hp = a.m_hp;
  s.m_physicalDmg = a.m_physicalDmg;
  s.m_magicalDmg = a.m_magicalDmg;
  s.m_physicalDef = a.m_physicalDef;
  s.m_magicalDef = a.m_magicalDef;
  s.m_speed = a.m_speed;
  s.m_criticalRate = a.m_criticalRate;
  s.m_criticalDamage = a.m_criticalDmg;
  s.m_dodge = a.m_dodge;
  s.m_block = a.m_block;
  s.m_weaknessAtkRate = a.m_weaknessAtkRate;
  s.m_penetration = a.m_penetration;
  s.m_lv = a.m_lv;
  return s;
}

}  // namespace

const LocalDataProto::QVLocalCharacterInfo* QVCreatureBattleSource::GetLocalCharacter(std::int32_t speciesId) const {
  return Mgr().GetLocalCharacter(speciesId);
}

std::vector<protocol::CombineSkillInfo> QVCreatureBattleSource::GetFetterIntimacyList() const {
  std::vector<protocol::CombineSkillInfo> list;
  for (const auto& bond : Mgr().GetFetterIntimacyList())
    if (bond) list.push_back(*bond);
  return list;
}

std::optional<QVBattleAbilityStats> QVCreatureBattleSource::GetCharacterAbility(
    const protocol::Card& card, const LocalDataProto::QVLocalCharacterInfo* species) const {
  // A species given by the caller wins over the card's own id. If neither leads to a row the
  // answer is empty, which a caller can tell apart from stats of 0.
  if (!species) species = Mgr().GetLocalCharacter(card.cardId);
  if (!species) return std::nullopt;
  return ToBattle(Mgr().GetCharacterAbility(card, *species));
}

std::optional<QVBattleAbilityStats> QVCreatureBattleSource::GetCharacterAbility(
    const protocol::Card& card, const LocalDataProto::QVLocalEnemyInfo& enemy) const {
  return ToBattle(Mgr().GetCharacterAbility(card, enemy));
}

std::optional<QVBattleAbilityStats> QVCreatureBattleSource::GetCharacterAbilityAtLevel(
    const protocol::Card& card, std::int32_t lv, const LocalDataProto::QVLocalCharacterInfo* species) const {
  if (!species) species = Mgr().GetLocalCharacter(card.cardId);
  if (!species) return std::nullopt;
  // The level is changed on a copy, so the caller's card keeps its own. Everything else that feeds
  // the stats stays as on the card.
  protocol::Card atLevel = card;
  atLevel.level = lv;
  return ToBattle(Mgr().GetCharacterAbility(atLevel, *species));
}

namespace {

// Compares ownership, not addresses. The weak pointer keeps the old control block in being, so a
// new table cannot be mistaken for a released one that lay at the same address. Two empty pointers
// also count as the same.
template <class T>
bool SameTable(const std::weak_ptr<T>& seen, const std::shared_ptr<T>& now) {
  return !seen.owner_before(now) && !now.owner_before(seen);
}

}  // namespace

QVBattleRecordLimits QVCreatureBattleSource::RecordLimits() const {
  // The tables' tops are read once per loaded table: every creature of every
  // battle asks.
  const auto creatures = Mgr().TableRoot();
  const auto& effortTable = QVEffortValueDataMgr::GetInstance()->TableRoot();
  LimitsCache& c = m_limitsCache;
  // The filled flag covers the first call with no table loaded: two empty pointers compare as
  // equal, and the cache would otherwise be used before it was computed. A table edited in place
  // is not noticed, since only a change of owner triggers the rebuild.
  if (!c.filled || !SameTable(c.creatures, creatures) || !SameTable(c.effortTable, effortTable)) {
    c.filled = true;
    c.creatures = creatures;
    c.effortTable = effortTable;
    // Starting at the smallest number lets an empty enemy list drop out of the later maximum. With
    // a player cap of 60 and enemies up to 80 the limit is 80; with no enemies it is 60.
    c.enemyLevel = std::numeric_limits<std::int32_t>::min();
    for (const auto& enemy : Mgr().Table().m_enemyList) c.enemyLevel = std::max(c.enemyLevel, enemy.m_lv);
    // Here 0 stands for "no rows" and is tested further down, where the default limit then stays
    // in force.
    c.individual = 0;
    for (const auto& row : Mgr().Table().m_characterResetList) c.individual = std::max(c.individual, row.m_resetMax);
    c.effort = 0;
    for (const auto& tier : QVEffortValueDataMgr::GetInstance()->Table().m_EffortValueInfo)
      c.effort = std::max(c.effort, tier.m_BaseStatMaxCount);
  }
  QVBattleRecordLimits limits;
  // The cap of the player's creatures, or an enemy record's level above it.
  limits.maxLevel = std::max(Mgr().m_maxLv, c.enemyLevel);
  // The tables' tops, where they are loaded.
  if (c.individual > 0) limits.maxIndividual = c.individual;
  if (c.effort > 0) limits.maxEffort = c.effort;
  return limits;
}

std::int32_t QVCreatureBattleSource::GetLocalAbilityTotal(const protocol::Card& card) const {
  return Mgr().GetLocalAbilityTotal(card);
}

std::int32_t QVCreatureBattleSource::GetPetPowerNum(const protocol::Card& card) const {
  return Mgr().GetPetPowerNum(card);
}

const LocalDataProto::QVLocalCharacterStarUpgradeAbility* QVCreatureBattleSource::GetStarUpgardeAbility(
    std::int32_t star) const {
  return Mgr().GetStarUpgardeAbility(star);
}

const LocalDataProto::QVLocalCharacterUpgradeAblityList* QVCreatureBattleSource::GetUpgardeAblity(
    std::int32_t quality) const {
  return Mgr().GetUpgardeAblity(quality);
}

const LocalDataProto::QVLocalItemInfo* QVCreatureBattleSource::GetEquipmentItemAt(const protocol::Card& card,
                                                                                    std::int32_t pos) const {
  // Position 1 holds the berry, position 2 the held item.
  if (pos == 1) return Mgr().GetCardTakeExpendItemInfo(card);
  if (pos == 2) return Mgr().GetCharacterEquipmentItemInfo(card);
  // The base class is named explicitly because a plain call would come back to this override
  // without end.
  return QVBattleCreatureSource::GetEquipmentItemAt(card, pos);
}

protocol::Card QVCreatureBattleSource::CloneCardInfo(const protocol::Card& card) const {
  return Mgr().CloneCardInfo(card);
}

const LocalDataProto::QVLocalEnemyInfo* QVCreatureBattleSource::GetLocalEnemyInfo(std::int32_t enemyId) const {
  return Mgr().GetLocalEnemyInfo(enemyId);
}

// This and the function for protocol::Enemy end in manager calls of one name; the argument's type
// selects which is meant.
protocol::Card QVCreatureBattleSource::CreateCardInfo(const LocalDataProto::QVLocalWaveInfo_EnemyInfo& waveEnemy) const {
  return Mgr().CreateCardInfo(waveEnemy);
}

// The card is changed in place through the reference, unlike in GetCharacterAbilityAtLevel, which
// leaves it alone.
float QVCreatureBattleSource::LevelUp(protocol::Card& card, std::int32_t exp) const { return Mgr().LevelUp(card, exp); }

protocol::Card QVCreatureBattleSource::CreateEnemyCardInfo(const protocol::Enemy& enemy) const {
  return Mgr().CreateCardInfo(enemy);
}

LocalDataProto::QVLocalAbilityInfo QVCreatureBattleSource::GetPersonalAbility(
    const std::vector<protocol::Ability>& list) const {
  return QVCharacterDataMgr::GetPersonalAbility(list);
}

protocol::Card QVCreatureBattleSource::CreateAniamlTrialCardInfo(const protocol::Enemy& enemy,
                                                                 const LocalDataProto::QVLocalEnemyInfo& row) const {
  return Mgr().CreateAniamlTrialCardInfo(enemy, row);
}

namespace {

// Null entries are left out, so positions close up: A, null, B becomes A, B. An index in the
// result is therefore not a slot number.
std::vector<protocol::Card> Copies(const QVCharacterDataMgr::CardList& cards) {
  std::vector<protocol::Card> out;
  for (const auto& card : cards)
    if (card) out.push_back(*card);
  return out;
}

std::vector<protocol::Card> Copies(const QVUIDataMgr::CardSlots& slots) {
  std::vector<protocol::Card> out;
  for (const auto& card : slots)
    if (card) out.push_back(*card);
  return out;
}

}  // namespace

std::vector<protocol::Card> QVCreatureBattleSource::GetPveTeamCardList() const {
  QVTeamsData* teams = QVTeamsData::SharedInstance();
  // Without a teams manager the answer is an empty list, the same as for a team with nobody in it.
  return teams ? Copies(teams->GetPveTeamCardList()) : std::vector<protocol::Card>{};
}

std::vector<protocol::Card> QVCreatureBattleSource::GetAnimalTrialCardList() const {
  QVUIDataMgr* ui = QVUIDataMgr::Instance();
  return ui ? Copies(ui->GetCardsAnimat()) : std::vector<protocol::Card>{};
}

std::vector<protocol::Card> QVCreatureBattleSource::GetUnionPveCardList() const {
  QVUIDataMgr* ui = QVUIDataMgr::Instance();
  return ui ? Copies(ui->GetUnionPveCardList()) : std::vector<protocol::Card>{};
}

protocol::Formation QVCreatureBattleSource::PackChampionFormation(const std::vector<protocol::Card>& cards) const {
  QVCharacterDataMgr::CardList ptrs;
  // PackData takes shared pointers, so every card is copied into a new object that lives only for
  // this call. The order of the cards is kept.
  for (const protocol::Card& card : cards) ptrs.push_back(std::make_shared<protocol::Card>(card));
  // The team is a temporary of the champion type, so packing does not touch a team that the player
  // has stored.
  return QVTeamsData::TeamInfo(QVTeamsData::E_TYPE_CHAMPION).PackData(ptrs);
}
