/*
 * Default-constructs holders and checks the values their member initializers give, so a changed
 * default shows up here.
 */
#include "client/config/qv_data_holders.h"

#include <gtest/gtest.h>

namespace {

// The holders whose defaults are not zero or empty.
TEST(PlainDataHolders, NonZeroDefaults) {
  MailboxDate mail;
  EXPECT_EQ(mail.msgId, 1);
  EXPECT_EQ(mail.msgTime, 2);
  EXPECT_EQ(mail.award_state, 11);
  EXPECT_EQ(mail.m_playData.m_fightingCapacity, 7);
  EXPECT_FALSE(mail.m_Card);
  EXPECT_EQ(MailboxDate1{}.m_level, 4);
  EXPECT_EQ(ActivityIngXml_1{}.XnlDate_19, 1);
  // Index 19 is the last of the 20 slots.
  EXPECT_FALSE(ActivityIngXml_1{}.rewardDrops[19]);
  EXPECT_EQ(DragonDate1{}.remainingBattleNum, 1);
  EXPECT_EQ(DragonDate2{}.difficultyLevel, 1);
  EXPECT_EQ(PositionInfo{}.v_VXObj.Get(), nullptr);
}

}  // namespace
