#pragma once
// Reads the sources for the provider interfaces (a class with a static
// Install and virtual operations, which a lower area declares and a higher
// area fills) and for the classes that implement them, so the assembly test
// learns of a new operation without being told. An implementation is any
// class deriving from the interface but the neutral one its slot names
// (QVProviderSlot<Interface, Neutral>) and those built on QVNeutralLog.
// Operations are told apart by name, parameter types and const. Comments
// are skipped; the sources are this tree's own, in its own style.

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "client/startup/assembly_scan_test_support.h"

namespace provider_scan {

struct ClassInfo {
  std::string name;
  std::vector<std::string> bases;
  std::set<std::string> virtuals;   // operations declared virtual (destructors left out)
  std::set<std::string> overrides;  // operations declared override or final
  bool hasInstall = false;
};

struct Scan {
  std::vector<ClassInfo> classes;
  std::set<std::string> neutrals;  // the fallbacks the provider slots name
};

inline std::string Squeeze(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(0, 1);
  return out;
}

// Splits at the commas outside brackets.
inline std::vector<std::string> SplitTopLevel(const std::string& text) {
  std::vector<std::string> out;
  int depth = 0;
  std::string cur;
  for (char c : text) {
    if (c == '<' || c == '(' || c == '[' || c == '{') ++depth;
    if (c == '>' || c == ')' || c == ']' || c == '}') --depth;
    if (c == ',' && depth == 0) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!Squeeze(cur).empty()) out.push_back(cur);
  return out;
}

// A parameter's type without its name, default, spaces and qualifiers
// ("const protocol::Card& card" and "const Card&" read "constCard&").
inline std::string ParamType(std::string param) {
  int depth = 0;
  for (size_t i = 0; i < param.size(); ++i) {
    const char c = param[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (c == '=' && depth == 0) {
      param.resize(i);
      break;
    }
  }
  param = Squeeze(param);
  static const std::set<std::string> plain = {"int", "char", "long", "short", "double", "float", "bool", "unsigned", "signed"};
  static const std::regex named(R"(^(.*[^\w:])(\w+)$)");
  std::smatch m;
  if (std::regex_match(param, m, named) && !plain.count(m[2].str())) {
    const std::string type = Squeeze(m[1].str());
    if (!type.empty() && type != "const" && !plain.count(type)) param = type;
  }
  static const std::regex qualifier(R"(\b\w+::)");
  param = std::regex_replace(param, qualifier, "");
  std::string out;
  for (char c : param)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// One member statement of a class body (the text before its ";" or body):
// the operation's key "Name(T1,T2) const" and what it is declared as.
inline void ReadMember(std::string stmt, ClassInfo& cls) {
  for (const char* access : {"public:", "private:", "protected:"})
    for (size_t p; (p = stmt.find(access)) != std::string::npos;) stmt.erase(0, p + std::string(access).size());
  stmt = Squeeze(stmt);
  if (stmt.find('(') == std::string::npos) return;
  if (stmt.rfind("static void Install(", 0) == 0) cls.hasInstall = true;
  // The parameter list: the first "(" outside template brackets.
  int angle = 0;
  size_t open = std::string::npos;
  for (size_t i = 0; i < stmt.size(); ++i) {
    if (stmt[i] == '<') ++angle;
    if (stmt[i] == '>') --angle;
    if (stmt[i] == '(' && angle == 0) {
      open = i;
      break;
    }
  }
  if (open == std::string::npos) return;
  size_t nameEnd = open;
  while (nameEnd > 0 && stmt[nameEnd - 1] == ' ') --nameEnd;
  size_t nameStart = nameEnd;
  while (nameStart > 0 && (std::isalnum(static_cast<unsigned char>(stmt[nameStart - 1])) || stmt[nameStart - 1] == '_' ||
                           stmt[nameStart - 1] == '~'))
    --nameStart;
  const std::string name = stmt.substr(nameStart, nameEnd - nameStart);
  if (name.empty() || name[0] == '~' || name == cls.name) return;
  static const std::regex virtualWord(R"(\bvirtual\b)");
  const bool isVirtual = std::regex_search(stmt.substr(0, nameStart), virtualWord);
  int depth = 0;
  size_t close = open;
  for (; close < stmt.size(); ++close) {
    if (stmt[close] == '(') ++depth;
    if (stmt[close] == ')' && --depth == 0) break;
  }
  if (close >= stmt.size()) return;
  std::string key = name + "(";
  bool first = true;
  for (const std::string& p : SplitTopLevel(stmt.substr(open + 1, close - open - 1))) {
    const std::string t = ParamType(p);
    if (t.empty() || t == "void") continue;
    key += (first ? "" : ",") + t;
    first = false;
  }
  key += ")";
  const std::string tail = " " + stmt.substr(close + 1) + " ";
  static const std::regex isConst(R"(^\s*const\b)");
  if (std::regex_search(tail, isConst)) key += " const";
  static const std::regex overriding(R"(\b(override|final)\b)");
  if (isVirtual) cls.virtuals.insert(key);
  if (std::regex_search(tail, overriding)) cls.overrides.insert(key);
}

// The classes of one source text, with the members of their own bodies
// (nested classes are read as classes of their own).
inline void ScanText(const std::string& raw, Scan& out) {
  const std::string text = assembly_scan::StripComments(raw);
  static const std::regex slot(R"(QVProviderSlot<\s*(const\s+)?\w+\s*,\s*(\w+)\s*>)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), slot); it != std::sregex_iterator(); ++it)
    out.neutrals.insert((*it)[2].str());
  static const std::regex head(R"(^(class|struct)\s+(\w+)(\s+final)?\s*(:\s*([^{;()]*))?\{)");
  for (size_t i = 0; i < text.size(); ++i) {
    const bool wordStart = i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_');
    if (!wordStart || (text.compare(i, 6, "class ") != 0 && text.compare(i, 7, "struct ") != 0)) continue;
    const std::string window = text.substr(i, 600);
    std::smatch m;
    if (!std::regex_search(window, m, head)) continue;
    ClassInfo cls;
    cls.name = m[2].str();
    for (const std::string& base : SplitTopLevel(m[5].str())) {
      std::string b = Squeeze(base);
      for (const char* word : {"public ", "protected ", "private ", "virtual "})
        if (b.rfind(word, 0) == 0) b.erase(0, std::string(word).size());
      if (!b.empty()) cls.bases.push_back(b);
    }
    // The body: statements at its own level, function bodies skipped.
    size_t at = i + static_cast<size_t>(m.length(0));
    int depth = 0;
    int paren = 0;
    std::string stmt;
    for (; at < text.size(); ++at) {
      const char c = text[at];
      if (c == '(') ++paren;
      if (c == ')') --paren;
      if (c == '{') {
        if (depth == 0 && paren == 0) ReadMember(stmt, cls);
        ++depth;
        continue;
      }
      if (c == '}') {
        if (depth == 0) break;
        if (--depth == 0) stmt.clear();
        continue;
      }
      if (depth > 0) continue;
      if (c == ';' && paren == 0) {
        ReadMember(stmt, cls);
        stmt.clear();
        continue;
      }
      stmt += c;
    }
    out.classes.push_back(std::move(cls));
  }
}

inline Scan ScanTree(const std::vector<std::filesystem::path>& roots) {
  Scan out;
  for (const auto& root : roots)
    for (const auto& [path, text] : assembly_scan::Sources(root)) ScanText(text, out);
  return out;
}

// Interface name -> for each implementation, the interface's operations it
// leaves to the interface's own answer.
inline std::map<std::string, std::map<std::string, std::set<std::string>>> KeptDefaults(const Scan& scan) {
  std::map<std::string, const ClassInfo*> byName;
  for (const ClassInfo& c : scan.classes) byName.emplace(c.name, &c);
  auto isNeutral = [&](const ClassInfo& c) {
    if (scan.neutrals.count(c.name)) return true;
    for (const std::string& b : c.bases)
      if (b == "QVNeutralLog") return true;
    return false;
  };
  // What a class and the scanned classes between it and `iface` override.
  std::function<bool(const ClassInfo&, const std::string&, std::set<std::string>&)> collect =
      [&](const ClassInfo& c, const std::string& iface, std::set<std::string>& ops) {
        bool reaches = false;
        for (const std::string& b : c.bases) {
          if (b == iface) {
            reaches = true;
          } else if (auto it = byName.find(b); it != byName.end() && it->second != &c) {
            reaches = collect(*it->second, iface, ops) || reaches;
          }
        }
        if (reaches) ops.insert(c.overrides.begin(), c.overrides.end());
        return reaches;
      };
  std::map<std::string, std::map<std::string, std::set<std::string>>> out;
  for (const ClassInfo& iface : scan.classes) {
    if (!iface.hasInstall || iface.virtuals.empty()) continue;
    auto& impls = out[iface.name];
    for (const ClassInfo& c : scan.classes) {
      if (&c == &iface || isNeutral(c)) continue;
      std::set<std::string> ops;
      if (!collect(c, iface.name, ops)) continue;
      std::set<std::string>& kept = impls[c.name];
      for (const std::string& op : iface.virtuals)
        if (!ops.count(op)) kept.insert(op);
    }
  }
  return out;
}

}  // namespace provider_scan
