#include "client/guild/qv_guild_common.h"

#include <utility>

#include "client/core/qv_utils.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace qvguild {

engine::GameObject* Child(engine::GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  engine::GameObject* go = root->Find(std::string(path));
  if (!go) engine::Debug::LogWarning("guild: \"" + root->name() + "\" has no \"" + std::string(path) + "\"");
  return go;
}

void SetText(engine::GameObject* root, std::string_view path, const std::string& text) {
  if (engine::GameObject* go = Child(root, path))
    if (auto* label = go->GetComponent<uikit::UILabel>()) label->set_text(text);
}

void SetPlainText(engine::GameObject* root, std::string_view path, std::string_view text) {
  SetText(root, path, uikit::EscapeMarkup(text));
}

void SetPlainText(engine::GameObject* root, std::string_view path, const std::optional<std::string>& text) {
  SetPlainText(root, path, std::string_view(text ? *text : std::string()));
}

std::string TextOf(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = Child(root, path);
  auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
  return label ? label->text() : std::string();
}

void SetSprite(engine::GameObject* root, std::string_view path, const std::string& name, bool natural) {
  engine::GameObject* go = Child(root, path);
  auto* sprite = go ? go->GetComponent<uikit::UISprite>() : nullptr;
  if (!sprite) return;
  sprite->set_spriteName(name);
  if (natural) sprite->MakePixelPerfect();
}

void SetShown(engine::GameObject* root, std::string_view path, bool shown) {
  if (engine::GameObject* go = Child(root, path)) go->SetActive(shown);
}

void SetBar(engine::GameObject* root, std::string_view path, float value) {
  engine::GameObject* go = Child(root, path);
  if (auto* bar = go ? go->GetComponent<uikit::UIProgressBar>() : nullptr) bar->set_value(value);
}

bool IsShown(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = Child(root, path);
  return go && go->activeSelf();
}

void SetGray(engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = Child(root, path);
  if (auto* sprite = go ? go->GetComponent<uikit::UISprite>() : nullptr) sprite->SetGray();
}

void OnClick(engine::GameObject* go, std::function<void(engine::GameObject*)> handler) {
  if (auto* listener = uikit::UIEventListener::Get(go)) listener->onClick = std::move(handler);
}

void OnClick(engine::GameObject* root, std::string_view path, std::function<void(engine::GameObject*)> handler) {
  if (engine::GameObject* go = Child(root, path)) OnClick(go, std::move(handler));
}

int DataOf(engine::GameObject* root, std::string_view path) { return QVUtils::ParseInt(TextOf(root, path)); }

engine::GameObject* Place(const std::string& asset, engine::GameObject* parent, const std::string& name) {
  engine::GameObject* obj = QVUISystem::GetResourcesObj("Windows/" + asset, parent);
  if (!obj) {
    engine::Debug::LogError("guild: no asset \"Windows/" + asset + "\"");
    return nullptr;
  }
  obj->set_name(name);
  return obj;
}

void SetLabel(engine::GameObject* go, const std::string& text) {
  if (auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr) label->set_text(text);
}

engine::GameObject* GridOf(ObjectMap& views) {
  auto it = views.find(0);
  return it == views.end() || !it->second ? nullptr : it->second->FindChild("Grid");
}

void Reposition(engine::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
}

void SendBare(ProtocolId id, bool wait) { Send(id, int32_t{0}, wait); }

bool Refused(const Rsp& rsp) {
  if (rsp.code == 0) return false;
  Popup(uikit::EscapeMarkup(QVNetworkProtocol::QVProtocol::GetErrorMsg(rsp)));
  return true;
}

const LocalDataProto::QVElfCenterInfo* ElfCenter() {
  const auto& tables = QVUIDataMgr::Tables();
  return tables ? tables->m_ElfCenterInfo.get() : nullptr;
}

void FillDrop(engine::GameObject* grid, int32_t dropId, bool hideAmount) {
  if (!grid) return;
  const LocalDataProto::QVLocalItemDrop* drop = QVItemDataMgr::GetDropInfo(dropId);
  if (!drop) {
    engine::Debug::LogWarning("guild: no drop " + std::to_string(dropId));
    return;
  }
  for (const auto& e : drop->m_dropInfoList)
    if (QVItemDataMgr::GetLocalItemInfo(e.m_itemId))
      QVUIItemRewardSlot::Create(e.m_itemId, e.m_amount, grid, false, 0, hideAmount);
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

void ClearChildren(engine::GameObject* parent) {
  if (!parent) return;
  for (size_t i = parent->childCount(); i-- > 0;) {
    engine::GameObject* c = parent->GetChild(i);
    c->SetActive(false);
    engine::Destroy(c);
  }
}

int TextWidth(std::string_view utf8) {
  return QVUISystem::GetABCNumFromString(utf8) + 2 * QVUISystem::GetHanNumFromString(utf8);
}

void Confirm(const std::string& text, std::function<void()> onConfirm) {
  QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("QVDRAGONCORRIDOR_TITLE_6"), text,
                                 uikit::Localization::Get("CONFIRM"), uikit::Localization::Get("CANCEL"),
                                 std::move(onConfirm), nullptr);
}

void Popup(const std::string& text) { QVPopupWindow::ShowPopupWindow(text); }

}  // namespace qvguild
