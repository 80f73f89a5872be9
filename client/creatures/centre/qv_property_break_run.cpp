/*
 * Builds the stone grid from the backpack and turns a chosen stone and count into a break request.
 * Awake fills the widget arrays by position, Start wires the buttons and calls SetLocalUIData,
 * which picks a cell and passes it to SetLeftUI. That call stores the stone id, its yield and the
 * owned count, which the popup's count buttons and BreakStone later read. The reply closes the
 * popup and rebuilds the grid, so counts and selection start afresh. Four maps hold the created
 * objects: scroll view, cells by stone id, detail icon and popup.
 */
#include "client/creatures/centre/qv_property_break_run.h"

#include <utility>

#include "client/core/qv_macro.h"
#include "client/creatures/centre/elf_center_parts.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/ui_controls.h"

using namespace qv_property;

namespace {
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
std::string Loc(std::string_view key) { return uikit::Localization::Get(key); }
// The m_type value by which SetLocalUIData picks its entries out of the backpack.
constexpr int32_t kStone = 22;

// Empties a map and destroys what it still holds. The handle test matters because cells are
// children of the scroll view and can be gone already when their own map is emptied after it.
void DestroyHeld(std::map<int32_t, engine::Handle<engine::GameObject>>& map) {
  for (auto& [k, w] : map)
    if (w) engine::DestroyImmediate(w.Get());
  map.clear();
}
}  // namespace

// The positions in these lists are the indices used everywhere else in the class, so an entry
// can't be removed or moved alone; the two "Unused" names keep the later indices in place. A
// missing label leaves its handle empty, which SetLabel and LabelText tolerate.
void QVPropertyBreakRun::Awake() {
  engine::GameObject* w = gameObject();
  const char* objs[] = {"Body/CloseBtn", "Body/CloseBtn2", "Body/Unused", "Body/Left/BreakBtn", "Body/NoStone", "Body/Left/Pos"};
  for (int i = 0; i < 6; ++i) m_Obj[i] = w->Find(objs[i]);
  const char* labels[] = {"Name0", "Name", "Num", "Unused", "Desc", "OneNum", "PieceNum"};
  for (int i = 0; i < 7; ++i)
    if (engine::GameObject* go = w->Find(std::string("Body/Left/") + labels[i])) m_Label[i] = go->GetComponent<uikit::UILabel>();
}

void QVPropertyBreakRun::Start() {
  qvui::OnClick(m_Obj[0].Get(), [this] { OnClickCloseBtn(); });
  qvui::OnClick(m_Obj[1].Get(), [this] { OnClickCloseBtn(); });
  qvui::OnClick(m_Obj[3].Get(), [this] { OnClickBreakBtn(); });
  SetLocalUIData();
}

// Replies are heard only while the window is enabled; OnDisable ends the listening begun here.
void QVPropertyBreakRun::OnEnable() {
  m_replies.OnDone(ProtocolId::E_RECHARGE_PROPERTY_MSG_9507, [this] { OnPropertyBreakResp(); }).Listen(this);
}
void QVPropertyBreakRun::OnDisable() { m_replies.Stop(); }

void QVPropertyBreakRun::SetLabel(int i, const std::string& text) {
  if (m_Label[i]) m_Label[i]->set_text(text);
}
std::string QVPropertyBreakRun::LabelText(int i) const { return m_Label[i] ? m_Label[i]->text() : std::string(); }

namespace {

// Carries the id from the static OpenOn, which has no window instance to store it in, to the next
// SetLocalUIData.
std::optional<int32_t>& FirstStone() {
  static std::optional<int32_t> stone;
  return stone;
}

}  // namespace

void QVPropertyBreakRun::OpenOn(int32_t stoneId) {
  FirstStone() = stoneId;
  QVUISystem::Instance()->ShowUI(kUIName);
}

void QVPropertyBreakRun::SetLocalUIData() {
  // Taking the id also clears it, so the preference holds for one build; the rebuild after a break
  // goes back to the first cell.
  const std::optional<int32_t> first = std::exchange(FirstStone(), std::nullopt);
  DestroyHeld(m_DicObjIcon);
  DestroyHeld(m_DicObjIcon1);
  // The scroll view comes back in this map under key 0. Without it grid stays null, the loop below
  // builds no cells, and the no-stone note is still decided.
  QVUISystem::ObjectMap holder;
  QVUISystem::Instance()->AddScrollView(1, gameObject(), {233, -29, 0}, {0, -28, 550, 428}, {0, 140, 0}, 4, 120, 120,
                                        holder, 0);
  if (holder.contains(0)) m_DicObjIcon[0] = holder[0];
  engine::GameObject* grid = holder.contains(0) && holder[0] ? holder[0]->FindDeep("Grid") : nullptr;
  // Owned stones in backpack order; from three on, by quality (exchange sort).
  std::vector<const QVItemDataMgr::ItemInfo*> stones;
  // Empty entries and items without a local record are dropped here, so the pointers collected are
  // non-null.
  for (const auto& e : QVItemDataMgr::SharedInstance()->GetPbItemList())
    if (const auto* info = e ? QVItemDataMgr::GetLocalItemInfo(e->itemId) : nullptr; info && info->m_type == kStone)
      stones.push_back(info);
  // Lowest quality first. Equal qualities can change places: 2a, 2b, 1 becomes 1, 2b, 2a, because
  // the 1 is swapped with 2a. Two stones stay in backpack order whatever their quality.
  if (stones.size() >= 3)
    for (size_t i = 0; i + 1 < stones.size(); ++i)
      for (size_t j = i + 1; j < stones.size(); ++j)
        if (stones[j]->m_qulity < stones[i]->m_qulity) std::swap(stones[i], stones[j]);
  QVUIDataMgr& data = *QVUIDataMgr::Instance();
  const engine::GameObject* tpl = engine::Resources::Load("Windows/ElfCenterIcon");
  for (size_t k = 0; k < stones.size() && grid && tpl; ++k) {
    const int32_t id = stones[k]->m_id;
    engine::GameObject* cell = QVUISystem::InstantiateObject(tpl, grid);
    if (!cell) continue;
    if (auto* box = cell->GetComponent<uikit::BoxCollider>()) box->size = {120, 120, 1};
    qvui::Show(cell, "Name2", true);
    cell->set_name(std::to_string(k + 1));
    // The amount and name are written only if the slot has built its inner icon set, since the
    // amount label lives inside it.
    if (engine::GameObject* icon = ItemIcon(id, cell, 0.9f); icon && icon->Find("UIItemIconSet(Clone)")) {
      qvui::SetText(icon, "UIItemIconSet(Clone)/AmountLabel", std::to_string(data.GetPbItemNum(id)));
      qvui::SetText(cell, "Name2", stones[k]->m_name);
    }
    // Must come before SetLeftUI, which looks the cell up in this map to show its "Select" mark.
    m_DicObjIcon1[id] = cell;
    // With a requested stone only its own cell is chosen; otherwise the cell at index 0 is.
    if (first ? id == *first : k == 0) SetLeftUI(id);
    qvui::SetCellId(cell, id);
    qvui::OnClick(cell, [this, h = Widget(cell)] {
      if (h) OnClickRightBtn(h.Get());
    });
  }
  // Lays the cells out once, after the last one has been added.
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
  // Selection 0 is what OnClickBreakBtn reads as nothing chosen, so it has to be reset together
  // with the texts.
  if (stones.empty()) {
    m_NowSelectId = 0;
    SetClearLeftUI();
  }
  qvui::Show(m_Obj[4].Get(), "", stones.empty());
}

// Fills the detail panel for a stone and moves the selection mark to it. A stone without a row in
// the property table still becomes the selection, but the labels and numbers keep their former
// values.
void QVPropertyBreakRun::SetLeftUI(int32_t stoneId) {
  DestroyHeld(m_DicObjIcon2);
  if (const auto* a = ByStone(stoneId)) {
    engine::GameObject* icon = ItemIcon(stoneId, m_Obj[5].Get(), 0.9f);
    if (icon && icon->Find("UIItemIconSet(Clone)")) {
      qvui::Show(icon, "UIItemIconSet(Clone)/AmountLabel", false);
      const auto* info = QVItemDataMgr::GetLocalItemInfo(stoneId);
      const std::string name = info ? QVItemDataMgr::GetItemNameByQuality(info->m_name, info->m_qulity) : std::string();
      SetLabel(1, name);
      SetLabel(0, name);
      // This count is the upper limit in the popup. It is a snapshot, renewed when a stone is
      // selected again, as happens in the rebuild after a reply.
      m_MaxNum = Owned(stoneId).value_or(0);
      SetLabel(2, uikit::Format(Loc("ACTIVITY_TITLE_535"), m_MaxNum));
      SetLabel(4, Loc("ACTIVITY_TITLE_537") + "\n" + a->m_vxAbilityDescribe);
    }
    SetLabel(5, uikit::Format(Loc("ACTIVITY_TITLE_545"), a->m_decomposeNumber));
    // Pieces gained from one stone; ShowCount multiplies it by the chosen count.
    m_OneNum = a->m_decomposeNumber;
    SetLabel(6, uikit::Format(Loc("ACTIVITY_TITLE_546"), QVUIDataMgr::Instance()->GetUniversalNum()));
    if (icon) m_DicObjIcon2[0] = icon;
  }
  // Unmark first, then mark: when the same stone is selected again, its cell ends up marked. After
  // a rebuild the old id may have no cell yet, hence the lookup.
  if (auto old = m_DicObjIcon1.find(m_NowSelectId); old != m_DicObjIcon1.end()) qvui::Show(old->second.Get(), "Select", false);
  m_NowSelectId = stoneId;
  if (auto now = m_DicObjIcon1.find(stoneId); now != m_DicObjIcon1.end()) qvui::Show(now->second.Get(), "Select", true);
}

void QVPropertyBreakRun::SetClearLeftUI() {
  DestroyHeld(m_DicObjIcon2);
  // Index 3 is left out because it is the "Unused" label.
  for (int i : {0, 1, 2, 4, 5, 6}) SetLabel(i, "");
}

// A click on the cell already marked does nothing, which spares rebuilding the icon. An id of 0 is
// ignored too, as 0 stands for no selection.
void QVPropertyBreakRun::OnClickRightBtn(engine::GameObject* cell) {
  if (qvui::Shown(cell, "Select")) return;
  if (const int64_t id = qvui::CellId(cell)) SetLeftUI(static_cast<int32_t>(id));
}

void QVPropertyBreakRun::OnClickBreakBtn() {
  if (m_NowSelectId == 0) return QVPopupWindow::ShowPopupWindow(Loc("ACTIVITY_TITLE_547"));
  // Removes a popup left from an earlier click, so at most one is held; its count starts at 1
  // again.
  DestroyHeld(m_DicObjIcon3);
  m_NowNum = 1;
  engine::GameObject* popup = QVUISystem::GetResourcesObj("Windows/QVPropertyBreakSan", gameObject());
  if (!popup) {
    engine::Debug::LogError("QVPropertyBreakRun: missing window asset Windows/QVPropertyBreakSan");
    return;
  }
  // The stone's name, owned count and single yield are copied from the detail labels, so the popup
  // repeats what SetLeftUI wrote.
  qvui::SetText(popup, "Body/Show/Tip1", LabelText(1));
  qvui::SetText(popup, "Body/Show/Tip2", LabelText(2));
  qvui::SetText(popup, "Body/Show/Get", LabelText(5));
  // For a count of 1 the total equals the yield of one stone. Later changes of these two texts go
  // through ShowCount.
  qvui::SetText(popup, "Body/Show/AllGet", uikit::Format(Loc("ACTIVITY_TITLE_548"), m_OneNum));
  qvui::SetText(popup, "Body/Show/NowNum", "1/" + std::to_string(m_MaxNum));
  for (int i = 0; i < 2; ++i)
    if (engine::GameObject* go = popup->Find(i == 0 ? "Body/Show/AllGet" : "Body/Show/NowNum"))
      m_FenLabel[i] = go->GetComponent<uikit::UILabel>();
  // A copy is placed in the popup, so it goes away with the popup while the detail panel keeps its
  // own icon.
  if (auto icon = m_DicObjIcon2.find(0); icon != m_DicObjIcon2.end() && icon->second)
    QVUISystem::InstantiateObject(icon->second.Get(), popup->Find("Body/Show/Pos"));
  qvui::OnClick(popup->Find("Body/Show/DownBtn"), [this] { OnClickStoneDownBtn(); });
  qvui::OnClick(popup->Find("Body/Show/UpBtn"), [this] { OnClickStoneUpBtn(); });
  qvui::OnClick(popup->Find("Body/Show/MaxBtn"), [this] { OnClickStoneMaxBtn(); });
  qvui::OnClick(popup->Find("Body/Button/CloseBtn"), [this] { OnClickStoneCloseBtn(); });
  qvui::OnClick(popup->Find("Body/Button/HeBtn"), [this] { OnClickStoneFenBtn(); });
  // Holding the popup lets the close button, the confirm button and the reply find it.
  m_DicObjIcon3[0] = popup;
}

// Redraws total and count after each step. With a yield of 5 and 3 of 8 stones chosen, the total
// is 15 and the count reads "3/8".
void QVPropertyBreakRun::ShowCount() {
  if (m_FenLabel[0]) m_FenLabel[0]->set_text(uikit::Format(Loc("ACTIVITY_TITLE_548"), m_NowNum * m_OneNum));
  if (m_FenLabel[1]) m_FenLabel[1]->set_text(std::to_string(m_NowNum) + "/" + std::to_string(m_MaxNum));
}
void QVPropertyBreakRun::OnClickStoneDownBtn() {
  // A count of 1 is the floor for this button; the up button stops at m_MaxNum in the same way.
  if (m_NowNum >= 2) --m_NowNum;
  ShowCount();
}
void QVPropertyBreakRun::OnClickStoneUpBtn() {
  if (m_NowNum < m_MaxNum) ++m_NowNum;
  ShowCount();
}
void QVPropertyBreakRun::OnClickStoneMaxBtn() {
  m_NowNum = m_MaxNum;
  ShowCount();
}
void QVPropertyBreakRun::OnClickStoneCloseBtn() { DestroyHeld(m_DicObjIcon3); }

// Sends nothing unless the popup is still there. The stone is the one selected at this moment, and
// the count is whatever the buttons left in m_NowNum.
void QVPropertyBreakRun::OnClickStoneFenBtn() {
  auto popup = m_DicObjIcon3.find(0);
  if (popup == m_DicObjIcon3.end() || !popup->second) return;
  m_FenStoneId = m_NowSelectId;
  BreakStone();
}

void QVPropertyBreakRun::BreakStone() {
  protocol::DecomposeFeatureCS req;
  req.stoneItemId = m_FenStoneId;
  req.num = m_NowNum;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_PROPERTY_MSG_9507), req, true);
}

// Stopping the named coroutine first means a second reply within the 0.2 seconds replaces the
// waiting refresh. The handle is tested because the window may be closed before the delay ends.
void QVPropertyBreakRun::OnPropertyBreakResp() {
  StopCoroutine("ElfCenterRuning");
  StartCoroutine("ElfCenterRuning", qvui::After(0.2f, [h = engine::Handle<QVPropertyBreakRun>(this)] {
                   if (!h) return;
                   DestroyHeld(h->m_DicObjIcon3);
                   h->SetLocalUIData();
                 }));
}

void QVPropertyBreakRun::OnClickCloseBtn() { QVUISystem::Instance()->DelUI(kUIName); }
