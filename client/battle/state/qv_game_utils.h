#pragma once
// The battle's shared seeded generators and the small formulas that draw
// from them, plus the stage multipliers, the battle log line and copies of
// skill records.
//
// Two streams come from one seed: the rule stream (hit, critical, status
// chances, multi-hit counts...) and the pick stream, which stands where the
// rules would otherwise take the engine's unseeded random (random target
// picks, the escape roll). Both follow the battle's seed, so a battle replays
// from its seed and both clients of a real-time battle pick alike. Main
// thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "client/battle/rules/qv_game_random.h"
#include "client/core/qv_macro.h"
#include "generated/config/records.h"
#include "platform/events/messenger.h"

namespace protocol {
class Card;
}
class QVCharacterEntity;
class QVCombatantState;

class QVGameUtils {
 public:
  QVGameUtils() = delete;

  static constexpr float m_AccEvFixedValue = 3.0f;
  static constexpr float m_StatsFixedVaule = 2.0f;
  static constexpr const char* MountPoint = "Mounts_point";
  struct Rotation {
    float x, y, z;
  };
  static constexpr Rotation MountRatation{90.0f, 90.0f, 0.0f};

  // Replaces both streams with fresh ones from the seed.
  static void CreateGameRandom(std::int64_t seed);
  // The rule stream's state (0, logged, before any battle seeded it).
  static std::int64_t F_GetRandomSeed();
  // The rule stream itself; made from seed 0 (logged) when no battle has
  // seeded it yet, so a stray draw is still reproducible.
  static QVGameRandom& GameRandom() { return m_gameRandom ? *m_gameRandom : UnseededGameRandom(); }

  // Rule stream draws. Inline: a battle draws hundreds of times.
  static std::int32_t Random(std::int32_t bound) {
    if (s_scriptedDrawForTests && bound >= 1) [[unlikely]]
      return s_scriptedDrawForTests(bound);
    return GameRandom().Random(bound);
  }
  // min + Random(max - min + 1): both ends included; max < min gives min - 1
  // without a draw.
  static std::int32_t RandomRange(std::int32_t min, std::int32_t max) {
    const std::int64_t span = static_cast<std::int64_t>(max) - min + 1;
    if (span > std::numeric_limits<std::int32_t>::max()) [[unlikely]]
      return RangeTooWide(min, max);
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(Random(static_cast<std::int32_t>(span))));
  }
  static float RandomRange(float min, float max);
  // One draw; true when (r + 1) / 100 <= probability.
  static bool ProbabilityHappend(float probability) {
    const std::int32_t r = Random(100);
    return static_cast<float>(r + 1) / 100.0f <= probability;
  }
  static std::int32_t GetAttackNumber();
  static std::int32_t GetMagnitudeSkillPower();
  // Critical stage 0 to 3 (clamped); stage 3 hits without a draw.
  static bool IsHitVitalpart(std::int32_t level, const protocol::Card* card);

  // Pick stream draws, in the engine random's shapes.
  // [min, max); bounds swapped when max < min; min when equal.
  static std::int32_t PickRange(std::int32_t minInclusive, std::int32_t maxExclusive);
  // [0, 1], both ends reachable.
  static float PickValue();
  static std::int64_t F_GetPickSeed();

  // Stage multipliers, no draw.
  static float Accuracy(float accuracyStage, float evasionStage);
  // Inline: the statistics ask it hundreds of times a battle.
  static float StatsValueFix(float stat, float stage) {
    const float n = std::clamp(stage, -6.0f, 6.0f);
    if (n >= 0.0f) return stat * (1.0f + n / m_StatsFixedVaule);
    return stat * m_StatsFixedVaule / (m_StatsFixedVaule - n);
  }
  // Power of the skills that grow as HP falls; 0 when maxHp is 0.
  static std::int32_t GetPowerByLeftHp(std::int64_t currentHp, std::int64_t maxHp);
  // A defender element that resists `element`: the first immune one, else the
  // last resisting one; -1 when none (or for an element outside the chart).
  static std::int32_t FindTypeOppressive(std::int32_t element);

  // The battle log line: broadcasts CST_BATTLE_UPDATE_DIALOG (text, creature
  // or nullptr). `about` is the combatant a line told without its creature
  // is about (a faint, a tip naming one), for readers of the log.
  static void ShowBattleTips(const std::string& text, QVCharacterEntity* creature,
                             const QVCharacterEntity* about = nullptr);
  // While a line is told: the combatant it is about (the one passed as
  // about, else its creature, else the first combatant named as it was
  // made); nullptr for a line about nobody.
  static const QVCharacterEntity* ToldAbout() { return s_toldAbout; }
  // True while something shows or records the battle log (the battle screen,
  // a transcript).
  static bool BattleTipsRead() { return s_tipsHushed == 0 && events::Messenger::HasListeners(QVMacro::CST_BATTLE_UPDATE_DIALOG); }
  // Above 0 while a battle's objects are taken down: what their end steps
  // would say is no line of any battle (the next one's dialog may be up).
  static inline int s_tipsHushed = 0;
  // ShowBattleTips(make(), creature), the line made only when it is read;
  // unread, the pump still hears of it as of a broadcast.
  template <class Make>
  static void ShowBattleTipsMade(Make&& make, QVCharacterEntity* creature, const QVCharacterEntity* about = nullptr) {
    if (BattleTipsRead()) {
      ShowBattleTips(make(), creature, about);
    } else {
      NoteUnreadTip();
    }
  }
  // A line shown later than what it tells (a faint's, shown as the creature
  // leaves the stage) is held from the moment it happens: any other line
  // tells it first, so the log keeps the order things happened in.
  // `make` makes the line from its owner when it is told; a plain function
  // of the owner, so holding one allocates nothing.
  using HeldTipMaker = std::string (*)(const void* owner);
  static void HoldBattleTip(const void* owner, HeldTipMaker make, const QVCharacterEntity* about = nullptr);
  // At the held line's own time: tells it, and any held before it, unless
  // another line told it already.
  static void TellHeldBattleTip(const void* owner);
  // A line that tells what made the owner's held line happen (the hurt that
  // fainted it): told before that line, after any held before it.
  static void ShowBattleTipsBeforeHeld(const void* owner, const std::string& text, QVCharacterEntity* creature,
                                       const QVCharacterEntity* about = nullptr);
  // The owner is gone: its held line is not told.
  static void DropHeldBattleTips(const void* owner);

  static LocalDataProto::QVCharacterProfBuffInfo BufferClone(const LocalDataProto::QVCharacterProfBuffInfo& b);
  static LocalDataProto::QVCharacterProfBulletInfo BulletClone(const LocalDataProto::QVCharacterProfBulletInfo& b);
  // The info line of a projectile record copied (when info lines are on).
  static void LogBulletClone(const LocalDataProto::QVCharacterProfBulletInfo& b);

  // Forgets both streams (tests).
  static void ResetForTests();
  // Tests: while set, every rule-stream draw asks this (bound in, value
  // out) instead of the generator, so a test scripts the draws in order.
  static inline std::function<std::int32_t(std::int32_t bound)> s_scriptedDrawForTests;

 private:
  static void NoteUnreadTip();
  static inline const QVCharacterEntity* s_toldAbout = nullptr;
  friend struct QVToldLine;
  // The rare ends of the draws above, out of line: the rule stream made from
  // seed 0 (logged), and a range too wide to draw from (logged, answers min).
  [[gnu::cold]] static QVGameRandom& UnseededGameRandom();
  [[gnu::cold]] static std::int32_t RangeTooWide(std::int32_t min, std::int32_t max);
  static std::unique_ptr<QVGameRandom> m_gameRandom;
  static std::unique_ptr<QVGameRandom> m_pickRandom;
};
