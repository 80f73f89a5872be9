// The combatant's set-up from a wave record per battle kind, and its life on
// the stage driven by the virtual clock: appearing, idle and prepare-attack,
// be-hit and victory clips, and fainting.

#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_healing.h"
#include "client/core/qv_macro.h"
#include "client/player/qv_player.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "testkit/fake_providers.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using BT = QVCharacterBuffer;
using State = QVEntityBattleState;

// Shared ground for the stage tests. The combatant's timed steps advance only when a test runs the
// virtual clock, so a test puts creatures on a side, triggers a state and moves the clock to
// either side of the expected moment. Battle tips are gathered as they are sent, and effect files
// exist only for tests that ask for them through UseEffects.
class CombatantStageTest : public BattleSidesTest {
 protected:
  void SetUp() override {
    BattleSidesTest::SetUp();
    // These flags are static and outlive a test. A battle left started by an earlier test would
    // push an idle creature on into prepare-attack.
    QVBattleDataMgr::SetBattleStarted(false);
    QVBattleDataMgr::SetBattleFinished(false);
    events::Messenger::AddListener(QVMacro::CST_BATTLE_UPDATE_DIALOG, this, &CombatantStageTest::OnTip);
  }
  // Undoes UseEffects only when it ran, which a non-empty package_ shows. The resource path goes
  // back before the folder is deleted, so the engine is not left pointing at a folder that is
  // gone.
  void TearDown() override {
    QVBattleDataMgr::SetBattleStarted(false);
    if (!package_.empty()) {
      engine::Application::set_streamingAssetsPath(savedPackage_);
      engine::Resources::ForgetLookups();
      // With an error code, remove_all reports a failed delete instead of throwing, so the base
      // TearDown still runs.
      std::error_code ec;
      std::filesystem::remove_all(package_, ec);
    }
    BattleSidesTest::TearDown();
  }

  // A package folder holding an empty layout for each effect path, named
  // after the path's last part.
  void UseEffects(std::initializer_list<std::string> paths) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder. Within
    // one process the name repeats, which works because TearDown deletes the folder after each
    // test that made it.
    package_ = fs::temp_directory_path() / ("qv-stage-effects-" + std::to_string(::getpid()));
    for (const std::string& path : paths) {
      // "Effects/Heal/HealGlow" becomes Resources/Effects/Heal/HealGlow.json holding the name
      // "HealGlow", which is the name tests later look for in the scene.
      const fs::path file = package_ / "Resources" / (path + ".json");
      fs::create_directories(file.parent_path());
      std::ofstream(file) << R"({"name": ")" << fs::path(path).filename().string() << R"("})";
    }
    // Call UseEffects once per test at most: a second call would save the temporary folder as the
    // path to go back to.
    savedPackage_ = engine::Application::streamingAssetsPath();
    engine::Application::set_streamingAssetsPath(package_.string());
    // Paths looked up before the switch must be looked up again, now in the new folder.
    engine::Resources::ForgetLookups();
  }
  // Keeps tips in the order they are sent and ignores which creature they concern. Tests read the
  // first or the last one, so a loop that does not clear the list can rely only on the last.
  void OnTip(std::string text, QVCharacterEntity*) { tips_.push_back(std::move(text)); }

  // Replaces the whole instance record, so a field effect or restore flag from an earlier call
  // does not linger. Call it before SetProperty or an appearance, whose results depend on the
  // kind.
  void SetKind(QVInstanceType type, bool fullRestore = false, std::string fieldEffect = "") {
    QVInstanceItemInfo info;
    info.m_type = type;
    info.m_isFullHpAndState = fullRestore;
    info.m_fieldAppearEffPath = std::move(fieldEffect);
    store_->m_currInstanceInfo = info;
  }

  // An animation component on the creature's model with clip lengths.
  static QVAnimation* GiveModel(QVCharacterEntity* c, QVClipLengths lengths) {
    // The model is wired up by hand through m_avatar and m_animation, so the creature does not
    // have to search its tree for a clip player. The tests about models that arrive late build
    // theirs without this helper for that reason.
    engine::GameObject* model = engine::GameObject::Create("Model");
    model->SetParent(c->gameObject(), false);
    QVAnimation* animation = model->AddComponent<QVAnimation>();
    // Each clip that has a length becomes playable, and "idle" is added without one. The names
    // must be read before the lengths are moved away below.
    for (const auto& [clip, length] : lengths) animation->clips.push_back(clip);
    animation->clips.push_back("idle");
    animation->SetClipLengths(std::move(lengths));
    c->m_avatar = model;
    c->m_animation = animation;
    return animation;
  }

  // Filled for the whole length of a test; nothing empties it between the cases of a loop unless
  // the test does.
  std::vector<std::string> tips_;
  std::filesystem::path package_;
  // Meaningful only while package_ is not empty.
  std::string savedPackage_;
};

// ---- set-up from the wave record ----

struct KindCase {
  // Becomes the last part of the generated test name, so it must be unique and made of letters and
  // digits only.
  const char* name;
  QVInstanceType type;
  CampType camp;
  // True expects the card's 55 HP, false the 100 HP of the ability block.
  bool hpFromCard;
  // True expects the PP stored on the card, false a skill filled to its maximum.
  bool ppFromCard;
  // Whether the burn stored on the card is still on the creature after set-up.
  bool storedBurn;
};

class SetPropertyKinds : public CombatantStageTest, public ::testing::WithParamInterface<KindCase> {};

// The record gives the ability block and the card different values on purpose, so each result
// shows which of the two it was taken from. The same record is used for all the kinds; only the
// kind and the camp change.
TEST_P(SetPropertyKinds, HpPpAndStoredEffectsFollowTheBattleKind) {
  LoadSampleSkills();
  const KindCase& k = GetParam();
  SetKind(k.type);
  QVBattleWaveInfo::Property property;
  property.m_localCharacter = LocalDataProto::QVLocalCharacterInfo{};
  property.m_localCharacter->m_name = "Sproutle";
  property.m_localCharacter->m_elementType1 = 11;
  property.m_localCharacter->m_elementType2 = -1;
  property.m_ability.m_hp = 100;
  // Fractions come out as whole percentages: a dodge of 0.1 is expected as 10, and this 0.25 as
  // 175, which is 25 points on top of 150.
  property.m_ability.m_criticalDamage = 0.25f;
  property.m_ability.m_dodge = 0.1f;
  property.m_ability.m_lv = 12;
  property.m_bodyHeight = {1.5f, 4.0f};
  protocol::Card card = SampleCard(12);
  card.hp = 55;
  auto skill = [](int32_t id, int32_t pp, bool use, int32_t order) {
    protocol::Skill s;
    s.skillId = id;
    s.pp = pp;
    s.using_ = use;
    s.order = order;
    return s;
  };
  // Listed out of order on purpose. The third is not in use and the fourth has an id the skill
  // table lacks, so two remain: order 1 (400100022) comes before order 2 (400100062), the reverse
  // of their places here.
  card.skills = {skill(400100062, 3, true, 2), skill(400100022, 1, true, 1), skill(400100006, 5, false, 0),
                 skill(499999999, 5, true, 3)};
  protocol::Buff burn;
  burn.buffId = BT::Burn;
  card.buff.push_back(burn);
  property.m_cardInfo = card;

  TestCombatant* c = MakeCombatant("c", 0);
  // Must be set before SetProperty, or there would be no earlier value for the -1 to leave in
  // place.
  c->m_element2 = 7;  // a config element of -1 keeps the constructed value
  c->SetProperty(property, k.camp);

  EXPECT_EQ(c->m_characterName, "Sproutle");
  EXPECT_EQ(c->m_element1, 11);
  EXPECT_EQ(c->m_element2, 7);
  // The default HP is stored a small epsilon above the whole number, while GetCurrHp gives the
  // whole number itself.
  EXPECT_EQ(c->m_defaultHp, 100 + QVCharacterEntity::kHpEpsilon);
  EXPECT_EQ(c->GetCurrHp(), k.hpFromCard ? 55 : 100);
  // The HP before battle is taken after the choice between card and ability, so it follows the
  // same source: 55 for the player's own PvE creature, 100 for the enemy.
  EXPECT_EQ(c->m_hpBeforeBattle, c->GetCurrHp());
  EXPECT_EQ(c->m_criticalDamage, 175);
  EXPECT_EQ(c->m_dodge, 10);
  EXPECT_EQ(c->m_hitRate, 100);
  EXPECT_EQ(c->m_lv, 12);
  EXPECT_EQ(c->m_height, 3.0f);
  EXPECT_EQ(c->m_width, 1.5f);
  EXPECT_EQ(c->m_crashTurnCount, -1);

  // In-use skills in the card's order; the unknown one is dropped.
  ASSERT_EQ(c->m_activeSkillInfoList.size(), 2u);
  EXPECT_EQ(c->m_activeSkillInfoList[0]->m_id, 400100022);
  EXPECT_EQ(c->m_activeSkillInfoList[1]->m_id, 400100062);
  const auto& first = *c->m_activeSkillInfoList[0];
  // This skill's card entry holds 1 PP. A kind that ignores the card's PP starts the skill full
  // instead.
  EXPECT_EQ(first.m_currPPVal, k.ppFromCard ? 1 : first.m_maxPPVal);
  // The lists hold shared pointers, so equality here means both refer to the same skill objects,
  // not to equal copies.
  EXPECT_EQ(c->m_defaultSkillInfoList, c->m_activeSkillInfoList);
  // The special skills, with no PP and no element, held by the creature;
  // known before the first ask copies them.
  EXPECT_FALSE(c->HasSpecialSkill(400100022));
  for (const int32_t id : {static_cast<int32_t>(QVSkillInfo::Struggle), static_cast<int32_t>(QVSkillInfo::NoPropertySkill)}) {
    EXPECT_TRUE(c->HasSpecialSkill(id)) << id;
    // Asked between two HasSpecialSkill checks: the answer must be the same before and after the
    // lookup puts the skill on the creature.
    const auto special = c->FindSpecialSkillInfo(id);
    EXPECT_TRUE(c->HasSpecialSkill(id)) << id;
    ASSERT_TRUE(special) << id;
    EXPECT_EQ(special->m_currPPVal, 0) << id;
    EXPECT_EQ(special->m_elementType, 999999) << id;
    EXPECT_TRUE(special->m_isPhysicalAtk) << id;
    EXPECT_EQ(special->Owner(), c) << id;
  }
  // One entry per special skill, however often it was asked about. The failed question about
  // 400100022 adds nothing.
  EXPECT_EQ(c->m_specialSkillInfoList.size(), 2u);
  EXPECT_EQ(c->IsExistBuffer(BT::Burn), k.storedBurn);
}

// The player's PvE creature carries over HP, PP and burn, and its enemy only the burn. A champion
// battle keeps HP and PP but drops the burn, and real PvP starts with full HP and PP yet keeps the
// burn.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SetPropertyKinds,
    ::testing::Values(KindCase{"PveOwn", QVInstanceType::E_TYPE_NORMAL, CampType::E_PLAYER, true, true, true},
                      KindCase{"PveEnemy", QVInstanceType::E_TYPE_NPC, CampType::E_ENEMY, false, false, true},
                      KindCase{"Champion", QVInstanceType::E_CHAMPION, CampType::E_PLAYER, true, true, false},
                      KindCase{"RealPvp", QVInstanceType::E_REAL_PVP, CampType::E_PLAYER, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Skills in use come by their order; equal orders keep the card's. Told
// apart by the PP a champion's card brings.
TEST_F(CombatantStageTest, EqualSkillOrdersKeepTheCardsOrder) {
  LoadSampleSkills();
  SetKind(QVInstanceType::E_CHAMPION);
  struct InUse {
    int32_t id, pp;
    bool use;
    int32_t order;
  };
  struct Case {
    const char* name;
    std::vector<InUse> skills;
    // Expected PP values in the order the active skills should stand.
    std::vector<int32_t> pps;
  };
  // In "EqualAfterLower" the orders are 3, 1, 1 with PP 1, 2, 3. The two skills of order 1 come
  // first in card order, then the one of order 3, giving 2, 3, 1. A sort that is not stable could
  // swap the first two.
  const Case cases[] = {
      {"TwoEqual", {{400100062, 1, true, 1}, {400100022, 2, true, 1}}, {1, 2}},
      {"EqualAfterLower", {{400100062, 1, true, 3}, {400100022, 2, true, 1}, {400100062, 3, true, 1}}, {2, 3, 1}},
      {"UnusedBetween", {{400100022, 1, true, 2}, {400100062, 2, false, 0}, {400100062, 3, true, 2}}, {1, 3}},
      {"AllEqual", {{400100022, 3, true, 0}, {400100062, 2, true, 0}, {400100022, 1, true, 0}}, {3, 2, 1}},
      {"NoneInUse", {{400100022, 3, false, 1}, {400100062, 2, false, 2}}, {}},
  };
  for (const Case& k : cases) {
    QVBattleWaveInfo::Property property;
    property.m_localCharacter = LocalDataProto::QVLocalCharacterInfo{};
    property.m_ability.m_hp = 30;
    protocol::Card card = SampleCard(5);
    // The sample card may bring skills of its own; only those of the case should count.
    card.skills.clear();
    for (const InUse& u : k.skills) {
      protocol::Skill s;
      s.skillId = u.id;
      s.pp = u.pp;
      s.using_ = u.use;
      s.order = u.order;
      card.skills.push_back(s);
    }
    property.m_cardInfo = card;
    // A new combatant for each case, so no skill list is carried over from the one before.
    TestCombatant* c = MakeCombatant(k.name, 0);
    c->SetProperty(property, CampType::E_PLAYER);
    std::vector<int32_t> pps;
    for (const auto& skill : c->m_activeSkillInfoList) pps.push_back(skill->m_currPPVal);
    EXPECT_EQ(pps, k.pps) << k.name;
  }
}

// The ability on the card changes the element of the active skills at set-up, while the special
// skills keep the element value they have on other creatures.
TEST_F(CombatantStageTest, NormalizeMakesEveryActiveSkillNormal) {
  LoadSampleSkills();
  SetKind(QVInstanceType::E_REAL_PVP);
  QVBattleWaveInfo::Property property;
  property.m_localCharacter = LocalDataProto::QVLocalCharacterInfo{};
  property.m_ability.m_hp = 30;
  protocol::Card card = SampleCard(5);
  card.characteristicId = QVCharacteristicIds::Normalize;
  protocol::Skill s;
  s.skillId = 400100022;  // a Flying skill in the sample table
  s.using_ = true;
  card.skills.push_back(s);
  property.m_cardInfo = card;
  TestCombatant* c = MakeCombatant("c", 0);
  c->SetProperty(property, CampType::E_PLAYER);
  ASSERT_EQ(c->m_activeSkillInfoList.size(), 1u);
  EXPECT_EQ(c->m_activeSkillInfoList[0]->m_elementType, 0);
  // Stops the test when the skill is not found, since the next line dereferences the result.
  ASSERT_TRUE(c->FindSpecialSkillInfo(QVSkillInfo::Struggle));
  EXPECT_EQ(c->FindSpecialSkillInfo(QVSkillInfo::Struggle)->m_elementType, 999999);
}

// The element number is the index into this list, so the order matters. The spelling does too:
// some endings are lower case, such as "earth" and "steel", and the names are compared exactly.
TEST_F(CombatantStageTest, EffectNamesByElement) {
  const char* const names[18] = {
      "VX_Eff_SkillEff_CommonSkill_General",
      "VX_Eff_SkillEff_CommonSkill_Grapple",
      "VX_Eff_SkillEff_CommonSkill_Fly",
      "VX_Eff_SkillEff_CommonSkill_Poison",
      "VX_Eff_SkillEff_CommonSkill_earth",
      "VX_Eff_SkillEff_CommonSkill_Rock",
      "VX_Eff_SkillEff_CommonSkill_insect",
      "VX_Eff_SkillEff_CommonSkill_ghost",
      "VX_Eff_SkillEff_CommonSkill_steel",
      "VX_Eff_SkillEff_CommonSkill_inflammation",
      "VX_Eff_SkillEff_CommonSkill_water",
      "VX_Eff_SkillEff_CommonSkill_Grass",
      "VX_Eff_SkillEff_CommonSkill_Electric",
      "VX_Eff_SkillEff_CommonSkill_PsychicType",
      "VX_Eff_SkillEff_CommonSkill_IceType",
      "VX_Eff_SkillEff_CommonSkill_DragonType",
      "VX_Eff_SkillEff_CommonSkill_Dark",
      "VX_Eff_SkillEff_CommonSkill_Fairy",
  };
  for (int element = 0; element < 18; ++element)
    EXPECT_EQ(QVCharacterEntity::GetEffectNameBySkillElement(element), names[element]) << element;
  // 18 is the first number past the last element and -1 lies below the first. Both give an empty
  // name instead of reading outside the list.
  EXPECT_EQ(QVCharacterEntity::GetEffectNameBySkillElement(18), "");
  EXPECT_EQ(QVCharacterEntity::GetEffectNameBySkillElement(-1), "");
}

// ---- appearing on the virtual clock ----

TEST_F(CombatantStageTest, BallAppearanceReachesIdleAfterItsWaitsEvenWithoutAssets) {
  // No effect files are set up here, so the timing has to come from the appearance's own waits and
  // not from a loaded effect.
  SetKind(QVInstanceType::E_TYPE_NPC);
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  c->m_battleState = State::E_START;
  engine::LogCapture logs;
  c->DoAppear();
  EXPECT_EQ(c->GetBattleState(), State::E_APPEAR);
  // The turn count is already 1 when DoAppear returns, before the clock has moved.
  EXPECT_EQ(c->m_battleTurnCount, 1);
  // Still appearing at 2.05 seconds and idle by 2.15, so the change falls within that tenth of a
  // second.
  engine::Engine::RunFor(2.05);
  EXPECT_EQ(c->GetBattleState(), State::E_APPEAR);
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
  EXPECT_EQ(c->m_appearTime, 1);
  EXPECT_EQ(side->GetCurrCharacterEntity(), c);
  ASSERT_FALSE(tips_.empty());
  EXPECT_EQ(tips_.front(), uikit::Localization::Format("BATTLE_DLG_001", "Pip"));
}

// The confusing held item acts on the first appearance of the battle only.
TEST_F(CombatantStageTest, TheConfusingHeldItemActsOnTheFirstAppearanceOnly) {
  SetKind(QVInstanceType::E_TYPE_NPC);
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  LocalDataProto::QVLocalItemInfo item;
  item.m_id = 7001;
  // This equipment type selects the held item that confuses its holder and raises its attack
  // stage.
  item.m_equipEffectInfo.ensure().m_equipmentType = 11;
  c->m_equipmentItemInfo = item;
  // Both appearances use the same creature, because whether it has appeared before is what decides
  // the outcome.
  for (int appearance = 1; appearance <= 2; ++appearance) {
    SCOPED_TRACE(appearance);
    // Sets the creature back to the start state so that DoAppear can bring it on a second time.
    c->m_battleState = State::E_START;
    c->DoAppear();
    engine::Engine::RunFor(2.2);
    ASSERT_EQ(c->GetBattleState(), State::E_IDLE);
    const QVCharacterBuffer* confused = c->FindBuffer(BT::Confused);
    if (appearance == 1) {
      ASSERT_NE(confused, nullptr);
      // The number of turns is checked as a range, 1 to 5 with both ends allowed, not as one fixed
      // value.
      EXPECT_GE(confused->m_durationTurn, 1);
      EXPECT_LE(confused->m_durationTurn, 5);
      EXPECT_EQ(c->AttackLevel(), 1);
    } else {
      EXPECT_EQ(confused, nullptr);
      EXPECT_EQ(c->AttackLevel(), 0);
    }
    // Clears what the first appearance left. Otherwise its confusion and its raised attack stage
    // would still be there on the second pass and look as if the item had acted again.
    c->BufferList().clear();
    c->m_attackLevelValue = 0;
  }
}

// With a trainer's name set, an enemy's appearance uses a tip that names the trainer first and the
// creature second. The player's own creature gets a tip with its own name alone.
TEST_F(CombatantStageTest, TrainerEnemyGetsTheTrainerTip) {
  SetKind(QVInstanceType::E_TYPE_NPC);
  QVBattlePlayerEntity* side = AddSide(CampType::E_ENEMY, 1);
  TestCombatant* c = AddCreature(side, "Rox", 10);
  c->m_mastersName = "Orvenn";
  c->DoAppear();
  engine::Engine::RunFor(2.2);
  EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
  ASSERT_FALSE(tips_.empty());
  EXPECT_EQ(tips_.front(), uikit::Localization::Format("BATTLE_DLG_011", "Orvenn", "Rox"));
}

// The wait is chosen by the path of the field effect: 3.2 seconds for the factory one and 4.6 for
// the grass one. The factory case is still appearing at 3.15 seconds and idle at 3.25.
TEST_F(CombatantStageTest, FieldAppearanceTimeDependsOnTheEffect) {
  for (const auto& [path, seconds] : {std::pair<std::string, double>{"Effects/Field/Factory_01", 3.2},
                                      std::pair<std::string, double>{"Effects/Field/Grass_01", 4.6}}) {
    SetKind(QVInstanceType::E_TYPE_NORMAL, false, path);
    QVBattlePlayerEntity* side = AddSide(CampType::E_ENEMY, 1);
    TestCombatant* c = AddCreature(side, "Wild", 3);
    c->DoFieldAppear();
    engine::Engine::RunFor(seconds - 0.05);
    EXPECT_EQ(c->GetBattleState(), State::E_APPEAR) << path;
    engine::Engine::RunFor(0.1);
    EXPECT_EQ(c->GetBattleState(), State::E_IDLE) << path;
    // A field appearance does not add to this counter, whereas a ball appearance brings it to 1.
    EXPECT_EQ(c->m_appearTime, 0) << path;
    // Empties the list of sides so that the next case does not build on this one.
    store_->ReleasePlayerEntityList();
  }
}

// The wish is stored on the side, not on a creature, and is used up by the next creature to
// appear. That creature starts here at 20 HP, poisoned and with 2 of 10 PP, so each part of the
// restoration shows.
TEST_F(CombatantStageTest, HealingWishRestoresTheNextCreatureOnce) {
  SetKind(QVInstanceType::E_TYPE_NPC);
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  c->SetCurrHp(20);
  GiveBuffer(c, BT::Poison);
  auto skill = std::make_shared<QVSkillInfo>();
  skill->m_maxPPVal = 10;
  skill->m_currPPVal = 2;
  c->m_activeSkillInfoList = {skill};
  // The second flag asks for PP to be restored as well, which is why the skill is expected back at
  // 10.
  side->SetNeedToHealingWish(true, true);  // Lunar Dance
  c->DoAppear();
  engine::Engine::RunFor(2.2);
  EXPECT_EQ(c->GetCurrHp(), c->GetDefaultHp());
  EXPECT_FALSE(c->IsExistBuffer(BT::Poison));
  EXPECT_EQ(skill->m_currPPVal, 10);
  // The request is cleared once served, so a later creature does not get it too.
  EXPECT_FALSE(side->IsNeedToDoHealingWish());
}

// ---- idle, prepare-attack, be-hit and victory ----

TEST_F(CombatantStageTest, IdleTurnsToPrepareAttackOnlyDuringCombat) {
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  c->ChangeToIdleState();
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
  // Idle notices the flag by itself on the next steps of the clock; no message has to be sent.
  QVBattleDataMgr::SetBattleStarted(true);
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(c->GetBattleState(), State::E_PREPARE_TO_ATTACK);

  // Battle start re-enters idle from prepare-attack; the next step prepares again.
  Telegram start;
  start.mMsgId = static_cast<int32_t>(QVBattleMsgID::E_BT_BATTLE_START);
  // The message returns false although it changes the state, so the return value does not tell
  // whether it had an effect.
  EXPECT_FALSE(c->HandleMessage(start));
  EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(c->GetBattleState(), State::E_PREPARE_TO_ATTACK);
}

// The length of the "hurt" clip sets how long the state lasts: at 0.4 seconds the 0.5 second clip
// is still running, at 0.6 it is over.
TEST_F(CombatantStageTest, BeHitWaitsForTheHurtClipLength) {
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  GiveModel(c, {{"hurt", 0.5f}});
  c->ChangeToIdleState();
  c->ChangeToBeHittedState();
  EXPECT_EQ(c->GetBattleState(), State::E_BE_HITTED);
  engine::Engine::RunFor(0.4);
  EXPECT_EQ(c->GetBattleState(), State::E_BE_HITTED);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
}

// A second hit starts the hurt clip again: the wait of the first must not
// end the second early, nor outlast it.
TEST_F(CombatantStageTest, ASecondHitWaitsForItsOwnHurtClip) {
  struct HitCase {
    const char* name;
    // Both times lie inside the 0.5 second clip, so the first wait is still pending when the
    // second hit arrives.
    double secondHitAt;  // seconds after the first hit
  };
  const HitCase cases[] = {{"early in the first clip", 0.1}, {"late in the first clip", 0.4}};
  for (const HitCase& hit : cases) {
    SCOPED_TRACE(hit.name);
    QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
    TestCombatant* c = AddCreature(side, "Pip", 10);
    GiveModel(c, {{"hurt", 0.5f}});
    c->ChangeToIdleState();
    c->ChangeToBeHittedState();
    engine::Engine::RunFor(hit.secondHitAt);
    c->ChangeToBeHittedState();
    // With the second hit at 0.1 the clock now stands at 0.55, past the end of the first wait at
    // 0.5 but before the end of the second at 0.6. Returning to idle here would mean the old wait
    // had survived. The later hit ends at 0.9 and is checked at 0.85 and 0.95.
    engine::Engine::RunFor(0.45);
    EXPECT_EQ(c->GetBattleState(), State::E_BE_HITTED);
    engine::Engine::RunFor(0.1);
    EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
    store_->ReleasePlayerEntityList();
  }
}

// A creature that went idle without clips finds the model that comes later:
// its hit then waits for the model's hurt clip.
TEST_F(CombatantStageTest, AModelThatArrivesAfterAnIdleWithoutClipsIsFoundAtTheNextIdle) {
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  c->ChangeToIdleState();
  c->ChangeToIdleState();  // the miss is kept
  engine::GameObject* model = engine::GameObject::Create("Model");
  QVAnimation* animation = model->AddComponent<QVAnimation>();
  animation->clips = {"idle", "hurt"};
  animation->SetClipLengths({{"hurt", 0.5f}});
  // The finished model joins the tree only now, and m_animation is left alone, so the creature has
  // to find the clip player by searching.
  model->SetParent(c->gameObject(), false);
  // This idle must search again in spite of the two misses before it. If the miss were kept for
  // good, the hit below would have no clip to wait for and would end at once.
  c->ChangeToIdleState();
  c->ChangeToBeHittedState();
  engine::Engine::RunFor(0.4);
  EXPECT_EQ(c->GetBattleState(), State::E_BE_HITTED);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
}

// Whatever brings a clip player into a creature's tree after an idle found
// none, the next idle plays its clip; one elsewhere, or one gone, is not
// taken for the creature's.
TEST_F(CombatantStageTest, TheIdleClipIsFoundWhereverItsPlayerComesFrom) {
  // The ways a clip player can come into a creature's tree, fail to, or leave it again before the
  // next idle.
  enum class Arrives { AddedToAChild, AddedToTheCreature, CopiedInOriginalGone, ElsewhereOnly, GoneBeforeTheIdle };
  struct Case {
    const char* what;
    Arrives how;
    bool anotherElsewhere;  // some other object holds a clip player all along
    // Whether the next idle should play its clip on the player that arrived.
    bool found;
  };
  const Case cases[] = {
      {"added to a child", Arrives::AddedToAChild, false, true},
      {"added to a child, another elsewhere", Arrives::AddedToAChild, true, true},
      {"added to the creature", Arrives::AddedToTheCreature, false, true},
      {"a copy put in, its original gone", Arrives::CopiedInOriginalGone, false, true},
      {"only elsewhere", Arrives::ElsewhereOnly, false, false},
      {"added and destroyed before the idle", Arrives::GoneBeforeTheIdle, false, false},
      {"added and destroyed, another elsewhere", Arrives::GoneBeforeTheIdle, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
    TestCombatant* c = AddCreature(side, "Pip", 10);
    // Stands outside the creature's tree, so a clip player on it must not be taken for the
    // creature's.
    engine::GameObject* elsewhere = engine::GameObject::Create("Elsewhere");
    if (k.anotherElsewhere) elsewhere->AddComponent<QVAnimation>()->clips = {"idle"};
    c->ChangeToIdleState();
    // The tree grows without a clip player, as a status effect grows it.
    engine::GameObject* child = engine::GameObject::Create("Effect", c->gameObject());
    child->AddComponent<QVParticleSystem>();
    // Searches the grown tree once more without success, so the player added below arrives after a
    // miss that already covers the child.
    c->ChangeToIdleState();

    QVAnimation* animation = nullptr;
    switch (k.how) {
      case Arrives::AddedToAChild: animation = child->AddComponent<QVAnimation>(); break;
      case Arrives::AddedToTheCreature: animation = c->gameObject()->AddComponent<QVAnimation>(); break;
      case Arrives::CopiedInOriginalGone: {
        engine::GameObject* original = engine::GameObject::Create("Original");
        original->AddComponent<QVAnimation>()->clips = {"idle"};
        // The clip player enters the tree as part of a copied object, not through AddComponent on
        // the creature or its child.
        engine::GameObject* copy = engine::Instantiate(original, c->gameObject());
        engine::DestroyImmediate(original);
        // Lets a frame pass so that the original is gone before the creature searches.
        engine::Engine::RunFrame();
        animation = copy->GetComponent<QVAnimation>();
        break;
      }
      case Arrives::ElsewhereOnly: animation = elsewhere->AddComponent<QVAnimation>(); break;
      case Arrives::GoneBeforeTheIdle:
        engine::DestroyImmediate(child->AddComponent<QVAnimation>());
        engine::Engine::RunFrame();
        break;
    }
    // Null only in the destroyed case, where no clip player is left to give clips to.
    if (animation) animation->clips = {"idle"};
    c->ChangeToIdleState();
    // When the player is elsewhere the pointer is valid but nothing must be playing on it. When it
    // was destroyed the pointer is null, and the hit below looks at the creature itself.
    EXPECT_EQ(animation && animation->playing == "idle", k.found);
    // Without a clip player of its own, a hit returns to idle at once.
    if (!k.found) {
      c->ChangeToBeHittedState();
      engine::Engine::RunFor(0.05);
      EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
    }
    store_->ReleasePlayerEntityList();
    // This object belongs to no side, so releasing the sides does not remove it. It has to go
    // before the next case counts on a scene without it.
    engine::DestroyImmediate(elsewhere);
    engine::Engine::RunFrame();
  }
}

// Without a clip there is no length to wait for, so the state ends within the first 0.05 seconds.
TEST_F(CombatantStageTest, BeHitWithoutAModelReturnsToIdleAtOnce) {
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  c->ChangeToIdleState();
  c->ChangeToBeHittedState();
  engine::Engine::RunFor(0.05);
  EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
}

// A state entered twice and then left leaves none of its routines behind: no
// blink after prepare-attack, no return to idle after a be-hit cut short.
TEST_F(CombatantStageTest, StateRoutinesEndWithTheirState) {
  struct EndCase {
    const char* name;
    // Plain function pointers suffice because the lambdas capture nothing. They return void, as
    // the ASSERT macros need; a failed ASSERT leaves only the lambda, and the checks after the
    // call still run.
    void (*enterTwiceThenLeave)(TestCombatant*);
    State after;
  };
  const EndCase cases[] = {
      {"prepare-attack, then a long hit",
       [](TestCombatant* c) {
         // Long enough for the be-hit state to outlast the 7 seconds that follow, so a stray blink
         // would have to show during the hit.
         GiveModel(c, {{"hurt", 100.0f}});
         QVBattleDataMgr::SetBattleStarted(true);
         c->ChangeToIdleState();
         engine::Engine::RunFor(0.1);
         ASSERT_EQ(c->GetBattleState(), State::E_PREPARE_TO_ATTACK);
         Telegram start;
         start.mMsgId = static_cast<int32_t>(QVBattleMsgID::E_BT_BATTLE_START);
         // Sends the creature through idle into prepare-attack a second time, so that state's
         // routines have been started twice before the hit ends it.
         c->HandleMessage(start);
         engine::Engine::RunFor(0.1);
         ASSERT_EQ(c->GetBattleState(), State::E_PREPARE_TO_ATTACK);
         c->ChangeToBeHittedState();
       },
       State::E_BE_HITTED},
      {"be-hit, then fainting",
       [](TestCombatant* c) {
         GiveModel(c, {{"hurt", 0.5f}});
         c->ChangeToIdleState();
         c->ChangeToBeHittedState();
         engine::Engine::RunFor(0.1);
         c->ChangeToBeHittedState();
         // Fainting comes 0.1 seconds into the first hit. A wait left over from either hit would
         // bring the creature back to idle within about half a second.
         c->ChangeToDeadState();
       },
       State::E_DEAD},
  };
  // The expression expected at the end of both cases; a blink still running would replace it.
  constexpr int32_t kPain = 1;
  for (const EndCase& end : cases) {
    SCOPED_TRACE(end.name);
    QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
    TestCombatant* c = AddCreature(side, "Pip", 10);
    end.enterTwiceThenLeave(c);
    engine::Engine::RunFor(7.0);  // past the longest blink wait
    EXPECT_EQ(c->GetBattleState(), end.after);
    EXPECT_EQ(c->m_emojiType, kPain);
    // The first case leaves the battle started, which would send the next creature from idle into
    // prepare-attack.
    QVBattleDataMgr::SetBattleStarted(false);
    store_->ReleasePlayerEntityList();
  }
}

// The message carries whether the battle was lost. The same creature ignores the lost one and
// stays idle, then celebrates the won one for the length of its "speact" clip: still in victory at
// 1.1 seconds of 1.2, idle at 1.3.
TEST_F(CombatantStageTest, BattleEndPlaysVictoryOnlyForTheWinningSide) {
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  GiveModel(c, {{"speact", 1.2f}});
  c->ChangeToIdleState();
  Telegram end;
  end.mMsgId = static_cast<int32_t>(QVBattleMsgID::E_BT_BATTLE_END);
  end.mUserData = true;  // lost
  c->HandleMessage(end);
  EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
  end.mUserData = false;
  c->HandleMessage(end);
  EXPECT_EQ(c->GetBattleState(), State::E_VICTORY);
  engine::Engine::RunFor(1.1);
  EXPECT_EQ(c->GetBattleState(), State::E_VICTORY);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(c->GetBattleState(), State::E_IDLE);
}

// ---- fainting ----

TEST_F(CombatantStageTest, FaintingKeepsTheBooksAndReleasesItsOwnTraps) {
  // The turn under which the faint is recorded; the side is asked about this same turn below.
  QVBattleDataMgr::m_staTurnCount = 4;
  QVBattlePlayerEntity* own = AddSide(CampType::E_PLAYER, 0);
  QVBattlePlayerEntity* foe = AddSide(CampType::E_ENEMY, 1);
  TestCombatant* c = AddCreature(own, "Pip", 10);
  TestCombatant* trapped = AddCreature(foe, "Rox", 10);
  TestCombatant* other = AddCreature(own, "Bud", 10, own->GetCurrWavePool());
  own->m_currCharacterEntity = c;
  GiveBuffer(trapped, BT::PartiallyTrapped);
  trapped->BufferList().back()->m_creator = c;
  GiveBuffer(other, BT::PartiallyTrapped);
  // This trap was set by the enemy, who stays on the field, so it must remain. The trap above was
  // set by the creature about to faint and must be released.
  other->BufferList().back()->m_creator = trapped;
  GiveBuffer(c, BT::Burn);
  // Puts the side in the queue, so that the faint can be seen to take it out.
  store_->m_characterPriorityQ.emplace_back(own);

  QVCombatantList dead;
  std::vector<int64_t> slots;
  struct Sink {
    QVCombatantList* dead;
    std::vector<int64_t>* slots;
    void Dead(QVCharacterEntity* e) { dead->push_back(e); }
    void Slot(int64_t id, int32_t) { slots->push_back(id); }
  } sink{&dead, &slots};
  events::Messenger::AddListener(QVMacro::CST_I_AM_DEAD, &sink, &Sink::Dead);
  events::Messenger::AddListener(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, &sink, &Sink::Slot);

  // The checks that follow run without moving the clock, so the death count, the queue, the
  // events, the field list and the traps must all be settled inside this call.
  c->SetCurrHp(0, false, true);
  EXPECT_EQ(c->GetBattleState(), State::E_DEAD);
  EXPECT_EQ(own->GetDeathEntityCount(), 1);
  EXPECT_TRUE(own->IsCurrTurnExistDeathEntity(4));
  EXPECT_TRUE(store_->m_characterPriorityQ.empty());
  EXPECT_EQ(dead, QVCombatantList{c});
  // The slot event carries the card's id, sent once for the player's own creature.
  EXPECT_EQ(slots, std::vector<int64_t>{c->m_cardInfo->id});
  const auto& field = own->GetCurrEntityList();
  EXPECT_EQ(std::count(field.begin(), field.end(), c), 0);
  EXPECT_FALSE(trapped->IsExistBuffer(BT::PartiallyTrapped));
  EXPECT_TRUE(other->IsExistBuffer(BT::PartiallyTrapped));
  EXPECT_TRUE(c->BufferList().empty());

  // The departure: the tip after a second, the object gone after about eight.
  engine::Engine::RunFor(1.1);
  ASSERT_FALSE(tips_.empty());
  EXPECT_EQ(tips_.back(), uikit::Localization::Format("BATTLE_DLG_021", "Pip"));
  EXPECT_TRUE(c->gameObject()->activeSelf());
  engine::Engine::RunFor(7.5);
  // The object is switched off, not destroyed, so the pointer can still be asked.
  EXPECT_FALSE(c->gameObject()->activeSelf());
  // The sink lives on this function's stack, so it must be taken off the messenger before the
  // function returns.
  events::Messenger::RemoveListener(QVMacro::CST_I_AM_DEAD, &sink, &Sink::Dead);
  events::Messenger::RemoveListener(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, &sink, &Sink::Slot);
}

// The slot event belongs to the player's own creatures; an enemy that faints sends none. Its
// trainer's name selects a tip that names both the trainer and the creature.
TEST_F(CombatantStageTest, EnemyFaintTipsAndNoSlotEvent) {
  QVBattlePlayerEntity* foe = AddSide(CampType::E_ENEMY, 1);
  TestCombatant* wild = AddCreature(foe, "Wild", 3);
  int slotEvents = 0;
  struct Sink {
    int* n;
    void Slot(int64_t, int32_t) { ++*n; }
  } sink{&slotEvents};
  events::Messenger::AddListener(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, &sink, &Sink::Slot);
  wild->m_mastersName = "Quenra";
  wild->ChangeToDeadState();
  engine::Engine::RunFor(1.1);
  EXPECT_EQ(slotEvents, 0);
  ASSERT_FALSE(tips_.empty());
  EXPECT_EQ(tips_.back(), uikit::Localization::Format("BATTLE_DLG_047", "Quenra", "Wild"));
  events::Messenger::RemoveListener(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, &sink, &Sink::Slot);
}

// Each kind of creature leaves with its own effect and its own tip.
TEST_F(CombatantStageTest, EachFaintShowsTheEffectAndTipOfItsKind) {
  // Both effects must exist as files, because the test looks for the created object under the
  // creature. The second lies one folder deeper than the first.
  UseEffects({"Effects/Common/VX_Eff_ZumiBall_08", "Effects/Common/VX_Eff_ZumiBall/VX_Eff_ZumiBall_03"});

  struct FaintCase {
    const char* name;
    CampType camp;
    const char* trainer;
    const char* effect;
    std::string tip;
  };
  // The camp decides the effect and the trainer's name decides the tip: wild and trained enemies
  // share an effect but differ in what is said.
  const FaintCase cases[] = {
      {"own creature", CampType::E_PLAYER, "", "VX_Eff_ZumiBall_08", uikit::Localization::Format("BATTLE_DLG_021", "Pip")},
      {"wild creature", CampType::E_ENEMY, "", "VX_Eff_ZumiBall_03", uikit::Localization::Format("BATTLE_DLG_005", "Pip")},
      {"trainer's creature", CampType::E_ENEMY, "Orvel", "VX_Eff_ZumiBall_03",
       uikit::Localization::Format("BATTLE_DLG_047", "Orvel", "Pip")},
  };
  for (const FaintCase& k : cases) {
    SCOPED_TRACE(k.name);
    QVBattlePlayerEntity* side = AddSide(k.camp, k.camp == CampType::E_PLAYER ? 0 : 1);
    TestCombatant* c = AddCreature(side, "Pip", 5);
    c->m_mastersName = k.trainer;
    c->ChangeToDeadState();
    engine::Engine::RunFor(1.1);
    ASSERT_FALSE(tips_.empty());
    EXPECT_EQ(tips_.back(), k.tip);
    std::vector<std::string> children;
    for (const engine::GameObject* child : c->gameObject()->children()) children.push_back(child->name());
    // Compares only the start of the name, since an instance of an effect carries a suffix such as
    // "(Clone)" after it.
    EXPECT_NE(std::find_if(children.begin(), children.end(),
                           [&](const std::string& n) { return n.rfind(k.effect, 0) == 0; }),
              children.end())
        << ::testing::PrintToString(children);
    // Lets the rest of the departure finish, about 9 seconds after the faint in all, so it does
    // not run on into the next case.
    engine::Engine::RunFor(8);
  }
}

// A heal telegram: the amount truncated through the HP checks (a heal block
// refuses it), and the effect, when it names one, over the creature until its
// time is up.
TEST_F(CombatantStageTest, AHealTelegramHealsAndShowsItsEffectForItsTime) {
  UseEffects({"Effects/Heal/HealGlow"});
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  // Away from the origin, so an effect placed at its default position would not pass for one
  // placed on the creature.
  c->gameObject()->transform().localPosition = {1, 2, 3};
  struct HealCase {
    const char* name;
    std::string effect;
    bool healBlock;
    // HP expected on top of 50. An amount of 25.9 loses its fraction and adds 25, and under a heal
    // block nothing is added although the effect still shows.
    int64_t gained;
  };
  const HealCase cases[] = {
      {"no effect", "", false, 25},
      {"with its effect", "Effects/Heal/HealGlow", false, 25},
      {"under heal block", "Effects/Heal/HealGlow", true, 0},
  };
  for (const HealCase& k : cases) {
    SCOPED_TRACE(k.name);
    // Removes the heal block or other effects of the previous case before the HP is set again.
    c->BufferList().clear();
    if (k.healBlock) GiveBuffer(c, BT::HealBlock);
    c->SetCurrHp(50);
    Telegram heal;
    heal.mMsgId = static_cast<int32_t>(QVBattleMsgID::E_BT_HEALING_ONCE);
    heal.mUserData = QVHealing::Create(k.effect, 25.9f, 0, 2);
    EXPECT_FALSE(c->HandleMessage(heal));
    EXPECT_EQ(c->GetCurrHp(), 50 + k.gained);
    engine::GameObject* glow = engine::GameObject::FindInScene("HealGlow(Clone)");
    // The effect must be there exactly when the case names one.
    EXPECT_EQ(glow != nullptr, !k.effect.empty());
    if (!glow) continue;
    EXPECT_EQ(glow->transform().localPosition, (engine::Vector3{1, 2, 3}));
    engine::Engine::RunFor(2.1);
    EXPECT_EQ(engine::GameObject::FindInScene("HealGlow(Clone)"), nullptr) << "the effect outlived its time";
  }

  // With no screen (a headless battle) the heal lands and no effect is looked for.
  QVCharacterEntity::s_showsEffects = false;
  engine::LogCapture log;
  c->BufferList().clear();
  c->SetCurrHp(50);
  Telegram heal;
  heal.mMsgId = static_cast<int32_t>(QVBattleMsgID::E_BT_HEALING_ONCE);
  // No file exists for this path, so looking for it would find nothing. The empty warning count is
  // how the test sees that no lookup was tried.
  heal.mUserData = QVHealing::Create("Effects/Heal/NotPacked", 25.9f, 0, 2);
  EXPECT_FALSE(c->HandleMessage(heal));
  QVCharacterEntity::s_showsEffects = true;
  EXPECT_EQ(c->GetCurrHp(), 75);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << log.Dump();
}

// ---- catching ----

// A caught creature leaves the battle through the new-creature window (with a
// release button from level 6); one that breaks free stands again and costs
// the player's side its turn.
TEST_F(CombatantStageTest, ACaughtCreatureLeavesAndOneThatBreaksFreeCostsTheTurn) {
  // Stands in for the screens and records the new-creature windows that are asked for.
  testkit::FakeScreens screens;
  int skips = 0;
  QVCombatantList gone;
  struct Sink {
    int* skips;
    QVCombatantList* gone;
    void Skip() { ++*skips; }
    void Gone(QVCharacterEntity* c) { gone->push_back(c); }
  } sink{&skips, &gone};
  events::Messenger::AddListener(QVMacro::BATTLE_PLAYER_SKIP_THIS_TURN, &sink, &Sink::Skip);
  events::Messenger::AddListener(QVMacro::CST_I_AM_DEAD, &sink, &Sink::Gone);
  QVBattlePlayerEntity* wilds = AddSide(CampType::E_ENEMY, 1);

  struct CatchCase {
    const char* name;
    bool caught;
    int32_t playerLevel;
    bool releasable;
  };
  // Player levels 5 and 6 lie on either side of the release rule. The last case also uses level 6,
  // so its missing window comes from the failed catch and not from the level.
  const CatchCase cases[] = {{"caught by a new trainer", true, 5, false},
                             {"caught from level 6", true, 6, true},
                             {"broke free", false, 6, false}};
  for (const CatchCase& k : cases) {
    SCOPED_TRACE(k.name);
    QVPlayer::sharedInstance()->SetLv(k.playerLevel);
    TestCombatant* wild = AddCreature(wilds, "Wild", 3);
    wild->ChangeToIdleState();
    // The recordings must start empty for each case, because the checks compare the whole tip list
    // and exact counts.
    skips = 0;
    gone.clear();
    tips_.clear();
    screens.newCreatures.clear();
    protocol::CatchPetSC reply;
    reply.catchRs = k.caught;
    reply.cardId = 9001;
    // The reply decides the result, but the state is the same at first: the creature counts as
    // being caught until the sequence has played out.
    wild->ChangeToBeCatchedState(reply, 100200003);
    EXPECT_EQ(wild->GetBattleState(), State::E_BE_CATCHING);
    // Long enough for the whole sequence in either outcome.
    engine::Engine::RunFor(12);
    const auto& field = wilds->GetCurrEntityList();
    if (k.caught) {
      // Comparing the whole list also makes sure that no second tip was sent.
      EXPECT_EQ(tips_, std::vector<std::string>{uikit::Localization::Format("BATTLE_DLG_023", "Wild")});
      ASSERT_EQ(screens.newCreatures.size(), 1u);
      EXPECT_EQ(screens.newCreatures[0].cardSerial, 9001);
      EXPECT_EQ(screens.newCreatures[0].releasable, k.releasable);
      // A caught creature is announced through the same event as a fainted one, and leaves the
      // field list with it.
      EXPECT_EQ(gone, QVCombatantList{wild});
      EXPECT_EQ(std::count(field.begin(), field.end(), wild), 0);
      EXPECT_EQ(skips, 0);
    } else {
      EXPECT_EQ(tips_, std::vector<std::string>{uikit::Localization::Get("BATTLE_DLG_026")});
      EXPECT_TRUE(screens.newCreatures.empty());
      EXPECT_TRUE(gone.empty());
      EXPECT_EQ(skips, 1);
      EXPECT_EQ(wild->GetBattleState(), State::E_IDLE);
      EXPECT_EQ(std::count(field.begin(), field.end(), wild), 1);
    }
  }
  events::Messenger::RemoveListener(QVMacro::BATTLE_PLAYER_SKIP_THIS_TURN, &sink, &Sink::Skip);
  events::Messenger::RemoveListener(QVMacro::CST_I_AM_DEAD, &sink, &Sink::Gone);
}

// Entering idle checks the HP, so a creature with none goes straight to the dead state without the
// clock moving.
TEST_F(CombatantStageTest, IdleWithNoHpFaints) {
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  c->SetCurrHp(0);
  c->ChangeToIdleState();
  EXPECT_EQ(c->GetBattleState(), State::E_DEAD);
}

// Two rules applied through static functions: one raises the stage of the creature's highest stat,
// the other drains the PP of one skill.
TEST_F(CombatantStageTest, BeastBoostAndGrudge) {
  QVBattlePlayerEntity* side = AddSide(CampType::E_PLAYER, 0);
  TestCombatant* c = AddCreature(side, "Pip", 10);
  QVCharacterEntity::AddAbilityByBeastBoost(c, 5);
  EXPECT_TRUE(c->IsExistBuffer(BT::IncreaseSpeedLv));
  const size_t before = c->BufferList().size();
  // A flag of 0 names no stat, so the list of effects must keep its size.
  QVCharacterEntity::AddAbilityByBeastBoost(c, 0);
  EXPECT_EQ(c->BufferList().size(), before);
  // Every highest stat raises its own stage by one; no other flag raises any.
  const std::pair<int32_t, int32_t> raises[] = {{1, BT::IncreasePhysicalAtkLv}, {2, BT::IncreasePhysicalDefLv},
                                                {3, BT::IncreaseSpecialAtkLv},  {4, BT::IncreaseSpecialDefLv},
                                                {5, BT::IncreaseSpeedLv},       {6, 0}};
  // Each flag gets a new creature and its entire effect list is compared, so an extra raise would
  // fail as well as a missing one. Flag 6 is paired with type 0, which here means that no raise is
  // expected.
  for (auto [flag, type] : raises) {
    TestCombatant* fresh = AddCreature(side, "Bolt", 10);
    QVCharacterEntity::AddAbilityByBeastBoost(fresh, flag);
    std::vector<std::pair<int32_t, float>> got;
    for (const auto& b : fresh->BufferList()) got.emplace_back(b->m_info.m_buffType, b->m_info.m_buffValue);
    const std::vector<std::pair<int32_t, float>> want =
        type ? std::vector<std::pair<int32_t, float>>{{type, 1.0f}} : std::vector<std::pair<int32_t, float>>{};
    EXPECT_EQ(got, want) << "flag " << flag;
  }

  // The drain takes 4 PP and stops at zero: 10 leaves 6, while 3 leaves 0 and not -1.
  for (auto [pp, left] : {std::pair{3, 0}, std::pair{10, 6}}) {
    auto skill = std::make_shared<QVSkillInfo>();
    skill->m_id = 400100033;
    skill->m_currPPVal = pp;
    c->m_activeSkillInfoList = {skill};
    // The id picks the skill to drain, so it must match the one given to the skill above.
    QVCharacterEntity::DrainPPByGrudge(c, 400100033);
    EXPECT_EQ(skill->m_currPPVal, left);
  }
}

// The expression reaches the model's skinned renderers only while a battle
// screen shows it; headless, it is recorded and the textures are left alone.
TEST_F(CombatantStageTest, ExpressionsReachTheModelOnlyWithAScreen) {
  struct FaceCase {
    const char* name;
    bool screen;
    float eyeU;  // the eye texture's offset afterwards
  };
  const FaceCase cases[] = {{"with a screen", true, 0.25f}, {"headless", false, 0}};
  // Expression 3 moves the eye to the cell at (0.25, 0.5).
  auto profile = std::make_shared<LocalDataProto::QVCharacterProfile>();
  // The expression number is used as an index, so four entries are needed for number 3 to exist.
  profile->emojiList.resize(4);
  profile->emojiList[3].m_eyeUV = "0.25,0.5";
  // Puts in an empty skill list together with this profile; the test needs only the expression
  // table.
  QVSkillDataMgr::SharedInstance()->UseTables(std::make_shared<LocalDataProto::QVLocalSkillList>(), profile);
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Must be set before SetEmoji, which decides by it whether to touch the textures.
    QVCharacterEntity::s_showsEffects = c.screen;
    QVCharacterEntity* creature = MakeCombatant("Fernlet", 1);
    GiveModel(creature, {{"hurt", 0.5f}});
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    // The renderer has to sit under the model, as that is where the expression is applied.
    eye->SetParent(creature->m_avatar.Get(), false);
    auto* eyeRenderer = eye->AddComponent<QVRenderer>();
    eyeRenderer->type = QVRenderer::Type::SkinnedMesh;
    eyeRenderer->materials.emplace_back();
    creature->SetEmoji(3);
    // Recorded in both cases, so code that reads the expression gets the same answer with or
    // without a screen.
    EXPECT_EQ(creature->m_emojiType, 3);
    EXPECT_EQ(eyeRenderer->material()->GetTexture("_MainTex").offset.x, c.eyeU);
  }
  // Static, so the headless case would otherwise carry over into later tests that look for
  // effects.
  QVCharacterEntity::s_showsEffects = true;
}

}  // namespace
