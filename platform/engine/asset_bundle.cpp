#include "platform/engine/asset_bundle.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_internal.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/zip/zip_archive.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace detail {

// What a bundle file held when it was first read: its description and the
// entries read from it so far. Kept by path until files are written (as the
// file look-ups are), so a bundle opened again, as each battle opens its
// models, reads nothing from disk.
struct BundleImage {
  std::string key;  // the file's normalised path
  std::string name;
  std::string mainAsset;
  std::vector<std::pair<std::string, std::pair<AssetKind, std::string>>> assets;  // name -> kind, file
  std::vector<std::string> dependencyNames;
  std::map<std::string, std::string, std::less<>> entries;  // file -> bytes
  // Layout entries as parsed when first built: a template made again (each
  // battle makes its models afresh) skips the parse.
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> layouts;  // file -> tree
  // Templates as first built from them, kept while the component kinds that
  // made them stay as they were: a template made again is a copy of one.
  struct KeptBlueprint {
    std::shared_ptr<const Blueprint> blueprint;
    std::uint64_t kinds = 0;  // ComponentRegistry::Revision
  };
  std::map<std::string, KeptBlueprint, std::less<>> blueprints;  // file -> tree
  size_t bytes = 0;
};

// An open bundle. Its description (path, name, assets, dependencies) is
// read where its image keeps it, which every open bundle has.
struct BundleData {
  std::string source;  // as logged
  fs::path file;
  std::unique_ptr<qvzip::ZipArchive> zip;  // opened when an entry is not in the image
  std::shared_ptr<BundleImage> image;
  std::vector<std::shared_ptr<AssetBundle>> dependencies;
  std::map<std::string, std::weak_ptr<Asset>, std::less<>> loaded;
  ~BundleData();
};

}  // namespace detail

namespace {

struct Registry {
  std::map<std::string, std::weak_ptr<detail::BundleData>> open;
  std::set<std::string> opening;  // guards against dependency cycles
  std::uint64_t imagesGeneration = 0;  // of the file look-ups
  // Bundle files read, by path as asked for (see BundleImage).
  std::map<std::string, std::shared_ptr<detail::BundleImage>, std::less<>> images;
  size_t imageBytes = 0;
  int filesOpened = 0;
  int filesRead = 0;
};

// Entries larger than this are read from the file each time; past the total
// the kept images are let go.
constexpr size_t kLargestKeptEntry = 256 * 1024;
constexpr size_t kMostKeptBytes = 32 * 1024 * 1024;

Registry& TheRegistry() {
  static auto* registry = new Registry();
  return *registry;
}

std::string Normalise(const fs::path& file) {
  FileAnswers::NoteDiskAccess();
  std::error_code ec;
  fs::path p = fs::weakly_canonical(file, ec);
  return (ec ? file.lexically_normal() : p).string();
}

std::unique_ptr<qvzip::ZipArchive> OpenFile(const fs::path& file, std::string* error) {
  FileAnswers::NoteDiskAccess();
  auto zip = qvzip::ZipArchive::Open(file, error);
  if (zip) ++TheRegistry().filesRead;
  return zip;
}

const std::pair<AssetKind, std::string>* FindAsset(const detail::BundleImage& d, std::string_view name) {
  for (const auto& [asset, entry] : d.assets)
    if (asset == name) return &entry;
  return nullptr;
}

// Where a dependency of a bundle in `folder` lies: beside it, else in the
// same relative folder of the data folder or the package.
fs::path DependencyFile(const fs::path& folder, const std::string& dependency) {
  fs::path sibling = folder / dependency;
  if (Resources::IsFile(sibling)) return sibling;
  for (const std::string* root :
       {&Application::persistentDataPath(), &Application::streamingAssetsPath()}) {
    if (root->empty()) continue;
    fs::path rel = fs::path(Normalise(folder)).lexically_relative(Normalise(*root));
    if (rel.empty() || *rel.begin() == "..") continue;
    if (auto found = Resources::Locate((rel / dependency).string())) return *found;
  }
  return sibling;
}

bool ParseDescription(const std::string& text, detail::BundleImage& d, std::string* error) {
  json desc = json::parse(text, nullptr, false);
  if (!desc.is_object()) {
    *error = "bundle.json is not a JSON object";
    return false;
  }
  if (auto it = desc.find("name"); it != desc.end()) {
    if (!it->is_string() || it->get<std::string>().empty()) {
      *error = "\"name\" must be text";
      return false;
    }
    d.name = it->get<std::string>();
  }
  auto assets = desc.find("assets");
  if (assets == desc.end() || !assets->is_object()) {
    *error = "\"assets\" must be an object";
    return false;
  }
  static const std::map<std::string, AssetKind> kinds = {{"layout", AssetKind::Layout},
                                                         {"text", AssetKind::Text},
                                                         {"bytes", AssetKind::Bytes},
                                                         {"manifest", AssetKind::Manifest}};
  for (auto it = assets->begin(); it != assets->end(); ++it) {
    const json& a = it.value();
    auto type = a.is_object() ? a.find("type") : a.end();
    auto file = a.is_object() ? a.find("file") : a.end();
    if (!a.is_object() || type == a.end() || !type->is_string() ||
        !kinds.contains(type->get<std::string>()) || file == a.end() || !file->is_string()) {
      *error = fmt::format("asset '{}' needs a \"type\" (layout, text, bytes, manifest) and a \"file\"",
                           it.key());
      return false;
    }
    d.assets.push_back({it.key(), {kinds.at(type->get<std::string>()), file->get<std::string>()}});
  }
  if (auto it = desc.find("main"); it != desc.end()) {
    if (!it->is_string() || !FindAsset(d, it->get<std::string>())) {
      *error = "\"main\" must name one of the assets";
      return false;
    }
    d.mainAsset = it->get<std::string>();
  } else if (!d.assets.empty()) {
    d.mainAsset = d.assets.front().first;
  }
  if (auto it = desc.find("dependencies"); it != desc.end()) {
    if (!it->is_array()) {
      *error = "\"dependencies\" must be an array of bundle names";
      return false;
    }
    for (const json& dep : *it) {
      if (!dep.is_string() || dep.get<std::string>().empty() ||
          !qvzip::ZipArchive::IsSafeName(dep.get<std::string>())) {
        *error = "\"dependencies\" must be an array of bundle names";
        return false;
      }
      d.dependencyNames.push_back(dep.get<std::string>());
    }
  }
  return true;
}

}  // namespace

detail::BundleData::~BundleData() {
  auto& open = TheRegistry().open;
  if (image)  // none when the bundle failed to open
    if (auto it = open.find(image->key); it != open.end() && it->second.expired()) open.erase(it);
  dependencies.clear();  // lets go of the dependencies after this bundle
}

// ---- manifest ----

std::optional<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text) {
  json doc = json::parse(text, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  auto bundles = doc.find("bundles");
  if (bundles == doc.end() || !bundles->is_object()) return std::nullopt;
  AssetBundleManifest m;
  for (auto it = bundles->begin(); it != bundles->end(); ++it) {
    if (!it.value().is_array()) return std::nullopt;
    std::vector<std::string> deps;
    for (const json& d : it.value()) {
      if (!d.is_string()) return std::nullopt;
      deps.push_back(d.get<std::string>());
    }
    m.bundles_.push_back({it.key(), std::move(deps)});
  }
  return m;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  for (const auto& [name, deps] : bundles_) out.push_back(name);
  return out;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
  for (const auto& [name, deps] : bundles_)
    if (name == bundle) return deps;
  return {};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
  std::vector<std::string> out;
  std::set<std::string, std::less<>> seen{std::string(bundle)};
  // Depth first, a bundle after its own dependencies; cycles end at `seen`.
  auto visit = [&](auto& self, std::string_view of) -> void {
    for (const std::string& dep : GetDirectDependencies(of)) {
      if (!seen.insert(dep).second) continue;
      self(self, dep);
      out.push_back(dep);
    }
  };
  visit(visit, bundle);
  return out;
}

// ---- assets ----

Asset::~Asset() {
  if (GameObject* t = template_.Get()) DestroyImmediate(t);
}

GameObject* Asset::gameObject() const {
  if (!templateMade_ && blueprint_) {
    templateMade_ = true;
    template_ = Resources::BuildTemplate(*blueprint_);
  }
  return template_.Get();
}

bool Asset::CanInstantiate() const {
  if (templateMade_) return template_.Get() != nullptr;
  return blueprint_ && filesGeneration_ == FileAnswers::Generation();
}

GameObject* Asset::Instantiate() const {
  if (templateMade_) {
    GameObject* t = template_.Get();
    return t ? engine::Instantiate(t) : nullptr;
  }
  if (!blueprint_) return nullptr;
  // The template would sit at the origin under its holder: its copy's place
  // is the blueprint's own.
  GameObject* copy = blueprint_->Build();
  copy->set_name(copy->name() + "(Clone)");
  return copy;
}

GameObject* Asset::Instantiate(std::string name) const {
  GameObject* copy = templateMade_ ? Instantiate() : blueprint_ ? blueprint_->Build() : nullptr;
  if (copy) copy->set_name(std::move(name));
  return copy;
}

// ---- bundles ----

AssetBundle::AssetBundle(std::shared_ptr<detail::BundleData> data) : data_(std::move(data)) {}

AssetBundle::~AssetBundle() { Unload(false); }

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(std::string_view path) {
  Registry& reg = TheRegistry();
  if (reg.imagesGeneration != FileAnswers::Generation()) {
    reg.images.clear();
    reg.imageBytes = 0;
    reg.imagesGeneration = FileAnswers::Generation();
  }
  const fs::path file = Resources::FileOf(path);
  std::shared_ptr<detail::BundleImage> image;
  if (auto it = reg.images.find(path); it != reg.images.end()) image = it->second;
  // The file's answer is kept: a missing bundle costs no look-up after the
  // first and is logged then.
  if (!image && !Resources::IsFile(file)) {
    FileAnswers::LogMissing(LogLevel::Error, fmt::format("AssetBundle '{}': no such file", std::string(path)));
    return nullptr;
  }
  // Normalising asks the file system about every part of the path: done
  // first only when a bundle open or opening could match, else once the
  // file opened.
  std::string key = image ? image->key : std::string();
  if (!reg.open.empty() || !reg.opening.empty()) {
    if (key.empty()) key = Normalise(file);
    if (auto it = reg.open.find(key); it != reg.open.end())
      if (auto data = it->second.lock()) return std::shared_ptr<AssetBundle>(new AssetBundle(data));
    if (reg.opening.contains(key)) {
      Debug::LogError(fmt::format("AssetBundle '{}': depends on itself", std::string(path)));
      return nullptr;
    }
  }
  auto data = std::make_shared<detail::BundleData>();
  data->source = std::string(path);
  data->file = file;
  if (!image) {
    std::string error;
    auto zip = OpenFile(file, &error);
    if (!zip) {
      Debug::LogError(fmt::format("AssetBundle '{}': {}", std::string(path), error));
      return nullptr;
    }
    if (key.empty()) key = Normalise(file);
    auto fresh = std::make_shared<detail::BundleImage>();
    fresh->key = key;
    fresh->name = file.filename().string();
    std::optional<std::string> desc = zip->Read("bundle.json", &error);
    if (!desc || !ParseDescription(*desc, *fresh, &error)) {
      Debug::LogError(fmt::format("AssetBundle '{}': not a bundle: {}", data->source, error));
      return nullptr;
    }
    data->zip = std::move(zip);
    image = std::move(fresh);
    if (reg.imageBytes > kMostKeptBytes) {
      reg.images.clear();
      reg.imageBytes = 0;
    }
    reg.images.emplace(std::string(path), image);
  }
  data->image = std::move(image);
  ++reg.filesOpened;

  // Only a bundle with dependencies can be asked for again while it opens.
  const detail::BundleImage& desc = *data->image;
  if (!desc.dependencyNames.empty()) {
    reg.opening.insert(key);
    for (const std::string& dep : desc.dependencyNames) {
      auto bundle = LoadFromFile(DependencyFile(file.parent_path(), dep).string());
      if (bundle)
        data->dependencies.push_back(std::move(bundle));
      else
        Debug::LogError(fmt::format("AssetBundle '{}': dependency '{}' cannot be opened", desc.name, dep));
    }
    reg.opening.erase(key);
  }
  reg.open[key] = data;
  return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(data)));
}

const std::string& AssetBundle::name() const {
  static const std::string none;
  return data_ ? data_->image->name : none;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  if (data_)
    for (const auto& [name, entry] : data_->image->assets) out.push_back(name);
  return out;
}

bool AssetBundle::Contains(std::string_view asset) const {
  return data_ && FindAsset(*data_->image, asset);
}

const std::vector<std::string>& AssetBundle::dependencies() const {
  static const std::vector<std::string> none;
  return data_ ? data_->image->dependencyNames : none;
}

namespace {

// An entry's bytes: from the kept image, else from the file (opened again
// if the bundle came from the image), kept when small.
std::optional<std::string> ReadEntry(detail::BundleData& d, const std::string& entry, std::string_view asset) {
  detail::BundleImage* image = d.image.get();
  if (image)
    if (auto it = image->entries.find(entry); it != image->entries.end()) return it->second;
  std::string error;
  if (!d.zip) {
    d.zip = OpenFile(d.file, &error);
    if (!d.zip) {
      Debug::LogError(fmt::format("AssetBundle '{}': asset '{}': {}", d.image->name, asset, error));
      return std::nullopt;
    }
  }
  std::optional<std::string> bytes = d.zip->Read(entry, &error);
  if (!bytes) {
    Debug::LogError(fmt::format("AssetBundle '{}': asset '{}': {}", d.image->name, asset, error));
    return std::nullopt;
  }
  if (image && bytes->size() <= kLargestKeptEntry) {
    image->entries.emplace(entry, *bytes);
    TheRegistry().imageBytes += bytes->size();
  }
  return bytes;
}

// A layout entry's tree: parsed once while the bundle's image is kept.
std::shared_ptr<const nlohmann::json> ReadLayout(detail::BundleData& d, const std::string& entry,
                                                 std::string_view asset) {
  detail::BundleImage* image = d.image.get();
  if (image)
    if (auto it = image->layouts.find(entry); it != image->layouts.end()) return it->second;
  const std::optional<std::string> bytes = ReadEntry(d, entry, asset);
  if (!bytes) return nullptr;
  auto layout = std::make_shared<nlohmann::json>(nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false));
  if (layout->is_discarded()) {
    Debug::LogError(fmt::format("Layout '{}/{}': not valid JSON", d.image->name, entry));
    return nullptr;
  }
  if (image) image->layouts.emplace(entry, layout);
  return layout;
}

// A layout entry's tree: the kept blueprint while the kinds stay (its
// template made when asked for), else a template built from the parsed
// layout and kept as a blueprint when it can be. Dropped with the image, as
// when the bundle file or the data folder changes.
std::shared_ptr<const Blueprint> MakeLayout(detail::BundleData& d, const std::string& entry, std::string_view asset,
                                            Handle<GameObject>& made) {
  detail::BundleImage* image = d.image.get();
  const std::uint64_t kinds = ComponentRegistry::Revision();
  if (image)
    if (auto it = image->blueprints.find(entry); it != image->blueprints.end() && it->second.kinds == kinds)
      return it->second.blueprint;
  const std::shared_ptr<const nlohmann::json> layout = ReadLayout(d, entry, asset);
  if (!layout) return nullptr;  // logged
  GameObject* built = Resources::BuildTemplate(*layout, d.image->name + "/" + entry);
  if (!built) return nullptr;  // the layout loader logged it
  made = built;
  std::shared_ptr<const Blueprint> blueprint = Blueprint::Capture(*built);
  if (blueprint && image)
    image->blueprints.insert_or_assign(entry, detail::BundleImage::KeptBlueprint{blueprint, kinds});
  return blueprint;
}

}  // namespace

std::shared_ptr<Asset> AssetBundle::LoadAsset(std::string_view name) {
  if (!data_) {
    Debug::LogError(fmt::format("AssetBundle: LoadAsset '{}' on an unloaded bundle", name));
    return nullptr;
  }
  detail::BundleData& d = *data_;
  if (auto it = d.loaded.find(name); it != d.loaded.end()) {
    if (auto asset = it->second.lock()) return asset;
    d.loaded.erase(it);
  }
  const auto* entry = FindAsset(*d.image, name);
  if (!entry) return nullptr;
  std::shared_ptr<Asset> asset(new Asset());
  asset->name_ = std::string(name);
  asset->kind_ = entry->first;
  asset->filesGeneration_ = FileAnswers::Generation();
  if (entry->first == AssetKind::Layout) {
    asset->blueprint_ = MakeLayout(d, entry->second, name, asset->template_);
    asset->templateMade_ = static_cast<bool>(asset->template_);
    if (!asset->templateMade_ && !asset->blueprint_) return nullptr;  // logged
    d.loaded[std::string(name)] = asset;
    return asset;
  }
  std::optional<std::string> bytes = ReadEntry(d, entry->second, name);
  if (!bytes) return nullptr;
  switch (entry->first) {
    case AssetKind::Layout:
      break;  // built above
    case AssetKind::Manifest:
      asset->manifest_ = AssetBundleManifest::Parse(*bytes);
      if (!asset->manifest_) {
        Debug::LogError(
            fmt::format("AssetBundle '{}': asset '{}' is not a manifest", d.image->name, name));
        return nullptr;
      }
      asset->bytes_ = std::move(*bytes);
      break;
    case AssetKind::Text:
    case AssetKind::Bytes:
      asset->bytes_ = std::move(*bytes);
      break;
  }
  d.loaded[std::string(name)] = asset;
  return asset;
}

std::shared_ptr<Asset> AssetBundle::LoadMainAsset() {
  if (!data_ || data_->image->mainAsset.empty()) return nullptr;
  return LoadAsset(data_->image->mainAsset);
}

std::vector<std::shared_ptr<Asset>> AssetBundle::LoadAllAssets() {
  std::vector<std::shared_ptr<Asset>> out;
  for (const std::string& name : GetAllAssetNames())
    if (auto asset = LoadAsset(name)) out.push_back(std::move(asset));
  return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!data_) return;
  if (unloadAllLoadedObjects) {
    for (auto& [name, weak] : data_->loaded)
      if (auto asset = weak.lock()) {
        asset->templateMade_ = true;  // gone too when it was not made yet
        if (GameObject* t = asset->template_.Get()) DestroyImmediate(t);
      }
  }
  data_.reset();
}

int AssetBundle::ReferenceCount(std::string_view bundleName) {
  int count = 0;
  for (const auto& [key, weak] : TheRegistry().open)
    if (auto data = weak.lock(); data && data->image->name == bundleName)
      count += static_cast<int>(weak.use_count()) - 1;  // less our own lock
  return count;
}

std::vector<std::string> AssetBundle::OpenBundleNames() {
  std::vector<std::string> out;
  for (const auto& [key, weak] : TheRegistry().open)
    if (auto data = weak.lock()) out.push_back(data->image->name);
  std::sort(out.begin(), out.end());
  return out;
}

int AssetBundle::FilesOpened() { return TheRegistry().filesOpened; }
int AssetBundle::FilesRead() { return TheRegistry().filesRead; }

}  // namespace engine
