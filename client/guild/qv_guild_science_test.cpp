// The guild's science panel against the dev server: the tree of a tab with
// its connectors and row conditions, node levels, locked and unlocked
// details with the research factor, and the unlock or upgrade button that
// only the president sees.
#include <gtest/gtest.h>

#include "client/guild/guild_test_support.h"
#include "client/guild/qv_guild_science_run.h"

namespace {

using guild_test::GuildTest;
using guild_test::Member;
using testkit::DevGuild;
using testkit::DevGuildWorld;

// Runs the science panel inside the real guild window, against config tables and a dev guild built
// for each test. Open prepares both, logs the player in, opens the window, taps through to the
// science tab and keeps the panel it finds. The tests then tap nodes and buttons and compare
// labels, active flags and the 9031 requests that went out. Open has to come first in a test,
// because the helpers read through the panel pointer, which is null until then.
constexpr int32_t kHall = 500200001, kResearch = 500200004;

// Level 0 stands for a science that is still locked; from level 1 on, the tests expect the
// unlocked details.
protocol::AllianceTecItem Tec(int32_t id, int32_t level) {
  protocol::AllianceTecItem t;
  t.tecId = id;
  t.level = level;
  return t;
}

class GuildScienceTest : public GuildTest {
 protected:
  // `more` edits the tables and the guild's science after the defaults.
  void Open(int32_t position, int32_t researchLevel,
            const std::function<void(LocalDataProto::QVElfCenterInfo&, DevGuildWorld&)>& more = {}) {
    auto tables = guild_test::GuildTables();
    // Works on a copy of the elf table, so the rows added below land in an object of this test's
    // own, which is put back into the tables at the end.
    auto elf = std::make_shared<LocalDataProto::QVElfCenterInfo>(*tables->m_ElfCenterInfo);
    // Tab 1: seven sciences, one in row 1; tab 2: eight, two in row 1.
    struct Node {
      int32_t id, row, column, tab;
    };
    // The row goes to iconPosX and the column to iconPosY, so X counts downwards here and Y
    // across.
    for (const Node& n : {Node{kHall, 1, 2, 1}, Node{kResearch, 2, 1, 1}, Node{500200002, 2, 3, 1},
                          Node{500200003, 3, 1, 1}, Node{500200005, 3, 3, 1}, Node{500200006, 4, 1, 1},
                          Node{500200007, 4, 3, 1}, Node{500200011, 1, 1, 2}, Node{500200012, 1, 3, 2},
                          Node{500200013, 2, 1, 2}, Node{500200014, 2, 3, 2}, Node{500200015, 3, 1, 2},
                          Node{500200016, 3, 3, 2}, Node{500200017, 4, 1, 2}, Node{500200018, 4, 3, 2}}) {
      auto& u = elf->m_QVGuildSUnlockDataList.emplace_back();
      u.m_scienceId = u.m_scienceIconId = n.id;
      u.iconPosX = n.row;
      u.iconPosY = n.column;
      u.m_classify = n.tab;
      // Only the hall names an unlock condition (901), which is why the tree test looks for a
      // condition label on row 1.
      u.m_scienceUnlockId = n.id == kHall ? 901 : 0;
      u.m_scienceName = n.id == kResearch ? "Deep study" : "Hall";
      u.m_unlockDescribe = "Opens at guild level 3.";
      // The plus sign marks where the value goes: "Study gains +%" with 5 is expected as "Study
      // gains 5%", and "Seats +" with 22 as "Seats 22".
      u.m_updataDescribe = n.id == kResearch ? "Study gains +%" : "Seats +";
    }
    // Slots 2 and 3 stay unset, so the locked details are expected to show 50, 0, 0, 8. Finish
    // with this reference before the next emplace_back, which may move the rows and leave it
    // dangling.
    auto& unlock = elf->m_QVGuildSConditionDataList.emplace_back();
    unlock.m_updataId = 901;
    unlock.m_unlockCondition = 3;
    unlock.m_unlockMaterial_1 = 100000016;
    unlock.m_item_1 = 50;
    unlock.m_unlockMaterial_4 = 100000019;
    unlock.m_item_4 = 8;
    unlock.m_exclusiveScienceId = kHall;
    // The next level's cost: slot 2 holds another item, so it shows 0.
    auto& up = elf->m_QVGuildSConditionDataList.emplace_back();
    up.m_updataId = 1119;
    up.m_unlockMaterial_1 = 100000016;
    up.m_item_1 = 70;
    up.m_unlockMaterial_2 = 100000099;
    up.m_item_2 = 5;
    // The row of the current level names the cost of the step after it: level 19 points to
    // condition 1119 (70 of the first material), and level 20 has condition 0 because nothing
    // follows.
    for (auto [lv, cond] : {std::pair{19, 1119}, std::pair{20, 0}}) {
      auto& row = elf->m_GuildScienceList.emplace_back();
      row.m_scienceLv = lv;
      row.m_zumiResearch = 1.05f;
      row.m_zumiResearchCondition = cond;
    }
    uikit::Localization::Dictionary d = {{"ACTIVITY_TITLE_483", "Guild level {0}"}, {"LEVEL", "Lv {0}"},
                                         {"ACTIVITY_TITLE_504", "Now"}, {"ACTIVITY_TITLE_505", "Next"},
                                         {"ACTIVITY_TITLE_506", "Top level"}, {"ACTIVITY_TITLE_507", "Unlocked!"},
                                         {"ACTIVITY_TITLE_508", "Raised!"}};
    uikit::Localization::Set("test", d);
    AddPlayer("tamsin", "Tamsin", 20);
    const int32_t me = dev.Account("tamsin")->playerId;
    dev.EditGuilds([&](DevGuildWorld& w) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7300;
      g.name = "Mossgate";
      testkit::DevGuildMember self = Member(me, "Tamsin", position);
      self.account = "tamsin";
      // Position 2 is the president. Odrik takes that seat whenever the player does not, so the
      // guild has exactly one president in each case.
      g.members = {self, Member(1, "Odrik", position == 2 ? 0 : 2)};
      w.science.tecs = {Tec(kHall, 0), Tec(kResearch, researchLevel)};
      // Five amounts for four labels: Res1 to Res4 are expected to show 120, 40, 7 and 3, and 99
      // appears in none of them.
      w.science.resNums = {120, 40, 7, 3, 99};
      if (more) more(*elf, w);
    });
    // Comes after `more`, so its edits are in the table before the tables become current and
    // before the login and the window can read them.
    tables->m_ElfCenterInfo = elf;
    QVUIConfigTables::SetCurrent(tables);
    LogIn("tamsin", "not-a-real-pw-3");
    QVUISystem::Instance()->ShowUI("QVGuild");
    ASSERT_TRUE(Idle());
    // This tap brings the science panel into the window, so the lookup below has to wait for the
    // second Idle.
    Tap("Body/YesGuildPart2/Button/ScienceBtn");
    ASSERT_TRUE(Idle());
    engine::GameObject* go = Find("Body/YesGuildPart2/Science/QVGuildScience");
    ASSERT_NE(go, nullptr);
    panel = go->GetComponent<QVGuildScienceRun>();
    ASSERT_NE(panel, nullptr);
  }
  // Looks the tree up afresh on each call, since a tab change lays out another one and a pointer
  // kept from the earlier tab must not be used after it.
  engine::GameObject* Tree() {
    engine::GameObject* grid = qvguild::GridOf(panel->m_DicObjIcon);
    return grid ? grid->FindChild("Tree") : nullptr;
  }
  // Asks count first, because indexing the map with an unknown id would add an empty entry and
  // spoil the size checks.
  engine::GameObject* Node(int32_t id) { return panel->m_DicObjIcon1.count(id) ? panel->m_DicObjIcon1[id].Get() : nullptr; }
  std::string P(const std::string& path) { return Text(panel->gameObject(), path); }
  // Takes the parents into account: a button inside a hidden details block counts as off even if
  // its own flag is set. A path that does not exist also gives false.
  bool On(const std::string& path) {
    engine::GameObject* go = panel->gameObject()->Find(path);
    return go && go->activeInHierarchy();
  }
  QVGuildScienceRun* panel = nullptr;
};

TEST_F(GuildScienceTest, TabsLayTheirTreesOutWithConnectorsAndRowConditions) {
  Open(2, 19);
  engine::GameObject* tree = Tree();
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(panel->m_DicObjIcon1.size(), 7u);
  // Columns are 100 apart from x 20 and rows 135 apart from y 145 downwards. Row 4, column 3 gives
  // x = 20 + 2 * 100 = 220 and y = 145 - 3 * 135 = -260.
  for (auto [id, x, y] : {std::tuple{kHall, 120.0f, 145.0f}, std::tuple{kResearch, 20.0f, 10.0f},
                          std::tuple{500200007, 220.0f, -260.0f}}) {
    SCOPED_TRACE(id);
    ASSERT_NE(Node(id), nullptr);
    EXPECT_FLOAT_EQ(Node(id)->transform().localPosition.x, x);
    EXPECT_FLOAT_EQ(Node(id)->transform().localPosition.y, y);
  }
  struct Link {
    const char* name;
    float y;
    bool first;
  };
  // Each connector shows exactly one of its two styles. Style01 is expected only for Link0 of tab
  // 1, below the row that holds a single science; rows of two lead to Style02.
  auto links = [&](std::initializer_list<Link> want) {
    for (const Link& l : want) {
      SCOPED_TRACE(l.name);
      engine::GameObject* line = Tree()->FindChild(l.name);
      ASSERT_NE(line, nullptr);
      EXPECT_FLOAT_EQ(line->transform().localPosition.y, l.y);
      EXPECT_EQ(line->FindChild("Style01")->activeSelf(), l.first);
      EXPECT_EQ(line->FindChild("Style02")->activeSelf(), !l.first);
    }
    // Four rows leave three gaps, so the connectors end at Link2.
    EXPECT_EQ(Tree()->FindChild("Link3"), nullptr);
  };
  links({{"Link0", 73, true}, {"Link1", -62, false}, {"Link2", -197, false}});
  // The hall's condition 901 asks for 3, which fills the {0} of "Guild level {0}".
  EXPECT_EQ(Text(tree, "Row1"), "Guild level 3");
  EXPECT_EQ(tree->Find("Label")->GetComponent<uikit::UILabel>()->spacingY, 520);

  // Nothing in the panel leads to tab 2; its tree follows the same rules.
  panel->OnClickDzBtn();
  ASSERT_TRUE(Idle());
  EXPECT_EQ(panel->m_DicObjIcon1.size(), 8u);
  links({{"Link0", 73, false}, {"Link1", -62, false}, {"Link2", -197, false}});
  EXPECT_EQ(Tree()->Find("Label")->GetComponent<uikit::UILabel>()->spacingY, 650);
}

TEST_F(GuildScienceTest, ThePresidentUnlocksAndRaisesWithTheServersWord) {
  Open(2, 19);
  // Counts, node states and the default selection: the locked hall.
  EXPECT_EQ((std::vector<std::string>{P("Res1"), P("Res2"), P("Res3"), P("Res4")}),
            (std::vector<std::string>{"120", "40", "7", "3"}));
  EXPECT_TRUE(Node(kHall)->FindChild("Lock")->activeSelf());
  EXPECT_EQ(Text(Node(kResearch), "Label"), "Lv 19");
  EXPECT_FALSE(Node(kResearch)->FindChild("Lock")->activeSelf());
  EXPECT_TRUE(On("Details/Locked"));
  EXPECT_EQ(P("Details/Locked/Describe"), "Opens at guild level 3.");
  EXPECT_EQ((std::vector<std::string>{P("Details/Locked/Cost1"), P("Details/Locked/Cost2"),
                                      P("Details/Locked/Cost3"), P("Details/Locked/Cost4")}),
            (std::vector<std::string>{"50", "0", "0", "8"}));
  ASSERT_TRUE(On("Details/Locked/LockBtn"));
  Tap(panel->gameObject()->Find("Details/Locked/LockBtn"), "unlock");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Popup(), "Unlocked!");
  EXPECT_TRUE(Node(kHall)->FindChild("Lock")->activeSelf());  // until the next 9030

  ClearPopup();
  // Choosing another node swaps the details blocks, so both are checked: one must appear and the
  // other go.
  Tap(Node(kResearch), "the research node");
  EXPECT_TRUE(On("Details/Unlocked"));
  EXPECT_FALSE(On("Details/Locked"));
  // Both lines read 5% because the rows for levels 19 and 20 hold the same factor, 1.05.
  EXPECT_EQ(P("Details/Unlocked/Effect"), "Now\nStudy gains 5%\nNext\nStudy gains 5%");
  EXPECT_EQ(P("Details/Unlocked/NameLv"), "Deep study  Lv 19");
  EXPECT_EQ(P("Details/Unlocked/Cost1"), "70");
  EXPECT_EQ(P("Details/Unlocked/Cost2"), "0");
  Tap(panel->gameObject()->Find("Details/Unlocked/UpBtn"), "upgrade");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Popup(), "Raised!");
  // Unlock and upgrade share message 9031, and its level is the one wanted, not the present one:
  // the hall goes from 0 to 1, the research from 19 to 20.
  const auto sent = Sent<protocol::UnlockAllianceTecCS>(9031);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].tecId, kHall);
  EXPECT_EQ(sent[0].level, 1);
  EXPECT_EQ(sent[0].allianceId, 7300);
  EXPECT_EQ(sent[1].tecId, kResearch);
  EXPECT_EQ(sent[1].level, 20);

  ClearPopup();
  // The refusal's own text must reach the popup in place of "Raised!", and the level must stay at
  // 19. The popup is cleared beforehand so that the earlier message cannot satisfy the check.
  dev.RefuseNext(9031, "The guild lacks the stock.");
  Tap(panel->gameObject()->Find("Details/Unlocked/UpBtn"), "upgrade again");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Popup(), "The guild lacks the stock.");
  EXPECT_EQ(P("Details/Unlocked/NameLv"), "Deep study  Lv 19");
}

// Each technology reads its own value and condition columns of the level
// rows; one the table does not name has neither.
TEST_F(GuildScienceTest, EachTechnologyShowsItsOwnColumns) {
  struct Case {
    int32_t id;
    const char* effect;
  };
  // The last case is at level 19 like the others, yet expects "Top level": with no condition
  // column there is no next step to show, and with no value column the number is 0.
  const Case cases[] = {
      {kHall, "Now\nSeats 22\nNext\nSeats 24"},
      {500200002, "Now\nSeats 3\nNext\nSeats 4"},
      {500200003, "Now\nSeats 30\nNext\nSeats 40"},
      {kResearch, "Now\nStudy gains 5%\nNext\nStudy gains 5%"},
      {500200005, "Now\nSeats 15\nNext\nSeats 20"},
      {500200008, "Now\nSeats 0\nTop level"},
  };
  Open(2, 19, [&cases](LocalDataProto::QVElfCenterInfo& elf, DevGuildWorld& w) {
    for (auto& row : elf.m_GuildScienceList) {
      const bool now = row.m_scienceLv == 19;
      row.m_guildHall = now ? 22 : 24;
      row.m_fruitTreeNumber = now ? 3 : 4;
      row.m_fatigue = now ? 30 : 40;
      row.m_spirit = now ? 15 : 20;
      // Level 19 gets a cost row in each column and level 20 gets none, so these sciences have a
      // next step at 19.
      const int32_t next = now ? 1119 : 0;
      row.m_guildHallExperience = row.m_fruitTreeExperience = row.m_fatigueCondition = row.m_spiritCondition = next;
    }
    // A technology of no value column, in the first row's free place.
    auto& other = elf.m_QVGuildSUnlockDataList.emplace_back();
    other.m_scienceId = other.m_scienceIconId = 500200008;
    other.iconPosX = 1;
    other.iconPosY = 3;
    other.m_classify = 1;
    other.m_scienceName = "Banner";
    other.m_updataDescribe = "Seats +";
    // Replaces the default levels, where the hall is locked, so that a tap on any of the six nodes
    // opens the unlocked details.
    w.science.tecs.clear();
    for (const Case& c : cases) w.science.tecs.push_back(Tec(c.id, 19));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_NE(Node(c.id), nullptr);
    Tap(Node(c.id), "the node");
    ASSERT_TRUE(On("Details/Unlocked"));
    EXPECT_EQ(P("Details/Unlocked/Effect"), c.effect);
  }
}

// In each case listed below exactly one of upBtn, upNotice and top is true. There is no field for
// the lock notice, which is expected whenever lockBtn is false.
struct SeatCase {
  int32_t position, level;
  const char* effect;
  bool upBtn, upNotice, top, lockBtn;
};

class GuildScienceSeatTest : public GuildScienceTest, public testing::WithParamInterface<SeatCase> {};

TEST_P(GuildScienceSeatTest, OnlyThePresidentSeesTheButtonsAndTheTopLevelEnds) {
  const SeatCase& c = GetParam();
  Open(c.position, c.level);
  // Checked before any tap, while the locked hall is still the default choice; the case's level
  // belongs to the research node and plays no part yet.
  EXPECT_EQ(On("Details/Locked/LockBtn"), c.lockBtn);
  EXPECT_EQ(On("Details/Locked/LockNotice"), !c.lockBtn);
  Tap(Node(kResearch), "the research node");
  EXPECT_EQ(P("Details/Unlocked/Effect"), c.effect);
  EXPECT_EQ(On("Details/Unlocked/UpBtn"), c.upBtn);
  EXPECT_EQ(On("Details/Unlocked/UpNotice"), c.upNotice);
  EXPECT_EQ(On("Details/Unlocked/TopMark"), c.top);
}

// The top mark is expected for the president only: position 0 at level 20 still gets the notice,
// though its effect text ends with "Top level" too.
INSTANTIATE_TEST_SUITE_P(Seats, GuildScienceSeatTest,
                         testing::Values(SeatCase{2, 20, "Now\nStudy gains 4%\nTop level", false, false, true, true},
                                         SeatCase{1, 19, "Now\nStudy gains 5%\nNext\nStudy gains 5%", false, true,
                                                  false, false},
                                         SeatCase{0, 20, "Now\nStudy gains 4%\nTop level", false, true, false,
                                                  false}));

}  // namespace
