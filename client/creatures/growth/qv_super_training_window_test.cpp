// Super training and the effort gain windows against the dev server on
// loopback: plus taps and holds, uploads before closing in both frame
// orders, the universal points, unlocking and resetting through the cost
// popup, and opening effort packs in bulk; delays on the virtual clock.

#include "client/creatures/growth/qv_super_training_window.h"

#include <gtest/gtest.h>

#include "client/app/qv_app_manager.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_file_utils.h"
#include "client/creatures/growth/growth_test_support.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/growth/qv_effort_value_gain_windows.h"
#include "client/creatures/growth/qv_wastage_window.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player_data_routes.h"
#include "testkit/fake_providers.h"

namespace {

using QVNetworkProtocol::HttpMgr;

constexpr int64_t kPet = 80001;
constexpr int32_t kSpecies = 1001;
constexpr int32_t kUniversal = 100000026;
constexpr int32_t kHpPoints = 501;    // stat 1's effort points
constexpr int32_t kAtkPoints = 502;   // stat 2's
constexpr int32_t kKey = 601;         // unlocks stat 1's second tier
constexpr int32_t kResetItem = 602;
constexpr int32_t kHpPack = 7001;     // 10 points of stat 1

// Stat 1 has two chained tiers and stats 2 to 6 have one each, with ids of type times ten plus
// stage, so 12 is stat 1's second. A call returns a fresh table, which lets a test add rows to its
// own copy.
std::shared_ptr<LocalDataProto::QVLocalEffortValueInfo> EffortTable() {
  auto t = std::make_shared<LocalDataProto::QVLocalEffortValueInfo>();
  // The pointer handed back is meant for use at once: a later tier() call appends to the same list
  // and may move the rows already in it.
  auto tier = [&](int32_t id, int32_t next, int32_t type, int32_t stage, int32_t max, int32_t item, int32_t cost) {
    auto& r = t->m_EffortValueInfo.emplace_back();
    r.m_BaseStatId = id;
    r.m_NextStatId = next;
    r.m_BaseStatType = type;
    r.m_BaseStatStage = stage;
    r.m_BaseStatMaxCount = max;
    r.m_BaseStatCostItem = item;
    r.m_BaseStatCost = cost;
    // Half a stat point per effort value, so an effort value of 30 gives 15 and 7 gives 3.5. The
    // gain window test counts on this rate.
    r.m_abilityTransform = 0.5f;
    return &r;
  };
  // Tier caps are running totals, not widths. Tier 11 covers values up to 100 at 1 point a step
  // and tier 12 goes on from there to 200 at 2 points a step, so a value of 150 has cost 100 + 50
  // * 2 = 200 points.
  tier(11, 12, 1, 1, 100, kHpPoints, 1);
  // The unlock condition sits on the tier being opened, not on the one that leads to it: tier 12
  // says that entering it takes one kKey.
  auto& unlock = tier(12, 0, 1, 2, 200, kHpPoints, 2)->m_UnlockCondition.emplace();
  auto& cost = unlock.m_CostItemList.emplace_back();
  cost.m_CostItemId = kKey;
  cost.m_CostItemCount = 1;
  // A price above 1 lets a single step be paid from two kinds of points, and makes a refund differ
  // from the effort value: 3 steps give back 15.
  tier(21, 0, 2, 1, 100, kAtkPoints, 5);
  // Gives tiers 31, 41, 51 and 61 with items 503 to 506, the same ids SetUp names in its item
  // table.
  for (int32_t type = 3; type <= 6; ++type) tier(type * 10 + 1, 0, type, 1, 100, 500 + type, 1);
  auto& reset = t->m_EffortValueResetInfo.emplace_back();
  reset.m_ResetItemId = kResetItem;
  reset.m_ResetItemCount = 1;
  return t;
}

// Fixture with small hand-made tables. The client's effort data manager and the dev server's
// account are given the same table_, so the prices the window shows and those the server charges
// cannot drift apart.
class SuperTrainingTest : public GrowthScreenTest {
 protected:
  void SetUp() override {
    GrowthScreenTest::SetUp();
    // The expected strings in the tests are built from these templates. EFFORT_VALUE_SUM, for one,
    // turns a sum of 7 into "7/510", so changing a text here changes what the tests must compare
    // with.
    UseTexts({{"NO_EFFORT_VALUE_POINT", "No training points left."},
              {"EFFORT_VALUE_SUM", "{0}/{1}"},
                                      {"FULL_ATTRIBUTE", "Universal"},
                                      {"EFFORT_POINT", "{0} {1} points"},
                                      {"PERSON_1", "HP"},
                                      {"PERSON_2", "Attack"},
                                      {"EFFORT_VALUE_RESET_CONTENT", "Costs {0}"},
                                      {"SELECT_PROP", "Pick a pack"},
                                      {"ELEMENT_TYPE_EX_9", "Fire"},
                                      {"ELEMENT_TYPE_EX_10", "Water"},
                                      {"ELEMENT_TYPE_EX_11", "Grass"},
                                      {"ELEMENT_TYPE_EX_12", "Electric"}});
    AddSpecies(UseTable(), kSpecies).m_name = "Emberkit";
    table_ = EffortTable();
    // table_ is kept as well as handed over because a test may still add rows to it before LogIn,
    // as the gain tips test does.
    QVEffortValueDataMgr::GetInstance()->SetTable(table_);

    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    auto item = [&](int32_t id, int32_t type, std::string name, int32_t pack = 0) {
      auto& r = items->m_itemList.emplace_back();
      r.m_id = id;
      r.m_type = type;
      r.m_name = std::move(name);
      // Links a pack to its contents: item 7001 refers to drop 8001, whose one entry is 10 of item
      // 501. The client works out its preview of a pack from this chain.
      r.m_packageReference = pack;
    };
    for (int32_t id = 501; id <= 506; ++id) item(id, 1, "Points " + std::to_string(id));
    item(kUniversal, 1, "Universal points");
    item(kHpPack, 20, "HP pack", 8001);
    auto& drop = items->m_dropList.emplace_back();
    drop.m_dropId = 8001;
    auto& entry = drop.m_dropInfoList.emplace_back();
    entry.m_itemId = kHpPoints;
    entry.m_amount = 10;
    QVConfigTables::Instance().items = items;
    itemView_.itemInfo = [](int32_t id) { return QVItemDataMgr::GetLocalItemInfo(id); };

  }
  void TearDown() override {
    // The window goes first and at once, while the singletons behind it still hold their data. A
    // deferred destroy would leave it alive during the resets below.
    if (auto* w = QVSuperTrainingWindow::GetInstance()) engine::DestroyImmediate(w->gameObject());
    QVItemDataMgr::SharedInstance()->ResetForTest();
    // This collection is static and would otherwise carry one test's item ids into the next.
    QVItemDataMgr::EffortCostItemIds().clear();
    GrowthScreenTest::TearDown();
  }

  // Logs in with a creature of these effort values (stat 1 to 6) and
  // unlocked tiers, and this backpack.
  void LogIn(std::vector<int32_t> values, std::vector<int32_t> unlocked, std::vector<protocol::ItemMsg> backpack) {
    // The account is edited before the login, so the first load already brings this creature and
    // backpack.
    dev_.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      protocol::Card card = MakeCard(kPet, kSpecies, 10);
      for (int32_t type = 1; type <= 6; ++type) {
        protocol::Ability& a = card.hardAbility.emplace_back();
        a.type = type;
        // Both vectors are indexed by stat type less one and are not checked for length, so a
        // caller has to pass six entries in each.
        a.value = values[type - 1];
        a.baseStatId = unlocked[type - 1];
      }
      // Replaces the whole creature list, which is why ServerValue can take the first creature
      // without looking for kPet.
      acc.game.creatures = {card};
      acc.game.backpack = std::move(backpack);
      acc.train.effort = table_;
      // The server has its own statement of what a pack holds. It has to agree with the drop entry
      // in SetUp, or the amount previewed and the amount received would differ.
      acc.train.packs[kHpPack] = {testkit::DevItem(kHpPoints, 10)};
    });
    StartAndLoadPlayer();
  }
  // The first tier of each stat, in stat order, for creatures that have unlocked nothing further.
  static std::vector<int32_t> Tiers() { return {11, 21, 31, 41, 51, 61}; }

  // Builds the item the window is created from out of the loaded roster, so LogIn has to come
  // first. One frame runs before the window is handed back; a null result is left to the caller's
  // ASSERT.
  QVSuperTrainingWindow* Open() {
    auto item = std::make_shared<QVUICharacterBaseItem>();
    item->m_pbCharacter = Mgr().GetPbCard(kPet);
    item->m_localCharacter = Mgr().GetLocalCharacter(kSpecies);
    QVSuperTrainingWindow* w = QVSuperTrainingWindow::Create(item);
    engine::Engine::RunFrame();
    return w;
  }
  // Looks a row up by its stat and not by its place in the list. The tests dereference the result
  // directly, so a missing row ends in a crash and not in a failed check.
  static QVEffortValueItem* Row(QVSuperTrainingWindow* w, int32_t type) {
    for (auto& r : w->m_EffortValueItemList)
      if (r && r->GetValueType() == type) return r.Get();
    return nullptr;
  }
  // Holds the uploads since the test began, not since the last call. A test that uploads more than
  // once compares sizes or picks entries by index.
  std::vector<protocol::AddBaseStatCS> Uploads() { return Sent<protocol::AddBaseStatCS>(1451); }
  // Reads the server's own copy, so it proves an upload was taken and not merely shown. A missing
  // stat gives -1, which cannot be mistaken for an untrained stat's 0.
  int32_t ServerValue(int32_t type) {
    const auto acc = dev_.Account(kAccount);
    for (const auto& a : acc->game.creatures.at(0).hardAbility)
      if (a.type == type) return a.value;
    return -1;
  }
  int32_t ServerCount(int32_t item) { return dev_.Account(kAccount)->game.Count(item); }
  // A missing slot, icon or label gives an empty string, so the comparison fails with a readable
  // message where following a null pointer would crash.
  static std::string Amount(QVUIItemBaseSlot* slot) {
    auto* set = slot && slot->m_IconSet ? slot->m_IconSet->GetComponent<QVUIItemIconSet>() : nullptr;
    return set && set->m_amountLabel ? set->m_amountLabel->text() : std::string();
  }
  static bool TrainingOpen() { return QVUIWindowMgr::SharedInstance()->_IsExist(157); }

  std::shared_ptr<LocalDataProto::QVLocalEffortValueInfo> table_;
};

// Both rounds share one login, so the second starts where the first ended: the effort value goes 0
// to 1 and then 1 to 2, and the client's item count reads 49 and then 48.
TEST_F(SuperTrainingTest, ATapLeavesOnePendingAndClosingUploadsItOnceInEitherFrameOrder) {
  LogIn({0, 0, 0, 0, 0, 0}, Tiers(), {testkit::DevItem(kHpPoints, 50)});
  // The server's creature refresh may come before or after the upload's own reply.
  for (bool replyFirst : {false, true}) {
    SCOPED_TRACE(replyFirst ? "1451 before 1401" : "1401 before 1451");
    dev_.SetDataFramesAfter(replyFirst);
    // The baselines are taken anew in each round because neither the upload log nor the server's
    // value is reset between them.
    const size_t uploadsBefore = Uploads().size();
    const int32_t before = ServerValue(1);
    QVSuperTrainingWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->sumValueLabel->text(), std::to_string(before) + "/510");
    Tap(Row(w, 1)->plusBtn.Get());
    // The step is held in the window alone at this point. The labels already add it to the
    // server's value, while no request has gone out.
    EXPECT_EQ(w->Pending(1), 1);
    EXPECT_EQ(w->sumValueLabel->text(), std::to_string(before + 1) + "/510");
    EXPECT_EQ(Row(w, 1)->valueLabel->text(), std::to_string(before + 1) + "/100");

    Tap(w->closeBtn.Get());
    // Closing first sends the pending step and keeps the window registered. It goes away once the
    // creature data has been refreshed, which is what the next lines wait for.
    EXPECT_TRUE(TrainingOpen()) << "waits for the refresh";
    ASSERT_TRUE(Replied(1401));
    engine::Engine::RunFor(0.5);
    EXPECT_FALSE(TrainingOpen());
    const auto uploads = Uploads();
    // One more upload than before shows that the close, the reply and the refresh together caused
    // a single send, whichever frame came first.
    ASSERT_EQ(uploads.size(), uploadsBefore + 1) << "nothing is sent twice";
    ASSERT_EQ(uploads.back().add.size(), 1u);
    EXPECT_EQ(uploads.back().cardId, kPet);
    EXPECT_EQ(uploads.back().add[0].abilityType, 1);
    EXPECT_EQ(uploads.back().add[0].value, 1);
    EXPECT_EQ(ServerValue(1), before + 1);
    // This is the client's copy of the backpack, not the server's, so it also shows that the
    // refresh reached the item manager.
    EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kHpPoints), 50 - before - 1);
  }
}

// Enters by the route a player takes and not through Open(). The item given to the show panel
// carries the server's creature but no local one, and the training window still has to come up on
// the right creature.
TEST_F(SuperTrainingTest, TheShowPanelsTrainingButtonOpensTheWindowOnItsCreature) {
  LogIn({7, 0, 0, 0, 0, 0}, Tiers(), {});
  QVCharacterShowPanel* show = QVCharacterShowPanel::Create(engine::GameObject::Create("Holder"), {}, false, false);
  ASSERT_NE(show, nullptr);
  auto item = std::make_shared<QVUICharacterBaseItem>();
  item->m_pbCharacter = Mgr().GetPbCard(kPet);
  show->Show(item);
  engine::Engine::RunFrame();
  Tap(show->m_TrainingBtn.Get());
  QVSuperTrainingWindow* w = QVSuperTrainingWindow::GetInstance();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(TrainingOpen());
  EXPECT_EQ(w->m_CardInfo.id, kPet);
  EXPECT_EQ(w->sumValueLabel->text(), "7/510");
  EXPECT_TRUE(uikit::ShowsText(w->gameObject()->Find("Title"), "Training")) << "the window is titled";
}

TEST_F(SuperTrainingTest, TheGainButtonShowsWhatEachStatsEffortValueGivesGreenWhenAboveNothing) {
  LogIn({30, 0, 7, 1, 0, 200}, Tiers(), {});
  QVSuperTrainingWindow* w = Open();
  ASSERT_NE(w, nullptr);
  Tap(w->propertyGainBtn.Get());
  QVPropertyGainWindow* gain = QVPropertyGainWindow::GetInstance();
  ASSERT_NE(gain, nullptr);
  struct Case {
    int32_t type;
    std::string shown;
    bool green;
  };
  // Half a stat point per effort value, cut to whole points; stat 6 stops at
  // its one tier's 100.
  for (const Case& c : std::vector<Case>{{1, "15", true}, {2, "0", false}, {3, "3", true},
                                         {4, "0", false}, {5, "0", false}, {6, "50", true}}) {
    uikit::UILabel* label = gain->ValueLabel(c.type);
    ASSERT_NE(label, nullptr) << c.type;
    EXPECT_EQ(label->text(), c.shown) << c.type;
    // The colour follows the whole number shown and not the effort value behind it. Stat 4 has an
    // effort value of 1, which gives 0.5, is cut to 0 and stays uncoloured.
    const bool green = label->color.r == 0 && label->color.g == 1 && label->color.b == 0;
    EXPECT_EQ(green, c.green) << c.type;
  }
  EXPECT_EQ(gain->abilityGrid->GetChildList().size(), 6u);
  Tap(gain->closeBtn.Get());
  // The frame lets the close take effect before the instance is looked up.
  engine::Engine::RunFrame();
  EXPECT_EQ(QVPropertyGainWindow::GetInstance(), nullptr);
}

TEST_F(SuperTrainingTest, HoldingPlusStepsAtOnceAndEveryTenthOfASecond) {
  LogIn({0, 0, 0, 0, 0, 0}, Tiers(), {testkit::DevItem(kHpPoints, 50)});
  QVSuperTrainingWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // The point is worked out once, before the press, so that touch and release land on the same
  // spot.
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(Row(w, 1)->plusBtn.Get());
  uikit::TouchDriver::TouchDown(at);
  // Steps fall at 0, 0.1, 0.2 and 0.3 seconds, which makes four. Stopping at 0.35 keeps the
  // release half an interval away from the next step, so the count does not hang on rounding.
  engine::Engine::RunFor(0.35);
  uikit::TouchDriver::TouchUp(at);
  EXPECT_EQ(w->Pending(1), 4);
  // The row takes the price off its own count as the steps are made: 50 less 4 at 1 point each.
  EXPECT_EQ(Row(w, 1)->m_OwnedPoint, 46);
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(w->Pending(1), 4) << "a release adds nothing";
  // Neither the hold nor the second that follows it sends anything; the steps wait for an upload.
  EXPECT_TRUE(Uploads().empty());
}

TEST_F(SuperTrainingTest, OwnPointsShortOfThePriceTakeTheRestFromUniversalOnes) {
  // Price 5; 3 own points and 2 universal ones.
  LogIn({0, 0, 0, 0, 0, 0}, Tiers(), {testkit::DevItem(kAtkPoints, 3), testkit::DevItem(kUniversal, 2)});
  QVSuperTrainingWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_FullAttribute, 2);
  QVEffortValueItem* atk = Row(w, 2);
  Tap(atk->plusBtn.Get());
  EXPECT_EQ(w->Pending(2), 1);
  // Own points are used up first, 3 of the 5, and the universal ones cover the other 2. Both
  // counters reach 0 from one tap.
  EXPECT_EQ(atk->m_OwnedPoint, 0);
  EXPECT_EQ(w->m_FullAttribute, 0);
  Tap(atk->plusBtn.Get());
  EXPECT_EQ(w->Pending(2), 1) << "nothing left for a second step";
  EXPECT_EQ(Popup(), "No training points left.");

  Tap(w->closeBtn.Get());
  ASSERT_TRUE(Replied(1451));
  EXPECT_EQ(ServerValue(2), 1);
  // The request asks for a step and the server does the charging, so these counts show that it
  // splits the price between the two items as the window did.
  EXPECT_EQ(ServerCount(kAtkPoints), 0);
  EXPECT_EQ(ServerCount(kUniversal), 0);
}

TEST_F(SuperTrainingTest, ARefusedUploadKeepsItsStepsForTheNextOne) {
  LogIn({0, 0, 0, 0, 0, 0}, Tiers(), {testkit::DevItem(kHpPoints, 50), testkit::DevItem(kAtkPoints, 50)});
  QVSuperTrainingWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // Stat 2 is tapped before stat 1 on purpose: an upload sorted by stat would then differ from one
  // in the order of the taps.
  Tap(Row(w, 2)->plusBtn.Get());
  Tap(Row(w, 1)->plusBtn.Get());
  // The refusal is set up before the upload because it applies to the next 1451 request the server
  // receives.
  dev_.RefuseNext(1451, "Try later.");
  w->UploadPlusValue();
  EXPECT_EQ(w->Pending(1), 0) << "sent values leave the pending map at once";
  // A second upload while the first is still unanswered has nothing pending to send, and must not
  // repeat the values on their way.
  w->UploadPlusValue();
  ASSERT_TRUE(Replied(1451));
  EXPECT_EQ(Popup(), "Try later.");
  EXPECT_EQ(Uploads().size(), 1u) << "values in flight are not sent again";
  Tap(Row(w, 1)->plusBtn.Get());
  // The refused step has come back and the new tap is added to it, 1 + 1. Had the refusal dropped
  // it, this would read 1.
  EXPECT_EQ(w->Pending(1), 2);
  Tap(w->closeBtn.Get());
  ASSERT_TRUE(Replied(1401));
  engine::Engine::RunFor(0.5);
  const auto uploads = Uploads();
  ASSERT_EQ(uploads.size(), 2u);
  ASSERT_EQ(uploads[1].add.size(), 2u);
  EXPECT_EQ(uploads[1].add[0].abilityType, 2) << "first taps keep their order";
  // Stat 2 returns with its single step though it was not tapped again, and stat 1 follows with 2.
  EXPECT_EQ(uploads[1].add[0].value, 1);
  EXPECT_EQ(uploads[1].add[1].value, 2);
  EXPECT_EQ(ServerValue(1), 2);
  EXPECT_FALSE(TrainingOpen());
}

// The window is built without a layout, since counting a refund needs no more than the effort
// table.
TEST_F(SuperTrainingTest, RefundsWalkTheTiers) {
  QVEffortValueDataMgr::GetInstance()->SetTable(EffortTable());
  QVSuperTrainingWindow w;
  const struct {
    int32_t type, value, back;
  } cases[] = {{1, 0, 0}, {1, 100, 100}, {1, 150, 200}, {1, 200, 300}, {1, 250, 300}, {2, 3, 15}, {7, 9, 0}};
  for (const auto& c : cases) EXPECT_EQ(w.CountResetReturnValue(c.type, c.value), c.back) << c.type << " " << c.value;
}

TEST_F(SuperTrainingTest, AtTheCapTheLockOpensTheNextTierThroughTheCostPopup) {
  // 100 is exactly the cap of tier 11 and the one kKey is exactly the price of tier 12, so the row
  // starts locked and the backpack ends without a key.
  LogIn({100, 0, 0, 0, 0, 0}, Tiers(), {testkit::DevItem(kHpPoints, 50), testkit::DevItem(kKey, 1)});
  QVSuperTrainingWindow* w = Open();
  ASSERT_NE(w, nullptr);
  QVEffortValueItem* hp = Row(w, 1);
  EXPECT_FALSE(hp->plusBtn->activeSelf());
  EXPECT_TRUE(hp->lockBtn->activeSelf());
  EXPECT_TRUE(hp->UnlockDes->activeSelf());
  Tap(hp->lockBtn.Get());
  QVWastageWindow* cost = QVWastageWindow::Last();
  ASSERT_NE(cost, nullptr);
  Tap(cost->confirmBtn.Get());
  ASSERT_TRUE(Replied(1452));
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(hp->plusBtn->activeSelf());
  EXPECT_FALSE(hp->lockBtn->activeSelf());
  // The label now shows tier 12's price of 2. Before the unlock the same row was priced at tier
  // 11's 1.
  EXPECT_EQ(hp->effortPointLabel->text(), "2 HP points");
  EXPECT_EQ(ServerCount(kKey), 0);
}

TEST_F(SuperTrainingTest, ResetOffersTheRefundAndSendsOnConfirm) {
  // Stat 1 stands at 150, above the first cap, so its unlocked tier has to be 12 for the account
  // to make sense.
  LogIn({150, 3, 0, 0, 0, 0}, {12, 21, 31, 41, 51, 61}, {testkit::DevItem(kResetItem, 1)});
  QVSuperTrainingWindow* w = Open();
  ASSERT_NE(w, nullptr);
  Tap(w->resetBtn.Get());
  QVWastageWindow* cost = QVWastageWindow::Last();
  ASSERT_NE(cost, nullptr);
  EXPECT_EQ(cost->contentLabel->text(), "Costs 1");
  // Two stats have been trained, so two kinds of points come back and the popup has one icon for
  // each.
  ASSERT_EQ(cost->itemGrid->gameObject()->children().size(), 2u);
  Tap(cost->confirmBtn.Get());
  ASSERT_TRUE(Replied(1453));
  engine::Engine::RunFor(0.3);
  EXPECT_EQ(ServerValue(1), 0);
  // The backpack held no points before the reset, so the counts are the refund itself: 100 + 50 *
  // 2 for stat 1 and 3 * 5 for stat 2.
  EXPECT_EQ(ServerCount(kHpPoints), 200);
  EXPECT_EQ(ServerCount(kAtkPoints), 15);
  EXPECT_EQ(w->sumValueLabel->text(), "0/510");
}

// Runs without a login, because the popup works from its arguments alone. The two halves cover an
// empty item list with a step, and an item with a null step.
TEST_F(SuperTrainingTest, ACostConfirmationWithoutItemsOrWithoutAStepStillConfirmsAndCloses) {
  int ran = 0;
  QVWastageWindow* plain = QVWastageWindow::Create("Spend points?", "Nothing to pay", {}, [&] { ++ran; });
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->titleLabel->text(), "Spend points?");
  EXPECT_EQ(plain->contentLabel->text(), "Nothing to pay");
  EXPECT_TRUE(plain->itemGrid->gameObject()->children().empty());
  Tap(plain->confirmBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(QVWastageWindow::Last(), nullptr);

  QVWastageWindow* bare = QVWastageWindow::Create("Spend points?", "Nothing follows", {testkit::DevItem(kResetItem, 1)}, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->itemGrid->gameObject()->children().size(), 1u);
  Tap(bare->confirmBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(QVWastageWindow::Last(), nullptr) << "closed without a step to run";
  // The count is still 1, so the second popup did not run the step left over from the first.
  EXPECT_EQ(ran, 1);
}

TEST_F(SuperTrainingTest, PackTapsMakeOneBatchWithOneResultSlotPerStat) {
  LogIn({0, 0, 0, 0, 0, 0}, Tiers(), {testkit::DevItem(kHpPack, 5)});
  QVForcePropGainWindow* g = QVForcePropGainWindow::Create(kPet);
  ASSERT_NE(g, nullptr);
  // Confirming before a pack is picked must end in a message. The single request counted further
  // down shows that this tap sent nothing.
  Tap(g->confirmBtn.Get());
  EXPECT_EQ(Popup(), "Pick a pack");
  ASSERT_EQ(g->itemSlotList.size(), 1u);
  // Repeated taps on one slot raise the number of packs to open and do not toggle the choice:
  // three taps at 10 points each preview 30.
  for (int i = 0; i < 3; ++i) Tap(g->itemSlotList[0]->gameObject());
  ASSERT_EQ(g->m_ItemSlotDict.size(), 1u);
  EXPECT_EQ(g->m_GetEffortValuePointDict.at(1), 30);
  EXPECT_EQ(Amount(g->m_ItemSlotDict.at(1).Get()), "30");
  Tap(g->confirmBtn.Get());
  ASSERT_TRUE(Replied(7007));
  const auto sent = Sent<protocol::OpenItemBatchCS>(7007);
  ASSERT_EQ(sent.size(), 1u);
  // The three packs travel as one entry with a count of 3, not as three entries or three requests.
  ASSERT_EQ(sent[0].openItems.size(), 1u);
  EXPECT_EQ(sent[0].openItems[0].itemCount, 3);
  EXPECT_EQ(ServerCount(kHpPoints), 30);
  EXPECT_EQ(ServerCount(kHpPack), 2);
  // The selection is cleared once the answer is in, so a further confirm cannot open the same
  // packs again.
  engine::Engine::RunFrame();
  EXPECT_TRUE(g->m_ItemSlotDict.empty());
  EXPECT_TRUE(g->OpenItemDict.empty());
  // TearDown looks after the training window alone, so this test removes the pack window itself.
  engine::Destroy(g->gameObject());
}

TEST_F(SuperTrainingTest, TheGainTipsLeadToTheEnemiesOfEachStatAndToThePacks) {
  // The rows are added before the login, so they are in the table by the time a window reads it.
  auto gain = [&](int32_t stat, std::vector<std::string> elements) {
    auto& row = table_->m_EffortValueGainInfo.emplace_back();
    row.m_DropType = stat;
    row.m_TargetElement = std::move(elements);
  };
  gain(1, {"9", "10", "12"});
  gain(2, {"11"});
  LogIn({0, 0, 0, 0, 0, 0}, Tiers(), {testkit::DevItem(kHpPack, 5)});
  QVSuperTrainingWindow* w = Open();
  ASSERT_NE(w, nullptr);
  Tap(w->quickGainBtn.Get());
  engine::Engine::RunFor(0.5);
  // The window is searched for by type in the scene, after half a second of virtual time for it to
  // open.
  auto* tips = engine::FindObjectOfType<QVEffortValueGainTipsWindow>();
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(QVUIWindowMgr::SharedInstance()->_IsExist(156));
  EXPECT_EQ(tips->m_CardId, kPet);

  // Per stat, the elements of the enemies that give its points.
  Tap(tips->checkEnemyGain.Get());
  engine::Engine::RunFor(0.5);
  auto* enemies = engine::FindObjectOfType<QVGainRoadEnemyWindow>();
  ASSERT_NE(enemies, nullptr);
  std::vector<std::string> shown;
  for (engine::GameObject* go : enemies->peopertyGrid->gameObject()->children()) {
    auto* row = go->GetComponent<QVGainItem>();
    // Children that are switched off or are not gain rows do not count; what is compared is what a
    // player would see.
    if (!row || !go->activeSelf()) continue;
    // Flattens a row into one string, such as "2: Grass/element_type_11", so that a single
    // comparison covers the stat, the order of its chips, their texts and their backgrounds.
    std::string line = row->property_icon->spriteName() + ":";
    for (const auto& chip : row->propertyItemList)
      if (chip->gameObject()->activeSelf())
        line += " " + chip->m_propertyLabel->text() + "/" + chip->m_propertyBg->spriteName();
    shown.push_back(line);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1: Fire/element_type_9 Water/element_type_10 Electric/element_type_12",
                                             "2: Grass/element_type_11"}));
  Tap(enemies->closeBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(engine::FindObjectOfType<QVGainRoadEnemyWindow>(), nullptr);

  // The packs the player owns; the tips stay beneath.
  Tap(tips->checkItemGain.Get());
  engine::Engine::RunFor(0.5);
  QVForcePropGainWindow* packs = QVForcePropGainWindow::GetInstance();
  ASSERT_NE(packs, nullptr);
  EXPECT_EQ(packs->itemSlotList.size(), 1u);
  Tap(packs->closeBtn.Get());
  engine::Engine::RunFrame();
  // Closing the pack window must not take the tips window with it.
  EXPECT_TRUE(QVUIWindowMgr::SharedInstance()->_IsExist(156));
  Tap(tips->closeBtn.Get());
  // Checked without running a frame: the window manager drops the tips as soon as they are closed.
  EXPECT_FALSE(QVUIWindowMgr::SharedInstance()->_IsExist(156));
}

}  // namespace

// The long-time stock trainer with the sample tables as the client loads
// them: his effort points fill the slots, any-stat points among them, and a
// plus tap is uploaded and taken by the server.
class StockSuperTrainingTest : public GrowthScreenTest {
 protected:
  static constexpr int64_t kLeader = 30001;  // his Emberkit, attack at 40 of 100
  static constexpr int32_t kAttackPoints = 100000022, kAnyStat = 100000026;

  void SetUp() override {
    GrowthScreenTest::SetUp();
    LoadSampleTables();
    // A failed ASSERT inside LoadSampleTables leaves that function only. Without this check the
    // setup would go on to log in without its tables.
    if (HasFatalFailure()) return;
    QVEffortValueDataMgr::GetInstance(true);  // the sample effort table
    itemView_.itemInfo = [](int32_t id) { return QVItemDataMgr::GetLocalItemInfo(id); };
    StartAndLoadPlayer("morwick", "not-a-real-pw-3");
  }
  void TearDown() override {
    if (auto* w = QVSuperTrainingWindow::GetInstance()) engine::DestroyImmediate(w->gameObject());
    QVItemDataMgr::SharedInstance()->ResetForTest();
    QVItemDataMgr::EffortCostItemIds().clear();
    // The effort table sits in a singleton that outlives the test, so it is taken out here for the
    // next fixture to start clean.
    QVEffortValueDataMgr::GetInstance()->SetTable(nullptr);
    UnloadSampleTables();
    GrowthScreenTest::TearDown();
  }
  // His Emberkit's training window, as its detail opens it.
  QVSuperTrainingWindow* OpenHis() {
    auto item = std::make_shared<QVUICharacterBaseItem>();
    item->m_pbCharacter = Mgr().GetPbCard(kLeader);
    // Gives null if the loaded roster lacks this creature, which the tests catch with their ASSERT
    // on the window.
    if (!item->m_pbCharacter) return nullptr;
    // Two ids are in play: kLeader names this one creature, while its cardId names the species
    // entry in the local table.
    item->m_localCharacter = Mgr().GetLocalCharacter(item->m_pbCharacter->cardId);
    QVSuperTrainingWindow* w = QVSuperTrainingWindow::Create(item);
    engine::Engine::RunFrame();
    return w;
  }
};

TEST_F(StockSuperTrainingTest, HisPointsFillTheSlotsAndAPlusTapIsUploadedAndTaken) {
  QVSuperTrainingWindow* w = OpenHis();
  ASSERT_NE(w, nullptr);
  // A slot for each stat's points and one for any stat's.
  EXPECT_EQ(w->m_SlotItemDict.size(), 7u);
  EXPECT_EQ(w->m_FullAttribute, 12);
  EXPECT_EQ(w->sumValueLabel->text(), "Total: 140/510");

  QVEffortValueItem* attack = nullptr;
  for (auto& r : w->m_EffortValueItemList)
    if (r && r->GetValueType() == 2) attack = r.Get();
  ASSERT_NE(attack, nullptr);
  Tap(attack->plusBtn.Get());
  EXPECT_EQ(attack->valueLabel->text(), "41/100");
  // Taken just before the close, so that the replies waited for below are those the close causes
  // and not ones from the login.
  const size_t before = seen_.size();
  Tap(w->closeBtn.Get());
  ASSERT_TRUE(RepliedSince(before, 1451));
  ASSERT_TRUE(RepliedSince(before, 1401));
  engine::Engine::RunFor(0.5);
  const auto uploads = Sent<protocol::AddBaseStatCS>(1451);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].cardId, kLeader);
  // EditAccount is used here to look at the server's account and changes nothing. hardAbility
  // counts from 0, so index 1 is stat 2.
  dev_.EditAccount("morwick", [](testkit::DevAccount& a) {
    EXPECT_EQ(a.game.creatures.front().hardAbility[1].value, 41);
    EXPECT_EQ(a.game.Count(kAttackPoints), 24);
  });
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kAttackPoints), 24);
}

// Each row says what a step costs and gives: the vitamins it takes, paid as
// shown, and a step of training (not of the stat itself); his HP, trained
// to the cap of its tier, says so by name beside its lock.
TEST_F(StockSuperTrainingTest, EachRowReadsItsStatsStepPriceAndHisHpItsCap) {
  QVSuperTrainingWindow* w = OpenHis();
  ASSERT_NE(w, nullptr);
  std::map<int32_t, QVEffortValueItem*> rows;
  for (auto& r : w->m_EffortValueItemList)
    if (r) rows[r->GetValueType()] = r.Get();
  ASSERT_EQ(rows.size(), 6u);

  QVEffortValueItem* hp = rows[1];
  // activeInHierarchy also needs the parents to be switched on, so it tells what is really on
  // screen, where activeSelf would report the object's own switch alone.
  EXPECT_TRUE(hp->UnlockDes->activeInHierarchy());
  EXPECT_EQ(hp->UnlockDes->GetComponent<uikit::UILabel>()->text(), "HP training at its cap: 100/100");
  EXPECT_TRUE(hp->lockBtn->activeInHierarchy());
  EXPECT_FALSE(hp->plusBtn->activeInHierarchy());

  QVEffortValueItem* attack = rows[2];
  EXPECT_EQ(attack->effortPointLabel->text(), "Pay 1 × Attack Vitamin");  // the item the step takes
  EXPECT_EQ(attack->effortValueLabel->text(), "for +1 Attack training");
  EXPECT_FALSE(attack->UnlockDes->activeInHierarchy());
  // The count is read before the taps and compared as a difference, so this test does not depend
  // on how many the sample account owns.
  const int32_t held = QVItemDataMgr::SharedInstance()->GetPbItemCount(kAttackPoints);
  Tap(attack->plusBtn.Get());
  Tap(attack->plusBtn.Get());
  const size_t before = seen_.size();
  Tap(w->closeBtn.Get());
  ASSERT_TRUE(RepliedSince(before, 1401));
  engine::Engine::RunFor(0.5);
  dev_.EditAccount("morwick", [&](testkit::DevAccount& a) {
    // From 40, two steps reach 42. They travel in the one upload that closing sends.
    EXPECT_EQ(a.game.creatures.front().hardAbility[1].value, 42);
    EXPECT_EQ(a.game.Count(kAttackPoints), held - 2) << "two steps at the price shown";
  });
}

// His HP stands at the cap of its first tier: the lock offers the next
// tier's cap at the price the table gives, and confirming charges that
// price, gold included, and opens the row again.
TEST_F(StockSuperTrainingTest, HisHpCapIsRaisedToTheNextTierForTheGoldAndCrystalsShown) {
  QVSuperTrainingWindow* w = OpenHis();
  ASSERT_NE(w, nullptr);
  QVEffortValueItem* hp = nullptr;
  for (auto& r : w->m_EffortValueItemList)
    if (r && r->GetValueType() == 1) hp = r.Get();
  ASSERT_NE(hp, nullptr);
  constexpr int32_t kEffortCrystal = 100000027;
  int64_t gold = 0;
  int32_t crystals = 0;
  dev_.EditAccount("morwick", [&](testkit::DevAccount& a) {
    gold = a.game.gold;
    crystals = a.game.Count(kEffortCrystal);
  });
  // Checks that he can pay at all. If the sample account changes, the test stops here with a clear
  // cause and not later with a refusal.
  ASSERT_GE(gold, 10000);
  ASSERT_GE(crystals, 5);

  Tap(hp->lockBtn.Get());
  QVWastageWindow* cost = QVWastageWindow::Last();
  ASSERT_NE(cost, nullptr);
  // 200 is the cap of the next tier, read from the sample effort table; the row itself still
  // stands at 100.
  EXPECT_EQ(cost->contentLabel->text(), "Raise the cap of HP to 200?");
  const size_t before = seen_.size();
  Tap(cost->confirmBtn.Get());
  ASSERT_TRUE(RepliedSince(before, 1452));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Popup(), "") << "no refusal";
  EXPECT_TRUE(hp->plusBtn->activeInHierarchy());
  EXPECT_FALSE(hp->lockBtn->activeInHierarchy());
  dev_.EditAccount("morwick", [&](testkit::DevAccount& a) {
    // Gold and crystals are compared with what he had before, so the check covers the price and
    // not his wealth.
    EXPECT_EQ(a.game.gold, gold - 10000);
    EXPECT_EQ(a.game.Count(kEffortCrystal), crystals - 5);
  });
}
