#pragma once
// Reads the client's and the platform layer's headers for the seams they
// declare, so the assembly test learns of a new one without being told: the
// std::function members of every struct or class named ...Hooks, ...Services,
// ...Sources, ...Environment or ...Seams ("AreaHooks.member",
// "Owner::Hooks.member") and of any other struct a static holds,
// hands out by reference or takes in a setter ("Owner::Environment.member");
// every static std::function member and static function pointer of a class
// ("Owner::s_member"), aliases included; every static accessor
// answering a function by reference; and every static setter of a function
// kept out of sight ("Owner::SetSource"). Comments are skipped;
// the headers are this tree's own, in its own style.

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
  // Static std::function members and static function pointers.
  std::set<std::string> statics;
  // Static setters of a function kept where only the class sees it
  // ("Owner::SetSource").
  std::set<std::string> setters;
  // Static accessors answering a function by reference
  // ("QVRiskerItemSlot::OpenChestView").
  std::set<std::string> accessors;

  // While scanning: structs of other names with function members, and the
  // types static accessors, setters and members hold (owner, type).
  std::map<std::string, std::vector<std::string>> candidates;
  std::set<std::pair<std::string, std::string>> held;
};

// A type as written, without const, references and spaces at its ends.
inline std::string BareType(std::string type) {
  static const std::regex edges(R"(^\s*(const\s+)?|\s*&?\s*$)");
  return std::regex_replace(type, edges, "");
}

inline bool IsFunctionType(const std::string& type, const std::set<std::string>& aliases) {
  return type.rfind("std::function<", 0) == 0 || aliases.count(type) > 0;
}

// What a class-level declaration says beyond plain members: a static
// function pointer, a setter or accessor of a function, or a static that
// holds a struct (a seam struct when that struct has function members).
inline void ScanStaticDeclaration(std::string stmt, const std::string& owner, const std::set<std::string>& aliases,
                                  Seams& out) {
  // A macro line without its own semicolon runs into the next declaration.
  static const std::regex macro(R"(^\s*[A-Z][A-Z0-9_]*\s*\([^)]*\)\s*)");
  for (std::smatch m; std::regex_search(stmt, m, macro);) stmt = stmt.substr(static_cast<size_t>(m.length(0)));
  static const std::regex pointer(R"(^\s*static\s+(inline\s+)?[^;()]*\(\s*\*\s*(\w+)\s*\)\s*\([^;]*\)\s*(=[^;]*|\{[^;]*\})?\s*$)");
  static const std::regex setter(R"(^\s*static\s+void\s+(Set\w+)\s*\(\s*(.+?)\s+\w+\s*\)\s*$)");
  static const std::regex accessor(R"(^\s*static\s+(inline\s+)?(.+?)\s*&\s*(\w+)\s*\(\s*\)\s*(const\s*)?$)");
  static const std::regex holder(R"(^\s*static\s+(inline\s+)?(\w+(::\w+)*)\s+(\w+)\s*(=[^;]*|\{[^;]*\})?\s*$)");
  std::smatch m;
  if (stmt.find("static") == std::string::npos) return;
  if (std::regex_search(stmt, m, pointer)) {
    out.statics.insert(owner + "::" + m[2].str());
  } else if (std::regex_search(stmt, m, setter)) {
    const std::string type = BareType(m[2].str());
    if (IsFunctionType(type, aliases)) out.setters.insert(owner + "::" + m[1].str());
    else out.held.insert({owner, type});
  } else if (std::regex_search(stmt, m, accessor)) {
    const std::string type = BareType(m[2].str());
    if (IsFunctionType(type, aliases)) out.accessors.insert(owner + "::" + m[3].str());
    else out.held.insert({owner, type});
  } else if (std::regex_search(stmt, m, holder)) {
    out.held.insert({owner, m[2].str()});
  }
}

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
  static const std::regex aliasDecl(R"(using\s+(\w+)\s*=\s*(std::function<|[^;()]*\(\s*\*\s*\)\s*\())");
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
    if (wordStart && (text.compare(i, 6, "class ") == 0 || text.compare(i, 7, "struct ") == 0)) {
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
      if (!scopes.back().name.empty()) {
        std::string head = stmt;
        for (const char* access : {"public:", "private:", "protected:"})
          for (size_t p; (p = head.find(access)) != std::string::npos;) head.erase(0, p + std::string(access).size());
        ScanStaticDeclaration(head, scopes.back().name, aliases, out);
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
        // Most statements are plain members: only those that can be seams go through the patterns.
        bool named = s.find("std::function") != std::string::npos;
        for (const std::string& a : aliases) named = named || s.find(a) != std::string::npos;
        if (!named && s.find("static") == std::string::npos) {
          stmt.clear();
          continue;
        }
        const std::string name = named ? FunctionMemberName(s, aliases, &isStatic) : std::string();
        const std::string& owner = scopes.back().name;
        const std::string shortName = owner.substr(owner.rfind(':') == std::string::npos ? 0 : owner.rfind(':') + 1);
        if (!name.empty()) {
          if (isStatic)
            out.statics.insert(owner + "::" + name);
          else if (IsSeamStructName(shortName))
            out.structs[owner].push_back(name);
          else if (name.back() != '_')  // a private member, reached through its class's own setter
            out.candidates[owner].push_back(name);
        } else {
          ScanStaticDeclaration(s, owner, aliases, out);
        }
      }
      stmt.clear();
      continue;
    }
    stmt += c;
  }
}

// Every header under the roots but the tests' own support files. A struct
// of any name is a seam struct when a static holds it, hands it out by
// reference or takes it in a setter: its function members are then global.
inline Seams ScanTree(const std::vector<std::filesystem::path>& roots) {
  Seams out;
  for (const auto& root : roots)
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::filesystem::path& p = entry.path();
      if (p.extension() != ".h" || p.filename().string().find("test_support") != std::string::npos) continue;
      std::ifstream in(p);
      std::stringstream text;
      text << in.rdbuf();
      ScanHeader(text.str(), out);
    }
  for (const auto& [owner, type] : out.held) {
    // A reply table a store hands out holds that store's own handlers, set
    // by the store itself: not a seam another area fills.
    if (type == "QVReplyTable") continue;
    for (const std::string& name : {owner + "::" + type, type}) {
      auto it = out.candidates.find(name);
      if (it == out.candidates.end()) continue;
      out.structs[name] = it->second;
      break;
    }
  }
  return out;
}

inline Seams ScanTree(const std::filesystem::path& root) { return ScanTree(std::vector<std::filesystem::path>{root}); }

}  // namespace seam_scan
