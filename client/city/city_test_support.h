#pragma once
// The assembled client against the dev server on loopback with the sample
// tables and layouts: a trainer who plays already logs in, and the map's
// city screen with its currency bar is made as a map scene makes it. Frames
// run on the virtual clock; buttons are pressed through the touch driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_currency_controller.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_app_hooks.h"
#include "client/core/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_city_stores.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/startup/qv_client_startup.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

namespace city_test {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

inline constexpr const char* kAccount = "quenra";

class CityTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    uikit::TouchDriver::Reset();
    // No creatures of an earlier test's trainer.
    QVCharacterDataMgr::SharedInstance()->ClearPbCharacterList();
    QVTeamsData::ResetForTests();
    QVProtocol::Reset();
    QVPlayer::Destroy();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    QVConfigLoad::ResetForTests();
    QVCurrencyController::ResetApContext();
    QVFunctionOpen::m_isShowFunctionOpenPanel = false;
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    QVFileUtils::SetTableKeys(QVTableKeys());
    QVClientStartup::Install();
    const QVConfigLoadResult loaded = QVConfigLoad::RunSteps();
    ASSERT_TRUE(loaded.ok) << loaded.fileName << ": " << loaded.error;
    ASSERT_TRUE(dev.Start());
    std::ifstream file(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/Localization_en_US.rc2", std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream texts;
    texts << file.rdbuf();
    uikit::Localization::Dictionary d = uikit::Localization::ReadDictionary(texts.str());
    for (const auto& [k, v] : ExtraTexts()) d[k] = v;
    uikit::Localization::Set("en", d);
    uikit::Localization::set_language("en");
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterLayoutKinds();
    // The window stack's root with its camera, as the client makes it.
    engine::GameObject* root = qvui::InstantiateAsset("CommonWindows/UIWindowRoot", "CityTest");
    ASSERT_NE(root, nullptr);
    root->set_name("UIWindowRoot");
    QVUISystem::Instance()->Init(root->Find("Camera/ChildRoot"));
    auto* app = engine::GameObject::Create("AppManager")->AddComponent<QVAppManager>();
    app->StopCoroutine("CheckIfCanStart");
    QVAppHooks::Get().hideWaitingWindow();
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this,
        [this](const QVProtocol::RspMsgCntx& rsp) { seen.push_back(static_cast<int32_t>(rsp.msgType)); });
  }

  void TearDown() override {
    engine::Engine::Reset();
    QVClientStartup::Uninstall();
    QVProtocol::Reset();
    QVConfigLoad::ResetForTests();
    QVPlayer::Destroy();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    QVCurrencyController::ResetApContext();
    QVAppManager::ResetForTests();
    uikit::Localization::Reset();
    events::Messenger::Reset();
  }

  // Texts the sample table may lack, in the test's own words.
  static std::map<std::string, std::string> ExtraTexts() {
    return {{"AP_BUY_TITLE", "Stamina"},
            {"AP_BUY_CONTENT", "Pay {0} crystals for {1} stamina? {2} left today."},
            {"BUY", "Buy"},
            {"CANT_OPEN_RANK_TIP", "Rankings open at level 20."},
            {"ACTIVITY_OPEN_LV", "5"},
            {"NEW_TIP_LV1", "10"},
            {"NEW_FUNCITON", "A new feature"},
            {"NEW_BUILDING", "A new building"}};
  }

  // The trainer's state on the server, then the login and its player data (1005).
  void LogIn(const std::function<void(testkit::DevAccount&)>& edit = {}) {
    LogInAs(kAccount, "not-a-real-pw-2", edit);
  }
  void LogInAs(const std::string& account, const std::string& password,
               const std::function<void(testkit::DevAccount&)>& edit = {}) {
    if (edit) dev.EditAccount(account, edit);
    ASSERT_TRUE(testkit::DevClientLogIn(dev, account, password, [](const QVProtocol::RspMsgCntx& rsp) {
      events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, rsp);
    }));
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
  }

  // The city screen as a map scene makes it, with its first replies in.
  QVCityMainScreen* MakeCity() {
    engine::GameObject* root = engine::GameObject::Create("CityUIRoot");
    engine::GameObject* go = engine::GameObject::Create("CityMainUIController", engine::GameObject::Create("ChildRoot", root));
    const size_t from = seen.size();
    QVCityMainUICtrl::AddTo(go);
    auto* city = QVCityMainScreen::Get();
    EXPECT_NE(city, nullptr);
    auto saw = [&](int32_t id) { return std::find(seen.begin() + static_cast<long>(from), seen.end(), id) != seen.end(); };
    EXPECT_TRUE(FramesUntil([&] { return saw(9101) && saw(7104) && HttpMgr::m_self->PendingCount() == 0; }));
    return city;
  }

  bool FramesUntil(const std::function<bool()>& done) {
    return testkit::FramesUntil([&] { return done(); });
  }
  // Frames until a reply of the id has reached the windows, and the client is idle.
  bool Replied(int32_t id) { return RepliedSince(seen.size(), id); }
  // From a place in `seen` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) {
    return testkit::RepliedSince(seen, from, id, [] { return HttpMgr::m_self->PendingCount() == 0; });
  }
  // A press once nothing covers the object.
  bool Tap(engine::GameObject* go) {
    if (!go) return false;
    if (!FramesUntil([&] {
          return go->activeInHierarchy() && uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(go)) == go;
        }))
      return false;
    return uikit::TouchDriver::Press(go) == go;
  }
  // Runs the clocks on to `realTime` seconds since start-up.
  static void RunTo(double realTime) {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (realTime > now) engine::Engine::RunFor(realTime - now);
  }
  size_t Sent(int32_t id) const {
    auto log = dev.GameRequestLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), id));
  }
  static std::string Text(const engine::Handle<uikit::UILabel>& label) {
    return label ? label->text() : std::string("<none>");
  }
  static std::string PopupText() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : std::string();
  }
  // The open dialog's confirm button.
  static engine::GameObject* QueryConfirm() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    if (!q || !q->gameObject()->activeSelf()) return nullptr;
    engine::GameObject* two = q->m_twoBtnRightGo.Get();
    return two && two->activeInHierarchy() ? two : q->m_oneBtnGo.Get();
  }

  testkit::DevServer dev;
  std::vector<int32_t> seen;
};

}  // namespace city_test
