#pragma once
// The sample texts with the city fixture's extras and a test's own on top.

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/uikit/localization.h"

namespace city_test {

inline void SetTexts(const std::map<std::string, std::string>& extras, const std::map<std::string, std::string>& own) {
  std::ifstream file(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/Localization_en_US.rc2", std::ios::binary);
  std::stringstream texts;
  texts << file.rdbuf();
  uikit::Localization::Dictionary d = uikit::Localization::ReadDictionary(texts.str());
  for (const auto& [k, v] : extras) d[k] = v;
  for (const auto& [k, v] : own) d[k] = v;
  uikit::Localization::Set("en", d);
}

}  // namespace city_test
