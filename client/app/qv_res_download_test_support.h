/*
 * Supplies file helpers and a fixture that points the engine's data and package paths at folders
 * below a temporary root. Zip, Noise and WriteAll prepare inputs, ReadAll checks results, and the
 * root is deleted before and after a test.
 */
#pragma once
// Shared fixture of the resource unpacking and download tests: a fresh
// engine, a temporary data folder and a zip builder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/qv_app_state.h"
#include "client/net/qv_platform_data_mgr.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/uikit.h"
#include "platform/zip/zip_archive.h"

namespace qvrestest {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so comparing with non-empty content also proves that
// the file exists.
inline std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteAll(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that do not compress, so archives have a real size.
inline std::string Noise(size_t n, unsigned seed) {
  // The generator's sequence is fixed by the standard, so a seed gives the same bytes on every
  // run.
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xFF);
  return s;
}

inline std::string Zip(const std::vector<std::pair<std::string, std::string>>& files,
                       const std::string& password = {}) {
  qvzip::ZipWriter w;
  for (const auto& [name, bytes] : files)
    w.Add(name, bytes, password.empty() ? qvzip::Encryption::None : qvzip::Encryption::Aes256, password);
  std::string error;
  auto bytes = w.Finish(&error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or("");
}

class ResTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    QVAppState::ResetForTests();
    QVPlatformDataMgr::DestroyInstance();
    uikit::Localization::Reset();
    // The process id separates parallel runs and the test name separates tests within one run.
    root = fs::temp_directory_path() /
           ("qv_res_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    data = root / "data";
    package = root / "package";
    fs::create_directories(data);
    fs::create_directories(package);
    engine::Application::set_persistentDataPath(data.string());
    engine::Application::set_streamingAssetsPath(package.string());
    engine::SettingsStore::Shared().Close();
  }
  void TearDown() override {
    engine::Engine::Reset();
    QVPlatformDataMgr::DestroyInstance();
    QVAppState::ResetAppStateForTests();
    engine::SettingsStore::Shared().Close();
    // With an error code, a failed deletion does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  fs::path root, data, package;
};

}  // namespace qvrestest
