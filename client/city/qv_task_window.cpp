/*
 * Fills and drives the task window: it finds child objects by path, attaches the list, row and
 * panel components the layout lacks, and switches between four tabs. A side panel takes its data
 * through InitView or ShowTastInfo, keeps it in fields and draws it in ResetView, which also
 * decides whether the award button responds. Claims, hand-ins and bounty requests are passed to
 * QVTaskController rather than carried out here. Awake resolves the handles that the other methods
 * read, so it has to run before a panel is filled. Window and controller refer to each other, so
 * closing and destroying first compare the controller's view with this window.
 */
#include "client/city/qv_task_window.h"

#include "client/city/qv_reward_task_window.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_user_account_upgrade_window.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_server_time.h"
#include "client/core/qv_server_zone.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_red_point.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

namespace {

QVTaskController* Ctl() { return QVTaskController::Get(); }

// A path absent from the layout yields a handle whose Get() is null, which OnTap, SetBtnActive and
// SetText skip.
engine::Handle<engine::GameObject> At(engine::GameObject* go, const char* path) {
  return engine::Handle<engine::GameObject>(go->Find(path));
}

// Drops the tapped object that qvui::OnClick passes, because the handlers here act on their own
// panel or window. A missing button simply gets no handler.
void OnTap(const engine::Handle<engine::GameObject>& h, std::function<void()> fn) {
  if (engine::GameObject* go = h.Get())
    qvui::OnClick(go, [fn = std::move(fn)](engine::GameObject*) { fn(); });
}

void SetBtnActive(const engine::Handle<engine::GameObject>& h, bool on) {
  if (engine::GameObject* go = h.Get()) go->SetActive(on);
}

void SetText(const engine::Handle<uikit::UILabel>& h, const std::string& text) {
  if (uikit::UILabel* l = h.Get()) l->set_text(text);
}

// Award view of the drop under `grid`, replacing what it held.
engine::GameObject* PutAwardView(engine::GameObject* grid, int32_t drop, float scale, engine::Vector3 at) {
  // Without a grid there is nowhere to put the view, so callers must expect a null result.
  if (!grid) return nullptr;
  // The old view goes first; otherwise repeated ResetView calls would stack one award view on
  // another.
  QVCommon::DestroyAllChildren(grid);
  engine::GameObject* view = QVCommon::CreateAwardView(drop, 95, 0);
  // Parented before position and scale are written, because both are local values and so relative
  // to the grid.
  view->SetParent(grid, false);
  view->transform().localPosition = at;
  view->transform().localScale = {scale, scale, scale};
  return view;
}

// The claim button's look: its state, collider, and colours of it and the
// award view, "RedPoint" left alone.
void SetClaimable(engine::GameObject* btn, engine::GameObject* award, bool claimable, int32_t offState) {
  // Look 3 stands for claimable; the daily and achievement panels both pass 1 as offState for the
  // other case.
  QVTaskBtn::setBtnActive(btn, claimable ? 3 : offState);
  // The collider decides whether the button takes touches, so a greyed button is also dead to
  // taps.
  if (btn)
    if (auto* box = btn->GetComponent<uikit::BoxCollider>()) box->set_enabled(claimable);
  // Award view and button are coloured as a pair. Both branches name "RedPoint", so the marker
  // keeps its own colour whichever way the panel goes.
  for (engine::GameObject* go : {award, btn}) {
    if (claimable) QVCommon::ResetAllSpriteGray(go, "RedPoint");
    else QVCommon::SetAllSpriteGray(go, "RedPoint");
  }
  // The red dot is polled only when the award can be claimed.
  if (claimable && btn)
    if (auto* dot = btn->GetComponent<QVRedPoint>()) dot->Poll();
}

// Moves the selection mark from the panel's previous row to `row`.
template <class Row>
void Select(engine::Handle<Row>& prev, Row* row) {
  // The old mark is hidden before the new one is shown. When the same row is picked twice, it is
  // switched off and then on again and so ends up marked; the reverse order would leave it
  // unmarked. The row must not be null, while a previous row that no longer exists is skipped
  // through its handle.
  if (Row* old = prev.Get(); old && old->m_clickSprite) old->m_clickSprite->SetActive(false);
  prev.Reset();
  if (engine::GameObject* c = row->m_clickSprite.Get()) c->SetActive(true);
  prev = row;
}

// Keeps the task and its model (looked up when none is given) and redraws.
template <class Panel>
bool Keep(Panel& panel, const std::optional<protocol::TaskData>& task, std::shared_ptr<QVTaskModel> model) {
  // With no task the panel keeps what it had and the caller gets false.
  if (!task) return false;
  // The row overload passes the row's own model; a caller that has only the task may pass null and
  // the model is looked up by taskId. If that also gives none, the panel's ResetView returns
  // before drawing.
  if (!model) model = QVTaskModelManager::GetInstance()->Get(task->taskId);
  panel.m_data = task;
  panel.m_model = std::move(model);
  // Comes last because ResetView reads both fields just stored.
  panel.ResetView();
  return true;
}

}  // namespace

// ---- daily award ----

void QVTaskPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_getAwardBtn = At(go, "GetAwardBtn");
  m_awardGrid = At(go, "AwardGrid");
  m_lockPanel = At(go, "LockPanel");
  m_tastAwardCount = qvui::Part<uikit::UILabel>(go, "CountLabel");
  m_taskTimeText = qvui::Part<uikit::UILabel>(go, "TimeLabel");
  // The goal is copied once here and used by ResetView and OnBtnClick, whereas CheckDayCanGet
  // reads the config on each call.
  m_taskMaxCount = QVDailyQuestConfig::GetInstance()->dailyQuestTotalCount;
  OnTap(m_getAwardBtn, [this] { OnBtnClick(); });
}

bool QVTaskPanel::CheckDayCanGet(int32_t taskCount) {
  const int32_t total = QVDailyQuestConfig::GetInstance()->dailyQuestTotalCount;
  // A goal of zero or less is never claimable, not even with a count of 0. With a goal of 5, a
  // count of 4 fails and 5 passes.
  return total > 0 && taskCount >= total;
}

void QVTaskPanel::InitView(int32_t taskCount, int32_t taskIndex) {
  m_taskCount = taskCount;
  m_taskIndex = taskIndex;
  const auto* cfg = QVDailyQuestConfig::GetInstance();
  // Index 0 picks the first drop and 1 the second; any other index, negative ones included, falls
  // through to the third.
  m_taskDrop = taskIndex == 0 ? cfg->dailyQuestSpeDrop_1 : taskIndex == 1 ? cfg->dailyQuestSpeDrop_2 : cfg->dailyQuestSpeDrop_3;
  ResetView();
}

void QVTaskPanel::ResetView() {
  if (uikit::UILabel* l = m_tastAwardCount.Get()) {
    l->set_text(std::to_string(m_taskCount) + "/" + std::to_string(m_taskMaxCount));
    l->set_enabled(false);
    l->set_enabled(true);
  }
  engine::GameObject* view = PutAwardView(m_awardGrid.Get(), m_taskDrop, 0.8f, {10, 0, 0});
  // The same test as in OnBtnClick: the goal must be at least 1 and reached. Lock panel, button
  // look and collider all follow from this one value, so they can't disagree.
  const bool claimable = m_taskMaxCount >= 1 && m_taskCount >= m_taskMaxCount;
  SetBtnActive(m_lockPanel, !claimable);
  SetClaimable(m_getAwardBtn.Get(), view, claimable, 1);
}

void QVTaskPanel::OnBtnClick() {
  // Checks the counts again instead of relying on the button's look, so a call from elsewhere
  // can't ask for an award before the goal is met.
  if (m_taskMaxCount > 0 && m_taskCount >= m_taskMaxCount) Ctl()->GetTaskAward();
}

// Runs once per frame from Update and works the time out afresh from the server clock, so a slow
// or skipped frame adds no drift.
void QVTaskPanel::RefreshTime() {
  uikit::UILabel* label = m_taskTimeText.Get();
  if (!label) return;
  const int64_t nowMs = QVServerTime::getInstance().GetServerTime();
  const int64_t dayMs = 86'400'000;
  // Midnight of the next day on the server clock's calendar, in the server's
  // zone: its day rolls there.
  const QVDateTime now = QVServerZoneDateTime(nowMs);
  // Time of day in milliseconds, from 0 to 86,399,999. The doubled remainder keeps the millisecond
  // part within 0 to 999 even for a negative clock value: -1 gives 999, where a single % would
  // give -1.
  const int64_t sinceMidnight = ((static_cast<int64_t>(now.Hour()) * 60 + now.Minute()) * 60 + now.Second()) * 1000 +
                                (nowMs % 1000 + 1000) % 1000;
  // At 22:30:00.000 the day is 81,000,000 ms old, which leaves 5,400,000 ms, or 5,400 seconds,
  // shown as 01:30:00. Exactly at midnight the full 86,400 seconds remain and the text reads
  // 24:00:00.
  const int64_t remainMs = dayMs - sinceMidnight;
  const int64_t seconds = remainMs / 1000;
  if (prevTime != 0 && prevTime < seconds) Ctl()->SendUpdataTaskList();
  prevTime = seconds;
  char text[32];
  // The casts match %lld, since int64_t need not be long long on the platform. Hours aren't
  // reduced modulo 24, which is why 24 can appear.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  label->set_text(text);
}

// ---- achievement award ----

void QVAchPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_getAwardBtn = At(go, "GetAwardBtn");
  m_awardGrid = At(go, "AwardGrid");
  m_lockPanel = At(go, "LockPanel");
  m_achCountLabel = qvui::Part<uikit::UILabel>(go, "AchCountLabel");
  m_needCountLabel = qvui::Part<uikit::UILabel>(go, "NeedCountLabel");
  OnTap(m_getAwardBtn, [this] { OnBtnClick(); });
}

bool QVAchPanel::CheckAchCanGet(int32_t achCount, int32_t achIndex) {
  // The index is used as given; the cap to the last stage is applied in InitView only. An index
  // without a stage is not claimable.
  auto stage = QVAchievementQuestConfig::GetInstance()->Stage(achIndex);
  return stage && achCount >= stage->achievementPoint;
}

void QVAchPanel::InitView(int32_t count, int32_t index) {
  achCount = count;
  auto* cfg = QVAchievementQuestConfig::GetInstance();
  // An index past the last stage shows the last stage: with maxIndex() at 4, an index of 5 becomes
  // 4. The capped value is stored, and ResetView and OnBtnClick look the stage up with it.
  achIndex = std::min(index, cfg->maxIndex());
  if (auto stage = cfg->Stage(achIndex)) {
    achMaxCount = stage->achievementPoint;
    achDrop = stage->achivementSpeDrop;
  } else {
    // No stage rows: nothing to claim, and the panel shows 0.
    achMaxCount = 0;
    achDrop = 0;
  }
  ResetView();
}

void QVAchPanel::ResetView() {
  // Needed because InitView leaves achMaxCount at 0 when there is no stage, and a count of 0 would
  // then pass the achCount >= achMaxCount test below.
  const bool noStages = !QVAchievementQuestConfig::GetInstance()->Stage(achIndex);
  SetText(m_achCountLabel, std::to_string(achCount));
  SetText(m_needCountLabel, std::to_string(achMaxCount));
  engine::GameObject* view = PutAwardView(m_awardGrid.Get(), achDrop, 0.8f, {0, 0, 0});
  const bool claimable = !noStages && achCount >= achMaxCount;
  SetBtnActive(m_lockPanel, !claimable);
  SetClaimable(m_getAwardBtn.Get(), view, claimable, 1);
}

void QVAchPanel::OnBtnClick() {
  // Repeats the stage and count test of ResetView, so the request goes out only when the button
  // would be shown as claimable.
  if (QVAchievementQuestConfig::GetInstance()->Stage(achIndex) && achCount >= achMaxCount) Ctl()->GetAchAward();
}

// ---- main task panel ----

void QVMainTaskPanel::Awake() {
  engine::GameObject* go = gameObject();
  m_textLabel = qvui::Part<uikit::UILabel>(go, "TextLabel");
  m_getAwardBtn = At(go, "GetAwardBtn");
  m_awardGrid = At(go, "AwardGrid");
  OnTap(m_getAwardBtn, [this] { OnGetAward(); });
}

// A null row puts the panel into its empty state and counts as success. A row of another class
// returns false and leaves text, award and selection untouched.
bool QVMainTaskPanel::ShowTastInfo(QVTaskItem* row) {
  if (!row) {
    SetText(m_textLabel, uikit::Localization::Get("TASK_TEXT_NULL"));
    QVCommon::SetAllSpriteGray(m_getAwardBtn.Get(), "RedPoint");
    if (engine::GameObject* b = m_getAwardBtn.Get()) {
      if (auto* box = b->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
      // With no task there is nothing to hand in: no button offers it.
      b->SetActive(false);
    }
    return true;
  }
  auto* main = dynamic_cast<QVMainTaskItem*>(row);
  if (!main) return false;
  // Only this overload moves the selection mark; the one taking a task has no row to mark.
  Select(_prevItem, main);
  return ShowTastInfo(main->data(), main->model());
}

bool QVMainTaskPanel::ShowTastInfo(const std::optional<protocol::TaskData>& task, std::shared_ptr<QVTaskModel> model) {
  return Keep(*this, task, std::move(model));
}

void QVMainTaskPanel::ResetView() {
  // Both parts are needed: the model supplies text and drop, the task supplies state and progress.
  if (!m_model || !m_data) return;
  SetText(m_textLabel, m_model->questDescription);
  engine::GameObject* view = PutAwardView(m_awardGrid.Get(), m_model->questDrop, 0.8f, {0, 0, 0});
  // Picks the button look. State 1 gives look 2; state 0 with the target reached gives look 3 and
  // the only enabled button; everything else keeps look 1. For instance state 0 with progress 3 of
  // 5 stays at 1, and 5 of 5 becomes 3.
  int32_t index = 1;
  bool enabled = false;
  if (m_data->state == 1) {
    index = 2;
  } else if (m_data->state == 0 && m_data->progress >= m_data->target) {
    index = 3;
    enabled = true;
  }
  engine::GameObject* btn = m_getAwardBtn.Get();
  // Brings back the button that ShowTastInfo hides when there is no row.
  if (btn) btn->SetActive(true);
  QVTaskBtn::setBtnActive(btn, index);
  if (btn)
    if (auto* box = btn->GetComponent<uikit::BoxCollider>()) box->set_enabled(enabled);
  for (engine::GameObject* go : {view, btn}) {
    if (enabled) QVCommon::ResetAllSpriteGray(go, "RedPoint");
    else QVCommon::SetAllSpriteGray(go, "RedPoint");
  }
}

void QVMainTaskPanel::OnGetAward() {
  if (!m_data) return;
  // The task is handed over before Close, because m_data belongs to a panel inside the window
  // being closed.
  Ctl()->TaskPathFinding(m_data);
  Ctl()->Close();
}

// ---- bounty panel ----

void QVRewardTaskPanel::Awake() {
  engine::GameObject* go = gameObject();
  taskDes = At(go, "TaskDes");
  m_textLabel = qvui::Part<uikit::UILabel>(go, "TaskDes/TextLabel");
  m_getAwardBtn = At(go, "GetAwardBtn");
  m_quickFinishBtn = At(go, "QuickFinishBtn");
  m_RenounceBtn = At(go, "RenounceBtn");
  m_awardGrid = At(go, "AwardGrid");
  OnTap(m_getAwardBtn, [this] { OnGetAward(); });
  OnTap(m_quickFinishBtn, [this] { OnQuickFinish(); });
  OnTap(m_RenounceBtn, [this] { OnRenounceTask(); });
}

// The empty case hides all three buttons and the description and also clears the award grid, so
// nothing of the last bounty stays visible.
bool QVRewardTaskPanel::ShowTastInfo(QVTaskItem* row) {
  if (!row) {
    SetText(m_textLabel, "");
    QVCommon::SetAllSpriteGray(m_getAwardBtn.Get(), "RedPoint");
    if (engine::GameObject* b = m_getAwardBtn.Get())
      if (auto* box = b->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
    SetBtnActive(m_getAwardBtn, false);
    SetBtnActive(m_quickFinishBtn, false);
    SetBtnActive(m_RenounceBtn, false);
    QVCommon::DestroyAllChildren(m_awardGrid.Get());
    SetBtnActive(taskDes, false);
    return true;
  }
  // Undoes the hiding done for a null row, before the row's task is drawn.
  SetBtnActive(taskDes, true);
  auto* item = dynamic_cast<QVRewardTaskPanelItem*>(row);
  if (!item) return false;
  Select(_prevItem, item);
  return ShowTastInfo(item->data(), item->model());
}

bool QVRewardTaskPanel::ShowTastInfo(const std::optional<protocol::TaskData>& task, std::shared_ptr<QVTaskModel> model) {
  return Keep(*this, task, std::move(model));
}

void QVRewardTaskPanel::ResetView() {
  if (!m_data || !m_model) return;
  // The goal in the text comes from the model's conditionArgsNum, while the hand-in test below
  // uses the task's own target. Progress 3 with a conditionArgsNum of 5 appends " (3 / 5)".
  SetText(m_textLabel, m_model->questDescription + " (" + std::to_string(m_data->progress) + " / " +
                           std::to_string(m_model->conditionArgsNum) + ")");
  PutAwardView(m_awardGrid.Get(), m_model->questDrop, 1, {0, 0, 0});
  // Splits the buttons into two exclusive sets: either hand-in alone, or quick finish together
  // with renounce.
  const bool handIn = m_data->state == 0 && m_data->progress >= m_data->target;
  SetBtnActive(m_getAwardBtn, handIn);
  SetBtnActive(m_quickFinishBtn, !handIn);
  SetBtnActive(m_RenounceBtn, !handIn);
}

void QVRewardTaskPanel::OnGetAward() {
  if (!m_data) return;
  // The controller gets no task from here; m_data only guards against a tap on an empty panel.
  Ctl()->OnClickGoBtn();
}

void QVRewardTaskPanel::OnRenounceTask() {
  if (!m_data || !m_model) return;
  // The request is sent from the confirm callback only. That callback captures nothing, so it
  // doesn't depend on this panel still existing when the player answers.
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("TIP"),
                                 uikit::Localization::Format("TASK_RENOUNCE_TIPS", m_model->questName),
                                 uikit::Localization::Get("CONFIRM"), uikit::Localization::Get("CANCEL"),
                                 [] { Ctl()->SendRenounceOrAcceptTask(0); }, nullptr, false);
}

void QVRewardTaskPanel::OnQuickFinish() {
  if (!m_data || !m_model) return;
  const int32_t price = QVRewardTaskWindow::QuickFinishPrice(m_model->questQuality);
  // Copied out so that the callback holds a plain number: the panel may show another task, or be
  // gone, by the time the player confirms. The drop's contents are looked up at that later moment.
  const int32_t drop = m_model->questDrop;
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("TIP"), uikit::Localization::Format("TASK_QUICK_FINISH_TIPS", price),
                                 uikit::Localization::Get("CONFIRM"), uikit::Localization::Get("CANCEL"),
                                 [drop] { Ctl()->SendQuickFinishTask(QVItemDataMgr::GetDropInfo(drop)); }, nullptr, false);
}

// ---- window ----

void QVTaskWindow::Awake() {
  engine::GameObject* go = gameObject();
  m_closeBtn = At(go, "CloseBtn");
  m_mainTaskBtn = At(go, "Tabs/MainBtn");
  m_taskBtn = At(go, "Tabs/DayBtn");
  m_achBtn = At(go, "Tabs/AchBtn");
  m_rewardBtn = At(go, "Tabs/RewardBtn");
  mainTaskBackground = At(go, "Tabs/MainBtn/Background");
  mainTaskCheckmark = At(go, "Tabs/MainBtn/Checkmark");
  dayTaskBackground = At(go, "Tabs/DayBtn/Background");
  dayTaskCheckmark = At(go, "Tabs/DayBtn/Checkmark");
  achTaskBackground = At(go, "Tabs/AchBtn/Background");
  achTaskCheckmark = At(go, "Tabs/AchBtn/Checkmark");
  rewardTaskBackground = At(go, "Tabs/RewardBtn/Background");
  rewardTaskCheckmard = At(go, "Tabs/RewardBtn/Checkmark");
  using Key = QVRedPoint::RedKey;
  // Pairs each tab button with the key its red dot watches; the loop below attaches them.
  const std::pair<engine::Handle<engine::GameObject>*, Key> tabs[] = {
      {&m_mainTaskBtn, Key::taskMainBtn}, {&m_taskBtn, Key::taskDayBtn}, {&m_achBtn, Key::taskAchBtn}, {&m_rewardBtn, Key::taskRewardBtn}};
  // A dot is added only where the button has none yet and the layout offers a "RedPoint" child to
  // serve as its view.
  for (const auto& [h, key] : tabs)
    if (engine::GameObject* b = h->Get(); b && !b->GetComponent<QVRedPoint>())
      if (engine::GameObject* marker = b->Find("RedPoint")) {
        auto* dot = b->AddComponent<QVRedPoint>();
        dot->view = marker;
        dot->key = key;
        dot->setRedId(key);
      }
  // Each list's row template carries its row class; lists and panels get
  // their components here.
  auto list = [go](const char* path, auto* row) {
    engine::GameObject* l = go->Find(path);
    if (!l) return engine::Handle<QVTaskListView>();
    auto* view = l->GetComponent<QVTaskListView>();
    if (!view) view = l->AddComponent<QVTaskListView>();
    if (engine::GameObject* grid = l->Find("Grid")) view->m_cellGrid = grid->GetComponent<uikit::UIGrid>();
    if (engine::GameObject* item = l->Find("Item")) {
      using Row = std::remove_pointer_t<decltype(row)>;
      if (!item->GetComponent<QVTaskItem>()) item->AddComponent<Row>();
      // The template is switched off so that it doesn't show up as a row itself; the view keeps it
      // in m_cellItem.
      item->SetActive(false);
      view->m_cellItem = item;
    }
    return engine::Handle<QVTaskListView>(view);
  };
  m_mainTaskList = list("MainList", static_cast<QVMainTaskItem*>(nullptr));
  m_taskList = list("DayList", static_cast<QVDayTaskItem*>(nullptr));
  m_achList = list("AchList", static_cast<QVAchTaskItem*>(nullptr));
  m_rewardList = list("RewardList", static_cast<QVRewardTaskPanelItem*>(nullptr));
  // Takes its component type from a null pointer in the same way as the list lambda. A component
  // already on the object is reused, so none is attached twice.
  auto panel = [go](const char* path, auto* kind) {
    using P = std::remove_pointer_t<decltype(kind)>;
    engine::GameObject* p = go->Find(path);
    if (!p) return engine::Handle<P>();
    auto* c = p->GetComponent<P>();
    return engine::Handle<P>(c ? c : p->AddComponent<P>());
  };
  m_mainTaskPanel = panel("MainPanel", static_cast<QVMainTaskPanel*>(nullptr));
  m_taskPanel = panel("DayPanel", static_cast<QVTaskPanel*>(nullptr));
  m_achPanel = panel("AchPanel", static_cast<QVAchPanel*>(nullptr));
  m_rewardPanel = panel("RewardPanel", static_cast<QVRewardTaskPanel*>(nullptr));
  OnTap(m_closeBtn, [this] { CloseWindow(); });
  OnTap(m_mainTaskBtn, [this] { OnClickMainToggle(); });
  OnTap(m_taskBtn, [this] { OnClickDayToggle(); });
  OnTap(m_achBtn, [this] { OnClickAchToggle(); });
  OnTap(m_rewardBtn, [this] { OnClickRewardToggle(); });
  // Start picks the first tab from this value, so it must be set here.
  m_lastPlayerLv = QVPlayer::sharedInstance()->GetLv();
  m_self = this;
}

void QVTaskWindow::Start() {
  // Level 9 starts on the main tab and level 10 on the daily one, which still has to pass its
  // OPENUI_DAY_TASK gate.
  if (m_lastPlayerLv < 10) OnClickMainToggle();
  else OnClickDayToggle();
}

void QVTaskWindow::OnDestroy() {
  // Cleared only while it still names this window, so a late destroy can't wipe the entry of a
  // newer window.
  if (m_self.Get() == this) m_self.Reset();
  // Covers destruction that didn't come through CloseWindow. The comparison keeps it from closing
  // another window the controller has moved on to.
  if (Ctl()->view() == this) Ctl()->Close();
}

bool QVTaskWindow::OpenTab(Tab tab, int32_t gate) {
  // Gate 0 means no level check. A refused tab shows the needed level and returns before m_tab or
  // an object changes, so the current tab stays up.
  if (gate != 0) {
    const int32_t need = QVUIDataMgr::Instance()->GetActivityOpenLvs(gate);
    if (QVPlayer::sharedInstance()->GetLv() < need) {
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("ACTIVITY_TITLE_181", need));
      return false;
    }
  }
  m_tab = tab;
  engine::GameObject* go = gameObject();
  // Names, looks and the Tab enum must keep one order, because the loop uses the enum's value as
  // the index. Tab::Day is 1, so DayList, DayPanel and the second checkmark go on, and the other
  // three tabs get their plain background.
  const char* names[] = {"Main", "Day", "Ach", "Reward"};
  const std::pair<engine::GameObject*, engine::GameObject*> looks[] = {
      {mainTaskBackground.Get(), mainTaskCheckmark.Get()},
      {dayTaskBackground.Get(), dayTaskCheckmark.Get()},
      {achTaskBackground.Get(), achTaskCheckmark.Get()},
      {rewardTaskBackground.Get(), rewardTaskCheckmard.Get()}};
  for (int i = 0; i < 4; ++i) {
    const bool on = static_cast<int>(tab) == i;
    const std::string n = names[i];
    for (const std::string& path : {n + "List", n + "Panel"})
      if (engine::GameObject* c = go->Find(path)) c->SetActive(on);
    if (engine::GameObject* b = looks[i].first) b->SetActive(!on);
    if (engine::GameObject* c = looks[i].second) c->SetActive(on);
  }
  return true;
}

void QVTaskWindow::OnClickMainToggle() { OpenTab(Tab::Main, 0); }
void QVTaskWindow::OnClickDayToggle() { OpenTab(Tab::Day, OPENUI_DAY_TASK); }
void QVTaskWindow::OnClickAchToggle() { OpenTab(Tab::Ach, OPENUI_ACH_TASK); }
void QVTaskWindow::SetRewardUI() { OpenTab(Tab::Reward, OPENUI_REWARD_TASK); }

void QVTaskWindow::SetRewardsUI() {
  // Stopping a pending run first leaves one switch, 0.2 seconds after the latest call. The name
  // must match the one given to StartCoroutine, or the earlier run would carry on.
  StopCoroutine("ElfCenterRuning");
  StartCoroutine("ElfCenterRuning", ElfCenterRuning());
}

engine::Routine QVTaskWindow::ElfCenterRuning() {
  co_await engine::WaitForSeconds(0.2f);
  // Goes through the level gate like a tap on the tab, so the wait can also end in the popup.
  SetRewardUI();
}

void QVTaskWindow::CloseWindow() {
  // Does nothing if the controller already holds a different view.
  if (Ctl()->view() == this) Ctl()->Close();
}

void QVTaskWindow::AddgradeLvPanel(int32_t lastLv) {
  const int32_t lv = QVPlayer::sharedInstance()->GetLv();
  // Only a real rise opens the upgrade window: from 9 to 10 it does, with an unchanged or lower
  // level it doesn't.
  if (lv <= lastLv) return;
  QVUserAccountUpgradeWindow::Create();
  // The level is recorded in the window registered in m_self, which need not be the object this
  // was called on.
  if (QVTaskWindow* open = GetInstance()) open->m_lastPlayerLv = lv;
}
