// The developers' model browser (built with the developer option only):
// lines of four, the search by id or name, the chosen animation kept for
// the next model, opened from the world chat's command.
#ifdef QV_DEVELOPER_TOOLS
#include <gtest/gtest.h>

#include "client/startup/city_test_support.h"
#include "client/city/qv_new_character_checker.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_screens.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_timer_mgr.h"

namespace {

class ModelBrowserTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    QVAvatarMgr::Release();
    CityTest::SetUp();
    if (HasFatalFailure()) return;
    // The sample's first seven species (not the hunt's beasts) and more of
    // the same model: Quillpod, Marshwick, then numbered Fenlings.
    auto table = QVCharacterDataMgr::SharedInstance()->TableRoot();
    ASSERT_TRUE(table);
    std::erase_if(table->m_characterList, [](const auto& c) { return c.m_id > 1007; });
    for (int k = 0; k < Extra(); ++k) {
      auto row = table->m_characterList.front();
      row.m_id = 1901 + k;
      row.m_name = k == 0 ? "Quillpod" : k == 1 ? "Marshwick" : "Fenling " + std::to_string(k);
      row.m_modelName = "pet_blazefang";
      table->m_characterList.push_back(row);
    }
    ASSERT_EQ(table->m_characterList.size(), 7u + static_cast<size_t>(Extra()));
  }
  virtual int Extra() const { return 2; }
  QVNewCharacterChecker* Open() {
    if (!QVScreens::Installed()) return nullptr;
    QVScreens::Get().OpenDeveloperBrowser(QVScreens::DeveloperBrowser::Models);
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    engine::GameObject* go = parent ? parent->FindChild("CharacterCheckerWindow(Clone)") : nullptr;
    return go ? go->GetComponent<QVNewCharacterChecker>() : nullptr;
  }
  bool Search(QVNewCharacterChecker* w, const std::string& text) {
    w->m_searchInput->set_value(text);
    return Tap(w->m_searchBtn.Get());
  }
  // The species ids of every line on show, by line number (top first).
  static std::map<int, std::vector<int>> Shown(QVNewCharacterChecker* w) {
    std::map<int, std::vector<int>> lines;
    for (const auto& line : w->m_lines) {
      const int L = static_cast<int>(std::lround(-line->transform().localPosition.y / 120));
      for (engine::GameObject* slot : line->children()) lines[L].push_back(std::stoi(slot->name()));
    }
    return lines;
  }
};

// Thirty species: eight lines on five line objects that the list reuses.
class LongModelListTest : public ModelBrowserTest {
 protected:
  int Extra() const override { return 23; }
};

TEST_F(ModelBrowserTest, LinesOfFourSearchAndTheKeptAnimation) {
  QVNewCharacterChecker* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_maxLine, 3);
  ASSERT_EQ(w->m_lines.size(), 5u);
  EXPECT_EQ(w->m_lines[0]->children().size(), 4u);
  EXPECT_EQ(w->m_lines[1]->children().size(), 4u);
  ASSERT_EQ(w->m_lines[2]->children().size(), 1u) << "the ninth species stands alone";
  EXPECT_EQ(w->m_lines[2]->children()[0]->name(), "1902");
  EXPECT_EQ(w->m_lines[3]->children().size(), 0u);
  EXPECT_EQ(w->m_currSpecies, w->m_localCharacterList.front()->m_id) << "the first species is shown at once";

  const struct {
    const char* text;
    int32_t species;
  } cases[] = {{"1002", 1002}, {"Quill", 1901}, {"", w->m_localCharacterList.front()->m_id}, {"1902", 1902}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Search(w, c.text)) << c.text;
    EXPECT_EQ(w->m_currSpecies, c.species) << c.text;
    EXPECT_EQ(Text(w->m_nameLabel), QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(c.species)->m_name);
  }
  ASSERT_TRUE(Search(w, "Nobody"));
  EXPECT_EQ(PopupText(), "Not found");

  // A clip picked on one model plays on the next that has it.
  ASSERT_TRUE(Search(w, "1002"));
  engine::GameObject* button = w->m_animationGrid->gameObject()->FindChild("mounts_idle");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(Tap(button));
  EXPECT_EQ(w->m_currAnimationName, "mounts_idle");
  ASSERT_TRUE(Search(w, "1901"));
  ASSERT_TRUE(w->m_currAvatar);
  EXPECT_TRUE(w->m_currAvatar->GetComponent<QVAnimation>()->IsPlaying("mounts_idle"));
}

TEST_F(LongModelListTest, DraggingReusesTheLinesAndTheBarFollowsOnRelease) {
  QVNewCharacterChecker* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->m_maxLine, 8);
  EXPECT_EQ(w->m_wrapContent->minIndex, -7);
  engine::Engine::RunFrame();
  std::map<int, std::vector<int>> lines = Shown(w);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.begin()->first, 0);
  EXPECT_EQ(lines[4], (std::vector<int>{1910, 1911, 1912, 1913}));

  // Drag the list up past its end, a frame per step.
  engine::GameObject* slot = w->SlotOf(1906);
  ASSERT_NE(slot, nullptr);
  uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(slot);
  uikit::TouchDriver::TouchDown(at);
  for (int step = 0; step < 24; ++step) {
    at.y += 30;
    uikit::TouchDriver::TouchMove(at);
    engine::Engine::RunFrame();
  }
  uikit::TouchDriver::TouchUp(at);
  engine::Engine::RunFrame();
  lines = Shown(w);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.begin()->first, 3) << "the top lines were moved below and refilled";
  EXPECT_EQ(lines.rbegin()->first, 7);
  EXPECT_EQ(lines[7], (std::vector<int>{1922, 1923})) << "the last line holds the last two species";
  EXPECT_GT(w->m_currLine, 0);
  const float bar = static_cast<float>(w->m_currLine) / 8.0f;
  EXPECT_FLOAT_EQ(w->m_scrollBar->value(), bar);
  EXPECT_EQ(Text(w->m_scrollBarPercentLabel), std::to_string(static_cast<int>(bar * 100)) + "%");

  // A search for a species below the shown lines scrolls the panel in place.
  ASSERT_TRUE(Search(w, ""));  // the first species, on line 0
  EXPECT_EQ(Shown(w).begin()->first, 0);
  ASSERT_TRUE(Search(w, "Fenling 22"));
  EXPECT_EQ(w->m_currSpecies, 1923);
  EXPECT_EQ(w->m_currLine, 4) << "the last four lines";
  engine::Transform& panel = w->m_scrollViewPanel->gameObject()->transform();
  EXPECT_FLOAT_EQ(panel.localPosition.x, -500) << "the panel keeps its place across";
  EXPECT_FLOAT_EQ(panel.localPosition.y, 200 + 480);
  EXPECT_FLOAT_EQ(w->m_scrollViewPanel->clipOffset.y, -480);
  EXPECT_EQ(Text(w->m_scrollBarPercentLabel), "90%");
}

}  // namespace
#endif  // QV_DEVELOPER_TOOLS
