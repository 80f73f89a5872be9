#include "app/front/screen_reader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/activities/qv_activity_ing_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/config/qv_config_load.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/layout.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/component_kinds.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"

namespace front {
namespace {

// A window with an account field and a VIP level, whose figure sits in a
// label named only "Name".
constexpr const char* kWindow = R"({
  "name": "AccountWindow_UI Root",
  "children": [{
    "name": "Camera",
    "components": [{"kind": "Camera"}],
    "children": [
      {"name": "Panel", "components": [{"kind": "UIPanel", "depth": 1}], "children": [
        {"name": "AccountInput", "position": [0, 100, 0], "components": [
            {"kind": "UISprite", "width": 200, "height": 40, "depth": 2},
            {"kind": "BoxCollider"},
            {"kind": "UIInput"}],
          "children": [{"name": "Label", "components": [{"kind": "UILabel", "depth": 3}]}]},
        {"name": "VipLv", "position": [0, -100, 0], "children": [
            {"name": "Name", "components": [{"kind": "UILabel", "text": "3"}]}]}
      ]}
    ]
  }]
})";

class ScreenReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    uikit::TouchDriver::Reset();
    // Texts another suite left loaded would change which names are the game's words.
    uikit::Localization::Reset();
    uikit::RegisterComponentKinds();
    if (!engine::ComponentRegistry::IsRegistered("Camera")) {
      // Cameras draw in their depth's order, as the client's layouts set it.
      engine::ComponentRegistry::Register<engine::Camera>(
          "Camera", [](engine::Camera& c, const nlohmann::json& p) { c.depth = engine::ReadNumber(p, "depth", c.depth); });
      ownsCamera_ = true;
    }
    root_ = engine::Layout::Build(kWindow, "AccountWindow.json");
    ASSERT_NE(root_, nullptr);
  }
  void TearDown() override {
    engine::Engine::Reset();
    if (ownsCamera_) engine::ComponentRegistry::Unregister("Camera");
  }

  engine::GameObject* root_ = nullptr;
  bool ownsCamera_ = false;
};

// The texts of a window's numbered buttons, in their order.
std::vector<std::string> TapTexts(const Window& w) {
  std::vector<std::string> out;
  for (const Tappable& t : w.tappables) out.push_back(t.text);
  return out;
}

TEST_F(ScreenReaderTest, ATypedFigureReadsAsTypedWhileALabelsFigureTakesItsHoldersName) {
  ScreenReader reader;
  ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top) << uikit::DumpTree(root_);
  ASSERT_EQ(model.top->tappables.size(), 1u) << uikit::DumpTree(root_);
  EXPECT_EQ(model.top->tappables[0].text, "Account: ");
  const auto& texts = model.top->texts;
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Vip Lv: 3"), texts.end());

  reader.Seen();
  std::string why;
  ASSERT_TRUE(reader.TapNumber(model.top->tappables[0].number, &why)) << why;
  reader.Type("7");
  model = reader.Read("test");
  ASSERT_TRUE(model.top);
  ASSERT_EQ(model.top->tappables.size(), 1u);
  EXPECT_TRUE(model.top->tappables[0].focused);
  EXPECT_EQ(model.top->tappables[0].text, "Account: 7");
}

// A creature's figures in labels named for them, no caption beside them,
// an empty team slot, and the chat's input with a face picked into it.
constexpr const char* kFigures = R"({
  "name": "FiguresWindow_UI Root",
  "children": [{
    "name": "Camera",
    "components": [{"kind": "Camera", "depth": 3}],
    "children": [
      {"name": "Panel", "components": [{"kind": "UIPanel", "depth": 1}], "children": [
        {"name": "HpLabel", "position": [0, 200, 0], "components": [{"kind": "UILabel", "text": "22/22"}]},
        {"name": "PpLabel", "position": [0, 170, 0], "components": [{"kind": "UILabel", "text": "15/15"}]},
        {"name": "VipLabel", "position": [0, 140, 0], "components": [{"kind": "UILabel", "text": "0"}]},
        {"name": "LV", "position": [0, 110, 0], "components": [{"kind": "UILabel", "text": "20"}]},
        {"name": "Fight", "position": [0, 80, 0], "components": [{"kind": "UILabel", "text": "1234"}]},
        {"name": "GoldBox", "position": [0, 50, 0], "components": [{"kind": "UILabel", "text": "7"}]},
        {"name": "CountDownLabel", "position": [0, -10, 0], "components": [{"kind": "UILabel", "text": "00:14:48"}]},
        {"name": "Book", "position": [0, 20, 0], "children": [
            {"name": "MapHomeNumCaption", "position": [-100, 0, 0], "components": [{"kind": "UILabel", "text": "Handbook No."}]},
            {"name": "MapHomeNum", "components": [{"kind": "UILabel", "text": "1"}]}]},
        {"name": "Grade", "position": [200, 20, 0], "children": [
            {"name": "LevelCaption", "position": [-60, 0, 0], "components": [{"kind": "UILabel", "text": "Lv."}]},
            {"name": "Level", "components": [{"kind": "UILabel", "text": "37"}]}]},
        {"name": "Slot1", "position": [-200, -100, 0], "components": [
            {"kind": "UISprite", "width": 60, "height": 60, "depth": 2, "spriteName": "slot_empty"}, {"kind": "BoxCollider"}, {"kind": "UIButton"}]},
        {"name": "ChatInput", "position": [0, -200, 0], "components": [
            {"kind": "UISprite", "width": 300, "height": 40, "depth": 2},
            {"kind": "BoxCollider"},
            {"kind": "UIInput"}],
          "children": [{"name": "Label", "components": [{"kind": "UILabel", "depth": 3}]}]}
      ]}
    ]
  }]
})";

// A figure named by its label reads in the game's own spelling of that
// name, as its captions elsewhere write it; a level captioned "Lv." reads as
// the game's level text ("Lv.37"); an empty slot and a picked face
// read as a player says them.
TEST_F(ScreenReaderTest, FiguresReadInTheGamesSpellingAndFacesAndEmptySlotsInWords) {
  root_->SetActive(false);
  uikit::Localization::Set("en", {{"HP_EX", "HP"}, {"ACTIVITY_TITLE_609", "PP: {0}"}, {"VIP_LV", "VIP {0}"}, {"LEVEL", "Lv.{0}"},
                                  {"ARENA_TITLE_11", "Power"}, {"ACTIVITY_TITLE_160", "Fight for {0} crystals?"},
                                  {"GOLD_BOX", "Gold box"}, {"FACE_0", "{smile}"},
                                  {"ACTIVITY_LEFT_TIME", "Time left:"}, {"COUNT_DOWN_SOON", "Count down"}});
  uikit::Localization::set_language("en");
  struct Restore {
    ~Restore() { uikit::Localization::Reset(); }
  } restore;
  engine::GameObject* window = engine::Layout::Build(kFigures, "FiguresWindow.json");
  ASSERT_NE(window, nullptr);
  window->Find("Camera/Panel/ChatInput")->GetComponent<uikit::UIInput>()->set_value("{smile} hi {frown}");
  ScreenReader reader;
  const ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top) << uikit::DumpTree(window);
  const auto& texts = model.top->texts;
  // An ordinary word keeps the layout's spelling: only abbreviations take the game's.
  for (const char* figure : {"HP: 22/22", "PP: 15/15", "VIP: 0", "Lv.20", "Power: 1234", "Gold Box: 7", "Handbook No. 1",
                             "Time left: 00:14:48", "Lv.37"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), figure), texts.end()) << figure << ": " << ::testing::PrintToString(texts);
  // "{frown}" is no face of the chat's: it stays as typed.
  EXPECT_EQ(TapTexts(*model.top), (std::vector<std::string>{"Empty slot", "Chat: (smile) hi {frown}"}));
}

// Figures the layout captions with the game's words: a level captioned by
// the level text's own word, a talent's level of its most, and a price.
constexpr const char* kCaptionedFigures = R"({
  "name": "CaptionedWindow_UI Root",
  "children": [{
    "name": "Camera",
    "components": [{"kind": "Camera", "depth": 3}],
    "children": [
      {"name": "Panel", "components": [{"kind": "UIPanel", "depth": 1}], "children": [
        {"name": "Title", "position": [0, 200, 0], "components": [{"kind": "UILabel", "text": "Trainer", "depth": 2}]},
        {"name": "LvLabel", "position": [0, 100, 0], "components": [{"kind": "UILabel", "text": "37", "depth": 2}]},
        {"name": "LvLabelCaption", "position": [-60, 100, 0], "components": [{"kind": "UILabel", "text": "Lv.", "depth": 2}]},
        {"name": "Talent", "position": [0, 50, 0], "children": [
            {"name": "Lv", "components": [{"kind": "UILabel", "text": "0/2", "depth": 2}]},
            {"name": "LvCaption", "position": [-60, 0, 0], "components": [{"kind": "UILabel", "text": "Lv.", "depth": 2}]}]},
        {"name": "Book", "position": [0, 0, 0], "children": [
            {"name": "MapHomeNum", "components": [{"kind": "UILabel", "text": "7", "depth": 2}]},
            {"name": "MapHomeNumCaption", "position": [-100, 0, 0], "components": [{"kind": "UILabel", "text": "Handbook No.", "depth": 2}]}]},
        {"name": "PriceLabel", "position": [0, -50, 0], "components": [{"kind": "UILabel", "text": "20", "depth": 2}]},
        {"name": "PriceLabelCaption", "position": [-60, -50, 0], "components": [{"kind": "UILabel", "text": "Price", "depth": 2}]}
      ]}
    ]
  }]
})";

// A level the layout captions with the level text's word reads as the game
// writes a level ("Lv.37"), not as a caption and its figure ("Lv.: 37"); a
// number sign's caption keeps its space, and none of them is a stand-in.
TEST_F(ScreenReaderTest, ALevelCaptionedByTheLevelWordReadsAsTheLevelText) {
  root_->SetActive(false);
  uikit::Localization::Set("en", {{"LEVEL", "Lv.{0}"}});
  uikit::Localization::set_language("en");
  struct Restore {
    ~Restore() { uikit::Localization::Reset(); }
  } restore;
  engine::GameObject* window = engine::Layout::Build(kCaptionedFigures, "CaptionedWindow.json");
  ASSERT_NE(window, nullptr);
  ScreenReader reader;
  const ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top) << uikit::DumpTree(window);
  EXPECT_EQ(model.top->texts, (std::vector<std::string>{"Lv.37", "Lv.0/2", "Handbook No. 7", "Price: 20"}));
  for (const Fallback& f : reader.fallbacks()) ADD_FAILURE() << KindName(f.kind) << ": " << f.shown;
}

// A shop panel with a camera of its own, opened inside the window root's
// camera (as the UI system parents its panels): the root's camera reaches
// the panel's buttons too.
constexpr const char* kNestedWindows = R"({
  "name": "UIWindowRoot",
  "children": [{
    "name": "Camera",
    "components": [{"kind": "Camera", "depth": 1}],
    "children": [
      {"name": "Panel", "components": [{"kind": "UIPanel", "depth": 1}], "children": [
        {"name": "Market", "position": [-300, 200, 0], "components": [
            {"kind": "UISprite", "width": 80, "height": 40, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}]}]},
      {"name": "ShopPanel", "children": [{
        "name": "Camera",
        "components": [{"kind": "Camera", "depth": 5}],
        "children": [{"name": "Panel", "components": [{"kind": "UIPanel", "depth": 10}], "children": [
          {"name": "Buy", "position": [0, 0, 0], "components": [
              {"kind": "UISprite", "width": 120, "height": 40, "depth": 11}, {"kind": "BoxCollider"}, {"kind": "UIButton"}],
            "children": [{"name": "Label", "components": [{"kind": "UILabel", "text": "Buy", "depth": 12}]}]}]}]}]}
    ]
  }]
})";

TEST_F(ScreenReaderTest, AButtonReachedThroughTwoCamerasIsNumberedOnceInTheWindowAbove) {
  root_->SetActive(false);  // the account window is not open here
  engine::GameObject* root = engine::Layout::Build(kNestedWindows, "UIWindowRoot.json");
  ASSERT_NE(root, nullptr);
  ScreenReader reader;
  const ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top) << uikit::DumpTree(root);
  const std::vector<std::string> top = TapTexts(*model.top);
  std::vector<std::string> behind;
  for (const Window& w : model.behind)
    for (const std::string& t : TapTexts(w)) behind.push_back(t);
  EXPECT_EQ(top, std::vector<std::string>{"Buy"});
  EXPECT_EQ(std::count(behind.begin(), behind.end(), "Buy"), 0) << "behind: " << ::testing::PrintToString(behind);
  EXPECT_EQ(std::count(behind.begin(), behind.end(), "Market"), 1) << "behind: " << ::testing::PrintToString(behind);
}

// A window of worded buttons in a row, its camera at `depth`.
std::string ButtonRow(std::string_view window, int depth, const std::vector<std::string>& words) {
  std::string buttons;
  for (size_t i = 0; i < words.size(); ++i)
    buttons += fmt::format(R"({}{{"name": "{}Btn", "position": [{}, -250, 0], "components": [
        {{"kind": "UISprite", "width": 100, "height": 40, "depth": 2}}, {{"kind": "BoxCollider"}}, {{"kind": "UIButton"}}],
      "children": [{{"name": "Label", "components": [{{"kind": "UILabel", "text": "{}", "depth": 3}}]}}]}})",
                           i ? ", " : "", words[i], -300 + 150 * static_cast<int>(i), words[i]);
  return fmt::format(R"({{"name": "{}_UI Root", "children": [{{"name": "Camera",
    "components": [{{"kind": "Camera", "depth": {}}}],
    "children": [{{"name": "Panel", "components": [{{"kind": "UIPanel", "depth": {}}}], "children": [{}]}}]}}]}})",
                     window, depth, depth, buttons);
}

// A number typed against one screen taps what it stood for there: when a
// window closes by itself before the Enter (a switch window at the end of a
// live turn's count-down) the tap is refused, never sent to what took the
// number on the screen left behind.
TEST_F(ScreenReaderTest, ANumberTypedBeforeTheScreenChangedTapsWhatItStoodForOrNothing) {
  root_->SetActive(false);
  engine::GameObject* battle = engine::Layout::Build(ButtonRow("Battle", 1, {"Run", "Speed", "Manual"}), "Battle.json");
  engine::GameObject* change = engine::Layout::Build(ButtonRow("CharacterChangeWindow", 5, {"Close", "Back", "Replace"}), "Change.json");
  ASSERT_NE(battle, nullptr);
  ASSERT_NE(change, nullptr);
  std::map<std::string, int> taps;
  for (engine::GameObject* root : {battle, change})
    for (const char* name : {"RunBtn", "SpeedBtn", "ManualBtn", "CloseBtn", "BackBtn", "ReplaceBtn"})
      if (engine::GameObject* go = root->Find(std::string("Camera/Panel/") + name))
        uikit::UIEventListener::SetClick(go, [&taps, name](engine::GameObject*) { ++taps[name]; });
  ScreenReader reader;
  ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top);
  ASSERT_EQ(TapTexts(*model.top), (std::vector<std::string>{"Close", "Back", "Replace"})) << uikit::DumpTree(change);
  reader.Seen();
  const ScreenReader::Numbering typedAt = reader.numbering();

  // The window goes; the battle's own buttons take its numbers.
  engine::Destroy(change);
  engine::Engine::RunFor(0.1);
  model = reader.Read("test");
  ASSERT_TRUE(model.top);
  ASSERT_EQ(TapTexts(*model.top), (std::vector<std::string>{"Run", "Speed", "Manual"}));
  reader.Seen();
  std::string why;
  EXPECT_FALSE(reader.TapNumber(3, typedAt, &why));
  EXPECT_EQ(why, "[3] is gone");
  EXPECT_EQ(taps["ManualBtn"], 0);

  // Typed against the screen as it is now, the number taps what it shows.
  EXPECT_TRUE(reader.TapNumber(3, reader.numbering(), &why)) << why;
  EXPECT_EQ(taps["ManualBtn"], 1);
}

// A window of two wordless pictures: one named `first` (what it stands for),
// and a slot named by its place, "4".
std::string TwoPictures(std::string_view window, std::string_view first) {
  return fmt::format(R"({{
  "name": "{}_UI Root",
  "children": [{{
    "name": "Camera",
    "components": [{{"kind": "Camera", "depth": 1}}],
    "children": [{{"name": "Panel", "components": [{{"kind": "UIPanel", "depth": 1}}], "children": [
      {{"name": "{}", "position": [-200, 0, 0], "components": [
          {{"kind": "UISprite", "width": 40, "height": 40, "depth": 2}}, {{"kind": "BoxCollider"}}, {{"kind": "UIButton"}}]}},
      {{"name": "4", "position": [200, 0, 0], "components": [
          {{"kind": "UISprite", "width": 40, "height": 40, "depth": 2}}, {{"kind": "BoxCollider"}}, {{"kind": "UIButton"}}]}}]}}]
  }}]
}})",
                     window, first);
}

// The two pictures' texts as the top window reads them, sorted.
std::vector<std::string> PictureTaps(std::string_view window, std::string_view first) {
  engine::GameObject* root = engine::Layout::Build(TwoPictures(window, first), std::string(window) + ".json");
  if (!root) return {"no layout"};
  ScreenReader reader;
  const ScreenModel model = reader.Read("test");
  if (!model.top) return {"no top window"};
  std::vector<std::string> taps = TapTexts(*model.top);
  std::sort(taps.begin(), taps.end());
  return taps;
}

// The map's area line says what the trainer is doing in words, and nothing
// while he stands, walks or has just arrived.
TEST(TrainerDoing, ReadsAsAPlayersWords) {
  using S = QVSceneDataMgr::PlayerState;
  const std::pair<S, const char*> cases[] = {{S::Birth, ""},
                                             {S::Normal, ""},
                                             {S::EnterBattle, "about to battle"},
                                             {S::TaskPathfinding, "walking to the task"},
                                             {S::IsFishing, "fishing"}};
  for (const auto& [state, words] : cases) EXPECT_EQ(TrainerDoing(state), words) << static_cast<int>(state);
}

TEST_F(ScreenReaderTest, AMapPointNamedByItsAreaReadsAsTheAreasName) {
  root_->SetActive(false);
  auto table = std::make_shared<LocalDataProto::QVLocalSceneInfo>();
  table->m_VXAreaInfoList.emplace_back().m_id = 110000005;
  table->m_VXAreaInfoList.back().m_areaName = "Gloamfen Reach";
  auto& tables = QVConfigTables::Instance();
  const auto kept = std::exchange(tables.scene, table);
  struct Restore {
    std::shared_ptr<const LocalDataProto::QVLocalSceneInfo> scene;
    ~Restore() { QVConfigTables::Instance().scene = scene; }
  } restore{kept};
  // The world map's points are pictures named by the areas they stand for.
  EXPECT_EQ(PictureTaps("MapWindow", "110000005"), (std::vector<std::string>{"4", "Gloamfen Reach"}));
}

TEST_F(ScreenReaderTest, AnEventsRowNamedByItsEventReadsAsTheEventsName) {
  root_->SetActive(false);
  QVActivityIngMgr* events = QVActivityIngMgr::Instance();
  if (!events) events = QVUISystem::Instance()->CreateUIMgr<QVActivityIngMgr>();
  ASSERT_NE(events, nullptr);
  ActivityIngXml_1 ladder;
  ladder.activityId = 510001;
  ladder.activityName = "Tidewatch Ladder";
  struct Restore {
    QVActivityIngMgr* events;
    std::map<int, ActivityIngXml_1> rows;
    ~Restore() { events->m_ActivityIngXml_1 = std::move(rows); }
  } restore{events, std::exchange(events->m_ActivityIngXml_1, {{1, ladder}})};
  // The events list's rows are banners named by their events.
  EXPECT_EQ(PictureTaps("QVActivityIng", "510001"), (std::vector<std::string>{"4", "Tidewatch Ladder"}));
}

// A chooser panel over a full-screen cover that closes it, as a settings
// page opens its portrait list: the panel covers the cover's centre, and a
// player closes it by a tap outside the panel.
constexpr const char* kCoveredClose = R"({
  "name": "SettingWindow_UI Root",
  "children": [{
    "name": "Camera",
    "components": [{"kind": "Camera", "depth": 1}],
    "children": [{"name": "Panel", "components": [{"kind": "UIPanel", "depth": 1}], "children": [
      {"name": "CoverBackground", "components": [
          {"kind": "UISprite", "width": 1280, "height": 720, "depth": 2}, {"kind": "BoxCollider"}]},
      {"name": "Chooser", "components": [
          {"kind": "UISprite", "width": 600, "height": 400, "depth": 3}, {"kind": "BoxCollider"}],
        "children": [{"name": "Pick", "components": [
            {"kind": "UISprite", "width": 100, "height": 40, "depth": 4}, {"kind": "BoxCollider"}, {"kind": "UIButton"}],
          "children": [{"name": "Label", "components": [{"kind": "UILabel", "text": "Pick", "depth": 5}]}]}]}]}]
  }]
})";

TEST_F(ScreenReaderTest, ACoverHiddenBehindAPanelAtItsCentreIsListedAndTappedOutsideThePanel) {
  root_->SetActive(false);
  engine::GameObject* window = engine::Layout::Build(kCoveredClose, "SettingWindow.json");
  ASSERT_NE(window, nullptr);
  engine::GameObject* cover = window->Find("Camera/Panel/CoverBackground");
  ASSERT_NE(cover, nullptr);
  int closed = 0;
  uikit::UIEventListener::SetClick(cover, [&closed](engine::GameObject*) { ++closed; });
  ScreenReader reader;
  const ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top) << uikit::DumpTree(window);
  const std::vector<std::string> taps = TapTexts(*model.top);
  int coverNumber = 0;
  for (const Tappable& t : model.top->tappables)
    if (t.text == "Cover Background") coverNumber = t.number;
  ASSERT_NE(coverNumber, 0) << ::testing::PrintToString(taps);
  EXPECT_NE(std::find(taps.begin(), taps.end(), "Pick"), taps.end());
  reader.Seen();
  std::string why;
  ASSERT_TRUE(reader.TapNumber(coverNumber, &why)) << why;
  EXPECT_EQ(closed, 1);
}

// A shop window as its layout stands before the game fills it: a title, a
// tab with words, a picture-only close cross, a wordless button, a stand-in
// text that is a key, a button named by an id, a price: 200 by a coin, and
// figures with their captions (one ending with its colon already).
constexpr const char* kShop = R"({
  "name": "ShopWindow_UI Root",
  "children": [{
    "name": "Camera",
    "components": [{"kind": "Camera", "depth": 1}],
    "children": [{"name": "Panel", "components": [{"kind": "UIPanel", "depth": 1}], "children": [
      {"name": "Title", "position": [0, 300, 0], "components": [{"kind": "UILabel", "text": "Trader", "depth": 2}]},
      {"name": "GoodsTab", "position": [-400, 200, 0], "components": [
          {"kind": "UISprite", "width": 100, "height": 40, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}],
        "children": [{"name": "Label", "components": [{"kind": "UILabel", "text": "Goods", "depth": 3}]}]},
      {"name": "CloseBtn", "position": [500, 300, 0], "components": [
          {"kind": "UISprite", "spriteName": "btn_close", "width": 40, "height": 40, "depth": 2}, {"kind": "BoxCollider"},
          {"kind": "UIButton"}]},
      {"name": "TupoBtn", "position": [-200, 200, 0], "components": [
          {"kind": "UISprite", "width": 100, "height": 40, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}]},
      {"name": "30001", "position": [0, 200, 0], "components": [
          {"kind": "UISprite", "width": 100, "height": 40, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}]},
      {"name": "Tip", "position": [0, 0, 0], "components": [{"kind": "UILabel", "text": "SHOP_TIP_3", "depth": 2}]},
      {"name": "Price", "position": [0, -100, 0], "children": [
          {"name": "Coin", "components": [{"kind": "UISprite", "spriteName": "common_icon_gold", "width": 30, "height": 30, "depth": 2}]},
          {"name": "Num", "components": [{"kind": "UILabel", "text": "200", "depth": 3}]},
          {"name": "AmountLabel", "components": [{"kind": "UILabel", "text": "5", "depth": 3}]}]},
      {"name": "ZzzNum", "position": [0, -150, 0], "components": [{"kind": "UILabel", "text": "4", "depth": 2}]},
      {"name": "Sleep", "position": [0, -200, 0], "children": [
          {"name": "Caption", "components": [{"kind": "UILabel", "text": "Naps", "depth": 2}]},
          {"name": "ZzzNum", "components": [{"kind": "UILabel", "text": "2", "depth": 2}]}]},
      {"name": "Tries", "position": [0, -300, 0], "children": [
          {"name": "TriesCaption", "components": [{"kind": "UILabel", "text": "Tries left:", "depth": 2}]},
          {"name": "TriesValue", "components": [{"kind": "UILabel", "text": "3/5", "depth": 2}]}]},
      {"name": "UsePanel", "position": [0, 5000, 0], "children": [
          {"name": "UseBtn", "components": [
              {"kind": "UISprite", "width": 100, "height": 40, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}],
            "children": [{"name": "Label", "components": [{"kind": "UILabel", "text": "Use", "depth": 3}]}]}]},
      {"name": "FadedTab", "position": [0, -250, 0], "components": [{"kind": "UISprite", "width": 100, "height": 40, "depth": 2, "alpha": 0}],
        "children": [{"name": "Label", "components": [{"kind": "UILabel", "text": "Hidden page", "depth": 3}]}]}
    ]}]
  }]
})";

TEST_F(ScreenReaderTest, WhatTheReaderStandsInForIsReportedAndWhatIsOutOfSightIsNotListed) {
  root_->SetActive(false);
  uikit::Localization::Set("en", {{"CLOSE", "Close"}, {"SHOP_TIP_3", "Goods change daily."}, {"NAPS", "Naps"}, {"AMOUNT", "Amount"}});
  uikit::Localization::set_language("en");
  auto table = std::make_shared<LocalDataProto::QVLocalItemList>();
  table->m_itemList.emplace_back().m_id = 100000001;
  table->m_itemList.back().m_name = "Gold";
  auto& tables = QVConfigTables::Instance();
  struct Restore {
    std::shared_ptr<const LocalDataProto::QVLocalItemList> items;
    ~Restore() {
      QVConfigTables::Instance().items = items;
      uikit::Localization::Reset();
    }
  } restore{std::exchange(tables.items, table)};
  engine::GameObject* window = engine::Layout::Build(kShop, "ShopWindow.json");
  ASSERT_NE(window, nullptr);
  ScreenReader reader;
  engine::LogCapture log;
  for (int frame = 0; frame < 3; ++frame) reader.Read("test");
  // The numbered button is no item: reading it, frame after frame, asks
  // the catalogue nothing, so its missing-id error does not flood the log.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "30001")) << log.Dump();
  const ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top) << uikit::DumpTree(window);
  EXPECT_EQ(model.top->name, "Trader");
  std::vector<std::string> taps = TapTexts(*model.top);
  std::sort(taps.begin(), taps.end());
  EXPECT_EQ(taps, (std::vector<std::string>{"30001", "Close", "Goods", "Tupo"}));
  EXPECT_EQ(model.top->texts, (std::vector<std::string>{"SHOP_TIP_3", "200 Gold", "Amount: 5", "Zzz Num: 4", "Naps: 2", "Tries left: 3/5"}));
  std::vector<std::string> fallbacks;
  for (const Fallback& f : reader.fallbacks()) {
    EXPECT_EQ(f.window, "Trader");
    fallbacks.push_back(std::string(KindName(f.kind)) + ": " + f.shown);
  }
  std::sort(fallbacks.begin(), fallbacks.end());
  EXPECT_EQ(fallbacks, (std::vector<std::string>{"bare id: 30001", "object name: Amount: 5", "object name: Tupo",
                                                 "object name: Zzz Num: 4", "raw text key: SHOP_TIP_3"}));
}

// Picture buttons whose words the layout draws beside them: a drop-down's
// closed button, a numbered place with its caption, and a picture in a row
// that holds another button too, which keeps its object's name.
constexpr const char* kDrawnBeside = R"({
  "name": "RuneWindow_UI Root",
  "children": [{
    "name": "Camera",
    "components": [{"kind": "Camera"}],
    "children": [{"name": "Panel", "components": [{"kind": "UIPanel", "depth": 1}], "children": [
      {"name": "Title", "position": [0, 250, 0], "components": [{"kind": "UILabel", "text": "Runes"}]},
      {"name": "SortBtn", "position": [-200, 150, 0], "children": [
        {"name": "BG", "components": [{"kind": "UISprite", "width": 120, "height": 40, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}]},
        {"name": "Label", "components": [{"kind": "UILabel", "text": "By stars", "depth": 3}]}]},
      {"name": "Pos1", "position": [0, 0, 0], "children": [
        {"name": "num", "components": [{"kind": "UILabel", "text": "1", "depth": 3}]},
        {"name": "Caption", "position": [-40, 0, 0], "components": [{"kind": "UILabel", "text": "Place", "depth": 3}]},
        {"name": "bg", "components": [{"kind": "UISprite", "width": 60, "height": 36, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}]}]},
      {"name": "Row", "position": [200, -150, 0], "children": [
        {"name": "Icon", "position": [-60, 0, 0], "components": [{"kind": "UISprite", "width": 40, "height": 40, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}]},
        {"name": "Name", "components": [{"kind": "UILabel", "text": "Ember rune", "depth": 3}]},
        {"name": "Go", "position": [60, 0, 0], "components": [{"kind": "UISprite", "width": 40, "height": 40, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}],
         "children": [{"name": "Label", "components": [{"kind": "UILabel", "text": "Wear", "depth": 3}]}]}]}
    ]}]
  }]
})";

TEST_F(ScreenReaderTest, APictureButtonReadsTheWordsDrawnBesideIt) {
  root_->SetActive(false);
  engine::GameObject* window = engine::Layout::Build(kDrawnBeside, "RuneWindow.json");
  ASSERT_NE(window, nullptr);
  ScreenReader reader;
  const ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top) << uikit::DumpTree(window);
  std::vector<std::string> taps = TapTexts(*model.top);
  std::sort(taps.begin(), taps.end());
  EXPECT_EQ(taps, (std::vector<std::string>{"By stars", "Icon", "Place: 1", "Wear"}));
  EXPECT_EQ(model.top->texts, (std::vector<std::string>{"Ember rune"}));
  ASSERT_EQ(reader.fallbacks().size(), 1u);
  EXPECT_EQ(reader.fallbacks()[0].shown, "Icon");
}

// A window whose first words are a line of its own ("Online") with a panel
// of its own on it, each with its Close.
constexpr const char* kTwinCloses = R"({
  "name": "FriendWindow_UI Root",
  "children": [{
    "name": "Camera",
    "components": [{"kind": "Camera"}],
    "children": [{"name": "Panel", "components": [{"kind": "UIPanel", "depth": 1}], "children": [
      {"name": "State", "position": [-200, 300, 0], "components": [{"kind": "UILabel", "text": "Online"}]},
      {"name": "Title", "position": [0, 250, 0], "components": [{"kind": "UILabel", "text": "Friends"}]},
      {"name": "CloseBtn", "position": [300, 250, 0], "components": [{"kind": "UISprite", "width": 60, "height": 40, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}],
       "children": [{"name": "Label", "components": [{"kind": "UILabel", "text": "Close", "depth": 3}]}]},
      {"name": "AddPanel", "position": [0, -100, 0], "children": [
        {"name": "Heading", "position": [0, 60, 0], "components": [{"kind": "UILabel", "text": "Add a friend", "depth": 3}]},
        {"name": "CloseBtn", "position": [150, 60, 0], "components": [{"kind": "UISprite", "width": 60, "height": 40, "depth": 2}, {"kind": "BoxCollider"}, {"kind": "UIButton"}],
         "children": [{"name": "Label", "components": [{"kind": "UILabel", "text": "Close", "depth": 3}]}]}]}
    ]}]
  }]
})";

// The window's Close names the window it closes, by its title, not by its
// first line; the panel's, read apart from it, stays as it reads.
TEST_F(ScreenReaderTest, TwinClosesNameWhatEachCloses) {
  root_->SetActive(false);
  engine::GameObject* window = engine::Layout::Build(kTwinCloses, "FriendWindow.json");
  ASSERT_NE(window, nullptr);
  ScreenReader reader;
  const ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top) << uikit::DumpTree(window);
  EXPECT_EQ(model.top->name, "Friends");
  std::vector<std::string> taps = TapTexts(*model.top);
  std::sort(taps.begin(), taps.end());
  EXPECT_EQ(taps, (std::vector<std::string>{"Close", "Close (Friends)"}));
}

// An item cell: the item the slot holds, with the amount its icon shows; an
// empty one, its frame.
TEST_F(ScreenReaderTest, AnItemCellReadsAsItsItemWithItsAmount) {
  root_->SetActive(false);
  auto table = std::make_shared<LocalDataProto::QVLocalItemList>();
  table->m_itemList.emplace_back().m_id = 200001;
  table->m_itemList.back().m_name = "[00ff00]Potion[-]";
  auto& tables = QVConfigTables::Instance();
  struct Restore {
    std::shared_ptr<const LocalDataProto::QVLocalItemList> items;
    ~Restore() { QVConfigTables::Instance().items = items; }
  } restore{std::exchange(tables.items, table)};
  engine::GameObject* window = engine::Layout::Build(TwoPictures("BagWindow", "Cell"), "BagWindow.json");
  ASSERT_NE(window, nullptr);
  engine::GameObject* cell = window->Find("Camera/Panel/Cell");
  ASSERT_NE(cell, nullptr);
  auto* slot = cell->AddComponent<QVUIItemReviewSlot>();
  auto* icons = engine::GameObject::Create("IconSet", cell)->AddComponent<QVUIItemIconSet>();
  engine::GameObject* amount = engine::GameObject::Create("AmountLabel", icons->gameObject());
  icons->m_amountLabel = amount->AddComponent<uikit::UILabel>();
  icons->m_amountLabel->set_text("2");
  slot->m_itemIconSetCS = icons;
  slot->m_itemData = std::make_shared<QVUIItemBaseItem>();
  slot->m_itemData->m_pbItem = std::make_shared<protocol::ItemMsg>();
  slot->m_itemData->m_pbItem->itemId = 200001;
  slot->m_itemData->m_pbItem->itemCount = 2;
  // The other place holds no item: it shows its empty frame.
  window->Find("Camera/Panel/4")->AddComponent<QVUIItemReviewSlot>();
  ScreenReader reader;
  const ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top) << uikit::DumpTree(window);
  std::vector<std::string> taps = TapTexts(*model.top);
  std::sort(taps.begin(), taps.end());
  EXPECT_EQ(taps, (std::vector<std::string>{"Empty slot", "Potion \u00d72"}));
  EXPECT_TRUE(std::none_of(reader.fallbacks().begin(), reader.fallbacks().end(),
                           [](const Fallback& f) { return f.shown.find("Potion") != std::string::npos; }));
}

// A reward cell writes the amount in its name label, under the item's name
// (a won battle's loot) or alone beside the picture (a level's drops): the
// reader reads the item with its amount either way, as a label, gold's
// "120G" as every other amount.
TEST_F(ScreenReaderTest, ARewardCellReadsAsItsItemWithTheAmountItsLabelWrites) {
  root_->SetActive(false);
  auto table = std::make_shared<LocalDataProto::QVLocalItemList>();
  for (auto [id, name] : {std::pair<int32_t, const char*>{100000001, "Gold"}, {200001, "[00ff00]Potion[-]"}}) {
    table->m_itemList.emplace_back().m_id = id;
    table->m_itemList.back().m_name = name;
  }
  auto& tables = QVConfigTables::Instance();
  struct Restore {
    std::shared_ptr<const LocalDataProto::QVLocalItemList> items;
    ~Restore() { QVConfigTables::Instance().items = items; }
  } restore{std::exchange(tables.items, table)};
  engine::GameObject* window = engine::Layout::Build(TwoPictures("LootWindow", "Gold"), "LootWindow.json");
  ASSERT_NE(window, nullptr);
  auto reward = [&](const char* path, int32_t itemId, const char* text) {
    engine::GameObject* cell = window->Find(path);
    auto* slot = cell->AddComponent<QVUIItemRewardSlot>();
    slot->m_itemData = std::make_shared<QVUIItemBaseItem>();
    slot->m_itemData->m_pbItem = std::make_shared<protocol::ItemMsg>();
    slot->m_itemData->m_pbItem->itemId = itemId;
    slot->m_nameLabel = engine::GameObject::Create("NameLabel", cell)->AddComponent<uikit::UILabel>();
    slot->m_nameLabel->set_text(text);
  };
  reward("Camera/Panel/Gold", 100000001, "[ffd700]Gold[-]\n120G");
  reward("Camera/Panel/4", 200001, "x1");
  ScreenReader reader;
  const ScreenModel model = reader.Read("test");
  ASSERT_TRUE(model.top) << uikit::DumpTree(window);
  // Read as what was won, not as buttons that do nothing.
  EXPECT_TRUE(TapTexts(*model.top).empty()) << ::testing::PrintToString(TapTexts(*model.top));
  const std::vector<std::string>& texts = model.top->texts;
  for (const char* cell : {"Gold \u00d7120", "Potion \u00d71"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), cell), texts.end()) << cell << ": " << ::testing::PrintToString(texts);
}

// A toast stays on the screen a few seconds of the game's clock after it
// fades, then clears.
TEST_F(ScreenReaderTest, AToastClearsAFewSecondsAfterItFades) {
  engine::GameObject* toast = engine::GameObject::Create("PopupWindow_UI Root");
  engine::GameObject::Create("Content", toast)->AddComponent<uikit::UILabel>()->set_text("Not enough gold");
  toast->AddComponent<QVPopupWindow>();
  ASSERT_EQ(QVPopupWindow::m_self, toast->GetComponent<QVPopupWindow>());
  ScreenReader reader;
  EXPECT_EQ(reader.Read("test").toast, "Not enough gold");
  toast->SetActive(false);  // faded out
  engine::Engine::RunFor(3);
  EXPECT_EQ(reader.Read("test").toast, "Not enough gold") << "a toast that faded just now";
  engine::Engine::RunFor(2);
  EXPECT_EQ(reader.Read("test").toast, "");
}

}  // namespace
}  // namespace front
