// The dev server's answers where they carry rules of their own: the PvE
// levels it reads from the tables when it is made, catching, plunder, the
// settings window's requests, another trainer's city, and the warning for a
// request it has no handler for. Requests go out in the client's own framing
// after a client login; the replies are read as the client reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/config/creature_rules.h"
#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/http/http_client.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_server.h"
#include "testkit/dev_server_options.h"
#include "testkit/dev_stock_accounts.h"

namespace {

using QVNetworkProtocol::QVProtocol;
using Frames = std::vector<QVProtocol::RspMsgCntx>;

constexpr const char* kAccount = "quenra";
constexpr int32_t kBall = 20001, kGold = 100000001;

class DevServerHandlersTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    QVProtocol::Reset();
    ASSERT_TRUE(dev.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2"));
  }
  void TearDown() override { QVProtocol::Reset(); }

  template <class T>
  Frames Ask(int32_t id, const T& msg) {
    http::HttpClient client;
    auto reply = client.Post(dev.GameUrl(), QVProtocol::PackMsg(id, QVProtocol::SessionId(), msg));
    return QVProtocol::ParseRspCmd(reply.body);
  }
  // The last frame of the id, decoded; none when absent, refused or unreadable.
  template <class T>
  static std::optional<T> Read(const Frames& frames, int32_t id) {
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
      if (static_cast<int32_t>(it->msgType) != id) continue;
      T msg{};
      if (it->code != 0 || !protocol::Decode(it->cmd.value_or(std::string()), msg)) return std::nullopt;
      return msg;
    }
    return std::nullopt;
  }
  // Whether the id's frame came back as a success.
  static bool Accepted(const Frames& frames, int32_t id) {
    for (const auto& f : frames)
      if (static_cast<int32_t>(f.msgType) == id) return f.code == 0;
    return false;
  }
  // The refusal text of the id's frame, as the client's popup shows it.
  static std::string Refusal(const Frames& frames, int32_t id) {
    for (const auto& f : frames)
      if (static_cast<int32_t>(f.msgType) == id && f.code != 0) return QVProtocol::GetErrorMsg(f);
    return "<not refused>";
  }
  int32_t Owned(int32_t itemId) {
    int32_t n = 0;
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { n = testkit::DevOwned(a.game, itemId); });
    return n;
  }

  testkit::DevServer dev;
};

// No test sets PvE rules here: the server has read them from the tables.
TEST_F(DevServerHandlersTest, ChapterLevelsFollowTheTablesTheServerReadItself) {
  const auto rules = testkit::DevTablePveRules(testkit::DevServer::DefaultDataDir());
  ASSERT_TRUE(rules && !rules->chapterOrder.empty());
  const int32_t chapter = rules->chapterOrder.front();
  const std::vector<int32_t>& levels = rules->chapterLevels.at(chapter);
  ASSERT_GE(levels.size(), 2u);
  const auto& first = rules->levels.at(levels[0]);

  // The login data opens the first chapter with its first level, beside stamina.
  const Frames data = Ask(1005, int32_t{0});
  const auto chapters = Read<protocol::GetChaptersSC>(data, 1201);
  ASSERT_TRUE(chapters);
  ASSERT_EQ(chapters->chapters.size(), 1u);
  EXPECT_EQ(chapters->chapters[0].id, chapter);
  ASSERT_EQ(chapters->levels.size(), 1u);
  EXPECT_EQ(chapters->levels[0].id, levels[0]);
  const auto stamina = Read<protocol::GetActionPowerSC>(data, 9101);
  ASSERT_TRUE(stamina);

  protocol::StartLevelCS start;
  start.levelId = levels[1];
  EXPECT_EQ(Refusal(Ask(1202, start), 1202), "This level is locked.");

  start.levelId = levels[0];
  const Frames started = Ask(1202, start);
  const auto announced = Read<protocol::StartLevelSC>(started, 1202);
  ASSERT_TRUE(announced);
  EXPECT_EQ(announced->reward.size(), first.drop.size());
  ASSERT_TRUE(Read<protocol::GetActionPowerSC>(started, 9101));
  EXPECT_EQ(Read<protocol::GetActionPowerSC>(started, 9101)->power, stamina->power - first.apCost);

  // Won with every creature standing: three stars, the drop, the next level open.
  protocol::PassLevelCS report;
  report.remainCardNum = 0;
  const Frames won = Ask(1203, report);
  const auto result = Read<protocol::PassLevelSC>(won, 1203);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->score, 3);
  EXPECT_EQ(result->reward.size(), first.drop.size());
  const auto after = Read<protocol::GetChaptersSC>(won, 1201);
  ASSERT_TRUE(after);
  ASSERT_EQ(after->levels.size(), 2u);
  EXPECT_EQ(after->levels[0].star, 3);
  EXPECT_EQ(after->levels[1].id, levels[1]);

  // A battle that is no chapter level keeps the field's answer.
  report.remainCardNum = 2;
  const auto field = Read<protocol::PassLevelSC>(Ask(1203, report), 1203);
  ASSERT_TRUE(field);
  EXPECT_EQ(field->score, 3);
  EXPECT_TRUE(field->reward.empty());
}

// A long-time trainer's creatures grow by the species table the server read
// itself: evolution and mega evolution to the table's next form at the
// table's cost, the final-evolution nodes and the mega levels of the table.
TEST_F(DevServerHandlersTest, GrowthFollowsTheSpeciesTableForAStockTrainersCreatures) {
  constexpr const char* kLongTime = "morwick";
  ASSERT_TRUE(testkit::DevClientLogIn(dev, kLongTime, "not-a-real-pw-3"));
  constexpr int64_t kEmberkit = 30001, kBlazefang = 30002, kVoltmouse = 30006;
  constexpr int32_t kEvolutionStone = 130001, kCrystal = 70101;
  auto species = [](const Frames& frames) {
    const auto cards = Read<protocol::GetCardsSC>(frames, 1401);
    return cards && cards->cards.size() == 1 ? cards->cards[0].cardId : 0;
  };

  protocol::CardEvolutionCS evolve;
  evolve.cardId = kEmberkit;
  EXPECT_EQ(Refusal(Ask(1409, evolve), 1409), "Not enough materials.");
  int64_t gold = 0;
  dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) {
    a.game.backpack.push_back(testkit::DevItem(kEvolutionStone, 3));
    a.game.backpack.push_back(testkit::DevItem(kCrystal, 2));
    gold = a.game.gold;
  });
  const Frames evolved = Ask(1409, evolve);
  ASSERT_TRUE(Accepted(evolved, 1409)) << Refusal(evolved, 1409);
  EXPECT_EQ(species(evolved), 1002);
  dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) {
    EXPECT_EQ(a.game.gold, gold - 5000);
    EXPECT_EQ(testkit::DevOwned(a.game, kEvolutionStone), 0);
  });

  // The mega form's row: five stars and its mega stone.
  protocol::MegaEvolveCS mega;
  mega.cardPId = kBlazefang;
  EXPECT_EQ(Refusal(Ask(1430, mega), 1430), "It is not ready for its mega form.");
  constexpr int32_t kMegaStone = 130002;
  dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) {
    for (protocol::Card& c : a.game.creatures)
      if (c.id == kBlazefang) c.star = 5;
  });
  EXPECT_EQ(Refusal(Ask(1430, mega), 1430), "Not enough materials.");
  dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) { a.game.backpack.push_back(testkit::DevItem(kMegaStone, 1)); });
  const Frames megaed = Ask(1430, mega);
  ASSERT_TRUE(Accepted(megaed, 1430)) << Refusal(megaed, 1430);
  EXPECT_EQ(species(megaed), 1003);
  dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) { EXPECT_EQ(testkit::DevOwned(a.game, kMegaStone), 0); });

  // The table's two nodes, their tasks done, nothing fed yet; a crystal adds its power.
  protocol::EvolutionNodeInfoCS ask;
  ask.cardId = kVoltmouse;
  const auto nodes = Read<protocol::EvolutionNodeInfoSC>(Ask(1470, ask), 1470);
  ASSERT_TRUE(nodes);
  ASSERT_EQ(nodes->nodeInfos.size(), 2u);
  EXPECT_EQ(nodes->nodeInfos[0].nodeId, 1);
  EXPECT_EQ(nodes->nodeInfos[1].taskList.size(), 2u);
  EXPECT_EQ(nodes->nodeInfos[0].progress, 0);
  protocol::EvolutionNodeUpgradeCS feed;
  feed.cardId = kVoltmouse;
  feed.nodeId = 1;
  feed.itemId = kCrystal;
  const auto fed = Read<protocol::EvolutionNodeUpgradeSC>(Ask(1471, feed), 1471);
  ASSERT_TRUE(fed && fed->nodeInfos);
  EXPECT_EQ(fed->nodeInfos->progress, 30);
  // Two nodes are not the four a final evolution needs.
  protocol::EvolutionNodeCS last;
  last.cardId = kVoltmouse;
  EXPECT_EQ(Refusal(Ask(1472, last), 1472), "The nodes are not full.");

  // Mega levels: the species' growth item, 10 experience each, levels of 100 and 200, the third the top.
  constexpr int64_t kMegaBlazefang = 30003;
  constexpr int32_t kGrowItem = 150001;
  protocol::UseItemAddMegaExpCS grow;
  grow.cardId = kMegaBlazefang;
  // He holds 40 of them.
  grow.num = 41;
  EXPECT_EQ(Refusal(Ask(3002, grow), 3002), "Not enough items.");
  struct Step {
    int32_t num, level, exp;
  };
  for (Step step : {Step{12, 2, 20}, Step{25, 3, 0}}) {
    grow.num = step.num;
    const auto cards = Read<protocol::GetCardsSC>(Ask(3002, grow), 1401);
    ASSERT_TRUE(cards && cards->cards.size() == 1 && !cards->cards[0].megaInfo.empty()) << step.num;
    EXPECT_EQ(cards->cards[0].megaInfo[0].megaLevel, step.level);
    EXPECT_EQ(cards->cards[0].megaInfo[0].megaExp, step.exp);
  }
  dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) { EXPECT_EQ(testkit::DevOwned(a.game, kGrowItem), 3); });
}

// His trainer talents rise by the property table the server read: the first
// activates free, its level 1 costs two manuals and 5000 gold, level 2 is its top.
TEST_F(DevServerHandlersTest, TheLongTimePlayersTalentsRiseAtTheTablesCostUpToTheirTop) {
  constexpr const char* kLongTime = "morwick";
  ASSERT_TRUE(testkit::DevClientLogIn(dev, kLongTime, "not-a-real-pw-3"));
  constexpr int32_t kManual = 190001;
  int64_t gold = 0;
  dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) { gold = a.game.gold; });
  protocol::TalentsCS raise;
  raise.skillId = 1;
  struct Step {
    int32_t grade;
    int32_t manualsLeft;
    int64_t goldSpent;
  };
  for (Step step : {Step{1, 4, 0}, Step{2, 2, 5000}}) {
    const auto answer = Read<protocol::TalentsSC>(Ask(22003, raise), 22003);
    ASSERT_TRUE(answer && answer->talents.size() == 1) << step.grade;
    EXPECT_EQ(answer->talents[0].grade, step.grade);
    dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) {
      EXPECT_EQ(testkit::DevOwned(a.game, kManual), step.manualsLeft) << step.grade;
      EXPECT_EQ(a.game.gold, gold - step.goldSpent) << step.grade;
    });
  }
  EXPECT_EQ(Refusal(Ask(22003, raise), 22003), "That talent is at its highest level.");
}

// His creatures' aptitudes: four closed at first, opening by level.
TEST_F(DevServerHandlersTest, TheLongTimePlayersCreaturesStartWithFourClosedAptitudesThatOpenByLevel) {
  constexpr const char* kLongTime = "morwick";
  ASSERT_TRUE(testkit::DevClientLogIn(dev, kLongTime, "not-a-real-pw-3"));
  constexpr int64_t kLeader = 30001;  // level 57
  protocol::PetTalentInfoCS info;
  info.cardId = kLeader;
  const auto slots = Read<protocol::PetTalentInfoSC>(Ask(266020, info), 266020);
  ASSERT_TRUE(slots);
  ASSERT_EQ(slots->petTalent.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(slots->petTalent[i].pos, static_cast<int32_t>(i) + 1);
    EXPECT_EQ(slots->petTalent[i].unlockLv, 10 * (static_cast<int32_t>(i) + 1));
    EXPECT_FALSE(slots->petTalent[i].locked);
  }
  protocol::PetTalentUnlockCS open;
  open.cardId = kLeader;
  open.pos = 4;
  const auto opened = Read<protocol::PetTalentInfoSC>(Ask(266021, open), 266020);
  ASSERT_TRUE(opened && opened->petTalent.size() == 4u);
  EXPECT_TRUE(opened->petTalent[3].locked);
  EXPECT_GE(opened->petTalent[3].addType, 1);
  EXPECT_GT(opened->petTalent[3].value, 1.0f);
  // A creature below the level of a slot cannot open it.
  dev.EditAccount(kLongTime, [](testkit::DevAccount& a) { a.game.creatures.front().level = 15; });
  open.pos = 2;
  EXPECT_EQ(Refusal(Ask(266021, open), 266021), "The creature's level is too low.");
}

// A talent activates only at its unlock level and once the talent before it
// has reached the level the tree asks.
TEST_F(DevServerHandlersTest, TrainerTalentsActivateByLevelAndPrerequisite) {
  protocol::TalentsCS ask;
  ask.skillId = 2;  // unlock level 20, after talent 1 at level 1
  EXPECT_EQ(Refusal(Ask(22003, ask), 22003), "Your level is too low for this talent.");  // quenra: level 12

  constexpr const char* kLongTime = "morwick";
  ASSERT_TRUE(testkit::DevClientLogIn(dev, kLongTime, "not-a-real-pw-3"));
  EXPECT_EQ(Refusal(Ask(22003, ask), 22003), "The talent before it is not far enough yet.");
  ask.skillId = 99;
  EXPECT_EQ(Refusal(Ask(22003, ask), 22003), "There is no such talent.");
  ask.skillId = 1;
  ASSERT_TRUE(Read<protocol::TalentsSC>(Ask(22003, ask), 22003));
  ask.skillId = 2;
  const auto second = Read<protocol::TalentsSC>(Ask(22003, ask), 22003);
  ASSERT_TRUE(second && second->talents.size() == 1);
  EXPECT_EQ(second->talents[0].grade, 1);
}

// Opening and refining aptitudes cost what the dispatch table asks; a price
// not held is refused with nothing taken, and asking about a creature before
// its aptitudes were shown leaves it its four slots.
TEST_F(DevServerHandlersTest, AptitudesCostTheTablesPriceToOpenAndToRefine) {
  constexpr const char* kLongTime = "morwick";
  ASSERT_TRUE(testkit::DevClientLogIn(dev, kLongTime, "not-a-real-pw-3"));
  constexpr int64_t kLeader = 30001;  // level 57
  auto gold = [&] {
    int64_t g = 0;
    dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) { g = a.game.gold; });
    return g;
  };
  protocol::PetTalentRefineCS refine;
  refine.cardId = kLeader;
  EXPECT_EQ(Refusal(Ask(266022, refine), 266022), "Nothing to refine.");
  refine.cardId = 999999;  // none of his
  EXPECT_EQ(Refusal(Ask(266022, refine), 266022), "No such creature.");

  protocol::PetTalentUnlockCS open;
  open.cardId = kLeader;
  open.pos = 1;  // 5000 gold
  const int64_t before = gold();
  const Frames opened = Ask(266021, open);
  const auto slots = Read<protocol::PetTalentInfoSC>(opened, 266020);
  ASSERT_TRUE(slots && slots->petTalent.size() == 4u);
  EXPECT_TRUE(slots->petTalent[0].locked);
  EXPECT_TRUE(Read<protocol::UpdataItemMsgSC>(opened, 7002));
  EXPECT_EQ(gold(), before - 5000);

  refine.cardId = kLeader;  // one open slot, none locked: 1000 gold
  ASSERT_TRUE(Accepted(Ask(266022, refine), 266022));
  EXPECT_EQ(gold(), before - 6000);

  dev.EditAccount(kLongTime, [](testkit::DevAccount& a) { a.game.gold = 4000; });
  open.pos = 2;  // 10000 gold and a stone
  EXPECT_EQ(Refusal(Ask(266021, open), 266021), "Not enough gold.");
  EXPECT_EQ(gold(), 4000);
  protocol::PetTalentInfoCS info;
  info.cardId = kLeader;
  const auto after = Read<protocol::PetTalentInfoSC>(Ask(266020, info), 266020);
  ASSERT_TRUE(after && after->petTalent.size() == 4u);
  EXPECT_FALSE(after->petTalent[1].locked);
}

TEST_F(DevServerHandlersTest, ABallCatchesTheWildCreatureOfTheEncounterOrBreaksOpen) {
  protocol::Enemy wild;
  wild.enemyId = 800;
  wild.petId = 7;
  wild.level = 4;
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
    a.game.backpack.push_back(testkit::DevItem(kBall, 2));
    a.world.wild = {wild};
    a.world.catchMisses = 1;
  });
  const int32_t balls = Owned(kBall);
  protocol::CatchPetCS ball;
  ball.itemId = kBall;
  ball.petId = 7;
  ball.hp = 12;

  const Frames missed = Ask(2006, ball);
  const auto escape = Read<protocol::CatchPetSC>(missed, 2006);
  ASSERT_TRUE(escape);
  EXPECT_FALSE(escape->catchRs);
  EXPECT_EQ(Owned(kBall), balls - 1);
  EXPECT_TRUE(Read<protocol::UpdataItemMsgSC>(missed, 7002));

  const Frames caught = Ask(2006, ball);
  const auto got = Read<protocol::CatchPetSC>(caught, 2006);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->catchRs);
  EXPECT_FALSE(got->isToMail);
  const auto creatures = Read<protocol::GetCardsSC>(caught, 1401);
  ASSERT_TRUE(creatures);
  ASSERT_EQ(creatures->cards.size(), 1u);
  EXPECT_EQ(creatures->cards[0].id, got->cardId);
  EXPECT_EQ(creatures->cards[0].cardId, 7);
  EXPECT_EQ(creatures->cards[0].level, 4);
  EXPECT_EQ(Owned(kBall), balls - 2);
  // The catch counts for the daily catch task, which the same reply brings;
  // the creature that broke free counted for nothing.
  EXPECT_FALSE(Read<protocol::GetTaskListSC>(missed, 8003));
  const auto tasks = Read<protocol::GetTaskListSC>(caught, 8003);
  ASSERT_TRUE(tasks);
  ASSERT_EQ(tasks->taskList.size(), 1u);
  EXPECT_EQ(tasks->taskList[0].taskId, 101);
  EXPECT_EQ(tasks->taskList[0].progress, 2);
  EXPECT_EQ(tasks->taskList[0].target, 3);
  // The caught species is in the handbook from then on.
  const auto seen = Read<protocol::GetPetIllustrationsSC>(Ask(1660, protocol::GetPetIllustrationsCS{}), 1660);
  ASSERT_TRUE(seen);
  EXPECT_NE(std::find(seen->petIds.begin(), seen->petIds.end(), "7"), seen->petIds.end()) << ::testing::PrintToString(seen->petIds);

  EXPECT_EQ(Refusal(Ask(2006, ball), 2006), "There is no such creature to catch.");
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
    a.world.wild = {wild};
    std::erase_if(a.game.backpack, [](const protocol::ItemMsg& m) { return m.itemId == kBall; });
  });
  EXPECT_EQ(Refusal(Ask(2006, ball), 2006), "You have no such ball.");
}

// Each battle the trainer starts against one wild creature makes it the one a
// ball catches: a fish on the line and a creature an incense drew. The
// incense creature's entry is marked caught in the same reply, or beaten
// once its battle is won.
TEST_F(DevServerHandlersTest, TheCreatureOfEachWildBattleStartIsTheOneABallCatches) {
  protocol::Enemy drawn;
  drawn.id = 2;
  drawn.enemyId = 800;
  drawn.petId = 9;
  drawn.level = 31;
  protocol::FishingSC bite;
  bite.enemyAppearedSC.emplace().enemy = {drawn};
  protocol::IncenseStartCS incense;
  incense.enemyPid = 2;
  protocol::PassLevelCS won;
  won.remainCardNum = 1;
  struct Case {
    const char* start;
    int32_t id;
    std::function<Frames()> begin;
    bool ball;           // a ball is thrown, else the battle is won
    int32_t incenseState;  // the drawn entry's state after it; -1 for no incense
  };
  const Case cases[] = {
      {"a fish on the line", 2041, [&] { return Ask(2041, protocol::FishingCS{}); }, true, -1},
      {"an incense creature caught", 1465, [&] { return Ask(1465, incense); }, true, 2},
      {"an incense creature beaten", 1465, [&] { return Ask(1465, incense); }, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
      a.game.backpack.push_back(testkit::DevItem(kBall, 1));
      a.world.wild.clear();
      a.world.fishing = {bite};
      a.worldMap.incense = {drawn};
    });
    ASSERT_EQ(Refusal(c.begin(), c.id), "<not refused>");
    protocol::CatchPetCS ball;
    ball.itemId = kBall;
    ball.petId = 9;
    const Frames end = c.ball ? Ask(2006, ball) : Ask(1203, won);
    if (c.ball) {
      const auto got = Read<protocol::CatchPetSC>(end, 2006);
      ASSERT_TRUE(got) << Refusal(end, 2006);
      EXPECT_TRUE(got->catchRs);
      const auto creatures = Read<protocol::GetCardsSC>(end, 1401);
      ASSERT_TRUE(creatures && creatures->cards.size() == 1u);
      EXPECT_EQ(creatures->cards[0].cardId, 9);
      EXPECT_EQ(creatures->cards[0].level, 31);
    }
    const auto list = Read<protocol::IncenseInfoSC>(end, 1461);
    if (c.incenseState < 0) {
      EXPECT_FALSE(list);
      continue;
    }
    ASSERT_TRUE(list) << "the incense window hears nothing";
    ASSERT_EQ(list->enemies.size(), 1u);
    EXPECT_EQ(list->enemies[0].state, c.incenseState);
  }
}

// A creature met in the grass comes with individual values of its own,
// and the ball keeps them: the caught creature has the six it was met with.
TEST_F(DevServerHandlersTest, ACaughtCreatureKeepsTheIndividualValuesItWasMetWith) {
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
    a.world.sceneId = 110000001;
    a.game.backpack.push_back(testkit::DevItem(kBall, 1));
  });
  protocol::EnemyAppearedCS ask;
  ask.appearType = "grass";
  const auto appeared = Read<protocol::EnemyAppearedSC>(Ask(2007, ask), 2007);
  ASSERT_TRUE(appeared && appeared->enemy.size() == 1u);
  const protocol::Enemy& met = appeared->enemy[0];
  ASSERT_EQ(met.individualAbility.size(), 6u);
  std::set<int32_t> values;
  for (const protocol::Ability& a : met.individualAbility) {
    EXPECT_TRUE(a.value >= 1 && a.value <= 10) << a.type << ": " << a.value;
    values.insert(a.value);
  }
  EXPECT_GT(values.size(), 1u);
  protocol::CatchPetCS ball;
  ball.itemId = kBall;
  ball.petId = met.petId;
  const auto creatures = Read<protocol::GetCardsSC>(Ask(2006, ball), 1401);
  ASSERT_TRUE(creatures && creatures->cards.size() == 1u);
  const auto& caught = creatures->cards[0].individualAbility;
  ASSERT_EQ(caught.size(), 6u);
  for (size_t i = 0; i < caught.size(); ++i) {
    EXPECT_EQ(caught[i].type, met.individualAbility[i].type);
    EXPECT_EQ(caught[i].value, met.individualAbility[i].value);
  }
}

// The creatures met in the grass come with each nature of the table in turn,
// and a ball keeps the nature the creature was met with.
TEST_F(DevServerHandlersTest, WildCreaturesComeWithTheTablesNaturesAndKeepTheirsWhenCaught) {
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
    a.world.sceneId = 110000001;
    a.world.encounters = 0;
    a.game.backpack.push_back(testkit::DevItem(kBall, 1));
  });
  protocol::EnemyAppearedCS ask;
  ask.appearType = "grass";
  std::set<int32_t> natures;
  protocol::Enemy last;
  for (int i = 0; i < 5; ++i) {
    const auto appeared = Read<protocol::EnemyAppearedSC>(Ask(2007, ask), 2007);
    ASSERT_TRUE(appeared && appeared->enemy.size() == 1u);
    last = appeared->enemy[0];
    natures.insert(last.personalityId);
  }
  EXPECT_EQ(natures, (std::set<int32_t>{1, 2, 3, 4, 5}));
  protocol::CatchPetCS ball;
  ball.itemId = kBall;
  ball.petId = last.petId;
  const auto creatures = Read<protocol::GetCardsSC>(Ask(2006, ball), 1401);
  ASSERT_TRUE(creatures && creatures->cards.size() == 1u);
  EXPECT_EQ(creatures->cards[0].personalityId, last.personalityId);
}

// A new trainer's starter and a caught creature have individual values and
// effort tiers as every trainer's creature has, and their stats come from the
// one formula at their level: stat = trunc(((iv + 1) x base x rate + effort) x
// level / 100 + 5); HP adds 20 and level x rate / 2 instead of the 5. Here
// star 1 and quality 1 give rate 1, nature 1 multiplies by 1 and no effort
// point is trained. Emberkit's base: HP 39, attack 52, defence 43, special
// attack 60, special defence 50, speed 65.
TEST_F(DevServerHandlersTest, AStarterAndACaughtCreatureHaveTheirStatsByTheFormulaForTheirLevel) {
  const testkit::DevCreatureTables& tables = dev.creatureTables();
  ASSERT_TRUE(tables.species);
  auto statsOf = [&](const protocol::Card& c) {
    const ConfigLookup::CreatureStats s = ConfigLookup::CreatureStatsOf(*tables.species, tables.effort.get(), c);
    return std::vector<int32_t>{s.hp, s.physicalDmg, s.physicalDef, s.magicalDmg, s.magicalDef, s.speed};
  };
  // The starter at level 5, individual values HP 5, attack 8, defence 3,
  // special attack 6, special defence 9, speed 4: HP (6 x 39 x 5 / 100 =
  // 11.7) + 20 + 2.5 = 34.2; attack 9 x 52 x 5 / 100 + 5 = 28.4; ...
  const protocol::Card starter = testkit::DevStarterCard(1001, tables);
  ASSERT_EQ(starter.individualAbility.size(), 6u);
  ASSERT_EQ(starter.hardAbility.size(), 6u);
  EXPECT_EQ(statsOf(starter), (std::vector<int32_t>{34, 28, 13, 26, 30, 21}));
  EXPECT_EQ(starter.hp, 34);

  // A wild Emberkit at level 3 with every individual value 4, caught: HP
  // 5 x 39 x 3 / 100 = 5.85, + 20 + 1.5 = 27.35; attack 5 x 52 x 3 / 100 + 5
  // = 12.8; defence 11.45; special attack 14; special defence 12.5; speed 14.75.
  protocol::Enemy wild;
  wild.enemyId = 9001;
  wild.petId = 1001;
  wild.level = 3;
  for (int32_t type = 1; type <= 6; ++type) {
    protocol::Ability& v = wild.individualAbility.emplace_back();
    v.type = type;
    v.value = 4;
  }
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
    a.world.wild = {wild};
    a.game.backpack.push_back(testkit::DevItem(kBall, 1));
  });
  protocol::CatchPetCS ball;
  ball.itemId = kBall;
  ball.petId = 1001;
  const auto creatures = Read<protocol::GetCardsSC>(Ask(2006, ball), 1401);
  ASSERT_TRUE(creatures && creatures->cards.size() == 1u);
  const protocol::Card& caught = creatures->cards[0];
  EXPECT_EQ(caught.hardAbility.size(), 6u);
  EXPECT_EQ(statsOf(caught), (std::vector<int32_t>{27, 12, 11, 14, 12, 14}));
  EXPECT_EQ(caught.hp, 27);
}

// A caught creature goes into the creature centre's storage while a place
// of it is free (the team's creatures take none), else to the mailbox.
TEST_F(DevServerHandlersTest, ACatchGoesToTheMailboxOnlyOnceEveryStoragePlaceIsTaken) {
  protocol::Enemy wild;
  wild.enemyId = 800;
  wild.petId = 7;
  wild.level = 4;
  protocol::CatchPetCS ball;
  ball.itemId = kBall;
  ball.petId = 7;
  for (const int32_t places : {3, 2}) {
    SCOPED_TRACE(places);
    size_t mails = 0;
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
      // A leader in the team and two creatures in the storage.
      a.game.creatures = {testkit::DevCreatureCard(1001, 9), testkit::DevCreatureCard(1002, 8), testkit::DevCreatureCard(1003, 7)};
      for (size_t i = 0; i < a.game.creatures.size(); ++i) a.game.creatures[i].id = 61 + static_cast<int64_t>(i);
      protocol::Formation team;
      team.type = 1;
      team.info = "61,0,0,0,0,0";
      a.game.formations = {team};
      std::erase_if(a.game.backpack, [](const protocol::ItemMsg& m) { return m.itemId == testkit::kDevBoxCapacity; });
      a.game.backpack.push_back(testkit::DevItem(testkit::kDevBoxCapacity, places));
      a.game.backpack.push_back(testkit::DevItem(kBall, 1));
      a.world.wild = {wild};
      mails = a.social.mails.size();
    });
    const Frames caught = Ask(2006, ball);
    const auto got = Read<protocol::CatchPetSC>(caught, 2006);
    ASSERT_TRUE(got && got->catchRs);
    const bool full = places == 2;
    EXPECT_EQ(got->isToMail, full);
    EXPECT_EQ(Read<protocol::GetCardsSC>(caught, 1401).has_value(), !full);
    const std::optional<testkit::DevAccount> after = dev.Account(kAccount);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->game.creatures.size(), full ? 3u : 4u);
    ASSERT_EQ(after->social.mails.size(), mails + (full ? 1 : 0));
    if (full) {
      EXPECT_TRUE(after->social.mails.back().card && after->social.mails.back().card->cardId == 7);
    }
  }
}

// The field's grass and the pier's water meet the creatures the scene table
// lists for them, at their enemy rows' levels, the field's first one first.
TEST_F(DevServerHandlersTest, TheFieldAndThePierMeetTheCreaturesOfTheirTables) {
  const struct {
    int32_t scene;
    const char* kind;
    std::vector<std::pair<int32_t, int32_t>> met;  // species and level, first met first
  } places[] = {
      {110000001, "grass", {{1001, 3}, {1005, 5}, {1008, 4}, {1012, 5}, {1011, 6}, {1013, 7}}},
      {110000999, "water", {{1004, 4}, {1105, 6}, {1014, 8}}},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.kind);
    dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
      a.world.sceneId = place.scene;
      a.world.encounters = 0;
    });
    protocol::EnemyAppearedCS ask;
    ask.appearType = place.kind;
    std::vector<std::pair<int32_t, int32_t>> met;
    for (int i = 0; i < 40; ++i) {
      const auto appeared = Read<protocol::EnemyAppearedSC>(Ask(2007, ask), 2007);
      ASSERT_TRUE(appeared && appeared->enemy.size() == 1u);
      const std::pair<int32_t, int32_t> one{appeared->enemy[0].petId, appeared->enemy[0].level};
      if (std::find(met.begin(), met.end(), one) == met.end()) met.push_back(one);
    }
    ASSERT_FALSE(met.empty());
    EXPECT_EQ(met.front(), place.met.front());
    std::sort(met.begin(), met.end());
    std::vector<std::pair<int32_t, int32_t>> expected = place.met;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(met, expected);
  }
}

// The champion road's own opponents are creatures of the tables: species in
// turn, levels rising along the road, each with its moves, full HP and an
// ability of its pool.
TEST_F(DevServerHandlersTest, TheChampionRoadsOpponentsRiseAlongTheRoad) {
  const auto info = Read<protocol::GetChampionInfoSC>(Ask(2501, int32_t{0}), 2501);
  ASSERT_TRUE(info && info->tartgets);
  const auto& targets = info->tartgets->targets;
  ASSERT_EQ(targets.size(), 15u);
  std::set<int32_t> species;
  int32_t lastLevel = 0;
  for (const protocol::ChampionTarget& t : targets) {
    ASSERT_EQ(t.defCards.size(), 1u);
    const protocol::Card& card = t.defCards.front();
    species.insert(card.cardId);
    EXPECT_GT(card.level, lastLevel) << t.name.value_or("");
    lastLevel = card.level;
    EXPECT_FALSE(card.skills.empty()) << t.name.value_or("");
    EXPECT_GT(card.hp, 5) << t.name.value_or("");
    EXPECT_NE(card.characteristicId, 0) << t.name.value_or("");
  }
  EXPECT_GE(species.size(), 10u);
}

// A detector with no beasts set for the trainer reveals the three its kind
// showcases, higher with each detector.
TEST_F(DevServerHandlersTest, ADetectorRevealsItsKindsBeasts) {
  constexpr int32_t kDetector = 100900002;
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { a.game.backpack.push_back(testkit::DevItem(kDetector, 2)); });
  protocol::HuntUsingItemCS use;
  use.itemId = kDetector;
  const auto first = Read<protocol::SceneEnemyUpdateSC>(Ask(2023, use), 2012);
  const auto second = Read<protocol::SceneEnemyUpdateSC>(Ask(2023, use), 2012);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->enemies.size(), 3u);
  ASSERT_EQ(second->enemies.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first->enemies[i].petId, 1104 + i);
    EXPECT_GT(second->enemies[i].level, first->enemies[i].level);
  }
}

// A beast a detector reveals comes with a star, its quality and its own
// individual values, and a ball catches it with those: the battle against
// it and the creature caught count the same health.
TEST_F(DevServerHandlersTest, AHuntedBeastIsCaughtAsItWasRevealed) {
  constexpr int32_t kDetector = 100900001;
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
    a.game.backpack.push_back(testkit::DevItem(kDetector, 1));
    a.game.backpack.push_back(testkit::DevItem(kBall, 1));
  });
  protocol::HuntUsingItemCS use;
  use.itemId = kDetector;
  const auto found = Read<protocol::SceneEnemyUpdateSC>(Ask(2023, use), 2012);
  ASSERT_TRUE(found && !found->enemies.empty());
  const protocol::Enemy beast = found->enemies.front();
  EXPECT_GE(beast.star, 1);
  EXPECT_GE(beast.quality, 1);
  ASSERT_EQ(beast.individualAbility.size(), 6u);
  protocol::StartHuntingCS start;
  start.enemyPId = beast.id;
  ASSERT_EQ(Refusal(Ask(2022, start), 2022), "<not refused>");
  protocol::CatchPetCS ball;
  ball.itemId = kBall;
  ball.petId = beast.petId;
  const auto creatures = Read<protocol::GetCardsSC>(Ask(2006, ball), 1401);
  ASSERT_TRUE(creatures && creatures->cards.size() == 1u);
  const protocol::Card& caught = creatures->cards[0];
  EXPECT_EQ(caught.star, beast.star);
  EXPECT_EQ(caught.quality, beast.quality);
  for (const protocol::Ability& v : beast.individualAbility) {
    auto kept = std::find_if(caught.individualAbility.begin(), caught.individualAbility.end(),
                             [&](const protocol::Ability& c) { return c.type == v.type; });
    ASSERT_NE(kept, caught.individualAbility.end()) << v.type;
    EXPECT_EQ(kept->value, v.value) << v.type;
  }
}

TEST_F(DevServerHandlersTest, PlunderWinsGrowWithTheStreakAndALossEndsIt) {
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) {
    a.plunder.targets = {7101};
    a.plunder.triesLeft = 3;
  });
  protocol::StartPlunderCS start;
  start.targetId = 7202;
  EXPECT_EQ(Refusal(Ask(1623, start), 1623), "That trainer cannot be plundered.");
  start.targetId = 7101;
  protocol::EndPlunderCS end;
  EXPECT_EQ(Refusal(Ask(1624, end), 1624), "No plunder is running.");

  struct Case {
    bool win;
    int32_t gold, streak, goldIncPer, coolDown;
  };
  const Case cases[] = {{true, 300, 1, 10, 0}, {true, 330, 2, 20, 0}, {false, 0, 0, 0, 300}};
  for (const Case& c : cases) {
    const int32_t goldBefore = Owned(kGold);
    ASSERT_TRUE(Read<protocol::StartPlunderSC>(Ask(1623, start), 1623));
    end.isWin = c.win;
    const Frames frames = Ask(1624, end);
    const auto result = Read<protocol::EndPlunderSC>(frames, 1624);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->winStreak, c.streak);
    EXPECT_EQ(result->goldIncPer, c.goldIncPer);
    EXPECT_EQ(result->cdExt, c.coolDown);
    EXPECT_EQ(result->reward.empty() ? 0 : result->reward[0].itemCount, c.gold);
    EXPECT_EQ(Owned(kGold), goldBefore + c.gold);
  }
  EXPECT_EQ(Refusal(Ask(1623, start), 1623), "No plunders left today.");
}

TEST_F(DevServerHandlersTest, SettingsKeepThePortraitAndRedeemAGiftCodeOnce) {
  protocol::ResetIconCS icon;
  icon.iconUrl = "31";
  EXPECT_EQ(Refusal(Ask(6003, icon), 6003), "No such portrait.");
  icon.iconUrl = "7";
  EXPECT_TRUE(Accepted(Ask(6003, icon), 6003));
  protocol::ResetIconFrameCS frame;
  frame.iconFrame = 3;
  EXPECT_TRUE(Accepted(Ask(6004, frame), 6004));
  // The next login's player record carries both.
  std::optional<protocol::PlayerSC> record;
  ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2", [&](const QVProtocol::RspMsgCntx& f) {
    protocol::PlayerSC p;
    if (static_cast<int32_t>(f.msgType) == 1002 && protocol::Decode(f.cmd.value_or(std::string()), p)) record = p;
  }));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->iconId.value_or(""), "7");
  EXPECT_EQ(record->iconFrameId, 3);

  dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.settings.giftCodes["MOSS-LANTERN"].items = {testkit::DevItem(kBall, 3)}; });
  const int32_t balls = Owned(kBall);
  protocol::SendCDKeyCS code;
  code.cdkey = "MOSS-LANTERN";
  const Frames redeemed = Ask(6101, code);
  ASSERT_TRUE(Read<protocol::SendCDKeySC>(redeemed, 6101));
  EXPECT_EQ(Read<protocol::SendCDKeySC>(redeemed, 6101)->cardId, 0);
  EXPECT_EQ(Owned(kBall), balls + 3);
  EXPECT_EQ(Refusal(Ask(6101, code), 6101), "That code has been used already.");
  code.cdkey = "NO-SUCH-CODE";
  EXPECT_EQ(Refusal(Ask(6101, code), 6101), "That code is not valid.");
  EXPECT_EQ(Owned(kBall), balls + 3);

  protocol::SendBugMsgCS bug;
  bug.bugStr = "The lantern flickers in the rain.";
  EXPECT_TRUE(Accepted(Ask(6201, bug), 6201));
  bug.bugStr = "";
  EXPECT_EQ(Refusal(Ask(6201, bug), 6201), "The report is empty.");
  EXPECT_EQ(dev.Account(kAccount)->settings.bugReports, std::vector<std::string>{"The lantern flickers in the rain."});
}

TEST_F(DevServerHandlersTest, AnotherTrainersCityShowsItsTeamAndProfile) {
  testkit::DevAccount orlen{"orlen", "not-a-real-pw-9", 0, 0, 0, "Orlen", 18, 1, {}};
  protocol::Card lead = testkit::DevStarterCard(9002);
  lead.id = 501;
  protocol::Card bench = testkit::DevStarterCard(9003);
  bench.id = 502;
  orlen.game.creatures = {bench, lead};
  protocol::Formation team;
  team.type = 1;
  team.info = "501,0,0,0,0,0";
  orlen.game.formations = {team};
  dev.AddAccount(orlen);
  const int32_t orlenId = dev.Account("orlen")->playerId;

  protocol::GetMainCityCS visit;
  visit.playerId = orlenId;
  const auto city = Read<protocol::MainCitySC>(Ask(1111, visit), 1111);
  ASSERT_TRUE(city);
  ASSERT_EQ(city->PVECards.size(), 1u);
  EXPECT_EQ(city->PVECards[0].cardId, 9002);
  ASSERT_TRUE(city->playerInfo);
  EXPECT_EQ(city->playerInfo->name.value_or(""), "Orlen");
  EXPECT_EQ(city->playerInfo->lv, 18);

  visit.playerId = dev.Account("tavik")->playerId + 999;
  EXPECT_EQ(Refusal(Ask(1111, visit), 1111), "That trainer cannot be found.");
}

TEST_F(DevServerHandlersTest, TheLongTimePlayersStonesGoIntoAGrooveAndSmeltIntoACore) {
  ASSERT_TRUE(testkit::DevClientLogIn(dev, testkit::kLongTimeAccount, testkit::kLongTimePassword));
  auto owned = [&](int32_t itemId) { return dev.Account(testkit::kLongTimeAccount)->game.Count(itemId); };
  constexpr int32_t kRed = 501001, kBlue = 501002, kCore = 502001;
  ASSERT_EQ(owned(kRed), 4);
  ASSERT_EQ(owned(kBlue), 2);
  ASSERT_EQ(owned(kCore), 1);

  protocol::SetPStoneSC set;
  set.petId = 30001;
  set.itemId = 800001;
  set.index = 1;
  const Frames setFrames = Ask(270001, set);
  ASSERT_TRUE(Accepted(setFrames, 270001)) << Refusal(setFrames, 270001);
  const auto card = Read<protocol::GetCardsSC>(setFrames, 1401);
  ASSERT_TRUE(card && card->cards.size() == 1);
  ASSERT_EQ(card->cards[0].pStones.size(), 1u);
  EXPECT_EQ(card->cards[0].pStones[0].itemid, kRed);
  EXPECT_EQ(owned(kRed), 3);

  protocol::MeltingPSC smelt;
  smelt.itemid = {800002, 800003, 800005};
  const Frames smelted = Ask(270002, smelt);
  ASSERT_TRUE(Accepted(smelted, 270002)) << Refusal(smelted, 270002);
  EXPECT_EQ(owned(kRed), 1);
  EXPECT_EQ(owned(kBlue), 1);
  EXPECT_EQ(owned(kCore), 2);
}

TEST_F(DevServerHandlersTest, TheLongTimePlayersShiningOffersTakeTwoOfHisOwnCreatures) {
  ASSERT_TRUE(testkit::DevClientLogIn(dev, testkit::kLongTimeAccount, testkit::kLongTimePassword));
  const auto offers = Read<protocol::BlinkExchangeListSC>(Ask(2110, int32_t{0}), 2110);
  ASSERT_TRUE(offers);
  ASSERT_FALSE(offers->blinks.empty());
  const protocol::BlinkExchangeItem offer = offers->blinks.front();
  // Two of his creatures of the required kind that meet the limits.
  std::vector<int64_t> materials;
  const std::optional<testkit::DevAccount> account = dev.Account(testkit::kLongTimeAccount);
  for (const protocol::Card& c : account->game.creatures)
    if (c.cardId == offer.sourceCardId1 && c.level >= offer.gradeLimit && c.quality >= offer.qualityLimit &&
        c.star >= offer.starLimit)
      materials.push_back(c.id);
  ASSERT_GE(materials.size(), 2u);
  protocol::BlinkExchangeCS exchange;
  exchange.blinkCardId = offer.blinkCardId;
  exchange.petId1 = materials[0];
  exchange.petId2 = materials[1];
  const auto cards = Read<protocol::GetCardsSC>(Ask(2111, exchange), 1401);
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->cards.size(), 1u);
  EXPECT_EQ(cards->cards[0].cardId, offer.blinkCardId);
  EXPECT_TRUE(cards->isAdd);
  const std::vector<protocol::Card> owned = dev.Account(testkit::kLongTimeAccount)->game.creatures;
  EXPECT_EQ(std::count_if(owned.begin(), owned.end(), [&](const protocol::Card& c) { return c.id == materials[0] || c.id == materials[1]; }), 0);
}

// A growth drop fed counts for the story's task that asks for one, in the
// same reply; a second feed once it is done moves nothing.
TEST_F(DevServerHandlersTest, AFedGrowthDropCountsForTheFeedingTask) {
  constexpr int32_t kGrowthDrop = 80001;
  int64_t creature = 0;
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) {
    a.game.Apply(testkit::DevItem(kGrowthDrop, 2));
    a.tasks.tasks.push_back(testkit::DevTask(1906, 1, 6, 0, 1, 0));
    creature = a.game.creatures.front().id;
  });
  protocol::CardUpgradeCS feed;
  protocol::CardUpgradeData& d = feed.datalist.emplace_back();
  d.cardId = creature;
  d.usingItems.emplace_back().itemId = kGrowthDrop;
  d.usingItems.back().num = 1;
  const Frames first = Ask(1402, feed);
  ASSERT_TRUE(Accepted(first, 1402)) << Refusal(first, 1402);
  const auto tasks = Read<protocol::GetTaskListSC>(first, 8003);
  ASSERT_TRUE(tasks);
  ASSERT_EQ(tasks->taskList.size(), 1u);
  EXPECT_EQ(tasks->taskList[0].taskId, 6);
  EXPECT_EQ(tasks->taskList[0].progress, 1);
  EXPECT_FALSE(Read<protocol::GetTaskListSC>(Ask(1402, feed), 8003));
}

TEST_F(DevServerHandlersTest, ARequestWithoutAHandlerIsLoggedAndAnsweredEmpty) {
  engine::LogCapture log;
  const Frames frames = Ask(99991, int32_t{0});
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].code, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no handler for request 99991")) << log.Dump();
  EXPECT_FALSE(dev.Serves(99991));
  EXPECT_TRUE(dev.Serves(2006));
}

// A count, amount or index the request names never credits the trainer: a
// negative or zero count is refused, and counts that would wrap round in 32
// bits are summed in 64 and refused as what they are. Nothing changes.
TEST_F(DevServerHandlersTest, CountsBelowOneOrPastWhatIsHeldAreRefusedAndChangeNothing) {
  constexpr const char* kLongTime = "morwick";
  ASSERT_TRUE(testkit::DevClientLogIn(dev, kLongTime, "not-a-real-pw-3"));
  constexpr int32_t kExpDrop = 80001, kPotion = 40001, kHuge = 2147483647;
  constexpr int64_t kEmberkit = 30001;
  dev.EditAccount(kLongTime, [](testkit::DevAccount& a) {
    std::erase_if(a.game.backpack, [](const protocol::ItemMsg& m) { return m.itemId == kExpDrop || m.itemId == kPotion; });
    a.game.backpack.push_back(testkit::DevItem(kExpDrop, 5));
    a.game.backpack.push_back(testkit::DevItem(kPotion, 5));
    a.peak.data.point = 10;
  });
  struct Held {
    int32_t gold, crystal, expDrops, potions, points;
    int64_t placed;
    bool operator==(const Held&) const = default;
  };
  auto held = [&] {
    Held h{};
    dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) {
      h = {a.game.gold, a.game.crystal, testkit::DevOwned(a.game, kExpDrop), testkit::DevOwned(a.game, kPotion),
           a.peak.data.point, 0};
      for (const auto& e : a.peak.elements) h.placed += e.pointNum;
    });
    return h;
  };
  auto peakUp = [](std::vector<std::pair<int32_t, int32_t>> items) {
    protocol::PeakUpCS up;
    for (auto [item, num] : items) {
      protocol::CardUpgradeUsingItem& u = up.usingItems.emplace_back();
      u.itemId = item;
      u.num = num;
    }
    return up;
  };
  auto points = [](std::vector<int32_t> counts) {
    protocol::AddPointCS save;
    int32_t type = 1;
    for (int32_t n : counts) {
      protocol::PeakElement& e = save.peakElement.emplace_back();
      e.typeNum = type++;
      e.pointNum = n;
    }
    return save;
  };
  auto feed = [](std::vector<int32_t> counts) {
    protocol::CardUpgradeCS use;
    protocol::CardUpgradeData& d = use.datalist.emplace_back();
    d.cardId = kEmberkit;
    for (int32_t n : counts) {
      protocol::CardUpgradeUsingItem& u = d.usingItems.emplace_back();
      u.itemId = kExpDrop;
      u.num = n;
    }
    return use;
  };
  auto buy = [](int32_t num) {
    protocol::BuyItemCS ask;
    ask.id = 1;
    ask.num = num;
    return ask;
  };
  auto use = [](int32_t count) {
    protocol::OpenItemMsgCS ask;
    ask.itemId = kPotion;
    ask.itemCount = count;
    return ask;
  };
  struct Case {
    const char* what;
    int32_t id;
    std::function<Frames()> ask;
  };
  const Case cases[] = {
      {"peak level-up paid with minus a million gold", 266005, [&] { return Ask(266005, peakUp({{kGold, -1000000}})); }},
      {"peak level-up with no item", 266005, [&] { return Ask(266005, peakUp({{kExpDrop, 0}})); }},
      {"peak level-up with more than held", 266005, [&] { return Ask(266005, peakUp({{kExpDrop, kHuge}})); }},
      {"peak level-up naming one item twice", 266005, [&] { return Ask(266005, peakUp({{kExpDrop, 3}, {kExpDrop, 3}})); }},
      {"peak points below zero", 266004, [&] { return Ask(266004, points({-5})); }},
      {"peak points that wrap round", 266004, [&] { return Ask(266004, points({kHuge, kHuge})); }},
      {"experience counts that wrap round", 1402, [&] { return Ask(1402, feed({kHuge, kHuge})); }},
      {"a shop row of minus one", 1122, [&] { return Ask(1122, buy(-1)); }},
      {"a shop row past the picker", 1122, [&] { return Ask(1122, buy(kHuge)); }},
      {"a use of minus one", 7002, [&] { return Ask(7002, use(-1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Held before = held();
    const Frames frames = c.ask();
    EXPECT_NE(Refusal(frames, c.id), "<not refused>");
    EXPECT_TRUE(held() == before);
  }
  // DevPay itself takes no negative price and sums an item named twice.
  dev.EditAccount(kLongTime, [](testkit::DevAccount& a) {
    const int32_t gold = a.game.gold;
    EXPECT_FALSE(testkit::DevPay(a.game, {{kGold, -1}}));
    EXPECT_FALSE(testkit::DevPay(a.game, {{kGold, gold}, {kGold, 1}}));
    EXPECT_EQ(a.game.gold, gold);
  });
}

}  // namespace

// The count-downs the server hands out run on its clock: a running dispatch
// and an exploiting mine finish when theirs run out, the pass season counts
// down, and a finished dispatch's claim credits its reward.
TEST_F(DevServerHandlersTest, CountDownsRunOnTheServersClock) {
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) {
    protocol::SendTaskInfo& task = a.dispatch.tasks.emplace_back();
    task.sendTaskId = 2;
    task.index = 1;
    task.state = 0;
    task.remainTime = 90;
    a.mine.mines = {testkit::DevSampleMine(61, 1, 1, 1, 120)};
    a.signInPass.pass = testkit::DevSamplePass();
  });
  const struct {
    int64_t advanceMs;
    int64_t dispatchLeft;
    int32_t dispatchState;
    int64_t mineLeft;
    int32_t mineState;
    int32_t passLeft;
  } steps[] = {
      {0, 90, 0, 120, 1, 90061},
      {89'999, 1, 0, 31, 1, 89972},  // a begun second is not gone
      {1, 0, 1, 30, 1, 89971},
      {60'000, 0, 1, 0, 2, 89911},
  };
  for (const auto& step : steps) {
    dev.AdvanceClock(step.advanceMs);
    const auto list = Read<protocol::requestSendTaskInfoSC>(Ask(251144, int32_t{0}), 251144);
    const auto mines = Read<protocol::GetMinesSC>(Ask(9601, int32_t{0}), 9601);
    const auto pass = Read<protocol::BattlePassInfoSC>(Ask(252070, int32_t{0}), 252070);
    ASSERT_TRUE(list && list->sendTaskInfos.size() == 1 && mines && mines->mine.size() == 1 && pass);
    EXPECT_EQ(list->sendTaskInfos[0].remainTime, step.dispatchLeft) << step.advanceMs;
    EXPECT_EQ(list->sendTaskInfos[0].state, step.dispatchState) << step.advanceMs;
    EXPECT_EQ(mines->mine[0].startTime, step.mineLeft) << step.advanceMs;
    EXPECT_EQ(mines->mine[0].state, step.mineState) << step.advanceMs;
    EXPECT_EQ(pass->remainTime, step.passLeft) << step.advanceMs;
  }
  const int32_t gold = Owned(kGold);
  protocol::getSendTaskRewardCS claim;
  claim.sendTaskId = 2;
  const Frames claimed = Ask(251147, claim);
  ASSERT_TRUE(Accepted(claimed, 251147));
  EXPECT_EQ(Owned(kGold), gold + 800);
  EXPECT_TRUE(Read<protocol::UpdataItemMsgSC>(claimed, 7002)) << "the bag hears of the gold";
  EXPECT_EQ(Refusal(Ask(251147, claim), 251147), "There is no reward to collect.");
}

// Requests whose answer the client reads little of still go by the trainer's
// state: his zodiac signs, the incense creatures drawn, the champion road's
// chests, an order's payment, a showcase of what he holds, and his team
// battle record.
TEST_F(DevServerHandlersTest, TheLongTimePlayersSignsChestsOrdersAndShowcasesGoByHisState) {
  constexpr const char* kLongTime = "morwick";
  ASSERT_TRUE(testkit::DevClientLogIn(dev, kLongTime, "not-a-real-pw-3"));
  const auto signs = Read<protocol::ZodiacInfoSC>(Ask(1261, protocol::ZodiacInfoSC{}), 1261);
  ASSERT_TRUE(signs);
  ASSERT_EQ(signs->signs.size(), 2u);
  EXPECT_EQ(signs->signs[0].difficultyLevel, 2);

  protocol::CreateOrderCS buy;
  buy.goodsId = 3001;
  const auto order = Read<protocol::CreateOrderSC>(Ask(1801, buy), 1801);
  ASSERT_TRUE(order);
  auto claim = [](int32_t sign, int32_t level) {
    protocol::ReceiveDiffLvRewardCS m;
    m.zodiacId = sign;
    m.diffLv = level;
    return m;
  };
  auto reset = [](int32_t sign) {
    protocol::ResetSignCS m;
    m.zodiacId = sign;
    return m;
  };
  auto incense = [](int32_t id) {
    protocol::IncenseStartCS m;
    m.enemyPid = id;
    return m;
  };
  auto chest = [](int32_t id) {
    protocol::GetChampionChestsCS m;
    m.chestId = id;
    return m;
  };
  auto verify = [](int64_t id) {
    protocol::VerifyOrderCS m;
    m.orderId = id;
    return m;
  };
  auto show = [](int32_t type, int64_t pet, int32_t item) {
    protocol::ItemExhibitionCS m;
    m.itemType = type;
    m.petId = pet;
    m.itemId = item;
    return m;
  };
  struct Case {
    const char* what;
    int32_t id;
    std::function<Frames()> ask;
    std::string refusal;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"a cleared level's reward", 1262, [&] { return Ask(1262, claim(1, 2)); }, ""},
      {"the same reward again", 1262, [&] { return Ask(1262, claim(1, 2)); }, "That reward was claimed already."},
      {"a level not cleared", 1262, [&] { return Ask(1262, claim(2, 1)); }, "That level is not cleared yet."},
      {"a sign he has not", 1262, [&] { return Ask(1262, claim(9, 1)); }, "That sign is not open."},
      {"a reset of his sign", 1263, [&] { return Ask(1263, reset(1)); }, ""},
      {"a reset of a sign he has not", 1263, [&] { return Ask(1263, reset(9)); }, "That sign is not open."},
      {"a battle with a drawn creature", 1465, [&] { return Ask(1465, incense(2)); }, ""},
      {"a battle with none drawn", 1465, [&] { return Ask(1465, incense(7)); }, "That creature is not here."},
      {"the road's first chest", 2504, [&] { return Ask(2504, chest(1)); }, ""},
      {"the same chest again", 2504, [&] { return Ask(2504, chest(1)); }, "That chest is open already."},
      {"a chest the road has not", 2504, [&] { return Ask(2504, chest(17)); }, "There is no such chest."},
      {"an order not yet paid", 1803, [&] { return Ask(1803, verify(order->orderId)); },
       "The payment is not confirmed yet."},
      {"an order he never placed", 1803, [&] { return Ask(1803, verify(order->orderId + 50)); }, "No such order."},
      {"a showcase of his creature", 5007, [&] { return Ask(5007, show(2, 30001, 0)); }, ""},
      {"a showcase of another's creature", 5007, [&] { return Ask(5007, show(2, 99999, 0)); },
       "You have no such creature."},
      {"a showcase of an item not held", 5007, [&] { return Ask(5007, show(1, 0, 987654)); },
       "You hold no such item."},
  };
  for (const Case& c : cases) {
    const Frames frames = c.ask();
    if (c.refusal.empty()) {
      EXPECT_TRUE(Accepted(frames, c.id)) << c.what << ": " << Refusal(frames, c.id);
    }
    else
      EXPECT_EQ(Refusal(frames, c.id), c.refusal) << c.what;
  }

  dev.EditAccount(kLongTime, [](testkit::DevAccount& a) {
    EXPECT_EQ(a.activities.signs[0].receivedRewards, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(a.activities.signs[0].resetTimes, 1);
    EXPECT_EQ(a.activities.signs[0].finishedPercent, 0);
    EXPECT_EQ(a.worldMap.incenseBattles, (std::vector<int32_t>{2}));
  });
  // The chest credited what its table row holds (a bronze chest and 500
  // gold); the order verifies once the channel paid.
  int64_t gold = 0;
  dev.EditAccount(kLongTime, [&](testkit::DevAccount& a) {
    gold = a.game.gold;
    EXPECT_EQ(a.champion.rewardStatus.at(0), 1) << "the road's state knows the chest is open";
  });
  EXPECT_EQ(gold, 286400 + 500);
  ASSERT_TRUE(dev.CompletePayment(order->orderId));
  EXPECT_TRUE(Accepted(Ask(1803, verify(order->orderId)), 1803));

  // The showcase came back as a world line naming his creature.
  const Frames shown = Ask(5007, show(2, 30002, 0));
  const auto line = Read<protocol::GetChatSC>(shown, 5001);
  ASSERT_TRUE(line && line->worldChatList.size() == 1);
  EXPECT_EQ(line->worldChatList[0].msgType, 2);
  EXPECT_EQ(line->worldChatList[0].petId, 30002);
  EXPECT_EQ(line->worldChatList[0].chatStr.value_or(""), "Meet my partner: +1002+2");

  const auto own = Read<protocol::Team2PInfoSC>(Ask(251041, int32_t{0}), 251041);
  ASSERT_TRUE(own && own->info);
  EXPECT_EQ(own->info->score, 1260);
  EXPECT_EQ(own->info->level, 58);
}

namespace {

// The turntable runs on the server's clock for a trainer of any age: its
// time left counts down, and once it is over the window hears that it is
// closed and a draw takes nothing.
TEST_F(DevServerHandlersTest, TheTurntableCountsDownAndClosesWhenItsTimeIsOver) {
  constexpr int32_t kInfo = 7141, kBuy = 7142;
  constexpr int64_t kHour = 3600 * 1000;
  auto info = Read<protocol::NewTurntableInfoSC>(Ask(kInfo, protocol::NewTurntableInfoCS{}), kInfo);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->remainTime, 2 * kHour);
  EXPECT_EQ(info->cost1, 30);
  dev.AdvanceClock(kHour);
  info = Read<protocol::NewTurntableInfoSC>(Ask(kInfo, protocol::NewTurntableInfoCS{}), kInfo);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->remainTime, kHour);
  dev.AdvanceClock(kHour);
  EXPECT_EQ(Refusal(Ask(kInfo, protocol::NewTurntableInfoCS{}), kInfo), "The wheel is closed.");
  int32_t crystals = 0;
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { crystals = a.game.crystal; });
  protocol::BuyNewTurntableCS ten;
  ten.type = 10;
  EXPECT_EQ(Refusal(Ask(kBuy, ten), kBuy), "The wheel is closed.");
  dev.EditAccount(kAccount, [&](testkit::DevAccount& a) { EXPECT_EQ(a.game.crystal, crystals); });
}

// A standalone server's --clock moves its clock on at start, after the stock
// trainers are made: they have not lived through those hours, so the wheel
// still has its two hours (and a draw its price).
TEST_F(DevServerHandlersTest, TheTurntableStillRunsAfterTheStartsClockWasSet) {
  constexpr int32_t kInfo = 7141;
  testkit::DevServerOptions options;
  const int64_t into = dev.DateMs() - testkit::DevLedger::DayStartMs(testkit::DevLedger::DayOf(dev.DateMs()));
  options.clockAtMinute = static_cast<int32_t>((into / 60000 + 20 * 60) % (24 * 60));  // twenty hours on
  testkit::ApplyDevServerOptions(dev, options);
  const auto answer = Ask(kInfo, protocol::NewTurntableInfoCS{});
  const auto info = Read<protocol::NewTurntableInfoSC>(answer, kInfo);
  ASSERT_TRUE(info) << Refusal(answer, kInfo);
  EXPECT_EQ(info->remainTime, 2 * 3600 * 1000);
  EXPECT_EQ(info->cost1, 30);
}

}  // namespace
