#pragma once
// The login area's store of the last game-server list (the account login's
// and every refresh's), which the areas above read through
// `QVServerListView`. Filled by the login scene only; kept for the process.
// Main thread only.

#include <vector>

#include "client/core/qv_server_list_view.h"
#include "generated/protocol/messages.h"

class QVLoginServers final : public QVServerListView {
 public:
  static QVLoginServers& Instance();

  const std::vector<protocol::ServerItem>& Servers() const override { return m_ServerItem; }

  std::vector<protocol::ServerItem> m_ServerItem;
};
