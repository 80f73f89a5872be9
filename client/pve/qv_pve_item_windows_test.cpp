// The item information window in the assembled client, driven by touches
// against the dev server: a material's ways to obtain lead to the chapter
// levels (a level open on the server opens its prepare window, one still
// locked only says so, closing the prepare window brings the information
// window back); opened over the creature window, closing it refreshes the
// creature rows' red dots.
#include <gtest/gtest.h>

#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items_ui/qv_equipment_compound_panel.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/items_ui/qv_show_item_info_window.h"
#include "client/startup/pve_test_support.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/ui/qv_ui_slot_kinds.h"

namespace {

using pve_test::PveRoadTest;

constexpr int32_t kSilverOre = 50002;    // ways: NPC 20002 of the map, levels 30101 and 30102
constexpr int32_t kSilverClaw = 300021;  // a bronze claw and 5 silver ore
constexpr int32_t kFirstLevel = 30101;   // open for a new trainer
constexpr int32_t kSecondLevel = 30102;  // same chapter, not open yet

TEST_F(PveRoadTest, AMaterialsWaysOpenTheLevelsTheServerOpened) {
  LogIn([](testkit::DevAccount& acc) { acc.game.backpack = {testkit::DevItem(kSilverOre, 2)}; });
  QVShowItemInfoWindow* wnd = QVShowItemInfoWindow::Create(items_ui::ItemDataOf(kSilverClaw));
  ASSERT_NE(wnd, nullptr);
  engine::Engine::RunFrame();
  QVEquipmentCompoundPanel* panel = wnd->CompoundPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->m_materialsList.size(), 2u);
  ASSERT_TRUE(Tap(panel->m_materialsList[1]->gameObject()));  // the silver ore: no recipe, its ways

  std::map<int32_t, QVShowInfoItem*> rows;
  for (const auto& go : panel->m_getStageItemList)
    if (auto* row = go ? go->GetComponent<QVShowInfoItem>() : nullptr) rows[row->m_npcId] = row;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[20002]->m_lockType, QVShowInfoItem::E_LOCK) << "a map NPC is no chapter level";
  EXPECT_EQ(rows[kSecondLevel]->m_lockType, QVShowInfoItem::E_LOCK) << "the chapter is open, the level is not";
  ASSERT_EQ(rows[kFirstLevel]->m_lockType, QVShowInfoItem::E_UNLOCK);
  EXPECT_EQ(rows[kFirstLevel]->m_areaNameLabel->text(), "Mossy Hollow :");

  ASSERT_TRUE(Tap(rows[kSecondLevel]->gameObject()));
  EXPECT_EQ(Popup(), "This chapter is still locked.");
  EXPECT_EQ(QVInstancePrepareWindow::GetInstance(), nullptr);

  ASSERT_TRUE(Tap(rows[kFirstLevel]->gameObject()));
  ASSERT_TRUE(Replied(1212));
  QVInstancePrepareWindow* prepare = QVInstancePrepareWindow::GetInstance();
  ASSERT_NE(prepare, nullptr);
  ASSERT_TRUE(prepare->m_assignNpcInfo.has_value());
  EXPECT_EQ(prepare->m_assignNpcInfo->m_id, kFirstLevel);
  // Hidden while a material was shown: the panel stepped back and the window stays.
  ASSERT_EQ(QVShowItemInfoWindow::GetInstance(), wnd);
  EXPECT_FALSE(wnd->gameObject()->activeSelf());
  EXPECT_EQ(panel->m_compoundEquipmentList.size(), 1u);

  ASSERT_TRUE(Tap(prepare->m_closeBtn.Get()));
  engine::Engine::RunFrame();
  EXPECT_EQ(QVInstancePrepareWindow::GetInstance(), nullptr);
  ASSERT_EQ(QVShowItemInfoWindow::GetInstance(), wnd);
  EXPECT_TRUE(wnd->gameObject()->activeSelf());
}

TEST_F(PveRoadTest, AnItemTappedOverTheCreatureWindowOpensItsInformationAndClosingRefreshesTheRows) {
  LogIn([](testkit::DevAccount& acc) { acc.game.backpack = {testkit::DevItem(kSilverOre, 2)}; });
  std::vector<int64_t> refreshed;
  events::Messenger::AddListener<std::shared_ptr<protocol::Card>>(
      QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT, this,
      [&](const std::shared_ptr<protocol::Card>& card) { refreshed.push_back(card ? card->id : 0); });
  auto held = std::make_shared<protocol::ItemMsg>();
  held->itemId = kSilverOre;
  held->itemCount = 2;
  engine::GameObject* shelf = engine::GameObject::Create("Shelf");
  shelf->AddComponent<uikit::UIPanel>()->depth = 1000;  // above the creature window
  QVUIItemReviewSlot* slot = QVUIItemReviewSlot::Create(shelf, {0, 0, 0}, false, held, false);
  ASSERT_NE(slot, nullptr);
  engine::Engine::RunFrame();

  ASSERT_TRUE(Tap(slot->gameObject()));  // no creature window: nothing opens
  EXPECT_EQ(QVShowItemInfoWindow::GetInstance(), nullptr);

  QVCharacterWindow::Create(QVTeamsData::SharedInstance()->GetPveTeamCardList(), QVCharacterWindow::E_SPRITE);
  engine::Engine::RunFor(0.2);
  ASSERT_NE(QVCharacterWindow::GetInstance(), nullptr);
  ASSERT_TRUE(Tap(slot->gameObject()));
  QVShowItemInfoWindow* wnd = QVShowItemInfoWindow::GetInstance();
  ASSERT_NE(wnd, nullptr);
  engine::Engine::RunFrame();
  refreshed.clear();
  ASSERT_TRUE(Tap(wnd->m_coverBg.Get()));
  engine::Engine::RunFrame();
  EXPECT_EQ(QVShowItemInfoWindow::GetInstance(), nullptr);
  EXPECT_EQ(refreshed, (std::vector<int64_t>{pve_test::kTeamCard}));
}

}  // namespace
