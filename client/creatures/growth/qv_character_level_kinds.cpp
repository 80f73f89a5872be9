/*
 * Registers the components of the potion, improve, skill, recall, unlock and level-up screens with
 * the engine's component registry, each under a string equal to its class name. Register() lists
 * the pairs and hands each to the local template Kind, which pairs the name with the type.
 */
#include "client/creatures/growth/qv_character_level_kinds.h"

#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/creatures/growth/qv_ui_character_improve_panel.h"
#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "client/creatures/growth/qv_ui_character_use_exp_panel.h"
#include "platform/engine/component_registry.h"

namespace {

template <class T>
void Kind(const char* name) {
  // A name already in the registry is left as it is, so calling Register() again adds nothing and
  // replaces nothing.
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}

}  // namespace

void QVCharacterLevelKinds::Register() {
  Kind<QVUICharacterUseExpPanel>("QVUICharacterUseExpPanel");
  Kind<QVUICharacterUseExpItem>("QVUICharacterUseExpItem");
  Kind<QVUICharacterImprovePanel>("QVUICharacterImprovePanel");
  Kind<QVUICharacterImproveSuccPanel>("QVUICharacterImproveSuccPanel");
  Kind<QVUICharacterSkillPanel>("QVUICharacterSkillPanel");
  Kind<QVUICharacterSkillItem>("QVUICharacterSkillItem");
  Kind<QVUICharacterGrowSkillItem>("QVUICharacterGrowSkillItem");
  Kind<QVUICharacterReplaceSkillItem>("QVUICharacterReplaceSkillItem");
  Kind<QVUICharacterReplacePanel>("QVUICharacterReplacePanel");
  Kind<QVCharacterRecallPanel>("QVCharacterRecallPanel");
  Kind<QVCharacterRecallSkillItem>("QVCharacterRecallSkillItem");
  Kind<QVCharacterUnLockSkillWindow>("QVCharacterUnLockSkillWindow");
  Kind<QVCharacterSkillUnlockSkillItem>("QVCharacterSkillUnlockSkillItem");
  Kind<QVCharacterLevelUpWindow>("QVCharacterLevelUpWindow");
}
