// The trainer's rules on their own: the encounter roll and its forced flag,
// the fatigue offer, riding's sizes, speeds and encounter rate, the camera's
// bounds inside a building, and the name plates' colours and icons.
#include <gtest/gtest.h>

#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_map_touch.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/world_test_support.h"
#include "platform/engine/camera.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_joystick.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/dev_server.h"
#include "testkit/loopback_http_server.h"
#include "testkit/fake_providers.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;
using State = QVSceneDataMgr::PlayerState;
using testkit::ScriptFrame;
using testkit::ScriptReply;

// The encounter roll can hit in the first scene; the second serves as the town where even a forced
// roll is refused.
constexpr int32_t kField = 110000001;
constexpr int32_t kTown = 110000005;

// Builds the trainer without a real map: a scene manager that never starts, a bare player
// hierarchy, sample user data and a loopback server for the offer request. The objects are engine
// objects held by raw pointer, while much of the rest is process-wide state that TearDown has to
// put back.
class TrainerRules : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The field's record, without its scene: the manager is not started.
    sceneHolder = engine::GameObject::Create("QVSceneMgr");
    // Has to come before AddComponent, because a component joining an active object would be
    // started.
    sceneHolder->SetActive(false);
    engine::DontDestroyOnLoad(sceneHolder);
    QVSceneMgr::Instance = sceneHolder->AddComponent<QVSceneMgr>();
    // -1 is not a factor: it sets the rate back to the area's own value, as the end of the riding
    // test shows.
    QVSceneMgr::Instance->SetEncounterRate(-1);
    EnterScene(kField);
    player = engine::GameObject::Create("SelfPlayer(Clone)");
    // The hierarchy under the root is complete before the controller joins the body, so anything
    // it looks up by name on waking is already there.
    engine::GameObject* body = engine::GameObject::Create("Player", player);
    body->AddComponent<engine::CharacterController>();
    engine::GameObject::Create("ShowPoint", body);
    engine::GameObject::Create("CharacterContainer", body);
    engine::GameObject::Create("Pet", player);
    trainer = body->AddComponent<QVPlayerControllerEntity>();
    engine::DontDestroyOnLoad(player);  // as the trainer survives scene loads
    QVSceneDataMgr::playerState = State::Normal;
    // The fatigue rules of the sample user data: an encounter needs 5.
    std::filesystem::create_directories(data_ / "Xml/RC2");
    std::filesystem::copy_file(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/userData.pb", data_ / "Xml/RC2/userData.pb");
    QVAppManager::mStaDataPath = data_.string();
    QVUserDataMgr::SharedInstance()->LoadLocalData();
    // Well above the 5 an encounter needs, so only the fatigue test, which takes the same 50 away
    // again, meets that rule.
    QVPlayer::sharedInstance()->AddTired(50);
    SetTeamHp(60);
    // The server must be up before its address is handed to HttpMgr; the ASSERT ends the setup if
    // it cannot start.
    ASSERT_TRUE(server.Start());
    HttpMgr::SetCmdUrl(server.Url("/game"));
    engine::GameObject* http = engine::GameObject::Create("HttpMgr");
    http->AddComponent<HttpMgr>();
    engine::DontDestroyOnLoad(http);
  }
  // Clears the statics that tests write, such as the review flag, the mount table and the player,
  // so that none of them reaches the next test. The base class's teardown comes last.
  void TearDown() override {
    QVSceneMgr::Instance = nullptr;
    QVAppManager::ResetForTests();
    QVConfigTables::Instance().personality.reset();
    QVPlayer::Destroy();
    WorldTest::TearDown();
  }
  // Changes scene the way a server reply would: the message is encoded and handed straight to
  // NetworkProc, so no request is sent and the change is complete on return.
  static void EnterScene(int32_t sceneId) {
    protocol::SceneSC scene;
    scene.sceneId = sceneId;
    QVProtocol::RspMsgCntx rsp;
    rsp.msgType = QVNetworkProtocol::ProtocolId::E_GetSceneCS_2001;
    rsp.cmd = protocol::Encode(scene);
    QVSceneDataMgr::SharedInstance()->NetworkProc(rsp);
  }
  // The first call finds no character 1, so it adds a starter card and a formation whose info
  // names 1 and then five zeros. Later calls only overwrite the HP of that card, so 0 gives a team
  // that exists but has no HP.
  static void SetTeamHp(int32_t hp) {
    if (auto owned = QVCharacterDataMgr::SharedInstance()->GetPbCharacter(1)) {
      owned->hp = hp;
      return;
    }
    auto card = std::make_shared<protocol::Card>(testkit::DevStarterCard(1001));
    card->hp = hp;
    QVCharacterDataMgr::SharedInstance()->AddPbCard(std::vector<QVCharacterDataMgr::CardPtr>{card});
    protocol::GetFormationsSC teams;
    teams.formations.emplace_back().type = 1;
    teams.formations[0].info = "1,0,0,0,0,0";
    QVTeamsData::SharedInstance()->SetTeams(teams);
  }
  // Counts the requests the server has recorded under one protocol id; the comparison adds 1 or 0
  // for each.
  size_t Sent(int32_t id) {
    size_t n = 0;
    for (const auto& r : server.Requests()) n += r.id == id;
    return n;
  }

  testkit::LoopbackHttpServer server;
  engine::GameObject* sceneHolder = nullptr;
  engine::GameObject* player = nullptr;
  // Sits on the inner "Player" body, not on the root object held in `player`.
  QVPlayerControllerEntity* trainer = nullptr;
};

// With the rate at 0 a hit can come only from the flag. A hit uses the flag up and moves the state
// to EnterBattle; a refused roll leaves both the flag and the state alone, so the forced encounter
// is still due later.
TEST_F(TrainerRules, TheForcedFlagHitsAtRateZeroUnlessTheRollMayNotHit) {
  QVSceneMgr::Instance->SetEncounterRate(0);
  EXPECT_FALSE(trainer->RateEncounterEnemy()) << "rate 0 never hits on its own";
  trainer->AbsoluteTriggerPet();
  EXPECT_TRUE(trainer->RateEncounterEnemy());
  EXPECT_FALSE(trainer->m_absolute);
  EXPECT_EQ(QVSceneDataMgr::playerState, State::EnterBattle);

  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  testkit::FakePlatformView platform;
  platform.resNeedSwitch = true;  // review mode follows the flag alone
  const std::vector<Case> cases{
      {"a town", [] { EnterScene(kTown); }},
      {"review mode", [] { QVAppManager::m_staIsApCheck = true; }},
      {"in battle", [] { QVSceneDataMgr::playerState = State::EnterBattle; }},
      {"walking to a task", [] { QVSceneDataMgr::playerState = State::TaskPathfinding; }},
      {"a team without HP", [] { SetTeamHp(0); }},
  };
  // Each pass first restores the field, the app flags, the HP and the state, then breaks one
  // condition, so a refusal can be pinned on that condition. The restore matters from the first
  // pass on, because the hit above left the state at EnterBattle.
  for (const Case& c : cases) {
    EnterScene(kField);
    QVAppManager::ResetForTests();
    SetTeamHp(60);
    QVSceneDataMgr::playerState = State::Normal;
    c.arrange();
    trainer->AbsoluteTriggerPet();
    EXPECT_FALSE(trainer->RateEncounterEnemy()) << c.what;
    EXPECT_TRUE(trainer->m_absolute) << c.what << " keeps the flag";
  }
}

TEST_F(TrainerRules, LowFatigueShowsTheConditionAndAsksForTheOfferOnceUnlessNoRemind) {
  protocol::GetBuyFatigueInfoSC offer;
  offer.remainingBuyTimes = 2;
  offer.needCrystal = 20;
  offer.addFatigue = 30;
  // Scripted before the roll, since the refused roll itself sends the request.
  server.On(9103, ScriptReply::Frames({ScriptFrame::Ok(9103, protocol::Encode(offer))}));
  uikit::Localization::Set("test", {{"Dilog_SpCondition", "Something blocks the way."}});
  uikit::Localization::set_language("test");
  // Takes away what SetUp gave, which leaves the player short of the 5 an encounter needs.
  QVPlayer::sharedInstance()->AddTired(-50);
  trainer->AbsoluteTriggerPet();
  EXPECT_FALSE(trainer->RateEncounterEnemy());
  ASSERT_NE(QVPopupWindow::m_self, nullptr);
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), "Something blocks the way.");
  // The popup is there as soon as the roll returns, but the offer comes over HTTP, so frames must
  // run until the reply is in. m_leaveTime reaching the offered 2 marks that moment, and the price
  // and amount can be read after it.
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return trainer->m_leaveTime == 2; }, 5.0));
  EXPECT_EQ(Sent(9103), 1u);
  EXPECT_EQ(trainer->m_needCrystal, 20);
  EXPECT_EQ(trainer->m_sellingTiredNum, 30);

  QVSceneDataMgr::currentNoRemind = true;
  trainer->AbsoluteTriggerPet();
  EXPECT_FALSE(trainer->RateEncounterEnemy());
  // Gives an unwanted request a full second to reach the server; checking the count at once would
  // prove nothing.
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Sent(9103), 1u) << "no reminder: no offer asked";
}

TEST_F(TrainerRules, RidingScalesSpeedFollowerAndTheOwnRateAndDismountingRestores) {
  auto table = std::make_shared<LocalDataProto::QVPersonalityInfo>();
  LocalDataProto::QVMountInfo& mount = table->m_MountList.emplace_back();
  mount.m_petId = 1002;
  mount.m_moveArgs = 1.5f;
  mount.m_meetArgs = 1.5f;
  QVConfigTables::Instance().personality = table;
  // Must equal the m_petId of the table entry above, which is how the ride finds its factors.
  QVPlayer::sharedInstance()->SetMountPetId(1002);
  // Read before mounting, as the later rates are all checked against this one.
  const float area = QVSceneMgr::Instance->EncounterRate();
  ASSERT_FLOAT_EQ(area, 0.08f);

  trainer->SetRideProperty();
  trainer->SetRideProperty();  // never compounded
  // On foot the speed is 6, so 6 x 1.5 = 9. Had the second call scaled again, the speed would be
  // 13.5 and the rate 0.02 instead of 0.04.
  EXPECT_FLOAT_EQ(trainer->moveSpeed(), 9.0f);
  EXPECT_EQ(trainer->petSpeed(), 10);
  EXPECT_FLOAT_EQ(QVSceneMgr::Instance->EncounterRate(), area * 0.5f);
  EXPECT_FLOAT_EQ(trainer->showNamePoint()->transform().localPosition.y, 2.8f);
  EXPECT_FLOAT_EQ(trainer->characterController()->radius, 0.8f);
  EXPECT_FLOAT_EQ(trainer->shadow()->transform().localScale.x, 1.3f);

  // Another player's walker sizes from its own mount and leaves the rate.
  engine::GameObject* other = engine::GameObject::Create("OtherPlayer_9");
  engine::GameObject* otherBody = engine::GameObject::Create("Player", other);
  auto* walker = otherBody->AddComponent<QVPlayerControllerEntity>();
  // The rate lives in the one scene manager, so a dismount by somebody else's walker must not
  // reset it while the own trainer is still riding.
  walker->SetUnRideProperty();
  EXPECT_FLOAT_EQ(QVSceneMgr::Instance->EncounterRate(), area * 0.5f);
  engine::DestroyImmediate(other);

  // Dismounting writes the on-foot sizes and speed back and returns the rate from 0.04 to 0.08.
  trainer->SetUnRideProperty();
  const engine::Vector3 namePoint = trainer->showNamePoint()->transform().localPosition;
  EXPECT_FLOAT_EQ(namePoint.x, 0);
  EXPECT_FLOAT_EQ(namePoint.y, 2.1f);
  EXPECT_FLOAT_EQ(namePoint.z, 0);
  EXPECT_FLOAT_EQ(trainer->characterController()->radius, 0.4f);
  EXPECT_FLOAT_EQ(trainer->characterController()->height, 1.6f);
  EXPECT_FLOAT_EQ(trainer->moveSpeed(), 6.0f);
  EXPECT_FLOAT_EQ(QVSceneMgr::Instance->EncounterRate(), area);

  // The manager's own rule: a factor applies to the current rate.
  QVSceneMgr::Instance->SetEncounterRate(2);
  QVSceneMgr::Instance->SetEncounterRate(2);
  // 0.08 x 2 x 2 = 0.32: unlike SetRideProperty, a direct call with a factor does compound.
  EXPECT_FLOAT_EQ(QVSceneMgr::Instance->EncounterRate(), area * 4);
  QVSceneMgr::Instance->SetEncounterRate(-1);
  EXPECT_FLOAT_EQ(QVSceneMgr::Instance->EncounterRate(), area);
}

// A point behind the trainer by facing angle: the four right angles give a
// side, any other angle no point; distance 0 is 2 units on foot.
TEST_F(TrainerRules, APointBehindTheTrainerFollowsItsFacingAngle) {
  // No coordinate is 0, so a result that forgot the trainer's own position would differ, and the
  // zero vector for "no point" cannot be mistaken for a real one.
  trainer->transform().SetPosition({10, 1, -5});
  // Angle 0 adds the distance to z, 180 takes it from z, 90 adds it to x and -90 takes it from x,
  // while y is kept. So 180 with distance 4 gives z = -5 - 4 = -9.
  struct Row { float angle, distance; engine::Vector3 want; };
  const Row rows[] = {
      {0, 0, {10, 1, -3}},   {90, 0, {12, 1, -5}}, {-90, 0, {8, 1, -5}},
      {180, 0, {10, 1, -7}}, {180, 4, {10, 1, -9}}, {45, 0, {0, 0, 0}},
  };
  for (const Row& r : rows) {
    const engine::Vector3 at = trainer->GetBackDirPointByDir(r.angle, r.distance);
    EXPECT_FLOAT_EQ(at.x, r.want.x) << r.angle << " / " << r.distance;
    EXPECT_FLOAT_EQ(at.y, r.want.y) << r.angle << " / " << r.distance;
    EXPECT_FLOAT_EQ(at.z, r.want.z) << r.angle << " / " << r.distance;
  }
}

// The floating buttons: each kind shows its sprite on the main button, an
// unknown kind leaves the button as it was; the anchor rises to 2 above its
// owner except a pick-up's own point; a click hides the buttons first only
// when asked to.
TEST_F(TrainerRules, EachButtonKindShowsItsSpriteAndTheAnchorAndHidingFollowTheKind) {
  using Type = QVInteractionBase::InteractionType;
  engine::GameObject* root = engine::GameObject::Create("InteractionRoot");
  auto* buttons = root->AddComponent<QVInteractionController>();
  ASSERT_EQ(QVInteractionController::Instance(), buttons);
  engine::GameObject* owner = engine::GameObject::Create("Owner");
  engine::GameObject* anchor = engine::GameObject::Create("ShowPoint", owner);
  anchor->transform().localPosition = {0, 0.5f, 0};
  // Reads the main button's sprite afresh on each call. Index 1 is the main button and 0 a side
  // button.
  auto sprite = [buttons] { return buttons->Button(1)->GetComponent<uikit::UISprite>()->spriteName(); };

  struct Row { Type type; const char* sprite; };
  const Row rows[] = {{Type::Dialog, "dialog_bg"},         {Type::PickUpItem, "pickup_bg"},
                      {Type::TriggerEvent, "exclamation_bg"}, {Type::Fishing, "fishing_bg"},
                      {Type::AddFriend, "addfriend_bg"},   {Type::CheckPlayerInfo, "checkplayer_bg"},
                      {Type::InteractionVs, "vs_bg"},      {Type::CheckPoint, "make_point"}};
  for (const Row& r : rows) {
    // Put back for each row, because showing a button moves the anchor: after Dialog has raised it
    // to 2, the pick-up row could not show that it keeps 0.5.
    anchor->transform().localPosition = {0, 0.5f, 0};
    buttons->ShowInteractionBtn(anchor, r.type, nullptr);
    EXPECT_TRUE(buttons->Button(1)->activeSelf()) << r.sprite;
    EXPECT_EQ(sprite(), r.sprite);
    EXPECT_FLOAT_EQ(anchor->transform().localPosition.y, r.type == Type::PickUpItem ? 0.5f : 2.0f) << r.sprite;
    EXPECT_FALSE(buttons->Button(0)->activeSelf()) << "an empty side button stays hidden";
  }
  // The last row left "make_point" on the button, so that name staying shows that the unknown kind
  // changed nothing.
  buttons->ShowInteractionBtn(anchor, static_cast<Type>(9), nullptr);
  EXPECT_TRUE(buttons->Button(1)->activeSelf());
  EXPECT_EQ(sprite(), "make_point") << "a kind past 8 keeps the last look";

  // A click: with hiding the buttons are gone when the callback runs; without, they stay.
  for (bool hide : {true, false}) {
    bool shownInCallback = !hide;
    int calls = 0;
    // The callback holds this pass's locals by reference, so the press has to happen within the
    // same pass. The None and nullptr pairs leave the side buttons empty, and the last argument
    // decides about hiding.
    buttons->ShowInteractionBtn(anchor, Type::AddFriend, [&] { ++calls; shownInCallback = buttons->Button(1)->activeSelf(); },
                                Type::None, nullptr, Type::None, nullptr, hide);
    // Press returns the object that took the touch, so this also shows that nothing lies over the
    // button.
    ASSERT_EQ(uikit::TouchDriver::Press(buttons->Button(1)), buttons->Button(1));
    // The count is what proves that the callback ran, as shownInCallback starts out at the value
    // expected of it.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shownInCallback, !hide) << (hide ? "hidden before the callback" : "kept");
    EXPECT_EQ(buttons->Button(1)->activeSelf(), !hide);
  }
}

TEST_F(TrainerRules, InABuildingTheCameraStaysInsideItsLimits) {
  engine::GameObject* cameraObject = engine::GameObject::Create("FollowCamera");
  cameraObject->AddComponent<engine::Camera>();
  QVFollowPlayer* follow = QVFollowPlayer::Of(cameraObject);
  trainer->transform().SetPosition({20, 0, 0});
  follow->Follow();
  EXPECT_FLOAT_EQ(cameraObject->transform().position().x, 20);  // outdoors: no bounds
  follow->SetIsInRoom(true);
  // The order is lowest x, highest x, highest z, lowest z. With the trainer at x 20 the camera
  // stops at 10, and at x -30 it stops at -10; z is held between -5 and 5 in the same way, and
  // height has no limit.
  follow->SetPosLimit(CameraPosLimit(-10, 10, 5, -5));
  follow->SetPosLimit(std::nullopt);  // keeps the limit
  follow->Follow();
  EXPECT_FLOAT_EQ(cameraObject->transform().position().x, 10);
  EXPECT_FLOAT_EQ(cameraObject->transform().position().y, 10);
  EXPECT_FLOAT_EQ(cameraObject->transform().position().z, -5);
  trainer->transform().SetPosition({-30, 0, 30});
  // Follow places the camera at once, so the test needs no frames between moving the trainer and
  // reading the position.
  follow->Follow();
  EXPECT_FLOAT_EQ(cameraObject->transform().position().x, -10);
  EXPECT_FLOAT_EQ(cameraObject->transform().position().z, 5);
}

TEST_F(TrainerRules, NamePlatesTakeTheirColoursEscapedNamesAndTheIconBesideTheHead) {
  engine::GameObject* ui = engine::GameObject::Create("ShowPlayerInfo");
  auto* plates = ui->AddComponent<QVShowPlayerInfo>();
  engine::GameObject* anchor = engine::GameObject::Create("Anchor");
  QVShowNameController* own = plates->CreateShowNamePanel(anchor, "Wren", QVSceneDataMgr::TargetType::Player, 42, true, 0, 0);
  ASSERT_NE(own, nullptr);
  // The plate's object is named after the target's id, the same id FindTarget looks up.
  EXPECT_EQ(own->gameObject()->name(), "42");
  EXPECT_EQ(plates->FindTarget(42), own);
  EXPECT_EQ(own->m_NameLabel->color, uikit::Color::FromBytes(137, 252, 117));
  EXPECT_EQ(own->m_NameLabel->effectColor, uikit::Color::FromBytes(13, 90, 0));
  // Unescaped, the bracketed part would be taken as a colour code and vanish from the text.
  auto* other = plates->CreateShowNamePanel(anchor, "[ff0000]Bold", QVSceneDataMgr::TargetType::OtherPlayer, 43, true, 0, 0);
  EXPECT_EQ(other->m_NameLabel->plainText(), "[ff0000]Bold") << "a server name is shown as typed";
  EXPECT_EQ(other->m_NameLabel->color, uikit::Color::FromBytes(122, 206, 253));
  auto* npc = plates->CreateShowNamePanel(anchor, "Guide", QVSceneDataMgr::TargetType::Npc, 20001, false, 0, 0);
  EXPECT_EQ(npc->m_NameLabel->color, uikit::Color::FromBytes(253, 122, 122));
  // Same target type as plate 43; the 3 in place of 0 is what makes it a statue plate, which is
  // created and returned but left out of the lookup.
  auto* statue = plates->CreateShowNamePanel(anchor, "Wren", QVSceneDataMgr::TargetType::OtherPlayer, 44, true, 3, 0);
  EXPECT_NE(statue, nullptr);
  EXPECT_EQ(plates->FindTarget(44), nullptr) << "statue plates are not registered";

  // Function icon 30 wide beside a head sprite 41 wide.
  engine::GameObject* atlasObject = engine::GameObject::Create("NpcFunc");
  auto* atlas = atlasObject->AddComponent<uikit::UIAtlas>();
  // Title number 7 leads to the sprite "7" for the head and "7_icon" for the icon. The atlas must
  // be on both sprites before the title is shown, since the icon's place depends on these widths.
  atlas->spriteList = {{"7", 0, 0, 41, 20}, {"7_icon", 0, 0, 30, 20}};
  npc->m_headSprite->set_atlas(atlas);
  npc->m_iconSprite->set_atlas(atlas);
  npc->ShowHeadFuncTitle(7);
  EXPECT_TRUE(npc->m_iconSprite->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(npc->m_iconSprite->transform().localPosition.x, -40);

  // The plate is dropped through the message bus, not by a direct call: broadcasting the owner's
  // transform and id is enough to unregister 42.
  events::Messenger::Broadcast<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, &anchor->transform(), 42);
  EXPECT_EQ(plates->FindTarget(42), nullptr);
}

}  // namespace

// A map whose ground ends with no wall at its edge: the trainer held on past
// it stays on the ground, and walks back as before.
TEST_F(TrainerRules, HeldPastAGroundWithNoWallAtItsEdgeTheTrainerStaysOnIt) {
  engine::GameObject* ground = engine::GameObject::Create("Ground_Edge");
  engine::DontDestroyOnLoad(ground);
  auto* floor = ground->AddComponent<engine::BoxCollider>();
  // Half of the 0.2 thickness below 0 puts the walking surface at y = 0; the 10 x 10 size below
  // puts the edges at 5 and -5 in x and z.
  floor->center = {0, -0.1f, 0};
  floor->size = {10, 0.2f, 10};
  engine::GameObject* ui = engine::GameObject::Create("StickRoot");
  engine::DontDestroyOnLoad(ui);
  ui->AddComponent<engine::Camera>()->depth = 10;  // above the map's touch catcher
  engine::GameObject* pad = engine::GameObject::Create("Stick", ui);
  auto* widget = pad->AddComponent<uikit::UIWidget>();
  widget->width = widget->height = 200;
  pad->AddComponent<uikit::BoxCollider>();
  auto* stick = pad->AddComponent<uikit::UIJoystick>();
  // Both listeners are registered under the fixture as their key, so the single RemoveListeners
  // call at the end takes both away.
  stick->AddHoldingListener(this, [this](uikit::UIJoystick& j) { trainer->Joystick_On_JoystickHolding(j); });
  stick->AddMoveEndListener(this, [this](uikit::UIJoystick& j) { trainer->Joystick_On_JoystickMoveEnd(j); });
  engine::CharacterController* body = trainer->characterController();
  body->center = {0, 0.8f, 0};  // standing on its feet, as the trainer's prefab has it
  // Half of 1.6 equals the centre's height of 0.8, so the capsule's lowest point is at the
  // object's own y.
  body->height = 1.6f;
  body->radius = 0.4f;
  trainer->transform().SetPosition({0, 0, 2});
  engine::Engine::RunFrame();

  engine::LogCapture log;
  const uikit::Vector2 centre = uikit::TouchDriver::ScreenPointOf(pad);
  uikit::TouchDriver::TouchDown(centre);
  // The pad is 200 across, so 100 from its centre is its rim.
  uikit::TouchDriver::TouchMove({centre.x, centre.y + 100});  // north, full deflection
  engine::Engine::RunFor(3.0);  // far enough to cross the ground three times
  engine::Vector3 at = trainer->transform().position();
  EXPECT_NEAR(at.y, 0, 0.1f);
  // Three seconds at 6 units a second from z 2 would end at z 20 with nothing to stop the trainer.
  // A place between 4 and 5.5 means that it reached the edge at 5 and was held there.
  EXPECT_GT(at.z, 4.0f);
  EXPECT_LT(at.z, 5.5f);
  // The warning names the last ground point in x and z, and the scene entered in SetUp.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no ground past (0.0, 5.0) in area 110000001")) << log.Dump();

  uikit::TouchDriver::TouchMove({centre.x, centre.y - 100});  // and back south
  engine::Engine::RunFor(0.5);
  at = trainer->transform().position();
  EXPECT_NEAR(at.y, 0, 0.1f);
  // Half a second at 6 units a second covers about 3 units, so from the edge near 5 the trainer
  // should be back at about 2.
  EXPECT_LT(at.z, 3.0f);
  uikit::TouchDriver::TouchUp({centre.x, centre.y - 100});
  // The listeners capture the fixture, while the stick is kept across scene loads, so they must go
  // before the fixture does.
  stick->RemoveListeners(this);
}
