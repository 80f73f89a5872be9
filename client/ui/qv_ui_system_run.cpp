/*
 * Keeps the state that UI windows switch on and off, and acts on message codes and frame updates.
 * Two message channels feed the one handler, MesgData; callers subscribe through the Add methods,
 * and OnDestroy drops both subscriptions. While SetShopRun has the shop switched on and its view
 * exists, Update redraws the VIP page's arrows and captions every frame. Enabling and disabling
 * the component sets a flag on the shared UI system.
 */
#include "client/ui/qv_ui_system_run.h"

#include "client/core/qv_macro.h"
#include "client/core/qv_activity_screens.h"
#include "client/core/qv_utils.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"

using events::Messenger;

bool QVUISystemRun::m_BackAttack = false;

void QVUISystemRun::SetArenaRun(bool on, uikit::UILabel* label1, uikit::UILabel* label2, int time1, int time2) {
  m_bQVArena = on;
  // The two lists go together by index: the first time belongs to the first label.
  m_RunLabel = {engine::Handle<uikit::UILabel>(label1), engine::Handle<uikit::UILabel>(label2)};
  m_RunLabelTime = {time1, time2};
}

void QVUISystemRun::SetShopRun(bool on, engine::GameObject* vipPageView) {
  m_bqvShop = on;
  m_ShopVipObj = vipPageView;
}

void QVUISystemRun::AddMegLister() { Messenger::AddListener(QVMacro::CST_ACTIVITYMGR_DATA, this, &QVUISystemRun::MesgData); }
void QVUISystemRun::RemoveMegLister() {
  Messenger::RemoveListener(QVMacro::CST_ACTIVITYMGR_DATA, this, &QVUISystemRun::MesgData);
}
void QVUISystemRun::AddMegListerBackAttack() {
  Messenger::AddListener(QVMacro::CST_BACKATTACK_DATA, this, &QVUISystemRun::MesgData);
}
void QVUISystemRun::RemoveMegListerBackAttack() {
  Messenger::RemoveListener(QVMacro::CST_BACKATTACK_DATA, this, &QVUISystemRun::MesgData);
}

void QVUISystemRun::OnEnable() { QVUISystem::Instance()->m_bResp = true; }
void QVUISystemRun::OnDisable() { QVUISystem::Instance()->m_bResp = false; }

// The messenger was given a pointer to this object, so neither subscription may outlive it.
void QVUISystemRun::OnDestroy() {
  RemoveMegLister();
  RemoveMegListerBackAttack();
}

bool QVUISystemRun::GetIsGame() const { return gameObject()->activeSelf(); }

// Both channels end here, so their codes share one set of numbers and must not overlap.
void QVUISystemRun::MesgData(int code) {
  switch (code) {
    case 104:
      m_bStar = false;
      break;
    case 105:
      m_bStar = true;
      break;
    case 201: {
      engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
      // The window and the flags change only if the attack object is found, but the subscription
      // below ends either way.
      if (engine::GameObject* attack = parent ? parent->FindChild("QVMailboxAttack") : nullptr) {
        engine::Destroy(attack);
        QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_MAILBOXMGRATTACK);
        m_BackAttack = false;
        m_BackAttack_1 = 2;
      }
      RemoveMegListerBackAttack();
      break;
    }
    case 202:
      // Codes 201 and 202 both end the back-attack subscription, so it has to be added again
      // before another such message is heard.
      RemoveMegListerBackAttack();
      m_BackAttack_1 = 1;
      break;
    case 101:
      QVActivityScreens::Get().CloseActivitySubPages();
      break;
    case 102:  // the entry window has nothing to do on this one
      break;
    default:
      break;
  }
}

// 3725 seconds give "01:02:05". Hours are not wrapped into days, so 360000 gives "100:00:00". A
// negative time returns nothing and leaves the three stored parts as they were.
std::optional<std::string> QVUISystemRun::GetDJS(int seconds) {
  if (seconds < 0) return std::nullopt;
  auto two = [](int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
  };
  m_AllHours = two(seconds / 3600);
  m_AllMinutes = two(seconds % 3600 / 60);
  m_Seconds = two(seconds % 60);
  return m_AllHours + ":" + m_AllMinutes + ":" + m_Seconds;
}

QVDateTime QVUISystemRun::ToDateTimes(int64_t milliseconds) { return QVUISystem::ToDateTime(milliseconds); }

void QVUISystemRun::Update() {
  engine::GameObject* view = m_ShopVipObj.Get();
  if (!m_bqvShop || !view) return;
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  // The centred page's object name is its number, counted from 0. With no page centred, the last
  // known number stays in use.
  if (engine::GameObject* grid = parent ? parent->Find("QVShop/QVShopVipTip/QVScrollViewHorizontal/Grid") : nullptr)
    if (auto* center = grid->GetComponent<uikit::UICenterOnChild>())
      if (engine::GameObject* page = center->centeredObject()) m_VipPages = QVUtils::ParseInt(page->name());
  const int page = m_VipPages;
  engine::GameObject* left = view->FindChild("LeftButton");
  engine::GameObject* right = view->FindChild("RightButton");
  // Pages run from 0 to 14. At each end the arrow that would lead out of the list is hidden, and
  // the pages between show both.
  if (page == 0 && left) left->SetActive(false);
  if (page >= 1 && page <= 13) {
    if (left) left->SetActive(true);
    if (right) right->SetActive(true);
  }
  if (page == 14 && right) right->SetActive(false);
  auto setLabel = [view](std::string_view path, std::string text) {
    if (engine::GameObject* go = view->Find(path))
      if (auto* label = go->GetComponent<uikit::UILabel>()) label->set_text(std::move(text));
  };
  using uikit::Localization;
  // Page 3 is titled VIP 4, with 3 on the left button and 5 on the right.
  setLabel("Title/ButtonName", "VIP " + std::to_string(page + 1) + " " + Localization::Get("SHOP_TITLE_4"));
  if (page != 0) setLabel("LeftButton/Name", Localization::Get("SHOP_TITLE_2") + std::to_string(page));
  // The last page has no next level to name, just as page 0 has no previous one.
  if (page != 14) setLabel("RightButton/Name", Localization::Get("SHOP_TITLE_2") + std::to_string(page + 2));
}
