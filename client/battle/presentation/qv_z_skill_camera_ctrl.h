#pragma once
// The battle scene's presentation of a big (Z) skill: the battle ground is
// hidden from the main camera and a full-screen camera effect plays for the
// skill's time, then both are put back. Pure presentation: the battle never
// waits on it, and it draws nothing from the battle's generator.

#include <cstdint>
#include <string>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

// The full-screen camera effect ("Battle/MapCamera").
class QVBattleBigSkillEffctShow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleBigSkillEffctShow)
  static constexpr const char* kPrefabPath = "Battle/MapCamera";
  static constexpr const char* kFadeInClip = "FadeIn";

  // Made under the parent at the main camera's local position, rotation and
  // scale; a missing asset leaves an empty stand-in (logged).
  static QVBattleBigSkillEffctShow* Create(engine::GameObject* parent, const engine::Transform* mainCamera);

  // Shown now, fading in after delay seconds, closed time seconds later.
  void EffectShow(float delay, float time);
  void Close();
  void FadeIn();

 protected:
  void Awake() override;
};

class QVBattleZSkillCameraCtrl : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleZSkillCameraCtrl)
  // The ground objects sit on layer 17.
  static constexpr int kGroundLayerMask = 0x20000;

  void EffectShow(float delay, float time);
  void SwitchMainCameraGroundLayerMask(bool isOn);
  void DelayCloseGroundLayer();
  void Reset();
  bool IsGroundLayerShown() const;


  engine::Handle<engine::Camera> m_mainCamera;
  engine::Handle<QVBattleBigSkillEffctShow> m_mapCameraEff;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool m_listening = false;
};
