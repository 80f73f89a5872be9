// A combatant changing without leaving the battle (another creature's form,
// another model, a substitute doll), what it drops when it is switched out,
// what it hands over by Baton Pass, and its reaction to another creature
// fainting or leaving.

#include <cmath>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/flow/qv_lingering_buffers.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_avatar_mgr.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

using BT = QVCharacterBuffer;
using Ch = QVCharacteristicIds;

// Becomes both the current and the maximum PP of a copied skill, so a source skill with 20 PP left
// arrives as 5 of 5.
constexpr int32_t kTransformPP = 5;

// Passed on as they are (turn count kept), in this order.
constexpr int32_t kBatonPassed[] = {BT::Confused,  BT::FocusEnergy, BT::Ingrain,    BT::LeechSeed, BT::PerishSong,
                                    BT::Curse,     BT::GastroAcid,  BT::MindReader, BT::AquaRing,  BT::Embargo,
                                    BT::MagnetRise, BT::PowerTrick, BT::HealBlock,  BT::Foresight};

// Takes the handle by reference so that it is emptied too. Later checks on the handle, like the
// one in DoActionBeChange, then see that no model is left. An empty handle is accepted.
void DestroyModel(engine::Handle<engine::GameObject>& model) {
  if (engine::GameObject* go = model.Get()) engine::Destroy(go);
  model.Reset();
}

}  // namespace

// ---- transform ----

void QVCombatantChange::SetPropertyByTransform(QVCharacterEntity* other) {
  // Checked before any write, so a failed copy leaves the stats, skills and m_isTransform as they
  // were.
  if (!other) {
    engine::Debug::LogError("SetPropertyByTransform: no creature to copy for " + m_characterName);
    return;
  }
  // Just the current values are overwritten. The defaults stay as they are, because
  // ResetToSelfFromTransform restores from them. HP is not part of the copy.
  m_currPhysicalDamage = other->m_currPhysicalDamage;
  m_currMagicalDamage = other->m_currMagicalDamage;
  m_currPhysicalDefend = other->m_currPhysicalDefend;
  m_currMagicalDefend = other->m_currMagicalDefend;
  m_speed = other->m_speed;

  // Five stages are taken over. Accuracy, evasion and VitalLevel keep this combatant's own values,
  // unlike in SetAblityByOtherPlayer.
  AttackLevel(other->AttackLevel());
  DefenseLevel(other->DefenseLevel());
  SpecAttackLevel(other->SpecAttackLevel());
  SpecDefenseLevel(other->SpecDefenseLevel());
  SpeedLevel(other->SpeedLevel());

  // Collected in a separate list and moved in at the end, which replaces the old skills as a
  // whole. Null entries are skipped, so the result can be shorter than the source list.
  std::vector<Skill> copies;
  for (const Skill& skill : other->m_activeSkillInfoList) {
    if (!skill) continue;
    // A clone is needed because the PP values are written next; on a shared skill that would
    // change the source creature's PP as well.
    Skill copy = skill->SkillRealClone();
    copy->m_maxPPVal = kTransformPP;
    copy->m_currPPVal = kTransformPP;
    copies.push_back(std::move(copy));
  }
  m_activeSkillInfoList = std::move(copies);

  m_element1 = other->m_element1;
  m_element2 = other->m_element2;
  m_element3 = other->m_element3;
  SetCurrCharacteristicId(other->GetCharacteristicId());
  m_isTransform = true;
}

// Works from the stored defaults and not from a snapshot taken at the transform, so it can also
// run on a combatant that never transformed, as DoActionBeChange does. It does not remove the
// Transform effect itself.
void QVCombatantChange::ResetToSelfFromTransform() {
  m_currPhysicalDamage = m_defaultPhysicalDamage;
  m_currMagicalDamage = m_defaultMagicalDamage;
  m_currPhysicalDefend = m_defaultPhysicalDefend;
  m_currMagicalDefend = m_defaultMagicalDefend;
  m_speed = m_defaultSpeed;
  m_element1 = m_defaultElement1;
  m_element2 = m_defaultElement2;
  m_element3 = kNoElement;
  DoActiveSkillToDefault();
  // Stages held before the transform are not kept anywhere here, so they do not come back: a
  // copied attack stage of 2 ends at 0.
  ResetAblityLv();
  RecoverAvatar();
  ResetCharacteristicId();
  m_isTransform = false;
}

// Asks the effect list, not m_isTransform, which SetPropertyByTransform sets and
// ResetToSelfFromTransform clears. The two answers can differ while only one of them has been
// updated.
bool QVCombatantChange::IsTransformStatus() const { return IsExistBuffer(BT::Transform); }

// ---- models ----

bool QVCombatantChange::CreateNewAvatar(const std::string& modelName, int32_t isFlash, bool /*isMega*/) {
  // A missing manager and a model that can't be created end the same way: an error is logged,
  // false is returned and the current model stays in place.
  QVAvatarMgr* avatars = QVAvatarMgr::SharedInstance();
  engine::GameObject* model = avatars ? avatars->CreateAvatar(modelName, isFlash, false, false) : nullptr;
  if (!model) {
    engine::Debug::LogError("CreateNewAvatar: no model " + modelName + " for " + m_characterName);
    return false;
  }
  QVCharacterEntity* face = Self();
  model->SetParent(face->gameObject(), false);
  model->transform().localPosition = {};
  // The two camps are turned in opposite directions, 90 degrees for the enemy and -90 for the
  // other.
  model->transform().SetLocalEulerAngles({0.0f, m_eCamp == CampType::E_ENEMY ? 90.0f : -90.0f, 0.0f});
  // The name decides which handle keeps the model. With separate handles a doll can stand in front
  // of a transform model, and the latter is still there when the doll goes.
  if (modelName == kSubstituteModel) face->m_SubstituteAvatar = model;
  else face->m_TransformAvater = model;
  face->m_avatar = model;
  face->InitCom(true);
  return true;
}

bool QVCombatantChange::CreateNewAvatarForIllusion(const std::string& modelName, int32_t isFlash) {
  m_isNewAvatarByIllusion = true;
  return CreateNewAvatar(modelName, isFlash);
}

// Does nothing unless an illusion model was requested, so a second call has no effect.
// RecoverAvatar clears the flag too, so either way back ends the illusion.
void QVCombatantChange::RecoverAvatarForIllusion() {
  if (!m_isNewAvatarByIllusion) return;
  m_isNewAvatarByIllusion = false;
  RecoverAvatar();
}

void QVCombatantChange::RecoverAvatar() {
  m_isNewAvatarByIllusion = false;
  QVCharacterEntity* face = Self();
  // The own model becomes m_avatar before the two replacement models are destroyed below, so
  // m_avatar does not keep pointing at one of them.
  if (engine::GameObject* own = face->m_RealAvatar.Get()) {
    own->SetActive(true);
    face->m_avatar = face->m_RealAvatar;
  }
  face->InitCom(true);
  face->Hide(false);
  DestroyModel(face->m_SubstituteAvatar);
  DestroyModel(face->m_TransformAvater);
  face->PlayAnimation("idle", 0.2f, true);
}

// The transform model is chosen only if both the model and the Transform effect exist; otherwise
// the own model is used. Nothing is destroyed here, so the caller can free the doll after the
// switch.
void QVCombatantChange::ShowOwnOrTransformModel() {
  QVCharacterEntity* face = Self();
  engine::GameObject* transform = face->m_TransformAvater.Get();
  face->m_avatar = transform && IsExistBuffer(BT::Transform) ? face->m_TransformAvater : face->m_RealAvatar;
  face->InitCom(true);
  face->Hide(false);
}

void QVCombatantChange::RecoverSubstituteAvatar() {
  ShowOwnOrTransformModel();
  DestroyModel(Self()->m_SubstituteAvatar);
  Self()->PlayAnimation("idle", 0.2f, true);
}

// ---- switching out ----

void QVCombatantChange::DoActionBeChange() {
  // Either sign is enough, so a doll model whose effect has already gone is still removed.
  if (IsHaveSubstitute() || Self()->m_SubstituteAvatar) RecoverSubstituteAvatar();
  ResetToSelfFromTransform();
  ResetAblityLv();
  m_isPursuited = false;
  DoActiveSkillToDefault();
  m_currUseSkillInfo.reset();
  m_LastProtectBufferRate = 1;
  m_element1 = m_defaultElement1;
  m_element2 = m_defaultElement2;
  m_element3 = kNoElement;
  m_historySkillList.clear();
  // Comes after ResetToSelfFromTransform, so the combatant has its own characteristic back by the
  // time the blockade is handled.
  QVCharacteristicMgr::HandleStrategicBlockadeLevelProc(Self());
}

void QVCombatantChange::ChangePetHandleBuff(QVCharacterEntity* incoming, const QVCombatantList& enemies) {
  // Without a successor the effects on the enemies are left alone, and only the healing below can
  // still happen.
  if (incoming) {
    for (QVCharacterEntity* enemy : enemies) {
      if (!enemy) continue;
      // Types are noted first and removed after the loop, because removing an effect inside it
      // would change the list being walked.
      std::vector<int32_t> dropped;
      for (const auto& buffer : enemy->BufferList()) {
        if (!buffer || buffer->m_creator != Self()) continue;
        const int32_t type = buffer->GetBuffType();
        // The seed stays on the enemy and gets the successor as its creator, while the two
        // trapping effects end with the creature that made them.
        if (type == BT::LeechSeed) buffer->m_creator = incoming;
        else if (type == BT::PartiallyTrapped || type == BT::MeanLook) dropped.push_back(type);
      }
      for (int32_t type : dropped) enemy->RemoveBuffer(type);
    }
  }
  // The heal is cut to a whole number: full HP of 100 gives 33, so 50 becomes 83. A fainted
  // creature at 0 gets nothing.
  if (GetCurrHp() != 0 && GetCharacteristicId() == Ch::Regenerator)
    AddCurrHp(static_cast<int64_t>(static_cast<float>(GetDefaultHp()) * 0.333f), true, true, true);
}

// ---- Baton Pass ----

void QVCombatantChange::PassStatusByBatonPassSkill(QVCharacterEntity* leaving) {
  QVCharacterEntity* face = Self();
  // This object is the receiver. Passing to itself is refused, since the copies would be added to
  // the very creature they are read from.
  if (!leaving || leaving == face) {
    engine::Debug::LogError("PassStatusByBatonPassSkill: no creature passing to " + m_characterName);
    return;
  }
  // Accepts null, so the callers need not check whether the leaving creature has the effect. The
  // original creator is kept, and the turn count is written afterwards because the effect is added
  // with 0.
  auto copy = [face](const QVCharacterBuffer* from) {
    if (!from) return;
    const QVCharacterBuffer::Info info = QVCharacterBuffer::CreateInfo(from->GetInfo());
    if (QVCharacterBuffer* added = face->AddBufferInner(info, from->m_creator, 0))
      added->SetExistTurnCount(from->m_turnCount);
  };
  for (int32_t type : kBatonPassed) copy(leaving->FindBuffer(type));
  // It is the receiver that must be asleep here, not the creature that leaves.
  if (IsExistBuffer(BT::Sleep)) copy(leaving->FindBuffer(BT::BadDreams));
  if (const QVCharacterBuffer* doll = leaving->FindBuffer(BT::Substitute)) {
    face->Hide(true);
    copy(doll);
    CreateNewAvatar(kSubstituteModel, 0);
    m_substituteHp = leaving->m_substituteHp;
    copy(doll);  // the same effect again restarts it
  }
  copy(leaving->FindBuffer(BT::Minimize));
  // A fainted creature passes no Wish. The old effect is not removed here but has IsAddHp switched
  // off, and the new one names the leaving creature as its creator.
  if (auto* wish = dynamic_cast<QVWishBuffer*>(leaving->FindBuffer(BT::Wish)); wish && leaving->GetCurrHp() > 0) {
    wish->IsAddHp(false);
    face->AddBufferDynamic(BT::Wish, 0, leaving, 1, 0, false, true, static_cast<int32_t>(BT::TriggedType::E_NONE));
  }
  // Runs last, so the stages end up equal to those of the leaving creature whatever the added
  // effects did to them.
  SetAblityByOtherPlayer(leaving);
}

void QVCombatantChange::SetAblityByOtherPlayer(const QVCharacterEntity* other) {
  if (!other) return;
  AttackLevel(other->AttackLevel());
  SpecAttackLevel(other->SpecAttackLevel());
  DefenseLevel(other->DefenseLevel());
  SpecDefenseLevel(other->SpecDefenseLevel());
  SpeedLevel(other->SpeedLevel());
  AccuracyLevelValue(other->AccuracyLevelValue());
  EvasionLevelValue(other->EvasionLevelValue());
  VitalLevel(other->VitalLevel());
}

// ---- others fainting or leaving ----

void QVCharacterEntity::SomeOneDownOrDead(QVCharacterEntity* creature) {
  if (!creature) return;
  // The creator has to match: an attraction caused by one creature survives when a different one
  // leaves.
  for (int32_t type : {static_cast<int32_t>(BT::Attract), static_cast<int32_t>(BT::CantEscape)}) {
    if (const QVCharacterBuffer* buffer = FindBuffer(type); buffer && buffer->m_creator == creature) RemoveBuffer(type);
  }
}

// ---- weather ----

void QVCharacterEntity::WeatherChangeProc(int32_t currWeather, int32_t realWeather, int32_t lastWeather,
                                          int32_t /*duration*/) {
  // Whether anything changed is judged by currWeather, but the reaction below follows realWeather.
  // A repeat of the same weather gives neither a tip nor a thaw.
  if (currWeather == lastWeather) return;
  const int32_t ability = GetCharacteristicId();
  auto tip = [this](const char* key) {
    QVGameUtils::ShowBattleTips(uikit::Localization::Format(key, MarkupName()), nullptr);
  };
  switch (realWeather) {
    case WeatherMgr::BWIntenseSunlight:
    case WeatherMgr::BWExtremelyHarshSunlight:
      if (ability == Ch::Chlorophyll) tip("BATTLE_DLG_094");
      else if (ability == Ch::FlowerGift) tip("BATTLE_DLG_132");
      // Every combatant hears the change, so each thaws itself.
      if (IsExistBuffer(BT::Freeze)) RemoveBuffer(static_cast<int32_t>(BT::Freeze));
      break;
    case WeatherMgr::BWRain:
    case WeatherMgr::BWHeavyRain:
      if (ability == Ch::SwiftSwim) tip("BATTLE_DLG_093");
      break;
    case WeatherMgr::BWSandstorm:
      if (ability == Ch::SandRush) tip("BATTLE_DLG_222");
      break;
    default:
      break;
  }
}
