// Two checks that shape a round: whether the active creature may leave the
// field, and whether a projectile hits this combatant. Every roll draws from
// the battle's seeded generator.

#include <algorithm>
#include <vector>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/flow/qv_game_entity_utils.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_held_ability.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/uikit/localization.h"

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;
using SI = QVSkillInfo;

namespace {

// Decides whether a creature may leave the field and whether a bullet strikes it. The leave check
// walks its rules in order and answers with the text of the first one that blocks, or with nullopt
// when none does. The hit check builds a chance from the bullet's hit rate, rolls it, and then
// lets later rules overwrite the result, so the last rule that applies wins. Status effects on the
// creature feed both checks, and the reach table lets certain skills strike a creature that is off
// the field.
constexpr int32_t kElementGhost = 7;
constexpr int32_t kElementSteel = 8;
constexpr int32_t kElementWater = 10;
constexpr int32_t kElementGrass = 11;
constexpr int32_t kElementIce = 14;
constexpr int32_t kClassStatus = static_cast<int32_t>(SI::ClassType::E_STATUS);
constexpr float kScreenLockSeconds = 0.5f;

// Which semi-invulnerable state a skill reaches, and whether at double power.
struct ReachRule {
  int32_t state;
  int32_t skillId;
  bool doublePower;
};
// Earthquake against Dig reaches at double power, while Surf against Dig has no row and does not
// reach. ShadowForce has no rows because SkillAgainstFiledBuffer turns every skill away from it
// before the table is read.
constexpr ReachRule kReachRules[] = {
    {BT::Fly, SI::Thunder, false},      {BT::Fly, SI::Gust, true},          {BT::Fly, SI::Twister, true},
    {BT::Fly, SI::SonicBoom, false},    {BT::Fly, SI::SkyUppercut, false},  {BT::Fly, SI::Hurricane, false},
    {BT::Fly, SI::SmackDown, false},    {BT::Dig, SI::Earthquake, true},    {BT::Dig, SI::Magnitude, true},
    {BT::Dig, SI::SonicBoom, false},    {BT::Dive, SI::Surf, true},         {BT::Dive, SI::Whirlpool, true},
};

// Gives the first holder in list order, or null when no listed enemy has the ability.
QVCharacterEntity* FirstEnemyWith(const QVCharacterEntity& self, int32_t ability) {
  for (QVCharacterEntity* enemy : QVBattleDataMgr::SharedInstance()->GetFightingEnemyList(self.GetBattleIndex(), true))
    if (enemy && enemy->GetCharacteristicId() == ability) return enemy;
  return nullptr;
}

bool HasMatBlock(QVBattlePlayerEntity* side) {
  QVCharacterEntity* current = side ? side->GetCurrCharacterEntity() : nullptr;
  return current && QVFieldBufferMgr::GetFieldBuffer(QVFieldBufferMgr::QVFieldBuffer_MatBlock, current) != nullptr;
}

}  // namespace

// Nullopt means free to leave; a string is the message that says why not. The answer does not
// depend on checkOnly, which only suppresses the screen lock.
std::optional<std::string> QVCharacterEntity::CanLeaveBattle(bool checkOnly) {
  // Tested ahead of every trap, so none of them can hold a creature that has no HP left.
  if (GetCurrHp() == 0) return std::nullopt;
  if (GetCharacteristicId() == Ch::FlexibleJump) return std::nullopt;
  for (int32_t trap : {BT::PartiallyTrapped, BT::MeanLook, BT::Ingrain, BT::CantEscape})
    if (IsExistBuffer(trap)) return uikit::Localization::Get("BATTLE_TIP_0012");

  auto blockedBy = [&](const char* key, const QVCharacterEntity* enemy) {
    if (!checkOnly) QVLockScreenWindow::Create(kScreenLockSeconds);
    return std::optional<std::string>(uikit::Localization::Format(key, enemy->MarkupName()));
  };
  // A creature that has ShadowTag itself is not held by an enemy's ShadowTag.
  if (GetCharacteristicId() != Ch::ShadowTag) {
    for (QVCharacterEntity* enemy : QVBattleDataMgr::SharedInstance()->GetFightingEnemyList(GetBattleIndex(), true)) {
      if (!enemy || enemy->GetCharacteristicId() != Ch::ShadowTag) continue;
      QVBattlePlayerEntity* enemySide = enemy->GetPlayerEntity();
      if (enemySide && enemySide->m_teamMatePlayerEntity == m_playerEntity) continue;
      // The first opposing holder settles this rule: a Ghost type gets past it and the search
      // stops, since a further holder could not change the outcome. The rules below still apply to
      // that Ghost type.
      if (!IsContainElementType(kElementGhost)) return blockedBy("BATTLE_DLG_084", enemy);
      break;
    }
  }
  if (IsContainElementType(kElementSteel))
    if (QVCharacterEntity* enemy = FirstEnemyWith(*this, Ch::MagnetPull)) return blockedBy("BATTLE_DLG_085", enemy);
  if (IsInGround(nullptr))
    if (QVCharacterEntity* enemy = FirstEnemyWith(*this, Ch::ArenaTrap)) return blockedBy("BATTLE_DLG_088", enemy);
  // The enemies' abilities: living ones, a team-mate is no enemy here.
  const std::vector<int32_t> enemyAbilities = QVCharacteristicMgr::GetEnemyCharacteristicsInBattle(this).value();
  auto enemyHas = [&enemyAbilities](int32_t ability) {
    return std::find(enemyAbilities.begin(), enemyAbilities.end(), ability) != enemyAbilities.end();
  };
  // The remaining refusals do not go through blockedBy, so they never lock the screen, whatever
  // checkOnly says.
  if (enemyHas(Ch::StrategicBlockade)) return uikit::Localization::Get("BATTLE_DLG_1035");
  if (enemyHas(Ch::RockLock)) return uikit::Localization::Get("BATTLE_DLG_1154");
  if (m_ghostDetection) return uikit::Localization::Format("BATTLE_DLG_1086_1", MarkupName());
  return std::nullopt;
}

bool QVCharacterEntity::IsHaveNotInFieldBuffer() const {
  return IsExistBuffer(BT::Fly) || IsExistBuffer(BT::Dig) || IsExistBuffer(BT::Dive) || IsExistBuffer(BT::ShadowForce);
}

// The return value tells whether the creature is in one of the four states, not whether the skill
// lands; canAttack carries that. The first state found in the loop's order decides. Callers preset
// both flags to false, so an unlisted skill counts as a miss.
bool QVCharacterEntity::SkillAgainstFiledBuffer(int32_t skillId, bool& canAttack, bool& doublePower) const {
  for (int32_t state : {BT::Fly, BT::Dig, BT::Dive, BT::ShadowForce}) {
    if (!IsExistBuffer(state)) continue;
    if (state == BT::ShadowForce) {
      canAttack = false;
      doublePower = false;
      return true;
    }
    // A skill not listed for the state leaves the flags as the caller set them.
    for (const ReachRule& rule : kReachRules) {
      if (rule.state != state || rule.skillId != skillId) continue;
      canAttack = true;
      doublePower = rule.doublePower;
      break;
    }
    return true;
  }
  return false;
}

[[gnu::hot]] bool QVCharacterEntity::GetBulletCanHitMe(QVBullet::Info& bullet) {
  if (GetCurrHp() == 0) return false;
  QVCharacterEntity* attacker = bullet.m_owner;
  const SI* skill = bullet.m_bulletSkillInfo.get();
  // Without a skill record the id and element come from the bullet itself, and the status,
  // one-hit-kill and must-hit rules cannot apply.
  const int32_t skillId = skill ? skill->m_id : bullet.m_skillId;
  const bool isStatus = skill && skill->m_classType == kClassStatus;
  const int32_t element = skill ? skill->m_elementType : bullet.m_prof.m_elementType;
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();

  // 2-5: the hit rate.
  float a = bullet.m_prof.m_hitRate;
  bool accuracyApplies = true;
  // For a status skill a hit rate of 0 means that accuracy is not checked: the chance becomes 1,
  // and stages and dodge are left out further down. WonderSkin can still halve that 1 to 0.5.
  if (a == 0 && isStatus) {
    a = 1;
    accuracyApplies = false;
  }
  if (GetCharacteristicId(attacker) == Ch::WonderSkin && isStatus) {
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_230", MarkupName()), nullptr);
    a = a * 0.5f;
  }
  // The skill's element first: one field walk, only for the elements the two
  // abilities change and while a creature holds one of them.
  const bool stormLowers = element == kElementGrass || element == kElementWater;
  if ((stormLowers || element == kElementIce) &&
      (QVHeldAbility::MayBeHeld(Ch::DiamondStorm) || QVHeldAbility::MayBeHeld(Ch::GroundMatrixFox))) {
    bool storm = false, fox = false;
    store->AnyFightingEntity([&](const QVCharacterEntity* c) {
      if (!c || c->IsDead()) return false;
      const int32_t ability = c->GetCharacteristicId();
      storm = storm || ability == Ch::DiamondStorm;
      fox = fox || ability == Ch::GroundMatrixFox;
      // Returning true only once both flags are set lets a single walk find both abilities.
      return storm && fox;
    });
    // DiamondStorm touches Grass and Water, GroundMatrixFox all three elements, and the cuts
    // multiply. With arguments 0.2 and 0.1 a Water skill at 1.0 drops to 0.8 and then 0.72.
    if (stormLowers && storm) a = a * (1 - QVCharacteristicMgr::GetCharacteristicSpeArg(Ch::DiamondStorm, 0));
    if (fox) a = a * (1 - QVCharacteristicMgr::GetCharacteristicSpeArg(Ch::GroundMatrixFox, 0));
  }

  // 6-7: the stages.
  int32_t evasion = m_evasionLevelValue;
  // These effects cancel raised evasion only: a stage of +2 becomes 0, while -1 stays and still
  // helps the attacker. SacredSword ignores the stage in both directions.
  if ((IsExistBuffer(BT::Foresight) || IsExistBuffer(BT::MiracleEye)) && evasion > 0) evasion = 0;
  if (skillId == SI::SacredSword) evasion = 0;
  const int32_t accuracy = attacker ? attacker->m_accuracyLevelValue : 0;
  const float m = QVGameUtils::Accuracy(static_cast<float>(accuracy), static_cast<float>(evasion));

  // 8-10: the roll.
  bool rolled = false;
  const bool oneHitKill = skill && skill->HasMode(SI::MoveMode::E_ONE_HIT_KILL);
  if (oneHitKill) {
    const int32_t attackerLv = attacker ? attacker->m_lv : 0;
    // At equal or higher level the function returns from this branch, so none of the later rules,
    // Mat Block included, is consulted. A lower-level attacker makes no roll and can hit only
    // through those later rules.
    if (attackerLv >= m_lv) {
      bool canAttack = false;
      bool doublePower = false;
      if (SkillAgainstFiledBuffer(skillId, canAttack, doublePower) && !canAttack) return false;
      // Level 50 against level 40 gives (10 + 30) * 0.01 = 0.4; equal levels give 0.3.
      return QVGameUtils::ProbabilityHappend(static_cast<float>(attackerLv - m_lv + 30) * 0.01f);
    }
  } else {
    // The stage factor multiplies first and dodge is subtracted afterwards: 0.9 * 0.75 - 0.1 =
    // 0.575. KeenEye on the attacker skips both.
    if (accuracyApplies && !(attacker && attacker->GetCharacteristicId() == Ch::KeenEye))
      a = a * m - GetDodge(attacker);
    // Drawn even when a must-hit rule will override it, so the seeded sequence does not depend on
    // those rules.
    rolled = QVGameUtils::ProbabilityHappend(a);
  }
  bool hit = rolled || (skill && skill->HasMode(SI::MoveMode::E_MUST_HIT)) ||
             QVGameEntityUtils::HandleNoPropertySkill(skillId);

  // 11-15: skills and effects that decide it.
  if (IsExistBuffer(BT::Minimize) && skillId == SI::FlyingPress) hit = true;
  if (!m_buffList.empty() && IsHaveNotInFieldBuffer()) {
    bool canAttack = false;
    bool doublePower = false;
    SkillAgainstFiledBuffer(skillId, canAttack, doublePower);
    // This replaces the roll in both directions: a listed skill hits even after a failed roll, and
    // an unlisted one misses even if it is a must-hit skill. The rules below come later and can
    // still reach the hidden creature.
    hit = canAttack;
    // The doubled power is written into the caller's bullet, so the check should run once per hit:
    // a second call would take 100 to 200 and then to 400.
    if (canAttack && doublePower) bullet.m_skillPower = bullet.m_skillPower * 2;
  }
  // Only the creature that placed the mark profits from it; other attackers keep the result so
  // far.
  if (const QVCharacterBuffer* mind = FindBuffer(BT::MindReader); mind && attacker && mind->m_creator == attacker)
    hit = true;
  if (skill && IsExistBuffer(BT::Minimize) && SI::IsCrushSkill(*skill)) hit = true;
  if (GetCharacteristicId(attacker) == Ch::NoGuard || (attacker && attacker->GetCharacteristicId() == Ch::NoGuard))
    hit = true;
  if (skillId == SI::ThousandArrows || skillId == SI::ChipAway) hit = true;

  // 16: Mat Block on the first target's side or its team-mate side.
  if (attacker && attacker->m_targetList && !attacker->m_targetList->empty()) {
    QVCharacterEntity* first = attacker->m_targetList->front();
    QVBattlePlayerEntity* side = first ? first->GetPlayerEntity() : nullptr;
    const bool blocked = (first && QVFieldBufferMgr::GetFieldBuffer(QVFieldBufferMgr::QVFieldBuffer_MatBlock, first)) ||
                         (side && HasMatBlock(side->m_teamMatePlayerEntity));
    // Standing last, Mat Block beats even the sure hits above. Status skills pass through it
    // unless they are one-hit kills.
    if (blocked && (!isStatus || oneHitKill)) hit = false;
  }
  return hit;
}
