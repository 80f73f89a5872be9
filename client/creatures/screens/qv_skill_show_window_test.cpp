// The species skill list: grow skills with their unlock levels and book
// skills with their books, each page drawn by at most six rows that refill
// as the page scrolls, driven by touches.
#include "client/creatures/screens/qv_skill_show_window.h"

#include <gtest/gtest.h>

#include <set>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/creatures/creatures_test_support.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "testkit/fake_providers.h"

namespace {

constexpr int32_t kSpecies = 1201, kBare = 1202;  // the second has no book skills
// Group ids link a species to its skill entries; both species share the grow group.
constexpr int32_t kGrowGroup = 51, kStudyGroup = 52, kBookBase = 110700000;

// Fills the tables with two species, eight grow skills and three study skills, and supplies the
// item records that the book slots look up.
class SkillShowWindowTest : public CreaturesTest {
 protected:
  testkit::FakeItemView itemView_;  // the item records the slots read
  void SetUp() override {
    CreaturesTest::SetUp();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    // A short template makes the unlock text predictable: level 35 reads "From Lv.35".
    uikit::Localization::Set("test", {{"ACTIVITY_TITLE_586", "From Lv.{0}"}});
    uikit::Localization::set_language("test");
    auto& t = UseTable();
    auto& s = AddSpecies(t, kSpecies);
    s.m_growSkillReference = kGrowGroup;
    s.m_studySkillReference = kStudyGroup;
    AddSpecies(t, kBare).m_growSkillReference = kGrowGroup;
    auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
    // Adds the skill's own row; a book id of 0 marks a skill that no book teaches.
    auto addSkill = [&](int32_t id, float power, float hit, int32_t book) {
      auto& k = skills->m_activeSkillList.emplace_back();
      k.m_id = id;
      k.m_name = "Move " + std::to_string(id);
      k.m_power = power;
      k.m_hitRate = hit;
      k.m_ppVal = 12;
      k.m_studyMachine = book;
    };
    // Eight grow skills, the first unlocking at 0 (shown as 1).
    for (int i = 0; i < 8; ++i) {
      auto& g = t.m_characterGrowSkillList.emplace_back();
      g.m_growSkillId = kGrowGroup;
      g.m_skillId = 401 + i;
      // Levels run from 0 to 35 in steps of 5, so skill 408, with i = 7, unlocks at 35.
      g.m_demandLevel = 5 * i;
      // The first skill has zero power and hit rate, which covers the "--" text; the others have
      // fractions, which cover the number formatting.
      addSkill(401 + i, i == 0 ? 0 : 40.5f, i == 0 ? 0 : 0.875f, 0);
    }
    // Three study skills; the middle one has no book and is left out.
    for (int i = 0; i < 3; ++i) {
      auto& st = t.m_characterStudySkillList.emplace_back();
      st.m_studySkillId = kStudyGroup;
      st.m_skillId = 501 + i;
      // Skills 501 and 503 get books kBookBase and kBookBase + 2, while 502 gets none.
      addSkill(501 + i, 60, 1, i == 1 ? 0 : kBookBase + i);
    }
    QVSkillDataMgr::SharedInstance()->UseTables(skills, std::make_shared<LocalDataProto::QVCharacterProfile>());
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    // Item records exist for just the two books in use.
    for (int32_t id : {kBookBase, kBookBase + 2}) {
      auto& book = items->m_itemList.emplace_back();
      book.m_id = id;
      book.m_type = 4;
    }
    QVConfigTables::Instance().items = items;
    itemView_.itemInfo = [](int32_t id) { return QVItemDataMgr::GetLocalItemInfo(id); };
  }
  // Undoes the shared state SetUp changed, in the item view, managers and localization, before the
  // base fixture is torn down.
  void TearDown() override {
    itemView_.itemInfo = nullptr;
    QVItemDataMgr::SharedInstance()->ResetForTest();
    QVSkillDataMgr::ResetForTests();
    uikit::Localization::Reset();
    CreaturesTest::TearDown();
  }
  // Press returns the object that was really hit, so the test fails if another widget covers the
  // button.
  static void Tap(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    engine::GameObject* hit = uikit::TouchDriver::Press(go);
    ASSERT_EQ(hit, go) << go->name() << " under " << (hit ? hit->name() : "nothing");
  }
  static std::string Text(engine::GameObject* row, const char* path) {
    engine::GameObject* go = row->Find(path);
    auto* l = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return l ? l->text() : "<none>";
  }
};

TEST_F(SkillShowWindowTest, TheGrowPageShowsEightSkillsWithSixRowsAndTheirUnlockLevels) {
  QVSkillShowWindow* w = QVSkillShowWindow::Create(kSpecies);
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFor(0.1);
  ASSERT_EQ(w->growSkillList.size(), 8u);
  // Eight entries are capped at kRows, so six objects exist.
  ASSERT_EQ(w->m_GrowShowList.size(), 6u);
  engine::GameObject* first = w->m_GrowShowList.front()->gameObject();
  EXPECT_EQ(Text(first, "NameLabel"), "Move 401");
  EXPECT_EQ(Text(first, "UnlockLvLabel"), "From Lv.1");  // unlock level 0 reads as 1
  EXPECT_EQ(Text(first, "PowerLabel"), "--");
  EXPECT_EQ(Text(first, "AccuracyLabel"), "--");
  EXPECT_EQ(Text(first, "PpLabel"), "12/12");
  engine::GameObject* second = w->m_GrowShowList[1]->gameObject();
  EXPECT_EQ(Text(second, "PowerLabel"), "40.5");
  // The hit rate is a fraction in the table: 0.875 is shown as 87.5%.
  EXPECT_EQ(Text(second, "AccuracyLabel"), "87.5%");
  EXPECT_TRUE(second->Find("SkillSprite")->activeSelf());
  EXPECT_FALSE(second->Find("StudySlot")->activeSelf());

  // Scrolled down, the six rows show the last skills too.
  std::set<std::string> seen;
  // The top of the visible region (the scroll view moves as it scrolls).
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(w->m_growWrap->gameObject()->parent());
  // Each pass records the visible names and then drags by 110, for 880 in total. The short run
  // after each drag lets the page move before the next reading.
  for (int i = 0; i < 8; ++i) {
    for (const auto& row : w->m_GrowShowList) seen.insert(Text(row->gameObject(), "NameLabel"));
    uikit::TouchDriver::Drag(at, {at.x, at.y + 110});
    engine::Engine::RunFor(0.1);
  }
  // The loop reads before it drags, so the result of the last drag needs one more reading.
  for (const auto& row : w->m_GrowShowList) seen.insert(Text(row->gameObject(), "NameLabel"));
  EXPECT_TRUE(seen.count("Move 408")) << "the last grow skill was never shown";
  // Scrolling must reuse the rows: the count is still six after the last skill has appeared.
  EXPECT_EQ(w->m_GrowShowList.size(), 6u);
  for (const auto& row : w->m_GrowShowList) {
    if (Text(row->gameObject(), "NameLabel") == "Move 408") {
      // The refill has to update the level along with the name: 5 * 7 = 35.
      EXPECT_EQ(Text(row->gameObject(), "UnlockLvLabel"), "From Lv.35");
    }
  }
}

TEST_F(SkillShowWindowTest, TheBookPageListsOnlySkillsWithABookAndThePageButtonsSwitchOnce) {
  QVSkillShowWindow* w = QVSkillShowWindow::Create(kSpecies);
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFor(0.1);
  // Three study entries go in and two remain, because 502 has no book.
  ASSERT_EQ(w->studySkillList.size(), 2u);
  EXPECT_EQ(w->studySkillList[0]->m_skillId, 501);
  EXPECT_EQ(w->studySkillList[1]->m_skillId, 503);
  ASSERT_EQ(w->m_StudyShowList.size(), 2u);

  // The grow page's own button changes nothing.
  Tap(w->m_growBtn.Get());
  // ShowGrowPage returns early here, as the grow page is the one already shown.
  EXPECT_TRUE(w->m_IsGrow);
  EXPECT_TRUE(w->m_growPage->activeSelf());
  Tap(w->m_studyBtn.Get());
  EXPECT_FALSE(w->m_IsGrow);
  EXPECT_TRUE(w->m_studyPage->activeSelf());
  EXPECT_FALSE(w->m_growPage->activeSelf());
  engine::GameObject* row = w->m_StudyShowList[1]->gameObject();
  EXPECT_EQ(Text(row, "NameLabel"), "Move 503");
  // Book rows hide the sprite and the unlock level and show the book slot instead.
  EXPECT_FALSE(row->Find("SkillSprite")->activeSelf());
  EXPECT_FALSE(row->Find("UnlockLvLabel")->activeSelf());
  auto* book = row->Find("StudySlot")->GetComponent<QVUIItemBaseSlot>();
  ASSERT_TRUE(book->gameObject()->activeSelf());
  // Row 1 is skill 503, the third one added, so its book is kBookBase + 2 and not + 1.
  EXPECT_EQ(book->GetItemSerId(), kBookBase + 2);
  Tap(w->m_growBtn.Get());
  EXPECT_TRUE(w->m_IsGrow);

  // The handle becomes null once its window is destroyed, which a raw pointer could not show.
  engine::Handle<QVSkillShowWindow> open = w;
  Tap(w->m_closeBtn.Get());
  engine::Engine::RunFrame();
  EXPECT_EQ(open.Get(), nullptr);
}

TEST_F(SkillShowWindowTest, ASpeciesWithoutBookSkillsShowsAnEmptyBookPage) {
  QVSkillShowWindow* w = QVSkillShowWindow::Create(kBare);
  ASSERT_NE(w, nullptr);
  // This species sets no study group, so its book page has neither entries nor rows, while the
  // shared grow group still fills six.
  EXPECT_TRUE(w->studySkillList.empty());
  EXPECT_TRUE(w->m_StudyShowList.empty());
  EXPECT_EQ(w->m_GrowShowList.size(), 6u);
}

}  // namespace
