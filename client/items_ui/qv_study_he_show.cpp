/*
 * Builds a list of exchangeable backpack items, lets taps move them into a tray, and sends the
 * chosen ids to the server. Start wires the buttons and calls SetEqSmeltData, which resets the
 * tray and rebuilds the list from the item manager. OnClickSmeltButton sends what the tray holds.
 * The answer comes back through the reply table to OnStudyResp, which shows the result and
 * schedules another rebuild for the next frame. The tray and the scroll view map are shared by
 * these steps, so both are renewed together.
 */
#include "client/items_ui/qv_study_he_show.h"

#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_layout.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;

namespace {

constexpr const char* kCellAsset = "Windows/QVEquipmentIcon";

// Cuts each match and searches on from the same position, so "BoxBoxA" without "Box" becomes
// "BoxA" and then "A". The early return for an empty cut is needed: find would match it at once,
// erase would remove nothing and the loop would not end.
std::string WithoutText(std::string name, const std::string& cut) {
  if (cut.empty()) return name;
  for (size_t at = name.find(cut); at != std::string::npos; at = name.find(cut, at)) name.erase(at, cut.size());
  return name;
}

}  // namespace

// Returns nullptr when the asset can't be made and also when it has no panel component. In the
// second case the object is destroyed first, so no ownerless copy stays under the parent.
QVStudyHeShow* QVStudyHeShow::Create(engine::GameObject* parent) {
  engine::GameObject* go = items_ui::InstantiateUnder(kAsset, parent);
  auto* panel = go ? go->GetComponent<QVStudyHeShow>() : nullptr;
  if (go && !panel) {
    engine::Debug::LogError("QVStudyHeShow: the asset has no panel component");
    engine::Destroy(go);
  }
  return panel;
}

void QVStudyHeShow::Awake() {
  engine::GameObject* r = gameObject();
  m_eqSmeltBtn = r->Find("ExchangeBtn");
  m_eqSmeltUpBtn = r->Find("FillBtn");
  m_noEquipmenSmentTip = r->Find("NoItemTip");
  m_effectStudyHe = r->Find("Effect");
  // The order matters: Start picks the cells by index, so the places have to come first and
  // "Result" last, beyond the reach of its tap handlers.
  for (const char* p : {"1", "2", "3", "4", "Result"}) m_tray.m_trayCells.emplace_back(r->Find(p));
}

// Replies are heard only between OnEnable and OnDisable. The effect starts hidden; SetEqSmeltData
// switches it on after the list is built.
void QVStudyHeShow::OnEnable() {
  if (m_effectStudyHe) m_effectStudyHe->SetActive(false);
  m_replies.When([] { return QVUISystem::Instance()->m_bResp; })
      .On<protocol::ItemExchangeSC>(ProtocolId::E_DEVICE_EQUIPMENT_22007,
                                    [this](const protocol::ItemExchangeSC& msg) { OnStudyResp(msg); })
      .Listen(this);
}

void QVStudyHeShow::OnDisable() { m_replies.Stop(); }

void QVStudyHeShow::Start() {
  qvui::OnClick(m_eqSmeltBtn.Get(), [this] { OnClickSmeltButton(); });
  qvui::OnClick(m_eqSmeltUpBtn.Get(), [this] { m_tray.Fill(); });
  // Bounded by both the tray's places and the cells collected in Awake, so neither a shorter list
  // nor the extra result cell gets an Unchoose handler.
  for (int i = 0; i < m_tray.Places() && i < static_cast<int>(m_tray.m_trayCells.size()); ++i) {
    engine::GameObject* tray = m_tray.m_trayCells[static_cast<size_t>(i)].Get();
    qvui::OnClick(tray, [this, tray] { m_tray.Unchoose(tray); });
  }
  SetEqSmeltData();
}

void QVStudyHeShow::SetEqSmeltData() {
  // Reset comes before the old views are destroyed, because the tray's m_listCells points to cells
  // inside them.
  m_tray.Reset();
  for (auto& [k, view] : m_DicSmeltScroll)
    if (view) engine::DestroyImmediate(view.Get());
  m_DicSmeltScroll.clear();
  // Entries are filtered once here, so the quality passes below don't repeat the local lookup.
  // Empty entries, items without a local record and those of another decompose type drop out.
  std::vector<std::pair<QVItemDataMgr::Entry, const LocalDataProto::QVLocalItemInfo*>> found;
  for (const auto& entry : QVItemDataMgr::SharedInstance()->GetPbItemList()) {
    const auto* info = entry ? QVItemDataMgr::GetLocalItemInfo(entry->itemId) : nullptr;
    if (info && info->m_decomposeItemType == 1) found.emplace_back(entry, info);
  }
  QVUISystem::Instance()->AddScrollView(1, gameObject(), {200, 22, 0}, {0, -40, 600, 430}, {10, 125, 0}, 4, 130, 130,
                                        m_DicSmeltScroll);
  // count() comes first because operator[] on a missing key would insert an empty handle into the
  // map.
  engine::GameObject* view = m_DicSmeltScroll.count(0) ? m_DicSmeltScroll[0].Get() : nullptr;
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  const std::string cut = uikit::Localization::Get("STUDY_BOX");
  int n = 0;
  // One pass per quality gives an ascending order and keeps the backpack order within a quality:
  // 3, 1, 3 is shown as 1, 3, 3. Items outside the two limits get no cell. Without a grid no pass
  // runs and n stays 0.
  for (int q = kLowestQuality; q <= kHighestQuality && grid; ++q) {
    for (const auto& [entry, info] : found) {
      if (info->m_qulity != q) continue;
      engine::GameObject* cell = QVUISystem::GetResourcesObj(kCellAsset, grid);
      if (!cell) return;
      cell->set_name(std::to_string(n));
      // Raised between the two uses: the first cell is named "0", but its "Num" label and its key
      // in m_listCells are 1.
      ++n;
      if (auto* box = cell->GetComponent<uikit::BoxCollider>()) box->size = {130, 130, 1};
      if (auto name = qvui::Part<uikit::UILabel>(cell, "Name")) {
        // The localized text is cut before escaping, so it is compared with the plain name.
        // Escaping then keeps characters in the name from being read as markup.
        name->set_text(uikit::EscapeMarkup(WithoutText(info->m_name, cut)));
        name->gameObject()->SetActive(true);
      }
      engine::GameObject* item = cell->FindChild("Item");
      if (auto* slot = item ? item->GetComponent<QVUIItemBaseSlot>() : nullptr) {
        slot->Create(entry->itemId);
        slot->HideAmountLabel(false);
        slot->SetAmountLabelText(entry->itemCount);
      }
      if (auto id = qvui::Part<uikit::UILabel>(cell, "Id")) id->set_text(std::to_string(entry->itemId));
      if (auto num = qvui::Part<uikit::UILabel>(cell, "Num")) num->set_text(std::to_string(n));
      qvui::OnClick(cell, [this, cell] { m_tray.Toggle(cell); });
      m_tray.m_listCells[n] = cell;
    }
  }
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
  if (m_noEquipmenSmentTip) m_noEquipmenSmentTip->SetActive(n == 0);
  if (m_effectStudyHe) {
    // Switched off and on again so that the effect restarts on a rebuild, when it is already
    // active.
    m_effectStudyHe->SetActive(false);
    m_effectStudyHe->SetActive(true);
  }
}

void QVStudyHeShow::OnClickSmeltButton() {
  const std::vector<int32_t> ids = m_tray.ChosenIds();
  // With nothing chosen no request goes out.
  if (ids.empty()) return;
  protocol::ItemExchangeCS req;
  req.itemIds = ids;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_DEVICE_EQUIPMENT_22007), req, true);
}

void QVStudyHeShow::OnStudyResp(const protocol::ItemExchangeSC& msg) {
  m_tray.ShowResult(msg.itemId);
  // A rebuild still waiting from an earlier reply is stopped first, so two quick replies lead to
  // one rebuild.
  StopCoroutine("UpSmeltDataUI");
  StartCoroutine("UpSmeltDataUI", UpSmeltDataUI());
}

engine::Routine QVStudyHeShow::UpSmeltDataUI() {
  // The wait moves the rebuild out of the reply handler into the next frame, where SetEqSmeltData
  // reads the item list anew.
  co_await engine::NextFrame{};
  SetEqSmeltData();
}
