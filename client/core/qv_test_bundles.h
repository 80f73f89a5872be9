#pragma once
// Test support: a temporary data folder and package with asset bundle files
// written into them (the format of platform/engine/asset_bundle.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/core/qv_app_state.h"
#include "platform/engine/application.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/zip/zip_archive.h"

namespace qvtest {

struct BundleAsset {
  std::string name;
  std::string type;  // "layout", "text", "bytes", "manifest"
  std::string content;
};

class BundleFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    root_ = std::filesystem::temp_directory_path() / ("qv-core-bundles-" + std::to_string(std::random_device{}()));
    data_ = root_ / "data";
    package_ = root_ / "package";
    std::filesystem::create_directories(data_);
    std::filesystem::create_directories(package_);
    engine::Application::set_persistentDataPath(data_.string());
    engine::Application::set_streamingAssetsPath(package_.string());
    QVAppState::ResetForTests();
  }
  void TearDown() override {
    engine::Engine::Reset();
    QVAppState::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // A bundle file; the first asset is the main one.
  static void WriteBundle(const std::filesystem::path& file, const std::vector<BundleAsset>& assets) {
    std::filesystem::create_directories(file.parent_path());
    nlohmann::ordered_json desc;
    desc["assets"] = nlohmann::ordered_json::object();
    qvzip::ZipWriter zip;
    for (size_t i = 0; i < assets.size(); ++i) {
      const std::string entry = "asset" + std::to_string(i);
      desc["assets"][assets[i].name] = {{"type", assets[i].type}, {"file", entry}};
      zip.Add(entry, assets[i].content);
    }
    zip.Add("bundle.json", desc.dump());
    std::string error;
    ASSERT_TRUE(zip.WriteTo(file, &error)) << error;
    engine::FileAnswers::NoteFilesWritten();  // as a download that lands it
  }
  // Removed as the game's own clean-up removes a file: it says so.
  static void RemoveFile(const std::filesystem::path& file) {
    std::filesystem::remove(file);
    engine::FileAnswers::NoteFilesWritten();
  }
  static void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    engine::FileAnswers::NoteFilesWritten();
  }
  // A layout of one named object with components (a JSON array).
  static std::string Layout(const std::string& name, const std::string& components = "[]",
                            const std::string& children = "[]") {
    return R"({"name": ")" + name + R"(", "components": )" + components + R"(, "children": )" + children + "}";
  }

  std::filesystem::path root_, data_, package_;
};

}  // namespace qvtest
