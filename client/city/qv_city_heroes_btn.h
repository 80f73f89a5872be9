#pragma once
// The red dot of the city's creature button: lit while the creature store has
// work for it (a bond, a creature's own growth, a possible summon), and
// announced to the fold lists with the dot's kind. Main thread only.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVCityHeroesBtn : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVCityHeroesBtn)
  static constexpr const char* kRedPointPath = "RedPoint";

  engine::Handle<engine::GameObject> m_redPoint;

  void UpdateRedPoint();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};
