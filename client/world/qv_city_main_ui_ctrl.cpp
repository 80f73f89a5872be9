/*
 * Keeps the current city HUD reachable through one static pointer and folds its button list.
 */
#include "client/world/qv_city_main_ui_ctrl.h"

#include "client/core/qv_screens.h"
#include "client/core/qv_sound_mgr.h"

QVCityMainUICtrl* QVCityMainUICtrl::AddTo(engine::GameObject* go) {
  if (!go) return nullptr;
  if (QVCityMainUICtrl* full = QVScreens::Get().AddCityScreen(go)) return full;
  return go->AddComponent<QVCityMainUICtrl>();
}

void QVCityMainUICtrl::Awake() { s_instance = this; }
void QVCityMainUICtrl::OnDestroy() {
  // Only the registered instance clears the pointer, so destroying an older screen cannot
  // unregister a newer one.
  if (s_instance == this) s_instance = nullptr;
}

void QVCityMainUICtrl::HideFoldBtn() {
  if (m_isFolded) return;
  m_isFolded = true;
  ++m_foldCount;
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_MENU_CLOSE);
}
