#pragma once
// Scene objects from the asset bundles of the bundle build in
// "/AssetBundles/AllABS/" (data folder first, then the package) and from the
// package's resources: effects, windows, map pieces and avatar textures.
//
// All state and operations are class-wide. The component only records
// itself and runs the routines of the callback forms; the routine forms do
// all their work in their first step, inside the call that starts them, then
// invoke the callback and wait one frame.
//
// Bundles are released as soon as their asset is taken; the templates stay
// in the caches (effects by lower-cased name, avatar textures by name), which
// are emptied wholesale once over their bound. Window dependency bundles are
// opened once with all their assets and stay open. Main thread only.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset_bundle.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

// An open bundle with every asset loaded from it (a dependency's assets must
// outlive the call that opened it: templates refer to them by name).
struct AssetbundleInfo {
  std::shared_ptr<engine::AssetBundle> mBundleObject;
  int RefCount = 1;
  std::vector<std::shared_ptr<engine::Asset>> mLoadedAssets;
};

// The caller's data for a window-creation callback.
struct CreateUiUserData {
  int32_t m_index = 0;
  engine::Handle<engine::GameObject> m_parentTrans;
  engine::Vector3 m_localPos;
  engine::Vector3 m_localScale = engine::Vector3::one();
  engine::Vector3 m_localRotation;
  std::function<void()> m_callBack;
  int32_t m_extIntVal = 0;
  int64_t m_extLongVal = 0;
  bool m_extBoolVal = false;
  float m_extFloatVal = 0;
  std::string m_extStrVal;
  std::any extData;
  std::vector<std::any> extDataList;
};

class ResourceMgr : public engine::Component {
 public:
  // A texture is a bytes asset; its name is the asset's.
  using Texture = std::shared_ptr<engine::Asset>;
  using ObjectCallback = std::function<void(engine::GameObject*, const std::any& userData)>;
  using ListCallback = std::function<void(const std::vector<engine::GameObject*>&, const std::any& userData)>;

  static constexpr size_t kEffectCacheBound = 80;         // synchronous effects
  static constexpr size_t kEffectRoutineCacheBound = 50;  // effects by routine
  static constexpr size_t kAvatarCacheBound = 512;

  static inline const std::string kEmptyEffectName = "空的特效";

  static ResourceMgr* SharedInstance() { return m_self; }

  // The build's dependency manifest, loaded once; nullptr (tried again next
  // time) while the main bundle "AllABS" cannot be read.
  static const engine::AssetBundleManifest* GetMainfest();
  static engine::Routine LoadAllBundleManifest();
  // Data folder + "/AssetBundles/AllABS/" + name when that file exists, else
  // the packaged form.
  static std::string GetBundlePath(std::string_view name, bool toLower);

  // The effect's bundle is the MD5 of its lower-cased name. Never nullptr: a
  // missing effect gives an empty object named kEmptyEffectName.
  static engine::GameObject* CreateEffectByAb(std::string_view effectName);
  static engine::GameObject* CreateEffectByAb(engine::GameObject* parent, engine::Vector3 localPosition,
                                              std::string_view effectName);
  // Starts CreateEffectAbByWww on the component with the last part of the
  // name between slashes. Without a component, or a name with no part, the
  // callback gets nullptr at once (logged).
  static void CreateEffectPrefab(std::string_view effectName, ObjectCallback callBack, std::any userData);
  // The effect's bundle is its lower-cased name.
  static engine::Routine CreateEffectAbByWww(std::string effectName, ObjectCallback callBack, std::any userData);
  static void DestroyEffectAbList();

  // A copy of the window, its dependency bundles opened first; nullptr when
  // the window's bundle or asset is missing.
  static engine::GameObject* CreateUiPrefab(std::string_view windowName);
  static void CreateUiPrefab(std::string_view windowName, ObjectCallback callBack, std::any userData);
  static engine::Routine CreateUiAbByWww(std::string windowName, ObjectCallback callBack, std::any userData);

  // One element per name (nullptr where no copy was made); dependencies
  // shared by the pieces are opened once and released after the last one.
  static std::vector<engine::GameObject*> LoadPixelMapPrefabByBundles(const std::vector<std::string>& bundleNames);
  static void LoadPixelMapPrefabByBundlesByWww(const std::vector<std::string>& bundleNames, ListCallback callBack,
                                               std::any userData);
  // Only the copies made, inactive; each piece opens and releases its own
  // dependencies.
  static engine::Routine LoadPixelMapPrefabByBundlesProc(std::vector<std::string> bundleNames,
                                                         ListCallback callBack, std::any userData);

  static Texture CreateCharacterAvatarTexture(std::string_view avatarName);

  // Copies of packaged resources ("Effects/Common/" + id, "Effects/UI/" + id,
  // or a path); nullptr after a logged error when missing.
  static engine::GameObject* LoadCommonEffect(std::string_view effectId);
  static engine::GameObject* LoadUIEffect(std::string_view effectId);
  static engine::GameObject* CreateRes(std::string_view path, engine::GameObject* parent);
  static engine::GameObject* CreateRes(std::string_view path, engine::GameObject* parent,
                                       engine::Vector3 localPosition, engine::Vector3 localScale);
  // Logs nothing when the resource is missing.
  static engine::GameObject* LoadCommonAsset(std::string_view path, engine::GameObject* parent,
                                             engine::Vector3 localPosition, engine::Vector3 localScale,
                                             engine::Vector3 localEulerAngles);

  static void Init();
  static void DeleteOutSideBundle();

  // Forgets every cache, registry and the manifest (tests).
  static void ResetForTests();

  static std::map<std::string, Texture> m_staCharacterAvatarAbDict;
  static std::map<std::string, std::shared_ptr<engine::Asset>> m_staEffectAbDict;
  static std::map<std::string, AssetbundleInfo> m_staUiAssetDepencesList;
  static inline const std::string mAssetBundlePath = "/AssetBundles/AllABS/";
  static std::optional<engine::AssetBundleManifest> mMainBundleMainfest;
  static engine::Handle<engine::GameObject> m_sceneAssetParent;
  static ResourceMgr* m_self;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static engine::GameObject* CreateUi(const std::string& windowName);
  static engine::GameObject* CreatePackaged(std::string_view path, std::string_view missingError);
};
