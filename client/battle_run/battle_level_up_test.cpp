// A creature that levels up from the experience of a cleared wave is
// restored by the battle itself: full HP and PP, with no battle screen
// open to animate its bar.

#include <gtest/gtest.h>

#include "client/battle_run/battle_run.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

TEST(BattleLevelUp, ALevelGainedMidBattleRestoresHpAndPpWithoutAScreen) {
  ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR));
  engine::LogCapture quiet;
  struct Seen {
    int gains = 0;
    int levelUps = 0;
    bool fullHp = true;
    bool fullPp = true;
  } seen;
  const char owner = 0;
  battle_sim::Options options;
  options.levelId = 10101;
  options.team = {{1001, 20}};
  options.transcript = false;
  battle_sim::Session session(options);
  ASSERT_TRUE(session.ok());
  // One experience point short of the next level: the first win levels up.
  const std::int32_t need = QVCharacterDataMgr::SharedInstance()->GetCurrLvNeedExp(20);
  ASSERT_GT(need, 0);
  QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_playerCardList.at(0).exp = need - 1;
  // Subscribed after the session's reset of the engine.
  events::Messenger::AddListener<QVCharacterEntity*, std::int32_t, float>(
      QVMacro::CST_BATTLE_UPDATE_PET_EXP, &owner, [&seen](QVCharacterEntity* hero, std::int32_t oldLevel, float) {
        if (!hero || !hero->m_cardInfo) return;
        ++seen.gains;
        if (hero->m_cardInfo->level <= oldLevel) return;
        ++seen.levelUps;
        seen.fullHp = seen.fullHp && static_cast<std::int64_t>(hero->GetCurrHp()) == static_cast<std::int64_t>(hero->GetDefaultHp());
        for (const QVCharacterEntity::Skill& skill : hero->m_activeSkillInfoList)
          if (skill && skill->m_currPPVal != skill->m_maxPPVal) seen.fullPp = false;
      });
  session.Start();
  EXPECT_TRUE(session.RunToEnd());
  events::Messenger::RemoveListener<QVCharacterEntity*, std::int32_t, float>(QVMacro::CST_BATTLE_UPDATE_PET_EXP, &owner);
  const battle_sim::Result result = session.TakeResult();
  ASSERT_GT(seen.levelUps, 0) << "no creature levelled up; won " << result.won << ", gains " << seen.gains;
  EXPECT_TRUE(seen.fullHp);
  EXPECT_TRUE(seen.fullPp);
}

}  // namespace
