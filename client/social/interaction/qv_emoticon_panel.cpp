/*
 * Shows a grid of emoticons and sends the one that is tapped. The panel clones its icons from a
 * template on first showing and names each by its number; that name selects the sprite and later
 * travels as the message. A tapped icon broadcasts its name, which the panel hears only while
 * enabled, and then passes it to the interaction store. A separate shared store loads the numbered
 * atlases once and looks them up by the same kind of name.
 */
#include "client/social/interaction/qv_emoticon_panel.h"

#include <optional>

#include "client/core/qv_macro.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/component_kinds.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace {
// The optional lets the store be created on first use and dropped again by the test reset, which a
// plain static object would not allow.
std::optional<QVEmoticonResMgr>& Store() {
  static std::optional<QVEmoticonResMgr> store;
  return store;
}
}  // namespace

// Loading happens once, even if it finds no atlas; later calls return the same store without
// trying again.
QVEmoticonResMgr* QVEmoticonResMgr::ShareInstance() {
  if (!Store()) {
    Store().emplace();
    Store()->LoadAtlasRes();
  }
  return &*Store();
}

// Pointers obtained from ShareInstance are invalid after this; the next call builds and loads a
// new store.
void QVEmoticonResMgr::ResetForTests() { Store().reset(); }

void QVEmoticonResMgr::LoadAtlasRes() {
  // The atlases are layouts of the UI kit's atlas kind.
  if (!engine::ComponentRegistry::IsRegistered("UIAtlas")) uikit::RegisterComponentKinds();
  // The numbering must have no gaps. If asset 3 is missing, 4 is not tried; if 3 loads but carries
  // no atlas, it is logged and 4 is still loaded.
  for (int n = 1; n <= EmoticonCount; ++n) {
    engine::GameObject* asset = engine::Resources::Load("Emoticon/Res/" + std::to_string(n));
    if (!asset) break;
    auto* atlas = asset->GetComponent<uikit::UIAtlas>();
    if (!atlas) {
      engine::Debug::LogError("QVEmoticonResMgr: \"Emoticon/Res/" + std::to_string(n) + "\" carries no atlas; skipped");
      continue;
    }
    m_AtlasDict[std::to_string(n)] = engine::Handle<uikit::UIAtlas>(atlas);
  }
}

// Gives null for a name that was not loaded, so callers have to check.
uikit::UIAtlas* QVEmoticonResMgr::GetAtlasByResName(const std::string& name) const {
  auto it = m_AtlasDict.find(name);
  return it == m_AtlasDict.end() ? nullptr : it->second.Get();
}

void QVEmoticonPanel::Awake() {
  engine::GameObject* r = gameObject();
  closeBgBtn = r->Find("CloseBg");
  itemGrid = r->Find("Grid");
  EmoticonItem = r->Find("EmoticonItem");
  if (!itemGrid || !EmoticonItem) engine::Debug::LogError("QVEmoticonPanel: the layout has no \"Grid\" or \"EmoticonItem\"");
  qvui::OnClick(closeBgBtn.Get(), [this] { OnClosePanel(); });
}

// Tied to enabling, so a hidden panel does not react to taps. OnDisable removes the listener by
// the same key and owner.
void QVEmoticonPanel::OnEnable() {
  events::Messenger::AddListener<std::string>(QVMacro::CST_CLICK_EMOTICON_ITEM, this,
                                              [this](const std::string& name) { OnClickEmoticonItem(name); });
}

void QVEmoticonPanel::OnDisable() {
  events::Messenger::RemoveListener<std::string>(QVMacro::CST_CLICK_EMOTICON_ITEM, this);
}

// Works as a toggle: a call while the panel is shown hides it. The icons are built only while the
// list is empty, so reopening reuses them.
void QVEmoticonPanel::Show() {
  if (m_IsShow) return Hide();
  if (m_EmoticonItemList.empty() && EmoticonItem && itemGrid) {
    auto* templateSprite = EmoticonItem->GetComponent<uikit::UISprite>();
    const uikit::UIAtlas* atlas = templateSprite ? templateSprite->atlas() : nullptr;
    // The count comes from the template's atlas, which assumes its sprites are named "1" up to
    // that count; 20 sprites give icons "1" to "20".
    m_EmoticonCount = atlas ? static_cast<int32_t>(atlas->spriteList.size()) : 0;
    auto* grid = itemGrid->GetComponent<uikit::UIGrid>();
    for (int n = 1; n <= m_EmoticonCount; ++n) {
      engine::GameObject* icon = engine::Instantiate(EmoticonItem.Get(), itemGrid.Get());
      icon->transform().localScale = {1, 1, 1};
      // The name is more than a label: a tap sends it as the emoticon's id, so renaming icons
      // would change the message.
      icon->set_name(std::to_string(n));
      if (auto* s = icon->GetComponent<uikit::UISprite>()) {
        s->set_spriteName(std::to_string(n));
        s->MakePixelPerfect();
      }
      if (!icon->GetComponent<QVClickEmoticonItem>()) icon->AddComponent<QVClickEmoticonItem>();
      icon->SetActive(true);
      if (grid) grid->Reposition();
      m_EmoticonItemList.emplace_back(icon);
    }
  }
  gameObject()->SetActive(true);
  m_IsShow = true;
}

// The flag must change together with the active state, because Show decides by the flag alone.
void QVEmoticonPanel::Hide() {
  gameObject()->SetActive(false);
  m_IsShow = false;
}

void QVClickEmoticonItem::Awake() {
  qvui::OnClick(gameObject(), [this] { OnClick(); });
}

// The name is copied first, so it stays valid for the send whatever the listeners do to this icon
// during the broadcast.
void QVClickEmoticonItem::OnClick() {
  const std::string name = gameObject()->name();
  events::Messenger::Broadcast<std::string>(QVMacro::CST_CLICK_EMOTICON_ITEM, name);
  QVInteractionDataMgr::SendBubblingEmoticon(name);
}
