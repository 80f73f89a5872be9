/*
 * Derives the shown frame from elapsed real time instead of counting updates, so slow updates skip
 * frames without slowing the animation. While playing, Elapsed counts from startedAt_; otherwise
 * it is frozen in pausedAt_. Play, Update and ResetToBeginning change the sprite through Show,
 * which ignores an index already shown.
 */
#include "platform/uikit/ui_sprite_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/ui_atlas.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {

namespace {
double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
}  // namespace

UISprite* UISpriteAnimation::Sprite() const { return gameObject()->GetComponent<UISprite>(); }

void UISpriteAnimation::Awake() {
  if (frames_.empty()) RebuildSpriteList();
}

void UISpriteAnimation::RebuildSpriteList() {
  frames_.clear();
  shown_ = -1;
  const UISprite* sprite = Sprite();
  const UIAtlas* atlas = sprite ? sprite->atlas() : nullptr;
  if (!atlas) return;
  for (const std::string& name : atlas->GetListOfSprites())
    if (name.starts_with(namePrefix)) frames_.push_back(name);
  // The order is by character, so "run10" comes before "run2" unless the numbers are zero-padded.
  std::sort(frames_.begin(), frames_.end());
}

double UISpriteAnimation::Elapsed() const { return playing_ ? Now() - startedAt_ : pausedAt_; }

int UISpriteAnimation::frameIndex() const {
  const int n = static_cast<int>(frames_.size());
  if (n == 0 || framesPerSecond <= 0) return 0;
  // Slack so that a frame due exactly now is shown now.
  const auto step = static_cast<long long>(std::floor(Elapsed() * framesPerSecond + 1e-6));
  // With 10 frames, step 12 shows frame 2 when looping and stays on frame 9 otherwise.
  return loop ? static_cast<int>(step % n) : static_cast<int>(std::min<long long>(step, n - 1));
}

bool UISpriteAnimation::isPlaying() const {
  if (!playing_) return false;
  if (loop || framesPerSecond <= 0) return true;
  return Elapsed() * framesPerSecond + 1e-6 < static_cast<double>(frames_.size());
}

void UISpriteAnimation::Play() {
  if (playing_ && isPlaying()) return;
  // Finished means that time ran out since the last Update, or that the stored time lies past the
  // end. Otherwise the start moves back: a pause at 0.5 s resumed at 20 s counts from 19.5.
  const bool finished = playing_ || (!loop && pausedAt_ * framesPerSecond + 1e-6 >= static_cast<double>(frames_.size()));
  startedAt_ = Now() - (finished ? 0 : pausedAt_);
  pausedAt_ = 0;
  playing_ = true;
  Show(frameIndex());
}

void UISpriteAnimation::Pause() {
  if (!playing_) return;
  pausedAt_ = Elapsed();
  playing_ = false;
}

void UISpriteAnimation::ResetToBeginning() {
  startedAt_ = Now();
  pausedAt_ = 0;
  Show(0);
}

void UISpriteAnimation::Update() {
  if (!playing_) return;
  Show(frameIndex());
  if (!isPlaying()) {
    // Keeps a time past the end, by which a later Play knows to start over.
    pausedAt_ = Elapsed();
    playing_ = false;
  }
}

void UISpriteAnimation::Show(int index) {
  if (index < 0 || index >= static_cast<int>(frames_.size()) || index == shown_) return;
  UISprite* sprite = Sprite();
  if (!sprite) return;
  shown_ = index;
  sprite->set_spriteName(frames_[static_cast<size_t>(index)]);
  if (snap) sprite->MakePixelPerfect();
}

}  // namespace uikit
