/*
 * Holds the one process-wide server store, built on first use.
 */
#include "client/login/qv_login_servers.h"

QVLoginServers& QVLoginServers::Instance() {
  static QVLoginServers store;
  return store;
}
