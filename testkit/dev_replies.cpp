/*
 * Builds short replies for request handlers: each refusal overload ends in one single-frame reply
 * under the request's id, and a backpack change alters the game state as well as framing it.
 */
#include "testkit/dev_replies.h"

namespace testkit {

ScriptReply One(ScriptFrame f) { return ScriptReply::Frames({std::move(f)}); }

ScriptReply Refuse(int32_t id, const std::string& text) { return One(DevServer::Refusal(id, text)); }
ScriptReply Refuse(const ReceivedRequest& req, const std::string& text) { return Refuse(req.id, text); }
ScriptReply Bad(int32_t id) { return Refuse(id, "bad request"); }
ScriptReply Bad(const ReceivedRequest& req) { return Bad(req.id); }

ScriptFrame BackpackFrame(std::vector<protocol::ItemMsg> items, int32_t showType) {
  protocol::UpdataItemMsgSC msg;
  msg.itemList = std::move(items);
  msg.showType = showType;
  return Frame(QVNetworkProtocol::ProtocolId::E_UPDATE_BACKPACK_7002, msg);
}

ScriptFrame BackpackChange(DevGameState& game, std::vector<protocol::ItemMsg> items) {
  // This loop has to precede the move below, which hands the list to the frame and leaves nothing
  // dependable to apply.
  for (const protocol::ItemMsg& i : items) game.Apply(i);
  return BackpackFrame(std::move(items));
}

}  // namespace testkit
