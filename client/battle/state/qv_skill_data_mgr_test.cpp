// The skill tables over the packed sample table, and runtime skills made from
// the shared profile.

#include <gtest/gtest.h>

#include "client/battle/battle_test_support.h"
#include "client/battle/qv_battle_area.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_client_events.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/player/qv_user_data_mgr.h"
#include "platform/engine/log.h"

namespace {

using S = QVSkillInfo;

// Two species with a combination skill, and a bond list.
class FakeCreatures : public QVBattleCreatureSource {
 public:
  // Species 2000 is known but has reference 0, while 1001 and 1004 have 1. That lets a test tell a
  // species without a combination skill from an id such as 9999 that has no row here.
  FakeCreatures() {
    for (std::int32_t id : {1001, 1004, 2000}) {
      auto& row = species_.emplace_back();
      row.m_id = id;
      row.m_combinationSkillReference = id == 2000 ? 0 : 1;
    }
  }
  // The pointer leads into species_, which is filled in the constructor and not changed
  // afterwards, so it stays valid as long as this source lives.
  const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter(std::int32_t id) const override {
    for (const auto& row : species_) {
      if (row.m_id == id) return &row;
    }
    return nullptr;
  }
  // Returns the list as it stands at the call, so a test can add to bonds_ after the source is
  // installed and the next lookup sees the new entry.
  std::vector<protocol::CombineSkillInfo> GetFetterIntimacyList() const override { return bonds_; }
  std::vector<protocol::CombineSkillInfo> bonds_;

 private:
  std::vector<LocalDataProto::QVLocalCharacterInfo> species_;
};

// Tests here change the process-wide manager and even replace it, so SetUp loads the sample tables
// and fetches the pointer again for each test.
class SkillTablesTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    LoadSampleSkills();
    mgr_ = QVSkillDataMgr::SharedInstance();
  }
  QVSkillDataMgr* mgr_ = nullptr;
};

// In the review build (the platform's fake model), the start-up's review
// names reach the skills: a row with a substitute name shows it.
TEST_F(SkillTablesTest, TheReviewBuildShowsTheSkillsSubstituteNames) {
  QVBattleArea::Install();
  QVPlatformDataMgr* platform = QVPlatformDataMgr::SharedInstance();
  // The flag is static and outlasts the test, so its value is kept here and put back at the end.
  const bool oldAccount = QVLoginWindow::m_staIsOldAccount;
  platform->ParseConfig("isDoubleModels = true\n");
  QVLoginWindow::m_staIsOldAccount = false;
  ASSERT_TRUE(platform->IsFakeModel());
  // The test does not call ChangeNameToFake itself: the swap has to reach the manager through this
  // event, raised once fake-model mode is confirmed.
  QVClientEvents::RaiseReviewNames();
  EXPECT_EQ(mgr_->GetActiveSkillInfo(S::BodySlam)->m_name, "Stone Tumble");
  EXPECT_EQ(mgr_->GetActiveSkillInfo(S::BodySlam)->m_desc, "A heavy strike that may stun.");
  platform->ParseConfig("isDoubleModels = false\n");
  QVLoginWindow::m_staIsOldAccount = oldAccount;
  QVBattleArea::Uninstall();
  // The swap writes into the shared rows, so leaving fake-model mode does not bring the old names
  // back; loading the sample again does.
  LoadSampleSkills();
}

TEST_F(SkillTablesTest, LookupsFindTheFirstRow) {
  const auto* slam = mgr_->GetActiveSkillInfo(S::BodySlam);
  ASSERT_NE(slam, nullptr);
  EXPECT_EQ(slam->m_name, "Boulder Drop");
  EXPECT_EQ(mgr_->GetActiveSkillInfo(123), nullptr);
  ASSERT_NE(mgr_->GetActiveSkillInfoByMachine(30001), nullptr);
  ASSERT_NE(mgr_->GetActiveSkillInfoByMachine(0), nullptr);  // the first row no machine teaches
  EXPECT_EQ(mgr_->GetActiveSkillInfoByMachine(0)->m_studyMachine, 0);
  EXPECT_NE(mgr_->GetPassiveSkillInfo(410000001), nullptr);
  EXPECT_NE(mgr_->GetBuffInfo(700102), nullptr);
  // A context with no rows gives an empty list, unlike the single-row lookups, which give nullptr.
  EXPECT_EQ(mgr_->GetBuffInfoList(690001).size(), 1u);
  EXPECT_TRUE(mgr_->GetBuffInfoList(1).empty());
  EXPECT_NE(mgr_->GetProfSkillInfo(S::Tackle), nullptr);
  EXPECT_FALSE(mgr_->GetEmojiInfoList().empty());

  // Three Z-move rows share this skill id, so the id alone is ambiguous and the grade picks the
  // row. No card is needed for that.
  EXPECT_EQ(mgr_->GetZSkillListById(S::InfernoOverdriveSpe).size(), 3u);
  const auto* grade2 = mgr_->GetZSkillInfo(S::InfernoOverdriveSpe, 2, nullptr);
  ASSERT_NE(grade2, nullptr);
  EXPECT_EQ(grade2->m_power, 185);

  protocol::Card card;
  card.skills.emplace_back().skillId = S::Tackle;
  card.skills.back().level = 4;
  EXPECT_EQ(mgr_->GetSkillLv(S::Tackle, card), 4);
  EXPECT_EQ(mgr_->GetSkillLv(S::Scratch, card), 0);
}

TEST_F(SkillTablesTest, LevelTablesByPosition) {
  engine::LogCapture log;
  // Compares row addresses: level 0 is answered with the very row of level 1, and without an
  // error.
  EXPECT_EQ(mgr_->GetSkillUpgradeCondInfo(0), mgr_->GetSkillUpgradeCondInfo(1));
  EXPECT_NE(mgr_->GetSkillUpgradeCondInfo(10), nullptr);
  // Counted before level 11 is asked for, since that call logs an error of its own. Level 10 is
  // still inside the table.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(mgr_->GetSkillUpgradeCondInfo(11), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetSkillUpgradeCondInfo: skill level out of range, skillLv=11"));

  log.Clear();
  // The row lookup passes over level 0 silently, while the two value lookups below log an error
  // and return 0.
  EXPECT_EQ(mgr_->GetCombineSkillUpgradeInfo(0), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  EXPECT_EQ(mgr_->GetCombineSkillDmgUpgradeValue(0), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetCombineSkillDmgUpgradeValue, level <= 0"));
  EXPECT_FLOAT_EQ(mgr_->GetCombineSkillBuffUpgradeValue(0), 0.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GetCombineSkillBuffUpgradeValue, level <= 0"));
  EXPECT_EQ(mgr_->GetCombineSkillDmgUpgradeValue(3), 15);
  EXPECT_EQ(mgr_->GetCombineSkillDmgUpgradeValue(5), 0);  // above the table
  EXPECT_EQ(mgr_->GetMaxCombineSkillLevel(), 4);

  EXPECT_FLOAT_EQ(mgr_->GetNormalAttackFury(), 0.01f);
  EXPECT_FLOAT_EQ(mgr_->GetNormalSkillFury(), 0.015f);
  // The gain follows the share of maximum HP lost: 25 of 100 gives 0.25. A maximum of 0 gives 0
  // instead of a division by zero.
  EXPECT_FLOAT_EQ(mgr_->GetBeHitedFury(25.0f, 100), 0.25f);
  EXPECT_FLOAT_EQ(mgr_->GetBeHitedFury(25.0f, 0), 0.0f);
}

TEST_F(SkillTablesTest, CombinationSkillsOfCreaturesAndBonds) {
  auto creatures = std::make_shared<FakeCreatures>();
  QVBattleCreatureSource::Install(creatures);
  const auto* row = mgr_->GetCombineSkillInfo(1004);  // in the second partner list
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_groupId, 9001);
  EXPECT_EQ(mgr_->GetCombineSkillInfo(2000), nullptr);  // no combination reference
  EXPECT_EQ(mgr_->GetCombineSkillInfo(9999), nullptr);  // unknown species
  // Asked through the other species of the group: 1001 must lead to the same skill as the row
  // found for 1004.
  const auto* active = mgr_->GetCsActiveSkillInfo(1001);
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->m_id, row->m_skillId);

  // Without a bond entry the group counts as level 1.
  EXPECT_EQ(mgr_->GetCombineSkillDmgUpgradeValueById(9001), 5);
  // The bond list is read again at each lookup: with this entry at level 2 the bonus goes from 5
  // to 10 with no reload.
  creatures->bonds_.emplace_back().groupId = 9001;
  creatures->bonds_.back().level = 2;
  EXPECT_EQ(mgr_->GetCombineSkillDmgUpgradeValueById(9001), 10);

  // Two neighbouring groups share an icon, numbered (groupId + 1) / 2 in whole numbers: 4 gives 2,
  // and 29 and 30 both give 15. Groups 0 and 31 lie outside the range and give an empty name.
  EXPECT_EQ(QVSkillDataMgr::GetCombinationSkillIcon(0), "");
  EXPECT_EQ(QVSkillDataMgr::GetCombinationSkillIcon(1), "1");
  EXPECT_EQ(QVSkillDataMgr::GetCombinationSkillIcon(4), "2");
  EXPECT_EQ(QVSkillDataMgr::GetCombinationSkillIcon(29), "15");
  EXPECT_EQ(QVSkillDataMgr::GetCombinationSkillIcon(30), "15");
  EXPECT_EQ(QVSkillDataMgr::GetCombinationSkillIcon(31), "");
}

TEST_F(SkillTablesTest, DescriptionsShowTheUpgradeBonus) {
  const auto* synthesis = mgr_->GetActiveSkillInfo(S::Synthesis);  // "{0}%", growth +1 a level
  ASSERT_NE(synthesis, nullptr);
  EXPECT_EQ(mgr_->GetSkillDesc(*synthesis, 1), "Restores 50% of the user's HP.");
  // Level 6 is five steps above level 1, each worth 1, hence +5. At level 1 there is no step and
  // the bonus text is left out altogether.
  EXPECT_EQ(mgr_->GetSkillDesc(*synthesis, 6), "Restores 50%([00ff00]+5[-]) of the user's HP.");

  // Works on a copy, because the looked-up row is shared with every other caller.
  LocalDataProto::QVLocalActiveSkillInfo row = *synthesis;
  row.m_desc = "Heals {0} and {1}";
  row.m_value = 0.3f;
  // A context of its own with one status effect: {0} shows the skill's value and {1} the effect's,
  // both times 100, so 0.3 and 0.2 read 30 and 20.
  row.m_buffContext.emplace().m_buffList.emplace_back().m_info.emplace();
  row.m_buffContext->m_buffList[0].m_info->m_id = 1;
  row.m_buffContext->m_buffList[0].m_info->m_propertyValue = 0.2f;
  EXPECT_EQ(mgr_->GetSkillDesc(row, 1), "Heals 30 and 20");
  // Level 3: main +2, the buff +2 x 0.02 x 100.
  EXPECT_EQ(mgr_->GetSkillDesc(row, 3), "Heals 30([00ff00]+2[-]) and 20([00ff00]+4[-])");

  const auto* passive = mgr_->GetPassiveSkillInfo(410000001);
  EXPECT_EQ(mgr_->GetSkillDesc(*passive, 1), "Raises physical defence by 10%.");
  EXPECT_EQ(mgr_->GetSkillDesc(*passive, 3), "Raises physical defence by 10%([00ff00]+200[-]).");

  // The combination bonus is worded by this localized text, whose leading space separates it from
  // the value. Level 2 fills in 10.
  uikit::Localization::Set("en", {{"COMBINE_SKILL_DMG_BONUS", " (+{0})"}});
  uikit::Localization::set_language("en");
  EXPECT_EQ(mgr_->GetCombineSkillDesc(*synthesis, 2), "Restores 50% (+10) of the user's HP.");
}

TEST_F(SkillTablesTest, RuntimeSkillFromProfileAndActiveRow) {
  auto skill = mgr_->CreateSkillInfo(S::BodySlam);
  ASSERT_NE(skill, nullptr);
  const auto* row = mgr_->GetActiveSkillInfo(S::BodySlam);
  EXPECT_EQ(skill->m_id, S::BodySlam);
  EXPECT_FLOAT_EQ(skill->m_skillPower, row->m_power);
  EXPECT_EQ(skill->m_maxPPVal, row->m_ppVal);
  // SetDataInfo derives the effect type from the row's class: physical and special set it, and
  // another class leaves the profile's value.
  EXPECT_EQ(skill->m_eEffectType, static_cast<std::int32_t>(S::EffectType::E_PYSICAL_ATTACK));
  EXPECT_EQ(skill->Owner(), nullptr);
  // The paralysis chance travels on the projectile.
  ASSERT_FALSE(skill->m_bulletList.empty());
  ASSERT_FALSE(skill->m_bulletList[0].m_buffInfoList.empty());
  const auto& carried = skill->m_bulletList[0].m_buffInfoList[0];
  EXPECT_EQ(carried.m_buffType, 3003);
  EXPECT_FLOAT_EQ(carried.m_hitRate, 0.3f);
  EXPECT_EQ(carried.m_addType, QVCharacterBuffer::E_IN_BULLET);

  // Filling the skill left the shared profile row as it was.
  const auto* profile = mgr_->GetProfSkillInfo(S::BodySlam);
  ASSERT_FALSE(profile->m_bulletList[0].m_buffInfoList.empty());
  // The new skill borrows the profile's projectile list, so filling in the 0.3 chance must first
  // give the skill its own copy. Written in place, it would replace this 1.0 for later skills too.
  EXPECT_FLOAT_EQ(profile->m_bulletList[0].m_buffInfoList[0].m_hitRate, 1.0f);

  EXPECT_EQ(mgr_->CreateSkillInfo(424242), nullptr);
}

TEST_F(SkillTablesTest, NotAllowedListsAndReload) {
  EXPECT_FALSE(mgr_->IsSkillNotSupportInRealPvp(S::Tackle));
  mgr_->SetRealPvpNotSupportSkillList({S::Tackle});
  mgr_->SetGuildWarNotSupportBuffList({3001});
  EXPECT_TRUE(mgr_->IsSkillNotSupportInRealPvp(S::Tackle));
  EXPECT_TRUE(mgr_->IsBuffNotSupportInGuildWar(3001));
  // The lists are independent: Tackle was barred for real PvP alone, and the guild-war list that
  // was set holds effects, not skills.
  EXPECT_FALSE(mgr_->IsSkillNotSupportInGuildWar(S::Tackle));

  // A failed reload keeps the tables it had.
  QVAppManager::mStaDataPath = "/nonexistent";
  engine::LogCapture log;
  // This form catches the read error, logs it and returns false; LoadLocalDataOrThrow would let it
  // out.
  EXPECT_FALSE(mgr_->LoadLocalData());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "QVSkillDataMgr.LoadLocalData"));
  EXPECT_NE(mgr_->GetActiveSkillInfo(S::BodySlam), nullptr);
}

TEST_F(SkillTablesTest, ThePlayerTableHandsOnTheBarredSkills) {
  // Must come before the player table is loaded, as it sets up the hand-on that passes the barred
  // skills to this manager.
  QVSkillDataMgr::InstallLoader();
  QVUserDataMgr::SharedInstance()->LoadLocalData();
  EXPECT_TRUE(mgr_->IsSkillNotSupportInRealPvp(400100037));
  EXPECT_FALSE(mgr_->IsSkillNotSupportInRealPvp(S::Tackle));
  QVConfigLoad::ResetForTests();
  // The player table also outlasts the test, so an empty one takes the place of what was loaded.
  QVUserDataMgr::SharedInstance()->SetLocalData(std::make_shared<LocalDataProto::QVLocalUserData>());
}

TEST_F(SkillTablesTest, BeforeLoadingEveryLookupIsNone) {
  // The manager is replaced, so the test fetches the new one and leaves mgr_ from SetUp alone.
  QVSkillDataMgr::ResetForTests();
  QVSkillDataMgr* fresh = QVSkillDataMgr::SharedInstance();
  EXPECT_FALSE(fresh->IsLoaded());
  EXPECT_EQ(fresh->GetActiveSkillInfo(S::Tackle), nullptr);
  EXPECT_TRUE(fresh->GetZMoveList().empty());
  EXPECT_EQ(fresh->CreateSkillInfo(S::Tackle), nullptr);
  EXPECT_FLOAT_EQ(fresh->GetNormalAttackFury(), 0.0f);
}

}  // namespace
