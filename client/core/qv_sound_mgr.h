#pragma once
// Every sound of the client, through three audio channels of one scene
// object: background music, sound effects, and UI and dialog sounds. Sounds
// come from their own small bundles (kept open until CST_CLEAR_AUDIO_AB),
// from bundles of the packaged bundle folder, or from packaged resources.
// The class-level operations do nothing while no manager has started. The
// switches and volumes are the start-up manager's launch values. Main
// thread only.

#include <map>
#include <memory>
#include <string>

#include "platform/engine/asset_bundle.h"
#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

enum class UISoundEffectType : int {
  E_BATTLE_EXP_COUNT = 0,
  E_BATTLE_VICTORY,
  E_BATTLE_FAILED,
  E_BATTLE_ITEM_REWARD,
  E_BUILDING_LV_UP,
  E_BUILDING_MENU_CLOSE,
  E_BUILDING_MENU_OPEN,
  E_CHARACTER_ABILITY_BREAK,
  E_CHARACTER_STRENGTHEN,
  E_CHARACTER_UPGRADE,
  E_CHARACTER_LV_UP,  // 10
  E_COMMON_ACCOUNT_LV_UP,
  E_COMMON_BUTTON_CLICK,
  E_COMMON_MENU_CLOSE,
  E_COMMON_MENU_OPEN,
  E_COMMON_WINDOW_CLOSE,
  E_COMMON_WINDOW_POPUP,
  E_EQUIPMENT_FORGING,
  E_EQUIPMENT_ITEM_LOTTERY_01,
  E_EQUIPMENT_ITEM_LOTTERY_02,
  E_MINE_COLLECT,  // 20
  E_QUEST_COMPLETE,
  E_TEMPLE_CHARACTER_SUMMON_01,
  E_TEMPLE_CHARACTER_SUMMON_02,
  E_TEMPLE_CRYSTAL_EXCHANGE,
  E_TOWER_BLESSING,
  E_ITEM_PICK_UP,
  E_VX_RECOVER,
  E_ENEMY_APPEAR,
  E_VX_EVOLUTIONING,
  E_VX_EVOLUTION_SUCC,  // 30
  E_VX_LEVEL_UP,
  E_VX_LOTTERY,
  E_VX_STRENGTHEN,
  E_VX_UPGRADE,
  E_VX_BRAMBLO_SCREAM,
  E_VX_lUCKWHEEL_GO,
  E_VX_lUCKWHEEL_Get,
  E_MAX,  // 38
};

// The asset name of a UI sound; "" for a value without one.
std::string UISoundAssetName(UISoundEffectType type);

struct QVSoundInfo {
  QVSoundInfo(int id, std::string path, float delay, bool isPreAction)
      : m_id(id), m_path(std::move(path)), m_delay(delay), m_isPreAction(isPreAction) {}
  int m_id;
  std::string m_path;
  float m_delay;
  bool m_isPreAction;
};

class QVSoundMgr : public engine::Component {
 public:
  static constexpr float kFadeSpeed = 2.5f;         // volume units per second
  static constexpr float kWatchdogSeconds = 5.0f;
  // Stands in for the wild, town and dojo themes missing from the data folder.
  static constexpr const char* kTownTheme = "VX_Music_TownTheme";

  // A scene object "SoundMgr" with the channels "SoundEffect", "BgMusic" and
  // "UiSound" below it and the manager on it, kept across scene loads. The
  // manager becomes the shared instance when it starts (next frame).
  static QVSoundMgr* CreateSoundObject();

  static QVSoundMgr* SharedInstance() { return m_self; }

  // The loop flag has no effect: music always loops.
  static void PlayBgMsc(const std::string& name, bool loop = true);
  static void PlaySE(const std::string& name, bool loop = false);
  static void PlaySeByAb(const std::string& abPath, bool loop = false);
  static void PlaySeByAbName(const std::string& name);
  static void PlaySeByBigPackage(const std::string& clipName, const std::string& abName);
  static void PlayUiSeByAb(UISoundEffectType type, bool loop = false);
  static void SetMusicMute(bool mute);
  static void SetSoundMute(bool mute);  // effects and UI channels
  static void SetMusicVolume(float volume);
  static void SetSoundVolume(float volume);  // effects channel only
  static void StopSoundEffect();
  static void StopUiSoundEffect();
  static void StopBgMusic();

  void SetAudioPitch(float pitch);
  std::shared_ptr<engine::AudioClip> GetAbAudioClip(const std::string& abPath);
  std::shared_ptr<engine::AudioClip> GetBigPackageAudioClip(const std::string& clipName, const std::string& abName);
  void _PlaySE(const std::string& name, bool loop);
  void _PlaySEByAB(const std::string& abPath, bool loop);
  void _PlaySeByBigPackage(const std::string& clipName, const std::string& abName);
  void _PlayBgMsc(const std::string& name);
  void ClearSeAbDict();
  void DisableGameSound();
  void StopFadeInOut();

  engine::Handle<engine::AudioSource> m_seAudioSource;
  engine::Handle<engine::AudioSource> m_bgAudioSource;
  engine::Handle<engine::AudioSource> m_uiAudioSource;
  static QVSoundMgr* m_self;
  std::shared_ptr<engine::AudioClip> m_currBgMscClip;
  std::map<std::string, std::shared_ptr<engine::AssetBundle>> m_seAbDict;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine FadeInOutBgMsc();
  engine::Routine CheckSoundStop();
  // The bundle under `key` in the cache, else opened from `file` and cached.
  std::shared_ptr<engine::AssetBundle> CachedBundle(const std::string& key, const std::string& file);
  void PlayOn(engine::AudioSource* channel, std::shared_ptr<engine::AudioClip> clip, bool loop);
  bool subscribed_ = false;
};
