// The breeding page against the dev server: who may breed, partners only,
// the two places, auto-choose, and the breeding with its effect, the new
// creature's window and the breedings left.

#include "client/creatures/exchange/exchange_test_support.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/creatures/exchange/qv_shinning_exchange_panel.h"
#include "platform/uikit/ui_spring.h"

namespace {

// Fixture with one prepared account whose creatures each stand for one reason to be listed or left
// out, plus helpers that read the page's list and its placed avatars.
class Breeding : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    // Short texts of the test's own, so popups and the label can be compared word for word;
    // TearDown resets them for later tests.
    uikit::Localization::Set("test", {{"PLEASE_ADD_TWO", "Put in a male and a female first."},
                                      {"CULTIVATE_MAX", "Both places are already taken."},
                                      {"MAN_SPRITE", "The male place is already taken."},
                                      {"REMAIN_CULTIVATE_TIMES", "Breedings left: {0}"}});
    uikit::Localization::set_language("test");
    auto& t = UseTable();
    AddSpecies(t, 500).m_name = "Fernlet";
    AddSpecies(t, 501).m_isNullSex = true;
    AddSpecies(t, 502);
  }
  void TearDown() override {
    uikit::Localization::Reset();
    ExchangeTest::TearDown();
  }
  void EnterBreeding() {
    Enter([](testkit::DevAccount& acc) {
      protocol::Card locked = Creature(203, 500);
      locked.locked = true;
      // A third argument of 2 makes a female; the others here are male. 208 is a second male of
      // species 500, and 207 is alone in species 502 and so has no partner.
      acc.game.creatures = {Creature(100, 500),    Creature(201, 500), Creature(202, 500, 2), locked,
                            Creature(204, 501),    Creature(205, 500, 2), Creature(206, 500, 2), Creature(207, 502),
                            Creature(208, 500)};
      acc.exchange.info.shiningLeftTimes = 2;
    });
    // 100 stands in the PvE team and drops out of the list, while 206 in the champion team stays
    // listed but marked.
    Teams().ParseFormationInfo(Teams().GetPveTeamInfo(), std::string("100"));
    Teams().ParseFormationInfo(Teams().GetChampionTeamInfo(), std::string("206"));
    // Makes 205 a bonded creature, before the window is created and reads the list.
    QVCharacterDataMgr::SharedInstance()->GetFettersPet().push_back(*Mgr().GetPbCard(205));
    ASSERT_NE(QVCharacterExchangeWindow::Create(QVCharacterExchangeWindow::E_CULTIVATE), nullptr);
  }
  static engine::GameObject* Entry(int64_t serial) {
    for (engine::GameObject* c : W("PetsNode")->children())
      if (SerialOf(c) == serial) return c;
    return nullptr;
  }
  // Serial ids in the order the creatures were placed, which several tests rely on.
  static std::vector<int64_t> Placed() {
    std::vector<int64_t> out;
    for (auto& go : QVCharacterExchangeWindow::m_self->m_cultivatePanel->m_leftExchangeSlotList)
      out.push_back(SerialOf(go.Get()));
    return out;
  }
};

TEST_F(Breeding, ListsOnlyFreeGenderedUnbondedCreaturesOutOfThePveTeamOverTwentyEmptyCells) {
  EnterBreeding();
  EXPECT_EQ(Text("RemainCultivateTimesLabel"), "Breedings left: 2");
  // Left out are 100 (PvE team), 203 (locked), 204 (genderless species) and 205 (bonded).
  EXPECT_EQ(Serials("PetsNode"), (std::vector<int64_t>{201, 202, 206, 207, 208}));
  EXPECT_EQ(W("PetEmptyNode")->childCount(), 20u);
  // The creature of another team carries its mark and offers the take-out instead.
  EXPECT_TRUE(Entry(206)->FindDeep("FormationItem")->activeSelf());
  Tap(Entry(206));
  EXPECT_TRUE(Placed().empty());
  Teams().ParseFormationInfo(Teams().GetChampionTeamInfo(), std::string("0"));
  // Plays a take-out by hand: the team is emptied first, then the message the page listens for is
  // sent with 206's card.
  events::Messenger::Broadcast<protocol::Card>(QVMacro::DOWN_FORMATION_TEAM, *Mgr().GetPbCard(206));
  EXPECT_FALSE(Entry(206)->FindDeep("FormationItem")->activeSelf());

  // One placed: only the partners and itself; taking it back shows everyone.
  // A list the player had flung away comes back to its start.
  engine::GameObject* clip = QVCharacterExchangeWindow::m_self->m_cultivatePanel->m_clipPanel.Get();
  ASSERT_NE(clip, nullptr);
  uikit::SpringPanel::Begin(clip, {347, 230, 0}, 8);
  // A list dragged 247 up: its position goes from -17 to 230 while the clip offset goes to -247.
  // Both have to return to their start.
  clip->GetComponent<uikit::UIPanel>()->clipOffset = {0, -247};
  Tap(Entry(202));
  // 206 is hidden as another female and 207 as another species.
  EXPECT_EQ(Serials("PetsNode"), (std::vector<int64_t>{201, 202, 208}));
  // A spring still attached would go on pulling the list towards 230 after the reset.
  EXPECT_EQ(clip->GetComponent<uikit::SpringPanel>(), nullptr);
  EXPECT_EQ(clip->transform().localPosition, (engine::Vector3{347, -17, 0}));
  EXPECT_EQ(clip->GetComponent<uikit::UIPanel>()->clipOffset.y, 0.0f);
  Tap(W("ConfirmExchangeBtn"));
  EXPECT_EQ(Popup(), "Put in a male and a female first.");
  // Tapping a placed creature's own cell takes it back, which is why that cell stays visible.
  Tap(Entry(202));
  EXPECT_TRUE(Placed().empty());
  EXPECT_EQ(Serials("PetsNode").size(), 5u);
}

TEST_F(Breeding, AutoChoosePicksTheFirstFreePairAndAMaleOverAMaleIsRefused) {
  Teams().ParseFormationInfo(Teams().GetChampionTeamInfo(), std::string("0"));
  EnterBreeding();
  Tap(W("SelfChooseBtn"));
  EXPECT_EQ(Placed(), (std::vector<int64_t>{201, 202}));  // 206 stands in a team
  Tap(W("SelfChooseBtn"));
  EXPECT_EQ(Popup(), "Both places are already taken.");
  // An avatar tapped goes back; a male over a placed male is refused.
  Tap(QVCharacterExchangeWindow::m_self->m_cultivatePanel->m_leftExchangeSlotList[0].Get());
  // 202 is now the only one placed, so the list narrows to her and the males 201 and 208.
  EXPECT_EQ(Placed(), (std::vector<int64_t>{202}));
  EXPECT_EQ(Serials("PetsNode"), (std::vector<int64_t>{201, 202, 208}));
  // Fills the male place that 201 has just left. The list is not narrowed again, so 201 can still
  // be tapped for the refusal.
  Tap(Entry(208));
  Tap(Entry(201));
  EXPECT_EQ(Popup(), "The male place is already taken.");
  EXPECT_EQ(Placed(), (std::vector<int64_t>{202, 208}));
}

TEST_F(Breeding, TheBreedingTakesBothParentsThreeSecondsLaterAndShowsTheChild) {
  EnterBreeding();
  Tap(Entry(202));
  Tap(Entry(208));
  Tap(W("ConfirmExchangeBtn"));
  ASSERT_TRUE(Replied(2101));
  // The server received the ids in placing order, the female first.
  EXPECT_EQ(dev_.Account(kAccount)->exchange.breedings, (std::vector<std::vector<int64_t>>{{202, 208}}));
  // Just short of the three-second effect: nothing may have left the store yet. The next 0.2
  // seconds pass the limit, at 3.1 in total.
  engine::Engine::RunFor(2.9);
  EXPECT_TRUE(Owned(202) && Owned(208));
  EXPECT_TRUE(NewCreatures().empty());
  engine::Engine::RunFor(0.2);
  EXPECT_FALSE(Owned(202) || Owned(208));
  ASSERT_EQ(NewCreatures().size(), 1u);
  const int64_t child = NewCreatures()[0];
  EXPECT_TRUE(Owned(child));
  EXPECT_EQ(QVCharacterExchangeData::GetInstance()->ShiningLeftTimes(), 1);
  EXPECT_EQ(Text("RemainCultivateTimesLabel"), "Breedings left: 1");
  EXPECT_TRUE(Placed().empty());
  // The list is rebuilt from the store, so the child appears at its end and both parents are gone.
  EXPECT_EQ(Serials("PetsNode"), (std::vector<int64_t>{201, 206, 207, child}));
  // Released from the new-creature window: it leaves the list too.
  ReleaseNewCreature();
  EXPECT_FALSE(Owned(child));
  EXPECT_EQ(Serials("PetsNode"), (std::vector<int64_t>{201, 206, 207}));
}

TEST_F(Breeding, ARefusedBreedingKeepsBothPlaces) {
  EnterBreeding();
  Tap(Entry(202));
  Tap(Entry(201));
  dev_.RefuseNext(2101, "No breedings left today.");
  Tap(W("ConfirmExchangeBtn"));
  ASSERT_TRUE(Replied(2101));
  // Longer than the three-second effect, so a breeding started in spite of the refusal would have
  // finished and removed the parents by now.
  engine::Engine::RunFor(4);
  EXPECT_EQ(Popup(), "No breedings left today.");
  EXPECT_EQ(Placed(), (std::vector<int64_t>{202, 201}));
  EXPECT_TRUE(Owned(201) && Owned(202));
}

}  // namespace

namespace {

TEST_F(Breeding, TheJumpServiceOpensTheWindowAtOnceAndItsStylesPageAFifthOfASecondLater) {
  EnterBreeding();
  QVCharacterExchangeWindow::m_self->CloseWindow();
  // Lets the closed window go before the first case opens a new one.
  engine::Engine::RunFrame();
  using W = QVCharacterExchangeWindow;
  // Each style with a getter for the page it should open; a null getter marks a style without one.
  const struct {
    int32_t style;
    engine::Handle<engine::GameObject> (*page)(W&);
  } cases[] = {
      {2, [](W& w) { return engine::Handle<engine::GameObject>(w.m_cultivatePanel->gameObject()); }},
      {4, [](W& w) { return engine::Handle<engine::GameObject>(w.m_shinningPanel->gameObject()); }},
      {9, nullptr},  // no page: the window stays as it opened
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    // Set before OtherUICreate, which takes no argument of its own.
    QVUIDataMgr::Instance()->elfExchangeStyle() = c.style;
    QVCharacterExchangeWindow::OtherUICreate();
    W* w = W::m_self;
    ASSERT_NE(w, nullptr);
    // At 0.1 seconds the window exists but neither page is active; the further 0.15 brings the
    // total to 0.25, past the fifth of a second.
    engine::Engine::RunFor(0.1);
    for (auto* page : {w->m_cultivatePanel.Get() ? w->m_cultivatePanel->gameObject() : nullptr,
                       w->m_shinningPanel.Get() ? w->m_shinningPanel->gameObject() : nullptr})
      EXPECT_FALSE(page && page->activeSelf());
    engine::Engine::RunFor(0.15);
    if (c.page) {
      EXPECT_TRUE(c.page(*w)->activeSelf());
    }
    // Closed and given a frame, so the next style starts without a window left over from this one.
    w->CloseWindow();
    engine::Engine::RunFrame();
  }
}

}  // namespace
