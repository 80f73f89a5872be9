// The card button dot, the compact equipment cell, the nature row and the
// exchange cell's routing.

#include "client/creatures/exchange/qv_character_cultivate_panel.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/exchange/qv_character_reset_sprite_panel.h"
#include "client/creatures/exchange/qv_reset_exchange_panel.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/screens/qv_character_small_widgets.h"

#include <gtest/gtest.h>

#include "client/core/qv_macro.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/creatures/screens/qv_down_formation_window.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/uikit.h"

namespace {

// Species 1 needs one item 300 for its star condition, and the player owns cards 1 and 2 of that
// species, both at one star. Holding or dropping item 300 is therefore enough to switch growth on
// and off in a test.
class SmallCreatureWidgets : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    // The item manager is shared by the whole process, so it is reset here and again in TearDown
    // to keep held items out of other tests.
    QVItemDataMgr::SharedInstance()->ResetForTest();
    // Tests below open real windows, which need the layout directory, a fresh asset cache and the
    // widget kinds registered by name before anything is loaded.
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    QVCreatureWidgetKinds::Register();
    auto& t = UseTable();
    auto& s = AddSpecies(t, 1);
    // This 4 links the species to the condition row whose m_conditionId is 4; the two have to stay
    // equal.
    s.m_starCond = 4;
    auto& row = t.m_starCondList.emplace_back();
    row.m_conditionId = 4;
    auto& entry = row.m_starItemList.emplace_back();
    entry.m_itemList.emplace_back().m_itemId = 300;
    entry.m_itemList.back().m_amount = 1;
    protocol::Card a = MakeCard(1, 1), b = MakeCard(2, 1);
    a.star = b.star = 1;
    Own({a, b});
  }
  void TearDown() override {
    QVItemDataMgr::SharedInstance()->ResetForTest();
    CreaturesTest::TearDown();
  }
  // Replaces the whole item list, so earlier holdings vanish. A count of 0 gives an empty list,
  // not an entry with zero pieces.
  static void Hold(int32_t itemId, int32_t count) {
    protocol::ItemMsg m;
    m.itemId = itemId;
    m.itemCount = count;
    QVItemDataMgr::SharedInstance()->ReplacePbItemList(count ? std::vector<protocol::ItemMsg>{m}
                                                            : std::vector<protocol::ItemMsg>{});
  }
};

TEST_F(SmallCreatureWidgets, TheCardDotFollowsOnlyItsOwnCreature) {
  engine::GameObject* button = engine::GameObject::Create("card");
  auto* dot = button->AddComponent<QVCheckFieldCardBtnMgr>();
  // The dot object starts active, so a later hidden state can only come from the component.
  dot->m_redPoint = engine::GameObject::Create("dot", button);
  Hold(300, 1);
  events::Messenger::Broadcast<protocol::Card>(QVMacro::CST_UPDATE_FIELD_CARD_RED, *Mgr().GetPbCard(1));
  EXPECT_TRUE(dot->m_redPoint->activeSelf());  // untouched before its first card
  dot->UpdateRedPoint(Mgr().GetPbCard(1));
  EXPECT_TRUE(dot->m_redPoint->activeSelf());

  // Without the item card 1 can no longer grow, yet its dot stays on through the broadcast for
  // card 2. The event without a card then rechecks the stored card and puts it out.
  Hold(300, 0);
  events::Messenger::Broadcast<protocol::Card>(QVMacro::CST_UPDATE_FIELD_CARD_RED, *Mgr().GetPbCard(2));
  EXPECT_TRUE(dot->m_redPoint->activeSelf());  // another creature's
  events::Messenger::Broadcast<>(QVMacro::CST_CHARACTER_UPDATE_RED_POINT);
  EXPECT_FALSE(dot->m_redPoint->activeSelf());
  Hold(300, 1);
  events::Messenger::Broadcast<protocol::Card>(QVMacro::CST_UPDATE_FIELD_CARD_RED, *Mgr().GetPbCard(1));
  EXPECT_TRUE(dot->m_redPoint->activeSelf());
  dot->UpdateRedPoint(nullptr);
  EXPECT_FALSE(dot->m_redPoint->activeSelf());
}

TEST_F(SmallCreatureWidgets, AnEquipmentPlaceCountsOnlyTheRightItemAtItsPosition) {
  engine::GameObject* go = engine::GameObject::Create("place");
  // The flags are made before the component is added, so Awake can find them by name. No item slot
  // is made, which limits this test to state and flags.
  for (const char* flag : {"NoEquipmentFlag", "CanEquipFlag", "CantEquipFlag", "CanSynthesisFlag"})
    engine::GameObject::Create(flag, go);
  auto* place = go->AddComponent<QVCharacterSmallEquipmentItem>();
  auto item = std::make_shared<QVUICharacterBaseItem>();
  item->m_pbCharacter = Mgr().GetPbCard(1);
  protocol::Equipment worn;
  worn.itemId = 500;
  worn.pos = 2;
  // Written into the shared card the item points to, so all the Show calls below see the same worn
  // equipment.
  item->m_pbCharacter->equipments = {worn};
  LocalDataProto::QVLocalCharacterUpgradeCond_Equipment need;
  need.m_id = 500;

  // No required item gives E_NO_DATA even though the creature itself is present.
  place->Show(nullptr, item, 1);
  EXPECT_EQ(place->m_state, QVCharacterSmallEquipmentItem::E_NO_DATA);
  EXPECT_TRUE(place->m_noEquipmentFlag->activeSelf());
  place->Show(&need, item, 1);  // worn, but at place 2
  EXPECT_EQ(place->m_state, QVCharacterSmallEquipmentItem::E_NONE);
  // The match at place 2 also puts out the flag that the missing requirement lit at the start.
  place->Show(&need, item, 2);
  EXPECT_EQ(place->m_state, QVCharacterSmallEquipmentItem::E_EQUIPED);
  EXPECT_FALSE(place->m_noEquipmentFlag->activeSelf());
}

TEST_F(SmallCreatureWidgets, NatureRowsGoUpOnlyAboveOne) {
  engine::GameObject* go = engine::GameObject::Create("row");
  auto* row = go->AddComponent<QVCharacterItem>();
  // The handles are set directly because these children don't carry the names Awake looks for,
  // "PropertyLabel" and "Arrow".
  row->m_propertyLabel = engine::GameObject::Create("label", go)->AddComponent<uikit::UILabel>();
  row->m_arrow = engine::GameObject::Create("arrow", go)->AddComponent<uikit::UISprite>();
  // 1.0 is the boundary: it has to read as a decrease, just like 0.9.
  for (auto [factor, text, arrow] : std::vector<std::tuple<float, std::string, std::string>>{
           {1.1f, "Speed+10%", "arrow_up"}, {1.0f, "Speed-10%", "arrow_down"}, {0.9f, "Speed-10%", "arrow_down"}}) {
    row->Show({"Speed", factor});
    EXPECT_EQ(row->m_propertyLabel->text(), text);
    EXPECT_EQ(row->m_arrow->spriteName(), arrow);
  }
}

TEST_F(SmallCreatureWidgets, AnExchangeCellOffersTheTakeOutForAPlacedCreature) {
  // Stands in for the exchange page with a plain list of ids, so the test can see what each tap
  // adds or removes. RemoveExchangePet expects the id to be listed, since erasing the end iterator
  // is undefined.
  struct Page : QVCharacterExchangePanel {
    std::vector<int64_t> added;
    void RemoveLeftExchangePet(QVUICharacterBaseSlot*) override {}
    bool IsAddSameSerdId(int64_t id) const override { return std::count(added.begin(), added.end(), id) > 0; }
    void RemoveExchangePet(int64_t id) override { added.erase(std::find(added.begin(), added.end(), id)); }
    void AddExchangePet(QVUICharacterBaseSlot* s) override { added.push_back(s->GetItemSerId()); }
  } page;
  struct : QVCharacterExchangeWindow {} window;
  // Puts card 2 into the champion team, which is what makes the second cell behave differently
  // below.
  Teams().ParseFormationInfo(Teams().GetChampionTeamInfo(), std::string("2"));
  std::vector<QVUICharacterExchangeSlot*> cells;
  for (int64_t id : {1, 2}) {
    engine::GameObject* go = engine::GameObject::Create("cell" + std::to_string(id));
    // The cells sit 200 apart and are 80 wide, so a tap on one can't land on the other.
    go->transform().localPosition = {static_cast<float>(id) * 200, 0, 0};
    go->AddComponent<uikit::UIWidget>()->width = 80;
    go->GetComponent<uikit::UIWidget>()->height = 80;
    go->AddComponent<uikit::BoxCollider>();
    auto* cell = go->AddComponent<QVUICharacterExchangeSlot>();
    // The cells hold plain pointers to these locals, so tapping is valid only while page and
    // window are in scope.
    cell->m_exchangePanel = &page;
    cell->m_exchangeWindow = &window;
    cell->Create(Mgr().GetPbCard(id));
    cells.push_back(cell);
  }
  auto tap = [](const QVUICharacterExchangeSlot* c) {
    uikit::TouchDriver::Tap(uikit::TouchDriver::ScreenPointOf(c->gameObject()));
    // Runs the engine for a while after the touch, so the cell's reaction is complete before the
    // checks.
    engine::Engine::RunFor(1);
  };
  tap(cells[0]);
  EXPECT_EQ(page.added, std::vector<int64_t>{1});
  // A second tap on a creature already listed takes it out again.
  tap(cells[0]);
  EXPECT_TRUE(page.added.empty());
  tap(cells[1]);  // in the champion team
  EXPECT_TRUE(page.added.empty());
  // Instead of joining the page, the team creature brings up the take-out window, which must carry
  // that same card.
  auto* takeOut = engine::FindObjectOfType<QVDownFormationWindow>();
  ASSERT_NE(takeOut, nullptr);
  EXPECT_EQ(takeOut->m_cardInfo->id, 2);
}

TEST_F(SmallCreatureWidgets, EatingAndCollectionCellsRouteTheirTaps) {
  auto cell = [](const std::string& name, float x, engine::GameObject* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().localPosition = {x, 0, 0};
    auto* w = go->AddComponent<uikit::UIWidget>();
    w->width = w->height = 80;
    go->AddComponent<uikit::BoxCollider>();
    return go;
  };
  auto tap = [](const engine::GameObject* go) {
    uikit::TouchDriver::Tap(uikit::TouchDriver::ScreenPointOf(go));
    engine::Engine::RunFor(1);
  };
  // Records the on or off flag of each eating broadcast, so the order of marks can be compared at
  // the end.
  std::vector<bool> marks;
  events::Messenger::AddListener<QVUICharacterBaseSlot*, bool>(
      QVMacro::CST_CHARACTER_ADD_EATING_ITEM, this, [&](QVUICharacterBaseSlot*, bool on) { marks.push_back(on); });
  QVUICharacterEatingHost panel;
  // At simulated level 5 the food is refused: the cell stays unselected and a popup explains why.
  // Lowered to 2 on the same panel, the same cell can be chosen.
  panel.m_simuImproveLv = 5;
  auto* food = cell("food", 0, nullptr)->AddComponent<QVUICharacterEatingSlot>();
  food->m_improvePanel = &panel;
  food->Create(Mgr().GetPbCard(1));
  tap(food->gameObject());
  EXPECT_EQ(food->m_state, QVUICharacterEatingSlot::E_STATE_NONE);
  ASSERT_NE(QVPopupWindow::m_self, nullptr);
  EXPECT_EQ(QVPopupWindow::m_self->m_contentLabel->text(), "IMPROVE_EXP_FULL");
  panel.m_simuImproveLv = 2;
  tap(food->gameObject());
  EXPECT_EQ(food->m_state, QVUICharacterEatingSlot::E_STATE_PREPARE_EATING);
  tap(food->gameObject());
  EXPECT_EQ(food->m_state, QVUICharacterEatingSlot::E_STATE_NONE);
  // Two entries for three taps: the refused one broadcast nothing.
  EXPECT_EQ(marks, (std::vector<bool>{true, false}));

  engine::GameObject* list = engine::GameObject::Create("list");
  std::vector<QVUICharacterCollectedSlot*> cells;
  for (int64_t id : {1, 2}) {
    // These cells land at x 500 and 700, well clear of the food cell still standing at 0.
    cells.push_back(cell("c" + std::to_string(id), 300.0f + 200 * id, list)->AddComponent<QVUICharacterCollectedSlot>());
    cells.back()->Create(Mgr().GetPbCard(id), static_cast<int32_t>(id));
  }
  // The creature detail window opens on the window stack.
  engine::GameObject* stack = engine::GameObject::Create("UIWindowRoot");
  // The camera and ChildRoot are built before the window manager is added, so the hierarchy is
  // ready when it starts.
  engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", stack));
  stack->AddComponent<QVUIWindowMgr>();
  // The current window decides whether a collection cell reacts: on the world map the tap opens
  // nothing, on the heroes window it opens the detail.
  QVUIWindowMgr::m_staCurrWindowId = QVWindowID::E_WINDOW_ID_WORLD_MAP;
  tap(cells[1]->gameObject());
  EXPECT_EQ(QVCharacterWindow::GetInstance(), nullptr);
  QVUIWindowMgr::m_staCurrWindowId = QVWindowID::E_WINDOW_ID_HEROES;
  tap(cells[1]->gameObject());
  QVCharacterWindow* detail = QVCharacterWindow::GetInstance();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(detail->m_currCharacterData);
  EXPECT_EQ(detail->m_currCharacterData->GetSerId(), 2);
  EXPECT_EQ(detail->m_allCharacterList.size(), 2u);  // pages through the list's cells
  EXPECT_TRUE(detail->m_isShowEquipAllBtn);
  // The detail window and the current window id are global state, so both are put back for the
  // tests that follow.
  engine::DestroyImmediate(detail->gameObject());
  QVUIWindowMgr::m_staCurrWindowId = QVWindowID::E_WINDOW_ID_START;
}

}  // namespace
