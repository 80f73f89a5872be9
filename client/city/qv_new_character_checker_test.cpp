// The developers' model browser (built with the developer option only):
// lines of four, the search by id or name, the chosen animation kept for
// the next model, opened from the world chat's command.
#ifdef QV_DEVELOPER_TOOLS
#include <gtest/gtest.h>

#include "client/city/city_test_support.h"
#include "client/city/qv_new_character_checker.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/social/qv_social_hooks.h"
#include "client/ui/qv_timer_mgr.h"

namespace {

class ModelBrowserTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    QVAvatarMgr::Release();
    CityTest::SetUp();
    if (HasFatalFailure()) return;
    // Nine species: the sample's first seven (not the hunt's beasts) and two
    // more of the same model.
    auto table = QVCharacterDataMgr::SharedInstance()->TableRoot();
    ASSERT_TRUE(table);
    std::erase_if(table->m_characterList, [](const auto& c) { return c.m_id > 1007; });
    for (int id : {1901, 1902}) {
      auto row = table->m_characterList.front();
      row.m_id = id;
      row.m_name = id == 1901 ? "Quillpod" : "Marshwick";
      row.m_modelName = "pet_blazefang";
      table->m_characterList.push_back(row);
    }
    ASSERT_EQ(table->m_characterList.size(), 9u);
  }
  QVNewCharacterChecker* Open() {
    const auto& open = QVSocialHooks::Current().openModelBrowser;
    if (!open) return nullptr;
    open();
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    engine::GameObject* go = parent ? parent->FindChild("CharacterCheckerWindow(Clone)") : nullptr;
    return go ? go->GetComponent<QVNewCharacterChecker>() : nullptr;
  }
  bool Search(QVNewCharacterChecker* w, const std::string& text) {
    w->m_searchInput->set_value(text);
    return Tap(w->m_searchBtn.Get());
  }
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

}  // namespace
#endif  // QV_DEVELOPER_TOOLS
