/*
 * Builds the window for a multi-day task event: a row of days, each day's tasks grouped under
 * tags, and a second panel with gift tiers. The window asks for its data in Awake, and the reply
 * rebuilds the day row and clicks the first day. That click broadcasts the day, the day panel
 * builds tags and clicks the first one, and the tag's broadcast fills the task rows. Selection is
 * held in static handles shared by the items of a kind. Day items, tags and rows keep their own
 * copies of task data, so a task update has to reach each of them, while the gift panel points
 * into the window's record.
 */
#include "client/activities/qv_seven_target.h"

#include <algorithm>

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_task_screens.h"
#include "client/creatures/growth/qv_character_popups.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_skill_show_window.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"

using SceneData = QVSceneDataMgr;

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using GO = engine::GameObject;
using events::Messenger;

// Requests and the reply table both take plain int ids, so the enum values are converted once
// here.
constexpr int Id(ProtocolId id) { return static_cast<int>(id); }
constexpr int kInfo = Id(ProtocolId::E_SEVEN_TARGET_INFO_251101);
constexpr int kGift = Id(ProtocolId::E_SEVEN_TARGET_END_GIFT_251102);
constexpr int kTaskClaim = Id(ProtocolId::E_SEVEN_TARGET_GET_REWARD_251103);
constexpr int kUpdate = Id(ProtocolId::E_SEVEN_TARGET_UPDATE_TASK_251105);
constexpr int kRed = Id(ProtocolId::E_SEVEN_TARGET_MAIN_RED_251106);
constexpr int kCards = Id(ProtocolId::E_GET_CHARACTER_LIST_1401);

// Takes a localization key, not finished text; text that is already formatted goes straight to
// ShowPopupWindow, as OnClaim does.
void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(qvui::T(key)); }

using qvui::AddFrom;
using qvui::ClearChildren;

// Children laid out in a row (the grid's reposition).
void RowOut(GO* grid, float step, bool vertical = false) {
  if (!grid) return;
  float at = 0;
  for (GO* c : grid->children()) {
    if (!c->activeSelf()) continue;
    c->transform().localPosition = vertical ? engine::Vector3{0, -at, 0} : engine::Vector3{at, 0, 0};
    at += step;
  }
}

void SetBackground(GO* root, bool normal) {
  GO* bg = qvui::At(root, "Bg");
  auto* sprite = bg ? bg->GetComponent<uikit::UISprite>() : nullptr;
  if (!sprite) return;
  if (normal) sprite->ResetOriginAtlas();
  else sprite->SetGray();
}

// Tasks with no row in the task table get label 0, so the day panel gathers them under one tag
// instead of dropping them.
int32_t LabelOf(int32_t taskId) {
  const auto* row = QVTaskDataMgr::SharedInstance()->GetTaskItemInfo(taskId);
  return row ? row->questLabel : 0;
}

}  // namespace

// For a task, state 1 means the reward was already received. Progress 5 of 5 with state 0 is
// claimable; the same progress with state 1 is not. Gift tiers use their state differently: there
// 1 is the claimable value.
bool QVSevenTaskClaimable(const protocol::TaskData& t) { return t.state != 1 && t.progress >= t.target; }

// An empty list gives false, so a day or tag without tasks shows no red point.
bool QVSevenAnyClaimable(const std::vector<protocol::TaskData>& tasks) {
  return std::any_of(tasks.begin(), tasks.end(), QVSevenTaskClaimable);
}

// Splits seconds into days, hours, minutes and seconds, each taken from the remainder of the
// larger unit. 93784 gives 1, 2, 3 and 4: one day leaves 7384, which holds two hours, and the last
// 184 seconds are three minutes and four. The localized text must accept the four values in this
// order.
std::string QVSevenFormatDhms(const char* key, int64_t s) {
  return uikit::Localization::Format(key, std::to_string(s / 86400), std::to_string(s % 86400 / 3600),
                                     std::to_string(s % 3600 / 60), std::to_string(s % 60));
}

// ---- day item ----

void QVSevenDayItem::Awake() { qvui::OnClick(gameObject(), [this](GO*) { CurItemClick(); }); }

void QVSevenDayItem::Init(const protocol::TargetActivityTask& day, bool open) {
  m_data = day;
  m_isOpen = open;
  qvui::SetText(gameObject(), "LbName", uikit::Localization::Format("SEVEN_DAYS_SHOW", std::to_string(day.day)));
  SetBackground(gameObject(), open);
  // A locked day gets no red point update here, even when its tasks already count as claimable.
  if (open) SetRedPoint();
}

void QVSevenDayItem::SetRedPoint() { qvui::Show(gameObject(), "RedPoint", QVSevenAnyClaimable(m_data.tasks)); }

void QVSevenDayItem::SetSelectObj(bool on) { qvui::Show(gameObject(), "SelectObj", on); }

// Handles three cases: a locked day only shows a popup, the day already selected may return from
// the gift panel, and a different day moves the highlight and is broadcast to the window.
void QVSevenDayItem::CurItemClick() {
  if (!m_isOpen) return Popup("SEVEN_DAYS_UN_OPEN");
  // Opening the gift panel removes the highlight but keeps CurSelectItem. Tapping the same day
  // therefore has to restore the highlight and call SelectDayAction itself, since the broadcast
  // below is not reached. With the day panel already showing, nothing is rebuilt.
  if (CurSelectItem.Get() == this) {
    SetSelectObj(true);
    QVSevenTargetWin* win = QVSevenTargetWin::instance();
    if (win && qvui::Shown(win->gameObject(), "EndGiftPanel")) win->SelectDayAction(m_data);
    return;
  }
  if (QVSevenDayItem* old = CurSelectItem.Get()) old->SetSelectObj(false);
  CurSelectItem = this;
  SetSelectObj(true);
  // The pointer refers to this item's own copy of the day, so a listener must use it during the
  // broadcast or copy what it needs.
  Messenger::Broadcast<const protocol::TargetActivityTask*>(QVMacro::E_SEVEN_TARGET_DAY_SELECT, &m_data);
}

// ---- tag item ----

void QVSevenTagItem::Awake() { qvui::OnClick(gameObject(), [this](GO*) { CurItemClick(); }); }

void QVSevenTagItem::Init(const std::vector<protocol::TaskData>& tasks, int32_t label) {
  m_data = tasks;
  m_label = label;
  qvui::SetText(gameObject(), "LbName", qvui::T("SEVEN_TAG_NAME_" + std::to_string(label)));
  SetRedPoint();
}

void QVSevenTagItem::SetRedPoint() { qvui::Show(gameObject(), "RedPoint", QVSevenAnyClaimable(m_data)); }

// Tapping the selected tag does nothing, so the rows are not rebuilt. Otherwise the old highlight
// goes off before the handle moves, because the handle is the only record of which tag was lit.
void QVSevenTagItem::CurItemClick() {
  if (CurSelectItem.Get() == this) return;
  if (QVSevenTagItem* old = CurSelectItem.Get()) qvui::Show(old->gameObject(), "SelectObj", false);
  CurSelectItem = this;
  qvui::Show(gameObject(), "SelectObj", true);
  Messenger::Broadcast<QVSevenTagItem*>(QVMacro::E_SEVEN_TARGET_TAG_SELECT, this);
}

// ---- task row ----

bool QVSevenTaskItem::CheckIsUnGetType(const std::string& kind) {
  for (const char* k : {SceneData::ConditionType_35, SceneData::ConditionType_07, SceneData::ConditionType_21,
                        SceneData::ConditionType_23, SceneData::ConditionType_24, SceneData::ConditionType_25})
    if (kind == k) return true;
  return false;
}

void QVSevenTaskItem::Awake() {
  qvui::OnClick(qvui::At(gameObject(), "GoBtn"), [this](GO*) {
    if (m_model) QVTaskScreens::Get().JumpToTaskTarget(m_model->questId);
  });
  qvui::OnClick(qvui::At(gameObject(), "LinQuBtn"), [this](GO*) {
    // Blocks repeated taps while a claim is pending. Init clears the flag when the row is redrawn,
    // and a refused claim releases it through AllowClaim.
    if (m_claimSent) return;
    m_claimSent = true;
    protocol::TargetActivityGetTaskRewardCS ask;
    // The claim carries the task record's id, which is also what updates are matched on; taskId
    // serves only to look up the task's model and label.
    ask.taskId = m_data.id;
    HttpMgr::HttpCmdWaitingRequest(kTaskClaim, ask);
  });
  // One grey button stands for both "received" and "not reached", and its label text is what tells
  // them apart here. A change to the label key set in Init must be made here too, or the wrong
  // popup appears.
  qvui::OnClick(qvui::At(gameObject(), "ReadyLinQuBtn"), [this](GO*) {
    Popup(qvui::TextAt(gameObject(), "ReadyLinQuBtn/Label") == qvui::T("HAD_RECEIVED") ? "ACTIVITY_TITLE_14"
                                                                                         : "CONDITION_NOT_ARRIVE");
  });
}

// Draws one task. With isReNew true the reward icons are kept, because only progress and state are
// expected to differ; a row being filled for the first time must pass false.
void QVSevenTaskItem::Init(const protocol::TaskData& task, bool isReNew) {
  m_data = task;
  m_model = QVTaskModelManager::GetInstance()->Get(task.taskId);
  m_claimSent = false;
  // Without a model there is no description or condition type to draw, so the row keeps its
  // present look.
  if (!m_model) return engine::Debug::LogWarning("QVSevenTaskItem: no task model " + std::to_string(task.taskId));
  GO* r = gameObject();
  if (!isReNew) {
    GO* grid = qvui::At(r, "RewardGrid");
    ClearChildren(grid);
    if (grid && task.item) {
      for (const protocol::ItemMsg& item : task.item->rewardItems) {
        QVUIItemReviewSlot* slot = QVUIItemReviewSlot::Create(grid, engine::Vector3{0, 0, 0}, false,
                                                              std::make_shared<protocol::ItemMsg>(item), false);
        if (slot) slot->gameObject()->transform().localScale = {0.8f, 0.8f, 0.8f};
      }
      RowOut(grid, 80);
    }
  }
  qvui::SetText(r, "LbProgress", "(" + std::to_string(task.progress) + "/" + std::to_string(task.target) + ")");
  qvui::SetText(r, "LbName", uikit::EscapeMarkup(m_model->questDescription));
  // All three buttons are hidden first, so a redrawn row ends with just the one chosen below. The
  // received case is tested first, so a claimed task cannot fall through to the claim button.
  for (const char* b : {"GoBtn", "LinQuBtn", "ReadyLinQuBtn"}) qvui::Show(r, b, false);
  if (task.state == 1) {
    qvui::Show(r, "ReadyLinQuBtn", true);
    qvui::Gray(r, "ReadyLinQuBtn");
    qvui::SetText(r, "ReadyLinQuBtn/Label", qvui::T("HAD_RECEIVED"));
  } else if (CheckTaskComplete(&task)) {
    qvui::Show(r, "LinQuBtn", true);
    qvui::SetText(r, "LinQuBtn/Label", qvui::T("RECEIVE_REWARD"));
  } else if (CheckIsUnGetType(m_model->conditionType)) {
    qvui::Show(r, "ReadyLinQuBtn", true);
    qvui::Gray(r, "ReadyLinQuBtn");
    qvui::SetText(r, "ReadyLinQuBtn/Label", qvui::T("NO_REACH"));
  } else {
    qvui::Show(r, "GoBtn", true);
  }
}

// ---- day panel ----

void QVDayPanel::Awake() {
  Messenger::AddListener<QVSevenTagItem*>(QVMacro::E_SEVEN_TARGET_TAG_SELECT, this,
                                          [this](QVSevenTagItem* tag) { ShowCurTagItems(tag); });
}

void QVDayPanel::OnDestroy() { Messenger::RemoveListener<QVSevenTagItem*>(QVMacro::E_SEVEN_TARGET_TAG_SELECT, this); }

// Groups the day's tasks by label and makes one tag for each group. The rows are not built here:
// clicking the first tag broadcasts it, and the listener added in Awake fills them.
void QVDayPanel::Init(const protocol::TargetActivityTask& day) {
  GO* TagItemGrid = qvui::At(gameObject(), "TagGrid");
  ClearChildren(TagItemGrid);
  m_tags.clear();
  // The selection is static and may still refer to a tag of the previous day, so it is reset
  // before the first new tag is clicked.
  QVSevenTagItem::CurSelectItem = nullptr;
  // The map sorts by label, so this list keeps the order in which labels first appear. Tasks
  // labelled 3, 1, 3 give the tags 3 then 1, with two tasks under 3.
  std::vector<int32_t> labels;
  std::map<int32_t, std::vector<protocol::TaskData>> groups;
  for (const protocol::TaskData& t : day.tasks) {
    const int32_t label = LabelOf(t.taskId);
    if (!groups.count(label)) labels.push_back(label);
    groups[label].push_back(t);
  }
  for (int32_t label : labels) {
    GO* go = AddFrom(qvui::At(gameObject(), "TagItem"), TagItemGrid, "Day" + std::to_string(label));
    if (!go) break;
    auto* tag = go->GetComponent<QVSevenTagItem>();
    // The template may already carry the component; adding it unconditionally would leave two on
    // the same object.
    if (!tag) tag = go->AddComponent<QVSevenTagItem>();
    tag->Init(groups[label], label);
    m_tags.emplace_back(tag);
  }
  RowOut(TagItemGrid, 130);
  // A day without tags has nothing to click, so no broadcast would replace the previous day's
  // rows; they are cleared here.
  if (m_tags.empty()) {
    ClearChildren(qvui::At(gameObject(), "TaskGrid"));
    m_rows.clear();
  } else {
    m_tags.front()->CurItemClick();
  }
}

void QVDayPanel::ShowCurTagItems(QVSevenTagItem* tag) {
  if (!tag) return;
  GO* TaskItemGrid = qvui::At(gameObject(), "TaskGrid");
  ClearChildren(TaskItemGrid);
  m_rows.clear();
  // Three passes put claimable tasks first, then unfinished ones, then received ones, each group
  // in its incoming order. A received, B at 2/5 and C at 5/5 come out as C, B, A. The pointers
  // refer to the tag's own list, which must not change before the rows are built.
  std::vector<const protocol::TaskData*> order;
  for (const auto& t : tag->GetCurData())
    if (QVSevenTaskClaimable(t)) order.push_back(&t);
  for (const auto& t : tag->GetCurData())
    if (t.state != 1 && !QVSevenTaskClaimable(t)) order.push_back(&t);
  for (const auto& t : tag->GetCurData())
    if (t.state == 1) order.push_back(&t);
  for (const protocol::TaskData* t : order) {
    GO* go = AddFrom(qvui::At(gameObject(), "TaskItem"), TaskItemGrid, "task" + std::to_string(m_rows.size()));
    if (!go) break;
    auto* row = go->GetComponent<QVSevenTaskItem>();
    if (!row) row = go->AddComponent<QVSevenTaskItem>();
    row->Init(*t, false);
    m_rows.emplace_back(row);
  }
  RowOut(TaskItemGrid, 110, true);
}

// Patches tasks by id in the tags, then redraws matching rows in place. Tags that are not selected
// are patched too, since their rows are later built from that data. Rows are not sorted again
// here: a task that becomes claimable keeps its position until ShowCurTagItems next runs.
void QVDayPanel::UpdateData(const protocol::TargetActivityTaskUpdateSC& update) {
  for (const protocol::TaskData& changed : update.tasks) {
    for (auto& tag : m_tags) {
      if (!tag) continue;
      for (auto& t : tag->m_data)
        if (t.id == changed.id) t = changed;
      tag->SetRedPoint();
    }
    for (auto& row : m_rows)
      if (row && row->m_data.id == changed.id) row->Init(changed, true);
  }
}

// ---- gift tiers and panel ----

void QVGiftSolt::InitSolt(const protocol::TargetActivityReward& tier, int32_t currentCount) {
  GO* r = gameObject();
  // Tier state 1 shows the claimable mark and state 2 the other one; any other value hides both.
  qvui::Show(r, "CanGetFlag", tier.state == 1);
  qvui::Show(r, "ReadyGetFlag", tier.state == 2);
  // The count shown is capped at the tier's goal: 12 done for a tier of 10 reads "10/10".
  qvui::SetText(r, "LbNum", std::to_string(std::min(currentCount, tier.count)) + "/" + std::to_string(tier.count));
  GO* item = qvui::At(r, "Item");
  // An icon already under Item is reused, and one is instantiated only when Item has no child.
  // Only the first reward of the tier is displayed.
  GO* icon = item && item->childCount() > 0 ? item->children().front() : nullptr;
  if (item && !icon) icon = qvui::InstantiateAsset("Windows/QVItemIcon", "QVGiftSolt", item);
  auto* slot = icon ? icon->GetComponent<QVRegnRun>() : nullptr;
  if (slot && tier.item && !tier.item->rewardItems.empty()) {
    const protocol::ItemMsg& first = tier.item->rewardItems.front();
    slot->Create(first.itemId);
    slot->SetAmountLabelText(static_cast<int32_t>(first.itemCount));
  }
}

void QVGiftRewardPanel::Awake() {
  qvui::OnClick(qvui::At(gameObject(), "LinquBtn"), [this](GO*) { OnClaim(); });
  qvui::OnClick(qvui::At(gameObject(), "SkillBtn"), [this](GO*) {
    if (m_data && m_data->petId > 0) QVSkillShowWindow::Create(m_data->petId);
  });
  qvui::OnClick(qvui::At(gameObject(), "RaceBtn"), [this](GO*) {
    if (!m_data || m_data->petId <= 0) return;
    // A species' six stats: a card that holds only the species.
    protocol::Card card;
    card.cardId = m_data->petId;
    QVCharacterShowAbilityWindow::Create(card);
  });
  // Despite the message's name, the value is used directly as visibility: true shows the creature
  // and false hides it.
  Messenger::AddListener<bool>(QVMacro::HideAvatarNode, this,
                               [this](bool on) { qvui::Show(gameObject(), "CharacterNode", on); });
}

void QVGiftRewardPanel::OnDestroy() { Messenger::RemoveListener<bool>(QVMacro::HideAvatarNode, this); }

// Keeps the pointer, not a copy. The record belongs to the window, which must call Rebind whenever
// it replaces its data. A null record leaves the panel as it was.
void QVGiftRewardPanel::Init(const protocol::TargetActivityTopRewardInfo* record, int32_t totalTasks) {
  if (!record) return;
  m_data = record;
  qvui::SetText(gameObject(), "DescLb", uikit::EscapeMarkup(record->desc.value_or("")));
  qvui::SetText(gameObject(), "CurProgress",
                 "(" + std::to_string(record->currentCount) + "/" + std::to_string(totalTasks) + ")");
  SetCharacterReward(record->petId);
  SetRewardState();
}

void QVGiftRewardPanel::SetCharacterReward(int32_t petId) {
  if (petId < 1) return;
  auto* creatures = QVCharacterDataMgr::SharedInstance();
  const auto* species = creatures->GetLocalCharacter(petId);
  // This check comes before anything is cleared, so an unknown species leaves the previous name
  // and model in place together.
  if (!species) {
    engine::Debug::LogWarning("QVGiftRewardPanel: no species " + std::to_string(petId) + "; the shown creature stays");
    return;
  }
  qvui::SetText(gameObject(), "LvLabel", uikit::Localization::Format("LEVEL", std::to_string(1)));
  qvui::SetText(gameObject(), "NameLabel", species->m_name);
  GO* node = qvui::At(gameObject(), "CharacterNode");
  ClearChildren(node);
  if (node) {
    if (GO* model = QVAvatarMgr::SharedInstance()->CreateAvatar(species->m_modelName, 0)) {
      model->SetParent(node, false);
      model->transform().localScale = {130, 130, 130};
      model->transform().localPosition = {0, 0, 0};
      m_avatar = model;
    }
  }
  const int32_t e1 = creatures->GetCharacterElement1(petId), e2 = creatures->GetCharacterElement2(petId);
  // A negative element means there is none and hides the chip; 0 is a valid element with its own
  // label and sprite.
  auto chip = [this](const char* path, int32_t e) {
    GO* go = qvui::At(gameObject(), path);
    if (!go) return;
    go->SetActive(e >= 0);
    if (e < 0) return;
    qvui::SetText(go, "Label", qvui::T("ELEMENT_TYPE_EX_" + std::to_string(e)));
    if (GO* bg = qvui::At(go, "Bg"))
      if (auto* s = bg->GetComponent<uikit::UISprite>()) s->set_spriteName("element_type_" + std::to_string(e));
  };
  chip("PropertyGrid/Element1", e1);
  chip("PropertyGrid/Element2", e2);
  GO* first = qvui::At(gameObject(), "PropertyGrid/Element1");
  if (e2 < 0) {
    StopCoroutine("Centre");
    // The chip's handle is passed as a parameter because parameters are copied into the
    // coroutine's frame. A capture would live in the temporary lambda, which is gone by the time
    // the wait ends. The handle is tested afterwards, as the chip may have been destroyed
    // meanwhile.
    StartCoroutine("Centre", [](engine::Handle<GO> chipGo) -> engine::Routine {
      co_await engine::WaitForSeconds(0.01f);
      if (chipGo) chipGo->transform().localPosition = {0, 0, 0};
    }(engine::Handle<GO>(first)));
  } else {
    RowOut(qvui::At(gameObject(), "PropertyGrid"), 120);
  }
}

void QVGiftRewardPanel::SetStar(const protocol::Card& card) {
  GO* node = qvui::At(gameObject(), "StarNode");
  GO* star = qvui::At(gameObject(), "StarItem");
  ClearChildren(node);
  for (int32_t i = 0; i < card.star; ++i)
    if (GO* go = AddFrom(star, node, "Star" + std::to_string(i))) {
      go->transform().localScale = {1, 1, 1};
      go->transform().localPosition = {0, 0, 0};
    }
}

void QVGiftRewardPanel::SetRewardState() {
  GO* grid = qvui::At(gameObject(), "RewardGrid");
  ClearChildren(grid);
  // With no record there are no tiers to list, but the claim button is still brought up to date.
  if (!m_data) return SetLinquBtnState();
  for (size_t i = 0; i < m_data->rewards.size(); ++i) {
    GO* go = AddFrom(qvui::At(gameObject(), "Reward"), grid, "reward" + std::to_string(i));
    if (!go) break;
    go->transform().localScale = {0.75f, 0.75f, 0.75f};
    auto* solt = go->GetComponent<QVGiftSolt>();
    if (!solt) solt = go->AddComponent<QVGiftSolt>();
    solt->InitSolt(m_data->rewards[i], m_data->currentCount);
  }
  RowOut(grid, 110);
  SetLinquBtnState();
}

// Works out the claim button's state: 0 while the waiting time runs, 1 when some tier can be
// claimed, 2 when none can. Waiting takes priority: with 30 seconds left and a tier in state 1 the
// result is 0, and once the time reaches 0 it becomes 1. OnClaim relies on the stored value, so
// this must run after any change to the tiers or the timer.
void QVGiftRewardPanel::SetLinquBtnState() {
  QVSevenTargetWin* win = QVSevenTargetWin::instance();
  const bool waiting = win && win->LeaveGetGiftTime >= 1;
  const bool claimable = m_data && std::any_of(m_data->rewards.begin(), m_data->rewards.end(),
                                               [](const protocol::TargetActivityReward& r) { return r.state == 1; });
  m_btnState = waiting ? 0 : claimable ? 1 : 2;
  GO* btn = qvui::At(gameObject(), "LinquBtn");
  auto* sprite = btn ? btn->GetComponent<uikit::UISprite>() : nullptr;
  if (sprite) {
    if (m_btnState == 1) sprite->ResetOriginAtlas();
    else sprite->SetGray();
  }
  if (uikit::UILabel* label = qvui::LabelAt(btn, "Label"))
    label->effectStyle = m_btnState == 1 ? uikit::UILabel::Effect::None : uikit::UILabel::Effect::Outline;
  qvui::Show(btn, "RedPoint", m_btnState == 1);
}

void QVGiftRewardPanel::OnClaim() {
  if (m_btnState == 1) {
    m_btnState = 2;  // one claim until the reply rebuilds the panel
    return HttpMgr::HttpCmdWaitingRequest(kGift, protocol::TargetActivityGetRewardCS{});
  }
  // The remaining time is read from the window at the moment of the tap, so the popup follows the
  // countdown.
  if (m_btnState == 0) {
    QVSevenTargetWin* win = QVSevenTargetWin::instance();
    return QVPopupWindow::ShowPopupWindow(QVSevenFormatDhms("SEVEN_OUT_OFF_ITME", win ? win->LeaveGetGiftTime : 0));
  }
  Popup("SEVEN_NONE_REWARD");
}

void QVGiftRewardPanel::OnDrag(uikit::Vector2 delta) {
  GO* node = qvui::At(gameObject(), "CharacterNode");
  if (!node) return;
  engine::Vector3 angles = node->transform().localEulerAngles();
  // Dragging right lowers the yaw by the same amount: a delta of 10 turns 90 degrees into 80.
  angles.y -= delta.x;
  node->transform().SetLocalEulerAngles(angles);
}

// ---- window ----

engine::Handle<QVSevenTargetWin> QVSevenTargetWin::s_instance;

QVSevenTargetWin* QVSevenTargetWin::CreateWindow() {
  return qvui::OpenStackWindow<QVSevenTargetWin>(kAsset, QVWindowID::E_WINDOW_ID_SEVEN_TARGET, "QVSevenTargetWin");
}

// Static, so it closes by window id and needs no instance. The kRed request follows the close, and
// this window declares no handler for its reply.
void QVSevenTargetWin::CloseBtnClick() {
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_SEVEN_TARGET);
  HttpMgr::HttpCmdRequest(kRed, int32_t{0});
}

GO* QVSevenTargetWin::At(std::string_view path) const { return qvui::At(gameObject(), path); }

// The order matters: the instance is set before the panels get their components, and both the
// reply table and the day listener are in place before the info request goes out, so the reply
// finds everything ready.
void QVSevenTargetWin::Awake() {
  s_instance = this;
  m_DicCard.clear();
  if (GO* panel = At("DayPanel"); panel && !panel->GetComponent<QVDayPanel>()) panel->AddComponent<QVDayPanel>();
  if (GO* panel = At("EndGiftPanel"); panel && !panel->GetComponent<QVGiftRewardPanel>())
    panel->AddComponent<QVGiftRewardPanel>();
  DeclareReplies();
  m_replies.Listen(this);
  Messenger::AddListener<const protocol::TargetActivityTask*>(
      QVMacro::E_SEVEN_TARGET_DAY_SELECT, this, [this](const protocol::TargetActivityTask* day) {
        if (day) SelectDayAction(*day);
      });
  qvui::OnClick(At("EndGiftBtn"), [this](GO*) { EndGiftBtnClick(); });
  qvui::OnClick(At("CloseBtn"), [](GO*) { CloseBtnClick(); });
  HttpMgr::HttpCmdWaitingRequest(kInfo, protocol::TargetActivityGetRewardCS{});
}

void QVSevenTargetWin::OnDestroy() {
  m_replies.Stop();
  Messenger::RemoveListener<const protocol::TargetActivityTask*>(QVMacro::E_SEVEN_TARGET_DAY_SELECT, this);
  // Clears the shared instance only if it still refers to this window; a newer window may have
  // taken it over already.
  if (s_instance.Get() == this) s_instance = nullptr;
}

// Returns null until the first info reply, and also when that reply has no top reward. The pointer
// leads into m_data, so it holds only until Init assigns new data.
protocol::TargetActivityTopRewardInfo* QVSevenTargetWin::Gift() {
  return m_hasData && m_data.topRewardInfo ? &*m_data.topRewardInfo : nullptr;
}

// Runs for every info reply and rebuilds the window from scratch: data, day row, both countdowns
// and the gift red point. It returns to the day panel even if the gift panel was open.
void QVSevenTargetWin::Init(const protocol::TargetActivityInfoSC& info) {
  m_data = info;
  m_hasData = true;
  // The panel's record lived in the one replaced.
  if (GO* panel = At("EndGiftPanel"))
    if (auto* gift = panel->GetComponent<QVGiftRewardPanel>()) gift->Rebind(Gift());
  // Zero means no waiting time; it is set again below only if the new record still has time to
  // run.
  LeaveGetGiftTime = 0;
  qvui::Show(gameObject(), "DayPanel", true);
  qvui::Show(gameObject(), "EndGiftPanel", false);
  m_curDayItems.clear();
  m_totalTask = 0;
  m_leaveTime = info.remainTime;
  GO* grid = At("DaysGrid");
  ClearChildren(grid);
  QVSevenDayItem::CurSelectItem = nullptr;
  for (size_t i = 0; i < m_data.tasks.size(); ++i) {
    GO* go = AddFrom(At("DayItem"), grid, "Day" + std::to_string(i));
    if (!go) break;
    auto* day = go->GetComponent<QVSevenDayItem>();
    if (!day) day = go->AddComponent<QVSevenDayItem>();
    // Days are counted from 1 and the index from 0: a date of 3 opens indexes 0, 1 and 2 and
    // leaves index 3 locked.
    day->Init(m_data.tasks[i], m_data.date >= static_cast<int32_t>(i) + 1);
    m_totalTask += static_cast<int32_t>(m_data.tasks[i].tasks.size());
    m_curDayItems.emplace_back(day);
    // Clicking inside the loop sends the first day through the normal selection path, so the day
    // panel is filled while later days are still being added.
    if (i == 0) day->CurItemClick();
  }
  RowOut(grid, 140);
  // Stopping the earlier clock first matters on a repeated reply: two clocks would each take a
  // second off the same counter.
  StopCoroutine("ActivityClock");
  StartCoroutine("ActivityClock", ActivityClock());
  StopCoroutine("GiftClock");
  if (Gift() && Gift()->rewardRemainTime > 0) {
    LeaveGetGiftTime = Gift()->rewardRemainTime;
    StartCoroutine("GiftClock", GiftClock());
  }
  // Comes last because the red point depends on LeaveGetGiftTime, which is settled just above.
  SetGiftRedPoint();
}

// Shows the time, then lowers it, once a second. Starting at 2 it shows 2, 1 and 0, and on the
// next pass the value is below zero, so the closing text appears and the routine ends.
engine::Routine QVSevenTargetWin::ActivityClock() {
  for (;;) {
    const bool over = m_leaveTime < 0;
    qvui::SetText(gameObject(), "LbLeaveTime",
                   over ? qvui::T("ACTIVITY_TITLE_329") : QVSevenFormatDhms("SEVEN_LEAVE_TIME_TIP", m_leaveTime));
    m_leaveTime -= 1;
    if (over) co_return;
    co_await engine::WaitForSeconds(1);
  }
}

// Starting at 2, it waits twice and finds 0 on the third pass. It then refreshes the claim button,
// which would otherwise stay in its waiting state until the panel is next redrawn or a claim is
// refused.
engine::Routine QVSevenTargetWin::GiftClock() {
  for (;;) {
    const bool over = LeaveGetGiftTime < 1;
    if (over)
      if (GO* panel = At("EndGiftPanel"))
        if (auto* gift = panel->GetComponent<QVGiftRewardPanel>()) gift->SetLinquBtnState();
    LeaveGetGiftTime -= 1;
    if (over) co_return;
    co_await engine::WaitForSeconds(1);
  }
}

// Reached both from the day broadcast and directly from a tap on the selected day. The two panels
// share the window, so one is hidden before the other is shown and filled.
void QVSevenTargetWin::SelectDayAction(const protocol::TargetActivityTask& day) {
  qvui::Show(gameObject(), "EndGiftPanel", false);
  qvui::Show(gameObject(), "DayPanel", true);
  if (GO* panel = At("DayPanel"))
    if (auto* days = panel->GetComponent<QVDayPanel>()) days->Init(day);
}

// Uses the same test as the claim button's state 1: no waiting time left and at least one tier in
// state 1.
void QVSevenTargetWin::SetGiftRedPoint() {
  const auto* gift = Gift();
  const bool lit = gift && LeaveGetGiftTime < 1 &&
                   std::any_of(gift->rewards.begin(), gift->rewards.end(),
                               [](const protocol::TargetActivityReward& r) { return r.state == 1; });
  qvui::Show(gameObject(), "EndGiftBtn/RedPoint", lit);
}

void QVSevenTargetWin::EndGiftBtnClick() {
  qvui::Show(gameObject(), "DayPanel", false);
  qvui::Show(gameObject(), "EndGiftPanel", true);
  if (GO* panel = At("EndGiftPanel"))
    if (auto* gift = panel->GetComponent<QVGiftRewardPanel>()) gift->Init(Gift(), m_totalTask);
  // Only the highlight goes; CurSelectItem stays, which lets a tap on that day bring the day panel
  // back.
  if (QVSevenDayItem* day = QVSevenDayItem::CurSelectItem.Get()) day->SetSelectObj(false);
}

// Overwrites tiers by position inside the existing record, so the gift panel's pointer stays
// valid. With three tiers held and two received, positions 0 and 1 change and the third is kept.
void QVSevenTargetWin::ReplaceTiers(const std::vector<protocol::TargetActivityReward>& tiers) {
  protocol::TargetActivityTopRewardInfo* gift = Gift();
  if (!gift) return;
  if (tiers.size() != gift->rewards.size())
    engine::Debug::LogWarning("QVSevenTargetWin: the reply has " + std::to_string(tiers.size()) + " gift tiers for " +
                              std::to_string(gift->rewards.size()) + " held; only the common positions change");
  for (size_t i = 0; i < gift->rewards.size() && i < tiers.size(); ++i) gift->rewards[i] = tiers[i];
}

// Updates the window's own copy first, then hands each affected day to its item, and finally
// passes the update to the day panel for the visible tags and rows.
void QVSevenTargetWin::UpdateTaskData(const protocol::TargetActivityTaskUpdateSC& update) {
  for (const protocol::TaskData& changed : update.tasks) {
    for (size_t d = 0; d < m_data.tasks.size(); ++d) {
      bool hit = false;
      for (auto& t : m_data.tasks[d].tasks)
        if (t.id == changed.id) t = changed, hit = true;
      // Items and days share an index because Init builds them in step. The size check covers a
      // build that stopped early and left fewer items than days.
      if (hit && d < m_curDayItems.size() && m_curDayItems[d]) m_curDayItems[d]->Reset(m_data.tasks[d]);
    }
  }
  if (GO* panel = At("DayPanel"))
    if (auto* days = panel->GetComponent<QVDayPanel>()) days->UpdateData(update);
}

void QVSevenTargetWin::DeclareReplies() {
  // The panel is looked up when a reply arrives, not when the handlers are declared.
  auto giftPanel = [this]() -> QVGiftRewardPanel* {
    GO* panel = At("EndGiftPanel");
    return panel ? panel->GetComponent<QVGiftRewardPanel>() : nullptr;
  };
  m_replies.On<protocol::TargetActivityInfoSC>(kInfo, [this](const protocol::TargetActivityInfoSC& msg) { Init(msg); });
  // A refused claim leaves its button as it was before the tap.
  m_replies.On<protocol::TargetActivityGetRewardSC>(
      kGift,
      [this, giftPanel](const protocol::TargetActivityGetRewardSC& msg) {
        // The tiers must be replaced before the panel is initialised, since Init reads them
        // through Gift().
        ReplaceTiers(msg.rewards);
        if (QVGiftRewardPanel* panel = giftPanel()) panel->Init(Gift(), m_totalTask);
        SetGiftRedPoint();
      },
      [giftPanel](const Rsp& rsp) {
        if (QVGiftRewardPanel* panel = giftPanel()) panel->SetLinquBtnState();
        QVReplyTable::ShowRefusal(rsp);
      });
  m_replies.On<protocol::TargetActivityGetTaskRewardSC>(
      kTaskClaim,
      [this](const protocol::TargetActivityGetTaskRewardSC& msg) {
        // Changes only the stored record and the red point. The gift panel picks up the new count
        // the next time it is initialised, and the claimed row is redrawn when a task update
        // brings its new state.
        if (protocol::TargetActivityTopRewardInfo* gift = Gift()) gift->currentCount = msg.currentCount;
        ReplaceTiers(msg.rewards);
        SetGiftRedPoint();
      },
      [this](const Rsp& rsp) {
        // The handler does not know which row sent the claim, so every row shown is allowed to
        // claim again.
        if (GO* days = At("DayPanel"))
          if (auto* panel = days->GetComponent<QVDayPanel>())
            for (auto& row : panel->m_rows)
              if (row) row->AllowClaim();
        QVReplyTable::ShowRefusal(rsp);
      });
  m_replies.On<protocol::TargetActivityTaskUpdateSC>(
      kUpdate, [this](const protocol::TargetActivityTaskUpdateSC& msg) { UpdateTaskData(msg); });
  // New creatures are shown only while the window is.
  m_replies.On<protocol::GetCardsSC>(
      kCards,
      [this](const protocol::GetCardsSC& msg) {
        if (gameObject()->activeInHierarchy()) OnCreatures(msg);
      },
      [this](const Rsp& rsp) {
        if (gameObject()->activeInHierarchy()) QVReplyTable::ShowRefusal(rsp);
      });
}

void QVSevenTargetWin::OnCreatures(const protocol::GetCardsSC& msg) {
  // Card lists that are not additions are ignored, so a plain listing opens no popups.
  if (!msg.isAdd) return;
  auto* creatures = QVCharacterDataMgr::SharedInstance();
  for (const protocol::Card& card : msg.cards) {
    // Each card id is presented once in the life of the window, even if a later reply repeats it.
    if (m_DicCard.count(card.id)) continue;
    m_DicCard[card.id] = card;
    m_PetId = card.id;
    const auto* species = creatures->GetLocalCharacter(static_cast<int64_t>(card.id));
    const std::string name = species ? species->m_name : std::string();
    // The id is captured by value because the callback may run after the message, and the card in
    // it, are gone.
    const int64_t serial = card.id;
    QVGetCharacterWindow::Create(card, name, nullptr, [serial] {
      QVCharacterDataMgr::SharedInstance()->RemovePbCard(serial);
    });
  }
}
