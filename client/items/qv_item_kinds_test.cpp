#include <gtest/gtest.h>

#include "client/items/items_test_support.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/engine/log.h"

using items_test::AddItem;

namespace {

TEST(ItemKinds, NamesAndSpritesByQuality) {
  EXPECT_EQ(QVItemDataMgr::GetItemNameByQuality("Potion", 5), "[ffc954]Potion[-]");
  EXPECT_EQ(QVItemDataMgr::GetItemNameByQuality("Potion", 0), "Potion");
  EXPECT_EQ(QVItemDataMgr::GetItemNameByQuality("Potion", 7), "Potion");
  EXPECT_EQ(QVItemDataMgr::GetQualityFrameSprite(1), "eq_quality_frame_white");
  EXPECT_EQ(QVItemDataMgr::GetQualityFrameSprite(9), "eq_quality_frame_white");
  EXPECT_EQ(QVItemDataMgr::GetQualityFrameSprite(6), "eq_quality_frame_red");
  EXPECT_EQ(QVItemDataMgr::GetQualityFrameLightSprite(3), "eq_quality_frame_light_blue");
  EXPECT_EQ(QVItemDataMgr::GetQualitySpriteName(1), "quality_normal");
  EXPECT_EQ(QVItemDataMgr::GetQualitySpriteName(4), "quality_purple");
  EXPECT_FALSE(QVItem::IsHeroPiece(QVItem::ID::E_INTIMACY));
  EXPECT_TRUE(QVItem::IsHeroPiece(QVItem::ID::E_PHYSICAL_HERO_PIECE));
  EXPECT_TRUE(QVItem::IsHeroPiece(QVItem::ID::E_ALMIGHTY_HERO_PIECE));
}

TEST(ItemKinds, TestsByIdAndByRecordWithTheirLogLines) {
  auto t = std::make_shared<LocalDataProto::QVLocalItemList>();
  AddItem(*t, 1, 1, "Coin");
  AddItem(*t, 2, 600, "Trade Shell");
  AddItem(*t, 3, 7, "Crate");
  AddItem(*t, 4, 900, "Plan");
  items_test::StoreFixture fixture(t);
  protocol::ChestListSC chests;
  chests.chest.emplace_back().id = 77;
  QVItemDataMgr::SharedInstance()->UpdateDynamicChestList(chests);

  EXPECT_TRUE(QVItemDataMgr::IsCurrency(1));
  EXPECT_TRUE(QVItemDataMgr::IsTradeItem(2));
  EXPECT_TRUE(QVItemDataMgr::IsExpendItem(3));
  EXPECT_FALSE(QVItemDataMgr::IsOtherItem(3));
  EXPECT_TRUE(QVItemDataMgr::IsOtherItem(2));
  EXPECT_TRUE(QVItemDataMgr::IsPlan(4));
  EXPECT_FALSE(QVItemDataMgr::IsOthers(4));
  EXPECT_TRUE(QVItemDataMgr::IsOthers(2));
  // A server chest is an item of type 1200: no trade item, nothing to spend.
  EXPECT_FALSE(QVItemDataMgr::IsTradeItem(77));
  EXPECT_FALSE(QVItemDataMgr::IsExpendItem(77));
  EXPECT_TRUE(QVItemDataMgr::CheckIfCanUse(QVItemDataMgr::GetLocalItemInfo(77)->m_type));

  engine::LogCapture log;
  EXPECT_FALSE(QVItemDataMgr::IsEquipment(999));
  EXPECT_TRUE(log.Contains("不存在这个id信息:999"));
  EXPECT_TRUE(log.Contains("The Local item is not exist, id="));
  log.Clear();
  EXPECT_FALSE(QVItemDataMgr::IsStudyBoxItem(999));
  EXPECT_FALSE(log.Contains("The Local item is not exist"));
  EXPECT_FALSE(QVItemDataMgr::IsCard(998));
  EXPECT_TRUE(log.Contains("The Local item is not exist, id=998"));
  EXPECT_TRUE(QVItemDataMgr::IsExtractOther(997));  // a missing id is "other"
  EXPECT_EQ(QVItemDataMgr::GetItemNameByQuality(997), "");
}

// Effort items A, B, C in table order: every one is listed, held or not,
// each stack of a held one, and the table's last one first.
TEST(ItemKinds, EffortItemsListEveryCostItemWithTheLastFirst) {
  constexpr int32_t kA = 201, kB = 202, kC = 203;
  auto t = std::make_shared<LocalDataProto::QVLocalItemList>();
  AddItem(*t, kA, 1, "Vigour Drop");
  AddItem(*t, kB, 1, "Focus Drop");
  AddItem(*t, kC, 1, "Grit Drop");
  AddItem(*t, 204, 1, "Coin");  // no effort item
  items_test::StoreFixture fixture(t);
  QVItemDataMgr::EffortCostItemIds() = {kA, kB, kC};
  auto listed = [] {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& e : QVItemDataMgr::GetEffortValueItemMsg()) out.emplace_back(e->itemId, e->itemCount);
    return out;
  };
  using Rows = std::vector<std::pair<int32_t, int32_t>>;
  QVItemDataMgr::SharedInstance()->SetPbItemList({items_test::Item(kB, 4), items_test::Item(204, 9)});
  EXPECT_EQ(listed(), (Rows{{kC, 0}, {kA, 0}, {kB, 4}}));
  EXPECT_EQ(QVItemDataMgr::GetBackEffortValueById(kB), 4);
  EXPECT_EQ(QVItemDataMgr::GetBackEffortValueById(kC), 0);
  QVItemDataMgr::SharedInstance()->SetPbItemList({items_test::Item(kB, 4, 1), items_test::Item(kC, 2, 2), items_test::Item(kB, 1, 3)});
  EXPECT_EQ(listed(), (Rows{{kC, 2}, {kA, 0}, {kB, 4}, {kB, 1}}));
  QVItemDataMgr::EffortCostItemIds().clear();
  EXPECT_TRUE(listed().empty());
}

}  // namespace
