/*
 * Points the engine's persistent and streaming paths at a fresh folder, so config reads resolve to
 * files the test wrote. The text and table writers transform their bytes and pass them to
 * WriteRaw, and both WriteRaw and Remove notify FileAnswers of the change. Teardown resets the
 * shared state and then deletes the folder.
 */
#pragma once
// A temporary data folder for config tests, with writers that scramble
// files the way the shipped tables are.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "client/core/qv_app_state.h"
#include "client/core/qv_file_utils.h"
#include "platform/engine/application.h"
#include "platform/engine/file_answers.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

class ConfigDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    uikit::Localization::Reset();
    QVAppState::ResetForTests();
    // The random number keeps test processes that run side by side out of each other's files.
    root_ = std::filesystem::temp_directory_path() /
            ("qv-config-" + std::to_string(std::random_device{}()));
    data_ = root_ / "data";
    std::filesystem::create_directories(data_);
    std::filesystem::create_directories(root_ / "package");
    engine::Application::set_persistentDataPath(data_.string());
    engine::Application::set_streamingAssetsPath((root_ / "package").string());
  }
  void TearDown() override {
    QVAppState::ResetForTests();
    uikit::Localization::Reset();
    engine::Engine::Reset();
    std::filesystem::remove_all(root_);
  }

 public:
  // name: "/Xml/RC2/x.rc2"
  void WriteRaw(const std::string& name, const std::string& bytes) {
    // Joined as strings because names start with a slash; path's / operator would treat such a
    // name as absolute on POSIX and drop data_.
    std::filesystem::path file = data_.string() + name;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the notification.
    std::ofstream(file, std::ios::binary) << bytes;
    engine::FileAnswers::NoteFilesWritten();  // as an unpack or download would
  }
  void WriteText(const std::string& name, std::string text) {
    // Relies on the decrypt routine being its own inverse: applied to plain text it yields what
    // the reader turns back.
    QVFileUtils::DecryptTextData(text);
    WriteRaw(name, text);
  }
  void WriteTable(const std::string& name, std::string bytes) {
    QVFileUtils::DecryptTableData(bytes);
    WriteRaw(name, bytes);
  }
  void Remove(const std::string& name) {
    std::filesystem::remove(data_.string() + name);
    engine::FileAnswers::NoteFilesWritten();
  }

 protected:

  std::filesystem::path root_, data_;
};
