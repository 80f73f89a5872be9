#pragma once
// Readable type names for log lines and for objects named after a class.

#include <string>
#include <typeinfo>

namespace engine {

// The demangled C++ name ("ns::Foo"), with any "(anonymous namespace)::"
// qualifier removed.
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace engine
