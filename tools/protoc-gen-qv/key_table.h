#pragma once
// The message key table: every protocol class in ascending order of its name,
// compared character by character with letters folded to one case (digits
// before letters; a prefix before the longer name). A class's key is its
// position.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace qvgen {

// <0, 0 or >0 as `a` sorts before, with or after `b`.
inline int CompareKeyNames(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

inline bool IsIdentifier(std::string_view name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// Parses the table (one name a line; blank lines and surrounding spaces are
// ignored) and checks it. Gives an empty text when the table is sound, else
// what is wrong with it.
inline std::string ParseKeyTable(std::string_view text, std::vector<std::string>& names) {
  names.clear();
  std::size_t line_no = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++line_no;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    if (line.empty()) continue;
    if (!IsIdentifier(line)) return "line " + std::to_string(line_no) + ": \"" + std::string(line) + "\" is not a class name";
    if (!names.empty()) {
      const int order = CompareKeyNames(names.back(), line);
      if (order == 0) {
        return "line " + std::to_string(line_no) + ": \"" + std::string(line) + "\" repeats \"" + names.back() +
               "\" (names may not differ only in case)";
      }
      if (order > 0) {
        return "line " + std::to_string(line_no) + ": \"" + std::string(line) + "\" sorts before \"" +
               names.back() + "\"";
      }
    }
    names.emplace_back(line);
  }
  if (names.empty()) return "the key table is empty";
  return {};
}

// The config record key table: one name a line in the codec's own order (not
// sorted), nested records written Outer.Inner with Outer in the table too;
// lines starting with '#' are comments. Gives an empty text when the table is
// sound, else what is wrong with it.
inline std::string ParseConfigKeyTable(std::string_view text, std::vector<std::string>& names) {
  names.clear();
  std::vector<std::size_t> lines;
  std::size_t line_no = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view line = text.substr(0, eol);
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    ++line_no;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::string where = "line " + std::to_string(line_no) + ": \"" + std::string(line) + "\"";
    for (std::string_view rest = line;;) {
      const std::size_t dot = rest.find('.');
      if (!IsIdentifier(rest.substr(0, dot)) || rest.substr(0, dot).find('_') != std::string_view::npos) {
        return where + " is not a record name (identifiers without '_', joined by '.')";
      }
      if (dot == std::string_view::npos) break;
      rest = rest.substr(dot + 1);
    }
    for (const std::string& n : names) {
      if (n == line) return where + " is in the table twice";
    }
    names.emplace_back(line);
    lines.push_back(line_no);
  }
  if (names.empty()) return "the key table is empty";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::size_t dot = names[i].rfind('.');
    if (dot == std::string::npos) continue;
    const std::string outer = names[i].substr(0, dot);
    bool found = false;
    for (const std::string& n : names) found = found || n == outer;
    if (!found) {
      return "line " + std::to_string(lines[i]) + ": \"" + names[i] + "\" is nested in \"" + outer +
             "\", which is not in the table";
    }
  }
  return {};
}

}  // namespace qvgen
