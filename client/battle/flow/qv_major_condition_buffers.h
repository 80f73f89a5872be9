#pragma once
// The five major conditions a combatant carries one at a time (Burn, Freeze,
// Paralysis, Poison, Sleep) and confusion. Poison is declared with the base,
// since other rules mark it toxic.

#include "client/battle/state/qv_character_buffer.h"

class QVBurnBuffer : public QVCharacterBuffer {
 public:
  void DoBufferActionRoundEnd(int32_t currentRound) override;
  void DoBufferDestroyAction() override;
};

class QVFreezeBuffer : public QVCharacterBuffer {
 public:
  bool DoBufferActionBeforeSkill(QVSkillInfo* skill, std::string* tips) override;
  void DoBufferActionRoundEnd(int32_t currentRound) override;
  void DoBufferDestroyAction() override;
};

// Its start says nothing of its own: the start text, shown shortly after
// every start, is the line that tells it.
class QVParalysisBuffer : public QVCharacterBuffer {
 public:
  bool DoBufferActionBeforeSkill(QVSkillInfo* skill, std::string* tips) override;
  void DoBufferDestroyAction() override;
};

// Its start says nothing of its own, as a paralysis: the start text, shown
// shortly after every start, tells that it fell asleep.
class QVSleepBuffer : public QVCharacterBuffer {
 public:
  void SetDuration() override;
  bool DoBufferActionBeforeSkill(QVSkillInfo* skill, std::string* tips) override;
  void DoBufferActionRoundEnd(int32_t currentRound) override;
  void DoBufferDestroyAction() override;
};

class QVConfusedBuffer : public QVCharacterBuffer {
 public:
  void SetDuration() override;
  bool DoBufferActionBeforeSkill(QVSkillInfo* skill, std::string* tips) override;
  void DoBufferDestroyAction() override;
};
