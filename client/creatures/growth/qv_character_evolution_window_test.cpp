// The evolution show on the virtual clock: the story lines, the nine-second
// spin after the first tap, the form after (next or mega) and the second tap
// that closes the scene and calls the finish step.

#include "client/creatures/creatures_test_support.h"
#include "client/creatures/growth/qv_character_evolution_window.h"
#include "client/ui/qv_overlay.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/uikit.h"

namespace {

// Sets up three kinds of species: 800 with an ordinary next form, 810 with only a mega form, and
// 820 with neither. The two story texts are replaced by short formats, so the expected lines do
// not depend on the real localization.
class EvolutionShow : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    qvui::RegisterLayoutKinds();
    auto& t = UseTable();
    AddSpecies(t, 800, 801).m_name = "Budling";
    AddSpecies(t, 801).m_name = "Bloomguard";
    auto& megaOnly = AddSpecies(t, 810);
    megaOnly.m_name = "Cragpup";
    megaOnly.m_megaPetId = 811;
    AddSpecies(t, 811).m_name = "Cragking";
    AddSpecies(t, 820).m_name = "Lastling";
    uikit::Localization::Set("test", {{"EVOLUTION_CONTEXT", "{0} is changing"}, {"EVOLUTION_FINISH", "{0} became {1}"}});
    uikit::Localization::set_language("test");
  }
  void TearDown() override {
    uikit::Localization::Reset();
    CreaturesTest::TearDown();
  }
  // The press must report the given object itself as the one hit, so a tap that lands elsewhere
  // fails here and not in a later check.
  static void Tap(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_EQ(uikit::TouchDriver::Press(go), go);
  }
  static std::string Story(QVCharacterEvolutionWindow* w) { return w->m_storyLabel->text(); }
};

// Takes each species through the whole show. The third has no next form, so its first line must
// come back unchanged while the show still reaches EV_AFTER and can be closed.
TEST_F(EvolutionShow, TheNewFormComesJustOverNineSecondsAfterTheFirstTapAndTheSecondCloses) {
  struct Case {
    int32_t species;
    bool mega;
    std::string after;
  };
  for (const Case& c : {Case{800, false, "Budling became Bloomguard"}, Case{810, true, "Cragpup became Cragking"},
                        Case{820, false, "Lastling is changing"}}) {
    SCOPED_TRACE(c.species);
    int finished = 0;
    QVCharacterEvolutionWindow* w = QVCharacterEvolutionWindow::Create(MakeCard(1, c.species), [&] { ++finished; });
    ASSERT_NE(w, nullptr);
    engine::Engine::RunFrame();
    EXPECT_EQ(w->m_evolutionEff2->activeSelf(), c.mega);
    EXPECT_EQ(w->m_evolutionEff1->activeSelf(), !c.mega);
    EXPECT_EQ(Story(w), Mgr().GetLocalCharacter(c.species)->m_name + " is changing");
    // A tap during the fade starts the spin at once; the fade still shows the stage.
    Tap(w->m_storyBtn.Get());
    EXPECT_FALSE(w->m_storyPanel->activeSelf());
    EXPECT_TRUE((c.mega ? w->m_evolutionEff3 : w->m_evolutionEff)->activeSelf());
    engine::Engine::RunFor(1);
    // One second is past the half-second fade, so the stage must be on although the tap came
    // before the fade had ended.
    EXPECT_TRUE(w->m_evolutionNode->activeSelf());
    EXPECT_NE(w->m_avtarRoot->transform().localEulerAngles().y, 0.0f);
    // This brings the time since the tap to about 8.8 seconds, just short of the nine. The 0.4 run
    // below takes it to about 9.2, so the change is pinned between those two moments.
    engine::Engine::RunFor(7.8);
    EXPECT_EQ(w->m_evType, QVCharacterEvolutionWindow::EV_BEFORE);
    EXPECT_FALSE(w->m_storyPanel->activeSelf());
    engine::Engine::RunFor(0.4);
    EXPECT_EQ(w->m_evType, QVCharacterEvolutionWindow::EV_AFTER);
    EXPECT_FLOAT_EQ(w->m_avtarRoot->transform().localEulerAngles().y, 0.0f);
    EXPECT_EQ(Story(w), c.after);
    // The arrival of the new form must not finish the show by itself; the callback waits for the
    // closing tap.
    EXPECT_EQ(finished, 0);
    Tap(w->m_storyBtn.Get());
    // The window is destroyed with the deferred call, so a frame has to run before m_self is
    // expected to be null.
    engine::Engine::RunFrame();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(QVCharacterEvolutionWindow::m_self, nullptr);
  }
}

}  // namespace
