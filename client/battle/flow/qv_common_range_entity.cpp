// The attacking flow of a chosen skill: dispatch by effect type, wind-up,
// the decision whether the skill strikes this turn, the volley, the waits on
// the clip and the finish.

#include "client/battle/flow/qv_common_range_entity.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "client/battle/flow/qv_attack_cntx.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/flow/qv_effect_property.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/flow/qv_screen_news.h"
#include "client/battle/rules/qv_instance_info.h"
#include "client/battle/rules/qv_real_pvp_layout.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

namespace {

using BT = QVCharacterBuffer;
using SI = QVSkillInfo;
using Ch = QVCharacteristicMgr;
using Elem = QVVXElementTypes;
using uikit::Localization;

constexpr float kTurningWindUp = 0.5f;
constexpr float kWindUp = 0.7f;
constexpr float kNoTargetDelay = 1.8f;
constexpr float kIdleCrossFade = 0.2f;
constexpr int32_t kEmojiAnger = 4;
const std::string kNoClip;
// Made before any ask: asking costs no first-use check.
const QVCombatantList kNoTargets;

// The skill clips by index, and for each the clips tried in order when the
// model lacks it.
constexpr std::array<std::string_view, 8> kSkillClips = {"hit",  "crash", "wing",    "tail",
                                                         "gush", "snarl", "buffact", "debuffact"};
constexpr std::array<std::array<std::string_view, 8>, 8> kClipFallbacks = {{
    {"hit", "wing", "crash", "debuffact", "buffact", "snarl", "gush", "tail"},
    {"crash", "hit", "wing", "debuffact", "buffact", "snarl", "gush", "tail"},
    {"wing", "hit", "crash", "debuffact", "buffact", "snarl", "gush", "tail"},
    {"tail", "debuffact", "buffact", "snarl", "gush", "wing", "crash", "hit"},
    {"gush", "debuffact", "buffact", "snarl", "tail", "wing", "crash", "hit"},
    {"snarl", "debuffact", "buffact", "gush", "tail", "wing", "crash", "hit"},
    {"buffact", "debuffact", "snarl", "gush", "tail", "wing", "crash", "hit"},
    {"debuffact", "buffact", "snarl", "gush", "tail", "wing", "crash", "hit"},
}};

bool IsChargingSkill(const QVSkillInfo& skill) { return skill.HasMode(SI::MoveMode::E_FOCUS_ENERGY_ATK); }

}  // namespace

void QVCommonRangeEntity::Init() { QVCharacterEntity::Init(); }

[[gnu::hot]] void QVCommonRangeEntity::ActiveSkillStateEnter() {
  QVCharacterEntity::ActiveSkillStateEnter();
  // A flow left from an earlier use must not act on this one.
  StopCoroutine("DoActiveSkillAttack");
  StopCoroutine("DoActiveSkillBuff");
  StopCoroutine("DoActiveSkillHealing");
  StopCoroutine("ASAttackFinished");
  const Skill& skill = m_currUseSkillInfo;
  if (!skill) {
    engine::Debug::LogError("ActiveSkillStateEnter without a skill for " + m_characterName);
  } else if (skill->m_eEffectType == static_cast<int32_t>(SI::EffectType::E_BUFF) ||
             skill->m_eEffectType == static_cast<int32_t>(SI::EffectType::E_DEBUFF)) {
    StartCoroutine("DoActiveSkillBuff", DoActiveSkillBuff());
    return;
  } else if (skill->m_eEffectType == static_cast<int32_t>(SI::EffectType::E_HEALING)) {
    StartCoroutine("DoActiveSkillHealing", DoActiveSkillHealing());
    return;
  } else if (F_GetTargetListCount() > 0) {
    m_attackRoutine = StartCoroutine("DoActiveSkillAttack", DoActiveSkillAttack());
    return;
  }
  ClearTargetList();
  ChangeToIdleStateAfter(kNoTargetDelay);
}

void QVCommonRangeEntity::ActiveSkillStateExecute() { QVCharacterEntity::ActiveSkillStateExecute(); }
void QVCommonRangeEntity::ActiveSkillStateExit() { QVCharacterEntity::ActiveSkillStateExit(); }
bool QVCommonRangeEntity::ActiveSkillStateOnMessage(const Telegram& telegram) {
  return QVCharacterEntity::ActiveSkillStateOnMessage(telegram);
}

QVCombatantList QVCommonRangeEntity::Targets() const {
  return m_targetList ? *m_targetList : QVCombatantList{};
}

const QVCombatantList& QVCommonRangeEntity::TargetsInPlace() const {
  return m_targetList ? *m_targetList : kNoTargets;
}

void QVCommonRangeEntity::RollBuffRates(std::vector<LocalDataProto::QVCharacterProfBuffInfo>& entries,
                                        bool shareOneRoll) {
  if (entries.empty()) return;
  const float shared = shareOneRoll ? static_cast<float>(QVGameUtils::RandomRange(0, 100)) * 0.01f : 0.0f;
  for (auto& entry : entries)
    entry.m_rate = shareOneRoll ? shared : static_cast<float>(QVGameUtils::RandomRange(0, 100)) * 0.01f;
}

engine::Routine QVCommonRangeEntity::TurnToFirstTarget() {
  QVCharacterEntity* target = F_GetTargetListCount() > 0 ? (*m_targetList)[0] : nullptr;
  if (!target) co_return;
  const float yaw = QVRealPvpLayout::GetRoyalPvpRotateY(GetDefaultAvatarRotationY(), target->GetDefaultAvatarRotationY());
  if (QVBattleDataMgr::SharedInstance()->GetCurrInstanceType() == QVInstanceType::E_PVP_ROYAL) {
    SetEffectRootRotation(yaw);
  } else if (m_playerEntity && target->GetPlayerEntity()) {
    SetTeamPvpEffRootRotation(QVRealPvpLayout::GetTeamPvpEffRotate(
        m_playerEntity->m_posIndex, target->GetPlayerEntity()->m_posIndex, m_effRotationY));
  }
  co_await RotateAvatarTowards(yaw);
}

[[gnu::hot]] engine::Routine QVCommonRangeEntity::DoActiveSkillAttack() {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  const QVInstanceType kind = store->GetCurrInstanceType();
  const bool turns = kind == QVInstanceType::E_PVP_ROYAL || kind == QVInstanceType::E_PVP_MULTY ||
                     kind == QVInstanceType::E_PVE_DOUBLE;
  if (turns && F_GetTargetListCount() == 1) {
    co_await engine::WaitForSeconds(kTurningWindUp);
    co_await TurnToFirstTarget();
  } else {
    co_await engine::WaitForSeconds(kWindUp);
  }

  // Wind-up.
  const Skill used = m_currUseSkillInfo;
  if (!used) {
    engine::Debug::LogError("DoActiveSkillAttack without a skill for " + m_characterName);
    EndSkillFlow();
    co_return;
  }
  SetEmoji(kEmojiAnger);
  used->SkillRealCloneInto(m_currSkillClone);
  const Skill clone = m_currSkillClone;
  Ch::PreRealAttackCharacteristicProc(clone.get(), this);
  const std::string* animName = &kNoClip;  // the clip PreRealAttack picks, a name of the copy
  RollBuffRates(clone->m_buffInfoList, clone->m_id == SI::OminousWind || clone->m_id == SI::SilverWind);
  if (IsExistBuffer(BT::Electrify)) clone->m_elementType = Elem::E_ELECTRIC;
  if (IsExistBuffer(BT::ContinuousSkill) && SI::IsContinuousSkill(clone->m_id)) used->NoComsumePPValue(true);
  m_echoedVoiceCount = clone->m_id == SI::EchoedVoice ? m_echoedVoiceCount + 1 : 0;

  const bool isAttack = PreRealAttack(animName, *clone);
  DelayToPlaySound(isAttack ? clone->m_inActionSoundInfo.get() : clone->m_preActionSoundInfo.get());
  PlaySkillAnimation(*animName);
  if (isAttack) AnnounceBigSkill(*this, *used, m_currSkillAnimName);

  if (used->NoComsumePPValue()) {
    used->NoComsumePPValue(false);
  } else if (!IsChargingSkill(*used)) {
    used->ConsumePP(this, TargetsInPlace());
  } else if (HaveEnegryChargeBuffer() || clone->m_mustConsumePPForFocusCharge) {
    // A charge started this turn, or a rule that makes the release pay.
    clone->m_mustConsumePPForFocusCharge = false;
    used->ConsumePP(this, TargetsInPlace());
  }

  bool isTargetDead = false;
  const bool fired = isAttack && FireVolley(isTargetDead, nullptr);

  if (ClipWaitNeeded(m_currSkillAnimName)) co_await WaitWhileClipPlays(m_currSkillAnimName);

  if (IsChargingSkill(*clone) || clone->m_id == SI::Bide) {
    if (isAttack) {
      if (m_animation) PlayAnimation("idle", kIdleCrossFade, true);
    } else {
      SkillShowTips(*clone);
      EndSkillFlow();
    }
  } else if (m_animation) {
    PlayAnimation("idle", kIdleCrossFade, true);
  }

  if (isTargetDead) {
    ASBulletDestroyCallBack(nullptr);
    co_return;  // stopped: nothing may run past this point
  }
  if (clone->m_bulletList.empty() || !isAttack || !fired) {
    if (!m_activeSkillEffectList.empty()) QVEffectProperty::UnactiveEffList(m_activeSkillEffectList, clone->m_id);
    co_await engine::NextFrame();
    EndSkillFlow();
    ResetEmoji();
    co_return;
  }
  // The last projectile's destroy callback carries on with the finish.
  ResetEmoji();
}

void QVCommonRangeEntity::StoreDelayedHit(QVSkillInfo& skill) {
  const QVCombatantList targets = Targets();
  QVCharacterEntity* first = targets.empty() ? nullptr : targets.front();
  const bool ignoreStages = first && first->GetCharacteristicId() == Ch::Unaware &&
                            !Ch::IsUserExistMoldBreakerType(this) && !SI::IsIgnoreBeHitterCharacteristic(skill.m_id);
  const std::shared_ptr<QVSkillInfo> shot =
      m_currSkillClone.get() == &skill ? m_currSkillClone : std::shared_ptr<QVSkillInfo>(skill.SkillRealClone());
  QVBullet::Info record;
  if (skill.m_bulletList.empty()) {
    engine::Debug::LogError("Delayed hit without a projectile entry, skill=" + std::to_string(skill.m_id));
    record.SetInfo(LocalDataProto::QVCharacterProfBulletInfo{}, shot, this);
  } else {
    record.SetInfo(skill.m_bulletList.Share(0), shot, this);
  }
  record.m_owner = this;
  record.SetTargetEntity(nullptr);
  record.m_prof.m_speed = 0;
  record.m_isHitVitalpart = false;
  record.m_prof.m_damage = static_cast<float>(
      GetCurrDamage(record.m_prof.m_elementType, record.m_prof.m_isPhysical, false, ignoreStages));
  if (first) {
    record.m_isHit = first->GetBulletCanHitMe(record);
    if (record.m_isHit) {
      QVAttackCntx cntx = QVAttackCntx::Create(record, first);
      record.m_finalDamage = QVBattleDataMgr::CalcDamage(cntx, record.m_tipStr);
      record.m_tipAbout = cntx.m_tipAbout;
      record.m_isRestrained = cntx.m_isRestrained;
    }
  }
  record.m_guid = m_bulletGuid;
  if (m_playerEntity) m_playerEntity->AddBufferList(skill.m_buffInfoList, this, this, std::any(record));
}

bool QVCommonRangeEntity::ChargeTurn(QVSkillInfo& skill) {
  ActiveActiveSkillEffects(true);
  AddBufferList(skill.m_buffInfoList, this, 0);
  return false;
}

[[gnu::hot]] bool QVCommonRangeEntity::PreRealAttack(const std::string*& animName, QVSkillInfo& skill) {
  const int32_t id = skill.m_id;
  if (id == SI::DoomDesire || id == SI::FutureSight) {
    animName = &skill.m_animName;
    const QVCombatantList targets = Targets();
    if (!targets.empty() && targets.front() && targets.front()->IsExistBuffer(BT::Protect)) {
      QVGameUtils::ShowBattleTips(Localization::Format("BATTLE_DLG_052"), this);
    } else {
      StoreDelayedHit(skill);
    }
    if (m_currUseSkillInfo) m_currUseSkillInfo->ConsumePP(this, targets);
    return false;
  }

  if (IsChargingSkill(skill)) {
    bool charged = HaveEnegryChargeBuffer();
    const WeatherMgr::BattleWeatherType weather = WeatherMgr::GetCurrBattleWeather(this);
    if ((id == SI::SolarBeam || id == SI::SolarBlade) && weather == WeatherMgr::BWExtremelyHarshSunlight)
      charged = true;
    const int32_t ability = GetCharacteristicId();
    if (ability == Ch::Photosynthesis &&
        (weather == WeatherMgr::BWExtremelyHarshSunlight || weather == WeatherMgr::BWIntenseSunlight)) {
      QVGameUtils::ShowBattleTips(Localization::Format("BATTLE_DLG_1095_1", MarkupName()), this);
      charged = true;
    }
    if (ability == Ch::NewForestPower && skill.m_elementType == Elem::E_GRASS) {
      skill.m_mustConsumePPForFocusCharge = true;
      QVGameUtils::ShowBattleTips(Localization::Format("BATTLE_DLG_1145_2", MarkupName()), this);
      charged = true;
    }
    if (charged || WeatherMgr::WeatherAffectFocusEnegrySkill(skill)) {
      animName = &skill.m_animName;
      ActiveActiveSkillEffects();
      for (int32_t type : {BT::EnergyCharge, BT::Dig, BT::Dive, BT::Fly, BT::ShadowForce}) RemoveBuffer(type);
      return true;
    }
    animName = skill.m_preAnimName.empty() ? &skill.m_animName : &skill.m_preAnimName;
    return ChargeTurn(skill);
  }

  if (id == SI::Bide) {
    QVCharacterBuffer* bide = FindBuffer(BT::Bide);
    if (bide && bide->m_oldTurn + 1 == QVBattleDataMgr::m_staTurnCount) {
      animName = &skill.m_preAnimName;
      QVGameUtils::ShowBattleTips(Localization::Format("BATTLE_DLG_10027", MarkupName()), this);
      ActiveActiveSkillEffects(true);
      return false;
    }
    if (bide) {
      ActiveActiveSkillEffects();
      animName = &skill.m_animName;
      // The last creature that hurt it in the storing turn, else the turn before.
      const int32_t round = bide->m_oldTurn + 1;
      QVCharacterEntity* striker = nullptr;
      bool found = false;
      for (const Injury& injury : m_injuryList) {
        if (injury.Round == round) {
          striker = injury.m_attacker;
          found = true;
        }
      }
      if (!found) {
        for (const Injury& injury : m_injuryList) {
          if (injury.Round + 1 == round) {
            striker = injury.m_attacker;
            found = true;
          }
        }
      }
      if (found) SetTargetList(EntityList{striker});
      return true;
    }
    animName = &skill.m_preAnimName;
    return ChargeTurn(skill);
  }

  // The effects show where they were made; the target's place is not asked.
  ActiveActiveSkillEffects();
  animName = &skill.m_animName;
  if (id == SI::Rest) RemoveAllExcBuffer();
  // Without effects of its own the weather has none to change and none is added.
  if (!skill.m_buffInfoList.empty() && SkillNeedAddBufferToSelf(skill)) {
    WeatherMgr::WeatherAffectToSelfBuffer(skill, this);
    AddBufferList(skill.m_buffInfoList, this, 0);
  }
  return true;
}

[[gnu::hot]] void QVCommonRangeEntity::ASBulletDestroyCallBack(QVBullet* bullet) {
  StopCoroutine(std::exchange(m_attackRoutine, {}));
  std::optional<LandedShot> info;
  if (bullet) {
    const QVBullet::Info& record = bullet->GetInfo();
    info = LandedShot{record.m_isMiss, record.m_orgTargetEntity, record.m_targetEntity};
  }
  // On an inactive or ending object the routine's failed start is logged
  // and nothing of the finish runs.
  if (!CanStartRoutines()) {
    StartCoroutine("ASAttackFinished", ASAttackFinished(info, m_currUseSkillInfo, true));
    return;
  }
  // The finish up to the clip's wait runs here, as a routine's first step
  // would; a routine is started only for a wait. Nothing before the wait
  // stops this user's flows or ends its object (the after-skill abilities
  // raise enemies' stats; Memento's faint ends the finish).
  const Skill used = m_currUseSkillInfo;
  if (!used) return;
  const std::uint64_t startedBefore = engine::Engine::Counters().routinesStarted;
  Ch::DoCharacteristicAfterSkillFinished(this, used.get());
  if (used->m_id == SI::Memento) {
    // The fainting flow takes over from here.
    SetCurrHp(0, true, true);
    return;
  }
  // No routine began since: the wait would be the routine's own, else a
  // child's (whose start on an inactive object is logged).
  const bool ownWait = engine::Engine::Counters().routinesStarted == startedBefore;
  if (ownWait ? ClipSecondsLeft(m_currSkillAnimName).has_value() : ClipWaitNeeded(m_currSkillAnimName)) {
    StartCoroutine("ASAttackFinished", ASAttackFinished(std::move(info), used, ownWait));
    return;
  }
  FinishAttack(info, *used);
}

engine::Routine QVCommonRangeEntity::ASAttackFinished(std::optional<LandedShot> info, Skill used, bool ownWait) {
  if (!used) co_return;
  if (ownWait) {
    // A wait of its own resumes it where a second routine would.
    const std::string clip = m_currSkillAnimName;
    while (const std::optional<double> left = ClipSecondsLeft(clip)) {
      if (*left > 0) {
        co_await engine::WaitForSeconds(static_cast<float>(*left));
      } else {
        co_await engine::NextFrame();
      }
    }
  } else if (ClipWaitNeeded(m_currSkillAnimName)) {
    co_await WaitWhileClipPlays(m_currSkillAnimName);
  }
  FinishAttack(info, *used);
}

[[gnu::hot]] void QVCommonRangeEntity::FinishAttack(const std::optional<LandedShot>& info, const QVSkillInfo& used) {
  // A model without clips has nothing to play or to ask.
  if (m_animation && !AnimationIsPlaying("idle")) PlayAnimation("idle", kIdleCrossFade, true);
  ResetEmoji();

  if (!m_activeSkillEffectList.empty()) QVEffectProperty::UnactiveEffList(m_activeSkillEffectList, used.m_id);
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  if (info && !info->m_isMiss && !IsDead() && !store->IsRealPvp()) {
    QVCharacterEntity* leaving = nullptr;
    if (used.m_id == SI::U_turn || used.m_id == SI::VoltSwitch) {
      leaving = this;
    } else if (used.m_id == SI::PartingShot) {
      // A reflected Parting Shot sends away the creature it was aimed at.
      QVCharacterEntity* aimed = info->m_orgTargetEntity;
      const bool reflected = aimed && (info->m_targetEntity == this || aimed->IsExistBuffer(BT::MagicCoat));
      leaving = reflected ? aimed : this;
    }
    if (leaving) store->AutoChangeCharacterBySkill(leaving->GetCampType(), leaving);
  }
  EndSkillFlow();
}

bool QVCommonRangeEntity::IsTriggedSpiritCapture() {
  if (GetCharacteristicId() != Ch::SpiritCapture || !m_currUseSkillInfo ||
      m_currUseSkillInfo->m_classType != static_cast<int32_t>(SI::ClassType::E_STATUS))
    return false;
  // The holder's roll out of line: most users hold another ability.
  return [this] [[gnu::noinline]] () {
    if (!QVGameUtils::ProbabilityHappend(Ch::GetCharacteristicSpeArg(Ch::SpiritCapture, 0))) return false;
    engine::Debug::Trace("SpiritCapture name=" + m_characterName);
    QVGameUtils::ShowBattleTips(Localization::Format("BATTLE_DLG_1043", MarkupName()), this);
    return true;
  }();
}

void QVCommonRangeEntity::PlaySkillAnimation(const std::string& name) {
  m_currSkillAnimName = name;
  QVAnimation* animation = m_animation.Get();
  if (!animation) return;
  const auto row = std::find(kSkillClips.begin(), kSkillClips.end(), std::string_view(name));
  if (row == kSkillClips.end()) {
    // Models named their own clips come here on every action: the line is
    // built in a buffer kept from one call to the next, the fixed words as a
    // constant, out of line.
    [&name] [[gnu::noinline]] () {
      constexpr std::string_view kWrong = "PlaySkillAnimation, Wrong name=";
      static std::string line;
      const size_t size = kWrong.size() + name.size();
      if (line.size() < size) line.resize(size);
      std::memcpy(line.data(), kWrong.data(), kWrong.size());
      std::memcpy(line.data() + kWrong.size(), name.data(), name.size());
      engine::Debug::LogError(std::string_view(line.data(), size));
    }();
  } else {
    for (std::string_view clip : kClipFallbacks[static_cast<size_t>(row - kSkillClips.begin())]) {
      if (animation->HasClip(clip)) {
        m_currSkillAnimName.assign(clip);
        break;
      }
    }
  }
  PlayAnimation(m_currSkillAnimName, kIdleCrossFade, false);
}

void QVCommonRangeEntity::SkillShowTips(const QVSkillInfo& skill) {
  struct Row {
    int32_t skillId;
    const char* key;
  };
  static constexpr Row kTips[] = {
      {SI::SkullBash, "BATTLE_DLG_10006"}, {SI::SolarBeam, "BATTLE_DLG_10007"}, {SI::RazorWind, "BATTLE_DLG_10028"},
      {SI::Fly, "BATTLE_DLG_10025"},       {SI::Dig, "BATTLE_DLG_10024"},       {SI::SkyAttack, "BATTLE_DLG_10026"},
      {SI::Dive, "BATTLE_DLG_10036"},
  };
  for (const Row& row : kTips) {
    if (row.skillId == skill.m_id) {
      QVGameUtils::ShowBattleTips(Localization::Format(row.key, MarkupName()), this);
      return;
    }
  }
}

void QVCommonRangeEntity::ActiveActiveSkillEffects(bool isPreEffect) {
  if (m_activeSkillEffectList.empty()) return;  // most models bring none
  const int32_t id = m_currUseSkillInfo ? m_currUseSkillInfo->m_id : 0;
  if (m_eCamp == CampType::E_PLAYER) {
    QVEffectProperty::ActiveEffListLeft(m_activeSkillEffectList, true, id, isPreEffect);
  } else {
    QVEffectProperty::ActiveEffListRight(m_activeSkillEffectList, true, id, isPreEffect);
  }
}

// The end of a flow: a creature that fainted during its own skill (recoil,
// a drain) stays in the dead state instead of going through idle into a
// second faint, and one already back in idle is not entered again.
void QVCommonRangeEntity::EndSkillFlow() {
  if (m_stateMachine.CurrStateEquals(StateInstance<QVCharacterEntity_DeadState>())) return;
  if (m_stateMachine.CurrStateEquals(StateInstance<QVCharacterEntity_IdleState>())) return;
  ChangeToIdleState();
}

void QVCommonRangeEntity::DelayToChangeToIdle() {
  ChangeToIdleState();
  QVBattleDataMgr::SharedInstance()->RemoveAttackerQueueByEntity(this);
}
