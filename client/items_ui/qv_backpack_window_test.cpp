// The backpack window driven by touches against the dev server.
#include "client/items_ui/qv_backpack_window.h"

#include <gtest/gtest.h>

#include "client/items_ui/items_ui_test_support.h"
#include "client/items_ui/qv_dynamic_chest_view_window.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_item_shortcut_show_window.h"
#include "client/items_ui/qv_show_chest_panel.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "testkit/dev_stock_accounts.h"
#include "testkit/fake_providers.h"

namespace {

using items_ui_test::DevItemsTest;
using testkit::DevItem;

constexpr int32_t kPotion = 40001;       // battle consumable, sells for 20
constexpr int32_t kBall = 20001;         // a ball
constexpr int32_t kIronOre = 50001;      // a material
constexpr int32_t kBronzeChest = 70001;  // 3 potions, 5 balls, 1000 gold
constexpr int32_t kBronzeClaw = 300011;  // equipment: the other tab

// The item windows a held slot opens, as the city opens them.
class ItemWindowScreens : public testkit::FakeScreens {
 public:
  void ShowItemShortcut(int32_t itemId, float x, float y) override { QVItemShortcutShowWindow::Create(itemId, x, y); }
  void CloseItemShortcut() override { QVItemShortcutShowWindow::Close(); }
};

// A test logs in and creates the window first, through Open, through LogInAs with OpenWindow, or
// by hand as the choice chest test does. Until then window is null, and Find, Text, SlotOf and the
// taps all go through it.
class BackpackWindowTest : public DevItemsTest {
 protected:
  ItemWindowScreens screens;
  // Sets the server's state for the login, then opens the window on the filled store. The list is
  // moved inside the lambda, so it can fill one state only. The selling test counts on the default
  // of 100 gold.
  void Open(std::vector<protocol::ItemMsg> backpack, int32_t gold = 100) {
    LogIn([&](testkit::DevGameState& g) {
      g.gold = gold;
      g.backpack = std::move(backpack);
    });
    OpenWindow();
  }
  void OpenWindow() {
    // Set before the window exists, so texts filled during its creation use it too. An amount of 2
    // then reads "Held: 2".
    uikit::Localization::Set("test", {{"AMOUNT_EX", "Held: {0}"}});
    uikit::Localization::set_language("test");
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject* cam = engine::GameObject::Create("Camera", root);
    engine::GameObject::Create("ChildRoot", cam);
    root->AddComponent<QVUIWindowMgr>();
    window = QVBackpackWindow::Create();
    ASSERT_NE(window, nullptr);
    engine::Engine::RunFrame();
  }
  // Paths start at the window's own object. Text and PanelShown use the result unchecked, so a
  // path given to them has to exist.
  engine::GameObject* Find(const std::string& path) { return window->gameObject()->Find(path); }
  // The press must land on the object itself, not on something above it.
  void Tap(const std::string& path) { ASSERT_EQ(uikit::Press(Find(path)), Find(path)) << path; }
  // Returns the first slot with this id, whether or not its object is active. Null means that no
  // slot holds the item, which the test of the last chest relies on.
  QVUIBackpackSlot* SlotOf(int32_t itemId) {
    for (const auto& s : window->Slots())
      if (s && s->GetItemSerId() == itemId) return s.Get();
    return nullptr;
  }
  void TapSlot(int32_t itemId) {
    QVUIBackpackSlot* slot = SlotOf(itemId);
    ASSERT_NE(slot, nullptr) << itemId;
    ASSERT_EQ(uikit::Press(slot->gameObject()), slot->gameObject()) << itemId;
  }
  // Ids of the active slots in slot order, repeats included, so a comparison checks the sorting as
  // well as the contents.
  std::vector<int32_t> Shown() {
    std::vector<int32_t> ids;
    for (const auto& s : window->Slots())
      if (s && s->gameObject()->activeSelf()) ids.push_back(s->GetItemSerId());
    return ids;
  }
  std::string Text(const std::string& path) { return Find(path)->GetComponent<uikit::UILabel>()->text(); }
  // The object stays active while the panel fades out, so this turns false only when the fade has
  // ended.
  bool PanelShown() { return Find("AttrPanel")->activeSelf(); }

  QVBackpackWindow* window = nullptr;
};

// The toggles' object names differ from what they list: EquipmentToggle holds balls, PlanToggle
// things to use and AllToggle machines. No machine is held here, so AllToggle gives the empty
// case.
TEST_F(BackpackWindowTest, FiveTabsPartitionTheItems) {
  Open({DevItem(kBall, 2), DevItem(kPotion, 5), DevItem(kIronOre, 1), DevItem(kBronzeChest, 3),
        DevItem(kBronzeClaw, 1, 4242)});
  EXPECT_EQ(Shown(), (std::vector<int32_t>{kPotion, kBronzeChest}));  // the plan tab first
  Tap("Tabs/MaterialToggle");
  EXPECT_EQ(Shown(), (std::vector<int32_t>{kIronOre}));
  Tap("Tabs/OtherToggle");
  EXPECT_EQ(Shown(), (std::vector<int32_t>{kBronzeClaw}));
  Tap("Tabs/AllToggle");
  EXPECT_TRUE(Shown().empty());  // no learning machines held
  EXPECT_FALSE(PanelShown());
  Tap("Tabs/EquipmentToggle");
  EXPECT_EQ(Shown(), (std::vector<int32_t>{kBall}));
  // The first ball shown is selected once.
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(window->AttrPanel()->ShownItemId(), kBall);
  // All five items still count while one is shown: a tab hides the other slots without shortening
  // the list.
  EXPECT_EQ(window->Slots().size(), 5u);
  EXPECT_EQ(Find("ClipPanel/EmptySlotGrid")->childCount(), 16);
}

// The details follow the tab: an item the tab does not list gives way to the
// tab's first, and a tab that lists nothing shows no details.
TEST_F(BackpackWindowTest, TheDetailsFollowTheTab) {
  Open({DevItem(kPotion, 5), DevItem(kIronOre, 1)});
  // plainText gives the bare name, while the tests that read this label through text() only search
  // for the name inside it.
  const auto name = [this] { return Find("AttrPanel/NameLabel")->GetComponent<uikit::UILabel>()->plainText(); };
  TapSlot(kPotion);
  ASSERT_TRUE(PanelShown());
  EXPECT_EQ(name(), "Potion");
  Tap("Tabs/MaterialToggle");
  EXPECT_EQ(name(), "Iron Ore");
  EXPECT_EQ(Text("AttrPanel/AmountLabel"), "Held: 1");
  Tap("Tabs/PlanToggle");
  EXPECT_EQ(name(), "Potion");
  Tap("Tabs/AllToggle");  // no learning machines held
  // A second is longer than the fade of about half a second, so the panel object must be off by
  // then.
  engine::Engine::RunFor(1.0);
  EXPECT_FALSE(PanelShown());
  Tap("Tabs/EquipmentToggle");  // no balls: nothing to show either
  engine::Engine::RunFor(1.0);
  EXPECT_FALSE(PanelShown());
}

TEST_F(BackpackWindowTest, OpeningOneOfThreeChestsAndTheLastOne) {
  // Two chests are held at the start. With one potion and no gold, the first opening gives 1 + 3 =
  // 4 potions, 0 + 5 balls and 0 + 1000 gold.
  Open({DevItem(kBronzeChest, 2), DevItem(kPotion, 1)}, 0);
  TapSlot(kBronzeChest);
  EXPECT_EQ(Text("AttrPanel/AmountLabel"), "Held: 2");
  EXPECT_TRUE(Find("AttrPanel/UseBtn")->activeSelf());
  EXPECT_FALSE(Find("AttrPanel/UseTakeBtn")->activeSelf());
  Tap("AttrPanel/UseBtn");
  ASSERT_TRUE(Replied(7002));
  EXPECT_EQ(Text("AttrPanel/AmountLabel"), "Held: 1");
  EXPECT_EQ(store().GetPbItemCount(kPotion), 4);
  EXPECT_EQ(store().GetPbItemCount(kBall), 5);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 1000);

  // The last one: its slot leaves and the panel fades out half a second later.
  Tap("AttrPanel/UseBtn");
  ASSERT_TRUE(Replied(7002));
  EXPECT_EQ(Text("AttrPanel/AmountLabel"), "Held: 0");
  EXPECT_TRUE(PanelShown());
  // The two steps of 0.3 seconds fall on either side of the half second: at 0.3 the panel is still
  // up, at 0.6 it is gone.
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(PanelShown());
  engine::Engine::RunFor(0.3);
  EXPECT_FALSE(PanelShown());
  // SlotOf also finds inactive slots, so null shows that the slot is not merely hidden.
  EXPECT_EQ(SlotOf(kBronzeChest), nullptr);
  EXPECT_FALSE(store().CheckIfContainPbItem(kBronzeChest));
}

TEST_F(BackpackWindowTest, TheLongTimePlayersBagFillsEveryTabAndAChestOpens) {
  // The stock account brings its own backpack, so the lists and amounts below must change together
  // with that account's data.
  LogInAs(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  OpenWindow();
  // Each tab's name says what it lists: the first lists the machines only.
  struct Tab {
    const char* toggle;
    const char* name;
    std::vector<int32_t> shown;
  };
  constexpr int32_t kTonic = 40004, kGrowthDrop = 80001, kMachine = 30001, kCinderMachine = 30003, kUpgradeStone = 110001,
                    kEmberkitPiece = 201001, kSatchel = 880101, kSkillBook = 110000022, kRedStone = 501001,
                    kBlueStone = 501002, kCore = 502001,  // each stone its own item
                    kJacket = 30102, kGloves = 30103, kBelt = 30104, kTrousers = 30105,  // spare trainer equipment
                    kBerry = 14001, kTalon = 60002, kBronzeClaw = 300011,                  // to give his creatures
                    kSummitShard = 510001, kSummitCrystal = 510002, kSaddle = 159002, kMegaGrowth = 150001,
                    kTrainerManual = 190001, kAbilitySeed = 160001, kBondCharm = 110000021, kKindleStone = 180001,
                    kFlameBodyStone = 180005, kAbilityShard = 181000, kOverdriveCore = 100400001,
                    kBlessingShard = 100400002,  // raise a special skill
                    kCandy = 100001, kEffortCrystal = 100000027, kResetFeather = 100000028,  // effort training
                    kStarShard = 120001, kLockToken = 140002, kResetToken = 140001,  // value rerolls
                    kFaintLure = 100900001, kSteadyLure = 100900002, kKeenLure = 100900003,  // for the hunting zone
                    kEmberTotem = 38001, kMossTotem = 38002, kTideTotem = 38003;                // for the animal trial
  // Each list is compared in slot order. kRedStone stands four times and kBlueStone twice because
  // each stone takes a slot of its own, unlike potions, which share one slot with a count.
  for (const Tab& tab : {Tab{"Tabs/EquipmentToggle", "Balls", {kBall}},
                         Tab{"Tabs/PlanToggle", "Use", {kPotion, kBronzeChest, kTonic, kGrowthDrop, kBerry}},
                         Tab{"Tabs/MaterialToggle", "Material",
                             {kUpgradeStone, kCandy, kIronOre, kSkillBook, kMegaGrowth, kTrainerManual, kOverdriveCore,
                              kBlessingShard, kResetToken, kEffortCrystal, kResetFeather, kStarShard, kAbilitySeed,
                              kLockToken, kBondCharm}},
                         Tab{"Tabs/AllToggle", "Machines", {kMachine, kCinderMachine}},
                         Tab{"Tabs/OtherToggle", "Other", {kEmberkitPiece, kSatchel, kJacket, kGloves, kBelt, kTrousers, kTalon,
                                                  kBronzeClaw, kRedStone, kRedStone, kRedStone, kRedStone, kBlueStone, kBlueStone,
                                                  kCore, kKindleStone, kFlameBodyStone, kAbilityShard, kFaintLure, kSteadyLure,
                                                  kKeenLure, kSummitShard,
                                                  kSummitCrystal, kSaddle, kEmberTotem, kMossTotem, kTideTotem}}}) {
    SCOPED_TRACE(tab.toggle);
    EXPECT_EQ(Text(std::string(tab.toggle) + "/Label"), tab.name);
    Tap(tab.toggle);
    EXPECT_EQ(Shown(), tab.shown);
  }
  // The loop ends on OtherToggle, so the chest's tab has to be chosen again before its slot can be
  // tapped.
  Tap("Tabs/PlanToggle");
  TapSlot(kBronzeChest);
  EXPECT_EQ(Find("AttrPanel/CurrShowSlot")->GetComponent<QVUIItemReviewSlot>()->GetItemSerId(), kBronzeChest);
  EXPECT_NE(Text("AttrPanel/NameLabel").find("Bronze Chest"), std::string::npos);
  Tap("AttrPanel/UseBtn");
  ASSERT_TRUE(Replied(7002));
  EXPECT_EQ(Text("AttrPanel/AmountLabel"), "Held: 2");
  // The chest's 3 potions bring 25 to 28, and its 5 balls bring 48 to 53 in the check below.
  // Reading the slot's own label covers the redraw as well as the count.
  EXPECT_EQ(SlotOf(kPotion)->GetIconSetCS()->m_amountLabel->text(), "28");
  Tap("Tabs/EquipmentToggle");
  EXPECT_EQ(SlotOf(kBall)->GetIconSetCS()->m_amountLabel->text(), "53");

  // The server's chest opens in its own window.
  const int64_t gold = QVPlayer::sharedInstance()->GetGold();
  Tap("Tabs/OtherToggle");
  TapSlot(kSatchel);
  Tap("AttrPanel/UseBtn");
  engine::Engine::RunFrame();
  engine::GameObject* view = engine::GameObject::FindInScene("DynamicChestView_UI Root(Clone)");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Find("NumLabel")->GetComponent<uikit::UILabel>()->text(), "1/2");
  ASSERT_EQ(uikit::Press(view->Find("ConfirmBtn")), view->Find("ConfirmBtn"));
  // The satchel is answered with 7004 and the bronze chest with 7002, since a chest defined by the
  // server has its own request.
  ASSERT_TRUE(Replied(7004));
  EXPECT_EQ(Text("AttrPanel/AmountLabel"), "Held: 1");
  // The 28 potions and the satchel's 2 make 30. The gold was noted after the bronze chest, so only
  // the satchel's 500 counts.
  EXPECT_EQ(store().GetPbItemCount(kPotion), 30);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), gold + 500);
}

TEST_F(BackpackWindowTest, ATabScrollsTheListBackToItsStartStoppingTheSpring) {
  Open({DevItem(kPotion, 5), DevItem(kIronOre, 1)});
  engine::GameObject* clip = Find("ClipPanel");
  const engine::Vector3 start = clip->transform().localPosition;
  // Sets the list moving towards a point 300 above its start, as a scroll in progress would.
  uikit::SpringPanel::Begin(clip, {start.x, start.y + 300, 0}, 8);
  engine::Engine::RunFor(0.1);
  // Had the list not moved by now, its return to the start would prove nothing.
  ASSERT_GT(clip->transform().localPosition.y, start.y);
  Tap("Tabs/MaterialToggle");
  // Left running, the spring would pull the list towards its target again during the next half
  // second, and the position check would fail.
  EXPECT_EQ(clip->GetComponent<uikit::SpringPanel>(), nullptr);
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(clip->transform().localPosition, start);
  // The clip offset has to go back together with the position, or the visible area would no longer
  // match the list's place.
  EXPECT_EQ(clip->GetComponent<uikit::UIPanel>()->clipOffset.y, 0);
  // The detail panel's spring rests where the panel was laid out.
  TapSlot(kIronOre);
  EXPECT_TRUE(Find("AttrPanel")->GetComponent<uikit::SpringPosition>()->target == window->AttrPanel()->m_orgPos);
}

TEST_F(BackpackWindowTest, TheChestPreviewListsTheContentsAndOpensOne) {
  Open({DevItem(kBronzeChest, 2)});
  TapSlot(kBronzeChest);
  // The number is static, so it can outlast the window that set it. With 5 left over and 2 held,
  // the preview must still open exactly one, taking the amount from 2 to 1.
  QVItemAttrShowPanel::m_openChestNum = 5;  // left by the chest view
  auto* preview = Find("AttrPanel/ShowChestPanel")->GetComponent<QVShowChestPanel>();
  ASSERT_NE(preview, nullptr);
  preview->Show(SlotOf(kBronzeChest));
  EXPECT_EQ(preview->m_slotsGoList.size(), 3u);  // potions, balls and gold
  Tap("AttrPanel/ShowChestPanel/ConfirmBtn");
  // The preview closes and drops its content slots on the press, before the reply is awaited.
  EXPECT_FALSE(preview->gameObject()->activeSelf());
  EXPECT_TRUE(preview->m_slotsGoList.empty());
  ASSERT_TRUE(Replied(7002));
  EXPECT_EQ(Text("AttrPanel/AmountLabel"), "Held: 1");
  EXPECT_EQ(store().GetPbItemCount(kBronzeChest), 1);
}

TEST_F(BackpackWindowTest, AnotherItemRunningOutLeavesThePanel) {
  Open({DevItem(kBronzeChest, 2), DevItem(kPotion, 1)});
  TapSlot(kBronzeChest);
  // Broadcast by hand, so the potion is reported as run out while the chest on display is
  // untouched. The panel must compare the id before it starts its fade.
  events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, kPotion, 0);
  engine::Engine::RunFor(1.0);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Text("AttrPanel/AmountLabel"), "Held: 2");
}

TEST_F(BackpackWindowTest, SellingTwoOfFive) {
  Open({DevItem(kPotion, 5)});
  TapSlot(kPotion);
  Tap("AttrPanel/SellBtn");
  // The panel starts at one unit, so a single press gives 2 of 5, worth 2 x 20 = 40.
  Tap("AttrPanel/SellPanel/AddBtn");
  EXPECT_EQ(Text("AttrPanel/SellPanel/CountLabel"), "2/5");
  EXPECT_EQ(Text("AttrPanel/SellPanel/TotalLabel"), "40");
  Tap("AttrPanel/SellPanel/ConfirmBtn");
  Tap("AttrPanel/SellPanel/ConfirmBtn");  // a second press before the reply sends nothing
  ASSERT_TRUE(Replied(7003));
  const std::vector<int32_t> requests = dev.GameRequestLog();
  // The dev server's log is counted, so the ignored second press is proved by the requests and not
  // just by the final amounts.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), 7003), 1);
  EXPECT_EQ(store().GetPbItemCount(kPotion), 3);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 100 + 2 * 20);
  EXPECT_EQ(Server().gold, 140);
  EXPECT_EQ(SlotOf(kPotion)->GetIconSetCS()->m_amountLabel->text(), "3");
  EXPECT_EQ(Text("AttrPanel/AmountLabel"), "Held: 3");
  EXPECT_FALSE(Find("AttrPanel/SellPanel")->activeSelf());
}

TEST_F(BackpackWindowTest, TheSellPanelNamesTheItemAndKeepsTheAmountWithinWhatIsHeld) {
  Open({DevItem(kPotion, 5)});
  TapSlot(kPotion);
  Tap("AttrPanel/SellBtn");
  EXPECT_NE(Text("AttrPanel/SellPanel/NameLabel").find("Potion"), std::string::npos);
  EXPECT_EQ(Text("AttrPanel/SellPanel/AmountLabel"), "Held: 5");
  EXPECT_EQ(Text("AttrPanel/SellPanel/UnitPriceLabel"), "20");
  struct Step {
    const char* button;
    const char* count;
    const char* total;
  };
  // The steps build on each other, starting at 1: SubBtn stays at 1, MaxBtn jumps to 5, AddBtn
  // stays at 5 and SubBtn goes down to 4, worth 4 x 20 = 80.
  for (const Step& step : {Step{"SubBtn", "1/5", "20"}, Step{"MaxBtn", "5/5", "100"}, Step{"AddBtn", "5/5", "100"},
                           Step{"SubBtn", "4/5", "80"}}) {
    SCOPED_TRACE(step.button);
    Tap(std::string("AttrPanel/SellPanel/") + step.button);
    EXPECT_EQ(Text("AttrPanel/SellPanel/CountLabel"), step.count);
    EXPECT_EQ(Text("AttrPanel/SellPanel/TotalLabel"), step.total);
  }
  // A tap beside the panel's controls closes it without selling.
  Tap("AttrPanel/SellPanel/BgCollider");
  EXPECT_FALSE(Find("AttrPanel/SellPanel")->activeSelf());
  // Gives a request, had one been sent, time to reach the server before its log is read.
  engine::Engine::RunFor(0.5);
  const std::vector<int32_t> requests = dev.GameRequestLog();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), 7003), 0);
  // Shown again, it starts from one unit.
  Tap("AttrPanel/SellBtn");
  // The count was 4 when the panel was closed, so 1 shows that it is not kept.
  EXPECT_EQ(Text("AttrPanel/SellPanel/CountLabel"), "1/5");
}

TEST_F(BackpackWindowTest, TheRiddenMountIsNotSold) {
  constexpr int32_t kSaddle = 159001;  // the mount token of species 1001
  Open({DevItem(kSaddle, 1)});
  // Marks species 1001 as ridden on the client's record, after the login that fills that record.
  // Its token is the one held, so the sale must be refused.
  QVPlayer::sharedInstance()->SetMountPetId(1001);
  Tap("Tabs/OtherToggle");
  TapSlot(kSaddle);
  Tap("AttrPanel/SellBtn");
  Tap("AttrPanel/SellPanel/MaxBtn");
  EXPECT_EQ(Text("AttrPanel/SellPanel/CountLabel"), "1/1");
  Tap("AttrPanel/SellPanel/ConfirmBtn");
  engine::Engine::RunFor(0.5);
  const std::vector<int32_t> requests = dev.GameRequestLog();
  // No 7003 in the log means that the client refused by itself, without asking the server.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), 7003), 0);
  EXPECT_EQ(store().GetPbItemCount(kSaddle), 1);
}

TEST_F(BackpackWindowTest, AChoiceChestOpensWithTheLastTwoTicked) {
  constexpr int32_t kCrate = 880001;
  // Open sets only gold and backpack, and this test also needs a chest definition on the server,
  // so it logs in directly and builds the window by hand.
  LogIn([](testkit::DevGameState& g) {
    protocol::Chest2 crate;
    crate.id = kCrate;
    crate.name = "Wayfarer's Crate";
    crate.chestQuality = 3;
    crate.chestType = 2;  // choose itemNum of the contents
    crate.itemNum = 2;
    crate.dropItem = {DevItem(kPotion, 1), DevItem(kBall, 2), DevItem(kIronOre, 3)};
    g.chests = {crate};
    g.backpack = {DevItem(kCrate, 3)};
  });
  uikit::Localization::Set("test", {{"AMOUNT_EX", "Held: {0}"}, {"DYNAMIC_CHEST_TIP_3", "Choose {0} more"}});
  uikit::Localization::set_language("test");
  engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
  engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
  root->AddComponent<QVUIWindowMgr>();
  window = QVBackpackWindow::Create();
  engine::Engine::RunFrame();
  Tap("Tabs/OtherToggle");
  TapSlot(kCrate);
  Tap("AttrPanel/UseBtn");  // a server chest opens its own window
  engine::Engine::RunFrame();
  auto* view = engine::GameObject::FindInScene("DynamicChestView_UI Root(Clone)");
  ASSERT_NE(view, nullptr);
  auto text = [&](const char* path) { return view->Find(path)->GetComponent<uikit::UILabel>()->text(); };
  EXPECT_EQ(text("NumLabel"), "1/3");
  // From 1, the presses give 2, 3 and 3 again: the number stops at the three crates held.
  for (const char* b : {"AddBtn", "AddBtn", "AddBtn"}) ASSERT_EQ(uikit::Press(view->Find(b)), view->Find(b));
  EXPECT_EQ(text("NumLabel"), "3/3");
  ASSERT_TRUE(uikit::Press(view->Find("SubBtn")));
  EXPECT_EQ(text("NumLabel"), "2/3");
  ASSERT_TRUE(uikit::Press(view->Find("ConfirmBtn")));  // nothing ticked: refused here
  // Ticked in the order 0, 1, 2 with room for two, so slot0, the oldest tick, gives way.
  for (const char* s : {"Grid/slot0", "Grid/slot1", "Grid/slot2"})
    ASSERT_EQ(uikit::Press(view->Find(s)), view->Find(s)) << s;
  EXPECT_FALSE(view->Find("Grid/slot0/CheckBox")->activeSelf());  // pushed out by the third
  EXPECT_TRUE(view->Find("Grid/slot1/CheckBox")->activeSelf());
  EXPECT_TRUE(view->Find("Grid/slot2/CheckBox")->activeSelf());
  ASSERT_EQ(uikit::Press(view->Find("ConfirmBtn")), view->Find("ConfirmBtn"));
  ASSERT_TRUE(Replied(7004));
  engine::Engine::RunFrame();
  EXPECT_EQ(engine::GameObject::FindInScene("DynamicChestView_UI Root(Clone)"), nullptr);
  const std::vector<int32_t> requests = dev.GameRequestLog();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), 7004), 1);
  // Three crates less the two opened. Slot1 and slot2 give 2 x 2 balls and 2 x 3 ore, and the
  // unticked potion gives none.
  EXPECT_EQ(store().GetPbItemCount(kCrate), 1);
  EXPECT_EQ(store().GetPbItemCount(kBall), 4);  // two chests, the ball and the ore each
  EXPECT_EQ(store().GetPbItemCount(kIronOre), 6);
  EXPECT_EQ(store().GetPbItemCount(kPotion), 0);
  EXPECT_EQ(Text("AttrPanel/AmountLabel"), "Held: 1");
}

TEST(ItemTooltip, PanelStaysOnScreenAndGoesAboveALowFinger) {
  struct Case {
    float x, y;
    int width;
    float px, py;
  };
  // Results are measured from the layout's centre. For 960,800 on a width of 1920 the scale is
  // 1280/1920, giving 640 and 533.333; less 640 and 360, that is 0 and 173.333. Sideways the panel
  // stops at 446, which is 640 less its half width of 194.
  const Case cases[] = {
      {0, 500, 1280, -446, 140},                                   // far left: half the panel from the edge
      {1280, 500, 1280, 446, 140},                                 // far right
      {640, 400, 1280, 0, 284},                                    // at 400 the panel goes above the finger
      {640, 401, 1280, 0, 41},     {960, 800, 1920, 0, 173.333f},  // pixels scaled to the 1280-wide layout
  };
  for (const Case& c : cases) {
    const engine::Vector3 p = QVItemShortcutShowWindow::PanelPosition(c.x, c.y, c.width);
    EXPECT_FLOAT_EQ(p.x, c.px) << c.x << "," << c.y;
    EXPECT_NEAR(p.y, c.py, 0.001) << c.x << "," << c.y;
    EXPECT_EQ(p.z, 0);
  }
}

TEST_F(BackpackWindowTest, HoldingASlotShowsTheTooltipUntilReleased) {
  Open({DevItem(kPotion, 5)});
  QVUIBackpackSlot* slot = SlotOf(kPotion);
  ASSERT_NE(slot, nullptr);
  // One point serves for both down and up, so the touch is a hold without movement.
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(slot->gameObject());
  uikit::TouchDriver::TouchDown(at);
  engine::Engine::RunFor(0.4);
  ASSERT_NE(QVItemShortcutShowWindow::m_self, nullptr);
  engine::GameObject* tip = QVItemShortcutShowWindow::m_self->gameObject();
  EXPECT_TRUE(tip->activeSelf());
  EXPECT_EQ(tip->Find("ShowPanel/AmountSet/AmountLabel")->GetComponent<uikit::UILabel>()->text(), "5");
  EXPECT_EQ(tip->Find("ShowPanel/PriceSet/PriceLabel")->GetComponent<uikit::UILabel>()->text(), "20");
  uikit::TouchDriver::TouchUp(at);
  engine::Engine::RunFrame();
  EXPECT_FALSE(tip->activeSelf());
  // Release only hides the tooltip, so the test removes the object itself.
  engine::Destroy(tip);
}

}  // namespace
