#pragma once
// Connects the world map to the areas below it at start-up: the battle
// reads the current area and hands the trainer back after a battle, the
// UI's go-to routes auto-walk to NPCs, and scene changes go through the
// loading window.

namespace QVWorldHooks {
void Install();
// Empties what Install filled (its actions go with the UI data hooks).
void Uninstall();
}
