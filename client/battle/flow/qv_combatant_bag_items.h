#pragma once
// The battle-bag medicines given to a combatant: HP, PP and status cures,
// with the field and ability rules that refuse them, the bag's count, and
// the turn the use spends. Built on the combatant's skill choice; the
// combatant (QVCharacterEntity) is one.

#include <cstdint>

#include "client/battle/flow/qv_combatant_skill_choice.h"

class QVSkillInfo;
struct QVUIItemBaseItem;

class QVCombatantBagItems : public QVCombatantSkillChoice {
 public:
  // A battle-bag medicine given to this creature; use type 1 (HP/PP) or 2
  // (status); `skill` for a medicine that restores one skill's PP.
  void UseItem(const QVUIItemBaseItem& item, int32_t useType, bool skipTurn);
  void UseItem(const QVUIItemBaseItem& item, int32_t useType, QVSkillInfo* skill, bool skipTurn);
  bool UsePpRecoverItem(const QVUIItemBaseItem& item, QVSkillInfo* skill);
  bool UsePpRecoverItemToAllSkill(const QVUIItemBaseItem& item);
  bool UseHpRecoverItem(const QVUIItemBaseItem& item);
  bool UseStatusRecoverItem(const QVUIItemBaseItem& item);
  void PlayerSkipThisTurn();

 protected:
  explicit QVCombatantBagItems(QVCharacterEntity* self) : QVCombatantSkillChoice(self) {}
};
