/*
 * Drives the UI system through a real window root: it shows, closes and deletes UIs by name and
 * checks the tip box, the text helpers and the diamond purchase. The fixture builds the window
 * root first, since the root's start-up hands the UI system the object it parents UIs under.
 * Results are read from the system's own lists, from the window stack and from logs of calls and
 * message codes. Deleted objects go at the end of a frame, so a test runs one frame before it
 * expects a handle to be empty.
 */
#include "client/ui/qv_ui_system.h"

#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/ui_test_support.h"
#include "testkit/fake_providers.h"

using ::testing::ElementsAre;

namespace {

// Appends "name.Call" to a list that belongs to the test, so one ElementsAre checks both which
// calls came and in what order.
class CountingMgr : public QVBaseUIMgr {
 public:
  CountingMgr(std::string name, std::vector<std::string>* log) : QVBaseUIMgr(std::move(name)), log_(log) {}
  void Init() override { log_->push_back(uiName() + ".Init"); }
  void Open() override { log_->push_back(uiName() + ".Open"); }
  void Close() override { log_->push_back(uiName() + ".Close"); }

 private:
  // Borrowed from the test that creates the manager; the list has to outlive the calls made on it.
  std::vector<std::string>* log_;
};

class UISystemTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Must come before a test reads parentTran, which the window manager fills in from its Awake
    // by way of QVUISystem's Init.
    mgr = MakeWindowRoot();
    ui = QVUISystem::Instance();
  }
  // Gives null when no object of that name hangs under the UI parent, which tests use to show that
  // a UI was not loaded.
  engine::GameObject* Under(const char* name) { return ui->parentTran->FindChild(name); }
  QVUIWindowMgr* mgr = nullptr;
  QVUISystem* ui = nullptr;
};

TEST_F(UISystemTest, InitHangsTheUIParentUnderTheChildRoot) {
  ASSERT_TRUE(ui->parentTran);
  EXPECT_EQ(ui->parentTran->name(), "QVUISystem");
  EXPECT_EQ(ui->parentTran->parent(), mgr->gameObject()->Find("Camera/ChildRoot"));
  EXPECT_EQ(ui->parentTran->childCount(), 0u);
}

TEST_F(UISystemTest, ANamedUIWithAnIdIsStackedAndDeletingItShowsTheWindowBelow) {
  std::vector<int> below;
  engine::GameObject* other = engine::GameObject::Create("Other");
  other->AddComponent<RecordingWindow>()->log = &below;
  QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_TEST_A, other);

  std::vector<std::string> calls;
  ASSERT_NE(ui->CreateUIMgr<CountingMgr>("QVShop", &calls), nullptr);
  ui->ShowUI("QVShop");
  ui->ShowUI("QVShop");  // already there: nothing
  engine::GameObject* shop = Under("QVShop");
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->activeInHierarchy());
  EXPECT_TRUE(uikit::ShowsText(shop, "QVShop"));
  EXPECT_FALSE(other->activeSelf());
  // 1 and 3 are the created and shown messages from the window's own CreateWindow; 4 is the hidden
  // message it got when the shop was stacked on top.
  EXPECT_THAT(below, ElementsAre(1, 3, 4));
  EXPECT_EQ(QVUIWindowMgr::m_staCurrWindowId, QVWindowID::E_WINDOW_ID_SHOP);
  EXPECT_THAT(ui->openingUI, ElementsAre("QVUISystem", "QVShop"));
  EXPECT_THAT(calls, ElementsAre("QVShop.Init", "QVShop.Open"));

  ui->DelUI("QVShop");
  EXPECT_TRUE(other->activeSelf());
  // The last 3 is a second shown message: the shop was the top window, so closing it brings this
  // one back.
  EXPECT_THAT(below, ElementsAre(1, 3, 4, 3));
  EXPECT_THAT(calls, ElementsAre("QVShop.Init", "QVShop.Open", "QVShop.Close"));
  EXPECT_FALSE(ui->IsOpening("QVShop"));
  EXPECT_FALSE(ui->IsOpened("QVShop"));
  EXPECT_FALSE(ui->uiObjs.contains("QVShop"));
}

TEST_F(UISystemTest, AUIWithoutAnIdStaysOffTheStack) {
  ui->ShowUI("QVHelpPanel");
  engine::Handle<engine::GameObject> help(Under("QVHelpPanel"));
  ASSERT_TRUE(help);
  // Only UIs that have a window id go through the window manager, so the stack stays empty
  // although the panel is on screen.
  EXPECT_TRUE(mgr->IsEmpty());

  // CloseUI only switches the object off and drops the name from the opening list; the object
  // stays loaded for the next OpenUI.
  ui->CloseUI("QVHelpPanel");
  EXPECT_FALSE(help->activeSelf());
  EXPECT_FALSE(ui->IsOpening("QVHelpPanel"));
  ui->OpenUI("QVHelpPanel");
  EXPECT_EQ(Under("QVHelpPanel"), help.Get());  // the same object, no new load
  EXPECT_TRUE(help->activeSelf());
  EXPECT_TRUE(ui->IsOpening("QVHelpPanel"));

  ui->DelUI("QVHelpPanel");
  engine::Engine::RunFrame();
  EXPECT_FALSE(help);
  EXPECT_TRUE(mgr->IsEmpty());
}

TEST_F(UISystemTest, TwoNamesSharingAnIdReplaceEachOther) {
  ui->ShowUI("QVGuildFruittree");
  engine::Handle<engine::GameObject> tree(Under("QVGuildFruittree"));
  // The second name has the same window id, and the window manager closes the holder of an id
  // before it stacks a new window under it. The stack therefore holds one window, not two.
  ui->ShowUI("QVGuildGxRank");
  engine::Engine::RunFrame();
  EXPECT_FALSE(tree);
  EXPECT_EQ(mgr->GetStackSize(), 1);
  EXPECT_TRUE(Under("QVGuildGxRank")->activeInHierarchy());
}

TEST_F(UISystemTest, TheLightTempleWaitsForTheEggLevel) {
  Texts({{"ACTIVITY_TITLE_181", "Opens at level {0}"}});
  auto tables = std::make_shared<QVUIConfigTables>();
  tables->m_EggOpenLv = 12;
  QVUIConfigTables::SetCurrent(tables);
  testkit::FakePlayerView player;
  player.level = 5;

  // Level 5 is below the 12 in the tables, so no object is made and the popup shows the text with
  // {0} filled in as 12.
  ui->ShowUI("QVLightTemple");
  EXPECT_EQ(Under("QVLightTemple"), nullptr);
  EXPECT_FALSE(ui->IsOpened("QVLightTemple"));
  ASSERT_NE(QVPopupWindow::m_self, nullptr);
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), "Opens at level 12");
}

TEST_F(UISystemTest, ASecondManagerForANameIsRefused) {
  std::vector<std::string> calls;
  engine::LogCapture log;
  EXPECT_NE(ui->CreateUIMgr<CountingMgr>("QVArena", &calls), nullptr);
  // The refused call returns null and logs an error with the name; the first manager stays in
  // place, as the single Close below shows.
  EXPECT_EQ(ui->CreateUIMgr<CountingMgr>("QVArena", &calls), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "QVArena"));
  ui->DelUI("QVArena");  // never shown: only the manager's Close runs
  EXPECT_THAT(calls, ElementsAre("QVArena.Close"));
}

TEST_F(UISystemTest, BackStartClosesTheFeatureUIsAndClearsRedDots) {
  engine::GameObject* cityButton = engine::GameObject::Create("MailButton");
  QVSetRedPoint::GetInstance()->SetCityRedPoint(RenPointStyle::E_REDPOINT_MAILBOX, cityButton, {});
  engine::Handle<engine::GameObject> badge(QVSetRedPoint::GetInstance()->RedPoint[RenPointStyle::E_REDPOINT_MAILBOX]);
  ASSERT_TRUE(badge);
  ui->ShowUI("QVShop");
  ui->ShowUI("QVArena");
  ui->ShowUI("QVHelpPanel");
  // Set to false by hand, so that finding it true afterwards proves that the broadcast reset it.
  ui->m_isRedTip = false;
  events::Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CLOSE_ALL);
  EXPECT_TRUE(mgr->IsEmpty());
  // The shop and the arena have window ids and are closed; the help panel has none and stays open,
  // as does the system's own entry.
  EXPECT_THAT(ui->openingUI, ElementsAre("QVUISystem", "QVHelpPanel"));
  EXPECT_TRUE(ui->m_isRedTip);
  EXPECT_TRUE(QVSetRedPoint::GetInstance()->RedPoint.empty());
  engine::Engine::RunFrame();
  EXPECT_FALSE(badge);
}

TEST_F(UISystemTest, ASecondTipBoxReplacesTheFirstAndItsButtonClosesIt) {
  mgr->gameObject()->SetActive(true);  // the UI root shows while a window is up
  ui->SetTip("first");
  engine::Handle<engine::GameObject> first(ui->TipObj.at(0));
  // The first box is destroyed, not hidden, and the list keeps one entry, so index 0 is the box on
  // screen.
  ui->SetTip("second");
  engine::Engine::RunFrame();
  EXPECT_FALSE(first);
  ASSERT_EQ(ui->TipObj.size(), 1u);
  engine::GameObject* tip = ui->TipObj.at(0).Get();
  EXPECT_TRUE(uikit::ShowsText(tip, "second"));

  engine::Handle<engine::GameObject> box(tip);
  engine::GameObject* yes = tip->Find("Bg1/Tips1/YesButton");
  // Press returns the object that took the tap, so this also proves that nothing lies over the
  // button.
  EXPECT_EQ(uikit::Press(yes), yes);
  EXPECT_TRUE(ui->TipObj.empty());
  engine::Engine::RunFrame();
  EXPECT_FALSE(box);
}

TEST_F(UISystemTest, TextHelpers) {
  // Positions count from 1. Position 3 of "a+b+c" gives "c" with a maximum of 3, but falls back to
  // "a" with a maximum of 2. Text without the separator comes back whole from GetString and as "1"
  // from GetStrings, and null stays null.
  struct Case {
    std::optional<std::string> text;
    int position, maximum;
    std::optional<std::string> plus, comma;
  };
  const Case cases[] = {
      {"a+b+c", 3, 3, "c", "1"},
      {"a+b+c", 3, 2, "a", "1"},
      {"3,7", 2, 2, "3,7", "7"},
      {"3,7", 0, 2, "3,7", "3"},
      {"3,7", 5, 9, "3,7", "3"},  // beyond the parts: the first, never out of range
      {std::nullopt, 1, 1, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QVUISystem::GetString(c.text, c.position, c.maximum), c.plus) << c.text.value_or("null");
    EXPECT_EQ(QVUISystem::GetStrings(c.text, c.position, c.maximum, ','), c.comma) << c.text.value_or("null");
  }
  // "ab" + two Chinese characters + one character outside the BMP (two units).
  const std::string mixed = "ab\xE4\xB8\xAD\xE6\x96\x87\xF0\x9F\x98\x80";
  EXPECT_EQ(QVUISystem::GetABCNumFromString(mixed), 2);
  EXPECT_EQ(QVUISystem::GetHanNumFromString(mixed), 4);
}

TEST_F(UISystemTest, ADiamondPurchaseRunsOnlyWithEnoughDiamonds) {
  Texts({{"ACTIVITY_TITLE_23", "Not enough diamonds"}});
  testkit::FakePlayerView player;
  // A reference into the fake player, so later assignments change the balance that the purchase
  // code reads.
  int64_t& crystal = player.crystal;
  crystal = 100;

  int bought = 0;
  ui->m_GetBuyDiamondNum = 50;
  ui->m_BuyGetMoneyBack = [&] { ++bought; };
  ui->GetBuyDiamondYes();
  EXPECT_EQ(bought, 1);
  EXPECT_FALSE(ui->m_BuyGetMoneyBack);

  // The price of 50 is still set from the first half, so a balance of 10 falls short.
  crystal = 10;
  ui->m_BuyGetMoneyBack = [&] { ++bought; };
  ui->GetBuyDiamondYes();
  EXPECT_EQ(bought, 1);
  EXPECT_FALSE(ui->m_BuyGetMoneyBack);  // dropped: the diamond shop is offered instead
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Not enough diamonds");
}

}  // namespace
