// A PvE battle from the sample tables played through the battle screen with
// auto play off: the skill panel, the skill buttons, the HP bars and the
// dialog line, driven by the touch driver on the virtual clock.

#include "client/battle_ui/qv_battle_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/battle_run/battle_run.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_item_types.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle_ui/qv_battle_bottom_bar.h"
#include "client/battle_ui/qv_battle_dialog_panel.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/ui/qv_widget_paths.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/core/qv_app_state.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_popup_window.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/settings/settings_store.h"
#include "platform/events/messenger.h"
#include "platform/uikit/inspect.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace {

using battle_ui_test::PopupText;

using events::Messenger;

class BattleScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }

  void SetUp() override {
    battle_sim::Options options;
    options.levelId = 10101;
    options.team = Team();
    options.autoPlay = false;
    options.transcript = false;
    session_ = std::make_unique<battle_sim::Session>(options);
    ASSERT_TRUE(session_->ok());
    battle_ui_test::PrepareScreen();
    BeforeScreenOpens();
    ASSERT_NE(QVBattleScreen::Open(), nullptr);
    Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [this] { ++panelShown_; });
    Messenger::AddListener<std::string, QVCharacterEntity*>(
        QVMacro::CST_BATTLE_UPDATE_DIALOG, this,
        [this](const std::string& text, QVCharacterEntity*) { lines_.push_back(text); });
    Messenger::AddListener<std::int64_t>(QVMacro::CST_UPDATE_HP, this, [this](std::int64_t id) { hpEvents_.push_back(id); });
    session_->Start();
  }

  void TearDown() override {
    Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this);
    Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, this);
    Messenger::RemoveListener<std::int64_t>(QVMacro::CST_UPDATE_HP, this);
    QVBattleScreen::Close();
    session_.reset();
  }

  // Runs between the screen's preparation and its opening (stored settings
  // and the player's level as the screen will read them).
  virtual void BeforeScreenOpens() {}
  virtual std::vector<std::pair<std::int32_t, std::int32_t>> Team() const { return {{1001, 9}}; }

  // Runs until the turn loop asks for the player's choice and the bottom bar
  // has settled (the screen takes no touches while it slides).
  bool RunToSkillPanel() { return battle_ui_test::RunToCommand(panelShown_); }
  static QVBattleSkillBtn* Button(int index) { return QVBattleScreen::SkillPanel()->Button(index); }
  static QVCharacterEntity* Hero() { return QVBattleEntityManager::GetCurrPlayerEntity(); }

  std::unique_ptr<battle_sim::Session> session_;
  int panelShown_ = 0;
  std::vector<std::string> lines_;
  std::vector<std::int64_t> hpEvents_;
};

TEST_F(BattleScreen, ATappedSkillPlaysTheTurnAndTheBarsAndDialogFollow) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  ASSERT_NE(hero, nullptr);
  QVBattleSkillBtn* first = Button(0);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->owner(), hero);
  ASSERT_TRUE(first->skill());
  EXPECT_EQ(first->m_nameLabel->text(), first->skill()->m_name);
  EXPECT_EQ(first->m_ppValLabel->text(), qvui::Fraction(first->skill()->m_currPPVal, first->skill()->m_maxPPVal));

  QVBattleHpBar* playerBar = QVBattleScreen::PlayerBar();
  QVBattleHpBar* enemyBar = QVBattleScreen::EnemyBar();
  ASSERT_TRUE(playerBar && enemyBar);
  EXPECT_EQ(playerBar->owner(), hero);
  ASSERT_NE(enemyBar->owner(), nullptr);
  EXPECT_EQ(playerBar->m_nameLabel->plainText(), hero->m_characterName);

  // Without a tap the turn loop keeps waiting.
  engine::Engine::RunFor(5);
  EXPECT_FALSE(hero->GetSelectedSkillInfo());

  const int ppBefore = first->skill()->m_currPPVal;
  ASSERT_EQ(uikit::TouchDriver::Press(first->gameObject()), first->gameObject());
  EXPECT_TRUE(hero->GetSelectedSkillInfo());
  EXPECT_EQ(first->owner(), nullptr);  // a second tap does nothing until the next turn
  // The turn plays: someone takes damage and the next choice is asked for.
  ASSERT_TRUE(RunToSkillPanel() || session_->Ended());
  EXPECT_FALSE(hpEvents_.empty());
  EXPECT_LE(first->skill()->m_currPPVal, ppBefore);

  // Once the bars settle they show the creatures' HP.
  engine::Engine::RunFor(2);
  for (QVBattleHpBar* bar : {playerBar, enemyBar}) {
    QVCharacterEntity* c = bar->owner();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(bar->m_hpLabel->text(), qvui::Fraction(c->GetCurrHp(), c->GetDefaultHp()));
    EXPECT_FLOAT_EQ(bar->m_hpSlider->value(), c->GetHpLeftPercent());
  }
  // The dialog line has typed the battle's own lines.
  ASSERT_FALSE(lines_.empty());
  const std::string shown = QVBattleScreen::Dialog()->m_contentLabel->text();
  EXPECT_NE(std::find(lines_.begin(), lines_.end(), shown), lines_.end()) << shown;
}

TEST_F(BattleScreen, ARefusedChoiceShowsTheBattlesTextAndRecordsNothing) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  ASSERT_GE(hero->m_activeSkillInfoList.size(), 2u);
  hero->m_activeSkillInfoList[0]->m_currPPVal = 0;
  ASSERT_EQ(uikit::TouchDriver::Press(Button(0)->gameObject()), Button(0)->gameObject());
  EXPECT_EQ(PopupText(), uikit::Localization::Get("BATTLE_TIP_013"));
  EXPECT_FALSE(hero->GetSelectedSkillInfo());
  EXPECT_EQ(Button(0)->owner(), hero);  // the command stays open

  // With PP back the same button takes the choice.
  hero->m_activeSkillInfoList[0]->m_currPPVal = 5;
  uikit::TouchDriver::Press(Button(0)->gameObject());
  EXPECT_EQ(hero->GetSelectedSkillInfo(), hero->m_activeSkillInfoList[0]);
}

// With no PP left the first button offers Struggle (element "NONE", no PP
// text) and the others stand empty; the tap uses Struggle.
TEST_F(BattleScreen, WithNoPpLeftTheFirstButtonOffersStruggleAndTheOthersStandEmpty) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  for (const auto& skill : hero->m_activeSkillInfoList) skill->m_currPPVal = 0;
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, hero);
  QVBattleSkillBtn* first = Button(0);
  ASSERT_TRUE(first->skill());
  EXPECT_EQ(first->skill()->m_id, QVSkillInfo::Struggle);
  EXPECT_EQ(first->m_nameLabel->text(), first->skill()->m_name);
  EXPECT_EQ(first->m_eleTypeLabel->text(), uikit::Localization::Get("NONE"));
  EXPECT_EQ(first->m_ppValLabel->text(), "");
  for (int i = 1; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Button(i)->m_nameLabel->text(), uikit::Localization::Get("NONE"));
    EXPECT_EQ(Button(i)->m_skillTypeSprite->spriteName(), "null");
    EXPECT_FALSE(Button(i)->m_ppValSlider->gameObject()->activeSelf());
  }
  ASSERT_EQ(uikit::TouchDriver::Press(first->gameObject()), first->gameObject());
  ASSERT_TRUE(hero->GetSelectedSkillInfo());
  EXPECT_EQ(hero->GetSelectedSkillInfo()->m_id, QVSkillInfo::Struggle);
}

// The arrow against the opponent: gone with the invalid flag against an
// immune opponent, neither at a neutral factor, up against a weak one; Ion
// Deluge shows a Normal skill as Electric until it ends; an enemy's or
// another place's turn leaves the buttons alone.
TEST_F(BattleScreen, TheButtonsShowHowTheSkillFaresAndFollowOnlyTheirOwnCreature) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  QVBattleSkillBtn* first = Button(0);
  const auto& skill = first->skill();
  ASSERT_TRUE(skill);
  QVCharacterEntity* foe = QVBattleDataMgr::SharedInstance()->GetCharacterListByCamp(CampType::E_ENEMY).front();
  skill->m_elementType = 0;  // Normal
  skill->m_classType = 1;
  struct FareCase {
    std::int32_t foeElement;
    bool arrow, invalid;
    const char* sprite;
  };
  const FareCase cases[] = {{7, false, true, nullptr}, {0, false, false, nullptr}, {10, false, false, nullptr}};
  for (const FareCase& k : cases) {
    SCOPED_TRACE(k.foeElement);
    foe->m_element1 = k.foeElement;
    foe->m_element2 = -1;
    first->UpdateElementInfo(foe);
    EXPECT_EQ(first->m_upDownSprite->enabled(), k.arrow);
    EXPECT_EQ(first->m_attackInvalidFlag->activeSelf(), k.invalid);
  }
  skill->m_elementType = 9;  // Fire against Grass
  foe->m_element1 = 11;
  first->UpdateElementInfo(foe);
  EXPECT_TRUE(first->m_upDownSprite->enabled());
  EXPECT_EQ(first->m_upDownSprite->spriteName(), "arrow_up");

  skill->m_elementType = 0;
  Messenger::Broadcast<bool>(QVMacro::E_Skill_IonDeluge_Change, true);
  EXPECT_EQ(first->m_eleTypeSprite->spriteName(), "element_type_12");
  Messenger::Broadcast<bool>(QVMacro::E_Skill_IonDeluge_Change, false);
  EXPECT_EQ(first->m_eleTypeSprite->spriteName(), "element_type_0");

  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, foe);
  EXPECT_EQ(first->owner(), hero);
  EXPECT_EQ(first->skill(), skill);
}

// A fall from 0.8 to 0.3 of the HP runs for half a second of battle time,
// the text counting down and the bar turning yellow below 0.45; a hit to 0
// empties the bar at once.
TEST_F(BattleScreen, TheHpBarFallsAtOneBarASecondAndEmptiesAtOnceAtZero) {
  ASSERT_TRUE(RunToSkillPanel());
  engine::Time::set_timeScale(1);
  QVCharacterEntity* hero = Hero();
  QVBattleHpBar* bar = QVBattleScreen::PlayerBar();
  ASSERT_EQ(bar->owner(), hero);
  auto* fill = dynamic_cast<uikit::UISprite*>(bar->m_hpSlider->foregroundWidget.Get());
  ASSERT_NE(fill, nullptr);
  const std::int64_t full = hero->GetDefaultHp();
  hero->SetCurrHp(full * 8 / 10);
  bar->UpdateHpBar(hero->GetId());
  engine::Engine::RunFor(1);
  const float from = hero->GetHpLeftPercent();
  hero->SetCurrHp(full * 3 / 10);
  const float to = hero->GetHpLeftPercent();
  bar->UpdateHpBar(hero->GetId());
  engine::Engine::RunFor(0.2);
  const float moving = bar->m_hpSlider->value();
  EXPECT_LT(moving, from);
  EXPECT_GT(moving, to);
  EXPECT_EQ(bar->m_hpLabel->text(), qvui::Fraction(static_cast<std::int32_t>(static_cast<float>(full) * moving), full));
  EXPECT_EQ(fill->spriteName(), "hp_bar_green");
  engine::Engine::RunFor(0.2);
  EXPECT_LT(bar->m_hpSlider->value(), 0.45f);
  EXPECT_EQ(fill->spriteName(), "hp_bar_yellow");
  engine::Engine::RunFor(0.2);
  EXPECT_FLOAT_EQ(bar->m_hpSlider->value(), to);
  EXPECT_EQ(bar->m_hpLabel->text(), qvui::Fraction(hero->GetCurrHp(), full));

  hero->SetCurrHp(0);
  bar->UpdateHpBar(hero->GetId());
  EXPECT_FLOAT_EQ(bar->m_hpSlider->value(), 0);
  EXPECT_EQ(bar->m_hpLabel->text(), qvui::Fraction(0, full));
}

// The bar holds four status items: a fifth replaces the oldest that is not a
// main status condition, and a second main status replaces the first.
TEST_F(BattleScreen, TheBarsStatusItemsMakeRoomByTheirRules) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  QVBattleHpBar* bar = QVBattleScreen::PlayerBar();
  auto types = [bar] {
    std::vector<std::int32_t> out;
    for (const auto& item : bar->debuffItems()) out.push_back(item.m_buffType);
    return out;
  };
  using BT = QVCharacterBuffer;
  for (std::int32_t type : {BT::Burn, BT::Confused, BT::Taunt, BT::Encore}) bar->UpdateDebuffText(hero, type);
  ASSERT_EQ(types(), (std::vector<std::int32_t>{BT::Burn, BT::Confused, BT::Taunt, BT::Encore}));
  bar->UpdateDebuffText(hero, BT::Attract);
  EXPECT_EQ(types(), (std::vector<std::int32_t>{BT::Burn, BT::Taunt, BT::Encore, BT::Attract}));
  bar->UpdateDebuffText(hero, BT::Poison);
  EXPECT_EQ(types(), (std::vector<std::int32_t>{BT::Taunt, BT::Encore, BT::Attract, BT::Poison}));
}

// A foe paralysed by a move of the tables: one line tells it, its plate
// shows the condition once, and the condition lasts from turn to turn.
TEST_F(BattleScreen, AParalysedFoeIsToldOnceShownOnceAndStaysParalysed) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* foe = QVBattleEntityManager::GetCurrEnemyEntity();
  ASSERT_NE(foe, nullptr);
  const auto* boulderDrop = QVSkillDataMgr::SharedInstance()->GetProfSkillInfo(400100062);
  ASSERT_TRUE(boulderDrop && !boulderDrop->m_bulletList.empty() && !boulderDrop->m_bulletList[0].m_buffInfoList.empty());
  lines_.clear();
  ASSERT_NE(foe->AddBuffer(boulderDrop->m_bulletList[0].m_buffInfoList[0], Hero(), 0), nullptr);
  engine::Engine::RunFor(1.0);
  auto said = [this](const std::string& line) {
    return std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return uikit::StripMarkup(l) == line; });
  };
  EXPECT_EQ(said(foe->m_characterName + " is paralysed! It may be unable to move!"), 1);
  auto shown = [] {
    const std::vector<std::string> texts = uikit::VisibleTexts(QVBattleScreen::EnemyBar()->gameObject());
    return std::count(texts.begin(), texts.end(), "Paralysed");
  };
  EXPECT_EQ(shown(), 1);
  for (int turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(turn);
    foe->SetCurrHp(foe->GetDefaultHp());  // it stands through the turns
    QVBattleSkillBtn* first = Button(0);
    ASSERT_TRUE(first && first->owner());
    ASSERT_EQ(uikit::TouchDriver::Press(first->gameObject()), first->gameObject());
    ASSERT_TRUE(RunToSkillPanel());
    EXPECT_EQ(shown(), 1);
  }
}

TEST_F(BattleScreen, ServerNamesShowVerbatimOnTheBar) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  hero->m_characterName = "[ff0000]Ruddle[-] [b]x";
  QVBattleScreen::PlayerBar()->ShowHpBar(hero, true);
  EXPECT_EQ(QVBattleScreen::PlayerBar()->m_nameLabel->plainText(), "[ff0000]Ruddle[-] [b]x");
}

TEST_F(BattleScreen, ALocalisedTextWithABadPlaceholderShowsAsWritten) {
  engine::LogCapture log;
  uikit::Localization::Set("Broken", {{"WEATHER_TIP_900100002", "Rain for {0} turns {3}"}});
  uikit::Localization::set_language("Broken");
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  QVBattleDataMgr::m_staTurnCount = 3;
  ASSERT_TRUE(WeatherMgr::ChangeToWeather(900100002, false, 5));
  EXPECT_EQ(hud->m_weatherLabel->text(), "Rain for 5 turns {3}");
  EXPECT_TRUE(hud->m_weatherSprite->gameObject()->parent()->activeSelf());
  WeatherMgr::ClearWeather();
  EXPECT_FALSE(hud->m_weatherSprite->gameObject()->parent()->activeSelf());
}

// Every weather the battle knows has its badge text: the key never shows.
// Set during turn 3 for five turns it acts in turns 3 to 7, and each turn end
// takes one off the count.
TEST_F(BattleScreen, EachWeathersBadgeReadsItsNameAndTurnsLeft) {
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  const std::pair<int32_t, const char*> weathers[] = {
      {900100001, "Harsh sunlight, turns left: "}, {900100002, "Rain, turns left: "},
      {900100003, "Sandstorm, turns left: "},      {900100004, "Hail, turns left: "},
      {900100005, "Fog, turns left: "},            {900100006, "Extremely harsh sunlight, turns left: "},
      {900100007, "Heavy rain, turns left: "},     {900100008, "Strong winds, turns left: "}};
  QVBattleDataMgr::m_staTurnCount = 3;
  for (const auto& [weather, text] : weathers) {
    ASSERT_TRUE(WeatherMgr::ChangeToWeather(weather, false, 5)) << weather;
    EXPECT_EQ(hud->m_weatherLabel->text(), text + std::string("5")) << weather;
  }
  WeatherMgr::TurnEnd(3);
  EXPECT_EQ(hud->m_weatherLabel->text(), "Strong winds, turns left: 4");
  WeatherMgr::ClearWeather();
}

TEST_F(BattleScreen, AHiddenDialogLineHoldsNothingUp) {
  QVBattleDialogPanel* dialog = QVBattleScreen::Dialog();
  ASSERT_NE(dialog, nullptr);
  engine::Engine::RunFor(0.1);
  for (const char* line : {"one", "two", "three"})
    Messenger::Broadcast<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, line, nullptr);
  EXPECT_TRUE(QVBattleDialogPanel::IsProcessing());
  dialog->gameObject()->SetActive(false);
  EXPECT_FALSE(QVBattleDialogPanel::IsProcessing());
  EXPECT_FALSE(QVBattleScreenView::Get().BattleDialogProcessing());
  // Shown again, the queue is typed out and the wait ends.
  dialog->gameObject()->SetActive(true);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return !QVBattleDialogPanel::IsProcessing(); }, 10));
  engine::Engine::RunFor(2);
  EXPECT_EQ(dialog->m_contentLabel->text(), "three");
}

// The first battle hides the pause, speed, auto-play and loot buttons and
// the stage name; an animal-trial floor counts its battles from the floor's
// first (floor 3 starts at 21), one more a wave, and goes after the tenth.
TEST_F(BattleScreen, AnOrdinaryBattleShowsItsButtonsAndNoTrialFloor) {
  // From its first frame the screen reads in words: its title, and each
  // move button says Move until its creature's move fills it.
  ASSERT_NE(QVBattleScreen::Root(), nullptr);
  EXPECT_TRUE(uikit::ShowsText(QVBattleScreen::Root()->Find("Camera/BattlePanel/Title"), "Battle"));
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(Button(i), nullptr);
    EXPECT_FALSE(Button(i)->m_nameLabel->text().empty()) << "move button " << i << " shows no words";
  }
  engine::Engine::RunUntil([] { return false; }, 0.2);
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  for (engine::GameObject* go : {hud->m_pauseBtnGO.Get(), hud->m_speedBtnGO.Get(), hud->m_autoPlayBtnGO.Get()})
    EXPECT_TRUE(go->activeSelf()) << go->name();
  EXPECT_FALSE(hud->m_animalTrialUI->activeSelf());
}

class FirstBattleScreen : public BattleScreen {
 protected:
  void BeforeScreenOpens() override { QVAppState::m_staIsFirstBattle = true; }
  void TearDown() override {
    BattleScreen::TearDown();
    QVAppState::m_staIsFirstBattle = false;
  }
};

TEST_F(FirstBattleScreen, HidesThePauseSpeedAutoPlayAndLootButtonsAndTheStageName) {
  engine::Engine::RunUntil([] { return false; }, 0.2);
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  for (engine::GameObject* go :
       {hud->m_pauseBtnGO.Get(), hud->m_speedBtnGO.Get(), hud->m_autoPlayBtnGO.Get(), hud->m_lootPanel.Get()})
    EXPECT_FALSE(go->activeSelf()) << go->name();
  EXPECT_FALSE(hud->m_stageNameLabel->gameObject()->parent()->activeSelf());
  EXPECT_FALSE(QVBattleDataMgr::GetIsAutoPlay());
}

class TrialFloorScreen : public BattleScreen {
 protected:
  void BeforeScreenOpens() override {
    QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_type = QVInstanceType::E_TYPE_MYTHICAL;
    QVUIDataMgr::Instance()->animalTrialFloor() = 3;
  }
  void TearDown() override {
    BattleScreen::TearDown();
    QVUIDataMgr::Instance()->animalTrialFloor() = 0;
  }
};

TEST_F(TrialFloorScreen, CountsTheFloorsBattlesFromItsFirstAndGoesAfterTheTenth) {
  engine::Engine::RunUntil([] { return false; }, 0.2);
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->m_animalTrialUI->activeSelf());
  EXPECT_EQ(hud->m_animalTrialNum->text(), "21");
  hud->WaveClear(1);  // the wave-clear event's listener
  EXPECT_EQ(hud->m_animalTrialNum->text(), "22");
  hud->WaveClear(9);
  EXPECT_EQ(hud->m_animalTrialNum->text(), "30");
  hud->WaveClear(10);
  EXPECT_FALSE(hud->m_animalTrialUI->activeSelf());
}

TEST_F(BattleScreen, SpeedFleeAndAutoPlayButtons) {
  ASSERT_TRUE(RunToSkillPanel());
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  // A normal battle starts in manual play.
  EXPECT_FALSE(QVBattleDataMgr::GetIsAutoPlay());
  EXPECT_EQ(hud->m_autoPlayLabel->plainText(), uikit::Localization::Get("MANUAL"));

  // Below VIP 3 the speed cycles 1, 1.5, 1 with the VIP popup on the way back.
  ASSERT_EQ(hud->currSpeed(), 1.0f);
  std::vector<float> speeds;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(uikit::TouchDriver::Press(hud->m_speedBtnGO.Get()), hud->m_speedBtnGO.Get());
    speeds.push_back(engine::Time::timeScale());
  }
  EXPECT_EQ(speeds, (std::vector<float>{1.5f, 1.0f}));
  EXPECT_EQ(PopupText(), uikit::Localization::Get("OPEN_THREE_VIP"));
  EXPECT_EQ(engine::SettingsStore::Shared().GetFloat("BattleSpeed"), 1.0f);

  // Auto play switched on mid-choice: the turn loop picks the skill itself.
  ASSERT_EQ(uikit::TouchDriver::Press(hud->m_autoPlayBtnGO.Get()), hud->m_autoPlayBtnGO.Get());
  EXPECT_TRUE(QVBattleDataMgr::GetIsAutoPlay());
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt("AutoPlay"), 1);
  EXPECT_TRUE(engine::Engine::RunUntil([] { return !Hero() || Hero()->GetSelectedSkillInfo(); }, 5));

  // The flee button, which reads as what it does, asks the battle to
  // escape; the battle counts the attempts and decides (its own tests).
  EXPECT_EQ(uikit::VisibleTexts(hud->m_pauseBtnGO.Get()), (std::vector<std::string>{"Run"}));
  std::vector<std::int32_t> attempts;
  Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_DO_ESCAPE, this,
                                       [&](std::int32_t n) { attempts.push_back(n); });
  battle_ui_test::WaitForBarToSettle();  // the bar went down
  uikit::TouchDriver::Press(hud->m_pauseBtnGO.Get());
  Messenger::RemoveListener<std::int32_t>(QVMacro::CST_BATTLE_DO_ESCAPE, this);
  EXPECT_EQ(attempts, (std::vector<std::int32_t>{0}));
}

// Below level 5 auto play is locked: its button says from when it can be
// used, and the battle stays in manual play.
class LowLevelBattleScreen : public BattleScreen {
 protected:
  void BeforeScreenOpens() override {
    oldLevel_ = QVPlayer::sharedInstance()->GetLv();
    QVPlayer::sharedInstance()->SetLv(3);
  }
  void TearDown() override {
    BattleScreen::TearDown();
    QVPlayer::sharedInstance()->SetLv(oldLevel_);
  }
  std::int32_t oldLevel_ = 0;
};

TEST_F(LowLevelBattleScreen, TheLockedAutoPlayButtonSaysWhenItOpens) {
  ASSERT_TRUE(RunToSkillPanel());
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(uikit::TouchDriver::Press(hud->m_autoPlayBtnGO.Get()), hud->m_autoPlayBtnGO.Get());
  EXPECT_EQ(PopupText(), "Reach level 5 to use auto play.");
  EXPECT_FALSE(QVBattleDataMgr::GetIsAutoPlay());
  EXPECT_EQ(hud->m_autoPlayLabel->plainText(), "Manual");
}

// The bar shows one changed stage at a time, every 3 s the next one after the
// last shown, by its stat's name from the sample texts.
TEST_F(BattleScreen, TheBarCyclesThroughTheChangedStagesByName) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  ASSERT_NE(hero, nullptr);
  hero->DefenseLevel(1);
  hero->SpecAttackLevel(-2);
  hero->SpeedLevel(3);
  QVBattleHpBar* bar = QVBattleScreen::PlayerBar();
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    engine::Engine::RunFor(3.0);
    shown.push_back(bar->m_abilityLvLabel ? bar->m_abilityLvLabel->plainText() : std::string());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Defence+1", "Sp. Attack-2", "Speed+3", "Defence+1"}));
}

// What the screen starts with from the player's level, the battle's kind and
// the stored "BattleSpeed" and "AutoPlay": speed, auto play, the speed label
// and what is stored afterwards.
struct StartRow {
  const char* name;
  QVInstanceType kind;
  std::int32_t level;
  float storedSpeed;
  std::int32_t storedAuto;
  float speed;
  bool autoPlay;
  std::int32_t autoAfter;
  const char* label;
};

class BattleScreenStart : public BattleScreen, public ::testing::WithParamInterface<StartRow> {
 protected:
  void BeforeScreenOpens() override {
    oldLevel_ = QVPlayer::sharedInstance()->GetLv();
    QVPlayer::sharedInstance()->SetLv(GetParam().level);
    QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_type = GetParam().kind;
    engine::SettingsStore::Shared().SetFloat("BattleSpeed", GetParam().storedSpeed);
    engine::SettingsStore::Shared().SetInt("AutoPlay", GetParam().storedAuto);
  }
  void TearDown() override {
    BattleScreen::TearDown();
    QVPlayer::sharedInstance()->SetLv(oldLevel_);
    engine::Time::set_timeScale(1);
  }
  std::int32_t oldLevel_ = 0;
};

TEST_P(BattleScreenStart, LevelAndStoredSettingsSetSpeedAndAutoPlay) {
  const StartRow& row = GetParam();
  // The controller reads them when it starts, on the screen's first frame.
  engine::Engine::RunUntil([] { return false; }, 0.2);
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(engine::Time::timeScale(), row.speed);
  EXPECT_EQ(QVBattleDataMgr::GetIsAutoPlay(), row.autoPlay);
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt("AutoPlay"), row.autoAfter);
  EXPECT_EQ(engine::SettingsStore::Shared().GetFloat("BattleSpeed"), row.speed);
  EXPECT_EQ(hud->m_speedLabel->plainText(), row.label);
}

constexpr QVInstanceType Npc = QVInstanceType::E_TYPE_NPC;
constexpr QVInstanceType Wild = QVInstanceType::E_TYPE_NORMAL;

INSTANTIATE_TEST_SUITE_P(
    Rows, BattleScreenStart,
    ::testing::Values(
        // A level-1 player plays at speed 1 whatever is stored.
        StartRow{"LevelOneIgnoresTheStoredSpeed", Npc, 1, 1.5f, 0, 1.0f, false, 0, "1"},
        // Levels 2 to 4 keep the stored speed; auto play is off and its stored switch reset.
        StartRow{"LevelThreeKeepsTheSpeedButNotAutoPlay", Npc, 3, 1.5f, 1, 1.5f, false, 0, "2"},
        // A stored 2 is applied as it is below VIP 3, and the label is left as it was.
        StartRow{"StoredTwoBelowVipThreeKeepsItsLabel", Npc, 10, 2.0f, 0, 2.0f, false, 0, "1"},
        // From level 5 the stored auto play holds, and a stored 0 reads as speed 1.
        StartRow{"LevelFiveKeepsAutoPlay", Npc, 5, 0.0f, 1, 1.0f, true, 1, "1"},
        // A wild battle plays by hand and leaves the stored switch as it was.
        StartRow{"AWildBattleIsPlayedByHand", Wild, 5, 0.0f, 1, 1.0f, false, 1, "1"},
        // So does an arena battle.
        StartRow{"AnArenaBattleIsPlayedByHand", QVInstanceType::E_PVP, 5, 0.0f, 1, 1.0f, false, 1, "1"},
        // A mythical creature's battle keeps the stored auto play, as a trainer's does.
        StartRow{"AMythicalBattleKeepsAutoPlay", QVInstanceType::E_TYPE_MYTHICAL, 5, 0.0f, 1, 1.0f, true, 1, "1"},
        // Nothing stored, nothing on: auto play the player never turned on stays off.
        StartRow{"ATrainersBattleStartsByHandWhenNothingIsStored", Npc, 5, 0.0f, 0, 1.0f, false, 0, "1"}),
    [](const ::testing::TestParamInfo<StartRow>& info) { return std::string(info.param.name); });

// A wild battle the player left on auto play to its end: the next wild
// battle's screen, opened with auto play still on and stored so, starts by
// hand and asks for his choice.
class BattleScreenAfterAutoPlay : public BattleScreen {
 protected:
  void BeforeScreenOpens() override {
    if (!again_) return;
    // What the battle before left (the test session starts each battle afresh).
    engine::SettingsStore::Shared().SetInt("AutoPlay", 1);
    QVBattleDataMgr::SetIsAutoPlay(true);
  }
  bool again_ = false;
};

TEST_F(BattleScreenAfterAutoPlay, AWildBattleAfterOneThatEndedOnAutoPlayStartsByHand) {
  ASSERT_TRUE(RunToSkillPanel());
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(uikit::TouchDriver::Press(hud->m_autoPlayBtnGO.Get()), hud->m_autoPlayBtnGO.Get());
  ASSERT_TRUE(QVBattleDataMgr::GetIsAutoPlay());
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleDataMgr::GetBattleFinished(); }, 300))
      << "the battle on auto play never ended";
  EXPECT_TRUE(QVBattleDataMgr::GetIsAutoPlay()) << "it ended on auto play";

  TearDown();
  panelShown_ = 0;
  again_ = true;
  SetUp();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(RunToSkillPanel()) << "the next wild battle never asked for the player's choice";
  EXPECT_FALSE(QVBattleDataMgr::GetIsAutoPlay());
  EXPECT_EQ(QVBattleScreen::Hud()->m_autoPlayLabel->plainText(), uikit::Localization::Get("MANUAL"));
  EXPECT_EQ(engine::SettingsStore::Shared().GetInt("AutoPlay"), 1) << "the stored switch is the player's";
  EXPECT_EQ(Hero() ? Hero()->GetSelectedSkillInfo() : nullptr, nullptr) << "a skill was chosen for the player";
}

TEST_F(BattleScreen, TheExperienceBarCountsLevelUpsAndNeverHoldsTheBattle) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  ASSERT_TRUE(hero && hero->m_cardInfo);
  QVBattleHpBar* bar = QVBattleScreen::PlayerBar();
  ASSERT_TRUE(bar && bar->m_expSlider);
  QVCharacterDataMgr* creatures = QVCharacterDataMgr::SharedInstance();
  const std::int32_t need10 = creatures->GetCurrLvNeedExp(10), need12 = creatures->GetCurrLvNeedExp(12);
  ASSERT_GT(need10, 0);
  ASSERT_GT(need12, 0);
  hero->m_cardInfo->level = 10;
  hero->m_cardInfo->exp = need10 / 2;
  bar->ShowHpBar(hero, true);
  EXPECT_NEAR(bar->m_expSlider->value(), static_cast<float>(need10 / 2) / need10, 1e-4);

  // Each level gained shows the creature level-up window over the battle for
  // a while: count the times one comes up.
  int windows = 0;
  bool shown = false;
  auto watch = [&] {
    const bool now = !engine::FindObjectsOfType<QVCharacterLevelUpWindow>().empty();
    windows += now && !shown;
    shown = now;
  };
  hero->m_cardInfo->level = 12;
  hero->m_cardInfo->exp = need12 / 4;
  Messenger::Broadcast<QVCharacterEntity*, std::int32_t, float>(QVMacro::CST_BATTLE_UPDATE_PET_EXP, hero, 10, 1.75f);
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_isAddingExp);
  EXPECT_TRUE(engine::Engine::RunUntil(
      [&] {
        watch();
        return !QVBattleDataMgr::SharedInstance()->m_isAddingExp;
      },
      20));
  EXPECT_EQ(windows, 2);
  EXPECT_TRUE(engine::FindObjectsOfType<QVCharacterLevelUpWindow>().empty()) << "each window leaves again";
  EXPECT_NEAR(bar->m_expSlider->value(), static_cast<float>(need12 / 4) / need12, 1e-4);
  EXPECT_EQ(bar->m_lvLabel->plainText(), uikit::Localization::Format("LEVEL", 12));

  // A level the table does not price shows an empty bar and ends at once.
  engine::LogCapture log;
  hero->m_cardInfo->level = 9999;
  bar->ShowHpBar(hero, true);
  EXPECT_EQ(bar->m_expSlider->value(), 0.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "9999"));
  Messenger::Broadcast<QVCharacterEntity*, std::int32_t, float>(QVMacro::CST_BATTLE_UPDATE_PET_EXP, hero, 9999, 0.5f);
  EXPECT_TRUE(engine::Engine::RunUntil([] { return !QVBattleDataMgr::SharedInstance()->m_isAddingExp; }, 1));
}

TEST_F(BattleScreen, TheTargetMarkerFollowsTheActorsSkillAndNamesTheTarget) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  QVBattleHpBar* playerBar = QVBattleScreen::PlayerBar();
  QVBattleHpBar* enemyBar = QVBattleScreen::EnemyBar();
  ASSERT_TRUE(hero && playerBar && enemyBar && enemyBar->owner());
  auto markerOf = [](QVBattleHpBar* bar) {
    engine::GameObject* marker = engine::GameObject::Create("SelectTarget", bar->gameObject());
    marker->SetActive(false);
    bar->m_SelectTargetObj = marker;
    return marker;
  };
  engine::GameObject* enemyMarker = markerOf(enemyBar);
  engine::GameObject* playerMarker = markerOf(playerBar);

  // Without a skill record the markers stay as they are, with a logged error.
  {
    engine::LogCapture log;
    hero->SetCurrUseSkillInfo(nullptr);
    enemyBar->OnSetSelectTargetVisible(hero, true);
    EXPECT_FALSE(enemyMarker->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Target marker"));
  }
  // A skill aimed at one opponent marks the opponent's bar only.
  hero->SetCurrUseSkillInfo(hero->m_activeSkillInfoList.at(0));
  ASSERT_EQ(hero->GetCurrUseSkillTargetType(nullptr), 1);
  enemyBar->OnSetSelectTargetVisible(hero, true);
  playerBar->OnSetSelectTargetVisible(hero, true);
  EXPECT_TRUE(enemyMarker->activeSelf());
  EXPECT_FALSE(playerMarker->activeSelf());

  std::vector<QVCharacterEntity*> picked;
  Messenger::AddListener<QVCharacterEntity*>(QVMacro::BATTLE_SELECT_TARGET, this,
                                             [&](QVCharacterEntity* c) { picked.push_back(c); });
  enemyBar->OnClickSelectTarget();
  Messenger::RemoveListener<QVCharacterEntity*>(QVMacro::BATTLE_SELECT_TARGET, this);
  EXPECT_EQ(picked, (std::vector<QVCharacterEntity*>{enemyBar->owner()}));

  enemyBar->OnSetSelectTargetVisible(hero, false);
  EXPECT_FALSE(enemyMarker->activeSelf());
  hero->SetCurrUseSkillInfo(nullptr);
}

// A major condition put on by a move as the battle builds it from the
// tables: it is told once, shows once on the plate, acts at every turn end
// and lasts until the battle ends (the player's creature is a Grass one, so
// a burn can take).
struct LastingRow {
  const char* name;
  std::int32_t skillId;
  const char* told;   // the start line, {0} the creature
  const char* label;  // on the plate
  const char* hurt;   // every turn end, {0} the creature ("" for none)
  const char* ended;  // never, {0} the creature
};

class LastingCondition : public BattleScreen, public ::testing::WithParamInterface<LastingRow> {
 protected:
  std::vector<std::pair<std::int32_t, std::int32_t>> Team() const override { return {{1005, 9}}; }
};

TEST_P(LastingCondition, IsToldOnceShownOnceAndLastsFromTurnToTurn) {
  const LastingRow& row = GetParam();
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  QVCharacterEntity* foe = QVBattleEntityManager::GetCurrEnemyEntity();
  ASSERT_TRUE(hero && foe);
  const std::shared_ptr<QVSkillInfo> move = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(row.skillId);
  ASSERT_TRUE(move && !move->m_bulletList.empty() && !move->m_bulletList[0].m_buffInfoList.empty());
  lines_.clear();
  ASSERT_NE(hero->AddBuffer(move->m_bulletList[0].m_buffInfoList[0], foe, 0), nullptr);
  engine::Engine::RunFor(1.0);
  auto said = [this](const std::string& line) {
    return std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return uikit::StripMarkup(l) == line; });
  };
  auto shown = [&] {
    const std::vector<std::string> texts = uikit::VisibleTexts(QVBattleScreen::PlayerBar()->gameObject());
    return std::count(texts.begin(), texts.end(), row.label);
  };
  const std::string name = hero->m_characterName;
  EXPECT_EQ(said(uikit::Format(row.told, name)), 1);
  EXPECT_EQ(shown(), 1);
  const std::string hurt = *row.hurt ? uikit::Format(row.hurt, name) : "";
  const std::string ended = uikit::Format(row.ended, name);
  for (int turn = 1; turn <= 3; ++turn) {
    SCOPED_TRACE(turn);
    for (QVCharacterEntity* c : {hero, foe}) c->SetCurrHp(c->GetDefaultHp());  // both stand through the turns
    QVBattleSkillBtn* first = Button(0);
    ASSERT_TRUE(first && first->owner());
    ASSERT_EQ(uikit::TouchDriver::Press(first->gameObject()), first->gameObject());
    ASSERT_TRUE(RunToSkillPanel());
    EXPECT_EQ(shown(), 1);
    if (!hurt.empty()) {
      EXPECT_EQ(said(hurt), turn);
    }
    EXPECT_EQ(said(ended), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LastingCondition,
    ::testing::Values(LastingRow{"SparkFlicksBurn", 400100016, "{0} was burned!", "Burned", "{0} is hurt by its burn!",
                                 "{0}'s burn healed!"},
                      LastingRow{"BoulderDropsParalysis", 400100062, "{0} is paralysed! It may be unable to move!",
                                 "Paralysed", "", "{0} is no longer paralysed!"}),
    [](const ::testing::TestParamInfo<LastingRow>& info) { return std::string(info.param.name); });

// A Grass creature, which a burn, a freeze and a poison can take.
class ConditionFromAMove : public BattleScreen {
 protected:
  std::vector<std::pair<std::int32_t, std::int32_t>> Team() const override { return {{1005, 9}}; }
};

// A freeze put on by a move holds the creature until it thaws (a one-in-four
// draw at each turn end), not only until the first turn end: the plate shows
// it for every turn before the thaw's line, and none after.
TEST_F(ConditionFromAMove, AFreezeFromAMoveHoldsUntilItsThaw) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  QVCharacterEntity* foe = QVBattleEntityManager::GetCurrEnemyEntity();
  ASSERT_TRUE(hero && foe);
  const std::shared_ptr<QVSkillInfo> frostLance = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(400100097);
  ASSERT_TRUE(frostLance && !frostLance->m_bulletList.empty() && !frostLance->m_bulletList[0].m_buffInfoList.empty());
  lines_.clear();
  ASSERT_NE(hero->AddBuffer(frostLance->m_bulletList[0].m_buffInfoList[0], foe, 0), nullptr);
  engine::Engine::RunFor(1.0);
  const std::string name = hero->m_characterName;
  auto said = [this](const std::string& line) {
    return std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) { return uikit::StripMarkup(l) == line; });
  };
  auto frozen = [] {
    const std::vector<std::string> texts = uikit::VisibleTexts(QVBattleScreen::PlayerBar()->gameObject());
    return std::count(texts.begin(), texts.end(), "Frozen");
  };
  EXPECT_EQ(said(name + " was frozen solid!"), 1);
  ASSERT_EQ(frozen(), 1);
  int turnEnds = 0;
  while (said(name + " thawed out!") == 0 && turnEnds < 30) {
    for (QVCharacterEntity* c : {hero, foe}) c->SetCurrHp(c->GetDefaultHp());
    ASSERT_EQ(frozen(), 1) << "turn " << turnEnds + 1;
    QVBattleSkillBtn* first = Button(0);
    ASSERT_TRUE(first && first->owner());
    ASSERT_EQ(uikit::TouchDriver::Press(first->gameObject()), first->gameObject());
    ASSERT_TRUE(RunToSkillPanel());
    ++turnEnds;
  }
  EXPECT_GT(turnEnds, 1) << "thawed at the first turn end (a freeze of this battle's draws lasts longer)";
  EXPECT_LT(turnEnds, 30) << "never thawed";
  EXPECT_EQ(frozen(), 0);
}

// A burned creature's battle taken down (a battle left open goes when the
// next one opens, its dialog already up): the burn goes with it and tells
// nothing, so no "burn healed" line heads the next battle.
TEST_F(ConditionFromAMove, ABurnGoesWithItsBattleWithoutALine) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  QVCharacterEntity* foe = QVBattleEntityManager::GetCurrEnemyEntity();
  ASSERT_TRUE(hero && foe);
  const std::shared_ptr<QVSkillInfo> sparkFlick = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(400100016);
  ASSERT_TRUE(sparkFlick && !sparkFlick->m_bulletList.empty() && !sparkFlick->m_bulletList[0].m_buffInfoList.empty());
  ASSERT_NE(hero->AddBuffer(sparkFlick->m_bulletList[0].m_buffInfoList[0], foe, 0), nullptr);
  engine::Engine::RunFor(1.0);
  const std::string name = hero->m_characterName;
  lines_.clear();
  session_.reset();
  engine::Engine::RunFor(0.5);
  EXPECT_TRUE(lines_.empty()) << ::testing::PrintToString(lines_);
  EXPECT_EQ(std::count(lines_.begin(), lines_.end(), name + "'s burn healed!"), 0);
}

// A poison put on by the turn's last hit (the slower player's creature
// strikes the foe) is told before the turn's end hurts with it.
TEST_F(ConditionFromAMove, APoisonFromTheTurnsLastHitIsToldBeforeItHurts) {
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  QVCharacterEntity* foe = QVBattleEntityManager::GetCurrEnemyEntity();
  ASSERT_TRUE(hero && foe);
  const std::shared_ptr<QVSkillInfo> poisonMove = QVSkillDataMgr::SharedInstance()->CreateSkillInfo(400100036);  // Venom Dust
  ASSERT_TRUE(poisonMove && !poisonMove->m_buffInfoList.empty());
  QVCharacterEntity* lastHit = nullptr;
  bool poisoned = false;
  Messenger::AddListener<QVCharacterEntity*, bool, bool, float>(
      QVMacro::CST_BATTLE_HIT_RESULT, this, [&](QVCharacterEntity* target, bool, bool, float) {
        if (target == foe && !poisoned) poisoned = foe->AddBuffer(poisonMove->m_buffInfoList[0], hero, 0) != nullptr;
        lastHit = target;
      });
  for (QVCharacterEntity* c : {hero, foe}) c->SetCurrHp(c->GetDefaultHp());
  lines_.clear();
  QVBattleSkillBtn* first = Button(0);
  ASSERT_TRUE(first && first->owner());
  ASSERT_EQ(uikit::TouchDriver::Press(first->gameObject()), first->gameObject());
  const bool asked = RunToSkillPanel();
  Messenger::RemoveListener<QVCharacterEntity*, bool, bool, float>(QVMacro::CST_BATTLE_HIT_RESULT, this);
  ASSERT_TRUE(asked);
  ASSERT_TRUE(poisoned);
  ASSERT_EQ(lastHit, foe) << "the player's creature strikes last";
  std::vector<std::string> read;
  for (const std::string& l : lines_) read.push_back(uikit::StripMarkup(l));
  const std::string name = foe->m_characterName;
  const auto told = std::find(read.begin(), read.end(), name + " was poisoned!");
  const auto hurt = std::find(read.begin(), read.end(), name + " is hurt by the poison!");
  ASSERT_NE(hurt, read.end()) << ::testing::PrintToString(read);
  EXPECT_LT(told, hurt) << ::testing::PrintToString(read);
}

// The flee button by the battle's kind and what holds the player's creature:
// a trainer's battle is forfeited without a roll; in a wild battle Ingrain
// keeps the creature in, and an item that always escapes beats it.
struct EscapeRow {
  const char* name;
  QVInstanceType kind;
  bool ingrain, alwaysEscapes;
  const char* outcome;  // "lost", "held" or "escaped"
};

class BattleEscape : public BattleScreen, public ::testing::WithParamInterface<EscapeRow> {
 protected:
  void BeforeScreenOpens() override { QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_type = GetParam().kind; }
};

TEST_P(BattleEscape, TheFleeButtonForfeitsEscapesOrIsHeld) {
  const EscapeRow& row = GetParam();
  ASSERT_TRUE(RunToSkillPanel());
  QVCharacterEntity* hero = Hero();
  ASSERT_NE(hero, nullptr);
  if (row.ingrain) {
    auto ingrain = std::make_unique<QVCharacterBuffer>();
    ingrain->m_info.m_buffType = 5015;
    hero->BufferList().push_back(std::move(ingrain));
  }
  if (row.alwaysEscapes) {
    LocalDataProto::QVLocalItemInfo item;
    item.m_id = 9007;
    item.m_equipEffectInfo.emplace().m_equipmentType = QVItem::E_ESCAPE_MUST_SUCC;
    hero->SetEquipmentItemInfo(&item);
  }
  const std::string name = hero->MarkupName();
  QVBattleUICtrl* hud = QVBattleScreen::Hud();
  ASSERT_NE(hud, nullptr);
  lines_.clear();
  ASSERT_EQ(uikit::TouchDriver::Press(hud->m_pauseBtnGO.Get()), hud->m_pauseBtnGO.Get());
  engine::Engine::RunFor(0.5);
  const bool escapeLine =
      std::find(lines_.begin(), lines_.end(), uikit::Localization::Format("BATTLE_DLG_027", name)) != lines_.end();
  const bool heldLine =
      std::find(lines_.begin(), lines_.end(), uikit::Localization::Format("BATTLE_DLG_028", name)) != lines_.end();
  const std::string outcome = row.outcome;
  EXPECT_EQ(escapeLine, outcome == "escaped");
  EXPECT_EQ(heldLine, outcome == "held");
  EXPECT_EQ(QVBattleDataMgr::SharedInstance()->m_isEscapeBattle, outcome == "escaped");
  EXPECT_EQ(QVBattleDataMgr::GetBattleFinished(), outcome == "lost");
  if (outcome == "lost") {
    EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BattleEscape,
    ::testing::Values(EscapeRow{"ATrainersBattleIsForfeited", Npc, false, false, "lost"},
                      EscapeRow{"IngrainHoldsTheCreatureInAWildBattle", Wild, true, false, "held"},
                      EscapeRow{"AnAlwaysEscapeItemBeatsIngrain", Wild, true, true, "escaped"}),
    [](const ::testing::TestParamInfo<EscapeRow>& info) { return std::string(info.param.name); });

}  // namespace
