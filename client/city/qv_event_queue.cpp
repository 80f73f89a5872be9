#include "client/city/qv_event_queue.h"

int32_t QVEventQueue::Push(DEvent e) {
  if (!e) return 0;
  list.push_back(std::move(e));
  if (list.size() == 1) {
    ActionFrist();
    return 1;
  }
  return Size();
}

bool QVEventQueue::ActionFrist() {
  if (list.empty()) return false;
  DEvent head = list.front();  // a copy: the entry may finish itself while it runs
  head();
  return true;
}

bool QVEventQueue::FinishToNext() {
  if (list.empty()) return false;
  list.pop_front();
  return ActionFrist();
}
