/*
 * Opens and runs the window for the one stored pack offer, steered throughout by that record's
 * isGetReward: 0 buys, 1 claims and 2 means finished. Create needs a stored offer and calls Show
 * to fill the grid and reveal the button; Awake has to wire the widgets and reply handlers before
 * that. Taps send requests, and their replies come back through SetPurchaseBtnState, which updates
 * the record and the label together. The order guard starts on a buy tap and is credited by a
 * matching finished order or a fresh offer record.
 */
#include "client/activities/qv_newbie_privilege_window.h"

#include <memory>
#include <vector>

#include "client/ui/qv_widget_paths.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_screens.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using GO = engine::GameObject;

constexpr int kOffer = static_cast<int>(ProtocolId::E_NEWBIE_PRIVILEGE_7162);
constexpr int kClaim = static_cast<int>(ProtocolId::E_NEWBIE_PRIVILEGE_7164);
constexpr int kOrderDone = static_cast<int>(ProtocolId::E_PURCHASE_NOTIFY_1804);
constexpr const char* kWho = "QVNewbiePrivilegeWindow";

// Null when no offer is stored. The pointer is borrowed from the manager, so callers fetch it anew
// each time instead of keeping it across replies that may replace the record.
protocol::ZqflDisposerInfoSC* Offer() { return QVLocalActivityDataMgr::Instance()->GetZqflDisposerInfoSC().get(); }

}  // namespace

engine::Handle<QVNewbiePrivilegeWindow> QVNewbiePrivilegeWindow::s_self;

QVNewbiePrivilegeWindow* QVNewbiePrivilegeWindow::Create() {
  if (!Offer()) {
    engine::Debug::LogWarning("QVNewbiePrivilegeWindow: no pack offer is stored; the window stays closed");
    return nullptr;
  }
  auto* wnd = qvui::OpenStackWindow<QVNewbiePrivilegeWindow>(kAsset, QVWindowID::E_WINDOW_ID_NewbiePrivilege, kWho);
  if (wnd) wnd->Show();
  return wnd;
}

void QVNewbiePrivilegeWindow::Awake() {
  s_self = engine::Handle<QVNewbiePrivilegeWindow>(this);
  GO* root = gameObject();
  m_purhcaseBtn = qvui::At(root, "PurchaseBtn");
  m_closeBtn = qvui::At(root, "CloseBtn");
  m_itemGridCS = qvui::At(root, "ItemGrid");
  m_bgTex = qvui::At(root, "BgTex");
  qvui::OnClick(m_purhcaseBtn.Get(), [this](GO*) { PurchaseBtnOnClick(); });
  qvui::OnClick(m_closeBtn.Get(), [this](GO*) { CloseBtnOnClick(); });
  m_replies
      .OnDone(kClaim,
              [this] {
                // The claim reply moves the record from 1 to 2 locally, so the button is spent
                // without waiting for a new offer record.
                SetPurchaseBtnState(2);
                QVScreens::Get().HideCityNoviceBonus();
              })
      .OnDone(
          kOffer,
          [this] {
            // The application manager stored the new record before this handler ran.
            m_order.Credited();
            // Writes back the value it has just read; the call is there to bring the label and
            // button in line with the new record.
            if (protocol::ZqflDisposerInfoSC* offer = Offer()) SetPurchaseBtnState(offer->isGetReward);
          },
          [](const Rsp&) {})
      .On<protocol::OrderFinishSC>(kOrderDone, [this](const protocol::OrderFinishSC& done) { OnNetworkProc(done); })
      .Listen(this);
  m_order.Listen();
  // Hidden until Show has a state to put on it, so the template's own label is not seen first.
  if (GO* b = m_purhcaseBtn.Get()) b->SetActive(false);
  qvui::LoadPicture(qvui::TextureAt(root, "BgTex"), "newbie_privilege_bg");
}

void QVNewbiePrivilegeWindow::OnNetworkProc(const protocol::OrderFinishSC& done) {
  protocol::ZqflDisposerInfoSC* offer = Offer();
  // A finished order for other goods leaves both the guard and the button untouched. With an offer
  // for goods 12, a notice for goods 15 returns here.
  if (!offer || done.goodsId != offer->goodsId) return;
  m_order.Credited();
  SetPurchaseBtnState(1);
}

void QVNewbiePrivilegeWindow::OnDestroy() {
  // The handlers capture this window, so they must be stopped before it goes.
  m_replies.Stop();
  m_order.Stop();
}

void QVNewbiePrivilegeWindow::Show() {
  protocol::ZqflDisposerInfoSC* offer = Offer();
  if (GO* grid = m_itemGridCS.Get()) {
    // Loops over a copy, because DestroyImmediate changes the grid's own child list. Removing the
    // old slots at once also keeps them out of the Reposition below.
    for (GO* child : std::vector<GO*>(grid->children())) engine::DestroyImmediate(child);
    if (offer && offer->dropItems)
      for (const protocol::ItemMsg& item : offer->dropItems->rewardItems)
        QVUIItemReviewSlot::Create(grid, {0, 0, 0}, false, std::make_shared<protocol::ItemMsg>(item), false);
    if (auto* layout = grid->GetComponent<uikit::UIGrid>()) layout->Reposition();
  }
  if (GO* b = m_purhcaseBtn.Get()) b->SetActive(true);
  SetPurchaseBtnState(offer ? offer->isGetReward : 0);
}

void QVNewbiePrivilegeWindow::SetPurchaseBtnState(int state) {
  // Stored first, since PurchaseBtnOnClick decides from the record and not from the label.
  if (protocol::ZqflDisposerInfoSC* offer = Offer()) offer->isGetReward = state;
  GO* button = m_purhcaseBtn.Get();
  const char* key = state == 1 ? "RECEIVE_REWARD" : state == 2 ? "HAD_RECEIVED" : "BUY";
  qvui::SetText(button, "Label", qvui::T(key));
  if (state == 2 && button) uikit::UIButton::SetUIButtonUsable(button, false);
}

void QVNewbiePrivilegeWindow::PurchaseBtnOnClick() {
  protocol::ZqflDisposerInfoSC* offer = Offer();
  // No offer becomes -1, which falls through to the message, so the buy branch can use the offer
  // without a null check.
  const int state = offer ? offer->isGetReward : -1;
  if (state == 0) {
    // The order id is requested only when the guard accepts a new order; a refused Begin makes the
    // tap do nothing here.
    if (m_order.Begin(kWho)) QVAndroidSdkMgr::GetOrderId(offer->goodsId, offer->goodsPrice, offer->goodsName.value_or(""), "");
  } else if (state == 1) {
    HttpMgr::HttpCmdRequest(kClaim, 0, true);
  } else {
    QVPopupWindow::ShowPopupWindow(qvui::T("ACTIVITY_TITLE_14"));
  }
}

void QVNewbiePrivilegeWindow::CloseBtnOnClick() {
  QVUIWindowMgr::CloseWindow(static_cast<int>(QVWindowID::E_WINDOW_ID_NewbiePrivilege));
}
