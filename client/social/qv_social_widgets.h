#pragma once
// Small helpers the friends and friend-fight windows share: their layout
// parts (a missing child logged under the owner), binding a button, showing
// and labelling, and decoding a reply body. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

namespace social_ui {

inline engine::GameObject* Child(engine::GameObject* root, std::string_view path, std::string_view owner) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  if (!go) engine::Debug::LogError(std::string(owner) + ": the layout has no \"" + std::string(path) + "\"");
  return go;
}

inline engine::Handle<engine::GameObject> Node(engine::GameObject* root, std::string_view path, std::string_view owner) {
  return engine::Handle<engine::GameObject>(Child(root, path, owner));
}

template <class T>
engine::Handle<T> Part(engine::GameObject* root, std::string_view path, std::string_view owner) {
  engine::GameObject* go = Child(root, path, owner);
  return engine::Handle<T>(go ? go->GetComponent<T>() : nullptr);
}

inline void Bind(engine::GameObject* root, std::string_view path, std::string_view owner, std::function<void()> fn) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  if (auto* button = go ? go->GetComponent<uikit::UIButton>() : nullptr)
    button->onClick.Set(std::move(fn));
  else
    engine::Debug::LogError(std::string(owner) + ": the layout has no button \"" + std::string(path) + "\"");
}

inline bool Shown(const engine::Handle<engine::GameObject>& go) { return go && go->activeSelf(); }
inline void SetShown(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
inline void SetText(const engine::Handle<uikit::UILabel>& label, std::string text) {
  if (label) label->set_text(std::move(text));
}

// A reply's body (an empty one leaves the defaults); false, logged, when it
// does not decode.
template <class T>
bool DecodeReply(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp, T& msg, std::string_view owner) {
  if (!rsp.cmd || rsp.cmd->empty() || protocol::Decode(*rsp.cmd, msg)) return true;
  engine::Debug::LogError(std::string(owner) + ": reply " + std::to_string(static_cast<int32_t>(rsp.msgType)) +
                          " does not decode; ignored");
  return false;
}

}  // namespace social_ui
