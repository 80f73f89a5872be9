/*
 * Holds the client's copy of the task list and drives what depends on it: requests, red dots, the
 * task window, the city tracker and the walk or jump to a task's goal. List replies enter through
 * OnTaskUpdate, which merges the rows, stores the counters, sets the dots and refills the window
 * through ResetView. A hand-in starts in CompleteTask and waits in m_sent; its reply leads through
 * the opening dialog, a reward in QVEventQueue, a possible level-up window and the closing dialog.
 * Bounties (type 4) are also kept in m_RewardTaskDict, and their requests share one slot,
 * m_bountyWaiting.
 */
#include "client/activities/qv_seven_target.h"
#include "client/city/qv_task_controller.h"

#include <algorithm>
#include <cmath>

#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_city_task_window.h"
#include "client/city/qv_event_queue.h"
#include "client/city/qv_task_reward_window.h"
#include "client/city/qv_task_window.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_server_time.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/player/qv_player.h"
#include "client/player/qv_red_point.h"
#include "client/player/qv_story_chat_data_mgr.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/shop/qv_buy_gold_window.h"
#include "client/shop/qv_risker_shop.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_map_window.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_top_dialog.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using SceneData = QVSceneDataMgr;

// Needed only as the pointer type of the CST_FINISHED_TUTORIAL broadcast, which passes null, so a
// declaration is enough.
class QVTutorialInfo;

namespace {

using Key = QVRedPoint::RedKey;
using State = QVSceneDataMgr::PlayerState;

// Looks the model up by taskId, the quest, and not by id, the key that rows, hand-ins and red dots
// use. Callers must expect null.
std::shared_ptr<QVTaskModel> ModelOf(int32_t taskId) { return QVTaskModelManager::GetInstance()->Get(taskId); }

// The raw values cannot be compared directly, because locked (2) has to come before complete (1):
// states 1, 2, 0 sort as 0, 2, 1.
int32_t StateRank(int32_t state) {
  switch (state) {
    case 0: return 1;
    case 2: return 2;
    case 1: return 3;
    default: return 4;  // any other state after the complete ones
  }
}

// Completion of a running task; a target of 0 or less counts as complete.
double Completion(const protocol::TaskData& t) {
  // Keeps a zero target out of the division: 0 / 0 would be NaN, and a NaN in RowBefore would
  // break the ordering std::sort relies on.
  if (t.target <= 0) return 1.0;
  // The casts make this a real division, so 3 of 4 gives 0.75. The result is not capped: 6 of 4
  // gives 1.5 and sorts ahead of 4 of 4.
  return static_cast<double>(static_cast<float>(t.progress) / static_cast<float>(t.target));
}

// Shows the lines in the speech bubble and calls `then` at the end. With an
// NPC talked to, the bubble floats over it; without one (the city's tracker)
// it floats alone and its end (DIALOG_FINISH) continues. Without a bubble on
// this screen `then` runs at once (logged), so the sequence goes on.
void ShowDialog(const std::vector<std::string>& lines, std::function<void()> then) {
  QVTopDialog* bubble = QVTopDialog::Instance();
  if (!bubble) {
    engine::Debug::LogWarning("QVTaskController: no speech bubble for " + std::to_string(lines.size()) +
                              " dialog lines; skipped");
    then();
    return;
  }
  if (QVNpc* npc = QVSceneDataMgr::currentInteraction.Get()) {
    bubble->ShowTopDialogPanel(lines, npc->ShowPoint(), std::move(then));
    return;
  }
  // The token's address is the listener's key. The lambda holds a reference to the token, so the
  // address stays unique for as long as the listener is registered.
  auto token = std::make_shared<int>(0);
  events::Messenger::AddListener<>(QVMacro::DIALOG_FINISH, token.get(), [token, then = std::move(then)] {
    // Removed before `then` runs: `then` may start another dialog, and the end of that one must
    // not run this continuation again.
    events::Messenger::RemoveListener<>(QVMacro::DIALOG_FINISH, token.get());
    then();
  });
  // The listener is registered before the bubble opens, so a finish sent during this call is still
  // caught. The null callback is right here, as DIALOG_FINISH carries the continuation.
  bubble->ShowTopDialog(lines, nullptr);
  events::Messenger::Broadcast<>(QVMacro::DIALOG_START);  // the tap catcher turns on
}

void Popup(const std::string& key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

}  // namespace

// ---- the task list ----

std::vector<protocol::TaskData> QVTaskList::FindAllOfType(int32_t type) const {
  return FindAll([type](const protocol::TaskData& t) { return t.type == type; });
}

std::optional<protocol::TaskData> QVTaskList::FindOfId(int32_t id) const {
  return FindOne([id](const protocol::TaskData& t) { return t.id == id; });
}

// Several lookups come in two forms: FindOfId takes the row's own id, this one the quest number
// that also finds the model. Mixing them up compiles, as both are int32_t.
std::optional<protocol::TaskData> QVTaskList::FindOfTaskId(int32_t taskId) const {
  return FindOne([taskId](const protocol::TaskData& t) { return t.taskId == taskId; });
}

// True when a row with this id was there and has been replaced, false when the row was added.
// Going through here keeps ids unique in the list.
bool QVTaskList::AddOrReplace(const protocol::TaskData& data) {
  if (Replace(data, [&](const protocol::TaskData& t) { return t.id == data.id; }) >= 0) return true;
  Add(data);
  return false;
}

// Storage order, ascending by id. The order of the rows on screen is a separate matter, decided by
// RowBefore in ResetView.
void QVTaskList::Sort(std::vector<protocol::TaskData>& tasks) {
  std::sort(tasks.begin(), tasks.end(), [](const protocol::TaskData& a, const protocol::TaskData& b) { return a.id < b.id; });
}

// Erases the first match only, which is enough while rows enter through AddOrReplace. Returns
// false and changes nothing when the id is absent.
bool QVTaskList::RemoveOfId(int32_t id) {
  auto it = std::find_if(list.begin(), list.end(), [id](const protocol::TaskData& t) { return t.id == id; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// Log text with each row on its own line; an empty list gives an empty string.
std::string QVTaskList::ToString() const {
  std::string out;
  for (const auto& t : list)
    out += "\n id=" + std::to_string(t.id) + " taskId=" + std::to_string(t.taskId) + " type=" + std::to_string(t.type) +
           " state=" + std::to_string(t.state) + " progress=" + std::to_string(t.progress);
  return out;
}

// Row order: running, locked, complete (others last); same state: running by
// completion, higher first; then, and for other states, higher id first.
// A strict weak order for any values.
static bool RowBefore(const protocol::TaskData& a, const protocol::TaskData& b) {
  // Example: running tasks at 3 of 4 and 1 of 2 compare as 0.75 and 0.5, so the first leads. At
  // equal completion id 9 comes before id 7, and a locked task follows both whatever its progress.
  const int32_t ra = StateRank(a.state), rb = StateRank(b.state);
  if (ra != rb) return ra < rb;
  if (a.state == 0) {
    const double ca = Completion(a), cb = Completion(b);
    if (ca != cb) return ca > cb;
  }
  return a.id > b.id;
}

// ---- controller ----

QVTaskController::QVTaskController() : QVController("QVTaskController") {
  // A handler that takes only accepted replies: a refusal shows the server's text.
  auto accepted = [](auto&& apply) {
    // A null reply stands for a refusal. `apply` is copied into the returned handler, so it
    // outlives this constructor; the returned flag tells the table whether the reply was accepted.
    return [apply](const Frame&, auto* reply) {
      if (reply) apply(*reply);
      return reply != nullptr;
    };
  };
  NetworlEventProcessor& table = processor();
  // The full list and the push carry the same message and differ only in the flag: true drops the
  // stored rows first, false merges the reply into them.
  table.AddEvent<protocol::GetTaskListSC>(
      kTaskList, accepted([this](const protocol::GetTaskListSC& m) { OnTaskUpdate(m, true); }));
  table.AddEvent<protocol::GetTaskListSC>(
      kTaskPush, accepted([this](const protocol::GetTaskListSC& m) { OnTaskUpdate(m, false); }));
  table.AddEvent<protocol::GetTaskTotalAwardSC>(
      kDayAward, accepted([this](const protocol::GetTaskTotalAwardSC& m) { OnGetTaskAward(m); }));
  table.AddEvent<protocol::GetAchTotalAwardSC>(
      kAchAward, accepted([this](const protocol::GetAchTotalAwardSC& m) { OnGetAchAward(m); }));
  // Not wrapped in `accepted`, because a refusal has work to do here as well: the waiting hand-in
  // and the player's state must be released.
  table.AddEvent<protocol::CompleteTaskSC>(kComplete, [this](const Frame&, protocol::CompleteTaskSC* reply) {
    if (reply) {
      OnCompleteTesk();
      return true;
    }
    // The refused hand-in has to leave the queue too, or the next reply would be paired with it.
    TakeHandIn();
    QVSceneDataMgr::playerState = State::Normal;
    m_isActive = false;  // a refused hand-in must not hold the city's tutorials
    return false;        // and shows the server's text
  });
  // Both ways of finishing a bounty end alike. The reply's content is not read; the reward shown
  // comes from m_TaskDropList, saved when the request was sent.
  for (int32_t id : {kFinishReward, kQuickFinish})
    table.AddEvent<protocol::CompleteOptionalTaskSC>(
        id, accepted([this](const protocol::CompleteOptionalTaskSC&) { OnGetRewardAward(); }));
  // Any answer to the bounty request in flight lets the next one go.
  for (int32_t id : {kAcceptReward, kFinishReward, kRefreshReward, kQuickFinish})
    table.table().Always(id, [this, id] {
      if (m_bountyWaiting == id) m_bountyWaiting = 0;
    });
  table.Listen();
  RegisterTabNodes();
}

QVTaskController::~QVTaskController() = default;

// Hangs the four tab nodes, unlit, under taskIcon, which is registered with itself as parent. Task
// rows later hang under the tabs, so these nodes must exist again after the tree has been dropped;
// OnTaskUpdate checks for that.
void QVTaskController::RegisterTabNodes() {
  for (Key k : {Key::taskMainBtn, Key::taskDayBtn, Key::taskAchBtn, Key::taskRewardBtn})
    QVRedPoint::Register(k, Key::taskIcon, false);
  QVRedPoint::Register(Key::taskIcon, Key::taskIcon, false);
}

// ResetView tests _view itself, so when the window could not be opened there is simply nothing to
// refill. The result is true in both cases.
bool QVTaskController::Open() {
  InitView();
  ResetView();
  return true;
}

bool QVTaskController::InitView() {
  auto* wnd = qvui::OpenStackWindow<QVTaskWindow>(kWindowAsset, QVWindowID::E_WINDOW_ID_TASK, "QVTaskController");
  if (!wnd) return false;
  _view = wnd;
  // bGoTaskReWard() gives a reference to a one-time request for the bounty page. It is cleared
  // once served, or each later opening would land there as well.
  if (QVUIDataMgr::Instance()->bGoTaskReWard()) {
    wnd->SetRewardsUI();
    QVUIDataMgr::Instance()->bGoTaskReWard() = false;
  }
  return true;
}

bool QVTaskController::Close() {
  if (_view) {
    // Cleared before the window is closed, so a call that comes back into Close() during the
    // closing finds no view and does nothing.
    _view = nullptr;
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_TASK);
  }
  return true;
}

bool QVTaskController::Reset() {
  ClearDatas();
  // A hand-in reply that arrives after this finds no waiting record, and OnCompleteTesk ignores
  // it.
  m_sent.clear();
  m_afterDialog.reset();
  m_isActive = false;
  // Lets RequestListOnce ask the server again.
  m_listAsked = false;
  m_bountyWaiting = 0;
  QVEventQueue::GetInstance()->Clear();
  return true;
}

void QVTaskController::ClearDatas() {
  // Must come before the rows are cleared: the dots to unregister are found by walking taskList.
  ClearRedPoint();
  taskList.ClearAll();
}

// ---- requests ----

void QVTaskController::SendUpdataTaskList() {
  // The rows go at once, not when the reply comes, so until then the queries on taskList answer as
  // if there were no tasks.
  ClearDatas();
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(kTaskList, protocol::GetTaskListCS{}, true);
}

// The flag is also set by OnTaskUpdate, so a list that arrived by another way makes this request
// unnecessary. Reset() clears it.
void QVTaskController::RequestListOnce() {
  if (m_listAsked) return;
  m_listAsked = true;
  SendUpdataTaskList();
}

// Sends nothing itself: it claims the single bounty slot, and the caller sends only when the
// result is true. While an accept waits, for instance, a refresh is turned down. Zero means free;
// the Always handlers set in the constructor free the slot when the answer to the same message id
// arrives.
bool QVTaskController::SendBounty(int32_t msgId) {
  if (m_bountyWaiting != 0) {
    engine::Debug::LogWarning("QVTaskController: bounty request " + std::to_string(msgId) + " while " +
                              std::to_string(m_bountyWaiting) + " waits for its reply; not sent");
    return false;
  }
  m_bountyWaiting = msgId;
  return true;
}

void QVTaskController::CompleteTask(const protocol::TaskData& taskData, const std::vector<int64_t>& usingIds) {
  // One hand-in of a task at a time: a second tap before the reply sends nothing.
  for (const auto& sent : m_sent)
    if (sent->id == taskData.id) {
      engine::Debug::LogWarning("QVTaskController: task " + std::to_string(taskData.id) + " is being handed in already");
      return;
    }
  // Each hand-in gets a record of its own, shared by the callbacks of its whole sequence, so two
  // tasks handed in shortly after each other do not mix up their models, levels or creatures.
  auto handIn = std::make_shared<HandIn>();
  handIn->id = taskData.id;
  // The level before the reward. FinishShowReward compares it with the level then: 14 here and 15
  // there opens the level-up window.
  handIn->lastLv = m_LastLv = QVPlayer::sharedInstance()->GetLv();
  protocol::CompleteTaskCS req;
  req.id = taskData.id;
  if (!usingIds.empty()) {
    req.usingIds = usingIds;
    handIn->usingIds = m_UsingIds = usingIds;
  }
  handIn->model = m_currentModel = ModelOf(taskData.taskId);
  // Queued before the request goes out, so the record is there when the reply comes. Replies are
  // matched by position, not by id, so this order must be the sending order.
  m_sent.push_back(handIn);
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(kComplete, req, true);
  UpdataRedPoint();
}

void QVTaskController::GetTaskAward() {
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(kDayAward, protocol::GetTaskTotalAwardCS{}, true);
}

void QVTaskController::GetAchAward() {
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(kAchAward, protocol::GetAchTotalAwardCS{}, true);
}

// Waits its turn in the bounty slot and does nothing when another bounty request is open;
// `indenId` travels as the request's index.
void QVTaskController::SendRenounceOrAcceptTask(int32_t indenId) {
  if (!SendBounty(kAcceptReward)) return;
  protocol::AcquireOptionalTaskCS req;
  req.index = indenId;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(kAcceptReward, req, true);
}

void QVTaskController::CompleteRewardTask(const LocalDataProto::QVLocalItemDrop* dropInfo) {
  if (!SendBounty(kFinishReward)) return;
  // Copied, because the reward is shown only after the reply and the caller's pointer need not
  // last that long. It is set after the slot is claimed, so a call that is turned down cannot
  // overwrite the drop of the bounty in flight.
  m_TaskDropList = dropInfo ? std::optional(*dropInfo) : std::nullopt;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(kFinishReward, 0, true);
}

void QVTaskController::SendRefreshRewardTask() {
  if (!SendBounty(kRefreshReward)) return;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(kRefreshReward, 0, true);
}

void QVTaskController::SendQuickFinishTask(const LocalDataProto::QVLocalItemDrop* dropInfo) {
  if (!SendBounty(kQuickFinish)) return;
  m_TaskDropList = dropInfo ? std::optional(*dropInfo) : std::nullopt;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(kQuickFinish, protocol::FastFinishOptionalTaskCS{}, true);
}

// ---- queries ----

std::optional<protocol::TaskData> QVTaskController::getCurrentMainTesk() const {
  // Only state 1 is passed over, so a locked main task (state 2) counts as the current one too.
  return taskList.FindOne([](const protocol::TaskData& t) { return t.type == 1 && t.state != 1; });
}

std::shared_ptr<QVTaskModel> QVTaskController::GetCurrentMainTaskModel() const {
  auto main = getCurrentMainTesk();
  return main ? ModelOf(main->taskId) : nullptr;
}

// True once the main task's goal is reached while the task is not yet complete, which leaves the
// hand-in to do. False without a main task.
bool QVTaskController::IsShowBackCityBtn() const {
  auto main = getCurrentMainTesk();
  return main && main->progress >= main->target;
}

// Goal reached, which differs from isCompleted: at progress 5 of 5 with state 0 this is true and
// isCompleted is false. Both are false for a quest that is not in the list.
bool QVTaskController::IsCompleteTask(int32_t taskId) const {
  auto t = taskList.FindOfTaskId(taskId);
  return t && t->progress >= t->target;
}

bool QVTaskController::isCompleted(int32_t taskId) const {
  auto t = taskList.FindOfTaskId(taskId);
  return t && t->state == 1;
}

bool QVTaskController::IsContainsTask(int32_t taskType) const {
  return taskList.FindOne([taskType](const protocol::TaskData& t) { return t.type == taskType; }).has_value();
}

std::vector<protocol::TaskData> QVTaskController::GetAllRewardTask() const {
  std::vector<protocol::TaskData> out;
  for (const auto& [id, t] : m_RewardTaskDict) out.push_back(t);
  return out;
}

std::optional<protocol::TaskData> QVTaskController::GetRewardTaskForId(int32_t id) const {
  for (const auto& [key, t] : m_RewardTaskDict)
    if (key == id) return t;
  return std::nullopt;
}

// The first bounty whose state is neither 2 nor 1, in the order they were stored; empty when there
// is none.
std::optional<protocol::TaskData> QVTaskController::IsAcceptRewardTask() const {
  for (const auto& [key, t] : m_RewardTaskDict)
    if (t.state != 2 && t.state != 1) return t;
  return std::nullopt;
}

// More than a query: at the limit it also shows the notice, so call it only when the player is
// really trying to accept a bounty.
bool QVTaskController::CanAcceptRewardTask() const {
  if (m_rewardTaskDoneCount < kRewardLimit) return true;
  Popup("TASK_ALL_FINISH_TIPS");
  return false;
}

// The pairs are searched one by one and a known bounty is replaced in place. That keeps its
// position, which matters because ResetView shows bounties in this order without sorting them.
void QVTaskController::PutRewardTask(const protocol::TaskData& task) {
  for (auto& [key, t] : m_RewardTaskDict)
    if (key == task.id) {
      t = task;
      return;
    }
  m_RewardTaskDict.emplace_back(task.id, task);
}

// ---- red dots ----

void QVTaskController::ResetTaskRedPoint(const protocol::TaskData& task) {
  // Indexed by type - 1, so type 3 lands under taskAchBtn. The range test below guards the array;
  // a task of another type gets no dot.
  static const Key parents[] = {Key::taskMainBtn, Key::taskDayBtn, Key::taskAchBtn, Key::taskRewardBtn};
  if (task.type < 1 || task.type > 4) return;
  QVRedPoint::Register(QVRedPoint::TaskItemId(task.id), parents[task.type - 1], IsClaimable(task));
}

void QVTaskController::CleanTaskRedPoint(const protocol::TaskData& task) {
  QVRedPoint::Unregister(QVRedPoint::TaskItemId(task.id));
}

void QVTaskController::ClearRedPoint() {
  for (const auto& t : taskList.All()) CleanTaskRedPoint(t);
}

// Registering a node again sets its lit state, so this can run after any change of rows or
// counters. Besides the rows it sets the two nodes for the daily and achievement totals.
void QVTaskController::UpdataRedPoint() {
  for (const auto& t : taskList.All()) ResetTaskRedPoint(t);
  QVRedPoint::Register(Key::taskDayGet, Key::taskDayBtn, QVTaskPanel::CheckDayCanGet(taskCount));
  QVRedPoint::Register(Key::taskAchGet, Key::taskAchBtn, QVAchPanel::CheckAchCanGet(achCount, achIndex));
}

// Works out the entry icon's own state from the totals, the daily and achievement rows and the
// bounties. Main tasks (type 1) are not counted here.
void QVTaskController::CheckRedPoint() {
  bool lit = QVTaskPanel::CheckDayCanGet(taskCount) || QVAchPanel::CheckAchCanGet(achCount, achIndex);
  for (const auto& t : taskList.All())
    if ((t.type == 2 || t.type == 3) && IsClaimable(t)) lit = true;
  for (const auto& [id, t] : m_RewardTaskDict)
    if (IsClaimable(t)) lit = true;
  QVRedPoint::Register(Key::taskIcon, Key::taskIcon, lit);
}

// ---- replies ----

void QVTaskController::OnTaskUpdate(const protocol::GetTaskListSC& reply, bool whole) {
  m_listAsked = true;
  // The tree is dropped at logout: the first list of the next login puts
  // the tab nodes back, so the tabs light the entry icon again.
  if (!QVRedPoint::GetInstance()->Get(std::string(QVRedPoint::KeyName(Key::taskMainBtn)))) RegisterTabNodes();
  if (whole) ClearDatas();
  // Read before the merge: when a push marks the main task complete, its id is still known, and
  // the tracker below is given the main task that follows.
  const auto main = getCurrentMainTesk();
  const int32_t mainId = main ? main->id : 0;
  // Holds the bounties of this reply alone, for the broadcast below, while m_RewardTaskDict
  // gathers them across replies.
  m_RewardTaskDataList.clear();
  bool mainChange = false, dayChange = false, achChange = false, rewardChange = false, hadMain = false;
  for (const protocol::TaskData& t : reply.taskList) {
    taskList.AddOrReplace(t);
    switch (t.type) {
      case 1: mainChange = true; break;
      case 2: dayChange = true; break;
      case 3: achChange = true; break;
      case 4:
        m_RewardTaskDataList.push_back(t);
        PutRewardTask(t);
        rewardChange = true;
        break;
      default: break;
    }
    if (mainId != 0 && t.id == mainId) hadMain = true;
  }
  m_rewardTaskDoneCount = reply.optionalCount;
  m_refreshCount = reply.optionalRefreshCount;
  CheckRedPoint();
  if (QVCityTaskWindow* tracker = QVCityTaskWindow::getInstance()) {
    if (hadMain) tracker->ShowCityTaskPanel(getCurrentMainTesk());
  } else if (QVCityMainScreen::Get()) {
    // The list came after the city screen was enabled.
    QVCityTaskWindow::Create(getCurrentMainTesk());
  }
  taskList.Sort();
  taskCount = reply.taskCount;
  taskIndex = reply.taskIndex;
  achCount = reply.achCount;
  achIndex = reply.achIndex;
  QVServerTime::getInstance().SetServerTime(reply.serverTime);
  // Follows the storing of the counters, because the daily and achievement dots are worked out
  // from them.
  UpdataRedPoint();
  if (rewardChange)
    events::Messenger::Broadcast<std::vector<protocol::TaskData>>(QVMacro::CST_UPDATE_REWARD_TASK, m_RewardTaskDataList);
  // Only lists whose type occurred in the reply are refilled. A push with nothing but daily tasks
  // passes false, true, false, false, and the other lists keep their rows.
  ResetView(mainChange, dayChange, achChange, rewardChange);
}

// Hands out the oldest waiting hand-in and removes it, or gives null when none waits. Called for
// accepted and refused replies alike, to keep queue and replies in step.
std::shared_ptr<QVTaskController::HandIn> QVTaskController::TakeHandIn() {
  if (m_sent.empty()) return nullptr;
  std::shared_ptr<HandIn> handIn = m_sent.front();
  m_sent.erase(m_sent.begin());
  return handIn;
}

void QVTaskController::OnCompleteTesk() {
  // Other windows (the pass's task claims) send 8002 too and read their own
  // answer: one with no hand-in of ours waiting is theirs.
  std::shared_ptr<HandIn> handIn = TakeHandIn();
  if (handIn) FinishTaskItem(handIn);
}

void QVTaskController::FinishTaskItem(std::shared_ptr<HandIn> handIn) {
  // The sequence ends here, so m_isActive is cleared on the spot; otherwise FinishShowReward does
  // that at the end. The steps after this one use the model without testing it.
  if (!handIn->model) {
    engine::Debug::LogWarning("QVTaskController: the handed-in task has no model; nothing to show");
    m_isActive = false;
    return;
  }
  if (handIn->model->questDialogBefore == 0) {
    CreateRewardPanel(handIn);
    return;
  }
  std::vector<std::string> lines = QVStoryChatDataMgr::SharedInstance()->GetDialogContent(handIn->model->questDialogBefore);
  if (lines.empty()) {
    CreateRewardPanel(handIn);
    return;
  }
  // The lambda shares ownership of the record, which left m_sent when the reply came and would
  // otherwise be gone before the dialog ends.
  ShowDialog(lines, [this, handIn] { OnHandleFinishTaskAfter(handIn); });
}

void QVTaskController::OnHandleFinishTaskAfter(std::shared_ptr<HandIn> handIn) { CreateRewardPanel(std::move(handIn)); }

void QVTaskController::CreateRewardPanel(std::shared_ptr<HandIn> handIn) {
  QVLockScreenWindow::Hide();
  const LocalDataProto::QVLocalItemDrop* drop = QVItemDataMgr::GetDropInfo(handIn->model->questDrop);
  if (!drop) {
    // Only the reward window is left out; the rest of the hand-in goes on.
    engine::Debug::LogWarning("QVTaskController: quest " + std::to_string(handIn->model->questId) + " has no drop " +
                              std::to_string(handIn->model->questDrop) + "; no reward window");
    // Queued even without a window: FinishShowReward ends with FinishToNext, which must close an
    // entry of its own and not one that belongs to another reward.
    QVEventQueue::GetInstance()->Push([this, handIn] {
      FinishShowReward(handIn);
      return true;
    });
    return;
  }
  // Copied into the queued entry, which may run much later, behind other rewards.
  const std::vector<LocalDataProto::QVLocalItemDrop::DropInfo> items = drop->m_dropInfoList;
  QVEventQueue::GetInstance()->Push([this, handIn, items] {
    QVTaskRewardWindow::Create(items, [this, handIn] { FinishShowReward(handIn); });
    return true;
  });
}

void QVTaskController::FinishShowReward(std::shared_ptr<HandIn> handIn) {
  m_isActive = false;
  QVCharacterDataMgr* creatures = QVCharacterDataMgr::SharedInstance();
  // The creatures handed over leave the player's collection only now, after the server's
  // acceptance and the reward window; a refused hand-in leaves them untouched.
  for (int64_t id : handIn->usingIds) creatures->RemovePbCard(id);
  if (QVPlayer::sharedInstance()->GetLv() > handIn->lastLv) {
    QVSceneDataMgr::afterTaskDialog = true;
    // Parks the closing words while the level-up window is open. AfterTaskDialog() without
    // arguments picks them up.
    m_afterDialog = handIn;
    QVUserAccountUpgradeWindow::Create();
  } else {
    AfterTaskDialog(handIn);
  }
  QVSceneDataMgr::npcId = 0;
  // Last: the next queued reward may open at once.
  QVEventQueue::GetInstance()->FinishToNext();
}

// Moves the parked hand-in out, so its closing words are shown once. With nothing parked it uses
// the model of the task sent last.
void QVTaskController::AfterTaskDialog() {
  std::shared_ptr<HandIn> handIn = std::move(m_afterDialog);
  m_afterDialog.reset();
  if (!handIn) {
    handIn = std::make_shared<HandIn>();
    handIn->model = m_currentModel;
  }
  AfterTaskDialog(handIn);
}

// The map takes over again after the closing words.
void QVTaskController::OnHandleTaskAfterDialog() {
  // Going back to the city and fishing are states of their own, which a finished dialog must not
  // overwrite; from any other state the player returns to Normal.
  const State s = QVSceneDataMgr::playerState;
  if (s != State::Backing && s != State::FishingReady && s != State::IsFishing) QVSceneDataMgr::playerState = State::Normal;
}

void QVTaskController::AfterTaskDialog(const std::shared_ptr<HandIn>& handIn) {
  const int32_t after = handIn->model ? handIn->model->questDialogAfter : 0;
  if (after != 0) {
    std::vector<std::string> lines = QVStoryChatDataMgr::SharedInstance()->GetDialogContent(after);
    if (!lines.empty())
      ShowDialog(lines, [] { OnHandleTaskAfterDialog(); });
  } else {
    OnHandleTaskAfterDialog();
    // Sent when the task has no closing words or no model. The template argument is spelled out
    // because a bare nullptr would be deduced as std::nullptr_t, not as the pointer type.
    events::Messenger::Broadcast<const QVTutorialInfo*>(QVMacro::CST_FINISHED_TUTORIAL, nullptr);
  }
  // When a dialog is showing, these flags change as soon as it has opened; only playerState waits
  // for its end.
  QVSceneDataMgr::afterTaskDialog = false;
  QVSceneDataMgr::isAfterDialog = true;
}

void QVTaskController::OnGetRewardAward() {
  QVLockScreenWindow::Hide();
  if (!m_TaskDropList) {
    engine::Debug::LogWarning("QVTaskController: a bounty reward without its drop; nothing shown");
    return;
  }
  QVEventQueue::GetInstance()->Push([this] {
    std::vector<LocalDataProto::QVLocalItemDrop::DropInfo> items;
    // Tested again because the entry may run later, and a new bounty request can have emptied the
    // member by then. The window's callback still ends the queue entry.
    if (m_TaskDropList) items = m_TaskDropList->m_dropInfoList;
    QVTaskRewardWindow::Create(items, [] { QVEventQueue::GetInstance()->FinishToNext(); });
    return true;
  });
}

// Only the total changed, so the one dot for the daily reward is set again, after the new count is
// stored, and then the entry icon.
void QVTaskController::OnGetTaskAward(const protocol::GetTaskTotalAwardSC& reply) {
  taskCount = reply.taskCount;
  ResetView();
  Popup("TASK_TIP_01");
  QVRedPoint::Register(Key::taskDayGet, Key::taskDayBtn, QVTaskPanel::CheckDayCanGet(taskCount));
  CheckRedPoint();
}

void QVTaskController::OnGetAchAward(const protocol::GetAchTotalAwardSC& reply) {
  achCount = reply.achCount;
  achIndex = reply.achIndex;
  ResetView();
  Popup("TASK_TIP_02");
  QVRedPoint::Register(Key::taskAchGet, Key::taskAchBtn, QVAchPanel::CheckAchCanGet(achCount, achIndex));
  CheckRedPoint();
}

// ---- the window ----

bool QVTaskController::ResetView(bool mainTaskChange, bool dayTaskChange, bool achTaskChange, bool rewardTaskChange) {
  QVTaskWindow* view = _view;
  // _view is a plain pointer, so it is compared with the living instance before it is used. A
  // window that has gone by another way is forgotten here and false returned.
  if (!view || view != QVTaskWindow::GetInstance()) {
    _view = nullptr;
    return false;
  }
  if (QVTaskPanel* p = view->m_taskPanel.Get()) p->InitView(taskCount, taskIndex);
  if (QVAchPanel* p = view->m_achPanel.Get()) p->InitView(achCount, achIndex);
  // Rows of one type in RowBefore order. The main list leaves out complete tasks; the daily and
  // achievement lists keep them, at the bottom.
  auto sorted = [this](int32_t type, bool dropComplete) {
    std::vector<protocol::TaskData> rows;
    for (const auto& t : taskList.All())
      if (t.type == type && !(dropComplete && t.state == 1)) rows.push_back(t);
    std::sort(rows.begin(), rows.end(), RowBefore);
    return rows;
  };
  if (mainTaskChange)
    if (QVTaskListView* l = view->m_mainTaskList.Get()) l->ResetItemList(sorted(1, true));
  if (dayTaskChange)
    if (QVTaskListView* l = view->m_taskList.Get()) l->ResetItemList(sorted(2, false));
  if (achTaskChange)
    if (QVTaskListView* l = view->m_achList.Get()) l->ResetItemList(sorted(3, false));
  if (rewardTaskChange) {
    if (QVTaskListView* l = view->m_rewardList.Get()) {
      // A count of 9 still lists the open bounties; at 10 the list is emptied.
      if (!m_RewardTaskDict.empty() && m_rewardTaskDoneCount <= 9) {
        std::vector<protocol::TaskData> rows;
        for (const auto& [id, t] : m_RewardTaskDict)
          if (t.state != 2 && t.state != 1) rows.push_back(t);
        l->ResetItemList(rows);
        // Hidden here first; SetRewardTaskState, further down, turns it on again when the detail
        // panel has no bounty to show.
        if (engine::GameObject* remind = l->gameObject()->FindChild("RemindPanel")) remind->SetActive(false);
      } else {
        l->ResetItemList({});
      }
    }
  }
  const bool finished = m_rewardTaskDoneCount > 9;
  if (QVRewardTaskPanel* panel = view->m_rewardPanel.Get()) {
    QVTaskListView* list = view->m_rewardList.Get();
    if (panel->isEmpty()) {
      QVTaskItem* first = list ? list->GetTaskItem<QVTaskItem>(0) : nullptr;
      if (!first || !panel->ShowTastInfo(first)) {
        // The cast picks the overload that takes a row, here a null one.
        if (!first) panel->ShowTastInfo(static_cast<QVTaskItem*>(nullptr));
        SetRewardTaskState(finished);
      }
    } else {
      // Looked up again by id, because the panel holds the data it was last given. A bounty that
      // is gone or no longer in state 0 is taken off the panel and the reminder appears instead.
      auto shown = GetRewardTaskForId(panel->showData()->id);
      if (!shown || shown->state != 0) {
        panel->ShowTastInfo(static_cast<QVTaskItem*>(nullptr));
        SetRewardTaskState(finished);
      } else {
        panel->ShowTastInfo(shown, nullptr);
      }
    }
  }
  if (QVMainTaskPanel* panel = view->m_mainTaskPanel.Get()) {
    QVTaskListView* list = view->m_mainTaskList.Get();
    if (panel->isEmpty()) {
      panel->ShowTastInfo(list ? list->GetTaskItem<QVTaskItem>(0) : nullptr);
    } else {
      // Fetches the current row, so progress made since the panel was filled becomes visible.
      panel->ShowTastInfo(taskList.FindOfId(panel->showData()->id), nullptr);
    }
  }
  return true;
}

// Shows the reminder in one of two forms. With a count of 10 isFinish is true and NullFight shows;
// below that GoBtn and its background show, and the button leads to the bounty NPC. Does nothing
// without a window, list or reminder.
void QVTaskController::SetRewardTaskState(bool isFinish) {
  QVTaskWindow* view = _view;
  QVTaskListView* list = view ? view->m_rewardList.Get() : nullptr;
  engine::GameObject* remind = list ? list->gameObject()->FindChild("RemindPanel") : nullptr;
  if (!remind) return;
  remind->SetActive(true);
  auto show = [remind](const char* name, bool on) {
    if (engine::GameObject* c = remind->FindChild(name)) c->SetActive(on);
  };
  show("GoBtn", !isFinish);
  show("NullFight", isFinish);
  show("BgSprite", !isFinish);
  if (!isFinish)
    if (engine::GameObject* go = remind->FindChild("GoBtn"))
      qvui::OnClick(go, [this](engine::GameObject*) { OnClickGoBtn(); });
}

void QVTaskController::OnClickGoBtn() {
  QVSceneDataMgr::SeekNpc(kBountyNpc);
  Close();
}

// ---- targets and jumps ----

void QVTaskController::TaskPathFinding(const std::optional<protocol::TaskData>& data) {
  if (!data) return;
  const State s = QVSceneDataMgr::playerState;
  if (s == State::IsFishing) {
    Popup("FISHING_NOT_TRANSMIT");
    return;
  }
  // A walk starts only from these three states; in others the tap is ignored without a message.
  // Fishing was answered above.
  if (s != State::Birth && s != State::Normal && s != State::FishingReady) return;
  std::shared_ptr<QVTaskModel> model = ModelOf(data->taskId);
  if (!model) {
    engine::Debug::LogWarning("QVTaskController.TaskPathFinding: no model for quest " + std::to_string(data->taskId));
    return;
  }
  QVSceneDataMgr* scene = QVSceneDataMgr::SharedInstance();
  int32_t target = 0;
  // Goal reached: the walk leads to the NPC that takes the task. A completeNpc of 0 means no one
  // has to be visited, so the task is handed in on the spot.
  if (data->progress >= data->target) {
    target = model->completeNpc;
    if (target == 0) {
      CompleteTask(*data);
      return;
    }
  } else if (!scene->GetNpcInfo(model->conditionArgs)) {
    // Here conditionArgs names no known NPC, so conditionArgs2 is read as a scene. Another scene
    // is reached by transmission, at once or through the transmit prompt; 0 or the present scene
    // only shows the quest's tip.
    const int32_t sceneId = model->conditionArgs2;
    if (sceneId != 0 && sceneId != scene->currentSceneId()) {
      if (!scene->IsShowTransmitTips()) {
        scene->TransmitToTargetForSceneId(sceneId, static_cast<int32_t>(QVSceneDataMgr::BuildingCategory::Scene));
      } else {
        QVSceneDataMgr::targetSceneId = sceneId;
        scene->ShowTransmit();
      }
    } else {
      QVPopupWindow::ShowPopupWindow(QVStoryChatDataMgr::SharedInstance()->GetContent(model->questTips));
    }
    return;
  } else {
    target = model->conditionArgs;
  }
  QVNpc* npc = QVSceneMgr::GetNpc(target);
  QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance();
  if (npc && trainer) {
    const engine::Vector3 a = npc->transform().position(), b = trainer->transform().position();
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    // Straight distance in all three axes. Offsets of 0.9 and 1.1 give about 1.42, near enough to
    // start the talk at once; 1.0 and 1.2 give about 1.56, and the trainer has to walk.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < 1.5f) {
      QVSceneDataMgr::playerState = State::TaskPathfinding;
      if (QVInteractionController* i = QVInteractionController::Instance()) i->HideInteractionBtn(true);
      trainer->TriggerNpc(npc->gameObject());
      return;
    }
  }
  // Also the way for an NPC that QVSceneMgr did not find, or when there is no trainer entity to
  // measure from.
  QVSceneDataMgr::SeekNpc(target);
}

// Tells whether the condition is one of a fixed set, comparing the text and not the pointers. The
// set is kept apart from the branches of JumpToTaskTarget, which also handles kinds missing here,
// such as ConditionType_08 and ConditionType_09, so a new kind has to be considered in both.
bool QVTaskController::ChechJump(const QVTaskModel* model) {
  static const char* const kJumps[] = {SceneData::ConditionType_06, SceneData::ConditionType_11,
                                       SceneData::ConditionType_13, SceneData::ConditionType_14,
                                       SceneData::ConditionType_15, SceneData::ConditionType_16,
                                       SceneData::ConditionType_25, SceneData::ConditionType_37,
                                       SceneData::ConditionType_38, SceneData::ConditionType_39,
                                       SceneData::ConditionType_40, SceneData::ConditionType_41,
                                       SceneData::ConditionType_42, SceneData::ConditionType_46,
                                       SceneData::ConditionType_47, SceneData::ConditionType_49,
                                       SceneData::ConditionType_50, SceneData::ConditionType_51,
                                       SceneData::ConditionType_52};
  if (!model) return false;
  return std::any_of(std::begin(kJumps), std::end(kJumps), [&](const char* c) { return model->conditionType == c; });
}

// The result does not mean success. Walks, scene changes, OpenUI and the team PvP panel give true;
// the other windows give false although they open, and so do locked functions and unknown kinds.
bool QVTaskController::JumpToTaskTarget(const QVTaskModel* model) {
  QVSceneDataMgr::npcId = 0;
  const State s = QVSceneDataMgr::playerState;
  // In these states no jump is made, yet the answer is true; npcId has been cleared by then.
  if (s == State::EnterBattle || s == State::Backing) return true;
  if (!model || model->conditionType.empty()) return false;
  const std::string& c = model->conditionType;
  auto is = [&](std::initializer_list<const char*> kinds) {
    return std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return c == k; });
  };
  QVUIDataMgr* ui = QVUIDataMgr::Instance();
  auto locked = [ui](int32_t function) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("FUNCTION_OPEN", uikit::Localization::Get("WONDER_EXCHANGE"),
                                                              ui->GetActivityOpenLvs(function)));
  };
  if (is({SceneData::ConditionType_49})) {
    // A made-up task that carries just enough for TaskPathFinding. The quest id leads it back to
    // the same model, and the very high target keeps it from taking the goal as reached and trying
    // to hand in a task with no real id.
    protocol::TaskData walk;
    walk.taskId = model->questId;
    walk.target = 1000000;
    TaskPathFinding(walk);
    return true;
  }
  // The comma opens the window first and then returns false; the same form is used in several
  // branches below.
  if (is({SceneData::ConditionType_11, SceneData::ConditionType_14})) return QVPvePrePareWindow::Create(), false;
  for (const SeekJump& j : kSeekJumps)
    if (c == j.kind) {
      QVSceneDataMgr::SeekNpc(j.npc);
      return true;
    }
  if (is({SceneData::ConditionType_40})) return QVBuyGoldWindow::_Create(), false;
  if (is({SceneData::ConditionType_41})) {
    if (ui->GetActivityOpenLv(OPENUI_QJJH)) QVCharacterExchangeWindow::Create(0);
    else locked(OPENUI_QJJH);
    return false;
  }
  if (is({SceneData::ConditionType_42})) return QVRiskerShopWindow::Create(), false;
  if (is({SceneData::ConditionType_39, SceneData::ConditionType_47})) {
    if (ui->GetActivityOpenLv(OPENUI_EGG)) {
      ui->OpenUI(OPENUI_EGG);
      return true;
    }
    locked(OPENUI_EGG);
    return false;
  }
  if (is({SceneData::ConditionType_50})) {
    // In an area of type 6 the trainer stays put; elsewhere, or when the area is unknown, a
    // transfer to the fishing scene starts. The answer is true either way.
    const auto* area = QVSceneDataMgr::SharedInstance()->GetCurrentAreaInfo();
    if (!area || area->m_areaType != 6)
      QVSceneDataMgr::SharedInstance()->TransmitToTargetForSceneId(kFishingScene, 0);
    return true;
  }
  if (is({SceneData::ConditionType_08, SceneData::ConditionType_48})) {
    // Without the city screen nothing opens, and the result is the same.
    if (QVCityMainScreen* city = QVCityMainScreen::Get()) city->ElfUI();
    return false;
  }
  if (is({SceneData::ConditionType_09})) {
    if (QVCityMainScreen* city = QVCityMainScreen::Get()) city->GoElfExpUI();
    return false;
  }
  if (is({SceneData::ConditionType_78})) {
    if (ui->GetActivityOpenLv(OPENUI_TEAM_PVP)) {
      QVCityMainScreen::OpenTeamPvpPanel();
      return true;
    }
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("ACTIVITY_TITLE_586", ui->GetActivityOpenLvNum(OPENUI_TEAM_PVP)));
    return false;
  }
  if (is({SceneData::ConditionType_06, SceneData::ConditionType_19, SceneData::ConditionType_22,
          SceneData::ConditionType_34, SceneData::ConditionType_45, SceneData::ConditionType_46}))
    return QVMapWindow::Create(), false;
  if (is({SceneData::ConditionType_20})) return QVSevenTargetWin::CloseBtnClick(), false;
  if (is({SceneData::ConditionType_28, SceneData::ConditionType_43})) {
    // Only the area is filled in, from conditionArgs. The record is a local one and ends with this
    // branch.
    LocalDataProto::QVLocalNpc npc;
    npc.m_areaId = model->conditionArgs;
    QVPvePrePareWindow::Create(&npc);
    return false;
  }
  if (is({SceneData::ConditionType_44})) return QVFunCollectWin::CreateWinFirstBadge(), false;
  if (is({SceneData::ConditionType_17})) {
    QVSceneDataMgr::SharedInstance()->TransmitNearbyVxCenter();
    return true;
  }
  return false;
}
