#pragma once
// The tables the dev server prices, limits and recovers by: the rows the
// client reads and shows, through the same lookups (client/config). The
// player table gives each level's action points, their recovery time and the
// experience a level needs; the VIP tables give a VIP level's daily
// allowances, the price of a day's n-th repetition, the gold purchases and
// the VIP levels by crystals bought. A missing table is logged; its lookups
// then answer the fallbacks each names.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/config/qv_vip_local_data_mgr.h"
#include "generated/config/records.h"
#include "testkit/loopback_http_server.h"
#include "testkit/script_frame.h"

namespace testkit {

struct DevAccount;

struct DevEconomy {
  std::shared_ptr<const LocalDataProto::QVLocalUserData> user;
  std::shared_ptr<const QVVipLocalDataMgr> vip;
  // The tables of `dataDir` (dev_rules.cpp).
  static DevEconomy Of(const std::string& dataDir);

  // The action points that recover by themselves at a level, the seconds one
  // takes and the points reaching the level gives; 0 without a row.
  int32_t MaxAp(int32_t level) const;
  int32_t ApInterval(int32_t level) const;
  int32_t ApForReaching(int32_t level) const;
  // The fatigue cap; 0 without the table.
  int32_t MaxTired() const;
  // The VIP tables; empty ones (every lookup -1 or 0) without the file.
  const QVVipLocalDataMgr& Vip() const;
  // A VIP level's daily allowance of a counted action (QVVipLocalDataMgr's
  // kinds); -1 without a row.
  int32_t Allowance(int32_t vipLv, int32_t kind) const;

  // A counted daily repetition bought (a shop's refresh): the (used + 1)-th
  // costs the VIP price row's figure of `priceKind` in `currency`, within the
  // VIP level's allowance of `allowanceKind`. The change list of the price
  // taken; none, with `refusal` set and nothing taken, when none is left, the
  // row is missing or the price is not held.
  std::optional<ScriptFrame> ChargeRepetition(DevAccount& acc, int32_t used, int32_t allowanceKind, int32_t priceKind,
                                              int32_t currency, std::string& refusal) const;
  // A shop's renewal (request `id`): free when the shop's own count-down
  // (`remaining`) has come to it, else bought as the (used + 1)-th
  // repetition (and counted in `used`); either way the count-down starts
  // again at `period`. The reply: the price's change list, `own` and the
  // renewed list `list` makes then; the refusal, with nothing changed, when
  // the renewal is not paid.
  struct Renewal {
    int32_t& remaining;
    int32_t& used;
    int32_t period, allowanceKind, priceKind, currency;
  };
  ScriptReply Renew(DevAccount& acc, int32_t id, Renewal renewal, ScriptFrame own,
                    const std::function<ScriptFrame()>& list) const;

  // Raises the account's level while the experience it holds covers the
  // level's need, as the client reckons it from the same table; each level
  // reached brings its action points. Answers the levels risen.
  int32_t SettleLevel(DevAccount& acc) const;
  // The crystals bought so far put the account's VIP level, its progress to
  // the next level and the crystals it still needs by the VIP level table.
  void SetVipByCrystals(DevAccount& acc) const;
};

}  // namespace testkit
