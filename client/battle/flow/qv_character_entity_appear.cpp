// Bringing a combatant onto the stage: thrown out of a ball (the player's
// creatures, and enemies outside the plain wild battle) or emerging through
// the battle's field effect (wild enemies), with the effects of entering:
// a pending healing wish, the held item's first-appearance effects, the
// ability's entry effects and the side's field effects. Both routines end
// in idle; a missing effect or model is logged and skipped.

#include "client/app/qv_app_manager.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

using BT = QVCharacterBuffer;

namespace {

// Each entry state hides the combatant, then starts a routine that reveals it on a fixed schedule
// of waits and ends by switching to idle. The ball state picks its routine by camp, while the
// field state takes its effect from the current instance. Both ball routines raise m_appearTime
// before DoFirstAppearEquipmentBuffProc compares it with 1, so that count must go up first. The
// effect object lives in m_appearEff, which ball and field entrances share, and it is switched on
// again rather than rebuilt for later entrances.
constexpr const char* kPlayerBall = "Effects/Common/VX_Eff_ZumiBall/VX_Eff_ZumiBall_01";
constexpr const char* kEnemyBall = "Effects/Common/VX_Eff_ZumiBall/VX_Eff_ZumiBall_04";
constexpr const char* kThrowSound = "VX_SE_Petball_Throw";


engine::GameObject* CreateEffectUnder(const std::string& path, engine::GameObject* parent) {
  // An empty path is treated like a missing asset: nothing is loaded, a warning is logged and the
  // caller gets null.
  engine::GameObject* original = path.empty() ? nullptr : engine::Resources::Load(path);
  if (!original) {
    engine::FileAnswers::LogMissing(engine::LogLevel::Warning, "Battle effect missing, skipped: " + path);
    return nullptr;
  }
  engine::GameObject* effect = engine::Instantiate(original, parent);
  if (!effect) return nullptr;
  // Clears any offset and scale saved with the asset, so the effect sits on its parent's origin at
  // a local scale of one.
  effect->transform().localPosition = {};
  effect->transform().localScale = engine::Vector3::one();
  return effect;
}

// The ball effect, made once under the creature and kept for later entries.
void ShowBall(engine::Handle<engine::GameObject>& ball, const char* path, engine::GameObject* creature) {
  // The path counts only while the handle is empty; after that the existing ball is just switched
  // on again. A failed load leaves the handle empty, so the next entrance tries the load once
  // more.
  if (!ball) {
    ball = CreateEffectUnder(path, creature);
    if (ball && QVAppManager::IsApCheck()) QVAppManager::SetBallTexForReview(ball.Get());
  }
  if (engine::GameObject* effect = ball.Get()) effect->SetActive(true);
}

}  // namespace

// ---- ball appearance ----

void QVCharacterEntity::AppearStateEnter() {
  InitCom(false);
  if (m_playerEntity) m_playerEntity->SetCurrCharacterEntity(this);
  // The creature stays hidden until the routine reveals it after its two waits, 0.3 s and then 0.8
  // s.
  Hide(true);
  SetBattleState(QVEntityBattleState::E_APPEAR);
  m_isFirstAppear = true;
  events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::BATTLE_SHOW_CHARACTER, this);
  // Looked up only when no animation is set yet. Without an avatar the handle stays empty and
  // PlayAnimation is handed null.
  if (!m_animation && m_avatar) m_animation = m_avatar->GetComponent<QVAnimation>();
  if (m_eCamp == CampType::E_PLAYER)
    StartCoroutine("OurSideAppearProc", OurSideAppearProc());
  else
    StartCoroutine("EnemyAppearProc", EnemyAppearProc());
  m_battleTurnCount = 1;
  m_battleTurnEndCount = 0;
}

// Tied to leaving the state and not to the end of a routine, so the lock screen also goes when a
// routine is cut short before idle.
void QVCharacterEntity::AppearStateExit() { QVLockScreenWindow::Hide(); }

engine::Routine QVCharacterEntity::OurSideAppearProc() {
  // Must come before DoFirstAppearEquipmentBuffProc below, which grants the one-time item effects
  // only while this count is exactly 1.
  ++m_appearTime;
  QVGameUtils::ShowBattleTipsMade([this] { return uikit::Localization::Format("BATTLE_DLG_001", MarkupName()); },
                                  this);
  // The switch is broadcast only when the view is in another mode than the one this creature asks
  // for, so a matching camera is left alone.
  if (QVBattleScreenView::Get().CameraPositionMode() != m_localCharacter.m_battleCameraMode)
    events::Messenger::Broadcast<int32_t>(QVMacro::BATTLE_CAMERA_SWITCH_POSITION_MODE,
                                          m_localCharacter.m_battleCameraMode);
  co_await engine::WaitForSeconds(0.3f);

  ShowBall(m_appearEff, kPlayerBall, gameObject());
  QVSoundMgr::PlaySeByBigPackage(kThrowSound, "base");
  co_await engine::WaitForSeconds(0.8f);

  events::Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, true);
  // The wish runs before the item and ability effects: it strips status conditions, and running it
  // later would also strip a condition those effects had just added.
  DoHealingWish();
  DoFirstAppearEquipmentBuffProc();
  QVCharacteristicMgr::AppearCharacteristicProc(this);
  // From the HP bar to the field effects there is no wait, so the entry effects and the reveal all
  // happen in one step of the routine.
  Hide(false);
  QVModelUtils::PlayAnimation(m_animation.Get(), "idle", 0, true, 1);
  QVFieldBufferMgr::Instance()->DoAppearProc(this, m_appearByBatonPass);
  // The flag describes this entrance only. DoAppearProc has just read it, and left set it would
  // mark the next ball entrance as a baton pass too.
  m_appearByBatonPass = false;
  co_await engine::WaitForSeconds(1.0f);

  // The ball is switched off, not destroyed, so ShowBall can reuse it. The handle is empty when
  // the asset was missing, hence the check.
  if (engine::GameObject* ball = m_appearEff.Get()) ball->SetActive(false);
  QVSoundMgr::PlaySeByBigPackage(QVCharacterEntityCry(m_localCharacter), "shout");
  ChangeToIdleState();
}

engine::Routine QVCharacterEntity::EnemyAppearProc() {
  // A master's name decides three things: the announcement with two names instead of one, the
  // throw sound, and the cry at the end. Without a master the entrance has neither sound.
  const bool hasTrainer = !m_mastersName.empty();
  ++m_appearTime;
  QVGameUtils::ShowBattleTipsMade(
      [&] {
        if (hasTrainer)
          return uikit::Localization::Format("BATTLE_DLG_011", uikit::EscapeMarkup(m_mastersName), MarkupName());
        return uikit::Localization::Format("BATTLE_DLG_004", MarkupName());
      },
      this);
  co_await engine::WaitForSeconds(0.3f);

  ShowBall(m_appearEff, kEnemyBall, gameObject());
  if (hasTrainer) QVSoundMgr::PlaySeByBigPackage(kThrowSound, "base");
  co_await engine::WaitForSeconds(0.8f);

  events::Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, true);
  // Here the creature is revealed and idling before its entry effects run, while the player's
  // routine runs them first and reveals afterwards.
  Hide(false);
  QVModelUtils::PlayAnimation(m_animation.Get(), "idle", 0, true, 1);
  DoHealingWish();
  DoFirstAppearEquipmentBuffProc();
  QVCharacteristicMgr::AppearCharacteristicProc(this);
  QVFieldBufferMgr::Instance()->DoAppearProc(this, m_appearByBatonPass);
  m_appearByBatonPass = false;
  co_await engine::WaitForSeconds(1.0f);

  if (hasTrainer) QVSoundMgr::PlaySeByBigPackage(QVCharacterEntityCry(m_localCharacter), "shout");
  ChangeToIdleState();
}

// ---- field appearance ----

void QVCharacterEntity::FieldAppearStateEnter() {
  InitCom(false);
  Hide(true);
  SetBattleState(QVEntityBattleState::E_APPEAR);
  m_isFirstAppear = true;
  if (!m_animation && m_avatar) m_animation = m_avatar->GetComponent<QVAnimation>();
  StartCoroutine("EnemyFieldAppearProc", EnemyFieldAppearProc());
}

engine::Routine QVCharacterEntity::EnemyFieldAppearProc() {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  // Without a current instance the path is empty; the effect is then skipped with a warning, but
  // the entrance goes on.
  const std::string path = store->m_currInstanceInfo ? store->m_currInstanceInfo->m_fieldAppearEffPath : "";
  if (!m_appearEff) {
    // The effect hangs beside the creature, under the same parent, so it appears at that parent's
    // origin and not at the creature's own position.
    engine::GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
    m_appearEff = CreateEffectUnder(path, parent);
  }
  if (engine::GameObject* effect = m_appearEff.Get()) effect->SetActive(true);
  Hide(false);
  QVModelUtils::PlayAnimation(m_animation.Get(), "idle", 0, true, 1);
  // The wait is chosen by the path alone: one containing "Factory", in exactly that case, gives
  // 2.2 s and any other 3.6 s. A missing or empty effect therefore still costs the full 3.6 s
  // before the announcement.
  co_await engine::WaitForSeconds(path.find("Factory") != std::string::npos ? 2.2f : 3.6f);

  QVGameUtils::ShowBattleTipsMade([this] { return uikit::Localization::Format("BATTLE_DLG_004", MarkupName()); },
                                  this);
  events::Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, true);
  events::Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::CST_BATTLE_SHOW_HP_BAR, this, true);
  DoFirstAppearEquipmentBuffProc();
  QVCharacteristicMgr::AppearCharacteristicProc(this);
  QVFieldBufferMgr::Instance()->DoAppearProc(this, m_appearByBatonPass);
  co_await engine::WaitForSeconds(1.0f);

  ChangeToIdleState();
  if (engine::GameObject* effect = m_appearEff.Get()) effect->SetActive(false);
}

// ---- effects of entering ----

void QVCharacterEntity::DoHealingWish() {
  // The wish is stored on the player entity, not on the creature, so it waits for whichever of
  // that player's creatures enters next by ball.
  if (!m_playerEntity || !m_playerEntity->IsNeedToDoHealingWish()) return;
  RemoveAllExcBuffer();
  SetCurrHp(GetDefaultHp(), true, true);
  // PP is refilled only when the wish asks for it. This has to be read before the flags are
  // cleared below; empty skill slots are passed over.
  if (m_playerEntity->IsNeedHealingAllPP()) {
    for (const Skill& skill : m_activeSkillInfoList)
      if (skill) skill->m_currPPVal = skill->m_maxPPVal;
  }
  // Clears both flags, so one wish heals a single entrance.
  m_playerEntity->SetNeedToHealingWish(false, false);
}

void QVCharacterEntity::DoFirstAppearEquipmentBuffProc() {
  const int32_t type = GetEquipmentType();
  // The granted effects belong to the first entrance; the two messages at the end are outside this
  // check and can return with later entrances.
  if (m_appearTime == 1) {
    if (type == QVItem::E_CONFUSED) {
      engine::Debug::Trace("DoFirstAppearEquipmentBuffProc confused name=" + m_characterName);
      AddBufferDynamic(BT::Confused, QVGameUtils::RandomRange(1, 5), nullptr, 1, 0, false, true,
                       static_cast<int32_t>(BT::TriggedType::E_NONE));
      m_attackLevelValue = 1;
    } else if (type == QVItem::E_FIRE_BLADE) {
      return;
    } else if (const LocalDataProto::QVLocalItemInfo* item = GetWorkingEquipment()) {
      // A working item is taken to carry effect info, so only the list of special parameters is
      // checked for being empty.
      const auto& effect = *item->m_equipEffectInfo;
      const LocalDataProto::QVLocalBuffInfo* buff = QVSkillDataMgr::SharedInstance()->GetBuffInfo(effect.m_buffId);
      // The item's hit rate is rolled here, which is why AddBufferDynamic below gets a rate of 1:
      // it skips its own roll, and the chance is not applied twice.
      if (buff && buff->m_buffEffectType == 1 && QVGameUtils::ProbabilityHappend(effect.m_buffHitRate)) {
        const int32_t t = buff->m_buffType;
        if (t == BT::EQ_ADD_SPD_VAL_UNLIMIT || t == BT::EQ_ADD_ATK_DEF_VAL_UNLIMIT ||
            t == BT::EQ_ADD_DEF_SDEF_VAL_UNLIMIT || t == BT::EQ_ADD_ATK_SATK_VAL_UNLIMIT_INVALID_OPP_EQ) {
          engine::Debug::Trace("DoFirstAppearEquipmentBuffProc type=" + std::to_string(t) + " name=" + m_characterName);
          const float value = effect.m_speParaList.empty() ? 0.0f : effect.m_speParaList[0];
          // The creature is its own creator here, so the steps in AddBufferInner meant for effects
          // from somebody else do not apply.
          AddBufferDynamic(t, QVGameUtils::RandomRange(buff->m_time, buff->m_maxTime), this, 1, value, true, true,
                           static_cast<int32_t>(BT::TriggedType::E_NONE));
        }
      }
    }
  }
  if (type == QVItem::E_ADD_ATK_SATK_AND_EMM_EQUIPMENT)
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_EQ_0022_NEW", MarkupName()), this);
  else if (type == QVItem::E_ADD_DEF_SDEF_INVALID_WEATHER)
    QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_EQ_0025_NEW", MarkupName()), this);
}
