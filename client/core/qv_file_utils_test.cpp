#include "client/core/qv_file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "client/core/qv_app_state.h"
#include "client/core/qv_name_random.h"
#include "client/core/qv_system_info.h"
#include "platform/engine/application.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "testkit/fake_providers.h"

namespace {

namespace fs = std::filesystem;

class DataFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    QVAppState::ResetForTests();
    root_ = fs::temp_directory_path() / ("qv-core-" + std::to_string(std::random_device{}()));
    // The data folder's own path holds "RC2": review mode must not touch it.
    data_ = root_ / "RC2data";
    package_ = root_ / "package";
    fs::create_directories(data_);
    fs::create_directories(package_);
    engine::Application::set_persistentDataPath(data_.string());
    engine::Application::set_streamingAssetsPath(package_.string());
  }
  void TearDown() override {
    QVAppState::ResetForTests();
    QVFileUtils::SetTableKeys({});
    engine::Engine::Reset();
    fs::remove_all(root_);
  }
  static void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    engine::FileAnswers::NoteFilesWritten();  // as a download that lands it
  }
  void Review(bool sdk, bool server) {
    platform_.resNeedSwitch = sdk;
    platform_.reviewUiType = 2;
    QVAppState::SetForApCheck(server);
  }
  fs::path root_, data_, package_;
  testkit::FakePlatformView platform_;
};

TEST_F(DataFolders, FoldersAreCachedAndReviewNeedsBothFlags) {
  EXPECT_EQ(QVAppState::GetDataPath(), data_.string());
  engine::Application::set_persistentDataPath("elsewhere");
  EXPECT_EQ(QVAppState::GetDataPath(), data_.string());  // cached
  EXPECT_EQ(QVAppState::GetInnerDataPath(), package_.string());

  Review(false, true);
  EXPECT_FALSE(QVAppState::IsApCheck());
  EXPECT_EQ(QVAppState::GetPrefabReviewAffix(), "");
  Review(true, false);
  EXPECT_FALSE(QVAppState::IsApCheck());
  Review(true, true);
  EXPECT_TRUE(QVAppState::IsApCheck());
  EXPECT_EQ(QVAppState::GetPrefabReviewAffix(), "_2");
}

TEST_F(DataFolders, LookupOrderAndReviewRename) {
  const std::string name = "/Xml/RC2/items.pb";
  const std::string packaged = package_.string() + "!assets" + name;
  // In neither place: the packaged form, and no bytes.
  EXPECT_EQ(QVFileUtils::GetFilePath(name), packaged);
  EXPECT_EQ(QVFileUtils::ReadFileBytes("/Xml/RC2/none.pb"), std::nullopt);
  // Packaged only: read from the package.
  Write(package_ / "Xml/RC2/items.pb", "package");
  EXPECT_EQ(QVFileUtils::ReadFileBytes(name), "package");
  // The data folder's copy wins.
  Write(data_ / "Xml/RC2/items.pb", "data rc2");
  EXPECT_EQ(QVFileUtils::GetFilePath(name, "cn", true), data_.string() + name);
  EXPECT_EQ(QVFileUtils::ReadFileBytes(name), "data rc2");

  // Review mode: the name's RC2 becomes RC3, the data folder's path stays.
  Review(true, true);
  EXPECT_EQ(QVFileUtils::GetFilePath(name), packaged);  // no RC3 copy: the package's RC2
  Write(data_ / "Xml/RC3/items.pb", "data rc3");
  EXPECT_EQ(QVFileUtils::GetFilePath(name), data_.string() + "/Xml/RC3/items.pb");
  EXPECT_EQ(QVFileUtils::ReadFileBytes(name), "data rc3");
  EXPECT_EQ(QVFileUtils::GetAbFilePath("Characters/x.ab"),
            package_.string() + "!assets/AssetBundles/Characters/x.ab");
}

TEST_F(DataFolders, AnAnswerGivenOnceFollowsTheDataFolderAndNewFiles) {
  const std::string name = "/AssetBundles/Characters/m.ab";
  const std::string packaged = package_.string() + "!assets" + name;
  EXPECT_EQ(QVFileUtils::GetFilePath(name), packaged);
  Write(data_ / "AssetBundles/Characters/m.ab", "model");
  EXPECT_EQ(QVFileUtils::GetFilePath(name), data_.string() + name);
  EXPECT_EQ(QVFileUtils::GetFilePath(name), data_.string() + name);  // asked again
  // Another data folder set directly, without its file: the package's again.
  const fs::path other = root_ / "other";
  fs::create_directories(other);
  QVAppState::mStaDataPath = other.string();
  EXPECT_EQ(QVFileUtils::GetFilePath(name), packaged);
  QVAppState::mStaDataPath = data_.string();
  EXPECT_EQ(QVFileUtils::GetFilePath(name), data_.string() + name);
  // A file removed and noted goes with its answer.
  fs::remove(data_ / "AssetBundles/Characters/m.ab");
  engine::FileAnswers::NoteFilesWritten();
  EXPECT_EQ(QVFileUtils::GetFilePath(name), packaged);
}

TEST_F(DataFolders, TextTablesUnscramble) {
  std::string text = "0123456789abcdefghij";
  std::string scrambled = text;
  QVFileUtils::DecryptTextData(scrambled);
  EXPECT_NE(scrambled, text);
  EXPECT_EQ(scrambled[14] ^ text[14], scrambled[0] ^ text[0]);  // the key repeats every 14
  std::string twice = scrambled;
  QVFileUtils::DecryptTextData(twice);
  EXPECT_EQ(twice, text);

  auto scramble = [](std::string s) {
    QVFileUtils::DecryptTextData(s);
    return s;
  };
  struct Case {
    std::string plain, expected;
  };
  for (const Case& c : std::vector<Case>{{"a\\nb", "a\nb"}, {"end\\n", "end\n"}, {"x", "x"},
                                         {"", ""}, {"a\\", "a\\"}, {"a\\tb", "a\\tb"}}) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(QVFileUtils::ReadXmlFile(scramble(c.plain), true), c.expected);
  }
  EXPECT_EQ(QVFileUtils::ReadXmlFile(std::string("a\\nb"), false), "a\\nb");

  Write(data_ / "Xml/RC2/vipExp.rc2", scramble("<root>\\n</root>"));
  EXPECT_EQ(QVFileUtils::ReadXmlFile("/Xml/RC2/vipExp.rc2"), "<root>\n</root>");
  EXPECT_EQ(QVFileUtils::ReadXmlFile("/Xml/RC2/missing.rc2"), std::nullopt);

  // The keys are settings; an empty one is refused without showing the keys.
  engine::LogCapture log;
  QVFileUtils::SetTableKeys({"", "k"});
  EXPECT_EQ(QVFileUtils::TableKeys().textKeyPhrase, QVTableKeys::kDefaultTextKeyPhrase);
  EXPECT_FALSE(log.Contains(QVTableKeys::kDefaultTextKeyPhrase));
  std::string pb = "record";
  QVFileUtils::DecryptTableData(pb);
  Write(data_ / "Xml/RC2/items.pb", pb);
  EXPECT_EQ(QVFileUtils::ReadPbFileBytes("/Xml/RC2/items.pb"), "record");
}

// The key is applied a block at a time: every byte, across block edges and
// for keys shorter and longer than a block, takes the key byte of its offset.
TEST_F(DataFolders, UnscrambleTakesTheKeyByteOfEveryOffset) {
  const QVTableKeys saved = QVFileUtils::TableKeys();
  std::string longKey(700, 'k');
  for (std::size_t i = 0; i < longKey.size(); ++i) longKey[i] = static_cast<char>(i * 7 + 1);
  for (const std::string& key : {std::string("z"), std::string(QVTableKeys::kDefaultTableFileKey), longKey}) {
    QVFileUtils::SetTableKeys({"text key", key});
    for (std::size_t n : {0u, 1u, 12u, 13u, 511u, 512u, 513u, 1040u, 5003u}) {
      SCOPED_TRACE(std::to_string(key.size()) + "-byte key, " + std::to_string(n) + " bytes");
      std::string plain(n, '\0');
      for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<char>(i * 31 + 5);
      std::string bytes = plain;
      QVFileUtils::DecryptTableData(bytes);
      ASSERT_EQ(bytes.size(), n);
      std::size_t wrong = 0;
      for (std::size_t i = 0; i < n; ++i) wrong += bytes[i] != static_cast<char>(plain[i] ^ key[i % key.size()]);
      EXPECT_EQ(wrong, 0u);
      QVFileUtils::DecryptTableData(bytes);
      EXPECT_EQ(bytes, plain);
    }
  }
  QVFileUtils::SetTableKeys(saved);
}

TEST_F(DataFolders, CommaSeparatedLists) {
  QVFileUtils::Rows rows = {{"kept"}};
  ASSERT_TRUE(QVFileUtils::ReadCSV(rows, "A,,x\r\n,,,\n\nx, y\rlast"));
  EXPECT_EQ(rows, (QVFileUtils::Rows{{"kept"}, {"A", "x"}, {"x", " y"}, {"last"}}));

  Write(data_ / "Xml/list.csv", "\xEF\xBB\xBFname,1\n");
  rows.clear();
  EXPECT_TRUE(QVFileUtils::ReadCSVFile(rows, "/Xml/list.csv"));
  EXPECT_EQ(rows, (QVFileUtils::Rows{{"name", "1"}}));
  rows.clear();
  EXPECT_TRUE(QVFileUtils::ReadCSV(rows, "\xEF\xBB\xBFname"));
  EXPECT_EQ(rows[0][0], "\xEF\xBB\xBFname");

  engine::LogCapture log;
  EXPECT_FALSE(QVFileUtils::ReadCSVFile(rows, "/Xml/none.csv"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/Xml/none.csv"));
}

TEST_F(DataFolders, TexturePathKeepsToTheTextureFolder) {
  EXPECT_EQ(QVFileUtils::GetTextureFilePath("activity_banner_01.png"),
            data_.string() + "/AssetBundles/Textures/activity_banner_01");
  EXPECT_EQ(QVFileUtils::GetTextureFilePath("../../etc/passwd"),
            data_.string() + "/AssetBundles/Textures/");
}

TEST_F(DataFolders, APicturesPixelSizeIsReadFromItsHeader) {
  using namespace std::string_literals;
  const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x40\0\0\x01\xe0\x08\x06\0\0\0"s;  // 320 x 480
  // JPEG: start, an APP0 segment to skip, then a baseline frame of 96 x 64.
  const std::string jpeg = "\xff\xd8\xff\xe0\0\x04\0\0\xff\xc0\0\x11\x08\0\x40\0\x60\x03"s;
  const struct {
    const char* file;
    std::string bytes;
    int width, height;
  } cases[] = {
      {"tall.png", png, 320, 480},
      {"cut.png", png.substr(0, 20), 0, 0},         // cut short in its header
      {"photo.jpg", jpeg, 96, 64},
      {"cutphoto.jpg", jpeg.substr(0, 12), 0, 0},   // ends inside the frame header
      {"text.png", "not a picture", 0, 0},
  };
  for (const auto& c : cases) {
    const std::string base = std::string(c.file).substr(0, std::string(c.file).find('.'));
    Write(data_ / "AssetBundles/Textures" / base, c.bytes);
    auto picture = QVFileUtils::CreateTextureFromFile(c.file);
    ASSERT_TRUE(picture) << c.file;
    EXPECT_EQ(picture->width, c.width) << c.file;
    EXPECT_EQ(picture->height, c.height) << c.file;
  }
}

TEST_F(DataFolders, PicturesComeFromTheTextureFolderByPlainNameWithTheLocaleWhenAsked) {
  Write(data_ / "AssetBundles/Textures/activity_banner_01_fr_FR", "png-fr");
  Write(data_ / "AssetBundles/Textures/activity_banner_01_en_US", "png-en");
  Write(data_ / "AssetBundles/Textures/character_set", "jpeg");
  Write(data_ / "AssetBundles/Textures/Cover", "jpeg-upper");
  platform_.locale = "fr_FR";
  auto fr = QVFileUtils::CreateTextureFromFile("activity_banner_01.png", true);
  ASSERT_TRUE(fr);
  EXPECT_EQ(fr->bytes, "png-fr");
  EXPECT_EQ(fr->name, "/AssetBundles/Textures/activity_banner_01_fr_FR");
  EXPECT_FALSE(fr->rgb24);
  platform_.locale = "";  // no locale: English
  EXPECT_EQ(QVFileUtils::CreateTextureFromFile("activity_banner_01.png", true)->bytes, "png-en");
  EXPECT_TRUE(QVFileUtils::CreateTextureFromFile("character_set.jpg")->rgb24);
  EXPECT_FALSE(QVFileUtils::CreateTextureFromFile("Cover.JPG")->rgb24) << "the test for .jpg is case-sensitive";
  // A name from a server reply never reads outside the texture folder.
  Write(data_ / "AssetBundles/secret", "no");
  engine::LogCapture log;
  for (const char* bad : {"../secret.png", "..", "sub/secret.png", "..\\secret.png", ""})
    EXPECT_FALSE(QVFileUtils::CreateTextureFromFile(bad)) << bad;
  EXPECT_FALSE(QVFileUtils::CreateTextureFromFile("missing.png"));

  // The packaged asset stands in when there is no downloaded copy, or when not asked for one.
  platform_.packageAsset = [](const std::string& name) -> std::optional<std::string> {
    if (name == "login_bg" || name == "character_set") return "packaged-" + name;
    return std::nullopt;
  };
  EXPECT_EQ(QVFileUtils::CreateInnerTextureFromFile("login_bg.jpg", true)->bytes, "packaged-login_bg");
  EXPECT_EQ(QVFileUtils::CreateInnerTextureFromFile("character_set.jpg", true)->bytes, "jpeg");
  EXPECT_EQ(QVFileUtils::CreateInnerTextureFromFile("character_set.jpg", false)->bytes, "packaged-character_set");
  EXPECT_FALSE(QVFileUtils::CreateInnerTextureFromFile("other.png", true));
  platform_.packageAsset = nullptr;
  EXPECT_FALSE(QVFileUtils::CreateInnerTextureFromFile("login_bg.jpg", false));
}

TEST_F(DataFolders, RandomNamesJoinTwoRowsAndSkipShortRows) {
  QVNameRandom::ResetForTests();
  Write(data_ / "Xml/RandomName/random_name.csv", "A,,x\nB,y\nsingle\n");
  engine::LogCapture log;
  QVNameRandom* names = QVNameRandom::SharedInstance();
  EXPECT_EQ(names->m_randNameList.size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "fewer than two"));
  engine::Random::InitState(7);
  for (int i = 0; i < 50; ++i) {
    auto name = names->GetRandName("");
    ASSERT_TRUE(name);
    EXPECT_TRUE(*name == "Ay" || *name == "Bx") << *name;
  }
  // Only "Ay" and "Bx" exist: excluding one leaves the other; both too long gives none.
  EXPECT_EQ(names->GetRandName("Ay"), "Bx");
  names->m_randNameList = {{std::string(15, 'a'), std::string(15, 'b')},
                           {std::string(15, 'c'), std::string(15, 'd')}};
  EXPECT_EQ(names->GetRandName("old"), std::nullopt);
  EXPECT_EQ(names->GetRandName("")->size(), 30u);
  // Four-byte characters count two UTF-16 units: 9 of them plus one letter is 19.
  std::string emoji;
  for (int i = 0; i < 9; ++i) emoji += "\xF0\x9F\x98\x80";
  names->m_randNameList = {{emoji, "q"}, {"z", "w"}};
  for (int i = 0; i < 20; ++i) EXPECT_EQ(names->GetRandName("old"), "zq");
  QVNameRandom::ResetForTests();
}

TEST_F(DataFolders, DeviceLineEscapesValuesAndIsBuiltOnce) {
  QVSystemInfo::ResetForTests();
  engine::DeviceInfo d;
  d.deviceName = "Pemsly's phone&sysMem=1";
  d.operatingSystem = "Linux 100%";
  engine::SystemInfo::SetDevice(d);
  engine::Screen::SetResolution(1080, 2340, true);
  engine::LogCapture log;
  const std::string info = QVSystemInfo::GetInfo();
  EXPECT_NE(info.find("&deviceName=Pemsly's phone%26sysMem%3D1&"), std::string::npos) << info;
  EXPECT_NE(info.find("&OS=Linux 100%25&"), std::string::npos) << info;
  EXPECT_EQ(info.find("sysMem=1&"), std::string::npos);
  EXPECT_TRUE(info.starts_with("deviceModel=Headless&"));
  EXPECT_TRUE(info.ends_with("&screenSize=1080x2340")) << info;
  engine::Screen::SetResolution(640, 480, false);
  EXPECT_EQ(QVSystemInfo::GetInfo(), info);
  EXPECT_TRUE(log.Records().empty());
  QVSystemInfo::ResetForTests();
}

}  // namespace
