#pragma once
// Base of scene objects and components, and the weak handle that reads empty
// once its target is destroyed.
//
// The whole engine (objects, components, scenes, clock, routines, random) is
// main-thread only; only the log (log.h) may be used from other threads.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
// Whether a target is still there, read through the handles that outlive it.
// Lives are made, held and let go on the engine's thread only: their count
// needs no atomic steps.
struct Life {
  bool alive = true;
  std::uint32_t holders = 0;
};
Life* NewLife();
void FreeLife(Life* life) noexcept;

// A counted hold on a Life; the last one let go frees it.
class LifePtr {
 public:
  LifePtr() = default;
  static LifePtr Make() { return LifePtr(NewLife()); }
  LifePtr(const LifePtr& other) noexcept : life_(other.life_) {
    if (life_) ++life_->holders;
  }
  LifePtr(LifePtr&& other) noexcept : life_(std::exchange(other.life_, nullptr)) {}
  LifePtr& operator=(const LifePtr& other) noexcept {
    if (other.life_) ++other.life_->holders;  // first: `other` may be this
    Release();
    life_ = other.life_;
    return *this;
  }
  LifePtr& operator=(LifePtr&& other) noexcept {
    if (this != &other) {
      Release();
      life_ = std::exchange(other.life_, nullptr);
    }
    return *this;
  }
  ~LifePtr() { Release(); }

  void reset() noexcept {
    Release();
    life_ = nullptr;
  }
  Life* operator->() const { return life_; }
  explicit operator bool() const { return life_ != nullptr; }

 private:
  explicit LifePtr(Life* life) : life_(life) { ++life_->holders; }
  void Release() noexcept {
    if (life_ && --life_->holders == 0) FreeLife(life_);
  }
  Life* life_ = nullptr;
};
}  // namespace detail

class Object {
 public:
  virtual ~Object() = default;
  Object& operator=(const Object&) = delete;

  // Objects and components (projectiles and their parts, effects) are made
  // and destroyed all the time: their memory comes from the engine's block
  // pool. The size given back is the whole object's (virtual destructor).
  static void* operator new(std::size_t bytes);
  static void operator delete(void* block, std::size_t bytes) noexcept;

  // False once the engine has destroyed it (the memory is gone by then too;
  // only a Handle may ask after that).
  const detail::LifePtr& life() const { return life_; }

 protected:
  // The life comes from the engine's block pool: objects and components
  // (projectiles, effects) are made and destroyed all the time.
  Object();
  // A copy is a new object with a life of its own.
  Object(const Object&) : Object() {}

 private:
  detail::LifePtr life_;
};

// Weak reference to a GameObject or Component. Get() is nullptr once the
// target has been destroyed; comparing with nullptr asks the same.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : target_(target) {
    if (target) life_ = target->life();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : target_(other.target_), life_(other.life_) {}

  T* Get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  // A handle with a life always has a target: the life alone answers.
  explicit operator bool() const { return life_ && life_->alive; }
  void Reset() {
    target_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return !a; }

 private:
  template <class U>
  friend class Handle;
  T* target_ = nullptr;
  detail::LifePtr life_;
};

}  // namespace engine
