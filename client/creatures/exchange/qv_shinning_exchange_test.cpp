// The shining exchange against the dev server: the offer list asked with a
// bare 0, paging round it, the prices by currency, the picker's rules and
// the exchange with the new creature's window.

#include <algorithm>

#include "client/creatures/exchange/exchange_test_support.h"
#include "client/creatures/exchange/qv_shinning_exchange_panel.h"
#include "platform/uikit/localization.h"

namespace {

// Builds an offer whose two places want the same species, at level 8, quality 2 and star 2. The
// second currency is whichever of the pair the first is not; num1 goes with the first and num2
// with the second.
protocol::BlinkExchangeItem Blink(int32_t target, int32_t source, int32_t firstCurrency, int32_t num1, int32_t num2) {
  protocol::BlinkExchangeItem b;
  b.blinkCardId = target;
  b.sourceCardId1 = b.sourceCardId2 = source;
  b.gradeLimit = 8;
  b.qualityLimit = 2;
  b.starLimit = 2;
  b.consumeItemId1 = firstCurrency;
  b.sonsumeItemNum1 = num1;
  b.consumeItemId2 = firstCurrency == 100000002 ? 101600001 : 100000002;
  b.sonsumeItemNum2 = num2;
  return b;
}

class Shining : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    auto& t = UseTable();
    // 601 is the material species, the other three are the targets of the offers; the names are
    // what the paging test reads back.
    for (int32_t s : {600, 601, 610, 620}) AddSpecies(t, s).m_name = "Glint" + std::to_string(s);
  }
  // Meets every limit of Blink's offers by default, with quality and star exactly on the limit, so
  // a test spoils one property at a time.
  static protocol::Card Material(int64_t id, int32_t level = 10) {
    protocol::Card c = Creature(id, 601);
    c.level = level;
    c.quality = 2;
    c.star = 2;
    return c;
  }
  void EnterShining(int32_t crystal = 100) {
    Enter([crystal](testkit::DevAccount& acc) {
      acc.game.crystal = crystal;
      protocol::Card locked = Material(303);
      locked.locked = true;
      protocol::Card weak = Material(302);
      weak.star = 1;
      // Only 301 and 306 can be offered: 300 has level 7 against a limit of 8, 302 has one star
      // against two, 303 is locked, and 304 and 305 are tied up below.
      acc.game.creatures = {Material(304), Material(301), Material(300, 7), weak, locked, Material(305), Material(306)};
      acc.exchange.blinks = {Blink(600, 601, 100000002, 50, 7), Blink(610, 601, 101600001, 9, 30),
                             Blink(620, 601, 101600001, 1, 2)};
    });
    // Puts 304 in the team and 305 in the fetters list, two ways for a creature that meets the
    // limits to be barred from the picker. Both need the account's creatures loaded, hence after
    // Enter.
    Teams().ParseFormationInfo(Teams().GetPveTeamInfo(), std::string("304"));
    QVCharacterDataMgr::SharedInstance()->GetFettersPet().push_back(*Mgr().GetPbCard(305));
    ASSERT_NE(QVCharacterExchangeWindow::Create(QVCharacterExchangeWindow::E_SHINNING), nullptr);
    // Waits for the offer list, so each test starts with the first offer on the page.
    ASSERT_TRUE(Replied(2110));
  }
  static QVShinningExchangePanel* Page() { return QVCharacterExchangeWindow::m_self->m_shinningPanel.Get(); }
};

TEST_F(Shining, OffersPageRoundBothWaysWithPricesByTheirCurrency) {
  EnterShining();
  // The explicit length is needed because the body holds a zero byte, at which a plain C string
  // would end. A single entry also shows the list was asked for once.
  EXPECT_EQ(dev_.Account(kAccount)->exchange.shiningListBodies, (std::vector<std::string>{std::string("\x08\x00", 2)}));
  EXPECT_EQ(Text("ShinningNameLabel"), "Glint600");
  EXPECT_EQ(Text("CrystalPriceLabel"), "50");
  EXPECT_EQ(Text("ShiningPriceLabel"), "7");
  EXPECT_EQ(Text("StarLabel"), "11");
  Tap(W("RightArrow"));
  EXPECT_EQ(Text("ShinningNameLabel"), "Glint610");
  // This offer names its currencies the other way round from the first, so the amounts 9 and 30
  // must swap labels.
  EXPECT_EQ(Text("CrystalPriceLabel"), "30");
  EXPECT_EQ(Text("ShiningPriceLabel"), "9");
  Tap(W("RightArrow"));
  // The second of these taps steps from the last offer, 620, back to the first.
  Tap(W("RightArrow"));
  EXPECT_EQ(Text("ShinningNameLabel"), "Glint600");
  // A step left from index 0 must land on index 2.
  Tap(W("LeftArrow"));
  EXPECT_EQ(Text("ShinningNameLabel"), "Glint620");
  // The places show what the offer asks.
  EXPECT_EQ(Page()->m_leftExcSlotCS->GetCardId(), 601);
  // The place shows the offer's level limit, not the level of an owned creature; the materials
  // here have level 10 or 7.
  EXPECT_EQ(Page()->m_leftExcSlotCS->GetLv(), 8);
  EXPECT_TRUE(Page()->m_leftExcSlotCS->m_addSprite->activeSelf());
}

TEST_F(Shining, ThePickerOffersOnlyConsumableCreaturesAboveTheLimitsAndTheExchangeBringsTheNewOne) {
  EnterShining();
  Tap(W("ShinningExchangeBtn"));
  EXPECT_EQ(Popup(), "EXCHANGE_NO_MAT_TIP_2");
  Tap(Page()->m_leftExcSlotCS->gameObject());
  // The cells keep the order of the account's list, so the first one tapped next is 301.
  EXPECT_EQ(Serials("PickerGrid"), (std::vector<int64_t>{301, 306}));
  Tap(Shown("PickerGrid")[0]);
  EXPECT_FALSE(W("PickerPanel")->activeSelf());
  EXPECT_EQ(Page()->m_leftSelectedCard->id, 301);
  EXPECT_FALSE(Page()->m_leftExcSlotCS->m_addSprite->activeSelf());
  // The same species on the right: the left's creature is not offered again.
  Tap(Page()->m_rightExcSlotCS->gameObject());
  EXPECT_EQ(Serials("PickerGrid"), (std::vector<int64_t>{306}));
  Tap(Shown("PickerGrid")[0]);

  Tap(W("ShinningExchangeBtn"));
  Answer(true);
  ASSERT_TRUE(Replied(2111));
  engine::Engine::RunFor(1);  // the dialog closes
  // Both materials must leave the local store once the exchange is answered.
  EXPECT_FALSE(Owned(301) || Owned(306));
  ASSERT_EQ(NewCreatures().size(), 1u);
  EXPECT_EQ(Mgr().GetPbCard(NewCreatures()[0])->cardId, 600);
  EXPECT_EQ(Page()->m_leftSelectedCard, nullptr);
  // The place is back to its placeholder, whose id is -1.
  EXPECT_EQ(Page()->m_leftExcSlotCS->GetItemSerId(), -1);
  EXPECT_TRUE(Page()->m_rightExcSlotCS->m_addSprite->activeSelf());

  // Nothing left that qualifies, once the new creature is kept.
  KeepNewCreature();
  EXPECT_TRUE(NewCreatures().empty());
  // With 301 and 306 traded, the remaining 601 creatures are all barred, and the new one is of
  // species 600, so the popup comes and the panel stays shut.
  Tap(Page()->m_leftExcSlotCS->gameObject());
  EXPECT_EQ(Popup(), "EXCHANGE_NO_MAT_TIP");
  EXPECT_FALSE(W("PickerPanel")->activeSelf());
}

TEST_F(Shining, ThePickerScrollsUnderADragOnACellAndOpensAgainFromItsStart) {
  EnterShining();
  Tap(Page()->m_leftExcSlotCS->gameObject());
  uikit::UIPanel* list = Page()->m_slotListPanelCS.Get();
  ASSERT_NE(list, nullptr);
  // Recorded before the drag, as the reference for the reopened list.
  const float startY = list->transform().localPosition.y;
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(Shown("PickerGrid")[0]);
  uikit::TouchDriver::Drag(at, {at.x, at.y + 60});
  engine::Engine::RunFrame();
  EXPECT_NE(list->transform().localPosition.y, startY);
  EXPECT_NE(list->clipOffset.y, 0.0f);
  EXPECT_EQ(Page()->m_leftSelectedCard, nullptr) << "a drag picks nothing";
  Tap(W("PickerCloseBtn"));
  Tap(Page()->m_leftExcSlotCS->gameObject());
  // An exact comparison works here because the saved position is put back as it was, not computed
  // again.
  EXPECT_EQ(list->transform().localPosition.y, startY);
  EXPECT_EQ(list->clipOffset.y, 0.0f);
}

TEST_F(Shining, TooFewCrystalsOfferTheCrystalShopAndSendNothing) {
  // Gives the dialog a text the test can recognise. The destructor resets localization even when a
  // failed ASSERT leaves the test early, so later tests are not affected.
  struct Texts {
    Texts() {
      uikit::Localization::Set("test", {{"QVDRAGONCORRIDOR_TITLE_6", "Notice"},
                                        {"ACTIVITY_TITLE_23", "Not enough crystals. Visit the crystal shop?"}});
      uikit::Localization::set_language("test");
    }
    ~Texts() { uikit::Localization::Reset(); }
  } texts;
  EnterShining(40);  // the first offer asks 50
  // Both places must be filled, or the button would stop at the missing-material popup before any
  // crystal check. The first cell is 301 for the left and then 306 for the right.
  for (QVUICharacterShinningExcSlot* place : {Page()->m_leftExcSlotCS.Get(), Page()->m_rightExcSlotCS.Get()}) {
    Tap(place->gameObject());
    Tap(Shown("PickerGrid")[0]);
  }
  Tap(W("ShinningExchangeBtn"));
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  // The text tells the shop dialog from the exchange confirmation, which uses the same window.
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Not enough crystals. Visit the crystal shop?");
  Answer(false);
  engine::Engine::RunFor(1);
  const std::vector<int32_t> sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 2111), 0);
  // Being short of crystals must not cost the player the picks already made.
  EXPECT_NE(Page()->m_leftSelectedCard, nullptr);
}

TEST_F(Shining, ACreatureListWithoutTheAddFlagOpensNothing) {
  EnterShining();
  protocol::GetCardsSC cards;
  // The species matches the offer on the page, so the add flag alone decides between the two
  // broadcasts.
  cards.cards = {Creature(900, 600)};
  QVNetworkProtocol::QVProtocol::RspMsgCntx rsp;
  rsp.msgType = static_cast<QVNetworkProtocol::ProtocolId>(1401);
  rsp.cmd = protocol::Encode(cards);
  // Broadcasts the reply directly, with no request to the server, so the test controls the flag in
  // it.
  events::Messenger::Broadcast<QVNetworkProtocol::QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  EXPECT_TRUE(NewCreatures().empty());
  cards.isAdd = true;
  rsp.cmd = protocol::Encode(cards);
  events::Messenger::Broadcast<QVNetworkProtocol::QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  EXPECT_EQ(NewCreatures(), (std::vector<int64_t>{900}));
}

}  // namespace
