/*
 * Shows the results of a batch of sweep runs as rows revealed one at a time. QVSweep::Create
 * stores the reply, StartSweep builds a row per result, and StartResult takes the next row from
 * the queue and starts its timer. The row pops its objects in turn and reports to RowDone, which
 * schedules StartResult again; the last row brings up the confirm button. Both classes reach the
 * lists, the reply and the last known level through Owner, so this state lives outside the window.
 * A tap on the cover can replace the reveal with a full rebuild.
 */
#include "client/core/qv_screens.h"
#include "client/pve/qv_sweep.h"

#include <fmt/format.h>

#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_pve_widgets.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_widget_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/tween/tween.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

namespace {

// Rewards with these two item ids go into a row's totals in StartSweep and get no slot of their
// own.
constexpr std::int32_t kGold = 100000001;
constexpr std::int32_t kExp = 100000004;
constexpr const char* kOwner = "QVSweep";

// The lists the prepare window owns; a stand-in when none is open.
struct Lists {
  std::vector<engine::Handle<engine::GameObject>>* rewards;
  // Rows still waiting for their reveal. StartResult takes them from the front, while rows keeps
  // the full set for counting and clean-up.
  std::vector<engine::Handle<engine::GameObject>>* queued;
  std::vector<engine::Handle<engine::GameObject>>* rows;
  std::optional<protocol::StartWipeSC>* reply;
  // LevelCheck writes the new level back through this pointer, so the owner's value moves on with
  // the player.
  std::int32_t* lastLv;
};

struct StandIn {
  std::vector<engine::Handle<engine::GameObject>> rewards, queued, rows;
  std::optional<protocol::StartWipeSC> reply;
  std::int32_t lastLv = 0;
};
StandIn& Alone() {
  static StandIn standIn;
  return standIn;
}

// Looked up afresh by the methods that need it: the pointers lead into the prepare window while
// one is open and would dangle once it is gone.
Lists Owner() {
  if (QVInstancePrepareWindow* w = QVInstancePrepareWindow::GetInstance())
    return {&w->m_sweepRewardList, &w->m_sweepResultList, &w->m_sweepResultList_, &w->m_startWipe, &w->m_lastAccountLv};
  StandIn& a = Alone();
  return {&a.rewards, &a.queued, &a.rows, &a.reply, &a.lastLv};
}

void SetCollider(engine::GameObject* go, bool on) {
  if (auto* box = go ? go->GetComponent<uikit::BoxCollider>() : nullptr) box->set_enabled(on);
}

void Activate(const engine::Handle<engine::GameObject>& go, bool on = true) {
  if (go) go->SetActive(on);
}

// The level check of both classes: a level gained opens the level-up window once.
void LevelCheck(std::int32_t lastLv) {
  const std::int32_t now = QVPlayer::sharedInstance()->GetLv();
  // With 11 stored and the player now at 12, the window opens and 12 is written to the owner; the
  // next check finds 12 >= 12 and returns.
  if (lastLv >= now) return;
  QVScreens::Get().OpenAccountUpgrade();
  *Owner().lastLv = now;
}

}  // namespace

QVSweep* QVSweep::m_self = nullptr;

void QVSweep::ResetStandIn(std::int32_t lastAccountLv) {
  // Assigning over the static object keeps its address, so pointers taken from Owner earlier still
  // lead to the emptied lists.
  Alone() = StandIn{};
  Alone().lastLv = lastAccountLv;
}

const std::vector<engine::Handle<engine::GameObject>>& QVSweep::Rows() { return *Owner().rows; }

// ---- a row ----

void QVSweepItem::Awake() {
  // The timers find these methods by name, so the strings must match those given to Invoke,
  // InvokeRepeating and CancelInvoke.
  BindMethod("DelayEffect", &QVSweepItem::DelayEffect);
  BindMethod("StartMoveResult", &QVSweepItem::StartMoveResult);
  engine::GameObject* r = gameObject();
  m_goldLabel = qvui::Part<uikit::UILabel>(r, "GoldLabel", kOwner);
  m_expLabel = qvui::Part<uikit::UILabel>(r, "ExpLabel", kOwner);
  m_sweepNumLabel = qvui::Part<uikit::UILabel>(r, "SweepNumLabel", kOwner);
  m_addGold = qvui::Child(r, "AddGold", kOwner);
  m_addExp = qvui::Child(r, "AddExp", kOwner);
  m_sweepRewardNode = qvui::Part<uikit::UIGrid>(r, "RewardNode", kOwner);
  m_nullItemSate = qvui::Child(r, "NullItemState", kOwner);
}

// Has to run after StartSweep has filled the totals and m_rewardItemList, because they are read
// here once.
void QVSweepItem::Start() {
  if (m_goldLabel) m_goldLabel->set_text("X " + std::to_string(m_goldNum));
  if (m_expLabel) m_expLabel->set_text("X " + std::to_string(m_expNum));
  if (m_sweepNumLabel) m_sweepNumLabel->set_text(uikit::Localization::Format("SWEEP_COUNT", m_sweepNum));
  // A working copy that DelayEffect empties, while m_rewardItemList stays whole for ShowAll. The
  // two markers go in last, so a row without rewards still has two entries to pop and reaches
  // RowDone.
  m_revealList = m_rewardItemList;
  if (m_rewardItemList.empty()) Activate(m_nullItemSate);
  m_revealList.push_back(m_addGold);
  m_revealList.push_back(m_addExp);
}

void QVSweepItem::_DelayEffect() { InvokeRepeating("DelayEffect", kStep, kStep); }
void QVSweepItem::Stop_DelayEffect() { CancelInvoke("DelayEffect"); }
void QVSweepItem::StopStartMoveResult() { CancelInvoke("StartMoveResult"); }

// Pops one object per tick. Three slots and two markers take five ticks, 0.5 s, and the fifth also
// calls RowDone, since the empty check comes after the pop.
void QVSweepItem::DelayEffect() {
  if (!m_revealList.empty()) {
    engine::Handle<engine::GameObject> head = m_revealList.front();
    m_revealList.erase(m_revealList.begin());
    if (head) {
      auto* tween = head->GetComponent<tween::TweenScale>();
      if (!tween) tween = head->AddComponent<tween::TweenScale>();
      tween->from = {1.5f, 1.5f, 1.5f};
      // A training creature's cell settles smaller, and flat.
      tween->to = head->GetComponent<QVUITrainingCharacterSlot>() ? engine::Vector3{0.8f, 0.8f, 0} : engine::Vector3::one();
      tween->ease = tween::EaseType::easeInOutQuad;
      // Twice the step between pops, so one object is still shrinking when the next appears.
      tween->duration = 0.2f;
      // Put back to the 1.5 scale before the object is activated, so it does not show at its final
      // size first. A tween the object already had needs the reset as well.
      tween->ResetToBeginning();
      tween->PlayForward();
      head->SetActive(true);
    }
  }
  if (!m_revealList.empty()) return;
  // Stopped before reporting, or the repeating timer would report the same row again one step
  // later.
  Stop_DelayEffect();
  if (QVSweep* window = QVSweep::GetInstance()) window->RowDone(*this);
}

// Moves the shared grid, not this row, 100 units up from where it stands at the time of the call,
// so the moves of successive rows add up.
void QVSweepItem::StartMoveResult() {
  QVSweep* window = QVSweep::GetInstance();
  if (!window || !window->m_sweepGrid) return;
  engine::GameObject* grid = window->m_sweepGrid->gameObject();
  const engine::Vector3 at = grid->transform().localPosition;
  QVMoveTowards::Create(grid, 500, 0, {at.x, at.y + 100, 0}, nullptr, true);
}

void QVSweepItem::AddgradeLvPanel(std::int32_t lastLv) { LevelCheck(lastLv); }

void QVSweepItem::ShowAll() {
  Activate(m_addGold);
  Activate(m_addExp);
  for (auto& slot : m_rewardItemList) Activate(slot);
  SetCollider(gameObject(), true);
}

// ---- the window ----

QVSweep* QVSweep::Create(const protocol::StartWipeSC& reply, engine::GameObject* parent) {
  qvui::RegisterWidgetKinds();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, kOwner);
  if (!go) return nullptr;
  if (parent) go->SetParent(parent);
  go->transform().localPosition = {0, -42, 0};
  go->transform().localScale = {1, 1, 1};
  auto* window = go->AddComponent<QVSweep>();
  // The handles used below are filled in Awake, which has to have run by then.
  go->SetActive(true);
  const bool one = reply.wipeResults.size() == 1;
  Activate(window->m_oneSweepState, one);
  Activate(window->m_moreSweepState, !one);
  if (window->m_confirmBtn) window->m_confirmBtn->transform().localPosition = one ? engine::Vector3{-80, -6, 0} : engine::Vector3{0, -180, 0};
  // The flag starts out true, so with a single run a cover tap closes the window at once.
  // Otherwise it stays false until DelayTenSweepPos has set the final layout.
  if (!one) window->stopAnimation = false;
  *Owner().reply = reply;
  window->StartSweep(reply);
  window->StartResult();
  // Nothing to reveal: the way out at once.
  if (reply.wipeResults.empty()) window->ShowConfirm();
  return window;
}

void QVSweep::Awake() {
  BindMethod("StartResult", &QVSweep::StartResult);
  BindMethod("DelaySweepGridPos", &QVSweep::DelaySweepGridPos);
  BindMethod("DelayTenSweepPos", &QVSweep::DelayTenSweepPos);
  engine::GameObject* r = gameObject();
  m_confirmBtn = qvui::Child(r, "ConfirmBtn", kOwner);
  m_sweepAgainBtn = qvui::Child(r, "SweepAgainBtn", kOwner);
  m_coverSprite = qvui::Child(r, "Cover", kOwner);
  m_sweepScrollView = qvui::Part<uikit::UIPanel>(r, "ScrollView", kOwner);
  m_sweepGrid = qvui::Part<uikit::UIGrid>(r, "ScrollView/Grid", kOwner);
  m_oneSweepState = qvui::Child(r, "OneSweepState", kOwner);
  m_moreSweepState = qvui::Child(r, "MoreSweepState", kOwner);
  m_self = this;
}

void QVSweep::OnEnable() { m_self = this; }

void QVSweep::Start() {
  m_self = this;
  qvui::OnClick(m_confirmBtn.Get(), [this] { ConfirmListen(); });
  qvui::OnClick(m_sweepAgainBtn.Get(), [this] { SweepAgainListen(); });
  qvui::OnClick(m_coverSprite.Get(), [this] { CoverListen(); });
}

void QVSweep::OnDestroy() {
  // A newer window may have taken over m_self before this one is destroyed, and its registration
  // must stay.
  if (m_self == this) m_self = nullptr;
}

void QVSweep::StartSweep(const protocol::StartWipeSC& reply) {
  Lists lists = Owner();
  engine::GameObject* rowTpl = engine::Resources::Load(kRowAsset);
  // Without the row asset or the grid no row is added and the lists stay as they were.
  if (!rowTpl || !m_sweepGrid) {
    engine::Debug::LogError(std::string(kOwner) + ": missing row asset \"" + kRowAsset + "\" or grid");
    return;
  }
  for (std::size_t i = 0; i < reply.wipeResults.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(rowTpl);
    if (!go) break;
    if (m_sweepScrollView) m_sweepScrollView->gameObject()->transform().localPosition = {0, 35, 0};
    go->SetParent(m_sweepGrid->gameObject());
    go->transform().localPosition = {0, 0, 0};
    go->transform().localScale = {1, 1, 1};
    go->set_name("row" + std::to_string(i));
    auto* row = go->AddComponent<QVSweepItem>();
    go->SetActive(true);
    // Off during the reveal. With several rows RowDone switches the colliders on after the last
    // one; after a skip ShowAll does it.
    SetCollider(go, false);
    lists.queued->emplace_back(go);
    lists.rows->emplace_back(go);
    m_sweepGrid->Reposition();
    row->m_sweepNum = static_cast<std::int32_t>(i) + 1;
    const auto& rewards = reply.wipeResults[i].reward;
    for (std::size_t j = 0; j < rewards.size(); ++j) {
      const protocol::ItemMsg& item = rewards[j];
      if (item.itemId == kGold) {
        row->m_goldNum = item.itemCount;
        continue;
      }
      if (item.itemId == kExp) {
        row->m_expNum = item.itemCount;
        continue;
      }
      if (QVItemDataMgr::IsCard(item.itemId)) {
        InstantiatePetCard(*row, item.itemId);
        continue;
      }
      engine::GameObject* slotGo =
          row->m_sweepRewardNode ? QVUIItemRewardSlot::Create(item.itemId, item.itemCount, row->m_sweepRewardNode->gameObject()) : nullptr;
      if (!slotGo) continue;
      // Zero padding keeps name order equal to reward order, slot002 before slot010. j also counts
      // the gold, experience and card entries, so the numbers can have gaps.
      slotGo->set_name(fmt::format("slot{:03d}", j));
      if (auto* slot = slotGo->GetComponent<QVUIItemRewardSlot>()) {
        slot->m_slotIndex = static_cast<std::int32_t>(j);
        slot->HideAmountLabel(true);
        if (slot->m_nameLabel) {
          // The name label carries the count, such as "x5", put through the quality formatting; an
          // item without local info counts as quality 0.
          const auto* info = QVItemDataMgr::GetLocalItemInfo(item.itemId);
          slot->m_nameLabel->set_text(
              QVItemDataMgr::GetItemNameByQuality("x" + std::to_string(item.itemCount), info ? info->m_qulity : 0));
        }
      }
      slotGo->SetActive(false);
      row->m_rewardItemList.emplace_back(slotGo);
      lists.rewards->emplace_back(slotGo);
      row->m_sweepRewardNode->Reposition();
    }
  }
}

// Cards show their name where other items show a count. Without local info the label keeps its
// text, but the slot still joins the reveal.
void QVSweep::InstantiatePetCard(QVSweepItem& row, std::int32_t itemId) {
  if (!row.m_sweepRewardNode) return;
  engine::GameObject* slotGo = QVUIItemRewardSlot::Create(itemId, 1, row.m_sweepRewardNode->gameObject());
  if (!slotGo) return;
  if (auto* slot = slotGo->GetComponent<QVUIItemRewardSlot>()) {
    slot->HideAmountLabel(true);
    const auto* info = QVItemDataMgr::GetLocalItemInfo(itemId);
    if (slot->m_nameLabel && info) slot->m_nameLabel->set_text(QVItemDataMgr::GetItemNameByQuality(info->m_name, info->m_qulity));
  }
  slotGo->SetActive(false);
  row.m_rewardItemList.emplace_back(slotGo);
  Owner().rewards->emplace_back(slotGo);
}

// Skips handles whose row is gone, then starts the first live one. RowDone schedules this after
// the last row too, where the empty queue ends the chain.
void QVSweep::StartResult() {
  auto& queued = *Owner().queued;
  while (!queued.empty() && !queued.front()) queued.erase(queued.begin());
  if (queued.empty()) return;
  engine::GameObject* go = queued.front().Get();
  queued.erase(queued.begin());
  go->SetActive(true);
  if (auto* row = go->GetComponent<QVSweepItem>()) row->_DelayEffect();
}

void QVSweep::NextSweepResult() { Invoke("StartResult", 0.1f); }

void QVSweep::RowDone(QVSweepItem& row) {
  Lists lists = Owner();
  const auto& rows = *lists.rows;
  const auto n = static_cast<std::int64_t>(rows.size());
  std::int64_t p = -1;
  for (std::int64_t i = 0; i < n; ++i)
    if (rows[static_cast<std::size_t>(i)].Get() == row.gameObject()) p = i;
  // Middle rows scroll the list. With ten rows these are indices 2 to 8, 700 units in total; the
  // first two and the last leave it in place.
  if (n > 0 && 1 < p && p < n - 1) row.Invoke("StartMoveResult", 0.01f);
  NextSweepResult();
  if (n == 1) {
    // Drops just the handles; the slots stay on show under their rows.
    lists.rewards->clear();
    ShowConfirm();
    Activate(m_sweepAgainBtn);
    row.AddgradeLvPanel(*lists.lastLv);
  } else if (p == n - 1) {
    lists.rewards->clear();
    ShowConfirm();
    AddgradeLvPanel(*lists.lastLv);
    for (const auto& r : rows) SetCollider(r.Get(), true);
  }
}

void QVSweep::ShowConfirm() { Activate(m_confirmBtn); }

void QVSweep::AddgradeLvPanel(std::int32_t lastLv) { LevelCheck(lastLv); }

// Cancels a row's timers before destroying it, so no pop or move fires for a row on its way out.
// The grid then returns to its starting height, undoing the scrolling.
void QVSweep::ClearSweepPrefreb() {
  Lists lists = Owner();
  for (auto& h : *lists.rows) {
    if (!h) continue;
    if (auto* row = h->GetComponent<QVSweepItem>()) {
      row->Stop_DelayEffect();
      row->StopStartMoveResult();
    }
    engine::Destroy(h.Get());
  }
  lists.rows->clear();
  lists.queued->clear();  // the same rows, destroyed above
  qvui::DestroyAllLater(*lists.rewards);
  if (m_sweepGrid) m_sweepGrid->gameObject()->transform().localPosition = {0, 40, 0};
}

// The rows are cleared first because their lists belong to Owner and would outlast this window.
void QVSweep::ConfirmListen() {
  ClearSweepPrefreb();
  if (QVInstancePrepareWindow* w = QVInstancePrepareWindow::GetInstance()) w->ResetSweepButtons();
  engine::Destroy(gameObject());
}

// ConfirmListen already gives up this window, so from there on the work goes through the prepare
// window and no member of this object is used.
void QVSweep::SweepAgainListen() {
  ConfirmListen();
  if (QVInstancePrepareWindow* w = QVInstancePrepareWindow::GetInstance()) w->SweepbtnListen();
}

// Closes the window once the animation is over, skips it with kSkipRows rows or more, and
// otherwise ignores the tap. Clearing leaves zero rows, so a second tap during the 0.1 s before
// the rebuild does nothing.
void QVSweep::CoverListen() {
  const std::size_t n = Owner().rows->size();
  if (stopAnimation) {
    ConfirmListen();
  } else if (n >= static_cast<std::size_t>(kSkipRows)) {
    ClearSweepPrefreb();
    _DelaySweepGridPos();
  }
}

void QVSweep::_DelaySweepGridPos() { Invoke("DelaySweepGridPos", 0.1f); }

void QVSweep::DelaySweepGridPos() {
  Lists lists = Owner();
  if (*lists.reply) StartSweep(**lists.reply);
  for (const auto& h : *lists.rows)
    if (auto* row = h ? h->GetComponent<QVSweepItem>() : nullptr) row->ShowAll();
  // StartSweep has queued the new rows again, so a StartResult still pending would replay the
  // reveal over rows already shown in full.
  CancelInvoke("StartResult");
  ShowConfirm();
  AddgradeLvPanel(*lists.lastLv);
  Invoke("DelayTenSweepPos", 0.4f);
}

void QVSweep::DelayTenSweepPos() {
  if (m_sweepScrollView) {
    m_sweepScrollView->gameObject()->transform().localPosition = {0, 35, 0};
    m_sweepScrollView->clipOffset = {0, 4};
  }
  if (m_sweepGrid) {
    m_sweepGrid->gameObject()->transform().localPosition = {0, 804, 0};
    m_sweepGrid->Reposition();
  }
  // Set last: from here a cover tap means confirm.
  stopAnimation = true;
}
