#pragma once
// A combatant changing without leaving the battle: another creature's form
// (Transform), another model shown (the substitute doll, Illusion), the
// clean-up of a creature switched out, and what it hands over or drops by
// Baton Pass and at a switch-out. Built on the combatant's bag medicines;
// the combatant (QVCharacterEntity) is one.

#include <cstdint>
#include <string>

#include "client/battle/flow/qv_combatant_bag_items.h"

class QVCombatantChange : public QVCombatantBagItems {
 public:
  // Takes the other creature's statistics, stages, skills (5/5 PP copies),
  // elements and ability; HP, level and held items stay its own.
  void SetPropertyByTransform(QVCharacterEntity* other);
  void ResetToSelfFromTransform();
  bool IsTransformStatus() const;
  // Shows another model ("VX_Pet" is the substitute doll's).
  bool CreateNewAvatar(const std::string& modelName, int32_t isFlash, bool isMega = false);
  bool CreateNewAvatarForIllusion(const std::string& modelName, int32_t isFlash);
  void RecoverAvatarForIllusion();
  void RecoverAvatar();
  // The doll goes for good; the transform or own model comes back.
  void RecoverSubstituteAvatar();
  // Clean-up of a creature switched out.
  void DoActionBeChange();
  // At a switch-out: what this creature bound opponents with is handed over
  // or dropped; Regenerator heals.
  void ChangePetHandleBuff(QVCharacterEntity* incoming, const QVCombatantList& enemies);
  // Run on the creature coming in by Baton Pass.
  void PassStatusByBatonPassSkill(QVCharacterEntity* leaving);
  void SetAblityByOtherPlayer(const QVCharacterEntity* other);
  void SetIsPursuited(bool value) { m_isPursuited = value; }
  bool GetIsPursuited() const { return m_isPursuited; }
  static constexpr const char* kSubstituteModel = "VX_Pet";

 protected:
  explicit QVCombatantChange(QVCharacterEntity* self) : QVCombatantBagItems(self) {}
  // The transform model while transformed, else the own one, shown.
  void ShowOwnOrTransformModel();
};
