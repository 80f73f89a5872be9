// The trainer equipment panel, its smelting view and the item exchange panel
// driven by touches against the dev server on loopback.
#include "client/items_ui/qv_equipment_run.h"

#include <gtest/gtest.h>

#include "client/items_ui/items_ui_test_support.h"
#include "client/items_ui/qv_study_he_show.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/core/qv_player_view.h"
#include "client/player/qv_player_record_view.h"
#include "client/ui/qv_ui_system.h"

namespace {

using items_ui_test::DevItemsTest;
using testkit::DevItem;

constexpr int32_t kGold = 100000001;
// Both ore ids are written again as text in the m_strengthenNeed string that SetUp fills in, so a
// change here has to be made there too.
constexpr int32_t kIronOre = 50001;
constexpr int32_t kSilverOre = 50002;
constexpr int32_t kCap = 30101;     // position 1
constexpr int32_t kJacket = 30102;  // position 2
constexpr int32_t kGloves = 30103;  // position 3
constexpr int32_t kBelt = 30104;    // position 4
// Position 5, and the sneakers below are position 6: SetUp numbers the pieces by their place in
// its pieces array, not by their id.
constexpr int32_t kTrousers = 30105;
constexpr int32_t kSneakers = 30106;

// Builds the record of a filled position. The grade is stored beside the piece's id and not
// derived from it, so tests can pair a piece with a grade above its maximum, as with 101.
protocol::PlayerEquipment Worn(int32_t pos, int32_t id, int32_t grade) {
  protocol::PlayerEquipment p;
  p.pos = pos;
  p.equipmentId = id;
  p.posGrade = grade;
  return p;
}

// Fixture that gives the client and the dev server the same small equipment table. SetUp builds
// the table and installs the client's global state, Open logs in and creates the panel, and the
// helpers then tap and read objects below that panel. Open must therefore succeed before At, Tap
// by path, Frame or Text by path is used.
class EquipmentTest : public DevItemsTest {
 protected:
  void SetUp() override {
    DevItemsTest::SetUp();
    // Six pieces, grades up to 100; every grade takes gold, iron and silver ore.
    auto elf = std::make_shared<LocalDataProto::QVElfCenterInfo>();
    const int32_t pieces[] = {kCap, kJacket, kGloves, kBelt, kTrousers, kSneakers};
    for (int p = 0; p < 6; ++p) {
      auto& row = elf->m_QVEquipmentSysData.emplace_back();
      row.m_equipmentId = pieces[p];
      row.m_equipmentPosition = p + 1;
      // Base and step give an attribute of 10 + 2 * grade, the source of the sums expected in the
      // tests: grade 3 gives 16 and grade 4 gives 18.
      row.m_baseEquipmentAttribute = 10;
      row.m_upAttribute = 2;
      row.m_equipmentMax = 100;
      row.m_equipmentDescribe = "Attack";
    }
    // Runs one row past m_equipmentMax, so a row also exists for the grade of 101 that the frame
    // test puts at position 5.
    for (int g = 1; g <= 101; ++g) {
      auto& row = elf->m_EquipmentStrengDatalist.emplace_back();
      row.m_equipmentStrengthenLv = g;
      // The two strings are parallel lists: 1000 of the gold, 2 iron ore and 1 silver ore. Their
      // order decides what the grade panel shows, since it has room for the first two.
      row.m_strengthenNeed = "100000001;50001;50002";
      row.m_strengthenNeedNum = "1000;2;1";
    }
    // Kept so that Open can build the server's equipment state from the same rows the client
    // reads.
    elf_ = elf;
    // Copies the current tables and exchanges one member, so the other tables stay available and
    // the shared original is not changed. Current() is dereferenced, so it must not be null at
    // this point.
    auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
    tables->m_ElfCenterInfo = elf;
    QVUIConfigTables::SetCurrent(tables);
    QVUISystem::Instance()->m_bResp = true;
    QVPlayerView::Install(&QVPlayerRecordView::Instance());  // the backpack counts
    // The tests compare popups and labels with these texts, so a text changed here must also be
    // changed in the expectations. STUDY_BOX is the ending that the exchange panel cuts from item
    // names.
    uikit::Localization::Set("test", {{"ACTIVITY_TITLE_696", "Top grade"},
                                      {"ACTIVITY_TITLE_693", "Nothing worn here"},
                                      {"ACTIVITY_TITLE_699", "The furnace is full"},
                                      {"ACTIVITY_TITLE_700", "Nothing to add"},
                                      {"ACTIVITY_TITLE_701", "Three pieces are needed"},
                                      {"ACTIVITY_TITLE_705", "The tray is full"},
                                      {"ACTIVITY_TITLE_706", "Nothing to exchange"},
                                      {"ACTIVITY_TITLE_707", "Four items are needed"},
                                      {"ACTIVITY_TITLE_709", "Replace the worn piece?"},
                                      {"STUDY_BOX", " Box"}});
    uikit::Localization::set_language("test");
  }
  // Undoes the global installs of SetUp and releases the red points before the base fixture goes
  // down, so that the next test does not start with this one's tables, texts or dots.
  void TearDown() override {
    QVUIConfigTables::SetCurrent(nullptr);
    QVPlayerView::Install(nullptr);
    QVSetRedPoint::Release();
    uikit::Localization::Reset();
    DevItemsTest::TearDown();
  }

  // Logs in with the positions and backpack and opens the panel.
  void Open(std::vector<protocol::PlayerEquipment> worn, std::vector<protocol::ItemMsg> backpack, int32_t gold = 5000) {
    LogIn([&](testkit::DevGameState& g) {
      g.gold = gold;
      g.backpack = std::move(backpack);
    });
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      // Assigns the whole equipment state first. Positions and the smelting result have to be set
      // after it, because this assignment would overwrite them.
      acc.equipment = testkit::DevEquipmentState::FromTable(*elf_);
      acc.equipment.positions = std::move(worn);
      acc.equipment.smeltGives = kTrousers;
    });
    // The player record of the login reply, which these tests do not read.
    level = dev.Account(kAccount)->level;
    // Tests use level and level - 1 as grades and expect a tip at grade 1, so the account's level
    // must leave room above the lowest grades.
    ASSERT_GT(level, 2);
    QVPlayer::sharedInstance()->SetLv(level);
    panel = qvEquipmentRun::Create(engine::GameObject::Create("Hub"));
    ASSERT_NE(panel, nullptr);
    // A new panel asks for its positions, and until the reply is in, the cells do not show them.
    // The same id 22005 also answers raising a grade and wearing a piece, which is why tests that
    // count requests compare with an earlier count.
    ASSERT_TRUE(Replied(22005));
  }
  engine::GameObject* At(const std::string& path) { return panel->gameObject()->Find(path); }
  void Tap(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    // Press returns the object that took the touch. Comparing it with the target makes the test
    // fail when something else receives the press.
    ASSERT_EQ(uikit::Press(go), go) << go->name();
  }
  void Tap(const std::string& path) { Tap(At(path)); }
  static std::string Text(engine::GameObject* go, const char* path = nullptr) {
    engine::GameObject* at = path ? go->Find(path) : go;
    return at ? at->GetComponent<uikit::UILabel>()->text() : "<none>";
  }
  std::string Text(const std::string& path) { return Text(At(path)); }
  std::string Frame(int pos) {
    return At("EqShow/Eq" + std::to_string(pos) + "/Item/BgSprite")->GetComponent<uikit::UISprite>()->spriteName();
  }
  // Reads the tip's own active flag, so the answer does not depend on whether a parent view is
  // hidden.
  bool RedTip(engine::GameObject* cell) { return cell->FindChild("RedTip")->activeSelf(); }
  static std::string Popup() {
    return QVPopupWindow::m_self ? QVPopupWindow::m_self->m_contentLabel->text() : std::string();
  }
  // The cells of the backpack list (or the smelting list) in order.
  std::vector<engine::GameObject*> Cells(const std::map<int, engine::Handle<engine::GameObject>>& cells) {
    std::vector<engine::GameObject*> out;
    // The map is ordered by cell number, so the result is in list order. Handles whose object is
    // gone are skipped, which makes the size a count of living cells.
    for (const auto& [n, c] : cells)
      if (c) out.push_back(c.Get());
    return out;
  }
  size_t Sent(int32_t id) {
    const auto log = dev.GameRequestLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), id));
  }

  std::shared_ptr<LocalDataProto::QVElfCenterInfo> elf_;
  // Has to be assigned again whenever a test destroys the panel and creates another.
  qvEquipmentRun* panel = nullptr;
  int32_t level = 0;
};

TEST_F(EquipmentTest, FramesFollowThePositionsGrade) {
  Open({Worn(1, kCap, 9), Worn(2, kJacket, 10), Worn(3, kGloves, 90), Worn(4, kBelt, 100), Worn(5, kTrousers, 101)},
       {});
  EXPECT_EQ(Frame(1), "eq_quality_frame_white");
  EXPECT_EQ(Frame(2), "eq_quality_frame_green");
  EXPECT_EQ(Frame(3), "eq_quality_frame_red");
  EXPECT_EQ(Frame(4), "eq_quality_frame_red");
  EXPECT_EQ(Frame(5), "");  // above 100 the frame is left as it was
  EXPECT_EQ(Text("EqShow/Eq2/EqLv"), "+10");
  EXPECT_TRUE(At("EqShow/NullEq6")->activeSelf());
  EXPECT_FALSE(At("EqShow/NullEq1")->activeSelf());
  // An empty position answers with a tip; the summary lists every worn piece.
  Tap("EqShow/NullEq6");
  EXPECT_EQ(Popup(), "Nothing worn here");
  Tap("EqShow/LookBtn");
  EXPECT_TRUE(At("EqDataWinShow")->activeSelf());
  std::string summary;
  // 10 + 2 * grade for the grades 9, 10, 90, 100 and 101, in position order. The last one shows
  // that a grade above the maximum of 100 is still counted in full: 10 + 202 = 212.
  for (int value : {28, 30, 190, 210, 212}) summary += "Attack[07FF27FF]+" + std::to_string(value) + "[-]\n";
  EXPECT_EQ(Text("EqDataWinShow/DataLabel"), summary);
  Tap("EqDataWinShow");
  EXPECT_EQ(panel->m_eqState, qvEquipmentRun::EQ_BACKPACK);
}

TEST_F(EquipmentTest, AGradeAtThePlayerLevelHasNoRedTipYetItsGradeUpIsSent) {
  // The player's level is known only after the login in Open, so the panel first opens with grade
  // 0 and the real grades are set on the account afterwards.
  Open({Worn(1, kCap, 0), Worn(2, kJacket, 0)}, {DevItem(kIronOre, 10), DevItem(kSilverOre, 10)});
  // Materials for all; the level decides.
  dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
    acc.equipment.positions = {Worn(1, kCap, level), Worn(2, kJacket, level - 1)};
  });
  // The edit above changed the server alone. A new panel requests the positions again and so picks
  // up the new grades.
  engine::Destroy(panel->gameObject());
  engine::Engine::RunFrame();
  panel = qvEquipmentRun::Create(engine::GameObject::Create("Hub"));
  ASSERT_TRUE(Replied(22005));
  EXPECT_FALSE(RedTip(At("EqShow/Eq1")));
  EXPECT_TRUE(RedTip(At("EqShow/Eq2")));
  // m_leftRed holds position numbers, not indexes: position 2 is one grade below the level and can
  // still rise.
  EXPECT_EQ(panel->m_leftRed, std::vector<int>{2});

  const size_t before = Sent(22005);
  Tap("EqShow/Eq1");
  EXPECT_EQ(panel->m_eqState, qvEquipmentRun::EQ_LV);
  Tap("EqLvShow/LvUpBtn");
  ASSERT_TRUE(Replied(22005));
  // The missing tip does not block the button. The request goes out, the refusal comes with the
  // reply, and the grade stays at the level.
  EXPECT_EQ(Sent(22005), before + 1);
  EXPECT_EQ(Popup(), "Raise your trainer level first.");
  EXPECT_EQ(Text("EqShow/Eq1/Lv"), std::to_string(level));
}

TEST_F(EquipmentTest, TheGradePanelShowsGoldAsItsAmountAndAShortItemInRed) {
  Open({Worn(1, kCap, 3)}, {DevItem(kIronOre, 1), DevItem(kSilverOre, 1)});
  Tap("EqShow/Eq1");
  EXPECT_EQ(Text("EqLvShow/NameLv"), "Trainer Cap+3");
  EXPECT_EQ(Text("EqLvShow/Attr"), "Attack+16");
  EXPECT_EQ(Text("EqLvShow/NextAttr"), "Attack+18");
  // Only the first two of three materials show.
  EXPECT_EQ(Text("EqLvShow/Mat1Num"), "1000");
  // An item shows held/needed, with the held count in red when short: 1 of 2 iron ore. Gold,
  // above, shows just its price.
  EXPECT_EQ(Text("EqLvShow/Mat2Num"), "[FF0735FF]1[-]/2");
  // Gold (5000 of 1000) and silver ore (1 of 1) suffice; one short material is enough to hide the
  // tip.
  EXPECT_FALSE(RedTip(At("EqShow/Eq1")));

  // With the ore the grade goes up; the panel refreshes one frame after the reply.
  dev.PushBackpackChange(kAccount, {DevItem(kIronOre, 1)}, 1);
  Tap("EqLvShow/LvUpBtn");
  ASSERT_TRUE(Replied(22005));
  // Still the old grade: this pins that the reply itself does not redraw the cell and the next
  // frame does.
  EXPECT_EQ(Text("EqShow/Eq1/EqLv"), "+3");
  engine::Engine::RunFrame();
  EXPECT_EQ(Text("EqShow/Eq1/EqLv"), "+4");
  EXPECT_EQ(Text("EqLvShow/NameLv"), "Trainer Cap+4");
  EXPECT_EQ(Text("EqLvShow/NextAttr"), "Attack+20");
  // 5000 - 1000 gold. The iron ore, 1 from the login and 1 pushed later, is used up by the 2
  // needed.
  EXPECT_EQ(Server().gold, 4000);
  EXPECT_EQ(Server().Count(kIronOre), 0);
}

TEST_F(EquipmentTest, BoughtGoldMarksThePositionsThatCanRiseNowAndTheHubsTab) {
  // The panel sits in the hub beside its tab button.
  Open({}, {DevItem(kIronOre, 5), DevItem(kSilverOre, 5)}, 0);
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.equipment.positions = {Worn(1, kCap, 1)}; });
  engine::Destroy(panel->gameObject());
  engine::Engine::RunFrame();
  engine::GameObject* hub = engine::GameObject::Create("Hub");
  // The inner calls run first and build Hub/FunTypeList/BtnGrid, with the tab as the last child.
  // The names matter, because the red point is expected on exactly this object.
  engine::GameObject* tab = engine::GameObject::Create("FUNCOLLECT_TYPE_EQUIPMENT",
                                                       engine::GameObject::Create("BtnGrid", engine::GameObject::Create("FunTypeList", hub)));
  panel = qvEquipmentRun::Create(hub);
  ASSERT_TRUE(Replied(22005));
  EXPECT_FALSE(RedTip(At("EqShow/Eq1")));
  // Exactly the price of one grade, set in the client's player record only. The ore was there
  // already, so gold was the one thing holding the tip back.
  QVPlayer::sharedInstance()->SetGold(1000);
  // No frame is run between the broadcast and the checks, so the listener must refresh the tips
  // directly.
  events::Messenger::Broadcast<bool>(QVMacro::BUY_GOLD_OVER, true);
  EXPECT_TRUE(RedTip(At("EqShow/Eq1")));
  const auto& dots = QVSetRedPoint::GetInstance()->RedPoint;
  auto dot = dots.find(RenPointStyle::E_REDPOINT_EQUIPMENT);
  ASSERT_NE(dot, dots.end());
  EXPECT_EQ(dot->second->parent(), tab);
}

TEST_F(EquipmentTest, AtTheTopGradeThePanelShowsTheMaximumAndSendsNothing) {
  Open({Worn(4, kBelt, 100)}, {DevItem(kIronOre, 9)});
  Tap("EqShow/Eq4");
  EXPECT_EQ(Text("EqLvShow/NextAttr"), "Top grade");
  EXPECT_FALSE(At("EqLvShow/Mat1")->activeSelf());
  EXPECT_FALSE(At("EqLvShow/Mat2")->activeSelf());
  EXPECT_EQ(Text("EqLvShow/Mat1Num"), "");
  const size_t before = Sent(22005);
  Tap("EqLvShow/LvUpBtn");
  // No reply can be waited for when nothing should be sent, so half a second passes to let a stray
  // request show up in the log.
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Popup(), "Top grade");
  EXPECT_EQ(Sent(22005), before);
}

TEST_F(EquipmentTest, WearingThenReplacingAfterTheQuestion) {
  Open({}, {DevItem(kCap, 3)});
  auto cells = Cells(panel->m_DicObj);
  ASSERT_EQ(cells.size(), 3u);
  // Three units of one piece make three cells numbered from 1, so the last shows 3.
  EXPECT_EQ(Text(cells[2], "Num"), "3");
  for (auto* c : cells) EXPECT_TRUE(RedTip(c));  // position 1 is free
  Tap(cells[0]);
  EXPECT_EQ(panel->m_eqState, qvEquipmentRun::EQ_UP);
  EXPECT_EQ(Text("EqUpShow/Attr"), "Attack+12");  // no record at position 1: grade 1
  Tap("EqUpShow/WearBtn");
  ASSERT_TRUE(Replied(22005));
  engine::Engine::RunFrame();
  EXPECT_TRUE(At("EqShow/Eq1")->activeSelf());
  EXPECT_EQ(Text("EqShow/Eq1/Id"), std::to_string(kCap));
  cells = Cells(panel->m_DicObj);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_FALSE(RedTip(cells[0]));
  EXPECT_TRUE(panel->m_rightRed.empty());

  // Position 1 is taken now: the question comes first.
  Tap(cells[0]);
  Tap("EqUpShow/WearBtn");
  // The question window is not clickable at once. Frames are run inside the condition so that the
  // engine moves on while the test waits.
  ASSERT_TRUE(testkit::PollUntil([] {
    engine::Engine::RunFrame();
    return QVQueryWindow::m_self && QVQueryWindow::m_self->canClick();
  }));
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Replace the worn piece?");
  Tap(QVQueryWindow::m_self->m_twoBtnRightGo.Get());
  ASSERT_TRUE(Replied(22005));
  engine::Engine::RunFrame();
  // 2 caps, minus the one put on, plus the one taken off: the count stays 2.
  EXPECT_EQ(Server().Count(kCap), 2);  // the worn one came back
  EXPECT_EQ(Cells(panel->m_DicObj).size(), 2u);
}

TEST_F(EquipmentTest, SmeltingThreeUnitsOfOnePieceKeepsTheResultAndRebuildsTheList) {
  Open({}, {DevItem(kJacket, 6)});
  Tap(Cells(panel->m_DicObj)[0]);
  Tap("EqUpShow/SmeltBtn");
  ASSERT_EQ(panel->m_eqState, qvEquipmentRun::EQ_SMELT);
  EXPECT_FALSE(At("EqShow")->activeSelf());
  auto cells = Cells(panel->m_smelt.m_listCells);
  ASSERT_EQ(cells.size(), 6u);
  Tap("EqSmeltShow/SmeltBtn");
  EXPECT_EQ(Popup(), "Three pieces are needed");
  for (int i = 0; i < 3; ++i) Tap(cells[static_cast<size_t>(i)]);
  EXPECT_TRUE(At("EqSmeltShow/3")->activeSelf());
  Tap(cells[5]);  // the first cell of the second line
  EXPECT_EQ(Popup(), "The furnace is full");
  // Freeing a place and choosing again fills the lowest free place.
  Tap("EqSmeltShow/2");
  EXPECT_FALSE(cells[1]->FindChild("Select")->activeSelf());
  Tap(cells[5]);
  // Chosen cells are kept by tray place, numbered from 1. Places 1 and 3 were still taken, so the
  // new cell lands in 2.
  EXPECT_EQ(panel->m_smelt.m_chosen[2].Get(), cells[5]);

  Tap("EqSmeltShow/SmeltBtn");
  ASSERT_TRUE(Replied(22006));
  EXPECT_TRUE(At("EqSmeltShow/Result")->activeSelf());
  EXPECT_EQ(Cells(panel->m_smelt.m_listCells).size(), 6u);  // rebuilt one frame later
  engine::Engine::RunFrame();
  cells = Cells(panel->m_smelt.m_listCells);
  // 6 - 3 jackets smelted + 1 piece gained = 4 cells.
  ASSERT_EQ(cells.size(), 4u);  // three jackets and the trousers
  EXPECT_EQ(Text(cells[3], "Id"), std::to_string(kTrousers));
  EXPECT_TRUE(At("EqSmeltShow/Result")->activeSelf());
  EXPECT_FALSE(At("EqSmeltShow/1")->activeSelf());
  EXPECT_TRUE(panel->m_smelt.m_chosen.empty());

  // Leaving refreshes the main view one frame later.
  Tap("EqSmeltShow/CloseBtn");
  EXPECT_TRUE(At("EqShow")->activeSelf());
  engine::Engine::RunFrame();
  EXPECT_EQ(Cells(panel->m_DicObj).size(), 4u);
}

// Adds items that are not trainer equipment to the item table, so the exchange panel's filter and
// order can be tested on a mixed backpack.
class ExchangeTest : public EquipmentTest {
 protected:
  void SetUp() override {
    EquipmentTest::SetUp();
    // Exchangeable items of qualities 0 to 13 beside the trainer pieces.
    auto table = std::make_shared<LocalDataProto::QVLocalItemList>(*QVConfigTables::Instance().items);
    for (auto [id, quality, name] : {std::tuple{39000, 0, "Dull Box"}, std::tuple{39001, 1, "Plain Box"},
                                     std::tuple{39012, 12, "Star Box"}, std::tuple{39013, 13, "Void Box"}}) {
      auto& row = table->m_itemList.emplace_back();
      row.m_id = id;
      row.m_type = 5;
      row.m_qulity = quality;
      row.m_name = name;
      row.m_decomposeItemType = 1;
    }
    // The rows were added to a copy, which now replaces the table; a holder of the former table
    // does not see them.
    QVConfigTables::Instance().items = table;
  }
};

TEST_F(ExchangeTest, OneCellPerKindByQualityAndFourDifferentKindsAreExchanged) {
  // The backpack is deliberately out of quality order, so the expected list can only come from
  // sorting.
  Open({}, {DevItem(39012, 1), DevItem(kCap, 5), DevItem(39013, 2), DevItem(39000, 1), DevItem(kJacket, 1),
            DevItem(39001, 3), DevItem(kIronOre, 4)});
  // Set after Open, which replaces the account's whole equipment state.
  dev.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.equipment.exchangeGives = kSneakers; });
  auto* show = QVStudyHeShow::Create(engine::GameObject::Create("Host"));
  ASSERT_NE(show, nullptr);
  engine::Engine::RunFrame();
  auto cells = Cells(show->m_tray.m_listCells);
  ASSERT_EQ(cells.size(), 4u);  // qualities 0 and 13 and the ore are not listed
  std::vector<std::string> names;
  for (auto* c : cells) names.push_back(Text(c, "Name"));
  // Sorted by quality, 1 first and 12 last, with the trainer pieces between. "Plain Box" is shown
  // as "Plain".
  EXPECT_EQ(names, (std::vector<std::string>{"Plain", "Trainer Cap", "Trainer Jacket", "Star"}));
  EXPECT_EQ(cells[1]->Find("Item")->GetComponent<QVUIItemBaseSlot>()->GetIconSetCS()->m_amountLabel->text(), "5");

  // The cap held five times is one choice.
  auto tap = [](engine::GameObject* go) { ASSERT_EQ(uikit::Press(go), go) << go->name(); };
  tap(cells[1]);
  tap(cells[1]);
  // The second tap on the same cell gives it back, although five caps are held.
  EXPECT_TRUE(show->m_tray.m_chosen.empty());
  tap(show->gameObject()->Find("ExchangeBtn"));
  EXPECT_EQ(Popup(), "Four items are needed");
  tap(show->gameObject()->Find("FillBtn"));
  // Four kinds are listed for four places, so filling takes one of each.
  EXPECT_EQ(show->m_tray.m_chosen.size(), 4u);
  tap(show->gameObject()->Find("FillBtn"));
  EXPECT_EQ(Popup(), "The tray is full");
  tap(show->gameObject()->Find("ExchangeBtn"));
  ASSERT_TRUE(Replied(22007));
  EXPECT_TRUE(show->gameObject()->Find("Result")->activeSelf());
  engine::Engine::RunFrame();
  EXPECT_TRUE(show->gameObject()->Find("Result")->activeSelf());
  EXPECT_TRUE(show->m_tray.m_chosen.empty());
  EXPECT_EQ(Server().Count(kCap), 4);
  EXPECT_EQ(Server().Count(kSneakers), 1);
  // One of each went; what is left is listed again.
  names.clear();
  for (auto* c : Cells(show->m_tray.m_listCells)) names.push_back(Text(c, "Name"));
  // The single jacket and the single star box are used up; 2 plain boxes and 4 caps remain, and
  // the sneakers received join the list.
  EXPECT_EQ(names, (std::vector<std::string>{"Plain", "Trainer Cap", "Trainer Sneakers"}));
}

}  // namespace
