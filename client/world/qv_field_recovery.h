#pragma once
// The whole-team recovery outside towns: free as often as the VIP level
// allows (the server counts the recoveries used), then for crystals. The
// field panel's recover button and the quick recovery window follow one
// rule, read at the moment of the tap.

#include <cstdint>
#include <vector>

#include "client/creatures/qv_character_data_mgr.h"

struct QVRecoverCounters {
  int32_t privilegeId = -1;
  int32_t freeTimes = 0;   // granted by the VIP level
  int32_t extraTimes = 0;  // paid allowance of the privilege
  int32_t used = 0;        // the server's count
  int32_t remain = 0;      // free ones left

  static QVRecoverCounters Read();
  // The crystal price of the next paid recovery; -1 when the table has no row.
  int32_t NextPrice() const;
};

enum class QVRecoverChoice { Free, Nothing, Ask };
QVRecoverChoice QVDecideRecover(const QVRecoverCounters& c);

// What a tap on a recover button leads to, with the price to ask for a paid
// one. A paid recovery without a price row is not offered (logged as `owner`).
struct QVRecoverTap {
  QVRecoverChoice choice = QVRecoverChoice::Nothing;
  int32_t price = 0;
};
QVRecoverTap QVTapRecover(const QVRecoverCounters& c, const char* owner);

// The creatures of the adventure team by slot, serial ids above 0 that are
// owned; `unique` leaves out repeats.
QVCharacterDataMgr::CardList QVAdventureTeamCards(bool unique);

// Sends the heal of `cards` (1422, with the waiting window) unless the crystals
// are short for a paid one (the shop's diamond page opens; false) or every
// creature is fit already (popup; false).
enum class QVRecoverSend { Sent, ShortOfCrystals, AllFit };
QVRecoverSend QVSendRecover(const QVCharacterDataMgr::CardList& cards, bool paid, int32_t price);
