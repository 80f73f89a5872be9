#include "testkit/dev_creature_stats.h"

#include <algorithm>
#include <set>

#include "client/config/creature_rules.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

constexpr int32_t kCreatures = ToInt(ProtocolId::E_GET_CHARACTER_LIST_1401);

// The fields the server settles; a received card takes these from the store.
void CopySettled(const protocol::Card& from, protocol::Card& to) {
  to.hp = from.hp;
  to.fightingCapacity = from.fightingCapacity;
  to.hpAddValue = from.hpAddValue;
  to.physicalDamageAddValue = from.physicalDamageAddValue;
  to.physicalDefenceAddValue = from.physicalDefenceAddValue;
  to.specialDamageAddValue = from.specialDamageAddValue;
  to.specialDefenceAddValue = from.specialDefenceAddValue;
  to.speedAddValue = from.speedAddValue;
}

bool SameSettled(const protocol::Card& a, const protocol::Card& b) {
  return a.hp == b.hp && a.fightingCapacity == b.fightingCapacity && a.hpAddValue == b.hpAddValue &&
         a.physicalDamageAddValue == b.physicalDamageAddValue && a.physicalDefenceAddValue == b.physicalDefenceAddValue &&
         a.specialDamageAddValue == b.specialDamageAddValue && a.specialDefenceAddValue == b.specialDefenceAddValue &&
         a.speedAddValue == b.speedAddValue;
}

}  // namespace

int32_t DevFullHp(const DevCreatureTables& t, const protocol::Card& card) {
  if (!t.species || !ConfigLookup::FindSpecies(*t.species, card.cardId)) return 0;
  return ConfigLookup::CreatureStatsOf(*t.species, t.effort.get(), card).hp;
}

std::map<int64_t, int32_t> DevFullHps(const DevCreatureTables& t, const std::vector<protocol::Card>& creatures) {
  std::map<int64_t, int32_t> full;
  for (const protocol::Card& c : creatures) full[c.id] = DevFullHp(t, c);
  return full;
}

bool DevSettleCreature(const DevCreatureTables& t, protocol::Card& card, const int32_t* fullBefore, bool newAtFull) {
  if (!t.species || !ConfigLookup::FindSpecies(*t.species, card.cardId)) return false;
  const protocol::Card before = card;
  if (t.items) {
    const ConfigLookup::CreatureStats worn = ConfigLookup::WornEquipmentBonus(*t.items, card);
    card.hpAddValue = worn.hp;
    card.physicalDamageAddValue = worn.physicalDmg;
    card.physicalDefenceAddValue = worn.physicalDef;
    card.specialDamageAddValue = worn.magicalDmg;
    card.specialDefenceAddValue = worn.magicalDef;
    card.speedAddValue = worn.speed;
  }
  const ConfigLookup::CreatureStats stats = ConfigLookup::CreatureStatsOf(*t.species, t.effort.get(), card);
  card.fightingCapacity = stats.Total();
  const bool wasFull = fullBefore ? *fullBefore > 0 && card.hp >= *fullBefore : newAtFull && card.hp <= 0;
  if (wasFull) {
    card.hp = stats.hp;
  } else if (card.hp > stats.hp) {
    engine::Debug::LogWarning("dev server: creature " + std::to_string(card.id) + " had " + std::to_string(card.hp) +
                              " HP of " + std::to_string(stats.hp) + "; kept at its maximum");
    card.hp = stats.hp;
  }
  return !SameSettled(before, card);
}

void DevSettleReply(const DevCreatureTables& t, std::vector<protocol::Card>& creatures,
                    const std::map<int64_t, int32_t>& fullBefore, std::vector<ScriptFrame>& frames, int32_t ownId,
                    bool dataAfter) {
  if (!t.species) return;
  std::set<int64_t> changed;
  for (protocol::Card& c : creatures) {
    auto was = fullBefore.find(c.id);
    if (DevSettleCreature(t, c, was == fullBefore.end() ? nullptr : &was->second, true)) changed.insert(c.id);
  }
  auto stored = [&](int64_t id) -> const protocol::Card* {
    auto it = std::find_if(creatures.begin(), creatures.end(), [&](const protocol::Card& c) { return c.id == id; });
    return it == creatures.end() ? nullptr : &*it;
  };
  for (ScriptFrame& f : frames) {
    if (f.id != kCreatures || f.code != 0) continue;
    protocol::GetCardsSC msg;
    if (!protocol::Decode(f.body, msg)) continue;
    bool patched = false;
    for (protocol::Card& sent : msg.cards) {
      changed.erase(sent.id);
      const protocol::Card* own = stored(sent.id);
      if (!own || SameSettled(*own, sent)) continue;
      CopySettled(*own, sent);
      patched = true;
    }
    if (patched) f.body = protocol::Encode(msg);
  }
  if (changed.empty()) return;
  protocol::GetCardsSC msg;
  for (int64_t id : changed)
    if (const protocol::Card* own = stored(id)) msg.cards.push_back(*own);
  ScriptFrame extra = ScriptFrame::Ok(kCreatures, protocol::Encode(msg));
  auto own = std::find_if(frames.begin(), frames.end(), [&](const ScriptFrame& f) { return f.id == ownId; });
  if (dataAfter || own == frames.end())
    frames.push_back(std::move(extra));
  else
    frames.insert(own, std::move(extra));
}

}  // namespace testkit
