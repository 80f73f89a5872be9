// Skill ids and the category tests.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/battle/qv_skill_info.h"

namespace {

using S = QVSkillInfo;

// Pins sample ids at block edges and inside the blocks, so an inserted or dropped id that shifts
// the numbering shows up here. Code elsewhere may rely on the numbers as well as the names.
TEST(SkillIds, FiveBlocksOfConsecutiveIds) {
  const auto& all = QVSkillIds::kAllSkillIds;
  ASSERT_EQ(std::size(all), 769u);
  EXPECT_EQ(S::ThunderShock, 400100001);
  EXPECT_EQ(S::StunSpore, 400100050);
  EXPECT_EQ(S::NoPropertySkill, 400100175);
  EXPECT_EQ(S::HeadSmash, 400100450);
  EXPECT_EQ(S::SafariSweet, 400100463);
  EXPECT_EQ(S::HoneClaws, 400110468);
  EXPECT_EQ(S::StoredPower, 400110500);
  EXPECT_EQ(S::BoltStrike, 400110550);
  EXPECT_EQ(S::Powder, 400110600);
  EXPECT_EQ(S::SubzeroSlammerPhy, 400110650);
  EXPECT_EQ(S::StokedSparksurfer, 400110700);
  EXPECT_EQ(S::KWVoltThunderbolt, 400110719);
  EXPECT_EQ(S::MAX, 400120097);
  EXPECT_EQ(S::ThunderStorm, 500100001);
  EXPECT_EQ(S::HarmDeep, 500100030);
  EXPECT_EQ(S::VastifyNormal, 600100001);
  EXPECT_EQ(S::VastifyFairy, 600100018);
  // The set drops repeats, so a size equal to the array's proves there are none. Together with the
  // sort check, the ids rise strictly from start to end.
  std::set<std::int32_t> distinct(std::begin(all), std::end(all));
  EXPECT_EQ(distinct.size(), 769u);
  EXPECT_TRUE(std::is_sorted(std::begin(all), std::end(all)));
  // Z-move pairs run per element: physical form even, special form odd.
  EXPECT_EQ(S::BreakneckBlitzPhy, 400110622);
  // Each element takes two ids, so element number n starts 2n above the first pair. Inferno
  // Overdrive is at offset 9, giving 400110640, and the special form of Twinkle Tackle at offset
  // 17 is 400110657.
  EXPECT_EQ(S::InfernoOverdrivePhy, 400110622 + 2 * 9);
  EXPECT_EQ(S::TwinkleTackleSpe, 400110623 + 2 * 17);
}

// A category test, its name for failure messages, and the number of known ids it must accept.
struct Category {
  const char* name;
  std::function<bool(std::int32_t)> test;
  std::size_t size;
};

// Built once on first use and then shared. The lambdas take a raw int32_t and so pick that form
// where a function also accepts a SkillId; functions named directly need no such choice.
const std::vector<Category>& Categories() {
  static const std::vector<Category> all = {
      {"IsPunchType", [](std::int32_t id) { return S::IsPunchType(id); }, 16},
      {"IsBiteType", [](std::int32_t id) { return S::IsBiteType(id); }, 9},
      {"IsPulseType", [](std::int32_t id) { return S::IsPulseType(id); }, 5},
      {"IsBallorBombType", [](std::int32_t id) { return S::IsBallorBombType(id); }, 20},
      {"IsPowderType", [](std::int32_t id) { return S::IsPowderType(id); }, 7},
      {"IsLimittheirType", [](std::int32_t id) { return S::IsLimittheirType(id); }, 6},
      {"IsAddHpTypeSkill", S::IsAddHpTypeSkill, 7},
      {"IsContinuousSkill", [](std::int32_t id) { return S::IsContinuousSkill(id); }, 5},
      {"IsHurtAndEscapeSkill", [](std::int32_t id) { return S::IsHurtAndEscapeSkill(id); }, 2},
      {"IsCanIgnoreSubstitute", S::IsCanIgnoreSubstitute, 2},
      {"IsIgnoreBeHitterCharacteristic", [](std::int32_t id) { return S::IsIgnoreBeHitterCharacteristic(id); }, 2},
      {"IsNotProtectByProtectSkill", S::IsNotProtectByProtectSkill, 24},
      {"CanReboundByMagicCoat", S::CanReboundByMagicCoat, 64},
      {"IsNotCopyByMetronome", S::IsNotCopyByMetronome, 30},
      {"SkillNotUseByMirrorMove", S::SkillNotUseByMirrorMove, 23},
      {"SkillNotUseByMimic", S::SkillNotUseByMimic, 8},
      {"IsNotCopyBySleepTalk", S::IsNotCopyBySleepTalk, 25},
      {"SkillLoseBySkillEncore", S::SkillLoseBySkillEncore, 21},
      {"IsNotUseByAssist", S::IsNotUseByAssist, 45},
      {"ParentalBondNoEffect", S::ParentalBondNoEffect, 4},
      {"IsLowestPrioritySkill", [](std::int32_t id) { return S::IsLowestPrioritySkill(id); }, 6},
  };
  return all;
}

// Counts how many known ids each test accepts. Adding or removing a member therefore means
// changing the size in the table as well.
TEST(SkillCategories, EachHoldsExactlyItsMembersAmongTheIds) {
  for (const Category& c : Categories()) {
    std::size_t members = 0;
    for (S::SkillId id : QVSkillIds::kAllSkillIds) members += c.test(id) ? 1 : 0;
    EXPECT_EQ(members, c.size) << c.name;
    // Zero, negative values and numbers next to or between the id blocks must belong to no
    // category. For example, 400100464 comes right after the first block and 400110467 right
    // before the next.
    for (std::int32_t outside : {0, -1, -400100062, 400100000, 400100464, 400110467, 400120005, 700000000}) {
      EXPECT_FALSE(c.test(outside)) << c.name << " " << outside;
    }
  }
}

// Ids that belong to more than one category, and pairs of categories that look alike but differ.
TEST(SkillCategories, OverlapsBetweenCategories) {
  EXPECT_TRUE(S::IsPulseType(S::AuraSphere) && S::IsBallorBombType(S::AuraSphere));
  EXPECT_TRUE(S::IsPulseType(S::HealPulse) && S::CanReboundByMagicCoat(S::HealPulse));
  EXPECT_TRUE(S::IsCanIgnoreSubstitute(S::HyperspaceHole) && S::IsNotProtectByProtectSkill(S::HyperspaceHole));
  // These loops cover both lists completely. Two ids are in both, two only in ParentalBondNoEffect
  // and four only in IsLowestPrioritySkill. That makes 4 and 6, the sizes in the table above.
  for (std::int32_t id : {S::SelfDestruct, S::Explosion}) {
    EXPECT_TRUE(S::ParentalBondNoEffect(id) && S::IsLowestPrioritySkill(id));
  }
  for (std::int32_t id : {S::Fling, S::FinalGambit}) {
    EXPECT_TRUE(S::ParentalBondNoEffect(id) && !S::IsLowestPrioritySkill(id));
  }
  for (std::int32_t id : {S::PerishSong, S::Memento, S::HealingWish, S::LunarDance}) {
    EXPECT_TRUE(!S::ParentalBondNoEffect(id) && S::IsLowestPrioritySkill(id));
  }
  EXPECT_TRUE(S::IsNotCopyByMetronome(S::Protect) && S::IsNotUseByAssist(S::Protect));
  // The copy lists are separate: Protect is barred from Metronome and Assist but may be used by
  // Mirror Move.
  EXPECT_FALSE(S::SkillNotUseByMirrorMove(S::Protect));
  // This placeholder id must be barred from all six copy and repeat lists, so that no skill can
  // call or copy it.
  const std::int32_t none = S::NoPropertySkill;
  EXPECT_TRUE(S::IsNotCopyByMetronome(none) && S::SkillNotUseByMirrorMove(none) && S::SkillNotUseByMimic(none) &&
              S::IsNotCopyBySleepTalk(none) && S::IsNotUseByAssist(none) && S::SkillLoseBySkillEncore(none));
}

// The tests accept a SkillId or a raw number, and the two must give the same answer over the whole
// id list.
TEST(SkillCategories, BothFormsAgree) {
  for (S::SkillId id : QVSkillIds::kAllSkillIds) {
    const std::int32_t raw = id;
    ASSERT_EQ(S::IsPunchType(id), S::IsPunchType(raw));
    ASSERT_EQ(S::IsBiteType(id), S::IsBiteType(raw));
    ASSERT_EQ(S::IsLowestPrioritySkill(id), S::IsLowestPrioritySkill(raw));
  }
}

// These two checks take a whole skill, since the class matters as well as the id. Status skills
// need the bonus only for the listed ids.
TEST(SkillCategories, StabAndCrushOnARuntimeSkill) {
  QVSkillInfo skill;
  skill.m_classType = static_cast<std::int32_t>(S::ClassType::E_STATUS);
  skill.m_id = S::Growl;
  EXPECT_FALSE(S::IsNeedToCalcStab(skill));
  for (std::int32_t id : {S::ThunderWave, S::PoisonPowder, S::StunSpore, S::Toxic, S::PoisonGas}) {
    skill.m_id = id;
    EXPECT_TRUE(S::IsNeedToCalcStab(skill)) << id;
  }
  skill.m_classType = static_cast<std::int32_t>(S::ClassType::E_SPECIAL);
  // Growl was refused above as a status skill and is accepted now, so the class alone made the
  // difference.
  skill.m_id = S::Growl;  // any id once it deals damage
  EXPECT_TRUE(S::IsNeedToCalcStab(skill));

  for (std::int32_t id : {S::BodySlam, S::Stomp, S::DragonRush, S::FlyingPress}) {
    skill.m_id = id;
    EXPECT_TRUE(S::IsCrushSkill(skill));
  }
  skill.m_id = S::Tackle;
  EXPECT_FALSE(S::IsCrushSkill(skill));
}

}  // namespace
