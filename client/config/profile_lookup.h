#pragma once
// Lookups in a character profile: a skill presentation by id (first match),
// and the per-model position of a projectile offset or effect.

#include <cstdint>
#include <string_view>
#include <vector>

#include "generated/config/records.h"

namespace ConfigLookup {

const LocalDataProto::QVCharacterProfSkillInfo* FindProfileSkill(const LocalDataProto::QVCharacterProfile& profile,
                                                                 std::int32_t id);
// The position of the first entry for the model (exact, case-sensitive name);
// the zero vector when none matches. A zero result never overrides the
// caller's own text position.
LocalDataProto::PbVector3 ModelPosition(const std::vector<LocalDataProto::QVCharacterEffectPositionInfo>& list,
                                        std::string_view modelName);
bool IsZeroVector(const LocalDataProto::PbVector3& v);

}  // namespace ConfigLookup
