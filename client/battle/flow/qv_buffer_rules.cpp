/*
 * Applies the HP losses, heals and follow-up rewards that status effects have in common. Drain is
 * the centre: it compares the loss with the owner's current HP, then either goes through AddCurrHp
 * and BerryCheck or sets HP to 0 and hands the creator to KnockOutReward. The class keeps no
 * state; HP and abilities are read from the entities, and the combatants on the field from the
 * battle data singleton. A null entity is accepted throughout and makes the call do nothing.
 */
#include "client/battle/flow/qv_buffer_rules.h"

#include <algorithm>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "platform/uikit/localization.h"

using Ch = QVCharacteristicIds;

int64_t QVBufferRules::AddCurrHp(QVCharacterEntity* entity, float value) {
  return entity ? entity->AddCurrHp(value) : 0;
}

void QVBufferRules::SetCurrHp(QVCharacterEntity* entity, int64_t hp, bool updateView, bool checkDead) {
  if (entity) entity->SetCurrHp(hp, updateView, checkDead);
}

void QVBufferRules::ChangeToDeadState(QVCharacterEntity* entity) {
  if (entity && entity->GetBattleState() != QVEntityBattleState::E_DEAD) entity->ChangeToDeadState();
}

void QVBufferRules::OwnerTip(const char* key, QVCharacterEntity* owner) {
  if (owner)
    QVGameUtils::ShowBattleTipsMade([&] { return uikit::Localization::Format(key, owner->MarkupName()); }, owner);
}

void QVBufferRules::Drain(QVCharacterEntity* owner, QVCharacterEntity* creator, int64_t loss, DrainRule rule) {
  if (!owner) return;
  // A loss equal to the current HP counts as a knock-out: at 40 HP a loss of 39 goes through
  // AddCurrHp, while 40 sets HP to 0.
  if (loss < owner->GetCurrHp()) {
    AddCurrHp(owner, static_cast<float>(-loss));
    if (rule.berryCheck) BerryCheck(owner);
  } else {
    SetCurrHp(owner, 0, rule.updateView, true);
    if (rule.knockOutReward) KnockOutReward(creator);
  }
}

bool QVBufferRules::MagicGuard(QVCharacterEntity* owner) {
  if (!owner || owner->GetCharacteristicId() != Ch::MagicGuard) return false;
  QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_114", owner->MarkupName()), owner);
  return true;
}

void QVBufferRules::TurnDelay() { QVBattleDataMgr::SharedInstance()->SetDelayStartNextRound(true); }

void QVBufferRules::BerryCheck(QVCharacterEntity* owner) {
  if (!owner || owner->GetCurrHp() < 1) return;
  if (owner->IsAutoAddHpBerries()) owner->BerriesAutoAddHp();
}

void QVBufferRules::KnockOutReward(QVCharacterEntity* creator) {
  if (!creator || creator->IsDead() || creator->GetCharacteristicId() != Ch::MoreBrave) return;
  if (!creator->m_cardInfo) return;
  const auto fighting = QVBattleDataMgr::SharedInstance()->GetFightingEntityList();
  // The creator is matched by card id, not by pointer, so another entity object carrying the same
  // card also counts as being on the field.
  const bool onField = std::any_of(fighting.begin(), fighting.end(), [&](const QVCharacterEntity* c) {
    return c && c->m_cardInfo && c->m_cardInfo->id == creator->m_cardInfo->id;
  });
  if (!onField) return;
  // Reached only when every check above has passed, so the counter drops once per rewarded
  // knock-out.
  creator->m_fightBraveTimes -= 1;
  const float share = QVCharacteristicMgr::GetCharacteristicSpeArg(Ch::MoreBrave, 0);
  const float gain = static_cast<float>(creator->GetDefaultHp()) * share;
  // The heal is passed with its fraction, but the tip shows it cut off: 150 default HP and a share
  // of 0.25 give 37.5, shown as 37.
  AddCurrHp(creator, gain);
  QVGameUtils::ShowBattleTips(
      uikit::Localization::Format("BATTLE_DLG_1036", creator->MarkupName(), static_cast<int64_t>(gain)), nullptr);
}

void QVBufferRules::HealBonus(QVCharacterEntity* healed) {
  if (!healed || healed->GetCharacteristicId() != Ch::BlessingVoice) return;
  const float chance = QVCharacteristicMgr::GetCharacteristicSpeArg(Ch::BlessingVoice, 0);
  if (!QVGameUtils::ProbabilityHappend(chance)) return;
  QVGameUtils::ShowBattleTips(uikit::Localization::Get("BATTLE_DLG_1041_1"), nullptr);
  healed->AddBufferDynamic(QVCharacterBuffer::IncreaseSpecialAtkLv, -1, healed, 1, 1, false, true, 0);
}
