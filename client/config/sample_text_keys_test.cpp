// Every text key the client shows has an English text in the sample
// package's text table, read as the client reads it. The keys are found
// where they are used: the string literals of the shipped sources that have
// a key's form (capitals and digits joined by underscores, not the head of
// a key the code completes: "ELEMENT_TYPE_EX_" + n) or that are handed
// straight to a text lookup (the toolkit's Get and Format and the one-line
// helpers around them: T("WorldMap")); the keys of the layouts' localised
// labels; and the element names of every element the sample creatures and
// skills have. A missing text is listed as "KEY (where it is used)".

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/config/qv_config_load.h"
#include "client/config/sample_data_test_support.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

namespace fs = std::filesystem;
using Uses = std::map<std::string, std::string>;  // key -> its first use

// Literals of a key's form that name no text, and why.
const std::map<std::string, std::string> kNotTexts = {
    {"E_PLAYER", "a camp's name in the battle log"},
    {"E_ENEMY", "a camp's name in the battle log"},
    {"E_START", "a camp's name in the battle log"},
    {"E_MAX", "a sound kind's name in the log"},
    {"ZED_INDEX_KEY", "a stored setting's key"},
    {"ZED_OFFSET_KEY", "a stored setting's key"},
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Layout labels holding a key as a placeholder that their window replaces.
const std::set<std::string> kTextsSetByCode = {
    "CommonWindows/ShowItemInfoWindow_UI Root.json /ShowItemInfoWindow_UI Root/Left/GetBtn/Label",
};

bool KeyForm(std::string_view s) {
  static const std::regex form("[A-Z][A-Z0-9]*(_[A-Z0-9]+)+");
  return std::regex_match(s.begin(), s.end(), form);
}

// The names of the one-line helpers that look their one text argument up:
// std::string T(std::string_view key) { return uikit::Localization::Get(key); }
void AddLookupHelpers(const std::string& source, std::set<std::string>& names) {
  static const std::regex helper(
      R"((\w+)\s*(?:=\s*\[[^\]]*\]\s*)?\(\s*(?:const\s+)?(?:std::string_view|std::string|char)\s*[*&]?\s*(\w+)\s*\)[^{;]*\{.*Localization::(?:Get|Format)\(\s*(\w+))");
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Localization::") == std::string::npos) continue;
    std::smatch m;
    if (std::regex_search(line, m, helper) && m[2] == m[3]) names.insert(m[1]);
  }
}

// The call a literal is the first argument of ("uikit::Localization::Get"),
// or nothing.
std::string CalledWith(const std::string& s, size_t quote) {
  size_t at = quote;
  while (at > 0 && std::isspace(static_cast<unsigned char>(s[at - 1]))) --at;
  if (at == 0 || s[at - 1] != '(') return {};
  size_t end = --at;
  while (at > 0 && (std::isalnum(static_cast<unsigned char>(s[at - 1])) || s[at - 1] == '_' || s[at - 1] == ':')) --at;
  return s.substr(at, end - at);
}

bool IsLookup(const std::string& call, const std::set<std::string>& helpers) {
  for (const char* name : {"Localization::Get", "Localization::Format", "L::Get", "L::Format"})
    if (call == name || call.ends_with(std::string("::") + name)) return true;
  return helpers.count(call) > 0;
}

// The first character at or after `at` that is not white space.
char NextChar(const std::string& s, size_t at) {
  while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at]))) ++at;
  return at < s.size() ? s[at] : '\0';
}

// The string literals of one source file outside comments, each with the
// offsets of its opening quote and of the character after its closing one.
void ForEachLiteral(const std::string& s, const std::function<void(const std::string&, size_t, size_t)>& take) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) return;
    } else if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      if (i == std::string::npos) return;
      ++i;
    } else if (s[i] == '\'') {
      for (++i; i < s.size() && s[i] != '\''; ++i)
        if (s[i] == '\\') ++i;
    } else if (s[i] == '"' && !(i > 0 && s[i - 1] == 'R')) {
      const size_t open = i;
      std::string text;
      for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\') ++i;
        if (i < s.size()) text += s[i];
      }
      take(text, open, i + 1);
    }
  }
}

// The keys the shipped sources use.
Uses CodeKeys() {
  std::map<fs::path, std::string> sources;
  for (const auto& e : fs::recursive_directory_iterator(QV_CLIENT_SOURCE_DIR)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || name.find("_test") != std::string::npos) continue;
    if (e.path().extension() == ".cpp" || e.path().extension() == ".h") sources[e.path()] = ReadAll(e.path());
  }
  std::set<std::string> helpers;
  for (const auto& [path, text] : sources) AddLookupHelpers(text, helpers);
  Uses keys;
  for (const auto& [path, text] : sources) {
    const std::string file = fs::relative(path, QV_CLIENT_SOURCE_DIR).string();
    ForEachLiteral(text, [&](const std::string& literal, size_t at, size_t end) {
      const std::string call = CalledWith(text, at);
      const char next = NextChar(text, end);
      // std::string("HUNT_FIND_BEAST_NOTICE") + c is the head of a key too.
      if (call == "std::string" && next == ')' && NextChar(text, text.find(')', end) + 1) == '+') return;
      const bool key = (KeyForm(literal) && next != '+') ||
                       (!literal.empty() && (next == ',' || next == ')') && IsLookup(call, helpers));
      if (!key || kNotTexts.count(literal)) return;
      const auto line = std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') + 1;
      keys.emplace(literal, file + ":" + std::to_string(line));
    });
  }
  return keys;
}

// The keys of the layouts' localised labels.
void LayoutKeys(const nlohmann::json& node, const std::string& file, Uses& keys) {
  if (node.is_object()) {
    if (node.value("kind", "") == "UILocalize" && node.contains("key") && node["key"].is_string())
      keys.emplace(node["key"].get<std::string>(), file);
    for (const auto& [name, child] : node.items()) LayoutKeys(child, file, keys);
  } else if (node.is_array()) {
    for (const auto& child : node) LayoutKeys(child, file, keys);
  }
}

// Each readable layout with its path under the layout folder.
void ForEachLayout(const std::function<void(const nlohmann::json&, const std::string&)>& fn) {
  for (const auto& e : fs::recursive_directory_iterator(QV_LAYOUT_DIR)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    const nlohmann::json layout = nlohmann::json::parse(ReadAll(e.path()), nullptr, false);
    if (!layout.is_discarded()) fn(layout, fs::relative(e.path(), QV_LAYOUT_DIR).string());
  }
}

Uses LayoutKeys() {
  Uses keys;
  ForEachLayout([&](const nlohmann::json& layout, const std::string& file) { LayoutKeys(layout, file, keys); });
  return keys;
}

// Labels of the layouts whose text is a key but that carry no localiser: the
// player would see the key. "file path/of/label KEY", one line each.
void UnlocalisedLabels(const nlohmann::json& node, const std::string& file, const std::string& at, std::string& out) {
  if (!node.is_object()) return;
  const std::string here = at + "/" + node.value("name", "");
  bool localised = false;
  std::string key;
  if (const auto comps = node.find("components"); comps != node.end() && comps->is_array())
    for (const auto& c : *comps) {
      if (c.value("kind", "") == "UILocalize") localised = true;
      if (c.value("kind", "") == "UILabel" && c.contains("text") && c["text"].is_string()) key = c["text"].get<std::string>();
    }
  if (!localised && !key.empty() && uikit::Localization::Exists(key) && !kTextsSetByCode.count(file + " " + here))
    out += file + " " + here + " " + key + "\n";
  if (const auto children = node.find("children"); children != node.end() && children->is_array())
    for (const auto& child : *children) UnlocalisedLabels(child, file, here, out);
}

std::string UnlocalisedLabels() {
  std::string out;
  ForEachLayout([&](const nlohmann::json& layout, const std::string& file) { UnlocalisedLabels(layout, file, "", out); });
  return out;
}

// The element names the sample creatures and skills show: "ELEMENT_TYPE_9"
// (badges, HP bars) and "ELEMENT_TYPE_EX_9" (detail windows).
Uses TableKeys() {
  Uses keys;
  const QVConfigTables& t = QVConfigTables::Instance();
  auto element = [&](int type, const std::string& where) {
    if (type < 0) return;
    for (const char* family : {"ELEMENT_TYPE_", "ELEMENT_TYPE_EX_"}) keys.emplace(family + std::to_string(type), where);
  };
  for (const auto& s : t.pets->m_characterList) {
    const std::string where = "pets.pb m_characterList[" + std::to_string(s.m_id) + "]";
    element(s.m_elementType1, where);
    element(s.m_elementType2, where);
  }
  for (const auto& s : t.skills->m_activeSkillList)
    element(s.m_elementType, "skill.pb m_activeSkillList[" + std::to_string(s.m_id) + "]");
  return keys;
}

class SampleTextKeys : public SampleDataFolder {
 protected:
  // The sample tables through the load step, the English texts with them.
  void Load() {
    engine::LogCapture quiet;  // the UI atlases are no tables and not in the sample folder
    const QVConfigLoadResult result = QVConfigLoad::RunSteps();
    ASSERT_TRUE(result.ok) << "step " << result.failedStep << ": " << result.error;
  }
  // The used keys without an English text, one line each.
  static std::string Missing(const Uses& used, const std::function<bool(const std::string&)>& has) {
    std::string out;
    for (const auto& [key, where] : used)
      if (!has(key)) out += key + " (" + where + ")\n";
    return out;
  }
};

TEST_F(SampleTextKeys, EveryKeyTheCodeTheLayoutsAndTheTablesUseHasAnEnglishText) {
  Load();
  if (HasFatalFailure()) return;
  const auto has = [](const std::string& key) { return uikit::Localization::Exists(key); };
  const Uses code = CodeKeys();
  ASSERT_GT(code.size(), 500u) << "the sources were not read";
  for (const char* known : {"SHOP_TITLE_12", "WorldMap", "TIP"}) EXPECT_TRUE(code.count(known)) << known << " not found";
  EXPECT_EQ(Missing(code, has), "") << "keys the code uses";
  EXPECT_EQ(Missing(LayoutKeys(), has), "") << "keys the layouts use";
  EXPECT_EQ(Missing(TableKeys(), has), "") << "keys the tables use";
  for (const auto& [literal, why] : kNotTexts) EXPECT_FALSE(has(literal)) << literal << " has a text, though it is " << why;
}

// A label whose layout text is a key shows the key's text, never the key.
TEST_F(SampleTextKeys, EveryLayoutLabelHoldingAKeyIsLocalised) {
  Load();
  if (HasFatalFailure()) return;
  EXPECT_EQ(UnlocalisedLabels(), "");
}

// A text that goes missing is listed with where it is used.
TEST_F(SampleTextKeys, AMissingTextIsListedWithItsUse) {
  Load();
  if (HasFatalFailure()) return;
  const Uses code = CodeKeys();
  const Uses tables = TableKeys();
  const std::set<std::string> gone = {"SHOP_TITLE_12", "CurrentMap", "ELEMENT_TYPE_9"};
  const auto has = [&](const std::string& key) { return !gone.count(key) && uikit::Localization::Exists(key); };
  const std::string listed = Missing(code, has) + Missing(tables, has);
  for (const char* line : {"SHOP_TITLE_12 (shop/qv_shop_mgr.cpp:", "CurrentMap (world/qv_map_window.cpp:",
                           "ELEMENT_TYPE_9 (pets.pb m_characterList[1001])"})
    EXPECT_NE(listed.find(line), std::string::npos) << line << "\nlisted:\n" << listed;
}

}  // namespace
