// The new-bond notice over the creature store's own pending list: notices
// paged with the next button, the view button and the background tapped
// through the touch driver.

#include "client/creatures/screens/qv_new_fetter_coming_window.h"

#include "client/battle/qv_skill_data_mgr.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/uikit.h"

namespace {

class NewBondNotice : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    uikit::Localization::Set("test", {{"LEVEL", "Lv.{0}"}});
    uikit::Localization::set_language("test");
    auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
    auto& t = UseTable();
    for (int i = 0; i < 3; ++i) {
      auto& s = skills->m_activeSkillList.emplace_back();
      s.m_id = 900 + i;
      s.m_name = "Chorus " + std::to_string(i);
      auto& c = combine_.emplace_back();
      c.m_skillId = 900 + i;
      c.m_groupId = 40 + i;
      AddSpecies(t, 10 + 2 * i);
      AddSpecies(t, 11 + 2 * i);
    }
    QVSkillDataMgr::SharedInstance()->UseTables(skills, std::make_shared<LocalDataProto::QVCharacterProfile>());
    QVNewFetterComingWindow::s_openFetterPage = [this] { ++bondPages_; };
  }
  void TearDown() override {
    QVNewFetterComingWindow::s_openFetterPage = nullptr;
    engine::Engine::Reset();
    QVSkillDataMgr::ResetForTests();
    CreaturesTest::TearDown();
  }
  void Pend(int count) {
    for (int i = 0; i < count; ++i)
      Mgr().m_newFetterComingList.push_back({&combine_[static_cast<size_t>(i)], Mgr().GetLocalCharacter(10 + 2 * i),
                                             Mgr().GetLocalCharacter(11 + 2 * i)});
  }
  static void Tap(const engine::Handle<engine::GameObject>& go) {
    ASSERT_TRUE(go);
    ASSERT_EQ(uikit::TouchDriver::Press(go.Get()), go.Get()) << go->name();
  }
  std::vector<LocalDataProto::QVLocalCombineSkillInfo> combine_ = {};
  int bondPages_ = 0;
};

TEST_F(NewBondNotice, ThreeNoticesPageWithNextAndTheLastOffersTheBondPage) {
  Pend(3);
  QVNewFetterComingWindow* w = QVNewFetterComingWindow::Create(Mgr().m_newFetterComingList);
  ASSERT_NE(w, nullptr);
  engine::Handle<engine::GameObject> root = w->gameObject();
  EXPECT_EQ(Mgr().m_newFetterComingList.size(), 2u);
  EXPECT_TRUE(w->m_nextBtn->activeSelf());
  EXPECT_FALSE(w->m_viewBtn->activeSelf());
  EXPECT_EQ(w->m_skillNameLabel->text(), "Chorus 0 Lv.1");
  EXPECT_EQ(w->m_iconSprite->spriteName(), "40");
  ASSERT_EQ(w->slotGoList.size(), 2u);
  EXPECT_EQ(w->slotGoList[0]->name(), "slot00");
  EXPECT_EQ(w->slotGoList[1]->GetComponent<QVUICharacterBaseSlot>()->GetItemSerId(), 10011);

  Tap(w->m_nextBtn);
  EXPECT_EQ(Mgr().m_newFetterComingList.size(), 1u);
  EXPECT_TRUE(w->m_nextBtn->activeSelf());
  EXPECT_EQ(w->m_skillNameLabel->text(), "Chorus 1 Lv.1");
  engine::Engine::RunFrame();
  Tap(w->m_nextBtn);
  EXPECT_TRUE(Mgr().m_newFetterComingList.empty());
  EXPECT_FALSE(w->m_nextBtn->activeSelf());
  EXPECT_TRUE(w->m_viewBtn->activeSelf());
  EXPECT_EQ(w->m_iconSprite->spriteName(), "42");
  engine::Engine::RunFrame();
  Tap(w->m_viewBtn);
  engine::Engine::RunFrame();
  EXPECT_FALSE(root);
  EXPECT_EQ(bondPages_, 1);
}

TEST_F(NewBondNotice, TheBackgroundDropsTheRestAndAnEmptyListOpensNothing) {
  EXPECT_EQ(QVNewFetterComingWindow::Create(Mgr().m_newFetterComingList), nullptr);
  Pend(2);
  QVNewFetterComingWindow* w = QVNewFetterComingWindow::Create(Mgr().m_newFetterComingList);
  ASSERT_NE(w, nullptr);
  engine::Handle<engine::GameObject> root = w->gameObject();
  Tap(w->m_bgCollider);
  engine::Engine::RunFrame();
  EXPECT_FALSE(root);
  EXPECT_TRUE(Mgr().m_newFetterComingList.empty());
  EXPECT_EQ(bondPages_, 0);
}

}  // namespace
