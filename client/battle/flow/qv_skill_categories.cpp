// The skill categories: fixed sets of skill ids, each a plain membership test.

#include <algorithm>
#include <array>

#include "client/battle/state/qv_skill_info.h"

namespace {

// Looks the id up by linear search, so a table's order carries no meaning and a repeated entry
// would not change the answer. An id that is absent, including zero or a negative number, walks
// the whole table and gives false. N comes from the table passed in. The size written on a table
// must match its entries: one entry too many does not compile, while one too few leaves a trailing
// 0, and id 0 would then count as a member.
template <std::size_t N>
bool Holds(const std::array<std::int32_t, N>& set, std::int32_t id) {
  return std::find(set.begin(), set.end(), id) != set.end();
}

using S = QVSkillInfo;

// TargetAffectSkill asks this set for an owner with IronFist and sets the power to 1.2 times the
// default, so a new id here also gains that boost: a default of 50 becomes 60.
constexpr std::array<std::int32_t, 16> kIsPunchType = {
    S::CometPunch,
    S::MegaPunch,
    S::FirePunch,
    S::IcePunch,
    S::ThunderPunch,
    S::DizzyPunch,
    S::MachPunch,
    S::DynamicPunch,
    S::FocusPunch,
    S::MeteorMash,
    S::ShadowPunch,
    S::SkyUppercut,
    S::HammerArm,
    S::DrainPunch,
    S::BulletPunch,
    S::PowerUpPunch,
};
constexpr std::array<std::int32_t, 9> kIsBiteType = {
    S::Bite,
    S::HyperFang,
    S::Crunch,
    S::PoisonFang,
    S::ThunderFang,
    S::IceFang,
    S::FireFang,
    S::BugBite,
    S::PsychicFangs,
};
// Sets may overlap. AuraSphere is also in kIsBallorBombType and HealPulse is also in
// kCanReboundByMagicCoat, so a caller cannot take a hit here as ruling out the other categories.
constexpr std::array<std::int32_t, 5> kIsPulseType = {
    S::WaterPulse,
    S::AuraSphere,
    S::DarkPulse,
    S::DragonPulse,
    S::HealPulse,
};
constexpr std::array<std::int32_t, 20> kIsBallorBombType = {
    S::EggBomb,
    S::Barrage,
    S::SludgeBomb,
    S::Octazooka,
    S::ShadowBall,
    S::MistBall,
    S::IceBall,
    S::WeatherBall,
    S::BulletSeed,
    S::GyroBall,
    S::AuraSphere,
    S::SeedBomb,
    S::FocusBlast,
    S::EnergyBall,
    S::MagnetBomb,
    S::ElectroBall,
    S::AcidSpray,
    S::SearingShot,
    S::PollenPuff,
    S::BeakBlast,
};
// PoisonPowder, SleepPowder, StunSpore, Spore and CottonSpore are also in kCanReboundByMagicCoat.
// RagePowder and Powder are not, so being a powder does not by itself make a skill reboundable.
constexpr std::array<std::int32_t, 7> kIsPowderType = {
    S::PoisonPowder,
    S::SleepPowder,
    S::StunSpore,
    S::Spore,
    S::CottonSpore,
    S::RagePowder,
    S::Powder,
};
// All six ids are repeated in kCanReboundByMagicCoat. Nothing links the two tables, so an id added
// here gets no rebound unless it is added there as well.
constexpr std::array<std::int32_t, 6> kIsLimittheirType = {
    S::Disable,
    S::Attract,
    S::Encore,
    S::Torment,
    S::Taunt,
    S::HealBlock,
};
// Kept apart from the pulse set: HealPulse is not a member here, so code that asks for this
// category does not see it.
constexpr std::array<std::int32_t, 7> kIsAddHpTypeSkill = {
    S::Synthesis,
    S::Recover,
    S::SoftBoiled,
    S::Rest,
    S::Swallow,
    S::SlackOff,
    S::SafariSweet,
};
// These five ids also stand in the SleepTalk, Encore and Assist tables below.
// HandleContinusSkillFaild does not read this set; it goes by the skill's move mode and the
// running buffer, so a change here leaves that method as it is.
constexpr std::array<std::int32_t, 5> kIsContinuousSkill = {
    S::Thrash,
    S::PetalDance,
    S::Outrage,
    S::Rollout,
    S::Uproar,
};
constexpr std::array<std::int32_t, 2> kIsHurtAndEscapeSkill = {
    S::CircleThrow,
    S::DragonTail,
};
// Both ids are also in kIsNotProtectByProtectSkill, and the tests check HyperspaceHole in both, so
// the pair has to be kept in step by hand.
constexpr std::array<std::int32_t, 2> kIsCanIgnoreSubstitute = {
    S::HyperspaceHole,
    S::DimensionAttack,
};
// ConsumePP reads this set: when the user's current skill is one of the two, a Pressure target
// does not raise the PP cost from 1 to 2.
constexpr std::array<std::int32_t, 2> kIsIgnoreBeHitterCharacteristic = {
    S::SunsteelStrike,
    S::MoongeistBeam,
};
// The sense is negative: true marks an exception that the protect skill does not cover, and an
// unknown id gives false, which reads as covered.
constexpr std::array<std::int32_t, 24> kIsNotProtectByProtectSkill = {
    S::Roar,
    S::Whirlwind,
    S::Haze,
    S::Transform,
    S::Curse,
    S::Spikes,
    S::PerishSong,
    S::PsychUp,
    S::FutureSight,
    S::HelpingHand,
    S::RolePlay,
    S::Imprison,
    S::DoomDesire,
    S::Feint,
    S::Acupressure,
    S::ToxicSpikes,
    S::StealthRock,
    S::ShadowForce,
    S::PhantomForce,
    S::PlayNice,
    S::Confide,
    S::HyperspaceHole,
    S::DimensionAttack,
    S::TearfulLook,
};
// Roar, Whirlwind, Spikes, ToxicSpikes and StealthRock are in this set and in the one above, so
// the two answers are independent and a caller that needs both must ask both.
constexpr std::array<std::int32_t, 64> kCanReboundByMagicCoat = {
    S::Charm,
    S::TailWhip,
    S::ThunderWave,
    S::SweetKiss,
    S::Growl,
    S::Roar,
    S::SmokeScreen,
    S::ScaryFace,
    S::LeechSeed,
    S::PoisonPowder,
    S::SleepPowder,
    S::SweetScent,
    S::SandAttack,
    S::Whirlwind,
    S::StringShot,
    S::StunSpore,
    S::Supersonic,
    S::Leer,
    S::Sing,
    S::Disable,
    S::Toxic,
    S::Hypnosis,
    S::Screech,
    S::ConfuseRay,
    S::Kinesis,
    S::Glare,
    S::PoisonGas,
    S::LovelyKiss,
    S::Spore,
    S::Flash,
    S::CottonSpore,
    S::Spite,
    S::Spikes,
    S::Foresight,
    S::Swagger,
    S::Attract,
    S::Encore,
    S::Torment,
    S::Flatter,
    S::WillOWisp,
    S::Taunt,
    S::Yawn,
    S::ZCrystalDance,
    S::FakeTears,
    S::OdorSleuth,
    S::MetalSound,
    S::GrassWhistle,
    S::Tickle,
    S::Block,
    S::MiracleEye,
    S::Embargo,
    S::HealBlock,
    S::GastroAcid,
    S::WorrySeed,
    S::ToxicSpikes,
    S::Defog,
    S::Captivate,
    S::StealthRock,
    S::DarkVoid,
    S::Telekinesis,
    S::Soak,
    S::SimpleBeam,
    S::Entrainment,
    S::HealPulse,
};
// Another negative set: true means the id is ruled out. Of these 30 ids all but Snore, FakeOut and
// MeFirst are also in kIsNotUseByAssist. NoPropertySkill is in this table and in the five that
// follow it, up to kIsNotUseByAssist.
constexpr std::array<std::int32_t, 30> kIsNotCopyByMetronome = {
    S::Protect,
    S::MirrorMove,
    S::Counter,
    S::Mimic,
    S::Metronome,
    S::Struggle,
    S::NoPropertySkill,
    S::Snore,
    S::DestinyBond,
    S::Detect,
    S::Endure,
    S::SleepTalk,
    S::MirrorCoat,
    S::FakeOut,
    S::FocusPunch,
    S::FollowMe,
    S::HelpingHand,
    S::Trick,
    S::Assist,
    S::Snatch,
    S::Dive,
    S::Covet,
    S::MeFirst,
    S::Chatter,
    S::WideGuard,
    S::RagePowder,
    S::QuickGuard,
    S::CraftyShield,
    S::KingShield,
    S::SpikyShield,
};
// Protect is left out here although the Metronome and Assist tables hold it; a test pins that
// difference.
constexpr std::array<std::int32_t, 23> kSkillNotUseByMirrorMove = {
    S::Counter,
    S::Mimic,
    S::Bide,
    S::Metronome,
    S::DreamEater,
    S::Transform,
    S::Struggle,
    S::NoPropertySkill,
    S::Conversion2,
    S::SleepTalk,
    S::MirrorCoat,
    S::PsychUp,
    S::FutureSight,
    S::SpitUp,
    S::FocusPunch,
    S::HelpingHand,
    S::RolePlay,
    S::Assist,
    S::Snatch,
    S::Dive,
    S::DoomDesire,
    S::MeFirst,
    S::Chatter,
};
// The smallest of the copy tables. Its eight ids are all in the Metronome and MirrorMove tables
// too.
constexpr std::array<std::int32_t, 8> kSkillNotUseByMimic = {
    S::Mimic,
    S::Metronome,
    S::Struggle,
    S::NoPropertySkill,
    S::HelpingHand,
    S::Assist,
    S::MeFirst,
    S::Chatter,
};
// Apart from MeFirst, these ids also appear in kIsNotUseByAssist. Struggle is absent here while
// the other five copy tables have it.
constexpr std::array<std::int32_t, 25> kIsNotCopyBySleepTalk = {
    S::SkullBash,
    S::SolarBeam,
    S::MirrorMove,
    S::Thrash,
    S::RazorWind,
    S::Fly,
    S::PetalDance,
    S::Dig,
    S::Bide,
    S::Metronome,
    S::SkyAttack,
    S::Rest,
    S::NoPropertySkill,
    S::Outrage,
    S::Rollout,
    S::SleepTalk,
    S::Encore,
    S::MirrorCoat,
    S::Uproar,
    S::FocusPunch,
    S::HelpingHand,
    S::Assist,
    S::Dive,
    S::Bounce,
    S::MeFirst,
};
// Encore lists itself. Substitute and IceBall are the two ids here that kIsNotUseByAssist does not
// have.
constexpr std::array<std::int32_t, 21> kSkillLoseBySkillEncore = {
    S::SolarBeam,
    S::MirrorMove,
    S::Thrash,
    S::Fly,
    S::PetalDance,
    S::Dig,
    S::Mimic,
    S::Metronome,
    S::SkyAttack,
    S::Transform,
    S::Substitute,
    S::Struggle,
    S::NoPropertySkill,
    S::Outrage,
    S::Rollout,
    S::SleepTalk,
    S::Encore,
    S::MirrorCoat,
    S::Uproar,
    S::Assist,
    S::IceBall,
};
constexpr std::array<std::int32_t, 45> kIsNotUseByAssist = {
    S::Roar,
    S::Protect,
    S::SkullBash,
    S::SolarBeam,
    S::Whirlwind,
    S::MirrorMove,
    S::Thrash,
    S::RazorWind,
    S::Fly,
    S::Counter,
    S::PetalDance,
    S::Dig,
    S::Mimic,
    S::Bide,
    S::Metronome,
    S::SkyAttack,
    S::Transform,
    S::Rest,
    S::Struggle,
    S::NoPropertySkill,
    S::DestinyBond,
    S::Detect,
    S::Outrage,
    S::Endure,
    S::Rollout,
    S::SleepTalk,
    S::Encore,
    S::MirrorCoat,
    S::Uproar,
    S::FocusPunch,
    S::FollowMe,
    S::HelpingHand,
    S::Trick,
    S::Assist,
    S::Snatch,
    S::Dive,
    S::Bounce,
    S::Covet,
    S::Chatter,
    S::WideGuard,
    S::RagePowder,
    S::QuickGuard,
    S::CraftyShield,
    S::KingShield,
    S::SpikyShield,
};
// SelfDestruct and Explosion are shared with the next table; Fling and FinalGambit are not.
constexpr std::array<std::int32_t, 4> kParentalBondNoEffect = {
    S::SelfDestruct,
    S::Explosion,
    S::Fling,
    S::FinalGambit,
};
constexpr std::array<std::int32_t, 6> kIsLowestPrioritySkill = {
    S::SelfDestruct,
    S::Explosion,
    S::PerishSong,
    S::Memento,
    S::HealingWish,
    S::LunarDance,
};

}  // namespace

// These methods keep no state and do not check that the id names a real skill: an unknown id is
// simply not a member. They can therefore be called at any time, before skill data is loaded.
bool QVSkillInfo::IsPunchType(std::int32_t id) { return Holds(kIsPunchType, id); }
bool QVSkillInfo::IsBiteType(std::int32_t id) { return Holds(kIsBiteType, id); }
bool QVSkillInfo::IsPulseType(std::int32_t id) { return Holds(kIsPulseType, id); }
bool QVSkillInfo::IsBallorBombType(std::int32_t id) { return Holds(kIsBallorBombType, id); }
bool QVSkillInfo::IsPowderType(std::int32_t id) { return Holds(kIsPowderType, id); }
bool QVSkillInfo::IsLimittheirType(std::int32_t id) { return Holds(kIsLimittheirType, id); }
bool QVSkillInfo::IsAddHpTypeSkill(std::int32_t id) { return Holds(kIsAddHpTypeSkill, id); }
bool QVSkillInfo::IsContinuousSkill(std::int32_t id) { return Holds(kIsContinuousSkill, id); }
bool QVSkillInfo::IsHurtAndEscapeSkill(std::int32_t id) { return Holds(kIsHurtAndEscapeSkill, id); }
bool QVSkillInfo::IsCanIgnoreSubstitute(std::int32_t id) { return Holds(kIsCanIgnoreSubstitute, id); }
bool QVSkillInfo::IsIgnoreBeHitterCharacteristic(std::int32_t id) { return Holds(kIsIgnoreBeHitterCharacteristic, id); }
bool QVSkillInfo::IsNotProtectByProtectSkill(std::int32_t id) { return Holds(kIsNotProtectByProtectSkill, id); }
bool QVSkillInfo::CanReboundByMagicCoat(std::int32_t id) { return Holds(kCanReboundByMagicCoat, id); }
bool QVSkillInfo::IsNotCopyByMetronome(std::int32_t id) { return Holds(kIsNotCopyByMetronome, id); }
bool QVSkillInfo::SkillNotUseByMirrorMove(std::int32_t id) { return Holds(kSkillNotUseByMirrorMove, id); }
bool QVSkillInfo::SkillNotUseByMimic(std::int32_t id) { return Holds(kSkillNotUseByMimic, id); }
bool QVSkillInfo::IsNotCopyBySleepTalk(std::int32_t id) { return Holds(kIsNotCopyBySleepTalk, id); }
bool QVSkillInfo::SkillLoseBySkillEncore(std::int32_t id) { return Holds(kSkillLoseBySkillEncore, id); }
bool QVSkillInfo::IsNotUseByAssist(std::int32_t id) { return Holds(kIsNotUseByAssist, id); }
bool QVSkillInfo::ParentalBondNoEffect(std::int32_t id) { return Holds(kParentalBondNoEffect, id); }
bool QVSkillInfo::IsLowestPrioritySkill(std::int32_t id) { return Holds(kIsLowestPrioritySkill, id); }
