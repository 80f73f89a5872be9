/*
 * Draws the server's discount offers as rows, counts down to the end of the event, and turns
 * button presses into claims or orders. Awake asks for the offers; the stored reply goes through
 * RefreshAllItems, which turns each offer into a fresh record and draws it into its row. A row's
 * button is renamed to the offer's position in the list, and the press handlers read that name
 * back to find the offer. The offers and their arrival time are static, so they outlive the
 * window, while m_order decides whether a new money order may start.
 */
#include "client/activities/qv_preferential_market_window.h"

#include <algorithm>
#include <cmath>

#include "client/core/qv_utils.h"
#include "client/shop/qv_shop_money.h"
#include "client/ui/qv_widget_paths.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_sdk_call_params.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using GO = engine::GameObject;
using uikit::Localization;
using Kind = ActivityItemType;
using State = ActivityItemState;

constexpr int kData = static_cast<int>(ProtocolId::E_PREFERENTIAL_MARKET_DATA_7144);
constexpr int kClaim = static_cast<int>(ProtocolId::E_PREFERENTIAL_MARKET_GET_REWARD_7145);
constexpr int kOrderDone = static_cast<int>(ProtocolId::E_PURCHASE_NOTIFY_1804);
constexpr const char* kWho = "QVActivityPreferentialMarketWindow";


// Sale kinds' look: flag sprite, background and the two price keys.
struct SaleLook {
  const char* flag;
  const char* bg;
  const char* oldKey;
  const char* newKey;
};

// The table is indexed by kind minus 2, so its order must follow the enum from
// E_PERSONAL_LIMIT_MONEY_TO_BUY (2) to E_ALL_SERVER_LIMIT_CRYSTAL_TO_BUY (7). Kind 6, for example,
// takes entry 4, the single-server flag on the rose background. Claim kinds and E_NONE give null.
const SaleLook* LookOf(Kind kind) {
  static constexpr SaleLook kMoney[] = {
      {"preferential_mark_limited", "preferential_item_bg_purple.png", "PREFERENTIAL_MARKET_OLD_MONEY", "PREFERENTIAL_MARKET_NEW_MONEY"},
      {"preferential_market_single_servers", "preferential_item_bg_purple.png", "PREFERENTIAL_MARKET_OLD_MONEY", "PREFERENTIAL_MARKET_NEW_MONEY"},
      {"preferential_mark_all_servers", "preferential_item_bg_purple.png", "PREFERENTIAL_MARKET_OLD_MONEY", "PREFERENTIAL_MARKET_NEW_MONEY"},
      {"preferential_mark_limited", "preferential_item_bg_rose.png", "PREFERENTIAL_MARKET_OLD_CRYSTAL", "PREFERENTIAL_MARKET_NEW_CRYSTAL"},
      {"preferential_market_single_servers", "preferential_item_bg_rose.png", "PREFERENTIAL_MARKET_OLD_CRYSTAL", "PREFERENTIAL_MARKET_NEW_CRYSTAL"},
      {"preferential_mark_all_servers", "preferential_item_bg_rose.png", "PREFERENTIAL_MARKET_OLD_CRYSTAL", "PREFERENTIAL_MARKET_NEW_CRYSTAL"},
  };
  const int k = static_cast<int>(kind);
  return k >= 2 && k <= 7 ? &kMoney[k - 2] : nullptr;
}

std::string Number(float v) { return shopui::Decimal(static_cast<double>(v)); }

// Reads back the offer position that SetBtnData stored as the button's name; a null button gives
// -1.
int Position(GO* button) { return button ? QVUtils::ParseInt(button->name()) : -1; }

void SetSprite(GO* root, std::string_view path, const std::string& name) {
  GO* go = qvui::At(root, path);
  if (auto* s = go ? go->GetComponent<uikit::UISprite>() : nullptr) s->set_spriteName(name);
}

// A claim row's tip counts what was spent or recharged against its goal: the
// row's progress, and its goal in `param`, which only money rows use for
// their goods. A negative figure from the server counts as none.
void TakeClaimProgress(const protocol::PackReward& offer, ActivityCntx& r) {
  r.m_catchValue = std::max(0, offer.curProess);
  r.m_conditionValue = std::max(0, offer.param);
}

}  // namespace

std::shared_ptr<protocol::DiscountMallSC> QVActivityPreferentialMarketWindow::m_activityData;
double QVActivityPreferentialMarketWindow::m_activityDataAt = 0;
engine::Handle<QVActivityPreferentialMarketWindow> QVActivityPreferentialMarketWindow::s_self;

QVActivityPreferentialMarketWindow* QVActivityPreferentialMarketWindow::Create() {
  auto* wnd = qvui::OpenStackWindow<QVActivityPreferentialMarketWindow>(kAsset, QVWindowID::E_WINDOW_ID_PREFERENTIAL_MARKET, kWho);
  // If no offers are stored yet, Show only puts up its notice, and the reply to the request made
  // in Awake does the first drawing through RefreshAllItems.
  if (wnd) wnd->Show();
  return wnd;
}

void QVActivityPreferentialMarketWindow::Awake() {
  s_self = engine::Handle<QVActivityPreferentialMarketWindow>(this);
  GO* root = gameObject();
  m_closeBtn = qvui::At(root, "CloseBtn");
  m_activityItemPref = qvui::At(root, "ActivityItem");
  m_activityItemGrid = qvui::At(root, "ItemGrid");
  m_ruleLabel = qvui::LabelAt(root, "RuleLabel");
  m_countDownLabel = qvui::LabelAt(root, "CountDownLabel");
  // The row template stays hidden and is only cloned, which is why CreateActivityItem has to
  // activate each copy.
  if (GO* pref = m_activityItemPref.Get()) pref->SetActive(false);
  qvui::LoadPicture(qvui::TextureAt(root, "Root/BgPanel/BgTexture"), "preferential_market_bg.png");
  qvui::OnClick(m_closeBtn.Get(), [this](GO*) { CloseWindow(); });
  auto quiet = [](const Rsp&) {};
  // The table listens before the request below goes out, so its reply cannot be missed. The
  // handler for a claim draws nothing itself; rows change when new offers arrive. Both the offers
  // and the order notice tell m_order that the payment was credited.
  m_replies
      .OnDone(
          kData,
          [this] {
            // The application manager's route stored the new offers just before.
            m_order.Credited();
            RefreshAllItems();
          },
          quiet)
      .OnDone(kClaim, [] {})
      .OnDone(kOrderDone, [this] { m_order.Credited(); }, quiet)
      .Listen(this);
  m_order.Listen();
  // Asked at each creation, even when offers are already stored, so that a window drawn from older
  // data gets redrawn with current counts and states.
  HttpMgr::HttpCmdRequest(kData, 0, false);
}

void QVActivityPreferentialMarketWindow::OnEnable() {
  // The first enable belongs to creation, where Create calls Show itself; drawing here as well
  // would do the work twice. Later enables redraw from the stored offers.
  if (m_isFirstEnter) {
    m_isFirstEnter = false;
    return;
  }
  RefreshAllItems();
}

void QVActivityPreferentialMarketWindow::OnDestroy() {
  m_replies.Stop();
  m_order.Stop();
  // Cleared only if it still points at this window, so the late destruction of an old one cannot
  // wipe the handle of its successor.
  if (s_self.Get() == this) s_self = {};
}

void QVActivityPreferentialMarketWindow::Show() { Show(m_activityData.get()); }

// Rebuilds the window from scratch: rule text, time left, rows and countdown. Null data shows a
// notice and leaves what is drawn as it was.
void QVActivityPreferentialMarketWindow::Show(const protocol::DiscountMallSC* data) {
  if (!data) return QVPopupWindow::ShowPopupWindow("Data is Null");
  if (auto* l = m_ruleLabel.Get()) l->set_text(Localization::Format("ACTIVITY_RULE", uikit::EscapeMarkup(data->actDec.value_or(""))));
  // The event ends at the server's time, not a full term after each opening.
  const double since = data == m_activityData.get() ? engine::Time::realtimeSinceStartupAsDouble() - m_activityDataAt : 0;
  // With remainTime 600 and offers stored 45 seconds ago, 555 seconds are left. Data other than
  // the stored message has no known arrival time and keeps its full term. The outer limit stops an
  // event that has already run out from going below zero.
  m_activityLeftTime = static_cast<float>(std::max(0.0, static_cast<double>(data->remainTime) - std::max(0.0, since)));
  // Rows are destroyed at once, so the old ones are gone before the grid lays out the new ones. A
  // handle may already be empty, hence the test.
  for (auto& h : m_activityItemGoList)
    if (h) engine::DestroyImmediate(h.Get());
  m_activityItemGoList.clear();
  GO* grid = m_activityItemGrid.Get();
  // The index p becomes the record's m_id and later the button's name, so rows must be created in
  // the order of the server's list.
  for (size_t p = 0; p < data->list.size() && grid && m_activityItemPref; ++p)
    CreateActivityItem(CreateActivityCntx(data->list[p], static_cast<int>(p)));
  if (grid)
    if (auto* layout = grid->GetComponent<uikit::UIGrid>()) layout->Reposition();
  SetCountDownLabel(static_cast<int>(m_activityLeftTime));
  if (!m_isActivityOver) {
    // Show can run again on an open window; stopping the earlier routine keeps two countdowns from
    // writing the same label.
    StopCoroutine("DoCountDown");
    StartCoroutine("DoCountDown", DoCountDown());
  }
}

void QVActivityPreferentialMarketWindow::CreateActivityItem(const ActivityCntx& record) {
  GO* item = QVUISystem::InstantiateObject(m_activityItemPref.Get(), m_activityItemGrid.Get());
  item->transform().localPosition = {0, 0, 0};
  item->transform().localScale = {1, 1, 1};
  item->SetActive(true);
  SetActivityItemContent(item, record);
  m_activityItemGoList.emplace_back(item);
}

// Redraws existing rows in place, without destroying them, and falls back to a full Show when
// there are none. Row p must belong to offer p. If the offers outnumber the rows, it logs an error
// and stops at the first one without a row.
void QVActivityPreferentialMarketWindow::RefreshAllItems() {
  if (m_activityItemGoList.empty()) return Show();
  if (!m_activityData) return;
  const auto& list = m_activityData->list;
  for (size_t p = 0; p < list.size(); ++p) {
    if (p >= m_activityItemGoList.size() || !m_activityItemGoList[p]) {
      engine::Debug::LogError("数据不对 i=" + std::to_string(p));
      return;
    }
    SetActivityItemContent(m_activityItemGoList[p].Get(), CreateActivityCntx(list[p], static_cast<int>(p)));
  }
}

// Turns a server offer into the record for drawing. The offer's type picks the row kind, and its
// source of state: claims (1 and 4) take getReward as sent, while sales (2 and 3) use the state
// worked out from the two counts.
ActivityCntx QVActivityPreferentialMarketWindow::CreateActivityCntx(const protocol::PackReward& offer, int position) {
  ActivityCntx r;
  r.m_id = position;
  r.m_leftTime = offer.canBuyNum;
  r.m_totalTime = offer.totalNum;
  r.m_rewardTime = offer.getRewardNum;
  r.m_oldPrice = static_cast<float>(offer.originalPrice);
  r.m_newPrice = static_cast<float>(offer.currentprice);
  r.m_itemList = offer.itemAwardList;
  // With canBuyNum 2 and totalNum 5 the offer is buyable; with 0 and 5 it stays E_UNCATCH, which
  // greys the button; with 2 and 0 it is sold out, because the last test overrides the one before.
  int purchase = static_cast<int>(State::E_UNCATCH);
  if (r.m_leftTime > 0) purchase = static_cast<int>(State::E_BUYABLE);
  if (r.m_totalTime < 1) purchase = static_cast<int>(State::E_SOLD_OUT);  // sold out wins
  const bool all = offer.allServer == 1;
  switch (offer.type) {
    case 1:
      r.m_type = Kind::E_CONSUME_CRYSTAL_RECEIVE;
      r.m_title = qvui::T("PREFERENTIAL_MARKET_TITLE_04");
      r.m_state = offer.getReward;
      TakeClaimProgress(offer, r);
      break;
    case 2:
      r.m_type = all ? Kind::E_ALL_SERVER_LIMIT_MONEY_TO_BUY : Kind::E_SINGLE_SERVER_LIMIT_MONEY_TO_BUY;
      r.m_title = qvui::T("PREFERENTIAL_MARKET_TITLE_02");
      r.m_state = purchase;
      break;
    case 3:
      r.m_type = all ? Kind::E_ALL_SERVER_LIMIT_CRYSTAL_TO_BUY : Kind::E_SINGLE_SERVER_LIMIT_CRYSTAL_TO_BUY;
      r.m_title = qvui::T("PREFERENTIAL_MARKET_TITLE_03");
      r.m_state = purchase;
      break;
    case 4:
      r.m_type = Kind::E_TOTAL_RECHARGE_RECEIVE;
      r.m_title = qvui::T("PREFERENTIAL_MARKET_TITLE_01");
      r.m_state = offer.getReward;
      TakeClaimProgress(offer, r);
      break;
    // An unknown type still gets a row, so rows and offers keep matching by position, but its
    // button gets no action and is greyed.
    default:
      r.m_type = Kind::E_NONE;
      r.m_state = static_cast<int>(State::E_UNCATCH);
      break;
  }
  return r;
}

// Draws a record into a row, either a new clone or one drawn before, so its item slots are rebuilt
// and its button is found by a lookup that works in both cases.
void QVActivityPreferentialMarketWindow::SetActivityItemContent(GO* item, const ActivityCntx& r) {
  if (!item) return;
  qvui::SetText(item, "TitleLabel", r.m_title);
  if (GO* grid = qvui::At(item, "ItemsPanel/Grid")) {
    // Loops over a copy of the child list, because destroying a child immediately changes the list
    // being walked.
    for (GO* child : std::vector<GO*>(grid->children())) engine::DestroyImmediate(child);
    for (const protocol::ItemMsg& i : r.m_itemList)
      QVUIItemReviewSlot::Create(grid, {0, 0, 0}, false, std::make_shared<protocol::ItemMsg>(i), false);
    if (auto* layout = grid->GetComponent<uikit::UIGrid>()) layout->Reposition();
  }
  // Hidden first and shown again only in the sale branch, so claim rows carry no flag.
  qvui::Show(item, "FlagSprite", false);
  // The button carries the offer's position as its name once drawn.
  GO* buttons = qvui::At(item, "Btns");
  GO* button = qvui::At(item, "Btns/DoButton");
  // The first drawing finds the button as DoButton. SetBtnData then renames it, for example to
  // "3", so on later drawings that path fails and the first child of Btns is taken instead.
  if (!button && buttons && buttons->childCount() > 0) button = buttons->children().front();
  SetBtnData(button, r.m_type, r.m_id, r.m_state);
  auto* bg = qvui::TextureAt(item, "Texture");
  if (r.m_type == Kind::E_CONSUME_CRYSTAL_RECEIVE || r.m_type == Kind::E_TOTAL_RECHARGE_RECEIVE) {
    const bool spend = r.m_type == Kind::E_CONSUME_CRYSTAL_RECEIVE;
    std::string tip = Localization::Format(spend ? "PREFERENTIAL_MARKET_TIP_02" : "PREFERENTIAL_MARKET_TIP_01",
                                           r.m_catchValue, r.m_conditionValue);
    if (r.m_rewardTime > 0) tip += "\n" + Localization::Format("PREFERENTIAL_MARKET_TIP_05", r.m_rewardTime);
    qvui::SetText(item, "OtherDatas/TipLabel", tip);
    qvui::Show(item, "BuyDatas", false);
    qvui::Show(item, "OtherDatas", true);
    qvui::LoadPicture(bg, spend ? "preferential_item_bg_green.png" : "preferential_item_bg_blue.png");
  } else if (const SaleLook* look = LookOf(r.m_type)) {
    // The total is shown only from 1 to 98: a total of 98 gives "left of total", while 99 or more,
    // or none, gives only the number left.
    const bool withTotal = r.m_totalTime >= 1 && r.m_totalTime < CST_TOTAL_GIFT_NUM_NEED_SHOW;
    qvui::SetText(item, "BuyDatas/LeftTimeLabel",
                   withTotal ? Localization::Format("PREFERENTIAL_MARKET_TIP_04", r.m_leftTime, r.m_totalTime)
                             : Localization::Format("PREFERENTIAL_MARKET_TIP_03", r.m_leftTime));
    qvui::Show(item, "FlagSprite", true);
    SetSprite(item, "FlagSprite", look->flag);
    qvui::SetText(item, "BuyDatas/OldPriceLabel", Localization::Format(look->oldKey, Number(r.m_oldPrice)));
    qvui::SetText(item, "BuyDatas/NowPriceLabel", Localization::Format(look->newKey, Number(r.m_newPrice)));
    qvui::Show(item, "BuyDatas", true);
    qvui::Show(item, "OtherDatas", false);
    qvui::LoadPicture(bg, look->bg);
  }
  if (bg) bg->gameObject()->SetActive(true);
  if (r.m_state == static_cast<int>(State::E_RECEIVED)) {
    SetSprite(item, "FinishedSprite", "preferential_mark_received");
    qvui::Show(item, "FinishedSprite", true);
  } else if (r.m_state == static_cast<int>(State::E_SOLD_OUT)) {
    SetSprite(item, "FinishedSprite", "preferential_mark_sold");
    qvui::Show(item, "FinishedSprite", true);
  }
}

// Names the button after its offer, binds the press handler for its kind, and sets the red point
// and usability from the state. The name is what connects a press to an offer, so it must be set
// whatever the kind.
void QVActivityPreferentialMarketWindow::SetBtnData(GO* button, Kind kind, int position, int state) {
  if (!button) return;
  button->set_name(std::to_string(position));
  const char* text = nullptr;
  void (QVActivityPreferentialMarketWindow::*action)(GO*) = nullptr;
  switch (kind) {
    case Kind::E_CONSUME_CRYSTAL_RECEIVE:
    case Kind::E_TOTAL_RECHARGE_RECEIVE: text = "RECEIVE_REWARD", action = &QVActivityPreferentialMarketWindow::DoReceiveReward; break;
    case Kind::E_PERSONAL_LIMIT_MONEY_TO_BUY: text = "BUY", action = &QVActivityPreferentialMarketWindow::DoMoneyBuy; break;
    case Kind::E_SINGLE_SERVER_LIMIT_MONEY_TO_BUY:
    case Kind::E_ALL_SERVER_LIMIT_MONEY_TO_BUY: text = "RUSH_BUY", action = &QVActivityPreferentialMarketWindow::DoMoneyBuy; break;
    case Kind::E_PERSONAL_LIMIT_CRYSTAL_TO_BUY: text = "BUY", action = &QVActivityPreferentialMarketWindow::DoCrystalBuy; break;
    case Kind::E_SINGLE_SERVER_LIMIT_CRYSTAL_TO_BUY:
    case Kind::E_ALL_SERVER_LIMIT_CRYSTAL_TO_BUY: text = "RUSH_BUY", action = &QVActivityPreferentialMarketWindow::DoCrystalBuy; break;
    default: break;
  }
  // E_NONE picks no text and no action, so such a button keeps its label and gets no handler here.
  if (text) {
    qvui::SetText(button, "Label", qvui::T(text));
    qvui::OnClick(button, [this, action](GO* go) { (this->*action)(go); });
  }
  qvui::Show(button, "RedPoint", state == static_cast<int>(State::E_RECEIVABLE));
  // Claim states come straight from the server and may lie outside the enum; for those the
  // button's usability is left as it was. Within 0 to 4, only receivable (1) and buyable (3) can
  // be pressed.
  if (state >= 0 && state <= 4)
    uikit::UIButton::SetUIButtonUsable(button, state == static_cast<int>(State::E_RECEIVABLE) ||
                                                   state == static_cast<int>(State::E_BUYABLE));
}

// Besides answering, this tells the player that the event has ended, so callers just return when
// it is true.
bool QVActivityPreferentialMarketWindow::Over() {
  if (m_isActivityOver) QVPopupWindow::ShowPopupWindow(qvui::T("ACTIVITY_TITLE_330"));
  return m_isActivityOver;
}

// Sends only the offer's position. The window does not mark the row as claimed, so its look
// changes only when it is redrawn from stored offers.
void QVActivityPreferentialMarketWindow::DoReceiveReward(GO* button) {
  if (Over()) return;
  protocol::GetDiscountRewardCS ask;
  ask.index = Position(button);
  HttpMgr::HttpCmdWaitingRequest(kClaim, ask);
}

// A crystal buy is the same request as a claim: the message holds just the position, not the kind
// of offer.
void QVActivityPreferentialMarketWindow::DoCrystalBuy(GO* button) { DoReceiveReward(button); }

void QVActivityPreferentialMarketWindow::DoMoneyBuy(GO* button) {
  if (Over()) return;
  const int p = Position(button);
  // The position comes from a button name and the stored offers may have been replaced since
  // drawing, so it is checked against the current list. This happens before m_order.Begin, so a
  // bad position never starts an order.
  if (!m_activityData || p < 0 || static_cast<size_t>(p) >= m_activityData->list.size())
    return QVPopupWindow::ShowPopupWindow("Data is error, index=" + std::to_string(p));
  // Last of the checks: once Begin agrees, the order below is sent without further conditions.
  if (!m_order.Begin(kWho)) return;
  const protocol::PackReward& offer = m_activityData->list[static_cast<size_t>(p)];
  // The offer shows its price in whole money; the channel charges in the
  // smallest unit.
  const double unit = QVStringUtils::GetRealCurrencyVal(1);
  // If one smallest unit is worth 0.01, a price of 6 becomes 600. Rounding matters because
  // dividing by such a fraction can land just below the whole number, which a plain cast would cut
  // to one less. A unit of zero or less leaves the price unconverted.
  const int price = unit > 0 ? static_cast<int>(std::lround(offer.currentprice / unit)) : offer.currentprice;
  // For money rows param holds the goods id, not a goal as in claim rows. The name is left empty,
  // and the extra text carries the position and the offer type.
  m_lastOrder = {offer.param, price, "", SdkGoodIdExtInfo::Create("thsc", p, p, offer.type)};
  QVAndroidSdkMgr::GetOrderId(m_lastOrder.goodsId, m_lastOrder.price, m_lastOrder.name, m_lastOrder.ext);
}

void QVActivityPreferentialMarketWindow::CloseWindow() {
  QVUIWindowMgr::CloseWindow(static_cast<int>(QVWindowID::E_WINDOW_ID_PREFERENTIAL_MARKET));
}

// Splits seconds into days, hours, minutes and seconds: 93784 gives 1, 2, 3 and 4. Below one
// second the text for an ended event is shown instead.
void QVActivityPreferentialMarketWindow::SetCountDownLabel(int s) {
  uikit::UILabel* label = m_countDownLabel.Get();
  if (!label) return;
  if (s < 1) return label->set_text(qvui::T("ACTIVITY_TITLE_330"));
  label->set_text(Localization::Format("ACTIVITY_LEFT_TIME_1", s / 86400, s % 86400 / 3600, s % 3600 / 60, s % 60));
}

// Works out the time left from the real time elapsed since it started, not by subtracting one per
// wake-up, so late frames do not add up to an error.
engine::Routine QVActivityPreferentialMarketWindow::DoCountDown() {
  const int total = static_cast<int>(m_activityLeftTime);
  int shown = total;
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  for (;;) {
    const double elapsed = engine::Time::realtimeSinceStartupAsDouble() - start;
    // With a total of 10 and 0.4 seconds elapsed, 9.6 is cut to 9. The wait is then about 0.6001
    // seconds, after which 8.9999 is cut to 8.
    const int left = static_cast<int>(static_cast<double>(total) - elapsed);
    // Writes the label only when the whole number changes, since a wake-up can find the same
    // count. m_activityLeftTime follows the number shown.
    if (left != shown && left >= 0) {
      shown = left;
      m_activityLeftTime = static_cast<float>(left);
      SetCountDownLabel(left);
    }
    if (left <= 0) {
      // From here on Over refuses claims and orders, and Show starts no new countdown. A total of
      // 0 gets here on the first pass.
      m_isActivityOver = true;
      co_return;  // nothing more to show
    }
    // The truncated count changes just past each whole second of elapsed
    // time: wait for the next frame at a whole second, else past the next one.
    const double toNext = std::ceil(elapsed) - elapsed;
    // Exactly at a whole second, as on a first pass with no time elapsed, the distance to the next
    // one comes out as 0, so a single frame is waited instead.
    if (toNext <= 0) co_await engine::NextFrame();
    else co_await engine::WaitForSecondsRealtime(static_cast<float>(toNext + 1e-4));
  }
}
