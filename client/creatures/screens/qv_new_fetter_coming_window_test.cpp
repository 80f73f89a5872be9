// The new-bond notice over the creature store's own pending list: notices
// paged with the next button, the view button and the background tapped
// through the touch driver.

#include "client/creatures/screens/qv_new_fetter_coming_window.h"

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/creatures/creatures_test_support.h"
#include "client/config/qv_config_load.h"
#include "client/creatures/screens/qv_heroes_window.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/creatures/screens/team_screens_test_support.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/uikit.h"

namespace {

// Three bonds with known ids, so the expected texts, icons and card ids can be worked out from the
// loop index.
class NewBondNotice : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    // With this pattern level 1 reads "Lv.1", which the name checks rely on.
    uikit::Localization::Set("test", {{"LEVEL", "Lv.{0}"}});
    uikit::Localization::set_language("test");
    auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
    auto& t = UseTable();
    // Bond i has skill 900 + i, group 40 + i and species 10 + 2i and 11 + 2i; bond 1 is skill 901,
    // group 41, species 12 and 13.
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
    // The window stack the heroes window opens on.
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    // The inner call runs first, giving UIWindowRoot, then Camera, then ChildRoot, before the
    // window manager is added to the root.
    engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
    root->AddComponent<QVUIWindowMgr>();
  }
  void TearDown() override {
    engine::Engine::Reset();
    QVSkillDataMgr::ResetForTests();
    CreaturesTest::TearDown();
  }
  // Adds up to three bonds straight to the store's list. The entries point into combine_, so it
  // must not grow after SetUp, and a count above 3 would index past its end.
  void Pend(int count) {
    for (int i = 0; i < count; ++i)
      Mgr().m_newFetterComingList.push_back({&combine_[static_cast<size_t>(i)], Mgr().GetLocalCharacter(10 + 2 * i),
                                             Mgr().GetLocalCharacter(11 + 2 * i)});
  }
  static void Tap(const engine::Handle<engine::GameObject>& go) {
    ASSERT_TRUE(go);
    // The press must land on the button itself; a widget lying over it would be returned instead
    // and fail the test.
    ASSERT_EQ(uikit::TouchDriver::Press(go.Get()), go.Get()) << go->name();
  }
  // The heroes window on top, shown on its bond page; false when none stands.
  static bool BondPageOnTop() {
    auto* hub = dynamic_cast<QVHeroesWindow*>(QVUIWindowMgr::SharedInstance()->GetTop());
    return hub && hub->gameObject()->Find("Pages/Fetter")->activeSelf() &&
           !hub->gameObject()->Find("Pages/AllCollected")->activeSelf() && hub->m_titleSprite->spriteName() == "fetter_text";
  }
  // Owns the bond rows that pending notices point to, so it has to stay alive as long as they are
  // listed.
  std::vector<LocalDataProto::QVLocalCombineSkillInfo> combine_ = {};
};

TEST_F(NewBondNotice, ThreeNoticesPageWithNextAndTheLastOffersTheBondPage) {
  Pend(3);
  QVNewFetterComingWindow* w = QVNewFetterComingWindow::Create(Mgr().m_newFetterComingList);
  ASSERT_NE(w, nullptr);
  // A handle, not a pointer, so the test can tell later that the window is gone.
  engine::Handle<engine::GameObject> root = w->gameObject();
  // The first notice has already left the list: three pending, one shown, two remaining.
  EXPECT_EQ(Mgr().m_newFetterComingList.size(), 2u);
  EXPECT_TRUE(w->m_nextBtn->activeSelf());
  EXPECT_FALSE(w->m_viewBtn->activeSelf());
  EXPECT_EQ(w->m_skillNameLabel->text(), "Chorus 0 Lv.1");
  EXPECT_EQ(w->m_iconSprite->spriteName(), "40");
  ASSERT_EQ(w->slotGoList.size(), 2u);
  EXPECT_EQ(w->slotGoList[0]->name(), "slot00");
  // The second species of bond 0 is 11, and its display card has id 11 + 10000.
  EXPECT_EQ(w->slotGoList[1]->GetComponent<QVUICharacterBaseSlot>()->GetItemSerId(), 10011);

  Tap(w->m_nextBtn);
  EXPECT_EQ(Mgr().m_newFetterComingList.size(), 1u);
  EXPECT_TRUE(w->m_nextBtn->activeSelf());
  EXPECT_EQ(w->m_skillNameLabel->text(), "Chorus 1 Lv.1");
  // Runs a frame between taps, so the cards replaced by the last notice are cleared away before
  // the next press.
  engine::Engine::RunFrame();
  Tap(w->m_nextBtn);
  EXPECT_TRUE(Mgr().m_newFetterComingList.empty());
  EXPECT_FALSE(w->m_nextBtn->activeSelf());
  EXPECT_TRUE(w->m_viewBtn->activeSelf());
  // The third bond has i = 2, hence group 42.
  EXPECT_EQ(w->m_iconSprite->spriteName(), "42");
  engine::Engine::RunFrame();
  Tap(w->m_viewBtn);
  engine::Engine::RunFrame();
  // The window is destroyed with the frame, so the handle is checked after RunFrame and not right
  // after the tap.
  EXPECT_FALSE(root);
  EXPECT_TRUE(BondPageOnTop());
}

TEST_F(NewBondNotice, TheBackgroundDropsTheRestAndAnEmptyListOpensNothing) {
  // Nothing has been added yet, so Create must refuse the empty list.
  EXPECT_EQ(QVNewFetterComingWindow::Create(Mgr().m_newFetterComingList), nullptr);
  // Two pending, so one is still waiting when the background is tapped; it must be dropped as
  // well.
  Pend(2);
  QVNewFetterComingWindow* w = QVNewFetterComingWindow::Create(Mgr().m_newFetterComingList);
  ASSERT_NE(w, nullptr);
  engine::Handle<engine::GameObject> root = w->gameObject();
  Tap(w->m_bgCollider);
  engine::Engine::RunFrame();
  EXPECT_FALSE(root);
  EXPECT_TRUE(Mgr().m_newFetterComingList.empty());
  // Closing by the background must not open the heroes window, unlike the view button.
  EXPECT_FALSE(BondPageOnTop());
}

// The server's bond pushes fill the store's pending list, which the notice shows.
class NewBondPushes : public TeamScreensTest {};

TEST_F(NewBondPushes, ABondFormedAfterTheFirstStatesIsNoticed) {
  auto& t = UseTable();
  AddSpecies(t, 21);
  AddSpecies(t, 22);
  auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
  auto& active = skills->m_activeSkillList.emplace_back();
  active.m_id = 950;
  active.m_name = "Tidal Duet";
  // Ties skill 950 to group 77 and the species pair 21 and 22; the push names the group alone, so
  // the store needs this row to find the rest.
  auto& combine = skills->m_combineSkillList.emplace_back();
  combine.m_skillId = 950;
  combine.m_groupId = 77;
  combine.m_firstCharacterInfoList.emplace_back().m_id = 21;
  combine.m_secondCharacterInfoList.emplace_back().m_id = 22;
  QVConfigTables::Instance().skills = skills;
  QVSkillDataMgr::SharedInstance()->UseTables(skills, std::make_shared<LocalDataProto::QVCharacterProfile>());
  // The account owns one creature of each species, as cards 71 and 72. The notice doesn't use
  // those ids: its cards are 10021 and 10022.
  LogIn([](testkit::DevAccount& acc) { acc.game.creatures = {MakeCard(71, 21, 10), MakeCard(72, 22, 10)}; });

  // Queues one message listing the given group and level pairs in full, so the second push repeats
  // group 12 beside the new one.
  auto push = [&](std::vector<std::pair<int32_t, int32_t>> groups) {
    protocol::CombineSkillInfosSC msg;
    for (auto [group, level] : groups) {
      auto& g = msg.csinfos.emplace_back();
      g.groupId = group;
      g.value = 10;
      g.level = level;
    }
    dev_.Push(kAccount, testkit::ScriptFrame::Ok(1431, protocol::Encode(msg)));
  };
  push({{12, 1}});  // the states at login: nothing is new
  // Group 12 was in the first states and stays quiet; 77 appears for the first time, which makes
  // exactly one notice.
  push({{12, 1}, {77, 1}});
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(1005, 0);  // the pushes ride on the next answer
  ASSERT_TRUE(Replied(1005));
  ASSERT_EQ(Mgr().m_newFetterComingList.size(), 1u);

  QVNewFetterComingWindow* w = QVNewFetterComingWindow::Create(Mgr().m_newFetterComingList);
  ASSERT_NE(w, nullptr);
  // The single notice was taken off the list as it was shown, so the view button is offered at
  // once.
  EXPECT_TRUE(Mgr().m_newFetterComingList.empty());
  EXPECT_TRUE(w->m_viewBtn->activeSelf());
  // rfind from position 0 tests that the text starts with the name; the level text after it is
  // left unchecked.
  EXPECT_EQ(w->m_skillNameLabel->text().rfind("Tidal Duet ", 0), 0u);
  EXPECT_EQ(w->m_iconSprite->spriteName(), "77");
  ASSERT_EQ(w->slotGoList.size(), 2u);
  EXPECT_EQ(w->slotGoList[0]->GetComponent<QVUICharacterBaseSlot>()->GetItemSerId(), 10021);
  EXPECT_EQ(w->slotGoList[1]->GetComponent<QVUICharacterBaseSlot>()->GetItemSerId(), 10022);
  engine::Destroy(w->gameObject());
  engine::Engine::RunFrame();
  // This fixture has no TearDown of its own here, so the test drops the skill tables it installed.
  QVSkillDataMgr::ResetForTests();
}

}  // namespace
