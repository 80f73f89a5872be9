#pragma once
// Shared set-up of the UI tests: a fresh engine, the layouts of data/ui and
// a window root like the game's (root, "Camera/ChildRoot").

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client/core/qv_macro.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/uikit.h"

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    uikit::Localization::Reset();
    uikit::TouchDriver::Reset();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Application::set_persistentDataPath(QV_UI_DATA_DIR "/no-data-folder");
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterLayoutKinds();
    QVUISystem::Instance()->ResetForTests();
    QVUIConfigTables::SetCurrent(nullptr);
  }
  void TearDown() override { engine::Engine::Reset(); }

  // The UI root with its window stack manager.
  QVUIWindowMgr* MakeWindowRoot() {
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject* cam = engine::GameObject::Create("Camera", root);
    engine::GameObject::Create("ChildRoot", cam);
    return root->AddComponent<QVUIWindowMgr>();
  }

  static void Texts(std::initializer_list<std::pair<const char*, const char*>> texts) {
    uikit::Localization::Dictionary d;
    for (auto [k, v] : texts) d[k] = v;
    uikit::Localization::Set("test", d);
    uikit::Localization::set_language("test");
  }
};

// A window that records the stack's notices.
class RecordingWindow : public QVUIWindow {
 public:
  std::vector<int>* log = nullptr;
  void MsgProc(int msgID, void*) override {
    if (log) log->push_back(msgID);
  }
};
