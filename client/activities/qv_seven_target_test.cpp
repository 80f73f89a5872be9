// The seven-day targets window against the dev server, driven by touches on
// the virtual clock: open and closed days, tags and task rows with their
// buttons, a task claimed, the final gift's wait, tiers and claim, and the
// creature it grants presented once.
#include <gtest/gtest.h>

#include "client/startup/activities_test_support.h"
#include "client/activities/qv_seven_target.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/player/qv_task_data_mgr.h"
#include "client/protocol/codec.h"
#include "platform/engine/engine.h"
#include "platform/events/messenger.h"

namespace {

using activities_test::ActivitiesTest;
using activities_test::HttpMgr;
using GO = engine::GameObject;

constexpr int64_t kGiftCreature = 95001;

protocol::TaskData Task(int id, int questId, int progress, int target, int state = 0) {
  protocol::TaskData t;
  t.id = id;
  t.type = 9;
  t.taskId = questId;
  t.progress = progress;
  t.target = target;
  t.state = state;
  t.item.emplace().rewardItems.push_back(testkit::DevItem(100000001, 50));
  return t;
}

protocol::TargetActivityReward Tier(int count, int state) {
  protocol::TargetActivityReward r;
  r.count = count;
  r.state = state;
  r.item.emplace().rewardItems.push_back(testkit::DevItem(100000001, 500));
  return r;
}

// Seven days, today the third. Day 1: a claimable task and an unfinished one
// without a go button (tag 1), a claimed one (tag 2); day 2: one to go for.
protocol::TargetActivityInfoSC SampleWeek(int date, std::vector<protocol::TargetActivityReward> tiers, int count,
                                          int wait) {
  protocol::TargetActivityInfoSC info;
  info.remainTime = 3 * 86400;
  info.name = "Week of the Lantern";
  info.title = "";
  info.date = date;
  for (int d = 1; d <= 7; ++d) {
    protocol::TargetActivityTask day;
    day.day = d;
    if (d == 1) day.tasks = {Task(2, 7002, 0, 2), Task(1, 7001, 1, 1), Task(3, 7003, 2, 2, 1)};
    else if (d == 2) day.tasks = {Task(4, 7004, 0, 1)};
    else day.tasks = {Task(10 + d, 7001, 0, 3)};
    info.tasks.push_back(day);
  }
  auto& gift = info.topRewardInfo.emplace();
  gift.rewards = std::move(tiers);
  gift.desc = "A gift of [b]embers";
  gift.petId = 1001;
  gift.currentCount = count;
  gift.rewardRemainTime = wait;
  return info;
}

class SevenTargetTest : public ActivitiesTest {
 protected:
  void SetUp() override {
    ActivitiesTest::SetUp();
    if (HasFatalFailure()) return;
    // Quest rows of the week: tags 1 and 2; 7002 has no go button, 7004 only closes the window.
    auto& rows = QVTaskDataMgr::SharedInstance()->m_questCntx->m_taskList;
    const std::tuple<int, int, const char*> quests[] = {
        {7001, 1, "QuestType_02"}, {7002, 1, "QuestType_21"}, {7003, 2, "QuestType_05"}, {7004, 1, "QuestType_20"}};
    for (const auto& [id, label, kind] : quests) {
      auto& row = rows.emplace_back();
      row.questId = id;
      row.questLabel = label;
      row.conditionType = kind;
      row.questDescription = "Week goal " + std::to_string(id);
    }
    QVTaskModelManager::GetInstance()->LoadData();
  }
  void LogInWith(protocol::TargetActivityInfoSC info) {
    LogInAt(20, [&](testkit::DevAccount& acc) {
      acc.seven.info = std::move(info);
      acc.seven.tierCreatures[0] = battle_sim::TeamCard(kGiftCreature, 1004, 1);
    });
  }
  void OpenWindow() {
    const size_t from = seen.size();
    QVSevenTargetWin::CreateWindow();
    ASSERT_NE(Win(), nullptr);
    ASSERT_TRUE(FramesUntil([&] {
      return std::count(seen.begin() + static_cast<long>(from), seen.end(), 251101) > 0 &&
             HttpMgr::m_self->PendingCount() == 0;
    }));
  }
  // Frames until the replies of `ids` since `from` have arrived and the client is idle.
  bool RepliedSince(size_t from, std::initializer_list<int32_t> ids) {
    return FramesUntil([&] {
      for (int32_t id : ids)
        if (std::find(seen.begin() + static_cast<long>(from), seen.end(), id) == seen.end()) return false;
      return HttpMgr::m_self->PendingCount() == 0;
    });
  }
  // A request of no consequence that carries the server's queued pushes.
  bool Deliver(std::initializer_list<int32_t> ids) {
    const size_t from = seen.size();
    HttpMgr::HttpCmdRequest(1241, int32_t{0});
    return RepliedSince(from, ids);
  }
  static QVSevenTargetWin* Seven() { return QVSevenTargetWin::instance(); }
  static GO* Win() { return Seven() ? Seven()->gameObject() : nullptr; }
  static GO* At(std::string_view path) { return Win() ? Win()->Find(path) : nullptr; }
  static GO* Row(int i) { return At("DayPanel/TaskGrid/task" + std::to_string(i)); }
  static bool Shown(GO* go) { return go && go->activeInHierarchy(); }
  static QVGiftRewardPanel* Gift() { return At("EndGiftPanel")->GetComponent<QVGiftRewardPanel>(); }
  static std::string Tiers() {
    std::string out;
    for (int i = 0; GO* t = At("EndGiftPanel/RewardGrid/reward" + std::to_string(i)); ++i)
      out += (i ? " " : "") + Text(t, "LbNum");
    return out;
  }
  static int RowId(int i) {
    auto* row = Row(i) ? Row(i)->GetComponent<QVSevenTaskItem>() : nullptr;
    return row ? row->m_data.id : -1;
  }
};

TEST_F(SevenTargetTest, DaysTagsRowsAndTheGiftWait) {
  // The clock's first pass takes a second at once: 90061 s remain at the click.
  LogInWith(SampleWeek(3, {Tier(5, 2), Tier(10, 1), Tier(20, 0)}, 12, 90062));
  OpenWindow();
  ASSERT_EQ(Seven()->m_curDayItems.size(), 7u);
  for (int d = 0; d < 7; ++d) EXPECT_EQ(Seven()->m_curDayItems[d]->m_isOpen, d < 3) << d;
  EXPECT_EQ(Text(At("DaysGrid/Day0"), "LbName"), "Day 1");
  EXPECT_TRUE(Shown(At("DaysGrid/Day0/RedPoint")));
  EXPECT_FALSE(Shown(At("DaysGrid/Day1/RedPoint")));
  EXPECT_FALSE(Shown(At("EndGiftBtn/RedPoint")));  // a claimable tier, but the gift still waits
  EXPECT_EQ(Text(Win(), "LbLeaveTime"), "Ends in 3d 0h 0m 0s");

  ASSERT_TRUE(Tap(At("DaysGrid/Day4")));
  EXPECT_EQ(Popup(), "This day is not open yet.");

  // Day 1's first tag: the claimable task first, then the unfinished one without a go button.
  EXPECT_EQ(Text(At("DayPanel/TagGrid/Day1"), "LbName"), "Growth");
  EXPECT_TRUE(Shown(At("DayPanel/TagGrid/Day1/RedPoint")));
  EXPECT_FALSE(Shown(At("DayPanel/TagGrid/Day2/RedPoint")));
  EXPECT_EQ(RowId(0), 1);
  EXPECT_EQ(RowId(1), 2);
  EXPECT_TRUE(Shown(Row(0)->Find("LinQuBtn")));
  EXPECT_EQ(Text(Row(1), "ReadyLinQuBtn/Label"), "Not enough stars");
  EXPECT_EQ(Text(Row(1), "LbProgress"), "(0/2)");
  ASSERT_TRUE(Tap(Row(1)->Find("ReadyLinQuBtn")));
  EXPECT_EQ(Popup(), "The goal is not reached yet.");
  ASSERT_TRUE(Tap(At("DayPanel/TagGrid/Day2")));
  EXPECT_EQ(RowId(0), 3);
  EXPECT_EQ(Text(Row(0), "ReadyLinQuBtn/Label"), "Collected");
  ASSERT_TRUE(Tap(Row(0)->Find("ReadyLinQuBtn")));
  EXPECT_EQ(Popup(), "Already collected.");

  // The gift page: progress over every task of the week, tiers capped at their counts.
  ASSERT_TRUE(Tap(At("EndGiftBtn")));
  EXPECT_FALSE(Shown(At("DayPanel")));
  EXPECT_EQ(Text(At("EndGiftPanel"), "CurProgress"), "(12/9)");
  EXPECT_EQ(Text(At("EndGiftPanel"), "DescLb"), "A gift of [[]b]embers");
  EXPECT_EQ(Text(At("EndGiftPanel"), "NameLabel"), "Emberkit");
  EXPECT_EQ(Tiers(), "5/5 10/10 12/20");
  EXPECT_EQ(Gift()->m_btnState, 0);
  ASSERT_TRUE(Tap(At("EndGiftPanel/LinquBtn")));
  EXPECT_EQ(Popup(), "The gift opens in 1d 1h 1m 1s.");
  EXPECT_EQ(Requests(251102), 0u);
  // One element: one chip, centred a moment after the fill; the model node follows its event.
  GO* fire = At("EndGiftPanel/PropertyGrid/Element1");
  EXPECT_EQ(Text(fire, "Label"), "Fire");
  EXPECT_FALSE(Shown(At("EndGiftPanel/PropertyGrid/Element2")));
  EXPECT_EQ(fire->transform().localPosition.x, 0);
  events::Messenger::Broadcast<bool>(QVMacro::HideAvatarNode, false);
  EXPECT_FALSE(Shown(At("EndGiftPanel/CharacterNode")));
  events::Messenger::Broadcast<bool>(QVMacro::HideAvatarNode, true);
  EXPECT_TRUE(Shown(At("EndGiftPanel/CharacterNode")));

  // A gift creature without a species record keeps the one shown.
  protocol::TargetActivityInfoSC other = SampleWeek(3, {Tier(5, 2)}, 12, 0);
  other.topRewardInfo->petId = 424242;
  dev.Push(pve_test::kAccount, testkit::ScriptFrame::Ok(251101, protocol::Encode(other)));
  ASSERT_TRUE(Deliver({251101}));
  ASSERT_TRUE(Tap(At("EndGiftBtn")));
  EXPECT_EQ(Text(At("EndGiftPanel"), "NameLabel"), "Emberkit");
  EXPECT_EQ(Gift()->m_btnState, 2);  // no wait, nothing claimable
  ASSERT_TRUE(Tap(At("EndGiftPanel/LinquBtn")));
  EXPECT_EQ(Popup(), "Nothing to collect yet.");

  // The day item brings the day panel back; a go button of the closing kind closes the window.
  ASSERT_TRUE(Tap(At("DaysGrid/Day1")));
  EXPECT_TRUE(Shown(At("DayPanel")));
  ASSERT_TRUE(Tap(Row(0) ? Row(0)->Find("GoBtn") : nullptr));
  EXPECT_TRUE(FramesUntil([&] { return !Seven() && Requests(251106) == 1; }));
}

TEST_F(SevenTargetTest, TheClaimButtonLooksAsItsStateAndAnEndedWeekSaysSo) {
  protocol::TargetActivityInfoSC week = SampleWeek(3, {Tier(5, 1)}, 5, 90062);
  week.remainTime = -1;
  LogInWith(week);
  OpenWindow();
  EXPECT_EQ(Text(Win(), "LbLeaveTime"), "The event is over.");

  struct Look {
    bool gray, outline, dot;
  };
  auto look = [&] {
    GO* btn = At("EndGiftPanel/LinquBtn");
    return Look{btn->GetComponent<uikit::UISprite>()->isGray(),
                btn->Find("Label")->GetComponent<uikit::UILabel>()->effectStyle == uikit::UILabel::Effect::Outline,
                Shown(btn->Find("RedPoint"))};
  };
  // Still waiting, with a claimable tier.
  ASSERT_TRUE(Tap(At("EndGiftBtn")));
  Look l = look();
  EXPECT_TRUE(l.gray && l.outline && !l.dot);
  // No wait and a claimable tier; then no wait and nothing to claim.
  for (const auto& [state, want] : {std::pair{1, Look{false, false, true}}, std::pair{2, Look{true, true, false}}}) {
    SCOPED_TRACE(state);
    dev.Push(pve_test::kAccount, testkit::ScriptFrame::Ok(251101, protocol::Encode(SampleWeek(3, {Tier(5, state)}, 5, 0))));
    ASSERT_TRUE(Deliver({251101}));
    ASSERT_TRUE(Tap(At("EndGiftBtn")));
    l = look();
    EXPECT_EQ(l.gray, want.gray);
    EXPECT_EQ(l.outline, want.outline);
    EXPECT_EQ(l.dot, want.dot);
  }
}

TEST_F(SevenTargetTest, DayZeroOpensNothing) {
  LogInWith(SampleWeek(0, {Tier(5, 0)}, 0, 0));
  OpenWindow();
  EXPECT_EQ(Popup(), "This day is not open yet.");
  EXPECT_FALSE(Seven()->m_curDayItems[0]->m_isOpen);
}

// The activity sent again without a gift: the gift panel lets go of the old
// record, and a refused claim afterwards finds nothing to claim.
TEST_F(SevenTargetTest, AGiftlessResendLeavesThePanelNothingToClaim) {
  LogInWith(SampleWeek(3, {Tier(1, 1), Tier(2, 1)}, 2, 0));
  OpenWindow();
  ASSERT_TRUE(Tap(At("EndGiftBtn")));
  ASSERT_EQ(Gift()->m_btnState, 1);
  protocol::TargetActivityInfoSC giftless = SampleWeek(3, {}, 0, 0);
  giftless.topRewardInfo.reset();
  dev.Push(pve_test::kAccount, testkit::ScriptFrame::Ok(251101, protocol::Encode(giftless)));
  ASSERT_TRUE(Deliver({251101}));
  EXPECT_EQ(Gift()->CurData(), nullptr);
  dev.Push(pve_test::kAccount, testkit::DevServer::Refusal(251102, "The gift is wrapped."));
  ASSERT_TRUE(Deliver({251102}));
  EXPECT_EQ(Popup(), "The gift is wrapped.");
  EXPECT_EQ(Gift()->m_btnState, 2);
  EXPECT_FALSE(Shown(At("EndGiftBtn/RedPoint")));
}

TEST_F(SevenTargetTest, TaskAndGiftClaimedAndTheCreatureShownOnce) {
  LogInWith(SampleWeek(3, {Tier(1, 0), Tier(2, 0), Tier(20, 0)}, 0, 2));
  OpenWindow();
  ASSERT_TRUE(Tap(At("EndGiftBtn")));
  EXPECT_EQ(Gift()->m_btnState, 0);
  // The wait ends while the window is open: the button is set again, the window's dot stays as it was.
  engine::Engine::RunFor(3);
  EXPECT_EQ(Seven()->LeaveGetGiftTime, -1);
  EXPECT_EQ(Gift()->m_btnState, 2);
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.seven.info.topRewardInfo->rewardRemainTime = 0; });

  // Claiming day 1's finished task: its row changes with the update that follows.
  ASSERT_TRUE(Tap(At("DaysGrid/Day0")));
  ASSERT_EQ(RowId(0), 1);
  // A refused claim can be sent again.
  dev.RefuseNext(251103, "The week is busy.");
  ASSERT_TRUE(Tap(Row(0)->Find("LinQuBtn")));
  ASSERT_TRUE(Replied(251103));
  EXPECT_EQ(Popup(), "The week is busy.");
  const size_t from = seen.size();
  ASSERT_TRUE(Tap(Row(0)->Find("LinQuBtn")));
  ASSERT_TRUE(RepliedSince(from, {251103, 251105}));
  EXPECT_EQ(Requests(251103), 2u);
  EXPECT_EQ(Text(Row(0), "ReadyLinQuBtn/Label"), "Collected");
  EXPECT_FALSE(Shown(At("DaysGrid/Day0/RedPoint")));
  EXPECT_TRUE(Shown(At("EndGiftBtn/RedPoint")));  // tier 1 is claimable now

  // The server advances another task; its row and the day's dot follow.
  ASSERT_TRUE(testkit::AdvanceSevenTask(dev, pve_test::kAccount, 2, 2));
  ASSERT_TRUE(Deliver({251105}));
  EXPECT_EQ(Text(Row(1), "LbProgress"), "(2/2)");
  EXPECT_TRUE(Shown(At("DaysGrid/Day0/RedPoint")));

  // A tier reply shorter than the held tiers replaces only the first.
  protocol::TargetActivityGetTaskRewardSC shortReply;
  shortReply.currentCount = 1;
  shortReply.rewards = {Tier(1, 1)};
  dev.Push(pve_test::kAccount, testkit::ScriptFrame::Ok(251103, protocol::Encode(shortReply)));
  ASSERT_TRUE(Deliver({251103}));
  ASSERT_EQ(Seven()->m_data.topRewardInfo->rewards.size(), 3u);
  EXPECT_EQ(Seven()->m_data.topRewardInfo->rewards[2].count, 20);

  // The gift: its creature tier is granted and presented once.
  ASSERT_TRUE(Tap(At("EndGiftBtn")));
  EXPECT_EQ(Tiers(), "1/1 1/2 1/20");
  EXPECT_EQ(Gift()->m_btnState, 1);
  EXPECT_TRUE(Shown(At("EndGiftPanel/LinquBtn/RedPoint")));
  const size_t before = seen.size();
  ASSERT_TRUE(Tap(At("EndGiftPanel/LinquBtn")));
  ASSERT_TRUE(RepliedSince(before, {251102, 1401}));
  EXPECT_EQ(Requests(251102), 1u);
  ASSERT_NE(QVGetCharacterWindow::m_self, nullptr);
  EXPECT_EQ(Seven()->m_PetId, kGiftCreature);
  EXPECT_EQ(Gift()->m_btnState, 2);
  engine::DestroyImmediate(QVGetCharacterWindow::m_self->gameObject());
  ASSERT_EQ(QVGetCharacterWindow::m_self, nullptr);

  protocol::GetCardsSC again;
  again.isAdd = true;
  again.cards.push_back(battle_sim::TeamCard(kGiftCreature, 1004, 1));
  dev.Push(pve_test::kAccount, testkit::ScriptFrame::Ok(1401, protocol::Encode(again)));
  ASSERT_TRUE(Deliver({1401}));
  EXPECT_EQ(QVGetCharacterWindow::m_self, nullptr);
  EXPECT_EQ(Seven()->m_DicCard.size(), 1u);
}

}  // namespace
