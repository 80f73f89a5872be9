#pragma once
// Floating battle texts: short-lived figures, words and icons that pop up
// over a creature, hold, then rise and fade, their lifetime measured in real
// time whatever the battle speed; and the battle view's screen shake. Each
// text is a copy of a template under Resources/FloatingTexts. Main thread
// only.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_types.h"
#include "platform/uikit/ui_widget.h"

class QVFloatingText : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFloatingText)

  // World-placed texts (start scale 0.01, font 48) keeping their template's colour.
  static engine::GameObject* CreateFloatingText(engine::GameObject* parent, const std::string& text,
                                                engine::Vector3 position, float flyingTime);
  static engine::GameObject* CreateNormalAttackText(engine::GameObject* parent, const std::string& text,
                                                    engine::Vector3 position, float flyingTime);
  static engine::GameObject* CreateHealingText(engine::GameObject* parent, const std::string& text,
                                               engine::Vector3 position, float flyingTime);
  // A text in UI units under the parent (scale 1, font 40) in the colour.
  static engine::GameObject* CreateUiText(engine::GameObject* parent, const std::string& text,
                                          engine::Vector3 position, float flyingTime, uikit::Color color);
  static engine::GameObject* CreateAttackModeText(engine::GameObject* parent, const std::string& spriteName,
                                                  engine::Vector3 position);
  static engine::GameObject* CreateBattleStateText(engine::GameObject* parent, std::int32_t stateId,
                                                   engine::Vector3 position, float flyingTime);
  static engine::GameObject* CreateBattleStateText(engine::GameObject* parent, const std::string& spriteName,
                                                   engine::Vector3 position, float flyingTime);
  // colourIndex 0 orange, 1 red, 2 green, 3 purple, 4 gray; any other index
  // is logged and shows nothing.
  static engine::GameObject* CreateBattleStateValueText(engine::GameObject* parent, std::int32_t stateId,
                                                        const std::string& valueText, engine::Vector3 position,
                                                        float flyingTime, std::int32_t colourIndex);
  // The set-up the label texts share; the colour applies only at alpha 1.
  static void CreateFloatingText(engine::GameObject* parent, engine::GameObject* go, const std::string& text,
                                 engine::Vector3 position, float flyingTime, int fontSize, uikit::Color color,
                                 bool isUi);

  engine::Handle<uikit::UILabel> m_textLabel;
  engine::Handle<uikit::UISprite> m_textSprite;
  float m_floatSpeed = 0.4f;
  float m_aSpeed = 0.07f;
  float m_alpha = 1;
  bool m_needFlying = true;
  float m_flyingTime = 0.3f;
  bool m_isUi = false;
  bool m_isLabel = true;
  float m_elapsedTime = 0;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  virtual void ApplyAlpha();
};

// The absorbed-damage text: an icon, the damage and the absorbed amount.
class QVSpeDmgFloatingText : public QVFloatingText {
 public:
  ENGINE_CLONEABLE(QVSpeDmgFloatingText)

  static engine::GameObject* Create(engine::GameObject* parent, const std::string& spriteName,
                                    const std::string& damageText, const std::string& valueText,
                                    engine::Vector3 position, float flyingTime);

  engine::Handle<uikit::UILabel> m_buffValueLabel;

 protected:
  void Awake() override;
  void ApplyAlpha() override;
};

// Shakes its object (the battle view) when a hit asks for it; the object
// always restarts from its resting place, so shakes do not drift.
class QVBattleShakeScreen : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleShakeScreen)

  void Shake(float time, float delay, const std::string& shakePos);
  void ShakeNow();
  bool isShaking() const { return m_shakeLeft > 0; }

  engine::Vector3 m_orgPos;
  float m_duration = 0;
  engine::Vector3 m_shakePos{0.1f, 0.1f, 0};

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  float m_shakeLeft = 0;
};
