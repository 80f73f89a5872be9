#pragma once
// Helpers the UI data store's source files share.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/ui/formationinfo.h"

namespace qvui {

// A whole decimal 64-bit number, or nothing.
std::optional<int64_t> ParseSerialId(std::string_view text);
// The serial ids of a formation's filled slots in slot order; a slot that is
// no number is logged (naming `what`) and skipped.
std::vector<int64_t> FilledSlots(const Formationinfo& formation, std::string_view what);

}  // namespace qvui
