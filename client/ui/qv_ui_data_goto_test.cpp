/*
 * Drives the go-to routes, the level lookups and the creature showcase through the real
 * QVUIDataMgr and QVUISystem singletons, with fakes for the player and the feature screens. The
 * fixture loads a small set of texts and feature rows and starts the player at level 10. Each test
 * then calls the data store and checks the toast, the opened windows, the hand-over values or the
 * requests that FakeScreens recorded.
 */
#include <gmock/gmock.h>

#include "client/ui/qv_popup_window.h"
#include "client/ui/ui_data_test_support.h"
#include "platform/uikit/localization.h"
#include "testkit/fake_providers.h"

namespace {

class GoToTest : public UIDataTest {
 protected:
  void SetUp() override {
    UIDataTest::SetUp();
    MakeWindowRoot();
    Texts({{"ACTIVITY_TITLE_181", "Opens at level {0}"},
           {"ACTIVITY_TITLE_392", "Join a guild first"},
           {"ACTIVITY_TITLE_573", "Ring opens at {0}"},
           {"ACTIVITY_TITLE_334", "Too common to show"},
           {"ACTIVITY_TITLE_151", "Attack team"},
           {"ACTIVITY_TITLE_152", "Defence team"}});
    // The map keys 0 to 2 are only positions; lookups go by the third field. The second field is
    // the opening level, and 200 stands for open to everybody.
    auto tables = std::make_shared<QVUIConfigTables>();
    tables->m_TraniningOpenLv = 20;
    tables->m_SystemActiveXml[0] = SystemActiveXml{"daily tasks", 15, 800300003};
    tables->m_SystemActiveXml[1] = SystemActiveXml{"ring", 30, 800300019};
    tables->m_SystemActiveXml[2] = SystemActiveXml{"sealed", 200, 800300020};
    QVUIConfigTables::SetCurrent(tables);
    level = 10;
  }
  // Gives an empty string when no popup exists or it is inactive, so a test can also assert that
  // no toast was shown.
  static std::string Toast() {
    if (!QVPopupWindow::m_self || !QVPopupWindow::m_self->gameObject()->activeSelf()) return "";
    return QVPopupWindow::m_self->m_contentLabel->text();
  }

  testkit::FakePlayerView player;
  // An alias into `player`, which must therefore be declared first; assigning `level` in a test
  // changes what the code under test reads.
  int32_t& level = player.level;
  QVUIDataMgr* d = QVUIDataMgr::Instance();
  QVUISystem* ui = QVUISystem::Instance();
};

TEST_F(GoToTest, TheTrainingRouteIsGatedByTheTrainingOpenLevel) {
  d->OpenUI(10002);
  EXPECT_EQ(Toast(), "Opens at level 20");
  // The refused call must leave the state at its earlier value, which shows that the gate runs
  // before the hand-over.
  EXPECT_EQ(d->elfState(), ElfState::ELF_GO_MyComputer);
  EXPECT_FALSE(ui->IsOpened("ElfCenter"));
  level = 20;
  d->OpenUI(10002);
  EXPECT_EQ(d->elfState(), ElfState::ELF_GO_Training);
  EXPECT_TRUE(ui->IsOpened("ElfCenter"));
}

TEST_F(GoToTest, GuildRoutesNeedAGuild) {
  d->OpenUI(800300101);
  EXPECT_EQ(Toast(), "Join a guild first");
  EXPECT_FALSE(ui->IsOpened("QVGuildFruittree"));
  guildView.guild.allianceId = 77;
  testkit::FakeScreens screens;
  d->OpenUI(800300101);
  d->OpenUI(10007);
  EXPECT_TRUE(ui->IsOpened("QVGuildFruittree"));
  EXPECT_THAT(screens.features, ::testing::ElementsAre("npc 110303805"));
}

TEST_F(GoToTest, FeatureRoutesAskForTheirScreens) {
  // High enough for the level gates in this fixture's tables, and the guild lets the guild routes
  // through, so only the routing is tested.
  level = 100;
  guildView.guild.allianceId = 77;
  // Built with the same lookup as the route, since the fixture defines no text for this key.
  const std::string page = "activity page " + uikit::Localization::Get("ACTIVITY_TITLE_130") + " 5";
  const struct {
    int id;
    std::string asked;
  } cases[] = {
      {10001, "creature page: experience"},
      {10008, "effort tips 0"},
      {10009, "creature page: own"},
      {10010, "creature page: showcase"},
      {10011, "exchange from another screen"},
      {10012, "creature page: bonds"},
      {10013, "world map"},
      {10015, "refreshing shop: arena"},
      {10016, "refreshing shop: real-time pvp"},
      {10017, "refreshing shop: twelve stars"},
      {10018, "guild"},
      {10019, "npc 110303801"},
      {10020, "collection: creatures"},
      {10021, "collection: mounts"},
      {10022, "collection: badges"},
      {10026, "chapters"},
      {800300007, page},
      {800300010, "exchange"},
      {800300015, "reward tasks"},
      {800300100, "mystical shop"},
  };
  for (const auto& c : cases) {
    // A new recorder for each case keeps earlier requests out of the list, so ElementsAre can
    // demand exactly one.
    testkit::FakeScreens screens;
    d->OpenUI(c.id);
    EXPECT_THAT(screens.features, ::testing::ElementsAre(c.asked)) << c.id;
  }
  testkit::FakeScreens screens;
  d->OpenUI(10005);
  d->OpenUI(10006);
  EXPECT_EQ(screens.taskWindows, 2);
  EXPECT_TRUE(d->bGoTaskReWard());
}

TEST_F(GoToTest, UnlistedIdsDoNothing) {
  const auto before = ui->openedUI;
  for (int id : {800300014, 0, 12345, -1}) d->OpenUI(id);
  EXPECT_EQ(Toast(), "");
  EXPECT_EQ(ui->openedUI, before);
}

TEST_F(GoToTest, ExchangeAndShopRoutesLeaveTheirHandOverValues) {
  testkit::FakeScreens screens;
  d->OpenUI(10025);
  EXPECT_EQ(d->elfExchangeStyle(), 4);
  EXPECT_THAT(screens.features, ::testing::ElementsAre("exchange from another screen"));
  // Starts as true so that the later check proves the route clears it.
  ui->m_isTopDiamond = true;
  d->OpenUI(999999999);
  EXPECT_TRUE(ui->m_isTopGlod);
  EXPECT_FALSE(ui->m_isTopDiamond);
  EXPECT_TRUE(ui->IsOpened("QVShop"));
}

TEST_F(GoToTest, OpenLevelLookups) {
  // Id 1 has no row although the map has a key 1, the ring's; the fallbacks 0 and 200 show that
  // the key is not used for the lookup.
  EXPECT_EQ(d->GetActivityOpenLvNum(1), 0);
  EXPECT_EQ(d->GetActivityOpenLvs(1), 200);
  EXPECT_TRUE(d->GetActivityOpenLv(1));
  EXPECT_EQ(d->GetActivityOpenLvNum(800300003), 15);
  EXPECT_FALSE(d->GetActivityOpenLv(800300003));
  EXPECT_TRUE(d->GetActivityOpenLv(800300020));  // level 200: open for everybody
  level = 15;
  EXPECT_TRUE(d->GetActivityOpenLv(800300003));
}

TEST_F(GoToTest, TheRingGateAsksOnlyForTheRing) {
  // Another style is refused without a toast, while the ring at level 10 is refused with one.
  EXPECT_FALSE(d->GetIsLockActive(800300005));
  EXPECT_EQ(Toast(), "");
  EXPECT_FALSE(d->GetIsLockActive(800300019));
  EXPECT_EQ(Toast(), "Ring opens at 30");
  level = 30;
  EXPECT_TRUE(d->GetIsLockActive(800300019));
}

TEST_F(GoToTest, OnlyRareCreaturesAreShownInChat) {
  // The rarities 3 and 4 lie on either side of the limit.
  Own({Creature(1, 301), Creature(2, 302)}).rarities = {{1, 3}, {2, 4}};
  d->ShowElf(int64_t{1});
  EXPECT_EQ(Toast(), "Too common to show");
  EXPECT_FALSE(d->bShowPetItem());
  d->ShowElf(int64_t{2});
  EXPECT_TRUE(d->bShowPetItem());

  player.name = "Me";
  testkit::FakeScreens screens;
  // With no name passed, the creature is shown under the player's own.
  d->ShowElf(Creature(2, 9), std::nullopt);
  ASSERT_EQ(screens.shownCreatures.size(), 1u);
  EXPECT_EQ(screens.shownCreatures[0].first.cardId, 9);
  EXPECT_EQ(screens.shownCreatures[0].second, "Me");
}

}  // namespace
