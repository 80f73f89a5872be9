#pragma once
// What the status effects share: the HP changes they make, the rules their
// end-of-turn damage and heals have in common, and the seams to the parts of
// the combatant that sit elsewhere (hit pipeline, held items, projectiles,
// state machine). A seam left unset keeps its plain default, noted at each.

#include <cstdint>
#include <functional>

class QVCharacterEntity;
class QVCharacterBuffer;

class QVBufferRules {
 public:
  struct Seams {
    // The float HP change with every check of the hit pipeline; returns the
    // change made. Default: truncated, kept within 0 .. full HP.
    std::function<int64_t(QVCharacterEntity*, float value)> addCurrHp;
    // Sets HP; with checkDead a creature at 0 enters its dead state.
    // Default: stores HP, then changeToDeadState at 0 when checkDead.
    std::function<void(QVCharacterEntity*, int64_t hp, bool updateView, bool checkDead)> setCurrHp;
    // Default: the combatant's dead state.
    std::function<void(QVCharacterEntity*)> changeToDeadState;
    // The Berserk record of a drop below half HP. Default: nothing.
    std::function<void(QVCharacterEntity*, int64_t before, int64_t after, int32_t indirectType)>
        setDamageedLowerHalfHP;
    // The held HP berry would act now / eat it. Defaults: false / nothing.
    std::function<bool(QVCharacterEntity*)> isAutoAddHpBerries;
    std::function<void(QVCharacterEntity*)> berriesAutoAddHp;
    // Grows (or shrinks) the HP limit by delta; 0 puts it back to default.
    // Default: nothing.
    std::function<void(QVCharacterEntity*, int32_t delta)> updateHpLimit;
    // A fresh idle state. Default: the combatant's idle state.
    std::function<void(QVCharacterEntity*)> changeToIdleState;
    // Launches a delayed attack's stored projectile at the target. Default:
    // nothing (the projectile code fills it).
    std::function<void(QVCharacterBuffer*, QVCharacterEntity* target)> launchDelayedAttack;
  };
  static Seams& seams();
  static void ResetSeams();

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

  static int64_t AddCurrHp(QVCharacterEntity* entity, float value);
  static void SetCurrHp(QVCharacterEntity* entity, int64_t hp, bool updateView, bool checkDead);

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
