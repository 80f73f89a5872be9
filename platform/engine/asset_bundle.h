#pragma once
// Asset bundles: our own format, a zip archive holding "bundle.json" and the
// asset files it names:
//
//   {
//     "name": "ui_shop",                  default: the file name
//     "main": "UIShop",                   the main asset; default: the first
//     "assets": {
//       "UIShop": {"type": "layout", "file": "UIShop.json"},
//       "Notes":  {"type": "text",   "file": "notes.txt"},
//       "Banner": {"type": "bytes",  "file": "banner.png"},
//       "AssetBundleManifest": {"type": "manifest", "file": "manifest.json"}
//     },
//     "dependencies": ["common"]          bundle files in the same folder
//   }
//
// A manifest file (the build's main bundle carries one) lists every bundle
// and its direct dependencies: {"bundles": {"ui_shop": ["common"], ...}}.
//
// Opening a bundle opens its dependencies first. Open bundles are shared and
// reference-counted: each AssetBundle handle and each dependent bundle holds
// one reference, so a bundle two others depend on is read once and closed
// when its last user lets go. Loaded assets outlive their bundle ("release
// keeping loaded objects") unless Unload(true) is asked for. A layout asset
// is an object template (see resources.h) that Instantiate copies. Main
// thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"

namespace engine {

class AssetBundleManifest {
 public:
  // nullopt when the text is not a manifest.
  static std::optional<AssetBundleManifest> Parse(std::string_view text);
  std::vector<std::string> GetAllAssetBundles() const;
  std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
  // Direct and indirect, dependencies of dependencies first, each once.
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> bundles_;
};

enum class AssetKind { Layout, Text, Bytes, Manifest };

class Asset {
 public:
  ~Asset();  // destroys the template of a layout
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  const std::string& name() const { return name_; }
  AssetKind kind() const { return kind_; }
  // The template of a layout (nullptr for other kinds or once destroyed). A
  // layout loaded again from the blueprint its bundle keeps makes it when
  // first asked.
  GameObject* gameObject() const;
  // A copy of a layout as Instantiate(gameObject()) makes it; one loaded
  // again from a blueprint copies that while its template was not asked
  // for. nullptr for other kinds (nothing logged) or once the template is
  // destroyed.
  GameObject* Instantiate() const;
  // The same copy named `name` in place of "<name>(Clone)".
  GameObject* Instantiate(std::string name) const;
  // Whether Instantiate can make a copy. One still to come from a kept
  // blueprint cannot once the file answers it came from are dropped (files
  // written, a folder changed, a plain engine reset): it is loaded again.
  bool CanInstantiate() const;
  // Whether this asset made a template object of its own (and holds it while
  // it lives); one copied from its bundle's kept blueprint holds no object.
  bool MadeTemplate() const { return templateMade_; }
  // The bytes of a text or bytes asset (and a manifest's source).
  const std::string& bytes() const { return bytes_; }
  const AssetBundleManifest* manifest() const { return manifest_ ? &*manifest_ : nullptr; }

 private:
  friend class AssetBundle;
  Asset() = default;
  std::string name_;
  AssetKind kind_ = AssetKind::Bytes;
  mutable Handle<GameObject> template_;
  std::shared_ptr<const Blueprint> blueprint_;
  mutable bool templateMade_ = false;  // once made (and perhaps destroyed), copies come from it
  std::uint64_t filesGeneration_ = 0;  // FileAnswers::Generation when loaded
  std::string bytes_;
  std::optional<AssetBundleManifest> manifest_;
};

namespace detail {
struct BundleData;
}

class AssetBundle {
 public:
  // Opens the bundle file (a path, or the packaged form resources.h reads)
  // and its dependencies, synchronously. nullptr after a logged error naming
  // the bundle when it is missing (logged once while the miss is kept:
  // FileAnswers) or corrupt.
  // A dependency that cannot be opened is logged and left out.
  static std::shared_ptr<AssetBundle> LoadFromFile(std::string_view path);
  ~AssetBundle();  // Unload(false) if still loaded
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  bool isLoaded() const { return data_ != nullptr; }
  const std::string& name() const;
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view asset) const;
  const std::vector<std::string>& dependencies() const;

  // nullptr when the bundle has no such asset (nothing logged) or it is
  // broken (logged). The same asset is handed out while someone holds it.
  std::shared_ptr<Asset> LoadAsset(std::string_view asset);
  std::shared_ptr<Asset> LoadMainAsset();
  std::vector<std::shared_ptr<Asset>> LoadAllAssets();

  // Lets go of this handle's reference; a second call does nothing. With
  // `unloadAllLoadedObjects` the templates of every asset loaded from the
  // bundle are destroyed too; without, loaded assets stay usable.
  void Unload(bool unloadAllLoadedObjects);

  // Diagnostics: references held on the open bundle of that name (0 when
  // closed), how many times a bundle was opened since start-up, and how many
  // times a bundle file was opened on disk for it (a bundle read once is
  // kept until files are written: FileAnswers).
  static int ReferenceCount(std::string_view bundleName);
  static std::vector<std::string> OpenBundleNames();
  static int FilesOpened();
  static int FilesRead();

 private:
  explicit AssetBundle(std::shared_ptr<detail::BundleData> data);
  std::shared_ptr<detail::BundleData> data_;
};

}  // namespace engine
