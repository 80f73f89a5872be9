/*
 * Answers the questions that skill and element rules ask about a combatant: its ability as a given
 * attacker sees it, its elements, HP share and status effects. Nearly everything is worked out on
 * each call from the entity's own fields, so a change to the effect list shows in the next answer.
 * Ability suppression sits in GetCharacteristicId, and the grounding test goes through it instead
 * of reading the field.
 */
#include "client/battle/qv_character_entity.h"

#include <algorithm>
#include <array>

#include "client/battle/qv_characteristic_mgr.h"
#include "client/battle/qv_skill_info.h"
#include "client/battle/qv_vx_element.h"

namespace {

// Abilities that a mold-breaker attacker reads as none.
constexpr std::array<std::int32_t, 21> kBreakableAbilities = {
    QVCharacteristicMgr::BattleArmor, QVCharacteristicMgr::SandVeil,    QVCharacteristicMgr::ThickFat,
    QVCharacteristicMgr::ShellArmor,  QVCharacteristicMgr::TangledFeet, QVCharacteristicMgr::SnowCloak,
    QVCharacteristicMgr::Heatproof,   QVCharacteristicMgr::Simple,      QVCharacteristicMgr::DrySkin,
    QVCharacteristicMgr::Contrary,    QVCharacteristicMgr::HeavyMetal,  QVCharacteristicMgr::LightMetal,
    QVCharacteristicMgr::Multiscale,  QVCharacteristicMgr::Overcoat,    QVCharacteristicMgr::WonderSkin,
    QVCharacteristicMgr::MagicBounce, QVCharacteristicMgr::AromaVeil,   QVCharacteristicMgr::FlowerVeil,
    QVCharacteristicMgr::FurCoat,     QVCharacteristicMgr::Bulletproof, QVCharacteristicMgr::SweetVeil,
};

}  // namespace

// The order matters: Gastro Acid hides the ability from everyone, even when no attacker is given.
// A mold-breaker attacker then hides only the listed abilities, and that branch returns before the
// ThousandMegaThunder test.
std::int32_t QVCharacterEntity::GetCharacteristicId(const QVCharacterEntity* attacker) const {
  if (IsExistBuffer(QVCharacterBuffer::GastroAcid)) return QVCharacteristicMgr::NONE;
  if (!attacker) return m_currCharacteristicId;
  if (QVCharacteristicMgr::IsUserExistMoldBreakerType(attacker)) {
    const bool breakable = std::find(kBreakableAbilities.begin(), kBreakableAbilities.end(),
                                     m_currCharacteristicId) != kBreakableAbilities.end();
    return breakable ? QVCharacteristicMgr::NONE : m_currCharacteristicId;
  }
  // Passing nullptr asks for the attacker's own ability without a further attacker, so the
  // recursion ends after one level. An attacker under Gastro Acid reads as NONE here and hides
  // nothing.
  if (attacker->GetCharacteristicId(nullptr) == QVCharacteristicMgr::ThousandMegaThunder) {
    return QVCharacteristicMgr::NONE;
  }
  return m_currCharacteristicId;
}

float QVCharacterEntity::GetWeight(const QVCharacterEntity* /*attacker*/) const { return m_weight; }

std::int32_t QVCharacterEntity::GetGender() const { return m_cardInfo ? m_cardInfo->gender : 0; }

bool QVCharacterEntity::HasElement(std::int32_t element) const {
  return m_element1 == element || m_element2 == element || m_element3 == element;
}

// Both getters truncate, so the stored fraction drops out of the ratio: 50 of 200 HP gives exactly
// 0.25. The early return prevents a division by zero.
float QVCharacterEntity::GetHpLeftPercent() const {
  const std::int64_t full = GetDefaultHp();
  if (full <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(GetCurrHp()) / static_cast<double>(full));
}

QVCharacterBuffer* QVCharacterEntity::FindBuffer(std::int32_t buffType) const {
  for (const auto& buffer : m_buffList) {
    if (buffer && buffer->GetBuffType() == buffType) return buffer.get();
  }
  return nullptr;
}

// Matching is by type, so the effect erased may be a different object from the one passed in. The
// list owns its effects: erasing destroys the object, and pointers to it must not be used
// afterwards.
void QVCharacterEntity::RemoveBuffer(const QVCharacterBuffer* buffer) {
  if (!buffer) return;
  const std::int32_t type = buffer->GetBuffType();
  const auto it = std::find_if(m_buffList.begin(), m_buffList.end(),
                               [type](const auto& b) { return b && b->GetBuffType() == type; });
  if (it != m_buffList.end()) m_buffList.erase(it);
}

bool QVCharacterEntity::SkillNoEffectByType(const QVSkillInfo& skill) const {
  switch (skill.m_id) {
    case QVSkillInfo::ThunderWave:
      return m_element1 == QVVXElementType::E_GROUND || m_element2 == QVVXElementType::E_GROUND ||
             m_element3 == QVVXElementType::E_GRASS;
    case QVSkillInfo::LeechSeed:
    case QVSkillInfo::PoisonPowder:
    case QVSkillInfo::SleepPowder:
    case QVSkillInfo::StunSpore:
    case QVSkillInfo::Spore:
      return HasElement(QVVXElementType::E_GRASS);
    default:
      return false;
  }
}

// The shield's effect type is the base 20008 plus the element number, so element 3 looks for
// 20011. The chart check comes first to keep other element values from reaching unrelated effect
// types.
bool QVCharacterEntity::BuffAvoidAttack(const QVSkillInfo* skill) const {
  if (!skill || !QVVXElementCntx::IsChartElement(skill->m_elementType)) return false;
  return IsExistBuffer(QVCharacterBuffer::FATE_FIGHT_AVOID_NORMAL_ATTACK + skill->m_elementType);
}

// Smack Down is tested first so that it overrides both Flying and Levitate. The attacker is passed
// on because one with ThousandMegaThunder reads Levitate as NONE, which grounds a creature that
// has no Flying element.
bool QVCharacterEntity::IsInGround(const QVCharacterEntity* attacker) const {
  if (IsExistBuffer(QVCharacterBuffer::SmackDown)) return true;
  return !HasElement(QVVXElementType::E_FLYING) && GetCharacteristicId(attacker) != QVCharacteristicMgr::Levitate;
}
