// The champion road against the dev server, driven by touches: the stage
// and reset labels, the opponents placed from the road's map with the beaten
// ones walkable, the chests left to open, the reward overview, a second
// state that replaces the first, the reset, the formation bar with its drag,
// and an opponent walked into and fought on the battle screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/city/qv_task_controller.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/startup/pve_test_support.h"
#include "client/pve/qv_champion_load_mgr.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/animator.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/physics.h"
#include "platform/uikit/touch.h"

namespace {

using pve_test::HttpMgr;

// 2147483901 is 254 above the largest signed 32-bit value, so an id cut to int32 anywhere between
// server and bar would come back changed. As text it sorts before "91002", which the sorted name
// lists below depend on.
constexpr int64_t kAmber = 2147483901, kBirch = 91002;  // the first id is past 32 bits

// The HP is set after the card is built, so a test can ask for a wounded creature or, with 0, a
// fallen one.
protocol::Card RoadCard(int64_t id, int32_t hp) {
  protocol::Card c = battle_sim::TeamCard(id, 1001, 30);
  c.hp = hp;
  return c;
}

// Each test calls Enter once, before anything else, and checks the result for null. Afterwards the
// server's account can be edited, but the road sees the edit only with its next state reply.
class ChampionRoad : public pve_test::PveRoadTest {
 protected:
  // The map info is static and would outlive the fixture, so it is dropped here before the base
  // class takes the rest down.
  void TearDown() override {
    VxMapDataMgr::LocalMapInfo.reset();
    PveRoadTest::TearDown();
  }
  // Logs in with the road as `edit` leaves it, then the road's map loads.
  QVChampionLoadMgr* Enter(const std::function<void(testkit::DevChampionState&)>& edit = {}) {
    LogIn([&](testkit::DevAccount& acc) {
      acc.vipLv = 10;  // three resets a day
      // One living and one fallen creature, so that the team is neither wholly alive nor wholly
      // dead.
      acc.champion.alivePet = {RoadCard(kAmber, 40), RoadCard(kBirch, 0)};
      // Six places with gaps on purpose: the bar has to close them and show Amber and Birch in its
      // first two places.
      acc.champion.formation = "0," + std::to_string(kAmber) + ",0," + std::to_string(kBirch) + ",0,0";
      // Runs last, so a test's own values win over the defaults above.
      if (edit) edit(acc.champion);
    });
    // A fatal assertion only leaves the function it stands in, so a failed login has to be asked
    // for here. Enter itself returns a value and therefore can use only the EXPECT forms, with
    // explicit returns.
    if (HasFatalFailure()) return nullptr;
    // Must be in place before the load-finished message below, because the opponents are placed
    // from the stands in this map.
    VxMapDataMgr::LocalMapInfo = VxMapDataMgr::ReadBpMapInfo("110001098");
    EXPECT_TRUE(VxMapDataMgr::LocalMapInfo) << "the road's sample map";
    // The parent under which the road puts its opponents and chests; a later test counts its
    // children.
    engine::GameObject::Create("Map");
    QVChampionLoadMgr* road = QVChampionLoadMgr::Create(engine::GameObject::Create("CityUIRoot"));
    EXPECT_NE(road, nullptr) << quiet.Dump();
    if (!road) return nullptr;
    engine::Engine::RunFrame();
    events::Messenger::Broadcast<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, std::string("110001098"));
    // The opponents, chests and labels come from this reply, so a test may read them as soon as
    // Enter returns.
    EXPECT_TRUE(Replied(2501)) << quiet.Dump();
    return road;
  }
  // A missing label gives a text that no expectation matches, so the test fails with a readable
  // message instead of crashing.
  static std::string Text(uikit::UILabel* l) { return l ? l->text() : "<none>"; }
  static std::vector<std::string> ChestNames(QVChampionLoadMgr* road) {
    std::vector<std::string> names;
    // Empty handles are passed over, so the size of the result counts the chests still standing,
    // not the entries of the list.
    for (auto& c : road->m_chestList)
      if (c) names.push_back(c->gameObject()->name());
    return names;
  }
  static std::vector<bool> Blocking(QVChampionLoadMgr* road) {
    std::vector<bool> out;
    // One entry per opponent even when the opponent or its box is missing, so position i stays
    // opponent i. A missing box reads as not blocking.
    for (auto& npc : road->playerNpcList) out.push_back(npc && npc->BlockTrigger() && npc->BlockTrigger()->enabled());
    return out;
  }
  // Collects every team sent since the server started logging, so comparing the whole list also
  // proves that no extra request went out.
  std::vector<std::string> SentFormations() {
    std::vector<std::string> out;
    for (const auto& r : dev.http().Requests())
      if (r.id == 2507) {
        protocol::UpdateMyChampionFormationCS msg;
        EXPECT_TRUE(protocol::Decode(r.body, msg));
        // Both the formation and its text are optional in the message; an absent one shows up as
        // an empty string rather than being skipped.
        out.push_back(msg.formation && msg.formation->info ? *msg.formation->info : "");
      }
    return out;
  }
  // The bar's items left to right: the creature ids, 0 for an empty place.
  static std::vector<int64_t> Bar(QVChampionLoadMgr* road) {
    // A local x counts from the item's own parent. Adding the parent's x makes items under
    // different parents comparable on one axis.
    std::vector<std::pair<float, int64_t>> at;
    for (auto& item : road->petItems)
      at.push_back({item->transform().localPosition.x + item->gameObject()->parent()->transform().localPosition.x,
                    item->HasCard() ? item->Card().id : 0});
    // Pairs compare by x first; the id decides only between items at the same x.
    std::sort(at.begin(), at.end());
    std::vector<int64_t> ids;
    for (auto& [x, id] : at) ids.push_back(id);
    return ids;
  }
};

TEST_F(ChampionRoad, StageLabelOpponentsAndChestsFollowTheRoadState) {
  QVChampionLoadMgr* road = Enter([](testkit::DevChampionState& s) {
    // Three allowed less one used gives the "Resets left: 2" expected below.
    s.usedResets = 1;
    // One entry per chest, from chest 1 on: 0 is closed, 1 is opened. The list covers three of the
    // fifteen chests.
    s.rewardStatus = {0, 1, 0};
  });
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(Text(road->LbCurResetTime), "Resets left: 2");
  // Chest 2 is opened; rows past the status list count as closed.
  const auto chests = ChestNames(road);
  // Fifteen chests less the opened one. The check is fatal because the lines after it index into
  // the list.
  ASSERT_EQ(chests.size(), 14u);
  EXPECT_EQ(chests.front(), "1");
  // With chest 2 gone the names run 1, 3, 4 and so on, so a position in the list must not be taken
  // for a chest id.
  EXPECT_EQ(chests[1], "3");
  EXPECT_EQ(road->m_chestList[1]->Index(), 3);
  // Fifteen chest rows: five overview rows, the last for stages 13 to 15.
  ASSERT_EQ(road->m_rewardRows.size(), 5u);
  // Row n, counted from 0, covers stages 3n+1 to 3n+3; the fifth row has n = 4 and so 13 to 15.
  EXPECT_EQ(Text(road->m_rewardRows.back()->GetComponent<QVChampionRewItem>()->LbTitle), "Stages 13-15");
  EXPECT_EQ(road->m_rewardRows[1]->GetComponent<QVChampionRewItem>()->DetectHang->GetChildList().size(), 2u);

  struct Case {
    int32_t lastPassId;
    std::string stage;
  };
  // The label shows the stage to be fought, one past the number beaten: 0 gives 1 and 14 gives 15.
  // With 15 beaten it would be 16, but it stops at kMaxStage.
  for (const Case& c : {Case{0, "1"}, Case{14, "15"}, Case{15, "15"}}) {
    SCOPED_TRACE(c.lastPassId);
    // This changes the server's side only; the request after it brings the new value to the road.
    dev.EditAccount(pve_test::kAccount, [&](testkit::DevAccount& acc) { acc.champion.lastPassId = c.lastPassId; });
    road->ReqChampionInfo();
    ASSERT_TRUE(Replied(2501));
    EXPECT_EQ(Text(road->LbCurGuan), c.stage);
    // Seventeen stands: the last two are the merchant's and the keeper's.
    ASSERT_EQ(road->playerNpcList.size(), 15u);
    EXPECT_EQ(road->playerNpcList[0]->NpcId(), 119810001);
    const std::vector<bool> blocking = Blocking(road);
    for (size_t i = 0; i < blocking.size(); ++i) {
      // Opponents count from 0, so lastPassId is also the index of the first unbeaten one. At 14
      // only the last opponent blocks, at 15 none does.
      EXPECT_EQ(blocking[i], static_cast<int32_t>(i) >= c.lastPassId) << "opponent " << i;
      // The opponent's own trigger is the reverse of the road block: for each opponent exactly one
      // of the two is on.
      EXPECT_EQ(road->playerNpcList[i]->SelfTrigger()->enabled(), static_cast<int32_t>(i) < c.lastPassId);
    }
  }
}

TEST_F(ChampionRoad, ASecondStateReplacesTheFirstAndShortListsPlaceWhatTheyHold) {
  QVChampionLoadMgr* road = Enter([](testkit::DevChampionState& s) {
    // Four named opponents against fifteen usable stands, so the shorter list has to set the
    // count.
    for (int i = 0; i < 4; ++i) s.targets.push_back(testkit::DevChampionTarget(800 + i, "Rook <b>" + std::to_string(i), 9, 1001));
  });
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->playerNpcList.size(), 4u) << "as many opponents as the reply names";
  // The same state is asked for again, so anything placed without clearing the first set would now
  // be there twice.
  road->ReqChampionInfo();
  ASSERT_TRUE(Replied(2501));
  EXPECT_EQ(road->playerNpcList.size(), 4u);
  // The chests do not follow the short opponent list. A second set left beside the first would
  // make 38 children instead of 19.
  EXPECT_EQ(engine::GameObject::FindInScene("Map")->childCount(), 4u + 15u) << "four stands and fifteen chests, once";
  EXPECT_EQ(road->m_rewardRows.size(), 5u);
  // The list of handles and the grid are checked apart, since old rows could be dropped from one
  // and stay in the other.
  EXPECT_EQ(road->RewardItemGrid->GetChildList().size(), 5u);
}

TEST_F(ChampionRoad, AResetPutsTheTrainerBackAtOnceAndStopsAtTheAllowance) {
  QVChampionLoadMgr* road = Enter([](testkit::DevChampionState& s) {
    s.lastPassId = 5;
    // Two of the three resets are used, so exactly one goes through and the second try meets the
    // limit.
    s.usedResets = 2;
    // All fifteen chests start opened, so each one found after the reset was put back by it.
    s.rewardStatus = std::vector<int32_t>(15, 1);
  });
  ASSERT_NE(road, nullptr);
  EXPECT_TRUE(ChestNames(road).empty());
  auto* trainer = engine::GameObject::Create("Trainer")->AddComponent<QVPlayerControllerEntity>();
  // Any place away from the road's start will do, so that the move back can be seen.
  trainer->transform().SetPosition({3, 0, 4});
  ASSERT_TRUE(Tap(road->ResetChampionBtn));
  QVQueryWindow* q = QVQueryWindow::m_self;
  ASSERT_NE(q, nullptr);
  // The window does not take presses from its first frame; a press sent earlier could be lost.
  ASSERT_TRUE(FramesUntil([q] { return q->canClick(); }));
  ASSERT_TRUE(uikit::TouchDriver::Press(q->m_twoBtnRightGo.Get()));
  // Read straight after the press and before the reply is waited for: the trainer is moved at
  // once, not when the server answers. The values are those of kStartPosition, so an exact
  // comparison holds.
  const engine::Vector3 at = trainer->transform().position();
  EXPECT_EQ(at.x, -23.7f);
  EXPECT_EQ(at.z, -56.8f);
  ASSERT_TRUE(Replied(2506));
  EXPECT_EQ(Text(road->LbCurGuan), "1");
  EXPECT_EQ(Text(road->LbCurResetTime), "Resets left: 0");
  // With lastPassId back at 0 all fifteen opponents block the road again.
  EXPECT_EQ(Blocking(road), std::vector<bool>(15, true));
  EXPECT_EQ(ChestNames(road).size(), 15u) << "every chest stands again";

  // None left: the popup, and nothing is sent.
  const auto before = dev.GameRequestLog();
  const auto sent = std::count(before.begin(), before.end(), 2506);
  ASSERT_TRUE(Tap(road->ResetChampionBtn));
  EXPECT_EQ(Popup(), "No resets left today.");
  const auto log = dev.GameRequestLog();
  // An unchanged count shows that the limit is kept on the client, before any request is made.
  EXPECT_EQ(std::count(log.begin(), log.end(), 2506), sent);
}

// A chest on the road, walked into: its button picks it up, the chest plays
// its opening and the server is asked for that chest's reward.
TEST_F(ChampionRoad, AChestWalkedIntoOpensAndAsksForItsReward) {
  QVChampionLoadMgr* road = Enter();
  ASSERT_NE(road, nullptr);
  ASSERT_FALSE(road->m_chestList.empty());
  QVChampionChest* chest = road->m_chestList[0].Get();
  ASSERT_NE(chest, nullptr);
  auto* lid = chest->gameObject()->AddComponent<engine::Animator>();  // as the chest model carries one
  engine::GameObject* buttonsGo = engine::GameObject::Create("InteractionRoot");
  auto* buttons = buttonsGo->AddComponent<QVInteractionController>();
  engine::GameObject* trainerGo = engine::GameObject::Create("Trainer");
  trainerGo->AddComponent<engine::CharacterController>();
  auto* trainer = trainerGo->AddComponent<QVPlayerControllerEntity>();
  // The player state is static and shared between tests, so it is set by hand before the contact.
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;

  // The contact is handed over directly, in place of a walk that would make the physics report it.
  trainer->OnTriggerEnter(*chest->gameObject()->GetComponent<engine::BoxCollider>());
  ASSERT_TRUE(buttons->Button(1)->activeInHierarchy()) << "the pick-up button over the chest";
  // Press returns the object the touch landed on, so equality also shows that nothing covers the
  // button.
  ASSERT_EQ(uikit::TouchDriver::Press(buttons->Button(1)), buttons->Button(1));
  EXPECT_EQ(QVSceneDataMgr::playerState, QVSceneDataMgr::PlayerState::PickUpItem);
  ASSERT_TRUE(Replied(2504)) << quiet.Dump();
  EXPECT_EQ(lid->state, QVChampionChest::kOpenClip) << "the chest opens";
  // Kept in a local because the iterator found below points into it.
  const auto requests = dev.http().Requests();
  const auto ask = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.id == 2504; });
  ASSERT_NE(ask, requests.end());
  protocol::GetChampionChestsCS asked;
  ASSERT_TRUE(protocol::Decode(ask->body, asked));
  EXPECT_EQ(asked.chestId, chest->Index());
  // The pick-up has to release the trainer again; a state left at PickUpItem would fail here.
  ASSERT_TRUE(FramesUntil([] { return QVSceneDataMgr::playerState == QVSceneDataMgr::PlayerState::Normal; }));
}

TEST_F(ChampionRoad, TheBarPacksTheTeamAndADragSendsTheNewOrder) {
  QVChampionLoadMgr* road = Enter();
  ASSERT_NE(road, nullptr);
  ASSERT_EQ(road->petItems.size(), 6u);
  // The team came as "0,Amber,0,Birch,0,0"; the order is kept and the gaps move to the end.
  EXPECT_EQ(Bar(road), (std::vector<int64_t>{kAmber, kBirch, 0, 0, 0, 0}));
  EXPECT_TRUE(road->IsHavePetIn());
  // Birch is at 0 HP but Amber still has 40, and one living creature is enough.
  EXPECT_FALSE(road->IsAllPetIsDeath());
  const float cell = road->PetItemGrid->cellWidth;
  // The empty places stand on the same spacing as the filled ones: place i lies i cells from the
  // left.
  for (int i = 2; i < 6; ++i) EXPECT_EQ(road->petItems[static_cast<size_t>(i)]->transform().localPosition.x, i * cell);
  EXPECT_GT(road->petItems[0]->HpValue(), 0.0f);
  EXPECT_LE(road->petItems[0]->HpValue(), 1.0f);
  EXPECT_EQ(road->petItems[1]->HpValue(), 0.0f);

  // Dragging Birch left of Amber: three times the pointer's way, sideways only.
  qvChamPetItem* birch = road->petItems[1].Get();
  const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(birch->gameObject());
  uikit::TouchDriver::TouchDown(from);
  uikit::TouchDriver::TouchMove({from.x - 20, from.y});
  uikit::TouchDriver::TouchMove({from.x - 30, from.y + 15});
  // The finger is 30 left of where it went down, and 30 times kDragFactor is 90. The upward 15
  // must leave y at 0. The first move counts too, so no distance is lost as the drag begins.
  EXPECT_FLOAT_EQ(birch->transform().localPosition.x, cell - 90);
  EXPECT_FLOAT_EQ(birch->transform().localPosition.y, 0);
  // 50 to the left makes 150 on the bar, putting Birch at cell - 150. That is left of Amber at 0
  // as long as a cell is narrower than 150.
  uikit::TouchDriver::TouchMove({from.x - 50, from.y});
  uikit::TouchDriver::TouchUp({from.x - 50, from.y});
  ASSERT_TRUE(Replied(2507));
  const std::string swapped = std::to_string(kBirch) + "," + std::to_string(kAmber) + ",0,0,0,0";
  // One entry only: the moves during the drag send nothing, the release sends the packed order
  // once.
  EXPECT_EQ(SentFormations(), std::vector<std::string>{swapped});
  EXPECT_EQ(road->CurrentFormation(), swapped);
  EXPECT_FALSE(road->isDragChange);
  // The card list is reordered along with the bar, so the two agree on who comes first.
  EXPECT_EQ(road->cardList.front().id, kBirch);
  // Item positions are read a frame later, once the layout has had its turn.
  engine::Engine::RunFrame();
  EXPECT_EQ(Bar(road), (std::vector<int64_t>{kBirch, kAmber, 0, 0, 0, 0}));

  // A refused drag: the bar shows the team the road still has.
  dev.RefuseNext(2507, "The road keeper says no.");
  qvChamPetItem* amber = road->petItems[0].Get();
  ASSERT_TRUE(uikit::TouchDriver::Drag(uikit::TouchDriver::ScreenPointOf(amber->gameObject()),
                                       uikit::TouchDriver::ScreenPointOf(amber->gameObject()) + uikit::Vector2{-60, 0}));
  ASSERT_TRUE(Replied(2507));
  // The flag has to clear on a refusal as well as on success, and the team stays the last one the
  // server accepted.
  EXPECT_FALSE(road->isDragChange);
  EXPECT_EQ(road->CurrentFormation(), swapped);
  engine::Engine::RunFrame();
  EXPECT_EQ(Bar(road), (std::vector<int64_t>{kBirch, kAmber, 0, 0, 0, 0}));
}

// The adjust button opens the shared team screen on the road's creatures;
// the team it closes with is sent, and the confirmation rebuilds the bar.
TEST_F(ChampionRoad, TheAdjustButtonsTeamIsSentAndTheConfirmationRebuildsTheBar) {
  QVChampionLoadMgr* road = Enter();
  ASSERT_NE(road, nullptr);
  engine::GameObject* root = engine::GameObject::FindInScene("UIWindowRoot");
  ASSERT_NE(root, nullptr);
  // The team screen is opened under this root, so the window system has to be set up before the
  // button is tapped.
  QVUISystem::Instance()->Init(root->Find("Camera/ChildRoot"));
  QVUISystemRun::Instance();
  ASSERT_TRUE(Tap(road->ReJustBtn)) << "the adjust button stands clear of the bar";
  engine::Engine::RunFrame();
  QVEnterGameUIMgr* team = QVEnterGameUIMgr::Current();
  ASSERT_NE(team, nullptr) << quiet.Dump();
  ASSERT_NE(QVUISystem::Instance()->parentTran->FindChild(QVEnterGameUIMgr::kUIName), nullptr);
  // Entries are named by creature id. Birch is expected among them although she is at 0 HP: a
  // fallen creature is still listed.
  std::vector<std::string> listed;
  for (auto& [k, entry] : team->m_DicAwardGoGame)
    if (entry) listed.push_back(entry->name());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{std::to_string(kAmber), std::to_string(kBirch)}));  // in text order
  // Birch leaves the team; the screen closes with Amber alone.
  engine::GameObject* birch = nullptr;
  for (auto& [k, entry] : team->m_DicAwardGoGame)
    if (entry && entry->name() == std::to_string(kBirch)) birch = entry.Get();
  ASSERT_NE(birch, nullptr);
  ASSERT_TRUE(Tap(birch));
  const std::string alone = std::to_string(kAmber) + ",0,0,0,0,0";
  // The screen builds the same six-place text as the road, with the places left over filled by
  // zeros.
  ASSERT_EQ(team->m_GoTeam, alone);
  ASSERT_TRUE(Tap(QVUISystem::Instance()->parentTran->FindChild(QVEnterGameUIMgr::kUIName)->Find("Body/CloseButton")));
  ASSERT_TRUE(Replied(2507));
  engine::Engine::RunFrame();
  // Taking Birch out sends nothing by itself; the one request belongs to the closing of the
  // screen.
  EXPECT_EQ(SentFormations(), std::vector<std::string>{alone});
  EXPECT_EQ(road->CurrentFormation(), alone);
  EXPECT_EQ(Bar(road), (std::vector<int64_t>{kAmber, 0, 0, 0, 0, 0}));
  // The card list holds the creatures in the formation, not all those on the road: Birch is still
  // in alivePet but drops out here.
  ASSERT_EQ(road->cardList.size(), 1u);
  EXPECT_EQ(road->cardList[0].id, kAmber);
  EXPECT_EQ(QVUISystem::Instance()->parentTran->FindChild(QVEnterGameUIMgr::kUIName), nullptr);
  // The window system is a singleton that outlives the fixture, so the next test needs it emptied.
  QVUISystem::Instance()->ResetForTests();
}

// A trainer new to the road takes his own creatures onto it: the adjust
// button's team screen offers them, where it offered none to pick.
TEST_F(ChampionRoad, AFirstWalkOfTheRoadOffersTheTrainersOwnCreatures) {
  QVChampionLoadMgr* road = Enter([](testkit::DevChampionState& s) {
    // No creatures on the road at all, besides an empty formation, is what marks the trainer as
    // new to it.
    s.alivePet.clear();
    s.formation = "0,0,0,0,0,0";
  });
  ASSERT_NE(road, nullptr);
  const std::optional<testkit::DevAccount> acc = dev.Account(pve_test::kAccount);
  // Without this check two empty lists would compare equal and the test would prove nothing.
  ASSERT_TRUE(acc && !acc->game.creatures.empty());
  engine::GameObject* root = engine::GameObject::FindInScene("UIWindowRoot");
  ASSERT_NE(root, nullptr);
  QVUISystem::Instance()->Init(root->Find("Camera/ChildRoot"));
  QVUISystemRun::Instance();
  ASSERT_TRUE(Tap(road->ReJustBtn));
  engine::Engine::RunFrame();
  QVEnterGameUIMgr* team = QVEnterGameUIMgr::Current();
  ASSERT_NE(team, nullptr) << quiet.Dump();
  std::vector<std::string> listed, owned;
  for (auto& [k, entry] : team->m_DicAwardGoGame)
    if (entry) listed.push_back(entry->name());
  for (const protocol::Card& c : acc->game.creatures) owned.push_back(std::to_string(c.id));
  // Both lists are sorted as text, so the order in which the screen or the account holds the
  // creatures does not matter.
  std::sort(listed.begin(), listed.end());
  std::sort(owned.begin(), owned.end());
  EXPECT_EQ(listed, owned);
  QVUISystem::Instance()->ResetForTests();
}

TEST_F(ChampionRoad, AnEmptyTeamLeavesSixEmptyPlaces) {
  // Only the formation is emptied; Amber and Birch are still among the road's creatures.
  QVChampionLoadMgr* road = Enter([](testkit::DevChampionState& s) { s.formation = "0,0,0,0,0,0"; });
  ASSERT_NE(road, nullptr);
  ASSERT_EQ(road->petItems.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(road->petItems[static_cast<size_t>(i)]->HasCard());
    EXPECT_EQ(road->petItems[static_cast<size_t>(i)]->transform().localPosition.x, i * road->PetItemGrid->cellWidth);
  }
  EXPECT_FALSE(road->IsHavePetIn());
  // An empty team counts as all dead even though Amber lives, because the question is about the
  // team and not about the road's creatures. Callers that need to tell the two apart have
  // IsHavePetIn.
  EXPECT_TRUE(road->IsAllPetIsDeath());
}

// The stage won counts for the day's road task, in the result's reply; what
// it gives (a Bronze Chest and 500 gold) lies in the chest past its
// opponent, paid once when that chest is opened.
TEST_F(ChampionRoad, AnOpponentBeatenOnTheBattleScreenMovesTheStage) {
  QVChampionLoadMgr* road = Enter([](testkit::DevChampionState& s) { s.formation = std::to_string(kAmber) + ",0,0,0,0,0"; });
  ASSERT_NE(road, nullptr);
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) {
    // Added after the login, so the progress read at the end must have reached the client later.
    acc.tasks.tasks.push_back(testkit::DevTask(2005, 2, 105, 0, 1, 0));
  });
  // Gold and chest count are taken before the battle, so the checks below can tell what the win
  // pays from what the chest pays.
  const int64_t gold = QVPlayer::sharedInstance()->GetGold();
  const int32_t chests = QVItemDataMgr::SharedInstance()->GetPbItemCount(70001);
  ASSERT_EQ(road->cardList.size(), 1u);
  QVPlayerNpc* first = road->playerNpcList[0].Get();
  ASSERT_TRUE(first->BlockTrigger() && first->BlockTrigger()->enabled());
  // The trainer steps into the unbeaten opponent's road block, as the map
  // delivers the contact; the opponent comes up to it and their battle starts.
  engine::GameObject* trainerGo = engine::GameObject::Create("Trainer");
  trainerGo->AddComponent<engine::CharacterController>();
  auto* trainer = trainerGo->AddComponent<QVPlayerControllerEntity>();
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  const engine::Vector3 block = first->BlockTrigger()->transform().position();
  trainerGo->transform().SetPosition({block.x - 3, block.y, block.z});
  // The trainer was moved by setting its position, so the contacts are refreshed before the block
  // is entered.
  engine::Physics::RefreshContacts(trainerGo);
  trainer->OnTriggerEnter(*first->BlockTrigger());
  // The state changes within the contact itself, before the server has answered the request to
  // fight.
  EXPECT_EQ(QVSceneDataMgr::playerState, QVSceneDataMgr::PlayerState::EnterBattle);
  ASSERT_TRUE(FramesUntil([this] { return std::count(seen.begin(), seen.end(), 2502) == 1; })) << quiet.Dump();
  const auto requests = dev.http().Requests();
  const auto start = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.id == 2502; });
  ASSERT_NE(start, requests.end());
  protocol::EnterChampionBattleCS asked;
  ASSERT_TRUE(protocol::Decode(start->body, asked));
  // The request counts opponents from 0, while the stage label for the same fight reads 1.
  EXPECT_EQ(asked.enterId, 0);
  // Only the team goes into battle; Birch is on the road but not in the formation, so her id must
  // not be sent.
  EXPECT_EQ(asked.petIs, std::vector<int64_t>{kAmber});
  const engine::Vector3 t = trainerGo->transform().position(), n = first->transform().position();
  // Distance on the ground plane, height left out. The small addition allows for float rounding at
  // the 1.5 limit.
  EXPECT_LE(std::hypot(t.x - n.x, t.z - n.z), 1.5f + 1e-3f) << "the opponent came up to the trainer";
  ASSERT_TRUE(WinBattleOnScreen());
  EXPECT_EQ(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_type, QVInstanceType::E_CHAMPION);
  EXPECT_FALSE(quiet.Contains(engine::LogLevel::Error, "no reward")) << "a plain win is no fault: " << quiet.Dump();
  // The result goes as the battle ends, before its page closes.
  ASSERT_TRUE(FramesUntil([this] {
    // The result must arrive exactly once, and no request may still be pending, so that the
    // server's account is settled before it is read.
    return std::count(seen.begin(), seen.end(), 2503) == 1 && HttpMgr::m_self->PendingCount() == 0;
  })) << quiet.Dump();
  const std::optional<testkit::DevAccount> acc = dev.Account(pve_test::kAccount);
  ASSERT_TRUE(acc);
  const auto& results = acc->champion.results;
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].isWin);
  EXPECT_EQ(Text(road->LbCurGuan), "2");
  EXPECT_EQ(road->m_data.lastPassId, 1);
  // The flag may turn later than the reply arrives, so it is waited for before the block is
  // checked.
  ASSERT_TRUE(FramesUntil([first] { return first->isCarnet; }));
  EXPECT_FALSE(first->BlockTrigger()->enabled()) << "the beaten opponent lets the trainer pass";
  // The server's HP is the reference, and both the card list and the bar have to match it. Entry 0
  // is Amber, the first creature the fixture puts on the road.
  const int32_t hpAfter = acc->champion.alivePet[0].hp;
  EXPECT_EQ(road->cardList[0].hp, hpAfter);
  EXPECT_EQ(road->petItems[0]->Card().hp, hpAfter) << "the bar shows the HP the battle left";
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), gold) << "the win itself pays nothing";
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(70001), chests);
  const std::optional<protocol::TaskData> task = QVTaskController::Get()->taskList.FindOfId(2005);
  ASSERT_TRUE(task) << quiet.Dump();
  EXPECT_EQ(task->progress, 1) << "Road Runner 1/1";

  auto* buttons = engine::GameObject::Create("InteractionRoot")->AddComponent<QVInteractionController>();
  QVChampionChest* chest = road->m_chestList[0].Get();
  ASSERT_TRUE(chest && chest->Index() == 1);
  // Set by hand again, since the battle had moved the state away from Normal.
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
  trainer->OnTriggerEnter(*chest->gameObject()->GetComponent<engine::BoxCollider>());
  ASSERT_EQ(uikit::TouchDriver::Press(buttons->Button(1)), buttons->Button(1));
  ASSERT_TRUE(Replied(2504)) << quiet.Dump();
  // Measured from before the battle, so a reward paid by both the win and the chest would show as
  // 1000 and fail.
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), gold + 500);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(70001), chests + 1);
}

}  // namespace

namespace {

TEST_F(ChampionRoad, TheMerchantFollowsTheServersNotice) {
  QVChampionLoadMgr* road = Enter([](testkit::DevChampionState& s) { s.blackmanShow = true; });
  ASSERT_NE(road, nullptr);
  engine::GameObject* merchant = engine::GameObject::Create("119800002", engine::GameObject::FindInScene("Map"));
  merchant->AddComponent<QVNpc>();
  dev.Push(pve_test::kAccount, testkit::ChampionBroadcast(false));
  road->ReqChampionInfo();  // the road state shows it, the notice after it hides it
  // Waiting for the notice rather than for the road state makes sure that the later of the two has
  // been handled.
  ASSERT_TRUE(Replied(2508));
  EXPECT_FALSE(merchant->activeSelf());
  // The opposite case: the state now hides the merchant and the notice shows it. Passing both ways
  // proves that the notice decides, not a fixed preference for hiding.
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.champion.blackmanShow = false; });
  dev.Push(pve_test::kAccount, testkit::ChampionBroadcast(true));
  road->ReqChampionInfo();
  ASSERT_TRUE(Replied(2508));
  EXPECT_TRUE(merchant->activeSelf());
}

}  // namespace
