/*
 * Measures WAV clips from their headers and simulates playback on the real-time clock, with no
 * sound made. Starting a clip notes when position 0 was or would have been; the position is then
 * worked out from that moment on each query, so nothing needs a per-frame update. Requests are
 * logged before the active check, so the log also holds those that had no effect. Stopping and
 * disabling both rewind to 0 and drop the one-shots, but disabling leaves no log entry.
 */
#include "platform/engine/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/engine/asset_bundle.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"

namespace engine {

namespace {

// The caller makes sure four bytes exist from `at`. The casts to uint8_t keep a byte such as 0x80
// from being sign-extended over the higher bytes.
uint32_t ReadLe32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

void PutLe32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void PutLe16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char(v >> 8));
}

std::string ClipName(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->name() : "-"; }

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return nullptr;
  uint32_t byteRate = 0;
  // Optional, so a data chunk of 0 bytes still counts as found and gives a clip of length 0.
  std::optional<uint32_t> dataSize;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(at, 4);
    const uint32_t size = ReadLe32(bytes, at + 4);
    const size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > bytes.size()) return nullptr;
      byteRate = ReadLe32(bytes, body + 8);
      haveFormat = true;
    } else if (id == "data") {
      // A truncated file still names its clip; its length is what is there.
      dataSize = uint32_t(std::min<size_t>(size, bytes.size() - body));
      break;
    }
    // Checked before stepping on, so `at` cannot pass the end; the loop condition already
    // guarantees that `body` does not exceed the size.
    if (size > bytes.size() - body) break;
    // Chunks are padded to an even size: one of 5 bytes at 12 has its body at 20, and the next
    // chunk starts at 26.
    at = body + size + (size & 1);
  }
  // The walk ends at the data chunk, so a format chunk placed after it is not seen and the result
  // is nullptr.
  if (!haveFormat || !dataSize) return nullptr;
  const float length = byteRate ? float(double(*dataSize) / byteRate) : 0.0f;
  return std::make_shared<AudioClip>(std::move(name), length);
}

std::shared_ptr<AudioClip> AudioClip::FromAsset(const Asset& asset) {
  if (asset.kind() != AssetKind::Bytes) return nullptr;
  return FromWav(asset.name(), asset.bytes());
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
  std::optional<std::string> bytes = Resources::LoadBytes(path);
  if (!bytes) return nullptr;
  std::string name(path);
  if (size_t slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  return FromWav(std::move(name), *bytes);
}

std::string AudioClip::MakeWav(float seconds) {
  constexpr uint32_t kRate = 8000;
  const uint32_t samples = seconds > 0 ? uint32_t(std::lround(double(seconds) * kRate)) : 0;
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk, 8 for
  // the data header, then the samples.
  PutLe32(out, 36 + samples);
  out += "WAVEfmt ";
  PutLe32(out, 16);
  PutLe16(out, 1);  // PCM
  PutLe16(out, 1);  // mono
  PutLe32(out, kRate);
  PutLe32(out, kRate);  // byte rate
  PutLe16(out, 1);      // block align
  PutLe16(out, 8);      // bits
  out += "data";
  PutLe32(out, samples);
  // Unsigned 8-bit samples have their midpoint at 0x80, so this is silence where 0 would be full
  // deflection.
  out.append(samples, char(0x80));
  return out;
}

void AudioSource::set_volume(float v) {
  // Clamping lets NaN through, as its comparisons are all false.
  if (std::isnan(v)) v = 0;
  volume_ = std::clamp(v, 0.0f, 1.0f);
}

double AudioSource::Now() const { return Time::realtimeSinceStartupAsDouble(); }

float AudioSource::time() const {
  if (!playing_) return pausedTime_;
  double t = (Now() - startedAt_) * std::max(0.0f, pitch_);
  const float length = clip ? clip->length() : 0.0f;
  // At 5 seconds into a 2 second clip, a looping source reads 1 and any other reads 2. With an
  // unknown length the position just grows.
  if (length > 0) t = loop ? std::fmod(t, double(length)) : std::min(t, double(length));
  return float(t);
}

void AudioSource::set_time(float seconds) {
  if (std::isnan(seconds) || seconds < 0) seconds = 0;
  pausedTime_ = seconds;
  // Back-dates the start so that time() gives `seconds` now: position 3 at pitch 2 means a start
  // 1.5 seconds ago.
  if (playing_) startedAt_ = Now() - (pitch_ > 0 ? seconds / pitch_ : 0.0);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !isActiveAndEnabled()) return false;
  const float length = clip ? clip->length() : 0.0f;
  // With no known end to reach, the source counts as playing until it is stopped or disabled.
  if (loop || length <= 0 || pitch_ <= 0) return true;
  return (Now() - startedAt_) * pitch_ < length;
}

void AudioSource::Play() {
  calls_.push_back("Play " + ClipName(clip));
  if (!isActiveAndEnabled()) return;  // an inactive source stays silent
  playing_ = true;
  startedAt_ = Now() - (pitch_ > 0 ? pausedTime_ / pitch_ : 0.0);
}

void AudioSource::Stop() {
  calls_.push_back("Stop");
  playing_ = false;
  pausedTime_ = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float /*volumeScale*/) {
  calls_.push_back("PlayOneShot " + ClipName(oneShot));
  if (!oneShot || !isActiveAndEnabled()) return;
  const double length = oneShot->length() > 0 && pitch_ > 0 ? oneShot->length() / pitch_ : 0.0;
  oneShots_.push_back({std::move(oneShot), Now() + length});
}

std::vector<std::shared_ptr<AudioClip>> AudioSource::oneShots() const {
  std::vector<std::shared_ptr<AudioClip>> out;
  if (!isActiveAndEnabled()) return out;
  const double now = Now();
  // A one-shot of unknown length has no usable end time, so it is listed until Stop or OnDisable
  // clears it.
  for (const Sounding& s : oneShots_)
    if (s.clip->length() <= 0 || now < s.endsAt) out.push_back(s.clip);
  return out;
}

void AudioSource::OnDisable() {
  playing_ = false;
  pausedTime_ = 0;
  oneShots_.clear();
}

}  // namespace engine
