// The map HUD's minimap and marker centring: the map measured from its
// corner objects, markers placed by the home marker and the scale, the
// trainer's marker keeping the clipped view centred within the picture.
#include <gtest/gtest.h>

#include <fstream>

#include "client/core/qv_macro.h"
#include "client/world/qv_map_markers.h"
#include "client/world/qv_mini_map_mgr.h"
#include "client/world/world_test_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/ui_widget.h"

namespace {

using namespace std::string_literals;

// The scene id most tests here run in. It also names the picture file and travels as text in the
// load-finished event.
constexpr int32_t kField = 110000001;

// Sets up a minimap in steps whose order matters: the picture file if the test wants one, then the
// scene objects with the minimap component, then the corners, and last the walkers whose create
// events ask for markers.
class MiniMapTest : public WorldTest {
 protected:
  // The engine is reset before the base class tears down, so the minimap goes while what the base
  // set up still stands.
  void TearDown() override {
    engine::Engine::Reset();
    WorldTest::TearDown();
  }
  // Writes a square PNG under the scene id, with no file extension. It must be there before
  // MakeMiniMap, because the minimap looks for its picture as it wakes; without it the background
  // shows instead.
  void Picture(int32_t scene, int size) {
    std::filesystem::create_directories(data_ / "AssetBundles/Textures");
    std::ofstream(data_ / "AssetBundles/Textures" / std::to_string(scene), std::ios::binary) << TestPngOfSize(size, size);
  }
  // The map scene's objects, with the minimap woken as the scene set-up wakes it.
  QVMiniMapMgr* MakeMiniMap(int32_t scene) {
    // Set before the component is added, since the waking minimap picks its picture and its area
    // type by the current scene.
    QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(scene);
    engine::GameObject* tmpl = engine::Resources::Load("Scenes/VxMapScene");
    // A fatal ASSERT can't be used in a function that returns a value, so a failure is recorded
    // here, null is returned and the calling test stops on its own ASSERT_NE.
    EXPECT_NE(tmpl, nullptr);
    if (!tmpl) return nullptr;
    for (engine::GameObject* child : tmpl->children()) {
      engine::GameObject* copy = engine::Instantiate(child);
      // The copies take the template's names because the minimap and the corners are found by name
      // and path.
      copy->set_name(child->name());
      roots_.emplace_back(copy);
    }
    engine::GameObject* go = engine::GameObject::FindInScene("CityUIRoot/MiniMapRoot/MiniMap");
    EXPECT_NE(go, nullptr);
    return go ? go->AddComponent<QVMiniMapMgr>() : nullptr;
  }
  // Takes the map scene's objects away again.
  void ClearScene() {
    // Handles give null for an object already destroyed, so a root that a test removed itself is
    // skipped. Tests that build several minimaps call this between them, or a lookup by path could
    // find the objects of the one before.
    for (auto& h : roots_)
      if (engine::GameObject* go = h.Get()) engine::DestroyImmediate(go);
    roots_.clear();
  }
  std::vector<engine::Handle<engine::GameObject>> roots_;

  // Moves the three corners and then announces the map as loaded, which is what makes the minimap
  // measure. Width comes from the x distance between the bottom corners and height from the z
  // distance between the left ones: x from -60 to 60 gives 120. The order counts, as a broadcast
  // sent before the moves would measure the old places.
  static void Corners(engine::Vector3 bl, engine::Vector3 br, engine::Vector3 tl) {
    engine::GameObject::FindInScene("bottomLeft")->transform().SetPosition(bl);
    engine::GameObject::FindInScene("bottomRight")->transform().SetPosition(br);
    engine::GameObject::FindInScene("topLeft")->transform().SetPosition(tl);
    events::Messenger::Broadcast<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, std::to_string(kField));
  }
  // A walker is a named owner with a body below it, and the body is what is returned. The body's
  // transform is the marker's key while the owner's name becomes the marker's name, so removing
  // the whole walker means destroying the body's parent.
  static engine::GameObject* Walker(const char* name, engine::Vector3 at) {
    engine::GameObject* owner = engine::GameObject::Create(name);
    engine::GameObject* body = engine::GameObject::Create("Body", owner);
    body->transform().SetPosition(at);
    return body;
  }
  // Announces a walker as the game does. The marker is made during the broadcast, so tests look it
  // up without running a frame; its position is checked after frames have run.
  static void Create(engine::GameObject* body, QVSceneDataMgr::TargetType kind) {
    events::Messenger::Broadcast<engine::Transform*, QVSceneDataMgr::TargetType>(QVMacro::CST_ROLE_CREATE,
                                                                                &body->transform(), kind);
  }
};

// Corner positions with the size and home expected from them. Home is the middle of the rectangle:
// for the second case x is 10 + 100 / 2 = 60 and z is 10 + 50 / 2 = 35.
struct CornerCase {
  engine::Vector3 bl, br, tl;
  float width, height;
  engine::Vector3 home;
};

TEST_F(MiniMapTest, CornersGiveTheSizeTheScaleAndTheHomeMarker) {
  Picture(kField, 240);
  QVMiniMapMgr* mini = MakeMiniMap(kField);
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(mini->m_MiniMap->width, 240);
  EXPECT_FALSE(mini->nullAreaBg->activeSelf());
  const CornerCase cases[] = {
      {{-60, 0, -40}, {60, 0, -40}, {-60, 0, 80}, 120, 120, {0, 0, 20}},
      {{10, 0, 10}, {110, 0, 10}, {10, 0, 60}, 100, 50, {60, 0, 35}},
  };
  // Both cases run on the same minimap, so the second load must replace the first one's measures.
  // Its scales also differ by axis, 240 / 100 = 2.4 and 240 / 50 = 4.8, which shows up a mix-up of
  // width and height that the square first case would hide.
  for (const CornerCase& c : cases) {
    Corners(c.bl, c.br, c.tl);
    EXPECT_FLOAT_EQ(mini->m_SceneWidth, c.width);
    EXPECT_FLOAT_EQ(mini->m_SceneHeight, c.height);
    EXPECT_FLOAT_EQ(mini->ScaleX(), 240 / c.width);
    EXPECT_FLOAT_EQ(mini->ScaleY(), 240 / c.height);
    const engine::Vector3 home = mini->HomePos()->transform().position();
    EXPECT_FLOAT_EQ(home.x, c.home.x);
    EXPECT_FLOAT_EQ(home.z, c.home.z);
  }
  // A corner gone keeps what was measured.
  engine::DestroyImmediate(engine::GameObject::FindInScene("topLeft"));
  // The height still expected is the 50 of the last case measured.
  events::Messenger::Broadcast<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, std::to_string(kField));
  EXPECT_FLOAT_EQ(mini->m_SceneHeight, 50);
}

TEST_F(MiniMapTest, MarkersFollowTheirWalkersOnceEachAndTheTrainersKeepsTheViewCentred) {
  Picture(kField, 240);
  QVMiniMapMgr* mini = MakeMiniMap(kField);
  ASSERT_NE(mini, nullptr);
  Corners({-60, 0, -40}, {60, 0, -40}, {-60, 0, 80});
  engine::GameObject* trainer = Walker("SelfPlayer(Clone)", {30, 5, 50});
  engine::GameObject* npc = Walker("20001", {0, 0, 20});
  Create(trainer, QVSceneDataMgr::TargetType::Player);
  // The repeated event must not give the trainer a second marker: three events, two entries.
  Create(trainer, QVSceneDataMgr::TargetType::Player);
  Create(npc, QVSceneDataMgr::TargetType::Npc);
  ASSERT_EQ(mini->m_MapItemDict.size(), 2u);
  engine::GameObject* mine = mini->MarkerOf(&trainer->transform());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->name(), "SelfPlayer(Clone)");
  EXPECT_EQ(mine->GetComponent<uikit::UISprite>()->spriteName(), "self");
  EXPECT_EQ(mine->GetComponent<uikit::UISprite>()->depth, 5);
  EXPECT_EQ(mini->MarkerOf(&npc->transform())->GetComponent<uikit::UISprite>()->spriteName(), "npc");

  engine::Engine::RunFor(0.1);
  // The offset from home times the scale: x is (30 - 0) x 2 = 60, and the world's z becomes the
  // picture's y, (50 - 20) x 2 = 60. The walker's height of 5 plays no part.
  EXPECT_FLOAT_EQ(mine->transform().localPosition.x, 60);
  EXPECT_FLOAT_EQ(mine->transform().localPosition.y, 60);
  // The 240 picture in a 200 view may move 20 each way: the view stops at the edge.
  auto* panel = engine::GameObject::FindInScene("CityUIRoot/MiniMapRoot/MiniMap/Scroll View")->GetComponent<uikit::UIPanel>();
  // Centring a marker at 60 would take a move of -60, which is cut to half the spare size, (240 -
  // 200) / 2 = 20.
  EXPECT_FLOAT_EQ(panel->transform().localPosition.x, -20);
  EXPECT_FLOAT_EQ(panel->transform().localPosition.y, -20);

  // The trainer walks to the map centre: the view follows it back.
  trainer->transform().SetPosition({0, 0, 20});
  engine::Engine::RunFor(0.1);
  // Compared with 0, EXPECT_FLOAT_EQ leaves almost no room for rounding, so the way back is
  // checked with an absolute tolerance.
  EXPECT_NEAR(panel->transform().localPosition.x, 0, 1e-4);
  EXPECT_NEAR(panel->transform().localPosition.y, 0, 1e-4);

  // Sent twice on purpose: the second event names a walker that has no entry any more and must
  // change nothing, leaving the trainer's marker.
  events::Messenger::Broadcast<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, &npc->transform(), 20001);
  events::Messenger::Broadcast<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, &npc->transform(), 20001);
  EXPECT_EQ(mini->m_MapItemDict.size(), 1u);
}

// A walker taken away without its destroy event: its marker goes with it,
// and a new walker given the same address gets a marker of its own.
TEST_F(MiniMapTest, AWalkerGoneWithoutItsDestroyEventTakesItsMarkerAndFreesItsPlace) {
  Picture(kField, 240);
  QVMiniMapMgr* mini = MakeMiniMap(kField);
  ASSERT_NE(mini, nullptr);
  Corners({-60, 0, -40}, {60, 0, -40}, {-60, 0, 80});
  engine::GameObject* first = Walker("20001", {0, 0, 20});
  Create(first, QVSceneDataMgr::TargetType::Npc);
  // Held as a handle because the marker is about to be destroyed and is asked for again
  // afterwards; a raw pointer would dangle.
  engine::Handle<engine::GameObject> oldMarker = mini->MarkerOf(&first->transform());
  ASSERT_TRUE(oldMarker.Get());
  // Kept as a key alone. Once the walker is destroyed this pointer may be compared but not
  // followed.
  engine::Transform* place = &first->transform();
  engine::DestroyImmediate(first->parent());
  // The lookup must give null at once, before a frame has run, even though the marker object
  // itself is checked for removal after the next updates.
  EXPECT_EQ(mini->MarkerOf(place), nullptr);
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(oldMarker.Get(), nullptr);

  // The same key again (an address the allocator hands out anew): a fresh marker.
  engine::GameObject* second = Walker("20002", {10, 0, 20});
  // A test can't make the allocator reuse an address, so the leftover entry is planted by hand
  // under the new walker's key. The create event must then replace it, unlike the trainer's
  // repeated event, where the entry belongs to the walker and stays.
  mini->m_MapItemDict[&second->transform()] = engine::GameObject::Create("StaleMarker");
  Create(second, QVSceneDataMgr::TargetType::Npc);
  engine::GameObject* fresh = mini->MarkerOf(&second->transform());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->name(), "20002");
  // The updates must clear away the replaced marker object without taking the fresh one that now
  // holds its key.
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(engine::GameObject::FindInScene("StaleMarker"), nullptr);
  EXPECT_EQ(mini->MarkerOf(&second->transform()), fresh);
  engine::DestroyImmediate(second->parent());
}

TEST_F(MiniMapTest, TheCentreBuildingAndAMissingPictureShowTheBackground) {
  // No picture was written for this test, so the background is up from the start.
  QVMiniMapMgr* mini = MakeMiniMap(kField);
  ASSERT_NE(mini, nullptr);
  EXPECT_TRUE(mini->nullAreaBg->activeSelf());
  // The flag in the event is true on entering and false on leaving. Entering moves the taps to the
  // background's collider; leaving gives them back to the map's, but the background stays up
  // because there is still no picture.
  events::Messenger::Broadcast<QVSceneDataMgr::BuildingCategory, bool>(
      QVMacro::SCENE_ENTER_ROOM, QVSceneDataMgr::BuildingCategory::VxCenter, true);
  EXPECT_TRUE(mini->nullAreaBg->activeSelf());
  EXPECT_TRUE(mini->bgCollider->enabled());
  events::Messenger::Broadcast<QVSceneDataMgr::BuildingCategory, bool>(
      QVMacro::SCENE_ENTER_ROOM, QVSceneDataMgr::BuildingCategory::VxCenter, false);
  EXPECT_TRUE(mini->nullAreaBg->activeSelf());
  EXPECT_TRUE(mini->mapCollider->enabled());
  EXPECT_FALSE(mini->bgCollider->enabled());
  // Markers are still made over the background.
  Create(Walker("20001", {0, 0, 0}), QVSceneDataMgr::TargetType::Npc);
  EXPECT_EQ(mini->m_MapItemDict.size(), 1u);
}

TEST_F(MiniMapTest, HuntingAndChampionAreasHideTheMinimapWithoutAHomeMarker) {
  // The table is copied and the copy extended, so the shared original stays as it was. The new
  // rows must be in place before a minimap wakes, as it looks up its area's type then.
  auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
  for (int32_t type : {3, 5}) {
    auto& area = scene->m_VXAreaInfoList.emplace_back();
    // Deriving the id from the type keeps the two areas apart: 110001093 and 110001095.
    area.m_id = 110001090 + type;
    area.m_areaType = type;
  }
  QVConfigTables::Instance().scene = scene;
  for (int32_t type : {3, 5}) {
    SCOPED_TRACE(type);
    QVMiniMapMgr* mini = MakeMiniMap(110001090 + type);
    ASSERT_NE(mini, nullptr);
    // The minimap's parent is what gets hidden, taking the minimap with it. With no home marker
    // there is nothing to place others by, so the create event below must leave the dictionary
    // empty.
    EXPECT_FALSE(mini->gameObject()->parent()->activeSelf());
    EXPECT_EQ(mini->HomePos(), nullptr);
    Create(Walker("20001", {0, 0, 0}), QVSceneDataMgr::TargetType::Npc);
    EXPECT_TRUE(mini->m_MapItemDict.empty());
    ClearScene();
  }
}

// The area types' rows, with the area's picture present: a town outdoors
// takes taps on the map, inside the centre on the background; a guild court
// always shows the background; a field leaves the asset's colliders.
TEST_F(MiniMapTest, TheAreaTypeDecidesWhichColliderTakesTapsAndWhetherTheBackgroundShows) {
  constexpr int32_t kTown = 110001091, kGuild = 110001097, kPlain = 110001092;
  auto scene = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*QVConfigTables::Instance().scene);
  for (auto [id, type] : {std::pair{kTown, 1}, std::pair{kGuild, 7}, std::pair{kPlain, 2}}) {
    auto& area = scene->m_VXAreaInfoList.emplace_back();
    area.m_id = id;
    area.m_areaType = type;
    // Each area gets a picture, so a background that shows is due to the area type or the building
    // and not to a missing file.
    Picture(id, 64);
  }
  QVConfigTables::Instance().scene = scene;
  struct Row {
    const char* what;
    int32_t scene;
    QVSceneDataMgr::BuildingCategory category;
    bool mapTaps, backgroundTaps, background;
  };
  using Category = QVSceneDataMgr::BuildingCategory;
  const Row rows[] = {
      {"a town outdoors", kTown, Category::Scene, true, false, false},
      {"inside the town's centre", kTown, Category::VxCenter, false, true, true},
      {"a guild court", kGuild, Category::Scene, false, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Set before the minimap wakes, which must read the category for itself; no enter-room event
    // is sent here, unlike in the test of the centre building.
    QVSceneDataMgr::m_BuildingCategory = r.category;
    QVMiniMapMgr* mini = MakeMiniMap(r.scene);
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->mapCollider->enabled(), r.mapTaps);
    EXPECT_EQ(mini->bgCollider->enabled(), r.backgroundTaps);
    EXPECT_EQ(mini->nullAreaBg->activeSelf(), r.background);
    EXPECT_NE(mini->HomePos(), nullptr);
    ClearScene();
  }
  // The category is static, so it is put back outdoors whatever the last row was, for the field
  // below and for later tests.
  QVSceneDataMgr::m_BuildingCategory = Category::Scene;
  // A field changes nothing the asset set, beyond the background collider the set-up turns off.
  QVMiniMapMgr* mini = MakeMiniMap(kPlain);
  ASSERT_NE(mini, nullptr);
  EXPECT_FALSE(mini->bgCollider->enabled());
  EXPECT_FALSE(mini->nullAreaBg->activeSelf()) << "its picture is there";
  EXPECT_NE(mini->HomePos(), nullptr);
}

// Centring alone, on a marker under a picture 200 wider and 100 taller than its view.
struct CentreCase {
  engine::Vector3 marker;
  engine::Vector3 panelAt;
  uikit::Vector2 clip;
};

TEST_F(MiniMapTest, CentringClampsToThePictureAndMovesTheClipAgainstTheMove) {
  const CentreCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0}},           // already in the middle: nothing moves
      {{190, 0, 0}, {-100, 0, 0}, {100, 0}},    // near the right edge: at most 100
      {{-30, 40, 0}, {30, -40, 0}, {-30, 40}},  // inside the limits: the vertical fix is |y|
      {{0, -90, 0}, {0, 50, 0}, {0, -50}},      // above: the fix is -y
  };
  // The limits are half of what the picture has over the view: (400 - 200) / 2 = 100 across and
  // (300 - 200) / 2 = 50 up and down. A marker at x 190 asks for -190 and gets -100; one at y -90
  // asks for 90 and gets 50.
  for (const CentreCase& c : cases) {
    engine::GameObject* panelGo = engine::GameObject::Create("Scroll View");
    auto* panel = panelGo->AddComponent<uikit::UIPanel>();
    panel->clipping = uikit::Clipping::SoftClip;
    panel->baseClipRegion = {0, 0, 200, 200};
    engine::GameObject* picture = engine::GameObject::Create("Picture", panelGo);
    auto* tex = picture->AddComponent<uikit::UITexture>();
    tex->width = 400;
    tex->height = 300;
    engine::GameObject* marker = engine::GameObject::Create("Marker", picture);
    marker->transform().localPosition = c.marker;
    // Added last, because the component centres as soon as it is added to an active marker. The
    // clip region, the picture's size and the marker's place must already be set; no frame runs
    // before the checks.
    auto* centre = marker->AddComponent<QVOnMapCenter>();
    EXPECT_FLOAT_EQ(centre->tempX, 100);
    EXPECT_FLOAT_EQ(centre->tempY, 50);
    EXPECT_FLOAT_EQ(panelGo->transform().localPosition.x, c.panelAt.x) << c.marker.x;
    EXPECT_FLOAT_EQ(panelGo->transform().localPosition.y, c.panelAt.y) << c.marker.y;
    EXPECT_FLOAT_EQ(panel->clipOffset.x, c.clip.x) << c.marker.x;
    EXPECT_FLOAT_EQ(panel->clipOffset.y, c.clip.y) << c.marker.y;
    engine::DestroyImmediate(panelGo);
  }
}

TEST_F(MiniMapTest, ASceneMarkerCentresOnlyForTheCurrentScene) {
  QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(kField);
  engine::GameObject* panelGo = engine::GameObject::Create("Scroll View");
  auto* panel = panelGo->AddComponent<uikit::UIPanel>();
  panel->clipping = uikit::Clipping::SoftClip;
  panel->baseClipRegion = {0, 0, 200, 200};
  engine::GameObject* picture = engine::GameObject::Create("Picture", panelGo);
  picture->AddComponent<uikit::UITexture>()->width = 400;
  // The other scene's marker goes first, while the panel is still at 0. The other way round, the
  // -50 left by the matching marker would still be there when the second one is checked.
  for (const char* name : {"110000005", "110000001"}) {
    engine::GameObject* marker = engine::GameObject::Create(name, picture);
    marker->transform().localPosition = {50, 0, 0};
    // The marker is switched off while the component is added, so that isScene is set before
    // centring runs on activation. On an active marker it would centre at once, without the scene
    // check.
    marker->SetActive(false);
    marker->AddComponent<QVOnMapCenter>()->isScene = true;
    marker->SetActive(true);
    EXPECT_FLOAT_EQ(panelGo->transform().localPosition.x, std::string(name) == "110000001" ? -50 : 0) << name;
  }
}

}  // namespace
