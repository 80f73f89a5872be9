/*
 * Asks the creature store whether the button needs its dot, applies the answer to the dot and
 * broadcasts it for the fold button. This happens on enable and on each update message received
 * between Awake and OnDestroy.
 */
#include "client/city/qv_city_heroes_btn.h"

#include "client/city/qv_city_main_screen.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "platform/events/messenger.h"

void QVCityHeroesBtn::Awake() {
  m_redPoint = gameObject()->Find(kRedPointPath);
  events::Messenger::AddListener(QVMacro::CST_CITY_UPDATE_HEROES_BTN_RED_POINT, this, &QVCityHeroesBtn::UpdateRedPoint);
}

void QVCityHeroesBtn::OnEnable() { UpdateRedPoint(); }

void QVCityHeroesBtn::OnDestroy() {
  events::Messenger::RemoveListener(QVMacro::CST_CITY_UPDATE_HEROES_BTN_RED_POINT, this,
                                    &QVCityHeroesBtn::UpdateRedPoint);
}

void QVCityHeroesBtn::UpdateRedPoint() {
  const bool work = QVCharacterDataMgr::SharedInstance()->CheckIfHeroesBtnNeedShowRedPoint();
  if (m_redPoint) m_redPoint->SetActive(work);
  // Sent even when the layout has no dot, since the fold button depends on it.
  events::Messenger::Broadcast<int, bool>(QVMacro::CST_UPDATE_FOLDBTN_RED_POINT,
                                          static_cast<int>(QVCityMainScreen::E_TYPE_FETTER), work);
}
