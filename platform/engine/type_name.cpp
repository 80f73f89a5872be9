/*
 * Demangles a type's name and strips anonymous-namespace qualifiers from it.
 */
#include "platform/engine/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler returns malloc memory, hence free.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
  static constexpr std::string_view kAnon = "(anonymous namespace)::";
  // The search resumes at the cut, so repeated qualifiers go too.
  for (size_t at = name.find(kAnon); at != std::string::npos; at = name.find(kAnon, at))
    name.erase(at, kAnon.size());
  return name;
}

}  // namespace engine
