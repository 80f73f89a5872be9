#pragma once
// Seams kept where only their own file sees them (a setter's private slot)
// answer here whether they are filled, by the setter's name
// ("QVServerTime::SetDeviceClock"), so the assembly check can read them. Each
// such file registers its probe once, at static initialisation.

#include <map>
#include <string>

namespace engine {

class SeamProbes {
 public:
  using Probe = bool (*)();
  // True, so that a file can keep the registration as a constant.
  static bool Register(const char* setter, Probe probe);
  static const std::map<std::string, Probe>& All();
};

}  // namespace engine
