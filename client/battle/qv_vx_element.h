#pragma once
// The element chart and the full element factor of a skill against a
// defender, with the weather, status-effect, ability and named-skill rules
// layered on the chart.

#include <cstdint>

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

class QVCharacterEntity;
class QVSkillInfo;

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
  // that need one are then skipped.
  static float GetElementFactor(std::int32_t skillEleType, std::int32_t enemyType1, std::int32_t enemyType2,
                                const QVCharacterEntity* targetEntity, const QVCharacterEntity* attackerEntity,
                                const QVSkillInfo* attackSkillInfo);
  // The form damage and hit code use: the attacker's element-changing
  // abilities first, then the full form with the target's elements.
  static float GetElementFactor(const QVCharacterEntity* attackerEntity, const QVSkillInfo* attackSkillInfo,
                                const QVCharacterEntity* targetEntity);
};
