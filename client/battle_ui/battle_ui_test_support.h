#pragma once
// What the battle screen's tests share: the touch and settings state a screen
// opens on, the text of the popup, and the waits for the player's command and
// for the bottom bar to take taps again.

#include <chrono>
#include <string>
#include <vector>

#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle_ui/qv_battle_bottom_bar.h"
#include "client/battle_ui/qv_battle_feedback_panels.h"
#include "client/battle_ui/qv_battle_npc_illustration.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/ui/qv_popup_window.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/touch.h"
#include "testkit/poll.h"

namespace battle_ui_test {

// No touch in flight, normal speed, auto play as given, the layouts of the
// source tree.
inline void PrepareScreen(bool autoPlay = false) {
  uikit::TouchDriver::Reset();
  engine::SettingsStore::Shared().SetFloat("BattleSpeed", 0);
  engine::SettingsStore::Shared().SetInt("AutoPlay", autoPlay ? 1 : 0);
  engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
  // The battle sees this screen as the client's does.
  QVBattleScreen::InstallInBattleScene();
}

inline std::string PopupText() {
  return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : std::string();
}

// The bar locks taps while it slides up or down.
inline void WaitForBarToSettle() { engine::Engine::RunFor(QVBattleBottomRightBarPanel::kLockSeconds + 0.1); }

// Runs until `asked`, a count of the battle's requests for the player's
// command, goes up, and then until the bar takes taps; false when no request
// comes within two minutes of battle time.
inline bool RunToCommand(const int& asked) {
  const int before = asked;
  if (!engine::Engine::RunUntil([&] { return asked > before; }, 120)) return false;
  WaitForBarToSettle();
  return true;
}

// The moves on the skill buttons of the battle's turn ("-" for none), as
// the player reads them.
inline std::vector<std::string> MoveNames() {
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    QVBattleSkillBtn* button = QVBattleScreen::SkillPanel() ? QVBattleScreen::SkillPanel()->Button(i) : nullptr;
    names.push_back(button && button->skill() ? button->m_nameLabel->text() : std::string("-"));
  }
  return names;
}

// Plays the running battle as a player: the first skill button whenever it
// takes a tap, a trainer's lines tapped on as they finish; true once the
// battle has ended (or is gone).
inline bool PlayToEnd() {
  return testkit::PollUntil(
      [] {
        engine::Engine::RunFrame();
        const QVBattleEntityManager* m = QVBattleEntityManager::GetInstance();
        if (!m || m->m_isBattleEnded) return true;
        if (QVBattleNpcIllustration* dialog = battle_ui::NpcIllustration())
          if (engine::GameObject* arrow = dialog->m_arrowGo.Get(); arrow && arrow->activeInHierarchy())
            uikit::TouchDriver::Press(arrow);
        QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
        QVBattleSkillBtn* button = panel ? panel->Button(0) : nullptr;
        if (button && button->owner() && button->gameObject()->activeInHierarchy())
          uikit::TouchDriver::Press(button->gameObject());
        return false;
      },
      std::chrono::seconds(60));
}

}  // namespace battle_ui_test
