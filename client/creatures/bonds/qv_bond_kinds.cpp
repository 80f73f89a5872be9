/*
 * Ties the names used in layouts to the component classes of these windows, on top of the growth
 * kinds they build on.
 */
#include "client/creatures/bonds/qv_bond_kinds.h"

#include "client/creatures/bonds/qv_character_fetter_panel.h"
#include "client/creatures/bonds/qv_fetters_run.h"
#include "client/creatures/bonds/z_skill_win.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "platform/engine/component_registry.h"

namespace {

// Registers a name only if it is still free, which is what makes repeated calls to Register
// harmless.
template <class T>
void Kind(const char* name) {
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}

}  // namespace

void QVBondKinds::Register() {
  QVCharacterGrowthKinds::Register();
  Kind<ZSkillWin>("ZSkillWin");
  Kind<ZSkillNode>("ZSkillNode");
  Kind<ZSkillToggle>("ZSkillToggle");
  Kind<QVCharacterFetterItem>("QVCharacterFetterItem");
  Kind<QVCharacterFetterPanel>("QVCharacterFetterPanel");
  Kind<QVFettersRun>("QVFettersRun");
}
