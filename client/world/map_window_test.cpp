// The map window against the dev server: the area picture sizes the map and
// its scale, markers follow the town filter, the world map's points show
// their areas' states, and a tapped point teleports until the scene reply
// closes the window. Driven by touch on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "client/world/map_hud_test_support.h"
#include "client/world/qv_map_window.h"
#include "client/world/qv_mini_map_mgr.h"
#include "client/world/qv_mythical_animals_tips.h"
#include "client/world/qv_transmit_tips.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

namespace {

using namespace map_hud_test;
using Kind = QVSceneDataMgr::TargetType;

constexpr int32_t kTown = 110000005;
constexpr int32_t kGrove = 110000011;

class MapWindowTest : public MapHudServerTest {
 protected:
  void SetUp() override {
    MapHudServerTest::SetUp();
    LogIn({501}, "501", [](testkit::DevAccount& acc) {
      acc.world.sceneId = kField;
      acc.world.recordedScenes = {kTown, kField};
    });
    // The login's scene frame, as the scene reply gives it.
    QVSceneDataMgr::SharedInstance()->GetRecordSceneIdList(std::to_string(kTown) + "_" + std::to_string(kField));
  }
  void Picture(int32_t scene, int w, int h) {
    std::filesystem::create_directories(data_ / "AssetBundles/Textures");
    std::ofstream(data_ / "AssetBundles/Textures" / std::to_string(scene), std::ios::binary) << TestPngOfSize(w, h);
  }
  // The map HUD's minimap the window measures from: default scene size
  // 120 x 120, home marker at the origin.
  static void MiniMap() { engine::GameObject::Create("MiniMap")->AddComponent<QVMiniMapMgr>(); }
  static QVMapWindow* Open() {
    QVMapWindow::Create();
    return QVMapWindow::Instance;
  }
  static engine::GameObject* Walker(const char* name, engine::Vector3 at) {
    engine::GameObject* body = engine::GameObject::Create("Body", engine::GameObject::Create(name));
    body->transform().SetPosition(at);
    return body;
  }
  static void Created(engine::GameObject* body, Kind kind) {
    events::Messenger::Broadcast<engine::Transform*, Kind>(QVMacro::CST_ROLE_CREATE, &body->transform(), kind);
  }
  static engine::GameObject* Point(QVMapWindow* w, int32_t area) { return w->m_WorldMap->Find(std::to_string(area)); }
  static std::string SpriteOf(engine::GameObject* point) {
    return point->Find("Sprite")->GetComponent<uikit::UISprite>()->spriteName();
  }
};

TEST_F(MapWindowTest, APointTappedOnTheWorldMapTeleportsAndTheSceneReplyClosesTheWindow) {
  Picture(kField, 400, 300);
  MiniMap();
  QVMapWindow* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_AreaMapTexture->width, 740);
  EXPECT_EQ(w->m_AreaMapTexture->height, 555);
  EXPECT_FLOAT_EQ(w->ScaleX(), 740.0f / 120);
  EXPECT_FLOAT_EQ(w->ScaleY(), 555.0f / 120);
  EXPECT_FALSE(w->needLoadTips->activeSelf());

  // A trainer at (30, 5, 50) sits on the area map by the window's scale.
  engine::GameObject* trainer = Walker("Trainer", {30, 5, 50});
  Created(trainer, Kind::Player);
  engine::GameObject* marker = w->MarkerOf(&trainer->transform());
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->name(), "Trainer");
  EXPECT_NEAR(marker->transform().localPosition.x, 30 * 740.0f / 120, 1e-3);
  EXPECT_NEAR(marker->transform().localPosition.y, 50 * 555.0f / 120, 1e-3);
  Created(trainer, Kind::Player);
  EXPECT_EQ(w->m_MapItemDict.size(), 1u) << "one marker per object";

  ASSERT_NE(uikit::TouchDriver::Press(w->m_WorldMapToggle->gameObject()), nullptr);
  ASSERT_TRUE(w->m_WorldPanel->activeSelf());
  EXPECT_FALSE(w->m_CurrentAreaPanel->activeSelf());
  // Points: the five areas the picture places, the current one, a recorded
  // town and an unrecorded field among them; the child named "Lake" is not
  // an area.
  EXPECT_EQ(w->m_TransmitPointList.size(), 5u);
  EXPECT_EQ(SpriteOf(Point(w, kField)), "self");
  EXPECT_EQ(SpriteOf(Point(w, kTown)), "via_poin1");
  EXPECT_EQ(SpriteOf(Point(w, kGrove)), "via_poin2");
  EXPECT_FALSE(Point(w, kGrove)->GetComponent<uikit::BoxCollider>()->enabled()) << "unrecorded: not tappable";
  EXPECT_NE(uikit::TouchDriver::Press(Point(w, kGrove)), Point(w, kGrove));
  // The field's special creature is not caught: one tip on the map.
  EXPECT_EQ(w->m_WorldMap->GetComponentsInChildren<QVMythicalAnimalsTips>().size(), 1u);

  engine::GameObject* took = uikit::TouchDriver::Press(Point(w, kTown));
  ASSERT_EQ(took, Point(w, kTown)) << (took ? took->name() + " in " + (took->parent() ? took->parent()->name() : "") : "none");
  ASSERT_NE(QVTransmitTips::Instance, nullptr);
  EXPECT_TRUE(QVTransmitTips::Instance->panel()->activeInHierarchy());
  EXPECT_EQ(QVTransmitTips::Instance->m_CurrentAreaId, kTown);
  EXPECT_TRUE(w->selectCursor->activeSelf());
  EXPECT_EQ(w->selectCursor->transform().localPosition, Point(w, kTown)->transform().localPosition);

  const size_t before = SentCount(2005);
  engine::GameObject* go = QVTransmitTips::Instance->panel()->Find("TransmitBtn");
  ASSERT_EQ(uikit::TouchDriver::Press(go), go);
  ASSERT_TRUE(testkit::FramesUntil([&] { return SentCount(2005) == before + 1; }));
  EXPECT_EQ(Sent<protocol::EnterSceneCS>(2005).back().sceneId, kTown);
  ASSERT_TRUE(testkit::FramesUntil([] { return QVMapWindow::Instance == nullptr; })) << "the 2001 closes the map";
}

TEST_F(MapWindowTest, MarkersInATownKeepToTheTownAndNoneWithoutAPicture) {
  QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(kTown);
  Picture(kTown, 240, 240);
  MiniMap();
  QVMapWindow* w = Open();
  ASSERT_NE(w, nullptr);
  struct Case {
    engine::Vector3 at;
    Kind kind;
    bool marked;
  };
  const Case cases[] = {
      {{160, 0, -10}, Kind::Npc, false},
      {{-160, 0, -10}, Kind::Npc, true},
      {{10, 0, 151}, Kind::OtherPlayer, false},
      {{-160, 0, -160}, Kind::OtherPlayer, true},
  };
  for (const Case& c : cases) {
    engine::GameObject* body = Walker("Someone", c.at);
    Created(body, c.kind);
    EXPECT_EQ(w->MarkerOf(&body->transform()) != nullptr, c.marked) << c.at.x << ", " << c.at.z;
  }
  // A marker goes with its object.
  engine::GameObject* gone = Walker("Leaving", {0, 0, 0});
  Created(gone, Kind::OtherPlayer);
  ASSERT_NE(w->MarkerOf(&gone->transform()), nullptr);
  events::Messenger::Broadcast<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, &gone->transform(), 7);
  EXPECT_EQ(w->MarkerOf(&gone->transform()), nullptr);

  // The close button; then an area without its picture.
  ASSERT_EQ(uikit::TouchDriver::Press(w->m_CloseWindowBtn), w->m_CloseWindowBtn);
  ASSERT_TRUE(testkit::FramesUntil([] { return QVMapWindow::Instance == nullptr; }));
  QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(kGrove);
  w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->needLoadTips->activeSelf());
  Created(Walker("Trainer", {1, 0, 1}), Kind::Player);
  EXPECT_TRUE(w->m_MapItemDict.empty());
}

TEST_F(MapWindowTest, TheNavigationTabListsTheMainCitysFunctionNpcsOnceAndWalksToOne) {
  // Two more rows in the town: a name with markup characters of its own,
  // and an idler with no function.
  const auto tables = QVConfigTables::Instance().scene;
  auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*tables);
  for (auto [id, name, func] : {std::tuple{50098, "Courier <Pim>", 800300015}, std::tuple{50099, "Fountain Idler", 0}}) {
    auto& npc = scene->m_NpcList.emplace_back();
    npc.m_id = id;
    npc.m_areaId = kTown;
    npc.m_name = name;
    npc.m_type = 1;
    npc.m_funcType = func;
    npc.m_NpcResName = "npc_courier";
  }
  QVConfigTables::Instance().scene = scene;
  QVMapWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_NE(uikit::TouchDriver::Press(w->m_NpcNavigationToggle->gameObject()), nullptr);
  EXPECT_FALSE(w->m_WorldPanel->activeSelf());
  EXPECT_FALSE(w->m_CurrentAreaPanel->activeSelf());
  EXPECT_FALSE(w->m_AreaNameLabel->gameObject()->parent()->activeSelf());
  // The town's ten function NPCs and the courier, in table order, names as
  // plain text; the idler has no function.
  ASSERT_EQ(w->m_NpcItemList.size(), 11u);
  QVNpcNavigationItem* first = w->m_NpcItemList[0].Get();
  EXPECT_EQ(first->npc->m_id, 50011);
  EXPECT_EQ(first->npcName->text(), "Pedlar Osk");
  EXPECT_EQ(first->headIcon->spriteName(), "npc_quarter");
  EXPECT_EQ(w->m_NpcItemList[10].Get()->npcName->text(), uikit::EscapeMarkup("Courier <Pim>"));

  // Built once: the tabs switched back and forth keep the same rows.
  ASSERT_NE(uikit::TouchDriver::Press(w->m_CurrentAreaMapToggle->gameObject()), nullptr);
  ASSERT_NE(uikit::TouchDriver::Press(w->m_NpcNavigationToggle->gameObject()), nullptr);
  ASSERT_EQ(w->m_NpcItemList.size(), 11u);
  EXPECT_EQ(w->m_NpcItemList[0].Get(), first);
  QVConfigTables::Instance().scene = tables;

  // Its go button seeks the NPC (another area: the teleport offer) and closes the map.
  engine::Engine::RunFor(0.1);
  ASSERT_EQ(uikit::TouchDriver::Press(first->m_GoBtn), first->m_GoBtn);
  ASSERT_TRUE(testkit::FramesUntil([] { return QVMapWindow::Instance == nullptr; }));
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  EXPECT_TRUE(QVQueryWindow::m_self->gameObject()->activeSelf());
}

}  // namespace
