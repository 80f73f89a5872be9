#pragma once
// What the guild windows share beside the ui kit: the scroll views' grid,
// reply decoding, drops, the confirmation and the width rule of guild names
// and notices. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "generated/config/records.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace qvguild {

using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
using QVNetworkProtocol::ProtocolId;
using ObjectMap = QVUISystem::ObjectMap;

// The "Grid" of the scroll view held as entry 0; nullptr without one.
engine::GameObject* GridOf(ObjectMap& views);

// Decodes the reply body; a body that does not decode is logged (naming
// `who`) and answers false, so nothing is applied.
template <class T>
bool Decode(const Rsp& rsp, T& msg, std::string_view who) {
  if (QVNetworkProtocol::QVProtocol::PBDeserialize(msg, rsp.cmd)) return true;
  engine::Debug::LogError(std::string(who) + ": reply " + std::to_string(static_cast<int>(rsp.msgType)) +
                          " does not decode; nothing changed");
  return false;
}

// The creature-centre config root of the UI tables; nullptr before they load.
const LocalDataProto::QVElfCenterInfo* ElfCenter();
// One reward cell under `grid` per element of the drop whose item is in the
// catalogue, then the grid re-laid; an unknown drop is logged.
void FillDrop(engine::GameObject* grid, int32_t dropId, bool hideAmount = false);
// Guild names and notices: a UTF-16 unit below 128 counts 1, any other 2.
int TextWidth(std::string_view utf8);

// The guild confirmation: the text given, "CONFIRM" and "CANCEL".
void Confirm(const std::string& text, std::function<void()> onConfirm);

}  // namespace qvguild
