// The creature study-up window against the dev server: the candidates and
// their order, the totals of a selection, the confirmation (one at a time)
// and the hand-over with its refusal.
#include <gtest/gtest.h>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/guild/guild_test_support.h"
#include "client/guild/qv_guild_study_run.h"
#include "client/guild/qv_guild_study_up_elf_run.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "testkit/fake_providers.h"

namespace {

using guild_test::GuildTest;
using guild_test::Member;
using testkit::DevGuild;
using testkit::DevGuildWorld;

// Drives the study-up window the way a player reaches it and compares what it shows with the
// client's collection and the server's account. The species and creature tables hold a case for
// each reason to be left out, next to four creatures that can be handed over. SetUp loads the
// tables, seeds the account and guild, logs in, fills the collection and taps through the study
// tab to the frost row, leaving the window in `up`. The tests find cells by creature id, because
// the cell names are places and shift when the list is rebuilt.
constexpr int32_t kFrost = 5;
constexpr int32_t kMountSpecies = 708;

// An element of -1 means none. 709 is the only species with type 5 and is the improvement material
// that gets no cell.
struct Species {
  int32_t id, rare, e1, e2, flash, type;
};
// Frost creatures (element 5) first in the list, each group rarity 3 first.
constexpr Species kSpecies[] = {
    {701, 3, kFrost, -1, 0, 0}, {702, 4, 1, kFrost, 0, 0}, {703, 3, 2, -1, 0, 0},
    {704, 4, 2, -1, 0, 0},      {705, 2, kFrost, -1, 0, 0}, {706, 5, kFrost, -1, 0, 0},
    {707, 3, kFrost, -1, 1, 0}, {kMountSpecies, 3, 2, -1, 0, 0}, {709, 3, 2, -1, 0, 5},
};

// `id` is the creature's own number and `species` points to a Species row. Three creatures share
// species 701, so just the lock or the training can explain why two of them are left out.
struct Owned {
  int64_t id;
  int32_t species;
  bool locked = false;
};
// In collection order; 81005 is locked and 81006 in training.
const std::vector<Owned> kOwned = {{81001, 702}, {81002, 704}, {81003, 701}, {81004, 703},
                                   {81005, 701, true}, {81006, 701}, {81007, 705}, {81008, 706},
                                   {81009, 707},  {81010, kMountSpecies}, {81011, 709}};

class GuildStudyUpTest : public GuildTest {
 protected:
  testkit::FakeItemView itemView_;  // the item records the slots read
  void SetUp() override {
    GuildTest::SetUp();
    // The creature manager is a singleton, so it is emptied here and again in TearDown to keep one
    // test's collection out of the next.
    QVCharacterDataMgr::ResetForTests();
    auto table = std::make_shared<LocalDataProto::QVLocalCharacterList>();
    for (const Species& s : kSpecies) {
      auto& row = table->m_characterList.emplace_back();
      row.m_id = s.id;
      row.m_rare = s.rare;
      row.m_elementType1 = s.e1;
      row.m_elementType2 = s.e2;
      row.m_isFlash = s.flash;
      row.m_type = s.type;
      row.m_modelName = "pet_" + std::to_string(s.id);
    }
    QVCharacterDataMgr::SharedInstance()->SetLocalCharacterData(table);
    itemView_.itemInfo = [](int32_t id) -> const LocalDataProto::QVLocalItemInfo* {
      static const LocalDataProto::QVLocalItemInfo element{};
      return id >= 100500037 && id <= 100500054 ? &element : nullptr;
    };
    auto tables = guild_test::GuildTables();
    auto elf = std::make_shared<LocalDataProto::QVElfCenterInfo>(*tables->m_ElfCenterInfo);
    auto& grade = elf->m_QVZumiResarchData.emplace_back();
    grade.m_researchGrade = 3;
    grade.m_researchGradeExp = 400;
    // Worth per rarity as experience and contribution: 25 and 4 for rarity 3, 40 and 6 for rarity
    // 4. These are the two rarities the window accepts.
    for (auto [rare, exp, gx] : {std::tuple{3, 25, 4}, std::tuple{4, 40, 6}}) {
      auto& row = elf->m_QVResearchSysDatalist.emplace_back();
      row.m_zumiRarity = rare;
      row.m_getZumiExp = exp;
      row.m_getContributionDegree = gx;
    }
    tables->m_ElfCenterInfo = elf;
    QVUIConfigTables::SetCurrent(tables);
    uikit::Localization::Dictionary d = {
        {"ELEMENT_TYPE_EX_5", "Frost"}, {"ACTIVITY_TITLE_484", " study"}, {"LEVEL", "Lv {0}"},
        {"ACTIVITY_TITLE_496", "3"},    {"ACTIVITY_TITLE_497", "2"},      {"ACTIVITY_TITLE_107", "Pick a creature"},
        {"ACTIVITY_TITLE_494", "Hand these over?"}, {"ACTIVITY_TITLE_495", "Research +{0}, contribution +{1}"}};
    uikit::Localization::Set("test", d);
    AddPlayer("wrenna", "Wrenna", 20);
    me = dev.Account("wrenna")->playerId;
    // The server's side of the collection. The client's own copy is filled separately after the
    // login, and the hand-over test checks both.
    dev.EditAccount("wrenna", [](testkit::DevAccount& acc) {
      for (const Owned& o : kOwned) {
        protocol::Card& c = acc.game.creatures.emplace_back();
        c.id = o.id;
        c.cardId = o.species;
        c.level = 10;
        c.locked = o.locked;
      }
    });
    dev.EditGuilds([&](DevGuildWorld& w) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7300;
      g.name = "Mirefen";
      testkit::DevGuildMember self = Member(me, "Wrenna", 0);
      self.account = "wrenna";
      g.members = {self, Member(1, "Halvard", 2)};
      // Frost is the single researched element, which makes it row "1" of the study panel.
      protocol::AllianceResearchAttr& a = w.research.attrs.emplace_back();
      a.attrId = kFrost;
      a.level = 3;
      a.exp = 150;
    });
    LogIn("wrenna", "not-a-real-pw-3");
    // The collection as the login's creature list brings it.
    std::vector<protocol::Card> cards = dev.Account("wrenna")->game.creatures;
    QVCharacterDataMgr::SharedInstance()->AddPbCard(std::move(cards));
    // 81006 is in timed training.
    QVCharacterDataMgr::SharedInstance()->GetTrainingCards().assign(1, protocol::Card{});
    QVCharacterDataMgr::SharedInstance()->GetTrainingCards()[0].id = 81006;
    // This takes a species id, so 81010 drops out through its species 708.
    QVPlayer::sharedInstance()->SetMountPetId(kMountSpecies);
    QVUISystem::Instance()->ShowUI("QVGuild");
    ASSERT_TRUE(Idle());
    // The study tab's frost row opens the window.
    Tap("Body/YesGuildPart2/Button/StudyBtn");
    ASSERT_TRUE(Idle());
    engine::GameObject* study = Find("Body/YesGuildPart2/Study/QVGuildStudy");
    ASSERT_NE(study, nullptr);
    auto& grades = study->GetComponent<QVGuildStudyRun>()->m_DicObjIcon;
    ASSERT_TRUE(grades.count(0) && grades[0]);
    // The tap stores the element and opens the window, so the window's title, order and factor all
    // follow from this row.
    Tap(grades[0]->Find("Grid/1"), "the frost row");
    ASSERT_TRUE(Idle());
    // A window that did not open leaves `up` null. The assertion below then fails SetUp, and gtest
    // does not run the test body.
    up = Window("QVGuildStudyUpElf") ? Window("QVGuildStudyUpElf")->GetComponent<QVGuildStudyUpElfRun>() : nullptr;
    ASSERT_NE(up, nullptr);
  }
  void TearDown() override {
    itemView_.itemInfo = nullptr;
    QVCharacterDataMgr::ResetForTests();
    GuildTest::TearDown();
  }
  engine::GameObject* Grid() {
    auto it = up->m_DicObjIcon.find(0);
    return it == up->m_DicObjIcon.end() || !it->second ? nullptr : it->second->FindChild("Grid");
  }
  engine::GameObject* Cell(int64_t id) {
    // find is used because operator[] would add an empty entry to the window's own map, whose
    // emptiness decides whether the tip for an empty list shows.
    auto it = up->m_DicObjIcon1.find(id);
    return it == up->m_DicObjIcon1.end() ? nullptr : it->second.Get();
  }
  std::string Up(const char* path) { return Text(path, "QVGuildStudyUpElf"); }
  engine::GameObject* Confirmation() {
    return up->m_DicObjIcon2.count(0) ? up->m_DicObjIcon2[0].Get() : nullptr;
  }
  bool Owns(int64_t id) { return QVCharacterDataMgr::SharedInstance()->GetPbCard(id) != nullptr; }
  bool ServerOwns(int64_t id) {
    // Fetched anew on each call, so the answer reflects the server at that moment and not the
    // client's collection.
    const std::optional<testkit::DevAccount> acc = dev.Account("wrenna");
    for (const protocol::Card& c : acc->game.creatures)
      if (c.id == id) return true;
    return false;
  }
  int32_t me = 0;
  QVGuildStudyUpElfRun* up = nullptr;
};

TEST_F(GuildStudyUpTest, ListsTheChosenElementFirstAndLeavesOutWhatCannotBeHandedOver) {
  EXPECT_EQ(Up("Body/Title"), "Frost study");
  EXPECT_EQ(Up("Body/Lv"), "Lv 3");
  EXPECT_EQ(Up("Body/Progress/Label"), "150/400");
  // Rarity 2 and 5, locked, in training, flash and the mount's species are
  // never candidates; the improvement material holds its place (4) but
  // gets no cell.
  engine::GameObject* grid = Grid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(Names(grid), (std::vector<std::string>{"1", "2", "3", "5"}));
  std::vector<std::string> ids;
  for (const std::string& n : Names(grid)) ids.push_back(std::to_string(qvui::CellId(grid->FindChild(n))));
  // Frost comes first with 81003 (rarity 3) and 81001 (rarity 4), then the others with 81004
  // (rarity 3) and 81002 (rarity 4). The material 81011 has rarity 3 and so falls between the last
  // two.
  EXPECT_EQ(ids, (std::vector<std::string>{"81003", "81001", "81004", "81002"}));
  EXPECT_FALSE(Shown("Body/Content/NoPetTip", "QVGuildStudyUpElf"));
  // A second element gets the second badge.
  EXPECT_TRUE(Cell(81001)->Find("NewIcon/Style02")->activeSelf());
  EXPECT_FALSE(Cell(81003)->Find("NewIcon/Style02")->activeSelf());
}

TEST_F(GuildStudyUpTest, SelectionsAddTheirWorthAndTheFactorCountsForTheChosenElementOnly) {
  struct Step {
    int64_t tap;
    const char* exp;
    const char* gx;
  };
  // With a factor of 1.5, 81003 gives 25 * 1.5 = 37.5, cut to 37. 81004 is not frost and adds 25,
  // making 62; 81001 adds 40 * 1.5 = 60, making 122. The second taps take off 37, 60 and 25. The
  // cut is made per creature, so the sum returns to exactly 0.
  for (const Step& s : {Step{81003, "37", "4"}, Step{81004, "62", "8"}, Step{81001, "122", "14"},
                        Step{81003, "85", "10"}, Step{81001, "25", "4"}, Step{81004, "0", "0"}}) {
    SCOPED_TRACE(s.tap);
    Tap(Cell(s.tap), "a creature cell");
    EXPECT_EQ(Up("Body/AllExp"), s.exp);
    EXPECT_EQ(Up("Body/AllGx"), s.gx);
  }
  EXPECT_TRUE(up->m_SelectPet.empty());
  EXPECT_FALSE(Cell(81003)->Find("Select")->activeSelf());
}

TEST_F(GuildStudyUpTest, OneConfirmationSendsTheSelectionOnceAndTheCreaturesLeave) {
  // Nothing is selected yet, so the press brings a popup and no confirmation.
  Tap("Body/UpBtn", "QVGuildStudyUpElf");
  EXPECT_EQ(Popup(), "Pick a creature");
  EXPECT_EQ(Confirmation(), nullptr);
  ClearPopup();

  // The creature that stands later in the list is tapped first, so the id checks below tell tap
  // order from list order.
  Tap(Cell(81004), "other");
  Tap(Cell(81003), "frost");
  Tap("Body/UpBtn", "QVGuildStudyUpElf");
  engine::GameObject* confirm = Confirmation();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(Text(confirm, "Body/Tip/Tip3"), "62");
  EXPECT_EQ(Text(confirm, "Body/Tip/Tip4"), "8");
  // Gives the opening animation of 0.2 seconds time to finish before the next taps.
  engine::Engine::RunFor(0.5);
  // Submit again while it is open: still the one confirmation.
  Tap("Body/UpBtn", "QVGuildStudyUpElf");
  EXPECT_EQ(Confirmation(), confirm);
  size_t confirmations = 0;
  // The pointer check above would not notice a second confirmation placed beside the first, so the
  // children with its name are counted too.
  for (const std::string& n : Names(Find("Body/Content", "QVGuildStudyUpElf")))
    confirmations += n == "qvGuildPetElfComeUI";
  EXPECT_EQ(confirmations, 1u);

  // A refusal keeps the confirmation, the selection and the collection.
  dev.RefuseNext(9029, "Research is busy.");
  Tap(confirm->Find("Body/Btn/YesBtn"), "yes");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Popup(), "Research is busy.");
  EXPECT_EQ(Confirmation(), confirm);
  EXPECT_EQ(up->m_SelectPet, (std::vector<int64_t>{81004, 81003}));
  EXPECT_TRUE(Owns(81003) && ServerOwns(81003));
  ClearPopup();

  // Yes twice before the answer: one hand-over.
  const size_t before = Sent<protocol::UpgradeAllianceResearchAttrCS>(9029).size();
  Tap(confirm->Find("Body/Btn/YesBtn"), "yes");
  // No Idle between the two taps, so the second one comes while the first is still waiting for its
  // answer.
  Tap(confirm->Find("Body/Btn/YesBtn"), "yes again");
  ASSERT_TRUE(Idle());
  const auto sent = Sent<protocol::UpgradeAllianceResearchAttrCS>(9029);
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(sent.back().allianceId, 7300);
  EXPECT_EQ(sent.back().attrId, kFrost);
  EXPECT_EQ(sent.back().usingIds, (std::vector<int64_t>{81004, 81003}));
  // The totals as they stood at the hand-over: 25 + 37 experience and 4 + 4 contribution, shown
  // before the window resets them.
  EXPECT_EQ(Popup(), "Research +62, contribution +8");
  EXPECT_EQ(Confirmation(), nullptr);
  for (int64_t id : {81003, 81004}) {
    EXPECT_FALSE(Owns(id)) << id;
    EXPECT_FALSE(ServerOwns(id)) << id;
    EXPECT_EQ(Cell(id), nullptr) << id;
  }
  // 81001 is now first and 81002 third; the material moved up to place 2 and still leaves a gap in
  // the names.
  EXPECT_EQ(Names(Grid()), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(Up("Body/AllExp"), "0");
  EXPECT_EQ(Up("Body/AllGx"), "0");
  EXPECT_TRUE(Mgr()->m_bBackGulidUI);
}

TEST_F(GuildStudyUpTest, ClosingShowsTheStudyPanelWhichAsksAgain) {
  const auto asked = [this] {
    size_t n = 0;
    // Counts the study requests alone, so other traffic caused by closing the window cannot
    // satisfy the check.
    for (int32_t id : Requests()) n += id == 9028;
    return n;
  };
  const size_t before = asked();
  Tap("Body/CloseBtn", "QVGuildStudyUpElf");
  ASSERT_TRUE(Idle());
  EXPECT_EQ(Window("QVGuildStudyUpElf"), nullptr);
  // At least one more request is asked for, not an exact number, since what matters is that the
  // panel asks again once the window is gone.
  EXPECT_GT(asked(), before);
  EXPECT_TRUE(Shown("Body/YesGuildPart2/Study/QVGuildStudy"));
}

}  // namespace
