/*
 * Reads the one shared weather for a creature, without changing it.
 */
#include "client/battle/qv_weather_mgr.h"

#include "client/battle/qv_character_entity.h"
#include "client/battle/qv_characteristic_mgr.h"

WeatherMgr::BattleWeatherType WeatherMgr::GetCurrBattleWeather(const QVCharacterEntity* creature) {
  // A null creature skips this check and gets the field's weather.
  if (creature && creature->GetCharacteristicId(nullptr) == QVCharacteristicMgr::ThousandMegaThunder) return BWNONE;
  return m_currentWeather;
}
