// The item replies of the dev server, read by the client's own framing into
// the item store and the player record.
#include <gtest/gtest.h>

#include "client/items_ui/items_ui_test_support.h"
#include "client/items_ui/qv_item_amount_events.h"

namespace {

using items_ui_test::DevItemsTest;
using items_ui_test::HttpMgr;
using testkit::DevItem;

constexpr int32_t kPotion = 40001;  // sells for 20
constexpr int32_t kBall = 20001;
constexpr int32_t kBronzeChest = 70001;  // 3 potions, 5 balls, 1000 gold

class BackpackReplies : public DevItemsTest {
 protected:
  // The amount events a window would send after the change it asked for.
  void AnnounceChanges() {
    events::Messenger::AddListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this + 2, [](const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) {
          protocol::UpdataItemMsgSC change;
          if (static_cast<int32_t>(rsp.msgType) == 7002 && rsp.code == 0 &&
              QVNetworkProtocol::QVProtocol::PBDeserialize(change, rsp.cmd))
            QVItemAmountEvents::Announce(change.itemList);
        });
    events::Messenger::AddListener<int64_t, int32_t>(
        QVMacro::CST_BACKPACK_UPDATE_SLOT_ITEM_AMOUNT, this,
        [this](int64_t id, int32_t amount) { amounts.emplace_back(id, amount); });
  }
  std::vector<std::pair<int64_t, int32_t>> amounts;
};

TEST_F(BackpackReplies, LoginDataFillsTheStoreAndAResentBackpackChangesNothing) {
  LogIn([](testkit::DevGameState& g) {
    g.gold = 700;
    g.cityOre = 30;
    g.backpack = {DevItem(kPotion, 5), DevItem(300011, 1, 4242)};
    protocol::Chest2 crate;
    crate.id = 880001;
    crate.name = "Wayfarer's Crate";
    crate.chestQuality = 3;
    g.chests = {crate};
  });
  // The data frames come before the request's own frame.
  EXPECT_EQ(std::vector<int32_t>(seen.begin(), seen.end()), (std::vector<int32_t>{7005, 7001, 1401, 1005}));
  EXPECT_EQ(store().GetPbItemCount(kPotion), 5);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 700);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCityOre(), 30);
  EXPECT_EQ(QVItemDataMgr::GetLocalItemInfo(880001)->m_type, 1200);

  dev.SetResendBackpack(true);
  dev.SetDataFramesAfter(true);
  seen.clear();
  HttpMgr::HttpCmdRequest(1005, 0);
  ASSERT_TRUE(Replied(1401));
  EXPECT_EQ(seen.front(), 1005);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 7001), 2);  // the whole backpack twice
  EXPECT_EQ(store().GetPbItemCount(kPotion), 5);
  EXPECT_EQ(store().GetPbItemList().size(), 2u);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 700);
}

TEST_F(BackpackReplies, SellingTwoOfFiveLeavesThreeAndPaysOnBothSides) {
  LogIn([](testkit::DevGameState& g) {
    g.gold = 100;
    g.backpack = {DevItem(kPotion, 5)};
  });
  AnnounceChanges();
  protocol::SellItemCS sell;
  sell.itemId = kPotion;
  sell.itemCount = 2;
  HttpMgr::HttpCmdRequest(7003, sell, true);
  ASSERT_TRUE(Replied(7003));
  EXPECT_EQ(store().GetPbItemCount(kPotion), 3);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 100 + 2 * 20);
  EXPECT_EQ(Server().gold, 140);
  EXPECT_EQ(Server().Count(kPotion), 3);
  EXPECT_EQ(amounts, (std::vector<std::pair<int64_t, int32_t>>{{kPotion, 3}}));  // gold is no cell

  // Selling more than is held is refused and changes nothing.
  sell.itemCount = 9;
  HttpMgr::HttpCmdRequest(7003, sell, true);
  ASSERT_TRUE(Replied(7003));
  EXPECT_EQ(store().GetPbItemCount(kPotion), 3);
  EXPECT_EQ(Server().gold, 140);
}

TEST_F(BackpackReplies, OpeningOneOfThreeChestsAnnouncesTwoAndStoresTheContents) {
  LogIn([](testkit::DevGameState& g) {
    g.gold = 0;
    g.backpack = {DevItem(kBronzeChest, 3), DevItem(kPotion, 1)};
  });
  AnnounceChanges();
  protocol::OpenItemMsgCS use;
  use.itemId = kBronzeChest;
  use.itemCount = 1;
  HttpMgr::HttpCmdRequest(7002, use, true);
  ASSERT_TRUE(Replied(7002));
  EXPECT_EQ(store().GetPbItemCount(kBronzeChest), 2);
  EXPECT_EQ(store().GetPbItemCount(kPotion), 4);
  EXPECT_EQ(store().GetPbItemCount(kBall), 5);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 1000);
  ASSERT_FALSE(amounts.empty());
  EXPECT_EQ(amounts.front(), (std::pair<int64_t, int32_t>{kBronzeChest, 2}));
  EXPECT_EQ(Server().Count(kBronzeChest), 2);
}

TEST_F(BackpackReplies, AServerChestOpensThroughItsOwnRequest) {
  LogIn([](testkit::DevGameState& g) {
    protocol::Chest2 crate;
    crate.id = 880001;
    crate.name = "Wayfarer's Crate";
    crate.dropItem = {DevItem(kBall, 2)};
    g.chests = {crate};
    g.backpack = {DevItem(880001, 1)};
  });
  protocol::OpenChest2CS open;
  open.chestId = 880001;
  open.num = 1;
  HttpMgr::HttpCmdRequest(7004, open, true);
  ASSERT_TRUE(Replied(7004));
  EXPECT_FALSE(store().CheckIfContainPbItem(880001));
  EXPECT_EQ(store().GetPbItemCount(kBall), 2);
}

}  // namespace
