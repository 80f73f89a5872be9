// Battle weather: setting and refusing, expiry by turn, the turn-end damage
// and its exemptions, and the events the battle screen draws from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/battle/rules/qv_instance_info.h"

namespace {

using Ch = QVCharacteristicIds;
using W = WeatherMgr;

// Element ids in the plain integer form that AddCreature and QVSkillInfo::m_elementType take. The
// exemption table further down uses Ground, Rock and Steel against the sandstorm and Ice against
// hail.
constexpr std::int32_t kNormal = 1;
constexpr std::int32_t kGround = 4;
constexpr std::int32_t kRock = 5;
constexpr std::int32_t kSteel = 8;
constexpr std::int32_t kIce = 14;

// One WEATHER_CHANGE broadcast. The listener fills it as {c, r, p, d}, so the members have to stay
// in the order of the event's arguments.
struct Change {
  std::int32_t current, real, previous, duration;
};

// Drives the weather manager through its static interface and records what it broadcasts: weather
// changes, remaining turns and dialog lines. The two sides start without creatures, and each test
// adds the ones it needs.
class WeatherTest : public BattleSidesTest {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    // The tests compare whole dialog lines, so the texts are fixed here. {0} takes the creature's
    // name: "Weak" in hail gives "Weak is pelted by hail!".
    uikit::Localization::Set("English", {{"WEATHER_MSG_TIPS2", "It started to rain!"},
                                         {"WEATHER_MSG_TIPS1", "The rain stopped."},
                                         {"WEATHER_MSG_TIPS7", "{0} is buffeted by the sandstorm!"},
                                         {"WEATHER_MSG_TIPS8", "{0} is pelted by hail!"},
                                         {"BATTLE_DLG_129", "{0} soaks up the hail."}});
    uikit::Localization::set_language("English");
    using events::Messenger;
    Messenger::AddListener<std::int32_t, std::int32_t, std::int32_t, std::int32_t>(
        QVMacro::WEATHER_CHANGE, this,
        [this](std::int32_t c, std::int32_t r, std::int32_t p, std::int32_t d) { changes.push_back({c, r, p, d}); });
    // Keeps the second argument alone, the turns left after a turn end; endless weather reports -1
    // there.
    Messenger::AddListener<std::int32_t, std::int32_t>(
        QVMacro::WEATHER_TURN_UPDATE, this, [this](std::int32_t, std::int32_t left) { turnsLeft.push_back(left); });
    Messenger::AddListener<std::string, QVCharacterEntity*>(
        QVMacro::CST_BATTLE_UPDATE_DIALOG, this,
        [this](const std::string& text, QVCharacterEntity*) { tips.push_back(text); });
    // The manager has to exist before any creature is added. It then stands ahead of them in the
    // turn-end order, which WeatherDamageRunsAheadOfTheCreaturesOwnTurnEnd relies on.
    W::Instance();
    player = AddSide(CampType::E_PLAYER, 0);
    enemy = AddSide(CampType::E_ENEMY, 1);
  }

  // Sets the weather during `turn` and plays turn ends from there; the turn
  // whose end stopped it, or 0 when it still holds after `lastTurn`.
  static std::int32_t EndingTurn(std::int32_t setInTurn, std::int32_t duration, std::int32_t lastTurn = 30) {
    // The turn counter is set before the weather because the expiry depends on the turn it was set
    // in: five turns set in turn 1 and in turn 2 both end with turn 6.
    QVBattleDataMgr::m_staTurnCount = setInTurn;
    EXPECT_TRUE(W::ChangeToWeather(W::BWRain, false, duration));
    // Starts with the end of the very turn the weather was set in, so that turn end is played as
    // well.
    for (std::int32_t turn = setInTurn; turn <= lastTurn; ++turn) {
      QVBattleDataMgr::m_staTurnCount = turn;
      W::TurnEnd(turn);
      // Checked after the turn end, so the result is the turn whose end removed the rain. Any
      // other weather in its place, a default one included, also counts as ended.
      if (W::CurrentWeather() != W::BWRain) return turn;
    }
    // Cannot be mistaken for a turn, as the tests set weather in turn 1 at the earliest.
    return 0;
  }

  QVBattlePlayerEntity* player = nullptr;
  QVBattlePlayerEntity* enemy = nullptr;
  std::vector<Change> changes;
  std::vector<std::int32_t> turnsLeft;
  std::vector<std::string> tips;
};

// The weather's factors on a skill about to be used: each weather against a
// Fire, a Water and a Normal skill, Solar Beam, Thunder and Blizzard (power
// 100, accuracy 0.9 going in).
TEST_F(WeatherTest, EachWeatherShapesPowerAndAccuracyAsTabled) {
  using S = QVSkillIds;
  constexpr std::int32_t kFire = 9, kWater = 10, kGrass = 11, kElectric = 12;
  struct Skill {
    const char* name;
    std::int32_t id, element;
  };
  // The first three skills have plain ids and stand for their element; the last three carry the
  // ids of the named moves.
  const Skill skills[] = {{"fire", 1, kFire},           {"water", 2, kWater},         {"normal", 3, kNormal},
                          {"solar", S::SolarBeam, kGrass}, {"thunder", S::Thunder, kElectric}, {"blizzard", S::Blizzard, kIce}};
  struct Out {
    float power, accuracy;
    bool mustHit;
  };
  // The same numbers the loop below gives each skill, so k in a cell means that the weather leaves
  // power, accuracy and the must-hit mode alone.
  constexpr Out k{100, 0.9f, false};  // unchanged
  struct Row {
    W::BattleWeatherType weather;
    Out out[6];  // in the order of `skills`
  };
  // Power changes by half: in BWRain the Water skill goes from 100 to 150 and the Fire skill to
  // 50. The two extreme weathers stop the opposing element through accuracy instead: in
  // BWHeavyRain Fire keeps its power of 100 but its accuracy drops to 0.
  const Row rows[] = {
      {W::BWIntenseSunlight, {{150, 0.9f, false}, {50, 0.9f, false}, k, k, {100, 0.5f, false}, k}},
      {W::BWRain, {{50, 0.9f, false}, {150, 0.9f, false}, k, {50, 0.9f, false}, {100, 1.0f, true}, k}},
      {W::BWSandstorm, {k, k, k, {50, 0.9f, false}, k, k}},
      {W::BWHail, {k, k, k, {50, 0.9f, false}, k, {100, 10.0f, false}}},
      {W::BWExtremelyHarshSunlight, {{150, 0.9f, false}, {100, 0, false}, k, k, {100, 0.5f, false}, k}},
      {W::BWHeavyRain, {{100, 0, false}, {150, 0.9f, false}, k, {50, 0.9f, false}, {100, 10.0f, true}, k}},
      {W::BWFog, {k, k, k, k, k, k}},
      {W::BWStrongWinds, {k, k, k, k, k, k}},
      {W::BWNONE, {k, k, k, k, k, k}},
  };
  QVCharacterEntity* owner = AddCreature(player, "caster", 10);
  for (const Row& row : rows) {
    // Sets the weather directly. ChangeToWeather can refuse an ordinary weather while a special
    // one holds, and the BWFog row comes right after BWHeavyRain.
    W::SetCurrentWeather(row.weather);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(::testing::Message() << row.weather << " " << skills[i].name);
      // A new skill for each pairing, because the call changes the skill in place. A reused one
      // would carry the factor of the row before, for instance 150 instead of 100 as its starting
      // power.
      QVSkillInfo skill;
      skill.m_id = skills[i].id;
      skill.m_elementType = skills[i].element;
      skill.m_skillPower = 100;
      skill.m_hitRate = 0.9f;
      W::WeatherAffectToAttackSkill(skill, owner);
      EXPECT_FLOAT_EQ(skill.m_skillPower, row.out[i].power);
      EXPECT_FLOAT_EQ(skill.m_hitRate, row.out[i].accuracy);
      EXPECT_EQ(skill.HasMode(QVSkillInfo::MoveMode::E_MUST_HIT), row.out[i].mustHit);
    }
  }
}

// A weather set in turn n from 2 on ends with turn n + 4, since the end of turn n is the first of
// its five: set in turn 3 it goes through ends 3, 4, 5 and 6 and stops at 7. One set in turn 1
// gets a sixth turn end and stops together with one set in turn 2.
TEST_F(WeatherTest, FiveTurnWeatherEndsAtTheFifthTurnEndCountedFromTurnTwo) {
  struct Case {
    std::int32_t setIn, endsAt;
  } cases[] = {{1, 6}, {2, 6}, {3, 7}, {7, 11}};
  for (const Case& c : cases) {
    // Both are reset for each case, so the check after the loop sees the updates of the last case
    // alone. That one is set in turn 7: ends 7 to 10 report 4, 3, 2, 1, and the end of turn 11
    // removes the weather without a further update.
    W::ClearWeather();
    turnsLeft.clear();
    EXPECT_EQ(EndingTurn(c.setIn, 5), c.endsAt) << "set in turn " << c.setIn;
    EXPECT_EQ(W::DurationRound(), 0);
  }
  // Set in turn 2: four turn ends count down 4, 3, 2, 1; the fifth ends it.
  EXPECT_EQ(turnsLeft, (std::vector<std::int32_t>{4, 3, 2, 1}));
}

TEST_F(WeatherTest, EndlessWeatherNeverExpiresAndReportsMinusOne) {
  // Plays the ends of turns 2 to 30; the 0 says that the rain still holds after the last of them.
  EXPECT_EQ(EndingTurn(2, W::INFINIT_ROUND), 0);
  // Without this the loop below would pass on an empty list and prove nothing.
  ASSERT_FALSE(turnsLeft.empty());
  for (std::int32_t left : turnsLeft) EXPECT_EQ(left, -1);
}

// A duration of 0 means that the new weather takes over the turns left of the one it replaces. No
// turn end lies between the two calls, so the rain gets the sandstorm's full 5.
TEST_F(WeatherTest, ZeroDurationKeepsThePreviousOne) {
  QVBattleDataMgr::m_staTurnCount = 3;
  ASSERT_TRUE(W::ChangeToWeather(W::BWSandstorm, false, 5));
  ASSERT_TRUE(W::ChangeToWeather(W::BWRain, false, 0));
  EXPECT_EQ(W::DurationRound(), 5);
  EXPECT_EQ(W::PreWeather(), W::BWSandstorm);
}

TEST_F(WeatherTest, OrdinaryWeatherCannotReplaceASpecialOneButNoneCan) {
  ASSERT_TRUE(W::ChangeToWeather(W::BWHeavyRain, true, W::INFINIT_ROUND));
  // Drops the event of the heavy rain, so that an empty list afterwards shows that the refused
  // change sent nothing.
  changes.clear();
  EXPECT_FALSE(W::ChangeToWeather(W::BWRain, true, 5));
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(W::CurrentWeather(), W::BWHeavyRain);
  // One special weather may replace another; the refusal above concerns ordinary ones.
  EXPECT_TRUE(W::ChangeToWeather(W::BWStrongWinds, false, W::INFINIT_ROUND));

  EXPECT_FALSE(W::RemoveSpecialWeather(W::BWHeavyRain));  // not the current one
  EXPECT_TRUE(W::RemoveSpecialWeather(W::BWStrongWinds));
  EXPECT_EQ(W::CurrentWeather(), W::BWNONE);
  // With the special weather gone, an ordinary one is accepted again.
  EXPECT_TRUE(W::ChangeToWeather(W::BWRain, false, 5));
}

TEST_F(WeatherTest, StartAndEndTextsAndTheChangeEvent) {
  QVBattleDataMgr::m_staTurnCount = 4;
  // The second argument asks for the dialog line, here the start line; RecoverWeather(true) does
  // the same for the end line.
  ASSERT_TRUE(W::ChangeToWeather(W::BWRain, true, 5));
  ASSERT_TRUE(W::RecoverWeather(true));
  EXPECT_EQ(tips, (std::vector<std::string>{"It started to rain!", "The rain stopped."}));
  // Fatal on purpose: the lines below index both entries.
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].current, W::BWRain);
  EXPECT_EQ(changes[0].previous, W::BWNONE);
  EXPECT_EQ(changes[0].duration, 5);
  EXPECT_EQ(changes[1].current, W::BWNONE);
  EXPECT_EQ(changes[1].previous, W::BWRain);
  EXPECT_EQ(changes[1].duration, 0);

  // Clearing the current weather zeroes it first: no end text, still an event.
  tips.clear();
  // With false the start line stays out as well, so the empty tips below cover both the setting
  // and the clearing.
  ASSERT_TRUE(W::ChangeToWeather(W::BWRain, false, 5));
  W::ClearWeather(W::BWRain);
  EXPECT_TRUE(tips.empty());
  EXPECT_EQ(changes.back().current, W::BWNONE);
}

// Each weather's line when it starts and when it ends (three have none at
// their end).
TEST_F(WeatherTest, EveryWeatherSaysItsStartAndEndLines) {
  uikit::Localization::Set("English", {{"WEATHER_MSG_TIPS11", "The sunlight turned bright."},
                                       {"WEATHER_MSG_TIPS2", "It started to rain!"},
                                       {"WEATHER_MSG_TIPS1", "The rain stopped."},
                                       {"WEATHER_MSG_TIPS3", "A sandstorm brewed!"},
                                       {"WEATHER_MSG_TIPS4", "The sandstorm subsided."},
                                       {"WEATHER_MSG_TIPS5", "It started to hail!"},
                                       {"WEATHER_MSG_TIPS6", "The hail stopped."},
                                       {"WEATHER_MSG_TIPS9", "A mist rolled in."},
                                       {"WEATHER_MSG_TIPS14", "The mist lifted."},
                                       {"WEATHER_MSG_TIPS10", "The sunlight turned scorching!"},
                                       {"WEATHER_MSG_TIPS12", "A downpour began!"},
                                       {"WEATHER_MSG_TIPS13", "A fierce gale blew up!"}});
  struct Row {
    W::BattleWeatherType weather;
    std::vector<std::string> lines;
  };
  // The lines in the order they are said. A row with a single entry expects RecoverWeather(true)
  // to add nothing, as for BWIntenseSunlight, BWExtremelyHarshSunlight, BWHeavyRain and
  // BWStrongWinds.
  const Row rows[] = {
      {W::BWIntenseSunlight, {"The sunlight turned bright."}},
      {W::BWRain, {"It started to rain!", "The rain stopped."}},
      {W::BWSandstorm, {"A sandstorm brewed!", "The sandstorm subsided."}},
      {W::BWHail, {"It started to hail!", "The hail stopped."}},
      {W::BWFog, {"A mist rolled in.", "The mist lifted."}},
      {W::BWExtremelyHarshSunlight, {"The sunlight turned scorching!"}},
      {W::BWHeavyRain, {"A downpour began!"}},
      {W::BWStrongWinds, {"A fierce gale blew up!"}},
  };
  for (const Row& row : rows) {
    // Each row starts from no weather. The tips are emptied after the clearing, so that no line
    // from it could count towards the row.
    W::ClearWeather();
    tips.clear();
    ASSERT_TRUE(W::ChangeToWeather(row.weather, true, 5)) << row.weather;
    ASSERT_TRUE(W::RecoverWeather(true)) << row.weather;
    EXPECT_EQ(tips, row.lines) << row.weather;
  }
}

TEST_F(WeatherTest, DefaultWeatherComesBackAtExpiryAndAtSceneClose) {
  // The default is what the field falls back to once a set weather is over, in place of BWNONE.
  W::SetDafaultWeather(W::BWFog);
  QVBattleDataMgr::m_staTurnCount = 2;
  ASSERT_TRUE(W::ChangeToWeather(W::BWRain, false, 5));
  // TurnEnd gets the turn as its argument, and the global counter stays at 2 meanwhile. The fifth
  // call, for turn 6, ends the rain.
  for (std::int32_t turn = 2; turn <= 6; ++turn) W::TurnEnd(turn);
  EXPECT_EQ(W::CurrentWeather(), W::BWFog);

  ASSERT_TRUE(W::ChangeToWeather(W::BWHail, false, 5));
  changes.clear();
  // Closing the scene restores the default silently: the hail moves to the previous weather, but
  // no WEATHER_CHANGE goes out.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  EXPECT_EQ(W::CurrentWeather(), W::BWFog);
  EXPECT_EQ(W::PreWeather(), W::BWHail);
  EXPECT_TRUE(changes.empty());

  // Without an argument, ClearWeather drops the default too; otherwise the fog would still be the
  // fallback.
  W::ClearWeather();
  EXPECT_EQ(W::DafaultWeather(), W::BWNONE);
  EXPECT_EQ(W::CurrentWeather(), W::BWNONE);
}

TEST_F(WeatherTest, SandstormAndHailSpareByElementAbilityHidingAndBossKind) {
  // Within a weather each row differs from the plain one in a single respect, so a failing row
  // points at one rule. Rows such as "slush rush in sand" and "sand veil in hail" show that an
  // ability which spares in one weather need not do so in the other.
  struct Case {
    const char* name;
    W::BattleWeatherType weather;
    std::int32_t element;
    std::int32_t ability;
    std::int32_t hiddenBy;  // a Dig or Dive effect, 0 for none
    bool enemyInMythical;
    bool hurt;
  } cases[] = {
      {"plain", W::BWSandstorm, kNormal, 0, 0, false, true},
      {"ground", W::BWSandstorm, kGround, 0, 0, false, false},
      {"rock", W::BWSandstorm, kRock, 0, 0, false, false},
      {"steel", W::BWSandstorm, kSteel, 0, 0, false, false},
      {"ice in sand", W::BWSandstorm, kIce, 0, 0, false, true},
      {"sand veil", W::BWSandstorm, kNormal, Ch::SandVeil, 0, false, false},
      {"sand rush", W::BWSandstorm, kNormal, Ch::SandRush, 0, false, false},
      {"sand force", W::BWSandstorm, kNormal, Ch::SandForce, 0, false, false},
      {"magic guard", W::BWSandstorm, kNormal, Ch::MagicGuard, 0, false, false},
      {"overcoat", W::BWSandstorm, kNormal, Ch::Overcoat, 0, false, false},
      {"thousand mega thunder", W::BWSandstorm, kNormal, Ch::ThousandMegaThunder, 0, false, false},
      {"slush rush in sand", W::BWSandstorm, kNormal, Ch::SlushRush, 0, false, true},
      {"dug in", W::BWSandstorm, kNormal, 0, QVCharacterBuffer::Dig, false, false},
      {"dived", W::BWSandstorm, kNormal, 0, QVCharacterBuffer::Dive, false, false},
      {"mythical boss", W::BWSandstorm, kNormal, 0, 0, true, false},
      {"plain in hail", W::BWHail, kNormal, 0, 0, false, true},
      {"ice", W::BWHail, kIce, 0, 0, false, false},
      {"rock in hail", W::BWHail, kRock, 0, 0, false, true},
      {"snow cloak", W::BWHail, kNormal, Ch::SnowCloak, 0, false, false},
      {"slush rush", W::BWHail, kNormal, Ch::SlushRush, 0, false, false},
      {"sand veil in hail", W::BWHail, kNormal, Ch::SandVeil, 0, false, true},
      {"ice body", W::BWHail, kNormal, Ch::IceBody, 0, false, false},
      {"mythical boss in hail", W::BWHail, kNormal, 0, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVInstanceItemInfo info;
    info.m_type = c.enemyInMythical ? QVInstanceType::E_TYPE_MYTHICAL : QVInstanceType::E_PVP;
    store_->m_currInstanceInfo = info;
    // The mythical rows place the creature on the enemy side, since the exemption under test is
    // that of the boss and not of the player's own team.
    QVBattlePlayerEntity* side = c.enemyInMythical ? enemy : player;
    TestCombatant* creature = AddCreature(side, c.name, 10, nullptr, true, c.element, -1, c.ability);  // 140 HP
    // 0 stands for no hiding effect, so a plain row gets no buffer at all.
    if (c.hiddenBy) GiveBuffer(creature, c.hiddenBy);
    W::SetCurrentWeather(c.weather);
    W::TurnEnd(5);
    // Integer division: 140 / 16 is 8, so a hurt creature ends at 132 and a spared one stays at
    // 140.
    EXPECT_EQ(creature->GetCurrHp(), c.hurt ? 140 - 140 / 16 : 140);
    // The next case has to find the field empty, or its storm would hit this creature too.
    side->RemoveEntity(creature);
  }
}

// The storm would take 8 from "Weak", who has 3 left: the HP stops at 0, and the faint is counted
// within the turn end, as no frame is run before the checks.
TEST_F(WeatherTest, DamageTextsIceBodyLineAndFaintAtOnce) {
  TestCombatant* weak = AddCreature(player, "Weak", 10, nullptr, true, kNormal);
  weak->SetCurrHp(3);
  TestCombatant* icy = AddCreature(enemy, "Icy", 10, nullptr, true, kNormal, -1, Ch::IceBody);
  FaintCounter faints;
  W::SetCurrentWeather(W::BWHail);
  W::TurnEnd(3);
  EXPECT_EQ(weak->GetCurrHp(), 0);
  EXPECT_EQ(faints.count, 1);
  // Already at full HP, so this shows that hail takes nothing and that the HP does not rise past
  // 140. The line about soaking up the hail is expected all the same.
  EXPECT_EQ(icy->GetCurrHp(), 140);
  // Searched for rather than compared as a list, so other lines and their order do not matter
  // here.
  EXPECT_NE(std::find(tips.begin(), tips.end(), "Weak is pelted by hail!"), tips.end());
  EXPECT_NE(std::find(tips.begin(), tips.end(), "Icy soaks up the hail."), tips.end());
}

TEST_F(WeatherTest, BerserkHolderPushedBelowHalfByWeatherIsMarked) {
  TestCombatant* berserk = AddCreature(player, "Mad", 10, nullptr, true, kNormal, -1, Ch::Berserk);
  berserk->SetCurrHp(72);  // half is 70; the storm takes 8
  W::SetCurrentWeather(W::BWSandstorm);
  // Calls the weather's turn end alone. The creature's own turn end, which would clear the mark
  // again, does not run here.
  W::TurnEnd(2);
  EXPECT_EQ(berserk->GetCurrHp(), 64);
  EXPECT_TRUE(berserk->m_isWeather);
}

TEST_F(WeatherTest, CloudNineHidesTheWeatherWhileItStillCountsDown) {
  TestCombatant* calm = AddCreature(player, "Calm", 10, nullptr, true, kNormal, -1, Ch::CloudNine);
  TestCombatant* other = AddCreature(enemy, "Other", 10, nullptr, true, kNormal);
  QVBattleDataMgr::m_staTurnCount = 2;
  ASSERT_TRUE(W::ChangeToWeather(W::BWSandstorm, false, 5));
  // GetCurrBattleWeather answers with what counts for a creature, CurrentWeather with what is set.
  // One holder hides the weather from the other side as well.
  EXPECT_EQ(W::GetCurrBattleWeather(other), W::BWNONE);
  EXPECT_FALSE(W::IsAffectWeatherBall());
  // Four turn ends pass without damage to either creature, yet they are counted: the fifth, for
  // turn 6, ends the storm on time.
  for (std::int32_t turn = 2; turn <= 5; ++turn) W::TurnEnd(turn);
  EXPECT_EQ(W::CurrentWeather(), W::BWSandstorm);
  EXPECT_EQ(other->GetCurrHp(), 140);
  EXPECT_EQ(calm->GetCurrHp(), 140);
  W::TurnEnd(6);
  EXPECT_EQ(W::CurrentWeather(), W::BWNONE);
}

TEST_F(WeatherTest, WeatherDamageRunsAheadOfTheCreaturesOwnTurnEnd) {
  // The creature enrolled after the weather: its own turn end clears the
  // weather flag the storm has just set.
  TestCombatant* berserk = AddCreature(player, "Mad", 10, nullptr, true, kNormal, -1, Ch::Berserk);
  berserk->SetCurrHp(72);
  ASSERT_FALSE(QVTurnReactions::Order().empty());
  W::SetCurrentWeather(W::BWSandstorm);
  QVTurnReactions::RunTurnEnd(2);
  // The two checks together prove the order. 64 HP shows that the storm struck, and the cleared
  // flag shows that the creature's own turn end came afterwards; the other way round the flag
  // would still be set.
  EXPECT_EQ(berserk->GetCurrHp(), 64);
  EXPECT_FALSE(berserk->m_isWeather);
}

TEST_F(WeatherTest, LeavingHolderTakesItsSpecialWeatherAlong) {
  TestCombatant* sea = AddCreature(player, "Sea", 10, nullptr, true, kNormal, -1, Ch::PrimordialSea);
  ASSERT_TRUE(W::ChangeToWeather(W::BWHeavyRain, false, W::INFINIT_ROUND));
  // Deactivating the object stands for leaving the field. The endless rain goes at once, without
  // waiting for a turn end.
  sea->gameObject()->SetActive(false);
  EXPECT_EQ(W::CurrentWeather(), W::BWNONE);
}

}  // namespace
