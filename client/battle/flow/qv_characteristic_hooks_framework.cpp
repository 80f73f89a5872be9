// What every ability hook shares: the ability queries
// and the small combatant steps the rules are written in.

#include <algorithm>

#include "client/battle/flow/qv_attack_cntx.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_characteristic_rules.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/config/qv_config_load.h"
#include "platform/engine/log.h"

using namespace qv_ability;

// Answers which abilities are on the field and supplies small steps that ability rules share. The
// field queries go through the battle data singleton, and GetEnemyCharacteristicsInBattle hands
// its list to AppendEnemyAbilities to be filled. Setting a traced ability and drawing a random
// stage change act on the creature passed in, so they need a real one.
std::vector<std::int32_t> QVCharacteristicMgr::GetCurrCharacteristicsInBattle() {
  std::vector<std::int32_t> out;
  for (const Entity* c : QVBattleDataMgr::SharedInstance()->GetFightingEntityList()) {
    if (c && !c->IsDead()) out.push_back(c->GetCharacteristicId());
  }
  return out;
}

std::optional<std::vector<std::int32_t>> QVCharacteristicMgr::GetEnemyCharacteristicsInBattle(
    const QVCharacterEntity* creature) {
  // An empty optional means no creature was given, while an empty list means that it has no
  // fighting enemies.
  if (!creature) return std::nullopt;
  std::vector<std::int32_t> out;
  qv_ability::AppendEnemyAbilities(*creature, out);
  return out;
}

namespace qv_ability {

QVCombatantList FightingEnemies(const Entity* who) {
  if (!who) return {};
  return QVBattleDataMgr::SharedInstance()->GetFightingEnemyList(who->GetBattleIndex(), false);
}

QVCombatantList Opponents(const Entity* who) {
  return QVBattleDataMgr::SharedInstance()->GetCurrOpponentEntityList(who);
}

void AppendEnemyAbilities(const Entity& who, std::vector<std::int32_t>& out) {
  // The enemies are walked in place: one list made, not two.
  QVBattleDataMgr::SharedInstance()->AnyFightingEnemy(who.GetBattleIndex(), false, [&out](const Entity* c) {
    out.push_back(c->GetCharacteristicId());
    // Returning false reports no match, so the walk goes on to the next enemy.
    return false;
  });
}

void SetDelayNextRound() { QVBattleDataMgr::SharedInstance()->SetDelayStartNextRound(true); }

bool IsNeedToTrace(const Entity* who) { return who->GetCharacteristicId() == Ch::Trace && !who->m_isCharacteristicTraced; }

bool IsTriggerBerserk(const Entity* who) { return !who->m_isLeechSeed && !who->m_isWeather && !who->m_isConfusion; }

void ChangeCurrCharacteristicIdByTrace(Entity* who, std::int32_t ability) {
  who->SetCurrCharacteristicId(ability);
  // Of the abilities that can be copied, Intimidate alone is also run here, after the id is set.
  if (ability == Ch::Intimidate) QVCharacteristicMgr::IntimidateProc(who);
}

void RandomAllAbilityLv(Entity* who, bool raise, std::int32_t n) {
  // Dodge comes before the critical stage in this draw.
  static constexpr Stat kOrder[8] = {kAtk, kDef, kSpA, kSpD, kSpe, kEva, kCrit, kAcc};
  const std::int32_t r = QVGameUtils::RandomRange(0, 7);
  // Keeps the draw inside the eight entries of kOrder before it is used as an index.
  if (r < 0 || r > 7) return;
  Stage(who, kOrder[r], raise ? n : -n);
}

}  // namespace qv_ability
