// One word per stat wherever a player reads it: the shipped localisation's
// stat texts and battle lines and every layout's own captions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/uikit/localization.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so callers must check for that
// themselves. Binary mode keeps line ends as they are on disk.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(StatWords, TheLocalisationAndTheLayoutsNameEachStatAlike) {
  const std::string loc = ReadAll(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/Localization_en_US.rc2");
  // Stops the test here when the file is missing or empty, instead of failing once for each key
  // below.
  ASSERT_FALSE(loc.empty());
  const auto dict = uikit::Localization::ReadDictionary(loc);
  auto text = [&](const std::string& key) {
    auto it = dict.find(key);
    // A missing key yields a text such as "<no PERSON_2>", which matches no expected word and
    // names the key in the failure.
    return it == dict.end() ? "<no " + key + ">" : it->second;
  };
  struct Case {
    const char* key;
    const char* shown;
  };
  const Case cases[] = {
      {"PERSON_2", "Attack"},
      {"PERSON_3", "Defence"},
      {"PERSON_4", "Sp. Attack"},
      {"PERSON_5", "Sp. Defence"},
      {"MAGICAL_DMG_EX", "Sp. Attack"},
      {"MAGICAL_DEF_EX", "Sp. Defence"},
      {"ZCRYSTAL_PET_ABILITY3", "Defence"},
      {"ZCRYSTAL_PET_ABILITY4", "Sp. Attack"},
      {"ZCRYSTAL_PET_ABILITY5", "Sp. Defence"},
      {"BATTLE_DLG_10003", "{0}'s Defence fell!"},
      {"BATTLE_DLG_10035", "{0}'s Sp. Attack fell!"},
      {"BATTLE_DLG_10005", "{0}'s Sp. Defence fell!"},
      {"BATTLE_DLG_10017", "{0}'s Defence rose!"},
      {"BATTLE_DLG_10014", "{0}'s Sp. Attack rose!"},
      {"BATTLE_DLG_10023", "{0}'s Sp. Defence rose!"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.key), c.shown) << c.key;

  // The layouts' captions use the same words.
  const char* others[] = {"Special attack", "Special defence", "Defense", "Sp. Defense", "Sp. Atk", "Sp. Def"};
  // Throws if the directory cannot be opened, so a wrong path fails the test.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(QV_UI_DATA_DIR)) {
    if (entry.path().extension() != ".json") continue;
    const std::string layout = ReadAll(entry.path());
    // The search includes the closing quote and is case-sensitive: a caption of exactly "Defense"
    // is caught, while "Defense up" is not.
    for (const char* other : others)
      EXPECT_EQ(layout.find("\"text\": \"" + std::string(other) + "\""), std::string::npos)
          << entry.path().filename() << " reads \"" << other << "\"";
  }
}

}  // namespace
