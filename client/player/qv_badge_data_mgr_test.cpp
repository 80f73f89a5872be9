// The personality table's lookups and mount swap, and the badge store fed by
// the server's badge pushes through the reply route.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/config/qv_config_load.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_reply_routes.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/player/qv_personality_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "testkit/fake_providers.h"

namespace {

using LocalDataProto::QVPersonalityInfo;

// A small table whose unlock ids (11 to 14) differ from the badge ids, so a lookup that mixes the
// two finds nothing.
std::shared_ptr<QVPersonalityInfo> SampleTable() {
  auto t = std::make_shared<QVPersonalityInfo>();
  auto badge = [&](int id, int type, int unlockId, const char* name) {
    auto& b = t->m_badgeInfoList.emplace_back();
    b.m_badgeId = id;
    b.m_badgeType = type;
    b.m_badgeUnlockId = unlockId;
    b.m_badgeName = name;
  };
  badge(1, 1, 11, "Fern Badge");
  badge(2, 2, 12, "Tide Badge");
  badge(3, 3, 13, "Lantern Badge");
  // Repeats id 1 with another type and an unlock id that has no condition, which would show up if
  // a lookup took the last row.
  badge(1, 4, 14, "Fern Badge (second row)");
  auto cond = [&](int id, int need) {
    auto& c = t->m_badgeConditonList.emplace_back();
    c.m_unLockId = id;
    c.m_unLockArges_1 = need;
  };
  // Badge 1 needs 5, badge 2 needs 3 and badge 3 needs 1; the progress values in the tests are
  // chosen around these.
  cond(11, 5);
  cond(12, 3);
  cond(13, 1);
  auto title = [&](int id, const char* res) {
    auto& r = t->m_TitleList.emplace_back();
    r.m_titleID = id;
    r.m_titleResource = res;
  };
  title(7, "title_moss");
  title(7, "title_moss_late");
  auto mount = [&](const char* name, const char* res, const char* fakeName, const char* fakeRes) {
    auto& m = t->m_MountList.emplace_back();
    m.m_mountName = name;
    m.m_mountResource = res;
    m.m_mountNameFake = fakeName;
    m.m_mountResourceFake = fakeRes;
  };
  // Each mount has just one of its two substitutes filled, so the swap must treat name and
  // resource separately.
  mount("Dune Strider", "mount_dune", "Sand Walker", "");
  mount("Gale Wing", "mount_gale", "", "mount_gale_plain");
  return t;
}

// Builds a push: sync 0 is a full one, and the tests use 1 for a change.
protocol::BadgeInfoSyncS Push(int sync, std::vector<std::pair<int, int>> badges, int useBadgeId = 0) {
  protocol::BadgeInfoSyncS p;
  p.badgeInfoSync = sync;
  p.useBadgeId = useBadgeId;
  for (auto [id, progress] : badges) {
    auto& b = p.badgeInfo.emplace_back();
    b.badgeId = id;
    b.progress = progress;
    // Differs from every need in the table, so a store that kept or used the server's number would
    // be noticed.
    b.needCount = 99;
  }
  return p;
}

class BadgeStore : public testing::Test {
 protected:
  void SetUp() override {
    QVReplyRoutes::Reset();
    QVBadgeDataMgr::Release();
    QVPersonalityDataMgr::Release();
    QVConfigTables::Instance().personality = SampleTable();
    QVBadgeDataMgr::topGadeisShow() = false;
    // Has to follow the Reset above, which clears the routes.
    QVBadgeDataMgr::InstallReplyRoutes();
  }
  void TearDown() override {
    // These flags are static and outlive the fixture; left set, they would silence announcements
    // in later tests.
    QVAppState::m_staBattleRunning = false;
    QVBadgeDataMgr::topGadeisShow() = false;
    QVConfigTables::Instance().personality.reset();
    QVReplyRoutes::Reset();
    QVBadgeDataMgr::Release();
  }
  // The push as the application's reply handler hands it on.
  void Receive(const protocol::BadgeInfoSyncS& p) {
    // The push is encoded and goes through the route's own decoding, so the wire format is covered
    // too. A false result would mean that no route took message 2400.
    ASSERT_TRUE(QVReplyRoutes::Run(2400, {2400, 0, protocol::Encode(p)}));
  }
  QVBadgeDataMgr& Store() { return *QVBadgeDataMgr::GetInstance(); }
  // The badge window's announcements by badge id.
  struct BadgeScreens : testkit::FakeScreens {
    void AnnounceBadge(int32_t badgeId) override { announced.push_back(badgeId); }
    std::vector<int64_t> announced;
  } screens_;
  // Bound to a member of screens_, so it has to be declared after it.
  std::vector<int64_t>& announced = screens_.announced;
};

TEST_F(BadgeStore, TableLookupsTakeTheFirstRowAndShareTheLoadedRoot) {
  QVPersonalityDataMgr& table = *QVPersonalityDataMgr::SharedInstance();
  ASSERT_NE(table.GetBadgeInfoById(1), nullptr);
  EXPECT_EQ(table.GetBadgeInfoById(1)->m_badgeName, "Fern Badge");
  EXPECT_EQ(table.GetBadgeInfoById(42), nullptr);
  EXPECT_EQ(table.GetTitleResName(7), "title_moss");
  EXPECT_EQ(table.GetTitleResName(8), "");
  // The badge store reads the very rows of the table in use.
  EXPECT_EQ(QVBadgeDataMgr::GetLocalBadgeInfo(2), &table.Data().m_badgeInfoList[1]);
  EXPECT_TRUE(QVBadgeDataMgr::IsBattleType(2));
  EXPECT_FALSE(QVBadgeDataMgr::IsActivityType(1)) << "the first row of id 1 is a collection badge";
  EXPECT_TRUE(QVBadgeDataMgr::IsCollectType(1));
  // Id 9 has no row, and a badge without a row is of no kind.
  EXPECT_FALSE(QVBadgeDataMgr::IsClubType(9));
  ASSERT_NE(QVBadgeDataMgr::GetLocalBadgeConditionInfo(3), nullptr);
  // Badge 3 leads to unlock id 13, whose condition needs 1.
  EXPECT_EQ(QVBadgeDataMgr::GetLocalBadgeConditionInfo(3)->m_unLockArges_1, 1);
}

TEST_F(BadgeStore, MountSwapChangesOnlyFilledSubstitutesOncePerLoad) {
  QVPersonalityDataMgr& table = *QVPersonalityDataMgr::SharedInstance();
  table.ChangeMountToFake();  // not in fake-content mode: nothing changes
  EXPECT_EQ(table.Data().m_MountList[0].m_mountName, "Dune Strider");
  // Called directly, as ChangeMountToFake does nothing outside fake-content mode.
  table.SwapMountsToFake();
  const auto swapped = table.Root();
  EXPECT_EQ(swapped->m_MountList[0].m_mountName, "Sand Walker");
  // The first mount's substitute resource is empty, so the real one stays; for the second mount it
  // is the name that stays.
  EXPECT_EQ(swapped->m_MountList[0].m_mountResource, "mount_dune");
  EXPECT_EQ(swapped->m_MountList[1].m_mountName, "Gale Wing");
  EXPECT_EQ(swapped->m_MountList[1].m_mountResource, "mount_gale_plain");
  table.SwapMountsToFake();
  // Compares the root pointers, so even an equal copy made by a second swap would fail.
  EXPECT_EQ(table.Root(), swapped) << "a second swap of the same table does nothing";
}

TEST_F(BadgeStore, FullPushReplacesTheListAndFinishedMeansProgressAtLeastTheNeed) {
  // Puts badge 2 at 9 of 3, well past its need, so that its absence after the next push shows a
  // replacement and not a merge.
  Receive(Push(0, {{1, 2}, {2, 9}}));
  // Badge 9 is stored although the table lacks it; without a condition even progress 100 does not
  // finish it.
  Receive(Push(0, {{1, 5}, {3, 0}, {9, 100}}, 3));
  ASSERT_EQ(Store().m_pbBadgeDataList.size(), 3u);
  EXPECT_EQ(Store().GetPbBadgeInfo(2), nullptr) << "the second full push replaced the first";
  EXPECT_EQ(Store().GetPbBadgeInfo(1)->needCount, 0) << "the server's need is not kept";
  const struct {
    int id;
    bool finished;
  } cases[] = {{1, true} /* 5 of 5 */, {3, false} /* 0 of 1 */, {9, false} /* no table row */, {2, false} /* not stored */};
  for (const auto& c : cases) EXPECT_EQ(Store().IsFinishBadge(c.id), c.finished) << "badge " << c.id;
  EXPECT_EQ(Store().GetFinishBadgeCount(), 1);
  ASSERT_TRUE(Store().GettaskBadgeId());
  EXPECT_EQ(Store().GettaskBadgeId()->badgeId, 3) << "the worn badge comes from the push";
  EXPECT_TRUE(announced.empty()) << "a full push announces nothing";
}

TEST_F(BadgeStore, ABadgeIsAnnouncedOnceWhenItBecomesFinishedOutsideBattle) {
  Receive(Push(0, {{1, 1}, {2, 0}, {3, 0}}));
  // Badge 1 stops one short at 4 of 5, and badge 7 is not in the stored list, so its 50 is
  // ignored.
  Receive(Push(1, {{1, 4}, {7, 50}}));
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(Store().GetPbBadgeInfo(1)->progress, 4);
  // The step from 4 to 5 meets the need, and outside battle the announcement comes within this
  // same push.
  Receive(Push(1, {{1, 5}}));
  EXPECT_EQ(announced, std::vector<int64_t>{1});
  EXPECT_FALSE(Store().GetSelfBadgeInfo()) << "cleared once the window opened";
  Receive(Push(1, {{1, 6}}));
  EXPECT_EQ(announced, std::vector<int64_t>{1}) << "more progress on a finished badge is no news";
  // Two finished in one push: the later in stored order is the one.
  Receive(Push(1, {{3, 1}, {2, 3}}));
  // The push names 3 before 2, but the stored order is 1, 2, 3. Badge 3 overwrites badge 2 as the
  // waiting one, so 2 is finished without being announced.
  EXPECT_EQ(announced, (std::vector<int64_t>{1, 3}));
}

TEST_F(BadgeStore, ThePeakWindowSwallowsTheAnnouncementAndABattleDefersIt) {
  Receive(Push(0, {{1, 0}, {2, 0}}));
  QVBadgeDataMgr::topGadeisShow() = true;
  // Finished at 5 of 5 while the window flag is up: the waiting badge is cleared without an
  // announcement.
  Receive(Push(1, {{1, 5}}));
  EXPECT_TRUE(announced.empty());
  EXPECT_FALSE(Store().GetSelfBadgeInfo()) << "not announced later either";
  // Lowered again so that only the battle can hold back the next badge.
  QVBadgeDataMgr::topGadeisShow() = false;
  QVAppState::m_staBattleRunning = true;
  // Badge 2 reaches 3 of 3 in battle, where the update returns before it announces or clears
  // anything.
  Receive(Push(1, {{2, 3}}));
  EXPECT_TRUE(announced.empty());
  ASSERT_TRUE(Store().GetSelfBadgeInfo());
  EXPECT_EQ(Store().GetSelfBadgeInfo()->badgeId, 2) << "kept for the city after the battle";
}

}  // namespace
