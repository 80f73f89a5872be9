// The Z-skill panel filled from a creature's Z-skill and card.

#include "client/battle_ui/qv_battle_z_skill_panel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/battle_run/battle_run.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_skill_info.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

namespace {

// Holds a panel under its own root, a player-side owner with a card, and one Z-skill, so a test
// can change the card or the skill and call Init again.
class ZSkillPanelTest : public ::testing::Test {
 protected:
  // Runs once for the suite, since the tests share the loaded tables and change only their own
  // objects.
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }

  void SetUp() override {
    std::ifstream in(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/Localization_en_US.rc2", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    uikit::Localization::Set("en_US", uikit::Localization::ReadDictionary(bytes.str()));
    uikit::Localization::set_language("en_US");
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    root_ = engine::GameObject::Create("ScreenRoot");
    panel_ = QVBattleZSkillPanel::Create(root_);
    owner_ = engine::GameObject::Create("Owner")->AddComponent<QVCharacterEntity>();
    owner_->m_eCamp = CampType::E_PLAYER;
    protocol::Card card;
    card.zSkillGrade = 1;
    // The tests edit this stored card through owner_, so an Init after such an edit works from the
    // new effect ids.
    owner_->m_cardInfo = card;
    // The Z-move row of the sample table gives power and description.
    zSkill_ = std::make_shared<QVSkillInfo>();
    zSkill_->m_id = 400110641;
    zSkill_->m_skillType = static_cast<std::int32_t>(QVSkillInfo::SkillType1::E_Z_SKILL);
    zSkill_->m_classType = 2;
    zSkill_->Owner(owner_);
    // Shown as "85%" by the hit label, which proves the panel reads the rate from the skill
    // object.
    zSkill_->m_hitRate = 0.85f;  // as a battle rule may have left it
  }
  void TearDown() override {
    engine::Destroy(root_);
    // The owner was created outside root_, so destroying the root does not take it along.
    engine::Destroy(owner_->gameObject());
    // Destroy is deferred; running a frame completes it before the next test builds its objects.
    engine::Engine::RunFrame();
    uikit::Localization::Reset();
  }
  static std::string Text(const engine::Handle<uikit::UILabel>& label) { return label ? label->text() : "<none>"; }

  engine::GameObject* root_ = nullptr;
  QVBattleZSkillPanel* panel_ = nullptr;
  QVCharacterEntity* owner_ = nullptr;
  std::shared_ptr<QVSkillInfo> zSkill_;
};

TEST_F(ZSkillPanelTest, ShowsTheZSkillWithTheStatusEffectsItAdds) {
  ASSERT_NE(panel_, nullptr);
  ASSERT_TRUE(zSkill_->m_curLocalZMoveInfo);
  // The two known ids give "Burn; Paralysis" in list order, with no gap or extra separator for the
  // skipped ones.
  owner_->m_cardInfo->zSkillBuffIds = {700101, 0, 424242, 700102};  // 0 and unknown ids are skipped
  panel_->Init(zSkill_, owner_);
  EXPECT_EQ(Text(panel_->LbPower), "175");
  EXPECT_EQ(Text(panel_->LbHitRate), "85%");
  EXPECT_EQ(Text(panel_->LbType), "Special");
  EXPECT_EQ(Text(panel_->LbDesc), "A blaze of full power.\n(Adds: Burn; Paralysis)");
  EXPECT_EQ(panel_->LbDesc->spacingY, QVBattleZSkillPanel::kDescLineSpacing);
  ASSERT_TRUE(panel_->ZSkillBtn);
  EXPECT_TRUE(panel_->ZSkillBtn->m_isZSkillBtn);
  EXPECT_EQ(panel_->ZSkillBtn->skill(), zSkill_);

  // A card without Z-skill effects shows the description alone.
  owner_->m_cardInfo->zSkillBuffIds.clear();
  // Filling the same panel again must replace the description, not append to it.
  panel_->Init(zSkill_, owner_);
  EXPECT_EQ(Text(panel_->LbDesc), "A blaze of full power.");
}

TEST_F(ZSkillPanelTest, WithoutASkillNothingChanges) {
  ASSERT_NE(panel_, nullptr);
  panel_->Init(zSkill_, owner_);
  // Capturing starts after the valid Init, so the expected error can only come from the call
  // without a skill.
  engine::LogCapture log;
  panel_->Init(nullptr, owner_);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "without a Z skill"));
  // The values of the first Init must survive the refused one, on the labels as well as on the
  // button.
  EXPECT_EQ(Text(panel_->LbPower), "175");
  EXPECT_EQ(panel_->ZSkillBtn->skill(), zSkill_);
}

}  // namespace
