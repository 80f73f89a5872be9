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
#include "client/app/qv_app_manager.h"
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
#include "client/startup/whole_client_test_support.h"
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

class CityTest : public startup_test::WholeClientTest {
 protected:
  void ResetStores() override {
    WholeClientTest::ResetStores();
    // No creatures of an earlier test's trainer.
    QVCharacterDataMgr::SharedInstance()->ClearPbCharacterList();
    QVTeamsData::ResetForTests();
    QVCurrencyController::ResetApContext();
    QVFunctionOpen::m_isShowFunctionOpenPanel = false;
    QVAppManager::ResetForTests();
  }
  std::string StreamingAssets() const override { return QV_UI_DATA_DIR; }
  void PrepareScreen() override {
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

};

}  // namespace city_test
