/*
 * Turns stored preferences into launch values and writes back those whose zero needs a substitute,
 * so that a zero read always means unset.
 */
#include "client/core/qv_stored_settings.h"

int QVStoredSettings::DefaultPlayerDisplayCount(int systemMemoryMb) {
  // Each limit belongs to the smaller count: 2048 gives 5, 2049 gives 10.
  if (systemMemoryMb <= 2048) return 5;
  if (systemMemoryMb <= 3096) return 10;
  return 15;
}

QVLaunchSettings QVStoredSettings::LoadAtLaunch(const engine::SettingsStore& store, int systemMemoryMb) {
  namespace k = QVSettingKeys;
  QVLaunchSettings s;
  // The two tests must stay one chain: -1 becomes 0, and a later test for 0 would replace that
  // with the memory default.
  s.playerDisplayCount = store.GetInt(k::kShowPlayerAmount);
  if (s.playerDisplayCount == 0)
    s.playerDisplayCount = DefaultPlayerDisplayCount(systemMemoryMb);
  else if (s.playerDisplayCount == -1)
    s.playerDisplayCount = 0;

  s.musicSwitch = store.GetInt(k::kMusicOpenOrClose);
  s.soundSwitch = store.GetInt(k::kSoundOpenOrClose);
  s.musicVolumeSize = store.GetFloat(k::kMusicSize);
  if (s.musicVolumeSize == 0.0f) s.musicVolumeSize = 1.0f;
  s.soundVolumeSize = store.GetFloat(k::kSoundSize);
  if (s.soundVolumeSize == 0.0f) s.soundVolumeSize = 1.0f;

  s.frameRankNum = store.GetInt(k::kFramesRank);
  s.tripleAttackShow = store.GetInt(k::kTripleAttackShow);
  s.actPushNum = store.GetInt(k::kActivityPush);
  s.nolPushNum = store.GetInt(k::kRoutinePush);
  s.resVersion = store.GetInt(k::kResVersion);
  // 19 becomes 30, while 20 is kept.
  if (s.frameRankNum < kLowFrameRate) s.frameRankNum = kDefaultFrameRate;
  return s;
}

void QVStoredSettings::StorePlayerDisplayCount(engine::SettingsStore& store, int count) {
  store.SetInt(QVSettingKeys::kShowPlayerAmount, count == 0 ? -1 : count);
}

float QVStoredSettings::StoreVolume(engine::SettingsStore& store, const char* key, float sliderValue) {
  // NaN fails this comparison too and is stored as 0.01.
  const float value = sliderValue > 0.0f ? sliderValue : kMinVolume;
  store.SetFloat(key, value);
  return value;
}
