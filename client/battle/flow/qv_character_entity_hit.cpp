// The hit pipeline and every HP change of a combatant. A projectile's damage
// was fixed at launch (m_finalDamage); here it meets avoidance, element,
// protection, substitutes, shields, held items and last-HP saves, and the
// combatant reacts, faints or is revived. HP stays within 0 .. full HP.

#include <algorithm>
#include <cmath>
#include <string>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_bullet.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/flow/qv_game_entity_utils.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/flow/qv_screen_news.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_utils.h"
#include "client/core/resource_mgr.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using Mode = QVSkillInfo::MoveMode;
using S = QVSkillIds;
using E = QVVXElementTypes;

namespace {

// A tip with the combatant's name, about it (or about nobody).
void TipFor(const char* key, QVCharacterEntity* c) {
  // The callback captures its arguments by reference, so it has to run before this function
  // returns. The combatant is dereferenced for its name and must not be null.
  QVGameUtils::ShowBattleTipsMade([&] { return uikit::Localization::Format(key, c->MarkupName()); }, c);
}
// Names the combatant in the text but passes null as the one the tip is about, which is the sole
// difference from TipFor.
void PlainTip(const char* key, const QVCharacterEntity* c) {
  QVGameUtils::ShowBattleTipsMade([&] { return uikit::Localization::Format(key, c->MarkupName()); }, nullptr);
}
// Special argument number i of an ability. Depending on the ability it serves below as a chance, a
// share of damage or HP, or a threshold.
float P(int32_t ability, std::size_t i) { return QVCharacteristicMgr::GetCharacteristicSpeArg(ability, i); }
// Cuts toward zero, for negative values too: 12.9 gives 12 and -12.9 gives -12.
float Trunc(float v) { return std::trunc(v); }
// In the default rounding mode a half goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14.
// Replacing it with std::round would change damage by one point in such cases.
float RoundEven(float v) { return std::nearbyint(v); }

// The screen's news of a hit: the broadcasts stay out of line of the test
// whether anyone listens.
[[gnu::noinline]] void SendHp(const QVCharacterEntity* c) {
  events::Messenger::Broadcast<int64_t>(QVMacro::CST_UPDATE_HP, c->GetId());
}

[[gnu::noinline]] void SendHitResult(QVCharacterEntity* c, bool missed, bool critical, float damage) {
  events::Messenger::Broadcast<QVCharacterEntity*, bool, bool, float>(QVMacro::CST_BATTLE_HIT_RESULT, c, missed,
                                                                      critical, damage);
}

inline void BroadcastHp(const QVCharacterEntity* c) {
  if (ScreenListens(QVMacro::CST_UPDATE_HP)) SendHp(c);
}

// For the screen's floating texts: a miss, or a hit that did damage.
inline void BroadcastHitResult(QVCharacterEntity* c, bool missed, bool critical, float damage) {
  if (ScreenListens(QVMacro::CST_BATTLE_HIT_RESULT)) SendHitResult(c, missed, critical, damage);
}

bool IsInfiltrator(const QVCharacterEntity* attacker) {
  // A missing attacker counts as not having the ability, so callers need no null test of their
  // own.
  return attacker && attacker->GetCharacteristicId() == Ch::Infiltrator;
}

// A substitute takes the hit: not for Infiltrator, substitute-passing or sound skills.
bool SubstituteBlocks(const QVCharacterEntity* self, const QVCharacterEntity* attacker, const QVSkillInfo* skill) {
  if (!self->IsHaveSubstitute() || IsInfiltrator(attacker)) return false;
  // Without a skill there is no exemption to look up, so the substitute takes the hit.
  if (!skill) return true;
  return !QVSkillInfo::IsCanIgnoreSubstitute(skill->m_id) && !skill->HasMode(Mode::E_SOUND);
}

bool HasGhost(const QVCharacterEntity* c) {
  return c->GetElement1() == E::E_GHOST || c->GetElement2() == E::E_GHOST;
}

// The held-item rules answer "nothing" for a creature that holds none.
bool HoldsItem(const QVCharacterEntity* c) { return c && c->m_equipmentItemInfo; }

}  // namespace

// ---- arrival of a projectile ----

[[gnu::hot]] void QVCharacterEntity::BeHittedProc(QVBullet* bullet) {
  // A projectile meant for somebody else, or one that reaches an invincible combatant, is dropped
  // with no tip, no miss and no record.
  if (!bullet || bullet->GetInfo().m_targetEntity != this || m_isInvinsible) return;
  QVBullet::Info& info = bullet->GetInfo();
  QVSkillInfo* skill = bullet->GetSkillInfo();
  QVCharacterEntity* attacker = info.m_owner;
  bool canAddBuff = true;
  // Worked out once, before the hit changes either side, and then used both for the immunity test
  // and for the abilities that react to damage.
  const float elementFactor = QVVXElementCntx::GetElementFactor(attacker, skill, this);
  // The shield is a status effect of this combatant: none, no ask.
  if (!m_buffList.empty() && BuffAvoidAttack(skill)) {
    PlainTip("BATTLE_DLG_040", this);
    return;
  }
  // A projectile without skill info still carries a skill id in its own record, and that id drives
  // the special cases below.
  const int32_t skillId = skill ? skill->m_id : info.m_prof.record().m_skillId;
  if ((skillId == S::Scald || skillId == S::SteamEruption) && IsExistBuffer(BT::Freeze)) RemoveBuffer(BT::Freeze);

  if (!info.m_prof.record().m_isEffectOnly) {
    // Strikes of one Triple Kick share a guid. Once a strike has missed, later ones with the same
    // guid are dropped here, before they could show another miss or do damage. The guid must be
    // stored after this test, or each strike would look like a repeat of itself.
    if (skillId == S::TripleKick && info.m_guid == m_behitBulletGuid && m_behitMiss) return;
    if (skillId == S::Curse && attacker && !HasGhost(attacker)) return;
    m_behitBulletGuid = info.m_guid;
    // A miss ends the hit before effects, sound and damage. It is also written into the attacker's
    // last history entry, so that later rules can see the skill as failed.
    if (!info.m_isHit) {
      info.m_isMiss = true;
      if (skill) skill->HandleContinusSkillFaild();
      QVGameUtils::ShowBattleTips(uikit::Localization::Get("BATTLE_DLG_017"), nullptr);
      BroadcastHitResult(this, true, false, 0);
      m_behitMiss = true;
      if (attacker && !attacker->m_historySkillList.empty()) attacker->m_historySkillList.back().IsFaild = true;
      QVCharacteristicMgr::DoBeHittedMissCharacteristicProc(info.AbilityShot(), this);
      return;
    }
    // The life crystal (a held item) and the ability rules, asked only where
    // one of them can answer.
    bool absorbed = false;
    // Building the shot description and asking the rules is skipped when neither a held item nor
    // either ability can matter. If the rules absorb the hit, it ends below without effects, sound
    // or damage, but it does not count as a miss.
    if (HoldsItem(this) || QVCharacteristicMgr::HitAbilityRulesMayAct(
                               GetCurrCharacteristicId(), attacker ? attacker->GetCurrCharacteristicId() : Ch::NONE)) {
      QVAbilityShot shot = info.AbilityShot();
      absorbed = QVCharacteristicMgr::DoBeHitCharacteristicProc(shot, this);
    }
    m_behitMiss = false;
    if (absorbed) return;
    HandleBeHitEffect(bullet);
    // This call may clear canAddBuff, which decides further down whether the projectile's status
    // effects are applied.
    QVGameEntityUtils::BeHittedSpeSkillProc(bullet, this, canAddBuff);
    PlayHitSound(bullet);
    // True means the hit has no effect. Returning here also skips the forced exchange, the status
    // effects and the screen shake.
    if (BeHitElementType(elementFactor, bullet, skill)) return;
    // HP has already changed when this returns, and the combatant may have entered the dead state,
    // so the steps below must cope with a fainted target. A result of 0 skips the reactions to
    // damage but not the steps after them.
    const float damage = BeHitted(skillId, bullet, false);
    if (damage > 0) {
      BroadcastHitResult(this, false, info.m_isHitVitalpart, damage);
      if (HoldsItem(attacker) || HoldsItem(this)) BeHittedEquipmentProc(bullet, this, damage);
      QVCharacteristicMgr::DoBeHurtCharacteristicProc(this, attacker, damage, elementFactor,
                                                      [&info] { return info.AbilityShot(); });
      if (m_playerEntity) m_playerEntity->DoFlameBurstProc(skillId);
      // Goes by index and reads the size anew on each pass, because an effect's action may add or
      // remove effects, which would invalidate iterators.
      for (std::size_t i = 0; i < m_buffList.size(); ++i) {
        if (m_buffList[i]) m_buffList[i]->DoBufferActionBeHited(bullet);
      }
    }
    DoHurtAndEscapeSkillEvent(skill);
    bullet->BulletDamgeResult(damage);
    bullet->BulletDoThorns(damage);
    if (!info.m_prof.m_buffInfoList.empty()) {
      // With the substitute up the effects are turned away with a tip, unless the attacker is an
      // Infiltrator.
      if (IsHaveSubstitute() && !IsInfiltrator(attacker)) {
        TipFor("BATTLE_DLG_045", this);
      } else if (canAddBuff) {
        BeHitAddBuffer(bullet, damage);
      }
    }
    if (const auto& shot = info.m_prof.record(); shot.m_isShake) {
      events::Messenger::Broadcast<float, float, std::string>(QVMacro::CST_BATTLE_SHAKE_SCREEN_BY_TIME,
                                                              shot.m_shakeTime, shot.m_shakeDelay, shot.m_shakePos);
    }
    return;
  }

  // Effect-only projectile.
  if (!info.m_isHit) {
    QVGameUtils::ShowBattleTips(uikit::Localization::Get("BATTLE_DLG_017"), nullptr);
    BroadcastHitResult(this, true, false, 0);
    return;
  }
  if (QVCharacteristicMgr::DoDebuffHitCharacteristicProc(info.AbilityShot(), this)) {
    m_behitMiss = false;
    return;
  }
  HandleBeHitEffect(bullet);
  PlayHitSound(bullet);
  // With damage 0 the branch that gives effects back to the attacker is not taken, so the list is
  // meant for this combatant.
  BeHitAddBuffer(bullet, 0);
}

void QVCharacterEntity::HandleBeHitEffect(const QVBullet* bullet) {
  const QVBullet::Info& info = bullet->GetInfo();
  const LocalDataProto::QVCharacterProfBulletInfo& shot = info.m_prof.record();
  // Nothing is created without a path, without a screen to show effects, or for a combatant that
  // has no object.
  if (shot.m_hitEffPath.empty() || !s_showsEffects || !gameObject()) return;
  const std::string_view path = shot.m_hitEffPath;
  // Keeps the part after the last slash: "a/b/Fire" gives "Fire". Without a slash, rfind returns
  // npos, and adding 1 wraps it to 0, so the whole text is used.
  engine::GameObject* effect = ResourceMgr::CreateEffectByAb(path.substr(path.rfind('/') + 1));
  if (!effect) return;
  // The effect becomes a sibling of the combatant, not a child. The combatant's local position can
  // therefore be used for it directly, and hiding the combatant does not hide the effect.
  effect->SetParent(gameObject()->parent(), false);
  const auto offset = QVUtils::ParseVector3(shot.m_hitEffOffset);
  const engine::Vector3 local = gameObject()->transform().localPosition;
  const engine::Vector3 shift{offset[0], offset[1], offset[2]};
  // A foot effect starts from the combatant's own position. Other effects do so only if an offset
  // is given; without one they go to the hit point.
  if (shot.m_isHitFoot) {
    effect->transform().localPosition = local + shift;
  } else if (shot.m_hitEffOffset.empty()) {
    effect->transform().localPosition = GetHitEffPoint();
  } else {
    effect->transform().localPosition = local + shift;
  }
  effect->transform().localScale = engine::Vector3::one();
  if (shot.m_hitEffNeedFlip && m_eCamp == CampType::E_PLAYER) QVGameEntityUtils::FlipWeaponTrail(&effect->transform());
  QVGOKillSelf::Create(effect, info.HitEffDelayDestroy());
}

void QVCharacterEntity::PlayHitSound(const QVBullet* bullet) {
  if (const auto& sound = bullet->GetInfo().m_prof.record().m_hitSoundInfo) DelayToPlaySound(sound.get());
}

// Decides whether the hit has any effect at all and shows the matching tip. True tells
// BeHittedProc to stop before damage. The order is: immunity of the skill's kind, a repeat of an
// effect already present, then an element factor of 0.
[[gnu::hot]] bool QVCharacterEntity::BeHitElementType(float elementFactor, QVBullet* bullet, QVSkillInfo* skill) {
  if (skill && SkillNoEffectByType(*skill)) {
    PlainTip("BATTLE_DLG_040", this);
    return true;
  }
  // A repeat is known by a status effect of this combatant.
  if (!m_buffList.empty()) {
    std::string text;
    if (SkillsNoEffectByRepeat(skill, text)) {
      QVGameUtils::ShowBattleTips(text, nullptr);
      return true;
    }
  }
  if (elementFactor == 0 && !SkillIgoreType(skill)) {
    QVCharacterEntity* attacker = bullet ? bullet->GetOwnerEntity() : nullptr;
    // A factor of 0 is let through for a Ground skill on a Flying combatant that currently counts
    // as grounded. In the other cases a factor of 0 ends the hit, unless the skill ignores element
    // types.
    const bool groundedFlyer = skill && skill->m_elementType == E::E_GROUND && HasElement(E::E_FLYING) &&
                               IsInGround(attacker);
    if (!groundedFlyer) {
      PlainTip("BATTLE_DLG_040", this);
      // The thorns step is called with damage 0 here because BeHittedProc returns before reaching
      // its own call.
      if (bullet) bullet->BulletDoThorns(0);
      if (skill) skill->HandleContinusSkillFaild();
      return true;
    }
  }
  const bool powered = skill && skill->m_skillPower > 0;
  auto plain = [](const char* key) {
    QVGameUtils::ShowBattleTipsMade([key] { return uikit::Localization::Get(key); }, nullptr);
  };
  // Only skills with power comment on the element factor. A factor of 0.25 gives the first tip and
  // 2 gives the second; 0.5 and 1 give none.
  if (powered && elementFactor <= 0.25f) {
    plain("BATTLE_DLG_007");
  } else if (powered && elementFactor > 1) {
    plain("BATTLE_DLG_008");
  }
  if (powered && bullet && bullet->GetInfo().m_isHitVitalpart) plain("BATTLE_DLG_038");
  return false;
}

// ---- damage taken ----

[[gnu::hot]] float QVCharacterEntity::BeHitted(int32_t skillId, QVBullet* bullet, bool /*isSetHp*/) {
  QVCharacterEntity* attacker = bullet ? bullet->GetOwnerEntity() : nullptr;
  QVSkillInfo* skill = bullet ? bullet->GetSkillInfo() : nullptr;
  // A confused combatant that hits itself while holding this item takes nothing. The test comes
  // before DecCurrHp, so HP stays untouched and no injury is recorded.
  if (attacker == this && IsExistBuffer(BT::Confused) && GetEquipmentType() == QVItem::E_FOCUS_BAND) {
    TipFor("BATTLE_DLG_10032", this);
    return 0;
  }
  float result = DecCurrHp(bullet);
  if (skill && skill->HasMode(Mode::E_ONE_HIT_KILL)) {
    const int32_t item = GetEquipmentType();
    const int32_t ability = GetCharacteristicId(attacker);
    if (item == QVItem::E_WARNING_BLADE) {
      TipFor("BATTLE_DLG_EQ_0040", this);
      return 0;
    }
    if (item == QVItem::E_CLOAK_CLOCK) {
      TipFor("BATTLE_DLG_EQ_0041", this);
      return 0;
    }
    // Read after DecCurrHp has run, so the results below count what the one-hit step itself takes.
    // With 80 HP at this point, Endure leaves 1 and gives 79, and a plain kill leaves 0 and gives
    // 80.
    const int64_t before = GetCurrHp();
    if (ability == Ch::BraveShield) {
      PlainTip("BATTLE_DLG_300", this);
      result = 0;
    } else if (IsExistBuffer(BT::Protect)) {
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_043", skill->m_name, MarkupName()),
                                  nullptr);
      result = 0;
    } else if (IsExistBuffer(BT::Substitute) && !IsInfiltrator(attacker) &&
               !QVSkillInfo::IsCanIgnoreSubstitute(skill->m_id) && !skill->HasMode(Mode::E_SOUND)) {
      PlainTip("BATTLE_DLG_044", this);
      // The substitute breaks in place of the combatant, whose own HP is left alone in this
      // branch.
      m_substituteHp = 0;
    } else if (IsExistBuffer(BT::Endure)) {
      SetCurrHp(1, false, true);
      result = static_cast<float>(before - 1);
    } else if (ability != Ch::UpanishadEndure) {
      // checkDead is false so that the faint waits: the injury record and the rules that act on
      // the attacker come first. SetCurrHp may still revive the combatant, which is why HP is read
      // again below.
      SetCurrHp(0, false, false);
      result = static_cast<float>(before);
    } else if (QVGameUtils::ProbabilityHappend(P(Ch::UpanishadEndure, 0))) {
      PlainTip("BATTLE_DLG_1160", this);
      SetCurrHp(1, false, true);
      result = static_cast<float>(before - 1);
    }
  }
  Injury injury;
  if (attacker) {
    injury.CardId = attacker->m_cardInfo ? attacker->m_cardInfo->id : 0;
    injury.m_attacker = attacker;
  }
  injury.InjuryValue = result;
  injury.SkillId = skillId;
  injury.Round = QVBattleDataMgr::m_staTurnCount;
  injury.Type = skill ? skill->m_classType : 0;
  // A record a hit taken: room for a battle's worth at once.
  if (m_injuryList.capacity() == 0) m_injuryList.reserve(16);
  m_injuryList.push_back(injury);
  // Set by hits from the other camp and by hits on itself, but not by a hit from an ally.
  if (attacker && (attacker->m_eCamp != m_eCamp || attacker == this)) m_isAssuranceEffective = true;

  // Reads result when it is called, so it sees the final value. The statistics add up over hits,
  // while m_reActDamages keeps the latest hit only.
  auto countDamage = [&] {
    if (!attacker) return;
    const int32_t rounded = static_cast<int32_t>(RoundEven(result));
    attacker->m_damageStatistics += rounded;
    attacker->m_reActDamages = rounded;
  };
  // Still standing, whether the damage was too small, a save left 1 HP or SetCurrHp revived it.
  // None of the faint rules below apply then.
  if (GetCurrHp() >= 1) {
    countDamage();
    if (IsAutoAddHpBerries()) BerriesAutoAddHp();
    ChangeToBeHittedState();  // from idle, prepare-attack or be-hit only
    return result;
  }
  if (attacker) {
    // Destiny Bond and Grudge are status effects of the fainting combatant, so they must be read
    // before ChangeToDeadState leads to ClearAllBuffers. Here checkDead is true, so the attacker
    // can faint at once, ahead of this combatant.
    if (IsExistBuffer(BT::DestinyBond)) attacker->SetCurrHp(0, true, true);
    if (IsExistBuffer(BT::Grudge)) {
      for (const Skill& s : attacker->m_activeSkillInfoList) {
        if (!s || s->m_id != skillId) continue;
        // Four PP are lost, but never below 0: 10 becomes 6 and 3 becomes 0.
        s->m_currPPVal = std::max(0, s->m_currPPVal - 4);
        break;
      }
      events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, attacker);
    }
    if (attacker->GetCharacteristicId() == Ch::MoreBrave && attacker->m_fightBraveTimes > 0) {
      --attacker->m_fightBraveTimes;
      // Destiny Bond may just have taken the attacker's last HP; a fainted attacker uses up one of
      // its times but is not healed.
      if (attacker->GetCurrHp() > 0) {
        const int64_t gain = static_cast<int64_t>(Trunc(static_cast<float>(attacker->GetDefaultHp()) *
                                                        P(Ch::MoreBrave, 0)));
        attacker->AddCurrHp(gain, true, true, true);
        QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_1036", attacker->MarkupName(), gain),
                                    nullptr);
      }
    }
    // Returns the damage of the final hit to the attacker. AddCurrHp gets a negative value with
    // checkDead set, so the attacker can faint from it.
    if (GetCharacteristicId() == Ch::LastBlow && result > 0) {
      attacker->AddCurrHp(-static_cast<int64_t>(Trunc(result)), true, true, true);
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_1037", attacker->MarkupName(),
                                                              static_cast<int64_t>(result)),
                                  nullptr);
    }
    // This point is reached only when the hit left the target without HP, so the raise rewards a
    // knockout and not an ordinary hit.
    if (skillId == S::FellStinger)
      attacker->AddBufferDynamic(BT::IncreasePhysicalAtkLv, -1, attacker, 1.0f, 3, false, true, 0);
  }
  countDamage();
  // An earlier step may already have led into the dead state; entering it twice would repeat the
  // faint effects and the bookkeeping.
  if (m_battleState != QVEntityBattleState::E_DEAD) ChangeToDeadState();
  return result;
}

// Turns the projectile's fixed damage into HP lost. The order is: this combatant's ability,
// special skills, field effects, Protect, then either the substitute or the combatant itself with
// its items and last-HP saves. Each step works on the result of the one before, so moving one
// changes the numbers. The return is the damage that counted, including damage a substitute took.
[[gnu::hot]] float QVCharacterEntity::DecCurrHp(QVBullet* bullet) {
  if (!bullet) return 0;
  QVBullet::Info& info = bullet->GetInfo();
  QVCharacterEntity* attacker = info.m_owner;
  QVSkillInfo* skill = bullet->GetSkillInfo();
  float damage = RoundEven(info.m_finalDamage);
  const int64_t hpBefore = GetCurrHp();
  // Taken before the hit, because several abilities act only from full HP and must not see the
  // lowered value.
  const float ratio = HpPercent();

  switch (GetCharacteristicId()) {
    case Ch::Multiscale:
      if (ratio >= 1 && GetCharacteristicId(attacker) == Ch::Multiscale &&
          !(skill && QVSkillInfo::IsIgnoreBeHitterCharacteristic(skill->m_id))) {
        // Halves the unrounded launch damage and then cuts: 25 gives 12.
        damage = Trunc(info.m_finalDamage * 0.5f);
        TipFor("BATTLE_DLG_228", this);
      }
      break;
    case Ch::ShadowShield:
      if (ratio >= 1) {
        damage = Trunc(info.m_finalDamage * 0.5f);
        TipFor("BATTLE_DLG_229", this);
      }
      break;
    case Ch::GeneticCombine: {
      // Below the threshold in argument 2 the share in argument 1 is used, otherwise the one in
      // argument 0. The chosen share is what gets taken off the damage.
      const std::size_t i = ratio < P(Ch::GeneticCombine, 2) ? 1 : 0;
      damage = Trunc(damage * (1 - P(Ch::GeneticCombine, i)));
      PlainTip("BATTLE_DLG_1028", this);
      break;
    }
    case Ch::PrismTalisman:
      if (QVVXElementCntx::GetElementFactor(attacker, skill, this) >= 2) {
        damage = Trunc(damage * (1 - P(Ch::PrismTalisman, 0)));
        PlainTip("BATTLE_DLG_1029", this);
      }
      break;
    case Ch::PrismRefraction:
      if (QVGameUtils::ProbabilityHappend(P(Ch::PrismRefraction, 0))) {
        // Part of the damage goes back to the attacker and only the rest counts here. With damage
        // 50 and a share of 0.25, 12.5 is cut to 12, and 38 remain.
        const float r = Trunc(RoundEven(damage) * P(Ch::PrismRefraction, 1));
        if (attacker) attacker->AddCurrHp(-static_cast<int64_t>(r), true, true, true);
        QVGameUtils::ShowBattleTips(
            uikit::Localization::Format("BATTLE_DLG_1034", attacker ? attacker->MarkupName() : std::string(),
                                        MarkupName(), static_cast<int64_t>(r)),
            nullptr);
        damage -= r;
      }
      break;
    case Ch::IllusionManipulation:
      if (m_currUseSkillInfo && m_currUseSkillInfo->m_classType == static_cast<int32_t>(QVSkillInfo::ClassType::E_SPECIAL)) {
        QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_1067", MarkupName(),
                                                                P(Ch::IllusionManipulation, 0) * 100),
                                    nullptr);
        damage = Trunc(damage * (1 - P(Ch::IllusionManipulation, 0)));
      }
      break;
    default:
      break;
  }
  if (!info.m_tipStr.empty()) QVGameUtils::ShowBattleTips(info.m_tipStr, nullptr, info.m_tipAbout);

  if (skill) {
    // Only fixed-damage skills, Bide and Endeavor set the damage themselves.
    if (skill->HasMode(Mode::E_STATIC_DMG_ATK) || skill->m_id == S::Bide || skill->m_id == S::Endeavor) {
      float special = 0;
      // The special value replaces the damage only if the call reports that it handled the skill;
      // otherwise the launch damage stands.
      if (QVGameEntityUtils::HandleSpeSkillHit(bullet, this, special)) damage = special;
    }
    damage = static_cast<float>(QVFieldBufferMgr::HandleFieldBufferForDamage(
        static_cast<int32_t>(damage), attacker, this, skill->m_classType, info.m_isHitVitalpart));
    // Protect comes after the special and field rules, so it also cancels damage they set. Skills
    // that pass Protect are exempt, and so are status skills while m_isUseKingShield is set.
    if (IsExistBuffer(BT::Protect) && !QVSkillInfo::IsNotProtectByProtectSkill(skill->m_id) &&
        !(m_isUseKingShield && skill->m_classType == static_cast<int32_t>(QVSkillInfo::ClassType::E_STATUS))) {
      damage = 0;
      skill->HandleContinusSkillFaild();
      TipFor("BATTLE_DLG_043", this);
    }
    // Recoil is a quarter in whole numbers: damage 50 costs the attacker 12. It uses the value
    // after Protect, so a blocked hit costs nothing.
    if (skill->m_id == S::WildCharge && attacker)
      attacker->AddCurrHp(-(static_cast<int64_t>(damage) / 4), true, true, true);
    if (skill->m_elementType == E::E_DRAGON &&
        QVFieldBufferMgr::Instance()->GetFieldBuffer(this, QVFieldBufferMgr::QVFieldBuffer_MistyTerrain))
      damage = Trunc(damage * 0.5f);
  }

  if (SubstituteBlocks(this, attacker, skill)) {
    TipFor("BATTLE_DLG_044", this);
    // The substitute takes the damage and the combatant's HP is not touched. With 30 substitute
    // HP, damage 20 leaves 10; damage 50 breaks it, is reported as 30, and the other 20 are lost.
    if (damage < static_cast<float>(m_substituteHp)) {
      m_substituteHp -= static_cast<int32_t>(damage);
    } else {
      damage = static_cast<float>(m_substituteHp);
      m_substituteHp = 0;
    }
  } else {
    // The first strike stores its damage, and the second is derived from that instead of its own
    // value: after a first strike of 80 it does 20. Fixed-damage skills repeat the full amount. If
    // the first strike did nothing, the second keeps its own damage.
    if (QVCharacteristicMgr::IsTriggerParentalBond(attacker)) {
      attacker->m_isParentalBondHitCount += 1;
      if (attacker->m_isParentalBondHitCount == 1) {
        attacker->m_firstParentalBondDamage = static_cast<int32_t>(damage);
      } else if (attacker->m_isParentalBondHitCount == 2 && attacker->m_firstParentalBondDamage > 0) {
        const float first = static_cast<float>(attacker->m_firstParentalBondDamage);
        damage = skill && skill->HasMode(Mode::E_STATIC_DMG_ATK) ? first : Trunc(first * 0.25f);
      }
    }
    const int32_t ownAbility = GetCharacteristicId();
    if (m_playerEntity && m_playerEntity->m_isChangeCurrTurn && attacker &&
        attacker->GetCharacteristicId() == Ch::Stakeout) {
      damage *= 2;
      TipFor("BATTLE_DLG_258", this);
    } else if (skill && skill->m_elementType == E::E_FIRE && ownAbility == Ch::WaterBubble) {
      damage = Trunc(damage * 0.5f);
      TipFor("BATTLE_DLG_259", this);
    }
    if (HoldsItem(this)) damage = EquipmentDamageSub(damage, attacker, this);
    const int32_t skillElement = skill ? skill->m_elementType : E::E_NONE;
    if (ownAbility == Ch::LavaShield &&
        (skillElement == E::E_WATER || skillElement == E::E_GROUND || skillElement == E::E_FIGHTING)) {
      damage = Trunc(damage * (1 - P(Ch::LavaShield, 0)));
      PlainTip("BATTLE_DLG_293_NEW", this);
    } else if (ownAbility == Ch::LavaFlood) {
      if (damage > 0 && skill && skill->HasMode(Mode::E_MEELEE_ATK) &&
          QVGameUtils::ProbabilityHappend(P(Ch::LavaShield, 0))) {
        PlainTip("BATTLE_DLG_294_NEW", this);
        AddBufferDynamic(BT::IncreasePhysicalDefLv, -1, attacker, 1.0f, 2, false, true, 0);
      }
    } else if (ownAbility == Ch::UpanishadEndure) {
      // The chance is drawn before the test whether the hit would be fatal. When it holds, 40 HP
      // against damage 70 makes the damage 39, and the ordinary branch below leaves 1 HP.
      if (info.m_isFirstOne && QVGameUtils::ProbabilityHappend(P(Ch::UpanishadEndure, 0)) &&
          damage >= static_cast<float>(GetCurrHp())) {
        PlainTip("BATTLE_DLG_1160", this);
        damage = static_cast<float>(GetCurrHp() - 1);
      }
    }

    const int64_t hp = GetCurrHp();
    int64_t newHp;
    if (damage < static_cast<float>(hp)) {
      newHp = hp - static_cast<int64_t>(damage);
    } else {
      // Damage beyond the remaining HP is cut off, so that the result says what was really lost.
      damage = static_cast<float>(hp);
      const int32_t skillId = skill ? skill->m_id : 0;
      newHp = 0;
      // The saves are tried in this order and the first that applies wins, so the held item's
      // chance is not drawn for the two sparing skills. A missing item argument counts as a chance
      // of 0.
      if (skillId == S::HoldBack || skillId == S::FalseSwipe) {
        newHp = 1;
      } else if (GetEquipmentType() == QVItem::E_FOCUS_BAND &&
                 QVGameUtils::ProbabilityHappend(m_equipmentSpeArgs.empty() ? 0.0f : m_equipmentSpeArgs[0])) {
        newHp = 1;
        TipFor("BATTLE_DLG_10033", this);
      } else if (IsExistBuffer(BT::Endure)) {
        newHp = 1;
      }
      // Keeps damage and HP in step: with 30 HP and damage 45 the damage was cut to 30, and a save
      // makes it 29 with 1 HP left.
      if (newHp == 1) damage -= 1;
    }
    const auto ignoresAbility = [&] {
      return QVCharacteristicMgr::IsIgnoreBeHitterCharacteristic(attacker) ||
             (skill && QVSkillInfo::IsIgnoreBeHitterCharacteristic(skill->m_id));
    };
    // Needs full HP before the hit. A save above has already brought damage below hp, so this test
    // fails then and the point is not taken off twice.
    if (ownAbility == Ch::Sturdy && !ignoresAbility() && ratio == 1.0f && damage >= static_cast<float>(hp)) {
      TipFor("BATTLE_DLG_090", this);
      damage -= 1;
      newHp = 1;
    }
    // When this ability steps in, HP is left as it is and the hit counts as 0 damage.
    if (QVCharacteristicMgr::TimeKeyCharacteristicProc(this)) return 0;
    // checkDead is false because BeHitted carries out the faint itself, after it has recorded the
    // injury and settled the attacker.
    SetCurrHp(newHp, true, false);
    BroadcastHp(this);
  }

  if (attacker && attacker->m_isInChaos && attacker->GetCharacteristicId() == Ch::Berserk) {
    const int64_t half = attacker->GetDefaultHp() / 2;
    if (hpBefore >= half && attacker->GetCurrHp() < half) attacker->m_isConfusion = true;
  }
  return damage;
}

// Decides who gets the projectile's status effects: the attacker, this combatant or nobody. The
// tests run from the strongest block to the weakest, and each one that applies ends the method.
void QVCharacterEntity::BeHitAddBuffer(QVBullet* bullet, float damage) {
  if (!bullet) return;
  QVBullet::Info& info = bullet->GetInfo();
  QVCharacterEntity* attacker = info.m_owner;
  QVSkillInfo* skill = bullet->GetSkillInfo();
  auto& list = info.m_prof.m_buffInfoList;
  // Effect-only projectiles come here directly, without the substitute test of the damaging path,
  // so it is needed here as well.
  if (IsHaveSubstitute() && !IsInfiltrator(attacker) && !(skill && skill->HasMode(Mode::E_SOUND))) {
    PlainTip("BATTLE_DLG_045", this);
    return;
  }
  // The first entry decides for the whole list: if it is aimed at the user and the hit did damage,
  // the attacker gets everything. This stands before the IsDead test, so the attacker gains its
  // effects even when the hit made the target faint.
  if (!list.empty() && list.front().m_targetType == BT::E_TO_MYSELF && damage > 0) {
    if (attacker) attacker->AddBufferList(list, attacker, 0);
    return;
  }
  if (IsDead()) return;
  if (GetCharacteristicId() == Ch::SleeplessPerson) {
    const bool sleepy = std::any_of(list.begin(), list.end(), [](const auto& r) {
      return r.m_buffType == BT::Sleep || r.m_buffType == BT::Yawn;
    });
    // One sleep effect sends the whole list back, other effects included. An attacker with the
    // same ability does not receive it, and then the list is dropped for both sides.
    if (sleepy) {
      PlainTip("BATTLE_DLG_1052", this);
      if (!attacker || attacker->GetCharacteristicId() == Ch::SleeplessPerson) return;
      attacker->AddBufferList(list, this, 0);
      return;
    }
  }
  if (!IsExistBuffer(BT::Protect)) {
    if (m_playerEntity && QVFieldBufferMgr::Instance()->IsFindBuffer(GetBattleIndex(), QVFieldBufferMgr::QVFieldBuffer_Mist)) {
      // Mist keeps off the stage cuts; a cut of the critical stage is no stage cut.
      list.erase(std::remove_if(list.begin(), list.end(),
                                [](const auto& r) { return BT::IsReduceAbilityBuffer(r.m_buffType); }),
                 list.end());
    }
    if (IsExistBuffer(BT::MagicCoat) && skill && QVSkillInfo::CanReboundByMagicCoat(skill->m_id)) {
      // The bounced list names this combatant as the source, as if it had used the skill itself.
      if (attacker) attacker->AddBufferList(list, this, 0);
      return;
    }
  } else if (!(skill && (QVSkillInfo::IsNotProtectByProtectSkill(skill->m_id) ||
                         (m_isUseKingShield &&
                          skill->m_classType == static_cast<int32_t>(QVSkillInfo::ClassType::E_STATUS))))) {
    // Behind Protect, effects get through only for skills that pass it, or for status skills while
    // m_isUseKingShield is set. A projectile without a skill stops here.
    return;
  }
  // The projectile keeps its list until the frame ends (its destroy waits
  // for that), so the list is applied in place, without AddBufferList's copy.
  AddBuffListNow(list, attacker, skill ? static_cast<int32_t>(skill->m_skillPower) : 0);
}

// Answers whether the skill forced an exchange. A fainted combatant is left out, since its place
// is handled by the faint, and one with Ingrain cannot be moved.
bool QVCharacterEntity::DoHurtAndEscapeSkillEvent(QVSkillInfo* skill) {
  if (!skill || IsDead() || !QVSkillInfo::IsHurtAndEscapeSkill(skill->m_id) || IsExistBuffer(BT::Ingrain)) return false;
  // Out of line: nearly every skill is another.
  return [this, skill] [[gnu::noinline]] () {
    if (skill->HasMode(Mode::E_SOUND) && GetCharacteristicId() == Ch::Soundproof) return false;
    if (GetCharacteristicId() == Ch::SuctionCups) {
      PlainTip("BATTLE_DLG_089", this);
      return false;
    }
    QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
    const QVInstanceType kind = store->GetCurrInstanceType();
    if (kind == QVInstanceType::E_PVP_ROYAL || kind == QVInstanceType::E_PVP_MULTY ||
        kind == QVInstanceType::E_PVE_DOUBLE) {
      // In these battle kinds the exchange is only requested by message, so the answer stays false
      // even if it is going to happen.
      if (GetCurrHp() > 0 && !IsExistBuffer(BT::MagicCoat))
        events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::E_REAL_PVP_FORCE_CHANGE_VX, this);
      return false;
    }
    if (m_eCamp == CampType::E_PLAYER) return QVBattleEntityManager::ForceToChangeVXOfInstance(CampType::E_PLAYER, skill->m_id);
    // Opponents in certain special battles cannot be driven out; the player gets a tip instead of
    // an exchange.
    if (store->IsMythicalPveImmuneSkill(skill->m_id, m_eCamp) || store->IsGuildPveImmuneSkill(skill->m_id, m_eCamp) ||
        store->IsDailyBossImmuneSkill(skill->m_id, m_eCamp) || store->IsGlodExpBossImmuneSkill(skill->m_id, m_eCamp)) {
      QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_TIP_0034", MarkupName(), skill->m_name),
                                  nullptr);
      return false;
    }
    return QVBattleEntityManager::ForceToChangeVXOfInstance(CampType::E_ENEMY, skill->m_id);
  }();
}

// ---- HP changes ----

int64_t QVCharacterEntity::AddCurrHp(int64_t value, bool checkFocusBand, bool checkDead, bool checkHealBlock) {
  int64_t hp = value;
  if (hp < 0) {
    // From full HP these abilities halve indirect damage too. Whole-number division cuts toward
    // zero, so -25 becomes -12 and -1 becomes 0.
    if (HpPercent() >= 1) {
      if (GetCharacteristicId() == Ch::ShadowShield) {
        hp /= 2;
        TipFor("BATTLE_DLG_229", this);
      } else if (GetCharacteristicId() == Ch::Multiscale) {
        hp /= 2;
        TipFor("BATTLE_DLG_228", this);
      }
    }
    if (QVCharacteristicMgr::TimeKeyCharacteristicProc(this)) return 0;
  } else if (hp > 0) {
    if (checkHealBlock && IsExistBuffer(BT::HealBlock)) {
      TipFor("BATTLE_DLG_BUFFER_33", this);
      return 0;
    }
    if (GetCharacteristicId() == Ch::ForestSource) {
      TipFor("BATTLE_DLG_1149", this);
      hp = static_cast<int64_t>(Trunc(static_cast<float>(hp) * P(Ch::ForestSource, 0)));
    }
  }
  const int64_t oldHp = GetCurrHp();
  // Healing stops at full HP: with 90 of 100, adding 25 gives 100 and the method returns 10.
  int64_t newHp = std::min(GetDefaultHp(), oldHp + hp);
  if (newHp <= 0) {
    newHp = 0;
    if (checkFocusBand && GetEquipmentType() == QVItem::E_FOCUS_BAND &&
        QVGameUtils::ProbabilityHappend(m_equipmentSpeArgs.empty() ? 0.0f : m_equipmentSpeArgs[0]))
      newHp = 1;
  }
  SetCurrHp(newHp, false, checkDead);
  BroadcastHp(this);
  // Compares the value handed to SetCurrHp with the old one, so HP given back by a revival inside
  // SetCurrHp is not included.
  return newHp - oldHp;
}

// The value is added to HP, so a loss must be passed as a negative number. Fractions are cut:
// -12.7 takes 12. Unlike AddCurrHp, this consults neither the halving abilities nor the held
// item's save.
void QVCharacterEntity::DecCurrHp(float decHp) {
  if (QVCharacteristicMgr::TimeKeyCharacteristicProc(this)) return;
  int64_t hp = static_cast<int64_t>(decHp) + GetCurrHp();
  if (hp < 1) hp = 0;
  SetCurrHp(hp, false, true);
  BroadcastHp(this);
}

// The share is of full HP, not of what is left. With 200 full HP and 0.125 the loss is 25; at 20
// HP that leaves 0, or 1 if canDie is false. The return is the computed 25 in both cases.
float QVCharacterEntity::DecCurrHpByPercent(float percent, bool canDie) {
  if (QVCharacteristicMgr::TimeKeyCharacteristicProc(this)) return 0;
  const int64_t r = static_cast<int64_t>(static_cast<float>(GetDefaultHp()) * percent);
  const int64_t hp = GetCurrHp();
  const int64_t newHp = r < hp ? hp - r : (canDie ? 0 : 1);
  SetCurrHp(newHp, false, true);
  BroadcastHp(this);
  return static_cast<float>(r);
}

// The other HP changes end here, and this is where revivals, the faint and the low-HP items and
// abilities are settled. The one-argument overload used inside just stores a value, so filling HP
// up does not start these rules again.
[[gnu::hot]] void QVCharacterEntity::SetCurrHp(int64_t hp, bool updateview, bool checkDead) {
  if (engine::Debug::TraceEnabled())
    engine::Debug::Trace("frame=" + std::to_string(engine::Time::frameCount()) + " SetCurrHp " + m_characterName + " " +
                       std::to_string(hp));
  // Looks for exactly 0, so callers raise negative results to 0 before calling. A revival replaces
  // the value here, ahead of the faint test, and so prevents the faint.
  if (hp == 0) {
    ++mDeadCount;
    // The count goes up each time HP is set to 0, and the ability helps on the first time only.
    // The amulet has its own flag and is asked when the ability did not act, so the two can save
    // the same combatant on different occasions.
    if (mDeadCount == 1 && GetCharacteristicId() == Ch::NirvanaReborn) {
      hp = static_cast<int64_t>(Trunc(static_cast<float>(GetDefaultHpLimit()) * P(Ch::NirvanaReborn, 0)));
      TipFor("BATTLE_DLG_1005", this);
    } else if (GetEquipmentType() == QVItem::E_REBORN_AMULET && !m_haveTriggedRebornAmulet) {
      m_haveTriggedRebornAmulet = true;
      hp = GetDefaultHpLimit();
      TipFor("BATTLE_DLG_EQ_00047", this);
    }
  }
  const int64_t full = GetDefaultHp();
  const int64_t a = hp < 0 ? 0 : std::min(hp, full);
  // The dead state is entered before the new HP is stored, so code that runs during the faint
  // still reads the old HP.
  if (a == 0 && checkDead && m_battleState != QVEntityBattleState::E_DEAD) ChangeToDeadState();
  SetCurrHp(a);
  if (updateview) BroadcastHp(this);
  // The test for full HP above 0 avoids a division by zero.
  m_hpLeftPercent = full > 0 ? static_cast<float>((static_cast<double>(a) + kHpEpsilon) / m_defaultHp) : 0.0f;

  // Works once per combatant, below a fifth of full HP and only while it is alive: 19 of 100
  // becomes 100. The share is set to 1 along with it, so the checks below see the filled value.
  if (m_hpLeftPercent < 0.2f && !m_haveTrigMagicKettle && GetCurrHp() > 0 &&
      GetEquipmentType() == QVItem::E_MAGIC_KETTLE) {
    m_haveTrigMagicKettle = true;
    SetCurrHp(full);
    m_hpLeftPercent = 1;
    TipFor("BATTLE_DLG_EQ_0020", this);
  }
  // Also a single use, and it reads the share after the kettle: a combatant that was just filled
  // up is not taken for one low on HP.
  if (GetCharacteristicId() == Ch::Calm && !m_clamAbilityUse && a > 0 && m_hpLeftPercent < P(Ch::Calm, 0)) {
    m_clamAbilityUse = true;
    AddBufferDynamic(BT::IncreaseSpecialDefLv, -1, this, 1.0f, 1, false, true, 0);
    AddBufferDynamic(BT::IncreasePhysicalDefLv, -1, this, 1.0f, 1, false, true, 0);
    PlainTip("BATTLE_DLG_1051", this);
  }
  // Sent again because the kettle may have changed HP since the first message.
  if (updateview) BroadcastHp(this);
  if (GetEquipmentType() == QVItem::LIFE_CRYSTAL && !m_haveTriggedLifeCrystal) {
    const auto& args = m_equipmentItemInfo->m_equipEffectInfo->m_speParaList;
    // Without an argument the limit is 0, and as the share must be above 0 and below it, the
    // crystal then stays unused.
    const float limit = args.empty() ? 0.0f : args[0];
    if (m_hpLeftPercent > 0 && m_hpLeftPercent < limit) {
      m_haveTriggedLifeCrystal = true;
      TipFor("BATTLE_DLG_EQ_00052_1", this);
    }
  }
}

// Returns how much the full HP lay above its limit: 150 against 100 gives 50. Current HP is not
// adjusted, so that is left to the caller.
int32_t QVCharacterEntity::ResetDefaultHp() {
  const int64_t old = GetDefaultHp();
  m_defaultHp = m_defaultHpLimit;
  return static_cast<int32_t>(old - GetDefaultHpLimit());
}

void QVCharacterEntity::UpdateHpLimit(int64_t val) {
  const int64_t oldFull = GetDefaultHp();
  // The new full HP counts from the limit, not from the present full HP: with a limit of 100, val
  // 20 gives about 120 whatever it was before. It must be set before the calls below, since
  // AddCurrHp caps at full HP.
  m_defaultHp = static_cast<double>(GetDefaultHpLimit() + val) + kHpEpsilon;
  AddCurrHp(oldFull - GetDefaultHpLimit(), true, true, true);
  AddCurrHp(val, true, true, true);
  if (GetCurrHp() < 1) {
    SetCurrHp(0, false, true);
    AddCurrHp(1, true, true, true);
  }
}

// Marks the cause only when this damage crosses the half line. With 200 full HP, going from 100 to
// 99 sets the flag, while going from 99 to 50 does not, because HP was below half already.
void QVCharacterEntity::SetDamageedLowerHalfHP(int64_t beforeHP, int64_t afterHP, IndirectDamageType type) {
  const int64_t half = GetDefaultHp() / 2;
  if (beforeHP < half || afterHP >= half) return;
  switch (type) {
    case IndirectDamageType::E_ConfusionType:
      m_isConfusion = true;
      break;
    case IndirectDamageType::E_WeatherType:
      m_isWeather = true;
      break;
    case IndirectDamageType::E_LeechSeedType:
      m_isLeechSeed = true;
      break;
  }
}

// ---- the be-hit state and the delayed sounds ----

void QVCharacterEntity::ChangeToBeHittedState() {
  if (GetCurrHp() < 1) return;
  if (m_battleState == QVEntityBattleState::E_IDLE || m_battleState == QVEntityBattleState::E_PREPARE_TO_ATTACK ||
      m_battleState == QVEntityBattleState::E_BE_HITTED)
    m_stateMachine.ChangeState(StateInstance<QVCharacterEntity_BeHittedState>());
}

void QVCharacterEntity::DelayToPlaySound(const LocalDataProto::QVCharacterProfSoundInfo* soundInfo) {
  if (!soundInfo || !QVSoundMgr::SharedInstance()) return;  // no sound manager (headless): nothing would play
  StartCoroutine("DelayToPlaySound", DelayToPlaySoundProc(*soundInfo));
}

// Takes the sound info by value because the routine outlives the call: after the delay the
// projectile that owned the record may be gone, while the copy lives in the routine's own frame.
engine::Routine QVCharacterEntity::DelayToPlaySoundProc(LocalDataProto::QVCharacterProfSoundInfo soundInfo) {
  co_await engine::WaitForSeconds(soundInfo.m_delay);
  QVSoundMgr::PlaySeByBigPackage(soundInfo.m_path, "base");
}
