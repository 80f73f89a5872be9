// The bond window against the dev server: the group level tried from the top,
// the bonus lines and their rounding, a member taken out or put in through
// the picker by sending the group's whole text, stored and counted once the
// server accepts it; the tabs and their level locks, the unlock and help
// popups, and the look and train buttons.

#include "client/creatures/bonds/bonds_test_support.h"
#include "client/creatures/bonds/qv_bond_kinds.h"
#include "client/creatures/bonds/qv_fetters_run.h"
#include "client/creatures/exchange/qv_exchange_page_util.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_down_formation_window.h"
#include "client/player/qv_player.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_system.h"

namespace {

// Fixture with one bond group, 31, made of species 600 and 601, whose condition and bonus rows are
// small enough to check by hand. SetUp installs the table for the whole process. A test then logs
// in with its creatures and group texts and only afterwards calls Open, so the window starts from
// known server data.
class BondWindow : public BondsTest {
 protected:
  void SetUp() override {
    BondsTest::SetUp();
    uikit::Localization::Set("test", {{"LEVEL", "Lv.{0}"},
                                      {"PERSON_1", "HP"},
                                      {"PERSON_2", "Atk"},
                                      {"PERSON_3", "Def"},
                                      {"PERSON_4", "SpA"},
                                      {"PERSON_5", "SpD"},
                                      {"PERSON_6", "Spe"},
                                      {"ACTIVITY_TITLE_594", "(active)"},
                                      {"ACTIVITY_TITLE_583", "nobody there"}});
    auto& t = UseTable();
    // Only 600 and 601 are in the group's set; 602 is known as a species but fits no position.
    for (int32_t id : {600, 601, 602}) AddSpecies(t, id);
    auto table = std::make_shared<LocalDataProto::QVPropertyInfo>();
    auto& g = table->m_VxGroupList.emplace_back();
    g.m_groupId = 31;
    g.m_groupName = "Riverkin";
    g.m_setId = 1;
    g.m_vxGroupType = 1;
    // One bonus row for each of levels 1 to 3. No fourth bonus is given, and the arrow test
    // expects 3 as the highest level although a fourth condition id is set below.
    g.m_abilityIncrease_1 = 101;
    g.m_abilityIncrease_2 = 102;
    g.m_abilityIncrease_3 = 103;
    g.m_abilityCondition_1 = 201;
    g.m_abilityCondition_2 = 202;
    g.m_abilityCondition_3 = 203;
    g.m_abilityCondition_4 = 204;  // no such row: passed over
    auto& set = table->m_VxGroupSetList.emplace_back();
    set.m_setId = 1;
    // Two positions, so a full member text holds two creature ids, such as "1,2", in the order of
    // the species ids below.
    set.m_setNum = 2;
    set.m_vxId_1 = 600;
    set.m_vxId_2 = 601;
    // Each tuple is row id, quality need, star need. Level 3 asks for less quality than level 2 (1
    // against 3) but more stars, so a group can meet 3 while failing 2. That gap is what tells a
    // search from the top apart from one climbing up from level 1.
    for (auto [id, q, s] : {std::tuple{201, 1, 1}, {202, 3, 1}, {203, 1, 3}}) {
      auto& c = table->m_VxGroupAbilityCondList.emplace_back();
      c.m_abilityCondtionId = id;
      c.m_qualityNeed = q;
      c.m_starNeed = s;
    }
    // Writes the pairs into the numbered type and percent fields in order. It takes at most six
    // pairs, the size of the two pointer arrays; fields past the last pair keep their defaults.
    auto bonus = [&](int32_t id, std::vector<std::pair<int32_t, float>> pairs) {
      auto& b = table->m_VxGroupAbilityList.emplace_back();
      b.m_groupIncreaseId = id;
      int32_t* types[] = {&b.m_groupIType_1, &b.m_groupIType_2, &b.m_groupIType_3, &b.m_groupIType_4, &b.m_groupIType_5, &b.m_groupIType_6};
      float* values[] = {&b.m_increasePercent_1, &b.m_increasePercent_2, &b.m_increasePercent_3,
                         &b.m_increasePercent_4, &b.m_increasePercent_5, &b.m_increasePercent_6};
      for (size_t k = 0; k < pairs.size(); ++k) {
        *types[k] = pairs[k].first;
        *values[k] = pairs[k].second;
      }
    };
    // The values sit on both sides of the rounding edge: 0.125 gives 12.5 + 0.5 = 13, while 0.1249
    // gives 12.49 + 0.5 = 12.99, cut to 12. The zero type in third place ends the row, so the 0.5
    // for type 5 after it must not show.
    bonus(101, {{1, 0.125f}, {3, 0.1249f}, {0, 0.5f}, {5, 0.5f}});
    bonus(102, {{6, 0.2f}});
    bonus(103, {{2, 0.05f}});
    // The fixture holds the same object the window reads, so a test or a derived fixture can still
    // change rows after this SetUp.
    property_ = table;
    auto tables = std::make_shared<QVUIConfigTables>();
    tables->m_QVPropertyInfo = table;
    QVUIConfigTables::SetCurrent(tables);
    // The UI system's own handler keeps the groups of 1741, as in the client.
    events::Messenger::AddListener<RspMsgCntx>(QVMacro::CST_NETWORK_CMD, this + 2, [](const RspMsgCntx& rsp) {
      // The listener is registered for a general network event, so the type check lets only the
      // group list through to the UI system.
      if (static_cast<int32_t>(rsp.msgType) == 1741) QVUISystem::Instance()->OnSystemShopResp(rsp);
    });
  }
  // The table set is global, so an empty one replaces it; otherwise group 31 would still be there
  // for later tests.
  void TearDown() override {
    QVUIConfigTables::SetCurrent(std::make_shared<QVUIConfigTables>());
    BondsTest::TearDown();
  }
  // Sets the two values the condition rows compare, quality and star.
  static protocol::Card Graded(int64_t id, int32_t species, int32_t quality, int32_t star) {
    protocol::Card c = MakeCard(id, species, 10);
    c.quality = quality;
    c.star = star;
    return c;
  }
  // Spawns the window prefab directly, without the UI system, and runs one frame before handing it
  // out so that callers read a window that has started. Returns null when the prefab can't be
  // spawned.
  QVFettersRun* Open() {
    QVBondKinds::Register();
    engine::GameObject* go = qvexchange::Spawn("Windows/QVFetters", nullptr, {0, 0, 0}, {1, 1, 1}, "test");
    engine::Engine::RunFrame();
    return go ? go->GetComponent<QVFettersRun>() : nullptr;
  }
  static std::string Line(QVFettersRun* w, size_t i) { return w->m_Label[i]->text(); }
  std::shared_ptr<LocalDataProto::QVPropertyInfo> property_;
};

TEST_F(BondWindow, TheLevelIsTriedFromTheTopAndAMissingOrUnownedMemberGivesNone) {
  // GetGroupLv is static and works from the owned creatures, so no window is opened here. Creature
  // 5 has quality 0 and star 0, below even the level-1 row.
  Own({Graded(1, 600, 1, 3), Graded(2, 601, 2, 4), Graded(3, 600, 3, 1), Graded(4, 601, 3, 1), Graded(5, 600, 0, 0)});
  struct Case {
    std::string members;
    int32_t level;
  };
  // For "1,2" the missing row 204 is skipped, then row 203 (quality 1, star 3) is met by 1/3 and
  // 2/4, giving 3. For "3,4" one star fails row 203, but quality 3 meets row 202, giving 2.
  for (const Case& c : {Case{"1,2", 3},    // level 3 met, level 2 not: 3
                        Case{"3,4", 2},    // quality 3, star 1
                        Case{"1,0", 0},    // an empty position
                        Case{"1,99", 0},   // a member not owned
                        Case{"5,2", 0}}) {  // below the level-1 need
    protocol::Group g;
    g.groupId = 31;
    g.info = c.members;
    EXPECT_EQ(QVFettersRun::GetGroupLv(g), c.level) << c.members;
  }
  // Without a level-1 row a group below level 2 has no level.
  property_->m_VxGroupAbilityCondList.erase(property_->m_VxGroupAbilityCondList.begin());
  // The erased front row is 201, the first one SetUp added. "5,2" fails rows 203 and 202 on
  // creature 5, and then finds no level-1 row to meet.
  protocol::Group plain;
  plain.groupId = 31;
  plain.info = "5,2";
  EXPECT_EQ(QVFettersRun::GetGroupLv(plain), 0);
}

TEST_F(BondWindow, BonusLinesRoundHalfUpStopAtAZeroTypeAndTheArrowsStayWithinTheGroup) {
  LogIn([](testkit::DevAccount& acc) {
    acc.game.creatures = {Graded(1, 600, 1, 3), Graded(2, 601, 2, 4)};
    acc.bonds.groups[31] = "1,2";
  });
  QVFettersRun* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_nowGrounpId, 31);
  EXPECT_EQ(w->m_nowGrounpLv, 3);
  EXPECT_EQ(w->m_maxGrounpLv, 3);
  // The window opened at the group's own level 3; two taps on the left arrow bring it to 1, where
  // bonus row 101 applies.
  Tap(w->m_Obj[8].Get());
  Tap(w->m_Obj[8].Get());
  EXPECT_EQ(w->m_nowGrounpLv, 1);
  // The labels have a fixed stat order that differs from the type numbers: type 3 fills the second
  // line, Atk, and type 2 the last, Spe. SpD stays at 0 because its pair comes after the zero
  // type.
  EXPECT_EQ((std::vector<std::string>{Line(w, 0), Line(w, 1), Line(w, 2), Line(w, 3), Line(w, 4), Line(w, 5)}),
            (std::vector<std::string>{"HP +13%", "Atk +12%", "SpA +0%", "Def +0%", "SpD +0%", "Spe +0%"}));
  // Members meet level 1: the title carries the active mark.
  EXPECT_EQ(Line(w, 8), "Riverkin  Lv.1 (active)");
  // Two taps are enough to get from 1 to 3; the other two show that the arrow stops at the highest
  // level.
  for (int i = 0; i < 4; ++i) Tap(w->m_Obj[9].Get());
  EXPECT_EQ(w->m_nowGrounpLv, 3);
  EXPECT_EQ(Line(w, 5), "Spe +5%");
  // HP was 13% at level 1. Row 103 has no HP pair, so the line must fall back to 0 and not keep
  // the earlier value.
  EXPECT_EQ(Line(w, 0), "HP +0%");
}

TEST_F(BondWindow, TakingOutSendsTheWholeTextWhichIsStoredAndCountedAfterTheServerAccepts) {
  LogIn([](testkit::DevAccount& acc) {
    acc.game.creatures = {Graded(1, 600, 1, 3), Graded(2, 601, 2, 4)};
    acc.bonds.groups[31] = "1,2";
  });
  ASSERT_TRUE(QVUIDataMgr::Instance()->GetPetIsFetters(2));
  QVFettersRun* w = Open();
  // Selects position 2 first, since the take-out button acts on the selected position.
  Tap(w->m_Obj[12].Get()->Find("Pos2"));
  Tap(w->m_Obj[6].Get());
  ASSERT_TRUE(Replied(1742));
  // The reply has arrived by now; the extra time lets the client apply it before the stored group
  // is read.
  engine::Engine::RunFor(0.3);
  const auto sent = Requests<protocol::UpdateGroupCS>(1742);
  ASSERT_EQ(sent.size(), 1u);
  // The emptied position stays in the text as 0, so member 1 keeps its place in front of it.
  EXPECT_EQ(sent[0].info.value_or(""), "1,0");
  EXPECT_EQ(QVFettersRun::GetGroup(31)->info.value_or(""), "1,0");
  EXPECT_TRUE(QVUIDataMgr::Instance()->GetPetIsFetters(1));
  EXPECT_FALSE(QVUIDataMgr::Instance()->GetPetIsFetters(2));
  // With a gap the group has no level, so its list cell changes from the level mark to the other
  // button.
  engine::GameObject* cell = w->m_DicObjIcon1[31].Get();
  EXPECT_TRUE(cell->FindDeep("CanBtn")->activeSelf());
  EXPECT_FALSE(cell->FindDeep("LvBtn")->activeSelf());
  // The position is empty now: taking out again is refused here.
  Tap(w->m_Obj[6].Get());
  EXPECT_EQ(Popup(), "nobody there");
  // The count covers the whole test, so it still being 1 shows that the second tap sent nothing.
  EXPECT_EQ(Requests<protocol::UpdateGroupCS>(1742).size(), 1u);
}

// More groups of every type, three of them locked behind their unlock rows.
class BondTabs : public BondWindow {
 protected:
  void SetUp() override {
    BondWindow::SetUp();
    uikit::Localization::Set("test", {{"LEVEL", "Lv.{0}"},
                                      {"ACTIVITY_TITLE_579", "Reach Lv.{0}"},
                                      {"ACTIVITY_TITLE_580", "Clear chapter {0}"},
                                      {"ACTIVITY_TITLE_581", "Finish &"},
                                      {"ACTIVITY_TITLE_583", "nobody there"},
                                      {"ACTIVITY_TITLE_598", "Attack bonds at Lv.{0}"},
                                      {"ACTIVITY_TITLE_599", "Defence bonds at Lv.{0}"}});
    // Each tuple is group id, tab type, unlock row id, condition type and its argument: level 20,
    // chapter 30, quest 9001, and for group 35 a condition type 9 for which the popup text is
    // expected to be empty.
    for (auto [id, type, unlock, condType, args] : {std::tuple{32, 2, 302, 1, 20}, {33, 3, 303, 2, 30},
                                                    {34, 1, 304, 3, 9001}, {35, 1, 305, 9, 7}}) {
      // A copy of group 31, so the new groups share its set, conditions and bonuses and differ
      // only in the fields set below.
      auto& g = property_->m_VxGroupList.emplace_back(property_->m_VxGroupList.front());
      g.m_groupId = id;
      g.m_vxGroupType = type;
      g.m_groupUnlockCondition = unlock;
      g.m_groupName = "Group" + std::to_string(id);
      auto& u = property_->m_VxGroupUnlockCondList.emplace_back();
      u.m_unlockConditionId = unlock;
      u.m_conditionType_1 = condType;
      u.m_conditionArgs_1 = args;
    }
    // The quest list belongs to a shared instance and outlives the test, which is why TearDown
    // clears it.
    auto& task = QVTaskDataMgr::SharedInstance()->m_questCntx->m_taskList.emplace_back();
    task.questId = 9001;
    task.questName = "Lanternfall Errand";
  }
  // Closes the windows while the tables are still installed; the base TearDown swaps those out
  // afterwards. The character window may be left over from the train button, and another test
  // relies on there being none.
  void TearDown() override {
    QVTaskDataMgr::SharedInstance()->m_questCntx->m_taskList.clear();
    QVUISystem::Instance()->DelUI("QVFetters");
    if (QVCharacterWindow::m_self) engine::DestroyImmediate(QVCharacterWindow::m_self->gameObject());
    BondWindow::TearDown();
  }
  // Opens the window through the UI system, unlike Open. The player level is set first because the
  // tab locks are expected to match it as soon as the window stands.
  QVFettersRun* Show(int32_t playerLv) {
    QVPlayer::sharedInstance()->SetLv(playerLv);
    QVBondKinds::Register();
    QVUISystem::Instance()->ShowUI("QVFetters");
    engine::Engine::RunFrame();
    return QVFettersRun::m_self;
  }
  static std::vector<int32_t> Listed(QVFettersRun* w) {
    std::vector<int32_t> out;
    // The map is ordered by group id, so the result is sorted whatever the order in the list.
    // Cells whose object is gone are left out.
    for (auto& [id, cell] : w->m_DicObjIcon1)
      if (cell) out.push_back(id);
    return out;
  }
  static engine::GameObject* Picker(QVFettersRun* w) {
    // Looks up with find, because operator[] would add an empty entry to the window's own map.
    // Null means no picker is open.
    auto it = w->m_DicObjIcon5.find(0);
    return it == w->m_DicObjIcon5.end() ? nullptr : it->second.Get();
  }
  // The creature each picker cell's icon shows, by serial id.
  static std::vector<std::string> Candidates(engine::GameObject* picker) {
    // A cell without a creature counts as serial id 0, so a wrongly filled icon shows up in the
    // comparison instead of being skipped.
    std::vector<std::string> out;
    if (engine::GameObject* grid = picker ? picker->FindDeep("Grid") : nullptr)
      for (engine::GameObject* cell : grid->children()) {
        const auto* slot = cell->GetComponentInChildren<QVUICharacterBaseSlot>(true);
        const int64_t shown = slot && slot->m_itemData ? slot->m_itemData->GetSerId() : 0;
        out.push_back(std::to_string(shown) + (cell->FindChild("Formation")->activeSelf() ? " in a team" : ""));
      }
    return out;
  }
};

TEST_F(BondTabs, TabsListTheirTypesAndTheLockedOnesTellTheLevelThatOpensThem) {
  LogIn([](testkit::DevAccount& acc) {
    acc.game.creatures = {Graded(1, 600, 1, 3), Graded(2, 601, 2, 4)};
    acc.bonds.groups[31] = "1,2";
  });
  QVFettersRun* w = Show(25);
  ASSERT_NE(w, nullptr);
  // Attack opens at 20, defence at 30.
  EXPECT_TRUE(w->m_Obj[3]->activeSelf());
  // Each of these two tabs has an open and a locked object, 3 and 21 for attack, 4 and 22 for
  // defence, and exactly one of each pair is active. Level 25 lies between the two limits, so both
  // states are seen at once.
  EXPECT_FALSE(w->m_Obj[21]->activeSelf());
  EXPECT_FALSE(w->m_Obj[4]->activeSelf());
  EXPECT_TRUE(w->m_Obj[22]->activeSelf());
  EXPECT_EQ(Listed(w), (std::vector<int32_t>{31, 32, 33, 34, 35}));

  const struct {
    size_t tab;
    std::vector<int32_t> listed;
    std::string popup;
  } steps[] = {
      {2, {31, 34, 35}, ""},
      {3, {32}, ""},
      {22, {32}, "Defence bonds at Lv.30"},
      {1, {31, 32, 33, 34, 35}, ""},
  };
  // The order of the steps matters: the locked defence tab is tapped while the attack list is up,
  // and that list must stay. The old popup is destroyed before each tap so that its text can't be
  // taken for a new one.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.tab);
    if (QVPopupWindow::m_self) engine::DestroyImmediate(QVPopupWindow::m_self->gameObject());
    Tap(w->m_Obj[s.tab].Get());
    EXPECT_EQ(Listed(w), s.listed);
    EXPECT_EQ(Popup(), s.popup);
  }
  EXPECT_EQ(w->m_FettersType, QVFettersRun::FETTERS_TYPE_ALL);

  // Below both levels the attack tab is locked too.
  QVUISystem::Instance()->DelUI("QVFetters");
  engine::Engine::RunFrame();
  w = Show(10);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->m_Obj[3]->activeSelf());
  Tap(w->m_Obj[21].Get());
  EXPECT_EQ(Popup(), "Attack bonds at Lv.20");
  EXPECT_EQ(w->m_FettersType, QVFettersRun::FETTERS_TYPE_ALL);
}

TEST_F(BondTabs, ALockedGroupOpensItsUnlockPopupAndTheHelpOpensAndCloses) {
  LogIn([](testkit::DevAccount& acc) {
    acc.game.creatures = {Graded(1, 600, 1, 3), Graded(2, 601, 2, 4)};
    acc.bonds.groups[31] = "1,2";
  });
  QVFettersRun* w = Show(25);
  ASSERT_NE(w, nullptr);
  const struct {
    int32_t group;
    std::string text;
  } cases[] = {{32, "Reach Lv.20"}, {33, "Clear chapter 30"}, {34, "Finish Lanternfall Errand"}, {35, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    engine::GameObject* cell = w->m_DicObjIcon1[c.group].Get();
    EXPECT_TRUE(cell->FindDeep("LockBtn")->activeSelf());
    Tap(cell);
    EXPECT_TRUE(w->m_Obj[11]->activeSelf());
    EXPECT_EQ(Line(w, 9), c.text);
    EXPECT_EQ(w->m_nowGrounpId, 31);  // a locked group is not selected
    // Closes the popup again, so each case starts from a hidden one.
    Tap(w->m_Obj[10].Get());
    EXPECT_FALSE(w->m_Obj[11]->activeSelf());
  }
  Tap(w->m_Obj[18].Get());
  EXPECT_TRUE(w->m_Obj[19]->activeSelf());
  Tap(w->m_Obj[20].Get());
  EXPECT_FALSE(w->m_Obj[19]->activeSelf());
}

TEST_F(BondTabs, ThePickerOffersOnlyFitFreeCreaturesAndATeamMemberOnceTakenOut) {
  LogIn([](testkit::DevAccount& acc) {
    // The first creature leads the PvE team.
    acc.game.creatures = {Graded(6, 601, 2, 2), Graded(1, 600, 1, 3), Graded(2, 601, 2, 4), Graded(3, 601, 0, 0),
                          Graded(7, 600, 3, 3), Graded(8, 601, 3, 3)};
    // Position 2 of group 31 is free and asks for species 601. Creatures 1 and 7 are of species
    // 600, 3 is below the level-1 condition, and 8 already stands in group 32, which leaves 6 and
    // 2 for the picker.
    acc.bonds.groups[31] = "1,0";
    acc.bonds.groups[32] = "0,8";
  });
  QVFettersRun* w = Show(25);
  ASSERT_NE(w, nullptr);
  engine::GameObject* pos2 = w->m_Obj[12]->Find("Pos2");
  // The member icon is a child named "0"; it is absent as long as the position is empty.
  ASSERT_EQ(pos2->FindChild("0"), nullptr);
  Tap(pos2);
  EXPECT_EQ(w->m_pos, 2);
  EXPECT_EQ(Candidates(Picker(w)), (std::vector<std::string>{"6 in a team", "2"}));

  // A confirm with nothing picked sends nothing.
  Tap(Picker(w)->FindDeep("YesBtn"));
  engine::Engine::RunFrame();
  EXPECT_EQ(Picker(w), nullptr);
  EXPECT_TRUE(Requests<protocol::UpdateGroupCS>(1742).empty());

  // The team member is taken out first, then it stands picked.
  Tap(pos2);
  // The first cell is creature 6, the one in a team. The pointer is kept because the same cell is
  // checked again after the take-out.
  engine::GameObject* teamCell = Picker(w)->FindDeep("Grid")->children()[0];
  Tap(teamCell);
  auto takeOut = engine::FindObjectsOfType<QVDownFormationWindow>();
  ASSERT_EQ(takeOut.size(), 1u);
  engine::Engine::RunFrame();
  Tap(takeOut[0]->m_confirmBtn.Get());
  // The pick waits for this reply: the creature has to be out of the team before its cell is
  // marked as selected.
  ASSERT_TRUE(Replied(1501));
  engine::Engine::RunFor(0.3);
  EXPECT_FALSE(teamCell->FindChild("Formation")->activeSelf());
  EXPECT_TRUE(teamCell->FindChild("Select")->activeSelf());
  EXPECT_EQ(w->m_selectPetId, 6);
  // The flag raised by the take-out has been used up by the window's team update.
  EXPECT_FALSE(QVFettersRun::downPet());

  Tap(Picker(w)->FindDeep("YesBtn"));
  ASSERT_TRUE(Replied(1742));
  engine::Engine::RunFor(0.3);
  const auto sent = Requests<protocol::UpdateGroupCS>(1742);
  ASSERT_EQ(sent.size(), 1u);
  // The picked id replaces the 0 in position 2, and the member in position 1 is sent along
  // unchanged.
  EXPECT_EQ(sent[0].info.value_or(""), "1,6");
  EXPECT_EQ(QVFettersRun::GetGroup(31)->info.value_or(""), "1,6");
  EXPECT_TRUE(QVUIDataMgr::Instance()->GetPetIsFetters(6));
  engine::GameObject* memberIcon = pos2->FindChild("0");
  ASSERT_NE(memberIcon, nullptr);
  auto* memberSlot = memberIcon->GetComponent<QVUICharacterBaseSlot>();
  ASSERT_TRUE(memberSlot && memberSlot->m_itemData);
  EXPECT_EQ(memberSlot->m_itemData->GetSerId(), 6);

  // A filled position opens no picker; look and train act on its member.
  Tap(pos2);
  EXPECT_EQ(Picker(w), nullptr);
  {
    // Records the look request. Its block ends before the train button is tapped, and that button
    // opens a real character window.
    testkit::FakeScreens screens;
    Tap(w->m_Obj[5].Get());
    ASSERT_EQ(screens.shownCreatures.size(), 1u);
    EXPECT_EQ(screens.shownCreatures[0].first.id, 6);
  }
  Tap(w->m_Obj[7].Get());
  ASSERT_NE(QVCharacterWindow::m_self, nullptr);
}

TEST_F(BondTabs, LookTrainAndTakeOutOnAnEmptyPositionAreRefused) {
  LogIn([](testkit::DevAccount& acc) {
    acc.game.creatures = {Graded(1, 600, 1, 3)};
    acc.bonds.groups[31] = "1,0";
  });
  QVFettersRun* w = Show(25);
  ASSERT_NE(w, nullptr);
  // Tapping the empty position selects it and opens the picker; closing that with NoBtn leaves the
  // position selected for the three buttons below.
  Tap(w->m_Obj[12]->Find("Pos2"));
  Tap(Picker(w)->FindDeep("NoBtn"));
  EXPECT_EQ(Picker(w), nullptr);
  for (size_t button : {5u, 6u, 7u}) {
    SCOPED_TRACE(button);
    // All three buttons give the same text, so a popup left from the previous button would hide
    // one that gave none.
    if (QVPopupWindow::m_self) engine::DestroyImmediate(QVPopupWindow::m_self->gameObject());
    Tap(w->m_Obj[button].Get());
    EXPECT_EQ(Popup(), "nobody there");
  }
  EXPECT_EQ(QVCharacterWindow::m_self, nullptr);
  EXPECT_TRUE(Requests<protocol::UpdateGroupCS>(1742).empty());
}

}  // namespace
