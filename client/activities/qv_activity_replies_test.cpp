// The activity replies the UI system's shared table sees whether or not an
// activity window is open, in the assembled client: the list and states kept
// in the activity store, the ongoing-activity records rebuilt from them, the
// activity button's red dot and the dragon raid left to an open entry window.
#include <gmock/gmock.h>

#include "client/startup/activities_test_support.h"
#include "client/activities/qv_activity_ing_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_set_red_point.h"
#include "platform/engine/log.h"

namespace {

using ::testing::ElementsAre;
using activities_test::ActivitiesTest;
using activities_test::HttpMgr;

// The fields set here are the ones the tests vary. A test that needs reward tiers fills
// rewardRequire itself.
protocol::Activity MakeActivity(int id, int type, int cls = 0) {
  protocol::Activity a;
  a.activityId = id;
  a.activityType = type;
  a.activityClass = cls;
  return a;
}

class ActivityReplies : public ActivitiesTest {
 protected:
  // A fatal failure in the base set-up only returns from that call, so it is checked before going
  // on. Logging in sends requests of its own. They are waited out first, so that no late reply
  // touches the state under test, and only then are the dots and the flag cleared.
  void SetUp() override {
    ActivitiesTest::SetUp();
    if (HasFatalFailure()) return;
    LogInAt(20);
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    QVSetRedPoint::GetInstance()->ClearRedPoint();
    ui->m_isRedActivity = false;
  }
  // The red-point singleton goes before the base tears the client down, so that no dot lit here is
  // still on in the next test.
  void TearDown() override {
    QVSetRedPoint::Release();
    ActivitiesTest::TearDown();
  }

  // The frame as the server's reply reaches the client, and what it asked for.
  template <class T>
  void Deliver(int32_t id, const T& msg) {
    // The message is encoded and raised directly as a successful reply, code 0, without asking the
    // dev server for it. A handler may send requests in answer, so the checks wait until none is
    // pending.
    QVNetworkProtocol::QVProtocol::RspMsgCntx rsp;
    rsp.msgType = static_cast<QVNetworkProtocol::ProtocolId>(id);
    rsp.code = 0;
    rsp.cmd = protocol::Encode(msg);
    HttpMgr::RaiseReply(rsp);
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  }
  void ShowCity() {
    engine::GameObject* city = engine::GameObject::Create("CityUIRoot");
    for (int i = 0; i < 6; ++i) ui->m_PointTran[i] = engine::GameObject::Create("Anchor" + std::to_string(i), city);
  }
  // A style without an entry counts as unlit. The lookup uses find, because the index operator
  // would add an entry to the live map.
  static bool Badge(RenPointStyle style) {
    auto& dots = QVSetRedPoint::GetInstance()->RedPoint;
    auto it = dots.find(style);
    return it != dots.end() && it->second;
  }
  // Both accessors return the manager's live maps, so the tests can plant records as well as read
  // them. Indexing a missing key adds an empty record.
  static std::map<int, ActivityIngXml_1>& Rows() { return QVActivityIngMgr::Instance()->m_ActivityIngXml_1; }
  static std::map<int, ActivityIngXml_3>& States() { return QVActivityIngMgr::Instance()->m_ActivityIngXml_3; }

  QVUISystem* ui = QVUISystem::Instance();
};

// The expected numbers run separately for each activityClass: activities 1, 2 and 4 of class 0 get
// 1, 2 and 3, while 3 and 5 of class 1 get 1 and 2. The groups come out as 1, 2, 1, 3, 3.
TEST_F(ActivityReplies, TheListGroupsAndNumbersActivitiesAndAsksForVipAndStates) {
  protocol::GetActivityListSC list;
  list.activityList = {MakeActivity(1, 2), MakeActivity(2, 7), MakeActivity(3, 19, 1), MakeActivity(4, 33),
                       MakeActivity(5, 12, 1)};
  // With 25 tiers the list is five past the 20 a row keeps: index 19 still holds 19, and the log
  // must show exactly five errors.
  for (int i = 0; i < 25; ++i) list.activityList[0].rewardRequire.push_back(i);
  ui->m_ActivityOverData = false;
  // Logging in may already have sent these requests, so they are counted beforehand and only the
  // difference is checked.
  const size_t vip = Requests(7401), states = Requests(6506);
  engine::LogCapture log;
  Deliver(6502, list);
  std::vector<int> groups, numbers;
  for (const auto& [key, row] : Rows()) {
    groups.push_back(row.XnlDate_19);
    numbers.push_back(row.tabOrder);
  }
  EXPECT_THAT(groups, ElementsAre(1, 2, 1, 3, 3));
  EXPECT_THAT(numbers, ElementsAre(1, 2, 1, 3, 2));
  EXPECT_EQ(Rows()[0].XnlDate_17[19], 19);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 5u) << log.Dump();
  EXPECT_EQ(ui->m_ActivityAllDayGetId, 5);
  EXPECT_TRUE(ui->m_ActivityOverData);
  ASSERT_NE(QVLocalActivityDataMgr::Instance()->GetActivityListData(), nullptr);
  EXPECT_EQ(QVLocalActivityDataMgr::Instance()->GetActivityListData()->activityList.size(), 5u);
  EXPECT_EQ(Requests(7401), vip + 1);
  EXPECT_EQ(Requests(6506), states + 1);
}

TEST_F(ActivityReplies, StateRepliesReplaceKnownRowsAndLightTheActivityDot) {
  Deliver(6502, [] {
    protocol::GetActivityListSC list;
    list.activityList = {MakeActivity(9, 39)};
    list.activityList[0].rewardRequire = {0, 10, 20};
    return list;
  }());
  // Keys are positions: the update finds its record by activity id, and the
  // record stored under the key 9 (another activity) stays as it was.
  States().clear();
  States()[0].activityId = 9;
  States()[9].activityId = 4;
  ui->m_isRedActivity = false;

  protocol::UpdateActivityStateSC update;
  update.activityState.emplace();
  // A reference into the message, so the later edits of s change what the next Deliver sends.
  auto& s = *update.activityState;
  s.activityId = 9;
  s.isOpen = true;
  // Tier 0 allows no claim and tier 2 has used its only one, which leaves tier 1 with one to take.
  // Its requirement is 10, so an ext of 10 keeps the dot dark and 15 lights it.
  s.awardTimesLimit = {0, 1, 1};
  s.hasaAwardTimes = {0, 0, 1};
  s.ext = 10;
  s.awardState = {2};
  Deliver(6503, update);
  EXPECT_EQ(States()[0].XmlDate[0], 2);
  EXPECT_EQ(States()[0].ext, 10);
  EXPECT_THAT(States()[0].getTimes, ElementsAre(0, 0, 1));
  EXPECT_EQ(States()[9].XmlDate[0], 0);
  EXPECT_EQ(States()[9].activityId, 4);
  EXPECT_FALSE(ui->m_isRedActivity);  // tier 1 needs more than 10
  s.ext = 15;
  Deliver(6503, update);
  EXPECT_TRUE(ui->m_isRedActivity);

  // The last delivery set the flag, so it is cleared to show that the next one leaves it alone.
  // With ext still 15 the dot would light again if the long reply were taken, and the first award
  // state would turn from 2 to 1.
  ui->m_isRedActivity = false;
  s.awardState.assign(21, 1);  // more tiers than a row holds: ignored
  Deliver(6503, update);
  EXPECT_FALSE(ui->m_isRedActivity);
  EXPECT_EQ(States()[0].XmlDate[0], 2);
}

TEST_F(ActivityReplies, AllStatesAreKeptAndNeedAnOpenActivityForTheAwardStateRules) {
  Deliver(6502, [] {
    protocol::GetActivityListSC list;
    list.activityList = {MakeActivity(4, 33)};
    return list;
  }());
  ShowCity();
  protocol::GetActivityStateSC all;
  // The reference stays valid because no other state is added to the list.
  auto& s = all.activityState.emplace_back();
  s.activityId = 4;
  s.awardState = {0, 2};
  Deliver(6506, all);
  EXPECT_FALSE(Badge(RenPointStyle::E_REDPOINT_ACTIVITYING));
  ASSERT_NE(QVLocalActivityDataMgr::Instance()->GetActivityStates(), nullptr);
  EXPECT_EQ(QVLocalActivityDataMgr::Instance()->GetActivityStates()->activityState.at(0).activityId, 4);
  s.isOpen = false;
  s.awardState = {0, 3};
  Deliver(6506, all);
  EXPECT_FALSE(Badge(RenPointStyle::E_REDPOINT_ACTIVITYING));
  // This reply differs from the one before only in isOpen, so the change of the badge comes from
  // the activity being open and not from the award state 3 alone.
  s.isOpen = true;
  Deliver(6506, all);
  EXPECT_TRUE(Badge(RenPointStyle::E_REDPOINT_ACTIVITYING));
}

TEST_F(ActivityReplies, TheDragonRaidIsLeftToAnOpenEntryWindow) {
  // A reference to the entry window's own record, so each delivery shows in it at once.
  DragonDate1& raid = Entry()->m_DragonDate1;
  protocol::GetDragonRaidInfoSC first;
  first.battleNum = 2;
  Deliver(1241, first);
  EXPECT_EQ(raid.remainingBattleNum, 2);

  protocol::GetDragonRaidInfoSC msg;
  msg.battleNum = 4;
  msg.openingIds = {1, 2, 3, 4, 5, 6, 7};
  msg.battles.emplace_back().id = 8;
  msg.battles[0].difficultyLevel = 2;
  // An object of this name under the UI parent is enough to make the window count as open. While
  // it exists the record keeps its 2. It is destroyed immediately, so that the same message is
  // taken on the next delivery.
  engine::GameObject* open = engine::GameObject::Create(QVActivityMgr::kUIName, ui->parentTran.Get());
  Deliver(1241, msg);
  EXPECT_EQ(raid.remainingBattleNum, 2);
  engine::DestroyImmediate(open);
  // The capture starts after the ignored delivery, so the warning about the seventh opening id
  // belongs to the one that was taken.
  engine::LogCapture log;
  Deliver(1241, msg);
  EXPECT_EQ(raid.remainingBattleNum, 4);
  EXPECT_EQ(raid.openingIds, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(raid.m_DragonDate2.at(8).difficultyLevel, 2);
  EXPECT_TRUE(log.Contains("only the first six are kept"));
}

}  // namespace
