#include "client/battle/flow/qv_battle_screen_view.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "client/battle/battle_screen_test_support.h"
#include "platform/engine/log.h"

namespace {

std::size_t DialogNotes(const engine::LogCapture& log) {
  std::size_t n = 0;
  for (const auto& r : log.Records()) n += r.text.find("no dialog line holds the attack queue") != std::string::npos;
  return n;
}

// The question is asked before every action: each install must be heard at
// once, and the neutral view's note still comes once per install.
TEST(BattleScreenViewTest, TheDialogQuestionFollowsEveryInstall) {
  engine::LogCapture log;
  QVBattleScreenView::Install(nullptr);
  struct Step {
    bool screenUp;
    bool shown;
    bool holds;
    std::size_t notes;
  };
  const Step steps[] = {
      {false, false, false, 1},  // the neutral view notes the first question
      {false, false, false, 1},  // and only the first
      {true, true, true, 1},
      {true, false, false, 1},
      {false, true, false, 2},   // the neutral view again, noted anew
      {true, true, true, 2},     // a screen after the neutral view's note is asked
      {false, false, false, 3},
  };
  std::unique_ptr<FakeBattleScreen> screen;
  for (const Step& step : steps) {
    if (step.screenUp && !screen) screen = std::make_unique<FakeBattleScreen>();
    if (!step.screenUp) screen.reset();
    if (screen) screen->dialogShown = step.shown;
    // Asked twice: a kept answer must not outlive the view that gave it.
    EXPECT_EQ(QVBattleScreenView::DialogHoldsQueue(), step.holds);
    EXPECT_EQ(QVBattleScreenView::DialogHoldsQueue(), step.holds);
    EXPECT_EQ(DialogNotes(log), step.notes);
  }
}

}  // namespace
