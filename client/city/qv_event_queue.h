#pragma once
// A first-in, first-out queue of actions that run one at a time: the head
// runs when it is pushed onto an empty queue or when the entry before it is
// finished (FinishToNext). Reward windows are shown one after another
// through it. Main thread only.

#include <cstdint>
#include <deque>
#include <functional>

#include "client/core/qv_singleton.h"

class QVEventQueue : public HXFramework::Singleton<QVEventQueue> {
 public:
  // Its result is not read.
  using DEvent = std::function<bool()>;

  int32_t Size() const { return static_cast<int32_t>(list.size()); }
  // 0 for a missing entry (nothing queued); 1 when it runs at once; else the
  // new number of entries.
  int32_t Push(DEvent e);
  // Runs the head (which stays); false when empty.
  bool ActionFrist();
  // Drops the head and runs the next; false when empty.
  bool FinishToNext();
  // Forgets every entry without running any (logout).
  void Clear() { list.clear(); }

 private:
  std::deque<DEvent> list;
};
