#pragma once
// State an area's dev handlers share per dev server, found again from the
// server a handler is given. The handlers own the state; the registry only
// remembers it, so a finished server's entry simply stops resolving.

#include <map>
#include <memory>
#include <mutex>

namespace testkit {

class DevServer;

template <class T>
class DevServerRegistry {
 public:
  void Put(const DevServer& server, const std::shared_ptr<T>& state) {
    std::lock_guard lock(mutex_);
    entries_[&server] = state;
  }
  std::shared_ptr<T> Of(const DevServer& server) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(&server);
    return it == entries_.end() ? nullptr : it->second.lock();
  }

 private:
  std::mutex mutex_;
  std::map<const DevServer*, std::weak_ptr<T>> entries_;
};

}  // namespace testkit
