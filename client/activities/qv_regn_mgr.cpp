/*
 * Runs the sign-in window: it requests the day, builds a row per table entry, and turns taps on
 * today's row into claims. Init binds the widgets and sends the requests; the day reply fills
 * UI()->m_Rengn and goes through InitDate to SetRegn, which rebuilds the rows and derives today's
 * status. A tap goes to OnClickVip, which remembers the row and either sends a claim or opens a
 * tip, and the claim reply then updates that same row in place. Status() is the shared state that
 * decides both what a tap does and how a claim reply is read, so the row's look and the status
 * must change together.
 */
#include "client/activities/qv_regn_mgr.h"

#include <fmt/format.h>

#include <string>

#include "client/ui/qv_widget_paths.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_text_tables.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_utils.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_other_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

constexpr int kSignIn = static_cast<int>(ProtocolId::E_RECHARGE_REGN_MSG_6301);
constexpr int kClaim = static_cast<int>(ProtocolId::E_RECHARGE_REGN_MSG_6302);
constexpr int kVip = static_cast<int>(ProtocolId::E_RECHARGE_Vip_MSG_7401);

QVUISystem* UI() { return QVUISystem::Instance(); }
// Returned by reference, so assigning to Status() changes the value kept in QVOtherDataMgr, which
// outlives this window.
RegnStatus& Status() { return QVOtherDataMgr::SharedInstance()->m_RegnStatus; }

// An empty label is skipped, so a widget missing from the window costs its text and nothing else.
void SetLabel(uikit::UILabel* label, std::string text) {
  if (label) label->set_text(std::move(text));
}
void ShowObj(const engine::Handle<engine::GameObject>& h, bool on) {
  if (h) h->SetActive(on);
}

// The VIP level a row name carries ("<vip>+<day>").
int VipNeedOf(const engine::GameObject* row) {
  // "3+5" gives 3. A name without '+' is parsed whole, because find returns npos and substr then
  // takes everything; only today's row gets the two-part name, so pass no other row here.
  if (!row) return 0;
  const std::string& name = row->name();
  return QVUtils::ParseInt(name.substr(0, name.find('+')));
}

// Sets all four backgrounds because the row may come from either claimable look: SetRegn hides
// Bg/Bg and shows Bg1 or Bg2, and both must be undone.
void CompleteLook(engine::GameObject* row) {
  qvui::Show(row, "Bg/Bg", true);
  qvui::Show(row, "Bg/Bg1", false);
  qvui::Show(row, "Bg/Bg2", false);
  qvui::Show(row, "Bg/Bg3", true);
}

// An item icon under `parent` at scale 0.9 showing the item; false when
// the catalogue has no such item (the icon stays empty).
engine::GameObject* NewIcon(engine::GameObject* asset, engine::GameObject* parent, int itemId, bool* filled) {
  *filled = false;
  engine::GameObject* icon = QVUISystem::InstantiateObject(asset, parent);
  if (!icon) return nullptr;
  icon->transform().localScale = engine::Vector3{0.9f, 0.9f, 0.9f};
  // Without a QVRegnRun component the icon is still returned but *filled stays false, so callers
  // must test the two results separately.
  if (auto* slot = icon->GetComponent<QVRegnRun>()) {
    slot->Create(itemId);
    *filled = slot->GetIconSetCS() != nullptr || QVItemDataMgr::GetLocalItemInfo(itemId) != nullptr;
  }
  return icon;
}

void SetDepth(engine::GameObject* root, std::string_view path, int depth) {
  engine::GameObject* go = qvui::At(root, path);
  if (auto* w = go ? go->GetComponent<uikit::UIWidget>() : nullptr) w->depth = depth;
}

// The lookup depends on the exact child name, "(Clone)" suffix included. Callers test the result
// before dressing the icon.
engine::GameObject* IconSetOf(engine::GameObject* icon) {
  return QVModelUtils::GetTransform(icon, "UIItemIconSet(Clone)");
}

}  // namespace

// ---- widget table ----

QVRegn::QVRegn(engine::GameObject* root) : m_root(root) {
  // Paths are relative to the window root and must match its child names. The array indexes
  // assigned below are used as bare numbers by the click handlers, so a changed index has to be
  // changed there too.
  auto obj = [root](std::string_view path) { return engine::Handle<engine::GameObject>(qvui::At(root, path)); };
  auto label = [root](std::string_view path) { return engine::Handle<uikit::UILabel>(qvui::LabelAt(root, path)); };
  m_CloseButton = obj("CloseButton");
  m_RuleButton = obj("RuleButton");
  m_UILabel_1 = label("RuleButton/Label");
  m_FullDayNum = label("FullDayNum");
  m_NowDay = label("NowDay");
  m_FullDay = label("FullDay");
  m_NowDayNum = label("NowDayNum");
  m_Obj[0] = obj("RulePanel");
  m_Obj[1] = obj("RulePanel/Body");
  m_Obj[2] = obj("RulePanel/CloseButton");
  m_Obj[3] = obj("TipLayer");
  m_Obj[4] = obj("TipLayer/Body");
  m_Obj[5] = obj("TipLayer/Body/ClaimTip");
  m_Obj[6] = obj("TipLayer/Body/ClaimTip/ConfirmButton");
  m_Obj[10] = obj("TipLayer/Body/ClaimTip/Icons");
  m_Obj[7] = obj("TipLayer/Body/VipTip");
  m_Obj[8] = obj("TipLayer/Body/VipTip/YesButton");
  m_Obj[9] = obj("TipLayer/Body/VipTip/NoButton");
  m_Label[0] = label("RulePanel/Body/Title");
  m_Label[1] = label("RulePanel/Body/Text");
  m_Label[2] = label("TipLayer/Body/ClaimTip/ConfirmButton/Label");
  m_Label[3] = label("TipLayer/Body/ClaimTip/Title");
  m_Label[4] = label("TipLayer/Body/ClaimTip/Line1");
  m_Label[5] = label("TipLayer/Body/ClaimTip/Line2");
  m_Label[6] = label("TipLayer/Body/ClaimTip/Num");
  m_Label[7] = label("TipLayer/Body/ClaimTip/NumName");
  m_Label[8] = label("TipLayer/Body/VipTip/YesButton/Label");
  m_Label[9] = label("TipLayer/Body/VipTip/NoButton/Label");
  m_Label[10] = label("TipLayer/Body/VipTip/Title");
  m_Label[11] = label("TipLayer/Body/VipTip/VipLine");
}

// ---- manager ----

QVRegnMgr::~QVRegnMgr() { Subscribe(false); }

// Null when there is no UI system, when the window is not registered, or when the manager under
// that name has another type. The other methods use UI() unchecked, so they need the UI system to
// exist.
QVRegnMgr* QVRegnMgr::Instance() {
  QVUISystem* ui = UI();
  return ui ? dynamic_cast<QVRegnMgr*>(ui->GetUIMgr(kUIName)) : nullptr;
}

void QVRegnMgr::LoadRernXmlData() {
  std::map<int, RengnXmlData>& table = UI()->m_RengnXmlData;
  // Cleared before the read, so a failed load leaves an empty table rather than old rows; SetRegn
  // then builds no days.
  table.clear();
  try {
    table = QVTextTable::ReadMap<RengnXmlData>();
  } catch (const QVConfigLoadError& e) {
    engine::Debug::LogError(std::string("QVRegnMgr: the sign-in table cannot be read (") + e.what() +
                            "); the window shows no days");
  }
}

// Calling it twice with the same value does nothing, so Init, CloseUI and the destructor need not
// know the current state. The handlers capture this, which is why the destructor has to stop them.
void QVRegnMgr::Subscribe(bool on) {
  if (on == m_replies.Listening()) return;
  if (!on) return m_replies.Stop();
  m_replies.When([this] { return UI()->m_bResp; })
      .On<protocol::GetLoginCountSC>(kSignIn, [this](const protocol::GetLoginCountSC& msg) { OnRegnResp(msg); })
      .On<protocol::GetLoginAwardSC>(kClaim, [this](const protocol::GetLoginAwardSC& msg) { OnRegnResp(msg); })
      .Listen();
}

void QVRegnMgr::Init() {
  // Listening starts before the requests below go out, so their replies find the handlers in
  // place.
  Subscribe(true);
  engine::GameObject* parent = UI()->parentTran.Get();
  m_QVReg = std::make_unique<QVRegn>(parent ? parent->FindChild(kUIName) : nullptr);
  // The reply to request 1 is what fills the window, through InitDate; Init itself only sets fixed
  // texts and click handlers. The reply to request 3 has no handler in this class.
  SetResp(1);
  SetResp(3);
  QVRegn* w = m_QVReg.get();
  if (!w->m_root) return engine::Debug::LogError("QVRegnMgr: the window object is missing");
  qvui::OnClick(w->m_CloseButton.Get(), [this](engine::GameObject*) { OnClickCloseButton(); });
  qvui::OnClick(w->m_RuleButton.Get(), [this](engine::GameObject*) { OnClickRuleButton(); });
  qvui::OnClick(w->m_Obj[2].Get(), [this](engine::GameObject*) { OnClickCloseRuleBtn(); });
  qvui::OnClick(w->m_Obj[6].Get(), [this](engine::GameObject*) { OnClickGetSureButton(); });
  qvui::OnClick(w->m_Obj[8].Get(), [this](engine::GameObject*) { OnClickYesButton(); });
  qvui::OnClick(w->m_Obj[9].Get(), [this](engine::GameObject*) { OnClickNoButton(); });
  SetLabel(w->m_UILabel_1.Get(), qvui::T("REGN_TITLE_4"));
  SetLabel(w->m_Label[0].Get(), qvui::T("REGN_TITLE_4"));
  SetLabel(w->m_Label[1].Get(), qvui::T("REGN_TITLE_14"));
  SetLabel(w->m_Label[2].Get(), qvui::T("CONFIRM"));
  SetLabel(w->m_Label[3].Get(), qvui::T("REGN_TITLE_5"));
  SetLabel(w->m_Label[4].Get(), qvui::T("REGN_TITLE_6"));
  SetLabel(w->m_Label[8].Get(), qvui::T("CONFIRM"));
  SetLabel(w->m_Label[9].Get(), qvui::T("CANCEL"));
  SetLabel(w->m_Label[10].Get(), qvui::T("TIP"));
}

// Drops only the bindings; rows and subscription are left to CloseUI. Methods that can run
// afterwards check m_QVReg for null first.
void QVRegnMgr::Close() { m_QVReg.reset(); }

void QVRegnMgr::SetResp(int id) {
  const int ids[] = {kSignIn, kClaim, kVip};
  // The range check guards the array index below: id 2 becomes ids[1], the claim, while 0 or 4
  // would fall outside the array.
  if (id < 1 || id > 3) return;
  HttpMgr::HttpCmdWaitingRequest(ids[id - 1], int32_t{0});
}

void QVRegnMgr::InitDate() {
  ClearDictionaryDate();
  if (QVRegn* w = m_QVReg.get()) {
    const int day = UI()->m_Rengn.loginCount;
    // Written as if today were unclaimed: on day 5 the text gets 24. SetRegn must run after this,
    // because for a completed day it calls CompleteDayTexts, which replaces both texts.
    SetLabel(w->m_FullDayNum.Get(), uikit::Localization::Format("REGN_TITLE_2", 29 - day));
    SetLabel(w->m_NowDay.Get(), uikit::Localization::Format("REGN_TITLE_3", day));
  }
  SetRegn();
}

void QVRegnMgr::CompleteDayTexts() {
  QVRegn* w = m_QVReg.get();
  if (!w) return;
  const int day = UI()->m_Rengn.loginCount;
  // One less than in InitDate, since today is now taken: on day 5 the text gets 23 instead of 24.
  SetLabel(w->m_FullDayNum.Get(), uikit::Localization::Format("REGN_TITLE_2", 28 - day));
  SetLabel(w->m_NowDay.Get(), uikit::Localization::Format("REGN_TITLE_19", day));
}

void QVRegnMgr::SetRegn() {
  // InitDate has already cleared these, but SetRegn is public, and a direct call must not leave
  // the former rows behind.
  qvui::DestroyAll(m_DicCardIcon);
  qvui::DestroyAll(m_DicAwardIcon);
  QVRegn* w = m_QVReg.get();
  if (!w || !w->m_root) return;
  engine::GameObject* rowAsset = engine::Resources::Load(kRowTemplate);
  engine::GameObject* iconAsset = engine::Resources::Load(kItemIcon);
  UI()->AddScrollView(1, w->m_root.Get(), {0, -30, 0}, uikit::ClipRegion{0, 0, 800, 480}, {0, 165, 0}, 6, 110, 125,
                      m_DicAwardIcon);
  // AddScrollView hands the new view back through the map under key 0; the rows are parented to
  // its Grid child.
  auto it = m_DicAwardIcon.find(0);
  engine::GameObject* grid = it != m_DicAwardIcon.end() && it->second ? it->second->FindChild("Grid") : nullptr;
  if (!rowAsset || !grid) {
    engine::Debug::LogError(std::string("QVRegnMgr: no ") + (rowAsset ? "grid" : kRowTemplate) + "; no days shown");
    return;
  }
  const int today = UI()->m_Rengn.loginCount;
  const int state = UI()->m_Rengn.getState;
  // Days are counted from 1 in key order and the table's own position is not used, so gaps in the
  // keys do not shift the numbering. With loginCount 0 no row equals today or lies before it, so
  // none is marked or tappable.
  int d = 0;
  for (const auto& [position, data] : UI()->m_RengnXmlData) {
    ++d;
    engine::GameObject* row = QVUISystem::InstantiateObject(rowAsset, grid);
    if (!row) continue;
    row->set_name(std::to_string(d));
    qvui::SetText(row, "Num", std::to_string(d));
    if (data.vipLvNeed != 0) {
      qvui::Show(row, "Vip", true);
      engine::GameObject* vip = qvui::At(row, "Vip/VipNum");
      if (auto* sprite = vip ? vip->GetComponent<uikit::UISprite>() : nullptr) {
        sprite->set_spriteName("v" + std::to_string(data.vipLvNeed));
        sprite->MakePixelPerfect();
      }
    }
    engine::GameObject* icon = nullptr;
    if (iconAsset) {
      bool filled = false;
      icon = NewIcon(iconAsset, qvui::At(row, "Pos"), data.signInItems, &filled);
      if (engine::GameObject* set = filled ? IconSetOf(icon) : nullptr) {
        qvui::SetText(set, "AmountLabel", std::to_string(data.signInItemCount));
        // Background lowest, then the item sprite, then the amount and flag on top.
        SetDepth(icon, "BgSprite", 5);
        SetDepth(set, "IconSprite", 6);
        SetDepth(set, "AmountLabel", 7);
        SetDepth(set, "FlagSprite", 7);
      }
    }
    if (d < today) qvui::Show(row, "Bg/Bg3", true);
    if (d == today) {
      // The icon's own collider is switched off on today's row, where the row itself carries the
      // click handler.
      if (auto* collider = icon ? icon->GetComponent<uikit::BoxCollider>() : nullptr) collider->set_enabled(false);
      const bool vipDay = data.vipLvNeed != 0;
      // State 0 means nothing is taken yet. State 1 leaves something to claim only on a day with a
      // VIP level; otherwise the day is complete.
      if (state == 0 || (state == 1 && vipDay)) {
        qvui::Show(row, "Bg/Bg", false);
        qvui::Show(row, state == 0 ? "Bg/Bg1" : "Bg/Bg2", true);
        // State 1 gets here only on a VIP day. With state 0, a day with VIP level 3 becomes
        // REGN_NO_YESVIP and a day with 0 becomes REGN_NO_NOVIP.
        Status() = state == 1 ? RegnStatus::REGN_YES_YESVIP
                              : vipDay ? RegnStatus::REGN_NO_YESVIP : RegnStatus::REGN_NO_NOVIP;
        // Gives VipNeedOf its input: VIP level 3 on day 5 is named "3+5".
        row->set_name(std::to_string(data.vipLvNeed) + "+" + std::to_string(d));
      } else {
        qvui::Show(row, "Bg/Bg3", true);
        // State 1 here means a day without a VIP level; a value other than 0 and 1 gives
        // REGN_OVER_YESVIP.
        Status() = state == 1 ? RegnStatus::REGN_OVER_NOVIP : RegnStatus::REGN_OVER_YESVIP;
        row->set_name("0+0");
        CompleteDayTexts();
      }
      qvui::OnClick(row, [this](engine::GameObject* tapped) { OnClickVip(tapped); });
    }
    m_DicCardIcon[d] = row;
  }
  // The grid is laid out once, after all rows have been added.
  if (auto* layout = grid->GetComponent<uikit::UIGrid>()) layout->Reposition();
}

void QVRegnMgr::ClearDictionaryDate() {
  qvui::DestroyAll(m_DicCardIcon);
  qvui::DestroyAll(m_DicCardIcon1);
  qvui::DestroyAll(m_DicAwardIcon);
  // With the tapped row forgotten, a claim reply that arrives after a rebuild stores its state and
  // returns without touching a row.
  m_RegnObj.Reset();
}

void QVRegnMgr::OnClickVip(engine::GameObject* row) {
  // Kept for the claim reply, which carries no row and returns early if this is empty.
  m_RegnObj = row;
  const int need = VipNeedOf(row);
  switch (Status()) {
    case RegnStatus::REGN_NO_NOVIP:
    case RegnStatus::REGN_NO_YESVIP: SetResp(2); break;
    case RegnStatus::REGN_YES_YESVIP: {
      // The base reward is already taken and the VIP part remains. With need 3, a level 3 player
      // sends the claim, while a level 2 player gets the VIP tip and no request goes out.
      if (QVPlayer::sharedInstance()->GetVipLv() >= need) {
        SetResp(2);
        break;
      }
      QVRegn* w = m_QVReg.get();
      if (!w) break;
      SetLabel(w->m_Label[11].Get(), uikit::Localization::Format("REGN_TITLE_8", need));
      // Both tips share this layer, so one is hidden whenever the other is shown.
      ShowObj(w->m_Obj[3], true);
      ShowObj(w->m_Obj[5], false);
      ShowObj(w->m_Obj[7], true);
      QVUISystem::AddTweenSprint("TweenScale", w->m_Obj[4].Get(), 0.2f);
      break;
    }
    // Today is complete: the tap says so rather than nothing.
    default: QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ACTIVITY_TITLE_643")); break;
  }
}

void QVRegnMgr::OnRegnResp(const protocol::GetLoginCountSC& msg) {
  // A day out of range reads as no day of the card.
  UI()->m_Rengn.loginCount = QVUtils::ReplyCount(msg.loginCount, "The sign-in day").value_or(0);
  // Both values must be stored before InitDate, as SetRegn reads them to pick today's row and its
  // look.
  UI()->m_Rengn.getState = msg.getState;
  InitDate();
}

void QVRegnMgr::OnRegnResp(const protocol::GetLoginAwardSC& msg) {
  UI()->m_Rengn.getState = msg.getState;
  qvui::DestroyAll(m_DicCardIcon1);
  engine::GameObject* row = m_RegnObj.Get();
  QVRegn* w = m_QVReg.get();
  // Returning here leaves Status() as it was; only getState has been stored and the old tip icons
  // removed.
  if (!row || !w) return;
  const int need = VipNeedOf(row);
  const bool vipEnough = QVPlayer::sharedInstance()->GetVipLv() >= need;
  // The steps shared by every transition to a finished day. The last one clears the VIP line that
  // an earlier claim may have left in the tip.
  auto complete = [&](RegnStatus next) {
    Status() = next;
    CompleteLook(row);
    CompleteDayTexts();
    QVSetRedPoint::GetInstance()->CloseCityRedPoint(RenPointStyle::E_REDPOINT_RWGN);
    SetLabel(w->m_Label[5].Get(), std::string());
  };
  // The next status follows from the present one and the player's VIP level, not from
  // msg.getState.
  switch (Status()) {
    case RegnStatus::REGN_NO_NOVIP: complete(RegnStatus::REGN_OVER_NOVIP); break;
    case RegnStatus::REGN_NO_YESVIP:
      if (vipEnough) {
        complete(RegnStatus::REGN_OVER_YESVIP);
      } else {
        // Only the base reward was taken: with need 3 and level 2 the row switches to Bg2 and
        // stays claimable, and the next tap compares the VIP level again in OnClickVip.
        Status() = RegnStatus::REGN_YES_YESVIP;
        qvui::Show(row, "Bg/Bg", false);
        qvui::Show(row, "Bg/Bg1", false);
        qvui::Show(row, "Bg/Bg3", false);
        qvui::Show(row, "Bg/Bg2", true);
        SetLabel(w->m_Label[5].Get(), uikit::Localization::Format("VIP_LV", need) + qvui::T("REGN_TITLE_7"));
      }
      break;
    case RegnStatus::REGN_YES_YESVIP:
      // With too low a level neither row nor status changes, though the tip below still opens.
      if (vipEnough) complete(RegnStatus::REGN_OVER_YESVIP);
      break;
    default: break;
  }
  engine::GameObject* asset = engine::Resources::Load(kItemIcon);
  for (size_t i = 0; i < msg.itemList.size() && asset; ++i) {
    const protocol::ItemMsg& item = msg.itemList[i];
    bool filled = false;
    engine::GameObject* icon = NewIcon(asset, w->m_Obj[10].Get(), item.itemId, &filled);
    if (engine::GameObject* set = filled ? IconSetOf(icon) : nullptr) {
      qvui::Show(set, "AmountLabel", false);
      // The tip's own labels say the count; the icon shows none, whatever its slot draws later.
      if (auto* slot = icon->GetComponent<QVRegnRun>()) slot->HideAmountLabel(true);
      SetDepth(icon, "BgSprite", 4);
      SetDepth(set, "IconSprite", 5);
    } else {
      engine::Debug::LogError("sign-in reward: no item " + std::to_string(item.itemId));
    }
    const std::string* name = QVItemDataMgr::GetItemName(item.itemId);
    // Escaped so that characters in an item name are shown as text and not read as label markup.
    // An unknown item gives an empty name.
    SetLabel(w->m_Label[7].Get(), uikit::EscapeMarkup(name ? *name : std::string()));
    SetLabel(w->m_Label[6].Get(), std::to_string(item.itemCount));
    if (icon) m_DicCardIcon1[static_cast<int>(i)] = icon;
  }
  ShowObj(w->m_Obj[3], true);
  ShowObj(w->m_Obj[7], false);
  ShowObj(w->m_Obj[5], true);
  QVUISystem::AddTweenSprint("TweenScale", w->m_Obj[4].Get(), 0.2f);
}

void QVRegnMgr::OnClickRuleButton() {
  if (!m_QVReg) return;
  ShowObj(m_QVReg->m_Obj[0], true);
  QVUISystem::AddTweenSprint("TweenScale", m_QVReg->m_Obj[1].Get(), 0.2f);
}

void QVRegnMgr::OnClickCloseRuleBtn() {
  if (m_QVReg) ShowObj(m_QVReg->m_Obj[0], false);
}

void QVRegnMgr::OnClickGetSureButton() {
  if (!m_QVReg) return;
  ShowObj(m_QVReg->m_Obj[3], false);
  ShowObj(m_QVReg->m_Obj[5], false);
}

void QVRegnMgr::OnClickNoButton() {
  if (!m_QVReg) return;
  ShowObj(m_QVReg->m_Obj[3], false);
  ShowObj(m_QVReg->m_Obj[7], false);
}

void QVRegnMgr::OnClickYesButton() {
  // Hides the VIP tip first, so it is not still open over the sign-in window, which this method
  // does not close.
  OnClickNoButton();
  UI()->ShowUI("QVShop");
}

void QVRegnMgr::OnClickCloseButton() {
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_WINDOW_CLOSE);
  if (m_QVReg)
    for (auto& h : m_QVReg->m_Obj) h.Reset();
  CloseUI();
}

void QVRegnMgr::CloseUI() {
  // Unsubscribing comes first so that no reply can rebuild rows during the teardown. DelUI comes
  // last, and no member is touched after it.
  Subscribe(false);
  ClearDictionaryDate();
  UI()->DelUI(kUIName);
}
