/*
 * Shows the bounty tasks the controller holds and turns taps into requests to it. Lists arrive
 * from Show or from the CST_UPDATE_REWARD_TASK broadcast; ShowOrUpdateTaskItem gives each task to
 * the row of its slot, and the row fills itself from the task and its table record. The tap
 * handlers change nothing on the screen themselves: they ask the controller, and the rows change
 * with the next list. Actions that cost crystals or drop a running task go through a confirmation
 * first.
 */
#include "client/city/qv_reward_task_window.h"

#include "client/city/qv_task_controller.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace {

// Looked up at each use and not stored. Callers use the result directly, so the controller has to
// exist while the window does.
QVTaskController* Ctl() { return QVTaskController::Get(); }

// There is no cancel callback: declining just closes the question. The confirm callback may run
// long after the tap, which is why the rows pass in handles to themselves.
void Ask(const std::string& text, std::function<void()> confirm) {
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("TIP"), text, uikit::Localization::Get("CONFIRM"),
                                 uikit::Localization::Get("CANCEL"), std::move(confirm), nullptr, false);
}

// Null for a task id the table does not hold; both callers test for it.
const LocalDataProto::QVLocalTaskInfo* Row(int32_t taskId) { return QVTaskDataMgr::SharedInstance()->GetTaskItemInfo(taskId); }

}  // namespace

// ---- window ----

QVRewardTaskWindow* QVRewardTaskWindow::Create() {
  // A window that could not be opened is returned as null and not filled.
  auto* wnd = qvui::OpenStackWindow<QVRewardTaskWindow>(kAsset, QVWindowID::E_WINDOW_ID_REWARD_TASK, "QVRewardTaskWindow");
  if (wnd) wnd->Show();
  return wnd;
}

void QVRewardTaskWindow::Awake() {
  engine::GameObject* go = gameObject();
  if (engine::GameObject* l = go->Find("Panel/DoneCountLabel")) doneCountLabel = l->GetComponent<uikit::UILabel>();
  if (engine::GameObject* l = go->Find("Panel/DiamondLabel")) diamondLabel = l->GetComponent<uikit::UILabel>();
  refreshBtn = engine::Handle<engine::GameObject>(go->Find("Panel/RefreshBtn"));
  closeBtn = engine::Handle<engine::GameObject>(go->Find("Panel/CloseBtn"));
  // The order of the children decides the slot: the first child of Panel/Rows serves slot 1, the
  // second slot 2.
  if (engine::GameObject* rows = go->Find("Panel/Rows"))
    for (engine::GameObject* row : rows->children()) {
      auto* item = row->GetComponent<QVRewardTaskItem>();
      rewardTaskItemList.emplace_back(item ? item : row->AddComponent<QVRewardTaskItem>());
    }
  qvui::OnClick(refreshBtn.Get(), [this] { OnHandleRefresh(); });
  qvui::OnClick(closeBtn.Get(), [this] { OnHandleClose(); });
}

// The listener is registered under this, and OnDisable removes it with the same event, type and
// owner. The three must stay the same in both places.
void QVRewardTaskWindow::OnEnable() {
  events::Messenger::AddListener<std::vector<protocol::TaskData>>(
      QVMacro::CST_UPDATE_REWARD_TASK, this, [this](const std::vector<protocol::TaskData>& l) { ShowOrUpdateTaskItem(l); });
  // A refused refresh shows the server's text; the list comes from the controller.
  m_replies.OnDone(QVTaskController::kRefreshReward, [] {}).Listen(this);
}

void QVRewardTaskWindow::OnDisable() {
  events::Messenger::RemoveListener<std::vector<protocol::TaskData>>(QVMacro::CST_UPDATE_REWARD_TASK, this);
  m_replies.Stop();
}

void QVRewardTaskWindow::Show() { ShowOrUpdateTaskItem(Ctl()->GetAllRewardTask()); }

void QVRewardTaskWindow::ShowOrUpdateTaskItem(const std::vector<protocol::TaskData>& list) {
  // An empty list leaves the rows, the price and the count as they were.
  if (list.empty()) return;
  for (const protocol::TaskData& task : list) {
    // Slot ids count from 1; one the window has no row for is skipped.
    if (task.id < 1 || task.id > static_cast<int32_t>(rewardTaskItemList.size())) {
      engine::Debug::LogWarning("QVRewardTaskWindow: bounty slot " + std::to_string(task.id) + " has no row of " +
                                std::to_string(rewardTaskItemList.size()) + "; skipped");
      continue;
    }
    // Slot ids start at 1 and the vector at 0, so slot 3 is element 2; the check above keeps the
    // index in range.
    if (QVRewardTaskItem* row = rewardTaskItemList[static_cast<size_t>(task.id - 1)].Get()) row->ShowOrUpdate(task);
  }
  // Kept for the question OnHandleRefresh asks, so it has to follow each new list.
  m_NeedDiamondCount = RefreshPrice(Ctl()->refreshCount());
  if (uikit::UILabel* l = doneCountLabel.Get())
    l->set_text(uikit::Localization::Format("TASK_DONE_COUNT", Ctl()->rewardTaskDoneCount(),
                                            QVTaskDataMgr::SharedInstance()->GetRewardFinishCount()));
}

// Looks up the refresh to come, not the last one: after 2 refreshes it reads the price of number
// 3.
int32_t QVRewardTaskWindow::RefreshPrice(int32_t refreshCount) {
  // Both bounty prices sit in the table's id columns.
  return QVVipLocalDataMgr::GetInstance()->VipExpendId(refreshCount + 1, QVVipLocalDataMgr::E_REWARD_PRICE_REFRESH);
}

int32_t QVRewardTaskWindow::QuickFinishPrice(int32_t quality) {
  // The price sits in the table's id column too, read through the id lookup.
  return QVVipLocalDataMgr::GetInstance()->VipExpendId(quality, QVVipLocalDataMgr::E_FAST_FINISH_PRICE);
}

int32_t QVRewardTaskWindow::FreeRefreshes() { return QVVipLocalDataMgr::GetInstance()->GetFreeCount(); }

void QVRewardTaskWindow::OnHandleClose() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_REWARD_TASK); }

void QVRewardTaskWindow::OnHandleRefresh() {
  if (!Ctl()->CanAcceptRewardTask()) return;
  const int32_t free = FreeRefreshes();
  const int32_t used = Ctl()->refreshCount();
  // Priced once the free ones are used up. With 3 free and 2 used, 3 < 3 is false and the text
  // offers 1 of 3; with 3 used, 3 < 4 holds and the price is named.
  const std::string text = free < used + 1 ? uikit::Localization::Format("TASK_REFRESH_TIPS", m_NeedDiamondCount)
                                           : uikit::Localization::Format("TASK_REFRESH_FREE_TIPS", free - used, free);
  // The sender is static, so confirming does not depend on this window still being open.
  Ask(text, &QVRewardTaskWindow::SendRefreshTaskMessage);
}

void QVRewardTaskWindow::SendRefreshTaskMessage() { Ctl()->SendRefreshRewardTask(); }

// ---- rows ----

void QVRewardTaskItem::Awake() {
  engine::GameObject* go = gameObject();
  if (engine::GameObject* l = go->Find("TaskName")) taskName = l->GetComponent<uikit::UILabel>();
  if (engine::GameObject* l = go->Find("TaskDes")) taskDes = l->GetComponent<uikit::UILabel>();
  btnSprite = engine::Handle<engine::GameObject>(go->Find("Btn"));
  starCount = engine::Handle<engine::GameObject>(go->Find("Stars"));
  // The button carries its state pictures itself, and the collider a done task turns off.
  taskState = btnSprite;
  if (engine::GameObject* g = go->Find("RewardGrid")) rewardGrid = g->GetComponent<uikit::UIGrid>();
  qvui::OnClick(btnSprite.Get(), [this] { OnHandleBtnClick(); });
}

// Picks by exact name, so a name no child has hides them all. If the parent has a collider,
// "state_1" also turns it off and greys the picture. The other names undo both, which matters
// because a row is reused for later tasks.
void QVRewardTaskItem::SetBtnState(const std::string& name, engine::GameObject* parent) {
  if (!parent) return;
  for (engine::GameObject* c : parent->children()) c->SetActive(c->name() == name);
  if (auto* box = parent->GetComponent<uikit::BoxCollider>()) {
    const bool off = name == "state_1";
    box->set_enabled(!off);
    if (engine::GameObject* shown = parent->FindChild(name))
      if (auto* s = shown->GetComponent<uikit::UISprite>()) off ? s->SetGray() : s->ResetOriginAtlas();
  }
}

// Destroys at once, so the old reward icons are gone before new ones enter the grid and are laid
// out with it.
void QVRewardTaskItem::ClearItemSlot() {
  for (auto& h : m_ItemSlotList)
    if (engine::GameObject* go = h.Get()) engine::DestroyImmediate(go);
  m_ItemSlotList.clear();
}

void QVRewardTaskItem::ShowOrUpdate(const std::optional<protocol::TaskData>& task) {
  // An empty task leaves the row unchanged.
  if (!task) return;
  ClearItemSlot();
  // Stored before the table lookup, so a tap can still send the slot id of a task without a table
  // row.
  m_TaskData = task;
  const auto* row = Row(task->taskId);
  if (!row) {
    engine::Debug::LogWarning("QVRewardTaskItem: bounty quest " + std::to_string(task->taskId) + " has no table row");
    // Dropped, so that the questions do not name or price the task shown here before.
    m_LocalTaskInfo.reset();
    return;
  }
  // A copy, because the tap handlers use it long after this call.
  m_LocalTaskInfo = *row;
  if (uikit::UILabel* l = taskName.Get()) l->set_text(row->questName);
  // The label counts against the table's conditionArgsNum, while the test for a finished task
  // below uses the target in the task itself.
  if (uikit::UILabel* l = taskDes.Get())
    l->set_text(row->questDescription + " (" + std::to_string(task->progress) + " / " + std::to_string(row->conditionArgsNum) + ")");
  SetBtnState("Star_" + std::to_string(row->questQuality), starCount.Get());
  // State 3 exists for the picture alone: with progress 5 of 5, state 0 is shown as 3, while state
  // 1 stays 1 and keeps its button off. OnHandleBtnClick works from the unchanged task state.
  const int32_t shown = task->progress >= task->target && task->state != 1 ? 3 : task->state;
  SetBtnState("state_" + std::to_string(shown), taskState.Get());
  const auto* drop = QVItemDataMgr::GetDropInfo(row->questDrop);
  if (!drop) {
    // Without a drop record, the finishing requests pass null for the reward.
    m_TaskDropInfo.reset();
    return;
  }
  m_TaskDropInfo = *drop;
  if (uikit::UIGrid* grid = rewardGrid.Get()) {
    for (const auto& e : drop->m_dropInfoList) {
      auto item = std::make_shared<protocol::ItemMsg>();
      item->itemId = e.m_itemId;
      item->itemCount = e.m_amount;
      if (QVUIItemReviewSlot* slot = QVUIItemReviewSlot::Create(grid->gameObject(), {0, 0, 0}, false, item, true)) {
        if (QVUIItemIconSet* icons = slot->GetIconSetCS(); icons && icons->m_amountLabel) icons->m_amountLabel->set_enabled(true);
        slot->gameObject()->transform().localScale = {0.6f, 0.6f, 0.6f};
        // Remembered so that ClearItemSlot can remove it at the next update.
        m_ItemSlotList.emplace_back(slot->gameObject());
      }
    }
    grid->Reposition();
  }
}

// State 2 leads to accepting. State 0 leads to handing in when the progress has reached the
// target, and to the offer of a paid finish when it has not. Other states ignore the tap, as does
// a row without a task or a controller that reports the limit reached.
void QVRewardTaskItem::OnHandleBtnClick() {
  if (!m_TaskData || !Ctl()->CanAcceptRewardTask()) return;
  const protocol::TaskData& t = *m_TaskData;
  if (t.state == 2) {
    HandleRenounceTask(false);
    return;
  }
  if (t.state != 0) return;
  if (t.progress >= t.target) {
    HandleFinishTask();
    return;
  }
  // Without a table record the price is looked up for quality 0.
  const int32_t quality = m_LocalTaskInfo ? m_LocalTaskInfo->questQuality : 0;
  // The row may be gone when the player confirms; the handle then yields null and nothing is sent.
  engine::Handle<QVRewardTaskItem> self(this);
  Ask(uikit::Localization::Format("TASK_QUICK_FINISH_TIPS", QVRewardTaskWindow::QuickFinishPrice(quality)), [self] {
    if (QVRewardTaskItem* row = self.Get()) row->OnConfirmFinishTask();
  });
}

// Serves both directions: true gives up the running bounty, false accepts this row's task.
// Accepting while another bounty runs asks first, with the names of both tasks.
void QVRewardTaskItem::HandleRenounceTask(bool isRenounce) {
  if (isRenounce) {
    // Slot ids start at 1, so 0 is free to mean giving up and not accepting.
    Ctl()->SendRenounceOrAcceptTask(0);
    return;
  }
  std::optional<protocol::TaskData> running = Ctl()->IsAcceptRewardTask();
  if (!running) {
    ConfirmAcceptTask();
    return;
  }
  const auto* runningRow = Row(running->taskId);
  // The question needs both names; if either record is lacking, nothing is asked and nothing is
  // sent.
  if (!runningRow || !m_LocalTaskInfo) return;
  engine::Handle<QVRewardTaskItem> self(this);
  Ask(uikit::Localization::Format("TASK_ACCEPT_REWARD_TIPS", runningRow->questName, m_LocalTaskInfo->questName), [self] {
    if (QVRewardTaskItem* row = self.Get()) row->ConfirmAcceptTask();
  });
}

// Passes a pointer into this row's own record, which the next ShowOrUpdate may overwrite or reset.
void QVRewardTaskItem::HandleFinishTask() { Ctl()->CompleteRewardTask(m_TaskDropInfo ? &*m_TaskDropInfo : nullptr); }

void QVRewardTaskItem::ConfirmAcceptTask() {
  // Sends the slot id, not the task id of the table.
  if (m_TaskData) Ctl()->SendRenounceOrAcceptTask(m_TaskData->id);
}

void QVRewardTaskItem::OnConfirmFinishTask() { Ctl()->SendQuickFinishTask(m_TaskDropInfo ? &*m_TaskDropInfo : nullptr); }
