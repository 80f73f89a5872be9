#include "client/player/qv_function_open.h"

#include <gtest/gtest.h>

#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_reply_routes.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/ui_test_support.h"

namespace {

QVFunctionSystemActive Row(int type, int lv, int order, const char* name = nullptr) {
  QVFunctionSystemActive r;
  r.m_systemId = type * 10;
  r.m_systemType = type;
  r.m_activeAccountLv = lv;
  r.m_openOrder = order;
  if (name) r.m_systemName = name;
  return r;
}

class FeatureGates : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    QVFunctionOpen::ResetForTests();
    QVPlayer::Destroy();
    QVFunctionOpenDataMgr::Reset();
    Texts({{"FUNCTION_OPEN", "{0} opens at level {1}"}});
  }
  void TearDown() override {
    QVFunctionOpen::ResetForTests();
    QVFunctionOpenDataMgr::GetInstance()->SetFunctionSystemList({});
    QVPlayer::Destroy();
    QVReplyRoutes::Reset();
    UiTest::TearDown();
  }
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel
               ? QVPopupWindow::m_self->m_contentLabel->text()
               : std::string();
  }
  static void AtLevel(int lv) {
    protocol::PlayerSC p;
    p.level = lv;
    QVPlayer::sharedInstance()->SetPlayerData(p);
  }
};

TEST_F(FeatureGates, ModuleFlagsFromTheServerAndTheirPushes) {
  QVFunctionOpen& gates = *QVFunctionOpen::GetInstance();
  for (int type = 1; type <= 17; ++type) EXPECT_EQ(gates.IsFunctionOpen(type), type != 14) << type;
  EXPECT_EQ(gates.m_isOpenShinningExchange, 1);

  QVFunctionOpen::InstallReplyRoutes();
  protocol::GetModuleInfoSC locked;
  locked.dayTask = 1;
  locked.achievement = 1;
  locked.guild = 1;  // overwritten by `alliance`, which is absent: the guild stays open
  locked.shop = 1;
  QVReplyRoutes::Run(6701, QVReplyFrame{6701, 0, protocol::Encode(locked)});
  EXPECT_FALSE(gates.IsFunctionOpen(QVFunctionOpen::E_DAYTASK));
  EXPECT_FALSE(gates.IsFunctionOpen(QVFunctionOpen::E_ACHTASK));
  EXPECT_TRUE(gates.IsFunctionOpen(QVFunctionOpen::E_GUILD));
  EXPECT_EQ(gates.m_isOpenShop, 1);
  EXPECT_EQ(gates.m_isOpenShinningExchange, 0);
  EXPECT_EQ(gates.m_isOpenTask, 0);  // `task`, not the daily tasks' flag
  locked.task = 1;
  locked.dayTask = 0;
  QVReplyRoutes::Run(6701, QVReplyFrame{6701, 0, protocol::Encode(locked)});
  EXPECT_EQ(gates.m_isOpenTask, 1);
  EXPECT_TRUE(gates.IsFunctionOpen(QVFunctionOpen::E_DAYTASK));
  locked.task = 0;
  locked.dayTask = 1;
  QVReplyRoutes::Run(6701, QVReplyFrame{6701, 0, protocol::Encode(locked)});

  protocol::OpenModuleSC opened;
  opened.moduleId = {14, 3, 99};
  QVReplyRoutes::Run(6702, QVReplyFrame{6702, 0, protocol::Encode(opened)});
  EXPECT_TRUE(gates.IsFunctionOpen(QVFunctionOpen::E_DAYTASK));
  EXPECT_FALSE(gates.IsFunctionOpen(QVFunctionOpen::E_ACHTASK));

  // A body that does not decode changes nothing.
  QVReplyRoutes::Run(6701, QVReplyFrame{6701, 0, std::string("\xff\xff\xff", 3)});
  EXPECT_FALSE(gates.IsFunctionOpen(QVFunctionOpen::E_ACHTASK));
}

// Every module of the server's record by its own flag: locking one field
// closes exactly its module, and the push that names it opens it again.
TEST_F(FeatureGates, EachModuleFollowsItsOwnFlag) {
  QVFunctionOpen& gates = *QVFunctionOpen::GetInstance();
  QVFunctionOpen::InstallReplyRoutes();
  using F = QVFunctionOpen;
  using M = protocol::GetModuleInfoSC;
  const std::pair<int, int32_t M::*> rows[] = {
      {F::E_TRAINING, &M::training},          {F::E_ACHTASK, &M::achievement},
      {F::E_DAYTASK, &M::dayTask},            {F::E_VXFRIEND, &M::social},
      {F::E_HUNTING, &M::hunting},            {F::E_KING, &M::boss},
      {F::E_BATTLE_CENTER, &M::arena},        {F::E_PVP, &M::allianceCompetitive},
      {F::E_VXSHOP, &M::friendlyShop},        {F::E_FIXED_EXCHANGE, &M::staticExchange},
      {F::E_FLICKER_EXCHANGE, &M::shiningExchange}, {F::E_WONDER_EXCHANGE, &M::miracleExchagne},
      {F::E_VX_CAPSULE_EGG, &M::summon},      {F::E_BOUNTY_MISSION, &M::optionalTask},
      {F::E_CHAMPION_ROAD, &M::champion},     {F::E_GUILD, &M::alliance}};
  for (const auto& [type, field] : rows) {
    M locked;
    locked.*field = 1;
    QVReplyRoutes::Run(6701, QVReplyFrame{6701, 0, protocol::Encode(locked)});
    for (const auto& row : rows)
      EXPECT_EQ(gates.IsFunctionOpen(row.first), row.first != type) << type << " / " << row.first;
    protocol::OpenModuleSC opened;
    opened.moduleId = {type};
    QVReplyRoutes::Run(6702, QVReplyFrame{6702, 0, protocol::Encode(opened)});
    EXPECT_TRUE(gates.IsFunctionOpen(type)) << type;
  }
}

TEST_F(FeatureGates, LevelGatedTypesAndTheTip) {
  QVFunctionOpenDataMgr::GetInstance()->SetFunctionSystemList({Row(21, 10, 1, "Bonds"), Row(1004, 3, 2, "Arena")});
  QVFunctionOpen& gates = *QVFunctionOpen::GetInstance();
  AtLevel(9);
  EXPECT_FALSE(gates.IsCheckFunctionOpen(QVFunctionOpen::E_FETTER, true));
  EXPECT_EQ(Popup(), "Bonds opens at level 10");
  EXPECT_TRUE(gates.IsCheckFunctionOpen(QVFunctionOpen::E_SHINNING_EXCHANGE, true));  // no row: open
  AtLevel(10);
  if (QVPopupWindow::m_self) engine::DestroyImmediate(QVPopupWindow::m_self->gameObject());
  EXPECT_TRUE(gates.IsCheckFunctionOpen(QVFunctionOpen::E_FETTER, true));
  EXPECT_EQ(Popup(), "");
  // Building types never open, whatever the level.
  AtLevel(50);
  EXPECT_FALSE(gates.IsCheckFunctionOpen(QVFunctionOpen::E_ARENA, true));
  EXPECT_EQ(Popup(), "Arena opens at level 3");
  EXPECT_TRUE(gates.IsSystemActive(210));
  EXPECT_FALSE(gates.IsSystemActive(999));
}

TEST_F(FeatureGates, NextUnlocksByLevel) {
  QVFunctionOpenDataMgr& table = *QVFunctionOpenDataMgr::GetInstance();
  table.SetFunctionSystemList({Row(30, 20, 3), Row(11, 5, 1), Row(20, 10, 2)});
  using Types = std::optional<std::vector<int>>;
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(12), Types(std::vector<int>{30}));
  // The query sorted the rows by level in place.
  EXPECT_EQ(table.m_functionSystemList.front().m_systemType, 11);
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(3), Types(std::vector<int>{11}));
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(5), Types(std::vector<int>{20}));
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(20), Types(std::vector<int>{}));
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(25), std::nullopt);
  EXPECT_EQ(table.GetOpenFunctionLv(99), -1);
  EXPECT_EQ(table.GetOpenBuildingName(99), std::nullopt);

  // Rows of one level keep their order through the sort.
  table.SetFunctionSystemList({Row(40, 8, 2), Row(12, 5, 1), Row(13, 5, 1)});
  EXPECT_EQ(table.GetminOpenOder(5), 2);
  EXPECT_EQ(table.GetFunctionOpenTypeList(5), (std::vector<int>{12, 13}));
}

TEST_F(FeatureGates, FeatureTableLoadsFromItsTextTable) {
  QVFileUtils::SetTableKeys(QVTableKeys());
  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
  QVFunctionOpen::LoadFunctionOpenData();
  QVAppManager::mStaDataPath.clear();
  const auto& rows = QVFunctionOpenDataMgr::GetInstance()->m_functionSystemList;
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0].m_systemName, "Adventure");
  EXPECT_EQ(rows[2].m_activeAccountLv, 3);
  EXPECT_EQ(rows[2].m_guideId, 101);
  EXPECT_EQ(rows[2].m_activeQuestId, 1001);
}

TEST(SwitchedOffFunctions, OpenUntilTheServerListNamesThem) {
  QVFunctionOpenDataMgr::Reset();
  EXPECT_TRUE(QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_RANK));
  QVFunctionOpenDataMgr::m_unopenBtnList = std::vector<int>{4, 8};
  EXPECT_FALSE(QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_RANK));
  EXPECT_FALSE(QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_AIBEI_PAY));
  EXPECT_TRUE(QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_MONTH_CARD));
  QVFunctionOpenDataMgr::Reset();
}

}  // namespace
