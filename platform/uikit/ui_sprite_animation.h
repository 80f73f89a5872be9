#pragma once
// Frame animation of a sprite: the frames are the sprite names of its
// atlas that begin with a prefix, in name order, shown at a rate on real
// time, looping or once. A played-once animation stops on its last frame;
// playing it again starts over. Main thread only.

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace uikit {

class UISprite;

class UISpriteAnimation : public engine::Component {
 public:
  ENGINE_CLONEABLE(UISpriteAnimation)

  int framesPerSecond = 30;
  std::string namePrefix;
  bool loop = true;
  // Each frame takes its atlas size.
  bool snap = true;

  // Reads the frames again from the sprite's atlas.
  void RebuildSpriteList();
  const std::vector<std::string>& frames() const { return frames_; }
  void Play();
  void Pause();
  // Back to the first frame (playing or not).
  void ResetToBeginning();
  bool isPlaying() const;
  int frameIndex() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  UISprite* Sprite() const;
  void Show(int index);
  double Elapsed() const;

  std::vector<std::string> frames_;
  bool playing_ = false;
  double startedAt_ = 0;  // real time of frame 0
  double pausedAt_ = 0;   // elapsed time where a pause left it
  int shown_ = -1;
};

}  // namespace uikit
