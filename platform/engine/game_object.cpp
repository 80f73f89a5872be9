#include "platform/engine/game_object.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/engine/engine_internal.h"
#include "platform/engine/log.h"
#include "platform/engine/type_name.h"

namespace engine {
namespace detail {

namespace {

// A list for one walk over objects, kept for the next walk once this one
// ends: destroying and activating allocate none once warm. A walk started
// from a hook takes a list of its own.
template <class E>
class ScratchList {
 public:
  ScratchList() {
    auto& spare = Spare();
    if (!spare.empty()) {
      list_ = std::move(spare.back());
      spare.pop_back();
    }
  }
  ~ScratchList() {
    list_.clear();
    Spare().push_back(std::move(list_));
  }
  ScratchList(const ScratchList&) = delete;
  ScratchList& operator=(const ScratchList&) = delete;

  std::vector<E>& operator*() { return list_; }

 private:
  // Never freed: objects may still be destroyed while statics are.
  static std::vector<std::vector<E>>& Spare() {
    static auto* spare = new std::vector<std::vector<E>>();
    return *spare;
  }
  std::vector<E> list_;
};

// An object or component taken into a walk, told alive by its registry slot
// instead of a hold on its life: a freed one's slot is emptied at once, and
// slots stay where they are while such a walk is under way (the squeeze of
// the registry waits for its end).
template <class T>
struct Listed {
  T* at;
  size_t slot;
};
int g_listedWalks = 0;

template <class T>
bool StillThere(const Listed<T>& e, const std::vector<T*>& registry) {
  return e.slot < registry.size() && registry[e.slot] == e.at;
}

template <class T>
Listed<T> ListedOf(T& at) {
  return {&at, Access::RegistrySlot(at)};
}

void ListPreorder(GameObject& go, std::vector<Listed<GameObject>>& out) {
  out.push_back(ListedOf(go));
  for (GameObject* child : go.children()) ListPreorder(*child, out);
}

// An object's components as they are now (its own list, no copy of it
// first): hooks run for them may add or remove components.
template <class Owned>
[[gnu::always_inline]] inline void ListComponents(const Owned& components, std::vector<Listed<Component>>& out) {
  out.clear();
  for (const auto& c : components) out.push_back(ListedOf(*c));
}

struct ListedWalk {
  ListedWalk() { ++g_listedWalks; }
  ~ListedWalk() { --g_listedWalks; }
  ListedWalk(const ListedWalk&) = delete;
  ListedWalk& operator=(const ListedWalk&) = delete;
};

}  // namespace

// Frees a subtree whose hooks have run.
[[gnu::hot]] void Access::FreeTree(GameObject* go) {
  World& w = GetWorld();
  // A destroying object takes no new parent and loses no child: the list
  // stays as it is while the children go.
  for (std::size_t i = 0; i < go->children_.size(); ++i) FreeTree(go->children_[i]);
  // In list order; each is taken off the list as it is freed.
  while (!go->components_.empty()) {
    Component* c = go->components_.front().get();
    StopRoutinesOf(c);
    CancelTimersOf(c);
    c->life()->alive = false;
    Access::DestroyComponentNow(*c);  // unregisters; hooks already ran
  }
  go->life()->alive = false;
  w.objects[go->registryIndex_] = nullptr;
  w.firstObjectHole = std::min(w.firstObjectHole, go->registryIndex_);
  ++w.holes;
  ++MutableCounters().objectsDestroyed;
  delete go;
}

const std::vector<Component*>& AllComponents() { return GetWorld().components; }

void LogHookThrew(const Component* c, size_t slot, const char* what, const char* error) {
  const auto& all = GetWorld().components;
  const bool alive = slot < all.size() && all[slot] == c;
  const std::string type = alive ? TypeName(typeid(*c)) : "?";
  if (error)
    Debug::LogError(fmt::format("{} of {} threw: {}", what, type, error));
  else
    Debug::LogError(fmt::format("{} of {} threw", what, type));
}

void Guarded(const Component& c, const char* what, const std::function<void()>& call) {
  GuardedHook(c, what, call);
}

[[gnu::hot]] void Access::Register(GameObject& go) {
  NoteActivity();
  ++MutableCounters().objectsCreated;
  World& w = GetWorld();
  go.registryIndex_ = w.objects.size();
  w.objects.push_back(&go);
}

[[gnu::hot]] void Access::Sync(Component& c) {
  if (c.destroying_) return;
  NoteActivity();
  World& w = GetWorld();
  // Told alive by its registry slot, which stays put while the walk mark is
  // up: a hook may free it.
  const ListedWalk walk;
  const Listed<Component> self = ListedOf(c);
  // Asked again only after a hook that switched an object or moved one.
  bool active = c.gameObject_->activeInHierarchy();
  uint64_t moves = g_hierarchyMoves;
  auto askAgain = [&] {
    if (g_hierarchyMoves == moves) return;
    moves = g_hierarchyMoves;
    active = c.gameObject_->activeInHierarchy();
  };
  if (!c.awake_ && active) {
    c.awake_ = true;
    GuardedHook(c, "Awake", [&] { c.Awake(); });
    if (!StillThere(self, w.components) || c.destroying_) return;
    askAgain();
  }
  const bool want = c.awake_ && c.enabled_ && active;
  if (want && !c.onEnabled_) {
    c.onEnabled_ = true;
    ++w.enables;
    // Only a listed updater can be parked: one not started yet (most
    // enables, as components are made) has none to wake.
    if (c.updaterListed_) ++w.updaterWakes;
    w.startFrom = std::min(w.startFrom, c.registryIndex_);
    GuardedHook(c, "OnEnable", [&] { c.OnEnable(); });
    if (!StillThere(self, w.components)) return;
    askAgain();
  } else if (!want && c.onEnabled_) {
    c.onEnabled_ = false;
    GuardedHook(c, "OnDisable", [&] { c.OnDisable(); });
    if (!StillThere(self, w.components)) return;
    askAgain();
  }
  if (!active) StopRoutinesOf(&c);
}

[[gnu::hot]] void Access::SyncTree(GameObject& root) {
  const World& w = GetWorld();
  const ListedWalk walk;
  ScratchList<Listed<GameObject>> nodes;
  ScratchList<Listed<Component>> listed;
  ListPreorder(root, *nodes);
  for (const auto& node : *nodes) {
    if (!StillThere(node, w.objects)) continue;
    ListComponents(node.at->components_, *listed);
    for (const auto& c : *listed)
      if (StillThere(c, w.components)) Sync(*c.at);
  }
}

[[gnu::hot]] void Access::DestroyObjectNow(GameObject& go) {
  if (go.destroying_) return;
  NoteActivity();
  const World& w = GetWorld();
  const ListedWalk walk;
  // The destroy hooks of one component, each once; the component may be gone
  // after either.
  const auto disable = [&w](const Listed<Component>& listed) {
    if (!StillThere(listed, w.components)) return;
    Component& c = *listed.at;
    if (!c.onEnabled_) return;
    c.onEnabled_ = false;
    GuardedHook(c, "OnDisable", [&] { c.OnDisable(); });
  };
  const auto destroy = [&w](const Listed<Component>& listed) {
    if (!StillThere(listed, w.components)) return;
    Component& c = *listed.at;
    if (!c.awake_) return;
    c.awake_ = false;  // OnDestroy once
    GuardedHook(c, "OnDestroy", [&] { c.OnDestroy(); });
  };
  if (go.children_.empty() && go.components_.size() == 1) {
    // One object with one component (a projectile, an effect): the walk
    // below without its lists. Components a hook adds never wake, so they
    // get no hook either way.
    const Listed<GameObject> self = ListedOf(go);
    const Listed<Component> only = ListedOf(*go.components_.front());
    go.destroying_ = true;
    only.at->destroying_ = true;
    disable(only);
    destroy(only);
    if (!StillThere(self, w.objects)) return;  // freed by a hook
  } else {
    ScratchList<Listed<GameObject>> scratchNodes;
    ScratchList<Listed<Component>> listed;
    std::vector<Listed<GameObject>>& nodes = *scratchNodes;
    ListPreorder(go, nodes);
    for (const auto& node : nodes) {
      node.at->destroying_ = true;
      for (const auto& c : node.at->components_) c->destroying_ = true;
    }
    for (const auto& node : nodes) {
      if (!StillThere(node, w.objects)) continue;
      ListComponents(node.at->components_, *listed);
      for (const auto& c : *listed) disable(c);
    }
    for (const auto& node : nodes) {
      if (!StillThere(node, w.objects)) continue;
      ListComponents(node.at->components_, *listed);
      for (const auto& c : *listed) destroy(c);
    }
    if (!StillThere(nodes.front(), w.objects)) return;  // freed by a hook
  }
  if (GameObject* parent = go.parent_) {
    // Listed once; mostly among the newest children, so looked for from the back.
    auto& siblings = parent->children_;
    for (auto at = siblings.end(); at != siblings.begin();)
      if (*--at == &go) {
        siblings.erase(at);
        break;
      }
    go.parent_ = nullptr;
    ++g_hierarchyMoves;
  }
  FreeTree(&go);
}

[[gnu::hot]] void Access::DestroyComponentNow(Component& c) {
  World& w = GetWorld();
  NoteActivity();
  GameObject* go = c.gameObject_;
  if (c.life()->alive) {  // destroyed on its own, not with its object
    if (c.destroying_) return;
    c.destroying_ = true;
    if (c.onEnabled_ || c.awake_) {
      // Told alive by its registry slot, as a walk tells its parts: a hook may free it.
      const ListedWalk walk;
      const Listed<Component> self = ListedOf(c);
      if (c.onEnabled_) {
        c.onEnabled_ = false;
        GuardedHook(c, "OnDisable", [&] { c.OnDisable(); });
        if (!StillThere(self, w.components)) return;
      }
      if (c.awake_) {
        c.awake_ = false;
        GuardedHook(c, "OnDestroy", [&] { c.OnDestroy(); });
        if (!StillThere(self, w.components)) return;
      }
    }
    StopRoutinesOf(&c);
    CancelTimersOf(&c);
    c.life()->alive = false;
  }
  w.components[c.registryIndex_] = nullptr;
  w.firstComponentHole = std::min(w.firstComponentHole, c.registryIndex_);
  ++w.holes;
  if (c.updaterListed_) UnlistUpdater(c);
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
  }
}

void Access::DestroyAll() {
  World& w = GetWorld();
  for (int pass = 0; pass < 8; ++pass) {
    std::vector<Handle<GameObject>> roots;
    for (GameObject* go : w.objects)
      if (go && !go->parent_) roots.emplace_back(go);
    if (roots.empty()) break;
    for (auto& r : roots)
      if (r) DestroyObjectNow(*r);
  }
}

void Access::CompactNow() {
  if (g_listedWalks > 0) return;  // at a later look, once the walk is over
  World& w = GetWorld();
  // Those before the first hole are where they were.
  size_t n = std::min(w.firstObjectHole, w.objects.size());
  for (size_t i = n; i < w.objects.size(); ++i)
    if (GameObject* go = w.objects[i]) {
      go->registryIndex_ = n;
      w.objects[n++] = go;
    }
  w.objects.resize(n);
  const size_t count = w.components.size();
  const size_t started = std::min(w.startFrom, count);
  n = std::min(w.firstComponentHole, count);
  auto keep = [&w, &n](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
      if (Component* c = w.components[i]) {
        c->registryIndex_ = n;
        w.components[n++] = c;
      }
  };
  // Those kept from before the first that may wait to start stay before it.
  if (n <= started) {
    keep(n, started);
    w.startFrom = n;
    keep(started, count);
  } else {
    keep(n, count);
  }
  w.components.resize(n);
  w.holes = 0;
  w.firstObjectHole = w.firstComponentHole = std::numeric_limits<size_t>::max();
}

}  // namespace detail

using detail::Access;
using detail::GetWorld;

// ---- Transform ----

Vector3 Transform::position() const {
  GameObject* parent = owner_->parent();
  if (!parent) return localPosition;
  const Transform& p = parent->transform();
  return p.position() + p.rotation() * Vector3::Scale(p.lossyScale(), localPosition);
}

void Transform::SetPosition(Vector3 world) {
  GameObject* parent = owner_->parent();
  if (!parent) {
    localPosition = world;
    return;
  }
  const Transform& p = parent->transform();
  Vector3 v = p.rotation().Inverse() * (world - p.position());
  Vector3 s = p.lossyScale();
  localPosition = {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

Quaternion Transform::rotation() const {
  GameObject* parent = owner_->parent();
  return parent ? parent->transform().rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
  GameObject* parent = owner_->parent();
  localRotation = parent ? parent->transform().rotation().Inverse() * world : world;
}

Vector3 Transform::lossyScale() const {
  GameObject* parent = owner_->parent();
  return parent ? Vector3::Scale(parent->transform().lossyScale(), localScale) : localScale;
}

// ---- GameObject ----

[[gnu::hot]] GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

[[gnu::hot]] GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto* go = new GameObject(std::move(name));
  Access::Register(*go);
  if (parent && parent->life()->alive) {
    go->parent_ = parent;  // its scene is its root's
    parent->children_.push_back(go);
  } else {
    go->scene_ = GetWorld().activeScene;
  }
  return go;
}

bool GameObject::AskActiveInHierarchy() const {
  bool active = true;
  for (const GameObject* go = this; go; go = go->parent_)
    if (!go->activeSelf_) {
      active = false;
      break;
    }
  activeAsked_ = detail::g_hierarchyMoves;
  activeKept_ = active;
  return active;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  detail::NoteActivity();
  const bool before = activeInHierarchy();
  activeSelf_ = active;
  ++detail::g_hierarchyMoves;
  if (before != activeInHierarchy() && !destroying_) Access::SyncTree(*this);
}

GameObject* GameObject::root() {
  GameObject* go = this;
  while (go->parent_) go = go->parent_;
  return go;
}

[[gnu::hot]] void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || destroying_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Debug::LogError(fmt::format("SetParent: '{}' cannot become its own descendant", name_));
      return;
    }
  const bool before = activeInHierarchy();
  const Vector3 pos = transform_.position();
  const Quaternion rot = transform_.rotation();
  const Vector3 scale = transform_.lossyScale();
  const std::string scene = root()->scene_;
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  ++detail::g_hierarchyMoves;
  for (GameObject* p = parent; p; p = p->parent_) ++p->treeGrowths_;
  if (parent) {
    parent->children_.push_back(this);
    scene_.clear();
  } else {
    scene_ = scene;
  }
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    const Vector3 ps = parent ? parent->transform_.lossyScale() : Vector3::one();
    transform_.localScale = {ps.x != 0 ? scale.x / ps.x : 0, ps.y != 0 ? scale.y / ps.y : 0,
                             ps.z != 0 ? scale.z / ps.z : 0};
  }
  if (before != activeInHierarchy()) Access::SyncTree(*this);
}

GameObject* GameObject::GetChild(size_t index) const {
  return index < children_.size() ? children_[index] : nullptr;
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  const size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
}

[[gnu::hot]] GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : children_)
    if (child->name_ == name) return child;
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  bool any = false;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    at = at->FindChild(part);
    if (!at) return nullptr;
    any = true;
  }
  return any ? const_cast<GameObject*>(at) : nullptr;
}

GameObject* GameObject::FindInScene(std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* go : GetWorld().objects) {
    if (!go || go->parent_ || go->destroying_ || go->name() != head) continue;
    if (slash == std::string_view::npos) return go;
    return go->Find(path.substr(slash + 1));
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : GetWorld().objects)
    if (go && !go->destroying_ && go->tag_ == tag && go->activeInHierarchy()) return go;
  return nullptr;
}

GameObject* GameObject::FindDeep(std::string_view name) const {
  for (GameObject* child : children_) {
    if (child->name_ == name) return child;
    if (GameObject* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

std::vector<Component*> GameObject::components() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

bool GameObject::isPersistent() const { return sceneName() == kDontDestroyOnLoadScene; }

const std::string& GameObject::sceneName() const {
  const GameObject* go = this;
  while (go->parent_) go = go->parent_;
  return go->scene_;
}

[[gnu::hot]] void GameObject::Attach(Component* c) {
  detail::World& w = GetWorld();
  c->gameObject_ = this;
  c->registryIndex_ = w.components.size();
  w.components.push_back(c);
  ++detail::MutableCounters().componentsAdded;
  for (GameObject* p = this; p; p = p->parent_) ++p->treeGrowths_;
  components_.emplace_back(c);
  if (!destroying_) Access::Sync(*c);
}

// ---- Instantiate, Destroy, DontDestroyOnLoad ----

namespace detail {

struct CloneNode {
  const GameObject* source = nullptr;
  std::vector<std::unique_ptr<Component>> components;
  std::vector<CloneNode> children;
};

namespace {

// The component's copy by its Clone, or nullptr when it makes none or one of
// another type (`made` then keeps what it made, for the error).
std::unique_ptr<Component> CopyOf(const Component& c, std::unique_ptr<Component>* made = nullptr) {
  std::unique_ptr<Component> copy = c.Clone();
  if (copy && typeid(*copy) == typeid(c)) return copy;
  if (made) *made = std::move(copy);
  return nullptr;
}

bool CloneComponents(const GameObject& source, const std::string& path, CloneNode& node) {
  node.source = &source;
  for (Component* c : source.components()) {
    std::unique_ptr<Component> wrong;
    std::unique_ptr<Component> copy = CopyOf(*c, &wrong);
    if (!copy) {
      Debug::LogError(fmt::format("Instantiate: component {} on '{}' cannot be copied{}",
                                  TypeName(typeid(*c)), path,
                                  wrong ? " (its Clone makes a " + TypeName(typeid(*wrong)) + ")" : ""));
      return false;
    }
    node.components.push_back(std::move(copy));
  }
  for (GameObject* child : source.children()) {
    node.children.emplace_back();
    if (!CloneComponents(*child, path + "/" + child->name(), node.children.back())) return false;
  }
  return true;
}

}  // namespace

// The fields a copy takes from what it copies (an object or a blueprint's
// node), under `parent`, with no hooks until the whole tree exists.
template <class From>
GameObject* Access::NewCopy(const From& from, GameObject* parent) {
  auto* go = new GameObject(from.name_);
  Register(*go);
  go->activeSelf_ = from.activeSelf_;
  go->layer_ = from.layer_;
  go->tag_ = from.tag_;
  go->destroying_ = true;
  go->transform_.localPosition = from.transform_.localPosition;
  go->transform_.localRotation = from.transform_.localRotation;
  go->transform_.localScale = from.transform_.localScale;
  if (parent) {
    go->parent_ = parent;
    parent->children_.push_back(go);
  }
  return go;
}

GameObject* Access::BuildClone(CloneNode& node, GameObject* parent) {
  GameObject* go = NewCopy(*node.source, parent);
  for (auto& c : node.components) go->Attach(c.release());
  for (auto& child : node.children) BuildClone(child, go);
  go->destroying_ = false;
  return go;
}

// A blueprint's object: what a copy takes, kept by value. The transform is
// a plain record (the field names a copy reads).
struct BlueprintNode {
  struct Place {
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale;
  };
  std::string name_;
  bool activeSelf_ = true;
  int layer_ = 0;
  std::string tag_;
  Place transform_;
  Place world;  // the root's, for a tree built without a parent
  std::vector<std::unique_ptr<Component>> components;
  std::vector<BlueprintNode> children;
};

bool Access::CaptureNode(const GameObject& source, BlueprintNode& node) {
  node.name_ = source.name_;
  node.activeSelf_ = source.activeSelf_;
  node.layer_ = source.layer_;
  node.tag_ = source.tag_;
  node.transform_ = {source.transform_.localPosition, source.transform_.localRotation, source.transform_.localScale};
  for (const auto& c : source.components_) {
    // A stepping wish puts a component on the world's lists as it is made:
    // a copy kept out of the world must have none.
    if (c->wantsSteppedFrames()) return false;
    std::unique_ptr<Component> copy = CopyOf(*c);
    if (!copy || copy->wantsSteppedFrames()) return false;
    node.components.push_back(std::move(copy));
  }
  node.children.reserve(source.children_.size());
  for (const GameObject* child : source.children_)
    if (!CaptureNode(*child, node.children.emplace_back())) return false;
  return true;
}

GameObject* Access::BuildBlueprint(const BlueprintNode& root, GameObject* parent) {
  if (parent && (!parent->life()->alive || parent->destroying_)) parent = nullptr;
  auto build = [](auto& self, const BlueprintNode& node, GameObject* under) -> GameObject* {
    GameObject* go = NewCopy(node, under);
    for (const auto& c : node.components) go->Attach(c->Clone().release());
    for (const auto& child : node.children) self(self, child, go);
    go->destroying_ = false;
    return go;
  };
  GameObject* made = build(build, root, parent);
  if (!parent) {
    made->scene_ = GetWorld().activeScene;
    made->transform_.localPosition = root.world.localPosition;
    made->transform_.localRotation = root.world.localRotation;
  }
  SyncTree(*made);
  return made;
}

GameObject* Access::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) {
    Debug::LogError("Instantiate: the object to copy is missing");
    return nullptr;
  }
  CloneNode tree;
  if (!CloneComponents(*original, original->name(), tree)) return nullptr;
  if (parent && (!parent->life()->alive || parent->destroying_)) parent = nullptr;
  GameObject* copy = BuildClone(tree, parent);
  copy->name_ = original->name() + "(Clone)";
  if (!parent) {
    copy->scene_ = GetWorld().activeScene;
    copy->transform_.localPosition = original->transform().position();
    copy->transform_.localRotation = original->transform().rotation();
  }
  SyncTree(*copy);
  return copy;
}

void Access::MarkPersistent(GameObject& root) { root.scene_.assign(kDontDestroyOnLoadScene); }

}  // namespace detail

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
  return Access::Instantiate(original, parent);
}

Blueprint::Blueprint(std::unique_ptr<detail::BlueprintNode> root) : root_(std::move(root)) {}
Blueprint::~Blueprint() = default;

std::shared_ptr<const Blueprint> Blueprint::Capture(const GameObject& tree) {
  auto root = std::make_unique<detail::BlueprintNode>();
  if (!Access::CaptureNode(tree, *root)) return nullptr;
  root->world = {tree.transform().position(), tree.transform().rotation(), {}};
  return std::make_shared<const Blueprint>(std::move(root));
}

GameObject* Blueprint::Build(GameObject* parent) const { return Access::BuildBlueprint(*root_, parent); }

[[gnu::hot]] void Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  auto& w = GetWorld();
  const double due = w.time + std::max(0.0f, delaySeconds);
  w.destroys.emplace_back(object, object->life(), true, due);
  w.destroysDueFrom = std::min(w.destroysDueFrom, due);
}

[[gnu::hot]] void Destroy(Component* component, float delaySeconds) {
  if (!component) return;
  auto& w = GetWorld();
  const double due = w.time + std::max(0.0f, delaySeconds);
  w.destroys.emplace_back(component, component->life(), false, due);
  w.destroysDueFrom = std::min(w.destroysDueFrom, due);
}

void DestroyImmediate(GameObject* object) {
  if (object) Access::DestroyObjectNow(*object);
}

void DestroyImmediate(Component* component) {
  if (component) Access::DestroyComponentNow(*component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->root();
  if (root != object)
    Debug::LogWarning(fmt::format(
        "DontDestroyOnLoad: '{}' is not a root object; keeping its root '{}'", object->name(),
        root->name()));
  detail::Access::MarkPersistent(*root);
}

void DontDestroyOnLoad(Component* component) {
  if (component) DontDestroyOnLoad(component->gameObject());
}

}  // namespace engine
