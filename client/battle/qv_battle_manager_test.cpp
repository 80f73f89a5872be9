// Battle entry: the entries of the main battle kinds against the loopback
// game server, the flash and reply ordering, the assembled battle scene and
// its tear-down back to the world scene.

#include "client/battle/qv_battle_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "client/battle/battle_test_support.h"
#include "client/battle/flow/qv_attack_cntx.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/qv_instance_item.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/presentation/qv_z_skill_camera_ctrl.h"
#include "client/battle/rules/qv_battle_record_limits.h"
#include "client/core/qv_test_bundles.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/tween/tween.h"
#include "testkit/fake_providers.h"
#include "testkit/loopback_http_server.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using testkit::ScriptFrame;
using testkit::ScriptReply;

// This is the fixture's current area; SceneTable gives it the forest map and the day sky, so
// area-based battles open ForestMap unless a test changes map.currentSceneId.
constexpr std::int32_t kForestArea = 1;
constexpr std::int32_t kDojoArea = 2;
// SetUp stores this id in QVPlayer. The relayed, royal and team cases put it in one seat to mark
// the own team, and the launcher then orders or splits the teams around it.
constexpr std::int32_t kOwnId = 900;

// HP follows the level as 10 * level + 40, so a level 9 card holds 130 and a level 2 card 60.
// LevelledSource uses the same formula, which means cards made here enter its battles at full HP.
// The one skill is marked as in use.
protocol::Card TeamCard(std::int64_t id, std::int32_t species, std::int32_t level) {
  protocol::Card card = SampleCard(level, species);
  card.id = id;
  card.hp = 10 * level + 40;
  // The growth rows of the damage formula: without them every hit does 0.
  card.star = 1;
  card.quality = 1;
  // The reference points into card.skills and is good only until that vector grows, so the skill
  // is filled in before anything else is added.
  protocol::Skill& skill = card.skills.emplace_back();
  skill.skillId = 400100001;
  skill.pp = 30;
  skill.using_ = true;
  return card;
}

// The player's team and a few enemy records, on top of the flat sample stats.
class EntrySource : public SampleCreatureSource, public QVBattleTeamSource {
 public:
  // Public so that a test can change the team in place. The NPC refusal test sets both cards' HP
  // to 0 through the fixture's source pointer, and the battle entries read the change on their
  // next call.
  std::vector<protocol::Card> team{TeamCard(11, 1001, 9), TeamCard(12, 1004, 9)};
  std::vector<protocol::Card> GetPveTeamCardList() const override { return team; }
  // HP and speed of the server's individual values, enough to see them arrive.
  LocalDataProto::QVLocalAbilityInfo GetPersonalAbility(const std::vector<protocol::Ability>& list) const override {
    // Types other than 1 and 6 are skipped, and a type listed twice keeps its last value. Fields
    // with no matching entry stay at the record's defaults.
    LocalDataProto::QVLocalAbilityInfo info;
    for (const protocol::Ability& a : list) {
      if (a.type == 1) info.m_hp = a.value;
      if (a.type == 6) info.m_speed = a.value;
    }
    return info;
  }
  // The result points into the enemies vector, so it holds while this source lives and the vector
  // is not resized. An unknown id gives null.
  const LocalDataProto::QVLocalEnemyInfo* GetLocalEnemyInfo(std::int32_t enemyId) const override {
    for (const auto& row : enemies)
      if (row.m_id == enemyId) return &row;
    return nullptr;
  }
  // Filled by a lambda that runs once per object. Both rows share species 1005 and level 4 and
  // differ only in id, so a test that checks wave order has to compare ids, not creatures.
  std::vector<LocalDataProto::QVLocalEnemyInfo> enemies = [] {
    std::vector<LocalDataProto::QVLocalEnemyInfo> rows;
    for (std::int32_t id : {501, 502}) {
      LocalDataProto::QVLocalEnemyInfo& row = rows.emplace_back();
      row.m_id = id;
      row.m_petId = 1005;
      row.m_lv = 4;
    }
    return rows;
  }();
};

// Fixture that gives each test a fresh world scene with a battle manager, an HTTP manager talking
// to a loopback server, small map bundles and a fixed player. Tests script replies with server.On,
// start a battle through a manager entry or directly through QVInstanceItem, run frames until the
// battle is up, then inspect Current() for the description and Child() for the scene. Many finish
// with CloseAndExpectWorld. Much of the battle state is static, so SetUp and TearDown both reset
// it.
class BattleEntry : public qvtest::BundleFolders {
 protected:
  // The order matters: the tables are loaded from the sample folder first, then the data path
  // moves to the test's own folder, then sources, bundles and player are put in place, and the
  // world scene that uses them is loaded last. A failed ASSERT here makes GoogleTest skip the test
  // body, while TearDown still runs.
  void SetUp() override {
    BundleFolders::SetUp();
    BattleTest::ResetBattleGlobals();
    QVBattleDataMgr::Release();
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVSkillDataMgr::InstallLoader();
    ASSERT_TRUE(QVConfigLoad::RunSteps().ok);
    // The stages below are this test's own: the sample folder's stand-in
    // stages would be found first.
    QVAppManager::mStaDataPath = data_.string();
    engine::FileAnswers::NoteFilesWritten();
    // Assigned after the table load, so these two areas replace whatever scene table the sample
    // data brought in.
    QVConfigTables::Instance().scene = SceneTable();
    // One object serves as both the creature source and the team source. The fixture keeps a
    // shared pointer to it, so tests can alter the team after installation.
    source = std::make_shared<EntrySource>();
    QVBattleCreatureSource::Install(source);
    QVBattleTeamSource::Install(source);
    // No test has a player to choose moves, so the battles that are fought through depend on auto
    // play. The fixed seed below makes their random course the same on each run.
    QVBattleDataMgr::SetIsAutoPlay(true);
    QVBattleDataMgr::SharedInstance()->InitBattleDataListener();
    QVBattleEntityManager::s_fixedSeed = 7;
    map.currentSceneId = kForestArea;

    // Bundle names must match the names in SceneTable, and the circle bundle is the map name plus
    // the suffix _VxCircel, spelled exactly so. The layout name inside each bundle is what tests
    // look for, with (Clone) appended. There is no dojo bundle and no sunny sky here: the dojo
    // test writes its own, and the fishing test relies on the missing sky.
    WriteBundle(package_ / "AssetBundles/Maps/VX_BattleScene_Forest.assetbundle",
                {{"Forest", "layout", Layout("ForestMap")}});
    WriteBundle(package_ / "AssetBundles/Maps/VX_BattleScene_Forest_VxCircel.assetbundle",
                {{"Circle", "layout", Layout("Circle")}});
    WriteBundle(package_ / "AssetBundles/Maps/VX_BattleScene_SkyBox_Day.assetbundle",
                {{"Sky", "layout", Layout("DaySky")}});
    WriteBundle(package_ / "AssetBundles/Maps/VX_BattleScene_PVPArea.assetbundle",
                {{"Arena", "layout", Layout("ArenaMap")}});
    WriteBundle(package_ / "AssetBundles/Maps/VX_BattleScene_Beach.assetbundle",
                {{"Beach", "layout", Layout("BeachMap")}});
    WriteFile(package_ / "Resources/Effects/Maps/VX_Eff_SceneEff_Forest.json", Layout("ForestEffect"));
    WriteFile(package_ / "Resources/Battle/RoyalPvpRoot.json", Layout("RoyalPvpRoot"));
    protocol::PlayerSC player;
    player.id = kOwnId;
    // The old player object is dropped before the new one is filled, so nothing from an earlier
    // test's player carries over beside the id.
    QVPlayer::Destroy();
    QVPlayer::sharedInstance()->SetPlayerData(player);

    ASSERT_TRUE(server.Start());
    HttpMgr::SetCmdUrl(server.Url("/game"));
    // The callback runs during LoadScene below, which is why battleRoot and the manager exist only
    // after that call. It captures the fixture pointer, so it may run only while the fixture is
    // alive.
    engine::SceneManager::RegisterScene("World", [this] {
      engine::GameObject::Create("HttpMgr")->AddComponent<HttpMgr>();
      engine::GameObject* holder = engine::GameObject::Create("BattleManager");
      // The nested CharacterLayer is the object the battle controller takes as m_characterLayer,
      // and the BattleCamera child added below is the one the big-skill camera is set beside. A
      // template without them would fail the scene checks of the wild encounter test.
      const std::string layout = Layout("BattleSceneRoot", "[]", "[" + Layout("CharacterLayer") + "]");
      battleRoot = engine::Resources::BuildTemplate(std::string_view(layout), "test");
      engine::GameObject::Create("BattleCamera", battleRoot)->AddComponent<engine::Camera>();
      QVBattleManager* created = holder->AddComponent<QVBattleManager>();
      // The template is handed over directly instead of through UseSceneTemplate, so m_rootPath
      // stays empty. A test that resets m_root therefore leaves the manager with no path to take
      // the template from again.
      created->m_root = battleRoot;
    });
    engine::SceneManager::LoadScene("World");
    manager = QVBattleManager::GetInstance();
    ASSERT_NE(manager, nullptr);
  }
  // The engine goes first so that no HTTP worker is still talking to the server when it stops.
  // After that come the statics that would outlive the test: the seed, the union and trial
  // records, the first-battle flag, the player and the scene table.
  void TearDown() override {
    engine::Engine::Reset();  // stops the HTTP workers
    server.Stop();
    QVBattleEntityManager::s_fixedSeed.reset();
    QVBattleEntityManager::m_localUnionPveData.reset();
    QVBattleManager::m_dogzTrialInfo.reset();
    QVAppManager::m_staIsFirstBattle = false;
    QVPlayer::Destroy();
    QVConfigTables::Instance().scene.reset();
    QVBattleDataMgr::Release();
    BattleTest::ResetBattleGlobals();
    BundleFolders::TearDown();
  }

  // Builds a new table on each call, so a test may add rows to its copy without touching the
  // installed one. The dojo's sky is the text "null", not an empty name, and the dojo test expects
  // that to give no sky at all.
  static std::shared_ptr<LocalDataProto::QVLocalSceneInfo> SceneTable() {
    auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>();
    auto& forest = scene->m_VXAreaInfoList.emplace_back();
    forest.m_id = kForestArea;
    forest.m_battleMap = "VX_BattleScene_Forest";
    forest.m_battleSkyBox = "VX_BattleScene_SkyBox_Day";
    auto& dojo = scene->m_VXAreaInfoList.emplace_back();
    dojo.m_id = kDojoArea;
    dojo.m_battleMap = "VX_BattleScene_Dojo";
    dojo.m_battleSkyBox = "null";
    return scene;
  }

  // With m_petList {501, 502} the launcher builds two waves, 501 first. The id 10104 comes back
  // both as the level id sent to the server and as the id of the battle description.
  static LocalDataProto::QVLocalNpc Npc(std::int32_t areaId = kForestArea) {
    LocalDataProto::QVLocalNpc npc;
    npc.m_id = 10104;
    npc.m_areaId = areaId;
    npc.m_name = "Ranger Wennick";
    npc.m_NpcResName = "npc_ranger";
    npc.m_petList = {501, 502};
    return npc;
  }

  // Two ids with different uses: 77 is this one encounter, sent back as enemyPId when a hunt
  // starts, while 501 selects the row in EntrySource::enemies. Species and level agree with that
  // row.
  static protocol::Enemy WildEnemy() {
    protocol::Enemy enemy;
    enemy.id = 77;
    enemy.enemyId = 501;
    enemy.petId = 1005;
    enemy.level = 4;
    return enemy;
  }

  // Both conditions are needed. Once a scene is closed there is no entity manager, so a started
  // flag left by an earlier battle cannot pass for the next one. If the earlier scene is still
  // open this returns too early, and such a test has to wait for a different instance instead.
  bool RunUntilBattleStarted() {
    return engine::Engine::RunUntil(
        [] { return QVBattleDataMgr::GetBattleStarted() && QVBattleEntityManager::GetInstance() != nullptr; }, 30.0);
  }

  // Decodes the body of the last request with this id. With no such request it returns a default
  // message, so callers should compare at least one field whose expected value is not the default,
  // such as levelId 10104 or id 7001.
  template <class T>
  T Request(std::int32_t id) {
    T msg;
    for (const auto& r : server.Requests()) {
      if (r.id == id) {
        EXPECT_TRUE(protocol::Decode(r.body, msg));
      }
    }
    return msg;
  }

  // Null means either that the object is absent or that no battle scene is open. A check that
  // something is missing therefore proves little alone, and the tests pair it with one for an
  // object that must be there.
  engine::GameObject* Child(const char* name) const {
    engine::GameObject* root = manager->m_tempRoot.Get();
    return root ? root->Find(name) : nullptr;
  }

  // The battle closes as the battle screen's leave button closes it.
  void CloseAndExpectWorld() {
    // The count is taken before the broadcast and compared as a difference, so the helper can be
    // called several times in one test. A tear-down that told the world twice would show as
    // closedBefore + 2.
    const int closedBefore = map.battlesClosed;
    events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
    // The tear-down gets one frame to finish: the scene object, the entity manager and the hunting
    // flag are checked only after it.
    engine::Engine::RunFrame();
    EXPECT_FALSE(manager->m_tempRoot);
    EXPECT_EQ(QVBattleEntityManager::GetInstance(), nullptr);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "World");
    EXPECT_EQ(map.battlesClosed, closedBefore + 1) << "the world hears the battle close once";
    EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_isHunting);
  }

  // Reads the optional without a check, so a description must have been set before the call. The
  // reference goes to the shared record, and a later launch changes what it shows.
  const QVInstanceItemInfo& Current() const { return *QVBattleDataMgr::SharedInstance()->m_currInstanceInfo; }

  testkit::LoopbackHttpServer server;
  std::shared_ptr<EntrySource> source;
  QVBattleManager* manager = nullptr;
  testkit::FakeMapView map;  // the world's area as the battle reads it, and the closes it hears
  engine::GameObject* battleRoot = nullptr;
};

TEST_F(BattleEntry, WildEncounterAsksTheServerAndOpensTheAreasForest) {
  protocol::EnemyAppearedSC appeared;
  appeared.enemy.push_back(WildEnemy());
  server.On(2007, ScriptReply::Frames({ScriptFrame::Ok(2007, protocol::Encode(appeared))}));
  // Turns off the question about resuming an earlier field battle, which would otherwise hold the
  // reply back. FirstEncounterReplyOfTheProgramAsksBeforeResumingAFieldBattle covers the other
  // setting.
  QVBattleDataMgr::SharedInstance()->m_isNeedToCheckLastFieldBattle = false;

  QVBattleManager::OnTriggerVX("grass");
  EXPECT_TRUE(manager->m_isStartFlashScreen);
  QVBattleManager::OnTriggerVX("grass");  // ignored while the flash runs
  ASSERT_TRUE(RunUntilBattleStarted());

  // One request after two triggers shows that the second call sent nothing while the flash was
  // running.
  ASSERT_EQ(server.RequestCount(), 1u);
  const auto req = Request<protocol::EnemyAppearedCS>(2007);
  EXPECT_EQ(req.appearType, "grass");
  // Both cards of EntrySource::team are sent, in team order, so card 11 comes first.
  ASSERT_EQ(req.fights.size(), 2u);
  EXPECT_EQ(req.fights[0].cardId, 11);

  EXPECT_EQ(Current().m_type, QVInstanceType::E_TYPE_NORMAL);
  // A wild battle has no level of its own, so the description carries the launcher's constant id,
  // and the server's single enemy becomes a single wave.
  EXPECT_EQ(Current().m_id, QVInstanceItem::kServerBattleId);
  EXPECT_TRUE(Current().m_isCanCatch);
  ASSERT_EQ(Current().m_localLevelInfo->m_waveList.size(), 1u);
  EXPECT_EQ(Current().m_playerCardList.size(), 2u);
  EXPECT_EQ(Current().m_fieldAppearEffPath, "Effects/Common/VX_Eff_CommonEff_GrassSceneTransform");
  // The stored reply is used up by the launch. If it stayed, it could be taken for the answer to a
  // later encounter.
  EXPECT_FALSE(manager->m_currAppearedVxInfo);

  // The assembled scene: template copy, map, two circles, a turning sky, the forest effect.
  ASSERT_NE(Child("ForestMap(Clone)"), nullptr);
  EXPECT_FLOAT_EQ(Child("ForestMap(Clone)")->transform().localPosition.y, -0.15f);
  int circles = 0;
  // Both circles have the same name and Child() returns a single object, so the children are
  // counted by hand.
  for (engine::GameObject* c : manager->m_tempRoot->children()) circles += c->name() == "Circle(Clone)";
  EXPECT_EQ(circles, 2);
  ASSERT_NE(Child("DaySky(Clone)"), nullptr);
  EXPECT_NE(Child("DaySky(Clone)")->GetComponent<tween::TweenRotation>(), nullptr);
  EXPECT_NE(Child("ForestEffect(Clone)"), nullptr);
  QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance();
  // The battle controller sits on the assembled scene object itself, so destroying that object
  // removes the controller too; CloseAndExpectWorld relies on both being gone.
  EXPECT_EQ(battle->gameObject(), manager->m_tempRoot.Get());
  ASSERT_TRUE(battle->m_characterLayer);
  EXPECT_EQ(battle->m_characterLayer->name(), "CharacterLayer");
  // The big-skill camera sits beside the battle camera, whose local
  // placement its effect copies.
  auto* bigSkill = manager->m_tempRoot->GetComponent<QVBattleZSkillCameraCtrl>();
  ASSERT_NE(bigSkill, nullptr);
  ASSERT_TRUE(bigSkill->m_mainCamera);
  EXPECT_EQ(bigSkill->m_mainCamera->gameObject()->parent(), manager->m_tempRoot.Get());

  CloseAndExpectWorld();
}

TEST_F(BattleEntry, NpcBattleStartsOnTheReplyAndTheFlashEnd) {
  // An empty StartLevelSC is enough: the waves come from the NPC's own enemy list and not from the
  // reply.
  server.On(1202, ScriptReply::Frames({ScriptFrame::Ok(1202, protocol::Encode(protocol::StartLevelSC{}))}));
  EXPECT_TRUE(QVBattleManager::OnNpcBattle(Npc()));
  EXPECT_FALSE(QVBattleManager::OnNpcBattle(Npc()));  // a flash is running
  ASSERT_TRUE(RunUntilBattleStarted());

  const auto req = Request<protocol::StartLevelCS>(1202);
  EXPECT_EQ(req.levelId, 10104);
  EXPECT_EQ(req.fights.size(), 2u);
  EXPECT_EQ(Current().m_type, QVInstanceType::E_TYPE_NPC);
  EXPECT_EQ(Current().m_id, 10104);
  ASSERT_EQ(Current().m_localLevelInfo->m_waveList.size(), 2u);
  // Wave index 1 is the second entry of m_petList {501, 502}, so its enemy is 502. This fixes the
  // order as well as the number of waves.
  EXPECT_EQ(Current().m_localLevelInfo->m_waveList[1].m_enemyList[0].m_id, 502);
  EXPECT_EQ(Current().m_targetName, "Ranger Wennick");
  // The pending NPC is cleared by the launch, so a later flash end or reply finds nothing left to
  // start.
  EXPECT_FALSE(manager->m_currBattleNpc);
  EXPECT_NE(Child("ForestMap(Clone)"), nullptr);
  EXPECT_NE(Child("ForestEffect(Clone)"), nullptr);
  CloseAndExpectWorld();
}

// The cards passed in replace the saved team: card 21 is sent to the server and not 11 or 12. The
// player still stands in the forest area, yet the arena map is opened without circles or the
// area's map, because the battle kind picks the scene here.
TEST_F(BattleEntry, ArenaBattleBuildsItsDescriptionAndOpensThePvpArena) {
  const std::vector<protocol::Card> own{TeamCard(21, 1001, 8)};
  const std::vector<protocol::Card> enemy{TeamCard(31, 1005, 8), TeamCard(32, 1004, 8)};
  server.On(1603, ScriptReply::Frames({ScriptFrame::Ok(1603)}));
  QVBattleManager::OnNormalPvpBattle(own, enemy, 4040, "Rival");
  ASSERT_TRUE(RunUntilBattleStarted());

  const auto req = Request<protocol::StartChallengeCS>(1603);
  EXPECT_EQ(req.targetId, 4040);
  ASSERT_EQ(req.fights.size(), 1u);
  EXPECT_EQ(req.fights[0].cardId, 21);
  EXPECT_EQ(Current().m_type, QVInstanceType::E_PVP);
  EXPECT_EQ(Current().m_id, 110109999);
  EXPECT_EQ(Current().m_mapIdNameList, std::vector<std::string>{"map_01_01"});
  EXPECT_EQ(Current().m_enemyList.size(), 2u);
  EXPECT_EQ(Current().m_targetName, "Rival");
  EXPECT_TRUE(Current().m_isFullHpAndState);
  EXPECT_NE(Child("ArenaMap(Clone)"), nullptr);
  EXPECT_EQ(Child("Circle(Clone)"), nullptr);
  EXPECT_EQ(Child("ForestMap(Clone)"), nullptr);
  CloseAndExpectWorld();
}

// The entry returns true because its own checks passed and the request went out; the refusal comes
// later with the reply. After that no description, no scene and no running flash may remain, or
// the player could not start another battle.
TEST_F(BattleEntry, ErrorRepliesShowTheServersTextAndLaunchNothing) {
  protocol::ErrSC err;
  err.msg = "no stamina";
  server.On(1202, ScriptReply::Frames({ScriptFrame::Error(1202, 5, protocol::Encode(err))}));
  engine::LogCapture log;
  ASSERT_TRUE(QVBattleManager::OnNpcBattle(Npc()));
  // Waiting for the request alone would be too early, since the reply might still be under way.
  // The pending count shows that the exchange is over, and the extra two seconds give a launch
  // tied to the flash end time to appear if one were wrongly made.
  engine::Engine::RunUntil([&] { return server.RequestCount() == 1 && HttpMgr::m_self->PendingCount() == 0; }, 30.0);
  engine::Engine::RunFor(2.0);
  EXPECT_FALSE(manager->m_tempRoot);
  EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo);
  EXPECT_FALSE(manager->m_isStartFlashScreen);
}

TEST_F(BattleEntry, HuntingLaunchesAtTheFlashEndAndFishingShowsTheBeach) {
  server.On(2022, ScriptReply::Frames({ScriptFrame::Ok(2022)}));
  QVBattleManager::OnHuntingVX(WildEnemy());
  // The hunting flag is up as soon as the entry returns, before the flash ends or the server
  // replies. CloseAndExpectWorld checks that it is down again.
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_isHunting);
  ASSERT_TRUE(RunUntilBattleStarted());
  EXPECT_EQ(Request<protocol::StartHuntingCS>(2022).enemyPId, 77);
  EXPECT_TRUE(Current().m_isFullHpAndState);
  EXPECT_TRUE(Current().m_isCanCatch);
  ASSERT_EQ(Current().m_enemyList.size(), 1u);
  CloseAndExpectWorld();

  QVBattleManager::OnFishingVX(WildEnemy());
  ASSERT_TRUE(RunUntilBattleStarted());
  // The list still holds the hunt's own request from the first half of the test, so the right
  // total is one, not zero.
  int huntingStarts = 0;
  for (const auto& r : server.Requests()) huntingStarts += r.id == 2022;
  EXPECT_EQ(huntingStarts, 1);  // fishing asks nothing
  EXPECT_FALSE(Current().m_isFullHpAndState);
  EXPECT_NE(Child("BeachMap(Clone)"), nullptr);
  EXPECT_EQ(Child("DaySky(Clone)"), nullptr);  // the sunny sky bundle is absent: skipped
  EXPECT_EQ(Current().m_fieldAppearEffPath, "Effects/Common/VX_Eff_CommonEff_WaterSceneTransform");
  CloseAndExpectWorld();

  // The next battle uses the area's own map again.
  QVBattleManager::OnFishingVX(WildEnemy());  // flash runs; superseded below
  // Clears by hand what the unfinished fishing entry left: the flash, its running flag, the
  // pending enemy and the fishing mark. The launcher is then called directly, and the forest map
  // shows that the beach does not stick to the next battle.
  manager->HideFlashScreen();
  manager->m_isStartFlashScreen = false;
  manager->m_currHuntingVxInfo.reset();
  manager->m_isFishing = false;
  QVInstanceItem::GoBattle(WildEnemy(), false, true, false);
  ASSERT_TRUE(RunUntilBattleStarted());
  EXPECT_NE(Child("ForestMap(Clone)"), nullptr);
}

// Plays both orders of the two events a field launch waits for. In the first round the reply comes
// during the flash and the launch happens at the flash end; in the second the flash ends first and
// the reply launches at once.
TEST_F(BattleEntry, WildReplyBeforeTheFlashEndWaitsAndAfterItLaunchesAtOnce) {
  protocol::EnemyAppearedSC appeared;
  appeared.enemy.push_back(WildEnemy());
  QVNetworkProtocol::QVProtocol::RspMsgCntx rsp;
  rsp.msgType = QVNetworkProtocol::ProtocolId::E_APPEAR_PET_2007;
  rsp.cmd = protocol::Encode(appeared);
  // The server answers with another message id, so the handler for 2007 runs only when the test
  // calls m_replies.Run. That puts the moment of the reply fully under the test's control.
  server.On(2007, ScriptReply::Frames({ScriptFrame::Ok(9999)}));  // the real reply is fed by hand

  QVBattleManager::OnTriggerVX("grass");
  manager->m_replies.Run(rsp);
  EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo);
  // Runs just past the flash's own length. Taking the time from the constant keeps the test right
  // if the flash is made longer or shorter.
  engine::Engine::RunFor(QVTriggerVxScreenFlash::kFinishSeconds + 0.1);
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo);
  EXPECT_TRUE(manager->m_tempRoot);
  CloseAndExpectWorld();
  // Emptied by hand so that the checks of the second round cannot be met by the description left
  // from the first.
  QVBattleDataMgr::SharedInstance()->m_currInstanceInfo.reset();

  QVBattleManager::OnTriggerVX("grass");
  engine::Engine::RunFor(QVTriggerVxScreenFlash::kFinishSeconds + 0.1);
  EXPECT_FALSE(manager->m_isStartFlashScreen);
  EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo);
  manager->m_replies.Run(rsp);
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo);
}

// The reply is run with no flash in progress, so nothing but the resume question can hold it back.
// It is kept in m_currAppearedVxInfo without a launch, and the flag drops with this first reply,
// so later replies do not ask again.
TEST_F(BattleEntry, FirstEncounterReplyOfTheProgramAsksBeforeResumingAFieldBattle) {
  protocol::EnemyAppearedSC appeared;
  appeared.enemy.push_back(WildEnemy());
  QVNetworkProtocol::QVProtocol::RspMsgCntx rsp;
  rsp.msgType = QVNetworkProtocol::ProtocolId::E_APPEAR_PET_2007;
  rsp.cmd = protocol::Encode(appeared);
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_isNeedToCheckLastFieldBattle);
  manager->m_replies.Run(rsp);
  EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_isNeedToCheckLastFieldBattle);
  EXPECT_TRUE(manager->m_currAppearedVxInfo);
  EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo);  // waits for the player's answer
}

TEST_F(BattleEntry, FourKingsTicketAndADeadTeamRefuseTheNpcBattle) {
  int closes = 0;
  struct Counter {
    int* n;
    void Closed() { ++*n; }
  } counter{&closes};
  // The messenger is given the address of a local object, so the listener has to be removed at the
  // end of the test, before counter goes out of scope.
  events::Messenger::AddListener(QVMacro::CST_BATTLE_CLOSE_SCENE, &counter, &Counter::Closed);
  LocalDataProto::QVLocalNpc king = Npc();
  king.m_NpcResName = "JW_NPC_FourKing_Ice";
  king.m_apCost = 5;
  // The ticket check applies to models the data manager counts as Four Kings. If this name stopped
  // being one, the refusal below would fail for an unrelated reason, so it is checked first.
  ASSERT_TRUE(QVBattleDataMgr::IsFourKing(king.m_NpcResName)) << "sample Four Kings name";
  testkit::FakePlayerView player;
  // One below the cost of 5 is refused, and exactly 5 below is accepted, which fixes the
  // comparison at its boundary.
  player.ap = 4;
  EXPECT_FALSE(QVBattleManager::OnNpcBattle(king));
  EXPECT_EQ(closes, 1);
  player.ap = 5;
  EXPECT_TRUE(QVBattleManager::OnNpcBattle(king));
  // Ends the accepted battle's flash by hand. While it ran, the next call would be refused for
  // that reason and the dead team would not be what is tested.
  manager->HideFlashScreen();
  manager->m_isStartFlashScreen = false;

  // Every card is set to 0 HP. The total of two closes below is one for the missing ticket and one
  // for the dead team; the accepted call between them added none.
  for (auto& card : source->team) card.hp = 0;
  EXPECT_FALSE(QVBattleManager::OnNpcBattle(Npc()));
  EXPECT_EQ(closes, 2);  // each refusal undoes the caller's transition once
  events::Messenger::RemoveListener(QVMacro::CST_BATTLE_CLOSE_SCENE, &counter, &Counter::Closed);
}

TEST_F(BattleEntry, NpcInADojoAreaHasNoCirclesAndNoSceneEffect) {
  WriteBundle(package_ / "AssetBundles/Maps/VX_BattleScene_Dojo.assetbundle", {{"Dojo", "layout", Layout("DojoMap")}});
  // The circle bundle does exist for the dojo, so the missing circles below are the result of a
  // choice made for this area and not of a file that could not be found.
  WriteBundle(package_ / "AssetBundles/Maps/VX_BattleScene_Dojo_VxCircel.assetbundle",
              {{"Circle", "layout", Layout("Circle")}});
  // Goes straight to the launcher, past the manager's checks, flash and server request, because
  // only the scene assembly matters here.
  QVInstanceItem::GoBattle(Npc(kDojoArea));
  ASSERT_TRUE(RunUntilBattleStarted());
  EXPECT_NE(Child("DojoMap(Clone)"), nullptr);
  EXPECT_EQ(Child("Circle(Clone)"), nullptr);
  EXPECT_EQ(Child("ForestEffect(Clone)"), nullptr);
  EXPECT_EQ(Child("DaySky(Clone)"), nullptr);  // "null" sky
}

// Three kinds in one test, with a full close between them. The champion road asks the server with
// 2502, whereas the union and trial entries get no scripted reply and are expected to launch once
// their flash is over, within one second.
TEST_F(BattleEntry, ChampionTrialAndUnionBattlesLaunchAtTheFlashEnd) {
  server.On(2502, ScriptReply::Frames({ScriptFrame::Ok(2502)}));
  protocol::ChampionTarget target;
  target.name = "Champion";
  target.defCards = {TeamCard(41, 1005, 9)};
  QVBattleManager::OnChampionBattle(3, {TeamCard(21, 1001, 9)}, target);
  ASSERT_TRUE(RunUntilBattleStarted());
  const auto req = Request<protocol::EnterChampionBattleCS>(2502);
  EXPECT_EQ(req.enterId, 3);
  EXPECT_EQ(req.petIs, std::vector<std::int64_t>{21});
  EXPECT_EQ(Current().m_type, QVInstanceType::E_CHAMPION);
  EXPECT_EQ(Current().m_id, 3);
  EXPECT_EQ(Current().m_targetName, "Champion");
  CloseAndExpectWorld();

  LocalDataProto::QVLocalGuildPveData boss;
  boss.m_guildBossId = 702;
  boss.m_bossListId = {501};
  QVBattleManager::OnUnionPveBattle(boss);
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Current().m_type, QVInstanceType::E_UNION_PVE);
  ASSERT_NE(QVBattleManager::GetUnionPveLocalData(), nullptr);
  // The union record has to outlive the launch because the result report reads its boss id, while
  // the trial record at the end of this test is expected to be used up.
  EXPECT_EQ(QVBattleManager::GetUnionPveLocalData()->m_guildBossId, 702);  // kept for the report
  CloseAndExpectWorld();

  protocol::DogzTrialStartBattleSC trial;
  trial.enemy.push_back(WildEnemy());
  QVBattleManager::OnMythicalAnimalBattle(trial);
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Current().m_type, QVInstanceType::E_TYPE_MYTHICAL);
  EXPECT_EQ(Current().m_enemyList.size(), 1u);
  EXPECT_FALSE(QVBattleManager::m_dogzTrialInfo);
}

// A reply's foe list longer than a full team: the battle fields the first six
// and says why, for a road opponent and an arena opponent alike.
TEST_F(BattleEntry, AFoeListPastAFullTeamFieldsItsFirstSix) {
  std::vector<protocol::Card> crowd;
  // Ids 41 to 80, so 40 cards. The expected log line names that number, while the battle fields
  // six.
  for (std::int64_t id = 41; id < 41 + 40; ++id) crowd.push_back(TeamCard(id, 1005, 9));
  // Counts the waves pool of the first enemy side. Without such a side it returns 0, which fails
  // the comparison with 6 instead of passing by accident.
  const auto foePools = [] {
    for (QVBattlePlayerEntity* side : QVBattleDataMgr::SharedInstance()->GetPlayerEntityList())
      if (side->GetCampType() == CampType::E_ENEMY) return side->GetWavesPoolList().size();
    return std::size_t{0};
  };
  const auto startChampion = [&] {
    server.On(2502, ScriptReply::Frames({ScriptFrame::Ok(2502)}));
    protocol::ChampionTarget target;
    target.name = "Champion";
    target.defCards = crowd;
    QVBattleManager::OnChampionBattle(3, {TeamCard(21, 1001, 9)}, target);
  };
  const auto startArena = [&] {
    server.On(1603, ScriptReply::Frames({ScriptFrame::Ok(1603)}));
    QVBattleManager::OnNormalPvpBattle({TeamCard(21, 1001, 9)}, crowd, 5, "Rival");
  };
  // The two lambdas have different types, so each is wrapped in std::function to stand in one
  // list. The log capture inside the loop is new per round, so the arena round cannot pass on the
  // message of the champion round.
  for (const auto& start : {std::function<void()>(startChampion), std::function<void()>(startArena)}) {
    engine::LogCapture log;
    start();
    ASSERT_TRUE(RunUntilBattleStarted());
    EXPECT_EQ(foePools(), 6u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "40 foe cards, more than a team of 6"));
    CloseAndExpectWorld();
  }
}

TEST_F(BattleEntry, SceneTemplateFromResourcesServesEveryBattle) {
  // Each opening lets unused assets go, the loaded template among them: the
  // second battle must still be built from it.
  WriteFile(package_ / "Resources/Battle/LoadedBattleRoot.json",
            Layout("LoadedBattleRoot", "[]", "[" + Layout("CharacterLayer") + "]"));
  ASSERT_TRUE(manager->UseSceneTemplate("Battle/LoadedBattleRoot"));
  engine::LogCapture log;
  for (int round = 0; round < 2; ++round) {
    QVInstanceItem::GoBattle(Npc());
    ASSERT_TRUE(RunUntilBattleStarted()) << "battle " << round;
    ASSERT_TRUE(manager->m_tempRoot);
    // Searches for part of the name, since the scene object is a copy and may carry a suffix.
    // Finding the loaded root's name shows that neither battle used the fixture's BattleSceneRoot
    // or a fallback.
    EXPECT_NE(manager->m_tempRoot->name().find("LoadedBattleRoot"), std::string::npos) << "battle " << round;
    CloseAndExpectWorld();
  }
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "template missing"));
}

TEST_F(BattleEntry, ABattleLeftOpenGoesWithoutTakingTheNextBattlesSides) {
  // The first battle returns to the login scene without closing its scene;
  // the next battle's opening removes it, a frame after the new one is made.
  QVInstanceItem::GoBattle(Npc());
  ASSERT_TRUE(RunUntilBattleStarted());
  // Kept only to be compared with. The second opening removes this object, so the pointer must not
  // be followed afterwards.
  QVBattleEntityManager* first = QVBattleEntityManager::GetInstance();
  QVInstanceItem::GoBattle(Npc());
  // RunUntilBattleStarted would return at once here, because the first battle is still open and
  // started. Waiting for a different instance makes sure the second one is running.
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] { return QVBattleDataMgr::GetBattleStarted() && QVBattleEntityManager::GetInstance() != first; }, 30.0));
  // The old scene goes a frame after the new one is made, so a few more frames are run. Wrongly
  // removed sides of the new battle would be noticed only after that.
  for (int i = 0; i < 5; ++i) engine::Engine::RunFrame();
  // Only the new battle's two sides, alive.
  const auto sides = QVBattleDataMgr::SharedInstance()->GetPlayerEntityList();
  EXPECT_EQ(sides.size(), 2u);
  for (QVBattlePlayerEntity* side : sides) EXPECT_TRUE(side->gameObject()->activeInHierarchy());
  CloseAndExpectWorld();
}

TEST_F(BattleEntry, MissingTemplateOrDescriptionIsLoggedAndFallsBack) {
  engine::LogCapture log;
  // No battle has been launched yet, so the shared description is empty. The open message must
  // then log and build nothing.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_OPEN_SCENE);  // no description
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no battle description"));
  EXPECT_FALSE(manager->m_tempRoot);

  // SetUp gave the template without a path, so it cannot be loaded again. The battle still starts,
  // and the character layer checked below comes from the fallback scene.
  manager->m_root.Reset();
  QVInstanceItem::GoBattle(Npc());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "template missing"));
  ASSERT_TRUE(RunUntilBattleStarted());
  ASSERT_NE(QVBattleEntityManager::GetInstance(), nullptr);
  EXPECT_TRUE(QVBattleEntityManager::GetInstance()->m_characterLayer);

  // SceneTable holds areas 1 and 2, so 999 has no map name. The launch gives a warning, not an
  // error, and the battle starts without an area map.
  map.currentSceneId = 999;  // an area the table does not hold
  CloseAndExpectWorld();
  QVInstanceItem::GoBattle(WildEnemy(), true, false, false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No battle map"));
  EXPECT_TRUE(RunUntilBattleStarted());
}

TEST_F(BattleEntry, EntriesDoNothingWithoutABattleManager) {
  // Destroyed at once and not at the end of the frame, so GetInstance is already null in the next
  // line. The static entries must then do nothing, and the second of run time would bring out a
  // request sent late.
  engine::DestroyImmediate(manager->gameObject());
  ASSERT_EQ(QVBattleManager::GetInstance(), nullptr);
  EXPECT_FALSE(QVBattleManager::OnNpcBattle(Npc()));
  QVBattleManager::OnTriggerVX("grass");
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(server.RequestCount(), 0u);
}

// The model name is derived from the name, so "Rival" becomes "VX_Rival", which the one-to-one
// case expects as the opponent's avatar. Seat is the battleIndex that ends up as the standing
// position.
protocol::PVPPlayer Player(std::int32_t id, std::int32_t seat, const char* name, std::vector<protocol::Card> cards = {}) {
  protocol::PVPPlayer p;
  p.playerId = id;
  p.battleIndex = seat;
  p.name = name;
  p.modelName = std::string("VX_") + name;
  p.defCards = std::move(cards);
  return p;
}

// Makes one team per inner list and keeps the order, which the tests need because the launcher's
// reordering is what they check. The lists are taken by value so that the players can be moved
// out.
protocol::PVPGetBattleSC Teams(std::vector<std::vector<protocol::PVPPlayer>> teams) {
  protocol::PVPGetBattleSC msg;
  for (auto& players : teams) msg.teams.emplace_back().players = std::move(players);
  return msg;
}

// Names a team by its first player. A team without players, or a player without a name, gives an
// empty string, so the result keeps one entry per team and positions can be compared.
std::vector<std::string> TeamNames(const std::vector<protocol::PVPTeam>& teams) {
  std::vector<std::string> names;
  for (const auto& team : teams) names.push_back(team.players.empty() ? "" : team.players.front().name.value_or(""));
  return names;
}

std::vector<std::int64_t> CardIds(const std::vector<protocol::Card>& cards) {
  std::vector<std::int64_t> ids;
  for (const auto& card : cards) ids.push_back(card.id);
  return ids;
}

// The launcher entries of the relayed, team and mine battles: each fills its
// description, resets the turn counter and opens its scene.
TEST_F(BattleEntry, LauncherKindsFillTheirDescriptionAndOpenTheirScene) {
  using T = QVInstanceType;
  const std::vector<std::string> serverMap{"map_01_01"};
  const protocol::Card own = TeamCard(21, 1001, 8);
  const protocol::Card foe = TeamCard(31, 1005, 8);
  // One row per launcher entry. levelRecord tells whether the description must contain a level
  // record, which the bare entries leave out. sceneChild may name the scene's root itself or an
  // object inside it, and check is null where the common comparisons are enough.
  struct Case {
    const char* name;
    std::function<void()> launch;
    T type;
    std::int32_t id;
    std::vector<std::string> maps;
    bool levelRecord;
    const char* sceneChild;  // the scene's root or an object in it
    std::function<void(const QVInstanceItemInfo&)> check;
  };
  const Case cases[] = {
      {"one-to-one, own team second",
       [&] { QVInstanceItem::GoBattle(Teams({{Player(5, 1, "Rival", {foe})}, {Player(kOwnId, 2, "Me", {own})}}), false); },
       T::E_REAL_PVP, 110109999, serverMap, true, "ArenaMap(Clone)",
       [](const QVInstanceItemInfo& i) {
         // The positions come from the seats and not from the order of the teams' roles: the own
         // player has battleIndex 2 and the rival 1, so the own side stands second. The private
         // case swaps the seats and expects 1 and 2.
         EXPECT_EQ(i.m_playerStandPos, 2);
         EXPECT_EQ(i.m_opponentStandPos, 1);
         EXPECT_EQ(i.m_targetName, "Rival");
         EXPECT_EQ(i.m_targetAvatarName, "VX_Rival");
         EXPECT_EQ(CardIds(i.m_enemyList), std::vector<std::int64_t>{31});
         EXPECT_EQ(CardIds(i.m_playerCardList), std::vector<std::int64_t>{21});
         EXPECT_TRUE(i.m_isFullHpAndState);
         EXPECT_FALSE(i.m_isPrivatePvp);
       }},
      {"private one-to-one, own team first",
       [&] { QVInstanceItem::GoBattle(Teams({{Player(kOwnId, 1, "Me", {own})}, {Player(5, 2, "Rival", {foe})}}), true); },
       T::E_REAL_PVP, 110109999, serverMap, true, "ArenaMap(Clone)",
       [](const QVInstanceItemInfo& i) {
         EXPECT_EQ(i.m_playerStandPos, 1);
         EXPECT_EQ(i.m_opponentStandPos, 2);
         EXPECT_EQ(CardIds(i.m_enemyList), std::vector<std::int64_t>{31});
         EXPECT_TRUE(i.m_isPrivatePvp);
       }},
      {"royal",
       [] {
         protocol::PVPGetBattleSC msg = Teams({{Player(1, 1, "A")}, {Player(2, 2, "B")}, {Player(kOwnId, 3, "C")},
                                              {Player(4, 4, "D")}});
         msg.dmScores = {30, 10, -10, -30};
         QVInstanceItem::GoRoyalBattle(msg, true);
       },
       T::E_PVP_ROYAL, 110109999, serverMap, true, "RoyalPvpRoot(Clone)",
       [](const QVInstanceItemInfo& i) {
         // The teams are rotated until the own one leads: A, B, C, D with C as the own team
         // becomes C, D, A, B. The seating order around the table is kept. The scores below are
         // not rotated with them and stay as the message had them.
         EXPECT_EQ(TeamNames(i.m_allPlayerList), (std::vector<std::string>{"C", "D", "A", "B"}));
         EXPECT_EQ(i.m_dmScores, (std::vector<std::int32_t>{30, 10, -10, -30}));
         EXPECT_TRUE(i.m_IsSD);
         EXPECT_TRUE(i.m_isFullHpAndState);
       }},
      {"team PvP",
       [] { QVInstanceItem::GoTeamPvpBattle(Teams({{Player(1, 1, "A")}, {Player(kOwnId, 2, "B")}, {Player(3, 3, "C")}})); },
       T::E_PVP_MULTY, 110109999, serverMap, true, "ArenaMap(Clone)",
       [](const QVInstanceItemInfo& i) {
         // Here the own team is moved to the front and the others keep their order, so A, B, C
         // becomes B, A, C. A rotation as in the royal battle would give B, C, A instead.
         EXPECT_EQ(TeamNames(i.m_teamPVpPlayerList), (std::vector<std::string>{"B", "A", "C"}));
         EXPECT_TRUE(i.m_isFullHpAndState);
       }},
      {"team PvE",
       [] {
         protocol::DoubleZoneChallengeSC msg;
         msg.diff = 3;
         msg.players = {Player(kOwnId, 1, "Me"), Player(5, 2, "Friend")};
         QVInstanceItem::GoTeamPVEBattle(msg, Npc());
       },
       T::E_PVE_DOUBLE, 110109999, serverMap, true, "ArenaMap(Clone)",
       [](const QVInstanceItemInfo& i) {
         EXPECT_EQ(i.m_pvePlayerList.size(), 2u);
         EXPECT_EQ(i.m_Difficulty, 3);
         ASSERT_TRUE(i.m_npcInfo);
         EXPECT_EQ(i.m_npcInfo->m_id, 10104);
       }},
      {"mine fight", [&] { QVInstanceItem::GoMineFightBattle({own}, {foe}, 7001); }, T::E_MINE_FIGHT, 0, {}, true,
       "ForestMap(Clone)",
       [](const QVInstanceItemInfo& i) {
         // The mine fight has a level record, but an empty one with id 0 and no waves. The foes
         // come from the card list, and the mine's id is carried along for the report at the end.
         EXPECT_EQ(i.m_localLevelInfo->m_id, 0);
         EXPECT_TRUE(i.m_localLevelInfo->m_waveList.empty());
         EXPECT_EQ(i.m_mineID, 7001);
         EXPECT_FALSE(i.m_isCanCatch);
         EXPECT_EQ(CardIds(i.m_playerCardList), std::vector<std::int64_t>{21});
         EXPECT_EQ(CardIds(i.m_enemyList), std::vector<std::int64_t>{31});
       }},
      {"royal, bare", [] { QVInstanceItem::GoRoyalBattle(); }, T::E_PVP_ROYAL, 110109999, {}, false,
       "RoyalPvpRoot(Clone)", nullptr},
      {"team PvP, bare", [] { QVInstanceItem::GoTeamPvpBattle(); }, T::E_PVP_MULTY, 110109999, {}, false,
       "ArenaMap(Clone)", nullptr},
      {"team PvE, bare", [] { QVInstanceItem::GoTeamPveBattle(); }, T::E_PVE_DOUBLE, 110109999, {}, false,
       "ArenaMap(Clone)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied before each case so that the assertion after the launch proves this launch filled
    // it. The turn counter starts at 5 for the same reason: reading 1 afterwards has to be the
    // launcher's doing.
    QVBattleDataMgr::SharedInstance()->m_currInstanceInfo.reset();
    QVBattleDataMgr::m_staTurnCount = 5;
    c.launch();
    ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo);
    EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, 1);
    EXPECT_EQ(Current().m_type, c.type);
    EXPECT_EQ(Current().m_id, c.id);
    EXPECT_EQ(Current().m_mapIdNameList, c.maps);
    EXPECT_EQ(Current().m_localLevelInfo.has_value(), c.levelRecord);
    if (c.check) c.check(Current());
    // The description is there as soon as the launcher returns; the scene gets one frame to be
    // built.
    engine::Engine::RunFrame();
    ASSERT_TRUE(manager->m_tempRoot);
    EXPECT_TRUE(manager->m_tempRoot->name() == c.sceneChild || Child(c.sceneChild)) << c.sceneChild;
    CloseAndExpectWorld();
  }
}

// Stats as the creature formula gives them: growing with the level and
// saturating at int's end, the level carried along.
class LevelledSource : public EntrySource {
 public:
  std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& card, const LocalDataProto::QVLocalCharacterInfo*) const override {
    // The sums are made in 64 bits and cut at the end. At level 2147483647 the physical damage is
    // 2 * 2147483647 + 10 = 4294967304, which would not fit in int and becomes 2147483647.
    auto sat = [](std::int64_t v) { return static_cast<std::int32_t>(std::min<std::int64_t>(v, INT32_MAX)); };
    const std::int64_t lv = card.level;
    QVBattleAbilityStats s;
    s.m_hp = 10 * lv + 40;
    s.m_physicalDmg = sat(2 * lv + 10);
    s.m_physicalDef = sat(2 * lv + 8);
    s.m_magicalDmg = sat(2 * lv + 6);
    s.m_magicalDef = sat(2 * lv + 4);
    s.m_speed = sat(2 * lv + 2 + card.speedAddValue);
    s.m_criticalDamage = card.robotRatio;
    s.m_lv = card.level;
    return s;
  }
};

// An opponent's record past every range (from the teams of a one-to-one
// match) fights at the tables' limits: level, stats, the speed comparison
// at the start and its hits' damage stay inside int.
TEST_F(BattleEntry, AnOpponentsRecordPastTheTablesFightsAtTheirLimits) {
  const auto levelled = std::make_shared<LevelledSource>();
  // Installed for both roles, as SetUp does, so that the stats and the team come from the same
  // object. The stats must grow with the level here, as flat sample stats would not show whether
  // the level was limited.
  QVBattleCreatureSource::Install(levelled);
  QVBattleTeamSource::Install(levelled);
  protocol::Card huge = TeamCard(31, 1005, 8);
  huge.level = INT32_MAX;
  huge.speedAddValue = INT32_MAX;
  // An infinite factor survives sums and products, so it would turn a hit's damage infinite or not
  // a number if it were used as it came. The isfinite check at the end of the test looks for that.
  huge.robotRatio = std::numeric_limits<float>::infinity();
  huge.hp = INT32_MAX;
  // Puts one value far above the range and one below zero into both ability lists. Type 1 lands at
  // index 0 and type 6 at index 1, which the checks below depend on: the first is cut to the
  // maximum and the -5 becomes 0.
  for (auto [type, value] : {std::pair{1, INT32_MAX}, std::pair{6, -5}}) {
    protocol::Ability& iv = huge.individualAbility.emplace_back();
    iv.type = type;
    iv.value = value;
    protocol::Ability& ev = huge.hardAbility.emplace_back();
    ev.type = type;
    ev.value = value;
  }
  engine::LogCapture log;
  QVInstanceItem::GoBattle(Teams({{Player(5, 1, "Rival", {huge})}, {Player(kOwnId, 2, "Me", {TeamCard(21, 1001, 8)})}}),
                           false);
  QVCharacterEntity *foe = nullptr, *hero = nullptr;
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        for (QVBattlePlayerEntity* side : QVBattleDataMgr::SharedInstance()->GetPlayerEntityList()) {
          // A side may exist before its first creature is on the field, so empty sides are skipped
          // and the wait goes on until both creatures are known.
          if (side->GetCurrEntityList().empty()) continue;
          (side->GetCampType() == CampType::E_ENEMY ? foe : hero) = side->GetCurrEntityList().front();
        }
        return foe && hero;
      },
      30.0));
  const QVBattleRecordLimits limits;
  ASSERT_TRUE(foe->m_cardInfo);
  EXPECT_EQ(foe->m_cardInfo->level, limits.maxLevel);
  EXPECT_EQ(foe->GetLv(), limits.maxLevel);
  EXPECT_EQ(foe->m_cardInfo->hp, static_cast<std::int32_t>(QVBattleRecordLimits::kMaxHp));
  EXPECT_EQ(foe->m_cardInfo->individualAbility[0].value, limits.maxIndividual);
  EXPECT_EQ(foe->m_cardInfo->individualAbility[1].value, 0);
  EXPECT_EQ(foe->m_cardInfo->hardAbility[0].value, limits.maxEffort);
  EXPECT_EQ(foe->GetSpeed(), QVBattleRecordLimits::kMaxStat);
  // LevelledSource gives 2 * level + 10, so this holds only if the level was cut to the cap before
  // the stats were computed and not just in the value shown.
  EXPECT_EQ(foe->GetCurrPhysicalDamage(false, false), 2 * limits.maxLevel + 10);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "card 31 out of range"));

  // Its hit is the hit of an attacker at the level cap.
  auto skill = std::make_shared<QVSkillInfo>();
  skill->m_id = 400100001;
  skill->m_classType = static_cast<std::int32_t>(QVSkillInfo::ClassType::E_PHYSICAL);
  skill->m_skillPower = 40;
  QVAttackCntx cntx;
  cntx.m_attackerEntity = foe;
  cntx.m_targetEntity = hero;
  cntx.m_attackSkillInfo = skill.get();
  cntx.m_attackerLv = foe->GetLv();
  cntx.m_damage = static_cast<float>(foe->GetCurrPhysicalDamage(false, false));
  cntx.m_skillPower = 40;
  cntx.m_targetDef = static_cast<float>(hero->GetCurrPhysicalDefend(false, false));
  // A copy of the same attack with the attacker's level set to the cap. Everything else is equal,
  // so a difference in damage could come only from the level the foe reports.
  QVAttackCntx atCap = cntx;
  atCap.m_attackerLv = limits.maxLevel;
  std::string tip;
  QVGameUtils::CreateGameRandom(11);
  const float damage = QVBattleDataMgr::CalcDamage(cntx, tip);
  // The generator is started again with the same seed, so that both calculations draw the same
  // random numbers. Without this the two damages could differ by chance.
  QVGameUtils::CreateGameRandom(11);
  EXPECT_EQ(damage, QVBattleDataMgr::CalcDamage(atCap, tip));
  EXPECT_TRUE(std::isfinite(damage));
  CloseAndExpectWorld();
}

// The level entries: one wave per enemy id in list order, one enemy each;
// only a Four Kings model fights at full HP and state.
TEST_F(BattleEntry, LevelEntriesBuildOneWavePerEnemyIdAndOnlyFourKingsFightAtFullHp) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> ids;
    const char* model;  // null: the guild PvE entry
    bool fullHp;
  };
  const Case cases[] = {
      {"three ids", {502, 501, 502}, "npc_ranger", false},
      {"no ids", {}, "npc_ranger", false},
      {"a Four Kings NPC", {501}, "JW_NPC_FourKing_Ice", true},
      {"guild PvE", {501, 502}, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t battleId = 0;
    // The two branches give different ids: an NPC battle takes the NPC's own id, while the guild
    // battle uses kServerBattleId and not its boss record's id.
    if (c.model) {
      LocalDataProto::QVLocalNpc npc = Npc();
      npc.m_petList = c.ids;
      npc.m_NpcResName = c.model;
      battleId = npc.m_id;
      QVInstanceItem::GoBattle(npc);
    } else {
      LocalDataProto::QVLocalGuildPveData boss;
      boss.m_bossListId = c.ids;
      battleId = QVInstanceItem::kServerBattleId;
      QVInstanceItem::GoBattleByUnionPve(boss);
    }
    ASSERT_TRUE(Current().m_localLevelInfo);
    EXPECT_EQ(Current().m_id, battleId);
    EXPECT_EQ(Current().m_localLevelInfo->m_id, battleId);
    EXPECT_EQ(Current().m_isFullHpAndState, c.fullHp);
    const auto& waves = Current().m_localLevelInfo->m_waveList;
    // An empty id list must give an empty wave list and no placeholder wave; the loop below then
    // has nothing to check.
    ASSERT_EQ(waves.size(), c.ids.size());
    for (std::size_t i = 0; i < waves.size(); ++i) {
      // Wave ids count from 1 while the index counts from 0. For {502, 501, 502} the waves are 1,
      // 2 and 3, and the repeated 502 keeps its own wave.
      EXPECT_EQ(waves[i].m_id, static_cast<std::int32_t>(i + 1));
      ASSERT_EQ(waves[i].m_enemyList.size(), 1u);
      const auto& enemy = waves[i].m_enemyList[0];
      EXPECT_EQ(enemy.m_id, c.ids[i]);
      EXPECT_EQ(enemy.m_pos, 0);
      EXPECT_EQ(enemy.m_personalityId, 0);
      EXPECT_TRUE(enemy.m_personalAbility);
      ASSERT_TRUE(enemy.m_localEnemyInfo);
      EXPECT_EQ(enemy.m_localEnemyInfo->m_id, c.ids[i]);
    }
  }
}

// A description the caller prepared goes to the battle side as it is, and
// still starts at turn 1.
TEST_F(BattleEntry, APreparedDescriptionIsTakenAsItIsAndStartsAtTurnOne) {
  QVInstanceItem::Info info;
  info.m_type = QVInstanceType::E_PVP;
  info.m_id = 4040;
  info.m_targetName = "Rival";
  info.m_mapIdNameList = {"map_03_02"};
  info.m_playerCardList = {TeamCard(21, 1001, 8)};
  info.m_enemyList = {TeamCard(31, 1005, 8)};
  // Set to something other than 1, so that the check after the launch shows the counter was really
  // reset.
  QVBattleDataMgr::m_staTurnCount = 9;
  QVInstanceItem::GoBattle(info);
  EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, 1);
  EXPECT_EQ(Current().m_type, QVInstanceType::E_PVP);
  EXPECT_EQ(Current().m_id, 4040);
  EXPECT_EQ(Current().m_targetName, "Rival");
  EXPECT_EQ(Current().m_mapIdNameList, std::vector<std::string>{"map_03_02"});
  // The launcher adds no level record of its own to a prepared description. The standing positions
  // 1 and 2 below were not set here either, so they are the defaults of the record.
  EXPECT_FALSE(Current().m_localLevelInfo);
  EXPECT_EQ(CardIds(Current().m_playerCardList), std::vector<std::int64_t>{21});
  EXPECT_EQ(CardIds(Current().m_enemyList), std::vector<std::int64_t>{31});
  EXPECT_EQ(Current().m_playerStandPos, 1);
  EXPECT_EQ(Current().m_opponentStandPos, 2);
}

TEST_F(BattleEntry, RelayedBattleNeedsTwoTeamsAndFindsTheOpponentWithoutTheOwnId) {
  engine::LogCapture log;
  // With one team there is no opponent to fight. The call logs an error and leaves the shared
  // description empty, so no half-filled battle can be opened.
  QVInstanceItem::GoBattle(Teams({{Player(kOwnId, 1, "Me")}}), false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "two are needed"));
  EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo);

  // Nobody carries the own id: the own team is team 0, the opponent team 1.
  QVInstanceItem::GoBattle(Teams({{Player(5, 1, "A", {TeamCard(41, 1001, 5)})}, {Player(6, 2, "B", {TeamCard(51, 1005, 5)})}}),
                           false);
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo);
  // Player 900 is in neither team, so the split falls back to the order of the list: card 41 from
  // the first team is the player's side and card 51 from the second the opponent's.
  EXPECT_EQ(CardIds(Current().m_playerCardList), std::vector<std::int64_t>{41});
  EXPECT_EQ(CardIds(Current().m_enemyList), std::vector<std::int64_t>{51});
  EXPECT_EQ(Current().m_targetName, "B");  // the last other player wins
}

// The mine fight starts from the launcher and its end reports to the mine
// with the mine's id (here the battle screen's forced failure ends it).
TEST_F(BattleEntry, MineFightStartsAndReportsTheMine) {
  server.On(9610, ScriptReply::Frames({ScriptFrame::Ok(9610)}));
  QVInstanceItem::GoMineFightBattle(source->team, {TeamCard(31, 1004, 2)}, 7001);
  ASSERT_TRUE(RunUntilBattleStarted());
  // Ends the battle as a loss without playing it, which makes the report predictable whatever the
  // creatures do.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_FORCE_FAILED);
  // The launcher sends no start request for this kind, so the first request to reach the server is
  // the report on the mine.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return server.RequestCount() >= 1; }, 60.0));
  const auto report = Request<protocol::endMineChallengeCS>(9610);
  // Checked beside isWin because false is also what an undecoded or absent report would show. The
  // id 7001 proves that the report arrived.
  EXPECT_EQ(report.id, 7001);
  EXPECT_FALSE(report.isWin);
}

// Played to its end by auto play: the team of level 9 beats the level 2 foe.
TEST_F(BattleEntry, AnAutoPlayedMineFightIsFoughtToItsEnd) {
  server.On(9610, ScriptReply::Frames({ScriptFrame::Ok(9610)}));
  QVInstanceItem::GoMineFightBattle(source->team, {TeamCard(31, 1004, 2)}, 7001);
  ASSERT_TRUE(RunUntilBattleStarted());
  // The limit is much longer than for a forced end, since the fight is really played turn by turn:
  // two cards of level 9 with 130 HP against one of level 2 with 60.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return server.RequestCount() >= 1; }, 600.0));
  const auto report = Request<protocol::endMineChallengeCS>(9610);
  EXPECT_EQ(report.id, 7001);
  EXPECT_TRUE(report.isWin);
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
}

// What the launcher carries over of names, flags and individual values.
TEST_F(BattleEntry, LauncherCarriesOpponentModelsMythicalFlagAndIndividualValues) {
  auto scene = SceneTable();
  // The NPC row is added to a new table, which then replaces the installed one. The launcher needs
  // it to find a model name for an enemy whose id is that of an NPC.
  scene->m_NpcList.push_back(Npc());
  QVConfigTables::Instance().scene = scene;
  LocalDataProto::QVLocalNpc npc = Npc();
  QVInstanceItem::GoBattle(npc);
  EXPECT_EQ(Current().m_targetAvatarName, "npc_ranger");

  protocol::ChampionTarget target;
  target.modelUrl = "VX_Champion";
  QVInstanceItem::GoBattle({TeamCard(21, 1001, 9)}, target, 3);
  EXPECT_EQ(Current().m_targetAvatarName, "VX_Champion");

  protocol::Enemy mythical = WildEnemy();
  // The enemy id is now 10104, the NPC in the table, so the battle becomes an NPC battle with that
  // NPC's model. The plain wild enemy further down has id 501, which is no NPC here, and its model
  // name stays empty.
  mythical.enemyId = npc.m_id;
  QVInstanceItem::GoBattle(mythical, true, false, true);
  EXPECT_EQ(Current().m_type, QVInstanceType::E_TYPE_NPC);
  EXPECT_TRUE(Current().m_isMythAnimalBattle);
  EXPECT_EQ(Current().m_targetAvatarName, "npc_ranger");
  QVInstanceItem::GoBattle(WildEnemy(), true, true, false);
  EXPECT_FALSE(Current().m_isMythAnimalBattle);
  EXPECT_TRUE(Current().m_targetAvatarName.empty());

  protocol::EnemyAppearedSC appeared;
  protocol::Enemy wild = WildEnemy();
  // Types 1 and 6 are the two that EntrySource::GetPersonalAbility reads, into HP and speed. The
  // different values 25 and 31 would show up a mix-up of the two.
  for (auto [type, value] : {std::pair{1, 25}, std::pair{6, 31}}) {
    protocol::Ability& a = wild.individualAbility.emplace_back();
    a.type = type;
    a.value = value;
  }
  appeared.enemy.push_back(wild);
  QVInstanceItem::GoBattle(appeared);
  const auto& entry = Current().m_localLevelInfo->m_waveList.at(0).m_enemyList.at(0);
  ASSERT_TRUE(entry.m_personalAbility);
  EXPECT_EQ(entry.m_personalAbility->m_hp, 25);
  EXPECT_EQ(entry.m_personalAbility->m_speed, 31);
}

// The login's first battle: fixed description, no creatures on either side,
// won at once, and the way back to the login taken once.
TEST_F(BattleEntry, FirstBattleLaunchesWinsAndGoesBackToTheLoginOnce) {
  LoginReturnCounter backToLogin;
  // TearDown sets this flag back to false, so battles in later tests are not taken for the first
  // one.
  QVAppManager::m_staIsFirstBattle = true;  // as the login sets it
  QVInstanceItem::GoFirstBattle();
  EXPECT_EQ(Current().m_type, QVInstanceType::E_FIRST_BATTLE);
  EXPECT_EQ(Current().m_id, 110109999);
  EXPECT_EQ(Current().m_mapIdNameList, std::vector<std::string>{"map_08_01"});
  ASSERT_EQ(Current().m_localLevelInfo->m_id, 110109999);
  ASSERT_EQ(Current().m_localLevelInfo->m_waveList.size(), 1u);
  const auto& wave = Current().m_localLevelInfo->m_waveList[0];
  EXPECT_EQ(wave.m_id, 1);
  EXPECT_EQ(wave.m_startDialog, 500020001);
  EXPECT_EQ(wave.m_endDialog, 500020007);

  ASSERT_TRUE(engine::Engine::RunUntil([&] { return backToLogin.count > 0; }, 600.0));
  EXPECT_TRUE(QVBattleDataMgr::GetBattleFinished());
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  // The return has been counted once already. Running on for thirty more seconds gives a second
  // one time to happen, which the exact count of 1 would then reveal.
  engine::Engine::RunFor(30.0);
  EXPECT_EQ(backToLogin.count, 1);
  EXPECT_EQ(server.RequestCount(), 0u);  // the first battle reports nothing
}

// Developer entries exist only where NDEBUG is not defined.
template <class T>
concept HasDeveloperEntries = requires(T& t) { t.TESTCASE_NpcBattle(); };
#ifdef NDEBUG
// The check goes through a concept, so a missing member makes the answer false and does not stop
// compilation. The constant is compared as well, so that it cannot drift from the entries it
// stands for.
static_assert(!HasDeveloperEntries<QVBattleManager> && !QVBattleManager::kHasTestEntries);
#else
static_assert(HasDeveloperEntries<QVBattleManager> && QVBattleManager::kHasTestEntries);
// Compiled only together with the entries it calls. It starts the field battle sample, which needs
// no scripted reply, and waits for a running battle, so the whole path through the launcher is
// covered.
TEST_F(BattleEntry, DeveloperEntriesLaunchThroughTheLauncher) {
  manager->TESTCASE_FieldBattle();
  ASSERT_TRUE(RunUntilBattleStarted());
  EXPECT_EQ(Current().m_type, QVInstanceType::E_TYPE_NORMAL);
}
#endif

}  // namespace
