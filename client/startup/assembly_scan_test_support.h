#pragma once
// Reads the client's sources and layouts for the names the assembled client
// must resolve: the windows it opens by name (ShowUI, a literal or a named
// constant), and the component kinds the layouts under data/ui name. Comments are skipped;
// the sources are this tree's own, in its own style.

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace assembly_scan {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text without comments; string literals are kept as they stand.
inline std::string StripComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      out += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (text[i] == '"' || text[i] == '\'') {
      const char quote = text[i];
      out += quote;
      for (++i; i < text.size() && text[i] != quote; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) out += text[i++];
        out += text[i];
      }
      out += quote;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The shipped sources under `root`: tests and their support files left out.
inline std::vector<std::pair<std::filesystem::path, std::string>> Sources(const std::filesystem::path& root) {
  std::vector<std::pair<std::filesystem::path, std::string>> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::filesystem::path& p = entry.path();
    const std::string name = p.filename().string();
    if ((p.extension() != ".h" && p.extension() != ".cpp") || name.find("_test") != std::string::npos) continue;
    out.emplace_back(p, StripComments(ReadFile(p)));
  }
  return out;
}

// Constants by name and by class, each line that holds `mark` read with
// `constant` (group 1 the name, the last group the value): a constant belongs
// to the last class opened before it in its file. Read line by line: a regex
// over a whole file is slow in an unoptimised build.
inline std::map<std::string, std::set<std::string>> Constants(
    const std::vector<std::pair<std::filesystem::path, std::string>>& sources, const std::regex& constant,
    const char* mark) {
  std::map<std::string, std::set<std::string>> out;
  static const std::regex head(R"(\b(class|struct)\s+(\w+)[^;{()]*\{)");
  for (const auto& [path, text] : sources) {
    std::string owner;
    std::istringstream lines(text);
    std::smatch m;
    for (std::string line; std::getline(lines, line);) {
      if ((line.find("class ") != std::string::npos || line.find("struct ") != std::string::npos) &&
          std::regex_search(line, m, head))
        owner = m[2].str();
      if (line.find(mark) == std::string::npos || !std::regex_search(line, m, constant)) continue;
      const std::string value = m[m.size() - 1].str();
      out[m[1].str()].insert(value);
      if (!owner.empty()) out[owner + "::" + m[1].str()].insert(value);
    }
  }
  return out;
}

// Text constants by name ("kOpenPass") and by class ("QVFourkingsMgr::kUIName").
inline std::map<std::string, std::set<std::string>> TextConstants(
    const std::vector<std::pair<std::filesystem::path, std::string>>& sources) {
  static const std::regex constant(R"re(\b(k\w+)\s*(\[\s*\])?\s*=\s*"([^"]*)")re");
  return Constants(sources, constant, "= \"");
}

// Whole-number constants the same way: `constexpr int kRewardUi = 800300999;`,
// and enumerators written one a line: `OPENUI_EGG = 800300013,`.
inline std::map<std::string, std::set<std::string>> NumberConstants(
    const std::vector<std::pair<std::filesystem::path, std::string>>& sources) {
  static const std::regex constant(R"(\bconstexpr\b[^=;(]*\b(\w+)\s*=\s*(-?\d+)\s*;)");
  static const std::regex enumerator(R"(^\s*([A-Z]\w*)\s*=\s*(-?\d+)\s*,\s*$)");
  auto out = Constants(sources, constant, "constexpr");
  for (auto& [name, values] : Constants(sources, enumerator, " = ")) out[name].insert(values.begin(), values.end());
  return out;
}

// The values an argument names: a literal's text, or the constant's values
// (qualified first).
inline std::set<std::string> ArgumentValues(const std::string& literal, const std::string& constant,
                                            const std::map<std::string, std::set<std::string>>& constants) {
  if (!literal.empty() || constant.empty()) return {literal};
  for (std::string name = constant;;) {
    if (auto it = constants.find(name); it != constants.end()) return it->second;
    const size_t colon = name.find("::");
    if (colon == std::string::npos) return {};
    name = name.substr(colon + 2);
  }
}

inline bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The places right after "callee(" in the text, the callee a whole name.
inline std::vector<size_t> CallsOf(const std::string& text, const std::string& callee) {
  std::vector<size_t> out;
  for (size_t at = text.find(callee); at != std::string::npos; at = text.find(callee, at + 1)) {
    if (at > 0 && (IsWordChar(text[at - 1]) || text[at - 1] == ':') && callee.find("::") == std::string::npos) continue;
    size_t open = at + callee.size();
    while (open < text.size() && std::isspace(static_cast<unsigned char>(text[open]))) ++open;
    if (open < text.size() && text[open] == '(') out.push_back(open + 1);
  }
  return out;
}

// Every call of one of `callees` whose first argument is a literal or a
// named constant, with the values it names.
inline void CollectCalls(const std::string& text, const std::vector<std::string>& callees,
                         const std::map<std::string, std::set<std::string>>& constants, std::set<std::string>& out) {
  static const std::regex argument(R"re(^\s*(?:"([^"]+)"|((?:\w+::)*k\w+)\b))re");
  for (const std::string& callee : callees)
    for (size_t at : CallsOf(text, callee)) {
      const std::string rest = text.substr(at, 160);
      std::smatch m;
      if (!std::regex_search(rest, m, argument)) continue;
      for (const std::string& v : ArgumentValues(m[1].str(), m[2].str(), constants))
        if (!v.empty()) out.insert(v);
    }
}

// Every window name that client code shows.
inline std::set<std::string> WindowNames(const std::filesystem::path& root) {
  const auto sources = Sources(root);
  const auto constants = TextConstants(sources);
  std::set<std::string> out;
  for (const auto& [path, text] : sources)
    if (text.find("ShowUI") != std::string::npos) CollectCalls(text, {"ShowUI"}, constants, out);
  return out;
}

// The go-to ids client code passes to the go-to routing (`OpenUI(id)` and
// a local `openUI(id)` forwarding to it), a literal or a named constant; an
// argument of any other form is kept in `dynamic` as "file: argument" (the
// file's name only), for the caller to account for. A text argument, written
// or named, is the window opener's, not a go-to.
struct GoToCalls {
  std::set<int> ids;
  std::set<std::string> dynamic;
};

inline GoToCalls GoToIdsInCode(const std::filesystem::path& root) {
  const auto sources = Sources(root);
  const auto constants = NumberConstants(sources);
  const auto texts = TextConstants(sources);
  static const std::regex number(R"(^-?\d+$)");
  GoToCalls out;
  for (const auto& [path, text] : sources)
    for (const char* callee : {"OpenUI", "openUI"})
      for (size_t at : CallsOf(text, callee)) {
        size_t end = at;
        for (int depth = 0; end < text.size(); ++end) {
          const char c = text[end];
          if (c == '(') ++depth;
          if ((c == ')' && depth-- == 0) || (c == ',' && depth == 0)) break;
        }
        std::string arg = text.substr(at, end - at);
        arg.erase(0, arg.find_first_not_of(" \t\n"));
        arg.erase(arg.find_last_not_of(" \t\n") + 1);
        if (arg.empty() || arg.front() == '"') continue;  // the definition, or a window by name
        static const std::regex parameter(R"(^(const\s+)?[\w:]+(<[^>]*>)?\s*[&*]*\s+\w+$)");
        if (std::regex_match(arg, parameter)) continue;  // a declaration's parameter
        if (std::regex_match(arg, number)) {
          out.ids.insert(std::stoi(arg));
          continue;
        }
        if (!ArgumentValues("", arg, texts).empty()) continue;  // a window by a named text
        const std::set<std::string> values = ArgumentValues("", arg, constants);
        if (values.empty()) out.dynamic.insert(path.filename().string() + ": " + arg);
        for (const std::string& v : values) out.ids.insert(std::stoi(v));
      }
  return out;
}

// The scene names client code loads or asks for (LoadScene, LoadSceneAsync,
// HasScene with a literal or a named constant) and compares a scene name
// with (`scene != "main"`, the left side a name holding "scene").
inline std::set<std::string> SceneNamesInCode(const std::filesystem::path& root) {
  const auto sources = Sources(root);
  const auto constants = TextConstants(sources);
  static const std::regex compared(R"re(\w*[sS]cene\w*(?:\(\))?\s*[!=]=\s*"([^"]*)")re");
  std::set<std::string> out;
  for (const auto& [path, text] : sources) {
    if (text.find("Scene") == std::string::npos) continue;
    CollectCalls(text, {"LoadScene", "LoadSceneAsync", "HasScene"}, constants, out);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("cene") == std::string::npos ||
          (line.find("=\"") == std::string::npos && line.find("= \"") == std::string::npos))
        continue;
      for (std::sregex_iterator it(line.begin(), line.end(), compared), stop; it != stop; ++it) out.insert((*it)[1].str());
    }
  }
  return out;
}

// Every value of `field` in the sample tables' text form ("m_funcType: 10024").
inline std::set<int> TableFieldValues(const std::filesystem::path& tables, const std::string& field) {
  std::set<int> out;
  const std::string key = field + ":";
  for (const auto& entry : std::filesystem::directory_iterator(tables)) {
    if (entry.path().extension() != ".txtpb") continue;
    const std::string text = ReadFile(entry.path());
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
      if (at > 0 && IsWordChar(text[at - 1])) continue;
      out.insert(std::atoi(text.c_str() + at + key.size()));
    }
  }
  return out;
}

// A place in the shipped sources that subscribes reply handlers for the
// process: a reply table set listening without a life (`.Listen()`), or a
// reply route (`QVReplyRoutes::Add`). `function` is the enclosing
// definition's name as written ("QVShopMgr::Init", "InstallRoutes").
struct SubscriptionSite {
  std::string file;  // relative to the scanned root's parent
  std::string function;
  auto operator<=>(const SubscriptionSite&) const = default;
};

// The name a definition line at the start of a line defines, or empty.
inline std::string DefinedName(const std::string& line) {
  static const std::regex name(R"(((?:\w+::)*~?\w+)\s*\()");
  std::smatch m;
  if (line.empty() || std::isspace(static_cast<unsigned char>(line[0])) || line[0] == '#' || line[0] == '}' ||
      line.rfind("namespace", 0) == 0 || !std::regex_search(line, m, name))
    return {};
  return m[1].str();
}

inline std::set<SubscriptionSite> SubscriptionSites(const std::filesystem::path& root) {
  static const std::regex site(R"((\.\s*Listen\s*\(\s*\))|QVReplyRoutes::Add\s*\()");
  std::set<SubscriptionSite> out;
  for (const auto& [path, text] : Sources(root)) {
    const std::string file = std::filesystem::relative(path, root.parent_path()).generic_string();
    // The two mechanisms themselves subscribe nothing.
    if (path.extension() != ".cpp" || file.ends_with("qv_reply_routes.cpp") || file.ends_with("qv_reply_table.cpp") ||
        (text.find("Listen") == std::string::npos && text.find("QVReplyRoutes::Add") == std::string::npos))
      continue;
    std::istringstream lines(text);
    std::string function;
    for (std::string line; std::getline(lines, line);) {
      if (std::string defined = DefinedName(line); !defined.empty()) function = defined;
      const bool named = line.find("Listen") != std::string::npos || line.find("QVReplyRoutes::Add") != std::string::npos;
      if (named && !function.empty() && std::regex_search(line, site)) out.insert({file, function});
    }
  }
  return out;
}

// Whether a site the compiler named (file and function, as std::source_location
// gives them) is the scanned one.
inline bool SameSite(const SubscriptionSite& scanned, const std::string& file, const std::string& function) {
  const std::string tail = "/" + scanned.file;
  if (file.size() < tail.size() || file.compare(file.size() - tail.size(), tail.size(), tail) != 0) return false;
  const bool qualified = scanned.function.find("::") != std::string::npos;
  for (size_t at = function.find(scanned.function + "("); at != std::string::npos;
       at = function.find(scanned.function + "(", at + 1)) {
    const char before = at == 0 ? ' ' : function[at - 1];
    if (!IsWordChar(before) && (!qualified || before != ':')) return true;
  }
  return false;
}

// Every component kind a layout under `root` names.
inline std::set<std::string> LayoutKinds(const std::filesystem::path& root) {
  std::set<std::string> out;
  static const std::regex kind(R"re("kind"\s*:\s*"([^"]+)")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    const std::string text = ReadFile(entry.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kind); it != std::sregex_iterator(); ++it)
      out.insert((*it)[1].str());
  }
  return out;
}

}  // namespace assembly_scan
