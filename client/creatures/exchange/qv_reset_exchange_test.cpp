// The reset page and the reset exchange against the dev server: energies and
// prices, the full-energy choice and supplication, the three places with
// their chooser, the personality answer and the single refresh.

#include "client/creatures/exchange/exchange_test_support.h"
#include "client/creatures/exchange/qv_character_reset_sprite_panel.h"
#include "client/creatures/exchange/qv_reset_exchange_panel.h"
#include "client/creatures/screens/qv_down_formation_window.h"
#include "client/player/qv_player.h"

namespace {

// The backpack item that `GetSupplication` counts: four of them in the account read as 4 points.
constexpr int32_t kSupplication = 101700001;

// Builds an offer with a fixed single refresh price. `places` gives the required species of places
// 1, 2 and 3 in that order.
protocol::staticExchangeItem Offer(int32_t type, int32_t target, int32_t energy, std::vector<int32_t> places) {
  protocol::staticExchangeItem o;
  o.type = type;
  o.targetId = target;
  o.staticChangeEnergy = energy;
  o.cardIds = std::move(places);
  o.refreshSingleCostNum = 15;
  o.refreshSingleCostItemId = 100000002;
  return o;
}

// Fixture with three offers of different kinds and an account whose creatures cover each reason
// for being left out of the chooser. Tests that need other tables change them before `EnterReset`,
// which logs in and opens the window.
class ResetPages : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    auto& t = UseTable();
    for (int32_t s : {300, 301, 302, 303, 310, 311, 399}) AddSpecies(t, s).m_name = "Kind" + std::to_string(s);
    // One cost record per kind, with refresh prices 20, 21 and 22, so a page that read the wrong
    // record would show a wrong number.
    for (int i = 0; i < 3; ++i) {
      auto& c = t.m_staticExchangeConfigList.emplace_back();
      c.m_maxEnergy = 10;
      c.m_refreshCostNum = 20 + i;
      c.m_prayCostNum = 5;
    }
    // Only the middle kind gets target rows here; the high kind's chooser is therefore empty
    // unless a test adds some.
    for (int32_t target : {310, 311}) {
      auto& row = t.m_staticExchangeList.emplace_back();
      row.m_changeType = 2;
      row.m_targetPetId = target;
    }
  }
  // By default the player is one point short of the supplication price of 5, and the high offer is
  // exactly full at 10 of 10.
  void EnterReset(int32_t supplication = 4, int32_t highEnergy = 10) {
    Enter([&](testkit::DevAccount& acc) {
      // A known personality of 3 lets the tests tell a changed one from a held one.
      protocol::Card first = Creature(101, 301);
      first.personalityId = 3;
      protocol::Card locked = Creature(103, 302);
      locked.locked = true;
      // Five creatures are of species 302, but 103 is locked, 104 will be in the PvE team and 105
      // bonded, which leaves 102 and 106 to offer.
      acc.game.creatures = {Creature(100, 399), first, Creature(102, 302), locked, Creature(104, 302),
                            Creature(105, 302), Creature(106, 302)};
      acc.game.backpack.push_back(testkit::DevItem(kSupplication, supplication));
      acc.exchange.info.shiningLeftTimes = 2;
      acc.exchange.info.cardType1Items.emplace(Offer(1, 300, 0, {301, 302, 303}));
      // Places 2 and 3 ask for the same species on purpose, to test that one creature can't stand
      // in both.
      acc.exchange.info.cardType2Items.emplace(Offer(2, 300, 3, {301, 302, 302}));
      acc.exchange.info.cardType3Items.emplace(Offer(3, 300, highEnergy, {301, 302, 303}));
      acc.exchange.refreshTargets = {303};
    });
    // Creature 104 leads the PvE team; 105 is bonded.
    Teams().ParseFormationInfo(Teams().GetPveTeamInfo(), std::string("104"));
    // Needs the creature list, so it has to follow `Enter`.
    QVCharacterDataMgr::SharedInstance()->GetFettersPet().push_back(*Mgr().GetPbCard(105));
    ASSERT_NE(QVCharacterExchangeWindow::Create(QVCharacterExchangeWindow::E_RESET), nullptr);
  }
  // The chooser's cells that exist, by position in the list.
  static std::vector<engine::GameObject*> SuppCells() {
    // The pattern cell "SuppCardSlot" is left out; the others have numbers for names. They are
    // sorted as numbers, because as text "10" would come before "2".
    std::vector<engine::GameObject*> out;
    if (engine::GameObject* panel = W("SuppPanel"))
      for (QVUISuppCardSlot* c : panel->GetComponentsInChildren<QVUISuppCardSlot>())
        if (c->gameObject()->activeSelf() && c->gameObject()->name() != "SuppCardSlot") out.push_back(c->gameObject());
    std::sort(out.begin(), out.end(), [](engine::GameObject* a, engine::GameObject* b) { return std::stoi(a->name()) < std::stoi(b->name()); });
    return out;
  }
  static QVResetExchangePanel* Panel() { return QVCharacterExchangeWindow::m_self->m_resetExchangePanel.Get(); }
  // Opens a place's chooser and picks the creature.
  void Pick(int place, int64_t serial) {
    // Goes through the real add button, so the chooser's filter applies. A creature that isn't
    // listed fails the test instead of being placed by force.
    Tap(W("AddBtn" + std::to_string(place)));
    for (engine::GameObject* c : Shown("ChooseGrid"))
      if (SerialOf(c) == serial) return Tap(c);
    ADD_FAILURE() << "creature " << serial << " is not offered for place " << place;
  }
};

TEST_F(ResetPages, EnergiesReadAsShownAndAFullOfferTurnsItsRefreshIntoAChoice) {
  EnterReset();
  EXPECT_EQ(Text("MiddleEnergyLabel"), "3/10");
  // 3 of 10 fills the bar to 0.3.
  EXPECT_FLOAT_EQ(W("MiddleEnergyBar")->GetComponent<uikit::UIProgressBar>()->value(), 0.3f);
  EXPECT_EQ(Text("MiddleRefreshLabel"), "REFRESH");
  EXPECT_EQ(Text("MiddlePriceLabel"), "21");
  EXPECT_EQ(Text("HighEnergyLabel"), "10/10");
  EXPECT_EQ(Text("HighRefreshLabel"), "SUPPLICATION");
  // At full energy the price place holds a text instead of the refresh price of 22.
  EXPECT_EQ(Text("HighPriceLabel"), "QVLIGHTTEMPLE_TITLE_20");
  EXPECT_EQ(Text("MiddleName"), "Kind300");

  // Full energy: the refresh opens the chooser and sends nothing.
  Tap(W("HighRefreshBtn"));
  EXPECT_TRUE(W("SuppPanel")->activeSelf());
  EXPECT_EQ(SuppCells().size(), 0u);  // no target rows of the high kind
  Tap(W("SuppCloseBtn"));
  // Counts the refresh requests sent so far, to show that the tap on the full offer stayed local.
  const std::vector<int32_t> sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 2103), 0);

  // Below it a refresh asks the server; the energy rises with the answer.
  Tap(W("MiddleRefreshBtn"));
  ASSERT_TRUE(Replied(2103));
  engine::Engine::RunFor(2);
  // The granted refresh raises the energy from 3 to 4 and brings the target set in
  // `refreshTargets`.
  EXPECT_EQ(Text("MiddleEnergyLabel"), "4/10");
  EXPECT_EQ(QVCharacterExchangeData::GetInstance()->GetResetCardInfo(2)->targetId, 303);
  EXPECT_EQ(Text("MiddleName"), "Kind303");
}

TEST_F(ResetPages, AMissingCostRecordShowsNoPricesAndRefusesTheRefresh) {
  auto& costs = Mgr().TableRoot()->m_staticExchangeConfigList;
  // The high kind loses its record, and the middle one keeps a record with a maximum of 0. The
  // energy then reads "3/0" and the bar must come out as 0, not as the result of a division by
  // zero.
  costs.resize(2);
  costs[1].m_maxEnergy = 0;
  EnterReset();
  EXPECT_EQ(Text("MiddleEnergyLabel"), "3/0");
  EXPECT_FLOAT_EQ(W("MiddleEnergyBar")->GetComponent<uikit::UIProgressBar>()->value(), 0.0f);
  EXPECT_EQ(Text("HighPriceLabel"), "");
  EXPECT_EQ(Text("HighSuppPriceLabel"), "");
  // Although the high offer has 10 energy, without a record the tap neither opens the chooser nor
  // sends a request.
  Tap(W("HighRefreshBtn"));
  EXPECT_FALSE(W("SuppPanel")->activeSelf());
  const std::vector<int32_t> sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 2103), 0);
}

// A long target list keeps only the lines in view; the preview shows and
// lets nothing be chosen.
TEST_F(ResetPages, TheChooserKeepsTheLinesInViewAndThePreviewOnlyShows) {
  auto& t = *Mgr().TableRoot();
  // Thirty targets, 500 to 529, are more than the chooser builds cells for.
  for (int32_t s = 500; s < 530; ++s) {
    AddSpecies(t, s).m_name = "Kind" + std::to_string(s);
    auto& row = t.m_staticExchangeList.emplace_back();
    row.m_changeType = 3;
    row.m_targetPetId = s;
  }
  // Five points are exactly the price, so the later confirmation reaches the price question
  // instead of being refused.
  EnterReset(5);
  Tap(W("HighPreviewBtn"));
  ASSERT_TRUE(W("SuppPanel")->activeSelf());
  EXPECT_FALSE(W("SuppConfirmBtn")->activeSelf());
  EXPECT_FLOAT_EQ(W("SuppCloseBtn")->transform().localPosition.x, 111);
  std::vector<int32_t> species;
  for (engine::GameObject* c : SuppCells()) species.push_back(c->GetComponent<QVUISuppCardSlot>()->GetCardId());
  // Six lines of four make 24 cells, so they run from 500 to 523 and the last six targets have
  // none yet.
  ASSERT_EQ(species.size(), 24u) << "six lines of four for five shown";
  EXPECT_EQ(species.front(), 500);
  EXPECT_EQ(species.back(), 523);
  // In the preview this tap must have no effect.
  Tap(SuppCells()[0]);
  Tap(W("SuppCloseBtn"));
  EXPECT_FALSE(W("SuppPanel")->activeSelf());
  EXPECT_TRUE(SuppCells().empty());

  // The supplication chooser of the same offer: a tap chooses, from the top again.
  Tap(W("HighSuppBtn"));
  ASSERT_EQ(SuppCells().size(), 24u);
  EXPECT_TRUE(W("SuppConfirmBtn")->activeSelf());
  EXPECT_FLOAT_EQ(W("SuppCloseBtn")->transform().localPosition.x, 0);
  Tap(SuppCells()[2]);
  Tap(W("SuppConfirmBtn"));
  ASSERT_NE(QVQueryWindow::m_self, nullptr) << "a choice was made, so the price is asked";
  // Declining the price must send no supplication request.
  Answer(false);
  const std::vector<int32_t> sent = Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 2104), 0);
}

TEST_F(ResetPages, ASupplicationAsksOnlyWithItsPriceInPoints) {
  EnterReset(4);
  ASSERT_EQ(QVPlayer::sharedInstance()->GetSupplication(), 4);
  Tap(W("MiddleSuppBtn"));
  // Confirming before any cell is tapped asks for a choice first.
  Tap(W("SuppConfirmBtn"));
  EXPECT_EQ(Popup(), "PLEASE_SUPPLICATION_PET");
  ASSERT_EQ(SuppCells().size(), 2u);
  Tap(SuppCells()[1]);
  Tap(W("SuppConfirmBtn"));
  // With 4 points against a price of 5 the choice is refused, and the chooser stays open.
  EXPECT_EQ(Popup(), "NOT_SUPPLICATION");
  EXPECT_TRUE(W("SuppPanel")->activeSelf());
  Tap(W("SuppCloseBtn"));

  // One more point arrives with the next answer: exactly the price asks and pays.
  dev_.PushBackpackChange(kAccount, {testkit::DevItem(kSupplication, 1)}, 0);
  Tap(W("MiddleRefreshBtn"));
  ASSERT_TRUE(Replied(2103));
  engine::Engine::RunFor(2);
  // The pushed item came with the refresh answer: 4 and 1 make 5. The limit is thus tested from
  // both sides, one short and exactly enough.
  ASSERT_EQ(QVPlayer::sharedInstance()->GetSupplication(), 5);
  Tap(W("MiddleSuppBtn"));
  Tap(SuppCells()[1]);
  Tap(W("SuppConfirmBtn"));
  EXPECT_FALSE(W("SuppPanel")->activeSelf());
  Answer(true);
  ASSERT_TRUE(Replied(2104));
  engine::Engine::RunFor(2);
  // The second cell is target 311, which replaces the offer's species. The price of 5 then leaves
  // no points.
  EXPECT_EQ(Text("MiddleName"), "Kind311");
  EXPECT_EQ(QVPlayer::sharedInstance()->GetSupplication(), 0);
}

TEST_F(ResetPages, TheExchangeKeepsTheNewPersonalityAndUsesUpPlacesTwoAndThree) {
  EnterReset();
  Tap(W("MiddleEnterBtn"));
  ASSERT_TRUE(Panel()->gameObject()->activeSelf());
  EXPECT_EQ(Text("ResetNameLabel"), "Kind300");

  // With no place filled, the exchange only shows a message.
  Tap(W("ResetExchangeBtn"));
  EXPECT_EQ(Popup(), "PLEASE_CHOOSE_PET");
  Pick(1, 101);
  EXPECT_EQ(Panel()->CurrExChangeCardInfo()->id, 101);
  // Locked, bonded and PvE-team creatures are never offered.
  Tap(W("AddBtn2"));
  EXPECT_EQ(Serials("ChooseGrid"), (std::vector<int64_t>{102, 106}));
  Tap(Shown("ChooseGrid")[0]);
  EXPECT_EQ(Panel()->CurrExChangeCardInfo()->id, 101);  // only place 1 sets it
  // Place 3 wants the same species: the creature of place 2 stays there.
  Tap(W("AddBtn3"));
  EXPECT_EQ(Serials("ChooseGrid"), (std::vector<int64_t>{106}));
  Tap(Shown("ChooseGrid")[0]);

  Tap(W("ResetExchangeBtn"));
  // The exchange takes two steps: 2102 brings the question about the new personality, and the
  // player's answer goes out as 2105.
  ASSERT_TRUE(Replied(2102));
  Answer(true);
  ASSERT_TRUE(Replied(2105));
  EXPECT_EQ(Popup(), "EXCHANGE_SUCC");
  EXPECT_TRUE(Owned(101));
  EXPECT_FALSE(Owned(102));
  EXPECT_FALSE(Owned(106));
  // The creature came in with personality 3, so 7 shows that the new one was taken over.
  EXPECT_EQ(Mgr().GetPbCard(101)->personalityId, 7);
  // All places wait again afterwards: the add button is back and the cell of the used creature is
  // hidden.
  EXPECT_TRUE(Panel()->IsAddActive01 && Panel()->IsAddActive02 && Panel()->IsAddActive03);
  EXPECT_TRUE(W("AddBtn2")->activeSelf());
  EXPECT_FALSE(W("UIChooseCardSlot (2)")->activeSelf());
}

TEST_F(ResetPages, HoldingTheOldPersonalityShowsNothingAndASingleRefreshFreesItsPlaceOnlyWhenItArrives) {
  EnterReset();
  Tap(W("MiddleEnterBtn"));
  Pick(1, 101);
  Pick(2, 102);
  Pick(3, 106);
  // The price is in crystals.
  EXPECT_EQ(W("PriceIcon1")->GetComponent<uikit::UISprite>()->spriteName(), "common_icon_crystal");

  // Refused: place 3 keeps its creature and stays chosen.
  dev_.RefuseNext(2103, "Not enough crystals.");
  // The second refresh button belongs to place 3.
  Tap(W("RefreshBtn2"));
  ASSERT_TRUE(Replied(2103));
  EXPECT_EQ(Popup(), "Not enough crystals.");
  EXPECT_FALSE(Panel()->IsAddActive03);
  EXPECT_TRUE(W("UIChooseCardSlot (3)")->activeSelf());

  // Granted: place 3 waits for the new species; places 1 and 2 stay.
  Tap(W("RefreshBtn2"));
  ASSERT_TRUE(Replied(2103));
  EXPECT_EQ(Popup(), "REFRESH_SUCC");
  EXPECT_TRUE(Panel()->IsAddActive03);
  EXPECT_FALSE(Panel()->IsAddActive01 || Panel()->IsAddActive02);
  EXPECT_EQ(Panel()->m_exchangeItem.cardIds[2], 303);
  EXPECT_EQ(W("AddSlot3")->GetComponent<QVUICharacterBaseSlot>()->GetCardId(), 303);
  // The place now wants species 303, of which the player has none, so the chooser reports this
  // instead of opening.
  Tap(W("AddBtn3"));
  EXPECT_EQ(Popup(), "NO_CHOOSE_CARD");

  // The exchange with the old personality held: nothing shows, the materials still go.
  Tap(W("RefreshBtn2"));  // back to a required species the player has
  ASSERT_TRUE(Replied(2103));
  // Later refreshes draw from this list, so the next one asks for 302 again and creature 106 fits.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.exchange.refreshTargets = {302}; });
  Tap(W("RefreshBtn2"));
  ASSERT_TRUE(Replied(2103));
  Pick(3, 106);
  Tap(W("ResetExchangeBtn"));
  ASSERT_TRUE(Replied(2102));
  // The last message is remembered, because holding the old personality must leave it unchanged.
  const std::string before = Popup();
  Answer(false);
  ASSERT_TRUE(Replied(2105));
  EXPECT_EQ(Popup(), before);
  EXPECT_FALSE(Owned(102));
  EXPECT_FALSE(Owned(106));
  EXPECT_EQ(Mgr().GetPbCard(101)->personalityId, 3);
}

TEST_F(ResetPages, ACreatureOfAnotherTeamIsOfferedTheTakeOutAndPickedOnceFree) {
  EnterReset();
  // Unlike the PvE team, the champion team doesn't keep a creature out of the list; 102 is
  // offered, but with the team mark.
  Teams().ParseFormationInfo(Teams().GetChampionTeamInfo(), std::string("102"));
  Tap(W("MiddleEnterBtn"));
  Tap(W("AddBtn2"));
  engine::GameObject* busy = Shown("ChooseGrid")[0];
  ASSERT_EQ(SerialOf(busy), 102);
  EXPECT_TRUE(busy->FindDeep("FormationItem")->activeSelf());
  // Tapping a marked creature opens the take-out window and leaves the place empty.
  Tap(busy);
  EXPECT_EQ(Panel()->PlacedCard(QVResetExchangePanel::E_ADD02), nullptr);
  Teams().ParseFormationInfo(Teams().GetChampionTeamInfo(), std::string("0"));
  // Sent by hand in place of a real take-out; the page's listener hides the mark on the cell
  // already shown.
  events::Messenger::Broadcast<protocol::Card>(QVMacro::DOWN_FORMATION_TEAM, *Mgr().GetPbCard(102));
  EXPECT_FALSE(busy->FindDeep("FormationItem")->activeSelf());
  QVDownFormationWindow* takeOut = engine::FindObjectOfType<QVDownFormationWindow>();
  ASSERT_NE(takeOut, nullptr);
  EXPECT_EQ(takeOut->m_cardInfo->id, 102);
  // The window is closed and given time to go, after which the same cell can be picked normally.
  takeOut->OnClose();
  engine::Engine::RunFor(1);
  Tap(busy);
  EXPECT_EQ(Panel()->PlacedCard(QVResetExchangePanel::E_ADD02)->id, 102);
}

}  // namespace
