#pragma once
// The light tower window ("QVLightTower", window 111): the tower's lights,
// level, remaining time and speed, and two put buttons that stay grey while
// the time runs. The tower's state is the UI system's record, counted down
// here at most one second a frame. Main thread only.

#include <array>
#include <memory>

#include "client/ui/qv_ui_system.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVLightTower {
 public:
  static constexpr const char* UIName = "QVLightTower";
  explicit QVLightTower(engine::GameObject* window);

  engine::Handle<engine::GameObject> m_CloseButton, m_PutButton, m_PutBtn1, m_EffectTran;
  engine::Handle<uikit::UILabel> m_TitleName, m_LightTowerLv, m_Time, m_Speed, m_LightTowerLvName, m_TimeName,
      m_SpeedName, m_Tip, m_LightName1, m_LightName2;
  std::array<engine::Handle<uikit::UISprite>, 6> m_Effect;
  engine::Handle<uikit::UISprite> m_PutBtn1Spritel, m_PutBtn1Sprite2;
};

class QVLightTowerMgr : public QVBaseUIMgr {
 public:
  static constexpr const char* kUIName = "QVLightTower";
  QVLightTowerMgr() : QVBaseUIMgr(kUIName) {}
  // Puts the countdown on the window when its asset lacks it.
  void Init() override;
  int SclectStyle = 1;
  bool LightTowerFirst = false;
};

class QVLightTowerEffect : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVLightTowerEffect)
  // The tower's record (every field 0 at start) and whether the put button
  // can be used (true at start); no reply fills them.
  static LightTower& Tower();
  static bool& IsClickLightTower();

  float m_rotationSpeed1 = 20, m_rotationSpeed2 = 40;
  float m_times = 0;
  bool m_EffectMove1 = true;  // the look of a finished countdown is still to be applied
  bool m_EffectMove2 = true;  // the look of a running countdown is still to be applied
  bool m_putGray = false;     // the put buttons show their grey look

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void SetPutButtonsGray(bool gray);
  std::shared_ptr<QVLightTower> m_QVLightTower;
  bool built_ = false;
};
