#include "client/net/net_settings.h"

namespace QVNetworkProtocol {

NetSettings& Settings() {
  static NetSettings settings;
  return settings;
}

}  // namespace QVNetworkProtocol
