// The UI system's protocol-buffers tables over the packed sample folder.

#include <filesystem>
#include <fstream>
#include <random>

#include "client/core/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/ui/ui_test_support.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"

namespace {

namespace fs = std::filesystem;

class UIPbTablesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    QVUIConfigTables::SetCurrent(nullptr);
    QVFileUtils::SetTableKeys(QVTableKeys());
    UseDataFolder(QV_SAMPLE_DATA_DIR);
  }
  void TearDown() override {
    QVUIConfigTables::SetCurrent(nullptr);
    QVAppManager::mStaDataPath.clear();
    if (!copy_.empty()) fs::remove_all(copy_);
    UiTest::TearDown();
  }
  void UseDataFolder(const std::string& dir) {
    QVAppManager::mStaDataPath = dir;
    engine::Application::set_streamingAssetsPath(dir + "/no-package");
  }
  fs::path copy_;
};

TEST_F(UIPbTablesTest, SampleTablesLoadAndABrokenFileKeepsTheOldRoot) {
  ASSERT_TRUE(QVUIConfigTables::LoadPbTables());
  auto first = QVUIConfigTables::Current();
  EXPECT_FALSE(first->m_ElfCenterInfo->m_CharacterSkinList.empty());
  EXPECT_FALSE(*first->m_QVPropertyInfo == LocalDataProto::QVPropertyInfo());
  EXPECT_FALSE(*first->m_QVSendInfo == LocalDataProto::QVSendInfo());

  // A copy of the folder whose property file is cut short.
  copy_ = fs::temp_directory_path() / ("qv-ui-pb-" + std::to_string(std::random_device{}()));
  fs::copy(QV_SAMPLE_DATA_DIR, copy_, fs::copy_options::recursive);
  const fs::path property = copy_ / "Xml/RC2/Property.pb";
  fs::resize_file(property, fs::file_size(property) / 2);
  UseDataFolder(copy_.string());

  engine::LogCapture log;
  EXPECT_FALSE(QVUIConfigTables::LoadPbTables());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Property.pb"));
  auto second = QVUIConfigTables::Current();
  EXPECT_EQ(second->m_QVPropertyInfo, first->m_QVPropertyInfo);  // the old root stays
  EXPECT_NE(second->m_ElfCenterInfo, first->m_ElfCenterInfo);    // fresh roots for the good files
  EXPECT_EQ(*second->m_ElfCenterInfo, *first->m_ElfCenterInfo);
  EXPECT_EQ(*second->m_QVSendInfo, *first->m_QVSendInfo);
}

}  // namespace
