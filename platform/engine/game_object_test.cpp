#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/type_name.h"

namespace engine {
namespace {

std::vector<std::string> g_events;

// Records its lifecycle as "<tag>.<hook>".
class Recorder : public Component {
 public:
  ENGINE_CLONEABLE(Recorder)
  explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
  std::string tag;
  std::function<void()> onAwake;
  std::function<void()> onEnable;
  std::function<void()> onUpdate;
  std::function<void()> onDisable;

 protected:
  void Awake() override {
    g_events.push_back(tag + ".Awake");
    if (onAwake) onAwake();
  }
  void OnEnable() override {
    g_events.push_back(tag + ".OnEnable");
    if (onEnable) onEnable();
  }
  void Start() override { g_events.push_back(tag + ".Start"); }
  void Update() override {
    g_events.push_back(tag + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { g_events.push_back(tag + ".LateUpdate"); }
  void OnDisable() override {
    g_events.push_back(tag + ".OnDisable");
    if (onDisable) onDisable();
  }
  void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
};

class Plain : public Component {};  // no copy

class Derived : public Recorder {};  // inherits Recorder's Clone, which would slice it

class Sealed final : public Plain {};  // a final kind: asked for by its exact type
class Sealer final : public Plain {};  // named as Sealed is but for a letter

class GameObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    g_events.clear();
  }
  void TearDown() override { Engine::Reset(); }
  std::vector<std::string> Take() { return std::exchange(g_events, {}); }
};

using Events = std::vector<std::string>;

TEST_F(GameObjectTest, LifecycleRunsInOrder) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (Events{"r.Awake", "r.OnEnable"}));
  Engine::RunFrame();
  EXPECT_EQ(Take(), (Events{"r.Start", "r.Update", "r.LateUpdate"}));
  Engine::RunFrame();
  EXPECT_EQ(Take(), (Events{"r.Update", "r.LateUpdate"}));
  go->SetActive(false);
  Engine::RunFrame();
  EXPECT_EQ(Take(), (Events{"r.OnDisable"}));
  go->SetActive(true);
  EXPECT_EQ(Take(), (Events{"r.OnEnable"}));  // Awake and Start only once
  DestroyImmediate(go);
  EXPECT_EQ(Take(), (Events{"r.OnDisable", "r.OnDestroy"}));
}

// A component whose Awake or OnEnable takes its object out of the active
// tree is left off: no OnEnable after such an Awake, OnDisable after such an
// OnEnable, and no Start or Update; back in the tree it comes on again.
TEST_F(GameObjectTest, AHookTakingItsObjectOutOfTheActiveTreeLeavesItOff) {
  struct Case {
    const char* name;
    std::function<void(GameObject& go, GameObject& hidden)> takeOut, putBack;
  };
  const Case cases[] = {
      {"switches its object off", [](GameObject& go, GameObject&) { go.SetActive(false); },
       [](GameObject& go, GameObject&) { go.SetActive(true); }},
      {"switches its parent off", [](GameObject& go, GameObject&) { go.parent()->SetActive(false); },
       [](GameObject& go, GameObject&) { go.parent()->SetActive(true); }},
      {"moves under an inactive object", [](GameObject& go, GameObject& hidden) { go.SetParent(&hidden); },
       [](GameObject& go, GameObject&) { go.SetParent(nullptr); }},
  };
  for (const Case& c : cases) {
    for (bool inAwake : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (inAwake ? " in Awake" : " in OnEnable"));
      Engine::Reset();
      GameObject* hidden = GameObject::Create("hidden");
      hidden->SetActive(false);
      GameObject* parent = GameObject::Create("parent");
      parent->SetActive(false);
      GameObject* go = GameObject::Create("go", parent);
      auto* r = go->AddComponent<Recorder>("m");
      bool once = true;
      auto takeOut = [&] {
        if (std::exchange(once, false)) c.takeOut(*go, *hidden);
      };
      (inAwake ? r->onAwake : r->onEnable) = takeOut;
      Take();
      parent->SetActive(true);
      EXPECT_EQ(Take(), inAwake ? (Events{"m.Awake"}) : (Events{"m.Awake", "m.OnEnable", "m.OnDisable"}));
      EXPECT_FALSE(r->isActiveAndEnabled());
      Engine::RunFrame();
      EXPECT_TRUE(Take().empty());
      c.putBack(*go, *hidden);
      Engine::RunFrame();
      EXPECT_EQ(Take(), (Events{"m.OnEnable", "m.Start", "m.Update", "m.LateUpdate"}));
    }
  }
}

TEST_F(GameObjectTest, InactiveObjectsDeferAwakeAndDisabledComponentsDeferStart) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("c", parent);
  auto* r = child->AddComponent<Recorder>();
  Engine::RunFrame();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());

  r->set_enabled(false);
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Events{"r.Awake"}));
  Engine::RunFrame();
  EXPECT_TRUE(Take().empty());
  // One made later starts first; the earlier one still starts once enabled.
  auto* later = GameObject::Create("l")->AddComponent<Recorder>("l");
  Engine::RunFrame();
  EXPECT_EQ(Take(), (Events{"l.Awake", "l.OnEnable", "l.Start", "l.Update", "l.LateUpdate"}));
  later->set_enabled(false);
  r->set_enabled(true);
  Engine::RunFrame();
  EXPECT_EQ(Take(), (Events{"l.OnDisable", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));

  // Never awakened: no OnDestroy.
  GameObject* sleeping = GameObject::Create("s");
  sleeping->SetActive(false);
  sleeping->AddComponent<Recorder>("s");
  DestroyImmediate(sleeping);
  EXPECT_TRUE(Take().empty());
}

// Each object's place in the active hierarchy, asked after every switch and
// move of one of its ancestors (or of an object it moves under), as the
// answer kept from the last ask must not outlive such a change.
TEST_F(GameObjectTest, ActiveInHierarchyFollowsEverySwitchAndMove) {
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid", root);
  GameObject* leaf = GameObject::Create("leaf", mid);
  GameObject* other = GameObject::Create("other");
  struct Step {
    const char* name;
    std::function<void()> change;
    bool root, mid, leaf, other;
  };
  const Step steps[] = {
      {"as made", [] {}, true, true, true, true},
      {"the root switched off", [&] { root->SetActive(false); }, false, false, false, true},
      {"the middle switched off under it", [&] { mid->SetActive(false); }, false, false, false, true},
      {"the root on again", [&] { root->SetActive(true); }, true, false, false, true},
      {"the leaf moved out to the roots", [&] { leaf->SetParent(nullptr); }, true, false, true, true},
      {"the other switched off", [&] { other->SetActive(false); }, true, false, true, false},
      {"the leaf moved under the other", [&] { leaf->SetParent(other); }, true, false, false, false},
      {"the other on again", [&] { other->SetActive(true); }, true, false, true, true},
      {"the leaf moved back under the middle", [&] { leaf->SetParent(mid); }, true, false, false, true},
      {"the middle on again", [&] { mid->SetActive(true); }, true, true, true, true},
      {"the other moved under the leaf", [&] { other->SetParent(leaf); }, true, true, true, true},
      {"the middle switched off above both", [&] { mid->SetActive(false); }, true, false, false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Asked before the change too, so each has an answer kept.
    for (GameObject* go : {root, mid, leaf, other}) (void)go->activeInHierarchy();
    step.change();
    EXPECT_EQ(root->activeInHierarchy(), step.root);
    EXPECT_EQ(mid->activeInHierarchy(), step.mid);
    EXPECT_EQ(leaf->activeInHierarchy(), step.leaf);
    EXPECT_EQ(other->activeInHierarchy(), step.other);
  }
  // One made under an object switched off is off from the start.
  EXPECT_FALSE(GameObject::Create("late", other)->activeInHierarchy());
}

// A component added disabled wakes as an enabled one would and comes on only
// when it is switched on with its object active, as one added and then
// switched off would be left, without the enable and disable between.
TEST_F(GameObjectTest, AComponentAddedDisabledWakesAndComesOnWhenSwitchedOn) {
  struct Case {
    const char* name;
    bool activeAtAdd;
    bool offAndOnBeforeActive;  // the object goes off and the component is switched on
  };
  const Case cases[] = {
      {"on an active object", true, false},
      {"switched on while its object is off", true, true},
      {"on an inactive object", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    g_events.clear();
    GameObject* go = GameObject::Create("d");
    if (!c.activeAtAdd) go->SetActive(false);
    auto* d = go->AddDisabledComponent<Recorder>("d");
    EXPECT_FALSE(d->enabled());
    EXPECT_EQ(Take(), c.activeAtAdd ? (Events{"d.Awake"}) : (Events{}));
    Engine::RunFrame();
    EXPECT_TRUE(Take().empty());  // no Start or Update while off
    if (c.offAndOnBeforeActive) {
      go->SetActive(false);
      d->set_enabled(true);
      Engine::RunFrame();
      EXPECT_TRUE(Take().empty());
      go->SetActive(true);
    } else {
      go->SetActive(true);
      EXPECT_EQ(Take(), c.activeAtAdd ? (Events{}) : (Events{"d.Awake"}));
      d->set_enabled(true);
    }
    EXPECT_EQ(Take(), (Events{"d.OnEnable"}));
    Engine::RunFrame();
    EXPECT_EQ(Take(), (Events{"d.Start", "d.Update", "d.LateUpdate"}));
  }
}

TEST_F(GameObjectTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto* a = GameObject::Create("a")->AddComponent<Recorder>("a");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Recorder>("b");
  Handle<GameObject> hb(b);
  a->onUpdate = [&] {
    Destroy(hb.Get());
    EXPECT_TRUE(hb);  // still there during the frame
  };
  Engine::RunFrame();
  EXPECT_FALSE(hb);
  auto events = Take();
  // b still ran its frame, then was disabled and destroyed at the end.
  EXPECT_EQ(Events(events.end() - 4, events.end()),
            (Events{"a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
}

// A destroy run from a hook of another destroy finishes first; the outer one
// then goes on through its own objects and components in order.
TEST_F(GameObjectTest, ADestroyFromADestroysHookRunsWhole) {
  GameObject* parent = GameObject::Create("p");
  auto* first = parent->AddComponent<Recorder>("p1");
  parent->AddComponent<Recorder>("p2");
  GameObject::Create("c", parent)->AddComponent<Recorder>("c");
  GameObject* other = GameObject::Create("x");
  other->AddComponent<Recorder>("x");
  Handle<GameObject> hp(parent), hx(other);
  first->onDisable = [&] { DestroyImmediate(hx.Get()); };
  Take();
  DestroyImmediate(parent);
  EXPECT_EQ(Take(), (Events{"p1.OnDisable", "x.OnDisable", "x.OnDestroy", "p2.OnDisable", "c.OnDisable",
                            "p1.OnDestroy", "p2.OnDestroy", "c.OnDestroy"}));
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hx);
}

// A component destroyed alone gets its OnDisable and OnDestroy once; when
// its OnDisable frees its object, itself or a neighbour, what is freed gets
// its hooks with that destroy and the rest of the world stays listed.
TEST_F(GameObjectTest, AComponentDestroyedAloneWhoseHookFreesThingsEndsOnce) {
  struct Case {
    const char* name;
    // Run once from a's OnDisable: a's object, a, b on the same object.
    std::function<void(GameObject& go, Recorder& a, Recorder& b)> hook;
    Events seen;
    bool objectLives, bLives;
  };
  const Case cases[] = {
      {"plain", nullptr, {"a.OnDisable", "a.OnDestroy"}, true, true},
      {"frees its object", [](GameObject& go, Recorder&, Recorder&) { DestroyImmediate(&go); },
       {"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}, false, false},
      {"frees itself again", [](GameObject&, Recorder& a, Recorder&) { DestroyImmediate(&a); },
       {"a.OnDisable", "a.OnDestroy"}, true, true},
      {"frees its neighbour", [](GameObject&, Recorder&, Recorder& b) { DestroyImmediate(&b); },
       {"a.OnDisable", "b.OnDisable", "b.OnDestroy", "a.OnDestroy"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    GameObject* go = GameObject::Create("o");
    auto* a = go->AddComponent<Recorder>("a");
    auto* b = go->AddComponent<Recorder>("b");
    auto* bystander = GameObject::Create("x")->AddComponent<Recorder>("x");
    Handle<GameObject> hgo(go);
    Handle<Recorder> ha(a), hb(b);
    bool once = true;
    a->onDisable = [&, go, a, b] {
      if (c.hook && std::exchange(once, false)) c.hook(*go, *a, *b);
    };
    Take();
    DestroyImmediate(a);
    EXPECT_EQ(Take(), c.seen);
    EXPECT_FALSE(ha);
    EXPECT_EQ(static_cast<bool>(hgo), c.objectLives);
    EXPECT_EQ(static_cast<bool>(hb), c.bLives);
    // The registry still lists exactly those left, each once.
    std::vector<Recorder*> left{bystander};
    if (c.bLives) left.insert(left.begin(), b);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true), left);
    if (hgo) { EXPECT_EQ(hgo->components().size(), c.bLives ? 1u : 0u); }
    Engine::RunFrame();
    Take();
  }
}

// Switching a tree on or off hooks what was in it when the switch came, in
// tree order; what a hook frees on the way gets no hook after, and what a hook
// makes (a component or a child, even one taking freed memory) no second one.
TEST_F(GameObjectTest, ASwitchWhoseHookFreesOrMakesPartsOfTheTreeHooksWhatIsLeft) {
  struct Case {
    const char* name;
    bool on;  // the switch: off an awake tree, or on a sleeping one
    // Run once from p1's OnDisable (switch off) or OnEnable (switch on).
    std::function<void(GameObject& p, Recorder& p2, GameObject& c)> hook;
    Events seen;
  };
  const Case cases[] = {
      {"off, plain", false, nullptr, {"p1.OnDisable", "p2.OnDisable", "c1.OnDisable"}},
      {"off, frees a later component", false, [](GameObject&, Recorder& p2, GameObject&) { DestroyImmediate(&p2); },
       {"p1.OnDisable", "p2.OnDisable", "p2.OnDestroy", "c1.OnDisable"}},
      {"off, frees the child", false, [](GameObject&, Recorder&, GameObject& c) { DestroyImmediate(&c); },
       {"p1.OnDisable", "c1.OnDisable", "c1.OnDestroy", "p2.OnDisable"}},
      {"off, frees the whole tree", false, [](GameObject& p, Recorder&, GameObject&) { DestroyImmediate(&p); },
       {"p1.OnDisable", "p2.OnDisable", "c1.OnDisable", "p1.OnDestroy", "p2.OnDestroy", "c1.OnDestroy"}},
      {"off, frees one and makes one", false,
       [](GameObject& p, Recorder& p2, GameObject&) {
         DestroyImmediate(&p2);
         GameObject::Create("late", &p)->AddComponent<Recorder>("late");
         p.AddComponent<Recorder>("made");
       },
       {"p1.OnDisable", "p2.OnDisable", "p2.OnDestroy", "c1.OnDisable"}},
      {"on, plain", true, nullptr,
       {"p1.Awake", "p1.OnEnable", "p2.Awake", "p2.OnEnable", "c1.Awake", "c1.OnEnable"}},
      {"on, frees the child", true, [](GameObject&, Recorder&, GameObject& c) { DestroyImmediate(&c); },
       {"p1.Awake", "p1.OnEnable", "p2.Awake", "p2.OnEnable"}},
      {"on, frees one and makes one", true,
       [](GameObject& p, Recorder& p2, GameObject&) {
         DestroyImmediate(&p2);
         p.AddComponent<Recorder>("made");
       },
       {"p1.Awake", "p1.OnEnable", "made.Awake", "made.OnEnable", "c1.Awake", "c1.OnEnable"}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Engine::Reset();
    GameObject* p = GameObject::Create("p");
    if (t.on) p->SetActive(false);
    auto* p1 = p->AddComponent<Recorder>("p1");
    auto* p2 = p->AddComponent<Recorder>("p2");
    GameObject* c = GameObject::Create("c", p);
    c->AddComponent<Recorder>("c1");
    bool once = true;
    auto hook = [&] {
      if (t.hook && std::exchange(once, false)) t.hook(*p, *p2, *c);
    };
    (t.on ? p1->onEnable : p1->onDisable) = hook;
    Take();
    p->SetActive(t.on);
    EXPECT_EQ(Take(), t.seen);
  }
}

// An object's own destroy hooks run the same whether it has children or not
// (a lone object takes a shorter way), also when its hooks destroy, add or
// disable things on the way.
TEST_F(GameObjectTest, ALoneObjectsDestroyRunsLikeOneWithChildren) {
  struct Case {
    const char* name;
    bool active = true;
    bool enabled = true;
    // Run from the component's OnDisable: the object, the component, another object.
    std::function<void(GameObject& go, Recorder& r, GameObject& other)> onDisable;
  };
  const Case cases[] = {
      {"plain", true, true, nullptr},
      {"never woke", false, true, nullptr},
      {"disabled", true, false, nullptr},
      {"destroys its object", true, true, [](GameObject& go, Recorder&, GameObject&) { DestroyImmediate(&go); }},
      {"destroys itself", true, true, [](GameObject&, Recorder& r, GameObject&) { DestroyImmediate(&r); }},
      {"adds a component", true, true,
       [](GameObject& go, Recorder&, GameObject&) { go.AddComponent<Recorder>("late"); }},
      {"destroys another", true, true, [](GameObject&, Recorder&, GameObject& other) { DestroyImmediate(&other); }},
      {"destroys later", true, true, [](GameObject& go, Recorder&, GameObject&) { Destroy(&go); }},
  };
  for (const Case& c : cases) {
    Events seen[2];
    for (bool withChild : {false, true}) {
      Engine::Reset();
      Take();
      GameObject* go = GameObject::Create("a");
      if (!c.active) go->SetActive(false);
      auto* r = go->AddComponent<Recorder>("a");
      if (!c.enabled) r->set_enabled(false);
      if (withChild) GameObject::Create("child", go)->AddComponent<Recorder>("child");
      GameObject* other = GameObject::Create("x");
      other->AddComponent<Recorder>("x");
      Handle<GameObject> hgo(go), hother(other);
      Handle<Recorder> hr(r);
      if (c.onDisable) r->onDisable = [&, go, r, other] { c.onDisable(*go, *r, *other); };
      Take();
      DestroyImmediate(go);
      EXPECT_FALSE(hgo) << c.name;
      EXPECT_FALSE(hr) << c.name;
      Engine::RunFrame();
      for (std::string& e : Take())
        if (e.rfind("child.", 0) != 0) seen[withChild].push_back(e);
      seen[withChild].push_back(hother ? "x lives" : "x gone");
    }
    EXPECT_EQ(seen[0], seen[1]) << c.name;
  }
}

TEST_F(GameObjectTest, HandlesReadEmptyAfterDestroy) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c", parent);
  Handle<Recorder> rec(child->AddComponent<Recorder>());
  Handle<Component> asComponent = rec;
  Handle<GameObject> hp(parent), hc(child);
  EXPECT_TRUE(rec && asComponent && hp && hc);

  Handle<Recorder> alone(GameObject::Create("x")->AddComponent<Recorder>());
  DestroyImmediate(alone.Get());  // the component alone
  EXPECT_FALSE(alone);

  Destroy(parent);
  Engine::RunFrame();
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(rec);
  EXPECT_TRUE(asComponent == nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), nullptr);
}

// Lives are reused blocks: a handle to a destroyed object keeps reading
// empty however many objects are made and destroyed after it, and theirs
// read as their own.
TEST_F(GameObjectTest, HandlesOfDestroyedObjectsStayEmptyWhileOthersComeAndGo) {
  std::vector<Handle<GameObject>> gone;
  std::vector<Handle<Recorder>> goneParts;
  for (int round = 0; round < 40; ++round) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 8; ++i) {
      made.push_back(GameObject::Create("o" + std::to_string(i)));
      made.back()->AddComponent<Recorder>();
    }
    for (GameObject* go : made) {
      ASSERT_TRUE(Handle<GameObject>(go));
      ASSERT_TRUE(Handle<Recorder>(go->GetComponent<Recorder>()));
    }
    // Half destroyed at once, half at the end of the frame.
    for (size_t i = 0; i < made.size(); ++i) {
      gone.emplace_back(made[i]);
      goneParts.emplace_back(made[i]->GetComponent<Recorder>());
      if (i % 2)
        DestroyImmediate(made[i]);
      else
        Destroy(made[i]);
    }
    Engine::RunFrame();
    for (const auto& h : gone) ASSERT_FALSE(h) << "round " << round;
    for (const auto& h : goneParts) ASSERT_FALSE(h) << "round " << round;
  }
  g_events.clear();
}

// Every way a handle comes to be reads as its target does: empty ones, ones
// made from a null pointer or an empty handle, reset ones and the others.
TEST_F(GameObjectTest, AHandleIsTrueExactlyWhenItHasATarget) {
  Recorder* live = GameObject::Create("live")->AddComponent<Recorder>();
  Recorder* gone = GameObject::Create("gone")->AddComponent<Recorder>();
  Handle<Recorder> goneHandle(gone);
  DestroyImmediate(gone->gameObject());
  Handle<Recorder> reset(live);
  reset.Reset();
  const Handle<Recorder> empty;
  struct Case {
    const char* name;
    Handle<Component> handle;
    bool hasTarget;
  };
  const Case cases[] = {
      {"default", Handle<Component>(), false},
      {"from nullptr", Handle<Component>(nullptr), false},
      {"from a null pointer", Handle<Component>(static_cast<Recorder*>(nullptr)), false},
      {"from an empty handle", Handle<Component>(empty), false},
      {"reset", Handle<Component>(reset), false},
      {"of a destroyed one", Handle<Component>(goneHandle), false},
      {"of a live one", Handle<Component>(Handle<Recorder>(live)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<bool>(c.handle), c.hasTarget);
    EXPECT_EQ(c.handle.Get() != nullptr, c.hasTarget);
    EXPECT_EQ(c.handle == nullptr, !c.hasTarget);
  }
}

// The handles' holds on a target's life are counted by hand: copies, moves
// and assignments (to itself too) must keep each handle reading its own
// target, and the sanitizers' checks see a life freed early or left behind.
TEST_F(GameObjectTest, HandlesCopiedMovedAndAssignedFollowTheirTargets) {
  Recorder* a = GameObject::Create("a")->AddComponent<Recorder>();
  Recorder* b = GameObject::Create("b")->AddComponent<Recorder>();
  Handle<Recorder> first(a);
  Handle<Recorder> copy = first;
  const Handle<Recorder>& same = copy;
  copy = same;
  const Handle<Recorder> moved = std::move(first);
  Handle<Recorder> other(b);
  other = copy;  // lets go of b's life
  Handle<Recorder> ofB(b);
  Handle<Recorder> takesB(a);
  takesB = std::move(ofB);
  EXPECT_EQ(copy.Get(), a);
  EXPECT_EQ(moved.Get(), a);
  EXPECT_EQ(other.Get(), a);
  EXPECT_EQ(takesB.Get(), b);

  DestroyImmediate(a->gameObject());
  EXPECT_FALSE(copy);
  EXPECT_FALSE(moved);
  EXPECT_FALSE(other);
  EXPECT_EQ(takesB.Get(), b);
  DestroyImmediate(b->gameObject());
  EXPECT_FALSE(takesB);
}

TEST_F(GameObjectTest, FindsByNamePathDepthAndType) {
  GameObject* root = GameObject::Create("UI Root");
  GameObject* camera = GameObject::Create("Camera", root);
  GameObject* cover = GameObject::Create("CoverTexture", camera);
  GameObject* retry = GameObject::Create("RetryButton", camera);
  GameObject* deep = GameObject::Create("Label", GameObject::Create("Panel", retry));
  retry->SetActive(false);
  auto* label = deep->AddComponent<Recorder>("label");

  EXPECT_EQ(root->Find("Camera/RetryButton"), retry);
  EXPECT_EQ(root->Find("Camera/RetryButton/Panel/Label"), deep);
  EXPECT_EQ(root->Find("Camera/Missing"), nullptr);
  EXPECT_EQ(root->Find("RetryButton"), nullptr);  // paths name direct children
  EXPECT_EQ(root->Find(""), nullptr);
  EXPECT_EQ(root->FindChild("Camera"), camera);
  EXPECT_EQ(root->FindDeep("Label"), deep);
  EXPECT_EQ(root->FindDeep("UI Root"), nullptr);  // descendants only

  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);  // under an inactive object
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), label);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), label);
  auto* top = root->AddComponent<Recorder>("top");
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{top, label}));
  EXPECT_EQ(deep->GetComponentInParent<Recorder>(), label);

  EXPECT_EQ(camera->children(), (std::vector<GameObject*>{cover, retry}));
  retry->SetSiblingIndex(0);
  EXPECT_EQ(camera->children(), (std::vector<GameObject*>{retry, cover}));
}

// A miss under an object may be kept while its tree does not grow: every
// component attached below it and every object moved under it counts, what
// happens beside it does not.
TEST_F(GameObjectTest, ATreeGrowsWithWhatJoinsItAndNotWithItsNeighbours) {
  GameObject* stage = GameObject::Create("Stage");
  GameObject* creature = GameObject::Create("Creature", stage);
  GameObject* model = GameObject::Create("Model", creature);
  GameObject* shots = GameObject::Create("Shots", stage);
  GameObject* loose = GameObject::Create("Loose");
  loose->AddComponent<Recorder>("clip");
  struct Step {
    const char* what;
    std::function<void()> act;
    bool creatureGrows;
  };
  const std::vector<Step> steps = {
      {"a component beside it", [&] { shots->AddComponent<Plain>(); }, false},
      {"a component on its stage", [&] { stage->AddComponent<Plain>(); }, false},
      {"an empty child", [&] { GameObject::Create("Empty", model); }, false},
      {"a component deep in it", [&] { model->AddComponent<Plain>(); }, true},
      {"an object moved under it", [&] { loose->SetParent(model); }, true},
      {"a copy made under it", [&] { Instantiate(loose, creature); }, true},
      {"an object moved out of it", [&] { loose->SetParent(shots); }, false},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = creature->treeGrowths();
    step.act();
    EXPECT_EQ(creature->treeGrowths() != before, step.creatureGrows) << step.what;
  }
}

// A final kind is found as dynamic_cast finds it: itself only, and as the
// kinds it derives from; a destroyed component is no longer among them.
TEST_F(GameObjectTest, FinalKindsAreFoundAsTheirBasesAre) {
  GameObject* go = GameObject::Create("Holder");
  auto* plain = go->AddComponent<Plain>();
  auto* recorder = go->AddComponent<Recorder>();
  auto* sealed = go->AddComponent<Sealed>();
  GameObject::Create("Child", go)->AddComponent<Sealed>();
  EXPECT_EQ(go->GetComponent<Sealed>(), sealed);
  EXPECT_EQ(go->GetComponents<Plain>(), (std::vector<Plain*>{plain, sealed}));
  EXPECT_EQ(go->GetComponents<Sealed>(), (std::vector<Sealed*>{sealed}));
  EXPECT_EQ(go->GetComponentsInChildren<Sealed>().size(), 2u);
  EXPECT_EQ(go->GetComponent<const Sealed>(), sealed);
  EXPECT_EQ(go->GetComponent<Recorder>(), recorder);
  EXPECT_EQ(FindObjectOfType<Sealed>(), sealed);
  DestroyImmediate(sealed);
  DestroyImmediate(plain);
  EXPECT_EQ(go->GetComponent<Sealed>(), nullptr);
  EXPECT_EQ(go->GetComponent<Plain>(), nullptr);
  ASSERT_NE(go->GetComponentInChildren<Sealed>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Sealed>(), go->GetComponentInChildren<Sealed>()) << "the child's";
  EXPECT_EQ(FindObjectsOfType<Sealed>().size(), 1u);

  // Kinds whose names differ late are told apart as well.
  GameObject* twins = GameObject::Create("Twins");
  auto* sealer = twins->AddComponent<Sealer>();
  EXPECT_EQ(twins->GetComponent<Sealed>(), nullptr);
  auto* twin = twins->AddComponent<Sealed>();
  EXPECT_EQ(twins->GetComponent<Sealer>(), sealer);
  EXPECT_EQ(twins->GetComponent<Sealed>(), twin);
}

// An inactive object hides its whole branch, not the siblings after it; an
// object under an inactive ancestor finds nothing unless inactive ones count.
TEST_F(GameObjectTest, ChildSearchesSkipInactiveBranchesOnly) {
  GameObject* root = GameObject::Create("Root");
  GameObject* hidden = GameObject::Create("Hidden", root);
  GameObject* underHidden = GameObject::Create("UnderHidden", hidden);
  GameObject* shown = GameObject::Create("Shown", root);
  GameObject* underShown = GameObject::Create("UnderShown", shown);
  auto* a = root->AddComponent<Recorder>("a");
  auto* b = hidden->AddComponent<Recorder>("b");
  auto* c = underHidden->AddComponent<Recorder>("c");
  auto* d = shown->AddComponent<Recorder>("d");
  auto* e = shown->AddComponent<Recorder>("e");
  auto* f = underShown->AddComponent<Recorder>("f");
  hidden->SetActive(false);

  using List = std::vector<Recorder*>;
  const struct {
    GameObject* from;
    bool includeInactive;
    List all;
  } cases[] = {
      {root, false, {a, d, e, f}},
      {root, true, {a, b, c, d, e, f}},
      {hidden, false, {}},
      {underHidden, false, {}},
      {underHidden, true, {c}},
      {shown, false, {d, e, f}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(k.from->GetComponentsInChildren<Recorder>(k.includeInactive), k.all)
        << k.from->name() << " " << k.includeInactive;
    EXPECT_EQ(k.from->GetComponentInChildren<Recorder>(k.includeInactive), k.all.empty() ? nullptr : k.all.front())
        << k.from->name() << " " << k.includeInactive;
  }
}

TEST_F(GameObjectTest, InstantiateCopiesTheTreeAndNamesTheCopy) {
  GameObject* tmpl = GameObject::Create("Tips");
  tmpl->set_layer(5);
  tmpl->AddComponent<Recorder>("t")->set_enabled(false);
  GameObject* child = GameObject::Create("Label", tmpl);
  child->SetActive(false);
  child->transform().localPosition = {1, 2, 3};
  Take();

  GameObject* parent = GameObject::Create("Parent");
  GameObject* copy = Instantiate(tmpl, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Tips(Clone)");
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->layer(), 5);
  GameObject* copiedChild = copy->Find("Label");
  ASSERT_NE(copiedChild, nullptr);
  EXPECT_FALSE(copiedChild->activeSelf());
  EXPECT_EQ(copiedChild->transform().localPosition, (Vector3{1, 2, 3}));
  auto* copied = copy->GetComponent<Recorder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, tmpl->GetComponent<Recorder>());
  EXPECT_FALSE(copied->enabled());
  EXPECT_EQ(Take(), (Events{"t.Awake"}));  // the copy's own lifecycle, disabled

  DestroyImmediate(tmpl);
  EXPECT_NE(copy->GetComponent<Recorder>(), nullptr);
}

TEST_F(GameObjectTest, InstantiateRefusesComponentsThatCannotBeCopied) {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> add;
  };
  const Case cases[] = {
      {"no Clone", [](GameObject* go) { go->AddComponent<Plain>(); }},
      {"sliced by an inherited Clone", [](GameObject* go) { go->AddComponent<Derived>(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* tmpl = GameObject::Create("T");
    c.add(GameObject::Create("Inner", tmpl));
    const size_t before = FindObjectsOfType<Component>(true).size();
    LogCapture log;
    EXPECT_EQ(Instantiate(tmpl), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "T/Inner"));
    EXPECT_EQ(FindObjectsOfType<Component>(true).size(), before);
    DestroyImmediate(tmpl);
  }
}

// A blueprint outlives the engine's objects: built after a reset it makes
// the captured tree again, names as they were, under a parent with the
// local place or at the root where the captured root stood.
TEST_F(GameObjectTest, ABlueprintBuildsTheCapturedTreeAfterAReset) {
  GameObject* holder = GameObject::Create("Holder");
  holder->transform().localPosition = {10, 0, 0};
  GameObject* tmpl = GameObject::Create("Tips", holder);
  tmpl->set_layer(5);
  tmpl->set_tag("Grass");
  tmpl->transform().localPosition = {1, 0, 0};
  tmpl->AddComponent<Recorder>("t");
  GameObject* child = GameObject::Create("Label", tmpl);
  child->SetActive(false);
  child->transform().localScale = {2, 2, 2};
  child->AddComponent<Recorder>("c")->set_enabled(false);
  const std::shared_ptr<const Blueprint> blueprint = Blueprint::Capture(*tmpl);
  ASSERT_NE(blueprint, nullptr);
  Engine::Reset();
  Take();

  GameObject* parent = GameObject::Create("Parent");
  parent->transform().localPosition = {0, 5, 0};
  struct Case {
    const char* what;
    GameObject* under;
    Vector3 position;  // in the world
  };
  for (const Case& c : {Case{"under a parent", parent, {1, 5, 0}}, Case{"at the root", nullptr, {11, 0, 0}}}) {
    SCOPED_TRACE(c.what);
    GameObject* made = blueprint->Build(c.under);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Tips");
    EXPECT_EQ(made->parent(), c.under);
    EXPECT_EQ(made->layer(), 5);
    EXPECT_EQ(made->tag(), "Grass");
    EXPECT_EQ(made->transform().position(), c.position);
    GameObject* label = made->Find("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(label->transform().localScale, (Vector3{2, 2, 2}));
    ASSERT_NE(label->GetComponent<Recorder>(), nullptr);
    EXPECT_FALSE(label->GetComponent<Recorder>()->enabled());
    EXPECT_EQ(Take(), (Events{"t.Awake", "t.OnEnable"}));
  }

  GameObject* plain = GameObject::Create("P");
  GameObject::Create("Inner", plain)->AddComponent<Plain>();
  LogCapture log;
  EXPECT_EQ(Blueprint::Capture(*plain), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(GameObjectTest, WorldTransformFollowsParents) {
  GameObject* parent = GameObject::Create("p");
  parent->transform().localPosition = {10, 0, 0};
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().localScale = {2, 2, 2};
  GameObject* child = GameObject::Create("c", parent);
  child->transform().localPosition = {1, 0, 0};
  const Vector3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.z, -2, 1e-5);

  child->SetParent(nullptr);  // keeps its world place
  EXPECT_NEAR(child->transform().localPosition.x, 10, 1e-5);
  EXPECT_NEAR(child->transform().localPosition.z, -2, 1e-5);
  child->SetParent(parent, false);
  EXPECT_NEAR(child->transform().position().x, 6, 1e-4);
  EXPECT_NEAR(child->transform().position().z, -20, 1e-4);

  for (Vector3 e : {Vector3{30, 45, 60}, Vector3{350, 10, 200}, Vector3{0, 0, 0}}) {
    const Vector3 back = Quaternion::Euler(e).eulerAngles();
    const Quaternion a = Quaternion::Euler(e), b = Quaternion::Euler(back);
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
  }
  EXPECT_NEAR(Quaternion::Euler(30, 45, 60).eulerAngles().x, 30, 1e-3);
}

TEST_F(GameObjectTest, ReparentingChangesActivityAndRefusesCycles) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  GameObject* go = GameObject::Create("go");
  go->AddComponent<Recorder>();
  GameObject* kid = GameObject::Create("kid", go);
  Take();
  go->SetParent(hidden);
  EXPECT_EQ(Take(), (Events{"r.OnDisable"}));
  LogCapture log;
  go->SetParent(kid);
  EXPECT_EQ(go->parent(), hidden);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

TEST_F(GameObjectTest, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
  auto* bad = GameObject::Create("bad")->AddComponent<Recorder>("bad");
  bad->onUpdate = [] { throw std::runtime_error("boom"); };
  GameObject::Create("good")->AddComponent<Recorder>("good");
  LogCapture log;
  Engine::RunFrame();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  auto events = Take();
  EXPECT_EQ(events.back(), "good.LateUpdate");
}

// Switches a component from a routine, between the update passes of the
// next frame.
class Switcher : public Component {
 public:
  Routine SwitchNextFrame(std::function<void()> flip) {
    co_await NextFrame();
    flip();
  }
};

// Components switched on or off (or their updates paused and resumed) while
// the update passes run get the hooks of that frame exactly as their place in
// the creation order says; a component that was off for frames before is no
// exception.
TEST_F(GameObjectTest, ComponentsSwitchedDuringTheUpdatePassesUpdateByTheirPlace) {
  struct Case {
    const char* name;
    // Switched off, then a frame run. "^x": x's object made inactive instead
    // (a and a2 share one); "~x": x's updates paused (on: resumed).
    std::vector<const char*> offBefore;
    const char* by;                      // whose Update switches, or "routine"
    std::vector<std::pair<const char*, bool>> switches;
    Events frame;  // the Update and LateUpdate hooks of the frame that switches
  };
  const std::vector<Case> cases = {
      {"a later one on", {"c"}, "a", {{"c", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"}},
      {"an earlier one on", {"a"}, "c", {{"a", true}},
       {"a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"one of the same object on", {"a2"}, "a", {{"a2", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"}},
      {"a later one off", {}, "a", {{"c", false}},
       {"a.Update", "a2.Update", "b.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate"}},
      {"a later one off and on again", {}, "a", {{"c", false}, {"c", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"}},
      {"an earlier and a later one on", {"a", "c"}, "b", {{"a", true}, {"c", true}},
       {"a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      // "-": the switching component destroys itself first.
      {"a later one on by one that is gone", {"c"}, "b", {{"-", false}, {"c", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "c.LateUpdate"}},
      {"on from a routine", {"b"}, "routine", {{"b", true}},
       {"a.Update", "a2.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"}},
      {"off from a routine", {}, "routine", {{"b", false}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "c.LateUpdate"}},
      {"a later one on and off again", {"c"}, "a", {{"c", true}, {"c", false}},
       {"a.Update", "a2.Update", "b.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate"}},
      {"two later ones on, the last first", {"b", "c"}, "a", {{"c", true}, {"b", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"}},
      {"one of the same object on by one that is gone", {"a2"}, "a", {{"-", false}, {"a2", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a2.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"a later object active again", {"^c"}, "b", {{"^c", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"}},
      {"an earlier object active again", {"^a"}, "b", {{"^a", true}},
       {"b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      // Paused ones still get their LateUpdate.
      {"a later one resumed", {"~c"}, "a", {{"~c", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"}},
      {"an earlier one resumed", {"~a"}, "c", {{"~a", true}},
       {"a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"a later one paused", {}, "a", {{"~c", false}},
       {"a.Update", "a2.Update", "b.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"one paused and resumed by itself", {}, "b", {{"~b", false}, {"~b", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"}},
      {"a later one paused and resumed", {}, "a", {{"~c", false}, {"~c", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"}},
      {"resumed from a routine", {"~b"}, "routine", {{"~b", true}},
       {"a.Update", "a2.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"a later paused one switched on stays paused", {"~c", "c"}, "a", {{"c", true}},
       {"a.Update", "a2.Update", "b.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate", "c.LateUpdate"}},
      {"a later one off resumed and switched on", {"~c", "c"}, "a", {{"~c", true}, {"c", true}},
       {"a.Update", "a2.Update", "b.Update", "c.Update", "a.LateUpdate", "a2.LateUpdate", "b.LateUpdate",
        "c.LateUpdate"}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    Engine::Reset();
    std::map<std::string, Recorder*> by;
    GameObject* first = GameObject::Create("first");
    by["a"] = first->AddComponent<Recorder>("a");
    by["a2"] = first->AddComponent<Recorder>("a2");
    by["b"] = GameObject::Create("second")->AddComponent<Recorder>("b");
    by["c"] = GameObject::Create("third")->AddComponent<Recorder>("c");
    auto* switcher = GameObject::Create("switcher")->AddComponent<Switcher>();
    std::map<std::string, Handle<Recorder>> live(by.begin(), by.end());
    auto set = [&](const char* who, bool on) {
      if (who[0] == '^')
        by[who + 1]->gameObject()->SetActive(on);
      else if (who[0] == '~')
        by[who + 1]->SetUpdatePaused(!on);
      else
        by[who]->set_enabled(on);
    };
    Engine::RunFrame();
    for (const char* off : t.offBefore) set(off, false);
    Engine::RunFrame();
    Engine::RunFrame();
    auto flip = [&] {
      for (const auto& [who, on] : t.switches)
        if (std::string(who) == "-")
          DestroyImmediate(by[t.by]);
        else
          set(who, on);
    };
    if (std::string(t.by) == "routine") {
      ASSERT_EQ(t.switches.size(), 1u);
      (void)switcher->StartCoroutine(
          switcher->SwitchNextFrame([&set, &t] { set(t.switches[0].first, t.switches[0].second); }));
    } else {
      // Held here: the switching component may free itself, its hook with it.
      by[t.by]->onUpdate = [&flip] { flip(); };
    }
    Take();
    Engine::RunFrame();
    Events updates;
    for (const std::string& e : Take())
      if (e.ends_with("Update")) updates.push_back(e);
    EXPECT_EQ(updates, t.frame);
    // From the next frame on every enabled one updates, in creation order.
    if (Recorder* switching = live[t.by == std::string("routine") ? "a" : t.by].Get()) switching->onUpdate = nullptr;
    Engine::RunFrame();
    Events next;
    for (const char* name : {"a", "a2", "b", "c"})
      if (live[name] && live[name]->isActiveAndEnabled() && !live[name]->updatePaused())
        next.push_back(std::string(name) + ".Update");
    Events got;
    for (const std::string& e : Take())
      if (e.ends_with(".Update")) got.push_back(e);
    EXPECT_EQ(got, next);
  }
}

// A component destroyed while it is off (or paused) leaves nothing behind for
// the update pass: one made right after it (likely in the memory it had)
// updates once a frame.
TEST_F(GameObjectTest, OneDestroyedWhileOffLeavesNothingBehindForTheUpdates) {
  for (const char* how : {"disabled", "inactive object", "paused", "paused before its start"}) {
    SCOPED_TRACE(how);
    Engine::Reset();
    GameObject* go = GameObject::Create("gone");
    auto* gone = go->AddComponent<Recorder>("gone");
    const std::string off = how;
    if (off == "paused before its start") gone->SetUpdatePaused(true);
    Engine::RunFrame();
    if (off == "inactive object")
      go->SetActive(false);
    else if (off == "disabled")
      gone->set_enabled(false);
    else
      gone->SetUpdatePaused(true);
    Engine::RunFrame();
    DestroyImmediate(go);
    GameObject::Create("new")->AddComponent<Recorder>("new");
    Engine::RunFrame();
    Take();
    Engine::RunFrame();
    EXPECT_EQ(Take(), (Events{"new.Update", "new.LateUpdate"}));
  }
}

// Kinds with only one of the per-frame hooks, and one that adds the other
// to a kind without it.
class Tagged : public Component {
 public:
  explicit Tagged(std::string tag) : tag(std::move(tag)) {}
  std::string tag;

 protected:
  void Note(const char* hook) { g_events.push_back(tag + hook); }
};

class UpdatesOnly : public Tagged {
 public:
  using Tagged::Tagged;

 protected:
  void Update() override { Note(".Update"); }
};

class LateOnly : public Tagged {
 public:
  using Tagged::Tagged;

 protected:
  void LateUpdate() override { Note(".LateUpdate"); }
};

class LateToo : public UpdatesOnly {
 public:
  using UpdatesOnly::UpdatesOnly;

 protected:
  void LateUpdate() override { Note(".LateUpdate"); }
};

// A kind found to lack a hook is not passed for it again; every other kind,
// one derived from it included, still is, from the components made before
// the finding and after it alike.
TEST_F(GameObjectTest, EachKindIsPassedForTheHooksItHas) {
  struct Case {
    const char* name;
    std::vector<const char*> kinds;  // the components made, in order: "u", "l", "ul" (derived), "r", "-"
  };
  const std::vector<Case> cases = {
      {"updates before late ones", {"u", "l", "ul", "r", "-"}},
      {"the derived kind first", {"ul", "u", "-", "l", "r"}},
      {"the kinds without a hook first", {"-", "l", "u", "r", "ul"}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    auto make = [&](const std::string& round) {
      Events frame, late;
      for (size_t i = 0; i < t.kinds.size(); ++i) {
        const std::string kind = t.kinds[i];
        const std::string tag = round + std::to_string(i);
        GameObject* go = GameObject::Create(tag);
        if (kind == "u") go->AddComponent<UpdatesOnly>(tag);
        if (kind == "l") go->AddComponent<LateOnly>(tag);
        if (kind == "ul") go->AddComponent<LateToo>(tag);
        if (kind == "r") go->AddComponent<Recorder>(tag);
        if (kind == "-") go->AddComponent<Plain>();
        if (kind == "u" || kind == "ul" || kind == "r") frame.push_back(tag + ".Update");
        if (kind == "l" || kind == "ul" || kind == "r") late.push_back(tag + ".LateUpdate");
      }
      frame.insert(frame.end(), late.begin(), late.end());
      return frame;
    };
    auto hooks = [&] {
      Events got;
      for (const std::string& e : Take())
        if (e.ends_with("Update")) got.push_back(e);
      return got;
    };
    Engine::Reset();
    const Events first = make("a");
    Engine::RunFrame();  // the first frame finds out which kinds lack a hook
    EXPECT_EQ(hooks(), first);
    Engine::RunFrame();
    EXPECT_EQ(hooks(), first);
    const Events both = make("b");
    Engine::RunFrame();
    // Updates of both rounds, then late updates of both.
    Events want;
    for (const Events* round : {&first, &both})
      for (const std::string& e : *round)
        if (e.ends_with(".Update")) want.push_back(e);
    for (const Events* round : {&first, &both})
      for (const std::string& e : *round)
        if (e.ends_with(".LateUpdate")) want.push_back(e);
    EXPECT_EQ(hooks(), want);
  }
}

// A hook that frees its own object and then throws: the error is still
// logged (the type no longer known) and the frame goes on. One that throws
// and stays is logged with its type.
class SelfFreer : public Component {
 public:
  std::string hook;  // the hook that frees and throws
  bool frees = true;

 protected:
  void Awake() override { SetWantsFixedStep(true); }
  void Start() override { FreeAndThrow("Start"); }
  void Update() override { FreeAndThrow("Update"); }
  void LateUpdate() override { FreeAndThrow("LateUpdate"); }
  void FixedUpdate() override { FreeAndThrow("FixedUpdate"); }

 private:
  void FreeAndThrow(const char* now) {
    if (hook != now) return;
    if (!frees) {
      hook.clear();  // once
      throw std::runtime_error("stays");
    }
    DestroyImmediate(gameObject());
    throw std::runtime_error("gone");
  }
};

TEST_F(GameObjectTest, AHookThatFreesItsOwnObjectAndThrowsIsLogged) {
  for (const bool frees : {true, false}) {
    for (const char* hook : {"Start", "Update", "LateUpdate", "FixedUpdate"}) {
      SCOPED_TRACE(std::string(hook) + (frees ? ", freeing" : ", staying"));
      Engine::Reset();
      auto* freer = GameObject::Create("freer")->AddComponent<SelfFreer>();
      freer->hook = hook;
      freer->frees = frees;
      GameObject::Create("good")->AddComponent<Recorder>("good");
      Take();
      LogCapture log;
      for (int frame = 0; frame < 3 && GameObject::FindInScene("freer"); ++frame) Engine::RunFrame();
      const std::string said = frees ? " of ? threw: gone" : " of " + TypeName<SelfFreer>() + " threw: stays";
      EXPECT_TRUE(log.Contains(LogLevel::Error, hook + said)) << log.Dump();
      EXPECT_EQ(GameObject::FindInScene("freer") != nullptr, !frees);
      EXPECT_EQ(Take().back(), "good.LateUpdate");
    }
  }
}

TEST_F(GameObjectTest, KeptObjectsReportTheirScene) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root);
  LogCapture log;
  DontDestroyOnLoad(child);  // keeps the root, with a warning
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "root"));
  EXPECT_TRUE(root->isPersistent());
  EXPECT_EQ(child->sceneName(), kDontDestroyOnLoadScene);
}

}  // namespace
}  // namespace engine
