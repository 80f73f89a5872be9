/*
 * Holds the one process-wide source battle code asks for teams and enemy cards, and builds the
 * default cards. Install replaces the pointer and the flag together and Current reads through the
 * pointer, which is never left null. Current hands out a plain reference, so it should not be kept
 * across an Install.
 */
#include "client/battle/rules/qv_battle_team_source.h"

namespace {

std::shared_ptr<const QVBattleTeamSource>& Slot() {
  // Never deleted, so Current still works while other statics are destroyed at exit.
  static auto* slot = new std::shared_ptr<const QVBattleTeamSource>(std::make_shared<QVBattleTeamSource>());
  return *slot;
}

bool& InstalledFlag() {
  static bool installed = false;
  return installed;
}

}  // namespace

const QVBattleTeamSource& QVBattleTeamSource::Current() { return *Slot(); }

void QVBattleTeamSource::Install(std::shared_ptr<const QVBattleTeamSource> source) {
  // Read before the next line moves from source, which would leave it null.
  InstalledFlag() = source != nullptr;
  Slot() = source ? std::move(source) : std::make_shared<QVBattleTeamSource>();
}

bool QVBattleTeamSource::Installed() { return InstalledFlag(); }

protocol::Card QVBattleTeamSource::CreateCardInfo(const LocalDataProto::QVLocalWaveInfo_EnemyInfo& waveEnemy) const {
  protocol::Card card;
  // Without a record, id, cardId and level keep the Card defaults; gender and personality are
  // still copied.
  if (waveEnemy.m_localEnemyInfo) {
    card.id = waveEnemy.m_localEnemyInfo->m_id;
    card.cardId = waveEnemy.m_localEnemyInfo->m_petId;
    card.level = waveEnemy.m_localEnemyInfo->m_lv;
  }
  card.gender = waveEnemy.m_sex;
  card.personalityId = waveEnemy.m_personalityId;
  return card;
}

protocol::Card QVBattleTeamSource::CreateEnemyCardInfo(const protocol::Enemy& enemy) const {
  protocol::Card card;
  card.id = enemy.id;
  card.cardId = enemy.petId;
  card.level = enemy.level;
  card.star = enemy.star;
  card.quality = enemy.quality;
  card.gender = enemy.gender;
  card.personalityId = enemy.personalityId;
  return card;
}

bool QVBattleTeamSource::IsPveFormationUsable() const {
  for (const protocol::Card& card : GetPveTeamCardList())
    if (card.hp > 0) return true;
  return false;
}

protocol::Formation QVBattleTeamSource::PackChampionFormation(const std::vector<protocol::Card>& /*cards*/) const {
  protocol::Formation formation;
  formation.type = 4;  // the champion road's line-up; the team data packs the slots
  return formation;
}
