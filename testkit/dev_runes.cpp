// The dev server's rune service: wearing, taking off, one-key wear,
// strengthening and fusing on the trainer's rune bag and creatures.
#include "testkit/dev_runes.h"

#include <algorithm>
#include <vector>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// Rune costs name gold and crystal by item id like other items. Held needs the two ids because
// those amounts sit in fields of their own instead of the item counts.
constexpr int32_t kGold = 100000001;
constexpr int32_t kCrystal = 100000002;

// Returns the first row for the rune id, or null when the account has no tables or the id has no
// row. The pointer leads into the shared tables, so it holds only as long as they do.
const LocalDataProto::QVLocalRuneConfig* Config(const DevRuneState& s, int32_t runeId) {
  if (!s.tables) return nullptr;
  for (const auto& row : s.tables->m_RuneConfig)
    if (row.m_runeId == runeId) return &row;
  return nullptr;
}

// Gives 0 for a rune without a config row. OneKey walks positions 1 to 6, so it passes such a rune
// by.
int32_t Position(const DevRuneState& s, const protocol::Rune& r) {
  const auto* c = Config(s, r.runeId);
  return c ? c->m_runePosition : 0;
}

// A row is found by the rune's strengthening line and a level together. Callers pass the current
// level to read a cost or experience figure, and the level after it to learn whether the rune can
// rise at all.
const LocalDataProto::QVLocalRunesTrengtheningSys* Level(const DevRuneState& s, const protocol::Rune& r, int32_t lv) {
  const auto* c = Config(s, r.runeId);
  if (!c || !s.tables) return nullptr;
  for (const auto& row : s.tables->m_Trengthening)
    if (row.m_runeStrengtheningId == c->m_runeStrengtheningId && row.m_runeLv == lv) return &row;
  return nullptr;
}

int32_t Held(const DevAccount& acc, int32_t itemId) {
  if (itemId == kGold) return acc.game.gold;
  if (itemId == kCrystal) return acc.game.crystal;
  return acc.game.Count(itemId);
}

ScriptFrame RuneList(const DevAccount& acc) {
  protocol::RuneListSC msg;
  msg.runes = acc.runes.bag;
  return ScriptFrame::Ok(ToInt(ProtocolId::E_EADEAVOR_GETLIST_1701), protocol::Encode(msg));
}

ScriptFrame Creature(const protocol::Card& card) {
  protocol::GetCardsSC msg;
  msg.cards = {card};
  return ScriptFrame::Ok(ToInt(ProtocolId::E_GET_CHARACTER_LIST_1401), protocol::Encode(msg));
}

// Points into the account's own list, so changes through it are kept. It stays usable while no
// creature is added or removed; the handlers here change only the runes inside a card.
protocol::Card* CardOf(DevAccount& acc, int64_t id) {
  for (auto& c : acc.game.creatures)
    if (c.id == id) return &c;
  return nullptr;
}

// The creature wearing the rune, or none.
protocol::Card* WearerOf(DevAccount& acc, int64_t runeId) {
  for (auto& c : acc.game.creatures)
    for (const auto& r : c.runes)
      if (r.id == runeId) return &c;
  return nullptr;
}

// Gives bag.end() when the rune is not in the bag. Erasing or adding a bag rune can invalidate the
// result, which is why Strengthen and Fuse search again for each id.
std::vector<protocol::Rune>::iterator InBag(DevAccount& acc, int64_t runeId) {
  return std::find_if(acc.runes.bag.begin(), acc.runes.bag.end(), [&](const protocol::Rune& r) { return r.id == runeId; });
}

// Puts the bag's rune on the card; the rune worn in its position goes back.
void Wear(DevAccount& acc, protocol::Card& card, std::vector<protocol::Rune>::iterator rune) {
  // Copied first, because the erase below destroys the bag's element and leaves the iterator
  // useless.
  const protocol::Rune worn = *rune;
  acc.runes.bag.erase(rune);
  const int32_t pos = Position(acc.runes, worn);
  for (auto it = card.runes.begin(); it != card.runes.end(); ++it) {
    // With A worn in position 2 and B of position 2 coming from the bag, A goes to the end of the
    // bag and B to the end of the card's runes. The loop must stop after the erase, which
    // invalidates its iterator.
    if (Position(acc.runes, *it) != pos) continue;
    acc.runes.bag.push_back(*it);
    card.runes.erase(it);
    break;
  }
  card.runes.push_back(worn);
}

ScriptReply Bad(int32_t id, const char* what) { return ScriptReply::Frames({DevServer::Refusal(id, what)}); }

ScriptReply Inlay(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::InlayRuneCS msg;
  if (!protocol::Decode(req.body, msg)) return Bad(req.id, "bad request");
  protocol::Card* card = CardOf(acc, msg.cardId);
  // Looks in the bag alone, so a rune worn by another creature is refused until Take has put it
  // back.
  auto rune = InBag(acc, msg.inlayRuneId);
  if (!card || rune == acc.runes.bag.end()) return Bad(req.id, "No such rune.");
  Wear(acc, *card, rune);
  return server.Reply(acc, ScriptFrame::Ok(req.id), {Creature(*card), RuneList(acc)});
}

ScriptReply Take(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::TakeRuneCS msg;
  if (!protocol::Decode(req.body, msg)) return Bad(req.id, "bad request");
  protocol::Card* card = WearerOf(acc, msg.takeRuneIds);
  if (!card) return Bad(req.id, "The rune is not worn.");
  // The search cannot miss, since WearerOf chose this card for holding that very id; the result is
  // used without a check.
  auto it = std::find_if(card->runes.begin(), card->runes.end(),
                         [&](const protocol::Rune& r) { return r.id == msg.takeRuneIds; });
  acc.runes.bag.push_back(*it);
  card->runes.erase(it);
  return server.Reply(acc, ScriptFrame::Ok(req.id), {Creature(*card), RuneList(acc)});
}

// Each empty position takes the bag's rune of that position with the most
// stars, then the highest level.
ScriptReply OneKey(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::OneKeyInlayRuneCS msg;
  if (!protocol::Decode(req.body, msg)) return Bad(req.id, "bad request");
  protocol::Card* card = CardOf(acc, msg.cardId);
  if (!card) return Bad(req.id, "No such creature.");
  for (int32_t pos = 1; pos <= 6; ++pos) {
    const bool taken = std::any_of(card->runes.begin(), card->runes.end(),
                                   [&](const protocol::Rune& r) { return Position(acc.runes, r) == pos; });
    // A worn rune keeps its place even when the bag holds a better one. Wear therefore sends
    // nothing back to the bag from here.
    if (taken) continue;
    auto best = acc.runes.bag.end();
    for (auto it = acc.runes.bag.begin(); it != acc.runes.bag.end(); ++it) {
      if (Position(acc.runes, *it) != pos) continue;
      // Pairs compare their first part first, so a rune of 5 stars at level 1 beats one of 4 stars
      // at level 9.
      auto key = [&](const protocol::Rune& r) {
        const auto* c = Config(acc.runes, r.runeId);
        return std::make_pair(c ? c->m_runeStar : 0, r.runeLevel);
      };
      // The test for end() comes first so that key never reads through it. The strict comparison
      // leaves the earlier bag rune in place on a tie.
      if (best == acc.runes.bag.end() || key(*it) > key(*best)) best = it;
    }
    if (best != acc.runes.bag.end()) Wear(acc, *card, best);
  }
  return server.Reply(acc, ScriptFrame::Ok(req.id), {Creature(*card), RuneList(acc)});
}

// Each material is one rune of the bag: a list naming one twice is refused
// before anything leaves it.
bool Distinct(std::vector<int64_t> ids) {
  // Works on its own copy, so the request keeps its order. Sorting brings equal ids together: 7,
  // 3, 7 becomes 3, 7, 7. Without this check a repeated id would pass the bag test, then be
  // missing when its second turn came to be erased.
  std::sort(ids.begin(), ids.end());
  return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// Materials leave the bag for their gold; their experience raises the rune
// level by level while the next level has a row.
ScriptReply Strengthen(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::StrengthenRuneCS msg;
  if (!protocol::Decode(req.body, msg)) return Bad(req.id, "bad request");
  protocol::Card* wearer = WearerOf(acc, msg.runeId);
  // The rune to raise may be worn or lie in the bag; wearer stays null in the second case and
  // decides below where to look again.
  protocol::Rune* rune = nullptr;
  if (wearer) {
    for (auto& r : wearer->runes)
      if (r.id == msg.runeId) rune = &r;
  } else if (auto it = InBag(acc, msg.runeId); it != acc.runes.bag.end()) {
    rune = &*it;
  }
  if (!rune || msg.useRuneIds.empty()) return Bad(req.id, "No such rune.");
  if (!Distinct(msg.useRuneIds)) return Bad(req.id, "A material is listed twice.");
  // The rune cannot be its own material, and worn runes do not count as materials. All refusals
  // come before the first change, so a refused request leaves bag and gold as they were.
  for (int64_t use : msg.useRuneIds)
    if (use == msg.runeId || InBag(acc, use) == acc.runes.bag.end()) return Bad(req.id, "No such material.");
  // Each material costs the gold of its line at its level.
  int32_t cost = 0;
  // A material without a row for its line and level costs nothing here and gives no experience
  // below.
  for (int64_t use : msg.useRuneIds)
    if (const auto* row = Level(acc.runes, *InBag(acc, use), InBag(acc, use)->runeLevel)) cost += row->m_strengtheningCost;
  if (acc.game.gold < cost) return Bad(req.id, "Not enough gold.");
  // Kept by value, since erasing materials can move the bag's runes and leave the pointer on
  // another one.
  const int64_t keep = rune->id;
  int32_t gained = 0;
  for (int64_t use : msg.useRuneIds) {
    auto it = InBag(acc, use);
    if (const auto* row = Level(acc.runes, *it, it->runeLevel)) gained += row->m_strengtheningExp;
    acc.runes.bag.erase(it);
  }
  std::vector<protocol::ItemMsg> paid;
  if (cost > 0) {
    paid.push_back(DevItem(kGold, -cost));
    acc.game.Apply(paid.back());
  }
  // The bag changed under the pointer: find the rune again.
  rune = nullptr;
  if (wearer) {
    for (auto& r : wearer->runes)
      if (r.id == keep) rune = &r;
  } else {
    rune = &*InBag(acc, keep);
  }
  rune->runeExp += gained;
  bool up = false;
  // Suppose levels 3 and 4 ask for 100 and 150, and a level 3 rune has 270 experience: it reaches
  // level 4 with 170 left, then level 5 with 20. Without a row for the next level the rise stops
  // and the remaining experience stays on the rune.
  for (;;) {
    const auto* row = Level(acc.runes, *rune, rune->runeLevel);
    if (!row || !Level(acc.runes, *rune, rune->runeLevel + 1) || rune->runeExp < row->m_runeExp) break;
    rune->runeExp -= row->m_runeExp;
    ++rune->runeLevel;
    up = true;
  }
  protocol::StrengthenRuneSC sc;
  sc.rune.emplace(*rune);
  sc.isUpLv = up;
  ScriptReply reply;
  reply.frames.push_back(ScriptFrame::Ok(req.id, protocol::Encode(sc)));
  if (!paid.empty()) {
    protocol::UpdataItemMsgSC change;
    change.itemList = paid;
    change.showType = 1;
    reply.frames.push_back(ScriptFrame::Ok(ToInt(ProtocolId::E_UPDATE_BACKPACK_7002), protocol::Encode(change)));
  }
  if (wearer) reply.frames.push_back(Creature(*wearer));
  reply.frames.push_back(RuneList(acc));
  return reply;
}

// The materials and the row's costs go; a rune of the target star joins the bag.
ScriptReply Fuse(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::FuseRuneCS msg;
  if (!protocol::Decode(req.body, msg)) return Bad(req.id, "bad request");
  const LocalDataProto::QVLocalRuneFuse* row = nullptr;
  if (acc.runes.tables)
    for (const auto& f : acc.runes.tables->m_RuneFuseList)
      if (f.m_runeStar == msg.runeStar) row = &f;
  // Without tables the row is null and the request ends here, which is what lets the code below
  // read the tables without another check.
  if (!row || static_cast<int32_t>(msg.runeId.size()) != row->m_fuseRuneNum) return Bad(req.id, "Wrong materials.");
  if (!Distinct(msg.runeId)) return Bad(req.id, "A material is listed twice.");
  for (int64_t id : msg.runeId) {
    auto it = InBag(acc, id);
    const auto* c = it == acc.runes.bag.end() ? nullptr : Config(acc.runes, it->runeId);
    if (!c || c->m_runeStar != row->m_fuseRuneStar) return Bad(req.id, "Wrong materials.");
  }
  std::vector<protocol::ItemMsg> costs;
  for (const auto& item : row->m_CostItem) {
    if (item.m_ItemId <= 0) continue;
    // Costs are checked and collected first and applied after the loop, so a shortage at the
    // second item does not lose the first.
    if (Held(acc, item.m_ItemId) < item.m_ItemNum) return Bad(req.id, "Not enough.");
    costs.push_back(DevItem(item.m_ItemId, -item.m_ItemNum));
  }
  for (const auto& c : costs) acc.game.Apply(c);
  for (int64_t id : msg.runeId) acc.runes.bag.erase(InBag(acc, id));
  // The first config row of the wanted star, in table order, decides which rune is made; there is
  // no chance in it. Its id comes from the account's own counter, so the first two fused runes of
  // a new state get 700000 and 700001.
  for (const auto& c : acc.runes.tables->m_RuneConfig) {
    if (c.m_runeStar != msg.runeStar) continue;
    protocol::Rune made;
    made.id = acc.runes.nextRuneId++;
    made.runeId = c.m_runeId;
    made.runeLevel = 1;
    acc.runes.bag.push_back(made);
    break;
  }
  protocol::UpdataItemMsgSC change;
  change.itemList = costs;
  change.showType = 1;
  return server.Reply(acc, ScriptFrame::Ok(req.id),
                      {ScriptFrame::Ok(ToInt(ProtocolId::E_UPDATE_BACKPACK_7002), protocol::Encode(change)), RuneList(acc)});
}

}  // namespace

void InstallDevRunes(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_EADEAVOR_GETLIST_1701), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    ScriptFrame list = RuneList(acc);
    list.id = req.id;
    return s.Reply(acc, std::move(list), {});
  });
  server.SetHandler(ToInt(ProtocolId::E_EADEAVOR_WEAR_1702), Inlay);
  server.SetHandler(ToInt(ProtocolId::E_EADEAVOR_GETDOWN_1703), Take);
  server.SetHandler(ToInt(ProtocolId::E_EADEAVOR_STRONG_1704), Strengthen);
  server.SetHandler(ToInt(ProtocolId::E_EADEAVOR_OneKey_1705), OneKey);
  server.SetHandler(ToInt(ProtocolId::E_EADEAVOR_Fuse_1706), Fuse);
}

void UseDevRuneTables(DevServer& server, std::shared_ptr<const LocalDataProto::QVLocalRuneSys> tables) {
  if (!tables) return;
  for (ProtocolId id : {ProtocolId::E_EADEAVOR_GETLIST_1701, ProtocolId::E_EADEAVOR_WEAR_1702, ProtocolId::E_EADEAVOR_GETDOWN_1703,
                        ProtocolId::E_EADEAVOR_STRONG_1704, ProtocolId::E_EADEAVOR_OneKey_1705, ProtocolId::E_EADEAVOR_Fuse_1706}) {
    // The present handler is copied and called from inside its replacement. An id without a
    // handler is skipped, so InstallDevRunes has to run before this.
    DevServer::Handler inner = server.HandlerOf(ToInt(id));
    if (!inner) continue;
    server.SetHandler(ToInt(id), [tables, inner](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
      // The tables are handed over when a rune request arrives, which also covers accounts added
      // later. The captured pointer keeps them alive, and an account with tables of its own keeps
      // those.
      if (!acc.runes.tables) acc.runes.tables = tables;
      return inner(s, acc, req);
    });
  }
}

}  // namespace testkit
