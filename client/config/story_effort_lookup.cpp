/*
 * Searches config rows in file order and turns an effort value into stat points or into a price.
 * Searches for one row hand out pointers into the caller's table, or null, so the table must
 * outlive them and stay unchanged; nothing is kept between calls. A dialog is built by repeating
 * the search by id for each link. Bonus and price share one walk over a stat's tiers, so both
 * split a value into the same ranges and differ only in the factor.
 */
#include "client/config/story_effort_lookup.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace ConfigLookup {

const LocalDataProto::QVLocalStoryChatInfo* FindStoryLine(const StoryLines& lines, std::int32_t id) {
  const auto it = std::find_if(lines.begin(), lines.end(), [id](const auto& l) { return l.m_StoryChatId == id; });
  return it == lines.end() ? nullptr : &*it;
}

std::int32_t StoryChatType(const StoryLines& lines, std::int32_t id) {
  const LocalDataProto::QVLocalStoryChatInfo* line = FindStoryLine(lines, id);
  return line ? line->m_StoryChatType : 0;
}

std::vector<const LocalDataProto::QVLocalStoryChatInfo*> StoryDialog(const StoryLines& lines, std::int32_t startId) {
  std::vector<const LocalDataProto::QVLocalStoryChatInfo*> dialog;
  std::set<const LocalDataProto::QVLocalStoryChatInfo*> taken;
  // The condition also marks the line: insert() reports false for a line already taken, which ends
  // a chain such as 6, 7, 6 after two lines.
  for (const LocalDataProto::QVLocalStoryChatInfo* line = FindStoryLine(lines, startId);
       line && taken.insert(line).second;) {
    dialog.push_back(line);
    const std::int32_t next = line->m_NextStoryChatId;
    if (next == 0 || next == line->m_StoryChatId) break;
    line = FindStoryLine(lines, next);
  }
  return dialog;
}

std::string StoryLineText(const StoryLines& lines, std::int32_t id) {
  // Searched from the back, so among duplicates this takes the last line, where FindStoryLine
  // takes the first.
  const auto it = std::find_if(lines.rbegin(), lines.rend(), [id](const auto& l) { return l.m_StoryChatId == id; });
  return it == lines.rend() ? std::string() : it->m_ChatContent;
}

}  // namespace ConfigLookup

namespace ConfigLookup {
namespace {

// Walks the stat's ranges up to `value`; add(points, tier) for each part filled.
template <class Add>
void EachFilledRange(const EffortTable& table, std::int32_t statType, std::int32_t value, Add add) {
  // The end of the part counted so far. It starts at 0, so a value of 0 or less fills nothing.
  // With caps 10 and 30, a value of 25 gives add(10) and then add(15).
  std::int32_t previousCap = 0;
  for (const auto& tier : table.m_EffortValueInfo) {
    if (tier.m_BaseStatType != statType) continue;
    if (value <= previousCap) break;
    const std::int32_t upTo = std::min(value, tier.m_BaseStatMaxCount);
    if (upTo > previousCap) add(upTo - previousCap, tier);
    // Keeps the end from moving back when a tier's cap is lower than an earlier one; the same
    // points would otherwise count twice.
    previousCap = std::max(previousCap, tier.m_BaseStatMaxCount);
  }
}

}  // namespace

const LocalDataProto::QVEffortValue* FindEffortTier(const EffortTable& table, std::int32_t baseStatId) {
  const auto& list = table.m_EffortValueInfo;
  const auto it = std::find_if(list.begin(), list.end(), [=](const auto& t) { return t.m_BaseStatId == baseStatId; });
  return it == list.end() ? nullptr : &*it;
}

std::vector<const LocalDataProto::QVEffortValue*> EffortTiersOfStat(const EffortTable& table, std::int32_t statType) {
  std::vector<const LocalDataProto::QVEffortValue*> tiers;
  for (const auto& t : table.m_EffortValueInfo) {
    if (t.m_BaseStatType == statType) tiers.push_back(&t);
  }
  return tiers;
}

const LocalDataProto::QVEffortValue* EffortTierForValue(const EffortTable& table, std::int32_t statType,
                                                        std::int32_t value) {
  const auto& list = table.m_EffortValueInfo;
  // Takes the first cap that is large enough, so the result relies on a stat's caps rising in file
  // order.
  const auto it = std::find_if(list.begin(), list.end(), [=](const auto& t) {
    return t.m_BaseStatType == statType && t.m_BaseStatMaxCount >= value;
  });
  return it == list.end() ? nullptr : &*it;
}

std::int32_t EffortStatTypeOfCostItem(const EffortTable& table, std::int32_t itemId) {
  const auto& list = table.m_EffortValueInfo;
  const auto it = std::find_if(list.begin(), list.end(), [=](const auto& t) { return t.m_BaseStatCostItem == itemId; });
  return it == list.end() ? 0 : it->m_BaseStatType;
}

std::int32_t EffortStatBonus(const EffortTable& table, std::int32_t statType, std::int32_t value) {
  float sum = 0.0f;
  EachFilledRange(table, statType, value, [&](std::int32_t points, const LocalDataProto::QVEffortValue& tier) {
    sum += static_cast<float>(points) * tier.m_abilityTransform;
  });
  // Truncated once, after summing: two parts of 0.5 give 1, not 0.
  return TruncateToInt32(sum);
}

std::int32_t EffortPointsNeeded(const EffortTable& table, std::int32_t statType, std::int32_t value) {
  std::int64_t sum = 0;
  EachFilledRange(table, statType, value, [&](std::int32_t points, const LocalDataProto::QVEffortValue& tier) {
    // Widened before the multiplication, as the product of two 32-bit factors may not fit in 32
    // bits.
    sum += std::int64_t{points} * tier.m_BaseStatCost;
  });
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::vector<std::int32_t> EffortTrainingCostItems(const EffortTable& table) {
  std::vector<std::int32_t> items;
  for (const auto& t : table.m_EffortValueInfo) {
    if (std::find(items.begin(), items.end(), t.m_BaseStatCostItem) == items.end())
      items.push_back(t.m_BaseStatCostItem);
  }
  items.push_back(kEffortGeneralTrainingItemId);
  return items;
}

}  // namespace ConfigLookup
