// How the skill tables fill a runtime skill's status-effect records: from a
// buff context, a passive skill, a Z-move's effect ids, and the set-up of a
// combination skill.

#include <string>

#include "client/battle/state/qv_buff_property.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_battle_types.h"
#include "client/config/skill_lookup.h"
#include "platform/engine/log.h"

namespace {

using Buff = LocalDataProto::QVLocalBuffContext::Buff;
using BuffInfo = LocalDataProto::QVLocalBuffInfo;
using Record = QVSkillInfo::BuffRecord;

// Must be asked before IsProjectile or WriteFromEntry, since both dereference m_info without a
// check of their own.
bool IsValid(const Buff& entry) { return !ConfigLookup::IsEmptySlot(entry); }
bool IsProjectile(const Buff& entry) { return ConfigLookup::IsProjectileBuff(*entry.m_info); }

// The fields every filling writes from a context entry.
void WriteFromEntry(Record& record, const Buff& entry) {
  // Leaves m_targetType and m_addType alone. The caller sets them afterwards, and
  // AimProjectileRecord relies on still finding the earlier target there.
  const BuffInfo& info = *entry.m_info;
  record.m_buffType = info.m_buffType;
  record.m_buffValue = info.m_propertyValue;
  record.m_hitRate = entry.m_trigRate;
  record.m_durationTurn = info.m_time;
  record.m_maxDurationTurn = info.m_maxTime;
  record.m_isPhysical = info.m_propertyType == qvbuff::ToInt(qvbuff::Property::E_ATTACK);
  record.m_buffProperty = info.m_propertyType;
  record.m_specialArgs = static_cast<float>(info.m_specialArgs);
  record.m_isAutoClearAfterBattle = info.m_isAutoClearAfterBattle;
}

// A projectile keeps aiming at its user when it already did, else at the enemy.
void AimProjectileRecord(Record& record) {
  // Reads the target the record had before this filling, so it has to stay unwritten until here.
  // Anything but E_TO_MYSELF becomes the enemy.
  if (record.m_targetType != QVCharacterBuffer::E_TO_MYSELF) record.m_targetType = QVCharacterBuffer::E_TO_ENEMY;
  record.m_addType = QVCharacterBuffer::E_IN_BULLET;
}

void LogShortProfile(const QVSkillInfo& skill, const char* where) {
  engine::Debug::LogError(std::string("QVSkillInfo.") + where + ": the profile of skill " +
                          std::to_string(skill.m_id) + " has fewer status-effect records than its table fills");
}

}  // namespace

// Takes the rate from the caller because a bare table row has no m_trigRate. Target and add type
// keep the record's defaults until the caller fills them in.
QVSkillInfo::BuffRecord QVSkillInfo::MakeBuffRecord(const LocalDataProto::QVLocalBuffInfo& row, float hitRate) {
  Record record;
  record.m_buffType = row.m_buffType;
  record.m_buffValue = row.m_propertyValue;
  record.m_hitRate = hitRate;
  record.m_durationTurn = row.m_time;
  record.m_maxDurationTurn = row.m_maxTime;
  record.m_isPhysical = row.m_propertyType == qvbuff::ToInt(qvbuff::Property::E_ATTACK);
  record.m_buffProperty = row.m_propertyType;
  record.m_specialArgs = static_cast<float>(row.m_specialArgs);
  record.m_isAutoClearAfterBattle = row.m_isAutoClearAfterBattle;
  return record;
}

// Rebuilds the lists from nothing, where SetBuffValue overwrites records that already exist. An
// empty id list therefore leaves the skill and its projectiles without effects.
void QVSkillInfo::SetZSkillBuff(const std::vector<std::int32_t>& buffIds) {
  m_buffInfoList.clear();
  // Edit() gives this skill its own projectile list first, so copies that still share the list
  // keep their records.
  for (BulletRecord& bullet : m_bulletList.Edit()) bullet.m_buffInfoList.clear();
  for (std::int32_t id : buffIds) {
    const BuffInfo* row = QVSkillDataMgr::SharedInstance()->GetBuffInfo(id);
    // An unknown id costs one log line and its own effect; the ids after it are still applied.
    if (!row) {
      engine::Debug::LogError("QVSkillInfo.SetZSkillBuff: no status-effect row " + std::to_string(id));
      continue;
    }
    Record record = MakeBuffRecord(*row, row->m_zSkillBuffRate);
    if (ConfigLookup::IsProjectileBuff(*row)) {
      record.m_targetType = QVCharacterBuffer::E_TO_ENEMY;
      record.m_addType = QVCharacterBuffer::E_IN_BULLET;
      // Each projectile receives its own copy of the record. With no projectiles the loop does
      // nothing and the effect is dropped, not moved to the user's list.
      for (BulletRecord& bullet : m_bulletList.Edit()) bullet.m_buffInfoList.push_back(record);
    } else {
      record.m_addType = QVCharacterBuffer::E_NONE;
      record.m_targetType = QVCharacterBuffer::E_TO_MYSELF;
      m_buffInfoList.push_back(record);
    }
  }
}

// Fills the records the profile has already laid out and never adds one. A null or empty context
// returns before the trimming too, so even a Z-move then keeps its records.
void QVSkillInfo::SetBuffValue(QVSkillInfo& skill, const LocalDataProto::QVLocalBuffContext* context,
                               bool isZSkill) {
  if (!context || context->m_buffList.empty()) return;

  std::size_t written = 0;
  if (!skill.m_buffInfoList.empty()) {
    for (const Buff& entry : context->m_buffList) {
      // Skipped entries use up no record. Entries in the order own, empty, projectile, own fill
      // own records 0 and 1.
      if (!IsValid(entry) || IsProjectile(entry)) continue;
      // Tested before the write, so the reported count is the number of records filled: two own
      // effects for one record give count=1.
      if (written >= skill.m_buffInfoList.size()) {
        ReportTableError("技能BUFF数量出错, profSkill.name=" + skill.m_name + ", id=" + std::to_string(skill.m_id) +
                         ", count=" + std::to_string(written));
        break;
      }
      Record& record = skill.m_buffInfoList[written++];
      WriteFromEntry(record, entry);
      record.m_targetType = QVCharacterBuffer::E_TO_MYSELF;
      record.m_addType = entry.m_trigType;
    }
  }
  // Records past the last one written still hold profile values. A Z-move drops them, so three
  // records and one own entry leave one; other skills keep them.
  if (isZSkill && written < skill.m_buffInfoList.size()) skill.m_buffInfoList.resize(written);

  for (BulletRecord& bullet : skill.m_bulletList.Edit()) {
    if (bullet.m_buffInfoList.empty()) continue;
    // Starts again for each projectile, so all of them carry the same effects from the first one
    // on.
    std::size_t j = 0;
    for (const Buff& entry : context->m_buffList) {
      if (!IsValid(entry) || !IsProjectile(entry)) continue;
      // The break leaves just the entry loop, so the next projectile is still filled. The own list
      // reports through ReportTableError instead of the plain log used here.
      if (j >= bullet.m_buffInfoList.size()) {
        LogShortProfile(skill, "SetBuffValue");
        break;
      }
      Record& record = bullet.m_buffInfoList[j++];
      WriteFromEntry(record, entry);
      AimProjectileRecord(record);
    }
    if (isZSkill && j < bullet.m_buffInfoList.size()) bullet.m_buffInfoList.resize(j);
  }
}

// Pairs ability i with record i. The profile's record count sets how many are read, so surplus
// abilities are ignored and surplus records keep their values after an error.
void QVSkillInfo::SetDataInfo(QVSkillInfo& skill, const LocalDataProto::QVLocalPassiveSkillInfo* row,
                              std::int32_t level) {
  if (!row) {
    skill.m_buffInfoList.clear();
    return;
  }
  const LocalDataProto::QVLocalSkillUpgradeValue* growth =
      QVSkillDataMgr::SharedInstance()->GetSkillUpgradeValue(row->m_skillUpgradeId);
  for (std::size_t i = 0; i < skill.m_buffInfoList.size(); ++i) {
    if (i >= row->m_abilityList.size()) {
      engine::Debug::LogError("QVSkillInfo.SetDataInfo: passive skill " + std::to_string(row->m_id) +
                              " has fewer abilities than its profile has records");
      break;
    }
    const auto& ability = row->m_abilityList[i];
    float bonus = 0.0f;
    if (growth && i < growth->m_buffValueList.size()) {
      // Growth is linear in the level and starts from the table value: a base of 0.1 with a step
      // of 0.02 gives 0.14 at level 2. Level 0 or a missing growth row adds nothing.
      bonus = static_cast<float>(level) * growth->m_buffValueList[i].m_value;
    }
    Record& record = skill.m_buffInfoList[i];
    record.m_buffType = QVCharacterBuffer::GetPassiveBuffType(ability.m_type);
    record.m_buffValue = ability.m_value + bonus;
    record.m_hitRate = 1.0f;
    record.m_targetType = QVCharacterBuffer::E_TO_MYSELF;
  }
}

// Writes over an existing skill in stages, and the order matters: the effect type chosen from the
// class can be replaced by the HP feedback below it.
void QVSkillInfo::SetCsDataInfo(QVSkillInfo& skill, const LocalDataProto::QVLocalActiveSkillInfo& row,
                                std::int32_t level) {
  // Null when the level has no row, so each use below checks it and then goes without the bonus.
  const LocalDataProto::QVLocalCombineSkillUpgradeInfo* bonus =
      QVSkillDataMgr::SharedInstance()->GetCombineSkillUpgradeInfo(level);
  skill.m_id = row.m_id;
  skill.m_name = row.m_name;
  if (row.m_skillEffType == 2) {
    skill.m_eEffectType = static_cast<std::int32_t>(EffectType::E_MAGICAL_ATTACK);
  } else if (row.m_skillEffType == 1) {
    skill.m_eEffectType = static_cast<std::int32_t>(EffectType::E_PYSICAL_ATTACK);
  }

  if (row.m_hpFeedback == 2) {
    skill.m_eEffectType = static_cast<std::int32_t>(EffectType::E_HEALING);
    // The healing details are written just where the skill already has them; the effect type
    // becomes healing either way.
    if (skill.m_healing) {
      skill.m_healing->m_healingPercent = row.m_value;
      if (bonus) skill.m_healing->m_extraHealingHp = bonus->m_damageBonus;
      skill.m_healing->m_isMagicalAtkPercent = row.m_skillEffType != 6;
    }
  } else if (row.m_hpFeedback == 1 && row.m_priority == 13) {
    skill.m_useLifeToBuff = row.m_hpPercent;
    skill.m_eEffectType = static_cast<std::int32_t>(EffectType::E_BUFF);
  } else if (row.m_hpFeedback == 0) {
    skill.m_eEffectType =
        static_cast<std::int32_t>(row.m_targetType != 0 ? EffectType::E_DEBUFF : EffectType::E_BUFF);
  }

  skill.m_damagePercent = row.m_value;
  if (bonus) skill.m_extraDamage = bonus->m_damageBonus;

  using P = QVBattlePriority;
  const std::int32_t a = row.m_targetAmount;
  // Amounts 1 to 3 pick a random-target priority; any other amount gives the fallback. Priority 12
  // with amount 4 thus ends as E_ALLS.
  auto byAmount = [&](std::int32_t otherwise) {
    if (a == 1) return static_cast<std::int32_t>(P::E_ALL_RAND);
    if (a == 2) return static_cast<std::int32_t>(P::E_ALL_RAND_TWO);
    if (a == 3) return static_cast<std::int32_t>(P::E_ALL_RAND_THREE);
    return otherwise;
  };
  switch (row.m_priority) {
    case 1: skill.m_attackPriority = P::E_FRONT; break;
    case 2: skill.m_attackPriority = P::E_BACK_RAND; break;
    // Amounts other than 1 and 3 leave the skill's earlier priority in place.
    case 3:
      if (a == 1) skill.m_attackPriority = P::E_FRONT_RAND;
      if (a == 3) skill.m_attackPriority = P::E_FRONT_ALL;
      break;
    case 4: skill.m_attackPriority = a == 1 ? P::E_BACK_RAND : P::E_BACK_ALL; break;
    case 5:
    // Passing the current priority as the fallback means an amount outside 1 to 3 changes nothing.
    case 11: skill.m_attackPriority = byAmount(skill.m_attackPriority); break;
    case 6: skill.m_attackPriority = P::E_LESS_LIFE; break;
    case 7: skill.m_attackPriority = P::E_MOST_LIFE; break;
    case 8: skill.m_attackPriority = P::E_ALLS; break;
    case 9: skill.m_attackPriority = P::E_FRONT_ALL; break;
    case 10: skill.m_attackPriority = P::E_BACK_ALL; break;
    case 12:
      skill.m_eAttackType = static_cast<std::int32_t>(AttackType::E_RANGE_RAND_ONE_BY_ONE);
      skill.m_attackPriority = byAmount(P::E_ALLS);
      break;
    case 13: skill.m_attackPriority = P::E_SELF; break;
    default: break;
  }

  const LocalDataProto::QVLocalBuffContext* context = row.m_buffContext.get();
  // Comes after the effect type, damage and priority, so a row without effects still sets those
  // and leaves the records untouched.
  if (!context || context->m_buffList.empty()) return;
  const std::vector<Buff>& entries = context->m_buffList;

  // Unlike WriteFromEntry, adds the level's bonuses to value and rate, and leaves the maximum
  // duration and the auto-clear flag as the record had them.
  auto write = [&](Record& record, const Buff& entry) {
    const BuffInfo& info = *entry.m_info;
    record.m_buffType = info.m_buffType;
    record.m_buffValue = info.m_propertyValue + (bonus ? bonus->m_buffValueBonus : 0.0f);
    record.m_hitRate = entry.m_trigRate + (bonus ? bonus->m_buffHitRateBonus : 0.0f);
    record.m_durationTurn = info.m_time;
    record.m_isPhysical = info.m_propertyType == qvbuff::ToInt(qvbuff::Property::E_ATTACK);
    record.m_buffProperty = info.m_propertyType;
    record.m_specialArgs = static_cast<float>(info.m_specialArgs);
  };

  if (!skill.m_buffInfoList.empty()) {
    std::size_t next = 0;
    bool full = false;
    auto own = [&](const Buff& entry, std::int32_t targetType) {
      if (next >= skill.m_buffInfoList.size()) {
        full = true;
        return;
      }
      Record& record = skill.m_buffInfoList[next++];
      write(record, entry);
      record.m_addType = entry.m_trigType;
      record.m_targetType = targetType;
    };
    // The position in the table decides the target: the first two slots go to the user, later ones
    // to the own side. An empty slot uses no record but still counts as a position.
    for (std::size_t k = 0; k < 2 && k < entries.size() && !full; ++k) {
      if (IsValid(entries[k])) own(entries[k], QVCharacterBuffer::E_TO_MYSELF);
    }
    for (std::size_t k = 2; k < entries.size() && !full; ++k) {
      if (IsValid(entries[k])) own(entries[k], QVCharacterBuffer::E_TO_OURSELVES);
    }
  }

  for (BulletRecord& bullet : skill.m_bulletList.Edit()) {
    if (bullet.m_buffInfoList.empty()) continue;
    std::size_t next = 0;
    // Of the first two slots a projectile takes just the first life steal, always in record 0.
    // Setting next to 1 keeps the later effects from overwriting it.
    for (std::size_t k = 0; k < 2 && k < entries.size(); ++k) {
      if (IsValid(entries[k]) && entries[k].m_info->m_buffType == QVCharacterBuffer::E_LIFE_STEAL) {
        write(bullet.m_buffInfoList[0], entries[k]);
        AimProjectileRecord(bullet.m_buffInfoList[0]);
        next = 1;
        break;
      }
    }
    // These entries were also offered to the skill's own records above, so one entry can end up in
    // both places.
    for (std::size_t k = 2; k < entries.size(); ++k) {
      if (!IsValid(entries[k])) continue;
      if (next >= bullet.m_buffInfoList.size()) {
        LogShortProfile(skill, "SetCsDataInfo");
        break;
      }
      Record& record = bullet.m_buffInfoList[next++];
      write(record, entries[k]);
      AimProjectileRecord(record);
    }
  }
}
