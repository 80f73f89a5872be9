#include "testkit/dev_timers.h"

#include <algorithm>

#include "client/config/player_level_lookup.h"
#include "testkit/dev_arena.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

// Runs a count-down on; true when it ran out now.
template <class T>
bool RunDown(T& left, int64_t seconds) {
  if (left <= 0) return false;
  left = static_cast<T>(std::max<int64_t>(0, int64_t{left} - seconds));
  return left == 0;
}

// A count-down that starts again a period later each time it runs out.
void RunRound(int32_t& left, int64_t seconds, int32_t period) {
  if (period <= 0) return;
  const int64_t past = seconds - std::max<int32_t>(left, 0);
  left = past < 0 ? static_cast<int32_t>(-past) : static_cast<int32_t>(period - past % period);
}

}  // namespace

int32_t DevTickTimers(DevAccount& acc, int64_t seconds) {
  if (seconds <= 0) return 0;
  // A dispatch that runs out comes back with success; a mine, finished.
  for (protocol::SendTaskInfo& t : acc.dispatch.tasks)
    if (t.state == 0 && RunDown(t.remainTime, seconds)) t.state = 1;
  for (protocol::Mine& m : acc.mine.mines)
    if (m.state == 1 && RunDown(m.startTime, seconds)) m.state = 2;
  // Timed training and the study columns reckon on the centre's clock.
  acc.centre.nowMs += seconds * 1000;
  RunDown(acc.signInPass.pass.remainTime, seconds);
  // Event ends: the discount market and the seven-day targets (and its final gift).
  RunDown(acc.offers.market.remainTime, seconds);
  RunDown(acc.offers.wheel.remainTime, seconds * 1000);  // the turntable's, in milliseconds
  RunDown(acc.shop.rechargeRanking.surplusTime, seconds * 1000);  // in milliseconds
  RunDown(acc.shop.consumeRanking.surplusTime, seconds * 1000);
  RunDown(acc.seven.info.remainTime, seconds);
  if (acc.seven.info.topRewardInfo) RunDown(acc.seven.info.topRewardInfo->rewardRemainTime, seconds);
  if (acc.popups.themeEvent) RunDown(acc.popups.themeEvent->surplusTime, seconds);
  DevShopState& shop = acc.shop;
  for (int32_t* left : {&shop.vipRemainingTime, &shop.pvpRemainingTime, &shop.zodiacRemainingTime,
                        &acc.arena.honourRemainingTime, &acc.arena.coolDown})
    RunDown(*left, seconds);
  // The arena's rankings are refreshed every hour.
  RunRound(acc.arena.refreshTime, seconds, kDevArenaRefreshSeconds);
  DevPveState& pve = acc.pve;
  ConfigLookup::RecoverPoints(pve.ap, pve.apCountTime, seconds, pve.maxAp, pve.apRecoverSeconds);
  return ConfigLookup::RecoverPoints(acc.game.tired, shop.tiredCountTime, seconds, shop.maxTired,
                                     shop.tiredRecoverSeconds);
}

}  // namespace testkit
