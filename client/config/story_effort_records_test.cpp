// The story chat and effort value records: field numbers and kinds, exact
// bytes (the story chat file is a bare list), and the dialog and effort tier
// lookups over small tables and the packed sample tables.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/config/config_field_keys_test_support.h"
#include "client/config/config_record_test_support.h"
#include "client/config/qv_pb_file.h"
#include "client/config/story_effort_lookup.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using namespace ConfigLookup;
using config_record_test::Bytes;
using config_record_test::Case;
using config_record_test::Hex;

// The files store these numbers in place of names, so a member may be renamed together with its
// row but not renumbered. No list record is checked for the story lines, because their file
// repeats field 1 directly, as ByteTable shows.
TEST(StoryEffortRecords, FieldNumbersAndKinds) {
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_StoryChatId, 1, Int);
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_StoryChatType, 2, Int);
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_StoryChatName, 3, String);
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_StoryCharacterRes, 4, String);
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_CharacterDirection, 5, Int);
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_ChatContent, 6, String);
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_NextStoryChatId, 7, Int);
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_IsMask, 8, Bool);
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_OffsetX, 9, Float);
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_Tips, 10, String);
  QV_CONFIG_FIELD(QVLocalStoryChatInfo, m_ChatContentFake, 11, String);
  QV_CONFIG_FIELD(QVLocalEffortValueInfo, m_EffortValueInfo, 1, Record);
  QV_CONFIG_FIELD(QVLocalEffortValueInfo, m_EffortValueResetInfo, 2, Record);
  QV_CONFIG_FIELD(QVLocalEffortValueInfo, m_EffortValueGainInfo, 3, Record);
  QV_CONFIG_FIELD(QVEffortValue, m_BaseStatId, 1, Int);
  QV_CONFIG_FIELD(QVEffortValue, m_NextStatId, 2, Int);
  QV_CONFIG_FIELD(QVEffortValue, m_BaseStatName, 3, String);
  QV_CONFIG_FIELD(QVEffortValue, m_UnlockCondition, 4, Record);
  QV_CONFIG_FIELD(QVEffortValue, m_BaseStatCostItem, 5, Int);
  QV_CONFIG_FIELD(QVEffortValue, m_BaseStatCost, 6, Int);
  QV_CONFIG_FIELD(QVEffortValue, m_BaseStatMaxCount, 7, Int);
  QV_CONFIG_FIELD(QVEffortValue, m_BaseStatType, 8, Int);
  QV_CONFIG_FIELD(QVEffortValue, m_abilityTransform, 9, Float);
  QV_CONFIG_FIELD(QVEffortValue, m_BaseStatStage, 10, Int);
  QV_CONFIG_FIELD(QVEffortValueUnlockCondition, m_UnLockConditionId, 1, Int);
  QV_CONFIG_FIELD(QVEffortValueUnlockCondition, m_CostItemList, 2, Record);
  QV_CONFIG_FIELD(QVEffortValueUnlockCondition::QVCostItem, m_CostItemId, 1, Int);
  QV_CONFIG_FIELD(QVEffortValueUnlockCondition::QVCostItem, m_CostItemCount, 2, Int);
  QV_CONFIG_FIELD(QVEffortValueReset, m_ResetItemId, 1, Int);
  QV_CONFIG_FIELD(QVEffortValueReset, m_ResetItemCount, 2, Int);
  QV_CONFIG_FIELD(QVEffortValueGain, m_DropType, 1, Int);
  QV_CONFIG_FIELD(QVEffortValueGain, m_TargetElement, 2, String);
}

TEST(StoryEffortRecords, ByteTable) {
  config_record_test::RunTable({
      Case<QVLocalEffortValueInfo>(
          "tier with unlock cost, gain entry",
          [](QVLocalEffortValueInfo& t) {
            // Lengths from the inside out: the cost item is 4 bytes, the unlock record around it
            // 6, and the tier 2 + 8 + 5 + 2 = 17, hex 11. m_UnLockConditionId stays unset and so
            // has no bytes.
            QVEffortValue& v = t.m_EffortValueInfo.emplace_back();
            v.m_BaseStatId = 101;
            auto& cost = v.m_UnlockCondition.ensure().m_CostItemList.emplace_back();
            cost.m_CostItemId = 1;
            cost.m_CostItemCount = 2;
            v.m_abilityTransform = 0.5f;
            v.m_BaseStatStage = 1;
            QVEffortValueGain& g = t.m_EffortValueGainInfo.emplace_back();
            g.m_DropType = 1;
            g.m_TargetElement = {"3", ""};  // list elements are written even when ""
          },
          "0A 11 08 65"                   // tier 101
          " 22 06 12 04 08 01 10 02"      // 4 unlock: item 1 x2
          " 4D 00 00 00 3F 50 01"         // 9 transform 0.5, 10 stage 1
          "1A 07 08 01 12 01 33 12 00"),  // 3 gain: kind 1, "3", ""
  });

  // The story chat file: one field-1 entry per line.
  std::vector<QVLocalStoryChatInfo> lines(2);
  lines[0].m_StoryChatId = 1;
  lines[0].m_ChatContent = "Hi";
  lines[0].m_NextStoryChatId = 2;
  lines[0].m_IsMask = true;
  lines[0].m_OffsetX = -1.5f;
  lines[1].m_StoryChatId = 2;
  // The first entry is 2 + 4 + 2 + 2 + 5 = 15 bytes, hex 0F. The second has only its id; its next
  // id of 0 is not written and comes back as the default.
  const std::string file = "0A 0F 08 01 32 02 48 69 38 02 40 01 4D 00 00 C0 BF  0A 02 08 02";
  EXPECT_EQ(Hex(EncodeList(lines)), Hex(Bytes(file)));
  // An entry of another field number at the top is skipped; lines append.
  std::vector<QVLocalStoryChatInfo> back(1);
  // `back` starts with one default line, so a size of 3 means that two lines were added and
  // nothing was cleared. The extra entry 12 02 08 09 has field number 2. If the number were
  // ignored, its content would read as a line with id 9 and the size would be 4.
  ASSERT_TRUE(DecodeList(Bytes(file + " 12 02 08 09"), back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_TRUE(back[1] == lines[0]);
  EXPECT_TRUE(back[2] == lines[1]);
}

// Builds lines from pairs of id and next id. The type is ten times the id, and the text numbers
// the line by its position from 1, so two lines with the same id can still be told apart by their
// text.
std::vector<QVLocalStoryChatInfo> Lines(std::initializer_list<std::pair<int, int>> idAndNext) {
  std::vector<QVLocalStoryChatInfo> lines;
  for (auto [id, next] : idAndNext) {
    QVLocalStoryChatInfo& l = lines.emplace_back();
    l.m_StoryChatId = id;
    l.m_NextStoryChatId = next;
    l.m_StoryChatType = id * 10;
    l.m_ChatContent = "line " + std::to_string(lines.size());
  }
  return lines;
}

// Reduces a dialog to its ids, so that a whole sequence compares in one step. Which of two lines
// with the same id was taken is lost here.
std::vector<int> Ids(const std::vector<const QVLocalStoryChatInfo*>& dialog) {
  std::vector<int> ids;
  for (const auto* l : dialog) ids.push_back(l->m_StoryChatId);
  return ids;
}

TEST(StoryLookups, DialogsFollowTheNextIds) {
  // Id 1 stands first and last. The first copy leads on to 2 and the last has next id 0, so a
  // start from the wrong copy would give {1} in place of {1, 2, 3}.
  const auto lines = Lines({{1, 2}, {2, 3}, {3, 0}, {5, 5}, {6, 7}, {7, 6}, {8, 99}, {1, 0}});
  EXPECT_EQ(Ids(StoryDialog(lines, 1)), (std::vector<int>{1, 2, 3}));  // the first line with id 1
  EXPECT_EQ(Ids(StoryDialog(lines, 5)), (std::vector<int>{5}));        // names itself: ends
  EXPECT_EQ(Ids(StoryDialog(lines, 6)), (std::vector<int>{6, 7}));     // a loop ends at the repeat
  EXPECT_EQ(Ids(StoryDialog(lines, 8)), (std::vector<int>{8}));        // next id unknown
  EXPECT_TRUE(StoryDialog(lines, 4).empty());
  EXPECT_EQ(StoryChatType(lines, 2), 20);
  EXPECT_EQ(StoryChatType(lines, 4), 0);
  EXPECT_EQ(StoryLineText(lines, 1), "line 8");  // a single-line hint takes the last line with the id
  EXPECT_EQ(StoryLineText(lines, 4), "");
}

TEST(StoryLookups, SampleDialog) {
  std::ifstream in(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/storyChat.pb", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  std::vector<QVLocalStoryChatInfo> lines;
  ASSERT_TRUE(ReadPbFile(bytes, lines, "storyChat.pb"));
  // An empty table has to end the test here, because lines[0] is read next.
  ASSERT_FALSE(lines.empty());
  const auto dialog = StoryDialog(lines, lines[0].m_StoryChatId);
  ASSERT_FALSE(dialog.empty());
  // Row 0 is necessarily the first line with its own id, so the dialog must begin with that very
  // row.
  EXPECT_EQ(dialog.front(), &lines[0]);
  const QVLocalStoryChatInfo* last = dialog.back();
  // A dialog cut off by a loop through other lines fails here: its last next id is neither 0 nor
  // its own, and it does find a line.
  EXPECT_TRUE(last->m_NextStoryChatId == 0 || last->m_NextStoryChatId == last->m_StoryChatId ||
              !FindStoryLine(lines, last->m_NextStoryChatId));
}

// Two tiers of stat 2 bounded 10 and 30 (transforms 1 and 2, costs 3 and 5),
// one tier of stat 3, in mixed file order.
EffortTable SmallEffortTable() {
  EffortTable t;
  // Takes the tier's id, stat, cap, transform, cost per point and cost item, in that order. The
  // row of stat 3 is added between the two of stat 2, so a walk that stopped at the first row of
  // another stat would miss tier 22.
  auto tier = [&t](int id, int type, int cap, float transform, int cost, int item) {
    QVEffortValue& v = t.m_EffortValueInfo.emplace_back();
    v.m_BaseStatId = id;
    v.m_BaseStatType = type;
    v.m_BaseStatMaxCount = cap;
    v.m_abilityTransform = transform;
    v.m_BaseStatCost = cost;
    v.m_BaseStatCostItem = item;
  };
  tier(21, 2, 10, 1.0f, 3, 500);
  tier(31, 3, 50, 0.5f, 1, 501);
  // The cap is cumulative: this tier covers the points 11 to 30, which is 20 points and not 30.
  tier(22, 2, 30, 2.0f, 5, 500);
  return t;
}

TEST(EffortLookups, TiersAndBonuses) {
  const EffortTable t = SmallEffortTable();
  EXPECT_EQ(FindEffortTier(t, 22), &t.m_EffortValueInfo[2]);
  EXPECT_EQ(FindEffortTier(t, 23), nullptr);
  const auto tiers = EffortTiersOfStat(t, 2);
  ASSERT_EQ(tiers.size(), 2u);
  EXPECT_EQ(tiers[1]->m_BaseStatId, 22);
  // A value of 0 has filled nothing, yet it belongs to the first tier, whose cap of 10 is at least
  // 0.
  EXPECT_EQ(EffortTierForValue(t, 2, 0)->m_BaseStatId, 21);
  EXPECT_EQ(EffortTierForValue(t, 2, 10)->m_BaseStatId, 21);  // the cap belongs to its tier
  EXPECT_EQ(EffortTierForValue(t, 2, 11)->m_BaseStatId, 22);
  // Past the last cap there is no tier, although the bonus and the cost for 35 below still count
  // the first 30 points.
  EXPECT_EQ(EffortTierForValue(t, 2, 31), nullptr);
  EXPECT_EQ(EffortStatTypeOfCostItem(t, 501), 3);
  EXPECT_EQ(EffortStatTypeOfCostItem(t, 502), 0);
  struct Row {
    int value, bonus, points;
  };
  // Value 25 fills 10 points of the first tier and 15 of the second: the bonus is 10 x 1 + 15 x 2
  // = 40 and the cost 10 x 3 + 15 x 5 = 105. Value 35 gives the same as 30.
  for (const Row& r :
       {Row{0, 0, 0}, Row{7, 7, 21}, Row{10, 10, 30}, Row{25, 40, 105}, Row{30, 50, 130}, Row{35, 50, 130}}) {
    SCOPED_TRACE(r.value);
    EXPECT_EQ(EffortStatBonus(t, 2, r.value), r.bonus);
    EXPECT_EQ(EffortPointsNeeded(t, 2, r.value), r.points);
  }
  EXPECT_EQ(EffortStatBonus(t, 3, 5), 2);  // 2.5 truncated
  EXPECT_EQ(EffortStatBonus(t, 4, 5), 0);  // a stat without tiers
  // Item 500 pays for two tiers but is listed once, at its first place.
  EXPECT_EQ(EffortTrainingCostItems(t), (std::vector<std::int32_t>{500, 501, kEffortGeneralTrainingItemId}));
}

TEST(EffortLookups, SampleTable) {
  std::ifstream in(std::string(QV_SAMPLE_DATA_DIR) + "/Xml/RC2/effortValue.pb", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = text.str();
  EffortTable t;
  ASSERT_TRUE(ReadPbFile(bytes, t, "effortValue.pb"));
  ASSERT_FALSE(t.m_EffortValueResetInfo.empty());  // the reset screen reads the first row unchecked
  for (int stat = 1; stat <= 6; ++stat) {
    SCOPED_TRACE(stat);
    const auto tiers = EffortTiersOfStat(t, stat);
    ASSERT_EQ(tiers.size(), 2u);
    // The first tier leads to the second, which can be unlocked and leads nowhere.
    const QVEffortValue* next = FindEffortTier(t, tiers[0]->m_NextStatId);
    ASSERT_EQ(next, tiers[1]);
    EXPECT_TRUE(next->m_UnlockCondition);
    EXPECT_EQ(next->m_NextStatId, 0);
    // The lookup answers with the stat of the first tier that has the item, so this also demands
    // that no two stats share the item of their first tiers.
    EXPECT_EQ(EffortStatTypeOfCostItem(t, tiers[0]->m_BaseStatCostItem), stat);
    EXPECT_EQ(EffortStatBonus(t, stat, 150), 100);  // 100 x 0.5 + 50 x 1.0
    EXPECT_EQ(EffortPointsNeeded(t, stat, 150), 200);
  }
  // The six first tiers have six different items by the check above, and the general item makes
  // seven. The second tiers therefore may not bring in an item of their own.
  EXPECT_EQ(EffortTrainingCostItems(t).size(), 7u);
}

}  // namespace
}  // namespace LocalDataProto
