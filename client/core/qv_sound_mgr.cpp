/*
 * Turns play requests into clips on one of three channels. The static calls forward to the manager
 * in m_self, which Start sets and OnDestroy clears, so a request made between creation and Start
 * is dropped. A bundled sound goes from path to CachedBundle, to the clip inside, and to a
 * channel. Music goes through _PlayBgMsc, which picks the clip and starts a routine that fades
 * out, swaps the clip and fades in. A faded swap also starts a second routine that restarts music
 * found stopped soon afterwards.
 */
#include "client/core/qv_sound_mgr.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

QVSoundMgr* QVSoundMgr::m_self = nullptr;

namespace {

// Indexed by the value of UISoundEffectType, so a new entry must go in at the same place in both.
// The spellings are parts of bundle file names: a changed letter asks for a different file.
constexpr std::array<const char*, 38> kUiSoundNames = {
    "JW_UIAudio_Battle_ExpCount",
    "JW_UIAudio_Battle_Vitory",
    "JW_UIAudio_Battle_Failed",
    "JW_UIAudio_Battle_ItemReward",
    "JW_UIAudio_Common_BuildingLvUp",
    "JW_UIAudio_Common_BuildingMenuClose",
    "JW_UIAudio_Common_BuildingMenuOpen",
    "JW_UIAudio_Character_AbilityBreak",
    "JW_UIAudio_Character_Strengthen",
    "JW_UIAudio_Character_Upgrade",
    "JW_UIAudio_Common_CharacterLvUp",
    "JW_UIAudio_Common_AccountLvUp",
    "JW_UIAudio_Common_ButtonClick",
    "JW_UIAudio_Common_MenuClose",
    "JW_UIAudio_Common_MenuOpen",
    "JW_UIAudio_Common_WindowClosed",
    "JW_UIAudio_Common_WindowPop",
    "JW_UIAudio_Equipment_Forging",
    "JW_UIAudio_Equipment_ItemLottery01",
    "JW_UIAudio_Equipment_ItemLottery02",
    "JW_UIAudio_Mine_MineCollect",
    "JW_UIAudio_Quest_Complete",
    "JW_UIAudio_Temple_CharacterSummon01",
    "JW_UIAudio_Temple_CharacterSummon02",
    "JW_UIAudio_Temple_CrystalExchange",
    "JW_UIAudio_Tower_Blessing",
    "VX_Audio_ItemPickUp",
    "VX_Audio_VxRecover",
    "VX_Music_EnemyAppear",
    "VX_Music_EveloutionProgress",
    "VX_Music_EveloutionSucess",
    "VX_Audio_VxLevelUp",
    "VX_UIAudio_Lottery",
    "VX_UIAudio_Strengthen",
    "VX_UIAudio_Upgrade",
    "VX_CAudio_Monster_BrambloScream",
    "VX_UIAudio_LuckWheel_GO",
    "VX_UIAudio_LuckWheel_Get",
};
// Compares only the counts; two swapped rows would still compile and play each other's sound.
static_assert(kUiSoundNames.size() == static_cast<size_t>(UISoundEffectType::E_MAX));

constexpr const char* kSeAbFormat = "Sounds/SoundEffect/";
constexpr const char* kUiAbFormat = "Sounds/SoundEffect/UI/";

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again: "a" to "aa" turns "aba" into "aabaa" and ends. `from` must not be empty, since
// an empty text is found at every position and the loop would not finish.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

engine::AudioSource* MakeChannel(engine::GameObject* parent, const char* name) {
  return engine::GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
}

}  // namespace

std::string UISoundAssetName(UISoundEffectType type) {
  // Works on the plain int because a caller can cast any number to the enum. With 38 names, 37
  // gives the last one, while -3 and E_MAX (38) give "".
  const int v = static_cast<int>(type);
  if (v < 0 || v >= static_cast<int>(kUiSoundNames.size())) return "";
  return kUiSoundNames[static_cast<size_t>(v)];
}

QVSoundMgr* QVSoundMgr::CreateSoundObject() {
  engine::GameObject* go = engine::GameObject::Create("SoundMgr");
  auto* mgr = go->AddComponent<QVSoundMgr>();
  // The channels are in place before Start runs, which sets their volumes and mute flags.
  mgr->m_seAudioSource = MakeChannel(go, "SoundEffect");
  mgr->m_bgAudioSource = MakeChannel(go, "BgMusic");
  mgr->m_uiAudioSource = MakeChannel(go, "UiSound");
  engine::DontDestroyOnLoad(go);
  return mgr;
}

// ---- class-level operations ----

void QVSoundMgr::PlayBgMsc(const std::string& name, bool /*loop*/) {
  if (m_self) m_self->_PlayBgMsc(name);
}
void QVSoundMgr::PlaySE(const std::string& name, bool loop) {
  if (m_self) m_self->_PlaySE(name, loop);
}
void QVSoundMgr::PlaySeByAb(const std::string& abPath, bool loop) {
  if (m_self) m_self->_PlaySEByAB(abPath, loop);
}
// "Hit" becomes "Sounds/SoundEffect/Hit", which is played once on the effects channel. A name such
// as "Dialog/Hello" yields a path with "/Dialog/" in it and so lands on the UI channel.
void QVSoundMgr::PlaySeByAbName(const std::string& name) { PlaySeByAb(kSeAbFormat + name, false); }
void QVSoundMgr::PlaySeByBigPackage(const std::string& clipName, const std::string& abName) {
  if (m_self) m_self->_PlaySeByBigPackage(clipName, abName);
}

void QVSoundMgr::PlayUiSeByAb(UISoundEffectType type, bool loop) {
  // Checked first, so a bad type is not logged while there is no manager.
  if (!m_self) return;
  const std::string asset = UISoundAssetName(type);
  if (asset.empty()) {
    const int v = static_cast<int>(type);
    engine::Debug::LogError("PlayUiSeByAb, type is not exist, type=" +
                            (type == UISoundEffectType::E_MAX ? std::string("E_MAX") : std::to_string(v)));
    return;
  }
  // The prefix holds "/UI/", and that alone makes _PlaySEByAB choose the UI channel.
  PlaySeByAb(kUiAbFormat + asset, loop);
}

// Changes only the channel's flag: the clip stays set and a running fade goes on. _PlayBgMsc looks
// at QVAppState::m_musicSwitch instead, so turning music off for later requests needs that value
// changed too.
void QVSoundMgr::SetMusicMute(bool mute) {
  if (m_self && m_self->m_bgAudioSource) m_self->m_bgAudioSource->mute = mute;
}
void QVSoundMgr::SetSoundMute(bool mute) {
  if (!m_self) return;
  if (m_self->m_seAudioSource) m_self->m_seAudioSource->mute = mute;
  if (m_self->m_uiAudioSource) m_self->m_uiAudioSource->mute = mute;
}
// Sets the channel once. A running fade writes its own level at the next step and ends at
// QVAppState::m_musicVolumeSize, so a lasting change has to be stored there as well.
void QVSoundMgr::SetMusicVolume(float volume) {
  if (m_self && m_self->m_bgAudioSource) m_self->m_bgAudioSource->set_volume(volume);
}
void QVSoundMgr::SetSoundVolume(float volume) {
  if (m_self && m_self->m_seAudioSource) m_self->m_seAudioSource->set_volume(volume);
}
void QVSoundMgr::StopSoundEffect() {
  if (m_self && m_self->m_seAudioSource) m_self->m_seAudioSource->Stop();
}
void QVSoundMgr::StopUiSoundEffect() {
  if (m_self && m_self->m_uiAudioSource) m_self->m_uiAudioSource->Stop();
}
void QVSoundMgr::StopBgMusic() {
  if (!m_self) return;
  // The routines go first: a fade still running would swap in its clip and play it, and the
  // watchdog would take the stopped channel for a fault and restart it.
  m_self->StopFadeInOut();
  if (m_self->m_bgAudioSource) m_self->m_bgAudioSource->Stop();
}

// ---- lifecycle ----

void QVSoundMgr::Start() {
  // Must come before the mute calls below, which reach this object only through m_self.
  m_self = this;
  // A stored volume of 0 leaves the channel at its own volume. For the switches the sense is
  // reversed: anything but 0 means off.
  if (QVAppState::m_musicVolumeSize != 0 && m_bgAudioSource)
    m_bgAudioSource->set_volume(QVAppState::m_musicVolumeSize);
  if (QVAppState::m_soundVolumeSize != 0 && m_seAudioSource)
    m_seAudioSource->set_volume(QVAppState::m_soundVolumeSize);
  if (QVAppState::m_musicSwitch != 0) SetMusicMute(true);
  if (QVAppState::m_soundSwitch != 0) SetSoundMute(true);
  events::Messenger::AddListener(QVMacro::CST_CLEAR_AUDIO_AB, this, &QVSoundMgr::ClearSeAbDict);
  events::Messenger::AddListener(QVMacro::DISABLE_GAME_SOUND, this, &QVSoundMgr::DisableGameSound);
  subscribed_ = true;
}

void QVSoundMgr::OnDestroy() {
  // Another manager may have started since and put itself in m_self; destroying this one must not
  // clear that.
  if (m_self == this) m_self = nullptr;
  // An object destroyed before Start ran has no listeners to remove.
  if (subscribed_) {
    events::Messenger::RemoveListener(QVMacro::CST_CLEAR_AUDIO_AB, this, &QVSoundMgr::ClearSeAbDict);
    events::Messenger::RemoveListener(QVMacro::DISABLE_GAME_SOUND, this, &QVSoundMgr::DisableGameSound);
    subscribed_ = false;
  }
}

// ---- clips ----

std::shared_ptr<engine::AssetBundle> QVSoundMgr::CachedBundle(const std::string& key, const std::string& file) {
  // Both kinds of bundle share this map, small ones under their path and packaged ones under their
  // bare name, so ClearSeAbDict releases them together.
  if (auto it = m_seAbDict.find(key); it != m_seAbDict.end()) return it->second;
  // A missing bundle is silence, not an error: sounds are optional data.
  const std::string path = QVFileUtils::GetFilePath(file, "", true);
  if (!engine::Resources::FileExists(path)) return nullptr;
  std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(path);
  if (!bundle) return nullptr;  // not cached: the next request tries again
  m_seAbDict[key] = bundle;
  return bundle;
}

std::shared_ptr<engine::AudioClip> QVSoundMgr::GetAbAudioClip(const std::string& abPath) {
  std::shared_ptr<engine::AssetBundle> bundle = CachedBundle(abPath, "/AssetBundles/" + abPath + ".assetbundle");
  if (!bundle) return nullptr;
  // A small bundle holds its sound as the main asset, so no clip name is needed. A bundle without
  // one gives null, which callers treat as silence.
  std::shared_ptr<engine::Asset> asset = bundle->LoadMainAsset();
  return asset ? engine::AudioClip::FromAsset(*asset) : nullptr;
}

std::shared_ptr<engine::AudioClip> QVSoundMgr::GetBigPackageAudioClip(const std::string& clipName,
                                                                      const std::string& abName) {
  // These files have no extension and may hold several clips, so the clip is picked by name.
  std::shared_ptr<engine::AssetBundle> bundle = CachedBundle(abName, "/AssetBundles/AllABS/" + abName);
  if (!bundle) return nullptr;
  std::shared_ptr<engine::Asset> asset = bundle->LoadAsset(clipName);
  return asset ? engine::AudioClip::FromAsset(*asset) : nullptr;
}

void QVSoundMgr::ClearSeAbDict() {
  for (auto& [key, bundle] : m_seAbDict)
    if (bundle) bundle->Unload(false);
  m_seAbDict.clear();
}

// ---- playing ----

void QVSoundMgr::PlayOn(engine::AudioSource* channel, std::shared_ptr<engine::AudioClip> clip, bool loop) {
  if (!channel) return;
  // One-shots overlap and leave the channel's own clip alone. A looped sound becomes that clip, so
  // it first stops what the channel is playing and replaces an earlier loop.
  if (!loop) {
    channel->PlayOneShot(std::move(clip));
    return;
  }
  channel->Stop();
  channel->clip = std::move(clip);
  channel->loop = true;
  channel->Play();
}

void QVSoundMgr::_PlaySEByAB(const std::string& abPath, bool loop) {
  // The sound switch isn't asked here: it acts through the mute flag, so effects are still loaded
  // and played while muted.
  if (abPath.empty() || QVAppState::IsApCheck()) return;
  std::shared_ptr<engine::AudioClip> clip = GetAbAudioClip(abPath);
  if (!clip) return;
  // The slashes on both sides count: "Sounds/SoundEffect/UI/x" goes to the UI channel, "UI/x" to
  // the effects channel.
  const bool ui = abPath.find("/UI/") != std::string::npos || abPath.find("/Dialog/") != std::string::npos;
  PlayOn(ui ? m_uiAudioSource.Get() : m_seAudioSource.Get(), std::move(clip), loop);
}

void QVSoundMgr::_PlaySE(const std::string& name, bool loop) {
  if (name.empty() || QVAppState::IsApCheck()) return;
  std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(name);
  if (!clip) return;
  PlayOn(m_seAudioSource.Get(), std::move(clip), loop);
}

void QVSoundMgr::_PlaySeByBigPackage(const std::string& clipName, const std::string& abName) {
  // IsApCheck is not asked here, unlike in the other play methods, so these effects are heard in
  // that mode too. They are one-shots on the effects channel.
  if (clipName.empty()) return;
  std::shared_ptr<engine::AudioClip> clip = GetBigPackageAudioClip(clipName, abName);
  if (clip && m_seAudioSource) m_seAudioSource->PlayOneShot(std::move(clip));
}

void QVSoundMgr::SetAudioPitch(float pitch) {
  if (m_seAudioSource) m_seAudioSource->set_pitch(pitch);
}

// The channels sit below this object, so they fall silent with it. m_self stays set, and calls
// still arrive here without being heard.
void QVSoundMgr::DisableGameSound() { gameObject()->SetActive(false); }

// ---- music ----

void QVSoundMgr::_PlayBgMsc(const std::string& name) {
  // With music switched off nothing is loaded, and the current clip stays as it was.
  if (name.empty() || QVAppState::m_musicSwitch != 0 || QVAppState::IsApCheck()) return;
  std::string abPath = kUiAbFormat + name;
  // Only the data folder is asked: a theme downloaded later replaces the stand-in.
  if (!engine::Resources::IsFile(QVAppState::GetDataPath() + "/AssetBundles/" + abPath + ".assetbundle")) {
    // "field_victory" becomes "npc_victory", and each listed theme becomes kTownTheme. That name
    // contains none of the listed ones, so a later pass can't change it again. Other names keep
    // their path and may still be found by GetAbAudioClip, which is not limited to the data
    // folder.
    abPath = ReplaceAll(abPath, "field_victory", "npc_victory");
    for (const char* theme : {"VX_Music_Wild_01", "VX_Music_Wild_02", "VX_Music_TownMusic", "VX_Music_Dojo"})
      abPath = ReplaceAll(abPath, theme, kTownTheme);
  }
  m_currBgMscClip = GetAbAudioClip(abPath);
  // An older fade must end before a new one starts, or both would write the volume and swap clips.
  // If no clip was found, the new routine returns at its first check and the channel keeps its
  // present clip.
  StopCoroutine("FadeInOutBgMsc");
  // An inactive manager (sound disabled) stays silent.
  if (gameObject()->activeInHierarchy()) StartCoroutine("FadeInOutBgMsc", FadeInOutBgMsc());
}

void QVSoundMgr::StopFadeInOut() {
  StopCoroutine("CheckSoundStop");
  StopCoroutine("FadeInOutBgMsc");
}

engine::Routine QVSoundMgr::FadeInOutBgMsc() {
  // A handle, not a bare pointer: the channel can be destroyed while the routine waits, so it is
  // tested again after each wait.
  engine::Handle<engine::AudioSource> bg = m_bgAudioSource;
  if (!m_currBgMscClip || !bg) co_return;
  // Reads m_currBgMscClip when called, not when the fade began.
  auto swap = [this, bg] {
    bg->Stop();
    bg->clip = m_currBgMscClip;
    bg->loop = true;
    bg->Play();
  };
  // With no volume there is nothing to fade: the clip changes within the call, and the watchdog
  // isn't started.
  if (QVAppState::m_musicVolumeSize <= 0) {
    swap();
    co_return;
  }
  float level = QVAppState::m_musicVolumeSize;
  for (;;) {
    // The fade starts from the stored volume, whatever the channel has now. At 2.5 units a second,
    // 0.5 takes 0.2 s to reach silence and 1.0 takes 0.4 s.
    level -= engine::Time::deltaTime() * kFadeSpeed;
    if (level <= 0) break;
    bg->set_volume(level);
    co_await engine::NextFrame();
    if (!bg) co_return;
  }
  bg->set_volume(0);
  swap();
  // A watchdog left from the last switch is ended first, so the five seconds count from this swap.
  StopCoroutine("CheckSoundStop");
  StartCoroutine("CheckSoundStop", CheckSoundStop());
  level = 0;
  for (;;) {
    level += engine::Time::deltaTime() * kFadeSpeed;
    // Overshoot is cut to the exact stored volume. The value is read at each step, so a change
    // made during the fade-in is followed.
    if (level >= QVAppState::m_musicVolumeSize) {
      bg->set_volume(QVAppState::m_musicVolumeSize);
      co_return;
    }
    bg->set_volume(level);
    co_await engine::NextFrame();
    if (!bg) co_return;
  }
}

engine::Routine QVSoundMgr::CheckSoundStop() {
  float elapsed = 0;
  co_await engine::NextFrame();
  for (;;) {
    elapsed += engine::Time::deltaTime();
    // Music that stops later than this stays stopped.
    if (elapsed > kWatchdogSeconds) co_return;
    engine::AudioSource* bg = m_bgAudioSource.Get();
    if (!bg) co_return;
    if (!bg->isPlaying()) {
      // Where the looping music would be by now; a position past a short
      // clip's end wraps around.
      float at = elapsed;
      // For a 2 s clip and 4.5 s elapsed, the music resumes at 0.5 s. A length of 0 is kept out
      // because fmod by zero gives no number.
      if (bg->clip && bg->clip->length() > 0) at = std::fmod(at, bg->clip->length());
      bg->set_time(at);
      bg->loop = true;
      bg->Play();
      // Ends after one restart; a second stop is not repaired until another faded swap starts the
      // watch anew.
      co_return;
    }
    co_await engine::NextFrame();
  }
}
