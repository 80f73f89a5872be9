// The summon temple, its showcase and the draw results against the dev
// server: draws by button, the ball, the reveal of a ten-draw, the
// new-creature window, draw-again, free-draw countdowns, the VIP gate and
// the showcase's paging; and the light tower's countdown.
#include <gtest/gtest.h>

#include "client/core/qv_server_time.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/shop/qv_light_temple.h"
#include "client/shop/qv_light_tower.h"
#include "client/shop/qv_lottery_result.h"
#include "client/ui/qv_widget_paths.h"
#include "client/shop/shop_test_support.h"
#include "client/shop/qv_shop_data.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "testkit/dev_stock_accounts.h"
#include "testkit/fake_providers.h"

namespace {

using shop_test::ItemShopTest;

class SummonTest : public ItemShopTest {
 protected:
  void SetUp() override {
    ItemShopTest::SetUp();
    gold = 5000;
  }
  void OpenTemple(const std::function<void(testkit::DevAccount&)>& state = {}) {
    LogIn([&](testkit::DevAccount& a) {
      a.game.gold = gold;  // as the player's own figure
      if (state) state(a);
    });
    QVUISystem::Instance()->ShowUI("QVLightTemple");
    ASSERT_NE(T(), nullptr);
  }
  static QVLightTempleMgr* M() { return QVLightTempleMgr::Instance(); }
  static QVLightTemple* T() { return M()->m_QVLightTemple.get(); }
  static QVLotteryResultMgr* R() { return QVLotteryResultMgr::Instance(); }
  static QVLotteryResult* RW() { return R()->m_QVLotteryResult.get(); }
  static bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  void Press(engine::GameObject* go) {
    ASSERT_TRUE(go);
    engine::GameObject* took = uikit::TouchDriver::Press(go);
    ASSERT_EQ(took, go) << go->name() << " took by " << (took ? took->name() : "none") << " under "
                        << (took && took->parent() ? took->parent()->name() : "");
  }
  // Gold-pool showcase entries of orders 1 to `last`.
  static void GoldShowcase(testkit::DevAccount& a, int last) {
    const auto entries = testkit::DevSampleGoldShowcase(last);
    a.shop.showcase.insert(a.shop.showcase.end(), entries.begin(), entries.end());
  }
  testkit::FakePlayerView player;
  int64_t& gold = player.gold;
};

TEST_F(SummonTest, OneDrawShowsTheBallThenTheCreatureAndItsWindow) {
  OpenTemple();
  Press(T()->m_Obj[3].Get());  // gold one-draw
  ASSERT_TRUE(Replied(7201));
  EXPECT_EQ(dev.Account(kAccount)->shop.summons, (std::vector<std::pair<int32_t, int32_t>>{{7201, 2}}));
  EXPECT_EQ(QVShopData::Instance()->lotteryResultStyle(), LotteryResultStyle::SHOW_GOLD_ONE);
  ASSERT_NE(RW(), nullptr);
  ASSERT_TRUE(R()->m_DicObjIcon1[0]);
  EXPECT_TRUE(qvui::Shown(R()->m_DicObjIcon1[0].Get(), "TexiaoPos/TexiaoBlue"));
  ASSERT_TRUE(Saw(1401));  // it rides after the draw reply
  const int64_t petId = QVShopData::Instance()->lotteryMsgOne().petId;
  EXPECT_EQ(M()->m_DicCardOne.count(petId), 1u);
  // The free draw was used: the server's count replaced the entry's.
  EXPECT_EQ(QVUISystem::Instance()->m_ShopClickDate.at(0).freeCount, 0);

  engine::Engine::RunFor(3.3);
  EXPECT_FALSE(Shown(RW()->m_Obj[3].Get()));
  engine::Engine::RunFor(0.3);  // 3.5 s: the result
  EXPECT_TRUE(Shown(RW()->m_Obj[3].Get()));
  EXPECT_TRUE(R()->m_DicObjIcon_One[0]);
  EXPECT_FALSE(R()->m_DicObjIcon1[0]->activeSelf());
  EXPECT_FALSE(R()->m_Close);
  EXPECT_EQ(R()->m_againStyle, 1);
  EXPECT_EQ(RW()->m_Label[2]->text(), "100");
  engine::Engine::RunFor(0.8);
  EXPECT_EQ(QVGetCharacterWindow::m_self, nullptr);
  engine::Engine::RunFor(0.3);  // 1 s after the result: the new creature greets
  ASSERT_NE(QVGetCharacterWindow::m_self, nullptr);
  EXPECT_EQ(QVGetCharacterWindow::m_self->m_cardInfo.id, petId);
  Press(QVGetCharacterWindow::m_self->m_confirmGetBtn.Get());
  ASSERT_TRUE(Until([] { return QVGetCharacterWindow::m_self == nullptr; }));
  Press(RW()->m_CloseButton.Get());  // locked for 3 s after the result
  EXPECT_NE(RW(), nullptr);
  engine::Engine::RunFor(2.0);
  Press(RW()->m_CloseButton.Get());
  EXPECT_EQ(RW(), nullptr);
  EXPECT_TRUE(T()->m_Obj[0]->activeInHierarchy());  // the temple shows again
}

TEST_F(SummonTest, AnItemOneDrawShowsItsCountNameAndColourGlowAndClosesAtOnce) {
  OpenTemple([](testkit::DevAccount& a) { a.shop.oneDraws = {testkit::DevShopState::SampleItemDraw(100000002, 25)}; });
  Press(T()->m_Obj[3].Get());
  ASSERT_TRUE(Replied(7201));
  engine::Engine::RunFor(3.6);
  ASSERT_TRUE(Shown(RW()->m_Obj[3].Get()));
  engine::GameObject* icon = R()->m_DicObjIcon_One[0].Get();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(qvui::TextAt(icon, "UIItemIconSet(Clone)/AmountLabel"), "25");
  EXPECT_EQ(qvui::TextAt(icon, "Name"), "Crystal");
  EXPECT_TRUE(qvui::Shown(icon, "Name"));
  EXPECT_EQ(icon->FindChild("Name")->transform().localPosition, (engine::Vector3{0, -60, 0}));
  EXPECT_EQ(RW()->m_Label[3]->text(), "About:\nA rare gem used for premium purchases.");
  int purple = 0;  // a crystal is of the fourth quality
  for (engine::GameObject* c : icon->children()) purple += c->name().find("ItemGetPurple") != std::string::npos;
  EXPECT_EQ(purple, 1);
  EXPECT_TRUE(R()->m_Close);
  Press(RW()->m_CloseButton.Get());
  EXPECT_EQ(RW(), nullptr);
}

TEST_F(SummonTest, TenDrawRevealsElevenPlacesAndDrawsAgainStraightToTheReveal) {
  OpenTemple();
  Press(T()->m_Obj[4].Get());  // gold ten-draw
  ASSERT_TRUE(Replied(7202));
  ASSERT_TRUE(Saw(1401));  // it rides after the draw reply
  EXPECT_EQ(M()->m_DicCardTen.size(), 2u);
  engine::Engine::RunFor(3.55);
  ASSERT_TRUE(Shown(RW()->m_Obj[4].Get()));
  EXPECT_EQ(R()->m_DicObjIcon_Ten.size(), 10u);
  // Eleven steps of 0.25 s; the buttons after the last.
  engine::Engine::RunFor(2.6);
  EXPECT_EQ(R()->m_QVLotteryResultRun->m_revealed, 11);
  EXPECT_FALSE(Shown(RW()->m_Obj[0].Get()));
  engine::Engine::RunFor(0.3);
  ASSERT_TRUE(Shown(RW()->m_Obj[0].Get()));
  EXPECT_TRUE(Shown(R()->m_DicObjIcon_Tens[10].Get()));  // the boss place, empty, revealed all the same
  EXPECT_EQ(R()->m_againStyle, 2);
  EXPECT_EQ(RW()->m_Label[1]->text(), "Ten more");
  EXPECT_TRUE(Shown(RW()->m_Obj[2].Get()));  // gold

  // A ten-draw creature greets when tapped, once.
  engine::GameObject* card = R()->m_DicObjIcon_Ten.at(0).Get();
  Press(card);
  ASSERT_NE(QVGetCharacterWindow::m_self, nullptr);
  Press(QVGetCharacterWindow::m_self->m_confirmGetBtn.Get());
  ASSERT_TRUE(Until([] { return QVGetCharacterWindow::m_self == nullptr; }));
  Press(card);
  EXPECT_EQ(Popup(), "Already greeted.");

  // Draw again: the screen closes, 7202 mode 2 goes out once, its reply opens at the reveal.
  Press(RW()->m_Obj[0].Get());
  EXPECT_EQ(RW(), nullptr);
  ASSERT_TRUE(Replied(7202));
  EXPECT_EQ(dev.Account(kAccount)->shop.summons,
            (std::vector<std::pair<int32_t, int32_t>>{{7202, 2}, {7202, 2}}));
  ASSERT_NE(RW(), nullptr);
  EXPECT_TRUE(Shown(RW()->m_Obj[4].Get()));  // no ball
  EXPECT_FALSE(QVShopData::Instance()->bLotteryResultAgain());
  // A tap on the background makes the later steps 0.05 s.
  engine::Engine::RunFor(0.3);
  Press(RW()->m_Obj[7].Get());
  EXPECT_FLOAT_EQ(R()->m_QVLotteryResultRun->m_TenSpeed, 0.05f);
  engine::Engine::RunFor(0.9);  // well before 11 x 0.25 s
  EXPECT_TRUE(Shown(RW()->m_Obj[0].Get()));
}

TEST_F(SummonTest, DrawAgainWithTooLittleGoldSendsNothing) {
  OpenTemple();
  Press(T()->m_Obj[4].Get());
  ASSERT_TRUE(Replied(7202));
  engine::Engine::RunFor(7);
  gold = 899;  // the ten-draw costs 900
  Press(RW()->m_Obj[0].Get());
  EXPECT_NE(RW(), nullptr);
  engine::Engine::RunFor(1);
  EXPECT_EQ(Sent(7202), 1u);
}

TEST_F(SummonTest, RefusedDrawShowsTheServersTextAndOpensNothing) {
  OpenTemple([](testkit::DevAccount& a) { a.shop.oneDraws.clear(); });
  QVShopData::Instance()->bLotteryResultAgain() = true;  // as a ten-draw again leaves it
  Press(T()->m_Obj[5].Get());  // diamond one-draw
  ASSERT_TRUE(Replied(7201));
  EXPECT_EQ(Popup(), "nothing to draw");
  EXPECT_EQ(RW(), nullptr);
  EXPECT_EQ(QVShopData::Instance()->lotteryResultStyle(), LotteryResultStyle::SHOW_DIAMOND_ONE);
  EXPECT_FALSE(QVShopData::Instance()->bLotteryResultAgain());  // the next screen shows its ball
}

// Each of the six draw buttons asks its own pool and count and records the
// kind of result the screen shows.
TEST_F(SummonTest, EachDrawButtonAsksItsPoolAndCount) {
  struct Case {
    size_t button;
    const char* what;
    int32_t id, mode;
    LotteryResultStyle style;
  };
  const Case cases[] = {
      {3, "gold one", 7201, 2, LotteryResultStyle::SHOW_GOLD_ONE},
      {4, "gold ten", 7202, 2, LotteryResultStyle::SHOW_GOLD_TEN},
      {5, "diamond one", 7201, 1, LotteryResultStyle::SHOW_DIAMOND_ONE},
      {6, "diamond ten", 7202, 1, LotteryResultStyle::SHOW_DIAMOND_TEN},
      {7, "vip one", 7201, 3, LotteryResultStyle::SHOW_VIP_ONE},
      {17, "vip ten", 7202, 3, LotteryResultStyle::SHOW_VIP_TEN},
  };
  LogIn([](testkit::DevAccount& a) {
    const protocol::LotteryMsg crystals = testkit::DevShopState::SampleItemDraw(100000002, 25);
    a.shop.oneDraws = {crystals};
    a.shop.tenDraws.assign(10, crystals);
    for (size_t i = 0; i < a.shop.expenses.size(); ++i) a.shop.expenses[i].expendCount = 110 + 10 * static_cast<int32_t>(i);
  });
  SetVip(11);  // the VIP pool is offered
  QVUISystem::Instance()->ShowUI("QVLightTemple");
  ASSERT_NE(T(), nullptr);
  std::vector<std::pair<int32_t, int32_t>> asked;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Shown(T()->m_Obj[c.button].Get()));
    Press(T()->m_Obj[c.button].Get());
    ASSERT_TRUE(Replied(c.id));
    asked.emplace_back(c.id, c.mode);
    EXPECT_EQ(dev.Account(kAccount)->shop.summons, asked);
    EXPECT_EQ(QVShopData::Instance()->lotteryResultStyle(), c.style);
    ASSERT_NE(RW(), nullptr);
    engine::Engine::RunFor(12);  // the reveal runs out and the close button frees
    // The draw-again button repeats the same draw at its own price and currency.
    ASSERT_TRUE(Shown(RW()->m_Obj[0].Get()));
    EXPECT_EQ(RW()->m_Label[1]->text(), c.id == 7201 ? "Once more" : "Ten more");
    EXPECT_EQ(RW()->m_Label[2]->text(), std::to_string(110 + 10 * static_cast<int>(c.style)));
    EXPECT_EQ(Shown(RW()->m_Obj[2].Get()), c.mode == 2) << "gold icon";
    EXPECT_EQ(Shown(RW()->m_Obj[1].Get()), c.mode != 2) << "crystal icon";
    EXPECT_EQ(R()->m_againStyle, static_cast<int>(c.style) + 1);
    Press(RW()->m_CloseButton.Get());
    ASSERT_TRUE(Until([] { return RW() == nullptr; }));
    engine::Engine::RunFrame();
  }
}

// The glow a drawn creature gets by its quality, and a drawn item by its colour.
TEST(LotteryGlows, QualityBandsAndColoursPickTheirGlow) {
  const std::string base = "Effects/UI/VX_Eff_UIEff_LotteryUI_ItemGet";
  const std::pair<int, const char*> qualities[] = {{-1, "Whiter"}, {0, "Whiter"}, {1, "Whiter"}, {2, "Green"},
                                                   {3, "Green"},   {4, "Blue"},   {6, "Blue"},   {7, "Purple"},
                                                   {10, "Purple"}, {11, "Orange"}, {13, "Orange"}, {14, "Red"},
                                                   {20, "Red"}};
  for (auto [q, glow] : qualities) EXPECT_EQ(QVLotteryResultMgr::GlowOfQuality(q), base + glow) << q;
  const std::pair<const char*, const char*> colours[] = {{"white", "Whiter"}, {"green", "Green"},   {"blue", "Blue"},
                                                         {"purple", "Purple"}, {"orange", "Orange"}, {"red", "Red"}};
  for (auto [colour, glow] : colours) EXPECT_EQ(QVLotteryResultMgr::GlowOfColour(colour), base + glow) << colour;
  for (const char* other : {"", "gold", "Red"}) EXPECT_EQ(QVLotteryResultMgr::GlowOfColour(other), "") << other;
}

TEST_F(SummonTest, ShortExpensesOddBannersAndATwelfthResultFallBackSafely) {
  engine::LogCapture log;
  OpenTemple([](testkit::DevAccount& a) {
    a.shop.expenses.resize(2);
    protocol::LotteryShowModel evil, none;
    evil.lotteryId = 1;
    evil.showPicRes = "../outside";
    none.lotteryId = 2;
    none.showPicRes = "null";
    a.shop.lotteryShows = {evil, none};
    a.shop.tenDraws = testkit::DevShopState::SampleTenDraw(12);
  });
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a plain file name"));
  engine::Engine::RunFor(2);  // the countdown reads the missing diamond entry each second
  EXPECT_EQ(M()->m_QVLightTempleRun->m_Label[4]->text(), "");
  Press(T()->m_Obj[4].Get());
  ASSERT_TRUE(Replied(7202));
  engine::Engine::RunFor(3.6);
  EXPECT_EQ(R()->m_DicObjIcon_Ten.size(), 11u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "result 12 of a ten-draw has no place"));
}

TEST_F(SummonTest, FreeDrawCountdownsAndTheVipGate) {
  struct Case {
    int64_t agoSeconds;
    int32_t cooldown, goldFree, diamondFree;
    int32_t vip;
    const char* countdown;
    const char* goldCount;
    const char* diamondCount;
    const char* goldPrice;
    bool vipPool;
  };
  const Case cases[] = {
      {100, 600, 1, 1, 0, "00:08:20 to a free draw", "Free 1/5", "Free 0/5", "100", false},
      {100, 90100, 1, 0, 11, "25:00:00 to a free draw", "Free 1/5", "Free 0/5", "100", true},
      {700, 600, 1, 0, 11, "00:00:00 to a free draw", "Free 1/5", "Free 1/5", "Free now", true},
      {700, 600, 0, 0, 10, "00:00:00 to a free draw", "Free 0/5", "Free 1/5", "100", false},
  };
  LogIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countdown + std::string(" vip ") + std::to_string(c.vip));
    SetVip(c.vip);
    auto& costs = QVUISystem::Instance()->m_ShopClickDate;
    const int64_t now = QVServerTime::getInstance().GetServerTime();
    for (int pos : {0, 2}) {
      costs[pos].prevTime = now - c.agoSeconds * 1000;
      costs[pos].cooldownTime = c.cooldown;
      costs[pos].freeCount = pos == 0 ? c.goldFree : c.diamondFree;
    }
    QVUISystem::Instance()->ShowUI("QVLightTemple");
    ASSERT_NE(T(), nullptr);
    engine::Engine::RunFrame();
    QVLightTempleRun* run = M()->m_QVLightTempleRun.Get();
    EXPECT_EQ(run->m_Label[0]->text(), c.countdown);
    EXPECT_EQ(run->m_Label[1]->text(), c.goldCount);
    EXPECT_EQ(run->m_Label[4]->text(), c.diamondCount);
    EXPECT_EQ(run->m_Label[2]->text(), c.goldPrice);
    EXPECT_EQ(T()->m_Obj[2]->activeSelf(), c.vipPool);
    EXPECT_EQ(T()->m_Obj[0]->transform().localPosition.x, c.vipPool ? -400.0f : -250.0f);
    EXPECT_EQ(T()->m_Label[0]->text(), "900");
    Press(T()->m_CloseButton.Get());
    EXPECT_EQ(M()->m_QVLightTemple, nullptr);
  }
}

TEST_F(SummonTest, ShowcasePagesByOrderAndArrowsLockForFourTenths) {
  OpenTemple([](testkit::DevAccount& a) {
    GoldShowcase(a, 13);
    protocol::ShowItemListModel lone;
    lone.lotteryType = 2;
    lone.order = 7;  // the second page of a pool of one page: never shown
    lone.itemId = 40001;
    a.shop.showcase.push_back(lone);
  });
  EXPECT_EQ(M()->m_ItemNum, (std::array<int, 3>{3, 1, 1}));
  auto centred = [](int pool) { return T()->m_UICenterOnChild[static_cast<size_t>(pool)]->centeredObject(); };
  auto icons = [](engine::GameObject* page) {
    int n = 0;
    for (int i = 1; i <= 6; ++i)
      if (page->FindChild("pos" + std::to_string(i))->FindChild(std::to_string(i))) ++n;
    return n;
  };
  ASSERT_NE(centred(0), nullptr);
  EXPECT_EQ(icons(centred(0)), 6);
  EXPECT_EQ(icons(centred(1)), 0);
  Press(T()->m_Obj[8].Get());  // gold previous: from page 1 round to page 3
  EXPECT_EQ(centred(0)->name(), "3");
  EXPECT_EQ(icons(centred(0)), 1);
  Press(T()->m_Obj[9].Get());  // within 0.4 s: ignored
  EXPECT_EQ(centred(0)->name(), "3");
  engine::Engine::RunFor(0.45);
  Press(T()->m_Obj[9].Get());  // next: from page 3 round to page 1
  EXPECT_EQ(centred(0)->name(), "1");
  EXPECT_EQ(T()->m_Tran[0]->children().size(), 2u);
  engine::Engine::RunFor(0.35);
  EXPECT_EQ(T()->m_Tran[0]->children().size(), 1u);  // the outgoing page went 0.3 s later
  // Paging by itself every 5 s after the last arrow.
  engine::Engine::RunFor(4.4);
  EXPECT_EQ(centred(0)->name(), "1");
  engine::Engine::RunFor(0.4);
  EXPECT_EQ(centred(0)->name(), "2");
  EXPECT_EQ(centred(1)->name(), "1");  // one page: a fresh copy of page 1
}

TEST_F(SummonTest, AFingerHeldOnAShowcaseIconHoldsThePagingUntilItLifts) {
  OpenTemple([](testkit::DevAccount& a) { GoldShowcase(a, 12); });
  auto centred = [] { return T()->m_UICenterOnChild[0]->centeredObject(); };
  ASSERT_NE(centred(), nullptr);
  EXPECT_EQ(centred()->name(), "1");
  engine::GameObject* icon = centred()->FindChild("pos3")->FindChild("3");
  ASSERT_NE(icon, nullptr);
  // The icon is what a finger finds there.
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(icon);
  ASSERT_EQ(uikit::TouchDriver::Raycast(at), icon);
  uikit::TouchDriver::TouchDown(at);
  engine::Engine::RunFor(10);
  EXPECT_EQ(centred()->name(), "1") << "ten seconds under a finger, and the page stays";
  uikit::TouchDriver::TouchUp(at);
  engine::Engine::RunFor(4.8);
  EXPECT_EQ(centred()->name(), "1");
  engine::Engine::RunFor(0.4);
  EXPECT_EQ(centred()->name(), "2") << "five seconds after the release the pool pages on";
}

TEST(LightTower, CountsDownAtMostASecondAFrameAndGreysThePutButtonMeanwhile) {
  struct Case {
    int start;
    float frame;
    int framesToZero;  // the frame on which the time reads 0
  };
  const Case cases[] = {{3, 0.4f, 9}, {2, 2.5f, 2}, {-4, 0.1f, 1}};
  const int fps = engine::Application::targetFrameRate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    engine::Engine::Reset();
    engine::Application::set_targetFrameRate(1);
    engine::Time::set_timeScale(c.frame);  // frames of c.frame game seconds
    QVLightTowerEffect::Tower() = LightTower{};
    QVLightTowerEffect::Tower().remainTime = c.start;
    QVLightTowerEffect::IsClickLightTower() = true;
    auto* tower = engine::GameObject::Create("QVLightTower")->AddComponent<QVLightTowerEffect>();
    int frame = 0;
    while (QVLightTowerEffect::Tower().remainTime != 0 && frame < 100) {
      engine::Engine::RunFrame();
      ++frame;
      EXPECT_FALSE(QVLightTowerEffect::IsClickLightTower()) << "frame " << frame;
    }
    EXPECT_EQ(frame, c.framesToZero);
    EXPECT_TRUE(tower->m_putGray);
    engine::Engine::RunFrame();
    EXPECT_TRUE(QVLightTowerEffect::IsClickLightTower());
    EXPECT_FALSE(tower->m_putGray);
  }
  engine::Time::set_timeScale(1);
  engine::Application::set_targetFrameRate(fps);
  engine::Engine::Reset();
}

}  // namespace
