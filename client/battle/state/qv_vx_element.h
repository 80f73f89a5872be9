#pragma once
// The element chart and the full element factor of a skill against a
// defender, with the weather, status-effect, ability and named-skill rules
// layered on the chart.

#include <cstdint>

#include "client/battle/state/qv_combatant_state.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "platform/engine/log.h"

struct QVVXElementTypes {
  enum QVVXElementType : std::int32_t {
    E_NONE = -1,
    E_NORMAL = 0,
    E_FIGHTING = 1,
    E_FLYING = 2,
    E_POISON = 3,
    E_GROUND = 4,
    E_ROCK = 5,
    E_BUG = 6,
    E_GHOST = 7,
    E_STEEL = 8,
    E_FIRE = 9,
    E_WATER = 10,
    E_GRASS = 11,
    E_ELECTRIC = 12,
    E_PSYCHIC = 13,
    E_ICE = 14,
    E_DRAGON = 15,
    E_DARK = 16,
    E_FAIRY = 17,
    E_ALL = 99,
    E_MAX = 100,
    E_NOT_ELEMENT = 999999,
  };
};
using QVVXElementType = QVVXElementTypes::QVVXElementType;

class QVVXElementCntx {
 public:
  static constexpr std::int32_t kElementCount = 18;

  // 0 (Normal) to 17 (Fairy): the elements the chart has rows and columns for.
  static bool IsChartElement(std::int32_t element) { return element >= 0 && element < kElementCount; }

  // The chart's value for a skill element against one defender element; an
  // element outside the chart is logged and reads as 1.
  static float GetFactor(std::int32_t skilltype, std::int32_t playertype);
  // An attacking element (Normal to Dark) super effective against the
  // defender's elements (targetEle2 -1 for one); the last such, else Normal.
  static QVVXElementType GetHighestFactorEle(std::int32_t targetEle1, std::int32_t targetEle2);
  // The full factor. target, attacker and skill may each be none; the rules
  // that need one are then skipped. Most asks end at the chart, inline.
  static float GetElementFactor(std::int32_t s, std::int32_t t1, std::int32_t t2, const QVCombatantState* T,
                                const QVCombatantState* A, const QVSkillInfo* K) {
    if (!engine::Debug::TraceEnabled() && ChartAlone(s, t1, t2, T, A, K)) return ChartProduct(s, t1, t2);
    return AskedFactor(s, t1, t2, T, A, K);
  }
  // The form damage and hit code use: the attacker's element-changing
  // abilities first, then the full form with the target's elements. An
  // attacker without an ability keeps the skill's element.
  static float GetElementFactor(const QVCombatantState* A, const QVSkillInfo* K, const QVCombatantState* T) {
    if (K && T && (!A || A->GetCurrCharacteristicId() == QVCharacteristicIds::NONE))
      return GetElementFactor(K->m_elementType, T->GetElement1(), T->GetElement2(), T, A, K);
    return AttackerFactor(A, K, T);
  }

  // Whether the chart alone decides, status effects aside: no ability on
  // either side (every ability rule hangs on one), no weather that matters,
  // and no element or skill with a rule of its own.
  static bool ChartRulesAlone(std::int32_t s, std::int32_t t1, std::int32_t t2, const QVCombatantState* T,
                              const QVCombatantState* A, const QVSkillInfo* K) {
    using E = QVVXElementTypes;
    if (T && T->GetCurrCharacteristicId() != QVCharacteristicIds::NONE) return false;
    if (A && A->GetCurrCharacteristicId() != QVCharacteristicIds::NONE) return false;
    if (!IsChartElement(s) || !IsChartElement(t1) || (t2 != E::E_NONE && !IsChartElement(t2))) return false;
    if (s == E::E_GROUND) return false;
    if ((t1 == E::E_FLYING || t2 == E::E_FLYING) && (s == E::E_ROCK || s == E::E_ELECTRIC || s == E::E_ICE))
      return false;
    return !K || (s != E::E_POISON && K->m_id != QVSkillInfo::FlyingPress && K->m_id != QVSkillInfo::FreezeDry);
  }
  // Most asks: the above with no status effect on either side.
  static bool ChartAlone(std::int32_t s, std::int32_t t1, std::int32_t t2, const QVCombatantState* T,
                         const QVCombatantState* A, const QVSkillInfo* K) {
    if (T && !T->BufferList().empty()) return false;
    if (A && !A->BufferList().empty()) return false;
    return ChartRulesAlone(s, t1, t2, T, A, K);
  }
  // The chart's product for elements it holds (t2 may be none).
  static float ChartProduct(std::int32_t s, std::int32_t t1, std::int32_t t2) {
    const auto& row = CST_ELEMENT_TYPE_RELATION[s];
    return row[t1] * (t2 == QVVXElementTypes::E_NONE ? 1.0f : row[t2]);
  }

  // [skill element][defender element].
  static constexpr float CST_ELEMENT_TYPE_RELATION[kElementCount][kElementCount] = {
      {1, 1, 1, 1, 1, 0.5f, 1, 0, 0.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      {2, 1, 0.5f, 0.5f, 1, 2, 0.5f, 0, 2, 1, 1, 1, 1, 0.5f, 2, 1, 2, 0.5f},
      {1, 2, 1, 1, 1, 0.5f, 2, 1, 0.5f, 1, 1, 2, 0.5f, 1, 1, 1, 1, 1},
      {1, 1, 1, 0.5f, 0.5f, 0.5f, 1, 0.5f, 0, 1, 1, 2, 1, 1, 1, 1, 1, 2},
      {1, 1, 0, 2, 1, 2, 0.5f, 1, 2, 2, 1, 0.5f, 2, 1, 1, 1, 1, 1},
      {1, 0.5f, 2, 1, 0.5f, 1, 2, 1, 0.5f, 2, 1, 1, 1, 1, 2, 1, 1, 1},
      {1, 0.5f, 0.5f, 0.5f, 1, 1, 1, 0.5f, 0.5f, 0.5f, 1, 2, 1, 2, 1, 1, 2, 0.5f},
      {0, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 1, 1, 0.5f, 1},
      {1, 1, 1, 1, 1, 2, 1, 1, 0.5f, 0.5f, 0.5f, 1, 0.5f, 1, 2, 1, 1, 2},
      {1, 1, 1, 1, 1, 0.5f, 2, 1, 2, 0.5f, 0.5f, 2, 1, 1, 2, 0.5f, 1, 1},
      {1, 1, 1, 1, 2, 2, 1, 1, 1, 2, 0.5f, 0.5f, 1, 1, 1, 0.5f, 1, 1},
      {1, 1, 0.5f, 0.5f, 2, 2, 0.5f, 1, 0.5f, 0.5f, 2, 0.5f, 1, 1, 1, 0.5f, 1, 1},
      {1, 1, 2, 1, 0, 1, 1, 1, 1, 1, 2, 0.5f, 0.5f, 1, 1, 0.5f, 1, 1},
      {1, 2, 1, 2, 1, 1, 1, 1, 0.5f, 1, 1, 1, 1, 0.5f, 1, 1, 0, 1},
      {1, 1, 2, 1, 2, 1, 1, 1, 0.5f, 0.5f, 0.5f, 2, 1, 1, 0.5f, 2, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1, 0.5f, 1, 1, 1, 1, 1, 1, 2, 1, 0},
      {1, 0.5f, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 1, 1, 0.5f, 0.5f},
      {1, 2, 1, 0.5f, 1, 1, 1, 1, 0.5f, 0.5f, 1, 1, 1, 1, 1, 2, 2, 1},
  };

 private:
  // The asks the chart alone does not answer, or that log: out of line, so
  // the usual one keeps no registers for them.
  static float AskedFactor(std::int32_t s, std::int32_t t1, std::int32_t t2, const QVCombatantState* T,
                           const QVCombatantState* A, const QVSkillInfo* K);
  static float AttackerFactor(const QVCombatantState* A, const QVSkillInfo* K, const QVCombatantState* T);
};
