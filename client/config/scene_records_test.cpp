// Byte tables of the scene table records: every field of every record set to
// a value of its own, so each field's number and kind show in the bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using config_record_test::Case;
using config_record_test::Numbered;

// The expected bytes are protobuf wire format in hex: a tag is the field number times 8 plus the
// kind (0 varint, 2 length-prefixed, 5 four bytes little-endian), then the value. So 18 03 is
// field 3 holding 3, and 45 opens field 8 as a float. From field 16 on the tag takes two bytes: 82
// 01 is 130, which is 16 * 8 + 2.
TEST(SceneRecords, EveryFieldByNumberAndKind) {
  config_record_test::RunTable({
      Case<QVLocalVXWorldInfo>("world", [](auto& r) {
        r.m_id = 1;
        r.m_worldName = "w";
        r.m_unlockCondition = 3;
      }, "08 01  12 01 77  18 03"),
      Case<QVLocalVXAreaInfo>("area", [](auto& r) {
        r.m_id = 1;
        r.m_areaName = "n";
        r.m_worldId = 3;
        r.m_areaType = 4;
        r.m_battleMap = "m";
        r.m_unlockCondition = 6;
        r.m_areaPortalListId = 7;
        // 0.5, like the other floats in this table, is a sum of powers of two, so its bytes are
        // exact: 3F000000, written lowest byte first as 00 00 00 3F.
        r.m_appearRate = 0.5f;
        r.m_bgmRes = "b";
        // Fields left at their defaults are not written, so a nested record with just its id set
        // shrinks to 08 01, behind the tag 52 and the length 02.
        r.m_NpcList.emplace_back(QVLocalNpc()).m_id = 1;
        r.m_unLockList.emplace().m_id = 2;
        r.m_appearPetList.emplace_back(QVLocalAppearPet()).m_id = 3;
        r.m_AreaPortalList.emplace_back(QVLocalAreaPortal::AreaPortal()).m_portalName = "p";
        // This field and the next differ only in the case of one letter but have separate numbers,
        // 14 (tag 70) and 15 (tag 78); distinct values make a mix-up visible.
        r.m_AreaRewardId = 14;
        r.m_areaRewardId = 15;
        r.m_BornAreaName = "o";
        r.m_areaIcon = "i";
        r.m_AtlasRewardId = 18;
        r.m_BuildingsList.emplace_back(QVLocalSceneBuildings()).m_buildingsName = "h";
        r.m_battleSkyBox = "s";
        r.m_autoReturnAreaId = 21;
        r.m_uiOrder = 22;
        r.m_areaDescription = "d";
        r.m_areaTagRotation = 24;
        r.m_areaSpePet = 25;
      }, "08 01  12 01 6E  18 03  20 04  2A 01 6D  30 06  38 07  45 00 00 00 3F  4A 01 62"
         "52 02 08 01  5A 02 08 02  62 02 08 03  6A 03 0A 01 70  70 0E  78 0F"
         "82 01 01 6F  8A 01 01 69  90 01 12  9A 01 03 0A 01 68  A2 01 01 73"
         "A8 01 15  B0 01 16  BA 01 01 64  C0 01 18  C8 01 19"),
      Case<QVLocalUnLockCondition>("unlock condition", [](auto& r) {
        // Numbered hands out consecutive values from its first argument, here 1 to 7, so the
        // members must be listed in field-number order for value and number to agree.
        Numbered(1, r.m_id, r.m_taskId, r.m_specifyNpc, r.m_skillCondition, r.m_lvCondition, r.m_itemCondition,
                 r.m_needItemCount);
      }, "08 01 10 02 18 03 20 04 28 05 30 06 38 07"),
      Case<QVLocalAppearPet>("appear pet, time texts kept with the empty one", [](auto& r) {
        r.m_id = 1;
        r.m_areaId = 2;
        r.m_appearWeight = 1.5f;
        r.m_appearType = "t";
        r.m_dropListId = 5;
        // An empty string inside a list still gets its tag and a zero length (32 00). Leaving it
        // out would turn three entries into two and move "x" to second place.
        r.m_appearTime = {"0", "", "x"};
      }, "08 01  10 02  1D 00 00 C0 3F  22 01 74  28 05  32 01 30  32 00  32 01 78"),
      Case<QVLocalNpc>("npc", [](auto& r) {
        r.m_id = 1;
        r.m_areaId = 2;
        r.m_name = "n";
        r.m_pos = "p";
        Numbered(5, r.m_battleChatBefore, r.m_battleChatId, r.m_normalChatId, r.m_type, r.m_petListId, r.m_firstDropId,
                 r.m_dropListId);
        // List elements are written one by one, each behind its own tag, not packed into one
        // block. The leading 0 is written too (60 00), although a single field holding 0 is left
        // out.
        r.m_petList = {0, 7};
        r.m_NpcResName = "r";
        // A negative int32 is widened to 64 bits before it is written as a varint, so -1 takes ten
        // bytes after the tag: nine FF and a final 01.
        r.m_ChallengeTimesPerDay = -1;
        Numbered(15, r.m_apCost, r.m_battleChatAfter, r.m_npcCruiseMode, r.m_npcBarrierCondition, r.m_npcBarrierChatId,
                 r.m_speChat, r.m_funcType, r.m_movieTouchNpc);
        r.m_NpcFakeResName = "f";
        r.m_nameFake = "g";
      }, "08 01  10 02  1A 01 6E  22 01 70  28 05  30 06  38 07  40 08  48 09  50 0A  58 0B"
         "60 00  60 07  6A 01 72  70 FF FF FF FF FF FF FF FF FF 01  78 0F"
         "80 01 10  88 01 11  90 01 12  98 01 13  A0 01 14  A8 01 15  B0 01 16"
         "BA 01 01 66  C2 01 01 67"),
      Case<QVLocalNpcPet>("npc team", [](auto& r) {
        r.m_petListId = 1;
        r.m_pet = {0, 7};
      }, "08 01  10 00  10 07"),
      Case<QVLocalBarrier>("barrier", [](auto& r) {
        r.m_id = 1;
        r.m_areaId = 2;
        r.m_name = "n";
        r.m_type = 4;
        r.m_needSkill = 5;
      }, "08 01  10 02  1A 01 6E  20 04  28 05"),
      Case<QVLocalPickUpItem>("pick-up", [](auto& r) {
        Numbered(1, r.m_id, r.m_count, r.m_areaId);
        r.m_appearPos = "p";
        r.m_appearRate = 0.5f;
        r.m_timesPerDay = 6;
      }, "08 01  10 02  18 03  22 01 70  2D 00 00 00 3F  30 06"),
      Case<QVLocalAreaPortal>("portal group", [](auto& r) {
        r.m_areaPortalListId = 1;
        // The portal's length byte is hex 13, which is 19: four strings of 3 bytes each, 2 bytes
        // for the area id and 5 for the scale.
        auto& p = r.m_AreaPortalList.emplace_back();
        p.m_portalName = "p";
        p.m_areaId = 2;
        p.m_targetPortalName = "t";
        p.m_position = "q";
        p.m_PortalResName = "r";
        p.m_portalScale = 2.0f;
      }, "08 01  12 13  0A 01 70  10 02  1A 01 74  22 01 71  2A 01 72  35 00 00 00 40"),
      Case<QVLocalVXAreaRewardInfo>("chapter chests, an empty chest kept", [](auto& r) {
        r.m_areaRewardId = 1;
        auto& chest = r.m_resetItemList.emplace_back();
        chest.m_rewardDropId = 5;
        chest.m_needStars = 3;
        r.m_resetItemList.emplace_back();
      }, "08 01  12 04 08 05 10 03  12 00"),
      Case<QVLocalSceneBuildings>("building", [](auto& r) {
        r.m_buildingsName = "h";
        r.m_belongAreaId = 2;
        r.m_entranceName = "e";
        r.m_exitName = "x";
        // The position is optional and must be created before its members are set. Only x (field
        // 1) and z (field 3) are written, so its length is 0A: ten bytes for two floats.
        r.m_buildingPos.emplace();
        r.m_buildingPos->x = 1.0f;
        r.m_buildingPos->z = 2.0f;
        r.m_cameraOffSetTop = 0.5f;
        r.m_cameraOffSetBottom = 1.5f;
        r.m_cameraOffSetLeft = 2.5f;
        r.m_cameraOffSetRight = 3.0f;
        r.m_buildingType = 1;
      }, "0A 01 68  10 02  1A 01 65  22 01 78  2A 0A 0D 00 00 80 3F 1D 00 00 00 40"
         "35 00 00 00 3F  3D 00 00 C0 3F  45 00 00 20 40  4D 00 00 40 40  50 01"),
      Case<QVLocalZumiHunterInfo>("hunting creature", [](auto& r) {
        r.m_zumiId = 1;
        r.m_zumiName = "z";
        Numbered(3, r.m_HuntingType, r.m_Weight, r.m_HotZumi, r.m_Least, r.m_Most, r.m_HornID);
        r.m_IsShowTips = true;
      }, "08 01  12 01 7A  18 03  20 04  28 05  30 06  38 07  40 08  48 01"),
      Case<QVLocalSceneAreaReward>("older reward set", [](auto& r) {
        r.m_AreaRewardId = 1;
        auto& drop = r.m_RewardDropList.emplace_back();
        drop.m_RewardDropListId = 1;
        drop.m_RewardStarRequire = 2;
      }, "08 01  12 04 08 01 10 02"),
      Case<QVLocalSceneInfo>("root, one entry per list", [](auto& r) {
        r.m_VXWorldInfoList.emplace_back(QVLocalVXWorldInfo()).m_id = 1;
        r.m_VXAreaInfoList.emplace_back(QVLocalVXAreaInfo()).m_id = 2;
        r.m_UnLockConditionList.emplace_back(QVLocalUnLockCondition()).m_id = 3;
        r.m_AppearPetList.emplace_back(QVLocalAppearPet()).m_id = 4;
        r.m_NpcList.emplace_back(QVLocalNpc()).m_id = 5;
        r.m_NpcPetList.emplace_back(QVLocalNpcPet()).m_petListId = 6;
        r.m_BarrierList.emplace_back(QVLocalBarrier()).m_id = 7;
        r.m_PickUpItemList.emplace_back(QVLocalPickUpItem()).m_id = 8;
        r.m_AreaPortalList.emplace_back(QVLocalAreaPortal()).m_areaPortalListId = 9;
        r.m_areaRewardList.emplace_back(QVLocalVXAreaRewardInfo()).m_areaRewardId = 10;
        // A building's first field is its name, so the integer set here is field 2 and its bytes
        // are 10 0B, where the entries of the other lists begin with 08.
        r.m_BuildingsList.emplace_back(QVLocalSceneBuildings()).m_belongAreaId = 11;
        r.m_ZumiHuntersList.emplace_back(QVLocalZumiHunterInfo()).m_zumiId = 12;
      }, "0A 02 08 01  12 02 08 02  1A 02 08 03  22 02 08 04  2A 02 08 05  32 02 08 06"
         "3A 02 08 07  42 02 08 08  4A 02 08 09  52 02 08 0A  5A 02 10 0B  62 02 08 0C"),
  });
}

TEST(SceneRecords, TheTwoAreaRewardIdsAreIndependent) {
  QVLocalVXAreaInfo area;
  // 70 05 is field 14 alone. If the two names were confused, the second check would find 5 instead
  // of 0.
  ASSERT_TRUE(Decode(config_record_test::Bytes("70 05"), area));
  EXPECT_EQ(area.m_AreaRewardId, 5);
  EXPECT_EQ(area.m_areaRewardId, 0);
  // An empty file: every list empty.
  QVLocalSceneInfo scene;
  // No bytes at all is a valid message: decoding succeeds and leaves the record equal to a fresh
  // one.
  ASSERT_TRUE(Decode("", scene));
  EXPECT_TRUE(scene == QVLocalSceneInfo());
}

TEST(SceneRecords, SampleSceneTable) {
  QVLocalSceneInfo scene;
  config_record_test::ReadSampleTable("/Xml/RC2/scene.pb", scene);
  // The size checks are fatal because later lines index into these lists and would read past the
  // end of a short one. The counts are exact, so adding a row to the sample means updating them.
  ASSERT_EQ(scene.m_VXWorldInfoList.size(), 1u);
  ASSERT_EQ(scene.m_VXAreaInfoList.size(), 10u);  // three map areas (the field, the town that is the main city, the pier), two chapters, the kings' hall, the first scene, the guild court, a hunting zone, the champion road
  EXPECT_EQ(scene.m_VXAreaInfoList[1].m_areaType, 1) << "the town beside the field";
  const QVLocalVXAreaInfo& area = scene.m_VXAreaInfoList[0];
  EXPECT_EQ(area.m_id, 110000001);
  EXPECT_EQ(area.m_worldId, scene.m_VXWorldInfoList[0].m_id);
  EXPECT_FLOAT_EQ(area.m_appearRate, 0.08f);
  ASSERT_EQ(area.m_BuildingsList.size(), 1u);
  ASSERT_TRUE(area.m_BuildingsList[0].m_buildingPos);
  // The chapter's star chests: at least three, found by the area's id.
  ASSERT_EQ(scene.m_areaRewardList.size(), 3u);
  // The join goes through the capital-A id, field 14, not the similarly named field 15.
  EXPECT_EQ(scene.m_areaRewardList[0].m_areaRewardId, area.m_AreaRewardId);
  EXPECT_EQ(scene.m_areaRewardList[0].m_resetItemList.size(), 3u);
  // The battle NPC's team and barrier condition are in the table.
  ASSERT_EQ(scene.m_NpcList.size(), 57u);  // and eight chapter levels, sixteen kings, five of the town (the main city) and its five activity stewards, four of the guild court, seventeen of the road
  // Checks here depend on row order: row 1 is the trainer whose team id must lead to the first
  // team row and whose barrier condition must be the single unlock condition.
  const QVLocalNpc& trainer = scene.m_NpcList[1];
  EXPECT_EQ(trainer.m_ChallengeTimesPerDay, -1);
  EXPECT_EQ(trainer.m_petList, (std::vector<std::int32_t>{9601, 9602}));
  ASSERT_EQ(scene.m_NpcPetList.size(), 28u);  // the first trainers' five, then one for each later chapter trainer and each king
  EXPECT_EQ(scene.m_NpcPetList[0].m_petListId, trainer.m_petListId);
  ASSERT_EQ(scene.m_UnLockConditionList.size(), 1u);
  EXPECT_EQ(scene.m_UnLockConditionList[0].m_id, trainer.m_npcBarrierCondition);
  ASSERT_EQ(scene.m_AppearPetList.size(), 10u);  // the field's draws and the pier's two
  EXPECT_EQ(scene.m_AppearPetList[0].m_appearTime, (std::vector<std::string>{"0", "Day"}));
  ASSERT_EQ(scene.m_ZumiHuntersList.size(), 1u);
  EXPECT_TRUE(scene.m_ZumiHuntersList[0].m_IsShowTips);
}

}  // namespace
}  // namespace LocalDataProto
