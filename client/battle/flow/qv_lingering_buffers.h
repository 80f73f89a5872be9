#pragma once
// Status effects that act at turn ends over several turns or once after a
// delay: the drains (Leech Seed, Curse, Nightmare, Partially Trapped), the
// Perish Song countdown, the delayed attacks (on the user's side), the heals
// (Wish, Ingrain, the bond heal), and Yawn and Roost, which change the owner.

#include <optional>

#include "client/battle/state/qv_character_buffer.h"

class QVLeechSeedBuffer : public QVCharacterBuffer {
 public:
  ~QVLeechSeedBuffer() override;
  void DoBufferStartAction() override;
  void DoBufferActionRoundEnd(int32_t currentRound) override;
  void DoBufferDestroyAction() override;
  // A creature entered the field: it feeds on in place of a fainted creator.
  void SeedCheckCreater(QVCharacterEntity* newentity);

 private:
  void StopListening();
  bool m_listening = false;
};

class QVCurseBuffer : public QVCharacterBuffer {
 public:
  void DoBufferStartAction() override;
  void DoBufferActionRoundEnd(int32_t currentRound) override;
  void DoBufferDestroyAction() override;
};

class QVNightmareBuffer : public QVCharacterBuffer {
 public:
  void DoBufferStartAction() override;
  void DoBufferActionRoundEnd(int32_t currentRound) override;
  void DoBufferDestroyAction() override;
};

class QVPartiallyTrappedBuffer : public QVCharacterBuffer {
 public:
  void SetDuration() override;
  void DoBufferActionRoundEnd(int32_t currentRound) override;
  void DoBufferDestroyAction() override;
};

class QVPerishSongBuffer : public QVCharacterBuffer {
 public:
  void DoBufferStartAction() override;
  void DoBufferActionRoundEnd(int32_t currentRound) override;
};

// Future Sight and Doom Desire: the stored attack strikes at the third
// counted turn end.
class QVFutureSightBuffer : public QVCharacterBuffer {
 public:
  void DoBufferActionRoundEnd(int32_t currentRound) override;
};
class QVDoomDesireBuffer : public QVFutureSightBuffer {};

class QVWishBuffer : public QVCharacterBuffer {
 public:
  void IsAddHp(bool value) { m_isAddHp = value; }
  void DoBufferDestroyAction() override;

 private:
  bool m_isAddHp = true;
};

class QVYawnBuffer : public QVCharacterBuffer {
 public:
  void DoBufferActionRoundEnd(int32_t currentRound) override;
};

// Never runs its first step: no start action, texts or effects.
class QVIngrainBuffer : public QVCharacterBuffer {
 public:
  void FirstRunStep() override {}
  void DoBufferActionRoundEnd(int32_t currentRound) override;
};

class QVRoostBuffer : public QVCharacterBuffer {
 public:
  void DoBufferStartAction() override;
  void DoBufferDestroyAction() override;
  int32_t m_element1 = -1;
  int32_t m_element2 = -1;
};

class QVFateAddHpBuffer : public QVCharacterBuffer {
 public:
  static constexpr int32_t kBondHealBuffId = 400400007;
  void FirstRunStep() override;
  void DoBufferActionRoundEnd(int32_t currentRound) override;
  std::optional<LocalDataProto::QVLocalBuffInfo> m_buff;
};
