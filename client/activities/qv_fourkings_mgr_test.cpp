// Four Kings against the dev server, driven by touches: the difficulties the
// player's level unlocks, the kings open today, the rewards, the battles-left
// line, a paid battle without the diamonds, and a king's battle played on the
// battle screen with the refreshed count after it, its foes' abilities told
// in the battle's lines.
#include <gtest/gtest.h>

#include <algorithm>

#include <fmt/format.h>

#include "client/activities/qv_fourkings_mgr.h"
#include "client/startup/activities_test_support.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "platform/events/messenger.h"

namespace {

using activities_test::ActivitiesTest;
using activities_test::HttpMgr;

class FourKingsTest : public ActivitiesTest {
 protected:
  // The entry window, then Four Kings from its card.
  void OpenFourKings() {
    OpenEntryWindow();
    ASSERT_TRUE(Tap(Card("2")));
    ASSERT_NE(Window("QVFourkings"), nullptr) << quiet.Dump();
  }
  static std::string Shader(engine::GameObject* root) {
    return root->Find("Icon")->GetComponent<uikit::UITexture>()->shader;
  }
  static std::string TimesLine() { return Text(Window("QVFourkings"), "Body/TimesLabel"); }
};

TEST_F(FourKingsTest, TheLevelUnlocksTheDifficultiesAndEachOpeningStartsAtTheHighest) {
  LogInAt(25);
  OpenFourKings();
  EXPECT_EQ(Kings()->MaxlV, 2);
  EXPECT_EQ(QVFourkingsMgr::fourKingsLvStyle(), FourKingsLvStyle::FOURKINGS_TWO);
  EXPECT_EQ(Text(Window("QVFourkings"), "Body/LvButton/Label"), "Difficulty: Adept");
  for (int n : {1, 2}) EXPECT_FALSE(Kings()->m_lvLocked[n - 1]) << n;
  for (int n : {3, 4}) {
    EXPECT_TRUE(Kings()->m_lvLocked[n - 1]) << n;
    EXPECT_EQ(Shader(LvEntry(n)), "QV/UI/Transparent GrayColored") << n;
  }

  ASSERT_TRUE(Tap(Window("QVFourkings")->Find("Body/LvButton")));
  ASSERT_TRUE(Window("QVFourkings")->Find("Body/LvPanel")->activeSelf());
  ASSERT_TRUE(Tap(LvEntry(3)));
  EXPECT_EQ(Popup(), "This difficulty opens at level 30.");
  ASSERT_TRUE(Tap(LvEntry(1)));
  EXPECT_EQ(QVFourkingsMgr::fourKingsLvStyle(), FourKingsLvStyle::FOURKINGS_ONE);
  EXPECT_FALSE(Window("QVFourkings")->Find("Body/LvPanel")->activeSelf());
  EXPECT_EQ(Text(Window("QVFourkings"), "Body/LvButton/Label"), "Difficulty: Novice");

  // Below the first difficulty the choice stays as it was and nothing locks.
  ASSERT_TRUE(Tap(Window("QVFourkings")->FindChild("CloseButton")));
  engine::Engine::RunFrame();
  QVPlayer::sharedInstance()->SetLv(5);
  Open("QVFourkings");
  EXPECT_EQ(Kings()->MaxlV, 0);
  EXPECT_EQ(QVFourkingsMgr::fourKingsLvStyle(), FourKingsLvStyle::FOURKINGS_ONE);
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(Kings()->m_lvLocked[n - 1]) << n;
}

TEST_F(FourKingsTest, KingsNotOpenTodayAreGreyAndRefuseAndTheRewardsAreTheFirstThreeDrops) {
  LogInAt(25, [](testkit::DevAccount& acc) { acc.activities.openKings = {1, 3, 7}; });
  OpenFourKings();
  EXPECT_TRUE(quiet.Contains("the server opens king 7, which does not exist")) << quiet.Dump();
  for (int n : {1, 3}) {
    EXPECT_TRUE(Kings()->m_kingOpen[n - 1]) << n;
    EXPECT_EQ(Shader(King(n)), "") << n;
  }
  for (int n : {2, 4}) {
    EXPECT_FALSE(Kings()->m_kingOpen[n - 1]) << n;
    EXPECT_EQ(Shader(King(n)), "QV/UI/Transparent GrayColored");
  }
  EXPECT_EQ(Text(King(2), "Name"), "Mirewarden Ocho");
  EXPECT_TRUE(King(1)->Find("Icon")->GetComponent<uikit::UITexture>()->mainTexture.ends_with("/fourKings_bg01"));
  ASSERT_TRUE(Tap(King(2)));
  EXPECT_EQ(Popup(), "The second king rests today.");
  EXPECT_EQ(Requests(1202), 0u);

  // The first king drops six rewards and shows three, the second two, the
  // others three each; no counts.
  EXPECT_EQ(Kings()->m_DicFourkings.size(), 11u);
  for (int pos = 1; pos <= 3; ++pos) {
    engine::GameObject* anchor = King(1)->Find("Pos" + std::to_string(pos));
    ASSERT_EQ(anchor->children().size(), 1u) << pos;
    auto* slot = anchor->children()[0]->GetComponent<QVRegnRun>();
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->IsEmpty());
    ASSERT_NE(slot->GetIconSetCS(), nullptr);
    EXPECT_FALSE(slot->GetIconSetCS()->m_amountLabel->gameObject()->activeSelf());
  }
  EXPECT_TRUE(King(2)->Find("Pos3")->children().empty());
}

TEST_F(FourKingsTest, EachDifficultyHasItsIconAndLabelAndEachClosedKingItsOwnRestText) {
  LogInAt(45, [](testkit::DevAccount& acc) { acc.activities.openKings = {}; });
  OpenFourKings();
  EXPECT_EQ(Kings()->MaxlV, 4);
  const std::pair<const char*, const char*> difficulties[] = {
      {"042", "Difficulty: Novice"}, {"043", "Difficulty: Adept"},
      {"044", "Difficulty: Expert"}, {"045", "Difficulty: Master"}};
  engine::GameObject* button = Window("QVFourkings")->Find("Body/LvButton");
  for (int n : {4, 1, 2, 3, 4}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(Tap(button));
    ASSERT_TRUE(Tap(LvEntry(n)));
    EXPECT_EQ(button->Find("Icon")->GetComponent<uikit::UISprite>()->spriteName(), difficulties[n - 1].first);
    EXPECT_EQ(Text(button, "Label"), difficulties[n - 1].second);
  }
  const char* rests[] = {"The first king rests today.", "The second king rests today.",
                         "The third king rests today.", "The fourth king rests today."};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const std::string picture = King(n)->Find("Icon")->GetComponent<uikit::UITexture>()->mainTexture;
    EXPECT_TRUE(picture.ends_with("/fourKings_bg0" + std::to_string(n))) << picture;
    ASSERT_TRUE(Tap(King(n)));
    EXPECT_EQ(Popup(), rests[n - 1]);
  }
  EXPECT_EQ(Requests(1202), 0u);
}

TEST_F(FourKingsTest, AKingWithoutItsRowOrNpcShowsEmptyAndRefusesTheFight) {
  LogInAt(25);
  OpenEntryWindow();
  Entry()->m_ActivityXml.erase(3);         // the fourth king has no row
  Entry()->m_ActivityXml.at(2).XnlDate_5 = 99999;  // the third has no NPC at the second difficulty
  ASSERT_TRUE(Tap(Card("2")));
  ASSERT_NE(Window("QVFourkings"), nullptr);
  EXPECT_EQ(Text(King(4), "Name"), "");
  EXPECT_TRUE(King(4)->Find("Pos1")->children().empty());
  EXPECT_TRUE(King(3)->Find("Pos1")->children().empty());
  for (int n : {3, 4}) {
    ASSERT_TRUE(Tap(King(n)));
    EXPECT_TRUE(quiet.Contains("king " + std::to_string(n) + " has no NPC at difficulty 2; no battle")) << n;
  }
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(Requests(1202), 0u);
}

TEST_F(FourKingsTest, TheBattlesLeftLineCountsFreeBattlesFirst) {
  LogInAt(25);
  OpenFourKings();
  QVActivityMgr* entry = Entry();
  struct Case {
    int free, allowed, used;
    std::string line;
  };
  for (const Case& c : {Case{2, 5, 1, "Free battles left:  1"}, Case{2, 5, 3, "Battles left:  2"},
                        Case{2, 5, 6, "Battles left:  -1"}, Case{4, 3, 1, "Free battles left:  2"}}) {
    entry->m_DragonfreeTimes = c.free;
    entry->m_DrogTimes = c.allowed;
    entry->m_DragonDate1.remainingBattleNum = c.used;
    Kings()->SetWebUI2();
    EXPECT_EQ(TimesLine(), c.line) << c.free << " " << c.allowed << " " << c.used;
  }
}

TEST_F(FourKingsTest, APaidBattleWithoutTheDiamondsOffersTheShopAndStartsNothing) {
  LogInAt(25, [](testkit::DevAccount& acc) {
    acc.activities.raidBattles = 2;
    acc.game.crystal = 5;
  });
  OpenFourKings();
  EXPECT_EQ(TimesLine(), "Battles left:  1");
  ASSERT_TRUE(Tap(King(1)));
  EXPECT_EQ(QueryText(), "Fight for 20 crystals? 1 battles left today.");
  ASSERT_TRUE(TapQuery(true));
  EXPECT_EQ(QueryText(), "Not enough crystals. Recharge now?");
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(Requests(1202), 0u);

  // No battle left today: the query leads to the shop.
  ASSERT_TRUE(TapQuery(false));
  Entry()->m_DragonDate1.remainingBattleNum = 3;
  ASSERT_TRUE(Tap(King(1)));
  EXPECT_EQ(QueryText(), "No battles are left today. Visit the shop?");
  EXPECT_EQ(Requests(1202), 0u);
}

TEST_F(FourKingsTest, AKingsBattleIsFoughtAtFullHpAndTheRefreshLowersTheBattlesLeft) {
  // A creature well above the second difficulty's, to win the battle, at
  // the trainer's level, which it may grow to; he picks that difficulty. An
  // Ice one: the Ice king's freezes hold no creature of its element.
  LogInAt(45, [](testkit::DevAccount& acc) { acc.game.creatures = {battle_sim::TeamCard(pve_test::kTeamCard, 1112, 45)}; });
  OpenFourKings();
  EXPECT_EQ(TimesLine(), "Free battles left:  2");
  ASSERT_TRUE(Tap(Window("QVFourkings")->Find("Body/LvButton")));
  ASSERT_TRUE(Tap(LvEntry(2)));
  ASSERT_TRUE(Tap(King(1)));
  ASSERT_TRUE(FramesUntil([] { return QVBattleEntityManager::GetInstance() != nullptr; })) << quiet.Dump();
  const auto& info = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo;
  ASSERT_TRUE(info.has_value());
  EXPECT_TRUE(info->m_isFullHpAndState);
  EXPECT_EQ(info->m_npcInfo->m_id, 40102) << "the first king at the second difficulty";
  // The win: the king's drop with its trainer experience on the result page,
  // and the beaten team's experience on the creature that fought, as the
  // server keeps it.
  int32_t foesExp = 0;
  for (int32_t foe : info->m_npcInfo->m_petList)
    foesExp += QVCharacterDataMgr::SharedInstance()->GetLocalEnemyInfo(foe)->m_exp;
  ASSERT_GT(foesExp, 0);
  // A creature's experience in all, over the levels it rose.
  auto total = [](const protocol::Card& card) {
    int64_t sum = card.exp;
    for (int32_t lv = 1; lv < card.level; ++lv) sum += QVCharacterDataMgr::SharedInstance()->GetCurrLvNeedExp(lv);
    return sum;
  };
  const int64_t creatureExp = total(*QVCharacterDataMgr::SharedInstance()->GetPbCard(pve_test::kTeamCard));
  const int32_t trainerExp = QVPlayer::sharedInstance()->GetResource(QVPlayer::kPlayerExp);
  ASSERT_TRUE(PlayBattleOnScreen());
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }));
  EXPECT_EQ(QVBattleScreen::ResultPanel()->m_pvePanel->m_playerExpLabel->text(), "+250");
  EXPECT_EQ(QVPlayer::sharedInstance()->GetResource(QVPlayer::kPlayerExp), trainerExp + 250);
  EXPECT_EQ(total(*QVCharacterDataMgr::SharedInstance()->GetPbCard(pve_test::kTeamCard)), creatureExp + foesExp);
  EXPECT_EQ(total(dev.Account(pve_test::kAccount)->game.creatures.front()), creatureExp + foesExp);
  ASSERT_TRUE(Tap(QVBattleScreen::ResultContinueButton()));
  ASSERT_TRUE(FramesUntil([] { return Window("QVFourkings") && Window("QVFourkings")->activeInHierarchy(); }));
  ASSERT_TRUE(FramesUntil([] { return Entry()->m_DragonDate1.remainingBattleNum == 1; })) << quiet.Dump();
  EXPECT_EQ(Requests(1241), 2u) << "the opening's and the showing's after the battle";
  EXPECT_EQ(dev.Account(pve_test::kAccount)->activities.raidBattles, 1);
  EXPECT_EQ(Entry()->m_DragonDate1.remainingBattleNum, 1);
  EXPECT_EQ(TimesLine(), "Free battles left:  1");
}

// A king's win shows the trainer experience of its drop and every reward it
// credits, the items first and then the gold.
TEST_F(FourKingsTest, EachKingsWinShowsItsExperienceAndEveryRewardCredited) {
  LogInAt(45, [](testkit::DevAccount& acc) {
    acc.vipLv = 6;
    acc.game.creatures = {battle_sim::TeamCard(pve_test::kTeamCard, 1112, 45)};
  });
  OpenFourKings();
  ASSERT_TRUE(Tap(Window("QVFourkings")->Find("Body/LvButton")));
  ASSERT_TRUE(Tap(LvEntry(1)));
  struct Case {
    int king;
    const char* exp;
    std::vector<std::string> rewards;
  };
  for (const Case& c : {Case{2, "+300", {"Strong Potion x1"}}, Case{4, "+400", {"Great Ball x2", "Gold 1800G"}}}) {
    SCOPED_TRACE(c.king);
    const int32_t trainerExp = QVPlayer::sharedInstance()->GetResource(QVPlayer::kPlayerExp);
    ASSERT_TRUE(Tap(King(c.king)));
    ASSERT_TRUE(PlayBattleOnScreen());
    ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
    ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }));
    QVBattleResultPanel* result = QVBattleScreen::ResultPanel();
    QVBattleResultPvePanel* page = result ? result->m_pvePanel.Get() : nullptr;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_playerExpLabel->text(), c.exp);
    EXPECT_EQ(QVPlayer::sharedInstance()->GetResource(QVPlayer::kPlayerExp) - trainerExp, std::stoi(c.exp + 1));
    std::vector<std::string> shown;
    for (const auto& slot : page->RewardSlots()) {
      auto* cell = slot ? slot->GetComponent<QVUIItemRewardSlot>() : nullptr;
      ASSERT_TRUE(cell && cell->m_nameLabel);
      std::string text = cell->m_nameLabel->plainText();
      std::replace(text.begin(), text.end(), '\n', ' ');
      shown.push_back(text);
    }
    EXPECT_EQ(shown, c.rewards);
    ASSERT_TRUE(Tap(QVBattleScreen::ResultContinueButton()));
    ASSERT_TRUE(FramesUntil([] { return Window("QVFourkings") && Window("QVFourkings")->activeInHierarchy(); }));
  }
}

// VIP 6 allows four battles a day: two free, the third for 20 crystals, the
// fourth for 40, each taken as the battle starts and the line lowered when
// the window shows again; then the shop is offered.
TEST_F(FourKingsTest, ThePaidBattlesTakeTheCrystalsAskedWithinTheVipLevelsAllowance) {
  LogInAt(45, [](testkit::DevAccount& acc) {
    acc.vipLv = 6;
    acc.activities.raidBattles = 2;
    acc.game.crystal = 100;
    acc.game.creatures = {battle_sim::TeamCard(pve_test::kTeamCard, 1112, 45)};
  });
  OpenFourKings();
  EXPECT_EQ(TimesLine(), "Battles left:  2");
  ASSERT_TRUE(Tap(Window("QVFourkings")->Find("Body/LvButton")));
  ASSERT_TRUE(Tap(LvEntry(1)));
  struct Paid {
    int price, left, crystals;
  };
  for (const Paid& p : {Paid{20, 2, 80}, Paid{40, 1, 40}}) {
    SCOPED_TRACE(p.price);
    ASSERT_TRUE(Tap(King(1)));
    EXPECT_EQ(QueryText(), fmt::format("Fight for {} crystals? {} battles left today.", p.price, p.left));
    ASSERT_TRUE(TapQuery(true));
    ASSERT_TRUE(FramesUntil([] { return QVBattleEntityManager::GetInstance() != nullptr; })) << quiet.Dump();
    EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), p.crystals);
    ASSERT_TRUE(WinBattleOnScreen());
    ASSERT_TRUE(FramesUntil([] { return Window("QVFourkings") && Window("QVFourkings")->activeInHierarchy(); }));
    const std::string line = "Battles left:  " + std::to_string(p.left - 1);
    ASSERT_TRUE(FramesUntil([&] { return TimesLine() == line; })) << TimesLine();
  }
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.crystal, 40);
  ASSERT_TRUE(Tap(King(1)));
  EXPECT_EQ(QueryText(), "No battles are left today. Visit the shop?");
}

// The king's first creature brings hail as it comes out, and the battle's
// lines (the battle screen's dialog and the front end read the same) say so.
TEST_F(FourKingsTest, AKingsCreatureBringsHailAsItComesOutAndTheLinesSaySo) {
  // An Ice creature, which the king's freezes do not hold, to win.
  LogInAt(25, [](testkit::DevAccount& acc) { acc.game.creatures = {battle_sim::TeamCard(pve_test::kTeamCard, 1112, 45)}; });
  struct Lines {
    std::vector<std::string> told;
    Lines() {
      events::Messenger::AddListener<std::string, QVCharacterEntity*>(
          QVMacro::CST_BATTLE_UPDATE_DIALOG, this, [this](const std::string& text, QVCharacterEntity*) { told.push_back(text); });
    }
    ~Lines() { events::Messenger::RemoveListener<std::string, QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_DIALOG, this); }
    std::string All() const {
      std::string all;
      for (const std::string& line : told) all += line + "\n";
      return all;
    }
  } lines;
  OpenFourKings();
  ASSERT_TRUE(Tap(King(1)));
  ASSERT_TRUE(WinBattleOnScreen());
  const auto hail = std::find(lines.told.begin(), lines.told.end(), "It started to hail!");
  ASSERT_NE(hail, lines.told.end()) << lines.All();
  EXPECT_LT(hail - lines.told.begin(), 4) << "as the foe comes out:\n" << lines.All();
}

}  // namespace
