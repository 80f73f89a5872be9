#pragma once
// A state-machine animator's stand-in: the state asked to play and its
// speed. Headless: it animates nothing; disabling it pauses it, as callers
// expect of the real one.

#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace engine {

class Animator : public Component {
 public:
  ENGINE_CLONEABLE(Animator)

  float speed = 1;
  std::string state;  // the state last asked to play; empty for the default

  void Play(std::string_view stateName) { state = std::string(stateName); }
};

}  // namespace engine
