// Dispatch tasks against the dev server, driven by touches on the virtual
// clock: the slots of the main window, its ticker and refresh prices, and a
// task staffed in the formation screen, started, finished and claimed; the
// chance and duration figures as a table.
#include <set>
#include <gtest/gtest.h>

#include "client/startup/activities_test_support.h"
#include "client/activities/qv_send_task.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_timer_mgr.h"
#include "platform/engine/engine.h"

namespace {

using activities_test::ActivitiesTest;
using activities_test::HttpMgr;
using GO = engine::GameObject;

constexpr int64_t kSecond = pve_test::kTeamCard + 1;  // water
constexpr int64_t kThird = pve_test::kTeamCard + 2;   // fire, as the first

TEST(SendTaskFigures, ChanceDurationAndTeamString) {
  struct Chance {
    int32_t team, need;
    float bonus;
    bool empty;
    int band;
    const char* text;
  };
  const Chance chances[] = {
      {1000, 1000, 0, false, 3, "100"},  // enough power, whatever the bonus
      {1500, 1000, 30, false, 3, "100"},
      {1, 1000, 0, false, 0, "1"},        // rounds down to nothing, a team gets the floor
      {0, 1000, 0, true, 0, "0"},         // no team, no floor
      {985, 1000, 0, false, 3, "98"},
      {995, 1000, 0, false, 3, "99"},
      {990, 1000, 0.6f, false, 3, "99"},  // would round up to 100
      {600, 1000, 20, false, 3, "80"},
      {900, 1000, 50, false, 3, "100"},   // capped
      {300, 1000, 0, false, 1, "30"},
      {0, 0, 0, true, 3, "100"},          // no number: certain
  };
  for (const Chance& c : chances) {
    const QVSendChance got = QVSendTaskChance(c.team, c.need, c.bonus, c.empty);
    EXPECT_EQ(got.band, c.band) << c.team << "/" << c.need << " +" << c.bonus;
    EXPECT_EQ(got.text, c.text) << c.team << "/" << c.need << " +" << c.bonus;
  }
  const std::pair<std::pair<int, int>, const char*> durations[] = {
      {{90, 25}, "01:08:00"}, {{90, 100}, "00:00:00"}, {{90, 130}, "00:00:00"}, {{60, 0}, "01:00:00"}};
  for (const auto& [in, text] : durations)
    EXPECT_EQ(QVUIDataMgr::GetTimeForCome(QVSendTaskDuration(in.first, in.second)), text) << in.first << " " << in.second;
  EXPECT_EQ(QVSendTeamString({}), "0,0,0,0,0,0");
  EXPECT_EQ(QVSendTeamString({5, 9}), "5,9,0,0,0,0");
}

protocol::SendTaskInfo Task(int32_t id, int32_t state, int32_t index, int64_t remain = 0) {
  protocol::SendTaskInfo t;
  t.sendTaskId = id;
  t.state = state;
  t.index = index;
  t.remainTime = remain;
  return t;
}

class SendTaskTest : public ActivitiesTest {
 protected:
  void SetUp() override {
    ActivitiesTest::SetUp();
    if (HasFatalFailure()) return;
    if (!QVTimerMgr::m_self) GO::Create("Timers")->AddComponent<QVTimerMgr>();
    // Four more normal tasks of 90 minutes and 1000 power.
    auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
    auto send = std::make_shared<LocalDataProto::QVSendInfo>(*tables->m_QVSendInfo);
    for (int id : {11, 12, 13, 14}) {
      auto& row = send->m_SendList.emplace_back();
      row.m_sendId = id;
      row.m_sendType = 1;
      row.m_sendName = "Meadow [b]errand " + std::to_string(id);
      row.m_endTime = 90;
      row.m_recommendPower = 1000;
      row.m_basicDrop = 920001;
      row.m_requirementId1 = 3;
    }
    // A far task asking for every sample condition: fire +10, water -20 %,
    // rarity 3 one extra, the fire line +15.
    auto& far = send->m_SendList.emplace_back();
    far.m_sendId = 15;
    far.m_sendType = 1;
    far.m_sendName = "Far ridge";
    far.m_endTime = 90;
    far.m_recommendPower = 100000000;
    far.m_requirementId1 = 1;
    far.m_requirementId2 = 2;
    far.m_requirementId3 = 3;
    far.m_requirementId4 = 4;
    tables->m_QVSendInfo = send;
    QVUIConfigTables::SetCurrent(tables);
  }
  void LogInWith(std::vector<protocol::SendTaskInfo> tasks, int32_t used = 0, int32_t refreshes = 0) {
    LogInAt(20, [&](testkit::DevAccount& acc) {
      acc.game.creatures.push_back(battle_sim::TeamCard(kSecond, 1004, 20));
      acc.game.creatures.push_back(battle_sim::TeamCard(kThird, 1001, 5));
      acc.dispatch.tasks = std::move(tasks);
      acc.dispatch.dailyOverNum = used;
      acc.dispatch.dailyRefreshNum = refreshes;
      acc.dispatch.refreshPool = {14, 12, 14, 12};
    });
  }
  void OpenMain() {
    const size_t from = seen.size();
    qvSendTaskMain::CreatWindow();
    ASSERT_NE(Main(), nullptr);
    ASSERT_TRUE(FramesUntil([&] {
      return std::find(seen.begin() + static_cast<long>(from), seen.end(), 251144) != seen.end() &&
             HttpMgr::m_self->PendingCount() == 0;
    }));
  }
  static qvSendTaskMain* Main() { return qvSendTaskMain::SharedInstance(); }
  static GO* Win() { return Main() ? Main()->gameObject() : nullptr; }
  static GO* Slot(int i) { return Win() ? Win()->Find("Body/Rows/Slot" + std::to_string(i)) : nullptr; }
  static QVSendTask* Card() { return QVSendTask::SharedInstance(); }
  static GO* CardAt(std::string_view path) { return Card() ? Card()->gameObject()->Find(path) : nullptr; }
  static bool Shown(GO* go) { return go && go->activeInHierarchy(); }
  // Taps a row's button and waits for the card it opens to be filled.
  bool OpenCard(int slot, const char* button) {
    if (!Tap(Slot(slot) ? Slot(slot)->Find(button) : nullptr)) return false;
    return FramesUntil([] { return Card() && Card()->GetTaskId() != 0; });
  }
  std::string NumTip() const { return Text(Win(), "Body/NumTip"); }
};

TEST_F(SendTaskTest, SlotsTickerAndRefreshPrices) {
  LogInWith({Task(11, 0, 1, 2), Task(12, 3, 0), Task(13, 3, 0), Task(14, 3, 4)});
  OpenMain();
  // Slot 0 shows the first of its two tasks, slot 1 the running one; index 4 is no slot.
  EXPECT_EQ(Main()->m_taskId, (std::vector<int32_t>{12, 11}));
  EXPECT_EQ(Text(Slot(0), "Name"), "Meadow [[]b]errand 12");
  EXPECT_EQ(NumTip(), "Dispatches left today: 3/3");
  EXPECT_TRUE(Shown(Slot(0)->Find("SendBtn")));
  EXPECT_TRUE(Shown(Slot(1)->Find("LookBtn")));

  // The running row counts down to 0 and the ticker goes on.
  engine::Engine::RunFor(3.5);
  EXPECT_EQ(Text(Slot(1), "NoLimitedTime/AllTime"), "00:00:00");
  EXPECT_EQ(Main()->GetTaskTime(11), 0);
  EXPECT_TRUE(Main()->TickerRunning());

  // Two free refreshes, then the third's price; a count past the price rows costs 0.
  struct Step {
    int32_t usedBefore;  // the server's refreshes before the tap (-1: as it is)
    const char* ask;
  };
  const Step steps[] = {{-1, "Refresh this task? Free refreshes left: 2"},
                        {-1, "Refresh this task? Free refreshes left: 1"},
                        {-1, "Refresh this task for 10 crystals?"},
                        {97, "Refresh this task for 0 crystals?"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ask);
    if (s.usedBefore >= 0) {
      dev.EditAccount(pve_test::kAccount, [&](testkit::DevAccount& acc) { acc.dispatch.dailyRefreshNum = s.usedBefore; });
      const size_t from = seen.size();
      HttpMgr::HttpCmdRequest(251144, int32_t{0});
      ASSERT_TRUE(FramesUntil([&] { return std::count(seen.begin() + static_cast<long>(from), seen.end(), 251144) > 0; }));
    }
    ASSERT_TRUE(Tap(Slot(0)->Find("UpdataBtn")));
    EXPECT_EQ(QueryText(), s.ask);
    const size_t before = Requests(251148);
    ASSERT_TRUE(TapQuery(true));
    ASSERT_TRUE(Replied(251144));
    EXPECT_EQ(Requests(251148), before + 1);
  }
  // Each refresh replaced slot 0's task (12, 14, 12, 14, 12); slot 1 kept its own.
  EXPECT_EQ(Main()->m_taskId, (std::vector<int32_t>{12, 11}));
}

TEST_F(SendTaskTest, EachTaskStateShowsItsOwnRowElements) {
  const char* const parts[] = {"NoLimitedTime", "LookBtn", "TaskGoingTip", "SendGoingPet", "TaskSuccess",
                               "RewardBtn", "NeedTimeObj", "TaskLose", "UpdataBtn", "SendBtn", "HasGetRewardBtn"};
  struct Row {
    int32_t state;
    std::set<std::string> shown;
  };
  const Row rows[] = {
      {0, {"NoLimitedTime", "LookBtn", "TaskGoingTip", "SendGoingPet"}},
      {1, {"TaskSuccess", "RewardBtn", "NeedTimeObj"}},
      {2, {"TaskLose", "LookBtn", "UpdataBtn", "NeedTimeObj"}},
      {3, {"SendBtn", "UpdataBtn", "NeedTimeObj"}},
      {4, {"TaskSuccess", "HasGetRewardBtn", "UpdataBtn", "NeedTimeObj"}},
      {9, {}},
  };
  LogInWith({Task(11, 0, 0, 50), Task(12, 1, 1), Task(13, 2, 2), Task(14, 3, 3)});
  OpenMain();
  auto check = [&](int slot, const Row& r) {
    SCOPED_TRACE("state " + std::to_string(r.state));
    ASSERT_NE(Slot(slot), nullptr);
    for (const char* part : parts) EXPECT_EQ(Shown(Slot(slot)->Find(part)), r.shown.count(part) > 0) << part;
  };
  for (int i = 0; i < 4; ++i) check(i, rows[i]);
  dev.EditAccount(pve_test::kAccount, [&](testkit::DevAccount& acc) {
    acc.dispatch.tasks = {Task(11, 4, 0), Task(12, 9, 1)};
  });
  HttpMgr::HttpCmdRequest(251144, int32_t{0});
  ASSERT_TRUE(Replied(251144));
  check(0, rows[4]);
  check(1, rows[5]);
  ASSERT_TRUE(Tap(Slot(0)->Find("HasGetRewardBtn")));
  EXPECT_EQ(Popup(), "The reward is already collected.");
}

TEST_F(SendTaskTest, StaffedStartedFinishedAndClaimedThroughTouches) {
  LogInWith({Task(12, 3, 0), Task(13, 3, 1)});
  OpenMain();
  ASSERT_TRUE(OpenCard(0, "SendBtn"));
  EXPECT_FALSE(Shown(Win()->Find("Body")));
  EXPECT_TRUE(Shown(CardAt("SendWin")));

  // No team yet: nothing is sent.
  ASSERT_TRUE(Tap(CardAt("SendWin/StartBtn")));
  EXPECT_EQ(Popup(), "Choose a team first.");
  EXPECT_EQ(Requests(251145), 0u);

  // The formation screen staffs this task and hands the team back when it closes.
  ASSERT_TRUE(Tap(CardAt("SendWin/ChangeTeamBtn")));
  QVEnterGameUIMgr* screen = QVEnterGameUIMgr::Current();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return !screen->m_DicAwardGoGame.empty(); }));
  GO* entry = nullptr;
  for (auto& [k, e] : screen->m_DicAwardGoGame)
    if (e && e->name() == std::to_string(kSecond)) entry = e.Get();
  ASSERT_TRUE(Tap(entry));
  ASSERT_TRUE(Tap(screen->m_view->m_closeBtn.Get()));
  ASSERT_TRUE(FramesUntil([] { return Card() && !Card()->newCard.empty(); }));
  ASSERT_EQ(Card()->newCardList, (std::vector<int64_t>{kSecond}));
  const auto* creatures = QVCharacterDataMgr::SharedInstance();
  const int32_t power = creatures->GetPetPowerNum(*creatures->GetPbCard(kSecond));
  EXPECT_EQ(Text(Card()->gameObject(), "NowFight"), std::to_string(power));
  int bands = 0;
  for (int b = 0; b < 4; ++b) bands += Shown(CardAt("Success" + std::to_string(b)));
  EXPECT_EQ(bands, 1);

  // The start lowers the count by one and turns the card to its running panel.
  ASSERT_TRUE(Tap(CardAt("SendWin/StartBtn")));
  ASSERT_TRUE(Replied(251145));
  EXPECT_EQ(Requests(251145), 1u);
  EXPECT_TRUE(Shown(CardAt("LookWin")));
  EXPECT_FALSE(Shown(CardAt("SendWin")));
  EXPECT_EQ(QVUIDataMgr::Instance()->sendCards(), (std::vector<int64_t>{kSecond}));
  ASSERT_TRUE(Tap(CardAt("CloseBtn")));
  ASSERT_TRUE(FramesUntil([] { return !Card(); }));
  EXPECT_TRUE(Shown(Win()->Find("Body")));
  EXPECT_EQ(NumTip(), "Dispatches left today: 2/3");
  EXPECT_TRUE(Shown(Slot(0)->Find("TaskGoingTip")));

  // The server ends it well; the next list shows the claim.
  ASSERT_TRUE(testkit::FinishDispatch(dev, pve_test::kAccount, 12, true));
  ASSERT_TRUE(Tap(Win()->Find("Body/CloseBtn")));
  ASSERT_TRUE(FramesUntil([] { return !Main(); }));
  OpenMain();
  ASSERT_TRUE(OpenCard(0, "RewardBtn"));
  EXPECT_TRUE(Shown(CardAt("RewardWin/GetRewardBtn")));
  ASSERT_TRUE(Tap(CardAt("RewardWin/GetRewardBtn")));
  ASSERT_TRUE(Replied(251147));
  EXPECT_TRUE(Shown(CardAt("RewardWin/NoRewardBtn")));
  EXPECT_FALSE(Shown(CardAt("RewardWin/GetRewardBtn")));
  EXPECT_EQ(Requests(251147), 1u);
  // The claim changes no row before the next list.
  EXPECT_EQ(Main()->m_sendData.front().state, 1);
  ASSERT_TRUE(Tap(CardAt("CloseBtn")));
  ASSERT_TRUE(FramesUntil([] { return !Card(); }));
  EXPECT_TRUE(Shown(Slot(0)->Find("RewardBtn")));
}

TEST_F(SendTaskTest, NoStartLeftRefusesBeforeSending) {
  LogInWith({Task(12, 3, 0)}, 3);
  OpenMain();
  EXPECT_EQ(NumTip(), "Dispatches left today: 0/3");
  ASSERT_TRUE(OpenCard(0, "SendBtn"));
  Card()->BackChangeTeamData(std::to_string(kSecond) + ",0,abc,0,0,0");
  EXPECT_EQ(Card()->newCardList, (std::vector<int64_t>{kSecond}));
  ASSERT_TRUE(Tap(CardAt("SendWin/StartBtn")));
  EXPECT_EQ(Popup(), "No dispatches are left today.");
  EXPECT_EQ(Requests(251145), 0u);
}

TEST_F(SendTaskTest, MetConditionsCountOnceEach) {
  LogInWith({Task(15, 3, 0)});
  OpenMain();
  ASSERT_TRUE(OpenCard(0, "SendBtn"));
  // The formation screen's team string: empty places and words drop out, the order stays.
  Card()->BackChangeTeamData(std::to_string(pve_test::kTeamCard) + ",0," + std::to_string(kThird) + ",x," +
                             std::to_string(kSecond) + ",0");
  EXPECT_EQ(Card()->newCardList, (std::vector<int64_t>{pve_test::kTeamCard, kThird, kSecond}));
  // Fire (twice in the team, once in effect), water and the fire line are met; rarity 3 is not.
  for (auto [place, met] : {std::pair{1, true}, std::pair{2, true}, std::pair{3, false}, std::pair{4, true}}) {
    EXPECT_TRUE(Shown(CardAt("Req" + std::to_string(place) + "/NoSelect"))) << place;
    EXPECT_EQ(Shown(CardAt("Req" + std::to_string(place) + "/Select")), met) << place;
  }
  EXPECT_EQ(Text(Card()->gameObject(), "Req2/Des"), "Water creatures shorten the task.");
  EXPECT_TRUE(Shown(CardAt("Success1")));
  EXPECT_EQ(Text(Card()->gameObject(), "Success1"), "25");
  EXPECT_EQ(Text(Card()->gameObject(), "OverTime"), "01:12:00");
  EXPECT_EQ(Text(Card()->gameObject(), "DoubleShow"), "0");
}

}  // namespace
