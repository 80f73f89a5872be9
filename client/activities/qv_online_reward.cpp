/*
 * Runs the online-time gift: a button that counts down to the next gift and a window that shows
 * the reward tiers and claims the current one. The server's 6305 reply gives the button a
 * remaining time, which it stores with the moment of arrival; both count-downs work from that
 * pair, so the window depends on the button for its time. A claim goes out from the window, but
 * its 6306 reply comes back to the button, which stores the next state and then refreshes the
 * window. The button must therefore take new times before the window is shown again.
 */
#include "client/activities/qv_online_reward.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/ui/qv_widget_paths.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

constexpr int kInfo = static_cast<int>(ProtocolId::E_GET_ONLINE_REWARD_INFO_6305);
constexpr int kClaim = static_cast<int>(ProtocolId::E_GET_ONLINE_REWARD_6306);

float Now() { return engine::Time::realtimeSinceStartup(); }

// The third value is the seconds left over, so 125 ends in 5.
std::string CountDownText(int left) {
  const int hours = left / QVOnLineRewardBtn::CST_COUNT_DOWN_VAL;
  const int minutes = (left % QVOnLineRewardBtn::CST_COUNT_DOWN_VAL) / 60;
  return uikit::Localization::Format("COUNT_DOWN", hours, minutes, left % 60);
}

void SetLabel(const engine::Handle<uikit::UILabel>& label, std::string text) {
  if (label) label->set_text(std::move(text));
}

}  // namespace

// Truncates toward zero, so 10 seconds less 3.4 elapsed gives 6, and everything between 1 and -1
// gives 0. The result turns negative only a whole second past the end, and both count-downs take
// that as the sign that the gift is ready.
int QVOnLineSecondsLeft(int remaining, float elapsed) {
  return static_cast<int>(std::trunc(static_cast<double>(remaining) - static_cast<double>(elapsed)));
}

namespace {
// Real seconds until QVOnLineSecondsLeft changes: the labels change only
// then, so the count-downs sleep between changes instead of waking every
// frame. Below one second the count stays 0 until a whole second past zero.
float SecondsToNextChange(int remaining, float elapsed) {
  // With 6.6 seconds left the wait is 0.6; with 0.4 left it is 1.4, which ends at -1. On a whole
  // number the wait would be 0, and the small minimum lets time move on so that the loop cannot
  // spin.
  const double x = static_cast<double>(remaining) - static_cast<double>(elapsed);
  const double wait = x >= 1 ? x - std::floor(x) : x + 1;
  return static_cast<float>(std::max(wait, 0.001));
}
}  // namespace

// ---- button ----

engine::Handle<QVOnLineRewardBtn> QVOnLineRewardBtn::s_instance;

void QVOnLineRewardBtn::Awake() {
  s_instance = this;
  countDownLabel = qvui::Part<uikit::UILabel>(gameObject(), "CountDownLabel");
  effGo = qvui::At(gameObject(), "EffGo");
  qvui::OnClick(gameObject(), [this](engine::GameObject* go) { OpenOnlineRewardWindow(go); });
  m_replies
      .On<protocol::OnlineGiftInfoSC>(kInfo,
                                      [this](const protocol::OnlineGiftInfoSC& msg) {
                                        // No more gifts today: the button hides, and no count-down
                                        // is started for it.
                                        if (msg.isOverToday) return gameObject()->SetActive(false);
                                        SetOnlineInfo(msg);
                                      })
      .On<protocol::GetOnlineGiftSC>(
          kClaim, [this](const protocol::GetOnlineGiftSC& msg) { OnClaimed(msg); },
          [this](const Rsp& rsp) {
            // A refused claim frees the window's claim button again.
            if (QVOnLineRewardWindow* window = Window(); window && m_CurrentOnlineInfo)
              window->Show(m_CurrentOnlineInfo->progress);
            QVReplyTable::ShowRefusal(rsp);
          })
      .Listen(this);
  if (QVAppManager::IsApCheck()) gameObject()->SetActive(false);
}

// Asks for the current gift state; the replies were subscribed in Awake, so the answer finds its
// handler.
void QVOnLineRewardBtn::Start() { HttpMgr::HttpCmdWaitingRequest(kInfo, int32_t{0}); }

void QVOnLineRewardBtn::OnDestroy() {
  // The reply handlers hold this object's pointer, so they must be gone before it is.
  m_replies.Stop();
}

// The window destroys itself on closing without telling the button, so it is looked up through the
// handle each time and callers must expect null.
QVOnLineRewardWindow* QVOnLineRewardBtn::Window() const {
  engine::GameObject* go = m_OnLineWindow.Get();
  return go ? go->GetComponent<QVOnLineRewardWindow>() : nullptr;
}

void QVOnLineRewardBtn::OpenOnlineRewardWindow(engine::GameObject*) {
  if (!m_CurrentOnlineInfo) return engine::Debug::LogWarning("QVOnLineRewardBtn: no gift state yet; nothing opens");
  QVOnLineRewardWindow* window = QVOnLineRewardWindow::Create(m_CurrentOnlineInfo->progress);
  m_OnLineWindow = window ? window->gameObject() : nullptr;
}

void QVOnLineRewardBtn::SetOnlineInfo(const protocol::OnlineGiftInfoSC& info) {
  m_CurrentOnlineInfo = info;
  // The arrival time and the remaining time belong together: the seconds left are always the
  // second less what has passed since the first.
  m_lastRealTime = Now();
  m_RemainingTime = info.timeRemaining;
  // A new state can arrive while the old count-down sleeps; without the stop, two loops would
  // write the same label.
  StopCoroutine("PrepareCountDown");
  StartCoroutine("PrepareCountDown", PrepareCountDown());
}

void QVOnLineRewardBtn::SendReceiveRewardMessage() {
  if (!m_CurrentOnlineInfo) return;
  protocol::GetOnlineGiftCS msg;
  msg.progress = m_CurrentOnlineInfo->progress;
  HttpMgr::HttpCmdWaitingRequest(kInfo, msg);
}

engine::Routine QVOnLineRewardBtn::PrepareCountDown() {
  for (;;) {
    m_elapsedTime = Now() - m_lastRealTime;
    const int left = QVOnLineSecondsLeft(m_RemainingTime, m_elapsedTime);
    // The loop ends once the gift is ready; the next SetOnlineInfo() starts it again.
    if (left < 0) {
      SetLabel(countDownLabel, qvui::T("PROMPTLY_GET"));
      if (effGo) effGo->SetActive(true);
      co_return;
    }
    SetLabel(countDownLabel, CountDownText(left));
    co_await engine::WaitForSecondsRealtime(SecondsToNextChange(m_RemainingTime, m_elapsedTime));
  }
}

// Handles the three outcomes of an accepted claim: no next state, so it is asked for; progress -1,
// so all gifts are taken and button and window go away; otherwise the next gift begins.
void QVOnLineRewardBtn::OnClaimed(const protocol::GetOnlineGiftSC& msg) {
  if (!msg.next) {
    // Nothing says what comes next: ask for the current gift again.
    engine::Debug::LogWarning("QVOnLineRewardBtn: the gift claim carries no next state; asking for it");
    return HttpMgr::HttpCmdWaitingRequest(kInfo, int32_t{0});
  }
  if (msg.next->progress == -1) {
    gameObject()->SetActive(false);
    if (engine::GameObject* window = m_OnLineWindow.Get()) engine::Destroy(window);
    m_OnLineWindow.Reset();
    return QVPopupWindow::ShowPopupWindow(qvui::T("ALL_RECEIVE"));
  }
  // PrepareCountDown() only ever switches the effect on, so it is cleared here before the next
  // count-down starts.
  if (effGo) effGo->SetActive(false);
  SetOnlineInfo(*msg.next);
  // Comes after SetOnlineInfo(), because the window reads its time from the button and would
  // otherwise still see the finished gift's.
  if (QVOnLineRewardWindow* window = Window()) window->Show(msg.next->progress);
}

// ---- window ----

QVOnLineRewardWindow* QVOnLineRewardWindow::Create(int onLineTime) {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVOnLineRewardWindow");
  if (!go) return nullptr;
  go->transform().localPosition = engine::Vector3{0, 3000, 0};
  go->transform().localScale = engine::Vector3::one();
  QVOnLineRewardWindow* window = go->GetComponent<QVOnLineRewardWindow>();
  if (!window) window = go->AddComponent<QVOnLineRewardWindow>();
  window->Show(onLineTime);
  return window;
}

void QVOnLineRewardWindow::Awake() {
  engine::GameObject* root = gameObject();
  countDownLabel = qvui::Part<uikit::UILabel>(root, "CountDownLabel");
  tipsLabel = qvui::Part<uikit::UILabel>(root, "TipsLabel");
  otherLabel = qvui::Part<uikit::UILabel>(root, "OtherLabel");
  rewardGrid = qvui::At(root, "RewardGrid");
  receiveBtn = qvui::At(root, "ReceiveBtn");
  receiveBgSprite = qvui::Part<uikit::UISprite>(root, "ReceiveBtn");
  receiveBoxCillider = qvui::Part<uikit::BoxCollider>(root, "ReceiveBtn");
  receiveLabel = qvui::Part<uikit::UILabel>(root, "ReceiveBtn/Label");
  leftBtn = qvui::At(root, "LeftBtn");
  rightBtn = qvui::At(root, "RightBtn");
  bgClose = qvui::At(root, "BgClose");
  closeBtn = qvui::At(root, "CloseBtn");
  qvui::OnClick(receiveBtn.Get(), [this](engine::GameObject*) { OnReceiveReward(); });
  qvui::OnClick(leftBtn.Get(), [this](engine::GameObject*) { OnPrevReward(); });
  qvui::OnClick(rightBtn.Get(), [this](engine::GameObject*) { OnNextReward(); });
  qvui::OnClick(bgClose.Get(), [this](engine::GameObject*) { OnCloseWindow(); });
  qvui::OnClick(closeBtn.Get(), [this](engine::GameObject*) { OnCloseWindow(); });
}

// Makes the tier whose time equals the given progress the current one and restarts the count-down.
// The tiers are loaded once, on the first call, and keyed by their place in the list. If no tier
// matches, the page and its items stay as they were.
void QVOnLineRewardWindow::Show(int onLineTime) {
  if (m_OnLineRewardDict.empty()) {
    m_OnlineRewardList = QVLocalActivityDataMgr::Instance()->GetAllOnlineReward();
    for (size_t i = 0; i < m_OnlineRewardList.size(); ++i) m_OnLineRewardDict[static_cast<int>(i)] = m_OnlineRewardList[i];
  }
  for (const auto& [position, tier] : m_OnLineRewardDict)
    if (tier.m_OnlineTime == onLineTime) {
      // m_Page is the tier that can be claimed and m_CurrentPage the one being looked at; they
      // part when the player turns pages.
      m_Page = m_CurrentPage = position;
      CreateRewardItem(tier.m_OnlineRewardId);
    }
  StopCoroutine("CountDown");
  StartCoroutine("CountDown", CountDown());
}

int QVOnLineRewardWindow::SecondsLeft() {
  QVOnLineRewardBtn* button = QVOnLineRewardBtn::Instance();
  // Without a button there is no time to read. 0 is not negative, so CountDown() keeps waiting and
  // the claim stays closed.
  if (!button) return 0;
  m_elapsedTime = Now() - button->LastRealTime();
  return QVOnLineSecondsLeft(button->RemainingTime(), m_elapsedTime);
}

void QVOnLineRewardWindow::SetWaiting() {
  if (receiveBgSprite) receiveBgSprite->SetGray();
  if (receiveBoxCillider) receiveBoxCillider->set_enabled(false);
  SetLabel(receiveLabel, qvui::T("LATER_RECEIVE"));
}

// Called from CountDown() once the count is negative, and the one place here that switches the
// claim button's collider on.
void QVOnLineRewardWindow::SetClaimable() {
  if (receiveBgSprite) {
    receiveBgSprite->ResetOriginAtlas();
    receiveBgSprite->color = uikit::Color::white();
  }
  if (receiveBoxCillider) receiveBoxCillider->set_enabled(true);
  SetLabel(receiveLabel, qvui::T("PROMPTLY_GET"));
}

void QVOnLineRewardWindow::SetOtherTier() {
  if (receiveBgSprite) receiveBgSprite->SetGray();
  if (receiveBoxCillider) receiveBoxCillider->set_enabled(false);
  SetLabel(receiveLabel, qvui::T("NO_RECEIVE"));
}

void QVOnLineRewardWindow::CreateRewardItem(int dropId) {
  const LocalDataProto::QVLocalItemDrop* drop = QVItemDataMgr::GetDropInfo(dropId);
  // Leaves before the grid is cleared, so an unknown drop keeps the previous items.
  if (!drop) return engine::Debug::LogWarning("QVOnLineRewardWindow: no drop " + std::to_string(dropId));
  engine::GameObject* grid = rewardGrid.Get();
  if (grid) {
    // Loops over a copy, since destroying a child changes the list being walked. The children go
    // at once, so the layout below places only the new items.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(grid->children())) engine::DestroyImmediate(child);
    for (const auto& entry : drop->m_dropInfoList) {
      auto item = std::make_shared<protocol::ItemMsg>();
      item->itemId = entry.m_itemId;
      item->itemCount = entry.m_amount;
      if (QVUIItemReviewSlot* slot = QVUIItemReviewSlot::Create(grid, {}, false, item, true)) slot->HideAmountLabel(false);
    }
    if (auto* layout = grid->GetComponent<uikit::UIGrid>()) layout->Reposition();
  }
  // Below one second only the text changes; the collider is left to CountDown().
  if (SecondsLeft() >= 1) SetWaiting();
  else SetLabel(receiveLabel, qvui::T("PROMPTLY_GET"));
}

void QVOnLineRewardWindow::CheckPage(int page) {
  const bool current = page == m_Page;
  if (tipsLabel) tipsLabel->gameObject()->SetActive(!current);
  if (otherLabel) otherLabel->gameObject()->SetActive(current);
  if (countDownLabel) countDownLabel->gameObject()->SetActive(current);
  // Stopped before the tier is checked: on another tier's page a running count-down would reach
  // SetClaimable() and open the button there.
  StopCoroutine("CountDown");
  if (!current) return SetOtherTier();
  StartCoroutine("CountDown", CountDown());
  if (SecondsLeft() >= 1) SetWaiting();
  else SetLabel(receiveLabel, qvui::T("PROMPTLY_GET"));
}

void QVOnLineRewardWindow::OnNextReward() {
  const int next = m_CurrentPage + 1;
  auto it = m_OnLineRewardDict.find(next);
  if (it == m_OnLineRewardDict.end()) return;
  m_CurrentPage = next;
  CreateRewardItem(it->second.m_OnlineRewardId);
  CheckPage(m_CurrentPage);
}

void QVOnLineRewardWindow::OnPrevReward() {
  const int prev = m_CurrentPage - 1;
  auto it = m_OnLineRewardDict.find(prev);
  // Turning back stops at the current tier: with m_Page at 2, page 1 is refused even though the
  // list has it.
  if (prev < m_Page || it == m_OnLineRewardDict.end()) return;
  m_CurrentPage = prev;
  CreateRewardItem(it->second.m_OnlineRewardId);
  CheckPage(m_CurrentPage);
}

void QVOnLineRewardWindow::OnReceiveReward() {
  // Claims the current tier, whichever page is open.
  auto it = m_OnLineRewardDict.find(m_Page);
  if (it == m_OnLineRewardDict.end()) return engine::Debug::LogWarning("QVOnLineRewardWindow: no current tier to claim");
  protocol::GetOnlineGiftCS msg;
  msg.progress = it->second.m_OnlineTime;
  // One claim until the reply: the button takes no second tap meanwhile.
  if (receiveBoxCillider) receiveBoxCillider->set_enabled(false);
  // A running count-down would switch the collider on again before the reply. Show(), called by
  // the button on the next state or on a refusal, starts it anew.
  StopCoroutine("CountDown");
  HttpMgr::HttpCmdWaitingRequest(kClaim, msg);
}

void QVOnLineRewardWindow::OnCloseWindow() { engine::Destroy(gameObject()); }

engine::Routine QVOnLineRewardWindow::CountDown() {
  for (;;) {
    const int left = SecondsLeft();
    if (left < 0) {
      SetClaimable();
      co_return;
    }
    SetLabel(countDownLabel, CountDownText(left));
    QVOnLineRewardBtn* button = QVOnLineRewardBtn::Instance();
    // SecondsLeft() has just set m_elapsedTime, so the sleep is worked out from the same moment as
    // the text. Without a button it looks again every second.
    co_await engine::WaitForSecondsRealtime(button ? SecondsToNextChange(button->RemainingTime(), m_elapsedTime) : 1.0f);
  }
}
