#include "client/battle/qv_character_buffer.h"

std::int32_t QVCharacterBuffer::GetPassiveBuffType(std::int32_t passiveType) {
  switch (passiveType) {
    case 1: return 112001;
    case 2: return 112003;
    case 3: return 112002;
    case 4: return 112002;
    case 5: return 112008;
    case 6: return 112007;
    case 7: return 112005;
    case 8: return 111008;
    case 9: return 111009;
    case 10: return 111010;
    default: return E_MAX;
  }
}
