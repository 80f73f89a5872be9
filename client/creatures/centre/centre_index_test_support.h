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
#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_utils.h"
#include "client/creatures/centre/centre_test_support.h"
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
#include "testkit/fake_providers.h"
#include "testkit/poll.h"

class CentreIndexTest : public CentreDevTest {
 protected:
  void SetUp() override {
    CentreDevTest::SetUp();
    folder = std::filesystem::temp_directory_path() / ("qv-pages-" + std::to_string(::getpid()));
    QVAppManager::mStaDataPath = folder.string();
    scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>();
    QVConfigTables::Instance().scene = scene;
    species = &UseTable();
  }
  void TearDown() override {
    QVAvatarMgr::Release();
    QVConfigTables::Instance().scene.reset();
    QVAppManager::mStaDataPath.clear();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    CentreDevTest::TearDown();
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

  void LogIn(std::vector<int32_t> seenSpecies, int32_t level = 30) {
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { a.centre.seenSpecies = seenSpecies; });
    StartAndLogIn();
    QVPlayer::sharedInstance()->SetLv(level);
  }

  static bool Active(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
  // Answers the open query window once it has come up.
  static void Answer(bool confirm) {
    ASSERT_NE(QVQueryWindow::m_self, nullptr);
    engine::Engine::RunFor(1.5);
    Tap(QVQueryWindow::m_self->gameObject()->Find(confirm ? "Camera/TwoBtnRight" : "Camera/TwoBtnLeft"));
  }
  // Drags the list by `dy` screen points from the centre of `from`, then lets it wrap.
  static void DragList(engine::GameObject* from, float dy) {
    const uikit::Vector2 p = uikit::TouchDriver::ScreenPointOf(from);
    uikit::TouchDriver::Drag(p, {p.x, p.y + dy}, 4);
    engine::Engine::RunFrame();
  }
  std::filesystem::path folder;
  testkit::FakeMapView map;  // the current area, recorded areas and travel
  std::shared_ptr<LocalDataProto::QVLocalSceneInfo> scene;
  LocalDataProto::QVLocalCharacterList* species = nullptr;
};
