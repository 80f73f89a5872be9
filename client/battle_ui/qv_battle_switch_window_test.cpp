// Switching creatures through the battle screen with auto play off: the
// party cells, the switch window (the player's own switch, the forced choice
// after a faint, Baton Pass, the real-time time-out), the party list's
// building and the skill list window, driven by the touch driver on the
// virtual clock.

#include "client/battle_ui/qv_battle_switch_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle_run/battle_run.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_party_list.h"
#include "client/battle_ui/qv_battle_bottom_bar.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_show_skill_window.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

using battle_ui_test::PopupText;

using events::Messenger;
using L = uikit::Localization;
using State = QVUICharacterBattleSlot::State;
using uikit::TouchDriver;

// Fixture in which every case plays its own battle on its own screen. The cases tap real widgets
// and then read the cells, the window and the battle, so the order of steps inside a case matters:
// a later check builds on the turn played before it.
class SwitchScreen : public ::testing::Test {
 protected:
  // The sample data is loaded once for the whole suite; each case's session is then built on it in
  // SetUp.
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }

  // The order is fixed: the session must exist before the screen opens, and the screen must be
  // open before the battle starts, so that the widgets are there when the battle first asks for a
  // command.
  void SetUp() override {
    battle_sim::Options options;
    options.levelId = 10101;
    // Three creatures, which is the count the cases rely on: one on the field, two on the bench,
    // three cells in the party list.
    options.team = {{1001, 9}, {1004, 9}, {1005, 9}};
    options.autoPlay = false;
    options.transcript = false;
    options.draws = battle_sim::Options::Draws::AlwaysSucceed;
    session_ = std::make_unique<battle_sim::Session>(options);
    ASSERT_TRUE(session_->ok());
    battle_ui_test::PrepareScreen();
    ASSERT_NE(QVBattleScreen::Open(), nullptr);
    // Registered before Start, so the first time the skill panel is shown is counted too.
    Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [this] { ++panelShown_; });
    session_->Start();
  }

  // Undoes SetUp backwards. The listener goes first because its lambda writes to a member of this
  // fixture, and the screen closes while the session it shows still exists.
  void TearDown() override {
    Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this);
    QVBattleScreen::Close();
    session_.reset();
  }

  // Hands over the counter that the listener in SetUp raises. The result must be asserted, because
  // a false here means the battle never came back to the player's command.
  bool RunToSkillPanel() { return battle_ui_test::RunToCommand(panelShown_); }
  static QVCharacterEntity* Hero() { return QVBattleEntityManager::GetCurrPlayerEntity(); }
  // Empties the text left by an earlier popup, so that a non-empty text afterwards can only come
  // from the next tap.
  static void ClearPopup() {
    if (QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel) QVPopupWindow::m_self->m_contentLabel->set_text("");
  }
  // Returns a list taken at the time of the call. A list kept from before InitVxList does not show
  // cells added later, which some cases use to compare before and after.
  static std::vector<QVUICharacterBattleSlot*> Slots() { return QVBattleScreen::PartyList()->Slots(); }
  // A failed ASSERT in here only leaves the helper, not the test that called it.
  static void Tap(const engine::Component* c) {
    ASSERT_NE(c, nullptr);
    // Press gives back the object that took the touch. Comparing it with the target makes the tap
    // fail when another widget took it instead.
    EXPECT_EQ(TouchDriver::Press(c->gameObject()), c->gameObject());
  }
  static void TapPath(const engine::GameObject* root, const std::string& path) {
    // A null root and a wrong path both end in a null object, and the path is printed with the
    // failure.
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    ASSERT_NE(go, nullptr) << path;
    EXPECT_EQ(TouchDriver::Press(go), go) << path;
  }
  // The opponent on the field made a ghost and every skill of the creature a
  // status skill, so that a case sets only the skills it needs.
  static QVCharacterEntity* GhostFoeAndStatusSkills(QVCharacterEntity* creature) {
    QVCharacterEntity* foe = battle_ui::FirstOpponentOnField();
    // Two skills are the minimum because the callers write to skills[0] and skills[1] without
    // checking the size again.
    if (!creature || !foe || creature->m_activeSkillInfoList.size() < 2) return nullptr;
    foe->SetElement1(QVVXElementTypes::E_GHOST);
    // The second element is overwritten as well, so that the matchup rests on the ghost element
    // alone and not on what the sample creature carries.
    foe->SetElement2(-1);
    for (auto& s : creature->m_activeSkillInfoList) s->m_classType = kStatus;
    return foe;
  }
  // Cast here once because the skill record keeps its class as a plain integer and not as the
  // enum.
  static constexpr auto kStatus = static_cast<std::int32_t>(QVSkillInfo::ClassType::E_STATUS);
  static constexpr auto kPhysical = static_cast<std::int32_t>(QVSkillInfo::ClassType::E_PHYSICAL);

  std::unique_ptr<battle_sim::Session> session_;
  int panelShown_ = 0;
};

// Follows a voluntary switch from start to end: what the cells show, the refusal of the creature
// already out, looking at a benched creature's skills without switching, and the switch itself.
TEST_F(SwitchScreen, PartyCellsShowTheTeamAndATappedCellSwitchesTheCreatureIn) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* first = Hero();
  ASSERT_NE(first, nullptr);
  const std::vector<QVUICharacterBattleSlot*> slots = Slots();
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0]->gameObject()->name(), "slot000");
  // The first cell belongs to the creature that is out at the start. Cells keep their creature for
  // the whole battle; a switch changes their state and not their order, as the last two checks
  // show.
  EXPECT_EQ(slots[0]->m_owerEntity.Get(), first);
  EXPECT_EQ(slots[0]->m_state, State::E_BATTLE);
  EXPECT_EQ(slots[0]->m_statusSprite->spriteName(), "spe_status_battle");
  EXPECT_EQ(slots[1]->m_state, State::E_NORMAL);
  EXPECT_EQ(slots[1]->m_statusSprite->spriteName(), "null");
  QVCharacterEntity* second = slots[1]->m_owerEntity.Get();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(slots[1]->m_lvLabel->text(), L::Format("LEVEL", second->GetLv()));
  EXPECT_FLOAT_EQ(slots[1]->m_hpSlider->value(), second->GetHpLeftPercent());
  // A party cell has a name label but keeps it hidden.
  EXPECT_FALSE(slots[1]->m_nameLabel->gameObject()->activeSelf());

  // The creature on the field is refused; nothing opens.
  Tap(slots[0]);
  EXPECT_EQ(PopupText(), L::Get("BATTLE_TIP_001"));
  EXPECT_EQ(QVBattleScreen::SwitchWindow(), nullptr);

  // A benched one opens its skills; closing them changes nothing.
  Tap(slots[1]);
  QVUICharacterChangeWindow* window = QVBattleScreen::SwitchWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsSkillPanelShown());
  // Rows are compared with the creature's own first skill instead of fixed texts, so the case
  // holds for whatever the sample data gives it.
  const auto rows = window->m_skillPanelCS->Rows();
  ASSERT_FALSE(rows.empty());
  ASSERT_LE(rows.size(), 4u);
  const auto& skill = *second->m_activeSkillInfoList[0];
  EXPECT_EQ(rows[0]->m_skillNameLab->plainText(), skill.m_name);
  EXPECT_EQ(rows[0]->m_ppNumLabel->text(), std::to_string(skill.m_currPPVal) + "/" + std::to_string(skill.m_maxPPVal));
  EXPECT_EQ(rows[0]->m_selfdomBg->spriteName(), "element_type_" + std::to_string(skill.m_elementType));
  EXPECT_EQ(rows[0]->m_powerLabel->text(), battle_ui::ShortNumber(skill.m_skillPower));
  // In a voluntary switch there is no list to go back to, so closing the skills closes the whole
  // window. The window after a faint behaves differently.
  TapPath(window->gameObject(), "Camera/SkillPanel/CloseBtn");
  // The close is given a moment to finish before the window is looked up again.
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(QVBattleScreen::SwitchWindow(), nullptr);
  EXPECT_NE(session_->Ended(), true);

  // Replace: the turn plays with the switch, and the next turn has the new
  // creature on the field and on the HP bar.
  Tap(slots[1]);
  window = QVBattleScreen::SwitchWindow();
  ASSERT_NE(window, nullptr);
  TapPath(window->gameObject(), "Camera/SkillPanel/ReplaceBtn");
  // Replace takes the window down at once: no engine time passes between the tap and this check.
  EXPECT_EQ(QVBattleScreen::SwitchWindow(), nullptr);
  ASSERT_TRUE(RunToSkillPanel());
  EXPECT_EQ(Hero(), second);
  // The HP bar gets another second to take over the new creature, since the command can be asked
  // before the bar has changed.
  engine::Engine::RunFor(1);
  EXPECT_EQ(QVBattleScreen::PlayerBar()->owner(), second);
  // The two cells have traded states while staying in place: slot 1 is now the one in battle and
  // slot 0 is benched.
  EXPECT_EQ(slots[1]->m_state, State::E_BATTLE);
  EXPECT_EQ(slots[0]->m_state, State::E_NORMAL);
}

// Covers two refusals with their own texts, a fainted creature and a battle on auto play, and then
// the battle's own check behind the cells.
TEST_F(SwitchScreen, RefusedCellTapsShowTheBattlesReason) {
  ASSERT_TRUE(RunToSkillPanel());
  const std::vector<QVUICharacterBattleSlot*> slots = Slots();
  ASSERT_EQ(slots.size(), 3u);
  QVCharacterEntity* third = slots[2]->m_owerEntity.Get();
  // HP is set straight on the creature, so no faint is played and the refusal has to come from the
  // HP at the time of the tap.
  third->SetCurrHp(0);
  Tap(slots[2]);
  EXPECT_EQ(PopupText(), L::Get("BATTLE_TIP_004"));
  EXPECT_EQ(QVBattleScreen::SwitchWindow(), nullptr);

  // Auto play is on for this single tap only. It is a static setting, so it is put back before
  // anything else in the case runs.
  QVBattleDataMgr::SetIsAutoPlay(true);
  Tap(slots[1]);
  QVBattleDataMgr::SetIsAutoPlay(false);
  EXPECT_EQ(PopupText(), L::Get("BATTLE_TIP_003"));
  EXPECT_EQ(QVBattleScreen::SwitchWindow(), nullptr);

  // A stale choice of a fainted creature reaching the battle is dropped.
  engine::LogCapture log;
  // The message is sent by hand because the cell would refuse the tap, and the choice would never
  // get as far as the battle.
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_CHANGE_VX, third);
  EXPECT_NE(Hero()->GetPlayerEntity()->m_battleActionType, QVBattleActionType::CHANGE_VX);
}

// Lets the creature on the field faint in a real turn and follows the forced choice: the list, a
// refused row, going back from the skills, and the replacement.
TEST_F(SwitchScreen, AfterAFaintTheWindowAsksForTheReplacement) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* first = Hero();
  // With 1 HP left, the first damage it takes makes it faint.
  first->SetCurrHp(1);
  // The name carries colour markup on purpose. The row must show the tags as written, which the
  // comparison with plainText further down proves.
  first->m_characterName = "[ff0000]Ruddle[-]";
  Tap(QVBattleScreen::SkillPanel()->Button(0));
  // The turn is played out until the window opens by itself; the second argument bounds the wait,
  // so a battle that never asks fails instead of hanging.
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleScreen::SwitchWindow() != nullptr; }, 120));
  ASSERT_TRUE(first->IsDead());
  QVUICharacterChangeWindow* window = QVBattleScreen::SwitchWindow();
  // After a faint the close button is offered, in contrast to the Baton Pass window, where it is
  // hidden.
  EXPECT_TRUE(window->m_closeBtn->activeSelf());
  const auto rows = window->Rows();
  // The fainted creature is still listed, so there are three rows and not two.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->m_nameLabel->plainText(), "[ff0000]Ruddle[-]");
  EXPECT_EQ(rows[0]->m_statusSprite->spriteName(), "spe_status_3006");
  EXPECT_EQ(rows[2]->m_hpLabel->text(),
            std::to_string(rows[2]->entity()->GetCurrHp()) + "/" + std::to_string(rows[2]->entity()->GetDefaultHp()));

  // The fainted creature is refused and the list stays.
  ClearPopup();
  // The popup text was emptied just before, so any text found now is the answer to this tap.
  Tap(rows[0]);
  EXPECT_FALSE(PopupText().empty());
  EXPECT_FALSE(window->IsSkillPanelShown());

  Tap(rows[2]);
  ASSERT_TRUE(window->IsSkillPanelShown());
  // Back to the list and forward again.
  TapPath(window->gameObject(), "Camera/SkillPanel/CloseBtn");
  EXPECT_FALSE(window->IsSkillPanelShown());
  // Here the close button of the skills only leads back: the same window object is still open and
  // shows its list.
  EXPECT_EQ(QVBattleScreen::SwitchWindow(), window);
  Tap(rows[2]);
  // The choice is read from the row before Replace is tapped, because the window and its rows go
  // away with the answer.
  QVCharacterEntity* chosen = rows[2]->entity();
  TapPath(window->gameObject(), "Camera/SkillPanel/ReplaceBtn");
  ASSERT_TRUE(RunToSkillPanel());
  EXPECT_EQ(Hero(), chosen);
  // The cell of the fainted creature keeps its place at the front and is marked dead.
  EXPECT_EQ(Slots()[0]->m_state, State::E_DEAD);
}

// Opens the window directly, without playing the move, and counts its answers. One confirm and no
// cancel must remain at the end, even though a second window is opened and timed out in between.
TEST_F(SwitchScreen, ABatonPassWindowCannotBeDeclinedAndTheTimeOutDropsAnyWindow) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* user = Hero();
  int confirms = 0;
  int cancels = 0;
  QVCharacterEntity* handed = nullptr;
  QVBattleScreenView::Get().OpenCharacterChangeWindow(
      user, Combatants(QVBattleDataMgr::SharedInstance()->GetHeroesList()),
      [&](QVCharacterEntity*, QVCharacterEntity* chosen, QVCharacterEntity* baton) {
        ++confirms;
        // The chosen creature is kept for the check after the tap, while the third argument must
        // be the user itself, which was passed in as the last argument of the call.
        handed = chosen;
        EXPECT_EQ(baton, user);
      },
      [&](QVCharacterEntity*) { ++cancels; }, nullptr, user);
  QVUICharacterChangeWindow* window = QVBattleScreen::SwitchWindow();
  ASSERT_NE(window, nullptr);
  // The hidden close button is what makes this choice compulsory; the last argument, the passing
  // creature, is what sets it apart from the other windows opened here.
  EXPECT_FALSE(window->m_closeBtn->activeSelf());
  const auto rows = window->Rows();
  ASSERT_EQ(rows.size(), 3u);
  Tap(rows[0]);  // the user itself is on the field
  EXPECT_EQ(PopupText(), L::Get("BATTLE_TIP_0019"));
  Tap(rows[1]);
  TapPath(window->gameObject(), "Camera/SkillPanel/CloseBtn");
  EXPECT_EQ(QVBattleScreen::SwitchWindow(), window);  // back to the list, still open
  Tap(rows[1]);
  TapPath(window->gameObject(), "Camera/SkillPanel/ReplaceBtn");
  // Opening and leaving the skills once before must not count as an answer.
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(handed, rows[1]->entity());
  EXPECT_EQ(cancels, 0);

  // The real-time operation time-out closes a window without an answer.
  QVUICharacterChangeWindow::Create(nullptr, Combatants(QVBattleDataMgr::SharedInstance()->GetHeroesList()),
                                    [&](auto*, auto*, auto*) { ++confirms; }, [&](auto*) { ++cancels; });
  ASSERT_NE(QVBattleScreen::SwitchWindow(), nullptr);
  // The window has to be gone directly after the message, with no engine time in between.
  Messenger::Broadcast<>(QVMacro::RTP_OP_TIME_OUT);
  EXPECT_EQ(QVBattleScreen::SwitchWindow(), nullptr);
  // A short run gives a late answer the chance to show up before the counters are read. Both still
  // hold the values from the first window.
  engine::Engine::RunFor(0.1);
  EXPECT_EQ(confirms, 1);
  EXPECT_EQ(cancels, 0);
}

// Calls InitVxList and UpdateState directly with made-up pools, to pin down which side gets cells,
// how they are named, and which cell a state reaches when a creature has several.
TEST_F(SwitchScreen, ThePartyListBuildsCellsForTheOwnSideOnly) {
  ASSERT_TRUE(RunToSkillPanel());
  QVBattleVxListPanel* panel = QVBattleScreen::PartyList();
  const std::vector<QVUICharacterBattleSlot*> before = Slots();
  ASSERT_EQ(before.size(), 3u);
  QVCharacterEntity* a = before[0]->m_owerEntity.Get();
  QVCharacterEntity* b = before[1]->m_owerEntity.Get();
  QVBattleVxListPanel::PoolList pools;
  // Three waves with one, no and one creature. The first pool gets a and the third gets b, so a
  // full call adds two cells.
  for (std::size_t n : {1, 0, 1}) {
    pools.push_back(std::make_unique<QVBattleWavesPool>());
    if (n) pools.back()->m_characterList.push_back(pools.size() == 1 ? a : b);
  }
  panel->InitVxList(pools, 2);  // the enemy side
  // The call for side 2 adds nothing, so the three cells of the battle are still all there are.
  EXPECT_EQ(Slots().size(), 3u);
  panel->InitVxList(pools, 1);  // appended after the first set
  const auto after = Slots();
  // 3 cells from the battle plus 2 from this call.
  ASSERT_EQ(after.size(), 5u);
  // Numbering starts again at slot000 with each call, and the empty wave uses up no number: b sits
  // in the third pool but gets slot001.
  EXPECT_EQ(after[3]->gameObject()->name(), "slot000");
  EXPECT_EQ(after[4]->gameObject()->name(), "slot001");
  EXPECT_EQ(after[4]->m_owerEntity.Get(), b);

  // In a multi-player PvP battle the own position decides.
  auto& info = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo;
  ASSERT_TRUE(info.has_value());
  // The instance info belongs to the shared battle data, so the real type is kept and put back
  // before the case goes on.
  const auto savedType = info->m_type;
  info->m_type = QVInstanceType::E_PVP_MULTY;
  info->m_teamPvpselfPosIndex = 3;
  panel->InitVxList(pools, 1);
  // With own position 3, side 1 is now somebody else's and adds no cells; side 3 then adds two, 5
  // + 2 = 7.
  EXPECT_EQ(Slots().size(), 5u);
  panel->InitVxList(pools, 3);
  EXPECT_EQ(Slots().size(), 7u);
  info->m_type = savedType;

  // A state for a creature without a cell changes nothing; one with a cell
  // reaches its first cell.
  panel->UpdateState(987654321, static_cast<std::int32_t>(State::E_DEAD));
  // The unknown id must not fall back to some other cell, so all seven are checked.
  for (QVUICharacterBattleSlot* slot : Slots()) EXPECT_NE(slot->m_state, State::E_DEAD);
  // Creature b has three cells by now, at indexes 1, 4 and 6. The state has to reach index 1, the
  // one from the battle's own list.
  panel->UpdateState(before[1]->GetItemSerId(), static_cast<std::int32_t>(State::E_DEAD));
  EXPECT_EQ(before[1]->m_statusSprite->spriteName(), "spe_status_3006");
}

// Guards against the same event being handled twice, which would double the cells, and checks that
// the cells are brought up to date when the bar returns.
TEST_F(SwitchScreen, TheBarAloneCarriesThePartyEventsAndRefreshesTheCellsWhenItComesUp) {
  ASSERT_TRUE(RunToSkillPanel());
  const std::vector<QVUICharacterBattleSlot*> before = Slots();
  ASSERT_EQ(before.size(), 3u);  // one set: the battle's list reached the cells once
  EXPECT_TRUE(before[0]->gameObject()->activeInHierarchy());

  // The battle's events, as it raises them, each reach the list once.
  QVBattleVxListPanel::PoolList pools;
  pools.push_back(std::make_unique<QVBattleWavesPool>());
  pools.back()->m_characterList.push_back(before[2]->m_owerEntity.Get());
  Messenger::Broadcast<QVBattleVxListPanel::PoolList*, std::int32_t>(QVMacro::CST_BATTLE_INIT_VX_LIST, &pools, 1);
  // One pool with one creature adds one cell, 3 + 1 = 4. A second handler for the event would make
  // it 5.
  ASSERT_EQ(Slots().size(), 4u);
  Messenger::Broadcast<std::int64_t, std::int32_t>(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE,
                                                   before[1]->GetItemSerId(), static_cast<std::int32_t>(State::E_DEAD));
  EXPECT_EQ(before[1]->m_statusSprite->spriteName(), "spe_status_3006");
  // The dead mark was only a test value on a healthy creature, so it is taken off before the
  // battle goes on.
  before[1]->UpdateState(State::E_NORMAL);

  // The cells ride on the bar: hidden while it is down, refreshed when it comes up.
  Tap(QVBattleScreen::SkillPanel()->Button(0));
  // The check is on activeInHierarchy because it is the bar above the cell that is hidden, and the
  // cell follows it.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !before[2]->gameObject()->activeInHierarchy(); }, 10));
  QVCharacterEntity* benched = before[2]->m_owerEntity.Get();
  // HP is halved while the cell is hidden and nobody calls UpdateInfo. The slider can only show
  // the new value if the bar's coming up refreshes it.
  benched->SetCurrHp(benched->GetDefaultHp() / 2);
  ASSERT_TRUE(RunToSkillPanel());
  EXPECT_TRUE(before[2]->gameObject()->activeInHierarchy());
  EXPECT_FLOAT_EQ(before[2]->m_hpSlider->value(), benched->GetHpLeftPercent());
}

// Checks the arrow on a party cell for weak, strong and no attacks, and then that the creature's
// live HP decides between dead and benched, not the record passed in.
TEST_F(SwitchScreen, ACellShowsHowTheCreaturesSkillsFareAndARevivedCellReturns) {
  ASSERT_TRUE(RunToSkillPanel());
  QVUICharacterBattleSlot* slot = Slots()[1];
  QVCharacterEntity* creature = slot->m_owerEntity.Get();
  ASSERT_NE(GhostFoeAndStatusSkills(creature), nullptr);
  auto& skills = creature->m_activeSkillInfoList;
  // With all other skills made status skills, this one attack alone decides the arrow.
  skills[0]->m_classType = kPhysical;
  skills[0]->m_elementType = QVVXElementTypes::E_NORMAL;  // no effect on a ghost
  slot->UpdateInfo();
  EXPECT_TRUE(slot->m_upDownSprite->gameObject()->activeSelf());
  EXPECT_EQ(slot->m_upDownSprite->spriteName(), "arrow_down");
  // The weak attack stays in place next to the strong one; the best skill wins, so the arrow turns
  // up.
  skills[1]->m_classType = kPhysical;
  skills[1]->m_elementType = QVVXElementTypes::E_DARK;  // super effective
  slot->UpdateInfo();
  EXPECT_EQ(slot->m_upDownSprite->spriteName(), "arrow_up");
  // A creature without any attack gets no arrow at all, neither up nor down.
  for (auto& s : skills) s->m_classType = kStatus;
  slot->UpdateInfo();
  EXPECT_FALSE(slot->m_upDownSprite->gameObject()->activeSelf());

  // Made from a fainted record; refreshed after a revival it is benched again.
  protocol::Card card = *creature->m_cardInfo;
  // The record says fainted while the creature still has HP, so the two disagree and the check
  // below tells which one counts.
  card.hp = 0;
  slot->Show(card, 1, creature);
  EXPECT_EQ(slot->m_state, State::E_NORMAL);  // the creature itself has HP
  const std::int64_t hp = creature->GetCurrHp();
  creature->SetCurrHp(0);
  // The same record again, now with the creature itself at 0 HP: this time the cell shows the dead
  // mark.
  slot->Show(card, 1, creature);
  EXPECT_EQ(slot->m_statusSprite->spriteName(), "spe_status_3006");
  creature->SetCurrHp(hp);
  // UpdateInfo alone must bring the cell out of the dead state and clear the sprite, without
  // another Show.
  slot->UpdateInfo();
  EXPECT_EQ(slot->m_state, State::E_NORMAL);
  EXPECT_EQ(slot->m_statusSprite->spriteName(), "null");
}

// Builds one candidate row outside any window, first without an opponent and then with one, and
// shows it repeatedly to see that each Show replaces the last result.
TEST_F(SwitchScreen, ACandidateRowShowsItsPortraitAndHowItsSkillsFareAgainstTheOpponent) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* creature = Slots()[1]->m_owerEntity.Get();
  QVCharacterEntity* foe = GhostFoeAndStatusSkills(creature);
  ASSERT_TRUE(foe && creature->m_cardInfo);
  auto& skills = creature->m_activeSkillInfoList;
  engine::GameObject* list = engine::GameObject::Create("CandidateList");
  // In the item-use window there is no opponent: the hint stays hidden as laid out.
  QVUICharacterItemUsingListItem* row = QVUICharacterItemUsingListItem::Create(creature, nullptr, list, nullptr);
  ASSERT_NE(row, nullptr);
  ASSERT_NE(row->m_slotCS.Get(), nullptr);
  EXPECT_EQ(row->m_slotCS->GetItemSerId(), creature->m_cardInfo->id);
  // With its collider off, the portrait does not take the touch meant for the row around it.
  EXPECT_FALSE(row->m_slotCS->gameObject()->GetComponent<uikit::BoxCollider>()->enabled());
  EXPECT_FALSE(row->m_upDownSprite->gameObject()->activeSelf());
  // Its name in the outline colour of its quality, as every creature list shows it.
  uikit::UILabel* byQuality = engine::GameObject::Create("ByQuality")->AddComponent<uikit::UILabel>();
  // The expected look comes from the same helper the other lists use, applied to a spare label, so
  // the case does not repeat the colour table.
  QVCharacterDataMgr::SetNameByQuality(creature->m_characterName, row->m_slotCS->GetQuality(), byQuality);
  EXPECT_EQ(row->m_nameLabel->text(), byQuality->text());
  EXPECT_EQ(row->m_nameLabel->effectStyle, uikit::UILabel::Effect::Outline);
  EXPECT_EQ(row->m_nameLabel->effectColor, byQuality->effectColor);
  // Without this, the comparison above would also pass if neither label had been given a colour.
  EXPECT_NE(row->m_nameLabel->effectColor, uikit::UILabel().effectColor) << "a quality of its own colour";

  // Each case sets the class and element of the first two skills; the rest stay status skills from
  // the helper.
  struct Case {
    const char* what;
    std::int32_t firstClass, firstElement, secondClass, secondElement;
    const char* hint;  // empty: hidden
  };
  const std::int32_t kNormal = QVVXElementTypes::E_NORMAL, kDark = QVVXElementTypes::E_DARK;
  for (const Case& c : {Case{"only status skills", kStatus, kNormal, kStatus, 0, ""},
                        Case{"a weak attack", kPhysical, kNormal, kStatus, 0, "arrow_down"},
                        Case{"a weak and a super-effective attack", kPhysical, kNormal, kPhysical, kDark, "arrow_up"}}) {
    SCOPED_TRACE(c.what);
    skills[0]->m_classType = c.firstClass;
    skills[0]->m_elementType = c.firstElement;
    skills[1]->m_classType = c.secondClass;
    skills[1]->m_elementType = c.secondElement;
    // The same row goes from hidden to down to up, so a hint left over from the case before would
    // be caught.
    row->Show(creature, nullptr, foe);
    EXPECT_EQ(row->m_upDownSprite->gameObject()->activeSelf(), *c.hint != 0);
    if (*c.hint) {
      EXPECT_EQ(row->m_upDownSprite->spriteName(), c.hint);
    }
  }
  // Showing again keeps one portrait.
  EXPECT_EQ(row->m_slotsRoot->children().size(), 1u);
}

// Shows four hand-made skills in the list window and checks texts, matchup marks, and that the
// window gives one answer at most.
TEST_F(SwitchScreen, TheSkillListWindowShowsItsRowsAndAnswersOnce) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* foe = battle_ui::FirstOpponentOnField();
  ASSERT_NE(foe, nullptr);
  foe->SetElement1(QVVXElementTypes::E_GHOST);
  foe->SetElement2(-1);
  // PP is the same for all of them, 3 of 12, which gives the text 3/12 and a bar at 0.25.
  auto make = [](std::string name, std::int32_t cls, std::int32_t element, float power, float hit) {
    auto s = std::make_shared<QVSkillInfo>();
    s->m_name = std::move(name);
    s->m_classType = cls;
    s->m_elementType = element;
    s->m_skillPower = power;
    s->m_hitRate = hit;
    s->m_currPPVal = 3;
    s->m_maxPPVal = 12;
    return s;
  };
  const std::vector<std::shared_ptr<QVSkillInfo>> skills{
      make("[b]Shoulder Rush", 1, QVVXElementTypes::E_NORMAL, 40, 0.95f),
      make("Low Rumble", 3, QVVXElementTypes::E_NORMAL, 0, 1),
      make("Fang Snap", 1, QVVXElementTypes::E_DARK, 60.5f, 1),
      make("Spark Flick", 2, QVVXElementTypes::E_FIRE, 40, 1),
  };
  int left = 0;
  int right = 0;
  QVShowSkillWindow* window = QVShowSkillWindow::Create(skills, "Title", "Pick", "No", "Yes", [&] { ++left; },
                                                        [&] { ++right; });
  ASSERT_NE(window, nullptr);
  const auto rows = window->Rows();
  ASSERT_EQ(rows.size(), 4u);
  // The unclosed tag has to appear as written and not be taken as formatting.
  EXPECT_EQ(rows[0]->m_skillNameLab->plainText(), "[b]Shoulder Rush");
  EXPECT_EQ(rows[0]->m_hitLabel->text(), "95%");
  EXPECT_EQ(rows[0]->m_ppNumLabel->text(), "3/12");
  EXPECT_FLOAT_EQ(rows[0]->m_ppProgress->value(), 0.25f);
  EXPECT_EQ(rows[0]->m_skillTypeSp->spriteName(), "skill_class_1");
  EXPECT_EQ(rows[1]->m_powerLabel->text(), "0");
  // A fraction is kept, while a whole number such as 0 is shown without a decimal point.
  EXPECT_EQ(rows[2]->m_powerLabel->text(), "60.5");
  struct Shown {
    bool arrow;
    std::string sprite;
    bool invalid;
  };
  // Against the ghost: the normal attack is marked as having no effect and has no arrow, the class
  // 3 skill of the same element has neither mark, dark points up, and fire is neutral.
  const std::vector<Shown> expected{{false, "", true}, {false, "", false}, {true, "arrow_up", false}, {false, "", false}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->m_upDownSprite->gameObject()->activeSelf(), expected[i].arrow);
    if (expected[i].arrow) {
      EXPECT_EQ(rows[i]->m_upDownSprite->spriteName(), expected[i].sprite);
    }
    EXPECT_EQ(rows[i]->m_attackInvalidSprite->activeSelf(), expected[i].invalid);
  }
  EXPECT_EQ(qvui::Get<uikit::UILabel>(window->m_rightBtn.Get(), "Label")->text(), "Yes");

  TapPath(window->gameObject(), "Camera/RightBtn");
  EXPECT_EQ(right, 1);
  // Called directly on the window in the same frame as the tap. The right answer has been given,
  // so the left one must not follow.
  window->OnLeftBtn();  // already answered
  EXPECT_EQ(left, 0);

  // The real-time time-out closes it without either answer.
  QVShowSkillWindow* second = QVShowSkillWindow::Create(skills, "", "", "", "", [&] { ++left; }, [&] { ++right; });
  // The handle turns false once the object is destroyed, which a raw pointer could not tell.
  engine::Handle<engine::GameObject> go(second->gameObject());
  Messenger::Broadcast<>(QVMacro::RTP_OP_TIME_OUT);
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(go);
  // Still 1, from the first window; the timed-out one added to neither counter.
  EXPECT_EQ(left + right, 1);
}

// A translation can ask for an argument that the code does not pass. The cell must then show the
// text unformatted instead of failing.
TEST_F(SwitchScreen, ALevelTextWithABadPlaceholderShowsAsWritten) {
  ASSERT_TRUE(RunToSkillPanel());
  const std::string language = uikit::Localization::language();
  // The level text is formatted with a single argument, so placeholder 3 has nothing to fill it.
  uikit::Localization::Set("Broken", {{"LEVEL", "Lv.{3}"}});
  uikit::Localization::set_language("Broken");
  QVUICharacterBattleSlot* slot = Slots()[1];
  slot->Show(*slot->m_owerEntity->m_cardInfo, 1, slot->m_owerEntity.Get());
  // The language is global, so it is put back before the check; the label keeps the text it was
  // given while Broken was active.
  uikit::Localization::set_language(language);
  EXPECT_EQ(slot->m_lvLabel->text(), "Lv.{3}");
}

}  // namespace
