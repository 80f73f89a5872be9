/*
 * Turns names into scene objects. For effects, windows and map pieces it opens a bundle, loads the
 * template, instantiates a copy, resets its shaders or materials and releases the bundle. Effects
 * and avatar textures keep the loaded asset in a static dictionary for later calls, while windows
 * and map pieces open their own bundle each time, after the dependencies the manifest lists.
 * CreateEffectPrefab and the callback form of CreateUiPrefab need an active component to run their
 * routines; the synchronous forms work without one. Packaged resources are copied without opening
 * a bundle here.
 */
#include "client/core/resource_mgr.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_utils.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

std::map<std::string, ResourceMgr::Texture> ResourceMgr::m_staCharacterAvatarAbDict;
std::map<std::string, std::shared_ptr<engine::Asset>> ResourceMgr::m_staEffectAbDict;
// Filled by CreateUi, one entry per dependency bundle. Holding the bundle pointer and its assets
// here is what keeps them alive between windows.
std::map<std::string, AssetbundleInfo> ResourceMgr::m_staUiAssetDepencesList;
std::optional<engine::AssetBundleManifest> ResourceMgr::mMainBundleMainfest;
engine::Handle<engine::GameObject> ResourceMgr::m_sceneAssetParent;
ResourceMgr* ResourceMgr::m_self = nullptr;

namespace {

std::string Lower(std::string_view text) {
  std::string s(text);
  // Taken as unsigned char because std::tolower is undefined for negative values, which UTF-8
  // bytes above 127 would be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Assets loaded from map-piece dependency bundles, kept after their bundles
// are released (copies may refer to them), by bundle name.
std::map<std::string, std::vector<std::shared_ptr<engine::Asset>>>& KeptDependencyAssets() {
  // Allocated once and never deleted, so the assets are not destroyed during static destruction at
  // exit, when other statics they use may already be gone.
  static auto* kept = new std::map<std::string, std::vector<std::shared_ptr<engine::Asset>>>();
  return *kept;
}

// Uses the name exactly as given; callers lower-case or hash it first.
std::shared_ptr<engine::AssetBundle> OpenBuildBundle(std::string_view bundleName) {
  QVModelUtils::EnsureComponentKinds();
  return QVFileUtils::CreateAssetBundle(ResourceMgr::mAssetBundlePath + std::string(bundleName));
}

// A copy of a layout asset's template; nullptr for none or another kind.
engine::GameObject* CopyOf(const std::shared_ptr<engine::Asset>& asset) {
  engine::GameObject* original = asset ? asset->gameObject() : nullptr;
  return original ? engine::Instantiate(original) : nullptr;
}

// Without a manifest the list is empty and loading goes on, so the caller still gets its object if
// the object's own bundle opens.
std::vector<std::string> DependenciesOf(const std::string& bundleName) {
  const engine::AssetBundleManifest* manifest = ResourceMgr::GetMainfest();
  if (!manifest) {
    engine::Debug::LogWarning("ResourceMgr: no bundle manifest, loading " + bundleName +
                              " without its dependencies");
    return {};
  }
  return manifest->GetAllDependencies(bundleName);
}

// Opens the dependencies a map piece needs that `registry` lacks, with all
// their assets.
void OpenPieceDependencies(const std::string& pieceName, std::map<std::string, AssetbundleInfo>& registry,
                           bool logFailures) {
  // A dependency that fails to open is skipped and not registered, so the next piece that needs it
  // tries again. The piece itself is still loaded.
  for (const std::string& dep : DependenciesOf(pieceName)) {
    if (registry.contains(dep)) continue;
    auto bundle = OpenBuildBundle(dep);
    if (!bundle) {
      if (logFailures) engine::Debug::LogError("依赖对象bundle出错");
      continue;
    }
    // The bundle pointer is copied, not moved, because the last initialiser still loads through
    // it.
    AssetbundleInfo info{bundle, 1, bundle->LoadAllAssets()};
    registry.emplace(dep, std::move(info));
  }
}

// Closes the dependency bundles but moves their assets to the kept map before the registry is
// cleared; otherwise the last references here would go with it. There is one entry per bundle
// name, so opening the same dependency again later replaces its assets.
void ReleaseKeepingLoaded(std::map<std::string, AssetbundleInfo>& registry) {
  for (auto& [name, info] : registry) {
    info.mBundleObject->Unload(false);
    KeptDependencyAssets()[name] = std::move(info.mLoadedAssets);
  }
  registry.clear();
}

void Place(engine::GameObject* object, engine::Vector3 localPosition, engine::Vector3 localScale) {
  object->transform().localPosition = localPosition;
  object->transform().localScale = localScale;
}

}  // namespace

void ResourceMgr::Awake() { m_self = this; }

void ResourceMgr::Start() { GetMainfest(); }

void ResourceMgr::OnDestroy() {
  // Cleared only by the recorded component: if another one has woken since, m_self already points
  // to that and must stay.
  if (m_self == this) m_self = nullptr;
}

const engine::AssetBundleManifest* ResourceMgr::GetMainfest() {
  if (!mMainBundleMainfest) {
    auto bundle = engine::AssetBundle::LoadFromFile(GetBundlePath("AllABS", false));
    if (bundle) {
      std::shared_ptr<engine::Asset> asset = bundle->LoadAsset("AssetBundleManifest");
      // Falls back to searching the whole bundle when the expected name gives no manifest, and
      // takes the first asset that carries one.
      if (!asset || !asset->manifest()) {
        for (const std::string& name : bundle->GetAllAssetNames()) {
          std::shared_ptr<engine::Asset> other = bundle->LoadAsset(name);
          if (other && other->manifest()) {
            asset = other;
            break;
          }
        }
      }
      // Copied by value into the static, so it outlives the asset and the bundle released on the
      // next line. The pointers this method returns refer to that static and end with
      // ResetForTests.
      if (asset && asset->manifest()) mMainBundleMainfest = *asset->manifest();
      bundle->Unload(false);
    }
  }
  return mMainBundleMainfest ? &*mMainBundleMainfest : nullptr;
}

engine::Routine ResourceMgr::LoadAllBundleManifest() {
  GetMainfest();
  co_await engine::NextFrame();
}

// With data folder "/d", the name "Foo" and toLower set, the first candidate is
// "/d/AssetBundles/AllABS/foo". The packaged path is returned without a check, so a bundle missing
// from both places shows only when it is opened.
std::string ResourceMgr::GetBundlePath(std::string_view name, bool toLower) {
  const std::string file = mAssetBundlePath + (toLower ? Lower(name) : std::string(name));
  const std::string pathA = QVAppState::GetDataPath() + file;
  if (engine::Resources::IsFile(pathA)) return pathA;  // the answer is kept till files are written
  return QVAppState::GetInnerDataPath() + "!assets" + file;
}

engine::GameObject* ResourceMgr::CreateEffectByAb(std::string_view effectName) {
  const std::string key = Lower(effectName);
  // Tested before the lookup and with a strict comparison: the dictionary can reach 81 entries,
  // and the next call empties it even if its effect was there. CreateEffectAbByWww shares this
  // dictionary with the lower bound of 50, so 60 entries survive a call here but not a call there.
  if (m_staEffectAbDict.size() > kEffectCacheBound) m_staEffectAbDict.clear();
  std::shared_ptr<engine::Asset> effect;
  if (auto it = m_staEffectAbDict.find(key); it != m_staEffectAbDict.end()) {
    effect = it->second;
  } else if (auto bundle = OpenBuildBundle(QVUtils::GetMD5(key))) {
    effect = bundle->LoadAsset(key);
    // Only an opened bundle leaves an entry. If it cannot be opened nothing is stored, and the
    // next call tries again.
    m_staEffectAbDict[key] = effect;  // none too: the bundle lacks it
    bundle->Unload(false);
  }
  if (engine::GameObject* copy = CopyOf(effect)) {
    QVModelUtils::RendererResetShaders(copy);
    return copy;
  }
  // Reached when the bundle or asset is missing, or the asset is no layout. The parented overload
  // relies on this, as it uses the result unchecked.
  return engine::GameObject::Create(kEmptyEffectName);
}

engine::GameObject* ResourceMgr::CreateEffectByAb(engine::GameObject* parent, engine::Vector3 localPosition,
                                                  std::string_view effectName) {
  engine::GameObject* effect = CreateEffectByAb(effectName);
  // Position, scale and rotation are all written after this, so the effect ends at the given
  // offset with unit scale and no rotation of its own under the parent.
  effect->SetParent(parent, false);
  Place(effect, localPosition, engine::Vector3::one());
  effect->transform().localRotation = engine::Quaternion::identity();
  return effect;
}

void ResourceMgr::CreateEffectPrefab(std::string_view effectName, ObjectCallback callBack, std::any userData) {
  std::string_view last;
  // Keeps the last piece that is not empty, so "a/b//" gives "b", while "" and "//" leave it
  // empty. Running up to and including the size is valid, as find accepts that start and reports
  // nothing.
  for (size_t begin = 0; begin <= effectName.size();) {
    size_t end = std::min(effectName.find('/', begin), effectName.size());
    if (end > begin) last = effectName.substr(begin, end - begin);
    begin = end + 1;
  }
  const char* problem = nullptr;
  if (last.empty())
    problem = "ResourceMgr.CreateEffectPrefab: no effect name in \"";
  else if (!m_self || !m_self->gameObject()->activeInHierarchy())
    problem = "ResourceMgr.CreateEffectPrefab: no active ResourceMgr to load \"";
  if (problem) {
    engine::Debug::LogError(problem + std::string(effectName) + "\"");
    // Runs inside this call, so the callback may fire before CreateEffectPrefab returns.
    if (callBack) callBack(nullptr, userData);
    return;
  }
  // `last` is a view into the caller's text; the routine gets its own string so that it does not
  // depend on how long that text lives.
  m_self->StartCoroutine(CreateEffectAbByWww(std::string(last), std::move(callBack), std::move(userData)));
}

engine::Routine ResourceMgr::CreateEffectAbByWww(std::string effectName, ObjectCallback callBack,
                                                 std::any userData) {
  const std::string key = Lower(effectName);
  if (m_staEffectAbDict.size() > kEffectRoutineCacheBound) m_staEffectAbDict.clear();
  std::shared_ptr<engine::Asset> effect;
  std::shared_ptr<engine::AssetBundle> bundle;
  if (auto it = m_staEffectAbDict.find(key); it != m_staEffectAbDict.end()) {
    effect = it->second;
  } else {
    bundle = OpenBuildBundle(key);
    if (!bundle) {
      if (callBack) callBack(nullptr, userData);
      co_return;
    }
    effect = bundle->LoadAsset(key);
    m_staEffectAbDict.try_emplace(key, effect);
  }
  engine::GameObject* copy = CopyOf(effect);
  QVModelUtils::RendererResetShaders(copy);
  // The bundle is set only when this call opened it; a cache hit has nothing to release.
  if (bundle) bundle->Unload(false);
  if (callBack) callBack(copy, userData);
  co_await engine::NextFrame();
}

void ResourceMgr::DestroyEffectAbList() { m_staEffectAbDict.clear(); }

engine::GameObject* ResourceMgr::CreateUi(const std::string& windowName) {
  // The bundle and the manifest are asked for the lower-cased name, but the asset inside is loaded
  // by the name as passed, so the caller's spelling matters there.
  const std::string key = Lower(windowName);
  for (const std::string& dep : DependenciesOf(key)) {
    // Already open from an earlier window. A failed dependency is never registered, so it is
    // tried, and its error logged, again with each window that needs it.
    if (m_staUiAssetDepencesList.contains(dep)) continue;
    // Creature and hero model bundles are the avatar manager's to open.
    if (dep.find("vxp_monster") != std::string::npos || dep.find("vxp_hero") != std::string::npos) continue;
    auto bundle = OpenBuildBundle(dep);
    if (!bundle) {
      engine::Debug::LogError("依赖对象bundle出错");
      continue;
    }
    AssetbundleInfo info{bundle, 1, bundle->LoadAllAssets()};
    m_staUiAssetDepencesList.emplace(dep, std::move(info));
  }
  auto bundle = OpenBuildBundle(key);
  if (!bundle) return nullptr;
  engine::GameObject* copy = CopyOf(bundle->LoadAsset(windowName));
  QVModelUtils::RendererResetShaders(copy);
  // Only the window's own bundle is released; the dependencies opened above stay registered for
  // later windows.
  bundle->Unload(false);
  return copy;
}

engine::GameObject* ResourceMgr::CreateUiPrefab(std::string_view windowName) {
  return CreateUi(std::string(windowName));
}

void ResourceMgr::CreateUiPrefab(std::string_view windowName, ObjectCallback callBack, std::any userData) {
  if (!m_self || !m_self->gameObject()->activeInHierarchy()) {
    // Same contract as CreateEffectPrefab: the failure is logged and reported through the callback
    // before this call returns.
    engine::Debug::LogError("ResourceMgr.CreateUiPrefab: no active ResourceMgr to load \"" +
                            std::string(windowName) + "\"");
    if (callBack) callBack(nullptr, userData);
    return;
  }
  m_self->StartCoroutine(CreateUiAbByWww(std::string(windowName), std::move(callBack), std::move(userData)));
}

engine::Routine ResourceMgr::CreateUiAbByWww(std::string windowName, ObjectCallback callBack, std::any userData) {
  engine::GameObject* copy = CreateUi(windowName);
  if (callBack) callBack(copy, userData);
  co_await engine::NextFrame();
}

std::vector<engine::GameObject*> ResourceMgr::LoadPixelMapPrefabByBundles(
    const std::vector<std::string>& bundleNames) {
  std::vector<engine::GameObject*> pieces;
  // One registry for the whole list, so a dependency shared by several pieces is opened for the
  // first and found by the rest. It is released only after the loop.
  std::map<std::string, AssetbundleInfo> registry;
  for (const std::string& name : bundleNames) {
    OpenPieceDependencies(name, registry, false);
    // Needed here because the piece is opened directly through AssetBundle and not through
    // OpenBuildBundle, which makes this call itself.
    QVModelUtils::EnsureComponentKinds();
    engine::GameObject* copy = nullptr;
    if (auto bundle = engine::AssetBundle::LoadFromFile(GetBundlePath(name, true))) {
      copy = CopyOf(bundle->LoadAsset(name));
      QVModelUtils::MeshRendererResetMaterialsInChrildren(copy);
      bundle->Unload(false);
    }
    // Pushed even when nullptr, so that element i always belongs to bundleNames[i].
    pieces.push_back(copy);
  }
  ReleaseKeepingLoaded(registry);
  return pieces;
}

// Loads at once and calls back before returning; no routine and no component are involved.
void ResourceMgr::LoadPixelMapPrefabByBundlesByWww(const std::vector<std::string>& bundleNames,
                                                   ListCallback callBack, std::any userData) {
  std::vector<engine::GameObject*> pieces = LoadPixelMapPrefabByBundles(bundleNames);
  if (callBack) callBack(pieces, userData);
}

engine::Routine ResourceMgr::LoadPixelMapPrefabByBundlesProc(std::vector<std::string> bundleNames,
                                                             ListCallback callBack, std::any userData) {
  std::vector<engine::GameObject*> pieces;
  for (const std::string& name : bundleNames) {
    // Here the lower-cased name serves for the manifest, the bundle and the asset alike, whereas
    // LoadPixelMapPrefabByBundles lower-cases only the file path.
    const std::string key = Lower(name);
    std::map<std::string, AssetbundleInfo> registry;
    OpenPieceDependencies(key, registry, true);
    if (auto bundle = OpenBuildBundle(key)) {
      if (engine::GameObject* copy = CopyOf(bundle->LoadAsset(key))) {
        QVModelUtils::RendererResetShaders(copy);
        copy->SetActive(false);
        // Failed pieces are left out, so positions in the result need not match bundleNames.
        pieces.push_back(copy);
      }
      bundle->Unload(false);
    }
    ReleaseKeepingLoaded(registry);
  }
  if (callBack) callBack(pieces, userData);
  co_await engine::NextFrame();
}

ResourceMgr::Texture ResourceMgr::CreateCharacterAvatarTexture(std::string_view avatarName) {
  if (m_staCharacterAvatarAbDict.size() > kAvatarCacheBound) m_staCharacterAvatarAbDict.clear();
  const std::string name(avatarName);
  if (auto it = m_staCharacterAvatarAbDict.find(name); it != m_staCharacterAvatarAbDict.end()) return it->second;
  auto bundle = engine::AssetBundle::LoadFromFile(GetBundlePath(name, true));
  if (!bundle) return nullptr;
  Texture texture = bundle->LoadAsset(name);
  // An asset of another kind is turned into nullptr and cached as such, so it is not loaded again
  // until the cache is emptied. A bundle that cannot be opened returned earlier and is tried anew.
  if (texture && texture->kind() != engine::AssetKind::Bytes) texture = nullptr;
  m_staCharacterAvatarAbDict[name] = texture;
  bundle->Unload(false);
  return texture;
}

engine::GameObject* ResourceMgr::CreatePackaged(std::string_view path, std::string_view missingError) {
  QVModelUtils::EnsureComponentKinds();
  engine::GameObject* original = engine::Resources::Load(path);
  if (!original) {
    // An empty message means that the caller wants a missing resource to pass silently, as
    // LoadCommonAsset does.
    if (!missingError.empty()) engine::FileAnswers::LogMissing(engine::LogLevel::Error, missingError);
    return nullptr;
  }
  return engine::Instantiate(original);
}

engine::GameObject* ResourceMgr::LoadCommonEffect(std::string_view effectId) {
  return CreatePackaged("Effects/Common/" + std::string(effectId), "特效不存在: " + std::string(effectId));
}

engine::GameObject* ResourceMgr::LoadUIEffect(std::string_view effectId) {
  return CreatePackaged("Effects/UI/" + std::string(effectId), "特效不存在: " + std::string(effectId));
}

engine::GameObject* ResourceMgr::CreateRes(std::string_view path, engine::GameObject* parent) {
  return CreateRes(path, parent, {}, engine::Vector3::one());
}

engine::GameObject* ResourceMgr::CreateRes(std::string_view path, engine::GameObject* parent,
                                           engine::Vector3 localPosition, engine::Vector3 localScale) {
  engine::GameObject* copy = CreatePackaged(path, "资源不存在: " + std::string(path));
  if (!copy) return nullptr;
  // Parent first, then the local values, so these stand whatever attaching did to the transform.
  // The rotation is not written here; LoadCommonAsset sets it too.
  copy->SetParent(parent);
  Place(copy, localPosition, localScale);
  return copy;
}

engine::GameObject* ResourceMgr::LoadCommonAsset(std::string_view path, engine::GameObject* parent,
                                                 engine::Vector3 localPosition, engine::Vector3 localScale,
                                                 engine::Vector3 localEulerAngles) {
  engine::GameObject* copy = CreatePackaged(path, "");
  if (!copy) return nullptr;
  copy->SetParent(parent);
  Place(copy, localPosition, localScale);
  copy->transform().SetLocalEulerAngles(localEulerAngles);
  return copy;
}

void ResourceMgr::Init() {
  engine::GameObject* parent = engine::GameObject::Create("SceneParent");
  parent->transform().SetPosition({0, 100000, 0});
  parent->transform().localScale = engine::Vector3::one();
  // Keeps the object when scenes change, so the handle stored next stays usable from one scene to
  // another.
  engine::DontDestroyOnLoad(parent);
  m_sceneAssetParent = parent;
}

void ResourceMgr::DeleteOutSideBundle() {
  // Joined as strings because the bundle path begins with a slash: the path operator / would treat
  // it as absolute on POSIX and drop the data folder.
  const std::filesystem::path folder = QVAppState::GetDataPath() + mAssetBundlePath;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    engine::Debug::LogError("DeleteOutSideBundle no bundle dir");
    return;
  }
  std::filesystem::remove_all(folder, ec);
  // Told before the error is looked at, since a removal that failed halfway has still deleted
  // files. Without it GetBundlePath could go on choosing data-folder files that are gone instead
  // of the packaged ones.
  engine::FileAnswers::NoteFilesWritten();
  if (ec) engine::Debug::LogError("DeleteOutSideBundle: " + folder.string() + ": " + ec.message());
}

// Leaves m_self alone: the component is still alive and clears it in OnDestroy.
void ResourceMgr::ResetForTests() {
  m_staCharacterAvatarAbDict.clear();
  m_staEffectAbDict.clear();
  m_staUiAssetDepencesList.clear();
  KeptDependencyAssets().clear();
  mMainBundleMainfest.reset();
  m_sceneAssetParent.Reset();
}
