// The dev server's guild stand-in: the guild list and search, creation,
// applying and answering applications, the members' operations, icon,
// notice and join level, rankings, logs, the fruit tree's state and the
// contribution rankings. A member's guild record (9000) follows the login
// data, and every membership change pushes it; officers hear of new
// applications (9016).
#include <algorithm>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "testkit/dev_friends.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kGuildRecord = ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9000);

// Builds the record from the guild world, not from fields of the account, so it shows membership
// as it stands at the call: change the member list first, then build the frame. A player in no
// guild gets his ids and an empty guild name, which is how leaving and expulsion reach the client.
protocol::AllianceInfo RecordOf(DevGuildWorld& w, const DevAccount& acc) {
  protocol::AllianceInfo info;
  info.id = acc.playerId;
  info.playerId = acc.playerId;
  if (DevGuild* g = w.GuildOf(acc.playerId)) {
    // No null check is needed: GuildOf and MemberOf scan the same lists in the same order, so a
    // player found by one is found by the other.
    const DevGuildMember* m = w.MemberOf(acc.playerId);
    info.allianceId = g->id;
    // Positions run 0 for an ordinary member, 1 for a vice president and 2 for the president; the
    // officer checks compare them by size, so the order matters.
    info.postion = m->position;
    info.contribution = m->contribution;
    info.totalContribution = m->contribution;
    info.allianceName = g->name;
    info.guardianId = acc.game.guardianId;
  } else {
    info.allianceName = "";
  }
  return info;
}

ScriptFrame RecordFrame(DevGuildWorld& w, const DevAccount& acc) {
  return Frame(kGuildRecord, RecordOf(w, acc));
}

// Each match adds 1, because the comparison's bool converts to 0 or 1. Applying twice to one guild
// is refused, so through the handlers this equals the number of guilds applied to.
int32_t AppliedCount(const DevGuildWorld& w, int32_t playerId) {
  int32_t n = 0;
  for (const DevGuild& g : w.guilds)
    for (const DevGuildMember& a : g.applicants) n += a.playerId == playerId;
  return n;
}

bool HasApplied(const DevGuild& g, int32_t playerId) {
  return std::any_of(g.applicants.begin(), g.applicants.end(), [&](const auto& a) { return a.playerId == playerId; });
}

// The row depends on who asks: the applied flag is for `playerId`, the rest is the guild's own.
protocol::AllianceRanking RowOf(const DevGuild& g, int32_t playerId) {
  protocol::AllianceRanking r;
  r.id = g.id;
  r.level = g.level;
  r.name = g.name;
  auto president = std::find_if(g.members.begin(), g.members.end(), [](const auto& m) { return m.position == 2; });
  // A guild without a member at position 2 shows an empty leader name instead of failing.
  r.handName = president != g.members.end() ? president->name : std::string();
  r.currnetPop = static_cast<int32_t>(g.members.size());
  r.applyed = HasApplied(g, playerId);
  r.iconId = g.iconId;
  r.applyLimit = g.applyLimit;
  r.notice = g.notice;
  // Level outweighs experience as long as experience stays below 1000: level 3 with 250 experience
  // scores 3250. Rankings overwrites this for its lists.
  r.rankScore = g.level * 1000 + g.exp;
  r.areaId = g.areaId;
  return r;
}

// Needs the server's lock, since it reads the accounts as well as the guild. Each member starts
// from the values stored in the guild, and those with a dev account then have the live ones
// written over them.
protocol::AllianceInfoSC InfoOf(DevServer& s, const DevGuild& g) {
  protocol::AllianceInfoSC info;
  info.id = g.id;
  info.level = g.level;
  info.currentPop = static_cast<int32_t>(g.members.size());
  info.exp = g.exp;
  info.annoucement = g.notice;
  info.name = g.name;
  for (const DevGuildMember& m : g.members) {
    protocol::AllianceMember& out = info.memberList.emplace_back();
    out.id = m.playerId;
    out.name = m.name;
    out.fightingCapacity = m.fightingCapacity;
    out.contribution = m.contribution;
    out.postion = m.position;
    out.level = m.level;
    out.iconUrl = "portrait_01";
    out.lastOnlineTime = m.lastOnlineTime;
    out.vipLv = m.vipLv;
    // A member who plays here shows his own level, VIP level, team power and scores.
    if (auto acc = s.AccountsLocked().find(m.account); !m.account.empty() && acc != s.AccountsLocked().end()) {
      // Contribution, name and position stay as the guild stores them; only the values an account
      // keeps for itself are replaced.
      out.vipLv = acc->second.vipLv;
      out.level = acc->second.level;
      out.fightingCapacity = DevTrainerPower(acc->second);
      out.arenaScore = acc->second.arena.score;
      out.pvpScore = acc->second.pvp.season.score;
    }
  }
  info.iconId = g.iconId;
  info.iconNum = g.iconNum;
  info.applyLimit = g.applyLimit;
  return info;
}

ScriptFrame InfoFrame(DevServer& s, int32_t id, const DevGuild& g) { return Frame(id, InfoOf(s, g)); }

// Stamped by the server's date clock, as every log line is.
void Log(const DevServer& s, DevGuild& g, int32_t playerId, std::string text) {
  protocol::Alliancelog log;
  log.playerId = playerId;
  log.content = std::move(text);
  // The clock gives milliseconds and the log holds seconds, so 5500 ms is stored as 5. Entries are
  // appended, so the list runs from oldest to newest.
  log.logTime = s.DateMsLocked() / 1000;
  g.logs.push_back(std::move(log));
}

DevGuildMember Me(const DevAccount& acc, int32_t position) {
  DevGuildMember m;
  m.playerId = acc.playerId;
  m.name = acc.playerName;
  m.position = position;
  m.level = acc.level;
  m.account = acc.account;
  return m;
}

// A dev account's record keeps the guild it is in (the player record's guild
// name, its guild chat). Needs the server's lock.
void NameGuildOf(DevServer& s, const std::string& account, const std::string& guild) {
  if (auto it = s.AccountsLocked().find(account); !account.empty() && it != s.AccountsLocked().end())
    it->second.guildName = guild;
}

// The guild of an officer of at least `position`, else nothing.
DevGuild* Officed(DevGuildWorld& w, const DevAccount& acc, int32_t position) {
  DevGuild* g = w.GuildOf(acc.playerId);
  const DevGuildMember* m = w.MemberOf(acc.playerId);
  // Testing `g` first protects the use of `m`, as both are null for a player in no guild. A
  // `position` of 1 admits vice presidents and the president, 2 the president alone.
  return g && m->position >= position ? g : nullptr;
}

// Lists set in the guild world are returned untouched. Otherwise four are computed, one for each
// pair of type (1 by level and experience, 2 by member count) and scope (0 and 1), all covering
// every guild.
std::vector<protocol::AllianceRankingInfo> Rankings(DevGuildWorld& w, const DevAccount& acc) {
  if (w.rankings) return *w.rankings;
  std::vector<protocol::AllianceRankingInfo> out;
  // Sorting pointers leaves the guilds in their stored order, which the paged list relies on. They
  // stay valid because nothing here adds or removes a guild.
  std::vector<const DevGuild*> order;
  for (const DevGuild& g : w.guilds) order.push_back(&g);
  for (int32_t type : {1, 2}) {
    auto score = [type](const DevGuild& g) {
      // By type 2 a guild of 12 members scores 1200, whatever its level.
      return type == 1 ? g.level * 1000 + g.exp : static_cast<int32_t>(g.members.size()) * 100;
    };
    // The order carries over from one type to the next and the sort is stable, so guilds with
    // equal member counts stay in their order by level and experience.
    std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) { return score(*a) > score(*b); });
    for (int32_t scope : {0, 1}) {
      protocol::AllianceRankingInfo& list = out.emplace_back();
      list.getType = type;
      list.scope = scope;
      for (size_t i = 0; i < order.size(); ++i) {
        protocol::AllianceRanking r = RowOf(*order[i], acc.playerId);
        // Places count from 1 and are not shared: two guilds with equal scores get consecutive
        // places.
        r.sort = static_cast<int32_t>(i) + 1;
        r.rankScore = score(*order[i]);
        list.rankings.push_back(std::move(r));
      }
      const DevGuild* own = w.GuildOf(acc.playerId);
      // Scope 0 lists start with an extra copy of the player's own guild, which keeps its real
      // place number. With the own guild third, the places read 3, 1, 2, 3. Without a guild there
      // is no extra row.
      if (scope == 0 && own) {
        auto it = std::find_if(list.rankings.begin(), list.rankings.end(), [&](auto& r) { return r.id == own->id; });
        // The search cannot fail, since the list was just filled from every guild and the own
        // guild is one of them.
        list.rankings.insert(list.rankings.begin(), *it);
      }
    }
  }
  return out;
}

}  // namespace

// The pointer leads into the guild list itself, so do not keep it across the founding or removal
// of a guild.
DevGuild* DevGuildWorld::ById(int32_t id) {
  auto it = std::find_if(guilds.begin(), guilds.end(), [&](const DevGuild& g) { return g.id == id; });
  return it == guilds.end() ? nullptr : &*it;
}

// Returns the first match, which is the only one as long as a player belongs to one guild at a
// time. The handlers keep that rule by refusing founders and applicants who have a guild and by
// checking again on acceptance.
DevGuild* DevGuildWorld::GuildOf(int32_t playerId) {
  for (DevGuild& g : guilds)
    for (const DevGuildMember& m : g.members)
      if (m.playerId == playerId) return &g;
  return nullptr;
}

// The pointer leads into a guild's member list and must not be used after members are added or
// erased.
DevGuildMember* DevGuildWorld::MemberOf(int32_t playerId) {
  for (DevGuild& g : guilds)
    for (DevGuildMember& m : g.members)
      if (m.playerId == playerId) return &m;
  return nullptr;
}

// The callback runs while the lock is held and gets the live world, so it must not keep the
// reference after it returns.
void DevServer::EditGuilds(const std::function<void(DevGuildWorld&)>& edit) {
  std::lock_guard lock(mutex_);
  edit(guilds_);
}

// Returns a copy made under the lock, so the caller can read it freely; changing it does not
// change the server.
DevGuildWorld DevServer::Guilds() const {
  std::lock_guard lock(mutex_);
  return guilds_;
}

void DevServer::InstallGuildHandlers() {
  // Assigning by id replaces whatever handler the id had, so the order in which handlers are
  // installed matters.
  auto on = [this](ProtocolId id, Handler h) { handlers_[ToInt(id)] = std::move(h); };
  // The login data of a guild member brings the guild record.
  Handler playerData = handlers_[ToInt(ProtocolId::E_READ_PLAYER_ALL_DATA_1005)];
  // The earlier login handler is captured by value because its slot is overwritten here. It must
  // be installed before this runs, otherwise login answers with a plain success. The guild record
  // goes after the login's own frames.
  on(ProtocolId::E_READ_PLAYER_ALL_DATA_1005, [playerData](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    ScriptReply reply = playerData ? playerData(s, acc, req) : One(ScriptFrame::Ok(req.id));
    if (s.guilds_.GuildOf(acc.playerId)) reply.frames.push_back(RecordFrame(s.guilds_, acc));
    return reply;
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9001, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    protocol::CreateAllianceCS make;
    if (!protocol::Decode(req.body, make)) return Refuse(req, "bad request");
    const std::string name = make.name.value_or("");
    // Every refusal that does not concern money comes before the payment, so a bad name or an
    // existing membership costs nothing.
    if (w.GuildOf(acc.playerId)) return Refuse(req, "You are in a guild already.");
    if (name.empty() || std::any_of(w.guilds.begin(), w.guilds.end(), [&](auto& g) { return g.name == name; }))
      return Refuse(req, "That guild name cannot be used.");
    // An empty result means the account cannot pay, and nothing has been created by then.
    // Otherwise it holds the frame that tells the client what was spent, which is sent last in the
    // reply.
    std::optional<ScriptFrame> paid = DevPay(acc.game, {{w.createCurrency, w.createCost}});
    if (!paid) return Refuse(req, DevShortOf(w.createCurrency));
    // A founder's open applications are withdrawn everywhere, so that no officer can later accept
    // someone who already has a guild.
    for (DevGuild& g : w.guilds)
      std::erase_if(g.applicants, [&](const auto& a) { return a.playerId == acc.playerId; });
    DevGuild& g = w.guilds.emplace_back();
    // Ids come from a counter and not from the list's size, so removing an emptied guild does not
    // lead to a repeated id.
    g.id = w.nextGuildId++;
    g.name = name;
    g.members.push_back(Me(acc, 2));
    acc.guildName = name;
    Log(s, g, acc.playerId, acc.playerName + " founded the guild");
    // Built after the founder was added as president, so the answer, the guild record and the
    // guild information all show the new membership.
    return ScriptReply::Frames({Frame(req.id, RecordOf(w, acc)), RecordFrame(w, acc),
                                InfoFrame(s, ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9002), g), std::move(*paid)});
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9002, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuild* g = s.guilds_.GuildOf(acc.playerId);
    return g ? One(InfoFrame(s, req.id, *g)) : Refuse(req, "You are in no guild.");
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9003, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    protocol::AllianceJoinListCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    // A page size of zero or less counts as 1, which keeps the division below valid.
    const int32_t size = std::max(1, w.pageSize);
    // Rounds up: 21 guilds at 10 a page give (21 + 9) / 10 = 3 pages. With no guilds there is
    // still one empty page, so asking for page 1 succeeds.
    const int32_t pages = std::max<int32_t>(1, (static_cast<int32_t>(w.guilds.size()) + size - 1) / size);
    if (ask.reqPage < 1 || ask.reqPage > pages) return Refuse(req, "No such page.");
    protocol::AllianceJoinListSC page;
    page.maxPage = pages;
    page.curPage = ask.reqPage;
    page.hasApply = AppliedCount(w, acc.playerId);
    // Pages count from 1, so page 3 at 10 a page starts at index 20. The loop ends at a full page
    // or at the end of the list, whichever comes first.
    for (size_t i = static_cast<size_t>((ask.reqPage - 1) * size); i < w.guilds.size() && page.alliances.size() < size_t(size); ++i)
      page.alliances.push_back(RowOf(w.guilds[i], acc.playerId));
    return One(Frame(req.id, page));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9015, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    protocol::AllianceSearchCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    protocol::AllianceJoinListSC found;
    // All matches go out as a single page, with no limit on their number. The match is
    // case-sensitive and may lie anywhere in the name; an empty or absent keyword matches every
    // guild.
    found.maxPage = found.curPage = 1;
    found.hasApply = AppliedCount(w, acc.playerId);
    for (const DevGuild& g : w.guilds)
      if (g.name.find(ask.keyWord.value_or("")) != std::string::npos) found.alliances.push_back(RowOf(g, acc.playerId));
    return One(Frame(req.id, found));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9004, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuild* g = s.guilds_.GuildOf(acc.playerId);
    if (!g) return Refuse(req, "You are in no guild.");
    protocol::AllianceMemberSC members;
    // Goes through InfoOf so that members show the same live values here as in the guild
    // information.
    members.memberList = InfoOf(s, *g).memberList;
    return One(Frame(req.id, members));
  });

  // Applying (9005) and withdrawing (9014).
  auto application = [](bool apply) {
    // One body serves both requests. The flag is captured by value because the returned handler
    // outlives the call that made it.
    return [apply](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
      DevGuildWorld& w = s.guilds_;
      protocol::ApplyForAllianceCS ask;
      if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
      DevGuild* g = w.ById(ask.allianceId);
      if (!g) return Refuse(req, "No such guild.");
      if (apply) {
        if (w.GuildOf(acc.playerId)) return Refuse(req, "You are in a guild already.");
        if (HasApplied(*g, acc.playerId)) return Refuse(req, "You have applied already.");
        if (acc.level < g->applyLimit) return Refuse(req, "Your level is too low for that guild.");
        // The applicant is stored in the same shape as a member, at position 0, so acceptance can
        // move the entry over as it is.
        g->applicants.push_back(Me(acc, 0));
        protocol::AllianceNoticeSC notice;
        notice.noticeType = 1;
        for (const DevGuildMember& m : g->members)
          if (m.position >= 1 && !m.account.empty())
            s.QueuePush(m.account, Frame(ProtocolId::E_RECHARGE_GUILD_MSG_9016, notice));
      } else {
        if (!HasApplied(*g, acc.playerId)) return Refuse(req, "You have not applied there.");
        std::erase_if(g->applicants, [&](const auto& a) { return a.playerId == acc.playerId; });
      }
      // Filled in after the change, so the guild's row already shows the new applied state and the
      // count includes it: a second application answers with 2, and withdrawing it with 1.
      protocol::ApplyForAllianceSC rsp;
      rsp.changeItem.emplace(RowOf(*g, acc.playerId));
      rsp.hasApply = AppliedCount(w, acc.playerId);
      return One(Frame(req.id, rsp));
    };
  };
  on(ProtocolId::E_RECHARGE_GUILD_MSG_9005, application(true));
  on(ProtocolId::E_RECHARGE_GUILD_MSG_9014, application(false));

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9007, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuild* g = Officed(s.guilds_, acc, 1);
    if (!g) return Refuse(req, "Only officers see the applications.");
    protocol::ApplyForAllianceListSC list;
    for (const DevGuildMember& a : g->applicants) {
      protocol::ApplyForAllianceItem& item = list.items.emplace_back();
      item.id = a.playerId;
      item.playerId = a.playerId;
      item.playerName = a.name;
      item.level = a.level;
      item.fightingCapacity = a.fightingCapacity;
      // An applicant who plays here shows his level and team power as they are now.
      if (auto acc = s.AccountsLocked().find(a.account); !a.account.empty() && acc != s.AccountsLocked().end()) {
        // `acc` here is the applicant's account entry and hides the officer's `acc` of the
        // handler.
        item.level = acc->second.level;
        item.fightingCapacity = DevTrainerPower(acc->second);
      }
    }
    list.hasData = !list.items.empty();
    return One(Frame(req.id, list));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9006, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    protocol::ApplyForAllianceRetCS answer;
    if (!protocol::Decode(req.body, answer)) return Refuse(req, "bad request");
    DevGuild* g = Officed(w, acc, 1);
    if (!g) return Refuse(req, "Only officers answer applications.");
    // The matching applications are copied out first, because the loop below erases from the very
    // list they come from. A target id of 0 selects all of them.
    std::vector<DevGuildMember> answered;
    for (const DevGuildMember& a : g->applicants)
      if (answer.targetId == 0 || a.playerId == answer.targetId) answered.push_back(a);
    if (answered.empty()) return Refuse(req, "No such application.");
    for (const DevGuildMember& a : answered) {
      // The application is removed whatever the answer, so refused applicants and those who find
      // no room must apply again.
      std::erase_if(g->applicants, [&](const auto& x) { return x.playerId == a.playerId; });
      if (!answer.accept || w.GuildOf(a.playerId)) continue;
      // Checked anew for each applicant. Accepting three at once with 29 members and a limit of 30
      // lets the first in and drops the other two, and the request still succeeds.
      if (static_cast<int32_t>(g->members.size()) >= w.memberLimit) continue;
      // The other guilds' applications of the new member go too, which keeps a member from having
      // any open.
      for (DevGuild& other : w.guilds)
        std::erase_if(other.applicants, [&](const auto& x) { return x.playerId == a.playerId; });
      DevGuildMember joined = a;
      joined.position = 0;
      g->members.push_back(joined);
      Log(s, *g, a.playerId, a.name + " joined the guild");
      NameGuildOf(s, a.account, g->name);
      if (!a.account.empty()) {
        // The member list already holds the newcomer, so RecordOf finds the new guild from the
        // player id alone.
        DevAccount record;
        record.playerId = a.playerId;
        s.QueuePush(a.account, RecordFrame(w, record));
      }
    }
    return One(ScriptFrame::Ok(req.id));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9008, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    protocol::AllianceOperationCS op;
    if (!protocol::Decode(req.body, op)) return Refuse(req, "bad request");
    DevGuild* g = w.GuildOf(acc.playerId);
    if (!g) return Refuse(req, "You are in no guild.");
    DevGuildMember* me = w.MemberOf(acc.playerId);
    auto push = [&](const DevGuildMember& m) {
      if (m.account.empty() || m.account == acc.account) return;
      DevAccount record;
      record.playerId = m.playerId;
      s.QueuePush(m.account, RecordFrame(w, record));
    };
    // Leaving is handled before the target lookup because it concerns the player himself and names
    // no one else.
    if (op.operType == 3) {
      // Keeps a guild with members from losing its president; a president who is the last member
      // may go.
      if (me->position == 2 && g->members.size() > 1) return Refuse(req, "Hand over the presidency first.");
      // Copied before the erase, after which `me` no longer points to this member.
      const std::string name = me->name;
      std::erase_if(g->members, [&](const auto& m) { return m.playerId == acc.playerId; });
      acc.guildName.clear();
      if (g->members.empty()) {
        // The last member's departure removes the guild. `g` must not be used from here on, which
        // is why only the other branch writes a log entry.
        std::erase_if(w.guilds, [&](const DevGuild& x) { return x.members.empty(); });
      } else {
        Log(s, *g, acc.playerId, name + " left the guild");
      }
      // Built after the departure, so the record names no guild and the client learns that it is
      // out.
      return ScriptReply::Frames({ScriptFrame::Ok(req.id), RecordFrame(w, acc)});
    }
    DevGuildMember* target = nullptr;
    for (DevGuildMember& m : g->members)
      if (m.playerId == op.targetId) target = &m;
    // The search covers the player's own guild only, so members of other guilds cannot be touched.
    // Aiming at oneself is refused too, so below `me` and `target` are always two different
    // members.
    if (!target || target == me) return Refuse(req, "No such member.");
    switch (op.operType) {
      case 1:  // hand over the presidency
        if (me->position != 2) return Refuse(req, "Only the president can do that.");
        target->position = 2;
        // The former president becomes an ordinary member, not a vice president. Both positions
        // change together, so the guild keeps exactly one president if it had one.
        me->position = 0;
        push(*target);
        break;
      case 2: {  // promote
        if (me->position != 2 || target->position != 0) return Refuse(req, "Only the president promotes members.");
        const auto vices = std::count_if(g->members.begin(), g->members.end(), [](auto& m) { return m.position == 1; });
        auto limit = w.viceLimit.find(g->level);
        // The number of places depends on the guild's level, and a level without an entry has
        // none. With a limit of 2, the second promotion passes (1 < 2) and the third is refused.
        if (limit == w.viceLimit.end() || vices >= limit->second) return Refuse(req, "No vice president place is free.");
        target->position = 1;
        push(*target);
        break;
      }
      case 4:  // demote
        if (me->position != 2 || target->position != 1) return Refuse(req, "Only the president demotes.");
        target->position = 0;
        push(*target);
        break;
      case 5: {  // expel
        // The rank must be strictly higher: a vice president can expel ordinary members but not
        // another vice president, and an ordinary member can expel no one.
        if (me->position <= target->position) return Refuse(req, "You cannot expel that member.");
        // Copied before the erase, because the log entry, the account's guild name and the push
        // still need the member's data.
        DevGuildMember gone = *target;
        std::erase_if(g->members, [&](const auto& m) { return m.playerId == gone.playerId; });
        Log(s, *g, gone.playerId, gone.name + " was expelled");
        NameGuildOf(s, gone.account, {});
        // Comes after the erase, so the record sent to the expelled player has an empty guild
        // name.
        push(gone);
        break;
      }
      default:
        return Refuse(req, "Unknown operation.");
    }
    // The player's own record goes with each success, which matters most after handing over the
    // presidency, when his own position has changed.
    return ScriptReply::Frames({ScriptFrame::Ok(req.id), RecordFrame(w, acc)});
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9009, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ChangeAllianceIconCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    DevGuild* g = Officed(s.guilds_, acc, 2);
    if (!g) return Refuse(req, "Only the president chooses the icon.");
    // Icons count from 1, so with `iconNum` 5 the values 1 to 5 are accepted.
    if (ask.iconIndex < 1 || ask.iconIndex > g->iconNum) return Refuse(req, "No such icon.");
    g->iconId = ask.iconIndex;
    return One(InfoFrame(s, req.id, *g));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9010, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::SetAllianceNoticeCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    DevGuild* g = Officed(s.guilds_, acc, 2);
    if (!g) return Refuse(req, "Only the president writes the notice.");
    // A request without a notice clears the old one.
    g->notice = ask.notice.value_or("");
    return One(InfoFrame(s, req.id, *g));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9011, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::SetAllianceJoinLimitCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    DevGuild* g = Officed(s.guilds_, acc, 1);
    if (!g) return Refuse(req, "Only officers set the join level.");
    // The level is compared only when someone applies, so applications already waiting stay valid
    // after it is raised.
    g->applyLimit = ask.joinLevel;
    return One(InfoFrame(s, req.id, *g));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9012, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::AllianceRankingSC rsp;
    rsp.items = Rankings(s.guilds_, acc);
    return One(Frame(req.id, rsp));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9013, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuild* g = s.guilds_.GuildOf(acc.playerId);
    if (!g) return Refuse(req, "You are in no guild.");
    protocol::AllianceLogListSC logs;
    logs.logMsgs = g->logs;
    return One(Frame(req.id, logs));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9019, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    if (!s.guilds_.GuildOf(acc.playerId)) return Refuse(req, "You are in no guild.");
    protocol::PlayerAllianceTreeInfoSC tree;
    // The status belongs to the guild world as a whole, so members of every guild see the same
    // value.
    tree.curTreeStatus = s.guilds_.treeStatus;
    return One(Frame(req.id, tree));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9023, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    DevGuild* own = w.GuildOf(acc.playerId);
    if (!own) return Refuse(req, "You are in no guild.");
    // Takes the list by value, so sorting does not disturb the caller's. Members with equal
    // contribution keep their list order and still get consecutive places, counted from 1.
    auto ranked = [](std::vector<const DevGuildMember*> members) {
      std::stable_sort(members.begin(), members.end(), [](auto* a, auto* b) { return a->contribution > b->contribution; });
      std::vector<protocol::PlayerAllianceRankInfo> out;
      for (size_t i = 0; i < members.size(); ++i) {
        protocol::PlayerAllianceRankInfo& r = out.emplace_back();
        r.sort = static_cast<int32_t>(i) + 1;
        r.playerId = members[i]->playerId;
        r.contribution = members[i]->contribution;
        protocol::PlayerInfo p;
        p.id = members[i]->playerId;
        p.name = members[i]->name;
        p.lv = members[i]->level;
        p.iconUrl = "portrait_01";
        r.player.emplace(std::move(p));
      }
      return out;
    };
    // The same ranking runs twice, once over the player's own guild and once over the members of
    // all guilds, so his place usually differs between the two.
    std::vector<const DevGuildMember*> mine, all;
    for (const DevGuildMember& m : own->members) mine.push_back(&m);
    for (const DevGuild& g : w.guilds)
      for (const DevGuildMember& m : g.members) all.push_back(&m);
    protocol::GetAllianceContributionRankSC rsp;
    rsp.rankInfo1 = ranked(mine);
    rsp.rankInfo2 = ranked(all);
    return One(Frame(req.id, rsp));
  });
  InstallGuildFeatureHandlers();
}

void UseDevGuildMakeTable(DevServer& server, const LocalDataProto::QVElfCenterInfo* elfCenter) {
  // The null check must come first. Without a row the prices already in the guild world stay in
  // force, and founding a guild still works.
  if (!elfCenter || elfCenter->m_EstablishGuildist.empty()) {
    engine::Debug::LogWarning("dev server: no guild creation row; a new guild keeps its stock price");
    return;
  }
  // With several rows the last one counts.
  const auto& row = elfCenter->m_EstablishGuildist.back();
  server.EditGuilds([&](DevGuildWorld& w) {
    w.createCost = row.m_costNumber;
    // A currency of 0 in the row keeps the current one while the amount is still replaced: a row
    // with cost 500 and currency 0 means 500 of the stock currency.
    if (row.m_costDiamonds != 0) w.createCurrency = row.m_costDiamonds;
  });
}

}  // namespace testkit
