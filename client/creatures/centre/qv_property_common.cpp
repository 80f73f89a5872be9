/*
 * Gives the characteristic windows their common lookups, texts and icons. The lookups scan the
 * property table from the start and hand out pointers into it, so callers must cope with nullptr
 * and don't own the result. Counts come from the backpack at each call and nothing is cached here.
 */
#include "client/creatures/centre/qv_property_common.h"

#include "client/creatures/centre/qv_property_break_run.h"
#include "client/creatures/centre/qv_property_he_run.h"
#include "client/creatures/centre/qv_property_run.h"
#include "client/creatures/centre/qv_property_study_run.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace qv_property {

namespace {
// Dereferences the current tables directly, so they must be loaded before a lookup is made.
const LocalDataProto::QVPropertyInfo& Table() { return *QVUIConfigTables::Current()->m_QVPropertyInfo; }
// Skips a name that is already registered, which makes repeated calls of RegisterKinds harmless.
template <class T>
void Kind(const char* name) {
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

const LocalDataProto::QVVxAbilityData* ById(int32_t id) {
  for (const auto& a : Table().m_VxAbilityList)
    if (a.m_vxAbilityId == id) return &a;
  return nullptr;
}

const LocalDataProto::QVVxAbilityData* ByStone(int32_t stoneId) {
  for (const auto& a : Table().m_VxAbilityList)
    if (a.m_vxAbilityStoneId == stoneId) return &a;
  return nullptr;
}

std::string GetCharacteristicName(int32_t id) {
  const auto* a = ById(id);
  return a ? a->m_vxAbilityName : std::string();
}

// Keeps "no entry" apart from an entry with count 0; callers that don't care use value_or(0).
std::optional<int32_t> Owned(int32_t itemId) {
  QVItemDataMgr::Entry e = QVItemDataMgr::SharedInstance()->GetPbItemInfo(itemId);
  if (!e) return std::nullopt;
  return e->itemCount;
}

// Ids of 0 or below mean no stone and give a fixed text. A stone whose name isn't found still gets
// its count after the colon.
std::string StoneLabel(int32_t stoneId) {
  // A characteristic no stone sets says so, where a nameless count would read ": 0".
  if (stoneId <= 0) return uikit::Localization::Get("CHARACTERISTIC_NO_STONE");
  const std::string* name = QVItemDataMgr::GetItemName(stoneId);
  return (name ? *name : std::string()) + ": " + std::to_string(Owned(stoneId).value_or(0));
}

// The bracketed codes are colour tags, each ended by "[-]". Owning 3 of 10 gives
// "[FD0000FF]3[-]/[00FF58FF]10[-]"; owning 10 of 10 is enough and gives plain "10/10".
std::string PiecesLabel(int32_t owned, int32_t needed) {
  if (owned < needed)
    return "[FD0000FF]" + std::to_string(owned) + "[-]/[00FF58FF]" + std::to_string(needed) + "[-]";
  return std::to_string(owned) + "/" + std::to_string(needed);
}

// The caller gets a new object under parent on each call and must keep track of it if it is to be
// replaced later.
engine::GameObject* ItemIcon(int32_t itemId, engine::GameObject* parent, float scale) {
  const engine::GameObject* tpl = engine::Resources::Load("Windows/QVItemIcon");
  engine::GameObject* icon = tpl ? QVUISystem::InstantiateObject(tpl, parent) : nullptr;
  if (!icon) {
    engine::Debug::LogError("characteristics: missing window asset Windows/QVItemIcon");
    return nullptr;
  }
  icon->transform().localScale = {scale, scale, scale};
  if (auto* slot = icon->GetComponent<QVUIItemBaseSlot>()) slot->Create(itemId);
  // Runs after Create so that colliders on children made there are covered, and the true argument
  // includes inactive ones. With them off, clicks reach the cell that holds the icon.
  for (auto* box : icon->GetComponentsInChildren<uikit::BoxCollider>(true)) box->set_enabled(false);
  return icon;
}

void RegisterKinds() {
  Kind<QVPropertyRun>("QVPropertyRun");
  Kind<QVPropertyBreakRun>("QVPropertyBreakRun");
  Kind<QVPropertyHeRun>("QVPropertyHeRun");
  Kind<QVPropertyStudyRun>("QVPropertyStudyRun");
}

}  // namespace qv_property
