#pragma once
// Box<T>: an owning, value-semantic holder of an optional heap object. Copying
// a Box copies the object; an empty Box is "absent". Used for nested records,
// which may be absent and may refer to types that are not yet complete.

#include <memory>
#include <type_traits>
#include <utility>

namespace wire {

template <class T>
class Box {
 public:
  Box() noexcept = default;
  // (new rather than make_unique: make_unique costs g++ far more compile time
  // per type, and a build instantiates this for every record class.)
  Box(const Box& other) : ptr_(other.ptr_ ? new T(*other.ptr_) : nullptr) {}
  Box(Box&&) noexcept = default;
  // When both hold an object the held one takes the copy's value and keeps
  // its storage. The copy is made first: `other` may live inside the held
  // object (a = a->child), and a throwing copy leaves this Box as it was.
  Box& operator=(const Box& other) {
    if (this == &other) return *this;
    if constexpr (std::is_nothrow_move_assignable_v<T>) {
      if (ptr_ && other.ptr_) {
        T copy(*other.ptr_);
        *ptr_ = std::move(copy);
        return *this;
      }
    }
    ptr_.reset(other.ptr_ ? new T(*other.ptr_) : nullptr);
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  ~Box() = default;

  explicit operator bool() const noexcept { return ptr_ != nullptr; }
  bool has_value() const noexcept { return ptr_ != nullptr; }

  T* get() noexcept { return ptr_.get(); }
  const T* get() const noexcept { return ptr_.get(); }
  T* operator->() noexcept { return ptr_.get(); }
  const T* operator->() const noexcept { return ptr_.get(); }
  T& operator*() noexcept { return *ptr_; }
  const T& operator*() const noexcept { return *ptr_; }

  // Replaces the held object with a new one built from `args`.
  template <class... Args>
  T& emplace(Args&&... args) {
    ptr_.reset(new T(std::forward<Args>(args)...));
    return *ptr_;
  }
  // The held object, made with its defaults first when absent.
  T& ensure() {
    if (!ptr_) ptr_.reset(new T());
    return *ptr_;
  }
  void reset() noexcept { ptr_.reset(); }

  friend bool operator==(const Box& a, const Box& b) {
    if (!a.ptr_ || !b.ptr_) return !a.ptr_ && !b.ptr_;
    return *a.ptr_ == *b.ptr_;
  }

 private:
  std::unique_ptr<T> ptr_;
};

}  // namespace wire
