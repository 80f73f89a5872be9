#pragma once
// One creature in battle. This holds the part of the combatant record that
// skills, the element chart and the battle store read so far: camp, name,
// card, weight, elements, ability, HP, status effects and the skill of the
// turn. The combatant's set-up, stages, hit pipeline and states join it as
// they are built; the queries marked overridable answer from the fields
// here until then.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/qv_battle_types.h"
#include "client/battle/qv_character_buffer.h"
#include "client/core/qv_entity_messaging.h"
#include "generated/protocol/messages.h"

class QVSkillInfo;

class QVCharacterEntity : public MyStateMachine::BaseGameEntity {
 public:
  // HP is stored as a whole number plus this, and read back truncated.
  static constexpr double kHpEpsilon = static_cast<double>(0.0333f);

  CampType m_eCamp = CampType::E_START;
  std::string m_characterName;
  std::optional<protocol::Card> m_cardInfo;
  float m_weight = 0.0f;
  std::int32_t m_element1 = -1;
  std::int32_t m_element2 = -1;
  std::int32_t m_element3 = -1;
  std::int32_t m_currCharacteristicId = 0;
  double m_defaultHp = 0.0;
  double m_currHp = 0.0;
  std::vector<std::unique_ptr<QVCharacterBuffer>> m_buffList;  // oldest first
  std::shared_ptr<QVSkillInfo> m_currUseSkillInfo;              // chosen for this turn

  CampType GetCampType() const { return m_eCamp; }

  // The ability of the moment as the attacker sees it (attacker may be none).
  std::int32_t GetCharacteristicId(const QVCharacterEntity* attacker) const;
  float GetWeight(const QVCharacterEntity* attacker) const;
  // 0 unknown, else the card's gender.
  std::int32_t GetGender() const;

  std::int32_t GetElement1() const { return m_element1; }
  std::int32_t GetElement2() const { return m_element2; }
  std::int32_t GetElement3() const { return m_element3; }
  // The element stands in any of the three slots.
  bool HasElement(std::int32_t element) const;

  void SetCurrHp(std::int64_t hp) { m_currHp = static_cast<double>(hp) + kHpEpsilon; }
  void SetDefaultHp(std::int64_t hp) { m_defaultHp = static_cast<double>(hp) + kHpEpsilon; }
  std::int64_t GetCurrHp() const { return static_cast<std::int64_t>(m_currHp); }
  std::int64_t GetDefaultHp() const { return static_cast<std::int64_t>(m_defaultHp); }
  // Current over full HP, in double precision, as a float; 0 at no full HP.
  float GetHpLeftPercent() const;

  QVCharacterBuffer* FindBuffer(std::int32_t buffType) const;
  bool IsExistBuffer(std::int32_t buffType) const { return FindBuffer(buffType) != nullptr; }
  // Removes the first effect of the same type as `buffer`.
  void RemoveBuffer(const QVCharacterBuffer* buffer);

  const std::shared_ptr<QVSkillInfo>& GetCurrUseSkillInfo() const { return m_currUseSkillInfo; }

  // Whether the skill cannot touch this creature because of its elements
  // (Thunder Wave on Ground, powders and seeds on Grass).
  bool SkillNoEffectByType(const QVSkillInfo& skill) const;
  // Whether a bond effect shields it from attacks of the skill's element.
  bool BuffAvoidAttack(const QVSkillInfo* skill) const;

  // Overridable until the held-item rules land: the held item's kind, 0 none.
  virtual std::int32_t GetEquipmentType() const { return 0; }
  // Overridable until the lifecycle rules land: grounded unless Flying or
  // levitating, and always under Smack Down.
  virtual bool IsInGround(const QVCharacterEntity* attacker) const;
};
