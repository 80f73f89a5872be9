#pragma once
// Widget helpers the centre's page files share (defined with the manager).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

namespace elf_center {
bool Shown(const engine::GameObject* go, std::string_view child);
void Show(engine::GameObject* go, std::string_view child, bool on);
std::string ChildText(const engine::GameObject* go, std::string_view child);
void SetChildText(engine::GameObject* go, std::string_view child, const std::string& text);
void SwitchOffClicks(engine::GameObject* go);
// A decimal 64-bit id; 0 for text that is not one.
int64_t ReadId(std::string_view text);
// The combat power of a team text's creatures.
int TeamPower(const std::string& team);
// A creature-list cell ("Windows/ElfCenterIcon") and the creature's icon in it.
engine::GameObject* MakeCell(engine::GameObject* row, int32_t index, engine::Vector3 pos);
void PutIcon(engine::GameObject* cell, const protocol::Card& c);
// A four-column grid of 110-unit cells, `rows` rows shown, at scale 0.85.
engine::GameObject* MakeCreatureGrid(
    engine::GameObject* parent, int32_t items, int32_t rows, float clipHeight, engine::Vector3 position,
    std::function<engine::GameObject*(engine::GameObject*, int32_t, engine::Vector3)> build);
}  // namespace elf_center
