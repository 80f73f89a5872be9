#pragma once
// Audio clips and audio sources, headless: no device. A source keeps the
// state the code sets (volume, mute, pitch, loop, clip, play position) and
// what it was asked to play, so tests can read what would be heard. Clips
// are WAV data (a bytes asset or a packaged ".bytes" resource); only the
// header is read, for the length. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace engine {

class Asset;

class AudioClip {
 public:
  AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds; 0 when unknown

  // A clip from WAV bytes (RIFF/WAVE with "fmt " and "data" chunks); nullptr
  // when the bytes are not WAV.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::string_view bytes);
  // The clip an asset holds: a bytes asset with WAV data, named as the asset.
  static std::shared_ptr<AudioClip> FromAsset(const Asset& asset);
  // A packaged resource ("Resources/<path>.bytes") holding WAV data.
  static std::shared_ptr<AudioClip> Load(std::string_view path);

  // WAV bytes of `seconds` of silence (8 kHz mono, 8 bit), for data and tests.
  static std::string MakeWav(float seconds);

 private:
  std::string name_;
  float length_;
};

class AudioSource : public Component {
 public:
  ENGINE_CLONEABLE(AudioSource)

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;

  float volume() const { return volume_; }
  void set_volume(float v);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void set_pitch(float p) { pitch_ = p; }

  // Play position of the clip, in seconds.
  float time() const;
  void set_time(float seconds);

  // Playing its clip: Play was called, no Stop since, the component is
  // active and enabled, and a clip that does not loop has not run out.
  bool isPlaying() const;
  void Play();
  void Stop();  // the clip and every one-shot
  // Plays over whatever plays; several may sound at once.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

  // One-shots still sounding, oldest first.
  std::vector<std::shared_ptr<AudioClip>> oneShots() const;

  // What the source was asked, in order: "Play <clip>", "Stop",
  // "PlayOneShot <clip>" ("-" for no clip).
  const std::vector<std::string>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 protected:
  void OnDisable() override;  // falls silent

 private:
  double Now() const;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
  double startedAt_ = 0;  // real time the position 0 was (or would have been) at
  float pausedTime_ = 0;  // the position while not playing
  struct Sounding {
    std::shared_ptr<AudioClip> clip;
    double endsAt;
  };
  std::vector<Sounding> oneShots_;
  std::vector<std::string> calls_;
};

}  // namespace engine
