// The dev server's arena: info (1601), rivals (1602), a challenge's start
// (1603) and result (1604), records (1605), the cool-down reset (1611) and
// the honour shop's list (1608), renewal (1609) and purchase (1610), and
// the leaderboards (1607).

#include "testkit/dev_arena.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_friends.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_profiles.h"
#include "testkit/dev_pvp.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

ScriptReply Bare(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  return s.Reply(acc, ScriptFrame::Ok(req.id), {});
}

protocol::ArenaInfoSC Info(const DevArenaState& a) {
  protocol::ArenaInfoSC msg;
  msg.ranking = a.Ranking();
  msg.remainingChallengeTimes = a.tries;
  msg.totalChallengeTimes = a.totalTries;
  msg.arenaScore = a.score;
  msg.arenaLevel = DevArenaState::LevelOf(a.score);
  msg.winRate = a.battles > 0 ? static_cast<int32_t>(int64_t{a.wins} * 100 / a.battles) : 0;
  msg.remainingRefreshRankingsTime = a.refreshTime;
  msg.remainingChallengeTime = a.coolDown;
  msg.resetTimes = a.resetTimes;
  return msg;
}

const protocol::ChallengeTarget* RivalOf(const DevArenaState& a, int32_t targetId) {
  for (const auto& r : a.rivals)
    if (r.id == targetId) return &r;
  return nullptr;
}

ScriptReply Start(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::StartChallengeCS start;
  if (!protocol::Decode(req.body, start)) return Bad(req);
  DevArenaState& a = acc.arena;
  if (a.tries < 1) return Refuse(req, "No challenges left today.");
  if (a.coolDown > 0) return Refuse(req, "The arena is cooling down.");
  if (!RivalOf(a, start.targetId)) return Refuse(req, "No such rival.");
  a.starts.push_back(start);
  --a.tries;
  a.coolDown = a.coolDownPerChallenge;
  a.pendingTarget = start.targetId;
  return Bare(s, acc, req);
}

ScriptReply End(DevServer& /*server*/, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EndChallengeCS end;
  if (!protocol::Decode(req.body, end)) return Bad(req);
  DevArenaState& a = acc.arena;
  const protocol::ChallengeTarget* rival = RivalOf(a, a.pendingTarget);
  if (!rival) return Refuse(req, "No challenge is running.");
  a.ends.push_back(end);
  const int32_t before = a.score;
  const int32_t change = end.isWin ? rival->winAddScore : -rival->winAddScore;
  a.score = std::max(0, a.score + change);
  ++a.battles;
  // The rank follows the score (Ranking); the rivals move with it.
  if (end.isWin) ++a.wins;
  a.PlaceRivals();
  // Honour is the arena books the honour shop spends: the answer names the
  // honour after the battle, and the notice after it credits the gain.
  const int32_t honourGain = end.isWin ? 10 : 2;
  const int32_t honourAfter = DevOwned(acc.game, kDevArenaBooks) + honourGain;
  protocol::BattleRecord record;
  record.id = static_cast<int64_t>(a.records.size()) + 1;
  record.isAttackerWin = end.isWin;
  record.attackerId = acc.playerId;
  record.attackerName = acc.playerName;
  record.attackerLevel = acc.level;
  record.attackerIconUrl = "1";
  record.defenderId = rival->playerId;
  record.defenderName = rival->name;
  record.defenderLevel = rival->level;
  record.defenderIconUrl = rival->iconUrl;
  record.defenderVipLevel = rival->vipLevel;
  // The row shows the score before the battle plus its change.
  record.score = before;
  record.addScore = a.score - before;
  a.records.insert(a.records.begin(), record);
  a.pendingTarget = 0;
  protocol::EndChallengeSC msg;
  msg.level = DevArenaState::LevelOf(a.score);
  msg.score = a.score;
  msg.glory = honourAfter;
  ScriptReply reply;
  reply.frames.push_back(Frame(req.id, msg));
  reply.frames.push_back(BackpackChange(acc.game, {DevItem(kDevArenaBooks, honourGain)}));
  return reply;
}

// The trainer's entry on the boards: his own figures as the server holds them.
protocol::RankingsItem OwnEntry(const DevAccount& acc) {
  protocol::RankingsItem it;
  protocol::PlayerInfo& p = it.pinfo.emplace();
  p.id = acc.playerId;
  p.name = acc.playerName;
  p.lv = acc.level;
  p.iconUrl = "1";
  // His adventure team's power as the server settles it (the city's figure).
  p.fightingCapacity = DevTrainerPower(acc);
  p.modelName = acc.world.modelName.empty() ? "0" : acc.world.modelName;
  p.followedId = 0;
  for (const protocol::Card& c : acc.game.creatures)
    if (c.following) p.followedId = c.cardId;
  p.loveNum = 0;
  it.arenaScore = acc.arena.score;
  std::set<int32_t> species;
  for (const protocol::Card& c : acc.game.creatures) species.insert(c.cardId);
  it.petsGetCount = static_cast<int32_t>(species.size());
  it.allCardsTotal = 250;
  it.pvpScore = acc.pvp.season.score;
  it.serverId = acc.arena.ownServer;
  return it;
}

// A board player's profile as the server keeps it.
protocol::ChallengeTarget BoardProfile(const protocol::PlayerInfo& p) {
  protocol::ChallengeTarget t;
  t.id = p.id;
  t.playerId = p.id;
  t.name = p.name;
  t.level = p.lv;
  t.iconUrl = p.iconUrl;
  t.iconFrame = p.iconFrame;
  t.fightingCapacity = p.fightingCapacity;
  t.vipLevel = p.vipLv;
  t.loveNum = p.loveNum;
  return t;
}

// Likes the trainer gave on the boards, by the player liked.
std::map<int32_t, int32_t> LikesGiven(const DevAccount& acc) {
  std::map<int32_t, int32_t> given;
  for (const auto& like : acc.worldMap.likes)
    if (like.request == ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1626)) ++given[like.playerId];
  return given;
}

protocol::ArenaShopSC HonourList(const DevArenaState& a) {
  protocol::ArenaShopSC msg;
  msg.refreshTimes = a.honourRefreshTimes;
  msg.remainingRefreshTime = a.honourRemainingTime;
  msg.itmes = a.honourGoods;
  return msg;
}

}  // namespace

std::vector<protocol::ShopItem> DevArenaState::SampleGoods(int n) {
  std::vector<protocol::ShopItem> out;
  for (int i = 0; i < n; ++i) {
    protocol::ShopItem g;
    g.id = i + 1;
    g.itemId = 40001 + i % 4;  // medicines of the sample tables
    g.num = 1 + i % 3;
    g.price = 100 + 10 * i;
    g.discountPrice = 80 + 10 * i;
    g.needArenaLevel = 1 + i % 8;
    out.push_back(g);
  }
  return out;
}

std::vector<protocol::ChallengeTarget> DevArenaState::SampleRivals() {
  static constexpr const char* kNames[] = {"Orla Venn", "Dask Tumber", "Ilsa Marrow", "Pim Quoddle", "Brannoc Sey"};
  std::vector<protocol::ChallengeTarget> out;
  for (int i = 0; i < 5; ++i) {
    protocol::ChallengeTarget t;
    t.id = 501 + i;
    t.playerId = 9001 + i;
    t.name = kNames[i];
    t.level = 20 + i;
    t.iconUrl = i == 0 ? "0" : std::to_string(i + 1);
    t.iconFrame = 1;
    t.fightingCapacity = 1200 + 100 * i;
    // The places just above the stock score; PlaceRivals moves them with his rank.
    t.ranking = 119 - i;
    t.arenaScore = FieldScore(t.ranking);
    t.winAddScore = 15;
    t.vipLevel = i;
    // Two creatures of two species: the second one's entry reads as a new
    // creature, not as the first one's HP coming back.
    for (int c = 0; c < 2; ++c) {
      protocol::Card card;
      card.id = 70000 + 10 * i + c;
      card.cardId = c == 0 ? 1001 : 1004;
      card.level = t.level;  // the level the rival's row shows
      card.star = 1;
      card.quality = 1;
      card.hp = 10;
      t.defCards.push_back(card);
    }
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<protocol::RankingsOneTypeListInfo> DevArenaState::SampleBoards(const std::vector<int32_t>& types,
                                                                           int32_t ownId, const std::string& ownName,
                                                                           int32_t ownLevel, int players, int32_t ownPlace,
                                                                           int32_t ownServer) {
  // A name of its own for each place of a board: a number after the name
  // read as the player's rank.
  static const char* const kNames[] = {"Wenlo",  "Brask",   "Tilvey", "Orrum", "Pessa",  "Quillan", "Marro",  "Ysolde",
                                       "Carrow", "Dunmere", "Elvick", "Fenna", "Gorsey", "Halden",  "Iveth",  "Jorran"};
  auto item = [&](int32_t type, int32_t place, bool own) {
    protocol::RankingsItem it;
    it.ranking = place;
    protocol::PlayerInfo& p = it.pinfo.emplace();
    p.id = own ? ownId : 810000 + place;
    p.name = own ? ownName : std::string(kNames[place % 16]);
    p.lv = own ? ownLevel : 60 - place % 40;
    p.iconUrl = place % 3 == 0 ? "0" : std::to_string(1 + place % 5);
    p.fightingCapacity = 100000 - 1000 * place;
    p.modelName = place % 4 == 0 ? "0" : "Role/Trainer_0" + std::to_string(1 + place % 2);
    p.followedId = 0;
    p.loveNum = 3 * place;
    it.arenaScore = FieldScore(place);
    it.petsGetCount = 200 - place;
    it.allCardsTotal = 250;
    it.pvpScore = LiveScore(place);
    if (type == 30) it.serverId = own ? ownServer : 1 + place % 3;
    return it;
  };
  std::vector<protocol::RankingsOneTypeListInfo> boards;
  for (int32_t type : types) {
    protocol::RankingsOneTypeListInfo board;
    board.type = type;
    board.rankingItems.push_back(item(type, ownPlace, true));
    for (int32_t place = 1; place <= players; ++place) board.rankingItems.push_back(item(type, place, place == ownPlace));
    boards.push_back(std::move(board));
  }
  return boards;
}

std::vector<protocol::RankingsOneTypeListInfo> DevArenaState::OwnBoards(const std::vector<int32_t>& types,
                                                                         const protocol::RankingsItem& own, int players,
                                                                         const std::map<int32_t, int32_t>& likes,
                                                                         int32_t arenaRanking, int32_t liveRanking) {
  auto likesOf = [&](int32_t id) {
    auto it = likes.find(id);
    return it == likes.end() ? 0 : it->second;
  };
  std::vector<protocol::RankingsItem> others =
      SampleBoards({1}, 0, "", 0, players, 0, 1).front().rankingItems;  // place 0 (the own entry) left out
  others.erase(others.begin());
  for (protocol::RankingsItem& it : others) it.pinfo->loveNum += likesOf(it.pinfo->id);
  protocol::RankingsItem me = own;
  if (me.pinfo) me.pinfo->loveNum += likesOf(me.pinfo->id);
  // The value a board ranks by.
  auto valueOf = [](int32_t type, const protocol::RankingsItem& it) -> int64_t {
    switch (type) {
      case 1: return it.arenaScore;
      case 2: return it.pinfo ? it.pinfo->fightingCapacity : 0;
      case 3: return it.petsGetCount;
      case 4: return it.pinfo ? it.pinfo->lv : 0;
      default: return it.pvpScore;
    }
  };
  std::vector<protocol::RankingsOneTypeListInfo> boards;
  for (int32_t type : types) {
    std::vector<protocol::RankingsItem> list = others;
    // The arena's and the live season's places are the server's own records.
    const int32_t placed = type == 1 ? arenaRanking : type == 8 ? liveRanking : 0;
    const bool byRecord = placed > 0;
    if (!byRecord) list.push_back(me);
    // Best first; a tie keeps the invented player ahead.
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto& x, const auto& y) { return valueOf(type, x) > valueOf(type, y); });
    // Those boards place the trainer at that ranking (the arena window's,
    // the live lobby's), listed only when it falls within the board.
    if (byRecord && static_cast<size_t>(placed) <= list.size() + 1)
      list.insert(list.begin() + (placed - 1), me);
    protocol::RankingsOneTypeListInfo board;
    board.type = type;
    board.rankingItems.emplace_back(me);  // the own entry, replaced by his listed one below
    if (byRecord) board.rankingItems.front().ranking = placed;
    for (size_t i = 0; i < list.size(); ++i) {
      list[i].ranking = static_cast<int32_t>(i) + 1;
      if (type == 30) list[i].serverId = list[i].pinfo && me.pinfo && list[i].pinfo->id == me.pinfo->id
                                             ? me.serverId
                                             : 1 + list[i].ranking % 3;
      if (list[i].pinfo && me.pinfo && list[i].pinfo->id == me.pinfo->id) board.rankingItems.front() = list[i];
      board.rankingItems.push_back(list[i]);
    }
    boards.push_back(std::move(board));
  }
  return boards;
}

int32_t DevArenaState::LevelOf(int32_t score) { return std::clamp(1 + score / 1000, 1, 8); }

int32_t DevArenaState::FieldScore(int32_t place) { return 2939 - 12 * place; }

int32_t DevArenaState::RankOf(int32_t score) {
  int32_t ahead = 0;
  while (ahead < kFieldSize && FieldScore(ahead + 1) >= score) ++ahead;
  return ahead + 1;
}

void DevArenaState::PlaceRivals() {
  const int32_t rank = Ranking();
  int32_t above = rank - 1;  // the invented places ahead of him, nearest first
  int32_t below = rank;      // the first place behind him (listed one lower)
  for (protocol::ChallengeTarget& r : rivals) {
    if (above >= 1) {
      r.ranking = above;
      r.arenaScore = FieldScore(above--);
    } else {
      r.arenaScore = FieldScore(below);
      r.ranking = ++below;
    }
  }
}

void InstallDevHonourShop(DevServer& server);

void InstallDevArena(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1601), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    return Answer(s, acc, req, Info(acc.arena));
  });
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1602), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    // Each ask after the first (a refresh, the ask after a challenge)
    // offers the pool from the next three on: other rivals come in and a
    // beaten one goes.
    DevArenaState& a = acc.arena;
    a.PlaceRivals();
    protocol::ChallengeTargetsSC msg;
    const size_t n = a.rivals.size();
    for (size_t i = 0; i < n; ++i) msg.targets.push_back(a.rivals[(i + 3 * static_cast<size_t>(a.rivalAsks)) % n]);
    ++a.rivalAsks;
    // The rival just beaten is not offered again at once, however small the pool.
    if (!a.records.empty() && a.records.front().isAttackerWin)
      std::stable_partition(msg.targets.begin(), msg.targets.end(), [&](const protocol::ChallengeTarget& t) {
        return t.playerId != a.records.front().defenderId;
      });
    return Answer(s, acc, req, msg);
  });
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1603), Start);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1604), End);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1605), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::GetBattleRecordsCS ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    acc.arena.recordTypes.push_back(ask.type);
    protocol::BattleRecordsSC msg;
    if (ask.type == 1) msg.records = acc.arena.records;
    return Answer(s, acc, req, msg);
  });
  InstallDevHonourShop(server);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1607), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    const DevArenaState& a = acc.arena;
    protocol::RankingsSC msg;
    msg.typeItems = !a.boards.empty() ? a.boards
                                      : DevArenaState::OwnBoards({1, 2, 3, 4, 8, 30}, OwnEntry(acc), a.boardPlayers,
                                                                 LikesGiven(acc), a.Ranking(), DevLiveSeasonPlace(acc));
    msg.openings = a.openings;
    // The players on the boards are players of this server: each one's
    // profile is there to be looked at (8100).
    for (const protocol::RankingsOneTypeListInfo& board : msg.typeItems)
      for (const protocol::RankingsItem& it : board.rankingItems)
        if (it.pinfo && it.pinfo->id != acc.playerId) acc.profiles.others.try_emplace(it.pinfo->id, BoardProfile(*it.pinfo));
    return Answer(s, acc, req, msg);
  });
  // The n-th reset of the day costs the VIP price row n's crystals, within
  // the VIP level's allowance, as the arena's offer says.
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1611), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevArenaState& a = acc.arena;
    if (a.coolDown <= 0) return Refuse(req, "No cool-down is running.");
    const QVVipLocalDataMgr& vip = s.economy().Vip();
    if (a.resetTimes >= vip.GetArenaResetTimes(acc.vipLv)) return Refuse(req, "No resets are left today.");
    const auto* row = vip.PriceRow(a.resetTimes + 1);
    if (!row) return Refuse(req, "This reset has no price.");
    const int32_t currency = row->m_arenaResetId != 0 ? row->m_arenaResetId : kDevCrystal;
    std::optional<ScriptFrame> paid = DevPay(acc.game, {{currency, row->m_arenaResetPrice}});
    if (!paid) return Refuse(req, DevShortOf(currency));
    ++a.resetTimes;
    a.coolDown = 0;
    return s.Reply(acc, ScriptFrame::Ok(req.id), {std::move(*paid)});
  });
}

void InstallDevHonourShop(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_GET_HONOR_SHOP_MSG_1608), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    return Answer(s, acc, req, HonourList(acc.arena));
  });
  // A renewal asked for before the shop's own is due costs its VIP price in
  // crystals (the dialog's "diamonds"); the renewed list rides after the
  // renewal's own frame.
  server.SetHandler(ToInt(ProtocolId::E_REFRESH_SHOP_MSG_1609), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevArenaState& a = acc.arena;
    return s.economy().Renew(
        acc, req.id,
        {a.honourRemainingTime, a.honourRefreshTimes, 3600, QVVipLocalDataMgr::E_ARENASHOP, QVVipLocalDataMgr::E_ARENASHOP,
         kDevCrystal},
        ScriptFrame::Ok(req.id), [&a] { return Frame(ProtocolId::E_GET_HONOR_SHOP_MSG_1608, HonourList(a)); });
  });
  server.SetHandler(ToInt(ProtocolId::E_BUY_ITEM_MSG_1610), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ArenaShopBuyItemCS ask;
    if (!protocol::Decode(req.body, ask)) return Bad(req);
    auto& goods = acc.arena.honourGoods;
    auto it = std::find_if(goods.begin(), goods.end(), [&](const protocol::ShopItem& g) { return g.itemId == ask.itemId && g.num > 0; });
    if (it == goods.end()) return Refuse(req, "sold out");
    // Priced in arena books, the arena's currency.
    std::optional<ScriptFrame> sold = DevSellSlot(acc.game, *it, kDevArenaBooks);
    if (!sold) return Refuse(req, DevShortOf(kDevArenaBooks));
    acc.arena.honourBuys.push_back(ask.itemId);
    return s.Reply(acc, ScriptFrame::Ok(req.id), {std::move(*sold)});
  });
}

void AdvanceArena(DevServer& server, const std::string& account, int32_t seconds) {
  server.EditAccount(account, [seconds](DevAccount& acc) {
    acc.arena.coolDown = std::max(0, acc.arena.coolDown - seconds);
    acc.arena.refreshTime = std::max(0, acc.arena.refreshTime - seconds);
  });
}

}  // namespace testkit
