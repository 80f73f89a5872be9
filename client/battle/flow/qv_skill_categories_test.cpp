// Skill ids and the category tests.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "client/battle/state/qv_skill_info.h"

namespace {

using S = QVSkillInfo;

// Pins the numbers themselves, so renumbering a skill fails here even if the code still compiles.
// The first and last ids of a block give its length: 400100001 to 400100463 is 463 ids, and
// 400110468 to 400110719 is 252.
TEST(SkillIds, FiveBlocksOfConsecutiveIds) {
  const auto& all = QVSkillIds::kAllSkillIds;
  // The fatal form ends the test at once when the count is off, because the later checks assume a
  // list of this size.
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
  // A set drops repeats, so two names sharing one value would bring its size below 769.
  std::set<std::int32_t> distinct(std::begin(all), std::end(all));
  EXPECT_EQ(distinct.size(), 769u);
  // Sorting alone accepts equal neighbours. Together with the distinct count above it means that
  // the list rises strictly.
  EXPECT_TRUE(std::is_sorted(std::begin(all), std::end(all)));
  // Z-move pairs run per element: physical form even, special form odd.
  EXPECT_EQ(S::BreakneckBlitzPhy, 400110622);
  // The pair index times two is added to the first physical id: 400110622 + 18 = 400110640.
  EXPECT_EQ(S::InfernoOverdrivePhy, 400110622 + 2 * 9);
  // The same step from the first special id: 400110623 + 34 = 400110657, which stays odd.
  EXPECT_EQ(S::TwinkleTackleSpe, 400110623 + 2 * 17);
}

// One row of the table-driven test: the method to call and the ids it must accept. Holding the
// method as std::function lets a row use either a lambda or a plain function.
struct Category {
  // Used in failure messages, to show which row failed inside the loops.
  const char* name;
  std::function<bool(std::int32_t)> test;
  // The size of this list is the expected count, so an id entered twice would make the count check
  // fail even with a correct category.
  std::vector<S::SkillId> members;
};

// Spells out the expected ids a second time. The tables behind the methods sit in an unnamed
// namespace of another source file and cannot be reached from here, so a change to a category must
// be made in both places.
const std::vector<Category>& Categories() {
  // Built on the first call and then shared. Some rows wrap the method in a lambda with a
  // std::int32_t parameter, which settles which form is called; a bare method name converts to
  // std::function only when it has no other overloads.
  static const std::vector<Category> all = {
      {"IsPunchType", [](std::int32_t id) { return S::IsPunchType(id); },
       {S::CometPunch, S::MegaPunch, S::FirePunch, S::IcePunch, S::ThunderPunch, S::DizzyPunch, S::MachPunch,
        S::DynamicPunch, S::FocusPunch, S::MeteorMash, S::ShadowPunch, S::SkyUppercut, S::HammerArm, S::DrainPunch,
        S::BulletPunch, S::PowerUpPunch}},
      {"IsBiteType", [](std::int32_t id) { return S::IsBiteType(id); },
       {S::Bite, S::HyperFang, S::Crunch, S::PoisonFang, S::ThunderFang, S::IceFang, S::FireFang, S::BugBite,
        S::PsychicFangs}},
      {"IsPulseType", [](std::int32_t id) { return S::IsPulseType(id); },
       {S::WaterPulse, S::AuraSphere, S::DarkPulse, S::DragonPulse, S::HealPulse}},
      {"IsBallorBombType", [](std::int32_t id) { return S::IsBallorBombType(id); },
       {S::EggBomb, S::Barrage, S::SludgeBomb, S::Octazooka, S::ShadowBall, S::MistBall, S::IceBall, S::WeatherBall,
        S::BulletSeed, S::GyroBall, S::AuraSphere, S::SeedBomb, S::FocusBlast, S::EnergyBall, S::MagnetBomb,
        S::ElectroBall, S::AcidSpray, S::SearingShot, S::PollenPuff, S::BeakBlast}},
      {"IsPowderType", [](std::int32_t id) { return S::IsPowderType(id); },
       {S::PoisonPowder, S::SleepPowder, S::StunSpore, S::Spore, S::CottonSpore, S::RagePowder, S::Powder}},
      {"IsLimittheirType", [](std::int32_t id) { return S::IsLimittheirType(id); },
       {S::Disable, S::Attract, S::Encore, S::Torment, S::Taunt, S::HealBlock}},
      {"IsAddHpTypeSkill", S::IsAddHpTypeSkill,
       {S::Synthesis, S::Recover, S::SoftBoiled, S::Rest, S::Swallow, S::SlackOff, S::SafariSweet}},
      {"IsContinuousSkill", [](std::int32_t id) { return S::IsContinuousSkill(id); },
       {S::Thrash, S::PetalDance, S::Outrage, S::Rollout, S::Uproar}},
      {"IsHurtAndEscapeSkill", [](std::int32_t id) { return S::IsHurtAndEscapeSkill(id); },
       {S::CircleThrow, S::DragonTail}},
      {"IsCanIgnoreSubstitute", S::IsCanIgnoreSubstitute,
       {S::HyperspaceHole, S::DimensionAttack}},
      {"IsIgnoreBeHitterCharacteristic", [](std::int32_t id) { return S::IsIgnoreBeHitterCharacteristic(id); },
       {S::SunsteelStrike, S::MoongeistBeam}},
      {"IsNotProtectByProtectSkill", S::IsNotProtectByProtectSkill,
       {S::Roar, S::Whirlwind, S::Haze, S::Transform, S::Curse, S::Spikes, S::PerishSong, S::PsychUp, S::FutureSight,
        S::HelpingHand, S::RolePlay, S::Imprison, S::DoomDesire, S::Feint, S::Acupressure, S::ToxicSpikes,
        S::StealthRock, S::ShadowForce, S::PhantomForce, S::PlayNice, S::Confide, S::HyperspaceHole,
        S::DimensionAttack, S::TearfulLook}},
      {"CanReboundByMagicCoat", S::CanReboundByMagicCoat,
       {S::Charm, S::TailWhip, S::ThunderWave, S::SweetKiss, S::Growl, S::Roar, S::SmokeScreen, S::ScaryFace,
        S::LeechSeed, S::PoisonPowder, S::SleepPowder, S::SweetScent, S::SandAttack, S::Whirlwind, S::StringShot,
        S::StunSpore, S::Supersonic, S::Leer, S::Sing, S::Disable, S::Toxic, S::Hypnosis, S::Screech, S::ConfuseRay,
        S::Kinesis, S::Glare, S::PoisonGas, S::LovelyKiss, S::Spore, S::Flash, S::CottonSpore, S::Spite, S::Spikes,
        S::Foresight, S::Swagger, S::Attract, S::Encore, S::Torment, S::Flatter, S::WillOWisp, S::Taunt, S::Yawn,
        S::ZCrystalDance, S::FakeTears, S::OdorSleuth, S::MetalSound, S::GrassWhistle, S::Tickle, S::Block,
        S::MiracleEye, S::Embargo, S::HealBlock, S::GastroAcid, S::WorrySeed, S::ToxicSpikes, S::Defog, S::Captivate,
        S::StealthRock, S::DarkVoid, S::Telekinesis, S::Soak, S::SimpleBeam, S::Entrainment, S::HealPulse}},
      {"IsNotCopyByMetronome", S::IsNotCopyByMetronome,
       {S::Protect, S::MirrorMove, S::Counter, S::Mimic, S::Metronome, S::Struggle, S::NoPropertySkill, S::Snore,
        S::DestinyBond, S::Detect, S::Endure, S::SleepTalk, S::MirrorCoat, S::FakeOut, S::FocusPunch, S::FollowMe,
        S::HelpingHand, S::Trick, S::Assist, S::Snatch, S::Dive, S::Covet, S::MeFirst, S::Chatter, S::WideGuard,
        S::RagePowder, S::QuickGuard, S::CraftyShield, S::KingShield, S::SpikyShield}},
      {"SkillNotUseByMirrorMove", S::SkillNotUseByMirrorMove,
       {S::Counter, S::Mimic, S::Bide, S::Metronome, S::DreamEater, S::Transform, S::Struggle, S::NoPropertySkill,
        S::Conversion2, S::SleepTalk, S::MirrorCoat, S::PsychUp, S::FutureSight, S::SpitUp, S::FocusPunch,
        S::HelpingHand, S::RolePlay, S::Assist, S::Snatch, S::Dive, S::DoomDesire, S::MeFirst, S::Chatter}},
      {"SkillNotUseByMimic", S::SkillNotUseByMimic,
       {S::Mimic, S::Metronome, S::Struggle, S::NoPropertySkill, S::HelpingHand, S::Assist, S::MeFirst, S::Chatter}},
      {"IsNotCopyBySleepTalk", S::IsNotCopyBySleepTalk,
       {S::SkullBash, S::SolarBeam, S::MirrorMove, S::Thrash, S::RazorWind, S::Fly, S::PetalDance, S::Dig, S::Bide,
        S::Metronome, S::SkyAttack, S::Rest, S::NoPropertySkill, S::Outrage, S::Rollout, S::SleepTalk, S::Encore,
        S::MirrorCoat, S::Uproar, S::FocusPunch, S::HelpingHand, S::Assist, S::Dive, S::Bounce, S::MeFirst}},
      {"SkillLoseBySkillEncore", S::SkillLoseBySkillEncore,
       {S::SolarBeam, S::MirrorMove, S::Thrash, S::Fly, S::PetalDance, S::Dig, S::Mimic, S::Metronome, S::SkyAttack,
        S::Transform, S::Substitute, S::Struggle, S::NoPropertySkill, S::Outrage, S::Rollout, S::SleepTalk, S::Encore,
        S::MirrorCoat, S::Uproar, S::Assist, S::IceBall}},
      {"IsNotUseByAssist", S::IsNotUseByAssist,
       {S::Roar, S::Protect, S::SkullBash, S::SolarBeam, S::Whirlwind, S::MirrorMove, S::Thrash, S::RazorWind, S::Fly,
        S::Counter, S::PetalDance, S::Dig, S::Mimic, S::Bide, S::Metronome, S::SkyAttack, S::Transform, S::Rest,
        S::Struggle, S::NoPropertySkill, S::DestinyBond, S::Detect, S::Outrage, S::Endure, S::Rollout, S::SleepTalk,
        S::Encore, S::MirrorCoat, S::Uproar, S::FocusPunch, S::FollowMe, S::HelpingHand, S::Trick, S::Assist,
        S::Snatch, S::Dive, S::Bounce, S::Covet, S::Chatter, S::WideGuard, S::RagePowder, S::QuickGuard,
        S::CraftyShield, S::KingShield, S::SpikyShield}},
      {"ParentalBondNoEffect", S::ParentalBondNoEffect,
       {S::SelfDestruct, S::Explosion, S::Fling, S::FinalGambit}},
      {"IsLowestPrioritySkill", [](std::int32_t id) { return S::IsLowestPrioritySkill(id); },
       {S::SelfDestruct, S::Explosion, S::PerishSong, S::Memento, S::HealingWish, S::LunarDance}},
  };
  // The reference stays valid after the return because the vector is static.
  return all;
}

// Two checks together prove that a category equals its list: the number of accepted ids matches,
// and each listed id is accepted. For IsPulseType both sides are 5. An extra id would give 6,
// while swapping HealPulse for another skill would keep 5 but fail the member check.
TEST(SkillCategories, EachHoldsExactlyItsMembersAmongTheIds) {
  for (const Category& c : Categories()) {
    std::size_t members = 0;
    // Counts over the known skill ids, so a stray table entry that is no known id does not show up
    // here; the probes below catch some of those.
    for (S::SkillId id : QVSkillIds::kAllSkillIds) members += c.test(id) ? 1 : 0;
    EXPECT_EQ(members, c.members.size()) << c.name;
    for (S::SkillId id : c.members) EXPECT_TRUE(c.test(id)) << c.name << " " << static_cast<std::int32_t>(id);
    // Probes just outside the blocks: 400100000 comes right before the first id, 400100464 right
    // after SafariSweet, and 400110467 right before HoneClaws. Zero would be accepted if a table
    // were declared longer than its entries, since the rest is filled with zeros.
    for (std::int32_t outside : {0, -1, -400100062, 400100000, 400100464, 400110467, 400120005, 700000000}) {
      EXPECT_FALSE(c.test(outside)) << c.name << " " << outside;
    }
  }
}

// Records overlaps that the code relies on or must keep, so that nobody makes the categories
// exclusive by removing an id from one of them.
TEST(SkillCategories, OverlapsBetweenCategories) {
  EXPECT_TRUE(S::IsPulseType(S::AuraSphere) && S::IsBallorBombType(S::AuraSphere));
  EXPECT_TRUE(S::IsPulseType(S::HealPulse) && S::CanReboundByMagicCoat(S::HealPulse));
  EXPECT_TRUE(S::IsCanIgnoreSubstitute(S::HyperspaceHole) && S::IsNotProtectByProtectSkill(S::HyperspaceHole));
  // This loop and the next two split the two sets completely: 2 shared ids, 2 found in
  // ParentalBondNoEffect alone and 4 in IsLowestPrioritySkill alone, which matches their sizes of
  // 4 and 6.
  for (std::int32_t id : {S::SelfDestruct, S::Explosion}) {
    EXPECT_TRUE(S::ParentalBondNoEffect(id) && S::IsLowestPrioritySkill(id));
  }
  for (std::int32_t id : {S::Fling, S::FinalGambit}) {
    EXPECT_TRUE(S::ParentalBondNoEffect(id) && !S::IsLowestPrioritySkill(id));
  }
  for (std::int32_t id : {S::PerishSong, S::Memento, S::HealingWish, S::LunarDance}) {
    EXPECT_TRUE(!S::ParentalBondNoEffect(id) && S::IsLowestPrioritySkill(id));
  }
  // Protect separates the copy tables: barred for Metronome and Assist, yet not for MirrorMove.
  EXPECT_TRUE(S::IsNotCopyByMetronome(S::Protect) && S::IsNotUseByAssist(S::Protect));
  EXPECT_FALSE(S::SkillNotUseByMirrorMove(S::Protect));
  // NoPropertySkill must be refused by all six copy tables; dropping it from one of them fails
  // here.
  const std::int32_t none = S::NoPropertySkill;
  EXPECT_TRUE(S::IsNotCopyByMetronome(none) && S::SkillNotUseByMirrorMove(none) && S::SkillNotUseByMimic(none) &&
              S::IsNotCopyBySleepTalk(none) && S::IsNotUseByAssist(none) && S::SkillLoseBySkillEncore(none));
}

// Calls the same method with the enum type and with a plain integer and expects one answer. Three
// categories serve as samples, and the fatal checks stop at the first mismatch instead of
// reporting it for hundreds of ids.
TEST(SkillCategories, BothFormsAgree) {
  for (S::SkillId id : QVSkillIds::kAllSkillIds) {
    // The value is unchanged; the static type is what differs, and that is what overload
    // resolution looks at.
    const std::int32_t raw = id;
    ASSERT_EQ(S::IsPunchType(id), S::IsPunchType(raw));
    ASSERT_EQ(S::IsBiteType(id), S::IsBiteType(raw));
    ASSERT_EQ(S::IsLowestPrioritySkill(id), S::IsLowestPrioritySkill(raw));
  }
}

// Reuses one skill object and changes it step by step, so the order matters: the class type set in
// one part stays in force for the checks after it.
TEST(SkillCategories, StabAndCrushOnARuntimeSkill) {
  QVSkillInfo skill;
  skill.m_classType = static_cast<std::int32_t>(S::ClassType::E_STATUS);
  skill.m_id = S::Growl;
  EXPECT_FALSE(S::IsNeedToCalcStab(skill));
  // These status skills are the exceptions that still need the calculation, in contrast to Growl
  // just before.
  for (std::int32_t id : {S::ThunderWave, S::PoisonPowder, S::StunSpore, S::Toxic, S::PoisonGas}) {
    skill.m_id = id;
    EXPECT_TRUE(S::IsNeedToCalcStab(skill)) << id;
  }
  // Only the class type differs from the first Growl check, so the changed result must come from
  // it.
  skill.m_classType = static_cast<std::int32_t>(S::ClassType::E_SPECIAL);
  skill.m_id = S::Growl;  // any id once it deals damage
  EXPECT_TRUE(S::IsNeedToCalcStab(skill));

  // TargetAffectSkill doubles the default power for these skills when the target has the Minimize
  // buffer.
  for (std::int32_t id : {S::BodySlam, S::Stomp, S::DragonRush, S::FlyingPress}) {
    skill.m_id = id;
    EXPECT_TRUE(S::IsCrushSkill(skill));
  }
  // The counter-example: the class type is as before and the id alone has changed.
  skill.m_id = S::Tackle;
  EXPECT_FALSE(S::IsCrushSkill(skill));
}

}  // namespace
