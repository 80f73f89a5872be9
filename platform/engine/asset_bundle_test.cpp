#include "platform/engine/asset_bundle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

#include "platform/engine/application.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_reset.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/zip/zip_archive.h"
#include "platform/zip/zip_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class Tag : public Component {
 public:
  ENGINE_CLONEABLE(Tag)
  std::string value;
};

class ResourceFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    ComponentRegistry::Register<Tag>(
        "Tag", [](Tag& t, const nlohmann::json& p) { t.value = p.value("value", ""); });
    root_ = fs::temp_directory_path() / ("qv-res-" + std::to_string(std::random_device{}()));
    data_ = root_ / "data";
    package_ = root_ / "package";
    fs::create_directories(data_);
    fs::create_directories(package_);
    Application::set_persistentDataPath(data_.string());
    Application::set_streamingAssetsPath(package_.string());
  }
  void TearDown() override {
    Resources::UnloadUnusedAssets();
    Engine::Reset();
    ComponentRegistry::Unregister("Tag");
    fs::remove_all(root_);
  }
  static void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // A bundle file with one layout asset named like the bundle.
  static void WriteBundle(const fs::path& file, const std::string& name,
                          const std::vector<std::string>& deps) {
    fs::create_directories(file.parent_path());
    nlohmann::json desc = {{"name", name},
                           {"main", name},
                           {"assets",
                            {{name, {{"type", "layout"}, {"file", name + ".json"}}},
                             {"note", {{"type", "text"}, {"file", "note.txt"}}}}},
                           {"dependencies", deps}};
    const std::string layout =
        R"({"name": ")" + name + R"(", "children": [{"name": "Label", "components": [{"kind": "Tag", "value": ")" +
        name + R"("}]}]})";
    std::string error;
    ASSERT_TRUE(qvzip::ZipWriter()
                    .Add("bundle.json", desc.dump())
                    .Add(name + ".json", layout)
                    .Add("note.txt", "note of " + name)
                    .WriteTo(file, &error))
        << error;
  }
  fs::path root_, data_, package_;
};

TEST_F(ResourceFolders, DataFolderFirstThenPackage) {
  Write(package_ / "Xml/a.txt", "package a");
  Write(package_ / "Xml/b.txt", "package b");
  Write(data_ / "Xml/a.txt", "data a");
  EXPECT_EQ(Resources::Locate("/Xml/a.txt"), data_ / "Xml/a.txt");
  EXPECT_EQ(Resources::Locate("Xml/b.txt"), package_ / "Xml/b.txt");
  EXPECT_EQ(Resources::Locate("Xml/c.txt"), std::nullopt);
  EXPECT_EQ(Resources::Locate("Xml/../Xml/a.txt"), std::nullopt);
  // The packaged form names a file in the package folder.
  EXPECT_EQ(Resources::ReadFile(package_.string() + "!assets/Xml/b.txt"), "package b");
}

// Paths are joined and refused as std::filesystem would take them apart.
TEST_F(ResourceFolders, LocateJoinsAndRefusesPathsAsFileSystemPathsDo) {
  Write(data_ / "Xml/a.txt", "a");
  Write(data_ / "Xml/..a.txt", "dots in a name");
  const std::optional<fs::path> none;
  const struct {
    const char* relative;
    std::optional<fs::path> found;
  } cases[] = {
      {"Xml/a.txt", data_ / "Xml/a.txt"},
      {"//Xml/a.txt", data_ / "Xml/a.txt"},
      {"Xml//a.txt", data_ / "Xml/a.txt"},
      {"Xml/..a.txt", data_ / "Xml/..a.txt"},
      {"Xml/../Xml/a.txt", none},
      {"../data/Xml/a.txt", none},
      {"/../Xml/a.txt", none},
      {"Xml/a.txt/..", none},
      {"Xml", none},  // a folder is no file
      {"", none},
      {"/", none},
  };
  for (const auto& k : cases) EXPECT_EQ(Resources::Locate(k.relative), k.found) << k.relative;

  // A folder given with its closing separator gets no second one.
  Application::set_persistentDataPath(data_.string() + "/");
  ASSERT_TRUE(Resources::Locate("Xml/a.txt"));
  EXPECT_EQ(Resources::Locate("Xml/a.txt")->native(), data_.string() + "/Xml/a.txt");
  EXPECT_TRUE(Resources::IsRegularFile(data_.string() + "/Xml/a.txt"));
  EXPECT_FALSE(Resources::IsRegularFile(data_.string() + "/Xml"));
  EXPECT_FALSE(Resources::IsRegularFile(""));
}

TEST_F(ResourceFolders, LoadsTemplatesOutOfPlay) {
  Write(package_ / "Resources/Windows/Panel.json",
        R"({"name": "Panel", "children": [{"name": "Title", "components": [{"kind": "Tag", "value": "p"}]}]})");
  Write(package_ / "Resources/Texts/hello.txt", "hi");
  GameObject* panel = Resources::Load("Windows/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Resources::Load("Windows/Panel"), panel);  // cached
  EXPECT_FALSE(panel->activeInHierarchy());
  EXPECT_EQ(FindObjectOfType<Tag>(), nullptr);
  GameObject* copy = Instantiate(panel);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->name(), "Panel(Clone)");
  EXPECT_EQ(copy->Find("Title")->GetComponent<Tag>()->value, "p");
  EXPECT_EQ(Resources::Load("Windows/Missing"), nullptr);
  // One written later is found once the files written are told.
  Write(data_ / "Resources/Windows/Missing.json", R"({"name": "Late"})");
  EXPECT_EQ(Resources::Load("Windows/Missing"), nullptr) << "the miss is kept";
  FileAnswers::NoteFilesWritten();
  ASSERT_NE(Resources::Load("Windows/Missing"), nullptr);
  EXPECT_EQ(Resources::Load("Windows/Missing")->name(), "Late");
  EXPECT_EQ(Resources::LoadText("Texts/hello"), "hi");
  // A new engine run rebuilds the template.
  Engine::Reset();
  Application::set_streamingAssetsPath(package_.string());
  EXPECT_NE(Resources::Load("Windows/Panel"), nullptr);
}

TEST_F(ResourceFolders, BundleDependenciesAreCountedAndReleased) {
  const fs::path dir = data_ / "AssetBundles/AllABS";
  WriteBundle(dir / "common", "common", {});
  WriteBundle(dir / "shop", "shop", {"common"});
  WriteBundle(dir / "bag", "bag", {"common"});
  const int opened = AssetBundle::FilesOpened();

  auto shop = AssetBundle::LoadFromFile((dir / "shop").string());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(AssetBundle::ReferenceCount("common"), 1);
  auto bag = AssetBundle::LoadFromFile((dir / "bag").string());
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(AssetBundle::ReferenceCount("common"), 2);
  EXPECT_EQ(AssetBundle::FilesOpened() - opened, 3);  // common read once

  auto shopAsset = shop->LoadMainAsset();
  ASSERT_NE(shopAsset, nullptr);
  EXPECT_EQ(shopAsset->name(), "shop");
  EXPECT_EQ(shop->LoadAsset("note")->bytes(), "note of shop");
  EXPECT_EQ(shop->LoadAsset("missing"), nullptr);

  shop->Unload(false);
  shop->Unload(false);  // a second release does nothing
  EXPECT_EQ(AssetBundle::ReferenceCount("common"), 1);
  EXPECT_EQ(AssetBundle::ReferenceCount("shop"), 0);
  // The asset outlives its bundle.
  ASSERT_NE(shopAsset->gameObject(), nullptr);
  GameObject* copy = Instantiate(shopAsset->gameObject());
  EXPECT_EQ(copy->Find("Label")->GetComponent<Tag>()->value, "shop");

  bag.reset();  // dropping the last handle releases too
  EXPECT_EQ(AssetBundle::OpenBundleNames(), std::vector<std::string>{});

  // Opened again once closed.
  auto again = AssetBundle::LoadFromFile((dir / "bag").string());
  EXPECT_EQ(AssetBundle::FilesOpened() - opened, 5);
  auto bagAsset = again->LoadAsset("bag");
  again->Unload(true);
  EXPECT_EQ(bagAsset->gameObject(), nullptr);
}

// Each battle opens its models again: a bundle read once comes from memory
// until files are written, then from its new file.
TEST_F(ResourceFolders, ABundleReadOnceIsOpenedAgainFromMemoryUntilFilesAreWritten) {
  const fs::path file = data_ / "AssetBundles/Characters/ember.ab";
  WriteBundle(file, "ember", {});
  const int reads = AssetBundle::FilesRead();
  for (int i = 0; i < 3; ++i) {
    auto bundle = AssetBundle::LoadFromFile(file.string());
    ASSERT_NE(bundle, nullptr);
    auto main = bundle->LoadMainAsset();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Instantiate(main->gameObject())->Find("Label")->GetComponent<Tag>()->value, "ember");
    EXPECT_EQ(bundle->LoadAsset("note")->bytes(), "note of ember");
    bundle->Unload(true);
  }
  EXPECT_EQ(AssetBundle::FilesRead() - reads, 1);

  WriteBundle(file, "cinder", {});
  FileAnswers::NoteFilesWritten();
  auto bundle = AssetBundle::LoadFromFile(file.string());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->LoadMainAsset()->name(), "cinder");
  EXPECT_EQ(bundle->LoadAsset("note")->bytes(), "note of cinder");
  EXPECT_EQ(AssetBundle::FilesRead() - reads, 2);
}

// A layout's copy made again, as each battle makes its models after an
// engine reset, is the tree first built from the file, whether copied from
// its template or straight from the kept tree, and named as asked or as a
// copy; a factory registered anew for one of its kinds makes it again from
// the file. Unloaded with its objects, the asset copies nothing more.
TEST_F(ResourceFolders, ALayoutMadeAgainIsTheFirstTreeUntilItsKindsChange) {
  const fs::path file = data_ / "AssetBundles/Characters/ember.ab";
  WriteBundle(file, "ember", {});
  enum class Way { FromTheKeptTree, FromItsTemplate, NamedFromTheKeptTree, NamedFromItsTemplate };
  auto label = [&](Way way) {
    auto bundle = AssetBundle::LoadFromFile(file.string());
    std::shared_ptr<Asset> main = bundle ? bundle->LoadMainAsset() : nullptr;
    GameObject* made = nullptr;
    if (main) switch (way) {
        case Way::FromTheKeptTree: made = main->Instantiate(); break;
        case Way::FromItsTemplate: made = Instantiate(main->gameObject()); break;
        case Way::NamedFromTheKeptTree: made = main->Instantiate("hero"); break;
        case Way::NamedFromItsTemplate:
          main->gameObject();  // makes the template
          made = main->Instantiate("hero");
          break;
      }
    GameObject* found = made ? made->Find("Label") : nullptr;
    std::string value = made ? made->name() + " " : "";
    value += found && found->GetComponent<Tag>() ? found->GetComponent<Tag>()->value : "(none)";
    if (bundle) bundle->Unload(true);
    if (main) {
      EXPECT_FALSE(main->CanInstantiate() || main->Instantiate() || main->Instantiate("hero") || main->gameObject());
    }
    return value;
  };
  const struct {
    Way way;
    const char* label;
  } battles[] = {
      {Way::FromTheKeptTree, "ember(Clone) ember"},
      {Way::FromItsTemplate, "ember(Clone) ember"},
      {Way::NamedFromTheKeptTree, "hero ember"},
      {Way::NamedFromItsTemplate, "hero ember"},
      {Way::FromTheKeptTree, "ember(Clone) ember"},
  };
  for (const auto& battle : battles) {
    ResetKeepingPackage();
    EXPECT_EQ(label(battle.way), battle.label) << static_cast<int>(battle.way);
  }
  {
    // One to be copied from the kept tree is loaded again once files are written.
    auto bundle = AssetBundle::LoadFromFile(file.string());
    ASSERT_NE(bundle, nullptr);
    std::shared_ptr<Asset> main = bundle->LoadMainAsset();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->CanInstantiate());
    FileAnswers::NoteFilesWritten();
    EXPECT_FALSE(main->CanInstantiate());
  }
  ComponentRegistry::Register<Tag>(
      "Tag", [](Tag& t, const nlohmann::json& p) { t.value = "new " + p.value("value", ""); });
  EXPECT_EQ(label(Way::FromTheKeptTree), "ember(Clone) new ember");
  ResetKeepingPackage();
  EXPECT_EQ(label(Way::NamedFromTheKeptTree), "hero new ember");
}

TEST_F(ResourceFolders, DependencyFoundInThePackage) {
  WriteBundle(package_ / "AssetBundles/AllABS/common", "common", {});
  WriteBundle(data_ / "AssetBundles/AllABS/shop", "shop", {"common"});
  auto shop = AssetBundle::LoadFromFile((data_ / "AssetBundles/AllABS/shop").string());
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(AssetBundle::ReferenceCount("common"), 1);
}

TEST_F(ResourceFolders, MissingOrCorruptBundleGivesNoneAndAnError) {
  const fs::path dir = data_ / "AssetBundles/AllABS";
  Write(dir / "garbage", "this is not a zip");  // also makes the folder
  std::string error;
  ASSERT_TRUE(qvzip::ZipWriter().Add("other.txt", "x").WriteTo(dir / "nodesc", &error));
  ASSERT_TRUE(
      qvzip::ZipWriter().Add("bundle.json", R"({"assets": {"a": {"type": "movie"}}})").WriteTo(
          dir / "badesc", &error));
  for (const char* name : {"missing", "garbage", "nodesc", "badesc"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromFile((dir / name).string()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, name)) << log.Dump();
  }
  // A bundle whose dependency is missing opens without it, with an error.
  WriteBundle(dir / "shop", "shop", {"gone"});
  LogCapture log;
  auto shop = AssetBundle::LoadFromFile((dir / "shop").string());
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "dependency 'gone'"));
  // Dependency cycles end with an error, not a loop.
  WriteBundle(dir / "x", "x", {"y"});
  WriteBundle(dir / "y", "y", {"x"});
  log.Clear();
  auto x = AssetBundle::LoadFromFile((dir / "x").string());
  EXPECT_NE(x, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "depends on itself"));
}

TEST_F(ResourceFolders, AnEntryInflatingPastItsDeclaredSizeIsRefused) {
  const fs::path dir = data_ / "AssetBundles/AllABS";
  fs::create_directories(dir);
  const std::string desc = R"({"assets": {"note": {"type": "text", "file": "note.txt"}}})";
  std::string error;
  auto zip = qvzip::ZipWriter().Add("bundle.json", desc).Add("note.txt", std::string(100000, 'n')).Finish(&error);
  ASSERT_TRUE(zip) << error;
  Write(dir / "bomb", qvzip::fixture::WithDeclaredSize(*zip, "note.txt", 4));
  Write(dir / "badesc", qvzip::fixture::WithDeclaredSize(*zip, "bundle.json", 2));
  LogCapture log;
  EXPECT_EQ(AssetBundle::LoadFromFile((dir / "badesc").string()), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "declared size")) << log.Dump();
  auto bundle = AssetBundle::LoadFromFile((dir / "bomb").string());
  ASSERT_NE(bundle, nullptr);
  log.Clear();
  EXPECT_EQ(bundle->LoadAsset("note"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "declared size")) << log.Dump();
}

// Answers about the package's files are kept, misses too (nothing writes
// there while the game runs); in the data folder, which downloads fill,
// answers are kept until files are written there. A missing bundle is logged
// when it is found missing, not again for its kept miss. ForgetLookups or
// another package folder drops them.
TEST_F(ResourceFolders, PackageAnswersAreKeptDataFolderMissesUntilFilesAreWritten) {
  const fs::path bundle = package_ / "AssetBundles/AllABS/later";
  for (int i = 0; i < 2; ++i) {
    LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromFile(bundle.string()), nullptr);
    EXPECT_EQ(log.Contains(LogLevel::Error, "later"), i == 0) << "logged once";
  }
  EXPECT_EQ(Resources::Locate("Xml/late.txt"), std::nullopt);
  WriteBundle(bundle, "later", {});
  Write(package_ / "Xml/late.txt", "late");
  EXPECT_EQ(Resources::Locate("Xml/late.txt"), std::nullopt);  // the kept miss
  EXPECT_EQ(AssetBundle::LoadFromFile(bundle.string()), nullptr);
  Resources::ForgetLookups();
  EXPECT_EQ(Resources::Locate("Xml/late.txt"), package_ / "Xml/late.txt");
  EXPECT_NE(AssetBundle::LoadFromFile(bundle.string()), nullptr);

  // A download lands in the data folder: seen once it says so; the
  // package's answers stay.
  const fs::path fresh = data_ / "AssetBundles/AllABS/fresh";
  EXPECT_EQ(AssetBundle::LoadFromFile(fresh.string()), nullptr);
  EXPECT_FALSE(Resources::IsFile(package_ / "Xml/kept.txt"));
  WriteBundle(fresh, "fresh", {});
  Write(data_ / "Xml/late.txt", "newer");
  EXPECT_EQ(AssetBundle::LoadFromFile(fresh.string()), nullptr);  // the kept miss
  EXPECT_EQ(Resources::Locate("Xml/late.txt"), package_ / "Xml/late.txt");
  Write(package_ / "Xml/kept.txt", "k");
  FileAnswers::NoteFilesWritten();
  EXPECT_NE(AssetBundle::LoadFromFile(fresh.string()), nullptr);
  EXPECT_EQ(Resources::Locate("Xml/late.txt"), data_ / "Xml/late.txt");
  EXPECT_FALSE(Resources::IsFile(package_ / "Xml/kept.txt")) << "missed before it was written: kept";
  fs::remove(data_ / "Xml/late.txt");
  EXPECT_EQ(Resources::Locate("Xml/late.txt"), data_ / "Xml/late.txt") << "a found file is kept too";
  FileAnswers::NoteFilesWritten();
  EXPECT_EQ(Resources::Locate("Xml/late.txt"), package_ / "Xml/late.txt");

  // Another package folder: the kept answers go.
  const fs::path other = root_ / "other";
  EXPECT_FALSE(Resources::IsFile(package_ / "Xml/o.txt"));
  Write(package_ / "Xml/o.txt", "o");
  Application::set_streamingAssetsPath(other.string());
  Application::set_streamingAssetsPath(package_.string());
  EXPECT_TRUE(Resources::IsFile(package_ / "Xml/o.txt"));
}

// Headless runs one after another on one package keep its answers through
// the engine reset between them; a plain reset, or a data folder going back
// to its default, drops them.
TEST_F(ResourceFolders, ResetKeepingPackageKeepsItsAnswers) {
  Engine::Reset();
  const std::string defaultData = Application::persistentDataPath();
  struct Case {
    const char* name;
    bool keepPackage;
    bool dataElsewhere;
    bool newFileSeen;
  };
  const Case cases[] = {
      {"plain reset", false, false, true},
      {"reset keeping the package", true, false, false},
      {"reset keeping the package, data folder elsewhere", true, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application::set_streamingAssetsPath(package_.string());
    Application::set_persistentDataPath(c.dataElsewhere ? data_.string() : defaultData);
    const fs::path file = package_ / "Xml" / ("late" + std::to_string(n++) + ".txt");
    EXPECT_FALSE(Resources::IsFile(file));
    Write(file, "late");
    if (c.keepPackage) {
      ResetKeepingPackage();
    } else {
      Engine::Reset();
      Application::set_streamingAssetsPath(package_.string());
    }
    EXPECT_EQ(Application::streamingAssetsPath(), package_.string());
    EXPECT_EQ(Application::persistentDataPath(), defaultData);
    EXPECT_EQ(Resources::IsFile(file), c.newFileSeen);
  }
}

// A file answer is asked of the disk once; a change of its folder, or files
// written into the data folder, makes the next ask look again: a file added
// after the change is found, one removed is gone.
TEST_F(ResourceFolders, KeptAnswersGoWithAChangeOfTheirFolder) {
  const fs::path elsewhere = root_ / "elsewhere";
  auto movedAndBack = [&](void (*set)(std::string), const fs::path& home) {
    return [=] {
      set(elsewhere.string());
      set(home.string());
    };
  };
  struct Case {
    const char* name;
    bool inPackage;
    std::function<void()> change;
    bool forgets;
  };
  const Case cases[] = {
      {"data folder, files written", false, [] { FileAnswers::NoteFilesWritten(); }, true},
      {"data folder, moved and back", false, movedAndBack(&Application::set_persistentDataPath, data_), true},
      {"data folder, forgotten", false, [] { Resources::ForgetLookups(); }, true},
      {"package, files written", true, [] { FileAnswers::NoteFilesWritten(); }, false},
      {"package, moved and back", true, movedAndBack(&Application::set_streamingAssetsPath, package_), true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = c.inPackage ? package_ : data_;
    const fs::path added = folder / ("Xml/added" + std::to_string(n) + ".txt");
    const fs::path removed = folder / ("Xml/removed" + std::to_string(n++) + ".txt");
    Write(removed, "r");
    EXPECT_FALSE(Resources::IsFile(added));
    EXPECT_TRUE(Resources::IsFile(removed));
    Write(added, "a");
    fs::remove(removed);
    const std::uint64_t before = FileAnswers::DiskAccesses();
    EXPECT_FALSE(Resources::IsFile(added));
    EXPECT_TRUE(Resources::IsFile(removed));
    EXPECT_EQ(FileAnswers::DiskAccesses() - before, 0u) << "kept answers ask nothing";
    c.change();
    EXPECT_EQ(Resources::IsFile(added), c.forgets);
    EXPECT_EQ(Resources::IsFile(removed), !c.forgets);
  }
}

// A missing asset is logged when it is found missing; again only once the
// kept answers were dropped.
TEST_F(ResourceFolders, AMissingAssetIsLoggedOnceWhileItsMissIsKept) {
  const std::string bundle = (data_ / "AssetBundles/Characters/absent.ab").string();
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(AssetBundle::LoadFromFile(bundle), nullptr);
    FileAnswers::LogMissing(LogLevel::Warning, "Effect missing: Effects/Spark");
  }
  FileAnswers::LogMissing(LogLevel::Warning, "Effect missing: Effects/Glow");
  const std::string once = "AssetBundle '" + bundle + "': no such file\nEffect missing: Effects/Spark\nEffect missing: Effects/Glow\n";
  auto lines = [&] {
    std::string text;
    for (const LogRecord& r : log.Records()) text += r.text + "\n";
    return text;
  };
  EXPECT_EQ(lines(), once);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  FileAnswers::NoteFilesWritten();
  log.Clear();
  EXPECT_EQ(AssetBundle::LoadFromFile(bundle), nullptr);
  FileAnswers::LogMissing(LogLevel::Warning, "Effect missing: Effects/Spark");
  EXPECT_EQ(lines(), "AssetBundle '" + bundle + "': no such file\nEffect missing: Effects/Spark\n");
}

TEST(AssetBundleManifestTest, AllDependenciesDepthFirstEachOnce) {
  auto m = AssetBundleManifest::Parse(
      R"({"bundles": {"win": ["ui", "font"], "ui": ["font", "atlas"], "font": [], "atlas": ["font"]}})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetAllDependencies("win"), (std::vector<std::string>{"font", "atlas", "ui"}));
  EXPECT_EQ(m->GetDirectDependencies("win"), (std::vector<std::string>{"ui", "font"}));
  EXPECT_TRUE(m->GetAllDependencies("unknown").empty());
  EXPECT_FALSE(AssetBundleManifest::Parse(R"({"bundles": {"a": "b"}})"));
}

}  // namespace
}  // namespace engine
