/*
 * Turns the loaded player and VIP tables into figures and applies them to an account. The small
 * lookups answer a level's action points, caps and allowances, with a fallback where a table or
 * row is missing. ChargeRepetition builds on them to limit, price and pay a daily repetition, and
 * Renew wraps it with a shop's count-down. SettleLevel and SetVipByCrystals bring the account's
 * level and VIP progress up to date after experience or crystals have come in. The tables are only
 * read; the changes land in the DevAccount passed in.
 */
#include "testkit/dev_economy.h"

#include <algorithm>
#include <optional>

#include "client/config/player_level_lookup.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

const LocalDataProto::QVLocalApInfo* ApRow(const DevEconomy& e, int32_t level) {
  return e.user ? ConfigLookup::PlayerLevelRow(e.user->m_apInfoList, level) : nullptr;
}

}  // namespace

int32_t DevEconomy::MaxAp(int32_t level) const {
  const auto* row = ApRow(*this, level);
  return row ? row->m_currLvMaxAp : 0;
}

int32_t DevEconomy::ApInterval(int32_t level) const {
  const auto* row = ApRow(*this, level);
  return row ? row->m_apRecoverTime : 0;
}

int32_t DevEconomy::ApForReaching(int32_t level) const {
  const auto* row = ApRow(*this, level);
  return row ? row->m_apPerLvAdd : 0;
}

// The first row's cap stands for all trainers, whatever their level.
int32_t DevEconomy::MaxTired() const {
  return user && !user->m_tiredInfoList.empty() ? user->m_tiredInfoList.front().m_caughtPointCount : 0;
}

const QVVipLocalDataMgr& DevEconomy::Vip() const {
  // Static, so the reference handed out stays valid after the call.
  static const QVVipLocalDataMgr none;
  return vip ? *vip : none;
}

int32_t DevEconomy::Allowance(int32_t vipLv, int32_t kind) const {
  return Vip().RefreshNum(Vip().VipPrivilegeId(vipLv), kind);
}

std::optional<ScriptFrame> DevEconomy::ChargeRepetition(DevAccount& acc, int32_t used, int32_t allowanceKind,
                                                        int32_t priceKind, int32_t currency,
                                                        std::string& refusal) const {
  // An allowance of 3 with 2 used leaves one and passes. A missing row gives -1 and is refused
  // here.
  if (Allowance(acc.vipLv, allowanceKind) - used < 1) {
    refusal = "No refresh is left today.";
    return std::nullopt;
  }
  // With 2 used, the price of the 3rd is looked up; a negative one means there is no row.
  const int32_t price = Vip().VipExpendPrice(used + 1, priceKind);
  if (price < 0) {
    refusal = "This refresh has no price.";
    return std::nullopt;
  }
  std::optional<ScriptFrame> paid = DevPay(acc.game, {{currency, price}});
  if (!paid) refusal = DevShortOf(currency);
  return paid;
}

ScriptReply DevEconomy::Renew(DevAccount& acc, int32_t id, Renewal r, ScriptFrame own,
                              const std::function<ScriptFrame()>& list) const {
  std::vector<ScriptFrame> frames;
  // `remaining` and `used` refer to the shop's own fields, so the writes below reach the account.
  // A refused payment returns before them.
  if (r.remaining > 0) {
    std::string refusal;
    std::optional<ScriptFrame> paid = ChargeRepetition(acc, r.used, r.allowanceKind, r.priceKind, r.currency, refusal);
    if (!paid) return Refuse(id, refusal);
    frames.push_back(std::move(*paid));
    ++r.used;
  }
  r.remaining = r.period;
  frames.push_back(std::move(own));
  // Called last, so the list is made after the payment and the new count-down.
  frames.push_back(list());
  return ScriptReply::Frames(std::move(frames));
}

int32_t DevEconomy::SettleLevel(DevAccount& acc) const {
  if (!user || acc.game.exp <= 0) return 0;
  int32_t lv = acc.level, held = 0;
  // Works on the copies `lv` and `held`, so the account is untouched when no level is gained.
  if (ConfigLookup::GainPlayerExp(user->m_expInfoList, lv, held, acc.game.exp) == 0) return 0;
  // Must run before acc.level is overwritten: rising from 4 to 6 adds the points for 5 and 6.
  for (int32_t reached = acc.level + 1; reached <= lv; ++reached) acc.pve.ap += ApForReaching(reached);
  const int32_t risen = lv - acc.level;
  acc.level = lv;
  acc.game.exp = held;
  return risen;
}

void DevEconomy::SetVipByCrystals(DevAccount& acc) const {
  const auto& levels = Vip().m_vipExpDataList;
  DevShopState& s = acc.shop;
  auto total = [&](int32_t lv) -> std::optional<int32_t> {
    for (const QVVipExpLocalData& row : levels)
      if (row.m_vipLv == lv) return row.m_totalCrystalGet;
    return std::nullopt;
  };
  // A level set above what the stock crystals reach (a stock account's)
  // stands for that level's total bought: the ledger's crystals go on from
  // it, from the first purchase on.
  if (!s.ledger.purchases.empty() && !s.vipFloorTaken) {
    s.vipFloorTaken = true;
    s.crystalsBought = std::max(s.crystalsBought, total(acc.vipLv).value_or(0));
  }
  const int64_t bought = DevCrystalsBought(s);
  // The highest level whose total the crystals bought reach.
  for (const QVVipExpLocalData& row : levels)
    if (bought >= row.m_totalCrystalGet) acc.vipLv = std::max(acc.vipLv, row.m_vipLv);
  const std::optional<int32_t> now = total(acc.vipLv), next = total(acc.vipLv + 1);
  if (!now || !next || *next <= *now) {
    // The last level (or no table): nothing more to reach.
    s.vipNeedCrystal = 0;
    s.vipRate = 1;
    return;
  }
  // With levels at 100 and 300 crystals, 150 bought is 50 into the step: 150 still needed, rate
  // 0.25. With only 50 bought, the whole 200 is needed at rate 0.
  const int64_t into = std::clamp<int64_t>(bought - *now, 0, *next - *now);
  s.vipNeedCrystal = static_cast<int32_t>(std::max<int64_t>(0, *next - std::max<int64_t>(bought, *now)));
  s.vipRate = static_cast<float>(into) / static_cast<float>(*next - *now);
}

}  // namespace testkit
