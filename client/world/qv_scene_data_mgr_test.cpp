// The world state: scene-table lookups (first area, last NPC, the current
// scene for area 0), the id lists of the scene reply, the stored switches,
// and the scene reply's building category and trainer arrival.
#include "client/world/qv_scene_data_mgr.h"

#include <gtest/gtest.h>

#include "client/config/qv_localization.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/world/world_test_support.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world_kinds.h"
#include "platform/engine/animator.h"
#include "platform/engine/component_registry.h"

namespace {

using QVNetworkProtocol::QVProtocol;
using Category = QVSceneDataMgr::BuildingCategory;

// W() asks for the instance on every use, so a test may call Release and carry on with the new
// manager. Deliver broadcasts a reply on the network channel, so the tests go through the
// registered handlers instead of calling them directly.
class SceneData : public WorldTest {
 protected:
  QVSceneDataMgr* W() { return QVSceneDataMgr::SharedInstance(); }
  static void Deliver(int32_t id, const std::string& body, uint8_t code = 0) {
    QVProtocol::RspMsgCntx rsp;
    rsp.msgType = static_cast<QVNetworkProtocol::ProtocolId>(id);
    rsp.code = code;
    rsp.cmd = body;
    events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  }
};

TEST_F(SceneData, LookupsFollowTheirRowRules) {
  // The loaded table is copied, extended and swapped in whole. The twin rows go to the end, behind
  // the sample's rows with the same ids, which lets the checks tell a first-match lookup from a
  // last-match one.
  auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
  auto& twinArea = scene->m_VXAreaInfoList.emplace_back();
  twinArea.m_id = 110000001;
  twinArea.m_areaType = 6;
  auto& twinNpc = scene->m_NpcList.emplace_back();
  twinNpc.m_id = 20001;
  twinNpc.m_areaId = 110000005;
  // Type 4 is NpcType_Champion. IsInNpcList must find this row although a row with the same id and
  // another type comes before it.
  twinNpc.m_type = 4;
  QVConfigTables::Instance().scene = scene;

  EXPECT_EQ(W()->GetAreaInfo(110000001)->m_areaType, 2) << "the first area row";
  EXPECT_EQ(W()->GetNpcInfo(20001)->m_areaId, 110000005) << "the last NPC row";
  EXPECT_EQ(W()->GetNpcSceneID(20001), 110000005);
  EXPECT_EQ(W()->GetNpcSceneID(99), 0);
  EXPECT_TRUE(W()->IsInNpcList(20001)) << "an earlier row of that id is no champion";
  EXPECT_FALSE(W()->IsInNpcList(99));
  // The twin NPC lies in 110000005, so it does not add to this area's two rows.
  EXPECT_EQ(W()->GetSceneNpcInfo(110000001).size(), 2u);
  EXPECT_EQ(W()->GetVxAreaList(1).size(), 5u);  // the three map areas and the two chapters
  EXPECT_EQ(W()->GetUnLockCondition(1)->m_lvCondition, 2);
  ASSERT_NE(W()->GetPortalByName(110000005, "110000005_to_110000001"), nullptr);
  EXPECT_EQ(W()->GetPortalByName(110000005, "nowhere"), nullptr);

  // Area 0 is the current scene: 110000002 until the server names one, then the town.
  EXPECT_EQ(W()->currentSceneId(), 110000002);
  // No scene reply is delivered in this test, so the current scene is set by hand; area 0 then
  // resolves to 110000005, whose type is 1.
  W()->SetCurrentSceneIdForTests(110000005);
  EXPECT_EQ(QVSceneDataMgr::GetAreaType(0), 1);
  EXPECT_TRUE(QVSceneDataMgr::CheckAreaTypeIfTown(0));
  EXPECT_FALSE(QVSceneDataMgr::CheckAreaTypeIfHunting(0));
  // An unknown area answers -1, which equals none of the SceneType values, so the type tests turn
  // it down without a check of their own.
  EXPECT_EQ(QVSceneDataMgr::GetAreaType(424242), -1);
  EXPECT_FALSE(QVSceneDataMgr::CheckAreaTypeIfTown(424242));
  EXPECT_EQ(W()->GetAtlasRewardId(), 0);
}

TEST_F(SceneData, EachAreaTypeTestAnswersForItsTypeOnly) {
  // One area of every type the table knows, 1 (town) to 8 (special).
  auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
  // The areas get the ids 190000001 to 190000008, so the last digit is the type; 190000099 stays
  // without a row for the missing-area check.
  constexpr int32_t kBase = 190000000;
  for (int32_t type = 1; type <= 8; ++type) {
    auto& area = scene->m_VXAreaInfoList.emplace_back();
    area.m_id = kBase + type;
    area.m_areaType = type;
  }
  QVConfigTables::Instance().scene = scene;

  // The type tests are static, so plain function pointers can hold them. Type 2 (field) has no
  // test of its own and no row here, but the loop below still checks that the others refuse it.
  struct Row { const char* name; bool (*test)(int32_t); int32_t type; };
  const Row rows[] = {
      {"town", &QVSceneDataMgr::CheckAreaTypeIfTown, 1},         {"hunting", &QVSceneDataMgr::CheckAreaTypeIfHunting, 3},
      {"cavern", &QVSceneDataMgr::CheckAreaTypeIfCavern, 4},     {"champion", &QVSceneDataMgr::CheckAreaTypeIfChampion, 5},
      {"fishing", &QVSceneDataMgr::CheckAreaTypeIfFishing, 6},   {"guild", &QVSceneDataMgr::CheckAreaTypeIfSociaty, 7},
      {"special", &QVSceneDataMgr::CheckAreaTypeIfSpecial, 8},
  };
  for (const Row& row : rows) {
    for (int32_t type = 1; type <= 8; ++type)
      EXPECT_EQ(row.test(kBase + type), type == row.type) << row.name << " test on an area of type " << type;
    EXPECT_FALSE(row.test(kBase + 99)) << row.name << " test on an area without a row";
  }
  for (int32_t type = 1; type <= 8; ++type) EXPECT_EQ(QVSceneDataMgr::GetAreaType(kBase + type), type);
}

TEST_F(SceneData, IdListsKeepTheNonZeroNumbers) {
  struct Case { const char* text; std::vector<int32_t> want; };
  // In "0_7__x_8" the parts are 0, 7, an empty one, x and 8: zero, the empty part and the letter
  // drop out and 7 and 8 remain. The trailing "_" of the first case likewise adds nothing. Since
  // "none" follows a filled list and must leave it empty, each call has to replace the list, not
  // append to it.
  for (const Case& c : {Case{"110000001_110000005_", {110000001, 110000005}}, Case{"none", {}}, Case{"", {}},
                        Case{"0_7__x_8", {7, 8}}}) {
    W()->GetAreaRewardList(c.text);
    EXPECT_EQ(W()->AreaRewardIdList(), c.want) << c.text;
    W()->GetRecordSceneIdList(c.text);
    EXPECT_EQ(W()->RecordSceneIdList(), c.want) << c.text;
  }
  // The reward check looks for the current scene's id, still 110000002 here, in the list. The 2011
  // reply then brings a list holding only 110000001, so the same check turns false.
  W()->GetAreaRewardList("110000002");  // the current scene's, before the server names one
  EXPECT_TRUE(W()->CheckReceiveAreaReward());
  protocol::ReceiveAreaRewardSC claimed;
  claimed.areaReceivedRewards = "110000001";
  Deliver(2011, protocol::Encode(claimed));
  EXPECT_FALSE(W()->CheckReceiveAreaReward());
}

TEST_F(SceneData, StoredSwitchesAndClearState) {
  // For the joystick, -1 is stored for off and 0 for on; for the teleport tips, 1 means they are
  // no longer shown. Both must be stored before Release and W(), as the new manager picks them up.
  engine::SettingsStore::Shared().SetInt("Joystick", -1);
  engine::SettingsStore::Shared().SetInt("TransmitTips", 1);
  QVSceneDataMgr::Release();
  W();
  EXPECT_FALSE(QVSceneDataMgr::isJoystick());
  EXPECT_FALSE(W()->IsShowTransmitTips());
  QVSceneDataMgr::setIsJoystick(true);
  // The fallback of 5 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt("Joystick", 5), 0);

  // ClearState is static, yet it must also empty this list, which belongs to the instance, besides
  // resetting the class-level fields set below.
  W()->GetRecordSceneIdList("110000001");
  QVSceneDataMgr::npcId = 20001;
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Transmit;
  QVSceneDataMgr::m_CurrentTransmitName = "target";
  QVSceneDataMgr::ClearState();
  EXPECT_TRUE(W()->RecordSceneIdList().empty());
  EXPECT_EQ(QVSceneDataMgr::npcId, 0);
  EXPECT_EQ(QVSceneDataMgr::playerState, QVSceneDataMgr::PlayerState::Birth);
  EXPECT_TRUE(QVSceneDataMgr::m_CurrentTransmitName.empty());
  EXPECT_EQ(W()->currentSceneId(), 110000002) << "the scene ids stay";
}

TEST_F(SceneData, TheSceneReplySetsTheCategoryAndTheTrainerOrTheInteractionHolder) {
  W();  // listening from its creation
  protocol::PlayerSC me;
  me.id = 77;
  // The own player's id, 77, is what singles out the own row among the players of the reply.
  QVPlayer::sharedInstance()->SetPlayerData(me);
  QVInteractionDataMgr::ResetForTests();
  QVInteractionDataMgr* interactions = QVInteractionDataMgr::SharedInstance();
  interactions->shieldInvite = false;
  QVPlayerControllerEntity* trainer = nullptr;
  // What each reply did: the player interactions set up (here with the
  // shield), or the trainer's arrival point.
  std::vector<std::string> calls;
  // Captures by reference, so it sees the trainer made later on. It clears the shield flag and the
  // arrival point after looking, so each call records only what the latest reply did; a z other
  // than 0 counts as an arrival.
  auto note = [&] {
    if (interactions->listening() && interactions->shieldInvite) calls.push_back("init shield");
    interactions->shieldInvite = false;
    if (trainer && trainer->m_PortalPoint.z != 0)
      calls.push_back("arrive " + std::to_string(static_cast<int>(trainer->m_PortalPoint.z)));
    if (trainer) trainer->m_PortalPoint = {};
  };
  auto reply = [](int32_t category) {
    protocol::SceneSC sc;
    sc.sceneId = 110000001;
    // Another player's row comes first and always has category 1. With category 0 in the own row
    // the result must be Scene, which fails if the first row is taken instead of the own one.
    auto& other = sc.playerSceneInfo.emplace_back();
    other.id = 78;
    other.buildingCategory = 1;
    auto& own = sc.playerSceneInfo.emplace_back();
    own.id = 77;
    own.z = -4;
    own.isShieldFight = true;
    own.buildingCategory = category;
    return protocol::Encode(sc);
  };
  // No trainer exists yet, so this reply sets up the player interactions and passes on the own
  // row's shield flag.
  Deliver(2001, reply(1));
  note();
  EXPECT_EQ(QVSceneDataMgr::m_BuildingCategory, Category::VxCenter);
  trainer = MakeTrainer();
  // BuildingCategory has no value 2, so the category of the reply before, VxCenter, must survive
  // while the trainer still gets its arrival point.
  Deliver(2001, reply(2));
  note();
  EXPECT_EQ(QVSceneDataMgr::m_BuildingCategory, Category::VxCenter) << "2 leaves the category";
  Deliver(2001, reply(0));
  note();
  EXPECT_EQ(QVSceneDataMgr::m_BuildingCategory, Category::Scene);
  // Only the first reply sets up the interactions; with a trainer present, the two later ones move
  // it to z -4 and leave the shield flag alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"init shield", "arrive -4", "arrive -4"}));
  // The trainer goes with its parent object, so neither the pointer nor note may be used after
  // this.
  engine::DestroyImmediate(trainer->gameObject()->parent());
  QVInteractionDataMgr::ResetForTests();

  // A body that does not decode changes nothing and frees the trainer.
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Transmit;
  Deliver(2001, std::string("\x0A\xFF", 2));
  EXPECT_EQ(QVSceneDataMgr::playerState, QVSceneDataMgr::PlayerState::Normal);
  EXPECT_EQ(W()->currentSceneId(), 110000001);
  QVPlayer::Destroy();
}

TEST_F(SceneData, TheTableStepTranslatesNamesOnMultiLanguagePlatformsAndFakeModelsSwapNpcs) {
  // LoadSceneTable reads from the data path, so the sample table is copied into the test's own
  // folder and the path set to it.
  std::filesystem::create_directories(data_ / "Xml/RC2");
  std::filesystem::copy_file(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/scene.pb", data_ / "Xml/RC2/scene.pb");
  QVAppManager::mStaDataPath = data_.string();
  const LocalDataProto::QVLocalSceneInfo& sample = *QVConfigTables::Instance().scene;
  ASSERT_FALSE(sample.m_VXAreaInfoList.empty());
  ASSERT_FALSE(sample.m_NpcList.empty());
  // The keys are copied as strings because the loads below put another table in place of the one
  // that sample refers to.
  const std::string areaKey = sample.m_VXAreaInfoList.front().m_areaName;
  const std::string npcKey = sample.m_NpcList.front().m_name;
  auto langs = std::make_shared<LocalDataProto::QVLocalAllLanguages>();
  for (auto [key, text] : {std::pair{areaKey, std::string("Mossy Hollow")}, std::pair{npcKey, std::string("Keeper Ilsa")}}) {
    auto& row = langs->m_langList.emplace_back();
    // The text stands second in the values, the place that the en_US lookup reads; the "-" only
    // fills the first.
    row.m_key = key;
    row.m_values = {"-", text};
  }
  QVLocalization::m_allLanguageInfos = langs;  // read in the platform's locale, en_US
  struct Case {
    bool multiLang;
    std::string area, npc;
  } cases[] = {{false, areaKey, npcKey}, {true, "Mossy Hollow", "Keeper Ilsa"}};
  QVPlatformDataMgr* platform = QVPlatformDataMgr::SharedInstance();
  const bool oldAccount = QVLoginWindow::m_staIsOldAccount;
  // Each pass loads the table anew, so the names start out as keys again and only the platform
  // switch decides whether texts replace them.
  for (const Case& c : cases) {
    platform->SetMultiLang(c.multiLang);
    QVSceneDataMgr::LoadSceneTable();
    const auto& table = *QVConfigTables::Instance().scene;
    EXPECT_EQ(table.m_VXAreaInfoList.front().m_areaName, c.area);
    EXPECT_EQ(table.m_NpcList.front().m_name, c.npc);
  }

  // Fake models: only rows with a substitute change, and only in that mode.
  auto table = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
  // Two rows are enough: the first gets a substitute model and name, the second only a normal
  // model and must come through unchanged.
  table->m_NpcList.resize(2);
  table->m_NpcList[0].m_NpcResName = "VX_Hero_Sage";
  table->m_NpcList[0].m_NpcFakeResName = "VX_Hero_Plain";
  table->m_NpcList[0].m_nameFake = "Plain Sage";
  table->m_NpcList[1].m_NpcResName = "VX_Hero_Guard";
  QVConfigTables::Instance().scene = table;
  // Substitute models: a double-model platform and an account that is not an old one.
  platform->ParseConfig("isDoubleModels = false\n");
  QVLoginWindow::m_staIsOldAccount = false;
  // With double models off this call must change nothing, neither the NPC rows nor the pick-up
  // ball checked next.
  W()->ChangeCharacterResNameToFake();
  EXPECT_EQ(QVConfigTables::Instance().scene->m_NpcList[0].m_NpcResName, "VX_Hero_Sage");
  // The kinds the map scene registers, for the pick-up templates.
  engine::RegisterWorldComponentKinds();
  if (!engine::ComponentRegistry::IsRegistered("Animator")) engine::ComponentRegistry::Register<engine::Animator>("Animator");
  ASSERT_NE(W()->PickUpTemplate(), nullptr);
  EXPECT_EQ(W()->PickUpTemplate()->name(), "PickUp_ZumiBall");
  platform->ParseConfig("isDoubleModels = true\n");
  ASSERT_TRUE(platform->IsFakeModel());
  W()->ChangeCharacterResNameToFake();
  ASSERT_NE(W()->PickUpTemplate(), nullptr);
  EXPECT_EQ(W()->PickUpTemplate()->name(), "PickUp_ZumiBall_bak") << "the substitute ball";
  // Read through the config tables again and not through the local table, so the checks see
  // whichever table the call left in place.
  const auto& npcs = QVConfigTables::Instance().scene->m_NpcList;
  EXPECT_EQ(npcs[0].m_NpcResName, "VX_Hero_Plain");
  EXPECT_EQ(npcs[0].m_name, "Plain Sage");
  EXPECT_EQ(npcs[1].m_NpcResName, "VX_Hero_Guard");
  // The platform switches, account flag, language rows and data path are process-wide, so they are
  // put back for the tests that follow.
  platform->SetMultiLang(false);
  platform->ParseConfig("isDoubleModels = false\n");
  QVLoginWindow::m_staIsOldAccount = oldAccount;
  QVLocalization::ResetForTests();
  QVAppManager::ResetForTests();
}

// The server's mount push reaches the player record even with no map
// loaded (a window scene, a battle): the next map rides it.
TEST_F(SceneData, TheOwnMountPushIsKeptWithoutAMap) {
  // The manager exists but no map or trainer is made, so the push can only land in the player
  // record.
  W();
  protocol::PlayerSC me;
  me.id = 7010;
  QVPlayer::sharedInstance()->SetPlayerData(me);
  protocol::MountSC mount;
  mount.playerId = 7010;
  mount.mountingPetId = 3001;
  Deliver(static_cast<int32_t>(QVNetworkProtocol::ProtocolId::E_MOUNT_1440), protocol::Encode(mount));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetMountPetId(), 3001);
  // Both the player and the creature differ from the first push, so a handler that ignored the
  // player id would leave 3002 in the own record.
  mount.playerId = 7011;
  mount.mountingPetId = 3002;
  Deliver(static_cast<int32_t>(QVNetworkProtocol::ProtocolId::E_MOUNT_1440), protocol::Encode(mount));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetMountPetId(), 3001) << "another player's mount is not ours";
  QVPlayer::Destroy();
}

}  // namespace
