/*
 * Fills a projectile's hit record from its config record and skill, and applies what the hit does
 * to the attacker afterwards. SetInfo first takes the shared config record, then lays the skill's
 * hit rate, element and power over it; RollBuffChances gives the carried entries their own
 * numbers. Once the damage is known, BulletDoThorns deals recoil and contact damage, and
 * BulletDamgeResult handles drains, cleared hazards and follow-up effects. The storage for carried
 * entries passes from finished records to new ones through one static vector without a lock, so
 * all of this must stay on one thread.
 */
#include "client/battle/flow/qv_bullet.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using Mode = QVSkillInfo::MoveMode;
using S = QVSkillIds;

namespace {

void TipWith(const char* key, const QVCharacterEntity* c) {
  QVGameUtils::ShowBattleTips(uikit::Localization::Format(key, c->MarkupName()), nullptr);
}

// The attacker loses x: no focus band, faint and Heal Block checks on; it
// counts for Assurance.
void Lose(QVCharacterEntity* attacker, float x) {
  // The cast cuts the fraction: x = 33.3 asks for a loss of 33, and an x below 1 asks for 0, yet
  // the Assurance mark is still set.
  attacker->AddCurrHp(-static_cast<int64_t>(x), false, true, true);
  attacker->SetAssuranceEffective(true);
}

// A missing skill or an argument list that is too short reads as 0, so callers need not check the
// list's length.
float ModeArg(const QVSkillInfo* skill, std::size_t i) {
  return skill && i < skill->m_modeArgsList.size() ? skill->m_modeArgsList[i] : 0.0f;
}

}  // namespace

// ---- the hit record ----

namespace {

// The storage of a gone projectile's carried entries, emptied, for the next
// record to fill: most shots carry one entry or none, so one spare saves
// nearly every allocation. It holds no entries, only room.
std::vector<LocalDataProto::QVCharacterProfBuffInfo>& SpareRoom() {
  // Allocated once and never freed, so it is still usable by a projectile that ends late in the
  // program's shutdown.
  static auto* spare = new std::vector<LocalDataProto::QVCharacterProfBuffInfo>();
  return *spare;
}

}  // namespace

const QVShotProfile::Record& QVShotProfile::Empty() {
  static const Record empty;
  return empty;
}

[[gnu::hot]] void QVShotProfile::Take(std::shared_ptr<const Record> record) {
  // The pointer must be stored before record() is read below. A null record then yields the empty
  // one, which resets the launch values to that record's defaults.
  m_record = std::move(record);
  const Record& r = this->record();
  m_speed = r.m_speed;
  m_damage = r.m_damage;
  m_hitRate = r.m_hitRate;
  m_buffHitRate = r.m_buffHitRate;
  m_isPhysical = r.m_isPhysical;
  m_elementType = r.m_elementType;
  m_prefabFlipType = r.m_prefabFlipType;
  m_hitEffDelayDestroy = r.m_hitEffDelayDestroy;
  // The spare is taken only when this profile has no storage yet and the spare fits all entries.
  // With room for 4 and a record of 2, the insert below needs no allocation, and the spare is left
  // without room until a finished projectile refills it.
  if (m_buffInfoList.capacity() == 0 && !r.m_buffInfoList.empty() &&
      SpareRoom().capacity() >= r.m_buffInfoList.size())
    m_buffInfoList.swap(SpareRoom());
  m_buffInfoList.insert(m_buffInfoList.end(), r.m_buffInfoList.begin(), r.m_buffInfoList.end());
}

void QVShotProfile::GiveEntriesRoom() {
  // Only the larger storage is kept as the spare; the smaller one comes back in the swap and is
  // freed with this profile. Clearing first keeps the rule that the spare holds no entries.
  if (m_buffInfoList.capacity() > SpareRoom().capacity()) {
    m_buffInfoList.clear();
    m_buffInfoList.swap(SpareRoom());
  }
}

void QVBullet::Info::SetInfo(const LocalDataProto::QVCharacterProfBulletInfo& record,
                             const std::shared_ptr<QVSkillInfo>& skill, QVCharacterEntity* owner) {
  if (!skill) {
    engine::Debug::LogError("QVBullet::Info::SetInfo without a skill, bullet id=" + std::to_string(record.m_id));
    return;
  }
  SetInfo(std::make_shared<const LocalDataProto::QVCharacterProfBulletInfo>(record), skill, owner);
}

[[gnu::hot]] void QVBullet::Info::SetInfo(std::shared_ptr<const LocalDataProto::QVCharacterProfBulletInfo> record,
                             const std::shared_ptr<QVSkillInfo>& skill, QVCharacterEntity* owner) {
  if (!skill) {
    // Without a skill the record is left exactly as it was. The error path sits in its own cold
    // function so that building the message stays out of the hot code.
    [id = record ? record->m_id : 0] [[gnu::cold, gnu::noinline]] () {
      engine::Debug::LogError("QVBullet::Info::SetInfo without a skill, bullet id=" + std::to_string(id));
    }();
    return;
  }
  // Must come before the assignments below: Take resets hit rate, physical flag, element and flip
  // type from the config record and would overwrite them.
  m_prof.Take(std::move(record));
  const LocalDataProto::QVCharacterProfBulletInfo& taken = m_prof.record();
  m_owner = owner;
  const bool physical = skill->m_classType == static_cast<int32_t>(QVSkillInfo::ClassType::E_PHYSICAL);
  // The factors multiply and are not capped here. A Hustle owner with rate 1.0 using a physical
  // skill of hit rate 0.9 under Gravity gets 1.0 * 0.8 * 1.67 * 0.9, about 1.2. Without an owner
  // the result is 0.
  float h = owner ? owner->GetHitRate() : 0.0f;
  if (physical && owner && owner->GetCharacteristicId() == Ch::Hustle) h *= 0.8f;
  if (QVFieldBufferMgr::Instance()->IsExistBuffer(QVFieldBufferMgr::QVFieldBuffer_Gravity) &&
      !skill->HasMode(Mode::E_ONE_HIT_KILL))
    h *= 1.67f;
  m_prof.m_hitRate = h * skill->m_hitRate;
  m_prof.m_isPhysical = physical;
  m_prof.m_elementType = skill->m_elementType;
  m_skillId = skill->m_id;
  m_prof.m_prefabFlipType = 2;
  // Triple Kick takes its power from the projectile's config record, so its projectiles can differ
  // in strength; other skills use one power for all of theirs.
  m_skillPower = skill->m_id == S::TripleKick ? taken.m_skillPower : skill->m_skillPower;
  m_bulletSkillInfo = skill;
}

void QVBullet::Info::RollBuffChances() {
  if (m_prof.m_buffInfoList.empty()) return;
  // The owner's ability is read here, so SetInfo must have run before. A draw of 37 is stored as
  // 0.37, replacing the rate that came with the entry.
  const bool sheerForce = m_owner && m_owner->GetCharacteristicId() == Ch::SheerForce;
  for (auto& entry : m_prof.m_buffInfoList)
    entry.m_rate = sheerForce ? 999.0f : static_cast<float>(QVGameUtils::RandomRange(0, 100)) * 0.01f;
}

// ---- the projectile ----

int32_t QVBullet::GetOwnerEntityCharacteristic() const {
  // Without an owner the fallback is a real ability id, so a comparison with ImmortalMetal would
  // match while one with another ability would not.
  return m_info.m_owner ? m_info.m_owner->GetCharacteristicId() : Ch::ImmortalMetal;
}

bool QVBullet::IsMeeleeAttack() const {
  const QVSkillInfo* skill = GetSkillInfo();
  return skill && skill->HasMode(Mode::E_MEELEE_ATK);
}


// ---- attacker-side consequences ----

void QVBullet::BulletDoThorns(float damage) {
  QVCharacterEntity* attacker = m_info.m_owner;
  QVSkillInfo* skill = GetSkillInfo();
  if (!attacker || !skill) return;
  const int32_t ability = attacker->GetCharacteristicId();
  // Every path in this branch returns, so a skill with the thorns mode never reaches the Iron
  // Barbs check below.
  if (skill->HasMode(Mode::E_THORNS)) {
    float share = 0;
    switch (m_info.m_skillId) {
      case S::JumpKick:
      case S::HighJumpKick:
        // The jump kicks hurt their user only when the hit did no damage at all; the amount comes
        // from the skill's mode arguments, not from the damage.
        if (damage == 0 && ability != Ch::MagicGuard) {
          attacker->BeHitByThorns(ModeArg(skill, 1));
          attacker->SetAssuranceEffective(true);
        }
        return;
      case S::Struggle: {
        float part = ModeArg(skill, 1);
        // Struggle's part is halved under Parental Bond, for example from 0.25 to 0.125. It
        // returns before the Rock Head and Magic Guard checks, so neither ability stops it here.
        if (QVCharacteristicMgr::IsTriggerParentalBond(attacker)) part *= 0.5f;
        attacker->BeHitByThorns(part);
        attacker->SetAssuranceEffective(true);
        return;
      }
      case S::TakeDown:
      case S::Submission:
      case S::HeadCharge:
        share = 0.25f;
        break;
      case S::DoubleEdge:
      case S::VoltTackle:
      case S::BraveBird:
      case S::WoodHammer:
      case S::FlareBlitz:
        // The share applies to the damage dealt: for 90 damage this group costs the attacker 30,
        // the group above 22 (22.5 cut off) and the one below 45.
        share = 1.0f / 3.0f;
        break;
      case S::HeadSmash:
      case S::LightofRuin:
        share = 0.5f;
        break;
      default:
        return;
    }
    if (ability == Ch::RockHead) {
      TipWith("BATTLE_DLG_087", attacker);
    } else if (ability == Ch::MagicGuard) {
      TipWith("BATTLE_DLG_099", attacker);
    } else {
      TipWith("BATTLE_DLG_049", attacker);
      Lose(attacker, damage * share);
    }
    return;
  }
  QVCharacterEntity* target = m_info.m_targetEntity;
  // The loss depends on the attacker's default HP, not on the damage: 100 default HP gives 12.5,
  // of which 12 is taken.
  if (target && target->GetCharacteristicId() == Ch::IronBarbs && ability != Ch::MagicGuard &&
      skill->HasMode(Mode::E_MEELEE_ATK)) {
    TipWith("BATTLE_DLG_219", target);
    Lose(attacker, static_cast<float>(attacker->GetDefaultHp()) / 8.0f);
  }
}

[[gnu::hot]] void QVBullet::BulletDamgeResult(float damage) {
  QVCharacterEntity* attacker = m_info.m_owner;
  QVCharacterEntity* target = m_info.m_targetEntity;
  QVSkillInfo* skill = GetSkillInfo();
  if (!attacker || !skill) return;
  switch (skill->m_id) {
    case S::Absorb:
    case S::MegaDrain:
    case S::DreamEater:
    case S::LeechLife:
    case S::GigaDrain:
    case S::DrainPunch:
    case S::HornLeech:
    case S::ParabolicCharge:
    case S::DrainingKiss:
    case S::OblivionWing:
    case S::ColorfulZCrystals: {
      // Liquid Ooze turns the drain into a loss of half the damage, whichever skill it was.
      // Leaving the case here also skips the heal and the BlessingVoice roll, even when Magic
      // Guard prevents the loss.
      if (target && target->GetCharacteristicId() == Ch::LiquidOoze) {
        if (attacker->GetCharacteristicId() != Ch::MagicGuard) {
          TipWith("BATTLE_DLG_097", target);
          attacker->AddCurrHp(-static_cast<int64_t>(damage * 0.5f), true, true, true);
        }
        break;
      }
      const bool bigRoot = attacker->IsEquipBigRoot();
      // These are the general rates; the lines below replace them for four skills. For 80 damage
      // Giga Drain heals 40, or 64 with Big Root, while Draining Kiss without it heals 60.
      float r = bigRoot ? 0.8f : 0.5f;
      const int32_t id = m_info.m_skillId;
      if (id == S::HornLeech) r = bigRoot ? 0.65f : 0.5f;
      if (id == S::ParabolicCharge) r = bigRoot ? 0.85f : 0.65f;
      if (id == S::DrainingKiss) r = bigRoot ? 0.95f : 0.75f;
      if (id == S::OblivionWing) r = bigRoot ? 0.97f : 0.75f;
      attacker->AddCurrHp(static_cast<int64_t>(damage * r), true, true, true);
      if (attacker->GetCharacteristicId() == Ch::BlessingVoice &&
          QVGameUtils::ProbabilityHappend(QVCharacteristicMgr::GetCharacteristicSpeArg(Ch::BlessingVoice, 0))) {
        TipWith("BATTLE_DLG_1041_1", attacker);
        attacker->AddBufferDynamic(BT::IncreaseSpecialAtkLv, -1, attacker, 1.0f, 1, false, true, 0);
      }
      break;
    }
    case S::RapidSpin:
      // A spin that did no damage clears nothing. The hazards are removed by the attacker's own
      // battle index.
      if (damage > 0) {
        attacker->RemoveBuffer(BT::PartiallyTrapped);
        attacker->RemoveBuffer(BT::LeechSeed);
        QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
        for (int32_t hazard : {QVFieldBufferMgr::QVFieldBuffer_Spikes, QVFieldBufferMgr::QVFieldBuffer_ToxicSpikes,
                               QVFieldBufferMgr::QVFieldBuffer_StealthRock, QVFieldBufferMgr::QVFieldBuffer_StickyWeb})
          field->RemoveFieldBuffer(attacker->GetBattleIndex(), hazard);
      }
      break;
    case S::TriAttack:
      if (target) {
        static constexpr int32_t kStatus[] = {BT::Burn, BT::Freeze, BT::Paralysis};
        // The bound given to Random must equal the length of kStatus, so change both together when
        // adding or removing a status.
        target->AddBufferDynamic(kStatus[QVGameUtils::Random(3)], -1, attacker, 0.2f, 0, false, true, 0);
      }
      break;
    case S::PowerUpPunch:
      attacker->AddBufferDynamic(BT::IncreasePhysicalAtkLv, -1, attacker, 1.0f, 1, false, true, 0);
      break;
    case S::ShowPoint:
      attacker->AddBufferDynamic(BT::DecreasePhysicalDefLv, -1, attacker, 1.0f, -1, false, true, 0);
      attacker->AddBufferDynamic(BT::DecreaseSpecialDefLv, -1, attacker, 1.0f, -1, false, true, 0);
      break;
    default:
      break;
  }
  // Runs after the switch for all skill ids, since its cases break instead of returning. The
  // effects go to the attacker but are credited to the skill's owner when it has one.
  if (damage > 0 && skill->HasMode(Mode::E_STAY_STRAIT))
    attacker->AddBufferList(skill->m_buffInfoList, skill->Owner() ? skill->Owner() : attacker, 0);
}
