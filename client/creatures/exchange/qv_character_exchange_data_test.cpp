/*
 * Checks the exchange state that the creature pages share: the server's record with its three
 * offers and shining count, and the two local tables. The state is one singleton, so the fixture
 * resets it around each test. Receive puts a known record in, the tests change single parts of it,
 * and Targets reads the offers back as plain numbers to compare.
 */
#include "client/creatures/exchange/qv_character_exchange_data.h"

#include <gtest/gtest.h>

#include "client/core/qv_client_events.h"
#include "client/creatures/creatures_test_support.h"

namespace {

protocol::staticExchangeItem Offer(int32_t type, int32_t target) {
  protocol::staticExchangeItem o;
  o.type = type;
  o.targetId = target;
  return o;
}

class ExchangeState : public CreaturesTest {
 protected:
  // The base fixture is set up first and torn down last, so both resets of the singleton run while
  // it stands.
  void SetUp() override {
    CreaturesTest::SetUp();
    QVCharacterExchangeData::ResetForTests();
  }
  void TearDown() override {
    QVCharacterExchangeData::ResetForTests();
    CreaturesTest::TearDown();
  }
  static QVCharacterExchangeData& Data() { return *QVCharacterExchangeData::GetInstance(); }
  // The targets of the three held offers, -1 where GetResetCardInfo gives none.
  static std::vector<int32_t> Targets() {
    std::vector<int32_t> out;
    for (int32_t kind : {1, 2, 3}) {
      const protocol::staticExchangeItem* o = Data().GetResetCardInfo(kind);
      out.push_back(o ? o->targetId : -1);
    }
    return out;
  }
  // Slot and type agree for all three offers here, so right after this call Targets gives 101,
  // 102, 103.
  static void Receive() {
    protocol::exchangeInfo info;
    info.shiningLeftTimes = 4;
    info.cardType1Items.emplace(Offer(1, 101));
    info.cardType2Items.emplace(Offer(2, 102));
    info.cardType3Items.emplace(Offer(3, 103));
    Data().SetExchangeInfo(info);
  }
};

TEST_F(ExchangeState, AnOfferLandsInTheSlotOfItsTypeAndAMismatchedSlotReadsAsEmpty) {
  struct Case {
    int32_t type;
    std::vector<int32_t> targets;
  };
  const Case cases[] = {
      {2, {101, 900, 103}},  // only the middle offer changes
      {1, {900, 102, 103}},
      {3, {101, 102, 900}},
      {0, {101, 102, -1}},  // other types go to the high slot, which then reads as empty
      {4, {101, 102, -1}},
  };
  // The record is put in again for each case, so the 900 of one case cannot show up in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Receive();
    Data().ChangeStaticExchangeItem(Offer(c.type, 900));
    EXPECT_EQ(Targets(), c.targets);
  }
  // Kinds 0 and 5 lie outside the three slots and read as null, just as an empty slot does.
  EXPECT_EQ(Data().GetResetCardInfo(0), nullptr);
  EXPECT_EQ(Data().GetResetCardInfo(5), nullptr);
}

// A breeding or a refresh the server has answered before its first record
// arrives is kept: the count and the offer are what the server now holds.
TEST_F(ExchangeState, WithoutARecordNothingIsOfferedButChangesAreKept) {
  EXPECT_EQ(Data().m_resetType, 0);
  EXPECT_EQ(Targets(), (std::vector<int32_t>{-1, -1, -1}));
  EXPECT_EQ(Data().ShiningLeftTimes(), 0);

  Data().ChangeStaticExchangeItem(Offer(2, 900));
  Data().ChangeShiningLeftTimes(7);
  EXPECT_EQ(Targets(), (std::vector<int32_t>{-1, 900, -1}));
  EXPECT_EQ(Data().ShiningLeftTimes(), 7);

  Receive();  // the server's record replaces the whole of it
  // The record brought 4, so the 6 shows that a count change also applies over a received record.
  Data().ChangeShiningLeftTimes(6);
  EXPECT_EQ(Data().ShiningLeftTimes(), 6);
}

TEST_F(ExchangeState, TargetsKeepTableOrderAndRepeats) {
  auto& list = Data().m_staticExchangeDataList;
  for (auto [type, target] : std::vector<std::pair<int32_t, int32_t>>{{2, 301}, {3, 302}, {2, 301}, {2, 303}}) {
    auto& row = list.emplace_back();
    row.m_changeType = type;
    row.m_targetPetId = target;
  }
  // Three of the four rows have type 2, and the repeated 301 stays in twice. Type 1 has no row and
  // gives an empty list.
  EXPECT_EQ(Data().GetTargetIdList(2), (std::vector<int32_t>{301, 301, 303}));
  EXPECT_EQ(Data().GetTargetIdList(3), (std::vector<int32_t>{302}));
  EXPECT_TRUE(Data().GetTargetIdList(1).empty());
}

TEST_F(ExchangeState, LogoutDropsTheRecordAndBothTablesButKeepsTheEnteredOffer) {
  QVCharacterDataMgr::Install();
  Receive();
  Data().m_exchangeCostDataList.emplace_back();
  Data().m_staticExchangeDataList.emplace_back();
  // Set before the event, so that the last check can tell a kept value from the starting 0.
  Data().m_resetType = QVCharacterExchangeData::E_MIDDLE_RESET;
  QVClientEvents::RaiseSessionEnded();
  EXPECT_EQ(Targets(), (std::vector<int32_t>{-1, -1, -1}));
  EXPECT_TRUE(Data().m_exchangeCostDataList.empty());
  EXPECT_TRUE(Data().m_staticExchangeDataList.empty());
  EXPECT_EQ(Data().m_resetType, QVCharacterExchangeData::E_MIDDLE_RESET);
}

}  // namespace
