// Statues of the main city against the dev server: the first list builds
// the pedestals and figures, a later one refreshes them in place; the menu's
// like button sends the request of the statue's type, once while one is
// outstanding, and leaves a single like effect.
#include <gtest/gtest.h>

#include "client/core/qv_model_parts.h"
#include "client/world/map_hud_test_support.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_statue_controller_entity.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/world_kinds.h"
#include "platform/uikit/touch.h"

namespace {

using namespace map_hud_test;
using Kind = QVInteractionBase::InteractionType;

constexpr int32_t kMainCity = QVStatueControllerEntity::kMainCity;

protocol::StatueInfo Statue(int32_t type, int32_t playerId, const char* name, float x, int32_t dir) {
  protocol::StatueInfo s;
  s.type = type;
  s.playerSceneInfo.emplace().id = playerId;
  s.playerSceneInfo->name = name;
  s.target.emplace().playerId = playerId;
  s.x = x;
  s.z = 12;
  s.dir = dir;
  s.titleId = 3;
  return s;
}

class StatueTest : public MapHudServerTest {
 protected:
  void SetUp() override {
    MapHudServerTest::SetUp();
    LogIn({501}, "501", [](testkit::DevAccount& acc) {
      acc.worldMap.statues = {Statue(10, 7101, "Sable <i>Quill</i>", -6, 1), Statue(3, 7102, "Harrow Finch", 6, 0)};
    });
    QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(kMainCity);
    QVStatueControllerEntity::Temps().clear();
    // Of the map scene: the scene manager (kept from loading a map) and the
    // HUD's interaction buttons.
    engine::RegisterWorldComponentKinds();
    QVModelUtils::EnsureComponentKinds();
    engine::GameObject* tmpl = engine::Resources::Load("Scenes/VxMapScene");
    ASSERT_NE(tmpl, nullptr);
    for (engine::GameObject* child : tmpl->children())
      if (child->name() == "CityUIRoot") engine::Instantiate(child)->set_name(child->name());
    engine::GameObject* mgr = engine::GameObject::Create("QVSceneMgr");
    mgr->AddComponent<QVSceneMgr>();
    mgr->SetActive(false);
    engine::GameObject::FindInScene("CityUIRoot/InteractionRoot")->AddComponent<QVInteractionController>();
    engine::GameObject::FindInScene("CityUIRoot/MiniMapRoot")->SetActive(false);  // not under test here
  }
  void TearDown() override {
    QVStatueControllerEntity::Temps().clear();
    MapHudServerTest::TearDown();
  }
  bool AskStatues(int32_t id) {
    HttpMgr::HttpCmdRequest(id, std::int32_t{0}, false);
    return Replied(id);
  }
  static engine::GameObject* ShownButton(Kind kind) {
    QVInteractionController* c = QVInteractionController::Instance();
    for (int i = 0; c && i < 3; ++i)
      if (c->Button(i)->activeInHierarchy() && c->ButtonType(i) == kind) return c->Button(i);
    return nullptr;
  }
  static int LikeEffects(engine::GameObject* pedestal) {
    int n = 0;
    for (engine::GameObject* c : pedestal->children()) n += c->name().starts_with("VX_Eff_CommonEff_StatueLike");
    return n;
  }
};

TEST_F(StatueTest, TheFirstListBuildsAndALaterOneRefreshesInPlace) {
  ASSERT_TRUE(AskStatues(2014));
  auto& kept = QVStatueControllerEntity::Temps();
  ASSERT_EQ(kept.size(), 2u);
  std::vector<engine::GameObject*> pedestals;
  for (auto& h : kept) {
    QVStatueControllerEntity* s = h.Get();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->pedestal(), nullptr);
    pedestals.push_back(s->pedestal());
    EXPECT_TRUE(s->IsStatue());
    EXPECT_EQ(s->gameObject()->parent()->name(), "StatueEntity");
    EXPECT_EQ(s->pedestal()->parent()->name(), "StatueObj");
  }
  EXPECT_FLOAT_EQ(pedestals[0]->parent()->transform().localPosition.x, -6);
  EXPECT_FLOAT_EQ(pedestals[1]->parent()->transform().localPosition.z, 12);

  // A second list with a new title: same statues, same pedestals.
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) {
    acc.worldMap.statues[0].titleId = 8;
    acc.worldMap.statues.push_back(Statue(9, 7103, "Ivo Lark", 0, 0));
  });
  ASSERT_TRUE(AskStatues(2014));
  ASSERT_EQ(kept.size(), 2u) << "records past the kept statues are ignored";
  EXPECT_EQ(engine::FindObjectsOfType<QVStatueControllerEntity>().size(), 2u);
  EXPECT_EQ(kept[0].Get()->pedestal(), pedestals[0]);
  EXPECT_EQ(kept[0].Get()->data()->titleId, 8);

  // A guild list while the main city is loaded builds nothing.
  kept.clear();
  ASSERT_TRUE(AskStatues(9022));
  EXPECT_TRUE(kept.empty());
}

TEST_F(StatueTest, LikesSendTheStatuesRequestOnceAndLeaveOneEffect) {
  ASSERT_TRUE(AskStatues(2014));
  auto& kept = QVStatueControllerEntity::Temps();
  ASSERT_EQ(kept.size(), 2u);
  struct Case {
    size_t statue;
    int32_t request, kind, playerId;
  };
  // Type 10 worships with 1; type 3 likes with its rank type.
  const Case cases[] = {{0, 9021, 1, 7101}, {1, 1626, 3, 7102}};
  for (const Case& c : cases) {
    QVStatueControllerEntity* s = kept[c.statue].Get();
    for (int round = 0; round < 2; ++round) {
      if (round == 1) dev.AdvanceClock(24LL * 3600 * 1000);  // a like of the same player counts once a day
      const size_t before = dev.Account(kAccount)->worldMap.likes.size();
      s->OpenInteractionUI();
      engine::Engine::RunFor(0.1);  // the buttons take their place over the name point
      engine::GameObject* like = ShownButton(Kind::CheckPoint);
      ASSERT_NE(like, nullptr);
      ASSERT_NE(ShownButton(Kind::CheckPlayerInfo), nullptr);
      engine::GameObject* took = uikit::TouchDriver::Press(like);
      ASSERT_EQ(took, like) << (took ? took->name() : "none");
      s->MakePoint();  // a second tap while the first is outstanding
      ASSERT_TRUE(Replied(c.request));
      const auto likes = dev.Account(kAccount)->worldMap.likes;
      ASSERT_EQ(likes.size(), before + 1) << "one request per tap in flight";
      EXPECT_EQ(likes.back().request, c.request);
      EXPECT_EQ(likes.back().kind, c.kind);
      EXPECT_EQ(likes.back().playerId, c.playerId);
    }
    EXPECT_NE(s->likeEffect(), nullptr);
    EXPECT_EQ(LikeEffects(s->pedestal()), 1) << "two likes, one effect";
  }

  // A refused like shows the server's text and adds no effect.
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.worldMap.likeRefusal = "Already liked today."; });
  engine::GameObject* effect = kept[0].Get()->likeEffect();
  kept[0].Get()->MakePoint();
  ASSERT_TRUE(Replied(9021));
  EXPECT_EQ(kept[0].Get()->likeEffect(), effect);
}

}  // namespace
