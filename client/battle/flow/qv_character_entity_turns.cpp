// The combatant's own turn boundaries: it counts the turn, lets its
// abilities act, fires its held item, takes field-wide ability and Aqua
// Ring / Grassy Terrain effects and clears the per-turn flags. Status
// effects run their own turn hooks. Every chance is one draw of the
// battle's seeded generator, in the order below.

#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;

namespace {

constexpr int32_t kElementGround = 4;
constexpr int32_t kElementRock = 5;
constexpr int32_t kElementWater = 10;
constexpr int32_t kElementIce = 14;
// Compared with the m_buffEffectType of the held item's buff record before its buff is given.
constexpr int32_t kItemBuffEffectSelf = 1;

// A missing argument reads as 0 instead of running past the end: with one entry in the list, index
// 1 gives 0.
float Arg(const std::vector<float>& list, std::size_t i) { return i < list.size() ? list[i] : 0.0f; }
// The meaning depends on the ability: BlessingVoice uses it as a chance, the field abilities as a
// share of full HP.
float AbilityArg0(int32_t ability) { return QVCharacteristicMgr::GetCharacteristicSpeArg(ability, 0); }

// Whole HP of a share of the full HP, truncated toward zero.
int64_t Share(const QVCharacterEntity* c, double fraction) {
  // A full HP of 150 with 0.0625 gives 9.375, so 9; below 16 full HP the same fraction gives 0.
  return static_cast<int64_t>(static_cast<double>(c->GetDefaultHp()) * fraction);
}

// Also used for losses, by passing a negated share.
void Heal(QVCharacterEntity* c, int64_t hp) { c->AddCurrHp(hp, true, true, true); }

// Passes -1 where the item buffs pass their turn count, with the creature as its own source. The
// value carries the sign: 1 for the raising types, -1 for the lowering ones.
void Permanent(QVCharacterEntity* c, int32_t type, float value) {
  c->AddBufferDynamic(type, -1, c, 1.0f, value, false, true, 0);
}

}  // namespace

void QVCharacterEntity::TurnStart(int32_t turn) {
  // Read before the flag is cleared below, because the ability step needs to know whether this is
  // the first turn since appearing.
  const bool wasFirst = m_isFirstAppear;
  mCurrTurnAddEqDodgeBuff = false;
  // Raised before the abilities act, so they see the count with this turn included.
  ++m_battleTurnCount;
  QVCharacteristicMgr::TurnStartCharacteristicProc(turn, wasFirst, this);
  // Cleared before the early returns, so a combatant without an item loses the flag too.
  m_isFirstAppear = false;

  const int32_t kind = GetEquipmentType();
  if (kind == 0) return;
  const LocalDataProto::QVLocalItemInfo* item = GetWorkingEquipment();
  // An item can be held and still not work; then nothing below runs and no chance is drawn.
  if (!item) return;
  // Out of line: most creatures hold nothing that works.
  [this, kind, item] [[gnu::noinline]] () {
    const float hitRate = item->m_equipEffectInfo->m_buffHitRate;
    auto tip = [this](const char* key) {
      QVGameUtils::ShowBattleTips(uikit::Localization::Format(key, MarkupName()), this);
    };
    switch (kind) {
      // Both items share one draw and one effect and differ in the tip alone.
      case QVItem::E_ADD_AB_LV_TURN_BY_TURN:
      case QVItem::E_POWER_DICE:
        if (QVGameUtils::ProbabilityHappend(hitRate)) {
          tip(kind == QVItem::E_POWER_DICE ? "BATTLE_DLG_EQ_0021_2" : "BATTLE_DLG_EQ_0018_NEW");
          RandomFiveAbilityLv(true);
        }
        break;
      case QVItem::E_ADD_ATK_SATK_IN_TURN_START: {
        // E_BLAST_AIR tests and sets the same flag, so while it is set neither of the two items
        // acts.
        if (mHaveAddedUnlimitEqBuff) break;
        // One try per battle, whatever comes of it.
        mHaveAddedUnlimitEqBuff = true;
        const LocalDataProto::QVLocalBuffInfo* record = GetEquipmentBuffInfo(true);
        if (!record || record->m_buffEffectType != kItemBuffEffectSelf) break;
        // The chance is drawn before the buff type is compared, so a record of another type still
        // uses up a draw. Swapping the tests would shift every later draw of the seeded generator.
        if (!QVGameUtils::ProbabilityHappend(hitRate) || record->m_buffType != BT::EQ_ADD_ATK_SATK_VAL_LIMIT) break;
        tip("BATTLE_DLG_EQ_0015_NEW");
        // The turn count is a further draw, made after the hit, between the record's m_time and
        // m_maxTime.
        AddBufferDynamic(BT::EQ_ADD_ATK_SATK_VAL_LIMIT, QVGameUtils::RandomRange(record->m_time, record->m_maxTime),
                         this, 1.0f, Arg(m_equipmentSpeArgs, 0), true, true, 0);
        break;
      }
      case QVItem::E_BLAST_AIR:
        if (mHaveAddedUnlimitEqBuff) break;
        mHaveAddedUnlimitEqBuff = true;
        tip("BATTLE_DLG_EQ_0042");
        // Argument 1 is the turn count, cut to a whole number, and argument 0 the strength; no
        // chance is drawn for this item.
        AddBufferDynamic(BT::EQ_ADD_ATK_SATK_SUB_AB_LV, static_cast<int32_t>(Arg(m_equipmentSpeArgs, 1)), this, 1.0f,
                         Arg(m_equipmentSpeArgs, 0), true, true, 0);
        break;
      case QVItem::E_SPEED_BOOSTER:
        // From speed level 6 on the item is silent: neither tip nor buff.
        if (SpeedLevel() > 5) break;
        tip("BATTLE_DLG_EQ_00045");
        Permanent(this, BT::IncreaseSpeedLv, 1.0f);
        break;
      default:
        break;
    }
  }();
}

[[gnu::hot]] void QVCharacterEntity::TurnEnd(int32_t turn) {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  m_isAssuranceEffective = false;
  // The counters advance for a fainted combatant as well, since HP is not tested until later.
  ++m_battleTurnEndCount;
  ++m_inBattleTotalTurn;
  m_isFirstAppear = false;
  if (m_haveTriggedLifeCrystal) ++m_lifeCrystalTurnCount;

  if (GetEquipmentType() == QVItem::E_EAT_LEFT_OVERS && GetCurrHp() > 0 && !IsExistBuffer(BT::HealBlock)) {
    // A sixteenth of the full HP, computed once so the tip and the heal use the same number: 160
    // gives 10.
    const int64_t h = Share(this, 0.0625);
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_10031", MarkupName(), h), this);
    Heal(this, h);
  }

  // With no HP left the abilities and field effects are skipped, but the resets further down still
  // run.
  if (GetCurrHp() > 0) {
    QVCharacteristicMgr::TurnEndProc(turn, this);
    auto plainTip = [](const std::string& text) { QVGameUtils::ShowBattleTips(text, nullptr); };
    // Read after TurnEndProc, so an ability changed by that step is the one the tests below see.
    const int32_t ability = GetCharacteristicId();

    if (IsExistBuffer(BT::AquaRing) && !IsExistBuffer(BT::HealBlock)) {
      // Thanks to the short circuit a draw is made only for a holder of BlessingVoice; the ring's
      // heal follows whatever the draw gives.
      if (ability == Ch::BlessingVoice && QVGameUtils::ProbabilityHappend(AbilityArg0(Ch::BlessingVoice))) {
        plainTip(uikit::Localization::Format("BATTLE_DLG_1041_1", MarkupName()));
        Permanent(this, BT::IncreaseSpecialAtkLv, 1.0f);
      }
      Heal(this, Share(this, 0.0625));
    }
    // The weather of the moment: weather-cancelling abilities do not hide it here.
    const WeatherMgr::BattleWeatherType weather = WeatherMgr::CurrentWeather();
    // The creature's own facts first: the field walk only when they hold.
    if (weather == WeatherMgr::BWHeavyRain && HasElement(kElementWater) &&
        store->IsCurrExistCharacteristic(Ch::UltimateSea, nullptr)) {
      // The holder may be another creature: what heals here is the Water element under heavy rain,
      // by the share set for the ability.
      plainTip(uikit::Localization::Format("BATTLE_DLG_1019", MarkupName()));
      Heal(this, Share(this, AbilityArg0(Ch::UltimateSea)));
    }
    if (weather == WeatherMgr::BWExtremelyHarshSunlight && HasElement(kElementGround) &&
        store->IsCurrExistCharacteristic(Ch::UltimatePlace, nullptr)) {
      plainTip(uikit::Localization::Get("BATTLE_DLG_1020"));
      Heal(this, Share(this, AbilityArg0(Ch::UltimatePlace)));
    }
    // A sleeper loses the share of its full HP while a Selvorin holder is found. The tip shows it
    // as a whole percentage, so 0.125 reads as 12.
    if (IsExistBuffer(BT::Sleep) && store->IsCurrExistCharacteristic(Ch::Selvorin, nullptr)) {
      const float p = AbilityArg0(Ch::Selvorin);
      QVGameUtils::ShowBattleTips(
          uikit::Localization::Format("BATTLE_DLG_1045", MarkupName(), static_cast<int32_t>(p * 100)), this);
      Heal(this, -Share(this, p));
    }
    // Both field abilities in one walk, made only when a creature holds one;
    // Frozen Place wins over Polar Ice Snow.
    bool frozenPlace = false;
    bool polarIceSnow = false;
    if (QVHeldAbility::MayBeHeld(Ch::FrozenPlace) || QVHeldAbility::MayBeHeld(Ch::PolarIceSnow))
      store->AnyFightingEntity([&](const QVCharacterEntity* c) {
        if (!c || c->IsDead()) return false;
        const int32_t held = c->GetCharacteristicId();
        frozenPlace = frozenPlace || held == Ch::FrozenPlace;
        polarIceSnow = polarIceSnow || held == Ch::PolarIceSnow;
        // Returns true for Frozen Place alone: once it is found nothing can outrank it, while
        // after Polar Ice Snow the walk must go on, as a later creature may hold the stronger one.
        return frozenPlace;
      });
    if (frozenPlace) {
      // One of the four elements is enough to be spared. A spared creature also escapes Polar Ice
      // Snow, because that branch is not reached while Frozen Place is present.
      if (!HasElement(kElementRock) && !HasElement(kElementGround) && !HasElement(kElementWater) &&
          !HasElement(kElementIce)) {
        const int64_t loss = Share(this, AbilityArg0(Ch::FrozenPlace));
        plainTip(uikit::Localization::Format("BATTLE_DLG_1031", MarkupName(), loss));
        Heal(this, -loss);
      }
    } else if (polarIceSnow && !HasElement(kElementIce)) {
      // The tip comes from a holder's own turn end, while the loss hits each creature without the
      // Ice element, a holder included.
      if (ability == Ch::PolarIceSnow) plainTip(uikit::Localization::Format("BATTLE_DLG_1152", MarkupName()));
      Heal(this, -Share(this, AbilityArg0(Ch::PolarIceSnow)));
    }
    // The count rises only while the ability is held. The first turn end makes it 1 and does
    // nothing; the second makes it 2, resets it and lowers one defence, picked by an even draw.
    if (ability == Ch::PoisonBurst && ++m_poisonBurstCount > 1) {
      m_poisonBurstCount = 0;
      Permanent(this, QVGameUtils::ProbabilityHappend(0.5f) ? BT::DecreasePhysicalDefLv : BT::DecreaseSpecialDefLv,
                -1.0f);
    }
  }

  m_isFirstAppear = false;
  m_isUseKingShield = false;
  m_isUseSpikyShield = false;
  m_currUseSkillInfo.reset();
  if (m_FierceTurnCount > 0) --m_FierceTurnCount;
  // The flag belongs to the whole battle: the first combatant to end its turn clears it and
  // broadcasts, and the others then find it false, so the change is announced once.
  if (store->m_isUseIonDeluge) {
    store->m_isUseIonDeluge = false;
    events::Messenger::Broadcast<bool>(QVMacro::E_Skill_IonDeluge_Change, false);
  }

  // HP is asked again because the effects above may have used it up.
  if (GetEquipmentType() == QVItem::E_SUCK_HP_TURN_BY_TURN && GetCurrHp() > 0) {
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_EQ_0020_NEW", MarkupName()), nullptr);
    const float share = Arg(m_equipmentSpeArgs, 0);
    for (QVCharacterEntity* opponent : store->GetFightingEnemyList(GetBattleIndex(), false)) {
      if (!opponent) continue;
      // The share is of each opponent's full HP, not of what it has left, and the holder gains the
      // same amount. At 0.125, opponents with 200 and 100 lose 25 and 12, and the holder gains 37.
      const int64_t d = Share(opponent, share);
      opponent->DecCurrHp(-static_cast<float>(d));
      Heal(this, d);
    }
  }

  store->m_isUseAfterYouCount = 0;
  m_isParentalBondFirstCanHit = false;
  m_isParentalBondHitCount = 0;
  m_firstParentalBondDamage = 0;
  // Stands outside the HP test above; the function itself turns away a combatant in the E_DEAD
  // state.
  DoGrassyTerrainBuff();
  if (m_playerEntity) m_playerEntity->m_isChangeCurrTurn = false;
  m_isLeechSeed = false;
  m_isWeather = false;
  m_isConfusion = false;
}

void QVCharacterEntity::DoGrassyTerrainBuff() {
  if (!QVFieldBufferMgr::Instance()->GetFieldBuffer(this, BT::GrassyTerrain)) return;
  // Out of line: the terrain is rare, and the usual turn end pays only the ask above.
  [this] [[gnu::noinline]] () {
    if (!IsInGround(nullptr) || m_battleState == QVEntityBattleState::E_DEAD) return;
    // Slightly less than the sixteenth used above: a full HP of 160 gives 9 here and 10 there.
    const int64_t hp = Share(this, 0.06);
    Heal(this, hp);
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_BUFFER_30", MarkupName(), hp), nullptr);
  }();
}
