// The item table's loader: the multi-language pass over names and
// descriptions, and the fake-name pass.
#include "client/items/qv_item_data_mgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "client/config/config_codec.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/core/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/net/qv_platform_data_mgr.h"

namespace {

namespace fs = std::filesystem;

class ItemTableLoad : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qv-items-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "Xml/RC2");
    savedDataPath_ = QVAppManager::mStaDataPath;
    QVAppManager::mStaDataPath = dir_.string();
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVPlatformDataMgr::DestroyInstance();
    QVLocalization::ResetForTests();
    QVLocalization::SetLocaleSource([] { return std::optional<std::string>("en_US"); });

    LocalDataProto::QVLocalItemList table;
    auto& potion = table.m_itemList.emplace_back();
    potion.m_id = 40001;
    potion.m_name = "ITEM_NAME_POTION";
    potion.m_desc = "ITEM_DESC_POTION";
    potion.m_iconName = 4;
    potion.m_nameFake = "Tonic";
    potion.m_iconNameFake = 7;
    auto& ball = table.m_itemList.emplace_back();
    ball.m_id = 20001;
    ball.m_name = "Zumi Ball";  // not a key: kept
    ball.m_desc = "ITEM_DESC_BALL";
    ball.m_iconName = 2;
    std::string bytes = LocalDataProto::Encode(table);
    QVFileUtils::DecryptTableData(bytes);
    std::ofstream(dir_ / "Xml/RC2/items.pb", std::ios::binary) << bytes;

    auto languages = std::make_shared<LocalDataProto::QVLocalAllLanguages>();
    auto row = [&](const char* key, const char* english) {
      auto& r = languages->m_langList.emplace_back();
      r.m_key = key;
      r.m_values = {"", english};
    };
    row("ITEM_NAME_POTION", "Potion");
    row("ITEM_DESC_POTION", "Restores 20 HP.");
    QVLocalization::m_allLanguageInfos = languages;
  }
  void TearDown() override {
    QVConfigTables::Instance().items.reset();
    QVLocalization::ResetForTests();
    QVPlatformDataMgr::DestroyInstance();
    QVAppManager::mStaDataPath = savedDataPath_;
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  fs::path dir_;
  std::string savedDataPath_;
};

TEST_F(ItemTableLoad, AMultiLanguageBuildReadsNamesAsKeysAndFakeModeSwapsInTheFakeNamesAndIcons) {
  QVPlatformDataMgr::SharedInstance()->SetMultiLang(true);
  QVItemDataMgr::SharedInstance()->LoadLocalItemsData();
  const auto* potion = QVItemDataMgr::GetLocalItemInfo(40001);
  const auto* ball = QVItemDataMgr::GetLocalItemInfo(20001);
  ASSERT_TRUE(potion && ball);
  EXPECT_EQ(potion->m_name, "Potion");
  EXPECT_EQ(potion->m_desc, "Restores 20 HP.");
  EXPECT_EQ(ball->m_name, "Zumi Ball");
  EXPECT_EQ(ball->m_desc, "ITEM_DESC_BALL") << "a key the language table lacks stays as stored";

  QVItemDataMgr::SharedInstance()->ChangeNameToFake();
  potion = QVItemDataMgr::GetLocalItemInfo(40001);
  ball = QVItemDataMgr::GetLocalItemInfo(20001);
  EXPECT_EQ(potion->m_name, "Tonic");
  EXPECT_EQ(potion->m_desc, "Restores 20 HP.") << "an empty fake description keeps the real one";
  EXPECT_EQ(potion->m_iconName, 7);
  EXPECT_EQ(ball->m_name, "Zumi Ball");
  EXPECT_EQ(ball->m_iconName, 2);
}

TEST_F(ItemTableLoad, WithoutMultiLanguageNamesStayAsStored) {
  QVItemDataMgr::SharedInstance()->LoadLocalItemsData();
  EXPECT_EQ(QVItemDataMgr::GetLocalItemInfo(40001)->m_name, "ITEM_NAME_POTION");
}

}  // namespace
