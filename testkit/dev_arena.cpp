// The dev server's arena: info (1601), rivals (1602), a challenge's start
// (1603) and result (1604), records (1605), the cool-down reset (1611) and
// the honour shop's list (1608), renewal (1609) and purchase (1610), and
// the leaderboards (1607).

#include "testkit/dev_arena.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_pay.h"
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
  msg.ranking = a.ranking;
  msg.remainingChallengeTimes = a.tries;
  msg.totalChallengeTimes = a.totalTries;
  msg.arenaScore = a.score;
  msg.arenaLevel = DevArenaState::LevelOf(a.score);
  msg.winRate = a.winRate;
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

ScriptReply End(DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EndChallengeCS end;
  if (!protocol::Decode(req.body, end)) return Bad(req);
  DevArenaState& a = acc.arena;
  const protocol::ChallengeTarget* rival = RivalOf(a, a.pendingTarget);
  if (!rival) return Refuse(req, "No challenge is running.");
  a.ends.push_back(end);
  const int32_t change = end.isWin ? rival->winAddScore : -rival->winAddScore;
  a.score = std::max(0, a.score + change);
  a.glory += end.isWin ? 10 : 2;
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
  record.score = a.score;
  record.addScore = change;
  a.records.insert(a.records.begin(), record);
  a.pendingTarget = 0;
  protocol::EndChallengeSC msg;
  msg.level = DevArenaState::LevelOf(a.score);
  msg.score = a.score;
  msg.glory = a.glory;
  return Answer(s, acc, req, msg);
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
    t.ranking = 100 + i;
    t.arenaScore = 1400 + 50 * i;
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
  static const char* const kNames[] = {"Wenlo", "Brask", "Tilvey", "Orrum", "Pessa", "Quillan", "Marro", "Ysolde"};
  auto item = [&](int32_t type, int32_t place, bool own) {
    protocol::RankingsItem it;
    it.ranking = place;
    protocol::PlayerInfo& p = it.pinfo.emplace();
    p.id = own ? ownId : 810000 + place;
    p.name = own ? ownName : fmt::format("{} {}", kNames[place % 8], place);
    p.lv = own ? ownLevel : 60 - place % 40;
    p.iconUrl = place % 3 == 0 ? "0" : std::to_string(1 + place % 5);
    p.fightingCapacity = 100000 - 1000 * place;
    p.modelName = place % 4 == 0 ? "0" : "Role/Trainer_0" + std::to_string(1 + place % 2);
    p.followedId = 0;
    p.loveNum = 3 * place;
    it.arenaScore = 9000 - 50 * place;
    it.petsGetCount = 200 - place;
    it.allCardsTotal = 250;
    it.pvpScore = 3000 - 20 * place;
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

int32_t DevArenaState::LevelOf(int32_t score) { return std::clamp(1 + score / 1000, 1, 8); }

void InstallDevHonourShop(DevServer& server);

void InstallDevArena(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1601), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    return Answer(s, acc, req, Info(acc.arena));
  });
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1602), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ChallengeTargetsSC msg;
    msg.targets = acc.arena.rivals;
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
                                      : DevArenaState::SampleBoards({1, 2, 3, 4, 8, 30}, acc.playerId, acc.playerName, acc.level,
                                                                    a.boardPlayers, a.ownPlace, a.ownServer);
    msg.openings = a.openings;
    return Answer(s, acc, req, msg);
  });
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1611), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevArenaState& a = acc.arena;
    if (a.resetTimes >= a.resetAllowance)
      return Refuse(req, "No resets are left today.");
    ++a.resetTimes;
    a.coolDown = 0;
    return Bare(s, acc, req);
  });
}

void InstallDevHonourShop(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_GET_HONOR_SHOP_MSG_1608), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    return Answer(s, acc, req, HonourList(acc.arena));
  });
  // The renewed list rides after the renewal's own frame.
  server.SetHandler(ToInt(ProtocolId::E_REFRESH_SHOP_MSG_1609), [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    ++acc.arena.honourRefreshTimes;
    return ScriptReply::Frames(
        {ScriptFrame::Ok(req.id), Frame(ProtocolId::E_GET_HONOR_SHOP_MSG_1608, HonourList(acc.arena))});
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
