#pragma once
// Registers the component kinds of the shared widgets (slots, icon sets,
// endless scroll view, drag cursor, button badges) and the UI layouts' own
// kinds, so their assets can be loaded; safe to call again.

namespace qvui {
void RegisterWidgetKinds();
}
