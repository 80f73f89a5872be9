// Setting, ending and counting down the battle weather, its turn-end damage
// and the creatures' reaction to a change.

#include <algorithm>
#include <initializer_list>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_turn_boundaries.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using Ch = QVCharacteristicIds;
using W = WeatherMgr;

// Compares by value in one linear pass; the spared checks use it to test a characteristic id
// against a short list.
bool AnyOf(std::int32_t value, std::initializer_list<std::int32_t> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The turn reactions' key of the weather.
const void* Key() {
  // Only the address matters, not the value. A function-local static has one address for the whole
  // run, so the key given to Enrol is the same one ResetForTests later passes to Withdraw.
  static const char key = 0;
  return &key;
}

const char* StartText(std::int32_t weather) {
  switch (weather) {
    case W::BWIntenseSunlight: return "WEATHER_MSG_TIPS11";
    case W::BWRain: return "WEATHER_MSG_TIPS2";
    case W::BWSandstorm: return "WEATHER_MSG_TIPS3";
    case W::BWHail: return "WEATHER_MSG_TIPS5";
    case W::BWFog: return "WEATHER_MSG_TIPS9";
    case W::BWExtremelyHarshSunlight: return "WEATHER_MSG_TIPS10";
    case W::BWHeavyRain: return "WEATHER_MSG_TIPS12";
    case W::BWStrongWinds: return "WEATHER_MSG_TIPS13";
    // No weather has no start line, and Tip shows nothing for a null key.
    default: return nullptr;
  }
}

// Sunlight and the special weathers end without a line.
const char* EndText(std::int32_t weather) {
  switch (weather) {
    case W::BWRain: return "WEATHER_MSG_TIPS1";
    case W::BWSandstorm: return "WEATHER_MSG_TIPS4";
    case W::BWHail: return "WEATHER_MSG_TIPS6";
    case W::BWFog: return "WEATHER_MSG_TIPS14";
    default: return nullptr;
  }
}

void Tip(const char* key) {
  // The lambda keeps the bare pointer and looks the text up when it is called. That works because
  // the keys are string literals; a key built at run time could be gone by then.
  if (key) QVGameUtils::ShowBattleTipsMade([key] { return uikit::Localization::Get(key); }, nullptr);
}

// Sends the stored weather, the one GetCurrBattleWeather reports, the previous one and the
// duration, in that order. Callers update the state first, since the values are read here.
void BroadcastChange(std::int32_t duration) {
  events::Messenger::Broadcast<std::int32_t, std::int32_t, std::int32_t, std::int32_t>(
      QVMacro::WEATHER_CHANGE, W::CurrentWeather(), W::GetCurrBattleWeather(nullptr), W::PreWeather(), duration);
}

// A creature that weather cannot reach this turn.
bool SparedByKind(const QVCharacterEntity& c) {
  // In mythical and guild instances the enemy camp is spared altogether; elsewhere only a creature
  // with the Dig or Dive buffer is.
  const QVInstanceType kind = QVBattleDataMgr::SharedInstance()->GetCurrInstanceType();
  if ((kind == QVInstanceType::E_TYPE_MYTHICAL || kind == QVInstanceType::E_TYPE_GUILD) &&
      c.GetCampType() == CampType::E_ENEMY)
    return true;
  return c.IsExistBuffer(QVCharacterBuffer::Dig) || c.IsExistBuffer(QVCharacterBuffer::Dive);
}

bool SparedBySandstorm(const QVCharacterEntity& c) {
  if (AnyOf(c.GetCharacteristicId(), {Ch::SandVeil, Ch::MagicGuard, Ch::Overcoat, Ch::SandRush, Ch::SandForce,
                                       Ch::ThousandMegaThunder}))
    return true;
  return c.IsGroundType() || c.IsRockType() || c.IsSteelType() || SparedByKind(c);
}

bool SparedByHail(const QVCharacterEntity& c) {
  if (AnyOf(c.GetCharacteristicId(), {Ch::SnowCloak, Ch::MagicGuard, Ch::Overcoat, Ch::ThousandMegaThunder}))
    return true;
  return c.IsIceType() || c.GetCharacteristicId() == Ch::SlushRush || SparedByKind(c);
}

void WeatherHurt(QVCharacterEntity& c, const char* textKey) {
  // HP is read before the loss because the Berserk call needs the values on both sides of it.
  const std::int64_t before = c.GetCurrHp();
  // A sixteenth of the maximum, not of the current HP: a maximum of 160 loses 10 a turn.
  c.AddCurrHp(-(c.GetDefaultHp() / 16), true, true, true);
  if (c.GetCharacteristicId() == Ch::Berserk)
    c.SetDamageedLowerHalfHP(before, c.GetCurrHp(), QVCharacterEntity::IndirectDamageType::E_WeatherType);
  // The HP change itself may have fainted it already: the hurt is told first.
  QVGameUtils::ShowBattleTipsBeforeHeld(&c, uikit::Localization::Format(textKey, c.MarkupName()), nullptr, &c);
  // The state test keeps a creature that already fainted through the HP change from entering the
  // dead state twice.
  if (c.GetCurrHp() < 1 && c.GetBattleState() != QVEntityBattleState::E_DEAD) c.ChangeToDeadState();
}

}  // namespace

// Run by ChangeToWeather and SetDafaultWeather before they touch the state, so the turn-end
// countdown and the scene-close reset are hooked up before a weather is set.
void WeatherMgr::Instance() {
  // Equal handlers are added once; enrolling again keeps the first place.
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, &WeatherMgr::BattleEndToDefatultWeather);
  // Plain calls with no participant to call them on.
  QVTurnBoundaries::Enrol(
      Key(), nullptr, [](void*, std::int32_t turn) { TurnStart(turn); },
      [](void*, std::int32_t turn) { TurnEnd(turn); });
}

// Undoes both registrations of Instance as well as the state, so the next weather set enrols
// afresh.
void WeatherMgr::ResetForTests() {
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, &WeatherMgr::BattleEndToDefatultWeather);
  QVTurnReactions::Withdraw(Key());
  m_currentWeather = m_preWeather = m_dafaultWeather = BWNONE;
  m_oldRound = m_durationRound = 0;
}

bool WeatherMgr::ChangeToWeather(std::int32_t weather, bool showTip, std::int32_t duration) {
  Instance();
  // An ordinary weather cannot replace a special one. BWNONE and another special weather pass. A
  // refusal comes before any change, so there is no tip or broadcast either.
  if (weather != BWNONE && !IsSpecialWeather(weather) && IsSpecialWeather(m_currentWeather)) return false;
  // A duration of 0 means keep the stored one, not end at once.
  if (duration != 0) m_durationRound = duration;
  // Setting the weather that already holds leaves m_preWeather alone, but still restarts the count
  // below and is broadcast again.
  if (weather != m_currentWeather) {
    m_preWeather = m_currentWeather;
    m_currentWeather = static_cast<BattleWeatherType>(weather);
  }
  // A weather set in the first turn counts from the second.
  const std::int32_t turn = QVBattleDataMgr::m_staTurnCount;
  m_oldRound = turn == 1 ? 2 : turn;
  if (showTip) Tip(StartText(m_currentWeather));
  BroadcastChange(m_durationRound);
  return true;
}

bool WeatherMgr::RecoverWeather(bool showTip) {
  // The end line must be chosen before m_currentWeather is overwritten below.
  if (showTip) Tip(EndText(m_currentWeather));
  m_durationRound = 0;
  m_preWeather = m_currentWeather;
  m_currentWeather = m_dafaultWeather;
  BroadcastChange(0);
  return true;
}

void WeatherMgr::SetDafaultWeather(std::int32_t weather) {
  Instance();
  // Makes the weather both current and default. TurnEnd only expires a weather that differs from
  // the default, so this one stays until something replaces it. No tip or broadcast is sent.
  m_dafaultWeather = m_currentWeather = static_cast<BattleWeatherType>(weather);
}

// The same fallback to the default as RecoverWeather, but without tip or broadcast, as the scene
// is closing.
void WeatherMgr::BattleEndToDefatultWeather() {
  m_durationRound = 0;
  m_preWeather = m_currentWeather;
  m_currentWeather = m_dafaultWeather;
}

void WeatherMgr::TurnStart(std::int32_t /*turn*/) {}

void WeatherMgr::TurnEndDamage(BattleWeatherType weather) {
  if (weather != BWSandstorm && weather != BWHail) return;
  // Copied: a faint changes the field's lists.
  const QVBattleDataMgr::EntityList fighting = QVBattleDataMgr::SharedInstance()->GetFightingEntityList();
  for (QVCharacterEntity* c : fighting) {
    if (!c) continue;
    if (weather == BWSandstorm) {
      if (!SparedBySandstorm(*c)) WeatherHurt(*c, "WEATHER_MSG_TIPS7");
      continue;
    }
    // Tested before Ice Body, so a creature spared for another reason gets no line at all.
    if (SparedByHail(*c)) continue;
    if (c->GetCharacteristicId() == Ch::IceBody) {
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_129", c->MarkupName()), nullptr);
      continue;
    }
    WeatherHurt(*c, "WEATHER_MSG_TIPS8");
  }
}

void WeatherMgr::TurnEnd(std::int32_t turn) {
  // Damage comes before the countdown, so a weather still hurts in the turn it runs out.
  TurnEndDamage(GetCurrBattleWeather(nullptr));
  // Five rounds set in turn 3 end when 3 + 5 - 1 = 7 is reached, at the end of turn 7. Set in turn
  // 1 they count from 2 and end with turn 6.
  if (m_currentWeather != m_dafaultWeather && m_durationRound >= 1 && m_oldRound + m_durationRound - 1 <= turn)
    RecoverWeather(true);
  if (m_currentWeather == BWNONE) return;
  // Rounds left after this turn: five rounds from turn 3 give 5 + 3 - 3 - 1 = 4 at the end of turn
  // 3 and 1 at the end of turn 6. INFINIT_ROUND is passed on as it is, not counted down.
  const std::int32_t left =
      m_durationRound == INFINIT_ROUND ? INFINIT_ROUND : m_durationRound + m_oldRound - turn - 1;
  events::Messenger::Broadcast<std::int32_t, std::int32_t>(QVMacro::WEATHER_TURN_UPDATE, m_currentWeather, left);
}

void WeatherMgr::WeatherBattleRoundHandle(std::int32_t turn) {
  if (m_currentWeather != m_dafaultWeather && m_durationRound > 0 && m_durationRound + m_oldRound < turn)
    RecoverWeather(true);
}

bool WeatherMgr::IsSpecialWeather(std::int32_t weather) {
  return weather == BWExtremelyHarshSunlight || weather == BWHeavyRain || weather == BWStrongWinds;
}

bool WeatherMgr::RemoveSpecialWeather(std::int32_t weather) {
  // Only the weather in force can be removed; for another one nothing changes and the caller gets
  // false. The BWNONE request then passes the special-weather guard in ChangeToWeather.
  if (weather != m_currentWeather) return false;
  ChangeToWeather(BWNONE, false, 0);
  return true;
}

void WeatherMgr::ClearWeather(std::int32_t weather) {
  if (weather != m_currentWeather) return;
  // The default is cleared too, because RecoverWeather falls back to it and would otherwise bring
  // it back.
  m_dafaultWeather = m_currentWeather = BWNONE;
  RecoverWeather(true);
}

void WeatherMgr::ClearWeather() {
  m_currentWeather = m_preWeather = m_dafaultWeather = BWNONE;
  m_oldRound = m_durationRound = 0;
  RecoverWeather(true);
}

bool WeatherMgr::IsAffectWeatherBall() {
  const std::int32_t weather = GetCurrBattleWeather(nullptr);
  // A range test, so it depends on the order of the enumerators: a weather declared outside these
  // two bounds would not count.
  return weather >= BWIntenseSunlight && weather <= BWStrongWinds;
}
