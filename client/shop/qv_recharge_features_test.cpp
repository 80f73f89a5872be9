// First recharge, gold purchases, the rebate wheel and the recharge ranking
// against the dev server, pressed through the touch driver.
#include "client/shop/qv_recharge_windows.h"
#include "client/shop/shop_test_support.h"
#include "platform/engine/scheduler.h"
#include "testkit/fake_providers.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"

namespace {

using shop_test::ShopTest;
using shop_test::HttpMgr;

class RechargeFeatures : public ShopTest {};

// The rule is read straight from the stored states, with no login, server reply or window
// involved.
TEST_F(RechargeFeatures, FirstRechargeEntryHidesOnceTheFirstThreeTiersAreReceived) {
  struct Case {
    std::vector<int32_t> states;
    bool shown;
  };
  // State 2 means received. Two received tiers are too few, so {2, 2} keeps the entry shown, while
  // a fourth tier is not looked at, so {2, 2, 2, 1} hides it.
  const Case cases[] = {{{2, 2, 2}, false}, {{2, 2}, true}, {{2, 2, 1}, true}, {{0, 2, 2}, true}, {{2, 2, 2, 1}, false}};
  QVFirstRechargeData* data = QVFirstRechargeData::GetInstance();
  EXPECT_TRUE(data->IsShowFirstBtn());  // nothing stored yet
  for (const Case& c : cases) {
    protocol::FristPayEventSC msg;
    msg.fristpay = c.states;
    data->SetFirstPay(msg);
    EXPECT_EQ(data->IsShowFirstBtn(), c.shown) << c.states.size();
  }
}

// The tabs are ordered by state, not by price: 0 can be claimed, 1 still needs paying and 2 is
// received. With the states {2, 0, 1} the tabs therefore hold the 3000, 9800 and 600 tiers in that
// order.
TEST_F(RechargeFeatures, FirstRechargeTabsHoldClaimThenPayThenReceived) {
  LogIn([](testkit::DevAccount& acc) {
    acc.shop.firstPay = {2, 0, 1};
    acc.shop.firstPayNeed = {600, 3000, 9800};
    acc.shop.paidTotal = 1000;  // 10 paid
  });
  HttpMgr::HttpCmdRequest(7108, 0);
  ASSERT_TRUE(Replied(7108));
  QVFirstRechargeWindow* window = QVFirstRechargeWindow::Create();
  ASSERT_NE(window, nullptr);
  auto panel = [window](size_t tab) { return window->m_tabPanels[tab]->GetComponent<QVFirstRechargePanel>(); };
  EXPECT_EQ(panel(0)->m_fristpayNeedMoney, 3000);
  // The tier keeps its place in the stored lists, counted from 0, wherever its tab stands. Its
  // picture carries the same place counted from 1, hence bg2.
  EXPECT_EQ(panel(0)->m_rechargeIndex, 1);
  EXPECT_EQ(panel(0)->m_textureName, "first_recharge_bg2.png");
  EXPECT_EQ(panel(0)->m_rechargeLabel->text(), "Claim");
  EXPECT_EQ(panel(1)->m_fristpayNeedMoney, 9800);
  // The totals are in hundredths: 9800 stands for 98, and the 10 already paid leaves 88.
  EXPECT_EQ(panel(1)->m_rechargeLabel->text(), "Pay 88 more");
  EXPECT_EQ(panel(2)->m_fristpayNeedMoney, 600);
  EXPECT_EQ(panel(2)->m_rechargeLabel->text(), "Claimed");

  // The claim sends the tier's place among the ascending totals, once.
  uikit::TouchDriver::Press(panel(0)->m_rechargeBtn.Get());
  // Pressed again before the test has waited for any reply; the count of one below shows that this
  // press sends nothing.
  uikit::TouchDriver::Press(panel(0)->m_rechargeBtn.Get());
  ASSERT_TRUE(Replied(7109));
  EXPECT_EQ(Sent(7109), 1u);
  // Only the claimed tier, at place 1, goes from 0 to 2. The received tier and the unpaid one stay
  // as they were.
  EXPECT_EQ(dev.Account(kAccount)->shop.firstPay, (std::vector<int32_t>{2, 2, 1}));

  // The pay tier leads to the shop's crystal page.
  uikit::TouchDriver::Press(window->m_secondBtn.Get());
  // The pay tier's button lies on the second tab, so the press on it below can only work once that
  // tab is showing.
  ASSERT_TRUE(window->m_tabPanels[1]->activeSelf());
  // Taken while the window lives: the next press closes it, and a handle then tests false where a
  // raw pointer would dangle.
  engine::Handle<engine::GameObject> windowObj(window->gameObject());
  uikit::TouchDriver::Press(panel(1)->m_rechargeBtn.Get());
  // The frame lets the closing take effect before the handle is tested.
  engine::Engine::RunFrame();
  EXPECT_FALSE(windowObj);
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened("QVShop"));
}

// The stock trainer's tiers with the sample item table: every reward cell
// is an item slot with its amount, its coloured name and the glow of its
// quality; an item the table lacks glows as quality 1.
class FirstRechargeRewards : public shop_test::ItemShopTest {
 protected:
  // The effect inside a cell, by its asset's name.
  static std::string Glow(engine::GameObject* cell) {
    constexpr std::string_view kGlow = "VX_Eff_UIEff_recharge_";
    // Matches the prefix and keeps just the two characters after it, so VX_Eff_UIEff_recharge_02
    // comes back whatever follows the number in the object's name. The first matching child
    // decides.
    for (engine::GameObject* child : cell->children())
      if (child->name().starts_with(kGlow)) return child->name().substr(0, kGlow.size() + 2);
    // A cell without a glow yields a text that matches no expected name, so the failure message
    // says what was found.
    return "<none>";
  }
};

TEST_F(FirstRechargeRewards, EachRewardCellShowsItsItemAmountNameAndQualityGlow) {
  // The middle tier can be claimed and the outer two still need paying. The added item, four of an
  // id the table does not hold, goes to the third tier.
  LogIn([](testkit::DevAccount& acc) {
    acc.shop.firstPay = {1, 0, 1};
    acc.shop.firstPayDrops[2].rewardItems.push_back(testkit::DevItem(987654, 4));
  });
  HttpMgr::HttpCmdRequest(7108, 0);
  ASSERT_TRUE(Replied(7108));
  QVFirstRechargeWindow* window = QVFirstRechargeWindow::Create();
  ASSERT_NE(window, nullptr);
  struct Cell {
    const char* name;
    const char* amount;
    const char* glow;
  };
  struct Case {
    size_t tab;
    std::vector<Cell> cells;
  };
  // Listed by tab, not by tier: the claimable middle tier comes first, then the first and third
  // tiers, which share a state and keep their order. The added item thus ends tab 2, with an empty
  // name and glow 01.
  const Case cases[] = {
      {0, {{"Great Ball", "10", "02"}, {"Upgrade Stone", "2", "02"}, {"Star Shard", "1", "03"}}},
      {1, {{"Zumi Ball", "5", "01"}, {"Potion", "3", "01"}}},
      {2, {{"Mega Catalyst", "1", "05"}, {"Flame Band", "1", "04"}, {"", "4", "01"}}},
  };
  for (const Case& c : cases) {
    // The tab's background is its tier's picture.
    auto* panel = window->m_tabPanels[c.tab]->GetComponent<QVFirstRechargePanel>();
    // Asserted before the dereference below. The expected path is the picture's name without its
    // extension: first_recharge_bg2.png becomes /AssetBundles/Textures/first_recharge_bg2.
    ASSERT_NE(panel->m_rechargeTextrue.Get(), nullptr);
    EXPECT_EQ(panel->m_rechargeTextrue->mainTexture,
              "/AssetBundles/Textures/" + panel->m_textureName.substr(0, panel->m_textureName.find('.')))
        << c.tab;
    engine::GameObject* items = window->m_tabPanels[c.tab]->Find("Items");
    // Cells a tier does not use stay in the tree but inactive, so only active children are
    // counted.
    std::vector<engine::GameObject*> cells;
    for (engine::GameObject* child : items->children())
      if (child->activeSelf()) cells.push_back(child);
    // Must stop the test on a mismatch, because the loop below indexes the expected cells by the
    // same number.
    ASSERT_EQ(cells.size(), c.cells.size()) << c.tab;
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell& want = c.cells[i];
      // The name carries its colour as markup, which is stripped so that only the words are
      // compared.
      EXPECT_EQ(uikit::StripMarkup(Text(cells[i], "NameLabel")), want.name) << c.tab << "/" << i;
      EXPECT_EQ(Glow(cells[i]), std::string("VX_Eff_UIEff_recharge_") + want.glow) << c.tab << "/" << i;
      if (*want.name) {  // an item without a record gets no icon
        EXPECT_EQ(Text(cells[i], "UIItemIconSet(Clone)/AmountLabel"), want.amount) << c.tab << "/" << i;
      }
    }
  }
}

// A reward cell shows what the tier gives, whatever the player holds: the
// count the backpack reports after a potion is used leaves it as it was.
TEST_F(FirstRechargeRewards, ARewardCellKeepsItsCountWhenThePlayersOwnCountChanges) {
  LogIn([](testkit::DevAccount& acc) { acc.shop.firstPay = {1, 0, 1}; });
  HttpMgr::HttpCmdRequest(7108, 0);
  ASSERT_TRUE(Replied(7108));
  QVFirstRechargeWindow* window = QVFirstRechargeWindow::Create();
  ASSERT_NE(window, nullptr);
  engine::GameObject* potion = nullptr;
  // With the states {1, 0, 1} the first tier, which gives the potions, stands on the second tab.
  // Inactive cells are passed over, as their texts are not on show.
  for (engine::GameObject* cell : window->m_tabPanels[1]->Find("Items")->children())
    if (cell->activeSelf() && uikit::StripMarkup(Text(cell, "NameLabel")) == "Potion") potion = cell;
  ASSERT_NE(potion, nullptr);
  ASSERT_EQ(Text(potion, "UIItemIconSet(Clone)/AmountLabel"), "3");
  // What the backpack broadcasts once the player has used one of his potions.
  events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, 40001, 7);
  // A cell that listened to the broadcast would have a frame to react and would then read 7
  // instead of 3.
  engine::Engine::RunFrame();
  EXPECT_EQ(Text(potion, "UIItemIconSet(Clone)/AmountLabel"), "3");
}

// The three lists have 3, 2 and 3 entries, so two tiers remain and the third panel is hidden
// rather than filled from past the end of the totals.
TEST_F(RechargeFeatures, FirstPayListsOfUnequalLengthShowTiersUpToTheShortest) {
  protocol::FristPayEventSC msg;
  msg.fristpay = {1, 1, 1};
  msg.fristpayNeedMoney = {6, 30};
  msg.dropList.resize(3);
  QVFirstRechargeData::GetInstance()->SetFirstPay(msg);
  QVFirstRechargeWindow* window = QVFirstRechargeWindow::Create();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->m_sortNeedMoneyList, (std::vector<int32_t>{6, 30}));
  EXPECT_FALSE(window->m_thirdPanel->activeSelf());
}

// The sample VIP tables, which the dev server prices and limits by too.
void SampleVipTables() {
  // The path and the keys are set before the load, which depends on both. A failed assertion here
  // leaves only this helper, not the test that called it.
  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
  QVFileUtils::SetTableKeys(QVTableKeys());
  ASSERT_TRUE(QVVipLocalDataMgr::GetInstance()->LoadLocalData());
}

// Two purchases are already made, so the dialog prices the third. Six left after two made puts the
// limit at VIP 5 at eight.
TEST_F(RechargeFeatures, GoldPurchaseOffersThePriceOfTheNextPurchaseNumber) {
  SampleVipTables();
  LogIn([](testkit::DevAccount& acc) {
    acc.vipLv = 5;
    acc.game.boughtGoldTimes = 2;
  });
  HttpMgr::HttpCmdRequest(1400, 0);
  ASSERT_TRUE(Replied(1400));
  QVBuyGoldWindow* window = QVBuyGoldWindow::_Create();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->m_content->text(), "Pay 20 crystals for 12000 gold? 6 left today.");
  engine::Engine::RunFor(0.5);  // the dialog scales in
  uikit::TouchDriver::Press(window->m_twoBtnRightGo.Get());
  // The second press comes while the first purchase is still unanswered and must not buy again.
  uikit::TouchDriver::Press(window->m_twoBtnRightGo.Get());
  ASSERT_TRUE(Replied(1224));
  EXPECT_EQ(Sent(1224), 1u);
  // The same dialog now offers the fourth purchase: the price is unchanged, the gold is 1000 more
  // and one fewer is left.
  EXPECT_EQ(window->m_content->text(), "Pay 20 crystals for 13000 gold? 5 left today.");
  // One price of 20 is gone from 100 crystals; a second purchase would have left less.
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 80);

  // A purchase number past the price rows (the tables list ten; VIP 15 allows
  // eighteen) is not offered at 0 for 0.
  QVCharacterRecoverData::GetInstance()->m_useBuyGoldTimes = 10;
  protocol::GetVipInfoSC top;
  top.vipLv = 15;
  QVPlayer::sharedInstance()->SetVipInfo(top);
  // Ten are used, so the next is number eleven, which has no price row although the VIP limit
  // would still allow it. The empty prompt marks that nothing can be offered.
  EXPECT_EQ(QVBuyGoldWindow::GetBuyGoldPromptContent(), "");
  uikit::TouchDriver::Press(window->m_twoBtnRightGo.Get());
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Popup(), "No purchase is left today.");
  // Still the one purchase from before: this press ended in the popup without a request.
  EXPECT_EQ(Sent(1224), 1u);
}

// An offer with three rates, whose granted slot is the caller's choice. The slots are numbered
// from 1, as the window looks them up by that index and not by their order.
protocol::RebatingRotaryTableSC Offer(int32_t getIndex) {
  protocol::RebatingRotaryTableSC offer;
  offer.recharge = 600;
  offer.num = 1;
  offer.getIndex = getIndex;
  // Picked for the window's cut toward zero: 1.5 shows 50, 1.3 shows 29 because the float lies
  // just under 1.3, and 2.2 gives a three-digit 120.
  const float rates[3] = {1.5f, 1.3f, 2.2f};
  for (int i = 0; i < 3; ++i) {
    protocol::RatioInfo r;
    r.index = i + 1;
    r.rate = rates[i];
    offer.ratios.push_back(r);
  }
  return offer;
}

// Nothing here opens the window by name: it appears in answer to the pushed 7156 message. The
// result is null when it never appears, so callers assert on it.
QVRechargeShopRun* OpenWheel(ShopTest& t, testkit::DevServer& dev, int32_t getIndex) {
  dev.Push("quenra", testkit::ScriptFrame::Ok(7156, protocol::Encode(Offer(getIndex))));
  HttpMgr::HttpCmdRequest(1000, 0);
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  QVRechargeShopRun* run = nullptr;
  testkit::PollUntil([&] {
    engine::Engine::RunFrame();
    engine::GameObject* w = parent->FindChild("QVRechargeShop");
    // Looked up afresh on each round, so the window's object and its controller must both be there
    // before the wait ends.
    run = w ? w->GetComponent<QVRechargeShopRun>() : nullptr;
    return run != nullptr;
  });
  (void)t;
  // One more frame passes because the controller connects its buttons and writes the rates in
  // Start, not in Awake.
  engine::Engine::RunFrame();
  return run;
}

TEST_F(RechargeFeatures, RebateWheelStopsOnTheGrantedSlotAndAsksTheGrantOneSecondLater) {
  LogIn();
  QVRechargeShopRun* run = OpenWheel(*this, dev, 8);
  ASSERT_NE(run, nullptr);
  engine::GameObject* w = run->gameObject();
  EXPECT_EQ(Text(w, "Rates/Rate1/Label"), "50");
  EXPECT_EQ(Text(w, "Rates/Rate2/Label"), "29");
  EXPECT_EQ(Text(w, "Rates/Rate3/Label"), "120");

  const double spin = engine::Time::timeAsDouble();
  uikit::TouchDriver::Press(w->FindChild("SpinButton"));
  uikit::TouchDriver::Press(w->FindChild("SpinButton"));  // nothing while the light runs
  ASSERT_TRUE(Until([run] { return !run->m_wheelGame; }));
  // Five full turns of eight lights plus the way to slot 8: 40 + 8 - 1 steps.
  EXPECT_EQ(run->m_wheelNum, 47);
  EXPECT_TRUE(w->Find("Lights/Light8")->activeSelf());
  // The light has stopped, but the grant is asked only after a further second.
  EXPECT_FALSE(run->m_grantPending);
  ASSERT_TRUE(Until([run] { return run->m_grantPending; }));
  // 35 steps of 0.025 s take 0.875 s. The last 12 lengthen from 0.05 to 0.325 s and take 2.25 s.
  // With the second before the grant that makes 4.125 s.
  EXPECT_NEAR(engine::Time::timeAsDouble() - spin, 4.125, 0.02);
  ASSERT_TRUE(Replied(7157));
  EXPECT_TRUE(w->FindChild("CloseButton")->activeSelf());
  EXPECT_EQ(dev.Account(kAccount)->shop.rebateGrants, 1);

  uikit::TouchDriver::Press(w->FindChild("SpinButton"));
  EXPECT_EQ(Popup(), "The wheel has turned.");
  // Longer than the one-second wait, so a second grant, had the refused spin started one, would
  // show up in the count.
  engine::Engine::RunFor(2);
  EXPECT_EQ(Sent(7157), 1u);
  uikit::TouchDriver::Press(w->FindChild("CloseButton"));
  engine::Engine::RunFrame();
  EXPECT_EQ(QVUISystem::Instance()->parentTran->FindChild("QVRechargeShop"), nullptr);
}

TEST_F(RechargeFeatures, RebateWheelShowsTheCloseButtonAfterARefusedGrant) {
  LogIn();
  // Set up before the window opens, so that the refusal is in place when the grant goes out.
  dev.RefuseNext(7157, "The offer has ended.");
  QVRechargeShopRun* run = OpenWheel(*this, dev, 1);
  ASSERT_NE(run, nullptr);
  uikit::TouchDriver::Press(run->gameObject()->FindChild("SpinButton"));
  ASSERT_TRUE(Replied(7157));
  // Slot 1 is reached after 40 + 1 - 1 steps, the shortest run.
  EXPECT_EQ(run->m_wheelNum, 40);
  EXPECT_EQ(Popup(), "The offer has ended.");
  EXPECT_TRUE(run->gameObject()->FindChild("CloseButton")->activeSelf());
}

TEST_F(RechargeFeatures, RebateGrantStillDueWhenTheWindowIsShownAgainIsSentThen) {
  LogIn();
  QVRechargeShopRun* run = OpenWheel(*this, dev, 2);
  ASSERT_NE(run, nullptr);
  uikit::TouchDriver::Press(run->gameObject()->FindChild("SpinButton"));
  ASSERT_TRUE(Until([run] { return !run->m_wheelGame; }));
  run->gameObject()->SetActive(false);  // hidden inside the second before the grant
  // The due time passes while the window is hidden. Its coroutines are stopped, so the grant is
  // neither sent nor marked as pending.
  engine::Engine::RunFor(2);
  EXPECT_FALSE(run->m_grantPending);
  // Showing the window starts the wait again; its time is already past, so the grant leaves at
  // once, and only once.
  run->gameObject()->SetActive(true);
  ASSERT_TRUE(Replied(7157));
  EXPECT_EQ(Sent(7157), 1u);
}

protocol::RechargeRankingItem Row(int32_t playerId, const char* name, float amount, int32_t rank, int32_t server) {
  protocol::RechargeRankingItem r;
  r.playerId = playerId;
  r.name = name;
  r.recharge = amount;
  r.rank = rank;
  r.serverId = server;
  return r;
}

// Four rows mean that ranks 1 to 4 are looked up. Orrin has 1, the first of the two rows with rank
// 2 is taken, 3 and 4 have no row, and rank 5 is out of reach, which leaves two rows.
TEST_F(RechargeFeatures, RankingShowsTheFirstRowOfEachRankAndEscapesNames) {
  LogIn([](testkit::DevAccount& acc) {
    protocol::RechargeRankingInfoSC& ranking = acc.shop.rechargeRanking;
    auto& info = ranking.rankingInfo.emplace();
    info.items = {Row(1, "Orrin", 5000, 1, 3), Row(2, "[ff0000]Vex", 4000, 2, 12), Row(3, "Tamsin", 3000, 2, 3),
                  Row(4, "Ulla", 500, 5, 3)};
    info.serverIds = "12,x,3";
    info.activityDesc = "Spring tide";
    ranking.myRecharge = 1250;
    ranking.surplusTime = 90061000;
  });
  auto server = [](int32_t id, const char* name) {
    protocol::ServerItem s;
    s.srvId = id;
    s.srvName = name;
    return s;
  };
  testkit::FakeServerListView list;
  list.servers = {server(3, "3-Amber"), server(12, "12-Cobalt")};
  // The mode must be set before the window is shown, as showing it sends the request that belongs
  // to the mode. 1 is the recharge ranking.
  QVRechargeRankRun::rechargeRank() = 1;
  QVUISystem::Instance()->ShowUI("QVRechargeRank");
  engine::GameObject* w = Find("QVRechargeRank");
  ASSERT_NE(w, nullptr);
  auto* run = w->GetComponent<QVRechargeRankRun>();
  ASSERT_NE(run, nullptr);
  // The flag falls at the very end of the first reply's handling, so by then the rows, labels and
  // rewards are all in place.
  ASSERT_TRUE(Until([run] { return !run->m_firstGoGame; }));
  ASSERT_EQ(run->m_RankingItems.size(), 2u);
  EXPECT_EQ(run->m_RankingItems[0].name, "Orrin");
  EXPECT_EQ(run->m_RankingItems[1].name, "[ff0000]Vex");
  // The ids come as "12,x,3". The x is skipped, and the rest are sorted by the number in the
  // server's name, so 3 comes before 12.
  EXPECT_EQ(run->m_Label[2]->text(), "Servers 3 Amber to 12 Cobalt");
  EXPECT_EQ(run->m_Label[6]->text(), "Not ranked");
  // 1250 hundredths. The recharge mode uses the even label of each pair, hence labels 2, 6 and 10.
  EXPECT_EQ(run->m_Label[10]->text(), "12.5");
  engine::GameObject* grid = run->m_DicObjIcon[0] ? run->m_DicObjIcon[0]->FindChild("Grid") : nullptr;
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->childCount(), 2u);
  // The number in front is the row's server. The name is escaped, so its colour tag is shown as
  // typed and does not colour the row.
  EXPECT_EQ(Text(grid->GetChild(1), "Tip2"), "12-" + uikit::EscapeMarkup("[ff0000]Vex"));
  EXPECT_EQ(Text(grid->GetChild(1), "Tip3"), "40");
  // Later replies refresh the rows only, every ten seconds.
  const size_t asked = Sent(7150);
  // Just past the ten-second wait between two requests.
  engine::Engine::RunFor(10.5);
  ASSERT_TRUE(Until([&] { return Sent(7150) > asked; }));
}

// The list refreshes every ten seconds; a list the player has scrolled
// comes back showing the same rows. The reward icons stand over their rows
// with their counts.
TEST_F(RechargeFeatures, ARefreshedRankingKeepsTheScrolledRowsAndRewardIconsShowTheirCounts) {
  LocalDataProto::QVLocalItemInfo ball;
  ball.m_id = 20001;
  ball.m_name = "Zumi Ball";
  testkit::FakeItemView items;
  // The lambda refers to ball, which therefore has to outlive every lookup made by the window.
  items.itemInfo = [&](int32_t id) { return id == ball.m_id ? &ball : nullptr; };
  LogIn([](testkit::DevAccount& acc) {
    protocol::RechargeRankingInfoSC& ranking = acc.shop.rechargeRanking;
    auto& info = ranking.rankingInfo.emplace();
    // Twenty rows, falling from 2000 to 100, so that the list is longer than its view and can be
    // scrolled.
    for (int32_t r = 1; r <= 20; ++r)
      info.items.push_back(Row(r, ("Trainer" + std::to_string(r)).c_str(), 100.0f * static_cast<float>(21 - r), r, 0));
    protocol::RechargeRankingAwardItem band;
    band.lowerRank = band.uperRank = 1;
    band.dropItem = {testkit::DevItem(20001, 5)};
    info.awards = {band};
    ranking.surplusTime = 90061000;
  });
  QVRechargeRankRun::rechargeRank() = 1;
  QVUISystem::Instance()->ShowUI("QVRechargeRank");
  engine::GameObject* w = Find("QVRechargeRank");
  ASSERT_NE(w, nullptr);
  auto* run = w->GetComponent<QVRechargeRankRun>();
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(Until([run] { return !run->m_firstGoGame; }));
  // Read through the handle each time, because every refresh destroys the list and builds a new
  // one.
  auto list = [run] { return run->m_DicObjIcon[0].Get(); };
  auto shownRows = [&] {
    std::vector<std::string> names;
    // Server 0 is not in the server list, so the rows show the bare name without a number in front
    // and can be picked out by its start.
    for (const std::string& t : uikit::VisibleTexts(list()))
      if (t.rfind("Trainer", 0) == 0) names.push_back(t);
    return names;
  };
  ASSERT_NE(list(), nullptr);
  const std::vector<std::string> top = shownRows();
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.front(), "Trainer1");
  // 240 is six rows, as they stand 40 apart.
  list()->GetComponent<uikit::UIScrollView>()->MoveRelative({0, 240});  // his drag up the list
  const std::vector<std::string> scrolled = shownRows();
  // Without a real scroll the comparison after the refresh would prove nothing.
  ASSERT_NE(scrolled, top);
  const size_t asked = Sent(7150);
  // Kept for comparison only and never dereferenced, since the refresh destroys this object.
  const engine::GameObject* before = list();
  engine::Engine::RunFor(10.5);
  ASSERT_TRUE(Until([&] { return Sent(7150) > asked && list() && list() != before; }));
  EXPECT_EQ(shownRows(), scrolled);

  engine::GameObject* rewards = run->m_DicObjIcon1[0].Get();
  ASSERT_NE(rewards, nullptr);
  engine::GameObject* icon = rewards->Find("Grid")->GetChild(0)->Find("Pos")->GetChild(0);
  ASSERT_NE(icon, nullptr);
  auto* slot = icon->GetComponentInChildren<QVUIItemBaseSlot>(true);
  ASSERT_TRUE(slot && slot->GetIconSetCS());
  const QVUIItemIconSet* set = slot->GetIconSetCS();
  const auto* bg = qvui::Get<uikit::UIWidget>(icon, "BgSprite");
  ASSERT_TRUE(bg && set->m_iconSprite && set->m_amountLabel);
  // The three depths must rise from background to picture to count, or the count would be drawn
  // underneath.
  EXPECT_EQ(bg->depth, 10);
  EXPECT_EQ(set->m_iconSprite->depth, 11);
  EXPECT_EQ(set->m_amountLabel->depth, 12);
  EXPECT_EQ(set->m_amountLabel->text(), "5");
}

}  // namespace

namespace {

TEST_F(RechargeFeatures, StaminaButtonOffersTheServersPriceAndNeverOffersAPurchaseThatIsNotLeft) {
  uikit::Localization::Dictionary d = {{"NEED_CRYSTAL_BUY_TIRED", "Pay {0} crystals for {1} stamina? {2} left."},
                                       {"TIRED_BUY_RECHARGE_TIP", "Recharge for more."}};
  uikit::Localization::Set("test", d);
  SampleVipTables();  // VIP levels below the highest can still recharge for more
  LogIn([](testkit::DevAccount& acc) {
    acc.shop.tiredBuysLeft = 1;
    acc.game.tired = 40;  // room below the cap for the whole offer
  });
  OpenShop();  // the currency bar's place: a button on a shown window
  engine::GameObject* go = engine::GameObject::Create("AddTired", Shop());
  // The press goes through the touch driver, so the button needs a size, a collider and a place on
  // the screen of its own.
  auto* widget = go->AddComponent<uikit::UIWidget>();
  widget->width = 60;
  widget->height = 60;
  go->AddComponent<uikit::BoxCollider>();
  go->transform().localPosition = {-560, -300, 0};
  auto* button = go->AddComponent<QVAddTiredBtn>();
  engine::Engine::RunFrame();

  engine::GameObject* hit = uikit::TouchDriver::Press(go);
  // Press returns the object that was hit; anything lying over the button would make the rest of
  // the test meaningless.
  ASSERT_EQ(hit, go) << (hit ? hit->name() : "none");
  ASSERT_TRUE(Replied(9103));
  EXPECT_EQ(QueryText(), "Pay 50 crystals for 60 stamina? 1 left.");
  QVQueryWindow::m_self->m_confirmCallback();
  // Called directly, so nothing in the dialog can swallow the second confirm; the button's own
  // code has to.
  QVQueryWindow::m_self->m_confirmCallback();  // a second confirm while the first is on its way
  ASSERT_TRUE(Replied(9104));
  EXPECT_EQ(Sent(9104), 1u);
  // The only purchase left is used, and the 50 crystals below are what one price of 50 leaves of
  // 100.
  EXPECT_EQ(button->m_leaveTime, 0);
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 50);

  QVQueryWindow::HideWindowProc();
  // Gives the hidden dialog time to go before the button is pressed again.
  engine::Engine::RunFor(1);
  uikit::TouchDriver::Press(go);
  ASSERT_TRUE(Replied(9103));
  // With nothing left, the server's answer leads to the hint to recharge instead of another price.
  EXPECT_EQ(QueryText(), "Recharge for more.");
}

}  // namespace
