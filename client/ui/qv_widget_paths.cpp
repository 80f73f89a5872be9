/*
 * Windows fill and read their layouts through these helpers: most resolve a path below a root to
 * an object, fetch a component from it and change one property. Null passes along the whole chain,
 * so callers need no checks of their own between look-up and use. Cells go the other way round:
 * they are copied from a template object, kept by the window in handles, and dropped through the
 * destroy functions at the end. Nothing is stored here between calls.
 */
#include "client/ui/qv_widget_paths.h"

#include "client/core/qv_file_utils.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_utils.h"
#include "platform/engine/log.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/text_format.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"

namespace qvui {

void LogMissing(std::string_view owner, std::string_view what) {
  engine::Debug::LogWarning(std::string(owner) + ": its layout has no \"" + std::string(what) + "\"");
}

engine::GameObject* Child(const engine::GameObject* root, std::string_view path, std::string_view owner) {
  engine::GameObject* go = At(root, path);
  // A null root stays silent, so one missing parent does not bring a warning for every child
  // looked up below it.
  if (!go && root) LogMissing(owner, path);
  return go;
}

engine::GameObject* Deep(const engine::GameObject* root, std::string_view name, std::string_view owner) {
  engine::GameObject* go = Deep(root, name);
  if (!go && root) LogMissing(owner, name);
  return go;
}

void SetPlainText(const engine::GameObject* root, std::string_view path, std::string_view text) {
  SetText(root, path, uikit::EscapeMarkup(text));
}

void SetPlainText(const engine::GameObject* root, std::string_view path, const std::optional<std::string>& text) {
  // An empty optional becomes empty text, which clears whatever the label showed before.
  SetPlainText(root, path, text ? std::string_view(*text) : std::string_view());
}

// Fraction(3, 10) gives "3/10"; a maximum of 0 is harmless, as nothing is divided.
std::string Fraction(int64_t current, int64_t maximum) { return uikit::Format("{0}/{1}", current, maximum); }

int IntAt(const engine::GameObject* root, std::string_view path) { return QVUtils::ParseInt(TextAt(root, path)); }

void SetSprite(uikit::UISprite* sprite, std::string name, bool natural) {
  if (!sprite) return;
  sprite->set_spriteName(std::move(name));
  // Has to follow the new name, because the size is taken from the picture set at that moment.
  if (natural) sprite->MakePixelPerfect();
}

void SetPlayerIcon(uikit::UISprite* sprite, const std::string& iconUrl) {
  SetSprite(sprite, iconUrl == "0" ? "1" : iconUrl, true);
}

void LoadPicture(uikit::UITexture* texture, const std::string& name) {
  if (!texture) return;
  if (auto picture = QVFileUtils::CreateTextureFromFile(name, false)) {
    texture->mainTexture = picture->name;
    texture->MakePixelPerfect();
  } else {
    // Cleared so that a reused widget does not go on showing the picture of its previous content.
    texture->mainTexture.clear();
    engine::Debug::LogWarning("no picture " + name);
  }
}

void GrayPicture(const engine::GameObject* root, std::string_view path) {
  if (uikit::UITexture* texture = TextureAt(root, path)) texture->shader = "QV/UI/Transparent GrayColored";
}

void Gray(const engine::GameObject* root, std::string_view path) {
  if (uikit::UISprite* s = SpriteAt(root, path)) s->SetGray();
}

void SetBar(const engine::GameObject* root, std::string_view path, float value) {
  if (auto* bar = Get<uikit::UIProgressBar>(root, path)) bar->set_value(value);
}

void OnClickSound(engine::GameObject* go, std::function<void(engine::GameObject*)> fn) {
  // The handler owns `fn` by move, so it stays valid after the caller's scope ends. The sound
  // starts first, before `fn` can close or rebuild the window.
  OnClick(go, [fn = std::move(fn)](engine::GameObject* g) {
    QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_BUTTON_CLICK);
    fn(g);
  });
}

void OnClick(const engine::GameObject* root, std::string_view path, std::string_view owner, std::function<void()> fn) {
  if (engine::GameObject* go = At(root, path))
    OnClick(go, std::move(fn));
  else
    LogMissing(owner, path);
}

engine::GameObject* AddFrom(engine::GameObject* tmpl, engine::GameObject* parent, std::string name) {
  if (!tmpl || !parent) return nullptr;
  engine::GameObject* go = engine::Instantiate(tmpl, parent);
  if (!go) return nullptr;
  // Switched on explicitly, so the template itself can stay hidden in the layout.
  go->SetActive(true);
  go->set_name(std::move(name));
  return go;
}

engine::GameObject* CopyUnder(const engine::GameObject* tmpl, engine::GameObject* parent, std::string name) {
  if (!tmpl || !parent) return nullptr;
  engine::GameObject* go = engine::Instantiate(tmpl, parent);
  if (!go) return nullptr;
  // Placed and named before it is switched on, so the copy of a hidden template first becomes
  // active in its final state.
  go->transform().localPosition = {0, 0, 0};
  go->transform().localScale = {1, 1, 1};
  go->set_name(std::move(name));
  go->SetActive(true);
  return go;
}

void Reposition(engine::GameObject* grid) {
  if (auto* g = grid ? grid->GetComponent<uikit::UIGrid>() : nullptr) g->Reposition();
}

void DestroyAll(std::vector<engine::Handle<engine::GameObject>>& objs) {
  // Handles do not keep their objects alive: one that is already gone tests false and is skipped.
  for (auto& h : objs)
    if (h) engine::DestroyImmediate(h.Get());
  objs.clear();
}

void DestroyLater(engine::GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  engine::Destroy(go);
}

void DestroyAllLater(std::vector<engine::Handle<engine::GameObject>>& objs) {
  for (auto& h : objs) DestroyLater(h.Get());
  objs.clear();
}

void ClearChildren(engine::GameObject* parent) {
  if (!parent) return;
  // Loops over a copy of the list, since destroying a child at once takes it out of the parent's
  // own list.
  for (engine::GameObject* c : std::vector<engine::GameObject*>(parent->children())) engine::DestroyImmediate(c);
}

void ClearChildrenLater(engine::GameObject* parent) {
  if (!parent) return;
  // Counts down, so three children are visited as 2, 1, 0 and an empty parent never enters the
  // loop. The children still belong to the parent until the frame ends.
  for (size_t i = parent->childCount(); i-- > 0;) DestroyLater(parent->GetChild(i));
}

}  // namespace qvui
