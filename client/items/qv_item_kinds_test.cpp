/*
 * Pins down how QVItemDataMgr turns a quality into names and sprites, tells item kinds apart and
 * lists effort items. The quality tests pass plain numbers. The others fill an item list and hand
 * it to a StoreFixture first, because the lookups under test take an id and need a record behind
 * it. Server chests, held items and the effort id list are then set through the manager, once the
 * fixture stands.
 */
#include <gtest/gtest.h>

#include <set>

#include "client/items/items_test_support.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/engine/log.h"

using items_test::AddItem;

namespace {

// Qualities 1 to 6 have a look of their own; 0, 7 and 9 probe the values outside that range.
// IsHeroPiece takes the item type itself rather than an id, so this test needs no store.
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

// Every quality's name colour and three sprites, and any other quality as 1.
TEST(ItemKinds, EveryQualityHasItsColourAndSprites) {
  // Quality 1 still wraps the name in a colour tag, while 0 and 7 leave it bare, although all
  // three share the white frames and the normal sprite.
  struct Row {
    int32_t quality;
    const char *name, *frame, *lit, *sprite;
  };
  const Row rows[] = {
      {1, "[ffffff]Reed[-]", "eq_quality_frame_white", "eq_quality_frame_light_white", "quality_normal"},
      {2, "[50ff48]Reed[-]", "eq_quality_frame_green", "eq_quality_frame_light_green", "quality_green"},
      {3, "[41d7fe]Reed[-]", "eq_quality_frame_blue", "eq_quality_frame_light_blue", "quality_blue"},
      {4, "[fc57fa]Reed[-]", "eq_quality_frame_purple", "eq_quality_frame_light_purple", "quality_purple"},
      {5, "[ffc954]Reed[-]", "eq_quality_frame_orange", "eq_quality_frame_light_orange", "quality_orange"},
      {6, "[ff4040]Reed[-]", "eq_quality_frame_red", "eq_quality_frame_light_red", "quality_red"},
      {0, "Reed", "eq_quality_frame_white", "eq_quality_frame_light_white", "quality_normal"},
      {7, "Reed", "eq_quality_frame_white", "eq_quality_frame_light_white", "quality_normal"},
  };
  for (const Row& r : rows) {
    // Adds the quality to a failure message; the rows share the same checks, so the source line
    // alone would not tell them apart.
    SCOPED_TRACE(r.quality);
    EXPECT_EQ(QVItemDataMgr::GetItemNameByQuality("Reed", r.quality), r.name);
    EXPECT_EQ(QVItemDataMgr::GetQualityFrameSprite(r.quality), r.frame);
    EXPECT_EQ(QVItemDataMgr::GetQualityFrameLightSprite(r.quality), r.lit);
    EXPECT_EQ(QVItemDataMgr::GetQualitySpriteName(r.quality), r.sprite);
  }
}

// Each kind test by id holds for exactly the item types it names.
TEST(ItemKinds, EachKindTestHoldsForItsTypesOnly) {
  // Type 1100 stands in no row of the tests below, so each kind test has to refuse it.
  const int32_t types[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 20, 100, 500, 501, 502, 600, 800, 900, 1100};
  auto t = std::make_shared<LocalDataProto::QVLocalItemList>();
  // Ids are offset from types, so type 14 becomes id 5014. A kind test that compared the id
  // instead of the record's type would fail here.
  for (int32_t type : types) AddItem(*t, 5000 + type, type, "Kind");
  items_test::StoreFixture fixture(t);
  struct Test {
    const char* name;
    bool (*is)(int32_t);
    // The types the kind test must accept. Sets may overlap: type 4 counts as battle expendable
    // and as expendable, type 14 as fruit and as expendable.
    std::set<int32_t> types;
  };
  const Test tests[] = {
      {"IsCurrency", &QVItemDataMgr::IsCurrency, {1}},
      {"IsSpriteBall", &QVItemDataMgr::IsSpriteBall, {2}},
      {"IsStudyBoxItem", &QVItemDataMgr::IsStudyBoxItem, {3}},
      {"IsBattleExpendItem", &QVItemDataMgr::IsBattleExpendItem, {4}},
      {"IsMaterialType", &QVItemDataMgr::IsMaterialType, {5, 9}},
      {"IsTakeType", &QVItemDataMgr::IsTakeType, {6}},
      {"IsExpendItem", &QVItemDataMgr::IsExpendItem, {4, 7, 8, 14}},
      {"IsCard", &QVItemDataMgr::IsCard, {10}},
      {"IsFruitItem", &QVItemDataMgr::IsFruitItem, {14}},
      {"IsEffortValueItem", &QVItemDataMgr::IsEffortValueItem, {20}},
      {"IsEquipment", &QVItemDataMgr::IsEquipment, {100}},
      {"IsMaterial", &QVItemDataMgr::IsMaterial, {500}},
      {"IsPStoneItem", &QVItemDataMgr::IsPStoneItem, {501}},
      {"IsSuperPStoneItem", &QVItemDataMgr::IsSuperPStoneItem, {502}},
      {"IsTradeItem", &QVItemDataMgr::IsTradeItem, {600}},
      {"IsLightCrystal", &QVItemDataMgr::IsLightCrystal, {800}},
      {"IsPlan", &QVItemDataMgr::IsPlan, {900}},
  };
  // Crosses 17 kind tests with 20 types, 340 checks, so a type wrongly accepted shows up as well
  // as one wrongly refused.
  for (const Test& test : tests)
    for (int32_t type : types)
      EXPECT_EQ(test.is(5000 + type), test.types.count(type) > 0) << test.name << " of type " << type;
}

TEST(ItemKinds, TestsByIdAndByRecordWithTheirLogLines) {
  auto t = std::make_shared<LocalDataProto::QVLocalItemList>();
  AddItem(*t, 1, 1, "Coin");
  AddItem(*t, 2, 600, "Trade Shell");
  AddItem(*t, 3, 7, "Crate");
  AddItem(*t, 4, 900, "Plan");
  items_test::StoreFixture fixture(t);
  // Chest 77 has no row in the table above. It enters through the server's message, and the
  // lookups by id further down must find it all the same.
  protocol::ChestListSC chests;
  chests.chest.emplace_back().id = 77;
  QVItemDataMgr::SharedInstance()->UpdateDynamicChestList(chests);

  EXPECT_TRUE(QVItemDataMgr::IsCurrency(1));
  EXPECT_TRUE(QVItemDataMgr::IsTradeItem(2));
  EXPECT_TRUE(QVItemDataMgr::IsExpendItem(3));
  // The "other" answers do not exclude the named kinds: item 2 is a trade item and "other" at
  // once, while the expendable crate is not.
  EXPECT_FALSE(QVItemDataMgr::IsOtherItem(3));
  EXPECT_TRUE(QVItemDataMgr::IsOtherItem(2));
  EXPECT_TRUE(QVItemDataMgr::IsPlan(4));
  EXPECT_FALSE(QVItemDataMgr::IsOthers(4));
  EXPECT_TRUE(QVItemDataMgr::IsOthers(2));
  // A server chest is an item of type 1200: no trade item, nothing to spend.
  EXPECT_FALSE(QVItemDataMgr::IsTradeItem(77));
  EXPECT_FALSE(QVItemDataMgr::IsExpendItem(77));
  // CheckIfCanUse wants a type, so the record is fetched first. The dereference relies on the
  // chest update above having registered id 77.
  EXPECT_TRUE(QVItemDataMgr::CheckIfCanUse(QVItemDataMgr::GetLocalItemInfo(77)->m_type));

  // Capture starts only now, so the lines checked below come from the missing ids and not from the
  // lookups above.
  engine::LogCapture log;
  EXPECT_FALSE(QVItemDataMgr::IsEquipment(999));
  EXPECT_TRUE(log.Contains("不存在这个id信息:999"));
  EXPECT_TRUE(log.Contains("The Local item is not exist, id="));
  // Without this the line left by IsEquipment would still be there and the absence check on
  // IsStudyBoxItem would fail.
  log.Clear();
  EXPECT_FALSE(QVItemDataMgr::IsStudyBoxItem(999));
  EXPECT_FALSE(log.Contains("The Local item is not exist"));
  // A fresh id ties the log line to this call.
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
  // The order given here is the table order that the listing is measured against.
  QVItemDataMgr::EffortCostItemIds() = {kA, kB, kC};
  // Flattens the listing to id and count pairs, so one comparison covers order, counts and length.
  // It asks the manager anew on each call.
  auto listed = [] {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& e : QVItemDataMgr::GetEffortValueItemMsg()) out.emplace_back(e->itemId, e->itemCount);
    return out;
  };
  using Rows = std::vector<std::pair<int32_t, int32_t>>;
  // Item 204 is held but is no effort id, so its 9 pieces must not show up.
  QVItemDataMgr::SharedInstance()->SetPbItemList({items_test::Item(kB, 4), items_test::Item(204, 9)});
  EXPECT_EQ(listed(), (Rows{{kC, 0}, {kA, 0}, {kB, 4}}));
  EXPECT_EQ(QVItemDataMgr::GetBackEffortValueById(kB), 4);
  EXPECT_EQ(QVItemDataMgr::GetBackEffortValueById(kC), 0);
  // Setting the list replaces the earlier holdings. The two stacks of B stay separate rows, 4 and
  // then 1, and are not summed to 5.
  QVItemDataMgr::SharedInstance()->SetPbItemList({items_test::Item(kB, 4, 1), items_test::Item(kC, 2, 2), items_test::Item(kB, 1, 3)});
  EXPECT_EQ(listed(), (Rows{{kC, 2}, {kA, 0}, {kB, 4}, {kB, 1}}));
  // Covers the case without effort ids, and leaves none of these ids behind for a later test.
  QVItemDataMgr::EffortCostItemIds().clear();
  EXPECT_TRUE(listed().empty());
}

}  // namespace
