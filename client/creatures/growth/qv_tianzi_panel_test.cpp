// The aptitude panel against the dev server on loopback: the value texts,
// opening a slot, position locks with at least one slot left free, refining
// with the locked positions and taking the refined values over.

#include "client/creatures/growth/qv_tianzi_panel.h"

#include <gtest/gtest.h>

#include "client/creatures/growth/growth_test_support.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "platform/uikit/inspect.h"

namespace {

constexpr int64_t kPet = 80011;
// The item the sample prices ask for beside gold, three for opening the fourth position and one
// for a refine with one lock.
constexpr int32_t kLockToken = 140002;

// Builds a slot as the server stores it. The level is five per position, so position 4 asks for
// level 20, the level of the card the first fixture creates. A closed slot keeps its value fields
// at their defaults.
protocol::PetTalent Slot(int32_t pos, bool open, float value = 1.02f) {
  protocol::PetTalent t;
  t.pos = pos;
  // The flag reads the other way round from its name: true marks an open slot, just as the m_lock
  // object is the look of an open row.
  t.locked = open;
  t.unlockLv = pos * 5;
  if (open) {
    t.addType = 2;
    t.valueType = 1;
    t.value = value;
    t.lvShow = "B";
  }
  return t;
}

// Rates are stored as factors, so 1.05 with value type 1 reads +5.00%, and a factor of exactly 1
// or a flat amount of 0 gives an empty text. Kind 16 is the exception and shows a flat 0. Kind 14
// has two forms: with no second value the first is the rate (1.1 gives 10%), otherwise the first
// picks the bond's name (3 gives fire) and the second is the rate (1.2 gives 20%). In the last
// case the grade's own bracket is escaped, so it can't open a colour tag.
TEST(TianziValueShow, FollowsTheKindsTable) {
  uikit::Localization::Set("test", {{"EQUIPMENT_STYLE_2", "Attack"},
                                    {"EQUIPMENT_STYLE_1", "HP"},
                                    {"ACTIVITY_TITLE_1179", "Bond {0}"},
                                    {"FETTER_TYPE_EX_TZ_0", "none"},
                                    {"FETTER_TYPE_EX_TZ_3", "fire"},
                                    {"ACTIVITY_TITLE_1261", "Luck"},
                                    {"ACTIVITY_TITLE_1262", "Crit"}});
  uikit::Localization::set_language("test");
  const struct {
    int32_t addType;
    float value;
    int32_t valueType;
    float value2;
    const char* lv;
    std::string text;
  } cases[] = {
      {2, 1.05f, 1, 0.0f, "", "Attack[4AFF02FF]+5.00%[-][FF0000FF][-]"},
      {2, 1.05f, 1, 0.0f, "S", "Attack[4AFF02FF]+5.00%[-][FF0000FF]S[-]"},
      {1, 120.0f, 0, 0.0f, "A", "HP[4AFF02FF]+120[-][FF0000FF]A[-]"},
      {1, 0.0f, 0, 0.0f, "A", ""},    // no flat amount
      {2, 1.0f, 1, 0.0f, "A", ""},    // no rate
      {14, 1.1f, 1, 0.0f, "", "Bond none[4AFF02FF]+10.00%[-][FF0000FF][-]"},
      {14, 3.0f, 1, 1.2f, "", "Bond fire[4AFF02FF]+20.00%[-][FF0000FF][-]"},
      {16, 0.0f, 0, 0.0f, "", "Luck[4AFF02FF]+0[-][FF0000FF][-]"},  // even 0
      {19, 1.25f, 1, 0.0f, "", "Crit[4AFF02FF]+25.00%[-][FF0000FF][-]"},
      {16, 1.5f, 1, 0.0f, "", ""},
      {7, 1.5f, 1, 0.0f, "", ""},
      {2, 1.05f, 1, 0.0f, "[FF0000]X", "Attack[4AFF02FF]+5.00%[-][FF0000FF][[]FF0000]X[-]"},
  };
  // EXPECT rather than ASSERT lets the remaining cases run after a mismatch and makes sure the
  // texts below are still reset. The kind and value in the message tell which case failed.
  for (const auto& c : cases)
    EXPECT_EQ(QvTianziRowParts::GetValueShow(c.addType, c.value, c.valueType, c.value2, c.lv), c.text) << c.addType << " " << c.value;
  uikit::Localization::Reset();
}

// Aptitude screens: the replace button and its dialog, answered by the server.
class AptitudeScreenTest : public GrowthScreenTest {
 protected:
  // Returns false when the dialog never shows up or the slot list does not come, so callers wrap
  // it in ASSERT_TRUE. It needs a refined result to be waiting, since without one the button gives
  // a popup and no dialog.
  bool ReplaceThroughTheDialog(QVTianziPanel* panel) {
    Tap(panel->m_slimTianZiChangeBtn.Get());
    // Each poll runs a frame before it looks, because the dialog can't appear while the engine
    // stands still.
    if (!testkit::PollUntil([&] {
          engine::Engine::RunFrame();
          return QueryConfirm() != nullptr;
        }))
      return false;
    Tap(QueryConfirm());
    // A replace that works is answered by the slot list, not under the id of its own request.
    return Replied(266020);
  }
};

class TianziPanelTest : public AptitudeScreenTest {
 protected:
  // The order matters: tables and account are in place before the login, and the panel is made
  // after it. An ASSERT that fails in here makes the test body be skipped, so the tests may use
  // panel_ without a check of their own.
  void SetUp() override {
    GrowthScreenTest::SetUp();
    UseTexts({{"ACTIVITY_TITLE_1258", "Open an aptitude first."},
              {"ACTIVITY_TITLE_1256", "Nothing to take over."},
              {"EQUIPMENT_STYLE_2", "Attack"}, {"ACTIVITY_TITLE_1253", "Now {0}"},
              {"TIANZI_NOW", "Now {0}"}, {"TIANZI_ROLLED", "Rolled {0}"}});
    auto tables = std::make_shared<QVUIConfigTables>();
    auto send = std::make_shared<LocalDataProto::QVSendInfo>();
    // Places 1 and 3 are filled and place 2 is left out, so the cost list has to step over a gap.
    // These items serve the display; what the server takes comes from the sample table.
    auto& unlock = send->m_TianZiUnlockList.emplace_back();
    unlock.m_talentPosition = 4;
    unlock.m_unlockItem_1 = 9001;
    unlock.m_unlockItemNum_1 = 3;
    unlock.m_unlockItem_3 = 9002;
    unlock.m_unlockItemNum_3 = 1;
    // The row for three open slots with two of them locked, the state the lock test brings the
    // panel into. Its only item sits in the second place, so again the first one is empty.
    auto& cost = send->m_TianZiCostList.emplace_back();
    cost.m_talentNum = 3;
    cost.m_lockTalentNum = 2;
    cost.m_costItem_2 = 9003;
    cost.m_costItemNum_2 = 7;
    tables->m_QVSendInfo = send;
    QVUIConfigTables::SetCurrent(tables);
    AnyItemRow();
    // Position 25 lies past the last one the panel lists, 19. It makes the count of open slots
    // differ from the number of open rows: four against three.
    dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
      acc.game.creatures = {MakeCard(kPet, 1001, 20)};  // at the level of the fourth slot
      acc.train.talents[kPet] = {Slot(1, true), Slot(2, true, 1.03f), Slot(3, true, 1.04f), Slot(4, false),
                                 Slot(25, true)};
      // Opening the fourth costs 20000 gold and three lock tokens by the sample table.
      acc.game.gold = 25000;
      acc.game.backpack.push_back(testkit::DevItem(kLockToken, 3));
    });
    StartAndLogIn();
    protocol::Card card = MakeCard(kPet, 1001, 20);
    panel_ = QVTianziPanel::Instantiate(engine::GameObject::Create("ShowPanel"));
    ASSERT_NE(panel_, nullptr);
    panel_->CreatWindow(&card);
    ASSERT_TRUE(Replied(266020));
  }
  // The current tables are shared by the whole process, so an empty set replaces this fixture's
  // before the next test starts.
  void TearDown() override {
    QVUIConfigTables::SetCurrent(std::make_shared<QVUIConfigTables>());
    GrowthScreenTest::TearDown();
  }

  QVTianziPanel* panel_ = nullptr;
};

TEST_F(TianziPanelTest, TheBaseViewListsPositionsOneToNineteenAndOpensAClosedOne) {
  ASSERT_EQ(panel_->m_tzSanObj.size(), 19u);
  EXPECT_EQ(panel_->m_nowAllLockTianZiNum, 4) << "position 25 counts but is never shown";
  QvTianziBaseSan* first = panel_->m_tzSanObj.at(1).Get();
  EXPECT_TRUE(first->m_lock->activeSelf());
  // The default value 1.02 reads as +2.00%, and the kind 2 becomes the text for Attack.
  EXPECT_EQ(first->m_lockLeftShow->text(), "Now Attack[4AFF02FF]+2.00%[-][FF0000FF]B[-]");
  QvTianziBaseSan* fourth = panel_->m_tzSanObj.at(4).Get();
  EXPECT_TRUE(fourth->m_unLock->activeSelf());
  EXPECT_FALSE(fourth->m_lock->activeSelf());

  Tap(fourth->gameObject());
  EXPECT_EQ(panel_->m_nowSelectTianZi, 4);
  EXPECT_TRUE(panel_->m_baseTianZiUnLock->activeSelf());
  ASSERT_TRUE(panel_->m_DicObjIcon_.contains(0));
  // The list keeps the order of the places in the row and leaves out the unset second one.
  EXPECT_EQ(QVTianziPanel::CostItems(panel_->m_DicObjIcon_.at(0).Get()),
            (std::vector<std::pair<int32_t, int32_t>>{{9001, 3}, {9002, 1}}));
  // The account holds no slot for position 7, though its row exists and can be tapped. The
  // selection must stay on 4, or the opening below would ask for the wrong position.
  Tap(panel_->m_tzSanObj.at(7)->gameObject());
  EXPECT_EQ(panel_->m_nowSelectTianZi, 4) << "a position without a slot selects nothing";

  Tap(panel_->m_baseTianZiLockBtn.Get());
  ASSERT_TRUE(Replied(266020));
  const auto opened = Sent<protocol::PetTalentUnlockCS>(266021);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].pos, 4);
  // The row pointer was taken before the answer and is read again here, so the test relies on rows
  // being redrawn in place and not rebuilt.
  EXPECT_TRUE(fourth->m_lock->activeSelf());
  EXPECT_TRUE(panel_->m_baseTianZiLock->activeSelf());
  EXPECT_EQ(dev_.Account(kAccount)->game.gold, 5000) << "the server took its price";
}

TEST_F(TianziPanelTest, LocksLeaveOneOpenSlotFreeAndRefineSendsTheLockedPositions) {
  // Three open slots shown: make position 4's slot count by closing 25 first.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.train.talents[kPet].pop_back(); });
  // The edit above changes the server's account alone. Switching the panel off and on makes it
  // fetch the list again, which brings the new count.
  panel_->gameObject()->SetActive(false);
  panel_->gameObject()->SetActive(true);
  ASSERT_TRUE(Replied(266020));
  ASSERT_EQ(panel_->m_nowAllLockTianZiNum, 3);
  Tap(panel_->m_slimTianZiBtn.Get());
  EXPECT_TRUE(panel_->m_slimTianZiPanle->activeSelf());
  EXPECT_FALSE(panel_->m_baseTianZiPanle->activeSelf());
  auto row = [&](int32_t p) { return panel_->m_smlieTzSanObj.at(p).Get(); };
  // The button named m_unLockBtn shows on a free row and takes the lock; m_lockBtn shows on a
  // locked row and gives it back.
  Tap(row(1)->m_unLockBtn.Get());
  Tap(row(3)->m_unLockBtn.Get());
  EXPECT_TRUE(row(3)->m_lockBtn->activeSelf());
  // With 1 and 3 locked out of three open slots, a lock on 2 would leave none free to refine, so
  // it is refused with a popup.
  Tap(row(2)->m_unLockBtn.Get());
  EXPECT_EQ(Popup(), "Open an aptitude first.");
  EXPECT_TRUE(row(2)->m_unLockBtn->activeSelf()) << "the third lock is not taken";
  EXPECT_EQ(panel_->m_lockPos, (std::vector<int32_t>{1, 3}));
  // Three open and two locked now match the cost row of the fixture. The refused third lock must
  // not have moved the price.
  ASSERT_TRUE(panel_->m_smlieObjIcon_.contains(0));
  EXPECT_EQ(QVTianziPanel::CostItems(panel_->m_smlieObjIcon_.at(0).Get()),
            (std::vector<std::pair<int32_t, int32_t>>{{9003, 7}}));

  const std::string before = row(2)->m_lockRightShow->text();
  EXPECT_EQ(before, "");
  Tap(panel_->m_slimTianZiYesBtn.Get());
  EXPECT_EQ(row(2)->m_lockRightShow->text(), before) << "nothing redraws before the slot list";
  ASSERT_TRUE(Replied(266020));
  const auto refined = Sent<protocol::PetTalentRefineCS>(266022);
  ASSERT_EQ(refined.size(), 1u);
  EXPECT_EQ(refined[0].posions, (std::vector<int32_t>{1, 3}));
  // The flag reads false while a refined result is waiting, and the replace further down goes
  // through in that state.
  EXPECT_FALSE(QVTianziPanel::isCanTianZiChange());
  EXPECT_NE(row(2)->m_lockRightShow->text(), "") << "the refined value shows beside the current one";
  EXPECT_EQ(row(1)->m_lockRightShow->text(), "") << "locked positions keep their values";
  EXPECT_TRUE(row(3)->m_lockBtn->activeSelf()) << "the locks stay after a refine";

  // Take the refined values over.
  const std::string refinedText = row(2)->m_lockRightShow->text();
  ASSERT_TRUE(ReplaceThroughTheDialog(panel_));
  EXPECT_EQ(Sent<protocol::PetTalentReplaceCS>(266023).size(), 1u);
  // The two views differ only in their prefix. Cutting the four characters of "Now " and putting
  // "Rolled " in front must give the text that stood on the right before the replace.
  EXPECT_EQ("Rolled " + row(2)->m_lockLeftShow->text().substr(4), refinedText);
  EXPECT_EQ(row(2)->m_lockRightShow->text(), "");
  // The replace used up the waiting result, so this tap ends in a popup and opens no dialog.
  Tap(panel_->m_slimTianZiChangeBtn.Get());
  EXPECT_EQ(Popup(), "Nothing to take over.") << "nothing left to take over";
}

int32_t TeamPower() { return QVTeamsData::SharedInstance()->GetTeamsCombatPower(QVTeamsData::E_TYPE_PVE); }
// Gives the window only while it is on screen. One that was never made and one that is hidden both
// come back as null, so the tests need a single check for no window.
QVCombatPowerUpdateWindow* PowerWindow() {
  return QVCombatPowerUpdateWindow::m_self && QVCombatPowerUpdateWindow::m_self->gameObject()->activeSelf()
             ? QVCombatPowerUpdateWindow::m_self
             : nullptr;
}

// The long-time stock trainer with the sample tables as the client loads
// them: his second creature's opened aptitudes show their values, and the closed
// fourth opens for the sample table's price out of his gold and tokens.
class StockAptitudeTest : public AptitudeScreenTest {
 protected:
  static constexpr int64_t kSecond = 30002;  // his leader keeps his aptitudes closed

  void SetUp() override {
    AptitudeScreenTest::SetUp();
    LoadSampleTables();
    // A failed ASSERT inside a helper leaves that helper only. This check stops the setup here,
    // before later steps work on tables that did not load.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(QVUIConfigTables::LoadElfCenterXmlData());
    QVCharacterDataMgr::SharedInstance()->LoadLocalCharacterData();  // the species rows the power needs
    itemView_.itemInfo = [](int32_t id) { return QVItemDataMgr::GetLocalItemInfo(id); };
    StartAndLoadPlayer("morwick", "not-a-real-pw-3");
  }
  void TearDown() override {
    QVUIConfigTables::SetCurrent(std::make_shared<QVUIConfigTables>());
    QVItemDataMgr::SharedInstance()->ResetForTest();
    UnloadSampleTables();
    GrowthScreenTest::TearDown();
  }
  // Any step that fails, be it a missing card, a missing layout or no slot list, comes back as
  // null. Callers must check for that before they touch the panel.
  QVTianziPanel* OpenOnSecond() {
    QVCharacterDataMgr::CardPtr second = QVCharacterDataMgr::SharedInstance()->GetPbCard(kSecond);
    if (!second) return nullptr;
    QVTianziPanel* panel = QVTianziPanel::Instantiate(engine::GameObject::Create("ShowPanel"));
    if (panel) panel->CreatWindow(second.get());
    return panel && Replied(266020) ? panel : nullptr;
  }
};

TEST_F(StockAptitudeTest, HisSecondCreaturesAptitudesShowAndTheClosedOneOpensForTheTablesPrice) {
  QVTianziPanel* panel = OpenOnSecond();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_nowAllLockTianZiNum, 3);
  auto row = [&](int32_t p) { return panel->m_tzSanObj.at(p).Get(); };
  EXPECT_EQ(row(1)->m_lockLeftShow->text(), "Aptitude: Attack[4AFF02FF]+6.00%[-][FF0000FF] (A)[-]");
  EXPECT_EQ(row(2)->m_lockLeftShow->text(), "Aptitude: HP[4AFF02FF]+120[-][FF0000FF] (B)[-]");
  EXPECT_EQ(row(3)->m_lockLeftShow->text(), "Aptitude: Speed[4AFF02FF]+3.00%[-][FF0000FF] (B)[-]");
  ASSERT_TRUE(row(4)->m_unLock->activeSelf());
  EXPECT_EQ(row(4)->m_unLockLeftShow->text(), "Not opened");
  EXPECT_EQ(row(4)->m_unLockRightShow->text(), "Creature Lv.40 slot");

  Tap(row(4)->gameObject());
  ASSERT_TRUE(panel->m_DicObjIcon_.contains(0));
  // Gold is listed like any other item, under the id 100000001, ahead of the lock tokens.
  EXPECT_EQ(QVTianziPanel::CostItems(panel->m_DicObjIcon_.at(0).Get()),
            (std::vector<std::pair<int32_t, int32_t>>{{100000001, 20000}, {140002, 3}}));
  // Short of the gold, the refusal names the gold.
  const int32_t held = dev_.Account("morwick")->game.gold;
  // 100 gold is far below the price of 20000. The refusal arrives under the request's own id,
  // 266021, where a success brings the slot list.
  dev_.EditAccount("morwick", [](testkit::DevAccount& a) { a.game.gold = 100; });
  Tap(panel->m_baseTianZiLockBtn.Get());
  ASSERT_TRUE(Replied(266021));
  EXPECT_EQ(Popup(), "Not enough gold.");
  EXPECT_TRUE(row(4)->m_unLock->activeSelf());
  // The gold goes back to what he held, so the same button can now succeed and the price can be
  // checked.
  dev_.EditAccount("morwick", [held](testkit::DevAccount& a) { a.game.gold = held; });

  const int32_t gold = dev_.Account("morwick")->game.gold;
  const int32_t tokens = dev_.Account("morwick")->game.Count(140002);
  Tap(panel->m_baseTianZiLockBtn.Get());
  ASSERT_TRUE(Replied(266020));
  EXPECT_TRUE(row(4)->m_lock->activeSelf());
  // The prefix alone would mean an open row without a value.
  EXPECT_NE(row(4)->m_lockLeftShow->text(), "Aptitude: ") << "the opened aptitude shows its rolled value";
  EXPECT_EQ(panel->m_nowAllLockTianZiNum, 4);
  EXPECT_EQ(dev_.Account("morwick")->game.gold, gold - 20000);
  EXPECT_EQ(dev_.Account("morwick")->game.Count(140002), tokens - 3);

  // A refine of his four with one position locked costs the sample row of four and one.
  Tap(panel->m_slimTianZiBtn.Get());
  ASSERT_TRUE(panel->m_smlieObjIcon_.contains(0));
  EXPECT_EQ(QVTianziPanel::CostItems(panel->m_smlieObjIcon_.at(0).Get()),
            (std::vector<std::pair<int32_t, int32_t>>{{100000001, 1000}}));
  Tap(panel->m_smlieTzSanObj.at(1)->m_unLockBtn.Get());
  EXPECT_EQ(QVTianziPanel::CostItems(panel->m_smlieObjIcon_.at(0).Get()),
            (std::vector<std::pair<int32_t, int32_t>>{{100000001, 2000}, {140002, 1}}));
  Tap(panel->m_slimTianZiYesBtn.Get());
  ASSERT_TRUE(Replied(266020));
  // Both prices counted from the same start: 20000 for the opening and 2000 for the refine. The
  // tokens below add up the same way, three and one.
  EXPECT_EQ(dev_.Account("morwick")->game.gold, gold - 22000);
  EXPECT_EQ(dev_.Account("morwick")->game.Count(140002), tokens - 4);
  EXPECT_EQ(panel->m_smlieTzSanObj.at(1)->m_lockRightShow->text(), "") << "the locked position keeps its value";
  EXPECT_NE(panel->m_smlieTzSanObj.at(2)->m_lockRightShow->text(), "") << "a free one shows its refined value";
}

// Without the lock tokens the shown price names, an opening and a locked
// refine are refused and take nothing; an unlocked refine, whose price names
// gold alone, goes through.
TEST_F(StockAptitudeTest, WithoutTheShownLockTokensOpeningAndALockedRefineAreRefused) {
  // The tokens are taken out before the panel opens, while the gold stays, so tokens are the only
  // thing he is short of.
  dev_.EditAccount("morwick", [](testkit::DevAccount& a) {
    std::erase_if(a.game.backpack, [](const protocol::ItemMsg& i) { return i.itemId == kLockToken; });
  });
  QVTianziPanel* panel = OpenOnSecond();
  ASSERT_NE(panel, nullptr);
  const int32_t gold = dev_.Account("morwick")->game.gold;
  Tap(panel->m_tzSanObj.at(4)->gameObject());
  Tap(panel->m_baseTianZiLockBtn.Get());
  ASSERT_TRUE(Replied(266021));
  EXPECT_EQ(Popup(), "Not enough items.");
  EXPECT_TRUE(panel->m_tzSanObj.at(4)->m_unLock->activeSelf());

  Tap(panel->m_slimTianZiBtn.Get());
  Tap(panel->m_smlieTzSanObj.at(1)->m_unLockBtn.Get());
  Tap(panel->m_slimTianZiYesBtn.Get());
  ASSERT_TRUE(Replied(266022));
  EXPECT_EQ(Popup(), "Not enough items.");
  // Checked after both refusals, so it covers the opening as well as the locked refine.
  EXPECT_EQ(dev_.Account("morwick")->game.gold, gold);
  EXPECT_EQ(panel->m_smlieTzSanObj.at(2)->m_lockRightShow->text(), "") << "nothing refined";

  // Giving the lock back drops the token from the price, and the same refine passes for 1000 gold.
  Tap(panel->m_smlieTzSanObj.at(1)->m_lockBtn.Get());
  Tap(panel->m_slimTianZiYesBtn.Get());
  ASSERT_TRUE(Replied(266020));
  EXPECT_EQ(dev_.Account("morwick")->game.gold, gold - 1000);
}

// A position locked for a refine keeps the aptitude it holds: the roll an
// earlier free refine left on it goes, and the replace leaves it alone.
TEST_F(StockAptitudeTest, ALockedAptitudeOutlivesAnOlderRollAndTheReplace) {
  QVTianziPanel* panel = OpenOnSecond();
  ASSERT_NE(panel, nullptr);
  auto row = [&](int32_t p) { return panel->m_smlieTzSanObj.at(p).Get(); };
  Tap(panel->m_slimTianZiBtn.Get());
  Tap(panel->m_slimTianZiYesBtn.Get());
  ASSERT_TRUE(Replied(266020));
  // Position 1 must carry a roll at this point. Without it, the empty text expected after the
  // locked refine would prove nothing.
  ASSERT_NE(row(1)->m_lockRightShow->text(), "") << "a free refine rolls every position";

  Tap(row(1)->m_unLockBtn.Get());
  // Read after the free refine, so the differences below hold the price of the locked one alone.
  const int32_t gold = dev_.Account("morwick")->game.gold;
  const int32_t tokens = dev_.Account("morwick")->game.Count(140002);
  Tap(panel->m_slimTianZiYesBtn.Get());
  ASSERT_TRUE(Replied(266020));
  EXPECT_EQ(dev_.Account("morwick")->game.gold, gold - 2000);
  EXPECT_EQ(dev_.Account("morwick")->game.Count(140002), tokens - 1) << "the lock takes its token";
  EXPECT_EQ(row(1)->m_lockRightShow->text(), "") << "the locked position shows no roll";
  EXPECT_NE(row(2)->m_lockRightShow->text(), "");

  ASSERT_TRUE(ReplaceThroughTheDialog(panel));
  // Both views are checked, each with its own prefix. The base rows follow the replace even though
  // the refine view is the one on screen.
  EXPECT_EQ(row(1)->m_lockLeftShow->text(), "Aptitude now: Attack[4AFF02FF]+6.00%[-][FF0000FF] (A)[-]");
  EXPECT_EQ(panel->m_tzSanObj.at(1)->m_lockLeftShow->text(), "Aptitude: Attack[4AFF02FF]+6.00%[-][FF0000FF] (A)[-]");
}

// Positions the server sends no slot for read as not opened, not as their
// number, and the Rules page says how talents work.
TEST_F(StockAptitudeTest, PositionsWithoutASlotReadNotOpenedAndTheRulesSayHowTalentsWork) {
  QVTianziPanel* panel = OpenOnSecond();
  ASSERT_NE(panel, nullptr);
  // The position right after the fourth, one in the middle and the last one the panel lists.
  for (int32_t p : {5, 10, 19}) {
    ASSERT_TRUE(panel->m_tzSanObj.contains(p));
    const QvTianziBaseSan* row = panel->m_tzSanObj.at(p).Get();
    EXPECT_FALSE(row->m_lock->activeSelf()) << "position " << p << " shows an open slot's empty texts";
    EXPECT_TRUE(row->m_unLock->activeSelf()) << "position " << p;
    EXPECT_EQ(row->m_unLockLeftShow->text(), "Not opened") << "position " << p;
  }
  Tap(panel->m_ruleBtn.Get());
  ASSERT_TRUE(panel->m_ruleUIShow->activeSelf());
  const std::vector<std::string> rules = uikit::VisibleTexts(panel->m_ruleUIShow.Get());
  // Matches only the opening words of the rule, so the rest of its text may change.
  EXPECT_NE(std::find_if(rules.begin(), rules.end(),
                         [](const std::string& t) { return t.starts_with("Each creature has talent slots"); }),
            rules.end());
}

// The server's card update in the same reply carries an aptitude's bonus to
// the creature, so the team's power moves by it.
TEST_F(StockAptitudeTest, OpeningAndReplacingShowTheTeamsPowerChangeAndARefineDoesNot) {
  // His second creature joins his leader in the PvE team the power is read from.
  QVTeamsData& teams = *QVTeamsData::SharedInstance();
  // Sets the formation on the client as a comma-separated list, "30001,30002". Without the second
  // creature in it, changes to its aptitudes would not move the power read here.
  teams.ParseFormationInfo(teams.GetPveTeamInfo(), std::to_string(30001) + "," + std::to_string(kSecond));
  QVTianziPanel* panel = OpenOnSecond();
  ASSERT_NE(panel, nullptr);
  const int32_t before = TeamPower();
  ASSERT_GT(before, 0);
  Tap(panel->m_tzSanObj.at(4)->gameObject());
  Tap(panel->m_baseTianZiLockBtn.Get());
  ASSERT_TRUE(Replied(266020));
  // Gives the power check a frame to run before the window is looked for.
  engine::Engine::RunFrame();
  const int32_t opened = TeamPower();
  ASSERT_GT(opened, before) << "the opened aptitude adds to the power";
  ASSERT_NE(PowerWindow(), nullptr) << "an opening checks the power";
  EXPECT_EQ(PowerWindow()->m_addPowerLabel->text(), "+" + std::to_string(opened - before));
  // The window has to be gone before the refine, or the check that a refine shows none would find
  // this one.
  engine::Engine::RunFor(3);
  ASSERT_EQ(PowerWindow(), nullptr);

  Tap(panel->m_slimTianZiBtn.Get());
  Tap(panel->m_slimTianZiYesBtn.Get());
  ASSERT_TRUE(Replied(266020));
  // Runs longer than the single frame used after an opening, so a window that wrongly came up
  // would have time to show.
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(TeamPower(), opened) << "a refined result counts only once taken over";
  EXPECT_EQ(PowerWindow(), nullptr) << "a refine does not check the power";

  ASSERT_TRUE(ReplaceThroughTheDialog(panel));
  engine::Engine::RunFrame();
  const int32_t replaced = TeamPower();
  ASSERT_NE(replaced, opened);
  ASSERT_NE(PowerWindow(), nullptr) << "a replace checks the power";
  // The sample roll takes some power away.
  ASSERT_LT(replaced, opened);
  // A loss carries its own minus sign from the number, while a gain gets its plus put in front.
  EXPECT_EQ(PowerWindow()->m_subPowerLabel->text(), std::to_string(replaced - opened));
  engine::Engine::RunFor(3);

  // A second refine that happened to roll what he has: its replace leaves
  // the power as it was and shows nothing.
  Tap(panel->m_slimTianZiYesBtn.Get());
  ASSERT_TRUE(Replied(266020));
  // Overwrites the roll on the server with the values the slots already have. The client still
  // holds the result of the refine, so its replace button opens the dialog as before.
  dev_.EditAccount("morwick", [](testkit::DevAccount& a) {
    for (protocol::PetTalent& t : a.train.talents[kSecond]) {
      t.refineAddType = t.addType;
      t.refineValue = t.value;
      t.refineValueType = t.valueType;
      t.refineValue2 = t.value2;
    }
  });
  ASSERT_TRUE(ReplaceThroughTheDialog(panel));
  // The count covers the whole test, the earlier replace included. It proves that the second one
  // was really sent, so the missing window comes from the equal power and not from a replace that
  // never happened.
  ASSERT_EQ(Sent<protocol::PetTalentReplaceCS>(266023).size(), 2u);
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(TeamPower(), replaced);
  EXPECT_EQ(PowerWindow(), nullptr) << "an unchanged power shows no window";
}


}  // namespace
