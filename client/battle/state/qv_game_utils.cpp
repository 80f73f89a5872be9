/*
 * Draws a battle's random numbers from two generators made from one seed, turns rolls and stages
 * into battle values, and tells the lines of the battle log. CreateGameRandom fills both streams
 * together; a draw that comes before it seeds them from 0 and logs an error. A line goes out
 * through QVToldLine::Tell, which publishes the combatant it is about for the length of the
 * broadcast. Lines that wait for a later moment sit in one list in the order they were held, and a
 * line told by ShowBattleTips sends those out first.
 */
#include "client/battle/state/qv_game_utils.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "client/battle/state/qv_combatant_state.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

std::unique_ptr<QVGameRandom> QVGameUtils::m_gameRandom;
std::unique_ptr<QVGameRandom> QVGameUtils::m_pickRandom;

namespace {

// The pick stream's seed is the battle seed moved by a fixed odd constant, so
// the two streams never run in step.
constexpr std::uint64_t kPickSeedOffset = 0x9E3779B97F4A7C15ULL;

// The two streams are set and cleared together, so an empty one means the other is empty too and
// seeding both here loses no state. `stream` refers to the member itself, which is why it can be
// read after the call.
QVGameRandom& Ensure(std::unique_ptr<QVGameRandom>& stream, const char* what) {
  if (!stream) {
    engine::Debug::LogError(std::string("QVGameUtils: ") + what + " drawn before any battle seeded it; using seed 0");
    QVGameUtils::CreateGameRandom(0);
  }
  return *stream;
}

// Owns nothing: `owner` is both the key a line is found by and the argument `make` reads later, so
// it must stay valid until the line is told or dropped.
struct HeldTip {
  const void* owner;
  QVGameUtils::HeldTipMaker make;
  const QVCharacterEntity* about;
};
std::vector<HeldTip>& HeldTips() {
  static std::vector<HeldTip> held;
  return held;
}

}  // namespace

// The line's combatant is known to its readers only while it is told.
struct QVToldLine {
  // The previous s_toldAbout is put back rather than cleared, so a line told from inside a
  // listener leaves the outer line's combatant in place for the listeners still to come.
  static void Tell(const std::string& text, QVCharacterEntity* creature, const QVCharacterEntity* about) {
    if (!about) about = creature;
    if (!about && !QVCombatantState::NamedInLine().empty()) about = QVCombatantState::NamedInLine().front()->Self();
    const QVCharacterEntity* outer = QVGameUtils::s_toldAbout;
    QVGameUtils::s_toldAbout = about;
    events::Messenger::Broadcast<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, text, creature);
    QVGameUtils::s_toldAbout = outer;
    QVCombatantState::LineTold();
  }
};

namespace {

// Asks for a reader line by line, as a listener may come or go while earlier ones are told. With
// no reader the line is used up without its text being made.
void TellOne(const HeldTip& tip) {
  if (QVGameUtils::BattleTipsRead()) {
    // Told ahead of the line being made, it is marked by its own names.
    const QVCombatantState::LineAside aside;
    // `make` runs before Tell is entered, so names noted while the text is made are there for
    // Tell's fallback when tip.about is null.
    QVToldLine::Tell(tip.make(tip.owner), nullptr, tip.about);
  } else {
    engine::Engine::NoteActivity();  // as an unread line
  }
}

// Tells the first `count` held lines, in the order they were held. They
// leave the list before the first is told: a line told meanwhile tells only
// those held after them. Mostly one or two: taken out without an allocation.
void TellHeld(std::size_t count) {
  std::vector<HeldTip>& held = HeldTips();
  constexpr std::size_t kInPlace = 4;
  if (count <= kInPlace) {
    // Slots past `count` are left unset, so the loop below must stop at `count` and not at the
    // array's size.
    std::array<HeldTip, kInPlace> due;
    std::copy_n(held.begin(), count, due.begin());
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t i = 0; i < count; ++i) TellOne(due[i]);
    return;
  }
  const std::vector<HeldTip> due(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(count));
  held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(count));
  for (const HeldTip& tip : due) TellOne(tip);
}

}  // namespace

void QVGameUtils::CreateGameRandom(std::int64_t seed) {
  m_gameRandom = std::make_unique<QVGameRandom>(seed);
  // Added as unsigned because the sum may pass 2^64 and wrap, which signed arithmetic does not
  // allow.
  m_pickRandom = std::make_unique<QVGameRandom>(
      static_cast<std::int64_t>(static_cast<std::uint64_t>(seed) + kPickSeedOffset));
}

// Reads the state without making a generator, so asking early seeds nothing, unlike a draw.
std::int64_t QVGameUtils::F_GetRandomSeed() {
  if (!m_gameRandom) {
    engine::Debug::LogError("QVGameUtils.F_GetRandomSeed: no battle generator yet");
    return 0;
  }
  return m_gameRandom->v_seed();
}

std::int64_t QVGameUtils::F_GetPickSeed() { return m_pickRandom ? m_pickRandom->v_seed() : 0; }

QVGameRandom& QVGameUtils::UnseededGameRandom() { return Ensure(m_gameRandom, "the battle generator"); }

void QVGameUtils::ResetForTests() {
  s_scriptedDrawForTests = nullptr;
  HeldTips().clear();
  m_gameRandom.reset();
  m_pickRandom.reset();
}

// No draw is taken, so the rule stream's state stays where it was.
std::int32_t QVGameUtils::RangeTooWide(std::int32_t min, std::int32_t max) {
  engine::Debug::LogError("QVGameUtils.RandomRange: range too wide: " + std::to_string(min) + ".." +
                          std::to_string(max));
  return min;
}

// Rolls in whole hundredths, ends included: 0.5 to 1.25 becomes RandomRange(50, 125), one of 76
// values, divided by 100. The casts cut toward zero, and they also select the integer overload
// instead of calling this one again.
float QVGameUtils::RandomRange(float min, float max) {
  return static_cast<float>(RandomRange(static_cast<std::int32_t>(min * 100.0f), static_cast<std::int32_t>(max * 100.0f))) /
         100.0f;
}

// Of twelve rolls, 0-3 give 2, 4-7 give 3, 8-9 give 4 and 10-11 give 5: a third each for 2 and 3,
// a sixth each for 4 and 5.
std::int32_t QVGameUtils::GetAttackNumber() {
  const std::int32_t r = Random(12);
  if (r < 4) return 2;
  if (r < 8) return 3;
  if (r < 10) return 4;
  return 5;
}

// The limits are running totals, so the shares are their differences: 5, 10, 20, 30, 20 and 15 in
// 100. A roll of 34 gives 50, 35 gives 70.
std::int32_t QVGameUtils::GetMagnitudeSkillPower() {
  const std::int32_t r = Random(100);
  if (r < 5) return 10;
  if (r < 15) return 30;
  if (r < 35) return 50;
  if (r < 65) return 70;
  if (r < 85) return 90;
  return 150;
}

bool QVGameUtils::IsHitVitalpart(std::int32_t level, const protocol::Card* /*card*/) {
  level = std::clamp(level, 0, 3);
  // Must come before the lookup: kChance has entries for stages 0 to 2 only.
  if (level == 3) return true;
  static constexpr float kChance[] = {0.0625f, 0.125f, 0.5f};
  return ProbabilityHappend(kChance[level]);
}

// Equal bounds return before the stream is touched, so such a call does not shift later picks. The
// span is 64-bit because two 32-bit bounds can lie up to 2^32 - 1 apart.
std::int32_t QVGameUtils::PickRange(std::int32_t minInclusive, std::int32_t maxExclusive) {
  if (maxExclusive < minInclusive) std::swap(minInclusive, maxExclusive);
  if (minInclusive == maxExclusive) return minInclusive;
  const std::int64_t span = static_cast<std::int64_t>(maxExclusive) - minInclusive;
  QVGameRandom& stream = Ensure(m_pickRandom, "the pick stream");
  if (span > std::numeric_limits<std::int32_t>::max()) {
    engine::Debug::LogError("QVGameUtils.PickRange: range too wide");
    return minInclusive;
  }
  return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(stream.Random(static_cast<std::int32_t>(span))));
}

float QVGameUtils::PickValue() {
  // 2^24 + 1 steps so both 0 and 1 come out exactly.
  constexpr std::int32_t kSteps = (1 << 24) + 1;
  // A float holds every whole number up to 2^24 exactly and the divisor is a power of two, so
  // nothing is rounded here.
  return static_cast<float>(Ensure(m_pickRandom, "the pick stream").Random(kSteps)) / static_cast<float>(kSteps - 1);
}

// The net is clamped, not each stage: 6 against -6 is 12, held at 6, giving 9 / 3 = 3. A net of -2
// gives 3 / 5 = 0.6.
float QVGameUtils::Accuracy(float accuracyStage, float evasionStage) {
  const float n = std::clamp(accuracyStage - evasionStage, -6.0f, 6.0f);
  if (n >= 0.0f) return (n + m_AccEvFixedValue) / m_AccEvFixedValue;
  return m_AccEvFixedValue / (m_AccEvFixedValue - n);
}

std::int32_t QVGameUtils::GetPowerByLeftHp(std::int64_t currentHp, std::int64_t maxHp) {
  if (maxHp == 0) return 0;
  // Whole 64ths of full HP, rounded down; multiplying first keeps the fraction. 10 of 100 gives
  // 640 / 100 = 6, so power 100.
  const std::int64_t p = 64 * currentHp / maxHp;
  if (p <= 1) return 200;
  if (p <= 5) return 150;
  if (p <= 12) return 100;
  if (p <= 21) return 80;
  if (p <= 42) return 40;
  return 20;
}

std::int32_t QVGameUtils::FindTypeOppressive(std::int32_t element) {
  if (!QVVXElementCntx::IsChartElement(element)) {
    engine::Debug::LogError("QVGameUtils.FindTypeOppressive: element outside the chart: " + std::to_string(element));
    return -1;
  }
  std::int32_t resisting = -1;
  for (std::int32_t d = 0; d < QVVXElementCntx::kElementCount; ++d) {
    const float f = QVVXElementCntx::GetFactor(element, d);
    // Immunity ends the search even when a resisting element was found earlier.
    if (f == 0.0f) return d;
    if (f < 1.0f) resisting = d;
  }
  return resisting;
}

void QVGameUtils::ShowBattleTips(const std::string& text, QVCharacterEntity* creature, const QVCharacterEntity* about) {
  // While hushed, held lines stay in the list, neither told nor dropped.
  if (s_tipsHushed > 0) return;
  if (!HeldTips().empty()) TellHeld(HeldTips().size());
  QVToldLine::Tell(text, creature, about);
}

void QVGameUtils::HoldBattleTip(const void* owner, HeldTipMaker make, const QVCharacterEntity* about) {
  // Duplicates are not checked: an owner that holds twice has two entries, of which
  // TellHeldBattleTip finds the first and DropHeldBattleTips removes both.
  HeldTips().push_back({owner, make, about});
}

void QVGameUtils::TellHeldBattleTip(const void* owner) {
  const std::vector<HeldTip>& held = HeldTips();
  const auto it = std::find_if(held.begin(), held.end(), [owner](const HeldTip& t) { return t.owner == owner; });
  if (it == held.end() || s_tipsHushed > 0) {
    NoteUnreadTip();  // told already: the pump hears of this moment as before
    return;
  }
  // The + 1 counts the owner's own line with those ahead of it: found at index 1, two lines are
  // told.
  TellHeld(static_cast<std::size_t>(it - held.begin()) + 1);
}

void QVGameUtils::ShowBattleTipsBeforeHeld(const void* owner, const std::string& text, QVCharacterEntity* creature,
                                           const QVCharacterEntity* about) {
  if (s_tipsHushed > 0) return;
  const std::vector<HeldTip>& held = HeldTips();
  const auto own = std::find_if(held.begin(), held.end(), [owner](const HeldTip& t) { return t.owner == owner; });
  // When the owner holds no line, `own` is the end, so everything held is told first. Otherwise
  // the owner's line stays held for its own time.
  if (const auto before = static_cast<std::size_t>(own - held.begin()); before > 0) TellHeld(before);
  QVToldLine::Tell(text, creature, about);
}

void QVGameUtils::DropHeldBattleTips(const void* owner) {
  std::erase_if(HeldTips(), [owner](const HeldTip& t) { return t.owner == owner; });
}

void QVGameUtils::NoteUnreadTip() { engine::Engine::NoteActivity(); }

LocalDataProto::QVCharacterProfBuffInfo QVGameUtils::BufferClone(const LocalDataProto::QVCharacterProfBuffInfo& b) {
  // Every field; the effect records are values, so the copy shares nothing.
  return b;
}

LocalDataProto::QVCharacterProfBulletInfo QVGameUtils::BulletClone(const LocalDataProto::QVCharacterProfBulletInfo& b) {
  // The whole record, id, speed and shake delay included, so a copied
  // projectile shakes the camera as late as its source. Its effect records
  // are values (see BufferClone), copied once with it.
  LocalDataProto::QVCharacterProfBulletInfo copy = b;
  LogBulletClone(b);
  return copy;
}

void QVGameUtils::LogBulletClone(const LocalDataProto::QVCharacterProfBulletInfo& b) {
  if (engine::Debug::TraceEnabled())
    engine::Debug::Trace("BulletClone frame=" + std::to_string(engine::Time::frameCount()) +
                       " damage=" + std::to_string(b.m_damage));
}
