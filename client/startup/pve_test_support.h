#pragma once
// The assembled client against the dev server on loopback with the sample
// tables: a trainer who plays already logs in with one strong creature in
// the PvE team, the window stack and the battle manager stand ready, and
// frames run on the virtual clock until the replies are in.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "client/battle_run/battle_run.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle_ui/qv_battle_feedback_panels.h"
#include "client/battle_ui/qv_battle_npc_illustration.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pve/qv_instance_data_mgr.h"
#include "client/startup/whole_client_test_support.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_ui_window_mgr.h"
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

namespace pve_test {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

inline constexpr const char* kAccount = "quenra";
inline constexpr int64_t kTeamCard = 91001;

class PveRoadTest : public startup_test::WholeClientTest {
 protected:
  void ResetStores() override {
    WholeClientTest::ResetStores();
    QVInstanceDataMgr::ResetForTests();
  }
  void PrepareServer() override {
    auto items = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalItemList>("/Xml/RC2/items.pb");
    ASSERT_TRUE(items && QVConfigTables::Instance().scene);
    rules = testkit::DevPveRules::FromTables(*QVConfigTables::Instance().scene, *items);
    if (!serverRulesOnly) {
      dev.SetItemRules(testkit::DevItemRules::FromTable(*items));
      dev.SetPveRules(rules);
    }
  }
  void PrepareScreen() override {
    std::ifstream file(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/Localization_en_US.rc2", std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream texts;
    texts << file.rdbuf();
    uikit::Localization::Set("en", uikit::Localization::ReadDictionary(texts.str()));
    uikit::Localization::set_language("en");

    battle_ui_test::PrepareScreen();
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterLayoutKinds();
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
    root->AddComponent<QVUIWindowMgr>();
    engine::GameObject* holder = engine::GameObject::Create("BattleManager");
    // A private inactive copy of the scene template: opening a scene unloads the cached ones.
    engine::GameObject* scene = engine::Resources::Load("Battle/BattleSceneRoot");
    ASSERT_NE(scene, nullptr);
    scene->SetActive(false);
    holder->AddComponent<QVBattleManager>()->m_root = engine::Instantiate(scene, holder);
  }
  void CloseArea() override { QVBattleScreen::Close(); }

  // The trainer's state on the server, then the login and its player data (1005).
  void LogIn(const std::function<void(testkit::DevAccount&)>& edit = {}) {
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      acc.game.creatures = {battle_sim::TeamCard(kTeamCard, 1001, 30)};
      if (edit) edit(acc);
    });
    ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2"));
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
    ASSERT_TRUE(FramesUntil([] { return QVInstanceDataMgr::SharedInstance()->GetPbChapterList().has_value(); }));
  }

  // Plays the running battle through its skill buttons until it has ended.
  bool PlayBattleOnScreen() {
    if (!FramesUntil([] { return QVBattleEntityManager::GetInstance() != nullptr; })) {
      ADD_FAILURE() << "no battle started:\n" << quiet.Dump();
      return false;
    }
    return battle_ui_test::PlayToEnd();
  }
  // Plays the running battle through its skill buttons to the result page's way out.
  bool WinBattleOnScreen() {
    const bool ended = PlayBattleOnScreen();
    if (!ended || !QVBattleDataMgr::SharedInstance()->m_battleIsWin) {
      ADD_FAILURE() << "battle not won (ended " << ended << "):\n" << quiet.Dump();
      return false;
    }
    if (!FramesUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; })) return false;
    return Tap(QVBattleScreen::ResultContinueButton());
  }
  std::string Popup() { return battle_ui_test::PopupText(); }

  testkit::DevPveRules rules;
  // Leaves the dev server with the rules it read from the tables itself.
  bool serverRulesOnly = false;
  engine::LogCapture quiet;
};

}  // namespace pve_test
