// The owned-creature store and the bond list.

#include <gtest/gtest.h>

#include "client/core/qv_macro.h"
#include "client/creatures/creatures_test_support.h"

namespace {

using CardPtr = QVCharacterDataMgr::CardPtr;

// Writes each message down as text in the order it arrives, so one comparison checks which events
// came, how often and in what order.
class CharacterStore : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    events::Messenger::AddListener<CardPtr>(QVMacro::CST_CHARACTER_INFO_IS_UPDATED, this,
                                            [this](CardPtr card) { events_.push_back("updated " + std::to_string(card->id)); });
    events::Messenger::AddListener<>(QVMacro::CST_CHARACTER_NEW_COMING, this, [this] { events_.push_back("new"); });
  }
  std::vector<std::string> events_;
};

TEST_F(CharacterStore, FirstListIsSilentLaterListsUpdateDuringTheWalkAndAnnounceNewOnesAfter) {
  Own({MakeCard(1, 1001), MakeCard(2, 1002)});
  EXPECT_TRUE(events_.empty());
  ASSERT_EQ(Mgr().GetPbCharacterList().size(), 2u);

  // Two unknown creatures surround a known one. The update comes out first and the two arrivals
  // share a single "new", so the announcement waits for the end of the walk. Creature 1 is absent
  // from this list and still stays, which makes four.
  Own({MakeCard(3, 1004), MakeCard(2, 1002, 9), MakeCard(4, 1005)});
  EXPECT_EQ(events_, (std::vector<std::string>{"updated 2", "new"}));
  ASSERT_EQ(Mgr().GetPbCharacterList().size(), 4u);
  // New creatures go behind the stored ones: after 1 and 2 comes 3.
  EXPECT_EQ(Mgr().GetPbCharacterList()[2]->id, 3);
  EXPECT_EQ(Mgr().GetPbCard(2)->level, 9);

  events_.clear();
  // Updates follow the order of the message, 4 before 1, not the order of the store.
  Own({MakeCard(4, 1005), MakeCard(1, 1001)});
  EXPECT_EQ(events_, (std::vector<std::string>{"updated 4", "updated 1"}));
}

// The later record differs in every field of interest, so each expectation shows whether the old
// or the new value won. Species, level, name and skills come from the update; lock, gender and
// fighting capacity keep the stored values.
TEST_F(CharacterStore, AnUpdateChangesTheStoredObjectInPlaceAndKeepsClientOwnedFields) {
  protocol::Card first = MakeCard(7, 1001, 5);
  first.locked = true;
  first.gender = 1;
  first.fightingCapacity = 321;
  first.skills.resize(3);
  Own({first});
  const CardPtr held = Mgr().GetPbCard(7);

  protocol::Card later = MakeCard(7, 1002, 6);
  later.locked = false;
  later.gender = 2;
  later.fightingCapacity = 0;
  later.name = "Fizzwick";
  later.skills.resize(1);
  later.skills[0].skillId = 42;
  Mgr().UpdatePbCard(later);

  // Code elsewhere may hold the pointer across an update, so the stored object must stay the same
  // one and only its content may change.
  EXPECT_EQ(Mgr().GetPbCard(7).get(), held.get());
  EXPECT_EQ(held->cardId, 1002);
  EXPECT_EQ(held->level, 6);
  EXPECT_EQ(held->name, "Fizzwick");
  EXPECT_TRUE(held->locked);
  EXPECT_EQ(held->gender, 1);
  EXPECT_EQ(held->fightingCapacity, 321);
  // The skill list is replaced, not merged: three entries become the single one sent.
  ASSERT_EQ(held->skills.size(), 1u);
  EXPECT_EQ(held->skills[0].skillId, 42);

  events_.clear();
  // An update for a serial id that is not stored raises no event.
  Mgr().UpdatePbCard(MakeCard(99, 1001));
  EXPECT_TRUE(events_.empty());
}

TEST_F(CharacterStore, SearchesAndRemovalsWalkFromTheFront) {
  Own({MakeCard(1, 1001), MakeCard(2, 1004), MakeCard(3, 1001)});
  // The argument's type picks the search: 32 bits look for a species, 64 bits for a serial id. A
  // bare literal could silently choose the wrong one.
  EXPECT_EQ(Mgr().GetPbCharacter(int32_t{1001})->id, 1);
  EXPECT_EQ(Mgr().GetPbCharacter(int64_t{3})->id, 3);
  EXPECT_EQ(Mgr().GetPbCharacterAmount(1001), 2);
  EXPECT_EQ(Mgr().GetPbCardList(1001).size(), 2u);
  EXPECT_EQ(Mgr().GetPbCard(404), nullptr);

  Mgr().RemovePbCard(int64_t{404});
  EXPECT_EQ(Mgr().GetPbCharacterList().size(), 3u);

  // Two records with one serial id: only the first goes.
  auto twin = std::make_shared<protocol::Card>(MakeCard(1, 1007));
  // The list is returned by reference, so this puts the twin straight into the store, behind the
  // first record.
  Mgr().GetPbCharacterList().push_back(twin);
  Mgr().RemovePbCard(int64_t{1});
  ASSERT_EQ(Mgr().GetPbCard(1).get(), twin.get());

  // By object: an equal copy is not the stored record.
  protocol::Card copy = *twin;
  // The match is by address, not by content. Passing *twin below works because it refers to the
  // stored object itself.
  Mgr().RemovePbCard(copy);
  EXPECT_EQ(Mgr().GetPbCard(1).get(), twin.get());
  Mgr().RemovePbCard(*twin);
  EXPECT_EQ(Mgr().GetPbCard(1), nullptr);

  // A list taken before a logout keeps the old creatures.
  const auto before = Mgr().GetPbCharacterList();
  Mgr().ClearPbCharacterList();
  EXPECT_TRUE(Mgr().GetPbCharacterList().empty());
  EXPECT_EQ(before.size(), 2u);
}

// ---- bonds ----

class BondList : public CreaturesTest {
 protected:
  void SetUp() override {
    CreaturesTest::SetUp();
    auto& t = UseTable();
    AddSpecies(t, 1001);
    AddSpecies(t, 1004);
    AddSpecies(t, 1005);
    auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
    auto& combine = skills->m_combineSkillList.emplace_back();
    combine.m_groupId = 7;
    combine.m_firstCharacterInfoList.resize(2);
    combine.m_firstCharacterInfoList[0].m_id = 1001;  // owned, listed first
    combine.m_firstCharacterInfoList[1].m_id = 1002;  // not owned, listed last
    combine.m_secondCharacterInfoList.resize(1);
    combine.m_secondCharacterInfoList[0].m_id = 1006;  // not owned
    // The skill table is installed before the first bond list arrives, because a new bond is
    // announced with its combined skill.
    QVConfigTables::Instance().skills = skills;
    Own({MakeCard(1, 1001), MakeCard(2, 1004)});
  }
  // Each row is group, value and level, in that order.
  static protocol::CombineSkillInfosSC Bonds(std::vector<std::array<int32_t, 3>> rows) {
    protocol::CombineSkillInfosSC msg;
    for (auto [group, value, level] : rows) {
      auto& r = msg.csinfos.emplace_back();
      r.groupId = group;
      r.value = value;
      r.level = level;
    }
    return msg;
  }
};

TEST_F(BondList, FirstListIsSilentNewGroupsAreQueuedOnceUpdatesOnlyChangeValues) {
  // Before the first list a bond is unknown. It then counts as full and has level 0.
  EXPECT_TRUE(Mgr().IsFetterIntimacyFull(7));
  EXPECT_EQ(Mgr().GetFetterSkillLv(7), 0);

  Mgr().UpdateFetterIntimacyList(Bonds({{3, 40, 1}}));
  EXPECT_TRUE(Mgr().m_newFetterComingList.empty());
  EXPECT_FALSE(Mgr().IsFetterIntimacyFull(3));

  // Group 3 reaches 100 and becomes full, where 40 was not. Groups 7 and 8 are both new, but only
  // 7 is queued; 8 is stored all the same, as the later count of 3 shows.
  Mgr().UpdateFetterIntimacyList(Bonds({{3, 100, 2}, {7, 10, 1}, {8, 0, 0}}));  // 8 has no combined skill
  EXPECT_TRUE(Mgr().IsFetterIntimacyFull(3));
  EXPECT_EQ(Mgr().GetFetterSkillLv(3), 2);
  ASSERT_EQ(Mgr().m_newFetterComingList.size(), 1u);
  const QVNewFetterComingInfo& news = Mgr().m_newFetterComingList[0];
  EXPECT_EQ(news.m_skillInfo->m_groupId, 7);
  ASSERT_NE(news.m_firstCharacter, nullptr);
  // The owned species is picked over the unowned one listed after it. The second side has 1006 as
  // its sole candidate, which is not owned, so it stays null.
  EXPECT_EQ(news.m_firstCharacter->m_id, 1001);
  EXPECT_EQ(news.m_secondCharacter, nullptr);

  // A list with one group changes that group and leaves the others in place. Group 7 is known by
  // now and is not queued a second time.
  Mgr().UpdateFetterIntimacyList(Bonds({{7, 55, 3}}));
  EXPECT_EQ(Mgr().m_newFetterComingList.size(), 1u);
  EXPECT_EQ(Mgr().GetFetterIntimacyList().size(), 3u);
  EXPECT_EQ(Mgr().GetFetterSkillLv(7), 3);

  // After a clear the next list counts as a first one again, so group 9 is stored but not
  // announced, and the earlier news of group 7 is gone.
  Mgr().ClearFetterIntimacyList();
  Mgr().UpdateFetterIntimacyList(Bonds({{9, 1, 1}}));
  EXPECT_TRUE(Mgr().m_newFetterComingList.empty());
  EXPECT_EQ(Mgr().GetFetterIntimacyList().size(), 1u);
}

}  // namespace
