/*
 * Tests the feature gates from the encoded server reply to the answer a screen would get. Most
 * cases run a reply through the routes and then read the gate or the raw flags, while the level
 * cases fill the feature table by hand and set the player's level. The later tests query the
 * feature table itself, load it from sample data and check the list of switched-off functions.
 * Gates, player, table and routes are shared by the whole process, so the fixture resets them
 * around its tests.
 */
#include "client/player/qv_function_open.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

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

// Makes the system id ten times the type, so a test can tell the two apart: type 21 gets id 210.
// Without a name the row keeps its default one.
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
    // The one text the gate formats; its two slots let a test read the name and level back from
    // the popup.
    Texts({{"FUNCTION_OPEN", "{0} opens at level {1}"}});
  }
  void TearDown() override {
    QVFunctionOpen::ResetForTests();
    QVFunctionOpenDataMgr::GetInstance()->SetFunctionSystemList({});
    QVPlayer::Destroy();
    // Tests install the routes themselves, so they are removed here and do not reach the next
    // test.
    QVReplyRoutes::Reset();
    UiTest::TearDown();
  }
  // The text of the popup now shown, or an empty string without one, so comparing with "" checks
  // that no tip came up.
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel
               ? QVPopupWindow::m_self->m_contentLabel->text()
               : std::string();
  }
  // Only the level is set; the other player fields keep their message defaults.
  static void AtLevel(int lv) {
    protocol::PlayerSC p;
    p.level = lv;
    QVPlayer::sharedInstance()->SetPlayerData(p);
  }
};

TEST_F(FeatureGates, ModuleFlagsFromTheServerAndTheirPushes) {
  QVFunctionOpen& gates = *QVFunctionOpen::GetInstance();
  // Before any reply the flags are 0, so modules count as open. 14 is the gap in the numbering: it
  // has no flag and stays closed.
  for (int type = 1; type <= 17; ++type) EXPECT_EQ(gates.IsFunctionOpen(type), type != 14) << type;
  // The one flag that starts at 1; the gate does not read it.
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
  // The record never mentioned this field, yet the flag went from 1 to 0: a reply overwrites all
  // flags, not just those it names.
  EXPECT_EQ(gates.m_isOpenShinningExchange, 0);
  EXPECT_EQ(gates.m_isOpenTask, 1);  // follows `dayTask` too
  locked.task = 1;  // not read
  locked.dayTask = 0;
  QVReplyRoutes::Run(6701, QVReplyFrame{6701, 0, protocol::Encode(locked)});
  EXPECT_EQ(gates.m_isOpenTask, 0);
  EXPECT_TRUE(gates.IsFunctionOpen(QVFunctionOpen::E_DAYTASK));
  locked.task = 0;
  locked.dayTask = 1;
  // Locks the daily tasks again, so that the push below has a closed module to open.
  QVReplyRoutes::Run(6701, QVReplyFrame{6701, 0, protocol::Encode(locked)});

  protocol::OpenModuleSC opened;
  // 14 and 99 have no flag and must be skipped without stopping the list; 3 is the daily task
  // module.
  opened.moduleId = {14, 3, 99};
  QVReplyRoutes::Run(6702, QVReplyFrame{6702, 0, protocol::Encode(opened)});
  EXPECT_TRUE(gates.IsFunctionOpen(QVFunctionOpen::E_DAYTASK));
  // Still locked by the last record, since the push did not name it.
  EXPECT_FALSE(gates.IsFunctionOpen(QVFunctionOpen::E_ACHTASK));

  // A body that does not decode changes nothing.
  QVReplyRoutes::Run(6701, QVReplyFrame{6701, 0, std::string("\xff\xff\xff", 3)});
  // The achievement lock serves as the witness: had the broken body been applied as an empty
  // record, this module would now be open.
  EXPECT_FALSE(gates.IsFunctionOpen(QVFunctionOpen::E_ACHTASK));
}

// Every module of the server's record by its own flag: locking one field
// closes exactly its module, and the push that names it opens it again.
TEST_F(FeatureGates, EachModuleFollowsItsOwnFlag) {
  QVFunctionOpen& gates = *QVFunctionOpen::GetInstance();
  QVFunctionOpen::InstallReplyRoutes();
  using F = QVFunctionOpen;
  using M = protocol::GetModuleInfoSC;
  // Pairs each module that has a flag with the reply field that locks it, sixteen in all. A module
  // added to ModuleFlag needs a row here.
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
    // A fresh record for each row, so exactly one field is locked; applying it also clears
    // whatever the previous row left.
    M locked;
    locked.*field = 1;
    QVReplyRoutes::Run(6701, QVReplyFrame{6701, 0, protocol::Encode(locked)});
    // Checks all modules, not only the locked one, so two flags swapped in ModuleFlag or in the
    // reply mapping show up.
    for (const auto& row : rows)
      EXPECT_EQ(gates.IsFunctionOpen(row.first), row.first != type) << type << " / " << row.first;
    // The push names only this module, so its flag must be the one cleared.
    protocol::OpenModuleSC opened;
    opened.moduleId = {type};
    QVReplyRoutes::Run(6702, QVReplyFrame{6702, 0, protocol::Encode(opened)});
    EXPECT_TRUE(gates.IsFunctionOpen(type)) << type;
  }
}

// Each field of the module reply closes exactly the flags it sets; `guild`,
// `task` and `chat` close none.
TEST_F(FeatureGates, EachModuleReplyFieldSetsItsOwnFlags) {
  using Reply = protocol::GetModuleInfoSC;
  using F = int32_t QVFunctionOpen::*;
  // Reads the members directly instead of asking the gate, because many of them, such as the
  // bastion or the shop, have no module number that ModuleFlag knows. The names label the flags in
  // the expected sets below.
  const std::vector<std::pair<const char*, F>> flags = {
      {"bastion", &QVFunctionOpen::m_isOpenBastion},
      {"smithy", &QVFunctionOpen::m_isOpenSmithy},
      {"school", &QVFunctionOpen::m_isOpenSchool},
      {"arena", &QVFunctionOpen::m_isOpenArena},
      {"temple", &QVFunctionOpen::m_isOpenTemple},
      {"mshop", &QVFunctionOpen::m_isOpenMshop},
      {"mine", &QVFunctionOpen::m_isOpenMine},
      {"trade", &QVFunctionOpen::m_isOpenTrade},
      {"tower", &QVFunctionOpen::m_isOpenTower},
      {"player", &QVFunctionOpen::m_isOpenPlayer},
      {"packsack", &QVFunctionOpen::m_isOpenPacksack},
      {"task", &QVFunctionOpen::m_isOpenTask},
      {"friend", &QVFunctionOpen::m_isOpenFriend},
      {"guild", &QVFunctionOpen::m_isOpenGuild},
      {"shop", &QVFunctionOpen::m_isOpenShop},
      {"speedup", &QVFunctionOpen::m_isOpenSpeedup},
      {"cloister", &QVFunctionOpen::m_isOpenDargonCloister},
      {"double", &QVFunctionOpen::m_isOpenDoubleSpeed},
      {"start", &QVFunctionOpen::m_isOpenStart},
      {"triple", &QVFunctionOpen::m_isOpenThreeSpeed},
      {"plunder", &QVFunctionOpen::m_isOpenPlunderWar},
      {"training", &QVFunctionOpen::m_isOpenTraining},
      {"achievement", &QVFunctionOpen::m_isOpenAchTask},
      {"daily", &QVFunctionOpen::m_isOpenDayTask},
      {"social", &QVFunctionOpen::m_isOpenVxFriend},
      {"hunting", &QVFunctionOpen::m_isOpenHunting},
      {"king", &QVFunctionOpen::m_isOpenKing},
      {"centre", &QVFunctionOpen::m_isOpenBattleCenter},
      {"pvp", &QVFunctionOpen::m_isOpenPvp},
      {"vxshop", &QVFunctionOpen::m_isOpenVxShop},
      {"fixed", &QVFunctionOpen::m_isOpenFixedExchange},
      {"flicker", &QVFunctionOpen::m_isOpenFlickerExchange},
      {"wonder", &QVFunctionOpen::m_isOpenWonderExchange},
      {"egg", &QVFunctionOpen::m_isOpenCapsuleEgg},
      {"bounty", &QVFunctionOpen::m_isOpenBountyMission},
      {"champion", &QVFunctionOpen::m_isOpenChampionRoad},
      {"shining", &QVFunctionOpen::m_isOpenShinningExchange},
  };
  // Hides the Row helper above within this test. `field` is the reply's name and serves the trace
  // only, while `closed` holds names from the flag list. The two differ in places: reply field
  // `speedup` closes the flag "double", and `auto` closes "speedup".
  struct Row {
    const char* field;
    std::function<void(Reply&)> set;
    std::set<std::string> closed;
  };
  // Two fields close a pair of flags, `arena` and `dayTask`. The last three rows expect an empty
  // set, which shows that those fields are ignored.
  const std::vector<Row> rows = {
      {"bastion", [](Reply& r) { r.bastion = 1; }, {"bastion"}},
      {"smithy", [](Reply& r) { r.smithy = 1; }, {"smithy"}},
      {"school", [](Reply& r) { r.school = 1; }, {"school"}},
      {"arena", [](Reply& r) { r.arena = 1; }, {"arena", "centre"}},
      {"temple", [](Reply& r) { r.temple = 1; }, {"temple"}},
      {"mshop", [](Reply& r) { r.mshop = 1; }, {"mshop"}},
      {"mine", [](Reply& r) { r.mine = 1; }, {"mine"}},
      {"trade", [](Reply& r) { r.trade = 1; }, {"trade"}},
      {"tower", [](Reply& r) { r.tower = 1; }, {"tower"}},
      {"player", [](Reply& r) { r.player = 1; }, {"player"}},
      {"packsack", [](Reply& r) { r.packsack = 1; }, {"packsack"}},
      {"dayTask", [](Reply& r) { r.dayTask = 1; }, {"task", "daily"}},
      {"friend", [](Reply& r) { r.friend_ = 1; }, {"friend"}},
      {"alliance", [](Reply& r) { r.alliance = 1; }, {"guild"}},
      {"shop", [](Reply& r) { r.shop = 1; }, {"shop"}},
      {"auto", [](Reply& r) { r.auto_ = 1; }, {"speedup"}},
      {"lhl", [](Reply& r) { r.lhl = 1; }, {"cloister"}},
      {"speedup", [](Reply& r) { r.speedup = 1; }, {"double"}},
      {"xg12", [](Reply& r) { r.xg12 = 1; }, {"start"}},
      {"speedup2", [](Reply& r) { r.speedup2 = 1; }, {"triple"}},
      {"ldz", [](Reply& r) { r.ldz = 1; }, {"plunder"}},
      {"training", [](Reply& r) { r.training = 1; }, {"training"}},
      {"achievement", [](Reply& r) { r.achievement = 1; }, {"achievement"}},
      {"social", [](Reply& r) { r.social = 1; }, {"social"}},
      {"hunting", [](Reply& r) { r.hunting = 1; }, {"hunting"}},
      {"boss", [](Reply& r) { r.boss = 1; }, {"king"}},
      {"allianceCompetitive", [](Reply& r) { r.allianceCompetitive = 1; }, {"pvp"}},
      {"friendlyShop", [](Reply& r) { r.friendlyShop = 1; }, {"vxshop"}},
      {"staticExchange", [](Reply& r) { r.staticExchange = 1; }, {"fixed"}},
      {"shiningExchange", [](Reply& r) { r.shiningExchange = 1; }, {"flicker"}},
      {"miracleExchagne", [](Reply& r) { r.miracleExchagne = 1; }, {"wonder"}},
      {"summon", [](Reply& r) { r.summon = 1; }, {"egg"}},
      {"optionalTask", [](Reply& r) { r.optionalTask = 1; }, {"bounty"}},
      {"champion", [](Reply& r) { r.champion = 1; }, {"champion"}},
      {"blinkExchagne", [](Reply& r) { r.blinkExchagne = 1; }, {"shining"}},
      {"guild", [](Reply& r) { r.guild = 1; }, {}},
      {"task", [](Reply& r) { r.task = 1; }, {}},
      {"chat", [](Reply& r) { r.chat = 1; }, {}},
  };
  QVFunctionOpen::InstallReplyRoutes();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.field);
    Reply reply;
    row.set(reply);
    // Also clears the flag that starts at 1, so "shining" turns up only in the row for its own
    // field.
    QVReplyRoutes::Run(6701, QVReplyFrame{6701, 0, protocol::Encode(reply)});
    std::set<std::string> closed;
    for (const auto& [name, flag] : flags)
      if (QVFunctionOpen::GetInstance()->*flag != 0) closed.insert(name);
    // Comparing whole sets catches a flag closed by mistake as well as one that stayed open.
    EXPECT_EQ(closed, row.closed);
  }
}

TEST_F(FeatureGates, LevelGatedTypesAndTheTip) {
  // Type 21 is gated by level, while 1004 is a building type with neither a flag nor a level rule;
  // its row only supplies the tip's text.
  QVFunctionOpenDataMgr::GetInstance()->SetFunctionSystemList({Row(21, 10, 1, "Bonds"), Row(1004, 3, 2, "Arena")});
  QVFunctionOpen& gates = *QVFunctionOpen::GetInstance();
  // One level short of the row's 10, so the gate is closed and the tip appears.
  AtLevel(9);
  EXPECT_FALSE(gates.IsCheckFunctionOpen(QVFunctionOpen::E_FETTER, true));
  EXPECT_EQ(Popup(), "Bonds opens at level 10");
  EXPECT_TRUE(gates.IsCheckFunctionOpen(QVFunctionOpen::E_SHINNING_EXCHANGE, true));  // no row: open
  AtLevel(10);
  // The old popup has to go at once; otherwise Popup() would still return the first tip and the
  // check for no tip would fail.
  if (QVPopupWindow::m_self) engine::DestroyImmediate(QVPopupWindow::m_self->gameObject());
  EXPECT_TRUE(gates.IsCheckFunctionOpen(QVFunctionOpen::E_FETTER, true));
  EXPECT_EQ(Popup(), "");
  // Building types never open, whatever the level.
  AtLevel(50);
  EXPECT_FALSE(gates.IsCheckFunctionOpen(QVFunctionOpen::E_ARENA, true));
  // The tip quotes the row's level 3 although the player is at 50, since the level is not compared
  // for this type.
  EXPECT_EQ(Popup(), "Arena opens at level 3");
  // 210 is the system id Row gave type 21, which is open at level 50 because its row asks for 10.
  EXPECT_TRUE(gates.IsSystemActive(210));
  // No row has this id, so no type above 0 leads to an open gate.
  EXPECT_FALSE(gates.IsSystemActive(999));
}

TEST_F(FeatureGates, NextUnlocksByLevel) {
  QVFunctionOpenDataMgr& table = *QVFunctionOpenDataMgr::GetInstance();
  // Given out of level order on purpose: the levels are 20, 5 and 10, so the sort has something to
  // move.
  table.SetFunctionSystemList({Row(30, 20, 3), Row(11, 5, 1), Row(20, 10, 2)});
  using Types = std::optional<std::vector<int>>;
  // At level 12 the rows for 5 and 10 are behind the player, and the next unlock is type 30 at
  // level 20.
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(12), Types(std::vector<int>{30}));
  // The query sorted the rows by level in place.
  EXPECT_EQ(table.m_functionSystemList.front().m_systemType, 11);
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(3), Types(std::vector<int>{11}));
  // A row at the player's own level counts as unlocked, so level 5 moves on to type 20 at level
  // 10.
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(5), Types(std::vector<int>{20}));
  // At the highest row's level the answer is an empty list, and beyond it there is none at all.
  // Callers have to handle both.
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(20), Types(std::vector<int>{}));
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(25), std::nullopt);
  // This -1 is what makes the level gate open for a type without a row.
  EXPECT_EQ(table.GetOpenFunctionLv(99), -1);
  EXPECT_EQ(table.GetOpenBuildingName(99), std::nullopt);

  // Rows of one level keep their order through the sort.
  table.SetFunctionSystemList({Row(40, 8, 2), Row(12, 5, 1), Row(13, 5, 1)});
  // At level 5 both rows of order 1 are unlocked, which leaves order 2, the row for level 8.
  EXPECT_EQ(table.GetminOpenOder(5), 2);
  // Both rows unlock at level 5 and come back in the order they were given.
  EXPECT_EQ(table.GetFunctionOpenTypeList(5), (std::vector<int>{12, 13}));
}

TEST_F(FeatureGates, FeatureTableLoadsFromItsTextTable) {
  QVFileUtils::SetTableKeys(QVTableKeys());
  // The data path is shared by the process, so it is cleared right after the load and later tests
  // do not inherit it.
  QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
  QVFunctionOpen::LoadFunctionOpenData();
  QVAppManager::mStaDataPath.clear();
  const auto& rows = QVFunctionOpenDataMgr::GetInstance()->m_functionSystemList;
  // An assertion that ends the test, because the lines below index rows that a failed load would
  // not have.
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0].m_systemName, "Adventure");
  EXPECT_EQ(rows[2].m_activeAccountLv, 3);
  EXPECT_EQ(rows[2].m_guideId, 101);
  EXPECT_EQ(rows[2].m_activeQuestId, 1001);
  // Its orders skip (101 on), so the row count is no order: at level 6 the
  // next unlock is training at level 8, past level 30 nothing is left.
  auto& table = *QVFunctionOpenDataMgr::GetInstance();
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(6), std::optional<std::vector<int>>(std::vector<int>{4}));
  EXPECT_EQ(table.GetOpenFunctionLv(4), 8);
  // The same edge as in the handmade table: an empty list at the last unlock level, no list one
  // level above it.
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(30), std::optional<std::vector<int>>(std::vector<int>{}));
  EXPECT_EQ(table.GetNextLvFunctionOpenTypeList(31), std::nullopt);
}

// Needs no interface and so does without the fixture, which is why it resets the shared table
// state itself at both ends.
TEST(SwitchedOffFunctions, OpenUntilTheServerListNamesThem) {
  QVFunctionOpenDataMgr::Reset();
  EXPECT_TRUE(QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_RANK));
  // Holds the numbers of switched-off functions. The two functions expected closed are the listed
  // ones, and the third shows that an unlisted one stays open.
  QVFunctionOpenDataMgr::m_unopenBtnList = std::vector<int>{4, 8};
  EXPECT_FALSE(QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_RANK));
  EXPECT_FALSE(QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_AIBEI_PAY));
  EXPECT_TRUE(QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_MONTH_CARD));
  // The list is static and would otherwise keep these functions off for tests that run later.
  QVFunctionOpenDataMgr::Reset();
}

}  // namespace
