#include "tools/qv-include-check/include_rule.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace qv::include_rule {
namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, '\t')) parts.push_back(part);
  return parts;
}

std::string Key(const fs::path& p) { return p.lexically_normal().generic_string(); }

// "foo.pb.h" and "foo.pb.cc" share the stem "foo".
std::string BareStem(const fs::path& p) {
  std::string name = p.filename().string();
  return name.substr(0, name.find('.'));
}

bool IsLibrary(const std::string& type) {
  return type == "STATIC_LIBRARY" || type == "SHARED_LIBRARY" || type == "OBJECT_LIBRARY" ||
         type == "INTERFACE_LIBRARY" || type == "MODULE_LIBRARY";
}

constexpr std::string_view kTapOwner = "platform/uikit/";
constexpr std::string_view kTapSet = "->" "onClick =";  // split, so these lines are not one
constexpr std::string_view kButtonTapSet = "onClick" ".Set(";

bool IsTestHeader(const fs::path& p) { return p.filename().string().find("_test") != std::string::npos; }

// Folders of plain rules: whatever their target links, their files (tests
// aside) include no header of the barred targets and, of the engine, only its
// plain helpers, never a scene object; and their headers form no include
// circle among themselves.
struct PlainFolder {
  std::string_view folder;
  std::vector<std::string_view> barredTargets;
};
const std::vector<PlainFolder>& PlainFolders() {
  static const std::vector<PlainFolder> folders{
      {"client/battle/rules/", {"qv_uikit", "qv_tween", "qv_ui", "qv_net", "qv_app"}},
  };
  return folders;
}
// A folder in layers, each a sub-folder with its floor: a file (tests aside)
// includes no header of a higher floor, nor one of the folder's own files
// above every layer (its entry and installer).
struct LayeredFolder {
  std::string_view folder;
  std::vector<std::pair<std::string_view, int>> layers;  // sub-folder, floor
};
const std::vector<LayeredFolder>& LayeredFolders() {
  static const std::vector<LayeredFolder> folders{
      {"client/battle/", {{"rules/", 0}, {"state/", 1}, {"flow/", 2}, {"presentation/", 3}}},
  };
  return folders;
}
// The floor and name of a file's layer; none outside a layered folder, the
// top for one of the folder's own files outside its layers.
struct Floor {
  const LayeredFolder* folder = nullptr;
  int floor = 0;
  std::string_view layer;
};
Floor FloorOf(const std::string& shown) {
  for (const auto& f : LayeredFolders()) {
    if (!shown.starts_with(f.folder)) continue;
    const std::string_view rest = std::string_view(shown).substr(f.folder.size());
    for (const auto& [layer, floor] : f.layers)
      if (rest.starts_with(layer)) return {&f, floor, layer};
    return {&f, std::numeric_limits<int>::max(), {}};
  }
  return {};
}

constexpr std::string_view kEngineFolder = "platform/engine/";
// The engine's headers that hold no scene object, time or frame.
constexpr std::string_view kPlainEngineHeaders[] = {"log.h", "vector_math.h", "random.h", "block_pool.h"};

const PlainFolder* PlainFolderOf(const std::string& shown) {
  for (const auto& f : PlainFolders())
    if (shown.starts_with(f.folder)) return &f;
  return nullptr;
}

class Checker {
 public:
  Checker(const Manifest& m, const Tree& t) : m_(m), tree_(t) {
    for (const auto& [file, targets] : m_.owners) {
      fs::path p(file);
      for (const auto& t : targets) byDir_[Key(p.parent_path())].push_back({BareStem(p), t});
    }
  }

  std::vector<std::string> Run() {
    std::vector<std::string> problems = Circles();
    for (const auto& [t, type] : m_.types) {
      if (!IsLibrary(type) || m_.testOnly.count(t)) continue;
      for (const auto& l : Closure(t))
        if (m_.testOnly.count(l)) problems.push_back(t + " links the test-only " + l + ": a shipped library may not");
    }
    for (const auto& p : TestSupportAbove()) problems.push_back(p);
    for (const auto& dir : tree_.scanDirs) {
      const fs::path root = tree_.sourceRoot / dir;
      if (!fs::exists(root)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".cc")) continue;
        CheckFile(entry.path(), problems);
      }
    }
    IncludeCircles(problems);
    std::sort(problems.begin(), problems.end());
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    return problems;
  }

 private:
  struct DirEntry {
    std::string stem;
    std::string target;
  };

  // The targets a file belongs to: those that compile it, else the target
  // whose source of the same stem sits beside it, else the target compiling
  // the folder (test targets for test headers), else the module of the folder.
  std::set<std::string> OwnersOf(const fs::path& file) const {
    const std::string key = Key(file);
    if (auto it = m_.owners.find(key); it != m_.owners.end()) return it->second;
    const bool testHeader = IsTestHeader(file);
    auto fits = [&](const std::string& target) {
      auto type = m_.types.find(target);
      if (type == m_.types.end()) return false;
      return testHeader ? !IsLibrary(type->second) : IsLibrary(type->second);
    };
    std::set<std::string> sameStem, sameDir;
    if (auto it = byDir_.find(Key(file.parent_path())); it != byDir_.end()) {
      for (const auto& e : it->second) {
        if (!fits(e.target)) continue;
        sameDir.insert(e.target);
        if (e.stem == BareStem(file)) sameStem.insert(e.target);
      }
    }
    if (!sameStem.empty()) return sameStem;
    // A header of none of the folder's sources belongs to the folder's
    // module, where another target takes some of its sources.
    if (sameDir.size() > 1)
      for (const auto& md : m_.moduleDirs)
        if (Key(md.dir) == Key(file.parent_path()) && sameDir.count(md.target)) return {md.target};
    if (!sameDir.empty()) return sameDir;
    // A header-only module, or a header in a sub-folder of a recursive one.
    const ModuleDir* best = nullptr;
    for (const auto& md : m_.moduleDirs) {
      const fs::path rel = file.parent_path().lexically_relative(md.dir);
      const bool inside = !rel.empty() && *rel.begin() != "..";
      if (!inside || (!md.recurse && rel != ".")) continue;
      if (!best || md.dir.string().size() > best->dir.string().size()) best = &md;
    }
    if (best && !testHeader) return {best->target};
    return {};
  }

  const std::set<std::string>& Closure(const std::string& target) {
    if (auto it = closures_.find(target); it != closures_.end()) return it->second;
    std::set<std::string> seen;
    std::vector<std::string> todo{target};
    while (!todo.empty()) {
      std::string t = todo.back();
      todo.pop_back();
      auto it = m_.links.find(t);
      if (it == m_.links.end()) continue;
      for (const auto& l : it->second)
        if (seen.insert(l).second) todo.push_back(l);
    }
    return closures_[target] = std::move(seen);
  }

  fs::path Resolve(const fs::path& from, const std::string& include) const {
    for (const fs::path& base : {tree_.sourceRoot, tree_.binaryRoot, from.parent_path()}) {
      fs::path p = (base / include).lexically_normal();
      if (fs::exists(p)) return p;
    }
    return {};
  }

  std::string Shown(const fs::path& p) const {
    for (const fs::path& root : {tree_.sourceRoot, tree_.binaryRoot}) {
      const fs::path rel = p.lexically_relative(root);
      if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return p.generic_string();
  }

  static std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
  }

  // A tap is bound one way, through the UI kit's SetClick (qvui::OnClick
  // above it): only the kit's own folder sets a listener's or a button's
  // click itself.
  void CheckTaps(const fs::path& file, std::vector<std::string>& problems) const {
    const std::string shown = Shown(file);
    if (shown.starts_with(kTapOwner)) return;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
      if (line.find(kTapSet) != std::string::npos)
        problems.push_back(shown + ":" + std::to_string(number) +
                           ": sets a listener's onClick itself; bind the tap with qvui::OnClick");
      else if (line.find(kButtonTapSet) != std::string::npos)
        problems.push_back(shown + ":" + std::to_string(number) +
                           ": sets a button's onClick itself; bind the tap with qvui::OnClick");
  }

  void CheckFile(const fs::path& file, std::vector<std::string>& problems) {
    CheckTaps(file, problems);
    const std::set<std::string> mine = OwnersOf(file);
    if (mine.empty()) return;  // not built in this configuration
    const PlainFolder* plain = IsTestHeader(file) ? nullptr : PlainFolderOf(Shown(file));
    const Floor floor = IsTestHeader(file) ? Floor{} : FloorOf(Shown(file));
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const auto hash = line.find_first_not_of(" \t");
      if (hash == std::string::npos || line[hash] != '#') continue;
      const auto word = line.find_first_not_of(" \t", hash + 1);
      if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
      const auto open = line.find('"', word + 7);
      const auto close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close == std::string::npos) continue;  // <system> headers are not ours
      const fs::path header = Resolve(file, line.substr(open + 1, close - open - 1));
      if (header.empty()) continue;
      if (plain) CheckPlain(*plain, file, number, header, problems);
      if (floor.folder) CheckFloor(floor, file, number, header, problems);
      const std::set<std::string> theirs = OwnersOf(header);
      if (theirs.empty()) continue;
      for (const auto& t : mine) {
        const auto& reach = Closure(t);
        const bool ok = std::any_of(theirs.begin(), theirs.end(),
                                    [&](const std::string& o) { return o == t || reach.count(o); });
        if (!ok)
          problems.push_back(Shown(file) + ":" + std::to_string(number) + ": includes " + Shown(header) +
                             " of " + Join(theirs) + ", which " + t + " does not link");
      }
    }
  }

  // An include of a layer's file: none of a higher floor of its folder.
  void CheckFloor(const Floor& floor, const fs::path& file, int number, const fs::path& header,
                  std::vector<std::string>& problems) const {
    const Floor to = FloorOf(Shown(header));
    if (to.folder != floor.folder || to.floor <= floor.floor) return;
    const std::string above = to.layer.empty() ? "its entry above every layer"
                                               : "the " + std::string(to.layer) + " layer above it";
    problems.push_back(Shown(file) + ":" + std::to_string(number) + ": includes " + Shown(header) + ": the " +
                       std::string(floor.layer) + " layer of " + std::string(floor.folder->folder) + " may not include " +
                       above);
  }

  // An include of a plain folder's file: no barred target's header, of the
  // engine only its plain helpers; one of the folder itself is noted for the
  // circle check.
  void CheckPlain(const PlainFolder& plain, const fs::path& file, int number, const fs::path& header,
                  std::vector<std::string>& problems) {
    const std::string from = Shown(file), to = Shown(header);
    const std::string at = from + ":" + std::to_string(number) + ": includes " + to;
    if (to.starts_with(plain.folder)) {
      plainIncludes_[from].insert(to);
      return;
    }
    if (to.starts_with(kEngineFolder)) {
      const std::string name = header.filename().string();
      if (std::find(std::begin(kPlainEngineHeaders), std::end(kPlainEngineHeaders), name) ==
          std::end(kPlainEngineHeaders))
        problems.push_back(at + ": the plain rules of " + std::string(plain.folder) +
                           " take from the engine only its plain helpers, no scene object, clock or frame");
      return;
    }
    for (const auto& t : OwnersOf(header))
      if (std::find(plain.barredTargets.begin(), plain.barredTargets.end(), t) != plain.barredTargets.end())
        problems.push_back(at + " of " + t + ": the plain rules of " + std::string(plain.folder) + " may not");
  }

  // Include circles among the files of a plain folder: each circle once, by
  // its files in order.
  void IncludeCircles(std::vector<std::string>& problems) const {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
      state[v] = 1;
      path.push_back(v);
      if (auto it = plainIncludes_.find(v); it != plainIncludes_.end()) {
        for (const auto& w : it->second) {
          if (state[w] == 1) {
            std::string circle;
            for (auto at = std::find(path.begin(), path.end(), w); at != path.end(); ++at) circle += *at + " -> ";
            problems.push_back("include circle " + circle + w + ": the plain rules' files may not include in a circle");
          } else if (state[w] == 0) {
            visit(w);
          }
        }
      }
      path.pop_back();
      state[v] = 2;
    };
    for (const auto& [file, includes] : plainIncludes_)
      if (state[file] == 0) visit(file);
  }

  // An area's test support (qv_<area>_testing) stands on the area's floor:
  // every shipped library it reaches is the area's own, one the area links,
  // or a harness beside it (client/battle_run) that reaches only such, so a
  // fixture of a lower area never reaches up into a higher one (whole-client
  // fixtures sit beside the start-up).
  std::vector<std::string> TestSupportAbove() {
    constexpr std::string_view kSuffix = "_testing";
    std::vector<std::string> problems;
    for (const auto& [t, type] : m_.types) {
      if (!m_.testOnly.count(t) || !t.ends_with(kSuffix)) continue;
      const std::string area = t.substr(0, t.size() - kSuffix.size());
      if (!m_.types.count(area)) continue;
      const auto& floor = Closure(area);
      std::set<std::string> above;
      for (const auto& l : Closure(t)) {
        auto lt = m_.types.find(l);
        if (lt == m_.types.end() || !IsLibrary(lt->second) || m_.testOnly.count(l)) continue;
        if (l == area || floor.count(l)) continue;
        const auto& theirs = Closure(l);
        const bool beside = !theirs.count(area) && std::all_of(theirs.begin(), theirs.end(), [&](const std::string& x) {
          return x == area || floor.count(x) || m_.testOnly.count(x) || !m_.types.count(x) ||
                 !IsLibrary(m_.types.at(x));
        });
        if (!beside) above.insert(l);
      }
      if (!above.empty())
        problems.push_back(t + " reaches " + Join(above) + ", which " + area +
                           " does not link: an area's test support sees only what the area sees and harnesses beside it");
    }
    return problems;
  }

  // Strongly connected parts of the libraries' link graph (Tarjan).
  std::vector<std::string> Circles() const {
    std::vector<std::string> problems;
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
      index[v] = low[v] = next++;
      stack.push_back(v);
      onStack.insert(v);
      if (auto it = m_.links.find(v); it != m_.links.end()) {
        for (const auto& w : it->second) {
          auto type = m_.types.find(w);
          if (type == m_.types.end() || !IsLibrary(type->second)) continue;
          if (!index.count(w)) {
            visit(w);
            low[v] = std::min(low[v], low[w]);
          } else if (onStack.count(w)) {
            low[v] = std::min(low[v], index[w]);
          }
        }
      }
      if (low[v] != index[v]) return;
      std::set<std::string> part;
      std::string w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack.erase(w);
        part.insert(w);
      } while (w != v);
      const auto self = m_.links.find(v);
      if (part.size() > 1 || (self != m_.links.end() && self->second.count(v)))
        problems.push_back("link circle among " + Join(part) + ": a lower library links a higher one");
    };
    for (const auto& [t, type] : m_.types)
      if (IsLibrary(type) && !index.count(t)) visit(t);
    return problems;
  }

  const Manifest& m_;
  const Tree& tree_;
  std::map<std::string, std::vector<DirEntry>> byDir_;
  std::map<std::string, std::set<std::string>> closures_;
  std::map<std::string, std::set<std::string>> plainIncludes_;  // within plain folders
};

}  // namespace

Manifest ParseManifest(std::istream& in, std::vector<std::string>& errors) {
  Manifest m;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const auto f = SplitTabs(line);
    const bool ok = (f.size() == 3 && (f[0] == "S" || f[0] == "L")) || (f.size() == 4 && (f[0] == "D" || f[0] == "T"));
    if (!ok) {
      errors.push_back("manifest line " + std::to_string(number) + " is malformed: " + line);
      continue;
    }
    if (f[0] == "T") {
      m.types[f[1]] = f[2];
      if (f[3] == "1") m.testOnly.insert(f[1]);
    }
    else if (f[0] == "S") m.owners[Key(f[2])].insert(f[1]);
    else if (f[0] == "L") m.links[f[1]].insert(f[2]);
    else m.moduleDirs.push_back({f[1], fs::path(f[2]).lexically_normal(), f[3] == "1"});
  }
  // Links to imported targets (fmt::fmt, GTest) are outside the rule.
  for (auto& [t, ls] : m.links)
    for (auto it = ls.begin(); it != ls.end();) it = m.types.count(*it) ? std::next(it) : ls.erase(it);
  return m;
}

std::vector<std::string> Check(const Manifest& manifest, const Tree& tree) { return Checker(manifest, tree).Run(); }

}  // namespace qv::include_rule
