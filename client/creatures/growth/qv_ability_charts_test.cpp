// The six-stat radar charts: corner positions read from the mesh record,
// the animation on the virtual clock, and the labels written after a draw.

#include "client/creatures/growth/qv_ability_charts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "client/creatures/creatures_test_support.h"
#include "client/creatures/growth/qv_character_growth_kinds.h"
#include "platform/engine/engine.h"
#include "platform/uikit/uikit.h"

namespace {

class AbilityChartTest : public CreaturesTest {
 protected:
  template <class T>
  T* MakeChart(bool labels = false) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    engine::GameObject* go = engine::GameObject::Create("Chart", holder);
    go->AddComponent<engine::MeshFilter>();
    if (labels)
      for (const char* name : {"HpLabel", "MagAttLabel", "MagDefLabel", "SpeedLabel", "PhyDefLabel", "PhyAttLabel"})
        engine::GameObject::Create(name, holder)->AddComponent<uikit::UILabel>();
    return go->AddComponent<T>();
  }
  static std::string LabelText(QVCharacterResetValueMgr* c, const char* name) {
    return c->gameObject()->parent()->Find(name)->GetComponent<uikit::UILabel>()->text();
  }
  static void ExpectAt(engine::Vector3 v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_EQ(v.z, 0.0f);
  }
};

TEST_F(AbilityChartTest, OneSpikeUpAndTheRestAtTheCentreAndNothingBeforeSetUp) {
  auto* chart = MakeChart<QVUICharacterDrawAblityLine>();
  chart->m_abilityList = {31, 0, 0, 0, 0, 0};
  chart->SetAbilityPoint();  // not set up yet: nothing
  EXPECT_EQ(chart->mesh()->clears, 0);
  engine::Engine::RunFrame();  // set-up draws the list as it is then
  const engine::ProceduralMesh& m = *chart->mesh();
  ASSERT_EQ(m.vertices.size(), 18u);
  ASSERT_EQ(m.uv.size(), 18u);
  ASSERT_EQ(m.triangles.size(), 18u);
  EXPECT_EQ(m.clears, 1);
  for (size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(m.triangles[i], static_cast<int>(i));
    const engine::TexCoord want = i % 3 == 0 ? engine::TexCoord{0, 0} : i % 3 == 1 ? engine::TexCoord{0, 1} : engine::TexCoord{1, 1};
    EXPECT_EQ(m.uv[i], want) << i;
  }
  // 31 x 0.31 = 9.61, truncated to 9: vertex 1 (triangle 0's corner 0) and 17 (triangle 5's corner 0).
  for (size_t i = 0; i < 18; ++i) {
    if (i == 1 || i == 17)
      ExpectAt(m.vertices[i], 0, 9);
    else
      ExpectAt(m.vertices[i], 0, 0);
  }

  // Small values collapse: 3 x 0.31 truncates to 0; corner 1 of 10 x 0.31 = 3 sits at 60 degrees.
  chart->m_abilityList = {3, 10, 0, 0, 0, 0};
  chart->SetAbilityPoint();
  ExpectAt(chart->Corner(0), 0, 0);
  const float theta = 2.0f * 3.14159f / 6.0f;
  ExpectAt(chart->Corner(1), 3 * std::sin(theta), 3 * std::cos(theta));

  // An empty or short list draws nothing.
  const int clears = chart->mesh()->clears;
  for (std::vector<int32_t> bad : {std::vector<int32_t>{}, std::vector<int32_t>{5, 5}}) {
    chart->m_abilityList = bad;
    chart->SetAbilityPoint();
  }
  EXPECT_EQ(chart->mesh()->clears, clears);
}

TEST_F(AbilityChartTest, AnAnimationEndsOnExactRadiiAndWritesTheLabelsOnlyAtTheEnd) {
  auto* chart = MakeChart<QVCharacterResetValueMgr>(true);
  chart->m_abilityList = {0, 0, 0, 0, 0, 0};
  engine::Engine::RunFrame();
  EXPECT_EQ(LabelText(chart, "HpLabel"), "0");
  const double start = engine::Time::time();
  chart->MoveNextPoint({100, 100, 100, 100, 100, 100});
  while (chart->m_abilityList[0] == 0 && engine::Time::time() - start < 2.0) {
    EXPECT_EQ(LabelText(chart, "SpeedLabel"), "0");
    engine::Engine::RunFrame();
  }
  // About two thirds of a second, in whole frames.
  EXPECT_NEAR(engine::Time::time() - start, 2.0 / 3.0, 0.1);
  EXPECT_EQ(LabelText(chart, "HpLabel"), "100");
  EXPECT_EQ(LabelText(chart, "PhyAttLabel"), "100");
  // 100 x 0.32 = 32, not truncated.
  ExpectAt(chart->Corner(0), 0, 32);
  ExpectAt(chart->Corner(3), 32 * std::sin(3 * 2.0f * 3.14159f / 6.0f), 32 * std::cos(3 * 2.0f * 3.14159f / 6.0f));

  // A short current list counts its missing values as 0.
  chart->m_abilityList = {10};
  chart->MoveNextPoint({0, 0, 0, 0, 0, 50});
  engine::Engine::RunFor(1.0);
  EXPECT_NEAR(chart->Corner(5).magnitude(), 16.0f, 1e-4f);
}

TEST_F(AbilityChartTest, AddAndSubStopAtTheirBoundsAndNoChartAnswersOneThatDoesNothing) {
  // Without a registered chart: one on no object, whose calls do nothing.
  QVCharacterRestoreValueMgr* loose = QVCharacterRestoreValueMgr::GetInstance();
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->gameObject(), nullptr);
  loose->m_abilityList = {1, 2, 3, 4, 5, 6};
  loose->SetAbilityPoint();
  EXPECT_EQ(loose->mesh(), nullptr);

  auto* chart = MakeChart<QVCharacterRestoreValueMgr>();
  chart->m_abilityList = {33, 4, 0, 0, 0, 0};  // radii 10 and 1
  engine::Engine::RunFrame();
  EXPECT_EQ(QVCharacterRestoreValueMgr::GetInstance(), chart);
  const int clears = chart->mesh()->clears;
  chart->Add(0, "add");
  chart->Add(1, "sub");
  EXPECT_EQ(chart->mesh()->clears, clears) << "nothing redrawn at a bound";
  ExpectAt(chart->Corner(0), 0, 10);
  chart->Add(0, "sub");
  ExpectAt(chart->Corner(0), 0, 9);
  EXPECT_EQ(chart->mesh()->clears, clears + 1);
  engine::DestroyImmediate(chart->gameObject()->parent());
  EXPECT_NE(QVCharacterRestoreValueMgr::GetInstance(), chart);
}

}  // namespace
