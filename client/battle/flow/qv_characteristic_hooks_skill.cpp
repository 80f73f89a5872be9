// Abilities around a skill use: the checks before it, the effects added to
// its bullets, the reactions once it has finished, and the choice filters.

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_characteristic_rules.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_window_services.h"
#include "platform/engine/log.h"

using namespace qv_ability;

namespace {

using Skill = QVSkillInfo;

bool FieldHas(std::int32_t ability) { return QVBattleDataMgr::SharedInstance()->IsCurrExistCharacteristic(ability, nullptr); }
bool FierceActive() {
  // Asked first, so the walk over the fighters is skipped when nobody can hold the ability.
  if (!QVHeldAbility::MayBeHeld(Ch::FierceAtmosphere)) return false;
  return QVBattleDataMgr::SharedInstance()->AnyFightingEntity([](const Entity* c) {
    // A holder counts only while it is alive and its count is above zero: at 2 it stops Rest, at 0
    // Rest passes.
    return c && !c->IsDead() && c->GetCharacteristicId() == Ch::FierceAtmosphere && c->m_FierceTurnCount > 0;
  });
}
void Plain(Entity* shown, const char* key) { QVGameUtils::ShowBattleTips(uikit::Localization::Get(key), shown); }

// An enemy on the field holds the ability; asked where a check needs it.
bool EnemyHolds(const Entity* owner, std::int32_t ability) {
  if (!QVHeldAbility::MayBeHeld(ability)) return false;
  // Out of line: mostly nobody holds it at all.
  return [owner, ability] [[gnu::noinline]] () {
    return QVBattleDataMgr::SharedInstance()->AnyFightingEnemy(
        owner->GetBattleIndex(), false, [ability](const Entity* c) { return c->GetCharacteristicId() == ability; });
  }();
}

// A bullet buff from the buff record with the chance; every bullet of the
// skill copy carries it from now on.
void AddBulletBuff(Skill* skill, std::int32_t recordId, float chance) {
  const LocalDataProto::QVLocalBuffInfo* record = QVSkillDataMgr::SharedInstance()->GetBuffInfo(recordId);
  // A missing record is logged and leaves the skill as it was; the caller is not told.
  if (!record) {
    engine::Debug::LogError("PreRealAttackCharacteristicProc: no buff record " + std::to_string(recordId));
    return;
  }
  LocalDataProto::QVCharacterProfBuffInfo buff = Skill::MakeBuffRecord(*record, chance);
  // Set after the record has been turned into a buff, so it holds whatever target that step gave.
  buff.m_targetType = 2;
  // push_back stores a separate copy in each bullet, and a skill without bullets gains nothing.
  for (auto& bullet : skill->m_bulletList.Edit()) bullet.m_buffInfoList.push_back(buff);
}

using RealAttackRow = void(Skill* skill, Entity* owner, std::int32_t ability);
// Built out of line, once: asking for the table then costs only a test.
[[gnu::cold, gnu::noinline]] Table<RealAttackRow> MakeRealAttackRows() {
  return {
      {Ch::GhostlyThunder,
       [](Skill* s, Entity*, std::int32_t a) {
         if (s->m_skillPower <= 0) return;
         // The element has one value, so at most one of the two buffs is added: with arguments 0.3
         // and 0.2 an electric skill gets 0.3 and a ghost skill 0.2.
         if (s->m_elementType == kElectric) AddBulletBuff(s, 400300011, Arg(a, 0));
         if (s->m_elementType == kGhost) AddBulletBuff(s, 400300003, Arg(a, 1));
       }},
      {Ch::EarthThunder,
       [](Skill* s, Entity* o, std::int32_t) {
         if (s->m_elementType != kRock || s->m_skillPower <= 0) return;
         // Comes before the mode is looked up, so a second pass over the same skill shows the line
         // again but adds no second 12.
         Announce(o, "BATTLE_DLG_1079_1");
         if (!HasMode(s, 12)) s->m_modeList.push_back(12);
       }},
      {Ch::FierceNinja,
       [](Skill* s, Entity*, std::int32_t a) {
         if (s->m_elementType != kDark || s->m_skillPower <= 0) return;
         static constexpr std::int32_t kRecords[4] = {400300003, 400300004, 400300007, 400300008};
         // Drawn after the element and power tests, so other skills use up no random number. A
         // draw of 2 picks 400300007.
         const std::int32_t pick = QVGameUtils::Random(4);
         // Keeps the index inside the four records.
         if (pick < 0 || pick > 3) return;
         AddBulletBuff(s, kRecords[pick], Arg(a, 0));
       }},
  };
}
const Table<RealAttackRow>& RealAttackRows() {
  // A function-local static is built on the first call, and later calls return the same table.
  static const Table<RealAttackRow> rows = MakeRealAttackRows();
  return rows;
}

using AfterSkillRow = void(Entity* enemy, Entity* owner);
[[gnu::cold, gnu::noinline]] Table<AfterSkillRow> MakeAfterSkillRows() {
  return {
      {Ch::UpanishadBlock,
       [](Entity* e, Entity* o) {
         Announce(e, "BATTLE_DLG_1158");
         // The stat raised is the foe's own; the skill's user is only handed on as the last
         // argument.
         Raise(e, Coin() ? kSpD : kDef, 1, o);
       }},
      {Ch::UpanishadDodge,
       [](Entity* e, Entity* o) {
         Announce(e, "BATTLE_DLG_1159");
         Raise(e, Coin() ? kEva : kSpe, 1, o);
       }},
  };
}
const Table<AfterSkillRow>& AfterSkillRows() {
  static const Table<AfterSkillRow> rows = MakeAfterSkillRows();
  return rows;
}

}  // namespace

// Returns true when the skill must not go ahead. The comma form shows the line first and then
// yields true. A missing skill or owner yields false, so nothing is stopped.
[[gnu::hot]] bool QVCharacteristicMgr::PreAttackCharacteristicProc(QVSkillInfo* skillInfo, QVCharacterEntity* owner) {
  if (!skillInfo || !owner) return false;
  // In order: the first check that answers ends them. Those before the
  // type change read nothing that one of them changes.
  Skill* const s = skillInfo;
  Entity* const o = owner;
  if (s->m_skillPriority > 0 && EnemyHolds(o, Ch::HeartReader)) return Plain(o, "BATTLE_DLG_1062"), true;
  if (s->m_id == Skill::Rest && FierceActive()) return Plain(o, "BATTLE_DLG_1083_1"), true;
  // The && stops at the first false, so no chance is drawn unless an enemy holds the ability.
  if (EnemyHolds(o, Ch::Lazy) && Chance(Arg(Ch::Lazy, 0))) return Announce(o, "BATTLE_DLG_1047"), true;

  const std::int32_t a = o->GetCharacteristicId();
  if ((a == Ch::Protean || a == Ch::TransformFetter) && s->m_id != Skill::Struggle) {
    // Happens before the refusals below, so a Protean user whose Rest is then stopped by
    // ElectricField has already changed its type.
    o->ChangeElement1(s->m_elementType);
    const std::string element = uikit::Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(s->m_elementType));
    Say(o, a == Ch::Protean ? "BATTLE_DLG_241" : "BATTLE_DLG_294", Name(o), Name(o), element);
  }
  if (a == Ch::Concentrated && s->m_id == Skill::Rest) return Announce(o, "BATTLE_DLG_1039"), true;

  if (s->m_id == Skill::SelfDestruct || s->m_id == Skill::Explosion) {
    // Damp counts from anywhere on the field, but a user of the mold breaker kind goes ahead
    // despite it.
    if (FieldHas(Ch::Damp) && !QVCharacteristicMgr::IsUserExistMoldBreakerType(o))
      return Announce(o, "BATTLE_DLG_056"), true;
    return false;
  }
  if (s->m_id == Skill::Rest) {
    if (o->GetCharacteristicId() == Ch::VitalSpirit) return Announce(o, "BATTLE_DLG_137"), true;
    if (FieldHas(Ch::ElectricField)) return Announce(o, "BATTLE_DLG_1038_1"), true;
    return false;
  }
  if (s->m_id == Skill::Transform) {
    if (o->GetCharacteristicId() == Ch::Illusion && o->m_isNewAvatarByIllusion)
      return Announce(o, "BATTLE_DLG_212"), true;
    return false;
  }
  // The branches above return for their four skill ids, so only other skills get here. The two
  // notices below never stop the skill.
  const std::int32_t now = o->GetCharacteristicId();
  if (IsStatusSkill(s) && now == Ch::Prankster) Announce(o, "BATTLE_DLG_231");
  // A skill that already has priority brings no notice, nor does a user below full HP, such as 139
  // of 140.
  if (s->m_elementType == kFlying && s->m_skillPriority <= 0 && now == Ch::GaleWings && o->GetHpLeftPercent() >= 1.0f)
    Announce(o, "BATTLE_DLG_233");
  return false;
}

// Changes skillInfo in place, so it must be given the copy made for this one use. A stored skill
// would gather another buff with every use.
void QVCharacteristicMgr::PreRealAttackCharacteristicProc(QVSkillInfo* skillInfo, QVCharacterEntity* owner) {
  if (!skillInfo || !owner) return;
  const std::int32_t ability = owner->GetCharacteristicId();
  if (ability == Ch::NONE) return;  // no ability has no row
  RunVoid(RealAttackRows(), ability, skillInfo, owner, ability);
}

void QVCharacteristicMgr::DoCharacteristicAfterSkillFinished(QVCharacterEntity* owner, const QVSkillInfo* skillInfo) {
  if (!owner || !skillInfo || !AnyOf(skillInfo->m_elementType, {kFlying, kFairy, kPsychic})) return;
  // Out of line: most skills are of other elements.
  [owner] [[gnu::noinline]] () {
    // Each foe's ability is asked with the skill's user as argument, unlike the plain query used
    // elsewhere here.
    for (Entity* enemy : FightingEnemies(owner)) RunVoid(AfterSkillRows(), enemy->GetCharacteristicId(owner), enemy, owner);
  }();
}

bool QVCharacteristicMgr::ParentalBondTriggers(const QVCharacterEntity* entity) {
  if (!entity || !entity->GetCurrUseSkillInfo()) return false;
  const Skill* skill = entity->GetCurrUseSkillInfo().get();
  if (entity->GetCharacteristicId() != ParentalBond) return false;
  // Only physical and special skills qualify, which leaves status skills out.
  if (skill->m_classType != static_cast<std::int32_t>(Skill::ClassType::E_PHYSICAL) &&
      skill->m_classType != static_cast<std::int32_t>(Skill::ClassType::E_SPECIAL))
    return false;
  if (HasMode(skill, 1) || HasMode(skill, 6) || entity->IsCurZSkill(skill->m_id)) return false;
  if (Skill::ParentalBondNoEffect(skill->m_id)) return false;
  const QVInstanceType kind = QVBattleDataMgr::SharedInstance()->GetCurrInstanceType();
  if (kind == QVInstanceType::E_PVP_ROYAL || kind == QVInstanceType::E_PVP_MULTY || kind == QVInstanceType::E_PVE_DOUBLE) {
    const std::int32_t target = entity->GetCurrUseSkillTargetType(nullptr);
    // Target types 3 to 5 are refused in these three kinds of battle only: a skill with type 3
    // triggers elsewhere but not in E_PVE_DOUBLE.
    if (target >= 3 && target <= 5) return false;
  }
  return true;
}

bool QVCharacteristicMgr::GalvanizeTriggers(const QVCharacterEntity* entity) {
  // The null tests stand to the left of the reads they guard, so an entity with no current skill
  // gives false.
  return entity && entity->GetCharacteristicId() == Galvanize && entity->HasElement(kElectric) &&
         entity->GetCurrUseSkillInfo() && entity->GetCurrUseSkillInfo()->m_elementType == kNormal;
}

bool QVCharacteristicMgr::SelectSkillByManualProc(std::int32_t skillId, QVCharacterEntity* owner) {
  // True means the skill is refused. The popup belongs to the choice by hand, so the automatic
  // choice stays silent.
  if (!SelectSkillByAutoProc(skillId, owner)) return false;
  QVWindowServices::Get().ShowPopup(uikit::Localization::Format("BATTLE_DLG_083", Name(owner)));
  return true;
}

bool QVCharacteristicMgr::InsomniaRefuses(std::int32_t skillId, const QVCharacterEntity* owner) {
  return owner && skillId == Skill::Rest && owner->GetCharacteristicId() == Insomnia;
}
