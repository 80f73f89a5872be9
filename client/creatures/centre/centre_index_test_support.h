#pragma once
// A logged-in client against the dev server on loopback with the UI system
// up, for the centre's pages and the learning machine: model bundles in a
// data folder of the test's own, species, enemy and scene tables by hand.

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/config/qv_config_load.h"
#include "client/core/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_utils.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/qv_creature_scene_hooks.h"
#include "client/creatures/screens/qv_creature_widget_kinds.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player_data_routes.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/layout.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/uikit.h"
#include "platform/zip/zip_archive.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"

class CentreIndexTest : public CreaturesTest {
 protected:
  static constexpr const char* kAccount = "quenra";

  void SetUp() override {
    CreaturesTest::SetUp();
    QVReplyRoutes::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVNetworkProtocol::QVProtocol::SetLoginHooks(QVNetworkProtocol::QVProtocol::DefaultLoginHooks());
    QVUIDataMgr::Instance()->ResetForTests();
    QVCreatureSceneHooks::Current() = {};
    uikit::Localization::Reset();
    uikit::TouchDriver::Reset();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Application::set_persistentDataPath(QV_UI_DATA_DIR "/no-data-folder");
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterLayoutKinds();
    QVCreatureWidgetKinds::Register();
    QVUISystem::Instance()->ResetForTests();
    engine::SceneManager::RegisterScene("City", [] {});
    engine::SceneManager::LoadScene("City");
    engine::Engine::RunFrame();
    folder = std::filesystem::temp_directory_path() / ("qv-pages-" + std::to_string(::getpid()));
    QVAppManager::mStaDataPath = folder.string();
    QVAvatarMgr::Environment env;
    env.getLocalCharacter = [](int id) -> std::optional<QVAvatarMgr::Species> {
      const auto* s = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(int32_t{id});
      if (!s) return std::nullopt;
      return QVAvatarMgr::Species{s->m_modelName, s->m_isFlash};
    };
    QVAvatarMgr::SetEnvironment(env);
    scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>();
    QVConfigTables::Instance().scene = scene;
    species = &UseTable();
  }
  void TearDown() override {
    QVUIConfigTables::SetCurrent(std::make_shared<QVUIConfigTables>());
    QVUISystem::SetHooks({});
    QVAvatarMgr::SetEnvironment({});
    QVAvatarMgr::Release();
    QVCreatureSceneHooks::Current() = {};
    QVConfigTables::Instance().scene.reset();
    QVReplyRoutes::Reset();
    QVNetworkProtocol::QVProtocol::Reset();
    QVNetworkProtocol::QVProtocol::SetLoginHooks({});
    QVUISystem::Instance()->ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    QVAppManager::mStaDataPath.clear();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    CreaturesTest::TearDown();
  }

  // A model bundle for each name.
  void Models(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      nlohmann::ordered_json desc;
      desc["assets"][name] = {{"type", "layout"}, {"file", "asset0"}};
      qvzip::ZipWriter zip;
      zip.Add("asset0", R"({"name": ")" + name + R"("})");
      zip.Add("bundle.json", desc.dump());
      const auto file = folder / "AssetBundles/Characters" / (QVUtils::GetMD5(name) + ".ab");
      std::filesystem::create_directories(file.parent_path());
      std::string error;
      ASSERT_TRUE(zip.WriteTo(file, &error)) << error;
    }
  }

  // A listed species with an index number and a model of its own.
  LocalDataProto::QVLocalCharacterInfo& Listed(int32_t id, int32_t number, const std::string& name) {
    auto& s = AddSpecies(*species, id);
    s.m_name = name;
    s.m_zumiIndexId = number;
    s.m_isInZumiindex = 1;
    s.m_elementType1 = -1;
    s.m_elementType2 = -1;
    return s;
  }
  void Enemy(int32_t id, int32_t speciesId, int32_t type = 2) {
    auto& e = species->m_enemyList.emplace_back();
    e.m_id = id;
    e.m_type = type;
    e.m_petId = speciesId;
  }
  void Area(int32_t id, const std::string& name) {
    auto& a = scene->m_VXAreaInfoList.emplace_back();
    a.m_id = id;
    a.m_areaName = name;
    a.m_areaIcon = "area_" + std::to_string(id);
  }
  void Appear(int32_t enemyId, int32_t areaId, std::vector<std::string> times = {}) {
    auto& a = scene->m_AppearPetList.emplace_back();
    a.m_id = enemyId;
    a.m_areaId = areaId;
    a.m_appearTime = std::move(times);
  }

  void LogIn(std::vector<int32_t> seen, int32_t level = 30) {
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { a.centre.seenSpecies = seen; });
    ASSERT_TRUE(dev.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2"));
    QVCharacterDataMgr::Install();
    QVPlayerDataRoutes::Install();
    events::Messenger::AddListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) {
          if (rsp.code == 0)
            QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType),
                               {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject* cam = engine::GameObject::Create("Camera", root);
    engine::GameObject* child = engine::GameObject::Create("ChildRoot", cam);
    root->AddComponent<QVUIWindowMgr>();
    QVUISystem* ui = QVUISystem::Instance();
    ui->Init(child);
    ui->m_bResp = true;
    events::Messenger::AddListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this + 1,
        [this](const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) { seenIds.push_back(static_cast<int32_t>(rsp.msgType)); });
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
    QVPlayer::sharedInstance()->SetLv(level);
  }

  bool Replied(int32_t id) {
    const size_t from = seenIds.size();
    return testkit::PollUntil([&] {
      engine::Engine::RunFrame();
      return std::find(seenIds.begin() + static_cast<long>(from), seenIds.end(), id) != seenIds.end();
    });
  }
  static void Tap(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    engine::GameObject* took = uikit::Press(go);
    ASSERT_EQ(took, go) << go->name() << " pressed, taken by " << (took ? took->name() : std::string("nothing"));
  }
  static std::string Text(const engine::GameObject* go, std::string_view child = {}) {
    const engine::GameObject* c = go && !child.empty() ? go->Find(child) : go;
    const auto* l = c ? c->GetComponent<uikit::UILabel>() : nullptr;
    return l ? l->text() : std::string("<none>");
  }
  static bool Active(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // Answers the open query window once it has come up.
  static void Answer(bool confirm) {
    ASSERT_NE(QVQueryWindow::m_self, nullptr);
    engine::Engine::RunFor(1.5);
    Tap(QVQueryWindow::m_self->gameObject()->Find(confirm ? "Camera/TwoBtnRight" : "Camera/TwoBtnLeft"));
  }
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : std::string();
  }
  // Drags the list by `dy` screen points from the centre of `from`, then lets it wrap.
  static void DragList(engine::GameObject* from, float dy) {
    const uikit::Vector2 p = uikit::TouchDriver::ScreenPointOf(from);
    uikit::TouchDriver::Drag(p, {p.x, p.y + dy}, 4);
    engine::Engine::RunFrame();
  }
  int Count(int32_t id) {
    const std::vector<int32_t> log = dev.GameRequestLog();
    return static_cast<int>(std::count(log.begin(), log.end(), id));
  }

  testkit::DevServer dev;
  std::vector<int32_t> seenIds;
  std::filesystem::path folder;
  std::shared_ptr<LocalDataProto::QVLocalSceneInfo> scene;
  LocalDataProto::QVLocalCharacterList* species = nullptr;
};
