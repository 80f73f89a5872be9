#pragma once
// Config tests over the packed sample data folder (QV_SAMPLE_DATA_DIR): the
// load step's managers reset around each test, the data folder pointed at the
// samples (or at a private copy of them, to break one file), nothing taken
// from the package instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "client/config/config_codec.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_file_utils.h"
#include "platform/engine/application.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

class SampleDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    uikit::Localization::Reset();
    QVAppState::ResetForTests();
    QVConfigLoad::ResetForTests();
    QVVipLocalDataMgr::ResetForTests();
    QVLocalization::ResetForTests();
    QVAtlasResMgr::Release();
    QVFileUtils::SetTableKeys(QVTableKeys());
    UseDataFolder(QV_SAMPLE_DATA_DIR);  // read in the neutral platform's locale, en_US
  }
  void TearDown() override {
    QVConfigLoad::ResetForTests();
    QVVipLocalDataMgr::ResetForTests();
    QVLocalization::ResetForTests();
    QVAtlasResMgr::Release();
    QVAppState::ResetForTests();
    uikit::Localization::Reset();
    engine::Engine::Reset();
    if (!copy_.empty()) std::filesystem::remove_all(copy_);
  }

  void UseDataFolder(const std::string& dir) {
    dataDir_ = dir;
    QVAppState::mStaDataPath = dir;
    // Nothing may come from the package instead.
    engine::Application::set_streamingAssetsPath(dir + "/no-package");
  }
  // A private copy of the sample folder, to break one file of it.
  std::filesystem::path UseCopyOfSamples() {
    copy_ = std::filesystem::temp_directory_path() / ("qv-sample-load-" + std::to_string(std::random_device{}()));
    std::filesystem::copy(QV_SAMPLE_DATA_DIR, copy_, std::filesystem::copy_options::recursive);
    UseDataFolder(copy_.string());
    return copy_;
  }

  std::string dataDir_;
  std::filesystem::path copy_;
};
