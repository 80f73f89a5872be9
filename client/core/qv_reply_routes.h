#pragma once
// Where the application manager's reply handlers hand a successful reply to
// the data managers of the feature areas. Each area registers what it does
// with the replies it owns; the manager decides when a route runs (success
// only, in its fixed handler order) and what a failure shows. Routes of one
// id run in registration order. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "client/protocol/codec.h"
#include "platform/engine/log.h"

// One reply frame as the manager's handlers see it (a copy of the HTTP
// layer's frame): message id, result code (0 is success) and body.
struct QVReplyFrame {
  int32_t msgType = 0;
  uint8_t code = 0;
  std::optional<std::string> cmd;
};

// Where a reply handler was subscribed: the source file and the function,
// as the compiler names them, and a count that grows with every subscription
// (the start-up's assembly check reads them).
struct QVReplySite {
  std::string file;
  std::string function;
  uint64_t stamp = 0;
  static QVReplySite Of(const std::source_location& where) { return {where.file_name(), where.function_name(), ++Count()}; }
  // The stamp of the latest subscription.
  static uint64_t Latest() { return Count(); }

 private:
  static uint64_t& Count() {
    static uint64_t count = 0;
    return count;
  }
};

class QVReplyRoutes {
 public:
  using Route = std::function<void(const QVReplyFrame&)>;

  // Adds `route` for the id under `owner` (any address); the same owner
  // adding again for the id replaces its route.
  static void Add(int32_t msgId, const void* owner, Route route,
                  std::source_location where = std::source_location::current());
  static void Remove(int32_t msgId, const void* owner);
  // Removes every route `owner` added: a store's uninstall undoes its install.
  static void RemoveOwner(const void* owner);
  // Runs the routes of the id; false when there is none.
  static bool Run(int32_t msgId, const QVReplyFrame& frame);
  static bool Has(int32_t msgId);
  static void Reset();  // tests
  // Where each route standing now was added.
  static std::vector<QVReplySite> Sites();
  // Every id with a route and how many routes it has (tests).
  static std::map<int32_t, size_t> Counts();

  // Decodes a route's reply body (an empty body leaves `msg` at its
  // defaults); a body that does not decode is logged under `owner` and `what`,
  // and the route should leave its store as it was.
  template <class T>
  static bool Decode(const QVReplyFrame& frame, T& msg, const char* owner, const char* what) {
    if (!frame.cmd || frame.cmd->empty() || protocol::Decode(*frame.cmd, msg)) return true;
    engine::Debug::LogError(std::string(owner) + ": the " + what + " does not decode; kept as it was");
    return false;
  }

 private:
  struct Entry {
    const void* owner;
    Route route;
    QVReplySite site;
  };
  static std::map<int32_t, std::vector<Entry>>& Table();
};
