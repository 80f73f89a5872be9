// The long-time stock player of the dev server fills every area: logged in
// through the assembled client, each area's main window opened from its city
// button shows a value of the server's data for that player.
#include "client/startup/city_test_support.h"

#include <regex>
#include <set>

#include "client/activities/qv_activity_ing_mgr.h"
#include "client/activities/qv_every_package_window.h"
#include "client/activities/qv_flicker_theme_window.h"
#include "client/activities/qv_preferential_market_window.h"
#include "client/activities/qv_send_task.h"
#include "client/core/qv_client_events.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/centre/qv_learning_machine.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/city/qv_currency_controller.h"
#include "client/city/qv_mount_panel.h"
#include "client/city/qv_player_select_run.h"
#include "client/city/qv_top_grade_win.h"
#include "client/creatures/screens/qv_heroes_window.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/items_ui/runes/qv_endeavor_rune_acquire_popup.h"
#include "client/items_ui/runes/qv_window_endeavor_popup.h"
#include "client/creatures/bonds/qv_character_fetter_panel.h"
#include "client/creatures/bonds/z_skill_win.h"
#include "client/creatures/centre/qv_property_break_run.h"
#include "client/creatures/centre/qv_property_he_run.h"
#include "client/creatures/centre/qv_property_run.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_bug_submit_panel.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/shop/qv_light_temple.h"
#include "client/social/friends/qv_friend_rows.h"
#include "client/shop/qv_recharge_windows.h"
#include "client/shop/qv_shop_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/shop/qv_first_recharge.h"
#include "client/shop/qv_shop_money.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/chat/qv_chat_rows.h"
#include "client/creatures/screens/qv_hand_book_panel.h"
#include "client/world/qv_map_manager.h"
#include "client/world/qv_map_window.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_transmit_tips.h"
#include "client/world/qv_mini_map_mgr.h"
#include "platform/engine/camera.h"
#include "platform/engine/resources.h"
#include "platform/http/http_client.h"
#include "platform/sdk/channel_notice.h"
#include "platform/sdk/channel_sdk.h"
#include "testkit/dev_ledger.h"
#include "testkit/dev_stock_accounts.h"

namespace city_test {
namespace {

using Button = engine::Handle<engine::GameObject> QVCityMainScreen::*;

struct AreaCase {
  const char* area;
  Button button;
  bool unfold;        // the button sits in the folded main lists
  const char* shows;  // a text of the server's data for the player
  // Entries to tap on the way, by label text or '#' and a button's path,
  // separated by '|'.
  const char* then = nullptr;
  // Every text of the window is worded: no text key shows in its place.
  bool worded = false;
};

std::string CaseName(const testing::TestParamInfo<AreaCase>& info) {
  std::string out;
  for (const char* c = info.param.area; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) out += *c;
  return out;
}

class StockAccountTest : public CityTest {
 protected:
  // A client started afresh: no windows, UI data or creatures of earlier tests.
  void SetUp() override {
    QVUISystem::Instance()->ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    QVCharacterDataMgr::SharedInstance()->ClearPbCharacterList();
    QVTeamsData::ResetForTests();
    QVAndroidSdkMgr::ResetSdkState();  // no order of an earlier test's awaits its reply
    CityTest::SetUp();
    // The timers' scene object and the windows' camera above the city's
    // (the chat ticker's among them), as the client's start-up makes them.
    engine::GameObject::Create("TimerMgr")->AddComponent<QVTimerMgr>();
    if (engine::GameObject* camera = engine::GameObject::FindInScene("UIWindowRoot/Camera"))
      camera->AddComponent<engine::Camera>()->depth = 6;
  }
  // His creatures, slots and teams stay in the shared stores: later tests of
  // other trainers start without them.
  void TearDown() override {
    if (ElfCenterMgr* centre = ElfCenterMgr::Get()) centre->CloseUI();
    QVUIDataMgr::Instance()->ResetForTests();
    QVCharacterDataMgr::SharedInstance()->ClearPbCharacterList();
    QVTeamsData::ResetForTests();
    CityTest::TearDown();
  }
  // The channel bridge, as the client's start-up adds it: it takes each
  // order's reply, so that a further purchase can be ordered. Gone with the
  // test's scope.
  struct ChannelBridge {
    engine::GameObject* go = engine::GameObject::Create("SdkBridge");
    ChannelBridge() { go->AddComponent<QVAndroidSdkMgr>(); }
    ~ChannelBridge() { engine::DestroyImmediate(go); }
    ChannelBridge(const ChannelBridge&) = delete;
    ChannelBridge& operator=(const ChannelBridge&) = delete;
  };
  // The shop opened from the city on its month cards' tab; null (with the
  // failure said) when it does not open.
  QVShopMgr* OpenMonthCards(QVCityMainScreen* city) {
    OpenFromCity(city, {"shop", &QVCityMainScreen::m_shopMallBtn, false, ""});
    if (HasFatalFailure()) return nullptr;
    QVShopMgr* shop = QVShopMgr::Instance();
    if (!shop || !shop->m_QVShop) {
      ADD_FAILURE() << "no shop window";
      return nullptr;
    }
    if (!Tap(shop->m_QVShop->m_BuyOtherButton.Get())) {
      ADD_FAILURE() << "the month cards' tab takes no tap";
      return nullptr;
    }
    engine::Engine::RunFor(0.5);
    return shop;
  }
  // The buy button of the month card row marked "0" normal, "1" lifetime, "2" VIP.
  static engine::GameObject* MonthCardRow(const QVShopMgr* shop, const std::string& mark) {
    for (const auto& [key, card] : shop->m_DicCardIcon)
      if (engine::GameObject* m = card ? card->Find("Move/NoUnfold/BuyButton/Mark") : nullptr)
        if (auto* label = m->GetComponent<uikit::UILabel>(); label && label->text() == mark)
          return card->Find("Move/NoUnfold/BuyButton");
    return nullptr;
  }
  // Whether a label a player can see shows just the text.
  static bool ShowsExactly(const std::string& text) { return Visible().count(text) > 0; }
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
  // The long-time player in his city, the themed event's greeting closed as
  // a player closes it.
  QVCityMainScreen* EnterCity() {
    LogInAs(testkit::kLongTimeAccount, testkit::kLongTimePassword);
    if (HasFatalFailure()) return nullptr;
    QVCityMainScreen* city = MakeCity();
    if (!city) return nullptr;
    engine::Engine::RunFor(1.0);
    EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    for (QVFlickerThemeWindow* theme : engine::FindObjectsOfType<QVFlickerThemeWindow>()) {
      EXPECT_TRUE(Shows(Visible(), "Three friends from the")) << "the greeting shows the server's event";
      EXPECT_TRUE(Tap(theme->closeBtn.Get()));
      engine::Engine::RunFor(0.5);
    }
    return city;
  }
  // The recharged figures of three windows, each opened from the city and
  // closed again: the recharge ranking's own amount, Climb the Ladder's
  // progress, and the recharge-day packs' today and days.
  struct RechargedFigures {
    std::string ranking, ladder, today, days;
  };
  RechargedFigures OpenRechargedFigures(QVCityMainScreen* city) {
    RechargedFigures out;
    OpenFromCity(city, {"recharge ranking", &QVCityMainScreen::m_rechargeRankBtn, false, ""});
    auto rankings = engine::FindObjectsOfType<QVRechargeRankRun>();
    if (HasFatalFailure() || rankings.size() != 1) return out;
    out.ranking = rankings.front()->m_Label[10]->plainText();
    EXPECT_TRUE(Tap(rankings.front()->m_Obj[0].Get()));
    engine::Engine::RunFor(0.5);
    OpenFromCity(city, {"ongoing activities", &QVCityMainScreen::m_activityBtn, false, ""});
    if (HasFatalFailure()) return out;
    for (const std::string& label : Visible())
      if (label.starts_with("Recharged: ")) out.ladder += (out.ladder.empty() ? "" : "|") + label;
    EXPECT_TRUE(Tap(QVActivityIngMgr::Instance()->m_QVActivityIng->m_CloseButton.Get()));
    engine::Engine::RunFor(0.5);
    OpenFromCity(city, {"recharge-day packs", &QVCityMainScreen::m_everyGiftBtn, false, ""});
    QVEveryPackageWindow* packs = QVEveryPackageWindow::Instance();
    if (HasFatalFailure() || !packs) return out;
    out.today = packs->m_allCharageDes->plainText();
    out.days = packs->m_daysDes->plainText();
    return out;
  }
  // Taps the city button (in the folded lists when `unfold`), then the
  // entry showing `then` of the window it opens, waiting for the replies.
  void OpenFromCity(QVCityMainScreen* city, const AreaCase& c) {
    if (c.unfold) {
      ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
      engine::Engine::RunFor(1.5);
    }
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
    if (!c.then) return;
    std::string_view steps = c.then;
    while (!steps.empty() && !HasFatalFailure()) {
      const size_t bar = steps.find('|');
      TapEntry(c.area, std::string(steps.substr(0, bar)).c_str());
      steps = bar == std::string_view::npos ? std::string_view() : steps.substr(bar + 1);
    }
  }
  // The long-time player in his city with the area's window opened from its
  // button; false when either fails.
  bool EnterAndOpen(const AreaCase& c) {
    QVCityMainScreen* city = EnterCity();
    if (!city) return false;
    OpenFromCity(city, c);
    return !HasFatalFailure();
  }
  // Drags the entry's scroll list as a player does: from an entry that can
  // be touched, until the entry sits where that one was.
  static void ScrollIntoView(engine::GameObject* entry) {
    auto touchable = [](engine::GameObject* go) {
      for (engine::GameObject* hit = uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(go)); hit; hit = hit->parent())
        if (hit == go) return true;
      return false;
    };
    if (!entry->parent() || touchable(entry)) return;
    engine::GameObject* shown = nullptr;
    for (engine::GameObject* sibling : entry->parent()->children())
      if (!shown && sibling->activeInHierarchy() && touchable(sibling)) shown = sibling;
    if (!shown) return;
    const auto from = uikit::TouchDriver::ScreenPointOf(shown);
    const auto at = uikit::TouchDriver::ScreenPointOf(entry);
    uikit::TouchDriver::Drag(from, {from.x + (from.x - at.x), from.y + (from.y - at.y)}, 8);
    engine::Engine::RunFor(0.5);
  }
  // A button on show named by the end of its path ("Btns/RuneBtn").
  static engine::GameObject* ButtonAt(std::string_view path) {
    for (uikit::BoxCollider* box : engine::FindObjectsOfType<uikit::BoxCollider>()) {
      std::string at;
      for (engine::GameObject* go = box->gameObject(); go; go = go->parent()) {
        at = go->name() + (at.empty() ? "" : "/") + at;
        if (at == path) return box->gameObject();
      }
    }
    return nullptr;
  }
  // Taps the entry whose label shows `text` (a button path after '#') and
  // waits for the replies.
  void TapEntry(const char* area, const char* text) {
    engine::GameObject* entry = text[0] == '#' ? ButtonAt(text + 1) : nullptr;
    for (uikit::UILabel* l : engine::FindObjectsOfType<uikit::UILabel>())
      if (!entry && l->plainText() == text) entry = l->gameObject();
    while (entry && !entry->GetComponent<uikit::BoxCollider>()) entry = entry->parent();
    ASSERT_NE(entry, nullptr) << area << ": no entry \"" << text << "\" to tap";
    ScrollIntoView(entry);
    ASSERT_TRUE(Tap(entry)) << text;
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
  }
};

class StockAccountAreaTest : public StockAccountTest, public testing::WithParamInterface<AreaCase> {};

TEST_P(StockAccountAreaTest, TheAreaWindowOpenedFromTheCityShowsTheServersData) {
  const AreaCase& c = GetParam();
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  const std::set<std::string> before = Visible();
  EXPECT_FALSE(Shows(before, c.shows)) << "the city shows it already";
  OpenFromCity(city, c);
  if (HasFatalFailure()) return;
  const std::set<std::string> after = Visible();
  if (!Shows(after, c.shows)) {
    std::string seen;
    for (const std::string& t : after)
      if (!before.count(t)) seen += "[" + t + "] ";
    ADD_FAILURE() << c.area << ": no label shows \"" << c.shows << "\"; new: " << seen << " popup: " << PopupText();
  }
  static const std::regex kKey("[A-Z][A-Za-z]*_[A-Za-z_]*[0-9]+");
  for (const std::string& t : after)
    if (c.worded) {
      EXPECT_FALSE(std::regex_search(t, kKey)) << c.area << " shows a text key: " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, StockAccountAreaTest,
    testing::Values(AreaCase{"ongoing activities", &QVCityMainScreen::m_activityBtn, false, "Climb the Ladder"},
                    AreaCase{"guild", &QVCityMainScreen::m_guildBtn, true, "Guild boss at eight; bring fire creatures."},
                    // The activity list names his court's tree by its stage.
                    AreaCase{"guild activities", &QVCityMainScreen::m_guildBtn, true, "Fruit tree, in flower",
                             "#Button/ActivityBtn"},
                    AreaCase{"friends", &QVCityMainScreen::m_friendBtn, true, "Ysolde"},
                    AreaCase{"tasks", &QVCityMainScreen::m_taskbutton, false, "Catch 3 wild creatures. (1 / 3)"},
                    // His 28 creatures but the four of his team, of 30 places.
                    AreaCase{"creature centre", &QVCityMainScreen::m_characterCenterBtn, true, "24/30"},
                    // The creatures he could give, down to his lowest level.
                    AreaCase{"exchange", &QVCityMainScreen::m_sevenActivitybtn, true, "Lv.36"},
                    AreaCase{"pass", &QVCityMainScreen::m_quarterlyPassBtn, false, "50/300"},
                    // Day 1 of his week: its first tag's goals.
                    AreaCase{"seven-day targets", &QVCityMainScreen::m_sevenTargetBtn, false,
                             "Catch 2 wild creatures this week."},
                    AreaCase{"themed event", &QVCityMainScreen::m_themeBtn, false, "Three friends from the"},
                    AreaCase{"discount market", &QVCityMainScreen::m_marketBtn, false, "Offers change daily."},
                    AreaCase{"new turntable", &QVCityMainScreen::m_wheelMgBtn, false, "Spin the wheel."},
                    // Its two hours running, not a count that has run out.
                    AreaCase{"new turntable's time", &QVCityMainScreen::m_wheelMgBtn, false, "02:00:00"},
                    // Today's recharge in money: 1250 of the smallest unit.
                    AreaCase{"recharge-day packs", &QVCityMainScreen::m_everyGiftBtn, false, "Today: 12.5 USD"},
                    // The team's leader: his first creature.
                    AreaCase{"creatures", &QVCityMainScreen::m_characterBtn, true, "Lv.57"},
                    // Through the activity entries: his first arena rival.
                    AreaCase{"arena", &QVCityMainScreen::m_pvpBtn, true, "Orla Venn", "Arena"},
                    // His league run not joined yet today: three joins of the sample rules.
                    AreaCase{"league", &QVCityMainScreen::m_pvpBtn, true, "Joins left today: 3/3", "League", true},
                    AreaCase{"mail", &QVCityMainScreen::m_MailboxBtn, false, "2/50"},
                    AreaCase{"chat", &QVCityMainScreen::m_chattingBtn, false, "Brannoch:"},
                    AreaCase{"bag", &QVCityMainScreen::m_bagbutton, true, "Held: 25", "25"},
                    AreaCase{"dispatch", &QVCityMainScreen::m_pvpBtn, true, "Dispatches left today: 2/3", "Dispatch Tasks"},
                    AreaCase{"mine", &QVCityMainScreen::m_pvpBtn, true, "2 h 59 min left", "Crystal Mine"},
                    AreaCase{"sign-in", &QVCityMainScreen::m_attendanceBtn, false, "Today is day 4"},
                    AreaCase{"summons", &QVCityMainScreen::m_egeBtn, true, "Free draws 1/5"},
                    AreaCase{"shop", &QVCityMainScreen::m_shopMallBtn, false, "Recharge 2600 crystals"},
                    // His VIP 6 gift, on the privilege page of his level.
                    AreaCase{"VIP gifts", &QVCityMainScreen::m_shopMallBtn, false, "6000", "#Vip/VipPrivilegeButton", true},
                    // VIP 6 allows four refreshes of the VIP shop a day.
                    AreaCase{"VIP shop", &QVCityMainScreen::m_pvpBtn, true, "Refreshes left: 4",
                             "Arena|#RankTime/Shop|#VipEnterBtn", true},
                    AreaCase{"black market", &QVCityMainScreen::m_mysticalShopBtn, false, "Closes in 01:59:", nullptr, true},
                    AreaCase{"recharge ranking", &QVCityMainScreen::m_rechargeRankBtn, false,
                             "Event: The week's biggest recharges win gold.", nullptr, true},
                    AreaCase{"spending ranking", &QVCityMainScreen::m_diamondRankBtn, false,
                             "Event: The week's biggest spenders of crystals win gold.", nullptr, true},
                    AreaCase{"equipment", &QVCityMainScreen::m_mainHeroBtn, true, "+18", "Equipment"},
                    // The centre's pages on the sample tables: a free training
                    // slot of level 1, his first seen species in the homes index
                    // and spare trainer equipment on the exchange page.
                    AreaCase{"centre training", &QVCityMainScreen::m_characterCenterBtn, true, "1 exp a second",
                             "#Button/ElfTrainingBtn", true},
                    AreaCase{"centre homes", &QVCityMainScreen::m_characterCenterBtn, true, "Emberkit",
                             "#Button/ElfHomeBtn", true},
                    AreaCase{"centre exchange", &QVCityMainScreen::m_characterCenterBtn, true, "Trainer Jacket",
                             "#Button/ElfStudyBtn", true},
                    // His rough stone's study: half an hour of two gone.
                    AreaCase{"study columns", &QVCityMainScreen::m_characterCenterBtn, true, "1:30:0", "#Button/PropertyStudlyBtn", true},
                    // His filled bond group at its second level: the level's HP bonus.
                    AreaCase{"bonds", &QVCityMainScreen::m_fetterBtn, true, "HP +8%", nullptr, true},
                    // His leader's characteristics, with the stones he holds for them.
                    AreaCase{"characteristics", &QVCityMainScreen::m_characterBtn, true, "Spirit Fist Stone: 2", "#Btns/PropertyBtn", true},
                    // His peak level 6, 3000 of the 21000 its row needs.
                    AreaCase{"peak level", &QVCityMainScreen::m_topUpgradeBtn, true, "3000/21000", nullptr, true},
                    // The leader's worn flame rune at level 5.
                    AreaCase{"runes", &QVCityMainScreen::m_characterBtn, true, "+5", "#Btns/RuneBtn", true}),
    CaseName);

// His running dispatch (the lake survey, 2400 s left) runs on the server's
// clock: once it has run out, the list shows its reward, and the claim
// credits the task's gold to the bar.
TEST_F(StockAccountTest, ADispatchThatRunsOutOnTheServersClockIsCollectedAndCredits) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  const AreaCase dispatch{"dispatch", &QVCityMainScreen::m_pvpBtn, true, "", "Dispatch Tasks"};
  OpenFromCity(city, dispatch);
  if (HasFatalFailure()) return;
  auto slot = [](int i) -> engine::GameObject* {
    qvSendTaskMain* main = qvSendTaskMain::SharedInstance();
    return main ? main->gameObject()->Find("Body/Rows/Slot" + std::to_string(i)) : nullptr;
  };
  ASSERT_NE(slot(2), nullptr);
  EXPECT_TRUE(slot(2)->Find("TaskGoingTip")->activeInHierarchy());
  EXPECT_FALSE(slot(2)->Find("RewardBtn")->activeInHierarchy());
  const std::string goldBefore = Text(QVCurrencyController::m_self->m_goldLabel);

  const struct {
    int64_t advanceMs;
    bool done;
  } steps[] = {{2399'000, false}, {1'000, true}};
  for (const auto& step : steps) {
    dev.AdvanceClock(step.advanceMs);
    ASSERT_TRUE(Tap(qvSendTaskMain::SharedInstance()->gameObject()->Find("Body/CloseBtn")));
    ASSERT_TRUE(FramesUntil([] { return !qvSendTaskMain::SharedInstance(); }));
    TapEntry(dispatch.area, dispatch.then);
    if (HasFatalFailure()) return;
    ASSERT_NE(slot(2), nullptr);
    EXPECT_EQ(slot(2)->Find("RewardBtn")->activeInHierarchy(), step.done) << step.advanceMs;
  }
  ASSERT_TRUE(Tap(slot(2)->Find("RewardBtn")));
  ASSERT_TRUE(FramesUntil([] { return QVSendTask::SharedInstance() && QVSendTask::SharedInstance()->GetTaskId() != 0; }));
  ASSERT_TRUE(Tap(QVSendTask::SharedInstance()->gameObject()->Find("RewardWin/GetRewardBtn")));
  ASSERT_TRUE(Replied(251147));
  EXPECT_EQ(goldBefore, "286400");
  EXPECT_EQ(Text(QVCurrencyController::m_self->m_goldLabel), "287200");
}

// The creature centre of the long-time player as the server and the sample
// tables price it: a reset previews what it returns at each level and is
// paid in crystals; a release pays the release drop the dialog announced.
class StockCentreTest : public StockAccountTest {
 protected:
  void OpenCentre(const char* tab) {
    QVCityMainScreen* city = EnterCity();
    ASSERT_NE(city, nullptr);
    OpenFromCity(city, {"creature centre", &QVCityMainScreen::m_characterCenterBtn, true, "", tab});
  }
  static engine::GameObject* Window() {
    auto runs = engine::FindObjectsOfType<ElfCenterRun>();
    return runs.empty() ? nullptr : runs.front()->gameObject();
  }
  static std::string LabelText(const char* path) {
    engine::GameObject* go = Window() ? Window()->Find(path) : nullptr;
    auto* l = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return l ? l->plainText() : std::string("<none>");
  }
  // The first shown cell under `page` that stands for a creature.
  static engine::GameObject* FirstCreatureCell(const char* page, int64_t* id) {
    engine::GameObject* root = Window() ? Window()->Find(page) : nullptr;
    std::vector<engine::GameObject*> open = {root};
    while (!open.empty()) {
      engine::GameObject* go = open.front();
      open.erase(open.begin());
      if (!go) continue;
      if (go->activeInHierarchy() && go->GetComponent<uikit::BoxCollider>() && qvui::CellId(go) != 0) {
        *id = qvui::CellId(go);
        return go;
      }
      for (engine::GameObject* c : go->children()) open.push_back(c);
    }
    return nullptr;
  }
  void TapAndWait(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(Tap(go)) << go->name();
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
  }
};

TEST_F(StockCentreTest, AResetPreviewsEachLevelsReturnAndIsPaidInCrystals) {
  OpenCentre("#Button/ElfResetBtn");
  if (HasFatalFailure()) return;
  int64_t id = 0;
  engine::GameObject* cell = FirstCreatureCell("Body/Reset", &id);
  ASSERT_NE(cell, nullptr) << "the reset list is empty";
  auto card = QVCharacterDataMgr::SharedInstance()->GetPbCard(id);
  ASSERT_NE(card, nullptr);
  const int32_t levels = card->level - 1;
  ASSERT_GT(levels, 0);
  TapAndWait(cell);
  if (HasFatalFailure()) return;
  // Level by level: the gold it returns per level above 1 and the price.
  const struct {
    const char* button;
    int32_t goldPerLevel;
    const char* price;
  } steps[] = {{"Body/Reset/Left/Btn/Lv3", 100, "300"}, {"Body/Reset/Left/Btn/Lv2", 80, "100"}};
  for (const auto& step : steps) {
    TapAndWait(Window()->Find(step.button));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(ShowsExactly(std::to_string(step.goldPerLevel * levels))) << step.button;
    EXPECT_EQ(LabelText("Body/Reset/Left/Num"), step.price) << step.button;
  }
  EXPECT_EQ(Text(QVCurrencyController::m_self->m_crystalLabel), "7350");
  TapAndWait(Window()->Find("Body/Reset/Left/Btn/ResetBtn"));
  if (HasFatalFailure()) return;
  ASSERT_NE(QueryConfirm(), nullptr) << PopupText();
  EXPECT_TRUE(ShowsExactly("Reset this creature for 100 crystals?"));
  TapAndWait(QueryConfirm());
  if (HasFatalFailure()) return;
  EXPECT_EQ(Text(QVCurrencyController::m_self->m_crystalLabel), "7250");
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCard(id)->level, 1);
  EXPECT_EQ(Sent(1429), 4u) << "a preview on the tap, one per level button, one paid reset";
}

// A creature he keeps in his gym team but took out of his adventure and
// real-time teams is not offered for a reset, which the server refuses for
// any team.
TEST_F(StockCentreTest, TheResetListLeavesOutACreatureOfHisGymTeam) {
  constexpr int64_t kGymOnly = 30003;
  dev.EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) {
    for (protocol::Formation& f : acc.game.formations)
      if (f.type == 1 || f.type == 3) f.info = "30001,30002,30004,0,0,0";
  });
  OpenCentre("#Button/ElfResetBtn");
  if (HasFatalFailure()) return;
  std::set<int64_t> listed;
  std::vector<engine::GameObject*> open = {Window()->Find("Body/Reset")};
  while (!open.empty()) {
    engine::GameObject* go = open.back();
    open.pop_back();
    if (!go) continue;
    if (go->activeInHierarchy() && go->GetComponent<uikit::BoxCollider>() && qvui::CellId(go) != 0) listed.insert(qvui::CellId(go));
    for (engine::GameObject* c : go->children()) open.push_back(c);
  }
  ASSERT_FALSE(listed.empty()) << "the reset list is empty";
  EXPECT_FALSE(listed.contains(kGymOnly)) << "his gym team's creature is offered";

}

TEST_F(StockCentreTest, AReleasePaysTheReleaseDropTheDialogAnnounced) {
  OpenCentre(nullptr);
  if (HasFatalFailure()) return;
  EXPECT_EQ(LabelText("Body/MyComputer/Right/MapHome"), "Creatures 24/30");
  int64_t id = 0;
  engine::GameObject* cell = FirstCreatureCell("Body/MyComputer/Right", &id);
  ASSERT_NE(cell, nullptr) << "the box list is empty";
  TapAndWait(cell);
  TapAndWait(Window()->Find("Body/MyComputer/Right/ElfReleaseBtn"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(LabelText("Body/MyComputer/OpenPetBreak/Body/Items/JB/Label"), "500");
  EXPECT_EQ(LabelText("Body/MyComputer/OpenPetBreak/Body/Items/ST/Label"), "0");
  EXPECT_EQ(Text(QVCurrencyController::m_self->m_goldLabel), "286400");
  TapAndWait(Window()->Find(
      "Body/MyComputer/OpenPetBreak/Body/QueryWindow_UI Root/CommonUI_Frame_03/Anchor-Bottom/TwoButtonPanel/YesBtn"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(Text(QVCurrencyController::m_self->m_goldLabel), "286900");
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCard(id), nullptr);
  EXPECT_EQ(LabelText("Body/MyComputer/Right/MapHome"), "Creatures 23/30");
}

// The centre's fixed page carries the item exchange: his four kinds of
// spare trainer equipment fill the tray and go for the server's sneakers.
TEST_F(StockCentreTest, TheExchangePageHandsInFourKindsAndListsWhatIsLeft) {
  OpenCentre("#Button/ElfStudyBtn");
  if (HasFatalFailure()) return;
  auto names = [] {
    std::vector<std::string> out;
    engine::GameObject* panel = Window() ? Window()->Find("Body/EqSmeltShow/QVStudyHe") : nullptr;
    engine::GameObject* grid = panel ? panel->FindDeep("Grid") : nullptr;
    for (engine::GameObject* cell : grid ? grid->children() : std::vector<engine::GameObject*>{})
      if (engine::GameObject* name = cell->FindChild("Name"))
        out.push_back(name->GetComponent<uikit::UILabel>()->plainText());
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Trainer Jacket", "Trainer Gloves", "Trainer Belt", "Trainer Trousers"}));
  TapAndWait(Window()->Find("Body/EqSmeltShow/QVStudyHe/FillBtn"));
  TapAndWait(Window()->Find("Body/EqSmeltShow/QVStudyHe/ExchangeBtn"));
  if (HasFatalFailure()) return;
  EXPECT_EQ(Sent(22007), 1u) << PopupText();
  EXPECT_TRUE(Window()->Find("Body/EqSmeltShow/QVStudyHe/Result")->activeInHierarchy());
  EXPECT_EQ(names(), (std::vector<std::string>{"Trainer Jacket", "Trainer Belt", "Trainer Sneakers"}));
}

// His peak items raise the peak level through the server by the sample's
// track, the level brings a point, and the reward his level reached pays out.
TEST_F(StockAccountTest, HisPeakItemsRaiseThePeakLevelAndTheReachedRewardPaysOut) {
  ASSERT_TRUE(EnterAndOpen(AreaCase{"peak level", &QVCityMainScreen::m_topUpgradeBtn, true, ""}));
  QVTopGradeWin* w = engine::FindObjectOfType<QVTopGradeWin>();
  ASSERT_TRUE(w && w->TopUpgradePanel && w->TopAttriPanel);
  QVTopUpgrade* block = w->TopUpgradePanel.Get();
  EXPECT_EQ(Text(block->LvLb), "6");
  EXPECT_EQ(Text(w->TopAttriPanel->LeftPoint), "2");
  EXPECT_TRUE(w->RewardRed->activeSelf()) << "level 5's reward waits";

  // Three summit crystals of 6000 fill level 6's 18000 left: level 7 from 0.
  ASSERT_TRUE(Tap(block->UpgradeBtn.Get()));
  QVTopUpgradeExpAdd* add = block->TopGradeExpAddWin.Get();
  ASSERT_TRUE(add && add->gameObject()->activeSelf());
  engine::GameObject* crystal = add->m_expPotionGrid->gameObject()->FindChild("01");
  ASSERT_NE(crystal, nullptr);
  const struct {
    const char *level, *exp;
  } preview[] = {{"6", "9000/21000"}, {"6", "15000/21000"}, {"7", "0/23000"}};
  for (const auto& p : preview) {
    ASSERT_TRUE(Tap(crystal));
    EXPECT_EQ(Text(block->LvLb), p.level);
    EXPECT_EQ(Text(block->ExpLb), p.exp);
  }
  ASSERT_TRUE(Tap(add->CloseBox.Get()));
  ASSERT_TRUE(Replied(266005));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Text(block->LvLb), "7");
  EXPECT_EQ(Text(block->ExpLb), "0/23000");
  EXPECT_EQ(Text(w->TopAttriPanel->LeftPoint), "3") << "the new level's point";

  // The reward tab opens on level 5's reward; its claim credits the drop's 1000 gold.
  ASSERT_TRUE(Tap(w->gameObject()->Find("FunTags/2")));
  engine::Engine::RunFor(0.2);
  QVTopGradeRewardPanel* rewards = w->RewardPanel.Get();
  ASSERT_TRUE(rewards && rewards->m_curRewardItem);
  EXPECT_EQ(Text(rewards->Tip), "Reward for peak level 5");
  const std::string goldBefore = Text(QVCurrencyController::m_self->m_goldLabel);
  ASSERT_TRUE(Tap(rewards->LinQuBtn.Get()));
  ASSERT_TRUE(Replied(266003));
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(w->RewardRed->activeSelf());
  EXPECT_EQ(goldBefore, "286400");
  EXPECT_EQ(Text(QVCurrencyController::m_self->m_goldLabel), "287400");
}

// His trainer collection offers the skin he lacks at the table's price; he
// buys it with his crystals and wears it.
TEST_F(StockAccountTest, HeBuysTheSkinHeLacksAtItsPriceAndWearsIt) {
  ASSERT_TRUE(EnterAndOpen(AreaCase{"trainer's collection", &QVCityMainScreen::m_mainHeroBtn, true, ""}));
  QVPlayerSelectRun* skins = engine::FindObjectOfType<QVPlayerSelectRun>();
  ASSERT_NE(skins, nullptr);
  auto worn = [&](int32_t id) { return skins->m_DicObjIcon1[id]->Find("Icon1")->activeSelf(); };
  EXPECT_TRUE(worn(1));
  EXPECT_TRUE(skins->m_hasOutBtn->activeSelf()) << "the first skin is his and worn";
  ASSERT_TRUE(Tap(skins->m_DicObjIcon2[2].Get()));
  ASSERT_TRUE(skins->m_buyBtn->activeSelf());
  EXPECT_EQ(Text(skins->m_diamondShow), "300");
  EXPECT_EQ(Text(skins->m_vipShow), "2");
  ASSERT_TRUE(Tap(skins->m_buyBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return QueryConfirm() && QVQueryWindow::m_self->canClick(); }));
  EXPECT_EQ(Text(QVQueryWindow::m_self->m_content), "Buy this skin for 300 crystals?");
  ASSERT_TRUE(Tap(QueryConfirm()));
  ASSERT_TRUE(Replied(2301));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Text(QVCurrencyController::m_self->m_crystalLabel), "7050");
  ASSERT_TRUE(skins->m_outBtn->activeSelf()) << "bought: it can be worn";
  ASSERT_TRUE(Tap(skins->m_outBtn.Get()));
  ASSERT_TRUE(Replied(2301));
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(worn(2));
  EXPECT_FALSE(worn(1));
}

// His Blazefang saddle lists its mount first; riding it goes through the
// server, which names the creature the table gives the mount. (The map
// scene's manager mounts the walker; this city has none.)
TEST_F(StockAccountTest, HeRidesTheMountWhoseSaddleHeHolds) {
  ASSERT_TRUE(EnterAndOpen(AreaCase{"mounts", &QVCityMainScreen::m_mainHeroBtn, true, "", "Mounts"}));
  MountPanel* mounts = engine::FindObjectOfType<MountPanel>();
  ASSERT_TRUE(mounts && MountItem::m_curMountItem);
  EXPECT_EQ(MountItem::m_curMountItem->m_QVMountInfo->m_mountId, 2) << "the mount he holds comes first";
  EXPECT_EQ(Text(mounts->LbSpeed), "200%");
  ASSERT_TRUE(mounts->RideBtn->activeInHierarchy());
  ASSERT_TRUE(Tap(mounts->RideBtn.Get()));
  ASSERT_TRUE(Replied(1440));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(PopupText(), "You are riding the\u00a0Blazefang Saddle.");
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->profiles.ridingPetId, 1002);
}

// The world map's corner map as the map scene's set-up wakes it opens the
// learning machine on its first guide category, worded from the sample table.
// The long-time player in his city taps the corner map's machine button.
class StockMachineTest : public StockAccountTest {
 protected:
  void OpenMachine() {
    QVCityMainScreen* city = EnterCity();
    ASSERT_NE(city, nullptr);
    engine::GameObject* scene = engine::Resources::Load("Scenes/VxMapScene");
    ASSERT_NE(scene, nullptr);
    engine::GameObject* corner = scene->Find("CityUIRoot/MiniMapRoot");
    ASSERT_NE(corner, nullptr);
    engine::GameObject* copy = engine::Instantiate(corner, engine::GameObject::FindInScene("CityUIRoot"));
    copy->set_name(corner->name());
    auto* mini = copy->Find("MiniMap")->AddComponent<QVMiniMapMgr>();
    EXPECT_FALSE(Shows(Visible(), "Creature Training"));
    ASSERT_TRUE(Tap(mini->m_machineBtn.Get()));
    ASSERT_TRUE(Replied(1660));
    engine::Engine::RunFor(0.5);
  }
};

TEST_F(StockMachineTest, TheCornerMapsMachineButtonOpensTheGuideOfTheLearningMachine) {
  OpenMachine();
  if (HasFatalFailure()) return;
  for (const char* text : {"Creature Training", "From level 12", "Leave creatures in the training slots; they gain experience while you roam.",
                           "Characteristic Study", "Daily Tasks"})
    EXPECT_TRUE(ShowsExactly(text)) << text;
  EXPECT_FALSE(Shows(Visible(), "Earning Gold")) << "the second category shows before it is chosen";
}

// His study items come lowest quality first, each with its skill's facts;
// the machine he holds lists his creatures that can learn its skill, and a
// tap on one opens the creature window on it.
TEST_F(StockMachineTest, TheReferenceListsHisStudyItemsWithTheirSkillsAndLearners) {
  OpenMachine();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(ShowsExactly("Guide"));
  TapEntry("machine", "Reference");
  if (HasFatalFailure()) return;
  for (const char* text : {"Study Items", "Creatures", "Search", "Machine: Storm Lance", "Machine: Blaze Torrent",
                           "Owned: 0", "Power: 90", "Class: Special", "Accuracy: 100%", "Element: Electric", "PP: 15",
                           "None of your creatures can learn this skill."})
    EXPECT_TRUE(ShowsExactly(text)) << text;
  EXPECT_FALSE(Shows(Visible(), "Creature Training")) << "the guide is left";

  TapEntry("machine", "Machine: Blaze Torrent");
  if (HasFatalFailure()) return;
  for (const char* text : {"Owned: 1", "Element: Fire", "A special move with a chance of burn."})
    EXPECT_TRUE(ShowsExactly(text)) << text;
  EXPECT_FALSE(ShowsExactly("None of your creatures can learn this skill."));
  // The fire line learns it: every Emberkit, Blazefang and Mega Blazefang he owns.
  size_t fireLine = 0;
  for (const auto& card : QVCharacterDataMgr::SharedInstance()->GetPbCharacterList())
    if (card->cardId >= 1001 && card->cardId <= 1003) ++fireLine;
  ASSERT_GT(fireLine, 0u);
  auto* machine = engine::FindObjectOfType<QVLearningMachine>();
  ASSERT_NE(machine, nullptr);
  engine::GameObject* grid = machine->m_DicObjIcon2.at(0)->FindChild("Grid");
  ASSERT_EQ(grid->children().size(), fireLine);
  engine::GameObject* first = grid->children().front();
  const int64_t id = qvui::CellId(first);
  const auto learnerCard = QVCharacterDataMgr::SharedInstance()->GetPbCard(id);
  ASSERT_TRUE(learnerCard);
  for (engine::GameObject* row : grid->children()) {
    const auto card = QVCharacterDataMgr::SharedInstance()->GetPbCard(qvui::CellId(row));
    EXPECT_LE(learnerCard->quality, card->quality) << "the lowest quality comes first";
  }
  const std::string species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(learnerCard->cardId)->m_name;
  EXPECT_EQ(first->Find("Name")->GetComponent<uikit::UILabel>()->plainText().rfind(species, 0), 0u) << species;
  ASSERT_TRUE(Tap(first));
  engine::Engine::RunFor(0.5);
  auto* window = engine::FindObjectOfType<QVCharacterWindow>();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->m_currCharacterData);
  EXPECT_EQ(window->m_currCharacterData->GetSerId(), id);
}

// His Blazefang, opened from the machine's learners, raises its special
// skill by the sample table's rows and prices: grade 1 for one core, then the
// node grade with the blessing he picks for two cores and 5,000 gold.
TEST_F(StockMachineTest, HisBlazefangsSpecialSkillRisesForTheTablesPrices) {
  OpenMachine();
  if (HasFatalFailure()) return;
  TapEntry("machine", "Reference");
  TapEntry("machine", "Machine: Blaze Torrent");
  if (HasFatalFailure()) return;
  auto* machine = engine::FindObjectOfType<QVLearningMachine>();
  ASSERT_NE(machine, nullptr);
  // A Blazefang of his among the learners on show.
  int64_t blazefang = 0;
  engine::GameObject* learner = nullptr;
  for (const auto& [id, row] : machine->m_DicObjIcon6)
    if (QVCharacterDataMgr::SharedInstance()->GetPbCard(id)->cardId == 1002 && Tap(row.Get())) {
      blazefang = id;
      learner = row.Get();
      break;
    }
  ASSERT_NE(learner, nullptr);
  engine::Engine::RunFor(0.5);
  TapEntry("special skill", "#Btns/ZSkillBtn");
  if (HasFatalFailure()) return;
  ASSERT_NE(ZSkillWin::m_self, nullptr);
  const auto goldBefore = dev.Account(testkit::kLongTimeAccount)->game.gold;
  for (const char* text : {"Inferno Overdrive", "Lv.1", "175", "100%", "A blaze of full power.", "Unlocks the Z-move.",
                           "4/1", "Raise"})
    EXPECT_TRUE(ShowsExactly(text)) << text;

  ASSERT_TRUE(Tap(ZSkillWin::m_self->UpBtn.Get()));
  ASSERT_TRUE(Replied(22014));
  engine::Engine::RunFor(0.5);
  // The node grade: its three blessings, the first one picked, and its price.
  for (const char* text : {"Lv.2", "185", "Attack +10%", "Speed +10%", "Scorch the target", "3/2", "5000", "Raise"})
    EXPECT_TRUE(ShowsExactly(text)) << text;
  engine::GameObject* speed = nullptr;
  for (engine::GameObject* t : ZSkillWin::m_self->ToggleGrid->gameObject()->children())
    if (t->GetComponent<ZSkillToggle>()->GetBuffId() == 700202) speed = t;
  ASSERT_NE(speed, nullptr);
  ASSERT_TRUE(Tap(speed));
  ASSERT_TRUE(Tap(ZSkillWin::m_self->UpBtn.Get()));
  ASSERT_TRUE(Replied(22014));
  engine::Engine::RunFor(0.5);
  for (const char* text : {"Lv.3", "200", "Power and PP rise.", "1/3", "Raise"}) EXPECT_TRUE(ShowsExactly(text)) << text;
  // Back on the node: his blessing marked, and changing it costs a shard.
  engine::GameObject* node = ZSkillWin::m_self->NodeGrid->gameObject()->FindChild("1");
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(Tap(node->FindChild("BgSpt")));
  for (const char* text : {"Lv.2", "Speed +10%(active)", "1/1", "Change blessing"}) EXPECT_TRUE(ShowsExactly(text)) << text;
  ASSERT_TRUE(Tap(ZSkillWin::m_self->UpBtn.Get()));
  EXPECT_EQ(PopupText(), "Your creature already holds this blessing.");
  const std::optional<testkit::DevAccount> acc = dev.Account(testkit::kLongTimeAccount);
  ASSERT_TRUE(acc);
  const auto card = std::ranges::find(acc->game.creatures, blazefang, &protocol::Card::id);
  ASSERT_NE(card, acc->game.creatures.end());
  EXPECT_EQ(card->zSkillGrade, 2);
  EXPECT_EQ(card->zSkillBuffIds, (std::vector<int32_t>{700202}));
  EXPECT_EQ(acc->game.Count(100400001), 1);
  EXPECT_EQ(acc->game.gold, goldBefore - 5000);
}

// A free draw made just now waits out its ten minutes on the server's
// clock; once they have run there, the summon window offers it again.
TEST_F(StockAccountTest, TheFreeDrawComesBackOnceItsCoolDownHasRunOnTheServersClock) {
  const int64_t drawn = dev.DateMs();
  dev.EditAccount(testkit::kLongTimeAccount, [&](testkit::DevAccount& acc) { acc.shop.expenses.at(0).prevTime = drawn; });
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  OpenFromCity(city, {"summons", &QVCityMainScreen::m_egeBtn, true, ""});
  if (HasFatalFailure()) return;
  // The first pool's count-down and its draw button's price.
  auto pool = [](const char* path) {
    auto temple = engine::FindObjectsOfType<QVLightTempleRun>();
    engine::GameObject* go = temple.empty() ? nullptr : temple.front()->gameObject()->Find(path);
    auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->plainText() : std::string("<none>");
  };
  EXPECT_EQ(pool("Body/Left/Bg/Tip1"), "00:10:00 until a free draw");
  EXPECT_EQ(pool("Body/Left/OneBtn/Num"), "100");
  dev.AdvanceClock(600'000);
  // The player waits on; the client's next exchange with the server brings its time.
  engine::Engine::RunFor(12.0);
  EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(1.5);
  EXPECT_EQ(pool("Body/Left/Bg/Tip1"), "00:00:00 until a free draw");
  EXPECT_EQ(pool("Body/Left/OneBtn/Num"), "Free");
}

// The long-time player's ability stones work through the server as the
// sample tables rule them: a stone activates his leader's characteristic,
// another breaks into shards, and the shards make a stone again.
TEST_F(StockAccountTest, TheLongTimePlayersAbilityStonesActivateBreakAndCombine) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  OpenFromCity(city, {"characteristics", &QVCityMainScreen::m_characterBtn, true, "", "#Btns/PropertyBtn"});
  if (HasFatalFailure()) return;
  auto windows = engine::FindObjectsOfType<QVPropertyRun>();
  ASSERT_EQ(windows.size(), 1u);
  QVPropertyRun* w = windows.front();
  auto text = [](engine::GameObject* root, const char* path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->plainText() : std::string("<none>");
  };
  auto confirm = [this] {
    engine::Engine::RunFor(0.5);
    ASSERT_NE(QVQueryWindow::m_self, nullptr);
    ASSERT_TRUE(Tap(QVQueryWindow::m_self->m_twoBtnRightGo.Get()));
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
  };
  constexpr int32_t kFist = 400500101, kFistStone = 180001, kShard = 181000;
  engine::GameObject* fist = w->m_DicObjIcon1.at(kFist).Get();
  ASSERT_NE(fist, nullptr);
  EXPECT_EQ(text(fist, "show1"), "Ghost Puncher");
  EXPECT_EQ(text(fist, "show3"), "Spirit Fist Stone: 2");
  ASSERT_TRUE(Tap(fist->Find("JhBtn")));
  confirm();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(fist->Find("Tip")->activeSelf());
  EXPECT_FALSE(fist->Find("JhBtn")->activeSelf());
  EXPECT_EQ(text(fist, "show3"), "Spirit Fist Stone: 1");
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->game.creatures.front().characteristicId, kFist);

  // The last Spirit Fist Stone breaks into five shards: twenty, a stone's worth.
  ASSERT_TRUE(Tap(w->m_Obj[2].Get()));
  engine::Engine::RunFor(0.5);
  auto breaks = engine::FindObjectsOfType<QVPropertyBreakRun>();
  ASSERT_EQ(breaks.size(), 1u);
  QVPropertyBreakRun* b = breaks.front();
  if (b->m_NowSelectId != kFistStone) { ASSERT_TRUE(Tap(b->m_DicObjIcon1.at(kFistStone).Get())); }
  ASSERT_TRUE(Tap(b->m_Obj[3].Get()));
  engine::GameObject* popup = b->m_DicObjIcon3.at(0).Get();
  EXPECT_EQ(text(popup, "Body/Show/NowNum"), "1/1");
  ASSERT_TRUE(Tap(popup->Find("Body/Button/HeBtn")));
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(QVUIDataMgr::Instance()->GetUniversalNum(), 20);
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->game.Count(kFistStone), 0);
  ASSERT_TRUE(Tap(b->m_Obj[0].Get()));
  engine::Engine::RunFor(0.5);

  // Twenty shards and a thousand gold make a Spirit Fist Stone again.
  ASSERT_TRUE(Tap(w->m_Obj[1].Get()));
  engine::Engine::RunFor(0.5);
  auto combines = engine::FindObjectsOfType<QVPropertyHeRun>();
  ASSERT_EQ(combines.size(), 1u);
  QVPropertyHeRun* h = combines.front();
  EXPECT_EQ(h->m_HeId, kFistStone);
  EXPECT_EQ(h->m_Label[5]->plainText(), "20/20");
  EXPECT_EQ(h->m_Label[3]->plainText(), "1000");
  const int32_t gold = dev.Account(testkit::kLongTimeAccount)->game.gold;
  ASSERT_TRUE(Tap(h->m_Obj[8].Get()));
  confirm();
  if (HasFatalFailure()) return;
  const auto after = dev.Account(testkit::kLongTimeAccount);
  EXPECT_EQ(after->game.Count(kFistStone), 1);
  EXPECT_EQ(after->game.Count(kShard), 0);
  EXPECT_EQ(after->game.gold, gold - 1000);
  EXPECT_EQ(h->m_Label[5]->plainText(), "0/20");
}

// The heroes window's bond page (as the new-bond notice opens it) shows the
// long-time player's bond move from the server, and raising it pays the
// level's price from his bag.
TEST_F(StockAccountTest, TheLongTimePlayersBondMoveShowsItsIntimacyAndRisesForItsPrice) {
  ASSERT_NE(EnterCity(), nullptr);
  QVHeroesWindow::CreateAndShowFetterWindow();
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(0.5);
  auto items = engine::FindObjectsOfType<QVCharacterFetterItem>();
  ASSERT_EQ(items.size(), 1u);
  QVCharacterFetterItem* bond = items.front();
  EXPECT_EQ(bond->m_fetterNameLabel->plainText(), "Steam Burst");
  EXPECT_EQ(bond->m_intimacyPercentLabel->plainText(), "60/100");
  EXPECT_NE(bond->m_skillNameLabel->plainText().find("Lv.2"), std::string::npos) << bond->m_skillNameLabel->plainText();
  EXPECT_EQ(bond->m_consumeGoldLabel->plainText(), "x2000");
  EXPECT_EQ(bond->m_consumeItemLabel->plainText(), "x2");
  EXPECT_TRUE(bond->m_redPoint->activeSelf()) << "both sides owned and the price in the bag";
  const int32_t gold = dev.Account(testkit::kLongTimeAccount)->game.gold;
  ASSERT_TRUE(Tap(bond->m_upgradeBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(1.0);
  EXPECT_NE(bond->m_skillNameLabel->plainText().find("Lv.3"), std::string::npos) << bond->m_skillNameLabel->plainText();
  EXPECT_EQ(bond->m_consumeGoldLabel->plainText(), "x4000");
  EXPECT_EQ(bond->m_consumeItemLabel->plainText(), "x1");
  const auto after = dev.Account(testkit::kLongTimeAccount);
  EXPECT_EQ(after->game.gold, gold - 2000);
  EXPECT_EQ(after->game.Count(110000021), 1);
}

// His leader's rune window on the sample rune table: one-key wear fills the
// empty position from the bag, a fed rune gains the table's experience for
// its gold, and three one-star runes fuse into a two-star one.
TEST_F(StockAccountTest, TheLongTimePlayersRunesWearStrengthenAndFuseByTheSampleTable) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  OpenFromCity(city, {"runes", &QVCityMainScreen::m_characterBtn, true, "", "#Btns/RuneBtn"});
  if (HasFatalFailure()) return;
  QVWindowEndeavorPopUp* wnd = QVWindowEndeavorPopUp::GetInstance();
  ASSERT_NE(wnd, nullptr);
  engine::GameObject* w = wnd->gameObject();
  auto text = [](engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->plainText() : std::string("<none>");
  };
  auto settle = [this] {
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
  };
  auto confirm = [&] {
    engine::Engine::RunFor(0.5);
    ASSERT_NE(QueryConfirm(), nullptr);
    ASSERT_TRUE(Tap(QueryConfirm()));
  };
  auto leader = [this] { return dev.Account(testkit::kLongTimeAccount)->game.creatures.front(); };
  engine::GameObject* left = w->Find("EndeavorPopUpLeftPanel");
  ASSERT_NE(left, nullptr);
  auto runeCell = [&](int64_t id) { return left->FindDeep("Rune" + std::to_string(id)); };

  // The acquisition popup: the sample table's four kinds, the lowest quality
  // first, with how many he holds unworn, its level-10 gain and where it drops.
  ASSERT_TRUE(Tap(left->Find("GetWayBtn")));
  engine::Engine::RunFor(0.5);
  auto acquire = engine::FindObjectsOfType<QVEndeavorRuneAcquirePopUp>();
  ASSERT_EQ(acquire.size(), 1u);
  engine::GameObject* a = acquire.front()->gameObject();
  EXPECT_EQ(a->Find("LeftPanel/ItemEndless")->GetComponentsInChildren<UIEndeavorItem>(false).size(), 4u);
  EXPECT_EQ(text(a, "RightPanel/RuneInfo/Name"), "Flame Rune I");
  EXPECT_EQ(text(a, "RightPanel/RuneInfo/Nums"), "2");
  EXPECT_EQ(text(a, "RightPanel/RuneInfo/AddsGroup/Adds1/Value"), "+50");
  auto ways = a->Find("RightPanel/GetWayGroup/ScrollView/UIGrid")->GetComponentsInChildren<QVShowInfoItem>(false);
  ASSERT_EQ(ways.size(), 1u);
  EXPECT_EQ(ways[0]->m_areaNameLabel->plainText(), "Mossy Hollow :");
  EXPECT_EQ(ways[0]->m_npcNameLabel->plainText(), "Sprout Keeper Ilsa");
  ASSERT_TRUE(Tap(a->Find("btn_close")));
  engine::Engine::RunFrame();

  // The third position (bottom right) is empty; the bag's three-star flame rune fits it.
  engine::GameObject* equiped = w->Find("EndeavorPopUpRightPanel/Wear/EndeavorEquiped");
  ASSERT_NE(equiped, nullptr);
  EXPECT_FALSE(equiped->Find("rightbottom/EndeavorItem")->activeSelf());
  ASSERT_TRUE(Tap(equiped->Find("OneKeyEquip")));
  settle();
  EXPECT_TRUE(equiped->Find("rightbottom/EndeavorItem")->activeSelf());
  EXPECT_EQ(text(equiped, "rightbottom/EndeavorItem/count"), "+3");
  EXPECT_TRUE(equiped->Find("rightbottom/Eff")->activeSelf()) << "the new rune's wear effect";
  EXPECT_FALSE(equiped->Find("top/Eff")->activeSelf());
  EXPECT_EQ(leader().runes.size(), 3u);

  // Fed with the level-1 flame rune (20 experience, 100 gold) the level-5 rune
  // reaches 60 of the 500 its level needs.
  ASSERT_TRUE(Tap(equiped->Find("top/EndeavorItem/bg")));
  engine::Engine::RunFor(0.5);
  engine::GameObject* info = nullptr;
  for (auto* p : engine::FindObjectsOfType<UIEndeavorItemInfoPupop>())
    if (p->gameObject()->activeInHierarchy()) info = p->gameObject();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(text(info, "Grid/ItemInfo(Clone)/top/name"), "Flame Rune I(5)");
  ASSERT_TRUE(Tap(info->Find("Grid/ItemInfo(Clone)/Info/Table/Btn(Clone)/btn_strengthen")));
  engine::Engine::RunFor(0.5);
  engine::GameObject* strengthen = w->Find("EndeavorPopUpRightPanel/Strengthen");
  EXPECT_EQ(text(strengthen, "toppart/barbg/progress"), "40/500");
  EXPECT_EQ(text(strengthen, "bottom_part/Btn/goldcost"), "0") << "nothing chosen, nothing to pay";
  ASSERT_NE(runeCell(700008), nullptr);
  ASSERT_TRUE(Tap(runeCell(700008)->Find("bg")));
  EXPECT_EQ(text(strengthen, "toppart/barbg/progress"), "60/500");
  EXPECT_EQ(text(strengthen, "bottom_part/Btn/goldcost"), "100");
  const int32_t gold = dev.Account(testkit::kLongTimeAccount)->game.gold;
  ASSERT_TRUE(Tap(strengthen->Find("bottom_part/Btn/btn_strength")));
  confirm();
  if (HasFatalFailure()) return;
  settle();
  EXPECT_EQ(leader().runes.front().runeExp, 60);
  EXPECT_EQ(text(strengthen, "toppart/barbg/progress"), "60/500");
  EXPECT_EQ(runeCell(700008), nullptr) << "fed to the rune";

  // Back in the normal layout, the fuse state: a target of each star the
  // fuse table makes takes three runes of the star below, picked by one key.
  ASSERT_TRUE(Tap(w->Find("btn_close")));
  ASSERT_TRUE(Tap(left->Find("FuseBtn")));
  engine::GameObject* fuse = w->Find("EndeavorPopUpRightPanel/FusePanel");
  auto fuseInto = [&](int star, const char* target, const char* need) {
    SCOPED_TRACE(target);
    ASSERT_TRUE(Tap(fuse->Find("AddTargetBtn")));
    engine::Engine::RunFor(0.5);
    auto choices = engine::FindObjectsOfType<qvRuneFuseTargetSelectPanel>();
    ASSERT_EQ(choices.size(), 1u);
    engine::GameObject* choice = choices.front()->gameObject()->FindDeep("Target" + std::to_string(star));
    ASSERT_NE(choice, nullptr);
    ASSERT_TRUE(Tap(choice->Find("bg")));
    ASSERT_TRUE(Tap(choices.front()->gameObject()->Find("ConfirmBtn")));
    engine::Engine::RunFor(0.5);
    EXPECT_EQ(text(fuse, "BottomPart/TargetLab"), target);
    EXPECT_EQ(text(fuse, "BottomPart/NeedLab"), need);
    ASSERT_TRUE(Tap(left->Find("OneKeySelect")));
    EXPECT_EQ(wnd->m_LeftPanel->F_GetSelectList().size(), 3u);
    ASSERT_TRUE(Tap(fuse->Find("FuseBtn")));
    confirm();
    if (HasFatalFailure()) return;
    engine::Engine::RunFor(0.5);  // the fuse effect, then the request
    settle();
  };
  auto kinds = [this] {
    std::vector<int32_t> out;
    const std::optional<testkit::DevAccount> acc = dev.Account(testkit::kLongTimeAccount);
    for (const protocol::Rune& r : acc->runes.bag) out.push_back(r.runeId);
    return out;
  };
  fuseInto(2, "Two-star rune", "One-star rune \u00d73");
  if (HasFatalFailure()) return;
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->game.gold, gold - 100 - 1000);
  // The Tide runes kept, a new one made.
  EXPECT_EQ(kinds(), (std::vector<int32_t>{390201, 390201, 390201, 390201}));
  // Three of them make a three-star rune, for gold and crystals.
  const int32_t crystal = dev.Account(testkit::kLongTimeAccount)->game.crystal;
  fuseInto(3, "Three-star rune", "Two-star rune \u00d73");
  if (HasFatalFailure()) return;
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->game.gold, gold - 100 - 1000 - 5000);
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->game.crystal, crystal - 10);
  EXPECT_EQ(kinds(), (std::vector<int32_t>{390201, 390301}));
}

// A material chosen and left behind is not spent unseen: opened again, the
// strengthen view starts with none, and the strengthen takes what the view
// then shows for the material chosen there.
TEST_F(StockAccountTest, AStrengthenOpenedAgainTakesOnlyTheMaterialsItShows) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  OpenFromCity(city, {"runes", &QVCityMainScreen::m_characterBtn, true, "", "#Btns/RuneBtn"});
  if (HasFatalFailure()) return;
  engine::GameObject* w = QVWindowEndeavorPopUp::GetInstance()->gameObject();
  engine::GameObject* left = w->Find("EndeavorPopUpLeftPanel");
  engine::GameObject* strengthen = w->Find("EndeavorPopUpRightPanel/Strengthen");
  auto shown = [&](const char* path) { return strengthen->Find(path)->GetComponent<uikit::UILabel>()->plainText(); };
  auto open = [&] {
    ASSERT_TRUE(Tap(w->Find("EndeavorPopUpRightPanel/Wear/EndeavorEquiped/top/EndeavorItem/bg")));
    engine::Engine::RunFor(0.5);
    for (auto* p : engine::FindObjectsOfType<UIEndeavorItemInfoPupop>())
      if (p->gameObject()->activeInHierarchy()) {
        ASSERT_TRUE(Tap(p->gameObject()->Find("Grid/ItemInfo(Clone)/Info/Table/Btn(Clone)/btn_strengthen")));
      }
    engine::Engine::RunFor(0.5);
  };
  auto gold = [this] { return dev.Account(testkit::kLongTimeAccount)->game.gold; };
  const int32_t before = gold();
  ASSERT_NO_FATAL_FAILURE(open());
  ASSERT_TRUE(Tap(left->FindDeep("Rune700008")->Find("bg")));
  EXPECT_EQ(shown("bottom_part/Btn/goldcost"), "100");
  ASSERT_TRUE(Tap(w->Find("btn_close")));
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(shown("toppart/barbg/progress"), "40/500");
  ASSERT_TRUE(Tap(strengthen->Find("bottom_part/Btn/btn_strength")));
  EXPECT_EQ(PopupText(), "Choose runes first.");
  EXPECT_EQ(QueryConfirm(), nullptr);
  EXPECT_EQ(gold(), before);
  ASSERT_TRUE(Tap(left->FindDeep("Rune700008")->Find("bg")));
  EXPECT_EQ(shown("bottom_part/Btn/goldcost"), "100");
  ASSERT_TRUE(Tap(strengthen->Find("bottom_part/Btn/btn_strength")));
  engine::Engine::RunFor(0.5);
  ASSERT_NE(QueryConfirm(), nullptr);
  ASSERT_TRUE(Tap(QueryConfirm()));
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(gold(), before - 100);
}

// The plus beside the city's fatigue count offers the server's price for
// the fatigue points it sells, named as such, and, confirmed, adds them.
TEST_F(StockAccountTest, TheFatigueButtonSellsTheServersOfferAndTheCountGrows) {
  // Room below the cap for the whole offer.
  dev.EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.game.tired = 40; });
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  const std::string before = Text(city->m_tiredLabel);
  ASSERT_TRUE(Tap(city->gameObject()->Find("Anchor-TopLeft/AddTiredBtn")));
  ASSERT_TRUE(FramesUntil([] { return QueryConfirm() && QVQueryWindow::m_self->canClick(); }));
  engine::Engine::RunFor(0.5);  // the dialog grows in
  EXPECT_TRUE(ShowsExactly("Buy fatigue points"));
  EXPECT_TRUE(ShowsExactly("Pay 50 crystals for 60 fatigue points? 3 left today."));
  ASSERT_TRUE(Tap(QueryConfirm()));
  ASSERT_TRUE(Replied(9104));
  engine::Engine::RunFor(0.5);
  const int32_t tired = QVPlayer::sharedInstance()->GetTired();
  EXPECT_NE(Text(city->m_tiredLabel), before);
  EXPECT_EQ(Text(city->m_tiredLabel).substr(0, Text(city->m_tiredLabel).find('/')), std::to_string(tired));
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->shop.tiredBuysLeft, 2);
}

// Fatigue stays within its cap: the offer names only the points left below
// it, the count stops there and does not rise while he waits, and at the
// cap the button tells him so.
TEST_F(StockAccountTest, FatigueBoughtNearItsCapStopsAtTheCap) {
  dev.EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.game.tired = 90; });
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  const std::string cap = std::to_string(QVUserDataMgr::SharedInstance()->GetMaxTired());
  ASSERT_EQ(cap, "100");
  EXPECT_EQ(Text(city->m_tiredLabel), "90/100");
  ASSERT_TRUE(Tap(city->gameObject()->Find("Anchor-TopLeft/AddTiredBtn")));
  ASSERT_TRUE(FramesUntil([] { return QueryConfirm() && QVQueryWindow::m_self->canClick(); }));
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(ShowsExactly("Pay 50 crystals for 10 fatigue points? 3 left today."));
  ASSERT_TRUE(Tap(QueryConfirm()));
  ASSERT_TRUE(Replied(9104));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Text(city->m_tiredLabel), "100/100");
  engine::Engine::RunFor(1200);  // four recovery periods of waiting
  HttpMgr::HttpCmdRequest(1000, 0);
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Text(city->m_tiredLabel), "100/100");
  ASSERT_TRUE(Tap(city->gameObject()->Find("Anchor-TopLeft/AddTiredBtn")));
  ASSERT_TRUE(Replied(9103));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(PopupText(), "Your fatigue is full.");
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->game.tired, 100);
}

// A crystal recharge brings the rebate wheel: it names the amount paid and
// the eight rates, spins once to the server's position and, once the server
// has granted the rebate, offers its close button.
TEST_F(StockAccountTest, ACrystalRechargeSpinsTheRebateWheelOnce) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });  // the test confirms
  dev.EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.shop.rebateWeights.clear(); });
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  OpenFromCity(city, {"shop", &QVCityMainScreen::m_shopMallBtn, false, ""});
  if (HasFatalFailure()) return;
  QVShopMgr* shop = QVShopMgr::Instance();
  ASSERT_NE(shop, nullptr);
  auto card = shop->m_DicCardIcon.find(1);  // goods 3001, 600 cents
  ASSERT_NE(card, shop->m_DicCardIcon.end());
  ASSERT_TRUE(Tap(card->second->Find("Move/NoUnfold/BuyButton")));
  ASSERT_TRUE(FramesUntil([&] { return !dev.Orders(testkit::kLongTimeAccount).empty(); }));
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  ASSERT_TRUE(dev.CompletePayment(dev.Orders(testkit::kLongTimeAccount).front()));
  HttpMgr::HttpCmdRequest(1000, 0);  // the next exchange brings the server's notices
  ASSERT_TRUE(Replied(7156));
  // The crystals' arrival is told first, over the wheel.
  ASSERT_TRUE(FramesUntil([] { return QueryConfirm() && QVQueryWindow::m_self->canClick(); }));
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(ShowsExactly("120 crystals have arrived."));
  ASSERT_TRUE(Tap(QueryConfirm()));
  engine::Engine::RunFor(0.5);
  auto wheels = engine::FindObjectsOfType<QVRechargeShopRun>();
  ASSERT_EQ(wheels.size(), 1u);
  QVRechargeShopRun* wheel = wheels.front();
  EXPECT_TRUE(ShowsExactly("Recharged: $6"));
  std::vector<std::string> rates;
  for (int i = 1; i <= 8; ++i) rates.push_back(wheel->m_Label[static_cast<size_t>(i)]->plainText());
  EXPECT_EQ(rates, (std::vector<std::string>{"12", "25", "37", "50", "62", "75", "87", "100"}));
  EXPECT_FALSE(wheel->m_Obj[9]->activeSelf());

  const size_t before = seen.size();
  const int32_t crystals = QVPlayer::sharedInstance()->GetCrystal();
  ASSERT_TRUE(Tap(wheel->m_Obj[0].Get()));
  ASSERT_TRUE(Tap(wheel->m_Obj[0].Get()));  // while it runs: nothing
  // The light runs, stops and the grant comes; its gain is told as it comes.
  bool told = false;
  for (int step = 0; step < 80 && !told; ++step) {
    engine::Engine::RunFor(0.1);
    told = Shows(Visible(), "x22");
  }
  ASSERT_TRUE(RepliedSince(before, 7157));
  EXPECT_EQ(Sent(7157), 1u);
  EXPECT_EQ(wheel->m_nowNum, 3);
  EXPECT_TRUE(wheel->m_Obj[9]->activeSelf());
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->shop.rebateGrants, 1);
  // The light stopped on the third place (rate 1.375, shown as 37): the
  // grant pays the 37 % it reads of the $6 recharged, its 60 crystals (the
  // first purchase's doubling is no recharge).
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals + 22);
  EXPECT_TRUE(told) << "the rebate's crystals were not told";
  ASSERT_TRUE(Tap(wheel->m_Obj[0].Get()));  // spun already
  EXPECT_EQ(PopupText(), "The wheel has been spun.");
}

// Two purchases of different kinds (a crystal card from the shop, the
// discount market's money offer) show in every recharged figure as the
// server's ledger sums them: money in the recharge ranking and today's
// gift-pack total, the same money told in crystals in the crystal-recharge
// activity.
TEST_F(StockAccountTest, EveryRechargedFigureIsTheSumOfHisPurchases) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });  // the test confirms
  dev.EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.shop.rebateWheel.reset(); });
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  const ChannelBridge bridge;
  const testkit::DevLedger stock = dev.Account(testkit::kLongTimeAccount)->shop.ledger;
  size_t paid = dev.Orders(testkit::kLongTimeAccount).size();
  auto pay = [&](int32_t notice) {
    ASSERT_TRUE(FramesUntil([&] { return dev.Orders(testkit::kLongTimeAccount).size() > paid; }));
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    ASSERT_TRUE(dev.CompletePayment(dev.Orders(testkit::kLongTimeAccount).back()));
    ++paid;
    HttpMgr::HttpCmdRequest(1000, 0);  // the next exchange brings the server's notices
    ASSERT_TRUE(Replied(notice));
    engine::Engine::RunFor(0.5);
    if (QueryConfirm()) {
      ASSERT_TRUE(Tap(QueryConfirm()));
    }
    engine::Engine::RunFor(0.5);
  };
  OpenFromCity(city, {"shop", &QVCityMainScreen::m_shopMallBtn, false, ""});
  if (HasFatalFailure()) return;
  QVShopMgr* shop = QVShopMgr::Instance();
  auto card = shop->m_DicCardIcon.find(1);  // goods 3001
  ASSERT_NE(card, shop->m_DicCardIcon.end());
  ASSERT_TRUE(Tap(card->second->Find("Move/NoUnfold/BuyButton")));
  pay(7101);
  if (HasFatalFailure()) return;
  // The first-pay state the purchase brings opens its window over the shop.
  if (QVFirstRechargeWindow* first = QVFirstRechargeWindow::GetInstance()) {
    ASSERT_TRUE(Tap(first->m_closeBtn.Get()));
  }
  if (shop->m_QVShop) {
    ASSERT_TRUE(Tap(shop->m_QVShop->m_CloseButton.Get()));
  }
  engine::Engine::RunFor(0.5);

  OpenFromCity(city, {"discount market", &QVCityMainScreen::m_marketBtn, false, ""});
  if (HasFatalFailure()) return;
  QVActivityPreferentialMarketWindow* market = QVActivityPreferentialMarketWindow::Instance();
  ASSERT_NE(market, nullptr);
  ASSERT_EQ(market->m_activityItemGoList.size(), 3u);
  ASSERT_TRUE(Tap(market->m_activityItemGoList[2]->Find("Btns/2")));  // the money offer
  pay(1804);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Shows(Visible(), "Strong Potion x1")) << "the offer's items are told as they come";
  ASSERT_TRUE(Tap(market->m_closeBtn.Get()));
  engine::Engine::RunFor(0.5);

  const testkit::DevLedger ledger = dev.Account(testkit::kLongTimeAccount)->shop.ledger;
  ASSERT_EQ(ledger.purchases.size(), stock.purchases.size() + 2);
  const int64_t cents = ledger.Cents() - stock.Cents(), crystals = ledger.Crystals() - stock.Crystals();
  EXPECT_EQ(cents, 600 + 6000) << "the card's price and the offer's shown 60";
  EXPECT_EQ(crystals, 60) << "the card's crystals, not its first purchase's extra";
  const RechargedFigures shown = OpenRechargedFigures(city);
  EXPECT_EQ(shown.ranking, shopui::Money(static_cast<int>(26000 + cents)));
  EXPECT_EQ(shown.ladder, "Recharged: " + std::to_string(250 + cents / 10))
      << "the money of every purchase, a crystal for every ten cents";
  EXPECT_EQ(shown.today, "Today: " + shopui::Money(static_cast<int>(1250 + cents)) + " USD");
  EXPECT_EQ(shown.days, "Days recharged: 2") << "today had reached the minimum already";
}

// From his first login every recharged figure is a sum of the same stock
// purchases over the window's own span: the week's ranking in money, the
// ladder's crystals, today's money and the days that reached the packs'
// minimum.
TEST_F(StockAccountTest, HisRechargedFiguresAreSumsOfOneLedgerFromTheFirstLogin) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  const testkit::DevAccount acc = *dev.Account(testkit::kLongTimeAccount);
  const testkit::DevLedger& ledger = acc.shop.ledger;
  const int64_t today = testkit::DevLedger::DayOf(dev.DateMs());
  const RechargedFigures shown = OpenRechargedFigures(city);
  EXPECT_EQ(shown.ranking, shopui::Money(static_cast<int>(ledger.Cents(acc.shop.rechargeRankingSinceMs))));
  EXPECT_EQ(shown.ladder, "Recharged: " + std::to_string(ledger.Crystals(acc.activityIng.beganMs.at(510001))));
  EXPECT_EQ(shown.today, "Today: " + shopui::Money(static_cast<int>(ledger.CentsOnDay(today))) + " USD");
  EXPECT_EQ(shown.days, "Days recharged: " + std::to_string(ledger.Days(acc.offers.giftPacksSinceMs, 600)));
  // The stock figures the windows showed before the ledger held them.
  EXPECT_EQ(shown.ranking, shopui::Money(26000));
  EXPECT_EQ(shown.ladder, "Recharged: 250");
  EXPECT_EQ(shown.today, "Today: 12.5 USD");
  EXPECT_EQ(shown.days, "Days recharged: 2");
  EXPECT_EQ(testkit::DevMoneyPaid(acc.shop), 93600) << "every first-pay tier reached";
  EXPECT_EQ(acc.vipLv, 6);
}

// A month card's row names the crystals it pays a day (its goods' drop in
// the items table); bought, it pays them on the day and once on each day
// after, by the server's clock.
TEST_F(StockAccountTest, AMonthCardPaysItsCrystalsOnceEachDay) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });  // the test confirms
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  QVShopMgr* shop = OpenMonthCards(city);
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(ShowsExactly("Crystals a day: 100")) << "the month cards";
  EXPECT_TRUE(ShowsExactly("Crystals a day: 200")) << "the VIP card";
  engine::GameObject* buy = MonthCardRow(shop, "0");
  ASSERT_NE(buy, nullptr) << "the month card's row";
  const int32_t crystals = QVPlayer::sharedInstance()->GetCrystal();
  const size_t ordered = dev.Orders(testkit::kLongTimeAccount).size();
  ASSERT_TRUE(Tap(buy));
  ASSERT_TRUE(FramesUntil([&] { return dev.Orders(testkit::kLongTimeAccount).size() > ordered; }));
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  ASSERT_TRUE(dev.CompletePayment(dev.Orders(testkit::kLongTimeAccount).back()));
  auto exchange = [&] {
    HttpMgr::HttpCmdRequest(1000, 0);
    EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
  };
  exchange();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals + 100) << "the day it is bought";
  exchange();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals + 100) << "once a day";
  dev.AdvanceClock(testkit::DevLedger::UntilNextDayMs(dev.DateMs()) + 60000);
  exchange();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals + 200) << "the next day";
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->shop.monthCard, 29);
}

// Each card is a card of its own: bought one after another, each says what
// it is, pays its own day's crystals with its notice and keeps its own line,
// and on the next server day all three pay.
TEST_F(StockAccountTest, EachMonthCardSaysWhatItIsAndPaysItsOwnCrystals) {
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = false; });  // the test confirms
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  const ChannelBridge bridge;
  QVShopMgr* shop = OpenMonthCards(city);
  ASSERT_NE(shop, nullptr);
  auto row = [shop](const std::string& mark) { return MonthCardRow(shop, mark); };
  auto line = [&](const std::string& mark) {
    engine::GameObject* b = row(mark);
    engine::GameObject* tip = b ? b->Find("Tip") : nullptr;
    engine::GameObject* shown = tip && tip->activeSelf() ? tip : b ? b->Find("Name") : nullptr;
    auto* label = shown ? shown->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->text() : std::string("<none>");
  };
  auto exchange = [&] {
    HttpMgr::HttpCmdRequest(1000, 0);
    EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
  };
  struct Case {
    const char* mark;
    const char* said;
    int32_t crystals;
    const char* lines[3];  // the normal, lifetime and VIP rows after it
  };
  const Case cases[] = {
      {"0", "Your card is active: its crystals come every day.", 100, {"30 days left", "$98", "$49"}},
      {"1", "Your card is active for good: its crystals come every day.", 100,
       {"Lifetime card owned", "Lifetime card owned", "$49"}},
      {"2", "Your VIP card is active: its crystals come every day.", 200,
       {"Lifetime card owned", "Lifetime card owned", "30 days left"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    engine::GameObject* buy = row(c.mark);
    ASSERT_NE(buy, nullptr);
    const int32_t crystals = QVPlayer::sharedInstance()->GetCrystal();
    const size_t ordered = dev.Orders(testkit::kLongTimeAccount).size();
    ASSERT_TRUE(Tap(buy));
    ASSERT_TRUE(FramesUntil([&] { return dev.Orders(testkit::kLongTimeAccount).size() > ordered; }));
    ASSERT_TRUE(FramesUntil([] { return !QVAndroidSdkMgr::m_orderPending; })) << "the order's reply";
    ASSERT_TRUE(dev.CompletePayment(dev.Orders(testkit::kLongTimeAccount).back()));
    exchange();
    QVQueryWindow* said = QVQueryWindow::m_self;
    ASSERT_TRUE(said && said->m_content);
    EXPECT_EQ(said->m_content->text(), c.said);
    EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals + c.crystals);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(line(std::to_string(n)), c.lines[n]) << n;
    ASSERT_TRUE(FramesUntil([] { return QVQueryWindow::m_self->m_canClick; }));
    engine::GameObject* ok = QVQueryWindow::m_self->m_oneBtnGo.Get();
    if (!ok || !ok->activeInHierarchy()) ok = QVQueryWindow::m_self->m_twoBtnRightGo.Get();
    ASSERT_TRUE(Tap(ok));
  }
  const int32_t crystals = QVPlayer::sharedInstance()->GetCrystal();
  // The cards pay on the server's day, which begins at its own midnight.
  dev.AdvanceClock(testkit::DevLedger::UntilNextDayMs(dev.DateMs()) + 60000);
  exchange();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals + 400) << "each card pays its own day";
}

// A log-out leaves nothing of his market: the new player, whose server
// sends no market, sees no market button and none of his spending figures.
TEST_F(StockAccountTest, TheNextAccountAfterALogOutSeesNoneOfHisMarket) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(city->m_marketBtn->activeSelf()) << "his market is on";
  // The log-out: the city goes and the login screen empties the session.
  engine::DestroyImmediate(engine::GameObject::FindInScene("CityUIRoot"));
  QVClientEvents::RaiseSessionEnded();
  LogInAs("tavik", "not-a-real-pw-1", [](testkit::DevAccount& acc) { acc.level = 6; });
  if (HasFatalFailure()) return;
  QVPlayer::sharedInstance()->SetLv(6);  // past the market's level
  city = MakeCity();
  ASSERT_NE(city, nullptr);
  engine::Engine::RunFor(1.0);
  EXPECT_FALSE(city->m_marketBtn->activeSelf());
  EXPECT_FALSE(Shows(Visible(), "Spent 300/300 crystals"));
  // Logged out again: the later tests' trainer meets none of hers.
  engine::DestroyImmediate(engine::GameObject::FindInScene("CityUIRoot"));
  QVClientEvents::RaiseSessionEnded();
}

// Crystals spent anywhere go on the spending figures in the same reply:
// the market's spending reward counts them, and so does his line on the
// spending ranking.
TEST_F(StockAccountTest, CrystalsHeSpendsMoveTheSpendingFigures) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  OpenFromCity(city, {"discount market", &QVCityMainScreen::m_marketBtn, false, ""});
  if (HasFatalFailure()) return;
  QVActivityPreferentialMarketWindow* market = QVActivityPreferentialMarketWindow::Instance();
  ASSERT_NE(market, nullptr);
  ASSERT_EQ(market->m_activityItemGoList.size(), 3u);
  EXPECT_TRUE(ShowsExactly("Spent 300/300 crystals"));
  const int32_t crystals = QVPlayer::sharedInstance()->GetCrystal();
  ASSERT_TRUE(Tap(market->m_activityItemGoList[1]->Find("Btns/1")));  // the crystal offer: 60
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(0.5);
  if (QueryConfirm()) {
    ASSERT_TRUE(Tap(QueryConfirm()));
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
  }
  ASSERT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals - 60);
  EXPECT_TRUE(ShowsExactly("Spent 360/300 crystals"));
  ASSERT_TRUE(Tap(market->m_closeBtn.Get()));
  engine::Engine::RunFor(0.5);

  OpenFromCity(city, {"spending ranking", &QVCityMainScreen::m_diamondRankBtn, false, ""});
  if (HasFatalFailure()) return;
  auto rankings = engine::FindObjectsOfType<QVRechargeRankRun>();
  ASSERT_EQ(rankings.size(), 1u);
  EXPECT_EQ(rankings.front()->m_Label[11]->plainText(), shopui::Decimal(2600 + 60));  // the spending line
}

// Against a standalone server the channel's own server tells the game
// server of each paid order, signed, over its HTTP listener: a crystal card
// bought in the shop is credited by that notice once, the same notice sent
// again credits nothing more, and a notice signed with another key nothing.
TEST_F(StockAccountTest, TheChannelsSignedNoticeCreditsAStandaloneServersPurchaseOnce) {
  dev.EditAccount(testkit::kLongTimeAccount, [](testkit::DevAccount& acc) { acc.shop.rebateWheel.reset(); });
  sdk::ChannelSdk::Shared().EditScript([](sdk::Script& s) { s.confirmToServer = true; });  // the channel confirms
  dev.HearChannelOverHttp("a-test-channel-key");
  const std::string noticeUrl = dev.http().Url(testkit::kChannelNoticePath);
  struct Channel {
    int id;
    ~Channel() { sdk::ChannelSdk::Shared().RemovePaidOrderListener(id); }
  };
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  const ChannelBridge bridge;
  const int32_t crystals = QVPlayer::sharedInstance()->GetCrystal();
  const auto stock = dev.Account(testkit::kLongTimeAccount)->shop.ledger.purchases;
  auto notices = [&] {
    std::vector<std::string> out;
    for (const testkit::ReceivedRequest& r : dev.http().Requests())
      if (r.path == testkit::kChannelNoticePath) out.push_back(r.rawBody);
    return out;
  };
  auto buyCard = [&] {
    OpenFromCity(city, {"shop", &QVCityMainScreen::m_shopMallBtn, false, ""});
    if (HasFatalFailure()) return;
    QVShopMgr* shop = QVShopMgr::Instance();
    auto card = shop->m_DicCardIcon.find(1);  // goods 3001: 60 crystals, as much again the first time
    ASSERT_NE(card, shop->m_DicCardIcon.end());
    const size_t before = notices().size();
    ASSERT_TRUE(Tap(card->second->Find("Move/NoUnfold/BuyButton")));
    ASSERT_TRUE(FramesUntil([&] { return notices().size() > before; }));
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    HttpMgr::HttpCmdRequest(1000, 0);  // the next exchange brings the server's notices
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
    if (QueryConfirm()) {
      ASSERT_TRUE(Tap(QueryConfirm()));
    }
    if (QVFirstRechargeWindow* first = QVFirstRechargeWindow::GetInstance()) {
      ASSERT_TRUE(Tap(first->m_closeBtn.Get()));
    }
    if (shop->m_QVShop) {
      ASSERT_TRUE(Tap(shop->m_QVShop->m_CloseButton.Get()));
    }
    engine::Engine::RunFor(0.5);
  };

  {  // a channel that signs with another key is refused
    Channel forged{sdk::SendPaidOrdersTo(noticeUrl, "another-key")};
    buyCard();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals);
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->shop.ledger.purchases.size(), stock.size());

  {
    Channel channel{sdk::SendPaidOrdersTo(noticeUrl, "a-test-channel-key")};
    buyCard();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals + 120);
  // The channel sends its last notice again.
  http::HttpClient again;
  const http::HttpResult replay = again.Post(noticeUrl, notices().back(), {.contentType = "application/json"});
  EXPECT_TRUE(replay.ok) << "a repeated notice is taken: " << replay.error;
  HttpMgr::HttpCmdRequest(1000, 0);
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), crystals + 120);
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->shop.ledger.purchases.size(), stock.size() + 1);

  OpenFromCity(city, {"ongoing activities", &QVCityMainScreen::m_activityBtn, false, ""});
  if (HasFatalFailure()) return;
  EXPECT_TRUE(ShowsExactly("Recharged: " + std::to_string(250 + 60))) << "Climb the Ladder";
}

// The window managers take replies from the UI's start-up on: a trainer
// with no activity list (which would wake the UI runner first) still sees
// the mail the server holds.
TEST_F(StockAccountTest, TheMailboxShowsTheServersMailForATrainerWithoutActivities) {
  LogIn([](testkit::DevAccount& acc) {
    acc.social.mails = {testkit::DevSampleMail("Welcome to the valley", acc.playerId)};
    acc.social.mails.front().msgId = acc.social.nextMailId++;
  });
  if (HasFatalFailure()) return;
  QVCityMainScreen* city = MakeCity();
  ASSERT_NE(city, nullptr);
  OpenFromCity(city, {"mail", &QVCityMainScreen::m_MailboxBtn, false, ""});
  if (HasFatalFailure()) return;
  EXPECT_TRUE(Shows(Visible(), "1/50"));
  EXPECT_TRUE(Shows(Visible(), "Welcome to the valley"));
}


// The left list's bug button opens the report window; what he types reaches
// the server as typed, and the window thanks him and stays open, emptied.
TEST_F(StockAccountTest, TheLeftListsBugButtonSendsHisReport) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_leftFoldbtn.Get()));
  engine::Engine::RunFor(1.0);
  ASSERT_NE(city->m_submitBugBtn.Get(), nullptr) << "the left list has no bug button";
  EXPECT_TRUE(ShowsExactly("Report a bug"));
  ASSERT_TRUE(Tap(city->m_submitBugBtn.Get()));
  engine::Engine::RunFrame();
  QVUIWindow* top = QVUIWindowMgr::SharedInstance()->GetTop();
  auto* panel = top ? top->gameObject()->GetComponent<QVBugSubmitPanel>() : nullptr;
  ASSERT_NE(panel, nullptr) << "no bug report window on top";
  ASSERT_TRUE(Tap(panel->m_bugFeedbackInput->gameObject()));
  panel->m_bugFeedbackInput->Insert("The [b]fountain[/b] hums at night");
  ASSERT_TRUE(Tap(panel->m_submitBtn.Get()));
  ASSERT_TRUE(Replied(6201));
  engine::Engine::RunFrame();
  EXPECT_EQ(PopupText(), "Thank you! Your report is sent.");
  EXPECT_EQ(panel->m_bugFeedbackInput->value(), "");
  EXPECT_EQ(QVUIWindowMgr::SharedInstance()->GetTop(), panel);
  const auto account = dev.Account(testkit::kLongTimeAccount);
  ASSERT_TRUE(account);
  EXPECT_EQ(account->settings.bugReports, std::vector<std::string>{"The [b]fountain[/b] hums at night"});
}

// The court's NPCs open the guild's own windows with their function ids; the
// long-time player's guild has a tree in flower and a task under way.
class StockGuildCourtTest : public StockAccountTest {
 protected:
  engine::GameObject* Open(int32_t functionId, const char* window) {
    QVUIDataMgr::Instance()->OpenUI(functionId);
    EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    engine::Engine::RunFor(0.5);
    return QVUISystem::Instance()->parentTran->FindChild(window);
  }
  static std::string TextAt(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->plainText() : std::string("<none>");
  }
  static std::string QueryText() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    return q && q->gameObject()->activeSelf() && q->m_content ? q->m_content->text() : std::string();
  }
  // Confirms the open dialog and waits for the reply and the next poll.
  void ConfirmAndPoll() {
    engine::Engine::RunFor(0.5);
    ASSERT_NE(QueryConfirm(), nullptr);
    ASSERT_TRUE(Tap(QueryConfirm()));
    ASSERT_TRUE(Replied(9017));
  }
};

TEST_F(StockGuildCourtTest, TheFruitTreeInFlowerCountsDownAndWateringAndFeedingCutTheWait) {
  ASSERT_NE(EnterCity(), nullptr);
  engine::GameObject* tree = Open(800300101, "QVGuildFruittree");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(TextAt(tree, "Body/Title"), "Guild fruit tree");
  EXPECT_EQ(TextAt(tree, "Body/TreeName"), "Sapling");
  EXPECT_EQ(TextAt(tree, "Body/CountDown").substr(0, 7), "02:14:5");
  EXPECT_EQ(TextAt(tree, "Body/FruitNum"), "0/3");
  EXPECT_EQ(TextAt(tree, "Body/Maturity"), "Harvests left: 1/1");
  EXPECT_EQ(TextAt(tree, "Body/ShuiPrice"), "1000");
  EXPECT_EQ(TextAt(tree, "Body/FeiPrice"), "20");
  EXPECT_EQ(TextAt(tree, "Body/ShuiTimes"), "Waterings left: 4");
  EXPECT_EQ(TextAt(tree, "Body/FeiTimes"), "Feedings left: 3");
  EXPECT_TRUE(tree->Find("Body/Tree")->activeSelf());
  EXPECT_FALSE(tree->Find("Body/CZBtn")->activeSelf());

  struct Step {
    const char* button;
    const char* asks;
    const char* done;
    const char* countDown;  // after the next poll
    const char* label;
    const char* left;
  };
  const Step steps[] = {
      {"Body/ShuiBtn", "Water the tree for 1000 gold?", "The wait is 600 shorter; contribution +10.", "02:04:5",
       "Body/ShuiTimes", "Waterings left: 3"},
      {"Body/FeiBtn", "Feed the tree for 20 crystals?", "The wait is 1800 shorter; contribution +30.", "01:34:5",
       "Body/FeiTimes", "Feedings left: 2"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    ASSERT_TRUE(Tap(tree->Find(step.button)));
    EXPECT_EQ(QueryText(), step.asks);
    ConfirmAndPoll();
    if (HasFatalFailure()) return;
    EXPECT_EQ(PopupText(), step.done);
    engine::Engine::RunFor(5.5);
    EXPECT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    EXPECT_EQ(TextAt(tree, "Body/CountDown").substr(0, 7), step.countDown);
    EXPECT_EQ(TextAt(tree, step.label), step.left);
  }
  // Nothing to pick while the tree flowers.
  QVPopupWindow::HidePopupWindow();
  ASSERT_TRUE(Tap(tree->Find("Body/GetBtn")));
  EXPECT_EQ(PopupText(), "There is nothing to pick now.");
  EXPECT_EQ(Sent(9018), 0u);
}

TEST_F(StockGuildCourtTest, TheGuildTaskShowsItsProgressAndTheLatestHandInFirst) {
  ASSERT_NE(EnterCity(), nullptr);
  engine::GameObject* task = Open(800300105, "QVGuildTask");
  ASSERT_NE(task, nullptr);
  std::set<std::string> shown = Visible();
  EXPECT_TRUE(shown.count("Bring Tidepups to the guild kennels."));
  EXPECT_TRUE(shown.count("2/5"));
  EXPECT_TRUE(shown.count("Lanny Orcutt handed in a Tidepup. Hesk Dunmore handed in a Tidepup. "));
}

}  // namespace
}  // namespace city_test

namespace city_test {
namespace {

// The creature button's team dot lights when a creature of his PvE team can
// grow: the long-time trainer holds the star shards and gold for his leading
// Emberkit's next star, and the stones for its next quality. With the shards
// spent the quality step keeps it lit; with the stones spent too it goes out
// on the next look.
TEST_F(StockAccountTest, TheCreatureButtonsDotLightsWhenHisLeaderCanGainAStar) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  engine::Engine::RunFor(1.5);
  engine::GameObject* button = city->m_characterBtn.Get();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->activeInHierarchy());
  // The team's dot, beside the heroes dot of the same button.
  engine::GameObject* dot = button->Find("TeamRedDot/RedPoint");
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->activeInHierarchy());
  // The server's change list spends the shards: the item store's update asks again.
  QVItemDataMgr::SharedInstance()->UpdatePbItemList({testkit::DevItem(120001, -15)});
  EXPECT_TRUE(dot->activeInHierarchy());
  QVItemDataMgr::SharedInstance()->UpdatePbItemList({testkit::DevItem(110001, -6)});
  EXPECT_FALSE(dot->activeInHierarchy());
}

// The server's menu dot of the trainer's potential comes with his login data:
// he has talents to learn. The fold-out puts the badge on the trainer button.
TEST_F(StockAccountTest, TheTrainerButtonShowsThePotentialDotTheServerSent) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  EXPECT_TRUE(QVUISystem::Instance()->m_PotentialRed);
  ASSERT_TRUE(Tap(city->m_foldBtn.Get()));
  engine::Engine::RunFor(1.5);
  engine::GameObject* hero = city->m_mainHeroBtn.Get();
  ASSERT_NE(hero, nullptr);
  engine::GameObject* badge = QVSetRedPoint::GetInstance()->RedPoint[RenPointStyle::E_REDPOINT_CITYPLAYER].Get();
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->parent(), hero);
  EXPECT_TRUE(badge->activeInHierarchy());
}

}  // namespace
}  // namespace city_test

namespace city_test {
namespace {

// The pass button's dot lights on arrival, before the pass window was ever
// opened: the server's pass dot comes with the sign-in state the city asks
// for, and the long-time trainer has two free pass levels to claim.
TEST_F(StockAccountTest, ThePassButtonsDotLightsOnArrivalWhenThePassHasRewardsToClaim) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  engine::GameObject* pass = city->m_quarterlyPassBtn.Get();
  ASSERT_NE(pass, nullptr);
  ASSERT_TRUE(pass->activeInHierarchy());
  engine::GameObject* dot = city->m_passRed.Get();
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->activeInHierarchy());
}

// Standing in the meadow field, he opens the area handbook from the map: the
// field's four species in handbook order, all of them among his creatures;
// the reward panel lists the area's reward and collecting it credits it once.
TEST_F(StockAccountTest, TheAreaHandbookOfTheFieldShowsHisSpeciesAndCollectsItsReward) {
  static constexpr int32_t kField = 110000001;
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  // The city fixture keeps the town's scene; the field's map is not loaded.
  QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(kField);
  ASSERT_TRUE(Tap(city->m_MapBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return QVMapWindow::Instance != nullptr; }));
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  engine::GameObject* handbook = QVMapWindow::Instance->m_AreaHandbookBtn;
  ASSERT_NE(handbook, nullptr);
  if (!Tap(handbook)) {
    engine::GameObject* hit = uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(handbook));
    FAIL() << "active " << handbook->activeInHierarchy() << " covered by " << (hit ? hit->name() : "nothing") << " under "
           << (hit && hit->parent() ? hit->parent()->name() : "");
  }
  engine::Engine::RunFor(0.5);
  QVHandBookPanel* panel = QVHandBookPanel::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel->m_CollectionNum), "4/4");
  std::vector<std::string> names;
  for (const auto& entry : panel->m_PetItemList) {
    names.push_back(entry->Find("PetName")->GetComponent<uikit::UILabel>()->plainText());
    EXPECT_FALSE(entry->Find("PetHeadSprite/head")->GetComponent<uikit::UISprite>()->isGray()) << names.back();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Emberkit", "Tidepup", "Sproutle", "Voltmouse"}));

  ASSERT_TRUE(Tap(panel->m_RewardBtn.Get()));
  engine::GameObject* claim = panel->m_ReceiveRewardBtn.Get();
  auto label = [&] { return claim->Find("Label")->GetComponent<uikit::UILabel>()->plainText(); };
  EXPECT_EQ(label(), "Collect");
  ASSERT_EQ(panel->m_RewardItemList.size(), 1u);
  EXPECT_TRUE(Shows(Visible(), "50"));
  const int32_t before = dev.Account(testkit::kLongTimeAccount)->game.crystal;
  const std::string shown = Text(QVCurrencyController::m_self->m_crystalLabel);
  ASSERT_TRUE(Tap(claim));
  ASSERT_TRUE(Replied(2011));
  EXPECT_TRUE(FramesUntil([&] { return label() == "Collected"; }));
  EXPECT_FALSE(claim->GetComponent<uikit::BoxCollider>()->enabled());
  EXPECT_EQ(dev.Account(testkit::kLongTimeAccount)->game.crystal, before + 50);
  EXPECT_EQ(Text(QVCurrencyController::m_self->m_crystalLabel), std::to_string(std::stoi(shown) + 50));
}

// From his town he opens the world map, picks the field he has been to and
// teleports: the enter-scene request names the field.
TEST_F(StockAccountTest, TheWorldMapTeleportsHimToTheFieldHeHasBeenTo) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  // His scenes as the login's scene frame records them (the city fixture
  // logs in before the world state listens).
  QVSceneDataMgr::SharedInstance()->GetRecordSceneIdList("110000005_110000001");
  ASSERT_TRUE(Tap(city->m_MapBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return QVMapWindow::Instance != nullptr; }));
  ASSERT_TRUE(Tap(QVMapWindow::Instance->m_WorldMapToggle->gameObject()));
  engine::Engine::RunFor(0.5);
  engine::GameObject* field = QVMapWindow::Instance->m_WorldMap->Find("110000001");
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(Tap(field)) << "the field is recorded: its point takes a tap";
  ASSERT_NE(QVTransmitTips::Instance, nullptr);
  engine::GameObject* panel = QVTransmitTips::Instance->panel();
  EXPECT_EQ(panel->Find("AreaTitle")->GetComponent<uikit::UILabel>()->plainText(), "Verdant Vale");
  engine::GameObject* go = panel->Find("TransmitBtn");
  EXPECT_EQ(go->Find("Label")->GetComponent<uikit::UILabel>()->plainText(), "Teleport");
  const size_t before = Sent(2005);
  if (!Tap(go)) {
    engine::GameObject* hit = uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(go));
    FAIL() << "the teleport button is covered by " << (hit ? hit->name() : "nothing") << " under "
           << (hit && hit->parent() ? hit->parent()->name() : "");
  }
  ASSERT_TRUE(FramesUntil([&] { return Sent(2005) == before + 1; }));
}

// The map window's world page carries the town's flat sprite map: made when
// the page first shows, one sprite per row of the sample sprite table, each
// drawn from the map's own atlas on the map layer.
TEST_F(StockAccountTest, TheWorldMapPageShowsTheTownsSpriteMap) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_MapBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return QVMapWindow::Instance != nullptr; }));
  engine::GameObject* map = QVMapWindow::Instance->gameObject()->FindDeep("TownSpriteMap");
  ASSERT_NE(map, nullptr) << "the map window has no sprite map";
  EXPECT_TRUE(map->children().empty()) << "built before its page shows";
  ASSERT_TRUE(Tap(QVMapWindow::Instance->m_WorldMapToggle->gameObject()));
  engine::Engine::RunFor(0.5);
  using P = uikit::Pivot;
  using T = uikit::UISprite::Type;
  const struct {
    const char* name;
    const char* sprite;
    int width, height, depth;
    P pivot;
    T type;
    engine::Vector3 at;
  } rows[] = {
      {"Meadow", "town_meadow", 240, 160, 2, P::Center, T::Tiled, {0, 0, 0}},
      {"Square", "town_square", 120, 70, 3, P::Center, T::Sliced, {-10, -10, 0}},
      {"CentreRoof", "town_centre_roof", 48, 32, 4, P::Bottom, T::Simple, {24, 40, 0}},
      {"Fountain", "town_fountain", 20, 20, 5, P::Center, T::Simple, {-10, -10, 0}},
      {"NorthGate", "town_gate", 36, 14, 4, P::Top, T::Simple, {0, 80, 0}},
      {"PierSteps", "town_pier_steps", 30, 12, 4, P::BottomLeft, T::Simple, {-120, -80, 0}},
  };
  ASSERT_EQ(map->children().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    engine::GameObject* go = map->children()[i];
    EXPECT_EQ(go->name(), rows[i].name);
    auto* sprite = go->GetComponent<uikit::UISprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->spriteName(), rows[i].sprite);
    EXPECT_NE(sprite->GetAtlasSprite(), nullptr) << "the map's atlas has no such sprite";
    EXPECT_EQ(sprite->width, rows[i].width);
    EXPECT_EQ(sprite->height, rows[i].height);
    EXPECT_EQ(sprite->depth, rows[i].depth);
    EXPECT_EQ(sprite->pivot, rows[i].pivot);
    EXPECT_EQ(sprite->type, rows[i].type);
    EXPECT_EQ(go->transform().localPosition, rows[i].at);
    EXPECT_EQ(go->layer(), QVMapManager::kMapLayer);
  }
  EXPECT_NEAR(map->children()[5]->transform().localEulerAngles().z, 45.0f, 0.01f);
}

// His guild's member rows show each member's VIP level: his own row his
// VIP 6, a made-up member's the one the server keeps for her; his row's
// power is his team's, as his city shows it.
TEST_F(StockAccountTest, HisGuildsMemberRowsShowEachMembersVipLevel) {
  ASSERT_TRUE(EnterAndOpen({"guild", &QVCityMainScreen::m_guildBtn, true, ""}));
  auto ofRow = [](const std::string& name, const char* path) {
    for (uikit::UILabel* l : engine::FindObjectsOfType<uikit::UILabel>())
      if (l->gameObject()->name() == "Name" && l->plainText() == name && l->gameObject()->activeInHierarchy())
        if (engine::GameObject* go = l->gameObject()->parent()->Find(path))
          return go->GetComponent<uikit::UILabel>()->plainText();
    return std::string("<no row>");
  };
  EXPECT_EQ(ofRow(testkit::kLongTimeName, "Vip/Label"), "6");
  EXPECT_EQ(ofRow("Hesk Dunmore", "Vip/Label"), "4");
  EXPECT_EQ(ofRow("Pell Yarrow", "Vip/Label"), "0");
  ASSERT_NE(QVCityMainScreen::Get(), nullptr);
  EXPECT_EQ(ofRow(testkit::kLongTimeName, "Finghting"), Text(QVCityMainScreen::Get()->m_powerLabel));
}

// His friends' rows show their VIP levels and the power of their teams: the
// figure the client's own formula gives their creatures.
TEST_F(StockAccountTest, HisFriendsRowsShowTheirVipLevelsAndTheirTeamsPower) {
  ASSERT_TRUE(EnterAndOpen({"friends", &QVCityMainScreen::m_friendBtn, true, "Ysolde"}));
  struct Friend {
    const char* account;
    const char* name;
    const char* vip;
  };
  for (const Friend& f : {Friend{testkit::kLongTimeFriends[0], "Ysolde", "3"}, Friend{testkit::kLongTimeFriends[1], "Brannoch", "1"}}) {
    SCOPED_TRACE(f.name);
    const testkit::DevAccount acc = *dev.Account(f.account);
    // Her adventure team: its first three creatures.
    int32_t power = 0;
    for (size_t i = 0; i < 3 && i < acc.game.creatures.size(); ++i)
      power += QVCharacterDataMgr::SharedInstance()->GetPetPowerNum(acc.game.creatures[i]);
    ASSERT_GT(power, 0);
    auto text = [](engine::GameObject* row, const char* path) {
      engine::GameObject* go = row->Find(path);
      auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
      return label ? label->plainText() : std::string("<none>");
    };
    engine::GameObject* row = nullptr;
    for (QVFriendItem* item : engine::FindObjectsOfType<QVFriendItem>())
      if (text(item->gameObject(), "Name") == f.name) row = item->gameObject();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text(row, "Vip"), f.vip);
    EXPECT_EQ(text(row, "Fight"), std::to_string(power));
  }
}

}  // namespace
}  // namespace city_test

namespace city_test {
namespace {

// His chat's face picker shows the game's faces, and a picked face goes into
// his message as the face's own token (the text the chat line draws as it).
TEST_F(StockAccountTest, HisChatsFacesAreTheGamesAndAPickedOneGoesInAsItsToken) {
  QVCityMainScreen* city = EnterCity();
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(Tap(city->m_chattingBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return QVChatPanel::GetInstance() != nullptr; }));
  engine::Engine::RunFor(0.5);
  QVChatPanel* chat = QVChatPanel::GetInstance();
  ASSERT_TRUE(Tap(chat->gameObject()->Find("WorldInput/FaceBtn")));
  engine::GameObject* grid = chat->gameObject()->Find("FacePanel/Grid");
  ASSERT_NE(grid, nullptr);
  std::vector<std::string> faces;
  for (engine::GameObject* item : grid->children())
    if (auto* face = item->GetComponent<QVChatSpriteItem>(); face && face->m_spriteItem) faces.push_back(face->m_spriteItem->spriteName());
  ASSERT_EQ(faces.size(), 32u);
  EXPECT_EQ(faces.front(), "{smile}");
  EXPECT_EQ(faces.back(), "{zap}");
  ASSERT_TRUE(Tap(grid->children().front()));
  EXPECT_EQ(chat->m_worldInput->value(), "{smile}");
}

}  // namespace
}  // namespace city_test
