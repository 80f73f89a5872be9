#pragma once
// The event subscriptions of one city component, removed together.

#include <functional>
#include <utility>
#include <vector>

#include "platform/events/messenger.h"

class QVCityListeners {
 public:
  QVCityListeners() = default;
  // A copied component subscribes on its own.
  QVCityListeners(const QVCityListeners&) {}
  QVCityListeners& operator=(const QVCityListeners&) { return *this; }
  ~QVCityListeners() { Clear(); }

  template <typename... Args, typename F>
  void Add(events::EventId id, F&& fn) {
    events::Messenger::AddListener<Args...>(id, this, std::forward<F>(fn));
    m_removers.push_back([this, id] { events::Messenger::RemoveListener<Args...>(id, this); });
  }
  void Clear() {
    for (auto& remove : m_removers) remove();
    m_removers.clear();
  }
  bool empty() const { return m_removers.empty(); }

 private:
  std::vector<std::function<void()>> m_removers;
};
