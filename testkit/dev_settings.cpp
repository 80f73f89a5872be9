/*
 * Answers a trainer's settings requests on the dev server by checking the decoded body and then
 * writing the account's stored settings. A handler refuses a body that does not decode or a value
 * out of range before it changes anything, and otherwise ends in a plain OK under the request's
 * own id. The gift code handler goes further: it also changes the backpack and the creature list,
 * and hands the frames that show those changes to the server together with its reply. None of this
 * is reachable until InstallDevSettings has registered the handlers under their message numbers.
 */
#include "testkit/dev_settings.h"

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// Portraits and frames the settings window offers.
constexpr int32_t kPortraits = 30, kFrames = 4;
// Counted in bytes, as std::string::size does, so a text with multi-byte characters reaches it
// with fewer than 1000 of them.
constexpr size_t kMaxBugReport = 1000;

ScriptReply Done(const ReceivedRequest& req) { return ScriptReply::Frames({ScriptFrame::Ok(req.id)}); }

ScriptReply PushSwitches(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SettingCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  acc.settings.actPush = ask.actPush;
  acc.settings.nolPush = ask.nolPush;
  return Done(req);
}

ScriptReply Portrait(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ResetIconCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  int32_t n = 0;
  const std::string icon = ask.iconUrl.value_or("");
  // The digits and the length are checked before std::stoi, which would throw on other text or on
  // a number too large for int. "31" passes here and fails the range below; "abc" or an empty text
  // leaves n at 0 and fails there too.
  const bool number = !icon.empty() && icon.size() <= 3 && icon.find_first_not_of("0123456789") == std::string::npos;
  if (number) n = std::stoi(icon);
  if (n < 1 || n > kPortraits) return Refuse(req, "No such portrait.");
  acc.settings.portrait = icon;
  return Done(req);
}

ScriptReply ChangeFrame(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ResetIconFrameCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  // 0 is accepted beside the frames 1 to 4; it is also the value a new account starts with.
  if (ask.iconFrame < 0 || ask.iconFrame > kFrames) return Refuse(req, "No such frame.");
  acc.settings.portraitFrame = ask.iconFrame;
  return Done(req);
}

ScriptReply GiftCode(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SendCDKeyCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  const std::string typed = ask.cdkey.value_or("");
  auto code = acc.settings.giftCodes.find(typed);
  if (code == acc.settings.giftCodes.end()) return Refuse(req, "That code is not valid.");
  // The insert both tests and marks the code: its second value is false when the code was in the
  // set. It comes after the lookup, so an unknown code is not remembered as redeemed.
  if (!acc.settings.redeemed.insert(typed).second) return Refuse(req, "That code has been used already.");
  std::vector<ScriptFrame> data;
  protocol::SendCDKeySC rsp;
  if (!code->second.items.empty()) {
    for (const protocol::ItemMsg& item : code->second.items) acc.game.Apply(item);
    protocol::UpdataItemMsgSC change;
    change.itemList = code->second.items;
    data.push_back(Frame(ProtocolId::E_UPDATE_BACKPACK_7002, change));
  }
  if (code->second.creatureSpecies != 0) {
    protocol::Card card = DevStarterCard(code->second.creatureSpecies, server.creatureTables());
    // The starter card is a template until it gets the account's next instance id. It must have
    // that id before it is copied into the creature list and into the frame, or the two would
    // disagree.
    card.id = acc.game.nextInstanceId++;
    acc.game.creatures.push_back(card);
    protocol::GetCardsSC cards;
    cards.cards = {card};
    cards.isAdd = true;
    data.push_back(Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, cards));
    rsp.cardId = code->second.creatureSpecies;
  }
  return server.Reply(acc, Frame(req.id, rsp), std::move(data));
}

ScriptReply BugReport(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SendBugMsgCS ask;
  if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
  const std::string text = ask.bugStr.value_or("");
  if (text.empty()) return Refuse(req, "The report is empty.");
  if (text.size() > kMaxBugReport) return Refuse(req, "The report is too long.");
  acc.settings.bugReports.push_back(text);
  return Done(req);
}

ScriptReply PushKey(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::UpChannelIdCS ask;
  if (!protocol::Decode(req.body, ask) || ask.channelId.value_or("").empty()) return Refuse(req, "bad request");
  acc.settings.pushKey = *ask.channelId;
  return Done(req);
}

}  // namespace

void InstallDevSettings(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_SETTING_PUSH_MSG_6001), PushSwitches);
  server.SetHandler(ToInt(ProtocolId::E_MODIFY_PORTRAIT_MSG_6003), Portrait);
  server.SetHandler(ToInt(ProtocolId::E_MODIFY_FRAME_MSG_6004), ChangeFrame);
  server.SetHandler(ToInt(ProtocolId::E_EXCHANGE_CDKEY_MSG_6101), GiftCode);
  server.SetHandler(ToInt(ProtocolId::E_SUBNIT_BUG_MSG_6201), BugReport);
  server.SetHandler(ToInt(ProtocolId::E_SEND_PUSH_KEY_1003), PushKey);
}

}  // namespace testkit
