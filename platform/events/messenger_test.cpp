#include "platform/events/messenger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace events {
namespace {

enum class Ev : int { Ping = 1, Text = 2, Four = 3, Other = 4 };

std::vector<std::string>* g_calls = nullptr;

void FreePing() { g_calls->push_back("free"); }
void FreePing2() { g_calls->push_back("free2"); }

struct Window {
  explicit Window(std::string n) : name(std::move(n)) {}
  void OnPing() { g_calls->push_back(name); }
  void OnOtherPing() { g_calls->push_back(name + ".other"); }
  void OnText(const std::string& text) { g_calls->push_back(name + ":" + text); }
  void OnConst() const { g_calls->push_back(name + ".const"); }
  std::string name;
};

struct Base {
  virtual ~Base() = default;
  virtual void OnPing() { g_calls->push_back("base"); }
};
struct Derived : Base {
  void OnPing() override { g_calls->push_back("derived"); }
};
// The second base sits at an offset inside the object.
struct Tagged {
  virtual ~Tagged() = default;
  void OnTag() { g_calls->push_back("tag"); }
  int tag = 0;
};
struct Both : Base, Tagged {};

class MessengerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Messenger::Reset();
    g_calls = &calls;
  }
  void TearDown() override {
    Messenger::Reset();
    g_calls = nullptr;
  }
  std::vector<std::string> calls;
};

TEST_F(MessengerTest, DeliversInSubscriptionOrderWithArguments) {
  Window a("a"), b("b");
  Messenger::AddListener(Ev::Ping, &b, &Window::OnPing);
  Messenger::AddListener(Ev::Ping, &FreePing);
  Messenger::AddListener(Ev::Ping, &a, &Window::OnPing);
  Messenger::AddListener<>(Ev::Ping, &calls, [this] { calls.push_back("lambda"); });
  Messenger::AddListener(Ev::Ping, static_cast<const Window*>(&a), &Window::OnConst);
  Messenger::Broadcast(Ev::Ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "free", "a", "lambda", "a.const"}));

  calls.clear();
  int total = 0;
  Messenger::AddListener<int, long, std::string, bool>(
      Ev::Four, &total, [&](int i, long l, const std::string& s, bool f) {
        total = i + static_cast<int>(l) + static_cast<int>(s.size()) + (f ? 1000 : 0);
      });
  Messenger::Broadcast<int, long, std::string, bool>(Ev::Four, 1, 20L, "abc", true);
  EXPECT_EQ(total, 1024);

  // Int ids and enum ids name the same event.
  Messenger::Broadcast<>(1);
  EXPECT_EQ(calls.size(), 5u);
}

TEST_F(MessengerTest, FirstUseFixesTheArgumentTypes) {
  engine::LogCapture log;
  Window a("a");
  Messenger::AddListener(Ev::Text, &a, &Window::OnText);  // fixes (std::string)

  Messenger::Broadcast<int>(Ev::Text, 5);  // wrong types: logged, nothing called
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "event 2"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "(int)"));

  Messenger::AddListener<int>(Ev::Text, &calls, [this](int) { calls.push_back("int"); });
  Messenger::AddListener(Ev::Text, &FreePing);
  EXPECT_EQ(Messenger::ListenerCount(Ev::Text), 1u);
  Messenger::RemoveListener<int>(Ev::Text, &calls);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4u);

  // A const reference and a value of the same type agree.
  Messenger::Broadcast<std::string>(Ev::Text, "hi");
  Messenger::Broadcast<const std::string&>(Ev::Text, std::string("there"));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:hi", "a:there"}));

  // A broadcast with no listener fixes the types too, and they stay fixed
  // after the last listener leaves.
  Messenger::Broadcast<long>(Ev::Other, 1L);
  Messenger::AddListener(Ev::Other, &FreePing);
  EXPECT_EQ(Messenger::ListenerCount(Ev::Other), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "with arguments (), but the event carries (long)"));
  Messenger::RemoveListener(Ev::Text, &a, &Window::OnText);
  Messenger::AddListener(Ev::Text, &FreePing);
  EXPECT_EQ(Messenger::ListenerCount(Ev::Text), 0u);

  // No handler, or no object: logged, nothing registered.
  log.Clear();
  Messenger::AddListener(Ev::Four, static_cast<void (*)()>(nullptr));
  Messenger::AddListener(Ev::Four, static_cast<Window*>(nullptr), &Window::OnPing);
  EXPECT_EQ(Messenger::ListenerCount(Ev::Four), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  Messenger::Broadcast(Ev::Four);

  // Reset forgets the signatures.
  Messenger::Reset();
  log.Clear();
  Messenger::AddListener(Ev::Text, &FreePing);
  EXPECT_EQ(Messenger::ListenerCount(Ev::Text), 1u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(MessengerTest, RemovesOnlyAnEqualHandler) {
  Window a("a"), b("b");
  Derived d;
  Messenger::AddListener(Ev::Ping, &a, &Window::OnPing);
  Messenger::AddListener(Ev::Ping, &a, &Window::OnOtherPing);
  Messenger::AddListener(Ev::Ping, &b, &Window::OnPing);
  Messenger::AddListener(Ev::Ping, &FreePing);
  Messenger::AddListener(Ev::Ping, &FreePing2);
  Messenger::AddListener<>(Ev::Ping, &a, [this] { calls.push_back("lambda-a"); });
  Messenger::AddListener(Ev::Ping, &d, &Base::OnPing);
  Messenger::AddListener(Ev::Ping, &a, &Window::OnPing);  // already there: ignored
  EXPECT_EQ(Messenger::ListenerCount(Ev::Ping), 7u);

  // Same method on another object, another method on the same object, another
  // free function: none of them is equal.
  Messenger::RemoveListener(Ev::Ping, &a, &Window::OnPing);
  Messenger::RemoveListener(Ev::Ping, &FreePing);
  Messenger::RemoveListener<>(Ev::Ping, &a);  // the lambda owned by a
  Messenger::RemoveListener(Ev::Ping, &b, &Window::OnOtherPing);  // never added
  Messenger::RemoveListener(Ev::Other, &FreePing);                // unknown id
  Messenger::Broadcast(Ev::Ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.other", "b", "free2", "derived"}));

  // A virtual method named through the base is removed through the derived object too.
  calls.clear();
  Messenger::RemoveListener(Ev::Ping, static_cast<Base*>(&d), &Base::OnPing);
  Messenger::Broadcast(Ev::Ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.other", "b", "free2"}));

  // Removing the same handler twice is harmless.
  Messenger::RemoveListener(Ev::Ping, &b, &Window::OnPing);
  Messenger::RemoveListener(Ev::Ping, &b, &Window::OnPing);
  EXPECT_EQ(Messenger::ListenerCount(Ev::Ping), 2u);
}

// A handler is removed by naming it as it was added, through whichever
// pointer to the object: const methods and methods of a base at an offset too.
TEST_F(MessengerTest, RemovesMemberHandlersNamedThroughAnyPointer) {
  Window w("w");
  const Window& cw = w;
  Both both;
  Messenger::AddListener(Ev::Ping, &cw, &Window::OnConst);
  Messenger::AddListener(Ev::Ping, &both, &Tagged::OnTag);
  Messenger::AddListener(Ev::Ping, &both, &Base::OnPing);
  Messenger::AddListener(Ev::Ping, static_cast<Tagged*>(&both), &Tagged::OnTag);  // the same one
  EXPECT_EQ(Messenger::ListenerCount(Ev::Ping), 3u);
  Messenger::Broadcast(Ev::Ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"w.const", "tag", "base"}));

  calls.clear();
  Messenger::RemoveListener(Ev::Ping, &cw, &Window::OnConst);
  Messenger::RemoveListener(Ev::Ping, static_cast<Tagged*>(&both), &Tagged::OnTag);
  Messenger::Broadcast(Ev::Ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"base"}));
  Messenger::RemoveListener(Ev::Ping, &both, &Base::OnPing);
  EXPECT_EQ(Messenger::ListenerCount(Ev::Ping), 0u);
}

TEST_F(MessengerTest, RemovalDuringABroadcastSkipsRemovedListeners) {
  // The second listener removes itself, the fourth and the first (already
  // called); the third destroys the window that owns the fifth.
  auto victim = std::make_unique<Window>("victim");
  Window first("first"), fourth("fourth");
  Messenger::AddListener(Ev::Ping, &first, &Window::OnPing);
  Messenger::AddListener<>(Ev::Ping, &calls, [&] {
    calls.push_back("remover");
    Messenger::RemoveListener<>(Ev::Ping, &calls);
    Messenger::RemoveListener(Ev::Ping, &fourth, &Window::OnPing);
    Messenger::RemoveListener(Ev::Ping, &first, &Window::OnPing);
  });
  Messenger::AddListener<>(Ev::Ping, &victim, [&] {
    calls.push_back("closer");
    Messenger::RemoveListener(Ev::Ping, victim.get(), &Window::OnPing);
    victim.reset();
  });
  Messenger::AddListener(Ev::Ping, &fourth, &Window::OnPing);
  Messenger::AddListener(Ev::Ping, victim.get(), &Window::OnPing);
  Messenger::AddListener(Ev::Ping, &FreePing);

  Messenger::Broadcast(Ev::Ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "remover", "closer", "free"}));
  calls.clear();
  Messenger::Broadcast(Ev::Ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"closer", "free"}));

  // Reset from inside a handler: nothing further is called.
  calls.clear();
  Messenger::Reset();
  Messenger::AddListener<>(Ev::Ping, &calls, [this] {
    calls.push_back("reset");
    Messenger::Reset();
  });
  Messenger::AddListener(Ev::Ping, &FreePing);
  Messenger::Broadcast(Ev::Ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"reset"}));
}

// Any int is an id: small and large, negative, and ids that differ by the
// range the lookups are split at each keep their own listeners and types,
// through a reset from inside a broadcast.
TEST_F(MessengerTest, EveryIntIsAnIdOfItsOwn) {
  const std::vector<int> ids = {0, 5, 1023, 1024, 1025, 100000, -1, -1024, 2147483646, -2147483647 - 1};
  for (int id : ids) {
    SCOPED_TRACE(id);
    engine::LogCapture log;
    calls.clear();
    Messenger::AddListener<int>(id, &calls, [this](int n) { calls.push_back("int" + std::to_string(n)); });
    Messenger::AddListener<int>(id + 1, &calls, [this](int n) { calls.push_back("next" + std::to_string(n)); });
    Messenger::Broadcast<int>(id, 1);
    Messenger::Broadcast<std::string>(id, "refused");
    EXPECT_EQ(calls, (std::vector<std::string>{"int1"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(Messenger::ListenerCount(id), 1u);
    Messenger::RemoveListener<int>(id, &calls);
    EXPECT_EQ(Messenger::ListenerCount(id), 0u);
    EXPECT_EQ(Messenger::ListenerCount(id + 1), 1u);

    Messenger::Reset();  // forgets the types too
    calls.clear();
    Messenger::AddListener(id + 1, &FreePing);
    Messenger::AddListener<>(id, &calls, [this] {
      calls.push_back("reset");
      Messenger::Reset();
    });
    Messenger::AddListener(id, &FreePing);
    Messenger::Broadcast(id);
    EXPECT_EQ(calls, (std::vector<std::string>{"reset"}));
    EXPECT_EQ(Messenger::ListenerCount(id), 0u);
    EXPECT_EQ(Messenger::ListenerCount(id + 1), 0u);
    Messenger::Reset();
  }
}

// Whether an id has listeners, for ids read in place and the rest: a
// listener removed during a broadcast that still walks it is gone already.
TEST_F(MessengerTest, HasListenersSeesOnlyLiveListeners) {
  for (int id : {1, 0, 1023, 1024, 100000, -1}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Messenger::HasListeners(id));
    Messenger::AddListener(id, &FreePing);
    EXPECT_TRUE(Messenger::HasListeners(id));
    EXPECT_FALSE(Messenger::HasListeners(id + 1));
    bool seenInside = true;
    Messenger::AddListener<>(id, &calls, [&] {
      Messenger::RemoveListener(id, &FreePing);
      Messenger::RemoveListener<>(id, &calls);
      seenInside = Messenger::HasListeners(id);
    });
    Messenger::RemoveListener(id, &FreePing);
    Messenger::AddListener(id, &FreePing);  // now after the lambda
    Messenger::Broadcast(id);
    EXPECT_FALSE(seenInside);
    EXPECT_FALSE(Messenger::HasListeners(id));
    EXPECT_EQ(calls, std::vector<std::string>{});  // removed before its turn
    Messenger::AddListener(id, &FreePing);
    Messenger::Reset();
    EXPECT_FALSE(Messenger::HasListeners(id));
  }
}

TEST_F(MessengerTest, ListenersAddedDuringABroadcastWaitForTheNextOne) {
  Window late("late");
  int depth = 0;
  Messenger::AddListener<int>(Ev::Four, &calls, [&](int n) {
    calls.push_back("outer" + std::to_string(n));
    Messenger::AddListener<int>(Ev::Four, &late, [&](int m) { calls.push_back("late" + std::to_string(m)); });
    // A nested broadcast of the same id sees the listener just added.
    if (depth++ == 0) Messenger::Broadcast<int>(Ev::Four, n + 1);
  });
  Messenger::Broadcast<int>(Ev::Four, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "outer2", "late2"}));
  calls.clear();
  Messenger::Broadcast<int>(Ev::Four, 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"outer5", "late5"}));
}

// A listener removed and added again while broadcasts are under way (here
// from a nested one) counts once, is not called again by them, and is last
// from the next broadcast on.
TEST_F(MessengerTest, ReAddedDuringNestedBroadcastsMovesToTheEnd) {
  Window a("a"), b("b");
  int depth = 0;
  Messenger::AddListener(Ev::Ping, &a, &Window::OnPing);
  Messenger::AddListener<>(Ev::Ping, &calls, [&] {
    calls.push_back("mid");
    if (depth++ > 0) return;
    Messenger::Broadcast(Ev::Ping);
    Messenger::RemoveListener(Ev::Ping, &a, &Window::OnPing);
    Messenger::AddListener(Ev::Ping, &a, &Window::OnPing);
    Messenger::AddListener(Ev::Ping, &a, &Window::OnPing);
    EXPECT_EQ(Messenger::ListenerCount(Ev::Ping), 3u);
    Messenger::RemoveListener(Ev::Ping, &b, &Window::OnPing);
  });
  Messenger::AddListener(Ev::Ping, &b, &Window::OnPing);
  Messenger::Broadcast(Ev::Ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "mid", "a", "mid", "b"}));
  EXPECT_EQ(Messenger::ListenerCount(Ev::Ping), 2u);
  calls.clear();
  Messenger::Broadcast(Ev::Ping);
  EXPECT_EQ(calls, (std::vector<std::string>{"mid", "a"}));
}

}  // namespace
}  // namespace events
