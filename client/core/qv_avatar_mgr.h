#pragma once
// The 3D models of creatures, trainers and NPCs, copied from templates that
// are loaded once from "/AssetBundles/Characters/<md5 of the lower-cased
// name>.ab" and cached by the name asked for. Each copy gets the running
// build's shaders, flash textures for a flash creature (exactly 1), its name,
// "idle" looping and the body effects the config lists for it. Callers own
// the models they get. A missing bundle is logged, broadcast as
// CREATE_AVATAR_FAIL and replaced by the fallback model (eye and body parts
// excepted). Main thread only.
//
// The creature tables, the owned creatures, the body-effect config and the
// window animation component live in the creature area; the manager reads
// them through QVCreatureView. Fake-model mode is the platform's.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/asset_bundle.h"
#include "platform/engine/game_object.h"

class QVAvatarMgr {
 public:
  static constexpr size_t kTemplateBound = 30;

  // What the manager needs of a species' config row.
  struct Species {
    std::string m_modelName;
    int m_isFlash = 0;
  };
  // A body-effect record: effects to hang on bones of a model.
  struct EffectInfo {
    int m_effectType = 0;
    std::string m_boneName;
    std::string m_effectName;
  };
  struct BodyEffectInfo {
    std::string m_avatarName;
    std::vector<EffectInfo> m_infoList;
  };

  // The model whose bundle stands in for a missing one.
  static constexpr const char* kFallbackModelName = "QV_DefaultAvatar";
  // A test's own stand-in model in place of the fallback; empty brings the
  // fallback back.
  static void SetStandInModelForTests(std::string modelName);

  static QVAvatarMgr* SharedInstance();
  // The next SharedInstance makes a new, empty one (tests).
  static void Release();

  // The UI and main-hero flags play no part.
  engine::GameObject* CreateAvatar(const std::string& modelName, int isFlash, bool isUI = false,
                                   bool isMainHero = false);
  // The species' model name (empty without a row, which ends in the
  // fallback model), flash flag 0.
  engine::GameObject* CreateAvatar(int speciesId);
  engine::GameObject* CreateAvatar(int64_t serialId);
  engine::GameObject* CreateAvatarWithEffects(int speciesId);
  engine::GameObject* CreateAvatarWithEffects(const std::string& modelName, int isFlash, bool isMainHero);
  engine::GameObject* CreateAvatarAndPlayIdle(int64_t serialId);
  engine::GameObject* CreateAvatarAndPlayIdle(const std::string& modelName, int isFlash);
  engine::GameObject* CreateAvatarAndPlaySpeact(const std::string& modelName, int isFlash);

  // Window models: skinned-mesh objects on the UI layer, "idle" restarted.
  engine::GameObject* CreateUiAvatar(int speciesId);
  engine::GameObject* CreateUiAvatar(int64_t serialId);
  engine::GameObject* CreateUiAvatar(const std::string& modelName, int isFlash);
  template <class CharacterInfo>
    requires requires(const CharacterInfo& info) {
      info.m_modelName;
      info.m_isFlash;
    }
  engine::GameObject* CreateUiAvatar(const CharacterInfo& info) {
    return CreateUiAvatar(std::string(info.m_modelName), static_cast<int>(info.m_isFlash));
  }
  engine::GameObject* CreateUiAvatarWithAnimation(int speciesId);
  engine::GameObject* CreateUiAvatarWithAnimation(int64_t serialId);
  engine::GameObject* CreateUiAvatarWithAnimation(const std::string& modelName, int isFlash);
  // Gives a window model the window animation (none installed: nothing).
  static void AddUiAnimation(engine::GameObject* model);

  // The species' model owned by `parent`, playing "mounts_idle" (looped,
  // speed 1, no cross-fade); none without a row or a model.
  engine::GameObject* CreateMountRidingAvatar(int speciesId, engine::GameObject* parent);

  // A black silhouette window model of the species.
  engine::GameObject* CreateBlackAvatar(int speciesId);

  void SetAvatarToUi(engine::GameObject* model);
  void SetFlashTex(engine::GameObject* model);
  // The flash texture replacing the named one; nullptr when there is none.
  std::shared_ptr<engine::Asset> GetAvatarFlashTexByOldName(const std::string& textureName);
  // The flash flag plays no part.
  void CreateAvatarEffect(engine::GameObject* model, const std::string& modelName, bool isUI, int isFlash);
  const BodyEffectInfo* GetAvatarEffectInfo(const std::string& modelName) const;
  void ChangeAvatarShaderToUI(engine::GameObject* model);

  void ClearAvatarABList();
  int GetAvatarCount() const { return static_cast<int>(m_avatarABList.size()); }
  int GetFlashTexCount() const { return static_cast<int>(m_avatarFlashTexList.size()); }
  void LoadEffectData();
  const std::vector<std::vector<std::string>>& GetAvaterEffectList() const { return m_avatarEffectList; }

  // The bundle file of a model name.
  static std::string ModelBundlePath(const std::string& modelName);
  // The model kept for that bundle file while it can still be copied.
  std::shared_ptr<engine::Asset> KeptBlueprintModelAt(const std::string& path);

  std::map<std::string, std::shared_ptr<engine::Asset>> m_avatarABList;
  std::map<std::string, std::shared_ptr<engine::Asset>> m_avatarFlashTexList;
  // Models copied from their bundle's kept blueprint, by bundle path: they
  // hold no object, so emptying the template map (as each battle start does)
  // leaves them, and the next battle's first copy opens no bundle.
  struct KeptBlueprintModel {
    std::shared_ptr<engine::Asset> asset;
    std::uint64_t kinds = 0;  // engine::ComponentRegistry::Revision when loaded
  };
  std::map<std::string, KeptBlueprintModel, std::less<>> m_blueprintModels;
  std::vector<std::vector<std::string>> m_avatarEffectList;
};
