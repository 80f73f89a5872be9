#pragma once
// A creature's effect objects (auras, skill effects, the charging part of a
// skill effect): created once at set-up and kept hidden until a skill or a
// phase shows them. The static operations show and hide a list's effects by
// skill, phase, side or name; shown means the object's active flag.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generated/config/records.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/vector_math.h"

// A skill effect record of a creature profile; nothing is added to it.
using QVEffectInfo = LocalDataProto::QVCharacterProfEffectInfo;

class QVEffectProperty {
 public:
  // The left side is the player camp's, the right side any other camp's.
  enum class DirectionType : int32_t { E_COMMON = 0, E_LEFT = 1, E_RIGHT = 2 };

  static constexpr std::string_view CST_UI_EFFECT_DIR = "Effects/UI/";

  DirectionType m_direction = DirectionType::E_COMMON;
  engine::Handle<engine::GameObject> m_instance;
  std::string m_effectName;  // the configured asset path
  bool m_isPreActions = false;
  int32_t m_belongSkillId = 0;  // 0: the creature's own effects
  engine::Vector3 m_defaultRotation;

  using List = std::vector<QVEffectProperty>;

  // Effects of the direction (or common) that belong to the skill: the ones
  // of the asked phase shown, the others hidden; effects of other skills keep
  // their state. `active` and the target position are not consulted.
  static void ActiveEffList(List& list, bool active, DirectionType direction, int32_t skillId, bool preEffect,
                            engine::Vector3 targetPos);
  static void ActiveEffList(List& list, bool active, DirectionType direction, int32_t skillId);
  static void ActiveEffListLeft(List& list, bool active);
  static void ActiveEffListRight(List& list, bool active);
  static void ActiveEffListLeft(List& list, bool active, int32_t skillId, bool preEffect);
  static void ActiveEffListRight(List& list, bool active, int32_t skillId, bool preEffect);
  static void ActiveEffListLeft(List& list, bool active, int32_t skillId, bool preEffect, engine::Vector3 targetPos);
  static void ActiveEffListRight(List& list, bool active, int32_t skillId, bool preEffect, engine::Vector3 targetPos);
  // Effects of the direction (or common) whose name contains `name`.
  static void ActiveEffListByName(List& list, std::string_view name, bool active, DirectionType direction);
  static void ActiveEffListLeftByName(List& list, std::string_view name, bool active);
  static void ActiveEffListRightByName(List& list, std::string_view name, bool active);
  // Pre-action effects of the direction (or common).
  static void ActivePreEffList(List& list, bool active, DirectionType direction);
  static void ActivePreEffListLeft(List& list, bool active);
  static void ActivePreEffListRight(List& list, bool active);
  static void UnactiveEffList(List& list);
  static void UnactiveEffList(List& list, int32_t skillId);

  void ResetRotation() {}

  // A copy of the packaged resource under the parent at local zero, scale
  // one; nullptr when the resource is missing.
  static engine::GameObject* CreateUiEffect(engine::GameObject* parent, std::string_view path);

 private:
  bool Faces(DirectionType direction) const {
    return m_direction == direction || m_direction == DirectionType::E_COMMON;
  }
  void SetShown(bool shown) const;
};
