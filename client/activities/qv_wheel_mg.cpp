/*
 * Runs the prize wheel window: paid and free draws, the running lights, the list of claimable
 * rewards, the countdown and the ticker of messages. A buy button leads through a confirmation to
 * GoWheel; the buy reply starts EffectGo, which opens the reward window at its end, and asks for
 * fresh info meanwhile. Info replies fill m_WheelMgData, and the first one, one after a shop visit
 * and later ones are handled differently. m_wheelTimeIng is 1 during a spin and blocks buying,
 * closing and the shop. Several flags steer where the rebuilt reward list is scrolled to, so the
 * order in which they are set and cleared matters.
 */
#include "client/activities/qv_wheel_mg.h"

#include <algorithm>

#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_widget_paths.h"
#include "client/activities/qv_reward_show.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using GO = engine::GameObject;
using uikit::Localization;

constexpr int kInfo = static_cast<int>(ProtocolId::E_DEVICE_WHEEL_MG_7141);
constexpr int kBuy = static_cast<int>(ProtocolId::E_DEVICE_WHEEL_MG_7142);
constexpr int kClaim = static_cast<int>(ProtocolId::E_DEVICE_WHEEL_MG_7143);
constexpr const char* kWho = "QVWheelMG";
constexpr const char* kItemIcon = "Windows/QVItemIcon";

// The reward list's default layout.
constexpr engine::Vector3 kListPos{-409, -54, 0};
constexpr uikit::Vector2 kListClipOffset{0, 0};
constexpr uikit::ClipRegion kListClip{0, 9, 350, 380};
constexpr engine::Vector3 kListGridPos{0, 60, 0};
// Distance the list moves per row when it jumps to a claimable reward.
constexpr float kRowHeight = 300;
constexpr int kRowItems = 6;

void SetLabel(uikit::UILabel* label, std::string text) {
  if (label) label->set_text(std::move(text));
}

// The icon set is checked after Create, and the amount is written only if there is one. An icon
// without a QVRegnRun is left as it is.
void FillIcon(GO* icon, const protocol::ItemMsg& item) {
  auto* slot = icon ? icon->GetComponent<QVRegnRun>() : nullptr;
  if (!slot) return;
  slot->Create(item.itemId);
  if (slot->GetIconSetCS()) qvui::SetText(icon, "UIItemIconSet(Clone)/AmountLabel", std::to_string(item.itemCount));
}

// Pads to two digits: 7 gives "07", 12 stays "12".
std::string Two(int v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

}  // namespace

engine::Handle<QVWheelMG> QVWheelMG::m_self;

QVWheelMG* QVWheelMG::CreatWindow() {
  return qvui::OpenStackWindow<QVWheelMG>(kAsset, QVWindowID::E_WINDOW_ID_WHEEL_MG, kWho);
}

// Uses the live handle if there is one, otherwise looks for the window's clone under the UI root
// and remembers it. Returns null when neither is found, so callers must check.
QVWheelMG* QVWheelMG::SharedInstance() {
  if (QVWheelMG* live = m_self.Get()) return live;
  GO* root = QVUISystem::Instance()->parentTran.Get();
  GO* go = root ? root->FindChild("QVWheelMG(Clone)") : nullptr;
  QVWheelMG* found = go ? go->GetComponent<QVWheelMG>() : nullptr;
  if (found) m_self = engine::Handle<QVWheelMG>(found);
  return found;
}

void QVWheelMG::Awake() {
  m_self = engine::Handle<QVWheelMG>(this);
  GO* root = gameObject();
  m_closeBtn = qvui::At(root, "CloseBtn");
  m_buyOneBtn = qvui::At(root, "BuyOneBtn");
  m_buyTenBtn = qvui::At(root, "BuyTenBtn");
  m_buyDiamondBtn = qvui::At(root, "BuyDiamondBtn");
  m_time = qvui::LabelAt(root, "Time");
  m_timesMf = qvui::LabelAt(root, "TimesMf");
  m_timesCj = qvui::LabelAt(root, "TimesCj");
  m_ruleDes = qvui::LabelAt(root, "RuleDes");
  m_careDec = qvui::LabelAt(root, "CareDec");
  m_showTip = qvui::LabelAt(root, "ShowTip");
  m_oneTimeNum = qvui::LabelAt(root, "OnePrice/OneTimeNum");
  m_tenTimeNum = qvui::LabelAt(root, "TenPrice/TenTimeNum");
  // Child order is the running order: a light's position here is the index that Light and EffectGo
  // use.
  if (GO* lights = qvui::At(root, "Lights"))
    for (GO* light : lights->children()) m_effectObj.emplace_back(light);
  if (m_effectObj.size() < kLights)
    engine::Debug::LogWarning("QVWheelMG: the layout has " + std::to_string(m_effectObj.size()) + " of " +
                              std::to_string(kLights) + " lights; only those light up");
  if (GO* prizes = qvui::At(root, "Prizes"))
    for (GO* holder : prizes->children()) {
      // A holder that already has a child keeps it as its icon; only an empty one gets a new
      // instance.
      GO* icon = holder->childCount() > 0 ? holder->children().front() : qvui::InstantiateAsset(kItemIcon, kWho, holder);
      if (auto* slot = icon ? icon->GetComponent<QVRegnRun>() : nullptr) m_itemList.emplace_back(slot);
    }
  qvui::LoadPicture(qvui::TextureAt(root, "BgTexture"), m_bgName);
}

// Runs at every showing. Listening and the resumed coroutines come before the shownOnce_ check
// because OnDisable ends them each time; the click handlers and the first info request below it
// are needed once.
void QVWheelMG::OnEnable() {
  m_replies.When([] { return QVUISystem::Instance()->m_bResp; })
      .On<protocol::NewTurntableInfoSC>(kInfo, [this](const protocol::NewTurntableInfoSC& msg) { OnNETWORKResp(msg); })
      .On<protocol::BuyNewTurntableSC>(kBuy, [this](const protocol::BuyNewTurntableSC& msg) { OnNETWORKResp(msg); })
      .OnDone(kClaim, [this] { OnClaimed(); })
      .Listen(this);
  if (m_WheelMgData.remainTime > 0) {
    StopCoroutine("RecordTimeGo");
    StartCoroutine("RecordTimeGo", RecordTimeGo());
  }
  if (m_goShop == 1) HttpMgr::HttpCmdRequest(kInfo, protocol::NewTurntableInfoCS{}, false);
  // A spin cut short by hiding the window goes on from the step it had reached, since m_wheelTimes
  // is not reset here.
  if (m_wheelTimeIng == 1) {
    StopCoroutine("EffectGo");
    StartCoroutine("EffectGo", EffectGo());
  }
  if (shownOnce_) return;
  shownOnce_ = true;
  HttpMgr::HttpCmdRequest(kInfo, protocol::NewTurntableInfoCS{}, true);
  qvui::OnClick(m_closeBtn.Get(), [this](GO*) { OnClickCloseButton(); });
  qvui::OnClick(m_buyOneBtn.Get(), [this](GO*) { OnClickBuyOneButton(); });
  qvui::OnClick(m_buyTenBtn.Get(), [this](GO*) { OnClickBuyTenButton(); });
  qvui::OnClick(m_buyDiamondBtn.Get(), [this](GO*) { OnClickShopButton(); });
  UpdataMesg();
}

// Leaves m_wheelTimeIng and m_wheelTimes untouched; OnEnable relies on them to resume the spin.
void QVWheelMG::OnDisable() {
  StopAllCoroutines();
  m_replies.Stop();
}

void QVWheelMG::OnDestroy() {
  OnDisable();
  qvui::DestroyAll(m_iconObj_);
  qvui::DestroyAll(m_iconObj);
  // Cleared only if it still points here, so a newer window's handle survives the end of an older
  // one.
  if (m_self.Get() == this) m_self = {};
}

// getReward is 0 for a reward not reached yet, 1 for one that can be claimed and 2 for one already
// claimed, as the buttons in SetReWardList show.
bool QVWheelMG::HasClaimable() const {
  return std::any_of(m_WheelMgData.achRewardList.begin(), m_WheelMgData.achRewardList.end(),
                     [](const protocol::AchRewardList& r) { return r.getReward == 1; });
}

// With a free draw left the price gives way to a text; otherwise it is the cost of one draw.
void QVWheelMG::ShowOneDrawPrice() {
  SetLabel(m_oneTimeNum.Get(), m_WheelMgData.countSurplus >= 1 ? qvui::T("ACTIVITY_TITLE_734")
                                                               : std::to_string(m_WheelMgData.cost1));
}

// The first reply fills the whole window. One that follows a shop visit updates just the free
// draws and the price, leaving the reward list and its scroll position alone. Later ones refresh
// the counts and the reward list, but not prizes, texts, costs or the remaining time.
void QVWheelMG::OnNETWORKResp(const protocol::NewTurntableInfoSC& msg) {
  protocol::NewTurntableInfoSC& d = m_WheelMgData;
  if (m_firstGoGame == 0) {
    d.itemAwardList = msg.itemAwardList;
    // Taken before the new list is stored, because SetReWardList compares the old state with the
    // new one to decide about scrolling.
    m_lastRewardStat = HasClaimable();
    d.achRewardList = msg.achRewardList;
    d.countSurplus = msg.countSurplus;
    d.achSurplus = msg.achSurplus;
    d.actDec = msg.actDec;
    d.careDec = msg.careDec;
    d.cost1 = msg.cost1;
    d.cost100 = msg.cost100;
    d.remainTime = msg.remainTime / 1000;  // sent in milliseconds, truncated
    SetLocalData();
    m_firstGoGame = 1;
  } else if (m_goShop == 1) {
    d.countSurplus = msg.countSurplus;
    ShowOneDrawPrice();
    m_goShop = 0;
  } else {
    d.countSurplus = msg.countSurplus;
    d.achSurplus = msg.achSurplus;
    SetLabel(m_timesMf.Get(), Localization::Format("ACTIVITY_TITLE_732", d.countSurplus));
    SetLabel(m_timesCj.Get(), Localization::Format("ACTIVITY_TITLE_733", d.achSurplus));
    ShowOneDrawPrice();
    m_lastRewardStat = HasClaimable();
    d.achRewardList = msg.achRewardList;
    SetReWardList();
  }
}

// The counter goes back to 0 before the routine starts, as EffectGo continues from whatever it
// holds. The info request brings the new counts while the lights are still running.
void QVWheelMG::OnNETWORKResp(const protocol::BuyNewTurntableSC& msg) {
  m_itemIdList = msg.itemMsg;
  m_wheelTimes = 0;
  StopCoroutine("EffectGo");
  StartCoroutine("EffectGo", EffectGo());
  HttpMgr::HttpCmdRequest(kInfo, protocol::NewTurntableInfoCS{}, false);
}

// The claimed row is marked locally, without asking for the list again. The handler gets no index,
// so the row is the one m_rewardStyle kept from the click, checked against the current list size.
void QVWheelMG::OnClaimed() {
  m_lastRewardStat = HasClaimable();
  auto& rows = m_WheelMgData.achRewardList;
  if (m_rewardStyle >= 0 && static_cast<size_t>(m_rewardStyle) < rows.size())
    rows[static_cast<size_t>(m_rewardStyle)].getReward = 2;
  SetReWardList();
}

void QVWheelMG::SetLocalData() {
  const protocol::NewTurntableInfoSC& d = m_WheelMgData;
  if (d.itemAwardList.size() > m_itemList.size())
    engine::Debug::LogWarning("QVWheelMG: " + std::to_string(d.itemAwardList.size()) + " prizes for " +
                              std::to_string(m_itemList.size()) + " slots; the others are not shown");
  for (size_t i = 0; i < d.itemAwardList.size() && i < m_itemList.size(); ++i) {
    QVRegnRun* slot = m_itemList[i].Get();
    if (!slot) continue;
    slot->gameObject()->transform().localPosition = {0, 3, 0};
    slot->gameObject()->transform().localScale = {0.9f, 0.9f, 1};
    FillIcon(slot->gameObject(), d.itemAwardList[i]);
  }
  SetLabel(m_timesMf.Get(), Localization::Format("ACTIVITY_TITLE_732", d.countSurplus));
  SetLabel(m_timesCj.Get(), Localization::Format("ACTIVITY_TITLE_733", d.achSurplus));
  SetLabel(m_ruleDes.Get(), uikit::EscapeMarkup(d.actDec.value_or("")));  // the server's texts
  SetLabel(m_careDec.Get(), uikit::EscapeMarkup(d.careDec.value_or("")));
  SetLabel(m_oneTimeNum.Get(), std::to_string(d.cost1));
  SetLabel(m_tenTimeNum.Get(), std::to_string(d.cost100));
  // Stopped first so that two countdowns never run at once and take two seconds off per second.
  StopCoroutine("RecordTimeGo");
  StartCoroutine("RecordTimeGo", RecordTimeGo());
  SetReWardList();
  // Replaces the cost written above when a free draw is left.
  if (d.countSurplus >= 1) SetLabel(m_oneTimeNum.Get(), qvui::T("ACTIVITY_TITLE_734"));
  Light(0, true);
}

// Rebuilds the reward list from scratch at every change. The old view's place is read before it is
// destroyed, then either restored or replaced by a jump to the first claimable row.
void QVWheelMG::SetReWardList() {
  qvui::DestroyAll(m_iconObj_);
  engine::Vector3 pos = kListPos;
  uikit::Vector2 clip = kListClipOffset;
  engine::Vector3 gridPos = kListGridPos;
  const auto& rows = m_WheelMgData.achRewardList;
  const bool found = HasClaimable();
  // Overwrites the default layout with where the player had scrolled to. It must run while the old
  // view still exists.
  auto remember = [&] {
    for (auto& [key, view] : m_iconObj) {
      if (!view) continue;
      pos = view->transform().localPosition;
      if (auto* panel = view->GetComponent<uikit::UIPanel>()) clip = panel->clipOffset;
      if (GO* g = view->FindChild("Grid")) gridPos = g->transform().localPosition;
    }
  };
  // Without a claim under way the old place is kept, unless a claimable reward has just appeared
  // where there was none; then the defaults return as the base for the jump below. After a claim
  // the place is kept only if nothing else is left to claim.
  if (m_getRewardBtn == 0) {
    remember();
    if (!m_lastRewardStat && found) pos = kListPos, clip = kListClipOffset, gridPos = kListGridPos;
  } else if (!found) {
    remember();
  }
  qvui::DestroyAll(m_iconObj);
  QVUISystem::Instance()->AddScrollView(1, qvui::At(gameObject(), "Window"), pos, kListClip, gridPos, 1, 70, 300,
                                        m_iconObj);
  auto view = m_iconObj.find(0);
  if (view == m_iconObj.end() || !view->second) return;
  GO* list = view->second.Get();
  auto* panel = list->GetComponent<uikit::UIPanel>();
  if (panel) {
    panel->depth = 152;
    panel->clipOffset = clip;
  }
  GO* grid = list->FindChild("Grid");
  bool pendingScroll = true;
  const engine::GameObject* rowAsset = engine::Resources::Load(kRowAsset);
  const engine::GameObject* iconAsset = engine::Resources::Load(kItemIcon);
  if (!rowAsset) engine::Debug::LogError("QVWheelMG: missing asset \"" + std::string(kRowAsset) + "\"");
  for (size_t d = 0; d < rows.size() && grid && rowAsset; ++d) {
    const protocol::AchRewardList& entry = rows[d];
    GO* row = QVUISystem::InstantiateObject(rowAsset, grid);
    qvui::SetText(row, "Title", Localization::Format("ACTIVITY_TITLE_739", uikit::EscapeMarkup(entry.title.value_or(""))));
    const int state = entry.getReward;
    if (state == 2) {
      qvui::Show(row, "HasBtn", true);
      qvui::Gray(row, "HasBtn/Sprite");
    } else if (state == 1) {
      qvui::Show(row, "YesBtn", true);
      // The row index travels on the button; OnClickGetReWardButton reads it back and sends it as
      // the reward's index.
      qvui::SetCellId(qvui::At(row, "YesBtn"), d);
      // Jumps on the first fill, after a claim, or when the previous list had nothing to claim.
      // Otherwise the player's own scroll position stands.
      if (pendingScroll && !(m_firstGoGame != 0 && m_getRewardBtn != 1 && m_lastRewardStat)) {
        // List and clip move by the same amount in opposite directions, so the visible frame stays
        // put while the rows slide. From the default place, row 2 gives a shift of 600: the list
        // goes from y -54 to 546 and the clip offset from 0 to -600.
        const float shift = static_cast<float>(d) * kRowHeight;
        list->transform().localPosition = {pos.x, pos.y + shift, pos.z};
        if (panel) panel->clipOffset = {clip.x, clip.y - shift};
        // Later claimable rows no longer move the list, so the first one wins.
        pendingScroll = false;
      }
    } else if (state == 0) {
      qvui::Show(row, "NoBtn", true);
      qvui::Gray(row, "NoBtn/Sprite");
    }
    m_iconObj_[static_cast<int>(d)] = row;
    qvui::OnClick(qvui::At(row, "YesBtn"), [this](GO* b) { OnClickGetReWardButton(b); });
    // Up to six icons, three to a line, at x -80, 0 and 80. With four or more items the first line
    // sits at y 40 and the second at -40; with three or fewer the single line is centred at 0. Of
    // five items, the last lands at x 0, y -40.
    const size_t shown = std::min<size_t>(kRowItems, entry.itemAwardList.size());
    for (size_t i = 0; i < shown && iconAsset; ++i) {
      GO* icon = QVUISystem::InstantiateObject(iconAsset, row);
      icon->transform().localScale = {0.7f, 0.7f, 1};
      const float x = static_cast<float>(i <= 2 ? i : i - 3) * 80 - 80;
      const float y = i <= 2 ? (entry.itemAwardList.size() >= 4 ? 40.0f : 0.0f) : -40.0f;
      icon->transform().localPosition = {x, y, 0};
      FillIcon(icon, entry.itemAwardList[i]);
    }
  }
  if (auto* layout = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) layout->Reposition();
  // Cleared last, since both the choice of place and the jump above read it.
  if (m_getRewardBtn == 1) m_getRewardBtn = 0;
}

// Indexes beyond the lights found in the layout are ignored, so a spin keeps its length even with
// fewer lights.
void QVWheelMG::Light(int k, bool on) {
  if (k >= 0 && static_cast<size_t>(k) < m_effectObj.size())
    if (GO* light = m_effectObj[static_cast<size_t>(k)].Get()) light->SetActive(on);
}

// Moves one lit lamp round the wheel, a step per kStepSeconds, then shows the items won. The step
// count lives in a member so that a restarted routine can pick it up.
engine::Routine QVWheelMG::EffectGo() {
  m_wheelTimeIng = 1;
  while (m_wheelTimes < kSpinSteps) {
    const int k = m_wheelTimes % kLights;
    Light(k, true);
    // Puts out the lamp behind the current one; at index 0 that is the last lamp of the round.
    Light(k == 0 ? kLights - 1 : k - 1, false);
    co_await engine::WaitForSeconds(kStepSeconds);
    ++m_wheelTimes;
  }
  qvReWardShow::CreatWindow(gameObject(), m_itemIdList);
  for (int k = 0; k < static_cast<int>(m_effectObj.size()); ++k) Light(k, false);
  Light(0, true);
  // Frees the buttons again and lets a waiting LaterShow write the ticker.
  m_wheelTimeIng = 0;
}

// Hours are not split into days: 90061 seconds give "25:01:01".
std::string QVWheelMG::TimeText(int t) { return Two(t / 3600) + ":" + Two(t % 3600 / 60) + ":" + Two(t % 60); }

// Starting from 3 it shows 3, 2 and 1 second, then ends when the count reaches 0, with "00:00:01"
// still on the label. The count lives in m_WheelMgData, so a restart goes on from the seconds
// left.
engine::Routine QVWheelMG::RecordTimeGo() {
  for (;;) {
    SetLabel(m_time.Get(), TimeText(m_WheelMgData.remainTime));
    co_await engine::WaitForSeconds(1);
    m_WheelMgData.remainTime -= 1;
    if (m_WheelMgData.remainTime < 1) co_return;  // the label keeps its last text
  }
}

// Newest line first, each with a line break after it: from a, b, c with newest 2 comes c, then b.
// Fewer lines than asked for are simply all used.
std::string QVWheelMG::TickerText(const std::vector<std::string>& lines, size_t newest) {
  std::string text;
  for (size_t n = 0; n < newest && n < lines.size(); ++n) text += lines[lines.size() - 1 - n] + "\n";
  return text;
}

// During a spin the update is put off until the lamps stop. A further call replaces the waiting
// one, so one LaterShow at most is pending.
void QVWheelMG::UpdataMesg() {
  uikit::UILabel* tip = m_showTip.Get();
  if (!tip) return;
  if (m_wheelTimeIng == 1) {
    StopCoroutine("LaterShow");
    StartCoroutine("LaterShow", LaterShow());
    return;
  }
  tip->set_text(TickerText(QVUIDataMgr::Instance()->wheeMG_Mesg(), kTickerLines));
}

engine::Routine QVWheelMG::LaterShow() {
  co_await engine::WaitForSeconds(kStepSeconds);
  while (m_wheelTimeIng == 1) co_await engine::WaitForSeconds(kStepSeconds);
  // The lines are read only now, so those that arrived during the wait are included. The label is
  // looked up again because it may have gone meanwhile.
  if (uikit::UILabel* tip = m_showTip.Get())
    tip->set_text(TickerText(QVUIDataMgr::Instance()->wheeMG_Mesg(), kTickerLines));
}

void QVWheelMG::OnClickBuyOneButton() {
  if (m_wheelTimeIng == 1) return;
  m_wheelstyle = 1;
  std::string text;
  // A free draw skips the diamond check and asks with its own text. A paid one goes on to the
  // question only if OpenRechargeDiamond returns true.
  if (m_WheelMgData.countSurplus < 1) {
    if (!QVUISystem::Instance()->OpenRechargeDiamond(m_WheelMgData.cost1)) return;
    text = Localization::Format("ACTIVITY_TITLE_736", m_WheelMgData.cost1, 1);
  } else {
    text = qvui::T("ACTIVITY_TITLE_735");
  }
  QVQueryWindow::ShowQueryWindow(qvui::T("QVDRAGONCORRIDOR_TITLE_6"), text, qvui::T("CONFIRM"), qvui::T("CANCEL"),
                                 [this] { GoWheel(); }, nullptr);
}

// Always priced at cost100; free draws are not considered here. The draw count is set after the
// diamond check, so a failed check leaves it unchanged.
void QVWheelMG::OnClickBuyTenButton() {
  if (m_wheelTimeIng == 1) return;
  if (!QVUISystem::Instance()->OpenRechargeDiamond(m_WheelMgData.cost100)) return;
  m_wheelstyle = 10;
  QVQueryWindow::ShowQueryWindow(qvui::T("QVDRAGONCORRIDOR_TITLE_6"),
                                 Localization::Format("ACTIVITY_TITLE_736", m_WheelMgData.cost100, 10),
                                 qvui::T("CONFIRM"), qvui::T("CANCEL"), [this] { GoWheel(); }, nullptr);
}

// Sends the count chosen by the button once the player has confirmed. The lamps do not start here
// but with the reply.
void QVWheelMG::GoWheel() {
  protocol::BuyNewTurntableCS ask;
  ask.type = m_wheelstyle;
  HttpMgr::HttpCmdRequest(kBuy, ask, true);
}

// Sets the flag that makes the next list rebuild treat the change as a claim, and keeps the row
// for OnClaimed to mark.
void QVWheelMG::OnClickGetReWardButton(GO* button) {
  m_getRewardBtn = 1;
  const auto d = static_cast<int>(qvui::CellId(button));
  protocol::GetAchRewardCS ask;
  ask.index = d;
  HttpMgr::HttpCmdRequest(kClaim, ask, true);
  m_rewardStyle = d;
}

void QVWheelMG::OnClickCloseButton() {
  if (m_wheelTimeIng == 1) return;
  QVUIWindowMgr::CloseWindow(static_cast<int>(QVWindowID::E_WINDOW_ID_WHEEL_MG));
}

void QVWheelMG::OnClickShopButton() {
  if (m_wheelTimeIng == 1) return;
  // Set before the shop opens, so that the next OnEnable asks for fresh info and its reply takes
  // the short path.
  m_goShop = 1;
  QVUISystem::Instance()->ShowUI("QVShop");
}
