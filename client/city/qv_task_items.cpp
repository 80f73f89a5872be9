/*
 * Turns protocol task records into visible rows for the task window and the city tracker, and
 * sends their clicks to the task controller. A list view clones its row template for a task, and
 * the row binds its widgets by child name, looks up the config model and redraws itself through
 * its own ResetView. Row kinds share that binding and the text and reward drawing, and differ in
 * how they pick a button state and what a click does. A button press is split by whether the
 * task's condition is met, then ends in a hand-in, a jump or path finding on the controller.
 * Binding must come before drawing, since the drawing code works on the bound handles. The quest
 * config loaders near the middle stand apart from the rows and copy rows out of the task data
 * manager.
 */
#include "client/city/qv_task_items.h"

#include "client/city/qv_city_task_window.h"
#include "client/city/qv_task_controller.h"
#include "client/city/qv_task_items_support.h"
#include "client/city/qv_task_window.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_red_point.h"
#include "client/ui/qv_common.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using SceneData = QVSceneDataMgr;

namespace {

QVTaskController* Ctl() { return QVTaskController::Get(); }

// Accepts null so that the result of a child lookup can be passed straight in; a missing child is
// skipped.
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

// ---- item icons ----

namespace qvtask {

// Builds a fresh item record for the slot instead of changing the one it holds. Without a slot
// component it logs a warning and draws nothing. An item id with no local config still gets its
// id, amount and icon name, but its name label keeps whatever text it had.
void FillItemSlot(engine::GameObject* go, int32_t itemId, int32_t amount, const std::string& iconName) {
  auto* slot = go ? go->GetComponent<QVUIItemBaseSlot>() : nullptr;
  if (!slot) {
    engine::Debug::LogWarning("qvtask.FillItemSlot: no item slot on " + (go ? go->name() : std::string("nothing")));
    return;
  }
  auto data = std::make_shared<QVUIItemBaseItem>();
  data->m_id = itemId;
  data->m_pbItem = std::make_shared<protocol::ItemMsg>();
  data->m_pbItem->itemId = itemId;
  data->m_pbItem->itemCount = amount;
  data->m_iconName = iconName;
  const LocalDataProto::QVLocalItemInfo* info = QVItemDataMgr::GetLocalItemInfo(itemId);
  // The slot gets its own copy of the config row, so its shared pointer never owns or frees the
  // table's entry.
  if (info) data->m_localItem = std::make_shared<LocalDataProto::QVLocalItemInfo>(*info);
  slot->m_itemData = data;
  if (engine::GameObject* name = go->Find("NameLabel"))
    if (auto* label = name->GetComponent<uikit::UILabel>(); label && info) label->set_text(QVGetItemNameByQuality(*info));
  // Runs last because the icon set is created from the slot's data, which has to be assigned by
  // then.
  slot->CreateIconSet();
}

engine::GameObject* AddItemIcon(engine::GameObject* parent, int32_t itemId, int32_t amount, float scale, bool gray) {
  engine::GameObject* icon = qvui::InstantiateAsset(kItemIcon, "task rows", parent);
  if (!icon) return nullptr;
  icon->transform().localPosition = {0, 0, 0};
  icon->transform().localScale = {scale, scale, scale};
  FillItemSlot(icon, itemId, amount, "test01");
  // Graying follows the fill and works on children found by name; a child that is not there is
  // skipped and the rest of the icon is still returned.
  if (gray) {
    if (engine::GameObject* set = icon->Find("UIItemIconSet(Clone)"))
      if (auto* icons = set->GetComponent<QVUIItemIconSet>()) icons->SetIconGray();
    if (engine::GameObject* bg = icon->Find("BgSprite"))
      if (auto* s = bg->GetComponent<uikit::UISprite>()) s->SetGray();
  }
  return icon;
}

}  // namespace qvtask

// ---- row base ----

void QVTaskItem::Bind() {
  // InitWith calls this on each use of the row. The guard keeps a second call from registering the
  // click handlers again.
  if (m_bound) return;
  m_bound = true;
  engine::GameObject* go = gameObject();
  m_itemIcon = qvui::Part<uikit::UISprite>(go, "Icon");
  m_taskTitle = qvui::Part<uikit::UILabel>(go, "Title");
  m_taskText = qvui::Part<uikit::UILabel>(go, "Text");
  m_taskProgress = qvui::Part<uikit::UISlider>(go, "Progress");
  // Takes the first label under the bar, inactive ones included. With no bar or no label the
  // handle stays unset, and the daily row then skips its counter text.
  if (uikit::UISlider* bar = m_taskProgress.Get())
    for (auto* l : bar->gameObject()->GetComponentsInChildren<uikit::UILabel>(true)) {
      progressLabel = l;
      break;
    }
  m_taskBtn = engine::Handle<engine::GameObject>(go->Find("Btn"));
  m_selfBtn = engine::Handle<engine::GameObject>(go->Find("SelfBtn"));
  m_okSprite = engine::Handle<engine::GameObject>(go->Find("Ok"));
  m_clickSprite = engine::Handle<engine::GameObject>(go->Find("Click"));
  m_rewardItemNode = qvui::Part<uikit::UIGrid>(go, "Reward");
  if (engine::GameObject* self = m_selfBtn.Get())
    qvui::OnClick(self, [this](engine::GameObject* o) { OnClick(o); });
  if (engine::GameObject* btn = m_taskBtn.Get()) {
    qvui::OnClick(btn, [this](engine::GameObject* o) { OnBtnClick(o); });
    // The red dot component is added only when the button lacks one and has a marker child for it
    // to show, so repeated setup cannot stack components.
    if (!btn->GetComponent<QVRedPoint>())
      if (engine::GameObject* marker = btn->Find("RedPoint")) btn->AddComponent<QVRedPoint>()->view = marker;
  }
}

// Returns false for an empty task or when ResetView refuses it; AddItem relies on that result to
// throw the clone away. Data and model are stored before ResetView because the row kinds draw from
// both.
bool QVTaskItem::InitWith(const std::optional<protocol::TaskData>& data) {
  if (!data) return false;
  Bind();
  m_data = data;
  m_model = QVTaskModelManager::GetInstance()->Get(data->taskId);
  // The dot is keyed by the task's instance id, not by its config taskId, which is what the model
  // lookup uses.
  if (engine::GameObject* btn = m_taskBtn.Get())
    if (auto* dot = btn->GetComponent<QVRedPoint>()) dot->setRedId(QVRedPoint::TaskItemId(data->id));
  return ResetView();
}

// Only a task in state 0 reacts. The check on data and model here is what lets the handlers it
// calls read *m_data without testing it again, so a new caller of those handlers must make the
// same check.
void QVTaskItem::OnBtnClick(engine::GameObject* obj) {
  if (!m_data || !m_model || m_data->state != 0) return;
  if (CheckTaskComponent(m_data)) OnBtnClick_DoComponent(obj);
  else OnBtnClick_Running(obj);
}

// Compares config task ids, and answers false when the tracker, its main row or that row's data is
// absent.
bool QVTaskItem::CheckIsInCurrentTask(int32_t taskId) {
  QVCityTaskWindow* tracker = QVCityTaskWindow::getInstance();
  QVCityMainTaskItem* row = tracker ? tracker->MainTask() : nullptr;
  return row && row->data() && row->data()->taskId == taskId;
}

// Chooses the text by quest type. The suffix counts against the model's conditionArgsNum, not the
// task's target: progress 3 with conditionArgsNum 5 gives " (3 / 5)".
void QVTaskItem::ChangeContext() {
  if (!m_data || !m_model) return;
  uikit::UILabel* text = m_taskText.Get();
  const bool done = CheckTaskComponent(m_data);
  const std::string progress = " (" + std::to_string(m_data->progress) + " / " + std::to_string(m_model->conditionArgsNum) + ")";
  const std::string& desc = m_model->questDescription;
  const int32_t type = m_model->questType;
  if (type == 1 || type == 2) {
    static const char* const kProgress[] = {
        SceneData::ConditionType_01, SceneData::ConditionType_03, SceneData::ConditionType_05,
        SceneData::ConditionType_06, SceneData::ConditionType_07, SceneData::ConditionType_08,
        SceneData::ConditionType_09, SceneData::ConditionType_10, SceneData::ConditionType_11,
        SceneData::ConditionType_13, SceneData::ConditionType_14, SceneData::ConditionType_16,
        SceneData::ConditionType_17, SceneData::ConditionType_19, SceneData::ConditionType_20,
        SceneData::ConditionType_21, SceneData::ConditionType_22, SceneData::ConditionType_26,
        SceneData::ConditionType_28, SceneData::ConditionType_34, SceneData::ConditionType_35,
        SceneData::ConditionType_36, SceneData::ConditionType_37, SceneData::ConditionType_38,
        SceneData::ConditionType_39, SceneData::ConditionType_40, SceneData::ConditionType_41,
        SceneData::ConditionType_42, SceneData::ConditionType_43, SceneData::ConditionType_44,
        SceneData::ConditionType_50, SceneData::ConditionType_51, SceneData::ConditionType_52};
    const std::string& c = m_model->conditionType;
    // For types 1 and 2 the condition kind decides the wording: kinds in the table show the
    // counter, ConditionType_02 shows the bare description, and any other kind returns with the
    // label untouched. A new kind that needs a counter has to be added to the table.
    bool inProgress = false;
    for (const char* k : kProgress) inProgress = inProgress || c == k;
    const bool plain = c == SceneData::ConditionType_02;
    if (!text || (!inProgress && !plain)) return;
    std::string body = inProgress ? desc + progress : desc;
    // A met condition takes precedence over state 2, so at most one of the two suffixes is
    // appended.
    if (done) body += uikit::Localization::Get("TXT_FINISH");
    else if (m_data->state == 2) body += uikit::Localization::Get("TXT_NOT_CONDITION");
    text->set_text(body);
  } else if (type == 3) {
    if (text) text->set_text(desc + progress);
    // The bar is a fraction of target, capped at full: progress 7 of 5 gives 1.0, and 2 of 5 gives
    // 0.4. A target below 1 gives 0, which avoids dividing by zero. The text above it is not
    // capped and can read 7.
    if (uikit::UISlider* bar = m_taskProgress.Get())
      bar->set_value(m_data->target < 1 ? 0.0f
                                        : static_cast<float>(std::min(m_data->progress, m_data->target)) /
                                              static_cast<float>(m_data->target));
  } else if (type == 4) {
    if (text) text->set_text(m_model->questName + (done ? uikit::Localization::Get("TXT_FINISH") : std::string()));
  }
}

// Old icons go first, so redrawing a row does not pile up rewards, and a quest without drop info
// ends with an empty grid. Icons are grayed for a task in state 2. The grid is laid out once,
// after the last icon is in.
void QVTaskItem::GetRewardItem(float scale) {
  uikit::UIGrid* grid = m_rewardItemNode.Get();
  if (!grid || !m_model || !m_data) return;
  QVCommon::DestroyAllChildren(grid->gameObject());
  const auto* drop = QVItemDataMgr::GetDropInfo(m_model->questDrop);
  if (!drop) return;
  for (const auto& e : drop->m_dropInfoList)
    qvtask::AddItemIcon(grid->gameObject(), e.m_itemId, e.m_amount, scale, m_data->state == 2);
  grid->Reposition();
}

// ---- buttons ----

engine::GameObject* QVTaskBtn::findStateSprite(engine::GameObject* btnObj, int32_t stateIndex) {
  // The index is padded to two digits, so 2 looks for the child "state_02".
  if (!btnObj) return nullptr;
  char name[16];
  std::snprintf(name, sizeof name, "state_%02d", stateIndex);
  return btnObj->FindChild(name);
}

// Hides states 0 to 3 before showing the wanted one, so two of them are never left on together.
// Index 2 also disables the button, while other indices leave its enabled state as it was. A
// caller that needs a particular setting calls SetEnabled afterwards, as the daily row does.
void QVTaskBtn::setBtnActive(engine::GameObject* btnObj, int32_t stateIndex) {
  for (int32_t i = 0; i < 4; ++i) Show(findStateSprite(btnObj, i), false);
  Show(findStateSprite(btnObj, stateIndex), true);
  if (stateIndex == 2) SetEnabled(btnObj, false);
}

// Gives the lowest active index, or -1 when no state is shown or the button is null.
int32_t QVTaskBtn::ShownState(engine::GameObject* btnObj) {
  for (int32_t i = 0; i < 4; ++i)
    if (engine::GameObject* s = findStateSprite(btnObj, i); s && s->activeSelf()) return i;
  return -1;
}

// Switches the collider and the background's colour together, so the button's look matches whether
// it takes touches. Either part may be missing without affecting the other.
void QVTaskBtn::SetEnabled(engine::GameObject* btnObj, bool enabled) {
  if (!btnObj) return;
  if (auto* box = btnObj->GetComponent<uikit::BoxCollider>()) box->set_enabled(enabled);
  if (engine::GameObject* bg = btnObj->FindChild("Background"))
    if (auto* s = bg->GetComponent<uikit::UISprite>()) enabled ? s->ResetOriginAtlas() : s->SetGray();
}

// ---- list view ----

std::vector<QVTaskItem*> QVTaskListView::Rows() const {
  // The pointers belong to the grid's children and go stale once CleanAll or ResetItemList runs,
  // so they should not be kept. Children without a row component are left out.
  std::vector<QVTaskItem*> rows;
  uikit::UIGrid* grid = m_cellGrid.Get();
  if (!grid) return rows;
  for (engine::GameObject* c : grid->gameObject()->children())
    if (auto* row = c->GetComponent<QVTaskItem>()) rows.push_back(row);
  return rows;
}

void QVTaskListView::CleanAll() {
  if (uikit::UIGrid* grid = m_cellGrid.Get()) {
    // A copy: each destroy takes its row out of the grid's own list.
    const std::vector<engine::GameObject*> rows = grid->gameObject()->children();
    // Immediate destruction matters here: ResetItemList adds new rows and lays out the grid in the
    // same call, and the old rows must no longer be among its children.
    for (engine::GameObject* c : rows) engine::DestroyImmediate(c);
  }
}

QVTaskItem* QVTaskListView::AddItem(const protocol::TaskData& taskData) {
  uikit::UIGrid* grid = m_cellGrid.Get();
  engine::GameObject* tmpl = m_cellItem.Get();
  if (!grid || !tmpl) return nullptr;
  // Runs before the clone exists, so it places only the earlier rows. ResetItemList repositions
  // once more at the end to place the last one.
  grid->Reposition();
  engine::GameObject* clone = engine::Instantiate(tmpl, grid->gameObject());
  clone->transform().localScale = {1, 1, 1};
  clone->SetActive(true);
  auto* row = clone->GetComponent<QVTaskItem>();
  // A clone that has no row component or refuses its data is hidden and destroyed at once, leaving
  // no blank entry in the grid; the caller gets null.
  if (!row || !row->InitWith(taskData)) {
    clone->SetActive(false);
    engine::DestroyImmediate(clone);
    return nullptr;
  }
  clone->set_name("taskItem_" + std::to_string(taskData.taskId));
  return row;
}

// A task whose row cannot be built is skipped, and the remaining tasks still get theirs.
void QVTaskListView::AddItemList(const std::vector<protocol::TaskData>& dataList) {
  for (const auto& t : dataList) AddItem(t);
}

void QVTaskListView::ResetItemList(const std::vector<protocol::TaskData>& dataList) {
  CleanAll();
  AddItemList(dataList);
  // Puts the list back at its starting scroll position. The object's position and the panel's clip
  // offset are reset together, because moving one without the other would shift the visible area
  // off the rows.
  if (auto* panel = gameObject()->GetComponent<uikit::UIPanel>()) {
    engine::Vector3 p = gameObject()->transform().localPosition;
    p.y = -50;
    gameObject()->transform().localPosition = p;
    panel->clipOffset.y = 0;
  }
  if (uikit::UIGrid* grid = m_cellGrid.Get()) grid->Reposition();
}

// ---- configs ----

bool QVDailyQuestConfig::Load(int index) {
  const auto& rows = QVTaskDataMgr::SharedInstance()->GetDailyInfoList();
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. On false the fields keep their earlier values.
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) return false;
  const auto& r = rows[static_cast<size_t>(index)];
  dailyQuestRefreshTime = r.dailyQuestRefreshTime;
  dailyQuestRefreshNum = r.dailyQuestRefreshNum;
  dailyQuestTotalCount = r.dailyQuestTotalCount;
  dailyQuestSpeDrop_1 = r.dailyQuestSpeDrop_1;
  dailyQuestSpeDrop_2 = r.dailyQuestSpeDrop_2;
  dailyQuestSpeDrop_3 = r.dailyQuestSpeDrop_3;
  return true;
}

std::string QVDailyQuestConfig::ToString() const {
  std::string out;
  for (int32_t v : {dailyQuestRefreshTime, dailyQuestRefreshNum, dailyQuestTotalCount, dailyQuestSpeDrop_1,
                    dailyQuestSpeDrop_2, dailyQuestSpeDrop_3})
    out += std::to_string(v) + " ";
  return out;
}

bool QVAchievementQuestConfigModel::Load(int i) {
  const auto& rows = QVTaskDataMgr::SharedInstance()->GetAchievementInfoList();
  // A false result is also how LoadData finds the end of the table, so an index past the last row
  // must fail here quietly.
  if (i < 0 || static_cast<size_t>(i) >= rows.size()) return false;
  achievementPoint = rows[static_cast<size_t>(i)].achievementPoint;
  achivementSpeDrop = rows[static_cast<size_t>(i)].achivementSpeDrop;
  return true;
}

std::string QVAchievementQuestConfigModel::ToString() const {
  return std::to_string(achievementPoint) + " " + std::to_string(achivementSpeDrop) + " ";
}

// Reads rows until Load refuses an index, so the table's length need not be known. Three rows give
// stages 0, 1 and 2 and a _maxIndex of 2. Clearing first makes a reload replace the stages. The
// result is true even for an empty table, so callers learn of that from Stage returning null.
bool QVAchievementQuestConfig::LoadData() {
  m_stages.clear();
  _maxIndex = 0;
  for (int i = 0;; ++i) {
    auto model = std::make_shared<QVAchievementQuestConfigModel>();
    model->index = i;
    if (!model->Load(i)) break;
    _maxIndex = std::max(_maxIndex, i);
    m_stages.push_back(model);
  }
  return true;
}

std::shared_ptr<QVAchievementQuestConfigModel> QVAchievementQuestConfig::Stage(int32_t index) const {
  // Needed before the clamp: with no stages _maxIndex is 0, and the clamped index would still
  // point at an element that does not exist. With three stages, -1 gives the first and 5 gives the
  // last.
  if (m_stages.empty()) return nullptr;
  return m_stages[static_cast<size_t>(std::clamp(index, 0, _maxIndex))];
}

// ---- daily rows ----

bool QVDayTaskItem::ResetView() {
  if (!QVTaskItem::ResetView()) return false;
  ChangeContext();
  GetRewardItem(0.7f);
  if (uikit::UILabel* l = progressLabel.Get())
    l->set_text(std::to_string(m_data->progress) + "/" + std::to_string(m_data->target));
  const bool jump = QVTaskController::ChechJump(m_model.get());
  // Starts from the unfinished look: 1 when the task has somewhere to jump to, otherwise 0. State
  // 1 overrides it with 2, and a met target in state 0 with 3. For example, state 0 with progress
  // 3 of 5 and a jump shows 1 and can be pressed; without a jump it shows 0 and cannot.
  int32_t index = jump ? 1 : 0;
  bool enabled = false;
  if (m_data->state == 1) {
    index = 2;
  } else if (m_data->state == 0) {
    // The lower bound on target keeps a task with target 0 from counting as met through 0 >= 0.
    if (m_data->target >= 1 && m_data->progress >= m_data->target) {
      index = 3;
      enabled = true;
    } else {
      enabled = jump;
    }
  }
  engine::GameObject* btn = m_taskBtn.Get();
  QVTaskBtn::setBtnActive(btn, index);
  // Comes after setBtnActive so that the value worked out above has the last word on whether the
  // button can be pressed.
  QVTaskBtn::SetEnabled(btn, enabled);
  // With an Ok sprite present, it takes the button's place at index 2. Without one the button
  // stays visible in its disabled state.
  if (engine::GameObject* ok = m_okSprite.Get()) {
    Show(btn, index != 2);
    ok->SetActive(index == 2);
  }
  return true;
}

void QVDayTaskItem::OnBtnClick_DoComponent(engine::GameObject*) {
  engine::Debug::Trace("OnBtnClick_DoComponent");
  Ctl()->CompleteTask(*m_data);
  Ctl()->CheckRedPoint();
}

void QVDayTaskItem::OnBtnClick_Running(engine::GameObject*) {
  // The window closes only when the jump reports success, so the player is not left without it
  // after a jump that went nowhere.
  if (Ctl()->JumpToTaskTarget(m_model.get())) Ctl()->Close();
}

// ---- achievement rows ----

std::string QVAchTaskItem::TierSprite(int32_t quality) {
  switch (quality) {
    case 2: return "task_ach_bronze";
    case 3: return "task_ach_gold";
    case 4: return "task_ach_platina";
    case 5: return "task_ach_diamond";
    // Quality 1 and any value outside 2 to 5 fall back to silver.
    default: return "task_ach_silver";
  }
}

bool QVAchTaskItem::ResetView() {
  if (!QVTaskItem::ResetView()) return false;
  // Achievements draw their reward through the common award view instead of GetRewardItem. The
  // grid is emptied first for the same reason: ResetView can run many times on one row.
  if (uikit::UIGrid* grid = m_rewardItemNode.Get()) {
    QVCommon::DestroyAllChildren(grid->gameObject());
    if (engine::GameObject* view = QVCommon::CreateAwardView(m_model->questDrop, 130, 1)) {
      view->SetParent(grid->gameObject());
      view->transform().localScale = {1, 1, 1};
    }
  }
  if (engine::GameObject* btn = m_taskBtn.Get())
    if (auto* s = btn->GetComponent<uikit::UISprite>()) s->set_spriteName(TierSprite(m_model->questQuality));
  // This label is particular to achievement rows, so the shared Bind does not look it up. It is
  // fetched on the first redraw and reused while the handle is valid.
  if (!awardCountLabel) awardCountLabel = qvui::Part<uikit::UILabel>(gameObject(), "AwardCount");
  if (uikit::UILabel* l = awardCountLabel.Get()) l->set_text(std::to_string(m_model->questAchivementPoint));
  ChangeContext();
  return true;
}

void QVAchTaskItem::OnBtnClick_DoComponent(engine::GameObject*) { Ctl()->CompleteTask(*m_data); }

// ---- main rows ----

bool QVMainTaskItem::ResetView() {
  if (!QVTaskItem::ResetView()) return false;
  GetRewardItem(0.7f);
  // State 2 is the locked look, with a disabled button and a grayed frame. For a state other than
  // 0 and 2 the button keeps the look it already had.
  if (m_data->state == 2) {
    QVTaskBtn::setBtnActive(m_taskBtn.Get(), 2);
    SetLockState();
  } else if (m_data->state == 0) {
    QVTaskBtn::setBtnActive(m_taskBtn.Get(), 0);
  }
  ChangeContext();
  return true;
}

void QVMainTaskItem::SetLockState() {
  for (const char* path : {"ItemFrame", "Reward/Bg"})
    if (engine::GameObject* go = gameObject()->Find(path))
      if (auto* s = go->GetComponent<uikit::UISprite>()) s->SetGray();
}

void QVMainTaskItem::OnClick(engine::GameObject*) {
  QVTaskWindow* wnd = Ctl()->view();
  // Details open only when the controller's view is also the window's current instance, so a click
  // never reaches a panel through a view that is no longer that instance.
  if (wnd && wnd == QVTaskWindow::GetInstance())
    if (QVMainTaskPanel* panel = wnd->m_mainTaskPanel.Get()) panel->ShowTastInfo(this);
}

// A main task is not handed in from here, even when its condition is met: both button handlers
// start path finding and then close the window, whatever comes of it.
void QVMainTaskItem::OnBtnClick_DoComponent(engine::GameObject*) {
  Ctl()->TaskPathFinding(m_data);
  Ctl()->Close();
}

void QVMainTaskItem::OnBtnClick_Running(engine::GameObject* o) { OnBtnClick_DoComponent(o); }

// Joins the unlock conditions that apply. With a previous quest named A and level 10 the text is
// 需完成"A"和角色等级10级; with the level alone it is 需角色等级10级. The joining word is added only when both
// parts are present, and a previous quest whose model is not found is left out.
std::string QVMainTaskItem::GetLockString(int32_t taskId) {
  auto* models = QVTaskModelManager::GetInstance();
  std::shared_ptr<QVTaskModel> model = models->Get(taskId);
  if (!model) return "不可开启。";
  std::string text = "需";
  bool pre = false;
  if (model->preQuestId > 0)
    if (auto prev = models->Get(model->preQuestId)) {
      text += "完成\"" + prev->questName + "\"";
      pre = true;
    }
  if (model->questNeedLv < 1) return text;
  if (pre) text += "和";
  return text + "角色等级" + std::to_string(model->questNeedLv) + "级";
}

// ---- bounty rows of the task window ----

bool QVRewardTaskPanelItem::ResetView() {
  if (!QVTaskItem::ResetView()) return false;
  GetRewardItem(0.6f);
  engine::GameObject* btn = m_taskBtn.Get();
  // A met condition is tested before the state, so a finished bounty shows index 1 whatever its
  // state is.
  if (CheckTaskComponent(m_data)) {
    QVTaskBtn::setBtnActive(btn, 1);
  } else {
    int32_t s = m_data->state;
    // A running bounty with nowhere to jump to borrows the disabled look of index 2. Only the
    // local copy changes; the task's own state stays 0.
    if (s == 0 && !QVTaskController::ChechJump(m_model.get())) s = 2;
    if (s == 0 || s == 1 || s == 2) QVTaskBtn::setBtnActive(btn, s);
  }
  ChangeContext();
  return true;
}

void QVRewardTaskPanelItem::OnClick(engine::GameObject*) {
  QVTaskWindow* wnd = Ctl()->view();
  if (wnd && wnd == QVTaskWindow::GetInstance())
    if (QVRewardTaskPanel* panel = wnd->m_rewardPanel.Get()) panel->ShowTastInfo(this);
}

// A finished bounty goes through the controller's go button handler rather than a direct
// CompleteTask, unlike the daily and achievement rows.
void QVRewardTaskPanelItem::OnBtnClick_DoComponent(engine::GameObject*) { Ctl()->OnClickGoBtn(); }

void QVRewardTaskPanelItem::OnBtnClick_Running(engine::GameObject*) {
  if (Ctl()->JumpToTaskTarget(m_model.get())) Ctl()->Close();
}

// ---- the city tracker's row ----

bool QVCityMainTaskItem::ResetView() {
  if (!QVTaskItem::ResetView()) return false;
  // The tracker row shows only text and button state; it draws no rewards and does not gray its
  // frame as the window's main row does.
  if (m_data->state == 2) QVTaskBtn::setBtnActive(m_taskBtn.Get(), 2);
  else if (m_data->state == 0) QVTaskBtn::setBtnActive(m_taskBtn.Get(), 0);
  ChangeContext();
  return true;
}

void QVCityMainTaskItem::OnClick(engine::GameObject*) {
  QVTaskWindow* wnd = Ctl()->view();
  if (wnd && wnd == QVTaskWindow::GetInstance())
    if (QVMainTaskPanel* panel = wnd->m_mainTaskPanel.Get()) panel->ShowTastInfo(this);
}

// The tracker's button walks to the task's target; a done task with no NPC
// to see is handed in on the way (the controller's path finding).
void QVCityMainTaskItem::OnBtnClick(engine::GameObject*) {
  // Replaces the shared click handling, so neither the state nor the met condition is tested here;
  // the controller receives the task as it stands.
  if (m_data) Ctl()->TaskPathFinding(m_data);
}

// Reads *m_data unchecked, so the row must already hold a task. The flag set after the request is
// the one the controller's IsActiveTaskPanel reports.
void QVCityMainTaskItem::OnBtnClick_DoComponent(engine::GameObject*) {
  Ctl()->CompleteTask(*m_data);
  Ctl()->m_isActive = true;
}
