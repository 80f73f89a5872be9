/*
 * Runs the window of current activities: its list of rows, the red tips, reward claims, point
 * exchanges and the fund purchase. Rows (m_ActivityIngXml_1) and states (m_ActivityIngXml_3)
 * arrive in separate replies; the list reply asks for the states, and the state reply draws the
 * window from both. A claim is remembered in ActivityId, ActivityIdNum and ActivityIdGetButton
 * while its request is out, and the reply uses them to patch the local state, the button and the
 * tips in place. EndClaim then clears them and lets the next claim through.
 */
#include "client/activities/qv_activity_ing_mgr.h"

#include <fmt/format.h>

#include <algorithm>

#include "client/ui/qv_widget_paths.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_activity_ing_records.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/shop/qv_shop_data.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using qvui::At;
using qvui::T;

QVUISystem* UI() { return QVUISystem::Instance(); }
int Id(ProtocolId id) { return static_cast<int>(id); }
// The lists can be shorter than the tiers asked about. A missing entry counts as 0, so a tier
// absent from both maxTimes and getTimes has 0 - 0 = 0 claims left and is not due.
int At(const std::vector<int>& list, size_t i) { return i < list.size() ? list[i] : 0; }

}  // namespace

// ---- widget table ----

QVActivityIng::QVActivityIng(engine::GameObject* root)
    : m_root(root),
      m_CloseButton(At(root, "CloseButton")),
      m_ShowScreenList(At(root, "ActivityList/QVScrollViewVertical/Grid")),
      m_ShowScrollViewList(At(root, "ActivityList/QVScrollViewVertical")) {
  // A widget that is not found leaves its handle empty instead of stopping the window, so users of
  // these fields test Get() first.
  if (engine::GameObject* view = m_ShowScrollViewList.Get()) m_ShowScreenPanelList = view->GetComponent<uikit::UIPanel>();
  m_ActivityIngObj[0] = At(root, "ActivityShow");
  if (engine::GameObject* title = At(root, "Title1/Label")) m_ActivityIngLabel[1] = title->GetComponent<uikit::UILabel>();
  if (engine::GameObject* name = At(root, "Title/Name")) m_TitleName = name->GetComponent<uikit::UISprite>();
  // A null root is logged but the object is still built, so m_QVActivityIng being set does not
  // prove that its widgets are.
  if (!root) engine::Debug::LogError("QVActivityIng: the window object is missing; nothing is bound");
}

void QVActivityIng::SetUIData() {
  m_CloseButton.Reset();
  m_ShowScrollViewList.Reset();
  m_ActivityIngObj[0].Reset();
  m_TitleName.Reset();
  m_ShowScrollViewVertical.Reset();
}

// ---- manager ----

QVActivityIngMgr::~QVActivityIngMgr() = default;

QVActivityIngMgr* QVActivityIngMgr::Instance() {
  QVUISystem* ui = UI();
  // dynamic_cast gives null both when nothing is registered under kUIName and when the manager
  // there is of another class.
  return ui ? dynamic_cast<QVActivityIngMgr*>(ui->GetUIMgr(kUIName)) : nullptr;
}

void QVActivityIngMgr::Subscribe(bool on) {
  if (!on) return m_replies.Stop();
  // Keeps a repeated Subscribe(true) from declaring the handlers a second time on a table that
  // already listens.
  if (m_replies.Listening()) return;
  DeclareReplies();
  m_replies.Listen();
}

void QVActivityIngMgr::Init() {
  // Clearing comes first because it resets m_QVActivityIng, which is built anew below. Subscribing
  // comes before SetResp(2), so the handlers are in place when the state reply arrives.
  ClearDictionaryDate();
  Subscribe(true);
  engine::GameObject* parent = UI()->parentTran.Get();
  m_QVActivityIng = std::make_unique<QVActivityIng>(parent ? parent->FindChild(kUIName) : nullptr);
  if (engine::GameObject* view = m_QVActivityIng->m_ShowScrollViewList.Get()) view->transform().localPosition = {-322, 355, 0};
  if (uikit::UIPanel* panel = m_QVActivityIng->m_ShowScreenPanelList.Get()) panel->clipOffset = {0, -386};
  // The flag is set once a non-empty activity list has come, so the states can be asked for
  // straight away. Otherwise the list reply sends the same request when it arrives.
  if (UI()->m_ActivityOverData) SetResp(2);
  qvui::OnClick(m_QVActivityIng->m_CloseButton.Get(), [this](engine::GameObject*) { OnClickCloseButton(); });
  // The claim gate and the purchase flag are reset on opening, so a request left unanswered when
  // the window last closed does not block this one.
  m_bCanGetRward = true;
  m_bRendShow = true;
  fundInFlight_ = false;
  // With the known creatures forgotten, those in the next card reply count as new to
  // OnNewCreatures.
  m_DicCard.clear();
}

void QVActivityIngMgr::Close() {
  // Listening stops before the widgets are dropped, so no reply is handled against a window that
  // is half gone. CloseActivityIngUI keeps the same order and also deletes the window from the UI
  // system.
  Subscribe(false);
  ClearDictionaryDate();
}

// Drops the widgets and the claim memory but leaves m_ActivityIngXml_1 and m_ActivityIngXml_3
// alone. Init relies on that: with m_ActivityOverData set it asks for the states and not for the
// rows. The claim gate is not reopened here either; Init and EndClaim do that.
void QVActivityIngMgr::ClearDictionaryDate() {
  qvui::DestroyAll(m_DicCardIcon);
  qvui::DestroyAll(m_DicCardScrollView);
  m_QVActivityIng.reset();
  ActivityId = 0;
  ActivityIdNum = 0;
  ActivityIdGetButton.Reset();
}

void QVActivityIngMgr::InitShowDate() {
  // The old scroll view goes before the new one is tried, so two cannot overlap. If the place or
  // the template is missing, the panel is left without one and an error is logged.
  qvui::DestroyAll(m_DicCardScrollView);
  engine::GameObject* show = m_QVActivityIng ? m_QVActivityIng->m_ActivityIngObj[0].Get() : nullptr;
  engine::GameObject* asset = engine::Resources::Load(kScrollAsset);
  if (!show || !asset) return engine::Debug::LogError("QVActivityIngMgr: no panel scroll view (no \"ActivityShow\" or template)");
  engine::GameObject* view = QVUISystem::InstantiateObject(asset, show);
  view->set_name("QVScrollViewVertical");
  view->transform().localPosition = {98, 257, 0};
  if (auto* panel = view->GetComponent<uikit::UIPanel>()) panel->baseClipRegion = {93, -308, 552, 516};
  m_DicCardScrollView[0] = view;
}

engine::GameObject* QVActivityIngMgr::Panel() const {
  // Slot 0 holds the panel on show. find is used instead of operator[] because a mere question
  // must not add an empty entry, and the method is const.
  auto it = m_DicCardShow.find(0);
  return it == m_DicCardShow.end() ? nullptr : it->second.Get();
}

engine::GameObject* QVActivityIngMgr::ScrollView() const {
  auto it = m_DicCardScrollView.find(0);
  return it == m_DicCardScrollView.end() ? nullptr : it->second.Get();
}

void QVActivityIngMgr::CloseActivityIngUI() {
  Subscribe(false);
  ClearDictionaryDate();
  UI()->DelUI(kUIName);
}

// ---- list ----

void QVActivityIngMgr::SetActivityList() {
  // The rows are rebuilt from nothing, so a second state reply does not stack new rows on the old
  // ones.
  qvui::DestroyAll(m_DicCardIcon);
  const engine::GameObject* asset = engine::Resources::Load(kRowAsset);
  const int tab = UI()->m_ActivityingStyle;
  if (m_QVActivityIng) {
    if (uikit::UISprite* title = m_QVActivityIng->m_TitleName.Get()) {
      title->set_spriteName(tab == 1 ? "11" : "3");
      title->MakePixelPerfect();
      title->gameObject()->transform().localScale = {1, 1.25f, 0};
    }
    if (uikit::UILabel* label = m_QVActivityIng->m_ActivityIngLabel[1].Get())
      label->set_text(T(tab == 1 ? "ACTIVITY_TITLE_207" : "ACTIVITY_TITLE_1"));
  }
  engine::GameObject* grid = m_QVActivityIng ? m_QVActivityIng->m_ShowScreenList.Get() : nullptr;
  if (!asset) engine::Debug::LogError(std::string("QVActivityIngMgr: no row template ") + kRowAsset + "; the list stays empty");
  if (asset && grid) {
    // n is the number of rows placed so far and also decides which row comes next: the one on this
    // tab whose tabOrder is n + 1.
    int n = 0;
    // Open states serve here as passes over the rows; their ids are not compared. Rows met in
    // tabOrder 1, 2, 3 are placed in one pass, while 3, 2, 1 takes three passes. A gap ends the
    // list: with orders 1, 2 and 4 two rows appear. With no open state there are none.
    for (const auto& [sk, state] : m_ActivityIngXml_3) {
      if (!state.isOpen) continue;
      for (const auto& [lk, rec] : m_ActivityIngXml_1) {
        if (rec.tabOrder != n + 1 || rec.XnlDate_18 != tab) continue;
        ++n;
        engine::GameObject* row = QVUISystem::InstantiateObject(asset, grid);
        // Rows are 100 units apart: the first sits at -225, the third at -225 - 200 = -425.
        row->transform().localPosition = {45, -225.0f - 100.0f * static_cast<float>(n - 1), 0};
        // The object's name carries the activity id, which RowsOf parses back, and the "Make" text
        // carries the position, which OnClickActivityList reads on a tap. Changing either breaks
        // its reader.
        row->set_name(std::to_string(rec.activityId));
        qvui::SetText(row, "Make", std::to_string(n));
        qvui::OnClick(row, [this](engine::GameObject* tapped) { OnClickActivityList(tapped); });
        QVUISystem::SetAbTxture(qvui::TextureAt(row, "Texture"), rec.activityIcon);
        m_DicCardIcon[n] = row;
      }
    }
  }
  // Opens the first entry of the tab. The tips come last because they are hung on the rows
  // recorded in m_DicCardIcon above.
  SetActivityShow(tab, 1);
  SetActivityRedTip();
}

// Finds rows by the id in their object name, skipping handles whose row is gone. The result may be
// empty, or hold several rows when one activity is listed more than once.
std::vector<engine::GameObject*> QVActivityIngMgr::RowsOf(int activityId) const {
  std::vector<engine::GameObject*> rows;
  for (const auto& [n, h] : m_DicCardIcon)
    if (engine::GameObject* row = h.Get(); row && QVUtils::ParseInt(row->name()) == activityId) rows.push_back(row);
  return rows;
}

namespace {

// A red tip under `parent`, its sprite at its picture's size; null (logged)
// without the template.
engine::GameObject* MakeTip(engine::GameObject* parent, engine::Vector3 position) {
  engine::GameObject* asset = engine::Resources::Load(QVActivityIngMgr::kRedTipAsset);
  if (!asset || !parent) {
    engine::Debug::LogWarning("QVActivityIngMgr: no red tip template; none is shown");
    return nullptr;
  }
  engine::GameObject* tip = QVUISystem::InstantiateObject(asset, parent);
  tip->transform().localPosition = position;
  if (engine::GameObject* sprite = At(tip, "Sprite"))
    if (auto* s = sprite->GetComponent<uikit::UISprite>()) s->MakePixelPerfect();
  return tip;
}

// Records a tip under its key and destroys the one it replaces; merely overwriting the handle
// would leave the old tip on screen with nothing to remove it by. A null tip changes nothing, so a
// failed load keeps what was there.
void Keep(QVActivityIngMgr::ObjectMap& into, int key, engine::GameObject* tip) {
  if (!tip) return;
  if (auto it = into.find(key); it != into.end() && it->second) engine::DestroyImmediate(it->second.Get());
  into[key] = tip;
}

}  // namespace

void QVActivityIngMgr::AddRowTip(engine::GameObject* row, ObjectMap& into, int key) {
  Keep(into, key, MakeTip(row, {147, 31, 0}));
}

// The map keeps the tip for later removal, so the returned pointer is for placing or adjusting it,
// not for destroying. The key is the zero-based tier, as OnClaimReply looks it up.
engine::GameObject* QVActivityIngMgr::AddTierTip(engine::GameObject* parent, engine::Vector3 position, int key) {
  engine::GameObject* tip = MakeTip(parent, position);
  Keep(m_DicCardRedTipShow, key, tip);
  return tip;
}

void QVActivityIngMgr::SetActivityRedTip() {
  // Both maps are emptied first and the tips worked out afresh from the states. The count checks
  // further down then stop a second tip for an activity that already got one in this run.
  qvui::DestroyAll(m_DicCardRedTipList);
  qvui::DestroyAll(m_DicCardRedTipListNew);
  const int vipLv = UI()->m_Vip.vipLv;
  const auto& vipRewards = QVShopData::Instance()->vipReward();
  // A VIP reward is due when its state is 0 and its level has been reached: at VIP 3 an unclaimed
  // reward of level 2 lights the row, one of level 4 does not.
  const bool vipDue = std::any_of(vipRewards.begin(), vipRewards.end(),
                                  [&](const auto& e) { return e.second.state == 0 && e.second.vipId <= vipLv; });
  if (vipDue)
    for (engine::GameObject* row : RowsOf(kVipRowId)) AddRowTip(row, m_DicCardRedTipList, kVipRowId);

  const int allDay = UI()->m_ActivityAllDayGetId;
  // The range ends at begin() + 10, so XmlDate must hold at least ten entries.
  auto anyFirstTen = [](const ActivityIngXml_3& s, auto pred) {
    return std::any_of(s.XmlDate.begin(), s.XmlDate.begin() + 10, pred);
  };
  for (const auto& [sk, s] : m_ActivityIngXml_3) {
    const std::vector<engine::GameObject*> rows = RowsOf(s.activityId);
    if (s.activityId == allDay) {
      if (!s.isOpen) continue;
      // The all-day activity needs a tier with both a claim left and progress of at least 1. With
      // a limit of 3 and 2 taken, 3 - 2 = 1 is enough; with 3 taken the tier is not due.
      bool due = false;
      for (size_t i = 0; i < 10; ++i)
        if (At(s.maxTimes, i) - At(s.getTimes, i) >= 1 && s.XmlDate[i] >= 1) due = true;
      if (due)
        for (engine::GameObject* row : rows)
          if (!m_DicCardRedTipList.count(s.activityId)) AddRowTip(row, m_DicCardRedTipList, s.activityId);
      // The all-day activity is settled by its own rule and must not fall through to the rules by
      // activityType.
      continue;
    }
    for (engine::GameObject* row : rows) {
      for (const auto& [lk, rec] : m_ActivityIngXml_1) {
        if (rec.activityId != s.activityId) continue;
        const int kind = rec.activityType;
        // For these kinds XmlDate holds a count of ready claims, hence the test for 1 or more.
        // Kind 14 keeps its tip in m_DicCardRedTipListNew, where OnClaimReply looks for it.
        if (kind == 14 || kind == 33) {
          if (m_DicCardRedTipListNew.count(s.activityId) || !s.isOpen ||
              !anyFirstTen(s, [](int v) { return v >= 1; }))
            continue;
          AddRowTip(row, kind == 14 ? m_DicCardRedTipListNew : m_DicCardRedTipList, s.activityId);
        } else if (kind == 39 || kind == 40) {
          // Kinds 39 and 40 spend points: ext is the balance and XnlDate_17 the price of a tier. A
          // tier priced 50 with one claim left is due at 80 points, but not at 30. A price of 0
          // marks no tier.
          bool due = false;
          for (size_t i = 0; i < qvui::kActivityTiers; ++i)
            if (rec.XnlDate_17[i] > 0 && At(s.maxTimes, i) - At(s.getTimes, i) > 0 && rec.XnlDate_17[i] < s.ext)
              due = true;
          if (due && !m_DicCardRedTipList.count(s.activityId)) AddRowTip(row, m_DicCardRedTipList, s.activityId);
        } else {
          // For the remaining kinds XmlDate is a status, not a count: 1 is ready to claim and
          // OnClaimReply writes 2 once it is taken, so the test is for exactly 1.
          if (m_DicCardRedTipList.count(s.activityId) || !s.isOpen || !anyFirstTen(s, [](int v) { return v == 1; }))
            continue;
          AddRowTip(row, m_DicCardRedTipList, s.activityId);
        }
      }
    }
  }
}

// Clears the shared flag in any case, but on tab 1 puts out the city's red point only if bothTabs
// is true. Other tabs use their own red point and ignore bothTabs.
void QVActivityIngMgr::CloseCityDot(bool bothTabs) {
  QVUISystem* ui = UI();
  ui->m_isRedActivity = false;
  const int tab = ui->m_ActivityingStyle;
  if (tab == 1 && !bothTabs) return;
  QVSetRedPoint::GetInstance()->CloseCityRedPoint(tab == 1 ? RenPointStyle::E_REDPOINT_ACTIVITYING_1
                                                           : RenPointStyle::E_REDPOINT_ACTIVITYING);
}

void QVActivityIngMgr::RemoveRowTip(int activityId, bool bothTabs) {
  if (auto it = m_DicCardRedTipList.find(activityId); it != m_DicCardRedTipList.end()) {
    if (it->second) engine::DestroyImmediate(it->second.Get());
    m_DicCardRedTipList.erase(it);
  }
  // The city's red point stands for the whole list, so it goes out when the last tip in this map
  // has gone, even if this activity had no tip to remove.
  if (m_DicCardRedTipList.empty()) CloseCityDot(bothTabs);
}

// ---- taps ----

void QVActivityIngMgr::OnClickActivityList(engine::GameObject* row) {
  SetActivityShow(UI()->m_ActivityingStyle, qvui::IntAt(row, "Make"));
  m_bRendShow = true;
}

void QVActivityIngMgr::OnClickGoToDrag() {
  // The window closes first, which ends its replies and drops its widgets before another window
  // opens. The other jumps below keep this order.
  CloseActivityIngUI();
  UI()->ShowUI("QVActivity");
  UI()->m_bEnterDragon = true;
}

void QVActivityIngMgr::OnClickGoToStar() {
  CloseActivityIngUI();
  UI()->ShowUI("QVActivity");
  UI()->m_bEnterStar = true;
}

void QVActivityIngMgr::OnClickGoToContest() {
  CloseActivityIngUI();
  UI()->ShowUI("QVActivity");
  UI()->m_bEnterGet = true;
}

void QVActivityIngMgr::OnClickGoToShop() {
  CloseActivityIngUI();
  UI()->GoToShopDiamond();
}

void QVActivityIngMgr::OnClickGoToVip() {
  CloseActivityIngUI();
  // Set before the shop is opened, so the flag is already there when the shop starts.
  UI()->m_bEnterShopVip = true;
  UI()->GoToShopDiamond();
}

void QVActivityIngMgr::OnClickGoToMap() {
  CloseActivityIngUI();
  QVUIDataMgr::Instance()->OpenUI(OPENUI_ELF_XLJ);
}

void QVActivityIngMgr::OnClickCloseButton() {
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_WINDOW_CLOSE);
  // ClearDictionaryDate does not touch the maps of tips, so the close button empties these two
  // itself.
  qvui::DestroyAll(m_DicCardRedTipList);
  qvui::DestroyAll(m_DicCardRedTipShow);
  if (m_QVActivityIng) m_QVActivityIng->SetUIData();
  CloseActivityIngUI();
}

void QVActivityIngMgr::OnClickGetRewardButton(engine::GameObject* button) {
  // One claim at a time: the gate is shut while a request is out, and taps until EndClaim do
  // nothing.
  if (!m_bCanGetRward || !button) return;
  // The button carries its own data in child labels: the activity, the zero-based tier, the claim
  // status and the kind. The reply handlers rewrite "Stare" after a claim, and the next tap is
  // judged by it.
  const int activity = qvui::IntAt(button, "Id");
  const int num = qvui::IntAt(button, "Num");
  const int stare = qvui::IntAt(button, "Stare");
  const int kind = qvui::IntAt(button, "ActivityStyle");
  // Remembers the claim before sending it, because the reply handler is given no data to tell
  // which claim it answers. The server counts tiers from 1, so "Num" 2 goes out as award 3.
  auto claim = [&] {
    ActivityIdGetButton = button;
    ActivityId = activity;
    ActivityIdNum = num + 1;
    SetResp(3, activity, num + 1);
    m_bCanGetRward = false;
  };
  if (kind == 39 || kind == 40) {
    // 1 means the exchange can be made. 0 is a tier whose price is not met; -1, written by
    // OnExchangeReply, is one that is used up. The last two get different messages.
    if (stare != 1) return QVPopupWindow::ShowPopupWindow(T(stare != 0 ? "ACTIVITY_TITLE_646" : "ACTIVITY_TITLE_15"));
    ActivityIdGetButton = button;
    ActivityId = activity;
    ActivityIdNum = num + 1;
    // These kinds have a request and a reply of their own, so they share the claim memory and the
    // gate but not SetResp.
    protocol::IntegrationExchangeCS req;
    req.activityId = activity;
    req.awardIndex = num + 1;
    HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7160), req);
    m_bCanGetRward = false;
    return;
  }
  if (kind == 12) {
    // Kind 12 can be claimed several times, so any status of 1 or more will do, but a visible
    // "Get" mark means the limit is reached and comes first.
    if (qvui::Shown(button, "Get")) return QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_643"));
    if (stare >= 1) return claim();
    return QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_15"));
  }
  // 1 claims; 2 is the status OnClaimReply writes for a reward already taken; 4 leads to the shop,
  // with its flag set before it opens. Other values, 0 among them, end in the default message.
  switch (stare) {
    case 1: return claim();
    case 2: return QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_14"));
    case 3: return QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_19"));
    case 4:
      CloseActivityIngUI();
      UI()->m_isTopMonthCards = true;
      UI()->ShowUI("QVShop");
      return;
    default: return QVPopupWindow::ShowPopupWindow(T("ACTIVITY_TITLE_15"));
  }
}

void QVActivityIngMgr::OnClickBuyJiJin(engine::GameObject* box) {
  // A visible "Bg1" marks a fund not yet bought; OnFundReply hides it after the purchase, so later
  // taps stop here.
  if (!box || !qvui::Shown(box, "Bg1") || fundInFlight_) return;
  // The id is kept in a member because the purchase is sent later, from the callback. That
  // callback holds this, so the manager must still exist when it runs.
  m_BuyJiJinId = qvui::IntAt(box, "Mark");
  UI()->m_BuyGetMoneyBack = [this] { BuyJiJin(); };
  UI()->GetBuyDiamond(kFundPrice, uikit::Localization::Format("SHOP_TITLE_27", kFundPrice));
}

void QVActivityIngMgr::BuyJiJin() {
  // One purchase at a time: a second confirmation while one is on its way sends nothing.
  if (fundInFlight_ || m_BuyJiJinId == 0) return;
  // Stays true until the states come back after the purchase, the purchase is refused, or the
  // window is opened anew.
  fundInFlight_ = true;
  protocol::ActivityExtActionCS req;
  req.activityId = m_BuyJiJinId;
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6509), req);
}

// ---- replies ----

void QVActivityIngMgr::SetResp(int kind, int data1, int data2) {
  // Kind 3 claims a reward, with data1 the activity and data2 the tier counted from 1. Kind 2 asks
  // for the states and ignores both. Other kinds send nothing.
  if (kind == 3) {
    protocol::GetActivityAwardCS req;
    req.activityId = data1;
    req.awardIndex = data2;
    HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6505), req);
  } else if (kind == 2) {
    HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6506), int32_t{0});
  }
}

// Must end every claim, refused or undecodable ones too: without it the gate stays shut and
// further claims are ignored until the window is opened again.
void QVActivityIngMgr::EndClaim() {
  ActivityId = 0;
  ActivityIdNum = 0;
  ActivityIdGetButton.Reset();
  m_bCanGetRward = true;
}

// With awlyersNum, the memo of a claim that has no button to point at; 0 means none. Both are
// static, so they outlast the window and must be cleared once their claim is answered or refused.
int& QVActivityIngMgr::awlyersActivity() {
  static int activity = 0;
  return activity;
}

int& QVActivityIngMgr::awlyersNum() {
  static int tier = 0;
  return tier;
}

void QVActivityIngMgr::DeclareReplies() {
  // Shared by the 6505 claim and the 7160 exchange, since both shut the same gate. The memo is
  // cleared only when no button is held, because a claim made by a button does not use it.
  const auto claimRefused = [this](const Rsp& rsp) {
    QVReplyTable::ShowRefusal(rsp);
    // The loop-recharge memo goes with its refused claim too.
    if (!ActivityIdGetButton) {
      awlyersActivity() = 0;
      awlyersNum() = 0;
    }
    EndClaim();
  };
  // OnDone handlers receive no message, so OnClaimReply must work from the remembered claim, while
  // OnExchangeReply gets the frame and decodes it. The empty second handler of the card list
  // passes over a refusal without a word.
  m_replies.When([] { return UI()->m_bResp; })
      .On<protocol::GetCardsSC>(
          ProtocolId::E_GET_CHARACTER_LIST_1401, [this](const protocol::GetCardsSC& msg) { OnNewCreatures(msg); },
          [](const Rsp&) {})
      .On<protocol::GetActivityListSC>(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6502,
                                       [this](const protocol::GetActivityListSC& msg) { OnActivityIngResp(msg); })
      .On<protocol::GetActivityStateSC>(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6506,
                                        [this](const protocol::GetActivityStateSC& msg) { OnActivityIngResp(msg); })
      .OnDone(
          ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6505, [this] { OnClaimReply(); }, claimRefused)
      .OnFrame(
          ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7160, [this](const Rsp& rsp) { OnExchangeReply(rsp); }, claimRefused)
      .OnDone(
          ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6509, [this] { OnFundReply(); },
          [this](const Rsp& rsp) {
            QVReplyTable::ShowRefusal(rsp);
            fundInFlight_ = false;
          });
}

void QVActivityIngMgr::OnActivityIngResp(const protocol::GetActivityListSC& msg) {
  m_ActivityIngXml_1 = qvui::BuildActivityIngRows(msg, false);
  // An empty list still replaces the old rows, but it does not count as loaded and no states are
  // asked for.
  if (msg.activityList.empty()) return;
  UI()->m_ActivityOverData = true;
  // The states are requested after the rows are stored, because their reply draws the list from
  // both.
  SetResp(2);
}

void QVActivityIngMgr::OnActivityIngResp(const protocol::GetActivityStateSC& msg) {
  m_ActivityIngXml_3 = qvui::BuildActivityIngStates(msg);
  // OnFundReply sets m_JiJinGo, so this reply follows a purchase: the list stays and just the tips
  // and the panel are redrawn, at the entry the player was on. Any other state reply rebuilds the
  // list and returns to its first entry.
  if (m_JiJinGo) {
    SetActivityRedTip();
    SetActivityShow(UI()->m_ActivityingStyle, m_JiJinId);
    m_bRendShow = true;
    m_JiJinGo = false;
    fundInFlight_ = false;
  } else {
    SetActivityList();
  }
}

void QVActivityIngMgr::OnClaimReply() {
  engine::GameObject* button = ActivityIdGetButton.Get();
  const int n = ActivityIdNum;
  // The claim is patched into the local state, so tips and panels drawn later agree with it
  // without another request.
  ActivityIngXml_3* state = qvui::FindActivityRecord(m_ActivityIngXml_3, ActivityId);
  const bool tierOk = n >= 1 && n <= static_cast<int>(qvui::kActivityTiers);
  auto times = [&](int shown, int limit) {
    qvui::Show(button, "Times", true);
    qvui::SetText(button, "Times/Tip1", uikit::Localization::Format("ACTIVITY_TITLE_633", shown, limit));
  };
  // Removes one tier's tip; when it was the last one the activity has nothing left to claim, so
  // its row tip goes too, and with it perhaps the city's red point.
  auto dropTierTip = [&](int key) {
    if (auto it = m_DicCardRedTipShow.find(key); it != m_DicCardRedTipShow.end()) {
      if (it->second) engine::DestroyImmediate(it->second.Get());
      m_DicCardRedTipShow.erase(it);
    }
    if (m_DicCardRedTipShow.empty()) RemoveRowTip(ActivityId);
  };
  if (button && state && tierOk) {
    const size_t t = static_cast<size_t>(n - 1);
    const std::string kind = qvui::TextAt(button, "ActivityStyle");
    if (kind == "12") {
      // Kind 12 keeps two counts: XmlDate is the claims ready now, getTimes the claims made. With
      // a limit of 3 and none made before, this one gives done = 1 and the button shows 2 of 3. A
      // limit above 99 shows no count.
      state->XmlDate[t] -= 1;
      const int limit = At(state->maxTimes, t);
      int done = 0;
      if (t < state->getTimes.size()) done = ++state->getTimes[t];
      if (limit - done < 0) {
        qvui::SetText(button, "Bg/Label", T("HAD_RECEIVED"));
        times(0, limit);
      } else if (limit <= 99) {
        times(limit - done, limit);
      }
      // At the limit, say 3 of 3, the claim button gives way to a grey "Get" mark, which
      // OnClickGetRewardButton checks first.
      if (limit - done < 1) {
        qvui::Show(button, "Bg", false);
        qvui::Show(button, "Get", true);
        qvui::Gray(button, "Get");
      }
      // Nothing is ready at the moment, though the limit may not be reached: the tier tip goes,
      // and status 0 makes the next tap show a message instead of claiming.
      if (state->XmlDate[t] == 0) {
        dropTierTip(static_cast<int>(t));
        if (At(button, "Get")) {
          qvui::Gray(button, "Bg");
          qvui::Gray(button, "Sprite");
          qvui::SetText(button, "Stare", "0");
        }
      }
    } else if (kind == "14") {
      // Tested before the subtraction below: a count of 1 means this was the tier's last claim, so
      // the button turns to taken.
      if (state->XmlDate[t] == 1 && At(button, "Get")) {
        qvui::Show(button, "Bg", false);
        qvui::Show(button, "Sprite", false);
        qvui::Show(button, "Get", true);
        qvui::SetText(button, "Stare", "2");
      }
      state->XmlDate[t] -= 1;
      const int limit = At(state->maxTimes, t);
      if (state->XmlDate[t] < 0) {
        qvui::SetText(button, "Bg/Label", T("HAD_RECEIVED"));
        times(0, limit);
      } else if (state->XmlDate[t] <= 99) {
        times(state->XmlDate[t], limit);
      }
      // The tip belongs to the whole activity, so it stays while one of the first ten tiers still
      // has a claim: counts 0, 2, 0 keep it, all zeros remove it.
      if (std::none_of(state->XmlDate.begin(), state->XmlDate.begin() + 10, [](int v) { return v > 0; })) {
        if (auto it = m_DicCardRedTipListNew.find(ActivityId); it != m_DicCardRedTipListNew.end()) {
          if (it->second) engine::DestroyImmediate(it->second.Get());
          m_DicCardRedTipListNew.erase(it);
        }
      }
    } else {
      // These rewards are taken once: status 2 no longer matches the test for 1 in
      // SetActivityRedTip, so the tip does not come back on the next rebuild.
      state->XmlDate[t] = 2;
      dropTierTip(static_cast<int>(t));
      if (At(button, "Get")) {
        qvui::Show(button, "Bg", false);
        qvui::Show(button, "Sprite", false);
        qvui::Show(button, "Get", true);
        qvui::SetText(button, "Stare", "2");
      }
    }
  } else if (!button) {
    // With no button left, the claim is taken from the memo. Tier 2 there is index 1 in XmlDate;
    // when no tier has a count left the row tip goes, leaving the city's red point alone on tab 1.
    const int activity = awlyersActivity(), tier = awlyersNum();
    if (activity >= 1 && tier >= 1) {
      ActivityIngXml_3* looped = qvui::FindActivityRecord(m_ActivityIngXml_3, activity);
      if (looped && tier <= static_cast<int>(qvui::kActivityTiers)) {
        looped->XmlDate[static_cast<size_t>(tier - 1)] -= 1;
        if (std::none_of(looped->XmlDate.begin(), looped->XmlDate.end(), [](int v) { return v > 0; }))
          RemoveRowTip(activity, false);
      }
      awlyersActivity() = 0;
      awlyersNum() = 0;
    }
  } else {
    engine::Debug::LogWarning(fmt::format("QVActivityIngMgr: a claim reply for activity {} tier {} matches no state",
                                          ActivityId, n));
  }
  // Comes last because the code above still reads ActivityId, and runs for every branch so that
  // the gate opens again.
  EndClaim();
}

void QVActivityIngMgr::OnExchangeReply(const Rsp& rsp) {
  protocol::IntegrationExchangeSC msg;
  if (!QVProtocol::PBDeserialize(msg, rsp.cmd)) {
    engine::Debug::LogError("QVActivityIngMgr: the exchange reply does not decode; the tiers stay");
    return EndClaim();
  }
  const int n = ActivityIdNum;
  ActivityIngXml_3* state = qvui::FindActivityRecord(m_ActivityIngXml_3, msg.activityId);
  if (state) {
    // The reply names the activity but the tier comes from the remembered claim, so this must
    // happen before EndClaim clears it.
    if (n >= 1 && static_cast<size_t>(n - 1) < state->getTimes.size()) state->getTimes[static_cast<size_t>(n - 1)] += 1;
    state->ext = msg.integration;
  }
  engine::GameObject* panel = Panel();
  qvui::SetText(panel, "Tip6/Tip", std::to_string(msg.integration));
  // Spending points can put other tiers out of reach too, so the tier tips are dropped together
  // and given again below to those still affordable.
  qvui::DestroyAll(m_DicCardRedTipShow);
  const ActivityIngXml_1* rec = qvui::FindActivityRecord(m_ActivityIngXml_1, msg.activityId);
  if (rec && state && panel) {
    for (int c = 0; c < m_maxNum && c < static_cast<int>(qvui::kActivityTiers); ++c) {
      // Tier objects are named by their zero-based number; one that is absent from the panel is
      // skipped.
      engine::GameObject* tier = panel->FindChild(std::to_string(c));
      if (!tier) continue;
      m_bRendShow = true;
      const size_t i = static_cast<size_t>(c);
      const int limit = At(state->maxTimes, i), done = At(state->getTimes, i);
      auto times = [&](int shown) {
        qvui::Show(tier, "GetButton/Times", true);
        qvui::SetText(tier, "GetButton/Times/Tip1", uikit::Localization::Format("ACTIVITY_TITLE_633", shown, limit));
      };
      // A used-up tier is settled before its price is looked at, or a rich player would see it as
      // open again. Status -1 sets it apart from 0, a tier that is too dear.
      if (limit - done < 1) {
        qvui::SetText(tier, "GetButton/Bg/Label", T("HAD_RECEIVED"));
        qvui::SetText(tier, "GetButton/Stare", "-1");
        qvui::Gray(tier, "GetButton/Bg");
        qvui::Gray(tier, "GetButton/Sprite");
        times(0);
        continue;
      }
      // With a price of 50, a balance of 40 greys the button and sets status 0, while 60 adds a
      // tip and sets status 1.
      if (state->ext < rec->XnlDate_17[i]) {
        qvui::Gray(tier, "GetButton/Bg");
        qvui::Gray(tier, "GetButton/Sprite");
        qvui::SetText(tier, "GetButton/Stare", "0");
      } else {
        AddTierTip(tier, {225, 0, 0}, c);
        qvui::SetText(tier, "GetButton/Stare", "1");
      }
      if (state->XmlDate[i] <= 99) times(limit - done);
    }
  }
  // No tip was given back, so nothing can be exchanged now and the row's own tip goes as well.
  if (m_DicCardRedTipShow.empty()) RemoveRowTip(msg.activityId);
  EndClaim();
}

void QVActivityIngMgr::OnFundReply() {
  for (auto& [key, h] : m_DicCardShow) {
    // Swapping "Bg1" for "Bg" marks the fund as bought at once; OnClickBuyJiJin refuses a box
    // whose "Bg1" is hidden.
    qvui::Show(h.Get(), "Tip5/Bg1", false);
    qvui::Show(h.Get(), "Tip5/Bg", true);
  }
  // Set before the request, so the state reply is taken as the end of the purchase and also clears
  // fundInFlight_.
  m_JiJinGo = true;
  SetResp(2);
}

void QVActivityIngMgr::OnNewCreatures(const protocol::GetCardsSC& msg) {
  const bool shown = Root() && Root()->activeInHierarchy();
  for (const protocol::Card& card : msg.cards) {
    // A creature already known is skipped, so a repeated reply does not show it twice.
    if (m_DicCard.count(card.id)) continue;
    m_DicCard.emplace(card.id, card);
    m_PetId = card.id;
    // The creature has been recorded by now even if no window opens, so one that arrived while
    // this window was hidden is not announced later. Without isAdd the cards merely fill the known
    // set.
    if (!shown || !msg.isAdd) continue;
    QVCharacterDataMgr* creatures = QVCharacterDataMgr::SharedInstance();
    // Without the creature data the name is empty, and the window still opens.
    const std::string name = creatures ? creatures->GetNameByCard(card) : std::string();
    // Each window keeps its own creature: closing it removes nothing here; the
    // window itself drops the creature after a confirmed release.
    QVGetCharacterWindow::Create(card, name, [] {}, [] {});
  }
}
