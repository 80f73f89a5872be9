/*
 * Loads shared atlases and fonts from asset bundles and finds them again by sprite, object or
 * language name. A file name resolves to the data folder's copy or the package's, then a bundle on
 * the in-memory shelf is tried before the file on disk. Loaders pass back an optional pointer:
 * nothing means no bundle opened, while a null pointer means it opened without the wanted asset.
 * The lookup lists hold handles, and a single sprite source object connects the UI toolkit to
 * whichever manager instance is current.
 */
#include "client/core/qv_atlas_res_mgr.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_platform_view.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/component_kinds.h"

namespace {

struct ShelfBundle {
  engine::Handle<engine::GameObject> main;
  std::map<std::string, engine::Handle<engine::GameObject>> assets;
};

// Allocated once and never deleted, so no destructor runs for the map at process exit.
std::map<std::string, ShelfBundle>& Shelf() {
  static auto* shelf = new std::map<std::string, ShelfBundle>();
  return *shelf;
}

// Returns a reference to the pointer itself, so SharedInstance and Release can both reassign it.
QVAtlasResMgr*& Self() {
  static QVAtlasResMgr* m_self = nullptr;
  return m_self;
}

// Finds the component on the asset's root object first and searches its children only when the
// root has none. A null asset gives nullptr, so callers can pass on a bundle's empty result
// unchecked.
template <class T>
T* CarriedBy(engine::GameObject* asset) {
  if (!asset) return nullptr;
  if (T* t = asset->GetComponent<T>()) return t;
  return asset->GetComponentInChildren<T>(true);
}

// The first atlas in list order that holds the sprite wins, so a sprite present in files 01 and 03
// comes from 01. Handles that no longer lead to an atlas are skipped.
uikit::UIAtlas* FindIn(const QVAtlasResMgr::AtlasList& list, const std::string& spriteName) {
  for (const auto& atlas : list)
    if (atlas && atlas->GetSprite(spriteName)) return atlas.Get();
  return nullptr;
}

std::string Lower(std::string s) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Atlases and fonts are referenced, not owned, by the manager and the sprites
// that show them, so what is loaded from a bundle file stays loaded after the
// bundle is released (a reload loads new copies and leaves the old ones to
// the sprites still showing them).
std::vector<std::shared_ptr<engine::Asset>>& LoadedAtlasAssets() {
  static auto* loaded = new std::vector<std::shared_ptr<engine::Asset>>();
  return *loaded;
}

// Nothing is returned when the file is missing or does not open as a bundle; nullptr when it opens
// but the asset is absent or has no game object. An empty asset name asks for the main asset.
std::optional<engine::GameObject*> LoadFromBundleFile(const std::string& path, const std::string& assetName) {
  // A missing file is the caller's to log, with its own text.
  if (!engine::Resources::FileExists(path)) return std::nullopt;
  // Component kinds are registered before the bundle is read, and only when UIAtlas is not yet
  // known, so later loads skip this.
  if (!engine::ComponentRegistry::IsRegistered("UIAtlas")) uikit::RegisterComponentKinds();
  std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(path);
  if (!bundle) return std::nullopt;
  std::shared_ptr<engine::Asset> asset = assetName.empty() ? bundle->LoadMainAsset() : bundle->LoadAsset(assetName);
  // The asset is taken out before the bundle is released, and false keeps it loaded. The shared
  // pointer stored below then holds on to it after this function returns.
  bundle->Unload(false);
  if (!asset || !asset->gameObject()) return nullptr;
  LoadedAtlasAssets().push_back(asset);
  return asset->gameObject();
}

// A data file's path: the data folder's copy when it exists, else the package's.
std::string DataFilePath(const std::string& name) {
  std::string downloaded = engine::Application::persistentDataPath() + name;
  // Without the empty check, an unset data folder would turn the name into a path from the file
  // system root, such as "/AssetBundles/...", and a file there could be picked up.
  if (!engine::Application::persistentDataPath().empty() && engine::Resources::IsFile(downloaded)) return downloaded;
  return engine::Application::streamingAssetsPath() + name;
}

// The asset (empty: the main one) of the bundle at the path, the shelf's
// first; the bundle is released keeping the loaded objects. Nothing when the
// bundle does not open; nullptr when it lacks the asset.
std::optional<engine::GameObject*> LoadBundleAsset(const std::string& path, const std::string& asset) {
  // This tests whether the optional holds a value, not whether the pointer is set. A shelved
  // bundle that lacks the asset therefore returns nullptr here and does not fall through to the
  // file.
  if (std::optional<engine::GameObject*> shelved = QVAtlasBundleShelf::Open(path, asset)) return shelved;
  return LoadFromBundleFile(path, asset);
}

const QVPlatformView& Platform() { return QVPlatformView::Get(); }

// The sprites keep their gray copies here and take text atlases in the
// player's language; review and fake-model builds show the review variants
// of sprites where an atlas holds them.
class SpriteSource final : public uikit::SpriteAtlasSource {
 public:
  uikit::UIAtlas* FindGrayAtlas(const std::string& name) override {
    return QVAtlasResMgr::SharedInstance()->GetGrayAtlas(name);
  }
  void AddGrayAtlas(uikit::UIAtlas* copy) override { QVAtlasResMgr::SharedInstance()->AddGrayAtlas(copy); }
  uikit::UIAtlas* TextAtlas(uikit::UIAtlas* atlas) override {
    return QVAtlasResMgr::SharedInstance()->GetMultiLangTextAtlas(atlas);
  }
  // Nothing means that sprite names stay as they are, which is the case outside both modes. In
  // review mode with UI type 2 the result is "_2".
  std::optional<std::string> NameSubstitution() override {
    if (!QVAppState::IsApCheck() && !Platform().IsFakeModel()) return std::nullopt;
    return QVAppState::GetPrefabReviewAffix();
  }
};

// One object for the whole process, so UninstallSpriteSource can recognise it by address. It holds
// no manager pointer and asks SharedInstance on each call, so it keeps working across Release.
SpriteSource& AtlasSpriteSource() {
  static SpriteSource source;
  return source;
}

}  // namespace

// Replaces whatever was shelved at the path as a whole; named assets of an earlier bundle are not
// merged in.
void QVAtlasBundleShelf::Put(const std::string& path, engine::GameObject* mainAsset,
                             std::map<std::string, engine::GameObject*> assets) {
  ShelfBundle bundle;
  bundle.main = mainAsset;
  for (auto& [name, go] : assets) bundle.assets[name] = go;
  Shelf()[path] = std::move(bundle);
}

void QVAtlasBundleShelf::Remove(const std::string& path) { Shelf().erase(path); }
void QVAtlasBundleShelf::Clear() { Shelf().clear(); }

std::optional<engine::GameObject*> QVAtlasBundleShelf::Open(const std::string& path, const std::string& assetName) {
  auto it = Shelf().find(path);
  if (it == Shelf().end()) return std::nullopt;
  if (assetName.empty()) return it->second.main.Get();
  auto asset = it->second.assets.find(assetName);
  return asset == it->second.assets.end() ? nullptr : asset->second.Get();
}

QVAtlasResMgr* QVAtlasResMgr::SharedInstance() {
  if (!Self()) {
    Self() = new QVAtlasResMgr();
    InstallSpriteSource();
  }
  return Self();
}

// Leaves the sprite source installed, so the toolkit's next atlas request through it creates a
// fresh manager. Atlases already loaded stay loaded, since the manager only refers to them.
void QVAtlasResMgr::Release() {
  delete Self();
  Self() = nullptr;
}

void QVAtlasResMgr::InstallSpriteSource() { uikit::SpriteAtlasSource::Install(&AtlasSpriteSource()); }

void QVAtlasResMgr::UninstallSpriteSource() {
  // Removes the source only when it is the one installed here; a source that other code has put in
  // its place stays.
  if (&uikit::SpriteAtlasSource::Get() == &AtlasSpriteSource()) uikit::SpriteAtlasSource::Install(nullptr);
}

// The order matters: LoadAllAtlasRes and DeleteAllExternalAtlases address the rows by index. Rows
// 0 to 2 are the regular sets and rows 3 and 4 the alternate portraits. Three portrait rows share
// one error text, so the path in the log tells them apart.
const QVAtlasResMgr::Family QVAtlasResMgr::kFamilies[5] = {
    {"/AssetBundles/Atlases/ItemAtlas_{0:02d}.assetbundle", CST_MAX_ITEM_ATLAS, &QVAtlasResMgr::m_itemAtlasList,
     "读取道具图集失败 path="},
    {"/AssetBundles/Atlases/CharacterPortrait_{0:02d}_Atlas.assetbundle", CST_MAX_CHARACTER_ALTAS,
     &QVAtlasResMgr::m_characterPortraitAtlasList, "读取角色图集失败 path="},
    {"/AssetBundles/Atlases/CharacterFlashPortraitAtlas_{0:02d}.assetbundle", CST_MAX_FLASH_CHARACTER_ATLAS,
     &QVAtlasResMgr::m_characterFlashPortraitAtlasList, "读取闪光角色图集失败 path="},
    {"/AssetBundles/Atlases/CharacterPortrait_Bak_{0:02d}_Atlas.assetbundle", CST_MAX_CHARACTER_BAK_ATLAS,
     &QVAtlasResMgr::m_characterPortraitBakAtlasList, "读取角色图集失败 path="},
    {"/AssetBundles/Atlases/CharacterFlashPortraitAtlas_Bak_{0:02d}.assetbundle", CST_MAX_CHARACTER_BAK_ATLAS,
     &QVAtlasResMgr::m_characteFlashPortraitBakAtlasList, "读取角色图集失败 path="},
};

std::string QVAtlasResMgr::FamilyFileName(const Family& family, int index) {
  // The pattern is only known at run time, hence fmt::runtime. Index 1 in the item row gives
  // "/AssetBundles/Atlases/ItemAtlas_01.assetbundle".
  return fmt::format(fmt::runtime(family.pattern), index);
}

std::string QVAtlasResMgr::Locale() const { return Platform().AssetLocale(); }

// File numbers start at 1. A missing or unreadable bundle is logged and the rest still load; one
// that opens without an atlas is skipped silently. Nothing is added for a skipped file, so list
// positions need not match file numbers: if only files 01 and 03 load, 03 sits at position 1.
void QVAtlasResMgr::LoadFamily(const Family& family) {
  for (int index = 1; index <= family.count; ++index) {
    std::string path = DataFilePath(FamilyFileName(family, index));
    std::optional<engine::GameObject*> asset = LoadBundleAsset(path, "");
    if (!asset) {
      engine::Debug::LogError(family.error + path);
      continue;
    }
    if (uikit::UIAtlas* atlas = CarriedBy<uikit::UIAtlas>(*asset)) (this->*family.list).push_back(atlas);
  }
}

void QVAtlasResMgr::LoadAllAtlasRes() {
  // All five lists are emptied first, including the alternate ones that may not be loaded again. A
  // repeated call thus does not add duplicates, and turning double models off drops the alternate
  // sets.
  for (const Family& family : kFamilies) (this->*family.list).clear();
  for (int f = 0; f < 3; ++f) LoadFamily(kFamilies[f]);
  if (Platform().IsDoubleModels()) {
    LoadFamily(kFamilies[3]);
    LoadFamily(kFamilies[4]);
  }
}

// Builds the names of all five families, 2 + 4 + 4 + 4 + 4 = 18 files, whatever the model mode, so
// alternate sets downloaded in another mode go too. Each name resolves as it would for loading:
// without a downloaded copy it leads to the package, which is left untouched.
void QVAtlasResMgr::DeleteAllExternalAtlases() {
  std::vector<std::string> names;
  for (int f = 0; f < 3; ++f)
    for (int i = 1; i <= kFamilies[f].count; ++i) names.push_back(FamilyFileName(kFamilies[f], i));
  for (int i = 1; i <= CST_MAX_CHARACTER_BAK_ATLAS; ++i) {
    names.push_back(FamilyFileName(kFamilies[3], i));
    names.push_back(FamilyFileName(kFamilies[4], i));
  }
  std::string inner = QVAppState::GetInnerDataPath();
  for (const std::string& name : names) {
    std::string path = DataFilePath(name);
    if (path.find(inner) != std::string::npos) continue;  // the package's own copy
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing, so the remaining files are
    // still tried.
    std::filesystem::remove(path, ec);
  }
  engine::FileAnswers::NoteFilesWritten();
}

uikit::UIAtlas* QVAtlasResMgr::GetCharacterPortraitAtlas(const std::string& spriteName, int isFlash,
                                                         int /*handbookIndex*/) {
  bool flash = isFlash == 1;
  // The alternate list is filled only in double-model mode and may lack the sprite. In both cases
  // the search goes on in the regular list of the same kind.
  if (Platform().IsFakeModel())
    if (uikit::UIAtlas* atlas =
            FindIn(flash ? m_characteFlashPortraitBakAtlasList : m_characterPortraitBakAtlasList, spriteName))
      return atlas;
  return FindIn(flash ? m_characterFlashPortraitAtlasList : m_characterPortraitAtlasList, spriteName);
}

uikit::UIAtlas* QVAtlasResMgr::GetItemAtlasByIcon(int iconName) {
  if (uikit::UIAtlas* atlas = FindIn(m_itemAtlasList, std::to_string(iconName))) return atlas;
  engine::Debug::LogError("[" + std::to_string(engine::Time::frameCount()) +
                          "]所有图集里面都没这张物件图片:m_iconName:" + std::to_string(iconName));
  return nullptr;
}

// Tries the kept atlas, then any loaded atlas whose object has the name, then the bundle. Only an
// atlas from a bundle is kept in the map; one found among loaded objects is searched for again
// next time. A failure is neither logged nor remembered, so the next call tries again.
uikit::UIAtlas* QVAtlasResMgr::GetWindowAtlas(std::string_view name) {
  if (auto it = m_windowAtlasList.find(name); it != m_windowAtlasList.end() && it->second) return it->second.Get();
  for (uikit::UIAtlas* atlas : engine::FindObjectsOfType<uikit::UIAtlas>(true))
    if (atlas->gameObject()->name() == name) return atlas;
  const std::string key(name);
  std::optional<engine::GameObject*> asset =
      LoadBundleAsset(QVFileUtils::GetAbFilePath("Atlases/" + key + ".assetbundle"), "");
  uikit::UIAtlas* atlas = asset ? CarriedBy<uikit::UIAtlas>(*asset) : nullptr;
  if (atlas) m_windowAtlasList[key] = atlas;
  return atlas;
}

void QVAtlasResMgr::AddGrayAtlas(uikit::UIAtlas* atlas) { m_grayAtlasList.emplace_back(atlas); }

// The name is that of the gray copy, for example "CommonAtlas(Clone)", not that of the atlas it
// was made from.
uikit::UIAtlas* QVAtlasResMgr::GetGrayAtlas(const std::string& name) {
  for (const auto& atlas : m_grayAtlasList)
    if (atlas && atlas->gameObject()->name() == name) return atlas.Get();
  return nullptr;
}

void QVAtlasResMgr::ReleaseAllGrayAtlases() {
  for (const auto& atlas : m_grayAtlasList)
    if (atlas) engine::Destroy(atlas->gameObject());
  // Clearing the list stops lookups at once, while the destroyed objects themselves may last until
  // the engine's next frame.
  m_grayAtlasList.clear();
}

// Swaps the language part of a text atlas name: "Login_Text_zh_CN" with locale "kr" becomes
// "Login_Text_kr". Names without "_Text_", or already ending in the locale, come back unchanged.
// Whenever no variant can be had, the caller gets its own atlas back, so a sprite is never left
// without one.
uikit::UIAtlas* QVAtlasResMgr::GetMultiLangTextAtlas(uikit::UIAtlas* atlas) {
  if (!atlas) return atlas;
  const std::string& name = atlas->gameObject()->name();
  size_t mark = name.find("_Text_");
  if (mark == std::string::npos) return atlas;
  std::string locale = Locale();
  if (name.ends_with(locale)) return atlas;
  std::string key = name.substr(0, mark) + "_Text_" + locale;
  // A kept entry counts only while its atlas still exists; otherwise the variant is loaded again
  // and replaces it.
  if (auto it = m_multiLangTextAtlasList.find(key); it != m_multiLangTextAtlasList.end() && it->second)
    return it->second.Get();
  // The file name is in lower case, but the asset inside keeps the key's case, so both forms are
  // needed.
  std::string path = DataFilePath("/AssetBundles/AllABS/" + Lower(key));
  std::optional<engine::GameObject*> asset = LoadBundleAsset(path, key);
  if (!asset) {
    engine::Debug::LogError("读取多语言图集失败 path=" + path);
    return atlas;
  }
  uikit::UIAtlas* variant = CarriedBy<uikit::UIAtlas>(*asset);
  if (!variant) return atlas;
  m_multiLangTextAtlasList[key] = variant;
  return variant;
}

// Follows the atlas version with two differences. A font is left alone when the locale occurs
// anywhere in its name, so "Main_Text_kr_v2" stays for "kr". Its bundle lies in the Atlases folder
// under the key in its original case, and the main asset is taken.
uikit::UIFont* QVAtlasResMgr::GetMultiLangTextUIFont(uikit::UIFont* font) {
  if (!font) return font;
  const std::string& name = font->gameObject()->name();
  size_t mark = name.find("_Text_");
  if (mark == std::string::npos) return font;
  std::string locale = Locale();
  if (name.find(locale) != std::string::npos) return font;
  std::string key = name.substr(0, mark) + "_Text_" + locale;
  if (auto it = m_multyLangTextFontList.find(key); it != m_multyLangTextFontList.end() && it->second)
    return it->second.Get();
  std::string path = DataFilePath("/AssetBundles/Atlases/" + key + ".assetbundle");
  std::optional<engine::GameObject*> asset = LoadBundleAsset(path, "");
  if (!asset) {
    engine::Debug::LogError("读取多语言图集失败 path=" + path);
    return font;
  }
  uikit::UIFont* variant = CarriedBy<uikit::UIFont>(*asset);
  if (!variant) return font;
  m_multyLangTextFontList[key] = variant;
  return variant;
}
