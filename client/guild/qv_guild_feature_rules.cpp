/*
 * Works out the numbers the guild windows draw. Nothing here keeps state; only the bonus factor
 * reads outside its arguments, from two localization texts.
 */
#include "client/guild/qv_guild_feature_rules.h"

#include "client/core/qv_utils.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace qvguild {

float StudyBar(int32_t exp, int32_t needed) {
  if (needed == 0) return 1.0f;
  // Widened to 64 bits so that exp * 100 cannot overflow; the division drops the fraction.
  const int64_t percent = static_cast<int64_t>(exp) * 100 / needed;
  return static_cast<float>(percent) * 0.01f;
}

float StudyUpFactor() {
  const int num = QVUtils::ParseInt(uikit::Localization::Get("ACTIVITY_TITLE_496"));
  const int den = QVUtils::ParseInt(uikit::Localization::Get("ACTIVITY_TITLE_497"));
  if (den <= 0) {
    engine::Debug::LogError("study-up: the bonus factor's denominator is not a positive number; factor 1");
    return 1.0f;
  }
  return static_cast<float>(num) / static_cast<float>(den);
}

int32_t StudyUpExp(int32_t exp, bool chosenElement, float factor) {
  return chosenElement ? static_cast<int32_t>(static_cast<float>(exp) * factor) : exp;
}

std::vector<ScienceConnector> ScienceConnectors(int32_t nodes, int32_t firstRow) {
  std::vector<ScienceConnector> out;
  if (firstRow != 1 && firstRow != 2) return out;
  // Seven nodes give (7 + 1) / 2 - 1 = 3 connectors; two nodes or fewer give none.
  const int32_t count = (nodes + 1) / 2 - 1;
  for (int32_t k = 0; k < count; ++k)
    out.push_back({73.0f - 135.0f * static_cast<float>(k), firstRow == 1 && k == 0});
  return out;
}

int32_t ZumiResearchValue(float factor, bool hasNextLevel) {
  const float scaled = factor * 100.0f;
  // Adding a half before the cast rounds to the nearest whole number.
  if (hasNextLevel) return static_cast<int32_t>(scaled - 100.0f + 0.5f);
  return static_cast<int32_t>(scaled) - 100;
}

}  // namespace qvguild
