#pragma once
// A rune table and the item records of its kinds, built in memory for the
// rune tests: a set of six one-star kinds (one per position) on a line of
// ten levels at 100 experience each, a second set, material kinds that
// yield 50, 30 and 20 experience, and fuse rows for the stars 2 to 4.

#include <memory>

#include "client/config/qv_local_data_mgr.h"
#include "generated/config/records.h"

namespace rune_test {

using LocalDataProto::QVLocalRunesProperty;

constexpr int32_t kEmberSet = 1;  // kinds 391001..391006, one star, positions 1..6
constexpr int32_t kFrostSet = 2;  // 392001 (two stars, position 1), 392002 and 392003 (three stars)
constexpr int32_t kEmberTop = 391001;
constexpr int32_t kFrostTop = 392001;
constexpr int32_t kFrostThree = 392002;
constexpr int32_t kFrostSpire = 392003;  // three stars, position 3, purple
constexpr int32_t kFeed50 = 393050, kFeed30 = 393030, kFeed20 = 393020;  // one level, that much experience

inline QVLocalRunesProperty Prop(int32_t attribute, int32_t percentageType, float num, int32_t petType = 1) {
  QVLocalRunesProperty p;
  p.m_petType = petType;
  p.m_attributeType = attribute;
  p.m_percentageType = percentageType;
  p.m_attributeNum = num;
  return p;
}

inline std::shared_ptr<LocalDataProto::QVLocalRuneSys> Tables() {
  auto sys = std::make_shared<LocalDataProto::QVLocalRuneSys>();
  auto kind = [&](int32_t id, int32_t star, int32_t pos, int32_t suit, int32_t line) {
    auto& r = sys->m_RuneConfig.emplace_back();
    r.m_runeId = id;
    r.m_runeStar = star;
    r.m_runePosition = pos;
    r.m_suitType = suit;
    r.m_runeStrengtheningId = line;
  };
  for (int32_t p = 1; p <= 6; ++p) kind(391000 + p, 1, p, kEmberSet, 1);
  kind(kFrostTop, 2, 1, kFrostSet, 1);
  kind(kFrostThree, 3, 2, kFrostSet, 1);
  kind(kFrostSpire, 3, 3, kFrostSet, 1);
  kind(kFeed50, 1, 4, kFrostSet, 50);
  kind(kFeed30, 1, 5, kFrostSet, 30);
  kind(kFeed20, 1, 6, kFrostSet, 20);
  for (int32_t lv = 1; lv <= 10; ++lv) {
    auto& row = sys->m_Trengthening.emplace_back();
    row.m_runeStrengtheningId = 1;
    row.m_runeLv = lv;
    row.m_runeExp = 100;
    row.m_strengtheningExp = 10 * lv;
    row.m_strengtheningCost = 100 * lv;
    row.m_property.push_back(Prop(2, 1, 5.0f * static_cast<float>(lv)));
    row.m_property.push_back(Prop(1, 2, 1.0f + 0.01f * static_cast<float>(lv)));
  }
  for (int32_t exp : {50, 30, 20}) {
    auto& row = sys->m_Trengthening.emplace_back();
    row.m_runeStrengtheningId = exp;
    row.m_runeLv = 1;
    row.m_runeExp = 100;
    row.m_strengtheningExp = exp;
    row.m_strengtheningCost = exp * 10;
    row.m_property.push_back(Prop(3, 1, 1));
  }
  auto suit = [&](int32_t type, const char* title, std::vector<QVLocalRunesProperty> bonuses) {
    auto& s = sys->m_SuitType.emplace_back();
    s.m_suitType = type;
    s.m_suitTitle = title;
    s.m_suitDescribe = std::string(title) + " pieces";
    s.m_property = std::move(bonuses);
    s.m_suitIconId = 3000 + type;
  };
  suit(kEmberSet, "Ember", {Prop(2, 2, 1.05f), Prop(6, 1, 12)});
  suit(kFrostSet, "Frost", {Prop(1, 1, 200)});
  for (int32_t star = 2; star <= 4; ++star) {
    auto& f = sys->m_RuneFuseList.emplace_back();
    f.m_runeStar = star;
    f.m_fuseRuneStar = star - 1;
    f.m_fuseRuneNum = 3;
    auto& gold = f.m_CostItem.emplace_back();
    gold.m_ItemId = 100000001;
    gold.m_ItemNum = 500 * star;
    f.m_CostItem.emplace_back();  // an empty entry
  }
  return sys;
}

// Item records of the kinds: the Ember set green, the Frost kinds blue but
// the spire purple, the materials white. Every kind drops at NPC 30101 of the
// sample scene table, the Frost Crown also from the Four Kings; the smallest
// material drops nowhere.
inline void AddItems(LocalDataProto::QVLocalItemList& items) {
  auto add = [&](int32_t id, const std::string& name, int32_t quality) {
    auto& r = items.m_itemList.emplace_back();
    r.m_id = id;
    r.m_type = 39;
    r.m_name = name;
    r.m_qulity = quality;
    r.m_iconName = id;
    if (id != kFeed20) r.m_droppingLevelList.push_back(30101);
    if (id == kFrostThree) r.m_droppingLevelList.push_back(400000001);
  };
  for (int32_t p = 1; p <= 6; ++p) add(391000 + p, "Ember Shard " + std::to_string(p), 2);
  add(kFrostTop, "Frost Shard", 3);
  add(kFrostThree, "Frost Crown", 3);
  add(kFrostSpire, "Frost Spire", 4);
  add(kFeed50, "Grey Pebble L", 1);
  add(kFeed30, "Grey Pebble M", 1);
  add(kFeed20, "Grey Pebble S", 1);
}

inline protocol::Rune Rune(int64_t id, int32_t kind, int32_t level = 1, int32_t exp = 0) {
  protocol::Rune r;
  r.id = id;
  r.runeId = kind;
  r.runeLevel = level;
  r.runeExp = exp;
  return r;
}

}  // namespace rune_test
