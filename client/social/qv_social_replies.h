#pragma once
// The reply decode the friends and friend-fight windows share. Main thread only.

#include <string>
#include <string_view>

#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"

namespace social_ui {

// A reply's body (an empty one leaves the defaults); false, logged, when it
// does not decode.
template <class T>
bool DecodeReply(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp, T& msg, std::string_view owner) {
  if (!rsp.cmd || rsp.cmd->empty() || protocol::Decode(*rsp.cmd, msg)) return true;
  engine::Debug::LogError(std::string(owner) + ": reply " + std::to_string(static_cast<int32_t>(rsp.msgType)) +
                          " does not decode; ignored");
  return false;
}

}  // namespace social_ui
