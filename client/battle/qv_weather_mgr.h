#pragma once
// The battle's one weather. This holds the field's weather of the moment and
// how it reads for one creature; changing and ending weather join it with
// the weather rules.

#include <cstdint>

class QVCharacterEntity;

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

 private:
  static inline BattleWeatherType m_currentWeather = BWNONE;
};
