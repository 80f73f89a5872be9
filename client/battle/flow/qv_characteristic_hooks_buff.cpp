// Abilities that stop a status effect before it lands, or react to the
// attempt.

#include <algorithm>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_characteristic_rules.h"
#include "client/battle/state/qv_weather_mgr.h"

using namespace qv_ability;

namespace {

// One attempt to place an effect, bundled so that all rows share a signature. The creator may be
// null, so rows must test it before use; the owner is never null, because
// PreAddBuffCharacteristicProc returns early without one.
struct Attempt {
  std::int32_t type;
  float value;
  Entity* creator;
  Entity* owner;
  std::int32_t skillPower;
  bool ignoreFullMetalBody;
};

bool IsMajor(std::int32_t type) { return BT::IsExceptionBuffer(type); }
// Types 1001 .. 1008 except the critical stage.
bool LowersStage(std::int32_t type) { return BT::IsReduceAbilityBuffer(type); }
// Wider than OtherSide: another creature with the owner's battle index passes here but not there.
// Both are false without a creator.
bool ByOther(const Attempt& a) { return a.creator && a.creator != a.owner; }
bool OtherSide(const Attempt& a) { return a.creator && a.creator->GetBattleIndex() != a.owner->GetBattleIndex(); }
// Strictly above half: with a maximum of 200, 101 HP passes and 100 does not.
bool AboveHalfHp(const Entity* o) { return static_cast<double>(o->GetCurrHp()) > MaxHp(o) / 2; }

// True blocks the effect; false lets the checks go on.
using BuffRow = bool(const Attempt& a);

// A row made here either announces and blocks, or does neither. The condition must be a lambda
// without captures, since it is held as a function pointer.
std::function<BuffRow> Block(bool (*when)(const Attempt&), const char* key) {
  return [when, key](const Attempt& a) {
    if (!when(a)) return false;
    Announce(a.owner, key);
    return true;
  };
}
std::function<BuffRow> BlockType(std::int32_t type, const char* key) {
  return [type, key](const Attempt& a) {
    if (a.type != type) return false;
    Announce(a.owner, key);
    return true;
  };
}
// Always returns false, so the effect being attempted still goes on to the remaining checks after
// the reaction has run.
std::function<BuffRow> React(bool (*when)(const Attempt&), void (*effect)(const Attempt&)) {
  return [when, effect](const Attempt& a) {
    if (when(a)) effect(a);
    return false;
  };
}
std::function<BuffRow> AnnounceOn(bool (*when)(const Attempt&), const char* key) {
  return [when, key](const Attempt& a) {
    if (when(a)) Announce(a.owner, key);
    return false;
  };
}

// ShieldsDown's core form: its flat stat change happens once per
// activation, and no stat is taken to 0 or below.
void ShieldsDownCore(Entity* o) {
  if (o->m_shieldsDownCoreApplied) return;
  // Set before the changes, so repeated attempts at low HP do not add the bonus again.
  o->m_shieldsDownCoreApplied = true;
  o->m_currPhysicalDamage += 40;
  o->m_currMagicalDamage += 40;
  // The floor makes the loss uneven: a defence of 100 falls to 60, but 30 falls to 1 and not to
  // -10. Adding 40 back would then give 41, not the former 30.
  o->m_currPhysicalDefend = std::max(1, o->m_currPhysicalDefend - 40);
  o->m_currMagicalDefend = std::max(1, o->m_currMagicalDefend - 40);
  o->m_speed += 60;
  Announce(o, "BATTLE_DLG_257");
}

// Built out of line, once: asking for the table then costs only a test.
[[gnu::cold, gnu::noinline]] Table<BuffRow> MakeOwnerRows() {
  return {
      {Ch::Limber, BlockType(BT::Paralysis, "BATTLE_DLG_068")},
      {Ch::Oblivious,
       Block([](const Attempt& a) { return AnyOf(a.type, {BT::Infatuated, BT::Attract, BT::Taunt}); }, "BATTLE_DLG_069")},
      {Ch::Insomnia, BlockType(BT::Sleep, "BATTLE_DLG_070")},
      {Ch::VitalSpirit, BlockType(BT::Sleep, "BATTLE_DLG_071")},
      {Ch::Concentrated, BlockType(BT::Sleep, "BATTLE_DLG_1038")},
      {Ch::Immunity, BlockType(BT::Poison, "BATTLE_DLG_072")},
      {Ch::OwnTempo, BlockType(BT::Confused, "BATTLE_DLG_073")},
      {Ch::InnerFocus, BlockType(BT::Flinch, "BATTLE_DLG_074")},
      {Ch::MagmaArmor, BlockType(BT::Freeze, "BATTLE_DLG_075")},
      {Ch::WaterVeil, BlockType(BT::Burn, "BATTLE_DLG_076")},
      {Ch::WaterBubble, BlockType(BT::Burn, "BATTLE_DLG_260")},
      {Ch::ShieldDust, Block([](const Attempt& a) { return a.skillPower >= 1 && OtherSide(a); }, "BATTLE_DLG_077")},
      {Ch::ClearBody,
       Block([](const Attempt& a) { return (!a.creator || OtherSide(a)) && LowersStage(a.type); }, "BATTLE_DLG_078")},
      {Ch::WhiteSmoke, Block([](const Attempt& a) { return ByOther(a) && LowersStage(a.type); }, "BATTLE_DLG_079")},
      {Ch::KeenEye, BlockType(BT::DecreaseHitRateLv, "BATTLE_DLG_080")},
      {Ch::HyperCutter, BlockType(BT::DecreasePhysicalAtkLv, "BATTLE_DLG_081")},
      {Ch::BigPecks, BlockType(BT::DecreasePhysicalDefLv, "BATTLE_DLG_210")},
      {Ch::FullMetalBody,
       Block([](const Attempt& a) { return ByOther(a) && !a.ignoreFullMetalBody && LowersStage(a.type); },
             "BATTLE_DLG_224")},
      {Ch::FlexibleJump, Block([](const Attempt& a) { return LowersStage(a.type); }, "BATTLE_DLG_1068_1")},
      {Ch::LeafGuard,
       Block(
           [](const Attempt& a) {
             // Either strength of sunlight will do, and the weather is read for the owner, not for
             // the creator.
             return IsMajor(a.type) && AnyOf(WeatherMgr::GetCurrBattleWeather(a.owner),
                                             {WeatherMgr::BWIntenseSunlight, WeatherMgr::BWExtremelyHarshSunlight});
           },
           "BATTLE_DLG_118")},
      {Ch::ShieldsDown,
       [](const Attempt& a) {
         // Above half HP the shell blocks major effects and yawn and lets the rest through. At
         // half or below nothing is blocked; the attempt itself, whatever its type, triggers the
         // switch to the core form.
         if (AboveHalfHp(a.owner)) {
           if (!IsMajor(a.type) && a.type != BT::Yawn) return false;
           Announce(a.owner, "BATTLE_DLG_256");
           return true;
         }
         ShieldsDownCore(a.owner);
         return false;
       }},
      {Ch::Guts, AnnounceOn([](const Attempt& a) { return IsMajor(a.type); }, "BATTLE_DLG_095")},
      {Ch::MarvelScale, AnnounceOn([](const Attempt& a) { return IsMajor(a.type); }, "BATTLE_DLG_096")},
      {Ch::TangledFeet, AnnounceOn([](const Attempt& a) { return a.type == BT::Confused; }, "BATTLE_DLG_128")},
      {Ch::ToxicBoost, AnnounceOn([](const Attempt& a) { return a.type == BT::Poison; }, "BATTLE_DLG_239")},
      {Ch::FlareBoost, AnnounceOn([](const Attempt& a) { return a.type == BT::Burn; }, "BATTLE_DLG_240")},
      {Ch::Steadfast, React([](const Attempt& a) { return a.type == BT::Flinch; },
                            [](const Attempt& a) {
                              Announce(a.owner, "BATTLE_DLG_101");
                              Raise(a.owner, kSpe);
                            })},
      {Ch::Defiant,
       React([](const Attempt& a) { return a.creator && a.creator->GetCampType() != a.owner->GetCampType() && a.value < 0; },
             [](const Attempt& a) {
               // The condition needs a creator from another camp and a negative value, so drops
               // caused by the owner or its own camp give no boost.
               Announce(a.owner, "BATTLE_DLG_203");
               Raise(a.owner, kAtk, 2);
             })},
      {Ch::Competitive, React([](const Attempt& a) { return a.creator != a.owner && a.value < 0; },
                              [](const Attempt& a) {
                                // A null creator also differs from the owner, so a negative value
                                // without a source raises the stat here, while Defiant would
                                // ignore it.
                                Announce(a.owner, "BATTLE_DLG_243");
                                Raise(a.owner, kSpA, 2);
                              })},
      {Ch::Synchronize,
       React(
           [](const Attempt& a) {
             // OtherSide comes first because it rules out a null creator before the ability id is
             // read through it.
             return OtherSide(a) && a.creator->GetCharacteristicId() != Ch::ThousandMegaThunder &&
                    AnyOf(a.type, {BT::Paralysis, BT::Poison, BT::Burn});
           },
           [](const Attempt& a) {
             Announce(a.owner, "BATTLE_DLG_061");
             // The roles are swapped: the creator receives the same type of effect, with the owner
             // passed as its source. The owner's own effect is not stopped by this.
             a.creator->AddBufferDynamic(a.type, -1, a.owner, 1.0f, 0.0f, false, false, 0);
           })},
  };
}
const Table<BuffRow>& OwnerRows() {
  static const Table<BuffRow> rows = MakeOwnerRows();
  return rows;
}

}  // namespace

// Returns true when the effect must not be added. The order matters: the owner's own ability is
// asked first, then the field and side protections, and the first block ends the search, so later
// ones give no message.
bool QVCharacteristicMgr::PreAddBuffCharacteristicProc(const LocalDataProto::QVCharacterProfBuffInfo& buffInfo,
                                                       QVCharacterEntity* creator, QVCharacterEntity* owner,
                                                       std::int32_t skillPower, bool ignoreFullMetalBody) {
  if (!owner) return false;
  const std::int32_t ability = owner->GetCharacteristicId();
  // A mold breaker skips everything below, reactions and side protections included. A creature
  // acting on itself gets no such bypass.
  if (creator && creator != owner && IsUserExistMoldBreakerType(creator)) return false;

  // Only sleep asks after the holders: walked in place, up to the first in force.
  bool fierceBlock = false;
  // The type test and MayBeHeld stand before the walk, so most attempts never look through the
  // fighting creatures.
  if ((buffInfo.m_buffType == BT::Sleep || buffInfo.m_buffType == BT::Yawn) &&
      QVHeldAbility::MayBeHeld(FierceAtmosphere)) {
    fierceBlock = QVBattleDataMgr::SharedInstance()->AnyFightingEntity([](const Entity* c) {
      return c && !c->IsDead() && c->GetCharacteristicId() == FierceAtmosphere && c->m_FierceTurnCount >= 1;
    });
    // Announced before the owner's row runs, so an Insomnia owner facing sleep gets this message
    // as well as its own.
    if (fierceBlock) Announce(owner, "BATTLE_DLG_1083_2");
  }
  const Attempt attempt{buffInfo.m_buffType, buffInfo.m_buffValue, creator, owner, skillPower, ignoreFullMetalBody};
  if (Run(OwnerRows(), ability, false, attempt)) return true;
  if (fierceBlock) return true;
  if (FlowerVeilProc(buffInfo, creator, owner)) return true;
  if (SweetVeilProc(buffInfo, nullptr, owner)) return true;
  // Covers sleep but not yawn, unlike the FierceAtmosphere check above.
  if (buffInfo.m_buffType == BT::Sleep && QVBattleDataMgr::SharedInstance()->IsCurrExistCharacteristic(ElectricField, nullptr)) {
    Announce(owner, "BATTLE_DLG_1048");
    return true;
  }
  return false;
}

bool QVCharacteristicMgr::FlowerVeilProc(const LocalDataProto::QVCharacterProfBuffInfo& buffInfo,
                                         const QVCharacterEntity* creator, QVCharacterEntity* owner) {
  const QVBattlePlayerEntity* side = owner ? owner->GetPlayerEntity() : nullptr;
  // Protects Grass types on a side that has a holder, and the holder need not be the owner.
  // Effects a creature puts on itself pass, whereas a null creator is not the owner and is
  // therefore blocked.
  if (!side || !side->IsOursideExistCharacteristic(FlowerVeil) || !IsType(owner, kGrass) || creator == owner) return false;
  if (!IsMajor(buffInfo.m_buffType) && !LowersStage(buffInfo.m_buffType)) return false;
  Announce(owner, "BATTLE_DLG_288_new");
  return true;
}

bool QVCharacteristicMgr::SweetVeilProc(const LocalDataProto::QVCharacterProfBuffInfo& buffInfo,
                                        const QVCharacterEntity* /*creator*/, QVCharacterEntity* owner) {
  const QVBattlePlayerEntity* side = owner ? owner->GetPlayerEntity() : nullptr;
  // Any owner type is protected, but from sleep alone; the creator plays no part, which is why the
  // caller can pass null.
  if (!side || !side->IsOursideExistCharacteristic(SweetVeil) || buffInfo.m_buffType != BT::Sleep) return false;
  Announce(owner, "BATTLE_DLG_245");
  return true;
}
