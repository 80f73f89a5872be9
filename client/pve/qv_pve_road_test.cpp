// A chapter level end to end against the dev server, driven by touches: the
// chapter window, the level prepare window, the battle on its screen, the
// stars on the way back, and a star chest into the backpack; then sweeps and
// their challenge counts, paging, and buying challenges or a recharge.
#include <gtest/gtest.h>

#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/player/qv_function_open.h"
#include "client/startup/pve_test_support.h"
#include "client/pve/qv_instance_prepare_window.h"
#include "client/pve/qv_pve_prepare_window.h"
#include "client/pve/qv_sweep.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/uikit/ui_widget.h"
#include "testkit/dev_stock_accounts.h"

namespace {

using pve_test::PveRoadTest;

constexpr int32_t kMossyHollow = 110000011;
constexpr int32_t kFirstLevel = 30101;
constexpr int32_t kLimitedLevel = 30105;  // three a day
constexpr int32_t kPotion = 40001;
constexpr int32_t kCrystal = 100000002;

std::vector<std::string> StarSprites(QVPveEnemySlot* entry) {
  std::vector<std::string> out;
  for (const auto& star : entry->m_npcStarList)
    if (auto* sprite = star ? star->GetComponent<uikit::UISprite>() : nullptr) out.push_back(sprite->spriteName());
  return out;
}

class PveLevelTest : public PveRoadTest {
 protected:
  QVPveChapterItem* Chapter(int32_t areaId) {
    QVPvePrePareWindow* w = QVPvePrePareWindow::GetInstance();
    if (!w || !w->ChapterPanel()) return nullptr;
    for (const auto& h : w->ChapterPanel()->Entries())
      if (auto* item = h ? h->GetComponent<QVPveChapterItem>() : nullptr; item && item->m_areaInfo.m_id == areaId)
        return item;
    return nullptr;
  }
  // The chapter's prepare window, open with its first sweep info read.
  QVInstancePrepareWindow* EnterChapter(int32_t areaId) {
    QVPveChapterItem* chapter = Chapter(areaId);
    if (!chapter) return nullptr;
    if (!Tap(chapter->m_enterBtn.Get())) {
      ADD_FAILURE() << "enter button not tapped";
      return nullptr;
    }
    if (!Replied(1212)) {
      ADD_FAILURE() << "no sweep info " << (QVInstancePrepareWindow::GetInstance() != nullptr) << quiet.Dump();
      return nullptr;
    }
    return QVInstancePrepareWindow::GetInstance();
  }
  void OpenChapters() {
    QVPvePrePareWindow::Create();
    engine::Engine::RunFrame();
    ASSERT_NE(QVPvePrePareWindow::GetInstance(), nullptr);
  }
};

// The dev server as qv_dev_server runs it: no rules set by the test.
class PveServerRulesTest : public PveLevelTest {
 protected:
  PveServerRulesTest() { serverRulesOnly = true; }
};

TEST_F(PveServerRulesTest, TheServersOwnTablesOpenTheFirstLevelAndCountItsStarsAndStamina) {
  LogIn();
  EXPECT_EQ(QVPlayer::sharedInstance()->GetAp(), 72);  // her level's full stamina
  OpenChapters();
  EXPECT_EQ(Chapter(110000012)->m_lockType, QVPveChapterItem::E_LOCK);
  QVInstancePrepareWindow* prepare = EnterChapter(kMossyHollow);
  ASSERT_NE(prepare, nullptr);
  EXPECT_EQ(prepare->m_challengeNpcId, kFirstLevel);
  EXPECT_EQ(prepare->EntryOf(30102)->m_passType, QVPveEnemySlot::LOCKED);
  ASSERT_TRUE(Tap(prepare->m_challengeNpcBtn.Get()));
  ASSERT_TRUE(WinBattleOnScreen());
  ASSERT_TRUE(FramesUntil([] {
    return QVInstancePrepareWindow::GetInstance() && QVInstancePrepareWindow::GetInstance()->gameObject()->activeInHierarchy();
  }));
  auto& store = *QVInstanceDataMgr::SharedInstance();
  EXPECT_EQ(store.GetLevelStarNum(kFirstLevel), 3);
  EXPECT_TRUE(store.IsLevelUnlock(30102));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetAp(), 66);
  // Back from the win, the won level stays chosen with its stars lit and the
  // next one is open at once.
  EXPECT_EQ(prepare->m_challengeNpcId, kFirstLevel);
  EXPECT_EQ(StarSprites(prepare->EntryOf(kFirstLevel)), (std::vector<std::string>{"star_01", "star_01", "star_01"}));
  ASSERT_EQ(prepare->EntryOf(30102)->m_passType, QVPveEnemySlot::UNPASS);
  EXPECT_FALSE(prepare->EntryOf(30102)->m_portraitSp->isGray());
  ASSERT_TRUE(Tap(prepare->EntryOf(30102)->gameObject()));
  EXPECT_EQ(prepare->m_challengeNpcId, 30102);
  EXPECT_EQ(Popup(), "");
  // Opened again, the won level shows its three lit stars and the next one is open.
  ASSERT_TRUE(Tap(prepare->m_closeBtn.Get()));
  engine::Engine::RunFrame();
  prepare = EnterChapter(kMossyHollow);
  ASSERT_NE(prepare, nullptr);
  EXPECT_EQ(prepare->EntryOf(kFirstLevel)->m_passType, QVPveEnemySlot::PASSED);
  EXPECT_EQ(StarSprites(prepare->EntryOf(kFirstLevel)), (std::vector<std::string>{"star_01", "star_01", "star_01"}));
  EXPECT_EQ(prepare->EntryOf(30102)->m_passType, QVPveEnemySlot::UNPASS);
}

// The long-time player has beaten the chapter's first two trainers: a tap
// on the second shows its own foe, and the challenge is fought on it.
TEST_F(PveServerRulesTest, TheLongTimePlayerChoosesHisSecondLevelAndItsChallengeIsFoughtThere) {
  constexpr int32_t kOren = 30102;
  ASSERT_TRUE(testkit::DevClientLogIn(dev, testkit::kLongTimeAccount, testkit::kLongTimePassword));
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(1005, 0);
  ASSERT_TRUE(Replied(1005));
  ASSERT_TRUE(FramesUntil([] { return QVInstanceDataMgr::SharedInstance()->GetPbChapterList().has_value(); }));
  OpenChapters();
  QVInstancePrepareWindow* prepare = EnterChapter(kMossyHollow);
  ASSERT_NE(prepare, nullptr);
  auto foes = [&] {
    std::vector<std::string> names;
    for (const auto& icon : prepare->m_enemySlotList)
      if (auto* cell = icon ? icon->GetComponent<QVUICharacterEnemySlot>() : nullptr; cell && cell->m_itemData && cell->m_itemData->m_localEnemyInfo)
        names.push_back(cell->m_itemData->m_localEnemyInfo->m_name);
    return names;
  };
  EXPECT_EQ(foes(), (std::vector<std::string>{"Wild Emberkit"}));
  ASSERT_NE(prepare->EntryOf(kOren), nullptr);
  EXPECT_EQ(prepare->EntryOf(kOren)->m_passType, QVPveEnemySlot::PASSED);
  ASSERT_TRUE(Tap(prepare->EntryOf(kOren)->gameObject()));
  EXPECT_EQ(prepare->m_challengeNpcId, kOren);
  EXPECT_EQ(foes(), (std::vector<std::string>{"Hollow Tidepup"}));

  ASSERT_TRUE(Tap(prepare->m_challengeNpcBtn.Get()));
  ASSERT_TRUE(WinBattleOnScreen());
  ASSERT_TRUE(FramesUntil([] {
    return QVInstancePrepareWindow::GetInstance() && QVInstancePrepareWindow::GetInstance()->gameObject()->activeInHierarchy();
  }));
  auto& store = *QVInstanceDataMgr::SharedInstance();
  EXPECT_EQ(store.GetLevelStarNum(kOren), 3) << "his two stars there raised by the win";
  EXPECT_EQ(store.GetLevelStarNum(kFirstLevel), 3);
}

TEST_F(PveLevelTest, ALevelWonOnTheBattleScreenLightsItsStarsAndOpensAChest) {
  // His creature at his level, which its experience may carry it past.
  LogIn([](testkit::DevAccount& acc) { acc.game.creatures.front().level = acc.level; });
  EXPECT_EQ(QVPlayer::sharedInstance()->GetAp(), 72);  // her level's full stamina
  OpenChapters();
  // The first world's listed areas in order (the map areas are not listed).
  const auto& entries = QVPvePrePareWindow::GetInstance()->ChapterPanel()->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->GetComponent<QVPveChapterItem>()->m_areaInfo.m_id, kMossyHollow);
  QVPveChapterItem* locked = Chapter(110000012);
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ(locked->m_lockType, QVPveChapterItem::E_LOCK);
  // A locked chapter is drawn grey: its picture, chest and enter buttons show
  // their own sprites from the grey copy of the window atlas; an open one is
  // in colour.
  QVPveChapterItem* open = Chapter(kMossyHollow);
  ASSERT_NE(open, nullptr);
  auto sprite = [](engine::GameObject* go) { return go ? go->GetComponent<uikit::UISprite>() : nullptr; };
  for (auto [item, grey] : {std::pair{locked, true}, std::pair{open, false}}) {
    SCOPED_TRACE(item->m_areaInfo.m_id);
    EXPECT_EQ(item->m_chapterPortrait->spriteName(), item->m_areaInfo.m_areaIcon);
    for (uikit::UISprite* s : {item->m_chapterPortrait.Get(), sprite(item->m_enterBtn.Get()), sprite(item->m_chapterBoxBtn.Get())}) {
      ASSERT_NE(s, nullptr);
      ASSERT_NE(s->atlas(), nullptr);
      EXPECT_NE(s->GetAtlasSprite(), nullptr) << s->spriteName();
      EXPECT_EQ(s->isGray(), grey) << s->spriteName();
      ASSERT_TRUE(s->atlas()->spriteMaterial);
      EXPECT_EQ(s->atlas()->spriteMaterial->shader == "QV/UI/Transparent GrayColored", grey) << s->spriteName();
    }
  }
  ASSERT_TRUE(Tap(locked->m_enterBtn.Get()));
  EXPECT_EQ(Popup(), "This chapter is still locked.");

  QVInstancePrepareWindow* prepare = EnterChapter(kMossyHollow);
  ASSERT_NE(prepare, nullptr);
  EXPECT_FALSE(QVPvePrePareWindow::GetInstance()->gameObject()->activeSelf());
  ASSERT_EQ(prepare->Entries().size(), 6u);
  EXPECT_EQ(prepare->m_challengeNpcId, kFirstLevel) << "the first sweep info selects the first level";
  // Its enemies as creature cells of their records, over six empty item cells.
  const auto* pets = QVSceneDataMgr::SharedInstance()->GetNpcPetList(prepare->m_challengelocalNpc->m_petListId);
  ASSERT_TRUE(pets && !pets->empty());
  ASSERT_EQ(prepare->m_enemySlotList.size(), pets->size());
  for (size_t i = 0; i < pets->size(); ++i) {
    auto* cell = prepare->m_enemySlotList[i]->GetComponent<QVUICharacterEnemySlot>();
    ASSERT_TRUE(cell && cell->m_itemData && cell->m_itemData->m_localEnemyInfo) << i;
    EXPECT_EQ(cell->m_itemData->m_localEnemyInfo->m_id, (*pets)[i]);
  }
  const auto cells = prepare->m_emptyItemNode->gameObject()->children();
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0]->name(), "slot000");
  EXPECT_EQ(cells[5]->name(), "slot005");
  for (engine::GameObject* cell : cells) EXPECT_FALSE(cell->GetComponent<uikit::BoxCollider>()->enabled());
  // Each drop's amount reads "x<n>" in its name label, drawn right-aligned over the icon's corner.
  ASSERT_FALSE(prepare->m_dropItemList.empty());
  for (const auto& icon : prepare->m_dropItemList) {
    if (!icon->activeSelf()) continue;
    const uikit::UILabel* name = icon->GetComponent<QVUIItemRewardSlot>()->m_nameLabel.Get();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->plainText().rfind("x", 0), 0u) << name->plainText();
    EXPECT_EQ(name->alignment, uikit::UILabel::Alignment::Right);
    EXPECT_EQ(name->depth, 100);
    EXPECT_EQ(name->fontSize, 20);
    EXPECT_EQ(name->gameObject()->transform().localPosition, (engine::Vector3{40, -29, 0}));
  }
  EXPECT_EQ(prepare->EntryOf(30102)->m_passType, QVPveEnemySlot::LOCKED);
  ASSERT_TRUE(Tap(prepare->EntryOf(30102)->gameObject()));
  EXPECT_EQ(Popup(), "Win the level before it first.");

  QVPlayer::sharedInstance()->SetLv(12);  // the trainer's level, from his player record
  ASSERT_TRUE(Tap(prepare->m_challengeNpcBtn.Get()));
  const int32_t trainerExp = QVPlayer::sharedInstance()->GetResource(QVPlayer::kPlayerExp);
  ASSERT_TRUE(PlayBattleOnScreen());
  // The win's experience, answered in the result's reply: the level's drop
  // gives the trainer 60 (the panel's "+60"), its foe (the creature table's
  // 40) the creature that beat it.
  ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }));
  EXPECT_EQ(QVBattleScreen::ResultPanel()->m_pvePanel->m_playerExpLabel->text(), "+60");
  EXPECT_EQ(QVPlayer::sharedInstance()->GetResource(QVPlayer::kPlayerExp), trainerExp + 60);
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCard(pve_test::kTeamCard)->exp, 40);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.creatures.front().exp, 40);
  ASSERT_TRUE(Tap(QVBattleScreen::ResultContinueButton()));
  ASSERT_TRUE(FramesUntil([] {
    return QVInstancePrepareWindow::GetInstance() && QVInstancePrepareWindow::GetInstance()->gameObject()->activeInHierarchy();
  }));
  auto& store = *QVInstanceDataMgr::SharedInstance();
  EXPECT_TRUE(store.IsPassLevel(kFirstLevel));
  EXPECT_EQ(store.GetLevelStarNum(kFirstLevel), 3);
  EXPECT_TRUE(store.IsLevelUnlock(30102));
  EXPECT_EQ(QVPlayer::sharedInstance()->GetAp(), 66);

  // What the battle side told the server: nobody lost, the team's states.
  const auto reports = dev.Account(pve_test::kAccount)->pve.reports;
  ASSERT_EQ(reports.size(), 1u);
  protocol::PassLevelCS report;
  ASSERT_TRUE(protocol::Decode(reports[0], report));
  EXPECT_EQ(report.remainCardNum, 0);
  ASSERT_FALSE(report.currCard.empty());
  EXPECT_EQ(report.currCard[0].cardId, pve_test::kTeamCard);
  EXPECT_NE(reports[0].find('\x5a'), std::string::npos) << "currCard travels as field 11";

  // Opened again, the won level shows its three lit stars.
  ASSERT_TRUE(Tap(prepare->m_closeBtn.Get()));
  engine::Engine::RunFrame();
  ASSERT_TRUE(QVPvePrePareWindow::GetInstance()->gameObject()->activeSelf());
  prepare = EnterChapter(kMossyHollow);
  ASSERT_NE(prepare, nullptr);
  EXPECT_EQ(prepare->EntryOf(kFirstLevel)->m_passType, QVPveEnemySlot::PASSED);
  EXPECT_EQ(StarSprites(prepare->EntryOf(kFirstLevel)), (std::vector<std::string>{"star_01", "star_01", "star_01"}));
  EXPECT_EQ(prepare->EntryOf(30102)->m_passType, QVPveEnemySlot::UNPASS);
  ASSERT_TRUE(Tap(prepare->m_closeBtn.Get()));
  engine::Engine::RunFrame();

  // The chest panel: three stars open the first chest.
  QVPveChapterItem* mossy = Chapter(kMossyHollow);
  ASSERT_NE(mossy, nullptr);
  ASSERT_TRUE(mossy->m_redPoint->activeSelf());
  const int32_t potions = QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion);
  const int32_t gold = QVPlayer::sharedInstance()->GetGold();
  ASSERT_TRUE(Tap(mossy->m_chapterBoxBtn.Get()));
  QVPveRewardPanel* panel = QVPvePrePareWindow::GetInstance()->RewardPanel();
  ASSERT_TRUE(panel->gameObject()->activeSelf());
  ASSERT_EQ(panel->m_rewardItemList.size(), 3u);
  auto row = [&](size_t k) { return panel->m_rewardItemList.at(k)->GetComponent<QVPveRewardItem>(); };
  EXPECT_EQ(row(0)->m_getRewardLabel->text(), "Collect");
  EXPECT_EQ(row(1)->m_getRewardLabel->text(), "Not enough stars");
  EXPECT_EQ(row(0)->m_boxSprite->spriteName(), "box_02");
  ASSERT_TRUE(Tap(row(0)->m_getRewardBtn.Get()));
  ASSERT_TRUE(Replied(1211));
  engine::Engine::RunFrame();
  EXPECT_TRUE(store.IsRewardReceiveed(kMossyHollow, 0));
  EXPECT_EQ(row(0)->m_receiveType, QVPveRewardItem::E_GET);
  EXPECT_EQ(row(0)->m_getRewardLabel->text(), "Collected");
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion), potions + 2);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.Count(kPotion), potions + 2);
  // Its gold shows at once, as the server holds it.
  int32_t chestGold = 0;
  for (const protocol::ItemMsg& item : rules.chests.at(kMossyHollow).front().drop)
    if (item.itemId == 100000001) chestGold += item.itemCount;
  ASSERT_GT(chestGold, 0);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), gold + chestGold);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.gold, gold + chestGold);
  ASSERT_TRUE(Tap(row(0)->m_getRewardBtn.Get()));
  EXPECT_EQ(Popup(), "Collected");
}

// A trainer of the field (the vale's Moth Chaser) fights for his drop: the
// result page shows its trainer experience, and the creature that beat his
// team holds their experience in the client and on the server.
TEST_F(PveLevelTest, AFieldTrainersWinCreditsHisDropAndHisTeamsExperience) {
  LogIn([](testkit::DevAccount& acc) { acc.game.creatures.front().level = acc.level; });
  QVPlayer::sharedInstance()->SetLv(12);  // the trainer's level, from his player record
  const LocalDataProto::QVLocalNpc* npc = QVSceneDataMgr::SharedInstance()->GetNpcInfo(20002);
  ASSERT_NE(npc, nullptr);
  int32_t foesExp = 0;
  for (int32_t foe : npc->m_petList) foesExp += QVCharacterDataMgr::SharedInstance()->GetLocalEnemyInfo(foe)->m_exp;
  ASSERT_GT(foesExp, 0);
  const int32_t before = QVCharacterDataMgr::SharedInstance()->GetPbCard(pve_test::kTeamCard)->exp;
  const int32_t trainerExp = QVPlayer::sharedInstance()->GetResource(QVPlayer::kPlayerExp);
  // What tapping him on the map asks of the battle manager.
  ASSERT_TRUE(QVBattleManager::OnNpcBattle(*npc));
  ASSERT_TRUE(PlayBattleOnScreen());
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  ASSERT_TRUE(FramesUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }));
  EXPECT_EQ(QVBattleScreen::ResultPanel()->m_pvePanel->m_playerExpLabel->text(), "+30");
  EXPECT_EQ(QVPlayer::sharedInstance()->GetResource(QVPlayer::kPlayerExp), trainerExp + 30);
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCard(pve_test::kTeamCard)->exp, before + foesExp);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.creatures.front().exp, before + foesExp);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion), dev.Account(pve_test::kAccount)->game.Count(kPotion));
}

// A passed limited level (three a day) with nothing made today.
class PveSweepTest : public PveLevelTest {
 protected:
  void SetUp() override {
    PveLevelTest::SetUp();
    if (HasFatalFailure()) return;
    LogIn([this](testkit::DevAccount& acc) {
      acc.pve = rules.StartState();
      protocol::Level& level = acc.pve.levels.emplace_back();
      level.id = kLimitedLevel;
      level.star = 2;
      level.passed = true;
      acc.pve.pushChapters = false;  // the client's own counts, not the server's next list
    });
    OpenChapters();
    prepare = EnterChapter(kMossyHollow);
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(Tap(prepare->EntryOf(kLimitedLevel)->gameObject()));
    ASSERT_EQ(prepare->m_challengeNpcId, kLimitedLevel);
  }
  QVInstancePrepareWindow* prepare = nullptr;
};

TEST_F(PveSweepTest, SweepingSeveralRunsCountsThemOnceAndARefusalCountsNothing) {
  auto& store = *QVInstanceDataMgr::SharedInstance();
  EXPECT_EQ(prepare->m_sweepMoreLabel->text(), "Sweep x3");
  dev.RefuseNext(1213, "No sweeps today.");
  ASSERT_TRUE(Tap(prepare->m_sweepMoreBtn.Get()));
  ASSERT_TRUE(Replied(1213));
  EXPECT_EQ(Popup(), "No sweeps today.");
  EXPECT_EQ(store.GetlevelChallengeNum(kLimitedLevel), 0);
  EXPECT_EQ(QVSweep::GetInstance(), nullptr);

  ASSERT_TRUE(Tap(prepare->m_sweepMoreBtn.Get()));
  ASSERT_TRUE(Replied(1213));
  auto results = std::find(seen.rbegin(), seen.rend(), 1213);
  EXPECT_NE(std::find(seen.rbegin(), results, 1212), results) << "the sweep info follows the results";
  prepare->ReceiveSweep();  // and once more
  ASSERT_TRUE(Replied(1212));
  EXPECT_EQ(store.GetlevelChallengeNum(kLimitedLevel), 3);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->pve.levels.back().attackTimes, 3);
  ASSERT_NE(QVSweep::GetInstance(), nullptr);
  EXPECT_EQ(prepare->m_sweepResultList_.size(), 3u);
  // No run left: buying is offered instead.
  EXPECT_EQ(prepare->m_sweepMoreNum, 0);
}

// Six levels page by the arrows, 150 a page, within the row's ends; a
// chapter of five levels or fewer keeps its row still.
TEST_F(PveLevelTest, SixLevelsPageByTheArrowsAndFewerKeepTheRowStill) {
  LogIn();
  OpenChapters();
  QVInstancePrepareWindow* prepare = EnterChapter(kMossyHollow);
  ASSERT_NE(prepare, nullptr);
  ASSERT_EQ(prepare->m_activePageCount, 6);
  auto* centre = prepare->m_npcItemNode->gameObject()->GetComponent<uikit::UICenterOnChild>();
  ASSERT_NE(centre, nullptr);
  EXPECT_TRUE(centre->enabled());
  struct Step {
    engine::GameObject* arrow;
    int32_t page;
  };
  engine::GameObject* left = prepare->m_leftTurnBtn.Get();
  engine::GameObject* right = prepare->m_rightTurnBtn.Get();
  const Step steps[] = {{left, 0}, {right, 1}, {right, 2}, {left, 1}, {left, 0}, {left, 0},
                        {right, 1}, {right, 2}, {right, 3}, {right, 4}, {right, 5}, {right, 5}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Tap(steps[i].arrow));
    EXPECT_EQ(prepare->m_currPageIndex, steps[i].page);
    EXPECT_FLOAT_EQ(prepare->m_scrollView->gameObject()->transform().localPosition.x, -150.0f * steps[i].page);
    EXPECT_FLOAT_EQ(prepare->m_scrollView->clipOffset.x, 150.0f * steps[i].page);
  }
  ASSERT_TRUE(Tap(prepare->m_closeBtn.Get()));
  engine::Engine::RunFrame();

  const auto* cinder = QVSceneDataMgr::SharedInstance()->GetAreaInfo(110000012);
  ASSERT_NE(cinder, nullptr);
  prepare = QVInstancePrepareWindow::Create(*cinder);
  ASSERT_NE(prepare, nullptr);
  ASSERT_TRUE(Replied(1212));
  ASSERT_LE(prepare->m_activePageCount, 5);
  EXPECT_FALSE(prepare->m_npcItemNode->gameObject()->GetComponent<uikit::UICenterOnChild>()->enabled());
}

// A limited level (three a day) on which every challenge of the day is made.
class PveBuyTest : public PveLevelTest {
 protected:
  void Open(int32_t made, int32_t bought, int32_t vipLv, int32_t crystal) {
    LogIn([&](testkit::DevAccount& acc) {
      acc.pve = rules.StartState();
      protocol::Level& level = acc.pve.levels.emplace_back();
      level.id = kLimitedLevel;
      level.star = 2;
      level.passed = true;
      level.attackTimes = made;
      level.boughtTimes = bought;
      acc.game.crystal = crystal;
      acc.vipLv = vipLv;
    });
    OpenChapters();
    prepare = EnterChapter(kMossyHollow);
    ASSERT_NE(prepare, nullptr);
    ASSERT_TRUE(Tap(prepare->EntryOf(kLimitedLevel)->gameObject()));
    ASSERT_EQ(prepare->m_challengeNpcId, kLimitedLevel);
  }
  static std::string Text(engine::GameObject* button) {
    engine::GameObject* label = button ? button->Find("Label") : nullptr;
    auto* l = label ? label->GetComponent<uikit::UILabel>() : nullptr;
    return l ? l->text() : std::string();
  }
  // The query's confirm button, once the query takes presses.
  engine::GameObject* Query() {
    auto confirm = [] () -> engine::GameObject* {
      QVQueryWindow* q = QVQueryWindow::m_self;
      if (!q || !q->gameObject()->activeSelf() || !q->canClick()) return nullptr;
      engine::GameObject* two = q->m_twoBtnRightGo.Get();
      return two && two->activeInHierarchy() ? two : q->m_oneBtnGo.Get();
    };
    return FramesUntil([&] { return confirm() != nullptr; }) ? confirm() : nullptr;
  }
  size_t Sent(int32_t id) const {
    const auto log = dev.GameRequestLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), id));
  }
  QVInstancePrepareWindow* prepare = nullptr;
};

// The purchase is offered at the price of the day's next one and paid once
// per confirmation; a refused one changes nothing.
TEST_F(PveBuyTest, ABoughtChallengeIsPaidOnceAndOpensTheLevelAgain) {
  Open(3, 0, 0, 10);
  auto& store = *QVInstanceDataMgr::SharedInstance();
  EXPECT_EQ(prepare->m_sweepMoreNum, 0);
  EXPECT_EQ(prepare->m_remainNpcTimes, 1);
  EXPECT_EQ(Text(prepare->m_challengeNpcBtn.Get()), "Buy");
  EXPECT_EQ(Text(prepare->m_sweepBtn.Get()), "No sweeps");
  EXPECT_EQ(Text(prepare->m_sweepMoreBtn.Get()), "No sweeps");

  // Ten crystals do not pay twenty.
  ASSERT_TRUE(Tap(prepare->m_challengeNpcBtn.Get()));
  engine::GameObject* confirm = Query();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(QVQueryWindow::m_self->m_title->text(), "More challenges");
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Buy one more challenge for 20 crystals? (3 a day, 1 purchases left)");
  ASSERT_EQ(uikit::TouchDriver::Press(confirm), confirm);
  ASSERT_TRUE(Replied(1204));
  EXPECT_EQ(Popup(), "Not enough crystals.");
  EXPECT_EQ(store.GetLevelBuyTimes(kLimitedLevel), 0);
  EXPECT_EQ(prepare->m_sweepMoreNum, 0);
  EXPECT_EQ(Text(prepare->m_challengeNpcBtn.Get()), "Buy");
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.crystal, 10);

  dev.PushBackpackChange(pve_test::kAccount, {testkit::DevItem(kCrystal, 90)}, 0);  // a recharge
  ASSERT_TRUE(Tap(prepare->m_challengeNpcBtn.Get()));
  confirm = Query();
  ASSERT_NE(confirm, nullptr);
  ASSERT_EQ(uikit::TouchDriver::Press(confirm), confirm);
  prepare->BuyNpcChallengeTimes();  // a second go before the reply sends nothing
  ASSERT_TRUE(Replied(1204));
  engine::Engine::RunFrame();
  EXPECT_EQ(Sent(1204), 2u) << "the refused purchase and one paid";
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.crystal, 80);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetCrystal(), 80);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->pve.levels.back().boughtTimes, 1);
  EXPECT_EQ(store.GetLevelBuyTimes(kLimitedLevel), 1);
  EXPECT_EQ(prepare->m_sweepMoreNum, 3);
  EXPECT_EQ(prepare->m_remainNpcTimes, 0);
  EXPECT_EQ(Text(prepare->m_challengeNpcBtn.Get()), "Challenge");
  EXPECT_EQ(prepare->m_sweepMoreLabel->text(), "Sweep x3");
}

// Too little stamina: a level without a daily limit and every sweep offer
// the stamina purchase; a limited level's challenge only says so. Nothing
// reaches the server either way.
TEST_F(PveBuyTest, TooLittleStaminaOffersStaminaOrSaysSoAndSendsNothing) {
  struct Case {
    int32_t level;
    int which;          // 0 challenge, 1 sweep once, 2 sweep several
    const char* popup;  // or null: the stamina purchase query
  };
  const Case cases[] = {{30101, 0, nullptr}, {30101, 1, nullptr}, {30101, 2, nullptr},
                        {kLimitedLevel, 0, "Not enough stamina."}, {kLimitedLevel, 1, nullptr}};
  LogIn([&](testkit::DevAccount& acc) {
    acc.pve = rules.StartState();
    for (int32_t id : {30101, kLimitedLevel}) {
      protocol::Level& level = acc.pve.levels.emplace_back();
      level.id = id;
      level.star = 3;
      level.passed = true;
    }
    acc.pve.ap = 5;  // both levels cost more
  });
  OpenChapters();
  prepare = EnterChapter(kMossyHollow);
  ASSERT_NE(prepare, nullptr);
  // Without the city its currency bar, which holds the day's stamina offer,
  // comes up with the first stamina window; once its offer is in, the cases run.
  const size_t from = seen.size();
  ASSERT_TRUE(Tap(prepare->m_sweepBtn.Get()));
  ASSERT_NE(Query(), nullptr);
  ASSERT_TRUE(Tap(QVQueryWindow::m_self->m_twoBtnLeftGo.Get()));
  ASSERT_TRUE(RepliedSince(from, 7104));
  const size_t before = dev.GameRequestLog().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.which));
    if (prepare->m_challengeNpcId != c.level) {
      ASSERT_TRUE(Tap(prepare->EntryOf(c.level)->gameObject()));
    }
    ASSERT_EQ(prepare->m_challengeNpcId, c.level);
    engine::GameObject* button[] = {prepare->m_challengeNpcBtn.Get(), prepare->m_sweepBtn.Get(),
                                    prepare->m_sweepMoreBtn.Get()};
    ASSERT_TRUE(Tap(button[c.which]));
    if (c.popup) {
      EXPECT_EQ(Popup(), c.popup);
      continue;
    }
    engine::GameObject* confirm = Query();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(QVQueryWindow::m_self->m_title->text(), "Buy stamina");
    EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Buy 30 stamina for 20 crystals? (2 purchases left today)");  // VIP 0
    engine::GameObject* cancel = QVQueryWindow::m_self->m_twoBtnLeftGo.Get();
    ASSERT_EQ(uikit::TouchDriver::Press(cancel), cancel);
    ASSERT_TRUE(FramesUntil([] { return !QVQueryWindow::m_self || !QVQueryWindow::m_self->gameObject()->activeSelf(); }));
  }
  const auto log = dev.GameRequestLog();
  for (size_t i = before; i < log.size(); ++i)
    EXPECT_TRUE(log[i] != 1202 && log[i] != 1213) << "sent " << log[i];
}

// No purchase left: below the top VIP level a recharge is offered, which
// opens the shop on its crystals (or says the shop is not open yet); at the
// top level there is nothing to offer.
struct NoPurchaseCase {
  const char* name;
  int32_t made, bought, vipLv;
  bool vipFromOne;
  bool shopLocked;
  const char* query;  // the query's text, or null for none
  const char* popup;  // after the query's confirmation, or at once
  bool shopOpens;
};

class PveNoPurchaseTest : public PveBuyTest, public testing::WithParamInterface<NoPurchaseCase> {
 protected:
  void SetUp() override {
    QVUISystem::Instance()->ResetForTests();
    QVVipLocalDataMgr::ResetForTests();
    PveBuyTest::SetUp();
  }
  void TearDown() override {
    PveBuyTest::TearDown();
    QVUISystem::Instance()->ResetForTests();
    QVVipLocalDataMgr::ResetForTests();
  }
};

TEST_P(PveNoPurchaseTest, OffersARechargeBelowTheTopVipLevelOnly) {
  const NoPurchaseCase& c = GetParam();
  // The top level is the count of VIP levels: reachable in a table from level 1.
  auto& vipLevels = QVVipLocalDataMgr::GetInstance()->m_vipExpDataList;
  if (c.vipFromOne) vipLevels.erase(vipLevels.begin());
  Open(c.made, c.bought, c.vipLv, 100);
  QVFunctionOpen::GetInstance()->m_isOpenShop = c.shopLocked ? 1 : 0;
  EXPECT_EQ(prepare->m_remainNpcTimes, 0);
  EXPECT_EQ(Text(prepare->m_challengeNpcBtn.Get()), "Buy");
  ASSERT_TRUE(Tap(prepare->m_challengeNpcBtn.Get()));
  if (c.query) {
    engine::GameObject* confirm = Query();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), c.query);
    ASSERT_EQ(uikit::TouchDriver::Press(confirm), confirm);
    engine::Engine::RunFrame();
  }
  EXPECT_EQ(Popup(), c.popup ? c.popup : "");
  EXPECT_EQ(QVUISystem::Instance()->IsOpening("QVShop"), c.shopOpens);
  EXPECT_EQ(QVUISystem::Instance()->m_isTopDiamond, c.shopOpens);
  EXPECT_EQ(Sent(1204), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PveNoPurchaseTest,
    testing::Values(
        NoPurchaseCase{"ShopOpen", 6, 1, 0, false, false, "A higher VIP level allows more purchases. Recharge now?", nullptr, true},
        NoPurchaseCase{"ShopLocked", 6, 1, 0, false, true, "A higher VIP level allows more purchases. Recharge now?",
                       "This function is not open yet.", false},
        NoPurchaseCase{"TopVipLevel", 21, 6, 15, true, false, nullptr, "No purchases left today.", false}),
    [](const testing::TestParamInfo<NoPurchaseCase>& info) { return std::string(info.param.name); });

}  // namespace
