#pragma once
// Small label helpers of the login scene's windows.
#include <string>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

// Shows plain text (markup in it is shown as typed); nothing without a label.
void SetLabel(engine::GameObject* go, const std::string& text);
// Shows text with the toolkit's colour markup.
void SetMarkupLabel(engine::GameObject* go, const std::string& text);
// Chooses the server (see QVLoginWindow::SetServerName) and shows the chosen
// server's name and state on the label.
void ShowChosenServer(engine::GameObject* label, const protocol::ServerItem& server, bool needRewrite);
