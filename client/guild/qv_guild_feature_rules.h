#pragma once
// The arithmetic of the guild features that their windows draw from: the
// list order of guardians and study-up candidates, the study bar, a
// creature's study-up worth, the science tree's connectors and the shown
// value of the research factor. Main thread only.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qvguild {

// The guild lists' exchange sort: for each i, each j from i on, the two swap
// when the key at j ranks before the key at i (`before(j, i)`). Equal keys
// do not keep their order.
template <class T, class Before>
void ExchangeSort(std::vector<T>& list, Before before) {
  for (size_t i = 0; i + 1 < list.size(); ++i)
    for (size_t j = i; j < list.size(); ++j)
      if (before(list[j], list[i])) std::swap(list[i], list[j]);
}

// The study bar: (exp × 100 / needed, in integers) × 0.01; full at the top
// grade (needed 0).
float StudyBar(int32_t exp, int32_t needed);

// The study-up bonus factor from the texts of its two keys (numerator and
// denominator); 1 when the denominator is not a positive whole number.
float StudyUpFactor();
// A creature's research experience: for the chosen element, multiplied by
// the factor and cut toward zero.
int32_t StudyUpExp(int32_t exp, bool chosenElement, float factor);

// One connector of a science tab: its y and whether it shows "Style01".
struct ScienceConnector {
  float y = 0;
  bool first = false;
};
// The connectors of a tab of `nodes` nodes with `firstRow` of them in row 1.
std::vector<ScienceConnector> ScienceConnectors(int32_t nodes, int32_t firstRow);
// The research factor as the details show it (single precision): rounded
// above 100 with a next level, cut at the top level.
int32_t ZumiResearchValue(float factor, bool hasNextLevel);

}  // namespace qvguild
