// The ranged combatant's skill flows: attack, charging and storing skills,
// delayed hits, the clip fallbacks, status and healing skills.

#include "client/battle/flow/qv_common_range_entity.h"

#include <any>

#include "client/battle/battle_test_support.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/core/qv_model_parts.h"
#include "platform/engine/log.h"

namespace {

using BT = QVCharacterBuffer;
using SI = QVSkillInfo;
using Weather = WeatherMgr::BattleWeatherType;

// Puts one creature on each side, user_ for the player and foe_ for the enemy, and lets a test
// drive skills through simulated engine time. Results are read from the creatures, from the PP of
// the skill passed in and from tips_. A test that uses several skills must clear tips_ in between,
// or a line from an earlier use can satisfy or break a later check.
class RangeEntityTest : public BattleSidesTest {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    // A generator made with the same seed before each test keeps the random rolls of one test from
    // depending on how many rolls an earlier test made.
    QVGameUtils::CreateGameRandom(1);
    // Registered before the creatures exist, so a dialog line broadcast while they join the battle
    // would land in tips_ too.
    events::Messenger::AddListener(QVMacro::CST_BATTLE_UPDATE_DIALOG, this, &RangeEntityTest::OnTip);
    player_ = AddSide(CampType::E_PLAYER, 1);
    enemy_ = AddSide(CampType::E_ENEMY, 2);
    user_ = AddCreature<QVCommonRangeEntity>(player_, "Pip", 10);
    foe_ = AddCreature<QVCommonRangeEntity>(enemy_, "Rox", 10);
  }
  void TearDown() override {
    // Must name the same object and method as in SetUp. Without it the messenger would keep a
    // pointer to a fixture that is destroyed after the test.
    events::Messenger::RemoveListener(QVMacro::CST_BATTLE_UPDATE_DIALOG, this, &RangeEntityTest::OnTip);
    BattleSidesTest::TearDown();
  }
  // Takes both arguments because the message carries both, but keeps the text alone: the tests
  // cannot tell over which creature a line was shown.
  void OnTip(std::string text, QVCharacterEntity* /*about*/) { tips_.push_back(std::move(text)); }
  bool Tipped(const std::string& text) const { return std::find(tips_.begin(), tips_.end(), text) != tips_.end(); }

  // Builds a fresh skill with 10 PP, so a 9 after a use means exactly one PP was paid. The
  // projectile list stays empty: FireVolley then creates nothing, and a test that needs a computed
  // hit adds entries itself.
  std::shared_ptr<QVSkillInfo> MakeSkill(std::int32_t id, SI::EffectType type, std::vector<std::int32_t> modes = {}) {
    auto skill = std::make_shared<QVSkillInfo>();
    skill->m_id = id;
    skill->m_eEffectType = static_cast<std::int32_t>(type);
    // The class follows from the effect: a magical attack becomes special, a physical one
    // physical, and the rest, such as E_BUFF, E_DEBUFF and E_HEALING, fall through to status.
    skill->m_classType = static_cast<std::int32_t>(
        type == SI::EffectType::E_MAGICAL_ATTACK ? SI::ClassType::E_SPECIAL
        : type == SI::EffectType::E_PYSICAL_ATTACK ? SI::ClassType::E_PHYSICAL
                                                   : SI::ClassType::E_STATUS);
    skill->m_modeList = std::move(modes);
    // The strike and the preparation get different clip names, so m_currSkillAnimName tells which
    // of the two a flow played: "hit" for a strike, "buffact" for a charging or storing turn.
    skill->m_animName = "hit";
    skill->m_preAnimName = "buffact";
    skill->m_currPPVal = skill->m_maxPPVal = 10;
    skill->m_skillPower = 80;
    skill->m_hitRate = 1;
    skill->m_attackPriority = 1;  // the opponent in front, as target finding picks it
    skill->Owner(user_);
    return skill;
  }
  // A status or healing skill that target finding aims at the user alone.
  std::shared_ptr<QVSkillInfo> MakeSelfSkill(std::int32_t id, SI::EffectType type) {
    auto skill = MakeSkill(id, type);
    skill->m_attackPriority = QVBattlePriority::E_SELF;
    return skill;
  }
  static LocalDataProto::QVCharacterProfBuffInfo Entry(std::int32_t type, std::int32_t turns = 2) {
    LocalDataProto::QVCharacterProfBuffInfo entry;
    entry.m_buffType = type;
    entry.m_hitRate = 1;
    entry.m_durationTurn = turns;
    return entry;
  }

  // The action finds the targets itself, from the skill's attack priority.
  void Use(const std::shared_ptr<QVSkillInfo>& skill) {
    // The target list is emptied after the skill is set and before the action starts, so the
    // action begins without targets left over from an earlier use in the same test.
    user_->SetCurrUseSkillInfo(skill);
    user_->ClearTargetList();
    user_->DoBattleAction();
  }
  // Every stage but speed at `level`.
  static void SetStages(QVCharacterEntity* c, std::int32_t level, std::int32_t speed) {
    // Six stages share one value and speed has its own, which lets a test leave speed as the
    // single stage that can still rise.
    c->AttackLevel(level);
    c->DefenseLevel(level);
    c->SpecAttackLevel(level);
    c->SpecDefenseLevel(level);
    c->AccuracyLevelValue(level);
    c->EvasionLevelValue(level);
    c->SpeedLevel(speed);
  }
  bool UserIdle() const {
    // Compares against the shared idle state object, so this tells that a flow has ended but not
    // why: a finished skill and a failed one look the same here.
    return user_->m_stateMachine.CurrStateEquals(
        QVCharacterEntity::StateInstance<QVCharacterEntity::QVCharacterEntity_IdleState>());
  }
  // Idle, and the flow's last frame run.
  bool RunToIdle(double seconds = 10) {
    // The time limit turns a flow that hangs into a failed check. Idle is tested again after
    // another 0.1 seconds, so a flow that touches idle and leaves it at once does not pass.
    const bool idle = engine::Engine::RunUntil([this] { return UserIdle(); }, seconds);
    engine::Engine::RunFor(0.1);
    return idle && UserIdle();
  }

  // As RunToIdle, keeping the last targets the flow held: the end of the
  // action clears them.
  bool RunToIdleNotingTargets(QVCharacterEntity::EntityList& held) {
    held.clear();
    const bool idle = engine::Engine::RunUntil(
        [&] {
          // Runs at each poll before the idle test and copies only a list that has entries. The
          // clearing at the end of the action therefore cannot overwrite the last targets noted.
          if (user_->F_GetTargetListCount() > 0) held = *user_->F_GetTargetList();
          return UserIdle();
        },
        10);
    engine::Engine::RunFor(0.1);
    return idle && UserIdle();
  }

  QVBattlePlayerEntity* player_ = nullptr;
  QVBattlePlayerEntity* enemy_ = nullptr;
  QVCommonRangeEntity* user_ = nullptr;
  QVCommonRangeEntity* foe_ = nullptr;
  std::vector<std::string> tips_;
};

// ---- attacking skills ----

// A creature that faints while its own skill plays out (recoil, a drain)
// stays fainted: the end of the skill does not send it back through idle
// into a second faint.
TEST_F(RangeEntityTest, FaintingDuringItsOwnSkillFaintsOnce) {
  FaintCounter faints;
  auto tackle = MakeSkill(SI::Tackle, SI::EffectType::E_PYSICAL_ATTACK);
  Use(tackle);
  // This is in the middle of the skill: PlainAttackWindsUpThenReturnsToIdleWithOnePpSpent shows
  // the same skill still running at 0.6 seconds.
  engine::Engine::RunFor(0.3);
  ASSERT_FALSE(UserIdle());
  // The faint is counted inside this call, as the next check runs before any further frame. A
  // second count could thus come only from the rest of the skill's flow.
  user_->SetCurrHp(0, true, true);
  ASSERT_EQ(faints.count, 1);
  // Five seconds reach far past the end of the skill, which a plain attack reaches within about
  // 1.1 seconds, so whatever runs at that end has had its turn.
  engine::Engine::RunFor(5);
  EXPECT_EQ(faints.count, 1);
  EXPECT_EQ(user_->GetBattleState(), QVEntityBattleState::E_DEAD);
  EXPECT_EQ(player_->GetDeathEntityCount(), 1);
}

TEST_F(RangeEntityTest, PlainAttackWindsUpThenReturnsToIdleWithOnePpSpent) {
  auto tackle = MakeSkill(SI::Tackle, SI::EffectType::E_PYSICAL_ATTACK);
  Use(tackle);
  // Together with the 0.5 seconds below this brackets the flow: at 0.6 seconds it still winds up
  // with all 10 PP, and by about 1.1 seconds it is idle with 9. PP is therefore paid late in the
  // flow and not when the action starts.
  engine::Engine::RunFor(0.6);
  EXPECT_FALSE(UserIdle());
  EXPECT_EQ(tackle->m_currPPVal, 10);
  ASSERT_TRUE(RunToIdle(0.5));
  EXPECT_EQ(tackle->m_currPPVal, 9);
  EXPECT_EQ(user_->m_currSkillAnimName, "hit");
  // The adjustments went to a copy of the skill.
  ASSERT_NE(user_->m_currSkillClone, nullptr);
  // The copy matters because HandleSpeSkill scales power and rewrites the mode and projectile
  // lists. Done on the skill itself, those changes would pile up from one use to the next. PP is
  // the exception and is counted on the skill passed in.
  EXPECT_NE(user_->m_currSkillClone.get(), tackle.get());
}

TEST_F(RangeEntityTest, NoTargetsGoesBackToIdleAfterTheDelay) {
  // The opponent's field is empty: the front search finds no list at all,
  // the spread search an empty one; the skill checks block both.
  struct Case {
    std::int32_t skillId;
    bool failedAction;
  };
  const Case cases[] = {{SI::Tackle, true}, {SI::Earthquake, true}};
  enemy_->RemoveEntity(foe_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skillId);
    tips_.clear();
    auto skill = MakeSkill(c.skillId, SI::EffectType::E_PYSICAL_ATTACK);
    Use(skill);
    // Checked before any frame has run, so the failure line must come from the call to Use itself.
    // It and the line below exclude each other: a failed action shows the first and not the
    // second.
    EXPECT_EQ(Tipped(uikit::Localization::Format("BATTLE_TIP_009", "Pip", skill->m_name)), c.failedAction);
    EXPECT_EQ(Tipped(uikit::Localization::Format("BATTLE_DLG_003", "Pip", skill->m_name)), !c.failedAction);
    // Still busy after 1.7 seconds and idle after 1.9, so the delay before a failed action ends
    // lies between the two. Changing that delay in the flow means changing both numbers here.
    engine::Engine::RunFor(1.7);
    EXPECT_FALSE(UserIdle());
    engine::Engine::RunFor(0.2);
    EXPECT_TRUE(UserIdle());
    // The list must be gone and not merely empty, and the failed use costs no PP.
    EXPECT_FALSE(user_->F_GetTargetList().has_value());
    EXPECT_EQ(skill->m_currPPVal, 10);
  }
}

TEST_F(RangeEntityTest, SolarBeamChargesThenFiresOnTheNextUse) {
  auto beam = MakeSkill(SI::SolarBeam, SI::EffectType::E_MAGICAL_ATTACK, {6});
  beam->m_buffInfoList.push_back(Entry(BT::EnergyCharge));

  Use(beam);
  ASSERT_TRUE(RunToIdle());
  EXPECT_TRUE(user_->HaveEnegryChargeBuffer());
  EXPECT_EQ(user_->m_currSkillAnimName, "buffact");
  EXPECT_TRUE(Tipped(uikit::Localization::Format("BATTLE_DLG_10007", "Pip")));
  EXPECT_EQ(beam->m_currPPVal, 9);  // paid on the charging turn

  // The same skill object is used again, so its PP runs on: 10 to 9 on the charging turn and still
  // 9 after the release. The first turn's line must be cleared, as the second use is checked for
  // not showing it.
  tips_.clear();
  Use(beam);
  ASSERT_TRUE(RunToIdle());
  EXPECT_FALSE(user_->HaveEnegryChargeBuffer());
  EXPECT_EQ(user_->m_currSkillAnimName, "hit");
  EXPECT_FALSE(Tipped(uikit::Localization::Format("BATTLE_DLG_10007", "Pip")));
  EXPECT_EQ(beam->m_currPPVal, 9);
}

TEST_F(RangeEntityTest, ChargingSkillsReleaseAtOnceInStrongSunlight) {
  struct Case {
    std::int32_t skillId;
    Weather weather;
    bool fires;
  };
  // Solar Beam skips its charging turn in both kinds of sunlight, Solar Blade in the extreme kind
  // alone. The rain row shows that a weather other than sunlight does not shorten the charge.
  const Case cases[] = {
      {SI::SolarBeam, WeatherMgr::BWIntenseSunlight, true},
      {SI::SolarBeam, WeatherMgr::BWExtremelyHarshSunlight, true},
      {SI::SolarBlade, WeatherMgr::BWExtremelyHarshSunlight, true},
      {SI::SolarBlade, WeatherMgr::BWIntenseSunlight, false},
      {SI::SolarBeam, WeatherMgr::BWRain, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.skillId) + " in " + std::to_string(c.weather));
    // A row that only charges leaves its charge on the user. Without this, the charge from the
    // fourth row would let the fifth fire at once and its expected "buffact" would fail.
    user_->BufferList().clear();
    WeatherMgr::SetCurrentWeather(c.weather);
    auto skill = MakeSkill(c.skillId, SI::EffectType::E_MAGICAL_ATTACK, {6});
    skill->m_buffInfoList.push_back(Entry(BT::EnergyCharge));
    Use(skill);
    ASSERT_TRUE(RunToIdle());
    EXPECT_EQ(user_->HaveEnegryChargeBuffer(), !c.fires);
    EXPECT_EQ(user_->m_currSkillAnimName, c.fires ? "hit" : "buffact");
    // An immediate release holds no charge at the PP test and pays nothing.
    EXPECT_EQ(skill->m_currPPVal, c.fires ? 10 : 9);
  }
}

TEST_F(RangeEntityTest, BideStoresForTwoTurnsThenStrikesTheLastAttacker) {
  QVCommonRangeEntity* other = AddCreature<QVCommonRangeEntity>(enemy_, "Zap", 10, nullptr, false);
  auto bide = MakeSkill(SI::Bide, SI::EffectType::E_PYSICAL_ATTACK);
  bide->m_buffInfoList.push_back(Entry(BT::Bide, 3));

  // The tests set the turn counter by hand, since no battle loop runs to advance it. The three
  // uses fall on turns 4, 5 and 6: start, store, strike.
  QVBattleDataMgr::m_staTurnCount = 4;
  Use(bide);
  ASSERT_TRUE(RunToIdle());
  ASSERT_NE(user_->FindBuffer(BT::Bide), nullptr);
  EXPECT_EQ(user_->m_currSkillAnimName, "buffact");

  QVBattleDataMgr::m_staTurnCount = 5;
  Use(bide);
  ASSERT_TRUE(RunToIdle());
  EXPECT_TRUE(Tipped(uikit::Localization::Format("BATTLE_DLG_10027", "Pip")));
  EXPECT_EQ(user_->m_currSkillAnimName, "buffact");

  // Hurt in the storing turn by foe_ and then by `other`: the last one pays.
  user_->m_injuryList.push_back({0, foe_, 5, 0, 0, 10});
  user_->m_injuryList.push_back({0, other, 5, 0, 0, 10});
  // The third value of a hit is its turn. This one is added last but belongs to turn 4, so taking
  // simply the last entry would wrongly give foe_. Of the turn 5 hits, the later is from `other`,
  // and that is the expected target on turn 6.
  user_->m_injuryList.push_back({0, foe_, 4, 0, 0, 10});
  QVBattleDataMgr::m_staTurnCount = 6;
  Use(bide);
  QVCharacterEntity::EntityList struck;
  ASSERT_TRUE(RunToIdleNotingTargets(struck));
  EXPECT_EQ(user_->m_currSkillAnimName, "hit");
  EXPECT_EQ(struck, QVCharacterEntity::EntityList{other});
}

TEST_F(RangeEntityTest, BideStrikesTheAttackerOfTheTurnBeforeWhenTheStoringTurnWasQuiet) {
  auto bide = MakeSkill(SI::Bide, SI::EffectType::E_PYSICAL_ATTACK);
  bide->m_buffInfoList.push_back(Entry(BT::Bide, 3));
  // `other` is off the field, so only the stored hits can aim at it.
  QVCommonRangeEntity* other = AddCreature<QVCommonRangeEntity>(enemy_, "Zap", 10, nullptr, false);
  QVBattleDataMgr::m_staTurnCount = 4;
  Use(bide);
  ASSERT_TRUE(RunToIdle());
  // The hits are from turns 3 and 4, and the strike comes on turn 6. Turn 5 has none, so the
  // search has to step back to turn 4 and `other`; foe_ with its turn 3 hit would be one step too
  // far.
  user_->m_injuryList.push_back({0, foe_, 3, 0, 0, 10});
  user_->m_injuryList.push_back({0, other, 4, 0, 0, 10});
  QVBattleDataMgr::m_staTurnCount = 6;
  Use(bide);
  QVCharacterEntity::EntityList struck;
  ASSERT_TRUE(RunToIdleNotingTargets(struck));
  EXPECT_EQ(struck, QVCharacterEntity::EntityList{other});
}

TEST_F(RangeEntityTest, FutureSightAgainstProtectStoresNothingButSpendsPp) {
  auto sight = MakeSkill(SI::FutureSight, SI::EffectType::E_MAGICAL_ATTACK, {6});
  sight->m_buffInfoList.push_back(Entry(BT::FutureSight, 3));
  // A blank projectile entry, so that an empty list cannot be the reason why nothing is stored.
  sight->m_bulletList.emplace_back();
  GiveBuffer(foe_, BT::Protect);
  Use(sight);
  ASSERT_TRUE(RunToIdle());
  EXPECT_TRUE(Tipped(uikit::Localization::Format("BATTLE_DLG_052")));
  // Asked of the side and not of the creature, because a delayed hit is kept with the side, as the
  // next test shows.
  EXPECT_FALSE(player_->IsExistBuffer(BT::FutureSight));
  EXPECT_EQ(sight->m_currPPVal, 9);
}

TEST_F(RangeEntityTest, FutureSightLeavesTheComputedHitWithTheSide) {
  auto sight = MakeSkill(SI::FutureSight, SI::EffectType::E_MAGICAL_ATTACK, {6});
  sight->m_buffInfoList.push_back(Entry(BT::FutureSight, 3));
  LocalDataProto::QVCharacterProfBulletInfo bullet;
  bullet.m_hitRate = 1;
  // A speed other than zero, so the 0 expected in the stored record shows that the flow replaced
  // it and did not just copy the entry.
  bullet.m_speed = 12;
  bullet.m_skillPower = 80;
  sight->m_bulletList.push_back(bullet);
  // FireVolley would overwrite this number with the frame count. Finding 77 in the record shows
  // that the stored hit took the number as it stood.
  user_->m_bulletGuid = 77;
  user_->m_qualityAblity.emplace().m_phyDmg = 1;  // a growth rate, so the formula gives damage
  Use(sight);
  ASSERT_TRUE(RunToIdle());
  EXPECT_EQ(sight->m_currPPVal, 9);  // once, though it carries the charging mode
  ASSERT_TRUE(player_->IsExistBuffer(BT::FutureSight));
  const QVCharacterBuffer* pending = player_->FindBuffer(BT::FutureSight, 0);
  ASSERT_NE(pending, nullptr);
  // Casting the address gives a null pointer when the stored type differs, where casting the value
  // would throw. The check below can then report it as an ordinary failure.
  const auto* record = std::any_cast<QVBullet::Info>(&pending->m_bulletInfo);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_owner, user_);
  // The record carries finished damage but names no target, so whoever applies it later has to
  // supply one.
  EXPECT_EQ(record->m_targetEntity, nullptr);
  EXPECT_EQ(record->m_prof.m_speed, 0);
  EXPECT_EQ(record->m_guid, 77);
  EXPECT_FALSE(record->m_isHitVitalpart);
  EXPECT_GT(record->m_prof.m_damage, 0);
  EXPECT_TRUE(record->m_isHit);
  EXPECT_GT(record->m_finalDamage, 0);
  EXPECT_EQ(foe_->GetCurrHp(), foe_->GetDefaultHp());  // nothing struck yet
}

// ---- finishing ----

struct SwitchWindowSpy {
  QVCombatantList opened;
  SwitchWindowSpy() {
    // Listening lasts as long as the object does. The test below makes a new one in each case, so
    // opened holds the requests of that case alone.
    events::Messenger::AddListener(QVMacro::BATTLE_FORCE_OPEN_CHARACTER_CHANGE_WINDOW, this, &SwitchWindowSpy::Open);
  }
  ~SwitchWindowSpy() {
    events::Messenger::RemoveListener(QVMacro::BATTLE_FORCE_OPEN_CHARACTER_CHANGE_WINDOW, this, &SwitchWindowSpy::Open);
  }
  // The messenger holds this object's address. A copy would not be registered, yet its destructor
  // would still try to remove a listener.
  SwitchWindowSpy(const SwitchWindowSpy&) = delete;
  SwitchWindowSpy& operator=(const SwitchWindowSpy&) = delete;
  void Open(QVCharacterEntity* entity) { opened.push_back(entity); }
};

TEST_F(RangeEntityTest, SwitchingSkillsSendOutTheRightCreatureOnAHit) {
  // Two creatures in reserve, so the player picks the one coming in.
  AddCreature<QVCommonRangeEntity>(player_, "Res1", 10, nullptr, false);
  AddCreature<QVCommonRangeEntity>(player_, "Res2", 10, nullptr, false);
  // The mate stands on the field under Magic Coat. When Parting Shot is aimed at it, the creature
  // expected to leave is the mate and not the user.
  QVCommonRangeEntity* mate = AddCreature<QVCommonRangeEntity>(player_, "Mate", 10);
  GiveBuffer(mate, BT::MagicCoat);
  struct Case {
    std::int32_t skillId;
    bool miss;
    QVCharacterEntity* aimed;
    QVCharacterEntity* leaving;  // none: nobody switches
  };
  // The missed Volt Switch and the plain Tackle are the counterexamples: a switching skill needs a
  // hit, and a hit needs a switching skill.
  const Case cases[] = {
      {SI::U_turn, false, foe_, user_},       {SI::VoltSwitch, false, foe_, user_},
      {SI::VoltSwitch, true, foe_, nullptr},  {SI::PartingShot, false, foe_, user_},
      {SI::PartingShot, false, mate, mate},   {SI::Tackle, false, foe_, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skillId);
    SwitchWindowSpy spy;
    user_->SetCurrUseSkillInfo(MakeSkill(c.skillId, SI::EffectType::E_PYSICAL_ATTACK));
    // The projectile is made by hand and passed straight to the callback. That skips the volley,
    // so hit, miss and target are chosen by the row and not by rolls.
    QVBullet* bullet = engine::GameObject::Create("Bullet")->AddComponent<QVBullet>();
    QVBullet::Info info;
    info.SetTargetEntity(c.aimed);
    info.m_isMiss = c.miss;
    bullet->SetInfo(info);
    user_->ASBulletDestroyCallBack(bullet);
    ASSERT_TRUE(RunToIdle());
    if (c.leaving) {
      ASSERT_EQ(spy.opened.size(), 1u);
      EXPECT_EQ(spy.opened[0], c.leaving);
    } else {
      EXPECT_TRUE(spy.opened.empty());
    }
  }
}

TEST_F(RangeEntityTest, MementoLeavesTheUserAtZeroHp) {
  user_->SetCurrUseSkillInfo(MakeSkill(SI::Memento, SI::EffectType::E_DEBUFF));
  // The callback gets no projectile here, so the loss of HP cannot depend on a record or on a hit.
  user_->ASBulletDestroyCallBack(nullptr);
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(user_->GetCurrHp(), 0);
}

// ---- clips ----

TEST_F(RangeEntityTest, SkillClipFallsBackToTheFirstClipTheModelHas) {
  struct Case {
    std::string requested;
    std::vector<std::string> modelClips;
    std::string played;
  };
  // The order of preference belongs to the requested clip and not to the model. In the second row
  // the model lists "tail", "crash", "wing", yet a request for "hit" gives "wing", the last of
  // them.
  const Case cases[] = {
      {"hit", {"hit", "wing"}, "hit"},
      {"hit", {"tail", "crash", "wing"}, "wing"},
      {"crash", {"wing", "hit"}, "hit"},
      {"tail", {"hit", "buffact", "debuffact"}, "debuffact"},
      {"gush", {"tail", "snarl"}, "snarl"},
      {"snarl", {"hit", "gush"}, "gush"},
      {"buffact", {"hit", "debuffact"}, "debuffact"},
      {"debuffact", {"crash", "wing"}, "wing"},
      {"wing", {"idle"}, "wing"},          // none of the row: the name as it is
      {"Attack01", {"hit"}, "Attack01"},  // not a skill clip
  };
  QVAnimation* animation = user_->gameObject()->AddComponent<QVAnimation>();
  user_->m_animation = animation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    animation->clips = c.modelClips;
    // Stops the clip of the row before, which would otherwise still count as playing in a row
    // where nothing should start.
    animation->Stop();
    user_->PlaySkillAnimation(c.requested);
    EXPECT_EQ(user_->m_currSkillAnimName, c.played);
    const bool has = std::find(c.modelClips.begin(), c.modelClips.end(), c.played) != c.modelClips.end();
    // The chosen name is recorded even when the model lacks the clip; then nothing may play. In
    // the "wing" row the recorded name is "wing" while `playing` stays empty.
    EXPECT_EQ(animation->playing, has ? c.played : std::string());
  }
}

// A wait while a clip plays goes on in the frame the clip's length from the
// model's data runs out, and at once without the clip or the component; a
// waiter stopped or deactivated while it waits never goes on.
TEST_F(RangeEntityTest, ClipWaitsLastTheClipsLengthAndGoWithTheirWaiter) {
  enum class Then { RunOn, StopWaiter, Deactivate };
  struct Case {
    const char* what;
    bool withAnimation;
    const char* playing;
    Then then;
    // "At once" means inside StartCoroutine, before any frame passes. A waiter cut off in the
    // middle has both flags false, as it goes on neither then nor later.
    bool goesOnAtOnce;
    bool goesOnAtClipEnd;
  };
  const Case cases[] = {
      {"the clip plays", true, "hit", Then::RunOn, false, true},
      {"another clip plays", true, "idle", Then::RunOn, true, false},
      {"nothing plays", true, "", Then::RunOn, true, false},
      {"no animation component", false, "hit", Then::RunOn, true, false},
      {"the waiter stopped", true, "hit", Then::StopWaiter, false, false},
      {"the object deactivated", true, "hit", Then::Deactivate, false, false},
  };
  constexpr float kLength = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVAnimation* animation = nullptr;
    if (c.withAnimation) {
      animation = user_->gameObject()->AddComponent<QVAnimation>();
      animation->clips = {"hit", "idle"};
      animation->SetClipLengths(QVClipLengths{{"hit", kLength}, {"idle", 1.0f}});
      // An empty name skips Play, which leaves a component that has its clips but plays none of
      // them.
      if (*c.playing) animation->Play(c.playing);
    }
    user_->m_animation = animation;
    std::optional<double> wentOnAt;
    // The coroutine takes what it needs as parameters, because those are copied into its frame,
    // while captures would live in the lambda object. wentOnAt stays alive for all the frames run
    // in this iteration, so the pointer to it holds.
    auto waiter = [](QVCommonRangeEntity* self, std::optional<double>* at) -> engine::Routine {
      co_await self->WaitWhileClipPlays("hit");
      *at = engine::Time::timeAsDouble();
    };
    const double start = engine::Time::timeAsDouble();
    const engine::RoutineHandle started = user_->StartCoroutine(waiter(user_, &wentOnAt));
    // Checked straight after the start: the routine runs up to its first real wait inside that
    // call, so with nothing to wait for it has already stored the time.
    EXPECT_EQ(wentOnAt.has_value(), c.goesOnAtOnce);
    if (c.then == Then::StopWaiter) user_->StopCoroutine(started);
    if (c.then == Then::Deactivate) {
      // Switched off and on again, because a waiter ended by the deactivation must not come back
      // to life with the object.
      user_->gameObject()->SetActive(false);
      user_->gameObject()->SetActive(true);
    }
    engine::Engine::RunFor(kLength + 0.5);
    if (c.goesOnAtClipEnd) {
      ASSERT_TRUE(wentOnAt.has_value());
      EXPECT_GE(*wentOnAt, start + kLength - 1e-6);
      EXPECT_LE(*wentOnAt, start + kLength + 1.0 / 30 + 1e-6);  // the first frame it no longer plays in
    } else {
      EXPECT_EQ(wentOnAt.has_value(), c.goesOnAtOnce);
    }
    // The creature lets go of the component before it is destroyed, so user_ does not keep a
    // dangling pointer. The immediate destruction also means the next row's component is the only
    // one on the object.
    user_->m_animation = nullptr;
    if (animation) engine::DestroyImmediate(animation);
  }
}

TEST_F(RangeEntityTest, UnknownClipNameIsLogged) {
  user_->m_animation = user_->gameObject()->AddComponent<QVAnimation>();
  // The capture has to exist before the call, as it can hold only what is logged during its
  // lifetime.
  engine::LogCapture logs;
  user_->PlaySkillAnimation("Attack01");
  EXPECT_TRUE(logs.Contains("PlaySkillAnimation, Wrong name=Attack01"));
}

// ---- status and healing skills ----

TEST_F(RangeEntityTest, AcupressureWithEveryStageAtTheTopChangesNothing) {
  SetStages(user_, 6, 6);
  auto acupressure = MakeSelfSkill(SI::Acupressure, SI::EffectType::E_BUFF);
  // The entry gives the flow something it could apply. The empty buffer list then shows that
  // nothing was applied, though the PP is still paid.
  acupressure->m_buffInfoList.push_back(Entry(BT::IncreasePhysicalAtkLv));
  Use(acupressure);
  ASSERT_TRUE(RunToIdle());
  EXPECT_TRUE(Tipped(uikit::Localization::Format("BATTLE_TIP_0031", "Pip")));
  EXPECT_TRUE(user_->BufferList().empty());
  EXPECT_EQ(acupressure->m_currPPVal, 9);
}

TEST_F(RangeEntityTest, AcupressureRaisesTheOnlyStageLeftByTwo) {
  // With the other stages at 6, speed is the one candidate, so the expected result does not depend
  // on a random pick: 2 rises by two to 4.
  SetStages(user_, 6, 2);
  Use(MakeSelfSkill(SI::Acupressure, SI::EffectType::E_BUFF));
  ASSERT_TRUE(RunToIdle());
  EXPECT_TRUE(user_->IsExistBuffer(BT::IncreaseSpeedLv));
  EXPECT_EQ(user_->SpeedLevel(), 4);
}

TEST_F(RangeEntityTest, RecoverUnderHealBlockSpendsPpAndHealsNothing) {
  auto recover = MakeSelfSkill(SI::Recover, SI::EffectType::E_HEALING);
  recover->m_eAttackType = static_cast<std::int32_t>(SI::AttackType::E_HEALING_ONE);
  recover->m_healing.emplace();
  GiveBuffer(user_, BT::HealBlock);
  // 20 of 140 leaves plenty of room, so an unchanged value means that healing was blocked and not
  // that HP was full.
  user_->SetCurrHp(20);
  Use(recover);
  ASSERT_TRUE(RunToIdle());
  EXPECT_TRUE(Tipped(uikit::Localization::Format("BATTLE_TIP_0029", "Pip")));
  EXPECT_EQ(recover->m_currPPVal, 9);
  EXPECT_EQ(user_->GetCurrHp(), 20);
}

TEST_F(RangeEntityTest, SynthesisHealsByTheWeather) {
  struct Case {
    Weather weather;
    std::int64_t healed;  // of a full HP of 140
  };
  // The amounts are shares of 140, rounded down: a half is 70, two thirds is 93.33 and so 93, a
  // quarter is 35. Strong winds count like no weather at all.
  const Case cases[] = {
      {WeatherMgr::BWNONE, 70},           {WeatherMgr::BWStrongWinds, 70}, {WeatherMgr::BWIntenseSunlight, 93},
      {WeatherMgr::BWExtremelyHarshSunlight, 93}, {WeatherMgr::BWRain, 35}, {WeatherMgr::BWHail, 35},
  };
  ASSERT_EQ(user_->GetDefaultHp(), 140);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.weather));
    WeatherMgr::SetCurrentWeather(c.weather);
    auto synthesis = MakeSelfSkill(SI::Synthesis, SI::EffectType::E_HEALING);
    synthesis->m_eAttackType = static_cast<std::int32_t>(SI::AttackType::E_HEALING_ONE);
    // The healing record only has to be present. It stays at its defaults, while the HP expected
    // differs by weather.
    synthesis->m_healing.emplace();
    // Starting from 1 leaves room for the largest amount, 1 + 93 = 94 of 140, so the full HP limit
    // does not hide a wrong value.
    user_->SetCurrHp(1);
    Use(synthesis);
    ASSERT_TRUE(RunToIdle());
    EXPECT_EQ(user_->GetCurrHp(), 1 + c.healed);
    EXPECT_EQ(synthesis->m_currPPVal, 9);
  }
}

TEST_F(RangeEntityTest, GivingOwnHpCostsTenPercentAndGivesThatToEachTarget) {
  // Two partners beside the user on its field; the opponent is no partner.
  user_->m_standPos = 1;
  QVCommonRangeEntity* mateA = AddCreature<QVCommonRangeEntity>(player_, "MateA", 10, player_->m_currWavePool);
  QVCommonRangeEntity* mateB = AddCreature<QVCommonRangeEntity>(player_, "MateB", 10, player_->m_currWavePool);
  mateA->m_standPos = 2;
  mateB->m_standPos = 3;
  auto share = MakeSkill(SI::HealOrder, SI::EffectType::E_HEALING);
  share->m_attackPriority = QVBattlePriority::E_ALL_WITHOUT_SELF;
  share->m_eAttackType = static_cast<std::int32_t>(SI::AttackType::E_HEALING_ONE_FOR_ALL);
  share->m_healing.emplace();
  mateA->SetCurrHp(50);
  mateB->SetCurrHp(50);
  foe_->SetCurrHp(50);
  Use(share);
  ASSERT_TRUE(RunToIdle());
  // Ten percent of 140 is 14. The user pays it once, 140 to 126, and it is not split: both mates
  // go from 50 to 64.
  EXPECT_EQ(user_->GetCurrHp(), 140 - 14);
  EXPECT_EQ(mateA->GetCurrHp(), 64);
  EXPECT_EQ(mateB->GetCurrHp(), 64);
  EXPECT_EQ(foe_->GetCurrHp(), 50);
  EXPECT_EQ(share->m_currPPVal, 10);  // this path spends no PP
}

// The charging turn's line of each charging skill; any other skill says nothing.
TEST_F(RangeEntityTest, EachChargingSkillsLine) {
  uikit::Localization::Set("en", {{"BATTLE_DLG_10006", "{0} tucks in"}, {"BATTLE_DLG_10007", "{0} soaks up light"},
                                  {"BATTLE_DLG_10028", "{0} whips up a gust"}, {"BATTLE_DLG_10025", "{0} flies high"},
                                  {"BATTLE_DLG_10024", "{0} digs in"}, {"BATTLE_DLG_10026", "{0} glows"},
                                  {"BATTLE_DLG_10036", "{0} dives"}});
  uikit::Localization::set_language("en");
  const std::pair<std::int32_t, const char*> rows[] = {
      {SI::SkullBash, "Pip tucks in"},   {SI::SolarBeam, "Pip soaks up light"}, {SI::RazorWind, "Pip whips up a gust"},
      {SI::Fly, "Pip flies high"},       {SI::Dig, "Pip digs in"},              {SI::SkyAttack, "Pip glows"},
      {SI::Dive, "Pip dives"},           {SI::Tackle, nullptr}};
  for (const auto& [id, line] : rows) {
    SCOPED_TRACE(id);
    tips_.clear();
    // Called directly and not through Use, so no other line of the action can appear. Comparing
    // the whole list proves that there is exactly one line, with the name filled in.
    user_->SkillShowTips(*MakeSkill(id, SI::EffectType::E_PYSICAL_ATTACK));
    if (line) {
      EXPECT_EQ(tips_, std::vector<std::string>{line});
    } else {
      EXPECT_TRUE(tips_.empty());
    }
  }
}

// The HP each fixed-healing skill gives (of a full HP of 140), by the weather
// where it counts.
TEST_F(RangeEntityTest, EachFixedHealingSkillsHp) {
  struct Row {
    std::int32_t id;
    Weather weather;
    std::int64_t healed;
  };
  // The first six skills give half, and Morning Sun and Moonlight follow the weather like
  // Synthesis. Heal Order is the counterexample: sent down the same path it heals nothing, but
  // still costs one PP.
  const Row rows[] = {
      {SI::SoftBoiled, WeatherMgr::BWNONE, 70},      {SI::MilkDrink, WeatherMgr::BWNONE, 70},
      {SI::Recover, WeatherMgr::BWNONE, 70},         {SI::SlackOff, WeatherMgr::BWNONE, 70},
      {SI::SafariSweet, WeatherMgr::BWNONE, 70},     {SI::Roost, WeatherMgr::BWNONE, 70},
      {SI::MorningSun, WeatherMgr::BWSandstorm, 35}, {SI::Moonlight, WeatherMgr::BWFog, 35},
      {SI::Moonlight, WeatherMgr::BWHeavyRain, 35},  {SI::MorningSun, WeatherMgr::BWIntenseSunlight, 93},
      {SI::Moonlight, WeatherMgr::BWNONE, 70},       {SI::HealOrder, WeatherMgr::BWNONE, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.id) + " in " + std::to_string(r.weather));
    WeatherMgr::SetCurrentWeather(r.weather);
    auto heal = MakeSelfSkill(r.id, SI::EffectType::E_HEALING);
    heal->m_eAttackType = static_cast<std::int32_t>(SI::AttackType::E_HEALING_ONE);
    heal->m_healing.emplace();
    user_->SetCurrHp(1);
    Use(heal);
    ASSERT_TRUE(RunToIdle());
    EXPECT_EQ(user_->GetCurrHp(), 1 + r.healed);
    EXPECT_EQ(heal->m_currPPVal, 9);

  }
}

// Psycho Shift hands the user's major status to a target without one and
// cures the user; with nothing to hand over it says so.
TEST_F(RangeEntityTest, PsychoShiftHandsOverTheUsersStatus) {
  uikit::Localization::Set("en", {{"BATTLE_TIP_0033", "{0} has nothing to shift"}});
  uikit::Localization::set_language("en");
  auto shift = MakeSkill(SI::PsychoShift, SI::EffectType::E_DEBUFF);
  // The user has no status at this point, so this use has to end in the line that there is nothing
  // to shift.
  Use(shift);
  ASSERT_TRUE(RunToIdle());
  EXPECT_TRUE(Tipped("Pip has nothing to shift"));

  tips_.clear();
  GiveBuffer(user_, BT::Burn);
  Use(MakeSkill(SI::PsychoShift, SI::EffectType::E_DEBUFF));
  ASSERT_TRUE(RunToIdle());
  // Both sides are checked, because the status must move: a copy would leave the user burnt as
  // well.
  EXPECT_TRUE(foe_->IsExistBuffer(BT::Burn));
  EXPECT_FALSE(user_->IsExistBuffer(BT::Burn));
  EXPECT_FALSE(Tipped("Pip has nothing to shift"));
}

}  // namespace
