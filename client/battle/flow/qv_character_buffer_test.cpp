/*
 * Drives status effects through a small battle and checks what they leave behind: stages, turn
 * counts, tips, labels and visual events. The fixture tests add an effect to one of two creatures,
 * move turns or engine time forward, and then read the creature or what the fixture recorded. Time
 * matters in them, because a hosted effect has its first run in a later frame and tells its text
 * half a second after that. The table tests at the end skip the battle and compare type numbers
 * with hand-written lists, so a new or moved type has to be entered there as well.
 */
#include "client/battle/state/qv_character_buffer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <typeindex>
#include <utility>
#include <vector>

#include "client/battle/flow/qv_behaviour_buffers.h"
#include "client/battle/flow/qv_buffer_visuals.h"
#include "client/battle/flow/qv_lingering_buffers.h"
#include "client/battle/flow/qv_major_condition_buffers.h"
#include "client/battle/status_effect_test_support.h"

namespace {

using BT = QVCharacterBuffer;

class CharacterBufferTest : public StatusEffectTest {};

// When an effect ends by counting: added in the middle of a turn or between
// a turn end and the next turn start.
TEST_F(CharacterBufferTest, EndsAtTheTurnEndItsDurationReaches) {
  struct Case {
    bool midTurn;
    int32_t duration;
    // How many turn ends the effect is still listed after. An effect starts with a count of 1 and
    // each turn start adds one. Added mid-turn with duration 3, it meets the ends with 1, 2 and 3
    // and survives two. Added between turns with duration 4, it meets them with 2, 3 and 4 and
    // also survives two. The 10 of the negative durations is the loop's cap, meaning that it never
    // ended.
    int32_t turnEndsSurvived;
  } cases[] = {{true, 1, 0}, {true, 3, 2}, {false, 2, 0}, {false, 4, 2}, {true, -1, 10}, {false, -2, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "midTurn " << c.midTurn << " duration " << c.duration);
    if (c.midTurn) TurnStart();
    Add(m_self, BT::HelpingHand, c.duration);
    int survived = 0;
    if (c.midTurn) {
      // Closes the turn the effect was added in. Going straight to FullTurn would begin a new turn
      // first and count one too many.
      TurnEnd();
      if (Has(m_self, BT::HelpingHand)) ++survived;
    }
    // The cap stops the loop for effects that never end by counting.
    while (Has(m_self, BT::HelpingHand) && survived < 10) {
      FullTurn();
      if (Has(m_self, BT::HelpingHand)) ++survived;
    }
    EXPECT_EQ(survived, c.turnEndsSurvived);
    // The negative durations are still listed here. Removal destroys the host later, so a frame is
    // run to let that happen before the next case adds the same type.
    m_self->RemoveBuffer(BT::HelpingHand);
    engine::Engine::RunFrame();
  }
}

TEST_F(CharacterBufferTest, RestartKeepsTheCountAndRollsANewDuration) {
  TurnStart();
  BT* confused = Add(m_self, BT::Confused, 3);
  // Stands right after the add it belongs to; the same call after the restart supplies the
  // duration that m_durationTurn is compared with.
  ExpectRange(2, 4);
  TurnEnd();
  TurnStart();
  // 1 from being added and 1 from the turn start; the turn end in between adds nothing.
  EXPECT_EQ(confused->m_turnCount, 2);
  // Adding a type that is already there hands back the same object restarted, so the pointer stays
  // valid and the list keeps one entry.
  EXPECT_EQ(Add(m_self, BT::Confused, 3), confused);
  EXPECT_EQ(confused->m_turnCount, 2);
  EXPECT_EQ(confused->m_durationTurn, ExpectRange(2, 4));
  EXPECT_EQ(m_self->BufferList().size(), 1u);
}

TEST_F(CharacterBufferTest, StageChangesFollowAbilitiesAndClamp) {
  Texts({{"BATTLE_DLG_10015", "{0} up {1}"}});
  // Set before the effect is added, because SetInfo reads the ability once, when it binds the
  // record.
  m_self->SetCurrCharacteristicId(QVCharacteristicIds::Contrary);
  Add(m_self, BT::IncreasePhysicalAtkLv, -1, m_self, 0, 1);
  EXPECT_EQ(m_self->AttackLevel(), -1);
  EXPECT_TRUE(Tipped("BATTLE_DLG_201"));
  engine::Engine::RunFor(0.5);
  // The stage went down by one, but the tip is that of the raising type with the record's own
  // value: the text does not follow the ability.
  EXPECT_TRUE(Tipped("Zibble up 1"));

  m_foe->SetCurrCharacteristicId(QVCharacteristicIds::Simple);
  Add(m_foe, BT::IncreaseSpeedLv, -1, m_foe, 0, 1);
  // Simple doubles 1 to 2. The stored stage is read, since the speed getter may be adjusted by
  // abilities.
  EXPECT_EQ(m_foe->m_speedLevelValue, 2);

  // Takes Contrary away again, so the +2 below reaches the defence stage unchanged.
  m_self->SetCurrCharacteristicId(0);
  m_self->DefenseLevel(6);
  BT* up = m_self->AddBufferInner(Info(BT::IncreasePhysicalDefLv, -1, 7, 2), m_self, 0);
  EXPECT_EQ(m_self->DefenseLevel(), 6);
  // The stage setter clamps at 6, while the effect still records the full 2 it asked for.
  EXPECT_EQ(up->m_propertyValue, 2);
}

TEST_F(CharacterBufferTest, EquipmentStageEffectLowersDefencesBeforeItEnds) {
  Add(m_self, BT::EQ_ADD_ATK_SATK_SUB_AB_LV, 1);
  // No turn start is needed: the count of 1 already reaches the duration of 1, so this end adds
  // the two defence drops and finishes the effect.
  TurnEnd();
  EXPECT_FALSE(Has(m_self, BT::EQ_ADD_ATK_SATK_SUB_AB_LV));
  EXPECT_EQ(m_self->DefenseLevel(), -1);
  EXPECT_EQ(m_self->SpecDefenseLevel(), -1);
}

TEST_F(CharacterBufferTest, StartTextComesHalfASecondLaterOnceAfterQuickRestarts) {
  Texts({{"BATTLE_DLG_10018", "{0} accuracy {1}"}, {"BATTLE_DLG_10010", "{0} burned"}});
  Add(m_self, BT::DecreaseHitRateLv, -1, nullptr, 0, -2);
  // The first run has set the timer by now, but half a second has not passed.
  EXPECT_FALSE(Tipped("Zibble accuracy 2"));
  engine::Engine::RunFor(0.25);
  // A restart has no first run to wait for; a bare frame could jump the clock.
  m_self->AddBufferInner(Info(BT::DecreaseHitRateLv, -1, 1, -2), nullptr, 0);
  // The restart at 0.25 s moved the text from 0.5 s to 0.75 s. At 0.55 s the first timer would
  // have fired, so an empty list proves it was cancelled; at 0.85 s the text has come once, with
  // -2 shown as 2.
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(m_tips.empty());
  engine::Engine::RunFor(0.3);
  EXPECT_EQ(m_tips, std::vector<std::string>{"Zibble accuracy 2"});

  m_tips.clear();
  Add(m_self, BT::IncreaseHitRateLv, -1);
  engine::Engine::RunFor(1);
  EXPECT_TRUE(m_tips.empty());  // 2008 has no start text

  BT::Info passive = Info(BT::Burn, -1);
  // A passive effect shows neither tip nor label, but its start effect is still sent, so the
  // single event expected below is that one.
  passive.m_isPassive = true;
  passive.m_effectStart.ensure().m_path = "Effects/Buff/Fire_Start";
  std::vector<QVBufferVisual> shown;
  events::Messenger::AddListener<QVBufferVisual>(QVBattleVisualEvent::E_BUFFER_VISUAL, this,
                                                 [&](const QVBufferVisual& v) { shown.push_back(v); });
  m_foe->AddBufferInner(passive, nullptr, 0);
  engine::Engine::RunFor(1);
  EXPECT_TRUE(m_tips.empty());
  EXPECT_TRUE(std::find(m_labels.begin(), m_labels.end(), BT::Burn) == m_labels.end());
  ASSERT_EQ(shown.size(), 1u);
  // The event carries the last part of the path, not the whole of it.
  EXPECT_EQ(shown[0].m_asset, "Fire_Start");
}

TEST_F(CharacterBufferTest, LingeringEffectsWaitTheirDelayAndLeaveOnce) {
  BT::Info info = Info(BT::Curse, 1);
  auto& glow = info.m_effectInList.emplace_back();
  glow.m_path = "Effects/Buff/Curse_Glow";
  // The delays run one after the other. The glow comes at 0.4 s and the material, with no delay of
  // its own, right behind it, so both are out by 0.5 s.
  glow.m_delay = 0.4f;
  glow.m_anchor = 2;
  auto& mat = info.m_effectInList.emplace_back();
  mat.m_path = "Materials/CurseOverlay";
  mat.m_isMat = true;
  info.m_effectOut.ensure().m_path = "Effects/Buff/Curse_Out";
  std::vector<QVBufferVisual> shown;
  events::Messenger::AddListener<QVBufferVisual>(QVBattleVisualEvent::E_BUFFER_VISUAL, this,
                                                 [&](const QVBufferVisual& v) { shown.push_back(v); });
  TurnStart();
  BT* curse = m_self->AddBufferInner(info, m_foe, 0);
  // Lets the host's first run start the routine. Nothing may show yet, as the glow's delay has
  // only begun.
  engine::Engine::RunFrame();
  EXPECT_TRUE(shown.empty());
  engine::Engine::RunFor(0.5);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].m_kind, QVBufferVisual::Kind::E_IN_EFFECT);
  // Anchor 2 puts the effect at half the owner's height; no anchor offset is given, so nothing
  // else is added.
  EXPECT_FLOAT_EQ(shown[0].m_localPosition.y, m_self->m_height * 0.5f);
  // Materials are remembered by their full path, unlike effects, which go by their asset name.
  EXPECT_EQ(curse->m_effectMatList, std::vector<std::string>{"Materials/CurseOverlay"});
  shown.clear();
  // Duration 1 against a count of 1: this turn end finishes the curse and with it takes its
  // visuals down.
  TurnEnd();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].m_kind, QVBufferVisual::Kind::E_REMOVE_EFFECTS);
  // One event names all lingering effects to remove. The overlay is missing from this list because
  // materials travel in a list of their own.
  EXPECT_EQ(shown[0].m_effects, std::vector<std::string>{"Curse_Glow"});
  EXPECT_EQ(shown[1].m_kind, QVBufferVisual::Kind::E_OUT_EFFECT);
  // The out effect follows the removal and keeps its whole path, where a start effect is cut down
  // to the asset name.
  EXPECT_EQ(shown[1].m_asset, "Effects/Buff/Curse_Out");
}

TEST_F(CharacterBufferTest, TypeGroupsAndIndexMaps) {
  EXPECT_EQ(BT::GetDecAbilityLvBuffTypeByIndex(4), BT::DecreaseHitRateLv);
  EXPECT_EQ(BT::GetIncAbilityLvBuffTypeByIndex(6), BT::IncreaseDodgeLv);
  // Capturing begins before the two calls with a bad index, so that their errors are caught. Each
  // of them answers E_MAX and not a usable type.
  engine::LogCapture log;
  EXPECT_EQ(BT::GetDecAbilityLvBuffTypeByIndex(7), BT::E_MAX);
  EXPECT_EQ(BT::GetIncAbilityLvBuffTypeByIndex(-1), BT::E_MAX);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "index 7"));
  EXPECT_TRUE(BT::IsDebuff(BT::E_IN_STUN));
  // Burn belongs to the exception group and not to this one; the two groups share no type.
  EXPECT_FALSE(BT::IsDebuff(BT::Burn));
  EXPECT_FALSE(BT::IsCommonBuff(BT::E_INCREASE_HIT_HEART_RATE));
  EXPECT_TRUE(BT::IsCommonDebuff(BT::E_REDUCE_HIT_RATE));
}

// Each type is made as its own kind; the lowest and highest types with a
// kind, those between kinds and those outside them all get what they should.
TEST_F(CharacterBufferTest, EachTypeIsMadeAsItsKind) {
  struct Case {
    int32_t type;
    std::type_index kind;
  } cases[] = {
      {BT::Burn, typeid(QVBurnBuffer)},
      {BT::Sleep, typeid(QVSleepBuffer)},
      {BT::Poison, typeid(QVPoisonBuffer)},
      {BT::Yawn, typeid(QVYawnBuffer)},
      {BT::Encore, typeid(QVEncoreBuffer)},
      {BT::ContinuousSkill, typeid(QVThrashBuffer)},
      {BT::DoomDesire, typeid(QVDoomDesireBuffer)},
      {BT::FutureSight, typeid(QVFutureSightBuffer)},
      {BT::FATE_FIGHT_ADD_HP_ROUND, typeid(QVFateAddHpBuffer)},
      {BT::E_START, typeid(QVCharacterBuffer)},
      {BT::DecreaseSpeedLv, typeid(QVCharacterBuffer)},
      {BT::IncreasePhysicalAtkLv, typeid(QVCharacterBuffer)},
      {BT::Dead, typeid(QVCharacterBuffer)},
      {BT::Stiff, typeid(QVCharacterBuffer)},
      {BT::FATE_FIGHT_AVOID_NORMAL_ATTACK, typeid(QVCharacterBuffer)},
      {BT::E_IN_STUN, typeid(QVCharacterBuffer)},
      {-1, typeid(QVCharacterBuffer)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    // Made without Attach: no owner, host or first run, so only the choice of class is tested.
    const std::unique_ptr<QVCharacterBuffer> made = BT::CreateKind(c.type);
    ASSERT_NE(made, nullptr);
    // typeid of the object, not of the pointer, gives its real class. The match is exact: a
    // derived class where the plain one is expected fails too.
    EXPECT_EQ(std::type_index(typeid(*made)), c.kind);
  }
}

// The start text and HP-bar label of every type the start-text table lists,
// with a stage value of -2 (shown as 2), and of types next to the listed ones
// (no text, no label). A plain effect shows them, so no type's own rules run.
TEST_F(CharacterBufferTest, EveryTypeShowsTheStartTextAndLabelOfItsRow) {
  // One group of types that behave alike. When `keys` is filled it runs parallel to `types`, so
  // the third key belongs to the third type and a type added to one needs its key in the other.
  struct Row {
    std::vector<int32_t> types;
    std::vector<const char*> keys;  // per type; empty: no text
    bool withValue;
    bool label;
  };
  const std::vector<Row> rows = {
      {{1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008},
       {"BATTLE_DLG_10004", "BATTLE_DLG_10003", "BATTLE_DLG_10035", "BATTLE_DLG_10005", "BATTLE_DLG_10016",
        "BATTLE_DLG_10030", "BATTLE_DLG_10022", "BATTLE_DLG_10018"},
       true, false},
      {{2001, 2002, 2003, 2004, 2005, 2006, 2007},
       {"BATTLE_DLG_10015", "BATTLE_DLG_10017", "BATTLE_DLG_10014", "BATTLE_DLG_10023", "BATTLE_DLG_10019",
        "BATTLE_DLG_10013", "BATTLE_DLG_10020"},
       true, false},
      {{2008}, {}, false, false},
      {{3001, 3002, 3003, 3004, 3005},
       {"BATTLE_DLG_10010", "BATTLE_DLG_10011", "BATTLE_DLG_10001", "BATTLE_DLG_10012", "BATTLE_DLG_10008"}, false,
       true},
      {{4001, 4002}, {"BATTLE_DLG_10009", "BATTLE_DLG_10029"}, false, true},
      {{4003, 4007, 4008, 4009, 4010, 4011, 4016, 4017, 4018, 4019, 4022, 5012, 5016, 9005},
       {"BATTLE_DLG_BUFFER_4003", "BATTLE_DLG_BUFFER_4007", "BATTLE_DLG_BUFFER_4008", "BATTLE_DLG_BUFFER_4009",
        "BATTLE_DLG_BUFFER_4010", "BATTLE_DLG_BUFFER_4011", "BATTLE_DLG_BUFFER_4016", "BATTLE_DLG_BUFFER_4017",
        "BATTLE_DLG_BUFFER_4018", "BATTLE_DLG_BUFFER_4019", "BATTLE_DLG_BUFFER_4022", "BATTLE_DLG_BUFFER_5012",
        "BATTLE_DLG_BUFFER_5016", "BATTLE_DLG_BUFFER_9005"},
       false, true},
      {{4004, 4005, 4014, 4021, 4024, 4025, 5002, 5004, 5019, 5024, 5025, 5029, 6001, 6002}, {}, false, true},
      {{1000, 1009, 2000, 2009, 3000, 3006, 4006, 4012, 4023, 5001, 5003, 5030, 6003, 9004, 9006, 111001}, {}, false,
       false},
  };
  // Each key reads back as its own text, so a swapped key shows.
  std::map<std::string, std::string, std::less<>> texts;
  for (const Row& r : rows)
    for (const char* key : r.keys) texts[key] = std::string(key) + (r.withValue ? " {0} by {1}" : " {0}");
  // Has to come before the loop below, which formats through these texts: for type 1001 the tip
  // reads "BATTLE_DLG_10004 Zibble by 2".
  Texts(std::move(texts));

  for (const Row& r : rows)
    for (size_t i = 0; i < r.types.size(); ++i) {
      const int32_t type = r.types[i];
      SCOPED_TRACE(testing::Message() << "type " << type);
      m_tips.clear();
      m_labels.clear();
      // Built bare, with no host and no turn enrolment. ShowBuffText is called directly, so no
      // half second has to pass.
      auto effect = std::make_unique<QVCharacterBuffer>();
      effect->m_owner = m_self;
      effect->m_info = Info(type, -1, 1, -2);
      effect->ShowBuffText();
      if (r.keys.empty()) {
        // The message is built only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(m_tips.empty()) << m_tips.front();
      } else {
        const std::string key = r.keys[i];
        EXPECT_EQ(m_tips, std::vector<std::string>{key + (r.withValue ? " Zibble by 2" : " Zibble")});
      }
      // Compares the whole list, so a missing label, a second one or one for another type all
      // fail.
      EXPECT_EQ(m_labels, r.label ? std::vector<int32_t>{type} : std::vector<int32_t>{});
    }
}

// Each class-level type test against its listed types, over every type
// number near the listed ones (so a neighbour let in or a listed one left
// out both show), and the maps over their whole domain.
TEST(CharacterBufferTypeTests, EachTestHoldsForExactlyItsListedTypes) {
  // Both ends are included: range(3001, 3005) holds five types.
  auto range = [](std::int32_t lo, std::int32_t hi) {
    std::vector<std::int32_t> v;
    for (std::int32_t t = lo; t <= hi; ++t) v.push_back(t);
    return v;
  };
  // A set, so parts may overlap and their order does not matter.
  auto join = [](std::initializer_list<std::vector<std::int32_t>> parts) {
    std::set<std::int32_t> out;
    for (const auto& p : parts) out.insert(p.begin(), p.end());
    return out;
  };
  using V = std::vector<std::int32_t>;
  std::vector<std::int32_t> probe;
  // Only numbers in these spans are tried. A type listed in a row below but lying outside all of
  // them would never be checked, so a new block of types needs its span here, with some room on
  // both sides.
  for (auto [lo, hi] : {std::pair{999, 1010}, {1999, 2010}, {2999, 3010}, {3999, 4030}, {4999, 5030},
                        {5999, 6020}, {20000, 20030}, {110999, 111012}, {111999, 112012}, {112999, 113007},
                        {113999, 114020}, {114099, 114102}})
    for (std::int32_t t : range(lo, hi)) probe.push_back(t);

  struct Row {
    const char* name;
    // Plain function pointers, which works because the tests are static members; that also lets
    // one from QVCharacterEntity stand among those of the effect class.
    bool (*test)(std::int32_t);
    std::set<std::int32_t> listed;
  };
  const Row rows[] = {
      {"IsExceptionBuffer", &BT::IsExceptionBuffer, join({range(3001, 3005)})},
      {"IsExceptionBufferNotSleep", &BT::IsExceptionBufferNotSleep, join({range(3001, 3004)})},
      {"IsSuperExceptionBuffer", &BT::IsSuperExceptionBuffer, join({range(3001, 3005), V{4001}})},
      {"IsDebuff", &BT::IsDebuff,
       join({range(111001, 111005), V{111007, 111008}, range(112008, 112010), range(113001, 113003), V{113005},
             V{114001, 114002, 114101}})},
      {"IsCommonBuff", &BT::IsCommonBuff, join({range(112001, 112005), V{112007, 112008}, range(111008, 111010)})},
      {"IsCommonDebuff", &BT::IsCommonDebuff, join({range(111001, 111005), V{111007, 111008}, range(112008, 112010)})},
      {"IsFateBuff", &BT::IsFateBuff, join({range(20007, 20025)})},
      {"IsUnmovableDebuff", &QVCharacterEntity::IsUnmovableDebuff, join({range(113002, 113005), V{114101}})},
      {"IsReduceAbilityBuffer", &BT::IsReduceAbilityBuffer, join({range(1001, 1005), V{1007, 1008}})},
      {"IsDescreaseAbilityLvBuffer", &BT::IsDescreaseAbilityLvBuffer, join({range(1001, 1005), V{1007, 1008}})},
      {"IsIncreaseAbilityLvBuffer", &BT::IsIncreaseAbilityLvBuffer, join({range(2001, 2005), V{2007, 2008}})},
      {"IsAbilityLvBuffer", &BT::IsAbilityLvBuffer,
       join({range(1001, 1005), V{1007, 1008}, range(2001, 2005), V{2007, 2008}})},
      {"CanPassToNextPlayerByBatonPass", &BT::CanPassToNextPlayerByBatonPass,
       join({V{4001, 4004, 4008, 4009, 4012, 4014, 4015, 4016, 5002, 5015, 5016, 5019, 5022}})},
      {"IsNeedToShow", &BT::IsNeedToShow,
       join({range(3001, 3005), range(4001, 4005), range(4007, 4011), V{4014}, range(4016, 4019),
             V{4021, 4024, 4025, 5002, 5004, 5012, 5016, 5019, 5024, 5025, 6001, 6002}})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both directions in one comparison: a listed type must answer true and every other probed
    // number false. The number is printed on failure, next to the row's name.
    for (std::int32_t t : probe) EXPECT_EQ(row.test(t), row.listed.count(t) == 1) << t;
  }

  // Passive numbers 1 to 10 map to a type, with 3 and 4 sharing one. The last two pairs lie just
  // outside on either side and both give 20026.
  const std::pair<std::int32_t, std::int32_t> passive[] = {{1, 112001}, {2, 112003}, {3, 112002}, {4, 112002},
                                                           {5, 112008}, {6, 112007}, {7, 112005}, {8, 111008},
                                                           {9, 111009}, {10, 111010}, {0, 20026}, {11, 20026}};
  for (auto [type, buff] : passive) EXPECT_EQ(BT::GetPassiveBuffType(type), buff) << type;
  // Indexed by ability, and not in numeric order: index 4 is 2008, before 2005 at index 5 and 2007
  // at index 6. The lowering list below has the same order, so one index names the same ability in
  // both.
  const std::int32_t inc[] = {2001, 2002, 2003, 2004, 2008, 2005, 2007};
  const std::int32_t dec[] = {1001, 1002, 1003, 1004, 1008, 1005, 1007};
  for (std::int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(BT::GetIncAbilityLvBuffTypeByIndex(i), inc[i]) << i;
    EXPECT_EQ(BT::GetDecAbilityLvBuffTypeByIndex(i), dec[i]) << i;
  }
}

}  // namespace
