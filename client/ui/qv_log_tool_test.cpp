/*
 * Checks that LogTool stays a single instance, that quitting writes out and closes an open file,
 * and that QVDontDestroyOnLoad carries an object over a scene load. The engine is reset around
 * each test.
 */
#include "client/ui/qv_log_tool.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace {

class LogToolTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    // The streams are static, so one left open by a failed test would reach the next.
    LogTool::F_Close();
    engine::Engine::Reset();
  }
};

TEST_F(LogToolTest, OneInstanceAndCloseFlushesAnOpenFileOnce) {
  LogTool* tool = LogTool::Instance();
  EXPECT_EQ(LogTool::Instance(), tool);
  EXPECT_EQ(tool->gameObject()->name(), "LogTool");
  LogTool::F_Close();  // nothing open: nothing to do

  // The random suffix keeps parallel runs off each other's file.
  const auto path = std::filesystem::temp_directory_path() / ("qv-logtool-" + std::to_string(std::random_device{}()));
  LogTool::m_fileStream = std::make_unique<std::filebuf>();
  ASSERT_TRUE(LogTool::m_fileStream->open(path, std::ios::out));
  LogTool::m_sw = std::make_unique<std::ostream>(LogTool::m_fileStream.get());
  *LogTool::m_sw << "round 1";
  LogTool::F_Log("not written");
  engine::Application::Quit();  // the quit closes the file
  EXPECT_FALSE(LogTool::m_fileStream);
  EXPECT_FALSE(LogTool::m_sw);
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "round 1");
  std::filesystem::remove(path);

  // OnDestroy clears the static pointer, so the last Instance call has to build a new component.
  engine::DestroyImmediate(tool->gameObject());
  EXPECT_EQ(LogTool::m_logTool, nullptr);
  EXPECT_NE(LogTool::Instance(), nullptr);
}

TEST_F(LogToolTest, AKeptObjectOutlivesASceneLoad) {
  engine::SceneManager::RegisterScene("Next", [] {});
  // Handles turn false once their object is destroyed, which a raw pointer could not show.
  engine::Handle<engine::GameObject> kept(engine::GameObject::Create("Keep"));
  kept->AddComponent<QVDontDestroyOnLoad>();
  engine::Handle<engine::GameObject> gone(engine::GameObject::Create("Scene object"));
  engine::SceneManager::LoadScene("Next");
  engine::Engine::RunFrame();
  EXPECT_TRUE(kept);
  EXPECT_FALSE(gone);
}

}  // namespace
