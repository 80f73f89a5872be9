// The combat power window's count and fade, and the marquee banner's queue.

#include <string>
#include <vector>

#include "client/core/qv_app_state.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_marquee_window.h"
#include "client/ui/ui_test_support.h"
#include "testkit/fake_providers.h"

namespace {

// W reads m_self anew on each call, so the tests need no pointer of their own to the combat power
// window; it must exist before Curr is called.
class BannerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The flag is static and the camera test sets it to true; clearing it here keeps that from
    // reaching the next test.
    QVAppState::m_staBattleRunning = false;
  }
  static QVCombatPowerUpdateWindow* W() { return QVCombatPowerUpdateWindow::m_self; }
  static std::string Curr() { return W()->m_currPowerLabel->text(); }
};

TEST_F(BannerTest, CombatPowerCountsOneUnitPerFrameThenHoldsAndFades) {
  QVCombatPowerUpdateWindow::Create(1000, 1010);
  ASSERT_NE(W(), nullptr);
  EXPECT_EQ(W()->transform().position().x, 444);
  EXPECT_TRUE(W()->m_addPowerLabel->gameObject()->activeSelf());
  EXPECT_FALSE(W()->m_subPowerLabel->gameObject()->activeSelf());
  EXPECT_EQ(W()->m_addPowerLabel->text(), "+10");
  EXPECT_EQ(Curr(), "1000");
  // Ten units at one per frame: nine frames reach 1009 and the tenth reaches 1010.
  for (int i = 0; i < 9; ++i) engine::Engine::RunFrame();
  EXPECT_EQ(Curr(), "1009");
  engine::Engine::RunFrame();
  EXPECT_EQ(Curr(), "1010");
  // Counted from the end of the count, the checks fall at 0.45 s (full alpha), 1.05 s (partly
  // faded) and 2.05 s (hidden).
  engine::Engine::RunFor(0.45);
  EXPECT_EQ(W()->m_uiPanel->alpha, 1);  // holding
  engine::Engine::RunFor(0.6);
  EXPECT_TRUE(W()->gameObject()->activeSelf());  // fading
  EXPECT_LT(W()->m_uiPanel->alpha, 1);
  engine::Engine::RunFor(1);
  EXPECT_FALSE(W()->gameObject()->activeSelf());
  EXPECT_EQ(W()->m_oldValue, 1010);

  // The next change without values counts from the last one shown.
  testkit::FakeCreatureView creatures;
  // Create without values starts from m_oldValue, 1010, and takes the new power from this fake:
  // 980 - 1010 gives "-30" on the other label.
  creatures.teamCombatPower = 980;
  QVCombatPowerUpdateWindow::Create();
  EXPECT_TRUE(W()->gameObject()->activeSelf());
  EXPECT_EQ(W()->m_subPowerLabel->text(), "-30");
  EXPECT_FALSE(W()->m_addPowerLabel->gameObject()->activeSelf());
  EXPECT_EQ(W()->m_uiPanel->alpha, 1);
}

TEST_F(BannerTest, ALargeChangeArrivesWithin30FramesAndEqualValuesHide) {
  QVCombatPowerUpdateWindow::Create(1000, 4000);
  int frames = 0;
  // The bound of 100 frames ends the loop if the count never arrives.
  while (Curr() != "4000" && frames < 100) {
    engine::Engine::RunFrame();
    ++frames;
  }
  // 29 steps of 101 reach 3929, and the thirtieth would pass 4000, so the count must stop exactly
  // on the target.
  EXPECT_EQ(frames, 30);  // 101 a frame
  QVCombatPowerUpdateWindow::Create(500, 480);
  engine::Engine::RunFrame();
  // A drop of 20 is small enough for single units, so one frame takes 500 to 499.
  EXPECT_EQ(Curr(), "499");
  // Equal values hide the window in the middle of the count from 500 to 480, yet 700 is still
  // remembered as the last value.
  QVCombatPowerUpdateWindow::Create(700, 700);  // stops the count
  EXPECT_FALSE(W()->gameObject()->activeSelf());
  EXPECT_EQ(W()->m_oldValue, 700);
}

TEST_F(BannerTest, MarqueeScrollsQueuedNoticesOneAfterAnotherAsPlainText) {
  QVMarqueeWindow::Create("[ff0000]hello", 2);
  QVMarqueeWindow::Create("bye", 0);
  // The counts 2, 0 and -1 give two showings, one and none; the last notice is still queued, hence
  // the size 3 below.
  QVMarqueeWindow::Create("never", -1);
  QVMarqueeWindow* m = QVMarqueeWindow::GetInstance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_marqueeContentList.size(), 3u);

  std::vector<std::string> shown;
  engine::GameObject* last = nullptr;
  int gapFrames = -1, framesWithout = 0;
  // Room for a fourth line lets a surplus showing reach the comparison instead of being cut off;
  // 1500 frames bound the wait.
  for (int frame = 0; frame < 1500 && shown.size() < 3 + 1; ++frame) {
    engine::Engine::RunFrame();
    engine::GameObject* line = m->maquee.Get();
    // A different object means a new showing, so the repeated "hello" is noted twice although its
    // text is the same.
    if (line && line != last) {
      shown.push_back(line->GetComponentInChildren<uikit::UILabel>()->plainText());
      // Frames without a line are counted since the first showing, so this is the gap between the
      // two "hello" lines.
      if (shown.size() == 2) gapFrames = framesWithout;
      last = line;
      framesWithout = 0;
    } else if (!line) {
      ++framesWithout;
      if (shown.size() == 3 && framesWithout > 2) break;
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"[ff0000]hello", "[ff0000]hello", "bye"}));
  EXPECT_LE(gapFrames, 1);
  engine::Engine::RunFor(0.5);
  EXPECT_FALSE(m->m_marqueeBackGround->activeSelf());  // nothing due: hidden
}

TEST_F(BannerTest, TheMarqueeCameraIsOffDuringABattle) {
  QVAppState::m_staBattleRunning = true;
  QVMarqueeWindow::Create("in battle", 0);
  QVMarqueeWindow* m = QVMarqueeWindow::GetInstance();
  EXPECT_FALSE(m->m_camera->enabled());
  // The flag is not touched again by this test: the two messages alone switch the camera of the
  // existing window on and off.
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  EXPECT_TRUE(m->m_camera->enabled());
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_OPEN_SCENE);
  EXPECT_FALSE(m->m_camera->enabled());
}

}  // namespace
