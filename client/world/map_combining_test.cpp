// Combining a map's static tiles: groups of at most 32,000 vertices per
// material named "Batch_" from 0, sources with a box collider kept as their
// collider only, the rest gone, and the map-loaded flag raised last.
#include <gtest/gtest.h>

#include "client/core/qv_model_parts.h"
#include "client/world/vx_grass_animation.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/world_kinds.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/mesh.h"
#include "platform/engine/physics.h"

namespace {

// Builds a bare tile with one submesh whose vertex count and material are set by hand, so the
// grouping can be tested without a mesh asset. The animator is put on whether or not the tile has
// a collider, which lets a kept tile show that its animator was stripped as well as its renderer.
engine::GameObject* Tile(engine::GameObject* parent, const char* name, const char* material, int vertices,
                         bool boxCollider = false) {
  engine::GameObject* tile = engine::GameObject::Create(name, parent);
  tile->AddComponent<engine::MeshRenderer>()->subMeshes = {{vertices, material}};
  tile->AddComponent<engine::Animator>();
  if (boxCollider) tile->AddComponent<engine::BoxCollider>();
  return tile;
}

TEST(MapCombining, GroupsByMaterialWithinTheLimitAndKeepOnlyColliders) {
  engine::Engine::Reset();
  // The flag is static and outlives a test, so it is lowered first; left raised by an earlier
  // test, it would end the wait below before any combining had run.
  VxMapDataMgr::MapLoadOk = false;
  engine::GameObject* root = engine::GameObject::Create("static");
  // Three ground tiles of 20,000 and 500 vertices of leaves: the first two ground tiles reach
  // 40,000 and close their group, the third makes one of 20,000 and the leaves one of 500.
  Tile(root, "Ground_A", "ground", 20000);
  Tile(root, "House_B", "ground", 20000, true);
  Tile(root, "Ground_C", "ground", 20000);
  Tile(root, "Tree_D", "leaves", 500);

  ASSERT_NE(VxMapDataMgr::CombineStaticTiles(root), nullptr);
  engine::Engine::RunFrame();
  EXPECT_FALSE(VxMapDataMgr::MapLoadOk) << "combining runs over several frames";
  ASSERT_TRUE(engine::Engine::RunUntil([] { return VxMapDataMgr::MapLoadOk; }, 1.0));
  // The wait ends as soon as the flag is up, so one more frame runs before the children are
  // walked, to let removals still pending take effect.
  engine::Engine::RunFrame();

  std::vector<std::string> batches;
  int vertices = 0;
  for (engine::GameObject* child : root->children())
    if (child->name().starts_with("Batch_")) {
      batches.push_back(child->name());
      auto* r = child->GetComponent<engine::MeshRenderer>();
      ASSERT_NE(r, nullptr);
      // A group closes after the tile that takes it past the limit, so here it may hold 20,000 +
      // 20,000.
      EXPECT_LE(r->vertexCount(), 40000);
      vertices += r->vertexCount();
    }
  // Ground passes 32,000 with its second tile, so its third starts a group.
  EXPECT_EQ(batches, (std::vector<std::string>{"Batch_0", "Batch_1", "Batch_2"}));
  // 3 x 20,000 + 500: the house's vertices count too, although its object stays, so no tile is
  // lost or batched twice.
  EXPECT_EQ(vertices, 60500);

  EXPECT_EQ(root->Find("Ground_A"), nullptr);
  EXPECT_EQ(root->Find("Tree_D"), nullptr);
  engine::GameObject* house = root->Find("House_B");
  // The house is drawn by its batch from now on. Were its own renderer left, it would be drawn
  // twice, while losing the collider would take away what the tile was kept for.
  ASSERT_NE(house, nullptr);
  EXPECT_NE(house->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_EQ(house->GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(house->GetComponent<engine::Animator>(), nullptr);
  EXPECT_EQ(root->GetComponent<engine::MeshCombiner>(), nullptr) << "the combiner removes itself";
}

TEST(MapCombining, NothingToCombineStillRaisesTheFlag) {
  engine::Engine::Reset();
  VxMapDataMgr::MapLoadOk = false;
  engine::GameObject* root = engine::GameObject::Create("static");
  VxMapDataMgr::CombineStaticTiles(root);
  engine::Engine::RunFrame();
  EXPECT_TRUE(VxMapDataMgr::MapLoadOk);
  // Lowered again so that the check after the null call can't pass on the flag the empty root
  // raised. With a null root the flag must be up on return, with no frame run.
  VxMapDataMgr::MapLoadOk = false;
  EXPECT_EQ(VxMapDataMgr::CombineStaticTiles(nullptr), nullptr);
  EXPECT_TRUE(VxMapDataMgr::MapLoadOk);
}

}  // namespace

namespace {

// The packed sample tiles of the town: the ground goes into a batch, the
// creature centre keeps its collider.
TEST(MapCombining, ThePackedSampleTilesOfTheTown) {
  engine::Engine::Reset();
  // Both registrations come before the bundles are loaded, so the component kinds are known when
  // the tiles' objects are built from them.
  QVModelUtils::EnsureComponentKinds();
  engine::RegisterWorldComponentKinds();
  VxMapDataMgr::MapLoadOk = false;
  engine::GameObject* root = engine::GameObject::Create("static");
  for (const char* tile : {"Ground_Stone_01", "FangZi_04"}) {
    auto bundle = engine::AssetBundle::LoadFromFile(std::string(QV_SAMPLE_DATA_DIR) + VxMapDataMgr::CST_MAP_DATA_DIR +
                                                    VxMapDataMgr::CST_BUNDLE_DIR + tile + ".assetbundle");
    ASSERT_TRUE(bundle) << tile;
    auto asset = bundle->LoadAsset(tile);
    ASSERT_TRUE(asset && asset->gameObject()) << tile;
    engine::GameObject* placed = engine::Instantiate(asset->gameObject(), root);
    // The lookups below go by the tile's name, so the copy is given it whatever name Instantiate
    // chose.
    placed->set_name(tile);
  }
  EXPECT_TRUE(root->Find("FangZi_04")->CompareTag(QVTagLayer::HouseTag));
  VxMapDataMgr::CombineStaticTiles(root);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return VxMapDataMgr::MapLoadOk; }, 1.0));
  engine::Engine::RunFrame();
  EXPECT_EQ(root->Find("Ground_Stone_01"), nullptr);
  ASSERT_NE(root->Find("FangZi_04"), nullptr);
  EXPECT_NE(root->Find("FangZi_04")->GetComponent<engine::BoxCollider>(), nullptr);
  // A kept tile keeps its children too: the entrance must still be found under the house by its
  // path.
  EXPECT_NE(root->Find("FangZi_04/FangZi_04_Entrance"), nullptr);
  EXPECT_NE(root->Find("Batch_0"), nullptr);
  EXPECT_NE(root->Find("Batch_1"), nullptr) << "ground and house have their own materials";
}

}  // namespace
