#pragma once
// What the exchange pages share beside the ui kit: popups of localised keys
// and templates instantiated in place. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "client/net/qv_protocol.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace qvexchange {

// The localised text of the key in the toast.
void Popup(std::string_view key);
// The server's error text of a refused reply in the toast.
void ShowError(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
// An instance of the asset (or of a template object) under the parent at the
// place and scale; null (logged under `owner`) when the asset is missing.
engine::GameObject* Spawn(std::string_view asset, engine::GameObject* parent, engine::Vector3 pos,
                          engine::Vector3 scale, const char* owner);
engine::GameObject* Spawn(const engine::GameObject* tpl, engine::GameObject* parent, engine::Vector3 pos,
                          engine::Vector3 scale);
// Brings a scrolled list back to its start: a running spring is dropped, the
// grid laid out again and the clip panel put at its offset and place.
void ResetClip(engine::GameObject* clip, uikit::UIGrid* grid, uikit::Vector2 offset, engine::Vector3 pos);
// A UI effect under the parent; nothing for an empty path.
void Effect(engine::GameObject* parent, std::string_view path);

}  // namespace qvexchange

namespace qvexchange {
// Whether the creature stands in the PvE team (slots 1 to the slot count).
bool InPveTeam(int64_t serialId);
// Whether the creature is tied in a bond.
bool Bonded(int64_t serialId);
}  // namespace qvexchange
