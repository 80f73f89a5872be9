/*
 * Checks launch preferences by writing raw values or using the store functions, then loading them
 * back through LoadAtLaunch. Each test has its own store, so a fresh one stands for a new
 * installation. The cases centre on zero, which means unset for counts and volumes.
 */
#include "client/core/qv_stored_settings.h"

#include <gtest/gtest.h>

namespace {

namespace k = QVSettingKeys;

TEST(QVStoredSettings, FreshInstallationDefaults) {
  engine::SettingsStore store;
  // The sizes sit on both sides of each limit. One store serves all of them, since loading takes
  // it as const and leaves it empty.
  const std::pair<int, int> by_memory[] = {{1024, 5}, {2048, 5}, {2049, 10}, {3096, 10}, {3097, 15}, {8192, 15}};
  for (const auto& [memory, count] : by_memory) {
    const QVLaunchSettings s = QVStoredSettings::LoadAtLaunch(store, memory);
    EXPECT_EQ(s.playerDisplayCount, count) << memory << " MB";
    EXPECT_EQ(s.musicSwitch, 0);
    EXPECT_EQ(s.soundSwitch, 0);
    EXPECT_EQ(s.musicVolumeSize, 1.0f);
    EXPECT_EQ(s.soundVolumeSize, 1.0f);
    EXPECT_EQ(s.frameRankNum, 30);
    EXPECT_EQ(s.tripleAttackShow, 0);
    EXPECT_EQ(s.actPushNum, 0);
    EXPECT_EQ(s.nolPushNum, 0);
    EXPECT_EQ(s.resVersion, 0);
  }
  // The spelling is part of the stored data: under another key, a value already saved would no
  // longer be found.
  EXPECT_STREQ(QVPerferKeys::SocalKeyRedPoint, "scoalkey");
}

TEST(QVStoredSettings, StoredValuesAndTheirSpecialCases) {
  engine::SettingsStore store;
  store.SetInt(k::kMusicOpenOrClose, 1);
  store.SetInt(k::kSoundOpenOrClose, 2);  // not 0: counts as off, kept as stored
  store.SetFloat(k::kMusicSize, 0.0f);    // 0.0 reads as full volume
  store.SetFloat(k::kSoundSize, 0.25f);
  store.SetInt(k::kTripleAttackShow, 1);
  store.SetInt(k::kActivityPush, 1);
  store.SetInt(k::kRoutinePush, 1);
  store.SetInt(k::kResVersion, 7);
  QVLaunchSettings s = QVStoredSettings::LoadAtLaunch(store, 4096);
  EXPECT_EQ(s.musicSwitch, 1);
  EXPECT_EQ(s.soundSwitch, 2);
  EXPECT_EQ(s.musicVolumeSize, 1.0f);
  EXPECT_EQ(s.soundVolumeSize, 0.25f);
  EXPECT_EQ(s.tripleAttackShow, 1);
  EXPECT_EQ(s.actPushNum, 1);
  EXPECT_EQ(s.nolPushNum, 1);
  EXPECT_EQ(s.resVersion, 7);

  // 19 and 20 lie on either side of the lowest rate kept. 25 shows that rates between the usual
  // steps pass unchanged.
  const std::pair<int, int> frame_rates[] = {{0, 30}, {19, 30}, {-5, 30}, {20, 20}, {25, 25}, {50, 50}};
  for (const auto& [stored, applied] : frame_rates) {
    store.SetInt(k::kFramesRank, stored);
    EXPECT_EQ(QVStoredSettings::LoadAtLaunch(store, 4096).frameRankNum, applied) << stored;
  }

  // Choosing 0 players stores -1, which reads back as 0; a stored 0 means
  // "not chosen" and gives the memory-based count.
  const std::pair<int, int> counts[] = {{0, 0}, {1, 1}, {12, 12}, {30, 30}};
  for (const auto& [chosen, shown] : counts) {
    QVStoredSettings::StorePlayerDisplayCount(store, chosen);
    EXPECT_EQ(QVStoredSettings::LoadAtLaunch(store, 4096).playerDisplayCount, shown) << chosen;
  }
  // Reads the raw key: the last count chosen above, 30, is stored as it is.
  EXPECT_EQ(store.GetInt(k::kShowPlayerAmount, 99), 30);
  QVStoredSettings::StorePlayerDisplayCount(store, 0);
  EXPECT_EQ(store.GetInt(k::kShowPlayerAmount), -1);
  store.SetInt(k::kShowPlayerAmount, 0);
  // With the stored -1 overwritten by 0, the count comes from memory again: 2048 MB gives 5.
  EXPECT_EQ(QVStoredSettings::LoadAtLaunch(store, 2048).playerDisplayCount, 5);
}

TEST(QVStoredSettings, VolumeOfZeroIsStoredAsTheSmallestVolume) {
  engine::SettingsStore store;
  EXPECT_EQ(QVStoredSettings::StoreVolume(store, k::kMusicSize, 0.0f), 0.01f);
  EXPECT_EQ(store.GetFloat(k::kMusicSize), 0.01f);
  // The smallest volume survives loading because only an exact 0 is turned into 1.
  EXPECT_EQ(QVStoredSettings::LoadAtLaunch(store, 4096).musicVolumeSize, 0.01f);
  EXPECT_EQ(QVStoredSettings::StoreVolume(store, k::kSoundSize, 0.6f), 0.6f);
  EXPECT_EQ(QVStoredSettings::LoadAtLaunch(store, 4096).soundVolumeSize, 0.6f);
}

}  // namespace
