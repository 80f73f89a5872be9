#pragma once
// What the status effects share: the HP changes they make and the rules their
// end-of-turn damage and heals have in common.

#include <cstdint>

class QVCharacterEntity;
class QVCharacterBuffer;

class QVBufferRules {
 public:
  // A tip with {0} the owner's name, naming the owner.
  static void OwnerTip(const char* key, QVCharacterEntity* owner);
  // An end-of-turn loss: below the current HP it goes through every check of
  // the HP change, otherwise HP is set to 0 directly.
  struct DrainRule {
    bool updateView = true;
    bool berryCheck = true;      // after a loss that left the owner alive
    bool knockOutReward = true;  // after setting HP to 0
  };
  static void Drain(QVCharacterEntity* owner, QVCharacterEntity* creator, int64_t loss, DrainRule rule);

  // The float HP change with every check of the hit pipeline; returns the change made.
  static int64_t AddCurrHp(QVCharacterEntity* entity, float value);
  // With checkDead a creature at 0 enters its dead state.
  static void SetCurrHp(QVCharacterEntity* entity, int64_t hp, bool updateView, bool checkDead);
  // An HP change may already have fainted it: the dead state is entered once.
  static void ChangeToDeadState(QVCharacterEntity* entity);

  // Magic Guard: tip, and true when the owner loses nothing this turn.
  static bool MagicGuard(QVCharacterEntity* owner);
  // The next turn starts after the turn loop's pause.
  static void TurnDelay();
  // After a loss that left the owner alive: its HP berry may be eaten.
  static void BerryCheck(QVCharacterEntity* owner);
  // After an effect set the owner's HP to 0: the MoreBrave creator's reward.
  static void KnockOutReward(QVCharacterEntity* creator);
  // With a heal from Ingrain, Leech Seed or Wish: the BlessingVoice roll.
  static void HealBonus(QVCharacterEntity* healed);
};
