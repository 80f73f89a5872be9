/*
 * Checks the item store against a small fixed catalogue, and its table loading against item files
 * written for the test. The fixture-based tests seed the shared store, apply server-style messages
 * or lookups, then compare the resulting entries, records, log lines and broadcasts. Because the
 * store is a single shared instance, each table row sets its own starting backpack. The loading
 * test at the end runs three loads in sequence, each relying on what the one before left held.
 */
#include "client/items/qv_item_data_mgr.h"

#include <gtest/gtest.h>

#include "client/config/qv_config_load_test_support.h"
#include "client/core/qv_macro.h"
#include "client/items/items_test_support.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

using items_test::AddItem;
using items_test::Item;

namespace {

// 40001, 50077 and 39001 have catalogue rows in Table(); 880001 has none, so a lookup of it can
// only be answered by a server chest.
constexpr int32_t kTonic = 40001;
constexpr int32_t kBlade = 50077;
constexpr int32_t kRune = 39001;
constexpr int32_t kChest = 880001;

// Row order matters, since lookups take the first match: kTonic must resolve to type 4, not to the
// later row of type 7. Drop 5 names item 123, which has no row, to exercise the nullptr slot in
// drop lists.
std::shared_ptr<LocalDataProto::QVLocalItemList> Table() {
  auto t = std::make_shared<LocalDataProto::QVLocalItemList>();
  AddItem(*t, QVItem::ID::E_GOLD, 1, "Gold");
  AddItem(*t, kTonic, 4, "Tonic", 2);
  AddItem(*t, kBlade, 100, "Marsh Blade", 3);
  AddItem(*t, kRune, 39, "Rune of Dusk");
  AddItem(*t, kTonic, 7, "Second Tonic row");  // never found: the first row wins
  auto& drop = t->m_dropList.emplace_back();
  drop.m_dropId = 5;
  drop.m_dropInfoList.emplace_back().m_itemId = kTonic;
  drop.m_dropInfoList.emplace_back().m_itemId = 123;
  return t;
}

class ItemStoreTest : public ::testing::Test {
 protected:
  // The listeners are added in the constructor body, when events_ already exists, so a callback
  // can append to it straight away.
  ItemStoreTest() : fixture_(Table()) {
    events::Messenger::AddListener<>(QVMacro::CST_BACKPACK_ITEMS_UPDATE, this, [this] { events_.push_back("items"); });
    events::Messenger::AddListener<>(QVMacro::CST_CHARACTER_UPDATE_RED_POINT, this,
                                     [this] { events_.push_back("red"); });
  }
  QVItemDataMgr& store() { return *QVItemDataMgr::SharedInstance(); }

  items_test::StoreFixture fixture_;
  // Broadcast names in order of arrival, so a comparison checks sequence as well as presence.
  std::vector<std::string> events_;
};

// Each row: what is held, what arrives, what is held afterwards and whether
// the store announced a change.
TEST_F(ItemStoreTest, MergeTable) {
  struct Case {
    const char* what;
    std::vector<protocol::ItemMsg> held, received;
    std::vector<std::pair<int32_t, int32_t>> after;  // item id, count
    bool announced;
  };
  // A stack adds the received count (5 + -3 = 2), while a tracked instance takes it outright (9
  // becomes 4, not 13). Announcing depends on the list holding something other than runes, not on
  // a change being stored: gold alone stores nothing yet still announces.
  const Case cases[] = {
      {"5 - 5 removed", {Item(kTonic, 5)}, {Item(kTonic, -5)}, {}, true},
      {"5 - 3 leaves 2", {Item(kTonic, 5)}, {Item(kTonic, -3)}, {{kTonic, 2}}, true},
      {"instance 77 at 0 removed", {Item(kBlade, 1, 77)}, {Item(kBlade, 0, 77)}, {}, true},
      {"instance 77 takes 4", {Item(kBlade, 9, 77)}, {Item(kBlade, 4, 77)}, {{kBlade, 4}}, true},
      {"gold only stores nothing", {}, {Item(QVItem::ID::E_GOLD, 100)}, {}, true},
      {"runes only: nothing at all", {}, {Item(kRune, 1)}, {}, false},
      {"new stack below 1 not stored", {}, {Item(kTonic, 0), Item(kTonic, -2)}, {}, true},
      {"unknown id still stored", {}, {Item(123, 2)}, {{123, 2}}, true},
      {"empty list", {Item(kTonic, 1)}, {}, {{kTonic, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().SetPbItemList(c.held);
    // Cleared after seeding, so only broadcasts from the update below are compared.
    events_.clear();
    store().UpdatePbItemList(c.received);
    std::vector<std::pair<int32_t, int32_t>> after;
    for (const auto& e : store().GetPbItemList()) after.emplace_back(e->itemId, e->itemCount);
    EXPECT_EQ(after, c.after);
    const std::vector<std::string> expected =
        c.announced ? std::vector<std::string>{"items", "red"} : std::vector<std::string>{};
    EXPECT_EQ(events_, expected);
  }
}

TEST_F(ItemStoreTest, WholeBackpackReplacesAndChangesKeepTheHeldObject) {
  const std::vector<protocol::ItemMsg> whole = {Item(kTonic, 3), Item(kBlade, 1, 77), Item(QVItem::ID::E_GOLD, 500)};
  store().ReplacePbItemList(whole);
  QVItemDataMgr::Entry tonic = store().GetPbItemInfo(kTonic);
  store().ReplacePbItemList(whole);
  EXPECT_EQ(store().GetPbItemCount(kTonic), 3);  // not 6
  // Three entries were sent, but gold is a player counter and is not stored, which leaves two.
  EXPECT_EQ(store().GetPbItemList().size(), 2u);

  // Fetched again because a replacement drops the entries held before it, so the earlier pointer
  // need not be the one now in the list.
  tonic = store().GetPbItemInfo(kTonic);
  store().UpdatePbItemList({Item(kTonic, 2)});
  // Comparing shared pointers tests identity: a merge that swapped in a new entry with the right
  // count would still fail.
  EXPECT_EQ(store().GetPbItemInfo(kTonic), tonic);  // changed in place
  EXPECT_EQ(tonic->itemCount, 5);
  store().UpdatePbItemList({Item(kTonic, -5)});
  EXPECT_FALSE(store().CheckIfContainPbItem(kTonic));
  EXPECT_EQ(tonic->itemCount,
            0);  // a screen still holding it sees the last count
}

TEST_F(ItemStoreTest, LookupsTakeTheFirstMatchAndChestsStandAsItems) {
  engine::LogCapture log;
  EXPECT_EQ(QVItemDataMgr::GetLocalItemInfo(kTonic)->m_type, 4);
  EXPECT_EQ(QVItemDataMgr::GetLocalItemInfo(999), nullptr);
  EXPECT_TRUE(log.Contains("]读取本地的数据信息,不存在这个id信息:999"));
  EXPECT_EQ(QVItemDataMgr::GetItemName(999), nullptr);
  EXPECT_TRUE(log.Contains("The Local item is not exist, id=999"));

  protocol::ChestListSC list;
  auto& c = list.chest.emplace_back();
  c.id = kChest;
  c.name = "Drifter's Crate";
  c.chestQuality = 3;
  c.chestPrice = 40;
  c.itemNum = 2;
  auto& shadow = list.chest.emplace_back();
  shadow.id = kTonic;  // a chest id the catalogue also has
  store().UpdateDynamicChestList(list);
  // The catalogue is asked before the chests, so the chest sharing this id stays hidden here,
  // though it still counts in the chest list below.
  EXPECT_EQ(QVItemDataMgr::GetLocalItemInfo(kTonic)->m_name, "Tonic");
  const auto* pseudo = QVItemDataMgr::GetLocalItemInfo(kChest);
  ASSERT_NE(pseudo, nullptr);
  EXPECT_EQ(pseudo->m_type, 1200);
  EXPECT_EQ(pseudo->m_qulity, 3);
  EXPECT_EQ(pseudo->m_sellPrice, 40);

  // A later list changes what it names, keeps price and count, and removes
  // nothing.
  protocol::ChestListSC later;
  auto& again = later.chest.emplace_back();
  again.id = kChest;
  again.name = "Drifter's Crate II";
  // Price and count differ from the first list's 40 and 2, so overwriting either would show in the
  // checks below.
  again.chestPrice = 99;
  again.itemNum = 7;
  again.dropItem = {Item(kTonic, 1)};
  store().UpdateDynamicChestList(later);
  EXPECT_EQ(store().GetDynamicChestList().size(), 2u);
  EXPECT_EQ(QVItemDataMgr::GetLocalItemInfo(kChest)->m_name, "Drifter's Crate II");
  // The lookup just above refreshes the chest's record in place, so this check relies on running
  // after it.
  EXPECT_EQ(pseudo->m_name, "Drifter's Crate II");  // a record handed out earlier stays valid
  EXPECT_EQ(store().GetDynamicChestInfo(kChest)->chestPrice, 40);
  EXPECT_EQ(store().GetDynamicChestInfo(kChest)->itemNum, 2);
  EXPECT_EQ(store().GetDynamicChestInfo(kChest)->dropItem.size(), 1u);

  const auto drops = QVItemDataMgr::GetDropItemList(5);
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0]->m_id, kTonic);
  EXPECT_EQ(drops[1], nullptr);
  EXPECT_TRUE(QVItemDataMgr::GetDropItemList(6).empty());
}

TEST_F(ItemStoreTest, BackpackQueries) {
  store().SetPbItemList({Item(QVItem::ID::E_GOLD, 5), Item(123, 1)});
  EXPECT_FALSE(store().IsBackPackHaveItem());  // only a currency and an unknown id
  // Two tonic stacks with another item between them separate the first-entry amount (2) from the
  // total (2 + 4 = 6).
  store().SetPbItemList({Item(kTonic, 2), Item(kBlade, 1, 77), Item(kTonic, 4)});
  EXPECT_TRUE(store().IsBackPackHaveItem());
  EXPECT_EQ(store().GetBackpackItemAmount(kTonic),
            2);  // the first entry's count
  EXPECT_EQ(store().GetPbItemCount(kTonic), 6);
  EXPECT_TRUE(store().CheckIfContainPbItem(Item(kBlade, 0, -3)));  // a negative id looks up by item id
  // An instance id above 0 is matched on its own: 78 is not held, and the blade's item id does not
  // rescue it.
  EXPECT_FALSE(store().CheckIfContainPbItem(Item(kBlade, 0, 78)));
  EXPECT_EQ(store().GetPbItemInfoById(0), nullptr);
  EXPECT_EQ(QVItemDataMgr::GetItemMsgByType(100).size(), 1u);
  // Only the first stack, of 2, goes; the stack of 4 then answers.
  store().RemovePbItem(kTonic);
  EXPECT_EQ(store().GetBackpackItemAmount(kTonic), 4);
}

TEST(ItemStoreIds, FourteenCountersStayOutOfTheBackpack) {
  const int32_t out[] = {100000001, 100000002, 100000004, 100000005, 100000008, 100000009, 100000011,
                         100000015, 110000005, 110000006, 110000007, 110000008, 110000012, 110000013};
  for (int32_t id : out) EXPECT_FALSE(QVItemDataMgr::IsBackpackItem(id)) << id;
  // The first three ids fall in gaps between the counters above, so a plain range check would not
  // pass.
  for (int32_t id : {100000006, 100000007, 100000012, 40001}) EXPECT_TRUE(QVItemDataMgr::IsBackpackItem(id)) << id;
}

}  // namespace

namespace {

class ItemTableFile : public ConfigDataFolder {
 protected:
  // The config tables outlive a single test, so the items table is dropped here to keep its rows
  // from reaching later ones.
  void TearDown() override {
    QVConfigTables::Instance().items.reset();
    ConfigDataFolder::TearDown();
  }
  // Without stones the pet stone table is left unset rather than written empty, and stoneItem is
  // ignored.
  void WriteItems(bool withStones, int32_t stoneItem) {
    LocalDataProto::QVLocalItemList t;
    AddItem(t, kTonic, 4, "Tonic", 2);
    if (withStones) t.m_petStoneItemList.emplace().m_petStoneList.emplace_back().m_petStoneItemId = stoneItem;
    WriteTable("/Xml/RC2/items.pb", LocalDataProto::Encode(t));
  }
};

TEST_F(ItemTableFile, AFileWithoutPetStoneTablesKeepsTheOnesHeld) {
  // Two different stone ids let the checks tell a kept table from a replaced one.
  constexpr int32_t kGlowStone = 61002, kDimStone = 61003;
  QVItemDataMgr& store = *QVItemDataMgr::SharedInstance();
  WriteItems(true, kGlowStone);
  store.LoadLocalItemsData();
  ASSERT_NE(QVItemDataMgr::GetLocalPetStoneInfo(kGlowStone), nullptr);

  WriteItems(false, 0);
  store.LoadLocalItemsData();
  EXPECT_NE(QVItemDataMgr::GetLocalItemInfo(kTonic), nullptr);
  EXPECT_NE(QVItemDataMgr::GetLocalPetStoneInfo(kGlowStone), nullptr);

  // A file that carries them replaces them.
  WriteItems(true, kDimStone);
  store.LoadLocalItemsData();
  // The new stone table replaces the held one as a whole; merging the two would leave the first
  // stone findable.
  EXPECT_EQ(QVItemDataMgr::GetLocalPetStoneInfo(kGlowStone), nullptr);
  EXPECT_NE(QVItemDataMgr::GetLocalPetStoneInfo(kDimStone), nullptr);
}

}  // namespace
