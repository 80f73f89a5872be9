// Byte-exact encodings of the VIP table records, computed by hand from the schema and
// checked against stock protoc; then the other wire forms the readers take.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace {

using namespace config_record_test;
using namespace LocalDataProto;

TEST(VipRecords, EncodeToHandCheckedBytes) {
  RunTable({
      Case<QVlocalVipdataInfo>(
          "root: a privilege set, a price row and a gold purchase",
          [](auto& r) {
            {
              auto& e0 = r.m_vipPrivilegeList.emplace_back();
              e0.m_privilegeId = 1;
              e0.m_vxGoldBuyTimes = 2;
            }
            {
              auto& e0 = r.m_vipTimeToPriceList.emplace_back();
              e0.m_actionTimes = 1;
              e0.m_eliteFourRaidPrice = 20;
            }
            {
              auto& e0 = r.m_goldToPriceList.emplace_back();
              e0.m_goldBuyTimes = 1;
              e0.m_costId = 100000002;
              e0.m_costCount = 10;
              e0.m_goldGetCount = 10000;
            }
          },
          "0A 04 08 01 18 02 12 04 08 01 38 14 1A 0C 08 01 10 82 C2 D7 2F 18 0A 20 90 4E"),
      Case<QVLocalVipPrivilegeData>(
          "a privilege set with only its id is field 1 alone",
          [](auto& r) {
            r.m_privilegeId = 5;
          },
          "08 05"),
      Case<QVLocalVipPrivilegeData>(
          "privilege set: every count and the three flags",
          [](auto& r) {
            Numbered(1, r.m_privilegeId, r.m_apBuyTimes, r.m_vxGoldBuyTimes, r.m_wipeTimes, r.m_vxHardNpcTimes,
                     r.m_arenaExtendChallenge, r.m_aceTrainerTimes, r.m_eliteFourRaidTimes, r.m_riskerShopRefreshTimes,
                     r.m_aceTrainerShopExtendRefreshTimes, r.m_arenaShopRefrsshTimes, r.m_vipShopTimes,
                     r.m_victoryRoadTimes, r.m_vxRecoveryTimes, r.m_vxExtraRecoveryTimes, r.m_arenaResetTimes);
            r.m_wipeFunction = true;
            r.m_wipeContinuousFunction = true;
            r.m_zodiacShopRefreshTimes = 19;
            r.m_allianceShopRefreshTimes = 20;
            r.m_followVipLimit = true;
            Numbered(22, r.m_roughResearchTime, r.m_mineSnatchTime, r.m_mineResetTime, r.m_mineItemResetTime);
          },
          "08 01 10 02 18 03 20 04 28 05 30 06 38 07 40 08 48 09 50 0A 58 0B 60 0C 68 0D 70 0E 78 0F"
          " 80 01 10 88 01 01 90 01 01 98 01 13 A0 01 14 A8 01 01 B0 01 16 B8 01 17 C0 01 18 C8 01 19"),
      Case<QVLocalVipTimeToPriceData>(
          "price row: every price and paying item",
          [](auto& r) {
            r.m_actionTimes = 10;
            r.m_vxExtendRecoveryPrice = 20;
            r.m_vxExtendRecoveryId = 30;
            r.m_aceTrainerRefreshPrice = 40;
            r.m_aceTrainerRefreshId = 50;
            r.m_eliteFourRaidId = 60;
            r.m_eliteFourRaidPrice = 70;
            r.m_riskerShopPrice = 80;
            r.m_riskerShopId = 90;
            r.m_aceTrainerShopPrice = 100;
            r.m_aceTrainerShopId = 110;
            r.m_arenaShopPrice = 120;
            r.m_arenaShopId = 130;
            r.m_vipShopPrice = 140;
            r.m_vipShopId = 150;
            r.m_victoryPathId = 160;
            r.m_ancientPathPrice = 170;
            r.m_arenaResetId = 180;
            r.m_arenaResetPrice = 190;
            r.m_vxHardNpcId = 200;
            r.m_hardNpcPrice = 210;
            r.m_zodiacShopPrice = 220;
            r.m_zodiacShopId = 230;
            r.m_realTimeArenaChallengeId = 240;
            r.m_realTimeArenaChallengePrice = 250;
            r.m_rewardQuestPrice = 260;
            r.m_fastfFinishStarPrice = 270;
            r.m_mineResetPrice = 280;
            r.m_minetResetUseId = 290;
            r.m_mineItemResetPrice = 300;
            r.m_mineItemResetUseId = 310;
            r.m_sendResetUseId = 320;
            r.m_sendResetPrice = 330;
            r.m_guildBossPrice = 340;
          },
          "08 0A 10 14 18 1E 20 28 28 32 30 3C 38 46 40 50 48 5A 50 64 58 6E 60 78 68 82 01 70 8C 01"
          " 78 96 01 80 01 A0 01 88 01 AA 01 90 01 B4 01 98 01 BE 01 A0 01 C8 01 A8 01 D2 01 B0 01 DC"
          " 01 B8 01 E6 01 C0 01 F0 01 C8 01 FA 01 D0 01 84 02 D8 01 8E 02 E0 01 98 02 E8 01 A2 02 F0"
          " 01 AC 02 F8 01 B6 02 80 02 C0 02 88 02 CA 02 90 02 D4 02"),
  });
}

TEST(VipRecords, ReadOtherWireForms) {
  RunTable({
      Reads<QVlocalVipdataInfo>(
          "an empty file is a root with three empty lists", "", [](auto&) {}, "",
          [](const auto& r) {
            EXPECT_TRUE(r.m_vipPrivilegeList.empty());
            EXPECT_TRUE(r.m_vipTimeToPriceList.empty());
            EXPECT_TRUE(r.m_goldToPriceList.empty());
          }),
      Reads<QVLocalVipPrivilegeData>(
          "false flags sent as varint 0 are not written back",
          "08 05 88 01 00 90 01 00 A8 01 00",
          [](auto& r) { r.m_privilegeId = 5; },
          "08 05"),
  });
}

TEST(VipRecords, AFlagOtherThanZeroOrOneFailsTheDecode) {
  QVLocalVipPrivilegeData row;
  EXPECT_FALSE(LocalDataProto::Decode(Bytes("08 05 88 01 02"), row));
  QVlocalVipdataInfo root;
  EXPECT_FALSE(LocalDataProto::Decode(Bytes("0A 05 08 05 A8 01 02"), root));
  EXPECT_TRUE(root.m_vipPrivilegeList.empty()) << "a half-read row is not kept";
}

TEST(VipRecords, SampleVipTable) {
  QVlocalVipdataInfo vip;
  config_record_test::ReadSampleTable("/Xml/RC2/vipPrivilege.pb", vip);
  ASSERT_EQ(vip.m_vipPrivilegeList.size(), 16u) << "one privilege set per VIP level 0 to 15";
  for (std::size_t i = 0; i < vip.m_vipPrivilegeList.size(); ++i) {
    EXPECT_EQ(vip.m_vipPrivilegeList[i].m_privilegeId, static_cast<std::int32_t>(i + 1));
  }
  ASSERT_GE(vip.m_vipTimeToPriceList.size(), 20u) << "free bounty refreshes are counted over 20 rows";
  for (std::size_t i = 0; i < vip.m_vipTimeToPriceList.size(); ++i) {
    EXPECT_EQ(vip.m_vipTimeToPriceList[i].m_actionTimes, static_cast<std::int32_t>(i + 1));
  }
  EXPECT_FALSE(vip.m_goldToPriceList.empty());
}

}  // namespace
