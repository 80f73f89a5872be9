#include "client/activities/qv_popup_chain.h"

#include <memory>
#include <string>

#include "client/activities/qv_flicker_theme_window.h"
#include "client/protocol/codec.h"
#include "client/activities/qv_flicker_win.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

namespace {

using Kind = QVLocalActivityDataMgr::ActivityType;
constexpr int32_t kLimitMythicalInfo = 7130;
constexpr int kGoldShopGoTo = 999999999;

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

void QVCheckActivityPanelMgr::ResetForTests() {
  Queue().reset();
  *QVActiveRechargeData::GetInstance() = QVActiveRechargeData{};
}

void QVCheckActivityPanelMgr::SetActivityIdList(int kind, const protocol::AccPaGetEventSC& info) {
  m_activityIdList.clear();
  if (!info.accpay.empty() && (info.accpay.front() == 0 || info.accpay.front() == 1)) m_activityIdList.push_back(kind);
}

void QVCheckActivityPanelMgr::SetActivityIdList(int kind, const protocol::ThemespriteInfoSC& info) {
  if (!info.isFinish) m_activityIdList.push_back(kind);
}

void QVCheckActivityPanelMgr::SetActivityIdList(const std::vector<int>& kinds, const protocol::AccPaGetEventSC& info) {
  m_activityIdList.clear();
  const bool below = !info.accpay.empty() && info.accpay.front() == 1;
  for (int kind : kinds)
    if (below && IsActivityOpen(kind)) m_activityIdList.push_back(kind);
}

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
      QVUIDataMgr::Instance()->OpenUI(kGoldShopGoTo);
      return true;
    case Kind::E_FLASH_COMING: {
      const std::shared_ptr<protocol::AccPaGetEventSC>& info = QVFlickerWin::s_eventInfo;
      if (!info) return false;
      QVFlickerWin* win = QVFlickerWin::Create();
      if (!win) return false;
      win->InitTypeBtns(info);
      return true;
    }
    case Kind::E_TURN_TABLE:
      QVUISystem::Instance()->ShowUI("QVluckWheel");
      return QVUISystem::Instance()->IsOpened("QVluckWheel");
    case Kind::E_LIMIT_MYTHICAL:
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
  left -= static_cast<int>(now - lastTime);
  lastTime = now;
  return true;
}

engine::Routine QVPopInRoutine(engine::Handle<engine::GameObject> node) {
  auto scale = [&node](float xy) {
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
    if (x < 1.0f) break;
    scale(x);
    co_await engine::NextFrame();
  }
  scale(1.0f);
}
