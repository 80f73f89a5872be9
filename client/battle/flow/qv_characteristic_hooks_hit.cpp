// Abilities when a bullet hits its target or misses it.

#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_characteristic_rules.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/rules/qv_held_ability.h"

using namespace qv_ability;

namespace {

using Skill = QVSkillInfo;

// One hit as the rows read it.
struct Hit {
  // Held by reference, so the rows work on the caller's own bullet and a Hit must not outlive the
  // call that built it.
  QVAbilityShot& bullet;
  Entity* owner;     // the creature hit
  Entity* attacker;  // the bullet's owner
  Skill* skill;
  // DoBeHitCharacteristicProc first stores the owner's ability here and later overwrites it with
  // the attacker's. Arg(h.ability, n) therefore reads the arguments of whichever table is running.
  std::int32_t ability;  // the ability whose row runs
};

// Without a skill object the id carried by the bullet is used, so tests by skill id still work.
std::int32_t SkillId(const Hit& h) { return h.skill ? h.skill->m_id : h.bullet.m_skillId; }
std::int32_t SkillEl(const Hit& h) { return SkillElement(h.skill); }
// A missing skill counts as power 0, so rows that ask for power above 0 do not fire for it.
float SkillPower(const Hit& h) { return h.skill ? h.skill->m_skillPower : 0.0f; }
bool Contact(Hit& h) { return IsContact(h.skill); }

// True cancels the hit.
using HitRow = bool(Hit& h);

// A cancelling row: when the condition holds, announce the key (named by the
// owner; none for a plain text), run the effect and cancel.
std::function<HitRow> Cancel(bool (*when)(Hit&), const char* key, void (*effect)(Hit&) = nullptr, bool plain = false) {
  // The row keeps the key as a bare pointer, so the key must live as long as the table does; a
  // string literal meets that.
  return [when, key, effect, plain](Hit& h) {
    // The condition may contain a random roll, so it is evaluated once per hit and before any
    // message or effect.
    if (!when(h)) return false;
    if (plain) {
      QVGameUtils::ShowBattleTips(uikit::Localization::Get(key), h.owner);
    } else {
      Announce(h.owner, key);
    }
    // The effect has no say in the result: a row whose heal is blocked still cancels the hit.
    if (effect) effect(h);
    return true;
  };
}
// A reacting row: the hit goes on.
std::function<HitRow> React(bool (*when)(Hit&), void (*effect)(Hit&)) {
  return [when, effect](Hit& h) {
    if (when(h)) effect(h);
    // Always false, even after the effect has run, which is what separates this row from a Cancel
    // row.
    return false;
  };
}
void QuarterHealUnlessBlocked(Hit& h) {
  // Heal Block stops the healing and nothing else; the absorbing row that calls this has already
  // announced itself and still cancels. With 200 maximum HP the heal is 50.
  if (!h.owner->IsExistBuffer(BT::HealBlock)) Heal(h.owner, MaxHp(h.owner) / 4);
}

// Built out of line, once: asking for the table then costs only a test.
[[gnu::cold, gnu::noinline]] Table<HitRow> MakeOwnerRows() {
  return {
      {Ch::Sturdy, Cancel([](Hit& h) { return HasMode(h.skill, 3); }, "BATTLE_DLG_055")},
      {Ch::HardScale, Cancel([](Hit& h) { return HasMode(h.skill, 3); }, "BATTLE_DLG_1174_2")},
      {Ch::Soundproof, Cancel([](Hit& h) { return HasMode(h.skill, 10); }, "BATTLE_DLG_065")},
      {Ch::Overcoat, Cancel([](Hit& h) { return Skill::IsPowderType(SkillId(h)); }, "BATTLE_DLG_208")},
      {Ch::Bulletproof, Cancel([](Hit& h) { return Skill::IsBallorBombType(SkillId(h)); }, "BATTLE_DLG_242")},
      {Ch::WonderGuard, Cancel(
                            [](Hit& h) {
                              const std::int32_t e = SkillEl(h);
                              // A hit with no skill, with element 999999 or with a status skill is
                              // not stopped here. For the rest the factor against both of the
                              // owner's elements decides: 1.0 or 0.5 is cancelled, 2.0 goes
                              // through.
                              return h.skill && e != 999999 && !IsStatusSkill(h.skill) &&
                                     QVVXElementCntx::GetElementFactor(e, h.owner->GetElement1(), h.owner->GetElement2(),
                                                                       h.owner, h.attacker, h.skill) <= 1.0f;
                            },
                            "BATTLE_DLG_058")},
      {Ch::Levitate, Cancel(
                         [](Hit& h) {
                           // Ground skills are stopped only while the owner is not in the ground,
                           // and the two skills named here get through even then.
                           return SkillEl(h) == kGround && !h.owner->IsInGround(nullptr) &&
                                  SkillId(h) != Skill::ThousandArrows && SkillId(h) != Skill::SandAttack;
                         },
                         "BATTLE_DLG_059")},
      {Ch::VoltAbsorb,
       Cancel([](Hit& h) { return h.bullet.m_elementType == kElectric; }, "BATTLE_DLG_1010", QuarterHealUnlessBlocked, true)},
      {Ch::WaterAbsorb,
       Cancel([](Hit& h) { return h.bullet.m_elementType == kWater; }, "BATTLE_DLG_1011", QuarterHealUnlessBlocked, true)},
      {Ch::DrySkin,
       Cancel([](Hit& h) { return h.bullet.m_elementType == kWater; }, "BATTLE_DLG_106", QuarterHealUnlessBlocked, true)},
      {Ch::MotorDrive, Cancel([](Hit& h) { return h.bullet.m_elementType == kElectric; }, "BATTLE_DLG_100",
                              [](Hit& h) { Raise(h.owner, kSpe); })},
      {Ch::Lightningrod,
       Cancel([](Hit& h) { return SkillEl(h) == kElectric; }, "BATTLE_DLG_062", [](Hit& h) { Raise(h.owner, kSpA); })},
      {Ch::StormDrain, Cancel([](Hit& h) { return h.bullet.m_elementType == kWater; }, "BATTLE_DLG_124",
                              [](Hit& h) { Raise(h.owner, kSpA); })},
      {Ch::SapSipper, Cancel([](Hit& h) { return SkillEl(h) == kGrass && h.bullet.m_isFirstOne; }, "BATTLE_DLG_217",
                             [](Hit& h) { Raise(h.owner, kAtk); })},
      {Ch::FlashFire,
       [](Hit& h) {
         // Written out by hand because a substitute has to switch the whole row off: with one up
         // there is no boost, no message and no cancel, and the fire hit carries on.
         if (SkillEl(h) != kFire || HasSubstitute(h.owner)) return false;
         h.owner->FireElementCoe(1.5f);
         Announce(h.owner, "BATTLE_DLG_063");
         return true;
       }},
      {Ch::GroundFlow,
       Cancel([](Hit& h) { return SkillEl(h) == kWater; }, "BATTLE_DLG_1179", [](Hit& h) { Raise(h.owner, kDef); })},
      {Ch::PoisonShield, Cancel([](Hit& h) { return SkillEl(h) == kGround; }, "BATTLE_DLG_1186",
                                [](Hit& h) { Raise(h.owner, Coin() ? kDef : kSpD); })},
      {Ch::WtilightCharacteristic, Cancel([](Hit& h) { return h.bullet.m_isHitVitalpart; }, "BATTLE_DLG_1192",
                                          [](Hit& h) { Raise(h.owner, kCrit); })},
      {Ch::TimeKey,
       Cancel([](Hit& h) { return h.bullet.m_finalDamage > 0 && Chance(Arg(h.ability, 0)); }, "BATTLE_DLG_1006")},
      {Ch::GhostDodge, Cancel([](Hit& h) { return h.bullet.m_damage > 0 && Chance(Arg(h.ability, 0)); }, "BATTLE_DLG_1196")},
      {Ch::WaveDragonSoul, Cancel(
                               [](Hit& h) {
                                 // A skill without power still qualifies if it has mode 3, but in
                                 // both cases the element must be ice or water.
                                 return (SkillPower(h) > 0 || HasMode(h.skill, 3)) && AnyOf(SkillEl(h), {kIce, kWater});
                               },
                               "BATTLE_DLG_1074")},
      {Ch::EarthThunder, Cancel([](Hit& h) { return SkillEl(h) == kElectric; }, "BATTLE_DLG_1079")},
      {Ch::ColdWave, Cancel([](Hit& h) { return AnyOf(SkillEl(h), {kGhost, kDark}); }, "BATTLE_DLG_1108_1")},
      {Ch::MerlinSpell, Cancel([](Hit& h) { return AnyOf(h.bullet.m_elementType, {kSteel, kPoison}); }, "BATTLE_DLG_1210")},
      {Ch::BugSpell,
       Cancel([](Hit& h) { return AnyOf(h.bullet.m_elementType, {kFire, kRock, kFlying}); }, "BATTLE_DLG_1215")},
      {Ch::EarthHeartFlow, Cancel([](Hit& h) { return Chance(Arg(h.ability, 0)); }, "BATTLE_DLG_1178",
                                  [](Hit& h) {
                                    // The share is taken from the attacker's current HP, not its
                                    // maximum, and is read before the loss below. With 200 HP left
                                    // and a second argument of 0.25, the owner is healed by 50 and
                                    // the attacker loses 50.
                                    const double drained =
                                        static_cast<double>(h.attacker->GetCurrHp()) * Arg(h.ability, 1);
                                    Heal(h.owner, drained);
                                    Lose(h.attacker, static_cast<double>(h.attacker->GetCurrHp()) * Arg(h.ability, 1));
                                  })},
      {Ch::Static, React([](Hit& h) { return Contact(h) && Chance(0.3f); },
                         [](Hit& h) { Give(h.attacker, BT::Paralysis, h.owner); })},
      {Ch::PoisonPoint, React([](Hit& h) { return Contact(h) && !HasSubstitute(h.owner) && Chance(0.3f); },
                              [](Hit& h) { Give(h.attacker, BT::Poison, h.owner); })},
      {Ch::FlameBody,
       React([](Hit& h) { return Contact(h) && Chance(0.3f); }, [](Hit& h) { Give(h.attacker, BT::Burn, h.owner); })},
      {Ch::CuteCharm, React(
                          [](Hit& h) {
                            // Both sides need a gender and the two must differ. The roll stands
                            // last, so it is made only for a pair that qualifies.
                            return Contact(h) && !h.owner->IsNullSex() && !h.attacker->IsNullSex() &&
                                   h.owner->GetGender() != h.attacker->GetGender() && Chance(0.3f);
                          },
                          [](Hit& h) { Give(h.attacker, BT::Attract, h.owner); })},
      {Ch::EffectSpore,
       [](Hit& h) {
         if (!Contact(h)) return false;
         std::int32_t status = 0;
         // The rolls are chained, so a later status is tried only when the earlier ones failed.
         // Paralysis comes up in 11% of contacts, poison in 0.89 * 0.1 = 8.9% and sleep in 0.89 *
         // 0.9 * 0.09, about 7.2%; together that is roughly 27%.
         if (Chance(0.11f)) {
           status = BT::Paralysis;
         } else if (Chance(0.1f)) {
           status = BT::Poison;
         } else if (Chance(0.09f)) {
           status = BT::Sleep;
         }
         // Zero means that no roll was won, so neither the message nor the status follows.
         if (status == 0) return false;
         Announce(h.owner, "BATTLE_DLG_060");
         // All three statuses get the same explicit turn count of 3, where the plain status rows
         // above leave it at the default.
         Give(h.attacker, status, h.owner, 3);
         return false;
       }},
      {Ch::CursedBody, React([](Hit& h) { return Contact(h) && Chance(0.3f); },
                             [](Hit& h) {
                               Announce(h.owner, "BATTLE_DLG_204");
                               Give(h.attacker, BT::Disable, h.owner, 4);
                             })},
      {Ch::RoughSkin, React([](Hit& h) { return Contact(h) && !HasSubstitute(h.owner); },
                            [](Hit& h) {
                              Announce(h.owner, "BATTLE_DLG_064");
                              // The loss is an eighth of the attacker's own maximum and does not
                              // depend on the damage dealt: an attacker with 160 maximum HP loses
                              // 20.
                              Lose(h.attacker, MaxHp(h.attacker) / 8);
                              h.attacker->SetAssuranceEffective(true);
                            })},
      {Ch::Gooey, React(Contact,
                        [](Hit& h) {
                          // The owner is passed along as the creature causing the drop. Contact
                          // has the signature React expects, so it serves directly as the
                          // condition and there is no roll.
                          Lower(h.attacker, kSpe, 1, h.owner);
                          Say(h.owner, "BATTLE_DLG_247", Name(h.owner), Name(h.attacker));
                        })},
      {Ch::StaticField, React([](Hit& h) { return Chance(Arg(h.ability, 0)); },
                              [](Hit& h) {
                                Announce(h.owner, "BATTLE_DLG_1169");
                                Give(h.attacker, BT::Paralysis, h.owner);
                              })},
      {Ch::AngerPoint, React([](Hit& h) { return h.bullet.m_isHitVitalpart; },
                             [](Hit& h) {
                               Announce(h.owner, "BATTLE_DLG_102");
                               // Twelve stages in a single call, where the other raises in this
                               // table ask for one or two.
                               Raise(h.owner, kAtk, 12);
                             })},
      {Ch::Justified, React([](Hit& h) { return SkillEl(h) == kDark; },
                            [](Hit& h) {
                              Announce(h.owner, "BATTLE_DLG_214");
                              Raise(h.owner, kAtk);
                            })},
      {Ch::Rattled, React([](Hit& h) { return AnyOf(SkillEl(h), {kDark, kGhost, kBug}); },
                          [](Hit& h) {
                            Announce(h.owner, "BATTLE_DLG_215");
                            Raise(h.owner, kSpe);
                          })},
      {Ch::WeakArmor, React(
                          [](Hit& h) {
                            // The skill is tested first because the class can only be read from a
                            // real one; a hit without a skill leaves the stages alone.
                            return h.skill && h.skill->m_classType == static_cast<std::int32_t>(Skill::ClassType::E_PHYSICAL);
                          },
                          [](Hit& h) {
                            Announce(h.owner, "BATTLE_DLG_205");
                            // Both changes land on the owner: one stage of defence is given up for
                            // two of speed.
                            Lower(h.owner, kDef);
                            Raise(h.owner, kSpe, 2);
                          })},
      {Ch::Stamina, React([](Hit& h) { return !h.attacker->IsExistBuffer(BT::Confused); },
                          [](Hit& h) {
                            // Any element and any kind of skill leads here, with or without
                            // contact, as long as the attacker is not confused.
                            Raise(h.owner, kDef);
                            Announce(h.owner, "BATTLE_DLG_253");
                          })},
      {Ch::WaterCompaction, React([](Hit& h) { return SkillEl(h) == kWater; },
                                  [](Hit& h) {
                                    Raise(h.owner, kDef, 2);
                                    Announce(h.owner, "BATTLE_DLG_255");
                                  })},
      {Ch::ColorChange, React(
                            [](Hit& h) {
                              const std::int32_t e = SkillEl(h);
                              // The element must differ from the owner's first one and lie between
                              // 0 and 100, which keeps a value such as 999999 from being written
                              // into the creature. Skills without power change nothing.
                              return e != h.owner->GetElement1() && SkillPower(h) > 0 && e >= 0 && e <= 100;
                            },
                            [](Hit& h) {
                              Announce(h.owner, "BATTLE_DLG_092");
                              // Only the first element is replaced. A second hit of the same
                              // element then fails the comparison above, so the message is not
                              // repeated.
                              h.owner->ChangeElement1(SkillEl(h));
                            })},
      // The skill is this use's copy, so the doubling never reaches the stored skill.
      {Ch::WaterBubble, React([](Hit& h) { return SkillEl(h) == kWater; },
                              [](Hit& h) {
                                h.skill->m_skillPower *= 2;
                                Announce(h.owner, "BATTLE_DLG_261");
                              })},
      {Ch::ReadyGo, React([](Hit& h) { return AnyOf(SkillEl(h), {kGrass, kFire, kWater}); },
                          [](Hit& h) {
                            Announce(h.owner, "BATTLE_DLG_1058_NEW");
                            // A draw of 0 raises attack and a draw of 1 raises special attack, so
                            // just one of the two grows per hit.
                            Raise(h.owner, QVGameUtils::Random(2) != 0 ? kSpA : kAtk, 1, h.attacker);
                          })},
      {Ch::FrozenStorm, React([](Hit& h) { return SkillPower(h) > 0 && Chance(Arg(h.ability, 0)); },
                              [](Hit& h) {
                                Announce(h.owner, "BATTLE_DLG_1106_2");
                                Raise(h.owner, Coin() ? kAtk : kSpA);
                              })},
  };
}
// The table is built on the first call and kept as a function-local static. Later calls hand back
// the same rows, and the language guarantees that concurrent first calls build it once.
const Table<HitRow>& OwnerRows() {
  static const Table<HitRow> rows = MakeOwnerRows();
  return rows;
}

// The attacker's ability after an uncancelled hit; effects land on the owner.
using AttackerRow = void(Hit& h);
// These rows return nothing because they run after the decision to let the hit through, so none of
// them can cancel it. Their Arg calls read the attacker's ability.
[[gnu::cold, gnu::noinline]] Table<AttackerRow> MakeAttackerRows() {
  return {
      {Ch::FightHeart,
       [](Hit& h) {
         // The element is checked before the roll, so a skill that is not fighting never uses up a
         // random draw.
         if (SkillEl(h) != kFighting || !Chance(Arg(h.ability, 0))) return;
         Announce(h.attacker, "BATTLE_DLG_1003");
         Lower(h.owner, kDef, 1, h.attacker);
       }},
      {Ch::PoseidonHeart,
       [](Hit& h) {
         if (SkillEl(h) != kWater || !h.bullet.m_isHitVitalpart) return;
         Announce(h.attacker, "BATTLE_DLG_1004");
         // The heal is a share of the attacker's maximum HP, whatever the damage was: 200 maximum
         // HP and an argument of 0.1 give 20.
         Heal(h.attacker, MaxHp(h.attacker) * Arg(h.ability, 0));
       }},
      {Ch::GodPower,
       [](Hit& h) {
         if (!Skill::IsPunchType(SkillId(h)) || !Chance(Arg(h.ability, 0))) return;
         // A second, even draw made after the first argument's roll has succeeded. With a first
         // argument of 0.3, attack rises on 15% of punches and the heal comes on another 15%.
         if (QVGameUtils::RandomRange(0, 1) != 0) {
           Announce(h.attacker, "BATTLE_DLG_1008");
           Raise(h.attacker, kAtk);
         } else {
           Announce(h.attacker, "BATTLE_DLG_1007");
           Heal(h.attacker, MaxHp(h.attacker) * Arg(h.ability, 1));
         }
       }},
      {Ch::SkySkin,
       [](Hit& h) {
         // The second argument is the chance here, and the flinch is given for one turn. The power
         // test keeps status skills without power out.
         if (Chance(Arg(h.ability, 1)) && SkillPower(h) > 0) Give(h.owner, BT::Flinch, h.attacker, 1);
       }},
      {Ch::SteelPunch,
       [](Hit& h) {
         if (Skill::IsPunchType(SkillId(h)) && Chance(Arg(h.ability, 1))) Give(h.owner, BT::Flinch, h.attacker, 1);
       }},
      {Ch::StaticField,
       [](Hit& h) {
         // This ability has a row in both tables. As the owner's it paralyses the attacker, and
         // here, as the attacker's, it paralyses the creature hit, with a roll of its own.
         if (!Chance(Arg(h.ability, 0))) return;
         Announce(h.attacker, "BATTLE_DLG_1169");
         Give(h.owner, BT::Paralysis, h.attacker);
       }},
      {Ch::FrozenZone,
       [](Hit& h) {
         // Needs a hit with final damage above 0, and reads its chance from the second argument.
         if (h.bullet.m_finalDamage <= 0 || !Chance(Arg(h.ability, 1))) return;
         Say(h.attacker, "BATTLE_DLG_290", Name(h.attacker), Name(h.owner));
         Lower(h.owner, kSpe, 1, h.attacker);
       }},
  };
}
const Table<AttackerRow>& AttackerRows() {
  static const Table<AttackerRow> rows = MakeAttackerRows();
  return rows;
}

}  // namespace

// Decides whether a hit is cancelled and returns true if so. The order is fixed: life crystal, the
// exits for ignored abilities, the owner's row, Aroma Veil, Poison Touch, and last the attacker's
// row, which runs only for a hit that was not cancelled. A missing owner or attacker gives false.
bool QVCharacteristicMgr::DoBeHitCharacteristicProc(QVAbilityShot& bullet, QVCharacterEntity* owner) {
  Entity* attacker = bullet.m_owner;
  if (!owner || !attacker) return false;
  std::int32_t d = owner->GetCharacteristicId();
  // An attacker with this ability blanks the owner's ability for this hit, so no owner row is
  // found. The attacker's own row can still run.
  if (attacker->GetCharacteristicId() == ThousandMegaThunder) d = NONE;
  Hit hit{bullet, owner, attacker, bullet.m_skill, d};

  // Stands ahead of the ability checks, so an attacker that ignores abilities is stopped by the
  // crystal as well. Hits without final damage pass on to the rules below.
  if (bullet.m_finalDamage > 0 && owner->IsInLifeCrystal()) {
    Announce(owner, "BATTLE_DLG_EQ_00052_2");
    return true;
  }
  // Neither side with an ability and nobody with Aroma Veil: no rule below
  // can answer.
  const bool attackerHasOne = attacker->GetCurrCharacteristicId() != NONE;
  if (!HitAbilityRulesMayAct(d, attacker->GetCurrCharacteristicId())) return false;
  const bool moldBreaker = attackerHasOne && IsUserExistMoldBreakerType(attacker);
  // Leaving here skips more than the owner's row: Aroma Veil, Poison Touch and the attacker's
  // table are passed over too.
  if (moldBreaker || QVSkillInfo::IsIgnoreBeHitterCharacteristic(SkillId(hit))) return false;
  // Cancels without a message, and before the owner's row could announce or raise anything.
  if (attacker->GetCharacteristicId() == Prankster && IsStatusSkill(hit.skill) && IsType(owner, kDark)) return true;

  // The result is kept rather than returned at once, because Aroma Veil and Poison Touch below are
  // still evaluated for a cancelled hit.
  bool cancelled = Run(OwnerRows(), d, false, hit);
  const QVBattlePlayerEntity* side = owner->GetPlayerEntity();
  // The side may be null, so it is tested before it is asked. A match cancels the hit even when
  // the owner's own row let it through.
  if (QVSkillInfo::IsLimittheirType(SkillId(hit)) && side && side->IsOursideExistCharacteristic(AromaVeil)) {
    Announce(owner, "BATTLE_DLG_223");
    cancelled = true;
  }
  // Runs whether or not the hit was cancelled, so a contact skill stopped by the owner's row can
  // still poison at the 30% roll.
  if (attacker->GetCharacteristicId() == PoisonTouch && Contact(hit) && Chance(0.3f)) {
    Announce(attacker, "BATTLE_DLG_209");
    Give(owner, BT::Poison, attacker);
  }
  if (cancelled) return true;

  // The same Hit is reused with the ability switched to the attacker's. Without the switch, Arg in
  // the attacker rows would read the arguments of the owner's ability.
  hit.ability = attacker->GetCharacteristicId(owner);
  RunVoid(AttackerRows(), hit.ability, hit);
  return false;
}

// Applies the blocking rules for a debuff, where true stops it. Just three abilities from the
// owner table answer here, under the same message keys, and the attacker's ability is not
// consulted.
bool QVCharacteristicMgr::DoDebuffHitCharacteristicProc(const QVAbilityShot& bullet, QVCharacterEntity* owner) {
  if (!owner) return false;
  const std::int32_t d = owner->GetCharacteristicId();
  const std::int32_t skillId = bullet.m_skill ? bullet.m_skill->m_id : bullet.m_skillId;
  // The comma expression announces first and then yields true as the return value.
  if (d == Overcoat && QVSkillInfo::IsPowderType(skillId)) return Announce(owner, "BATTLE_DLG_208"), true;
  // Goes by the bullet's element, as the Motor Drive row in the table does, so both paths agree on
  // what counts as electric.
  if (d == MotorDrive && bullet.m_elementType == kElectric) {
    Announce(owner, "BATTLE_DLG_100");
    Raise(owner, kSpe);
    return true;
  }
  if (d == Soundproof && HasMode(bullet.m_skill, 10)) return Announce(owner, "BATTLE_DLG_065"), true;
  return false;
}

// Runs the reactions to a miss. It returns false on every path, so the result tells the caller
// nothing about whether an ability fired.
bool QVCharacteristicMgr::DoBeHittedMissCharacteristicProc(const QVAbilityShot& bullet, QVCharacterEntity* owner) {
  Entity* attacker = bullet.m_owner;
  if (!owner) return false;
  const std::int32_t d = owner->GetCharacteristicId();
  if (d == StaticField && Chance(Arg(d, 0))) {
    Announce(owner, "BATTLE_DLG_1169");
    Give(attacker, BT::Paralysis, owner);
  } else if (d == AuroraShield) {
    Announce(owner, "BATTLE_DLG_1017");
    // Needs no roll: each miss heals the owner by this share of its maximum HP.
    Heal(owner, MaxHp(owner) * Arg(d, 0));
  }
  // Checked apart from the owner's branch. If both sides have this ability, each rolls for itself
  // and a single miss can paralyse both.
  if (attacker && attacker->GetCharacteristicId() == StaticField && Chance(Arg(StaticField, 0))) {
    Announce(attacker, "BATTLE_DLG_1169");
    Give(owner, BT::Paralysis, attacker);
  }
  return false;
}

// Offers the Time Key roll to code that changes HP outside the hit table; true means the change is
// to be dropped. Every call rolls again, so ask once per change. A null entity or another ability
// gives false without a roll.
bool QVCharacteristicMgr::TimeKeyStopsHpChange(QVCharacterEntity* entity) {
  if (!entity || entity->GetCharacteristicId() != TimeKey || !Chance(Arg(TimeKey, 0))) return false;
  Announce(entity, "BATTLE_DLG_1006");
  return true;
}
