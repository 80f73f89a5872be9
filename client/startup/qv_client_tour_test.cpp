// A tour of the assembled client as a trainer who plays already takes it:
// logged in against the dev server, on the city screen, each button tapped
// in turn through the touch driver, the window it opens read for what the
// server sent, then closed again.
#include "client/city/city_test_support.h"

#include <algorithm>

#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items_ui/qv_backpack_window.h"
#include "client/ui/qv_system_setting_window.h"
#include "platform/uikit/inspect.h"
#include "testkit/dev_game_state.h"

namespace city_test {
namespace {

using Button = engine::Handle<engine::GameObject> QVCityMainScreen::*;

// One stop of the tour: the button, the window it opens (null: none yet), the
// text of the server's data it must show, and how the player leaves it.
struct Stop {
  const char* what;
  Button button;
  std::function<engine::GameObject*()> window;
  std::function<std::string()> shows;
  std::function<void()> leave;
};

bool Shows(engine::GameObject* window, const std::string& text) {
  for (const std::string& t : uikit::VisibleTexts(window))
    if (t.find(text) != std::string::npos) return true;
  return false;
}

class ClientTourTest : public CityTest {};

TEST_F(ClientTourTest, EachCityButtonOpensItsWindowWithTheAccountsData) {
  LogIn([](testkit::DevAccount& acc) { acc.game.creatures = {testkit::DevStarterCard(1001)}; });
  QVCityMainScreen* city = MakeCity();
  ASSERT_NE(city, nullptr);
  // The lists unfolded, as a player opens them to reach their buttons.
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  engine::Engine::RunFor(1.5);
  ASSERT_TRUE(city->FoldBtnIsOn());

  const Stop stops[] = {
      {"the portrait: the settings window with the trainer's name", &QVCityMainScreen::m_portraitBtn,
       [] { return QVSystemSettingWindow::GetInstance() ? QVSystemSettingWindow::GetInstance()->gameObject() : nullptr; },
       [] { return std::string("Quenra"); }, [] { QVSystemSettingWindow::GetInstance()->CloseWindow(); }},
      {"the bag: the backpack listing the account's balls", &QVCityMainScreen::m_bagbutton,
       [] {
         QVBackpackWindow* w = QVBackpackWindow::GetInstance();
         return w && w->IsExistInSlots(20001) ? w->gameObject() : nullptr;
       },
       [] { return std::string(); }, [] { QVBackpackWindow::GetInstance()->CloseWindow(); }},
      {"the creatures: the team's window on the starter", &QVCityMainScreen::m_characterBtn,
       [] { return QVCharacterWindow::GetInstance() ? QVCharacterWindow::GetInstance()->gameObject() : nullptr; },
       [] {
         const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(int32_t{1001});
         return species ? species->m_name : std::string("<no species 1001>");
       },
       [] { QVCharacterWindow::GetInstance()->CloseWindow(); }},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.what);
    ASSERT_TRUE(Tap((city->*stop.button).Get())) << "the button is not there to tap";
    engine::GameObject* window = nullptr;
    ASSERT_TRUE(FramesUntil([&] { return (window = stop.window()) != nullptr; })) << "no window opened";
    const std::string text = stop.shows();
    if (!text.empty()) {
      engine::Engine::RunFor(0.5);
      EXPECT_TRUE(Shows(window, text)) << "the window does not show \"" << text << "\"";
    }
    stop.leave();
    ASSERT_TRUE(FramesUntil([&] { return stop.window() == nullptr; })) << "the window stays";
  }
}

}  // namespace
}  // namespace city_test
