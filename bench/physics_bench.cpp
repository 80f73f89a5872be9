// Trigger contacts at the fixed step over a field of 10, 100 and 1,000
// colliders, on one core: the cost of a step and of a step per collider,
// which should stay about the same from 100 to 1,000 colliders.
//
// The field grows with the count (about one collider per 36 square units),
// so few overlap: a tenth are movers (kinematic boxes, character capsules
// and capsules moved by an agent) that circle about their start each frame,
// three tenths are trigger patches that listen for contacts and the rest
// are solid stones. The driver places the movers itself, so only the step's
// own work is measured, not the character sweeps. The pump runs one frame per
// fixed step (50 frames a second).
//
// Counters: the time of a step and per collider, and the enters and exits,
// per step and in all. The runs of a fixed number of steps make the same
// enters and exits with any implementation of the same rules.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/application.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/nav_mesh.h"
#include "platform/engine/physics.h"
#include "platform/engine/scheduler.h"

namespace {

using engine::Vector3;

std::int64_t g_enters = 0;
std::int64_t g_exits = 0;

class Tally : public engine::Component, public engine::TriggerListener {
 public:
  ENGINE_CLONEABLE(Tally)
  void OnTriggerEnter(engine::Collider&) override { ++g_enters; }
  void OnTriggerExit(engine::Collider&) override { ++g_exits; }
};

// Moves each mover on a circle about its start, every frame.
class Driver : public engine::Component {
 public:
  ENGINE_CLONEABLE(Driver)
  struct Track {
    engine::Transform* transform;
    Vector3 start;
    float radius, rate, phase;
  };
  std::vector<Track> tracks;
  Driver() { SetWantsEveryFrame(true); }
  void Update() override {
    const float t = engine::Time::time();
    for (const Track& k : tracks) {
      const float a = k.phase + k.rate * t;
      k.transform->localPosition = k.start + Vector3{k.radius * std::cos(a), 0, k.radius * std::sin(a)};
    }
  }
};

// A fixed little generator, so every build sees the same field.
struct Lcg {
  std::uint64_t state;
  float Next() {  // [0, 1)
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

void BuildField(int count) {
  Lcg rng{static_cast<std::uint64_t>(count) * 7919u + 1};
  const float side = 6.0f * std::sqrt(static_cast<float>(count));
  auto spot = [&](float y) { return Vector3{rng.Range(0, side), y, rng.Range(0, side)}; };
  auto* driver = engine::GameObject::Create("Driver")->AddComponent<Driver>();
  for (int i = 0; i < count; ++i) {
    const int kind = i % 10;
    if (kind == 0) {
      const int moverKind = (i / 10) % 4;
      engine::GameObject* go = engine::GameObject::Create("Mover");
      go->transform().localPosition = spot(0);
      go->AddComponent<Tally>();
      if (moverKind == 0 || moverKind == 1) {
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isKinematic = true;
        box->size = {1, 1, 1};
        box->center = {0, 0.5f, 0};
      } else if (moverKind == 2) {
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.6f;
        cc->center = {0, 0.8f, 0};
      } else {
        go->AddComponent<engine::CapsuleCollider>()->center = {0, 1, 0};
        go->AddComponent<engine::NavMeshAgent>();
      }
      driver->tracks.push_back({&go->transform(), go->transform().localPosition, rng.Range(1, 4),
                                rng.Range(0.5f, 2), rng.Range(0, 6.28f)});
    } else if (kind <= 3) {
      engine::GameObject* go = engine::GameObject::Create("Patch");
      go->transform().localPosition = spot(0.5f);
      auto* box = go->AddComponent<engine::BoxCollider>();
      box->isTrigger = true;
      box->size = {rng.Range(1, 3), 1, rng.Range(1, 3)};
      go->AddComponent<Tally>();
    } else {
      engine::GameObject* go = engine::GameObject::Create("Stone");
      go->transform().localPosition = spot(0.5f);
      go->transform().SetLocalEulerAngles({0, rng.Range(0, 90), 0});
      go->AddComponent<engine::BoxCollider>()->size = {rng.Range(0.5f, 2), 1, rng.Range(0.5f, 2)};
    }
  }
}

void BM_TriggerStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::Debug::SetLevel(engine::LogLevel::Warning);
  engine::Engine::Reset();
  engine::Application::set_targetFrameRate(50);
  BuildField(count);
  engine::Engine::RunFor(1.0);  // started, and the first contacts made
  const std::int64_t enters = g_enters, exits = g_exits;
  const double fixedBefore = engine::Time::fixedTime();
  for (auto _ : state) engine::Engine::RunFrame();
  const double steps = std::round((engine::Time::fixedTime() - fixedBefore) / engine::Time::fixedDeltaTime);
  using benchmark::Counter;
  state.counters["step"] = Counter(steps, Counter::kIsRate | Counter::kInvert);
  state.counters["per_collider"] = Counter(steps * count, Counter::kIsRate | Counter::kInvert);
  state.counters["steps_per_frame"] = Counter(steps / static_cast<double>(std::max<std::int64_t>(1, state.iterations())));
  state.counters["enters_per_step"] = Counter(static_cast<double>(g_enters - enters) / std::max(1.0, steps));
  state.counters["exits_per_step"] = Counter(static_cast<double>(g_exits - exits) / std::max(1.0, steps));
  state.counters["enters"] = Counter(static_cast<double>(g_enters - enters));
  state.counters["exits"] = Counter(static_cast<double>(g_exits - exits));
  engine::Engine::Reset();
  engine::Debug::SetLevel(engine::LogLevel::Info);
}

}  // namespace

BENCHMARK(BM_TriggerStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
// The same field for 250 steps: compare the enters and exits.
BENCHMARK(BM_TriggerStep)->Name("BM_TriggerStep_250Steps")->Arg(100)->Arg(1000)->Iterations(250)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
