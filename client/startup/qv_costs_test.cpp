// What every paid request costs, against the dev server on loopback: the
// player opens the window, reads the price it shows, buys through the touch
// driver, and the server takes exactly that (and the player's own figure
// falls by it). One row per request that charges.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>

#include "client/city/qv_currency_controller.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/shop/qv_buy_gold_window.h"
#include "client/shop/qv_honor_shop.h"
#include "client/shop/qv_light_temple.h"
#include "client/shop/qv_luck_wheel.h"
#include "client/shop/qv_real_pvp_shop.h"
#include "client/shop/qv_risker_shop.h"
#include "client/shop/qv_vip_shop_window.h"
#include "client/shop/qv_zodiac_shop.h"
#include "client/startup/activities_test_support.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"

namespace {

using activities_test::ActivitiesTest;
using QVNetworkProtocol::HttpMgr;

// Prepare looks for this chapter among the window's entries and PassedLimitedLevel opens it on the
// account, so both levels below have to be reachable from it.
constexpr int32_t kMossyHollow = 110000011;
constexpr int32_t kFirstLevel = 30101;
constexpr int32_t kLimitedLevel = 30105;  // three a day
// Action points are not held like the other currencies: ServerHolds reads them from the account's
// PvE part and PlayerSees through GetAp.
constexpr int32_t kAp = 110000006;         // action points, spent by the PvE

// A price as the window showed it: the currency its words (or its icon)
// name and the figure before them.
struct Shown {
  // The defaults mean "nothing read": currency 0 and amount -1 both fail the test's assertions, so
  // a row can bail out early by returning an empty Shown.
  int32_t currency = 0;
  int64_t amount = -1;
};

// Reads the first unbroken run of digits: "x12/30" gives 12, and "1,200" would give 1, since
// parsing stops at the comma. A minus sign is ignored, and text without a digit gives -1.
int64_t FirstFigure(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(text[i]))) return std::stoll(text.substr(i));
  return -1;
}

// What an offer is paid in: the first of these named (crystals before the
// stamina or gold they buy), with the figure just before its name.
Shown ShownIn(const std::string& text) {
  // The order of this list decides, not the position in the text: "100 gold for 50 crystals" is
  // priced in crystals. Matching is case-sensitive and by substring, so "crystal" also finds
  // "crystals".
  for (const auto& [words, id] : std::initializer_list<std::pair<const char*, int32_t>>{
           {"star coin", testkit::kDevStars}, {"duel medal", testkit::kDevMedals}, {"crystal", testkit::kDevCrystal},
           {"diamond", testkit::kDevCrystal}, {"gold", testkit::kDevGold}}) {
    const size_t at = text.find(words);
    if (at == std::string::npos) continue;
    // Walks back from the name to the nearest digit, then to the start of that number. In "Spend
    // 50 crystals" the name is at 9, end stops at 8 and begin at 6, which yields 50.
    size_t end = at;
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) --end;
    size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
    // With no digit before the name both indexes reach 0. The currency is still returned with -1,
    // so the test reports a missing price rather than a missing currency.
    return {id, begin < end ? std::stoll(text.substr(begin, end - begin)) : -1};
  }
  return {};
}

// The using-declarations make the fixture's helpers public, because the row lambdas and the free
// functions below work on a CostTest& from outside the class.
class CostTest : public ActivitiesTest {
 public:
  using ActivitiesTest::FramesUntil;
  using ActivitiesTest::QueryText;
  using ActivitiesTest::Replied;
  using ActivitiesTest::Tap;
  using ActivitiesTest::Text;
  using ActivitiesTest::WinBattleOnScreen;
  // What the server and the player's own screens hold of a currency.
  int64_t ServerHolds(int32_t currency) {
    // The account is copied afresh on each call, so a call before the purchase and one after it
    // can be subtracted.
    const testkit::DevAccount acc = *dev.Account(pve_test::kAccount);
    return currency == kAp ? acc.pve.ap : testkit::DevOwned(acc.game, currency);
  }
  static int64_t PlayerSees(int32_t currency) {
    QVPlayer* p = QVPlayer::sharedInstance();
    switch (currency) {
      case testkit::kDevGold: return p->GetGold();
      case testkit::kDevCrystal: return p->GetCrystal();
      case testkit::kDevStars: return p->GetStarClastic();
      case testkit::kDevMedals: return p->GetRealPvpMedal();
      case kAp: return p->GetAp();
      default: return -1;
    }
  }

  // The confirm button of the query on show, once it takes presses.
  bool Confirm() { return TapQuery(true); }
  bool Idle() { return FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }); }

  // The chapter's prepare window with level `level` chosen.
  QVInstancePrepareWindow* Prepare(int32_t level) {
    // Goes from the chapter list through the chapter's enter button to the prepare window, and
    // picks the level there if it is not already chosen. A null result makes the row return an
    // empty Shown, which fails the test.
    QVPvePrePareWindow::Create();
    engine::Engine::RunFrame();
    QVPvePrePareWindow* w = QVPvePrePareWindow::GetInstance();
    if (!w || !w->ChapterPanel()) return nullptr;
    for (const auto& h : w->ChapterPanel()->Entries())
      if (auto* item = h ? h->GetComponent<QVPveChapterItem>() : nullptr; item && item->m_areaInfo.m_id == kMossyHollow) {
        if (!Tap(item->m_enterBtn.Get()) || !Replied(1212)) {
          ADD_FAILURE() << "the chapter does not open";
          return nullptr;
        }
        QVInstancePrepareWindow* prepare = QVInstancePrepareWindow::GetInstance();
        // The window may open with the wanted level already chosen; then no entry is pressed.
        if (!prepare || level == prepare->m_challengeNpcId) return prepare;
        QVPveEnemySlot* entry = prepare->EntryOf(level);
        // The chosen level is checked again after the press, so a press that selects nothing
        // cannot lead to reading and paying another level's cost.
        if (!entry || !Tap(entry->gameObject()) || prepare->m_challengeNpcId != level) {
          ADD_FAILURE() << "level " << level << " not chosen (entry " << (entry != nullptr) << ")";
          return nullptr;
        }
        return prepare;
      }
    ADD_FAILURE() << "no chapter to enter";
    return nullptr;
  }
};

// state may be left empty when the common account is enough; buy is called unconditionally and
// must be set.
struct CostRow {
  const char* what;
  std::function<void(testkit::DevAccount&)> state;
  // Opens the window, reads the price, buys; the price as shown.
  std::function<Shown(CostTest&)> buy;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's words instead of its raw
// bytes.
void PrintTo(const CostRow& row, std::ostream* os) { *os << row.what; }

class Costs : public CostTest, public testing::WithParamInterface<CostRow> {};

TEST_P(Costs, TheChargeIsThePriceTheWindowShowed) {
  const CostRow& row = GetParam();
  // The common balances are set first and the row's own state last, so a row can override any of
  // them.
  LogInAt(58, [&](testkit::DevAccount& acc) {
    acc.vipLv = 6;
    acc.game.gold = 50000;
    acc.game.crystal = 5000;
    acc.game.Apply(testkit::DevItem(testkit::kDevStars, 500));
    acc.game.Apply(testkit::DevItem(testkit::kDevMedals, 500));
    if (row.state) row.state(acc);
  });
  // The player object gets the same VIP level as the server's account, so that prices depending on
  // it agree on both sides.
  QVPlayer::sharedInstance()->SetVipInfo([] {
    protocol::GetVipInfoSC vip;
    vip.vipLv = 6;
    return vip;
  }());
  // Both snapshots are taken after the login and before the row opens its window, so everything
  // the row does falls between the two readings.
  const auto serverBefore = [this] {
    std::map<int32_t, int64_t> held;
    for (int32_t c : {testkit::kDevGold, testkit::kDevCrystal, testkit::kDevStars, testkit::kDevMedals, kAp})
      held[c] = ServerHolds(c);
    return held;
  }();
  std::map<int32_t, int64_t> playerBefore;
  for (int32_t c : {testkit::kDevGold, testkit::kDevCrystal, testkit::kDevStars, testkit::kDevMedals, kAp})
    playerBefore[c] = PlayerSees(c);
  const Shown shown = row.buy(*this);
  // A fatal assertion inside a helper returns only from that helper, so the test has to stop
  // itself here.
  if (HasFatalFailure()) return;
  // This also protects the lookups below: 0 is not a key of either map, and at() would throw.
  ASSERT_NE(shown.currency, 0) << "the window names no currency";
  ASSERT_GT(shown.amount, 0) << "the window shows no price";
  // Balances are compared only when no request is pending, so a late reply cannot change them
  // midway.
  ASSERT_TRUE(Idle());
  // With 50000 gold before and a shown price of 300, the server must now hold 49700.
  EXPECT_EQ(serverBefore.at(shown.currency) - ServerHolds(shown.currency), shown.amount) << "taken by the server";
  EXPECT_EQ(playerBefore.at(shown.currency) - PlayerSees(shown.currency), shown.amount) << "fallen on the screen";
  // Nothing else was taken.
  for (const auto& [currency, held] : serverBefore)
    if (currency != shown.currency) {
      // A gain is allowed, since a purchase may pay out in another currency: buying gold with
      // crystals makes this difference negative for gold. Only a loss fails.
      EXPECT_LE(held - ServerHolds(currency), 0) << "currency " << currency;
    }
}

// Rows count from 0, and plus is the number of presses on the plus button, so plus 2 buys three
// when the row starts at one.
Shown AdventurerRow(CostTest& t, int row, int plus) {
  if (!QVRiskerShopWindow::Create() || !t.Replied(1121)) return {};
  engine::Engine::RunFrame();  // the rows start
  engine::GameObject* r =
      QVRiskerShopWindow::GetInstance()->gameObject()->Find("RiskerShopPanel/ItemGrid/item" + std::to_string(row));
  if (!r) return {};
  for (int i = 0; i < plus; ++i) t.Tap(r->Find("PlusBtn"));
  Shown shown;
  shown.amount = FirstFigure(CostTest::Text(r, "LbTotalPrice"));
  const std::string icon = r->Find("SpIcon")->GetComponent<uikit::UISprite>()->spriteName();
  // This row shows its currency as an icon, not in words. An unknown icon gives 0, which the test
  // rejects.
  shown.currency = icon == "common_icon_gold" ? testkit::kDevGold : icon == "common_icon_crystal" ? testkit::kDevCrystal : 0;
  t.Tap(r->Find("BuyBtn"));
  EXPECT_TRUE(t.Replied(1122));
  return shown;
}

// The price a query on show offers; confirmed, and the reply of the id awaited.
Shown Offered(CostTest& t, int32_t replyId) {
  // The price is read before the confirm press, so it is the one the player agreed to.
  const Shown shown = ShownIn(CostTest::QueryText());
  EXPECT_TRUE(t.Confirm());
  EXPECT_TRUE(t.Replied(replyId));
  return shown;
}

// A refreshing page's renewal, from its button's offer.
template <class Page>
Shown Renewal(CostTest& t, Page* page, int32_t refreshId) {
  // Only pages with an m_refreshBtn fit here; the shops whose button is m_updateBtn do the same
  // steps in their own rows.
  if (!page || !t.Tap(page->m_refreshBtn.Get())) return {};
  return Offered(t, refreshId);
}

// The first chapter open with its limited level won, `made` of its three
// challenges made today.
void PassedLimitedLevel(testkit::DevAccount& acc, int32_t made) {
  acc.pve.chapters.emplace_back().id = kMossyHollow;
  for (int32_t id : {kFirstLevel, kLimitedLevel}) {
    protocol::Level& level = acc.pve.levels.emplace_back();
    level.id = id;
    level.star = 3;
    level.passed = true;
    // Only the limited level counts attempts: 0 leaves all three for the sweeps, 3 uses them up so
    // that a further challenge has to be bought.
    level.attackTimes = id == kLimitedLevel ? made : 0;
  }
}

// The position in this table becomes the test's name, so inserting a row renumbers those after it.
const CostRow kRows[] = {
    {"an adventurer row of three potions, for gold", {}, [](CostTest& t) { return AdventurerRow(t, 0, 2); }},
    {"an adventurer row of one strong potion, for crystals", {}, [](CostTest& t) { return AdventurerRow(t, 1, 0); }},
    {"the arena's cool-down reset",
     [](testkit::DevAccount& acc) { acc.arena.coolDown = 600; },
     [](CostTest& t) {
       QVUISystem::Instance()->ShowUI("QVArena");
       if (!t.FramesUntil([] { return QVArenaMgr::Instance()->m_QVArena && !QVArenaMgr::Instance()->m_DicCardIcon.empty(); }))
         return Shown{};
       t.Idle();
       t.Tap(QVArenaMgr::Instance()->m_QVArena->m_ArenaObj[16].Get());
       return Offered(t, 1611);
     }},
    {"a gold purchase",
     [](testkit::DevAccount& acc) { acc.game.boughtGoldTimes = 4; },
     [](CostTest& t) {
       // The row sends this request itself and waits for its reply before the window is created.
       HttpMgr::HttpCmdRequest(1400, 0);
       if (!t.Replied(1400)) return Shown{};
       QVBuyGoldWindow* window = QVBuyGoldWindow::_Create();
       if (!window) return Shown{};
       engine::Engine::RunFor(0.5);  // the dialog scales in
       // This dialog has its own content label, so the price is read there and not through
       // Offered.
       const Shown shown = ShownIn(window->m_content->text());
       t.Tap(window->m_twoBtnRightGo.Get());
       EXPECT_TRUE(t.Replied(1224));
       return shown;
     }},
    {"a stamina purchase",
     [](testkit::DevAccount& acc) { acc.pve.ap = 20; },
     [](CostTest& t) {
       QVCurrencyController* bar = QVCurrencyController::GetInstance();
       if (!t.Replied(7104)) return Shown{};
       bar->ShowBuyApWindow();
       return Offered(t, 7103);
     }},
    {"a fatigue purchase",
     {},
     [](CostTest& t) {
       // The button stands on a bare object with nothing to touch, so its click handler is called
       // directly; the offer is read after reply 9103.
       auto* button = engine::GameObject::Create("AddTired")->AddComponent<QVAddTiredBtn>();
       button->AddTiredClick();
       if (!t.Replied(9103)) return Shown{};
       return Offered(t, 9104);
     }},
    {"a chapter fight's stamina",
     {},
     [](CostTest& t) {
       QVInstancePrepareWindow* prepare = t.Prepare(kFirstLevel);
       if (!prepare) return Shown{};
       // The label holds only a figure, so the currency is given here, and it is read before the
       // press starts the fight.
       Shown shown{kAp, FirstFigure(prepare->m_expendApLabel->text())};
       t.Tap(prepare->m_challengeNpcBtn.Get());
       EXPECT_TRUE(t.Replied(1202));
       // The fight is played to its win before the balances are compared.
       EXPECT_TRUE(t.WinBattleOnScreen());
       return shown;
     }},
    {"three sweeps' stamina", [](testkit::DevAccount& acc) { PassedLimitedLevel(acc, 0); },
     [](CostTest& t) {
       QVInstancePrepareWindow* prepare = t.Prepare(kLimitedLevel);
       if (!prepare) return Shown{};
       // The cost of a run times the runs the button names.
       const Shown shown{kAp, FirstFigure(prepare->m_expendApLabel->text()) * FirstFigure(prepare->m_sweepMoreLabel->text())};
       t.Tap(prepare->m_sweepMoreBtn.Get());
       EXPECT_TRUE(t.Replied(1213));
       return shown;
     }},
    {"a level's challenge purchase", [](testkit::DevAccount& acc) { PassedLimitedLevel(acc, 3); },
     [](CostTest& t) {
       QVInstancePrepareWindow* prepare = t.Prepare(kLimitedLevel);
       // All three attempts are used, so this press is expected to bring up the purchase offer
       // instead of a fight.
       if (!prepare || !t.Tap(prepare->m_challengeNpcBtn.Get())) return Shown{};
       return Offered(t, 1204);
     }},
    {"a VIP shop renewal",
     [](testkit::DevAccount& acc) { acc.shop.vipRefreshTimes = 1; },
     [](CostTest& t) {
       if (!QVVipShopWindow::Create() || !t.Replied(1231)) return Shown{};
       t.Tap(QVVipShopWindow::GetInstance()->m_updateBtn.Get());
       return Offered(t, 1233);
     }},
    {"an honour shop renewal",
     {},
     [](CostTest& t) {
       // The arena, duel and zodiac shops open through QVRiskerShopWindow, but each page is then
       // fetched from its own class once its reply has arrived.
       if (!QVRiskerShopWindow::CreateArenaShop() || !t.Replied(1608)) return Shown{};
       return Renewal(t, QVHonorShopWindow::GetInstance(), 1609);
     }},
    {"a duel shop renewal",
     {},
     [](CostTest& t) {
       if (!QVRiskerShopWindow::CreateLmShop() || !t.Replied(1612)) return Shown{};
       return Renewal(t, QVRealPvpShopPanel::GetInstance(), 1613);
     }},
    {"a zodiac shop renewal",
     {},
     [](CostTest& t) {
       if (!QVRiskerShopWindow::CreateFsShop() || !t.Replied(1271)) return Shown{};
       QVTwelveStartShopWindow* shop = QVTwelveStartShopWindow::GetInstance();
       if (!shop || !t.Tap(shop->m_updateBtn.Get())) return Shown{};
       return Offered(t, 1272);
     }},
};

// GoogleTest allows only letters, digits and underscores in these names, so the index is used; the
// row's words appear through PrintTo.
INSTANTIATE_TEST_SUITE_P(EveryPaidRequest, Costs, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<CostRow>& info) { return std::to_string(info.index); });

}  // namespace
