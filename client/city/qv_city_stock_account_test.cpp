// The long-time stock player of the dev server fills every area: logged in
// through the assembled client, each area's main window opened from its city
// button shows a value of the server's data for that player.
#include "client/city/city_test_support.h"

#include <set>

#include "client/activities/qv_flicker_theme_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "testkit/dev_stock_accounts.h"

namespace city_test {
namespace {

using Button = engine::Handle<engine::GameObject> QVCityMainScreen::*;

struct AreaCase {
  const char* area;
  Button button;
  bool unfold;        // the button sits in the folded main lists
  const char* shows;  // a text of the server's data for the player
  const char* then = nullptr;  // an entry of the first window to tap on the way
};

std::string CaseName(const testing::TestParamInfo<AreaCase>& info) {
  std::string out;
  for (const char* c = info.param.area; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) out += *c;
  return out;
}

class StockAccountAreaTest : public CityTest, public testing::WithParamInterface<AreaCase> {
 protected:
  // A client started afresh: no windows, UI data or creatures of earlier tests.
  void SetUp() override {
    QVUISystem::Instance()->ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    QVCharacterDataMgr::SharedInstance()->ClearPbCharacterList();
    QVTeamsData::ResetForTests();
    CityTest::SetUp();
  }
  // Whether a label a player can see holds the text.
  static bool Shows(const std::set<std::string>& labels, const std::string& text) {
    return std::any_of(labels.begin(), labels.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  // The texts of every label a player can see now.
  static std::set<std::string> Visible() {
    std::set<std::string> out;
    for (uikit::UILabel* l : engine::FindObjectsOfType<uikit::UILabel>())
      if (!l->text().empty()) out.insert(l->plainText());
    return out;
  }
};

TEST_P(StockAccountAreaTest, TheAreaWindowOpenedFromTheCityShowsTheServersData) {
  const AreaCase& c = GetParam();
  LogInAs(testkit::kLongTimeAccount, testkit::kLongTimePassword);
  if (HasFatalFailure()) return;
  QVCityMainScreen* city = MakeCity();
  ASSERT_NE(city, nullptr);
  // The themed event greets him after the login data, as its pop-up does; he
  // closes it as a player would.
  engine::Engine::RunFor(1.0);
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  for (QVFlickerThemeWindow* theme : engine::FindObjectsOfType<QVFlickerThemeWindow>()) {
    EXPECT_TRUE(Shows(Visible(), "Three friends from the")) << "the greeting shows the server's event";
    ASSERT_TRUE(Tap(theme->closeBtn.Get()));
    engine::Engine::RunFor(0.5);
  }
  if (c.unfold) {
    ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
    engine::Engine::RunFor(1.5);
  }
  const std::set<std::string> before = Visible();
  EXPECT_FALSE(Shows(before, c.shows)) << "the city shows it already";
  engine::GameObject* button = (city->*c.button).Get();
  ASSERT_NE(button, nullptr);
  if (!button->activeInHierarchy()) FAIL() << c.area << ": the button is hidden";
  if (!Tap(button)) {
    engine::GameObject* hit = uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(button));
    FAIL() << c.area << ": the button is covered by " << (hit ? hit->name() : "nothing") << " under "
           << (hit && hit->parent() ? hit->parent()->name() : "");
  }
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(0.5);
  if (c.then) {
    engine::GameObject* entry = nullptr;
    for (uikit::UILabel* l : engine::FindObjectsOfType<uikit::UILabel>())
      if (l->plainText() == c.then) entry = l->gameObject();
    while (entry && !entry->GetComponent<uikit::BoxCollider>()) entry = entry->parent();
    ASSERT_NE(entry, nullptr) << c.area << ": no entry \"" << c.then << "\" to tap";
    ASSERT_TRUE(Tap(entry)) << c.then;
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
  }
  const std::set<std::string> after = Visible();
  if (!Shows(after, c.shows)) {
    std::string seen;
    for (const std::string& t : after)
      if (!before.count(t)) seen += "[" + t + "] ";
    ADD_FAILURE() << c.area << ": no label shows \"" << c.shows << "\"; new: " << seen << " popup: " << PopupText();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, StockAccountAreaTest,
    testing::Values(AreaCase{"ongoing activities", &QVCityMainScreen::m_activityBtn, false, "Climb the Ladder"},
                    AreaCase{"guild", &QVCityMainScreen::m_guildBtn, true, "Guild boss at eight; bring fire creatures."},
                    AreaCase{"friends", &QVCityMainScreen::m_friendBtn, true, "Ysolde"},
                    AreaCase{"tasks", &QVCityMainScreen::m_taskbutton, false, "Catch 3 wild creatures. (1 / 3)"},
                    // His 28 creatures but the team's leader, of 30 places.
                    AreaCase{"creature centre", &QVCityMainScreen::m_characterCenterBtn, true, "27/30"},
                    // The creatures he could give, down to his lowest level.
                    AreaCase{"exchange", &QVCityMainScreen::m_sevenActivitybtn, true, "Lv.36"},
                    AreaCase{"pass", &QVCityMainScreen::m_quarterlyPassBtn, false, "50/300"},
                    AreaCase{"themed event", &QVCityMainScreen::m_themeBtn, false, "Three friends from the"},
                    AreaCase{"discount market", &QVCityMainScreen::m_marketBtn, false, "Offers change daily."},
                    AreaCase{"new turntable", &QVCityMainScreen::m_wheelMgBtn, false, "Spin the wheel."},
                    // The team's leader: his first creature.
                    AreaCase{"creatures", &QVCityMainScreen::m_characterBtn, true, "Lv.57"},
                    // Through the activity entries: his first arena rival.
                    AreaCase{"arena", &QVCityMainScreen::m_pvpBtn, true, "Orla Venn", "Arena"}),
    CaseName);

}  // namespace
}  // namespace city_test
