#include "testkit/dev_gym.h"

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

ScriptReply GymInfo(DevServer& s, DevAccount& acc, const ReceivedRequest&) {
  return s.Reply(acc, Frame(ProtocolId::E_GET_ROAD_MUSEUM_INFO_1721, acc.pvp.gym), {});
}

}  // namespace

void InstallDevGym(DevServer& server) { server.SetHandler(ToInt(ProtocolId::E_GET_ROAD_MUSEUM_INFO_1721), GymInfo); }

}  // namespace testkit
