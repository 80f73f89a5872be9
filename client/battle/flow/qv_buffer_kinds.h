#pragma once
// The status-effect kinds by buff type; every other type gets the plain base.

#include <cstdint>
#include <utility>
#include <vector>

#include "client/battle/state/qv_character_buffer.h"

std::vector<std::pair<std::int32_t, QVCharacterBuffer::Factory>> QVBufferKindTable();
