// Busy checks, cards built for enemies, preview copies and slot sorting.

#include <gtest/gtest.h>

#include "client/core/qv_reply_routes.h"
#include "client/protocol/codec.h"
#include "client/creatures/creatures_test_support.h"
#include "client/core/qv_creature_view.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "testkit/fake_providers.h"

namespace {

// Owns 51, 4518 and 7 of an ordinary species and 8 of the material species. The digits 51 also
// occur inside 4518, so a check that searched the team text instead of comparing ids would show
// up.
class BusyChecks : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    auto& t = UseTable();
    AddSpecies(t, 1);
    AddSpecies(t, 5).m_type = 5;  // improvement material
    Own({MakeCard(51, 1), MakeCard(4518, 1), MakeCard(7, 1), MakeCard(8, 5)});
  }
  // Returns the stored record itself, not a copy. The id must be owned, since the lookup is
  // dereferenced unchecked.
  static const protocol::Card& Card(int64_t id) { return *Mgr().GetPbCard(id); }
};

TEST_F(BusyChecks, OrdinaryPveTeamBusiesOnlyForAllFormations) {
  // A team is written as a comma-separated list of ids in which 0 is an empty position.
  Teams().ParseFormationInfo(Teams().GetPveTeamInfo(), std::string("4518,0,0,0,0,0"));
  EXPECT_TRUE(Mgr().IsPetPveFormationing(Card(4518)));
  EXPECT_TRUE(Mgr().IsAllFormationing(Card(4518)));
  EXPECT_FALSE(Mgr().IsFormationing(Card(4518)));
  // Membership in the PvE team alone makes a creature unusable as material, although
  // IsFormationing says false.
  EXPECT_FALSE(Mgr().IsConsumable(Card(4518)));
  // Whole ids: 51 is not in a team of 4518.
  EXPECT_FALSE(Mgr().IsAllFormationing(Card(51)));
  EXPECT_TRUE(Mgr().IsConsumable(Card(51)));
}

TEST_F(BusyChecks, EveryOtherDutyBusiesEverywhere) {
  // A team text with a single id, without the padding zeros, must be read as well.
  Teams().ParseFormationInfo(Teams().GetChampionTeamInfo(), std::string("7"));
  EXPECT_TRUE(Mgr().IsFormationing(Card(7)));
  EXPECT_TRUE(Mgr().IsPetChampionFormationing(Card(7)));

  QVUIDataMgr& store = *QVUIDataMgr::Instance();
  testkit::FakeGuildView guild;
  // The creature stands second behind an empty position, so the check has to look past the first
  // entry.
  store.F_SetMineTeam("0,51,0,0,0,0");
  guild.guild.guardianId = 4518;
  EXPECT_TRUE(Mgr().IsFormationing(Card(51)));
  EXPECT_TRUE(Mgr().IsUnionPet(Card(4518)));
  EXPECT_TRUE(Mgr().IsFormationing(Card(4518)));
  EXPECT_FALSE(Mgr().IsFormationing(Card(8)));

  // A guild record not yet received (guardian 0) makes nobody the guardian.
  guild.guild.guardianId = 0;
  // Its id equals the empty guardian value, the one case in which comparing the ids alone would
  // give a wrong yes.
  protocol::Card noId = MakeCard(0, 1);
  EXPECT_FALSE(Mgr().IsUnionPet(noId));
}

TEST_F(BusyChecks, LocksAreReadFromTheStoredRecord) {
  Mgr().GetPbCard(7)->locked = true;
  protocol::Card given = MakeCard(7, 1);  // an unlocked copy
  // The copy says unlocked and the record says locked; the record wins.
  EXPECT_TRUE(Mgr().IsPetLock(given));
  EXPECT_FALSE(Mgr().IsConsumable(Card(7)));
  EXPECT_TRUE(Mgr().IsImprMat(&Card(8)));
  EXPECT_FALSE(Mgr().IsImprMat(&Card(7)));
  // The cast picks the card overload, as a bare nullptr would also fit the one taking a species
  // row.
  EXPECT_FALSE(Mgr().IsImprMat(static_cast<const protocol::Card*>(nullptr)));
}

// Sets up one species with six grow skills at rising levels, and an active-skill table to look
// them up in.
class EnemyCards : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    auto& t = UseTable();
    AddSpecies(t, 3).m_growSkillReference = 9;
    for (auto [level, skill] : {std::pair{1, 101}, {5, 105}, {10, 110}, {20, 120}, {25, 125}, {40, 140}}) {
      auto& row = t.m_characterGrowSkillList.emplace_back();
      row.m_growSkillId = 9;
      row.m_demandLevel = level;
      row.m_skillId = skill;
    }
    auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
    // 300 has a skill row but is in no grow list, so it can only come from an enemy row. 404 is
    // absent and serves as the unknown skill.
    for (int id : {101, 105, 110, 120, 125, 140, 300}) {
      auto& s = skills->m_activeSkillList.emplace_back();
      s.m_id = id;
      // Integer division makes the points traceable to the row: skill 125 has 12.
      s.m_ppVal = id / 10;
    }
    QVConfigTables::Instance().skills = skills;
  }
  static std::vector<int32_t> SkillIds(const protocol::Card& c) {
    std::vector<int32_t> ids;
    for (const auto& s : c.skills) ids.push_back(s.skillId);
    return ids;
  }
  // Names a single ability, type 4, so the tests can see the other five being filled in. The floor
  // defaults to 0, which means no trial bonus.
  static protocol::Enemy Enemy(int32_t level, float floor = 0) {
    protocol::Enemy e;
    e.id = 900;
    e.petId = 3;
    e.level = level;
    e.dogzTrialFloor = floor;
    auto& a = e.individualAbility.emplace_back();
    a.type = 4;
    a.value = 17;
    return e;
  }
};

TEST_F(EnemyCards, ServerEnemiesKnowTheirFourLatestSkillsLatestFirst) {
  protocol::Card c = Mgr().CreateCardInfo(Enemy(30));
  // At level 30 five skills are learned and 140, which needs 40, is not. The limit of four then
  // drops the oldest, 101.
  EXPECT_EQ(SkillIds(c), (std::vector<int32_t>{125, 120, 110, 105}));
  EXPECT_EQ(c.skills[0].pp, 12);
  EXPECT_TRUE(c.skills[0].using_);
  EXPECT_EQ(c.hp, 1);
  EXPECT_EQ(c.id, 900);
  ASSERT_EQ(c.individualAbility.size(), 6u);
  // The list is ordered by type counting from 1, so type 4 sits at index 3.
  EXPECT_EQ(c.individualAbility[3].type, 4);
  EXPECT_EQ(c.individualAbility[3].value, 17);
  EXPECT_EQ(c.individualAbility[0].value, 0);
  EXPECT_EQ(c.speedAdd, 0.0f);

  // Only the level 1 skill is within reach at level 3; a list shorter than four is not padded.
  EXPECT_EQ(SkillIds(Mgr().CreateCardInfo(Enemy(3))), (std::vector<int32_t>{101}));
  const protocol::Card trial = Mgr().CreateCardInfo(Enemy(3, 1.5f));
  for (float m : {trial.hpMaxAdd, trial.physicalDamageAdd, trial.specialDamageAdd, trial.physicalDefenceAdd,
                  trial.specialDefenceAdd, trial.speedAdd})
    EXPECT_EQ(m, 1.5f);
}

TEST_F(EnemyCards, WaveAndTrialEnemiesTakeTheRowsSkillsAndAnUnknownSkillIsSkipped) {
  LocalDataProto::QVLocalWaveInfo_EnemyInfo wave;
  wave.m_personalityId = 4;
  wave.m_sex = 2;
  wave.m_personalAbility.emplace();
  // Speed is the last of the six abilities, so it is expected at index 5 below.
  wave.m_personalAbility->m_speed = 31;
  wave.m_localEnemyInfo.emplace();
  auto& row = *wave.m_localEnemyInfo;
  row.m_id = 77;
  row.m_petId = 3;
  row.m_lv = 12;
  row.m_starLv = 2;
  row.m_quality = 4;
  row.m_skillIdList = {300, 404, 101};
  // Must exist before the card is built, or the error about 404 would not be captured.
  engine::LogCapture log;
  const protocol::Card c = Mgr().CreateCardInfo(wave);
  // The row's own order is kept, with neither sorting nor the species' grow skills mixed in.
  EXPECT_EQ(SkillIds(c), (std::vector<int32_t>{300, 101}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "404"));
  EXPECT_EQ(c.cardId, 3);
  EXPECT_EQ(c.id, 77);
  EXPECT_EQ(c.level, 12);
  EXPECT_EQ(c.gender, 2);
  EXPECT_EQ(c.personalityId, 4);
  EXPECT_EQ(c.individualAbility[5].value, 31);

  // By its level this enemy would know 125, 120, 110 and 105; the row passed in decides instead.
  EXPECT_EQ(SkillIds(Mgr().CreateAniamlTrialCardInfo(Enemy(30), row)), (std::vector<int32_t>{300, 101}));
}

TEST_F(EnemyCards, PreviewCopiesCarryStatsButNoIdentityOrSkills) {
  protocol::Card c = MakeCard(5, 3, 20);
  // exp, locked and the skills are given values other than their defaults, so finding defaults in
  // the copy proves they were not carried over.
  c.exp = 44;
  c.individualAbility.resize(2);
  c.equipments.resize(1);
  c.skills.resize(3);
  c.locked = true;
  c.speedAdd = 1.25f;
  const protocol::Card copy = Mgr().CloneCardInfo(c, true);
  EXPECT_EQ(copy.individualAbility.size(), 2u);
  EXPECT_EQ(copy.equipments.size(), 1u);
  EXPECT_TRUE(copy.skills.empty());
  EXPECT_EQ(copy.id, 0);
  EXPECT_EQ(copy.exp, 0);
  EXPECT_FALSE(copy.locked);
  EXPECT_EQ(copy.level, 20);
  EXPECT_EQ(copy.speedAdd, 1.25f);
}

// Has just the three getters the sorters read, so sorting can be checked without building real
// slots.
struct FakeSlot {
  std::string name;
  int32_t lv, quality, star;
  int32_t GetLv() const { return lv; }
  int32_t GetQuality() const { return quality; }
  int32_t GetStarLv() const { return star; }
};

std::string Names(const std::vector<FakeSlot*>& slots) {
  std::string s;
  for (auto* slot : slots) s += slot->name;
  return s;
}

TEST(SlotSort, OrdersByTheExchangeWalkTiesIncluded) {
  FakeSlot a{"a", 10, 3, 1}, b{"b", 12, 1, 1}, c{"c", 10, 5, 2}, d{"d", 10, 5, 3};
  std::vector<FakeSlot*> slots{&a, &b, &c, &d};
  QVCharacterDataMgr::SortSlotByLv(slots);
  // Higher level first puts b in front. The other three share level 10, so quality puts a last,
  // and the star level puts d (3) before c (2).
  EXPECT_EQ(Names(slots), "bdca");

  FakeSlot e{"e", 5, 4, 1}, f{"f", 7, 4, 1};
  slots = {&e, &f};
  QVCharacterDataMgr::SortSlotByQuality(slots);
  // Equal quality falls back to level, 7 before 5.
  EXPECT_EQ(Names(slots), "fe");

  FakeSlot p{"a", 1, 5, 0}, q{"b", 1, 5, 0}, r{"c", 1, 7, 0}, s{"d", 1, 5, 0};
  slots = {&p, &q, &r, &s};
  QVCharacterDataMgr::SortSlotByQuality(slots);
  // Only c differs, with quality 7. It changes places with a, the first entry, which gives c, b,
  // a, d; a stable sort would give c, a, b, d. Replacing the algorithm would therefore change the
  // order of ties.
  EXPECT_EQ(Names(slots), "cbad");

  FakeSlot x{"x", 3, 1, 2}, y{"y", 9, 1, 4};
  slots = {&x, &y};
  QVCharacterDataMgr::SortSlotByStarLv(slots);
  EXPECT_EQ(Names(slots), "yx");
}

}  // namespace

namespace {

// The busy checks and the creature view, wired by Install.
class WiredToUiStore : public BusyChecks {
 protected:
  // The store is emptied before Install wires the manager to it, and TearDown undoes the wiring
  // before emptying it again. Resetting the routes and the configuration keeps this wiring out of
  // later tests.
  void SetUp() override {
    BusyChecks::SetUp();
    QVUIDataMgr::Instance()->ResetForTests();
    QVCharacterDataMgr::Install();
  }
  void TearDown() override {
    QVCharacterDataMgr::Uninstall();
    QVUIDataMgr::Instance()->ResetForTests();
    QVReplyRoutes::Reset();
    QVConfigLoad::ResetForTests();
    BusyChecks::TearDown();
  }
};

TEST_F(WiredToUiStore, StoreTeamsBusyWholeIdsAndTheCreatureViewFindsOwnedCards) {
  QVUIDataMgr& store = *QVUIDataMgr::Instance();
  store.SetFormationFightLeague("4518,0,0,0,0,0");
  EXPECT_TRUE(Mgr().IsFormationing(Card(4518)));
  EXPECT_FALSE(Mgr().IsFormationing(Card(51)));
  testkit::FakeGuildView guild;
  guild.guild.guardianId = 7;
  EXPECT_TRUE(Mgr().IsUnionPet(Card(7)));

  // A mine formation from the server goes to the store.
  protocol::GetFormationsSC msg;
  auto& f = msg.formations.emplace_back();
  f.type = QVTeamsData::E_TYPE_MINE;
  f.info = "51,0,0,0,0,0";
  // SetTeams hands a formation of the mine type on to the store, where the busy check then finds
  // it.
  Teams().SetTeams(msg);
  EXPECT_TRUE(store.IsFourmation_Mine(51));
  EXPECT_TRUE(Mgr().IsAllFormationing(Card(51)));

  const QVCreatureView& view = QVCreatureView::Get();
  // The view must give the stored record itself, hence the comparison of addresses. For an unknown
  // id it gives null, and for its rarity no value.
  EXPECT_EQ(view.Card(8), Mgr().GetPbCard(8).get());
  EXPECT_EQ(view.Card(404), nullptr);
  EXPECT_EQ(view.FindCard([](const protocol::Card& c) { return c.cardId == 5; })->id, 8);
  EXPECT_EQ(view.Rarity(8), Mgr().GetLocalCharacter(int32_t{5})->m_rare);
  EXPECT_EQ(view.Rarity(404), std::nullopt);
  // The formation list reply parses the PvE team the store's list names.
  protocol::GetFormationsSC pve;
  auto& team = pve.formations.emplace_back();
  team.type = QVTeamsData::E_TYPE_PVE;
  team.info = "8,0,0,0,0,0";
  // Runs the encoded reply through its registered route, so decoding and parsing are covered
  // together.
  ASSERT_TRUE(QVReplyRoutes::Run(1501, QVReplyFrame{1501, 0, protocol::Encode(pve)}));
  EXPECT_TRUE(Teams().IsInPveFormation(8));
}

// The training list keeps owned creatures only; bond groups accumulate and
// list their creatures in the order first stored. Both make a creature busy,
// and the areas below read both through the creature view.
TEST_F(WiredToUiStore, TrainingAndBondRepliesKeepOwnedCreaturesInFirstStoredOrder) {
  protocol::GetTrainingsSC training;
  for (int64_t id : {4518, 0, 77, 51}) training.items.emplace_back().petId = id;  // 77 was released
  ASSERT_TRUE(QVReplyRoutes::Run(1681, QVReplyFrame{1681, 0, protocol::Encode(training)}));
  const auto& inTraining = Mgr().GetTrainingCards();
  // Of the four entries, 0 and 77 are dropped and the rest keep the order of the reply.
  ASSERT_EQ(inTraining.size(), 2u);
  EXPECT_EQ(inTraining[0].id, 4518);
  EXPECT_EQ(inTraining[1].id, 51);
  EXPECT_TRUE(Mgr().IsFormationing(Card(51)));
  EXPECT_TRUE(QVUIDataMgr::Instance()->CardIsTraining(4518));
  EXPECT_FALSE(QVUIDataMgr::Instance()->CardIsTraining(77));

  protocol::GroupsInfoSC first;
  first.groups.emplace_back().groupId = 1;
  first.groups[0].info = "8";
  ASSERT_TRUE(QVReplyRoutes::Run(1741, QVReplyFrame{1741, 0, protocol::Encode(first)}));
  protocol::GroupsInfoSC second;
  second.groups.emplace_back().groupId = 3;
  second.groups[0].info = "7,0,404";
  // This reply names only group 3, and the creature of group 1 must still be there afterwards.
  ASSERT_TRUE(QVReplyRoutes::Run(1741, QVReplyFrame{1741, 0, protocol::Encode(second)}));
  std::vector<int64_t> ids;
  // Unlike the training list, the bond list keeps a null entry for an id that is not owned,
  // written here as -1; the 0 in the text adds nothing. Code that walks this list has to check for
  // null.
  for (const auto& c : Mgr().GetFettersPet()) ids.push_back(c ? c->id : -1);
  EXPECT_EQ(ids, (std::vector<int64_t>{8, 7, -1}));  // 404 is not owned
  EXPECT_TRUE(Mgr().IsFormationing(Card(7)));
  EXPECT_TRUE(QVUIDataMgr::Instance()->GetPetIsFetters(8));
  EXPECT_FALSE(QVUIDataMgr::Instance()->GetPetIsFetters(4518));
}

}  // namespace
