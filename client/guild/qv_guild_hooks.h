#pragma once
// Connects the guild to the UI system at start-up: the three window managers
// under their UI names, the guild components of the window assets, the
// guild record's hand-over to UnionDataLogic and the player record, and the
// main city's guild button action.

namespace QVGuildHooks {
// The action name the city's guild button runs (QVUIDataHooks::Run).
inline constexpr const char* kActionGuildUI = "QVCityMainUICtrl.GuildUI";
void Install();
void Uninstall();
}  // namespace QVGuildHooks
