/*
 * Builds object names from class names, turning each "::" of the demangled name into a dot.
 */
#include "client/core/qv_singleton.h"

#include "platform/engine/type_name.h"

std::string QVSingletonObjectName(const std::type_info& type) {
  std::string name = engine::TypeName(type);
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
    name.replace(at, 2, ".");
  return name;
}
