#pragma once
// The numeric ids of every skill. 0 is the plain attack and has no name here.

#include <cstdint>

struct QVSkillIds {
#define QV_SKILL_ID(name, number) name = number,
  enum SkillId : std::int32_t {
#include "client/battle/rules/qv_skill_id_list.inc"
  };
#undef QV_SKILL_ID

  // Every named id, in ascending order.
  static const SkillId kAllSkillIds[769];
};
