/*
 * Checks the state machine through the order of calls that test states and owners write to a log,
 * and checks telegrams by what test entities record on delivery. The state machine tests need only
 * a stack-allocated owner, machine and states. The messaging tests run on the engine: a fixture
 * resets it around each test, entities register themselves as they wake, and frames are stepped by
 * hand so that delayed telegrams fall due on the engine's clock. Deliveries from all the entities
 * go to one shared list, which shows their order across receivers.
 */
#include "client/core/qv_state_machine.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/qv_entity_messaging.h"
#include "platform/engine/engine.h"

namespace {

using MyStateMachine::BaseGameEntity;
using MyStateMachine::EntityManager;
using MyStateMachine::EntityMessageDispatcher;
using MyStateMachine::EntityMessageManager;
using MyStateMachine::State;
using MyStateMachine::StateMachine;

// ---- State machine ----

struct Owner {
  std::vector<std::string> log;
};

// Writes its name and the callback to the owner's log, so that one list shows the order of calls
// across several states. `handles` is the answer OnMessage gives, and so decides whether a message
// goes on to the global state.
class Recording : public State<Owner> {
 public:
  Recording(std::string name, bool handles = false) : name_(std::move(name)), handles_(handles) {}
  void Enter(Owner* o) override { Note(o, ".Enter"); }
  void Execute(Owner* o) override { Note(o, ".Execute"); }
  void Exit(Owner* o) override { Note(o, ".Exit"); }
  bool OnMessage(Owner* o, const Telegram& t) override {
    Note(o, ".OnMessage" + std::to_string(t.mMsgId));
    return handles_;
  }

 private:
  void Note(Owner* o, const std::string& what) {
    // The owner can be null: a machine built without one still calls Enter when a state is set.
    if (o) o->log.push_back(name_ + what);
  }
  std::string name_;
  bool handles_;
};

using Log = std::vector<std::string>;

TEST(StateMachine, ChangeStateExitsThenEntersAndRemembersThePrevious) {
  Owner owner;
  StateMachine<Owner> machine(&owner);
  Recording a("A"), b("B");

  machine.ChangeState(&a);
  machine.ChangeState(&b);
  machine.ChangeToPrevState();
  // The log opens with A.Enter alone, as a new machine has no state to exit. The change back takes
  // A from the previous state and then overwrites that with B, so a second ChangeToPrevState would
  // return to B.
  EXPECT_EQ(owner.log, (Log{"A.Enter", "A.Exit", "B.Enter", "B.Exit", "A.Enter"}));
  EXPECT_TRUE(machine.CurrStateEquals(&a));
  EXPECT_FALSE(machine.CurrStateEquals(&b));
  EXPECT_EQ(machine.PrevState(), &b);

  owner.log.clear();
  machine.ChangeState(&a);  // to itself: out and in again
  EXPECT_EQ(owner.log, (Log{"A.Exit", "A.Enter"}));
  EXPECT_EQ(machine.PrevState(), &a);

  // SetCurrState enters without exiting and keeps the previous state.
  owner.log.clear();
  machine.SetCurrState(&b);
  EXPECT_EQ(owner.log, (Log{"B.Enter"}));
  EXPECT_EQ(machine.PrevState(), &a);
}

// An owner that hears of changes, with states that change again inside
// their Enter (as a creature's idle turns to dead at no HP).
struct Listener {
  // Must be set before the first change, since StateMachineChanged reads it without a check.
  StateMachine<Listener>* machine = nullptr;
  // Also the state that StateMachineChanged compares with, so the log tells which state was
  // current when the owner heard.
  State<Listener>* next = nullptr;  // where the changing state's Enter goes
  std::vector<std::string> log;
  void StateMachineChanged() {
    if (machine->Entering()) {
      log.push_back("heard inside Enter");
      return;
    }
    log.push_back(machine->CurrState() == next ? "heard: next" : "heard");
  }
};

class Entered : public State<Listener> {
 public:
  explicit Entered(bool changesOn) : changesOn_(changesOn) {}
  void Enter(Listener* o) override {
    o->log.push_back(changesOn_ ? "changing Enter" : "Enter");
    // Logs "heard inside Enter" only under ChangeState, which counts the Enter. Under SetCurrState
    // the machine is not Entering, so the same call logs a plain "heard".
    o->StateMachineChanged();  // an input of the owner's answer moved
    if (changesOn_) o->machine->ChangeState(o->next);
  }

 private:
  bool changesOn_;
};

TEST(StateMachine, TheOwnerHearsOfAChangeOnceEnterHasReturned) {
  Listener owner;
  StateMachine<Listener> machine(&owner);
  owner.machine = &machine;
  Entered plain(false), changing(true), next(false);
  owner.next = &next;

  machine.ChangeState(&plain);
  EXPECT_EQ(owner.log, (Log{"Enter", "heard inside Enter", "heard"}));
  EXPECT_FALSE(machine.Entering());

  // The nested change is heard with the outer one, in the state it ended in.
  owner.log.clear();
  machine.ChangeState(&changing);
  // The first two entries come from the outer Enter, the next two from the Enter of the nested
  // change. The fifth is the nested change reporting while the outer Enter still runs, with the
  // count back from 2 to 1. The last comes at count 0, when `next` is already current.
  EXPECT_EQ(owner.log, (Log{"changing Enter", "heard inside Enter", "Enter", "heard inside Enter",
                            "heard inside Enter", "heard: next"}));
  EXPECT_TRUE(machine.CurrStateEquals(&next));
  EXPECT_FALSE(machine.Entering());

  // A state set, not changed to, is heard before its Enter.
  owner.log.clear();
  machine.SetCurrState(&plain);
  // The first "heard" is the machine's own notice, the second the call made within Enter.
  EXPECT_EQ(owner.log, (Log{"heard", "Enter", "heard"}));
}

// An Enter that throws leaves the owner told of the state it is in, and the
// changes after it are heard as ever.
class Throwing : public State<Listener> {
 public:
  void Enter(Listener*) override { throw std::runtime_error("no room"); }
};

TEST(StateMachine, AChangeWhoseEnterThrowsIsStillHeard) {
  Listener owner;
  StateMachine<Listener> machine(&owner);
  owner.machine = &machine;
  Throwing throwing;
  Entered plain(false);
  // Makes the log say "heard: next" if the throwing state is already current when the owner hears.
  owner.next = &throwing;

  EXPECT_THROW(machine.ChangeState(&throwing), std::runtime_error);
  // The throwing Enter logs nothing itself, so this one entry is the notice sent on the way out.
  // It would read "heard inside Enter" if the count were lowered after the notice instead of
  // before.
  EXPECT_EQ(owner.log, (Log{"heard: next"}));
  EXPECT_FALSE(machine.Entering());

  owner.log.clear();
  machine.ChangeState(&plain);
  EXPECT_EQ(owner.log, (Log{"Enter", "heard inside Enter", "heard"}));
}

TEST(StateMachine, NothingToChangeToIsLoggedAndChangesNothing) {
  engine::LogCapture logs;
  Owner owner;
  StateMachine<Owner> machine(&owner);
  // No previous state exists yet, so this passes null on to ChangeState.
  machine.ChangeToPrevState();
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "ChangeState, state==null"));
  EXPECT_EQ(machine.CurrState(), nullptr);

  Recording a("A");
  machine.ChangeState(&a);
  machine.ChangeState(nullptr);
  EXPECT_TRUE(machine.CurrStateEquals(&a));
  // A refused change returns before the previous state is recorded; otherwise this would be A.
  EXPECT_EQ(machine.PrevState(), nullptr);
  EXPECT_EQ(owner.log, (Log{"A.Enter"}));
  // Null does not match even on a machine without a current state, because the comparison first
  // requires one.
  EXPECT_FALSE(machine.CurrStateEquals(nullptr));
}

TEST(StateMachine, UpdateRunsGlobalFirstMessagesReachCurrentFirst) {
  Owner owner;
  StateMachine<Owner> machine(&owner);
  Telegram t;
  t.mMsgId = 7;
  machine.SMUpdate();
  EXPECT_FALSE(machine.HandleMessage(t));
  EXPECT_TRUE(owner.log.empty());

  Recording global("G", true), current("C", false), greedy("X", true);
  machine.SetGlobalState(&global);
  machine.SetCurrState(&current);
  // Drops the two Enter entries, so that only the update is compared.
  owner.log.clear();
  machine.SMUpdate();
  EXPECT_EQ(owner.log, (Log{"G.Execute", "C.Execute"}));
  owner.log.clear();
  machine.StepCurrState();  // the current state's step alone
  EXPECT_EQ(owner.log, (Log{"C.Execute"}));

  owner.log.clear();
  EXPECT_TRUE(machine.HandleMessage(t));  // the current state passes, the global one takes it
  EXPECT_EQ(owner.log, (Log{"C.OnMessage7", "G.OnMessage7"}));

  machine.ChangeState(&greedy);
  owner.log.clear();
  EXPECT_TRUE(machine.HandleMessage(t));
  // The global state would take the message too, but is not asked once the current one has handled
  // it.
  EXPECT_EQ(owner.log, (Log{"X.OnMessage7"}));

  // Without an owner HandleMessage asks no state, so even one that handles everything gives false.
  StateMachine<Owner> ownerless(nullptr);
  ownerless.SetCurrState(&greedy);
  EXPECT_FALSE(ownerless.HandleMessage(t));
}

// ---- Entities and telegrams ----

struct Delivery {
  int64_t receiver;
  int32_t msgId;
  double at;  // real time of delivery
  std::any data;
};
std::vector<Delivery> g_deliveries;

// Records what it receives and can answer it. The tests read its id straight after AddComponent,
// so they rely on Awake having run by then.
class TestEntity : public BaseGameEntity {
 public:
  bool HandleMessage(const Telegram& t) override {
    g_deliveries.push_back(
        {t.mReceiver, t.mMsgId, engine::Time::realtimeSinceStartupAsDouble(), t.mUserData});
    // The answer is itself a delayed telegram, with an id 100 higher: message 1 is answered by
    // 101. It is sent from within a delivery, while telegrams are being handed out.
    if (replyTo != 0) EntityMessageManager::SendMsg(0.25f, GetId(), replyTo, t.mMsgId + 100, {});
    return true;
  }
  // 0 means no answer, which also ends an exchange at an entity that has none set.
  int64_t replyTo = 0;

 protected:
  void Awake() override {
    // The id has to come first: registering files the entity under the id it has at that moment,
    // and without one that is 0.
    SetId();
    EntityManager::Instance()->RegisterEntity(this);
  }
  void OnDestroy() override { EntityManager::Instance()->RemoveEntity(this); }
};

class EntityMessagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The list is global and would otherwise carry deliveries from one test into the next.
    g_deliveries.clear();
  }
  void TearDown() override { engine::Engine::Reset(); }

  static TestEntity* MakeEntity(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<TestEntity>();
  }
  static EntityMessageManager* MakeManager() {
    return engine::GameObject::Create("Messages")->AddComponent<EntityMessageManager>();
  }
  // Telegrams queued for this receiver.
  static size_t Queued(int64_t receiver) {
    size_t n = 0;
    for (const Telegram& t : EntityMessageDispatcher::Instance()->Queue())
      n += t.mReceiver == receiver;
    return n;
  }
  static std::vector<int32_t> DeliveredIds() {
    std::vector<int32_t> ids;
    for (const auto& d : g_deliveries) ids.push_back(d.msgId);
    return ids;
  }
};

TEST_F(EntityMessagingTest, IdsCountUpAndRegistrationKeepsTheFirst) {
  engine::LogCapture logs;
  TestEntity* a = MakeEntity("a");
  TestEntity* b = MakeEntity("b");
  EXPECT_GT(a->GetId(), 0);
  EXPECT_EQ(b->GetId(), a->GetId() + 1);
  EXPECT_EQ(EntityManager::Instance()->GetEntityFromId(a->GetId()), a);

  // Two entities that never took an id share id 0: the second is refused.
  auto* first = engine::GameObject::Create("x")->AddComponent<BaseGameEntity>();
  auto* second = engine::GameObject::Create("y")->AddComponent<BaseGameEntity>();
  EntityManager::Instance()->RegisterEntity(first);
  EntityManager::Instance()->RegisterEntity(second);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "already registered"));
  EXPECT_EQ(EntityManager::Instance()->GetEntityFromId(0), first);
  // Both share id 0, so removal has to compare the entity as well as the id, or it would drop the
  // first one's entry.
  EntityManager::Instance()->RemoveEntity(second);  // not its entry
  EXPECT_EQ(EntityManager::Instance()->GetEntityFromId(0), first);
  EntityManager::Instance()->RemoveEntity(first);
  EXPECT_EQ(EntityManager::Instance()->GetEntityFromId(0), nullptr);

  // A destroyed entity reads as absent.
  const int64_t id = a->GetId();
  // The id was copied beforehand because `a` must not be used after this.
  engine::DestroyImmediate(a->gameObject());
  EXPECT_EQ(EntityManager::Instance()->GetEntityFromId(id), nullptr);
}

TEST_F(EntityMessagingTest, ImmediateSendsArriveBeforeTheSendReturns) {
  engine::LogCapture logs;
  TestEntity* target = MakeEntity("target");
  // Comparisons with NaN are false, so a NaN delay counts as immediate only if the check asks for
  // a delay above zero.
  for (float delay : {0.0f, -1.0f, NAN}) {
    g_deliveries.clear();
    EntityMessageManager::SendMsg(delay, 1, target->GetId(), 5, std::string("hello"));
    ASSERT_EQ(g_deliveries.size(), 1u) << "delay " << delay;
    EXPECT_EQ(std::any_cast<std::string>(g_deliveries[0].data), "hello");
  }
  g_deliveries.clear();
  EntityMessageManager::SendMsg(1, target->GetId(), 6, {});
  EXPECT_EQ(DeliveredIds(), std::vector<int32_t>{6});

  // To an id nobody holds: dropped, silently.
  logs.Clear();
  EntityMessageManager::SendMsg(1, 999999, 1, {});
  EntityMessageManager::SendMsg(0.5f, 1, 999999, 1, {});
  // An unknown receiver is noticed at the send, even for a delayed telegram. One whose receiver
  // leaves after the send stays queued instead.
  EXPECT_EQ(Queued(999999), 0u);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error) + logs.Count(engine::LogLevel::Warning), 0u);

  EntityMessageDispatcher::Discharge(nullptr, nullptr);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Discharge: no entity or telegram"));
}

TEST_F(EntityMessagingTest, DelayedTelegramsArriveOnTimeOnTheVirtualRealClock) {
  MakeManager();
  TestEntity* target = MakeEntity("target");
  engine::Engine::RunFrame();  // started
  const double sent = engine::Time::realtimeSinceStartupAsDouble();
  EntityMessageManager::SendMsg(0.5f, 1, target->GetId(), 1, {});
  EntityMessageManager::SendMsg(0.5f, 1, target->GetId(), 2, {});
  EntityMessageManager::SendMsg(0.2f, 1, target->GetId(), 3, {});
  EntityMessageManager::SendMsg(0.5f, 1, target->GetId(), 4, {});
  EXPECT_TRUE(g_deliveries.empty());

  // Ends just short of the earliest due time, 0.2 s.
  engine::Engine::RunFor(0.19);
  EXPECT_TRUE(g_deliveries.empty());
  // Nothing else runs: the clock jumps, yet stops for each due time.
  engine::Engine::RunFor(100);
  // Ordered by due time, not by sending; the three that share 0.5 s keep the order they were sent
  // in.
  EXPECT_EQ(DeliveredIds(), (std::vector<int32_t>{3, 1, 2, 4}));
  ASSERT_EQ(g_deliveries.size(), 4u);
  // In the first frame at or after the due time, never later than one step.
  const double step = 1.0 / 30;
  const double delays[] = {0.2, 0.5, 0.5, 0.5};
  for (size_t i = 0; i < 4; ++i) {
    // The small allowance covers rounding in the clock. With a step of 1/30 s, the 0.2 s telegram
    // has to arrive before about 0.233 s.
    EXPECT_GE(g_deliveries[i].at - sent, delays[i] - 1e-6) << i;
    EXPECT_LT(g_deliveries[i].at - sent, delays[i] + step) << i;
  }
  EXPECT_EQ(Queued(target->GetId()), 0u);
  // Stepping through 100 s at 30 frames a second would take about 3000 frames.
  EXPECT_LT(engine::Time::frameCount(), 20);  // no frame-by-frame wait
}

TEST_F(EntityMessagingTest, PausedGameTimeDoesNotHoldTelegramsBack) {
  MakeManager();
  TestEntity* target = MakeEntity("target");
  engine::Engine::RunFrame();
  // Stops scaled game time, while the telegram's delay is counted in real time.
  engine::Time::set_timeScale(0);
  EntityMessageManager::SendMsg(1.0f, 1, target->GetId(), 9, {});
  engine::Engine::RunFor(1.5);
  EXPECT_EQ(DeliveredIds(), std::vector<int32_t>{9});
}

TEST_F(EntityMessagingTest, TelegramsWaitForTheirReceiverAndForAManager) {
  TestEntity* target = MakeEntity("target");
  const int64_t id = target->GetId();
  engine::Engine::RunFrame();
  EntityMessageManager::SendMsg(0.1f, 1, id, 1, {});
  engine::Engine::RunFor(1);  // no manager: stays queued
  EXPECT_TRUE(g_deliveries.empty());
  EXPECT_EQ(Queued(id), 1u);

  EntityManager::Instance()->RemoveEntity(target);
  // The waiting telegram was sent before this manager existed: the queue belongs to the
  // dispatcher, and the manager only drives it.
  EntityMessageManager* manager = MakeManager();
  engine::Engine::RunFor(1);  // due, but nobody to take it
  EXPECT_TRUE(g_deliveries.empty());
  EXPECT_EQ(Queued(id), 1u);

  manager->set_enabled(false);
  // The entity kept its id, so the queued telegram can find it again. Only the disabled manager
  // now holds it back.
  EntityManager::Instance()->RegisterEntity(target);
  engine::Engine::RunFor(1);  // the manager is disabled
  EXPECT_TRUE(g_deliveries.empty());
  manager->set_enabled(true);
  // One frame is enough, as the telegram is long overdue.
  engine::Engine::RunFrame();
  EXPECT_EQ(DeliveredIds(), std::vector<int32_t>{1});
  EXPECT_EQ(Queued(id), 0u);
}

TEST_F(EntityMessagingTest, TelegramsSentWhileDeliveringWaitForALaterFrame) {
  MakeManager();
  TestEntity* ping = MakeEntity("ping");
  TestEntity* pong = MakeEntity("pong");
  ping->replyTo = pong->GetId();  // answers every telegram 0.25 s later
  engine::Engine::RunFrame();
  const double sent = engine::Time::realtimeSinceStartupAsDouble();
  EntityMessageManager::SendMsg(0.5f, 1, ping->GetId(), 1, {});
  engine::Engine::RunFor(10);
  ASSERT_EQ(DeliveredIds(), (std::vector<int32_t>{1, 101}));
  // The answer's 0.25 s counts from the delivery at 0.5 s. The tolerance is far below a frame of
  // 1/30 s, so both telegrams must arrive almost exactly when due.
  EXPECT_NEAR(g_deliveries[1].at - sent, 0.75, 1e-4);
}

}  // namespace
