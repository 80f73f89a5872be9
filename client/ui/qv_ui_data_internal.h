#pragma once
// Helpers the UI data store's source files share.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <string>

#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_set_red_point.h"
#include "platform/engine/log.h"

namespace qvui {

// A whole decimal 64-bit number, or nothing.
std::optional<int64_t> ParseSerialId(std::string_view text);
// The serial ids of a formation's filled slots in slot order; a slot that is
// no number is logged (naming `what`) and skipped.
std::vector<int64_t> FilledSlots(const Formationinfo& formation, std::string_view what);

// ---- the shared reply table ----

// A hook or store of another area is missing: logged, the step skipped.
void Skipped(const char* what);
// The main city screen is loaded.
bool CityPresent();
// A named UI's object hangs under the UI parent.
bool UIWindowOpen(std::string_view uiName);
// Sets the city badge of `style` on anchor `anchor` of the city's buttons.
void CityBadge(RenPointStyle style, size_t anchor, float x, float y);

// The shared reply table of the UI system, its entries declared on first use.
QVReplyTable& SharedReplies();
// Declares the shared table's entries of activities, sign-in, VIP, mall,
// wheels, guild and mail.
void DeclareFeatureReplies(QVReplyTable& table);

}  // namespace qvui
