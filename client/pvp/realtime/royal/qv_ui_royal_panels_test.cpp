// The royal battle's panels on the battle scene's own layout: the seat
// board through a battle's set-up, entrances, HP bars and departures; the
// settlement through the results, and its close ending the scene.

#include <gtest/gtest.h>

#include <cmath>

#include "client/player/qv_player.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_rank.h"
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"
#include "client/pvp/realtime/royal/royal_battle_test_support.h"
#include "client/ui/qv_overlay.h"
#include "platform/engine/layout.h"
#include "platform/uikit/touch.h"

namespace {

using namespace royal_test;

// The markers expected for battle indexes 1 to 4, in this order.
constexpr uikit::Color kRed{1, 0, 0, 1};
constexpr uikit::Color kBlue{0, 0, 1, 1};
constexpr uikit::Color kGreen{0, 1, 0, 1};
constexpr uikit::Color kYellow{1, 0.92157f, 0.015686f, 1};

// Runs the panels on the scene built from the layout file. The tests reach them through the board
// and settlement pointers, which are only good while the tree under root lives.
class RoyalPanelsTest : public RoyalSetUpTest {
 protected:
  QVRoyalPvpEntityMgr* MakeController() override {
    // Both registrations come before the build, so that the layout's component kinds are known
    // when BuildFile meets them.
    qvui::RegisterLayoutKinds();
    QVRoyalPvpEntityMgr::RegisterKind();
    engine::GameObject* built =
        engine::Layout::BuildFile(std::string(QV_UI_DATA_DIR) + "/Resources/Battle/RoyalPvpRoot.json");
    // Stored before the controller is looked up, so TearDown can destroy the tree even when the
    // lookup finds nothing.
    root = built;
    return built ? built->GetComponent<QVRoyalPvpEntityMgr>() : nullptr;
  }
  void SetUp() override {
    RoyalSetUpTest::SetUp();
    ASSERT_NE(ctrl, nullptr);
    board = QVUIRoyalRank::Instance();
    settlement = QVUIRoyalSettlement::Instance();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(settlement, nullptr);
    Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { ++closes; });
  }
  void TearDown() override {
    // The handle reads false once its object is gone, as after the closing test, where the scene
    // has already ended itself.
    if (root) engine::DestroyImmediate(root.Get());
    QVRealPvpDataMgr::ResetForTests();
    RoyalSetUpTest::TearDown();
  }
  // Rebuilds the battle with the own team at `ownIndex` and the others after
  // it in seat order.
  void Rebuild(std::int32_t ownIndex) {
    if (root) engine::DestroyImmediate(root.Get());
    QVBattleDataMgr::SharedInstance()->ReleaseAllEntities();
    auto& teams = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_allPlayerList;
    teams.clear();
    // Wraps the indexes round the four seats: ownIndex 3 gives 3, 4, 1, 2 for k from 0 to 3. The
    // own team is always pushed first.
    for (std::int32_t k = 0; k < 4; ++k) teams.push_back(Team("Seat", (ownIndex - 1 + k) % 4 + 1, {100 + k}));
    ctrl = MakeController();
    board = QVUIRoyalRank::Instance();
  }
  uikit::Color Marker(int seat) const { return board->m_RankTBGDic.at(seat)->color; }
  bool MarkerOn(int seat) const { return board->m_RankTBGDic.at(seat)->gameObject()->activeSelf(); }
  // Tells a missing or disabled label from an enabled one without text, so an expected "" also
  // proves that the label is on.
  std::string SeatLabel(int seat) const {
    const uikit::UILabel* label = board->m_RankDic.at(seat).Get();
    return label && label->enabled() ? label->text() : "<hidden>";
  }
  float BoardAlpha() const { return board->gameObject()->GetComponent<uikit::UIPanel>()->alpha; }
  // The board's forward direction, as a yaw in degrees [0, 360).
  float BoardYaw() const {
    const engine::Vector3 f = board->m_Trans->transform().localRotation * engine::Vector3{0, 0, 1};
    // A quarter turn to the left has the forward direction (-1, 0, 0), for which atan2 gives -90;
    // adding 360 makes it 270. Rounding removes float noise, and fmod brings 360 back to 0.
    const float yaw = std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    return std::fmod(std::round(yaw) + 360.0f, 360.0f);
  }
  engine::GameObject* Node(const char* path) const { return settlement->gameObject()->Find(path); }
  // In the cases below a result of 1 is a win and 2 a loss.
  static protocol::PVPBattleResultItem Item(std::int32_t playerId, const char* name, std::int32_t result,
                                            std::int32_t score, std::int32_t gain) {
    protocol::PVPBattleResultItem item;
    item.playerId = playerId;
    item.name = name;
    item.result = result;
    item.score = score;
    item.gainScore = gain;
    item.iconUrl = "head_07";
    return item;
  }

  // A handle and not a bare pointer, because closing the settlement destroys the tree during a
  // test and the test then asks whether it is gone.
  engine::Handle<engine::GameObject> root;
  QVUIRoyalRank* board = nullptr;
  QVUIRoyalSettlement* settlement = nullptr;
  int closes = 0;
};

// The values lie just outside the valid indexes 1 to 4 on both sides, with one negative.
TEST(RoyalRankRules, ABattleIndexOutsideTheSeatsGetsAWhiteMarker) {
  for (std::int32_t index : {0, 5, -1}) EXPECT_EQ(QVUIRoyalRank::MarkerColour(index), uikit::Color::white()) << index;
}

// Seat 1 is always the own one, and seat s holds battle index (own + s - 2) % 4 + 1. For own index
// 2 the seats hold 2, 3, 4, 1, hence blue, green, yellow, red, and the board turns by (2 - 1) * 90
// = 90 degrees.
TEST_F(RoyalPanelsTest, TheBoardTurnsToTheOwnSeatAndColoursEachSeatByItsBattleIndex) {
  struct Case {
    std::int32_t ownIndex;
    uikit::Color seats[4];
    float yaw;
  } cases[] = {{1, {kRed, kBlue, kGreen, kYellow}, 0},
               {2, {kBlue, kGreen, kYellow, kRed}, 90},
               {3, {kGreen, kYellow, kRed, kBlue}, 180},
               {4, {kYellow, kRed, kBlue, kGreen}, 270}};
  for (const Case& c : cases) {
    Rebuild(c.ownIndex);
    ASSERT_NE(board, nullptr);
    for (int seat = 1; seat <= 4; ++seat) {
      EXPECT_EQ(Marker(seat), c.seats[seat - 1]) << "own " << c.ownIndex << " seat " << seat;
      // Markers, no seat backgrounds; no place until the server ranks.
      EXPECT_EQ(SeatLabel(seat), "");
      EXPECT_FALSE(board->m_RankBGDic.at(seat)->enabled());
    }
    EXPECT_FLOAT_EQ(BoardYaw(), c.yaw) << "own " << c.ownIndex;
    EXPECT_EQ(board->m_BattlePosLabelDic.size(), 4u);
  }
  // A second binding of a battle index is ignored.
  board->F_SetBattlePos(2, 4);
  // The last case left own index 4, so seat 2 holds battle index 1; red shows that its first
  // binding stands.
  EXPECT_EQ(Marker(2), kRed);
}

TEST_F(RoyalPanelsTest, TheBoardFadesInAfterTheEntrancesAndFollowsBarsAndDepartures) {
  EXPECT_FLOAT_EQ(BoardAlpha(), 0);
  Messenger::Broadcast<protocol::PVPReadySC>(QVMacro::E_REAL_PVP_READY_TO_PLAY_10012, protocol::PVPReadySC());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return ctrl->IsEntering(); }, 5.0));
  // Two seconds into the entrances the board must still be invisible: the fade waits for their
  // end, not for their start.
  engine::Engine::RunFor(2.0);
  EXPECT_FLOAT_EQ(BoardAlpha(), 0);  // still entering
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !ctrl->IsEntering(); }, 30.0));
  // The extra 0.2 seconds let the fade reach its end before alpha is compared with exactly 1.
  engine::Engine::RunFor(QVUIRoyalRank::kFadeInSeconds + 0.2);
  EXPECT_FLOAT_EQ(BoardAlpha(), 1);
  // The next phase shows it again: it stays.
  Messenger::Broadcast<protocol::PVPRoundActionsSC>(QVMacro::E_REAL_PVP_ACTION_LIST_10014, {});
  engine::Engine::RunFor(QVUIRoyalRank::kFadeInSeconds + 0.2);
  EXPECT_FLOAT_EQ(BoardAlpha(), 1);

  // Seat 2 is Mossly's side (battle index 1): its bar hidden, its marker out.
  QVCharacterEntity* mossly = QVBattleDataMgr::SharedInstance()->F_GetPlayerByBattleIndex(1)->GetCurrEntityList().front();
  // All four markers have to be on first, or the hidden one below would prove nothing.
  for (int seat = 1; seat <= 4; ++seat) EXPECT_TRUE(MarkerOn(seat)) << seat;
  Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::CST_BATTLE_SHOW_HP_BAR, mossly, false);
  EXPECT_FALSE(MarkerOn(2));
  // Hiding one creature's bar must leave the other seats' markers alone.
  EXPECT_TRUE(MarkerOn(1));
  Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::CST_BATTLE_SHOW_HP_BAR, mossly, true);
  EXPECT_TRUE(MarkerOn(2));

  // Quarn (battle index 4, seat 3) leaves: out, and out it stays.
  QVCharacterEntity* quarn = QVBattleDataMgr::SharedInstance()->F_GetPlayerByBattleIndex(4)->GetCurrEntityList().front();
  protocol::PVPOfflineSC notice;
  notice.battleIndexes = {4};
  Messenger::Broadcast<protocol::PVPOfflineSC>(QVMacro::E_REAL_PVP_OFFLINE_10022, notice);
  EXPECT_FALSE(MarkerOn(3));
  // Sent before a frame runs, while the entity pointer still holds. A request to show the bar must
  // not bring back the marker of a player who has left.
  Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::CST_BATTLE_SHOW_HP_BAR, quarn, true);  // before it is gone
  EXPECT_FALSE(MarkerOn(3));
  // Lets frames pass so the departure can run its course; the marker must not return with it, and
  // seat 4 must keep its own.
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(MarkerOn(3));
  EXPECT_TRUE(MarkerOn(4));
}

TEST_F(RoyalPanelsTest, RankingsFadeTheBoardInAndWriteEachPlaceOnItsSeat) {
  // Own battle index 3: seats 1 to 4 hold battle indexes 3, 4, 1, 2.
  Rebuild(3);
  ASSERT_NE(board, nullptr);
  EXPECT_FLOAT_EQ(BoardAlpha(), 0);
  // The score is only filler that falls as the place number rises, 499 for place 1; no check reads
  // it.
  const auto rank = [](std::int32_t battleIndex, std::int32_t ranking) {
    protocol::PVPBattleScoreRank r;
    r.battleIndex = battleIndex;
    r.ranking = ranking;
    r.score = 500 - ranking;
    return r;
  };
  // The cases build on each other, so their order matters. In the first, battle index 1 has place
  // 2 and sits on seat 3, so seat 3 reads "2". The second names only indexes 4 and 3, on seats 2
  // and 1; seats 3 and 4 keep "2" and "4", which is why "2" appears twice.
  struct Case {
    std::vector<protocol::PVPBattleScoreRank> rankings;
    const char* seats[4];
  } cases[] = {
      {{rank(1, 2), rank(2, 4), rank(3, 1), rank(4, 3)}, {"1", "3", "2", "4"}},
      // A later message rewrites only the seats it names; an unknown index is passed over.
      {{rank(4, 1), rank(3, 2), rank(9, 1)}, {"2", "1", "2", "4"}},
  };
  for (const Case& c : cases) {
    protocol::PVPBattleScoreRankingsSC message;
    message.rankings = c.rankings;
    Messenger::Broadcast<protocol::PVPBattleScoreRankingsSC>(QVMacro::E_REAL_PVP_RANKING_10031, message);
    // No entrance has been played here, so the first rankings message alone has to bring the board
    // in.
    engine::Engine::RunFor(QVUIRoyalRank::kFadeInSeconds + 0.2);
    EXPECT_FLOAT_EQ(BoardAlpha(), 1);
    for (int seat = 1; seat <= 4; ++seat) EXPECT_EQ(SeatLabel(seat), c.seats[seat - 1]) << "seat " << seat;
  }
}

TEST_F(RoyalPanelsTest, TheSettlementShowsTheOwnResultAndItsLevels) {
  auto table = std::make_shared<LocalDataProto::QVLocalUserData>();
  // Neighbouring rows share a bound, such as 100; no case below starts or ends on one.
  for (auto [lo, hi] : {std::pair{0, 100}, {100, 200}, {200, 300}}) {
    auto& row = table->m_royalSDDataList.emplace_back();
    row.m_minScore = lo;
    row.m_maxScore = hi;
  }
  // Set before the first result is sent, since the level block finds its badges through these
  // score rows.
  QVRealPvpDataMgr::SharedInstance()->SetLocalData(table);
  EXPECT_EQ(settlement->gameObject()->transform().localPosition, QVUIRoyalSettlement::kParked);
  EXPECT_FALSE(Node("SD")->activeSelf());

  const std::int32_t me = QVPlayer::sharedInstance()->GetId();
  // An item's score is the one before the gain: 120 with -30 falls to 90, from the second row into
  // the first, and 90 with +15 climbs to 105, from the first into the second. 150 with 0 stays in
  // its row, so no next badge shows. The first case lists another player ahead of the own one, so
  // the own item must be found by id and not by position.
  struct Case {
    const char* name;
    std::vector<protocol::PVPBattleResultItem> items;
    bool win, frame;
    const char* score;  // the level block's gain, "" when no block shows
    const char* icons[2];  // current and next badge, nullptr: not shown
    engine::Vector3 infoAt;
  } cases[] = {
      {"won_without_change", {Item(me + 1, "Mossly", 2, 150, -4), Item(me, "[ff0000]Ferrow", 1, 150, 0)}, true, true,
       "[FF0000](0)[-]", {"400100002N", nullptr}, LevelInfoFrame::kAloneInfo},
      {"lost_across_a_floor", {Item(me, "Ferrow", 2, 120, -30)}, false, true, "[FF0000](-30)[-]",
       {"400100002N", "400100001N"}, {}},
      {"climbed", {Item(me, "Ferrow", 1, 90, 15)}, true, true, "[00FF00](+15)[-]", {"400100001N", "400100002N"}, {}},
      {"no_own_item", {Item(me + 1, "Mossly", 1, 150, 5)}, false, false, "", {nullptr, nullptr}, {}},
  };
  for (const Case& c : cases) {
    // All cases share one settlement, so a next badge shown by an earlier case would otherwise
    // still be on.
    Node("SD/Level/NextLevel")->SetActive(false);  // as the layout has it
    protocol::PVPBattleResult2 result;
    result.battleType = 5;
    result.items = c.items;
    Messenger::Broadcast<protocol::PVPBattleResult2>(QVMacro::E_REAL_PVP_BATTLE_RESULT_1905, result);
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(settlement->IsShown());
    EXPECT_EQ(settlement->gameObject()->transform().localPosition, engine::Vector3{});
    EXPECT_EQ(Node("Title/Win")->activeSelf(), c.win);
    // A result without an own item counts as lost: the Lost title shows, while the player and
    // level frames stay hidden.
    EXPECT_EQ(Node("Title/Lost")->activeSelf(), !c.win);
    EXPECT_FALSE(Node("Info")->activeSelf());
    EXPECT_TRUE(Node("SD")->activeSelf());
    EXPECT_EQ(Node("SD/Player")->activeSelf(), c.frame);
    EXPECT_EQ(Node("SD/Level")->activeSelf(), c.frame);
    if (!c.frame) continue;
    const std::string name = Node("SD/Player/Info/Label_Name")->GetComponent<uikit::UILabel>()->text();
    // Takes the last item as the own one, so a new case that shows the frames must list the own
    // item last. The name with a colour tag has to appear as plain text.
    EXPECT_EQ(name, uikit::EscapeMarkup(c.items.back().name.value_or("")));
    const std::string score = Node("SD/Level/Info/Label_FightScore")->GetComponent<uikit::UILabel>()->text();
    // Searched for within the label, which may hold more text around it. Only a gain above 0 is
    // green with a plus sign; 0 is red like a loss.
    EXPECT_NE(score.find(c.score), std::string::npos) << score;
    const char* badges[] = {"SD/Level/CurrentLevel", "SD/Level/NextLevel"};
    for (int b = 0; b < 2; ++b) {
      engine::GameObject* badge = Node(badges[b]);
      EXPECT_EQ(badge->activeSelf(), c.icons[b] != nullptr) << b;
      if (!c.icons[b]) continue;
      EXPECT_EQ(badge->Find("Sprite_Icon")->GetComponent<uikit::UISprite>()->spriteName(), c.icons[b]);
      // With a next badge both sit at the origin of their parents; without one the current badge
      // moves to its place for standing alone, and the info text shifts with it.
      EXPECT_EQ(badge->transform().localPosition,
                c.icons[1] ? engine::Vector3{} : LevelInfoFrame::kAloneBadge);
    }
    EXPECT_EQ(Node("SD/Level/Info")->transform().localPosition, c.infoAt);
  }
}

TEST_F(RoyalPanelsTest, ClosingTheSettlementEndsTheBattleSceneOnce) {
  // The own loss while others fight on: the settlement comes with it.
  QVBattlePlayerEntity* own = ctrl->SelfPlayer();
  // Only the own creatures die, and SetResultPanel is called directly, so the settlement appears
  // without any result message from the server.
  for (QVCharacterEntity* c : QVRoyalNetMgr::GetPlayerAllEntity(own)) c->SetBattleState(QVEntityBattleState::E_DEAD);
  ctrl->SetResultPanel();
  ASSERT_TRUE(settlement->IsShown());
  EXPECT_TRUE(Node("Title/Lost")->activeSelf());

  engine::GameObject* close = Node("BG/Sprite_BG");
  // Getting the same node back shows that the touch reached the close sprite and nothing lying
  // over it.
  EXPECT_EQ(uikit::TouchDriver::Press(close), close);
  uikit::SendTouchMessage(close, "OnClick");  // a second tap before the frame ends
  // The press and the second tap together may broadcast the close message only once.
  EXPECT_EQ(closes, 1);
  // The scene is torn down as frames run. From here board and settlement dangle, so the checks
  // read only the handle, the Instance() results and the data manager.
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(root);
  EXPECT_EQ(QVUIRoyalSettlement::Instance(), nullptr);
  EXPECT_EQ(QVUIRoyalRank::Instance(), nullptr);
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->GetPlayerEntityList().empty());
}

}  // namespace
