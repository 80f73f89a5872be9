/*
 * Puts the turn display into its starting state on Awake and resets parts of it on broadcasts.
 * OnDestroy removes the same three listeners and sets both static counts back to 1, as they
 * outlive the object.
 */
#include "client/battle/presentation/qv_battle_turn_mgr.h"

#include "client/core/qv_macro.h"
#include "platform/events/messenger.h"

void QVBattleTurnMgr::Awake() {
  using events::Messenger;
  Messenger::AddListener(QVMacro::CST_ATB_PAUSE, this, &QVBattleTurnMgr::PauseEvent);
  Messenger::AddListener(QVMacro::CST_CLEAR_QUEUE_PORTRAIT, this, &QVBattleTurnMgr::ClearRunningTime);
  Messenger::AddListener(QVMacro::CST_BATTLE_WAVE_CLEAR, this, &QVBattleTurnMgr::WaveClear);
  m_staTurnCount = 1;
  m_staCurrWaveTurnCount = 1;
  if (uikit::UILabel* label = m_turnLabel.Get()) label->set_text("1");
  // The widget handles may be empty; the plain values are reset regardless.
  if (uikit::UISprite* sprite = m_turnSprite.Get()) sprite->fillAmount = 0;
  m_staCurrTurnPercent = 0;
}

void QVBattleTurnMgr::OnDestroy() {
  using events::Messenger;
  Messenger::RemoveListener(QVMacro::CST_ATB_PAUSE, this, &QVBattleTurnMgr::PauseEvent);
  Messenger::RemoveListener(QVMacro::CST_CLEAR_QUEUE_PORTRAIT, this, &QVBattleTurnMgr::ClearRunningTime);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_WAVE_CLEAR, this, &QVBattleTurnMgr::WaveClear);
  m_staTurnCount = 1;
  m_staCurrWaveTurnCount = 1;
}

void QVBattleTurnMgr::PauseEvent(bool isPause, std::int32_t /*id*/) { m_isPause = isPause; }

// Clears the progress within a turn and hides the effect; the turn counts stay.
void QVBattleTurnMgr::ClearRunningTime() {
  m_elapsedTime = 0;
  m_staCurrTurnPercent = 0;
  if (uikit::UISprite* sprite = m_turnSprite.Get()) sprite->fillAmount = 0;
  if (engine::GameObject* eff = m_turnOverEff.Get()) eff->SetActive(false);
}

// Only the count within the wave restarts.
void QVBattleTurnMgr::WaveClear(std::int32_t /*index*/) { m_staCurrWaveTurnCount = 1; }
