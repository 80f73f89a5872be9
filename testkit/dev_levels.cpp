/*
 * Handles the requests that raise a creature's level, improve it or change its skills, and shares
 * out a won battle's experience. The request handlers decode, check the whole request against the
 * account and only then change creatures, so a refusal leaves them as they were. Creatures are
 * edited in place through pointers into the account's lists, which makes the order of steps matter
 * wherever a list grows or shrinks. Potions and the battle award to a lead share one levelling
 * loop, each with its own source of level needs. Changed creatures go back whole in a single card
 * list frame.
 */
#include "testkit/dev_levels.h"

#include <algorithm>
#include <map>
#include <optional>

#include "client/config/creature_lookup.h"
#include "client/config/skill_lookup.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_tasks.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using Species = LocalDataProto::QVLocalCharacterInfo;

// Limits only a move learnt into a free place; replacing one in use keeps the number the same.
constexpr int kMaxUsing = 4;
constexpr int kFullImprove = 5;

// The pointer leads into game.creatures, so it holds only until that list grows or has something
// erased. Null means the trainer does not own the creature.
protocol::Card* Creature(DevGameState& game, int64_t id) {
  for (protocol::Card& c : game.creatures)
    if (c.id == id) return &c;
  return nullptr;
}

// Null both for an unknown species and for a missing table, so a result that is not null also
// proves that s.creatures is set.
const Species* SpeciesOf(const DevLevelState& s, int32_t speciesId) {
  if (!s.creatures) return nullptr;
  for (const Species& sp : s.creatures->m_characterList)
    if (sp.m_id == speciesId) return &sp;
  return nullptr;
}

// Without a species table the level rows the equipment state keeps serve
// (100 per level past them).
int32_t NeedOfLevel(const DevAccount& acc, int32_t lv) {
  const DevLevelState& s = acc.levels;
  // With three rows, level 1 reads the first row and level 5 falls past them to 500.
  if (!s.creatures) {
    const std::vector<int32_t>& rows = acc.equipment.levelExp;
    if (lv >= 1 && static_cast<size_t>(lv) <= rows.size()) return rows[static_cast<size_t>(lv - 1)];
    return 100 * std::max(1, lv);
  }
  for (const auto& row : s.creatures->m_lvExpList)
    if (row.m_lv == lv) return row.m_needExp;
  // A negative need marks a level the table does not know, and AddExpBy stops there.
  return -1;
}

// A potion's worth: its package's first drop in the item table, else the
// server's item rules.
int32_t ExpOfPotion(const DevServer& server, const DevLevelState& s, int32_t itemId) {
  if (s.items) {
    for (const auto& item : s.items->m_itemList) {
      if (item.m_id != itemId) continue;
      for (const auto& drop : s.items->m_dropList)
        if (drop.m_dropId == item.m_packageReference && !drop.m_dropInfoList.empty())
          return drop.m_dropInfoList.front().m_amount;
    }
  }
  // Reached also when the item is in the table but has no filled drop. An item known to neither
  // source is worth 0, which UsePotions rejects as a bad request.
  auto rule = server.itemRules().potionExp.find(itemId);
  return rule != server.itemRules().potionExp.end() ? rule->second : 0;
}

// The account's own tables when a test set them, else the server's.
void UseServerTables(const DevServer& server, DevAccount& acc) {
  // Only empty places are filled, and they stay filled in the account, so later calls keep using
  // the same tables.
  if (!acc.levels.creatures) acc.levels.creatures = server.creatureTables().species;
  if (!acc.levels.items) acc.levels.items = server.creatureTables().items;
}

ScriptFrame CardsFrame(const std::vector<protocol::Card>& cards) {
  protocol::GetCardsSC msg;
  msg.cards = cards;
  return Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, msg);
}


// Experience onto a creature by the levels' needs; never past the trainer's
// level, where the bar fills.
template <class NeedOf>
void AddExpBy(protocol::Card& card, int64_t exp, int32_t cap, NeedOf needOf) {
  // A creature already above the cap keeps its level and experience untouched.
  if (card.level > cap) return;
  for (;;) {
    const int32_t need = needOf(card.level);
    if (need < 0) return;
    // At level 5 with 30 of 100, a gain of 200 spends the missing 70 to reach level 6 and carries
    // 130 on. If level 6 needs 150, the loop ends there with 130 on the bar. With a cap of 5 it
    // would end at level 5 with 100, and the rest would be dropped.
    const int64_t missing = int64_t{need} - card.exp;
    if (exp < missing) {
      card.exp = static_cast<int32_t>(card.exp + exp);
      return;
    }
    if (card.level + 1 > cap) {
      card.exp = need;
      return;
    }
    card.level += 1;
    card.exp = 0;
    exp -= missing;
  }
}

void AddExp(const DevAccount& acc, protocol::Card& card, int64_t exp, int32_t cap) {
  AddExpBy(card, exp, cap, [&acc](int32_t lv) { return NeedOfLevel(acc, lv); });
}

ScriptReply UsePotions(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardUpgradeCS use;
  if (!protocol::Decode(req.body, use) || use.datalist.empty()) return Bad(req);
  UseServerTables(server, acc);
  DevGameState& game = acc.game;
  // Counts are summed per item over all creatures in the request, since each entry alone could be
  // covered while together they are not: two creatures asking for 3 each need 6, and 5 held is
  // refused.
  std::map<int32_t, int64_t> wanted;  // 64 bits: no two counts wrap round to a small sum
  for (const protocol::CardUpgradeData& d : use.datalist) {
    if (!Creature(game, d.cardId)) return Refuse(req, "You have no such creature.");
    for (const protocol::CardUpgradeUsingItem& u : d.usingItems) {
      // Rejecting counts below 1 keeps a negative entry from lowering the sum that is checked and
      // spent.
      if (u.num < 1 || ExpOfPotion(server, acc.levels, u.itemId) <= 0) return Bad(req);
      wanted[u.itemId] += u.num;
    }
  }
  for (const auto& [itemId, num] : wanted)
    if (game.Count(itemId) < num) return Refuse(req, "Not enough potions.");
  // Every entry has passed by now, so the lookups below find their creature and no refusal can
  // come after the first change.
  std::vector<protocol::Card> changed;
  for (const protocol::CardUpgradeData& d : use.datalist) {
    protocol::Card* card = Creature(game, d.cardId);
    for (const protocol::CardUpgradeUsingItem& u : d.usingItems)
      AddExp(acc, *card, int64_t{ExpOfPotion(server, acc.levels, u.itemId)} * u.num, acc.level);
    // A creature named in two entries is sent once, in its latest state.
    auto it = std::find_if(changed.begin(), changed.end(), [&](const protocol::Card& c) { return c.id == card->id; });
    if (it == changed.end()) changed.push_back(*card);
    else *it = *card;
  }
  std::vector<protocol::ItemMsg> spent;
  // Spending is written as negative amounts; the same list is applied to the backpack and sent to
  // the client, so the two agree.
  for (const auto& [itemId, num] : wanted) spent.push_back(DevItem(itemId, -static_cast<int32_t>(num)));
  for (const protocol::ItemMsg& c : spent) game.Apply(c);
  protocol::UpdataItemMsgSC left;
  left.itemList = spent;
  std::vector<ScriptFrame> data{CardsFrame(changed), Frame(ProtocolId::E_UPDATE_BACKPACK_7002, left)};
  // A fed growth drop counts for the tasks that ask for one.
  if (std::optional<ScriptFrame> tasks = DevCountQuestKind(acc.tasks, server.questTable(), "QuestType_10"))
    data.push_back(std::move(*tasks));
  return server.Reply(acc, Frame(req.id, protocol::CardUpgradeSC()), std::move(data));
}

ScriptReply Improve(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardStrengthenCS eat;
  if (!protocol::Decode(req.body, eat) || eat.usingCardIds.empty()) return Bad(req);
  UseServerTables(server, acc);
  DevGameState& game = acc.game;
  protocol::Card* card = Creature(game, eat.cardId);
  const Species* species = card ? SpeciesOf(acc.levels, card->cardId) : nullptr;
  if (!card || !species) return Refuse(req, "You have no such creature.");
  if (card->strengthenLevel >= kFullImprove) return Refuse(req, "Already fully improved.");
  int64_t gain = 0;
  // Each eaten creature must be owned, differ from the one being improved and have a species row
  // of the accepted type. What it gives is read from its species' list by its own improve level,
  // and a level outside that list adds nothing.
  for (int64_t id : eat.usingCardIds) {
    const protocol::Card* food = Creature(game, id);
    const Species* kind = food ? SpeciesOf(acc.levels, food->cardId) : nullptr;
    if (!food || id == eat.cardId || !kind || kind->m_type != 5)
      return Refuse(req, "That creature cannot be eaten.");
    const int lv = food->strengthenLevel;
    if (lv >= 0 && lv < static_cast<int>(kind->m_provideExpList.size())) gain += kind->m_provideExpList[static_cast<size_t>(lv)];
  }
  const LocalDataProto::QVLocalCharacterImproveCond* cond = nullptr;
  // The table can be read without a null check because SpeciesOf found a species in it above.
  for (const auto& c : acc.levels.creatures->m_improveCondList)
    if (c.m_conditionId == species->m_improvementCond) cond = &c;
  if (!cond) return Refuse(req, "This creature cannot be improved.");
  int64_t exp = card->strengthenExp;
  // Stored progress is used up by the first step, and later steps draw on the gain alone. With 20
  // stored, 100 gained and needs of 50 and 60, the first step takes 30 and leaves 70, the second
  // leaves 10. If the next need is 40, the loop stops and 10 is stored.
  while (card->strengthenLevel < kFullImprove) {
    const size_t lv = static_cast<size_t>(card->strengthenLevel);
    const int64_t need = lv < cond->m_needExpList.size() ? cond->m_needExpList[lv] : 0;
    if (gain + exp < need) break;
    gain -= need - exp;
    exp = 0;
    card->strengthenLevel += 1;
  }
  // Progress beyond the last improve level is dropped, so a fully improved creature always stores
  // 0 here.
  card->strengthenExp = card->strengthenLevel >= kFullImprove ? 0 : static_cast<int32_t>(exp + gain);
  // Copied before the erase, which shifts the creatures in the list and leaves the card pointer
  // unusable.
  const protocol::Card after = *card;
  game.creatures.erase(std::remove_if(game.creatures.begin(), game.creatures.end(),
                                      [&](const protocol::Card& c) {
                                        return std::find(eat.usingCardIds.begin(), eat.usingCardIds.end(), c.id) !=
                                               eat.usingCardIds.end();
                                      }),
                       game.creatures.end());
  return server.Reply(acc, Frame(req.id, protocol::CardStrengthenSC()), {CardsFrame({after})});
}

// The pointers lead into card.skills and hold only until a skill is added to it. They come sorted
// by order, though changing order through them does not sort them again.
std::vector<protocol::Skill*> InUse(protocol::Card& card) {
  std::vector<protocol::Skill*> out;
  for (protocol::Skill& s : card.skills)
    if (s.using_) out.push_back(&s);
  std::sort(out.begin(), out.end(), [](const protocol::Skill* a, const protocol::Skill* b) { return a->order < b->order; });
  return out;
}

// What learning a move costs the creature: a move it knew is recalled for
// its skill row's gold (the recall question names it); a study move of its
// species takes one of the move's books when the trainer holds one (the
// study box then offers it); a grow move its level reached comes free; a
// study move without its book is priced at the book, which he lacks. None
// for a move it cannot learn.
std::optional<DevGrowthState::Costs> StudyPrice(const DevCreatureTables& t, const DevGameState& game,
                                                const protocol::Card& card, int32_t skillId, bool known) {
  const auto* row = t.skills ? ConfigLookup::FindActiveSkill(*t.skills, skillId) : nullptr;
  const Species* species = t.species ? ConfigLookup::FindSpecies(*t.species, card.cardId) : nullptr;
  // A price therefore implies that both tables are present, which Study relies on when it reads
  // the skill row again.
  if (!row || !species) return std::nullopt;
  // A known move is priced before the level checks, so recalling it does not depend on the
  // creature's level.
  if (known) return DevGrowthState::Costs{{kDevGold, row->m_recoveryCost}};
  bool study = false, grow = false;
  for (const auto* s : ConfigLookup::StudySkills(*t.species, species->m_studySkillReference))
    study = study || (s->m_skillId == skillId && s->m_demandLevel <= card.level && row->m_studyMachine > 0);
  for (const auto* g : ConfigLookup::GrowSkills(*t.species, species->m_growSkillReference))
    grow = grow || (g->m_skillId == skillId && g->m_demandLevel <= card.level);
  // A move on both lists costs a book if one is held and is free otherwise. A move on the study
  // list alone is priced at the book even when none is held, so that the payment is what fails.
  if (study && (game.Count(row->m_studyMachine) > 0 || !grow)) return DevGrowthState::Costs{{row->m_studyMachine, 1}};
  // An empty price means free, unlike nullopt, which means the move cannot be learnt.
  if (grow) return DevGrowthState::Costs{};
  return std::nullopt;
}

// A move learnt into a free place or in place of one in use, at its full PP.
ScriptReply Study(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardStudySkillCS study;
  if (!protocol::Decode(req.body, study) || study.studySkillId <= 0) return Bad(req);
  protocol::Card* card = Creature(acc.game, study.cardId);
  if (!card) return Refuse(req, "You have no such creature.");
  UseServerTables(server, acc);
  // The skill rows come from the server, but the species table is the account's own, which may
  // have been set apart from the server's.
  DevCreatureTables tables = server.creatureTables();
  tables.species = acc.levels.creatures;
  std::vector<protocol::Skill*> using_ = InUse(*card);
  auto known = std::find_if(card->skills.begin(), card->skills.end(),
                            [&](const protocol::Skill& s) { return s.skillId == study.studySkillId; });
  if (known != card->skills.end() && known->using_) return Refuse(req, "Already in use.");
  const std::optional<DevGrowthState::Costs> price = StudyPrice(tables, acc.game, *card, study.studySkillId, known != card->skills.end());
  if (!price) return Refuse(req, "It cannot learn that move.");
  protocol::Skill* out = nullptr;
  if (study.replaceSkillId > 0) {
    auto it = std::find_if(using_.begin(), using_.end(), [&](const protocol::Skill* s) { return s->skillId == study.replaceSkillId; });
    if (it == using_.end()) return Refuse(req, "That skill is not in use.");
    out = *it;
  } else if (static_cast<int>(using_.size()) >= kMaxUsing) {
    return Refuse(req, "Four skills are in use.");
  }
  // Payment comes after the other refusals, so nothing is charged for a move that is then turned
  // down.
  std::optional<ScriptFrame> paid = DevPay(acc.game, *price);
  if (!paid) return Refuse(req, "Not enough to learn it.");
  int32_t order = 0;
  // The replaced move hands over its place in the order but stays in the creature's list, so it
  // counts as known and can be recalled later. Without a replacement the new move goes last:
  // orders 1, 2 and 4 give 5.
  if (out) {
    out->using_ = false;
    order = out->order;
  } else {
    for (const protocol::Skill* s : using_) order = std::max(order, s->order);
    order += 1;
  }
  // Adding a skill may move the whole list, so out and using_ must not be used from here on; the
  // order was read from them beforehand. known is set again for the same reason.
  if (known == card->skills.end()) {
    protocol::Skill& s = card->skills.emplace_back();
    s.skillId = study.studySkillId;
    s.level = 1;
    known = card->skills.end() - 1;
  }
  const auto* row = ConfigLookup::FindActiveSkill(*tables.skills, study.studySkillId);
  known->pp = row->m_ppVal;
  known->using_ = true;
  known->order = order;
  return server.Reply(acc, Frame(req.id, protocol::CardStudySkillSC()), {CardsFrame({*card}), std::move(*paid)});
}

ScriptReply SortSkills(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::SwapSkillOrderCS sort;
  if (!protocol::Decode(req.body, sort)) return Bad(req);
  protocol::Card* card = Creature(acc.game, sort.cardId);
  if (!card) return Refuse(req, "You have no such creature.");
  std::vector<protocol::Skill*> using_ = InUse(*card);
  // The request has to list as many skills as are in use, and the loop below checks that each
  // listed one is among them before any order is written.
  if (sort.skillId.size() != using_.size()) return Bad(req);
  for (size_t i = 0; i < sort.skillId.size(); ++i) {
    auto it = std::find_if(using_.begin(), using_.end(), [&](const protocol::Skill* s) { return s->skillId == sort.skillId[i]; });
    if (it == using_.end()) return Bad(req);
  }
  // Places count from 1: a request of 30, 10, 20 gives skill 30 order 1, skill 10 order 2 and
  // skill 20 order 3.
  for (size_t i = 0; i < sort.skillId.size(); ++i)
    for (protocol::Skill* s : using_)
      if (s->skillId == sort.skillId[i]) s->order = static_cast<int32_t>(i + 1);
  return server.Reply(acc, ScriptFrame::Ok(req.id), {CardsFrame({*card})});
}

}  // namespace

namespace {

// The experience from (fromLv, fromExp) up to (toLv, toExp) by the levels'
// needs; nullopt when a level on the way has no need or the way goes down.
std::optional<int64_t> ExpBetween(const LocalDataProto::QVLocalCharacterList& table, int32_t fromLv, int32_t fromExp,
                                  int32_t toLv, int32_t toExp) {
  if (toLv < fromLv || (toLv == fromLv && toExp < fromExp)) return std::nullopt;
  // From level 3 with 40 to level 5 with 10, where levels 3 and 4 need 100 and 120, the sum starts
  // at -30 and ends at 190: 60 to finish level 3, 120 for level 4 and 10 more.
  int64_t sum = int64_t{toExp} - fromExp;
  for (int32_t lv = fromLv; lv < toLv; ++lv) {
    const int32_t need = ConfigLookup::NeedExpOfLevel(table, lv);
    if (need < 0) return std::nullopt;
    sum += need;
  }
  return sum;
}

// The report's creature states when the battle could have given them: each
// an owned creature, none lower than stored or past the trainer's level (or
// the full bar there), together no more than `most` experience.
std::optional<std::vector<protocol::Card>> ReportedGrowth(const LocalDataProto::QVLocalCharacterList& table,
                                                          DevAccount& acc, const protocol::PassLevelCS& report,
                                                          int64_t most) {
  std::vector<protocol::Card> grown;
  int64_t sum = 0;
  for (const protocol::CurrCard& c : report.currCard) {
    protocol::Card* card = Creature(acc.game, c.cardId);
    if (!card) return std::nullopt;
    // An unchanged creature costs nothing and is left out. If all are unchanged the result is an
    // empty list, which still counts as an accepted report.
    if (c.level == card->level && c.exp == card->exp) continue;
    // Taking the higher of the two levels lets a creature already above the trainer keep its level
    // without the report being refused for it.
    const int32_t cap = std::max(card->level, acc.level);
    if (c.level > cap || (c.level == cap && c.exp > std::max(card->exp, ConfigLookup::NeedExpOfLevel(table, cap))))
      return std::nullopt;
    const std::optional<int64_t> gain = ExpBetween(table, card->level, card->exp, c.level, c.exp);
    if (!gain) return std::nullopt;
    sum += *gain;
    // Growth is written to a copy, so a report refused at a later creature or on the total leaves
    // the account unchanged.
    protocol::Card after = *card;
    after.level = c.level;
    after.exp = c.exp;
    grown.push_back(std::move(after));
  }
  if (sum > most) return std::nullopt;
  return grown;
}

}  // namespace

// The order matters: DevAwardBattleExp takes the first of these ids the trainer owns as the lead.
std::vector<int64_t> DevTeamOf(const std::vector<protocol::CardFightingCapacity>& fights) {
  std::vector<int64_t> team;
  for (const protocol::CardFightingCapacity& f : fights) team.push_back(f.cardId);
  return team;
}

std::optional<ScriptFrame> DevAwardBattleExp(const DevServer& server, DevAccount& acc, const std::vector<int32_t>& foes,
                                             const protocol::PassLevelCS& report, const std::vector<int64_t>& team) {
  const LocalDataProto::QVLocalCharacterList* table = server.speciesTable();
  if (!table) return std::nullopt;
  int64_t exp = 0;
  for (int32_t id : foes)
    if (const auto* foe = ConfigLookup::FindEnemy(*table, id)) exp += std::max(0, foe->m_exp);
  if (exp <= 0) return std::nullopt;
  std::optional<std::vector<protocol::Card>> grown;
  if (!report.currCard.empty()) {
    // Whole-number halving rounds down: foes worth 101 allow a report of up to 151.
    grown = ReportedGrowth(*table, acc, report, exp + exp / 2);
    if (!grown)
      engine::Debug::LogWarning("dev server: a battle report claims growth its foes cannot give; the lead takes their "
                                "experience");
  }
  std::vector<protocol::Card> changed;
  if (grown) {
    for (const protocol::Card& c : *grown)
      if (protocol::Card* card = Creature(acc.game, c.id)) changed.push_back(*card = c);
  } else {
    protocol::Card* lead = nullptr;
    // Ids the trainer does not own are passed over; the first creature in the account serves when
    // none matches.
    for (int64_t id : team)
      if ((lead = Creature(acc.game, id))) break;
    if (!lead && !acc.game.creatures.empty()) lead = &acc.game.creatures.front();
    if (!lead) return std::nullopt;
    AddExpBy(*lead, exp, acc.level, [table](int32_t lv) { return ConfigLookup::NeedExpOfLevel(*table, lv); });
    changed.push_back(*lead);
  }
  // Empty when the report only repeated the stored states. That report was accepted, so the lead
  // gets nothing in its place.
  if (changed.empty()) return std::nullopt;
  return CardsFrame(changed);
}

// The handlers are local to this source file, so registering them here is how the server reaches
// them.
void InstallDevLevels(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_CHARACTER_USING_EXP_POTION_1402), UsePotions);
  server.SetHandler(ToInt(ProtocolId::E_CHARACTER_IMPROVE_1403), Improve);
  server.SetHandler(ToInt(ProtocolId::E_STUDY_SKILL_1423), Study);
  server.SetHandler(ToInt(ProtocolId::E_SORT_SKILL_1425), SortSkills);
}

}  // namespace testkit
