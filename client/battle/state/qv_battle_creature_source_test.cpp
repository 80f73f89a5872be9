// The default creature source's skill lists, read from the loaded creature
// table: in table order, and from a newly loaded table once it replaces one.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/config/qv_config_load.h"

namespace {

using Ids = std::vector<std::int32_t>;

std::shared_ptr<LocalDataProto::QVLocalCharacterList> Table(std::int32_t firstSkill) {
  auto table = std::make_shared<LocalDataProto::QVLocalCharacterList>();
  for (auto [list, skill] : {std::pair{7, firstSkill}, {8, 5}, {7, firstSkill + 1}}) {
    auto& row = table->m_characterGrowSkillList.emplace_back();
    row.m_growSkillId = list;
    row.m_skillId = skill;
  }
  auto& study = table->m_characterStudySkillList.emplace_back();
  study.m_studySkillId = 7;
  study.m_skillId = 40;
  return table;
}

TEST(BattleCreatureSourceTest, SkillListsFollowTheLoadedTable) {
  auto& pets = QVConfigTables::Instance().pets;
  const auto kept = pets;
  const QVBattleCreatureSource source;
  Ids ids{99};  // what the caller's list held goes

  pets = Table(10);
  source.GetGrowSkillList(7, ids);
  EXPECT_EQ(ids, (Ids{10, 11}));
  source.GetStudySkillList(7, ids);
  EXPECT_EQ(ids, (Ids{40}));
  source.GetGrowSkillList(9, ids);
  EXPECT_TRUE(ids.empty());

  pets = Table(20);  // the tables are loaded again
  source.GetGrowSkillList(7, ids);
  EXPECT_EQ(ids, (Ids{20, 21}));

  pets = nullptr;
  ids = {99};
  source.GetGrowSkillList(7, ids);
  EXPECT_TRUE(ids.empty());
  pets = kept;
}

}  // namespace
