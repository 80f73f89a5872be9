// The rules of individual skills, applied to the per-use copy just before
// the skill takes effect, and the stat-stage swaps three of them use.
//
// One row per skill id; at most one row applies per use.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/flow/qv_characteristic_rules.h"
#include "client/battle/flow/qv_common_range_entity.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_characteristic_context.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using El = QVVXElementTypes;
using S = QVSkillIds;
using W = WeatherMgr;
using Entity = QVCharacterEntity;
using uikit::Localization;

// Hit rates are fractions, as the 0.5 Hurricane sets in sunlight shows. At 10 the rate is still 1
// after being cut to a tenth.
constexpr float kSureHit = 10.0f;
constexpr int32_t kWeatherSkillTurns = 5;

// What one rule sees: the user, its first target and the per-use copy.
struct Use {
  QVCommonRangeEntity& user;
  // Only the first target. It is a reference, so a rule may use it without a null test;
  // HandleSkillSpecificRules checks it before building the Use.
  Entity& target;
  // Changes here last as long as the copy. Changes made through `user` and `target` stay on the
  // creatures.
  QVSkillInfo& skill;
};
using Rule = std::function<void(Use&)>;

void Tip(const std::string& text, Entity* about) { QVGameUtils::ShowBattleTips(text, about); }

// A stage effect made by the user, rolled and checked like any skill effect.
void AddStage(Entity& c, int32_t type, Entity* creator, float value) {
  c.AddBufferDynamic(type, -1, creator, 1.0f, value, false, true, 0);
}

// A negative amount is a cost: Belly Drum, Curse and Substitute take the user's own HP through
// this call.
void Gain(Entity& c, int64_t hp) { c.AddCurrHp(hp, true, true, true); }

// Does nothing unless the user's current ability is Blessing Voice and its configured chance comes
// up. The healing rules can therefore call it without testing the ability themselves.
void BlessingVoiceCheck(Entity& user) {
  if (user.GetCharacteristicId() != Ch::BlessingVoice) return;
  if (!QVGameUtils::ProbabilityHappend(QVCharacteristicMgr::GetCharacteristicSpeArg(Ch::BlessingVoice, 0, 0.0f)))
    return;
  Tip(Localization::Format("BATTLE_DLG_1041_1", user.MarkupName()), &user);
  AddStage(user, BT::IncreaseSpecialAtkLv, &user, 1.0f);
}

void ChangeWeather(int32_t weather) {
  WeatherMgr::ChangeToWeather(weather, true, kWeatherSkillTurns);
}

// Takes back just the stages credited to the stockpile, so raises from other sources remain: at
// defence +4 with 2 credited, +2 is left. The counters are zeroed afterwards, so a second release
// subtracts nothing. Rules that need the count must read it before calling this.
void ReleaseStockpile(Entity& user) {
  user.DefenseLevel(user.DefenseLevel() - user.m_stockpileDefence);
  user.SpecDefenseLevel(user.SpecDefenseLevel() - user.m_stockpileSpecDefense);
  user.m_stockpileCount = 0;
  user.m_stockpileDefence = 0;
  user.m_stockpileSpecDefense = 0;
}

// Lowered stages count as zero and do not offset raised ones: {2, -1, 3} gives 5, not 4.
int32_t PositiveSum(std::initializer_list<int32_t> stages) {
  int32_t sum = 0;
  for (int32_t s : stages) sum += std::max(s, 0);
  return sum;
}

// The five main stages (attack, special attack, defence, special defence,
// speed) as the accessors read them.
int32_t PositiveMainStages(const Entity& c) {
  return PositiveSum({c.AttackLevel(), c.SpecAttackLevel(), c.DefenseLevel(), c.SpecDefenseLevel(), c.SpeedLevel()});
}

// The first hurt the user took this battle turn came from the target.
bool HurtByTargetThisTurn(Entity& user, const Entity& target) {
  for (const Entity::Injury& injury : user.InjuryList()) {
    // Entries of other turns are passed over. The first entry of this turn then settles the
    // answer, so if another creature hit first and the target second, the result is false.
    if (injury.Round != QVBattleDataMgr::m_staTurnCount) continue;
    // Injuries are matched by card id, so a target without card info never counts as the one who
    // struck.
    return target.m_cardInfo && injury.CardId == target.m_cardInfo->id && injury.InjuryValue > 0;
  }
  return false;
}

bool IsAffectWeatherBall() {
  const int32_t w = W::GetCurrBattleWeather(nullptr);
  // A range test on the weather ids: it relies on every id between these two being a weather that
  // counts. Renumbering the constants in WeatherMgr, or adding one between them, changes the
  // result.
  return w >= W::BWIntenseSunlight && w <= W::BWStrongWinds;
}

// One way only: the user's stages are overwritten, lowered ones included, and the other creature
// keeps its own.
void CopyStages(Entity& user, const Entity& other) {
  user.AttackLevel(other.AttackLevel());
  user.SpecAttackLevel(other.SpecAttackLevel());
  user.DefenseLevel(other.DefenseLevel());
  user.SpecDefenseLevel(other.SpecDefenseLevel());
  user.SpeedLevel(other.SpeedLevel());
  user.AccuracyLevelValue(other.AccuracyLevelValue());
  user.EvasionLevelValue(other.EvasionLevelValue());
  user.VitalLevel(other.VitalLevel());
}

// The user takes the target's form: battle values, stages, elements,
// ability and copies of its skills with 5 PP.
void SetPropertyByTransform(Entity& user, const Entity& target) {
  user.SetCurrPhysicalDamage(target.m_currPhysicalDamage);
  user.SetCurrMagicalDamage(target.m_currMagicalDamage);
  user.SetCurrPhysicalDefend(target.m_currPhysicalDefend);
  user.SetCurrMagicalDefend(target.m_currMagicalDefend);
  user.SetSpeed(target.m_speed);
  user.AttackLevel(target.AttackLevel());
  user.SpecAttackLevel(target.SpecAttackLevel());
  user.DefenseLevel(target.DefenseLevel());
  user.SpecDefenseLevel(target.SpecDefenseLevel());
  user.SpeedLevel(target.SpeedLevel());
  user.m_element1 = target.m_element1;
  user.m_element2 = target.m_element2;
  user.m_element3 = target.m_element3;
  // The ability becomes the user's current one, so later ability checks on the user see the
  // target's.
  user.SetCurrCharacteristicId(target.GetCurrCharacteristicId());
  // The new list is built aside and replaces the old one in a single step at the end. Empty slots
  // of the target are dropped, so positions can differ from the target's list.
  std::vector<Entity::Skill> skills;
  for (const Entity::Skill& s : target.m_activeSkillInfoList) {
    if (!s) continue;
    // A clone, so that the 5 PP set below and the new owner are not written into the target's own
    // skill.
    Entity::Skill copy = s->Clone();
    copy->m_maxPPVal = 5;
    copy->m_currPPVal = 5;
    copy->Owner(&user);
    skills.push_back(std::move(copy));
  }
  // References into the user's former skill list are invalid from here on.
  user.m_activeSkillInfoList = std::move(skills);
}

// Sets the target's second element unless its first is empty and its second
// already set.
void AddSecondElement(Use& u, int32_t element) {
  Entity& t = u.target;
  // A creature that already has the element gets only the tip; its elements stay as they are.
  if (t.HasElement(element)) {
    Tip(Localization::Get("BATTLE_DLG_030"), nullptr);
    return;
  }
  // With elements (fire, none) or (fire, water), adding ghost gives (fire, ghost). With (none,
  // water) nothing changes.
  const bool secondEmpty = t.GetElement2() == Entity::kNoElement;
  const bool bothSet = t.GetElement1() != Entity::kNoElement && !secondEmpty;
  if (secondEmpty || bothSet) t.ChangeElement2(element);
}

// Power by a ratio band: the first band whose lower end the value reaches.
struct Band {
  float from;
  float power;
};
// Bands must be listed with rising lower ends, because the search runs from the last to the first.
// With {0, 40}, {2, 60}, {3, 80}, a value of 2.5 fails 3, reaches 2 and gives 60. A value below
// the first band leaves the power as it was.
void PowerByBands(QVSkillInfo& skill, float value, std::initializer_list<Band> bands) {
  for (auto it = std::rbegin(bands); it != std::rend(bands); ++it) {
    if (value >= it->from) {
      skill.m_skillPower = it->power;
      return;
    }
  }
}

// Gives both creatures the mean of a base value. The getter and setter are passed as member
// pointers so that one function serves attack and defence, physical and special.
void Split(QVCombatantState& a, QVCombatantState& b, int32_t (QVCombatantState::*base)() const,
           void (QVCombatantState::*set)(int32_t)) {
  // Computed before either setter runs, so both sides get the same number. The fraction is
  // dropped: 101 and 80 give 90.
  const int32_t mean = static_cast<int32_t>(((a.*base)() + (b.*base)()) * 0.5);
  (a.*set)(mean);
  (b.*set)(mean);
}

// Turns a condition into a rule that doubles the copy's power when it holds and otherwise leaves
// the power alone. The condition is moved into the rule, which lives as long as the table, so it
// must not capture references to locals.
Rule DoubleWhen(std::function<bool(Use&)> condition) {
  return [condition = std::move(condition)](Use& u) {
    if (condition(u)) u.skill.m_skillPower *= 2;
  };
}

Rule Weather(int32_t weather) {
  return [weather](Use&) { ChangeWeather(weather); };
}

// Heals a share of GetDefaultHp, not of the HP left. The product is cut to a whole number: a share
// of 0.5 of 301 gives 150.
Rule SelfHeal(float share, bool blessingVoice) {
  return [share, blessingVoice](Use& u) {
    Gain(u.user, static_cast<int64_t>(static_cast<double>(u.user.GetDefaultHp()) * share));
    if (blessingVoice) BlessingVoiceCheck(u.user);
  };
}

// The rule keeps the `tipKey` pointer, not a copy of the text, and lives as long as the table, so
// the key must be a string literal or last equally long.
Rule Swap(const char* tipKey, bool aboutUser, void (*swap)(Entity*, Entity*)) {
  return [=](Use& u) {
    swap(&u.user, &u.target);
    Tip(Localization::Format(tipKey, u.user.MarkupName(), u.target.MarkupName()),
        aboutUser ? &u.user : nullptr);
  };
}

using RuleTable = std::unordered_map<int32_t, Rule>;

// Some of these rules replace the configured power (Flail, Trump Card, Wring Out), others scale it
// or add to it (Rollout, Beat Up, Stored Power). For the second kind the copy must still hold the
// configured value when the rule runs.
void AddPowerRules(RuleTable& t) {
  const Rule byLeftHp = [](Use& u) {
    u.skill.m_skillPower =
        static_cast<float>(QVGameUtils::GetPowerByLeftHp(u.user.GetCurrHp(), u.user.GetDefaultHp()));
  };
  t[S::Flail] = byLeftHp;
  t[S::Reversal] = byLeftHp;
  t[S::Magnitude] = [](Use& u) { u.skill.m_skillPower = static_cast<float>(QVGameUtils::GetMagnitudeSkillPower()); };
  t[S::Rollout] = [](Use& u) {
    // The newest history entry is skipped, and the uses before it are counted back to the first
    // failure, at most m_turnCount - 1 of them. With m_turnCount 4 and three successes before the
    // newest entry, n is 3 and a power of 30 becomes 240.
    const auto& history = u.user.UsedSkillList();
    int32_t n = 0;
    if (const QVCharacterBuffer* rolling = u.user.FindBuffer(BT::ContinuousSkill)) {
      // The index is signed on purpose: with fewer than two entries it starts below zero and the
      // loop does not run, where an unsigned size would wrap around.
      for (int32_t i = static_cast<int32_t>(history.size()) - 2; i >= 0 && n < rolling->m_turnCount - 1; --i) {
        if (history[i].IsFaild) break;
        ++n;
      }
    }
    u.skill.m_skillPower *= std::pow(2.0f, static_cast<float>(n));
    // Applied after the streak and before the limit, so a 240 from the streak becomes 480, and no
    // combination exceeds 960.
    if (u.user.IsInUsedSkillList(S::DefenseCurl)) u.skill.m_skillPower *= 2;
    u.skill.m_skillPower = std::clamp(u.skill.m_skillPower, 0.0f, 960.0f);
  };
  t[S::FuryCutter] = [](Use& u) {
    const auto& history = u.user.UsedSkillList();
    if (history.size() < 2) return;
    // Counts the unbroken run of successful Fury Cutters before the newest entry; another skill or
    // a failure ends it. With a power of 40, two earlier hits give 160, and a third would give 320
    // but is held at 160.
    int32_t n = 0;
    for (int32_t i = static_cast<int32_t>(history.size()) - 2; i >= 0; --i) {
      if (history[i].UseSkillId != S::FuryCutter || history[i].IsFaild) break;
      ++n;
    }
    u.skill.m_skillPower = std::clamp(u.skill.m_skillPower * std::pow(2.0f, static_cast<float>(n)), 0.0f, 160.0f);
  };
  t[S::BeatUp] = [](Use& u) {
    // Scales with the number of creatures in the list: a power of 10 with four of them gives 40.
    u.skill.m_skillPower *=
        static_cast<float>(QVBattleDataMgr::SharedInstance()->GetLeftEntityListByCampNoExcp(&u.user).size());
  };
  t[S::SpitUp] = [](Use& u) {
    // The count is read before ReleaseStockpile zeroes it; in the other order the power would
    // always be 0. An empty stockpile also gives 0.
    u.skill.m_skillPower *= static_cast<float>(u.user.m_stockpileCount);
    ReleaseStockpile(u.user);
  };
  t[S::Eruption] = [](Use& u) { u.skill.m_skillPower *= u.user.HpPercent(); };
  t[S::WaterSpout] = [](Use& u) { u.skill.m_skillPower *= u.user.GetHpLeftPercent(); };
  t[S::TrumpCard] = [](Use& u) {
    // The PP comes from the skill the user is currently using, and from the copy only when there
    // is none.
    const auto& used = u.user.GetCurrUseSkillInfo();
    const int32_t pp = used ? used->m_currPPVal : u.skill.m_currPPVal;
    static constexpr float kByPP[] = {200, 80, 60, 50};
    // PP of 4 or more gives 40; from 0 to 3 the table gives 200, 80, 60 and 50. A negative count
    // is read as 0, which keeps the index inside the table.
    u.skill.m_skillPower = pp > 3 ? 40.0f : kByPP[std::max(pp, 0)];
  };
  // Replaces the configured power. With GetHpLeftPercent at 0.5 the result is 61, and the added 1
  // keeps the power above zero when almost no HP is left.
  const Rule byTargetHp = [](Use& u) { u.skill.m_skillPower = u.target.GetHpLeftPercent() * 120 + 1; };
  t[S::WringOut] = byTargetHp;
  t[S::CrushGrip] = byTargetHp;
  t[S::Punishment] = [](Use& u) {
    const int32_t s = PositiveMainStages(u.target);
    // Without raised stages the power is set to 60 whatever was configured. Otherwise 20 per stage
    // is added to the configured value, up to 200: 60 with three stages gives 120.
    if (s == 0) {
      u.skill.m_skillPower = 60;
      return;
    }
    u.skill.m_skillPower += static_cast<float>(20 * s);
    if (u.skill.m_skillPower > 200) u.skill.m_skillPower = 200;
  };
  t[S::StoredPower] = [](Use& u) {
    const int32_t s =
        PositiveMainStages(u.user) + PositiveSum({u.user.AccuracyLevelValue(), u.user.EvasionLevelValue()});
    // Accuracy and evasion count here as well, seven stats in all. With a power of 20 and all
    // seven at +6, the sum is 42 stages and 20 + 840 reaches the limit of 860.
    if (s > 0) u.skill.m_skillPower = std::min(u.skill.m_skillPower + static_cast<float>(20 * s), 860.0f);
  };
  t[S::EchoedVoice] = [](Use& u) {
    // The first use in a row adds nothing: a count of 1 gives 40 - 40. A count of 3 adds 80, and
    // the sum stops at 200.
    u.skill.m_skillPower =
        std::min(u.skill.m_skillPower + static_cast<float>(40 * u.user.m_echoedVoiceCount - 40), 200.0f);
  };
  const Rule byWeight = [](Use& u) {
    const float theirs = u.target.GetWeight(&u.user);
    if (theirs <= 0) return;  // a weightless target leaves the configured power
    // Safe to divide because weights of zero or less have returned above. A user of 200 against a
    // target of 60 gives 3.33, which falls in the band from 3 and yields 80.
    const float r = u.user.GetWeight(&u.target) / theirs;
    if (r <= 0) return;
    PowerByBands(u.skill, r, {{0, 40}, {2, 60}, {3, 80}, {4, 100}, {5, 120}});
  };
  t[S::HeavySlam] = byWeight;
  t[S::HeatCrash] = byWeight;
  t[S::ElectroBall] = [](Use& u) {
    const int32_t theirs = u.target.GetSpeed();
    // Integer division, so 250 against 100 gives 2 and a power of 80. A target speed of zero is
    // turned into 0 instead of being divided by; then, as with a slower user, the configured power
    // stays.
    const int32_t q = theirs == 0 ? 0 : u.user.GetSpeed() / theirs;
    if (q >= 1) PowerByBands(u.skill, static_cast<float>(q), {{1, 60}, {2, 80}, {3, 120}, {4, 150}});
  };
  t[S::KnockOff] = [](Use& u) {
    const bool noBoost = u.target.IsExistBuffer(BT::KnockOff) ||
                         (!u.target.GetBerryItemInfo() && u.target.IsExistEquipmentItem(true));
    if (!noBoost) u.skill.m_skillPower *= 1.5f;
  };
}

void AddDoublingRules(RuleTable& t) {
  t[S::Facade] = DoubleWhen([](Use& u) {
    return u.user.IsExistBuffer(BT::Burn) || u.user.IsExistBuffer(BT::Poison) || u.user.IsExistBuffer(BT::Paralysis);
  });
  t[S::SmellingSalts] = DoubleWhen([](Use& u) { return u.target.IsExistBuffer(BT::Paralysis); });
  // Shared by both skills: the power doubles only if the target caused the user's first injury of
  // this turn.
  const Rule revenge = DoubleWhen([](Use& u) { return HurtByTargetThisTurn(u.user, u.target); });
  t[S::Revenge] = revenge;
  t[S::Avalanche] = revenge;
  t[S::WeatherBall] = DoubleWhen([](Use&) { return IsAffectWeatherBall(); });
  t[S::Venoshock] = DoubleWhen([](Use& u) { return u.target.IsExistBuffer(BT::Poison); });
  t[S::Hex] = DoubleWhen([](Use& u) { return u.target.HaveExceptionBuffer() != nullptr; });
  // A user without card info counts as carrying nothing, so its power is doubled too.
  t[S::Acrobatics] = DoubleWhen([](Use& u) { return !u.user.m_cardInfo || u.user.m_cardInfo->equipments.empty(); });
  t[S::Retaliate] = DoubleWhen([](Use& u) {
    return u.user.GetPlayerEntity() && u.user.GetPlayerEntity()->IsLastTurnExistDeathEntityOurSide();
  });
  // Not built with DoubleWhen, because the same condition must also set the hit rate.
  t[S::Steamroller] = [](Use& u) {
    if (!u.target.IsExistBuffer(BT::Minimize)) return;
    u.skill.m_skillPower *= 2;
    u.skill.m_hitRate = kSureHit;
  };
  // The two Fusion skills look for each other: each doubles when the other was used with success
  // last turn.
  t[S::FusionFlare] =
      DoubleWhen([](Use& u) { return QVBattleDataMgr::IsLastTurnUsedSkillIdSucc(S::FusionBolt, &u.user); });
  t[S::FusionBolt] =
      DoubleWhen([](Use& u) { return QVBattleDataMgr::IsLastTurnUsedSkillIdSucc(S::FusionFlare, &u.user); });
}

// Most of these rules act on the creatures at once and leave the copy alone, so running one twice
// for a single use would heal, charge or count twice.
void AddHpAndSelfRules(RuleTable& t) {
  const Rule faint = [](Use& u) { u.user.SetCurrHp(0, true, false); };
  t[S::SelfDestruct] = faint;
  t[S::Explosion] = faint;
  t[S::Rest] = SelfHeal(1.0f, true);
  t[S::ShadowSpread] = SelfHeal(0.5f, true);
  t[S::CureHeart] = SelfHeal(0.6f, false);
  t[S::Swallow] = [](Use& u) {
    static constexpr float kShare[] = {0, 0.25f, 0.5f, 1.0f};
    const int32_t count = u.user.m_stockpileCount;
    // Only counts from 1 to 3 index the table; any other heals nothing. With a count of 2 and 200
    // HP the user gains 100.
    const float share = count >= 1 && count <= 3 ? kShare[count] : 0.0f;
    BlessingVoiceCheck(u.user);
    Gain(u.user, static_cast<int64_t>(static_cast<double>(u.user.GetDefaultHp()) * share));
    ReleaseStockpile(u.user);
  };
  t[S::Stockpile] = [](Use& u) {
    Entity& c = u.user;
    // Three charges are the limit; a fourth use changes nothing.
    if (c.m_stockpileCount > 2) return;
    ++c.m_stockpileCount;
    // A stat already at +6 earns no credit, so a later release does not take away a stage this
    // charge did not give.
    if (c.DefenseLevel() <= 5) ++c.m_stockpileDefence;
    if (c.SpecDefenseLevel() <= 5) ++c.m_stockpileSpecDefense;
  };
  t[S::BellyDrum] = [](Use& u) {
    // The minus binds first and the division cuts toward zero, so 301 HP costs 150.
    Gain(u.user, -u.user.GetDefaultHp() / 2);
    // Set to the top stage outright, not raised by steps, so it does not matter how low attack
    // was.
    u.user.AttackLevel(6);
    Tip(Localization::Format("BATTLE_DLG_10034", u.user.MarkupName()), &u.user);
  };
  t[S::Curse] = [](Use& u) {
    // Ghost users pay half their HP and skip the stage changes; all others get the three stages
    // and pay no HP.
    if (u.user.HasElement(El::E_GHOST)) {
      Gain(u.user, -u.user.GetDefaultHp() / 2);
      return;
    }
    AddStage(u.user, BT::DecreaseSpeedLv, &u.user, -1.0f);
    AddStage(u.user, BT::IncreasePhysicalAtkLv, &u.user, 1.0f);
    AddStage(u.user, BT::IncreasePhysicalDefLv, &u.user, 1.0f);
  };
  t[S::PainSplit] = [](Use& u) {
    // Worked out before either HP is written, so both creatures end at the same value. An odd
    // total loses one point: 100 and 51 both become 75.
    const int64_t h = (u.target.GetCurrHp() + u.user.GetCurrHp()) / 2;
    u.target.SetCurrHp(h, true, true);
    u.user.SetCurrHp(h, true, true);
  };
  t[S::HealPulse] = [](Use& u) {
    // Tested first, so under Heal Block neither the ability tip nor the Blessing Voice roll takes
    // place.
    if (u.target.IsExistBuffer(BT::HealBlock)) {
      Tip(Localization::Get("BATTLE_DLG_041"), nullptr);
      return;
    }
    int64_t h = u.target.GetDefaultHp() / 2;
    if (u.user.GetCharacteristicId() == Ch::MegaLauncher) {
      // Multiplied before dividing, since 3 / 4 alone is 0 in integers. A target with 200 HP gets
      // 150 instead of 100.
      h = u.target.GetDefaultHp() * 3 / 4;
      Tip(Localization::Format("BATTLE_DLG_237", u.user.MarkupName()), &u.user);
    }
    BlessingVoiceCheck(u.user);
    Gain(u.target, h);
  };
  t[S::Substitute] = [](Use& u) {
    u.user.Hide(true);
    u.user.CreateNewAvatar("VX_Pet", 0);
    // The doll's HP and the price are the same number, a quarter of GetDefaultHp cut to a whole:
    // 401 gives a doll of 100 and costs the user 100.
    const int32_t doll = static_cast<int32_t>(u.user.GetDefaultHp() / 4);
    u.user.SubstituteHp(doll);
    Gain(u.user, -doll);
  };
  t[S::Transform] = [](Use& u) {
    u.user.m_isTransform = true;
    u.user.Hide(true);
    u.user.CreateNewAvatar(u.target.m_localCharacter.m_modelName, u.target.m_localCharacter.m_isFlash);
    // Must precede the broadcasts below, so that listeners reading the user find the values,
    // elements and skills it has taken over.
    SetPropertyByTransform(u.user, u.target);
    events::Messenger::Broadcast<Entity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, &u.user);
    events::Messenger::Broadcast<Entity*, bool>(QVMacro::CST_BATTLE_SHOW_HP_BAR, &u.user, true);
  };
  t[S::KingShield] = [](Use& u) { u.user.m_isUseKingShield = true; };
  t[S::SpikyShield] = [](Use& u) { u.user.m_isUseSpikyShield = true; };
}

void AddWeatherAndFieldRules(RuleTable& t) {
  t[S::RainDance] = Weather(W::BWRain);
  t[S::SunnyDay] = Weather(W::BWIntenseSunlight);
  t[S::Sandstorm] = Weather(W::BWSandstorm);
  t[S::Hail] = Weather(W::BWHail);
  t[S::Defog] = [](Use&) {
    // Clearing the fog zeroes it before anything returns, so no end text;
    // the screen still hears that the weather changed.
    W::ClearWeather(W::BWFog);
    // Cleared on both sides of the field, so the user also loses its own screens along with the
    // hazards.
    QVFieldBufferMgr* field = QVFieldBufferMgr::Instance();
    for (int32_t type : {BT::Mist, BT::LightScreen, BT::Reflect, BT::Safeguard, BT::Spikes, BT::ToxicSpikes,
                         BT::StealthRock, BT::StickyWeb})
      field->ClearBufferAllSide(type);
  };
  t[S::BrickBreak] = [](Use& u) {
    const auto& targets = u.user.F_GetTargetList();
    if (!targets) return;
    // Goes through the whole target list, not just `u.target`, because the screens are removed by
    // each target's battle index.
    for (Entity* target : *targets) {
      if (!target) continue;
      QVFieldBufferMgr::Instance()->RemoveFieldBuffer(target->GetBattleIndex(), BT::LightScreen);
      QVFieldBufferMgr::Instance()->RemoveFieldBuffer(target->GetBattleIndex(), BT::Reflect);
    }
  };
  t[S::Uproar] = [](Use&) {
    for (Entity* c : QVBattleDataMgr::SharedInstance()->GetFightingEntityList())
      if (c) c->RemoveBuffer(BT::Sleep);
  };
  // Covers the user's side only, unlike Uproar above, which goes through all creatures now
  // fighting.
  t[S::HealBell] = [](Use& u) {
    for (Entity* c : QVBattleDataMgr::SharedInstance()->GetLeftEntityListBySide(&u.user))
      if (c) c->RemoveAllExcBuffer();
  };
  t[S::Refresh] = [](Use& u) {
    for (int32_t type : {BT::Burn, BT::Poison, BT::Paralysis}) u.user.RemoveBuffer(type);
  };
  t[S::IonDeluge] = [](Use& u) {
    if (u.user.GetCharacteristicId() == Ch::Refrigerate) return;
    // Set before the broadcast, so a listener that reads the flag already sees it raised.
    QVBattleDataMgr::SharedInstance()->m_isUseIonDeluge = true;
    events::Messenger::Broadcast<bool>(QVMacro::E_Skill_IonDeluge_Change, true);
  };
  t[S::AfterYou] = [](Use&) { ++QVBattleDataMgr::SharedInstance()->m_isUseAfterYouCount; };
}

void AddStageTypeAndAbilityRules(RuleTable& t) {
  t[S::Haze] = [](Use&) {
    for (Entity* c : QVBattleDataMgr::SharedInstance()->GetFightingEntityList())
      if (c) c->ResetAbility();
  };
  t[S::ClearSmog] = [](Use& u) {
    if (!u.target.IsExistBuffer(BT::Substitute)) u.target.ResetAblityLv();
  };
  t[S::PsychUp] = [](Use& u) { CopyStages(u.user, u.target); };
  t[S::TopsyTurvy] = [](Use& u) {
    Entity& c = u.target;
    // Each stage is replaced by its negative: +2 becomes -2, -3 becomes +3 and 0 stays.
    c.AttackLevel(-c.AttackLevel());
    c.DefenseLevel(-c.DefenseLevel());
    c.SpecAttackLevel(-c.SpecAttackLevel());
    c.SpecDefenseLevel(-c.SpecDefenseLevel());
    c.SpeedLevel(-c.m_speedLevelValue);
    c.AccuracyLevelValue(-c.AccuracyLevelValue());
    c.EvasionLevelValue(-c.EvasionLevelValue());
  };
  t[S::AncientPower] = [](Use& u) {
    // One roll decides for the whole set: when it fails, none of the five stages is attempted.
    if (!QVGameUtils::ProbabilityHappend(0.1f)) return;
    for (int32_t type : {BT::IncreasePhysicalAtkLv, BT::IncreasePhysicalDefLv, BT::IncreaseSpecialAtkLv,
                         BT::IncreaseSpecialDefLv, BT::IncreaseSpeedLv})
      AddStage(u.user, type, &u.user, 1.0f);
  };
  t[S::Geomancy] = [](Use& u) {
    for (int32_t type : {BT::IncreaseSpecialAtkLv, BT::IncreaseSpecialDefLv, BT::IncreaseSpeedLv})
      AddStage(u.user, type, &u.user, 2.0f);
  };
  t[S::PowerSwap] = Swap("BATTLE_DLG_133", true, &QVCommonRangeEntity::SwapPowerLevel);
  t[S::GuardSwap] = Swap("BATTLE_DLG_134", false, &QVCommonRangeEntity::SwapDefendLevel);
  t[S::HeartSwap] = Swap("BATTLE_DLG_135", false, &QVCommonRangeEntity::SwapAllAbilityLevel);
  t[S::GuardSplit] = [](Use& u) {
    Split(u.user, u.target, &Entity::GetDefaultPhysicalDefend, &Entity::SetCurrPhysicalDefend);
    Split(u.user, u.target, &Entity::GetDefaultMagicalDefend, &Entity::SetCurrMagicalDefend);
  };
  t[S::PowerSplit] = [](Use& u) {
    Split(u.user, u.target, &Entity::GetDefaultPhysicalDamage, &Entity::SetCurrPhysicalDamage);
    Split(u.user, u.target, &Entity::GetDefaultMagicalDamage, &Entity::SetCurrMagicalDamage);
  };
  t[S::FoulPlay] = [](Use& u) { u.user.SetCurrPhysicalDamage(u.target.m_currPhysicalDamage); };
  t[S::Autotomize] = [](Use& u) {
    const float w = u.user.GetWeight();
    // The weight never falls below 0.1: 250 becomes 150 and 60 becomes 0.1. At 0.1 the test above
    // skips the change, so further uses do nothing.
    if (w > 0.1f) u.user.SetWeight(w - 100 > 0 ? w - 100 : 0.1f);
  };
  t[S::SmackDown] = [](Use& u) {
    u.target.RemoveBuffer(BT::MagnetRise);
    u.target.RemoveBuffer(BT::Fly);
  };
  t[S::ThousandArrows] = [](Use& u) {
    u.target.RemoveBuffer(u.target.IsExistBuffer(BT::MagnetRise) ? BT::MagnetRise : BT::Telekinesis);
    u.target.RemoveBuffer(BT::Fly);
  };
  t[S::Conversion] = [](Use& u) {
    const auto& skills = u.user.m_activeSkillInfoList;
    if (skills.empty()) return;
    // The list is known not to be empty here, so there is a slot to draw. If the drawn slot holds
    // no skill, the element stays.
    const Entity::Skill& drawn = skills[QVGameUtils::Random(static_cast<int32_t>(skills.size()))];
    if (drawn) u.user.ChangeElement1(drawn->m_elementType);
  };
  t[S::Conversion2] = [](Use& u) {
    const auto& history = u.target.UsedSkillList();
    if (history.empty()) return;
    const auto last = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(history.back().UseSkillId);
    if (!last) return;
    // Looks up an element from that of the target's latest skill; a negative result means none was
    // found, and the user keeps its element.
    const int32_t resisting = QVGameUtils::FindTypeOppressive(last->m_elementType);
    if (resisting >= 0) u.user.ChangeElement1(resisting);
  };
  t[S::Soak] = [](Use& u) {
    if (u.target.IsExistBuffer(BT::Substitute)) return;
    // The other two elements are cleared as well, so the target is left with water alone.
    u.target.ChangeElement1(El::E_WATER);
    u.target.ChangeElement2(Entity::kNoElement);
    u.target.ChangeElement3(Entity::kNoElement);
  };
  t[S::TrickorTreat] = [](Use& u) { AddSecondElement(u, El::E_GHOST); };
  t[S::ForestCurse] = [](Use& u) { AddSecondElement(u, El::E_GRASS); };
  t[S::SimpleBeam] = [](Use& u) {
    u.target.SetCurrCharacteristicId(Ch::Simple);
    Tip(Localization::Format("BATTLE_DLG_138", u.target.MarkupName()), &u.target);
  };
  t[S::WorrySeed] = [](Use& u) {
    u.target.SetCurrCharacteristicId(Ch::Insomnia);
    Tip(Localization::Format("BATTLE_DLG_098", u.target.MarkupName()), nullptr);
  };
  t[S::Hurricane] = [](Use& u) {
    const int32_t w = W::GetCurrBattleWeather(&u.user);
    // Strong sunlight lowers the hit rate to 0.5 and rain makes the hit sure. In other weather the
    // configured rate stays.
    if (qv_ability::AnyOf(w, {W::BWExtremelyHarshSunlight, W::BWIntenseSunlight})) u.skill.m_hitRate = 0.5f;
    if (qv_ability::AnyOf(w, {W::BWRain, W::BWHeavyRain})) u.skill.m_hitRate = kSureHit;
  };
}

// The groups fill one table through operator[], so an id entered twice would silently keep only
// the later rule. A new rule needs an id not used in any group.
[[gnu::cold, gnu::noinline]] RuleTable MakeRules() {
  RuleTable t;
  AddPowerRules(t);
  AddDoublingRules(t);
  AddHpAndSelfRules(t);
  AddWeatherAndFieldRules(t);
  AddStageTypeAndAbilityRules(t);
  return t;
}
// Built once; the builder out of line lets asking cost only a test.
const RuleTable& Rules() {
  static const RuleTable table = MakeRules();
  return table;
}

// ---- stage swaps ----

// Members of the combatant's state, where the stages and their setters are
// declared: a pointer typed on the entity would call them through the wrong
// base.
struct StageStat {
  // The stage is read straight from its field but written through the setter below, so whatever
  // the setter does besides storing still happens.
  int32_t QVCombatantState::*stage;
  void (QVCombatantState::*set)(int32_t);
  int32_t raise;
  int32_t lower;
};

constexpr StageStat kAttack{&Entity::m_attackLevelValue, &Entity::AttackLevel, BT::IncreasePhysicalAtkLv,
                            BT::DecreasePhysicalAtkLv};
constexpr StageStat kSpecAttack{&Entity::m_speAttackLevelValue, &Entity::SpecAttackLevel, BT::IncreaseSpecialAtkLv,
                                BT::DecreaseSpecialAtkLv};
constexpr StageStat kDefence{&Entity::m_defenseLevelValue, &Entity::DefenseLevel, BT::IncreasePhysicalDefLv,
                             BT::DecreasePhysicalDefLv};
constexpr StageStat kSpecDefence{&Entity::m_speDefenseLevelValue, &Entity::SpecDefenseLevel,
                                 BT::IncreaseSpecialDefLv, BT::DecreaseSpecialDefLv};
constexpr StageStat kSpeed{&Entity::m_speedLevelValue,
                           static_cast<void (QVCombatantState::*)(int32_t)>(&QVCombatantState::SpeedLevel),
                           BT::IncreaseSpeedLv, BT::DecreaseSpeedLv};
constexpr StageStat kAccuracy{&Entity::m_accuracyLevelValue, &Entity::AccuracyLevelValue, BT::IncreaseHitRateLv,
                              BT::DecreaseHitRateLv};
constexpr StageStat kEvasion{&Entity::m_evasionLevelValue, &Entity::EvasionLevelValue, BT::IncreaseDodgeLv,
                             BT::DecreaseDodgeLv};

// Removes both directions, so the caller need not know whether the stat was raised or lowered.
void RemoveStageEffects(Entity& c, const StageStat& stat) {
  c.RemoveBuffer(stat.raise);
  c.RemoveBuffer(stat.lower);
}

// The stage effect that shows a stage, then the stage itself.
void GiveStage(Entity& c, const StageStat& stat, int32_t stage) {
  // The effect type carries the sign and the value the size: +2 adds `raise` with 2, -1 adds
  // `lower` with 1, and 0 adds nothing.
  if (stage > 0) c.AddBufferDynamic(stat.raise, -1, &c, 1.0f, static_cast<float>(stage), true, true, 0);
  if (stage < 0) c.AddBufferDynamic(stat.lower, -1, &c, 1.0f, static_cast<float>(-stage), true, true, 0);
}

// Example: the source has attack +2, the destination -1. The destination loses its effects, gains
// a raise of 2 and is set to +2; the source then gains a lowering of 1 and is set to -1. If either
// creature is missing, nothing is changed.
void SwapStages(Entity* source, Entity* destination, std::initializer_list<StageStat> stats,
                bool removeSourceEffects) {
  if (!source || !destination) {
    engine::Debug::LogError("SwapStages: a creature is missing");
    return;
  }
  std::vector<int32_t> oldDestination;
  for (const StageStat& s : stats) {
    // Saved before the effects are removed, so the swap does not depend on what their removal does
    // to the stage.
    oldDestination.push_back(destination->*s.stage);
    if (destination->*s.stage != 0) RemoveStageEffects(*destination, s);
  }
  std::vector<int32_t> oldSource;
  // Both old lists are complete before any stage is given, and both follow the order of `stats`.
  // The later passes rely on this when they pair them up by index.
  for (const StageStat& s : stats) oldSource.push_back(source->*s.stage);
  size_t i = 0;
  for (const StageStat& s : stats) GiveStage(*destination, s, oldSource[i++]);
  i = 0;
  // Runs after the effects are added, so the stage ends at exactly the old value of the other
  // creature, even if adding an effect moved it.
  for (const StageStat& s : stats) (destination->*s.set)(oldSource[i++]);
  if (removeSourceEffects) {
    i = 0;
    for (const StageStat& s : stats)
      if (oldSource[i++] != 0) RemoveStageEffects(*source, s);
  }
  i = 0;
  for (const StageStat& s : stats) GiveStage(*source, s, oldDestination[i++]);
  i = 0;
  for (const StageStat& s : stats) (source->*s.set)(oldDestination[i++]);
}

}  // namespace

void QVCommonRangeEntity::HandleSkillSpecificRules(QVSkillInfo& skill) {
  // Looked up by the id in the copy; a skill without a row returns here with the copy untouched.
  const auto found = Rules().find(skill.m_id);
  if (found == Rules().end()) return;
  // Out of line: most skills have no rule of their own.
  [this, &skill, &rule = found->second] [[gnu::noinline]] () {
    // Use needs a real first target, so without one the rule is skipped as a whole, including
    // rules that never read the target. The battle goes on after the logged error.
    const QVCombatantList targets = Targets();
    if (targets.empty() || !targets.front()) {
      engine::Debug::LogError("HandleSkillSpecificRules: skill " + std::to_string(skill.m_id) + " of " +
                              m_characterName + " has no target; its own rule is skipped");
      return;
    }
    Use use{*this, *targets.front().Get(), skill};
    // Meant to run once per copy: a second run would double the power again or repeat a heal. The
    // rule is called by reference from the static table, so nothing is copied.
    rule(use);
  }();
}

void QVCommonRangeEntity::SwapPowerLevel(QVCharacterEntity* source, QVCharacterEntity* destination) {
  SwapStages(source, destination, {kAttack, kSpecAttack}, true);
}

void QVCommonRangeEntity::SwapDefendLevel(QVCharacterEntity* source, QVCharacterEntity* destination) {
  SwapStages(source, destination, {kDefence, kSpecDefence}, true);
}

void QVCommonRangeEntity::SwapSpeedAbilityLevel(QVCharacterEntity* source, QVCharacterEntity* destination) {
  SwapStages(source, destination, {kSpeed}, false);
}

void QVCommonRangeEntity::SwapAccuracyAbilityLevel(QVCharacterEntity* source, QVCharacterEntity* destination) {
  SwapStages(source, destination, {kAccuracy}, false);
}

void QVCommonRangeEntity::SwapDodgeAbilityLevel(QVCharacterEntity* source, QVCharacterEntity* destination) {
  SwapStages(source, destination, {kEvasion}, false);
}

// The five swaps touch different stats, so none disturbs the result of another. A missing creature
// changes nothing but is logged once per swap.
void QVCommonRangeEntity::SwapAllAbilityLevel(QVCharacterEntity* source, QVCharacterEntity* destination) {
  SwapPowerLevel(source, destination);
  SwapDefendLevel(source, destination);
  SwapSpeedAbilityLevel(source, destination);
  SwapAccuracyAbilityLevel(source, destination);
  SwapDodgeAbilityLevel(source, destination);
}
