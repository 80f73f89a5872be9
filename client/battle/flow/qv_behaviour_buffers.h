#pragma once
// Status effects that decide which skill the owner uses and whether it gets
// to: refusals (Attract, Infatuated, Flinch), remembered skills that the
// combatant's skill choice enforces (Encore, Disable, Torment), the rampage
// lock that ends in confusion, Rage, the charging marker and the dead marker.

#include <string>

#include "client/battle/state/qv_character_buffer.h"

class QVEncoreBuffer : public QVCharacterBuffer {
 public:
  void SetDuration() override;
  void DoBufferStartAction() override;
  int32_t SkillId = 0;
  std::string SkillName;
  // What an Encore record carries: this kind's own fields, another kind's
  // effect record (the skill's table name for the name).
  static int32_t SkillIdOf(const QVCharacterBuffer* encore);
  static std::string SkillNameOf(const QVCharacterBuffer* encore);
};

class QVDisableBuffer : public QVCharacterBuffer {
 public:
  void DoBufferStartAction() override;
  int32_t LastSkillId = 0;
  static int32_t LastSkillIdOf(const QVCharacterBuffer* disable);
};

class QVTormentBuffer : public QVCharacterBuffer {};

class QVAttractBuffer : public QVCharacterBuffer {
 public:
  bool DoBufferActionBeforeSkill(QVSkillInfo* skill, std::string* tips) override;
  void DoBufferStartAction() override;
};

class QVInfatuatedBuffer : public QVCharacterBuffer {
 public:
  bool DoBufferActionBeforeSkill(QVSkillInfo* skill, std::string* tips) override;
  void DoBufferStartAction() override;
  void DoBufferDestroyAction() override;
};

class QVFlinchBuffer : public QVCharacterBuffer {
 public:
  bool DoBufferActionBeforeSkill(QVSkillInfo* skill, std::string* tips) override;
};

// The lock of rampage and rolling skills (ContinuousSkill).
class QVThrashBuffer : public QVCharacterBuffer {
 public:
  void SetDuration() override;
  void DoBufferActionRoundEnd(int32_t currentRound) override;
};

class QVRageBuffer : public QVCharacterBuffer {
 public:
  bool DoBufferActionSkilling(int32_t skillId) override;
  void DoBufferActionBeHited(QVBullet* bullet) override;
};

class QVEnergyChargeBuffer : public QVCharacterBuffer {};

// No buff type attaches it.
class QVDeadBuffer : public QVCharacterBuffer {};
