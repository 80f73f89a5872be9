// The centre's homes page and the home finder, driven by touches against the
// dev server: the index rows (and their wrap-around as the list scrolls), the
// detail panel, the where button, the finder's area rows and travel.

#include "client/core/qv_install_record.h"
#include "client/creatures/centre/centre_index_test_support.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/centre/qv_elf_center_home_find_run.h"
#include "client/ui/qv_cell_id.h"

namespace {

class HomesTest : public CentreIndexTest {
 protected:
  void Open() {
    { QVInstallRecord record; ElfCenterMgr::Install(record); }
    mgr = ElfCenterMgr::Get();
    ASSERT_NE(mgr, nullptr);
    QVUISystem::Instance()->ShowUI("ElfCenter");
    ASSERT_TRUE(Replied(1660));
    engine::Engine::RunFrame();
    Tap(Obj(18));  // the homes tab
    engine::Engine::RunFrame();
  }
  void TearDown() override {
    CentreIndexTest::TearDown();
  }
  engine::GameObject* Obj(int i) const { return mgr->m_ElfCenter->m_Obj[i].Get(); }
  std::string Label(int i) const { return mgr->m_ElfCenter->m_Label[i]->text(); }
  engine::GameObject* List() const {
    auto it = mgr->m_DicObjIcon1.find(0);
    return it == mgr->m_DicObjIcon1.end() ? nullptr : it->second.Get();
  }
  // The row object showing the index number, if any.
  engine::GameObject* Row(int number) const {
    engine::GameObject* grid = List() ? List()->Find("QVScrollViewY/Grid") : nullptr;
    if (grid)
      for (engine::GameObject* row : grid->children())
        if (Text(row, "Number") == std::to_string(number)) return row;
    return nullptr;
  }
  engine::GameObject* Finder() const { return Obj(77); }
  engine::GameObject* FinderRows() const {
    auto* run = Finder()->GetComponent<QVElfCenterHomeFindRun>();
    return run && run->m_DicObjIcon2.contains(0) ? run->m_DicObjIcon2.at(0)->FindChild("Grid") : nullptr;
  }
  std::vector<std::string> FinderAreas() const {
    std::vector<std::string> out;
    if (engine::GameObject* grid = FinderRows())
      for (engine::GameObject* row : grid->children()) out.push_back(Text(row, "NameLabel"));
    return out;
  }
  bool ModelShown() const { return mgr->m_DicPetObj.contains(0) && mgr->m_DicPetObj.at(0); }

  ElfCenterMgr* mgr = nullptr;
};

TEST_F(HomesTest, TheIndexEndsBeforeTheFirstMissingNumberAndNamesOnlySeenSpecies) {
  auto& ember = Listed(1001, 1, "Emberkit");
  ember.m_height = 1.5f;
  ember.m_weight = 20;
  ember.m_elementType1 = 3;
  ember.m_elementType2 = 2;
  Listed(1002, 2, "Tidepup");
  Listed(1003, 3, "Mossling").m_elementType1 = 4;
  Listed(1005, 5, "Galeowl");                     // after the gap: never reached
  Listed(1004, 4, "Hiddenfin").m_isInZumiindex = 0;  // a number 4 that is not listed
  Models({"pet_1001", "pet_1002", "pet_1003"});
  // 4242 is no species of the index; it still counts as seen.
  LogIn({1001, 1003, 4242});
  Open();

  EXPECT_EQ(Label(34), "3");
  EXPECT_EQ(Label(35), "3");
  const std::pair<int, const char*> rows[] = {{1, "Emberkit"}, {2, "？ ？ ？"}, {3, "Mossling"}};
  for (auto [number, name] : rows) {
    SCOPED_TRACE(number);
    ASSERT_NE(Row(number), nullptr);
    EXPECT_EQ(Text(Row(number), "Name"), name);
    EXPECT_EQ(qvui::CellId(Row(number)), 1000 + number);
  }
  // Rows past the end are hidden.
  for (const char* row : {"4", "5", "6"}) EXPECT_FALSE(Active(List()->Find(std::string("QVScrollViewY/Grid/") + row))) << row;

  // The first row is selected: a seen species with its model, sizes and two elements.
  EXPECT_TRUE(ModelShown());
  EXPECT_TRUE(Active(Obj(29)));
  EXPECT_FALSE(Active(Obj(30)));
  EXPECT_EQ(qvui::CellId(Obj(29)), 1001);
  EXPECT_EQ(Label(21), "Emberkit");
  EXPECT_EQ(Label(23), "1.5m");
  EXPECT_EQ(Label(25), "20kg");
  EXPECT_TRUE(Active(Obj(24)) && Active(Obj(25)));
  EXPECT_FALSE(Active(Obj(26)));
  // A species with element type 2 stands lower.
  EXPECT_EQ(mgr->m_DicPetObj.at(0)->transform().localPosition.y, -177.0f);

  Tap(Row(3));
  EXPECT_EQ(Label(21), "Mossling");
  EXPECT_TRUE(Active(Obj(26)));
  EXPECT_FALSE(Active(Obj(24)));
  EXPECT_EQ(mgr->m_DicPetObj.at(0)->transform().localPosition.y, -137.0f);
}

TEST_F(HomesTest, WithNothingSeenEveryRowIsUnseenAndShowsASilhouetteWithTheDetailButton) {
  for (int n = 1; n <= 3; ++n) Listed(1000 + n, n, "Species" + std::to_string(n));
  Models({"pet_1001", "pet_1002", "pet_1003"});
  LogIn({});
  Open();
  EXPECT_EQ(Label(35), "0");
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Text(Row(n), "Name"), "？ ？ ？");
    Tap(Row(n));
    EXPECT_TRUE(ModelShown());
    EXPECT_EQ(mgr->m_DicPetObj.at(0)->name().rfind("pet_100" + std::to_string(n), 0), 0u);
    EXPECT_EQ(Label(21), "? ? ?");
    EXPECT_TRUE(Active(Obj(30)));
    EXPECT_FALSE(Active(Obj(29)));
  }
}

TEST_F(HomesTest, ScrollingRefillsRowsButTheDetailPanelKeepsTheSelectedSpecies) {
  for (int n = 1; n <= 9; ++n) Listed(1000 + n, n, "Species" + std::to_string(n));
  Models({"pet_1001", "pet_1003"});
  LogIn({1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009});
  Open();
  EXPECT_EQ(Label(34), "9");
  Tap(Row(3));
  ASSERT_EQ(Label(21), "Species3");

  // Down: the top rows wrap below and show numbers 7 and 8; back up: rows 1 and 2 again.
  DragList(Row(4), 200);
  ASSERT_NE(Row(7), nullptr);
  EXPECT_EQ(Text(Row(7), "Name"), "Species7");
  EXPECT_EQ(Row(1), nullptr);
  DragList(Row(4), -200);
  ASSERT_NE(Row(1), nullptr);
  EXPECT_EQ(Text(Row(1), "Name"), "Species1");
  EXPECT_EQ(Label(21), "Species3");
  EXPECT_EQ(qvui::CellId(Obj(29)), 1003);
  // The refilled rows mark only the selected number.
  EXPECT_FALSE(Active(Row(1)->Find("Select")));
}

class FinderTest : public HomesTest {
 protected:
  void SetUp() override {
    HomesTest::SetUp();
    Listed(1001, 1, "Emberkit").m_elementType1 = 1;
    Listed(1002, 2, "Tidepup");
    Models({"pet_1001", "pet_1002"});
    // Two enemies of Emberkit in Ashvale; a third last seen in Dunmere; a
    // trainer's creature (type 1) is no wild enemy.
    Area(110000101, "Ashvale");
    Area(110000102, "Cindergap");
    Area(110000103, "Dunmere");
    Enemy(501, 1001);
    Enemy(502, 1001);
    Enemy(503, 1001);
    Enemy(504, 1001, 1);
    Appear(501, 110000101);
    Appear(502, 110000101);
    Appear(503, 110000102);
    Appear(503, 110000103);
    Appear(504, 110000102);
    map.recordedAreas = {110000101};
  }
};

TEST_F(FinderTest, AreasFollowEachEnemysLastAppearanceAndOnlyRecordedOnesTakeThePlayerThere) {
  LogIn({1001});
  Open();
  Tap(Obj(29));
  ASSERT_TRUE(Active(Finder()));
  EXPECT_EQ(Text(Finder(), "Body/Lable/Name"), "Emberkit");
  EXPECT_EQ(Text(Finder(), "Body/Lable/Num"), "1");
  EXPECT_TRUE(Active(Finder()->Find("Body/Bg/Property3")));
  EXPECT_EQ(FinderAreas(), (std::vector<std::string>{"Ashvale", "Ashvale", "Dunmere"}));
  EXPECT_FALSE(Active(Finder()->Find("Body/Tip")));

  // An area not recorded answers with a message only.
  Tap(FinderRows()->children()[2]);
  EXPECT_EQ(Popup(), "LOCK_CHAPTER");
  EXPECT_TRUE(map.travels.empty());
  engine::Engine::RunFor(5);

  // A recorded one asks first; cancelling stays, confirming closes the centre and travels.
  Tap(FinderRows()->children()[0]);
  Answer(false);
  EXPECT_TRUE(map.travels.empty());
  engine::Engine::RunFor(1.5);
  Tap(FinderRows()->children()[1]);
  Answer(true);
  EXPECT_EQ(map.travels, (std::vector<std::pair<int32_t, int32_t>>{{110000101, 0}}));
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened("ElfCenter"));
  EXPECT_EQ(mgr->m_ElfCenter, nullptr);
}

TEST_F(FinderTest, ASpeciesLivingNowhereShowsTheTip) {
  LogIn({1002});
  Open();
  Tap(Row(2));
  Tap(Obj(29));
  EXPECT_EQ(Text(Finder(), "Body/Lable/Name"), "Tidepup");
  EXPECT_TRUE(FinderAreas().empty());
  EXPECT_TRUE(Active(Finder()->Find("Body/Tip")));
}

}  // namespace
