/*
 * Works out the damage multiplier of a skill element against a target's one or two elements.
 * AttackerFactor may first swap the skill's element for the attacker's ability. AskedFactor traces
 * the request if tracing is on, and FullFactor answers from the chart when neither the rules nor
 * status effects interfere. What remains goes through RulesFactor to Factor, a cascade in which
 * the first rule to return wins and earlier rules rewrite the per-element factors that later ones
 * read, so moving a rule changes results.
 */
#include "client/battle/state/qv_vx_element.h"

#include <string>

#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_characteristic_queries.h"
#include "client/battle/state/qv_combatant_state.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "platform/engine/log.h"

namespace {

using E = QVVXElementType;
using Ability = QVCharacteristicQueries;

// Row is the attacking element, column the defending one. There is no range check, so callers test
// IsChartElement and set E_NONE aside before indexing.
float Chart(std::int32_t s, std::int32_t t) { return QVVXElementCntx::CST_ELEMENT_TYPE_RELATION[s][t]; }

// A defender factor: 1 for an absent second element, and strong winds take
// the edge off Rock, Electric and Ice against Flying.
float DefenderFactor(std::int32_t s, std::int32_t t, WeatherMgr::BattleWeatherType weather) {
  if (t == E::E_NONE) return 1.0f;
  // The edge is dropped for the Flying side alone: with chart values of 2 for Electric against
  // both Water and Flying, Water/Flying falls from 4 to 2.
  if (t == E::E_FLYING && weather == WeatherMgr::BWStrongWinds &&
      (s == E::E_ROCK || s == E::E_ELECTRIC || s == E::E_ICE)) {
    return 1.0f;
  }
  return Chart(s, t);
}

float FlyingFactor(std::int32_t t1, std::int32_t t2) {
  return Chart(E::E_FLYING, t1) * (t2 == E::E_NONE ? 1.0f : Chart(E::E_FLYING, t2));
}

// The lines are rare: kept out of the factor's own code.
[[gnu::cold, gnu::noinline]] void LogAbility(const char* ability) {
  engine::Debug::Trace(std::string("GetElementFactor: decided by ability ") + ability);
}

[[gnu::cold, gnu::noinline]] void LogAsked(std::int32_t s, const QVCombatantState* T, std::int32_t t1,
                                           std::int32_t t2) {
  engine::Debug::Trace("GetElementFactor: skill element " + std::to_string(s) + " against " +
                     (T ? T->m_characterName : std::string("(none)")) + " " + std::to_string(t1) + "/" +
                     std::to_string(t2));
}

[[gnu::cold, gnu::noinline]] void LogOutsideChart(std::int32_t s, std::int32_t t1, std::int32_t t2) {
  engine::Debug::LogError("QVVXElementCntx.GetElementFactor: element outside the chart: " + std::to_string(s) +
                          " against " + std::to_string(t1) + "/" + std::to_string(t2));
}

// The full factor; made once with attacker and skill, and once for the
// choice rules that ask with the target alone, whose tests of the two fold
// away.
template <bool kAttackerOrSkill>
float Factor(std::int32_t s, const std::int32_t t1, const std::int32_t t2, const QVCombatantState* T,
             const QVCombatantState* A, const QVSkillInfo* K) {
  // The false form holds only while A and K are both null, since the weather and ground look-ups
  // below still receive A itself.
  const bool hasA = kAttackerOrSkill && A;
  const bool hasK = kAttackerOrSkill && K;
  // Tested before Electrify, so a skill without an element stays at 1 even when the attacker is
  // electrified.
  if (s == E::E_NOT_ELEMENT) return 1.0f;
  // Every rule below sees the new element: an electrified Normal skill is judged as Electric by
  // the chart and the immunities alike.
  if (hasA && T && A->IsExistBuffer(QVCharacterBuffer::Electrify)) s = E::E_ELECTRIC;
  // Guards the chart indexing that follows. Only the second element may be E_NONE.
  if (!QVVXElementCntx::IsChartElement(s) || !QVVXElementCntx::IsChartElement(t1) ||
      (t2 != E::E_NONE && !QVVXElementCntx::IsChartElement(t2))) {
    LogOutsideChart(s, t1, t2);
    return 1.0f;
  }

  const std::int32_t aAbility = hasA ? A->GetCharacteristicId(nullptr) : Ability::NONE;
  // The result of the later "no effect" exits: 0, or 1 for a Researcher attacker. The immunity
  // table carries its own results and does not use it.
  const float noEffect = (hasA && aAbility == Ability::Researcher) ? 1.0f : 0.0f;

  // The weather only matters to these elements against Flying; the cheap
  // tests of each rule come first, its status-effect look-ups last.
  const bool windsMatter = (t1 == E::E_FLYING || t2 == E::E_FLYING) &&
                           (s == E::E_ROCK || s == E::E_ELECTRIC || s == E::E_ICE);
  const WeatherMgr::BattleWeatherType weather =
      windsMatter ? WeatherMgr::GetCurrBattleWeather(A) : WeatherMgr::BWNONE;
  // Kept apart until the end because later rules replace one side or look for a zero on either.
  float f1 = DefenderFactor(s, t1, weather);
  float f2 = DefenderFactor(s, t2, weather);

  // Lifts only the Ghost side and keeps the other: Fighting with factors 0 and 2 becomes 1 and 2,
  // so 2 in all.
  if (T && (s == E::E_NORMAL || s == E::E_FIGHTING) && T->IsExistBuffer(QVCharacterBuffer::Foresight)) {
    if (t1 == E::E_GHOST) f1 = 1.0f;
    if (t2 == E::E_GHOST) f2 = 1.0f;
  }

  if (hasA) {
    // For a Steel attacker using an element it does not have. It returns before the target's
    // immunities are read, so StealPower does not bring a Ground skill to 0 here.
    if (aAbility == Ability::AssimilationMetal) {
      if (A->HasElement(E::E_STEEL) && !A->HasElement(s)) {
        LogAbility("AssimilationMetal");
        return 1.0f;
      }
    } else if (aAbility == Ability::SkySmash) {
      // Tried only when the ordinary product is not above 1 and the skill has the attacker's
      // second element. If Flying would score above 1, that score plus the ability's argument
      // replaces the product; otherwise the factors go on unchanged.
      if (f1 * f2 <= 1.0f && s == A->GetElement2()) {
        const float g = FlyingFactor(t1, t2);
        if (g > 1.0f) {
          LogAbility("SkySmash");
          return g + Ability::GetCharacteristicSpeArg(Ability::SkySmash, 0);
        }
      }
    }
  }

  // Brings a product such as 2 or 4 down to 1; one at or below 1 is left to the rules that follow.
  if (T && hasA && (s == E::E_FIGHTING || s == E::E_GROUND || s == E::E_FIRE) && f1 * f2 > 1.0f &&
      A->HasElement(E::E_STEEL) && T->GetCharacteristicId(A) == Ability::ImmortalMetal) {
    LogAbility("ImmortalMetal");
    return 1.0f;
  }

  // Unlike Foresight this resets both sides, so 0 and 2 end as 1, and so do 0 and 0.5.
  if (T && s == E::E_PSYCHIC && (f1 == 0.0f || f2 == 0.0f) && T->IsExistBuffer(QVCharacterBuffer::MiracleEye)) {
    f1 = 1.0f;
    f2 = 1.0f;
  }

  if (T) {
    // Every immunity belongs to an ability: a target without one skips them.
    std::int32_t tAbility = T->GetCharacteristicId(nullptr);
    // Treating the ability as NONE switches off the whole table below, and nothing else, for
    // skills that ignore the target's ability.
    if (tAbility != Ability::NONE && hasK && QVSkillInfo::IsIgnoreBeHitterCharacteristic(K->m_id))
      tAbility = Ability::NONE;
    // A row applies when the target has the ability and the skill's element is listed; -1 pads the
    // unused slots. The result replaces the product, so the 1 of IceShield removes a resistance as
    // well as a weakness.
    struct Immunity {
      std::int32_t ability;
      const char* name;
      std::int32_t elements[4];
      float result;
    };
    static constexpr Immunity kImmunities[] = {
        {Ability::StealPower, "StealPower", {E::E_GROUND, -1, -1, -1}, 0.0f},
        {Ability::RockArmor, "RockArmor", {E::E_FIGHTING, E::E_STEEL, -1, -1}, 0.0f},
        {Ability::GroudBlackHole, "GroudBlackHole", {E::E_WATER, E::E_GROUND, -1, -1}, 0.0f},
        {Ability::FrozenStorm, "FrozenStorm", {E::E_FIGHTING, -1, -1, -1}, 0.0f},
        {Ability::MagicDefend, "MagicDefend", {E::E_STEEL, E::E_WATER, E::E_GRASS, -1}, 0.0f},
        {Ability::CrackWall, "CrackWall", {E::E_WATER, E::E_GRASS, E::E_ICE, -1}, 0.0f},
        {Ability::DarkSky, "DarkSky", {E::E_GROUND, -1, -1, -1}, 0.0f},
        {Ability::OriginPower, "OriginPower", {E::E_GROUND, -1, -1, -1}, 0.0f},
        {Ability::IceShield, "IceShield", {E::E_FIGHTING, E::E_ROCK, E::E_STEEL, E::E_FIRE}, 1.0f},
    };
    for (const Immunity& immunity : kImmunities) {
      if (tAbility == Ability::NONE) break;
      if (tAbility != immunity.ability) continue;
      for (std::int32_t e : immunity.elements) {
        if (e == s) {
          LogAbility(immunity.name);
          return immunity.result;
        }
      }
    }
  }

  if (s == E::E_GROUND && T) {
    const bool flying = T->HasElement(E::E_FLYING);
    const bool grounded = T->IsInGround(A);
    // A grounded Flying target takes the factor of its other element. Fire/Flying with factors 2
    // and 0 gives 2; pure Flying with 0 and the absent element's 1 gives 1. This returns at once,
    // so no later rule applies.
    if (flying && grounded) {
      const float r = f1 != 0.0f ? f1 : f2;
      return r == 0.0f ? 1.0f : r;
    }
    if (!grounded) {
      // ThousandArrows reaches an airborne Flying target at a flat 1. A target off the ground for
      // another reason, or under SmackDown, falls to noEffect.
      if (hasK && K->m_id == QVSkillInfo::ThousandArrows && !T->IsExistBuffer(QVCharacterBuffer::SmackDown) && flying) {
        return 1.0f;
      }
      return noEffect;
    }
  }

  if (hasK && T && s == E::E_POISON && T->SkillNoEffectByType(*K)) return noEffect;

  float b1 = 1.0f;
  float b2 = 1.0f;
  // FlyingPress counts as Flying on top of its own element. The extra pair stays at 1 for other
  // skills: factors 2 and 1 with a Flying pair of 1 and 0.5 give 1.
  if (hasK && K->m_id == QVSkillInfo::FlyingPress) {
    b1 = Chart(E::E_FLYING, t1);
    b2 = t2 == E::E_NONE ? 1.0f : Chart(E::E_FLYING, t2);
  }

  if (T && hasA) {
    // One zero on any side turns the whole result into 1, even if another side is 2.
    if (aAbility == Ability::Researcher && (f1 == 0.0f || f2 == 0.0f || b1 == 0.0f || b2 == 0.0f)) {
      LogAbility("Researcher");
      return 1.0f;
    }
    // Needs a zero that is still there. Where Foresight has already lifted the Ghost side, the
    // other element's factor survives instead of this flat 1.
    if (aAbility == Ability::Scrappy && (f1 == 0.0f || f2 == 0.0f) && (s == E::E_NORMAL || s == E::E_FIGHTING) &&
        T->HasElement(E::E_GHOST)) {
      LogAbility("Scrappy");
      return 1.0f;
    }

    // A flat 2 whatever the chart says, even where Electric would do nothing, as long as the
    // attacker's HP percentage is at or above the ability's argument.
    if (aAbility == Ability::ThunderCircle && s == E::E_ELECTRIC &&
        A->GetHpLeftPercent() >= Ability::GetCharacteristicSpeArg(Ability::ThunderCircle, 0)) {
      LogAbility("ThunderCircle");
      return 2.0f;
    }
    struct Fixed {
      std::int32_t ability;
      const char* name;
      std::int32_t element;
    };
    // These abilities replace the product with their own first argument when the skill has the
    // listed element.
    static constexpr Fixed kFixed[] = {
        {Ability::PunishSword, "PunishSword", E::E_FIGHTING},
        {Ability::SpiritPower, "SpiritPower", E::E_PSYCHIC},
        {Ability::MerlinPower, "MerlinPower", E::E_FAIRY},
        {Ability::BugPower, "BugPower", E::E_BUG},
    };
    for (const Fixed& fixed : kFixed) {
      if (aAbility == fixed.ability && s == fixed.element) {
        LogAbility(fixed.name);
        return Ability::GetCharacteristicSpeArg(fixed.ability, 0);
      }
    }
  }

  // From here f1 is only multiplied into the product, so the 4 can sit on it whichever slot holds
  // Water: 0.5 becomes 2.
  if (hasK && K->m_id == QVSkillInfo::FreezeDry && T && T->HasElement(E::E_WATER)) f1 = f1 * 4.0f;

  // Comes last, so the fixed results returned above take precedence over the target's shield.
  if (T && hasK && T->BuffAvoidAttack(K)) return noEffect;

  return f1 * f2 * b1 * b2;
}

// With status effects, when the chart rules hold: none of those the rules
// read is there (Electrify on the attacker, Foresight against a Ghost,
// Miracle Eye where Psychic does nothing, the target's shield against the
// skill's element).
bool EffectsLeaveChart(std::int32_t s, std::int32_t t1, std::int32_t t2, const QVCombatantState* T,
                       const QVCombatantState* A, const QVSkillInfo* K) {
  // Factor reads status effects, Electrify included, only when there is a target. A new rule there
  // that reads another effect needs a matching test here or in ChartRulesAlone, or FullFactor
  // would skip it.
  if (!T) return true;
  if (A && A->IsExistBuffer(QVCharacterBuffer::Electrify)) return false;
  if ((s == E::E_NORMAL || s == E::E_FIGHTING) && (t1 == E::E_GHOST || t2 == E::E_GHOST) &&
      T->IsExistBuffer(QVCharacterBuffer::Foresight))
    return false;
  // Reading the chart directly matches Factor's zeros, because neither strong winds nor Foresight
  // touches Psychic.
  if (s == E::E_PSYCHIC && (Chart(s, t1) == 0.0f || (t2 != E::E_NONE && Chart(s, t2) == 0.0f)) &&
      T->IsExistBuffer(QVCharacterBuffer::MiracleEye))
    return false;
  return !(K && T->BuffAvoidAttack(K));
}

}  // namespace

// A plain chart entry, with no weather, ability or status effect applied. Input outside the chart
// is logged and counts as 1.
float QVVXElementCntx::GetFactor(std::int32_t skilltype, std::int32_t playertype) {
  if (!IsChartElement(skilltype) || !IsChartElement(playertype)) {
    engine::Debug::LogError("QVVXElementCntx.GetFactor: element outside the chart: " + std::to_string(skilltype) +
                            " against " + std::to_string(playertype));
    return 1.0f;
  }
  return Chart(skilltype, playertype);
}

QVVXElementType QVVXElementCntx::GetHighestFactorEle(std::int32_t targetEle1, std::int32_t targetEle2) {
  if (!IsChartElement(targetEle1) || (targetEle2 != E::E_NONE && !IsChartElement(targetEle2))) {
    engine::Debug::LogError("QVVXElementCntx.GetHighestFactorEle: element outside the chart: " +
                            std::to_string(targetEle1) + "/" + std::to_string(targetEle2));
    return E::E_NORMAL;
  }
  // Normal is also the answer when no element scores above 1, the same as for input outside the
  // chart.
  std::int32_t best = E::E_NORMAL;
  // Fairy is never offered: Normal to Dark only.
  for (std::int32_t i = E::E_NORMAL; i < E::E_FAIRY; ++i) {
    // Both elements count together, so 2 against one and 0.5 against the other makes 1 and does
    // not qualify.
    const float g = Chart(i, targetEle1) * (targetEle2 != E::E_NONE ? Chart(i, targetEle2) : 1.0f);
    if (g > 1.0f) best = i;
  }
  return static_cast<QVVXElementType>(best);
}

namespace {

// The full rules, out of line: most asks end at the chart, and their path
// stays a short one without this body's register saves.
[[gnu::noinline]] float RulesFactor(std::int32_t s, std::int32_t t1, std::int32_t t2, const QVCombatantState* T,
                                    const QVCombatantState* A, const QVSkillInfo* K) {
  // A skill without an attacker, or the reverse, still needs the full form, whose tests handle
  // each being null.
  if (!A && !K) return Factor<false>(s, t1, t2, T, A, K);
  return Factor<true>(s, t1, t2, T, A, K);
}

// An ask with status effects present: the chart still decides when none of
// them is one the rules read.
[[gnu::hot]] [[gnu::noinline]] float FullFactor(std::int32_t s, std::int32_t t1, std::int32_t t2, const QVCombatantState* T,
                                   const QVCombatantState* A, const QVSkillInfo* K) {
  if (QVVXElementCntx::ChartRulesAlone(s, t1, t2, T, A, K) && EffectsLeaveChart(s, t1, t2, T, A, K))
    return QVVXElementCntx::ChartProduct(s, t1, t2);
  return RulesFactor(s, t1, t2, T, A, K);
}

}  // namespace

// The ask that logs, or that the chart alone does not answer: out of line,
// so the usual one keeps no registers for it.
float QVVXElementCntx::AskedFactor(std::int32_t s, std::int32_t t1, std::int32_t t2, const QVCombatantState* T,
                                   const QVCombatantState* A, const QVSkillInfo* K) {
  // With tracing on, the request is logged before the chart may answer it. With tracing off,
  // FullFactor makes its own chart test.
  if (engine::Debug::TraceEnabled()) {
    LogAsked(s, T, t1, t2);
    if (ChartAlone(s, t1, t2, T, A, K)) return ChartProduct(s, t1, t2);
  }
  return FullFactor(s, t1, t2, T, A, K);
}

float QVVXElementCntx::AttackerFactor(const QVCombatantState* A, const QVSkillInfo* K, const QVCombatantState* T) {
  if (!K || !T) {
    engine::Debug::LogError("QVVXElementCntx.GetElementFactor: no skill or no target");
    return 1.0f;
  }
  std::int32_t s = K->m_elementType;
  // The attacker is optional; without one the skill keeps its element.
  if (A) {
    const std::int32_t ability = A->GetCharacteristicId(nullptr);
    // The swap happens before any rule runs: a Normal skill from a RisingStar attacker arrives as
    // Steel, which the RockArmor row takes to 0. Electrify can still override it in Factor.
    if (ability == Ability::RisingStar) {
      if (s == E::E_NORMAL) s = E::E_STEEL;
    } else if (ability == Ability::SkySkin) {
      if (s == E::E_NORMAL) s = E::E_FLYING;
    } else if (ability == Ability::StrongFireCross && s == E::E_ICE) {
      s = E::E_FIRE;
    }
  }
  return GetElementFactor(s, T->GetElement1(), T->GetElement2(), T, A, K);
}
