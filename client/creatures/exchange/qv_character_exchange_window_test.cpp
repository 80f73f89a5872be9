// The exchange window as the player meets it: window 126 of the stack, its
// four tab buttons each showing its page under its title, a tab whose
// feature is closed telling so and leaving the page as it was, and the
// close button taking the window off the stack.

#include "client/creatures/exchange/exchange_test_support.h"
#include "client/creatures/exchange/qv_character_reset_sprite_panel.h"
#include "client/creatures/exchange/qv_ordinary_exchange_panel.h"
#include "client/creatures/exchange/qv_shinning_exchange_panel.h"
#include "client/player/qv_function_open.h"
#include "platform/uikit/localization.h"

namespace {

using XW = QVCharacterExchangeWindow;

class ExchangeWindowTabs : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    AddSpecies(UseTable(), 700);
    uikit::Localization::Set("test", {{"WONDER_EXCHANGE", "Creature swap"},
                                      {"CULTIVATE", "Breeding"},
                                      {"RESET_SPRITE", "Nature reset"},
                                      {"SHINNING_EXCHANGE", "Shining swap"},
                                      {"FUNCTION_OPEN", "{0} opens at level {1}."}});
    uikit::Localization::set_language("test");
  }
  void TearDown() override {
    QVFunctionOpen::GetInstance()->m_isOpenFlickerExchange = 0;
    uikit::Localization::Reset();
    ExchangeTest::TearDown();
  }
  void Open() {
    Enter([](testkit::DevAccount& acc) {
      acc.game.creatures = {Creature(100, 700), Creature(101, 700, 2), Creature(102, 700)};
      // One shining offer, so the shining page's answer shows it whenever it
      // comes; an empty list would say so in a question over the window.
      protocol::BlinkExchangeItem offer;
      offer.blinkCardId = offer.sourceCardId1 = offer.sourceCardId2 = 700;
      acc.exchange.blinks = {offer};
    });
    Teams().ParseFormationInfo(Teams().GetPveTeamInfo(), std::string("100"));
    ASSERT_NE(XW::Create(), nullptr);
    engine::Engine::RunFrame();
  }
  static std::string Title() { return XW::m_self->m_bigTitleLabel ? XW::m_self->m_bigTitleLabel->text() : "<no title>"; }
  static bool Showing(const engine::Component* page) { return page && page->gameObject()->activeSelf(); }
};

TEST_F(ExchangeWindowTabs, EachTabShowsItsPageUnderItsTitleOnTheStack) {
  Open();
  XW* w = XW::m_self;
  ASSERT_NE(QVUIWindowMgr::SharedInstance()->GetTop(), nullptr);
  EXPECT_EQ(QVUIWindowMgr::SharedInstance()->GetTop()->WndID(), 126);
  EXPECT_EQ(Title(), "Creature swap");
  EXPECT_TRUE(Showing(w->m_exchangePanel.Get()));
  std::vector<int64_t> listed;
  for (engine::GameObject* c : w->m_exchangePanel->gameObject()->FindDeep("PetsNode")->children())
    if (c->activeSelf()) listed.push_back(SerialOf(c));
  EXPECT_EQ(listed, (std::vector<int64_t>{101, 102})) << "the first page lists the creatures to give";

  struct Step {
    engine::Handle<engine::GameObject>* tab;
    const char* title;
    const engine::Component* (*page)(XW&);
    int32_t type;
  };
  const Step steps[] = {
      {&w->m_cultivateBtn, "Breeding", [](XW& x) -> const engine::Component* { return x.m_cultivatePanel.Get(); },
       XW::E_CULTIVATE},
      {&w->m_resetBtn, "Nature reset", [](XW& x) -> const engine::Component* { return x.m_resetPanel.Get(); }, XW::E_RESET},
      {&w->m_shinningExchangeBtn, "Shining swap",
       [](XW& x) -> const engine::Component* { return x.m_shinningPanel.Get(); }, XW::E_SHINNING},
      {&w->m_exchangeBtn, "Creature swap", [](XW& x) -> const engine::Component* { return x.m_exchangePanel.Get(); },
       XW::E_EXCHANGE},
  };
  const engine::Component* pages[] = {w->m_exchangePanel.Get(), w->m_cultivatePanel.Get(), w->m_resetPanel.Get(),
                                      w->m_shinningPanel.Get()};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.title);
    Tap(s.tab->Get());
    engine::Engine::RunFrame();
    EXPECT_EQ(Title(), s.title);
    EXPECT_EQ(w->m_exchangeType, s.type);
    for (const engine::Component* page : pages) EXPECT_EQ(Showing(page), page == s.page(*w)) << page->gameObject()->name();
    auto* toggle = s.tab->Get()->GetComponent<uikit::UIToggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->value()) << "the tab looks selected";
    // The shining page asks for its offers when first shown: its answer is
    // waited for on that page, as a slow one would come.
    if (s.type == XW::E_SHINNING) {
      ASSERT_TRUE(Replied(2110));
    }
  }

  // Once the pages' own requests are answered, nothing covers the close button.
  engine::GameObject* close = w->m_closeBtn.Get();
  ASSERT_TRUE(testkit::FramesUntil([close] {
    return uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(close)) == close;
  }));
  Tap(close);
  engine::Engine::RunFrame();
  EXPECT_EQ(XW::m_self, nullptr);
  EXPECT_TRUE(QVUIWindowMgr::SharedInstance()->IsEmpty());
}

TEST_F(ExchangeWindowTabs, AClosedFeatureDisablesItsTabAndATapTellsSoAndChangesNothing) {
  QVFunctionOpen::GetInstance()->m_isOpenFlickerExchange = 1;
  Open();
  XW* w = XW::m_self;
  ASSERT_TRUE(w->m_cultivateToggle && w->m_cultivateCheckBg);
  EXPECT_FALSE(w->m_cultivateToggle->enabled());
  EXPECT_FALSE(w->m_cultivateCheckBg->activeSelf());
  EXPECT_TRUE(w->m_resetToggle->enabled()) << "the other features are open";

  Tap(w->m_cultivateBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_NE(Popup().find("opens at level"), std::string::npos) << Popup();
  EXPECT_EQ(Title(), "Creature swap");
  EXPECT_EQ(w->m_exchangeType, XW::E_EXCHANGE);
  EXPECT_TRUE(Showing(w->m_exchangePanel.Get()));
  EXPECT_FALSE(Showing(w->m_cultivatePanel.Get()));
  EXPECT_TRUE(w->m_exchangeToggle->value());
}

}  // namespace
