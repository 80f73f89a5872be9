// The activity data store: the activity table's online gifts, the switches
// and the periodic-welfare offer as the application manager's routes store
// them (and as the dev server pushes them after the login data); and the
// reward icon slot the activity windows show rewards in.
#include <gtest/gtest.h>

#include "client/startup/activities_test_support.h"
#include "client/core/qv_reply_routes.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "testkit/fake_providers.h"

namespace {

using activities_test::ActivitiesTest;

// Built open, so that a later change to closed can be seen.
protocol::ActSwitchInfo Switch(int type) {
  protocol::ActSwitchInfo info;
  info.type = type;
  info.isOpen = true;
  return info;
}

QVLocalActivityDataMgr* Store() { return QVLocalActivityDataMgr::Instance(); }

// Sends the message encoded through the reply routes, so decoding and storing are tested together
// instead of a setter alone. A failed assertion here leaves this helper, not the test that called
// it.
template <class T>
void Route(int32_t id, const T& msg) {
  ASSERT_TRUE(QVReplyRoutes::Run(id, QVReplyFrame{id, 0, protocol::Encode(msg)}));
}

// Uses no fixture, so nothing has loaded the table. The first reset drops a store left by an
// earlier test, and the last keeps this one from reaching the next.
TEST(ActivityStore, BeforeTheTableLoadsTheOnlineGiftsAreNoneAndNoOfferCountsAsClaimed) {
  QVLocalActivityDataMgr::ResetForTests();
  EXPECT_TRUE(Store()->GetAllOnlineReward().empty());
  EXPECT_EQ(Store()->GetOnlineRewardByOnLineTime(1), nullptr);
  EXPECT_EQ(Store()->GetActivitySwitchInfo(), nullptr);
  EXPECT_TRUE(Store()->IsZqflClaimed());
  QVLocalActivityDataMgr::ResetForTests();
}

class ActivityStoreTest : public ActivitiesTest {};

TEST_F(ActivityStoreTest, TheLoadedTableAnswersOnlineGiftsByExactTime) {
  ASSERT_NE(Store()->LocalActivityData(), nullptr) << "loaded by its config step";
  ASSERT_EQ(Store()->GetAllOnlineReward().size(), 3u);
  ASSERT_NE(Store()->GetOnlineRewardByOnLineTime(2), nullptr);
  EXPECT_EQ(Store()->GetOnlineRewardByOnLineTime(2)->m_OnlineRewardId, 900802);
  // Times 4 and 0 lie on either side of the existing tier 2 and still find nothing: the lookup
  // does not round to a neighbouring tier.
  EXPECT_EQ(Store()->GetOnlineRewardByOnLineTime(4), nullptr);
  EXPECT_EQ(Store()->GetOnlineRewardByOnLineTime(0), nullptr);
}

TEST_F(ActivityStoreTest, RepliesReplaceTheirSlotWholeAndReadersShareTheObject) {
  protocol::ActSwitchSC first;
  first.actSwitchInfo = {Switch(QVLocalActivityDataMgr::E_TURN_TABLE), Switch(QVLocalActivityDataMgr::E_SEVEN_TARGET)};
  Route(7140, first);
  // This copy of the shared pointer keeps the first reply alive after the second takes its slot.
  // Until then it and the store point at one object, which is why the write below shows through
  // the store.
  auto held = Store()->GetActivitySwitchInfo();
  ASSERT_NE(held, nullptr);
  held->actSwitchInfo[0].isOpen = false;  // a reader's change in place
  EXPECT_FALSE(Store()->GetActivitySwitchInfo()->actSwitchInfo[0].isOpen);
  protocol::ActSwitchSC second;
  second.actSwitchInfo = {Switch(QVLocalActivityDataMgr::E_QUARTERLYPASS)};
  Route(7140, second);
  // The first reply had two switches and the second has one, so a size of 1 rules out merging.
  ASSERT_EQ(Store()->GetActivitySwitchInfo()->actSwitchInfo.size(), 1u);
  EXPECT_EQ(Store()->GetActivitySwitchInfo()->actSwitchInfo[0].type, QVLocalActivityDataMgr::E_QUARTERLYPASS);

  struct Case {
    int isGetReward;
    bool claimed;
  };
  // Of the three codes only 2 counts as claimed. It comes last so that the stored offer still
  // holds 2 for the check after the loop.
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
    protocol::ZqflDisposerInfoSC offer;
    offer.isGetReward = c.isGetReward;
    Route(7162, offer);
    EXPECT_EQ(Store()->IsZqflClaimed(), c.claimed) << c.isGetReward;
  }
  // A body that does not decode keeps the offer.
  ASSERT_TRUE(QVReplyRoutes::Run(7162, QVReplyFrame{7162, 0, std::string("\xff\xff\xff", 3)}));
  EXPECT_EQ(Store()->GetZqflDisposerInfoSC()->isGetReward, 2);
}

TEST_F(ActivityStoreTest, TheSwitchesPushedAfterTheLoginDataReachTheStore) {
  // The switch is placed on the dev account and no reply is routed by hand, so the store has to be
  // filled by the server's push.
  LogIn([](testkit::DevAccount& acc) {
    acc.activities.switches.actSwitchInfo = {Switch(QVLocalActivityDataMgr::E_LIMIT_MYTHICAL)};
  });
  // The push follows the login data, so the store may still be empty when the login returns;
  // frames are run until it arrives.
  ASSERT_TRUE(FramesUntil([] { return Store()->GetActivitySwitchInfo() != nullptr; }));
  ASSERT_EQ(Store()->GetActivitySwitchInfo()->actSwitchInfo.size(), 1u);
  EXPECT_EQ(Store()->GetActivitySwitchInfo()->actSwitchInfo[0].type, QVLocalActivityDataMgr::E_LIMIT_MYTHICAL);
}

TEST_F(ActivityStoreTest, ARewardIconIgnoresTapsAndSizesItsBackground) {
  engine::GameObject* asset = engine::Resources::Load("Windows/QVItemIcon");
  ASSERT_NE(asset, nullptr);
  engine::GameObject* icon = QVUISystem::InstantiateObject(asset, QVUISystem::Instance()->parentTran.Get());
  auto* slot = icon->GetComponent<QVRegnRun>();
  ASSERT_NE(slot, nullptr);
  testkit::FakeScreens screens;
  screens.characterWindowOpen = true;
  // Filled first, because a tap on an empty slot would prove nothing about a shown reward.
  slot->Create(40001);
  ASSERT_FALSE(slot->IsEmpty());
  slot->OnClick();
  EXPECT_TRUE(screens.itemInfos.empty());
  // Width and height differ so that swapping them would fail the checks.
  slot->SetItemIconSize(50, 64);
  auto* bg = icon->FindChild("BgSprite")->GetComponent<uikit::UISprite>();
  EXPECT_EQ(bg->width, 50);
  EXPECT_EQ(bg->height, 64);

  // An item the catalogue lacks leaves the slot empty, without a count.
  engine::GameObject* other = QVUISystem::InstantiateObject(asset, QVUISystem::Instance()->parentTran.Get());
  auto* empty = other->GetComponent<QVRegnRun>();
  empty->Create(99999999);
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_EQ(empty->GetIconSetCS(), nullptr);
}

}  // namespace
