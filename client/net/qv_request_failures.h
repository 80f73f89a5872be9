#pragma once
// Requests given up without a reply: a failed request that will not be sent
// again (not the one the retry dialog resends, or superseded by a later one)
// is announced once by its message id, so whatever waits on its reply (a
// one-shot button's guard) is freed as an answer would free it. Main thread
// only.

#include <cstdint>
#include <functional>

class QVRequestFailures {
 public:
  using Listener = std::function<void(int32_t msgId)>;
  // One listener per owner; adding again replaces it.
  static void Add(const void* owner, Listener fn);
  static void Remove(const void* owner);
  static void Raise(int32_t msgId);
};
