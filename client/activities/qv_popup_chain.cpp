/*
 * Keeps a queue of event kinds and opens their pop-ups one at a time: the SetActivityIdList
 * overloads fill it, and OpenNextActivityPanel takes kinds off the front until one opens, or
 * lowers m_isShowPanel when none is left. The recharge pop-up works through its own list of
 * banners and shares just the flags with that queue. The pop-in, the shrink and the count-down
 * step all work from real time passed since their last look.
 */
#include "client/activities/qv_popup_chain.h"
#include "client/shop/qv_luck_wheel.h"

#include <memory>
#include <string>

#include "client/activities/qv_flicker_theme_window.h"
#include "client/protocol/codec.h"
#include "client/activities/qv_flicker_win.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/net/http_mgr.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace {

using Kind = QVLocalActivityDataMgr::ActivityType;
constexpr int32_t kLimitMythicalInfo = 7130;

std::unique_ptr<QVCheckActivityPanelMgr>& Queue() {
  static std::unique_ptr<QVCheckActivityPanelMgr> self;
  return self;
}

}  // namespace

QVActiveRechargeData* QVActiveRechargeData::GetInstance() {
  static QVActiveRechargeData self;
  return &self;
}

QVCheckActivityPanelMgr* QVCheckActivityPanelMgr::GetInstance() {
  if (!Queue()) Queue() = std::make_unique<QVCheckActivityPanelMgr>();
  return Queue().get();
}

// The queue object is destroyed and built again on the next GetInstance, so a pointer kept across
// this call dangles. The flags object is assigned over and keeps its address.
void QVCheckActivityPanelMgr::ResetForTests() {
  Queue().reset();
  *QVActiveRechargeData::GetInstance() = QVActiveRechargeData{};
}

// Clearing first means this must run before the themed overload, which appends: a queue of {34}
// with a first tier of 2 ends up empty.
void QVCheckActivityPanelMgr::SetActivityIdList(int kind, const protocol::AccPaGetEventSC& info) {
  m_activityIdList.clear();
  if (!info.accpay.empty() && (info.accpay.front() == 0 || info.accpay.front() == 1)) m_activityIdList.push_back(kind);
}

void QVCheckActivityPanelMgr::SetActivityIdList(int kind, const protocol::ThemespriteInfoSC& info) {
  if (!info.isFinish) m_activityIdList.push_back(kind);
}

void QVCheckActivityPanelMgr::SetActivityIdList(const std::vector<int>& kinds, const protocol::AccPaGetEventSC& info) {
  m_activityIdList.clear();
  // Stricter than the single-kind overload: a first tier of 0 queues nothing here, and the old
  // list is still cleared.
  const bool below = !info.accpay.empty() && info.accpay.front() == 1;
  for (int kind : kinds)
    if (below && IsActivityOpen(kind)) m_activityIdList.push_back(kind);
}

// The first entry of the kind decides. A kind that is not listed counts as closed, and so does
// every kind before the switches have arrived.
bool QVCheckActivityPanelMgr::IsActivityOpen(int kind) {
  const auto& switches = QVLocalActivityDataMgr::Instance()->GetActivitySwitchInfo();
  if (!switches) return false;
  for (const protocol::ActSwitchInfo& s : switches->actSwitchInfo)
    if (s.type == kind) return s.isOpen;
  return false;
}

bool QVCheckActivityPanelMgr::OpenActivityPanel(int kind) {
  switch (kind) {
    case Kind::E_VIP_GIFT:
      QVUIDataMgr::Instance()->OpenUI(OPENUI_SHOP_VIPGift);
      return true;
    case Kind::E_FLASH_COMING: {
      const std::shared_ptr<protocol::AccPaGetEventSC>& info = QVFlickerWin::s_eventInfo;
      if (!info) return false;
      QVFlickerWin* win = QVFlickerWin::Create();
      if (!win) return false;
      win->InitTypeBtns(info);
      return true;
    }
    case Kind::E_TURN_TABLE: {
      QVUISystem::Instance()->ShowUI(QVluckWheelMgr::kUIName);
      QVluckWheelMgr* wheel = QVluckWheelMgr::Instance();
      // ShowUI's outcome is checked afterwards, so the mark that makes the wheel's close continue
      // the chain is set only on a wheel that is really open.
      if (!wheel || !QVUISystem::Instance()->IsOpened(QVluckWheelMgr::kUIName)) return false;
      wheel->m_fromActivityQueue = true;
      return true;
    }
    case Kind::E_LIMIT_MYTHICAL:
      // Set before the request so that the reply finds it. True is returned with nothing on screen
      // yet, which makes the queue wait instead of opening the next kind.
      m_mythicalFromQueue = true;
      QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(kLimitMythicalInfo, 0);
      return true;
    case Kind::E_FLASH_THEME: return QVFlickerThemeWindow::Create() != nullptr;
    default: return false;
  }
}

void QVCheckActivityPanelMgr::OpenNextActivityPanel() {
  while (!m_activityIdList.empty()) {
    const int kind = m_activityIdList.front();
    // The kind leaves the queue before it is opened, so a failed one is not tried again. With {31,
    // 33, 34}, the first two fall to the default case and 34 opens the themed window.
    m_activityIdList.erase(m_activityIdList.begin());
    if (OpenActivityPanel(kind)) return;
    engine::Debug::LogWarning("QVCheckActivityPanelMgr: activity " + std::to_string(kind) +
                              " has no pop-up to show; the next one goes on");
  }
  QVActiveRechargeData::GetInstance()->m_isShowPanel = false;
}

bool QVCheckActivityPanelMgr::TakeMythicalFromQueue() { return std::exchange(m_mythicalFromQueue, false); }

bool QVTickRealSeconds(float& lastTime, int& left) {
  const float now = engine::Time::realtimeSinceStartup();
  if (now - lastTime < 1.0f) return false;
  // There is no clamp: 1 second left with 3.2 passed gives -2, so a caller must not wait for
  // exactly 0.
  left -= static_cast<int>(now - lastTime);
  lastTime = now;
  return true;
}

engine::Routine QVPopInRoutine(engine::Handle<engine::GameObject> node) {
  auto scale = [&node](float xy) {
    // The node is resolved on each step because it may be destroyed between frames; the steps then
    // do nothing.
    if (engine::GameObject* go = node.Get()) go->transform().localScale = engine::Vector3{xy, xy, 1};
  };
  float x = 0.2f;
  scale(x);
  float last = engine::Time::realtimeSinceStartup();
  co_await engine::NextFrame();
  while (true) {
    const float now = engine::Time::realtimeSinceStartup();
    x += 8 * (now - last);
    last = now;
    // The overshoot is never drawn. At 30 frames a second the scale goes 0.2, 0.47, 0.73, 1.0, and
    // the next value, 1.27, ends the loop and is replaced by exactly 1.05.
    if (x >= 1.05f) break;
    scale(x);
    co_await engine::NextFrame();
  }
  x = 1.05f;
  scale(x);
  co_await engine::NextFrame();
  while (true) {
    const float now = engine::Time::realtimeSinceStartup();
    x -= now - last;
    last = now;
    // Values below 1 are dropped the same way, so the page comes to rest at exactly 1.
    if (x < 1.0f) break;
    scale(x);
    co_await engine::NextFrame();
  }
  scale(1.0f);
}

// ---- recharge pop-up ----

engine::Handle<QVActiveRechargeWindow> QVActiveRechargeWindow::s_self;

QVActiveRechargeWindow* QVActiveRechargeWindow::Create() {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVActiveRechargeWindow");
  if (!go) return nullptr;
  go->transform().localPosition = engine::Vector3{50, 0, -200};
  go->transform().localScale = engine::Vector3::one();
  auto* win = go->GetComponent<QVActiveRechargeWindow>();
  if (!win) win = go->AddComponent<QVActiveRechargeWindow>();
  for (int i = 1; i <= kBanners; ++i) {
    // Relies on Awake having found the template and its parent node. A failed copy ends the loop,
    // and the pop-up goes on with the banners made so far.
    engine::GameObject* panel = win->m_activePanel ? engine::Instantiate(win->m_activePanel.Get(), win->m_activeNode.Get())
                                                   : nullptr;
    if (!panel) break;
    panel->set_name("ActivePanel" + std::to_string(i));
    panel->transform().localPosition = engine::Vector3{0, -10, 0};
    panel->transform().localScale = engine::Vector3::one();
    auto* item = panel->AddComponent<QVActiveRechargeItem>();
    // Start reads these fields for the picture, the close button and the animation, so they must
    // be set before it runs.
    item->m_textrueLoad = "active_bg" + std::to_string(i);
    item->m_closeBtn = qvui::At(panel, "Camera/CloseBtn");
    item->m_camera = qvui::At(panel, "Camera");
    item->m_activeTex = qvui::TextureAt(panel, "Camera/ActiveTex");
    win->m_activePanelList.push_back(panel);
  }
  win->ShowActivePanel();
  QVActiveRechargeData* flags = QVActiveRechargeData::GetInstance();
  flags->m_isShowPanel = true;
  flags->m_isShowActive = true;
  return win;
}

void QVActiveRechargeWindow::Awake() {
  s_self = this;
  m_activeNode = qvui::At(gameObject(), "Camera/Panel/ActiveNode");
  m_activePanel = qvui::At(gameObject(), "Camera/Panel/ActivePanel");
}

void QVActiveRechargeWindow::OnDestroy() {
  // A window destroyed late must not clear the handle of a newer one.
  if (s_self.Get() == this) s_self = nullptr;
}

void QVActiveRechargeWindow::ShowActivePanel() {
  while (!m_activePanelList.empty() && !m_activePanelList.front()) m_activePanelList.erase(m_activePanelList.begin());
  if (m_activePanelList.empty()) {
    QVActiveRechargeData::GetInstance()->m_isShowPanel = false;
    engine::Destroy(gameObject());
    // Cleared at once so that GetInstance stops returning this window without waiting for
    // OnDestroy.
    if (s_self.Get() == this) s_self = nullptr;
    return;
  }
  engine::GameObject* next = m_activePanelList.front().Get();
  // Taken off the list before it is shown, so the next call moves on to the following banner.
  m_activePanelList.erase(m_activePanelList.begin());
  next->SetActive(true);
}

void QVActiveRechargeItem::Start() {
  const std::string picture = "Texture/FirstRecharge/" + m_textrueLoad;
  if (uikit::UITexture* t = m_activeTex.Get()) t->mainTexture = picture;
  qvui::OnClick(m_closeBtn.Get(), [this](engine::GameObject*) {
    // Each close advances the window's list, so a second tap on the same banner would bring up
    // another one on top of the next.
    if (m_closed) return;
    m_closed = true;
    if (QVActiveRechargeWindow* win = QVActiveRechargeWindow::GetInstance()) win->ShowActivePanel();
    engine::Destroy(gameObject());
  });
  ShowWindow();
}

void QVActiveRechargeItem::ShowWindow() { StartCoroutine("ShowWindow", QVPopInRoutine(m_camera)); }

void QVActiveRechargeItem::HideWindow() { StartCoroutine("HideWindow", Shrink()); }

engine::Routine QVActiveRechargeItem::Shrink() {
  float last = engine::Time::realtimeSinceStartup();
  while (true) {
    engine::GameObject* node = m_camera.Get();
    if (!node) co_return;
    const float now = engine::Time::realtimeSinceStartup();
    // Starts from the node's present scale, so it can take over from an unfinished pop-in. From 1
    // it needs about a tenth of a second.
    const float x = node->transform().localScale.x - 10 * (now - last);
    last = now;
    if (x <= 0) break;
    node->transform().localScale = engine::Vector3{x, x, 1};
    co_await engine::NextFrame();
  }
  gameObject()->SetActive(false);
}
