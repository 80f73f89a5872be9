#include "client/net/protocol_id.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace QVNetworkProtocol {
namespace {

TEST(ProtocolId, TableHasEveryNameAndValue) {
  size_t count = 0;
  const ProtocolIdEntry* table = ProtocolIdTable(&count);
  ASSERT_EQ(count, 534u);
  std::set<int32_t> values;
  std::set<std::string_view> names;
  for (size_t i = 0; i < count; ++i) {
    values.insert(table[i].value);
    names.insert(table[i].name);
    if (i > 0) {
      EXPECT_LE(table[i - 1].value, table[i].value) << table[i].name;
    }
  }
  EXPECT_EQ(values.size(), 525u);
  EXPECT_EQ(names.size(), 534u);
  EXPECT_EQ(*values.begin(), 4);
  EXPECT_EQ(*values.rbegin(), 2017006);
}

TEST(ProtocolId, NamesEndInTheirValueExceptFive) {
  size_t count = 0;
  const ProtocolIdEntry* table = ProtocolIdTable(&count);
  std::map<std::string_view, int32_t> irregular;
  for (size_t i = 0; i < count; ++i) {
    const std::string suffix = "_" + std::to_string(table[i].value);
    const std::string_view name = table[i].name;
    if (name.size() < suffix.size() || name.substr(name.size() - suffix.size()) != suffix)
      irregular[name] = table[i].value;
  }
  const std::map<std::string_view, int32_t> expected = {
      {"E_HUNTDETECT_PREVIEW", 2021},        {"E_HUNTDETECT_USEDETECT", 2023}, {"E_CHARACTER_TITLE_INFO", 2200},
      {"E_CHARACTER_TITLE_CHOOSETITLE", 2201}, {"E_MAX", 9047},
  };
  EXPECT_EQ(irregular, expected);
}

TEST(ProtocolId, SampleOfValues) {
  EXPECT_EQ(ToInt(ProtocolId::E_NETWORK_FAILED_4), 4);
  EXPECT_EQ(ToInt(ProtocolId::E_SESSION_EXPIRED_101), 101);
  EXPECT_EQ(ToInt(ProtocolId::E_HEART_BEAT_1000), 1000);
  EXPECT_EQ(ToInt(ProtocolId::E_GetSceneCS_2001), 2001);
  EXPECT_EQ(ToInt(ProtocolId::E_HUNTDETECT_USEDETECT), 2023);
  EXPECT_EQ(ToInt(ProtocolId::E_MAX), 9047);
  EXPECT_EQ(ToInt(ProtocolId::T_TEST_9001), 9001);
  EXPECT_EQ(ToInt(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001), ToInt(ProtocolId::E_GET_GAME_SERVER_LIST_10001));
  EXPECT_EQ(ToInt(ProtocolId::E_REAL_PVP_ACTION_LIST_10014), 10014);
  EXPECT_EQ(ToInt(ProtocolId::E_UNLOCK_SECOND_CHARACTERISTIC_95011), 95011);
  EXPECT_EQ(ToInt(ProtocolId::E_DUP_BoxReward_251050), 251050);
  EXPECT_EQ(ToInt(ProtocolId::E_TCL_LC_ERROR_444444), 444444);
  EXPECT_EQ(ToInt(ProtocolId::E_DEBRI_EXCHANG_2017006), 2017006);
}

TEST(ProtocolId, NineValuesCarryTwoNames) {
  size_t count = 0;
  const ProtocolIdEntry* table = ProtocolIdTable(&count);
  std::map<int32_t, std::set<std::string_view>> byValue;
  for (size_t i = 0; i < count; ++i) byValue[table[i].value].insert(table[i].name);
  std::map<int32_t, std::set<std::string_view>> doubled;
  for (const auto& [value, names] : byValue)
    if (names.size() > 1) doubled[value] = names;
  const std::map<int32_t, std::set<std::string_view>> expected = {
      {1422, {"E_PET_RECOVER_1422", "E_ELF_CENTER_1422"}},
      {1605, {"E_GET_PLUNDER_RECORD_MSG_1605", "E_RECHARGE_ARENAS_MSG_1605"}},
      {2012, {"E_SceneEnemyUpdateSC_2012", "E_GET_SCENE_ENEMY_UPDATE_2012"}},
      {8002, {"E_SUBMIT_TASK_8002", "E_COMPLETE_TASK_8002"}},
      {9001, {"E_RECHARGE_GUILD_MSG_9001", "T_TEST_9001"}},
      {10001, {"E_GET_GAME_SERVER_LIST_10001", "E_REAL_PVP_LOGIN_SERVER_10001"}},
      {22008, {"E_BATTLE_ERROR_EXIT_22008", "E_DEVICE_ANIMAT_22008"}},
      {251021, {"E_TEAM_RECEIVE_INVITE_251021", "E_TEAM_PVP_RECEIVE_INVITE_251021"}},
      {251039, {"E_DUP_EXIT_251039", "E_DUP_FINISH_INFO_251039"}},
  };
  EXPECT_EQ(doubled, expected);
}

TEST(ProtocolId, NameOfAValueIsTheCanonicalOne) {
  EXPECT_EQ(ProtocolIdName(1422), "E_PET_RECOVER_1422");
  EXPECT_EQ(ProtocolIdName(2012), "E_SceneEnemyUpdateSC_2012");
  EXPECT_EQ(ProtocolIdName(10001), "E_GET_GAME_SERVER_LIST_10001");
  EXPECT_EQ(ProtocolIdName(251039), "E_DUP_EXIT_251039");
  EXPECT_EQ(ProtocolIdName(ProtocolId::E_MAX), "E_MAX");
  EXPECT_EQ(ProtocolIdName(1001), "E_LOGIN_GAME_SERVER_1001");
  EXPECT_EQ(ProtocolIdName(12345), "");  // unknown ids have no name but are still ids
}

TEST(ProtocolId, PlainSet) {
  for (int32_t id : {1001, 1004, 10001, 10002, 10007, 10010, 16001, 16002, 21000}) EXPECT_TRUE(IsPlainId(id)) << id;
  for (int32_t id : {1000, 1002, 10009, 10011, 101, 444444}) EXPECT_FALSE(IsPlainId(id)) << id;
}

}  // namespace
}  // namespace QVNetworkProtocol
