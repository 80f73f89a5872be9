#pragma once
// Reads the client's headers for the seams they declare, so the assembly
// test learns of a new one without being told: the std::function members of
// every struct or class named ...Hooks, ...Services, ...Sources,
// ...Environment or ...Seams ("QVAppHooks.sendToGameServer",
// "QVUISystem::Hooks.playerLevel"), and every static std::function member
// of a class ("QVLoginScene::onFirstBattle"), aliases of std::function
// included. Comments are skipped; the headers are this tree's own, in its
// own style.

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace seam_scan {

struct Seams {
  // Struct name -> its std::function members in declaration order.
  std::map<std::string, std::vector<std::string>> structs;
  std::set<std::string> statics;
};

inline std::string StripComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const bool lineStart = i == 0 || text[i - 1] == '\n';
    if (lineStart && text.find_first_not_of(" \t", i) != std::string::npos && text[text.find_first_not_of(" \t", i)] == '#') {
      while (i < text.size() && text[i] != '\n') ++i;  // a preprocessor line
      out += '\n';
    } else if (text.compare(i, 2, "//") == 0) {
      while (i < text.size() && text[i] != '\n') ++i;
      out += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      size_t end = text.find("*/", i + 2);
      i = end == std::string::npos ? text.size() : end + 1;
    } else if (text[i] == '"') {  // a string literal, kept empty
      out += "\"\"";
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

inline bool IsSeamStructName(const std::string& name) {
  for (const char* suffix : {"Hooks", "Services", "Sources", "Environment", "Seams"})
    if (name.size() >= std::char_traits<char>::length(suffix) &&
        name.compare(name.size() - std::char_traits<char>::length(suffix), std::string::npos, suffix) == 0)
      return true;
  return false;
}

// The identifier a declaration statement ends in after its type, when the
// type is std::function<...> or one of `aliases`; empty for anything else
// (functions, other types).
inline std::string FunctionMemberName(std::string stmt, const std::set<std::string>& aliases, bool* isStatic) {
  // A macro line without its own semicolon runs into the next declaration.
  static const std::regex macro(R"(^\s*[A-Z][A-Z0-9_]*\s*\([^)]*\)\s*)");
  std::smatch m;
  while (std::regex_search(stmt, m, macro)) stmt = stmt.substr(static_cast<size_t>(m.length(0)));
  static const std::regex lead(R"(^\s*(static\s+)?(inline\s+)?(constexpr\s+)?)");
  std::regex_search(stmt, m, lead);
  *isStatic = m[1].matched;
  stmt = stmt.substr(static_cast<size_t>(m.length(0)));
  std::string rest;
  if (stmt.rfind("std::function<", 0) == 0) {
    int depth = 0;
    size_t i = std::string("std::function").size();
    for (; i < stmt.size(); ++i) {
      if (stmt[i] == '<') ++depth;
      if (stmt[i] == '>' && --depth == 0) break;
    }
    if (i >= stmt.size()) return {};
    rest = stmt.substr(i + 1);
  } else {
    static const std::regex alias(R"(^(\w+)\s+)");
    if (!std::regex_search(stmt, m, alias) || !aliases.count(m[1].str())) return {};
    rest = stmt.substr(m[1].length());
  }
  static const std::regex name(R"(^\s*(\w+)\s*(=[^;]*|\{[^;]*\})?\s*$)");
  return std::regex_search(rest, m, name) ? m[1].str() : std::string();
}

inline void ScanHeader(const std::string& raw, Seams& out) {
  const std::string text = StripComments(raw);
  std::set<std::string> aliases;
  static const std::regex aliasDecl(R"(using\s+(\w+)\s*=\s*std::function<)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), aliasDecl); it != std::sregex_iterator(); ++it)
    aliases.insert((*it)[1].str());

  struct Scope {
    std::string name;
    int depth;
  };
  std::vector<Scope> scopes;
  static const std::regex classHead(R"(^(class|struct)\s+(\w+)[^;{()]*\{)");
  int depth = 0;
  int paren = 0;
  std::string stmt;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool wordStart = i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_');
    std::smatch m;
    if (wordStart && (c == 'c' || c == 's')) {
      const std::string tail = text.substr(i, 400);
      if (std::regex_search(tail, m, classHead)) {
        std::string name = m[2].str();
        if (!scopes.empty() && !scopes.back().name.empty()) name = scopes.back().name + "::" + name;
        i += static_cast<size_t>(m.length(0)) - 1;
        ++depth;
        scopes.push_back({name, depth});
        stmt.clear();
        continue;
      }
    }
    if (c == '(') ++paren;
    if (c == ')') --paren;
    if (c == '{') {
      ++depth;
      // A function body or an initialiser: its own statements are not members.
      if (scopes.empty() || scopes.back().depth != depth - 1 || paren > 0) {
        stmt += c;
        continue;
      }
      scopes.push_back({"", depth});
      stmt.clear();
      continue;
    }
    if (c == '}') {
      if (!scopes.empty() && scopes.back().depth == depth) {
        scopes.pop_back();
        stmt.clear();
      } else {
        stmt += c;
      }
      --depth;
      continue;
    }
    if (c == ';' && paren == 0) {
      if (!scopes.empty() && !scopes.back().name.empty() && scopes.back().depth == depth) {
        bool isStatic = false;
        std::string s = stmt;
        for (const char* access : {"public:", "private:", "protected:"})
          for (size_t p; (p = s.find(access)) != std::string::npos;) s.erase(0, p + std::string(access).size());
        const std::string name = FunctionMemberName(s, aliases, &isStatic);
        const std::string& owner = scopes.back().name;
        const std::string shortName = owner.substr(owner.rfind(':') == std::string::npos ? 0 : owner.rfind(':') + 1);
        if (!name.empty()) {
          if (isStatic)
            out.statics.insert(owner + "::" + name);
          else if (IsSeamStructName(shortName))
            out.structs[owner].push_back(name);
        }
      }
      stmt.clear();
      continue;
    }
    stmt += c;
  }
}

// Every header under `root` but the tests' own support files.
inline Seams ScanTree(const std::filesystem::path& root) {
  Seams out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::filesystem::path& p = entry.path();
    if (p.extension() != ".h" || p.filename().string().find("test_support") != std::string::npos) continue;
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    ScanHeader(text.str(), out);
  }
  return out;
}

}  // namespace seam_scan
