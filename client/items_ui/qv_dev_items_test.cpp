// The item replies of the dev server, read by the client's own framing into
// the item store and the player record.
#include <gtest/gtest.h>

#include "client/items_ui/items_ui_test_support.h"

namespace {

using items_ui_test::DevItemsTest;
using items_ui_test::HttpMgr;
using testkit::DevItem;

constexpr int32_t kPotion = 40001;  // sells for 20
constexpr int32_t kBall = 20001;

class BackpackReplies : public DevItemsTest {};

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
  // The data frames (stamina and the chapters among them) come before the
  // request's own frame, the first-pay state, the VIP level gifts and the
  // activity switches, the exchange record and the trainer's potential dot
  // (a talent he can learn) after it. The fatigue stands in the whole
  // backpack: no change list, which would raise a notice of its gain.
  EXPECT_EQ(std::vector<int32_t>(seen.begin(), seen.end()),
            (std::vector<int32_t>{7005, 7001, 1401, 7401, 6701, 1501, 1400, 9101, 1201, 1005, 7108, 6303, 7140, 2100,
                                  1741, 1431, 6603, 22004}));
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
  // The potion, the numbered item and the fatigue, which the backpack holds too.
  EXPECT_EQ(store().GetPbItemList().size(), 3u);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 700);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetTired(), 50) << "a resent backpack keeps the fatigue";
}

TEST_F(BackpackReplies, ARefusedSaleChangesNeitherSide) {
  LogIn([](testkit::DevGameState& g) {
    g.gold = 100;
    g.backpack = {DevItem(kPotion, 5)};
  });
  protocol::SellItemCS sell;
  sell.itemId = kPotion;
  sell.itemCount = 9;  // more than held
  HttpMgr::HttpCmdRequest(7003, sell, true);
  ASSERT_TRUE(Replied(7003));
  EXPECT_EQ(store().GetPbItemCount(kPotion), 5);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 100);
  EXPECT_EQ(Server().gold, 100);
  EXPECT_EQ(Server().Count(kPotion), 5);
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
