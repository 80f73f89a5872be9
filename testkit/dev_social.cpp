// The dev server's chat and mail: accepted lines relayed as chat frames to
// their recipients' push queues, and each trainer's mails with claims,
// refusals, claim-all and deletion.
#include "testkit/dev_social.h"

#include <algorithm>

#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

constexpr int32_t kChatFrame = 5001, kSend = 5002, kShowcase = 5007, kShownCreature = 5008, kMailList = 5101, kMailClose = 5103,
                  kClaim = 5104, kClaimAll = 5105, kNewMail = 5106, kBackpackChange = 7002, kCreatures = 1401;

// A snapshot of the sender goes into each line, so a later level-up does not change lines already
// made.
protocol::PlayerInfo InfoOf(const DevAccount& a) {
  protocol::PlayerInfo p;
  p.id = a.playerId;
  p.name = a.playerName;
  p.lv = a.level;
  p.vipLv = a.vipLv;
  p.iconUrl = "1";
  p.iconFrame = 0;
  p.fightingCapacity = 0;
  return p;
}

// The guild a trainer chats in: the one he is a member of on this server,
// else the one his record was made with. Needs the server's lock.
std::string GuildNameOf(DevServer& server, const DevAccount& acc) {
  if (const DevGuild* g = server.GuildsLocked().GuildOf(acc.playerId)) return g->name;
  // An empty name means no guild: SendChat refuses such a sender, and Relay passes his guild line
  // to nobody.
  return acc.guildName;
}

// Queues the line for every recipient. Needs the server's lock.
void Relay(DevServer& server, const DevAccount& from, DevChatChannel channel, const protocol::ChatMsg& msg,
           std::optional<uint64_t> prevOverride, const std::string& onlyTo = {}) {
  const std::string guild = channel == DevChatChannel::Guild ? GuildNameOf(server, from) : std::string();
  for (auto& [name, acc] : server.AccountsLocked()) {
    // The sender is skipped here, so whoever wants him to see his own line must send it to him:
    // SendChat answers with its text, Showcase adds a chat frame.
    if (acc.playerId == 0 || acc.playerId == from.playerId || acc.userState != 0) continue;
    if (!onlyTo.empty() && name != onlyTo) continue;
    // Without the empty check two trainers with no guild would compare equal and hear each other's
    // guild lines.
    if (channel == DevChatChannel::Guild && (guild.empty() || GuildNameOf(server, acc) != guild)) continue;
    if (channel == DevChatChannel::Private && acc.playerId != msg.recvID) continue;
    protocol::GetChatSC frame;
    (channel == DevChatChannel::World   ? frame.worldChatList
     : channel == DevChatChannel::Guild ? frame.guidChatList
                                        : frame.playerChatList)
        .push_back(msg);
    // The listener's clock is read before it is raised, so the frame names the time before this
    // line. With the clock at 1000 and a line of 1500 the frame says 1000 and the clock becomes
    // 1500; a line of 900 after that leaves it at 1500. An override changes the frame only.
    frame.prevChatTime = prevOverride.value_or(acc.social.prevChatTime);
    acc.social.prevChatTime = std::max(acc.social.prevChatTime, msg.chatTime);
    server.QueuePush(name, Frame(kChatFrame, frame));
  }
}

// A line is stamped with the server's date clock; lines in the same
// millisecond still come one after the other (the trainer's chat clock keeps
// the last stamp). Needs the server's lock.
uint64_t StampOf(const DevServer& server, DevAccount& from) {
  const auto now = static_cast<uint64_t>(server.DateMsLocked());
  // With the last stamp at 5000 and the server still at 5000 the line gets 5001; if the date clock
  // is then set back to 4000, the next gets 5002. The order holds per sender, so lines of two
  // trainers can share a stamp.
  from.social.clockMs = std::max(now, from.social.clockMs + 1);
  return from.social.clockMs;
}

// A given time is used as it stands and leaves the sender's chat clock alone; only a stamped line
// moves it. The recipient is kept for private lines and is 0 on the other channels, whatever was
// asked.
protocol::ChatMsg LineOf(const DevServer& server, DevAccount& from, DevChatChannel channel, const std::string& text,
                         int32_t to, std::optional<uint64_t> time) {
  protocol::ChatMsg msg;
  msg.chatTime = time ? *time : StampOf(server, from);
  msg.chatStr = text;
  msg.sendID = from.playerId;
  msg.recvID = channel == DevChatChannel::Private ? to : 0;
  msg.playerInfo.emplace(InfoOf(from));
  return msg;
}

ScriptReply SendChat(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SendChatCS send;
  // The range is checked before the cast below, so only 1 to 3 become a channel.
  if (!protocol::Decode(req.body, send) || send.chatType < 1 || send.chatType > 3)
    return Bad(req);
  const auto channel = static_cast<DevChatChannel>(send.chatType);
  if (channel == DevChatChannel::Guild && GuildNameOf(server, acc).empty())
    return Refuse(req, "You are in no guild.");
  std::string text = send.chatStr.value_or("");
  // A scripted text replaces one accepted line and is then dropped. Refusals return before this
  // point, so a refused line does not use it up.
  if (acc.social.nextAcceptedText) {
    text = *acc.social.nextAcceptedText;
    acc.social.nextAcceptedText.reset();
  }
  const protocol::ChatMsg msg = LineOf(server, acc, channel, text, send.toplayerId, std::nullopt);
  // An empty text reaches no listener, yet the sender still gets a normal answer with its stamp. A
  // private line to an unknown player is likewise answered as sent.
  if (!text.empty()) Relay(server, acc, channel, msg, std::nullopt);
  protocol::SendChatSC reply;
  reply.chatTime = msg.chatTime;
  reply.chatStr = text;
  return server.Reply(acc, Frame(req.id, reply), {});
}

// Claims one mail into the state: items as a backpack change, a creature
// as a creature push.
void Claim(DevAccount& acc, const protocol::MailMsg& mail, std::vector<ScriptFrame>& data) {
  // A mail of type 9 with a card gives the creature alone, and its item list is not looked at;
  // without a card it is handled as an item mail.
  if (mail.mailType == 9 && mail.card) {
    protocol::Card card = *mail.card;
    // The id is settled before the card is stored and pushed, so the trainer's record and the
    // client's copy agree on it. A card that already has an id keeps it.
    if (card.id == 0) card.id = acc.game.nextInstanceId++;
    acc.game.creatures.push_back(card);
    protocol::GetCardsSC push;
    push.cards = {card};
    push.isAdd = true;
    data.push_back(Frame(kCreatures, push));
    return;
  }
  // A mail with nothing in it adds no frame, but the callers still remove it as claimed.
  if (mail.award_list.empty()) return;
  for (const protocol::ItemMsg& item : mail.award_list) acc.game.Apply(item);
  protocol::UpdataItemMsgSC change;
  change.itemList = mail.award_list;
  data.push_back(Frame(kBackpackChange, change));
}

ScriptReply MailList(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetMailSC reply;
  reply.mailList = acc.social.mails;
  return server.Reply(acc, Frame(req.id, reply), {});
}

ScriptReply ClaimOne(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetMailExtCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req);
  auto& mails = acc.social.mails;
  auto it = std::find_if(mails.begin(), mails.end(), [&](const protocol::MailMsg& m) { return m.msgId == ask.msgId; });
  if (it == mails.end()) return Refuse(req, "That mail is gone.");
  protocol::GetMailExtSC reply;
  // A scripted refusal is an ordinary claim answer with code 1, and the mail stays in the list.
  // Errors 1 and 2 go out as bare numbers; another one, say 3, also carries a text. The entry is
  // kept, so a second try is refused too.
  if (auto refused = acc.social.refuseClaim.find(ask.msgId); refused != acc.social.refuseClaim.end()) {
    reply.code = 1;
    reply.error = refused->second;
    if (reply.error != 1 && reply.error != 2) reply.errorStr = "The post office is closed <today>.";
    return server.Reply(acc, Frame(req.id, reply), {});
  }
  std::vector<ScriptFrame> data;
  // The mail is claimed before it is erased, since erasing ends the iterator's use.
  Claim(acc, *it, data);
  mails.erase(it);
  reply.code = 0;
  return server.Reply(acc, Frame(req.id, reply), std::move(data));
}

ScriptReply ClaimAll(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  std::vector<ScriptFrame> data;
  auto& mails = acc.social.mails;
  // The predicate also does the claiming, which works because erase_if tests each mail once. Mails
  // of type 8 and those with a scripted refusal stay. Of three mails typed 1, 8 and 1, each with
  // items, two are claimed with a change frame apiece and the middle one is left.
  std::erase_if(mails, [&](const protocol::MailMsg& m) {
    if (m.mailType == 8 || acc.social.refuseClaim.contains(m.msgId)) return false;
    Claim(acc, m, data);
    return true;
  });
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(data));
}

ScriptReply CloseMail(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CloseMsgCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req);
  // Deleting gives no reward. Every mail with this id goes, where ClaimOne takes the first it
  // finds.
  const size_t gone = std::erase_if(acc.social.mails, [&](const protocol::MailMsg& m) { return m.msgId == ask.msgId; });
  if (gone == 0) return Refuse(req, "That mail is gone.");
  // The scripted refusal goes with the mail, or a later mail given the same id would be refused as
  // well.
  acc.social.refuseClaim.erase(ask.msgId);
  return server.Reply(acc, ScriptFrame::Ok(req.id), {});
}

// A showcase of something the trainer holds goes out as a world line to
// everyone, the trainer too: "lead+name+grade", the grade picking the
// name's colour (1 an item, 2 a creature).
ScriptReply Showcase(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ItemExhibitionCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req);
  // The stamp is taken before the checks below, so even a refused showcase moves the trainer's
  // chat clock on.
  protocol::ChatMsg msg = LineOf(server, acc, DevChatChannel::World, {}, 0, std::nullopt);
  msg.msgType = ask.itemType;
  if (ask.itemType == 1) {
    if (acc.game.Count(ask.itemId) < 1) return Refuse(req, "You hold no such item.");
    const auto& names = server.itemRules().names;
    const auto name = names.find(ask.itemId);
    msg.itemId = ask.itemId;
    msg.chatStr = "Look what I found: +" + (name != names.end() ? name->second : std::to_string(ask.itemId)) + "+1";
  } else if (ask.itemType == 2) {
    const auto& cards = acc.game.creatures;
    // The request names the trainer's own instance of the creature (id); the text falls back on
    // cardId when it has no name of its own.
    auto card = std::find_if(cards.begin(), cards.end(), [&](const protocol::Card& c) { return c.id == ask.petId; });
    if (card == cards.end()) return Refuse(req, "You have no such creature.");
    msg.petId = card->id;
    const bool named = card->name && !card->name->empty();
    msg.chatStr = "Meet my partner: +" + (named ? *card->name : std::to_string(card->cardId)) + "+2";
  } else {
    return Bad(req);
  }
  Relay(server, acc, DevChatChannel::World, msg, std::nullopt);
  // Relay leaves out the sender, so his copy travels with this answer, and his clock is read and
  // then raised as it is there.
  protocol::GetChatSC own;
  own.worldChatList.push_back(msg);
  own.prevChatTime = acc.social.prevChatTime;
  acc.social.prevChatTime = std::max(acc.social.prevChatTime, msg.chatTime);
  return server.Reply(acc, ScriptFrame::Ok(req.id), {Frame(kChatFrame, own)});
}

// A creature shown through a chat link: the owner's record of it.
ScriptReply ShownCreature(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ItemExhibitionInfoCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req);
  // The search covers all accounts and reads the creature as it is now, not as it was when the
  // link was said. An owner who no longer has it leads to the refusal at the end.
  for (const auto& [name, owner] : server.AccountsLocked()) {
    if (owner.playerId != ask.targetId) continue;
    for (const protocol::Card& card : owner.game.creatures) {
      if (card.id != ask.petId) continue;
      protocol::ItemExhibitionInfoSC reply;
      reply.cardInfo.emplace(card);
      return server.Reply(acc, Frame(req.id, reply), {});
    }
  }
  return Refuse(req, "That creature is no longer shown.");
}



// The chat panel's request for news (5001): every line said reaches its
// listeners as a push on their next reply (Relay), so nothing is left to
// fetch; the answer only carries the trainer's chat clock.
ScriptReply ChatNews(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetChatCS ask;
  // An empty body is accepted as a plain request; only a body that fails to decode is turned down.
  if (!req.body.empty() && !protocol::Decode(req.body, ask))
    return Bad(req);
  protocol::GetChatSC reply;
  reply.prevChatTime = acc.social.prevChatTime;
  return server.Reply(acc, Frame(req.id, reply), {});
}

}  // namespace

// The handlers use the locked accessors without taking the lock themselves, so they must be called
// with it held.
void InstallDevSocial(DevServer& server) {
  server.SetHandler(kChatFrame, ChatNews);
  server.SetHandler(kShownCreature, ShownCreature);
  server.SetHandler(kShowcase, Showcase);
  server.SetHandler(kSend, SendChat);
  server.SetHandler(kMailList, MailList);
  server.SetHandler(kClaim, ClaimOne);
  server.SetHandler(kClaimAll, ClaimAll);
  server.SetHandler(kMailClose, CloseMail);
}

// Speaks for an account without SendChat's checks: no refusal for a missing guild, and an empty
// text is relayed too. The speaker gets no frame, and an unknown account says nothing.
void DevSocialSay(DevServer& server, const DevChatLine& line) {
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto from = accounts.find(line.fromAccount);
    if (from == accounts.end()) return;
    protocol::ChatMsg msg = LineOf(server, from->second, line.channel, line.text, line.toPlayerId, line.chatTime);
    msg.msgType = line.msgType;
    msg.petId = line.petId;
    msg.itemId = line.itemId;
    Relay(server, from->second, line.channel, msg, line.prevChatTime, line.onlyTo);
  });
}

// Returns the mail's id, or 0 when the account is unknown and nothing was stored.
int32_t DevSocialMail(DevServer& server, const std::string& account, protocol::MailMsg mail) {
  int32_t id = 0;
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto it = accounts.find(account);
    if (it == accounts.end()) return;
    DevSocialState& social = it->second.social;
    // The id is set before the mail is stored and pushed, so a claim by the pushed id finds it. An
    // id chosen by the caller is kept and does not advance the counter.
    if (mail.msgId == 0) mail.msgId = social.nextMailId++;
    id = mail.msgId;
    social.mails.push_back(mail);
    protocol::NewMailSC push;
    push.mail.emplace(mail);
    server.QueuePush(account, Frame(kNewMail, push));
  });
  return id;
}

}  // namespace testkit
