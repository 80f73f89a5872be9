// Showing and hiding a creature's effect objects by skill, phase, side and name.

#include <gtest/gtest.h>

#include "client/battle/battle_test_support.h"
#include "client/battle/flow/qv_effect_property.h"

namespace {

using D = QVEffectProperty::DirectionType;

// Expected vectors in these tests line up with the order of the Add calls, since Shown reads the
// active flags in list order.
class EffectPropertyTest : public BattleTest {
 protected:
  // The `shown` argument sets the starting flag, so a test can tell an effect that a call left
  // alone from one it hid or showed.
  void Add(const std::string& name, D direction, std::int32_t skillId, bool pre, bool shown = false) {
    QVEffectProperty p;
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(shown);
    p.m_instance = go;
    p.m_effectName = "Effects/" + name;
    p.m_direction = direction;
    p.m_belongSkillId = skillId;
    p.m_isPreActions = pre;
    list_.push_back(p);
  }
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (const auto& p : list_) out.push_back(p.m_instance->activeSelf());
    return out;
  }
  QVEffectProperty::List list_;
};

TEST_F(EffectPropertyTest, ASkillPhaseShowsItsSideAndCommonEffectsOnly) {
  Add("charge", D::E_COMMON, 7, true, true);
  Add("blast_left", D::E_LEFT, 7, false);
  Add("blast_right", D::E_RIGHT, 7, false);
  Add("other_skill", D::E_LEFT, 8, false, true);
  // Four outcomes in one call: the charge starts shown and is hidden as the wrong phase, the left
  // blast appears, the right one faces away, and skill 8 keeps its flag.
  QVEffectProperty::ActiveEffListLeft(list_, true, 7, false);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, true}));
  QVEffectProperty::ActiveEffListLeft(list_, true, 7, true);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, true}));

  // Matching is by substring of the asset path, so "blast" finds both blasts and the side decides
  // between them.
  QVEffectProperty::ActiveEffListRightByName(list_, "blast", true);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, true}));
  QVEffectProperty::UnactiveEffList(list_, 99);  // no property of that skill
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, true}));
  QVEffectProperty::UnactiveEffList(list_, 7);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));
  QVEffectProperty::UnactiveEffList(list_);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
}

// A default property has an empty handle, so these calls pass only if the list operations check it
// before use.
TEST_F(EffectPropertyTest, EffectsWithoutAnObjectAreSkipped) {
  list_.emplace_back();
  list_.back().m_belongSkillId = 7;
  QVEffectProperty::ActiveEffList(list_, true, D::E_LEFT, 7);
  QVEffectProperty::ActivePreEffListLeft(list_, true);
  EXPECT_EQ(QVEffectProperty::CreateUiEffect(nullptr, "Effects/UI/none"), nullptr);
}

}  // namespace
