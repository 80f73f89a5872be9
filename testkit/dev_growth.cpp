/*
 * Answers the requests that make a trainer's creature stronger: quality steps, evolution, rerolled
 * individual values, final-evolution nodes and the mega form. The handlers decode the request,
 * find the creature in the account's game and refuse before changing anything; those that cost
 * items then take them through DevPay, change the record in place and reply with the whole
 * creature and the changed items. Node lists, level needs and overrides such as nextForm live in
 * the account's growth state, shared by the handlers. InstallDevGrowth sets the plain handlers,
 * and UseDevGrowthTables must come after it, since it wraps three of them so that the tables fill
 * that state first.
 */
#include "testkit/dev_growth.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "client/config/creature_lookup.h"
#include "client/config/creature_rules.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using Costs = DevGrowthState::Costs;

// Growth replies carry the full creature record in a 1401 list of one, not just the field that
// changed.
ScriptFrame Cards(const protocol::Card& card) {
  protocol::GetCardsSC msg;
  msg.cards = {card};
  return Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, msg);
}

// Points into the creature vector itself, so edits through it are stored at once; adding or
// removing creatures invalidates it. Null when the trainer has no creature with this id.
protocol::Card* Find(DevGameState& game, int64_t id) {
  auto it = std::find_if(game.creatures.begin(), game.creatures.end(), [&](const protocol::Card& c) { return c.id == id; });
  return it == game.creatures.end() ? nullptr : &*it;
}

template <class Req>
bool Read(const ReceivedRequest& req, Req& msg) {
  return protocol::Decode(req.body, msg);
}

// Answers with the creature and what it cost, then the reply's own frame.
ScriptReply Done(DevServer& server, DevAccount& acc, const ReceivedRequest& req, const protocol::Card& card,
                 std::optional<ScriptFrame> paid, std::string own = {}) {
  // The record is copied into the frame here, so a handler must finish changing the creature
  // before it calls Done.
  std::vector<ScriptFrame> data = {Cards(card)};
  if (paid) data.push_back(std::move(*paid));
  return server.Reply(acc, ScriptFrame::Ok(req.id, std::move(own)), std::move(data));
}

using Species = LocalDataProto::QVLocalCharacterInfo;

// Null both without a species table and for a species the table lacks. A non-null result therefore
// proves the table is there, which is what lets callers dereference speciesTable() afterwards.
const Species* SpeciesOf(const DevServer& server, const protocol::Card& card) {
  const auto* table = server.speciesTable();
  return table ? ConfigLookup::FindSpecies(*table, card.cardId) : nullptr;
}

// Works on any table list whose entries have m_itemId and m_itemAmount. An item listed twice stays
// two entries; nothing is summed here.
template <class Items>
Costs CostOf(const Items& items) {
  Costs costs;
  for (const auto& e : items) costs.emplace_back(e.m_itemId, e.m_itemAmount);
  return costs;
}

// One quality step for the items of the species' row for the quality it
// stands at, from the row's level on; the quality tab shows both.
ScriptReply Quality(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardUpQualityCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  protocol::Card* c = Find(acc.game, msg.cardId);
  if (!c) return Refuse(req, "You have no such creature.");
  const Species* species = SpeciesOf(server, *c);
  if (!species) return Refuse(req, "That creature cannot grow.");
  if (c->quality >= ConfigLookup::QualityCap(*species)) return Refuse(req, "Its quality is at the top.");
  // The row is picked by the quality before the step: a creature at quality 3 pays by the row for
  // 3 and then stands at 4.
  const auto* row = ConfigLookup::QualityStepRow(*server.speciesTable(), *species, c->quality);
  if (!row) return Refuse(req, "Its quality cannot rise.");
  if (c->level < row->m_needLv) return Refuse(req, "It needs level " + std::to_string(row->m_needLv) + ".");
  // Payment comes after every other check, so a creature refused for its level or its cap costs
  // the trainer nothing.
  auto paid = DevPay(acc.game, CostOf(row->m_itemList));
  if (!paid) return Refuse(req, "Not enough materials.");
  c->quality += 1;
  return Done(server, acc, req, *c, std::move(paid));
}

// The next form for the items of the species' evolution row, from the row's
// level on; the evolution tab shows both.
ScriptReply Evolve(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardEvolutionCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  protocol::Card* c = Find(acc.game, msg.cardId);
  if (!c) return Refuse(req, "You have no such creature.");
  const Species* species = SpeciesOf(server, *c);
  const auto* row = species ? ConfigLookup::EvolutionRowOf(*server.speciesTable(), *species) : nullptr;
  // nextForm is keyed by species (cardId), not by the creature's own id, so an entry applies to
  // every creature of that species on the account.
  auto next = acc.growth.nextForm.find(c->cardId);
  // An entry in nextForm wins over the table's m_superiorId, even when it is 0, which then means
  // no next form.
  const int32_t to = next != acc.growth.nextForm.end() ? next->second : species ? species->m_superiorId : 0;
  // The order matters: row is set only when species is, so the m_isMega test is reached only with
  // a species to read.
  if (to == 0 || !row || species->m_isMega == 1) return Refuse(req, "It has no next form.");
  if (c->level < row->m_needLv) return Refuse(req, "It needs level " + std::to_string(row->m_needLv) + ".");
  auto paid = DevPay(acc.game, CostOf(row->m_expendItemList));
  if (!paid) return Refuse(req, "Not enough materials.");
  // Only the species changes; level, quality, stars and individual values carry over to the new
  // form.
  c->cardId = to;
  return Done(server, acc, req, *c, std::move(paid));
}

// Returns a reference to the value of one stat, adding the stat at 0 when the creature lacks it. A
// later call may grow the vector and leave the reference dangling, so use it at once.
int32_t& Value(protocol::Card& c, int32_t type) {
  for (protocol::Ability& a : c.individualAbility)
    if (a.type == type) return a.value;
  protocol::Ability& a = c.individualAbility.emplace_back();
  a.type = type;
  a.value = 0;
  return a.value;
}

// A reroll at the price of the reset row the creature's values stand in,
// with the lock costs of the stats kept; each other value is rolled within
// that row's range.
ScriptReply Reroll(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardResetIndividualAbilityCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  protocol::Card* c = Find(acc.game, msg.cardId);
  if (!c) return Refuse(req, "You have no such creature.");
  DevGrowthState& g = acc.growth;
  // There are six stats, so a limit of five kept ones leaves at least one to roll.
  if (msg.lockAttrs.size() > 5) return Refuse(req, "At most five stats can be kept.");
  const auto* table = server.speciesTable();
  const auto* row = table ? ConfigLookup::ResetRowOf(*table, *c) : nullptr;
  if (!row) return Refuse(req, "Its values cannot be rerolled.");
  const bool atTop = ConfigLookup::ValuesAtTop(*table, ConfigLookup::ResetOrderValues(*c));
  if (atTop) return Refuse(req, "Its values are at their top.");
  // The price depends on how many stats are kept, so it is worked out from the request and not
  // from the row alone.
  auto paid = DevPay(acc.game, ConfigLookup::RerollCost(*row, msg.lockAttrs.size()));
  if (!paid) return Refuse(req, "Not enough materials.");
  // Each paid reroll uses the next seed, so the same starting seed and the same requests give the
  // same values again, while refused requests do not advance it.
  std::mt19937 rng(g.seed++);
  // rerollMin and rerollMax, when set, replace the row's bounds one by one. The upper bound is
  // raised to the lower one if needed, because the distribution requires min <= max: rerollMin 15
  // against a row of 0 to 10 rolls exactly 15.
  std::uniform_int_distribution<int32_t> roll(g.rerollMin.value_or(row->m_resetMin),
                                              std::max(g.rerollMin.value_or(row->m_resetMin), g.rerollMax.value_or(row->m_resetMax)));
  for (int32_t type = 1; type <= 6; ++type) {
    // A value is drawn for kept stats too and then dropped, so what the other stats get from a
    // given seed does not depend on which ones are kept.
    const int32_t v = roll(rng);
    if (std::find(msg.lockAttrs.begin(), msg.lockAttrs.end(), type) == msg.lockAttrs.end()) Value(*c, type) = v;
  }
  c->individualAbilityResetTimes += 1;
  return Done(server, acc, req, *c, std::move(paid), protocol::Encode(protocol::CardResetIndividualAbilitySC()));
}

ScriptReply Backup(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::BackupIndividualAbilitiesCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  protocol::Card* c = Find(acc.game, msg.cardId);
  if (!c) return Refuse(req, "You have no such creature.");
  protocol::Abilities copy;
  copy.ability = c->individualAbility;
  // Replaces the history instead of adding to it: there is one saved copy, and a new backup
  // overwrites the last.
  c->individualAbilitiesHistory = {copy};
  return Done(server, acc, req, *c, std::nullopt);
}

ScriptReply Restore(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::RestoreIndividualAbilitiesCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  protocol::Card* c = Find(acc.game, msg.cardId);
  if (!c) return Refuse(req, "You have no such creature.");
  if (c->individualAbilitiesHistory.empty()) return Refuse(req, "There is no saved copy.");
  // The copy stays in the history, so it can be restored again; the values it replaces are not
  // saved anywhere.
  c->individualAbility = c->individualAbilitiesHistory.front().ability;
  return Done(server, acc, req, *c, std::nullopt);
}

// ---- final-evolution nodes ----

ScriptReply NodeInfo(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EvolutionNodeInfoCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  if (!Find(acc.game, msg.cardId)) return Refuse(req, "You have no such creature.");
  protocol::EvolutionNodeInfoSC answer;
  // A creature without nodes gets an empty list as its answer, not a refusal.
  answer.nodeInfos = acc.growth.nodes[msg.cardId];
  return ScriptReply::Frames({Frame(req.id, answer)});
}

// A node without tasks counts as done, since all_of is true on an empty list.
bool TasksDone(const protocol::NodeInfos& node) {
  return std::all_of(node.taskList.begin(), node.taskList.end(),
                     [](const protocol::TaskData& t) { return t.progress >= t.target; });
}

ScriptReply NodeFeed(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EvolutionNodeUpgradeCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  if (!Find(acc.game, msg.cardId)) return Refuse(req, "You have no such creature.");
  DevGrowthState& g = acc.growth;
  auto& nodes = g.nodes[msg.cardId];
  auto node = std::find_if(nodes.begin(), nodes.end(), [&](const protocol::NodeInfos& n) { return n.nodeId == msg.nodeId; });
  if (node == nodes.end()) return Refuse(req, "No such node.");
  if (!TasksDone(*node)) return Refuse(req, "The node's tasks are open.");
  // A node with no recorded need counts as needing 0, so the loop below takes no items for it and
  // the request is refused.
  const int32_t need = g.nodeNeed.contains(node->nodeId) ? g.nodeNeed.at(node->nodeId) : 0;
  // One item of the chosen kind, or (item 0) as many held ones as it takes.
  Costs used;
  // Progress is added up in a local copy, so the node stays as it was if the request is refused.
  int32_t progress = node->progress;
  for (const auto& [item, power] : g.nodePower) {
    if (msg.itemId != 0 && item != msg.itemId) continue;
    int32_t held = acc.game.Count(item);
    int32_t take = 0;
    // Stops as soon as the need is met: with need 100, progress 85 and items worth 10, two are
    // taken and progress reaches 105. With a chosen item, take == 0 ends the loop after one. Items
    // without power are skipped, as they would be spent for nothing.
    while (held > 0 && progress < need && power > 0 && (msg.itemId == 0 || take == 0)) {
      progress += power;
      --held;
      ++take;
    }
    if (take > 0) used.emplace_back(item, take);
  }
  // Nothing was taken because no fitting item is held or because the node is already full; both
  // get this refusal.
  if (used.empty()) return Refuse(req, "No node items.");
  auto paid = DevPay(acc.game, used);
  // Power beyond the need is lost: the 105 of the example is stored as 100.
  node->progress = std::min(progress, need);
  protocol::EvolutionNodeUpgradeSC answer;
  answer.nodeInfos.emplace(*node);
  // The creature's own record has not changed, so unlike Done this sends only the node and the
  // items paid.
  return server.Reply(acc, Frame(req.id, answer), {std::move(*paid)});
}

ScriptReply NodeEvolve(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EvolutionNodeCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  protocol::Card* c = Find(acc.game, msg.cardId);
  if (!c) return Refuse(req, "You have no such creature.");
  DevGrowthState& g = acc.growth;
  const auto& nodes = g.nodes[msg.cardId];
  // Exactly four nodes must exist, so a creature whose nodes were never filled in cannot pass on
  // an empty list. A node with no recorded need counts as full.
  const bool full = nodes.size() == 4 && std::all_of(nodes.begin(), nodes.end(), [&](const protocol::NodeInfos& n) {
                      return n.progress >= (g.nodeNeed.contains(n.nodeId) ? g.nodeNeed.at(n.nodeId) : 0);
                    });
  auto set = g.nextForm.find(c->cardId);
  const Species* species = SpeciesOf(server, *c);
  const int32_t to = set != g.nextForm.end() ? set->second : species ? species->m_superiorId : 0;
  if (!full || to == 0) return Refuse(req, "The nodes are not full.");
  // Nothing is paid here, because the items were already spent feeding the nodes.
  c->cardId = to;
  return Done(server, acc, req, *c, std::nullopt);
}

// The request only has to decode; the bonuses and the power are sent as the growth state holds
// them, with no check that a creature exists.
ScriptReply NodeBonuses(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::EvolutionAttrCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  protocol::EvolutionAttrSC answer;
  answer.evolutionAttr = acc.growth.nodeBonuses;
  answer.FightingCapacity = acc.growth.fightingCapacity;
  return ScriptReply::Frames({Frame(req.id, answer)});
}

// ---- mega ----

// `growItem`: the species' growth item from the tables, 0 when unknown.
ScriptReply MegaExp(DevServer& server, DevAccount& acc, const ReceivedRequest& req, int32_t growItem) {
  protocol::UseItemAddMegaExpCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  protocol::Card* c = Find(acc.game, msg.cardId);
  // A creature without a mega record is refused like a missing one, which also guarantees the
  // front() below.
  if (!c || c->megaInfo.empty()) return Refuse(req, "You have no such creature.");
  const int32_t num = msg.num;
  if (num < 1) return Refuse(req, "Choose at least one item.");
  DevGrowthState& g = acc.growth;
  // The growth item: the species' own, else the one the account holds enough of.
  int32_t item = growItem;
  // Without a species item, the first backpack entry with at least num pieces is taken, whatever
  // kind it is; the item == 0 test keeps later entries from replacing it.
  for (const protocol::ItemMsg& i : acc.game.backpack)
    if (item == 0 && i.itemCount >= num) item = i.itemId;
  // With no item found, paid stays empty and the request ends in the refusal below.
  auto paid = item ? DevPay(acc.game, {{item, num}}) : std::nullopt;
  if (!paid) return Refuse(req, "Not enough items.");
  protocol::MegaEvolveInfo& info = c->megaInfo.front();
  int32_t level = info.megaLevel;
  // Multiplied in 64 bits, since the client chooses num and the product could overflow 32.
  int64_t exp = info.megaExp + int64_t{num} * g.megaExpPerItem;
  // Carries experience through as many levels as it fills. From level 1 with 50, three items of
  // 100 make 350; with needs of 100 and 200 that leaves 250 at level 2 and 50 at level 3.
  for (;;) {
    auto need = g.megaLevelExp.find(level);
    // A level with no entry or a need of 0 is the last one, and leftover experience is dropped
    // there. Without the zero test the loop would climb past it, as a need of 0 is always met.
    if (need == g.megaLevelExp.end() || need->second == 0) {
      exp = 0;
      break;
    }
    if (exp < need->second) break;
    exp -= need->second;
    ++level;
  }
  info.megaLevel = level;
  info.megaExp = static_cast<int32_t>(exp);
  return Done(server, acc, req, *c, std::move(paid));
}

// The mega form for the items of its evolution row, once the creature has
// the row's level, quality and stars (level 80, quality 15 and seven stars
// without a row); the mega page shows all four.
ScriptReply Mega(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::MegaEvolveCS msg;
  if (!Read(req, msg)) return Refuse(req, "bad request");
  protocol::Card* c = Find(acc.game, msg.cardPId);
  if (!c) return Refuse(req, "You have no such creature.");
  const Species* species = SpeciesOf(server, *c);
  auto set = acc.growth.nextForm.find(c->cardId);
  // The same nextForm override as in Evolve and NodeEvolve, but the fallback is the species' mega
  // form instead of its superior one.
  const int32_t to = set != acc.growth.nextForm.end() ? set->second : species ? species->m_megaPetId : 0;
  const auto* table = server.speciesTable();
  const Species* mega = table && to != 0 ? ConfigLookup::FindSpecies(*table, to) : nullptr;
  if (to == 0) return Refuse(req, "It has no mega form.");
  // Conditions and cost come from the evolution row of the mega form, not of the creature's
  // present species. A target the table does not know has no row, so the fixed conditions apply
  // and the cost list is empty.
  const auto* row = mega ? ConfigLookup::EvolutionRowOf(*table, *mega) : nullptr;
  if (c->level < (row ? row->m_needLv : 80) || c->quality < (row ? row->m_needUpgradeCondition : 15) ||
      c->star < (row ? row->m_needStarLv : 7))
    return Refuse(req, "It is not ready for its mega form.");
  auto paid = DevPay(acc.game, row ? CostOf(row->m_expendItemList) : Costs{});
  if (!paid) return Refuse(req, "Not enough materials.");
  c->cardId = to;
  return Done(server, acc, req, *c, std::move(paid));
}

// ---- what the tables fill in ----

const Species* SpeciesRow(const DevCreatureTables& t, int32_t id) {
  // Looks in the tables handed in, whereas SpeciesOf asks the server; null when they hold no
  // species table or no such species.
  if (!t.species) return nullptr;
  for (const Species& s : t.species->m_characterList)
    if (s.m_id == id) return &s;
  return nullptr;
}

// The final-evolution nodes (their tasks counted done) and full power, the
// node items' power and the mega levels of the creature's species, each
// where the account has none yet.
void Seed(DevGrowthState& g, const DevCreatureTables& t, const protocol::Card& card) {
  // A creature whose species is unknown seeds nothing. Past this check t.species is known to be
  // set.
  const Species* sp = SpeciesRow(t, card.cardId);
  if (!sp) return;
  const LocalDataProto::QVLocalCharacterEvolutionCond* evo = nullptr;
  for (const auto& row : t.species->m_characterEvolutionList)
    if (sp->m_evolutionCond != 0 && row.m_evolutionCondId == sp->m_evolutionCond) {
      evo = &row;
      break;
    }
  // Nodes are filled in once per creature, under its own id, so feeding progress is not
  // overwritten by later requests.
  if (evo && evo->m_conditionId != 0 && !g.nodes.contains(card.id)) {
    std::vector<protocol::NodeInfos> nodes;
    for (const auto& row : t.species->m_characterEvoNodeCondList) {
      if (row.m_conditionId != evo->m_conditionId) continue;
      protocol::NodeInfos& node = nodes.emplace_back();
      node.nodeId = row.m_nodeSort;
      // A row has three task slots, and 0 marks an unused one.
      for (int32_t task : {row.m_questNode_1, row.m_questNode_2, row.m_questNode_3}) {
        if (task == 0) continue;
        protocol::TaskData& d = node.taskList.emplace_back();
        d.taskId = task;
        // Progress equal to target makes TasksDone true, so feeding a seeded node is not blocked
        // by its tasks.
        d.progress = d.target = 1;
      }
      for (const auto& full : t.species->m_characterEvoNodeStrenfthenCon)
        if (full.m_nodeStrengthenConditionId == row.m_nodeStrengthenConditionId) {
          // Needs are kept by node number for the whole account, and try_emplace leaves one that
          // is already set.
          g.nodeNeed.try_emplace(row.m_nodeSort, full.m_needPower);
          break;
        }
    }
    // Puts the nodes in order of their number, whatever order the table rows come in.
    std::sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a.nodeId < b.nodeId; });
    if (!nodes.empty()) g.nodes[card.id] = std::move(nodes);
  }
  // Shared by all creatures of the account and filled only while empty, so powers set beforehand
  // stay in force.
  if (g.nodePower.empty() && t.items)
    for (const auto& item : t.items->m_itemList)
      if (item.m_type == 701 && item.m_crystalPower > 0) g.nodePower[item.m_id] = item.m_crystalPower;
  if (g.megaLevelExp.empty() && sp->m_megaStrengthenId != 0) {
    // The levels are those of the first creature seeded with a mega strengthen id; once the map
    // has entries, later creatures leave it alone.
    for (const auto& row : t.species->m_characterM2megaLvSysList)
      if (row.m_megaStrengthenId == sp->m_megaStrengthenId) g.megaLevelExp.try_emplace(row.m_megaLv, row.m_megaExp);
    // Set in the same step as the levels, so experience per item and level needs come from the
    // same species. A cost row without positive experience leaves the present figure.
    for (const auto& cost : t.species->m_characterM2megaCostIdList)
      if (cost.m_megaCostId == sp->m_megaCostId && cost.m_megaNormalExp > 0) g.megaExpPerItem = cost.m_megaNormalExp;
  }
}

// Gives 0 for no creature, an unknown species or one without a mega cost, and MegaExp then falls
// back to the backpack.
int32_t GrowItemOf(const DevCreatureTables& t, const protocol::Card* card) {
  const Species* sp = card ? SpeciesRow(t, card->cardId) : nullptr;
  if (!sp || sp->m_megaCostId == 0) return 0;
  for (const auto& cost : t.species->m_characterM2megaCostIdList)
    if (cost.m_megaCostId == sp->m_megaCostId) return cost.m_growItemId_1;
  return 0;
}

// The handler of `id` with the server's tables seeding the state of the
// creature the request names first.
template <class Req>
void Seeded(DevServer& server, ProtocolId id, int64_t (*cardOf)(const Req&)) {
  // Takes the handler as it is at this moment. One set later for the same id replaces the wrapper,
  // and the seeding with it.
  DevServer::Handler inner = server.HandlerOf(ToInt(id));
  server.SetHandler(ToInt(id), [inner, cardOf](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    Req msg;
    // A request that does not decode or names no creature of the trainer skips the seeding and
    // still goes to the inner handler, which gives the refusal.
    if (Read(req, msg))
      if (const protocol::Card* c = Find(acc.game, cardOf(msg))) Seed(acc.growth, s.creatureTables(), *c);
    return inner(s, acc, req);
  });
}

}  // namespace

void UseDevGrowthTables(DevServer& server) {
  // The explicit int64_t return type lets each lambda convert to the function pointer Seeded
  // takes, whatever integer type the field has.
  Seeded<protocol::EvolutionNodeInfoCS>(server, ProtocolId::E_EVO_NODE_1470,
                                        [](const protocol::EvolutionNodeInfoCS& m) -> int64_t { return m.cardId; });
  Seeded<protocol::EvolutionNodeUpgradeCS>(server, ProtocolId::E_EVO_NODE_1471,
                                           [](const protocol::EvolutionNodeUpgradeCS& m) -> int64_t { return m.cardId; });
  Seeded<protocol::EvolutionNodeCS>(server, ProtocolId::E_EVO_NODE_1472,
                                    [](const protocol::EvolutionNodeCS& m) -> int64_t { return m.cardId; });
  // Replaced instead of wrapped, because MegaExp needs the species' growth item as an extra
  // argument that a plain handler cannot receive.
  server.SetHandler(ToInt(ProtocolId::E_LASTEVO_LV_3002), [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::UseItemAddMegaExpCS msg;
    const protocol::Card* card = Read(req, msg) ? Find(acc.game, msg.cardId) : nullptr;
    if (card) Seed(acc.growth, s.creatureTables(), *card);
    // A null card gives growth item 0, and MegaExp decodes the request again and refuses it
    // itself.
    return MegaExp(s, acc, req, GrowItemOf(s.creatureTables(), card));
  });
}

// Calling this after UseDevGrowthTables would put the plain handlers back and end the seeding from
// the tables.
void InstallDevGrowth(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_CHARACTER_UPGRADE_QUALITY_1404), Quality);
  server.SetHandler(ToInt(ProtocolId::E_CHARACTER_EVOLUTION_1409), Evolve);
  server.SetHandler(ToInt(ProtocolId::E_CHARACTER_RESET_1410), Reroll);
  server.SetHandler(ToInt(ProtocolId::E_COPY_ABILITY_1426), Backup);
  server.SetHandler(ToInt(ProtocolId::E_RESTORE_ABILITY_1427), Restore);
  server.SetHandler(ToInt(ProtocolId::E_EVO_NODE_1470), NodeInfo);
  server.SetHandler(ToInt(ProtocolId::E_EVO_NODE_1471), NodeFeed);
  server.SetHandler(ToInt(ProtocolId::E_EVO_NODE_1472), NodeEvolve);
  server.SetHandler(ToInt(ProtocolId::E_EVO_NODE_1473), NodeBonuses);
  // Without tables the growth item is unknown, so 0 is passed and MegaExp picks one from the
  // backpack.
  server.SetHandler(ToInt(ProtocolId::E_LASTEVO_LV_3002),
                    [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) { return MegaExp(s, acc, req, 0); });
  server.SetHandler(ToInt(ProtocolId::E_MEGA_MSG_1430), Mega);
}

}  // namespace testkit
