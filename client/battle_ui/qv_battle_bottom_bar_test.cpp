// The bottom-right bar and the battle bag on a real battle of the sample
// tables, driven by touches on the virtual clock; the camera rig, the speed
// button, the skill highlight holder and the encounter flash on their own.

#include "client/battle_ui/qv_battle_bottom_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle_run/battle_run.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/presentation/qv_battle_item_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/presentation/qv_trigger_vx_screen_flash.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle_ui/qv_battle_camera.h"
#include "client/battle_ui/qv_battle_dialog_panel.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player_record_view.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_typewriter_effect.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/loopback_http_server.h"

namespace {

using battle_ui_test::PopupText;

using events::Messenger;
using uikit::TouchDriver;

constexpr std::int32_t kPotion = 40001;  // +20 HP
// The ids ascend in this order; the listing test hands the balls over in another order and expects
// them sorted by id.
constexpr std::int32_t kZumiBall = 20001, kGreatBall = 20002, kNetBall = 20003;

// A backpack entry with just its id and count set; the message's other fields keep their defaults.
protocol::ItemMsg Stack(std::int32_t id, std::int32_t count) {
  protocol::ItemMsg m;
  m.itemId = id;
  m.itemCount = count;
  return m;
}

// The sample tables are loaded once for the suite, while each test gets its own loopback server
// and battle session. The backpack and the battle screen are shared by the whole process, so
// TearDown puts them back by hand.
class BattleBag : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }

  void SetUp() override {
    // Any request is answered with a reply of no frames, so the battle can report to its game
    // server without the test scripting replies.
    ASSERT_TRUE(server_.Start());
    server_.OnAny([](const testkit::ReceivedRequest&) { return testkit::ScriptReply::Frames({}); });
  }
  void TearDown() override {
    // The listener is removed under the owner it was added with, as it would otherwise call into a
    // fixture that no longer exists. The screen closes before the session it shows is destroyed,
    // and the backpack is emptied for the next test.
    Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this);
    QVBattleScreen::Close();
    session_.reset();
    QVItemDataMgr::SharedInstance()->SetPbItemList({});
    server_.Stop();
  }

  // Fills the backpack, builds the session, adds the item manager, opens the screen and starts the
  // battle, in that order. The panel listener is in place before Start, so the first request for a
  // command is already counted. With autoPlay off, the hero waits for the test's touches.
  void Begin(std::vector<protocol::ItemMsg> backpack, std::int32_t instanceType = 0) {
    QVItemDataMgr::SharedInstance()->SetPbItemList(std::move(backpack));
    battle_sim::Options options;
    options.levelId = 10101;
    options.team = {{1001, 9}};
    options.autoPlay = false;
    options.transcript = false;
    options.instanceType = instanceType;
    options.gameServerUrl = server_.Url("/game");
    session_ = std::make_unique<battle_sim::Session>(options);
    ASSERT_TRUE(session_->ok());
    session_->manager()->gameObject()->AddComponent<QVBattleItemMgr>();
    battle_ui_test::PrepareScreen();
    ASSERT_NE(QVBattleScreen::Open(), nullptr);
    ASSERT_NE(QVBattleScreen::BottomBar(), nullptr);
    Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [this] { ++panelShown_; });
    session_->Start();
  }

  // Runs until the player is asked for a command and the bar has settled.
  bool RunToCommand() {
    // Comparing with the count on entry means that an earlier request for a command does not end
    // the wait; a new one has to arrive.
    const int before = panelShown_;
    if (!engine::Engine::RunUntil([&] { return panelShown_ > before; }, 120)) return false;
    // First the bar must report itself shown; then the comma expression runs the settling wait and
    // yields true. A test that taps the bar without this can hit it while it still slides.
    return engine::Engine::RunUntil([] { return QVBattleBottomRightBarPanel::m_staIsShown; }, 5) &&
           (battle_ui_test::WaitForBarToSettle(), true);
  }
  // The path is looked up again on each call, so callers hold no pointer into the screen between
  // steps.
  static engine::GameObject* At(const std::string& path) { return qvui::At(QVBattleScreen::Root(), path); }
  // True only if Press hands back the very object asked for. A missing path or a touch that ends
  // elsewhere gives false, which lets a test also prove that something cannot be tapped.
  static bool Tap(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && TouchDriver::Press(go) == go;
  }
  // A combatant row of the item-use window.
  static bool TapRow(size_t i) {
    QVUICharacterUseItemWindow* window = QVUICharacterUseItemWindow::Current();
    // No open window or a row index past the end gives false instead of reading outside the list.
    if (!window || window->Rows().size() <= i) return false;
    engine::GameObject* go = window->Rows()[i];
    return TouchDriver::Press(go) == go;
  }
  // Both helpers give paths relative to the screen's root, as At expects them.
  static std::string Bag(const std::string& rest) { return std::string(QVBattleScreen::kBagPath) + "/" + rest; }
  static std::string Bar(const std::string& rest) { return std::string(QVBattleScreen::kBottomBarPath) + "/" + rest; }
  // The ids come in slot order, so comparing the result checks the sorting as well as the
  // contents.
  static std::vector<std::int32_t> ListedIds() {
    std::vector<std::int32_t> ids;
    for (auto* slot : QVBattleScreen::Bag()->Slots()) ids.push_back(slot->GetItemSerId());
    return ids;
  }

  // Declared before session_ and therefore destroyed after it, so the address the session was
  // given outlives the session.
  testkit::LoopbackHttpServer server_;
  std::unique_ptr<battle_sim::Session> session_;
  int panelShown_ = 0;
  // Holds the log for the length of the test; the listing test searches it for the error about an
  // unknown item.
  engine::LogCapture quiet_;
};

// Follows one item through the whole chain: bag tab, category, slot, target row, then the enemy's
// action and the next command.
TEST_F(BattleBag, AHealingItemRaisesHpSpendsOneAndTheTurn) {
  Begin({Stack(kZumiBall, 3), Stack(kPotion, 2)});
  ASSERT_TRUE(RunToCommand());
  QVCharacterEntity* hero = QVBattleEntityManager::GetCurrPlayerEntity();
  ASSERT_NE(hero, nullptr);
  // With 30 HP missing, the Potion's 20 fits under the full value, so the gain can be checked as
  // exactly 20.
  hero->SetCurrHp(hero->GetDefaultHp() - 30);
  hero->m_characterName = "[ff0000]Ruddle[-]";  // a server name is text, not markup
  const std::int64_t before = hero->GetCurrHp();

  ASSERT_TRUE(Tap(Bar("Root/BagTab")));
  EXPECT_TRUE(QVBattleScreen::Bag()->MenuShown());
  ASSERT_TRUE(Tap(Bag("Menu/HpPpBtn")));
  // The Zumi balls are in the backpack too but do not pass this category.
  EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{kPotion}));
  ASSERT_TRUE(Tap(Bag("List/Grid/slot_001")));
  QVUICharacterUseItemWindow* window = QVBattleScreen::BottomBar()->UseItemWindow();
  ASSERT_TRUE(window && window->gameObject()->activeSelf());
  ASSERT_EQ(window->Rows().size(), 1u);
  const auto* rowName = qvui::Get<uikit::UILabel>(window->Rows()[0], "NameLabel");
  ASSERT_NE(rowName, nullptr);
  // rfind from position 0 is a prefix test, so the row may add text after the name. Finding the
  // tags in the plain text shows that they were escaped and not read as colour markup.
  EXPECT_EQ(rowName->plainText().rfind("[ff0000]Ruddle[-]", 0), 0u) << rowName->plainText();
  // Kept as a handle because the tap may destroy the window; the check after it accepts a window
  // that is gone as well as one that is hidden.
  engine::Handle<engine::GameObject> windowGo = window->gameObject();
  ASSERT_TRUE(TapRow(0));

  EXPECT_EQ(hero->GetCurrHp(), before + 20);
  // Two Potions less the one used leaves 1, and the same number must reach the cell's label
  // further down.
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion), 1);
  EXPECT_EQ(QVPlayerRecordView::Instance().ItemCount(kPotion), 1);  // as the battle's report reads it
  EXPECT_FALSE(windowGo && windowGo->activeSelf());
  EXPECT_EQ(QVBattleScreen::BottomBar()->UseItemWindow(), nullptr);
  EXPECT_FALSE(QVBattleBottomRightBarPanel::m_staIsShown);  // the bar goes down

  // The turn is spent: the enemy acts, the hero does not, the next command is asked.
  ASSERT_TRUE(RunToCommand());
  EXPECT_TRUE(hero->UsedSkillList().empty());
  // The screen shows it: the bar's HP and, in the bag, the cell's count.
  engine::Engine::RunFor(2);
  // Compared with the hero's HP as it stands now, after the enemy has acted, not with the value
  // right after the Potion.
  EXPECT_EQ(QVBattleScreen::PlayerBar()->m_hpLabel->text(), qvui::Fraction(hero->GetCurrHp(), hero->GetDefaultHp()));
  ASSERT_TRUE(Tap(Bar("Root/BagTab")));
  ASSERT_TRUE(Tap(Bag("Menu/HpPpBtn")));
  auto slots = QVBattleScreen::Bag()->Slots();
  ASSERT_EQ(slots.size(), 1u);
  ASSERT_TRUE(slots[0]->GetIconSetCS() && slots[0]->GetIconSetCS()->m_amountLabel);
  EXPECT_EQ(slots[0]->GetIconSetCS()->m_amountLabel->text(), "1");
}

// A Potion given a few HP short of the creature's full HP: the battle line
// tells the HP it gave back, not the 20 it could.
TEST_F(BattleBag, APotionsLineTellsTheHpItGaveBack) {
  Begin({Stack(kPotion, 1)});
  ASSERT_TRUE(RunToCommand());
  QVCharacterEntity* hero = QVBattleEntityManager::GetCurrPlayerEntity();
  ASSERT_NE(hero, nullptr);
  // Only 4 HP are missing, so of the Potion's 20 the creature takes 4, ends at full HP, and the
  // line has to say 4.
  hero->SetCurrHp(hero->GetDefaultHp() - 4);
  std::vector<std::string> lines;
  // Added after the command was asked for and removed right after the tap, so the list holds just
  // the lines that using the item broadcast. Markup is stripped to compare plain words.
  Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, this,
      [&lines](const std::string& text, QVCharacterEntity*) { lines.push_back(uikit::StripMarkup(text)); });
  ASSERT_TRUE(Tap(Bar("Root/BagTab")));
  ASSERT_TRUE(Tap(Bag("Menu/HpPpBtn")));
  ASSERT_TRUE(Tap(Bag("List/Grid/slot_001")));
  ASSERT_TRUE(TapRow(0));
  // The callback holds a reference to a local list, so it has to be gone before that list is.
  Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, this);
  EXPECT_EQ(hero->GetCurrHp(), hero->GetDefaultHp());
  EXPECT_EQ(lines, (std::vector<std::string>{hero->m_characterName + " used Potion and recovered 4 HP."}));
}

// A medicine for one skill: the window asks for the skill (hit rates cut to
// whole per cent), the tap restores that skill, spends the item and closes;
// a creature under Embargo takes no item, and the tip names it.
TEST_F(BattleBag, AOneSkillMedicineAsksForTheSkillAndEmbargoRefusesIt) {
  // The item's record is built by hand below; what the backpack supplies is the stack of two.
  constexpr std::int32_t kElixir = 40077;
  Begin({Stack(kPotion, 1), Stack(kElixir, 2)});
  ASSERT_TRUE(RunToCommand());
  QVCharacterEntity* hero = QVBattleEntityManager::GetCurrPlayerEntity();
  ASSERT_NE(hero, nullptr);
  ASSERT_FALSE(hero->m_activeSkillInfoList.empty());
  QVSkillInfo& skill = *hero->m_activeSkillInfoList[0];
  // 0.875 is exact in binary, so the rate is exactly 87.5 per cent: cutting gives the 87% expected
  // below, where rounding would give 88%.
  skill.m_hitRate = 0.875f;
  // One PP left plus the 5 restored makes 6, or the skill's maximum if that is lower.
  skill.m_currPPVal = 1;
  auto row = std::make_shared<LocalDataProto::QVLocalItemInfo>();
  row->m_id = kElixir;
  row->m_useType = QVItem::E_HP_PP;
  // The effect block has to be emplaced before its fields can be written.
  row->m_medicineEffectInfo.emplace();
  row->m_medicineEffectInfo->m_hpCoverType = 0;
  row->m_medicineEffectInfo->m_ppCoverType = 1;
  row->m_medicineEffectInfo->m_ppCoverVal = 5;
  auto item = std::make_shared<QVUIItemBaseItem>();
  item->m_id = kElixir;
  item->m_localItem = row;
  // Ties the item to the backpack's own entry, so the itemCount checks below follow what the
  // window spends.
  for (const auto& stack : QVItemDataMgr::SharedInstance()->GetPbItemList())
    if (stack->itemId == kElixir) item->m_pbItem = stack;
  ASSERT_TRUE(item->m_pbItem);

  std::vector<std::string> tips;
  // this + 1 serves as an owner key of its own, apart from the fixture's other listeners; the
  // removal at the end has to pass the same key.
  Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, this + 1, [&](const std::string& t, QVCharacterEntity*) { tips.push_back(t); });
  LocalDataProto::QVCharacterProfBuffInfo embargo;
  embargo.m_id = 1;
  embargo.m_buffType = QVCharacterBuffer::Embargo;
  embargo.m_durationTurn = 3;
  embargo.m_hitRate = 1;
  ASSERT_NE(hero->AddBufferInner(embargo, nullptr, 0), nullptr);
  engine::Engine::RunFrame();
  // Makes sure the Embargo is in force before the window opens, so that the refusal below can be
  // put down to it.
  ASSERT_TRUE(hero->IsExistBuffer(QVCharacterBuffer::Embargo));
  // The window is opened directly and not through the bag, because the item was put together by
  // hand.
  ASSERT_NE(QVUICharacterUseItemWindow::Create({hero}, item), nullptr);
  ASSERT_TRUE(TapRow(0));
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0], uikit::Localization::Format("BATTLE_TIP_0032", uikit::EscapeMarkup(hero->m_characterName)));
  // After the refusal the window is still open on its creature rows, no skill is asked for and
  // both items remain.
  EXPECT_FALSE(QVUICharacterUseItemWindow::Current()->IsSkillPanelShown());
  EXPECT_EQ(item->m_pbItem->itemCount, 2);

  // With the buffers gone, the same row of the same window now leads on to the skills.
  hero->BufferList().clear();
  ASSERT_TRUE(TapRow(0));
  QVUICharacterUseItemWindow* window = QVUICharacterUseItemWindow::Current();
  ASSERT_TRUE(window && window->IsSkillPanelShown());
  EXPECT_EQ(item->m_pbItem->itemCount, 2) << "nothing used before the skill is chosen";
  std::vector<QVUICharacterUseItemSkillItem*> rows = window->SkillRows();
  // The window offers at most four skills, however many the creature has.
  ASSERT_EQ(rows.size(), std::min<size_t>(hero->m_activeSkillInfoList.size(), 4));
  EXPECT_EQ(rows[0]->gameObject()->name(), "skillItem00");
  EXPECT_EQ(rows[0]->m_hitLabel->text(), "87%");
  // The handle tells later whether the object itself has been destroyed, which Current() alone
  // would not show.
  engine::Handle<engine::GameObject> windowGo = window->gameObject();
  ASSERT_EQ(TouchDriver::Press(rows[0]->gameObject()), rows[0]->gameObject());
  EXPECT_EQ(skill.m_currPPVal, std::min(6, skill.m_maxPPVal));
  EXPECT_EQ(item->m_pbItem->itemCount, 1);
  // The window stops being the current one at once; its object is checked for destruction after a
  // further frame.
  EXPECT_EQ(QVUICharacterUseItemWindow::Current(), nullptr);
  engine::Engine::RunFrame();
  EXPECT_FALSE(windowGo);
  Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, this + 1);
}

TEST_F(BattleBag, AUsedUpItemLeavesTheListAtTheNextCommand) {
  Begin({Stack(kPotion, 1)});
  ASSERT_TRUE(RunToCommand());
  ASSERT_TRUE(Tap(Bar("Root/BagTab")));
  ASSERT_TRUE(Tap(Bag("Menu/HpPpBtn")));
  ASSERT_TRUE(Tap(Bag("List/Grid/slot_001")));
  ASSERT_TRUE(TapRow(0));
  EXPECT_TRUE(QVItemDataMgr::SharedInstance()->GetPbItemList().empty());  // the stack left the backpack
  ASSERT_TRUE(RunToCommand());
  ASSERT_TRUE(Tap(Bar("Root/BagTab")));
  ASSERT_TRUE(Tap(Bag("Menu/HpPpBtn")));
  // The category lists nothing at all, not a cell with a count of zero.
  EXPECT_TRUE(QVBattleScreen::Bag()->Slots().empty());

}

TEST_F(BattleBag, ARefusedBallShowsTheBattlesTextAndChangesNothing) {
  Begin({Stack(kZumiBall, 3)});  // a battle where catching is not allowed
  ASSERT_TRUE(RunToCommand());
  ASSERT_TRUE(Tap(Bar("Root/BagTab")));
  ASSERT_TRUE(Tap(Bag("Menu/BallBtn")));
  ASSERT_TRUE(Tap(Bag("List/Grid/slot_001")));
  EXPECT_EQ(PopupText(), uikit::Localization::Get("BATTLE_TIP_008"));
  // The player is still choosing a command, so the refused ball has not cost the turn.
  EXPECT_TRUE(session_->manager()->m_isInSelectingSkill);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kZumiBall), 3);
  // The ball is remembered: the bag reopens on the balls, the skill tab stays off.
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_isLastTimeUsePetball);
  QVBattleBackpackPanel* bag = QVBattleScreen::Bag();
  // Turning the object off and on stands for closing and reopening the bag, which decides on being
  // shown whether to start at the menu or at the balls.
  bag->gameObject()->SetActive(false);
  bag->gameObject()->SetActive(true);
  EXPECT_FALSE(bag->MenuShown());
  EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{kZumiBall}));
  // A chosen skill forgets it.
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_DO_MANUAL_SKILL, nullptr);
  // The broadcast names no creature, and the event alone is enough to clear the ball memory.
  bag->gameObject()->SetActive(false);
  bag->gameObject()->SetActive(true);
  EXPECT_TRUE(bag->MenuShown());
}

TEST_F(BattleBag, ListingOrderFiltersAndABadRecord) {
  // The balls arrive as net, zumi, great, so sorting by id changes their order. Item 40002 stands
  // before the Potion, 40001, so sorting the medicines as well would show up as a swapped pair.
  Begin({Stack(kNetBall, 1), Stack(40002, 1), Stack(kZumiBall, 1), Stack(kPotion, 1), Stack(kGreatBall, 1)});
  ASSERT_TRUE(RunToCommand());
  ASSERT_TRUE(Tap(Bar("Root/BagTab")));
  QVBattleBackpackPanel* bag = QVBattleScreen::Bag();
  // Balls by ascending id, the rest in backpack order.
  EXPECT_TRUE(bag->ShowItemList(4));
  EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{kZumiBall, kGreatBall, kNetBall}));
  std::vector<std::string> names;
  for (auto* slot : bag->Slots()) names.push_back(slot->gameObject()->name());
  // Slot names count from 001 in listing order, which is why other tests can tap the first cell as
  // slot_001.
  EXPECT_EQ(names, (std::vector<std::string>{"slot_001", "slot_002", "slot_003"}));
  EXPECT_TRUE(bag->ShowItemList(1));
  EXPECT_EQ(ListedIds(), (std::vector<std::int32_t>{40002, kPotion}));
  // Nothing in this backpack belongs to category 2, and an empty listing reports false.
  EXPECT_FALSE(bag->ShowItemList(2));

  // A mythical battle lists only its own kind of item.
  QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_type = QVInstanceType::E_TYPE_MYTHICAL;
  // The category that just listed two medicines now lists none; the battle's kind is all that
  // changed.
  EXPECT_FALSE(bag->ShowItemList(1));
  // Put back so that the false further down comes from the bad entry and not from the mythical
  // filter.
  QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_type = QVInstanceType::E_TYPE_NORMAL;

  // An entry without a record ends the listing: false, and the ball memory
  // falls back to the menu.
  QVItemDataMgr::SharedInstance()->AddPbItem(Stack(999999, 1));
  // Cleared first, so the error found next was logged by this one listing.
  quiet_.Clear();
  EXPECT_FALSE(bag->ShowItemList(1));
  EXPECT_TRUE(quiet_.Contains(engine::LogLevel::Error, "999999"));
  // Sets the ball memory by hand, without throwing a ball, so that reopening tries the ball list
  // first.
  QVBattleDataMgr::SharedInstance()->m_isLastTimeUsePetball = true;
  bag->gameObject()->SetActive(false);
  bag->gameObject()->SetActive(true);
  EXPECT_TRUE(bag->MenuShown());
}

TEST_F(BattleBag, WhileTheBarSlidesNoTapReachesIt) {
  Begin({Stack(kPotion, 1)});
  const int before = panelShown_;
  // Stops at the request for a command and leaves out the settling that RunToCommand adds, which
  // catches the bar on its way in.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return panelShown_ > before; }, 120));
  EXPECT_FALSE(QVBattleBottomRightBarPanel::m_staIsShown);
  EXPECT_FALSE(Tap(Bar("Root/BagTab")));
  EXPECT_FALSE(QVBattleScreen::Bag()->gameObject()->activeSelf());
  // The same tap that failed above succeeds once the bar has settled, so the slide was what
  // blocked it.
  battle_ui_test::WaitForBarToSettle();
  EXPECT_TRUE(QVBattleBottomRightBarPanel::m_staIsShown);
  EXPECT_TRUE(Tap(Bar("Root/BagTab")));
  EXPECT_TRUE(QVBattleScreen::Bag()->gameObject()->activeSelf());
}

TEST_F(BattleBag, OutsideThePveKindsTheBagTabGivesWayToTheZButton) {
  // The bag tab depends on the battle's kind and not on a turn, so it is checked right after Begin
  // without waiting for a command.
  Begin({}, /*E_PVP*/ 3);
  QVBattleBottomRightBarPanel* bar = QVBattleScreen::BottomBar();
  engine::GameObject* bagTab = At(Bar("Root/BagTab"));
  ASSERT_TRUE(bagTab && bar->m_zSkillBtn);
  EXPECT_FALSE(bagTab->activeSelf());
  // The hidden tab keeps its position, which gives the place the Z button must have taken.
  EXPECT_EQ(bar->m_zSkillBtn->transform().localPosition, bagTab->transform().localPosition);
}

TEST_F(BattleBag, ZSkillAndSkillTabRefusals) {
  Begin({});
  ASSERT_TRUE(RunToCommand());
  QVBattleBottomRightBarPanel* bar = QVBattleScreen::BottomBar();
  bar->HandleZSkillBtn();  // the sample creature has no Z skill
  EXPECT_EQ(PopupText(), uikit::Localization::Get("ZSKILL_NOT_HAVE"));
  // The refusal also takes the button away, beyond showing the text.
  EXPECT_FALSE(bar->m_zSkillBtn->activeSelf());
  ASSERT_TRUE(Tap(Bar("Root/BagTab")));
  // The auto-play setting is static, so it is switched on just around the one call that must be
  // refused.
  QVBattleDataMgr::SetIsAutoPlay(true);
  bar->HandleSkillBtn();
  QVBattleDataMgr::SetIsAutoPlay(false);
  EXPECT_EQ(PopupText(), uikit::Localization::Get("AUTO_BATTLE_CANT_USE"));
  // The refused skill button leaves the bag open; the tap that follows, with auto play off, closes
  // it.
  EXPECT_TRUE(QVBattleScreen::Bag()->gameObject()->activeSelf());
  ASSERT_TRUE(Tap(Bar("Root/SkillTab")));
  EXPECT_FALSE(QVBattleScreen::Bag()->gameObject()->activeSelf());
  EXPECT_EQ(bar->currentBtnType(), QVBattleBottomRightBarPanel::kSkillBtnType);
}

// ---- camera, speed button, highlight, flash ----

class BattleSceneBits : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    TouchDriver::Reset();
    // The framing mode is static and outlives a battle, so a test that ends in the far framing
    // would otherwise pass it on to the next.
    QVMainCameraController::m_staCurrPositionMode = QVMainCameraController::E_NORMAL;
    QVBattleScreen::InstallInBattleScene();
  }
  void TearDown() override {
    QVBattleScreen::UninstallFromBattleScene();
    // The time scale belongs to the whole process, and the speed button test ends with it at 2.
    engine::Time::set_timeScale(1);
  }
  engine::LogCapture quiet_;
};

TEST_F(BattleSceneBits, CameraSwitchesFramingOnlyWhenItMovesAndPlaysOnlyTheVictory) {
  using C = QVMainCameraController;
  engine::GameObject* rig = engine::GameObject::Create("MainCamera");
  rig->AddComponent<engine::Camera>();
  // The controller compares positions exactly, so the rig has to stand on CST_ORG_POS itself for
  // the first normal switch to count as no move.
  rig->transform().localPosition = C::CST_ORG_POS;
  auto* victory = rig->AddComponent<engine::Animator>();
  // Off at the start, so that the victory event turning it on can be seen.
  victory->set_enabled(false);
  auto* cam = rig->AddComponent<C>();
  cam->m_victoryAnimator = victory;
  EXPECT_EQ(QVBattleScreenView::Get().CameraPositionMode(), C::E_NORMAL);

  Messenger::Broadcast<std::int32_t>(QVMacro::BATTLE_CAMERA_SWITCH_POSITION_MODE, C::E_NORMAL);  // already there
  Messenger::Broadcast<std::int32_t>(QVMacro::BATTLE_CAMERA_SWITCH_POSITION_MODE, C::E_CUSTOM);
  EXPECT_EQ(C::m_staCurrPositionMode, C::E_NORMAL);
  // No mover component on the rig means that neither event has started a move.
  EXPECT_EQ(rig->GetComponent<QVMoveTowards>(), nullptr);

  Messenger::Broadcast<std::int32_t>(QVMacro::BATTLE_CAMERA_SWITCH_POSITION_MODE, C::E_FAR);
  EXPECT_EQ(C::m_staCurrPositionMode, C::E_FAR);
  EXPECT_EQ(QVBattleScreenView::Get().CameraPositionMode(), C::E_FAR);
  // Waits for exact equality: the mover has to end on the target itself, as a rig resting a hair
  // away would count as not there for the next switch.
  ASSERT_TRUE(engine::Engine::RunUntil([rig] { return rig->transform().localPosition == C::FAR_POS; }, 5));

  // At FAR_POS already: a far switch records nothing, even after the mode
  // was changed behind the camera's back.
  C::m_staCurrPositionMode = C::E_NORMAL;
  // The mode says normal but the rig stands at FAR_POS, and it is the position that decides.
  Messenger::Broadcast<std::int32_t>(QVMacro::BATTLE_CAMERA_SWITCH_POSITION_MODE, C::E_FAR);
  EXPECT_EQ(C::m_staCurrPositionMode, C::E_NORMAL);

  // Move back keeps the mode.
  C::m_staCurrPositionMode = C::E_FAR;
  cam->CameraMoveBack();
  ASSERT_TRUE(engine::Engine::RunUntil([rig] { return rig->transform().localPosition == C::CST_ORG_POS; }, 5));
  EXPECT_EQ(C::m_staCurrPositionMode, C::E_FAR);

  Messenger::Broadcast<std::int32_t>(QVMacro::BATTLE_DO_CAMERA_ANIM, C::E_PLAYER_HURT);
  EXPECT_FALSE(victory->enabled());
  Messenger::Broadcast<std::int32_t>(QVMacro::BATTLE_DO_CAMERA_ANIM, C::E_VICTORY);
  EXPECT_TRUE(victory->enabled());

  // Destroying the rig runs OnDestroy, which lowers the framing flag; the view then answers -1
  // although the static mode still holds a value.
  engine::DestroyImmediate(rig);
  EXPECT_EQ(QVBattleScreenView::Get().CameraPositionMode(), -1);
  Messenger::Broadcast<std::int32_t>(QVMacro::BATTLE_CAMERA_SWITCH_POSITION_MODE, C::E_NORMAL);  // no listener left
}

TEST_F(BattleSceneBits, FourTapsOnTheSpeedButtonGive2312) {
  engine::GameObject* btn = engine::GameObject::Create("SpeedUpBtn");
  auto* widget = btn->AddComponent<uikit::UIWidget>();
  // The button gets a size and a collider so that the touch has an area to hit.
  widget->width = 80;
  widget->height = 40;
  btn->AddComponent<uikit::BoxCollider>();
  // The label has to exist under this name before the button component is added, because its Awake
  // looks for it.
  engine::GameObject* label = engine::GameObject::Create("Label", btn);
  label->AddComponent<uikit::UILabel>();
  btn->AddComponent<QVSpeedUpBtn>();
  std::vector<float> scales;
  // The speed starts at 1, so the first tap gives 2, then 3, then back to 1, and the fourth gives
  // 2 again.
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(TouchDriver::Press(btn), btn);
    scales.push_back(engine::Time::timeScale());
    engine::Engine::RunFor(0.5);  // no double tap
  }
  EXPECT_EQ(scales, (std::vector<float>{2, 3, 1, 2}));
  EXPECT_EQ(label->GetComponent<uikit::UILabel>()->text(), "Sp X2");
}

TEST_F(BattleSceneBits, TheLastHighlightIsHiddenOnlyOnceRegistered) {
  // The holder is static and may still refer to an object of an earlier test, so it is emptied
  // first.
  SkillSelectEffectMgr::F_SetSelectObj(nullptr);
  SkillSelectEffectMgr::F_SetLastSelectVisible(false);  // nothing registered: nothing happens
  engine::GameObject* glow = engine::GameObject::Create("SelectEffect");
  SkillSelectEffectMgr::F_SetSelectObj(glow);
  SkillSelectEffectMgr::F_SetLastSelectVisible(false);
  EXPECT_FALSE(glow->activeSelf());
  // The holder keeps a handle and does not own the object, so it must read empty after this.
  engine::DestroyImmediate(glow);
  SkillSelectEffectMgr::F_SetLastSelectVisible(true);  // gone: nothing happens
  EXPECT_EQ(SkillSelectEffectMgr::LastSelectObj(), nullptr);
}

TEST_F(BattleSceneBits, TheFlashFinishesOnceHidesEarlyAndKeepsRunningWhenShownAgain) {
  int first = 0, second = 0;
  QVTriggerVxScreenFlash* flash = QVTriggerVxScreenFlash::Create([&] { ++first; });
  engine::Engine::RunFor(0.1);
  EXPECT_TRUE(flash->m_whiteBg->activeSelf());
  EXPECT_FALSE(flash->m_blackBg->activeSelf());
  flash->Show([&] { ++second; });  // running: the flash goes on, the callback is the new one
  // The clock now reaches 0.4 s: the flash has moved from white to black, so the second Show did
  // not start it over.
  engine::Engine::RunFor(0.3);
  EXPECT_TRUE(flash->m_blackBg->activeSelf());
  // At 0.9 s the flash is over, and the one callback run is the second; the first was replaced and
  // stays at 0.
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(flash->m_whiteBg->activeSelf());

  // Hidden before the end: no callback.
  flash->Hide();
  flash->Show([&] { ++first; });
  engine::Engine::RunFor(0.3);
  // Hidden 0.3 s in, earlier than the flash needs to finish; the full second after it proves that
  // the callback is dropped and not just late.
  flash->Hide();
  engine::Engine::RunFor(1);
  EXPECT_EQ(first, 0);
  EXPECT_TRUE(flash->m_blackBg->activeSelf());  // what was shown stays until the next finish
}

// Queued battle lines type one after another: each half a second after the
// one before has finished, at 20 characters a second or the line's own length
// a second, whichever is faster.
TEST_F(BattleSceneBits, QueuedBattleLinesTypeOneAfterAnotherAtTheirPace) {
  engine::Application::set_targetFrameRate(60);
  engine::GameObject* root = engine::GameObject::Create("DialogLine");
  // The label is created under this name before the panel is added, so that the panel can find it
  // and hold it in m_contentLabel.
  engine::GameObject::Create("ContentLabel", root)->AddComponent<uikit::UILabel>();
  QVBattleDialogPanel* dialog = root->AddComponent<QVBattleDialogPanel>();
  QVTypewriterEffect* typer = dialog->m_contentLabel->gameObject()->GetComponent<QVTypewriterEffect>();
  ASSERT_NE(typer, nullptr);
  EXPECT_FALSE(QVBattleDialogPanel::IsProcessing());
  // Ten characters type at 20 a second in 0.5 s, forty at their own 40 a second in 1 s, and five
  // at 20 a second in 0.25 s.
  const std::string ten(10, 'a'), forty(40, 'b'), last = "ccccc";
  for (const std::string& line : {ten, forty, last})
    events::Messenger::Broadcast<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, line, nullptr);
  EXPECT_TRUE(QVBattleDialogPanel::IsProcessing());
  // The ten-character line: on at 0.5 s, typed by 1.0 s; the forty-character
  // one on at 1.5 s, typed by 2.5 s; the last on at 3.0 s.
  struct Moment {
    // Times count from the start of the queue; a null line stands for an empty label.
    double at;
    const std::string* shown;
    bool processing;
  };
  // The label holds the whole line from the moment it comes on, so 0.6 s already expects all ten
  // characters although typing runs until 1.0 s. At 3.15 s the last line has come on with none
  // waiting behind it, so processing is over even though its typing is due to last until 3.25 s.
  const Moment moments[] = {{0.4, nullptr, true},  {0.6, &ten, true},    {1.4, &ten, true},
                            {1.6, &forty, true},   {2.4, &forty, true},  {2.9, &forty, true},
                            {3.15, &last, false}};
  double now = 0;
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.at);
    // The moments are absolute, so the clock advances by the difference from the one before.
    engine::Engine::RunFor(m.at - now);
    now = m.at;
    EXPECT_EQ(dialog->m_contentLabel->text(), m.shown ? *m.shown : "");
    EXPECT_EQ(QVBattleDialogPanel::IsProcessing(), m.processing);
  }
  // This brings the clock to 3.45 s, past the 3.25 s at which the last line is due to be typed.
  engine::Engine::RunFor(0.3);  // five characters at twenty a second
  EXPECT_FALSE(typer->isActive());
  engine::Destroy(root);
}

}  // namespace
