// The include rule of the tree: a file includes only headers of its own
// target or of targets that target links (directly or through others), and
// the link graph of the libraries has no circle, so no lower area can reach
// up into a higher one; no shipped library links a test-only target. Beside
// it, one rule of the source text: a tap is bound through the UI kit's one
// function, so no file outside platform/uikit assigns a listener's onClick
// itself. The build writes its targets to a manifest; this checks the
// sources against it.
#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qv::include_rule {

struct ModuleDir {
  std::string target;
  std::filesystem::path dir;
  bool recurse = false;
};

struct Manifest {
  std::map<std::string, std::string> types;  // target -> CMake target type
  std::set<std::string> testOnly;             // the test kit and the areas' shared test headers
  std::map<std::string, std::set<std::string>> links;
  std::map<std::string, std::set<std::string>> owners;  // normalised source path -> targets
  std::vector<ModuleDir> moduleDirs;
};

// Reads the manifest the build writes; malformed lines are reported in errors.
Manifest ParseManifest(std::istream& in, std::vector<std::string>& errors);

struct Tree {
  std::filesystem::path sourceRoot;
  std::filesystem::path binaryRoot;
  std::vector<std::string> scanDirs;  // below sourceRoot
};

// Every broken rule as one readable line ("file:line: ..."), sorted; empty when the tree keeps the rule.
std::vector<std::string> Check(const Manifest& manifest, const Tree& tree);

}  // namespace qv::include_rule
