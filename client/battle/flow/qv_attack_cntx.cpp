/*
 * Turns a projectile and the creature it reaches into the figures CalcDamage multiplies together.
 * Create starts from the shot's damage, lets items, weather and field effects scale it, runs the
 * ability rules once before the power is fixed and once after, then adds the same-element factor,
 * the bonds and the defence. Values that are not yet final live in a Working record, which the
 * ability steps and the skill cases share. The order of the steps decides the result, because flat
 * additions follow multiplications. Create also changes its inputs: it can rewrite the shot's
 * power and remove the target's Sleep.
 */
#include "client/battle/flow/qv_attack_cntx.h"

#include <algorithm>

#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/rules/qv_held_ability.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using E = QVVXElementTypes;
using S = QVSkillIds;
using F = QVFieldBufferMgr;

namespace {

// The ability rules adjust the inputs before the power is fixed (the
// attacker's ability, the fierce atmosphere, the target's ability, the
// electric field, in that order) and after it (the elf space).
enum class AbilityStep { BeforePower, ElfSpace };
// The rules see a copy of four values, and all four are written back whether or not they changed.
// Whether the hit is physical is not among them, so an ability step cannot switch the defence that
// Create reads at the end.
void AbilityAdjust(AbilityStep step, QVAttackCntx& cntx, QVAttackCntx::Working& working, const QVAbilityShot& shot) {
  QVAbilityDamageInputs io{cntx.m_damage, working.powerFactor, working.defenceFactor, working.ignoreLevels};
  if (step == AbilityStep::BeforePower)
    QVCharacteristicMgr::ApplyAbilityDamageInputs(shot, cntx.m_targetEntity, io);
  else
    QVCharacteristicMgr::ApplyElfSpaceDamage(shot, cntx.m_targetEntity, io);
  cntx.m_damage = io.m_damage;
  working.powerFactor = io.m_powerFactor;
  working.defenceFactor = io.m_defenceFactor;
  working.ignoreLevels = io.m_ignoreLevels;
}

// The text is made inside the lambda, which captures the parameters by reference and so is valid
// only while this call runs.
void Tip(const char* key, const QVCharacterEntity* c) {
  QVGameUtils::ShowBattleTipsMade([&] { return uikit::Localization::Format(key, c->MarkupName()); }, nullptr);
}

// Whether an ability step of the inputs can change anything: one side has an
// ability, or a field ability the steps read is held somewhere.
bool AbilityStepsMayAct(const QVCharacterEntity& attacker, const QVCharacterEntity& target) {
  // A false answer makes Create skip both ability steps and the building of their view of the
  // shot. A field ability that either step starts to read has to be added here, or it would be
  // ignored whenever neither combatant has an ability of its own.
  return attacker.GetCurrCharacteristicId() != Ch::NONE || target.GetCurrCharacteristicId() != Ch::NONE ||
         QVHeldAbility::MayBeHeld(Ch::FierceAtmosphere) || QVHeldAbility::MayBeHeld(Ch::ElectricField) ||
         QVHeldAbility::MayBeHeld(Ch::ElfSpace);
}

bool HasBonds(const QVCharacterEntity& c) { return c.m_cardInfo && !c.m_cardInfo->fettersbattleAttributeAdd.empty(); }

// The first bond entry of the kind whose element matches.
const protocol::FettersbattleAttributeAdd* FindBond(const QVCharacterEntity* c, int32_t type,
                                                    std::initializer_list<int32_t> elements) {
  // List order decides: the first entry of the kind that fits is the one used, and later ones are
  // not added to it. An entry for E_ALL fits whatever elements are asked for.
  if (!c || !c->m_cardInfo) return nullptr;
  for (const auto& bond : c->m_cardInfo->fettersbattleAttributeAdd) {
    if (bond.type != type) continue;
    if (bond.zumiElement == E::E_ALL) return &bond;
    for (int32_t e : elements)
      if (bond.zumiElement == e) return &bond;
  }
  return nullptr;
}

float SameElementFactor(QVCharacterEntity* attacker, int32_t skillElement, float shotPower) {
  // Without a shared element or a triggered Galvanize the factor is 1 and no ability row is looked
  // at. Otherwise it is 1.5 unless a row below replaces it; Adaptability, for one, makes it 2.
  if (!attacker->IsContainElementType(skillElement) && !QVCharacteristicMgr::IsTriggerGalvanize(attacker)) return 1;
  const int32_t ability = attacker->GetCharacteristicId();
  if (ability == Ch::NONE) return 1.5f;
  // Only the rows below read a figure: most abilities have none to read.
  const auto a0 = [ability] { return QVCharacteristicMgr::GetCharacteristicSpeArg(ability, 0); };
  switch (ability) {
    case Ch::Adaptability:
      return 2;
    case Ch::KeennessMetal:
      if (skillElement == E::E_STEEL) return a0();
      break;
    case Ch::DragonSoul:
      return a0();
    case Ch::AbsoluteZero:
      if (skillElement == E::E_ICE) {
        Tip("BATTLE_DLG_1151", attacker);
        return a0();
      }
      break;
    case Ch::GroundMoving:
      if (skillElement == E::E_GROUND) {
        Tip("BATTLE_DLG_1175_2", attacker);
        return a0();
      }
      break;
    case Ch::DragonJumpPower:
      if (skillElement == E::E_DRAGON) {
        Tip("BATTLE_DLG_1182_2", attacker);
        return a0();
      }
      break;
    case Ch::AssimilationMetal:
      // This row asks for the attacker's own element, not the skill's, so it also acts when the
      // skill is of the attacker's other element.
      if (attacker->IsContainElementType(E::E_STEEL)) return a0();
      break;
    case Ch::FerociousForce:
      if (skillElement == E::E_DARK) {
        // Checked before the tip, so a shot without power gives a factor of 0 and announces
        // nothing.
        if (shotPower <= 0) return 0;
        Tip("BATTLE_DLG_1197", attacker);
        return a0();
      }
      break;
    default:
      break;
  }
  return 1.5f;
}

}  // namespace

[[gnu::hot]] QVAttackCntx QVAttackCntx::Create(QVBullet::Info& shot, QVCharacterEntity* target) {
  QVAttackCntx c;
  QVCharacterEntity* attacker = shot.m_owner;
  QVSkillInfo* skill = shot.m_bulletSkillInfo.get();
  c.m_attackSkillInfo = skill;
  c.m_attackerEntity = attacker;
  c.m_targetEntity = target;
  // The pointers are already stored, so CalcDamage finds the null one, logs it and returns 0. The
  // other fields keep their defaults.
  if (!attacker || !target || !skill) return c;
  c.m_attackerLv = attacker->GetLv();
  c.m_criticalFactor = shot.m_isHitVitalpart ? 1.5f : 1.0f;
  Working w;
  w.isPhysical = shot.m_prof.m_isPhysical;
  const int32_t element = skill->m_elementType;

  const float itemFactor = attacker->m_equipmentItemInfo ? attacker->GetEquipmentElementInc(element) : 1.0f;
  c.m_damage = shot.m_prof.m_damage * itemFactor;
  F* field = F::Instance();
  // The fire reductions multiply: with Water Sport and Heatproof together a damage of 100 becomes
  // 50 and then 25, before the attacker's own fire coefficient.
  if (element == E::E_FIRE) {
    if (field->GetFieldBuffer(target, F::QVFieldBuffer_WaterSport)) c.m_damage *= 0.5f;
    const int32_t seen = target->GetCharacteristicId(attacker);
    if (seen == Ch::Heatproof) {
      c.m_damage *= 0.5f;
      Tip("BATTLE_DLG_104", target);
    } else if (seen == Ch::DrySkin) {
      c.m_damage *= 1.25f;
    }
    c.m_damage *= attacker->FireElementCoe();
  } else if (element == E::E_ELECTRIC) {
    if (field->GetFieldBuffer(target, F::QVFieldBuffer_MudSport)) c.m_damage *= 0.5f;
  }
  c.m_otherFactor = 1;
  const protocol::Card* card = attacker->m_cardInfo ? &*attacker->m_cardInfo : nullptr;
  // A card figure of 0 or less means no bonus and counts as 1; used as it stands it would wipe out
  // the power.
  w.powerFactor = card && card->skillStrengthAdd > 0 ? card->skillStrengthAdd : 1.0f;

  // The hit as the ability rules read it; of its values only the power
  // changes before the second step asks.
  const bool abilitiesAct = AbilityStepsMayAct(*attacker, *target);
  QVAbilityShot view;
  if (abilitiesAct) {
    view = shot.AbilityShot();
    AbilityAdjust(AbilityStep::BeforePower, c, w, view);
  }

  // A reference into the shot, so the assignments below outlast this call and are what the second
  // ability step is shown.
  float& power = shot.m_skillPower;
  switch (shot.m_skillId) {
    case S::Wake_UpSlap:
      // The doubling goes into the factor and leaves the shot's power alone. Sleep is removed
      // here, before the damage is reckoned.
      if (target->IsExistBuffer(BT::Sleep)) {
        w.powerFactor *= 2;
        target->RemoveBuffer(BT::Sleep);
      }
      break;
    case S::GyroBall: {
      // A target at speed 200 against an attacker at 50 gives 200 * 25 / 50 = 100; at 400 it would
      // give 200 and is capped at 150. An attacker speed of 0 takes the cap directly instead of
      // dividing by zero.
      const float attackerSpeed = static_cast<float>(attacker->GetSpeed());
      const float ratio = attackerSpeed != 0 ? static_cast<float>(target->GetSpeed()) * 25 / attackerSpeed : 150.0f;
      power = std::min(ratio, 150.0f);
      break;
    }
    case S::Brine:
      if (target->GetHpLeftPercent() < 0.5f) power = 150;
      break;
    case S::Earthquake:
    case S::Magnitude:
    case S::Bulldoze:
      if (field->IsExistBuffer(F::QVFieldBuffer_GrassyTerrain)) power *= 0.5f;
      break;
    case S::Payback:
      if (target->GetPlayerEntity() && target->GetPlayerEntity()->m_hadDoThisAction) power *= 2;
      break;
    case S::Assurance:
      if (target->IsAssuranceEffectived()) power *= 2;
      break;
    case S::Psyshock:
    case S::Psystrike:
    case S::SecretSword:
      w.isPhysical = true;
      break;
    default:
      break;
  }
  if (field->IsExistBuffer(F::QVFieldBuffer_ElectricTerrain) && attacker->IsInGround(attacker) &&
      element == E::E_ELECTRIC)
    w.powerFactor *= 1.5f;

  // Factor first, flat addition second: a power of 80 with a factor of 1.5 and an addition of 10
  // gives 130, not 135. A power of 0 gets no addition, since CalcDamage takes 0 to mean no damage.
  c.m_skillPower = w.powerFactor * power;
  if (c.m_skillPower > 0 && card) c.m_skillPower += static_cast<float>(card->skillStrengthAddValue);
  if (abilitiesAct) {
    view.m_skillPower = shot.m_skillPower;
    AbilityAdjust(AbilityStep::ElfSpace, c, w, view);
  }

  // Passes the shot's own power, without the factor and the flat addition.
  c.m_stab = SameElementFactor(attacker, element, power);
  // Set after both ability steps, so nothing they write back can undo it.
  if (shot.m_skillId == S::ChipAway || shot.m_skillId == S::SacredSword) w.ignoreLevels = true;

  // Bond bonuses of the attacker, then of the target.
  if (HasBonds(*attacker)) {
    // Kinds 13 and 16 follow the same rule as the card: multiply, then add. Kind 16 adds only the
    // whole part, so 10.7 adds 10. Kinds 15 and 17 scale the damage instead, by the target's
    // elements and by the skill's element.
    if (auto* b = FindBond(attacker, 13, {element}); b && b->value > 0) c.m_skillPower *= b->value;
    if (auto* b = FindBond(attacker, 16, {element}); b && b->value > 0 && c.m_skillPower > 0)
      c.m_skillPower += static_cast<float>(static_cast<int32_t>(b->value));
    if (auto* b = FindBond(attacker, 15, {target->GetElement1(), target->GetElement2()}); b && b->value > 0)
      c.m_damage *= b->value;
    if (auto* b = FindBond(attacker, 17, {element}); b && b->value > 0) c.m_damage *= b->value;
  }
  if (HasBonds(*target)) {
    // The target's bonds are mirrored around 1: a value of 1.2 leaves 0.8 of the damage. From 2
    // upwards the result would turn negative, so it stops at 0.
    if (auto* b = FindBond(target, 14, {attacker->GetElement1(), attacker->GetElement2()}); b && b->value > 0)
      c.m_damage = std::max(0.0f, c.m_damage * (2 - b->value));
    if (auto* b = FindBond(target, 18, {element}); b && b->value > 0)
      c.m_damage = std::max(0.0f, c.m_damage * (2 - b->value));
  }

  const bool critical = shot.m_isHitVitalpart;
  // The flag may have been set by the skill cases above, so Psyshock and its kin meet the physical
  // defence while keeping the shot's own damage figure. The defence factor is left out of the
  // magical branch.
  if (w.isPhysical)
    c.m_targetDef = w.defenceFactor * static_cast<float>(target->GetCurrPhysicalDefend(critical, w.ignoreLevels));
  else
    c.m_targetDef = static_cast<float>(target->GetCurrMagicalDefend(critical, w.ignoreLevels));
  c.m_haveForeSightBuffer = target->IsExistBuffer(BT::Foresight);
  c.m_isPursuit = target->m_isPursuited;
  return c;
}
