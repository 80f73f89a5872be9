/*
 * Applies the battle's weather to single skills and works out which weather acts on a given
 * creature. The skill rules read it through GetCurrBattleWeather, which answers BWNONE itself and
 * otherwise goes to WeatherActingOn, where abilities or equipment may cancel it. Skills are
 * changed in place by multiplying and appending, so each change must run once per copy: a second
 * run in intense sunlight would raise a Fire skill's power by 2.25 instead of 1.5.
 */
#include "client/battle/state/qv_weather_mgr.h"

#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_combatant_state.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"

namespace {
// These two are compared with m_elementType, so they must stay equal to E_FIRE and E_WATER in
// QVVXElementTypes.
constexpr std::int32_t kFire = 9;
constexpr std::int32_t kWater = 10;
constexpr std::int32_t kMustHit = static_cast<std::int32_t>(QVSkillInfo::MoveMode::E_MUST_HIT);

void AddMustHit(QVSkillInfo& skill) { skill.m_modeList.push_back(kMustHit); }
}  // namespace

void WeatherMgr::WeatherAffectToAttackSkill(QVSkillInfo& skill, const QVCombatantState* owner) {
  const BattleWeatherType weather = GetCurrBattleWeather(owner);
  const bool fire = skill.m_elementType == kFire;
  const bool water = skill.m_elementType == kWater;
  const bool solarBeam = skill.m_id == QVSkillInfo::SolarBeam;
  switch (weather) {
    case BWIntenseSunlight:
      if (fire) skill.m_skillPower *= 1.5f;
      else if (water) skill.m_skillPower *= 0.5f;
      break;
    case BWRain:
      if (fire) skill.m_skillPower *= 0.5f;
      else if (water) skill.m_skillPower *= 1.5f;
      else if (solarBeam) skill.m_skillPower *= 0.5f;
      break;
    case BWSandstorm:
    case BWHail:
      if (solarBeam) skill.m_skillPower *= 0.5f;
      break;
    case BWExtremelyHarshSunlight:
      if (fire) skill.m_skillPower *= 1.5f;
      else if (water) skill.m_hitRate = 0;
      break;
    case BWHeavyRain:
      if (water) skill.m_skillPower *= 1.5f;
      else if (fire) skill.m_hitRate = 0;
      else if (solarBeam) skill.m_skillPower *= 0.5f;
      break;
    // No weather, fog and strong winds change neither power nor hit rate.
    default:
      break;
  }
  // Comes after the switch so that Thunder's own hit rate replaces one set there.
  if (skill.m_id == QVSkillInfo::Thunder) {
    if (weather == BWIntenseSunlight || weather == BWExtremelyHarshSunlight) {
      skill.m_hitRate = 0.5f;
    } else if (weather == BWRain) {
      skill.m_hitRate = 1.0f;
      AddMustHit(skill);
    } else if (weather == BWHeavyRain) {
      skill.m_hitRate = 10.0f;
      AddMustHit(skill);
    }
  }
  if (skill.m_id == QVSkillInfo::Blizzard && weather == BWHail) skill.m_hitRate = 10.0f;
}

void WeatherMgr::WeatherAffectToSelfBuffer(QVSkillInfo& skill, const QVCombatantState* owner) {
  const BattleWeatherType weather = GetCurrBattleWeather(owner);
  if (skill.m_id != QVSkillInfo::Growth) return;
  if (weather != BWIntenseSunlight && weather != BWExtremelyHarshSunlight) return;
  // Entries after the second keep their value, and the size check covers a shorter list.
  for (std::size_t i = 0; i < skill.m_buffInfoList.size() && i < 2; ++i) skill.m_buffInfoList[i].m_buffValue *= 2;
}

bool WeatherMgr::WeatherAffectFocusEnegrySkill(const QVSkillInfo& skill) {
  // Passing no creature skips the check of the user's own ability; cancelling by the field still
  // counts.
  return GetCurrBattleWeather(nullptr) == BWIntenseSunlight && skill.m_id == QVSkillInfo::SolarBeam;
}

bool WeatherMgr::CanUseSkillInWeather(const QVSkillInfo& skill, const QVCombatantState* creature) {
  // Status skills pass before the weather is even looked up.
  if (skill.m_classType == static_cast<std::int32_t>(QVSkillInfo::ClassType::E_STATUS)) return true;
  const BattleWeatherType weather = GetCurrBattleWeather(creature);
  if (weather == BWHeavyRain && skill.m_elementType == kFire) return false;
  if (weather == BWExtremelyHarshSunlight && skill.m_elementType == kWater) return false;
  return true;
}

WeatherMgr::BattleWeatherType WeatherMgr::WeatherActingOn(const QVCombatantState* creature) {
  const bool calmed = QVBattleDataMgr::SharedInstance()->AnyFightingEntity([](const QVCombatantRef& c) {
    // A dead holder no longer cancels the weather, and an empty reference is skipped before
    // State() is used.
    if (!c || c.State()->IsDead()) return false;
    const std::int32_t ability = c.State()->GetCharacteristicId();
    return ability == QVCharacteristicIds::CloudNine || ability == QVCharacteristicIds::AirLock;
  });
  if (calmed) return BWNONE;
  if (QVBattleDataMgr::SharedInstance()->IsCurrFieldExistInvalidWeatherEquipment()) return BWNONE;
  // Unlike the two checks above, this one voids the weather for the asking creature alone.
  if (creature && creature->GetCharacteristicId(nullptr) == QVCharacteristicIds::ThousandMegaThunder) return BWNONE;
  return m_currentWeather;
}
