#pragma once
// Where the combatant's states call into rules built elsewhere: ability
// hooks, the attack queue and the battle camera, and what
// the Encore and Disable kinds carry. Each hook is installed by the code
// that owns the rule; until then the fallback named beside it serves. Main
// thread only.

#include <cstdint>
#include <functional>
#include <string>

class QVCharacterEntity;
class QVCharacterBuffer;
namespace engine {
class GameObject;
}

class QVCombatantSeams {
 public:
  using EntityHook = std::function<void(QVCharacterEntity*)>;

  // Ability hooks on entering the field and on fainting. Unset: nothing.
  static inline EntityHook s_appearCharacteristicProc;
  static inline EntityHook s_deadCharacteristicProc;
  // Ability hooks of the combatant's turn start (with whether it had just
  // come onto the field) and turn end. Unset: nothing.
  static inline std::function<void(QVCharacterEntity*, int32_t turn, bool wasFirst)> s_turnStartCharacteristicProc;
  static inline std::function<void(QVCharacterEntity*, int32_t turn)> s_turnEndCharacteristicProc;
  // The side's pending action dropped for this turn. Unset: the store's
  // attack-queue removal for the creature's side.
  static inline EntityHook s_removeAttackerQueueByEntity;
  // A real-time PvP battle's wave-end routine stopped when an action ends.
  // Unset: nothing.
  static inline std::function<void()> s_stopRealPvpWaveEndConroutine;
  // The ball's texture for review mode. Unset: nothing.
  static inline std::function<void(engine::GameObject* ballEffect)> s_setBallTexForReview;
  // The battle camera's position mode now. Unset: -1 (unknown).
  static inline std::function<int32_t()> s_cameraPositionMode;

  // What the Encore and Disable kinds carry: the kinds' own fields (the
  // effect record's m_skillId for another kind) and the skill's table name.
  static int32_t EncoreSkillId(const QVCharacterBuffer* encore);
  static std::string EncoreSkillName(const QVCharacterBuffer* encore);
  static int32_t DisableLastSkillId(const QVCharacterBuffer* disable);
  static void AppearCharacteristicProc(QVCharacterEntity* entity);
  static void DeadCharacteristicProc(QVCharacterEntity* entity);
  static void TurnStartCharacteristicProc(QVCharacterEntity* entity, int32_t turn, bool wasFirst);
  static void TurnEndCharacteristicProc(QVCharacterEntity* entity, int32_t turn);
  static void RemoveAttackerQueueByEntity(QVCharacterEntity* entity);
  static int32_t CameraPositionMode() { return s_cameraPositionMode ? s_cameraPositionMode() : -1; }

  // Every hook unset (tests).
  static void ResetForTests();
};
