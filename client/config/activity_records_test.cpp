// Byte table of the activity and all-languages table records.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using config_record_test::Case;

// Each case sets a record's fields and gives the bytes expected for it. A key byte is the field
// number times 8 plus the wire type: 08 is field 1 as a varint, 12 is field 2 with a length.
TEST(ActivityRecords, EveryFieldByNumberAndKind) {
  config_record_test::RunTable({
      Case<QVLimMonActGetScore>("score way", [](auto& r) {
        r.m_type = 1;
        r.m_activityDes = "{0}";
        r.m_costGetScores = 3;
        r.m_costExternScores = 4;
        r.m_getExternScoresNum = 5;
      }, "08 01  12 03 7B 30 7D  18 03  20 04  28 05"),
      Case<QVLocalOnLineReward>("online gift", [](auto& r) {
        r.m_OnlineTime = 1;
        r.m_OnlineRewardId = 2;
      }, "08 01  10 02"),
      Case<QVLocalActiviyInfo>("activity root", [](auto& r) {
        // Only one field of each element is set, and zero scalars are left out, so each entry's
        // content is just two bytes long.
        r.m_limMonGetScore.emplace_back(QVLimMonActGetScore()).m_type = 1;
        r.m_onlineRewardList.emplace_back(QVLocalOnLineReward()).m_OnlineRewardId = 2;
      }, "0A 02 08 01  12 02 10 02"),
      Case<QVLocalAllLanguages>("languages, an empty translation keeps its place", [](auto& r) {
        auto& info = r.m_langList.emplace_back();
        info.m_key = "k";
        // The empty middle text is written as 12 00; dropping it would shift "c" into the second
        // column.
        info.m_values = {"a", "", "c"};
        // The 0 in the index list is likewise written, as 10 00.
        r.m_langTypeIdx = {0, 1, 2};
      }, "0A 0B 0A 01 6B 12 01 61 12 00 12 01 63  10 00  10 01  10 02"),
      Case<QVLocalAllLanguages::Info>("a key without values", [](auto& r) { r.m_key = "k"; }, "0A 01 6B"),
  });
}

TEST(ActivityRecords, SampleActivityAndLanguageTables) {
  QVLocalActiviyInfo activity;
  config_record_test::ReadSampleTable("/Xml/RC2/activity.pb", activity);
  // A fatal check, so that the indexing below cannot run past the end of a short list.
  ASSERT_EQ(activity.m_limMonGetScore.size(), 3u);
  EXPECT_EQ(activity.m_limMonGetScore[2].m_type, 3);
  ASSERT_EQ(activity.m_onlineRewardList.size(), 3u);
  EXPECT_EQ(activity.m_onlineRewardList[1].m_OnlineTime, 2);

  QVLocalAllLanguages languages;
  config_record_test::ReadSampleTable("/Xml/RC2/AllLanguages.pb", languages);
  ASSERT_EQ(languages.m_langList.size(), 3u);
  // Every row has all three locale columns, an empty translation included.
  for (const QVLocalAllLanguages::Info& info : languages.m_langList) EXPECT_EQ(info.m_values.size(), 3u);
  EXPECT_EQ(languages.m_langList[1].m_values[2], "");
  EXPECT_EQ(languages.m_langTypeIdx, (std::vector<std::int32_t>{0, 1, 2}));
}

}  // namespace
}  // namespace LocalDataProto
