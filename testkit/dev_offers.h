#pragma once
// The dev server's paid offers and the lucky wheel, per trainer: the newbie
// privilege pack (7162 after the login data, 7164; paid through the shop's
// orders and credited only by CompletePayment), the recharge-day gift packs
// (7112, 7113), the discount market (7144 after the login data, 7145, and
// money offers ordered through 1801) and the lucky wheel (7141 to 7143, with
// a 5006 notice of kind 101 for every draw).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "testkit/dev_ledger.h"
#include "testkit/script_frame.h"

namespace testkit {

class DevServer;
struct DevAccount;

struct DevOffersState {
  // The newbie pack; nothing is pushed while goodsId is 0.
  protocol::ZqflDisposerInfoSC newbie{};
  // The gift packs as 7112 answers them.
  protocol::DdGiftPackSC giftPacks{};
  int64_t giftPacksSinceMs = DevLedger::kAlways;  // the days it counts: those from here on
  // The market; pushed after the login data when it has offers.
  protocol::DiscountMallSC market{};
  // The wheel as 7141 answers it, and the prizes a draw hands out in turn.
  protocol::NewTurntableInfoSC wheel{};
  std::string wheelWinner;  // the name the draw's notice carries; none: the drawing trainer's own
  int32_t oneDrawPrizes = 1;          // prizes of a one-draw (a ten-draw: 10)
  std::set<int64_t> newbieOrders, marketOrders;
};

// A newbie pack of goods 5101 with two items; gift packs of terms 3 and 5;
// a market of one claim offer and one crystal and one money offer; a wheel
// of 12 prizes, two free draws and three reward rows.
DevOffersState SampleOffers();
// The sample wheel, as the server runs it for every trainer: its own free
// draws and reward rows, its two hours run down on the server's clock.
void DevOpenSampleWheel(DevOffersState& offers);

void InstallDevOffers(DevServer& server);
// Crystals a request took go on the spending figures: the market's claim
// offers (a reached one becomes claimable) and the spending ranking's own
// line and row. The changed market joins the request's reply.
void DevSettleSpending(DevAccount& acc, int64_t spent, std::vector<ScriptFrame>& frames);

}  // namespace testkit
