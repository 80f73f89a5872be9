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
#include "client/config/qv_config_load.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine.h"
#include "platform/engine/layout.h"
#include "platform/events/messenger.h"
#include "platform/uikit/component_kinds.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/touch.h"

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

TEST_F(ScreenReaderTest, AMapPointNamedByItsAreaReadsAsTheAreasName) {
  root_->SetActive(false);
  auto table = std::make_shared<LocalDataProto::QVLocalSceneInfo>();
  table->m_VXAreaInfoList.emplace_back().m_id = 110000002;
  table->m_VXAreaInfoList.back().m_areaName = "Gloamfen Reach";
  auto& tables = QVConfigTables::Instance();
  const auto kept = std::exchange(tables.scene, table);
  struct Restore {
    std::shared_ptr<const LocalDataProto::QVLocalSceneInfo> scene;
    ~Restore() { QVConfigTables::Instance().scene = scene; }
  } restore{kept};
  // The world map's points are pictures named by the areas they stand for.
  EXPECT_EQ(PictureTaps("MapWindow", "110000002"), (std::vector<std::string>{"4", "Gloamfen Reach"}));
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

}  // namespace
}  // namespace front
