// The UI system's protocol-buffers tables over the packed sample folder.

#include <filesystem>
#include <fstream>
#include <random>

#include "client/config/qv_localization.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/ui_test_support.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "testkit/fake_providers.h"

namespace {

namespace fs = std::filesystem;

// Points the shared data path at the sample folder and drops the current tables before each test.
// These settings are process-wide, so TearDown puts them back for the tests that follow.
class UIPbTablesTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Without this, tables left by another test could pass for the old root that a failed load
    // keeps.
    QVUIConfigTables::SetCurrent(nullptr);
    QVFileUtils::SetTableKeys(QVTableKeys());
    UseDataFolder(QV_SAMPLE_DATA_DIR);
  }
  void TearDown() override {
    QVUIConfigTables::SetCurrent(nullptr);
    QVPlatformDataMgr::SharedInstance()->SetMultiLang(false);
    QVLocalization::ResetForTests();
    QVAppState::mStaDataPath.clear();
    // Only a test that broke a table has made a folder to remove.
    if (!copy_.empty()) fs::remove_all(copy_);
    UiTest::TearDown();
  }
  // Both paths change together, so the streaming path never keeps pointing at an earlier folder.
  void UseDataFolder(const std::string& dir) {
    QVAppState::mStaDataPath = dir;
    engine::Application::set_streamingAssetsPath(dir + "/no-package");
  }
  // Uses a copy of the sample folder in which one table is cut short.
  void UseCopyWithBrokenTable(const std::string& table) {
    // The random suffix keeps test runs at the same time out of each other's copies.
    copy_ = fs::temp_directory_path() / ("qv-ui-pb-" + std::to_string(std::random_device{}()));
    fs::copy(QV_SAMPLE_DATA_DIR, copy_, fs::copy_options::recursive);
    const fs::path file = copy_ / "Xml/RC2" / table;
    // Half a file, say 500 bytes of 1000, ends before its messages do and cannot be parsed. The
    // other tables in the copy stay whole.
    fs::resize_file(file, fs::file_size(file) / 2);
    UseDataFolder(copy_.string());
  }
  fs::path copy_;
};

// Tables fail one by one: a bad file makes the load return false, yet a new snapshot is published
// with fresh roots for the files that could be read.
TEST_F(UIPbTablesTest, SampleTablesLoadAndABrokenFileKeepsTheOldRoot) {
  ASSERT_TRUE(QVUIConfigTables::LoadElfCenterXmlData());
  auto first = QVUIConfigTables::Current();
  // Shows that the tables really hold data, since the comparisons further down would also succeed
  // on empty ones.
  EXPECT_FALSE(first->m_ElfCenterInfo->m_CharacterSkinList.empty());
  EXPECT_FALSE(*first->m_QVPropertyInfo == LocalDataProto::QVPropertyInfo());
  EXPECT_FALSE(*first->m_QVSendInfo == LocalDataProto::QVSendInfo());

  UseCopyWithBrokenTable("Property.pb");

  engine::LogCapture log;
  EXPECT_FALSE(QVUIConfigTables::LoadElfCenterXmlData());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Property.pb"));
  auto second = QVUIConfigTables::Current();
  // Without the stars these compare the pointers, so they tell a kept root from a reloaded one.
  // The starred lines compare the contents.
  EXPECT_EQ(second->m_QVPropertyInfo, first->m_QVPropertyInfo);  // the old root stays
  EXPECT_NE(second->m_ElfCenterInfo, first->m_ElfCenterInfo);    // fresh roots for the good files
  EXPECT_EQ(*second->m_ElfCenterInfo, *first->m_ElfCenterInfo);
  EXPECT_EQ(*second->m_QVSendInfo, *first->m_QVSendInfo);
}

TEST_F(UIPbTablesTest, TheElfCentreMapsFollowTheTableAndTranslateInMultiLanguageMode) {
  // Two keys of the sample table get Chinese texts; "Water study" has none.
  auto langs = std::make_shared<LocalDataProto::QVLocalAllLanguages>();
  // Each row holds the Chinese text first and the key itself second.
  for (auto [key, text] : {std::pair{"Ranger", "游侠"}, {"Fire study", "火之研究"}}) {
    LocalDataProto::QVLocalAllLanguages::Info row;
    row.m_key = key;
    row.m_values = {text, key};
    langs->m_langList.push_back(row);
  }
  // Translation happens while the tables load, so the texts and the locale must be in place before
  // the second load below.
  QVLocalization::m_allLanguageInfos = langs;
  testkit::FakePlatformView platform;
  platform.locale = "zh_CN";
  // Gives the ticker a message, so that the load can be seen to empty it.
  QVUIDataMgr::Instance()->wheelMesg() = {"a won 5 gems"};
  QVPlatformDataMgr::SharedInstance()->SetMultiLang(false);

  ASSERT_TRUE(QVUIConfigTables::LoadElfCenterXmlData());
  auto single = QVUIConfigTables::Current();
  EXPECT_TRUE(QVUIDataMgr::Instance()->wheelMesg().empty());
  ASSERT_EQ(single->m_CharacterSkinXml.size(), 2u);
  // The map is keyed by position from 0 and not by skin id: key 1 holds the skin with id 2.
  const CharacterSkinXml& ranger = single->m_CharacterSkinXml.at(1);
  EXPECT_EQ(ranger.m_SkinId, 2);
  EXPECT_EQ(ranger.m_SkinName, "Ranger");
  EXPECT_EQ(ranger.m_SkinResource, "avatar_ranger");
  EXPECT_EQ(ranger.m_skillName, "Stride");
  ASSERT_EQ(single->m_SkinConditionXml.size(), 1u);
  const SkinConditionXml& cond = single->m_SkinConditionXml.at(0);
  EXPECT_EQ(cond.m_CrystalCost, 300);
  EXPECT_EQ(cond.m_PriceCost, 100000002);
  EXPECT_EQ(cond.m_UnlockId, 1);
  EXPECT_EQ(cond.m_vipCondition, 2);
  ASSERT_EQ(single->m_VxResetXml.size(), 3u);
  EXPECT_EQ(single->m_VxResetXml.at(1).m_VxResetPrice, 100);
  EXPECT_FLOAT_EQ(single->m_VxResetXml.at(1).m_VxResetReturn, 0.8f);
  EXPECT_EQ(single->m_ElfCenterInfo->m_QVPResarchScienceData[0].m_researchName, "Fire study");

  QVPlatformDataMgr::SharedInstance()->SetMultiLang(true);
  ASSERT_TRUE(QVUIConfigTables::LoadElfCenterXmlData());
  auto translated = QVUIConfigTables::Current();
  EXPECT_EQ(translated->m_CharacterSkinXml.at(1).m_SkinName, "游侠");
  EXPECT_EQ(translated->m_ElfCenterInfo->m_CharacterSkinList[1].m_SkinName, "Ranger");  // the table keeps its key
  // Research names are translated in the table itself, unlike skin names, whose translation goes
  // only into the map.
  const auto& research = translated->m_ElfCenterInfo->m_QVPResarchScienceData;
  EXPECT_EQ(research[0].m_researchName, "火之研究");
  EXPECT_EQ(research[1].m_researchName, "Water study");  // an unknown key stays as it is
  EXPECT_EQ(single->m_CharacterSkinXml.at(1).m_SkinName, "Ranger");  // the old snapshot is untouched

  // A broken elf centre file keeps the old table and the maps made from it.
  UseCopyWithBrokenTable("ElfCenter.pb");
  engine::LogCapture log;
  EXPECT_FALSE(QVUIConfigTables::LoadElfCenterXmlData());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ElfCenter.pb"));
  auto after = QVUIConfigTables::Current();
  // The same pointer as before shows that the table was kept and not read again. The maps are kept
  // with it, so they still hold the translated names.
  EXPECT_EQ(after->m_ElfCenterInfo, translated->m_ElfCenterInfo);
  EXPECT_EQ(after->m_CharacterSkinXml.at(1).m_SkinName, "游侠");
  EXPECT_EQ(after->m_VxResetXml.size(), 3u);
}

}  // namespace

// The load itself must empty both tickers, the general one and the player's own, as nothing is
// installed here that could do it instead.
TEST_F(UIPbTablesTest, LoadingEmptiesTheLuckWheelTickersWithoutAHook) {
  QVUIDataMgr::Instance()->wheelMesg() = {"a won 5 gems"};
  QVUIDataMgr::Instance()->wheeMylMesg() = {"you won 1 gem"};
  QVUIConfigTables::LoadElfCenterXmlData();
  EXPECT_TRUE(QVUIDataMgr::Instance()->wheelMesg().empty());
  EXPECT_TRUE(QVUIDataMgr::Instance()->wheeMylMesg().empty());
}
