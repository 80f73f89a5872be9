// Abilities once a hit has dealt damage: the damaged creature's reactions,
// then the attacker's.

#include <algorithm>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_characteristic_rules.h"

using namespace qv_ability;

namespace {

// Runs the ability reactions that follow once damage has been dealt. HurtRules fills one Hurt,
// runs the damaged creature's row on it, then switches the ability field and runs the attacker's
// row on the same object. Rows return nothing, so they cannot undo the hit, but what the first row
// does to either creature is already in place for the second. The When, By and ByGive wrappers put
// a condition, a message and an effect together, and differ in which side the message names.
struct Hurt {
  const QVAbilityShot& bullet;
  Entity* owner;     // the damaged creature
  Entity* attacker;  // the bullet's owner
  const QVSkillInfo* skill;
  // The final damage handed to HurtRules, and the base for the counter and drain shares.
  float damage;
  float factor;  // element factor against the owner
  // Changes between the two tables, so A0 and A1 read the owner's arguments first and the
  // attacker's afterwards.
  std::int32_t ability;
};

std::int32_t SkillEl(const Hurt& h) { return SkillElement(h.skill); }
float A0(const Hurt& h) { return Arg(h.ability, 0); }
float A1(const Hurt& h) { return Arg(h.ability, 1); }

using HurtRow = void(Hurt& h);

// The damaged creature's rows: announce the key when the condition holds,
// then the effect.
std::function<HurtRow> When(bool (*cond)(Hurt&), const char* key, void (*effect)(Hurt&)) {
  return [cond, key, effect](Hurt& h) {
    if (!cond(h)) return;
    // A null key makes the row silent, while its effect still runs.
    if (key) Announce(h.owner, key);
    effect(h);
  };
}
// Rolls each time it is called, with the first argument as the chance, so a row should use it once
// per hit.
bool OnA0(Hurt& h) { return Chance(A0(h)); }
bool OnA1(Hurt& h) { return Chance(A1(h)); }
void RaiseDefOrSpD(Hurt& h) { Raise(h.owner, Coin() ? kDef : kSpD); }
void RaiseEva(Hurt& h) { Raise(h.owner, kEva); }
// The attacker loses a share of the damage it dealt, not of its own HP: 80 damage and a first
// argument of 0.25 cost it 20.
void CounterA0(Hurt& h) { Lose(h.attacker, A0(h) * h.damage); }
void LowerAttackerAcc(Hurt& h) { Lower(h.attacker, kAcc, 1, h.owner); }

// Built out of line, once: asking for the table then costs only a test.
[[gnu::cold, gnu::noinline]] Table<HurtRow> MakeDamagedRows() {
  return {
      {Ch::KeelArmor, When([](Hurt& h) { return !h.owner->IsDead(); }, "BATTLE_DLG_1180_2",
                           [](Hurt& h) { Heal(h.owner, A1(h) * h.damage); })},
      {Ch::DragonBreath, When(OnA0, "BATTLE_DLG_1181", LowerAttackerAcc)},
      {Ch::DragonDefense,
       When([](Hurt& h) { return AnyOf(h.bullet.m_elementType, {kIce, kFairy}); }, "BATTLE_DLG_1184", CounterA0)},
      {Ch::PoisonArmor,
       [](Hurt& h) {
         // The count lives on the creature and grows with each call. The first four hits stop
         // here; the fifth makes it 5, resets it and poisons the attacker.
         if (++h.owner->m_poisonArmorCount < 5) return;
         h.owner->m_poisonArmorCount = 0;
         Announce(h.owner, "BATTLE_DLG_1185");
         QVCharacterBuffer* poison = h.attacker->AddBufferDynamic(BT::Poison, -1, h.owner, 1.0f, 1.0f, false, true, 0);
         // The cast gives null when no buffer came back or when it is of another kind, so the
         // toxic mark is set only on an actual poison buffer.
         if (auto* toxic = dynamic_cast<QVPoisonBuffer*>(poison)) toxic->m_isToxic = true;
       }},
      {Ch::HollowLord, When(OnA0, "BATTLE_DLG_1009", [](Hurt& h) { Lose(h.attacker, A1(h) * h.damage); })},
      {Ch::FireCircle, When([](Hurt& h) { return h.owner->GetHpLeftPercent() <= A0(h); }, "BATTLE_DLG_1013",
                            [](Hurt& h) { Give(h.attacker, BT::Burn, h.owner); })},
      {Ch::ExtremeCold, When(OnA0, "BATTLE_DLG_1015", [](Hurt& h) { Give(h.attacker, BT::Freeze, h.owner); })},
      {Ch::BraveShield, When([](Hurt&) { return true; }, "BATTLE_DLG_299", CounterA0)},
      {Ch::WtilightGhostFire, When(OnA0, "BATTLE_DLG_1193", [](Hurt& h) { Give(h.attacker, BT::Burn, h.owner); })},
      {Ch::GhostBomb, When([](Hurt&) { return true; }, "BATTLE_DLG_1195", CounterA0)},
      {Ch::FogReflect, When([](Hurt& h) { return h.factor > 1.0f; }, "BATTLE_DLG_1093", CounterA0)},
      {Ch::StrongFireHeart, When([](Hurt& h) { return IsContact(h.skill); }, "BATTLE_DLG_1089",
                                 [](Hurt& h) {
                                   // The counter loss is applied ahead of the burn, and neither
                                   // needs a roll once contact is established.
                                   CounterA0(h);
                                   Give(h.attacker, BT::Burn, h.owner);
                                 })},
      {Ch::FogShadow, When(OnA0, "BATTLE_DLG_1091", LowerAttackerAcc)},
      {Ch::VineArmor, When(OnA0, "BATTLE_DLG_1096_2", [](Hurt& h) { Give(h.attacker, BT::PartiallyTrapped, h.owner); })},
      {Ch::ET, When(OnA0, nullptr,
                    [](Hurt& h) { Lower(h.attacker, QVGameUtils::Random(2) != 0 ? kSpA : kAtk, 1, h.owner); })},
      {Ch::MercuryArmor,
       [](Hurt& h) {
         const std::int32_t e = SkillEl(h);
         // Needs at least one charge left as well as one of the three elements; otherwise no
         // charge is spent.
         if (h.owner->m_MercuryCount < 1 || !AnyOf(e, {kFire, kGround, kFighting})) return;
         Announce(h.owner, e == kFire ? "BATTLE_DLG_1087" : "BATTLE_DLG_1087_1");
         // Fire raises special defence, while ground and fighting raise defence. The message key
         // above is split the same way.
         Raise(h.owner, e == kFire ? kSpD : kDef);
         // One charge goes per reaction, so a count of 2 allows two of them before the check above
         // stops the row.
         --h.owner->m_MercuryCount;
       }},
      {Ch::WaterMan,
       [](Hurt& h) {
         if (SkillEl(h) != kWater) return;
         Raise(h.owner, kSpA);
         // Kept in a variable so that the heal and the message work from the same figure. The
         // message drops the fraction: 150 maximum HP at 0.25 is 37.5, shown as 37.
         const double amount = A0(h) * MaxHp(h.owner);
         Heal(h.owner, amount);
         Say(h.owner, "BATTLE_DLG_1032", Name(h.owner), static_cast<std::int64_t>(amount));
       }},
      {Ch::DefensiveArray, When([](Hurt& h) { return h.bullet.m_isHitVitalpart; }, "BATTLE_DLG_1051_1",
                                [](Hurt& h) { Raise(h.owner, kDef); })},
      {Ch::PsychicInduction,
       When([](Hurt& h) { return AnyOf(SkillEl(h), {kPsychic, kDark, kFairy}); }, "BATTLE_DLG_1054", RaiseEva)},
      {Ch::HardScale, When([](Hurt& h) { return h.bullet.m_isRestrained; }, "BATTLE_DLG_1174",
                           [](Hurt& h) { Raise(h.owner, Coin() ? kDef : kSpD, 2); })},
      {Ch::EarthDefense, When(OnA0, "BATTLE_DLG_1177",
                              [](Hurt& h) {
                                Raise(h.owner, kDef);
                                // The same roll brings both the defence stage and this heal; the
                                // second argument is the share of maximum HP.
                                Heal(h.owner, MaxHp(h.owner) * A1(h));
                              })},
      {Ch::StealBody, When(OnA1, "BATTLE_DLG_1101_2", RaiseDefOrSpD)},
      {Ch::RockArmor, When(OnA1, "BATTLE_DLG_1103", RaiseDefOrSpD)},
      {Ch::MerlinDefense, When(OnA0, "BATTLE_DLG_1209", RaiseDefOrSpD)},
      {Ch::BugDefense, When(OnA0, "BATTLE_DLG_1214", RaiseDefOrSpD)},
      {Ch::WindArmor, When(OnA1, "BATTLE_DLG_1097_2", RaiseEva)},
      {Ch::IceGuard,
       When([](Hurt& h) { return AnyOf(h.bullet.m_elementType, {kRock, kFire, kSteel}) && Chance(A1(h)); },
            "BATTLE_DLG_1107_2", RaiseEva)},
      {Ch::ForestMirror, When(OnA0, "BATTLE_DLG_1148", RaiseEva)},
      {Ch::FerociousBody, When(OnA0, "BATTLE_DLG_1201", RaiseEva)},
      {Ch::SpiritFeeling, When(OnA0, "BATTLE_DLG_1205", RaiseEva)},
      {Ch::SkyDefense, When([](Hurt& h) { return AnyOf(SkillEl(h), {kElectric, kIce, kRock}); }, "BATTLE_DLG_1165",
                            [](Hurt& h) {
                              // One match gives both effects: the attacker takes the counter loss
                              // and the owner gains a stage of evasion.
                              CounterA0(h);
                              RaiseEva(h);
                            })},
      {Ch::Aftermath, When(
                          [](Hurt& h) {
                            // This row needs the owner to be dead, so HurtRules must go on running
                            // the damaged creature's row after a fatal hit. The search for Damp
                            // comes last and is made only for a fatal contact hit.
                            return IsContact(h.skill) && h.owner->IsDead() &&
                                   !QVBattleDataMgr::SharedInstance()->IsCurrExistCharacteristic(Ch::Damp, nullptr);
                          },
                          "BATTLE_DLG_119", [](Hurt& h) { Lose(h.attacker, MaxHp(h.attacker) / 4); })},
      {Ch::Illusion, [](Hurt& h) { h.owner->RecoverAvatarForIllusion(); }},
      {Ch::MetalAttraction,
       [](Hurt& h) {
         // Rock, ground and steel skills leave without effect, and so does an attacker that is
         // already dead.
         if (AnyOf(SkillEl(h), {kRock, kGround, kSteel}) || h.attacker->IsDead()) return;
         Lose(h.attacker, MaxHp(h.attacker) * A0(h));
         Say(h.owner, "BATTLE_DLG_1025", Name(h.owner), Name(h.attacker));
       }},
      {Ch::SuperShield,
       [](Hurt& h) {
         // The first argument is the number of hits needed. With 3, a count of 2 returns and a
         // count of 3 goes on.
         if (A0(h) > static_cast<float>(h.owner->m_beDamageBySkillTimes)) return;
         // Starts the count afresh, so the next heal needs the full number of hits again.
         h.owner->m_beDamageBySkillTimes = 0;
         const double amount = MaxHp(h.owner) * A1(h);
         Heal(h.owner, amount);
         Say(h.owner, "BATTLE_DLG_1069", Name(h.owner), static_cast<std::int64_t>(amount));
         Raise(h.owner, kSpD);
       }},
      {Ch::BurstArmor,
       [](Hurt& h) {
         // Reacts to hits that are not super effective: a factor of 1.0 or 0.5 goes on, 2.0
         // returns.
         if (h.factor > 1.0f) return;
         const double amount = MaxHp(h.owner) * A0(h);
         Heal(h.owner, amount);
         Say(h.owner, "BATTLE_DLG_1076", Name(h.owner), static_cast<std::int64_t>(amount));
         Raise(h.owner, kDef);
       }},
      {Ch::WaterShield, When([](Hurt& h) { return IsContact(h.skill) && Chance(A0(h)); }, "BATTLE_DLG_1140",
                             [](Hurt& h) { Heal(h.owner, MaxHp(h.owner) * A1(h)); })},
      {Ch::ThousandMegaThunder,
       When(OnA1, "BATTLE_DLG_292", [](Hurt& h) { Give(h.attacker, BT::Paralysis, h.owner); })},
  };
}
const Table<HurtRow>& DamagedRows() {
  static const Table<HurtRow> rows = MakeDamagedRows();
  return rows;
}

// The attacker's rows after dealing damage; the announcement names the
// attacker.
std::function<HurtRow> By(bool (*cond)(Hurt&), const char* key, void (*effect)(Hurt&)) {
  // Built like When, but the message names the attacker. The effect still picks its own target, so
  // a row must choose between h.owner and h.attacker with care.
  return [cond, key, effect](Hurt& h) {
    if (!cond(h)) return;
    if (key) Announce(h.attacker, key);
    effect(h);
  };
}
void RaiseAtkOrSpA(Hurt& h) { Raise(h.attacker, Coin() ? kAtk : kSpA); }
void LowerDefOrSpD(Hurt& h) { Lower(h.owner, Coin() ? kDef : kSpD, 1, h.attacker); }
// Holds only if the damage was applied before HurtRules is called, because it looks at the owner's
// present state.
bool Fainted(Hurt& h) { return h.owner->IsDead(); }
// Returns a callable with the status and turns stored in it. The default of -1 is passed straight
// on to Give.
std::function<void(Hurt&)> GiveTarget(std::int32_t type, std::int32_t turns = -1) {
  return [type, turns](Hurt& h) { Give(h.owner, type, h.attacker, turns); };
}
// Needed beside By because By takes plain function pointers, which cannot hold a captured status
// and turn count. The key is announced without a null test, so a row built here must have one.
std::function<HurtRow> ByGive(bool (*cond)(Hurt&), const char* key, std::int32_t type, std::int32_t turns = -1) {
  return [cond, key, give = GiveTarget(type, turns)](Hurt& h) {
    if (!cond(h)) return;
    Announce(h.attacker, key);
    give(h);
  };
}

// Here h.owner is still the damaged creature, so raises and heals go to h.attacker and drops and
// statuses to h.owner.
[[gnu::cold, gnu::noinline]] Table<HurtRow> MakeAttackerRows() {
  return {
      {Ch::WindInfiltrator, By(OnA0, "BATTLE_DLG_1098", [](Hurt& h) { Raise(h.attacker, kCrit); })},
      {Ch::WindExplosion, ByGive(
                              [](Hurt& h) {
                                return AnyOf(h.bullet.m_elementType, {kFlying, kFighting, kDark, kFire}) && Chance(A1(h));
                              },
                              "BATTLE_DLG_1099_2", BT::Burn)},
      {Ch::StormAim, By([](Hurt& h) { return h.bullet.m_elementType == kSteel && Chance(A1(h)); }, "BATTLE_DLG_1100_2",
                        [](Hurt& h) { Raise(h.attacker, kAcc); })},
      {Ch::StealPower, By(OnA0, "BATTLE_DLG_1102", RaiseAtkOrSpA)},
      {Ch::GroundExplosion, By(OnA0, "BATTLE_DLG_1104_2", RaiseAtkOrSpA)},
      {Ch::MerlinFalling, By(OnA1, "BATTLE_DLG_1208_2", RaiseAtkOrSpA)},
      {Ch::CrossThunder,
       [](Hurt& h) {
         const auto& used = h.attacker->UsedSkillList();
         // The previous skill is read at size - 2. The size is unsigned, so with fewer than two
         // entries the subtraction would wrap round to a huge index.
         if (used.size() < 2) return;
         const bool before = used[used.size() - 2].mElementType == kElectric;
         const bool now = h.bullet.m_elementType == kElectric;
         // Fires only when exactly one of the last two skills is electric. Fire then electric
         // lowers special defence, electric then fire lowers defence, and two electric ones in a
         // row do nothing.
         if (now == before) return;
         Announce(h.attacker, "BATTLE_DLG_1172");
         Lower(h.owner, now ? kSpD : kDef, 1, h.attacker);
       }},
      {Ch::GroundMoving, By([](Hurt& h) { return SkillEl(h) == kGround && Chance(A1(h)); }, "BATTLE_DLG_1175",
                            [](Hurt& h) { Lower(h.owner, kAcc, 1, h.attacker); })},
      {Ch::GroundMatrixFox, By(OnA0, "BATTLE_DLG_1176", LowerDefOrSpD)},
      {Ch::SpiritInfiltrator, By(OnA0, "BATTLE_DLG_1204", LowerDefOrSpD)},
      {Ch::FerociousScare, By(OnA0, "BATTLE_DLG_1199", LowerDefOrSpD)},
      {Ch::SpiritDeterrence,
       By(OnA0, "BATTLE_DLG_1203", [](Hurt& h) { Lower(h.owner, Coin() ? kAtk : kSpA, 1, h.attacker); })},
      {Ch::Moxie, By(Fainted, "BATTLE_DLG_254", [](Hurt& h) { Raise(h.attacker, kAtk); })},
      {Ch::BeastBoost, By(Fainted, nullptr, [](Hurt& h) { Entity::AddAbilityByBeastBoost(h.attacker, h.attacker->FindMaxAbility()); })},
      {Ch::EvilPower, By(Fainted, "BATTLE_DLG_1016",
                         [](Hurt& h) {
                           // Both attacking stats rise from a single faint, with no draw between
                           // them.
                           Raise(h.attacker, kAtk);
                           Raise(h.attacker, kSpA);
                         })},
      {Ch::DarkPower,
       By([](Hurt&) { return true; }, "BATTLE_DLG_1027", [](Hurt& h) { Heal(h.attacker, A0(h) * h.damage); })},
      {Ch::ShadowBurst,
       [](Hurt& h) {
         if (!AnyOf(SkillEl(h), {kFighting, kDark})) return;
         // A share of the damage dealt, computed once for both the heal and the message: 80 damage
         // at 0.25 gives 20.
         const double amount = A0(h) * h.damage;
         Heal(h.attacker, amount);
         Say(h.attacker, "BATTLE_DLG_1075", Name(h.attacker), static_cast<std::int64_t>(amount));
       }},
      {Ch::FriedBird, By([](Hurt& h) { return h.bullet.m_isHitVitalpart; }, "BATTLE_DLG_1033_1",
                         [](Hurt& h) { Raise(h.attacker, QVGameUtils::Random(2) == 0 ? kAtk : kSpA); })},
      {Ch::GhostDetection,
       [](Hurt& h) {
         // The skill pointer is tested before its power is read, and the roll comes last. Only a
         // skill with power against a ghost creature gets past this line.
         if (!h.skill || h.skill->m_skillPower <= 0 || !IsType(h.owner, kGhost) || !Chance(A0(h))) return;
         Announce(h.owner, "BATTLE_DLG_1086");
         Lower(h.owner, kSpD, 1, h.owner);
         // The mark stays on the damaged creature, and no row in these tables takes it off again.
         h.owner->m_ghostDetection = true;
       }},
      {Ch::FluctuatePower,
       ByGive([](Hurt& h) { return h.bullet.m_elementType == kWater && Chance(A0(h)); }, "BATTLE_DLG_1141", BT::Confused)},
      {Ch::ForestFog, ByGive([](Hurt& h) { return SkillEl(h) == kGrass && Chance(A0(h)); }, "BATTLE_DLG_1146", BT::Sleep)},
      {Ch::RockPoint,
       ByGive([](Hurt& h) { return SkillEl(h) == kRock && Chance(A0(h)); }, "BATTLE_DLG_1156_1", BT::Flinch, 1)},
      {Ch::UpanishadKnockDown,
       ByGive([](Hurt& h) { return SkillEl(h) == kFighting && Chance(A1(h)); }, "BATTLE_DLG_1162_1", BT::Flinch, 1)},
      {Ch::LightningPower,
       ByGive([](Hurt& h) { return SkillEl(h) == kElectric && Chance(A0(h)); }, "BATTLE_DLG_1040_NEW", BT::Paralysis)},
      {Ch::DragonJumpPower, By([](Hurt& h) { return SkillEl(h) == kDragon && Chance(A1(h)); }, "BATTLE_DLG_1182",
                               [](Hurt& h) { Lower(h.owner, kDef, 1, h.attacker); })},
      {Ch::PoisonSulphuricAcid, By(OnA0, "BATTLE_DLG_1188", [](Hurt& h) { Lower(h.owner, kSpD, 1, h.attacker); })},
  };
}
const Table<HurtRow>& AttackerRows() {
  static const Table<HurtRow> rows = MakeAttackerRows();
  return rows;
}

}  // namespace

// Entry point for the reactions to one damaging hit. Both the owner and the bullet's owner must be
// non-null, since they are used at once without a test. The factor is the caller's element factor
// and is not worked out again here.
void QVCharacteristicMgr::HurtRules(const QVAbilityShot& bullet, QVCharacterEntity* owner, float finalDamage,
                                    float factor) {
  Entity* attacker = bullet.m_owner;
  std::int32_t d = owner->GetCharacteristicId();
  // As in the hit rules, an attacker with this ability keeps the damaged creature's row from
  // running, while its own row still can.
  if (attacker->GetCharacteristicId() == ThousandMegaThunder) d = NONE;
  // A quick way out before the Hurt is built and either table is asked for.
  if (d == NONE && attacker->GetCurrCharacteristicId() == NONE) return;
  Hurt hurt{bullet, owner, attacker, bullet.m_skill, finalDamage, factor, d};
  // The owner's row goes first, so by the time the attacker's row runs, the attacker may have lost
  // HP or taken a status from it.
  RunVoid(DamagedRows(), d, hurt);
  // Must come before the second run: the attacker's rows read A0 and A1 through this field and
  // would otherwise use the owner's arguments.
  hurt.ability = attacker->GetCharacteristicId();
  RunVoid(AttackerRows(), hurt.ability, hurt);
}
