#pragma once
// A bounded ring guarded by its own lock, between the real-time channel's
// threads and the main thread. Enqueue on a full ring refuses the item;
// DoubleSize grows it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace QVNetworkProtocol::TcpLcQueue {

constexpr int32_t MAX_QUEUE_LEN = 256;

template <class T>
class Queue {
 public:
  explicit Queue(int32_t length = MAX_QUEUE_LEN) : ary_(static_cast<size_t>(length > 0 ? length : 1)) {}

  // False when the ring is full; the item is not queued.
  bool Enqueue(T item) {
    {
      std::lock_guard lock(mutex_);
      if (size_ == Capacity()) return false;
      ary_[rear_] = std::move(item);
      rear_ = (rear_ + 1) % Capacity();
      ++size_;
    }
    cv_.notify_one();
    return true;
  }

  std::optional<T> Dequeue() {
    std::lock_guard lock(mutex_);
    if (size_ == 0) return std::nullopt;
    std::optional<T> item(std::move(ary_[front_]));
    ary_[front_] = T{};
    front_ = (front_ + 1) % Capacity();
    --size_;
    return item;
  }

  std::optional<T> Peek() const {
    std::lock_guard lock(mutex_);
    if (size_ == 0) return std::nullopt;
    return ary_[front_];
  }

  int32_t Count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int32_t>(size_);
  }
  bool isFull() const {
    std::lock_guard lock(mutex_);
    return size_ == Capacity();
  }
  bool isEmpty() const { return Count() == 0; }
  // Slots of the ring.
  int32_t Length() const {
    std::lock_guard lock(mutex_);
    return static_cast<int32_t>(Capacity());
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    front_ = rear_ = size_ = 0;
    std::vector<T>(ary_.size()).swap(ary_);
  }

  // Grows the ring to twice its length, the items kept in order from slot 0.
  void DoubleSize() {
    std::lock_guard lock(mutex_);
    std::vector<T> next(ary_.size() * 2);
    for (size_t i = 0; i < size_; ++i) next[i] = std::move(ary_[(front_ + i) % Capacity()]);
    ary_.swap(next);
    front_ = 0;
    rear_ = size_;
  }

  // Blocks until an item is queued, Wake() is called or `stop` reads true.
  void WaitForItem(const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return size_ > 0 || woken_ || stop.load(std::memory_order_acquire); });
    woken_ = false;
  }
  void Wake() {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    cv_.notify_all();
  }

 private:
  size_t Capacity() const { return ary_.size(); }

  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<T> ary_;
  size_t front_ = 0;
  size_t rear_ = 0;
  size_t size_ = 0;
  bool woken_ = false;
};

}  // namespace QVNetworkProtocol::TcpLcQueue
