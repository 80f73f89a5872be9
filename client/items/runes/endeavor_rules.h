#pragma once
// Rules the rune screens share: summing worn properties, counting sets,
// the strengthening level cap, the fuse rows, sorting and the kind filter.
// Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "client/items/runes/endeavor_item_mode.h"

namespace endeavor {

using Property = LocalDataProto::QVLocalRunesProperty;
using SuitCount = std::vector<std::pair<const LocalDataProto::QVLocalSuitType*, int32_t>>;

// The properties of the runes' current levels, one entry per kind (pet type,
// percentage type, attribute) in order of first occurrence. Flat values add
// as they are; multipliers add their bonuses (1.05 and 1.05 give 1.10).
std::vector<Property> GetSameProperty(const EndeavorList& runes);

// Worn runes per set, in order of first occurrence; a rune whose set counts
// one, or which has no set row, gets v_IsSuitEff false, the others true.
SuitCount StatisticsSuit(const EndeavorList& runes);

// The set bonus indexes a count of pieces turns on: 0 from two, 1 from four.
std::vector<int32_t> ActiveSuitBonuses(int32_t count);

// The first fuse row of the target star; nullptr for none.
const LocalDataProto::QVLocalRuneFuse* FindFuseRow(int32_t runeStar);
// The number of fuse rows (the target choice offers stars 2 to that).
int32_t FuseRowCount();

// The strengthening row of a line and level; nullptr for none.
const LocalDataProto::QVLocalRunesTrengtheningSys* FindStrengthening(int32_t strengtheningId, int32_t level);

// The materials fed to a rune, highest experience first, up to the first
// that crosses the cap (`room` = the experience the line can still take);
// those after it lose their mark. `accepted` is false when some did.
struct StrengthenSelection {
  EndeavorList kept;
  int32_t exp = 0;
  int32_t cost = 0;
  bool accepted = true;
};
StrengthenSelection SelectStrengthMaterials(const EndeavorList& selection, int32_t room);

// Stars then level, both descending (more first) or both ascending.
void SortDescending(EndeavorList& list);
void SortAscending(EndeavorList& list);

// The kinds matching every group that has a choice (qualities, star counts,
// level-10 attributes); within a group one match is enough. Nothing chosen
// gives nothing.
EndeavorList FilterKinds(const EndeavorList& all, const std::vector<int32_t>& qualities,
                         const std::vector<int32_t>& stars, const std::vector<int32_t>& attributes);

}  // namespace endeavor
