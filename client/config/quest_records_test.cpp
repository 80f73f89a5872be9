// Byte tables of the task table, the older quest list and the guide
// (tutorial) table records.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using config_record_test::Case;
using config_record_test::Numbered;

// Numbers go in as Numbered(first, fields...), which gives the fields consecutive values from the
// first, so a field's value matches its own field number. In the expected bytes 58 0B is then key
// 11 (11 × 8 + wire type 0 = 0x58) holding 11. Two swapped integer fields would put the wrong
// value behind a key.
TEST(QuestRecords, EveryFieldByNumberAndKind) {
  config_record_test::RunTable({
      Case<QVLocalTaskInfo>("task", [](auto& r) {
        Numbered(1, r.questId, r.preQuestId, r.nextQuestId);
        // A string cannot carry its number, so a single letter stands in for it: 22 01 6E is field
        // 4, length 1, "n". The counting resumes at 5 on the next call because field 4 is taken.
        r.questName = "n";
        Numbered(5, r.questNeedLv, r.questType, r.questAchivementPoint, r.questQuality);
        r.questDescription = "d";
        r.conditionType = "QuestType_01";
        // Seven fields, 11 to 17. From field 16 on the key needs two bytes: 16 × 8 = 128 becomes
        // 80 01, so questDialogAfter reads 80 01 10.
        Numbered(11, r.conditionArgs, r.conditionArgsNum, r.completeNpc, r.questDialogBefore, r.questDialogMiddle,
                 r.questDialogAfter, r.questDrop);
        // A bool is written as 1 whatever its field, so here just the key 90 01 (18 × 8 = 144)
        // shows the number.
        r.isAutoComplete = true;
        Numbered(19, r.questTips, r.conditionArgs2, r.contribution, r.questLabel);
        r.questNameFake = "f";
        r.questDescriptionFake = "g";
      }, "08 01  10 02  18 03  22 01 6E  28 05  30 06  38 07  40 08  4A 01 64"
         "52 0C 51 75 65 73 74 54 79 70 65 5F 30 31  58 0B  60 0C  68 0D  70 0E  78 0F"
         "80 01 10  88 01 11  90 01 01  98 01 13  A0 01 14  A8 01 15  B0 01 16"
         "BA 01 01 66  C2 01 01 67"),
      Case<QVLocalDailyQuestInfo>("daily settings", [](auto& r) {
        Numbered(1, r.dailyQuestRefreshTime, r.dailyQuestRefreshNum, r.dailyQuestTotalCount, r.dailyQuestSpeDrop_1,
                 r.dailyQuestSpeDrop_2, r.dailyQuestSpeDrop_3);
      }, "08 01  10 02  18 03  20 04  28 05  30 06"),
      Case<QVLocalAchievementInfo>("achievement step", [](auto& r) {
        Numbered(1, r.achievementPoint, r.achivementSpeDrop);
      }, "08 01  10 02"),
      Case<QVLocalRewardConfig>("bounty settings", [](auto& r) {
        Numbered(1, r.m_rewardRefreshTime, r.m_rewardRefreshNum, r.m_refreshNum, r.m_rewardFinishNum);
      }, "08 01  10 02  18 03  20 04"),
      Case<QVLocalQuestCntx>("task root", [](auto& r) {
        // One entry per list, each with a single field set, keeps the nested bytes short: 0A 02 08
        // 01 is root field 1, two bytes long, holding questId 1.
        r.m_taskList.emplace_back(QVLocalTaskInfo()).questId = 1;
        r.m_dailyList.emplace_back(QVLocalDailyQuestInfo()).dailyQuestTotalCount = 3;
        r.m_achievementList.emplace_back(QVLocalAchievementInfo()).achivementSpeDrop = 2;
        // The bounty settings are a single optional record, not a list, so the record must be
        // created with emplace before a field of it can be set.
        r.m_rewardConfig.emplace().m_rewardFinishNum = 4;
      }, "0A 02 08 01  12 02 18 03  1A 02 10 02  22 02 20 04"),
      Case<QVLocalQusetInfo>("older quest", [](auto& r) {
        Numbered(1, r.m_QuestId, r.m_PreQuestId, r.m_NextQuestId);
        r.m_QuestName = "n";
        Numbered(5, r.m_QuestNeedLv, r.m_QuestType, r.m_QuestAchivementPoint, r.m_QuestQuality);
        r.m_QuestDescription = "d";
        r.m_ConditionType = "c";
        // From field 13 on the older layout parts from the task record: 13 is the drop here but
        // completeNpc there, and the drop sits at 17 there. Bytes of one record must not be read
        // as the other.
        Numbered(11, r.m_ConditionArgs, r.m_ConditionArgsNum, r.m_QuestDrop, r.m_StartNpcId, r.m_StartNpcChatId,
                 r.m_EndNpcId, r.m_EndNpcChatId, r.m_ProgressNpcId, r.m_ProgressNpcChat);
      }, "08 01  10 02  18 03  22 01 6E  28 05  30 06  38 07  40 08  4A 01 64  52 01 63"
         "58 0B  60 0C  68 0D  70 0E  78 0F  80 01 10  88 01 11  90 01 12  98 01 13"),
  });

  // Two field-4 occurrences merge into one bounty record.
  QVLocalQuestCntx merged;
  // The first occurrence carries just field 1 and the second just field 4. Both values surviving
  // proves that the second is merged into the record rather than replacing it.
  ASSERT_TRUE(Decode(config_record_test::Bytes("22 02 08 01  22 02 20 04"), merged));
  ASSERT_TRUE(merged.m_rewardConfig);
  EXPECT_EQ(merged.m_rewardConfig->m_rewardRefreshTime, 1);
  EXPECT_EQ(merged.m_rewardConfig->m_rewardFinishNum, 4);

  // The older quest file is a bare list, one field-1 entry per quest.
  std::vector<QVLocalQusetInfo> quests(2);
  quests[0].m_QuestId = 1;
  quests[1].m_QuestId = 2;
  // Encoded as if the vector were field 1 of a root: 0A, length 2, then the quest's own bytes,
  // repeated in vector order.
  EXPECT_EQ(config_record_test::Hex(EncodeList(quests)), "0A 02 08 01 0A 02 08 02");
}

// The same scheme for the guide records, where bools and strings interrupt the run of integers, so
// Numbered restarts after each gap at the next free field number.
TEST(QuestRecords, TutorialFieldsByNumberAndKind) {
  config_record_test::RunTable({
      Case<QVTutorialInfo>("guide", [](auto& r) {
        Numbered(1, r.m_id, r.m_type, r.m_startStepId, r.m_endStepId, r.m_characterLvNeed, r.m_chapterLvNeed,
                 r.m_passQuestNeed);
        // Fields 8 and 9, seen as 40 01 and 48 01; the integers go on from 10.
        r.m_skipable = true;
        r.m_stepRecord = true;
        Numbered(10, r.m_prevGuideId, r.m_enterBattleLevel, r.m_activeSystemId, r.m_eventType);
        r.m_isFinished = true;
        r.m_isCompleteNeedBattleFinish = true;
        // Set on its own since 14 and 15 are bools. It is the first field of this record with a
        // two-byte key, 80 01 10.
        r.m_battleQuestNeed = 16;
      }, "08 01  10 02  18 03  20 04  28 05  30 06  38 07  40 01  48 01  50 0A  58 0B  60 0C"
         "68 0D  70 01  78 01  80 01 10"),
      Case<QVTutorialStep>("step", [](auto& r) {
        Numbered(1, r.m_id, r.m_nextStepId);
        r.m_compenontPath = "p";
        r.m_operationMode = 4;
        r.m_desc = "d";
        r.m_arrowRotation = 6;
        r.m_needMask = true;
        Numbered(8, r.m_maskWidth, r.m_maskHeight, r.m_stepDuration, r.m_beginSubtitleId, r.m_endSubtitleId);
        // A float takes four little-endian bytes: key 6D is field 13 with wire type 5, and 00 00
        // 20 40 is 0x40200000, which is 2.5.
        r.m_cameraSize = 2.5f;
        r.m_colliderName = "c";
        Numbered(15, r.m_arrowPosX, r.m_arrowPosY, r.m_recordStepId);
        r.m_needRecord = true;
        r.m_actionScene = 19;
        r.m_isEffActive = true;
        r.m_dialogSoundFile = "s";
        Numbered(22, r.m_offsetCollideX, r.m_offsetCollideY);
        r.m_isPathFinding = true;
        r.m_descFake = "f";
      }, "08 01  10 02  1A 01 70  20 04  2A 01 64  30 06  38 01  40 08  48 09  50 0A  58 0B"
         "60 0C  6D 00 00 20 40  72 01 63  78 0F  80 01 10  88 01 11  90 01 01  98 01 13"
         "A0 01 01  AA 01 01 73  B0 01 16  B8 01 17  C0 01 01  CA 01 01 66"),
      Case<QVTutoriaContext>("guide root", [](auto& r) {
        // Steps are root field 1 and guides field 2, so the steps come first in the bytes. The ids
        // 1 and 2 differ so that exchanged lists would show.
        r.m_stepList.emplace_back(QVTutorialStep()).m_id = 1;
        r.m_infoList.emplace_back(QVTutorialInfo()).m_id = 2;
      }, "0A 02 08 01  12 02 08 02"),
  });
}

// Checks the sample files through links between rows as well as counts, so editing a sample quest
// or guide means keeping its next-id links in step with these expectations.
TEST(QuestRecords, SampleTaskAndGuideTables) {
  QVLocalQuestCntx quests;
  config_record_test::ReadSampleTable("/Xml/RC2/allQuest.pb", quests);
  ASSERT_EQ(quests.m_taskList.size(), 23u);
  EXPECT_EQ(quests.m_taskList.back().questLabel, 2) << "the week goals carry their tags";
  // Compares a link with the id of the row after it rather than with a fixed number, so quests may
  // be renumbered as long as the first four rows stay chained.
  EXPECT_EQ(quests.m_taskList[0].nextQuestId, quests.m_taskList[1].questId);
  EXPECT_EQ(quests.m_taskList[1].nextQuestId, quests.m_taskList[2].questId) << "the story goes on to the catch";
  EXPECT_EQ(quests.m_taskList[2].nextQuestId, quests.m_taskList[3].questId) << "and on past it";
  EXPECT_EQ(quests.m_taskList[1].conditionType, "QuestType_01");
  ASSERT_EQ(quests.m_dailyList.size(), 1u);
  EXPECT_EQ(quests.m_dailyList[0].dailyQuestTotalCount, 3);
  EXPECT_EQ(quests.m_achievementList.size(), 3u);
  ASSERT_TRUE(quests.m_rewardConfig);
  EXPECT_EQ(quests.m_rewardConfig->m_rewardFinishNum, 5);

  QVTutoriaContext guides;
  config_record_test::ReadSampleTable("/Xml/RC2/guide.pb", guides);
  ASSERT_EQ(guides.m_infoList.size(), 2u);
  ASSERT_EQ(guides.m_stepList.size(), 4u);
  // The forced guide's chain runs from its start step to its end step.
  const QVTutorialInfo& forced = guides.m_infoList[0];
  EXPECT_EQ(forced.m_type, 1);
  // The id looked for next; it starts at the guide's first step and moves along m_nextStepId on
  // each hit.
  std::int32_t step = forced.m_startStepId;
  std::vector<std::int32_t> chain;
  // A single pass finds the chain because its steps stand in file order: 101 matches and sets 102,
  // 102 sets 103, and the fourth step in the file is not part of it. A step placed before its
  // predecessor would be passed over and the chain would come out short.
  for (const QVTutorialStep& s : guides.m_stepList) {
    if (s.m_id == step) {
      chain.push_back(s.m_id);
      step = s.m_nextStepId;
    }
  }
  EXPECT_EQ(chain, (std::vector<std::int32_t>{101, 102, 103}));
  EXPECT_EQ(chain.back(), forced.m_endStepId);
  EXPECT_TRUE(guides.m_stepList[0].m_needMask);
}

}  // namespace
}  // namespace LocalDataProto
