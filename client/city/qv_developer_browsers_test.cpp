// The developers' item, NPC and trainer-model browsers (built with the
// developer option only), opened through their start-up entries and driven
// by touches on the virtual clock.
#ifdef QV_DEVELOPER_TOOLS
#include "client/city/qv_developer_browsers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/startup/city_test_support.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_screens.h"
#include "client/config/qv_config_load.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/engine.h"
#include "platform/uikit/touch.h"

namespace {

// Both id searches expect this text, "please enter a correct ID", when the input doesn't read as a
// whole number, such as "Tidewort" or an empty field. A number that matches no row gets its own
// "not found" message instead.
constexpr const char* kWrongId = "请输入正确的ID！";

class BrowserTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    QVAvatarMgr::Release();
    CityTest::SetUp();
  }
  void TearDown() override {
    QVAvatarMgr::SetStandInModelForTests("");
    CityTest::TearDown();
  }
  // Models without a bundle of their own stand in as this one.
  static void StandInModel(const std::string& name) { QVAvatarMgr::SetStandInModelForTests(name); }
  // Opens a browser the way the program does and finds its window by name under the UI parent. Any
  // missing step gives null, so callers assert on the result before using it.
  template <class T>
  T* Open(QVScreens::DeveloperBrowser kind, const char* asset) {
    if (!QVScreens::Installed()) return nullptr;
    QVScreens::Get().OpenDeveloperBrowser(kind);
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    // An instantiated window carries "(Clone)" after its asset name, so "NpcCheckWindow" is looked
    // up as "NpcCheckWindow(Clone)". The name is passed without the folder that kAsset has in
    // front.
    engine::GameObject* go = parent ? parent->FindChild(std::string(asset) + "(Clone)") : nullptr;
    T* browser = go ? go->GetComponent<T>() : nullptr;
    engine::Engine::RunFor(0.1);  // first active
    return browser;
  }
  static std::string Label(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* l = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return l ? l->text() : "<none>";
  }
  // The message box's text while it shows, else "".
  static std::string Message(const engine::Handle<uikit::UISprite>& box) {
    // A hidden box reads as "" whatever its label last said, so comparing with "" checks that no
    // message is showing.
    return box && box->gameObject()->activeSelf() ? Label(box->gameObject(), "Label") : "";
  }
  static float Yaw(engine::GameObject* model) {
    // fmod keeps the sign of its first argument: -100 stays -100 and is lifted to 260 below. The
    // result lies in 0 to 360, so angles can be compared directly.
    const float y = std::fmod(model->transform().localEulerAngles().y, 360.0f);
    return y < 0 ? y + 360 : y;
  }
  // A drag across the turn control, `dx` pixels to the right.
  static void DragAcross(engine::GameObject* box, float dx) {
    const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(box);
    uikit::TouchDriver::Drag(from, {from.x + dx, from.y}, 4);
  }
};

// ---- items ----

class ItemBrowserTest : public BrowserTest {
 protected:
  // The browser over an item table of `count` items.
  void OpenWith(int count) {
    auto table = std::make_shared<LocalDataProto::QVLocalItemList>();
    for (int k = 1; k <= count; ++k) {
      LocalDataProto::QVLocalItemInfo row;
      // Ids run from 880001 upwards, so taking 880000 off gives the item's place in the table,
      // counted from 1. Lines() relies on the same base.
      row.m_id = 880000 + k;
      row.m_name = "Dew Pebble " + std::to_string(k);
      row.m_desc = "A pebble of the dew field, kind " + std::to_string(k);
      table->m_itemList.push_back(row);
    }
    // The table has to be in place before the browser opens, because the browser fills its list
    // from it while starting.
    QVConfigTables::Instance().items = table;
    w = Open<QVItemIconCheck>(QVScreens::DeveloperBrowser::Items, "ItemIconCheckWindow");
    // A fatal assertion in a helper leaves only the helper. The tests therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE, so they don't go on with a null w.
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->m_UIWarpContent);
  }
  // The item ids the list's lines show, top line first (last digit only).
  std::vector<std::vector<int>> Lines() const {
    std::vector<std::vector<int>> out;
    for (engine::GameObject* line : w->m_UIWarpContent->gameObject()->children()) {
      std::vector<int> ids;
      for (engine::GameObject* cell : line->children()) ids.push_back(std::stoi(Label(cell, "ID")) - 880000);
      out.push_back(ids);
    }
    return out;
  }
  // The result tells whether the button could be tapped, not whether the id was found; that shows
  // in the message and the offset.
  bool Search(const std::string& text) {
    w->m_Input->set_value(text);
    return Tap(w->gameObject()->FindChild("SearchBtn"));
  }
  QVItemIconCheck* w = nullptr;
};

TEST_F(ItemBrowserTest, LinesOfThreeWrapToTheStart) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(7));
  // Lines count downwards from 0 as negative indices. The last line is (7 - 1) / 3 = 2, hence -2.
  EXPECT_EQ(w->m_UIWarpContent->minIndex, -2) << "7 items make 3 lines";
  EXPECT_EQ(w->m_UIWarpContent->maxIndex, 0);
  // Four lines show twelve cells, and the cell at position p holds item p % 7 + 1. Position 7 is
  // item 1 again, and the fourth line carries on from there: position 9 gives 9 % 7 + 1 = 3.
  const std::vector<std::vector<int>> lines = {{1, 2, 3}, {4, 5, 6}, {7, 1, 2}, {3, 4, 5}};
  EXPECT_EQ(Lines(), lines);
  engine::GameObject* firstCell = w->m_UIWarpContent->gameObject()->children()[0]->children()[0];
  EXPECT_EQ(Label(firstCell, "Present"), "A pebble of the dew field, kind 1");
  EXPECT_EQ(firstCell->Find("Sprite")->children().size(), 1u) << "the item's slot";
  EXPECT_EQ(Message(w->m_DisplayBox), "") << "the message box starts hidden";
}

TEST_F(ItemBrowserTest, SearchesByIdWithTheirMessages) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(7));
  const std::vector<std::vector<int>> fromStart = {{1, 2, 3}, {4, 5, 6}, {7, 1, 2}, {3, 4, 5}};
  const std::vector<std::vector<int>> fromSeventh = {{7, 1, 2}, {3, 4, 5}, {6, 7, 1}, {2, 3, 4}};
  const struct {
    const char* text;
    const char* message;
    int32_t offset;
    std::vector<std::vector<int>> lines;
  } cases[] = {
      {"0", "没有找到该物品！", 0, fromStart},  // nothing found before
      {"Tidewort", kWrongId, 0, fromStart},
      {"", kWrongId, 0, fromStart},
      {"990001", "没有找到该物品！", 0, fromStart},
      {"880007", "", -2, fromSeventh},
      {"990001", "没有找到该物品！", -2, fromSeventh},  // the list stays
      {"880005", "", -1, {{4, 5, 6}, {7, 1, 2}, {3, 4, 5}, {6, 7, 1}}},
      {"0", "", 0, fromStart},  // after a find: back to the start
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Search(c.text)) << c.text;
    EXPECT_EQ(Message(w->m_DisplayBox), c.message) << c.text;
    EXPECT_EQ(w->m_OffsetLineValue, c.offset) << c.text;
    EXPECT_EQ(Lines(), c.lines) << c.text;
    // A message stays for one second.
    engine::Engine::RunFor(0.9);
    EXPECT_EQ(Message(w->m_DisplayBox), c.message) << c.text;
    // The clock now stands 1.1 seconds after the tap, so the box has closed and the next case
    // starts with none showing.
    engine::Engine::RunFor(0.2);
    EXPECT_EQ(Message(w->m_DisplayBox), "") << c.text;
  }
}

TEST_F(ItemBrowserTest, ReleasingTheScrollBarMovesTheList) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(7));
  engine::GameObject* bar = w->m_UIScrollBar->gameObject();
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(bar);
  uikit::TouchDriver::TouchDown(at);
  EXPECT_TRUE(w->m_IsPress);
  uikit::TouchDriver::TouchMove({at.x - 40, at.y});
  uikit::TouchDriver::TouchMove({at.x - 80, at.y});
  // The value is read while the finger is still down, since it is the release that moves the list.
  const float value = w->m_UIScrollBar->value();
  // A value strictly between the ends shows that the drag moved the bar without running it to its
  // stop.
  ASSERT_GT(value, 0.0f);
  ASSERT_LT(value, 1.0f);
  uikit::TouchDriver::TouchUp({at.x - 80, at.y});
  EXPECT_FALSE(w->m_IsPress);
  const int32_t line = static_cast<int32_t>(value * 2);
  EXPECT_EQ(w->m_OffsetLineValue, -line);
  EXPECT_EQ(Lines().front().front(), 3 * line + 1);
}

// A list shorter than its lines wraps again and again, never past the table.
TEST_F(ItemBrowserTest, AListShorterThanItsLinesKeepsWrapping) {
  ASSERT_NO_FATAL_FAILURE(OpenWith(1));
  // With one item each position modulo 1 is 0, so every cell shows item 1.
  for (const auto& line : Lines()) EXPECT_EQ(line, (std::vector<int>{1, 1, 1}));
  ASSERT_TRUE(Search("880001"));
  // The last line number is 0 here, so a ratio of line to last line would be 0 / 0. A NaN on the
  // bar would fail this comparison.
  EXPECT_EQ(w->m_UIScrollBar->value(), 0.0f) << "one line: the bar stays at its start";
}

// ---- NPCs ----

class NpcBrowserTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // before going on.
    if (HasFatalFailure()) return;
    StandInModel("VX_NPC_Professor_001");
    npcs = QVSceneDataMgr::SharedInstance()->GetAllLocalNpcInfo();
    // The list has five row objects, and the row test compares each with its own NPC, so at least
    // five are needed.
    ASSERT_GT(npcs.size(), 4u);
    w = Open<QVNpcCheck>(QVScreens::DeveloperBrowser::Npcs, "NpcCheckWindow");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->m_UIWarpContent);
  }
  std::vector<engine::GameObject*> Rows() const { return w->m_UIWarpContent->gameObject()->children(); }
  std::vector<engine::GameObject*> AnimationButtons() const {
    QVNpcAnimationMgr* bar = QVNpcAnimationMgr::ShareInstance();
    return bar && bar->m_Grid ? bar->m_Grid->gameObject()->children() : std::vector<engine::GameObject*>();
  }
  std::vector<LocalDataProto::QVLocalNpc> npcs;
  QVNpcCheck* w = nullptr;
};

TEST_F(NpcBrowserTest, RowsModelAnimationsAndTurning) {
  EXPECT_EQ(QVNpcCheck::ShareInstance(), w);
  // The lower limit here is the whole NPC count negated, unlike the item list, which uses its last
  // line number.
  EXPECT_EQ(w->m_UIWarpContent->minIndex, -static_cast<int>(npcs.size()));
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(Label(rows[k], "Name"), npcs[k].m_name) << k;
    EXPECT_EQ(Label(rows[k], "ID"), std::to_string(npcs[k].m_id)) << k;
    EXPECT_EQ(rows[k]->name(), npcs[k].m_NpcResName) << k;
    EXPECT_EQ(rows[k]->Find("IconBG")->GetComponent<uikit::UISprite>()->spriteName(), npcs[k].m_NpcResName) << k;
  }
  // The first NPC's model (the package's stand-in) with one button per clip.
  ASSERT_NE(w->GetCurrentObj(), nullptr);
  const std::vector<std::string> clips = {"idle", "walk", "run", "interaction"};
  EXPECT_EQ(w->GetCurrentAnimationAllName(), clips);
  ASSERT_EQ(AnimationButtons().size(), 4u);
  EXPECT_EQ(Label(AnimationButtons()[1], "Skill/SkillName"), "walk");

  // Another row: a fresh model, fresh buttons, and a clip by its button.
  engine::GameObject* before = w->GetCurrentObj();
  ASSERT_TRUE(Tap(rows[2]));
  ASSERT_NE(w->GetCurrentObj(), nullptr);
  EXPECT_NE(w->GetCurrentObj(), before);
  // Four buttons, not eight: those of the model before must be gone.
  ASSERT_EQ(AnimationButtons().size(), 4u);
  ASSERT_TRUE(Tap(AnimationButtons()[1]->FindChild("Skill")));
  EXPECT_EQ(w->GetCurrentObj()->GetComponent<QVAnimation>()->playing, "walk");

  // 50 pixels right turn it by -(5 axis units x speed 20).
  engine::GameObject* box = w->gameObject()->FindChild("TurnBox");
  const float yaw = Yaw(w->GetCurrentObj());
  DragAcross(box, 50);
  // Adding 360 first keeps the sum positive for fmod: a yaw of 30 becomes 290, not -70.
  EXPECT_NEAR(Yaw(w->GetCurrentObj()), std::fmod(yaw + 360 - 100, 360.0f), 0.01f);
  EXPECT_FALSE(w->m_RotateIsPress) << "released";
}

TEST_F(NpcBrowserTest, SearchesByIdWithTheirMessages) {
  const struct {
    std::string text;
    const char* message;
    size_t firstRow;
  } cases[] = {
      {"Bram", kWrongId, 0},
      {"0", "没有找到该NPC！", 0},  // nothing found before
      {"424242", "没有找到该NPC！", 0},
      {std::to_string(npcs[2].m_id), "", 2},
      {std::to_string(npcs.back().m_id), "", npcs.size() - 1},
  };
  // The failing searches come first, so the list still starts at row 0 for them. Each later hit
  // brings its own NPC to the top, even the last one in the data.
  for (const auto& c : cases) {
    w->m_CheckInput->set_value(c.text);
    ASSERT_TRUE(Tap(w->gameObject()->FindChild("CheckBtn"))) << c.text;
    EXPECT_EQ(Message(w->m_DisplayBox), c.message) << c.text;
    EXPECT_EQ(Label(Rows().front(), "Name"), npcs[c.firstRow].m_name) << c.text;
    engine::Engine::RunFor(1.1);
    EXPECT_EQ(Message(w->m_DisplayBox), "") << c.text;
  }
}

// ---- trainer models ----

class HeroBrowserTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    if (HasFatalFailure()) return;
    StandInModel("VX_Hero_Male_001_Bones");
    w = Open<QVMainHeroChecker>(QVScreens::DeveloperBrowser::Trainers, "MainHeroCheckerWindow");
    ASSERT_NE(w, nullptr);
  }
  std::string ShownModel() const {
    if (!w->m_CurrentAvatar) return "<none>";
    const auto& parts = w->m_CurrentAvatar->Parts();
    auto it = parts.find(EquipMentPart::EquipMent_Body);
    return it == parts.end() ? "<no body>" : it->second.ModleName;
  }
  QVMainHeroChecker* w = nullptr;
};

TEST_F(HeroBrowserTest, StepsWrapBothWaysWithTheirAnimations) {
  ASSERT_EQ(w->m_CharacterModelList.size(), 8u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  for (const auto& name : w->m_CharacterModelList) EXPECT_EQ(name.rfind("VX_Hero_", 0), 0u) << name;
  EXPECT_EQ(QVMainHeroChecker::ShareInstance(), w);
  EXPECT_EQ(ShownModel(), w->m_CharacterModelList.front());
  ASSERT_TRUE(w->m_CurrentAvatar);
  EXPECT_EQ(w->m_CurrentAvatar->gameObject()->transform().localScale.x, 200.0f);

  const struct {
    const char* button;
    int32_t index;
  } steps[] = {{"LeftBtn", 7}, {"RightBtn", 0}, {"RightBtn", 1}, {"LeftBtn", 0}, {"LeftBtn", 7}, {"RightBtn", 0}};
  // Eight models have indices 0 to 7, so left from 0 lands on 7 and right from 7 returns to 0. The
  // steps end on index 0.
  for (const auto& s : steps) {
    ASSERT_TRUE(Tap(w->gameObject()->FindChild(s.button))) << s.button;
    EXPECT_EQ(w->m_CurrentIndex, s.index) << s.button;
    EXPECT_EQ(ShownModel(), w->m_CharacterModelList[static_cast<size_t>(s.index)]) << s.button;
    EXPECT_EQ(w->m_AvatarNode->children().size(), 1u) << "the model before is gone";
  }

  // One button per clip; a button plays its clip.
  const auto& clips = w->m_CurrentAvatar->PlayerAnimation()->clips;
  // The clip list above is a reference into the avatar now on show, so no step button may be
  // tapped while it is in use.
  const auto buttons = w->m_AnimationBthGrid->gameObject()->children();
  ASSERT_EQ(buttons.size(), clips.size());
  ASSERT_GE(buttons.size(), 2u);
  EXPECT_EQ(Label(buttons[1], "Label"), clips[1]);
  ASSERT_TRUE(Tap(buttons[1]));
  EXPECT_EQ(w->m_CurrentAvatar->PlayerAnimation()->playing, clips[1]);

  engine::GameObject* model = w->m_CurrentAvatar->gameObject();
  const float yaw = Yaw(model);
  DragAcross(w->gameObject()->FindChild("TurnBox"), -30);
  // 30 pixels left are -3 axis units, times speed 20 is -60, and the model turns by the negative
  // of that. The sum can't fall below 0, so no 360 is added: 330 becomes 390, then 30.
  EXPECT_NEAR(Yaw(model), std::fmod(yaw + 60, 360.0f), 0.01f);
}

}  // namespace
#endif  // QV_DEVELOPER_TOOLS
