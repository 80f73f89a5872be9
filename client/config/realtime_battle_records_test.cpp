// Byte table of the real-time PvP and royal battle records of the user
// data table.

#include <gtest/gtest.h>

#include "client/config/config_record_test_support.h"
#include "generated/config/records.h"

namespace LocalDataProto {
namespace {

using config_record_test::Case;
using config_record_test::Numbered;

// Serves two record types that share field names, numbers and kinds, so one byte string checks
// both. Numbered gives its fields the values 4 to 9 in turn, which equal their field numbers; a
// swapped pair would change the bytes.
template <class T>
void FillDivision(T& r) {
  r.m_id = 1;
  r.m_lv = 2;
  r.m_name = "n";
  Numbered(4, r.m_minScore, r.m_maxScore, r.m_upgradeId, r.m_rankNeedLv, r.m_dailyDropId, r.m_monthDropId);
}

TEST(RealtimeBattleRecords, EveryFieldByNumberAndKind) {
  // Each key is the field number times 8 plus the wire type: 1A is field 3 with type 2, followed
  // by length 1 and the letter n.
  const char* division = "08 01  10 02  1A 01 6E  20 04  28 05  30 06  38 07  40 08  48 09";
  config_record_test::RunTable({
      Case<QVLocalRealPvpDataInfo>("real-time division", FillDivision<QVLocalRealPvpDataInfo>, division),
      Case<QVLocalRoyalDataInfo>("royal level", FillDivision<QVLocalRoyalDataInfo>, division),
      Case<QVLocalRealPvpConfigInfo>("real-time slot", [](auto& r) {
        r.m_sessionOrder = 1;
        r.m_timeInDay = "10:00";
      }, "08 01  12 05 31 30 3A 30 30"),
      Case<QVLocalRoyalBattleSys>("royal slot", [](auto& r) {
        r.m_sessionOrder = 1;
        r.m_timeInDay = "t";
      }, "08 01  12 01 74"),
      Case<QVLocalSpInfo>("stamina points", [](auto& r) {
        Numbered(1, r.m_spMaxCount, r.m_spMaxCountExpend, r.m_spPerLvAdd, r.m_spRecoverTime, r.m_spRecoverNum);
      }, "08 01  10 02  18 03  20 04  28 05"),
      Case<QVLocalRealPvpDataInfo>("a zero rank need is left out", [](auto& r) {
        r.m_lv = 1;
        // This is field 7, which would appear as 38 00 if zeros were written.
        r.m_rankNeedLv = 0;
      }, "10 01"),
  });
}

}  // namespace
}  // namespace LocalDataProto
