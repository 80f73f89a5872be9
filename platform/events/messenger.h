#pragma once
// The process-wide typed broadcaster. Listeners register a handler per event
// id; a broadcast calls every handler registered for the id at that moment, in
// subscription order. Main thread only.
//
// Each id has one argument list (none to four values). The first AddListener
// or Broadcast of an id fixes it (until Reset); a listener, removal or
// broadcast with other argument types is logged as an error and ignored.
// Types are compared after decay: a handler taking `const std::string&` and a
// broadcast of `std::string` agree, `int` and `long` do not.
//
// Handlers are compared by identity, so a window can remove what it added by
// building an equal handler again:
//   Messenger::AddListener(id, this, &Window::OnReply);
//   Messenger::RemoveListener(id, this, &Window::OnReply);
// A lambda needs an owner token (any address, usually `this`); lambda handlers
// with the same owner are equal, so one owner has at most one lambda per id.
//
// Adding an equal handler again for the same id does nothing. During a
// broadcast, handlers may add and remove listeners freely: removed listeners
// that have not been called yet are skipped, added ones wait for the next
// broadcast.

#include <cstddef>
#include <cstring>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/block_pool.h"
#include "platform/engine/scheduler.h"

namespace events {

// An event id: an int, or any enumeration (converted to its value).
class EventId {
 public:
  constexpr EventId(int value) : value_(value) {}  // NOLINT: implicit on purpose
  template <typename E>
    requires std::is_enum_v<E>
  constexpr EventId(E value) : value_(static_cast<int>(value)) {}  // NOLINT
  constexpr int value() const { return value_; }

 private:
  int value_;
};

// Who a handler is: a free function, an (object, member function) pair, or
// the owner token of a lambda.
class HandlerId {
 public:
  template <typename F>
    requires std::is_function_v<F>
  static HandlerId Function(F* fn) {
    HandlerId id;
    id.kind_ = Kind::Function;
    id.Store(fn);
    return id;
  }

  template <typename M>
    requires std::is_member_function_pointer_v<M>
  static HandlerId Member(const void* object, M method) {
    HandlerId id;
    id.kind_ = Kind::Member;
    id.object_ = object;
    id.Store(method);
    return id;
  }

  static HandlerId Owned(const void* owner) {
    HandlerId id;
    id.kind_ = Kind::Owned;
    id.object_ = owner;
    return id;
  }

  // The object of a member handler or the owner of a lambda; the bits of
  // the function pointer.
  const void* object() const { return object_; }
  const unsigned char* bits() const { return bits_; }

  bool operator==(const HandlerId& other) const {
    if (kind_ != other.kind_ || object_ != other.object_) return false;
    if (kind_ == Kind::Owned) return true;
    return *type_ == *other.type_ && equal_(bits_, other.bits_);
  }

 private:
  enum class Kind { Function, Member, Owned };
  // Member function pointers are two words in the Itanium ABI.
  static constexpr size_t kMaxBits = 2 * sizeof(void*);

  template <typename P>
  void Store(P pointer) {
    static_assert(sizeof(P) <= kMaxBits && std::is_trivially_copyable_v<P>);
    std::memcpy(bits_, &pointer, sizeof(P));
    type_ = &typeid(P);
    equal_ = [](const unsigned char* a, const unsigned char* b) {
      P pa;
      P pb;
      std::memcpy(&pa, a, sizeof(P));
      std::memcpy(&pb, b, sizeof(P));
      return pa == pb;
    };
  }

  Kind kind_ = Kind::Owned;
  const void* object_ = nullptr;
  const std::type_info* type_ = nullptr;
  bool (*equal_)(const unsigned char*, const unsigned char*) = nullptr;
  alignas(std::max_align_t) unsigned char bits_[kMaxBits] = {};
};

// A callable with its identity, for the argument list Args (decayed). A
// member handler is called through its identity (object and method bits),
// so it needs no callable of its own.
template <typename... Args>
class Handler {
  static_assert(sizeof...(Args) <= 4, "an event carries at most four values");

 public:
  using Function = std::function<void(const std::decay_t<Args>&...)>;
  using MemberCall = void (*)(const HandlerId&, const std::decay_t<Args>&...);

  Handler(void (*fn)(Args...)) : id_(HandlerId::Function(fn)), fn_(fn) {}  // NOLINT

  template <typename T, typename C>
    requires std::is_base_of_v<C, T>
  Handler(T* object, void (C::*method)(Args...))
      : id_(HandlerId::Member(static_cast<const void*>(static_cast<C*>(object)), method)),
        member_(&CallMember<C, void (C::*)(Args...)>) {}

  template <typename T, typename C>
    requires std::is_base_of_v<C, T>
  Handler(const T* object, void (C::*method)(Args...) const)
      : id_(HandlerId::Member(static_cast<const void*>(static_cast<const C*>(object)), method)),
        member_(&CallMember<const C, void (C::*)(Args...) const>) {}

  template <typename F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
             std::is_invocable_v<F&, const std::decay_t<Args>&...>)
  Handler(const void* owner, F&& fn) : id_(HandlerId::Owned(owner)), fn_(std::forward<F>(fn)) {}

  const HandlerId& id() const { return id_; }
  bool callable() const { return member_ || fn_; }
  MemberCall member() const { return member_; }
  Function TakeFunction() && { return std::move(fn_); }

 private:
  template <typename C, typename M>
  static void CallMember(const HandlerId& id, const std::decay_t<Args>&... args) {
    M method;
    std::memcpy(&method, id.bits(), sizeof(M));
    C* target = static_cast<C*>(const_cast<void*>(id.object()));
    (target->*method)(args...);
  }

  HandlerId id_;
  Function fn_;
  MemberCall member_ = nullptr;
};

namespace detail {

struct Signature {
  std::type_index type;
  const char* mangled;
};

template <typename... Ds>
Signature SignatureOf() {
  return {std::type_index(typeid(void (*)(Ds...))), typeid(void (*)(Ds...)).name()};
}

struct ListenerBase {
  explicit ListenerBase(HandlerId handler) : id(std::move(handler)) {}
  virtual ~ListenerBase() = default;
  // Status effects add and remove theirs all the time: the memory comes from
  // the engine's block pool.
  static void* operator new(std::size_t bytes) { return engine::PoolAllocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept { engine::PoolFree(block, bytes); }
  HandlerId id;
  bool alive = true;
};

template <typename... Ds>
struct Listener final : ListenerBase {
  using MemberCall = void (*)(const HandlerId&, const Ds&...);
  Listener(HandlerId handler, MemberCall m, std::function<void(const Ds&...)> f)
      : ListenerBase(std::move(handler)), member(m), fn(std::move(f)) {}
  void Call(const Ds&... args) const {
    if (member)
      member(id, args...);
    else
      fn(args...);
  }
  MemberCall member;
  std::function<void(const Ds&...)> fn;  // when not a member handler
};

struct Slot {
  std::type_index type;
  const char* mangled;  // the argument list as the compiler names it, read for errors
  std::vector<std::unique_ptr<ListenerBase>> listeners;
  int walks = 0;            // broadcasts walking the list now
  bool hasRemoved = false;  // dead listeners wait for the walks to end
};

// The slots of the small ids, by id (null where none was made), for the
// broadcasts' look-up; kept by messenger.cpp.
inline std::unique_ptr<Slot>* g_listed = nullptr;
inline size_t g_listedCount = 0;
inline int g_walks = 0;  // broadcasts in progress, over every id
inline bool g_retiredAny = false;
inline std::uint64_t g_broadcasts = 0;

// One broadcast's walk over the listeners of its id, in place: the list is
// not copied. Listeners added meanwhile lie past count() and wait for the
// next broadcast; removed ones stay in place, dead, until the last walk over
// the list ends.
class Delivery {
 public:
  Delivery(int id, const Signature& sig) {
    ++g_broadcasts;
    engine::Engine::NoteActivity();  // listeners change state that polls read
    Slot* slot = static_cast<size_t>(id) < g_listedCount ? g_listed[id].get() : nullptr;
    if (!slot || slot->type != sig.type) slot = Find(id, sig);
    if (!slot) return;
    slot_ = slot;
    count_ = slot->listeners.size();
    ++slot->walks;
    ++g_walks;
  }
  ~Delivery() {
    if (!slot_) return;
    if (--slot_->walks == 0 && slot_->hasRemoved) Sweep(*slot_);
    if (--g_walks == 0 && g_retiredAny) ClearRetired();
  }
  Delivery(const Delivery&) = delete;
  Delivery& operator=(const Delivery&) = delete;
  size_t count() const { return count_; }
  // The i-th listener, nullptr once removed.
  ListenerBase* At(size_t i) const {
    ListenerBase* listener = slot_->listeners[i].get();
    return listener->alive ? listener : nullptr;
  }

 private:
  // The slot of any id, made when new; nullptr (logged) for other arguments.
  static Slot* Find(int id, const Signature& sig);
  static void Sweep(Slot& slot);
  static void ClearRetired();

  Slot* slot_ = nullptr;
  size_t count_ = 0;
};

}  // namespace detail

class Messenger {
 public:
  template <typename... Args>
  static void AddListener(EventId id, Handler<Args...> handler) {
    if (!handler.callable()) return RejectEmpty(id.value());
    using L = detail::Listener<std::decay_t<Args>...>;
    // The listener is made only when it will be kept.
    detail::Slot* slot = Accepting(id.value(), detail::SignatureOf<std::decay_t<Args>...>(), handler.id());
    if (!slot) return;
    const HandlerId who = handler.id();
    const auto member = handler.member();
    Append(*slot, std::make_unique<L>(who, member, std::move(handler).TakeFunction()));
  }

  template <typename... Args>
  static void AddListener(EventId id, void (*fn)(Args...)) {
    AddListener(id, Handler<Args...>(fn));
  }

  template <typename... Args, typename T, typename C>
  static void AddListener(EventId id, T* object, void (C::*method)(Args...)) {
    if (!object || !method) return RejectEmpty(id.value());
    AddListener(id, Handler<Args...>(object, method));
  }

  template <typename... Args, typename T, typename C>
  static void AddListener(EventId id, const T* object, void (C::*method)(Args...) const) {
    if (!object || !method) return RejectEmpty(id.value());
    AddListener(id, Handler<Args...>(object, method));
  }

  // Lambdas name their argument types: AddListener<int>(id, this, [](int) {...}).
  template <typename... Args, typename F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
             std::is_invocable_v<F&, const std::decay_t<Args>&...>)
  static void AddListener(EventId id, const void* owner, F&& fn) {
    AddListener(id, Handler<Args...>(owner, std::forward<F>(fn)));
  }

  template <typename... Args>
  static void RemoveListener(EventId id, const Handler<Args...>& handler) {
    Remove(id.value(), detail::SignatureOf<std::decay_t<Args>...>(), handler.id());
  }

  template <typename... Args>
  static void RemoveListener(EventId id, void (*fn)(Args...)) {
    Remove(id.value(), detail::SignatureOf<std::decay_t<Args>...>(), HandlerId::Function(fn));
  }

  // The identity alone, as Handler makes it: no callable is built to remove one.
  template <typename... Args, typename T, typename C>
    requires std::is_base_of_v<C, T>
  static void RemoveListener(EventId id, T* object, void (C::*method)(Args...)) {
    Remove(id.value(), detail::SignatureOf<std::decay_t<Args>...>(),
           HandlerId::Member(static_cast<const void*>(static_cast<C*>(object)), method));
  }

  template <typename... Args, typename T, typename C>
    requires std::is_base_of_v<C, T>
  static void RemoveListener(EventId id, const T* object, void (C::*method)(Args...) const) {
    Remove(id.value(), detail::SignatureOf<std::decay_t<Args>...>(),
           HandlerId::Member(static_cast<const void*>(static_cast<const C*>(object)), method));
  }

  // Removes the lambda that `owner` registered for the id with these types.
  template <typename... Args>
  static void RemoveListener(EventId id, const void* owner) {
    Remove(id.value(), detail::SignatureOf<std::decay_t<Args>...>(), HandlerId::Owned(owner));
  }

  // The argument types are always named: Broadcast<int, std::string>(id, 3, "x").
  template <typename... Args>
  static void Broadcast(EventId id, const std::decay_t<Args>&... args) {
    using L = detail::Listener<std::decay_t<Args>...>;
    const detail::Delivery delivery(id.value(), detail::SignatureOf<std::decay_t<Args>...>());
    for (size_t i = 0; i < delivery.count(); ++i)
      if (detail::ListenerBase* listener = delivery.At(i)) static_cast<const L&>(*listener).Call(args...);
  }

  // Broadcasts since start-up (benchmarks and profiles).
  static std::uint64_t BroadcastCount();
  // Listeners currently registered for the id.
  static size_t ListenerCount(EventId id);
  // ListenerCount(id) != 0; a small id's answer is read in place.
  static bool HasListeners(EventId id) {
    const int value = id.value();
    if (value < 0 || static_cast<size_t>(value) >= detail::g_listedCount) return ListenerCount(id) != 0;
    const detail::Slot* slot = detail::g_listed[value].get();
    if (!slot) return false;
    for (const auto& listener : slot->listeners)
      if (listener->alive) return true;
    return false;
  }
  // Forgets every listener and every fixed signature (tests).
  static void Reset();
  // Resets since start-up: a listener added once stays until the next one.
  static std::uint64_t ResetCount();

 private:
  static void RejectEmpty(int id);
  // The id's slot when a listener with this handler is to be added: nullptr
  // when the id carries other arguments (logged) or the handler is there.
  static detail::Slot* Accepting(int id, const detail::Signature& sig, const HandlerId& handler);
  static void Append(detail::Slot& slot, std::unique_ptr<detail::ListenerBase> listener);
  static void Remove(int id, const detail::Signature& sig, const HandlerId& handler);
};

}  // namespace events
