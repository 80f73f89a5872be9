#pragma once
// Connects the world map to the areas below it at start-up: the battle
// reads the current area and hands the trainer back after a battle, and
// scene changes go through the loading window.

namespace QVWorldHooks {
void Install();
// Empties what Install filled.
void Uninstall();
}
