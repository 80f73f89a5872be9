// The item information window, its ways to obtain and the compounding panel
// beside it, driven by touches against the dev server.
#include "client/items_ui/qv_show_item_info_window.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_ui_character_icon_set.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/items_ui_test_support.h"
#include "client/items_ui/qv_backpack_window.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_item_show_detail_panel.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/camera.h"
#include "testkit/fake_providers.h"

namespace {

using items_ui_test::DevItemsTest;
using testkit::DevItem;

// The ids form a chain three deep: the silver claw needs a bronze claw, which needs iron ore. The
// breadcrumb and one-key tests rely on that depth. Forging both claws costs 500 + 2000 = 2500 gold
// and 10 + 40 = 50 ore.
constexpr int32_t kIronOre = 50001;      // no recipe, ways: level 30101
constexpr int32_t kSilverOre = 50002;    // no recipe, ways: NPC 20002; places 20002, 400000001, 400000004
constexpr int32_t kBronzeClaw = 300011;  // 5 iron ore, 500 gold, 10 ore
constexpr int32_t kSilverClaw = 300021;  // a bronze claw, 5 silver ore, 2000 gold, 40 ore
constexpr int32_t kEmberPiece = 201001;  // makes the Emberkit card 101001
constexpr int32_t kMoth = 20002;         // an NPC of Verdant Vale (area 110000001)

std::shared_ptr<QVUIItemBaseItem> ItemData(int32_t id) { return items_ui::ItemDataOf(id); }

// Each test logs in with a chosen server state, opens the window through Open and drives it with
// Tap. The helpers turn labels and lists into plain strings and id vectors, so that one comparison
// covers content, order and count.
class ItemInfoWindowTest : public DevItemsTest {
 protected:
  void SetUp() override {
    DevItemsTest::SetUp();
    // The texts are short and distinct, so a check on a label also tells which key was used.
    // "short {0}/{1}" marks a material label below its need, while a covered need shows as plain
    // "7/5".
    uikit::Localization::Set("test", {{"AMOUNT_EX", "Held: {0}"},
                                      {"GET_LEVEL", "Get"},
                                      {"COMPOUND", "Forge"},
                                      {"LOCK_CHAPTER", "Locked"},
                                      {"NULL_ITEM", "Nothing"},
                                      {"PVE_FOUR", "Four Wardens"},
                                      {"ROAD_MUSEUM_TITLE", "Museum"},
                                      {"NOT_ENOUGH_MATERIAL", "short {0}/{1}"},
                                      {"NOT_ENOUGH_GOLD_FORGING", "need {0}"},
                                      {"GOLD_INSUFFICIENT", "No gold"},
                                      {"MATERIAL_NUM_INSUFFICIENT", "No material"},
                                      {"ORE_NUM_INSUFFICIENT", "No ore"}});
    uikit::Localization::set_language("test");
    // This message carries its id as int64_t, the next one as int32_t, and each listener is
    // registered with the matching type. The id is narrowed here so that it compares directly with
    // the item id constants.
    events::Messenger::AddListener<int64_t>(QVMacro::CST_MATERAL_NUM_SUBTRACT, this,
                                            [this](int64_t id) { subtracted.push_back(static_cast<int32_t>(id)); });
    events::Messenger::AddListener<int32_t>(QVMacro::CST_COMPOUND_SUCC, this,
                                            [this](int32_t id) { succeeded.push_back(id); });
  }

  // Runs one frame after Create, so the checks see the window as it stands a frame later. The
  // pointer is good only while the window is open: a test that closes the window has to call Open
  // again and look up its children anew.
  QVShowItemInfoWindow* Open(int32_t id) {
    QVShowItemInfoWindow* wnd = QVShowItemInfoWindow::Create(ItemData(id));
    engine::Engine::RunFrame();
    return wnd;
  }
  // A path that finds nothing gives a marker with the path in it, so the failed comparison names
  // the wrong path instead of crashing. An object that is found must carry a UILabel, because the
  // component is used without a check.
  static std::string Text(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root->Find(path);
    return go ? go->GetComponent<uikit::UILabel>()->text() : "<none: " + std::string(path) + ">";
  }
  // Passes only if the object pressed is the one that takes the touch, so a button covered by
  // something else fails here. A failed ASSERT leaves this helper only; the calling test runs on
  // with its next line.
  static void Tap(engine::GameObject* go) { ASSERT_EQ(uikit::Press(go), go) << (go ? go->name() : "none"); }
  // Reads whatever text the popup label holds now. An old message stays readable, so a check for
  // an empty string means something only if no popup came before or the label was cleared first.
  static std::string Toast() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                         : "";
  }
  static std::string Amount(QVUIItemBaseSlot* cell) {
    auto* icons = cell ? cell->GetIconSetCS() : nullptr;
    return icons && icons->m_amountLabel ? icons->m_amountLabel->text() : "<no label>";
  }
  // One text per material cell, in the order of the panel's list. An emptied handle gives "<gone>"
  // instead of being skipped, so the positions still match the recipe.
  static std::vector<std::string> Materials(QVEquipmentCompoundPanel* panel) {
    std::vector<std::string> out;
    for (const auto& cell : panel->m_materialsList) out.push_back(cell ? Amount(cell.Get()) : "<gone>");
    return out;
  }
  // Item ids from the target down to the material stepped into last. Empty handles are skipped, so
  // the result may be shorter than the panel's list.
  static std::vector<int32_t> Breadcrumb(QVEquipmentCompoundPanel* panel) {
    std::vector<int32_t> out;
    for (const auto& c : panel->m_compoundEquipmentList)
      if (c) out.push_back(c->GetItemSerId());
    return out;
  }
  // Looks at the whole parent chain, so an active object under a hidden parent counts as hidden.
  // An empty handle also gives false; EXPECT_FALSE(Shown(x)) therefore does not prove that the
  // object exists.
  static bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
  // Builds the window root by hand, with the Camera and ChildRoot objects in place before the
  // manager component is added, and then creates the backpack window.
  static QVBackpackWindow* OpenBackpack() {
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
    root->AddComponent<QVUIWindowMgr>();
    return QVBackpackWindow::Create();
  }
  // Enough gold and ore, iron ore for a bronze claw and silver ore for the silver claw.
  void LogInOreOnly() {
    // Both forgings together take 2500 of the 3000 gold and 50 of the 100 ore. Iron ore and silver
    // ore are held in exactly the needed number, so one run uses them up.
    LogIn([](testkit::DevGameState& g) {
      g.gold = 3000;
      g.cityOre = 100;
      g.backpack = {DevItem(kIronOre, 5), DevItem(kSilverOre, 5)};
    });
  }
  // Counts a request id in the dev server's log. It tells whether a tap really sent something,
  // which the client's own state cannot show; 1141 is the forging request.
  long Sent(int32_t id) {
    const std::vector<int32_t> log = dev.GameRequestLog();
    return std::count(log.begin(), log.end(), id);
  }
  // Runs until the forging's replies are in and the delayed steps ran.
  bool Forged() {
    // Gives up with false if no reply arrives. The 0.2 seconds are kept well below the length of
    // the light effect, so a test can still find the lights at their starting points afterwards.
    if (!Replied(1141)) return false;
    engine::Engine::RunFor(0.2);
    return true;
  }

  // Ids in the order the messages arrived. Tests compare the whole vectors, so a repeated or
  // swapped message fails as well as an absent one.
  std::vector<int32_t> subtracted, succeeded;
};

TEST_F(ItemInfoWindowTest, ShowsTheItemTheGetLabelAndThePieceMakesItsEquipment) {
  LogIn([](testkit::DevGameState& g) { g.backpack = {DevItem(kSilverOre, 7), DevItem(kEmberPiece, 4)}; });
  // The typed empty pointer selects the overload for an item; a bare nullptr would go to the one
  // that takes a slot.
  EXPECT_EQ(QVShowItemInfoWindow::Create(std::shared_ptr<QVUIItemBaseItem>()), nullptr);
  engine::Engine::RunFrame();
  EXPECT_EQ(Toast(), "Nothing");

  // compoundTarget is the item the panel beside the window works on. It differs from id only for
  // the piece: 201001 is shown on the left while the panel targets card 101001.
  struct Case {
    int32_t id;
    const char* get;
    int32_t compoundTarget;
    const char* held;
  };
  const Case cases[] = {
      {kSilverOre, "Get", kSilverOre, "Held: 7"},    // no recipe
      {kSilverClaw, "Forge", kSilverClaw, "Held: 0"},
      {kEmberPiece, "Forge", 101001, "Held: 4"},   // the card the pieces make, not held
  };
  for (const Case& c : cases) {
    QVShowItemInfoWindow* wnd = Open(c.id);
    ASSERT_NE(wnd, nullptr);
    ASSERT_EQ(QVShowItemInfoWindow::GetInstance(), wnd);
    engine::GameObject* r = wnd->gameObject();
    EXPECT_EQ(Text(r, "Left/GetBtn/Label"), c.get) << c.id;
    EXPECT_EQ(Text(r, "Left/HaveNumLabel"), c.held) << c.id;
    ASSERT_NE(wnd->CompoundPanel(), nullptr);
    EXPECT_EQ(wnd->CompoundPanel()->TargetId(), c.compoundTarget) << c.id;
    EXPECT_EQ(wnd->CompoundPanel()->gameObject()->transform().localPosition.x, 240);
    // Two counts are kept apart here: the label shows the 4 pieces held, while the slot for the
    // card they make carries a count of 0.
    if (c.id == kEmberPiece) { EXPECT_EQ(wnd->m_newBaseSlot->m_itemData->m_pbItem->itemCount, 0); }
    // Closing takes effect by the next frame, hence the frame before the instance is checked. It
    // also means that the next case starts without a window.
    Tap(r->Find("CoverBg"));
    engine::Engine::RunFrame();
    EXPECT_EQ(QVShowItemInfoWindow::GetInstance(), nullptr) << c.id;
  }
}

TEST_F(ItemInfoWindowTest, WaysToObtainFollowTheChapterAndNpcLocks) {
  LogIn([](testkit::DevGameState& g) { g.backpack = {DevItem(kSilverOre, 7)}; });
  testkit::FakeScreens screens;
  testkit::FakePveView pve;
  pve.openChapters = {110000001};
  // References, not copies: they follow the fake's record as later taps add to it.
  const std::vector<int32_t>& prepared = screens.levelPrepares;
  const int& museums = screens.roadMuseums;

  QVShowItemInfoWindow* wnd = Open(kSilverOre);
  Tap(wnd->gameObject()->Find("Left/WaysBtn"));
  engine::GameObject* node = wnd->gameObject()->Find("Right/ShowItemNode");
  ASSERT_EQ(node->childCount(), 3u);
  // Captures node by reference. When node is pointed at the second window's list further down, the
  // same lambda reads the new rows.
  auto row = [&](int i) { return node->GetChild(i)->GetComponent<QVShowInfoItem>(); };
  EXPECT_EQ(Text(wnd->gameObject(), "Right/HaveNumLabel"), "Held: 7");
  // The chapter is open but the NPC is not: greyed, and a tap only says so.
  EXPECT_EQ(row(0)->m_lockType, QVShowInfoItem::E_LOCK);
  EXPECT_EQ(row(0)->m_areaNameLabel->text(), "Verdant Vale :");
  EXPECT_EQ(row(0)->m_npcNameLabel->text(), "Moth Chaser Tobin");
  EXPECT_LT(row(0)->m_areaIcon->color.r, 1);
  int calls = 0;
  // SetCallBack replaces the callback the row had, so a tap on this row now only counts. The count
  // reaches 1 even for the locked row: the callback runs whether or not the place is open.
  row(0)->SetCallBack([&] { ++calls; });
  Tap(row(0)->gameObject());
  EXPECT_EQ(Toast(), "Locked");
  EXPECT_TRUE(prepared.empty());
  EXPECT_EQ(calls, 1);
  // The fixed places are always open; the museum shows the Four Wardens' sprite.
  EXPECT_EQ(row(1)->m_lockType, QVShowInfoItem::E_UNLOCK);
  EXPECT_EQ(row(1)->m_areaNameLabel->text(), "Four Wardens");
  EXPECT_EQ(row(2)->m_areaIcon->spriteName(), "400000001");
  // This row still has its own callback, unlike row 0, and one frame after the tap the window is
  // closed.
  Tap(row(2)->gameObject());
  EXPECT_EQ(museums, 1);
  engine::Engine::RunFrame();
  // Hidden with the compound panel at its first level: the window is gone.
  EXPECT_EQ(QVShowItemInfoWindow::GetInstance(), nullptr);

  // The chapter was opened at the start, so adding the NPC completes the pair and unlocks the row.
  // The first window is gone by now; a new one has to be opened and its ways listed again.
  pve.openNpcs = {kMoth};
  wnd = Open(kSilverOre);
  Tap(wnd->gameObject()->Find("Left/WaysBtn"));
  node = wnd->gameObject()->Find("Right/ShowItemNode");
  ASSERT_EQ(row(0)->m_lockType, QVShowInfoItem::E_UNLOCK);
  calls = 0;
  row(0)->SetCallBack([&] { ++calls; });
  Tap(row(0)->gameObject());
  EXPECT_EQ(prepared, (std::vector<int32_t>{kMoth}));
  EXPECT_EQ(calls, 1);
}

// Each fixed place names its feature with its own title and sprite, is always
// open, and a tap opens that feature.
TEST_F(ItemInfoWindowTest, TheFourFixedPlacesOpenTheirFeatures) {
  LogIn([](testkit::DevGameState&) {});
  uikit::Localization::Set("test", {{"PVE_FOUR", "Four Wardens"},
                                    {"ROAD_MUSEUM_TITLE", "Museum"},
                                    {"CAPSULE_EGG", "Capsule eggs"},
                                    {"ACTIVITY_TITLE_128", "Champion"},
                                    {"ACTIVITY_TITLE_126", "Four Wardens page"}});
  testkit::FakeScreens screens;
  // opened is asked before and after the tap. The first answer must be false, which proves that
  // this tap opened the feature and not an earlier case.
  struct Case {
    int32_t place;
    const char *title, *sprite;
    std::function<bool()> opened;
  };
  const Case cases[] = {
      {400000002, "Capsule eggs", "400000002", [] { return QVUISystem::Instance()->IsOpening("QVLightTemple"); }},
      {400000003, "Champion", "JW_Icon_Champion", [] { return QVUISystem::Instance()->IsOpening("QVActivity"); }},
      {400000001, "Four Wardens", "400000001",
       [&] { return !screens.features.empty() && screens.features.back() == "activity page Four Wardens page 2"; }},
      {400000004, "Museum", "400000001", [&] { return screens.roadMuseums == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    engine::GameObject* go = items_ui::InstantiateUnder("LearningMachine/OneMaterialGetWay", nullptr);
    ASSERT_NE(go, nullptr);
    // A row on a UI root of its own, apart from the rest, seen by its camera.
    go->transform().localPosition = {4000, 0, 0};
    go->AddComponent<engine::Camera>()->depth = 20;
    // Adds the component only if the prefab does not bring it, so that a row never carries two of
    // them.
    auto* row = go->GetComponent<QVShowInfoItem>();
    if (!row) row = go->AddComponent<QVShowInfoItem>();
    row->Create(c.place);
    EXPECT_EQ(row->m_areaNameLabel->text(), c.title);
    EXPECT_EQ(row->m_areaIcon->spriteName(), c.sprite);
    EXPECT_EQ(row->m_lockType, QVShowInfoItem::E_UNLOCK);
    EXPECT_FALSE(c.opened());
    Tap(go);
    EXPECT_TRUE(c.opened());
    EXPECT_EQ(Toast(), "");
    // Destroyed at once and not at the end of the frame: the next row is placed at the same spot
    // and must not share it with this one.
    engine::DestroyImmediate(go);
  }
}

// No PVE view is set up here, so neither the chapter nor the NPC can be shown to be open. The row
// has to fall back to locked.
TEST_F(ItemInfoWindowTest, WithoutThePveRecordsAPlaceCountsAsLocked) {
  LogIn([](testkit::DevGameState&) {});
  QVShowItemInfoWindow* wnd = Open(kSilverOre);
  Tap(wnd->gameObject()->Find("Left/WaysBtn"));
  auto* first = wnd->gameObject()->Find("Right/ShowItemNode")->GetChild(0)->GetComponent<QVShowInfoItem>();
  EXPECT_EQ(first->m_lockType, QVShowInfoItem::E_LOCK);
}

// The material labels show what the backpack holds after the forging,
// whichever of the forging reply and the backpack change comes first.
class CompoundPanelOrder : public ItemInfoWindowTest, public testing::WithParamInterface<bool> {};

// Starts with 1 bronze claw, 7 silver ore and 3000 gold. The forging takes 1, 5 and 2000, which
// leaves 0, 2 and 1000. That gives the labels "short 0/1", "short 2/5" and "need 2000". A panel
// that subtracted on the reply and again on the backpack change would show other counts in one of
// the two runs.
TEST_P(CompoundPanelOrder, ForgingShowsTheCountsHeldAfterIt) {
  dev.SetDataFramesAfter(GetParam());
  LogIn([](testkit::DevGameState& g) {
    g.gold = 3000;
    g.cityOre = 100;
    g.backpack = {DevItem(kBronzeClaw, 1), DevItem(kSilverOre, 7)};
  });
  QVShowItemInfoWindow* wnd = Open(kSilverClaw);
  QVEquipmentCompoundPanel* panel = wnd->CompoundPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_expendGoldLabel->text(), "2000");
  // A red part of 0.9 is the colour of a price the player can pay; after the forging the same
  // label turns to 1 because 1000 gold no longer covers 2000.
  EXPECT_FLOAT_EQ(panel->m_expendGoldLabel->color.r, 0.9f);
  EXPECT_EQ(panel->m_expendOreLabel->text(), "40");
  EXPECT_EQ(Materials(panel), (std::vector<std::string>{"1/1", "7/5"}));
  EXPECT_TRUE(Shown(panel->m_twoLine));
  EXPECT_FALSE(Shown(panel->m_oneLine));
  // The plain button is shown when every material is held. The one-key button takes its place when
  // a short material can itself be forged.
  EXPECT_TRUE(Shown(panel->m_compoundBtn));
  EXPECT_FALSE(Shown(panel->m_oneKeyCompoundBtn));

  // A forging cell of another screen follows the same forging.
  auto* other = items_ui::InstantiateUnder(QVMateralForgingSlot::kAsset, nullptr)->GetComponent<QVMateralForgingSlot>();
  other->gameObject()->transform().localPosition = {2000, 2000, 0};
  other->gameObject()->AddComponent<engine::Camera>()->depth = 20;  // that screen's own root
  other->ReCreate(items_ui::ItemDataOf(kSilverOre));
  // The need is set by hand because this cell belongs to no panel that would give it one. With 2
  // ore left it reads "short 2/5", the same as the panel's own cell.
  other->m_needmateralNum = 5;
  Tap(panel->m_compoundBtn.Get());
  Tap(panel->m_compoundBtn.Get());  // a second press before the reply sends nothing
  ASSERT_TRUE(Forged());
  EXPECT_EQ(Sent(1141), 1);
  // Two lights run up the two material lines, then turn inwards and go out.
  ASSERT_EQ(panel->m_lineEffectList.size(), 2u);
  EXPECT_EQ(panel->m_lineEffectList[0]->transform().localPosition.x, -60);
  EXPECT_EQ(panel->m_lineEffectList[1]->transform().localPosition.x, 65);
  EXPECT_EQ(panel->m_lineEffectList[0]->parent(), panel->m_twoLine.Get());
  // After the first 0.2 seconds the lights still stood at x -60 and 65. By 1.0 second they have
  // moved towards each other, and by 2.0 seconds the list is empty.
  engine::Engine::RunFor(0.8);
  ASSERT_EQ(panel->m_lineEffectList.size(), 2u);
  EXPECT_GT(panel->m_lineEffectList[0]->transform().localPosition.x, -60);
  EXPECT_LT(panel->m_lineEffectList[1]->transform().localPosition.x, 65);
  engine::Engine::RunFor(1.0);
  EXPECT_TRUE(panel->m_lineEffectList.empty());
  EXPECT_EQ(store().GetPbItemCount(kSilverClaw), 1);
  EXPECT_EQ(Materials(panel), (std::vector<std::string>{"short 0/1", "short 2/5"}));
  // One message per material, in recipe order, and the same in both runs.
  EXPECT_EQ(subtracted, (std::vector<int32_t>{kBronzeClaw, kSilverOre}));
  EXPECT_EQ(Amount(other), "short 2/5");
  Tap(other->gameObject());  // does nothing
  // Tapping the other screen's cell must not step this panel into silver ore, so the breadcrumb
  // keeps its single entry.
  EXPECT_EQ(Breadcrumb(panel), (std::vector<int32_t>{kSilverClaw}));
  EXPECT_EQ(succeeded, (std::vector<int32_t>{kSilverClaw}));
  EXPECT_EQ(panel->m_expendGoldLabel->text(), "need 2000");  // 1000 left
  EXPECT_EQ(panel->m_expendGoldLabel->color.r, 1);
  EXPECT_EQ(Text(wnd->gameObject(), "Left/HaveNumLabel"), "Held: 1");

  Tap(panel->m_compoundBtn.Get());  // gold is checked first
  EXPECT_EQ(Toast(), "No gold");
  EXPECT_EQ(Sent(1141), 1);
}

// Runs the test once with the data frames before the reply and once after it; the lambda turns the
// bool into a readable suffix for the test name.
INSTANTIATE_TEST_SUITE_P(DataFrames, CompoundPanelOrder, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "After" : "Before"; });

TEST_F(ItemInfoWindowTest, ShortagesAreCheckedGoldMaterialOre) {
  struct Case {
    int32_t gold, ore, silverOre;
    const char* toast;
  };
  // Every case fails at least one check, and the toast shows which comes first. With 500 gold
  // against 2000 the gold wins over the short material. With 1 silver ore of 5 the material wins
  // over 10 city ore of 40. With 5 of 5 only the city ore is left to complain about.
  const Case cases[] = {
      {500, 100, 1, "No gold"},  // gold and a material short
      {3000, 10, 1, "No material"},
      {3000, 10, 5, "No ore"},  // exactly the need is enough
  };
  bool first = true;
  for (const Case& c : cases) {
    if (first) {
      LogIn([&](testkit::DevGameState& g) {
        g.gold = c.gold;
        g.cityOre = c.ore;
        g.backpack = {DevItem(kBronzeClaw, 1), DevItem(kSilverOre, c.silverOre)};
      });
      first = false;
    } else {
      // Logging in happens once; later cases change the client's own values. The server still
      // holds the first case's amounts, which does no harm because no case gets as far as sending
      // a request.
      QVPlayer::sharedInstance()->SetGold(c.gold);
      QVPlayer::sharedInstance()->SetCityOre(c.ore);
      // The update takes a change, not a total, so the difference to the held count is passed: 1 -
      // 1 = 0 for the second case, 5 - 1 = 4 for the third.
      protocol::ItemMsg ore = DevItem(kSilverOre, c.silverOre - store().GetPbItemCount(kSilverOre));
      store().UpdatePbItemList({ore});
    }
    QVShowItemInfoWindow* wnd = Open(kSilverClaw);
    Tap(wnd->CompoundPanel()->m_compoundBtn.Get());
    EXPECT_EQ(Toast(), c.toast) << c.gold << " " << c.ore << " " << c.silverOre;
    Tap(wnd->gameObject()->Find("CoverBg"));
    engine::Engine::RunFrame();
  }
  // All three refusals are decided in the client; no forging request reached the server.
  EXPECT_EQ(Sent(1141), 0);
}

TEST_F(ItemInfoWindowTest, BreadcrumbStepsIntoMaterialsAndBack) {
  LogInOreOnly();
  QVShowItemInfoWindow* wnd = Open(kSilverClaw);
  QVEquipmentCompoundPanel* panel = wnd->CompoundPanel();
  // The bronze claw is short but can be made now: one-key.
  EXPECT_TRUE(Shown(panel->m_oneKeyCompoundBtn));
  EXPECT_FALSE(Shown(panel->m_compoundBtn));
  EXPECT_FALSE(Shown(panel->m_twoArrow));

  // Cells follow the recipe order, so index 0 is the bronze claw here and the iron ore after the
  // step into it.
  Tap(panel->m_materialsList[0]->gameObject());  // the bronze claw
  EXPECT_EQ(Breadcrumb(panel), (std::vector<int32_t>{kSilverClaw, kBronzeClaw}));
  EXPECT_TRUE(Shown(panel->m_twoArrow));
  EXPECT_FALSE(Shown(panel->m_threeArrow));
  EXPECT_TRUE(Shown(panel->m_compoundBtn));
  EXPECT_TRUE(Shown(panel->m_oneLine));
  EXPECT_EQ(Materials(panel), (std::vector<std::string>{"5/5"}));

  Tap(panel->m_materialsList[0]->gameObject());  // iron ore: no recipe, its ways
  EXPECT_EQ(Breadcrumb(panel), (std::vector<int32_t>{kSilverClaw, kBronzeClaw, kIronOre}));
  EXPECT_TRUE(Shown(panel->m_threeArrow));
  EXPECT_TRUE(Shown(panel->m_GetEquipmentState));
  EXPECT_FALSE(Shown(panel->m_compoundState));
  EXPECT_EQ(panel->m_gotWayGrid->gameObject()->childCount(), 1u);

  // Tapping the target drops both deeper steps in one go, whereas the back button removes one step
  // per tap. The frame that follows lets the removed way rows leave the grid before they are
  // counted.
  Tap(panel->m_currEquipmentSlot->gameObject());  // back to the target at once
  engine::Engine::RunFrame();
  EXPECT_EQ(Breadcrumb(panel), (std::vector<int32_t>{kSilverClaw}));
  EXPECT_FALSE(Shown(panel->m_twoArrow));
  EXPECT_FALSE(Shown(panel->m_threeArrow));
  EXPECT_TRUE(Shown(panel->m_compoundState));
  EXPECT_EQ(panel->m_gotWayGrid->gameObject()->childCount(), 0u);
  EXPECT_EQ(Materials(panel), (std::vector<std::string>{"short 0/1", "5/5"}));
  EXPECT_TRUE(Shown(panel->m_oneKeyCompoundBtn));

  Tap(panel->m_materialsList[0]->gameObject());
  Tap(panel->m_backCompoundBtn.Get());
  EXPECT_EQ(Breadcrumb(panel), (std::vector<int32_t>{kSilverClaw}));
  Tap(panel->m_backCompoundBtn.Get());  // one cell: nothing
  EXPECT_EQ(Breadcrumb(panel), (std::vector<int32_t>{kSilverClaw}));
}

TEST_F(ItemInfoWindowTest, OneKeyForgesTheMaterialThenTheTarget) {
  LogInOreOnly();
  QVShowItemInfoWindow* wnd = Open(kSilverClaw);
  QVEquipmentCompoundPanel* panel = wnd->CompoundPanel();
  Tap(panel->m_oneKeyCompoundBtn.Get());
  EXPECT_TRUE(Shown(panel->m_oneKeyCoverBg));
  EXPECT_EQ(Breadcrumb(panel), (std::vector<int32_t>{kSilverClaw, kBronzeClaw}));
  // Two forgings mean two round trips of unknown length, so the wait is on the panel's own state.
  // Each poll runs a frame, without which the engine would not move on to the second forging.
  ASSERT_TRUE(testkit::PollUntil([&] {
    engine::Engine::RunFrame();
    return !panel->IsOneKeyRunning();
  }));
  engine::Engine::RunFor(1.2);
  EXPECT_EQ(store().GetPbItemCount(kSilverClaw), 1);
  // The bronze claw is made and used up in the same run: 0 + 1 - 1 = 0. The gold below is read
  // from the server: 3000 - 500 - 2000 = 500.
  EXPECT_EQ(store().GetPbItemCount(kBronzeClaw), 0);
  EXPECT_EQ(Server().gold, 500);
  EXPECT_FALSE(Shown(panel->m_oneKeyCoverBg));
  EXPECT_EQ(Breadcrumb(panel), (std::vector<int32_t>{kSilverClaw}));
  EXPECT_EQ(succeeded, (std::vector<int32_t>{kBronzeClaw, kSilverClaw}));
}

TEST_F(ItemInfoWindowTest, ARefusedOneKeyMaterialLiftsTheCover) {
  LogInOreOnly();
  // Must be set before the tap, as it applies to the next forging request, which is the one for
  // the bronze claw. The refusal has to end the whole run: the cover goes, the iron ore stays at 5
  // and the silver claw is not tried.
  dev.RefuseNext(1141, "The forge is cold.");
  QVShowItemInfoWindow* wnd = Open(kSilverClaw);
  QVEquipmentCompoundPanel* panel = wnd->CompoundPanel();
  Tap(panel->m_oneKeyCompoundBtn.Get());
  ASSERT_TRUE(Replied(1141));
  engine::Engine::RunFrame();
  EXPECT_FALSE(panel->IsOneKeyRunning());
  EXPECT_FALSE(Shown(panel->m_oneKeyCoverBg));
  EXPECT_EQ(Toast(), "The forge is cold.");
  EXPECT_EQ(store().GetPbItemCount(kIronOre), 5);
  EXPECT_TRUE(succeeded.empty());
}

TEST_F(ItemInfoWindowTest, TheDetailButtonOpensTheWindowForTheShownItem) {
  LogIn([](testkit::DevGameState& g) { g.backpack = {DevItem(kSilverOre, 3)}; });
  QVBackpackWindow* backpack = OpenBackpack();
  ASSERT_NE(backpack, nullptr);
  engine::Engine::RunFrame();
  Tap(backpack->gameObject()->Find("Tabs/MaterialToggle"));
  // Silver ore is the only item given at login, so the first slot of the material tab is the one
  // to tap.
  QVUIBackpackSlot* slot = backpack->Slots().front().Get();
  Tap(slot->gameObject());
  EXPECT_EQ(Text(backpack->gameObject(), "AttrPanel/DetailBtn/Label"), "Get");
  Tap(backpack->gameObject()->Find("AttrPanel/DetailBtn"));
  ASSERT_NE(QVShowItemInfoWindow::GetInstance(), nullptr);
  EXPECT_EQ(Text(QVShowItemInfoWindow::GetInstance()->gameObject(), "Left/HaveNumLabel"), "Held: 3");
}

TEST_F(ItemInfoWindowTest, AMaterialUsedUpByAForgingFadesTheDetailPanelShowingIt) {
  LogInOreOnly();
  QVBackpackWindow* backpack = OpenBackpack();
  engine::Engine::RunFrame();
  Tap(backpack->gameObject()->Find("Tabs/MaterialToggle"));
  // Two materials are held, so the slot is found by its id and not by its position. The ASSERT
  // below then makes sure that the detail panel really shows the iron ore.
  for (const auto& s : backpack->Slots())
    if (s->GetItemSerId() == kIronOre) Tap(s->gameObject());
  ASSERT_EQ(backpack->AttrPanel()->ShownItemId(), kIronOre);
  QVShowItemInfoWindow* wnd = Open(kBronzeClaw);
  Tap(wnd->CompoundPanel()->m_compoundBtn.Get());
  ASSERT_TRUE(Forged());
  // The forging uses 5 of 5 iron ore, so nothing is left to show. The extra time lets the fade
  // finish, after which the panel is inactive.
  engine::Engine::RunFor(0.7);
  EXPECT_FALSE(backpack->AttrPanel()->gameObject()->activeSelf());
  EXPECT_EQ(store().GetPbItemCount(kBronzeClaw), 1);
  EXPECT_EQ(Text(wnd->gameObject(), "Left/HaveNumLabel"), "Held: 1");
}

TEST_F(ItemInfoWindowTest, DetailPanelSectionsByWhatTheItemHas) {
  LogIn([](testkit::DevGameState&) {});
  engine::GameObject* parent = engine::GameObject::Create("Parent");
  auto* holder = engine::GameObject::Create("Holder", parent);
  auto* slot = holder->AddComponent<QVUIItemReviewSlot>();
  struct Case {
    int32_t id;
    bool synthesis, ways, equip;
    // Local y of the ways section, compared only when ways is true. It sits at -25 on its own and
    // moves down to -242 when the synthesis section stands above it; the 0 of the last case is not
    // read.
    float waysY;
  };
  const Case cases[] = {
      {kSilverOre, false, true, false, -25},
      {kEmberPiece, true, true, false, -242},  // compounds into a card and drops somewhere
      {60004, false, false, true, 0},          // equipped by two species
  };
  for (const Case& c : cases) {
    slot->ReCreate(ItemData(c.id));
    QVItemShowDetailPanel* panel = QVItemShowDetailPanel::Create(parent, slot, {});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_canSynthesisPanel->activeSelf(), c.synthesis) << c.id;
    EXPECT_EQ(panel->m_gotWayPanel->activeSelf(), c.ways) << c.id;
    EXPECT_EQ(panel->m_canEquipPanel->activeSelf(), c.equip) << c.id;
    if (c.ways) { EXPECT_EQ(panel->m_gotWayPanel->transform().localPosition.y, c.waysY) << c.id; }
    if (c.synthesis) { EXPECT_NE(panel->m_synthesisGrid->gameObject()->Find("slot000"), nullptr); }
    if (c.equip) {
      // The second cell is checked because its name, its index 1 and its card id show that the
      // cells are numbered in order and filled one per species.
      engine::GameObject* second = panel->m_equipGrid->gameObject()->Find("slot01");
      auto* cell = second ? second->GetComponent<QVUICharacterBaseSlot>() : nullptr;
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->m_slotIndex, 1);
      EXPECT_EQ(cell->GetCardId(), 1002);  // the species shown, without its level
      if (cell->GetIconSetCS() && cell->GetIconSetCS()->m_lvLabel) {
        EXPECT_FALSE(cell->GetIconSetCS()->m_lvLabel->gameObject()->activeSelf());
      }
    }
    Tap(panel->m_closeBtn.Get());
    engine::Engine::RunFrame();
  }
}

}  // namespace

namespace {

TEST(EquipmentAbilityLines, OneLinePerAbilityWithItsGain) {
  // The keys ending in _1 are the forms with a gain. BLOCK_AFFIX has a second placeholder on
  // purpose: only one value is passed for it, so "{1}" must stay in the text as it is.
  uikit::Localization::Set("lines", {{"STR_AFFIX", "STR {0}"},
                                     {"HP_AFFIX", "HP {0}"},
                                     {"HP_AFFIX_1", "HP {0} +{1}"},
                                     {"CRITICAL_RATE_AFFIX", "CRIT {0}%"},
                                     {"CRITICAL_RATE_AFFIX_1", "CRIT {0}% +{1}%"},
                                     {"BLOCK_AFFIX", "BLOCK {0}% {1}"}});
  uikit::Localization::set_language("lines");
  LocalDataProto::QVLocalEquipmentInfo strong;
  strong.m_strength = 5;
  strong.m_hp = 100;
  strong.m_hpUpgradeRate = 2;
  LocalDataProto::QVLocalEquipmentInfo sharp;
  sharp.m_criticalRate = 0.125f;
  sharp.m_criticalUpgradeRate = 0.01f;
  sharp.m_blockRate = 0.5f;
  struct Case {
    const LocalDataProto::QVLocalEquipmentInfo* info;
    int32_t lv;
    const char* text;
  };
  // The gain is the upgrade rate times the level: 2 * 3 = 6 for HP, and 0.01 * 2 = 0.02, shown as
  // 2%, for the critical rate. No gain is written at level 0 or for an ability without a rate,
  // such as STR, and abilities left at zero get no line.
  const Case cases[] = {
      {&strong, 3, "STR 5\nHP 100 +6"},  // the creature equipment panel at level 3
      {&strong, 0, "STR 5\nHP 100"},     // the detail panel
      {&sharp, 0, "CRIT 12.5%\nBLOCK 50% {1}"},
      {&sharp, 2, "CRIT 12.5% +2%\nBLOCK 50% {1}"},
  };
  for (const Case& c : cases) EXPECT_EQ(QVItemDataMgr::EquipmentPropertyText(*c.info, c.lv), c.text) << c.lv;
  uikit::UILabel* label = engine::GameObject::Create("Desc")->AddComponent<uikit::UILabel>();
  // The old text is there to be wiped: equipment without abilities must clear the label, not leave
  // the previous item's lines standing.
  label->set_text("old");
  QVItemAttrShowPanel::ShowEquipmentProperty(LocalDataProto::QVLocalEquipmentInfo{}, label, 0);
  EXPECT_EQ(label->text(), "");
  // This test uses no fixture, so it clears the engine itself and leaves no objects behind for the
  // next one.
  engine::Engine::Reset();
}

}  // namespace

namespace {

TEST_F(ItemInfoWindowTest, ALevelShortcutShowsItsChapterAndRefusesALockedLevel) {
  LogIn([](testkit::DevGameState&) {});
  uikit::Localization::Set("test", {{"LEVEL_IS_LOCK", "Level locked"}});
  LocalDataProto::QVLocalChapterInfo chapter;
  chapter.m_id = 101;
  chapter.m_battleMap = "map_forest";
  LocalDataProto::QVLocalLevelInfo level;
  level.m_id = 10101;
  level.m_name = "Forest Path";
  level.m_chapterId = 101;
  testkit::FakePveView pve;
  pve.levels[level.m_id] = level;
  pve.chapters[chapter.m_id] = chapter;
  std::vector<QVCompoundStageShortcutItem*> rows;
  // The rows on a UI root of their own, apart from the rest, seen by its camera.
  engine::GameObject* holder = engine::GameObject::Create("Rows_UI Root");
  holder->transform().localPosition = {3000, 0, 0};
  holder->AddComponent<engine::Camera>()->depth = 20;
  for (int i = 0; i < 2; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Row" + std::to_string(i), holder);
    // The rows are 240 wide and 300 apart, which leaves a gap of 60, so a press on one cannot land
    // on the other.
    go->transform().localPosition = {300.0f * i, 0, 0};
    auto* w = go->AddComponent<uikit::UIWidget>();
    w->width = 240;
    w->height = 50;
    go->AddComponent<uikit::BoxCollider>();
    engine::GameObject::Create("ItemBg", go)->AddComponent<uikit::UISprite>();
    engine::GameObject::Create("IconSprite", go)->AddComponent<uikit::UISprite>();
    engine::GameObject::Create("NameLabel", go)->AddComponent<uikit::UILabel>();
    auto* row = go->AddComponent<QVCompoundStageShortcutItem>();
    // Set before Show, as the background follows the number: 1 gets the red sprite, 2 the blue
    // one.
    row->m_indexNum = i + 1;
    row->Show(10101);
    rows.push_back(row);
  }
  engine::Engine::RunFrame();
  EXPECT_EQ(rows[0]->m_itemBg->spriteName(), "setting_red_bg");
  EXPECT_EQ(rows[1]->m_itemBg->spriteName(), "setting_bule_bg");
  EXPECT_EQ(rows[0]->m_iconSprite->spriteName(), "map_forest");
  EXPECT_EQ(rows[0]->m_nameLabel->text(), "Forest Path");
  Tap(rows[0]->gameObject());
  EXPECT_EQ(Toast(), "Level locked");
  // Wipes the first message, which would otherwise still be there and hide whether the second tap
  // showed one.
  QVPopupWindow::m_self->m_contentLabel->set_text("");
  // Both rows were shown while the level was locked and are not shown again. The second tap passes
  // all the same, so the lock is looked up at the tap and not stored by Show.
  pve.openLevels = {level.m_id};
  Tap(rows[1]->gameObject());
  EXPECT_EQ(Toast(), "");
}

}  // namespace
