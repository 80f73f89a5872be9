/*
 * Lists the stones of one group, or a single search hit, and sends a combine request for the
 * chosen one. The tab buttons set the group and go through SouBack to SetLocalUIData, which builds
 * the cells and passes the first to SetLeftUI. SetLeftUI stores the stone id, name and costs that
 * the confirmation question and Hetone use afterwards. A reply, or enabling the window again,
 * redraws just the two counts. The detail page and the pieces page share the left side, and
 * exactly one is switched on at a time.
 */
#include "client/creatures/centre/qv_property_he_run.h"

#include "client/core/qv_macro.h"
#include "client/creatures/centre/elf_center_parts.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/text_format.h"

using namespace qv_property;

namespace {
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
std::string Loc(std::string_view key) { return uikit::Localization::Get(key); }
// The m_type value an item must have to be found by the name search.
constexpr int32_t kStone = 22;

// Destroys at once, so a rebuild doesn't find old objects beside the new ones. Handles whose
// object is already gone are skipped.
void DestroyHeld(std::map<int32_t, engine::Handle<engine::GameObject>>& map) {
  for (auto& [k, w] : map)
    if (w) engine::DestroyImmediate(w.Get());
  map.clear();
}
}  // namespace

// Other methods address these widgets by position, so the order of the lists is fixed. The tab
// buttons stand as JG, FY, TS, while the group values run JG, TS, FY; an index can't be turned
// into a group by subtraction.
void QVPropertyHeRun::Awake() {
  engine::GameObject* w = gameObject();
  const char* objs[] = {"Body/CloseBtn",          "Body/CloseBtn2",        "Body/Tabs/JGBtn",
                        "Body/Tabs/FYBtn",        "Body/Tabs/TSBtn",       "Body/Left/Detail/Pos",
                        "Body/Left/PieceBackBtn", "Body/SouBackBtn",       "Body/Left/Detail/HeBtn",
                        "Body/SouBtn",            "Body/Left/Detail",      "Body/Left/Piece",
                        "Body/Left/Piece/GoFenBtn", "Body/Left/PieceBtn"};
  for (int i = 0; i < 14; ++i) m_Obj[i] = w->Find(objs[i]);
  const char* labels[] = {"Detail/Name0", "Detail/Name", "Detail/Num",       "Detail/Gold",
                          "Detail/Desc",  "Detail/Pieces", "Piece/PieceName", "Piece/StoneName"};
  for (int i = 0; i < 8; ++i)
    if (engine::GameObject* go = w->Find(std::string("Body/Left/") + labels[i])) m_Label[i] = go->GetComponent<uikit::UILabel>();
  const char* trans[] = {"Body/Left/Piece/PiecePos", "Body/Left/Piece/StonePos", "Body/FindPos"};
  for (int i = 0; i < 3; ++i) m_Tran[i] = w->Find(trans[i]);
}

void QVPropertyHeRun::Start() {
  qvui::OnClick(m_Obj[0].Get(), [this] { OnClickCloseBtn(); });
  qvui::OnClick(m_Obj[1].Get(), [this] { OnClickCloseBtn(); });
  qvui::OnClick(m_Obj[2].Get(), [this] { OnClickJGBtn(); });
  qvui::OnClick(m_Obj[3].Get(), [this] { OnClickFYBtn(); });
  qvui::OnClick(m_Obj[4].Get(), [this] { OnClickTSBtn(); });
  qvui::OnClick(m_Obj[6].Get(), [this] { OnClickLeftBackBtn(); });
  qvui::OnClick(m_Obj[7].Get(), [this] { OnClickRightBackBtn(); });
  qvui::OnClick(m_Obj[8].Get(), [this] { OnClickHeBtn(); });
  qvui::OnClick(m_Obj[9].Get(), [this] { OnClickOpenSSBtn(); });
  qvui::OnClick(m_Obj[12].Get(), [this] { OnClickGoFenBtn(); });
  qvui::OnClick(m_Obj[13].Get(), [this] { OnClickSuiBtn(); });
  // The piece icon is the same for every stone, so it is made once here and not in SetLeftUI.
  SetWanNengUI();
  SetLocalUIData(0);
}

void QVPropertyHeRun::OnEnable() {
  m_replies.OnDone(ProtocolId::E_RECHARGE_PROPERTY_MSG_9508, [this] { OnPropertyHeResp(); }).Listen(this);
  // Counts may have changed while the window was disabled. m_HeId is 0 until SetLeftUI has filled
  // the panel, so the first enable has nothing to redraw.
  if (m_HeId != 0) RedrawCounts();
}
void QVPropertyHeRun::OnDisable() { m_replies.Stop(); }

void QVPropertyHeRun::SetLabel(int i, const std::string& text) {
  if (m_Label[i]) m_Label[i]->set_text(text);
}

// Relies on m_HeId and m_NeedWanNum from the last filled panel, and touches only the labels whose
// numbers depend on what is owned.
void QVPropertyHeRun::RedrawCounts() {
  SetLabel(5, PiecesLabel(QVUIDataMgr::Instance()->GetUniversalNum(), m_NeedWanNum));
  SetLabel(2, uikit::Format(Loc("ACTIVITY_TITLE_535"), Owned(m_HeId).value_or(0)));
}

// The icon goes into none of the held maps, so nothing here removes it; a second call would put
// another one on top.
void QVPropertyHeRun::SetWanNengUI() {
  const int32_t piece = QVUIDataMgr::Instance()->GetUniversalId();
  engine::GameObject* icon = ItemIcon(piece, m_Tran[0].Get(), 0.9f);
  if (icon && icon->Find("UIItemIconSet(Clone)")) {
    qvui::Show(icon, "UIItemIconSet(Clone)/AmountLabel", false);
    const std::string* name = QVItemDataMgr::GetItemName(piece);
    SetLabel(6, name ? *name : std::string());
  }
}

// Makes one cell and records it under its stone id, which SetLeftUI needs for the mark. Click
// handling is left to the caller. Returns nullptr when the grid or the asset is missing.
engine::GameObject* QVPropertyHeRun::MakeCell(engine::GameObject* grid, int number, int32_t stoneId) {
  const engine::GameObject* tpl = engine::Resources::Load("Windows/ElfCenterIcon");
  engine::GameObject* cell = tpl && grid ? QVUISystem::InstantiateObject(tpl, grid) : nullptr;
  if (!cell) return nullptr;
  if (auto* box = cell->GetComponent<uikit::BoxCollider>()) box->size = {120, 120, 1};
  qvui::Show(cell, "Name2", true);
  cell->set_name(std::to_string(number));
  if (engine::GameObject* icon = ItemIcon(stoneId, cell, 0.9f); icon && icon->Find("UIItemIconSet(Clone)")) {
    qvui::Show(icon, "UIItemIconSet(Clone)/AmountLabel", false);
    const std::string* name = QVItemDataMgr::GetItemName(stoneId);
    qvui::SetText(cell, "Name2", name ? *name : std::string());
  }
  m_DicObjIcon1[stoneId] = cell;
  return cell;
}

// A stoneId of 0 lists the whole current group; another value shows that one stone as a search
// result. The old scroll view and cells are destroyed first in both cases.
void QVPropertyHeRun::SetLocalUIData(int32_t stoneId) {
  DestroyHeld(m_DicObjIcon);
  DestroyHeld(m_DicObjIcon1);
  QVUISystem::ObjectMap holder;
  QVUISystem::Instance()->AddScrollView(1, gameObject(), {233, -29, 0}, {0, 0, 550, 372}, {0, 140, 0}, 4, 120, 120,
                                        holder, 0);
  if (holder.contains(0)) m_DicObjIcon[0] = holder[0];
  engine::GameObject* grid = holder.contains(0) && holder[0] ? holder[0]->FindDeep("Grid") : nullptr;
  if (stoneId != 0) {
    // The single result gets no click handler, as it is selected straight away. A stone without a
    // row in the property table leaves the grid empty.
    if (ByStone(stoneId) && MakeCell(grid, 1, stoneId)) SetLeftUI(stoneId);
  } else {
    int n = 0;
    // One pass per quality sorts the cells without a separate list; inside a quality the table
    // order stays. Rows of quality 3, 1, 3 get the numbers 2, 1, 3. Qualities outside 1 to 7
    // aren't listed.
    for (int32_t q = 1; q <= 7; ++q)
      for (const auto& a : QVUIConfigTables::Current()->m_QVPropertyInfo->m_VxAbilityList) {
        if (a.m_vxAbilityType != m_AbilityStoneType) continue;
        const auto* info = QVItemDataMgr::GetLocalItemInfo(a.m_vxAbilityStoneId);
        if (!info || info->m_qulity != q) continue;
        engine::GameObject* cell = MakeCell(grid, ++n, a.m_vxAbilityStoneId);
        if (!cell) continue;
        // The first cell becomes the selection. MakeCell has already recorded it, so the mark can
        // be shown.
        if (n == 1) SetLeftUI(a.m_vxAbilityStoneId);
        qvui::SetCellId(cell, a.m_vxAbilityStoneId);
        // The handle is tested at click time, so a cell destroyed in the meantime isn't passed on.
        qvui::OnClick(cell, [this, h = Widget(cell)] {
          if (h) OnClickRightBtn(h.Get());
        });
      }
  }
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
}

// Shows a stone on both left pages and makes it the selection. The stored id, name and costs
// change together, and only when the icon set was built, so the question describes the stone that
// Hetone sends.
void QVPropertyHeRun::SetLeftUI(int32_t stoneId) {
  DestroyHeld(m_DicObjIcon2);
  if (const auto* a = ByStone(stoneId)) {
    engine::GameObject* icon = ItemIcon(stoneId, m_Obj[5].Get(), 0.9f);
    if (icon && icon->Find("UIItemIconSet(Clone)")) {
      qvui::Show(icon, "UIItemIconSet(Clone)/AmountLabel", false);
      const auto* info = QVItemDataMgr::GetLocalItemInfo(stoneId);
      const std::string name = info ? QVItemDataMgr::GetItemNameByQuality(info->m_name, info->m_qulity) : std::string();
      SetLabel(1, name);
      SetLabel(0, name);
      SetLabel(2, uikit::Format(Loc("ACTIVITY_TITLE_535"), Owned(stoneId).value_or(0)));
      const auto* forging = QVItemDataMgr::GetEquipmentForgingInfo(stoneId);
      // A stone without a forging record stays selectable; its cost is shown and stored as 0.
      if (!forging) engine::Debug::LogWarning("QVPropertyHeRun: stone " + std::to_string(stoneId) + " has no gold cost; shown as 0");
      const int32_t gold = forging ? forging->m_forgingNeedGold : 0;
      SetLabel(3, std::to_string(gold));
      SetLabel(4, Loc("ACTIVITY_TITLE_537") + "\n" + a->m_vxAbilityDescribe);
      SetLabel(5, PiecesLabel(QVUIDataMgr::Instance()->GetUniversalNum(), a->m_SynthesisNumber));
      // Kept for the check in OnClickHeBtn and for RedrawCounts, which don't look the row up
      // again.
      m_NeedWanNum = a->m_SynthesisNumber;
      m_NeedGodNum = gold;
      m_HeId = stoneId;
      m_HeName = name;
    }
    // The second icon belongs to the pieces page, which shows the piece and the stone together.
    engine::GameObject* second = ItemIcon(stoneId, m_Tran[1].Get(), 0.9f);
    if (second && second->Find("UIItemIconSet(Clone)")) {
      qvui::Show(second, "UIItemIconSet(Clone)/AmountLabel", false);
      const std::string* plain = QVItemDataMgr::GetItemName(stoneId);
      SetLabel(7, plain ? *plain : std::string());
    }
    // Keys 0 and 1 hold the detail icon and the pieces-page icon; both are destroyed at the start
    // of the next call.
    if (second) m_DicObjIcon2[1] = second;
    if (icon) m_DicObjIcon2[0] = icon;
  }
  // The old mark goes before the new one is set, so selecting the same stone twice leaves it
  // marked.
  if (auto old = m_DicObjIcon1.find(m_NowSelectId); old != m_DicObjIcon1.end()) qvui::Show(old->second.Get(), "Select", false);
  m_NowSelectId = stoneId;
  if (auto now = m_DicObjIcon1.find(stoneId); now != m_DicObjIcon1.end()) qvui::Show(now->second.Get(), "Select", true);
  // Choosing a stone returns the left side to the detail page, even if the pieces page was open.
  ClearLeftUI();
}

// Detail page on, pieces page and its back button off. OnClickSuiBtn sets the same four widgets
// the opposite way, so a widget added to one belongs in the other too.
void QVPropertyHeRun::ClearLeftUI() {
  qvui::Show(m_Obj[6].Get(), "", false);
  qvui::Show(m_Obj[11].Get(), "", false);
  qvui::Show(m_Obj[8].Get(), "", true);
  qvui::Show(m_Obj[10].Get(), "", true);
}

void QVPropertyHeRun::OnClickSuiBtn() {
  qvui::Show(m_Obj[6].Get(), "", true);
  qvui::Show(m_Obj[11].Get(), "", true);
  qvui::Show(m_Obj[8].Get(), "", false);
  qvui::Show(m_Obj[10].Get(), "", false);
}

// Sets the group before SouBack, because the rebuild there reads it. The other two tabs work
// alike, and each also leaves a search result.
void QVPropertyHeRun::OnClickJGBtn() {
  m_AbilityStoneType = ABILITYSTONE_TYPE_JG;
  SouBack();
}

void QVPropertyHeRun::OnClickTSBtn() {
  m_AbilityStoneType = ABILITYSTONE_TYPE_TS;
  SouBack();
}

void QVPropertyHeRun::OnClickFYBtn() {
  m_AbilityStoneType = ABILITYSTONE_TYPE_FY;
  SouBack();
}

// Swaps the back button for the search button and lists the group again. The search doesn't change
// m_AbilityStoneType, so going back shows the tab that was active before it.
void QVPropertyHeRun::SouBack() {
  qvui::Show(m_Obj[7].Get(), "", false);
  qvui::Show(m_Obj[9].Get(), "", true);
  SetLocalUIData(0);
}

// Ignores the cell already marked and cells with id 0, since 0 means the whole list elsewhere.
void QVPropertyHeRun::OnClickRightBtn(engine::GameObject* cell) {
  if (qvui::Shown(cell, "Select")) return;
  if (const int64_t id = qvui::CellId(cell)) SetLeftUI(static_cast<int32_t>(id));
}

void QVPropertyHeRun::OnClickOpenSSBtn() {
  // Replaces a search popup that is still open, so the input field read by OnClickYesBtn is that
  // of the newest one.
  DestroyHeld(m_DicObjIcon3);
  engine::GameObject* popup = QVUISystem::GetResourcesObj("Windows/QVPropertyFind", m_Tran[2].Get());
  if (!popup) {
    engine::Debug::LogError("QVPropertyHeRun: missing window asset Windows/QVPropertyFind");
    return;
  }
  qvui::OnClick(popup->Find("Body/NoGuild/Button/CloseButton"), [this] { OnClickCloseSSBtn(); });
  qvui::OnClick(popup->Find("Body/NoGuild/Button/YesBtn"), [this] { OnClickYesBtn(); });
  if (engine::GameObject* in = popup->Find("Body/NoGuild/Name")) m_UIInput = in->GetComponent<uikit::UIInput>();
  m_DicObjIcon3[0] = popup;
}

void QVPropertyHeRun::OnClickCloseSSBtn() { DestroyHeld(m_DicObjIcon3); }

void QVPropertyHeRun::OnClickYesBtn() {
  // Copied out as a string because the popup that owns the field is destroyed further down.
  const std::string input = m_UIInput ? m_UIInput->value() : std::string();
  if (input.empty()) return QVPopupWindow::ShowPopupWindow(Loc("ACTIVITY_TITLE_540"));
  const std::string suffix = Loc("ACTIVITY_TITLE_544");
  // Lets the player leave out the common ending. If the ending were "-S", "AB" would be looked up
  // as "AB-S", and "AB-S" would stay as typed.
  const std::string name = input.find(suffix) == std::string::npos ? input + suffix : input;
  // The full name must match, and the first match wins. The buttons change only on a match; with
  // none the popup stays open for another try.
  for (const auto& item : QVItemDataMgr::GetLocalItemList())
    if (item.m_type == kStone && item.m_name == name) {
      qvui::Show(m_Obj[7].Get(), "", true);
      qvui::Show(m_Obj[9].Get(), "", false);
      DestroyHeld(m_DicObjIcon3);
      SetLocalUIData(item.m_id);
      return;
    }
  QVPopupWindow::ShowPopupWindow(Loc("ACTIVITY_TITLE_541"));
}

// Too few pieces ends here with a message. The gold amount isn't compared; it goes into the
// question's text next to the piece count.
void QVPropertyHeRun::OnClickHeBtn() {
  if (QVUIDataMgr::Instance()->GetUniversalNum() < m_NeedWanNum)
    return QVPopupWindow::ShowPopupWindow(Loc("ACTIVITY_TITLE_555"));
  QVQueryWindow::ShowQueryWindow(Loc("QVDRAGONCORRIDOR_TITLE_6"),
                                 uikit::Format(Loc("ACTIVITY_TITLE_554"), m_NeedWanNum, m_NeedGodNum) + m_HeName,
                                 Loc("CONFIRM"), Loc("CANCEL"),
                                 [h = engine::Handle<QVPropertyHeRun>(this)] {
                                   // The question can outlive this window, so the handle is tested
                                   // before sending.
                                   if (h) h->Hetone();
                                 },
                                 nullptr, false);
}

// Reads m_HeId when the player confirms, not when the question opened.
void QVPropertyHeRun::Hetone() {
  protocol::SyntheticFeaturnCS req;
  req.stoneItemId = m_HeId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9508), req, true);
}

// Opens the break window by name and without a preferred stone, so it selects the first of its
// grid. This window isn't closed here.
void QVPropertyHeRun::OnClickGoFenBtn() { QVUISystem::Instance()->ShowUI("QVPropertyBreak"); }

// The cells here hide their amounts, so redrawing the two labels is enough and the selection
// survives. A further reply during the 0.2 seconds restarts the wait.
void QVPropertyHeRun::OnPropertyHeResp() {
  StopCoroutine("ElfCenterRuning");
  StartCoroutine("ElfCenterRuning", qvui::After(0.2f, [h = engine::Handle<QVPropertyHeRun>(this)] {
                   if (h) h->RedrawCounts();
                 }));
}

void QVPropertyHeRun::OnClickCloseBtn() { QVUISystem::Instance()->DelUI(kUIName); }
