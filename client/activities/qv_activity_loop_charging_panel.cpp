/*
 * Shows the loop recharge activity and lets the player claim its rewards. Create instantiates the
 * panel, takes the first activity of kind 33 and its state from the local store, and hands both to
 * Show, which fills the texts, bar and balls and adds a row per reward drop. A tap on a row sends
 * a claim; a successful answer changes nothing by itself, as the row waits for the state update to
 * bring its new count. Show uses widgets that Awake resolves, so Awake must have run by the time
 * AddComponent returns.
 */
#include "client/activities/qv_activity_loop_charging_panel.h"

#include <fmt/format.h>

#include "client/activities/qv_activity_ing_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using qvui::At;

constexpr int kLoopCharging = 33;
constexpr int kStateUpdate = static_cast<int>(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6503);
// Serves both as the command a row sends and as the id under which it listens for the answer.
constexpr int kClaim = static_cast<int>(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6505);

// An empty handle is skipped, so a prefab without one of the labels loses only that text.
void SetLabel(const engine::Handle<uikit::UILabel>& label, std::string text) {
  if (label) label.Get()->set_text(std::move(text));
}

}  // namespace

// ---- reward row ----

void QVActivityLoopCharingRewardItem::Awake() {
  engine::GameObject* go = gameObject();
  m_receiveBtn = At(go, "ReceiveBtn");
  m_slotsGrid = qvui::Part<uikit::UIGrid>(go, "SlotsGrid");
  m_totalReceiveLabel = qvui::Part<uikit::UILabel>(go, "TotalReceive");
  m_titleLabel = qvui::Part<uikit::UILabel>(go, "Need");
}

void QVActivityLoopCharingRewardItem::Start() {
  qvui::OnClick(m_receiveBtn.Get(), [this](engine::GameObject*) { OnReceiveBtnEvent(); });
}

void QVActivityLoopCharingRewardItem::OnEnable() {
  // Refusals are shown once, by the window and the panel: a row only frees
  // its own claim and takes its own activity's update.
  m_replies
      .OnDone(
          kClaim, [] {},
          [this](const Rsp&) {
            // The answer does not say which row asked, so the flag picks out the one that did.
            // Setting the last count again clears the flag and makes the button usable if claims
            // are still waiting.
            if (m_claiming) UpdateBtnState(m_count);
          })
      .On<protocol::UpdateActivityStateSC>(
          kStateUpdate, [this](const protocol::UpdateActivityStateSC& msg) { UpdateBtnState(msg); }, [](const Rsp&) {})
      .Listen(this);
}

// The handlers capture this, so they must not outlast the row's active time; OnEnable declares
// them again.
void QVActivityLoopCharingRewardItem::OnDisable() { m_replies.Stop(); }

void QVActivityLoopCharingRewardItem::Show(int activityId, int index, const protocol::DropItems& bundle,
                                           const protocol::ActivityState* state, int threshold) {
  m_index = index;
  m_activityId = activityId;
  engine::GameObject* grid = m_slotsGrid ? m_slotsGrid.Get()->gameObject() : nullptr;
  // Slots are only added, never cleared, so a row expects a single Show.
  for (const protocol::ItemMsg& item : bundle.rewardItems)
    if (grid) QVUIItemReviewSlot::Create(grid, {0, 0, 0}, false, std::make_shared<protocol::ItemMsg>(item), false);
  if (state) {
    const size_t i = static_cast<size_t>(index);
    // A state with fewer entries than there are rows counts as no claims waiting, which leaves the
    // button unusable.
    UpdateBtnState(i < state->awardState.size() ? state->awardState[i] : 0);
  }
  SetLabel(m_titleLabel, uikit::Localization::Format("CRYSTAL_REWARD_TITLE", threshold));
  if (m_slotsGrid) m_slotsGrid.Get()->Reposition();
}

void QVActivityLoopCharingRewardItem::UpdateBtnState(int count) {
  m_count = count;
  // Each new count ends a pending claim, whether it comes from an update, from a refusal or from
  // Show.
  m_claiming = false;
  SetLabel(m_totalReceiveLabel, std::to_string(count));
  uikit::UIButton::SetUIButtonUsable(m_receiveBtn.Get(), count > 0);
}

void QVActivityLoopCharingRewardItem::UpdateBtnState(const protocol::UpdateActivityStateSC& update) {
  if (!update.activityState || update.activityState->activityId != m_activityId) return;
  const auto& states = update.activityState->awardState;
  // An update too short to cover this row is ignored, so the count on show and a pending claim
  // stay as they are.
  if (static_cast<size_t>(m_index) < states.size()) UpdateBtnState(states[static_cast<size_t>(m_index)]);
}

void QVActivityLoopCharingRewardItem::OnReceiveBtnEvent() {
  if (m_claiming) return;
  m_claiming = true;
  protocol::GetActivityAwardCS req;
  req.activityId = m_activityId;
  // The request counts rewards from 1 while awardState is indexed from 0: the row at index 0
  // claims award 1.
  req.awardIndex = m_index + 1;
  QVActivityIngMgr::awlyersActivity() = m_activityId;
  QVActivityIngMgr::awlyersNum() = m_index + 1;
  // Unusable until the update for this row arrives: one claim per tap.
  uikit::UIButton::SetUIButtonUsable(m_receiveBtn.Get(), false);
  HttpMgr::HttpCmdWaitingRequest(kClaim, req);
}

// ---- panel ----

QVActivityLoopChargingPanel* QVActivityLoopChargingPanel::Create() {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  engine::GameObject* area = parent ? parent->Find("QVActivityIng/ActivityShow") : nullptr;
  engine::GameObject* asset = engine::Resources::Load(kAsset);
  if (!area || !asset) {
    engine::Debug::LogError(std::string("QVActivityLoopChargingPanel: no ") + (asset ? "window panel area" : kAsset));
    return nullptr;
  }
  engine::GameObject* go = QVUISystem::InstantiateObject(asset, area);
  go->transform().localPosition = {195, -60, 0};
  go->transform().localScale = {1, 1, 1};
  auto* panel = go->AddComponent<QVActivityLoopChargingPanel>();

  QVLocalActivityDataMgr* store = QVLocalActivityDataMgr::Instance();
  const protocol::Activity* activity = nullptr;
  if (const auto& list = store->GetActivityListData())
    for (const protocol::Activity& a : list->activityList)
      if (a.activityType == kLoopCharging) {
        activity = &a;
        break;
      }
  const protocol::ActivityState* state = nullptr;
  if (const auto& states = store->GetActivityStates(); states && activity)
    for (const protocol::ActivityState& s : states->activityState)
      if (s.activityId == activity->activityId) {
        state = &s;
        break;
      }
  if (!activity || !state) {
    engine::Debug::LogWarning(std::string("QVActivityLoopChargingPanel: no stored loop-recharge ") +
                              (activity ? "state" : "activity") + "; the panel stays empty");
    return panel;
  }
  panel->Show(*activity, state);
  return panel;
}

void QVActivityLoopChargingPanel::Awake() {
  engine::GameObject* go = gameObject();
  // Named apart from a title: the events window's own names the screen.
  m_titleLabel = qvui::Part<uikit::UILabel>(go, "Name");
  m_timeLabel = qvui::Part<uikit::UILabel>(go, "Time");
  m_descLabel = qvui::Part<uikit::UILabel>(go, "Desc");
  m_tipLabel = qvui::Part<uikit::UILabel>(go, "Tip");
  m_totalCrystalLabel = qvui::Part<uikit::UILabel>(go, "TotalCrystal");
  m_currProgressLabel = qvui::Part<uikit::UILabel>(go, "CurrProgress");
  m_uiSliderCS = qvui::Part<uikit::UIProgressBar>(go, "Slider");
  m_ballGrid = qvui::Part<uikit::UIGrid>(go, "BallGrid");
  m_ballSpriteGo = At(go, "BallSprite");
  m_rewardItemPref = At(go, "RewardItem");
  m_uiTableCS = qvui::Part<uikit::UITable>(go, "RewardTable");
  // One popup for a refused update, whatever the number of rows.
  m_replies.OnDone(kStateUpdate, [] {}).Listen(this);
}

// Listening starts in Awake and ends here, so unlike the rows the panel keeps listening while it
// is disabled.
void QVActivityLoopChargingPanel::OnDestroy() { m_replies.Stop(); }

void QVActivityLoopChargingPanel::Show(const protocol::Activity& activity, const protocol::ActivityState* state) {
  uikit::UIProgressBar* bar = m_uiSliderCS.Get();
  if (state) SetLabel(m_totalCrystalLabel, uikit::Localization::Format("ACTIVITY_TITLE_6", state->progress));
  int cycle = 0;
  // The cycle length is the last positive threshold, so trailing zeros in the list are passed
  // over.
  for (auto it = activity.rewardRequire.rbegin(); it != activity.rewardRequire.rend(); ++it)
    if (*it > 0) {
      cycle = *it;
      break;
    }
  const int progress = state ? state->progress : 0;
  // With thresholds 100, 300, 500 and a progress of 1250, the cycle is 500 and d is 250; the first
  // threshold not below it is 300, so the bar shows 250/300 and the label 300. At exactly 500, d
  // is 0 and the bar starts again at 0/100. Without a positive threshold there is no cycle, and
  // the division by zero is avoided.
  const int d = cycle > 0 ? progress % cycle : progress;
  for (int c : activity.rewardRequire)
    if (c >= d) {
      // A threshold of zero or less cannot be a divisor; having been reached already, it shows a
      // full bar.
      if (bar && c > 0) bar->set_value(static_cast<float>(d) / static_cast<float>(c));
      else if (bar) bar->set_value(1);
      SetLabel(m_currProgressLabel, std::to_string(c));
      break;
    }
  SetLabel(m_titleLabel, uikit::EscapeMarkup(activity.activityName.value_or("")));  // the server's texts
  SetLabel(m_timeLabel, uikit::EscapeMarkup(activity.activityDateDescription.value_or("")));
  SetLabel(m_descLabel, uikit::EscapeMarkup(activity.activityIntro.value_or("")));
  SetLabel(m_tipLabel, uikit::EscapeMarkup(activity.activityTips.value_or("")));
  CreateBallList(activity.activitySpeArgs);
  if (state) {
    bool greyed = false;
    // Balls from index ext - 1 on turn grey: with ext 3, the first two keep their colour and the
    // third onwards are grey.
    for (size_t i = 0; i < m_ballSpriteList.size(); ++i)
      if (static_cast<int>(i) >= state->ext - 1)
        if (uikit::UISprite* ball = m_ballSpriteList[i].Get()) {
          ball->SetGray();
          greyed = true;
        }
    // No grey ball means that the cycles are used up, so the full bar replaces the fraction set
    // above.
    if (!greyed && bar) bar->set_value(1);
  } else if (bar) {
    bar->set_value(1);
  }
  engine::GameObject* table = m_uiTableCS ? m_uiTableCS.Get()->gameObject() : nullptr;
  engine::GameObject* rowAsset = m_rewardItemPref.Get();
  // The texts, bar and balls are already filled here; only the rows are left out.
  if (!table || !rowAsset) return engine::Debug::LogError("QVActivityLoopChargingPanel: no reward table or row template");
  for (size_t i = 0; i < activity.rewardDrops.size(); ++i) {
    engine::GameObject* go = QVUISystem::InstantiateObject(rowAsset, table);
    go->transform().localScale = {1, 1, 1};
    go->set_name(fmt::format("RewardItem_{:02d}", i));
    go->SetActive(true);
    auto* row = go->AddComponent<QVActivityLoopCharingRewardItem>();
    // A reward without a matching threshold is still shown, with 0 in its title.
    const int threshold = i < activity.rewardRequire.size() ? activity.rewardRequire[i] : 0;
    row->Show(activity.activityId, static_cast<int>(i), activity.rewardDrops[i], state, threshold);
  }
  m_uiTableCS.Get()->Reposition();
}

void QVActivityLoopChargingPanel::CreateBallList(int count) {
  // The old balls are destroyed at once rather than at the end of the frame, so they never share
  // the grid with the new ones.
  for (auto& ball : m_ballSpriteList)
    if (ball) engine::DestroyImmediate(ball.Get()->gameObject());
  m_ballSpriteList.clear();
  engine::GameObject* grid = m_ballGrid ? m_ballGrid.Get()->gameObject() : nullptr;
  engine::GameObject* asset = m_ballSpriteGo.Get();
  if (!grid || !asset) return;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* go = QVUISystem::InstantiateObject(asset, grid);
    go->SetActive(true);
    go->transform().localPosition = {0, 0, 0};
    go->transform().localScale = {1, 1, 1};
    m_ballSpriteList.emplace_back(go->GetComponent<uikit::UISprite>());
  }
}
