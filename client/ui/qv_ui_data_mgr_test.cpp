/*
 * Checks the formation side of the UI data store: what an untouched store answers, what each
 * setter keeps, and how membership tests and card lists read the stored text. The tests write a
 * team as comma-separated text through a setter and read it back through its getter or a query.
 * The store is a singleton, so each test relies on the fixture handing it a fresh one. Training
 * and bond answers come from the creature view, which the last test fills through a fake.
 */
#include "client/ui/qv_ui_data_mgr.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/ui/ui_data_test_support.h"

namespace {

class UIDataMgrTest : public UIDataTest {};

TEST_F(UIDataMgrTest, AFreshStoreHoldsEmptyTeamsOnly) {
  QVUIDataMgr* d = QVUIDataMgr::Instance();
  // The road museum getter ignores its argument, so the 5 here selects nothing.
  for (Formationinfo* f : {&d->GetFormationPVE(), &d->GetFormationPVP(), &d->GetFormationPVP2(),
                           &d->GetDaoGuanFormationPVP(5), &d->GetFormationFightLeague(), &d->GetFormationAnimat(),
                           &d->F_GetRotayFormation(), &d->F_GetRotaySDFormation(), &d->F_GetTeamPVP(),
                           &d->F_GetTeamPVE(), &d->GetFormationSend(), &d->GetUnionPveFormation(),
                           &d->F_GetMineTeam()})
    EXPECT_EQ(f->m_FormationInfo, "0,0,0,0,0,0");
  EXPECT_TRUE(d->GetCardsAnimat().empty());
  EXPECT_TRUE(d->GetMineTeamCardList().empty());
  EXPECT_TRUE(d->GetUnionPveCardList().empty());
  EXPECT_TRUE(d->GetPVPPetList().empty());
  // The training and bond tests ask the creature view, so this line also needs a view that lists
  // no creature 7.
  EXPECT_FALSE(d->IsInTeamPvp(7) || d->IsInTeamPve(7) || d->IsInRoyalSD(7) || d->IsFourmation_Mine(7) ||
               d->GetPetIsJdls(7) || d->GetPetIsAnimalTrial(7) || d->CardIsTraining(7) ||
               d->GetPetIsFetters(7) || d->GetIsSendTask(7));
  EXPECT_FALSE(d->IsFourmation_Mine(0));  // an empty slot is no creature
  // Unlike the store's other plain numbers and flags, this one does not start at zero or false.
  EXPECT_EQ(d->elfExchangeStyle(), 1);
}

// The road museum's setter takes a second argument and does not fit the table's pointer type, so
// it has its own test. Team PvE has no setter at all.
TEST_F(UIDataMgrTest, EachSetterStampsItsModeAndKeepsTheTextAsGiven) {
  QVUIDataMgr* d = QVUIDataMgr::Instance();
  using Set = void (QVUIDataMgr::*)(const std::string&);
  // The getter must return a reference: a lambda without the explicit return type would return a
  // copy, not the stored team.
  struct Case {
    Set set;
    std::function<Formationinfo&()> get;
    Formationtype type;
  };
  const Case cases[] = {
      {&QVUIDataMgr::SetFormationPVE, [d]() -> Formationinfo& { return d->GetFormationPVE(); }, FORMATION_PVE},
      {&QVUIDataMgr::SetFormationPVP, [d]() -> Formationinfo& { return d->GetFormationPVP(); }, FORMATION_PVP},
      {&QVUIDataMgr::SetFormationPVP2, [d]() -> Formationinfo& { return d->GetFormationPVP2(); }, FORMATION_PVP2},
      {&QVUIDataMgr::SetFormationFightLeague, [d]() -> Formationinfo& { return d->GetFormationFightLeague(); },
       FORMATION_PVP_FIGHELEAGUE},
      {&QVUIDataMgr::SetFormationAnimat, [d]() -> Formationinfo& { return d->GetFormationAnimat(); },
       FORMATION_PVP_ANIMAT},
      {&QVUIDataMgr::F_SetRoyalTeam, [d]() -> Formationinfo& { return d->F_GetRotayFormation(); },
       FORMATION_PVP_ROYAL},
      {&QVUIDataMgr::F_SetRoyalSDTeam, [d]() -> Formationinfo& { return d->F_GetRotaySDFormation(); },
       FORMATION_PVP_ROYAL_SD},
      {&QVUIDataMgr::F_SetTeamPVP, [d]() -> Formationinfo& { return d->F_GetTeamPVP(); }, FORMATION_PVP_TEAM_PVP},
      {&QVUIDataMgr::SetFormationSend, [d]() -> Formationinfo& { return d->GetFormationSend(); },
       FORMATION_SEND_TASK},
      {&QVUIDataMgr::SetUnionPveFormation, [d]() -> Formationinfo& { return d->GetUnionPveFormation(); },
       UNION_PVE_FORMATION},
      {&QVUIDataMgr::F_SetMineTeam, [d]() -> Formationinfo& { return d->F_GetMineTeam(); }, FORMATION_MINE},
  };
  for (const Case& c : cases) {
    (d->*c.set)("12,0,x,,0");  // not counted or checked
    EXPECT_EQ(c.get().m_FormationType, c.type);
    EXPECT_EQ(c.get().m_FormationInfo, "12,0,x,,0");
  }
}

TEST_F(UIDataMgrTest, TheRoadMuseumStoresOnlyItsOwnModeAndAnswersForEveryElementMode) {
  QVUIDataMgr* d = QVUIDataMgr::Instance();
  // A type other than the road museum's must leave even the default text alone.
  d->SetDaoGuanFormationPVP("1,2,0,0,0,0", FORMATION_PVP_WATER);
  EXPECT_EQ(d->GetDaoGuanFormationPVP(5).m_FormationInfo, "0,0,0,0,0,0");
  d->SetDaoGuanFormationPVP("1,2,0,0,0,0", FORMATION_PVP_ROAD_MUSEUM);
  EXPECT_EQ(d->GetDaoGuanFormationPVP(FORMATION_PVP_POISON).m_FormationInfo, "1,2,0,0,0,0");
  // Comparing addresses proves that the element modes share one object, not two teams with equal
  // text.
  EXPECT_EQ(&d->GetDaoGuanFormationPVP(FORMATION_PVP_POISON), &d->GetDaoGuanFormationPVP(FORMATION_PVP_FIRE));
  EXPECT_EQ(d->GetDaoGuanFormationPVP(6).m_FormationType, FORMATION_PVP_ROAD_MUSEUM);
}

TEST_F(UIDataMgrTest, MembershipComparesWholeSerialIds) {
  QVUIDataMgr* d = QVUIDataMgr::Instance();
  // The digits 51 occur inside 4518, so a plain substring search would wrongly report a member in
  // each of these teams.
  d->F_SetTeamPVP("4518,0,0,0,0,0");
  d->F_SetRoyalSDTeam("4518,0,0,0,0,0");
  d->SetFormationFightLeague("4518,0,0,0,0,0");
  d->SetFormationAnimat("4518,0,0,0,0,0");
  d->F_SetMineTeam("4518,0,0,0,0,0");
  EXPECT_FALSE(d->IsInTeamPvp(51));
  EXPECT_FALSE(d->IsInRoyalSD(51));
  EXPECT_FALSE(d->GetPetIsJdls(51));
  EXPECT_FALSE(d->GetPetIsAnimalTrial(51));
  EXPECT_FALSE(d->IsFourmation_Mine(51));
  EXPECT_TRUE(d->IsInTeamPvp(4518));
  EXPECT_TRUE(d->IsInRoyalSD(4518));
  EXPECT_TRUE(d->GetPetIsJdls(4518));
  EXPECT_TRUE(d->GetPetIsAnimalTrial(4518));
  EXPECT_TRUE(d->IsFourmation_Mine(4518));
  // This id does not fit in 32 bits, so a narrowing parse or comparison would fail here. The text
  // also has only two slots instead of six.
  d->F_SetMineTeam("9000000000123,0");
  EXPECT_TRUE(d->IsFourmation_Mine(9000000000123));
}

TEST_F(UIDataMgrTest, CardListsFollowTheSlotsAndLeaveUnownedOnesEmpty) {
  Own({Creature(7, 1007)});
  QVUIDataMgr* d = QVUIDataMgr::Instance();
  d->SetFormationAnimat("5,0,7,0,0,0");
  QVUIDataMgr::CardSlots cards = d->GetCardsAnimat();
  // Slots 5 and 7 are filled and the four zeros are dropped, so the list has two entries.
  // Positions count filled slots only: creature 7 stands third in the text but at index 1 here.
  // Creature 5 is not owned and keeps its place as an empty entry.
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_FALSE(cards[0].has_value());
  ASSERT_TRUE(cards[1].has_value());
  EXPECT_EQ(cards[1]->cardId, 1007);

  d->F_SetMineTeam("7,x,0");  // a broken slot is skipped, not read as 0
  EXPECT_EQ(d->GetMineTeamCardList().size(), 1u);
  d->SetUnionPveFormation("");
  EXPECT_TRUE(d->GetUnionPveCardList().empty());
}

TEST_F(UIDataMgrTest, ArenaPetListKeepsFilledSlotsInOrder) {
  QVUIDataMgr* d = QVUIDataMgr::Instance();
  // The zeros and the blank third entry are dropped, and the rest keep slot order instead of being
  // sorted.
  d->SetFormationPVP("30,0,,10,0,20");
  EXPECT_EQ(d->GetPVPPetList(), (std::vector<int64_t>{30, 10, 20}));
}

TEST_F(UIDataMgrTest, TrainingBondAndDispatchTestsReadTheirLists) {
  QVUIDataMgr* d = QVUIDataMgr::Instance();
  // Each creature is put on one list only, so a query reading the wrong list would give the
  // opposite answer.
  testkit::FakeCreatureView& creatures = Own({Creature(3, 1), Creature(4, 1)});
  creatures.training = {3};
  creatures.bonded = {4};
  // The accessor returns a reference, so this assignment changes the store's own dispatch list.
  d->sendCards() = {5};
  EXPECT_TRUE(d->CardIsTraining(3));
  EXPECT_FALSE(d->CardIsTraining(4));
  EXPECT_TRUE(d->GetPetIsFetters(4));
  EXPECT_FALSE(d->GetPetIsFetters(0));
  EXPECT_TRUE(d->GetIsSendTask(5));
}

}  // namespace
