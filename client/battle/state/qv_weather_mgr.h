#pragma once
// The battle's one weather: which weather is set, which it replaced, how many
// turns it lasts and the weather the battle returns to. Skills and abilities
// change it; at every turn end it deals sandstorm and hail damage and ends a
// weather whose turns are up; the rules ask it how the weather reads for one
// creature. It tells the battle screen of every change by WEATHER_CHANGE
// (set, in effect, previous, duration) and WEATHER_TURN_UPDATE (set, turns
// left or -1). The state is process-wide and outlives battles; closing the
// battle scene puts the default weather back. Main thread only.

#include <cstdint>

class QVCharacterEntity;
class QVCombatantState;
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
  static constexpr std::int32_t INFINIT_ROUND = -1;

  // Subscribes the manager to the battle's turn ends (ahead of the creatures,
  // so weather damage comes first) and to the scene close. Safe to repeat;
  // the battle set-up calls it before it makes any creature.
  static void Instance();

  static BattleWeatherType CurrentWeather() { return m_currentWeather; }
  // Sets the field's weather without any rule or event (tests).
  static void SetCurrentWeather(BattleWeatherType weather) { m_currentWeather = weather; }
  static BattleWeatherType PreWeather() { return m_preWeather; }
  static BattleWeatherType DafaultWeather() { return m_dafaultWeather; }
  static std::int32_t OldRound() { return m_oldRound; }
  static std::int32_t DurationRound() { return m_durationRound; }

  // The weather as it acts on the creature: none while a weather-cancelling
  // ability or held item is on the field or for a creature whose own ability
  // voids it, else the field's weather.
  // Inline for the common case: no weather set, nothing to turn off.
  static BattleWeatherType GetCurrBattleWeather(const QVCombatantState* creature) {
    return m_currentWeather == BWNONE ? BWNONE : WeatherActingOn(creature);
  }

  // Sets a weather for `duration` turns (-1 without end, 0 keeps the
  // previous duration). False when an ordinary weather would replace a
  // special one.
  static bool ChangeToWeather(std::int32_t weather, bool showTip, std::int32_t duration);
  // Back to the default weather.
  static bool RecoverWeather(bool showTip);
  static void SetDafaultWeather(std::int32_t weather);
  static void BattleEndToDefatultWeather();
  static void TurnStart(std::int32_t turn);
  static void TurnEnd(std::int32_t turn);
  static void WeatherBattleRoundHandle(std::int32_t turn);
  static bool IsSpecialWeather(std::int32_t weather);
  // Ends a special weather when it is the current one (its ability holder left).
  static bool RemoveSpecialWeather(std::int32_t weather);
  // Clears the weather when it is the current one, default included.
  static void ClearWeather(std::int32_t weather);
  // Resets every field.
  static void ClearWeather();
  static void WeatherActionToEntity(QVCharacterEntity* /*creature*/) {}

  // What the weather does to a skill about to be used (its per-use copy):
  // power and accuracy by element and a few named skills.
  static void WeatherAffectToAttackSkill(QVSkillInfo& skill, const QVCombatantState* owner);
  // Growth in sunlight doubles its two stat raises.
  static void WeatherAffectToSelfBuffer(QVSkillInfo& skill, const QVCombatantState* owner);
  // Solar Beam needs no charging turn in intense sunlight.
  static bool WeatherAffectFocusEnegrySkill(const QVSkillInfo& skill);
  // True while one of the eight weathers is in effect.
  static bool IsAffectWeatherBall();
  // Heavy rain stops Fire skills, extremely harsh sunlight Water skills
  // (status skills excepted).
  static bool CanUseSkillInWeather(const QVSkillInfo& skill, const QVCombatantState* creature);

  // Every field back to none and the listeners dropped (tests, tools).
  static void ResetForTests();

 private:
  static void TurnEndDamage(BattleWeatherType weather);
  // GetCurrBattleWeather with a weather set: the checks that turn it off.
  static BattleWeatherType WeatherActingOn(const QVCombatantState* creature);

  static inline BattleWeatherType m_currentWeather = BWNONE;
  static inline BattleWeatherType m_preWeather = BWNONE;
  static inline BattleWeatherType m_dafaultWeather = BWNONE;
  static inline std::int32_t m_oldRound = 0;
  static inline std::int32_t m_durationRound = 0;
};
