/*
 * Splits the stored text at its commas and tests membership by comparing the whole entries with
 * the decimal text of an id.
 */
#include "client/ui/formationinfo.h"

#include <algorithm>

bool Formationinfo::IsContain(int64_t serialId) const {
  const std::string wanted = std::to_string(serialId);
  const std::vector<std::string_view> entries = Entries();
  return std::find(entries.begin(), entries.end(), wanted) != entries.end();
}

std::vector<std::string_view> Formationinfo::Entries() const {
  std::vector<std::string_view> entries;
  std::string_view rest = m_FormationInfo;
  while (true) {
    const size_t comma = rest.find(',');
    // With no comma left the npos count takes the whole rest, so "7," ends in an empty entry.
    entries.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) return entries;
    rest.remove_prefix(comma + 1);
  }
}
