/*
 * Answers the bond-group, bond-skill and special-skill requests from the account's DevBondState
 * and its creatures. Each handler decodes its message, checks it, pays through DevPay where there
 * is a price, and only then stores the new group text, level, grade or buff and replies with the
 * refreshed data. InstallDevBonds registers the handlers and wraps the login handler found at that
 * moment. UseDevSpecialSkillTables wraps the two special-skill handlers once more and lends the
 * tables' costs to the state while the inner handler runs, so it has to be called after
 * InstallDevBonds.
 */
#include "testkit/dev_bonds.h"

#include <algorithm>
#include <optional>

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

// Charged beside gold for each bond skill level, in the amount held second in the
// combineLevelCosts entry.
constexpr int32_t kBondMaterial = 110000021;

// Sends the whole set in ascending id order, not just the group that changed.
ScriptFrame GroupsFrame(const DevBondState& bonds) {
  protocol::GroupsInfoSC msg;
  for (const auto& [id, info] : bonds.groups) {
    protocol::Group g;
    g.groupId = id;
    g.info = info;
    msg.groups.push_back(g);
  }
  return Frame(ProtocolId::E_FETTERS_MSG_1741, msg);
}

ScriptFrame IntimacyFrame(const DevBondState& bonds) {
  protocol::CombineSkillInfosSC msg;
  msg.csinfos = bonds.combineSkills;
  return Frame(ProtocolId::E_FETTER_INTIMACY_1431, msg);
}

// The pointer leads into the creature vector, so it holds only until a creature is added or
// erased. An unknown id gives null.
protocol::Card* Creature(DevGameState& game, int64_t id) {
  auto it = std::find_if(game.creatures.begin(), game.creatures.end(), [&](const protocol::Card& c) { return c.id == id; });
  return it == game.creatures.end() ? nullptr : &*it;
}

// A group's text names owned creatures or "0", one entry per position.
bool ValidMembers(DevGameState& game, const std::string& info) {
  // The loop also runs when start equals the size, so a trailing comma is caught: "12,0," leaves
  // start at 5 with an empty last entry, which is refused. Empty text fails the same way on the
  // first pass.
  size_t start = 0;
  while (start <= info.size()) {
    const size_t comma = info.find(',', start);
    const std::string entry = info.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (entry.empty()) return false;
    if (entry != "0") {
      // Only digits may reach stoll, which by itself would accept a leading sign or space.
      if (entry.find_first_not_of("0123456789") != std::string::npos) return false;
      if (!Creature(game, std::stoll(entry))) return false;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

ScriptReply UpdateGroup(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::UpdateGroupCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req, "bad request");
  // Groups are never created by a request: only ids already in the map can be written. The check
  // has to come before the operator[] below, which would insert a missing id.
  if (!acc.bonds.groups.count(msg.groupId)) return Refuse(req, "That group is locked.");
  // A request without text becomes "" and is refused by ValidMembers, so a group is cleared with
  // zeros, such as "0,0,0".
  const std::string info = msg.info.value_or("");
  if (!ValidMembers(acc.game, info)) return Refuse(req, "Those are not your creatures.");
  acc.bonds.groups[msg.groupId] = info;
  return server.Reply(acc, ScriptFrame::Ok(req.id), {GroupsFrame(acc.bonds)});
}

ScriptReply UpCombineSkill(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::UpCombineSkillCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req, "bad request");
  DevBondState& bonds = acc.bonds;
  auto it = std::find_if(bonds.combineSkills.begin(), bonds.combineSkills.end(),
                         [&](const protocol::CombineSkillInfo& c) { return c.groupId == msg.groupId; });
  // A group raised for the first time starts at level 1 and so pays the first price. The iterator
  // is taken anew because push_back may move the vector's storage.
  if (it == bonds.combineSkills.end()) {
    protocol::CombineSkillInfo fresh;
    fresh.groupId = msg.groupId;
    fresh.level = 1;
    bonds.combineSkills.push_back(fresh);
    it = bonds.combineSkills.end() - 1;
  }
  // A stored level below 1 counts as 1, which keeps the index level - 1 from going negative. The
  // top level is one more than the number of prices: with three entries, level 3 pays entry 2 and
  // becomes 4, and level 4 is refused.
  const int32_t level = std::max(1, it->level);
  if (level > static_cast<int32_t>(bonds.combineLevelCosts.size())) return Refuse(req, "The bond skill is at its top.");
  const auto [gold, items] = bonds.combineLevelCosts[static_cast<size_t>(level - 1)];
  auto paid = DevPay(acc.game, {{kDevGold, gold}, {kBondMaterial, items}});
  if (!paid) return Refuse(req, "Not enough to pay.");
  it->level = level + 1;
  return server.Reply(acc, ScriptFrame::Ok(req.id), {std::move(*paid), IntimacyFrame(bonds)});
}

// Derives the card's buff list from the per-grade map, which stays the source of truth. The map is
// sorted, so the list follows the grades whatever the order of choosing: buffs 70 at grade 5 and
// 40 at grade 2 give 40, 70. Call it after each change to zSkillBuffs, or the card sent to the
// client keeps the old list.
void RebuildBuffs(DevBondState& bonds, protocol::Card& card) {
  card.zSkillBuffIds.clear();
  for (const auto& [grade, buff] : bonds.zSkillBuffs[card.id]) card.zSkillBuffIds.push_back(buff);
}

ScriptFrame CardFrame(const protocol::Card& card) {
  protocol::GetCardsSC msg;
  msg.cards = {card};
  return Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, msg);
}

ScriptReply ZSkillUpgrade(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ZSkillUpgradeCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req, "bad request");
  protocol::Card* card = Creature(acc.game, msg.petId);
  if (!card) return Refuse(req, "No such creature.");
  DevBondState& bonds = acc.bonds;
  // The top grade and the costs read here may be the account's own or those lent for this request
  // by UseDevSpecialSkillTables.
  if (card->zSkillGrade >= bonds.zSkillMaxGrade) return Refuse(req, "The special skill is at its top.");
  const int32_t grade = card->zSkillGrade + 1;
  // The price is that of the grade being reached, not the present one. A grade without an entry
  // has an empty cost list.
  auto costs = bonds.zSkillGradeCosts.find(grade);
  auto paid = DevPay(acc.game, costs == bonds.zSkillGradeCosts.end() ? DevBondState::Costs{} : costs->second);
  if (!paid) return Refuse(req, "Not enough to pay.");
  card->zSkillGrade = grade;
  // Without a positive buff id the grade still rises but gets no entry in the map, and
  // ZSkillChooseBuff will later refuse a change at that grade.
  if (msg.buffId > 0) bonds.zSkillBuffs[card->id][grade] = msg.buffId;
  RebuildBuffs(bonds, *card);
  return server.Reply(acc, ScriptFrame::Ok(req.id), {CardFrame(*card), std::move(*paid)});
}

ScriptReply ZSkillChooseBuff(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ZSkillChooseBuffCS msg;
  if (!protocol::Decode(req.body, msg)) return Refuse(req, "bad request");
  protocol::Card* card = Creature(acc.game, msg.petId);
  if (!card) return Refuse(req, "No such creature.");
  DevBondState& bonds = acc.bonds;
  // A change only replaces a buff chosen earlier. With the creature at grade 5 and buffs at grades
  // 2 and 4, a request for 4 passes, 3 is refused for having no buff and 6 for lying above the
  // grade.
  if (msg.skillGrade < 1 || msg.skillGrade > card->zSkillGrade || !bonds.zSkillBuffs[card->id].count(msg.skillGrade))
    return Refuse(req, "That node is not reached.");
  auto paid = DevPay(acc.game, bonds.zSkillBuffChangeCost);
  if (!paid) return Refuse(req, "Not enough to pay.");
  bonds.zSkillBuffs[card->id][msg.skillGrade] = msg.buffId;
  RebuildBuffs(bonds, *card);
  return server.Reply(acc, ScriptFrame::Ok(req.id), {CardFrame(*card), std::move(*paid)});
}

}  // namespace

void InstallDevBonds(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_FETTERS_MSG_1742), UpdateGroup);
  server.SetHandler(ToInt(ProtocolId::E_UPGRADE_COMBINE_SKILL_1432), UpCombineSkill);
  server.SetHandler(ToInt(ProtocolId::E_Z_SKILL_UPGRADE_22014), ZSkillUpgrade);
  server.SetHandler(ToInt(ProtocolId::E_Z_SKILL_CHOOSEBUFF_22015), ZSkillChooseBuff);
  // The login data brings the groups and the bond skills' progress.
  DevServer::Handler login = server.HandlerOf(ToInt(ProtocolId::E_READ_PLAYER_ALL_DATA_1005));
  // The earlier login handler is fetched before this one replaces it and is kept by value in the
  // lambda; its frames stay first. A second call would wrap this wrapper and send both lists
  // twice.
  server.SetHandler(ToInt(ProtocolId::E_READ_PLAYER_ALL_DATA_1005),
                    [login](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
                      ScriptReply reply = login ? login(s, acc, req) : ScriptReply::Frames({ScriptFrame::Ok(req.id)});
                      reply.frames.push_back(GroupsFrame(acc.bonds));
                      reply.frames.push_back(IntimacyFrame(acc.bonds));
                      return reply;
                    });
}

// A creature whose species names a special skill of the tables is raised by
// the skill's rows (their number the top grade, each row's costs reaching its
// grade, a node row's buff costs changing its buff), for the one request, when
// the account sets no rules of its own.
void UseDevSpecialSkillTables(DevServer& server, const DevCreatureTables& tables) {
  if (!tables.species || !tables.skills) return;
  using Handler = DevServer::Handler;
  // Runs `inner` under the table's rules for the creature; `changeGrade`
  // names the node whose buff a change request prices.
  auto under = [tables](DevServer& s, DevAccount& acc, const ReceivedRequest& req, const Handler& inner, int64_t petId,
                        int32_t changeGrade) {
    // The rules are written into the account's own state because the inner handler reads them from
    // there.
    DevBondState& bonds = acc.bonds;
    const protocol::Card* card = Creature(acc.game, petId);
    // Own rules are recognised by any difference from the defaults: a filled cost table or a top
    // grade other than 15. That 15 has to match the default in DevBondState and the value put back
    // after the call.
    const bool own = !bonds.zSkillGradeCosts.empty() || !bonds.zSkillBuffChangeCost.empty() || bonds.zSkillMaxGrade != 15;
    int32_t skill = 0;
    if (card && !own)
      for (const auto& species : tables.species->m_characterList)
        if (species.m_id == card->cardId) skill = species.m_zSkillId;
    std::vector<const LocalDataProto::QVLocalZMoveInfo*> rows;
    for (const auto& row : tables.skills->m_zMoveInfoList)
      if (skill != 0 && row.m_skillId == skill) rows.push_back(&row);
    // An unknown creature, a species without a skill, or an account with its own rules ends up
    // here with no rows, and the inner handler decides under the state as it stands.
    if (rows.empty()) return inner(s, acc, req);
    auto costs = [](const auto& list) {
      DevBondState::Costs out;
      for (const auto& c : list)
        if (c.m_costId != 0) out.emplace_back(c.m_costId, c.m_costNum);
      return out;
    };
    // The row count serves as the top grade, so the rows are taken to run from grade 1 without
    // gaps: twelve rows allow grades up to 12.
    bonds.zSkillMaxGrade = static_cast<int32_t>(rows.size());
    for (const auto* row : rows) {
      bonds.zSkillGradeCosts[row->m_skillGrade] = costs(row->m_costMetList);
      if (row->m_skillGrade == changeGrade) bonds.zSkillBuffChangeCost = costs(row->m_buffMetList);
    }
    // The reply is held back so that the lent rules can be removed before returning. Clearing is a
    // true restore only because this point is reached with both cost tables empty and the top
    // grade at 15; otherwise the next request would take the leftovers for the account's own
    // rules.
    ScriptReply reply = inner(s, acc, req);
    bonds.zSkillMaxGrade = 15;
    bonds.zSkillGradeCosts.clear();
    bonds.zSkillBuffChangeCost.clear();
    return reply;
  };
  const int32_t upgrade = ToInt(ProtocolId::E_Z_SKILL_UPGRADE_22014), change = ToInt(ProtocolId::E_Z_SKILL_CHOOSEBUFF_22015);
  if (Handler inner = server.HandlerOf(upgrade))
    server.SetHandler(upgrade, [under, inner](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
      protocol::ZSkillUpgradeCS msg;
      // The body is decoded here just to learn the creature. A malformed one goes on to the inner
      // handler, which decodes it again and words the refusal.
      if (!protocol::Decode(req.body, msg)) return inner(s, acc, req);
      return under(s, acc, req, inner, msg.petId, 0);
    });
  if (Handler inner = server.HandlerOf(change))
    server.SetHandler(change, [under, inner](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
      protocol::ZSkillChooseBuffCS msg;
      if (!protocol::Decode(req.body, msg)) return inner(s, acc, req);
      return under(s, acc, req, inner, msg.petId, msg.skillGrade);
    });
}

}  // namespace testkit
