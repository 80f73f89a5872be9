/*
 * Runs the rune window of one creature: wearing, taking off, strengthening and fusing runes.
 * m_PanelState tells which layout the two panels show. Wearing and taking off change the local
 * lists at once and then send the request; a rune list from the server replaces both lists and
 * redraws. m_LastBag keeps the server's last bag, used to undo a refused move and to find the rune
 * a fuse made. m_IsClickOneKey, m_FuseSent and m_StrengthItemMode carry the reason for the coming
 * list into OnRuneList, which clears them.
 */
#include "client/items_ui/runes/qv_window_endeavor_popup.h"

#include "client/creatures/growth/qv_character_growth_kinds.h"

#include <algorithm>

#include "client/core/qv_creature_view.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/runes/endeavor_rules.h"
#include "client/protocol/codec.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using namespace endeavor_ui;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using uikit::Localization;

// Set in Awake and cleared in OnDestroy, so it is null while no window is open.
QVWindowEndeavorPopUp* QVWindowEndeavorPopUp::m_self = nullptr;

namespace {
// Message ids, used both to send a request and to register its reply. The strengthening id is only
// listened for here.
constexpr int32_t kGetList = 1701, kWear = 1702, kDown = 1703, kStrong = 1704, kOneKey = 1705, kFuse = 1706;

// A window opened over the rune window hides it, and closing that window
// brings it back. But when the window it was opened from (the creature
// window) has gone off the stack, as a new creature window replaces it, the
// rune window leaves too, so it does not come back over the next.
class EndeavorStackWindow : public QVUIWindow {
 public:
  int m_openedFrom = -1;  // the id of the window below it when it was stacked; -1 for none

  void MsgProc(int msgID, void*) override {
    if (msgID != kMsgHidden || m_wndID != static_cast<int>(QVWindowID::E_WINDOW_ID_Endeavor)) return;
    const QVUIWindowMgr* stack = QVUIWindowMgr::SharedInstance();
    // The window stays when nothing was below it, or when the window it was opened from is still
    // on the stack.
    if (m_openedFrom < 0 || !stack || stack->_IsExist(m_openedFrom)) return;
    QVUIWindowMgr::DestroyWindowOnly(QVWindowID::E_WINDOW_ID_Endeavor);
  }
};

// Compares pointers, not rune ids. After a list reply has rebuilt the lists, an item object from
// before it is no longer found, even if it stands for the same rune.
bool Holds(const EndeavorList& list, const EndeavorItemModePtr& m) { return std::find(list.begin(), list.end(), m) != list.end(); }
// Does nothing when the rune is not in the list.
void Remove(EndeavorList& list, const EndeavorItemModePtr& m) { list.erase(std::remove(list.begin(), list.end(), m), list.end()); }
}  // namespace

QVWindowEndeavorPopUp* QVWindowEndeavorPopUp::GetInstance() { return m_self; }

// Creates the window, stacks it and gives it the creature's data. Returns nullptr when the
// template is missing or the stack refuses the window.
QVWindowEndeavorPopUp* QVWindowEndeavorPopUp::CreateWindow(const protocol::Card& card) {
  QVCharacterGrowthKinds::Register();  // the fuse cost cells are the creature screens' material cells
  engine::GameObject* go = Spawn(kAsset, nullptr);
  if (!go) return nullptr;
  auto* stacked = go->GetComponent<EndeavorStackWindow>();
  if (!stacked) stacked = go->AddComponent<EndeavorStackWindow>();
  // Read before stacking, because afterwards the top window would be this one.
  if (const QVUIWindowMgr* stack = QVUIWindowMgr::SharedInstance())
    if (const QVUIWindow* below = stack->GetTop()) stacked->m_openedFrom = below->m_wndID;
  if (!QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_Endeavor, go)) {
    engine::Destroy(go);
    return nullptr;
  }
  auto* wnd = go->GetComponent<QVWindowEndeavorPopUp>();
  if (!wnd) wnd = go->AddComponent<QVWindowEndeavorPopUp>();
  auto data = std::make_shared<WP_EndeavorData>();
  // The held card is preferred to the caller's, since the worn runes are read again from
  // v_CurrentCard at each list reply. If the creature is not held, a copy of the argument takes
  // its place.
  data->v_CurrentCard = QVCharacterDataMgr::SharedInstance()->GetPbCard(card.id);
  if (!data->v_CurrentCard) {
    engine::Debug::LogError("QVWindowEndeavorPopUp: the creature " + std::to_string(card.id) + " is not held");
    data->v_CurrentCard = std::make_shared<protocol::Card>(card);
  }
  data->v_WearList = EndeavorData::F_GetWaarData(card);
  wnd->m_Data = data;
  return wnd;
}

void QVWindowEndeavorPopUp::Awake() {
  engine::GameObject* r = gameObject();
  if (engine::GameObject* l = qvui::At(r, "EndeavorPopUpLeftPanel")) {
    m_LeftPanel = l->GetComponent<UIEndeavorPopUpLeftPanel>();
    if (!m_LeftPanel) m_LeftPanel = l->AddComponent<UIEndeavorPopUpLeftPanel>();
  }
  if (engine::GameObject* rp = qvui::At(r, "EndeavorPopUpRightPanel")) {
    m_RightPanel = rp->GetComponent<UIEndeavorPopUpRightPanel>();
    if (!m_RightPanel) m_RightPanel = rp->AddComponent<UIEndeavorPopUpRightPanel>();
  }
  // Keeps the template's own title, which ShowTitle puts back when the window leaves strengthening
  // or fusing.
  if (auto title = qvui::Part<uikit::UILabel>(r, "Title")) m_normalTitle = title->text();
  qvui::OnClick(qvui::At(r, "btn_close"), [this] { F_Close(); });
  qvui::OnClick(qvui::At(r, "EndeavorPopUpRightPanel/Wear/EndeavorEquiped/OneKeyEquip"), [this] { OnClickOneKey(); });
  // The handlers are registered before the list request goes out below.
  DeclareReplies();
  m_self = this;
  // The starting value that ShowPowerChange compares with.
  m_oldPower = QVCreatureView::Get().PveTeamCombatPower();
  HttpMgr::HttpCmdWaitingRequest(kGetList, 0);
}

void QVWindowEndeavorPopUp::OnDestroy() {
  m_replies.Stop();
  // Cleared only if it still points here: a newer window may have set it before this one is
  // destroyed.
  if (m_self == this) m_self = nullptr;
}

void QVWindowEndeavorPopUp::SetData(const std::shared_ptr<WindowPopupModeBase>& data) {
  m_Data = std::dynamic_pointer_cast<WP_EndeavorData>(data);
}

// Leaves one level at a time. From strengthening or fusing it returns to the normal layout with
// the worn runes read again from the card; only from the normal layout does it close the window.
void QVWindowEndeavorPopUp::F_Close() {
  if (m_PanelState != PanelState::Normal) {
    m_PanelState = PanelState::Normal;
    if (m_Data && m_Data->v_CurrentCard) m_Data->v_WearList = EndeavorData::F_GetWaarData(*m_Data->v_CurrentCard);
    SetMode();
    return;
  }
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_Endeavor);
}

// Draws the normal layout. It does not change m_PanelState, which the caller must have set, and
// ShowTitle reads it.
void QVWindowEndeavorPopUp::SetMode() {
  if (!m_Data || !m_LeftPanel || !m_RightPanel) return;
  m_LeftPanel->F_SetMode(m_Data->v_List, [this](const EndeavorItemModePtr& m) { OnOpenItemInfoPanel(m); },
                         [this] { OnClickFuseEvent(); });
  UIRightPanelMode mode;
  mode.v_WearList = m_Data->v_WearList;
  mode.v_OnOpenItemInfoPanel = [this](const EndeavorItemModePtr& m) { OnOpenItemInfoPanel(m); };
  m_RightPanel->F_SetWearPanel(mode);
  ShowTitle();
}

void QVWindowEndeavorPopUp::ShowTitle() {
  auto title = qvui::Part<uikit::UILabel>(gameObject(), "Title");
  if (!title) return;
  switch (m_PanelState) {
    case PanelState::Strength: title->set_text(Localization::Get("RUNE_TITLE_STRENGTHEN")); break;
    case PanelState::Fuse: title->set_text(Localization::Get("RUNE_TITLE_FUSE")); break;
    default: title->set_text(m_normalTitle);
  }
}

// Starts with target star 0, which means no target is chosen. A list reply during fusing comes
// through here too, so the target has to be chosen again.
void QVWindowEndeavorPopUp::SetFuseMode() {
  if (!m_Data || !m_LeftPanel || !m_RightPanel) return;
  m_LeftPanel->F_SetFuseMode(m_Data->v_List, 0);
  m_RightPanel->F_SetFusePanel([this](int32_t star) { OnSelectFuseTargetBack(star); },
                               [this](int32_t star) { OnFuseBtnBack(star); });
  ShowTitle();
}

void QVWindowEndeavorPopUp::OnOpenItemInfoPanel(const EndeavorItemModePtr& rune) {
  if (!rune || !m_Data) return;
  auto record = std::make_shared<WP_EndeavorItemInfoData>();
  record->v_ItemInfo = rune;
  record->v_IsWear = Holds(m_Data->v_WearList, rune);
  // For a rune from the bag, the popup also gets the rune worn at the same position, so the two
  // can be set side by side.
  if (!record->v_IsWear && m_RightPanel) record->v_WearPartItemInfo = m_RightPanel->F_GetItemModeByPos(rune->v_Pos);
  record->v_OnClickStrengthen = [this](const EndeavorItemModePtr& m) { OnClickStrengthen(m); };
  record->v_OnClickWear = [this](const EndeavorItemModePtr& m) { OnClickWear(m); };
  record->v_OnClickDown = [this](const EndeavorItemModePtr& m) { OnClickDown(m); };
  WindowPopupBase::F_Create<UIEndeavorItemInfoPupop>(record);
}

// Moves the rune from the bag to the worn list before the server answers, keeping one rune per
// position. With B worn at position 3, wearing A of position 3 puts B in the bag, then takes A out
// of it. If the server refuses, RestoreServerLists undoes both steps.
void QVWindowEndeavorPopUp::OnClickWear(const EndeavorItemModePtr& rune) {
  if (!rune || !m_Data) return;
  auto& wear = m_Data->v_WearList;
  auto same = std::find_if(wear.begin(), wear.end(), [&](const EndeavorItemModePtr& m) { return m->v_Pos == rune->v_Pos; });
  if (same != wear.end()) {
    // Copied to the bag before the erase, which invalidates the iterator.
    m_Data->v_List.push_back(*same);
    wear.erase(same);
  }
  Remove(m_Data->v_List, rune);
  wear.push_back(rune);
  protocol::InlayRuneCS req;
  req.cardId = m_Data->v_CurrentCard ? m_Data->v_CurrentCard->id : 0;
  req.inlayRuneId = rune->RuneUid();
  HttpMgr::HttpCmdWaitingRequest(kWear, req);
}

// Takes the rune off locally and then asks the server. The request names only the rune, not the
// creature.
void QVWindowEndeavorPopUp::OnClickDown(const EndeavorItemModePtr& rune) {
  if (!rune || !m_Data) return;
  if (!Holds(m_Data->v_WearList, rune))
    engine::Debug::LogError(Frame() + "为什么要移除的对象不在列表当中?");
  Remove(m_Data->v_WearList, rune);
  m_Data->v_List.push_back(rune);
  protocol::TakeRuneCS req;
  req.takeRuneIds = rune->RuneUid();
  HttpMgr::HttpCmdWaitingRequest(kDown, req);
}

// Nothing is moved here, because the server chooses the runes. The flag makes the next rune list
// compare the worn runes with those shown now.
void QVWindowEndeavorPopUp::OnClickOneKey() {
  if (!m_Data || !m_Data->v_CurrentCard) return;
  m_IsClickOneKey = true;
  protocol::OneKeyInlayRuneCS req;
  req.cardId = m_Data->v_CurrentCard->id;
  HttpMgr::HttpCmdWaitingRequest(kOneKey, req);
}

// Offers the whole bag as material except the rune being strengthened. Ids are compared because
// after a strengthening the rune is a new object, not the one in the bag. The caller must have
// checked m_Data and the panels.
void QVWindowEndeavorPopUp::StrengthenLists(const EndeavorItemModePtr& rune) {
  EndeavorList material;
  for (const auto& m : m_Data->v_List)
    if (m->RuneUid() != rune->RuneUid()) material.push_back(m);
  m_LeftPanel->F_SetStrengthMode(material, [this](const EndeavorItemModePtr& m) { OnClickSelectStrengthItem(m); });
}

// Opens the strengthening layout for a rune. OnRuneList also calls it after a strengthening, with
// the rune from the reply, so the window stays on that rune with its new values.
void QVWindowEndeavorPopUp::OnClickStrengthen(const EndeavorItemModePtr& rune) {
  if (!rune || !m_Data || !m_LeftPanel || !m_RightPanel) return;
  m_PanelState = PanelState::Strength;
  // A rune opened for strengthening starts with no materials: none chosen
  // for an earlier visit is spent unseen.
  for (const auto& m : m_Data->v_List) m->v_SelectStrength = false;
  StrengthenLists(rune);
  m_RightPanel->F_SetSrengthenPanel(rune);
  ShowTitle();
}

void QVWindowEndeavorPopUp::OnClickSelectStrengthItem(const EndeavorItemModePtr&) {
  if (!m_LeftPanel || !m_RightPanel) return;
  if (m_RightPanel->F_SetSelectItemList(m_LeftPanel->F_GetSelectList())) return;
  // Some marks were cleared: redraw the list so they show.
  if (const auto* panel = m_RightPanel->F_GetStrengthenPanel(); panel && panel->F_GetMode())
    StrengthenLists(panel->F_GetMode());
}

void QVWindowEndeavorPopUp::OnClickFuseEvent() {
  m_PanelState = PanelState::Fuse;
  SetFuseMode();
}

void QVWindowEndeavorPopUp::OnSelectFuseTargetBack(int32_t star) {
  if (m_LeftPanel) m_LeftPanel->F_SetFuseTargetSelect(star);
}

// Checks the target, the number of runes and the cost items, in that order, and stops at the first
// that fails. Only then is the player asked to confirm.
void QVWindowEndeavorPopUp::OnFuseBtnBack(int32_t targetStar) {
  if (!m_LeftPanel) return;
  const EndeavorList selected = m_LeftPanel->F_GetSelectList();
  const auto* row = endeavor::FindFuseRow(targetStar);
  if (!row) {
    // No target chosen yet: said as a tap on a rune says it.
    if (targetStar <= 0) QVPopupWindow::ShowPopupWindow(Localization::Get("Rune_Fuse_Target01"));
    return;
  }
  // For a row that needs 3 runes, 2 selected stop here and 3 go on.
  if (static_cast<int32_t>(selected.size()) < row->m_fuseRuneNum) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("Rune_Fuse_Target05"));
    return;
  }
  for (const auto& cost : row->m_CostItem) {
    // Entries without an item id are unused cost slots.
    if (cost.m_ItemId <= 0) continue;
    if (EndeavorHeldAmount(cost.m_ItemId) < cost.m_ItemNum) {
      QVPopupWindow::ShowPopupWindow(Localization::Get("MAT_NOT_ENOUGH"));
      return;
    }
  }
  // The question may be answered after this window is gone, so the handle is tested before any
  // member is used.
  engine::Handle<engine::GameObject> self(gameObject());
  QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), Localization::Get("Rune_Fuse_Target06"),
                                 Localization::Get("CONFIRM"), "", [this, self, targetStar] {
                                   if (self) StartFuse(targetStar);
                                 },
                                 nullptr, false);
}

// Plays the effect for 0.4 seconds and then sends the request. The selected runes are read when
// the timer fires, not when the player confirms.
void QVWindowEndeavorPopUp::StartFuse(int32_t targetStar) {
  if (m_RightPanel) m_RightPanel->SetFusePanelEffect(true);
  engine::Handle<engine::GameObject> self(gameObject());
  RunLater("RuneFuseEffect", 0.4f, [this, self, targetStar] {
    if (!self) return;
    if (m_RightPanel) m_RightPanel->SetFusePanelEffect(false);
    if (!m_LeftPanel) return;
    protocol::FuseRuneCS req;
    req.runeStar = targetStar;
    for (const auto& m : m_LeftPanel->F_GetSelectList()) req.runeId.push_back(m->RuneUid());
    // Set just before sending, so the next rune list is searched for the new rune. If the window
    // or its left panel is gone, neither happens.
    m_FuseSent = true;
    HttpMgr::HttpCmdWaitingRequest(kFuse, req);
  });
}

// Rebuilds both lists from the last server bag and from the card, which drops moves made only
// here. It redraws only in the normal layout, so a strengthening or fuse in progress is not
// disturbed.
void QVWindowEndeavorPopUp::RestoreServerLists() {
  if (!m_Data) return;
  m_Data->v_List = EndeavorData::F_TransformData(m_LastBag);
  if (m_Data->v_CurrentCard) m_Data->v_WearList = EndeavorData::F_GetWaarData(*m_Data->v_CurrentCard);
  if (m_PanelState == PanelState::Normal) SetMode();
}

void QVWindowEndeavorPopUp::DeclareReplies() {
  // A refused move leaves the lists as the server has them, not as moved here.
  const auto restore = [this](const RspMsgCntx& rsp) {
    QVReplyTable::ShowRefusal(rsp);
    RestoreServerLists();
  };
  // OnRuneList uses m_Data without a check and relies on this condition. Awake sends the first
  // request before CreateWindow has set m_Data. The success handlers are empty because the lists
  // are updated in OnRuneList.
  m_replies.When([this] { return m_Data != nullptr; })
      .On<protocol::RuneListSC>(kGetList, [this](const protocol::RuneListSC& msg) { OnRuneList(msg); })
      .OnDone(
          kWear, [] {}, restore)
      .OnDone(
          kDown, [] {}, restore)
      .On<protocol::StrengthenRuneSC>(kStrong, [this](const protocol::StrengthenRuneSC& msg) { OnStrengthened(msg); })
      .OnDone(
          kOneKey, [] {},
          [this](const RspMsgCntx& rsp) {
            QVReplyTable::ShowRefusal(rsp);
            // Otherwise the next list, sent for some other reason, would be taken for the answer
            // to this request.
            m_IsClickOneKey = false;
          })
      .OnDone(
          kFuse, [] {},
          [this](const RspMsgCntx& rsp) {
            QVReplyTable::ShowRefusal(rsp);
            m_FuseSent = false;
          })
      .Listen(this);
}

// Takes over the server's lists and redraws the layout in use. ShowFused must run before m_LastBag
// is replaced, because it looks for the rune that the old bag lacks. The worn runes come from the
// card, not from this message.
void QVWindowEndeavorPopUp::OnRuneList(const protocol::RuneListSC& msg) {
  if (m_FuseSent) ShowFused(msg.runes);
  m_LastBag = msg.runes;
  m_Data->v_List = EndeavorData::F_TransformData(msg.runes);
  EndeavorList current = m_Data->v_CurrentCard ? EndeavorData::F_GetWaarData(*m_Data->v_CurrentCard) : EndeavorList{};
  if (m_IsClickOneKey) {
    const auto& before = m_Data->v_WearList;
    // Unchanged means the same rune ids in the same order. The loop stops at the first difference.
    bool same = current.size() == before.size();
    for (size_t i = 0; same && i < current.size(); ++i) same = current[i]->RuneUid() == before[i]->RuneUid();
    // When the request changed nothing, the message depends on the number worn: six or more give
    // the first text, four, for example, the second.
    if (same)
      QVPopupWindow::ShowPopupWindow(Localization::Get(current.size() >= 6 ? "OneKeyEquip_Lull" : "OneKeyEquip_Null"));
  }
  m_IsClickOneKey = false;
  m_Data->v_WearList = std::move(current);
  // A finished strengthening goes before the panel state and shows the strengthened rune again.
  if (m_StrengthItemMode)
    OnClickStrengthen(m_StrengthItemMode);
  else if (m_PanelState == PanelState::Fuse)
    SetFuseMode();
  else
    SetMode();
  // Cleared only now, because OnClickStrengthen received a reference to this very pointer. Left
  // set, it would bring back the strengthening layout at every later list.
  m_StrengthItemMode = nullptr;
  ShowPowerChange();
}

// The rune in the new bag that the old one lacked is the fuse's result.
void QVWindowEndeavorPopUp::ShowFused(const std::vector<protocol::Rune>& bag) {
  m_FuseSent = false;
  for (const auto& rune : bag) {
    const bool old = std::any_of(m_LastBag.begin(), m_LastBag.end(), [&](const protocol::Rune& r) { return r.id == rune.id; });
    if (old) continue;
    const EndeavorItemMode made(std::make_shared<protocol::Rune>(rune));
    // A rune without an item name is described by its number of stars.
    const std::string name = made.v_LocalItem && !made.v_LocalItem->m_name.empty()
                                 ? made.v_LocalItem->m_name
                                 : Localization::Format("Rune_Star_Num", Localization::Get("NUM_" + std::to_string(made.v_StarNum)));
    QVPopupWindow::ShowPopupWindow(Localization::Format("Rune_Fuse_Done", name));
    return;
  }
}

// Shows a change of team power once: the new value becomes the base for the next comparison, so a
// second call with the same power does nothing.
void QVWindowEndeavorPopUp::ShowPowerChange() {
  const int now = QVCreatureView::Get().PveTeamCombatPower();
  if (now == m_oldPower) return;  // nor does it cut short a change shown already
  QVCombatPowerUpdateWindow::Create(m_oldPower, now);
  m_oldPower = now;
}

// Keeps the strengthened rune for the next rune list, which redraws the panel with it. A reply
// without a rune is replaced by an empty one.
void QVWindowEndeavorPopUp::OnStrengthened(const protocol::StrengthenRuneSC& msg) {
  auto rune = msg.rune ? std::make_shared<protocol::Rune>(*msg.rune) : std::make_shared<protocol::Rune>();
  m_StrengthItemMode = std::make_shared<EndeavorItemMode>(rune);
  UIStrengthenPanel* panel = m_RightPanel ? m_RightPanel->F_GetStrengthenPanel() : nullptr;
  engine::Handle<engine::GameObject> self(gameObject());
  if (msg.isUpLv && panel)
    panel->F_OpenEffect([this, self, rune] {
      // The success panel needs only the captured rune, so it opens even if this window has closed
      // during the effect.
      auto record = std::make_shared<WP_EndeavorStrengthSuccessData>();
      record->v_Rune = rune;
      WindowPopupBase::F_Create<UIEndeavorStrengthenSuccessPanel>(record);
      // Does nothing if the rune list arrived during the effect and already showed this change.
      if (self) ShowPowerChange();
    });
  // Runs at once for every strengthening reply, whether or not the level rose, and does not wait
  // for the effect.
  if (panel) panel->ResetCost();
}
