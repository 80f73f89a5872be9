#pragma once
// The least of the main city HUD the map needs: its root "CityUIRoot" with
// the UI camera, the joystick panel and the fold of its left button list.
// The city screen derives from it and the screens add it, so the map
// reaches the full screen without linking it.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVCityMainUICtrl : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCityMainUICtrl)
  static constexpr const char* kRootName = "CityUIRoot";

  static QVCityMainUICtrl* GetInstance() { return s_instance; }

  // Adds the city screen to its scene object: the installed screens' full
  // one, or this least form when no city area is installed.
  static QVCityMainUICtrl* AddTo(engine::GameObject* go);

  // Folds the left button list once; again only after ShowFoldBtn.
  virtual void HideFoldBtn();
  virtual void ShowFoldBtn() { m_isFolded = false; }
  bool isFolded() const { return m_isFolded; }
  int foldCount() const { return m_foldCount; }

 protected:
  void Awake() override;
  void OnDestroy() override;

  static inline QVCityMainUICtrl* s_instance = nullptr;
  bool m_isFolded = false;
  int m_foldCount = 0;
};
