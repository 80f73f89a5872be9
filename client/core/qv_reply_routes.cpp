/*
 * Keeps a process-wide table from message id to the routes added for it, which Run calls with each
 * reply frame. An id stays in the table only while it has a route, so finding the id is enough for
 * Run and Has.
 */
#include "client/core/qv_reply_routes.h"

#include <algorithm>

std::map<int32_t, std::vector<QVReplyRoutes::Entry>>& QVReplyRoutes::Table() {
  // Never deleted, so owners may still remove their routes while other statics are being
  // destroyed.
  static auto* table = new std::map<int32_t, std::vector<Entry>>();
  return *table;
}

void QVReplyRoutes::Add(int32_t msgId, const void* owner, Route route, std::source_location where) {
  // An empty route is ignored and does not clear one the owner added earlier.
  if (!route) return;
  auto& entries = Table()[msgId];
  for (auto& e : entries)
    if (e.owner == owner) {
      // Replaced in place: the route keeps its turn in the order but gets a new stamp.
      e.route = std::move(route);
      e.site = QVReplySite::Of(where);
      return;
    }
  entries.push_back({owner, std::move(route), QVReplySite::Of(where)});
}

void QVReplyRoutes::Remove(int32_t msgId, const void* owner) {
  auto it = Table().find(msgId);
  if (it == Table().end()) return;
  std::erase_if(it->second, [owner](const Entry& e) { return e.owner == owner; });
  if (it->second.empty()) Table().erase(it);
}

void QVReplyRoutes::RemoveOwner(const void* owner) {
  for (auto it = Table().begin(); it != Table().end();) {
    std::erase_if(it->second, [owner](const Entry& e) { return e.owner == owner; });
    it = it->second.empty() ? Table().erase(it) : std::next(it);
  }
}

bool QVReplyRoutes::Run(int32_t msgId, const QVReplyFrame& frame) {
  auto it = Table().find(msgId);
  if (it == Table().end()) return false;
  // A route may add or remove routes: run a copy.
  std::vector<Entry> entries = it->second;
  // A route removed by an earlier one still runs this time, and one added now waits for the next
  // frame.
  for (const auto& e : entries) e.route(frame);
  return true;
}

bool QVReplyRoutes::Has(int32_t msgId) { return Table().count(msgId) != 0; }

void QVReplyRoutes::Reset() { Table().clear(); }

std::vector<QVReplySite> QVReplyRoutes::Sites() {
  std::vector<QVReplySite> out;
  for (const auto& [id, entries] : Table())
    for (const Entry& e : entries) out.push_back(e.site);
  return out;
}

std::map<int32_t, size_t> QVReplyRoutes::Counts() {
  std::map<int32_t, size_t> counts;
  for (const auto& [id, entries] : Table()) counts[id] = entries.size();
  return counts;
}
