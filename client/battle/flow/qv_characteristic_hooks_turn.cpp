// Abilities at the start and at the end of every turn.

#include <vector>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_characteristic_rules.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "platform/engine/log.h"

using namespace qv_ability;

namespace {

using W = WeatherMgr;
using TurnRow = void(Entity* owner, std::int32_t ability);

// The speed-booster held item (equipment type).
constexpr std::int32_t kSpeedBoosterEquipment = 45;

// Any stat other than kAtk is answered with the special attack stage, so call this with kAtk or
// kSpA only.
std::int32_t StageOf(const Entity* who, Stat stat) { return stat == kAtk ? who->AttackLevel() : who->SpecAttackLevel(); }

// A 0.5 chance between attack and special attack, raised unless that stage is
// already above 5.
std::function<TurnRow> RaiseAtkOrSpAUnderCap(const char* key) {
  // The lambda keeps the pointer, not a copy of the text, and the table holding it lives on, so
  // pass a string literal as the key.
  return [key](Entity* o, std::int32_t) {
    const Stat stat = Coin() ? kAtk : kSpA;
    // Tested before the message, so a capped stat gives neither text nor raise. The other stat is
    // not tried instead: with attack at 6 and special attack at 0, drawing attack ends the row.
    if (StageOf(o, stat) > 5) return;
    Announce(o, key);
    Raise(o, stat);
  };
}

// Built out of line, once: asking for the table then costs only a test.
[[gnu::cold, gnu::noinline]] Table<TurnRow> MakeTurnStartRows() {
  // Each row pairs an ability id with the action to run for its owner. The second parameter is
  // that same id, which rows with configured numbers pass on to Arg.
  return {
      {Ch::Trace,
       [](Entity* o, std::int32_t) {
         if (IsNeedToTrace(o)) QVCharacteristicMgr::TraceProc(o);
       }},
      {Ch::DarkSky,
       [](Entity* o, std::int32_t) {
         Announce(o, "BATTLE_DLG_1127_2");
         Raise(o, kSpe);
       }},
      {Ch::DarkSpirit,
       [](Entity* o, std::int32_t) {
         Announce(o, "BATTLE_DLG_1128_2");
         std::vector<Stat> pool = {kSpA, kSpD, kDef, kSpe};
         const std::int32_t first = QVGameUtils::RandomRange(0, 3);
         // Keeps the index inside the four-entry pool before it is used; the second draw has the
         // same guard for the three entries left.
         if (first < 0 || first > 3) return;
         Raise(o, pool[first]);
         // Removing the first pick makes the two raised stats differ. If first is 1, kSpD goes and
         // the second draw chooses among kSpA, kDef and kSpe.
         pool.erase(pool.begin() + first);
         const std::int32_t second = QVGameUtils::RandomRange(0, 2);
         if (second < 0 || second > 2) return;
         Raise(o, pool[second]);
       }},
      {Ch::StaticField,
       [](Entity* o, std::int32_t) {
         Announce(o, "BATTLE_DLG_1169");
         Raise(o, kEva);
       }},
      {Ch::ElectricCharge,
       [](Entity* o, std::int32_t) {
         const auto enemies = FightingEnemies(o);
         // Must come before front(), which is undefined on an empty list.
         if (enemies.empty()) return;
         Announce(o, "BATTLE_DLG_1171");
         // Compares raw HP, not percentages, and only with the first enemy in the list. At 120
         // against 150 the owner is behind and raises both defences; at 150 against 150 it is not,
         // and raises both attacks.
         const bool behind = o->GetCurrHp() < enemies.front()->GetCurrHp();
         Raise(o, behind ? kDef : kAtk);
         Raise(o, behind ? kSpD : kSpA);
       }},
      {Ch::ForestPower, RaiseAtkOrSpAUnderCap("BATTLE_DLG_1094_1")},
      {Ch::MagicExplosion, RaiseAtkOrSpAUnderCap("BATTLE_DLG_1111_1")},
      {Ch::CrackMourning, RaiseAtkOrSpAUnderCap("BATTLE_DLG_1114_1")},
      {Ch::LavaBurn,
       [](Entity* o, std::int32_t a) {
         if (!Chance(Arg(a, 0))) return;
         Announce(o, "BATTLE_DLG_295_NEW");
         Raise(o, kSpA);
       }},
      {Ch::DragonPower,
       [](Entity* o, std::int32_t) {
         Announce(o, "BATTLE_DLG_1143_1");
         Raise(o, Coin() ? kAtk : kSpA);
       }},
      {Ch::IceCurtain,
       [](Entity* o, std::int32_t) {
         Announce(o, "BATTLE_DLG_1153");
         Raise(o, Coin() ? kSpe : kEva);
       }},
      {Ch::SkyWing,
       [](Entity* o, std::int32_t) {
         Announce(o, "BATTLE_DLG_1164");
         Raise(o, kSpe);
         for (Entity* e : FightingEnemies(o)) Lower(e, kSpe, 1, o);
       }},
      {Ch::DarkSpace,
       [](Entity* o, std::int32_t a) {
         Announce(o, "BATTLE_DLG_297");
         Raise(o, kAtk);
         Raise(o, kSpA);
         // Argument 0 is a fraction of maximum HP: 0.25 with 200 HP heals 50.
         Heal(o, MaxHp(o) * Arg(a, 0));
       }},
  };
}
const Table<TurnRow>& TurnStartRows() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid and later calls reuse the same rows.
  static const Table<TurnRow> rows = MakeTurnStartRows();
  return rows;
}

W::BattleWeatherType FieldWeather() { return W::GetCurrBattleWeather(nullptr); }
bool Rain() { return AnyOf(FieldWeather(), {W::BWRain, W::BWHeavyRain}); }
bool Sun() { return AnyOf(FieldWeather(), {W::BWIntenseSunlight, W::BWExtremelyHarshSunlight}); }
bool HealBlocked(const Entity* o) { return o->IsExistBuffer(BT::HealBlock); }

// Moody's stat indexes.
constexpr Stat kMoodyStats[7] = {kAtk, kDef, kSpA, kSpD, kAcc, kSpe, kEva};

[[gnu::cold, gnu::noinline]] Table<TurnRow> MakeTurnEndRows() {
  return {
      {Ch::Hydration,
       [](Entity* o, std::int32_t) {
         // Both conditions are tested before the message, so rain over a healthy owner stays
         // silent.
         if (!Rain() || !o->HaveExceptionBuffer()) return;
         Announce(o, "BATTLE_DLG_112");
         o->RemoveAllExcBuffer();
       }},
      {Ch::ShedSkin,
       [](Entity* o, std::int32_t) {
         // The 0.3 roll is made only when there is a condition to remove.
         if (o->HaveExceptionBuffer() && Chance(0.3f)) o->RemoveAllExcBuffer();
       }},
      {Ch::RainDish,
       [](Entity* o, std::int32_t) {
         if (HealBlocked(o) || !Rain()) return;
         Heal(o, MaxHp(o) / 16);
         Announce(o, "BATTLE_DLG_086");
       }},
      {Ch::IceBody,
       [](Entity* o, std::int32_t) {
         if (FieldWeather() != W::BWHail) return;
         Heal(o, MaxHp(o) / 16);
         Announce(o, "BATTLE_DLG_125");
       }},
      {Ch::DrySkin,
       [](Entity* o, std::int32_t) {
         // In rain a heal block ends the row. The loss in sunlight is not healing, so the block
         // has no say there. With 160 maximum HP either change is 20.
         if (Rain()) {
           if (HealBlocked(o)) return;
           Heal(o, MaxHp(o) / 8);
           Announce(o, "BATTLE_DLG_107");
         } else if (Sun()) {
           Lose(o, MaxHp(o) / 8);
           Announce(o, "BATTLE_DLG_108");
         }
       }},
      {Ch::SolarPower,
       [](Entity* o, std::int32_t) {
         if (!Sun()) return;
         Lose(o, MaxHp(o) / 8);
         Announce(o, "BATTLE_DLG_113");
       }},
      {Ch::SpeedBoost,
       [](Entity* o, std::int32_t) {
         if (o->GetEquipmentType() == kSpeedBoosterEquipment) {
           engine::Debug::LogError("SpeedBoost: " + o->m_characterName + " holds the speed booster");
           return;
         }
         // A traced copy of the ability waits for the battle's own turn count to reach 3, whereas
         // the next test uses the creature's count.
         if (o->m_isCharacteristicTraced && QVBattleDataMgr::m_staTurnCount < 3) return;
         // A creature on its first appearance gets no raise until its own turn count reaches 2.
         if (o->m_isFirstAppear && o->m_battleTurnCount < 2) return;
         if (o->SpeedLevel() > 5) return;
         Raise(o, kSpe);
       }},
      {Ch::Berserk,
       [](Entity* o, std::int32_t) {
         // Strictly below half: with 100 maximum HP, 50 does not trigger and 49 does.
         // IsTriggerBerserk must agree as well.
         if (!IsTriggerBerserk(o) || static_cast<double>(o->GetCurrHp()) >= MaxHp(o) / 2) return;
         Raise(o, kSpA);
         Announce(o, "BATTLE_DLG_263");
       }},
      {Ch::Harvest,
       [](Entity* o, std::int32_t) {
         if (!o->GetBerryItemInfo() || !o->IsBarriesHaveUsed()) return;
         // Sunlight skips the coin and makes the berry certain; in other weather it comes back on
         // half of the tosses.
         if (!Sun() && !Coin()) return;
         Announce(o, "BATTLE_DLG_206");
         o->ProduceBerries();
       }},
      {Ch::Moody,
       [](Entity* o, std::int32_t) {
         Announce(o, "BATTLE_DLG_207");
         const std::int32_t up = QVGameUtils::RandomRange(0, 6);
         std::int32_t down = QVGameUtils::RandomRange(0, 6);
         // Redraws only the lowered stat until it differs from the raised one. The cap of 1000
         // keeps the loop finite, and a tie that outlasts it leaves through the next test with no
         // stage changed.
         for (int redraw = 0; down == up && redraw < 1000; ++redraw) down = QVGameUtils::RandomRange(0, 6);
         if (up < 0 || up > 6 || down < 0 || down > 6 || up == down) return;
         Raise(o, kMoodyStats[up], 2);
         Lower(o, kMoodyStats[down], 1);
       }},
      {Ch::Creator,
       [](Entity* o, std::int32_t a) {
         // HP must be strictly above the threshold in argument 0; exactly at it nothing happens.
         if (o->GetHpLeftPercent() <= Arg(a, 0)) return;
         Announce(o, "BATTLE_DLG_1012");
         o->RandomFiveAbilityLv(true);
       }},
      {Ch::ChristmasGift,
       [](Entity* o, std::int32_t a) {
         if (!Chance(Arg(a, 0))) return;
         const auto enemies = FightingEnemies(o);
         if (enemies.empty()) return;
         // The last index is the size less one, so two enemies give a draw from 0 to 1. The empty
         // test above keeps the upper bound from becoming -1.
         const std::int32_t pick = QVGameUtils::RandomRange(0, static_cast<std::int32_t>(enemies.size()) - 1);
         if (pick < 0 || pick >= static_cast<std::int32_t>(enemies.size())) return;
         enemies[pick]->RandomFiveAbilityLv(false);
         Say(o, "BATTLE_DLG_1046", Name(o), Name(enemies[pick]));
       }},
      {Ch::GhostDarkfire,
       [](Entity* o, std::int32_t) {
         Announce(o, "BATTLE_DLG_1084_2");
         Raise(o, kSpe);
         for (Entity* e : FightingEnemies(o)) {
           // The owner's speed raise does not depend on this filter; only enemies with the fire
           // element lose attack, each with a message of its own.
           if (!e->HasElement(kFire)) continue;
           Lower(e, kAtk, 1, o);
           Announce(e, "BATTLE_DLG_1084");
         }
       }},
      {Ch::FountainPower,
       [](Entity* o, std::int32_t a) {
         // Stops an owner that is already down from being announced and healed.
         if (o->IsDead()) return;
         Announce(o, "BATTLE_DLG_1138");
         Heal(o, MaxHp(o) * Arg(a, 0));
       }},
      {Ch::Photosynthesis,
       [](Entity* o, std::int32_t a) {
         if (o->IsDead() || !Sun()) return;
         Announce(o, "BATTLE_DLG_1095_3");
         // The healed fraction is argument 1 here, not argument 0 as in the row above.
         Heal(o, MaxHp(o) * Arg(a, 1));
       }},
      {Ch::FogAffine,
       [](Entity* o, std::int32_t a) {
         const std::int32_t n = static_cast<std::int32_t>(Arg(a, 1));
         const std::int32_t count = o->m_battleTurnEndCount;
         // With n at 3 the drop comes at counts 3, 6 and 9. Testing n first avoids a division by
         // zero, and the count test matters because 0 % n is 0 and would pass. The cast cuts
         // fractions, so 0.5 becomes 0 and disables the row.
         if (n < 1 || count < 1 || count % n != 0) return;
         Announce(o, "BATTLE_DLG_1092_1");
         Lower(o, kSpe);
       }},
  };
}
const Table<TurnRow>& TurnEndRows() {
  static const Table<TurnRow> rows = MakeTurnEndRows();
  return rows;
}

}  // namespace

// Turn count and first-turn flag are ignored; rows that depend on timing read counters from the
// entity or the battle data instead.
void QVCharacteristicMgr::TurnStartCharacteristicProc(std::int32_t /*turnCount*/, bool /*isFirstInBattle*/,
                                                      QVCharacterEntity* owner) {
  if (!owner) return;
  // No ability has no row: most creatures ask at every turn.
  const std::int32_t ability = owner->GetCharacteristicId();
  if (ability == Ch::NONE) return;
  // The id is passed twice: first to find the row, then as the argument the row itself receives.
  RunVoid(TurnStartRows(), ability, owner, ability);
}

// Same path as the turn start, but over the end-of-turn table, so an ability may have a row in
// either table or in both.
void QVCharacteristicMgr::TurnEndProc(std::int32_t /*turnCount*/, QVCharacterEntity* owner) {
  if (!owner) return;
  const std::int32_t ability = owner->GetCharacteristicId();
  if (ability == Ch::NONE) return;
  RunVoid(TurnEndRows(), ability, owner, ability);
}
