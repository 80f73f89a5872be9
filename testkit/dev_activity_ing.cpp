// The dev server's ongoing-activity requests: the list after the login data
// (6502), the states (6506), tier claims (6505: refused unless claimable; an
// accepted one pushes the new state 6503, and a creature tier the creature
// 1401), the fund (6509: refused without its diamonds) and points exchanges
// (7160: refused below the price or past the limit; answers the balance).
#include "testkit/dev_activity_ing.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "client/protocol/codec.h"
#include "testkit/dev_centre.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"

namespace testkit {

namespace {

constexpr int32_t E_READ_PLAYER_ALL_DATA_1005 = 1005;
constexpr int32_t E_LIST_6502 = 6502;
constexpr int32_t E_UPDATE_6503 = 6503;
constexpr int32_t E_CLAIM_6505 = 6505;
constexpr int32_t E_STATES_6506 = 6506;
constexpr int32_t E_FUND_6509 = 6509;
constexpr int32_t E_EXCHANGE_7160 = 7160;
constexpr int32_t kLadderCreatureCard = 101001;  // the Emberkit card: the ladder's first tier brings one

// The first match wins if an id is listed twice. The pointer leads into the list's own vector, so
// it holds only until that vector is changed.
const protocol::Activity* ActivityOf(const DevActivityIngState& s, int32_t id) {
  for (const protocol::Activity& a : s.list.activityList)
    if (a.activityId == id) return &a;
  return nullptr;
}

// Takes the states message rather than the account's state, so the claim handler can look up the
// same id both in the stored states and in the freshly answered copy.
protocol::ActivityState* StateOf(protocol::GetActivityStateSC& states, int32_t id) {
  for (protocol::ActivityState& st : states.activityState)
    if (st.activityId == id) return &st;
  return nullptr;
}

protocol::ActivityState* StateOf(DevActivityIngState& s, int32_t id) { return StateOf(s.states, id); }

// Gives a writable entry and grows the list with zeros to reach it, so states may carry shorter
// lists than the activity has tiers. The reference is good until the same list grows again.
int32_t& Slot(std::vector<int32_t>& list, size_t i) {
  if (list.size() <= i) list.resize(i + 1, 0);
  return list[i];
}

// The reading counterpart of Slot: a missing entry counts as 0 and the list keeps its size.
int32_t Get(const std::vector<int32_t>& list, size_t i) { return i < list.size() ? list[i] : 0; }

protocol::DropItems Items(std::initializer_list<std::pair<int32_t, int32_t>> items) {
  protocol::DropItems d;
  for (auto [id, n] : items) {
    protocol::ItemMsg m;
    m.itemId = id;
    m.itemCount = n;
    d.rewardItems.push_back(m);
  }
  return d;
}

protocol::Activity Make(int32_t id, int32_t type, int32_t cls, const std::string& name, const std::string& intro) {
  protocol::Activity a;
  a.activityId = id;
  a.activityType = type;
  a.activityClass = cls;
  a.activityName = name;
  a.activityIcon = "banner_" + std::to_string(id);
  // A fixed text that stands until DevDateActivities writes the activity's own dates over it.
  a.activityDateDescription = "Moon 3 to Moon 9";
  a.timeInDay_1 = "0.0";
  a.timeInDay_2 = "0.0";
  a.timeInDay_3 = "0.0";
  a.activityIntro = intro;
  a.activityTips = "Rewards go to the backpack.";
  return a;
}

// For most kinds an award entry is 0 for not reached, 1 for claimable and 2 for claimed. Kinds 12,
// 14 and 33 hold a number of claims there instead, so a 2 means two claims left, not a finished
// tier.
protocol::ActivityState State(int32_t id, std::vector<int32_t> award, int32_t progress = 0) {
  protocol::ActivityState s;
  s.activityId = id;
  s.isOpen = true;
  s.progress = progress;
  s.awardState = std::move(award);
  return s;
}

}  // namespace

std::string DevActivityDatesText(int64_t firstDayMs, int64_t lastDayMs) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto day = [](int64_t ms) {
    // The ledger's day number is read as days since 1 January 1970, so day 0 gives "1 Jan". The
    // year is left out of the text.
    const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{DevLedger::DayOf(ms)}}};
    return std::to_string(static_cast<unsigned>(ymd.day())) + " " + kMonths[static_cast<unsigned>(ymd.month()) - 1];
  };
  return day(firstDayMs) + " to " + day(lastDayMs);
}

void DevDateActivities(DevActivityIngState& s, int64_t nowMs, const std::map<int32_t, int32_t>& daysOf) {
  constexpr int32_t kDefaultDays = 14;
  // The start of the day before nowMs, so an activity without a start of its own is already
  // running.
  const int64_t yesterday = DevLedger::DayStartMs(DevLedger::DayOf(nowMs) - 1);
  for (protocol::Activity& a : s.list.activityList) {
    const auto began = s.beganMs.find(a.activityId);
    const int64_t first = began == s.beganMs.end() ? yesterday : began->second;
    const auto days = daysOf.find(a.activityId);
    // Both ends count as days of the activity, hence the minus one: 14 days from 2 Jan end on 15
    // Jan. The product is taken in 64 bits because 25 days in milliseconds no longer fit in 32.
    const int64_t last = first + int64_t{(days == daysOf.end() ? kDefaultDays : days->second) - 1} * kDevDayMs;
    a.activityDateDescription = DevActivityDatesText(first, last);
  }
}

DevActivityIngState SampleActivityIng() {
  DevActivityIngState s;
  auto tiers = [](protocol::Activity& a, std::vector<int32_t> req) {
    a.rewardRequire = req;
    // Tier i gives i + 1 of the same item, so the third tier gives three and a claim's reward
    // shows which tier it came from.
    for (size_t i = 0; i < req.size(); ++i) a.rewardDrops.push_back(Items({{100001, static_cast<int32_t>(i) + 1}}));
  };
  protocol::Activity level = Make(510001, 1, 0, "Climb the Ladder",
                                  "Recharge crystals while the event runs: each total reached brings its reward.");
  tiers(level, {100, 300, 600});
  // This has to follow tiers(), which creates the drop entry it adds to. The first tier then holds
  // one plain item and one creature card, which takes a claim through both reward paths of 6505.
  level.rewardDrops[0].rewardItems.push_back(Items({{kLadderCreatureCard, 1}}).rewardItems.front());
  protocol::Activity card = Make(510002, 8, 0, "Moonlit Card",
                                 "Hold a month card and collect its crystals here each day.");
  // Its panel shows the sample month card's day of crystals, which its claim gives.
  card.activitySpeArgs = 950011;
  card.rewardDrops.push_back(Items({{100000002, 100}}));
  protocol::Activity daily = Make(510003, 12, 0, "Daily Top-up",
                                  "Recharge in a day to collect that day's rewards, as many times as each row allows.");
  tiers(daily, {1, 2});
  // For this kind the texts are also figures: DevActivityStates parses them as the cents that earn
  // one claim of each tier, so they must stay plain numbers.
  daily.requireText = {"600", "3000"};
  protocol::Activity counts = Make(510004, 14, 0, "Repeat Rewards",
                                   "Each reward here comes again, as many times as its row counts.");
  tiers(counts, {1, 2});
  protocol::Activity ranks = Make(510005, 15, 0, "Tidewarden Ranks",
                                  "The best-placed trainers are rewarded by their place when the event ends.");
  tiers(ranks, {1, 3, 10});
  protocol::Activity fund = Make(510006, 22, 0, "Growth Fund",
                                 "Buy the fund once, then collect each row's reward on reaching its level.");
  tiers(fund, {10, 20});
  fund.requireText = {"Reach level 10", "Reach level 20"};
  // A purchase charges the state's fundPrice and does not read this field; both are 1000 here.
  fund.activitySpeArgs = 1000;
  protocol::Activity loop = Make(510007, 33, 0, "Crystal Loop",
                                 "Every round of recharged crystals brings each row's reward again.");
  tiers(loop, {100, 300, 600});
  loop.activitySpeArgs = 5;
  protocol::Activity points = Make(510008, 39, 0, "Point Bazaar",
                                   "Spend the event's points on the goods listed while they last.");
  tiers(points, {50, 120});
  protocol::Activity dragon = Make(510009, 2, 0, "Dragon Raid Week",
                                   "Take on the dragon raid as often as you like this week.");
  protocol::Activity recharge = Make(520001, 5, 1, "Recharge Days",
                                     "Recharge on different days: each count of days reached brings its reward.");
  tiers(recharge, {1, 3});
  // The list takes copies, so changes to an activity must come before this line.
  s.list.activityList = {level, card, daily, counts, ranks, fund, loop, points, dragon, recharge};

  auto st = [&](protocol::ActivityState x) { s.states.activityState.push_back(std::move(x)); };
  st(State(510001, {1, 0, 0}, 250));
  st(State(510002, {0}));
  protocol::ActivityState d = State(510003, {2, 0});
  // The first tier allows 3 claims with 1 taken, so its 2 waiting claims can still be made. The
  // second allows 1 and has used it, so it stays refused for the day.
  d.awardTimesLimit = {3, 1};
  d.hasaAwardTimes = {1, 1};
  st(d);
  protocol::ActivityState repeat = State(510004, {1, -1});
  repeat.awardTimesLimit = {3, 2};
  st(repeat);
  st(State(510005, {0, 0, 0}));
  // StatesOf replaces this progress with the trainer's level and works out the unclaimed tiers
  // again, so these figures do not reach the client through 6506.
  st(State(510006, {1, 0}, 12));
  protocol::ActivityState l = State(510007, {1, 0, 0}, 750);
  l.ext = 3;
  st(l);
  protocol::ActivityState p = State(510008, {0, 0});
  p.awardTimesLimit = {2, 1};
  p.hasaAwardTimes = {0, 0};
  // For the points kind ext is the balance: 60 buys the first reward at 50 and leaves 10, while
  // the second at 120 is refused.
  p.ext = 60;
  st(p);
  st(State(510009, {0}));
  st(State(520001, {1, 0}, 2));
  return s;
}

namespace {

// Threshold t's passes between two totals of a loop whose cycle is the last threshold.
int64_t LoopPasses(int64_t from, int64_t to, int32_t threshold, int32_t cycle) {
  // A threshold of zero or less has no passes, and a cycle of zero would divide by zero below.
  if (threshold <= 0 || cycle <= 0) return 0;
  // A threshold is passed once on reaching it and again after each full cycle. With threshold 100
  // and cycle 600, a total of 250 has passed it once and 750 twice, so going from 250 to 750 gives
  // one new claim.
  auto reached = [&](int64_t total) { return total < threshold ? 0 : (total - threshold) / cycle + 1; };
  return reached(to) - reached(from);
}

// Text that does not start with a number, or one too large for an int, gives 0, which the caller
// takes as a tier that earns nothing.
int32_t Cents(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

protocol::GetActivityStateSC DevActivityStates(const DevActivityIngState& s, const DevLedger& ledger, int64_t nowMs) {
  // Works on a copy. The ledger's totals are added to the stored progress at each call, so writing
  // the result back would count the same purchases again the next time.
  protocol::GetActivityStateSC out = s.states;
  for (protocol::ActivityState& state : out.activityState) {
    const protocol::Activity* a = ActivityOf(s, state.activityId);
    // A closed activity, or a state whose activity is not listed, is answered just as stored.
    if (!a || !state.isOpen) continue;
    const auto began = s.beganMs.find(a->activityId);
    const int64_t since = began == s.beganMs.end() ? DevLedger::kAlways : began->second;
    const int32_t kind = a->activityType;
    const std::vector<int32_t>& req = a->rewardRequire;
    if (kind == 1 || kind == 5) {
      state.progress += static_cast<int32_t>(kind == 1 ? ledger.RechargedCrystals(since) : ledger.Days(since, 1));
      // Only tiers still at 0 are raised, so a claimed tier (2) does not become claimable again
      // while the progress stays above its threshold.
      for (size_t t = 0; t < req.size(); ++t)
        if (req[t] > 0 && state.progress >= req[t] && Get(state.awardState, t) == 0) Slot(state.awardState, t) = 1;
    } else if (kind == 33) {
      // Kept before the ledger's crystals are added: the stored tiers already account for passes
      // up to this total, so only those beyond it may be added.
      const int64_t before = state.progress;
      state.progress += static_cast<int32_t>(ledger.RechargedCrystals(since));
      // The last positive threshold is the length of a round: 600 for thresholds of 100, 300 and
      // 600.
      int32_t cycle = 0;
      for (int32_t r : req)
        if (r > 0) cycle = r;
      // Adds to the stored count, which may be below zero because claims are taken off it while
      // the passes are counted anew each time. With two passes earned and one claimed, -1 + 2
      // leaves one.
      for (size_t t = 0; t < req.size(); ++t)
        Slot(state.awardState, t) += static_cast<int32_t>(LoopPasses(before, state.progress, req[t], cycle));
    } else if (kind == 12) {
      // Each time the day's money (as the tier's text shows it) holds a
      // tier's amount earns a claim, up to the tier's limit for the day.
      const int64_t today = DevLedger::DayOf(nowMs);
      const int64_t cents = ledger.CentsOnDay(today);
      // Set rather than added to: the progress is the money of this day alone.
      state.progress = static_cast<int32_t>(cents);
      // The stored claims belong to an earlier day, so the copy starts from zero. The stored lists
      // are cleared by the day's first accepted claim, not here.
      if (const auto day = s.claimsDay.find(a->activityId); day != s.claimsDay.end() && day->second != today) {
        state.awardState.assign(state.awardState.size(), 0);
        state.hasaAwardTimes.assign(state.hasaAwardTimes.size(), 0);
      }
      // A tier needs both a requirement and a text, so the shorter list sets the end.
      for (size_t t = 0; t < req.size() && t < a->requireText.size(); ++t) {
        const int32_t each = Cents(a->requireText[t]);
        if (req[t] <= 0 || each <= 0) continue;
        // With 600 cents a claim, a limit of 3 and 1500 cents today, this is 2; one claim already
        // made is stored as -1 and leaves 1. A tier without a limit entry has limit 0 and earns
        // nothing.
        const int64_t earned = std::min<int64_t>(Get(state.awardTimesLimit, t), cents / each);
        Slot(state.awardState, t) = static_cast<int32_t>(std::max<int64_t>(0, Get(state.awardState, t) + earned));
      }
    }
  }
  return out;
}

namespace {

constexpr const char* kFundNotBought = "Buy the fund and collect as you grow.";

// The states as answered to the trainer: besides the recharge activities'
// figures, a fund's progress is the trainer's level, and only a bought fund
// has its reached tiers to claim.
protocol::GetActivityStateSC StatesOf(const DevAccount& acc, int64_t nowMs) {
  protocol::GetActivityStateSC out = DevActivityStates(acc.activityIng, acc.shop.ledger, nowMs);
  for (protocol::ActivityState& state : out.activityState) {
    const protocol::Activity* a = ActivityOf(acc.activityIng, state.activityId);
    if (!a || a->activityType != 22) continue;
    state.progress = acc.level;
    for (size_t t = 0; t < a->rewardRequire.size(); ++t) {
      int32_t& tier = Slot(state.awardState, t);
      // A claimed tier stays at 2, and the others are worked out afresh from the level. At level
      // 12 with tiers at 10 and 20, a bought fund shows 1 and 0, and an unbought one shows 0 and
      // 0.
      if (tier != 2) tier = state.ext != 0 && a->rewardRequire[t] > 0 && acc.level >= a->rewardRequire[t] ? 1 : 0;
    }
  }
  return out;
}

}  // namespace

void InstallDevActivityIng(DevServer& server) {
  // The list rides on the login data's reply, after what it already brings.
  DevServer::Handler login = server.HandlerOf(E_READ_PLAYER_ALL_DATA_1005);
  // The earlier login handler is copied into this one and called from it, so it must be installed
  // before this function runs.
  server.SetHandler(E_READ_PLAYER_ALL_DATA_1005, [login](DevServer& srv, DevAccount& acc, const ReceivedRequest& req) {
    // With no earlier login handler, a plain acknowledgement takes its place and the list can
    // still follow it.
    ScriptReply reply = login ? login(srv, acc, req) : ScriptReply::Frames({ScriptFrame::Ok(req.id)});
    if (!acc.activityIng.list.activityList.empty())
      reply.frames.push_back(Frame(E_LIST_6502, acc.activityIng.list));
    return reply;
  });
  server.SetHandler(E_STATES_6506, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    return ScriptReply::Frames({Frame(req.id, StatesOf(acc, server.DateMsLocked()))});
  });
  server.SetHandler(E_CLAIM_6505, [](DevServer& server, DevAccount& acc, const ReceivedRequest& req) {
    protocol::GetActivityAwardCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    DevActivityIngState& ing = acc.activityIng;
    const protocol::Activity* activity = ActivityOf(ing, ask.activityId);
    protocol::ActivityState* state = StateOf(ing, ask.activityId);
    // The index counts from 1. Its upper bound also limits how far Slot can grow the stored lists
    // for an index the activity has no tier for.
    if (!activity || !state || !state->isOpen || ask.awardIndex < 1 || ask.awardIndex > 20)
      return Refuse(req, "This activity has ended.");
    const size_t t = static_cast<size_t>(ask.awardIndex - 1);
    // Claimed on the answered state; the stored one keeps the claims made.
    protocol::GetActivityStateSC answered = StatesOf(acc, server.DateMsLocked());
    // The answered states are a copy of the stored ones with the same ids, so a state found there
    // is found here too. The pointer leads into `answered`, which must outlive its use below.
    protocol::ActivityState* shown = StateOf(answered, ask.activityId);
    const int32_t award = Get(shown->awardState, t);
    const int32_t kind = activity->activityType;
    // Checked ahead of the general test, since an unbought fund has no claimable tier and would
    // otherwise get the less helpful refusal.
    if (kind == 22 && shown->ext == 0) return Refuse(req, kFundNotBought);
    bool claimable = award == 1;
    // The day's limit is compared with the claims taken as well, because waiting claims alone do
    // not show how many are still allowed.
    if (kind == 12) claimable = award >= 1 && Get(shown->awardTimesLimit, t) - Get(shown->hasaAwardTimes, t) >= 1;
    if (kind == 14 || kind == 33) claimable = award >= 1;
    if (!claimable) return Refuse(req, "Nothing to claim here yet.");
    if (kind == 12) {
      const int64_t today = DevLedger::DayOf(server.DateMsLocked());
      // The stored lists must be cleared before the day is stamped and the claim booked. Otherwise
      // an earlier day's claims would pass for today's and lower what today's money earns.
      if (const auto day = ing.claimsDay.find(ask.activityId); day != ing.claimsDay.end() && day->second != today) {
        state->awardState.assign(state->awardState.size(), 0);
        state->hasaAwardTimes.assign(state->hasaAwardTimes.size(), 0);
      }
      ing.claimsDay[ask.activityId] = today;
    }
    // The claim is booked twice: in the stored state, so that later answers take it into account,
    // and in the answered copy, which goes out in the update. The stored count may fall below zero
    // while the copy shows what is left.
    for (protocol::ActivityState* st : {state, shown}) {
      if (kind == 12) {
        Slot(st->awardState, t) -= 1;
        Slot(st->hasaAwardTimes, t) += 1;
      } else if (kind == 14 || kind == 33) {
        Slot(st->awardState, t) -= 1;
      } else {
        // Written even where the stored entry is still 0, since reaching a tier is worked out in
        // the copy alone; the stored 2 is what stops a second claim.
        Slot(st->awardState, t) = 2;
      }
    }
    protocol::UpdateActivityStateSC update;
    // Taken after the claim is booked, so the client sees the tier's state as it now stands.
    update.activityState.emplace(*shown);
    std::vector<ScriptFrame> frames = {ScriptFrame::Ok(req.id), Frame(E_UPDATE_6503, update)};
    // The tier's items come as a backpack change, which the client tells as
    // gains; a creature card among them comes as the creature itself.
    std::vector<protocol::ItemMsg> items;
    std::vector<protocol::Card> creatures;
    // A tier without a drop entry is still claimed; the reply then has just the acknowledgement
    // and the new state.
    if (t < activity->rewardDrops.size())
      for (const protocol::ItemMsg& i : activity->rewardDrops[t].rewardItems) {
        const auto card = server.itemRules().creatureItems.find(i.itemId);
        if (card == server.itemRules().creatureItems.end()) items.push_back(i);
        else
          for (int32_t n = 0; n < std::max(1, i.itemCount); ++n)
            creatures.push_back(DevGiveCreature(acc.game, card->second, server.creatureTables()));
      }
    if (!items.empty()) frames.push_back(BackpackChange(acc.game, items));
    if (!creatures.empty()) frames.push_back(DevNewCardsFrame(creatures));
    return ScriptReply::Frames(std::move(frames));
  });
  server.SetHandler(E_FUND_6509, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::ActivityExtActionCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    protocol::ActivityState* state = StateOf(acc.activityIng, ask.activityId);
    if (!state) return Refuse(req, "This activity has ended.");
    // For a fund ext is the mark of purchase, the same field StatesOf and the claim handler test,
    // so it can be bought once.
    if (state->ext != 0) return Refuse(req, "The fund is yours already.");
    // The payment comes before the mark, so a trainer short of crystals is refused with the fund
    // still unbought.
    std::optional<ScriptFrame> paid = DevPay(acc.game, {{kDevCrystal, acc.activityIng.fundPrice}});
    if (!paid) return Refuse(req, DevShortOf(kDevCrystal));
    state->ext = 1;
    return ScriptReply::Frames({ScriptFrame::Ok(req.id), std::move(*paid)});
  });
  server.SetHandler(E_EXCHANGE_7160, [](DevServer&, DevAccount& acc, const ReceivedRequest& req) {
    protocol::IntegrationExchangeCS ask;
    if (!protocol::Decode(req.body, ask)) return Refuse(req, "bad request");
    const protocol::Activity* activity = ActivityOf(acc.activityIng, ask.activityId);
    protocol::ActivityState* state = StateOf(acc.activityIng, ask.activityId);
    if (!activity || !state || ask.awardIndex < 1) return Refuse(req, "This activity has ended.");
    const size_t t = static_cast<size_t>(ask.awardIndex - 1);
    // An index past the last reward gives price 0 and is refused below, as is a reward listed
    // without a positive price.
    const int32_t price = t < activity->rewardRequire.size() ? activity->rewardRequire[t] : 0;
    if (price <= 0) return Refuse(req, "No such reward.");
    // A reward with no limit entry reads as limit 0 and cannot be exchanged.
    if (Get(state->awardTimesLimit, t) - Get(state->hasaAwardTimes, t) < 1) return Refuse(req, "No exchanges left.");
    if (state->ext < price) return Refuse(req, "Not enough points.");
    // All refusals lie above, so points and count change together or not at all.
    state->ext -= price;
    Slot(state->hasaAwardTimes, t) += 1;
    protocol::IntegrationExchangeSC reply;
    reply.activityId = ask.activityId;
    // The balance after the price is taken, not the amount spent.
    reply.integration = state->ext;
    return ScriptReply::Frames({Frame(req.id, reply)});
  });
}

}  // namespace testkit
