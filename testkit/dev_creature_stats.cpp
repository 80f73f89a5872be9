/*
 * Recomputes the part of a creature's record that follows from its equipment, runes, aptitudes and
 * stones, and keeps a request's reply in step with it. A Bonus gathers flat points and rates from
 * the sources; DevSettleCreature writes them into the card, then derives power and the health
 * limit from that card. DevFullHps has to be taken before a handler changes anything, since full
 * health is judged by the old maximum. DevSettleReply runs afterwards over all the creatures,
 * patches the creature frames already in the reply and adds one for changed creatures they leave
 * out.
 */
#include "testkit/dev_creature_stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "client/config/creature_rules.h"
#include "client/config/pet_stone_lookup.h"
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
  // These fourteen fields are the ones DevSettleCreature may write, and SameSettled compares the
  // same set; a field added to one belongs in all three, or its change goes unsent.
  to.hp = from.hp;
  to.fightingCapacity = from.fightingCapacity;
  to.hpAddValue = from.hpAddValue;
  to.physicalDamageAddValue = from.physicalDamageAddValue;
  to.physicalDefenceAddValue = from.physicalDefenceAddValue;
  to.specialDamageAddValue = from.specialDamageAddValue;
  to.specialDefenceAddValue = from.specialDefenceAddValue;
  to.speedAddValue = from.speedAddValue;
  to.hpMaxAdd = from.hpMaxAdd;
  to.physicalDamageAdd = from.physicalDamageAdd;
  to.physicalDefenceAdd = from.physicalDefenceAdd;
  to.specialDamageAdd = from.specialDamageAdd;
  to.specialDefenceAdd = from.specialDefenceAdd;
  to.speedAdd = from.speedAdd;
}

bool SameSettled(const protocol::Card& a, const protocol::Card& b) {
  return a.hp == b.hp && a.fightingCapacity == b.fightingCapacity && a.hpAddValue == b.hpAddValue &&
         a.physicalDamageAddValue == b.physicalDamageAddValue && a.physicalDefenceAddValue == b.physicalDefenceAddValue &&
         a.specialDamageAddValue == b.specialDamageAddValue && a.specialDefenceAddValue == b.specialDefenceAddValue &&
         a.speedAddValue == b.speedAddValue && a.hpMaxAdd == b.hpMaxAdd && a.physicalDamageAdd == b.physicalDamageAdd &&
         a.physicalDefenceAdd == b.physicalDefenceAdd && a.specialDamageAdd == b.specialDamageAdd &&
         a.specialDefenceAdd == b.specialDefenceAdd && a.speedAdd == b.speedAdd;
}

// Bonuses by stat number (1 HP, 2 attack, 3 defence, 4 special attack,
// 5 special defence, 6 speed): flat points and rates above 1.
struct Bonus {
  // Index 0 is unused, so that stat numbers index directly. `rate` holds only the part above 1:
  // 1.05 and 1.10 on one stat add up to 0.15.
  std::array<float, 7> flat{};
  std::array<float, 7> rate{};
  // Set by Add alone. AddStones writes `flat` directly and needs no flag, because it runs only
  // with an item table, which is enough for the card's fields to be written.
  bool any = false;
  // Flat 1, multiplier 2 (1.05 for five per cent); any other kind adds nothing.
  void Add(int32_t stat, int32_t kind, float amount) {
    if (stat < 1 || stat > 6) return;
    any = any || kind == 1 || kind == 2;
    if (kind == 1) flat[stat] += amount;
    if (kind == 2) rate[stat] += amount - 1.0f;
  }
};

void AddRunes(const LocalDataProto::QVLocalRuneSys& t, const protocol::Card& card, Bonus& bonus) {
  std::map<int32_t, int32_t> pieces;
  for (const protocol::Rune& rune : card.runes) {
    auto kind = std::find_if(t.m_RuneConfig.begin(), t.m_RuneConfig.end(),
                             [&](const auto& row) { return row.m_runeId == rune.runeId; });
    if (kind == t.m_RuneConfig.end()) continue;
    // Counted before the level lookup, so a rune without a matching strengthening row still counts
    // towards its set.
    ++pieces[kind->m_suitType];
    for (const auto& row : t.m_Trengthening) {
      if (row.m_runeStrengtheningId != kind->m_runeStrengtheningId || row.m_runeLv != rune.runeLevel) continue;
      for (const auto& p : row.m_property)
        if (p.m_petType != 0) bonus.Add(p.m_attributeType, p.m_percentageType, p.m_attributeNum);
      break;
    }
  }
  // A set's first effect from two pieces, its second from four.
  for (const auto& [suit, count] : pieces) {
    auto row = std::find_if(t.m_SuitType.begin(), t.m_SuitType.end(),
                            [&](const auto& r) { return r.m_suitType == suit; });
    if (row == t.m_SuitType.end()) continue;
    for (size_t i = 0; i < row->m_property.size() && i < 2; ++i) {
      const auto& p = row->m_property[i];
      // Effect 0 asks for 2 pieces and effect 1 for 4, and they add up: three pieces give the
      // first alone, four give both.
      if (count >= 2 * static_cast<int32_t>(i + 1) && p.m_petType != 0)
        bonus.Add(p.m_attributeType, p.m_percentageType, p.m_attributeNum);
    }
  }
}

// Open aptitudes of the six stats: a flat amount or a rate.
void AddAptitudes(const std::vector<protocol::PetTalent>& slots, Bonus& bonus) {
  for (const protocol::PetTalent& slot : slots) {
    // A slot without `locked` is passed over: the set flag is what marks an open one here.
    if (!slot.locked) continue;
    const float v = slot.value2 != 0 ? slot.value2 : slot.value;
    if (slot.valueType == 0) bonus.Add(slot.addType, 1, v);
    // The value is a multiplier here, since Add takes 1 off: 1.05 is collected as 0.05.
    if (slot.valueType == 1) bonus.Add(slot.addType, 2, v);
  }
}

int32_t ItemQuality(const LocalDataProto::QVLocalItemList& items, int32_t itemId) {
  for (const auto& row : items.m_itemList)
    if (row.m_id == itemId) return row.m_qulity;
  return 0;
}

// The ordinary stones' sum of each stat, grown by the fractions of the super
// stone's abilities whose condition the ordinary stones meet, plus their
// flat points.
void AddStones(const LocalDataProto::QVLocalItemList& items, const protocol::Card& card, Bonus& bonus) {
  if (!items.m_petStoneItemList || card.pStones.empty()) return;
  const ConfigLookup::PetStoneTables& t = *items.m_petStoneItemList;
  std::array<float, 7> sum{}, grow{}, points{};
  const protocol::pStone* super = nullptr;
  for (const protocol::pStone& s : card.pStones) {
    // Index 0 holds the super stone, which brings no base stats of its own and does not count
    // towards its own conditions.
    if (s.index == 0) {
      super = &s;
      continue;
    }
    const auto* stone = ConfigLookup::FindPetStone(t, s.itemid);
    const auto* a = stone ? ConfigLookup::FindPetStoneAbility(t, stone->m_petStoneAbilityId) : nullptr;
    if (!a) continue;
    // In the order of Bonus's stat numbers, with a filler at 0.
    const float add[7] = {0, a->m_hp, a->m_phyAtt, a->m_phyDef, a->m_magAtt, a->m_magDef, a->m_speed};
    for (int k = 1; k <= 6; ++k) sum[k] += add[k];
  }
  const auto* info = super ? ConfigLookup::FindSuperPetStone(t, super->itemid) : nullptr;
  const auto* level = info ? ConfigLookup::FindSuperPetStoneUpgrade(t, info->m_petStoneId, super->lv) : nullptr;
  // A gap anywhere in the chain from stone to upgrade row leaves this null; the ordinary stones
  // still count.
  if (level)
    for (const auto* ability : ConfigLookup::SuperPetStoneAbilities(t, level->m_petStoneAbilityId)) {
      const auto* cond = ConfigLookup::FindSuperPetStoneCondition(t, ability->m_petCondittionSys);
      if (!cond) continue;
      int32_t meet = 0;
      for (const protocol::pStone& s : card.pStones) {
        if (s.index == 0) continue;
        const auto* stone = ConfigLookup::FindPetStone(t, s.itemid);
        // The colour type must match exactly while the quality is a minimum; an item missing from
        // the list has quality 0.
        if (stone && stone->m_petStoneType == cond->m_needColorType && ItemQuality(items, s.itemid) >= cond->m_needQuality)
          ++meet;
      }
      if (meet < cond->m_needPetStoneNum) continue;
      for (const auto& a : ability->m_attributeInfoList) {
        if (a.m_attributeType < 1 || a.m_attributeType > 6) continue;
        if (a.m_percentageType == 1) points[a.m_attributeType] += a.m_attributeNum;
        // Here a rate is the fraction itself, 0.1 for ten per cent, not the 1.1 that Bonus::Add
        // expects.
        if (a.m_percentageType == 2) grow[a.m_attributeType] += a.m_attributeNum;
      }
    }
  // The growth ends up in the flat points, not in the stat's rate: a sum of 200 with growth 0.1
  // and 15 points adds 235.
  for (int k = 1; k <= 6; ++k) bonus.flat[k] += sum[k] * (1.0f + grow[k]) + points[k];
}

// 0 stands for no rate at all, rather than a multiplier of 1; a collected 0.15 comes out as 1.15.
float RateOf(const Bonus& b, int stat) { return b.rate[stat] == 0 ? 0.0f : 1.0f + b.rate[stat]; }

// Rounded: a float share such as 200 x 1.05 lands a hair under its whole number.
int32_t Flat(int32_t worn, const Bonus& b, int stat) { return worn + static_cast<int32_t>(std::lround(b.flat[stat])); }

}  // namespace

int32_t DevFullHp(const DevCreatureTables& t, const protocol::Card& card) {
  if (!t.species || !ConfigLookup::FindSpecies(*t.species, card.cardId)) return 0;
  // Works from the bonus fields as the card holds them; they are not recomputed here.
  return ConfigLookup::CreatureStatsOf(*t.species, t.effort.get(), card).hp;
}

std::map<int64_t, int32_t> DevFullHps(const DevCreatureTables& t, const std::vector<protocol::Card>& creatures) {
  std::map<int64_t, int32_t> full;
  for (const protocol::Card& c : creatures) full[c.id] = DevFullHp(t, c);
  return full;
}

bool DevSettleCreature(const DevCreatureTables& t, protocol::Card& card, const int32_t* fullBefore, bool newAtFull,
                       const DevBonusSources& sources) {
  if (!t.species || !ConfigLookup::FindSpecies(*t.species, card.cardId)) return false;
  const protocol::Card before = card;
  Bonus bonus;
  // Rune rows given by the account replace the server's; the two are not mixed.
  if (const LocalDataProto::QVLocalRuneSys* runes = sources.runes ? sources.runes : t.runes.get())
    AddRunes(*runes, card, bonus);
  if (sources.aptitudes)
    if (auto slots = sources.aptitudes->find(card.id); slots != sources.aptitudes->end())
      AddAptitudes(slots->second, bonus);
  if (t.items) AddStones(*t.items, card, bonus);
  const ConfigLookup::CreatureStats worn =
      t.items ? ConfigLookup::WornEquipmentBonus(*t.items, card) : ConfigLookup::CreatureStats{};
  // With an item table the fields are written even when every bonus is zero, so taking off the
  // last piece clears its points. With neither table nor bonus the stored values stand.
  if (t.items || bonus.any) {
    card.hpAddValue = Flat(worn.hp, bonus, 1);
    card.physicalDamageAddValue = Flat(worn.physicalDmg, bonus, 2);
    card.physicalDefenceAddValue = Flat(worn.physicalDef, bonus, 3);
    card.specialDamageAddValue = Flat(worn.magicalDmg, bonus, 4);
    card.specialDefenceAddValue = Flat(worn.magicalDef, bonus, 5);
    card.speedAddValue = Flat(worn.speed, bonus, 6);
    card.hpMaxAdd = RateOf(bonus, 1);
    card.physicalDamageAdd = RateOf(bonus, 2);
    card.physicalDefenceAdd = RateOf(bonus, 3);
    card.specialDamageAdd = RateOf(bonus, 4);
    card.specialDefenceAdd = RateOf(bonus, 5);
    card.speedAdd = RateOf(bonus, 6);
  }
  // Has to follow the writes above, as it works from the card with its new bonus fields.
  const ConfigLookup::CreatureStats stats = ConfigLookup::CreatureStatsOf(*t.species, t.effort.get(), card);
  card.fightingCapacity = stats.Total();
  // A given old maximum decides alone, and one of 0 does not count as full. With an old maximum of
  // 100 and a new one of 120, 100 HP becomes 120 while 60 stays 60.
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
                    bool dataAfter, const DevBonusSources& sources) {
  if (!t.species) return;
  std::set<int64_t> changed;
  for (protocol::Card& c : creatures) {
    auto was = fullBefore.find(c.id);
    // A creature missing from `fullBefore` is taken as made by this request, and gets full health
    // if it has none yet.
    if (DevSettleCreature(t, c, was == fullBefore.end() ? nullptr : &was->second, true, sources)) changed.insert(c.id);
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
      // A good frame naming the creature takes it off the list, patched or not, so that the extra
      // frame does not send it again.
      changed.erase(sent.id);
      const protocol::Card* own = stored(sent.id);
      if (!own || SameSettled(*own, sent)) continue;
      CopySettled(*own, sent);
      patched = true;
    }
    // Encoded again only after a change, so an untouched frame keeps its exact bytes.
    if (patched) f.body = protocol::Encode(msg);
  }
  if (changed.empty()) return;
  protocol::GetCardsSC msg;
  for (int64_t id : changed)
    if (const protocol::Card* own = stored(id)) msg.cards.push_back(*own);
  ScriptFrame extra = ScriptFrame::Ok(kCreatures, protocol::Encode(msg));
  auto own = std::find_if(frames.begin(), frames.end(), [&](const ScriptFrame& f) { return f.id == ownId; });
  // Without a frame `ownId` there is nothing to go before, so the extra frame goes last whichever
  // way `dataAfter` is set.
  if (dataAfter || own == frames.end())
    frames.push_back(std::move(extra));
  else
    frames.insert(own, std::move(extra));
}

}  // namespace testkit
