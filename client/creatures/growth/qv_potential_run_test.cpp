// The trainer's talent tree on the collection hub's potential tab, against
// the dev server on loopback: the layout from the table, the first reply's
// locks and red tips, the right-hand panel of active, open and locked
// talents, raising a talent to its highest level and a refused raise.

#include "client/creatures/growth/qv_potential_run.h"

#include "client/creatures/growth/growth_test_support.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/core/qv_player_view.h"
#include "client/player/qv_player_record_view.h"
#include "client/ui/qv_ui_system.h"

namespace {

// Spark is the root, Ember and Blaze depend on it, and Frost stands alone behind a higher player
// level.
constexpr int32_t kSpark = 501, kEmber = 502, kBlaze = 503, kFrost = 504;
constexpr int32_t kPoints = QVPotentialRun::kTalentPoint;
constexpr int32_t kGem = 43001;

// Swaps in a small talent table and drives the real page against the dev server, so each test
// checks the layout, the requests and the server's bookkeeping together.
class PotentialRunTest : public GrowthScreenTest {
 protected:
  void SetUp() override {
    GrowthScreenTest::SetUp();
    // The formats carry their arguments visibly, so an expected label such as "Needs Spark at 2"
    // proves that the right values were passed.
    UseTexts({{"ACTIVITY_TITLE_678", "Opens at {0}"},
              {"ACTIVITY_TITLE_683", "Highest level"},
              {"ACTIVITY_TITLE_688", "Needs level {0}"},
              {"ACTIVITY_TITLE_689", "Needs {0} at {1}"}});
    auto property = std::make_shared<LocalDataProto::QVPropertyInfo>();
    auto node = [&](int32_t id, const char* name, int32_t x, int32_t y, int32_t max, int32_t unlock, int32_t front,
                    int32_t frontLv) {
      auto& r = property->m_PlayerSkillSysList.emplace_back();
      r.m_playerSkillId = id;
      r.m_playerSkillName = name;
      r.m_playerSkillDescribe = std::string(name) + " sharpens the team";
      r.m_skillPosition_X = x;
      r.m_skillPosition_Y = y;
      r.m_playerSkillMax = max;
      r.m_SkillUnlockLv = unlock;
      r.m_frontSkillId = front;
      r.m_frontSkillLv = frontLv;
    };
    // Arguments after the name are column, row, highest level, player level needed, prerequisite
    // id and the grade it must have.
    node(kSpark, "Spark", 1, 1, 3, 10, 0, 0);
    node(kEmber, "Ember", 2, 2, 2, 10, kSpark, 1);
    node(kBlaze, "Blaze", 1, 3, 1, 10, kSpark, 2);  // two rows below its prerequisite
    // Level 30 is above the 20 that OpenPage sets, so Frost stays locked by player level alone.
    node(kFrost, "Frost", 3, 1, 1, 30, 0, 0);
    auto level = [&](int32_t id, int32_t lv, const char* ids, const char* nums, const char* effect) {
      auto& r = property->m_PlayerSkillList.emplace_back();
      r.m_playerSkillId = id;
      r.m_playerSkillLv = lv;
      r.m_consumePropId = ids;
      r.m_consumePropNum = nums;
      r.m_updataDescribe = effect;
    };
    const std::string pointsAndGem = std::to_string(kPoints) + ";" + std::to_string(kGem);
    // Leaving level 1 costs 2 points and 1 gem, and leaving level 2 costs 3 points; level 3 is the
    // highest and has no price.
    level(kSpark, 1, pointsAndGem.c_str(), "2;1", "Power +1%");
    level(kSpark, 2, std::to_string(kPoints).c_str(), "3", "Power +2%");
    level(kSpark, 3, "", "", "Power +3%");
    // Nine points is more than the five in the backpack, so Ember can be activated but not raised.
    level(kEmber, 1, std::to_string(kPoints).c_str(), "9", "Speed +1%");
    level(kBlaze, 1, "", "", "Attack +1%");
    level(kFrost, 1, "", "", "Guard +1%");
    // Copies the current table set and replaces one table, leaving the others available to the
    // rest of the hub.
    auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
    tables->m_QVPropertyInfo = property;
    QVUIConfigTables::SetCurrent(tables);
    QVPlayerView::Install(&QVPlayerRecordView::Instance());  // the backpack counts
    QVUISystem::Instance()->m_bResp = true;
    QVUISystem::Instance()->m_PotentialRed = true;
    AnyItemRow();
  }
  // The tables, player view, red points and item counts are shared by the whole process, so each
  // is put back here before the base fixture shuts down.
  void TearDown() override {
    QVUIConfigTables::SetCurrent(nullptr);
    QVPlayerView::Install(nullptr);
    QVUISystem::Instance()->m_bResp = QVUISystem::Instance()->m_PotentialRed = false;
    QVSetRedPoint::Release();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    GrowthScreenTest::TearDown();
  }
  // Logs in, opens the hub on its potential tab and waits for the records.
  QVPotentialRun* OpenPage(std::vector<protocol::Talent> records = {Record(kSpark, 1)}) {
    // The account has to be edited before the login below, which is when the client loads it.
    dev_.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      acc.train.trainerTalents = records;
      // The server charges from its own price list, which has to match the costs in the client
      // table above. Five points and one gem pay for exactly two raises of Spark: 2 + 3 points.
      acc.train.talentCosts = {{{kSpark, 1}, {{kPoints, 2}, {kGem, 1}}}, {{kSpark, 2}, {{kPoints, 3}}}};
      acc.game.backpack = {testkit::DevItem(kPoints, 5), testkit::DevItem(kGem, 1)};
    });
    StartAndLoadPlayer();
    // Set after the login has loaded the player. Level 20 satisfies the talents that need 10 and
    // not the one that needs 30.
    QVPlayer::sharedInstance()->SetLv(20);
    QVFunCollectWin* hub = QVFunCollectWin::CreateWinByCharacter();
    if (!hub) return nullptr;
    engine::Engine::RunFrame();
    Tap(hub->Tab(FunCollectTypeBtns::FUNCOLLECT_TYPE_POTENTIAL)->gameObject());
    auto* page = hub->m_potentialWindow ? hub->m_potentialWindow->GetComponent<QVPotentialRun>() : nullptr;
    // Waits for the record list, so a test that gets a page can check locks and tips at once; null
    // means the page or its reply did not come.
    if (!page || !Replied(22003)) return nullptr;
    return page;
  }
  static protocol::Talent Record(int32_t id, int32_t grade) {
    protocol::Talent t;
    t.skillId = id;
    t.grade = grade;
    return t;
  }
  // Throws for an id that got no node, so a missing node cannot pass unnoticed.
  static engine::GameObject* Node(QVPotentialRun* p, int32_t id) { return p->m_DicObj.at(id).Get(); }
  static std::string Text(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root->Find(path);
    auto* l = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    // The question mark tells a missing label apart from one that is merely empty.
    return l ? l->text() : "?";
  }
  // Reads the object's own flag and gives false for a missing child as well.
  static bool On(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root->Find(path);
    return go && go->activeSelf();
  }
  static std::vector<std::string> CostNums(QVPotentialRun* p) {
    std::vector<std::string> out;
    // A hidden cell reads "-" and a visible one without a cost reads "", so the tests can tell the
    // two apart.
    for (auto& c : p->m_itemObjList) out.push_back(c->activeSelf() ? Text(c.Get(), "Num") : "-");
    return out;
  }
  static std::vector<std::string> Buttons(QVPotentialRun* p) {
    std::vector<std::string> out;
    for (auto* b : {&p->m_lvBtn, &p->m_NoLvBtn, &p->m_activeBtn, &p->m_noActiveBtn})
      if ((*b)->activeSelf()) out.push_back((*b)->name());
    return out;
  }
};

// Spark is held at 1, which meets Ember's prerequisite but not Blaze's, and Frost fails on player
// level. The four nodes so cover held, open and both kinds of locked.
TEST_F(PotentialRunTest, TheTreeIsLaidOutFromTheTableAndTheFirstReplyOpensWhatCanBeOpened) {
  QVPotentialRun* p = OpenPage();
  ASSERT_NE(p, nullptr);
  const struct {
    int32_t id;
    engine::Vector3 at;
    int line;  // 0: no link drawn
    bool locked, red;
    std::string lv;
  } nodes[] = {
      {kSpark, {-50, 0, 0}, 0, false, true, "1/3"},
      {kEmber, {170, -150, 0}, 110, false, true, "0/2"},
      {kBlaze, {-50, -300, 0}, 260, true, false, "Opens at 10"},
      {kFrost, {390, 0, 0}, 0, true, false, "Opens at 30"},
  };
  for (const auto& n : nodes) {
    SCOPED_TRACE(n.id);
    engine::GameObject* node = Node(p, n.id);
    EXPECT_EQ(node->transform().localPosition, n.at);
    EXPECT_EQ(On(node, "Line"), n.line != 0);
    if (n.line) {
      EXPECT_EQ(node->Find("Line")->GetComponent<uikit::UIWidget>()->width, n.line);
    }
    EXPECT_EQ(On(node, "Lock"), n.locked);
    EXPECT_EQ(On(node, "RedTip"), n.red);
    EXPECT_EQ(Text(node, "Lv"), n.lv);
  }
  engine::GameObject* content = Node(p, kSpark)->parent();
  auto* box = content->GetComponent<uikit::BoxCollider>();
  // Three rows span 2 * 150 = 300, which gives the centre -150 - 20 = -170 and the height 300 +
  // 100 = 400.
  EXPECT_EQ(box->center, (engine::Vector3{170, -170, 0}));
  EXPECT_EQ(box->size, (engine::Vector3{600, 400, 1}));
  EXPECT_EQ(p->m_tianFuNum->text(), "5");
  EXPECT_EQ(p->m_nowSkillId, kSpark);
  EXPECT_EQ(p->m_skillName->text(), "Spark(1/3)");
  EXPECT_EQ(Buttons(p), std::vector<std::string>{"LvBtn"});
  EXPECT_EQ(p->m_skillNowShow->text(), "Power +1%");
  EXPECT_EQ(p->m_skillNextShow->text(), "Power +2%");
  // Spark's first level has two costs, so the third cell is visible but empty.
  EXPECT_EQ(CostNums(p), (std::vector<std::string>{"2", "1", ""}));
}

// Taps each talent that is not held. Blaze lacks its prerequisite, Frost has none and names only
// the level, and Ember is open and offers activation.
TEST_F(PotentialRunTest, ALockedTalentNamesItsLevelAndPrerequisite) {
  QVPotentialRun* p = OpenPage();
  ASSERT_NE(p, nullptr);
  const struct {
    int32_t id;
    std::vector<std::string> buttons;
    std::string name, tip, activation;
  } cases[] = {
      {kBlaze, {"NoActiveBtn"}, "Blaze(0/1)", "Needs level 10\nNeeds Spark at 2", "Attack +1%"},
      {kFrost, {"NoActiveBtn"}, "Frost(0/1)", "Needs level 30", "Guard +1%"},
      {kEmber, {"ActiveBtn"}, "Ember(0/2)", "", "Speed +1%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tap(Node(p, c.id));
    EXPECT_EQ(p->m_nowSkillId, c.id);
    EXPECT_EQ(Buttons(p), c.buttons);
    EXPECT_EQ(p->m_skillName->text(), c.name);
    // Ember shows no locked button, so there is no tip to compare.
    if (!c.tip.empty()) {
      EXPECT_EQ(Text(p->m_noActiveBtn.Get(), "Tip"), c.tip);
    }
    EXPECT_EQ(p->m_skillActiveShow->text(), c.activation);
    EXPECT_EQ(CostNums(p), (std::vector<std::string>{"-", "-", "-"})) << "no costs before activation";
    EXPECT_FALSE(p->m_desObjList[0]->activeSelf());
    EXPECT_TRUE(p->m_desObjList[2]->activeSelf());
  }
}

// Follows Spark from 1 to 3 with one refused request first. The refusal has to leave the label at
// 1/3 and the page ready for the next tap.
TEST_F(PotentialRunTest, RaisingATalentSpendsItsItemsUntilItsHighestLevelAndARefusalChangesNothing) {
  QVPotentialRun* p = OpenPage();
  ASSERT_NE(p, nullptr);
  dev_.RefuseNext(22003, "The talent hall is closed.");
  Tap(p->m_lvBtn.Get());
  ASSERT_TRUE(Replied(22003));
  // The page refreshes one frame after the reply, so the checks need this frame to have run.
  engine::Engine::RunFrame();
  EXPECT_EQ(Popup(), "The talent hall is closed.");
  EXPECT_EQ(Text(Node(p, kSpark), "Lv"), "1/3");

  Tap(p->m_lvBtn.Get());
  ASSERT_TRUE(Replied(22003));
  engine::Engine::RunFrame();
  EXPECT_EQ(Text(Node(p, kSpark), "Lv"), "2/3");
  EXPECT_TRUE(On(Node(p, kSpark), "Effect"));
  // Five held minus the two that level 1 costs; the gem goes with them.
  EXPECT_EQ(p->m_tianFuNum->text(), "3") << "two points spent";
  EXPECT_FALSE(On(Node(p, kBlaze), "Lock")) << "its prerequisite reached level 2";
  EXPECT_EQ(p->m_skillNextShow->text(), "Power +3%");
  // Level 2 has a single cost, so the gem's cell from level 1 must have been emptied.
  EXPECT_EQ(CostNums(p), (std::vector<std::string>{"3", "", ""})) << "no cell keeps the earlier level's cost";

  Tap(p->m_lvBtn.Get());
  ASSERT_TRUE(Replied(22003));
  engine::Engine::RunFrame();
  EXPECT_EQ(Text(Node(p, kSpark), "Lv"), "3/3");
  EXPECT_EQ(Buttons(p), std::vector<std::string>{"NoLvBtn"});
  EXPECT_EQ(p->m_skillNextShow->text(), "Highest level");
  // At the highest level every cell reads "0", including those that had no cost before.
  EXPECT_EQ(CostNums(p), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_FALSE(On(Node(p, kSpark), "RedTip"));
  EXPECT_TRUE(p->m_skillRed.empty());
  EXPECT_FALSE(QVUISystem::Instance()->m_PotentialRed) << "nothing left to raise";
  EXPECT_EQ(QVCombatPowerUpdateWindow::m_self, nullptr) << "the team's power did not change";
  const auto sent = Sent<protocol::TalentsCS>(22003);
  // One request for the list, the refused raise and the two that succeeded.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].skillId, 0);
  EXPECT_EQ(sent[3].skillId, kSpark);
  const auto acc = dev_.Account(kAccount);
  // Both raises were charged on the server: 5 - 2 - 3 points and 1 - 1 gem.
  EXPECT_EQ(acc->game.Count(kPoints), 0);
  EXPECT_EQ(acc->game.Count(kGem), 0);
}

// Covers BackSkillUIData: Ember is held but too dear until more points arrive, and only the gold
// message makes the page look again.
TEST_F(PotentialRunTest, AfterAGoldPurchaseNewlyRaisableTalentsLightUpAndMarkThePotentialTab) {
  QVUISystem::Instance()->m_PotentialRed = false;
  // Below the sample talent table's first level the server sends no potential dot.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.level = 9; });
  QVPotentialRun* p = OpenPage({Record(kSpark, 1), Record(kEmber, 1)});
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(On(Node(p, kEmber), "RedTip")) << "nine points needed, five held";
  EXPECT_EQ(p->m_skillRed, std::vector<int32_t>{kSpark});
  // No potential dot exists yet, so the one found at the end was set by the purchase handler.
  EXPECT_EQ(QVSetRedPoint::GetInstance()->RedPoint.count(RenPointStyle::E_REDPOINT_POTENTIA), 0u);

  // These five points join the five already held, and ten covers Ember's price of nine. The tips
  // change only with the broadcast that follows.
  QVItemDataMgr::SharedInstance()->UpdatePbItemList({testkit::DevItem(kPoints, 5)});
  events::Messenger::Broadcast<bool>(QVMacro::BUY_GOLD_OVER, true);
  EXPECT_TRUE(On(Node(p, kEmber), "RedTip"));
  // Spark was lit already and must not be listed twice; Ember is the new entry that brings up the
  // dot on the tab.
  EXPECT_EQ(p->m_skillRed, (std::vector<int32_t>{kSpark, kEmber}));
  engine::GameObject* dot = QVSetRedPoint::GetInstance()->RedPoint[RenPointStyle::E_REDPOINT_POTENTIA].Get();
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->parent()->name(), "FUNCOLLECT_TYPE_POTENTIAL");
}

}  // namespace
