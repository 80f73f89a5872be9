/*
 * Finds rows in a skill table the caller holds and returns pointers into it, so a result is valid
 * only while that table lives and its lists are not changed. Searches for a single row share one
 * linear helper, while the two level tables are reached by position and check their own bounds. A
 * skill's buff slots are collected through the same emptiness test that is offered to callers.
 */
#include "client/config/skill_lookup.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace ConfigLookup {
namespace {

// Returns the address of the list's own element, so the list must outlive the result; a temporary
// passed here would leave the pointer dangling.
template <class T, class Pred>
const T* First(const std::vector<T>& list, Pred pred) {
  const auto it = std::find_if(list.begin(), list.end(), pred);
  return it == list.end() ? nullptr : &*it;
}

}  // namespace

const LocalDataProto::QVLocalActiveSkillInfo* FindActiveSkill(const SkillTable& table, std::int32_t id) {
  return First(table.m_activeSkillList, [id](const auto& s) { return s.m_id == id; });
}

const LocalDataProto::QVLocalActiveSkillInfo* FindActiveSkillByStudyMachine(const SkillTable& table,
                                                                            std::int32_t itemId) {
  // The first row whose machine is the id, 0 included (the rows no machine teaches).
  return First(table.m_activeSkillList, [itemId](const auto& s) { return s.m_studyMachine == itemId; });
}

const LocalDataProto::QVLocalBuffInfo* FindBuff(const SkillTable& table, std::int32_t id) {
  return First(table.m_buffInfoList, [id](const auto& b) { return b.m_id == id; });
}

const LocalDataProto::QVLocalSkillUpgradeValue* FindSkillUpgradeValue(const SkillTable& table, std::int32_t id) {
  return First(table.m_skillUpgradeValueList, [id](const auto& v) { return v.m_id == id; });
}

const LocalDataProto::QVLocalCombineSkillInfo* FindCombineSkillByGroup(const SkillTable& table, std::int32_t groupId) {
  return First(table.m_combineSkillList, [groupId](const auto& c) { return c.m_groupId == groupId; });
}

const LocalDataProto::QVLocalCombineSkillInfo* FindCombineSkillByCharacter(const SkillTable& table,
                                                                           std::int32_t characterId) {
  const auto holds = [characterId](const auto& list) {
    return std::any_of(list.begin(), list.end(), [characterId](const auto& c) { return c.m_id == characterId; });
  };
  // Row order outranks list order: a species in the second list of row 0 wins over one in the
  // first list of row 1.
  return First(table.m_combineSkillList,
               [&](const auto& c) { return holds(c.m_firstCharacterInfoList) || holds(c.m_secondCharacterInfoList); });
}

const LocalDataProto::QVLocalZMoveInfo* FindZMove(const SkillTable& table, std::int32_t skillId, std::int32_t grade) {
  return First(table.m_zMoveInfoList, [=](const auto& z) { return z.m_skillId == skillId && z.m_skillGrade == grade; });
}

std::vector<const LocalDataProto::QVLocalZMoveInfo*> ZMoveGrades(const SkillTable& table, std::int32_t skillId) {
  std::vector<const LocalDataProto::QVLocalZMoveInfo*> grades;
  for (const auto& z : table.m_zMoveInfoList) {
    if (z.m_skillId == skillId) grades.push_back(&z);
  }
  return grades;
}

const LocalDataProto::QVLocalSkillUpgradeCondInfo* SkillUpgradeCond(const SkillTable& table, std::int32_t level) {
  // Clamping comes before the subtraction, so levels -3, 0 and 1 all give row 0 and the lowest
  // int32 cannot overflow. The row is never negative, which keeps the cast below correct.
  const std::int32_t row = std::max(level, 1) - 1;
  if (static_cast<std::size_t>(row) >= table.m_skillUpgradeCondList.size()) {
    engine::Debug::LogError("GetSkillUpgradeCondInfo: skill level out of range, skillLv=" + std::to_string(level));
    return nullptr;
  }
  return &table.m_skillUpgradeCondList[static_cast<std::size_t>(row)];
}

const LocalDataProto::QVLocalCombineSkillUpgradeInfo* CombineSkillUpgrade(const SkillTable& table, std::int32_t level) {
  // Zero has to be caught by the first test: it is not greater than the size, and level - 1 would
  // become a huge index. With 5 rows, level 5 gives row 4 and level 6 gives null, without a log
  // line.
  if (level <= 0 || static_cast<std::size_t>(level) > table.m_combineSkillUpgradeList.size()) return nullptr;
  return &table.m_combineSkillUpgradeList[static_cast<std::size_t>(level - 1)];
}

bool IsEmptySlot(const LocalDataProto::QVLocalBuffContext::Buff& slot) {
  return !slot.m_info || slot.m_info->m_id <= 0;
}

bool IsProjectileBuff(const LocalDataProto::QVLocalBuffInfo& buff) {
  return buff.m_buffEffectType == 2 || buff.m_buffEffectType == 4;
}

std::vector<const LocalDataProto::QVLocalBuffContext::Buff*> SkillBuffSlots(
    const LocalDataProto::QVLocalActiveSkillInfo& skill) {
  std::vector<const LocalDataProto::QVLocalBuffContext::Buff*> slots;
  if (!skill.m_buffContext) return slots;
  for (const auto& slot : skill.m_buffContext->m_buffList) {
    // Dropping empty slots closes the gaps, so an index in the result is not a slot number: with
    // slot 1 of three empty, entry 1 is slot 2.
    if (!IsEmptySlot(slot)) slots.push_back(&slot);
  }
  return slots;
}

}  // namespace ConfigLookup
