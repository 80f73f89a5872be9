#include "client/core/qv_install_record.h"

namespace {

std::multiset<std::string>& Made() {
  static std::multiset<std::string> made;
  return made;
}

}  // namespace

void QVInstallRecord::Made(std::string name, std::function<void()> release) {
  ::Made().insert(name);
  Did([name = std::move(name), release = std::move(release)] {
    if (release) release();
    auto it = ::Made().find(name);
    if (it != ::Made().end()) ::Made().erase(it);
  });
}

void QVInstallRecord::Undo() {
  // An undo may record nothing new; the list is taken first all the same.
  std::vector<std::function<void()>> undos = std::move(undos_);
  undos_.clear();
  for (auto it = undos.rbegin(); it != undos.rend(); ++it) (*it)();
}

const std::multiset<std::string>& QVInstallRecord::MadeSingletons() { return ::Made(); }
