/*
 * Puts text on label widgets: SetLabel escapes markup and hands on to SetMarkupLabel, and
 * ShowChosenServer adds the colour of the server's state.
 */
#include "client/login/qv_login_labels.h"

#include "client/net/qv_login_window.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"

void SetMarkupLabel(engine::GameObject* go, const std::string& text) {
  if (auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr) label->set_text(text);
}

void SetLabel(engine::GameObject* go, const std::string& text) { SetMarkupLabel(go, uikit::EscapeMarkup(text)); }

void ShowChosenServer(engine::GameObject* label, const protocol::ServerItem& server, bool needRewrite) {
  QVServerNameLabel shown;
  QVLoginWindow::SetServerName(&shown, server, needRewrite);
  SetLabel(label, shown.text);
  // The state's colour; a state without one leaves the label's own.
  auto* widget = label ? label->GetComponent<uikit::UILabel>() : nullptr;
  if (widget && shown.color) {
    const auto& [r, g, b] = *shown.color;
    // Bytes replace the colour but keep the label's alpha, rounded to the nearest step: 0.5 gives
    // 127.5 + 0.5, so 128.
    widget->color = uikit::Color::FromBytes(r, g, b, static_cast<uint8_t>(widget->color.a * 255.0f + 0.5f));
  }
}
