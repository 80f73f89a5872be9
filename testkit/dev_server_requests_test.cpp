// Every request id the client sends over HTTP has a handler in the dev
// server. The ids are read from the client's sources: the calls of HttpMgr's
// send functions and of the wrappers that pass an id parameter on to them,
// with the id written as a number, a ProtocolId name, a named constant of the
// file or an array of those. A site whose id cannot be read fails the test,
// so a new way of writing ids is never skipped silently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/dev_server.h"

namespace {

namespace fs = std::filesystem;

struct Source {
  std::string path;  // relative to the source root
  std::string text;  // comments and string literals blanked, offsets kept
};

// Comments and the insides of string and character literals become spaces,
// so a log text naming a send function is never read as a call.
std::string Blank(const std::string& in) {
  std::string out = in;
  size_t i = 0;
  const size_t n = in.size();
  auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < n; ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  while (i < n) {
    if (in.compare(i, 2, "//") == 0) {
      size_t end = in.find('\n', i);
      if (end == std::string::npos) end = n;
      blank(i, end);
      i = end;
    } else if (in.compare(i, 2, "/*") == 0) {
      size_t end = in.find("*/", i + 2);
      end = end == std::string::npos ? n : end + 2;
      blank(i, end);
      i = end;
    } else if (in[i] == 'R' && i + 1 < n && in[i + 1] == '"' && (i == 0 || !std::isalnum(static_cast<unsigned char>(in[i - 1])))) {
      size_t open = in.find('(', i);
      if (open == std::string::npos) break;
      const std::string close = ")" + in.substr(i + 2, open - i - 2) + "\"";
      size_t end = in.find(close, open);
      end = end == std::string::npos ? n : end + close.size();
      blank(i + 2, end - 1);
      i = end;
    } else if (in[i] == '"' || (in[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(in[i - 1]))))) {
      const char q = in[i];
      size_t k = i + 1;
      while (k < n && in[k] != q && in[k] != '\n') k += in[k] == '\\' ? 2 : 1;
      blank(i + 1, k);
      i = k + 1;
    } else {
      ++i;
    }
  }
  return out;
}

bool IdChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Identifiers(const std::string& expr) {
  std::vector<std::string> out;
  for (size_t i = 0; i < expr.size();) {
    if (IdChar(expr[i]) && !std::isdigit(static_cast<unsigned char>(expr[i]))) {
      size_t k = i;
      while (k < expr.size() && IdChar(expr[k])) ++k;
      out.push_back(expr.substr(i, k - i));
      i = k;
    } else if (IdChar(expr[i])) {
      while (i < expr.size() && IdChar(expr[i])) ++i;  // a number
    } else {
      ++i;
    }
  }
  return out;
}

// The arguments of the call whose '(' is at `open`: top-level comma pieces;
// `end` gets the offset past the ')'.
std::vector<std::string> Arguments(const std::string& text, size_t open, size_t* end = nullptr) {
  std::vector<std::string> args;
  int depth = 0;
  size_t start = open + 1;
  for (size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if (c == ')' || c == '}' || c == ']') {
      if (--depth == 0) {
        args.push_back(Trim(text.substr(start, i - start)));
        if (end) *end = i + 1;
        return args;
      }
    } else if (c == '<' && i > 0 && (IdChar(text[i - 1])) && text.compare(i - 1, 2, "<<") != 0 &&
               (i + 1 < text.size() && text[i + 1] != '<' && text[i + 1] != '=')) {
      // A template argument list (static_cast<int32_t>): its commas are its own.
      size_t close = text.find('>', i);
      size_t nextComma = text.find_first_of(",()", i);
      if (close != std::string::npos && (nextComma == std::string::npos || close < nextComma ||
                                         text[nextComma] != ','))
        i = close;
    } else if (c == ',' && depth == 1) {
      args.push_back(Trim(text.substr(start, i - start)));
      start = i + 1;
    }
  }
  if (end) *end = text.size();
  return args;
}

size_t LineOf(const std::string& text, size_t pos) {
  return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// Where a value written after `=` at `from` ends: at the first top-level
// ',' or ';', or at the bracket that closes its list.
size_t ValueEnd(const std::string& text, size_t from) {
  int depth = 0;
  size_t e = from;
  for (; e < text.size(); ++e) {
    const char c = text[e];
    if (c == '(' || c == '{' || c == '[') ++depth;
    else if ((c == ')' || c == '}' || c == ']') && depth-- == 0) break;
    else if ((c == ',' || c == ';') && depth == 0) break;
  }
  return e;
}

// The named constants and arrays a file defines: `kName = expr`,
// `kName{expr}`, `E_NAME = expr` (enumerators), `name[] = {a, b}`.
struct FileNames {
  std::map<std::string, std::vector<std::string>> constants;
  std::map<std::string, std::vector<std::string>> arrays;
};

FileNames NamesOf(const std::string& text) {
  FileNames names;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IdChar(text[i]) || (i > 0 && IdChar(text[i - 1]))) continue;
    size_t k = i;
    while (k < text.size() && IdChar(text[k])) ++k;
    const std::string name = text.substr(i, k - i);
    size_t j = k;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
    const bool constantName = (name.size() > 1 && name[0] == 'k' && std::isupper(static_cast<unsigned char>(name[1]))) ||
                              name.rfind("E_", 0) == 0;
    if (j < text.size() && text[j] == '[') {
      size_t close = text.find(']', j);
      size_t eq = close == std::string::npos ? close : text.find_first_not_of(" \t\n", close + 1);
      if (eq != std::string::npos && text[eq] == '=') eq = text.find_first_not_of(" \t\n", eq + 1);
      if (eq != std::string::npos && text[eq] == '{') {
        for (const std::string& element : Arguments(text, eq)) names.arrays[name].push_back(element);
        i = k - 1;
        continue;
      }
    }
    if (!constantName) {
      i = k - 1;
      continue;
    }
    if (j < text.size() && text[j] == '=' && (j + 1 >= text.size() || text[j + 1] != '=')) {
      const size_t e = ValueEnd(text, j + 1);
      names.constants[name].push_back(Trim(text.substr(j + 1, e - j - 1)));
    } else if (j < text.size() && text[j] == '{' && name[0] == 'k') {
      const std::vector<std::string> args = Arguments(text, j);
      if (args.size() == 1) names.constants[name].push_back(args[0]);
    }
    i = k - 1;
  }
  return names;
}

// The function whose body holds `pos`: its name, who may call it, its
// parameter list and where its body starts. A lambda given to a name
// (`hooks.send = [](int32_t id, ...) {`) counts as a function of that name.
struct Enclosing {
  std::string name;
  enum Reach { kFile, kIncluders, kAll } reach = kFile;
  std::vector<std::string> params;
  size_t bodyStart = 0;
  bool freeFunction = false;  // unqualified, in a .cpp
};

std::optional<Enclosing> EnclosingFunction(const std::string& text, size_t pos, bool header) {
  static const std::set<std::string> kNotFunctions = {"if", "for", "while", "switch", "catch", "return", "sizeof"};
  int depth = 0;  // closed blocks passed on the way back
  for (size_t i = pos; i-- > 0;) {
    if (text[i] == '}') {
      ++depth;
      continue;
    }
    if (text[i] != '{') continue;
    if (depth > 0) {
      --depth;
      continue;
    }
    size_t k = i;
    while (k > 0 && std::isspace(static_cast<unsigned char>(text[k - 1]))) --k;
    // Trailing qualifiers after the parameter list.
    for (bool again = true; again;) {
      again = false;
      for (std::string word : {"const", "override", "noexcept", "mutable", "final"})
        if (k >= word.size() && text.compare(k - word.size(), word.size(), word) == 0 &&
            (k == word.size() || !IdChar(text[k - word.size() - 1]))) {
          k -= word.size();
          while (k > 0 && std::isspace(static_cast<unsigned char>(text[k - 1]))) --k;
          again = true;
        }
    }
    if (k == 0 || text[k - 1] != ')') continue;
    int parens = 0;
    size_t open = k - 1;
    for (;; --open) {
      if (text[open] == ')') ++parens;
      else if (text[open] == '(' && --parens == 0) break;
      if (open == 0) return std::nullopt;
    }
    size_t nameEnd = open;
    while (nameEnd > 0 && std::isspace(static_cast<unsigned char>(text[nameEnd - 1]))) --nameEnd;
    Enclosing fn;
    fn.params = Arguments(text, open);
    fn.bodyStart = i;
    if (nameEnd > 0 && text[nameEnd - 1] == ']') {
      // A lambda: named when it is assigned (`x.name = [..](..) {`).
      size_t capture = text.rfind('[', nameEnd - 1);
      if (capture == std::string::npos) continue;
      size_t eq = capture;
      while (eq > 0 && std::isspace(static_cast<unsigned char>(text[eq - 1]))) --eq;
      if (eq == 0 || text[eq - 1] != '=' || (eq >= 2 && std::string("=!<>").find(text[eq - 2]) != std::string::npos))
        continue;
      size_t ne = eq - 1;
      while (ne > 0 && std::isspace(static_cast<unsigned char>(text[ne - 1]))) --ne;
      size_t ns = ne;
      while (ns > 0 && IdChar(text[ns - 1])) --ns;
      if (ns == ne) continue;
      fn.name = text.substr(ns, ne - ns);
      size_t before = ns;
      while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1]))) --before;
      const bool local = before >= 4 && text.compare(before - 4, 4, "auto") == 0;
      fn.reach = local ? Enclosing::kFile : Enclosing::kAll;
      return fn;
    }
    size_t nameStart = nameEnd;
    while (nameStart > 0 && IdChar(text[nameStart - 1])) --nameStart;
    fn.name = text.substr(nameStart, nameEnd - nameStart);
    if (fn.name.empty() || kNotFunctions.count(fn.name)) continue;  // a statement's block
    const bool qualified = nameStart >= 2 && text.compare(nameStart - 2, 2, "::") == 0;
    fn.reach = header || qualified ? Enclosing::kIncluders : Enclosing::kFile;
    fn.freeFunction = !header && !qualified;
    return fn;
  }
  return std::nullopt;
}

class Scanner {
 public:
  Scanner(const std::string& root, const std::vector<std::string>& folders) {
    ReadProtocolIds(root + "/client/net/protocol_id.h");
    for (const std::string& folder : folders)
      for (const auto& entry : fs::recursive_directory_iterator(root + "/" + folder)) {
        const std::string path = entry.path().string();
        const std::string rel = path.substr(root.size() + 1);
        const std::string file = entry.path().filename().string();
        if (!entry.is_regular_file()) continue;
        if (!(file.ends_with(".cpp") || file.ends_with(".h"))) continue;
        if (file.ends_with("_test.cpp") || file.find("test_support") != std::string::npos || file.ends_with("_test.h"))
          continue;
        // The send functions themselves.
        if (rel == "client/net/http_mgr.h" || rel == "client/net/qv_protocol.h" || rel == "client/net/qv_protocol.cpp")
          continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string raw = text.str();
        sources_.push_back({rel, Blank(raw)});
        names_.push_back(NamesOf(sources_.back().text));
        includes_.push_back(IncludesOf(raw));
      }
    for (size_t f = 0; f < sources_.size(); ++f) {
      byPath_[sources_[f].path] = f;
      for (const auto& [name, exprs] : names_[f].constants) globalConstants_[name].insert(f);
    }
  }

  std::map<int, std::set<std::string>> ids;
  std::vector<std::string> unresolved;

  void Run() {
    for (size_t f = 0; f < sources_.size(); ++f) {
      const std::string& text = sources_[f].text;
      for (const char* fn : {"HttpCmdRequest", "HttpCmdWaitingRequest", "HttpAllServeCmdRequest", "PackMsg", "PackEncoded"}) {
        const std::string word = fn;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
          if (at > 0 && IdChar(text[at - 1])) continue;
          size_t open = text.find_first_not_of(" \t\n", at + word.size());
          if (open == std::string::npos || text[open] != '(') continue;
          std::vector<std::string> args = Arguments(text, open);
          if (args.empty()) continue;
          // HttpCmdRequest(url, id, body, wait): a server URL comes first.
          std::string idArg = args[0];
          if ((idArg.find("Url") != std::string::npos || idArg.find("url") != std::string::npos) && args.size() > 1)
            idArg = args[1];
          Site(f, at, idArg, 0);
        }
      }
    }
  }

 private:
  // One id expression at `pos` of file `f`; a wrapper's parameter is
  // followed to the wrapper's callers.
  void Site(size_t f, size_t pos, const std::string& expr, int depth) {
    const std::string where = sources_[f].path + ":" + std::to_string(LineOf(sources_[f].text, pos));
    std::set<int> found;
    if (Resolve(f, expr, found, 0)) {
      for (int id : found) ids[id].insert(where);
      return;
    }
    const bool header = sources_[f].path.ends_with(".h");
    std::optional<Enclosing> fn = EnclosingFunction(sources_[f].text, pos, header);
    if (fn && fn->freeFunction) {
      // A free function its header declares is called from the header's includers.
      auto own = byPath_.find(Stem(f) + ".h");
      if (own != byPath_.end() && sources_[own->second].text.find(fn->name + "(") != std::string::npos)
        fn->reach = Enclosing::kIncluders;
    }
    const std::vector<std::string> tokens = Identifiers(expr);
    if (fn && !tokens.empty()) {
      for (size_t index = 0; index < fn->params.size(); ++index) {
        const std::vector<std::string> decl = Identifiers(fn->params[index]);
        if (decl.empty() || std::find(tokens.begin(), tokens.end(), decl.back()) == tokens.end()) continue;
        if (depth < 4 && Callers(f, *fn, index, depth)) return;
        unresolved.push_back(where + ": " + expr + " (parameter of " + fn->name + ", no caller read)");
        return;
      }
      // A local value (a choice between ids, a table's entry): the ids its
      // function names before the send.
      const std::string body = sources_[f].text.substr(fn->bodyStart, pos - fn->bodyStart);
      for (const std::string& token : Identifiers(body))
        if (auto it = protocolIds_.find(token); it != protocolIds_.end()) found.insert(it->second);
      if (!found.empty()) {
        for (int id : found) ids[id].insert(where);
        return;
      }
    }
    if (FieldIds(expr, found)) {
      for (int id : found) ids[id].insert(where);
      return;
    }
    unresolved.push_back(where + ": " + expr);
  }

  // A field of a settings value (`setup_.listId`): the ids that designated
  // initializers (`.listId = ...`) give that field anywhere in the sources.
  bool FieldIds(const std::string& expr, std::set<int>& out) {
    size_t dot = expr.find_last_of('.');
    const size_t arrow = expr.rfind("->");
    if (arrow != std::string::npos && (dot == std::string::npos || arrow + 1 > dot)) dot = arrow + 1;
    if (dot == std::string::npos) return false;
    size_t end = dot + 1;
    while (end < expr.size() && IdChar(expr[end])) ++end;
    const std::string field = expr.substr(dot + 1, end - dot - 1);
    if (field.empty() || Trim(expr.substr(end)).find_first_not_of(')') != std::string::npos) return false;
    bool any = false;
    for (size_t f = 0; f < sources_.size(); ++f) {
      const std::string& text = sources_[f].text;
      const std::string key = "." + field;
      for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const size_t after = at + key.size();
        if ((at > 0 && (IdChar(text[at - 1]) || text[at - 1] == ')' || text[at - 1] == ']')) ||
            (after < text.size() && IdChar(text[after])))
          continue;
        size_t eq = text.find_first_not_of(" \t\n", after);
        if (eq == std::string::npos || text[eq] != '=' || (eq + 1 < text.size() && text[eq + 1] == '=')) continue;
        const size_t stop = ValueEnd(text, eq + 1);
        any = Resolve(f, text.substr(eq + 1, stop - eq - 1), out, 0) || any;
      }
    }
    return any;
  }

  // The calls of a wrapper: each gives its argument at `index`.
  bool Callers(size_t defFile, const Enclosing& fn, size_t index, int depth) {
    bool any = false;
    // The header a caller must see: the defining file itself, or its own header.
    std::set<std::string> declaring = {sources_[defFile].path};
    if (!sources_[defFile].path.ends_with(".h")) declaring.insert(Stem(defFile) + ".h");
    for (size_t f = 0; f < sources_.size(); ++f) {
      if (f != defFile) {
        if (fn.reach == Enclosing::kFile) continue;
        if (fn.reach == Enclosing::kIncluders) {
          const std::set<std::string>& seen = Reached(f);
          if (std::none_of(declaring.begin(), declaring.end(), [&](const std::string& h) { return seen.count(h) > 0; }))
            continue;
        }
      }
      const std::string& text = sources_[f].text;
      for (size_t at = text.find(fn.name); at != std::string::npos; at = text.find(fn.name, at + 1)) {
        if ((at > 0 && IdChar(text[at - 1])) || (at + fn.name.size() < text.size() && IdChar(text[at + fn.name.size()])))
          continue;
        size_t open = text.find_first_not_of(" \t\n", at + fn.name.size());
        if (open == std::string::npos || text[open] != '(') continue;
        size_t end = 0;
        std::vector<std::string> args = Arguments(text, open, &end);
        size_t next = text.find_first_not_of(" \t\n", end);
        // Its own definition or declaration, not a call.
        if (f == defFile && open < fn.bodyStart && fn.bodyStart - open < 400 &&
            text.find_first_not_of(" \t\n", end) <= fn.bodyStart)
          continue;
        if (next != std::string::npos && (text[next] == '{' || text[next] == ';') && LooksLikeDeclaration(args)) continue;
        if (index >= args.size()) continue;
        any = true;
        Site(f, at, args[index], depth + 1);
      }
    }
    return any;
  }

  static bool LooksLikeDeclaration(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
      std::vector<std::string> words = Identifiers(a);
      if (words.size() >= 2 && a.find_first_of("(){}") == std::string::npos &&
          std::isalpha(static_cast<unsigned char>(a.back())))
        return a.find(' ') != std::string::npos;
    }
    return false;
  }

  // The ids of an expression; false when it names none.
  bool Resolve(size_t f, const std::string& expr, std::set<int>& out, int depth) {
    if (depth > 6) return false;
    const std::string e = Trim(expr);
    if (!e.empty() && std::all_of(e.begin(), e.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
      out.insert(std::stoi(e));
      return true;
    }
    const std::vector<std::string> tokens = Identifiers(e);
    for (const std::string& token : tokens)
      if (auto arr = names_[f].arrays.find(token); arr != names_[f].arrays.end()) {
        bool any = false;
        for (const std::string& element : arr->second) any = Resolve(f, element, out, depth + 1) || any;
        return any;
      }
    bool any = false;
    for (const std::string& token : tokens) {
      if (auto it = protocolIds_.find(token); it != protocolIds_.end()) {
        out.insert(it->second);
        any = true;
        continue;
      }
      for (size_t owner : ConstantOwners(f, token))
        for (const std::string& value : names_[owner].constants.at(token)) any = Resolve(owner, value, out, depth + 1) || any;
    }
    return any;
  }

  // Where a constant is defined: the file itself, else its header, else
  // every file that defines it.
  std::vector<size_t> ConstantOwners(size_t f, const std::string& name) {
    if (names_[f].constants.count(name)) return {f};
    auto it = globalConstants_.find(name);
    if (it == globalConstants_.end()) return {};
    const std::string stem = Stem(f);
    for (size_t owner : it->second)
      if (sources_[owner].path == stem + ".h") return {owner};
    return {it->second.begin(), it->second.end()};
  }

  std::string Stem(size_t f) const { return sources_[f].path.substr(0, sources_[f].path.find_last_of('.')); }

  static std::vector<std::string> IncludesOf(const std::string& raw) {
    std::vector<std::string> out;
    std::istringstream lines(raw);
    std::string line;
    while (std::getline(lines, line)) {
      const std::string t = Trim(line);
      if (t.rfind("#include \"", 0) != 0) continue;
      size_t end = t.find('"', 10);
      if (end != std::string::npos) out.push_back(t.substr(10, end - 10));
    }
    return out;
  }

  // Every scanned file `f` includes, directly or through others.
  const std::set<std::string>& Reached(size_t f) {
    if (auto it = reached_.find(f); it != reached_.end()) return it->second;
    std::set<std::string>& seen = reached_[f];
    std::vector<size_t> todo = {f};
    while (!todo.empty()) {
      const size_t at = todo.back();
      todo.pop_back();
      for (const std::string& inc : includes_[at])
        if (seen.insert(inc).second)
          if (auto it = byPath_.find(inc); it != byPath_.end()) todo.push_back(it->second);
    }
    return seen;
  }

  void ReadProtocolIds(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      size_t x = line.find("X(");
      if (x == std::string::npos) continue;
      size_t comma = line.find(',', x);
      size_t close = line.find(')', x);
      if (comma == std::string::npos || close == std::string::npos || close < comma) continue;
      const std::string name = Trim(line.substr(x + 2, comma - x - 2));
      const std::string value = Trim(line.substr(comma + 1, close - comma - 1));
      if (name.empty() || value.empty() || !std::isdigit(static_cast<unsigned char>(value[0]))) continue;
      protocolIds_[name] = std::stoi(value);
    }
  }

  std::vector<Source> sources_;
  std::vector<FileNames> names_;
  std::vector<std::vector<std::string>> includes_;
  std::map<std::string, size_t> byPath_;
  std::map<size_t, std::set<std::string>> reached_;
  std::map<std::string, std::set<size_t>> globalConstants_;
  std::map<std::string, int> protocolIds_;
};

// Ids the client sends that no dev-server handler needs to answer, each with
// its reason. Keep it short: a request the client sends is one the dev
// server should answer.
const std::map<int, std::string>& Waivers() {
  static const std::map<int, std::string> kWaivers = {};
  return kWaivers;
}

TEST(DevServerRequests, EveryRequestTheClientSendsHasAHandler) {
  Scanner scan(QV_SOURCE_DIR, {"client", "app"});
  scan.Run();
  EXPECT_TRUE(scan.unresolved.empty()) << "send sites whose request id could not be read:\n" << [&] {
    std::string all;
    for (const std::string& s : scan.unresolved) all += "  " + s + "\n";
    return all;
  }();
  // The scan itself: a few ids written in each of the ways the client writes them.
  for (int id : {1005, 1202, 6604, 1426, 7201, 6301, 16002, 10002})
    EXPECT_TRUE(scan.ids.count(id)) << "the scan misses request " << id;

  testkit::DevServer dev;
  std::string missing;
  for (const auto& [id, sites] : scan.ids) {
    if (dev.Serves(id) || Waivers().count(id)) continue;
    missing += "  " + std::to_string(id) + " (" + *sites.begin() + ")\n";
  }
  EXPECT_TRUE(missing.empty()) << "requests the client sends without a dev-server handler:\n" << missing;
  std::printf("%zu request ids read from the client\n", scan.ids.size());
}

// The handlers of the dev server that answer without looking at the asking
// account ("file: handler"), each with its reason. Every other handler reads
// or changes the account it is given (a reply built with Reply(acc, ...) alone
// only orders its frames): an answer that ignores the account shows each
// stock trainer the same thing.
const std::map<std::string, std::string>& AccountFree() {
  static const std::map<std::string, std::string> kFree = {
      {"dev_arena.cpp: Bare", "the plain success of an arena step whose state the callers change before it"},
      {"dev_city.cpp: empty", "6301 only asks the sign-in window to open; its state comes with the login data"},
      {"dev_friends.cpp: SearchRing", "a ring is looked up by its id among all rooms"},
      {"dev_friends.cpp: RingReady", "the room's ready state is pushed by the real-time handler that replaces it"},
      {"dev_friends.cpp: OtherCity", "another trainer's city, by the id asked for"},
      {"dev_social.cpp: ShownCreature", "another trainer's creature, by the owner asked for"},
  };
  return kFree;
}

// Each definition of a handler's shape, (DevServer&, DevAccount& name,
// const ReceivedRequest&), whose body never names its account but in Reply(.
std::set<std::string> HandlersIgnoringTheAccount(const fs::path& root) {
  static const std::regex shape(
      R"(\(\s*DevServer&\s*\w*\s*,\s*(?:const\s+)?DevAccount&\s*(\w*)\s*,\s*const\s+ReceivedRequest&\s*\w*\s*\)\s*(?:->\s*\w+\s*)?\{)");
  static const std::regex named(R"((?:ScriptReply|auto)\s+(\w+)\s*=?\s*(?:\[[^\]]*\])?\s*$)");
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(root / "testkit")) {
    const std::string file = entry.path().filename().string();
    if (entry.path().extension() != ".cpp" || file.find("_test") != std::string::npos) continue;
    std::ifstream in(entry.path());
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = Blank(all.str());
    for (std::sregex_iterator it(text.begin(), text.end(), shape), stop; it != stop; ++it) {
      const size_t open = static_cast<size_t>(it->position(0) + it->length(0)) - 1;
      size_t close = open;
      for (int depth = 0; close < text.size(); ++close) {
        if (text[close] == '{') ++depth;
        if (text[close] == '}' && --depth == 0) break;
      }
      const std::string body = text.substr(open, close - open);
      const std::string account = (*it)[1].str();
      bool reads = false;
      if (!account.empty()) {
        const std::regex use("\\b" + account + "\\b");
        for (std::sregex_iterator u(body.begin(), body.end(), use), end; u != end && !reads; ++u) {
          std::string before = body.substr(0, static_cast<size_t>(u->position(0)));
          while (!before.empty() && std::isspace(static_cast<unsigned char>(before.back()))) before.pop_back();
          reads = !(before.size() >= 6 && before.compare(before.size() - 6, 6, "Reply(") == 0);
        }
      }
      if (reads) continue;
      // The handler's name: the function or the variable the lambda is kept in.
      const size_t lineStart = text.rfind('\n', static_cast<size_t>(it->position(0))) + 1;
      const std::string head = text.substr(lineStart, static_cast<size_t>(it->position(0)) - lineStart);
      std::smatch m;
      out.insert(file + ": " + (std::regex_search(head, m, named) ? m[1].str() : "line " + std::to_string(
                                                                         std::count(text.begin(), text.begin() + it->position(0), '\n') + 1)));
    }
  }
  return out;
}

TEST(DevServerRequests, EveryHandlerAnswersByTheAskingAccount) {
  const std::set<std::string> found = HandlersIgnoringTheAccount(QV_SOURCE_DIR);
  for (const std::string& h : found)
    EXPECT_TRUE(AccountFree().count(h)) << h << " answers without looking at the account that asks";
  for (const auto& [h, why] : AccountFree())
    EXPECT_TRUE(found.count(h)) << h << " reads its account now, or is gone: remove it (" << why << ")";
}

}  // namespace
