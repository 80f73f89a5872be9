// Tags, the fixed step, trigger contacts, ray casts, camera projection and
// the character mover, on a small scene: ground on layer 8, a wall and a
// trigger box.

#include "platform/engine/physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/layout.h"
#include "platform/engine/log.h"
#include "platform/engine/nav_mesh.h"
#include "platform/engine/routine.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world_kinds.h"

namespace engine {
namespace {

constexpr int kMapLayer = 8;

BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0,
                 bool trigger = false) {
  GameObject* go = GameObject::Create(name);
  go->set_layer(layer);
  go->transform().localPosition = position;
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return box;
}

// Records the contacts its object's colliders get, with the game time and
// whether it fell on a fixed step.
class Sensor : public Component, public TriggerListener {
 public:
  ENGINE_CLONEABLE(Sensor)
  std::vector<std::string> log;
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider& other) {
    const double steps = Time::timeAsDouble() / 0.02;
    const bool onStep = std::abs(steps - std::round(steps)) < 1e-6;
    log.push_back(std::string(what) + " " + other.gameObject()->name() + " " +
                  other.gameObject()->tag() + " " + std::to_string(other.gameObject()->layer()) +
                  (onStep ? "" : " (off step)"));
  }
};

// Walks its controller along +x at a speed, each frame.
class Walker : public Component {
 public:
  ENGINE_CLONEABLE(Walker)
  float speed = 6;
  Walker() { SetWantsEveryFrame(true); }
  void Update() override { gameObject()->GetComponent<CharacterController>()->SimpleMove({speed, 0, 0}); }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Application::set_targetFrameRate(30);
    ground_ = Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, kMapLayer);
    ground_->gameObject()->set_tag("Ground");
  }
  void TearDown() override { Engine::Reset(); }

  // A capsule standing on the ground at x, with a sensor and a walker.
  CharacterController* Trainer(float x) {
    GameObject* go = GameObject::Create("Player");
    go->set_layer(11);
    go->set_tag("Player");
    go->transform().localPosition = {x, 0, 0};
    auto* cc = go->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.6f;
    cc->center = {0, 0.8f, 0};
    cc->Move({0, -1, 0});
    go->AddComponent<Sensor>();
    return cc;
  }

  BoxCollider* ground_ = nullptr;
};

TEST_F(WorldTest, TagsComeFromLayoutsAndSurviveCopies) {
  GameObject* tile = Layout::Build(R"({"name": "Grass_01", "tag": "Grass", "layer": 8})", "tile.json");
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(tile->CompareTag("Grass"));
  GameObject* copy = Instantiate(tile);
  EXPECT_EQ(copy->name(), "Grass_01(Clone)");
  EXPECT_EQ(copy->tag(), "Grass");
  EXPECT_EQ(GameObject::Create("Plain")->tag(), "Untagged");
  EXPECT_EQ(GameObject::FindWithTag("Ground"), ground_->gameObject());
  EXPECT_EQ(Layout::Build(R"({"name": "Bad", "tag": 3})", "bad.json"), nullptr);
}

TEST_F(WorldTest, TileTemplatesCarryWorldComponents) {
  RegisterWorldComponentKinds();
  GameObject* tree = Layout::Build(R"({"name": "Tree_Oak_01", "tag": "Tree", "layer": 8,
    "position": [4, 0, 2], "components": [
      {"kind": "BoxCollider3D", "center": [0, 1, 0], "size": [1, 2, 1], "enabled": false},
      {"kind": "MeshRenderer", "subMeshes": [{"vertices": 1200, "material": "Bark"}]}]})",
                                   "tree.json");
  ASSERT_NE(tree, nullptr);
  GameObject* copy = Instantiate(tree);
  auto* box = copy->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(box->size, (Vector3{1, 2, 1}));
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->vertexCount(), 1200);
  RaycastHit hit;  // a switched-off collider is not there
  ASSERT_TRUE(Physics::Raycast(Ray({4, 5, 2}, {0, -1, 0}), &hit, 100, 1 << 8));
  EXPECT_EQ(hit.collider, ground_);
  box->set_enabled(true);
  ASSERT_TRUE(Physics::Raycast(Ray({4, 5, 2}, {0, -1, 0}), &hit, 100, 1 << 8));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.point.y, 2, 1e-5f);
  GameObject* agentGo = Layout::Build(R"({"name": "Player", "components": [
      {"kind": "CharacterController", "radius": 0.4, "height": 1.6, "center": [0, 0.8, 0]},
      {"kind": "NavMeshAgent", "speed": 6, "enabled": false}]})", "player.json");
  ASSERT_NE(agentGo, nullptr);
  EXPECT_FLOAT_EQ(agentGo->GetComponent<CharacterController>()->radius, 0.4f);
  EXPECT_FALSE(agentGo->GetComponent<NavMeshAgent>()->enabled());
}

TEST_F(WorldTest, WorldNumbersOutOfRangeRejectTheLayout) {
  RegisterWorldComponentKinds();
  for (const char* component : {
           R"({"kind": "CapsuleCollider", "radius": 1e39})",
           R"({"kind": "NavMeshAgent", "speed": -1e300})",
           R"({"kind": "MeshRenderer", "subMeshes": [{"vertices": 3.6e64}]})",
       }) {
    SCOPED_TRACE(component);
    LogCapture log;
    EXPECT_EQ(Layout::Build(std::string(R"({"name": "W", "components": [)") + component + "]}", "big.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "out of range")) << log.Dump();
  }
}

// A quiet poll elsewhere never lets the pump skip the frames fixed steps
// run in, and a component that stops asking lets the quiet skip resume.
TEST_F(WorldTest, QuietPollsDoNotSkipFixedSteps) {
  struct Stepper : Component {
    int steps = 0;
    Stepper() { SetWantsFixedStep(true); }
    void FixedUpdate() override { ++steps; }
    static Routine Idle(bool* done) { co_await PollUntil([=] { return *done; }); }
  };
  bool done = false;
  auto* s = GameObject::Create("Stepper")->AddComponent<Stepper>();
  s->StartCoroutine(Stepper::Idle(&done));
  Engine::RunFor(1.0);
  EXPECT_EQ(s->steps, 50);
  s->SetWantsFixedStep(false);
  const auto framesBefore = Engine::Counters().frames;
  Engine::RunFor(1.0);
  EXPECT_EQ(s->steps, 50);
  EXPECT_LT(Engine::Counters().frames - framesBefore, 10u);  // quiet again: frames skipped
}

TEST_F(WorldTest, FixedStepsKeepTheirRateAndAreCappedPerFrame) {
  struct Stepper : Component {
    int steps = 0;
    std::vector<float> deltas;
    Stepper() { SetWantsFixedStep(true); }
    void FixedUpdate() override {
      ++steps;
      deltas.push_back(Time::deltaTime());
    }
  };
  auto* s = GameObject::Create("Stepper")->AddComponent<Stepper>();
  Engine::RunFor(1.0);
  EXPECT_EQ(s->steps, 50);
  EXPECT_FLOAT_EQ(s->deltas.front(), 0.02f);
  EXPECT_NEAR(Time::fixedTime(), 1.0f, 1e-6f);

  // A frame of half a second is owed 25 steps; it runs the cap and drops the rest.
  Application::set_targetFrameRate(2);
  s->steps = 0;
  Engine::RunFrame();
  EXPECT_EQ(s->steps, Time::kMaxFixedStepsPerFrame);
  Engine::RunFrame();
  EXPECT_EQ(s->steps, 2 * Time::kMaxFixedStepsPerFrame);
  EXPECT_NEAR(Time::fixedTime(), Time::time(), 0.02f);
}

// Fixed time moves the same whether or not anything runs at fixed steps,
// through short frames and through capped long ones.
TEST_F(WorldTest, FixedTimeIsCountedAlikeWithAndWithoutFixedStepHooks) {
  struct Stepper : Component {
    Stepper() { SetWantsFixedStep(true); }
    void FixedUpdate() override {}
  };
  auto run = [] {
    std::vector<float> fixed;
    for (int fps : {30, 2, 7, 60, 5, 13, 1, 45}) {
      Application::set_targetFrameRate(fps);
      for (int i = 0; i < 5; ++i) {
        Engine::RunFrame();
        fixed.push_back(Time::fixedTime());
      }
    }
    return fixed;
  };
  Engine::Reset();  // no ground collider either
  const std::vector<float> without = run();
  Engine::Reset();
  GameObject::Create("Stepper")->AddComponent<Stepper>();
  EXPECT_EQ(run(), without);
}

TEST_F(WorldTest, CapsuleThroughTriggerGetsOneEnterAndOneExitOnFixedSteps) {
  BoxCollider* grass = Box("GrassPatch", {3, 0.5f, 0}, {1, 1, 2}, kMapLayer, true);
  grass->gameObject()->set_tag("Grass");
  auto* grassSensor = grass->gameObject()->AddComponent<Sensor>();
  CharacterController* cc = Trainer(0);
  cc->gameObject()->AddComponent<Walker>();
  // A trigger of its own, under it: a mover never meets its own parts.
  auto* own = GameObject::Create("TalkArea", cc->gameObject())->AddComponent<BoxCollider>();
  own->isTrigger = true;
  own->size = {2, 2, 2};
  Engine::RunFor(1.5);  // from x 0 to 9: in at about 2.1, out at about 3.9
  auto* sensor = cc->gameObject()->GetComponent<Sensor>();
  EXPECT_EQ(sensor->log, (std::vector<std::string>{"enter GrassPatch Grass 8", "exit GrassPatch Grass 8"}));
  EXPECT_EQ(grassSensor->log, (std::vector<std::string>{"enter Player Player 11", "exit Player Player 11"}));
  EXPECT_EQ(Physics::ContactCount(), 0);
}

TEST_F(WorldTest, ContactsEndWhenEitherSideGoes) {
  struct Case {
    const char* name;
    void (*end)(BoxCollider* trigger, CharacterController* mover);
    bool moverHearsExit;
  };
  const Case cases[] = {
      {"trigger disabled", [](BoxCollider* t, CharacterController*) { t->set_enabled(false); }, true},
      {"trigger object hidden", [](BoxCollider* t, CharacterController*) { t->gameObject()->SetActive(false); }, true},
      {"trigger destroyed", [](BoxCollider* t, CharacterController*) { DestroyImmediate(t->gameObject()); }, true},
      {"mover disabled", [](BoxCollider*, CharacterController* m) { m->set_enabled(false); }, true},
      {"mover destroyed", [](BoxCollider*, CharacterController* m) { DestroyImmediate(m->gameObject()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    BoxCollider* trigger = Box("Portal", {0, 0.5f, 0}, {2, 1, 2}, kMapLayer, true);
    auto* triggerSensor = trigger->gameObject()->AddComponent<Sensor>();
    CharacterController* mover = Trainer(0);
    Handle<Sensor> moverSensor(mover->gameObject()->GetComponent<Sensor>());
    Engine::RunFor(0.1);
    ASSERT_EQ(Physics::ContactCount(), 1);
    c.end(trigger, mover);
    EXPECT_EQ(Physics::ContactCount(), 0);
    if (c.moverHearsExit) {
      EXPECT_EQ(moverSensor->log.back(), "exit Portal Untagged 8");
    }
    if (std::string(c.name).starts_with("mover")) {
      EXPECT_EQ(triggerSensor->log.back(), "exit Player Player 11");
    }
    Engine::RunFor(0.1);  // nothing comes back
    EXPECT_EQ(Physics::ContactCount(), 0);
  }
}

// Writes the contacts of its object's colliders to a journal shared by
// every object in the scene, as "<object> enter <other object>"; the hooks
// run after the line is written.
class Journal : public Component, public TriggerListener {
 public:
  ENGINE_CLONEABLE(Journal)
  std::vector<std::string>* out = nullptr;
  std::function<void(Collider&)> afterEnter, afterExit;
  void OnTriggerEnter(Collider& other) override {
    Note("enter", other);
    if (afterEnter) afterEnter(other);
  }
  void OnTriggerExit(Collider& other) override {
    Note("exit", other);
    if (afterExit) afterExit(other);
  }

 private:
  void Note(const char* what, Collider& other) {
    if (out) out->push_back(name() + " " + what + " " + other.gameObject()->name());
  }
};

class ContactJournalTest : public WorldTest {
 protected:
  template <class C = BoxCollider>
  C* Add(const std::string& name, Vector3 position, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().localPosition = position;
    auto* c = go->AddComponent<C>();
    c->isTrigger = trigger;
    go->AddComponent<Journal>()->out = &journal_;
    return c;
  }
  // The journal since the last look.
  std::vector<std::string> Take() { return std::exchange(journal_, {}); }
  std::vector<std::string> journal_;
};

// A contact that ends as one side goes begins again when it comes back.
TEST_F(ContactJournalTest, ContactsComeBackWithTheColliderThatWent) {
  struct Case {
    const char* name;
    void (*go)(BoxCollider*& trigger, BoxCollider* mover);
    void (*back)(BoxCollider*& trigger, BoxCollider* mover);
  };
  const Case cases[] = {
      {"trigger disabled", [](BoxCollider*& t, BoxCollider*) { t->set_enabled(false); },
       [](BoxCollider*& t, BoxCollider*) { t->set_enabled(true); }},
      {"trigger object deactivated", [](BoxCollider*& t, BoxCollider*) { t->gameObject()->SetActive(false); },
       [](BoxCollider*& t, BoxCollider*) { t->gameObject()->SetActive(true); }},
      {"trigger collider destroyed, a new one added",
       [](BoxCollider*& t, BoxCollider*) { DestroyImmediate(t); },
       [](BoxCollider*& t, BoxCollider*) {
         t = GameObject::FindInScene("Portal")->AddComponent<BoxCollider>();
         t->isTrigger = true;
       }},
      {"trigger destroyed at the end of the frame, a new one added",
       [](BoxCollider*& t, BoxCollider*) { Destroy(t); },
       [](BoxCollider*& t, BoxCollider*) {
         t = GameObject::FindInScene("Portal")->AddComponent<BoxCollider>();
         t->isTrigger = true;
       }},
      {"mover disabled", [](BoxCollider*&, BoxCollider* m) { m->set_enabled(false); },
       [](BoxCollider*&, BoxCollider* m) { m->set_enabled(true); }},
      {"mover no longer kinematic", [](BoxCollider*&, BoxCollider* m) { m->isKinematic = false; },
       [](BoxCollider*&, BoxCollider* m) { m->isKinematic = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    journal_.clear();
    BoxCollider* trigger = Add("Portal", {0, 0.5f, 0}, true);
    BoxCollider* mover = Add("Cart", {0.5f, 0.5f, 0});
    mover->isKinematic = true;
    Engine::RunFor(0.1);
    ASSERT_EQ(Take(), (std::vector<std::string>{"Cart enter Portal", "Portal enter Cart"}));
    c.go(trigger, mover);
    Engine::RunFor(0.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Cart exit Portal", "Portal exit Cart"}));
    EXPECT_EQ(Physics::ContactCount(), 0);
    c.back(trigger, mover);
    Engine::RunFor(0.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Cart enter Portal", "Portal enter Cart"}));
    EXPECT_EQ(Physics::ContactCount(), 1);
  }
}

// A field of 400 trigger patches, 2 wide and 4 apart, made column by column
// from the far end (so creation order is not the order along x), and three
// movers: a 3-wide cart, a pet an agent moves and a kinematic trigger kite.
// Each step moves or changes them; only the overlapping pairs meet, ordered
// as the rules say: exits first, in the order the contacts began; then
// enters by mover, then by the other collider, each in creation order; the
// mover's side hears first.
TEST_F(ContactJournalTest, AmongManyCollidersOnlyOverlappingPairsMeetInOrder) {
  for (int col = 19; col >= 0; --col)
    for (int row = 0; row < 20; ++row)
      Add("Patch_" + std::to_string(col) + "_" + std::to_string(row), {4.0f * col, 0.5f, 4.0f * row}, true)
          ->size = {2, 1, 2};
  const Vector3 away{-50, 0.5f, -50};
  BoxCollider* cart = Add("Cart", away);
  cart->isKinematic = true;
  cart->size = {3, 1, 3};
  auto* pet = Add<CapsuleCollider>("Pet", away);
  pet->center = {0, 1, 0};
  auto* agent = pet->gameObject()->AddComponent<NavMeshAgent>();
  BoxCollider* kite = Add("Kite", away + Vector3{0, 0, -10}, true);
  kite->isKinematic = true;
  auto place = [](Collider* c, Vector3 at) { c->transform().localPosition = at; };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expect;
  };
  const Step steps[] = {
      {"cart onto one patch", [&] { place(cart, {40, 0.5f, 40}); },
       {"Cart enter Patch_10_10", "Patch_10_10 enter Cart"}},
      {"cart onto a corner of four, one of them enabled again meanwhile",
       [&] {
         auto* p = GameObject::FindInScene("Patch_11_11")->GetComponent<BoxCollider>();
         p->set_enabled(false);
         p->set_enabled(true);
         place(cart, {42, 0.5f, 42});
       },
       {"Cart enter Patch_11_10", "Patch_11_10 enter Cart", "Cart enter Patch_11_11", "Patch_11_11 enter Cart",
        "Cart enter Patch_10_11", "Patch_10_11 enter Cart"}},
      {"cart off the field", [&] { place(cart, {40, 0.5f, -10}); },
       {"Cart exit Patch_10_10", "Patch_10_10 exit Cart", "Cart exit Patch_11_10", "Patch_11_10 exit Cart",
        "Cart exit Patch_11_11", "Patch_11_11 exit Cart", "Cart exit Patch_10_11", "Patch_10_11 exit Cart"}},
      {"pet and kite onto one patch and each other",
       [&] {
         place(pet, {8, 0, 8});
         place(kite, {8.8f, 0.6f, 8});
       },
       {"Pet enter Patch_2_2", "Patch_2_2 enter Pet", "Pet enter Kite", "Kite enter Pet", "Kite enter Patch_2_2",
        "Patch_2_2 enter Kite"}},
      {"pet's agent disabled: the pet stands still, the kite still moves",
       [&] { agent->set_enabled(false); }, {"Pet exit Patch_2_2", "Patch_2_2 exit Pet"}},
      {"kite no longer kinematic: nothing moves there", [&] { kite->isKinematic = false; },
       {"Pet exit Kite", "Kite exit Pet", "Kite exit Patch_2_2", "Patch_2_2 exit Kite"}},
      {"pet's agent enabled again", [&] { agent->set_enabled(true); },
       {"Pet enter Patch_2_2", "Patch_2_2 enter Pet", "Pet enter Kite", "Kite enter Pet"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    Engine::RunFor(0.1);
    EXPECT_EQ(Take(), step.expect);
  }
  EXPECT_EQ(Physics::ContactCount(), 2);
}

// Handlers that change the scene while a step tells its contacts.
TEST_F(ContactJournalTest, HandlersMayTakeCollidersAwayMidStep) {
  // Entering the new trigger, the mover's handler switches the old one off:
  // the new trigger still hears its enter.
  BoxCollider* oldPatch = Add("OldPatch", {0, 0.5f, 0}, true);
  BoxCollider* newPatch = Add("NewPatch", {2, 0.5f, 0}, true);
  BoxCollider* cart = Add("Cart", {-0.5f, 0.5f, 0});
  cart->isKinematic = true;
  Engine::RunFor(0.1);
  ASSERT_EQ(Take(), (std::vector<std::string>{"Cart enter OldPatch", "OldPatch enter Cart"}));
  cart->gameObject()->GetComponent<Journal>()->afterEnter = [&](Collider& other) {
    if (&other == newPatch) oldPatch->set_enabled(false);
  };
  cart->transform().localPosition = {1, 0.5f, 0};
  Engine::RunFor(0.1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Cart enter NewPatch", "Cart exit OldPatch", "OldPatch exit Cart",
                                              "NewPatch enter Cart"}));
  EXPECT_EQ(Physics::ContactCount(), 1);

  // Leaving the new trigger for a third, the exit handler destroys the
  // third: it is met by no one.
  GameObject* third = Add("ThirdPatch", {4, 0.5f, 0}, true)->gameObject();
  newPatch->gameObject()->GetComponent<Journal>()->afterExit = [&](Collider&) { DestroyImmediate(third); };
  cart->transform().localPosition = {3.6f, 0.5f, 0};
  Engine::RunFor(0.1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Cart exit NewPatch", "NewPatch exit Cart"}));
  EXPECT_EQ(Physics::ContactCount(), 0);
}

TEST_F(WorldTest, KinematicBoxMeetsARotatedTriggerByItsTrueShape) {
  BoxCollider* bar = Box("Bar", {0, 0.5f, 0}, {1, 1, 4}, 0, true);
  bar->transform().SetLocalEulerAngles({0, 45, 0});  // along the x = z diagonal
  BoxCollider* crate = Box("Crate", {1.2f, 0.5f, -1.2f}, {0.5f, 0.5f, 0.5f});
  crate->isKinematic = true;
  auto* sensor = crate->gameObject()->AddComponent<Sensor>();
  EXPECT_TRUE(crate->bounds().Intersects(bar->bounds()));  // inside its world bounds only
  EXPECT_FALSE(Physics::Overlap(*crate, *bar));
  Engine::RunFor(0.1);
  EXPECT_TRUE(sensor->log.empty());
  crate->transform().localPosition = {1.2f, 0.5f, 1.2f};
  Engine::RunFor(0.1);
  EXPECT_EQ(sensor->log, std::vector<std::string>{"enter Bar Untagged 0"});
}

TEST_F(WorldTest, AgentWarpedOutOfATriggerGetsItsExitAtOnce) {
  BoxCollider* trigger = Box("Npc", {0, 0.5f, 0}, {2, 1, 2}, kMapLayer, true);
  GameObject* pet = GameObject::Create("Pet");
  pet->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
  auto* sensor = pet->AddComponent<Sensor>();
  auto* agent = pet->AddComponent<NavMeshAgent>();
  ASSERT_TRUE(NavMesh::Build());
  Engine::RunFor(0.1);
  ASSERT_EQ(sensor->log, std::vector<std::string>{"enter Npc Untagged 8"});
  ASSERT_TRUE(agent->Warp({10, 0, 10}));
  EXPECT_EQ(sensor->log.back(), "exit Npc Untagged 8");
  EXPECT_EQ(Physics::ContactCount(), 0);
  EXPECT_FALSE(agent->Warp({500, 0, 0}));  // off the grid: stays
  EXPECT_NEAR(pet->transform().position().x, 10, 1e-5f);
  (void)trigger;
}

TEST_F(WorldTest, ScreenPointOfAGroundPointCastsARayThatHitsIt) {
  GameObject* camGo = GameObject::Create("FollowCamera");
  camGo->transform().localPosition = {0, 10, -13};
  camGo->transform().SetLocalEulerAngles({40, 0, 0});
  auto* cam = camGo->AddComponent<Camera>();
  const Vector3 target{3, 0, 2};
  const Vector3 screen = cam->WorldToScreenPoint(target);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(*cam, screen, &hit, 1000, 1 << kMapLayer));
  EXPECT_NEAR(hit.point.x, target.x, 1e-3f);
  EXPECT_NEAR(hit.point.y, target.y, 1e-3f);
  EXPECT_NEAR(hit.point.z, target.z, 1e-3f);
  EXPECT_EQ(hit.collider, ground_);

  // A box on layer 9 in the way: the map's mask passes it, its own finds it.
  BoxCollider* crate = Box("Crate", {3, 0.5f, 2}, {1, 1, 1}, 9);
  ASSERT_TRUE(Physics::Raycast(*cam, screen, &hit, 1000, 256));
  EXPECT_EQ(hit.collider, ground_);
  ASSERT_TRUE(Physics::Raycast(*cam, screen, &hit, 1000, 1 << 9));
  EXPECT_EQ(hit.collider, crate);
  EXPECT_LT(hit.distance, Vector3::Distance(cam->ScreenPointToRay(screen).origin, target));
  // Too short, a disabled camera, a point outside its viewport: nothing.
  EXPECT_FALSE(Physics::Raycast(*cam, screen, &hit, 5, 256));
  cam->rect = {0, 0, 0.5f, 1};
  const Vector3 right{Screen::width() / 2.0f - 10, 0, 0};
  EXPECT_FALSE(Physics::Raycast(*cam, right, &hit));
  cam->rect = {0, 0, 1, 1};
  cam->set_enabled(false);
  EXPECT_FALSE(Physics::Raycast(*cam, screen, &hit));
}

TEST_F(WorldTest, ProjectionsRoundTrip) {
  GameObject* camGo = GameObject::Create("Camera");
  camGo->transform().localPosition = {1, 5, -8};
  camGo->transform().SetLocalEulerAngles({30, 20, 0});
  auto* cam = camGo->AddComponent<Camera>();
  cam->rect = {0.25f, 0, 0.5f, 1};
  for (bool ortho : {false, true}) {
    SCOPED_TRACE(ortho ? "orthographic" : "perspective");
    cam->orthographic = ortho;
    const Vector3 p{2, 1, 4};
    const Vector3 v = cam->WorldToViewportPoint(p);
    const Vector3 back = cam->ViewportToWorldPoint(v);
    EXPECT_NEAR(Vector3::Distance(back, p), 0, 1e-4f);
    const Vector3 s = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(Vector3::Distance(cam->ScreenToWorldPoint(s), p), 0, 1e-4f);
    // The camera's centre is the middle of its rectangle of the screen.
    const Vector3 mid = cam->ViewportToScreenPoint({0.5f, 0.5f, 0});
    EXPECT_FLOAT_EQ(mid.x, 0);
    EXPECT_FLOAT_EQ(mid.y, 0);
  }
  cam->orthographic = false;
  const Vector3 ahead = camGo->transform().position() + camGo->transform().rotation() * Vector3{0, 0, 10};
  const Vector3 v = cam->WorldToViewportPoint(ahead);
  EXPECT_NEAR(v.x, 0.5f, 1e-5f);
  EXPECT_NEAR(v.y, 0.5f, 1e-5f);
  EXPECT_NEAR(v.z, 10, 1e-4f);
}

TEST_F(WorldTest, QueriesOnAnEmptySceneFindNothing) {
  Engine::Reset();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), &hit));
  EXPECT_TRUE(Physics::RaycastAll(Ray({0, 10, 0}, {0, -1, 0})).empty());
  EXPECT_FALSE(Physics::Raycast(Ray({0, 10, 0}, {0, 0, 0}), &hit));  // no direction
  EXPECT_FALSE(NavMesh::Build());
  EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(NavMesh::RandomPoint({0, 0, 0}, 10, nullptr));
  EXPECT_EQ(Camera::main(), nullptr);
  Engine::RunFor(0.1);
  EXPECT_EQ(Physics::ContactCount(), 0);
}

TEST_F(WorldTest, RaysStartingInsideAColliderPassItAndHitCapsules) {
  CharacterController* cc = Trainer(0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({-5, 0.8f, 0}, {1, 0, 0}), &hit));
  EXPECT_EQ(hit.collider, cc);
  EXPECT_NEAR(hit.point.x, -0.4f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
  // From inside the ground, down: the ground is not hit.
  EXPECT_FALSE(Physics::Raycast(Ray({0, -0.5f, 0}, {0, -1, 0}), &hit));
  // Layer 2 (ignore ray casts) is passed unless asked for.
  cc->gameObject()->set_layer(Physics::kIgnoreRaycastLayer);
  EXPECT_FALSE(Physics::Raycast(Ray({-5, 0.8f, 0}, {1, 0, 0}), &hit));
  EXPECT_TRUE(Physics::Raycast(Ray({-5, 0.8f, 0}, {1, 0, 0}), &hit, 100, Physics::AllLayers));
}

TEST_F(WorldTest, MoverWalksAtItsSpeedStopsAtTheWallAndLands) {
  Box("airwall", {10.5f, 1, 0}, {1, 2, 10});
  CharacterController* cc = Trainer(0);
  ASSERT_TRUE(cc->isGrounded());
  cc->gameObject()->AddComponent<Walker>();
  Engine::RunFor(1.0);
  EXPECT_NEAR(cc->transform().position().x, 6, 1e-3f);
  EXPECT_NEAR(cc->transform().position().y, 0, 1e-4f);
  EXPECT_TRUE(cc->isGrounded());
  Engine::RunFor(1.0);
  EXPECT_NEAR(cc->transform().position().x, 9.6f, 1e-3f);  // the wall's face less the radius
  EXPECT_TRUE(cc->collisionFlags() & CharacterController::Sides);

  // Lifted high, a long fall lands on the ground.
  cc->gameObject()->GetComponent<Walker>()->set_enabled(false);
  cc->transform().localPosition = {2, 100, 3};
  const int flags = cc->Move({0, -1000, 0});
  EXPECT_TRUE(flags & CharacterController::Below);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform().position().y, 0, 1e-4f);
  // Off the ground's edge it falls.
  cc->transform().localPosition = {30, 0, 0};
  cc->Move({0, -1, 0});
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_NEAR(cc->transform().position().y, -1, 1e-5f);
}

TEST_F(WorldTest, MoverClimbsLowStepsAndSlidesAlongWalls) {
  Box("Step", {3, 0.1f, 0}, {2, 0.2f, 2});
  Box("Wall", {0, 1, 2}, {10, 2, 1});
  CharacterController* cc = Trainer(0);
  cc->Move({3, -0.1f, 0});
  EXPECT_NEAR(cc->transform().position().y, 0.2f, 1e-4f);
  cc->Move({0.9f, -0.1f, 0});
  EXPECT_NEAR(cc->transform().position().x, 3.9f, 1e-4f);
  EXPECT_NEAR(cc->transform().position().y, 0.2f, 1e-4f);  // still over the step's edge
  // Into the wall at a slant: stops against it in z, keeps going in x.
  cc->transform().localPosition = {-3, 0, 0};
  cc->Move({2, -0.1f, 3});
  EXPECT_NEAR(cc->transform().position().x, -1, 1e-4f);
  EXPECT_NEAR(cc->transform().position().z, 1.1f, 1e-3f);
}

}  // namespace
}  // namespace engine
