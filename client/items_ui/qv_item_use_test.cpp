// Items used on creatures, the experience potion panel and the choose
// window, driven by touches against the dev server on loopback.
#include "client/items_ui/qv_ui_back_use_item_window.h"

#include <gtest/gtest.h>

#include "client/config/creature_lookup.h"

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/creatures/growth/qv_character_equipment_slot.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/items_ui/items_ui_test_support.h"
#include "client/items_ui/qv_backpack_window.h"
#include "client/items_ui/qv_choose_equipment_window.h"
#include "client/items_ui/qv_item_attr_show_panel.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "testkit/dev_growth_tables.h"

namespace {

using items_ui_test::DevItemsTest;
using testkit::DevItem;

constexpr int32_t kPotion = 40001;      // 20 HP
constexpr int32_t kTonic = 40004;       // 10 PP of one move
constexpr int32_t kBerry = 14001;       // a fruit
constexpr int32_t kCoal = 60001;        // a held item for anyone
constexpr int32_t kBand = 60004;        // a held item for the fire line only
constexpr int32_t kGrowthDrop = 80001;  // 500 experience
constexpr int32_t kEmberkit = 1001;
constexpr int32_t kSproutle = 1005;
constexpr int32_t kFodder = 1099;  // an improvement material
constexpr int32_t kMove = 101;
// The team that Play sets up names only the first and the third, so the second is owned but gets
// no row in the use window.
constexpr int64_t kFirst = 71001, kSecond = 71002, kThird = 71003;

// Level 3 with a single move that has 1 PP left. The low PP leaves room to see a refill: a tonic
// of 10 takes it to 11 of 15.
protocol::Card Creature(int64_t id, int32_t species, int32_t hp) {
  protocol::Card c;
  c.id = id;
  c.cardId = species;
  c.level = 3;
  c.hp = hp;
  protocol::Skill& s = c.skills.emplace_back();
  s.skillId = kMove;
  s.pp = 1;
  s.using_ = true;
  s.order = 1;
  return c;
}

// Each test runs the real client windows against the dev server: Play sets the server's state and
// logs in, Tap presses widgets, and the results are read both from the client's stores and from
// the server.
class ItemUseTest : public DevItemsTest {
 protected:
  void SetUp() override {
    DevItemsTest::SetUp();
    QVCharacterDataMgr::ResetForTests();
    QVTeamsData::ResetForTests();
    auto species = std::make_shared<LocalDataProto::QVLocalCharacterList>();
    // The third value is the species type. Type 5 marks the fodder, which the feeding panel has to
    // leave out.
    for (auto [id, name, type] : {std::tuple{kEmberkit, "Emberkit", 1}, std::tuple{kSproutle, "Sproutle", 1},
                                  std::tuple{kFodder, "Fodder", 5}}) {
      auto& s = species->m_characterList.emplace_back();
      s.m_id = id;
      s.m_name = name;
      s.m_type = type;
      s.m_modelName = "pet_" + std::to_string(id);
      s.m_abilityInfo.emplace();
      // This is the table's value, not the full HP of a level 3 creature; tests that need the full
      // HP compute it.
      s.m_abilityInfo->m_hp = 50;
    }
    QVCharacterDataMgr::SharedInstance()->SetLocalCharacterData(species);
    QVCharacterDataMgr::Install();
    auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
    auto& move = skills->m_activeSkillList.emplace_back();
    move.m_id = kMove;
    move.m_name = "Cinder Tap";
    move.m_desc = "A quick singe.";
    move.m_ppVal = 15;
    move.m_power = 32.5f;
    QVSkillDataMgr::SharedInstance()->UseTables(skills, std::make_shared<LocalDataProto::QVCharacterProfile>());
    QVUISystem::Instance()->m_bResp = true;
    // Just the texts the tests read. There is none for BUFF_TYPE_4100, which the first test relies
    // on.
    uikit::Localization::Set("test", {{"AMOUNT_EX", "Held: {0}"},
                                      {"PET_DIE", "Fainted"},
                                      {"BUFF_TYPE_3001", "Burned"},
                                      {"BUFF_TYPE_3005", "Asleep"},
                                      {"USE_ITEM_SUCC", "Used {0}"},
                                      {"CHOOSE_RECOVER_SKILL", "Choose a move"},
                                      {"PLEASE_WEAR_ITEM", "Pick an item"},
                                      {"WEAR_ITEM_WARN", "Replace the held item?"},
                                      {"CANT_EQUIP_TIP", "Not for this creature"}});
    uikit::Localization::set_language("test");
    // The window manager is added last, when the camera and ChildRoot are already in place below
    // the root.
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
    root->AddComponent<QVUIWindowMgr>();
  }
  void TearDown() override {
    QVSkillDataMgr::ResetForTests();
    uikit::Localization::Reset();
    QVCharacterDataMgr::ResetForTests();
    QVTeamsData::ResetForTests();
    DevItemsTest::TearDown();
  }

  // The trainer's creatures (first, second and third; the team holds the
  // first and the third at positions 1 and 3) and backpack.
  void Play(std::vector<protocol::Card> creatures, std::vector<protocol::ItemMsg> backpack) {
    LogIn([&](testkit::DevGameState& g) {
      g.creatures = std::move(creatures);
      g.backpack = std::move(backpack);
      protocol::Formation team;
      team.type = 1;
      // Six positions separated by commas, 0 for an empty one: "71001,0,71003,0,0,0".
      team.info = std::to_string(kFirst) + ",0," + std::to_string(kThird) + ",0,0,0";
      g.formations = {team};
    });
  }
  // Press returns the object the touch reached, so a button covered by another widget fails here
  // instead of passing unnoticed. A failed ASSERT leaves only this helper; the calling test goes
  // on.
  static void Tap(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(uikit::Press(go), go) << go->name();
  }
  // Empty while no popup has been made. Otherwise it is the text the popup last got, so a test
  // that expects an empty text must look before anything raises one.
  static std::string Popup() {
    return QVPopupWindow::m_self ? QVPopupWindow::m_self->m_contentLabel->text() : std::string();
  }
  static std::string Text(engine::GameObject* root, const char* path) {
    engine::GameObject* go = root->Find(path);
    return go ? go->GetComponent<uikit::UILabel>()->text() : "<none>";
  }
  // The query does not take clicks at once. Frames are run until it is active and canClick()
  // holds, then the right one of its two buttons is tapped.
  void ConfirmQuery() {
    ASSERT_TRUE(testkit::PollUntil([] {
      engine::Engine::RunFrame();
      return QVQueryWindow::m_self && QVQueryWindow::m_self->gameObject()->activeSelf() &&
             QVQueryWindow::m_self->canClick();
    }));
    Tap(QVQueryWindow::m_self->m_twoBtnRightGo.Get());
  }
  // Counts the requests with this id in the server's log. Tests take the count before a step and
  // compare afterwards, which also shows that nothing was sent.
  size_t Sent(int32_t id) {
    const auto log = dev.GameRequestLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), id));
  }
  // Gives a copy of the server's card as it is now, or a default Card when the id is unknown.
  protocol::Card ServerCard(int64_t id) {
    for (const auto& c : Server().creatures)
      if (c.id == id) return c;
    return {};
  }
};

// Follows one potion the whole way: backpack slot, detail panel, creature row, server, and back to
// the amounts shown. The rows are checked before the use, since the window closes after it.
TEST_F(ItemUseTest, TheTeamRowsShowHpAndTheLastConditionAndAUseGoesThroughTheDetailPanel) {
  protocol::Card fainted = Creature(kFirst, kEmberkit, 0);
  protocol::Card sleepy = Creature(kThird, kSproutle, 12);
  // A colour code in a name would recolour the label if it were taken as markup.
  sleepy.name = "[ff0000]Nap";
  // 4100 comes last but has no text in this test's language, so the label must fall back to 3005,
  // "Asleep", and not go blank.
  for (int32_t b : {3001, 3005, 4100}) sleepy.buff.emplace_back().buffId = b;
  Play({fainted, Creature(kSecond, kEmberkit, 40), sleepy}, {DevItem(kPotion, 3)});
  ASSERT_EQ(QVTeamsData::SharedInstance()->GetPveTeamInfo().m_heroList.size(), 6u);

  QVBackpackWindow* backpack = QVBackpackWindow::Create();
  ASSERT_NE(backpack, nullptr);
  engine::Engine::RunFrame();
  QVUIBackpackSlot* slot = nullptr;
  // The slot is found by serial id, which for this potion equals its item id.
  for (const auto& s : backpack->Slots())
    if (s && s->GetItemSerId() == kPotion) slot = s.Get();
  ASSERT_NE(slot, nullptr);
  Tap(slot->gameObject());
  Tap(backpack->gameObject()->Find("AttrPanel/UseTakeBtn"));
  QVUIBackUseItemWindow* window = QVUIBackUseItemWindow::GetInstance();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->m_rows.size(), 2u);  // positions 1 and 3; 2 is empty

  engine::GameObject* first = window->m_rows[0]->gameObject();
  engine::GameObject* third = window->m_rows[1]->gameObject();
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(kSproutle);
  // Asked from the same client function rather than written as a number, so the expected label
  // follows the ability formula.
  const int32_t maxHp = QVCharacterDataMgr::SharedInstance()->GetCharacterAbility(sleepy, *species).m_hp;
  EXPECT_EQ(Text(third, "HpLabel"), "HP:12/" + std::to_string(maxHp));
  EXPECT_EQ(Text(first, "StatusSprite/StatusLabel"), "Fainted");
  EXPECT_EQ(Text(third, "StatusSprite/StatusLabel"), "Asleep");  // Burn, then Sleep: the last wins
  EXPECT_EQ(Text(third, "NameLabel").find("[ff0000]"), std::string::npos);  // the server's name is escaped

  // A fainted creature can still be tapped; the server decides.
  Tap(third);
  ASSERT_TRUE(Replied(1401));
  EXPECT_EQ(ServerCard(kThird).hp, std::min(12 + 20, maxHp));  // 20 HP, up to its full HP
  // The window outlives the reply and closes a moment later, so it is looked for both right after
  // the reply and 0.15 seconds on.
  EXPECT_NE(QVUIBackUseItemWindow::GetInstance(), nullptr);
  engine::Engine::RunFor(0.15);
  EXPECT_EQ(QVUIBackUseItemWindow::GetInstance(), nullptr);
  EXPECT_EQ(Popup(), "Used Potion");
  EXPECT_EQ(Text(backpack->gameObject(), "AttrPanel/AmountLabel"), "Held: 2");
  EXPECT_EQ(store().GetPbItemCount(kPotion), 2);
}

// A potion heals up to the creature's full HP and no further; at full HP the
// server refuses it, the player reads why, and the potion stays.
TEST_F(ItemUseTest, APotionHealsUpToFullHpAndIsRefusedAtFullHp) {
  // The client computes full HP from the same species table the server heals by.
  const auto tables = testkit::DevCreatureTablesOf(testkit::DevServer::DefaultDataDir());
  ASSERT_TRUE(tables.species);
  QVCharacterDataMgr::SharedInstance()->SetLocalCharacterData(
      std::make_shared<LocalDataProto::QVLocalCharacterList>(*tables.species));
  const int32_t full = ConfigLookup::PlainCreatureMaxHp(*tables.species, kEmberkit, 3, 0, 0);
  // Keeps full - 5 above 0, so the hurt creature is not a fainted one.
  ASSERT_GT(full, 5);
  // Rows follow the team order: row 0 is the first creature at full HP, row 1 the third, five
  // short of it.
  Play({Creature(kFirst, kEmberkit, full), Creature(kThird, kEmberkit, full - 5)}, {DevItem(kPotion, 3)});
  const std::string fullLabel = "HP:" + std::to_string(full) + "/" + std::to_string(full);
  struct Case {
    const char* what;
    int64_t creature;
    size_t row;
    const char* popup;
    int32_t potionsLeft;
  };
  // The order matters. The first case expects no popup at all, which holds only until the refusal
  // in the second has raised one. The potions go from 3 to 2 and then stay at 2, because a refused
  // use costs nothing.
  const Case cases[] = {
      {"five short of full", kThird, 1, "", 2},  // no more than the five
      {"at full HP", kFirst, 0, "That would do nothing for this creature.", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVUIBackUseItemWindow* window = QVUIBackUseItemWindow::Create(kPotion);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->m_rows.size(), 2u);
    Tap(window->m_rows[c.row]->gameObject());
    ASSERT_TRUE(Replied(7002));
    engine::Engine::RunFor(0.15);
    EXPECT_EQ(Popup(), c.popup);
    EXPECT_EQ(ServerCard(c.creature).hp, full);
    EXPECT_EQ(store().GetPbItemCount(kPotion), c.potionsLeft);
    // A window still open after the use is closed by hand, and the frame after it lets the close
    // take effect before the next case opens its own.
    if (QVUIBackUseItemWindow::GetInstance()) QVUIBackUseItemWindow::GetInstance()->CloseListen();
    engine::Engine::RunFrame();
  }
  // Opened again, both rows read full.
  QVUIBackUseItemWindow* window = QVUIBackUseItemWindow::Create(kPotion);
  ASSERT_NE(window, nullptr);
  for (const auto& row : window->m_rows) EXPECT_EQ(Text(row->gameObject(), "HpLabel"), fullLabel);
}

// Tapping a creature with a PP item opens the move chooser instead of sending the use. The test
// then tries the ways to leave the chooser without a choice, and only the last confirm, with a
// move picked, may reach the server.
TEST_F(ItemUseTest, APpItemAsksForTheMoveFirst) {
  Play({Creature(kFirst, kEmberkit, 30), Creature(kThird, kSproutle, 30)}, {DevItem(kTonic, 2)});
  QVUIBackUseItemWindow* window = QVUIBackUseItemWindow::Create(kTonic);
  ASSERT_NE(window, nullptr);
  engine::GameObject* chooser = window->m_showPetSkillPanel->gameObject();
  Tap(window->m_rows[0]->gameObject());
  ASSERT_TRUE(chooser->activeSelf());
  ASSERT_EQ(window->m_showPetSkillPanel->m_rows.size(), 1u);
  // The move row shows the creature's own PP against the move's full PP.
  EXPECT_EQ(Text(window->m_showPetSkillPanel->m_rows[0].Get(), "NameLabel"), "Cinder Tap");
  EXPECT_EQ(Text(window->m_showPetSkillPanel->m_rows[0].Get(), "PpLabel"), "1/15");
  EXPECT_FLOAT_EQ(window->m_showPetSkillPanel->m_rows[0]->Find("PpBar")->GetComponent<uikit::UIProgressBar>()->value(),
                  1.0f / 15);
  EXPECT_EQ(Text(window->m_showPetSkillPanel->m_rows[0].Get(), "PowerLabel"), "32.5");
  // Its question button tells what the move does.
  Tap(window->m_showPetSkillPanel->m_rows[0]->Find("QuestBtn"));
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  EXPECT_EQ(QVQueryWindow::m_self->m_title->text(), "Cinder Tap");
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "A quick singe.");
  // Gives the query time to open before its button is tapped, and below the same time to go away
  // so that it no longer covers the chooser.
  engine::Engine::RunFor(0.5);
  Tap(QVQueryWindow::m_self->m_oneBtnGo.Get());
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(window->m_skillItemId, 0) << "the question button chooses nothing";
  // Taken before the first confirm, so that the later comparison covers both confirms without a
  // move and the cancel.
  const size_t before = Sent(7002);
  Tap(chooser->Find("ConfirmBtn"));
  EXPECT_EQ(Popup(), "Choose a move");
  // Cancelling forgets the rows and the choice.
  Tap(window->m_showPetSkillPanel->m_rows[0].Get());
  EXPECT_EQ(window->m_skillItemId, kMove);
  EXPECT_TRUE(window->m_showPetSkillPanel->m_rows[0]->Find("Selected")->activeSelf());
  Tap(chooser->Find("CancelBtn"));
  EXPECT_FALSE(chooser->activeSelf());
  EXPECT_EQ(window->m_skillItemId, 0);
  // The second row is the third creature. The move picked before the cancel must not carry over to
  // it.
  Tap(window->m_rows[1]->gameObject());
  Tap(chooser->Find("ConfirmBtn"));
  // Leaves time for a request to arrive, so that an equal count means none was sent.
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Sent(7002), before);
  Tap(window->m_showPetSkillPanel->m_rows[0].Get());
  Tap(chooser->Find("ConfirmBtn"));
  ASSERT_TRUE(Replied(1401));
  // 1 + 10 = 11 for the creature tapped last. The first, whose row opened the chooser earlier,
  // keeps its 1.
  EXPECT_EQ(ServerCard(kThird).skills[0].pp, 11);
  EXPECT_EQ(ServerCard(kFirst).skills[0].pp, 1);
}

// Taps on the rows only gather potions in the panel; closing it sends them as one request. The
// count goes 5, still 5 after the refusal, 3 after the retry and 0 after the last feeding.
TEST_F(ItemUseTest, FeedingSendsOneRequestWithTheTotalsAndARefusalLeavesTheServersCounts) {
  Play({Creature(kFirst, kEmberkit, 30), Creature(kSecond, kFodder, 30), Creature(kThird, kSproutle, 30)},
       {DevItem(kGrowthDrop, 5)});
  auto* panel = QVUIBackpackUseExpPanel::Create(engine::GameObject::Create("Host"));
  ASSERT_NE(panel, nullptr);
  auto potion = items_ui::ItemDataOf(kGrowthDrop);
  panel->Show(potion);
  ASSERT_EQ(panel->m_itemList.size(), 2u);  // the improvement material is left out
  // The names keep each creature's place in the whole list: the fodder at index 1 is skipped, so
  // slot002 follows slot000.
  EXPECT_EQ(panel->m_itemList[0]->name(), "slot000");
  EXPECT_EQ(panel->m_itemList[1]->name(), "slot002");
  EXPECT_EQ(panel->m_expAmount, 500);

  // Closing without feeding sends nothing.
  Tap(panel->m_closeBtn.Get());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Sent(1402), 0u);

  // Refused: the backpack and the creature stay as the server has them.
  panel->Show(potion);
  for (int i = 0; i < 2; ++i) Tap(panel->m_itemList[1].Get());
  // Set before the tap, as closing the panel is what sends the request.
  dev.RefuseNext(1402, "Not now.");
  Tap(panel->m_closeBtn.Get());
  ASSERT_TRUE(Replied(1402));
  EXPECT_EQ(Popup(), "Not now.");
  // The panel stays open with its two taps kept, so tapping close again repeats the same feeding.
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(store().GetPbItemCount(kGrowthDrop), 5);
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCharacter(kThird)->exp, 0);

  // Three to the first creature, none to the other: one entry of 3.
  Tap(panel->m_closeBtn.Get());  // sends the two again
  ASSERT_TRUE(Replied(1402));
  EXPECT_EQ(store().GetPbItemCount(kGrowthDrop), 3);
  // Item data is made afresh here, since the potion object from the start dates from when there
  // were 5.
  panel->Show(items_ui::ItemDataOf(kGrowthDrop));
  for (int i = 0; i < 3; ++i) Tap(panel->m_itemList[0].Get());
  const size_t before = Sent(1402);
  Tap(panel->m_closeBtn.Get());
  ASSERT_TRUE(Replied(1402));
  // Three taps, one request.
  EXPECT_EQ(Sent(1402), before + 1);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_EQ(store().GetPbItemCount(kGrowthDrop), 0);
  EXPECT_EQ(Server().Count(kGrowthDrop), 0);
  // 3 x 500 experience is enough to lift the creature above its starting level of 3.
  EXPECT_GT(QVCharacterDataMgr::SharedInstance()->GetPbCharacter(kFirst)->level, 3);
  EXPECT_EQ(ServerCard(kSecond).exp, 0);
}

// The third creature already holds a coal at place 2, so every confirm there asks first. Whether
// the item suits the species is only checked after the question is answered.
TEST_F(ItemUseTest, TheChooseWindowAsksBeforeReplacingAndKeepsOtherSpeciesItemsOff) {
  protocol::Card holder = Creature(kThird, kSproutle, 30);
  protocol::Equipment held;
  held.itemId = kCoal;
  held.pos = 2;
  holder.equipments = {held};
  Play({Creature(kFirst, kEmberkit, 30), holder}, {DevItem(kBerry, 2), DevItem(kCoal, 1), DevItem(kBand, 1)});
  // Collects the item ids announced as worn. It has to stay empty through the band's refusal.
  std::vector<int32_t> worn;
  events::Messenger::AddListener<int32_t>(QVMacro::CAST_WEAR_ITEM, this + 7, [&](int32_t id) { worn.push_back(id); });

  // The held-item cell at place 2 opens the window on the held items.
  auto card = QVCharacterDataMgr::SharedInstance()->GetPbCharacter(kThird);
  engine::GameObject* cellObj = engine::GameObject::Create("HeldCell");
  // The cell is built by hand, so it needs a size and a collider for the touch to hit it.
  auto* w = cellObj->AddComponent<uikit::UIWidget>();
  w->width = w->height = 80;
  cellObj->AddComponent<uikit::BoxCollider>();
  auto* cell = cellObj->AddComponent<QVEquipmentTakeSlot>();
  int finished = 0;
  cell->m_rightTakeFinish = [&] { ++finished; };
  cell->SetInfo(card, 2);
  Tap(cellObj);
  QVChooseEquipmentWindow* window = QVChooseEquipmentWindow::GetInstance();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->m_cells.size(), 2u);  // the coal and the band, no berry
  Tap(window->gameObject()->Find("ConfirmBtn"));
  EXPECT_EQ(Popup(), "Pick an item");

  const size_t before = Sent(1411);
  Tap(window->m_cells[1].Get());  // the band: fire line only
  Tap(window->gameObject()->Find("ConfirmBtn"));
  ConfirmQuery();
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Replace the held item?");
  EXPECT_EQ(Popup(), "Not for this creature");
  engine::Engine::RunFor(0.5);
  // The client turns the band down by itself: the question was confirmed, yet no request left.
  EXPECT_EQ(Sent(1411), before);

  // Coal replaces coal, which is allowed and makes the exchange countable: 1 in the backpack,
  // minus the one put on, plus the one taken off, is 1 again.
  Tap(window->m_cells[0].Get());
  Tap(window->gameObject()->Find("ConfirmBtn"));
  ConfirmQuery();
  ASSERT_TRUE(Replied(1411));
  EXPECT_EQ(worn, std::vector<int32_t>{kCoal});
  EXPECT_EQ(finished, 1);
  // The window is destroyed at the end of a frame, so one has to pass before it is gone.
  engine::Engine::RunFrame();
  EXPECT_EQ(QVChooseEquipmentWindow::GetInstance(), nullptr);
  EXPECT_EQ(Server().Count(kCoal), 1);  // the worn one came back for the new one

  // The fruit place never asks.
  engine::Engine::RunFor(0.5);
  cell->SetInfo(card, 1);
  Tap(cellObj);
  window = QVChooseEquipmentWindow::GetInstance();
  ASSERT_NE(window, nullptr);
  // Two berries are one stack and so one cell; the coal and the band are left out at this place.
  ASSERT_EQ(window->m_cells.size(), 1u);
  Tap(window->m_cells[0].Get());
  Tap(window->gameObject()->Find("ConfirmBtn"));
  ASSERT_TRUE(Replied(1411));
  EXPECT_EQ(worn, (std::vector<int32_t>{kCoal, kBerry}));
  // The berry is added at place 1 beside the coal at place 2 and does not replace it.
  EXPECT_EQ(ServerCard(kThird).equipments.size(), 2u);
}

}  // namespace
