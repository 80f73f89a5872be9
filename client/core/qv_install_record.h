#pragma once
// What an area's Install put in place, kept so that its Uninstall takes back
// exactly that: each install step records its own undo here, and Undo runs
// the undos, the last first. An area holds one record for the process; a
// record undone is empty and may record again. Main thread only.

#include <cstdint>
#include <functional>
#include <set>
#include <source_location>
#include <string>
#include <utility>
#include <vector>

#include "client/core/qv_client_events.h"
#include "client/core/qv_reply_routes.h"

class QVInstallRecord {
 public:
  // Any install step already taken, with the step that takes it back.
  void Did(std::function<void()> undo) { undos_.push_back(std::move(undo)); }

  // A reply route under this record (the record is the owner).
  void Route(int32_t msgId, QVReplyRoutes::Route route,
             std::source_location where = std::source_location::current()) {
    QVReplyRoutes::Add(msgId, this, std::move(route), where);
    Did([this, msgId] { QVReplyRoutes::Remove(msgId, this); });
  }

  void Listener(QVClientEvents* listener) {
    QVClientEvents::Add(listener);
    Did([listener] { QVClientEvents::Remove(listener); });
  }

  // A provider of the areas below: `P::Install(impl)`, taken back with nullptr.
  template <class P, class Impl>
  void Provider(Impl* impl) {
    P::Install(impl);
    Did([] { P::Install(nullptr); });
  }

  // A shared instance this area made under `name`; released at Undo. The
  // names made and not yet released are in MadeSingletons().
  void Made(std::string name, std::function<void()> release);

  void Undo();
  bool Empty() const { return undos_.empty(); }

  // Every shared instance a record made and has not released (tests).
  static const std::multiset<std::string>& MadeSingletons();

 private:
  std::vector<std::function<void()>> undos_;
};
