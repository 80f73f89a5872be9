// The held item in combat: whether it works now, the statistics it raises,
// the second ability's bonus, and what happens when its holder hits or is
// hit. Every chance is one draw of the battle's seeded generator, in the
// order the checks run.

#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_bullet.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/rules/qv_item_args.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using qv_item_args::Arg;
using qv_item_args::Contains;

namespace {

using EffectRecord = LocalDataProto::QVLocalItemEquipEffect;

// Applies what held items do around a hit, in two separate steps. EquipmentDamageSub works on the
// damage figure and may turn all of it back on the attacker. BeHittedEquipmentProc handles the
// reactions: the attacker's item goes first and can end the exchange, otherwise the target's item
// answers. Both steps select behaviour by the equipment type of the working item and take chances
// and amounts from its effect record or the holder's argument list. Conditions are mostly tested
// before the chance is drawn, so reordering them changes the seeded sequence for the rest of the
// battle.
void Tip(const char* key, QVCharacterEntity* about) {
  QVGameUtils::ShowBattleTipsMade([&] { return uikit::Localization::Format(key, about->MarkupName()); }, about);
}

// The -1 stands where a timed effect passes its number of turns. The value is the stage change, +1
// or -1, or 0 for a status such as Burn.
void AddPermanent(QVCharacterEntity* target, int32_t type, QVCharacterEntity* creator, float value) {
  target->AddBufferDynamic(type, -1, creator, 1.0f, value, false, true, 0);
}

}  // namespace

// ---- whether the item works ----

namespace {

}  // namespace

// ---- statistics ----

// ---- reflecting item ----

float QVCharacterEntity::EquipmentDamageSub(float orgDamage, QVCharacterEntity* attacker,
                                            QVCharacterEntity* targetEnttiy) {
  // The return value is the damage left for the target, so the caller has to use it in place of
  // the original: all of it, or 0 after a reflection.
  if (!targetEnttiy || !attacker) return orgDamage;
  const LocalDataProto::QVLocalItemInfo* item = targetEnttiy->GetWorkingEquipment();
  // An item of another kind, or damage of zero or less, leaves before the draw and uses up no
  // random number.
  if (!item || item->m_equipEffectInfo->m_equipmentType != QVItem::E_REFLECT_GUARD || orgDamage <= 0)
    return orgDamage;
  if (!QVGameUtils::ProbabilityHappend(item->m_equipEffectInfo->m_buffHitRate)) return orgDamage;
  Tip("BATTLE_DLG_EQ_0018", targetEnttiy);
  // Losses are passed as negative amounts: a reflected hit of 80 calls DecCurrHp(-80) on the
  // attacker.
  attacker->DecCurrHp(-orgDamage);
  return 0;
}

// ---- reactions after a damaging hit ----

namespace {

// The attacker's item; false when the hit's reactions end here.
bool AttackerItemReacts(QVBullet* bullet, QVCharacterEntity* attacker, QVCharacterEntity* target,
                        float finalDamage) {
  const LocalDataProto::QVLocalItemInfo* item = attacker->GetWorkingEquipment();
  // No item on the attacker's side still lets the target's item react, hence true.
  if (!item) return true;
  const EffectRecord& effect = *item->m_equipEffectInfo;
  const int32_t kind = effect.m_equipmentType;
  struct Inflict {
    int32_t kind;
    const char* tip;
    int32_t buff;
  };
  static constexpr Inflict kInflicts[] = {
      {QVItem::E_DEEPDOWN_LAVA, "BATTLE_DLG_EQ_0036_1", BT::Burn},
      {QVItem::E_POSION_NEEDLE, "BATTLE_DLG_EQ_0037_1", BT::Paralysis},
      {QVItem::E_VENOM, "BATTLE_DLG_EQ_0038_1", BT::Poison},
      {QVItem::E_GRENADE, "BATTLE_DLG_EQ_0039_1", BT::Confused},
  };
  for (const Inflict& in : kInflicts) {
    if (kind != in.kind) continue;
    // A hit without damage makes no draw. Once the kind matches, the function ends here whether or
    // not the chance succeeds.
    if (finalDamage > 0 && QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
      Tip(in.tip, attacker);
      AddPermanent(target, in.buff, attacker, 0);
    }
    return true;
  }
  const LocalDataProto::QVLocalBuffInfo* record = attacker->GetEquipmentBuffInfo(true);
  if (record && record->m_buffEffectType == 2) {
    // This draw comes before the check for an existing trap, so it is spent even when LOCK_CRYSTAL
    // then finds the target already held.
    if (!QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) return true;
    if (kind == QVItem::E_LOCK_CRYSTAL) {
      // The only path that returns false: an already trapped target also loses its own item's
      // reaction to this hit.
      if (target->IsExistBuffer(BT::PartiallyTrapped)) return false;
      Tip("BATTLE_DLG_EQ_0013_1", attacker);
    }
    int32_t turns = QVGameUtils::RandomRange(record->m_time, record->m_maxTime);
    // The value loses its fraction before it is passed on, so 1.75 becomes 1.
    target->AddBufferDynamic(record->m_buffType, turns, attacker, 1.0f,
                             static_cast<float>(static_cast<int32_t>(record->m_propertyValue)), false, true, 0);
    return true;
  }
  if (kind == QVItem::E_DEC_AB_LV_WHEN_HIT) {
    if (bullet->GetInfo().m_isFirstOne && QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
      Tip("BATTLE_DLG_EQ_0013_NEW", target);
      // The draw is added to the first id, so the five lowering types must keep consecutive ids: a
      // draw of 3 gives DecreasePhysicalAtkLv + 3.
      AddPermanent(target, BT::DecreasePhysicalAtkLv + QVGameUtils::RandomRange(0, 4), attacker, -1);
    }
  } else if (kind == QVItem::E_ADD_ATK_OR_SATK_WHEN_CRITICAL_HIT) {
    if (bullet->GetInfo().m_isHitVitalpart) {
      // Takes a second kind of draw, a coin toss: 1 raises special attack, 0 physical attack.
      int32_t type = QVGameUtils::RandomRange(0, 1) == 1 ? BT::IncreaseSpecialAtkLv : BT::IncreasePhysicalAtkLv;
      AddPermanent(attacker, type, attacker, 1);
      Tip("BATTLE_DLG_EQ_0023_NEW", attacker);
    }
  } else if (kind == QVItem::E_FIRE_BLADE) {
    if (QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
      Tip("BATTLE_DLG_EQ_0012", attacker);
      AddPermanent(attacker, BT::IncreaseHitHeartLv, attacker, 1);
    }
  }
  return true;
}

// Runs after the hit's damage has been applied, since several cases ask whether the target is
// dead. Cases that do not test finalDamage also react to a hit that did no damage.
void TargetItemReacts(QVBullet* bullet, QVCharacterEntity* attacker, QVCharacterEntity* target, float finalDamage) {
  const LocalDataProto::QVLocalItemInfo* item = target->GetWorkingEquipment();
  if (!item) return;
  const EffectRecord& effect = *item->m_equipEffectInfo;
  const std::vector<float>& s = target->m_equipmentSpeArgs;
  const bool critical = bullet->GetInfo().m_isHitVitalpart;
  switch (effect.m_equipmentType) {
    case QVItem::E_ADD_ATK_DEF_AND_THORNS_WHEN_BE_HIT:
      if (target->IsDead()) {
        Tip("BATTLE_DLG_EQ_0017_NEW", target);
        // The loss is a share of the target's default HP, not the attacker's: 0.25 with 200 HP
        // takes 50. KILL_BACK_SHIELD below measures by the attacker's own.
        attacker->DecCurrHp(-(Arg(s, 1) * static_cast<float>(target->GetDefaultHp())));
      }
      break;
    case QVItem::E_THORNS_WHEN_HURT_BY_DIRECT_DMG:
      Tip("BATTLE_DLG_EQ_0019_NEW", target);
      attacker->DecCurrHpByPercent(Arg(s, 0), true);
      break;
    case QVItem::E_ADD_ATK_OR_SATK_WHEN_CRITICAL_HIT:
      if (critical) {
        Tip("BATTLE_DLG_EQ_0023_NEW", target);
        int32_t type = QVGameUtils::RandomRange(0, 1) == 1 ? BT::IncreaseSpecialAtkLv : BT::IncreasePhysicalAtkLv;
        AddPermanent(target, type, target, 1);
      }
      break;
    case QVItem::E_ADD_SPEED_AND_RAND_DODGE_WHEN_BE_HIT:
      // The chance is drawn before the flag is read, so a further hit still uses up a random
      // number although the flag blocks a second raise.
      if (QVGameUtils::ProbabilityHappend(Arg(s, 1)) && !target->mCurrTurnAddEqDodgeBuff) {
        target->mCurrTurnAddEqDodgeBuff = true;
        Tip("BATTLE_DLG_EQ_0016_NEW", target);
        AddPermanent(target, BT::IncreaseDodgeLv, target, 1);
      }
      break;
    case QVItem::E_COLORFUL_ARMAR:
      // A creature that hits itself gets no status from its own item, and no draw is made.
      if (attacker != target && QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
        Tip("BATTLE_DLG_EQ_0014", target);
        static constexpr int32_t kStatus[] = {BT::Burn, BT::Freeze, BT::Paralysis, BT::Sleep, BT::Poison};
        // The index range 0 to 4 must match the five entries of kStatus; change both together.
        AddPermanent(attacker, kStatus[QVGameUtils::RandomRange(0, 4)], target, 0);
      }
      break;
    case QVItem::E_SILENCE_AMULET:
      if (target->FindExpceptionDebuffer() && QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
        Tip("BATTLE_DLG_EQ_0017", target);
        while (QVCharacterBuffer* b = target->FindExpceptionDebuffer()) target->RemoveBuffer(b->GetBuffType());
      }
      break;
    case QVItem::E_SOUL_BELL:
      if (finalDamage > 0 && QVGameUtils::ProbabilityHappend(Arg(s, 0))) {
        Tip("BATTLE_DLG_EQ_00050", target);
        // Makes one more draw, inside RandomFiveAbilityLv, to pick which stage goes up.
        target->RandomFiveAbilityLv(true);
      }
      break;
    case QVItem::DESTINY_JUDGE:
      // All conditions must hold before the draw: the target is at least the attacker's level and
      // its remaining HP share is strictly below the first argument. At exactly that share nothing
      // happens.
      if (finalDamage > 0 && target->GetLv() >= attacker->GetLv() && target->GetHpLeftPercent() < Arg(s, 0) &&
          QVGameUtils::ProbabilityHappend(Arg(s, 1))) {
        Tip("BATTLE_DLG_EQ_00051", target);
        attacker->SetCurrHp(0, false, true);
      }
      break;
    case QVItem::KILL_BACK_SHIELD:
      if (finalDamage > 0 && target->IsDead()) {
        Tip("BATTLE_DLG_EQ_00053", target);
        attacker->DecCurrHp(-(Arg(s, 0) * static_cast<float>(attacker->GetDefaultHp())));
      }
      break;
    case QVItem::FATAL_SIGHT:
      if (finalDamage > 0 && critical) {
        Tip("BATTLE_DLG_EQ_00054", target);
        AddPermanent(target, BT::IncreaseHitHeartLv, attacker, 1);
      }
      break;
    default:
      break;
  }
}

}  // namespace

// The attacker's item must go first, because its result decides whether the target's item is asked
// at all. A missing bullet, target or owner means no reaction from either side.
void QVCharacterEntity::BeHittedEquipmentProc(QVBullet* bullet, QVCharacterEntity* target, float finalDamage) {
  if (!bullet || !target) return;
  QVCharacterEntity* attacker = bullet->GetOwnerEntity();
  if (!attacker) return;
  if (!AttackerItemReacts(bullet, attacker, target, finalDamage)) return;
  TargetItemReacts(bullet, attacker, target, finalDamage);
}
