#pragma once
// The least of the main city HUD the map needs: its root "CityUIRoot" with
// the UI camera, the joystick panel and the fold of its left button list.
// The city screen completes it.

#include "platform/engine/component.h"

class QVCityMainUICtrl : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCityMainUICtrl)
  static constexpr const char* kRootName = "CityUIRoot";

  static QVCityMainUICtrl* GetInstance() { return s_instance; }

  // Folds the left button list once; again only after ShowFoldBtn.
  void HideFoldBtn();
  void ShowFoldBtn() { m_isFolded = false; }
  bool isFolded() const { return m_isFolded; }
  int foldCount() const { return m_foldCount; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline QVCityMainUICtrl* s_instance = nullptr;
  bool m_isFolded = false;
  int m_foldCount = 0;
};
