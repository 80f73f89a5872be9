// The skill preview scene on the virtual clock: the creature's actions play
// and end in idle, leaving, re-opening and bad input; and the Z-skill camera
// hiding the ground for a bounded time.

#include "client/battle/presentation/qv_skill_preview.h"

#include <gtest/gtest.h>

#include "client/battle/battle_test_support.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/flow/qv_screen_news.h"
#include "client/battle/presentation/qv_z_skill_camera_ctrl.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/touch.h"
#include "testkit/fake_providers.h"

namespace {

using Review = QVSkillActionReviewMgr;
using State = QVEntityBattleState;
using events::Messenger;

constexpr std::int32_t kEmberkit = 1001;  // has a profile with the four preview skills
constexpr std::int32_t kTidepup = 1004;   // the opponent's model: a profile without skills

// Each test starts from the city scene with a fresh battle store, and the two listeners record
// turn ends and big-skill announcements for the tests to check.
class SkillPreviewTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    QVBattleDataMgr::Release();
    LoadSampleSkills();
    QVConfigTables::Instance().pets = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalCharacterList>("/Xml/RC2/pets.pb");
    ASSERT_TRUE(QVConfigTables::Instance().pets);
    Review::RegisterScene();
    engine::SceneManager::RegisterScene(Review::kCitySceneName, [] { engine::GameObject::Create("CityRoot"); });
    engine::SceneManager::LoadScene(Review::kCitySceneName);
    Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, this, [this](std::int32_t) { ++turnEnds_; });
    Messenger::AddListener<float, float>(QVMacro::CST_BATTLE_BIG_SKILL_SHOW, this,
                                         [this](float, float time) { bigSkillTimes_.push_back(time); });
  }
  void TearDown() override {
    // The row is static and would otherwise carry over into the next test.
    Review::m_staLocalCharacter.reset();
    QVBattleDataMgr::Release();
    BattleTest::TearDown();
  }

  // Opens the preview and lets its set-up and idle change run.
  Review* OpenPreview(std::int32_t species) {
    if (!Review::Open(species)) return nullptr;
    // 0.1 s is well past kIdleDelay (0.015 s), so both Start and the delayed idle change are done
    // when the component is looked up.
    engine::Engine::RunFor(0.1);
    return engine::FindObjectOfType<Review>();
  }
  // Gives up after 10 virtual seconds and returns false, so an action that never ends fails the
  // test instead of hanging it.
  static bool RunUntilIdle(QVCharacterEntity* c) {
    return engine::Engine::RunUntil([c] { return c->GetBattleState() == State::E_IDLE; }, 10);
  }

  int turnEnds_ = 0;
  std::vector<float> bigSkillTimes_;
};

// Presses each of the four actions in turn on one creature. Each pass must return to idle, since
// the next press would otherwise be ignored.
TEST_F(SkillPreviewTest, EachActionPlaysOnItsStateAndEndsInIdle) {
  Review* review = OpenPreview(kEmberkit);
  ASSERT_NE(review, nullptr);
  QVCharacterEntity* player = review->playerEntity();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_isInSkillReview);
  EXPECT_EQ(player->GetBattleState(), State::E_IDLE);
  EXPECT_EQ(player->GetCurrHp(), Review::kPreviewHp);
  EXPECT_FALSE(review->m_speedBtn->activeSelf());
  // One entry, because m_enemyNameList holds one name by default and that opponent could be built.
  ASSERT_EQ(Review::m_staEnemyEntityList.size(), 1u);
  QVCharacterEntity* enemy = Review::m_staEnemyEntityList.front().Get();
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->GetCampType(), CampType::E_ENEMY);
  EXPECT_EQ(enemy->GetCurrHp(), Review::kPreviewHp);

  struct Case {
    void (Review::*press)(engine::GameObject*);
    State state;
  };
  const Case cases[] = {
      {&Review::DoNormalAttack, State::E_NORMAL_ATTACK},
      {&Review::DoCriticalAttack, State::E_CRITICAL_ATTACK},
      {&Review::DoNormalSkill, State::E_NORMAL_SKILL_ATTACK},
      {&Review::DoSuperSkill, State::E_SUPER_SKILL_ATTACK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    (review->*c.press)(nullptr);
    // Checked with no frame in between: the press changes the state at once.
    EXPECT_EQ(player->GetBattleState(), c.state);
    // A press during the action, of any button, changes nothing.
    engine::Engine::RunFor(0.2);
    // In the passes for the other three actions, a normal attack that wrongly got through would
    // show up as a different state here.
    review->DoNormalAttack(nullptr);
    EXPECT_EQ(player->GetBattleState(), c.state);
    ASSERT_TRUE(RunUntilIdle(player));
    // Compares the state object too, so the machine itself must be in idle and not just the
    // reported enum value.
    EXPECT_TRUE(player->GetStateMachine()->CurrStateEquals(
        QVCharacterEntity::StateInstance<QVCharacterEntity::QVCharacterEntity_IdleState>()));
  }
  // The super skill alone shows the big-skill camera; no turn ever ends.
  EXPECT_EQ(bigSkillTimes_.size(), 1u);
  EXPECT_EQ(turnEnds_, 0);
  EXPECT_FALSE(QVBattleDataMgr::GetBattleStarted());
}

// Clicks through the event listener instead of calling the handler, so it covers the binding made
// by the scene builder.
TEST_F(SkillPreviewTest, ActionButtonsOfTheSceneReachTheHandlers) {
  Review* review = OpenPreview(kEmberkit);
  ASSERT_NE(review, nullptr);
  engine::GameObject* btn = review->gameObject()->FindChild("NormalSkillBtn");
  ASSERT_NE(btn, nullptr);
  uikit::UIEventListener::Get(btn)->OnClick();
  EXPECT_EQ(review->playerEntity()->GetBattleState(), State::E_NORMAL_SKILL_ATTACK);
}

TEST_F(SkillPreviewTest, SkillButtonsOfACreatureWithoutThoseSkillsDoNothing) {
  Review* review = OpenPreview(kTidepup);
  ASSERT_NE(review, nullptr);
  QVCharacterEntity* player = review->playerEntity();
  ASSERT_NE(player, nullptr);
  // Both slots are null for this species, so the guard must return before any state change; an
  // announced big skill would show that it did not.
  review->DoNormalSkill(nullptr);
  review->DoSuperSkill(nullptr);
  EXPECT_EQ(player->GetBattleState(), State::E_IDLE);
  EXPECT_TRUE(bigSkillTimes_.empty());
  // Without a clip the attack still ends, after the preview's action time.
  engine::LogCapture log;
  review->DoNormalAttack(nullptr);
  EXPECT_EQ(player->GetBattleState(), State::E_NORMAL_ATTACK);
  ASSERT_TRUE(RunUntilIdle(player));
  // The text is not one of StartPlayerAction's own traces: the normal attack passes the guard
  // without a skill, and the message comes once the action has begun.
  EXPECT_TRUE(log.Contains("Preview action without a skill"));
}

// Leaves once by the quit button and once by a plain scene load, and expects the same clean store
// after both.
TEST_F(SkillPreviewTest, LeavingClearsThePreviewAndASecondPreviewWorks) {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  QVInstanceItemInfo last;
  // An id and a kind that differ from the defaults, so that both their absence during the preview
  // and their return afterwards can be seen.
  last.m_id = 10104;
  last.m_type = QVInstanceType::E_PVP_ROYAL;
  store->m_currInstanceInfo = last;

  Review* review = OpenPreview(kEmberkit);
  ASSERT_NE(review, nullptr);
  // The last battle's kind does not reach the preview.
  ASSERT_TRUE(store->m_currInstanceInfo);
  // Start swaps in a default-built description, whose kind is the normal one.
  EXPECT_EQ(store->m_currInstanceInfo->m_type, QVInstanceType::E_TYPE_NORMAL);
  // A handle, so that the check after leaving can see the entity is gone without touching a dead
  // pointer.
  engine::Handle<QVCharacterEntity> player(review->playerEntity());
  review->DoSuperSkill(nullptr);  // left mid-action

  {
    // With the fake map in place QuitReview takes the map branch. The city scene is registered, so
    // the load must name it and pass false; the fake only records the request, which is why the
    // real load follows below.
    testkit::FakeMapView map;
    uikit::UIEventListener::Get(review->m_quitBtn.Get())->OnClick();
    ASSERT_EQ(map.sceneLoads, (std::vector<std::pair<std::string, bool>>{{Review::kCitySceneName, false}}));
  }
  engine::SceneManager::LoadScene(Review::kCitySceneName);  // as the map's loading window would
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), Review::kCitySceneName);
  EXPECT_FALSE(store->m_isInSkillReview);
  EXPECT_FALSE(Review::m_staLocalCharacter);
  EXPECT_TRUE(Review::m_staEnemyEntityList.empty());
  EXPECT_FALSE(player);
  EXPECT_TRUE(engine::FindObjectsOfType<QVCharacterEntity>(true).empty());
  ASSERT_TRUE(store->m_currInstanceInfo);
  EXPECT_EQ(store->m_currInstanceInfo->m_id, 10104);
  EXPECT_EQ(store->m_currInstanceInfo->m_type, QVInstanceType::E_PVP_ROYAL);

  // Again, left this time by another scene change.
  review = OpenPreview(kEmberkit);
  ASSERT_NE(review, nullptr);
  ASSERT_NE(review->playerEntity(), nullptr);
  review->DoNormalAttack(nullptr);
  ASSERT_TRUE(RunUntilIdle(review->playerEntity()));
  // No quit button this time, so only OnDestroy can restore the store.
  engine::SceneManager::LoadScene(Review::kCitySceneName);
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(store->m_isInSkillReview);
  EXPECT_TRUE(engine::FindObjectsOfType<QVCharacterEntity>(true).empty());
  EXPECT_EQ(store->m_currInstanceInfo->m_type, QVInstanceType::E_PVP_ROYAL);
  EXPECT_EQ(turnEnds_, 0);
}

// Say the first preview starts at open count 5: the second Open makes it 6, so the first one's
// CleanUp must leave the row for the second. Without that comparison the new preview would find no
// creature.
TEST_F(SkillPreviewTest, OpeningFromARunningPreviewKeepsTheNewCreature) {
  ASSERT_NE(OpenPreview(kEmberkit), nullptr);
  Review* review = OpenPreview(kTidepup);
  ASSERT_NE(review, nullptr);
  ASSERT_NE(review->playerEntity(), nullptr);
  EXPECT_EQ(review->playerEntity()->m_localCharacter.m_id, kTidepup);
  // Both previews share this flag, so it also shows that the old one cleared it before the new
  // one's Start set it.
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_isInSkillReview);
}

TEST_F(SkillPreviewTest, UnknownCreatureOrMissingProfileIsLoggedAndNothingOpens) {
  engine::LogCapture log;
  EXPECT_FALSE(Review::Open(424242));
  engine::Engine::RunFor(0.1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unknown species 424242"));
  EXPECT_EQ(engine::SceneManager::activeSceneName(), Review::kCitySceneName);
  EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_isInSkillReview);

  // A species whose model has no profile file: no creature, no action.
  log.Clear();
  // Open succeeds here because the species row and the scene both exist; the failure comes later,
  // when CreateEntity finds no profile for the model.
  Review* review = OpenPreview(1005);
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(review->playerEntity(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be made"));
  review->DoNormalAttack(nullptr);
  engine::Engine::RunFor(2);
  // The opponent is built on its own and is still there without a player.
  EXPECT_EQ(Review::m_staEnemyEntityList.size(), 1u);
}

// ---- Z-skill camera ----

class ZSkillCameraTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    engine::GameObject* scene = engine::GameObject::Create("BattleScene");
    camera_ = engine::GameObject::Create("MainCamera", scene)->AddComponent<engine::Camera>();
    camera_->transform().localPosition = {1, 2, -10};
    // Two layers are on, bits 0 and 17. The ground is bit 17: hiding it turns 0x20001 into 0x1.
    camera_->cullingMask = 0x20001;
    ctrl_ = engine::GameObject::Create("ZSkillCamera", scene)->AddComponent<QVBattleZSkillCameraCtrl>();
    ctrl_->m_mainCamera = camera_;
    engine::Engine::RunFrame();  // Start makes the camera effect
  }
  // The effect is made in Start, so the handle is tested before it is used.
  bool EffectShown() const { return ctrl_->m_mapCameraEff && ctrl_->m_mapCameraEff->gameObject()->activeSelf(); }

  engine::Camera* camera_ = nullptr;
  QVBattleZSkillCameraCtrl* ctrl_ = nullptr;
};

TEST_F(ZSkillCameraTest, BigSkillHidesTheGroundForItsTimeOnly) {
  ASSERT_TRUE(ctrl_->m_mapCameraEff);
  EXPECT_FLOAT_EQ(ctrl_->m_mapCameraEff->transform().localPosition.z, -10);
  EXPECT_FALSE(EffectShown());

  // A delay of 0.5 s and a show time of 2 s. The effect appears at once, the ground goes at 0.5 s
  // and returns at 2.5 s, so the checks at 0.6 s and 2.6 s fall just after each change.
  Messenger::Broadcast<float, float>(QVMacro::CST_BATTLE_BIG_SKILL_SHOW, 0.5f, 2.0f);
  EXPECT_TRUE(ctrl_->IsGroundLayerShown());
  EXPECT_TRUE(EffectShown());
  engine::Engine::RunFor(0.6);
  EXPECT_FALSE(ctrl_->IsGroundLayerShown());
  EXPECT_EQ(camera_->cullingMask, 0x1);  // the other layers stay
  engine::Engine::RunFor(2.0);
  EXPECT_TRUE(ctrl_->IsGroundLayerShown());
  EXPECT_EQ(camera_->cullingMask, 0x20001);
  EXPECT_FALSE(EffectShown());

  // No delay: hidden at once.
  Messenger::Broadcast<float, float>(QVMacro::CST_BATTLE_BIG_SKILL_SHOW, 0.0f, 1.0f);
  EXPECT_FALSE(ctrl_->IsGroundLayerShown());
  engine::Engine::RunFor(1.1);
  EXPECT_TRUE(ctrl_->IsGroundLayerShown());
}

TEST_F(ZSkillCameraTest, DestroyedControllerStopsListening) {
  EXPECT_EQ(Messenger::ListenerCount(QVMacro::CST_BATTLE_BIG_SKILL_SHOW), 1u);
  engine::Destroy(ctrl_->gameObject());
  // Lets a frame pass so the destruction has taken effect before the listeners are counted.
  engine::Engine::RunFrame();
  EXPECT_EQ(Messenger::ListenerCount(QVMacro::CST_BATTLE_BIG_SKILL_SHOW), 0u);
  Messenger::Broadcast<float, float>(QVMacro::CST_BATTLE_BIG_SKILL_SHOW, 0.0f, 1.0f);
  // The camera belongs to another object and outlives the controller; an unchanged mask shows that
  // nobody acted on the broadcast.
  EXPECT_EQ(camera_->cullingMask, 0x20001);
}

TEST_F(ZSkillCameraTest, OnlyAZSkillUseAnnouncesTheBigSkill) {
  std::vector<float> times;
  // The lambda writes to a local vector by reference, so the listener has to come off before that
  // vector goes away.
  Messenger::AddListener<float, float>(QVMacro::CST_BATTLE_BIG_SKILL_SHOW, this,
                                       [&](float, float time) { times.push_back(time); });
  QVCharacterEntity* user = MakeCombatant("user", 0);
  QVSkillInfo skill;
  // A default-built skill is not a Z-skill, so the first call must stay silent and the exact count
  // of one below comes from the second call.
  AnnounceBigSkill(*user, skill, "Skill01");
  EXPECT_TRUE(times.empty());
  skill.m_skillType = static_cast<std::int32_t>(QVSkillInfo::SkillType1::E_Z_SKILL);
  AnnounceBigSkill(*user, skill, "Skill01");
  ASSERT_EQ(times.size(), 1u);
  EXPECT_FLOAT_EQ(times[0], kBigSkillShowTime);
  Messenger::RemoveListener<float, float>(QVMacro::CST_BATTLE_BIG_SKILL_SHOW, this);
}

}  // namespace
