// The learning machine against the dev server on loopback: the guide's
// categories, folds and go buttons, the study items with their skill facts,
// learners and search, and the creature tab, all through touches.

#include "client/core/qv_install_record.h"
#include "client/creatures/centre/qv_learning_machine.h"

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/creatures/centre/centre_index_test_support.h"
#include "client/creatures/centre/qv_elf_center_home_find_run.h"
#include "client/ui/qv_cell_id.h"
#include "testkit/fake_providers.h"

namespace {

// Neither id order nor the order SetUp adds the items matches quality order (Tide 1, Stone 2,
// Flame 3, Box 4), so a list sorted by the wrong key shows up.
constexpr int32_t kTide = 40102, kStone = 40103, kFlame = 40101, kBox = 40109;

// Each test sets its own tables or cards, calls Open once, then touches the window through Tap and
// reads widgets or the machine's fields. SetUp supplies the items, skills and species they share.
class LearningMachineTest : public CentreIndexTest {
 protected:
  void SetUp() override {
    CentreIndexTest::SetUp();
    // A key left out of this table comes back as the key itself; the search test relies on that
    // for ACTIVITY_TITLE_610.
    uikit::Localization::Set("test", {{"ACTIVITY_TITLE_605", "Power {0}"},
                                      {"ACTIVITY_TITLE_607", "Hit {0}"},
                                      {"ACTIVITY_TITLE_181", "Needs level {0}"},
                                      {"ACTIVITY_TITLE_611", "Nothing to show"},
                                      {"STUDY_BOX", "Study Box"},
                                      {"NEW_TIP_LV2", "20"}});
    uikit::Localization::set_language("test");
    { QVInstallRecord record; QVLearningMachine::Install(record); }

    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    auto item = [&](int32_t id, const char* name, int32_t quality) {
      auto& i = items->m_itemList.emplace_back();
      i.m_id = id;
      i.m_name = name;
      i.m_qulity = quality;
    };
    item(kFlame, "Flame Disc", 3);
    item(kTide, "Tide Disc", 1);
    item(kStone, "Stone Disc", 2);
    item(kBox, "Study Box", 4);
    QVConfigTables::Instance().items = items;
    auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
    // `machine` is the id of the item that teaches the skill. A power or hit of 0 is shown as
    // "--".
    auto skill = [&](int32_t id, int32_t machine, float power, float hit) {
      auto& s = skills->m_activeSkillList.emplace_back();
      s.m_id = id;
      s.m_studyMachine = machine;
      s.m_power = power;
      s.m_hitRate = hit;
      s.m_desc = "skill " + std::to_string(id);
    };
    // 0.955 is chosen to tell cutting from rounding: the label must read 95, not 96.
    skill(301, kFlame, 0, 0.955f);
    skill(302, kTide, 60, 0);
    skill(303, 0, 10, 1);  // taught by no item
    skill(304, kStone, 30, 1);
    skill(305, kBox, 30, 1);
    QVSkillDataMgr::SharedInstance()->UseTables(skills, nullptr);

    // Learning runs species -> reference 900 -> study row 900 -> skill 302 -> Tide Disc. Emberkit
    // can therefore learn from Tide Disc alone, and Tidepup, with no reference set, from nothing.
    Listed(1001, 1, "Emberkit").m_studySkillReference = 900;
    Listed(1002, 2, "Tidepup");
    auto& learn = species->m_characterStudySkillList.emplace_back();
    learn.m_studySkillId = 900;
    learn.m_skillId = 302;
  }
  void TearDown() override {
    QVSkillDataMgr::ResetForTests();
    CentreIndexTest::TearDown();
  }

  // Cards go into the account before the login. `lm` is set only once the window is shown, and the
  // wait for the reply plus one more frame lets the content settle before a test reads it.
  void Open(std::vector<protocol::Card> cards = {}, int32_t level = 30) {
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { a.game.creatures = cards; });
    LogIn({1001}, level);
    QVUISystem::Instance()->ShowUI("QVLearningMachine");
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    engine::GameObject* w = parent ? parent->FindChild("QVLearningMachine") : nullptr;
    lm = w ? w->GetComponent<QVLearningMachine>() : nullptr;
    ASSERT_NE(lm, nullptr);
    ASSERT_TRUE(Replied(1660));
    engine::Engine::RunFrame();
  }
  engine::GameObject* Obj(int i) const { return lm->m_Obj[i].Get(); }
  std::string Label(int i) const { return lm->m_Label[i]->text(); }
  // Entries are keyed by their place in the list, from 1, not by guide id, so two rows with the
  // same id stay distinct.
  engine::GameObject* Entry(int c) const { return lm->m_DicObjIcon1.at(c).Get(); }
  float Y(int c) const { return Entry(c)->transform().localPosition.y; }
  engine::GameObject* StudyRow(int k) const {
    return lm->m_DicObjIcon.at(0)->Find("QVScrollViewY/Grid/" + std::to_string(k));
  }
  // Reads the card ids in the order of the grid's children, so comparing the result checks both
  // who is listed and in what order.
  std::vector<int64_t> Learners() const {
    std::vector<int64_t> out;
    engine::GameObject* grid = lm->m_DicObjIcon2.at(0)->FindChild("Grid");
    for (engine::GameObject* row : grid->children()) out.push_back(qvui::CellId(row));
    return out;
  }
  static protocol::Card Owned(int64_t id, int32_t speciesId, int32_t quality) {
    protocol::Card c = MakeCard(id, speciesId, 10);
    c.quality = quality;
    c.star = 1;
    return c;
  }
  // Works only while the find button, object 3, is showing. A successful search hides it until the
  // back button, object 5, is tapped.
  void Search(const std::string& text) {
    lm->m_UIInput->set_value(text);
    Tap(Obj(3));
  }

  // Null until Open finds the window; the component belongs to the UI tree, not to the fixture.
  QVLearningMachine* lm = nullptr;
};

TEST_F(LearningMachineTest, GuideEntriesFoldOutBySubEntriesAndGoButtonsCheckTheLevel) {
  auto tables = std::make_shared<QVUIConfigTables>();
  auto property = std::make_shared<LocalDataProto::QVPropertyInfo>();
  // Category 1 becomes 190300001, the same value the machine's Start passes to SetGlUI (m_helpIds
  // + 1), so these rows are the ones shown first.
  auto entry = [&](int32_t category, int32_t id, int32_t s1, int32_t s2, int32_t s3) {
    auto& r = property->m_HelpGuideLogicList.emplace_back();
    r.m_indexesId_1 = 190300000 + category;
    r.m_indexesId_2 = id;
    r.m_indexesId_3_1 = s1;
    r.m_indexesId_3_2 = s2;
    r.m_indexesId_3_3 = s3;
  };
  auto guide = [&](int32_t id, const char* name, int32_t level) {
    auto& g = property->m_HelpGuideList.emplace_back();
    g.m_helpGuideId = id;
    g.m_helpGuideName = name;
    g.m_helpGuideLv = level;
  };
  entry(1, 190200014, 0, 0, 0);                          // one go button
  entry(1, 190100001, 190100002, 190100003, 0);          // two sub-entries
  entry(1, 190100004, 190100005, 190100006, 190100007);  // three
  // Counting every non-zero id would give two here; the expected one shows that a third id after
  // an empty second is not counted.
  entry(1, 190100008, 190100009, 0, 190100010);          // a first and a third: one
  entry(1, 190200014, 0, 0, 0);
  entry(2, 190100011, 0, 0, 0);
  guide(190200014, "Gold", 30);
  property->m_HelpGuideList.push_back(property->m_HelpGuideList.back());  // the first row of an id counts
  // Were this copy used, its level 99 would refuse the level 30 player and the Gold button below
  // would open nothing.
  property->m_HelpGuideList.back().m_helpGuideLv = 99;
  guide(190100003, "Rest", 31);
  tables->m_QVPropertyInfo = property;
  // The tables must be current before Open, because the window builds its first category as it
  // starts.
  QVUIConfigTables::SetCurrent(tables);
  testkit::FakeScreens screens;
  Open();

  ASSERT_EQ(lm->m_DicObjIcon1.size(), 5u);
  EXPECT_EQ(Text(Entry(1), "Tip1"), "Gold");
  EXPECT_TRUE(Active(Entry(1)->Find("GoBtn")));
  EXPECT_FALSE(Active(Entry(2)->Find("GoBtn")));
  const std::pair<int, int> subEntries[] = {{2, 2}, {3, 3}, {4, 1}};
  for (auto [c, n] : subEntries)
    EXPECT_EQ(Entry(c)->Find("San/Pos")->children().size(), static_cast<size_t>(n)) << c;
  // One sub-entry gives a height of 140 and each further one adds 100, so three give 340.
  EXPECT_EQ(Entry(3)->Find("San/Sprite")->GetComponent<uikit::UIWidget>()->height, 340);
  EXPECT_EQ(Entry(4)->Find("San/Sprite")->GetComponent<uikit::UIWidget>()->height, 140);

  // Entry 4's one sub-entry shifts entry 5 by 120; entry 2 of 5 unfolds: 3 to 5 move down by 220, 1 stays.
  float before[6];
  for (int c = 1; c <= 5; ++c) before[c] = Y(c);
  Tap(Entry(4)->Find("DownBtn"));
  // Half a second outlasts the machine's m_goTime of 0.2, so positions are read after the move has
  // ended.
  engine::Engine::RunFor(0.5);
  EXPECT_FLOAT_EQ(Y(5), before[5] - 120);
  Tap(Entry(2)->Find("DownBtn"));
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Y(1), before[1]);
  EXPECT_EQ(Y(2), before[2]);
  for (int c = 3; c <= 4; ++c) EXPECT_FLOAT_EQ(Y(c), before[c] - 220) << c;
  // Folds add up: 120 from entry 4 and 220 from entry 2.
  EXPECT_FLOAT_EQ(Y(5), before[5] - 340);
  EXPECT_TRUE(Active(Entry(2)->Find("UpBtn")));
  EXPECT_FLOAT_EQ(Entry(2)->Find("San")->transform().localScale.y, 1);
  Tap(Entry(2)->Find("UpBtn"));
  engine::Engine::RunFor(0.5);
  EXPECT_FLOAT_EQ(Y(3), before[3]);
  // Folding entry 2 in returns its own 220 only; the 120 of the still open entry 4 stays.
  EXPECT_FLOAT_EQ(Y(5), before[5] - 120);
  // Opened again because the steps below tap a button inside entry 2 and later check that it is
  // still unfolded.
  Tap(Entry(2)->Find("DownBtn"));
  engine::Engine::RunFor(0.5);

  // The level needed exactly goes; one level short is told the level.
  ASSERT_EQ(QVPlayer::sharedInstance()->GetLv(), 30);
  Tap(Entry(1)->Find("GoBtn"));
  EXPECT_EQ(screens.buyGolds, 1);
  // The second sub-entry is 190100003, "Rest", which needs level 31 against the player's 30.
  Tap(Entry(2)->Find("San/Pos")->children()[1]->Find("GoBtn"));
  EXPECT_EQ(Popup(), "Needs level 31");

  // The current category changes nothing; another one rebuilds the tree.
  Tap(Obj(22));
  EXPECT_EQ(lm->m_DicObjIcon1.size(), 5u);
  EXPECT_TRUE(Active(Entry(2)->Find("UpBtn")));
  Tap(Obj(23));
  EXPECT_EQ(lm->m_DicObjIcon1.size(), 1u);
}

TEST_F(LearningMachineTest, StudyItemsComeByQualityWithTheirSkillFactsAndLearners) {
  // Card 8 has the lowest quality but is a Tidepup, so it must be missing. The other three are
  // given as qualities 3, 1, 2 and must come out as 9, 10, 7.
  Open({Owned(7, 1001, 3), Owned(8, 1002, 1), Owned(9, 1001, 1), Owned(10, 1001, 2)});
  Tap(Obj(7));
  ASSERT_TRUE(Active(Obj(8)));
  EXPECT_EQ(lm->m_maxIdex, 4);
  const char* names[] = {"Tide Disc", "Stone Disc", "Flame Disc", "Study Box"};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(Text(StudyRow(k), "Label"), names[k - 1]) << k;
  EXPECT_EQ(qvui::CellId(StudyRow(5)), 0);

  // The first item at once: its learners lowest quality first.
  EXPECT_EQ(Label(0), "Tide Disc");
  EXPECT_EQ(Label(2), "Power 60");
  EXPECT_EQ(Label(4), "Hit --");
  EXPECT_EQ(Learners(), (std::vector<int64_t>{9, 10, 7}));
  EXPECT_FALSE(Active(Obj(19)));

  Tap(StudyRow(3));
  EXPECT_EQ(Label(0), "Flame Disc");
  EXPECT_EQ(Label(2), "Power --");
  EXPECT_EQ(Label(4), "Hit 95");
  // No study row names skill 301, so Flame Disc has no learners and object 19 appears in place of
  // the list.
  EXPECT_TRUE(Learners().empty());
  EXPECT_TRUE(Active(Obj(19)));
}

TEST_F(LearningMachineTest, TheSearchRefusesEmptyAndReservedTextsAndListsWhatItFinds) {
  Open();
  Tap(Obj(7));
  struct Case {
    const char* text;
    const char* popup;
  };
  // "Study Box" names a real item but equals the STUDY_BOX text, so it is refused just like "Ice",
  // which matches nothing.
  const Case refused[] = {{"", "ACTIVITY_TITLE_610"}, {"Study Box", "Nothing to show"}, {"Ice", "Nothing to show"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.text);
    Search(c.text);
    EXPECT_EQ(Popup(), c.popup);
    EXPECT_FALSE(lm->m_isFindStyle);
    // The last two cases expect the same words, so time passes to keep an earlier popup from being
    // taken for the next one.
    engine::Engine::RunFor(5);
  }
  Search("Disc");
  ASSERT_TRUE(lm->m_isFindStyle);
  EXPECT_TRUE(Active(Obj(5)));
  EXPECT_FALSE(Active(Obj(3)));
  EXPECT_FALSE(Active(lm->m_DicObjIcon.at(0).Get()));
  engine::GameObject* results = lm->m_DicObjIcon1.at(0)->FindChild("Grid");
  ASSERT_EQ(results->children().size(), 3u);
  EXPECT_EQ(Label(0), "Tide Disc");
  // Results follow quality too: Stone (2) is second after Tide (1), though Flame was added first.
  Tap(results->children()[1]);
  EXPECT_EQ(lm->m_findItemIds, kStone);
  EXPECT_EQ(Label(0), "Stone Disc");
  // Choosing a result leaves the main list's selection alone, which is how the back button can
  // return to Tide Disc.
  EXPECT_EQ(lm->m_oldItemId, kTide);

  Tap(Obj(5));
  EXPECT_FALSE(lm->m_isFindStyle);
  EXPECT_TRUE(Active(lm->m_DicObjIcon.at(0).Get()));
  EXPECT_EQ(Label(0), "Tide Disc");
  EXPECT_EQ(lm->m_UIInput->value(), "");
}

TEST_F(LearningMachineTest, TheCreatureTabShowsTheIndexAndTravelLeavesTheMachineOpen) {
  Area(110000101, "Ashvale");
  // Enemy 501 stands for species 1001, and its appearance in area 110000101 gives Emberkit the
  // single home row tapped below.
  Enemy(501, 1001);
  Appear(501, 110000101);
  map.recordedAreas = {110000101};
  Models({"pet_1001", "pet_1002"});
  Open();
  Tap(Obj(7));
  Tap(Obj(21));
  ASSERT_TRUE(Active(Obj(9)));
  EXPECT_FALSE(Active(Obj(8)));
  EXPECT_EQ(Label(13), "2");
  EXPECT_EQ(Label(14), "1");
  EXPECT_EQ(Label(16), "Emberkit");
  Tap(Obj(18));
  ASSERT_TRUE(Active(Obj(17)));
  engine::GameObject* rows = Obj(17)->GetComponent<QVElfCenterHomeFindRun>()->m_DicObjIcon2.at(0)->FindChild("Grid");
  ASSERT_EQ(rows->children().size(), 1u);
  Tap(rows->children()[0]);
  // Tapping the row only asks; the trip is recorded after the question is accepted.
  Answer(true);
  EXPECT_EQ(map.travels, (std::vector<std::pair<int32_t, int32_t>>{{110000101, 0}}));
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened("QVLearningMachine"));
}

}  // namespace
