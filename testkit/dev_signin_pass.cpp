// The dev server's daily rewards and quarterly pass: sign-in (6301, 6302),
// online-time gifts (6305, 6306), the pass state and claims (252070, 252071),
// the pass shops' goods (252072), the pass's red dot (252074, with the sign-in
// state), pass task claims (8002) and orders of the
// pass goods (1801), credited only by CompletePassOrder.
#include "testkit/dev_signin_pass.h"

#include <algorithm>

#include "client/protocol/codec.h"
#include "testkit/dev_centre.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

constexpr int32_t kSignIn = 6301, kSignInClaim = 6302, kGiftInfo = 6305, kGiftClaim = 6306;
constexpr int32_t kPassInfo = 252070, kPassClaim = 252071, kPassMall = 252072, kPassState = 252073;
constexpr int32_t kPassDot = 252074;
constexpr int32_t kCompleteTask = 8002, kOrder = 1801, kOrderDone = 1804;

protocol::OnlineGiftInfoSC GiftInfo(const DevSignInPassState& s, int64_t nowMs) {
  protocol::OnlineGiftInfoSC info;
  const bool left = s.giftCurrent < s.giftTiers.size();
  info.progress = left ? s.giftTiers[s.giftCurrent] : -1;
  info.timeRemaining = left ? DevGiftSecondsLeft(s, nowMs) : 0;
  info.isOverToday = s.giftOverToday || !left;
  return info;
}

int32_t GoalOf(const protocol::TaskData& t) { return t.target >= 1 ? t.target : t.targetId >= 1 ? t.targetId : 0; }

// A task of an open stage, reached and not yet claimed.
bool TaskClaimable(const protocol::BattlePassInfoSC& pass, const protocol::BattlePassTaskInfo& group,
                   const protocol::TaskData& t) {
  const int32_t goal = GoalOf(t);
  return t.state == 0 && goal >= 1 && t.progress >= goal && group.missionDate <= pass.missionDate;
}

// A free level's reward, a bought pass's level reward or a finished task of
// an open stage waits to be claimed.
bool PassHasSomethingToClaim(const protocol::BattlePassInfoSC& pass) {
  auto due = [](const std::vector<protocol::BattlePassReward>& track) {
    return std::any_of(track.begin(), track.end(),
                       [](const protocol::BattlePassReward& r) { return r.state == 1 && r.item && r.item->itemId != 0; });
  };
  if (pass.info && (due(pass.info->rewards) || (pass.info->isBuyPass && due(pass.info->passRewards)))) return true;
  for (const protocol::BattlePassTaskInfo& group : pass.taskInfos)
    for (const protocol::TaskData& t : group.tasks)
      if (TaskClaimable(pass, group, t)) return true;
  return false;
}

const protocol::MallPageModel* PassGoods(const DevSignInPassState& s, int32_t goodsId) {
  auto it = std::find_if(s.passGoods.begin(), s.passGoods.end(),
                         [goodsId](const protocol::MallPageModel& g) { return g.mallGoodsId == goodsId; });
  return it == s.passGoods.end() ? nullptr : &*it;
}

}  // namespace

std::map<int32_t, std::vector<protocol::ItemMsg>> DevSignInPassState::SampleGiftItems() {
  // The sample activity table's tiers 1 to 3 and their drops: gold and a potion.
  constexpr int32_t kDevGold = 100000001, kPotion = 40001;
  std::map<int32_t, std::vector<protocol::ItemMsg>> out;
  for (int32_t tier : {1, 2, 3}) out[tier] = {DevItem(kDevGold, 200 * tier), DevItem(kPotion, 1)};
  return out;
}

int32_t DevGiftSecondsLeft(const DevSignInPassState& s, int64_t nowMs) {
  const int64_t leftMs = int64_t{s.giftSecondsLeft} * 1000 - std::max<int64_t>(0, nowMs - s.giftSetAtMs);
  return leftMs <= 0 ? 0 : static_cast<int32_t>((leftMs + 999) / 1000);
}

void DevGiftResume(DevSignInPassState& s, int64_t nowMs) {
  if (s.giftSeenAtMs >= 0) s.giftSecondsLeft = DevGiftSecondsLeft(s, s.giftSeenAtMs);
  s.giftSetAtMs = nowMs;
  s.giftSeenAtMs = nowMs;
}

namespace {

// Every reward of a level reached opens (a collected one stays collected);
// the pass track's open only once the pass is bought.
void OpenReachedRewards(protocol::BattlePassInfo& info) {
  auto open = [&info](std::vector<protocol::BattlePassReward>& track) {
    for (protocol::BattlePassReward& r : track)
      if (r.level <= info.level && r.state != 1 && r.state != 2 && r.item && r.item->itemId != 0) r.state = 1;
  };
  open(info.rewards);
  if (info.isBuyPass) open(info.passRewards);
}

// Experience-shop goods bring the pass levels their drop names (the item
// the card shows).
void RaisePassLevels(const DevServer& server, protocol::BattlePassInfoSC& pass, int32_t dropId) {
  if (!pass.info) return;
  int32_t levels = 0;
  for (const protocol::ItemMsg& i : DevDropItems(server.creatureTables().items.get(), dropId))
    if (i.itemId == kDevPassLevel) levels += i.itemCount;
  if (levels <= 0) return;
  protocol::BattlePassInfo& info = *pass.info;
  info.level += levels;
  if (pass.maxLevel > 0) info.level = std::min(info.level, pass.maxLevel);
  OpenReachedRewards(info);
}

// Credits an unpaid pass order of the account: queues 252073 when a pass-shop
// goods marks the pass bought, and 1804. Needs the server's lock.
bool CreditPassOrderLocked(DevServer& server, DevAccount& acc, int64_t orderId) {
  if (!acc.signInPass.passOrders.count(orderId)) return false;
  DevOrder& order = acc.shop.orders[orderId];
  const protocol::MallPageModel* goods = PassGoods(acc.signInPass, order.goodsId);
  if (order.paid || !goods) return false;
  order.paid = true;
  // Only the pass itself is announced as bought; a bought level shows in
  // the pass the window asks for again.
  if (goods->costType == 9 && acc.signInPass.pass.info) {
    acc.signInPass.pass.info->isBuyPass = true;
    OpenReachedRewards(*acc.signInPass.pass.info);
    protocol::BattlePassStateSC state;
    state.isBuyPass = true;
    server.QueuePush(acc.account, Frame(kPassState, state));
  }
  if (goods->costType == 10) RaisePassLevels(server, acc.signInPass.pass, goods->dropId);
  protocol::OrderFinishSC finished;
  finished.orderId = orderId;
  finished.goodsId = order.goodsId;
  server.QueuePush(acc.account, Frame(kOrderDone, finished));
  return true;
}

}  // namespace

void InstallDevSignInPass(DevServer& server) {
  // The city asks for the sign-in state on arrival; the pass's red dot
  // (252074, a push) rides on that answer while the pass is open.
  server.SetHandler(kSignIn, [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    protocol::GetLoginCountSC msg;
    msg.loginCount = acc.signInPass.loginCount;
    msg.getState = acc.signInPass.getState;
    std::vector<ScriptFrame> frames = {Frame(kSignIn, msg)};
    if (acc.signInPass.pass.info) {
      protocol::BattlePassRedPointSC dot;
      dot.show = PassHasSomethingToClaim(acc.signInPass.pass);
      frames.push_back(Frame(kPassDot, dot));
    }
    return ScriptReply::Frames(std::move(frames));
  });
  server.SetHandler(kSignInClaim, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    DevSignInPassState& s = acc.signInPass;
    const size_t day = static_cast<size_t>(s.loginCount);
    if (day < 1 || day > s.days.size()) return Refuse(req.id, "There is no reward today.");
    const DevSignInDay& today = s.days[day - 1];
    if (s.getState >= 2 || (s.getState == 1 && today.vipNeed == 0)) return Refuse(req.id, "Today's reward is taken.");
    const bool vipEnough = today.vipNeed > 0 && acc.vipLv >= today.vipNeed;
    if (s.getState == 1 && !vipEnough) return Refuse(req.id, "Your VIP level is too low.");
    s.getState = s.getState == 0 && today.vipNeed > 0 && !vipEnough ? 1 : 2;
    protocol::GetLoginAwardSC msg;
    msg.itemList = today.items;
    msg.getState = s.getState;
    // The backpack change brings the reward to the trainer's counts.
    return server.Reply(acc, Frame(kSignInClaim, msg), {BackpackChange(acc.game, today.items)});
  });

  server.SetHandler(kGiftInfo, [](DevServer& server, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(kGiftInfo, GiftInfo(acc.signInPass, server.NowMsLocked())));
  });
  server.SetHandler(kGiftClaim, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    DevSignInPassState& s = acc.signInPass;
    protocol::GetOnlineGiftCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    if (s.giftCurrent >= s.giftTiers.size() || s.giftTiers[s.giftCurrent] != ask.progress)
      return Refuse(req.id, "That gift is not the current one.");
    const int64_t now = server.NowMsLocked();
    if (DevGiftSecondsLeft(s, now) > 0) return Refuse(req.id, "The gift is not ready yet.");
    const int32_t claimed = s.giftTiers[s.giftCurrent];
    ++s.giftCurrent;
    if (s.giftCurrent < s.giftTiers.size()) {
      auto it = s.giftSecondsOf.find(s.giftTiers[s.giftCurrent]);
      s.giftSecondsLeft = it == s.giftSecondsOf.end() ? 600 : it->second;
      s.giftSetAtMs = now;
    }
    protocol::GetOnlineGiftSC msg;
    std::vector<ScriptFrame> data;
    if (auto items = s.giftItemsOf.find(claimed); items != s.giftItemsOf.end() && !items->second.empty()) {
      msg.award = items->second;
      data.push_back(DevCentreItemChange(acc.game, items->second));
    }
    if (auto species = s.giftCreatureOf.find(claimed); species != s.giftCreatureOf.end()) {
      const protocol::Card card = DevGiveCreature(acc.game, species->second, server.creatureTables());
      msg.cardId = card.cardId;
      data.push_back(DevNewCardsFrame({card}));
    }
    if (s.giftOmitNext) s.giftOmitNext = false;
    else msg.next.emplace(GiftInfo(s, now));
    return server.Reply(acc, Frame(kGiftClaim, msg), std::move(data));
  });

  server.SetHandler(kPassInfo, [](DevServer&, DevAccount& acc, const ReceivedRequest&) {
    return One(Frame(kPassInfo, acc.signInPass.pass));
  });
  server.SetHandler(kPassClaim, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::BattlePassInfoSC& pass = acc.signInPass.pass;
    if (!pass.info) return Refuse(req.id, "The pass is not open.");
    std::vector<protocol::BattlePassReward*> due;
    auto claim = [&](std::vector<protocol::BattlePassReward>& track) {
      for (protocol::BattlePassReward& r : track)
        if (r.state == 1) due.push_back(&r);
    };
    claim(pass.info->rewards);
    if (pass.info->isBuyPass) claim(pass.info->passRewards);
    if (due.empty()) return Refuse(req.id, "Nothing to claim yet.");
    // One change entry per item, its rewards summed (two levels' potions are
    // one gain of four).
    std::vector<protocol::ItemMsg> items;
    for (protocol::BattlePassReward* r : due) {
      r->state = 2;
      if (!r->item) continue;
      auto same = std::find_if(items.begin(), items.end(),
                               [r](const protocol::ItemMsg& i) { return i.itemId == r->item->itemId; });
      if (same == items.end()) items.push_back(*r->item);
      else same->itemCount += r->item->itemCount;
    }
    // The rewards come as a backpack change, which the client tells as gains.
    if (items.empty()) return One(ScriptFrame::Ok(req.id));
    return ScriptReply::Frames({BackpackChange(acc.game, items), ScriptFrame::Ok(req.id)});
  });
  server.SetHandler(kPassMall, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::BattlePassMallInfoCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    if (ask.costType != 9 && ask.costType != 10) return Refuse(req.id, "No such shop.");
    protocol::BattlePassMallInfoSC msg;
    for (const protocol::MallPageModel& g : acc.signInPass.passGoods)
      if (g.costType == ask.costType) msg.pageList.push_back(g);
    return One(Frame(kPassMall, msg));
  });
  server.SetHandler(kCompleteTask, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::CompleteTaskCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req.id, "bad request");
    protocol::BattlePassInfoSC& pass = acc.signInPass.pass;
    for (protocol::BattlePassTaskInfo& group : pass.taskInfos)
      for (protocol::TaskData& t : group.tasks) {
        if (t.id != ask.id) continue;
        if (!TaskClaimable(pass, group, t)) return Refuse(req.id, "The task cannot be claimed.");
        t.state = 1;
        if (pass.info && t.item && !t.item->rewardItems.empty()) pass.info->exp += t.item->rewardItems[0].itemCount;
        return One(Frame(kCompleteTask, protocol::CompleteTaskSC{}));
      }
    return Refuse(req.id, "No such task.");
  });

  // Pass goods are ordered here; the shop's own goods go on to its handler.
  DevServer::Handler shopOrder = server.HandlerOf(kOrder);
  server.SetHandler(kOrder, [shopOrder](DevServer& s, DevAccount& acc, const ReceivedRequest& req) {
    protocol::CreateOrderCS ask;
    if (protocol::Decode(req.body, ask) && PassGoods(acc.signInPass, ask.goodsId)) {
      protocol::CreateOrderSC order;
      order.orderId = acc.shop.nextOrderId++;
      order.ext = "pay-data-" + std::to_string(order.orderId);
      acc.shop.orders[order.orderId] =
          DevOrder{ask.goodsId, false, PassGoods(acc.signInPass, ask.goodsId)->costCount, DevPurchaseKind::kPass};
      acc.signInPass.passOrders.insert(order.orderId);
      return One(Frame(kOrder, order));
    }
    return shopOrder ? shopOrder(s, acc, req) : Refuse(req.id, "No such goods.");
  });
  // The channel's confirmation of those orders (DevServer::CompletePayment).
  server.AddPaidGoods([](DevServer& s, DevAccount& acc, int64_t orderId, int32_t) {
    return CreditPassOrderLocked(s, acc, orderId);
  });
}

void UseDevSignInDays(DevServer& server, const std::vector<DevSignInDay>& days) {
  if (days.empty()) return;
  server.Locked([&] {
    for (auto& [name, acc] : server.AccountsLocked())
      if (acc.signInPass.days.empty()) acc.signInPass.days = days;
  });
}

bool CompletePassOrder(DevServer& server, int64_t orderId) {
  bool done = false;
  server.Locked([&] {
    for (auto& [name, acc] : server.AccountsLocked())
      if (acc.signInPass.passOrders.count(orderId)) {
        done = CreditPassOrderLocked(server, acc, orderId);
        return;
      }
  });
  return done;
}

}  // namespace testkit
