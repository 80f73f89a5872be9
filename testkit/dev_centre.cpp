/*
 * Answers the creature centre's requests for seen species, training slots, locking, releasing, box
 * space and resets from the account's DevCentreState and DevGameState. The handlers that change
 * something check the whole request first, then edit the state and send the changed cards or a
 * backpack change. InstallDevCentre registers them and calls InstallDevTrainingCentre for the
 * training side. UseDevCentreTables wraps handlers that are already registered, so that prices and
 * yields are filled in from the tables before they run; it therefore has to be called after the
 * install.
 */
#include "testkit/dev_centre.h"

#include <algorithm>
#include <string>

#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kDevAbilityShardType = 24;  // the item type of ability shards

// The isAdd field is left unset, not sent as false, unless the cards are new ones.
ScriptFrame Cards(const std::vector<protocol::Card>& cards, bool added = false) {
  protocol::GetCardsSC msg;
  msg.cards = cards;
  if (added) msg.isAdd = true;
  return Frame(ProtocolId::E_GET_CHARACTER_LIST_1401, msg);
}

// Points into the creature vector: erasing or adding a creature makes the pointer stale. Null
// means the account does not hold the id.
protocol::Card* Owned(DevGameState& game, int64_t id) {
  auto it = std::find_if(game.creatures.begin(), game.creatures.end(), [&](const protocol::Card& c) { return c.id == id; });
  return it == game.creatures.end() ? nullptr : &*it;
}

// Commas are put around both the team text and the id so that only whole entries match: 12 is not
// found in "112,5", because ",112,5," does not contain ",12,". A creature in training counts as
// being in a team too.
bool InAnyTeam(const DevGameState& game, int64_t id) {
  const std::string text = std::to_string(id);
  for (const protocol::Formation& f : game.formations) {
    const std::string info = "," + f.info.value_or("") + ",";
    if (info.find("," + text + ",") != std::string::npos) return true;
  }
  return std::find(game.training.begin(), game.training.end(), id) != game.training.end();
}

ScriptReply SeenSpecies(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetPetIllustrationsSC msg;
  for (int32_t s : acc.centre.seenSpecies) msg.petIds.push_back(std::to_string(s));
  return ScriptReply::Frames({Frame(req.id, msg)});
}

ScriptReply Trainings(DevServer&, DevAccount& acc, const ReceivedRequest& req) {
  protocol::GetTrainingsSC msg;
  msg.items = DevTrainingSlotsNow(acc.centre);
  return ScriptReply::Frames({Frame(req.id, msg)});
}

ScriptReply Lock(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardLockCS lock;
  if (!protocol::Decode(req.body, lock) || lock.cardId.empty())
    return Bad(req);
  // All ids are checked before any lock changes, so a refused request leaves every creature as it
  // was and the look-ups below find their creature.
  for (int64_t id : lock.cardId)
    if (!Owned(acc.game, id)) return Refuse(req, "You have no such creature.");
  // All locked: unlock them; else lock the listed ones.
  const bool unlock = std::all_of(lock.cardId.begin(), lock.cardId.end(),
                                  [&](int64_t id) { return Owned(acc.game, id)->locked; });
  std::vector<protocol::Card> changed;
  // The target state is settled before the loop, so an id listed twice is not flipped back. A
  // mixed selection ends up all locked, and sending the same list again then unlocks it.
  for (int64_t id : lock.cardId) {
    protocol::Card* c = Owned(acc.game, id);
    c->locked = !unlock;
    changed.push_back(*c);
  }
  return server.Reply(acc, Frame(req.id, protocol::CardLockSC()), {Cards(changed)});
}

ScriptReply Release(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardDecomposeCS rel;
  if (!protocol::Decode(req.body, rel) || rel.usingCardIds.empty())
    return Bad(req);
  // The first pass only checks: one locked, missing or teamed creature refuses the whole list
  // before anything is erased.
  for (int64_t id : rel.usingCardIds) {
    const protocol::Card* c = Owned(acc.game, id);
    if (!c) return Refuse(req, "You have no such creature.");
    if (c->locked || InAnyTeam(acc.game, id))
      return Refuse(req, "That creature cannot be released.");
  }
  std::vector<protocol::ItemMsg> gives;
  for (int64_t id : rel.usingCardIds) {
    const protocol::Card* c = Owned(acc.game, id);
    if (auto it = acc.centre.releaseGives.find(c->cardId); it != acc.centre.releaseGives.end())
      gives.insert(gives.end(), it->second.begin(), it->second.end());
    // Comes after the yield look-up, because erasing shifts the vector and c no longer points to
    // this creature.
    std::erase_if(acc.game.creatures, [&](const protocol::Card& k) { return k.id == id; });
  }
  std::vector<ScriptFrame> data;
  // The yields of all released creatures go into one change, and no frame is added when there are
  // none.
  if (!gives.empty()) data.push_back(BackpackChange(acc.game, gives));
  return server.Reply(acc, ScriptFrame::Ok(req.id), std::move(data));
}

ScriptReply Extend(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::ExtendBakcsackCS ext;
  if (!protocol::Decode(req.body, ext) || (ext.costType != 1 && ext.costType != 2))
    return Bad(req);
  const int32_t capacity = acc.game.Count(kDevBoxCapacity);
  // Picks the first tier larger than the present capacity, so the tiers have to be in ascending
  // order. With tiers 50, 80 and 120 and a capacity of 80, the next is 120.
  auto tier = std::find_if(acc.centre.tiers.begin(), acc.centre.tiers.end(),
                           [&](const DevCentreState::Tier& t) { return t.content > capacity; });
  if (tier == acc.centre.tiers.end())
    return Refuse(req, "The boxes are as large as they get.");
  const bool gold = ext.costType == 1;
  const int32_t price = gold ? tier->gold : tier->crystal;
  if ((gold ? acc.game.gold : acc.game.crystal) < price)
    return Refuse(req, "Not enough to pay.");
  // A tier's content is the total size while the change is a difference: going from 80 to 120 adds
  // 40. The price goes in as a negative count in the same change.
  std::vector<protocol::ItemMsg> change = {DevItem(kDevBoxCapacity, tier->content - capacity)};
  if (price > 0) change.push_back(DevItem(gold ? kDevGold : kDevCrystal, -price));
  // The backpack change rides after the reply's own frame.
  server.QueuePush(acc.account, BackpackChange(acc.game, change));
  return ScriptReply::Frames({ScriptFrame::Ok(req.id)});
}

ScriptReply Reset(DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
  protocol::CardResetCS reset;
  if (!protocol::Decode(req.body, reset) || reset.type < 1 || reset.type > 3)
    return Bad(req);
  protocol::Card* c = Owned(acc.game, reset.cardPId);
  if (!c) return Refuse(req, "You have no such creature.");
  if (c->locked || InAnyTeam(acc.game, c->id))
    return Refuse(req, "That creature cannot be reset.");
  protocol::CardResetSC answer;
  // The yield is counted for each level above the first: 3 of an item per level at level 10 gives
  // 3 * 9 = 27, and level 1 gives nothing. The loop works on copies so that the stored per-level
  // counts are not multiplied.
  if (auto it = acc.centre.resetGivesPerLevel.find(reset.type); it != acc.centre.resetGivesPerLevel.end() && c->level > 1)
    for (protocol::ItemMsg item : it->second) {
      item.itemCount *= c->level - 1;
      answer.reward.push_back(item);
    }
  // Without confirm this is a preview: it shows the rewards, and neither the price nor the
  // creature is touched.
  if (!reset.confirm) return ScriptReply::Frames({Frame(req.id, answer)});
  // A type without a price entry is reset free of charge.
  const int32_t price = acc.centre.resetPrice.contains(reset.type) ? acc.centre.resetPrice.at(reset.type) : 0;
  if (acc.game.crystal < price) return Refuse(req, "Not enough crystals.");
  // The price is added to a copy, so the answer lists the rewards alone.
  std::vector<protocol::ItemMsg> change = answer.reward;
  if (price > 0) change.push_back(DevItem(kDevCrystal, -price));
  // The card has to be edited before Cards copies it, or the client would be sent the old level.
  c->level = 1;
  c->exp = 0;
  std::vector<ScriptFrame> data = {Cards({*c})};
  if (!change.empty()) data.push_back(BackpackChange(acc.game, change));
  return server.Reply(acc, Frame(req.id, answer), std::move(data));
}

}  // namespace

ScriptFrame DevCentreItemChange(DevGameState& game, const std::vector<protocol::ItemMsg>& changes) {
  return BackpackChange(game, changes);
}
ScriptFrame DevCentreCards(const std::vector<protocol::Card>& cards) { return Cards(cards); }
ScriptFrame DevNewCardsFrame(const std::vector<protocol::Card>& cards) { return Cards(cards, true); }

// The tables are read when a wrapped request arrives, since only then is the account with its
// creatures at hand. Each value is filled only where the account has none, so figures set
// beforehand win and repeated seeding changes nothing. The species table is required; without
// items or property data the parts that need them are skipped.
void UseDevCentreTables(DevServer& server, const DevCreatureTables& tables,
                        std::shared_ptr<const LocalDataProto::QVPropertyInfo> property) {
  if (!tables.species) return;
  auto seed = [tables, property](DevAccount& acc) {
    DevCentreState& centre = acc.centre;
    // Finishing early costs what the study window asks: the last settings row's price a minute.
    if (centre.minutePrice == 0)
      centre.minutePrice = property && !property->m_RoughResearchSysList.empty()
                               ? property->m_RoughResearchSysList.rbegin()->m_acceleratePrice : 1;
    // Rows needing no experience are left out, and emplace keeps the first row if a level appears
    // twice.
    if (centre.levelNeed.empty())
      for (const auto& row : tables.species->m_lvExpList)
        if (row.m_needExp > 0) centre.levelNeed.emplace(row.m_lv, row.m_needExp);
    if (!tables.items) return;
    // Runs on every wrapped request, so the species of creatures gained since the last one get
    // their yields as well.
    for (const protocol::Card& c : acc.game.creatures) {
      if (centre.releaseGives.contains(c.cardId)) continue;
      for (const auto& species : tables.species->m_characterList) {
        // A species without a drop id gets no entry, and releasing it gives nothing.
        if (species.m_id != c.cardId || species.m_ReleaseDropId == 0) continue;
        // Pools the items of all drop rows sharing the id, in table order.
        std::vector<protocol::ItemMsg>& gives = centre.releaseGives[c.cardId];
        for (const auto& drop : tables.items->m_dropList)
          if (drop.m_dropId == species.m_ReleaseDropId)
            for (const auto& e : drop.m_dropInfoList) gives.push_back(DevItem(e.m_itemId, e.m_amount));
        break;
      }
    }
    // A filled stoneOf marks the ability data as set, so everything below, the piece id included,
    // is skipped from then on.
    if (!property || !centre.stoneOf.empty()) return;
    // The first row of a stone rules it, as the windows look it up.
    for (const auto& ability : property->m_VxAbilityList) {
      const int32_t stone = ability.m_vxAbilityStoneId;
      if (stone <= 0) continue;
      // Several abilities may share a stone. If two use stone 500 with decompose numbers 3 and 5,
      // both are entered in stoneOf, but piecesPerStone keeps 3 because try_emplace leaves an
      // existing entry alone.
      centre.stoneOf.try_emplace(ability.m_vxAbilityId, stone);
      centre.piecesPerStone.try_emplace(stone, ability.m_decomposeNumber);
      centre.piecesToMake.try_emplace(stone, ability.m_SynthesisNumber);
      for (const auto& forging : tables.items->m_forgingList)
        if (forging.m_equipmentId == stone) {
          centre.goldToMake.try_emplace(stone, forging.m_forgingNeedGold);
          break;
        }
    }
    // The first item of the shard type in the table becomes the piece, unless the account already
    // names one.
    if (centre.pieceId == 0)
      for (const auto& item : tables.items->m_itemList)
        if (item.m_type == kDevAbilityShardType) {
          centre.pieceId = item.m_id;
          break;
        }
  };
  // Release (1406) is wrapped because it reads releaseGives; Reset (1429) is not, as it uses only
  // figures that the seeding does not fill.
  for (ProtocolId id : {ProtocolId::E_ELF_CENTER_1682, ProtocolId::E_RECHARGE_LIGHTTEMPLE_MSG_1406,
                        ProtocolId::E_RECHARGE_PROPERTY_MSG_9500, ProtocolId::E_RECHARGE_PROPERTY_MSG_9501,
                        ProtocolId::E_RECHARGE_PROPERTY_MSG_9507,
                        ProtocolId::E_RECHARGE_PROPERTY_MSG_9508}) {
    DevServer::Handler inner = server.HandlerOf(ToInt(id));
    // An id without a handler is passed over, so a handler registered later would run unseeded.
    if (!inner) continue;
    server.SetHandler(ToInt(id), [seed, inner](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
      seed(acc);
      return inner(s, acc, req);
    });
  }
}

// Keeps each species once, in the order first seen, which is also the order in which SeenSpecies
// sends them.
void DevRegisterSpecies(DevCentreState& centre, int32_t species) {
  if (std::find(centre.seenSpecies.begin(), centre.seenSpecies.end(), species) == centre.seenSpecies.end())
    centre.seenSpecies.push_back(species);
}

// Only adds: a species stays seen after its last creature is released.
void DevRegisterHeldSpecies(DevCentreState& centre, const DevGameState& game) {
  for (const protocol::Card& card : game.creatures) DevRegisterSpecies(centre, card.cardId);
}

void InstallDevCentre(DevServer& server) {
  server.SetHandler(ToInt(ProtocolId::E_ELF_CENTER_1660), SeenSpecies);
  server.SetHandler(ToInt(ProtocolId::E_ELF_CENTER_1681), Trainings);
  server.SetHandler(ToInt(ProtocolId::E_ELF_CENTER_1421), Lock);
  server.SetHandler(ToInt(ProtocolId::E_RECHARGE_LIGHTTEMPLE_MSG_1406), Release);
  server.SetHandler(ToInt(ProtocolId::E_ELF_CENTER_7006), Extend);
  server.SetHandler(ToInt(ProtocolId::E_ELF_CENTER_1429), Reset);
  InstallDevTrainingCentre(server);
}

}  // namespace testkit
