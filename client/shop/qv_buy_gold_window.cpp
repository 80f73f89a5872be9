/*
 * Sells gold and stamina for crystals and stores the stamina countdown. The gold window prices its
 * offer from local tables: _Create builds it, Show writes the text, OnConfirm checks limit and
 * price before sending, and the handlers set up in OnEnable unlock the purchase and redraw the
 * offer. Stamina runs the other way round: a click asks the server for an offer, the reply fills
 * the button's fields, and then a query window opens whose confirm sends the purchase. When no
 * purchases remain, both paths use AtMaxVip to choose between a popup and the way to the recharge
 * shop.
 */
#include "client/shop/qv_buy_gold_window.h"

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/core/qv_screens.h"
#include "client/shop/qv_shop_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using qvui::T;

// The allowance is looked up in two steps, VIP level to privilege id and id to purchase count, on
// every call, so a raised level counts the next time it is asked.
int32_t GoldLimit() {
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  const int32_t lv = QVPlayer::sharedInstance()->GetVipLv();
  return vip->RefreshNum(vip->VipPrivilegeId(lv), QVVipLocalDataMgr::E_VX_BUYGOLD);
}

int32_t GoldUsed() { return QVCharacterRecoverData::GetInstance()->m_useBuyGoldTimes; }

bool AtMaxVip() {
  return QVPlayer::sharedInstance()->GetVipLv() >= QVVipLocalDataMgr::GetInstance()->GetMaxVipLv();
}

}  // namespace

QVBuyGoldWindow* QVBuyGoldWindow::m_self = nullptr;

QVBuyGoldWindow* QVBuyGoldWindow::_Create() {
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVBuyGoldWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {0, 99, -1003};
  events::Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CREATE);
  auto* window = go->GetComponent<QVBuyGoldWindow>();
  if (!window) window = go->AddComponent<QVBuyGoldWindow>();
  // Show writes through the labels bound in Awake, so it has to come after the component is in
  // place.
  window->Show();
  return window;
}

void QVBuyGoldWindow::Awake() {
  m_self = this;
  engine::GameObject* go = gameObject();
  m_camera = qvui::At(go, "Camera");
  m_title = qvui::LabelAt(go, "Camera/Title");
  m_content = qvui::LabelAt(go, "Camera/Content");
  m_twoBtnLeftGo = qvui::At(go, "Camera/TwoBtnLeft");
  m_twoBtnRightGo = qvui::At(go, "Camera/TwoBtnRight");
  m_twoBtnLeftLabel = qvui::LabelAt(go, "Camera/TwoBtnLeft/Label");
  m_twoBtnRightLabel = qvui::LabelAt(go, "Camera/TwoBtnRight/Label");
  for (engine::GameObject* b : {m_twoBtnLeftGo.Get(), m_twoBtnRightGo.Get()})
    qvui::OnClick(b, [this](engine::GameObject* clicked) { BtnOnClickHandler(clicked); });
}

void QVBuyGoldWindow::OnEnable() {
  // The 1224 reply releases the lock set in OnConfirm. The text waits for 1400 and is then rebuilt
  // from the current count of used purchases.
  m_replies.Always(ProtocolId::E_BUY_GOLD_1224, [this] { m_buyPending = false; })
      .OnDone(ProtocolId::E_CHARACTER_DATA_1400, [this] {
        if (m_content) m_content->set_text(GetBuyGoldPromptContent());
      })
      .Listen(this);
}
void QVBuyGoldWindow::OnDisable() { m_replies.Stop(); }
void QVBuyGoldWindow::OnDestroy() {
  // A newer window may already have put itself into m_self; the check keeps an older one from
  // clearing that pointer as it goes.
  if (m_self == this) m_self = nullptr;
}

// With a limit of 5 and 3 used, 2 remain and the result is true. At 5 used the difference is 0,
// the result is false and OnConfirm turns to ShowBuyVip.
bool QVBuyGoldWindow::CanNotBuyGold() { return GoldLimit() - GoldUsed() > 0; }

std::string QVBuyGoldWindow::GetBuyGoldPromptContent() {
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  // Price and amount are looked up by the number of the coming purchase, counted from 1: after 3
  // used, row 4 is read, while the text shows 5 - 3 = 2 left under a limit of 5.
  const int32_t next = GoldUsed() + 1;
  const int32_t price = vip->GetCostCryStalCount(next);
  const int32_t gold = vip->GetBuyGoldNum(next);
  // Both values must be 0 to count as a missing row; a row with just one of them at 0 is still
  // offered.
  if (price == 0 && gold == 0) {
    engine::Debug::LogWarning("QVBuyGoldWindow: no gold price for purchase " + std::to_string(next));
    return {};
  }
  return uikit::Localization::Format("GOLD_BUY_CONTENT", price, gold, GoldLimit() - GoldUsed());
}

void QVBuyGoldWindow::Show() {
  // A window that is shrinking away would still destroy itself at the end, so the closing routine
  // is stopped before the window is shown again.
  StopCoroutine("HideWindow");
  if (m_content) m_content->set_text(GetBuyGoldPromptContent());
  if (m_title) m_title->set_text(T("GOLD_BUY_TITLE"));
  for (auto* h : {&m_twoBtnLeftGo, &m_twoBtnRightGo})
    if (*h) (*h)->SetActive(true);
  if (m_twoBtnRightLabel) m_twoBtnRightLabel->set_text(T("CONFIRM"));
  if (m_twoBtnLeftLabel) m_twoBtnLeftLabel->set_text(T("CANCEL"));
  StartCoroutine("ShowWindow", ShowWindow());
}

void QVBuyGoldWindow::BtnOnClickHandler(engine::GameObject* go) {
  if (go == m_twoBtnRightGo.Get()) {
    OnConfirm();
  } else if (go == m_twoBtnLeftGo.Get()) {
    // Stopping the routine first leaves one closing animation running, however often the button is
    // clicked.
    StopCoroutine("HideWindow");
    StartCoroutine("HideWindow", HideWindow());
  }
}

void QVBuyGoldWindow::OnConfirm() {
  if (!CanNotBuyGold()) return ShowBuyVip();
  // A purchase without a price row would be offered at 0 crystals for 0 gold.
  if (GetBuyGoldPromptContent().empty()) return QVPopupWindow::ShowPopupWindow(T("AP_BUY_NO_BUY_TIME"));
  if (m_buyPending) return;
  // Raised just before sending, so a second confirm before the 1224 reply sends no second
  // purchase.
  m_buyPending = true;
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_BUY_GOLD_1224), protocol::BuyGoldCS{}, true);
}

void QVBuyGoldWindow::ShowBuyVip() {
  StopCoroutine("HideWindow");
  StartCoroutine("HideWindow", HideWindow());
  // At the top VIP level recharging cannot raise the limit, so the player gets a plain notice
  // instead of the recharge question.
  if (AtMaxVip()) return QVPopupWindow::ShowPopupWindow(T("AP_BUY_NO_BUY_TIME"));
  QVQueryWindow::ShowQueryWindow(T("TIP"), T("GOLD_BUY_RECHARGE_TIP"), "", "", [] { GotoRechargeWindow(); }, nullptr);
}

void QVBuyGoldWindow::GotoRechargeWindow() {
  QVUISystem* ui = QVUISystem::Instance();
  if (ui->IsOpening("QVShop")) {
    if (QVShopMgr* shop = QVShopMgr::Instance()) shop->DiamondGet();
  } else if (QVFunctionOpen::GetInstance()->m_isOpenShop != 0) {
    QVPopupWindow::ShowPopupWindow(T("FUNCTION_NOTOPEN"));
  } else {
    // Set before ShowUI, so the flag is already in place while the shop opens.
    ui->m_isTopDiamond = true;
    ui->ShowUI("QVShop");
  }
}

float QVBuyGoldWindow::Scale() const { return m_camera ? m_camera->transform().localScale.x : 1; }
void QVBuyGoldWindow::SetScale(float s) {
  if (m_camera) m_camera->transform().localScale = {s, s, 1};
}

// Pops the window in by real elapsed time, so the speed does not hang on the frame rate: 0.2 to
// 1.05 at 8 per second takes about 0.11 s, then back to 1 at 1 per second about 0.05 s.
engine::Routine QVBuyGoldWindow::ShowWindow() {
  SetScale(0.2f);
  float last = engine::Time::realtimeSinceStartup();
  for (;;) {
    co_await engine::NextFrame();
    const float now = engine::Time::realtimeSinceStartup();
    const float s = Scale() + 8 * (now - last);
    last = now;
    if (s >= 1.05f) {
      // A long frame can overshoot: 0.9 plus 8 * 0.1 gives 1.7, which is cut to 1.05 before the
      // settling phase starts.
      SetScale(1.05f);
      break;
    }
    SetScale(s);
  }
  for (;;) {
    co_await engine::NextFrame();
    const float now = engine::Time::realtimeSinceStartup();
    const float s = Scale() - (now - last);
    last = now;
    if (s < 1) {
      SetScale(1);
      co_return;
    }
    SetScale(s);
  }
}

engine::Routine QVBuyGoldWindow::HideWindow() {
  // An opening animation still running would write the same scale every frame and work against the
  // shrinking, which goes from 1 to 0 in about 0.1 s.
  StopCoroutine("ShowWindow");
  float last = engine::Time::realtimeSinceStartup();
  for (;;) {
    co_await engine::NextFrame();
    const float now = engine::Time::realtimeSinceStartup();
    const float s = Scale() - 10 * (now - last);
    last = now;
    if (s <= 0) break;
    SetScale(s);
  }
  events::Messenger::Broadcast<bool>(QVMacro::BUY_GOLD_OVER, true);
  engine::Destroy(gameObject());
}

// ---- stamina ----

void QVAddTiredBtn::Awake() { qvui::OnClick(gameObject(), [this](engine::GameObject*) { AddTiredClick(); }); }
void QVAddTiredBtn::OnEnable() {
  m_replies
      .On<protocol::GetBuyFatigueInfoSC>(ProtocolId::E_GET_TIRED_INFO_9103,
                                         [this](const protocol::GetBuyFatigueInfoSC& msg) {
                                           // The three values must be stored before
                                           // ShowBuyApWindow, which reads them for both the limit
                                           // check and the text.
                                           m_leaveTime = msg.remainingBuyTimes;
                                           m_needCrystal = msg.needCrystal;
                                           m_sellingTiredNum = msg.addFatigue;
                                           ShowBuyApWindow();
                                         })
      .Always(ProtocolId::E_BUY_TIRED_INFO_9104, [this] { m_buyPending = false; })
      .On<protocol::BugFatigueSC>(ProtocolId::E_BUY_TIRED_INFO_9104,
                                  [this](const protocol::BugFatigueSC& msg) { m_leaveTime = msg.remainingBuyTimes; })
      .Listen(this);
}
void QVAddTiredBtn::OnDisable() { m_replies.Stop(); }

void QVAddTiredBtn::AddTiredClick() {
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_GET_TIRED_INFO_9103), int32_t{0}, true);
}

void QVAddTiredBtn::ShowBuyApWindow() {
  if (m_leaveTime < 1) {
    if (AtMaxVip()) return QVPopupWindow::ShowPopupWindow(T("AP_BUY_NO_BUY_TIME"));
    QVQueryWindow::ShowQueryWindow(T("TIP"), T("TIRED_BUY_RECHARGE_TIP"), "", "",
                                   [] { QVBuyGoldWindow::GotoRechargeWindow(); }, nullptr);
    return;
  }
  QVQueryWindow::ShowQueryWindow(
      T("TIRED_BUY_TITLE"), uikit::Localization::Format("NEED_CRYSTAL_BUY_TIRED", m_needCrystal, m_sellingTiredNum, m_leaveTime),
      T("BUY"), "", [this] { BuyTiredReq(); }, nullptr);
}

void QVAddTiredBtn::BuyTiredReq() {
  if (m_buyPending) return;
  // Held until the 9104 reply clears it, so repeated confirms send one purchase at a time.
  m_buyPending = true;
  HttpMgr::HttpCmdRequest(static_cast<int32_t>(ProtocolId::E_BUY_TIRED_INFO_9104), int32_t{0}, true);
}

QVGetTiredData* QVGetTiredData::GetInstance() {
  static QVGetTiredData data;
  return &data;
}

void QVGetTiredData::SetTiredRemainTime(int32_t remainTime) {
  // The value is kept with the moment it arrived, so the time passed since can be measured from
  // m_lastTime. Both are stored even when the checks below start no countdown, for a value under 1
  // or stamina already full.
  m_tiredRemainTime = remainTime;
  m_lastTime = engine::Time::realtimeSinceStartup();
  if (remainTime < 1) return;
  if (QVPlayer::sharedInstance()->GetTired() >= QVUserDataMgr::SharedInstance()->GetMaxTired()) return;
  QVScreens::Get().CountCityTiredTime();
}

void QVGetTiredData::ResetTiredTime() {
  m_tiredRemainTime = 0;
  m_lastTime = 0;
}
