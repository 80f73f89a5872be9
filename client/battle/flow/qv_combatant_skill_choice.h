#pragma once
// A combatant's choice of the skill it uses this round: by the player's
// button, by a recorded command, forced by a status effect, or by the
// automatic and enemy choice; the checks that allow a skill, and the command
// the choice gives its side. Built on the combatant's targets; the combatant
// (QVCharacterEntity) is one.

#include <cstdint>
#include <string>

#include "client/battle/flow/qv_combatant_targets.h"
#include "generated/config/records.h"

class QVSkillInfo;

class QVCombatantSkillChoice : public QVCombatantTargets {
 public:
  struct SkillIdMatch {
    int32_t id;
    bool operator()(const Skill& skill) const;
  };

  Skill GetSkillInfoByIndex(int32_t index) const;
  Skill GetSkillInfoById(int32_t skillId) const;
  Skill GetSkillInfoBySkillId(int32_t skillId) const { return GetSkillInfoById(skillId); }
  int32_t GetSkillIndexById(int32_t skillId) const;
  // Not const: Struggle and the typeless skill are copied on the first ask.
  Skill FindSpecialSkillInfo(int32_t skillId);
  // Whether FindSpecialSkillInfo would find one, without copying.
  bool HasSpecialSkill(int32_t skillId) const;
  const Skill& GetSelectedSkillInfo() const { return m_currUseSkillInfo; }
  bool IsExistUsableSkill() const;
  bool HaveEnegryChargeBuffer() const;
  bool IsExistStiffBuffType() const;
  void SetSkipThisTurn(bool skip) { m_isSkipThisTurn = skip; }
  bool IsSkipThisTurn() const { return m_isSkipThisTurn; }
  void StautsNeedSkipRound();
  void DoActiveSkillToDefault();
  void ResetUsedSkill() { m_historySkillList.clear(); }
  bool IsSkillReleaseOk(const QVSkillInfo& skill) const;
  bool SkillNeedAddBufferToSelf(const QVSkillInfo& skill) const;
  bool AiChooseSkillOk(const QVSkillInfo& skill, const QVCharacterEntity* enemy) const;
  bool CheckHaveSkillCanRelease(const QVSkillInfo* leaveOut) const;
  // The skill of a recorded command: forced by a status effect, ThunderBomb
  // when charged, else the active skill; false for a Z skill or none found.
  virtual bool SelectSkillById(int32_t skillId);
  bool SelectSkillByIndex(int32_t index);
  bool SelectSkillByBuff();
  void SelectSkillByAuto(QVCharacterEntity* target);
  void SelectSkillByNewAI(QVCharacterEntity* target);
  void SelectSkillByDefaultAI(QVCharacterEntity* target);
  bool ChooseSkillIsOk(const QVSkillInfo& skill, std::string& tips) const;
  void SetBattleActionInfo(int32_t actionType, int32_t skillId, QVCharacterEntity* changeEntity);
  void SetBattleActionInfo(int32_t actionType, const Skill& skill);
  // The player's choice of a skill on a button, with every check of a manual
  // choice; a use is recorded on the creature, an escape by Teleport is
  // started, a refusal changes nothing and carries the text to show (empty
  // when the rule that refused has shown its own).
  struct ManualSkillChoice {
    enum class Outcome { Refused, Used, Escaped };
    Outcome outcome = Outcome::Refused;
    std::string tip;
    Skill skill;  // the skill used: Struggle when no other can be
  };
  ManualSkillChoice ChooseSkillByManual(const Skill& skill);
  int32_t GetCurrUseSkillPriority();
  int32_t GetCurrUseSkillTargetType(const LocalDataProto::QVLocalActiveSkillInfo* record) const;

 protected:
  explicit QVCombatantSkillChoice(QVCharacterEntity* self) : QVCombatantTargets(self) {}
};
