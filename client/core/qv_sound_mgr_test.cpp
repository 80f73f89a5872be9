/*
 * Drives the sound manager through its static calls and reads the outcome from the three channels.
 * The fixture writes small bundles holding generated WAV clips into the data or package folder,
 * creates a manager, and runs engine frames by hand so that fades and the watchdog advance in game
 * time. Switches and volumes are static values in QVAppState, so set-up gives them known values
 * before each fixture test, and a test that needs others must set them before Start. Two tests
 * work without the fixture: one for the name table, one for reading WAV data.
 */
#include "client/core/qv_sound_mgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <utility>

#include "client/core/qv_app_state.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_test_bundles.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "testkit/fake_providers.h"

namespace {

class SoundTest : public qvtest::BundleFolders {
 protected:
  void SetUp() override {
    BundleFolders::SetUp();
    // Listeners are kept outside the manager, so they are cleared on both sides of a test.
    events::Messenger::Reset();
    QVAppState::m_musicSwitch = 0;
    QVAppState::m_soundSwitch = 0;
    QVAppState::m_musicVolumeSize = 1.0f;
    QVAppState::m_soundVolumeSize = 1.0f;
  }
  void TearDown() override {
    events::Messenger::Reset();
    BundleFolders::TearDown();
  }

  QVSoundMgr* Start() {
    mgr = QVSoundMgr::CreateSoundObject();
    // The manager registers itself in its own Start, which needs this frame; without it the static
    // calls would do nothing.
    engine::Engine::RunFrame();
    return mgr;
  }

  // A sound's own bundle "<folder>/AssetBundles/<abPath>.assetbundle", its
  // main asset a clip named after the path's last part.
  void WriteSound(const std::filesystem::path& folder, const std::string& abPath, float seconds = 10) {
    // "Sounds/SoundEffect/Hit" gives the clip "Hit". A path without a slash is used whole, since
    // npos + 1 wraps to 0.
    const std::string clip = abPath.substr(abPath.find_last_of('/') + 1);
    WriteBundle(folder / "AssetBundles" / (abPath + ".assetbundle"),
                {{clip, "bytes", engine::AudioClip::MakeWav(seconds)}});
  }
  void WriteMusic(const std::string& name) { WriteSound(data_, "Sounds/SoundEffect/UI/" + name); }

  static std::vector<std::string> Names(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    std::vector<std::string> out;
    for (const auto& c : clips) out.push_back(c->name());
    return out;
  }
  // Gives "" for a channel without a clip, so a comparison fails cleanly instead of reading a null
  // pointer.
  static std::string ClipOf(const engine::AudioSource& s) { return s.clip ? s.clip->name() : ""; }

  // Runs frames until `done` or `seconds` of game time; the time it took.
  static float RunUntil(const std::function<bool()>& done, float seconds = 3) {
    const float t0 = engine::Time::time();
    // A timeout marks the test as failed but does not stop it; the elapsed time is still returned.
    EXPECT_TRUE(engine::Engine::RunUntil(done, seconds));
    return engine::Time::time() - t0;
  }

  // These dereference the handles directly, so a test must call Start() before using them.
  engine::AudioSource& se() { return *mgr->m_seAudioSource; }
  engine::AudioSource& bg() { return *mgr->m_bgAudioSource; }
  engine::AudioSource& ui() { return *mgr->m_uiAudioSource; }

  QVSoundMgr* mgr = nullptr;
};

TEST_F(SoundTest, StartAppliesTheLaunchSwitchesAndVolumes) {
  struct Case {
    int music, sound;
    float musicVol, soundVol;
  };
  for (Case c : {Case{0, 0, 0.4f, 0.3f}, Case{1, 0, 0, 0.3f}, Case{0, 1, 0.4f, 0}}) {
    SCOPED_TRACE(testing::Message() << c.music << c.sound << c.musicVol << c.soundVol);
    // Destroys the manager of the previous round, whose OnDestroy empties the shared pointer
    // checked below.
    engine::Engine::Reset();
    // Set before Start(), because the manager copies these values to its channels when it starts.
    QVAppState::m_musicSwitch = c.music;
    QVAppState::m_soundSwitch = c.sound;
    QVAppState::m_musicVolumeSize = c.musicVol;
    QVAppState::m_soundVolumeSize = c.soundVol;
    EXPECT_EQ(QVSoundMgr::SharedInstance(), nullptr);
    Start();
    EXPECT_EQ(QVSoundMgr::SharedInstance(), mgr);
    EXPECT_FLOAT_EQ(bg().volume(), c.musicVol != 0 ? c.musicVol : 1.0f);  // 0: the channel's own
    EXPECT_FLOAT_EQ(se().volume(), c.soundVol != 0 ? c.soundVol : 1.0f);
    EXPECT_EQ(bg().mute, c.music != 0);
    EXPECT_EQ(se().mute, c.sound != 0);
    EXPECT_EQ(ui().mute, c.sound != 0);
  }
  engine::Engine::Reset();
  EXPECT_EQ(QVSoundMgr::SharedInstance(), nullptr);
  QVSoundMgr::PlaySeByAbName("x");  // no manager: nothing happens
  QVSoundMgr::StopBgMusic();
}

TEST_F(SoundTest, EffectsAndUiSoundsGoToTheirChannels) {
  // One sound lies in the package folder and two in the data folder, so both places are shown to
  // be searched.
  WriteSound(package_, "Sounds/SoundEffect/Hit");
  WriteSound(data_, "Sounds/SoundEffect/Dialog/Hello");
  WriteSound(data_, "Sounds/SoundEffect/UI/JW_UIAudio_Common_ButtonClick");
  Start();

  QVSoundMgr::PlaySeByAbName("Hit");
  QVSoundMgr::PlaySeByAbName("Hit");  // one-shots overlap
  QVSoundMgr::PlaySeByAb("Sounds/SoundEffect/Dialog/Hello");
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_BUTTON_CLICK);
  // The dialog sound was asked for by path and the button sound by type, yet both are on the UI
  // channel because of their folders.
  EXPECT_EQ(Names(se().oneShots()), (std::vector<std::string>{"Hit", "Hit"}));
  EXPECT_EQ(Names(ui().oneShots()), (std::vector<std::string>{"Hello", "JW_UIAudio_Common_ButtonClick"}));

  QVSoundMgr::SetSoundVolume(0.2f);
  EXPECT_FLOAT_EQ(se().volume(), 0.2f);
  EXPECT_FLOAT_EQ(ui().volume(), 1.0f);
  QVSoundMgr::SetSoundMute(true);
  EXPECT_TRUE(se().mute && ui().mute);
  EXPECT_FALSE(bg().mute);

  QVSoundMgr::StopSoundEffect();
  EXPECT_TRUE(se().oneShots().empty());
  EXPECT_EQ(ui().oneShots().size(), 2u);
  QVSoundMgr::StopUiSoundEffect();
  EXPECT_TRUE(ui().oneShots().empty());

  // Looped: the channel plays it as its own clip.
  QVSoundMgr::PlaySeByAb("Sounds/SoundEffect/Hit", true);
  EXPECT_TRUE(se().isPlaying());
  EXPECT_TRUE(se().loop);
  EXPECT_EQ(ClipOf(se()), "Hit");
}

TEST_F(SoundTest, BundlesAreCachedUntilTheBattleClearsThem) {
  WriteSound(data_, "Sounds/SoundEffect/Hit");
  Start();
  engine::LogCapture log;
  // The counter isn't reset here, so the checks compare against this starting value.
  const int before = engine::AssetBundle::FilesOpened();
  QVSoundMgr::PlaySeByAbName("Hit");
  QVSoundMgr::PlaySeByAbName("Hit");
  // Two requests, one file opened: the second took the bundle from the cache.
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), before + 1);
  EXPECT_EQ(mgr->m_seAbDict.size(), 1u);

  events::Messenger::Broadcast<>(QVMacro::CST_CLEAR_AUDIO_AB);
  EXPECT_TRUE(mgr->m_seAbDict.empty());
  EXPECT_EQ(se().oneShots().size(), 2u);  // what plays goes on playing
  QVSoundMgr::PlaySeByAbName("Hit");
  // The clear emptied the cache, so the third request had to open the file again.
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), before + 2);

  // Missing: silence, no message, nothing cached (so it is tried again).
  QVSoundMgr::PlaySeByAbName("Missing");
  EXPECT_EQ(mgr->m_seAbDict.count("Sounds/SoundEffect/Missing"), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

// Every UI sound type plays the asset of its row.
TEST(UISoundAssets, EveryTypeNamesItsAsset) {
  // A second copy of the pairing, written out with enum names. It catches swapped rows, which the
  // size check beside the real table can't see.
  const std::pair<UISoundEffectType, const char*> rows[] = {
      {UISoundEffectType::E_BATTLE_EXP_COUNT, "JW_UIAudio_Battle_ExpCount"},
      {UISoundEffectType::E_BATTLE_VICTORY, "JW_UIAudio_Battle_Vitory"},
      {UISoundEffectType::E_BATTLE_FAILED, "JW_UIAudio_Battle_Failed"},
      {UISoundEffectType::E_BATTLE_ITEM_REWARD, "JW_UIAudio_Battle_ItemReward"},
      {UISoundEffectType::E_BUILDING_LV_UP, "JW_UIAudio_Common_BuildingLvUp"},
      {UISoundEffectType::E_BUILDING_MENU_CLOSE, "JW_UIAudio_Common_BuildingMenuClose"},
      {UISoundEffectType::E_BUILDING_MENU_OPEN, "JW_UIAudio_Common_BuildingMenuOpen"},
      {UISoundEffectType::E_CHARACTER_ABILITY_BREAK, "JW_UIAudio_Character_AbilityBreak"},
      {UISoundEffectType::E_CHARACTER_STRENGTHEN, "JW_UIAudio_Character_Strengthen"},
      {UISoundEffectType::E_CHARACTER_UPGRADE, "JW_UIAudio_Character_Upgrade"},
      {UISoundEffectType::E_CHARACTER_LV_UP, "JW_UIAudio_Common_CharacterLvUp"},
      {UISoundEffectType::E_COMMON_ACCOUNT_LV_UP, "JW_UIAudio_Common_AccountLvUp"},
      {UISoundEffectType::E_COMMON_BUTTON_CLICK, "JW_UIAudio_Common_ButtonClick"},
      {UISoundEffectType::E_COMMON_MENU_CLOSE, "JW_UIAudio_Common_MenuClose"},
      {UISoundEffectType::E_COMMON_MENU_OPEN, "JW_UIAudio_Common_MenuOpen"},
      {UISoundEffectType::E_COMMON_WINDOW_CLOSE, "JW_UIAudio_Common_WindowClosed"},
      {UISoundEffectType::E_COMMON_WINDOW_POPUP, "JW_UIAudio_Common_WindowPop"},
      {UISoundEffectType::E_EQUIPMENT_FORGING, "JW_UIAudio_Equipment_Forging"},
      {UISoundEffectType::E_EQUIPMENT_ITEM_LOTTERY_01, "JW_UIAudio_Equipment_ItemLottery01"},
      {UISoundEffectType::E_EQUIPMENT_ITEM_LOTTERY_02, "JW_UIAudio_Equipment_ItemLottery02"},
      {UISoundEffectType::E_MINE_COLLECT, "JW_UIAudio_Mine_MineCollect"},
      {UISoundEffectType::E_QUEST_COMPLETE, "JW_UIAudio_Quest_Complete"},
      {UISoundEffectType::E_TEMPLE_CHARACTER_SUMMON_01, "JW_UIAudio_Temple_CharacterSummon01"},
      {UISoundEffectType::E_TEMPLE_CHARACTER_SUMMON_02, "JW_UIAudio_Temple_CharacterSummon02"},
      {UISoundEffectType::E_TEMPLE_CRYSTAL_EXCHANGE, "JW_UIAudio_Temple_CrystalExchange"},
      {UISoundEffectType::E_TOWER_BLESSING, "JW_UIAudio_Tower_Blessing"},
      {UISoundEffectType::E_ITEM_PICK_UP, "VX_Audio_ItemPickUp"},
      {UISoundEffectType::E_VX_RECOVER, "VX_Audio_VxRecover"},
      {UISoundEffectType::E_ENEMY_APPEAR, "VX_Music_EnemyAppear"},
      {UISoundEffectType::E_VX_EVOLUTIONING, "VX_Music_EveloutionProgress"},
      {UISoundEffectType::E_VX_EVOLUTION_SUCC, "VX_Music_EveloutionSucess"},
      {UISoundEffectType::E_VX_LEVEL_UP, "VX_Audio_VxLevelUp"},
      {UISoundEffectType::E_VX_LOTTERY, "VX_UIAudio_Lottery"},
      {UISoundEffectType::E_VX_STRENGTHEN, "VX_UIAudio_Strengthen"},
      {UISoundEffectType::E_VX_UPGRADE, "VX_UIAudio_Upgrade"},
      {UISoundEffectType::E_VX_BRAMBLO_SCREAM, "VX_CAudio_Monster_BrambloScream"},
      {UISoundEffectType::E_VX_lUCKWHEEL_GO, "VX_UIAudio_LuckWheel_GO"},
      {UISoundEffectType::E_VX_lUCKWHEEL_Get, "VX_UIAudio_LuckWheel_Get"},
  };
  ASSERT_EQ(std::size(rows), static_cast<size_t>(UISoundEffectType::E_MAX));
  for (size_t i = 0; i < std::size(rows); ++i) {
    // Ties each row to its number, so with the size check above no type can be missing or listed
    // twice.
    EXPECT_EQ(static_cast<size_t>(rows[i].first), i);
    EXPECT_EQ(UISoundAssetName(rows[i].first), rows[i].second) << "type " << i;
  }
}

TEST_F(SoundTest, UnknownUiSoundTypeIsLoggedAndSilent) {
  Start();
  engine::LogCapture log;
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_MAX);
  // The enum is based on int, so -3 is a valid value of the type and must be caught by the range
  // check.
  QVSoundMgr::PlayUiSeByAb(static_cast<UISoundEffectType>(-3));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PlayUiSeByAb, type is not exist, type=E_MAX"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PlayUiSeByAb, type is not exist, type=-3"));
  // Not even an attempt to play reached the channel.
  EXPECT_TRUE(ui().calls().empty());
}

TEST_F(SoundTest, MusicSwitchFadesOutAndBackInAtTheSetVolume) {
  WriteMusic("A");
  WriteMusic("B");
  QVAppState::m_musicVolumeSize = 0.5f;
  Start();
  QVSoundMgr::PlayBgMsc("A", false);  // the flag has no effect: music loops
  // Waits for the end of the fade-in. Exact comparison works because the last step writes the
  // stored volume itself. The clip has to be checked too, as the volume is already 0.5 before the
  // fade begins.
  RunUntil([&] { return ClipOf(bg()) == "A" && bg().volume() == 0.5f; });
  EXPECT_TRUE(bg().loop);
  EXPECT_TRUE(bg().isPlaying());

  QVSoundMgr::PlayBgMsc("B", true);
  float minVolume = 1;
  const float out = RunUntil([&] {
    // Sampled while waiting, since the low point lasts a moment and is gone once the fade-in
    // rises.
    minVolume = std::min(minVolume, bg().volume());
    return ClipOf(bg()) == "B";
  });
  // 0.5 divided by 2.5 units a second is 0.2 s; the tolerance allows for whole frames.
  EXPECT_NEAR(out, 0.2f, 0.05f);
  EXPECT_LT(minVolume, 0.1f);
  EXPECT_LT(bg().volume(), 0.1f);  // the fade-in took its first step in the same frame
  EXPECT_TRUE(bg().loop && bg().isPlaying());

  // The level the fade-in ends at is read at every step.
  engine::Engine::RunFrame();
  // Changed in the middle of the fade-in, which must now end at 0.8 instead of 0.5.
  QVAppState::m_musicVolumeSize = 0.8f;
  RunUntil([&] { return bg().volume() == 0.8f; });
  // One more second shows that the level stays there.
  engine::Engine::RunFor(1);
  EXPECT_FLOAT_EQ(bg().volume(), 0.8f);

  // At volume 0 the clip changes at once.
  QVAppState::m_musicVolumeSize = 0;
  QVSoundMgr::PlayBgMsc("A");
  // No frame was run in between, so the swap happened inside the call.
  EXPECT_EQ(ClipOf(bg()), "A");
}

TEST_F(SoundTest, MusicOffNeitherLoadsNorPlays) {
  WriteMusic("A");
  WriteMusic("B");
  Start();
  QVSoundMgr::PlayBgMsc("A");
  // Music must already be on the channel, so that keeping "A" later proves the request for "B" was
  // dropped.
  RunUntil([&] { return ClipOf(bg()) == "A"; });

  QVAppState::m_musicSwitch = 1;
  QVSoundMgr::SetMusicMute(true);
  // Equal counts after the request show that "B" was turned away before its bundle was opened.
  const int opened = engine::AssetBundle::FilesOpened();
  QVSoundMgr::PlayBgMsc("B");
  engine::Engine::RunFor(2);
  EXPECT_EQ(engine::AssetBundle::FilesOpened(), opened);
  EXPECT_EQ(ClipOf(bg()), "A");

  QVAppState::m_musicSwitch = 0;
  QVSoundMgr::SetMusicMute(false);
  EXPECT_EQ(ClipOf(bg()), "A");  // heard again until the next request
  EXPECT_FALSE(bg().mute);
}

TEST_F(SoundTest, MissingThemesFallBackToTheirStandIns) {
  // The package copy of the wanted theme is there on purpose: only the data folder decides, so it
  // must still be replaced.
  WriteSound(package_, "Sounds/SoundEffect/UI/field_victory");
  WriteSound(package_, "Sounds/SoundEffect/UI/npc_victory");
  WriteSound(package_, std::string("Sounds/SoundEffect/UI/") + QVSoundMgr::kTownTheme);
  WriteMusic("VX_Music_Dojo");
  // With no fade the clip changes within each call, and the checks need no frames.
  QVAppState::m_musicVolumeSize = 0;  // no fade
  Start();

  QVSoundMgr::PlayBgMsc("field_victory");  // only in the package
  EXPECT_EQ(ClipOf(bg()), "npc_victory");
  QVSoundMgr::PlayBgMsc("VX_Music_Wild_01");
  EXPECT_EQ(ClipOf(bg()), QVSoundMgr::kTownTheme);
  QVSoundMgr::PlayBgMsc("VX_Music_Dojo");  // in the data folder: itself
  EXPECT_EQ(ClipOf(bg()), "VX_Music_Dojo");
}

TEST_F(SoundTest, WatchdogRestartsStoppedMusicForFiveSeconds) {
  WriteMusic("A");
  Start();
  QVSoundMgr::PlayBgMsc("A");
  RunUntil([&] { return ClipOf(bg()) == "A"; });
  // The moment of the swap, from which the watchdog counts its time.
  const float switched = engine::Time::time();

  engine::Engine::RunFor(1.5);
  bg().Stop();
  RunUntil([&] { return bg().isPlaying(); }, 1);
  // The music resumes where it would have been without the stop, about 1.5 s in. The clip lasts 10
  // s, so the position doesn't wrap.
  EXPECT_NEAR(bg().time(), engine::Time::time() - switched, 0.1f);
  EXPECT_TRUE(bg().loop);

  // The earlier restart has already ended the routine, and 1.5 s plus 4 s is past its limit as
  // well, so nothing starts the music again.
  engine::Engine::RunFor(4);  // past the watchdog's 5 s
  bg().Stop();
  engine::Engine::RunFor(1);
  EXPECT_FALSE(bg().isPlaying());
}

TEST_F(SoundTest, ReviewModeSilencesAllButBigPackageEffects) {
  WriteSound(data_, "Sounds/SoundEffect/Hit");
  WriteMusic("A");
  // Two clips in one bundle, so that getting "008" shows the choice is made by name.
  WriteBundle(data_ / "AssetBundles" / "AllABS" / "shout",
              {{"007", "bytes", engine::AudioClip::MakeWav(1)}, {"008", "bytes", engine::AudioClip::MakeWav(1)}});
  engine::Resources::UnloadUnusedAssets();
  testkit::FakePlatformView review;
  review.resNeedSwitch = true;
  review.reviewUiType = 1;
  // Comes after the fake platform values are set and before Start(); the assertion below makes
  // sure the mode is really on, or the silence would prove nothing.
  QVAppState::SetForApCheck(true);
  ASSERT_TRUE(QVAppState::IsApCheck());
  Start();

  QVSoundMgr::PlaySeByAbName("Hit");
  QVSoundMgr::PlaySE("Hit");
  QVSoundMgr::PlayBgMsc("A");
  engine::Engine::RunFor(1);
  // The calls are checked rather than isPlaying, so a sound that began and already ended would be
  // noticed too.
  EXPECT_TRUE(se().calls().empty());
  EXPECT_TRUE(bg().calls().empty());

  QVSoundMgr::PlaySeByBigPackage("008", "shout");
  // An empty clip name is dropped, which leaves the single entry expected below.
  QVSoundMgr::PlaySeByBigPackage("", "shout");
  EXPECT_EQ(Names(se().oneShots()), std::vector<std::string>{"008"});
}

TEST_F(SoundTest, DisabledGameSoundStaysSilent) {
  WriteSound(data_, "Sounds/SoundEffect/Hit");
  WriteMusic("A");
  Start();
  // A looped sound, so that it can only fall silent because of the broadcast and not by reaching
  // its end.
  QVSoundMgr::PlaySeByAb("Sounds/SoundEffect/Hit", true);
  ASSERT_TRUE(se().isPlaying());

  engine::LogCapture log;
  events::Messenger::Broadcast<>(QVMacro::DISABLE_GAME_SOUND);
  EXPECT_FALSE(se().isPlaying());
  // The manager is still registered, so the requests below do reach it and are silent for another
  // reason.
  EXPECT_EQ(QVSoundMgr::SharedInstance(), mgr);
  QVSoundMgr::PlaySeByAbName("Hit");
  QVSoundMgr::PlayBgMsc("A");
  engine::Engine::RunFor(1);
  EXPECT_TRUE(se().oneShots().empty());
  EXPECT_FALSE(bg().isPlaying());
  // _PlayBgMsc starts no routine on an inactive object, and asking for music then leaves no error
  // in the log.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST(AudioClip, ReadsTheLengthOfWavDataAndRefusesOtherBytes) {
  auto clip = engine::AudioClip::FromWav("a", engine::AudioClip::MakeWav(2.5f));
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->length(), 2.5f, 1e-3);
  // From nothing at all to a file cut off after 30 bytes, inside the usual 44-byte header. Their
  // sizes are 0, 4, 16 and 30, so the size printed on failure tells which one was accepted.
  for (std::string bad : {std::string(), std::string("RIFF"), std::string("RIFF....WAVEdata"),
                          engine::AudioClip::MakeWav(1).substr(0, 30)})
    EXPECT_FALSE(engine::AudioClip::FromWav("b", bad)) << bad.size();
}

}  // namespace
