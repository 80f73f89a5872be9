/*
 * Shows a stone just obtained with its icon, count and the characteristic it teaches, and lets the
 * player keep it or go on to break it down. Open stores the item on the new component; Awake only
 * looks up the parts, and Start wires the buttons and fills the texts from that item.
 */
#include "client/creatures/growth/qv_get_item_wind_run.h"

#include <string>

#include "client/config/qv_config_load.h"
#include "client/creatures/centre/qv_property_break_run.h"
#include "client/creatures/centre/qv_property_common.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

constexpr const char* kOwner = "qvGetItemWindRun";

}  // namespace

engine::GameObject* qvGetItemWindRun::Open(engine::GameObject* parent, const protocol::ItemMsg& item) {
  QVCharacterGrowthKinds::Register();
  engine::GameObject* go = QVUISystem::GetResourcesObj(kAsset, parent);
  auto* popup = go ? go->GetComponent<qvGetItemWindRun>() : nullptr;
  // An asset without the component is still returned to the caller; it merely gets no item and a
  // warning.
  if (popup) popup->m_getWindItem = item;
  else if (go) engine::Debug::LogWarning(std::string(kOwner) + ": the asset \"" + kAsset + "\" has no popup part; it shows nothing");
  return go;
}

void qvGetItemWindRun::Awake() {
  engine::GameObject* r = gameObject();
  m_Obj = {qvui::Child(r, "KeepBtn", kOwner), qvui::Child(r, "BreakBtn", kOwner),
           qvui::Child(r, "IconRoot", kOwner)};
  m_label = qvui::Part<uikit::UILabel>(r, "Label", kOwner);
}

void qvGetItemWindRun::Start() {
  qvui::OnClick(m_Obj[0].Get(), [this] { Keep(); });
  qvui::OnClick(m_Obj[1].Get(), [this] { BreakDown(); });
  Fill();
}

void qvGetItemWindRun::Fill() {
  const protocol::ItemMsg& item = m_getWindItem;
  if (!m_Obj[2]) return;
  m_icon = qv_property::ItemIcon(item.itemId, m_Obj[2].Get(), 0.9f);
  engine::GameObject* set = m_icon ? m_icon->Find("UIItemIconSet(Clone)") : nullptr;
  if (!set) return;
  qvui::SetText(set, "AmountLabel", std::to_string(item.itemCount));
  std::string ability;
  // The first row whose stone id matches gives the name. With no table or no match the name stays
  // empty, a warning is logged and the title is shown alone.
  if (const auto& table = QVConfigTables::Instance().property)
    for (const auto& row : table->m_VxAbilityList)
      if (row.m_vxAbilityStoneId == item.itemId) {
        ability = row.m_vxAbilityName;
        break;
      }
  if (ability.empty()) engine::Debug::LogWarning(std::string(kOwner) + ": no characteristic taught by stone " + std::to_string(item.itemId));
  if (m_label) m_label->set_text(uikit::Localization::Get("ACTIVITY_TITLE_561") + "  " + ability);
}

void qvGetItemWindRun::Keep() {
  // Keep and BreakDown share this flag, so only the first click on either button counts; a later
  // one, before the object is gone, does nothing.
  if (m_closing) return;
  m_closing = true;
  engine::Destroy(gameObject());
}

void qvGetItemWindRun::BreakDown() {
  if (m_closing) return;
  m_closing = true;
  engine::Destroy(gameObject());
  QVPropertyBreakRun::OpenOn(m_getWindItem.itemId);
}
