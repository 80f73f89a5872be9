/*
 * Helpers without state of their own that the exchange pages call for toasts, for placing
 * instances of templates, for rewinding lists and for asking about a creature's standing. The
 * Spawn that takes an asset name loads the template and hands it to the other Spawn, so both place
 * an instance in the same way. The two queries go to the shared team and UI data at each call, so
 * their answers can change between calls.
 */
#include "client/creatures/exchange/qv_exchange_page_util.h"

#include "client/battle/flow/qv_effect_property.h"
#include "client/creatures/qv_teams_data.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_spring.h"

namespace qvexchange {

void Popup(std::string_view key) { QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(key)); }

// The error text is escaped before display, so characters that read as markup appear as written
// instead of changing the toast's look.
void ShowError(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) {
  QVPopupWindow::ShowPopupWindow(uikit::EscapeMarkup(QVNetworkProtocol::QVProtocol::GetErrorMsg(rsp)));
}

engine::GameObject* Spawn(const engine::GameObject* tpl, engine::GameObject* parent, engine::Vector3 pos,
                          engine::Vector3 scale) {
  if (!tpl) return nullptr;
  engine::GameObject* go = engine::Instantiate(tpl, parent);
  if (!go) return nullptr;
  go->transform().localPosition = pos;
  go->transform().localScale = scale;
  // A template may be kept inactive in its layout, as the ordinary exchange panel does with its
  // own, so the instance is switched on here.
  go->SetActive(true);
  return go;
}

engine::GameObject* Spawn(std::string_view asset, engine::GameObject* parent, engine::Vector3 pos,
                          engine::Vector3 scale, const char* owner) {
  engine::GameObject* tpl = engine::Resources::Load(std::string(asset));
  if (!tpl) {
    engine::Debug::LogError(std::string(owner) + ": asset " + std::string(asset) + " is missing");
    return nullptr;
  }
  // A failed instantiation also gives null here, but without the log line that a missing asset
  // gets.
  return Spawn(tpl, parent, pos, scale);
}
void ResetClip(engine::GameObject* clip, uikit::UIGrid* grid, uikit::Vector2 offset, engine::Vector3 pos) {
  // A scroll spring still running would carry the list away from its start.
  if (clip)
    if (auto* spring = clip->GetComponent<uikit::SpringPanel>()) engine::DestroyImmediate(spring);
  // The grid is laid out even when there is no clip.
  if (grid) grid->Reposition();
  if (!clip) return;
  if (auto* panel = clip->GetComponent<uikit::UIPanel>()) panel->clipOffset = offset;
  clip->transform().localPosition = pos;
}

void Effect(engine::GameObject* parent, std::string_view path) {
  if (parent && !path.empty()) QVEffectProperty::CreateUiEffect(parent, path);
}

bool InPveTeam(int64_t serialId) {
  // Ids of zero or below are turned away first, so a slot that holds 0 can't count as a match.
  if (serialId <= 0) return false;
  const auto& team = QVTeamsData::SharedInstance()->GetPveTeamInfo();
  for (int32_t slot = 1; slot <= team.SlotCount(); ++slot) {
    auto it = team.m_heroList.find(slot);
    if (it != team.m_heroList.end() && it->second == serialId) return true;
  }
  return false;
}

bool Bonded(int64_t serialId) { return QVUIDataMgr::Instance()->GetPetIsFetters(serialId); }

}  // namespace qvexchange
