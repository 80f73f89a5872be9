#include "client/ui/formationinfo.h"

#include <string_view>

bool Formationinfo::IsContain(int64_t serialId) const {
  const std::string wanted = std::to_string(serialId);
  std::string_view rest = m_FormationInfo;
  while (true) {
    const size_t comma = rest.find(',');
    if (rest.substr(0, comma) == wanted) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}
