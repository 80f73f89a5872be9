/*
 * Runs the royal rules page: the registered layout kind can set the close button's path, Start
 * wires that button, and a tap removes the page through the UI system.
 */
#include "client/pvp/realtime/royal/qv_pvp_explain.h"

#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

void QVPvpExplain::RegisterKind() {
  engine::ComponentRegistry::Register<QVPvpExplain>("QVPvpExplain", [](QVPvpExplain& page, const nlohmann::json& p) {
    // The current value is the fallback, so a layout without "close" keeps the default path.
    page.m_closePath = p.value("close", page.m_closePath);
  });
}

void QVPvpExplain::Start() {
  engine::GameObject* go = gameObject();
  engine::GameObject* close = go->Find(m_closePath);
  if (!close) engine::Debug::LogError("QVPvpExplain: the layout has no close button \"" + m_closePath + "\"");
  qvui::OnClick(close, [this] { Close(); });
}

// The UI system forgets the page, so the info button opens it again.
void QVPvpExplain::Close() { QVUISystem::Instance()->DelUI(kUIName); }
