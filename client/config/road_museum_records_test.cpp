// Byte table of the gym (road museum) table records.

#include <gtest/gtest.h>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using config_record_test::Case;
using config_record_test::Numbered;

TEST(RoadMuseumRecords, EveryFieldByNumberAndKind) {
  config_record_test::RunTable({
      Case<QVLocalRoadMuseum>("gym", [](auto& r) {
        r.m_RoadMuseumId = 1;
        r.m_RoadMuseumName = "n";
        r.m_Order = 3;
        r.m_TimeInDay = "t";
        // Number fields hold their own field number, so 28 05 is field 5 with value 5 and a
        // misnumbered field stands out in the bytes.
        r.m_Element = 5;
      }, "08 01  12 01 6E  18 03  22 01 74  28 05"),
      Case<QVLocalRoadMuseumReward>("reward tier", [](auto& r) {
        r.m_Id = 1;
        r.m_Level = 2;
        r.m_LvName = "l";
        r.m_Name = "n";
        // The gym id is field 9 in this record but field 1 in the gym record, so the order of this
        // list matters.
        Numbered(5, r.m_RankNeed, r.m_WeekReward, r.m_TitleReward, r.m_NextArenaLv, r.m_RoadMuseumId);
      }, "08 01  10 02  1A 01 6C  22 01 6E  28 05  30 06  38 07  40 08  48 09"),
      Case<QVLocalRoadMuseumSpecial>("ranking npc", [](auto& r) {
        Numbered(1, r.m_RoadMuseumId, r.m_NpcRank, r.m_NpcId, r.m_TitleName);
      }, "08 01  10 02  18 03  20 04"),
      Case<QVLocalRoadMuseumInfo>("root", [](auto& r) {
        r.m_RoadMuseum.emplace_back(QVLocalRoadMuseum()).m_RoadMuseumId = 1;
        // Only one field is set in each nested record, which keeps it at two bytes: 12 02 opens
        // field 2 with length 2, and 48 09 is the reward's gym id in field 9.
        r.m_RoadMuseumReward.emplace_back(QVLocalRoadMuseumReward()).m_RoadMuseumId = 9;
        r.m_RoadMuseumSpecial.emplace_back(QVLocalRoadMuseumSpecial()).m_NpcId = 3;
      }, "0A 02 08 01  12 02 48 09  1A 02 18 03"),
  });
}

TEST(RoadMuseumRecords, SampleGymTable) {
  QVLocalRoadMuseumInfo gyms;
  config_record_test::ReadSampleTable("/Xml/RC2/roadMuseum.pb", gyms);
  // The size checks are fatal because the lines after them index into the lists, and an index past
  // the end would be undefined.
  ASSERT_EQ(gyms.m_RoadMuseum.size(), 1u);
  EXPECT_EQ(gyms.m_RoadMuseum[0].m_Element, 11);
  ASSERT_EQ(gyms.m_RoadMuseumReward.size(), 2u);
  EXPECT_EQ(gyms.m_RoadMuseumReward[0].m_TitleReward, 3);
  ASSERT_EQ(gyms.m_RoadMuseumSpecial.size(), 2u);
  EXPECT_EQ(gyms.m_RoadMuseumSpecial[1].m_NpcId, 20002);
}

}  // namespace
}  // namespace LocalDataProto
