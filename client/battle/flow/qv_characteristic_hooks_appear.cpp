// Abilities that act when a creature comes onto the field, and the entry
// checks that look at the opponents.

#include <algorithm>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_characteristic_rules.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/state/qv_weather_mgr.h"

using namespace qv_ability;

namespace {

using W = WeatherMgr;
using Enemies = QVCombatantList;
using AppearRow = bool(Entity* owner, const Enemies& enemies, std::int32_t ability);

// Visitor, AgainstWind and GhostWinding compare this with the first turn numbers, so that none of
// them acts on turn 1.
std::int32_t Turn() { return QVBattleDataMgr::m_staTurnCount; }
// Weather is asked for per creature rather than for the field as a whole, and either strength of
// rain counts.
bool InRain(const Entity* who) { return AnyOf(W::GetCurrBattleWeather(who), {W::BWHeavyRain, W::BWRain}); }
bool InSun(const Entity* who) {
  return AnyOf(W::GetCurrBattleWeather(who), {W::BWExtremelyHarshSunlight, W::BWIntenseSunlight});
}

// A weather for n turns (-1 without end); only the five-turn ones count as
// the hook's result.
std::function<AppearRow> Weather(W::BattleWeatherType weather, std::int32_t turns) {
  // The captures are copies, because the row stays in a static table long after this function has
  // returned. Weather(W::BWRain, 5) passes on the answer of ChangeToWeather, while
  // Weather(W::BWHeavyRain, -1) makes the change and still returns false.
  return [weather, turns](Entity*, const Enemies&, std::int32_t) {
    const bool set = W::ChangeToWeather(weather, true, turns);
    return turns == 5 && set;
  };
}
std::function<AppearRow> Says(const char* key) {
  // Captures the bare pointer, not the text, so the key must live as long as the table; a string
  // literal does.
  return [key](Entity* owner, const Enemies&, std::int32_t) {
    Announce(owner, key);
    return false;
  };
}
std::function<AppearRow> SaysIf(bool (*when)(const Entity*), const char* key) {
  // The condition is tested when the creature enters, not when the table is built. It is a plain
  // function pointer, so it cannot carry state of its own.
  return [when, key](Entity* owner, const Enemies&, std::int32_t) {
    if (when(owner)) Announce(owner, key);
    return false;
  };
}
std::function<AppearRow> Calls(void (*proc)(Entity*)) {
  return [proc](Entity* owner, const Enemies&, std::int32_t) {
    proc(owner);
    return false;
  };
}

// The flag records that one speed stage is owed back to the target.
// HandleStrategicBlockadeLevelProc returns exactly one stage and clears the flag, so the amounts
// in both places have to match. Callers test the flag first; marking a target twice would take two
// stages and give back one.
void MarkStrategicBlock(Entity* target, Entity* holder) {
  Lower(target, kSpe, 1, holder);
  target->m_strategicBlock = true;
}

// Built out of line, once: asking for the table then costs only a test.
[[gnu::cold, gnu::noinline]] Table<AppearRow> MakeEntryRows() {
  return {
      {Ch::Drizzle, Weather(W::BWRain, 5)},
      {Ch::Drought, Weather(W::BWIntenseSunlight, 5)},
      {Ch::SandStream, Weather(W::BWSandstorm, 5)},
      {Ch::SnowWarning, Weather(W::BWHail, 5)},
      {Ch::PrimordialSea, Weather(W::BWHeavyRain, -1)},
      {Ch::UltimateSea, Weather(W::BWHeavyRain, -1)},
      {Ch::SuperInvasion, Weather(W::BWHeavyRain, -1)},
      {Ch::DesolateLand, Weather(W::BWExtremelyHarshSunlight, -1)},
      {Ch::UltimatePlace, Weather(W::BWExtremelyHarshSunlight, -1)},
      {Ch::EarthBurst, Weather(W::BWExtremelyHarshSunlight, -1)},
      {Ch::DeltaStream, Weather(W::BWStrongWinds, -1)},
      {Ch::SkyLord, Weather(W::BWStrongWinds, -1)},
      {Ch::SkyThunder, Weather(W::BWStrongWinds, -1)},
      {Ch::Intimidate, [](Entity* o, const Enemies&, std::int32_t) { QVCharacteristicMgr::IntimidateProc(o); return true; }},
      {Ch::Imposter, [](Entity* o, const Enemies&, std::int32_t) { return QVCharacteristicMgr::ImposterProc(o); }},
      {Ch::Trace, Calls(&QVCharacteristicMgr::TraceProc)},
      {Ch::Download, Calls(&QVCharacteristicMgr::DownloadProc)},
      {Ch::Anticipation, Calls(&QVCharacteristicMgr::AnticipationProc)},
      {Ch::Forewarn, Calls(&QVCharacteristicMgr::ForewarnProc)},
      {Ch::Frisk, Calls(&QVCharacteristicMgr::FriskProc)},
      {Ch::SwiftSwim, SaysIf(InRain, "BATTLE_DLG_093")},
      {Ch::Chlorophyll, SaysIf(InSun, "BATTLE_DLG_094")},
      {Ch::FlowerGift, SaysIf(InSun, "BATTLE_DLG_132")},
      {Ch::Compoundeyes, Says("BATTLE_DLG_082")},
      {Ch::Pressure, Says("BATTLE_DLG_067")},
      {Ch::MagicGuard, Says("BATTLE_DLG_131")},
      {Ch::HeavyMetal, Says("BATTLE_DLG_226")},
      {Ch::LightMetal, Says("BATTLE_DLG_227")},
      {Ch::Turboblaze, Says("BATTLE_DLG_220")},
      {Ch::Teravolt, Says("BATTLE_DLG_221")},
      {Ch::DarkAura, Says("BATTLE_DLG_248")},
      {Ch::Illusion,
       [](Entity* o, const Enemies&, std::int32_t) {
         // Null or the owner itself means there is nobody else to pose as, and then neither the
         // message nor the new avatar appears.
         Entity* last = QVBattleDataMgr::SharedInstance()->GetTheLastUsableEnttiy(o->GetBattleIndex());
         if (last && last != o) {
           Announce(o, "BATTLE_DLG_212");
           o->CreateNewAvatarForIllusion(last->ModleName(), last->m_localCharacter.m_isFlash);
         }
         return false;
       }},
      {Ch::Visitor,
       [](Entity* o, const Enemies&, std::int32_t a) {
         if (Turn() == 1) return false;
         // The first ability argument is used as a share of maximum HP. With 201 HP and an
         // argument of 0.25 the amount is 50.25: the message shows 50 because the cast drops the
         // fraction, while Heal gets the full 50.25.
         const double amount = MaxHp(o) * Arg(a, 0);
         Say(o, "BATTLE_DLG_1026", Name(o), static_cast<std::int64_t>(amount));
         Heal(o, amount);
         Raise(o, kSpA);
         return false;
       }},
      {Ch::AgainstWind,
       [](Entity* o, const Enemies&, std::int32_t) {
         if (Turn() == 1) return false;
         Lower(o, kDef);
         Raise(o, kAtk);
         Announce(o, "BATTLE_DLG_1057");
         return false;
       }},
      {Ch::ElectricField,
       [](Entity* o, const Enemies& enemies, std::int32_t) {
         // Without opponents the ability stays silent. Otherwise sleep is removed from the
         // opponents here, and PreAddBuffCharacteristicProc keeps new sleep away while a holder is
         // present.
         if (enemies.empty()) return false;
         Announce(o, "BATTLE_DLG_1049");
         for (Entity* e : enemies) e->RemoveBuffer(BT::Sleep);
         return false;
       }},
      {Ch::BeyondPotential,
       [](Entity* o, const Enemies& enemies, std::int32_t) {
         // Compares the owner's two attack stats added together with the largest sum of both
         // defences on one opponent. Against sums of 180 and 240, an owner total of 241 raises
         // speed by 2 and a total of 240 does not. The values are widened before the addition, so
         // the sums are made in 64 bits. With no opponents the bar stays at 0.
         std::int64_t highest = 0;
         for (const Entity* e : enemies)
           highest = std::max<std::int64_t>(highest, std::int64_t{e->m_currMagicalDefend} + e->m_currPhysicalDefend);
         if (std::int64_t{o->m_currMagicalDamage} + o->m_currPhysicalDamage > highest) {
           Announce(o, "BATTLE_DLG_1050");
           Raise(o, kSpe, 2);
         }
         return false;
       }},
      {Ch::StrategicBlockade,
       [](Entity* o, const Enemies& enemies, std::int32_t) {
         for (Entity* e : enemies) {
           // An opponent already marked has lost its stage and is passed over without a message.
           if (e->m_strategicBlock) continue;
           MarkStrategicBlock(e, o);
           Announce(e, "BATTLE_DLG_1056");
         }
         return false;
       }},
      {Ch::Indecisive,
       [](Entity* o, const Enemies&, std::int32_t) {
         Announce(o, "BATTLE_DLG_1066");
         // One draw decides between the two attack stats; any nonzero value picks kSpA.
         Raise(o, QVGameUtils::Random(2) != 0 ? kSpA : kAtk);
         return false;
       }},
      {Ch::FierceAtmosphere,
       [](Entity* o, const Enemies&, std::int32_t a) {
         // PreAddBuffCharacteristicProc reads this count and stops sleep and yawn while it is at
         // least 1. The cast drops any fraction, so an argument below 1 gives no protection.
         o->m_FierceTurnCount = static_cast<std::int32_t>(Arg(a, 0));
         return false;
       }},
      {Ch::PolarIceSnow,
       [](Entity* o, const Enemies& enemies, std::int32_t) {
         Announce(o, "BATTLE_DLG_1152");
         if (o->IsIceType()) Raise(o, kSpe);
         // Each opponent moves one speed stage, up for an Ice type and down for the others. The
         // owner can gain a stage but never loses one here.
         for (Entity* e : enemies) Stage(e, kSpe, e->IsIceType() ? 1 : -1, o);
         return false;
       }},
      {Ch::OriginPower,
       [](Entity* o, const Enemies&, std::int32_t) {
         Announce(o, "BATTLE_DLG_1155");
         Raise(o, kSpe);
         return false;
       }},
      {Ch::FinalFetter,
       [](Entity* o, const Enemies&, std::int32_t) {
         // A creature without a player entity counts as having no fallen team mates. The count is
         // then passed on as the size of the change, so three fallen creatures hand 3 to
         // RandomAllAbilityLv.
         const std::int32_t dead = o->GetPlayerEntity() ? o->GetPlayerEntity()->GetDeathEntityCount() : 0;
         if (dead < 1) return false;
         Announce(o, "BATTLE_DLG_1168");
         RandomAllAbilityLv(o, true, dead);
         return false;
       }},
      {Ch::SimuARSystem,
       [](Entity* o, const Enemies& enemies, std::int32_t) {
         // This guard must stay ahead of the front() calls below, which are undefined on an empty
         // list.
         if (enemies.empty()) return false;
         // Only the first opponent is considered, with both of its elements. The owner's first
         // element is replaced, and when it already equals the result there is no message and no
         // change.
         const std::int32_t best = static_cast<std::int32_t>(
             QVVXElementCntx::GetHighestFactorEle(enemies.front()->GetElement1(), enemies.front()->GetElement2()));
         if (best != o->GetElement1()) {
           Announce(o, "BATTLE_DLG_1173");
           o->ChangeElement1(best);
         }
         return false;
       }},
  };
}
const Table<AppearRow>& EntryRows() {
  // A function-local static is initialised on the first call, and the language makes that happen
  // once even with several threads. Later calls return the same table.
  static const Table<AppearRow> rows = MakeEntryRows();
  return rows;
}

// An opposing creature's reaction to the newcomer; true when it acted.
using WatchRow = bool(Entity* watcher, Entity* newcomer);
[[gnu::cold, gnu::noinline]] Table<WatchRow> MakeWatcherRows() {
  return {
      {Ch::HeartReader,
       [](Entity*, Entity* n) {
         Announce(n, "BATTLE_DLG_1062_1");
         Lower(n, kAtk);
         return true;
       }},
      {Ch::StrategicBlockade,
       [](Entity* w, Entity* n) {
         // Returning false for a newcomer that is already marked lets the caller go on to the next
         // watcher.
         if (n->m_strategicBlock) return false;
         Announce(n, "BATTLE_DLG_1056");
         MarkStrategicBlock(n, w);
         return true;
       }},
      {Ch::GhostWinding,
       [](Entity*, Entity* n) {
         if (Turn() < 2) return false;
         // A watcher row is not given the ability id, so the argument is looked up under the row's
         // own name. The share is taken from the newcomer's maximum HP, not the watcher's.
         const double amount = MaxHp(n) * Arg(Ch::GhostWinding, 0);
         Lose(n, amount);
         Say(n, "BATTLE_DLG_1085", Name(n), static_cast<std::int64_t>(amount));
         return true;
       }},
  };
}
const Table<WatchRow>& WatcherRows() {
  static const Table<WatchRow> rows = MakeWatcherRows();
  return rows;
}

}  // namespace

// Runs the newcomer's own row first, then the opponents' reactions to it. The ability id is read
// once, so when Trace swaps the ability during its row, this call does not go on to the copied
// ability's row. The return value comes from the newcomer's row alone.
bool QVCharacteristicMgr::AppearCharacteristicProc(QVCharacterEntity* owner) {
  if (!owner) return false;
  const std::int32_t ability = owner->GetCharacteristicId();
  const Enemies enemies = QVBattleDataMgr::SharedInstance()->GetFightingEnemyList(owner->GetBattleIndex(), false);
  const bool result = Run(EntryRows(), ability, false, owner, enemies, ability);
  for (Entity* enemy : enemies) {
    // The first watcher that acts ends the pass, so two HeartReader holders lower attack once.
    // With GhostWinding listed ahead of HeartReader, turn 1 falls through to HeartReader, while
    // from turn 2 GhostWinding acts and HeartReader is not reached.
    if (Run(WatcherRows(), enemy->GetCharacteristicId(), false, enemy, owner)) break;
  }
  if (owner->GetSecondCharacteristicId() == IgnoreEmmEquipment) Announce(owner, "BATTLE_DLG_1132");
  return result;
}

// The message and the delay come before the targets are gathered, so they happen even when nobody
// is there to be lowered.
void QVCharacteristicMgr::IntimidateProc(QVCharacterEntity* owner) {
  Announce(owner, "BATTLE_DLG_057");
  SetDelayNextRound();
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  Enemies targets;
  if (store->IsRealPvp()) {
    targets = store->GetCurrRealPvpEnemyList(owner->GetBattleIndex());
  } else {
    targets = store->GetFightingEnemyList(owner->GetBattleIndex(), true);
    // With no opponent in the fighting list, the targets become the whole character lists of the
    // other usable wave pools.
    if (targets.empty()) {
      for (QVBattleWavesPool* pool : store->FindUsableWavePoolsWithoutSelf(owner))
        targets.insert(targets.end(), pool->m_characterList.begin(), pool->m_characterList.end());
    }
  }
  for (Entity* t : targets) {
    // Entries may come from three different sources, so null is checked here. Holders of
    // ThousandMegaThunder keep their attack.
    if (t && t->GetCharacteristicId() != ThousandMegaThunder) Lower(t, kAtk, 1, owner);
  }
}

void QVCharacteristicMgr::TraceProc(QVCharacterEntity* owner) {
  const Enemies opponents = Opponents(owner);
  if (opponents.empty()) return;
  const std::int32_t pick = QVGameUtils::RandomRange(0, static_cast<std::int32_t>(opponents.size()) - 1);
  // The drawn index is checked before use, so a draw outside the list ends the proc instead of
  // reading past the end.
  if (pick < 0 || pick >= static_cast<std::int32_t>(opponents.size())) return;
  Entity* target = opponents[pick];
  const std::int32_t copied = target->GetCharacteristicId();
  // One opponent is drawn and there is no second draw: if its ability cannot be traced, the owner
  // keeps its own even when another opponent has a suitable one.
  if (!IsCharacteristicTracable(copied)) return;
  Say(owner, "BATTLE_DLG_066", Name(owner), Name(target), GetCharacteristicName(copied));
  ChangeCurrCharacteristicIdByTrace(owner, copied);
  owner->m_isCharacteristicTraced = true;
  SetDelayNextRound();
}

void QVCharacteristicMgr::DownloadProc(QVCharacterEntity* owner) {
  const Enemies opponents = Opponents(owner);
  if (opponents.empty()) return;
  std::int64_t def = 0, spDef = 0;
  for (const Entity* e : opponents) {
    def += e->m_currPhysicalDefend;
    spDef += e->m_currMagicalDefend;
  }
  Announce(owner, "BATTLE_DLG_109");
  // Sums run over all opponents, and a tie goes to kSpA. Defences of 100 and 80 against special
  // defences of 90 and 90 give 180 each, so kSpA rises; 179 against 180 would raise kAtk.
  Raise(owner, def < spDef ? kAtk : kSpA);
  SetDelayNextRound();
}

void QVCharacteristicMgr::AnticipationProc(QVCharacterEntity* owner) {
  for (const Entity* e : Opponents(owner)) {
    for (const auto& skill : e->m_activeSkillInfoList) {
      if (!skill) continue;
      // The element factor is taken with the opponent as user and the owner as target, and must
      // exceed 1, so a neutral skill gives no warning by its element. The other tests apply
      // whatever the factor is.
      const bool dangerous = skill->m_id == QVSkillInfo::SelfDestruct || skill->m_id == QVSkillInfo::Explosion ||
                             HasMode(skill.get(), 3) ||
                             QVVXElementCntx::GetElementFactor(e, skill.get(), owner) > 1.0f;
      if (dangerous) {
        Announce(owner, "BATTLE_DLG_120");
        SetDelayNextRound();
        // One warning is enough; leaving both loops here keeps the message from repeating for
        // further skills.
        return;
      }
    }
  }
}

void QVCharacteristicMgr::ForewarnProc(QVCharacterEntity* owner) {
  const QVSkillInfo* strongest = nullptr;
  for (const Entity* e : Opponents(owner)) {
    for (const auto& skill : e->m_activeSkillInfoList) {
      // The strict comparison keeps the first of equals: with powers 80, 120 and 120 the second
      // skill is named. The pointer is borrowed from the opponent's skill list and is not kept
      // after this call.
      if (skill && (!strongest || skill->m_skillPower > strongest->m_skillPower)) strongest = skill.get();
    }
  }
  if (!strongest) return;
  Say(owner, "BATTLE_DLG_121", Name(owner), strongest->m_name);
  SetDelayNextRound();
}

void QVCharacteristicMgr::FriskProc(QVCharacterEntity* owner) {
  for (Entity* e : Opponents(owner)) {
    if (const auto* item = e->GetWorkingEquipment()) {
      Say(owner, "BATTLE_DLG_127", Name(owner), Name(e), item->m_name);
      SetDelayNextRound();
    }
    // Checked apart from the equipment, so one opponent can cause two messages. A berry already
    // used is not reported.
    if (const auto* berry = e->GetBerryItemInfo(); berry && !e->IsBarriesHaveUsed()) {
      Say(owner, "BATTLE_DLG_127", Name(owner), Name(e), berry->m_name);
      SetDelayNextRound();
    }
  }
}

bool QVCharacteristicMgr::ImposterProc(QVCharacterEntity* owner) {
  const Enemies opponents = Opponents(owner);
  // Only the first opponent can be the model. If its avatar came from an illusion, nothing is
  // copied, even when others stand beside it.
  if (opponents.empty() || opponents.front()->m_isNewAvatarByIllusion) return false;
  const Entity* model = opponents.front();
  Announce(owner, "BATTLE_DLG_213");
  owner->CreateNewAvatar(model->ModleName(), model->m_localCharacter.m_isFlash);
  return true;
}

void QVCharacteristicMgr::HandleForceTractionCharacteristicProc(QVCharacterEntity* entity) {
  if (!entity) return;
  const Enemies enemies = FightingEnemies(entity);
  if (entity->IsDead()) return;
  for (Entity* e : enemies) {
    // Every opposing holder reacts with its own message and its own draw, so two holders may raise
    // different stats.
    if (e->GetCharacteristicId() != ForceTraction) continue;
    Announce(e, "BATTLE_DLG_1049_1");
    Raise(e, QVGameUtils::Random(2) != 0 ? kSpA : kAtk, 1, entity);
  }
}

void QVCharacteristicMgr::HandleStrategicBlockadeLevelProc(QVCharacterEntity* entity) {
  if (!entity || entity->GetCharacteristicId() != StrategicBlockade) return;
  for (Entity* e : FightingEnemies(entity)) {
    // Pays back the stage taken by MarkStrategicBlock. Clearing the flag together with the raise
    // makes a second call harmless and lets the creature be marked again later.
    if (!e->m_strategicBlock) continue;
    Raise(e, kSpe, 1, entity);
    e->m_strategicBlock = false;
  }
}
