#include "client/creatures/qv_ui_character_slot.h"

#include <utility>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_ui_cursor.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"

void QVUICharacterBaseSlot::SetCard(std::shared_ptr<protocol::Card> card) {
  if (!card) {
    m_itemData.reset();
    return;
  }
  m_itemData = std::make_shared<QVUICharacterBaseItem>();
  m_itemData->m_pbCharacter = std::move(card);
}

void QVUICharacterBaseSlot::StopTimer() {
  timing_ = false;
  SetWantsEveryFrame(false);
}

void QVUICharacterBaseSlot::OnPress(bool pressed) {
  if (pressed) {
    longPressed_ = false;
    timing_ = !IsEmpty();
    pressedAt_ = engine::Time::time();
    // The long press is checked each frame; don't let the clock jump past it.
    SetWantsEveryFrame(timing_);
    return;
  }
  StopTimer();
  if (longPressed_) QVUICursor::Clear();
}

void QVUICharacterBaseSlot::Update() {
  if (!timing_) return;
  if (engine::Time::time() > pressedAt_ + kLongPressTime) {
    StopTimer();
    longPressed_ = true;
    QVUICursor::Set(gameObject());
  }
}

void QVUICharacterBaseSlot::OnClick() {
  if (!longPressed_) ClickHandler();
  longPressed_ = false;
}

void QVUICharacterBaseSlot::OnDragStart() {
  if (longPressed_) return;
  StopTimer();
  QVUICursor::Clear();
}

void QVUICharacterBaseSlot::OnDrag(uikit::Vector2) { OnDragStart(); }

void QVUICharacterBaseSlot::OnDestroy() {
  if (longPressed_) QVUICursor::Clear();
}

// ---- the three routing cells ----

std::function<void(const std::shared_ptr<protocol::Card>&)>& QVUIChooseCardSlot::DownFormationWindow() {
  static std::function<void(const std::shared_ptr<protocol::Card>&)> open;
  return open;
}

void QVUIChooseCardSlot::ClickHandler() {
  if (IsEmpty()) return;
  const std::shared_ptr<protocol::Card>& card = m_itemData->m_pbCharacter;
  if (QVCharacterDataMgr::SharedInstance()->IsFormationing(*card)) {
    if (DownFormationWindow()) DownFormationWindow()(card);
    else engine::Debug::LogError("QVUIChooseCardSlot: no window to take a creature out of its teams");
    return;
  }
  if (m_resetExchangePanel) m_resetExchangePanel->AddSelectCard(card);
}

void QVUIChooseCardSlot::ShowFormationItem() {
  if (IsEmpty() || !m_formationItem) return;
  if (QVCharacterDataMgr::SharedInstance()->IsFormationing(*GetCard())) m_formationItem->SetActive(true);
}

void QVUIChooseCardSlot::HideFormationItem() {
  if (IsEmpty() || !m_formationItem) return;
  if (!QVCharacterDataMgr::SharedInstance()->IsFormationing(*GetCard())) m_formationItem->SetActive(false);
}

void QVUIExchangedSlot::ClickHandler() {
  if (IsEmpty()) return;
  if (m_exchangeWindow && m_exchangeWindow->m_exchangeType != 0) {
    if (m_cultivatePanel) m_cultivatePanel->LeftRemoveExchangePet(this);
  } else if (m_exchangePanel) {
    m_exchangePanel->RemoveLeftExchangePet(this);
  }
}

void QVUIExchangedSlot::SetPetRankIcon() {
  if (IsEmpty() || !m_petRankIcon) return;
  m_petRankIcon->set_spriteName(QVCharacterDataMgr::SharedInstance()->GetPetRankName(*GetCard()));
  m_petRankIcon->gameObject()->SetActive(true);
}

void QVUISuppCardSlot::ClickHandler() {
  if (IsEmpty() || !m_resetPanel) return;
  if (m_resetPanel->m_enterType == 1) m_resetPanel->m_suppTargetId = GetCardId();
}
