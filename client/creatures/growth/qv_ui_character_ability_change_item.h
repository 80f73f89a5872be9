#pragma once
// A stat-change row: the stat's name, its value before and after a growth
// step and the difference. The detail window makes six of them (HP, attack,
// special attack, defence, special defence, speed) for the evolution,
// quality and star tabs. Main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/uikit/ui_widget.h"

class QVCharacterAbility;

class QVUICharacterAbilityChangeItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUICharacterAbilityChangeItem)
  static constexpr const char* kAsset = "Characters/UICharacterAbilityChangeItem";

  engine::Handle<uikit::UILabel> m_abilityNameLabel, m_beforeLabel, m_afterLabel, m_addLabel;

  void Create(int32_t before, int32_t after, int32_t add);
  // The six stats of a set in row order.
  static std::vector<int32_t> RowValues(const QVCharacterAbility& a);

 protected:
  void Awake() override;
};
