#include "testkit/dev_stock_accounts.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "testkit/dev_creature_stats.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_world.h"

namespace testkit {

namespace {

constexpr int32_t kSatchel = 880101;  // a server chest
constexpr int32_t kFigurine = 101600001;  // the shining exchange's currencies
// The sample creature table's species (fire line, water, grass, electric, normal).
constexpr int32_t kSpecies[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007};
constexpr int32_t kMegaLevelSpecies = 1003;  // the one with mega levels
constexpr int32_t kMegaGrowItem = 150001;    // what its mega levels feed on
constexpr int32_t kTrainerManual = 190001;   // raises a trainer talent
constexpr int32_t kOverdriveCore = 100400001;  // raises a special skill a grade
constexpr int32_t kBlessingShard = 100400002;  // changes a special skill's blessing
constexpr int32_t kAnyStatPoints = 100000026;  // effort points for any stat
constexpr int32_t kEffortCrystal = 100000027, kResetFeather = 100000028;
constexpr int32_t kStarShard = 120001;  // raises a creature's stars
constexpr int32_t kBronzeClaw = 300011;  // his leader's first quality-up equipment
constexpr int32_t kCinderFistMachine = 30003;  // teaches his fire line a study move
constexpr int32_t kBoulderDrop = 400100062;    // his leader's given-up move

// Its skills and health come from the tables once the server has read them
// (SettleDevStockCreatures).
protocol::Card Creature(int64_t serial, int32_t species, int32_t level) {
  protocol::Card card = DevCreatureCard(species, level);
  card.id = serial;
  card.star = 1 + level / 20;
  card.quality = 1 + level / 15;
  card.hp = 1;
  card.gender = serial % 2 == 0 ? 1 : 2;
  if (species == kMegaLevelSpecies) card.megaInfo.emplace_back().megaLevel = 1;
  return card;
}

// The sample main chain handed in up to quest `last`, the quest after it
// running (none past the chain's end, quest 7), each with its row's count.
void StoryHandedInTo(DevAccount& a, int32_t last) {
  static constexpr int32_t kTargets[] = {1, 1, 3, 1, 8, 1, 3};
  std::erase_if(a.tasks.tasks, [](const protocol::TaskData& t) { return t.type == 1; });
  std::vector<protocol::TaskData> story;
  for (int32_t quest = 1; quest <= std::min<int32_t>(last + 1, std::size(kTargets)); ++quest) {
    const int32_t target = kTargets[quest - 1];
    const bool done = quest <= last;
    story.push_back(DevTask(1000 + quest, 1, quest, done ? target : 0, target, done ? 1 : 0));
  }
  a.tasks.tasks.insert(a.tasks.tasks.begin(), story.begin(), story.end());
}

// The same creatures stand in every team the account keeps: adventure (1),
// real-time (3), gym (5), league (7) and royal (12).
void SameTeamEverywhere(DevGameState& g, const std::string& team) {
  for (int32_t type : {1, 3, 5, 7, 12}) {
    protocol::Formation& f = g.formations.emplace_back();
    f.type = type;
    f.info = team;
  }
}

// A trainer's creatures of the sample species, their serials from `serial`,
// and the first three in every team.
void Creatures(DevGameState& g, int64_t serial, std::initializer_list<std::pair<int32_t, int32_t>> speciesAndLevel) {
  std::string team;
  int placed = 0;
  for (auto [species, level] : speciesAndLevel) {
    if (placed++ < 3) team += std::to_string(serial) + ",";
    g.creatures.push_back(Creature(serial++, species, level));
  }
  for (int i = std::min(placed, 3); i < 6; ++i) team += "0,";
  team.pop_back();
  g.nextInstanceId = serial + 1000;
  SameTeamEverywhere(g, team);
}

// Lures for the hunting zone, of each kind.
void Lures(DevGameState& g, int32_t faint, int32_t steady, int32_t keen) {
  g.backpack.push_back(DevItem(100900001, faint));
  g.backpack.push_back(DevItem(100900002, steady));
  g.backpack.push_back(DevItem(100900003, keen));
}

// The creature centre by the sample tables: the storage tiers (vxStore),
// the training levels' rates and raise prices (trainingSys) with the slots'
// unlock prices (trainingUnitUnlockCondition), the reset levels' prices
// (ElfCenter) and what a reset returns per level above 1; slots 1 and 2
// open, 3 and 4 locked. Which species he has seen are his creatures' kinds.
void SampleCentre(DevAccount& a) {
  DevCentreState& c = a.centre;
  c.tiers = {{30, 0, 0}, {40, 20000, 50}, {50, 50000, 100}, {60, 100000, 200}};
  c.expPerSecond = {1, 2, 3, 5, 8};
  c.raiseCost = {0, 5000, 12000, 25000, 50000};
  c.unlockCost = {{3, 100}, {4, 300}};
  for (int32_t slot = 1; slot <= 4; ++slot) {
    protocol::TrainingItem& t = c.trainings.emplace_back();
    t.itemId = slot;
    t.level = slot <= 2 ? 1 : 0;
  }
  c.resetPrice = {{1, 0}, {2, 100}, {3, 300}};
  c.resetGivesPerLevel = {{1, {DevItem(kDevGold, 50)}},
                          {2, {DevItem(kDevGold, 80)}},
                          {3, {DevItem(kDevGold, 100), DevItem(kDevPotion, 1)}}};
  DevRegisterHeldSpecies(c, a.game);
}

protocol::SendTaskInfo Dispatch(int32_t taskId, int32_t index, int32_t state, int64_t remainTime) {
  protocol::SendTaskInfo t;
  t.sendTaskId = taskId;
  t.index = index;
  t.state = state;
  t.remainTime = remainTime;
  t.disappearTime = 0;
  return t;
}

protocol::staticExchangeItem Offer(int32_t type, int32_t energy, std::vector<int32_t> cards) {
  protocol::staticExchangeItem o;
  o.type = type;
  o.staticChangeEnergy = energy;
  o.targetId = cards.empty() ? 0 : cards.front();
  o.cardIds = std::move(cards);
  return o;
}

// Two creatures of `source` at least at `level`, quality 2 and two stars, for
// `target`: the first price in `firstCurrency`, the second in the other one.
protocol::BlinkExchangeItem Blink(int32_t target, int32_t source, int32_t level, int32_t firstCurrency, int32_t num1,
                                  int32_t num2) {
  protocol::BlinkExchangeItem b;
  b.blinkCardId = target;
  b.sourceCardId1 = b.sourceCardId2 = source;
  b.gradeLimit = level;
  b.qualityLimit = 2;
  b.starLimit = 2;
  b.consumeItemId1 = firstCurrency;
  b.sonsumeItemNum1 = num1;
  b.consumeItemId2 = firstCurrency == kDevCrystal ? kFigurine : kDevCrystal;
  b.sonsumeItemNum2 = num2;
  return b;
}

DevGuildMember Member(int32_t id, std::string name, int32_t position, int32_t level, int32_t contribution,
                      int64_t lastOnline) {
  DevGuildMember m;
  m.playerId = id;
  m.name = std::move(name);
  m.position = position;
  m.level = level;
  m.contribution = contribution;
  m.lastOnlineTime = lastOnline;
  m.fightingCapacity = 20000 + 400 * level;
  return m;
}

}  // namespace

protocol::Themesprite DevSampleThemeCreature(int32_t petId, int32_t status, float needNum) {
  protocol::Themesprite t;
  t.petId = petId;
  t.status = status;
  t.needNum = needNum;
  t.adImage = "cell_" + std::to_string(petId);
  t.totalNeedNum = 6480;
  t.dropItems.emplace().rewardItems.push_back(DevItem(kDevBall, petId % 10 + 1));
  return t;
}

protocol::ThemespriteInfoSC DevSampleThemeEvent(int32_t actType, std::vector<protocol::Themesprite> list) {
  protocol::ThemespriteInfoSC e;
  e.surplusTime = 90061;
  e.actType = actType;
  e.description = "Three friends from the [ffcc00]Glimmer[-] coast";
  e.themesprites = std::move(list);
  e.rechargeNum = 0;
  e.actBanner = "theme_banner";
  return e;
}

protocol::BattlePassReward DevSamplePassReward(int32_t level, int32_t itemId, int32_t state, int32_t index) {
  protocol::BattlePassReward r;
  r.level = level;
  r.index = index;
  r.item.emplace(DevItem(itemId, 2));
  r.state = state;
  return r;
}

protocol::TaskData DevSamplePassTask(int32_t id, int32_t taskId, int32_t progress, int32_t target, int32_t targetId,
                                     int32_t state, int32_t exp) {
  protocol::TaskData t;
  t.id = id;
  t.type = 7;
  t.taskId = taskId;
  t.progress = progress;
  t.state = state;
  t.target = target;
  t.targetId = targetId;
  t.item.emplace().rewardItems.push_back(DevItem(kDevGold, exp));
  return t;
}

protocol::MallPageModel DevSamplePassGoods(int32_t id, int32_t order, int32_t costType, int32_t cents, int32_t dropId) {
  protocol::MallPageModel g;
  g.mallGoodsId = id;
  g.orderId = order;
  g.displayPage = 0;
  g.titleContent = "Season goods " + std::to_string(id);
  g.bgPic = "";
  g.costType = costType;
  g.costCount = cents;
  g.dropId = dropId;
  g.isSecoundPanel = false;
  return g;
}

// Fifteen levels; the free track: item 40001 on each level but 4 (an empty
// slot), levels 1 and 2 claimable, 3 claimed; the pass track (not bought, so
// none of it open yet): a creature card on level 1 and item 80001 (not owned)
// on level 2. Stages 1, hidden, 2 (with a task whose Go leads to the kings'
// hall) and 3.
protocol::BattlePassInfoSC DevSamplePass() {
  protocol::BattlePassInfoSC pass;
  pass.missionDate = 1;
  pass.maxLevel = 15;
  pass.totalMissionDate = 3;
  pass.remainTime = 90061;
  pass.tips = "Season of Embers";
  auto& info = pass.info.emplace();
  info.isBuyPass = false;
  info.level = 3;
  info.exp = 50;
  for (int lv = 1; lv <= 15; ++lv)
    info.rewards.push_back(DevSamplePassReward(lv, lv == 4 ? 0 : kDevPotion, lv <= 2 ? 1 : lv == 3 ? 2 : 0, lv));
  info.passRewards = {DevSamplePassReward(1, 101001, 0, 1), DevSamplePassReward(2, 80001, 0, 2)};
  // Every later level but the fourth (empty on both tracks) has a pass reward too.
  constexpr int32_t kPassTrackItems[] = {110001, 100001, 100000002};
  for (int lv = 3; lv <= 15; ++lv)
    if (lv != 4) info.passRewards.push_back(DevSamplePassReward(lv, kPassTrackItems[lv % 3], 0, lv));
  auto group = [](int stage, std::vector<protocol::TaskData> tasks) {
    protocol::BattlePassTaskInfo g;
    g.missionDate = stage;
    g.tasks = std::move(tasks);
    return g;
  };
  const auto task = DevSamplePassTask;
  pass.taskInfos = {group(1, {task(12, 2, 1, 0, 5, 0, 20), task(11, 1, 2, 2, 0, 0, 30), task(13, 1, 0, 0, 0, 0, 5)}),
                    group(-1, {task(91, 1, 0, 1, 0, 0, 5)}), group(2, {task(21, 101, 3, 3, 0, 0, 40), task(22, 102, 0, 1, 0, 0, 15)}),
                    group(3, {task(31, 101, 0, 1, 0, 0, 40)})};
  return pass;
}

std::vector<protocol::ShowItemListModel> DevSampleGoldShowcase(int last) {
  std::vector<protocol::ShowItemListModel> out;
  for (int order = 1; order <= last; ++order) {
    protocol::ShowItemListModel& e = out.emplace_back();
    e.lotteryType = 1;
    e.order = order;
    e.itemId = kDevPotion + order % 7;
    e.itemCount = 1;
  }
  return out;
}

protocol::Mine DevSampleMine(int64_t id, int32_t mineId, int32_t mineralId, int32_t state, int64_t secondsLeft) {
  protocol::Mine m;
  m.id = id;
  m.mineId = mineId;
  m.mineralId = mineralId;
  m.openLv = 30;
  m.state = state;
  m.startTime = secondsLeft;
  return m;
}

protocol::MailMsg DevSampleMail(const std::string& text, int32_t recvId, int32_t type, int64_t creature) {
  protocol::MailMsg m;
  m.msgTime = 1'700'000'000'000;
  m.msgStr = text;
  m.sendID = 0;
  m.recvID = recvId;
  // Mail from the game itself still names its sender, as every mail does.
  protocol::PlayerInfo& from = m.playerInfo.ensure();
  from.name = "Vale Post";
  from.iconUrl = "0";
  m.mailType = type;
  m.liveTime = 2 * 86400 - 1;
  m.award_state = 0;
  if (type == 9) {
    protocol::Card& c = m.card.ensure();
    c.id = creature;
    c.cardId = 120001;
  } else {
    m.award_list = {DevItem(kDevPotion, 2)};
  }
  return m;
}

namespace {

protocol::TaskData WeekGoal(int32_t id, int32_t questId, int32_t progress, int32_t target) {
  protocol::TaskData t;
  t.id = id;
  t.type = 9;
  t.taskId = questId;
  t.progress = progress;
  t.target = target;
  t.item.emplace().rewardItems = {DevItem(kDevGold, 500)};
  return t;
}

protocol::TargetActivityInfoSC DevSampleWeek() {
  protocol::TargetActivityInfoSC info;
  info.name = "Week of the Ember Trail";
  info.title = "";
  info.remainTime = 5 * 86400;
  info.date = 2;
  for (int32_t d = 1; d <= 7; ++d) {
    protocol::TargetActivityTask& day = info.tasks.emplace_back();
    day.day = d;
    if (d == 1) day.tasks = {WeekGoal(1, 901, 2, 2), WeekGoal(2, 902, 1, 3), WeekGoal(3, 903, 0, 5)};
    else day.tasks = {WeekGoal(10 + d, 902, 0, 3)};
  }
  protocol::TargetActivityTopRewardInfo& gift = info.topRewardInfo.emplace();
  gift.desc = "Finish the week's goals for a rare partner.";
  gift.petId = 1001;
  gift.currentCount = 1;
  for (int32_t count : {1, 5, 10}) {
    protocol::TargetActivityReward& tier = gift.rewards.emplace_back();
    tier.count = count;
    tier.state = count == 1 ? 1 : 0;
    tier.item.emplace().rewardItems = {DevItem(kDevPotion, count)};
  }
  return info;
}


// His purchases, all of crystals, written in the ledger as the server would
// have, and the span each recharged figure counts: every window's figure is
// a sum of the same purchases. Today 1250 cents, yesterday 1250 (the ladder
// and the recharge days, from two days back: 250 crystals, two days), three
// days back 5000 (the loop, from four days back: 750 crystals), five days
// back 18500 (the week's ranking: 260 in money), a month back the rest.
void StockPurchases(DevAccount& a, int64_t nowMs) {
  constexpr int64_t kDay = kDevDayMs;
  const int64_t today = DevLedger::DayStartMs(DevLedger::DayOf(nowMs));
  for (auto [daysBack, cents] : {std::pair{30, 67600}, {5, 18500}, {3, 5000}, {1, 1250}, {0, 1250}})
    a.shop.ledger.purchases.push_back({cents, cents / 10, today - daysBack * kDay, DevPurchaseKind::kCrystals});
  a.shop.vipFloorTaken = true;  // the ledger holds every crystal bought
  a.shop.rechargeRankingSinceMs = today - 6 * kDay;
  a.offers.giftPacksSinceMs = today - 2 * kDay;
  // The luck wheel counts today's payments.
  a.shop.wheel.totalNum = 0;
  a.shop.wheel.startTime = static_cast<int32_t>(today / 1000);
  a.shop.wheel.overTime = static_cast<int32_t>(nowMs / 1000 + a.shop.wheelSecondsLeft);
}

// The recharge activities count his purchases from when each began; none
// before.
void StockActivitySpans(DevActivityIngState& s, int64_t nowMs) {
  constexpr int64_t kDay = kDevDayMs;
  const int64_t today = DevLedger::DayStartMs(DevLedger::DayOf(nowMs));
  for (auto [id, daysBack] : {std::pair{510001, 2}, {510003, 2}, {510007, 4}, {520001, 2}}) {
    s.beganMs[id] = today - daysBack * kDay;
    for (protocol::ActivityState& state : s.states.activityState)
      if (state.activityId == id) {
        state.progress = 0;
        // The daily top-up's claims are those of today's money, none made
        // yet; of the loop's passes he has claimed all but the first
        // threshold's second.
        if (id == 510003) {
          state.awardState = {0, 0};
          state.hasaAwardTimes = {0, 0};
          s.claimsDay[id] = DevLedger::DayOf(nowMs);
        }
        if (id == 510007) state.awardState = {-1, -1, -1};
      }
  }
  // Each event says its own dates: the week-long ones, the loop's ten days
  // and the fortnight of the rest.
  DevDateActivities(s, nowMs, {{510001, 7}, {510003, 7}, {510007, 10}, {520001, 7}});
}

}  // namespace

DevAccount DevLongTimePlayer(int64_t nowMs) {
  DevAccount a{kLongTimeAccount, kLongTimePassword, 0, 0, 0, kLongTimeName, 58, 1, {1001}};
  a.vipLv = 6;
  // 9360 crystals bought (2600 short of VIP 7), 60 for every 600 cents,
  // which reached every first-pay tier: the first two claimed, the third
  // still to claim.
  StockPurchases(a, nowMs);
  a.shop.firstPay = {2, 2, 0};
  a.shop.firstPayDrops = DevSampleFirstPayDrops();
  DevSampleVipRewards(a.shop, 4);
  a.city.mysticalOpenSeconds = 2 * 3600;  // the black market is open
  a.shop.rebateWheel = DevShopState::SampleRebateWheel(3);  // a recharge spins the rebate wheel
  a.shop.rebateWeights = {30, 24, 18, 12, 8, 4, 3, 1};      // the low rebates come up most
  a.guildName = kLongTimeGuild;
  a.world.modelName = "VX_Hero_Male_001";
  // He has been to the field beside the town and down to the pier: the
  // world map takes him there.
  a.world.recordedScenes.push_back(110000001);
  a.world.recordedScenes.push_back(110000999);
  // The first chapter's first two trainers beaten, the third his next.
  a.pve.chapters.emplace_back().id = 110000011;
  for (auto [level, stars] : {std::pair{30101, 3}, std::pair{30102, 2}, std::pair{30103, 0}}) {
    protocol::Level& l = a.pve.levels.emplace_back();
    l.id = level;
    l.star = stars;
    l.passed = stars > 0;
  }
  // The vale's story is long behind him: every main task handed in.
  StoryHandedInTo(a, 7);
  // The day's tasks and bounties that send him to the town's activity
  // stewards and down to the pier, the arena bout running.
  a.tasks.tasks.insert(std::find_if(a.tasks.tasks.begin(), a.tasks.tasks.end(), [](const protocol::TaskData& t) { return t.id == 2001; }) + 1, {DevTask(2002, 2, 102, 0, 1, 0), DevTask(2003, 2, 103, 1, 3, 0),
                                                   DevTask(2004, 2, 104, 0, 1, 0), DevTask(2005, 2, 105, 0, 1, 0)});
  for (auto& t : a.tasks.tasks)
    if (t.type == 4) {
      static constexpr int32_t kOffers[] = {303, 304, 305, 306};
      t.taskId = kOffers[t.id - 1];
      t.target = t.taskId == 305 ? 1 : 2;  // as the table's counts
      t.state = t.id == 1 ? 0 : 2;
    }

  // Riches, a full bag and a full creature centre: two boxes' worth of every
  // sample species, the starter's line leading.
  DevGameState& g = a.game;
  g.gold = 286400;
  g.crystal = 7350;
  g.exp = 2100;
  g.cityOre = 5200;
  // A bag of years: chests to open, a skill tonic, growth drops, a learning
  // machine, creature pieces, ore and skill books beside the everyday balls
  // and potions, the mega growth item his mega-level creatures feed on,
  // manuals that raise a trainer talent, spare trainer equipment to smelt or
  // exchange, berries and a held item to give his creatures, and a piece of
  // creature equipment for his leader.
  g.backpack = {DevItem(kDevBall, 48),    DevItem(kDevPotion, 25),  DevItem(110001, 6),  DevItem(100001, 12),
                DevItem(kDevBoxCapacity, 30), DevItem(70001, 3), DevItem(40004, 4), DevItem(80001, 10),
                DevItem(30001, 1),     DevItem(201001, 12),   DevItem(50001, 20),  DevItem(kSatchel, 2),
                DevItem(110000022, 5), DevItem(kMegaGrowItem, 40), DevItem(kTrainerManual, 4),
                DevItem(30102, 2),     DevItem(30103, 1),     DevItem(30104, 3),   DevItem(30105, 1),
                DevItem(14001, 3),     DevItem(60002, 1),     DevItem(kOverdriveCore, 4), DevItem(kBlessingShard, 1),
                DevItem(kBronzeClaw, 1)};
  a.equipment.exchangeGives = 30106;  // four kinds handed in give sneakers
  // A chest whose contents the server sets.
  protocol::Chest2& satchel = g.chests.emplace_back();
  satchel.id = kSatchel;
  satchel.name = "Ember Satchel";
  satchel.chestQuality = 3;
  satchel.icon = 70001;  // the bronze chest's picture
  satchel.chestType = 1;
  satchel.itemNum = 2;
  satchel.dropItem = {DevItem(kDevPotion, 2), DevItem(kDevGold, 500)};
  int64_t serial = 30001;
  for (int round = 0; round < 4; ++round)
    for (int32_t species : kSpecies) g.creatures.push_back(Creature(serial++, species, 58 - 6 * round - species % 5));
  g.nextInstanceId = serial + 1000;
  // His leader and every other creature in the first reset stage, the rest
  // in the second; reset tokens for rerolls.
  for (size_t i = 0; i < g.creatures.size(); ++i) DevRollIndividualValues(g.creatures[i], i % 2 == 1);
  g.backpack.push_back(DevItem(140001, 6));
  // Effort values: every creature at the first tier of each stat, the leader
  // trained to the top of his first HP tier and some way into attack; points
  // for every stat and for any stat, crystals to unlock a tier, a reset feather.
  for (protocol::Card& c : g.creatures) DevFirstEffortTiers(c);
  g.creatures.front().hardAbility[0].value = 100;
  g.creatures.front().hardAbility[1].value = 40;
  for (int32_t points : {100000021, 100000022, 100000023, 100000024, 100000025, 100000020})
    g.backpack.push_back(DevItem(points, 25));
  g.backpack.push_back(DevItem(kAnyStatPoints, 12));
  g.backpack.push_back(DevItem(kEffortCrystal, 8));
  g.backpack.push_back(DevItem(kResetFeather, 1));
  // Star shards set aside for his leading Emberkit's next star (three stars,
  // fifteen shards and the gold): the city's creature button shows its dot.
  g.backpack.push_back(DevItem(kStarShard, 15));
  // Two machines of his fire line's study move, and a move his leader once
  // knew and gave up, to recall.
  g.backpack.push_back(DevItem(kCinderFistMachine, 2));
  protocol::Skill& forgotten = g.creatures.front().skills.emplace_back();
  forgotten.skillId = kBoulderDrop;
  forgotten.level = 1;

  // Creature stones in the bag, each its own item: red and blue ones to set
  // or smelt, and a core strengthened once. Three smelted stones make a core.
  for (int64_t i = 0; i < 6; ++i) g.backpack.push_back(DevItem(i < 4 ? 501001 : 501002, 1, 800001 + i));
  protocol::ItemMsg core = DevItem(502001, 1, 800007);
  core.stone.emplace().level = 1;
  g.backpack.push_back(core);
  a.train.smeltMakes = 502001;

  // Runes: two of the flame set worn by the team's leader, eight in the bag
  // (four of one star, enough to fuse one of two stars, and three of two
  // stars, enough to fuse one of three); the six equipment positions of the
  // centre table worn.
  int64_t rune = 700001;
  auto newRune = [&](int32_t runeId, int32_t level) {
    protocol::Rune r;
    r.id = rune++;
    r.runeId = runeId;
    r.runeLevel = level;
    r.runeExp = 40;
    return r;
  };
  g.creatures.front().runes = {newRune(390101, 5), newRune(390102, 4)};
  for (int32_t runeId : {390101, 390102, 390201, 390301}) a.runes.bag.push_back(newRune(runeId, 3));
  for (int32_t runeId : {390101, 390102}) a.runes.bag.push_back(newRune(runeId, 1));
  for (int i = 0; i < 2; ++i) a.runes.bag.push_back(newRune(390201, 2));
  a.runes.nextRuneId = rune + 100;
  for (int32_t pos = 1; pos <= 6; ++pos) {
    protocol::PlayerEquipment& e = a.equipment.positions.emplace_back();
    e.pos = pos;
    e.equipmentId = 30100 + pos;
    e.posGrade = 12 + pos;
  }

  // Activities: the ongoing list with its states, the themed event, the
  // summon banners with the gold pool's showcase.
  a.activityIng = SampleActivityIng();
  StockActivitySpans(a.activityIng, nowMs);
  // The city's event buttons: the VIP gifts, the lucky wheel, the themed
  // event, the two rankings and the pass (7140 after the login data).
  for (int32_t type : {28, 30, 34, 36, 37, 55}) {
    protocol::ActSwitchInfo& on = a.activities.switches.actSwitchInfo.emplace_back();
    on.type = type;
    on.isOpen = true;
  }
  a.popups.themeEvent = DevSampleThemeEvent(
      2, {DevSampleThemeCreature(1001, 1), DevSampleThemeCreature(1004, 0, 3240), DevSampleThemeCreature(1006, 0)});
  for (int32_t id : {1, 2}) {
    protocol::LotteryShowModel& show = a.shop.lotteryShows.emplace_back();
    show.lotteryId = id;
    show.showPicRes = id == 1 ? "summon_gold" : "summon_crystal";
  }
  a.shop.showcase = DevSampleGoldShowcase(8);

  // Exchanges: offers of every kind, and what four creatures give.
  a.exchange.info.shiningLeftTimes = 3;
  a.exchange.info.cardType1Items.emplace(Offer(1, 40, {1003, 1004, 1005}));
  a.exchange.info.cardType2Items.emplace(Offer(2, 120, {1004, 1005, 1006}));
  a.exchange.info.cardType3Items.emplace(Offer(3, 180, {1005, 1006, 1007}));
  a.exchange.refreshTargets = {1002, 1003};
  // Shining offers for two of his own kinds.
  a.exchange.blinks = {Blink(1101, 1004, 30, kDevCrystal, 50, 5), Blink(1105, 1006, 40, kFigurine, 8, 20)};
  a.exchange.ordinaryGives = 1007;

  // Ability stones: two for his Emberkits' first slot and one for their
  // second, shards to make more, and the seeds that open a second slot.
  g.backpack.push_back(DevItem(180001, 2));
  g.backpack.push_back(DevItem(180005, 1));
  g.backpack.push_back(DevItem(181000, 15));
  g.backpack.push_back(DevItem(160001, 2));
  g.backpack.push_back(DevItem(140002, 8));  // lock tokens, for aptitudes
  // His second creature's aptitudes: three opened over the years (attack and speed
  // rates, a flat HP bonus), the fourth still closed at the sample table's
  // level 40; the lock tokens and his gold open it.
  {
    auto aptitude = [](int32_t pos, int32_t addType, int32_t valueType, float value, const char* grade) {
      protocol::PetTalent t;
      t.pos = pos;
      t.unlockLv = 10 * pos;
      t.locked = true;
      t.addType = addType;
      t.valueType = valueType;
      t.value = value;
      t.lvShow = grade;
      return t;
    };
    protocol::PetTalent closed;
    closed.pos = 4;
    closed.unlockLv = 40;
    a.train.talents[30002] = {aptitude(1, 2, 1, 1.06f, " (A)"), aptitude(2, 1, 0, 120.0f, " (B)"),
                              aptitude(3, 6, 1, 1.03f, " (B)"), closed};
  }

  // Bonds: the sample group filled with three of his second-round creatures
  // (each at quality 4 and three stars: the group's second level), and the
  // sample bond move at level 2, its next level's price in the bag.
  a.bonds.groups[1] = "30008,30011,30012";
  protocol::CombineSkillInfo& bond = a.bonds.combineSkills.emplace_back();
  bond.groupId = 9001;
  bond.value = 60;
  bond.level = 2;
  a.bonds.combineLevelCosts = {{1000, 1}, {2000, 2}, {4000, 1}};
  g.backpack.push_back(DevItem(110000021, 3));

  // The centre by the sample tables; storage: 30 places held, three larger
  // tiers to buy. A creature of the second box trains in slot 1, raised to
  // level 3, since ten minutes.
  SampleCentre(a);
  a.centre.trainings[0].level = 3;
  a.centre.trainings[0].petId = 30010;
  a.centre.trainingSince[1] = a.centre.nowMs - 10 * 60 * 1000;
  g.training.push_back(30010);
  // Study columns of the centre: a rough stone (two hours) half an hour
  // into its study, and a free column; the sample table's study hours.
  a.centre.studyHours = {{170001, 2}, {170002, 8}};
  for (int32_t column : {1, 2}) {
    protocol::RoughTrainingColumn& c = a.centre.columns.emplace_back();
    c.roughId = column == 1 ? 170001 : 0;
    c.itemId = column;
    c.level = 1;
    if (column == 1) a.centre.studySince[column] = a.centre.nowMs - 30 * 60 * 1000;
  }
  a.centre.studiesBegun = 1;  // the study under way was begun today

  // Dispatch: a task ready to claim, one running, one back with success.
  a.dispatch.tasks = {Dispatch(1, 1, 3, 0), Dispatch(2, 2, 0, 2400), Dispatch(3, 3, 1, 0)};
  a.dispatch.dailyOverNum = 1;
  a.dispatch.refreshPool = {1, 2, 3};

  // Daily rewards and the pass: the fourth sign-in day of the table open,
  // the online gift's second tier counting down, the pass at level 3 with
  // its shops.
  a.signInPass.loginCount = 4;
  a.signInPass.giftCurrent = 1;
  a.signInPass.giftSecondsLeft = 900;
  a.signInPass.giftSecondsOf = {{2, 900}, {3, 1800}};
  a.signInPass.giftCreatureOf = {{3, 1002}};
  a.signInPass.pass = DevSamplePass();
  a.signInPass.passGoods = {DevSamplePassGoods(7001, 1, 9, 1200, 0), DevSamplePassGoods(7101, 3, 10, 300, kDevPassLevelDrop)};

  // The mines: one idle, one exploiting, one finished.
  a.mine.mines = {DevSampleMine(61, 1, 1, 0, 0), DevSampleMine(62, 2, 2, 1, 3 * 3600), DevSampleMine(63, 1, 1, 2, 0)};

  // The seven-day targets: day 2 of the week, its first goal ready to claim,
  // the final gift's first tier reached.
  a.activities.switches.actSwitchInfo.emplace_back().type = 49;
  a.activities.switches.actSwitchInfo.back().isOpen = true;
  a.seven.info = DevSampleWeek();

  // Offers: the discount market and the recharge-day packs (the new
  // turntable opens on the server's clock as he is added).
  const DevOffersState offers = SampleOffers();
  a.offers.market = offers.market;
  a.offers.giftPacks = offers.giftPacks;
  a.offers.giftPacks.rechargeCount = 0;  // the days and today's money: the ledger's
  a.offers.giftPacks.tdRechargeNum = 0;
  // His two days took the first day's pack; the three days' opens on a third.
  a.offers.giftPacks.packInfo[1].collectState = 0;

  // The arena: a good score among the sample rivals and boards.
  a.arena.score = 2360;
  a.arena.tries = 3;

  // Real-time battles: a season standing, in the season's battle hours.
  a.pvp.season.ranking = 12;
  a.pvp.season.score = 1480;
  a.pvp.season.level = 2;
  a.pvp.season.winTimes = 21;
  a.pvp.season.remainingChallengeTimes = 4;
  a.pvp.season.isSettlementTime = true;
  // His leader and the next three make his adventure team; his first three
  // creatures stand in the real-time, league and royal teams, two of his
  // grass ones in the team of his grass gym (the rest stay free for the
  // creature centre's box).
  protocol::Formation& adventure = g.formations.emplace_back();
  adventure.type = 1;
  adventure.info = "30001,30002,30003,30004,0,0";
  for (int32_t type : {3, 5, 7, 12}) {
    protocol::Formation& team = g.formations.emplace_back();
    team.type = type;
    team.info = type == 5 ? "30012,30019,0,0,0,0" : "30001,30002,30003,0,0,0";
  }
  // He is a member of the sample's grass gym, whose contest runs.
  a.pvp.gym.gymId = 1;
  a.pvp.gym.remainingTime = 0;
  a.pvp.gym.score = 1320;
  a.pvp.gym.ranking = 5;
  a.pvp.gym.winTimes = 11;
  a.pvp.gym.refreshRankingsInterval = 60;
  // The royal season and the league's hours are on.
  a.royal.season.ranking = 8;
  a.royal.season.score = 1120;
  a.royal.season.level = 2;
  a.royal.season.remainingChallengeTimes = 5;
  a.royal.season.isSettlementTime = true;
  Lures(g, 6, 3, 1);

  // Badges: the first gym's and the events' won, the collector's and the
  // guild's on their way.
  for (auto [badge, progress] : {std::pair{1, 1}, std::pair{3, 6}, std::pair{4, 12}, std::pair{5, 5}}) {
    protocol::BadgeInfo& b = a.peak.badges.badgeInfo.emplace_back();
    b.badgeId = badge;
    b.progress = progress;
  }

  // The peak level: level 6 of the sample's track, 3000 experience into it,
  // two points and a special one to spend, peak items in the bag, and a
  // board with two trainers above him.
  a.peak.data.level = 6;
  a.peak.data.exp = 3000;
  a.peak.data.point = 2;
  a.peak.data.spoint = 1;
  a.peak.data.addPower = 40;
  for (auto [type, points] : {std::pair{1, 3}, std::pair{2, 1}}) {
    protocol::PeakElement& e = a.peak.elements.emplace_back();
    e.typeNum = type;
    e.pointNum = points;
  }
  g.backpack.push_back(DevItem(510001, 4));
  g.backpack.push_back(DevItem(510002, 3));
  auto peakEntry = [](int32_t place, const char* name, int32_t level) {
    protocol::RankingsItem e;
    e.ranking = place;
    e.pinfo.ensure().name = name;
    e.serverId = DevServer::kServerId;
    e.rankScore = level;
    return e;
  };
  a.peak.ranks.rankingItems = {peakEntry(3, kLongTimeName, 6), peakEntry(1, "Ysolde Marr", 14),
                               peakEntry(2, "Tamsin Reed", 9), peakEntry(3, kLongTimeName, 6)};

  // Mounts: the Blazefang saddle in the bag, its mount at level 1.
  g.backpack.push_back(DevItem(159002, 1));
  protocol::Mount& blazefang = a.profiles.mounts.emplace_back();
  blazefang.mountIds = 2;
  blazefang.level = 1;

  // The animal trial's totems, each opening a run of it.
  for (int32_t totem : {38001, 38002, 38003}) g.backpack.push_back(DevItem(totem, totem == 38002 ? 2 : 1));

  // The guild court's statue: the guild's leader on his pedestal.
  protocol::StatueInfo& leader = a.worldMap.guildStatues.emplace_back();
  leader.type = 9;
  leader.playerSceneInfo.emplace().id = 880101;
  leader.playerSceneInfo->name = "Hesk Dunmore";
  leader.playerSceneInfo->modelName = "VX_Hero_Male_001";
  leader.target.emplace().playerId = 880101;
  leader.target->name = "Hesk Dunmore";
  leader.z = 12;
  leader.dir = 1;

  // Skins: the first one of the table, worn.
  a.profiles.skins.skinIds = {1};
  a.profiles.skins.titleId = 1;

  // A gift code he has not redeemed yet: a Tidepup.
  a.settings.giftCodes["LANTERN-MOSS-58"].creatureSpecies = 1004;

  // The zodiac: one sign cleared to its second difficulty, the first level's
  // reward claimed; another just begun.
  protocol::Sign& ram = a.activities.signs.emplace_back();
  ram.zodiacId = 1;
  ram.clearanceTimes = 2;
  ram.difficultyLevel = 2;
  ram.curPos = 3;
  ram.receivedRewards = {1};
  ram.finishedPercent = 60;
  protocol::Sign& hare = a.activities.signs.emplace_back();
  hare.zodiacId = 2;
  hare.curPos = 1;
  hare.finishedPercent = 10;

  // An incense draws three wild creatures, the second a rare one.
  for (int32_t id : {1, 2, 3}) {
    protocol::Enemy& e = a.worldMap.incenseDraws.emplace_back();
    e.id = id;
    e.enemyId = 100100001;
    e.petId = id == 2 ? 1002 : 1001;  // a Blazefang among Emberkits
    e.level = 40 + id;
  }
  for (protocol::Enemy& e : a.worldMap.incenseDraws) DevGiveWildValues(e);
  a.worldMap.incense = a.worldMap.incenseDraws;  // one burns already

  // What the champion road's first two chests give on a server without the chest table.
  a.world.roadChests = {{DevItem(kDevGold, 3000), DevItem(kDevBall, 5)}, {DevItem(kDevCrystal, 40)}};

  // The team battles' own record.
  a.pvp.team2p.rank = 88;
  a.pvp.team2p.score = 1260;
  a.pvp.team2p.rankLevel = 2;
  a.pvp.team2p.winTimes = 9;
  a.pvp.team2p.totalChallengeTimes = 5;
  a.pvp.team2p.remainingChallengeTimes = 3;

  // Mail from the system.
  a.social.mails = {DevSampleMail("Season rewards of the Ember league", 0),
                    DevSampleMail("Thanks for a year in the valley", 0)};
  // Sent on the server's own clock: three days and one day ago.
  a.social.mails[0].msgTime = nowMs - 3 * 86'400'000LL;
  a.social.mails[1].msgTime = nowMs - 86'400'000LL;
  a.social.nextMailId = 1;
  return a;
}

void DevSampleVipRewards(DevShopState& shop, int32_t claimedUpTo) {
  for (int32_t lv = 1; lv <= 15; ++lv) {
    shop.vipRewardState[lv] = lv <= claimedUpTo ? 1 : 0;
    shop.vipRewardItems[lv] = {DevItem(kDevGold, 1000 * lv), DevItem(kDevBall, lv)};
  }
}

std::vector<protocol::DropItems> DevSampleFirstPayDrops() {
  std::vector<protocol::DropItems> drops(3);
  drops[0].rewardItems = {DevItem(kDevBall, 5), DevItem(kDevPotion, 3)};
  drops[1].rewardItems = {DevItem(20002, 10), DevItem(110001, 2), DevItem(120001, 1)};
  drops[2].rewardItems = {DevItem(130002, 1), DevItem(60004, 1)};
  return drops;
}

namespace {

// The recharge-day event runs for every trainer; these two have not
// recharged on any day of it yet.
protocol::DdGiftPackSC DevUnstartedGiftPacks() {
  protocol::DdGiftPackSC packs = SampleOffers().giftPacks;
  packs.rechargeCount = 0;
  packs.tdRechargeNum = 0;
  return packs;
}

}  // namespace

void AddDevStockAccounts(DevServer& server) {
  // The new trainers' stamina stands at their level's limit, not past it.
  auto fullStamina = [&server](DevAccount& a) {
    if (const int32_t max = server.economy().MaxAp(a.level); max > 0) a.pve.ap = a.pve.maxAp = max;
  };
  DevAccount tavik{"tavik", "not-a-real-pw-1", 0, 1, 0, "", 1, 1, {}};
  tavik.modules.dayTask = 1;  // daily tasks open with his first main task's hand-in
  tavik.shop.firstPayDrops = DevSampleFirstPayDrops();
  DevSampleVipRewards(tavik.shop, 0);
  tavik.offers.giftPacks = DevUnstartedGiftPacks();
  DevOpenSampleWheel(tavik.offers);  // the turntable runs for every trainer
  SampleCentre(tavik);
  fullStamina(tavik);
  server.AddAccount(std::move(tavik));
  DevAccount quenra{"quenra", "not-a-real-pw-2", 0, 0, 0, "Quenra", 12, 0, {120001}};
  quenra.shop.firstPayDrops = DevSampleFirstPayDrops();
  DevSampleVipRewards(quenra.shop, 0);
  quenra.offers.giftPacks = DevUnstartedGiftPacks();
  DevOpenSampleWheel(quenra.offers);
  quenra.guildName = "Tidewardens";
  quenra.world.modelName = "VX_Hero_Female_001";
  quenra.exchange.ordinaryGives = 1003;
  // Her first partners: a water, a fire and a grass creature, in every team
  // but the gym's;
  // the royal season is on for her.
  Creatures(quenra.game, 20001, {{1004, 12}, {1001, 11}, {1005, 10}});
  // Her story as far as her level: the vale's tasks and the trainer level
  // behind her, the hollow's stages her next.
  StoryHandedInTo(quenra, 6);
  // Only her grass one may fight for a grass gym.
  for (protocol::Formation& team : quenra.game.formations)
    if (team.type == 5) team.info = "20003,0,0,0,0,0";
  Lures(quenra.game, 3, 1, 0);
  // Her ranked season: a day's challenges, in its season, at its first level.
  quenra.pvp.season.score = 1000;
  quenra.pvp.season.level = 1;
  quenra.pvp.season.totalChallengeTimes = 5;
  quenra.pvp.season.remainingChallengeTimes = 5;
  quenra.pvp.season.isSettlementTime = true;
  quenra.royal.season.remainingChallengeTimes = 3;
  quenra.royal.season.level = 1;  // royal levels count from 1
  quenra.royal.season.isSettlementTime = true;
  SampleCentre(quenra);
  fullStamina(quenra);
  server.AddAccount(std::move(quenra));

  DevAccount morwick = DevLongTimePlayer(server.DateMs());
  DevOpenSampleWheel(morwick.offers);
  server.AddAccount(std::move(morwick));
  // The long-time player's friends, whom the server plays: they take
  // requests and friend fights on its clock and ask new trainers.
  DevAccount ysolde{kLongTimeFriends[0], "not-a-real-pw-4", 0, 0, 0, "Ysolde", 44, 2, {1004}};
  ysolde.vipLv = 3;
  ysolde.friends.playedByServer = true;
  Creatures(ysolde.game, 40001, {{1004, 44}, {1006, 42}, {1007, 40}, {1005, 38}});
  ysolde.pvp.season.score = 1390;
  ysolde.pvp.season.ranking = 18;
  ysolde.pvp.season.level = 3;
  ysolde.pvp.season.winTimes = 15;
  DevAccount brannoch{kLongTimeFriends[1], "not-a-real-pw-5", 0, 0, 0, "Brannoch", 37, 1, {1006}};
  brannoch.vipLv = 1;
  brannoch.friends.playedByServer = true;
  Creatures(brannoch.game, 50001, {{1006, 37}, {1002, 35}, {1004, 33}});
  brannoch.pvp.season.score = 1245;
  brannoch.pvp.season.ranking = 31;
  brannoch.pvp.season.level = 2;
  brannoch.pvp.season.winTimes = 7;
  // Others see their creatures' individual values in the creature detail.
  for (DevAccount* a : {&ysolde, &brannoch})
    for (protocol::Card& c : a->game.creatures) DevRollIndividualValues(c, false);
  server.AddAccount(std::move(ysolde));
  server.AddAccount(std::move(brannoch));
  // A trainer the server plays who is nobody's friend, so that the
  // long-time player, friends with the other two, is asked as well.
  DevAccount idrel{kServerPlayedStranger, "not-a-real-pw-6", 0, 0, 0, "Idrel", 29, 1, {1007}};
  idrel.friends.playedByServer = true;
  Creatures(idrel.game, 60001, {{1007, 29}, {1004, 27}, {1006, 26}});
  for (protocol::Card& c : idrel.game.creatures) DevRollIndividualValues(c, false);
  server.AddAccount(std::move(idrel));

  server.Locked([&] {
    auto& accounts = server.AccountsLocked();
    DevAccount& me = accounts.at(kLongTimeAccount);
    // The mails' recipient is known once the player id is.
    for (protocol::MailMsg& m : me.social.mails) {
      m.msgId = me.social.nextMailId++;
      m.recvID = me.playerId;
    }
    // The week's recharge and spending rankings, his friends and he on them.
    {
      const int32_t friendIds[] = {accounts.at(kLongTimeFriends[0]).playerId, accounts.at(kLongTimeFriends[1]).playerId};
      auto row = [](int32_t playerId, const std::string& name, float amount, int32_t rank) {
        protocol::RechargeRankingItem r;
        r.playerId = playerId;
        r.name = name;
        r.recharge = amount;
        r.rank = rank;
        r.serverId = DevServer::kServerId;
        return r;
      };
      // The rows carry hundredths, as the boards show them converted: cents
      // of money, hundredths of crystals; the own spending line is plain.
      auto info = [&](const char* desc, float scale) {
        protocol::RechargeRankingInfo i;
        i.items = {row(friendIds[0], "Ysolde", 98000 * scale, 1), row(me.playerId, kLongTimeName, 26000 * scale, 2),
                   row(friendIds[1], "Brannoch", 6000 * scale, 3)};
        i.serverIds = std::to_string(DevServer::kServerId);
        i.activityDesc = desc;
        for (int32_t band : {1, 2, 3}) {
          protocol::RechargeRankingAwardItem& a = i.awards.emplace_back();
          a.lowerRank = a.uperRank = band;
          a.dropItem = {DevItem(kDevGold, 30000 / band)};
        }
        return i;
      };
      constexpr int64_t kThreeDaysMs = 3 * 24 * 3600 * 1000LL;
      me.shop.rechargeRanking.rankingInfo.emplace(info("The week's biggest recharges win gold.", 1));
      me.shop.rechargeRanking.myRecharge = 0;  // his ledger's week
      me.shop.rechargeRanking.surplusTime = kThreeDaysMs;
      me.shop.consumeRanking.rankingInfo.emplace(info("The week's biggest spenders of crystals win gold.", 10));
      me.shop.consumeRanking.myConsume = 2600;  // his row's 260000 hundredths
      me.shop.consumeRanking.surplusTime = kThreeDaysMs;
    }
    // The guild he leads, with members who never log in here.
    DevGuildWorld& world = server.GuildsLocked();
    DevGuild guild;
    guild.id = 6001;  // below the ids the server hands out
    guild.name = kLongTimeGuild;
    guild.level = 2;
    guild.exp = 340;
    guild.notice = "Guild boss at eight; bring fire creatures.";
    guild.iconId = 3;
    guild.members = {Member(me.playerId, kLongTimeName, 2, me.level, 5400, 0),
                     Member(880101, "Hesk Dunmore", 1, 51, 3100, 3600),
                     Member(880102, "Lanny Orcutt", 0, 46, 1800, 7200),
                     Member(880103, "Pell Yarrow", 0, 39, 950, 86400),
                     Member(880104, "Sorrel Quine", 0, 33, 400, 0)};
    guild.members.front().account = kLongTimeAccount;
    for (auto [member, vip] : {std::pair{1, 4}, std::pair{2, 2}, std::pair{4, 1}}) guild.members[member].vipLv = vip;
    guild.applicants = {Member(880201, "Tobin Marsh", 0, 28, 0, 600)};
    // Its history by the server's clock: founded, then joined day by day,
    // each at an hour of its own.
    const int64_t now = server.DateMsLocked() / 1000;
    int64_t day = 5;
    for (const DevGuildMember& m : guild.members) {
      protocol::Alliancelog& line = guild.logs.emplace_back();
      line.playerId = m.playerId;
      line.content = m.name + (m.position == 2 ? " founded the guild" : " joined the guild");
      line.logTime = now - 86400 * day - 3600 * (day * 2 + 1) - 60 * (day * 7 + 3);
      --day;
    }
    world.guilds.push_back(std::move(guild));
    // The court's fruit tree in flower, watered once today, and a guild
    // task asking for Tidepups, two handed in already.
    world.treeStatus = 2;
    world.tree.treeLevel = 2;
    world.tree.nextStageTime = (2 * 3600 + 15 * 60) * 1000;
    world.tree.goldBuyTimes = 1;
    world.task.taskId = 801;
    world.task.speciesId = 1004;
    world.task.progress = 2;
    world.task.target = 5;
    for (const auto& [id, who] : {std::pair{880101, "Hesk Dunmore"}, std::pair{880102, "Lanny Orcutt"}}) {
      protocol::AllianceTaskLog& line = world.task.log.emplace_back();
      line.playerId = id;
      line.content = std::string(who) + " handed in a Tidepup. ";
      line.logTime = now - 600 * (id - 880100);
    }
  });
  for (const char* friendAccount : kLongTimeFriends) DevFriendsBefriend(server, kLongTimeAccount, friendAccount);
  // A world line and private lines waiting for him on his first reply.
  DevChatLine world;
  world.fromAccount = kLongTimeFriends[1];
  world.text = "Trading a Lv.40 water creature for a fire one";
  world.onlyTo = kLongTimeAccount;
  DevSocialSay(server, world);
  const int32_t me = server.Account(kLongTimeAccount)->playerId;
  for (const auto& [from, text] : {std::pair{kLongTimeFriends[0], "Mines at noon?"},
                                   std::pair{kLongTimeFriends[1], "Thanks for the guild boss help!"}}) {
    DevChatLine line;
    line.fromAccount = from;
    line.channel = DevChatChannel::Private;
    line.text = text;
    line.toPlayerId = me;
    DevSocialSay(server, line);
  }
}

void SettleDevStockCreatures(DevServer& server) {
  const DevCreatureTables& tables = server.creatureTables();
  server.Locked([&] {
    for (auto& [name, acc] : server.AccountsLocked())
      for (protocol::Card& card : acc.game.creatures) {
        // A fainted one stays fainted; the others are as new.
        const bool fainted = card.hp <= 0;
        DevBornCreature(tables, card);
        if (fainted) card.hp = 0;
        const int32_t full = card.hp;
        DevSettleCreature(tables, card, &full, false, DevBonusSourcesOf(acc));
      }
  });
}

}  // namespace testkit
