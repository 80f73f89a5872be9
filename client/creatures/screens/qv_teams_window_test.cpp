// The team editor and its heroes' teams panel against the dev server on
// loopback, driven through the touch driver: roster cells tapped and dropped
// onto team positions, members tapped off, toggles switched, close and start
// pressed; saves and starts travel as the client sends them.

#include "client/creatures/screens/qv_teams_window.h"

#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/creatures/screens/qv_ui_character_sort_btn_list.h"
#include "client/creatures/screens/qv_ui_hero_teams_panel.h"
#include "client/creatures/screens/team_screens_test_support.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_ui_cursor.h"

namespace {

// Shared by the server's rules, the account's levels and the battle info, so a start names a level
// that the server knows.
constexpr int32_t kLevel = 5001;

// Fixture that logs in an account with a made-up roster and counts the two broadcasts a start can
// end in. A test calls Start first, since the window lists that account's creatures, and then
// Open.
class TeamEditor : public TeamScreensTest {
 protected:
  // `count` creatures, serial ids 101…; the last `materials` are improvement material.
  void Start(int count, int materials = 0) {
    auto& t = UseTable();
    for (int i = 0; i < count; ++i) {
      auto& s = AddSpecies(t, 1000 + i);
      s.m_cid = 1000 + i;
      // Types run 1, 2, 3, 4 in turn, and the material at the end gets type 5. With 13 creatures
      // and 2 materials, the creatures at i = 11 and 12 are material.
      s.m_type = i >= count - materials ? 5 : 1 + i % 4;
      s.m_quality = 1 + i % 3;
    }
    testkit::DevPveRules rules;
    rules.levels[kLevel].chapterId = 1;
    dev_.SetPveRules(rules);
    LogIn([&](testkit::DevAccount& acc) {
      acc.game.creatures.clear();
      // The last argument rises with the serial id, which the level sort relies on: of three
      // creatures, 103 has 12 and comes before 101 with 10.
      for (int i = 0; i < count; ++i) acc.game.creatures.push_back(MakeCard(101 + i, 1000 + i, 10 + i));
      protocol::Level level;
      level.id = kLevel;
      acc.pve.levels = {level};
    });
    battles_ = 0;
    // The offsets from this only give each listener an address of its own, so that several can be
    // registered from one fixture.
    events::Messenger::AddListener(QVMacro::CST_BATTLE_OPEN_SCENE, this + 2, [this] { ++battles_; });
    events::Messenger::AddListener(QVMacro::CST_SHOW_BUY_AP_WINDOW, this + 3, [this] { ++buyAp_; });
  }
  // Runs one frame after opening, so that the window has settled before a test looks at it.
  QVTeamsWindow* Open(std::optional<QVInstanceItem::Info> battle = std::nullopt) {
    QVTeamsWindow* w = QVTeamsWindow::Create(std::move(battle));
    engine::Engine::RunFrame();
    return w;
  }
  // A normal level, so it takes the PvE team and the AP check in StartBattleReq; the cost is the
  // one thing that tests vary.
  static QVInstanceItem::Info Level(int32_t apCost) {
    QVInstanceItem::Info info;
    info.m_id = kLevel;
    info.m_type = QVInstanceType::E_TYPE_NORMAL;
    info.m_localLevelInfo.emplace();
    info.m_localLevelInfo->m_apCost = apCost;
    return info;
  }
  // Needs both the window manager's entry for 55 and the window's own m_self, so it turns false as
  // soon as either is gone.
  static bool Open55() { return QVUIWindowMgr::SharedInstance()->_IsExist(55) && QVTeamsWindow::m_self; }
  static QVUICharacterBaseSlot* Cell(int64_t id) { return QVTeamsWindow::FindHeroById(id); }
  static QVUIHeroTeamsPanel& Panel() { return *QVUIHeroTeamsPanel::Current(); }
  // Counts the active bars, since a filter hides surplus ones without removing them from the list.
  static size_t BarsShown(const QVTeamsWindow& w) {
    return std::count_if(w.m_slotsBarGoList.begin(), w.m_slotsBarGoList.end(),
                         [](const auto& b) { return b && b->activeSelf(); });
  }
  // Counts openings of the battle scene, the sign that a start went through.
  int battles_ = 0;
  int buyAp_ = 0;
};

TEST_F(TeamEditor, TheGridLeavesOutMaterialAndHasAtLeastFourBars) {
  Start(13, 2);
  QVTeamsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // 13 creatures less 2 of material. The bars below count all 13: (13 + 3) / 4 = 4.
  EXPECT_EQ(w->m_characterSlotList.size(), 11u);
  EXPECT_EQ(w->m_slotsBarGoList.size(), 4u);
  EXPECT_EQ(w->m_slotsBarGoList[0]->name(), "bar000");
  // The server put the first creature on the PvE team: its cell comes first.
  EXPECT_EQ(Cell(101)->gameObject()->name(), "slot000");
  EXPECT_EQ(Panel().m_pveHeroTeam[0]->GetItemSerId(), 101);
}

TEST_F(TeamEditor, SeventeenCreaturesTakeFiveBarsAndAFilterShowsAtLeastFour) {
  Start(17);
  QVTeamsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // (17 + 3) / 4 = 5, one above the minimum, so the filter has a bar to hide.
  EXPECT_EQ(w->m_slotsBarGoList.size(), 5u);
  Tap(w->m_typePhysicalToggle->gameObject());  // types 1, 2, 3, 4 in turn: 5 physical
  EXPECT_EQ(std::count_if(w->m_characterSlotList.begin(), w->m_characterSlotList.end(),
                          [](const auto& s) { return s->gameObject()->activeSelf(); }),
            5);
  // Five slots would fit in 2 bars, but the minimum of 4 applies.
  EXPECT_EQ(BarsShown(*w), 4u);
  Tap(w->m_typeAllToggle->gameObject());
  EXPECT_EQ(BarsShown(*w), 5u);
}

// Goes through the three ways a close can end: at once without an edit, refused with the edit
// kept, and accepted on a second try.
TEST_F(TeamEditor, ClosingSavesAPendingEditAndClosesOnlyOnSuccess) {
  Start(6);
  QVTeamsWindow* w = Open();
  Tap(w->m_closeBtn.Get());  // nothing changed: closes at once
  engine::Engine::RunFrame();
  EXPECT_FALSE(Open55());
  EXPECT_TRUE(Sent().empty());

  w = Open();
  Tap(Cell(102)->gameObject());  // onto the first free position
  EXPECT_EQ(Panel().m_pveHeroTeam[1]->GetItemSerId(), 102);
  // Row positions count from 0 and cache keys from 1, so position 1 of the row is key 2 of the
  // cache.
  EXPECT_EQ(Teams().GetPveTeamInfo().m_cacheList[2], 102);
  dev_.RefuseNext(1502, "The team cannot be saved now.");
  Tap(w->m_closeBtn.Get());
  ASSERT_TRUE(Replied(1502));
  // A refusal leaves the window open and the edit in both the cache and the row, so the player can
  // press again without redoing it.
  EXPECT_TRUE(Open55());
  EXPECT_EQ(Popup(), "The team cannot be saved now.");
  EXPECT_EQ(Teams().GetPveTeamInfo().m_cacheList[2], 102);
  EXPECT_EQ(Panel().m_pveHeroTeam[1]->GetItemSerId(), 102);

  // Works only because the refusal cleared m_saving and the teams still differ from what the
  // server holds.
  Tap(w->m_closeBtn.Get());  // the same teams again
  ASSERT_TRUE(Replied(1502));
  engine::Engine::RunFrame();
  EXPECT_FALSE(Open55());
  // One refused and one accepted save; the first close, without an edit, sent none.
  EXPECT_EQ(Sent(), (std::vector<int32_t>{1502, 1502}));
  EXPECT_TRUE(Teams().IsInPveFormation(102));
  // The stored text lists the positions in order with 0 for an empty one: 101 from the start, then
  // the tapped 102.
  EXPECT_EQ(dev_.Account(kAccount)->game.formations[0].info.value_or(""), "101,102,0,0,0,0");
}

// A save lost on the way while a later waiting request is out: only the later
// one could be sent again, so the save is given up and close works again.
TEST_F(TeamEditor, ASaveLostBehindALaterRequestLeavesCloseWorking) {
  Start(6);
  QVTeamsWindow* w = Open();
  Tap(Cell(102)->gameObject());
  dev_.LoseNext(1502);
  Tap(w->m_closeBtn.Get());
  // Sent straight through HttpMgr, so it is not held back by the window's m_saving flag and
  // becomes the later waiting request.
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(1241, 0);  // another window's request
  // Waits until no request is pending, which covers the lost save being given up as well as the
  // later one being answered.
  ASSERT_TRUE(testkit::FramesUntil([] { return QVNetworkProtocol::HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_TRUE(Open55());

  Tap(w->m_closeBtn.Get());  // the same teams again
  ASSERT_TRUE(Replied(1502));
  engine::Engine::RunFrame();
  EXPECT_FALSE(Open55());
  const std::vector<int32_t> sent = Sent();
  // Counts just the saves, since the 1241 request travels too: the lost one and the repeat.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 1502), 2);
  EXPECT_EQ(dev_.Account(kAccount)->game.formations[0].info.value_or(""), "101,102,0,0,0,0");
}

// 10 AP cover the cost of 6, so the start hangs only on the save. The team is edited first to make
// that save necessary.
TEST_F(TeamEditor, StartSavesFirstThenStartsTheLevel) {
  Start(4);
  QVPlayer::sharedInstance()->SetAp(10);
  QVTeamsWindow* w = Open(Level(6));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->m_startBattleBtn->activeSelf());
  EXPECT_FALSE(w->m_pveTeamToggle->gameObject()->activeSelf());
  EXPECT_FALSE(w->m_pvpTeamsPanel->activeSelf());
  EXPECT_TRUE(w->m_pveTeamsPanel->activeSelf());

  // A drop goes to the position under the finger, not the first free one: 103 lands at index 2,
  // cache key 3, although index 1 is empty.
  DragOnto(Cell(103), Panel().m_pveHeroTeam[2].Get());
  EXPECT_EQ(Teams().GetPveTeamInfo().m_cacheList[3], 103);
  Tap(w->m_startBattleBtn.Get());
  Tap(w->m_startBattleBtn.Get());  // pressed again while the save is out: nothing more is sent
  ASSERT_TRUE(Replied(1502));
  ASSERT_TRUE(Replied(1202));
  // The order matters: the level must start with the team just edited, so 1202 goes out after the
  // 1502 reply. The second press adds no entry.
  EXPECT_EQ(Sent(), (std::vector<int32_t>{1502, 1202}));
  EXPECT_EQ(battles_, 1);
  engine::Engine::RunFrame();
  // Launching the battle also takes the editor down.
  EXPECT_FALSE(Open55());
}

// The team is unedited, so the press skips the save and goes straight to the cost check, where 6
// exceeds 5.
TEST_F(TeamEditor, TooLittleApAsksForTheBuyWindowAndSendsNothing) {
  Start(3);
  QVPlayer::sharedInstance()->SetAp(5);
  QVTeamsWindow* w = Open(Level(6));
  Tap(w->m_startBattleBtn.Get());
  // Gives a request time to go out, so that the empty list below means something.
  engine::Engine::RunFor(1);
  EXPECT_EQ(buyAp_, 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(battles_, 0);
}

TEST_F(TeamEditor, APlunderShowsOnlyThePvpRowAndAnEmptyTeamStartsNothing) {
  Start(3);
  QVInstanceItem::Info plunder;
  plunder.m_type = QVInstanceType::E_PLUNDER;
  plunder.m_targetId = 77;
  // With sharing on, the PvP row would follow the PvE team, which already holds 101. Off, it
  // starts empty, which is the case under test.
  Teams().m_isUsePveFormation = false;
  QVTeamsWindow* w = Open(plunder);
  EXPECT_TRUE(w->m_pvpTeamsPanel->activeSelf());
  EXPECT_FALSE(w->m_pveTeamsPanel->activeSelf());
  EXPECT_FALSE(w->m_defenceTeamsPanel->activeSelf());
  EXPECT_EQ(QVTeamsData::m_currSelectedTeamType, QVTeamsData::E_TYPE_PVP);
  Tap(w->m_startBattleBtn.Get());
  // The popup shows the localization key itself here, so the test compares keys rather than
  // translated text.
  EXPECT_EQ(Popup(), "BATTLE_ERROR_NO_HERO");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TeamEditor, RemovingBroadcastsTheUngreyAndTheFullRowTakesNoMore) {
  Start(7);
  std::vector<std::pair<int64_t, bool>> greys;
  events::Messenger::AddListener<int64_t, bool>(QVMacro::CST_GREY_CHARACTER_ICON_SET, this + 4,
                                                [&](int64_t id, bool g) { greys.emplace_back(id, g); });
  QVTeamsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // 101 is already on the team, so four more taps fill the remaining positions in order, 102 at
  // index 1 up to 105 at index 4.
  for (int64_t id : {102, 103, 104, 105}) Tap(Cell(id)->gameObject());
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(Panel().m_pveHeroTeam[i]->GetItemSerId(), 101 + static_cast<int64_t>(i));
  Tap(Cell(106)->gameObject());  // five positions full
  // Key 6 would be the position after the fifth; neither the cache nor the row may take 106.
  EXPECT_EQ(Teams().GetPveTeamInfo().m_cacheList[6], 0);
  EXPECT_TRUE(std::all_of(Panel().m_pveHeroTeam.begin(), Panel().m_pveHeroTeam.end(),
                          [](const auto& p) { return p->GetItemSerId() != 106; }));

  // Taken while 103 is still on the team, to compare with the old value that the power window
  // reports.
  const int32_t before = Teams().GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE);
  // Placing creatures may broadcast as well, so the record is emptied to leave just what the
  // removal sends.
  greys.clear();
  Tap(Panel().m_pveHeroTeam[2]->gameObject());  // 103 off the team
  EXPECT_EQ(greys, (std::vector<std::pair<int64_t, bool>>{{103, false}}));
  // Removing leaves a hole at key 3; the members behind it do not move up.
  EXPECT_EQ(Teams().GetPveTeamInfo().m_cacheList[3], 0);
  EXPECT_TRUE(Panel().m_pveHeroTeam[2]->IsEmpty());
  ASSERT_NE(QVCombatPowerUpdateWindow::m_self, nullptr);
  EXPECT_EQ(QVCombatPowerUpdateWindow::m_self->m_oldValue, before);
  EXPECT_EQ(QVCombatPowerUpdateWindow::m_self->m_newValue, Teams().GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE));
  EXPECT_EQ(Panel().m_combatPowerLabel->text(), std::to_string(Teams().GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE)));

  // The defence row has no positions: a tap selecting it places nothing.
  Tap(w->m_defenceTeamToggle->gameObject());
  EXPECT_EQ(QVTeamsData::m_currSelectedTeamType, QVTeamsData::E_TYPE_DEFENCE);
  Tap(Cell(107)->gameObject());
  // The count test keeps the index operator from adding key 1, and an absent key passes as an
  // empty position.
  EXPECT_EQ(Teams().GetDefenceTeamInfo().m_cacheList.count(1) ? Teams().GetDefenceTeamInfo().m_cacheList[1] : 0, 0);
}

TEST_F(TeamEditor, ThePvpTabFollowingThePveTeamRefusesEdits) {
  Start(3);
  QVTeamsWindow* w = Open();
  // The whole test rests on sharing being on, so it stops here if the account starts otherwise.
  ASSERT_TRUE(Teams().m_isUsePveFormation);
  Tap(w->m_pvpTeamToggle->gameObject());
  // The row shows the PvE team's 101 although the PvP team has no members of its own.
  EXPECT_EQ(Panel().m_pvpHeroTeam[0]->GetItemSerId(), 101);
  Tap(Cell(102)->gameObject());
  EXPECT_EQ(Popup(), "FORMATION_TIP_1");
  // The refused tap must leave the row unchanged, not just show the tip.
  EXPECT_TRUE(Panel().m_pvpHeroTeam[1]->IsEmpty());
  // The sort list folds open and sorts by level, the selected team's members first.
  Tap(w->m_sortMethodBtn.Get());
  ASSERT_TRUE(w->m_sorBtnListCS->IsUnfolded());
  Tap(w->m_sorBtnListCS->LvBtn());
  EXPECT_FALSE(w->m_sorBtnListCS->IsUnfolded());
  EXPECT_EQ(Cell(103)->gameObject()->name(), "slot000");  // the PvP team's own copy is empty
  // By level the order is 103, 102, 101. With the PvE team selected, 101 would have come first as
  // a member.
  EXPECT_EQ(Cell(101)->gameObject()->name(), "slot002");
}

TEST_F(TeamEditor, SwitchingTheSharingOnCopiesThePveTeamIntoThePvpRow) {
  Start(3);
  Teams().m_isUsePveFormation = false;
  QVTeamsWindow* w = Open();
  EXPECT_FALSE(w->m_usePveFormationToggle->value());
  Tap(Cell(102)->gameObject());  // onto the PvE team
  Tap(w->m_pvpTeamToggle->gameObject());
  // Sharing is off, so the PvE edit has not reached this row; it fills only through the switch
  // below.
  EXPECT_TRUE(Panel().m_pvpHeroTeam[0]->IsEmpty());
  Tap(w->m_usePveFormationToggle->gameObject());
  EXPECT_TRUE(Teams().m_isUsePveFormation);
  EXPECT_EQ(Teams().GetPvpTeamInfo().m_cacheList[1], 101);
  EXPECT_EQ(Teams().GetPvpTeamInfo().m_cacheList[2], 102);
  EXPECT_EQ(Panel().m_pvpHeroTeam[1]->GetItemSerId(), 102);
  // Closing saves both teams in one request.
  std::vector<protocol::UpdateFormationCS> saves;
  // Replaces the server's own answer to 1502 so that the decoded request can be inspected; it
  // still replies with success, which lets the window close.
  dev_.SetHandler(1502, [&saves](testkit::DevServer&, testkit::DevAccount&, const testkit::ReceivedRequest& req) {
    protocol::UpdateFormationCS msg;
    EXPECT_TRUE(protocol::Decode(req.body, msg));
    saves.push_back(msg);
    return testkit::ScriptReply::Frames({testkit::ScriptFrame::Ok(req.id)});
  });
  Tap(w->m_closeBtn.Get());
  ASSERT_TRUE(Replied(1502));
  ASSERT_EQ(saves.size(), 1u);
  // The PvE team changed by the tap on 102 and the PvP team by the copy, so both go into the
  // single request, along with the sharing flag.
  EXPECT_EQ(saves[0].formations.size(), 2u);
  EXPECT_TRUE(saves[0].usePVEFormation);
}

// Texts of the labels under an object, in order.
std::vector<std::string> Texts(const engine::GameObject* go) {
  std::vector<std::string> out;
  for (const uikit::UILabel* l : go->GetComponentsInChildren<uikit::UILabel>(true)) out.push_back(l->text());
  return out;
}

// Follows one drag from press to drop: the hold delay, the look of the copy, its tracking of the
// finger and the cleanup afterwards.
TEST_F(TeamEditor, AHeldCellFloatsACopyUnderTheFingerUntilItIsDroppedOnAPosition) {
  Start(4);
  QVTeamsWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // The window stack's start brought the drag cursor on its own camera.
  QVUICursor* cursor = QVUICursor::instance;
  ASSERT_NE(cursor, nullptr);
  ASSERT_NE(cursor->uiCamera.Get(), nullptr);
  EXPECT_TRUE(cursor->uiCamera->orthographic);
  engine::GameObject* cursorGo = cursor->gameObject();
  EXPECT_FALSE(cursorGo->activeInHierarchy());

  QVUICharacterBaseSlot* cell = Cell(103);
  const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(cell->gameObject());
  const uikit::Vector2 to = uikit::TouchDriver::ScreenPointOf(Panel().m_pveHeroTeam[2]->gameObject());
  uikit::TouchDriver::TouchDown(from);
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(cursorGo->activeInHierarchy());  // not held long enough yet
  // The copy is absent after 0.1 seconds and present after 0.2, so the hold delay lies between the
  // two.
  engine::Engine::RunFor(0.1);
  ASSERT_TRUE(cursorGo->activeInHierarchy());
  engine::GameObject* copy = cursor->m_copy.Get();
  ASSERT_NE(copy, nullptr);
  // The copy shows what the cell shows, drawn above it, and takes no touch.
  EXPECT_EQ(Texts(copy), Texts(cell->gameObject()));
  // Without this, two empty lists would also pass the comparison above.
  EXPECT_FALSE(Texts(copy).empty());
  const auto* cellSprite = cell->gameObject()->GetComponentInChildren<uikit::UISprite>();
  const auto* copySprite = copy->GetComponentInChildren<uikit::UISprite>();
  ASSERT_TRUE(cellSprite && copySprite);
  EXPECT_EQ(copySprite->depth, cellSprite->depth + 100);
  EXPECT_FLOAT_EQ(copy->transform().localScale.x, 1.2f);

  // It sits under the finger through its camera and follows it, on whole pixels.
  auto under = [&](uikit::Vector2 finger) {
    const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(cursorGo);
    // Half a pixel of tolerance allows for the rounding to whole pixels that is checked just
    // below.
    EXPECT_NEAR(at.x, finger.x, 0.5f);
    EXPECT_NEAR(at.y, finger.y, 0.5f);
    const engine::Vector3 local = cursorGo->transform().localPosition;
    EXPECT_EQ(local.x, std::nearbyint(local.x));
    EXPECT_EQ(local.y, std::nearbyint(local.y));
    EXPECT_EQ(local.z, -1000);
  };
  under(from);
  // The extra 0.3 puts a fraction into the target, so that the rounding has work to do.
  const uikit::Vector2 half{(from.x + to.x) / 2 + 0.3f, (from.y + to.y) / 2};
  uikit::TouchDriver::TouchMove(half);
  engine::Engine::RunFrame();
  under(half);
  // The same object has moved; the copy is not rebuilt while the finger travels.
  EXPECT_EQ(cursor->m_copy.Get(), copy);
  engine::GameObject* hit = uikit::TouchDriver::Raycast(half);
  // Walks up from whatever lies under the finger: neither the cursor nor a child of it may be hit,
  // or the copy would block the drop.
  for (const engine::GameObject* g = hit; g; g = g->parent()) EXPECT_NE(g, cursorGo);

  uikit::TouchDriver::TouchMove(to);
  uikit::TouchDriver::TouchUp(to);
  engine::Engine::RunFrame();
  // After the drop the cursor is hidden again and its copy is gone, while 103 sits at the position
  // under the finger.
  EXPECT_FALSE(cursorGo->activeInHierarchy());
  EXPECT_EQ(cursor->m_copy.Get(), nullptr);
  EXPECT_EQ(Panel().m_pveHeroTeam[2]->GetItemSerId(), 103);
}

}  // namespace
