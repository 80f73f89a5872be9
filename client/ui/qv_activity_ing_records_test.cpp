/*
 * Checks the activity records built from hand-made messages: the layout chosen for a kind, the
 * numbering within tabs, the cut at twenty tiers and the zeroed award states of a closed activity.
 * The list test also reads the id that the builder leaves in the shared UI system.
 */
#include "client/ui/qv_activity_ing_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"

namespace {

using testing::ElementsAre;

protocol::Activity Make(int id, int type, int cls) {
  protocol::Activity a;
  a.activityId = id;
  a.activityType = type;
  a.activityClass = cls;
  return a;
}

TEST(ActivityIngRecords, TheLayoutFollowsTheKind) {
  struct Case {
    int kind, style;
  };
  // 10 and 11 sit on either side of the "above 10" rule and give 2 and 3; -3 and 0 fall through to
  // the final 2.
  for (const Case& c : {Case{-3, 2}, Case{0, 2}, Case{1, 3}, Case{2, 1}, Case{3, 1}, Case{4, 1}, Case{5, 3},
                        Case{6, 3}, Case{7, 2}, Case{8, 2}, Case{9, 2}, Case{10, 2}, Case{11, 3}, Case{12, 3},
                        Case{19, 1}, Case{20, 3}, Case{25, 2}, Case{28, 1}, Case{33, 3}, Case{39, 3}, Case{41, 1},
                        Case{42, 1}, Case{43, 3}})
    EXPECT_EQ(qvui::ActivityPanelStyle(c.kind), c.style) << c.kind;
}

TEST(ActivityIngRecords, EachTabCountsFromOneAndTiersStopAtTwenty) {
  protocol::GetActivityListSC list;
  // Ids 4 and 5 are both kind 12, so the later one, 5, must end up as the all-day activity.
  list.activityList = {Make(1, 1, 0), Make(2, 7, 0), Make(3, 19, 1), Make(4, 12, 0), Make(5, 12, 2), Make(6, 5, 1)};
  // Both lists get 25 elements, yet only five errors are expected, since the texts past the
  // twentieth are dropped without a log.
  for (int i = 1; i <= 25; ++i) {
    list.activityList[0].rewardRequire.push_back(i);
    list.activityList[0].requireText.push_back(std::to_string(i));
  }
  engine::LogCapture log;
  const auto rows = qvui::BuildActivityIngRows(list, true);
  std::vector<int> orders;
  for (const auto& [key, row] : rows) orders.push_back(row.tabOrder);
  EXPECT_THAT(orders, ElementsAre(1, 2, 1, 3, 2, 3));
  EXPECT_EQ(rows.at(0).XnlDate_17[19], 20);
  EXPECT_EQ(rows.at(0).XnlDate_20[19], "20");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 5u);
  EXPECT_EQ(QVUISystem::Instance()->m_ActivityAllDayGetId, 5) << "the last kind 12 of the list";
}

TEST(ActivityIngRecords, AClosedStateClaimsNothing) {
  protocol::ActivityState s;
  s.activityId = 9;
  s.awardState = {1, 1, 2};
  s.awardTimesLimit = {3};
  s.hasaAwardTimes = {1, 1};
  s.ext = 40;
  // The same state is built open and closed: the award states 1 and 2 turn to 0 when closed, while
  // limits, counts and ext stay the same.
  for (bool open : {true, false}) {
    s.isOpen = open;
    const ActivityIngXml_3 row = qvui::MakeActivityIngState(s);
    EXPECT_EQ(row.XmlDate[0], open ? 1 : 0);
    EXPECT_EQ(row.XmlDate[2], open ? 2 : 0);
    EXPECT_THAT(row.maxTimes, ElementsAre(3));
    EXPECT_THAT(row.getTimes, ElementsAre(1, 1));
    EXPECT_EQ(row.ext, 40);
  }
}

}  // namespace
