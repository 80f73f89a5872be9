// The dev server's guild features: the guild bosses (list, state with the
// damage ranking, reset by officers, bought tries, refresh and the battle
// report with its ranking and rewards) and the prayer (state, prayers and
// claims of the reward boxes), the fruit tree's state, watering,
// fertilising, picking and the president's CZ, and the guild's study with
// the creatures handed over to it, the guild's science, and the guardians.
#include <algorithm>
#include <map>
#include <optional>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// The pointer goes straight into the world's list, so callers change the stored boss through it;
// it holds until w.bosses is resized or replaced. An unknown id gives null, which the handlers
// answer with a refusal.
DevGuildBoss* BossOf(DevGuildWorld& w, int32_t id) {
  for (DevGuildBoss& b : w.bosses)
    if (b.dungeonId == id) return &b;
  return nullptr;
}

// Daily tries plus bought ones minus used ones: with 2 a day, 1 bought and 2 used, 1 is left. The
// lookups by [] insert a zero for a player not seen before, which is why the world can't be const
// here or in the callers.
int32_t TriesLeft(DevGuildWorld& w, int32_t playerId) {
  return w.bossTries + w.bossBuys[playerId] - w.bossTriesUsed[playerId];
}

// Members by damage, most first (ties by player id).
std::vector<std::pair<int32_t, int32_t>> Ranked(const DevGuildBoss& b) {
  // The map hands its entries over in ascending player id and the stable sort keeps that order
  // among equals, which settles the ties: damage {5: 300, 7: 900, 9: 300} comes out as 7, 5, 9. A
  // plain sort would leave the order of 5 and 9 open.
  std::vector<std::pair<int32_t, int32_t>> out(b.hurt.begin(), b.hurt.end());
  std::stable_sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.second > y.second; });
  return out;
}

// Builds the whole answer from the current state, so a handler has to finish its changes before
// calling this. The tries and purchases are those of playerId; the progress, activity points and
// ranking are the same for everyone.
protocol::AllianceDungeonBossSC StateOf(DevGuildWorld& w, const DevGuildBoss& b, int32_t playerId) {
  protocol::AllianceDungeonBossSC st;
  st.dungeonProgress = b.progress;
  st.challengeNum = TriesLeft(w, playerId);
  st.buyTimes = w.bossBuys[playerId];
  st.guildActive = w.guildActive;
  const auto ranked = Ranked(b);
  // Ranks count from 1 and are not shared: two members with equal damage still get consecutive
  // places.
  for (size_t i = 0; i < ranked.size(); ++i) {
    protocol::AllianceDungeonRank& r = st.allianceDungeonRank.emplace_back();
    r.ranking = static_cast<int32_t>(i) + 1;
    r.playerId = ranked[i].first;
    r.hurtTotal = ranked[i].second;
    // The damage map keeps only player ids, so one may no longer belong to a member. Such an entry
    // stays in the ranking with placeholder values, and the ranks below it don't shift.
    const DevGuildMember* m = w.MemberOf(ranked[i].first);
    r.name = m ? m->name : std::string("?");
    r.level = m ? m->level : 1;
    r.fightPower = m ? m->fightingCapacity : 0;
    r.iconUrl = "portrait_01";
  }
  return st;
}

// Used by the state request, by the answers to a prayer and a claim, and again after a guild rises
// a level. It reads the counters as they stand, so it must run after they are updated. Of the
// guild's info only the id, level, experience and prayer total are filled in.
protocol::AllianceBlessOnceSC BlessState(DevGuildWorld& w, const DevGuild& g, int32_t playerId) {
  protocol::AllianceBlessOnceSC st;
  protocol::AllianceInfoSC info;
  info.id = g.id;
  info.level = g.level;
  info.exp = g.exp;
  info.allianceBlessNum = w.blessTotal;
  st.allianceInfoSC.emplace(std::move(info));
  st.allianceBlessNumPerson = w.blessPerDay - w.blessed[playerId];
  // A player without claims gets an empty list inserted here, so the search below finds nothing
  // and each box shows as unclaimed.
  const auto& claimed = w.blessClaimed[playerId];
  for (auto [box, threshold] : w.blessBoxes) {
    protocol::AllianceBlessAward& a = st.allianceBlessAward.emplace_back();
    a.awardId = box;
    // Says that this player has taken the box, not that the total has reached its threshold.
    a.isGetAward = std::find(claimed.begin(), claimed.end(), box) != claimed.end();
  }
  return st;
}

}  // namespace

// Handlers are stored by protocol id, and assigning to an id again replaces the earlier one.
// UseDevGuildPrayerTable relies on this having run first, as it wraps the prayer handler it finds.
void DevServer::InstallGuildFeatureHandlers() {
  auto on = [this](ProtocolId id, Handler h) { handlers_[ToInt(id)] = std::move(h); };

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9019, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    if (!s.guilds_.GuildOf(acc.playerId)) return Refuse(req, "You are in no guild.");
    // The stage is kept apart from the rest of the tree, in treeStatus, so it is written into a
    // copy for the answer; curTreeStatus in the stored tree is not what the other handlers read.
    protocol::PlayerAllianceTreeInfoSC tree = s.guilds_.tree;
    tree.curTreeStatus = s.guilds_.treeStatus;
    return One(Frame(req.id, tree));
  });

  // Watering (1) and fertilising (2) cut the time to the next stage; once
  // it has passed, the tree moves on a stage.
  on(ProtocolId::E_RECHARGE_GUILD_MSG_9017, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    protocol::AllianceWateringCS ask;
    if (!w.GuildOf(acc.playerId) || !protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    if (w.treeStatus >= 3) return Refuse(req, "The tree bears fruit already.");
    // A reference, so the increment below lands in the stored tree. Any useType other than 1
    // counts as fertilising, here and in the limit and the cut.
    int32_t& used = ask.useType == 1 ? w.tree.goldBuyTimes : w.tree.diamondBuyTimes;
    if (used >= (ask.useType == 1 ? w.treeWaterings : w.treeFertilisings)) return Refuse(req, "No uses left today.");
    ++used;
    w.tree.nextStageTime -= ask.useType == 1 ? w.treeCut : w.treeFeedCut;
    // One use moves the tree at most one stage, and time cut beyond zero is dropped: with 500000
    // ms left a watering of 600000 gives -100000, and the next stage starts at a full 3600000.
    // From there two fertilisings of 1800000 reach exactly 0, which counts as passed. Stage 3 is
    // the last and has no timer.
    if (w.tree.nextStageTime <= 0) {
      ++w.treeStatus;
      w.tree.nextStageTime = w.treeStatus >= 3 ? 0 : 3600000;
    }
    return One(ScriptFrame::Ok(req.id));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9018, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    if (!w.GuildOf(acc.playerId)) return Refuse(req, "You are in no guild.");
    // pickedTimes counts down, being the picks still left, and the check for at least 1 keeps it
    // from going below zero. Picking needs stage 3 exactly.
    if (w.treeStatus != 3 || w.tree.pickedTimes < 1) return Refuse(req, "Nothing to pick.");
    if (w.tree.curhasPicked) return Refuse(req, "You have picked already.");
    --w.tree.pickedTimes;
    w.tree.curhasPicked = true;
    return One(ScriptFrame::Ok(req.id));
  });

  // The president's CZ: the tree matures once more and starts growing again.
  on(ProtocolId::E_RECHARGE_GUILD_MSG_9020, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    const DevGuildMember* me = w.MemberOf(acc.playerId);
    if (!me || me->position != 2) return Refuse(req, "Only the president may do that.");
    ++w.tree.maturityNum;
    // Growth restarts at stage 1 with a full hour, and the cleared flag lets 9018 accept a pick
    // again once the tree is back at stage 3.
    w.treeStatus = 1;
    w.tree.nextStageTime = 3600000;
    w.tree.curhasPicked = false;
    return One(ScriptFrame::Ok(req.id));
  });

  on(ProtocolId::E_UNION_PRAY_MSG_9033, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuild* g = s.guilds_.GuildOf(acc.playerId);
    if (!g) return Refuse(req, "You are in no guild.");
    return One(Frame(req.id, BlessState(s.guilds_, *g, acc.playerId)));
  });

  // A prayer costs the member its kind's price and gives the guild its
  // experience and activity and the member the contribution; the price goes
  // out as a backpack change with the answer.
  on(ProtocolId::E_UNION_PRAY_MSG_9034, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    DevGuild* g = w.GuildOf(acc.playerId);
    protocol::AllianceBlessOnceCS ask;
    if (!g || !protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    // Kinds count from 1, so type 1 is the first row. The test for less than 1 comes first because
    // a negative type cast to size_t would turn into a huge number. With no table loaded the list
    // is empty and every type is refused here.
    if (ask.type < 1 || static_cast<size_t>(ask.type) > w.prayerKinds.size()) return Refuse(req, "No such prayer.");
    if (w.blessed[acc.playerId] >= w.blessPerDay) return Refuse(req, "No prayers left today.");
    const DevPrayerKind& kind = w.prayerKinds[static_cast<size_t>(ask.type - 1)];
    // Payment comes after all the other checks, and nothing below it refuses, so a refused prayer
    // costs nothing. An empty result means the member can't afford the price; the counters and
    // gains change only once it is paid.
    std::optional<ScriptFrame> paid = DevPay(acc.game, {{kind.costItem, kind.cost}});
    if (!paid) return Refuse(req, DevShortOf(kind.costItem));
    ++w.blessed[acc.playerId];
    ++w.blessTotal;
    g->exp += kind.exp;
    w.guildActive += kind.active;
    if (DevGuildMember* me = w.MemberOf(acc.playerId)) me->contribution += kind.contribution;
    protocol::Alliancelog& line = g->logs.emplace_back();
    line.playerId = acc.playerId;
    line.content = acc.playerName + " prayed for the guild";
    // The server's clock is in milliseconds, the log entry takes seconds.
    line.logTime = s.DateMsLocked() / 1000;
    return s.Reply(acc, Frame(req.id, BlessState(w, *g, acc.playerId)), {std::move(*paid)});
  });

  on(ProtocolId::E_UNION_PRAY_MSG_9035, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    DevGuild* g = w.GuildOf(acc.playerId);
    protocol::AllianceBlessGetAwardCS ask;
    if (!g || !protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    // Boxes open by the guild's shared total but are claimed by each player separately. The total
    // is compared and not spent: with a threshold of 30, a total of 29 is refused, while 30 opens
    // the box for each member once.
    auto box = w.blessBoxes.find(ask.awardId);
    if (box == w.blessBoxes.end()) return Refuse(req, "No such box.");
    auto& claimed = w.blessClaimed[acc.playerId];
    if (std::find(claimed.begin(), claimed.end(), ask.awardId) != claimed.end()) return Refuse(req, "Claimed already.");
    if (w.blessTotal < box->second) return Refuse(req, "Not yet.");
    claimed.push_back(ask.awardId);
    // Built after the claim is recorded, so that the box already shows as taken in the answer.
    // Only the guild info and the box list are passed on.
    const protocol::AllianceBlessOnceSC st = BlessState(w, *g, acc.playerId);
    protocol::AllianceBlessGetAwardSC rsp;
    rsp.allianceInfoSC = st.allianceInfoSC;
    rsp.allianceBlessAward = st.allianceBlessAward;
    std::vector<ScriptFrame> data;
    // A box without contents can still be claimed; the answer then simply carries no backpack
    // change.
    if (auto items = w.blessBoxItems.find(ask.awardId); items != w.blessBoxItems.end() && !items->second.empty())
      data.push_back(BackpackChange(acc.game, items->second));
    return s.Reply(acc, Frame(req.id, rsp), std::move(data));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9028, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    if (!s.guilds_.GuildOf(acc.playerId)) return Refuse(req, "You are in no guild.");
    return One(Frame(req.id, s.guilds_.research));
  });

  // Creatures handed over to the research of one element: every one must be
  // the trainer's own, none twice; they leave the collection and the
  // element's research grows.
  on(ProtocolId::E_RECHARGE_GUILD_MSG_9029, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    // All checks, the one for the research entry included, come before the first change, so a
    // refusal leaves both the collection and the research as they were.
    DevGuildWorld& w = s.guilds_;
    protocol::UpgradeAllianceResearchAttrCS ask;
    const DevGuild* g = w.GuildOf(acc.playerId);
    if (!g || !protocol::Decode(req.body, ask) || ask.allianceId != g->id) return Refuse(req, "bad request");
    auto& owned = acc.game.creatures;
    std::vector<int64_t> ids = ask.usingIds;
    // Sorting serves two later steps: adjacent_find sees duplicates only when they are neighbours,
    // and the binary_search in the erase needs ordered ids. Without the duplicate check, one
    // creature listed three times would count as three.
    std::sort(ids.begin(), ids.end());
    if (ids.empty() || std::adjacent_find(ids.begin(), ids.end()) != ids.end()) return Refuse(req, "bad request");
    for (int64_t id : ids)
      if (std::none_of(owned.begin(), owned.end(), [id](const protocol::Card& c) { return c.id == id; }))
        return Refuse(req, "That creature is not yours.");
    auto attr = std::find_if(w.research.attrs.begin(), w.research.attrs.end(),
                             [&](const protocol::AllianceResearchAttr& a) { return a.attrId == ask.attrId; });
    if (attr == w.research.attrs.end()) return Refuse(req, "No such research.");
    // Experience grows by the number of creatures, whatever they are: three at 10 each add 30.
    attr->exp += w.researchPerCreature * static_cast<int32_t>(ids.size());
    std::erase_if(owned, [&](const protocol::Card& c) { return std::binary_search(ids.begin(), ids.end(), c.id); });
    return One(ScriptFrame::Ok(req.id));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9030, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    if (!s.guilds_.GuildOf(acc.playerId)) return Refuse(req, "You are in no guild.");
    return One(Frame(req.id, s.guilds_.science));
  });

  on(ProtocolId::E_RECHARGE_GUILD_MSG_9031, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    protocol::UnlockAllianceTecCS ask;
    const DevGuild* g = w.GuildOf(acc.playerId);
    if (!g || !protocol::Decode(req.body, ask) || ask.allianceId != g->id) return Refuse(req, "bad request");
    const DevGuildMember* m = w.MemberOf(acc.playerId);
    if (!m || m->position != 2) return Refuse(req, "Only the president may do that.");
    for (protocol::AllianceTecItem& t : w.science.tecs)
      if (t.tecId == ask.tecId) {
        // Levels can't be skipped or repeated: a science at level 2 accepts only a request for
        // level 3, so sending the same request twice fails the second time.
        if (ask.level != t.level + 1) return Refuse(req, "bad request");
        t.level = ask.level;
        return One(ScriptFrame::Ok(req.id));
      }
    return Refuse(req, "No such science.");
  });

  // Posting one of the trainer's own creatures, or 0 to withdraw.
  on(ProtocolId::E_RECHARGE_GUILD_MSG_9024, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::SubmitGuardianCardCS ask;
    if (!s.guilds_.GuildOf(acc.playerId) || !protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    const auto& owned = acc.game.creatures;
    // 0 skips the ownership check, as it names no creature. The posting is kept with the account's
    // own game state, not in the guild.
    if (ask.guardianId != 0 &&
        std::none_of(owned.begin(), owned.end(), [&](const protocol::Card& c) { return c.id == ask.guardianId; }))
      return Refuse(req, "That creature is not yours.");
    acc.game.guardianId = ask.guardianId;
    return One(ScriptFrame::Ok(req.id));
  });

  on(ProtocolId::E_UNION_OPEN_PVE_MSG_9037, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    if (!s.guilds_.GuildOf(acc.playerId)) return Refuse(req, "You are in no guild.");
    protocol::AllianceDungeonOpenSC list;
    for (const DevGuildBoss& b : s.guilds_.bosses) {
      protocol::AllianceDungeonInfo& info = list.allianceDungeonInfo.emplace_back();
      info.dungeonId = b.dungeonId;
      info.type = b.type;
      // A boss counts as passed only in state 2, killed; locked and open ones both report false.
      info.isPass = b.type == 2;
    }
    return One(Frame(req.id, list));
  });

  // The boss state for 9038 (which also reports the boss's full HP), 9042
  // and, after an officer's reset, 9039.
  auto state = [](ProtocolId id) {
    // The id is captured by value because the handler runs long after this factory call has
    // returned. One body serves all three requests, and the id picks the extra steps.
    return [id](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
      DevGuildWorld& w = s.guilds_;
      // The body is read as this message for all three ids, just to get the boss id; 9038 reads it
      // a second time as its own message for the HP.
      protocol::RefreshAllianceDungeonProCS ask;
      if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
      const DevGuildMember* me = w.MemberOf(acc.playerId);
      DevGuildBoss* b = BossOf(w, ask.dungeonId);
      if (!me || !b) return Refuse(req, "No such boss.");
      if (id == ProtocolId::E_UNION_OPEN_PVE_ITEM_9038) {
        protocol::AllianceDungeonBossCS full;
        // The battle report turns damage into percent with this value, so 9038 has to come before
        // 9046 for a battle to move the progress.
        if (protocol::Decode(req.body, full)) w.bossHpMax[b->dungeonId] = full.hpMax;
      }
      // Only a boss at zero progress can be reset. It becomes open at 100 percent and the damage
      // is cleared, so the ranking starts anew; tries used and bought stay as they are.
      if (id == ProtocolId::E_UNION_OPEN_PVE_RESET_9039) {
        if (me->position < 1) return Refuse(req, "Only officers may reset a boss.");
        if (b->progress > 0) return Refuse(req, "The boss still stands.");
        b->progress = 100;
        b->type = 1;
        b->hurt.clear();
      }
      return One(Frame(req.id, StateOf(w, *b, acc.playerId)));
    };
  };
  for (ProtocolId id : {ProtocolId::E_UNION_OPEN_PVE_ITEM_9038, ProtocolId::E_UNION_UPDATE_SLIDER_9042,
                        ProtocolId::E_UNION_OPEN_PVE_RESET_9039})
    on(id, state(id));

  on(ProtocolId::E_UNION_BUY_TIMES_9040, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    protocol::AllianceDungeonAddNumCS ask;
    if (!protocol::Decode(req.body, ask) || !BossOf(w, ask.dungeonId)) return Refuse(req, "No such boss.");
    ++w.bossBuys[acc.playerId];
    protocol::AllianceDungeonAddNumSC rsp;
    // Counted after the purchase, so the answer includes the new try: 2 a day, 2 used and the
    // first one bought gives 1.
    rsp.challengeNum = TriesLeft(w, acc.playerId);
    return One(Frame(req.id, rsp));
  });

  on(ProtocolId::E_UNION_PVE_RESULT_9046, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevGuildWorld& w = s.guilds_;
    protocol::endAllianceFightCS report;
    if (!protocol::Decode(req.body, report)) return Refuse(req, "bad request");
    DevGuildBoss* b = BossOf(w, report.dungeonId);
    if (!b || !w.MemberOf(acc.playerId)) return Refuse(req, "No such boss.");
    if (TriesLeft(w, acc.playerId) <= 0) return Refuse(req, "No tries left.");
    ++w.bossTriesUsed[acc.playerId];
    // A negative report counts as zero, so it can't give the boss HP back. The try is spent all
    // the same, and the player gets an entry in the ranking even with no damage.
    const int32_t dmg = std::max(0, report.dmgCount);
    b->hurt[acc.playerId] += dmg;
    // The lookup gives 0 for a boss whose HP was never reported; the progress then stays put and
    // the division by zero is avoided. With 20000 HP, 5000 damage takes 25 points off, from 100 to
    // 75. The result is held at 0, and reaching it marks the boss killed.
    if (const int32_t hp = w.bossHpMax[b->dungeonId]; hp > 0) {
      b->progress = std::max(0.0f, b->progress - static_cast<float>(dmg) * 100.0f / static_cast<float>(hp));
      if (b->progress <= 0) b->type = 2;
    }
    protocol::endAllianceFightSC rsp;
    // Ranked after the damage is added, so the place returned includes this battle.
    const auto ranked = Ranked(*b);
    for (size_t i = 0; i < ranked.size(); ++i)
      if (ranked[i].first == acc.playerId) rsp.ranking = static_cast<int32_t>(i) + 1;
    for (auto [item, count] : w.bossReward) {
      protocol::ItemMsg& m = rsp.itemsList.emplace_back();
      m.itemId = item;
      m.itemCount = count;
    }
    return One(Frame(req.id, rsp));
  });
}

// Must run after the guild handlers are installed. The table is needed only during the call, since
// the handler below keeps its own copy of the level rows. Later edits to the table therefore have
// no effect until this is called again.
void UseDevGuildPrayerTable(DevServer& server, const LocalDataProto::QVElfCenterInfo* elfCenter,
                            const LocalDataProto::QVLocalItemList* items) {
  if (!elfCenter) {
    engine::Debug::LogWarning("dev server: no elf centre table; no guild prayer is answered");
    return;
  }
  // The guild rises a level each time its experience fills the level's row
  // (the experience left over carries on), while the table has a next level.
  std::map<int32_t, int32_t> fills;
  // Guild level to the experience that fills it; should a level appear twice, the later row wins.
  for (const auto& row : elfCenter->m_Guildist) fills[row.m_guildGrade] = row.m_nextGradeLv;
  // The installed handler is kept and called from inside the new one, so payment and counters stay
  // in one place and only the rise in level is added. Without a handler or level rows nothing is
  // wrapped, but the kinds and boxes below are still loaded.
  if (DevServer::Handler pray = server.HandlerOf(ToInt(ProtocolId::E_UNION_PRAY_MSG_9034)); pray && !fills.empty())
    server.SetHandler(ToInt(ProtocolId::E_UNION_PRAY_MSG_9034),
                      [pray, fills](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
                        ScriptReply reply = pray(s, acc, req);
                        DevGuild* g = s.GuildsLocked().GuildOf(acc.playerId);
                        bool rose = false;
                        // One prayer can raise several levels. With rows 1: 100, 2: 300 and 3:
                        // 500, a level 1 guild with 450 experience goes to level 2 with 350, then
                        // to level 3 with 50, and stops there. At the table's last level
                        // experience just gathers, and a row of zero or less ends the loop, as it
                        // would give levels for nothing.
                        while (g) {
                          const auto fill = fills.find(g->level);
                          if (fill == fills.end() || fill->second <= 0 || !fills.count(g->level + 1) || g->exp < fill->second)
                            break;
                          g->exp -= fill->second;
                          ++g->level;
                          rose = true;
                        }
                        // The inner handler built its answer before the rise, with the old level
                        // and experience. Only the successful frame answering this request is
                        // rebuilt; others, such as the backpack change, go out untouched.
                        if (rose)
                          for (ScriptFrame& f : reply.frames)
                            if (f.id == req.id && f.code == 0) f = Frame(req.id, BlessState(s.GuildsLocked(), *g, acc.playerId));
                        return reply;
                      });
  server.EditGuilds([&](DevGuildWorld& w) {
    // The lists are cleared first, so the table replaces the built-in boxes instead of mixing with
    // them. The kinds must keep the table's order, because the prayer handler finds them by
    // position.
    w.prayerKinds.clear();
    for (const auto& row : elfCenter->m_guildBuildingData)
      w.prayerKinds.push_back({row.m_costItemId, row.m_itemNum, row.m_guildExp, row.m_guildContribution, row.m_guildActive});
    w.blessBoxes.clear();
    w.blessBoxItems.clear();
    for (const auto& row : elfCenter->m_guildBuildingRewardData) {
      // m_buildingTime serves as the prayer total at which the box opens, and m_buildingReward
      // names the drop its contents are made from.
      w.blessBoxes[row.m_rewardId] = row.m_buildingTime;
      w.blessBoxItems[row.m_rewardId] = DevDropItems(items, row.m_buildingReward);
    }
  });
}

}  // namespace testkit
