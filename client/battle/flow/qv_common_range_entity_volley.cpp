// The volley of an attacking skill and the adjustments every skill copy
// gets before it is used.

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/flow/qv_attack_cntx.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_bullet_manager.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/flow/qv_common_range_entity.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/flow/qv_game_entity_utils.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_instance_info.h"
#include "client/battle/rules/qv_targets_copy.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;
using El = QVVXElementTypes;
using Mode = QVSkillInfo::MoveMode;
using S = QVSkillIds;

// The projectiles of a volley are all created in one call and differ only in start delay. This is
// the gap between one and the next.
constexpr float kComboStepSeconds = 0.5f;

bool IsStatusSkill(const QVSkillInfo& skill) {
  return skill.m_classType == static_cast<int32_t>(QVSkillInfo::ClassType::E_STATUS);
}

// A battle log line with the creature's name as {0}; `about` is the creature
// the line is shown over (none: the log only).
void Tip(const char* key, const QVCharacterEntity* named, QVCharacterEntity* about) {
  // The text is made in a callback, so ShowBattleTipsMade decides whether and when to format it. A
  // null `named` gives an empty name and not a crash.
  QVGameUtils::ShowBattleTipsMade(
      [&] { return uikit::Localization::Format(key, named ? named->MarkupName() : std::string()); }, about);
}

// A parameter that is missing reads as 0, so a chance taken from it is 0 and a factor taken from
// it wipes out what it multiplies.
float AbilityArg(int32_t ability, std::size_t index) {
  return QVCharacteristicMgr::GetCharacteristicSpeArg(ability, index, 0.0f);
}

float ListArg(const std::vector<float>& list, std::size_t index) { return index < list.size() ? list[index] : 0.0f; }

// The held item's effect record when it works now, else none.
const LocalDataProto::QVLocalItemEquipEffect* WorkingItemEffect(const QVCharacterEntity& c) {
  // The pointer leads into the item's own data and is not owned by the caller, so it should not be
  // kept beyond the current use of that item.
  const LocalDataProto::QVLocalItemInfo* item = c.GetEquipmetnItemInfo(true);
  return item && item->m_equipEffectInfo ? &*item->m_equipEffectInfo : nullptr;
}

void RaiseOneOf(QVCharacterEntity& user, int32_t first, int32_t second) {
  // One draw with two outcomes decides, so one of the two stages rises and never both.
  const int32_t type = QVGameUtils::Random(2) == 0 ? first : second;
  user.AddBufferDynamic(type, -1, &user, 1.0f, 1.0f, false, true, 0);
}

// How often the whole set of projectile entries is fired, and what the
// second round changes.
struct VolleyPlan {
  int rounds = 1;
  bool fullSecondRound = true;  // false: second-round damage x secondRoundScale
  // Applied to the final damage after it is computed, whereas secondRoundPower changes the skill's
  // power before the computation.
  float secondRoundScale = 1.0f;
  bool secondRoundPowerUp = false;  // the hand scroll: power x secondRoundPower
  float secondRoundPower = 1.0f;
  float hitFactor = 1.0f;
};

// The user's ability and held item: the first row whose test holds decides.
VolleyPlan PlanVolley(QVCommonRangeEntity& user, QVSkillInfo& clone) {
  // Besides planning, this rolls chances, raises stages, shows lines and counts up thunder
  // storage, so it must run once per volley. A row whose outer test holds ends the chain even if
  // its roll fails: a Dragon Chip user gets no second round from a hand scroll. Space Power with a
  // status skill fails the outer test and goes on down the chain.
  VolleyPlan plan;
  const int32_t ability = user.GetCharacteristicId();
  // The skill as chosen, with `clone` as the fallback. Rows that read `used` judge the chosen
  // element and power; rows that read `clone` see them after this use's adjustments.
  const QVSkillInfo* used = user.GetCurrUseSkillInfo() ? user.GetCurrUseSkillInfo().get() : &clone;
  auto roll = [&](std::size_t argIndex) { return QVGameUtils::ProbabilityHappend(AbilityArg(ability, argIndex)); };

  if (ability == Ch::SpacePower && !IsStatusSkill(clone)) {
    if (roll(0)) {
      Tip("BATTLE_DLG_1018", &user, &user);
      plan.rounds = 2;
      plan.fullSecondRound = false;
      plan.secondRoundScale = AbilityArg(ability, 1);
    }
  } else if (ability == Ch::DragonChip) {
    if (used->m_elementType == El::E_DRAGON && roll(0)) {
      Tip("BATTLE_DLG_1183", &user, nullptr);
      RaiseOneOf(user, BT::IncreasePhysicalDefLv, BT::IncreaseSpecialDefLv);
    }
  } else if (ability == Ch::FerociousRoas || ability == Ch::BugSlayerFalling) {
    if (used->m_skillPower > 0 && roll(0)) {
      Tip(ability == Ch::FerociousRoas ? "BATTLE_DLG_1200" : "BATTLE_DLG_1213", &user, nullptr);
      RaiseOneOf(user, BT::IncreasePhysicalAtkLv, BT::IncreaseSpecialAtkLv);
    }
  } else if (ability == Ch::ThunderStorage) {
    // Tested before the element, so Thunder Bomb empties the storage and does not add to it.
    if (clone.m_id == S::ThunderBomb) {
      Tip("BATTLE_DLG_1170_2", &user, &user);
      user.m_thunderStorageCount = 0;
    } else if (clone.m_elementType == El::E_ELECTRIC) {
      Tip("BATTLE_DLG_1170", &user, &user);
      RaiseOneOf(user, BT::IncreaseSpeedLv, BT::IncreaseSpecialAtkLv);
      ++user.m_thunderStorageCount;
    }
  } else if (ability == Ch::UpanishadAtk && clone.m_elementType == El::E_FIGHTING) {
    if (roll(1)) {
      Tip("BATTLE_DLG_1161_1", &user, &user);
      plan.rounds = 2;
    }
  } else if (ability == Ch::SpiritCapture && user.IsTriggedSpiritCapture()) {
    plan.rounds = 2;
  } else if (ability == Ch::Mischief) {
    if (clone.m_skillPower > 0) {
      // With a share of 0.2 the line says 20 and the hit rate is multiplied by 0.8. Rounding keeps
      // a product just under a whole number from showing one percent too few.
      const float share = AbilityArg(ability, 1);
      QVGameUtils::ShowBattleTips(
          uikit::Localization::Format("BATTLE_DLG_1044", user.MarkupName(),
                                      static_cast<int32_t>(std::nearbyint(share * 100.0f))),
          &user);
      plan.hitFactor = 1.0f - share;
    }
  } else if (user.m_equipmentItemInfo && user.GetEquipmentType() == QVItem::E_HAND_SCROLL) {
    const auto* effect = WorkingItemEffect(user);
    // The first item parameter is the chance and the second the power factor. An item that does
    // not work now has no effect record, and the plan stays at one round.
    if (effect && QVGameUtils::ProbabilityHappend(ListArg(effect->m_speParaList, 0))) {
      Tip("BATTLE_DLG_EQ_0043", &user, &user);
      plan.rounds = 2;
      plan.secondRoundPowerUp = true;
      plan.secondRoundPower = ListArg(effect->m_speParaList, 1);
    }
  }
  return plan;
}

// Soul Metronome: repeating the previous skill grows its power.
void ApplySoulMetronome(QVCharacterEntity& user, QVSkillInfo& clone) {
  const auto& history = user.UsedSkillList();
  const auto* effect = WorkingItemEffect(user);
  // The entry before the last is compared, so the history must already hold the current use as its
  // last entry. With fewer than two entries nothing was repeated.
  if (effect && history.size() >= 2 && history[history.size() - 2].UseSkillId == clone.m_id &&
      clone.m_skillPower > 0) {
    Tip("BATTLE_DLG_EQ_00048", &user, &user);
    ++user.m_soulMetronomeTimes;
    const float power = clone.m_skillPower;
    // The counter goes up first, so the first repeat already gains. With power 80 and a
    // coefficient of 0.2 the first repeat has 80 + 16 = 96 and the second 80 + 32 = 112. Only the
    // bonus is cut to a whole number.
    clone.m_skillPower =
        power + static_cast<float>(static_cast<int32_t>(power * static_cast<float>(user.m_soulMetronomeTimes) *
                                                        effect->m_skillIncreaseCoe));
  } else {
    // A different skill, a skill without power or an item that does not work now breaks the
    // series, and the next repeat starts from one again.
    user.m_soulMetronomeTimes = 0;
  }
}

// The gravity item sums the first damaging hit of consecutive uses; once
// the count is reached the sum is added to the hits of that use.
struct GravityState {
  // These flags live for one volley. The running sum, the use count and the released mark are kept
  // on the user, as they have to last from one use to the next.
  bool armed = false;
  bool counted = false;
  bool releasedNow = false;
  float releaseCount = 0;
};

void ApplyGravity(QVCharacterEntity& user, GravityState& gravity, QVBullet::Info& info) {
  if (!gravity.armed || !info.m_isHit) return;
  if (!gravity.counted && info.m_finalDamage > 0) {
    // Set by the first damaging hit, so a volley of five hits adds one to the use count and only
    // that hit's damage to the sum.
    gravity.counted = true;
    if (!user.m_haveReleasedGravityUp) {
      ++user.m_gravityUpTurnCount;
      user.m_gravityUpDmg += info.m_finalDamage;
      if (static_cast<float>(user.m_gravityUpTurnCount) == gravity.releaseCount) {
        user.m_haveReleasedGravityUp = true;
        gravity.releasedNow = true;
      }
    }
  }
  // Stays true for the rest of the volley. With a release count of 3 and first hits of 10, 12 and
  // 8, the third use reaches a sum of 30: its first hit becomes 38, and each later hit that lands
  // gains 30 as well.
  if (gravity.releasedNow) {
    info.m_finalDamage += user.m_gravityUpDmg;
    Tip("BATTLE_DLG_EQ_0015", &user, &user);
  }
}

// Critical hit, the later rule winning.
bool DecideCritical(QVCharacterEntity& user, const QVSkillInfo& clone, QVCharacterEntity& target, int32_t level,
                    const QVCharacterEntity* owner) {
  // The order of the lines is the rule. Frost Breath forces a critical, Lucky Chant takes it away,
  // Merciless against a poisoned target gives it back, and Battle Armor or Shell Armor has the
  // last word. The roll is made even if a later line overrides it.
  bool critical = QVGameUtils::IsHitVitalpart(level, user.m_cardInfo ? &*user.m_cardInfo : nullptr);
  if (clone.m_id == S::StormThrow || clone.m_id == S::FrostBreath) critical = true;
  if (QVFieldBufferMgr::GetFieldBuffer(QVFieldBufferMgr::QVFieldBuffer_LuckyChant, &target)) critical = false;
  if (owner && owner->GetCharacteristicId() == Ch::Merciless && target.IsExistBuffer(BT::Poison)) critical = true;
  const int32_t armour = target.GetCharacteristicId();
  if (armour == Ch::BattleArmor || armour == Ch::ShellArmor) critical = false;
  return critical;
}

engine::Vector3 LocalPosition(const QVCharacterEntity& c) {
  return c.gameObject() ? c.gameObject()->transform().localPosition : engine::Vector3{};
}

// A record's launch offset text as numbers; the last text read is kept, as
// the entries of a volley mostly share theirs (the empty text reads as zero).
engine::Vector3 LaunchOffset(const std::string& text) {
  // One shared entry without a lock, so this must stay on one thread. It is never destroyed, which
  // avoids trouble with destruction order at exit, and the result is returned by value, so the
  // next text read cannot change it for the caller.
  static auto* last = new std::pair<std::string, engine::Vector3>();
  if (last->first != text) {
    const auto parsed = QVUtils::ParseVector3(text);
    last->first = text;
    last->second = {parsed[0], parsed[1], parsed[2]};
  }
  return last->second;
}

// The effect object a record shows, when it shows one.
engine::GameObject* ShownEffect(const QVCharacterEntity& user, const LocalDataProto::QVCharacterProfBulletInfo& entry) {
  return entry.m_prefabPath.empty() ? nullptr : user.CreateBulletPrefab(entry);
}

// Sends a projectile whose record is filled: from the user, or at the target
// for a record so made, with its effect; at the hit point with none.
void Send(QVCharacterEntity& user, const LocalDataProto::QVCharacterProfBulletInfo& entry, QVCharacterEntity& target,
          QVBullet& bullet, engine::GameObject* effect) {
  // Starts from the hit point in the record, so m_targetPos must be filled before the call.
  engine::Vector3 start = bullet.GetInfo().m_targetPos;
  if (!entry.m_prefabPath.empty()) {
    engine::Vector3 offset = LaunchOffset(entry.m_offsetPos);
    if (!entry.m_offsetPos.empty()) {
      const engine::Vector3 own = QVBulletManager::GetBulletOffset(user.ModleName(), entry.m_offsetPosList);
      // An offset found for the user's own model replaces the entry's. All zeros counts as none
      // found.
      if (own.x != 0 || own.y != 0 || own.z != 0) offset = own;
    }
    // Only x is mirrored. With an offset of (2, 1, 0) a creature at x = 5 launches from x = 7, or
    // from x = 3 when it faces left; y is raised by 1 both ways.
    const float facing = user.GetDirection() != QVCharacterEntity::Direction::E_LEFT ? 1.0f : -1.0f;
    start = entry.m_isGenAtTarget ? LocalPosition(target)
                                  : LocalPosition(user) + engine::Vector3{facing * offset.x, offset.y, offset.z};
  }
  QVBulletManager::SendBullet(bullet, effect, start);
}

}  // namespace

std::optional<QVBullet::Info> QVCommonRangeEntity::DoBulletProc(bool& isTargetDead) {
  std::optional<QVBullet::Info> last;
  // Does the same as a plain volley but asks for a copy of the last record. The result is empty
  // when no projectile was made.
  FireVolley(isTargetDead, &last);
  return last;
}

// Returns whether at least one projectile was sent. isTargetDead says separately that a fainted
// target was skipped, so with two targets, one of them fainted, both are true.
[[gnu::hot]] bool QVCommonRangeEntity::FireVolley(bool& isTargetDead, std::optional<QVBullet::Info>* lastRecord) {
  // Both outputs are reset before the early returns, so a caller does not read values from an
  // earlier volley.
  isTargetDead = false;
  if (lastRecord) lastRecord->reset();
  if (!m_targetList || m_targetList->empty()) return false;
  if (!m_currSkillClone) {
    engine::Debug::LogError("DoBulletProc: no skill copy for " + m_characterName);
    return false;
  }
  QVSkillInfo& clone = *m_currSkillClone;

  // 1. Preparation.
  const int32_t criticalLevel = QVGameEntityUtils::GetHitVitalpartLevel(
      this, m_currUseSkillInfo ? m_currUseSkillInfo.get() : m_currSkillClone.get());
  m_bulletGuid = engine::Time::frameCount();
  // The owner must be set before the adjustments, since the aura and ability rules take it from
  // the copy and fall back to the user only if there is none.
  clone.Owner(this);
  // Weather comes first, so the rules in HandleSpeSkill see the power it leaves. Technician's
  // limit of 60, for example, is tested against that value.
  WeatherMgr::WeatherAffectToAttackSkill(clone, this);
  HandleSpeSkill(clone);
  float basePower = clone.m_skillPower;
  if (engine::Debug::TraceEnabled())
    engine::Debug::Trace("frame=" + std::to_string(engine::Time::frameCount()) + " DoBulletProc " + m_characterName +
                       " entries=" + std::to_string(clone.m_bulletList.size()));

  // Curse of a non-Ghost only changes the user's stages.
  if (clone.m_id == S::Curse && !HasElement(El::E_GHOST)) clone.m_bulletList.clear();

  // Planned after the adjustments, so the ability rows see the final projectile list, element and
  // power. It also precedes the damage computation, so a stage raised here is in place when this
  // volley's damage is worked out.
  const VolleyPlan plan = PlanVolley(*this, clone);

  GravityState gravity;
  if (IsExistEquipmentItem(true)) {
    const int32_t kind = GetEquipmentType();
    if (kind == QVItem::E_GRAVITY_UP) {
      gravity.armed = true;
      // Without a working effect the release count stays 0, which a counter rising from zero does
      // not meet, so nothing is released.
      if (const auto* effect = WorkingItemEffect(*this)) gravity.releaseCount = ListArg(effect->m_speParaList, 0);
    } else if (kind == QVItem::E_SOUL_METRONOME) {
      ApplySoulMetronome(*this, clone);
    } else {
      m_soulMetronomeTimes = 0;
    }
  }

  // 2. Round -> entry -> target; all created now, told apart by start delay.
  // The targets as the volley begins.
  const QVTargetsCopy targets(&*m_targetList);
  const bool parentalBond = QVCharacteristicMgr::IsTriggerParentalBond(this);
  bool made = false;
  // The last projectile sent: nothing between its send and the volley's
  // end can end it.
  QVBullet* lastBullet = nullptr;
  int created = 0;
  // The loops multiply: two rounds of three entries at two living targets make 12 projectiles, the
  // last with a delay of 11 x 0.5 = 5.5 seconds.
  for (int round = 0; round < plan.rounds; ++round) {
    if (round == 1 && plan.secondRoundPowerUp) {
      // Changed once, on entering the second round, and in both values, so that the power handed
      // to TargetAffectSkill below is raised too.
      clone.m_skillPower *= plan.secondRoundPower;
      basePower *= plan.secondRoundPower;
    }
    for (std::size_t j = 0; j < clone.m_bulletList.size(); ++j) {
      for (std::size_t t = 0; t < targets.size(); ++t) {
        QVCharacterEntity* target = targets[t];
        // 3. One record.
        if (!target) {
          engine::Debug::LogError("DoBulletProc: missing target " + std::to_string(t) + " of " + m_characterName);
          continue;
        }
        if (target->IsDead()) {
          // A foe that fainted earlier in the turn (another side's attack in a
          // live battle): an ordinary turn of play, told only in the trace.
          if (engine::Debug::TraceEnabled())
            engine::Debug::Trace("DoBulletProc: " + m_characterName + "'s target " + target->m_characterName +
                                 " has fainted already; no projectile");
          isTargetDead = true;
          continue;
        }
        // The target's Unaware counts only if neither the user's ability nor the skill itself
        // overrides the abilities of the creature being hit.
        const bool ignoreStages = target->GetCharacteristicId() == Ch::Unaware &&
                                  !QVCharacteristicMgr::IsUserExistMoldBreakerType(this) &&
                                  !QVSkillInfo::IsIgnoreBeHitterCharacteristic(clone.m_id);

        // Must run before the entry and the record are read from the copy, so that whatever it
        // changes there for this target is part of the record.
        clone.TargetAffectSkill(target, basePower, this);
        const LocalDataProto::QVCharacterProfBulletInfo& entry = clone.m_bulletList[j];
        // Magic Bounce sends a status skill back to the user.
        const bool bounced = target->GetCharacteristicId(this) == Ch::MagicBounce && IsStatusSkill(clone);
        // The record is filled inside its projectile, which is sent once it is.
        engine::GameObject* effect = ShownEffect(*this, entry);
        QVBullet& bullet = *QVBulletManager::MakeBullet(effect, bounced ? this : target);
        QVBullet::Info& info = bullet.GetInfo();
        info.SetInfo(clone.m_bulletList.Share(j), m_currSkillClone, this);
        // Lowered before GetBulletCanHitMe is asked below, as that test gets this record.
        info.m_prof.m_hitRate *= plan.hitFactor;
        // The count runs across rounds, entries and targets and leaves out skipped ones. The first
        // projectile starts at once, the second after 0.5 seconds, the third after 1.
        if (created > 0) info.m_combotHitDelay = static_cast<float>(created) * kComboStepSeconds;

        if (bounced) {
          info.SetTargetEntity(target);
          // The order matters: the record is aimed at the creature that bounced the skill and then
          // redirected to the user. The other way round it would end up aimed at the bouncing
          // creature.
          info.ChangeTargetEntity(this);
          Tip("BATTLE_DLG_216", target, target);
        } else {
          info.SetTargetEntity(target);
        }
        info.m_prof.m_speed = static_cast<float>(GetBulletSpeed());
        info.m_isFirstOne = j == 0;
        info.m_isHitVitalpart = DecideCritical(*this, clone, *target, criticalLevel, info.m_owner);

        info.m_prof.m_damage = static_cast<float>(
            GetCurrDamage(info.m_prof.m_elementType, info.m_prof.m_isPhysical, info.m_isHitVitalpart, ignoreStages));
        // Comes after the critical decision and the attack value, so the test sees a record with
        // both filled in. Final damage is computed only for a hit.
        info.m_isHit = target->GetBulletCanHitMe(info);
        if (parentalBond) {
          // The second strike takes over the result of the first, so a Parental Bond pair does not
          // miss once and then land. This relies on AdjustByUserAbility having added the second
          // entry.
          if (j == 0) m_isParentalBondFirstCanHit = info.m_isHit;
          if (j == 1) info.m_isHit = m_isParentalBondFirstCanHit;
        }
        if (info.m_isHit) {
          QVAttackCntx cntx = QVAttackCntx::Create(info, target);
          info.m_finalDamage = QVBattleDataMgr::CalcDamage(cntx, info.m_tipStr);
          info.m_tipAbout = cntx.m_tipAbout;
          info.m_isRestrained = cntx.m_isRestrained;
          // Scales finished damage, so 60 at a scale of 0.5 becomes 30. It stands before
          // ApplyGravity, so the gravity sum added there is not reduced.
          if (round == 1 && !plan.fullSecondRound) info.m_finalDamage *= plan.secondRoundScale;
        }
        ApplyGravity(*this, gravity, info);

        // Each record rolls its own copies of the entries.
        info.RollBuffChances();
        info.m_guid = m_bulletGuid;
        info.m_targetPos = entry.m_isHitFoot ? LocalPosition(*target) : target->GetHitPoint();
        // Zero means no limit. With a limit of 1 and three targets, the one at index 0 keeps its
        // buff rate and those at 1 and 2 lose it. Skipped targets still use up an index.
        if (clone.m_maxBuffTarget > 0 && t >= static_cast<std::size_t>(clone.m_maxBuffTarget))
          info.m_prof.m_buffHitRate = 0;

        // Copied once the record is complete and before it is sent, so the caller's copy does not
        // depend on what happens to the projectile.
        if (lastRecord) *lastRecord = info;
        made = true;
        Send(*this, entry, *target, bullet, effect);
        lastBullet = &bullet;
        ++created;
      }
    }
  }

  // 4. The last projectile gone lets the attack finish.
  if (made && !isTargetDead) {
    // The last projectile created also has the longest start delay, which is why it carries the
    // handle. The copy for the caller gets its own first, because the second line moves `self`
    // away.
    engine::Handle<QVCommonRangeEntity> self(this);
    if (lastRecord) (*lastRecord)->m_attackToFinish = self;
    if (lastBullet) lastBullet->GetInfo().m_attackToFinish = std::move(self);
  }
  return made;
}

// ---- the adjustments of a skill copy ----

namespace {

// The hits of a combo skill: how many copies of the first entry.
int32_t ComboHitCount(const QVCharacterEntity& user, const QVSkillInfo& skill) {
  // Skills with a number of their own are settled before the ability is asked, so Double Kick
  // stays at 2 hits even with Skill Link.
  switch (skill.m_id) {
    case S::DoubleKick:
    case S::Twineedle:
    case S::DoubleHit:
    case S::DualChop:
    case S::GearGrind:
      return 2;
    case S::TripleKick:
      return 3;
    case S::ThunderStorm:
      return QVGameUtils::GetAttackNumber();
    default:
      break;
  }
  if (user.GetCharacteristicId() == Ch::SkillLink) {
    Tip("BATTLE_DLG_111", &user, nullptr);
    return 5;
  }
  auto arg = [&](std::size_t i) {
    // An argument that is missing reads as 0, which the test below treats as no range given.
    return i < skill.m_modeArgsList.size() ? static_cast<int32_t>(std::nearbyint(skill.m_modeArgsList[i])) : 0;
  };
  const int32_t a = arg(0);
  const int32_t b = arg(1);
  // Arguments 2 and 5 draw a number from that range. With only a 2, b is 0 and the general hit
  // number is used.
  if (a >= 1 && b >= 1) return QVGameUtils::RandomRange(a, b);
  return QVGameUtils::GetAttackNumber();
}

void ExpandCombo(const QVCharacterEntity& user, QVSkillInfo& skill) {
  // An empty list has no first entry to copy, and calling front() on it would be undefined, so the
  // skill is left as it is.
  if (skill.m_bulletList.empty()) {
    engine::Debug::LogError("HandleSpeSkill: combo skill " + std::to_string(skill.m_id) + " has no projectile entry");
    return;
  }
  // Taken by value, because the list it comes from is cleared before the copies are added.
  LocalDataProto::QVCharacterProfBulletInfo templ = skill.m_bulletList.front();
  const int32_t f = static_cast<int32_t>(templ.m_skillPower);
  int32_t n = ComboHitCount(user, skill);
  if (user.GetCharacteristicId() == Ch::TransformFetter && skill.m_id == S::WaterShuriken) {
    // Replaces both the entry's power and the hit count found above, so this case is always three
    // hits of 25.
    templ.m_skillPower = 25;
    n = 3;
    Tip("BATTLE_DLG_296", &user, nullptr);
  }
  skill.m_bulletList.clear();
  for (int32_t i = 0; i < n; ++i) {
    skill.m_bulletList.push_back(templ);
    // The power grows with each kick: an entry of 10 gives 10, 20 and 30.
    if (skill.m_id == S::TripleKick) skill.m_bulletList.Edit().back().m_skillPower = static_cast<float>(f * (i + 1));
  }
}

bool CampDrivenOutIsImmune(const QVBattleDataMgr& store, const QVSkillInfo& skill, CampType camp) {
  return store.IsMythicalPveImmuneSkill(skill.m_id, camp) || store.IsGuildPveImmuneSkill(skill.m_id, camp) ||
         store.IsDailyBossImmuneSkill(skill.m_id, camp) || store.IsGlodExpBossImmuneSkill(skill.m_id, camp);
}

// Drives the target out; false when the adjustments end here.
bool ForcedSwitch(QVCharacterEntity& user, QVSkillInfo& skill) {
  QVCharacterEntity* first = user.m_targetList && !user.m_targetList->empty() ? user.m_targetList->front() : nullptr;
  // A rooted or soundproof first target only stops the switch: the result is true and the later
  // adjustments still run. Suction Cups on any of the targets, tested next, returns false and ends
  // them.
  if (first && (first->IsExistBuffer(BT::Ingrain) ||
                (skill.HasMode(Mode::E_SOUND) && first->GetCharacteristicId() == Ch::Soundproof))) {
    Tip("BATTLE_DLG_030", &user, nullptr);
    return true;
  }
  if (user.m_targetList) {
    for (QVCharacterEntity* target : *user.m_targetList) {
      if (target && target->GetCharacteristicId() == Ch::SuctionCups) {
        Tip("BATTLE_DLG_089", target, nullptr);
        return false;
      }
    }
  }
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  const QVInstanceType kind = store->GetCurrInstanceType();
  if (kind == QVInstanceType::E_PVP_ROYAL || kind == QVInstanceType::E_PVP_MULTY ||
      kind == QVInstanceType::E_PVE_DOUBLE) {
    // In these battle kinds the switch is only requested by message, and just for the first
    // target. A fainted target or one under Magic Coat gets no request, but the line below is
    // shown all the same.
    if (first && !first->IsDead() && !first->IsExistBuffer(BT::MagicCoat))
      events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::E_REAL_PVP_FORCE_CHANGE_VX, first);
    Tip("BATTLE_DLG_030", &user, nullptr);
    return true;
  }
  // The side driven out is the one opposite the user. Immunity is asked only when the user is not
  // on the enemy side.
  CampType camp = CampType::E_ENEMY;
  if (user.GetCampType() == CampType::E_ENEMY) {
    camp = CampType::E_PLAYER;
  } else if (first && CampDrivenOutIsImmune(*store, skill, first->GetCampType())) {
    QVGameUtils::ShowBattleTips(
        uikit::Localization::Format("BATTLE_TIP_0034", first->MarkupName(), skill.m_name), nullptr);
    return false;
  }
  if (!QVBattleEntityManager::GetInstance())
    engine::Debug::LogWarning("HandleSpeSkill: no battle manager to drive a side out");
  if (!QVBattleEntityManager::ForceToChangeVXOfInstance(camp, skill.m_id)) Tip("BATTLE_DLG_030", &user, nullptr);
  return true;
}

// Multi-hit expansion and forced switching; false when the adjustments end.
bool AdjustHitsAndSwitch(QVCharacterEntity& user, QVSkillInfo& skill) {
  // A skill that both hurts and drives out goes through the multi-hit rules here and not through
  // ForcedSwitch.
  if (!skill.HasMode(Mode::E_FORCE_ESCAPE) || QVSkillInfo::IsHurtAndEscapeSkill(skill.m_id)) {
    if (skill.HasMode(Mode::E_COMBO_ATK)) {
      // Returning false makes HandleSpeSkill stop, so these two skip Technician, the auras and the
      // ability rules as well as the expansion.
      if (skill.m_id == S::Bonemerang || skill.m_id == S::ExtremeSpeed) return false;
      ExpandCombo(user, skill);
    } else if (skill.HasMode(Mode::E_TURN_BY_TURN_ATK)) {
      const QVCharacterBuffer* rolling = user.FindBuffer(BT::ContinuousSkill);
      if (rolling && rolling->m_info.m_skillId == S::IceBall && !skill.m_bulletList.empty()) {
        // Doubles once for each turn after the first: at a turn count of 3 an entry of 30 becomes
        // 120, at 1 it stays 30. Only the first projectile entry grows, not the skill's own power.
        for (int32_t i = 1; i < rolling->m_turnCount; ++i) skill.m_bulletList.Edit().front().m_skillPower *= 2;
      }
    }
    return true;
  }
  return ForcedSwitch(user, skill);
}

void AdjustByAuras(QVCharacterEntity& user, QVSkillInfo& skill) {
  const QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  auto present = [&](int32_t ability) { return store->IsCurrExistCharacteristic(ability, nullptr); };
  QVCharacterEntity* owner = skill.Owner() ? skill.Owner() : &user;
  int32_t aura = 0;
  const char* key = nullptr;
  if (skill.m_elementType == El::E_DARK) {
    aura = Ch::DarkAura;
    key = "BATTLE_DLG_249";
  } else if (skill.m_elementType == El::E_FAIRY) {
    aura = Ch::FairyAura;
    key = "BATTLE_DLG_250";
  }
  if (!aura || !present(aura)) return;
  // Aura Break turns the gain into a loss: a power of 90 becomes about 60 with it and about 120
  // without. It matters only when the matching aura is present, as the line above has already
  // returned otherwise.
  if (present(Ch::AuraBreak)) {
    skill.m_skillPower *= 0.67f;
    Tip("BATTLE_DLG_251", owner, skill.m_elementType == El::E_DARK ? nullptr : owner);
  } else {
    skill.m_skillPower *= 1.33f;
    Tip(key, owner, owner);
  }
}

// An ability that turns Normal skills into another element.
bool ConvertNormal(QVCharacterEntity& user, QVSkillInfo& skill, int32_t element, float factor, const char* key,
                   QVCharacterEntity* about) {
  // Only Normal skills are touched, so element and power change together or not at all. With a
  // factor of 1.2 a power of 50 becomes 60.
  if (skill.m_elementType != El::E_NORMAL) return false;
  skill.m_elementType = element;
  skill.m_skillPower *= factor;
  Tip(key, &user, about);
  return true;
}

void AdjustByUserAbility(QVCharacterEntity& user, QVSkillInfo& skill) {
  const int32_t ability = user.GetCharacteristicId();
  QVCharacterEntity* owner = skill.Owner() ? skill.Owner() : &user;
  const WeatherMgr::BattleWeatherType weather = WeatherMgr::GetCurrBattleWeather(&user);
  // Shared by the abilities that only multiply power. The line is shown only when the factor was
  // applied.
  auto boost = [&](bool applies, float factor, const char* key, QVCharacterEntity* about) {
    if (!applies) return;
    skill.m_skillPower *= factor;
    Tip(key, &user, about);
  };
  switch (ability) {
    case Ch::Steelworker:
      boost(skill.m_elementType == El::E_STEEL, 1.5f, "BATTLE_DLG_262", nullptr);
      break;
    case Ch::SlushRush:
      if (weather == WeatherMgr::BWHail) {
        // Computed from the default speed and not the current one, so repeated uses in hail leave
        // it at twice the default and do not double it again.
        owner->SetSpeed(2 * owner->GetDefaultSpeed());
        Tip("BATTLE_DLG_264", &user, nullptr);
      }
      break;
    case Ch::LongReach:
      if (skill.HasMode(Mode::E_MEELEE_ATK)) {
        // Removes every occurrence of the mode from this copy, so later steps of this use no
        // longer see a contact attack.
        std::erase(skill.m_modeList, static_cast<int32_t>(Mode::E_MEELEE_ATK));
        Tip("BATTLE_DLG_265", &user, nullptr);
      }
      break;
    case Ch::LiquidVoice:
      if (skill.HasMode(Mode::E_SOUND)) {
        skill.m_elementType = El::E_WATER;
        Tip("BATTLE_DLG_266", &user, nullptr);
      }
      break;
    case Ch::Triage:
      if (skill.m_id == S::Rest || skill.m_id == S::Synthesis || skill.m_id == S::DrainingKiss ||
          skill.m_id == S::FloralHealing) {
        skill.m_skillPriority += 3;
        Tip("BATTLE_DLG_267", &user, nullptr);
      }
      break;
    case Ch::Galvanize:
      ConvertNormal(user, skill, El::E_ELECTRIC, 1.2f, "BATTLE_DLG_268", nullptr);
      break;
    case Ch::ToughClaw:
      boost(skill.HasMode(Mode::E_MEELEE_ATK), 1.3f, "BATTLE_DLG_234", &user);
      break;
    case Ch::Pixilate:
      ConvertNormal(user, skill, El::E_FAIRY, 1.2f, "BATTLE_DLG_235", &user);
      break;
    case Ch::Aerilate:
      ConvertNormal(user, skill, El::E_FLYING, 1.2f, "BATTLE_DLG_236", &user);
      break;
    case Ch::ParentalBond:
      if (QVCharacteristicMgr::IsTriggerParentalBond(&user) && !skill.m_bulletList.empty()) {
        // Copied out first, because adding to the list may move its storage while the first entry
        // is being read. The added entry is the one at index 1 whose hit result FireVolley ties to
        // the first.
        const LocalDataProto::QVCharacterProfBulletInfo again = skill.m_bulletList.front();
        skill.m_bulletList.push_back(again);
        Tip("BATTLE_DLG_252", &user, &user);
      }
      break;
    case Ch::StrongJaw:
      boost(QVSkillInfo::IsBiteType(skill.m_id), 1.5f, "BATTLE_DLG_238", &user);
      break;
    case Ch::Refrigerate:
      ConvertNormal(user, skill, El::E_ICE, 1.2f, "BATTLE_DLG_244", &user);
      break;
    case Ch::MegaLauncher:
      boost(QVSkillInfo::IsPulseType(skill.m_id), 1.5f, "BATTLE_DLG_237", &user);
      break;
    case Ch::LavaSkin:
      // The factor comes from the ability's own parameters. A missing one reads as 0 and would
      // leave the skill without power.
      ConvertNormal(user, skill, El::E_FIRE, AbilityArg(ability, 0), "BATTLE_DLG_1133", nullptr);
      break;
    case Ch::SandForce:
      if (weather == WeatherMgr::BWSandstorm &&
          (skill.m_elementType == El::E_ROCK || skill.m_elementType == El::E_GROUND ||
           skill.m_elementType == El::E_STEEL)) {
        // Cuts to a whole number, unlike the other factors: a power of 75 gives 97.5 and ends as
        // 97.
        skill.m_skillPower = static_cast<float>(static_cast<int32_t>(skill.m_skillPower * 1.3f));
        Tip("BATTLE_DLG_218", &user, &user);
      }
      break;
    case Ch::Analytic:
      // Applies when at most one creature is left in the action queue.
      boost(QVBattleDataMgr::SharedInstance()->GetCharacterQList().size() <= 1, 2.0f, "BATTLE_DLG_211", &user);
      break;
    default:
      break;
  }
}

}  // namespace

[[gnu::hot]] void QVCommonRangeEntity::HandleSpeSkill(QVSkillInfo& skill) {
  // Runs before the general rules, which therefore work on what the skill's own rule leaves
  // behind.
  HandleSkillSpecificRules(skill);

  if (IsExistBuffer(BT::Charge) && skill.m_elementType == El::E_ELECTRIC) skill.m_skillPower *= 2;
  // A false result ends the adjustments here. What was changed above, such as the doubling by
  // Charge, stays in the copy.
  if (!AdjustHitsAndSwitch(*this, skill)) return;

  // Both ends matter: 60 becomes 90, 61 stays, and a skill without power is left out. An Electric
  // skill of 40 doubled by Charge to 80 no longer qualifies.
  if (skill.m_skillPower > 0 && skill.m_skillPower <= 60 && GetCharacteristicId() == Ch::Technician) {
    Tip("BATTLE_DLG_117", this, nullptr);
    skill.m_skillPower *= 1.5f;
  }
  // The auras go by the element the skill has at this point, before an ability of the user may
  // convert it.
  AdjustByAuras(*this, skill);
  // A user without an ability has none of these adjustments: asked without a call.
  if (GetCharacteristicId() != Ch::NONE) AdjustByUserAbility(*this, skill);
}
