// The shared formation screen opened by mode through its own opener, as
// the modes open it, and driven through the touch driver: list entries and
// team icons tapped, the held-item button and the close and challenge
// buttons pressed; saves reach the dev server on loopback.

#include "client/core/qv_install_record.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"

#include "client/config/qv_config_load.h"
#include "client/creatures/screens/qv_team_screens.h"
#include "client/creatures/screens/team_screens_test_support.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "testkit/fake_providers.h"

namespace {

constexpr int32_t kBerry = 30001;  // a held item

// Shared set-up for the tests below: SetUp resets the UI singletons, puts in the texts and listens
// for two hand-over events, Own fills the dev account and logs in, and Open goes through the
// mode's own opener. The helpers look widgets up by path on every call, because the window is
// destroyed on closing and built again on the next opening.
class FormationScreen : public TeamScreensTest {
 protected:
  void SetUp() override {
    TeamScreensTest::SetUp();
    // The singletons outlive a test, so stored formations and open windows from the one before
    // must be dropped before Init attaches the UI system to this test's ChildRoot.
    QVUIDataMgr::Instance()->ResetForTests();
    QVUISystem::Instance()->ResetForTests();
    engine::GameObject* child = QVUIWindowMgr::SharedInstance()->gameObject()->Find("Camera/ChildRoot");
    QVUISystem::Instance()->Init(child);
    { QVInstallRecord record; QVTeamScreens::Install(record); }
    QVUISystem::Instance()->m_bResp = true;
    // The popups and titles are checked against these texts. The "&" is a place holder: with
    // element 10 the water mode's tip becomes "Only water creatures". A key left out here, such as
    // ACTIVITY_TITLE_153, is shown as the key itself.
    uikit::Localization::Set("test", {{"ACTIVITY_TITLE_567", "Only & creatures"},
                                      {"ELEMENT_TYPE_EX_10", "water"},
                                      {"ACTIVITY_TITLE_307", "Pick a creature first."},
                                      {"ACTIVITY_TITLE_320", "That team is full."},
                                      {"ACTIVITY_TITLE_171", "No creature in that place."},
                                      {"ACTIVITY_TITLE_151", "Attack team"},
                                      {"ACTIVITY_TITLE_152", "Defence team"}});
    uikit::Localization::set_language("test");
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    items->m_itemList.emplace_back().m_id = kBerry;
    QVConfigTables::Instance().items = items;
    // Events 125 and 240 are recorded with their number, so a test can tell which mode's event was
    // raised. The second argument differs for each (this + 135 and this + 250) and from the this +
    // 5 and this + 6 that two tests pass for listeners of their own.
    for (int32_t team : {125, 240})
      events::Messenger::AddListener<std::string>(team, this + 10 + team,
                                                  [this, team](const std::string& t) { handed_.emplace_back(team, t); });
  }
  void TearDown() override {
    QVUIConfigTables::SetCurrent(nullptr);
    QVUIDataMgr::Instance()->ResetForTests();
    QVUISystem::Instance()->ResetForTests();
    TeamScreensTest::TearDown();
  }

  // Owned creatures: (serial id, species, level, quality); species 1 is water, of rarity 2.
  void Own(std::vector<std::tuple<int64_t, int32_t, int32_t, int32_t>> cards) {
    auto& t = UseTable();
    auto& water = AddSpecies(t, 1);
    // Water is set as the second element, so the water mode has to look beyond the first. Species
    // 2 has element 9 in its first and must drop out there.
    water.m_elementType2 = 10;
    water.m_rare = 2;
    AddSpecies(t, 2).m_elementType1 = 9;
    AddSpecies(t, 5).m_type = 5;  // improvement material
    LogIn([&](testkit::DevAccount& acc) {
      acc.game.backpack.push_back(testkit::DevItem(kBerry, 1));  // the server puts on only what is held
      // The account then holds just the listed creatures, in the given order. That order matters,
      // because it decides between creatures of equal quality in the list.
      acc.game.creatures.clear();
      for (auto [id, species, level, quality] : cards) {
        protocol::Card c = MakeCard(id, species, level);
        c.quality = quality;
        c.hp = 10;
        acc.game.creatures.push_back(c);
      }
    });
  }
  // Passes no title, so the style picks one, and runs a frame before handing back the screen. The
  // reference belongs to this opening; after a close, use the one the next Open returns.
  QVEnterGameUIMgr& Open(int style, Formationtype mode) {
    QVEnterGameUIMgr::OpenGoGameUI(style, GOGAMEOPEN_YES, mode, std::nullopt);
    engine::Engine::RunFrame();
    return *QVEnterGameUIMgr::Current();
  }
  static engine::GameObject* Window() { return QVUISystem::Instance()->parentTran->FindChild("QVEnterGameUI"); }
  static engine::GameObject* At(const std::string& path) { return Window() ? Window()->Find(path) : nullptr; }
  // What stands at team position n (from 1), by name.
  static std::string Member(int n) {
    // The answer "?" means that the position itself was not found, while an empty string means a
    // position with nobody in it. Without the difference a wrong path would pass as a free place.
    engine::GameObject* pos = At("Body/PetIcon/Pos" + std::to_string(n));
    if (!pos) return "?";
    // GetBtn and Blood are the position's own widgets; any other child is the creature's icon,
    // named by its serial id.
    for (engine::GameObject* c : pos->children())
      if (c->name() != "GetBtn" && c->name() != "Blood") return c->name();
    return "";
  }
  // The list entries, in list order, by name.
  std::vector<std::string> Listed() {
    std::vector<std::string> out;
    // The map is ordered by candidate index, so walking it gives the order of the list; handles
    // whose object is gone are left out.
    for (auto& [k, e] : QVEnterGameUIMgr::Current()->m_DicAwardGoGame)
      if (e) out.push_back(e->name());
    return out;
  }
  // Null when the creature has no entry, so a test should tap only those it expects to be listed.
  engine::GameObject* Entry(int64_t id) {
    for (auto& [k, e] : QVEnterGameUIMgr::Current()->m_DicAwardGoGame)
      if (e && e->name() == std::to_string(id)) return e.Get();
    return nullptr;
  }
  // The hand-overs in order, as (event, team). Comparing the whole vector also shows that nothing
  // was raised twice or under the other event.
  std::vector<std::pair<int32_t, std::string>> handed_;
};

TEST_F(FormationScreen, TheStoredTeamMovesUpAndItsMembersStandInTheFirstPositions) {
  Own({{7, 1, 12, 2}, {8, 1, 15, 3}, {9, 1, 11, 1}});
  // Set before Open, since the screen takes its starting team from here as it opens. Creatures 7
  // and 8 stand in places 3 and 6 and move up to 1 and 2, keeping their order.
  QVUIDataMgr::Instance()->GetFormationAnimat().m_FormationInfo = "0,0,7,0,0,8";
  QVEnterGameUIMgr& ui = Open(GOGAME_DEFEND, FORMATION_PVP_ANIMAT);
  EXPECT_EQ(ui.m_GoTeam, "7,8,0,0,0,0");
  EXPECT_EQ(Member(1), "7");
  EXPECT_EQ(Member(2), "8");
  EXPECT_EQ(Member(3), "");
  // Quality first, 3 down to 1; the members carry the in-team mark; three entries stand by hand.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"8", "7", "9"}));
  EXPECT_TRUE(Entry(7)->Find("Select")->activeSelf());
  EXPECT_FALSE(Entry(9)->Find("Select")->activeSelf());
  // The first entry stands at -300 and the third at -60: 240 over two steps, or 120 for each
  // entry.
  EXPECT_EQ(Entry(8)->transform().localPosition.x, -300);
  EXPECT_EQ(Entry(9)->transform().localPosition.x, -60);
}

TEST_F(FormationScreen, TheTitleNamesTheTeamTheModeAsksFor) {
  Own({{7, 1, 12, 2}});
  // Opened, its title read, closed again.
  auto titleOf = [](int style, std::optional<std::string> title) {
    QVEnterGameUIMgr::OpenGoGameUI(style, GOGAMEOPEN_YES, FORMATION_PVE, title);
    engine::Engine::RunFrame();
    const std::string shown = At("Body/Title/Label")->GetComponent<uikit::UILabel>()->text();
    Tap(At("Body/CloseButton"));
    // Lets the closed window go before the next opening, so the title read next is from a new
    // window.
    engine::Engine::RunFrame();
    return shown;
  };
  // The order of these calls matters: style 5 shows the title left by the opening before it, so it
  // has to follow the attack style directly.
  EXPECT_EQ(titleOf(GOGAME_ATTACK, std::nullopt), "Attack team");
  EXPECT_EQ(titleOf(5, std::nullopt), "Attack team");  // another style keeps the title
  EXPECT_EQ(titleOf(GOGAME_DEFEND, std::nullopt), "Defence team");
  EXPECT_EQ(titleOf(GOGAME_ATTACK, std::string("Royal team")), "Royal team");
}

TEST_F(FormationScreen, AListWithNoCreatureToChooseSaysSoInWords) {
  // Level 20 and quality 1 would pass the list's other conditions, so it is the species' type 5
  // alone that keeps this creature out.
  Own({{7, 5, 20, 1}});  // an improvement material only
  Open(GOGAME_DEFEND, FORMATION_PVP_ANIMAT);
  ASSERT_NE(At("Body/Tip"), nullptr);
  EXPECT_TRUE(At("Body/Tip")->activeSelf());
  EXPECT_EQ(At("Body/Tip")->GetComponent<uikit::UILabel>()->text(), "No creature can go.");
}

TEST_F(FormationScreen, TheChampionRoadLeavesOutLowLevelsBeforeMovingUp) {
  Own({{205, 1, 20, 1}, {101, 1, 30, 1}, {102, 1, 9, 1}});
  struct Case {
    const char* stored;
    const char* team;
  };
  // The first string ends in a comma, which must not add a seventh entry. In the second, 102 is
  // level 9 and is taken out first, leaving "0,0,205,0,0,0", which then moves up to
  // "205,0,0,0,0,0". Moving up first would leave 205 in the second place.
  for (Case c : {Case{"0,205,0,101,0,0,", "205,101,0,0,0,0"}, Case{"102,0,205,0,0,0", "205,0,0,0,0,0"}}) {
    SCOPED_TRACE(c.stored);
    std::vector<protocol::Card> cards;
    for (int64_t id : {205, 101, 102}) cards.push_back(*Mgr().GetPbCard(id));
    QVEnterGameUIMgr::OpenVictorylaneAttackUI(cards, c.stored);
    engine::Engine::RunFrame();
    EXPECT_EQ(QVEnterGameUIMgr::Current()->m_GoTeam, c.team);
    EXPECT_EQ(Member(1), "205");
    EXPECT_FALSE(At("Body/PetIcon/Pos1/GetBtn")->activeSelf());
    Tap(At("Body/CloseButton"));
    engine::Engine::RunFrame();
  }
}

TEST_F(FormationScreen, TheChampionRoadListsTheFaintedLastAndRefusesThem) {
  Own({{301, 1, 20, 1}, {302, 1, 30, 1}, {303, 1, 25, 1}, {304, 1, 25, 1}});
  std::vector<protocol::Card> cards;
  // The HP is changed on copies given to the opener, while the account's creatures keep 10. The
  // screen must therefore list the road's own cards. Creature 302 has 1 HP and still comes first,
  // so a low HP other than 0 does not move it down.
  for (auto [id, hp] : std::vector<std::pair<int64_t, int32_t>>{{301, 0}, {302, 1}, {303, 5}, {304, 5}}) {
    protocol::Card c = *Mgr().GetPbCard(id);
    c.hp = hp;
    cards.push_back(c);
  }
  QVEnterGameUIMgr::OpenVictorylaneAttackUI(cards, "0,0,0,0,0,0");
  engine::Engine::RunFrame();
  // The sample species have no stats: whoever has HP counts as whole, so the
  // higher level comes first; the fainted one last.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"302", "303", "304", "301"}));
  Tap(Entry(301));
  EXPECT_EQ(Popup(), "Pick a creature first.");
  EXPECT_EQ(QVEnterGameUIMgr::Current()->m_GoTeam, "0,0,0,0,0,0");
  Tap(Entry(303));
  EXPECT_EQ(QVEnterGameUIMgr::Current()->m_GoTeam, "303,0,0,0,0,0");
  EXPECT_TRUE(Entry(303)->Find("Blood")->activeSelf());
}

TEST_F(FormationScreen, TheMineTakesThreeAndAFourthTapDoesNothing) {
  Own({{11, 1, 10, 1}, {12, 1, 10, 1}, {13, 1, 10, 1}, {14, 1, 10, 1}});
  QVEnterGameUIMgr& ui = Open(GOGAME_DEFEND, FORMATION_MINE);
  // The mine shows three positions, yet the team string keeps its six entries, the last three
  // staying 0.
  EXPECT_TRUE(At("Body/PetIcon/Pos3")->activeSelf());
  EXPECT_FALSE(At("Body/PetIcon/Pos4")->activeSelf());
  for (int64_t id : {11, 12, 13, 14}) Tap(Entry(id));
  EXPECT_EQ(ui.m_GoTeam, "11,12,13,0,0,0");
  EXPECT_FALSE(Entry(14)->Find("Select")->activeSelf());
  // A tap on a member takes it out; a listed member's tap does too.
  Tap(At("Body/PetIcon/Pos2")->FindChild("12"));
  // Taking out 12 leaves a gap: 13 stays in the third place. The moving up is part of opening the
  // screen, not of an edit.
  EXPECT_EQ(ui.m_GoTeam, "11,0,13,0,0,0");
  EXPECT_FALSE(Entry(12)->Find("Select")->activeSelf());
  Tap(Entry(13));
  EXPECT_EQ(ui.m_GoTeam, "11,0,0,0,0,0");
  // The defend style keeps the last one.
  Tap(At("Body/PetIcon/Pos1")->FindChild("11"));
  EXPECT_EQ(ui.m_GoTeam, "11,0,0,0,0,0");
  EXPECT_EQ(Popup(), "That team is full.");
  Tap(At("Body/CloseButton"));
  // Checked with no frame run after the tap: the defend style's close button raises the mode's
  // event at once.
  EXPECT_EQ(handed_, (std::vector<std::pair<int32_t, std::string>>{{240, "11,0,0,0,0,0"}}));
}

TEST_F(FormationScreen, TheListTakesQualitiesDownFromTwentyOneAndTheLevelFloorOfItsMode) {
  Own({{1, 1, 10, 0}, {2, 1, 10, 21}, {3, 1, 9, 5}, {4, 1, 40, 5}, {5, 5, 20, 7}, {6, 2, 10, 1}, {7, 1, 12, 21}});
  Open(GOGAME_DEFEND, FORMATION_PVP_ANIMAT);
  // Creature 2 comes before 7 although its level is lower (10 against 12): within one quality the
  // account's order stands, not the level.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"2", "7", "4", "6"}));  // no quality 0, level 9 or material
  Tap(At("Body/CloseButton"));
  engine::Engine::RunFrame();
  Open(GOGAME_DEFEND, FORMATION_PVP_FIGHELEAGUE);
  // The fight league also takes level 9, so creature 3 appears. It comes before 4, which has the
  // same quality 5 and level 40 but is later in the account.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"2", "7", "3", "4", "6"}));
  Tap(At("Body/CloseButton"));
  engine::Engine::RunFrame();
  Open(GOGAME_DEFEND, FORMATION_PVP_WATER);
  // Creature 6 is of species 2 and has no water element; creature 3 is missing again because of
  // its level 9.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"2", "7", "4"}));
  EXPECT_TRUE(At("Body/Tip2")->activeSelf());
  EXPECT_FALSE(At("Body/Tip1")->activeSelf());
  EXPECT_EQ(At("Body/Tip2")->GetComponent<uikit::UILabel>()->text(), "Only water creatures");
}

TEST_F(FormationScreen, TheArenaSavesOnlyAChangedTeamAsOneFormationOfItsOwn) {
  Own({{21, 1, 10, 1}, {22, 1, 10, 1}});
  std::vector<protocol::UpdateFormationCS> saves;
  dev_.SetHandler(1502, [&saves](testkit::DevServer&, testkit::DevAccount&, const testkit::ReceivedRequest& req) {
    protocol::UpdateFormationCS msg;
    EXPECT_TRUE(protocol::Decode(req.body, msg));
    saves.push_back(msg);
    // The answer is a bare OK with no formations in it, which is why the stored arena team is
    // still the old one at the end of the test.
    return testkit::ScriptReply::Frames({testkit::ScriptFrame::Ok(req.id)});
  });
  QVUIDataMgr::Instance()->GetFormationPVP().m_FormationInfo = "21,0,0,0,0,0";
  Open(GOGAME_DEFEND, FORMATION_PVP);
  Tap(At("Body/CloseButton"));
  engine::Engine::RunFor(1);
  // The team was opened and closed unchanged, so no save may go out, even after the engine has run
  // on for a while.
  EXPECT_TRUE(Sent().empty());

  QVEnterGameUIMgr& ui = Open(GOGAME_DEFEND, FORMATION_PVP);
  Tap(Entry(22));
  EXPECT_EQ(ui.m_GoTeam, "21,22,0,0,0,0");
  Tap(At("Body/CloseButton"));
  // Waits for the answer to 1502, so that the handler has filled saves before it is counted.
  ASSERT_TRUE(Replied(1502));
  EXPECT_EQ(Window(), nullptr);
  ASSERT_EQ(saves.size(), 1u);
  ASSERT_EQ(saves[0].formations.size(), 1u);
  EXPECT_EQ(saves[0].formations[0].type, 2);
  EXPECT_EQ(saves[0].formations[0].info.value_or(""), "21,22,0,0,0,0");
  EXPECT_FALSE(saves[0].usePVEFormation);
  // The stored arena team waits for the server's formations.
  EXPECT_EQ(QVUIDataMgr::Instance()->GetFormationPVP().m_FormationInfo, "21,0,0,0,0,0");
}

TEST_F(FormationScreen, TheSecondPvpTeamIsHandedOverAndStoredBeforeTheServerAnswers) {
  Own({{31, 1, 10, 1}, {32, 1, 10, 1}});
  QVUIDataMgr::Instance()->GetFormationPVP2().m_FormationInfo = "31,0,0,0,0,0";
  Open(GOGAME_DEFEND, FORMATION_PVP2);
  Tap(Entry(32));
  Tap(At("Body/CloseButton"));
  EXPECT_EQ(handed_, (std::vector<std::pair<int32_t, std::string>>{{125, "31,32,0,0,0,0"}}));
  EXPECT_EQ(QVUIDataMgr::Instance()->GetFormationPVP2().m_FormationInfo, "31,32,0,0,0,0");
  // This mode sends no request of its own on closing: the stored team is changed locally, and the
  // reopened screen below starts from it.
  EXPECT_TRUE(Sent().empty());
  engine::Engine::RunFrame();
  Open(GOGAME_DEFEND, FORMATION_PVP2);
  EXPECT_EQ(Member(2), "32");
}

TEST_F(FormationScreen, AHeldItemChosenForAMemberShowsOnItsButton) {
  Own({{41, 1, 10, 1}});
  QVUIDataMgr::Instance()->GetFormationAnimat().m_FormationInfo = "41,0,0,0,0,0";
  std::vector<int64_t> chooserFor;
  // The chooser records the item and sends the put-on.
  struct Chooser : testkit::FakeScreens {
    // A local struct cannot use the test's local variables, so it is given a pointer to the vector
    // that records the calls.
    std::vector<int64_t>* chosen = nullptr;
    void ChooseCarriedItem(int32_t kind, std::function<void()>, std::function<void()>,
                           std::shared_ptr<protocol::Card> card, int32_t pos) override {
      ASSERT_TRUE(card);
      chosen->push_back(card->id);
      EXPECT_EQ(kind, kFruit);
      EXPECT_EQ(pos, 1);
      // The chosen item is left in the shared data and the put-on is sent as 1411. The screen
      // shows the icon once that answer has come, hence the wait for the reply further down.
      QVUIDataMgr::Instance()->getItemId() = kBerry;
      protocol::PutOnEquipmentCS put;
      put.cardId = card->id;
      put.itemId = kBerry;
      put.pos = pos;
      QVNetworkProtocol::HttpMgr::HttpCmdRequest(1411, put);
    }
  } screens;
  screens.chosen = &chooserFor;
  QVEnterGameUIMgr& ui = Open(GOGAME_DEFEND, FORMATION_PVP_ANIMAT);
  Tap(At("Body/PetIcon/Pos2/GetBtn"));  // nobody there
  EXPECT_EQ(Popup(), "No creature in that place.");
  EXPECT_TRUE(chooserFor.empty());
  Tap(At("Body/PetIcon/Pos1/GetBtn"));
  EXPECT_EQ(chooserFor, (std::vector<int64_t>{41}));
  ASSERT_TRUE(Replied(1411));
  EXPECT_NE(At("Body/PetIcon/Pos1/GetBtn")->FindChild(std::to_string(kBerry)), nullptr);
  // Both the screen's item id and the shared one are back to 0 after use, so the icon seen after
  // reopening must come from the creature's record.
  EXPECT_EQ(ui.m_GetItemIds, 0);
  EXPECT_EQ(QVUIDataMgr::Instance()->getItemId(), 0);
  // Reopened, the creature's own record carries the item.
  Tap(At("Body/CloseButton"));
  engine::Engine::RunFrame();
  Open(GOGAME_DEFEND, FORMATION_PVP_ANIMAT);
  EXPECT_NE(At("Body/PetIcon/Pos1/GetBtn")->FindChild(std::to_string(kBerry)), nullptr);
}

TEST_F(FormationScreen, TheAttackStyleHandsOverOnlyByItsChallenge) {
  Own({{51, 1, 10, 1}});
  std::vector<std::string> gyms;
  events::Messenger::AddListener<std::string>(128, this + 5, [&](const std::string& t) { gyms.push_back(t); });
  Open(GOGAME_ATTACK, FORMATION_PVP_ROYAL);
  Tap(At("Body/Attack/Challenge"));
  // An empty team is refused and the window stays open, so the player can still choose. The popup
  // shows the bare key because SetUp gives it no text.
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_153");
  EXPECT_NE(Window(), nullptr);
  Tap(Entry(51));
  Tap(At("Body/Attack/Challenge"));
  EXPECT_EQ(gyms, (std::vector<std::string>{"51,0,0,0,0,0"}));
  engine::Engine::RunFrame();
  EXPECT_EQ(Window(), nullptr);
  Open(GOGAME_ATTACK, FORMATION_PVP_ROYAL);
  Tap(At("Body/CloseButton"));
  // Still one: in the attack style the close button shuts the window without raising the event.
  EXPECT_EQ(gyms.size(), 1u);
}

TEST_F(FormationScreen, TheDispatchPanelWeighsTheTeamAgainstTheTask) {
  Own({{81, 1, 10, 1}, {82, 2, 10, 1}});
  auto tables = std::make_shared<QVUIConfigTables>();
  auto send = std::make_shared<LocalDataProto::QVSendInfo>();
  // The reference is kept because the test changes the task's power later on. No further row may
  // be added to m_SendList in between, or the reference could be left dangling.
  auto& task = send->m_SendList.emplace_back();
  task.m_sendId = 5;
  task.m_recommendPower = 100000;
  task.m_requirementId1 = 3;
  task.m_requirementId2 = 4;
  auto& rare = send->m_SendSkill.emplace_back();
  rare.m_sendSkill = 3;
  rare.m_sendSkillIcon = "send_skill_3";
  rare.m_additionTypee = 1;
  rare.m_type_1 = 2;
  // The row for player level 12 scales the task's power: 100000 times 1.5 gives the 150000 the
  // panel shows as needed.
  auto& force = send->m_SendForceList.emplace_back();
  force.m_playerLv = 12;
  force.m_recommendForce = 1.5f;
  tables->m_QVSendInfo = send;
  QVUIConfigTables::SetCurrent(tables);
  testkit::FakePlayerView player;
  player.level = 12;
  testkit::FakeScreens screens;
  screens.dispatchTaskId = 5;
  engine::GameObject::Create("Timers")->AddComponent<QVTimerMgr>();
  std::vector<std::string> dispatched;
  events::Messenger::AddListener<std::string>(297, this + 6, [&](const std::string& t) { dispatched.push_back(t); });
  QVUIDataMgr::Instance()->GetFormationSend().m_FormationInfo = "81,0,0,0,0,0";

  QVEnterGameUIMgr& ui = Open(GOGAME_DEFEND, FORMATION_SEND_TASK);
  ASSERT_TRUE(At("Body/SendUI")->activeSelf());
  EXPECT_FALSE(At("Body/PetIcon/Pos1/GetBtn")->activeSelf());
  EXPECT_EQ(At("Body/SendUI/NeedFight")->GetComponent<uikit::UILabel>()->text(), "150000");
  // The expected powers are computed through the creature manager, so the test does not depend on
  // how power is worked out, only on the panel adding it up and choosing the colour.
  const std::string power81 = std::to_string(Mgr().GetPetPowerNum(*Mgr().GetPbCard(81)));
  EXPECT_EQ(At("Body/SendUI/NowFight")->GetComponent<uikit::UILabel>()->text(), "[FF0000FF]" + power81 + "[-]");
  EXPECT_TRUE(At("Body/SendUI/NoSelect1")->activeSelf());
  EXPECT_EQ(At("Body/SendUI/NoSelect1")->GetComponent<uikit::UISprite>()->spriteName(), "send_skill_3");
  EXPECT_TRUE(At("Body/SendUI/Select1")->activeSelf());  // the rarity-2 creature brings it
  EXPECT_TRUE(At("Body/SendUI/NoSelect2")->activeSelf());  // no row for skill 4: shown unmet
  EXPECT_FALSE(At("Body/SendUI/Select2")->activeSelf());
  EXPECT_FALSE(At("Body/SendUI/NoSelect3")->activeSelf());
  EXPECT_EQ(Entry(82)->Find("Fight")->GetComponent<uikit::UILabel>()->text(),
            std::to_string(Mgr().GetPetPowerNum(*Mgr().GetPbCard(82))));

  Tap(Entry(82));
  EXPECT_EQ(ui.m_sendPetid, 82);
  // The panel is refreshed a little after a tap, not during it, so the label is read only once
  // some time has run.
  engine::Engine::RunFor(0.1);
  const int32_t both = Mgr().GetPetPowerNum(*Mgr().GetPbCard(81)) + Mgr().GetPetPowerNum(*Mgr().GetPbCard(82));
  EXPECT_EQ(At("Body/SendUI/NowFight")->GetComponent<uikit::UILabel>()->text(), "[FF0000FF]" + std::to_string(both) + "[-]");

  // The needed power becomes 0 times 1.5, which is 0. The panel picks this up at its next refresh,
  // set off by taking 82 out: the power that was red before, that of 81 alone, is now green.
  task.m_recommendPower = 0;  // now the team is enough
  Tap(At("Body/PetIcon/Pos2")->FindChild("82"));
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(At("Body/SendUI/NowFight")->GetComponent<uikit::UILabel>()->text(), "[00FF00FF]" + power81 + "[-]");
  Tap(At("Body/CloseButton"));
  EXPECT_EQ(dispatched, (std::vector<std::string>{"81,0,0,0,0,0"}));
}

}  // namespace
