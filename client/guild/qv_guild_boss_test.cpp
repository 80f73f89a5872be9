// Guild bosses and prayer with the assembled client against the dev
// server: the boss list from the guild window, the boss window's full-HP
// report, bought tries and a battle played to its turn limit, its report and
// the result page; the prayer kinds, the boxes along the bar and claims.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/creatures/screens/qv_ui_character_icon_set.h"
#include "client/guild/guild_test_support.h"
#include "client/guild/qv_guild_fruittree_run.h"
#include "client/guild/union_pray.h"
#include "client/guild/union_pve.h"
#include "client/guild/union_data_logic.h"
#include "client/startup/pve_test_support.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"

namespace {

using testkit::DevGuild;
using testkit::DevGuildMember;
using testkit::DevGuildWorld;

class GuildBossTest : public pve_test::PveRoadTest {
 protected:
  // The trainer in a guild at `position`, with the union team set.
  void Join(int32_t position) {
    const int32_t me = dev.Account(pve_test::kAccount)->playerId;
    dev.EditGuilds([&](DevGuildWorld& w) {
      DevGuild& g = w.guilds.emplace_back();
      g.id = 7400;
      g.name = "Ashen Vale";
      DevGuildMember self;
      self.playerId = me;
      self.name = "Quenra";
      self.position = position;
      self.account = pve_test::kAccount;
      g.members = {self};
    });
    LogIn([](testkit::DevAccount& acc) {
      protocol::Formation team;
      team.type = 25;
      team.info = std::to_string(pve_test::kTeamCard) + ",0,0,0,0,0";
      acc.game.formations = {team};
    });
    QVUISystem::Instance()->ShowUI("QVGuild");
    ASSERT_TRUE(Replied(9002)) << quiet.Dump();
  }
  engine::GameObject* Guild(const std::string& path) {
    engine::GameObject* w = QVUISystem::Instance()->parentTran->FindChild("QVGuild");
    return w ? w->Find(path) : nullptr;
  }
  std::string Text(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  engine::GameObject* Entry(int n) { return Guild("Body/YesGuildPart2/PvePanel/Grid/" + std::to_string(n)); }
  engine::GameObject* BossWindow() { return Guild("Body/YesGuildPart2/PvePanel/UnionPveInstanceWindow"); }
  // Opens the list and the window of boss `n` (by place in the list).
  void OpenBoss(int n) {
    ASSERT_TRUE(Tap(Guild("Body/YesGuildPart2/Button/FBBtn")));
    ASSERT_TRUE(Replied(9037));
    ASSERT_NE(Entry(n), nullptr);
    ASSERT_TRUE(Tap(Entry(n)->Find("ChallengeBtn")));
    ASSERT_TRUE(Replied(9038));
    ASSERT_NE(BossWindow(), nullptr);
  }
  std::string Query() {
    auto* q = QVQueryWindow::m_self;
    return q && q->gameObject()->activeInHierarchy() && q->m_content ? q->m_content->text() : "";
  }
  void ConfirmQuery(int32_t reply) {
    ASSERT_FALSE(Query().empty());
    engine::Engine::RunFor(0.5);
    ASSERT_TRUE(Tap(QVQueryWindow::m_self->m_twoBtnRightGo.Get()));
    ASSERT_TRUE(Replied(reply));
  }
  size_t Asked(int32_t id) {
    size_t n = 0;
    for (const testkit::ReceivedRequest& r : dev.http().Requests()) n += r.id == id;
    return n;
  }
  template <class T>
  std::vector<T> Sent(int32_t id) {
    return guild_test::SentTo<T>(dev, id);
  }
  // Opens the fruit tree of level 3 (two harvests: a picked-out tree still
  // bears) at `stage`; none when its first state does not come.
  engine::GameObject* OpenTree(int32_t stage) {
    dev.EditGuilds([&](DevGuildWorld& w) {
      w.treeStatus = stage;
      w.tree.treeLevel = 3;
      w.tree.nextStageTime = 600000;
    });
    QVUISystem::Instance()->ShowUI("QVGuildFruittree");
    if (!Replied(9019)) return nullptr;
    return QVUISystem::Instance()->parentTran->FindChild("QVGuildFruittree");
  }
  // The server moves the tree to `stage`; true once the window's poll has it.
  bool MoveTree(int32_t stage) {
    dev.EditGuilds([&](DevGuildWorld& w) { w.treeStatus = stage; });
    return FramesUntil([&] { return UnionDataLogic::Instance()->guildTreeInfo().curTreeStatus == stage; });
  }
};

TEST_F(GuildBossTest, TheListIsByBossIdAndLockedBossesOfferNoWindow) {
  Join(0);
  ASSERT_TRUE(Tap(Guild("Body/YesGuildPart2/Button/FBBtn")));
  ASSERT_TRUE(Replied(9037));
  // The server lists 3, 1, 2; boss 2 is locked.
  const char* names[] = {"Cinder Titan", "Tide Colossus", "Bastion Warden"};
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(Text(Entry(n), "NameLabel"), names[n - 1]) << n;
  EXPECT_TRUE(Entry(2)->Find("UnLockState")->activeSelf());
  EXPECT_EQ(Text(Entry(2), "UnLockState/Label"), "Opens at guild level 3");
  EXPECT_FALSE(Entry(2)->Find("ChallengeBtn")->activeSelf());
  EXPECT_TRUE(Entry(1)->Find("ChallengeBtn")->activeSelf());
  // A later list of two bosses hides the third entry; rewards are not made again.
  const size_t rewards = Entry(1)->Find("RewardItemNode")->childCount();
  dev.EditGuilds([](DevGuildWorld& w) { w.bosses = {{2, 1}, {1, 2}}; });
  ASSERT_TRUE(Tap(Guild("Body/YesGuildPart2/Button/FBBtn")));
  ASSERT_TRUE(Replied(9037));
  EXPECT_FALSE(Entry(3)->activeSelf());
  EXPECT_TRUE(Entry(1)->Find("LockState")->activeSelf());
  EXPECT_EQ(Entry(1)->Find("RewardItemNode")->childCount(), rewards);
}

// The entry shows its first boss creature in a creature slot without the
// slot's own level and rank; its reward preview names the items only, while
// the boss window's reward panel gives their amounts.
TEST_F(GuildBossTest, TheEntryShowsTheBossCreatureAndOnlyThePreviewLeavesOutAmounts) {
  Join(0);
  ASSERT_TRUE(Tap(Guild("Body/YesGuildPart2/Button/FBBtn")));
  ASSERT_TRUE(Replied(9037));
  auto* slot = Entry(1)->Find("CharacterSlot")->GetComponent<QVUICharacterBaseSlot>();
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(slot->GetLocalEnemy(), nullptr);
  EXPECT_EQ(slot->GetLocalEnemy()->m_id, 9501);
  ASSERT_NE(slot->GetIconSetCS(), nullptr);
  EXPECT_FALSE(slot->GetIconSetCS()->m_lvLabel->gameObject()->activeSelf());
  EXPECT_FALSE(slot->GetIconSetCS()->m_rankIcon->gameObject()->activeSelf());
  EXPECT_EQ(Text(Entry(1), "LvLabel"), std::to_string(slot->GetLocalEnemy()->m_lv));
  auto names = [](engine::GameObject* grid) {
    std::vector<std::string> out;
    for (engine::GameObject* c : grid->children())
      if (auto* reward = c->GetComponent<QVUIItemRewardSlot>(); reward && c->activeSelf())
        out.push_back(reward->m_nameLabel->text());
    return out;
  };
  const std::vector<std::string> preview = names(Entry(1)->Find("RewardItemNode"));
  ASSERT_EQ(preview.size(), 2u);
  for (const std::string& name : preview) EXPECT_EQ(name.find('\n'), std::string::npos) << name;

  ASSERT_TRUE(Tap(Entry(1)->Find("ChallengeBtn")));
  ASSERT_TRUE(Replied(9038));
  ASSERT_TRUE(Tap(BossWindow()->Find("RankRewardBtn")));
  const std::vector<std::string> every = names(BossWindow()->Find("RewardPanel")->Find("EveryTimeNode"));
  ASSERT_EQ(every.size(), 2u);
  EXPECT_NE(every[0].find("\nx10"), std::string::npos) << every[0];
  EXPECT_NE(every[1].find("\n1000G"), std::string::npos) << every[1];
  // The rank rows name a single place or a range.
  std::vector<std::string> places;
  for (engine::GameObject* row : BossWindow()->Find("RewardPanel/RankScroll/Grid")->children())
    if (row->activeSelf()) places.push_back(Text(row, "SortLabel"));
  EXPECT_EQ(places, (std::vector<std::string>{"Rank 1", "Ranks 2-3", "Ranks 4-10"}));
}

TEST_F(GuildBossTest, ResetAndEnterRefuseByPositionStateAndTries) {
  Join(0);
  dev.EditGuilds([](DevGuildWorld& w) {
    w.bosses = {{1, 1}, {3, 1}};
    w.bosses[0].progress = -5;  // killed, not yet marked
    w.bossTries = 0;
  });
  OpenBoss(1);
  engine::GameObject* win = BossWindow();
  EXPECT_TRUE(win->Find("KillState")->activeSelf());
  EXPECT_EQ(Text(win, "Slider/Label"), "0%");
  // The list's own record turned killed as well.
  EXPECT_EQ(UnionPvePanel::Current()->Record(1)->type, 2);
  struct Case {
    const char* button;
    const char* popup;
  };
  for (const Case& c : {Case{"ResetBtn", "Only the president or a vice president may reset a boss."},
                        Case{"EnterBattleBtn", "No tries left today."}}) {
    ASSERT_TRUE(Tap(win->Find(c.button)));
    EXPECT_EQ(Popup(), c.popup) << c.button;
  }
}

TEST_F(GuildBossTest, TriesCostByPurchaseNumberAndABattleEndsAtTheTurnLimit) {
  Join(2);
  OpenBoss(3);
  const auto asked = Sent<protocol::AllianceDungeonBossCS>(9038);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].dungeonId, 3);
  EXPECT_EQ(Text(BossWindow(), "RemainTimesLabel"), "Tries left: 2");

  for (const char* price : {"Buy one more try for 30 crystals?", "Buy one more try for 60 crystals?"}) {
    ASSERT_TRUE(Tap(BossWindow()->Find("BuyTimesBtn")));
    EXPECT_EQ(Query(), price);
    ConfirmQuery(9040);
  }
  EXPECT_EQ(Text(BossWindow(), "RemainTimesLabel"), "Tries left: 4");
  EXPECT_EQ(Sent<protocol::AllianceDungeonAddNumCS>(9040).size(), 2u);

  // The player attacks every turn; the boss side only shields itself.
  ASSERT_TRUE(Tap(BossWindow()->Find("EnterBattleBtn")));
  ASSERT_TRUE(FramesUntil([] { return QVBattleEntityManager::GetInstance() != nullptr; }));
  EXPECT_EQ(QVBattleDataMgr::SharedInstance()->GetCurrInstanceType(), QVInstanceType::E_UNION_PVE);
  int64_t fullHp = 0, lost = 0;
  const bool ended = testkit::PollUntil(
      [&] {
        engine::Engine::RunFrame();
        const QVBattleEntityManager* m = QVBattleEntityManager::GetInstance();
        if (QVBattlePlayerEntity* enemy = QVBattleDataMgr::SharedInstance()->GetEnemyPlayerEntity()) {
          fullHp = 0;
          for (const auto& pool : enemy->GetWavesPoolList())
            for (QVCharacterEntity* c : pool->m_characterList)
              if (c) fullHp += c->m_hpBeforeBattle;
          lost = enemy->GetAllHpLost();
        }
        if (!m || m->m_isBattleEnded) return true;
        QVBattleSkillPanel* panel = QVBattleScreen::SkillPanel();
        QVBattleSkillBtn* button = panel ? panel->Button(0) : nullptr;
        if (button && button->owner() && button->gameObject()->activeInHierarchy())
          uikit::TouchDriver::Press(button->gameObject());
        return false;
      },
      std::chrono::seconds(120));
  ASSERT_TRUE(ended) << quiet.Dump();
  EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  EXPECT_EQ(QVBattleDataMgr::m_staTurnCount, 21);
  EXPECT_EQ(asked[0].hpMax, fullHp);
  EXPECT_GT(lost, 0);

  ASSERT_TRUE(Replied(9046));
  const auto reports = Sent<protocol::endAllianceFightCS>(9046);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].dungeonId, 3);
  EXPECT_EQ(reports[0].dmgCount, lost);
  EXPECT_FALSE(reports[0].isWin);
  ASSERT_TRUE(FramesUntil([] {
    UnionPveResultPanel* p = UnionPveResultPanel::Find();
    return p && p->gameObject()->activeInHierarchy();
  }));
  engine::GameObject* page = UnionPveResultPanel::Find()->gameObject();
  EXPECT_EQ(Text(page, "RankLabel"), "Your rank: 1");
  EXPECT_EQ(Text(page, "HurtLabel"), "Damage dealt: " + std::to_string(lost));
  EXPECT_EQ(page->Find("RewardItemNode")->childCount(), 1u);
}

// Each prayer kind is named, coloured and priced by its place in the table.
TEST_F(GuildBossTest, PrayerKindsShowTheirNameColoursAndCost) {
  struct Case {
    const char* name;
    uikit::Color text, outline;
    const char* icon;
    const char* cost;
  };
  const Case cases[] = {
      {"Humble prayer", {1, 1, 1, 1}, {0.22f, 0.30f, 0.39f, 1}, "common_icon_gold", "10000"},
      {"Devout prayer", {0.93f, 0.38f, 0.99f, 1}, {0.29f, 0.02f, 0.27f, 1}, "common_icon_crystal", "20"},
      {"Grand prayer", {0.97f, 0.95f, 0.18f, 1}, {0.37f, 0.11f, 0.02f, 1}, "common_icon_crystal", "100"},
  };
  Join(0);
  ASSERT_TRUE(Tap(Guild("Body/YesGuildPart2/Button/JSBtn")));
  ASSERT_TRUE(Replied(9033));
  engine::GameObject* kinds = Guild("Body/YesGuildPart2/PrayPanel/PrayItemNode");
  ASSERT_NE(kinds, nullptr);
  ASSERT_EQ(kinds->childCount(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(cases[k].name);
    engine::GameObject* kind = kinds->FindChild(std::to_string(k + 1));
    ASSERT_NE(kind, nullptr);
    auto* name = kind->Find("NameLabel")->GetComponent<uikit::UILabel>();
    EXPECT_EQ(name->text(), cases[k].name);
    EXPECT_EQ(name->color, cases[k].text);
    EXPECT_EQ(name->effectColor, cases[k].outline);
    EXPECT_EQ(kind->Find("ExpendIcon")->GetComponent<uikit::UISprite>()->spriteName(), cases[k].icon);
    EXPECT_EQ(Text(kind, "ExpendNumLabel"), cases[k].cost);
  }
}

TEST_F(GuildBossTest, PrayerBoxesSitAlongTheBarAndClaimOnlyWhenReached) {
  Join(0);
  dev.EditGuilds([](DevGuildWorld& w) { w.blessTotal = 30; });
  ASSERT_TRUE(Tap(Guild("Body/YesGuildPart2/Button/JSBtn")));
  ASSERT_TRUE(Replied(9033));
  engine::GameObject* panel = Guild("Body/YesGuildPart2/PrayPanel");
  engine::GameObject* boxes = panel->Find("PrayRewardItemNode");
  ASSERT_EQ(boxes->childCount(), 3u);
  const float xs[] = {152.5f, 457.5f, 915.0f};
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(boxes->GetChild(i)->transform().localPosition.x, xs[i]) << i;
  EXPECT_FLOAT_EQ(panel->Find("RewardProgress")->GetComponent<uikit::UIProgressBar>()->value(), 0.5f);
  const char* kinds[] = {"Humble prayer", "Devout prayer", "Grand prayer"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(panel->Find("PrayItemNode")->GetChild(i), "NameLabel"), kinds[i]);

  // The third box is beyond the total: its contents show, nothing is sent.
  ASSERT_TRUE(Tap(panel->Find("PrayRewardItemNode/3/Icon")));
  EXPECT_TRUE(boxes->FindChild("RewardPanel") && boxes->FindChild("RewardPanel")->activeSelf());
  EXPECT_TRUE(Sent<protocol::AllianceBlessGetAwardCS>(9035).empty());
  for (int box : {1, 2}) {
    ASSERT_TRUE(Tap(panel->Find("PrayRewardItemNode/" + std::to_string(box) + "/Icon")));
    ASSERT_TRUE(Replied(9035));
    EXPECT_EQ(panel->Find("PrayRewardItemNode/" + std::to_string(box) + "/Icon")->GetComponent<uikit::UISprite>()->spriteName(),
              "box_open");
  }
  const auto claims = Sent<protocol::AllianceBlessGetAwardCS>(9035);
  ASSERT_EQ(claims.size(), 2u);
  EXPECT_EQ(claims[0].awardId, 1);
  EXPECT_EQ(claims[1].awardId, 2);
  // A claimed box only says so.
  ASSERT_TRUE(Tap(panel->Find("PrayRewardItemNode/1/Icon")));
  EXPECT_EQ(Popup(), "This box is already open.");
  EXPECT_EQ(Sent<protocol::AllianceBlessGetAwardCS>(9035).size(), 2u);

  // A prayer of the second kind after confirming.
  ASSERT_TRUE(Tap(panel->Find("PrayItemNode")->GetChild(1)));
  EXPECT_EQ(Query(), "Pray for the guild?");
  ConfirmQuery(9034);
  const auto prayers = Sent<protocol::AllianceBlessOnceCS>(9034);
  ASSERT_EQ(prayers.size(), 1u);
  EXPECT_EQ(prayers[0].type, 2);
  EXPECT_EQ(Text(panel, "TotalPrayTimesLabel"), "Guild prayers: 31");
  EXPECT_EQ(Text(panel, "RemainTimesLabel"), "Prayers left: 2");
}

// The preview opens again after it was closed, for any box below the total;
// the prayer goes into the guild log at the server's time, and one past the
// day's prayers is refused with the server's words.
TEST_F(GuildBossTest, ABoxPreviewOpensEachTimeAndAPrayerIsLoggedOrRefused) {
  Join(0);
  dev.EditGuilds([](DevGuildWorld& w) {
    w.blessTotal = 5;
    w.blessed[w.guilds.back().members.front().playerId] = w.blessPerDay - 1;
  });
  dev.AdvanceClock((3 * 3600 + 7 * 60) * 1000LL);
  ASSERT_TRUE(Tap(Guild("Body/YesGuildPart2/Button/JSBtn")));
  ASSERT_TRUE(Replied(9033));
  engine::GameObject* panel = Guild("Body/YesGuildPart2/PrayPanel");
  for (int box : {2, 3, 3}) {
    ASSERT_TRUE(Tap(panel->Find("PrayRewardItemNode/" + std::to_string(box) + "/Icon"))) << box;
    engine::GameObject* preview = panel->Find("PrayRewardItemNode/RewardPanel");
    ASSERT_TRUE(preview && preview->activeSelf()) << box;
    EXPECT_GT(preview->Find("RewardNode")->childCount(), 0u) << box;
    ASSERT_TRUE(Tap(preview->Find("CloseBtn")));
    EXPECT_FALSE(preview->activeSelf());
  }
  EXPECT_TRUE(Sent<protocol::AllianceBlessGetAwardCS>(9035).empty());

  ASSERT_TRUE(Tap(panel->Find("PrayItemNode")->GetChild(1)));
  ConfirmQuery(9034);
  EXPECT_EQ(Text(panel, "RemainTimesLabel"), "Prayers left: 0");
  EXPECT_EQ(Text(panel, "TotalPrayTimesLabel"), "Guild prayers: 6");
  QVPopupWindow::HidePopupWindow();
  engine::Engine::RunFor(1.0);
  ASSERT_TRUE(Tap(panel->Find("PrayItemNode")->GetChild(1)));
  ConfirmQuery(9034);
  EXPECT_EQ(Popup(), "No prayers left today.");
  EXPECT_EQ(Text(panel, "RemainTimesLabel"), "Prayers left: 0");
  EXPECT_EQ(Text(panel, "TotalPrayTimesLabel"), "Guild prayers: 6");

  // The time of day on the server's clock (GMT+8).
  const int64_t minute = (dev.DateMs() + 8 * 3600 * 1000LL) / 60000 % (24 * 60);
  char hhmm[8];
  std::snprintf(hhmm, sizeof hhmm, "%02d:%02d", static_cast<int>(minute / 60), static_cast<int>(minute % 60));
  // Out and back in: the log of the guild's front page.
  QVPopupWindow::HidePopupWindow();
  ASSERT_TRUE(Tap(Guild("Body/YesGuildPart2/CloseButton")));
  ASSERT_TRUE(FramesUntil([&] { return Guild("Body") == nullptr; }));
  QVUISystem::Instance()->ShowUI("QVGuild");
  ASSERT_TRUE(Replied(9002));
  ASSERT_TRUE(Tap(Guild("Body/YesGuild/Button/GuildDailyBtn")));
  ASSERT_TRUE(Replied(9013));
  engine::GameObject* page = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    page = Guild("Body/YesGuildPart2/QVGuildLogs/Body/NoGuild/QVScrollViewY(Clone)/Grid/1");
    return page && page->childCount() >= 2u;
  }));
  EXPECT_EQ(Text(page->GetChild(1), "Label"), std::string(hhmm) + "   Quenra prayed for the guild");
}

// A prayer whose experience fills the guild's level (2000 at level 1 by the
// table) raises the guild a level, the experience left over on its bar.
TEST_F(GuildBossTest, APrayerThatFillsTheLevelRaisesTheGuild) {
  Join(0);
  dev.EditGuilds([](DevGuildWorld& w) { w.guilds.back().exp = 1990; });
  ASSERT_TRUE(Tap(Guild("Body/YesGuildPart2/Button/JSBtn")));
  ASSERT_TRUE(Replied(9033));
  engine::GameObject* panel = Guild("Body/YesGuildPart2/PrayPanel");
  ASSERT_TRUE(Tap(panel->Find("PrayItemNode")->GetChild(1)));  // 30 experience
  ConfirmQuery(9034);
  EXPECT_EQ(Text(Guild("Body/YesGuild"), "Tip/Lable3"), "Level: 2");
  EXPECT_EQ(Text(Guild("Body/YesGuild"), "Tip/Lable5"), "20/4000");
  EXPECT_EQ(dev.Guilds().guilds.back().level, 2);
}

TEST_F(GuildBossTest, TheFruitTreeCountsDownPollsAndFinishesWhenNothingIsLeft) {
  Join(0);
  dev.EditGuilds([](DevGuildWorld& w) {
    w.treeStatus = 2;
    w.tree.treeLevel = 1;
    w.tree.nextStageTime = 3723000;
    w.tree.pickedTimes = 0;
  });
  QVUISystem::Instance()->ShowUI("QVGuildFruittree");
  ASSERT_TRUE(Replied(9019));
  engine::GameObject* tree = QVUISystem::Instance()->parentTran->FindChild("QVGuildFruittree");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Text(tree, "Body/CountDown"), "01:02:02");
  engine::Engine::RunFor(1.0);
  EXPECT_EQ(Text(tree, "Body/CountDown"), "01:02:01");
  // Polled every 5 s while shown, without the waiting window.
  const size_t asked = Asked(9019);
  engine::Engine::RunFor(5.0);
  EXPECT_EQ(Asked(9019), asked + 1);

  // Bearing fruit with none left and no maturing left: finished.
  dev.EditGuilds([](DevGuildWorld& w) {
    w.treeStatus = 3;
    w.tree.maturityNum = 1;
  });
  ASSERT_TRUE(FramesUntil([] { return UnionDataLogic::Instance()->guildTreeInfo().curTreeStatus == 4; }));
  EXPECT_EQ(Text(tree, "Body/CountDown"), "00:00:00");
  EXPECT_FALSE(tree->Find("Body/CZBtn")->activeSelf());
  EXPECT_EQ(tree->Find("Body/Tree/Crown")->GetComponent<uikit::UISprite>()->spriteName(), "2");
  ASSERT_TRUE(Tap(tree->Find("Body/GetBtn")));
  EXPECT_EQ(Popup(), "There is nothing to pick now.");
  EXPECT_TRUE(Asked(9018) == 0);
}

// What the tree window refuses on its own, by the stage, the player's
// position and his diamonds; none of it reaches the server.
TEST_F(GuildBossTest, TheFruitTreeRefusesWhatTheStageThePositionOrTheDiamondsDoNotAllow) {
  Join(0);
  struct Case {
    const char* button;
    int32_t stage;
    int32_t diamonds;
    const char* popup;  // or the dialog's text
    bool dialog;
  };
  const Case cases[] = {
      {"Body/ShuiBtn", 3, 100, "The tree bears fruit already.", false},
      {"Body/FeiBtn", 3, 100, "The tree bears fruit already.", false},
      {"Body/FeiBtn", 2, 5, "Not enough crystals. Recharge now?", true},
      {"Body/FeiBtn", 3, 5, "Not enough crystals. Recharge now?", true},
      {"Body/GetBtn", 3, 100, "All the fruit has been picked.", false},
      {"Body/GetBtn", 2, 100, "There is nothing to pick now.", false},
      {"Body/CZBtn", 3, 100, "Only the president may do that.", false},
  };
  engine::GameObject* tree = OpenTree(2);
  ASSERT_NE(tree, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " at stage " + std::to_string(c.stage));
    ASSERT_TRUE(MoveTree(c.stage));
    QVPlayer::sharedInstance()->SetCrystal(c.diamonds);
    QVPopupWindow::HidePopupWindow();
    const size_t sent = Asked(9017) + Asked(9018) + Asked(9020);
    ASSERT_TRUE(Tap(tree->Find(c.button)));
    engine::Engine::RunFor(0.5);
    EXPECT_EQ(c.dialog ? Query() : Popup(), c.popup);
    EXPECT_EQ(Asked(9017) + Asked(9018) + Asked(9020), sent);
    if (c.dialog) {
      ASSERT_TRUE(Tap(QVQueryWindow::m_self->m_twoBtnLeftGo.Get()));
      engine::Engine::RunFor(1.0);
    }
  }
}

// Each stage of the tree shows its own groups and picture; a stage the
// client does not know leaves the tree as it was.
TEST_F(GuildBossTest, EachTreeStageShowsItsGroupsAndPicture) {
  Join(0);
  struct Case {
    int32_t stage;
    std::vector<int> shown;  // of the groups Stage10 to Stage15
    bool tree;
    const char* picture;  // "" while the tree is hidden
  };
  const Case cases[] = {
      {1, {10, 14, 15}, false, ""},
      {2, {11, 13, 15}, true, "3"},   // the level's flower
      {7, {11, 13, 15}, true, "3"},   // unknown: unchanged
      {3, {12, 13, 14}, true, "6"},   // the level's fruit
      {4, {12, 13, 14}, true, "6"},
  };
  engine::GameObject* tree = OpenTree(1);
  ASSERT_NE(tree, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    ASSERT_TRUE(MoveTree(c.stage));
    std::vector<int> shown;
    for (int k = 10; k <= 15; ++k)
      if (tree->Find("Body/Stage" + std::to_string(k))->activeSelf()) shown.push_back(k);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(tree->Find("Body/Tree")->activeSelf(), c.tree);
    if (c.tree) { EXPECT_EQ(tree->Find("Body/Tree/Crown")->GetComponent<uikit::UISprite>()->spriteName(), c.picture); }
  }
}

TEST(QVGuildFruittreeRunTest, CountDownTexts) {
  struct Case {
    int64_t ms;
    const char* text;
  };
  for (const Case& c : {Case{3722000, "01:02:02"}, Case{59999, "00:00:59"}, Case{0, "00:00:00"}, Case{360000000, "100:00:00"}})
    EXPECT_EQ(QVGuildFruittreeRun::CountDownText(c.ms), c.text) << c.ms;
}

TEST(UnionPrayPanelTest, BoxPlacesAlongTheBar) {
  struct Case {
    int32_t threshold, last;
    float x;
  };
  for (const Case& c : {Case{10, 60, 152.5f}, Case{60, 60, 915.0f}, Case{5, 0, 0.0f}})
    EXPECT_FLOAT_EQ(UnionPrayPanel::BoxX(c.threshold, c.last), c.x) << c.threshold << "/" << c.last;
}

}  // namespace
