// The dev server's dispatch tasks (251144 list, 251145 start, 251147 claim,
// 251148 refresh followed by a new list) and seven-day targets (251101
// state, 251102 gift claim, 251103 task claim followed by its 251105;
// the city's red point 251106 is the city's).
#include "testkit/dev_dispatch.h"

#include <algorithm>

#include "client/protocol/codec.h"
#include "testkit/dev_centre.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

constexpr int32_t kList = 251144, kStart = 251145, kClaim = 251147, kRefresh = 251148;
constexpr int32_t kSevenInfo = 251101, kSevenGift = 251102, kSevenTask = 251103, kSevenUpdate = 251105;
// The id the gift handler sends newly granted creatures under, apart from its own answer.
constexpr int32_t kCards = 1401;

// Copies the state as it stands at the call, so a handler must finish its changes before building
// the answer from it.
protocol::requestSendTaskInfoSC List(const DevDispatchState& s) {
  protocol::requestSendTaskInfoSC msg;
  msg.sendTaskInfos = s.tasks;
  msg.dailyOverNum = s.dailyOverNum;
  msg.maxNum = s.maxNum;
  msg.dailyRefreshNum = s.dailyRefreshNum;
  return msg;
}

// The pointer leads into s.tasks itself, so writes through it change the account; it is good only
// until that vector grows or shrinks. Null for an unknown id.
protocol::SendTaskInfo* TaskOf(DevDispatchState& s, int32_t id) {
  auto it = std::find_if(s.tasks.begin(), s.tasks.end(), [id](const protocol::SendTaskInfo& t) { return t.sendTaskId == id; });
  return it == s.tasks.end() ? nullptr : &*it;
}

// Looks at the cards of a task whatever its state. A failed task therefore still holds its
// creatures until a refresh replaces it, and a succeeded one until its claim clears them.
bool Busy(const DevDispatchState& s, int64_t serial) {
  for (const auto& t : s.tasks)
    for (const auto& c : t.cards)
      if (c.id == serial) return true;
  return false;
}

// Walks the days in order and returns a pointer into the account's own record, so the caller can
// change the task in place. Null when no day has the id.
protocol::TaskData* SevenTask(DevSevenTargetState& s, int32_t id) {
  for (auto& day : s.info.tasks)
    for (auto& t : day.tasks)
      if (t.id == id) return &t;
  return nullptr;
}

}  // namespace

// The handlers capture nothing: what they remember between requests lives in the DevAccount they
// are handed. Each one checks first and refuses before it changes the account.
void InstallDevDispatch(DevServer& server) {
  server.SetHandler(kList, [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return ScriptReply::Frames({Frame(kList, List(acc.dispatch))});
  });
  server.SetHandler(kStart, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    DevDispatchState& s = acc.dispatch;
    protocol::startSendTaskCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    protocol::SendTaskInfo* task = TaskOf(s, ask.sendTaskId);
    if (!task || task->state != 3) return Refuse(req.id, "That task cannot start.");
    // Starts are counted, not finishes: with maxNum 3, counts 0, 1 and 2 may start another task
    // and 3 is refused.
    if (s.dailyOverNum >= s.maxNum) return Refuse(req.id, "No dispatches are left today.");
    if (ask.cardIdList.empty()) return Refuse(req.id, "The team is empty.");
    // The team is gathered aside, so a refusal at the second or third creature leaves the task and
    // the day's count untouched.
    std::vector<protocol::Card> team;
    for (int64_t serial : ask.cardIdList) {
      auto it = std::find_if(acc.game.creatures.begin(), acc.game.creatures.end(),
                             [serial](const protocol::Card& c) { return c.id == serial; });
      if (it == acc.game.creatures.end()) return Refuse(req.id, "That creature is not yours.");
      if (Busy(s, serial)) return Refuse(req.id, "That creature is on another task.");
      // A copy of the creature as it is at the start; later changes to the trainer's creature do
      // not reach the task.
      team.push_back(*it);
    }
    task->cards = std::move(team);
    task->state = 0;
    task->remainTime = s.runSeconds;
    task->disappearTime = 0;
    ++s.dailyOverNum;
    protocol::startSendTaskSC msg;
    // Copied after the fields above are set, so the answer shows the task running with its full
    // time left.
    msg.sendTaskInfo.emplace(*task);
    return ScriptReply::Frames({Frame(kStart, msg)});
  });
  server.SetHandler(kClaim, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    protocol::getSendTaskRewardCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    protocol::SendTaskInfo* task = TaskOf(acc.dispatch, ask.sendTaskId);
    if (!task || task->state != 1) return Refuse(req.id, "There is no reward to collect.");
    // State 4 bars a second claim, and clearing the cards frees the creatures for Busy. The task
    // stays in its slot until a refresh replaces it.
    task->state = 4;
    task->cards.clear();
    protocol::getSendTaskRewardSC msg;
    // One reward serves whichever task is claimed; an empty one sends no item change at all.
    msg.reward = acc.dispatch.reward;
    std::vector<ScriptFrame> data;
    if (!msg.reward.empty()) data.push_back(DevCentreItemChange(acc.game, msg.reward));
    return server.Reply(acc, Frame(kClaim, msg), std::move(data));
  });
  server.SetHandler(kRefresh, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    DevDispatchState& s = acc.dispatch;
    protocol::refreshSendTaskCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    protocol::SendTaskInfo* task = TaskOf(s, ask.sendTaskId);
    // A running task and one with an unclaimed reward must stay. Ready, failed and claimed tasks
    // (3, 2, 4) may be replaced.
    if (!task || task->state == 0 || task->state == 1) return Refuse(req.id, "That task cannot be refreshed.");
    if (s.refreshPool.empty()) return Refuse(req.id, "No other task is offered.");
    // Starting from a blank record drops the old task's team and times; only the index is carried
    // over, which keeps the new task in the same slot.
    protocol::SendTaskInfo fresh;
    fresh.sendTaskId = s.refreshPool.front();
    fresh.state = 3;
    fresh.index = task->index;
    // A handed-out id leaves the pool: from {7, 9} the first refresh gives 7 and the next gives 9,
    // after which refreshes are refused.
    s.refreshPool.erase(s.refreshPool.begin());
    *task = fresh;
    ++s.dailyRefreshNum;
    // The answer goes out under the list's id, not the request's, and is built last so that it
    // holds the new task and the raised count.
    return ScriptReply::Frames({Frame(kList, List(s))});
  });

  server.SetHandler(kSevenInfo, [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return ScriptReply::Frames({Frame(kSevenInfo, acc.seven.info)});
  });
  // A claimed task's reward rides on the answer as a backpack change.
  server.SetHandler(kSevenTask, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    DevSevenTargetState& s = acc.seven;
    protocol::TargetActivityGetTaskRewardCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    protocol::TaskData* task = SevenTask(s, ask.taskId);
    // State 1 marks a task already claimed. Reaching the target does not change the state, so
    // progress is compared here.
    if (!task || task->state == 1 || task->progress < task->target) return Refuse(req.id, "That task is not done.");
    task->state = 1;
    std::vector<ScriptFrame> data;
    if (task->item && !task->item->rewardItems.empty()) data.push_back(BackpackChange(acc.game, task->item->rewardItems));
    protocol::TargetActivityGetTaskRewardSC msg;
    if (s.info.topRewardInfo) {
      auto& gift = *s.info.topRewardInfo;
      // Each claimed task counts one towards the gift. With tiers at 3 and 5, the third claim
      // turns the first tier from 0 to 1 (collectable) and the fifth claim the second.
      gift.currentCount += 1;
      for (auto& tier : gift.rewards)
        if (tier.state == 0 && tier.count <= gift.currentCount) tier.state = 1;
      msg.currentCount = gift.currentCount;
      msg.rewards = gift.rewards;
    }
    protocol::TargetActivityTaskUpdateSC update;
    // Copied after the state was set, so the update shows the task as claimed.
    update.tasks.push_back(*task);
    ScriptReply reply = server.Reply(acc, Frame(kSevenTask, msg), std::move(data));
    // Appended once the reply is built, which keeps the update behind the answer.
    reply.frames.push_back(Frame(kSevenUpdate, update));
    return reply;
  });
  server.SetHandler(kSevenGift, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    DevSevenTargetState& s = acc.seven;
    if (!s.info.topRewardInfo) return Refuse(req.id, "There is no gift.");
    auto& gift = *s.info.topRewardInfo;
    // The gift opens only when its count-down has run out, even if tiers are already collectable.
    if (gift.rewardRemainTime > 0) return Refuse(req.id, "The gift is not open yet.");
    std::vector<ScriptFrame> frames;
    protocol::GetCardsSC granted;
    granted.isAdd = true;
    std::vector<protocol::ItemMsg> items;
    bool any = false;
    // Goes by position because tierCreatures is keyed by it. One request collects all the tiers in
    // state 1 and marks them 2, so a repeat finds nothing.
    for (size_t i = 0; i < gift.rewards.size(); ++i) {
      auto& tier = gift.rewards[i];
      if (tier.state != 1) continue;
      any = true;
      tier.state = 2;
      // A creature set for the position takes the place of the tier's items; they are granted only
      // when there is none.
      if (auto it = s.tierCreatures.find(i); it != s.tierCreatures.end()) {
        acc.game.creatures.push_back(it->second);
        granted.cards.push_back(it->second);
      } else if (tier.item) {
        items.insert(items.end(), tier.item->rewardItems.begin(), tier.item->rewardItems.end());
      }
    }
    // Asks the flag, not the gathered lists, since a tier may be collected that grants neither
    // creature nor items. Without a collectable tier the loop has changed nothing.
    if (!any) return Refuse(req.id, "Nothing to collect.");
    // The items of the collected tiers go into a single backpack change.
    if (!items.empty()) frames.push_back(BackpackChange(acc.game, std::move(items)));
    protocol::TargetActivityGetRewardSC msg;
    msg.rewards = gift.rewards;
    ScriptReply reply = server.Reply(acc, Frame(kSevenGift, msg), std::move(frames));
    // The creatures are already in the account; this frame tells the client, after the answer, and
    // is left out when none were granted.
    if (!granted.cards.empty()) reply.frames.push_back(Frame(kCards, granted));
    return reply;
  });
}

bool FinishDispatch(DevServer& server, const std::string& account, int32_t sendTaskId, bool success) {
  bool done = false;
  server.EditAccount(account, [&](DevAccount& acc) {
    protocol::SendTaskInfo* task = TaskOf(acc.dispatch, sendTaskId);
    if (!task || task->state != 0) return;
    // The team stays on the task either way, so its creatures remain busy, and the day's count is
    // not given back.
    task->state = success ? 1 : 2;
    task->remainTime = 0;
    done = true;
  });
  return done;
}

bool AdvanceSevenTask(DevServer& server, const std::string& account, int32_t id, int32_t progress) {
  bool done = false;
  // The lookup, the change and the queued push share one lock, so no request can come between them
  // and the task pointer stays good.
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto it = accounts.find(account);
    if (it == accounts.end()) return;
    protocol::TaskData* task = SevenTask(it->second.seven, id);
    if (!task) return;
    // Sets the figure rather than adding to it: 2 and then 5 leaves 5. The state is left alone;
    // the claim handler judges the progress.
    task->progress = progress;
    protocol::TargetActivityTaskUpdateSC update;
    update.tasks.push_back(*task);
    server.QueuePush(account, Frame(kSevenUpdate, update));
    done = true;
  });
  return done;
}

}  // namespace testkit
