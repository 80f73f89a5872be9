#pragma once
// The city's button counting down to a timed creature reward. Whole seconds
// are taken off as real time passes; the fraction of a step is kept for the
// next, so the count keeps pace. Main thread only.

#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_widget.h"

class QVCityRewardBtn : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCityRewardBtn)
  static constexpr const char* kSpriteKind2 = "city_reward_bg_2";
  static constexpr const char* kSpriteKind7 = "city_reward_bg_7";

  static QVCityRewardBtn* Instance() { return m_self; }
  void SetTime(int32_t lefttime, float lasttime, int32_t type);
  void ShowLeftTime(int32_t s);

  engine::Handle<uikit::UILabel> m_tips, m_time;
  engine::Handle<uikit::UISprite> m_backgound;
  int32_t m_leftTime = 0;
  float m_lastTime = 0;
  float m_currentTime = 0;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline QVCityRewardBtn* m_self = nullptr;
  static bool Hidden();
  static void HandleOnClickCb();
  void SetSprite(int32_t type);
  void Step();
  engine::Routine Count();
};
