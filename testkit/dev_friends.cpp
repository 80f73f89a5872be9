// The dev server's friends: lists with stamina counters, search and
// recommendations, requests with their pushes, answers, removal and the
// blacklist.
#include "testkit/dev_friends.h"
#include "testkit/dev_pvp.h"

#include <algorithm>
#include <optional>

#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

// kRecv, kSocialDot, kFightStatus, kRingUpdate and kRingEnter have no handler here and go out as
// pushes; kWaitList rides on the login answer. kQuitRing and kBubble are both an answer to the
// sender and a push to others.
constexpr int32_t kOtherCity = 1111, kSetBlacklist = 5003, kBlacklist = 5005, kFriends = 5201, kSearch = 5202, kApply = 5203,
                  kWaitList = 5204, kSentList = 5205, kReject = 5206, kConfirm = 5207, kRemove = 5208,
                  kFriendGive = 5209, kRecv = 5210, kVitGive = 5211, kVitGain = 5212, kSocialDot = 5213,
                  kFight = 5230, kFightStatus = 5231, kFightReply = 5232, kShield = 5233, kRingList = 5250,
                  kSetupRing = 5252, kQuitRing = 5253, kChallengeRing = 5254, kQuickJoin = 5255, kSearchRing = 5256,
                  kRingEnter = 5257, kRingUpdate = 5258, kRingReady = 5259, kBubble = 5011;
constexpr int32_t kWaitTime = 60;
constexpr int32_t kLoginData = 1005;

// Built from the account on every call, so a new level or a changed team shows in the next list or
// request without any update step. The icon is the same for everyone.
protocol::PlayerInfo InfoOf(const DevAccount& a) {
  protocol::PlayerInfo p;
  p.id = a.playerId;
  p.name = a.playerName;
  p.lv = a.level;
  p.vipLv = a.vipLv;
  p.iconUrl = "1";
  p.fightingCapacity = DevTrainerPower(a);
  return p;
}


// Needs the server's lock.
DevAccount* ById(DevServer& server, int32_t playerId) {
  // A scan over all accounts. Id 0 matches nobody, since accounts without a player carry it.
  // Callers must expect null, because friend lists and blacklists keep plain ids.
  for (auto& [name, acc] : server.AccountsLocked())
    if (acc.playerId == playerId && playerId != 0) return &acc;
  return nullptr;
}

// Needs the server's lock. False when the request cannot be made.
bool Apply(DevServer& server, DevAccount& from, DevAccount& to, protocol::FriendMsg& sent) {
  // Asking oneself or an existing friend is refused before anything is written, so a false result
  // leaves both accounts as they were.
  if (from.playerId == to.playerId || from.friends.friends.count(to.playerId)) return false;
  protocol::FriendMsg msg;
  // Player 12 with counter 3 gives 12003. Ids of different senders stay apart as long as the
  // counter is below 1000.
  msg.msgId = from.playerId * 1000 + from.friends.nextMsgId++;
  msg.friendId = from.playerId;
  msg.msgTime = 1'700'000'000;
  msg.friendInfo.emplace(InfoOf(from));
  auto& rec = to.friends.received;
  // A repeated request replaces the older one, so at most one stands from the same sender. The
  // sent list below is handled the same way.
  std::erase_if(rec, [&](const protocol::FriendMsg& m) { return m.friendId == from.playerId; });
  rec.push_back(msg);
  // The server clock at arrival; AcceptRequests measures its answering delay from here.
  to.friends.requestArrivedMs[msg.msgId] = server.NowMsLocked();
  // The sender's copy keeps the same `msgId`, by which TakeRequest finds both copies. Only the
  // other side differs: in each copy `friendId` and `friendInfo` describe the player across from
  // the list's owner.
  sent = msg;
  sent.friendId = to.playerId;
  sent.friendInfo.emplace(InfoOf(to));
  auto& out = from.friends.sent;
  std::erase_if(out, [&](const protocol::FriendMsg& m) { return m.friendId == to.playerId; });
  out.push_back(sent);
  // Two pushes reach the receiver: the request itself, then the dot.
  protocol::RecvFriendMsgSC push;
  push.friendMsg.emplace(msg);
  server.QueuePush(to.account, Frame(kRecv, push));
  protocol::FriendPush dot;
  dot.pushState = 1;
  server.QueuePush(to.account, Frame(kSocialDot, dot));
  return true;
}

// The two sides are not treated alike. `a` gets `link` even over an existing entry, while `b` gets
// a default link only if it has none, so the counters `b` already has survive.
void Befriend(DevAccount& a, DevAccount& b, DevFriendLink link) {
  a.friends.friends[b.playerId] = link;
  b.friends.friends.try_emplace(a.playerId, DevFriendLink{});
}

// The profile comes from `other`, but the counters come from the viewer's own link to that player,
// so `link` has to be the entry in the viewer's map.
protocol::FriendData DataOf(const DevAccount& other, const DevFriendLink& link) {
  protocol::FriendData d;
  d.friendId = other.playerId;
  d.friendInfo.emplace(InfoOf(other));
  d.vitGiveSurplus = link.vitGiveSurplus;
  d.vitGainSurplus = link.vitGainSurplus;
  d.offtime = link.offtime;
  return d;
}

ScriptReply FriendList(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  // Set at the first look and not moved by later ones. AskPlayers and InviteFriends count their
  // delays from it; a negative value means the list has not been opened yet.
  if (acc.friends.listSeenAtMs < 0) acc.friends.listSeenAtMs = server.NowMsLocked();
  protocol::GetFriendListSC rsp;
  // A friend id that belongs to no account is left out of the list but stays in the map.
  for (const auto& [id, link] : acc.friends.friends)
    if (const DevAccount* other = ById(server, id)) rsp.friendList.push_back(DataOf(*other, link));
  rsp.vitGainCount = acc.friends.vitGainCount;
  rsp.vitGiveCount = acc.friends.vitGiveCount;
  return One(Frame(req.id, rsp));
}

// A request stands between the two, either way, or the trainer blocked them:
// no recommendation.
bool Asked(const DevAccount& acc, int32_t otherId) {
  // One test fits both request lists, because `friendId` names the other player in received and
  // sent copies alike.
  auto with = [otherId](const protocol::FriendMsg& m) { return m.friendId == otherId; };
  return std::any_of(acc.friends.received.begin(), acc.friends.received.end(), with) ||
         std::any_of(acc.friends.sent.begin(), acc.friends.sent.end(), with) ||
         std::find(acc.friends.blacklist.begin(), acc.friends.blacklist.end(), otherId) != acc.friends.blacklist.end();
}

ScriptReply Search(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::FindFriendCS find;
  if (!protocol::Decode(req.body, find)) return Bad(req.id);
  // A missing text counts as empty, and an empty text asks for recommendations instead of a match.
  const std::string text = find.findStr.value_or("");
  protocol::FindFriendSC rsp;
  for (const auto& [name, other] : server.AccountsLocked()) {
    // Leaves out accounts without a player, the searcher himself and any account whose `userState`
    // is not 0.
    if (other.playerId == 0 || other.playerId == acc.playerId || other.userState != 0) continue;
    if (acc.friends.friends.count(other.playerId)) continue;
    // Pending or blocked players are hidden from recommendations alone; typing their name or id
    // still finds them.
    if (text.empty() && Asked(acc, other.playerId)) continue;
    // The whole name or the whole id in decimal must match: "12" finds player 12 but not player
    // 123.
    if (!text.empty() && other.playerName != text && std::to_string(other.playerId) != text) continue;
    // No friendship exists yet, so the counters are those of a default link.
    rsp.friendList.push_back(DataOf(other, {}));
  }
  return One(Frame(req.id, rsp));
}

ScriptReply ApplyFriend(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ApplyFriendCS apply;
  if (!protocol::Decode(req.body, apply)) return Bad(req.id);
  DevAccount* to = ById(server, apply.friendId);
  protocol::FriendMsg sent;
  // An unknown id is tested first, since Apply needs a real account to write to.
  if (!to || !Apply(server, acc, *to, sent))
    return Refuse(req, "That player cannot be asked.");
  protocol::ApplyFriendSC rsp;
  rsp.sendMsg.emplace(sent);
  return One(Frame(req.id, rsp));
}

ScriptReply SentList(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetSendFriendMsgSC rsp;
  rsp.msgList = acc.friends.sent;
  return One(Frame(req.id, rsp));
}

// Takes the request of the id out of both sides; the sender's account.
DevAccount* TakeRequest(DevServer& server, DevAccount& acc, int32_t msgId, bool& wasReceived) {
  // The same test works on both accounts, because the two copies of a request share their id.
  auto has = [msgId](const protocol::FriendMsg& m) { return m.msgId == msgId; };
  auto rec = std::find_if(acc.friends.received.begin(), acc.friends.received.end(), has);
  if (rec != acc.friends.received.end()) {
    wasReceived = true;
    // The sender has to be looked up before the erase, which ends the life of `rec`.
    DevAccount* from = ById(server, rec->friendId);
    acc.friends.received.erase(rec);
    if (from) std::erase_if(from->friends.sent, has);
    return from;
  }
  // Not received, so it may be one the player sent himself. Null comes back when no list has the
  // id, and also when the other account is gone; in that second case the player's own copy has
  // still been removed.
  auto out = std::find_if(acc.friends.sent.begin(), acc.friends.sent.end(), has);
  if (out == acc.friends.sent.end()) return nullptr;
  wasReceived = false;
  DevAccount* to = ById(server, out->friendId);
  acc.friends.sent.erase(out);
  if (to) std::erase_if(to->friends.received, has);
  return to;
}

ScriptReply Reject(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::RejectFriendMsgCS reject;
  if (!protocol::Decode(req.body, reject)) return Bad(req.id);
  bool received = false;
  // `received` is not looked at, so this serves both sides: the receiver turns a request down and
  // the sender withdraws his own. The other side gets no push.
  if (!TakeRequest(server, acc, reject.msgId, received))
    return Refuse(req, "No such request.");
  return One(ScriptFrame::Ok(req.id));
}

ScriptReply Confirm(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ConfirmFriendMsgCS confirm;
  if (!protocol::Decode(req.body, confirm)) return Bad(req.id);
  bool received = false;
  DevAccount* from = TakeRequest(server, acc, confirm.msgId, received);
  if (!from || !received) return Refuse(req, "No such request.");
  // Both sides start with a default link here, unless the sender already had an entry for this
  // player.
  Befriend(acc, *from, {});
  protocol::ConfirmFriendMsgSC rsp;
  // The lookup finds the entry Befriend has just written, so the client gets the counters now
  // stored.
  rsp.friendData.emplace(DataOf(*from, acc.friends.friends[from->playerId]));
  return One(Frame(req.id, rsp));
}

ScriptReply Remove(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::RemoveFriendCS remove;
  if (!protocol::Decode(req.body, remove)) return Bad(req.id);
  // `erase` returns the number of entries removed, so 0 means the two were not friends on this
  // side.
  if (!acc.friends.friends.erase(remove.friendId))
    return Refuse(req, "Not a friend.");
  // The friendship ends on both sides, or the other player would go on seeing this one in his
  // list.
  if (DevAccount* other = ById(server, remove.friendId)) other->friends.friends.erase(acc.playerId);
  return One(ScriptFrame::Ok(req.id));
}

ScriptReply FriendGive(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::FriendGiveCS give;
  // Checks the friendship and moves nothing; stamina gifts go through VitGive.
  if (!protocol::Decode(req.body, give) || !acc.friends.friends.count(give.friendId)) return Bad(req.id);
  return One(ScriptFrame::Ok(req.id));
}

// The stamina one gift carries, by the friend table the client reads; 1
// without it.
int32_t GiftStamina(const DevServer& server) {
  const auto& user = server.economy().user;
  // The table or its friend part can be absent. That, a zero and a negative amount all end in a
  // gift of 1, so a gift is worth something in each case.
  const int32_t each = user && user->m_localfriendInfo ? user->m_localfriendInfo->m_sendPowerEachTime : 0;
  return each > 0 ? each : 1;
}

// Needs the server's lock. False when no gift is left to that friend.
bool GiveStamina(DevServer& server, DevAccount& from, int32_t friendId) {
  auto it = from.friends.friends.find(friendId);
  // Two limits apply: the gifts left to this friend and the gifts left in all. Either one at 0
  // stops the gift before a counter changes.
  if (it == from.friends.friends.end() || it->second.vitGiveSurplus < 1 || from.friends.vitGiveCount < 1) return false;
  // With 1 left for the friend and 5 in all, a gift leaves 0 and 4. On the other side the amounts
  // pile up: two gifts of 2 make 4 to collect. A negative amount there counts as 0 first, so it
  // does not eat into the gift.
  --it->second.vitGiveSurplus;
  --from.friends.vitGiveCount;
  // The gift waits on the friend's side until collected.
  if (DevAccount* to = ById(server, friendId))
    if (auto back = to->friends.friends.find(from.playerId); back != to->friends.friends.end())
      back->second.vitGainSurplus = std::max(back->second.vitGainSurplus, 0) + GiftStamina(server);
  return true;
}

ScriptReply VitGive(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::FriendVitGiveCS give;
  if (!protocol::Decode(req.body, give)) return Bad(req.id);
  if (!GiveStamina(server, acc, give.friendId)) return Refuse(req, "No gift left.");
  protocol::FriendVitGiveSC rsp;
  rsp.friendId = give.friendId;
  rsp.giveNum = GiftStamina(server);
  // Read after the gift, so the client sees the lowered counters. The entry exists, as GiveStamina
  // returns true only when it found one.
  rsp.friendSurplusCount = acc.friends.friends[give.friendId].vitGiveSurplus;
  rsp.surplusCount = acc.friends.vitGiveCount;
  return One(Frame(req.id, rsp));
}

ScriptReply VitGain(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::FriendVitGainCS gain;
  if (!protocol::Decode(req.body, gain)) return Bad(req.id);
  auto it = acc.friends.friends.find(gain.friendId);
  // Needs something waiting from this friend and a collection left in the player's total.
  if (it == acc.friends.friends.end() || it->second.vitGainSurplus < 1 || acc.friends.vitGainCount < 1)
    return Refuse(req, "Nothing to collect.");
  // Kept before the reset to 0, as both the credit and the reply need it. The whole pile costs one
  // collection: with 4 waiting and 3 collections left, the player gains 4 and has 2 left.
  const int32_t got = it->second.vitGainSurplus;
  it->second.vitGainSurplus = 0;
  --acc.friends.vitGainCount;
  acc.pve.ap += got;
  protocol::FriendVitGainSC rsp;
  rsp.friendId = gain.friendId;
  rsp.vitNum = got;
  rsp.friendSurplusCount = 0;
  rsp.surplusCount = acc.friends.vitGainCount;
  // The stamina credited, in the same reply.
  return server.Reply(acc, Frame(req.id, rsp), {DevStaminaFrame(acc.pve)});
}

ScriptReply SetBlacklist(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SetBlacklistCS set;
  if (!protocol::Decode(req.body, set) || set.playerId == 0) return Bad(req.id);
  auto& list = acc.friends.blacklist;
  // Taken out first in either case: blocking twice leaves one entry, and any `enable` other than 1
  // simply unblocks.
  std::erase(list, set.playerId);
  if (set.enable == 1) {
    list.push_back(set.playerId);
    // Blocking ends a friendship on both sides. Unblocking does not bring it back.
    acc.friends.friends.erase(set.playerId);
    if (DevAccount* other = ById(server, set.playerId)) other->friends.friends.erase(acc.playerId);
  }
  return One(ScriptFrame::Ok(req.id));
}

ScriptReply Blacklist(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetBlacklistListSC rsp;
  // SetBlacklist stores ids without looking them up, so those without an account are passed over
  // here.
  for (int32_t id : acc.friends.blacklist)
    if (const DevAccount* other = ById(server, id)) rsp.list.push_back(InfoOf(*other));
  return One(Frame(req.id, rsp));
}

// ---- friend fights ----


// The invitation as `viewer` is shown it: the other side's name and level.
protocol::FriendFightMsg ShownTo(DevServer& server, const protocol::FriendFightMsg& f, const DevAccount& viewer) {
  protocol::FriendFightMsg m = f;
  // If the viewer sent the invitation the other side is the defender, otherwise the sender.
  // Without that account the message goes out unchanged.
  const int32_t other = viewer.playerId == f.attackeId ? f.defendId : f.attackeId;
  if (const DevAccount* o = ById(server, other)) {
    m.name = o->playerName;
    m.level = o->level;
    m.vipLevel = o->vipLv;
    m.fightingCapacity = DevTrainerPower(*o);
    m.iconUrl = "1";
    // The opponent's fight data is added at status 6, when the invitation has been accepted.
    if (f.status == 6) m.pvpInfo.emplace(DevPvpSeasonPlayer(*o));
  }
  return m;
}

// Sends the invitation's state to both sides. Needs the server's lock.
void PushFight(DevServer& server, const protocol::FriendFightMsg& f) {
  for (int32_t id : {f.attackeId, f.defendId}) {
    DevAccount* acc = ById(server, id);
    if (!acc) continue;
    // Each side stores the plain state, not the version filled in for a viewer, so Answer can
    // start from either copy. It must be stored on both sides, or a later answer would build on an
    // old status.
    acc->friends.fights[f.indexId] = f;
    protocol::FriendFightStatusSC push;
    push.askMsg.push_back(ShownTo(server, f, *acc));
    server.QueuePush(acc->account, Frame(kFightStatus, push));
  }
}

// The first id is 701. The counter is shared by the whole process, so 0 stays free for
// DevFriendsInvite to mean that there is no invitation.
int32_t NextFightId() {
  static int32_t next = 700;
  return ++next;
}

std::optional<int32_t> Invite(DevServer& server, DevAccount& from, int32_t targetId) {
  DevAccount* to = ById(server, targetId);
  // Refuses an unknown player, the inviter himself and anyone who has shut out invitations.
  // Friendship is not required.
  if (!to || to->playerId == from.playerId || to->friends.shieldFight) return std::nullopt;
  protocol::FriendFightMsg f;
  f.attackeId = from.playerId;
  f.defendId = to->playerId;
  f.status = 0;
  f.lastTime = kWaitTime;
  f.indexId = NextFightId();
  // Status 0 is an open invitation. Both sides get the push, so the inviter learns the `indexId`
  // from it and not from his answer.
  PushFight(server, f);
  // TakeInvitations counts its delay from this time.
  to->friends.inviteArrivedMs[f.indexId] = server.NowMsLocked();
  return f.indexId;
}

void Answer(DevServer& server, DevAccount& acc, const protocol::FriendFightReplyCS& reply) {
  // Recorded before the lookup, so answers to unknown invitations are kept as well.
  acc.friends.repliesSent.push_back(reply);
  auto it = acc.friends.fights.find(reply.indexId);
  if (it == acc.friends.fights.end()) return;
  // A copy, so that the new status is written to both sides together by PushFight.
  protocol::FriendFightMsg f = it->second;
  // Accepting (2) turns into status 6; 1, 4 and 5 become the status under their own number; 7 to 9
  // go to the fight room with the stored state and push nothing from here. Any other type changes
  // nothing.
  switch (reply.replyType) {
    case 2: f.status = 6; break;  // accepted: both go to the room
    case 1: case 4: case 5: f.status = reply.replyType; break;
    case 7: case 8: case 9: return DevPvpFriendRoomReply(server, acc, f, reply);  // in the room
    default: return;
  }
  PushFight(server, f);
}

ScriptReply FriendFight(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::FriendFightCS fight;
  if (!protocol::Decode(req.body, fight)) return Bad(req.id);
  if (!Invite(server, acc, fight.targetId))
    return Refuse(req, "That player takes no invitations.");
  return One(ScriptFrame::Ok(req.id));
}

ScriptReply FightReply(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::FriendFightReplyCS reply;
  if (!protocol::Decode(req.body, reply)) return Bad(req.id);
  // Answer reports nothing back, so an unknown invitation or reply type is answered with Ok too.
  Answer(server, acc, reply);
  return One(ScriptFrame::Ok(req.id));
}

ScriptReply Shield(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::FriendFightShieldCS shield;
  if (!protocol::Decode(req.body, shield)) return Bad(req.id);
  // Invite reads this flag for new invitations; those already open are not touched.
  acc.friends.shieldFight = shield.shield;
  return One(ScriptFrame::Ok(req.id));
}

// ---- rings ----

std::vector<protocol::Ring> AllRings(DevServer& server) {
  std::vector<protocol::Ring> rings;
  for (auto& [name, acc] : server.AccountsLocked())
    for (const DevRingRoom& r : acc.friends.rings) rings.push_back(r.ring);
  // Ids are handed out rising, so this puts the oldest ring first. Without the sort, the order
  // would follow the account names and a new ring could shift the pages in the middle.
  std::sort(rings.begin(), rings.end(), [](const auto& a, const auto& b) { return a.ringId < b.ringId; });
  return rings;
}

// The pointer leads into the owner's `rings` vector and is good until that owner opens or closes a
// ring. `owner` is written only when a ring is found, so callers start it as null.
DevRingRoom* RingById(DevServer& server, int32_t ringId, DevAccount** owner = nullptr) {
  for (auto& [name, acc] : server.AccountsLocked())
    for (DevRingRoom& r : acc.friends.rings)
      if (r.ring.ringId == ringId) {
        if (owner) *owner = &acc;
        return &r;
      }
  return nullptr;
}

// The first ring gets 301; the count goes on across all owners.
int32_t NextRingId() {
  static int32_t next = 300;
  return ++next;
}

// Every other trainer's ring list learns of a ring opened (stat 1) or gone
// (stat 3). Needs the server's lock.
void TellRingChange(DevServer& server, const DevAccount& owner, protocol::Ring ring, int32_t stat) {
  // `ring` is a copy, so this status goes into the notice and not into the stored room.
  ring.stat = stat;
  protocol::RingListInfoSC push;
  push.rings.push_back(std::move(ring));
  for (auto& [name, acc] : server.AccountsLocked())
    if (&acc != &owner) server.QueuePush(acc.account, Frame(kRingUpdate, push));
}

DevRingRoom& OpenRing(DevServer& server, DevAccount& owner, const std::string& name, const std::string& password,
                      int32_t min, int32_t max) {
  // The level limits are taken as given; SetupRing checks their order before it calls. Opening a
  // second ring keeps the first.
  DevRingRoom room;
  room.ring.ringId = NextRingId();
  room.ring.playerId = owner.playerId;
  room.ring.levelLimitMin = min;
  room.ring.levelLimitMax = max;
  // The lock flag follows the password, so QuickJoin can skip locked rings without reading it.
  room.ring.mlock = !password.empty();
  room.ring.ringName = name;
  room.ring.playerInfo.emplace(DevPvpSeasonPlayer(owner));
  room.password = password;
  owner.friends.rings.push_back(room);
  TellRingChange(server, owner, room.ring, 1);
  // A reference into the vector: copy what is needed before another ring of this owner is opened
  // or closed.
  return owner.friends.rings.back();
}

ScriptReply RingList(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::RingListInfoCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req.id);
  const std::vector<protocol::Ring> rings = AllRings(server);
  // At least 1, since the page count divides by it.
  const int32_t per = std::max(acc.friends.ringsPerPage, 1);
  protocol::RingListInfoSC rsp;
  rsp.perPageNum = per;
  // Rounds up: 7 rings at 3 per page give (7 + 2) / 3 = 3 pages, and no rings give 0.
  rsp.totalPage = static_cast<int32_t>((rings.size() + per - 1) / per);
  const int32_t page = std::max(ask.page, 1);
  // Page 3 in that example starts at index 6 and shows one ring. A page past the end comes back
  // empty, and a page below 1 was read as the first.
  for (size_t i = static_cast<size_t>((page - 1) * per); i < rings.size() && i < static_cast<size_t>(page * per); ++i)
    rsp.rings.push_back(rings[i]);
  return One(Frame(req.id, rsp));
}

ScriptReply SetupRing(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SetupRingCS setup;
  // Saved before decoding, so a body that cannot be read is still there to look at.
  acc.friends.lastRingRequest = req.body;
  if (!protocol::Decode(req.body, setup)) return Bad(req.id);
  if (setup.levelLimitMin > setup.levelLimitMax)
    return Refuse(req, "The level range is empty.");
  protocol::SetupRingSC rsp;
  rsp.ring.emplace(OpenRing(server, acc, setup.ringName.value_or(""), setup.password.value_or(""), setup.levelLimitMin,
                            setup.levelLimitMax)
                       .ring);
  return One(Frame(req.id, rsp));
}

// The challenger joins: the room message to both. Needs the server's lock.
void EnterRing(DevServer& server, DevAccount& challenger, DevAccount& owner, DevRingRoom& room) {
  // Stored by account name, which is how LeaveRings later recognises the challenger and how he is
  // reached by a push.
  room.entrant = challenger.account;
  // Two rounds, one per player: each is sent the other's fight data with the same ring.
  for (auto [to, other] : {std::pair{&challenger, &owner}, std::pair{&owner, &challenger}}) {
    protocol::RingFightMsg msg;
    msg.pvpInfo.emplace(DevPvpSeasonPlayer(*other));
    msg.ringId = room.ring.ringId;
    msg.ringName = room.ring.ringName;
    server.QueuePush(to->account, Frame(kRingEnter, msg));
  }
}

ScriptReply ChallengeRing(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ChallengeRingCS challenge;
  acc.friends.lastRingRequest = req.body;
  if (!protocol::Decode(req.body, challenge)) return Bad(req.id);
  DevAccount* owner = nullptr;
  DevRingRoom* room = RingById(server, challenge.ringId, &owner);
  // An owner cannot challenge his own ring, so EnterRing gets two different accounts.
  if (!room || owner == &acc) return Refuse(req, "No such ring.");
  // A missing password counts as empty, which matches an open ring. A password sent to an open
  // ring does not match and is refused.
  if (room->password != challenge.password.value_or(""))
    return Refuse(req, "Wrong password.");
  EnterRing(server, acc, *owner, *room);
  protocol::ChallengeRingSC rsp;
  rsp.time = 3;
  return One(Frame(req.id, rsp));
}

ScriptReply QuickJoin(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  // Takes the first unlocked ring of another trainer in account order, then the order in which
  // that owner opened them.
  for (auto& [name, owner] : server.AccountsLocked())
    for (DevRingRoom& room : owner.friends.rings)
      if (&owner != &acc && !room.ring.mlock) {
        EnterRing(server, acc, owner, room);
        protocol::QuickJoinRingSC rsp;
        rsp.time = 3;
        return One(Frame(req.id, rsp));
      }
  return Refuse(req, "No open ring.");
}

ScriptReply SearchRing(DevServer& server, DevAccount&, const ReceivedRequest& req) {
  protocol::SearchRingCS search;
  if (!protocol::Decode(req.body, search)) return Bad(req.id);
  const DevRingRoom* room = RingById(server, search.ringId);
  if (!room) return Refuse(req, "No such ring.");
  protocol::SearchRingSC rsp;
  rsp.ringId = room->ring.ringId;
  // Tells whether a password is needed and leaves the password itself out.
  rsp.requiredPassword = !room->password.empty();
  return One(Frame(req.id, rsp));
}

void CloseRings(DevServer& server, DevAccount& acc) {
  // The notices go out before the clear, since they are built from the rooms. Players inside a
  // ring are not told here; LeaveRings does that.
  for (const DevRingRoom& room : acc.friends.rings) TellRingChange(server, acc, room.ring, 3);
  acc.friends.rings.clear();
}

// The player leaves every ring he is in: the other player of each hears
// who left, his readiness goes, and the rings he opened close. The notice,
// his own id, is his answer too. Needs the server's lock.
protocol::QuitRingSC LeaveRings(DevServer& server, DevAccount& acc) {
  protocol::QuitRingSC left;
  left.servetId = DevServer::kServerId;
  left.playerId = acc.playerId;
  for (auto& [name, owner] : server.AccountsLocked())
    for (DevRingRoom& room : owner.friends.rings) {
      // His own ring: the challenger in it, if there is one, is told.
      if (&owner == &acc && !room.entrant.empty()) server.QueuePush(room.entrant, Frame(kQuitRing, left));
      // A ring of someone else that he had entered: the place is freed and the owner is told.
      // `name` is the owner's account.
      if (room.entrant == acc.account) {
        room.entrant.clear();
        server.QueuePush(name, Frame(kQuitRing, left));
      }
    }
  DevPvpRingLeft(server, acc.account);
  // Comes after the loop, which still reads the challengers out of the rooms that are cleared
  // here.
  CloseRings(server, acc);
  return left;
}

ScriptReply QuitRing(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  return One(Frame(req.id, LeaveRings(server, acc)));
}

ScriptReply Bubble(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::BubblingCS bubble;
  if (!protocol::Decode(req.body, bubble)) return Bad(req.id);
  protocol::BubblingSC shown;
  shown.bubblingStr = bubble.bubblingStr;
  shown.playerId = acc.playerId;
  // The sender is left out because he gets the same message as his answer. Accounts without a
  // player or with a `userState` other than 0 get none.
  for (auto& [name, other] : server.AccountsLocked())
    if (&other != &acc && other.playerId != 0 && other.userState == 0)
      server.QueuePush(name, Frame(req.id, shown));
  return One(Frame(req.id, shown));
}

ScriptReply RingReady(DevServer&, DevAccount&, const ReceivedRequest& req) {
  // Answers with an empty status and stores nothing about the player's readiness.
  return One(Frame(req.id, protocol::RingFightReadyStatus{}));
}

// Another trainer's city as a visitor sees it (1111): its PvE team and
// the creatures in it, and its profile. The dev server builds no city
// buildings, so none are listed.
ScriptReply OtherCity(DevServer& server, DevAccount&, const ReceivedRequest& req) {
  protocol::GetMainCityCS ask;
  if (!protocol::Decode(req.body, ask)) return Bad(req);
  const DevAccount* other = ById(server, ask.playerId);
  // A `userState` other than 0 looks the same as an unknown player, as it does in Search.
  if (!other || other->userState != 0) return Refuse(req, "That trainer cannot be found.");
  protocol::MainCitySC city;
  // A reference into the message, so the changes to `team` below land in the answer. It starts as
  // six empty slots for a trainer who has no formation of type 1.
  protocol::Formation& team = city.PVEFormation.emplace();
  team.type = 1;
  team.info = "0,0,0,0,0,0";
  // With several formations of type 1, the last one wins.
  for (const protocol::Formation& f : other->game.formations)
    if (f.type == 1) team = f;
  // The team's creatures, by the instance ids its slots name.
  const std::string slots = "," + team.info.value_or("") + ",";
  // The commas around both texts make whole ids match: in ",112,0," the search for ",12," finds
  // nothing, where a bare "12" would.
  for (const protocol::Card& card : other->game.creatures)
    if (slots.find("," + std::to_string(card.id) + ",") != std::string::npos) city.PVECards.push_back(card);
  // Without a team of its own, the first creature leads it.
  if (city.PVECards.empty() && !other->game.creatures.empty()) {
    city.PVECards.push_back(other->game.creatures.front());
    // The slots are rewritten together with the card, so the formation and the creature list name
    // the same leader.
    team.info = std::to_string(other->game.creatures.front().id) + ",0,0,0,0,0";
  }
  city.playerInfo.emplace(InfoOf(*other));
  return ScriptReply::Frames({Frame(req.id, city)});
}

// ---- trainers the server plays ----

constexpr int32_t kAccept = 2, kReadyInRoom = 7;

bool Due(const std::map<int32_t, int64_t>& arrived, int32_t id, int64_t now) {
  // An id without an arrival time is not due. The wait ends at exactly `kDevFriendAnswerMs`.
  auto it = arrived.find(id);
  return it != arrived.end() && now - it->second >= kDevFriendAnswerMs;
}

// Requests to the trainer are accepted; the sender's friends dot lights.
void AcceptRequests(DevServer& server, DevAccount& me, int64_t now) {
  // The ids are gathered first because TakeRequest erases from `received`, which would break a
  // loop running over it.
  std::vector<int32_t> due;
  for (const protocol::FriendMsg& m : me.friends.received)
    if (Due(me.friends.requestArrivedMs, m.msgId, now)) due.push_back(m.msgId);
  for (int32_t msgId : due) {
    bool received = false;
    DevAccount* from = TakeRequest(server, me, msgId, received);
    // Forgotten even when the sender's account is gone, so the map does not keep times of handled
    // requests.
    me.friends.requestArrivedMs.erase(msgId);
    if (!from || !received) continue;
    Befriend(me, *from, {});
    protocol::FriendPush dot;
    dot.pushState = 1;
    server.QueuePush(from->account, Frame(kSocialDot, dot));
  }
}

// Invitations to the trainer are taken, and the trainer is ready in the room.
void TakeInvitations(DevServer& server, DevAccount& me, int64_t now) {
  std::vector<int32_t> due;
  // Only invitations made to this trainer, still open and old enough. Those he sent himself are in
  // the same map and belong to InviteFriends.
  for (const auto& [id, fight] : me.friends.fights)
    if (fight.defendId == me.playerId && fight.status == 0 && Due(me.friends.inviteArrivedMs, id, now)) due.push_back(id);
  for (int32_t id : due) {
    me.friends.inviteArrivedMs.erase(id);
    protocol::FriendFightReplyCS reply;
    reply.indexId = id;
    reply.replyType = kAccept;
    Answer(server, me, reply);
    // Has to follow the acceptance: Answer reads the stored fight again, which by now has status
    // 6, and hands that to the room.
    reply.replyType = kReadyInRoom;
    Answer(server, me, reply);
  }
}

// A player who has looked at the friend list a while ago, and has no link
// with the trainer either way, is asked once.
void AskPlayers(DevServer& server, DevAccount& me, int64_t now) {
  for (auto& [name, other] : server.AccountsLocked()) {
    // Trainers played by the server do not ask each other.
    if (&other == &me || other.friends.playedByServer || other.userState != 0 || other.playerId == 0) continue;
    // A player who has not opened his list is left alone, however long he has been on.
    if (other.friends.listSeenAtMs < 0 || now - other.friends.listSeenAtMs < kDevFriendAskMs) continue;
    if (me.friends.askedPlayers.contains(other.playerId) || me.friends.friends.count(other.playerId)) continue;
    // `me` is the owner of both lists, so `friendId` is the player's id in either direction.
    auto between = [&](const protocol::FriendMsg& m) { return m.friendId == other.playerId; };
    if (std::any_of(me.friends.received.begin(), me.friends.received.end(), between) ||
        std::any_of(me.friends.sent.begin(), me.friends.sent.end(), between))
      continue;
    auto& blocked = other.friends.blacklist;
    if (std::find(blocked.begin(), blocked.end(), me.playerId) != blocked.end()) continue;
    // Noted before asking, so a player who turns the request down is not asked again by this
    // trainer.
    me.friends.askedPlayers.insert(other.playerId);
    protocol::FriendMsg sent;
    Apply(server, me, other, sent);
  }
}

// A friend who has looked at the friend list a while ago is invited to a
// friend fight, once by one server-played friend; once he accepts, the
// inviter is ready in the fight's room.
void InviteFriends(DevServer& server, DevAccount& me, int64_t now) {
  // Invite writes to the fights and arrival times and not to `friends`, so this loop can run over
  // the map directly.
  for (const auto& [id, link] : me.friends.friends) {
    DevAccount* other = ById(server, id);
    if (!other || other->friends.playedByServer || other->friends.invitedByServer) continue;
    if (other->friends.listSeenAtMs < 0 || now - other->friends.listSeenAtMs < kDevFriendInviteMs) continue;
    // The flag is on the invited player, so one server-played friend is enough for him. It is set
    // on success only: someone who shuts out invitations is tried again on the next pass.
    if (Invite(server, me, id)) other->friends.invitedByServer = true;
  }
  // The second half looks at invitations this trainer sent earlier and that now have status 6.
  // `readyIn` makes sure each room hears that he is ready once, though this runs on every pass.
  std::vector<int32_t> accepted;
  for (const auto& [id, fight] : me.friends.fights)
    if (fight.attackeId == me.playerId && fight.status == 6 && !me.friends.readyIn.contains(id)) accepted.push_back(id);
  for (int32_t id : accepted) {
    me.friends.readyIn.insert(id);
    protocol::FriendFightReplyCS ready;
    ready.indexId = id;
    ready.replyType = kReadyInRoom;
    Answer(server, me, ready);
  }
}

void PlayServerFriends(DevServer& server) {
  // Read once, so all trainers in a pass measure against the same time.
  const int64_t now = server.NowMsLocked();
  for (auto& [name, acc] : server.AccountsLocked()) {
    if (!acc.friends.playedByServer) continue;
    // Requests come first, so a player befriended in this pass can already be invited by
    // InviteFriends at the end of it.
    AcceptRequests(server, acc, now);
    TakeInvitations(server, acc, now);
    AskPlayers(server, acc, now);
    InviteFriends(server, acc, now);
  }
}

}  // namespace

void InstallDevFriends(DevServer& server) {
  // PlayServerFriends uses the locked accounts and clock, so it relies on the server's lock being
  // held when it is called.
  server.AddClockWatch(PlayServerFriends);
  // The login data ends with the requests waiting for the player's answer.
  DevServer::Handler login = server.HandlerOf(kLoginData);
  // Wraps whatever login handler is set at this moment, so that one has to be installed earlier.
  // It is captured by value, as the local variable does not outlive this function.
  server.SetHandler(kLoginData, [login](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    ScriptReply reply = login ? login(s, acc, req) : One(ScriptFrame::Ok(req.id));
    if (!acc.friends.received.empty()) {
      protocol::GetFriendMsgSC waiting;
      waiting.msgList = acc.friends.received;
      reply.frames.push_back(Frame(kWaitList, waiting));
    }
    return reply;
  });
  server.SetHandler(kOtherCity, OtherCity);
  server.SetHandler(kFriends, FriendList);
  server.SetHandler(kSearch, Search);
  server.SetHandler(kApply, ApplyFriend);
  server.SetHandler(kSentList, SentList);
  server.SetHandler(kReject, Reject);
  server.SetHandler(kConfirm, Confirm);
  server.SetHandler(kRemove, Remove);
  server.SetHandler(kFriendGive, FriendGive);
  server.SetHandler(kVitGive, VitGive);
  server.SetHandler(kVitGain, VitGain);
  server.SetHandler(kSetBlacklist, SetBlacklist);
  server.SetHandler(kBlacklist, Blacklist);
  server.SetHandler(kFight, FriendFight);
  server.SetHandler(kFightReply, FightReply);
  server.SetHandler(kShield, Shield);
  server.SetHandler(kRingList, RingList);
  server.SetHandler(kSetupRing, SetupRing);
  server.SetHandler(kQuitRing, QuitRing);
  server.SetHandler(kChallengeRing, ChallengeRing);
  server.SetHandler(kQuickJoin, QuickJoin);
  server.SetHandler(kSearchRing, SearchRing);
  server.SetHandler(kRingReady, RingReady);
  server.SetHandler(kBubble, Bubble);
}

// Names are accounts, not player names. Gives the invitation's id, or 0 when an account is unknown
// or Invite refuses; real ids start at 701.
int32_t DevFriendsInvite(DevServer& server, const std::string& from, const std::string& to) {
  int32_t id = 0;
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto a = accounts.find(from), b = accounts.find(to);
    if (a != accounts.end() && b != accounts.end()) id = Invite(server, a->second, b->second.playerId).value_or(0);
  });
  return id;
}

// Takes the same path as a 5232 request from that account, including the record in `repliesSent`.
// An unknown account changes nothing.
void DevFriendsAnswer(DevServer& server, const std::string& account, int32_t indexId, int32_t replyType) {
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto it = accounts.find(account);
    if (it == accounts.end()) return;
    protocol::FriendFightReplyCS reply;
    reply.indexId = indexId;
    reply.replyType = replyType;
    Answer(server, it->second, reply);
  });
}

int32_t DevFriendsOpenRing(DevServer& server, const std::string& owner, const std::string& name,
                           const std::string& password, int32_t minLevel, int32_t maxLevel) {
  int32_t id = 0;
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto it = accounts.find(owner);
    // The id is read inside the lock, as the reference OpenRing returns points into the owner's
    // rings. An unknown owner leaves 0.
    if (it != accounts.end()) id = OpenRing(server, it->second, name, password, minLevel, maxLevel).ring.ringId;
  });
  return id;
}

// Other trainers see the rings disappear, but a challenger inside gets no notice that the owner
// left; DevFriendsQuitRing sends one.
void DevFriendsCloseRings(DevServer& server, const std::string& owner) {
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    if (auto it = accounts.find(owner); it != accounts.end()) CloseRings(server, it->second);
  });
}

void DevFriendsGiveStamina(DevServer& server, const std::string& from, const std::string& to) {
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto a = accounts.find(from), b = accounts.find(to);
    // The result is dropped: without a friendship or a gift left, nothing changes and the caller
    // is not told.
    if (a != accounts.end() && b != accounts.end()) GiveStamina(server, a->second, b->second.playerId);
  });
}

void DevFriendsEnterRing(DevServer& server, const std::string& account, int32_t ringId, const std::string& password) {
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto it = accounts.find(account);
    DevAccount* owner = nullptr;
    DevRingRoom* room = RingById(server, ringId, &owner);
    // The same conditions as ChallengeRing, with a log entry in place of a refusal. The account is
    // tested first, because `it->second` may not be read at the end of the map.
    if (it == accounts.end() || !room || owner == &it->second || room->password != password)
      return engine::Debug::LogError("DevFriends: " + account + " cannot enter ring " + std::to_string(ringId));
    EnterRing(server, it->second, *owner, *room);
  });
}

void DevFriendsQuitRing(DevServer& server, const std::string& account) {
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    // The notice LeaveRings returns is dropped, as there is no request to answer. The other
    // players still get their pushes.
    if (auto it = accounts.find(account); it != accounts.end()) LeaveRings(server, it->second);
  });
}

void DevFriendsApply(DevServer& server, const std::string& from, const std::string& to) {
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto a = accounts.find(from), b = accounts.find(to);
    protocol::FriendMsg sent;
    // The sender's copy is not needed here; Apply has already put it in his sent list.
    if (a != accounts.end() && b != accounts.end()) Apply(server, a->second, b->second, sent);
  });
}

int32_t DevTrainerPower(const DevAccount& acc) {
  // The adventure team's places, else its first creature, as the login data leads with it.
  std::string team;
  // As in OtherCity, the last formation of type 1 counts.
  for (const protocol::Formation& f : acc.game.formations)
    if (f.type == 1) team = f.info.value_or(std::string());
  std::vector<const protocol::Card*> cards;
  const std::string places = "," + team + ",";
  // Whole ids are matched between commas, so creature 12 is not found in a slot that holds 112.
  for (const protocol::Card& c : acc.game.creatures)
    if (places.find("," + std::to_string(c.id) + ",") != std::string::npos) cards.push_back(&c);
  if (cards.empty() && !acc.game.creatures.empty()) cards.push_back(&acc.game.creatures.front());
  int64_t sum = 0;
  for (const protocol::Card* c : cards) sum += c->fightingCapacity;
  // Summed in 64 bits and capped: two creatures of 1,500,000,000 would overflow 32 bits and come
  // out as 2,147,483,647. No creatures give 0.
  return static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX));
}

// `link` sets the counters on the side of `a`; `b` keeps an existing link or gets a default one.
void DevFriendsBefriend(DevServer& server, const std::string& a, const std::string& b, DevFriendLink link) {
  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    auto x = accounts.find(a), y = accounts.find(b);
    if (x != accounts.end() && y != accounts.end()) Befriend(x->second, y->second, link);
  });
}

}  // namespace testkit
