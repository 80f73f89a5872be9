// Fainting: what happens at once when a combatant faints (faint effects of
// abilities and held items, battle bookkeeping, releasing the creatures it
// traps, clearing its status effects) and its departure from the stage over
// about eight seconds. Also the Beast Boost raise and Grudge's PP drain.

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;

namespace {

constexpr const char* kPlayerFaintEffect = "Effects/Common/VX_Eff_ZumiBall_08";
constexpr const char* kEnemyFaintEffect = "Effects/Common/VX_Eff_ZumiBall/VX_Eff_ZumiBall_03";
constexpr const char* kFadeShader = "VN/Transparent/SimpleAlphaZon";
// Compared with a combatant's elements through IsContainElementType, so it has to stay equal to
// the Grass id used there.
constexpr int32_t kElementGrass = 11;
constexpr int32_t kEmojiPain = 1;
constexpr int32_t kSlotStateDead = 2;

// Every living opponent without Grass gets Leech Seed from `source`; with
// `tipKey` each opponent's name is shown first.
void SeedNonGrassEnemies(QVCharacterEntity* source, const char* tipKey) {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  for (QVCharacterEntity* enemy : store->GetFightingEnemyList(source->GetBattleIndex(), false)) {
    if (!enemy) continue;
    if (tipKey) QVGameUtils::ShowBattleTips(uikit::Localization::Format(tipKey, enemy->MarkupName()), nullptr);
    if (!enemy->IsContainElementType(kElementGrass))
      enemy->AddBufferDynamic(BT::LeechSeed, -1, source, 1, 0, false, true,
                              static_cast<int32_t>(BT::TriggedType::E_NONE));
  }
}

// Renderer handles that no longer resolve are skipped, so the departure routine can still call
// this after a wait during which a renderer went away.
void SetMaterialsColour(const std::vector<engine::Handle<QVRenderer>>& renderers, std::array<float, 4> colour) {
  for (const auto& r : renderers)
    if (QVRenderer* renderer = r.Get())
      for (QVMaterial& m : renderer->materials) m.color = colour;
}

}  // namespace

// Runs the faint effects that need the combatant still in play, then enters the dead state.
// Seeding has to come first: it looks up opponents by this combatant's battle index and passes it
// as the source, while DeadStateEnter takes it off the entity list and clears its status effects.
// Ability and held item are tested separately, so a combatant with both goes through the opponents
// twice.
void QVCharacterEntity::ChangeToDeadState() {
  if (engine::Debug::TraceEnabled())
    engine::Debug::Trace("frame=" + std::to_string(engine::Time::frameCount()) + " ChangeToDeadState name=" +
                       m_characterName);
  if (GetCharacteristicId() == Ch::Parasite) SeedNonGrassEnemies(this, "BATTLE_DLG_1050_1");
  if (GetEquipmentType() == QVItem::INFINITY_LEECH) {
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_EQ_00055", MarkupName()), nullptr);
    SeedNonGrassEnemies(this, nullptr);
  }
  QVCharacteristicMgr::HandleStrategicBlockadeLevelProc(this);
  m_stateMachine.ChangeState(StateInstance<QVCharacterEntity_DeadState>());
}

void QVCharacterEntity::DeadStateEnter() {
  // Set before the other steps because BeHitted and SetCurrHp compare against E_DEAD; a change of
  // HP during the steps below then cannot start a second faint.
  SetBattleState(QVEntityBattleState::E_DEAD);
  if (engine::GameObject* shadow = m_shadow.Get()) shadow->SetActive(false);
  // Both tests read the status effects, so they must stay ahead of ClearAllBuffers; after it
  // neither effect would be found and the undoing would be skipped.
  if (IsExistBuffer(BT::Substitute)) RecoverSubstituteAvatar();
  if (IsExistBuffer(BT::Transform)) ResetToSelfFromTransform();
  QVModelUtils::PlayAnimation(m_animation.Get(), "dead", 0.2f, false, 1);
  SetEmoji(kEmojiPain);
  if (m_playerEntity) m_playerEntity->AddDeadInfo(this, QVBattleDataMgr::m_staTurnCount);
  QVBattleDataMgr::SharedInstance()->RemoveAttackerQueueByEntity(this);
  events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_I_AM_DEAD, this);
  // Slots are reported for the player's camp only. A combatant without card info is reported with
  // id 0.
  if (m_eCamp == CampType::E_PLAYER)
    events::Messenger::Broadcast<int64_t, int32_t>(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE,
                                                   m_cardInfo ? m_cardInfo->id : 0, kSlotStateDead);
  RemoveFromEntityList();
  // Traps sit on the other combatants, so clearing this one's own effects further down would not
  // release them.
  HandleBuffInEnemyWhenDead();
  m_currUseSkillInfo.reset();
  ClearAllBuffers();
  // The tip is held only when the routine will start, since that routine is what tells it. Holding
  // it for a creature that is off the stage would leave the tip waiting for a departure that does
  // not come.
  if (gameObject() && gameObject()->activeInHierarchy()) {
    // The line comes as the creature leaves, but nothing said after the faint
    // is told before it.
    QVGameUtils::HoldBattleTip(
        this, [](const void* self) { return static_cast<const QVCharacterEntity*>(self)->DepartureTip(); }, this);
    StartCoroutine("DeadAndRemoveThePortrait", DeadAndRemoveThePortrait());
  } else {
    engine::Debug::LogWarning("DeadStateEnter: " + m_characterName + " is not on the stage; no departure shown");
  }
}

// Releases a trapped combatant only if this one is the creator of the trap; a trap set by somebody
// else stays in place.
void QVCharacterEntity::HandleBuffInEnemyWhenDead() {
  for (QVCharacterEntity* other : QVBattleDataMgr::SharedInstance()->GetFightingEntityList()) {
    if (!other || other == this) continue;
    QVCharacterBuffer* trap = other->FindBuffer(BT::PartiallyTrapped);
    if (trap && trap->m_creator == this) other->RemoveBuffer(BT::PartiallyTrapped);
  }
}

// Picks one of three lines: the player's own creature, an opponent without a master's name, or an
// opponent with one. The master's name is plain text, so it is escaped before it goes into a
// marked-up line; MarkupName is inserted as it comes.
std::string QVCharacterEntity::DepartureTip() const {
  if (m_eCamp == CampType::E_PLAYER) return uikit::Localization::Format("BATTLE_DLG_021", MarkupName());
  if (m_mastersName.empty()) return uikit::Localization::Format("BATTLE_DLG_005", MarkupName());
  return uikit::Localization::Format("BATTLE_DLG_047", uikit::EscapeMarkup(m_mastersName), MarkupName());
}

// The waits add up to the whole departure: 1 s, then 0.5 s, a fade of about 0.5 s and 6 s, so
// roughly 8 s. Without the fade it is about 7.5 s.
engine::Routine QVCharacterEntity::DeadAndRemoveThePortrait() {
  co_await engine::WaitForSeconds(1.0f);

  const bool player = m_eCamp == CampType::E_PLAYER;
  const char* path = player ? kPlayerFaintEffect : kEnemyFaintEffect;
  engine::GameObject* original = engine::Resources::Load(path);
  if (engine::GameObject* effect = original ? engine::Instantiate(original, gameObject()) : nullptr) {
    effect->transform().localPosition = {};
    effect->transform().localScale = engine::Vector3::one();
    effect->SetActive(true);
    QVGOKillSelf::Create(effect, 2.0f);
  } else {
    engine::FileAnswers::LogMissing(engine::LogLevel::Warning, "Faint effect missing, skipped: " + std::string(path));
  }
  // Stands outside the effect branch, so the held line is told even when the effect could not be
  // loaded.
  QVGameUtils::TellHeldBattleTip(this);
  co_await engine::WaitForSeconds(0.5f);

  events::Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, false);
  QVSoundMgr::PlaySeByBigPackage(QVCharacterEntityCry(m_localCharacter), "shout");
  // The fade is only seen: without a screen the model goes at once, as one
  // without renderers does.
  if (s_showsEffects && !m_SMRendererArr.empty()) {
    for (const auto& r : m_SMRendererArr)
      if (QVRenderer* renderer = r.Get())
        for (QVMaterial& m : renderer->materials) {
          m.shader = kFadeShader;
          m.color = {1, 1, 1, 1};
        }
    // The colour written in a frame is the one computed in the frame before.
    std::array<float, 4> colour{1, 1, 1, 1};
    float fadeTime = 0;
    for (;;) {
      // Doubling the frame time makes the fade last half a second. With frames of 0.1 s, fadeTime
      // runs 0.2, 0.4, 0.6, while the alpha written runs 1, 0.8, 0.6.
      fadeTime += engine::Time::deltaTime() * 2;
      SetMaterialsColour(m_SMRendererArr, colour);
      colour[3] = 1 - std::min(std::max(fadeTime, 0.0f), 1.0f);
      if (fadeTime > 1) break;
      co_await engine::NextFrame();
    }
  }
  // Puts full opacity back for the next time the model is shown. No wait lies between this and
  // Hide, so the opaque model does not flash up for a frame.
  SetMaterialsColour(m_SMRendererArr, {1, 1, 1, 1});
  Hide(true);
  co_await engine::WaitForSeconds(6.0f);

  // The object may have gone during the six seconds, hence the test after the wait.
  if (gameObject()) gameObject()->SetActive(false);
}

// Flags 1 to 5 choose among five consecutive effect ids starting at IncreasePhysicalAtkLv: flag 1
// gives that id itself, flag 3 the id two higher. Those constants must therefore stay consecutive
// and in order. Other flags and a null combatant do nothing.
void QVCharacterEntity::AddAbilityByBeastBoost(QVCharacterEntity* own, int32_t abilityFlag) {
  if (!own || abilityFlag < 1 || abilityFlag > 5) return;
  own->AddBufferDynamic(BT::IncreasePhysicalAtkLv + (abilityFlag - 1), -1, own, 1, 1, false, true,
                        static_cast<int32_t>(BT::TriggedType::E_NONE));
}

// Takes 4 PP from the skill with this id, stopping at 0: 10 becomes 6 and 3 becomes 0. The update
// message goes out even if the attacker does not have the skill.
void QVCharacterEntity::DrainPPByGrudge(QVCharacterEntity* attacker, int32_t skillId) {
  if (!attacker) return;
  auto& list = attacker->m_activeSkillInfoList;
  auto it = std::find_if(list.begin(), list.end(), SkillIdMatch{skillId});
  if (it != list.end()) (*it)->m_currPPVal = std::max((*it)->m_currPPVal - 4, 0);
  events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, attacker);
}
