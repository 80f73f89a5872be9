// The status-effect and healing flows: no projectiles; effects are added
// directly and heals travel as E_BT_HEALING_ONCE telegrams.

#include <cmath>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/flow/qv_common_range_entity.h"
#include "client/battle/flow/qv_effect_property.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_healing.h"
#include "client/battle/rules/qv_targets_copy.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

namespace {

using BT = QVCharacterBuffer;
using SI = QVSkillInfo;
using Ch = QVCharacteristicMgr;
using uikit::Localization;

// Seconds, used for the opening wait, the closing wait and the gap after each pass of a two-pass
// status use. A single-pass status use therefore waits at least 2 s in total, a double one 1 + 2 +
// 1 = 4 s.
constexpr float kSkillDelay = 1.0f;
constexpr float kIdleCrossFade = 0.2f;
constexpr float kGiveHpPercent = 0.1f;
constexpr float kFloatingTextFlyTime = 1.2f;
constexpr int32_t kHealingSkillType = 4;
constexpr int32_t kStageCap = 5;  // a stage is raised only while at most this

void Tip(const std::string& text, QVCharacterEntity* about) { QVGameUtils::ShowBattleTips(text, about); }

// Hands back what AddBufferDynamic returns, so a caller can tell from null that nothing was added.
// Psycho Shift relies on this and also uses the helper for a plain status, with value 0.
QVCharacterBuffer* AddStageRaise(QVCharacterEntity* target, int32_t type, QVCharacterEntity* creator, float value) {
  return target->AddBufferDynamic(type, -1, creator, 1, value, false, true,
                                  static_cast<int32_t>(BT::TriggedType::E_NONE));
}

}  // namespace

// Runs one pass of a status skill. The switch does what the configured entries can't express;
// cases that clear `configured` are complete in themselves, while the others go on to add the
// skill's entries to each target.
void QVCommonRangeEntity::ApplyStatusSkillOnce(const QVSkillInfo& used) {
  const QVTargetsCopy targets(m_targetList ? &*m_targetList : nullptr);
  QVCharacterEntity* first = targets.empty() ? nullptr : targets.front();
  bool configured = true;
  switch (used.m_id) {
    case SI::Aromatherapy:
      Tip(Localization::Format("BATTLE_DLG_053", MarkupName()), this);
      // Cures the whole camp rather than the target list, and leaves `configured` set, so
      // configured entries still follow.
      for (QVCharacterEntity* c : QVBattleDataMgr::SharedInstance()->GetInBattleEntityList(m_eCamp))
        if (c) c->RemoveAllExcBuffer();
      break;
    case SI::Acupressure: {
      configured = false;
      if (!first) {
        engine::Debug::LogError("Acupressure without a target, user=" + m_characterName);
        break;
      }
      if (first->IsHaveSubstitute()) {
        Tip(Localization::Format("BATTLE_DLG_116", first->MarkupName()), this);
        break;
      }
      const std::pair<int32_t, int32_t> stages[] = {
          {AttackLevel(), BT::IncreasePhysicalAtkLv},      {DefenseLevel(), BT::IncreasePhysicalDefLv},
          {SpecAttackLevel(), BT::IncreaseSpecialAtkLv},   {SpecDefenseLevel(), BT::IncreaseSpecialDefLv},
          {SpeedLevel(), BT::IncreaseSpeedLv},             {AccuracyLevelValue(), BT::IncreaseHitRateLv},
          {EvasionLevelValue(), BT::IncreaseDodgeLv},
      };
      std::vector<int32_t> candidates;
      // A stage of 5 still qualifies and one of 6 drops out, so the random pick only falls on
      // types that passed this test.
      for (const auto& [stage, type] : stages)
        if (stage <= kStageCap) candidates.push_back(type);
      if (candidates.empty()) {
        Tip(Localization::Format("BATTLE_TIP_0031", MarkupName()), this);
        break;
      }
      // The upper bound is the last index, 6 when all seven types qualify. The empty check above
      // must stay ahead of this, or the bound would be -1.
      const int32_t pick = QVGameUtils::RandomRange(0, static_cast<int32_t>(candidates.size()) - 1);
      AddStageRaise(first, candidates[pick], this, 2);
      break;
    }
    case SI::PsychoShift: {
      configured = false;
      const QVCharacterBuffer* own = HaveExceptionBuffer();
      bool shifted = false;
      if (own) {
        // The type is copied out first, so nothing below depends on the user's own effect once
        // effects start changing.
        const int32_t type = own->GetBuffType();
        for (QVCharacterEntity* target : targets) {
          // Targets that already carry such a status, or have Synchronize, are passed over.
          if (!target || target->HaveExceptionBuffer() || target->GetCharacteristicId() == Ch::Synchronize) continue;
          if (AddStageRaise(target, type, this, 0)) shifted = true;
        }
      }
      // One successful transfer is enough to cure the user. If it had no status, or no target took
      // it, it keeps what it has and only the tip appears.
      if (shifted) {
        RemoveAllExcBuffer();
      } else {
        Tip(Localization::Format("BATTLE_TIP_0033", MarkupName()), this);
      }
      break;
    }
    case SI::PowerTrick:
      configured = false;
      // A toggle: using the skill again while it is on switches it off.
      m_isPowerTrick = !m_isPowerTrick;
      break;
    default:
      break;
  }
  if (!configured) return;
  // Of the use's copy only its id and entries are read here: a copy of this
  // skill held nowhere else just takes the skill's entries back (mostly it
  // still has them). A new copy otherwise, and when the info log wants the
  // copy's lines.
  QVSkillInfo* own = m_currSkillClone.get();
  if (own && own != &used && own->m_id == used.m_id && m_currSkillClone.use_count() == 1 &&
      !engine::Debug::TraceEnabled()) {
    // Restoring the entries matters on a second pass, because the weather step and the rate roll
    // work on this same list. Comparing first saves a list copy when nothing changed.
    if (own->m_buffInfoList != used.m_buffInfoList) own->m_buffInfoList = used.m_buffInfoList;
  } else {
    used.SkillRealCloneInto(m_currSkillClone);
  }
  // Must follow the restore above, which would otherwise overwrite the weather's adjustments, and
  // come before the rates are rolled.
  WeatherMgr::WeatherAffectToSelfBuffer(*m_currSkillClone, this);
  // The use's copy is made anew only by this creature's next use: adding
  // effects leaves it as it is, so its list is applied in place.
  for (QVCharacterEntity* target : targets) {
    if (!target) continue;
    RollBuffRates(m_currSkillClone->m_buffInfoList, false);
    if (!m_currSkillClone->m_buffInfoList.empty()) target->AddBuffListNow(m_currSkillClone->m_buffInfoList, this, 0);
  }
}

engine::Routine QVCommonRangeEntity::DoActiveSkillBuff() {
  co_await engine::WaitForSeconds(kSkillDelay);
  // Read after the opening wait and held in a local, so the later waits keep working with the same
  // skill even if the member changes meanwhile.
  const Skill used = m_currUseSkillInfo;
  if (!used) {
    engine::Debug::LogError("DoActiveSkillBuff without a skill for " + m_characterName);
    EndSkillFlow();
    co_return;
  }
  PlaySkillAnimation(used->m_animName);
  ActiveActiveSkillEffects();
  // Paid before the loop, so a second pass costs no further PP.
  used->ConsumePP(this, TargetsInPlace());
  if (used->m_inActionSoundInfo) DelayToPlaySound(used->m_inActionSoundInfo.get());
  int32_t done = 0;
  int32_t wanted = 1;
  // The copy has to exist before HandleSpeSkill, which is given the copy and not the skill row
  // itself.
  used->SkillRealCloneInto(m_currSkillClone);
  m_currSkillClone->Owner(this);
  HandleSpeSkill(*m_currSkillClone);
  if (IsTriggedSpiritCapture()) wanted = 2;
  while (done < wanted) {
    ++done;
    ApplyStatusSkillOnce(*used);
    if (wanted == 2) co_await engine::WaitForSeconds(kSkillDelay);
  }
  Ch::DoCharacteristicAfterSkillFinished(this, used.get());

  if (ClipWaitNeeded(m_currSkillAnimName)) co_await WaitWhileClipPlays(m_currSkillAnimName);
  PlayAnimation("idle", kIdleCrossFade, true);
  co_await engine::WaitForSeconds(kSkillDelay);
  QVEffectProperty::UnactiveEffList(m_activeSkillEffectList, used->m_id);
  EndSkillFlow();
}

// Works from GetDefaultHp, not current HP. With 300 the plain skills give 150. Skills not listed
// give 0, and SendHealing still writes that 0 into the healing.
float QVCommonRangeEntity::FixedHealingHp(const QVSkillInfo& used) const {
  const float full = static_cast<float>(GetDefaultHp());
  switch (used.m_id) {
    case SI::SoftBoiled:
    case SI::MilkDrink:
    case SI::Recover:
    case SI::SlackOff:
    case SI::SafariSweet:
    case SI::Roost:
      return full / 2;
    case SI::Synthesis:
    case SI::MorningSun:
    case SI::Moonlight:
      // The weather sets the share: with 300 HP, clear sky or strong winds give 150, sunlight 300
      // * 2 / 3 = 200, and rain, sand, hail or fog 75.
      switch (WeatherMgr::GetCurrBattleWeather(this)) {
        case WeatherMgr::BWNONE:
        case WeatherMgr::BWStrongWinds:
          return full / 2;
        case WeatherMgr::BWIntenseSunlight:
        case WeatherMgr::BWExtremelyHarshSunlight:
          return full * 2 / 3;
        case WeatherMgr::BWRain:
        case WeatherMgr::BWSandstorm:
        case WeatherMgr::BWHail:
        case WeatherMgr::BWFog:
        case WeatherMgr::BWHeavyRain:
          return full / 4;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void QVCommonRangeEntity::SendHealing(const LocalDataProto::QVCharacterProfHealingInfo& config, float hp) {
  // One healing object is shared by all the messages, and `hp` is set after creation so it
  // replaces any configured amount. The amount isn't divided: each target's telegram carries the
  // full value.
  std::shared_ptr<QVHealing> healing = QVHealing::Create(config, this, kHealingSkillType);
  healing->m_healingHp = hp;
  for (QVCharacterEntity* target : Targets()) {
    if (!target) continue;
    MyStateMachine::EntityMessageManager::SendMsg(GetId(), target->GetId(),
                                                  static_cast<int32_t>(QVBattleMsgID::E_BT_HEALING_ONCE), healing);
  }
}

engine::Routine QVCommonRangeEntity::DoActiveSkillHealing() {
  float hpToGive = 0;
  int32_t done = 0;
  int32_t wanted = 1;
  co_await engine::WaitForSeconds(kSkillDelay);
  const Skill used = m_currUseSkillInfo;
  if (!used) {
    engine::Debug::LogError("DoActiveSkillHealing without a skill for " + m_characterName);
    EndSkillFlow();
    co_return;
  }
  // A skill row without its healing config heals nothing, at once.
  LocalDataProto::QVCharacterProfHealingInfo config;
  // Copied because the one-for-all branch writes the amount into it; the skill row stays
  // untouched.
  if (used->m_healing) {
    config = *used->m_healing;
  } else {
    engine::Debug::LogError("Healing skill without a healing config, skill=" + std::to_string(used->m_id));
  }
  PlaySkillAnimation(used->m_animName);
  if (IsTriggedSpiritCapture()) wanted = 2;
  while (done < wanted) {
    ++done;
    // Tested on each pass, so a block gained after the first pass stops the second. PP is still
    // spent, and the after-skill characteristic runs here because the break skips the call at the
    // end of the loop.
    if (IsExistBuffer(BT::HealBlock)) {
      used->ConsumePP(this, TargetsInPlace());
      Tip(Localization::Format("BATTLE_TIP_0029", MarkupName()), this);
      Ch::DoCharacteristicAfterSkillFinished(this, used.get());
      break;
    }
    ActiveActiveSkillEffects();
    if (used->m_inActionSoundInfo) DelayToPlaySound(used->m_inActionSoundInfo.get());
    // Copied afresh on each pass, so a second roll starts from the full list. These entries go to
    // the healer, not to the targets.
    std::vector<LocalDataProto::QVCharacterProfBuffInfo> entries = used->m_buffInfoList;
    RollBuffRates(entries, false);
    AddBuffListNow(entries, this, 0);  // the flow's own copy
    co_await engine::WaitForSeconds(config.m_delay);

    if (used->m_eAttackType == static_cast<int32_t>(SI::AttackType::E_HEALING_ONE_FOR_ALL)) {
      // The HP actually given up becomes the heal, so both amounts come from this one return
      // value.
      const float lost = DecCurrHpByPercent(kGiveHpPercent);
      QVBattleScreenView::Get().CreateFloatingText(
          gameObject() ? gameObject()->parent() : nullptr,
          fmt::format("[ff0000]-{}[-]", static_cast<int64_t>(std::nearbyint(lost))), GetFloatingTextPos(),
          kFloatingTextFlyTime);
      config.m_healingHp = lost;
      SendHealing(config, lost);
    } else {
      used->ConsumePP(this, TargetsInPlace());
      hpToGive = FixedHealingHp(*used);
      if (used->m_id == SI::Roost && HasElement(QVVXElementTypes::E_FLYING))
        AddBufferDynamic(BT::Roost, 1, this, 1, 0, false, true, static_cast<int32_t>(BT::TriggedType::E_NONE));
      // The chance is drawn only for holders of the characteristic, since the id is tested first.
      if (GetCharacteristicId() == Ch::BlessingVoice &&
          QVGameUtils::ProbabilityHappend(Ch::GetCharacteristicSpeArg(Ch::BlessingVoice, 0))) {
        Tip(Localization::Format("BATTLE_DLG_1041_1", MarkupName()), this);
        AddStageRaise(this, BT::IncreaseSpecialAtkLv, this, 1);
      }
      SendHealing(config, hpToGive);
    }
    // Waits for the last pass, so the characteristic runs once per use and not once per pass.
    if (done >= wanted) Ch::DoCharacteristicAfterSkillFinished(this, used.get());
  }

  if (ClipWaitNeeded(m_currSkillAnimName)) co_await WaitWhileClipPlays(m_currSkillAnimName);
  PlayAnimation("idle", kIdleCrossFade, true);
  // A zero or negative configured delay, as with a missing config, falls back to 1 s. The effects
  // are switched off only after this wait.
  co_await engine::WaitForSeconds(config.m_delayToDestroy > 0 ? config.m_delayToDestroy : kSkillDelay);
  QVEffectProperty::UnactiveEffList(m_activeSkillEffectList, used->m_id);
  EndSkillFlow();
}
