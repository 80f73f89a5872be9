// The held counts behind the field walks' early "nobody" answer: whatever
// way an ability or an effect comes and goes, "nobody" is said only when
// nobody holds it, or a walk would miss a holder.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/state/qv_buff_list.h"
#include "client/battle/rules/qv_held_ability.h"

namespace {

// Puts ability holders and effect lists through the ways they gain and lose an id, and compares
// the class-wide MayBeHeld answer with what each case expects. A case is data: a name, the steps
// to run and the expected answer, while the test body supplies fresh objects and checks before and
// after. Since that answer is shared by all holders in the process, a case has to end with nothing
// held, or the opening check of the next one fails. The last suite asks a single list about its
// own exclusive conditions instead.
constexpr std::int32_t kAbility = 400599001;
constexpr std::int32_t kOther = 400599002;
constexpr std::int32_t kEffect = 5012;

// The steps get the optionals rather than the holders, so that a case can also destroy a holder or
// build one as a copy of the other.
struct AbilityCase {
  std::string name;
  std::function<void(std::optional<QVHeldAbility>& a, std::optional<QVHeldAbility>& b)> steps;
  bool held;
};

class HeldAbilityTest : public ::testing::TestWithParam<AbilityCase> {};

TEST_P(HeldAbilityTest, NobodyOnlyWhenNobodyHoldsIt) {
  std::optional<QVHeldAbility> a, b;
  a.emplace();
  b.emplace();
  // An assertion, not an expectation: a count left over from an earlier case would make the rest
  // of this one meaningless.
  ASSERT_FALSE(QVHeldAbility::MayBeHeld(kAbility));
  GetParam().steps(a, b);
  EXPECT_EQ(QVHeldAbility::MayBeHeld(kAbility), GetParam().held);
  // Resetting an optional that the steps already emptied does nothing, so the cases that end a
  // holder themselves pass through here too.
  a.reset();
  b.reset();
  EXPECT_FALSE(QVHeldAbility::MayBeHeld(kAbility)) << "every holder gone";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HeldAbilityTest,
    ::testing::Values(
        AbilityCase{"Set", [](auto& a, auto&) { a->Set(kAbility); }, true},
        AbilityCase{"ChangedAway", [](auto& a, auto&) { a->Set(kAbility), a->Set(kOther); }, false},
        AbilityCase{"OneOfTwoChangesAway", [](auto& a, auto& b) { a->Set(kAbility), b->Set(kAbility), a->Set(0); },
                    true},
        AbilityCase{"HolderGone", [](auto& a, auto&) { a->Set(kAbility), a.reset(); }, false},
        AbilityCase{"CopyOutlivesTheOriginal", [](auto& a, auto& b) { a->Set(kAbility), b.emplace(*a), a.reset(); },
                    true},
        AbilityCase{"AssignedFromAHolder", [](auto& a, auto& b) { a->Set(kAbility), *b = *a, a->Set(kOther); },
                    true},
        AbilityCase{"AssignedOverTheHolder", [](auto& a, auto& b) { a->Set(kAbility), b->Set(kOther), *a = *b; },
                    false}),
    [](const auto& info) { return info.param.name; });

TEST(HeldAbility, NoAbilityIsAlwaysAMaybe) {
  // A voided ability reads as none whatever the creature's own id.
  EXPECT_TRUE(QVHeldAbility::MayBeHeld(0));
}

// Only the type is filled in. The caller owns the effect until push_back takes it over.
std::unique_ptr<QVCharacterBuffer> Effect(std::int32_t type) {
  auto buffer = std::make_unique<QVCharacterBuffer>();
  buffer->m_info.m_buffType = type;
  return buffer;
}

struct EffectCase {
  std::string name;
  std::function<void(std::optional<QVBuffList>& list)> steps;
  bool held;
};

class BuffListTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(BuffListTest, NobodyOnlyWhenNobodyHoldsIt) {
  std::optional<QVBuffList> list;
  list.emplace();
  ASSERT_FALSE(QVBuffList::MayBeHeld(kEffect));
  // An unrelated effect sits at the front of the list, so the one under test is at begin() + 1. It
  // stays listed after TakenOff, which shows that type 5013 does not count as 5012.
  list->push_back(Effect(kEffect + 1));
  GetParam().steps(list);
  EXPECT_EQ(QVBuffList::MayBeHeld(kEffect), GetParam().held);
  list.reset();
  EXPECT_FALSE(QVBuffList::MayBeHeld(kEffect)) << "every list gone";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BuffListTest,
    ::testing::Values(EffectCase{"Added", [](auto& l) { l->push_back(Effect(kEffect)); }, true},
                      EffectCase{"TakenOff",
                                 [](auto& l) {
                                   l->push_back(Effect(kEffect));
                                   // Checks that the effect handed back is the one asked for, not
                                   // the unrelated one at the front.
                                   EXPECT_EQ(l->Take(l->begin() + 1)->GetBuffType(), kEffect);
                                 },
                                 false},
                      EffectCase{"OneOfTwoTakenOff",
                                 [](auto& l) {
                                   l->push_back(Effect(kEffect));
                                   l->push_back(Effect(kEffect));
                                   // Two of the type less one leaves one, so the answer has to
                                   // stay true.
                                   l->Take(l->begin() + 1);
                                 },
                                 true},
                      EffectCase{"AllTakenOff",
                                 [](auto& l) {
                                   l->push_back(Effect(kEffect));
                                   // Two effects: the unrelated one from the test body and the one
                                   // added here.
                                   EXPECT_EQ(l->TakeAll().size(), 2u);
                                 },
                                 false},
                      EffectCase{"ListGone", [](auto& l) { l->push_back(Effect(kEffect)), l.reset(); }, false}),
    [](const auto& info) { return info.param.name; });

// A creature's face and the one-condition rule ask whether one of the
// conditions that exclude each other is listed; only the five count.
struct ConditionCase {
  std::string name;
  // A plain list is enough here, since no case needs to destroy it.
  std::function<void(QVBuffList& list)> steps;
  bool holds;
};

class ExclusiveConditionTest : public ::testing::TestWithParam<ConditionCase> {};

// The question goes to one list, so nothing carries over between cases. TakeAll at the end has to
// clear the answer whatever the steps left behind.
TEST_P(ExclusiveConditionTest, SaidOnlyWhileOneIsListed) {
  QVBuffList list;
  EXPECT_FALSE(list.HoldsExclusiveCondition());
  GetParam().steps(list);
  EXPECT_EQ(list.HoldsExclusiveCondition(), GetParam().holds);
  list.TakeAll();
  EXPECT_FALSE(list.HoldsExclusiveCondition()) << "all taken off";
}

using BT = QVCharacterBuffer;
INSTANTIATE_TEST_SUITE_P(
    Ways, ExclusiveConditionTest,
    ::testing::Values(
        ConditionCase{"StatStage", [](QVBuffList& l) { l.push_back(Effect(BT::DecreasePhysicalAtkLv)); }, false},
        ConditionCase{"Burn", [](QVBuffList& l) { l.push_back(Effect(BT::Burn)); }, true},
        ConditionCase{"Sleep", [](QVBuffList& l) { l.push_back(Effect(BT::Sleep)); }, true},
        ConditionCase{"ConfusedAndFaintedAreNotAmongThem",
                      [](QVBuffList& l) { l.push_back(Effect(BT::Confused)), l.push_back(Effect(BT::Dead)); }, false},
        ConditionCase{"TakenOff",
                      [](QVBuffList& l) {
                        l.push_back(Effect(BT::IncreaseSpeedLv));
                        l.push_back(Effect(BT::Paralysis));
                        // Takes Paralysis and leaves the speed stage, which is not an exclusive
                        // condition.
                        l.Take(l.begin() + 1);
                      },
                      false},
        ConditionCase{"OneOfTwoTakenOff",
                      [](QVBuffList& l) {
                        l.push_back(Effect(BT::Poison));
                        l.push_back(Effect(BT::Freeze));
                        // Poison goes and Freeze stays, so one removal must not clear the answer
                        // for the whole list.
                        l.Take(l.begin());
                      },
                      true},
        ConditionCase{"AllTakenOffThenAnother",
                      [](QVBuffList& l) {
                        l.push_back(Effect(BT::Burn));
                        l.TakeAll();
                        // An effect added after TakeAll has to be counted afresh.
                        l.push_back(Effect(BT::Sleep));
                      },
                      true}),
    [](const auto& info) { return info.param.name; });

}  // namespace
