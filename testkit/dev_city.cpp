// The dev server's main city: action points and their purchase, ore bought
// with crystal, heals, activity switches, the seven-day dot and the
// acknowledgements of new-function windows.
#include "testkit/dev_city.h"

#include <algorithm>

#include "client/protocol/codec.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

// The item a 1163 purchase credits, in the amount the account's city state sets.
constexpr int32_t kCityOre = 110000005;

// Purchases left today: the VIP level's allowance less those already made. The floor keeps a
// lowered allowance from showing as negative, so 3 allowed with 5 bought gives 0. Both the 7104
// answer and the 7103 check rely on it.
int32_t ApBuysLeft(const DevServer& s, const DevAccount& acc) {
  return std::max(0, s.economy().Allowance(acc.vipLv, QVVipLocalDataMgr::E_AP) - acc.city.apBought);
}

}  // namespace

// The login handler is captured at the time of this call, so whatever answers 1005 must be
// installed before it; a handler set for 1005 afterwards replaces the wrapper and its
// announcement.
void InstallDevCity(DevServer& server) {
  // An open black market is announced after the login data.
  DevServer::Handler login = server.HandlerOf(1005);
  server.SetHandler(1005, [login](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    ScriptReply reply = login ? login(s, acc, req) : One(ScriptFrame::Ok(req.id));
    DevCityState& city = acc.city;
    // The closing time is set at the first login and kept, so logging in again continues the
    // countdown instead of restarting it. Zero means not yet set. The seconds are widened before
    // the multiplication because 2592000 seconds, thirty days, would overflow 32 bits as
    // milliseconds.
    if (city.mysticalOpenSeconds > 0 && city.mysticalClosesAtMs == 0)
      city.mysticalClosesAtMs = s.DateMsLocked() + int64_t{city.mysticalOpenSeconds} * 1000;
    // Whole seconds, rounded down: 1999 ms left announces 1, while 999 ms or a closing time
    // already past announces nothing.
    const int64_t left = city.mysticalClosesAtMs > 0 ? (city.mysticalClosesAtMs - s.DateMsLocked()) / 1000 : 0;
    if (left >= 1) {
      protocol::GetBlackMarketStateSC msg;
      msg.remaining = static_cast<int32_t>(left);
      reply.frames.push_back(Frame(1221, msg));
    }
    return reply;
  });
  auto empty = [](DevServer&, DevAccount&, const ReceivedRequest& req) { return One(ScriptFrame::Ok(req.id)); };
  server.SetHandler(6301, empty);
  server.SetHandler(9101, [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return One(DevStaminaFrame(acc.pve));
  });
  server.SetHandler(7104, [](DevServer& s, DevAccount& acc, const ReceivedRequest&) {
    protocol::GetBugPowerInfoSC msg;
    msg.buyCount = ApBuysLeft(s, acc);
    msg.needCrystal = acc.city.apNeedCrystal;
    msg.addPower = acc.city.apAddPower;
    return One(Frame(7104, msg));
  });
  server.SetHandler(7103, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    DevCityState& city = acc.city;
    if (ApBuysLeft(s, acc) < 1) return Refuse(req, "No purchase is left today.");
    if (acc.game.crystal < city.apNeedCrystal) return Refuse(req, "Not enough crystal.");
    // Counted only after both refusals, so a refused request changes nothing, and before the reply
    // is filled, so its buyCount already leaves this purchase out.
    ++city.apBought;
    acc.pve.ap += city.apAddPower;
    protocol::BugPowerSC msg;
    msg.power = city.apAddPower;
    msg.crystal = city.apNeedCrystal;
    msg.nowPower = acc.pve.ap;
    // Worked out by subtraction because the charge is made by the BackpackChange in the return
    // below: 100 crystals at a price of 20 report 80.
    msg.nowCrystal = acc.game.crystal - city.apNeedCrystal;
    msg.buyCount = ApBuysLeft(s, acc);
    // The new stamina in the same reply, as the 9101 answer gives it.
    return s.Reply(acc, Frame(7103, msg),
                   {BackpackChange(acc.game, {DevItem(kDevCrystal, -city.apNeedCrystal)}), DevStaminaFrame(acc.pve)});
  });
  server.SetHandler(1163, [](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    const DevCityState& city = acc.city;
    if (acc.game.crystal < city.oreCrystal) return Refuse(req, "Not enough crystal.");
    // Price and ore go into one backpack change, so the client gets both in the same frame.
    return s.Reply(acc, ScriptFrame::Ok(1163),
                   {BackpackChange(acc.game, {DevItem(kDevCrystal, -city.oreCrystal), DevItem(kCityOre, city.oreAmount)})});
  });
  server.SetHandler(7140, [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    protocol::ActSwitchSC msg;
    msg.actSwitchInfo = acc.city.actSwitches;
    return One(Frame(7140, msg));
  });
  server.SetHandler(251106, [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    protocol::TargetActivityRedPointSC msg;
    msg.show = acc.city.sevenTargetRed;
    return One(Frame(251106, msg));
  });
  server.SetHandler(6703, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::CompleteModuleCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req, "Bad module acknowledgement.");
    // Ids are kept in order of arrival, repeats included.
    acc.city.shownModules.push_back(ask.moduleId);
    return One(ScriptFrame::Ok(req.id));
  });
}

// Sends the given seconds as they are and leaves the account's closing time alone, so the next
// login still announces by its own countdown.
void PushMysticalShop(DevServer& server, const std::string& account, int32_t remaining) {
  protocol::GetBlackMarketStateSC msg;
  msg.remaining = remaining;
  server.Push(account, Frame(1221, msg));
}

void PushHeroState(DevServer& server, const std::string& account, int32_t seconds, int32_t kind) {
  protocol::HeroGetStateSC msg;
  msg.playerGetTime = seconds;
  msg.id = kind;
  server.Push(account, Frame(6508, msg));
}

void PushOpenModules(DevServer& server, const std::string& account, std::vector<int32_t> modules) {
  protocol::OpenModuleSC msg;
  msg.moduleId = std::move(modules);
  server.Push(account, Frame(6702, msg));
}

}  // namespace testkit
