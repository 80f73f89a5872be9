/*
 * Shows a paid event's reward tiers as tabs, where a reward is claimed or the shop opened, and
 * runs the entry icon that leads there. QVFlickerBtn receives the event, keeps it in s_eventInfo
 * and counts its time down; a tap opens QVFlickerWin and hands it the same shared object.
 * InitTypeBtns makes a tab per tier, and choosing a tab broadcasts it to InitWin, which draws the
 * rewards and the button. After a claim the selected tab's new state is written to both the tab
 * and the shared event. When the window's time runs out, it closes itself and the icon.
 */
#include "client/activities/qv_flicker_win.h"

#include <fmt/format.h>

#include <algorithm>

#include "client/shop/qv_shop_money.h"
#include "client/ui/qv_widget_paths.h"
#include "client/protocol/codec.h"
#include "client/activities/qv_popup_chain.h"
#include "client/core/qv_macro.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/pve/qv_item_with_num.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"

namespace {

using GO = engine::GameObject;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;
using events::Messenger;

// The window listens for kClaim and kCards, and only while enabled. The icon listens for
// kPaidEvent, which brings the event.
constexpr int32_t kClaim = 7111, kCards = 1401, kPaidEvent = 7110;

using qvui::AddFrom;
using qvui::ClearChildren;
using qvui::Reposition;

// Hours are not wrapped at 24, so TimeLabel takes whole days off first. For example, 7384 gives
// 02:03:04.
std::string Hms(int64_t t) { return fmt::format("{:02}:{:02}:{:02}", t / 3600, t % 3600 / 60, t % 60); }

}  // namespace

size_t QVFlickerTierCount(const protocol::AccPaGetEventSC& info) {
  // The three lists run in parallel by tier, so only the indexes present in all of them may be
  // read. Four thresholds, three states and four rewards give three tiers and a logged error.
  const size_t n = std::min({info.accpayNeedMoney.size(), info.accpay.size(), info.dropList.size()});
  if (n != info.accpayNeedMoney.size() || n != info.accpay.size() || n != info.dropList.size())
    engine::Debug::LogError(fmt::format("QVFlickerWin: the event's lists differ ({} thresholds, {} states, {} rewards); "
                                        "{} tiers shown",
                                        info.accpayNeedMoney.size(), info.accpay.size(), info.dropList.size(), n));
  return n;
}

// ---- tab ----

engine::Handle<QVFlickerTypeBtn> QVFlickerTypeBtn::m_curTypeBtn;

void QVFlickerTypeBtn::Awake() {
  LbValue = qvui::LabelAt(gameObject(), "LbValue");
  SpSelect = qvui::At(gameObject(), "SpSelect");
  qvui::OnClick(gameObject(), [this](GO*) { ClickObj(); });
}

void QVFlickerTypeBtn::Init(const FlickerItemData* record) {
  if (!record) return;
  // The tab keeps its own copy, as the caller's record lives for one loop pass only. A later
  // change of state must therefore be written to the tab as well as to the event.
  m_data = *record;
  if (uikit::UILabel* l = LbValue.Get()) l->set_text(std::to_string(record->NeedMoney) + qvui::T("TXT_RMB_NAME"));
}

void QVFlickerTypeBtn::ClickObj() {
  // m_curTypeBtn is shared by all tabs, and tapping the selected one again does not rebuild the
  // rewards.
  if (m_curTypeBtn.Get() == this) return;
  if (QVFlickerTypeBtn* old = m_curTypeBtn.Get())
    if (GO* s = old->SpSelect.Get()) s->SetActive(false);
  m_curTypeBtn = this;
  if (GO* s = SpSelect.Get()) s->SetActive(true);
  // The window's listener answers this with InitWin, so the tab must already hold its record.
  Messenger::Broadcast<QVFlickerTypeBtn*>(QVMacro::CST_FLICTER_SELECT_ITEM, this);
}

// ---- window ----

QVFlickerWin* QVFlickerWin::Create() {
  // This only opens the window; the caller must follow with InitTypeBtns to fill it.
  return qvui::OpenStackWindow<QVFlickerWin>(kAsset, QVWindowID::E_WINDOW_ID_FLICKER, "QVFlickerWin");
}

std::string QVFlickerWin::TimeLabel(int64_t t) {
  // With 93784 seconds the text is 1, the day word and 02:03:04; with 7384 it is 02:03:04 alone.
  const int64_t days = t / 86400;
  if (days < 1) return Hms(t);
  return std::to_string(days) + qvui::T("REGN_TITLE_16") + Hms(t % 86400);
}

void QVFlickerWin::Awake() {
  GO* root = gameObject();
  TypeBtn = qvui::At(root, "TypeBtn");
  TypeBtnGrid = qvui::At(root, "TypeBtnGrid");
  RewardItem = qvui::At(root, "RewardItem");
  RewardGrid = qvui::At(root, "RewardGrid");
  CloseBtn = qvui::At(root, "CloseBtn");
  OptionBtn = qvui::At(root, "OptionBtn");
  if (GO* o = OptionBtn.Get()) SpBtn = o->GetComponent<uikit::UISprite>();
  LbBtn = qvui::LabelAt(root, "OptionBtn/LbBtn");
  LbTimeOver = qvui::LabelAt(root, "LbTimeOver");
  TexBlock = qvui::TextureAt(root, "TexBlock");
  // InvokeRepeating and CancelInvoke find the method by this string, so the name must be the same
  // in all of them.
  BindMethod("TimeGoFun", &QVFlickerWin::TimeGoFun);
}

void QVFlickerWin::OnEnable() {
  m_replies
      .On<protocol::GetCardsSC>(
          kCards, [](const protocol::GetCardsSC& cards) { ShowNewCards(cards); }, [](const Rsp&) {})
      .Always(kClaim, [this] { m_claiming = false; })
      .OnDone(kClaim, [this] { OnClaimed(); })
      .Listen(this);
  // This must be in place before InitTypeBtns selects a tab, or the broadcast would not reach the
  // window and no rewards would be drawn.
  Messenger::AddListener<QVFlickerTypeBtn*>(QVMacro::CST_FLICTER_SELECT_ITEM, this,
                                            [this](QVFlickerTypeBtn* tab) { InitWin(tab); });
}

void QVFlickerWin::OnDisable() {
  m_replies.Stop();
  Messenger::RemoveListener<QVFlickerTypeBtn*>(QVMacro::CST_FLICTER_SELECT_ITEM, this);
  CancelInvoke("TimeGoFun");
}

void QVFlickerWin::Start() {
  qvui::OnClick(CloseBtn.Get(), [](GO*) {
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_FLICKER);
    QVCheckActivityPanelMgr::GetInstance()->OpenNextActivityPanel();
  });
  qvui::OnClick(OptionBtn.Get(), [this](GO*) { OptionBtnClick(); });
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
}

void QVFlickerWin::OnDestroy() { Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false); }

void QVFlickerWin::InitTypeBtns(std::shared_ptr<protocol::AccPaGetEventSC> info) {
  if (!info) return;
  // The event is shared with the icon and not copied, so a state written to it after a claim is
  // still there when the window is opened again.
  m_data = std::move(info);
  GO* grid = TypeBtnGrid.Get();
  // An earlier call with a single tier may have left the grid hidden, so it is shown before being
  // refilled.
  if (grid) grid->SetActive(true);
  ClearChildren(grid);
  const size_t tiers = QVFlickerTierCount(*m_data);
  for (size_t i = 0; i < tiers; ++i) {
    GO* go = AddFrom(TypeBtn.Get(), grid, "typeBtn" + std::to_string(i));
    if (!go) break;
    auto* tab = go->GetComponent<QVFlickerTypeBtn>();
    if (!tab) tab = go->AddComponent<QVFlickerTypeBtn>();
    FlickerItemData record;
    record.Index = static_cast<int>(i);
    record.NeedMoney = m_data->accpayNeedMoney[i];
    record.CurMoney = m_data->accpayMoney;
    record.BtnState = m_data->accpay[i];
    record.Rewards = m_data->dropList[i];
    tab->Init(&record);
    // The last tier is selected at the start, index 2 of three. This comes after Init because the
    // selection leads to InitWin, which reads the tab's record.
    if (i + 1 == tiers) tab->ClickObj();
  }
  Reposition(grid);
  // With one tier there is nothing to choose, so the row is hidden. Its tab still exists, because
  // the button works on the selected tab's record.
  if (grid && tiers <= 1) grid->SetActive(false);
  m_time = m_data->lastTime;
  if (uikit::UILabel* l = LbTimeOver.Get()) l->set_text(TimeLabel(m_time));
  // Any running timer is cancelled first; with two of them the time would fall by two each second.
  CancelInvoke("TimeGoFun");
  InvokeRepeating("TimeGoFun", 0, 1);
  const std::string icon = m_data->icon.value_or("");
  if (uikit::UITexture* t = TexBlock.Get()) {
    // The old picture is cleared first, so a refused name does not leave an earlier event's
    // picture up.
    t->mainTexture.clear();
    if (icon.find("..") == std::string::npos) qvui::LoadPicture(t, icon + ".png");
  }
}

void QVFlickerWin::TimeGoFun() {
  // The last second is shown as zero: at 1 the tick writes 00:00:00, and the next tick closes the
  // window. The broadcast makes the icon close as well.
  if (m_time < 1) {
    CancelInvoke("TimeGoFun");
    Messenger::Broadcast<>(QVMacro::CST_CLOSE_MIANUI_ICON);
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_FLICKER);
    return;
  }
  // This counts the window's own copy; the icon counts lastTime in the shared event, so a reopened
  // window starts from the time really left.
  --m_time;
  if (uikit::UILabel* l = LbTimeOver.Get()) l->set_text(TimeLabel(m_time));
}

void QVFlickerWin::InitWin(QVFlickerTypeBtn* tab) {
  if (!tab) return;
  // OptionBtnClick and OnClaimed both work on this tab.
  m_curSelect = tab;
  GO* grid = RewardGrid.Get();
  ClearChildren(grid);
  const FlickerItemData* record = tab->Data();
  if (!record) return;
  const auto& items = record->Rewards.rewardItems;
  for (size_t i = 0; i < items.size(); ++i) {
    GO* cell = AddFrom(RewardItem.Get(), grid, "item" + std::to_string(i));
    // If a cell can't be made, the loop ends but the button below is still drawn.
    if (!cell) break;
    auto* reward = cell->GetComponent<QVItemWithNum>();
    if (!reward) reward = cell->AddComponent<QVItemWithNum>();
    reward->Init(items[i].itemId, items[i].itemCount);
  }
  Reposition(grid);
  InitOptionBtn(*record);
}

void QVFlickerWin::InitOptionBtn(const FlickerItemData& record) {
  uikit::UISprite* sprite = SpBtn.Get();
  uikit::UILabel* label = LbBtn.Get();
  // The numbers differ from the themed window's: here 0 is ready to claim, 1 still needs payment
  // and 2 is claimed. Another value leaves the button as it was.
  switch (record.BtnState) {
    case 2:
      if (sprite) sprite->SetGray();
      if (label) label->set_text(qvui::T("QVDRAGONCORRIDOR_TITLE_29"));
      break;
    case 1:
      if (sprite) sprite->ResetOriginAtlas();
      // The label asks only for what is missing: a threshold of 100 with 60 already paid shows 40.
      if (label)
        label->set_text(uikit::Localization::Format("PROMPTLY_PAY", shopui::Money(record.NeedMoney - record.CurMoney)));
      break;
    case 0:
      if (sprite) sprite->ResetOriginAtlas();
      if (label) label->set_text(qvui::T("PROMPTLY_GET"));
      break;
    default: break;
  }
}

void QVFlickerWin::OptionBtnClick() {
  QVFlickerTypeBtn* tab = m_curSelect.Get();
  FlickerItemData* record = tab ? tab->Data() : nullptr;
  if (!record) return;
  // A claimed tier is only greyed and its button still takes taps, so it is this switch that makes
  // them do nothing.
  switch (record->BtnState) {
    case 0: {
      if (m_claiming) return;
      m_claiming = true;
      protocol::AccPayGetAwardCS req;
      // Index is the tier's position in the event's parallel lists.
      req.index = record->Index;
      HttpMgr::HttpCmdWaitingRequest(kClaim, req);
      break;
    }
    case 1:
      QVUISystem::Instance()->ShowUI("QVShop");
      QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_FLICKER);
      break;
    default: break;
  }
}

void QVFlickerWin::ShowNewCards(const protocol::GetCardsSC& cards) {
  if (!cards.isAdd) return;
  for (const protocol::Card& card : cards.cards) {
    auto owned = QVCharacterDataMgr::SharedInstance()->GetPbCard(card.id);
    // The species comes from the stored card where there is one, and otherwise from the reply's
    // own cardId.
    const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(owned ? owned->cardId : card.cardId);
    QVGetCharacterWindow::Create(card, species ? species->m_name : std::string(), nullptr, nullptr);
  }
}

void QVFlickerWin::OnClaimed() {
  QVFlickerTypeBtn* tab = m_curSelect.Get();
  FlickerItemData* record = tab ? tab->Data() : nullptr;
  if (!record) return;
  // The index is checked against the list before writing, as the event can hold fewer states than
  // the tab's index expects.
  if (m_data && record->Index >= 0 && static_cast<size_t>(record->Index) < m_data->accpay.size())
    m_data->accpay[static_cast<size_t>(record->Index)] = 2;
  record->BtnState = 2;
  InitOptionBtn(*record);
}

// ---- entry icon ----

void QVFlickerBtn::Awake() {
  BindMethod("TimeGoFunBtn", &QVFlickerBtn::TimeGoFunBtn);
  m_replies
      .On<protocol::AccPaGetEventSC>(
          kPaidEvent,
          [this](const protocol::AccPaGetEventSC& info) { Init(std::make_shared<protocol::AccPaGetEventSC>(info)); })
      .Listen(this);
  Messenger::AddListener<>(QVMacro::CST_CLOSE_MIANUI_ICON, this, [this] { CloseTheIcon(); });
  // The event may have been stored before this icon was made, so it is taken up here; without one
  // the icon hides.
  if (QVFlickerWin::s_eventInfo) Init(QVFlickerWin::s_eventInfo);
  else CloseTheIcon();
}

void QVFlickerBtn::Start() {
  qvui::OnClick(gameObject(), [this](GO*) { FlickerBtnClick(); });
  m_parentRootGrid = gameObject()->parent();
}

void QVFlickerBtn::OnDestroy() {
  // The listeners end here and not on disable, because hiding deactivates this object and a later
  // event reply must still be able to show it again.
  m_replies.Stop();
  Messenger::RemoveListener<>(QVMacro::CST_CLOSE_MIANUI_ICON, this);
}

void QVFlickerBtn::Init(std::shared_ptr<protocol::AccPaGetEventSC> info) {
  if (!info) return;
  // A reply without data only hides the icon and leaves the stored event as it is.
  if (!info->hasData) return IsShowBtn(false);
  IsShowBtn(true);
  QVFlickerWin::s_eventInfo = info;
  // An event already over is dropped again at once, and no timer is started.
  if (info->lastTime < 1) return CloseTheIcon();
  CancelInvoke("TimeGoFunBtn");
  InvokeRepeating("TimeGoFunBtn", 0, 1);
}

void QVFlickerBtn::TimeGoFunBtn() {
  const auto& info = QVFlickerWin::s_eventInfo;
  if (!info) return;
  if (info->lastTime < 1) return CloseTheIcon();
  // The time is taken off the shared event itself, so InitTypeBtns reads the current value
  // whenever the window is opened.
  --info->lastTime;
}

void QVFlickerBtn::CloseTheIcon() {
  CancelInvoke("TimeGoFunBtn");
  IsShowBtn(false);
  // An open window is not affected by this, as its m_data keeps the event alive.
  QVFlickerWin::s_eventInfo.reset();
}

void QVFlickerBtn::IsShowBtn(bool show) {
  gameObject()->SetActive(show);
  // The grid is laid out again so that the other icons close the gap or make room.
  Reposition(m_parentRootGrid.Get());
}

void QVFlickerBtn::FlickerBtnClick() {
  if (!QVFlickerWin::s_eventInfo) return;
  // No window means the stack refused it, and the event stays stored for the next tap.
  if (QVFlickerWin* win = QVFlickerWin::Create()) win->InitTypeBtns(QVFlickerWin::s_eventInfo);
}
