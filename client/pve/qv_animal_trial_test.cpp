// The animal trials against the dev server, driven by touches: the trial
// items in order and the kept choice, the start refused for an empty team, a
// run on floor 2 played on the battle screen, the reward window's layouts,
// and the rank window's own entry.
#include <gtest/gtest.h>

#include "client/startup/activities_test_support.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/pve/qv_animal_trial.h"

namespace {

using activities_test::ActivitiesTest;
using activities_test::HttpMgr;

// The expected list order is Moss, Dune, Tide, Ember, which is 38002, 38004, 38003, 38001. A list
// sorted by id alone would therefore fail the first test.
constexpr int32_t kEmber = 38001, kMoss = 38002, kTide = 38003, kDune = 38004;

protocol::ItemMsg Item(int32_t id, int32_t count) {
  protocol::ItemMsg i;
  i.itemId = id;
  i.itemCount = count;
  return i;
}

class TrialTest : public ActivitiesTest {
 protected:
  // The team is a text of six creature ids, with 0 for an empty place. The edit runs after the
  // defaults are set, so a test can replace any of them.
  void LogInWithTrial(const std::string& team, const std::function<void(testkit::DevAccount&)>& edit = {}) {
    LogInAt(50, [&](testkit::DevAccount& acc) {
      // Tide has three pieces and the others one, so a single use of Moss is enough to empty its
      // entry in the bag.
      for (int32_t id : {kEmber, kMoss, kTide, kDune}) acc.game.backpack.push_back(Item(id, id == kTide ? 3 : 1));
      protocol::Formation f;
      f.type = FORMATION_PVP_ANIMAT;
      f.info = team;
      acc.game.formations.push_back(f);
      protocol::Enemy e;
      e.id = 1;
      e.enemyId = 501;
      e.petId = 1005;
      e.level = 2;
      acc.trial.floor = 2;
      acc.trial.floorEnemies[2] = {e};
      acc.trial.rewardItems = {Item(40001, 2)};
      if (edit) edit(acc);
    });
  }
  // Returns null when the window can't be made or its state never arrives. The two frames after
  // the reply let the window fill before a test reads it.
  MythicalAnimalTrial* Open() {
    if (!MythicalAnimalTrial::CreatWindow() || !Replied(22008)) return nullptr;
    engine::Engine::RunFrame();
    engine::Engine::RunFrame();
    return MythicalAnimalTrial::GetInstance();
  }
  // Reads the order from the grid's children, whose names are the item ids. A child with another
  // kind of name would make stoi throw and fail the test.
  static std::vector<int32_t> Listed(MythicalAnimalTrial* w) {
    std::vector<int32_t> ids;
    engine::GameObject* grid = w->m_DicScroll.at(0)->FindChild("Grid");
    for (size_t i = 0; i < grid->childCount(); ++i) ids.push_back(std::stoi(grid->GetChild(i)->name()));
    return ids;
  }
  bool Confirm() { return TapQuery(true); }
};

// Covers both halves of the choice: the first listed item is taken on opening, and a tapped one
// stays through refreshes until it is no longer owned.
TEST_F(TrialTest, TrialItemsAreListedByQualityThenIdAndTheChoiceOutlivesARefresh) {
  LogInWithTrial("91001,0,0,0,0,0");
  MythicalAnimalTrial* w = Open();
  ASSERT_NE(w, nullptr) << quiet.Dump();
  EXPECT_EQ(Listed(w), (std::vector<int32_t>{kMoss, kDune, kTide, kEmber}));
  EXPECT_EQ(w->m_selectObjId, kMoss);
  EXPECT_EQ(Text(w->m_DicObj.at(kTide).Get(), "NameAnimat"), "Tide Totem");
  EXPECT_TRUE(w->m_goAnima->activeSelf());
  EXPECT_FALSE(w->m_getRewardBtn->activeSelf());
  ASSERT_TRUE(Tap(w->m_DicObj.at(kDune).Get()));
  EXPECT_EQ(w->m_selectObjId, kDune);
  // The old entry must lose its mark as the new one gains it, or two items would look chosen.
  EXPECT_FALSE(w->m_DicObj.at(kMoss)->FindChild("Select")->activeSelf());

  // A refresh keeps the choice while it is owned, else takes the first; none left: no choice.
  w->SetWebData();
  engine::Engine::RunFrame();
  EXPECT_EQ(w->m_selectObjId, kDune);
  EXPECT_TRUE(w->m_DicObj.at(kDune)->FindChild("Select")->activeSelf());
  auto* items = QVItemDataMgr::SharedInstance();
  auto drop = [&](int32_t id) {
    // Loops over a copy, since RemovePbItem changes the manager's list while the loop runs.
    for (const auto& e : std::vector<QVItemDataMgr::Entry>(items->GetPbItemList()))
      if (e && e->itemId == id) items->RemovePbItem(*e);
  };
  drop(kDune);
  w->SetWebData();
  engine::Engine::RunFrame();
  EXPECT_EQ(w->m_selectObjId, kMoss);
  // Empties the bag of trial items, so the refresh has no first item to fall back on and the
  // choice becomes 0.
  for (int32_t id : {kEmber, kMoss, kTide}) drop(id);
  w->SetWebData();
  engine::Engine::RunFrame();
  EXPECT_EQ(w->m_selectObjId, 0);
  EXPECT_TRUE(w->m_noAnimaItem->activeSelf());
  ASSERT_TRUE(Tap(w->m_goAnima.Get()));
  EXPECT_EQ(Popup(), "Choose a trial item first.");
}

// Team texts: only owned creatures go into the start; none owned stops it.
TEST_F(TrialTest, TheStartCarriesTheOwnedCreaturesOfTheTeamTextOrStopsWithoutAny) {
  // Creature 555 isn't owned, so this team text has an entry and yet gives no creature to send.
  LogInWithTrial("0,555,0,0,0,0");
  MythicalAnimalTrial* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Tap(w->m_goAnima.Get()));
  EXPECT_EQ(QueryText(), "Start the trial with Moss Totem?");
  ASSERT_TRUE(Confirm());
  // The team is checked after the player confirms: the question still appears, then the popup, and
  // no 22010 goes out.
  EXPECT_EQ(Popup(), "The trial team is empty.");
  EXPECT_EQ(Requests(22010), 0u);
  // Changes the stored team while the window stays open. The next tap must read it afresh; 555 is
  // still in it to show that an unowned id is dropped beside an owned one.
  QVUIDataMgr::Instance()->SetFormationAnimat("0,555,0,91001,0,0");
  // The refused start must not have used up the item.
  ASSERT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kMoss), 1);
  ASSERT_TRUE(Tap(w->m_goAnima.Get()));
  ASSERT_TRUE(Confirm());
  ASSERT_TRUE(Replied(22010));
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kMoss), 0) << "the item used leaves the bag with the reply";
  const auto starts = dev.Account(pve_test::kAccount)->trial.starts;
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].itemId, kMoss);
  // Of "0,555,0,91001,0,0" just 91001 is left: the zeros and 555 don't reach the request.
  EXPECT_EQ(starts[0].petIs, std::vector<int64_t>{91001});
  ASSERT_EQ(starts[0].fights.size(), 1u);
  EXPECT_EQ(starts[0].fights[0].cardId, 91001);
  // The capacity is worked out by the client, so the test asks for a positive number and not an
  // exact one.
  EXPECT_GT(starts[0].fights[0].fightingCapacity, 0);
}

// Follows one run from start to reward. The account is on floor 2, and the battle screen must open
// with 11 as its trial number.
TEST_F(TrialTest, ARunOnFloorTwoCountsFromElevenAndItsRewardIsOfferedOnReturn) {
  LogInWithTrial("91001,0,0,0,0,0", [](testkit::DevAccount& acc) { acc.trial.rewardItemId = kEmber; });
  MythicalAnimalTrial* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Tap(w->m_goAnima.Get()));
  ASSERT_TRUE(Confirm());
  ASSERT_TRUE(Replied(22010));
  EXPECT_EQ(QVUIDataMgr::Instance()->animalTrialFloor(), 2);
  // The battle loads over several frames, so the test waits for the entity manager first and then
  // for the number on the battle screen.
  ASSERT_TRUE(FramesUntil([] { return QVBattleEntityManager::GetInstance() != nullptr; })) << quiet.Dump();
  ASSERT_TRUE(FramesUntil([] {
    auto* hud = QVBattleUICtrl::SharedInstance();
    return hud && hud->m_animalTrialNum && hud->m_animalTrialNum->text() == "11";
  })) << quiet.Dump();
  ASSERT_TRUE(WinBattleOnScreen());
  // The first 22008 came from Open, so a count of two shows that the window asked for its state
  // again after the battle.
  ASSERT_TRUE(FramesUntil([&] { return MythicalAnimalTrial::GetInstance() && Requests(22008) == 2; })) << quiet.Dump();
  // The earlier pointer belongs to the window from before the battle and must not be used any
  // more.
  w = MythicalAnimalTrial::GetInstance();
  ASSERT_TRUE(FramesUntil([&] { return w->m_getRewardBtn->activeSelf(); }));
  EXPECT_FALSE(w->m_goAnima->activeSelf());

  // The tap sends award type 0, and the reward panel opens on the reply. The take further down
  // sends type 1, which gives the recorded pair 0, 1.
  ASSERT_TRUE(Tap(w->m_getRewardBtn.Get()));
  ASSERT_TRUE(Replied(22012));
  ASSERT_TRUE(FramesUntil([&] { return w->m_rewardWindowTran->FindChild("QVAnimaReWard") != nullptr; }));
  auto* reward = w->m_rewardWindowTran->FindChild("QVAnimaReWard")->GetComponent<QVAnimalTrialReward>();
  EXPECT_TRUE(reward->m_twoItems->activeSelf());
  EXPECT_FALSE(reward->m_oneItems->activeSelf());
  EXPECT_EQ(reward->m_twoRewardLvNum->text(), "2");
  // Taking it closes the window at once and puts the reward in the bag; the new state opens none.
  const int32_t potions = QVItemDataMgr::SharedInstance()->GetPbItemCount(40001);
  ASSERT_TRUE(Tap(reward->m_twoGetReward.Get()));
  ASSERT_TRUE(Replied(22012));
  // Frames pass after the reply so that a panel wrongly opened by the new state would be there for
  // the check.
  engine::Engine::RunFrame();
  engine::Engine::RunFrame();
  // The two extra pieces are the account's reward items, set to 40001 with a count of 2.
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(40001), potions + 2);
  EXPECT_EQ(w->m_rewardWindowTran->FindChild("QVAnimaReWard"), nullptr);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->trial.awardTypes, (std::vector<int32_t>{0, 1}));
  // Taking the reward moves the account from floor 2 to 3.
  EXPECT_EQ(dev.Account(pve_test::kAccount)->trial.floor, 3);
}

TEST_F(TrialTest, TheRewardWindowShowsTwoChoicesForAnItemAndOneWithout) {
  // The first pass logs in and the second only edits the account, so both layouts are seen in one
  // session. An item id of 0 stands for a run without a reward item.
  for (auto [itemId, two] : std::vector<std::pair<int32_t, bool>>{{kEmber, true}, {0, false}}) {
    SCOPED_TRACE(itemId);
    if (itemId == kEmber)
      LogInWithTrial("91001,0,0,0,0,0", [](testkit::DevAccount& acc) {
        acc.trial.isGet = true;
        acc.trial.rewardItemId = kEmber;
      });
    else
      dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.trial.rewardItemId = 0; });
    // With isGet set, opening the window is enough to bring up the reward panel; no button is
    // tapped.
    MythicalAnimalTrial* w = Open();
    ASSERT_NE(w, nullptr);
    engine::GameObject* root = w->m_rewardWindowTran->FindChild("QVAnimaReWard");
    ASSERT_NE(root, nullptr);
    auto* reward = root->GetComponent<QVAnimalTrialReward>();
    EXPECT_EQ(reward->m_twoItems->activeSelf(), two);
    EXPECT_EQ(reward->m_oneItems->activeSelf(), !two);
    // The label of the single layout is filled in both passes, even while that layout is hidden.
    EXPECT_EQ(reward->m_oneRewardLvNum->text(), "2");
    // A second refresh makes no second reward window.
    w->SetWebData();
    engine::Engine::RunFrame();
    EXPECT_EQ(w->m_rewardWindowTran->childCount(), 1u);
    // The reward window covers the trial window's buttons.
    EXPECT_NE(uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(w->m_CloseBtn.Get())), w->m_CloseBtn.Get());
    // Called directly because a tap can't reach the covered close button.
    w->OnClicCloseUIButton();
    engine::Engine::RunFrame();
  }
}

// Makes an entry with its player part filled in; a plain RankingsItem has none until emplace
// creates it.
protocol::RankingsItem Rank(int32_t ranking, const std::string& name, int32_t lv, int32_t vip, int32_t score) {
  protocol::RankingsItem r;
  r.ranking = ranking;
  auto& p = r.pinfo.emplace();
  p.name = name;
  p.lv = lv;
  p.vipLv = vip;
  p.iconUrl = "head_2";
  r.rankScore = score;
  return r;
}

// The own player is matched by more than the name. With VIP 4 in the later entries, rankings 0, 2
// and 7 match and the last gives "7". With VIP 5 only the entry of ranking 0 is left, which shows
// "Unranked".
TEST_F(TrialTest, TheOwnAllServerRankIsTheLastMatchingEntryOfTheSamePlayer) {
  struct Case {
    int32_t laterVip;
    std::string shown;
  };
  bool loggedIn = false;
  for (const Case& c : std::vector<Case>{{4, "7"}, {5, "Unranked"}}) {
    SCOPED_TRACE(c.shown);
    auto lists = [&](testkit::DevAccount& acc) {
      protocol::RankingsOneTypeListInfo local, all;
      local.type = 11;
      local.rankingItems = {Rank(3, "Quenra", 50, 4, 120), Rank(1, "[b]Toren[/b]", 55, 2, 300)};
      all.type = 31;
      all.rankingItems = {Rank(0, "Quenra", 50, 4, 120), Rank(2, "Quenra", 50, c.laterVip, 99), Rank(7, "Quenra", 50, c.laterVip, 120),
                          Rank(8, "Ilse", 50, 4, 110)};
      acc.trial.ranks = {local, all};
    };
    // Logs in on the first pass only; the second changes the lists behind the same session.
    if (!loggedIn) LogInWithTrial("91001,0,0,0,0,0", lists);
    else dev.EditAccount(pve_test::kAccount, lists);
    loggedIn = true;
    MythicalAnimalTrial* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(Tap(w->m_rankBtn.Get()));
    // Both lists in: the local one drawn, the all-server one kept.
    ASSERT_TRUE(FramesUntil([&] {
      QVAnimalTrialRank* r = QVAnimalTrialRank::GetInstance();
      return r && r->m_DicObjIcon1.count(0) && r->m_wordRankData.rankingItems.size() == 4;
    })) << quiet.Dump();
    QVAnimalTrialRank* rank = QVAnimalTrialRank::GetInstance();
    engine::GameObject* own = rank->m_DicObjIcon1.at(0).Get();
    EXPECT_EQ(Text(own, "No"), "3");
    engine::GameObject* grid = rank->m_DicObjIcon.at(0)->FindChild("Grid");
    // Rows are named by their place in the list from 1, not by ranking: Toren is second, so his
    // row is "2" though he ranks 1. The escaped text shows that tags in a player's name are not
    // acted on.
    EXPECT_EQ(Text(grid->FindChild("2"), "Name"), uikit::EscapeMarkup("[b]Toren[/b]"));
    EXPECT_EQ(Text(grid->FindChild("2"), "Gx"), "Score 300");
    ASSERT_TRUE(Tap(rank->m_wordBtn.Get()));
    // Looked up again after the switch, since the row read above belongs to the local board.
    own = rank->m_DicObjIcon1.at(0).Get();
    EXPECT_EQ(Text(own, "No"), c.shown);
    EXPECT_FALSE(rank->m_noDataTip->activeSelf());
    // Both windows are closed so that the next pass opens new ones and asks for the changed lists.
    ASSERT_TRUE(Tap(rank->m_closeBtn.Get()));
    ASSERT_TRUE(Tap(w->m_CloseBtn.Get()));
    engine::Engine::RunFrame();
  }
}

}  // namespace

namespace {

// An empty local board shows the no-data mark and no own row; the tab that
// is shown is not drawn again by its own button, and the all-server board
// arriving after the local one leaves the local tab as drawn.
TEST_F(TrialTest, AnEmptyLocalBoardShowsTheNoDataMarkAndTheShownTabStaysAsDrawn) {
  // The local list has a type and no entries, so it still arrives as a board, just an empty one.
  LogInWithTrial("91001,0,0,0,0,0", [](testkit::DevAccount& acc) {
    protocol::RankingsOneTypeListInfo local, all;
    local.type = 11;
    all.type = 31;
    all.rankingItems = {Rank(0, "Quenra", 50, 4, 120), Rank(5, "Ilse", 52, 1, 140)};
    acc.trial.ranks = {local, all};
  });
  MythicalAnimalTrial* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Tap(w->m_rankBtn.Get()));
  // Waits for the two all-server entries, which proves that board has been stored before the local
  // tab is checked.
  ASSERT_TRUE(FramesUntil([] {
    QVAnimalTrialRank* r = QVAnimalTrialRank::GetInstance();
    return r && r->m_wordRankData.rankingItems.size() == 2;
  })) << quiet.Dump();
  QVAnimalTrialRank* rank = QVAnimalTrialRank::GetInstance();
  EXPECT_TRUE(rank->m_noDataTip->activeSelf());
  // A key whose handle is empty counts as no row too, so both are tested.
  EXPECT_FALSE(rank->m_DicObjIcon1.count(0) && rank->m_DicObjIcon1.at(0)) << "no own row";
  engine::GameObject* localView = rank->m_DicObjIcon.at(0).Get();
  ASSERT_NE(localView, nullptr);
  EXPECT_EQ(localView->FindChild("Grid")->childCount(), 0u) << "the all-server board is only kept";
  ASSERT_TRUE(Tap(rank->m_localBtn.Get()));
  // Compares the object itself: a redraw would put a new view here even if it looked the same.
  EXPECT_EQ(rank->m_DicObjIcon.at(0).Get(), localView) << "the shown tab is not drawn again";

  ASSERT_TRUE(Tap(rank->m_wordBtn.Get()));
  EXPECT_FALSE(rank->m_noDataTip->activeSelf());
  // The own entry comes first with ranking 0, hence the text in place of a number.
  EXPECT_EQ(Text(rank->m_DicObjIcon1.at(0).Get(), "No"), "Unranked");
  // Ilse ranks 5 but is second in the list, so her row is "2".
  EXPECT_EQ(Text(rank->m_DicObjIcon.at(0)->FindChild("Grid")->FindChild("2"), "Gx"), "Score 140");
}

}  // namespace
