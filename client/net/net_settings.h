#pragma once
// Connection settings shared by the client and the loopback test servers.
// The protocol key and the default session text must match the servers; they
// are secrets of a kind and are never logged.

#include <string>

namespace QVNetworkProtocol {

struct NetSettings {
  // Six ASCII characters, mixed into the session id for HTTP bodies and used
  // as is for the real-time channel.
  std::string protocolKey = "Qv7#kZ";
  // Session text of requests made before the first successful login reply.
  std::string defaultSessionId = "100000001";
  std::string allServeCmdUrl = "http://127.0.0.1:9501/";
  std::string defaultCmdUrl = "http://127.0.0.1:9501/";
  long httpConnectTimeoutMs = 10000;
  long httpTotalTimeoutMs = 30000;
  int tcpConnectTimeoutMs = 10000;
};

// The process-wide settings; read and written on the main thread.
NetSettings& Settings();

}  // namespace QVNetworkProtocol
