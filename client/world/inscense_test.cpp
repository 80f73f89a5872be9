// The incense window against the dev server: the list built from the
// state, updated in place, the paid one-key requests sent once, fatigue
// checks before an incense is used, and closing.
#include "client/world/map_hud_test_support.h"

#include "client/config/qv_config_load.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/creatures/growth/qv_wastage_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_waiting_window.h"
#include "client/world/qv_inscense_win.h"
#include "client/world/qv_player_controller_entity.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/log.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace map_hud_test {
namespace {

// The one id ties the parts together: the item row made in SetUp, the two pieces in the account's
// backpack, and the counts the tests read back. The ids just after it serve as further kinds.
constexpr int32_t kIncense = 550001;
constexpr int32_t kRareSpecies = 1002;  // rarity 3 in the species table

// The state as the tests read it: 0 is free, 1 defeated, 2 caught. Callers pass kRareSpecies where
// the one-key catch should have something to take.
protocol::Enemy Wild(int32_t id, int32_t state = 0, int32_t species = 1001) {
  protocol::Enemy e;
  e.id = id;
  e.enemyId = 100100001;
  e.petId = species;
  e.level = 4;
  e.state = state;
  return e;
}

// Swaps in an item table with one incense; Open then logs in with the given creatures, opens the
// window and waits for its 1461 state. The tests tap the window's buttons, at times calling the
// handler a second time directly, and compare the cells' states with the requests the server
// received.
class InscenseTest : public MapHudServerTest {
 protected:
  void SetUp() override {
    MapHudServerTest::SetUp();
    // Kept after the base setup has run and put back before the base teardown, so the rest of the
    // fixture sees the table it started with.
    items_ = QVConfigTables::Instance().items;
    auto table = std::make_shared<LocalDataProto::QVLocalItemList>();
    auto& row = table->m_itemList.emplace_back();
    row.m_id = kIncense;
    // Rows of type 21 are the ones the tests find as cells in the incense list. The name holds
    // markup, so a label that skipped the escaping would differ from the expected text.
    row.m_type = 21;
    row.m_name = "Dusk [b]Resin[/b]";
    QVConfigTables::Instance().items = table;
    // The trainer's fatigue offer in the game's words.
    uikit::Localization::Dictionary texts = Texts();
    texts["NEED_CRYSTAL_BUY_TIRED"] = "Pay {0} crystals for {1} fatigue? {2} left today.";
    texts["TIRED_BUY_RECHARGE_TIP"] = "No purchase is left today. Recharge for more?";
    uikit::Localization::Set("test", std::move(texts));
  }
  void TearDown() override {
    QVConfigTables::Instance().items = items_;
    MapHudServerTest::TearDown();
  }
  // Logs in with the listed creatures drawn already, and opens the window.
  QVInscenseWin* Open(std::vector<protocol::Enemy> drawn, const std::function<void(testkit::DevAccount&)>& edit = {}) {
    LogIn({1001}, "1001,0,0,0,0,0", [&](testkit::DevAccount& acc) {
      acc.worldMap.incense = drawn;
      acc.game.backpack.push_back(testkit::DevItem(kIncense, 2));
      // Runs after the defaults are set, so a test can change what this helper has put on the
      // account, such as fatigue or crystals.
      if (edit) edit(acc);
    });
    // The trainer on the field, who shows the fatigue offer.
    engine::GameObject* body = engine::GameObject::Create("Player", engine::GameObject::Create("SelfPlayer(Clone)"));
    body->AddComponent<engine::CharacterController>();
    body->AddComponent<QVPlayerControllerEntity>();
    QVInscenseWin* win = QVInscenseWin::Create();
    EXPECT_NE(win, nullptr);
    EXPECT_TRUE(Replied(1461));
    // The cells are built over some frames under a lock, as the last test shows; two seconds let
    // that end before a test counts them.
    engine::Engine::RunFor(2.0);
    return win;
  }
  // Taps the first incense and confirms its cost.
  static void UseFirstIncense(QVInscenseWin* win) {
    // A failed assertion here leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    engine::GameObject* incense = win->InsList->GetChildList().at(0);
    ASSERT_EQ(uikit::TouchDriver::Press(incense), incense);
    engine::Engine::RunFor(1.0);
    QVWastageWindow* cost = QVWastageWindow::Last();
    ASSERT_NE(cost, nullptr);
    ASSERT_EQ(uikit::TouchDriver::Press(cost->confirmBtn.Get()), cost->confirmBtn.Get());
  }
  static std::vector<int32_t> States(const QVInscenseWin& win) {
    std::vector<int32_t> out;
    for (auto* c : win.curPetList) out.push_back(c->State());
    return out;
  }
  // The lock window can stay on as a hidden object after its use, so existing is not enough; it
  // must also be active.
  static bool Locked() { return QVLockScreenWindow::m_self && QVLockScreenWindow::m_self->gameObject()->activeSelf(); }

  std::shared_ptr<const LocalDataProto::QVLocalItemList> items_;
};

TEST_F(InscenseTest, TheStateBuildsTheListAndALaterOneUpdatesOnlyTheCellsThereAre) {
  QVInscenseWin* win = Open({Wild(1), Wild(2, 0, kRareSpecies)});
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(win->curPetList.size(), 2u);
  EXPECT_EQ(win->curPetList[0]->gameObject()->name(), "insPet0");
  EXPECT_TRUE(win->HaveTipObj->activeSelf());
  EXPECT_FALSE(Locked());
  // The incense cell escapes the table's name.
  ASSERT_EQ(win->InsList->GetChildList().size(), 1u);
  auto* cell = win->InsList->GetChildList()[0]->GetComponent<QVInsItem>();
  EXPECT_EQ(cell->LbName->text(), uikit::EscapeMarkup("Dusk [b]Resin[/b]"));
  EXPECT_EQ(cell->LbNum->text(), "2");

  // A creature the server adds later gets no cell; the states change in place.
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.worldMap.incense.push_back(Wild(3, 0, kRareSpecies)); });
  win->curPetList[1]->isXiyouUp = true;  // as the sample table, which the server reads, marks its species
  engine::LogCapture quiet;
  ASSERT_EQ(uikit::TouchDriver::Press(win->OneCatchBtn), win->OneCatchBtn);
  win->OneCatchBtnClick();  // a second tap that gets past the waiting window
  ASSERT_TRUE(Replied(1461));
  engine::Engine::RunFor(2.0);
  EXPECT_EQ(SentCount(1464), 1u);
  // The common creature stays free at 0 and the rare one turns to 2; the third creature, added on
  // the server, adds no entry.
  EXPECT_EQ(States(*win), (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(win->curPetList[1]->BeCatch->activeSelf());
  EXPECT_FALSE(Locked());
}

// Shown again, the window redraws its incense cells: one a kind, none of
// the old ones left beside them.
TEST_F(InscenseTest, ShownAgainTheListHoldsOneCellForEachIncense) {
  // The table in use is shared and const, so a copy is extended and swapped in. This happens
  // before Open, whose window builds its cells from it.
  auto table = std::make_shared<LocalDataProto::QVLocalItemList>(*QVConfigTables::Instance().items);
  for (int32_t id : {kIncense + 1, kIncense + 2}) {
    auto& row = table->m_itemList.emplace_back();
    row.m_id = id;
    row.m_type = 21;
    row.m_name = "Ember Resin " + std::to_string(id);
  }
  QVConfigTables::Instance().items = table;
  QVInscenseWin* win = Open({Wild(1)});
  ASSERT_NE(win, nullptr);
  // Three rows give three cells although the bag holds one of the three kinds: the list follows
  // the table, not the bag.
  ASSERT_EQ(win->InsList->GetChildList().size(), 3u);
  // Two rounds, since cells left over from a showing would add up: 6 after the first, 9 after the
  // second.
  for (int shown = 0; shown < 2; ++shown) {
    win->gameObject()->SetActive(false);
    win->gameObject()->SetActive(true);
    engine::Engine::RunFor(0.5);
    EXPECT_EQ(win->InsList->gameObject()->children().size(), 3u) << "shown again " << shown + 1;
  }
}

TEST_F(InscenseTest, IncenseNeedsTenFatigueAndTheOneKeyKillGoesOnce) {
  // One below the ten needed, so the fatigue offer must come in place of request 1462.
  QVInscenseWin* win = Open({Wild(1)}, [](testkit::DevAccount& acc) { acc.game.tired = 9; });
  ASSERT_NE(win, nullptr);
  ASSERT_NO_FATAL_FAILURE(UseFirstIncense(win));
  ASSERT_TRUE(Replied(9103));
  EXPECT_TRUE(Sent<protocol::IncenseUsingItemCS>(1462).empty());
  // The offer to buy fatigue comes up over the window.
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Confirm() != nullptr; }, 5.0));
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Pay 50 crystals for 60 fatigue? 3 left today.");
  // Taken away so that the dialog does not stand over the button pressed next.
  engine::DestroyImmediate(QVQueryWindow::m_self->gameObject());

  ASSERT_EQ(uikit::TouchDriver::Press(win->OneKillBtn), win->OneKillBtn);
  win->OneKillBtnClick();
  ASSERT_TRUE(Replied(1461));
  engine::Engine::RunFor(2.0);
  EXPECT_EQ(SentCount(1463), 1u);
  EXPECT_EQ(States(*win), (std::vector<int32_t>{1}));
}

// An incense burnt leaves the bag at once: the reply carries its change.
TEST_F(InscenseTest, AnIncenseUsedLeavesTheBagAtOnce) {
  QVInscenseWin* win = Open({Wild(1)}, [](testkit::DevAccount& acc) { acc.game.tired = 50; });
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kIncense), 2);
  ASSERT_NO_FATAL_FAILURE(UseFirstIncense(win));
  ASSERT_TRUE(Replied(1462));
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kIncense), 1);
}

TEST_F(InscenseTest, WithNoFatiguePurchaseLeftTheOfferLeadsToTheShopsCrystals) {
  QVInscenseWin* win = Open({Wild(1)}, [](testkit::DevAccount& acc) {
    acc.game.tired = 9;
    acc.shop.tiredBuysLeft = 0;
  });
  ASSERT_NE(win, nullptr);
  // The recharge text is expected for a trainer below the highest VIP level, so the test pins that
  // first.
  ASSERT_LT(QVPlayer::sharedInstance()->GetVipLv(), QVVipLocalDataMgr::GetInstance()->GetMaxVipLv());
  ASSERT_NO_FATAL_FAILURE(UseFirstIncense(win));
  ASSERT_TRUE(Replied(9103));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return Confirm() != nullptr; }, 5.0));
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "No purchase is left today. Recharge for more?");
  engine::GameObject* confirm = Confirm();
  engine::Engine::RunFor(1.0);  // the dialog has grown in
  ASSERT_EQ(uikit::TouchDriver::Press(confirm), confirm);
  EXPECT_TRUE(QVUISystem::Instance()->IsOpening("QVShop"));
  EXPECT_TRUE(QVUISystem::Instance()->m_isTopDiamond) << "on the crystals tab";
}

TEST_F(InscenseTest, TapsSayWhatStandsInTheWayBeforeAnythingIsSent) {
  QVInscenseWin* win = Open({Wild(1), Wild(2), Wild(3, 1), Wild(4, 2)}, [](testkit::DevAccount& acc) {
    acc.game.tired = 2;
    acc.game.crystal = 15;  // enough to defeat all (10), not to catch all (20)
  });
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(win->curPetList.size(), 4u);
  win->curPetList[1]->isXiyouUp = true;  // the second one is rare
  auto popup = [] { return QVPopupWindow::m_self ? QVPopupWindow::m_self->m_contentLabel->text() : std::string(); };
  auto question = [] { return Confirm() ? QVQueryWindow::m_self->m_content->text() : std::string(); };
  const struct {
    const char* what;
    // A function and not a pointer, so the object is looked up when its round comes.
    std::function<engine::GameObject*()> tap;
    std::string popup, question;
  } cases[] = {
      {"a defeated creature", [win] { return win->curPetList[2]->gameObject(); }, "Already defeated.", ""},
      {"a caught creature", [win] { return win->curPetList[3]->gameObject(); }, "Already caught.", ""},
      {"a free one at 2 fatigue", [win] { return win->curPetList[0]->gameObject(); }, "", "Fight with so little fatigue?"},
      {"catch all without the crystals", [win] { return win->OneCatchBtn; }, "Not enough crystals.", ""},
      {"defeat all with a rare one free", [win] { return win->OneKillBtn; }, "", "A rare creature is free. Defeat all?"},
  };
  for (const auto& c : cases) {
    // Both windows can outlive a round, so they are destroyed first; otherwise a text from the
    // round before would pass for this one's.
    if (QVPopupWindow::m_self) engine::DestroyImmediate(QVPopupWindow::m_self->gameObject());
    if (QVQueryWindow::m_self) engine::DestroyImmediate(QVQueryWindow::m_self->gameObject());
    engine::GameObject* target = c.tap();
    ASSERT_EQ(uikit::TouchDriver::Press(target), target) << c.what;
    engine::Engine::RunFor(0.5);
    EXPECT_EQ(popup(), c.popup) << c.what;
    EXPECT_EQ(question(), c.question) << c.what;
  }
  EXPECT_EQ(SentCount(1465) + SentCount(1463) + SentCount(1464), 0u) << "nothing went out";

  // With only common creatures free the one-key catch has nothing to take,
  // once one was caught.
  if (QVQueryWindow::m_self) engine::DestroyImmediate(QVQueryWindow::m_self->gameObject());
  // The frame is built by hand and broadcast as the network layer would, without the server. The
  // second creature, marked rare above, is now caught, so the one left free, the first, is common.
  protocol::IncenseInfoSC state;
  state.enemies = {Wild(1), Wild(2, 2), Wild(3, 1), Wild(4, 2)};
  state.optition = 2;  // in place
  QVNetworkProtocol::QVProtocol::RspMsgCntx frame;
  frame.msgType = static_cast<QVNetworkProtocol::ProtocolId>(1461);
  frame.cmd = protocol::Encode(state);
  events::Messenger::Broadcast<QVNetworkProtocol::QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, frame);
  engine::Engine::RunFor(1.0);
  ASSERT_EQ(States(*win), (std::vector<int32_t>{0, 2, 1, 2}));
  ASSERT_EQ(uikit::TouchDriver::Press(win->OneCatchBtn), win->OneCatchBtn);
  EXPECT_EQ(popup(), "No rare creature is left to catch.");
}

TEST_F(InscenseTest, ClosingWithNoneFreeSendsAtOnceAndAWindowClosedMidBuildLeavesNoLock) {
  QVInscenseWin* win = Open({Wild(1, 1), Wild(2, 2)});
  ASSERT_NE(win, nullptr);
  ASSERT_EQ(uikit::TouchDriver::Press(win->CloseBtn), win->CloseBtn);
  ASSERT_TRUE(Replied(1466));
  EXPECT_EQ(dev.Account(kAccount)->worldMap.closes, 1);
  // Either no question window was made or it exists hidden; with no creature free, closing must
  // not ask.
  EXPECT_EQ(QVQueryWindow::m_self == nullptr || !QVQueryWindow::m_self->gameObject()->activeSelf(), true);

  // Opened again, closed while its cells are still being built.
  QVInscenseWin* again = QVInscenseWin::Create();
  ASSERT_NE(again, nullptr);
  // Waiting for the lock first makes sure that the close falls inside the build; closing earlier
  // would prove nothing about releasing it. 158 is the window's id in the window manager.
  ASSERT_TRUE(testkit::FramesUntil([] { return Locked(); }));
  QVUIWindowMgr::CloseWindow(158);
  engine::Engine::RunFor(1.0);
  EXPECT_FALSE(Locked());
}

}  // namespace
}  // namespace map_hud_test
