// The quarterly pass window against the dev server, driven by touches: the
// level track in pages of seven, the season count-down, claiming every
// claimable reward, the task pages by stage, the shops with the scripted
// channel SDK (only the server's notice marks the pass bought) and the
// reward preview.
#include <gtest/gtest.h>

#include "client/activities/qv_quarterly_pass.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/startup/signin_pass_test_support.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/protocol/codec.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/shop/qv_shop_money.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/events/messenger.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_controls.h"
#include "testkit/dev_stock_accounts.h"
#include "platform/uikit/localization.h"
#include "testkit/fake_providers.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/shop/qv_risker_shop.h"
#include "client/pve/qv_animal_trial.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/player/qv_task_data_mgr.h"

namespace {

using activities_test::HttpMgr;
using activities_test::SignInPassTest;
using GO = engine::GameObject;

// The pass samples are the dev server's, which the long-time stock player has too.
constexpr auto Goods = testkit::DevSamplePassGoods;
constexpr auto SamplePass = testkit::DevSamplePass;

// Fixture for the pass window. A test logs a stock account in at level 20, opens the window, taps
// its buttons and waits for the replies by message number before it reads labels, cells or the
// stored pass. Every red dot broadcast is kept in `reds`, so a test can compare the list before
// and after an action.
class QuarterlyPassTest : public SignInPassTest {
 protected:
  void SetUp() override {
    SignInPassTest::SetUp();
    // A fatal assertion in the base set-up leaves only that function, so the failure has to be
    // asked for here before the fixture builds on it.
    if (HasFatalFailure()) return;
    events::Messenger::AddListener<bool>(QVMacro::CAST_SHOW_QUARTERLY_RED, this, [this](bool on) { reds.push_back(on); });
  }
  // `edit` runs on the sample pass before the account is served, so the window sees the edited
  // values from its first reply on.
  void LogInWithPass(const std::function<void(protocol::BattlePassInfoSC&)>& edit = {}) {
    LogInAt(20, [&](testkit::DevAccount& acc) {
      acc.signInPass.pass = SamplePass();
      if (edit) edit(acc.signInPass.pass);
      // The third number picks the shop: the two entries with 9 go to the pass shop, those with 10
      // to the experience shop. The second is the order id. 7102 and 7103 share order 1 on
      // purpose, and 7104 has order 25, which gets no card in the experience shop.
      acc.signInPass.passGoods = {Goods(7001, 1, 9, 1200, 0), Goods(7002, 2, 9, 2400, 0),
                                  Goods(7101, 3, 10, 300, 900801), Goods(7102, 1, 10, 600, 900802),
                                  Goods(7103, 1, 10, 900, 900803), Goods(7104, 25, 10, 100, 900801)};
    });
  }
  // Opens the window as the city's pass button does, and waits for its first replies.
  void OpenPass() {
    // Taken before the window exists, so that replies from the login or from an earlier opening
    // cannot satisfy the wait below.
    const size_t from = seen.size();
    QVQuarterlyPass::CreatWindow();
    ASSERT_NE(Pass(), nullptr);
    ASSERT_TRUE(RepliedSince(from, {252072, 252070}));
  }
  // Asked anew at each use rather than kept: several tests close and reopen the window, and a
  // stored pointer would outlive its window.
  static QVQuarterlyPass* Pass() { return QVQuarterlyPass::Instance(); }
  static GO* Win() { return Pass() ? Pass()->gameObject() : nullptr; }
  static GO* At(std::string_view path) { return Win() ? Win()->Find(path) : nullptr; }
  static std::string Label(std::string_view path) { return Text(Win(), path); }
  // Needs a login first, since it dereferences both the stored reply and its `info`.
  static protocol::BattlePassInfo& Stored() { return *QVLocalActivityDataMgr::Instance()->battlePassInfo()->info; }
  // Finds a cell through its parsed name, where part 1 is the level and part 2 the track. A fixed
  // name would not do, because the state is in the key too and changes with a claim. A level
  // without a reward item has no cell and gives nullptr.
  static GO* CellOf(int track, int level) {
    for (auto& h : Pass()->m_allItemObj) {
      auto key = QVPassParseKey(h->name());
      if (key && (*key)[2] == track && (*key)[1] == level) return h.Get();
    }
    return nullptr;
  }
  // Searches the stages' scroll views for a row named by the task id. Ask again after any claim or
  // refresh, because the views are rebuilt; an emptied handle is skipped.
  static GO* TaskRow(int id) {
    for (auto& [index, view] : Pass()->m_TaskDic)
      if (GO* row = view ? view->Find("Grid/" + std::to_string(id)) : nullptr) return row;
    return nullptr;
  }
  // A running total of the recharge calls, so callers compare it with the number they expect so
  // far.
  static size_t Recharges() { return sdk::ChannelSdk::Shared().CountCalls("AsyncRecharge"); }
  std::vector<bool> reds;
};

TEST_F(QuarterlyPassTest, TheTrackComesInPagesOfSevenWithItsLevelExperienceAndCountDown) {
  // The server's text shows as it stands, markup-like signs and all.
  LogInWithPass([](protocol::BattlePassInfoSC& p) { p.tips = "Season of <b>Embers</b>"; });
  OpenPass();
  ASSERT_EQ(Pass()->m_centerObj.size(), 3u);
  std::vector<size_t> columns;
  for (auto& page : Pass()->m_centerObj) columns.push_back(page->children().size());
  // Fifteen levels fill two pages of seven and leave one column for the third, which is not
  // padded.
  EXPECT_EQ(columns, (std::vector<size_t>{7, 7, 1}));
  EXPECT_EQ(Pass()->m_centerObj[2]->transform().localPosition.x, 1600);
  EXPECT_EQ(Label("Main/Rewards/PageLabel"), "1/3");
  // The count-down shows the state from its next second on.
  ASSERT_TRUE(FramesUntil([] { return Label("Main/Time") == "1d 01:01:01"; }));
  EXPECT_EQ(Label("Main/Rewards/ExpShow"), "50/300");
  EXPECT_EQ(Label("Main/Rewards/NextLvText"), "Lv.4");
  EXPECT_EQ(Label("Main/Rewards/ActiviteTip"), "(Not activated)");
  // The label must hold the escaped text: unescaped, the bold signs would be taken as markup and
  // vanish from what the player reads.
  EXPECT_EQ(Label("Main/Rewards/Des"), uikit::EscapeMarkup("Season of <b>Embers</b>"));
  // Fourteen cells on each track: level 4's slots are empty on both.
  EXPECT_EQ(Pass()->m_allItemObj.size(), 28u);
  EXPECT_EQ(CellOf(0, 4), nullptr);
  // The columns run on across the pages and count from 0, so index 3 is level 4.
  GO* column4 = Pass()->m_showItemList[3].Get();
  EXPECT_TRUE(column4->Find("NoPassNullTip")->activeSelf());
  EXPECT_TRUE(column4->Find("PassNullTip")->activeSelf());
  EXPECT_EQ(Text(column4, "Lv"), "Lv.4") << "an empty level still reads its level";
  EXPECT_TRUE(column4->Find("NoLvTip")->activeSelf()) << "level 4 is above the player's 3";
  EXPECT_FALSE(Pass()->m_showItemList[2]->Find("NoLvTip")->activeSelf());
  // Item 80001, level 2, track 1 (pass), state 0 (not claimable while the pass is not bought),
  // index 2.
  EXPECT_EQ(CellOf(1, 2)->name(), "80001+2+1+0+2");
  // The first cell is previewed at once.
  EXPECT_EQ(Pass()->m_getRewardItemId, 40001);
  EXPECT_TRUE(At("Main/Rewards/ItemShow")->activeSelf());

  // The count-down lowers the shared state once a second while shown.
  engine::Engine::RunFor(2.5);
  // The label read 1d 01:01:01, which is 86400 + 3600 + 60 + 1 = 90061 seconds. In 2.5 seconds the
  // count-down ticks twice, which leaves 90059, or 1d 01:00:59. The half second keeps the reading
  // away from a tick.
  EXPECT_EQ(QVLocalActivityDataMgr::Instance()->battlePassInfo()->remainTime, 90059);
  EXPECT_EQ(Label("Main/Time"), "1d 01:00:59");

  struct Arrow {
    const char* button;
    const char* page;
  };
  // The first left tap and the second right tap at 3/3 check that paging stops at both ends
  // instead of wrapping. The last tap goes back to page 2, which is the page found centred below.
  for (const Arrow& a : {Arrow{"Main/Rewards/LeftBtn", "1/3"}, Arrow{"Main/Rewards/RightBtn", "2/3"},
                         Arrow{"Main/Rewards/RightBtn", "3/3"}, Arrow{"Main/Rewards/RightBtn", "3/3"},
                         Arrow{"Main/Rewards/LeftBtn", "2/3"}}) {
    ASSERT_TRUE(Tap(At(a.button)));
    EXPECT_EQ(Label("Main/Rewards/PageLabel"), a.page) << a.button;
  }
  EXPECT_EQ(Pass()->m_rewardCentered->name(), "2");
}

// Covers the three ways the bar gets its value: an ordinary level, a level whose need is not in
// the table, and the season's top level.
TEST_F(QuarterlyPassTest, TheExperienceBarHandlesTheTopLevelAndAMissingNeed) {
  struct Case {
    int level, exp, maxLevel;
    float bar;
    const char* shown;
  };
  // Level 10 is the table's last row: level 11 has no experience row.
  LogInWithPass();
  // Level 2 needs 200, so 50 fills a quarter. Level 10 of 15 finds no need for the next level: it
  // reads 0, and the bar must stay at 0 rather than divide by it. At level 10 of 10 the surplus of
  // 99999 is cut to the full 900/900.
  for (const Case& c : {Case{2, 50, 15, 0.25f, "50/200"}, Case{10, 400, 15, 0.0f, "400/0"},
                        Case{10, 99999, 10, 1.0f, "900/900"}}) {
    SCOPED_TRACE(c.shown);
    // The edit is made on the server's account, and the window takes it over when it opens. That
    // is why a window left from the case before is closed first, and its end awaited, before the
    // next opening.
    dev.EditAccount(pve_test::kAccount, [&](testkit::DevAccount& acc) {
      acc.signInPass.pass.maxLevel = c.maxLevel;
      acc.signInPass.pass.info->level = c.level;
      acc.signInPass.pass.info->exp = c.exp;
    });
    if (Win()) {
      ASSERT_TRUE(Tap(At("CloseBtn")));
      ASSERT_TRUE(FramesUntil([] { return Win() == nullptr; }));
    }
    OpenPass();
    EXPECT_EQ(Label("Main/Rewards/ExpShow"), c.shown);
    EXPECT_FLOAT_EQ(At("Main/Rewards/ExpBar")->GetComponent<uikit::UIProgressBar>()->value(), c.bar);
  }
}

TEST_F(QuarterlyPassTest, ClaimAllTicksExactlyTheCellsThatWereClaimableAndRecountsTheRedDot) {
  LogInWithPass();
  OpenPass();
  EXPECT_TRUE(At("Main/Rewards/GetAllBtn/Yes")->activeSelf());
  ASSERT_FALSE(reds.empty());
  EXPECT_TRUE(reds.back());
  // The sample already lights the red dot at opening, so the last value alone would prove nothing;
  // the list must also have grown after the claim.
  const size_t redsBefore = reds.size();
  ASSERT_TRUE(Tap(At("Main/Rewards/GetAllBtn")));
  ASSERT_TRUE(Replied(252071));
  EXPECT_EQ(Popup(), "Claimed.");
  for (auto& h : Pass()->m_allItemObj) {
    // The names are read after the claim. A cell must change both its tick and the state in its
    // name, since later look-ups and taps go by the name.
    const auto key = QVPassParseKey(h->name());
    ASSERT_TRUE(key);
    const auto [item, level, track, state, index] = *key;
    // The player is at level 3, and the free reward of level 3 was collected before the test
    // began. The claim therefore covers free levels 1 and 2, while all three must end ticked with
    // state 2. Pass cells and higher levels keep state 0.
    const bool wasDue = track == 0 && level <= 2;  // the pass track waits for the pass
    EXPECT_EQ(h->Find("HasRewardTip")->activeSelf(), wasDue || (track == 0 && level == 3)) << h->name();
    EXPECT_EQ(state, wasDue || (track == 0 && level == 3) ? 2 : 0) << h->name();
  }
  // The shared copy of the pass has to follow as well, because the red dot is counted from state
  // and not from the cells.
  EXPECT_EQ(Stored().rewards[0].state, 2);
  EXPECT_EQ(Stored().passRewards[0].state, 0);
  EXPECT_FALSE(At("Main/Rewards/GetAllBtn/Yes")->activeSelf());
  EXPECT_TRUE(At("Main/Rewards/GetAllBtn/No")->activeSelf());
  // Recounted at once: task 11 is still claimable.
  ASSERT_GT(reds.size(), redsBefore);
  EXPECT_TRUE(reds.back());
}

// Each reward reads what the server holds of it: a pass reward waits for the
// pass through claims and bought levels, a collected one stays collected,
// and once the pass is bought the levels reached open on its track. A claim
// tells each item it gave once, with all it gave of it.
TEST_F(QuarterlyPassTest, APassRewardWaitsForThePassAndACollectedOneStaysCollected) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });  // the test confirms
  LogInAt(20, [](testkit::DevAccount& acc) {
    acc.signInPass.pass = SamplePass();
    // One entry for each shop. The experience goods stand at order 1 with the drop that raises the
    // pass by a level, so their button is found at Grid/1/7101.
    acc.signInPass.passGoods = {Goods(7001, 1, 9, 1200, 0), Goods(7101, 1, 10, 300, testkit::kDevPassLevelDrop)};
  });
  OpenPass();
  // The cell is looked up at every call, as its name changes with its state. A missing cell reads
  // as empty text, which fails the comparison instead of crashing.
  const auto reads = [](int track, int level) { return CellOf(track, level) ? Text(CellOf(track, level), "State") : ""; };
  // The gains rising among the tips that read the text.
  const auto told = [](const std::string& text) {
    // The tips window may not exist before the first gain, which counts as no tips.
    QVComeResourceWindow* tips = QVComeResourceWindow::GetInstance();
    return tips ? std::count_if(tips->m_tipsList.begin(), tips->m_tipsList.end(),
                                [&](const auto& tip) { return tip && uikit::ShowsText(tip.Get(), text); })
                : 0;
  };
  const std::string potion = *QVItemDataMgr::GetItemName(40001);
  // Read before the claim, so the check below does not depend on how many the stock account owns.
  const int potions = QVItemDataMgr::SharedInstance()->GetPbItemCount(40001);
  EXPECT_EQ(reads(1, 1), "Lv.1 Needs the pass");
  ASSERT_TRUE(Tap(At("Main/Rewards/GetAllBtn")));
  ASSERT_TRUE(Replied(252071));
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(40001), potions + 4);
  // The tip rises some frames after the reply, hence the wait. The claimed rewards give four
  // potions together, and they must be told as one x4, not as separate x2 tips.
  EXPECT_TRUE(FramesUntil([&] { return told(potion + " x4") == 1; }));
  EXPECT_EQ(told(potion + " x2"), 0);
  EXPECT_EQ(reads(0, 1), "Lv.1 Collected");
  EXPECT_EQ(reads(1, 1), "Lv.1 Needs the pass");

  // A level bought opens nothing on the pass track, and what is collected stays so.
  auto buy = [&](const char* shopBtn, GO* (*button)()) {
    // `button` is a function, not a pointer to an object, because the shop's cards can be looked
    // up only after this tap has opened the shop.
    ASSERT_TRUE(Tap(At(shopBtn)));
    ASSERT_TRUE(Tap(button()));
    ASSERT_TRUE(FramesUntil([] { return Pass()->PaymentAwaitingCredit(); }));
    ASSERT_TRUE(DismissPaymentNote());
    // Completing the order stands for the payment reaching the server. Until then the window waits
    // for the credit and starts no other order.
    ASSERT_TRUE(testkit::CompletePassOrder(dev, dev.Orders(pve_test::kAccount).back()));
    // Taken just before closing: after a buy it is the closing of the shop that asks for the pass
    // again, and that reply brings the credited state.
    const size_t from = seen.size();
    ASSERT_TRUE(Tap(At(std::string(shopBtn) == "Main/Rewards/ExpShopBtn" ? "ExpShop/CloseBtn" : "PassShop/CloseBtn")));
    ASSERT_TRUE(RepliedSince(from, {252070}));
  };
  buy("Main/Rewards/ExpShopBtn", [] {
    return Pass()->gameObject()->Find("ExpShop")->GetComponent<QVQuarterlyExpShop>()->m_shopDic.at(0)->Find("Grid/1/7101");
  });
  // The assertions inside `buy` leave only the lambda, so the test has to stop here itself.
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Label("Main/Rewards/NowLv"), "4");
  // Level 3 rose to 4, yet the pass track must not open with it: reaching a level is not enough
  // while the pass is not bought. The free rewards must not fall back to claimable when the new
  // state comes in.
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(reads(0, level), "Lv." + std::to_string(level) + " Collected");
    EXPECT_EQ(reads(1, level), "Lv." + std::to_string(level) + " Needs the pass");
  }
  ASSERT_TRUE(Tap(At("Main/Rewards/GetAllBtn")));
  // Waits for the request queue to be empty rather than for a claim reply, so the check holds
  // whether or not the tap sends anything.
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(Popup(), "Nothing to claim yet.");

  // The pass bought: the pass track's levels reached open, and once claimed stay collected.
  buy("Main/Rewards/PassShopBtn", [] { return At("PassShop/BuyBtn"); });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(reads(1, 1), "Lv.1 Ready to collect");
  EXPECT_EQ(reads(1, 3), "Lv.3 Ready to collect");
  // The player is at level 4 by now, so level 5 stays locked even with the pass bought.
  EXPECT_EQ(reads(1, 5), "Lv.5 Locked");
  ASSERT_TRUE(Tap(At("Main/Rewards/GetAllBtn")));
  ASSERT_TRUE(Replied(252071));
  // Reopening draws the track from the server's reply. Cells that were only marked locally would
  // show their old state again here.
  ASSERT_TRUE(Tap(At("CloseBtn")));
  ASSERT_TRUE(FramesUntil([] { return Win() == nullptr; }));
  OpenPass();
  for (int level : {1, 2, 3}) EXPECT_EQ(reads(1, level), "Lv." + std::to_string(level) + " Collected") << level;
  EXPECT_EQ(reads(0, 1), "Lv.1 Collected");
}

TEST_F(QuarterlyPassTest, TaskPagesFollowTheStagesAndAClaimRebuildsThem) {
  LogInWithPass();
  OpenPass();
  ASSERT_TRUE(Tap(At("Main/TaskTab")));
  ASSERT_TRUE(At("Main/Tasks")->activeSelf());
  EXPECT_TRUE(At("Main/TaskTab/Red")->activeSelf());
  std::vector<std::pair<std::string, float>> pages;
  for (auto& p : Pass()->m_taskObj) pages.emplace_back(p->name(), p->transform().localPosition.x);
  EXPECT_EQ(pages, (std::vector<std::pair<std::string, float>>{{"1", 0}, {"2", 2000}, {"3", 3000}}));
  // Three stage pages are built, but paging ends one past the current stage 1, so the page of
  // stage 3 cannot be reached yet.
  EXPECT_EQ(Pass()->m_maxTaskPage, 2) << "one stage beyond the current";
  EXPECT_EQ(Label("Main/Tasks/TaskTip"), "Stage 1");

  // Claimable first, then in progress; a task without a goal gets no row.
  GO* grid = Pass()->m_TaskDic.at(0)->Find("Grid");
  std::vector<std::string> order;
  for (GO* row : grid->children()) order.push_back(row->name());
  EXPECT_EQ(order, (std::vector<std::string>{"11", "12"}));
  EXPECT_TRUE(TaskRow(11)->Find("GetBtn")->activeSelf());
  EXPECT_FALSE(TaskRow(12)->Find("GetBtn")->activeSelf());
  EXPECT_TRUE(TaskRow(12)->Find("GoBtn")->activeSelf());
  EXPECT_EQ(Text(TaskRow(12), "Progress"), "(1/5)") << "the goal falls back on targetId";
  EXPECT_EQ(Text(TaskRow(11), "Exp"), "30");
  // A later stage's finished task shows in progress.
  EXPECT_FALSE(TaskRow(21)->Find("GetBtn")->activeSelf());
  EXPECT_EQ(Text(TaskRow(21), "Progress"), "(3/3)");

  // Both marks are set before the tap: the reply count, so that older pass replies do not match,
  // and the log capture, so that a warning raised while the claim's reply is handled is caught.
  const size_t from = seen.size();
  engine::LogCapture log;
  ASSERT_TRUE(Tap(TaskRow(11)->Find("GetBtn")));
  // The claim is answered by 8002, after which the window asks for the pass again. The rows are
  // rebuilt from that second reply, so they may be read only once both have come.
  ASSERT_TRUE(RepliedSince(from, {8002, 252070}));
  // The claim's answer is the pass's: the task list's hand-in takes no part.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << log.Dump();
  EXPECT_EQ(Popup(), "Claimed.");
  EXPECT_TRUE(TaskRow(11)->Find("NoRewardBtn")->activeSelf());
  EXPECT_FALSE(TaskRow(11)->Find("GetBtn")->activeSelf());
  // The 50 experience from the start plus the 30 of task 11.
  EXPECT_EQ(Label("Main/Tasks/TaskNowExp"), "80");
  EXPECT_FALSE(At("Main/TaskTab/Red")->activeSelf());

  // One tap is enough to reach stage 2; the other two must change nothing.
  for (int tap = 0; tap < 3; ++tap) ASSERT_TRUE(Tap(At("Main/Tasks/RightBtn")));
  EXPECT_EQ(Pass()->m_nowTaskPage, 2);
  EXPECT_EQ(Label("Main/Tasks/TaskTip"), "Stage 2");
  EXPECT_EQ(Pass()->m_taskCentered->name(), "2");
}

TEST_F(QuarterlyPassTest, ThePassIsBoughtOnlyOnTheServersNoticeAndNoSecondOrderStartsMeanwhile) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });  // the test confirms
  LogInWithPass();
  OpenPass();
  EXPECT_EQ(Pass()->m_passShopData.size(), 2u);
  ASSERT_TRUE(Tap(At("Main/Rewards/PassShopBtn")));
  ASSERT_TRUE(At("PassShop")->activeSelf());
  EXPECT_FALSE(At("Main")->activeSelf());
  EXPECT_EQ(Text(At("PassShop"), "Price"), "Buy for $" + shopui::Money(1200)) << "only the first entry";

  // Failure and cancel change nothing, and the button stays usable.
  size_t orders = 0;
  for (sdk::PaymentOutcome outcome : {sdk::PaymentOutcome::Failure, sdk::PaymentOutcome::Cancel}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    sdk::ChannelSdk::Shared().EditScript([outcome](sdk::Script& s) { s.payment = outcome; });
    ASSERT_TRUE(Tap(At("PassShop/BuyBtn")));
    // Waiting for the recharge call makes sure the channel was really asked. Without it, the
    // checks below would pass even if the tap had done nothing.
    ASSERT_TRUE(FramesUntil([&] { return Recharges() == orders + 1; }));
    ++orders;
    engine::Engine::RunFor(1);
    EXPECT_FALSE(Stored().isBuyPass);
    EXPECT_FALSE(Pass()->PaymentAwaitingCredit());
  }

  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.payment = sdk::PaymentOutcome::Success; });
  ASSERT_TRUE(Tap(At("PassShop/BuyBtn")));
  // Paid according to the channel, but not credited: the window only remembers that it is waiting,
  // and the stored pass stays unbought.
  ASSERT_TRUE(FramesUntil([&] { return Pass()->PaymentAwaitingCredit(); }));
  EXPECT_FALSE(Stored().isBuyPass) << "the channel's word credits nothing";
  ASSERT_TRUE(DismissPaymentNote());
  ASSERT_TRUE(Tap(At("PassShop/BuyBtn")));
  engine::Engine::RunFor(1);
  // One order each for the failed, the cancelled and the paid attempt. The fourth tap, made while
  // the credit is awaited, must not add another.
  EXPECT_EQ(Requests(1801), 3u);

  const auto ids = dev.Orders(pve_test::kAccount);
  ASSERT_EQ(ids.size(), 3u);
  ASSERT_TRUE(testkit::CompletePassOrder(dev, ids.back()));
  // Completing the same order again is refused, so a repeated payment report cannot credit twice.
  EXPECT_FALSE(testkit::CompletePassOrder(dev, ids.back()));
  // Closing the shop after a buy asks for the pass again; the notice rides on it.
  const size_t from = seen.size();
  ASSERT_TRUE(Tap(At("PassShop/CloseBtn")));
  ASSERT_TRUE(RepliedSince(from, {252070, 252073}));
  EXPECT_TRUE(At("Main")->activeSelf());
  EXPECT_TRUE(Stored().isBuyPass);
  // The notice also ends the waiting, without which no further order could start from this window.
  EXPECT_FALSE(Pass()->PaymentAwaitingCredit());
  // Bought: the shop button only says so.
  ASSERT_TRUE(Tap(At("Main/Rewards/PassShopBtn")));
  EXPECT_EQ(Popup(), "The pass is already activated.");
  EXPECT_FALSE(At("PassShop")->activeSelf());
}

TEST_F(QuarterlyPassTest, TheExperienceShopShowsTheFirstGoodsOfEachOrderAndClosingWithoutBuyingSendsNothing) {
  LogInWithPass();
  OpenPass();
  // The second round checks that opening the shop again does not add the cards a second time.
  for (int opening = 0; opening < 2; ++opening) {
    ASSERT_TRUE(Tap(At("Main/Rewards/ExpShopBtn")));
    ASSERT_TRUE(At("ExpShop")->activeSelf());
    GO* grid = Pass()->gameObject()->Find("ExpShop")->GetComponent<QVQuarterlyExpShop>()->m_shopDic.at(0)->Find("Grid");
    std::vector<std::string> cards;
    // A card is named by its order id, and its second child is the buy button, named by the goods
    // id.
    for (GO* card : grid->children()) cards.push_back(card->name() + ":" + card->children()[1]->name());
    // The cards come in rising order id. Order 1 keeps 7102 and drops 7103, which came later under
    // the same order; order 3 holds 7101.
    EXPECT_EQ(cards, (std::vector<std::string>{"1:7102", "3:7101"}));
    const size_t infos = Requests(252070);
    ASSERT_TRUE(Tap(At("ExpShop/CloseBtn")));
    // Gives a request that should not be sent the time to show up before the count is compared.
    engine::Engine::RunFor(1);
    EXPECT_EQ(Requests(252070), infos);
    EXPECT_TRUE(At("Main")->activeSelf());
  }
}

// A level bought in the experience shop is the level the player reads once
// the server's notice has come: closing the shop after
// the buy brings the new level.
TEST_F(QuarterlyPassTest, ABoughtLevelRaisesThePassOnceTheServerCreditsIt) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });  // the test confirms
  LogInAt(20, [](testkit::DevAccount& acc) {
    acc.signInPass.pass = SamplePass();
    // With the pass active from the start, the purchase can change nothing but the level, so a
    // popup about activation would be wrong.
    acc.signInPass.pass.info->isBuyPass = true;  // a level is bought on an active pass
    acc.signInPass.passGoods = {Goods(7101, 1, 10, 300, testkit::kDevPassLevelDrop)};
  });
  OpenPass();
  EXPECT_EQ(Label("Main/Rewards/NowLv"), "3");
  ASSERT_TRUE(Tap(At("Main/Rewards/ExpShopBtn")));
  GO* grid = Pass()->gameObject()->Find("ExpShop")->GetComponent<QVQuarterlyExpShop>()->m_shopDic.at(0)->Find("Grid");
  ASSERT_EQ(grid->children().size(), 1u);
  GO* buy = grid->children()[0]->Find("7101");
  ASSERT_NE(buy, nullptr) << uikit::DumpTree(grid);
  ASSERT_TRUE(Tap(buy));
  ASSERT_TRUE(FramesUntil([] { return Pass()->PaymentAwaitingCredit(); }));
  ASSERT_TRUE(DismissPaymentNote());
  const auto ids = dev.Orders(pve_test::kAccount);
  ASSERT_EQ(ids.size(), 1u);
  ASSERT_TRUE(testkit::CompletePassOrder(dev, ids.back()));
  const size_t from = seen.size();
  ASSERT_TRUE(Tap(At("ExpShop/CloseBtn")));
  ASSERT_TRUE(RepliedSince(from, {252070}));
  EXPECT_EQ(Label("Main/Rewards/NowLv"), "4");
  EXPECT_EQ(Label("Main/Rewards/NextLvText"), "Lv.5");
  // The refreshed pass says it is bought, as it did before. The activation message must not be
  // raised from that.
  EXPECT_EQ(Popup(), "") << "a bought level is no activation of the pass";
}

TEST_F(QuarterlyPassTest, ACreatureRewardIsPreviewedAsItsCreatureAndAnItemAsTheItem) {
  LogInWithPass();
  OpenPass();
  ASSERT_TRUE(Tap(CellOf(1, 1)));
  EXPECT_TRUE(At("Main/Rewards/PetShow")->activeSelf());
  EXPECT_FALSE(At("Main/Rewards/ItemShow")->activeSelf());
  EXPECT_EQ(Label("Main/Rewards/PetShow/Lv"), "Lv.1");
  GO* first = At("Main/Rewards/PetShow/Element1");
  // A creature with a single element shows one badge, and that badge moves to the middle at x 0.
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(At("Main/Rewards/PetShow/Element2")->activeSelf());
  EXPECT_EQ(first->transform().localPosition.x, 0);

  ASSERT_TRUE(Tap(CellOf(1, 2)));
  EXPECT_TRUE(At("Main/Rewards/ItemShow")->activeSelf());
  EXPECT_FALSE(At("Main/Rewards/PetShow")->activeSelf());
  // The account owns none of item 80001, and the preview shows 0 rather than leaving the label
  // empty.
  EXPECT_EQ(Label("Main/Rewards/ItemShow/Num"), "0");
  EXPECT_EQ(Pass()->m_getRewardItemId, 80001);
  ASSERT_TRUE(Tap(CellOf(0, 5)));
  EXPECT_EQ(Label("Main/Rewards/ItemShow/Num"), "3") << "the backpack's count";
  EXPECT_EQ(Label("Main/Rewards/ItemShow/Name1"), *QVItemDataMgr::GetItemName(40001) + ":");
  // A currency reads the trainer's figure (level 5's pass reward is crystals).
  ASSERT_TRUE(Tap(CellOf(1, 5)));
  EXPECT_EQ(Pass()->m_getRewardItemId, 100000002);
  EXPECT_EQ(Label("Main/Rewards/ItemShow/Num"), "100");
}

// Every go target of a pass task, by its task kind: the gate it asks, whether
// the pass is told it is left or closed, and the screen it leads to.
TEST_F(QuarterlyPassTest, EachTaskKindsGoButtonLeadsToItsOwnScreen) {
  const int kinds[] = {9, 13, 14, 15, 16, 38, 39, 40, 42, 48, 52, 99, 108, 109};  // their task configs
  // The go button acts by the kind in the local task table, so each kind gets a config there. The
  // kind is the number after the first underscore: QuestType_38 gives 38.
  auto& quests = QVTaskDataMgr::SharedInstance()->m_questCntx->m_taskList;
  for (int kind : kinds) {
    auto& row = quests.emplace_back();
    row.questId = 9100 + kind;
    row.conditionType = "QuestType_" + std::to_string(kind);
    row.questDescription = "Pass goal of kind " + std::to_string(kind);
  }
  // One task of the kind at a time, so that its row is the page's first.
  auto serverHolds = [&](int kind) {
    dev.EditAccount(pve_test::kAccount, [&](testkit::DevAccount& acc) {
      protocol::BattlePassInfoSC& pass = acc.signInPass.pass;
      pass.missionDate = 1;
      pass.taskInfos.clear();
      auto& group = pass.taskInfos.emplace_back();
      group.missionDate = 1;
      protocol::TaskData& t = group.tasks.emplace_back();
      t.id = 500 + kind;
      t.taskId = 9100 + kind;
      t.target = 5;
    });
  };
  LogInWithPass();
  testkit::FakeScreens screens;
  // The gated targets open at level 99 first, at level 1 after.
  const int gates[] = {800300007, 800300008, 800300016, 800300018, 800300028};
  // Edits a copy of the config tables and then makes it current, so readers of the old tables are
  // not disturbed. Each gate's row gets the wanted level; a gate without a row gets a new one,
  // with keys from 90000 up. The player is level 20, so 99 shuts a gate and 1 opens it.
  auto gateAt = [&](int level) {
    auto tables = std::make_shared<QVUIConfigTables>(*QVUIDataMgr::Tables());
    int key = 90000;
    for (int g : gates) {
      bool found = false;
      for (auto& [k, row] : tables->m_SystemActiveXml)
        if (row.XnlDate_3 == g) row.XnlDate_2 = level, found = true;
      if (!found) tables->m_SystemActiveXml[key++] = SystemActiveXml{"gate " + std::to_string(g), level, g};
    }
    QVUIConfigTables::SetCurrent(tables);
  };
  // One row of expectations: `talkBack` is whether the window was told it is left for a target,
  // `closesPass` whether it is gone after the tap.
  struct Go {
    int kind;
    const char* gatedText;  // nullptr: no gate
    std::string outcome;    // what the screens were asked, or the window that opened
    bool talkBack, closesPass;
  };
  const std::string fourKings = uikit::Localization::Get("ACTIVITY_TITLE_126");
  const std::string arena = uikit::Localization::Get("ACTIVITY_TITLE_130");
  const std::string live = uikit::Localization::Get("ACTIVITY_TITLE_131");
  // Kind 15 has to stay last. Once its gate is open it leaves the city's scene, after which no
  // further row could start from there.
  const Go rows[] = {
      {9, nullptr, "creature page: experience", true, false},
      {13, nullptr, "activity page " + fourKings + " 2", true, false},
      {14, nullptr, "window: prepare", true, false},
      {16, "The arena opens at level 99.", "activity page " + arena + " 5", true, false},
      {38, "Live battles open at level 99.", "activity page " + live + " 6", true, false},
      {39, nullptr, "ui: QVLightTemple", true, false},
      {40, nullptr, "buy gold", true, false},
      {42, nullptr, "window: refreshing shop", true, false},
      {48, nullptr, "creature page: own", true, false},
      {52, nullptr, "task window", false, true},
      {99, nullptr, "task window", true, false},
      {108, "Gym battles open at level 99.", "pvp: gym", true, false},
      {109, "Opens at level 99.", "window: mythical trial", true, false},
      {15, "Champion Road opens at level 99.", "", false, true},
  };
  QVUISystem* ui = QVUISystem::Instance();
  for (int level : {99, 1}) {
    gateAt(level);
    for (const Go& g : rows) {
      // At level 99 all rows run: the ungated ones reach their target and the gated ones only give
      // their refusal. At level 1 the gated rows run again and go through.
      const bool gated = level == 99 && g.gatedText;
      if (level == 1 && !g.gatedText) continue;  // the ungated rows go once
      SCOPED_TRACE("kind " + std::to_string(g.kind) + (gated ? " gated" : ""));
      serverHolds(g.kind);
      // A refused tap leaves the pass open. It must be closed here, because the window shows the
      // task set by `serverHolds` only after a new opening.
      if (Win()) {
        QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_QUARTERLYPASS);
        ASSERT_TRUE(FramesUntil([] { return !Win(); }));
      }
      OpenPass();
      ASSERT_TRUE(Tap(At("Main/TaskTab")));
      GO* row = TaskRow(500 + g.kind);
      ASSERT_NE(row, nullptr);
      ASSERT_TRUE(row->Find("GoBtn")->activeSelf());
      // Cleared by hand, so that a true value afterwards can come only from this tap.
      Pass()->m_taskGobackPass = false;
      // The fake screens keep adding up over the rows, so a new entry is recognised by comparing
      // with these marks.
      const size_t features = screens.features.size();
      const int taskWindows = screens.taskWindows, buyGolds = screens.buyGolds;
      ASSERT_TRUE(Tap(row->Find("GoBtn")));
      engine::Engine::RunFrame();
      if (gated) {
        EXPECT_EQ(Popup(), g.gatedText);
        EXPECT_NE(Win(), nullptr);
        EXPECT_FALSE(Pass()->m_taskGobackPass) << "a gate says no before the pass is told";
        // A refused tap must also ask no screen for anything.
        EXPECT_EQ(screens.features.size(), features);
        continue;
      }
      // Collects what the tap led to, from the fakes' records or from a real window that is now
      // open. It stays empty if nothing opened, which fails the comparison.
      std::string outcome;
      if (screens.features.size() > features) outcome = screens.features.back();
      if (screens.taskWindows > taskWindows) outcome = "task window";
      if (screens.buyGolds > buyGolds) outcome = "buy gold";
      if (ui->IsOpened("QVLightTemple")) outcome = "ui: QVLightTemple";
      if (QVPvePrePareWindow::GetInstance()) outcome = "window: prepare";
      if (QVRiskerShopWindow::GetInstance()) outcome = "window: refreshing shop";
      if (MythicalAnimalTrial::GetInstance()) outcome = "window: mythical trial";
      if (g.kind != 15) {  // 15 leaves for the champion road's scene
        EXPECT_EQ(outcome, g.outcome);
      }
      EXPECT_EQ(Win() == nullptr, g.closesPass);
      if (Win()) {
        EXPECT_EQ(Pass()->m_taskGobackPass, g.talkBack);
      }
      if (g.kind == 15) break;  // the last row
      // Back to the city with nothing open for the next row.
      ui->DelUI("QVLightTemple");
      for (QVWindowID id : {QVWindowID::E_WINDOW_ID_PVE_PREPARE, QVWindowID::E_WINDOW_ID_ANIMATEST,
                            QVWindowID::E_WINDOW_ID_RISKERSHOP, QVWindowID::E_WINDOW_ID_QUARTERLYPASS})
        QVUIWindowMgr::CloseWindow(id);
      // Closing takes frames, and replies may still be on their way. Waiting for both keeps a late
      // reply or window from being counted for the next row.
      ASSERT_TRUE(FramesUntil([] {
        return !Win() && !QVPvePrePareWindow::GetInstance() && !QVRiskerShopWindow::GetInstance() &&
               !MythicalAnimalTrial::GetInstance() && HttpMgr::m_self->PendingCount() == 0;
      }));
    }
  }
}

TEST_F(QuarterlyPassTest, ReturningFromAGoTargetRebuildsTheTasksAtTheScrollPositionLeft) {
  LogInWithPass();
  OpenPass();
  ASSERT_TRUE(Tap(At("Main/TaskTab")));
  GO* view = Pass()->m_TaskDic.at(0).Get();
  // The scroll position has two halves, the view's own position and the clip offset of its panel.
  // Both must be restored, or the visible part would not match the rows.
  view->transform().localPosition = engine::Vector3{0, -40, 0};
  view->GetComponent<uikit::UIPanel>()->clipOffset = uikit::Vector2{0, -50};
  // A go button tells the window it leaves; the stack hides the window and shows it again.
  events::Messenger::Broadcast<int>(QVMacro::CAST_SHOW_QUARTERLY_COIN, 3);
  const size_t infos = Requests(252070);
  // Hiding and showing run the window's OnDisable and OnEnable, as the window stack does. The
  // frame between them keeps the two from falling together.
  Win()->SetActive(false);
  engine::Engine::RunFrame();
  const size_t from = seen.size();
  Win()->SetActive(true);
  ASSERT_TRUE(RepliedSince(from, {252070}));
  // Exactly one request: coming back must not fetch the pass twice.
  EXPECT_EQ(Requests(252070), infos + 1);
  GO* rebuilt = Pass()->m_TaskDic.at(0).Get();
  // A different object proves the view was made anew, so the position checked below was carried
  // over and did not merely survive. The old pointer is compared, not followed.
  ASSERT_NE(rebuilt, view);
  EXPECT_EQ(rebuilt->transform().localPosition.y, -40);
  EXPECT_EQ(rebuilt->GetComponent<uikit::UIPanel>()->clipOffset.y, -50);
  // The mark is used up by the return; left set, a later showing would be taken for another
  // return.
  EXPECT_FALSE(Pass()->m_taskGobackPass);
}

TEST_F(QuarterlyPassTest, ACreatureListWithAnErrorCodeOpensNothing) {
  LogInWithPass();
  OpenPass();
  protocol::GetCardsSC cards;
  cards.isAdd = true;
  cards.cards.push_back(battle_sim::TeamCard(pve_test::kTeamCard, 1001, 30));
  struct Case {
    uint8_t code;
    bool opens;
  };
  // The error goes first. The window opened by the good frame would still be there and hide
  // whether the failed one had opened it.
  for (const Case& c : {Case{4, false}, Case{0, true}}) {
    SCOPED_TRACE(c.code);
    // Both frames carry the same creature, so the code alone decides. The pushed frame travels
    // with the answer to the next request, which is why an unrelated one is sent below.
    dev.Push(pve_test::kAccount, c.code == 0 ? testkit::ScriptFrame::Ok(1401, protocol::Encode(cards))
                                             : testkit::ScriptFrame::Error(1401, c.code, protocol::Encode(cards)));
    const size_t from = seen.size();
    HttpMgr::HttpCmdRequest(6301, 0);
    ASSERT_TRUE(RepliedSince(from, {6301, 1401}));
    EXPECT_EQ(QVGetCharacterWindow::m_self != nullptr, c.opens);
  }
}

}  // namespace
