/*
 * Finds a row's labels by child name when the row awakes and fills the number labels when Create
 * is called. RowValues flattens a stat set into a list in row order, so two sets can be compared
 * index by index.
 */
#include "client/creatures/growth/qv_ui_character_ability_change_item.h"

#include <string>

#include "client/creatures/qv_character_ability.h"

namespace {

// A missing child gives an empty handle, which Create tests before it writes, so a layout may
// leave a label out.
engine::Handle<uikit::UILabel> LabelAt(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root->Find(path);
  return go ? engine::Handle<uikit::UILabel>(go->GetComponent<uikit::UILabel>()) : engine::Handle<uikit::UILabel>();
}

}  // namespace

void QVUICharacterAbilityChangeItem::Awake() {
  m_abilityNameLabel = LabelAt(gameObject(), "NameLabel");
  m_beforeLabel = LabelAt(gameObject(), "BeforeLabel");
  m_afterLabel = LabelAt(gameObject(), "AfterLabel");
  m_addLabel = LabelAt(gameObject(), "AddLabel");
}

void QVUICharacterAbilityChangeItem::Create(int32_t before, int32_t after, int32_t add) {
  if (m_beforeLabel) m_beforeLabel->set_text(std::to_string(before));
  if (m_afterLabel) m_afterLabel->set_text(std::to_string(after));
  // A loss shows its own sign; no change or a gain shows "+".
  if (m_addLabel) m_addLabel->set_text(after < before ? std::to_string(add) : "+" + std::to_string(add));
}

std::vector<int32_t> QVUICharacterAbilityChangeItem::RowValues(const QVCharacterAbility& a) {
  return {a.m_hp, a.m_physicalDmg, a.m_magicalDmg, a.m_physicalDef, a.m_magicalDef, a.m_speed};
}
