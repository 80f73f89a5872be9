// The guild's study panel against the dev server: grade rows with their
// bars, the top grade, locked and unlocked entries, a refused reply and the
// way into the study-up window.
#include <gtest/gtest.h>

#include "client/guild/guild_test_support.h"
#include "client/guild/qv_guild_study_run.h"
#include "client/guild/union_data_logic.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "testkit/fake_providers.h"

namespace {

using guild_test::GuildTest;
using guild_test::Member;
using testkit::DevGuild;
using testkit::DevGuildWorld;

// Puts the study panel in front of a dev server whose research state each test can edit, then
// reads what the panel shows. The fixture fills the config tables and texts, seeds one guild with
// two researched elements and one unlocked entry, logs in and opens the guild window. OpenStudy
// then taps the study tab and keeps the panel in `study`, so a test calls it before touching that
// pointer. Server edits reach the panel with its next answer, which is why the tests edit first
// and then open or re-show it.
protocol::AllianceResearchAttr Attr(int32_t element, int32_t level, int32_t exp) {
  protocol::AllianceResearchAttr a;
  a.attrId = element;
  a.level = level;
  a.exp = exp;
  return a;
}

class GuildStudyTest : public GuildTest {
 protected:
  testkit::FakeItemView itemView_;  // the item records the slots read
  void SetUp() override {
    GuildTest::SetUp();
    // Every element item is known to the item slots.
    itemView_.itemInfo = [](int32_t id) -> const LocalDataProto::QVLocalItemInfo* {
      // One blank record stands for all 18 ids of the range, so the icon tests compare the item id
      // held by the slot and not the record.
      static const LocalDataProto::QVLocalItemInfo element{};
      return id >= 100500037 && id <= 100500054 ? &element : nullptr;
    };
    auto tables = guild_test::GuildTables();
    // The rows are appended to a copy, and the copy takes the old table's place before SetCurrent
    // publishes the set.
    auto elf = std::make_shared<LocalDataProto::QVElfCenterInfo>(*tables->m_ElfCenterInfo);
    // A grade that needs 0 experience is the top one: level 3 is measured against 400, level 4
    // counts as full.
    for (auto [grade, need] : {std::pair{3, 400}, std::pair{4, 0}}) {
      auto& row = elf->m_QVZumiResarchData.emplace_back();
      row.m_researchGrade = grade;
      row.m_researchGradeExp = need;
    }
    // The condition is plain text for the label. The lock itself follows the server's unlockIds,
    // so 602 is open although its text says "Grade 5".
    for (auto [id, name, cond] : {std::tuple{601, "Ember edge", "Grade 2"}, std::tuple{602, "Tide ward", "Grade 5"}}) {
      auto& row = elf->m_QVPResarchScienceData.emplace_back();
      row.m_researchId = id;
      row.m_researchName = name;
      row.m_researchIconId = id;
      row.m_researchDescribe = std::string(name) + " helps";
      row.m_unlockResearchDes = cond;
    }
    tables->m_ElfCenterInfo = elf;
    QVUIConfigTables::SetCurrent(tables);
    // " study" starts with a space because the titles are made by joining it to the element's
    // name.
    uikit::Localization::Dictionary d = {{"ELEMENT_TYPE_EX_5", "Frost"}, {"ELEMENT_TYPE_EX_2", "Stone"},
                                         {"ACTIVITY_TITLE_484", " study"}, {"ACTIVITY_TITLE_485", "Locked:"},
                                         {"ACTIVITY_TITLE_500", "Unlocked"}, {"LEVEL", "Lv {0}"}};
    uikit::Localization::Set("test", d);
    AddPlayer("tamsin", "Tamsin", 20);
    me = dev.Account("tamsin")->playerId;
    dev.EditGuilds([&](DevGuildWorld& w) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7200;
      g.name = "Brackenhold";
      testkit::DevGuildMember self = Member(me, "Tamsin", 0);
      self.account = "tamsin";
      g.members = {self, Member(1, "Odrik", 2)};
      // The order matters: rows are named by their place in this list, so frost is row "1" and
      // stone row "2". Stone's 90 experience must not show, as its level is the top grade.
      w.research.attrs = {Attr(5, 3, 150), Attr(2, 4, 90)};
      w.research.unlockIds = {602};
    });
    LogIn("tamsin", "not-a-real-pw-3");
    QVUISystem::Instance()->ShowUI("QVGuild");
    ASSERT_TRUE(Idle());
  }
  void TearDown() override {
    itemView_.itemInfo = nullptr;
    GuildTest::TearDown();
  }
  // ASSERT macros need a function that returns void, so the panel is handed over through the
  // `study` member instead of a return value.
  void OpenStudy() {
    Tap("Body/YesGuildPart2/Button/StudyBtn");
    ASSERT_TRUE(Idle());
    engine::GameObject* go = Find("Body/YesGuildPart2/Study/QVGuildStudy");
    ASSERT_NE(go, nullptr);
    study = go->GetComponent<QVGuildStudyRun>();
    ASSERT_NE(study, nullptr);
  }
  engine::GameObject* Grid(QVUISystem::ObjectMap& map) {
    // Counting first keeps operator[] from adding an empty entry 0 to the panel's own map.
    engine::GameObject* view = map.count(0) ? map[0].Get() : nullptr;
    return view ? view->FindChild("Grid") : nullptr;
  }
  float Bar(engine::GameObject* row) {
    auto* bar = row->Find("Progress")->GetComponent<uikit::UIProgressBar>();
    // -1 lies outside the bar values expected here, so a row without a bar component fails the
    // comparison and does not crash.
    return bar ? bar->value() : -1;
  }
  std::string Panel(const char* label) { return Text(study->gameObject(), label); }
  int32_t me = 0;
  QVGuildStudyRun* study = nullptr;
};

TEST_F(GuildStudyTest, GradeRowsShowTheirBarsAndTheTopGradeIsFull) {
  OpenStudy();
  engine::GameObject* grades = Grid(study->m_DicObjIcon);
  ASSERT_NE(grades, nullptr);
  ASSERT_EQ(Names(grades), (std::vector<std::string>{"1", "2"}));
  struct Case {
    const char* row;
    const char* name;
    const char* lv;
    const char* progress;
    bool top;
    float bar;
  };
  // 150/400 is 0.375, yet the bar is expected at 0.37: the fraction is cut to hundredths, not
  // rounded. The top grade has an empty progress text, a full bar and Label1 switched on in its
  // place.
  for (const Case& c : {Case{"1", "Frost study", "Lv 3", "150/400", false, 0.37f},
                        Case{"2", "Stone study", "Lv 4", "", true, 1.0f}}) {
    SCOPED_TRACE(c.row);
    engine::GameObject* row = grades->FindChild(c.row);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(row, "Name"), c.name);
    EXPECT_EQ(Text(row, "Lv"), c.lv);
    EXPECT_EQ(Text(row, "Progress/Label"), c.progress);
    EXPECT_EQ(row->Find("Progress/Label1")->activeSelf(), c.top);
    EXPECT_FLOAT_EQ(Bar(row), c.bar);
  }
  // The element's item icon: frost is element 5.
  auto* icon = grades->Find("1/QVItemIcon")->GetComponent<QVRegnRun>();
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->m_itemData, nullptr);
  EXPECT_EQ(icon->m_itemData->m_pbItem->itemId, 100500041);
}

// Every element's grade row shows the item of that element.
TEST_F(GuildStudyTest, EachElementsRowShowsItsOwnItem) {
  // Indexed by element number. The ids follow no order that could be computed from the element, so
  // the whole mapping is spelled out, with each id of the range used once.
  const int32_t items[18] = {100500046, 100500048, 100500043, 100500049, 100500053, 100500041,
                             100500047, 100500044, 100500051, 100500037, 100500038, 100500039,
                             100500040, 100500045, 100500050, 100500042, 100500052, 100500054};
  // Done before OpenStudy, so that the answer the panel builds its rows from already holds all 18
  // attributes.
  dev.EditGuilds([](DevGuildWorld& w) {
    w.research.attrs.clear();
    for (int32_t e = 0; e < 18; ++e) w.research.attrs.push_back(Attr(e, 3, 10));
  });
  OpenStudy();
  engine::GameObject* grades = Grid(study->m_DicObjIcon);
  ASSERT_NE(grades, nullptr);
  for (int e = 0; e < 18; ++e) {
    SCOPED_TRACE("element " + std::to_string(e));
    // Row names count from 1 and elements from 0, so element 5 is looked up as "6/QVItemIcon".
    engine::GameObject* row = grades->Find(std::to_string(e + 1) + "/QVItemIcon");
    auto* icon = row ? row->GetComponent<QVRegnRun>() : nullptr;
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->m_itemData, nullptr);
    EXPECT_EQ(icon->m_itemData->m_pbItem->itemId, items[e]);
  }
}

TEST_F(GuildStudyTest, EntriesShowTheirLocksAndTheFirstIsSelected) {
  OpenStudy();
  engine::GameObject* entries = Grid(study->m_DicObjIcon1);
  ASSERT_NE(entries, nullptr);
  EXPECT_TRUE(entries->Find("1/Lock")->activeSelf());
  EXPECT_FALSE(entries->Find("2/Lock")->activeSelf());
  // Nothing has been tapped yet: these texts come from the panel selecting its first entry by
  // itself.
  EXPECT_EQ(Panel("EntryName"), "Ember edge");
  EXPECT_EQ(Panel("EntryLock"), "Locked: Grade 2");
  Tap(entries->FindChild("2"), "the unlocked entry");
  EXPECT_EQ(Panel("EntryName"), "Tide ward");
  EXPECT_EQ(Panel("EntryDescribe"), "Tide ward helps");
  EXPECT_EQ(Panel("EntryLock"), "Unlocked");
}

TEST_F(GuildStudyTest, ARefusedReplyKeepsTheListsAndAGradeRowPicksTheElement) {
  OpenStudy();
  const size_t asked = Requests().size();
  // With the server's list emptied, a panel that took anything from the refused reply would lose
  // its rows. The two rows still counted below show that it kept the old ones.
  dev.EditGuilds([](DevGuildWorld& w) { w.research.attrs.clear(); });
  dev.RefuseNext(9028, "Study is closed.");
  // Shown again (as after the study-up window): it asks once more.
  study->gameObject()->SetActive(false);
  study->gameObject()->SetActive(true);
  ASSERT_TRUE(Idle());
  EXPECT_GT(Requests().size(), asked);
  EXPECT_EQ(Popup(), "Study is closed.");
  engine::GameObject* grades = Grid(study->m_DicObjIcon);
  ASSERT_NE(grades, nullptr);
  EXPECT_EQ(grades->childCount(), 2u);

  Tap(grades->FindChild("1"), "the frost row");
  // The tap leaves the element in the shared store, and the study-up window reads it from there.
  EXPECT_EQ(UnionDataLogic::Instance()->studyUpElf(), 5);
  EXPECT_NE(Window("QVGuildStudyUpElf"), nullptr);
  QVUISystem::Instance()->DelUI("QVGuildStudyUpElf");
  ASSERT_TRUE(Idle());

  // An empty research reply: no grade rows, every entry locked.
  ClearPopup();
  study->gameObject()->SetActive(false);
  // The attributes were emptied further up, so the next answer carries neither list. The entries
  // themselves come from the config tables and stay; 602, open until now, has to show its lock.
  dev.EditGuilds([](DevGuildWorld& w) { w.research.unlockIds.clear(); });
  study->gameObject()->SetActive(true);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Grid(study->m_DicObjIcon)->childCount(), 0u);
  EXPECT_TRUE(Grid(study->m_DicObjIcon1)->Find("2/Lock")->activeSelf());
}

}  // namespace
