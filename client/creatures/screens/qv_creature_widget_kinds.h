#pragma once
// The component kinds the creature cell and window layouts name; safe to
// call again.

namespace QVCreatureWidgetKinds {
void Register();
}  // namespace QVCreatureWidgetKinds
