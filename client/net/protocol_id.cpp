#include "client/net/protocol_id.h"

#include <algorithm>
#include <iterator>

namespace QVNetworkProtocol {

namespace {

constexpr ProtocolIdEntry kEntries[] = {
#define QV_PROTOCOL_ID_ENTRY(name, value) {#name, value},
    QV_PROTOCOL_IDS(QV_PROTOCOL_ID_ENTRY)
#undef QV_PROTOCOL_ID_ENTRY
};

}  // namespace

const ProtocolIdEntry* ProtocolIdTable(size_t* count) {
  if (count) *count = std::size(kEntries);
  return kEntries;
}

std::string_view ProtocolIdName(int32_t value) {
  // The table is ordered by value, canonical name first within a value.
  auto it = std::lower_bound(std::begin(kEntries), std::end(kEntries), value,
                             [](const ProtocolIdEntry& e, int32_t v) { return e.value < v; });
  if (it == std::end(kEntries) || it->value != value) return {};
  return it->name;
}

}  // namespace QVNetworkProtocol
