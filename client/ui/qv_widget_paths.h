#pragma once
// The widget kit every window uses: children of a window found by path (or
// by name anywhere below it), their components, labels, sprites, bars,
// shown flags and clicks, and the cells a window makes and drops. A missing
// child does nothing; the look-ups that take an `owner` also log the miss
// under that name. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace qvui {

inline std::string T(std::string_view key) { return uikit::Localization::Get(key); }

// --- finding ---

// The object at `path` below `root`; an empty path is `root` itself.
inline engine::GameObject* At(const engine::GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  return path.empty() ? const_cast<engine::GameObject*>(root) : root->Find(path);
}

// Logs "<owner>: its layout has no "<what>"".
void LogMissing(std::string_view owner, std::string_view what);

// As At, and a miss below an existing root is logged under `owner`.
engine::GameObject* Child(const engine::GameObject* root, std::string_view path, std::string_view owner);

// The first object named `name` anywhere below `root` (inactive ones too).
inline engine::GameObject* Deep(const engine::GameObject* root, std::string_view name) {
  return root ? root->FindDeep(name) : nullptr;
}
engine::GameObject* Deep(const engine::GameObject* root, std::string_view name, std::string_view owner);

// The component T of the object at `path`; nullptr when either is missing.
template <class T>
T* Get(const engine::GameObject* root, std::string_view path) {
  engine::GameObject* go = At(root, path);
  return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
T* Get(const engine::GameObject* root, std::string_view path, std::string_view owner) {
  engine::GameObject* go = Child(root, path, owner);
  return go ? go->GetComponent<T>() : nullptr;
}

// As Get, adding T to the object when it has none (a layout that leaves the
// component to the code); nullptr only when the object is missing (logged).
template <class T>
T* GetOrAdd(const engine::GameObject* root, std::string_view path, std::string_view owner) {
  engine::GameObject* go = Child(root, path, owner);
  if (!go) return nullptr;
  T* c = go->GetComponent<T>();
  return c ? c : go->AddComponent<T>();
}

// As Get, held weakly; empty when either is missing.
template <class T>
engine::Handle<T> Part(const engine::GameObject* root, std::string_view path) {
  return engine::Handle<T>(Get<T>(root, path));
}
template <class T>
engine::Handle<T> Part(const engine::GameObject* root, std::string_view path, std::string_view owner) {
  return engine::Handle<T>(Get<T>(root, path, owner));
}

// The component T of the first object named `name` anywhere below `root`.
template <class T>
T* FindDeepComponent(const engine::GameObject* root, std::string_view name) {
  engine::GameObject* go = Deep(root, name);
  return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
T* FindDeepComponent(const engine::GameObject* root, std::string_view name, std::string_view owner) {
  engine::GameObject* go = Deep(root, name, owner);
  return go ? go->GetComponent<T>() : nullptr;
}

template <class T>
engine::Handle<T> DeepPart(const engine::GameObject* root, std::string_view name) {
  return engine::Handle<T>(FindDeepComponent<T>(root, name));
}
template <class T>
engine::Handle<T> DeepPart(const engine::GameObject* root, std::string_view name, std::string_view owner) {
  return engine::Handle<T>(FindDeepComponent<T>(root, name, owner));
}

inline uikit::UILabel* LabelAt(const engine::GameObject* root, std::string_view path) {
  return Get<uikit::UILabel>(root, path);
}
inline uikit::UISprite* SpriteAt(const engine::GameObject* root, std::string_view path) {
  return Get<uikit::UISprite>(root, path);
}
inline uikit::UITexture* TextureAt(const engine::GameObject* root, std::string_view path) {
  return Get<uikit::UITexture>(root, path);
}

// The components T on the children of `parent`, in order.
template <class T>
std::vector<T*> ChildrenWith(const engine::GameObject* parent) {
  std::vector<T*> found;
  if (!parent) return found;
  for (engine::GameObject* child : parent->children())
    if (T* c = child->GetComponent<T>()) found.push_back(c);
  return found;
}

// The objects at `paths` below `root`, in order (missing ones empty).
template <size_t N>
void FindAll(const engine::GameObject* root, const char* const (&paths)[N],
             std::array<engine::Handle<engine::GameObject>, N>& out) {
  for (size_t i = 0; i < N; ++i) out[i] = engine::Handle<engine::GameObject>(At(root, paths[i]));
}

// --- labels, sprites, bars ---

inline void SetText(uikit::UILabel* label, std::string text) {
  if (label) label->set_text(std::move(text));
}
inline void SetText(const engine::Handle<uikit::UILabel>& label, std::string text) { SetText(label.Get(), std::move(text)); }
// Label text as given (our own texts, numbers, localised strings).
inline void SetText(const engine::GameObject* root, std::string_view path, std::string text) {
  SetText(LabelAt(root, path), std::move(text));
}
// The text of the label on `go` itself.
inline void SetLabel(const engine::GameObject* go, std::string text) { SetText(go, {}, std::move(text)); }
// Label text from the server or other players: escaped, so it shows as given.
void SetPlainText(const engine::GameObject* root, std::string_view path, std::string_view text);
void SetPlainText(const engine::GameObject* root, std::string_view path, const std::optional<std::string>& text);

inline std::string TextAt(const engine::GameObject* root, std::string_view path) {
  uikit::UILabel* l = LabelAt(root, path);
  return l ? l->text() : std::string();
}
// "{0}/{1}" of two counts.
std::string Fraction(int64_t current, int64_t maximum);
// The decimal number in a label; 0 when missing or not a number.
int IntAt(const engine::GameObject* root, std::string_view path);

// The sprite's picture; `natural` also gives it the picture's own size.
void SetSprite(uikit::UISprite* sprite, std::string name, bool natural = false);
inline void SetSprite(const engine::GameObject* root, std::string_view path, std::string name, bool natural = false) {
  SetSprite(SpriteAt(root, path), std::move(name), natural);
}
// A player's icon at its own size: "0" stands for none and shows the first icon.
void SetPlayerIcon(uikit::UISprite* sprite, const std::string& iconUrl);
// A picture of the texture folder at its native size; a missing file is
// logged and leaves the picture empty.
void LoadPicture(uikit::UITexture* texture, const std::string& name);
// Greys the picture at `path` by its shader.
void GrayPicture(const engine::GameObject* root, std::string_view path);
// Greys the sprite (a button so greyed still takes touches).
void Gray(const engine::GameObject* root, std::string_view path);
// The value of the progress bar at `path`.
void SetBar(const engine::GameObject* root, std::string_view path, float value);

// --- shown flags and clicks ---

inline void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
inline void Show(const engine::Handle<engine::GameObject>& go, bool on) { Show(go.Get(), on); }
inline void Show(const engine::GameObject* root, std::string_view path, bool on) { Show(At(root, path), on); }

inline bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }
inline bool Shown(const engine::Handle<engine::GameObject>& go) { return Shown(go.Get()); }
inline bool Shown(const engine::GameObject* root, std::string_view path) { return Shown(At(root, path)); }

// Binds a tap on the object (its touch listener's click, added when it has
// none) in place of the handler before; nothing for nullptr.
inline void OnClick(engine::GameObject* go, std::function<void(engine::GameObject*)> fn) {
  uikit::UIEventListener::SetClick(go, std::move(fn));
}
inline void OnClick(engine::GameObject* go, std::function<void()> fn) {
  if (go) OnClick(go, [fn = std::move(fn)](engine::GameObject*) { fn(); });
}
inline void OnClick(const engine::GameObject* root, std::string_view path, std::function<void(engine::GameObject*)> fn) {
  OnClick(At(root, path), std::move(fn));
}
// The object's tap does nothing any more (a listener it lacks is not added).
inline void ClearClick(engine::GameObject* go) { uikit::UIEventListener::ClearClick(go); }
// As OnClick, with the default click sound first.
void OnClickSound(engine::GameObject* go, std::function<void(engine::GameObject*)> fn);
// As OnClick on the object at `path`; a missing object is logged under `owner`.
void OnClick(const engine::GameObject* root, std::string_view path, std::string_view owner, std::function<void()> fn);

// --- cells a window makes and drops ---

// An active copy of `tmpl` under `parent`, named `name`, where the template
// sat; nullptr without either.
engine::GameObject* AddFrom(engine::GameObject* tmpl, engine::GameObject* parent, std::string name);
// As AddFrom, at the parent's origin and unit scale.
engine::GameObject* CopyUnder(const engine::GameObject* tmpl, engine::GameObject* parent, std::string name);

// Lays the grid on `grid` out again, when it has one.
void Reposition(engine::GameObject* grid);

// Destroys every object held at once and empties the holder.
template <class Key>
void DestroyAll(std::map<Key, engine::Handle<engine::GameObject>>& objs) {
  for (auto& [k, h] : objs)
    if (h) engine::DestroyImmediate(h.Get());
  objs.clear();
}
void DestroyAll(std::vector<engine::Handle<engine::GameObject>>& objs);

// Destroys every object held when the frame ends and empties the holder;
// each is hidden at once, so none takes a touch meanwhile.
void DestroyLater(engine::GameObject* go);
template <class Key>
void DestroyAllLater(std::map<Key, engine::Handle<engine::GameObject>>& objs) {
  for (auto& [k, h] : objs) DestroyLater(h.Get());
  objs.clear();
}
void DestroyAllLater(std::vector<engine::Handle<engine::GameObject>>& objs);

// Destroys the children of `parent` at once / when the frame ends (hidden now).
void ClearChildren(engine::GameObject* parent);
void ClearChildrenLater(engine::GameObject* parent);

}  // namespace qvui
