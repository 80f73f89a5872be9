#pragma once
// The battle's one weather. This holds the field's weather of the moment and
// how it reads for one creature; changing and ending weather join it with
// the weather rules.

#include <cstdint>

class QVCharacterEntity;
class QVSkillInfo;

class WeatherMgr {
 public:
  enum BattleWeatherType : std::int32_t {
    BWNONE = 0,
    BWIntenseSunlight = 900100001,
    BWRain = 900100002,
    BWSandstorm = 900100003,
    BWHail = 900100004,
    BWFog = 900100005,
    BWExtremelyHarshSunlight = 900100006,
    BWHeavyRain = 900100007,
    BWStrongWinds = 900100008,
  };

  static BattleWeatherType CurrentWeather() { return m_currentWeather; }
  static void SetCurrentWeather(BattleWeatherType weather) { m_currentWeather = weather; }
  // The weather as it acts on the creature: none for a creature whose own
  // ability voids it, else the field's weather.
  static BattleWeatherType GetCurrBattleWeather(const QVCharacterEntity* creature);

  // What the weather does to a skill about to be used (its per-use copy):
  // power and accuracy by element and a few named skills.
  static void WeatherAffectToAttackSkill(QVSkillInfo& skill, const QVCharacterEntity* owner);
  // Growth in sunlight doubles its two stat raises.
  static void WeatherAffectToSelfBuffer(QVSkillInfo& skill, const QVCharacterEntity* owner);
  // Solar Beam needs no charging turn in intense sunlight.
  static bool WeatherAffectFocusEnegrySkill(const QVSkillInfo& skill);
  // Heavy rain stops Fire skills, extremely harsh sunlight Water skills
  // (status skills excepted).
  static bool CanUseSkillInWeather(const QVSkillInfo& skill, const QVCharacterEntity* creature);

 private:
  static inline BattleWeatherType m_currentWeather = BWNONE;
};
