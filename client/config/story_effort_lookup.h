#pragma once
// Lookups in the story chat lines and the effort value table.
//
// Story lines chain into dialogs through their next ids: a dialog starts at
// the first line with the start id and follows each next id (first line with
// that id) until a next id of 0, the line's own id, an id no line has, or a
// line already taken (a loop through other lines ends there too).
//
// Effort tiers: the tiers of one stat, in file order, split the effort value
// into consecutive ranges, each up to its cumulative cap m_BaseStatMaxCount.

#include <cstdint>
#include <string>
#include <vector>

#include "generated/config/records.h"

namespace ConfigLookup {

using EffortTable = LocalDataProto::QVLocalEffortValueInfo;

using StoryLines = std::vector<LocalDataProto::QVLocalStoryChatInfo>;

const LocalDataProto::QVLocalStoryChatInfo* FindStoryLine(const StoryLines& lines, std::int32_t id);
// The kind of the line with the id; 0 when no line has it.
std::int32_t StoryChatType(const StoryLines& lines, std::int32_t id);
// The lines of the dialog that starts at `startId` (empty when no line has it).
std::vector<const LocalDataProto::QVLocalStoryChatInfo*> StoryDialog(const StoryLines& lines, std::int32_t startId);
// The text of the last line with the id (a single-line hint); "" when none.
std::string StoryLineText(const StoryLines& lines, std::int32_t id);

}  // namespace ConfigLookup

namespace ConfigLookup {

const LocalDataProto::QVEffortValue* FindEffortTier(const EffortTable& table, std::int32_t baseStatId);
// The tiers of a stat (ability type), in file order.
std::vector<const LocalDataProto::QVEffortValue*> EffortTiersOfStat(const EffortTable& table, std::int32_t statType);
// The first tier of the stat whose cap is at least `value`; none above the last cap.
const LocalDataProto::QVEffortValue* EffortTierForValue(const EffortTable& table, std::int32_t statType,
                                                        std::int32_t value);
// The stat whose tier spends this item as effort points; 0 when none does.
std::int32_t EffortStatTypeOfCostItem(const EffortTable& table, std::int32_t itemId);
// The stat points an effort value gives: per filled range, its points times
// the tier's transform, summed and truncated. Points past the last cap count
// for nothing.
std::int32_t EffortStatBonus(const EffortTable& table, std::int32_t statType, std::int32_t value);
// The effort points that reaching `value` costs (and a reset refunds): the
// same sum with each tier's cost per point.
std::int32_t EffortPointsNeeded(const EffortTable& table, std::int32_t statType, std::int32_t value);
// The items spent as effort points: the distinct cost items of all tiers in
// file order, then the general training item.
std::vector<std::int32_t> EffortTrainingCostItems(const EffortTable& table);
inline constexpr std::int32_t kEffortGeneralTrainingItemId = 100000026;

// A float turned into an int by truncation toward zero; NaN reads 0 and a
// value outside the int range (bad data) saturates. Inline: the battle
// statistics truncate hundreds of times a battle.
inline std::int32_t TruncateToInt32(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace ConfigLookup
