// The stat picture popup: shown with or without its picture file, and
// closed by a tap on its background.

#include "client/creatures/screens/qv_propety_show_window.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "client/app/qv_app_manager.h"
#include "client/creatures/screens/team_screens_test_support.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a data folder of its own, so the test decides whether the picture file exists.
class PropetyShow : public TeamScreensTest {
 protected:
  void SetUp() override {
    TeamScreensTest::SetUp();
    // The random suffix keeps runs that share the temp directory out of each other's files.
    root_ = fs::temp_directory_path() / ("qv-propety-" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "AssetBundles/Textures");
    QVAppManager::mStaDataPath = root_.string();
  }
  void TearDown() override {
    // The path is static and outlives the fixture, so it is cleared before its folder is deleted.
    QVAppManager::mStaDataPath.clear();
    fs::remove_all(root_);
    TeamScreensTest::TearDown();
  }
  fs::path root_;
};

TEST_F(PropetyShow, ShowsThePictureWhenPresentAndClosesOnABackgroundTap) {
  // The order matters: the first case writes the file and the second removes it again.
  const struct {
    bool file;
    std::string shown;
  } cases[] = {{true, "/AssetBundles/Textures/character_property"}, {false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The file has no extension although kPicture ends in .jpg, and its three letters are no real
    // image: the test checks the texture's name, not its pixels.
    if (c.file) std::ofstream(root_ / "AssetBundles/Textures/character_property") << "jpg";
    else fs::remove(root_ / "AssetBundles/Textures/character_property");
    QVPropetyShowWindow* w = QVPropetyShowWindow::Create();
    ASSERT_NE(w, nullptr);
    engine::Engine::RunFor(1);  // the scale-in ends
    EXPECT_EQ(w->transform().localPosition, (engine::Vector3{0, 5000, 0}));
    ASSERT_NE(w->m_setTexture.Get(), nullptr);
    EXPECT_EQ(w->m_setTexture->mainTexture.empty(), c.shown.empty());
    if (!c.shown.empty()) {
      EXPECT_EQ(w->m_setTexture->mainTexture, c.shown);
    }
    Tap(w->m_CloseBg.Get());
    // The tap queues the destruction, and this frame carries it out before the search.
    engine::Engine::RunFrame();
    EXPECT_TRUE(engine::FindObjectsOfType<QVPropetyShowWindow>(true).empty());
  }
}

}  // namespace
