#pragma once
// Scene objects: a tree of named objects with an active flag, a transform, a
// layer and components; creation, search, copy (Instantiate), destruction and
// keeping across scene loads. The engine owns every object: pointers stay
// valid until the object is destroyed; keep a Handle to hold one longer.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/block_pool.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/vector_math.h"

namespace engine {

class GameObject;

namespace detail {
// Bumped when an object is switched on or off or moves to another parent.
inline constinit std::uint64_t g_hierarchyMoves = 0;
}  // namespace detail

class Transform {
 public:
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale = Vector3::one();

  Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees); }

  // World values, derived through the parents (scale as the product of the
  // local scales: no shear).
  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 lossyScale() const;

  GameObject* gameObject() const { return owner_; }

 private:
  friend class GameObject;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  GameObject* owner_;
};

namespace detail {
// dynamic_cast<T*>, told by the exact type when T is a final component: the
// same answer without a walk through the class hierarchy.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
    if (!c) return nullptr;
    const std::type_info& type = typeid(*c);
    if (&type == &typeid(T)) return static_cast<T*>(c);
    // Types are equal only with equal names, which mostly differ in their
    // first letters: those are compared before the call to compare the whole.
    const char* a = type.name();
    const char* b = typeid(T).name();
    return a[0] == b[0] && a[0] != 0 && a[1] == b[1] && type == typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}
}  // namespace detail

inline constexpr std::string_view kUntagged = "Untagged";

class GameObject final : public Object {
 public:
  // A new active object, at the root of the active scene or under `parent`
  // (keeping its local transform).
  static GameObject* Create(std::string name = "New Game Object", GameObject* parent = nullptr);

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }
  // A text naming what the object is ("Grass", "Portal"); "Untagged" unless
  // set. Copies keep it.
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Kept from the last walk up the parents until an object is switched or
  // moved.
  bool activeInHierarchy() const {
    return activeAsked_ == detail::g_hierarchyMoves ? activeKept_ : AskActiveInHierarchy();
  }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  GameObject* root();
  // nullptr makes it a root of its current scene. Refuses to make an object
  // its own ancestor.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const;
  const std::vector<GameObject*>& children() const { return children_; }
  // Grows whenever a component is attached in this object's tree or an
  // object is moved into it: a look-up under it that found nothing may keep
  // that answer while this stays the same.
  std::uint64_t treeGrowths() const { return treeGrowths_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);

  // Searches include inactive objects. FindChild: a direct child by name.
  // Find: a path of child names ("Camera/RetryButton"). FindDeep: the first
  // descendant of that name, depth first.
  GameObject* FindChild(std::string_view name) const;
  GameObject* Find(std::string_view path) const;
  GameObject* FindDeep(std::string_view name) const;
  // A loaded object by path from a root ("CityUIRoot/ChildRoot"), active or
  // not; the first root of that name in creation order. Objects being
  // destroyed are left out.
  static GameObject* FindInScene(std::string_view path);
  // The first loaded object active in the hierarchy with that tag, in
  // creation order; nullptr for none.
  static GameObject* FindWithTag(std::string_view tag);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return Add<T, true>(std::forward<Args>(args)...);
  }
  // One that comes disabled: it wakes as AddComponent's does, and its
  // OnEnable waits for set_enabled(true).
  template <class T, class... Args>
  T* AddDisabledComponent(Args&&... args) {
    return Add<T, false>(std::forward<Args>(args)...);
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object and its descendants, depth first; objects inactive in the
  // hierarchy are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Visit(includeInactive, [&](const GameObject& go) {
      found = go.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Visit(includeInactive, [&](const GameObject& go) {
      for (const auto& c : go.components_)
        if (auto* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
      return false;
    });
    return out;
  }
  // Calls `visit` on this object and its descendants, depth first, until it
  // returns true; objects inactive in the hierarchy are skipped unless
  // includeInactive.
  template <class Visitor>
  bool Visit(bool includeInactive, Visitor&& visit) const {
    if (!includeInactive && !activeInHierarchy()) return false;
    return VisitTree(includeInactive, visit);
  }
  // This object, then each ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parent_)
      if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }
  std::vector<Component*> components() const;

  // Kept across scene loads (marked, or under a marked root).
  bool isPersistent() const;
  // The scene it belongs to: the active scene's name at its creation, or
  // "DontDestroyOnLoad".
  const std::string& sceneName() const;

 private:
  friend struct detail::Access;
  friend class Transform;
  explicit GameObject(std::string name);
  ~GameObject() override;

  template <class T, bool kEnabled, class... Args>
  T* Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    T* made = new T(std::forward<Args>(args)...);
    if constexpr (!kEnabled) made->set_enabled(false);  // on no object yet: no hook
    Attach(made);
    return made;
  }
  // Takes the component over.
  void Attach(Component* component);
  bool AskActiveInHierarchy() const;
  // Visit below a node known to count: a child of an object active in the
  // hierarchy is active in it when it is active itself.
  template <class Visitor>
  bool VisitTree(bool includeInactive, Visitor& visit) const {
    if (visit(*this)) return true;
    for (GameObject* child : children_)
      if ((includeInactive || child->activeSelf_) && child->VisitTree(includeInactive, visit)) return true;
    return false;
  }

  std::string name_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  int layer_ = 0;
  std::string tag_ = std::string(kUntagged);
  size_t registryIndex_ = 0;
  std::string scene_;  // roots only
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::uint64_t treeGrowths_ = 0;
  // activeInHierarchy's answer, and the count of moves it holds for.
  mutable std::uint64_t activeAsked_ = ~std::uint64_t{0};
  mutable bool activeKept_ = false;
  // Most objects hold one or two components: the list's storage comes from
  // the block pool too.
  std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>> components_;
  Transform transform_{this};
};

inline constexpr std::string_view kDontDestroyOnLoadScene = "DontDestroyOnLoad";

// A copy of `original` and its descendants, with copies of their components
// (Component::Clone), named "<name>(Clone)". Without a parent it sits at the
// root of the active scene at the original's world place; with one, under it
// with the original's local transform. A component that cannot be copied is
// logged as an error and nothing is created (nullptr).
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

namespace detail {
struct BlueprintNode;
}

// An object tree kept apart from the world: each object's name, active flag,
// layer, tag and local transform, with unattached copies of its components.
// Engine resets leave it alone. Build makes the tree again as it was
// captured (names unchanged) under `parent`, or at the root of the active
// scene with the captured root's world place. Component copies keep pointers
// and handles as they are, as Instantiate's do.
class Blueprint {
 public:
  // nullptr, with nothing logged, when a component cannot be copied or
  // takes part in frame stepping (which only attached components may).
  static std::shared_ptr<const Blueprint> Capture(const GameObject& tree);
  explicit Blueprint(std::unique_ptr<detail::BlueprintNode> root);
  ~Blueprint();
  Blueprint(const Blueprint&) = delete;
  Blueprint& operator=(const Blueprint&) = delete;

  GameObject* Build(GameObject* parent = nullptr) const;

 private:
  std::unique_ptr<detail::BlueprintNode> root_;
};

// Destroys at the end of the current frame (of the next one when called
// between frames), or after `delaySeconds` of game time.
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);
// Destroys now: OnDisable, then OnDestroy, parents before children.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

// Keeps the object's root (and so the object) across scene loads.
void DontDestroyOnLoad(GameObject* object);
void DontDestroyOnLoad(Component* component);

namespace detail {
const std::vector<Component*>& AllComponents();  // creation order, may hold nullptr
}

// The first component of type T (or derived), in creation order, among the
// loaded objects; only those active in the hierarchy unless includeInactive.
// Components whose destruction has begun are left out.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  const auto& all = detail::AllComponents();
  for (size_t i = 0; i < all.size(); ++i)
    if (auto* t = detail::ComponentCast<T>(all[i]); t && !t->isDestroying())
      if (includeInactive || all[i]->gameObject()->activeInHierarchy()) return t;
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  const auto& all = detail::AllComponents();
  for (size_t i = 0; i < all.size(); ++i)
    if (auto* t = detail::ComponentCast<T>(all[i]); t && !t->isDestroying())
      if (includeInactive || all[i]->gameObject()->activeInHierarchy()) out.push_back(t);
  return out;
}

}  // namespace engine
