#pragma once
// What the guild windows share: widget look-ups by path, requests, reply
// checks and the width rule of guild names and notices. Main thread only.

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
#include "generated/config/records.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace qvguild {

using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
using QVNetworkProtocol::ProtocolId;
using ObjectMap = QVUISystem::ObjectMap;

// The text of an optional string field, empty when absent.
inline std::string Str(const std::optional<std::string>& text) { return text.value_or(std::string()); }

// The object at `path` under `root`; nullptr (logged) when either is missing.
engine::GameObject* Child(engine::GameObject* root, std::string_view path);
// Label text as given (texts of our own, numbers, localised strings).
void SetText(engine::GameObject* root, std::string_view path, const std::string& text);
// Label text from the server or other players: escaped, so it shows as given.
void SetPlainText(engine::GameObject* root, std::string_view path, std::string_view text);
void SetPlainText(engine::GameObject* root, std::string_view path, const std::optional<std::string>& text);
std::string TextOf(engine::GameObject* root, std::string_view path);
void SetSprite(engine::GameObject* root, std::string_view path, const std::string& name, bool natural = false);
void SetShown(engine::GameObject* root, std::string_view path, bool shown);
// The value of the progress bar at `path`.
void SetBar(engine::GameObject* root, std::string_view path, float value);
bool IsShown(engine::GameObject* root, std::string_view path);
// Greys the sprite of a button (it still takes touches).
void SetGray(engine::GameObject* root, std::string_view path);
void OnClick(engine::GameObject* go, std::function<void(engine::GameObject*)> handler);
void OnClick(engine::GameObject* root, std::string_view path, std::function<void(engine::GameObject*)> handler);
// The decimal number in a hidden "data" label, 0 when it holds none.
int DataOf(engine::GameObject* root, std::string_view path);

// The objects at `paths` under `root`, in order (missing ones empty).
template <size_t N>
void FindAll(engine::GameObject* root, const char* const (&paths)[N],
             std::array<engine::Handle<engine::GameObject>, N>& out) {
  for (size_t i = 0; i < N; ++i) out[i] = root ? root->Find(paths[i]) : nullptr;
}
// The text of the label on `go` (nothing without one).
void SetLabel(engine::GameObject* go, const std::string& text);
// The "Grid" of the scroll view held as entry 0; nullptr without one.
engine::GameObject* GridOf(ObjectMap& views);
// Lays the grid's cells out again.
void Reposition(engine::GameObject* grid);

// An instance of "Windows/<asset>" under `parent`, named `name`; nullptr
// (logged) when the asset is missing.
engine::GameObject* Place(const std::string& asset, engine::GameObject* parent, const std::string& name);
// Destroys every object the map holds and empties it; hidden at once, so
// an object that stays until the frame ends takes no touch.
template <class Key>
void DestroyAll(std::map<Key, engine::Handle<engine::GameObject>>& objects) {
  for (auto& [key, obj] : objects)
    if (obj) {
      obj->SetActive(false);
      engine::Destroy(obj.Get());
    }
  objects.clear();
}

template <class T>
void Send(ProtocolId id, const T& msg, bool wait) {
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(QVNetworkProtocol::ToInt(id), msg, wait);
}
// A request that carries no message of its own.
void SendBare(ProtocolId id, bool wait);

// A refused reply shows the server's text and answers true.
bool Refused(const Rsp& rsp);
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
// Destroys the children of `parent` (hidden at once).
void ClearChildren(engine::GameObject* parent);

// Guild names and notices: a UTF-16 unit below 128 counts 1, any other 2.
int TextWidth(std::string_view utf8);

// The guild confirmation: the text given, "CONFIRM" and "CANCEL".
void Confirm(const std::string& text, std::function<void()> onConfirm);
void Popup(const std::string& text);

}  // namespace qvguild
