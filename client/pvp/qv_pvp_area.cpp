#include "client/pvp/qv_pvp_area.h"

#include "client/net/tcp_lc_mgr.h"
#include "client/protocol/codec.h"
#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"

void QVPvpArea::Install() {
  QVRealPvpDataMgr::Install();
  // The real-time channel logs in with the match reply's token.
  QVNetworkProtocol::TcpLcMgr::SetLoginEncoder([](const std::string& token) {
    protocol::PVPLoginCS login;
    login.token = token;
    return protocol::Encode(login);
  });
  QVRoyalPvpEntityMgr::RegisterKind();
  QVArenaMgr::Install();
}
