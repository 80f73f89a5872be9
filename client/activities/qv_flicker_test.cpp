// The paid event's window and the themed creature event's window against
// the dev server: tabs and tiers, the claim that sends once and greys its
// button, the money texts, the time texts, the confirmation texts by the
// event's type, the diamond shop for a creature that needs paying.
#include <gtest/gtest.h>

#include "client/startup/popups_test_support.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/pve/qv_hunt_item_slot.h"
#include "client/pve/qv_item_with_num.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "platform/uikit/markup.h"

namespace {

using activities_test::HttpMgr;
using activities_test::PopupsTest;
using GO = engine::GameObject;

class FlickerTest : public PopupsTest {
 protected:
  // Puts the event on the dev account before logging in, so that it reaches s_eventInfo the way
  // the client gets it in play. Null means that it never arrived or that the window did not open.
  // The tabs are built from that shared event, which lets the tests see a claim change it.
  QVFlickerWin* OpenPaid(protocol::AccPaGetEventSC event) {
    Picture("paid_banner");
    LogInWithPopups([&](testkit::DevAccount& acc) { acc.popups.paidEvent = event; });
    if (!QVFlickerWin::s_eventInfo) return nullptr;
    QVFlickerWin* win = QVFlickerWin::Create();
    if (win) win->InitTypeBtns(QVFlickerWin::s_eventInfo);
    return win;
  }
  // Null when the window has no such tab, which the tests use to check how many tiers are shown.
  static GO* Tab(QVFlickerWin* win, int i) { return win->gameObject()->Find("TypeBtnGrid/typeBtn" + std::to_string(i)); }
  static bool Selected(QVFlickerWin* win, int i) {
    GO* tab = Tab(win, i);
    return tab && tab->Find("SpSelect")->activeSelf();
  }
  static std::string Option(QVFlickerWin* win) { return Text(win->gameObject(), "OptionBtn/LbBtn"); }

  // The level is set on the account and again on the player, because the window does not open
  // below level 10. The cells come from the 7420 reply, so the window is handed back only after it
  // has arrived.
  QVFlickerThemeWindow* OpenTheme(protocol::ThemespriteInfoSC event, int level = 12) {
    LogInWithPopups([&](testkit::DevAccount& acc) {
      acc.popups.themeEvent = event;
      acc.level = level;
    });
    QVPlayer::sharedInstance()->SetLv(level);
    QVFlickerThemeWindow* win = QVFlickerThemeWindow::Create();
    if (win && !Replied(7420)) return nullptr;
    return win;
  }
  // Cells are named by creature id, not by position.
  static GO* Cell(QVFlickerThemeWindow* win, int petId) {
    return win->gameObject()->Find("ChooseGrid/" + std::to_string(petId));
  }
  static std::string Claim(QVFlickerThemeWindow* win) { return Text(win->gameObject(), "ReceiveRewardBtn/Label"); }
  static bool ClaimOn(QVFlickerThemeWindow* win) {
    auto* c = win->receiveCollider.Get();
    return c && c->enabled();
  }
};

// 90061 seconds are one day of 86400 plus 3661, hence "1d 01:01:01". Exactly 86400 already shows
// the day, with the clock at zero. The unit text is set here so that the result does not depend on
// the language files.
TEST_F(FlickerTest, TheTimeLabelShowsHoursAloneBelowADay) {
  uikit::Localization::Set("en", {{"REGN_TITLE_16", "d "}});
  const std::pair<int64_t, const char*> cases[] = {
      {3725, "01:02:05"}, {90061, "1d 01:01:01"}, {59, "00:00:59"}, {86400, "1d 00:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(QVFlickerWin::TimeLabel(seconds), text) << seconds;
}

TEST_F(FlickerTest, ThreeTiersOpenOnTheLastAndTheSecondIsClaimedOnceAndGreys) {
  // Each pair is the amount needed and the tier's state: 0 can be collected, 1 still needs paying
  // and 2 is taken.
  QVFlickerWin* win = OpenPaid(PaidEvent({{3000, 1}, {1000, 0}, {5000, 1}}));
  ASSERT_NE(win, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_NE(Tab(win, i), nullptr) << i;
  EXPECT_EQ(Tab(win, 3), nullptr);
  EXPECT_TRUE(win->TypeBtnGrid->activeSelf());
  EXPECT_TRUE(Selected(win, 2));
  EXPECT_FALSE(Selected(win, 0));
  EXPECT_EQ(Text(Tab(win, 0), "LbValue"), "3000 gems");  // the raw amount
  EXPECT_EQ(Text(win->gameObject(), "LbTimeOver"), "01:02:05");

  // Need 3000 with 1200 paid, at 0.01 a unit: 18 still to pay.
  ASSERT_TRUE(Tap(Tab(win, 0)));
  EXPECT_TRUE(Selected(win, 0));
  EXPECT_FALSE(Selected(win, 2));
  EXPECT_EQ(Option(win), "Pay 18");
  ASSERT_TRUE(Tap(Tab(win, 1)));
  EXPECT_EQ(Option(win), "Collect");
  // The tier's reward: the item's icon with its count beside it (1000 / 100 of them).
  GO* reward = win->RewardGrid->FindChild("item0");
  ASSERT_NE(reward, nullptr);
  auto* cell = reward->GetComponent<QVItemWithNum>();
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->m_data);
  EXPECT_EQ(cell->m_data->m_id, 20001);
  ASSERT_TRUE(cell->Item && cell->Item->Slot());
  EXPECT_EQ(cell->Item->Slot()->GetItemSerId(), 20001);
  EXPECT_EQ(Text(reward, "LbNum"), "10");

  const size_t before = Requests(7111);
  // The result shows that the press landed on the button. The second press follows before any
  // frame has run, so only the window's own guard can hold it back, and the count below must rise
  // by one.
  ASSERT_TRUE(uikit::TouchDriver::Press(win->OptionBtn.Get()) == win->OptionBtn.Get());
  uikit::TouchDriver::Press(win->OptionBtn.Get());  // a second tap before the reply sends nothing
  ASSERT_TRUE(Replied(7111));
  EXPECT_EQ(Requests(7111), before + 1);
  // Only the claimed tier turns from 0 to 2. The next check looks for the same change on the
  // server's account.
  EXPECT_EQ(QVFlickerWin::s_eventInfo->accpay, (std::vector<int32_t>{1, 2, 1}));
  EXPECT_EQ(dev.Account(pve_test::kAccount)->popups.paidEvent->accpay[1], 2);
  EXPECT_EQ(Option(win), "Taken");
  ASSERT_TRUE(Tap(win->OptionBtn.Get()));
  // A few frames give a wrongly sent request the time to be counted.
  for (int i = 0; i < 5; ++i) engine::Engine::RunFrame();
  EXPECT_EQ(Requests(7111), before + 1);
}

TEST_F(FlickerTest, ListsOfUnequalLengthsShowTheTiersTheyAgreeOnAndOneTierHidesTheTabs) {
  protocol::AccPaGetEventSC uneven = PaidEvent({{1000, 0}, {2000, 1}, {3000, 1}});
  // Two tiers are left in dropList against three in the other lists, so only tabs 0 and 1 may
  // exist and the window opens on tab 1, the last of them.
  uneven.dropList.pop_back();
  QVFlickerWin* win = OpenPaid(uneven);
  ASSERT_NE(win, nullptr);
  EXPECT_NE(Tab(win, 1), nullptr);
  EXPECT_EQ(Tab(win, 2), nullptr);
  EXPECT_TRUE(Selected(win, 1));

  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_FLICKER);
  QVFlickerWin* one = QVFlickerWin::Create();
  ASSERT_NE(one, nullptr);
  // This event is handed straight to the window and never passes through the server or
  // s_eventInfo.
  one->InitTypeBtns(std::make_shared<protocol::AccPaGetEventSC>(PaidEvent({{1000, 0}})));
  EXPECT_FALSE(one->TypeBtnGrid->activeSelf());
  EXPECT_EQ(Option(one), "Collect");
}

// The price of 6480 reads as 64.8, at 0.01 a unit. No value at all, as for type 3 with two
// received, means that nothing is asked and the claim goes out at once. It is a different answer
// from the empty text that type 2 gives with two received.
TEST_F(FlickerTest, TheConfirmationIsWordedByTheEventTypeAndTheCreaturesReceived) {
  const std::string name = "Emberkit";
  struct Case {
    int actType, received;
    std::optional<std::string> text;
  } cases[] = {
      {2, 0, "Take Emberkit: 1 for 64.8?"}, {2, 1, "Take Emberkit?"}, {2, 2, ""},
      {3, 2, std::nullopt},                 {3, 1, "Take Emberkit for 64.8?"},
      {1, 5, "Take Emberkit?"},             {7, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QVFlickerThemeWindow::ConfirmText(c.actType, c.received, name, 6480), c.text)
        << c.actType << "/" << c.received;
}

TEST_F(FlickerTest, ThemedClaimAsksFirstWithNothingReceivedAndNotWithTwoOfTypeThree) {
  // The second number is the creature's state: 0 is locked, 1 can be claimed, 2 needs paying and 3
  // has been received.
  QVFlickerThemeWindow* win = OpenTheme(ThemeEvent(2, {Creature(1001, 1), Creature(1002, 0), Creature(1003, 1)}));
  ASSERT_NE(win, nullptr);
  for (int id : {1001, 1002, 1003}) EXPECT_NE(Cell(win, id), nullptr) << id;
  EXPECT_EQ(Text(win->gameObject(), "OverTimeLabel"), "   1d 1h 1m 1s");
  EXPECT_EQ(Text(win->gameObject(), "DesLabel"), "Three friends from the Glimmer coast") << "the server's colour tags show";
  EXPECT_EQ(Claim(win), "Collect");
  // The tap only brings up the question. The claim, 7421, goes out after the player has agreed to
  // it.
  ASSERT_TRUE(Tap(win->receiveRewardBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return !QueryText().empty(); }));
  EXPECT_EQ(QueryText(), "Take Emberkit: 1 for 64.8?");
  ASSERT_TRUE(TapQuery(true));
  ASSERT_TRUE(Replied(7421));
  EXPECT_EQ(Claim(win), "Collected");
  EXPECT_FALSE(ClaimOn(win));
  // The claimed creature arrives and shows in the new-creature window.
  ASSERT_TRUE(FramesUntil([] { return QVGetCharacterWindow::m_self != nullptr; }));
  // The new-creature window is closed, and its end waited for, before the cells are tapped again.
  ASSERT_TRUE(Tap(QVGetCharacterWindow::m_self->m_closeBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return QVGetCharacterWindow::m_self == nullptr; }));

  // A creature not yet claimable, then one that is, after one received.
  ASSERT_TRUE(Tap(Cell(win, 1002)));
  EXPECT_EQ(win->m_CurrentShowPet, 1002);
  EXPECT_EQ(Claim(win), "Locked");
  EXPECT_FALSE(ClaimOn(win));
  ASSERT_TRUE(Tap(Cell(win, 1003)));
  EXPECT_EQ(win->m_CurrentShowPet, 1003);
  ASSERT_TRUE(ClaimOn(win));
  ASSERT_TRUE(Tap(win->receiveRewardBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return !QueryText().empty(); }));
  // The first claim made the received count 1, so type 2 now leaves out the price, as in the table
  // of the wording test.
  EXPECT_EQ(QueryText(), "Take Mega Blazefang?");
}

// The second 7420 reply lists the same three creatures, so the cells and their effects must be
// replaced and not added to. Tapping one afterwards shows that the new cells still answer.
TEST_F(FlickerTest, TheEventSentAgainShowsEachCreatureOnce) {
  QVFlickerThemeWindow* win = OpenTheme(ThemeEvent(2, {Creature(1001, 1), Creature(1002, 0), Creature(1003, 1)}));
  ASSERT_NE(win, nullptr);
  HttpMgr::HttpCmdRequest(7420, int32_t{0});
  ASSERT_TRUE(Replied(7420));
  EXPECT_EQ(win->chooseGrid->children().size(), 3u);
  EXPECT_EQ(win->m_ChooseEffDict.size(), 3u);
  ASSERT_TRUE(Tap(Cell(win, 1002)));
  EXPECT_EQ(Claim(win), "Locked");
}

TEST_F(FlickerTest, TypeThreeWithTwoReceivedClaimsAtOnce) {
  // Two creatures in state 3 are the two received that let type 3 skip the question, which is why
  // no query text may appear.
  QVFlickerThemeWindow* win = OpenTheme(ThemeEvent(3, {Creature(1001, 1), Creature(1002, 3), Creature(1003, 3)}));
  ASSERT_NE(win, nullptr);
  const size_t before = Requests(7421);
  ASSERT_TRUE(Tap(win->receiveRewardBtn.Get()));
  ASSERT_TRUE(Replied(7421));
  EXPECT_EQ(Requests(7421), before + 1);
  EXPECT_TRUE(QueryText().empty());
  EXPECT_EQ(Claim(win), "Collected");
  // The claimed creature is the account's on the server too, by the serial the client got.
  ASSERT_TRUE(FramesUntil([] { return QVGetCharacterWindow::m_self != nullptr; }));
  // The serial number is made when the creature is given, so finding it with card id 1001 in the
  // account's list ties the creature shown to the one the server stored.
  const int64_t serial = QVGetCharacterWindow::m_self->m_cardInfo.id;
  const std::vector<protocol::Card> kept = dev.Account(pve_test::kAccount)->game.creatures;
  EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
                          [&](const protocol::Card& c) { return c.id == serial && c.cardId == 1001; }));
}

// A price of 600 reads as 6. The button stays enabled in this state because the tap has to lead to
// the shop, but no 7421 may be sent at all.
TEST_F(FlickerTest, ACreatureThatNeedsPayingShowsTheAmountAndLeadsToTheDiamondShop) {
  QVFlickerThemeWindow* win = OpenTheme(ThemeEvent(1, {Creature(1001, 2, 600)}));
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(Claim(win), "Pay 6");
  ASSERT_TRUE(ClaimOn(win));
  ASSERT_TRUE(Tap(win->receiveRewardBtn.Get()));
  EXPECT_TRUE(QVUISystem::Instance()->m_isTopDiamond || QVUISystem::Instance()->IsOpening("QVShop"));
  EXPECT_EQ(Requests(7421), 0u);
}

TEST_F(FlickerTest, ThemedWindowStaysShutBelowTheLevelAndShowsNoCellWithoutCreatures) {
  LogInWithPopups([](testkit::DevAccount& acc) { acc.popups.themeEvent = ThemeEvent(2, {Creature(1001, 1)}); });
  // Level 9 is one short, so there must be neither a window object nor an entry on top of the
  // window stack. Level 10 below is the first that opens it.
  QVPlayer::sharedInstance()->SetLv(9);
  EXPECT_EQ(QVFlickerThemeWindow::Create(), nullptr);
  EXPECT_EQ(TopId(), 0);

  // The creatures are removed on the server before the window opens, since the window fills its
  // cells from the 7420 reply it gets then.
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.popups.themeEvent->themesprites.clear(); });
  QVPlayer::sharedInstance()->SetLv(10);
  QVFlickerThemeWindow* win = QVFlickerThemeWindow::Create();
  ASSERT_NE(win, nullptr);
  ASSERT_TRUE(Replied(7420));
  EXPECT_TRUE(win->chooseGrid->children().empty());
  EXPECT_FALSE(ClaimOn(win));
  // A press on the disabled button must not send a claim for a creature that is not there.
  uikit::TouchDriver::Press(win->receiveRewardBtn.Get());
  EXPECT_EQ(Requests(7421), 0u);
}

TEST_F(FlickerTest, TheEntryIconCountsTheEventDownOpensItAndHidesWhenItEndsOrHasNoData) {
  protocol::AccPaGetEventSC event = PaidEvent({{1000, 0}});
  event.lastTime = 5;
  Picture("paid_banner");
  LogInWithPopups([&](testkit::DevAccount& acc) { acc.popups.paidEvent = event; });
  // The icon in its row, as the city screen has it.
  GO* row = GO::Create("TopBtns");
  row->AddComponent<uikit::UIGrid>();
  GO* go = GO::Create("FlashMythBtn", row);
  auto* sprite = go->AddComponent<uikit::UISprite>();
  sprite->width = 80;
  sprite->height = 80;
  go->AddComponent<uikit::BoxCollider>();
  go->AddComponent<QVFlickerBtn>();
  EXPECT_TRUE(go->activeSelf());
  ASSERT_TRUE(Tap(go));
  ASSERT_EQ(TopId(), static_cast<int>(QVWindowID::E_WINDOW_ID_FLICKER));
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_FLICKER);
  engine::Engine::RunFor(2.5);
  // Five seconds less 2.5 leaves 2 or 3 whole seconds, depending on where the ticks fall, so a
  // range is checked.
  EXPECT_LE(QVFlickerWin::s_eventInfo->lastTime, 3);
  EXPECT_GE(QVFlickerWin::s_eventInfo->lastTime, 2);

  struct Case {
    bool hasData;
    int64_t lastTime;
    bool slotKept;
  } cases[] = {{false, 100, true}, {true, 0, false}};
  // Both cases hide the icon, but a reply without data keeps the stored event, while one whose
  // time has run out drops it.
  for (const Case& c : cases) {
    // The case before has hidden the icon and may have dropped the event, so both are put back
    // first.
    go->SetActive(true);
    QVFlickerWin::s_eventInfo = std::make_shared<protocol::AccPaGetEventSC>(event);
    protocol::AccPaGetEventSC push = event;
    push.hasData = c.hasData;
    push.lastTime = c.lastTime;
    dev.Push(pve_test::kAccount, testkit::ScriptFrame::Ok(7110, protocol::Encode(push)));
    // The pushed 7110 is queued before this request, which is sent only to get an exchange with
    // the server going. The test then waits for 7110 itself.
    HttpMgr::HttpCmdRequest(7108, 0);
    ASSERT_TRUE(Replied(7110));
    EXPECT_FALSE(go->activeSelf()) << c.hasData;
    EXPECT_EQ(QVFlickerWin::s_eventInfo != nullptr, c.slotKept) << c.hasData;
  }
}

}  // namespace
