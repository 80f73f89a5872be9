#include "client/config/profile_lookup.h"

#include <algorithm>

namespace ConfigLookup {

const LocalDataProto::QVCharacterProfSkillInfo* FindProfileSkill(const LocalDataProto::QVCharacterProfile& profile,
                                                                 std::int32_t id) {
  const auto& list = profile.m_skillInfoList;
  const auto it = std::find_if(list.begin(), list.end(), [id](const auto& s) { return s.m_id == id; });
  return it == list.end() ? nullptr : &*it;
}

LocalDataProto::PbVector3 ModelPosition(const std::vector<LocalDataProto::QVCharacterEffectPositionInfo>& list,
                                        std::string_view modelName) {
  for (const auto& entry : list) {
    if (entry.m_characterName != modelName) continue;
    return entry.m_position ? *entry.m_position : LocalDataProto::PbVector3();
  }
  return LocalDataProto::PbVector3();
}

bool IsZeroVector(const LocalDataProto::PbVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

}  // namespace ConfigLookup
