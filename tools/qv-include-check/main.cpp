// qv-include-check <manifest> <source root> <binary root> <folder>...
// Prints every include (or tap set by hand) that breaks the tree's include
// rule and fails if any.
#include <fstream>
#include <iostream>

#include "tools/qv-include-check/include_rule.h"

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: qv-include-check <manifest> <source root> <binary root> <folder>...\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "error: cannot read the target manifest " << argv[1] << "\n";
    return 2;
  }
  std::vector<std::string> errors;
  const auto manifest = qv::include_rule::ParseManifest(in, errors);
  for (const auto& e : errors) std::cerr << "error: " << e << "\n";
  qv::include_rule::Tree tree{argv[2], argv[3], {}};
  for (int i = 4; i < argc; ++i) tree.scanDirs.push_back(argv[i]);
  const auto problems = qv::include_rule::Check(manifest, tree);
  for (const auto& p : problems) std::cout << p << "\n";
  if (!problems.empty())
    std::cout << problems.size() << " include(s), link(s) or tap(s) break the rule: a file may include only headers "
                 "of its own target or of targets it links, no library may link back up, and a tap is bound "
                 "through qvui::OnClick\n";
  return problems.empty() && errors.empty() ? 0 : 1;
}
