/*
 * Plays an already running battle by pressing what its screen shows, and reports each turn through
 * a callback. PlayOnScreen listens for dialog lines and skill-panel broadcasts, pumps the engine
 * until a new choice arrives, the battle ends or the game-time budget is spent, and answers each
 * choice by pressing skill buttons until the hero holds a selected skill. RunFirstBattleDemo needs
 * the battle screen to exist beforehand; it runs that loop and then pumps on until the login scene
 * and its window are back. Both read process-wide battle and engine state, so the battle must be
 * launched before either is called.
 */
#include "app/screen_battle_demo.h"

#include "app/screen/screen_reading.h"

#include <vector>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/qv_instance_item.h"
#include "client/app/qv_app_manager.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/login/qv_login_scene.h"
#include "client/net/qv_login_window.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle_ui/qv_battle_bottom_bar.h"
#include "client/battle_ui/qv_battle_feedback_panels.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_npc_illustration.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/ui/qv_widget_paths.h"
#include "client/core/qv_macro.h"
#include "platform/engine/engine.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"

namespace demo {
namespace {

constexpr const char* kBattleSceneTemplate = "Battle/BattleSceneRoot";

using screen::DescribeBar;

// A trainer's lines wait for a tap once they are written out.
void TapDialogOn() {
  // With no dialog, or with its arrow hidden, nothing is pressed, so this can be called on every
  // check.
  if (QVBattleNpcIllustration* dialog = battle_ui::NpcIllustration())
    if (engine::GameObject* arrow = dialog->m_arrowGo.Get(); arrow && arrow->activeInHierarchy())
      uikit::TouchDriver::Press(arrow);
}

// A missing manager counts as a finished battle, so the loop in PlayOnScreen ends instead of
// waiting for its deadline.
bool BattleOver() {
  const QVBattleEntityManager* m = QVBattleEntityManager::GetInstance();
  return !m || m->m_isBattleEnded;
}

}  // namespace

ScreenBattleOutcome PlayOnScreen(const std::function<void(const std::string&)>& say, double maxGameSeconds) {
  using events::Messenger;
  ScreenBattleOutcome outcome;
  std::vector<std::string> lines;
  int choices = 0;
  // Only the address matters: it is the key under which both listeners are added and later
  // removed.
  const int listener = 0;
  // Both lambdas refer to locals of this call, so they must be removed before it returns.
  Messenger::AddListener<std::string, QVCharacterEntity*>(
      QVMacro::CST_BATTLE_UPDATE_DIALOG, &listener,
      [&](const std::string& text, QVCharacterEntity*) { lines.push_back(text); });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &listener, [&] { ++choices; });
  auto flushLines = [&] {
    for (const std::string& l : lines) say("    " + l);
    lines.clear();
  };

  // The limit is in engine time, not wall time.
  const double deadline = engine::Time::timeAsDouble() + maxGameSeconds;
  // Choices already answered. With choices at 1 and seen at 0 the wait stops; seen then becomes 1
  // and the next wait needs another broadcast.
  int seen = 0;
  while (engine::Time::timeAsDouble() < deadline) {
    engine::Engine::RunUntil(
        [&] {
          // Pressed inside the condition, because a line waiting for its tap would otherwise hold
          // up the battle until the deadline.
          TapDialogOn();
          return choices > seen || BattleOver();
        },
        deadline - engine::Time::timeAsDouble());
    flushLines();
    // Tested before the choice count, so a choice that came just before the end is not answered.
    if (BattleOver()) {
      outcome.finished = true;
      break;
    }
    if (choices == seen) break;  // out of time
    seen = choices;
    // The bottom bar slides in and takes taps once it has settled.
    engine::Engine::RunUntil([] { return QVBattleBottomRightBarPanel::m_staIsShown; }, 5);
    // The extra 0.1 s puts the press past the lock, not on its edge.
    engine::Engine::RunFor(QVBattleBottomRightBarPanel::kLockSeconds + 0.1);
    ++outcome.turns;
    say("turn " + std::to_string(outcome.turns) + ": " + DescribeBar(QVBattleScreen::PlayerBar()) + "  vs  " +
        DescribeBar(QVBattleScreen::EnemyBar()));
    QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
    const QVCharacterEntity* hero = QVBattleEntityManager::GetCurrPlayerEntity();
    bool chosen = false;
    for (int i = 0; panel && hero && i < 4 && !chosen; ++i) {
      QVBattleSkillBtn* button = panel->Button(i);
      if (!button || !button->skill() || !button->gameObject()->activeInHierarchy()) continue;
      uikit::TouchDriver::Press(button->gameObject());
      // The press alone does not show that the button took it; the hero's selected skill does.
      // While that is null the loop goes on to the next of the four buttons.
      chosen = hero->GetSelectedSkillInfo() != nullptr;
      if (chosen) say("  taps " + button->skill()->m_name);
    }
    if (!chosen) say("  no skill button takes the tap; the battle chooses");
  }
  // The last lines arrive as the creatures leave.
  engine::Engine::RunFor(3);
  flushLines();
  outcome.won = QVBattleDataMgr::SharedInstance()->m_battleIsWin;
  Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, &listener);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &listener);
  return outcome;
}

int RunFirstBattleDemo(std::int32_t starterCardId, const std::function<void(const std::string&)>& say) {
  say("---- first battle ----");
  if (!QVBattleScreen::Root()) {
    say("the client did not launch the first battle on its screen");
    return 1;
  }
  const auto& instance = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo;
  say("the client launched the first battle: instance " + std::to_string(instance ? instance->m_id : 0) +
      ", starter card " + std::to_string(starterCardId));
  // Cleared before play, so a true value afterwards comes from this battle.
  QVLoginWindow::m_staIsBackFromFirstBattle = false;
  const ScreenBattleOutcome outcome = PlayOnScreen(say);
  say(std::string("first battle ") + (outcome.finished ? (outcome.won ? "won" : "lost") : "did not finish") +
      " after " + std::to_string(outcome.turns) + " choices");
  // The client's own way back: the login scene again, with its window.
  auto backAtLogin = [] {
    return QVLoginWindow::m_staIsBackFromFirstBattle &&
           engine::SceneManager::activeSceneName() == QVAppManager::GetLoginWindowSceneName() &&
           engine::FindObjectOfType<QVLoginScene>() && engine::FindObjectOfType<QVLoginScene>()->window();
  };
  engine::Engine::RunUntil(backAtLogin, 30);
  // Asked again because the wait above also ends when its 30 seconds are up.
  if (!backAtLogin()) {
    say("the battle did not bring the player back to the login window");
    return 1;
  }
  say("back at the login window \"" + engine::SceneManager::activeSceneName() + "\" after the first battle");
  return outcome.won ? 0 : 1;
}

}  // namespace demo
