// The guild's guardians roaming the guild scene: the 9025 reply makes one
// patrol creature per guardian of a known species, each standing on a patrol
// area; a tap stops it for its gesture and it patrols again after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_utils.h"
#include "client/world/map_hud_test_support.h"
#include "client/world/qv_patrol_npc.h"
#include "client/world/qv_scene_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world_kinds.h"

namespace {

using namespace map_hud_test;
using Kind = QVPatrolNpc::StateKind;

constexpr int32_t kGuildScene = 110010000;
// Used by the guardians, the species table and the expected object names, which must agree.
constexpr int32_t kSpecies = 1001;
constexpr const char* kModel = "VX_Pet_Bramblet_01";

protocol::GuardianCardInfo Guardian(int32_t owner, const char* name, int32_t species) {
  protocol::GuardianCardInfo g;
  g.playerId = owner;
  g.playerName = name;
  g.guardian.emplace().cardId = species;
  return g;
}

// Sets up the data a patrol creature is built from: guardians on the account, a species row, a
// model bundle and an area to walk in. Both tests then differ only in how the guardian list
// arrives and whether an area is left.
class PatrolNpcTest : public MapHudServerTest {
 protected:
  void SetUp() override {
    MapHudServerTest::SetUp();
    // The middle guardian's species, 424242, gets no table row below, so three guardians should
    // give two creatures.
    LogIn({501}, "501", [](testkit::DevAccount& acc) {
      acc.worldMap.guardians = {Guardian(7201, "Wren Ashdown", kSpecies), Guardian(7202, "Tam Reedle", 424242),
                                Guardian(7203, "Oda Finch", kSpecies)};
    });
    // The model layout names its component by the string "QVAnimation", so the kinds are
    // registered before any model is built.
    engine::RegisterWorldComponentKinds();
    QVModelUtils::EnsureComponentKinds();
    QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(kGuildScene);
    // One species, with its model and the clips the patrol plays.
    auto table = std::make_shared<QVCharacterDataMgr::CreatureTable>();
    auto& species = table->m_characterList.emplace_back();
    species.m_id = kSpecies;
    species.m_modelName = kModel;
    species.m_cityModelScale = 1;
    QVCharacterDataMgr::SharedInstance()->SetLocalCharacterData(table);
    // The bundle's file name is the MD5 of the lower-cased model name, here vx_pet_bramblet_01,
    // plus ".ab"; the asset inside keeps its mixed case. The unsigned char parameter matters
    // because tolower is undefined for negative values.
    std::string lower = kModel;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    WriteBundle(data_ / "AssetBundles/Characters" / (QVUtils::GetMD5(lower) + ".ab"),
                {{kModel, "layout",
                  std::string(R"({"name": ")") + kModel +
                      R"(", "components": [{"kind": "QVAnimation", "clips": ["idle", "move", "speact"]}]})"}});
    // The scene manager kept from loading the map, with one patrol area.
    engine::GameObject* go = engine::GameObject::Create("QVSceneMgr");
    // Switched off before any frame runs; the tests call its methods directly instead.
    mgr = go->AddComponent<QVSceneMgr>();
    go->SetActive(false);
    engine::GameObject* area = engine::GameObject::Create("PatrolPoint_0");
    area->transform().SetPosition({20, 0, -10});
    // Position is the centre and scale the full size: x runs 20 ± 4, so 16 to 24, and z runs -10 ±
    // 3, so -13 to -7. The first test checks these bounds.
    area->transform().localScale = {8, 1, 6};
    mgr->m_PatrolAreaDict[area->name()] = area;
    // Must come before the 9025 request, whose reply makes the creatures.
    mgr->ListenGuardians();
  }
  void TearDown() override {
    // Released while the engine's objects still exist, since the base TearDown resets the engine.
    QVAvatarMgr::Release();
    MapHudServerTest::TearDown();
  }
  // Owned by the engine through its game object, so it is not valid after TearDown.
  QVSceneMgr* mgr = nullptr;
};

TEST_F(PatrolNpcTest, OneCreaturePerKnownGuardianPatrolsAndATapStopsIt) {
  protocol::ListGuardianCardCS ask;
  ask.sort = true;
  HttpMgr::HttpCmdRequest(9025, ask, false);
  ASSERT_TRUE(Replied(9025));
  engine::GameObject* parent = engine::GameObject::FindInScene("PatrolNpcParent");
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->children().size(), 2u) << "the guardian of an unknown species is left out";
  for (engine::GameObject* child : parent->children()) {
    auto* npc = child->GetComponent<QVPatrolNpc>();
    ASSERT_NE(npc, nullptr);
    EXPECT_TRUE(npc->HasStateMachine());
    EXPECT_EQ(npc->State(), Kind::Patrol);
    // Named by species, not by owner, so both creatures share one name and must be told apart by
    // position in the list.
    EXPECT_EQ(child->name(), std::to_string(kSpecies));
    EXPECT_FLOAT_EQ(npc->m_ShadowGo->transform().localScale.x, 1.3f) << "scale exactly 1";
    const engine::Vector3 at = child->transform().position();
    EXPECT_FLOAT_EQ(at.y, QVPatrolNpc::kGroundY);
    EXPECT_GE(at.x, 16);
    EXPECT_LE(at.x, 24);
    EXPECT_GE(at.z, -13);
    EXPECT_LE(at.z, -7);
  }

  // Left alone it moves on to the choice of a point within 15 s.
  QVPatrolNpc* npc = parent->children()[0]->GetComponent<QVPatrolNpc>();
  // Either leaving Patrol or isSkin being set ends the wait, so the tap below may find the
  // creature in a state other than Patrol.
  ASSERT_TRUE(engine::Engine::RunUntil([npc] { return npc->State() != Kind::Patrol || npc->isSkin; }, 200.0));

  // A tap: it stops, gestures, and patrols again 2.333 s later.
  npc->StopMove();
  EXPECT_EQ(npc->State(), Kind::Speact);
  EXPECT_EQ(npc->m_TargetPatrolPoint, uikit::Vector2{});
  // The two runs bracket the 2.333 s gesture: at 2.0 s it is still playing, at 2.5 s it is over.
  engine::Engine::RunFor(2.0);
  EXPECT_EQ(npc->State(), Kind::Speact);
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(npc->State(), Kind::Patrol);
}

TEST_F(PatrolNpcTest, WithoutPatrolAreasACreatureStaysPut) {
  // Removes the area the fixture added, so there is no point to choose and GetPatrolPoint comes
  // back empty.
  mgr->m_PatrolAreaDict.clear();
  EXPECT_FALSE(mgr->GetPatrolPoint().has_value());
  protocol::ListGuardianCardSC reply;
  reply.guardians = {Guardian(7201, "Wren Ashdown", kSpecies)};
  // The reply is handed over directly with no request, so the creature can be looked up without
  // waiting for frames.
  mgr->CreatePatrolNpc(reply);
  engine::GameObject* parent = engine::GameObject::FindInScene("PatrolNpcParent");
  ASSERT_NE(parent, nullptr);
  auto* npc = parent->children().at(0)->GetComponent<QVPatrolNpc>();
  // Taken after creation, so the test does not depend on where a creature is placed without an
  // area, only on it not moving in 60 s.
  const engine::Vector3 before = npc->transform().position();
  engine::Engine::RunFor(60.0);
  EXPECT_EQ(npc->transform().position(), before);
  // Only Run is ruled out; the creature may change between its standing states.
  EXPECT_NE(npc->State(), Kind::Run);
}

}  // namespace
