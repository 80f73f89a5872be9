/*
 * Keeps a process-wide table of callbacks keyed by owner and hands a failed message id to those
 * still registered.
 */
#include "client/net/qv_request_failures.h"

#include <map>
#include <vector>

namespace {
std::map<const void*, QVRequestFailures::Listener>& Listeners() {
  static auto* listeners = new std::map<const void*, QVRequestFailures::Listener>();
  return *listeners;
}
}  // namespace

void QVRequestFailures::Add(const void* owner, Listener fn) { Listeners()[owner] = std::move(fn); }

void QVRequestFailures::Remove(const void* owner) { Listeners().erase(owner); }

void QVRequestFailures::Raise(int32_t msgId) {
  // Copies: a listener may add or remove listeners.
  std::vector<std::pair<const void*, Listener>> now(Listeners().begin(), Listeners().end());
  // An owner removed by an earlier callback is skipped; a new owner added meanwhile waits for the
  // next Raise.
  for (auto& [owner, fn] : now)
    if (Listeners().count(owner) && fn) fn(msgId);
}
