// The peak level window against the dev server: tabs, attribute points with
// the held add button, the experience preview and the reward track, driven
// through the touch driver on the virtual clock.
#include <gtest/gtest.h>

#include "client/startup/city_test_support.h"
#include "client/city/peak_test_support.h"
#include "client/activities/qv_safari_rank_item.h"
#include "client/city/qv_top_grade_win.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_timer_mgr.h"
#include "client/ui/qv_ui_config_tables.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "testkit/fake_providers.h"
#include "platform/engine/scheduler.h"

namespace {

using city_test::kAccount;
using LocalDataProto::QVPropertyInfo;

// Both ends are set up by hand: SetUp writes the client's tables and Open writes the dev server's
// account. The level needs, the tonics' worth, the cap and the reset price stand in both, so a
// change to one has to be made in the other, or the preview and the server's answer drift apart.
class PeakWindowTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    CityTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function only, so the failure has to
    // be looked for here before the tables are used.
    if (HasFatalFailure()) return;
    // The numbers are given as texts because they live in the localisation table. Only the preview
    // test eats items and so meets the cap of 3; the tests that open at level 15 or 25 never level
    // up.
    city_test::SetTexts(ExtraTexts(), {{"E_TOP_GRADE_UPGRADE_LEVEL", "10"},
                                       {"E_TOP_GRADE_TOP_LV", "3"},
                                       {"E_TOP_GRADE_TOP_TIP", "The peak level is at its cap."}});
    // The copied tables still point at the same property block, so that block is copied as well
    // before its rows are cleared. Otherwise the edits would reach the tables that were current
    // before this test.
    auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
    auto property = std::make_shared<QVPropertyInfo>(*tables->m_QVPropertyInfo);
    property->m_QVTopAttributeOnline.clear();
    for (int i = 1; i <= 9; ++i) {
      auto& a = property->m_QVTopAttributeOnline.emplace_back();
      a.m_typeNum = i;
      // This is the number after the slash in a row's text: type 2 with its three points reads
      // 3/40.
      a.m_commonAttribute = 40;
      a.m_attributeTypeName = "Vigour " + std::to_string(i);
      // Type 9 alone is special and draws on the special points. Open sets those to 0, so its add
      // button refuses even while common points are left.
      a.m_valueType = i == 9 ? 1 : 0;
    }
    property->m_QVTopResetCrystalList.clear();
    // Level 15 falls in the second band and costs 120, the price Open also gives the server. The
    // reset tests all open at that level.
    for (auto [from, to, price] : {std::tuple{1, 9, 50}, {10, 20, 120}, {21, 40, 300}}) {
      auto& r = property->m_QVTopResetCrystalList.emplace_back();
      r.m_levelOffline = from;
      r.m_levelOnline = to;
      r.m_consumeCrystal = price;
    }
    property->m_QVTopUpgradeAttribute.clear();
    // The experience needed to leave each level: 50 leads from 1 to 2 and 100 from 2 to 3. Levels
    // 15 and 25 have rows because tests open the window there.
    for (auto [lv, need] : {std::pair{1, 50}, {2, 100}, {3, 80}, {15, 200}, {25, 300}}) {
      auto& r = property->m_QVTopUpgradeAttribute.emplace_back();
      r.m_level = lv;
      r.m_requiredExperience = need;
    }
    property->m_QVTopLevelReward.clear();
    // Four rewards, so the state lists passed to Open have four entries, matched by position. At
    // peak level 25 the first two are reached and the other two are not.
    for (int lv : {10, 20, 30, 202}) {
      auto& r = property->m_QVTopLevelReward.emplace_back();
      r.m_correspondingLevel = lv;
      r.m_dropId = 5101;
    }
    tables->m_QVPropertyInfo = property;
    QVUIConfigTables::SetCurrent(tables);
    engine::GameObject::Create("Timers")->AddComponent<QVTimerMgr>();
    // Two peak experience items worth 10 and 35 (the first amount of their drops).
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>(*QVConfigTables::Instance().items);
    // Further items of this type would take slots in the experience panel too, and the names 00
    // and 01 would no longer be sure to mean the two tonics.
    std::erase_if(items->m_itemList, [](const auto& i) { return i.m_type == 51; });  // only these two
    for (auto [id, exp] : {std::pair{kSmallTonic, 10}, {kLargeTonic, 35}}) {
      auto& i = items->m_itemList.emplace_back();
      i.m_id = id;
      i.m_type = 51;
      i.m_name = "Summit tonic " + std::to_string(exp);
      // The item's reference and the drop's id are the same number, which ties the item to its
      // worth: the small tonic leads to the drop whose first amount is 10.
      i.m_packageReference = id;
      auto& drop = items->m_dropList.emplace_back();
      drop.m_dropId = id;
      drop.m_dropInfoList.emplace_back().m_amount = exp;
    }
    QVConfigTables::Instance().items = items;
  }
  static constexpr int32_t kSmallTonic = 195100001, kLargeTonic = 195100002;

  // The trainer with this peak state, logged in, with the window open.
  QVTopGradeWin* Open(int level, int exp, std::vector<int32_t> rewardStates = {2, 2, 2, 2}) {
    LogIn([&](testkit::DevAccount& a) {
      a.level = 30;
      a.game.crystal = 1000;
      a.peak.data.level = level;
      a.peak.data.exp = exp;
      // Five points are free and type 2 already holds three. The tests count on both: one added
      // point leaves 4, and a full reset gives back 8.
      a.peak.data.point = 5;
      a.peak.data.spoint = 0;
      a.peak.data.rewardGetState = rewardStates;
      a.peak.itemExp = {{kSmallTonic, 10}, {kLargeTonic, 35}};
      a.peak.levelNeed = {{1, 50}, {2, 100}, {3, 80}};
      a.peak.cap = 3;
      a.peak.resetPrice = 120;
      // With two small tonics, one is left after the preview test eats the first, so the large one
      // is still in slot 01 when the test taps it for 35.
      a.game.backpack.push_back(testkit::DevItem(kSmallTonic, 2));
      a.game.backpack.push_back(testkit::DevItem(kLargeTonic, 1));
      for (int i = 1; i <= 9; ++i) {
        protocol::PeakElement e;
        e.typeNum = i;
        e.pointNum = i == 2 ? 3 : 0;
        a.peak.elements.push_back(e);
      }
    });
    // The ASSERT macros need a function that returns void, so a failure here is only recorded with
    // EXPECT. Callers check the window and its m_data themselves before they go on.
    QVTopGradeWin* w = QVTopGradeWin::Create();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(Replied(266001));
    return w;
  }
  // The names are the tab numbers: 0 is the board, 1 the attributes, 2 the level rewards and 3 the
  // titles.
  engine::GameObject* Tab(QVTopGradeWin* w, const char* n) { return w->gameObject()->Find(std::string("FunTags/") + n); }
  // The open dialog's confirm, once it takes taps.
  bool Confirm() {
    // False when no dialog comes to accept taps in time, or when the press lands on something
    // other than the confirm button.
    return FramesUntil([] { return QueryConfirm() && QVQueryWindow::m_self->canClick(); }) &&
           uikit::TouchDriver::Press(QueryConfirm()) == QueryConfirm();
  }
  // at() throws for a row that does not exist, where a plain index would read past the end of the
  // list.
  QVTopGradeAttItem* Item(QVTopGradeWin* w, size_t i) { return w->TopAttriPanel->AttriItems.at(i).Get(); }
};

TEST_F(PeakWindowTest, AttributeTabPagesSaveEveryTypeAndFollowTheLevelBand) {
  QVTopGradeWin* w = Open(15, 0);
  ASSERT_TRUE(w && w->m_data);
  EXPECT_TRUE(QVBadgeDataMgr::topGadeisShow());
  QVTopAttriPanel* attri = w->TopAttriPanel.Get();
  ASSERT_EQ(attri->AttriItems.size(), 9u);
  ASSERT_EQ(attri->m_pages.size(), 3u);
  for (size_t p = 0; p < 3; ++p) EXPECT_FLOAT_EQ(attri->m_pages[p]->transform().localPosition.x, 700.0f * p);
  EXPECT_EQ(attri->m_whiteList.size(), 3u);
  EXPECT_EQ(Text(attri->ResetNum), "120") << "level 15 is in the 10 to 20 band";
  EXPECT_EQ(Text(Item(w, 1)->CurPoint), "3/40");

  ASSERT_TRUE(Tap(Item(w, 0)->AddBtn.Get()));
  EXPECT_EQ(Item(w, 0)->m_curAddPoint, 1);
  EXPECT_EQ(Text(attri->LeftPoint), "4");
  // Tab 1 is the one already open. Filling the panel again would lose the unsaved point, so the
  // count staying at 1 shows that the tap did nothing.
  ASSERT_TRUE(Tap(Tab(w, "1")));
  EXPECT_EQ(Item(w, 0)->m_curAddPoint, 1) << "the current tab ignores a tap";
  // The ninth row is on the third page: two drags to the left bring it in,
  // and the third dot lights.
  EXPECT_FALSE(uikit::IsReachable(Item(w, 8)->AddBtn.Get()));
  // The start point is read again for each drag, from the page then in view, because the drag
  // before has moved the pages. Each drag covers 700, the distance between two pages.
  for (int page = 1; page <= 2; ++page) {
    const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(attri->m_pages[page - 1].Get());
    uikit::TouchDriver::Drag(from, {from.x - 700, from.y}, 8);
    engine::Engine::RunFrame();
  }
  EXPECT_EQ(attri->m_whiteList[2]->spriteName(), "risker_white_bg4");
  EXPECT_EQ(attri->m_whiteList[0]->spriteName(), "risker_white_bg3");
  ASSERT_TRUE(Tap(Item(w, 8)->AddBtn.Get()));
  EXPECT_EQ(PopupText(), uikit::Localization::Get("E_TOP_GRADE_NULL_TIP2")) << "a special type has no points";

  ASSERT_TRUE(Tap(attri->SaveBtn.Get()));
  ASSERT_TRUE(Replied(266004));
  testkit::DevPeakState peak = dev.Account(kAccount)->peak;
  ASSERT_EQ(peak.saves.size(), 1u);
  ASSERT_EQ(peak.saves[0].peakElement.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(peak.saves[0].peakElement[i].typeNum, i + 1);
    // A save carries what was added since the last one, not totals: type 2 holds three points and
    // still goes out as 0. Types with nothing added are listed all the same.
    EXPECT_EQ(peak.saves[0].peakElement[i].pointNum, i == 0 ? 1 : 0);
  }
  EXPECT_EQ(w->m_data->peakElement[0].pointNum, 1) << "the saved allocation takes the item's points";
  EXPECT_FALSE(attri->SaveBtn->activeSelf());
}

TEST_F(PeakWindowTest, AResetWithUnsavedPointsSavesFirstThenResetsEveryType) {
  QVTopGradeWin* w = Open(15, 0);
  ASSERT_TRUE(w && w->m_data);
  QVTopAttriPanel* attri = w->TopAttriPanel.Get();
  ASSERT_TRUE(Tap(Item(w, 0)->AddBtn.Get()));
  // The same button leads to two dialogs in this test. With a point unsaved the confirm sends
  // 266004, the save; only the next press brings the dialog whose confirm sends 266002, the reset.
  ASSERT_TRUE(Tap(attri->ResetBtn.Get()));
  ASSERT_TRUE(Confirm()) << "the unsaved points ask first";
  ASSERT_TRUE(Replied(266004));
  EXPECT_EQ(Sent(266002), 0u) << "its confirm saves, it does not reset";

  ASSERT_TRUE(Tap(attri->ResetBtn.Get()));
  ASSERT_TRUE(Confirm());
  ASSERT_TRUE(Replied(266002));
  for (const auto& e : w->m_data->peakElement) EXPECT_EQ(e.pointNum, 0) << "type " << e.typeNum;
  EXPECT_EQ(Text(Item(w, 1)->CurPoint), "0/40");
  EXPECT_EQ(Text(attri->LeftPoint), "8") << "four unspent, the one just saved and the three before come back";
  // The price is taken once, since the first confirm only saved.
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 1000 - 120);

  // All nine types are at zero now, so the press ends in a popup: no dialog opens, and the count
  // of reset requests stays at 1.
  ASSERT_TRUE(Tap(attri->ResetBtn.Get()));
  EXPECT_EQ(PopupText(), uikit::Localization::Get("E_TOP_GRADE_RESET_TIP")) << "nothing left to reset";
  EXPECT_EQ(Sent(266002), 1u);
}

// Too few crystals for the price refuse a reset before the allocation is
// looked at: with nothing allocated the player still hears of the crystals.
TEST_F(PeakWindowTest, TooFewCrystalsRefuseAResetBeforeTheAllocationIsLookedAt) {
  QVTopGradeWin* w = Open(15, 0);
  ASSERT_TRUE(w && w->m_data);
  QVTopAttriPanel* attri = w->TopAttriPanel.Get();
  // This first reset empties the allocation. The next press then has two grounds for a refusal,
  // and the popup tells which of them is checked first.
  ASSERT_TRUE(Tap(attri->ResetBtn.Get()));
  ASSERT_TRUE(Confirm());
  ASSERT_TRUE(Replied(266002));
  // One crystal short of the price, and set on the client only. The server's account still holds
  // 880, so the refusal has to come from the client's own check.
  QVPlayer::sharedInstance()->SetCrystal(119);  // the band of level 15 asks 120
  ASSERT_TRUE(Tap(attri->ResetBtn.Get()));
  EXPECT_EQ(PopupText(), "Not enough crystals.");
  // Gives a request time to go out and be counted; checking at once could miss one still on its
  // way.
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Sent(266002), 1u);
}

TEST_F(PeakWindowTest, HeldAddButtonRepeatsAfterOneSecondThenEveryTwentieth) {
  QVTopGradeWin* w = Open(15, 0);
  ASSERT_TRUE(w && w->m_data);
  QVTopGradeAttItem* item = Item(w, 0);
  // The button has to be showing before its place on the screen is taken, as the touch is held at
  // that fixed point.
  ASSERT_TRUE(FramesUntil([&] { return item->AddBtn->activeInHierarchy(); }));
  const auto point = uikit::TouchDriver::ScreenPointOf(item->AddBtn.Get());
  const double start = engine::Time::timeAsDouble();
  uikit::TouchDriver::TouchDown(point);
  // Just short of one second nothing has been added, which also shows that touching down gives no
  // point by itself.
  engine::Engine::RunFor(0.98);
  EXPECT_EQ(item->m_curAddPoint, 0);
  // The waits are reckoned from the start of the touch instead of being chained, so frames that
  // run past one wait do not make the next check late. This one looks at about 1.01 s.
  engine::Engine::RunFor(1.0 - (engine::Time::timeAsDouble() - start) + 0.01);
  EXPECT_EQ(item->m_curAddPoint, 1) << "first repeat at 1 s";
  // Repeats fall at 1.00, 1.05, 1.10 and 1.15 s, so four have come by 1.16 s.
  engine::Engine::RunFor(1.0 + 0.05 * 3 + 0.01 - (engine::Time::timeAsDouble() - start));
  EXPECT_EQ(item->m_curAddPoint, 4) << "then one every 0.05 s";
  // By the clock there would be eight repeats at 1.36 s, but the five free points run out with the
  // one at 1.20 s.
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(item->m_curAddPoint, 5) << "the pool of five is spent";
  uikit::TouchDriver::TouchUp(point);
}

TEST_F(PeakWindowTest, PreviewCarriesOverFillsAtTheCapAndARefusalRestoresTheBlock) {
  QVTopGradeWin* w = Open(1, 40);
  ASSERT_TRUE(w && w->m_data);
  QVTopUpgradeExpAdd* add = w->TopUpgradePanel->TopGradeExpAddWin.Get();
  ASSERT_NE(add, nullptr);
  const struct {
    int lv, exp, gain, wantLv, wantExp;
  } cases[] = {{1, 40, 10, 2, 0}, {1, 40, 35, 2, 25}, {1, 40, 5, 1, 45}, {2, 90, 200, 3, 100} /* cap: the last need, a full bar */};
  // Each case writes its own start into the panel, so none builds on the one before. With needs of
  // 50 and 100, 40 + 35 = 75 leaves 25 at level 2, and 40 + 5 = 45 stays at level 1. In the last,
  // 90 + 200 = 290 passes 100 and reaches the cap, where the bar keeps the 100 of level 2 and not
  // the 80 of level 3.
  for (const auto& c : cases) {
    add->m_curLv = c.lv;
    add->m_curExp = c.exp;
    add->LevelUpAction(c.gain);
    EXPECT_EQ(add->m_curLv, c.wantLv) << c.lv << "/" << c.exp << " + " << c.gain;
    EXPECT_EQ(add->m_curExp, c.wantExp) << c.lv << "/" << c.exp << " + " << c.gain;
  }
  QVTopUpgrade* block = w->TopUpgradePanel.Get();
  // Looks the slot up anew on each use, so no pointer is kept from one opening of the panel to the
  // next. Null when the grid has no such child or the child is not a slot.
  auto slot = [&](const char* name) -> QVUIExpPotionSlot* {
    engine::GameObject* go = add->m_expPotionGrid->gameObject()->FindChild(name);
    return go ? go->GetComponent<QVUIExpPotionSlot>() : nullptr;
  };
  // Closing without eating sends nothing.
  ASSERT_TRUE(Tap(block->UpgradeBtn.Get()));
  ASSERT_TRUE(add->gameObject()->activeSelf());
  ASSERT_TRUE(Tap(add->CloseBox.Get()));
  EXPECT_FALSE(add->gameObject()->activeSelf());
  EXPECT_EQ(Sent(266005), 0u);

  // One tonic worth 10 on 40 of 50: the next level with 0; the request lists it alone.
  ASSERT_TRUE(Tap(block->UpgradeBtn.Get()));
  ASSERT_NE(slot("00"), nullptr);
  ASSERT_EQ(slot("00")->m_itemData->m_id, kSmallTonic);
  ASSERT_TRUE(Tap(slot("00")->gameObject()));
  // The block changes on the tap, before any request is sent. That it counts from 40 at level 1
  // also shows that opening the panel loaded the current state and not what the cases above left
  // behind.
  EXPECT_EQ(Text(block->LvLb), "2");
  EXPECT_EQ(Text(block->ExpLb), "0/100");
  ASSERT_TRUE(Tap(add->CloseBox.Get()));
  ASSERT_TRUE(Replied(266005));
  testkit::DevPeakState peak = dev.Account(kAccount)->peak;
  ASSERT_EQ(peak.ups.size(), 1u);
  // The large tonic was not eaten, and it is left out of the request instead of being sent with a
  // count of 0.
  ASSERT_EQ(peak.ups[0].usingItems.size(), 1u);
  EXPECT_EQ(peak.ups[0].usingItems[0].itemId, kSmallTonic);
  EXPECT_EQ(peak.ups[0].usingItems[0].num, 1);
  EXPECT_EQ(w->m_data->changeData->level, 2) << "the server's answer is the state";

  // A refused level-up puts back what the block showed.
  dev.RefuseNext(266005, "The summit is resting.");
  ASSERT_TRUE(Tap(block->UpgradeBtn.Get()));
  // Slot 01 is the large tonic, so the preview goes from 0 to 35 of 100 without a new level. The
  // refusal then has to undo it.
  ASSERT_TRUE(Tap(slot("01")->gameObject()));
  EXPECT_EQ(Text(block->ExpLb), "35/100");
  ASSERT_TRUE(Tap(add->CloseBox.Get()));
  ASSERT_TRUE(FramesUntil([&] { return !add->gameObject()->activeSelf(); }));
  EXPECT_EQ(Text(block->LvLb), "2");
  EXPECT_EQ(Text(block->ExpLb), "0/100");

  // At the cap the bar is full and a tap eats nothing.
  add->m_curLv = 2;
  add->m_curExp = 90;
  add->LevelUpAction(200);
  ASSERT_TRUE(Tap(block->UpgradeBtn.Get()));
  // Written after the panel has opened, because opening loads the level again. The tap then meets
  // level 3, the cap.
  add->m_curLv = 3;
  ASSERT_TRUE(Tap(slot("00")->gameObject()));
  EXPECT_EQ(slot("00")->m_eatingCount, 0);
  EXPECT_EQ(PopupText(), "The peak level is at its cap.");
}

TEST_F(PeakWindowTest, WearingAPeakTitleIsConfirmedByTheBadgePush) {
  QVTopGradeWin* w = Open(25, 0);
  ASSERT_TRUE(w && w->m_data);
  ASSERT_TRUE(Tap(Tab(w, "3")));
  QVTopSelePanel* tab = w->TopSelePanel.Get();
  EXPECT_EQ(tab->m_nowSelectId, 1) << "the first title is selected";
  EXPECT_TRUE(tab->m_selectName->activeSelf()) << "unlocked at 5, not worn";
  ASSERT_TRUE(Tap(tab->m_selectName.Get()));
  ASSERT_TRUE(Replied(2400));
  EXPECT_EQ(dev.Account(kAccount)->peak.wears, std::vector<int32_t>{1});
  EXPECT_FALSE(tab->m_isSelectName);
  EXPECT_TRUE(tab->m_hasSelectName->activeSelf());
  EXPECT_FALSE(tab->m_selectName->activeSelf());
  // The worn badge comes to the badge manager by a push and not in the reply to 2400, so it is
  // checked apart from the tab's own buttons.
  ASSERT_TRUE(QVBadgeDataMgr::GetInstance()->GettaskBadgeId());
  EXPECT_EQ(QVBadgeDataMgr::GetInstance()->GettaskBadgeId()->badgeId, 1) << "the worn badge is the push's";
}

TEST_F(PeakWindowTest, RewardTrackGreysUnreachedSelectsTheHighestReachedAndClaimsByPosition) {
  QVTopGradeWin* w = Open(25, 0, {0, 1, 2, 2});
  ASSERT_TRUE(w && w->m_data);
  EXPECT_TRUE(w->RewardRed->activeSelf()) << "a state of 1 shows the dot";
  ASSERT_TRUE(Tap(Tab(w, "2")));
  QVTopGradeRewardPanel* panel = w->RewardPanel.Get();
  ASSERT_EQ(panel->Items.size(), 4u);
  // The rewards stand at -20, 143, 306 and 469 along the track.
  for (size_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(panel->Items[k]->transform().localPosition.x, -20.0f + 163.0f * k);
  EXPECT_EQ(panel->Items[3]->Icon->spriteName(), "topgrade2");
  EXPECT_EQ(panel->Items[0]->Icon->spriteName(), "topgrade0");
  // The last reward has no neighbour after it, so neither of its connecting lines shows.
  EXPECT_FALSE(panel->Items[3]->Line1->activeSelf() || panel->Items[3]->Line2->activeSelf());
  // Rewards above peak level 25 are drawn grey, icon and frame: the same
  // sprites from the grey copy of the window atlas; the reached ones in colour.
  std::vector<bool> greys;
  for (const auto& item : panel->Items) {
    SCOPED_TRACE(item->m_lv);
    for (uikit::UISprite* sprite : {item->Icon.Get(), item->IconBg.Get()}) {
      ASSERT_NE(sprite, nullptr);
      ASSERT_NE(sprite->atlas(), nullptr);
      EXPECT_EQ(sprite->isGray(), item->m_lv > 25);
      // The grey atlas has to hold a sprite of the same name. Without one the grey flag could be
      // right while there was no picture to draw.
      EXPECT_NE(sprite->GetAtlasSprite(), nullptr) << sprite->spriteName();
      ASSERT_TRUE(sprite->atlas()->spriteMaterial);
      EXPECT_EQ(sprite->atlas()->spriteMaterial->shader == "QV/UI/Transparent GrayColored", item->m_lv > 25);
    }
    greys.push_back(item->Icon->isGray());
  }
  EXPECT_EQ(greys, (std::vector<bool>{false, false, true, true}));
  EXPECT_FALSE(panel->m_curRewardItem) << "the selection waits 0.1 s";
  ASSERT_TRUE(panel->RewardRoot && panel->RewardRoot->parent());
  const uikit::Vector2 centre = uikit::TouchDriver::ScreenPointOf(panel->RewardRoot->parent());  // the clip's, unmoved
  // Just past the 0.1 s delay. Of the levels 10, 20, 30 and 202, 20 is the highest that peak level
  // 25 has reached.
  engine::Engine::RunFor(0.11);
  ASSERT_TRUE(panel->m_curRewardItem);
  EXPECT_EQ(panel->m_curRewardItem->m_lv, 20);
  EXPECT_NEAR(uikit::TouchDriver::ScreenPointOf(panel->m_curRewardItem->gameObject()).x, centre.x, 1.0f)
      << "the track centres the selected reward";
  // A tap on another reward centres it and names its level.
  ASSERT_TRUE(Tap(panel->Items[3]->gameObject()));
  EXPECT_EQ(panel->m_curRewardItem->m_lv, 202);
  EXPECT_NEAR(uikit::TouchDriver::ScreenPointOf(panel->Items[3]->gameObject()).x, centre.x, 1.0f);
  EXPECT_EQ(Text(panel->Tip), "Reward for peak level 202");
  // Goes back to the one reward in state 1. Its position, 1, is what the server must receive; the
  // level would be 20, and the drop id is the same for all four.
  ASSERT_TRUE(Tap(panel->Items[1]->gameObject()));
  ASSERT_TRUE(Tap(panel->LinQuBtn.Get()));
  ASSERT_TRUE(Replied(266003));
  EXPECT_EQ(dev.Account(kAccount)->peak.claims, std::vector<int32_t>{1});
  EXPECT_FALSE(w->RewardRed->activeSelf());
  // The same wait as after opening, so that a delayed selection is over before the selected
  // reward's state is read.
  engine::Engine::RunFor(0.11);
  EXPECT_EQ(panel->m_curRewardItem->m_state, 0);
}

}  // namespace

namespace {

protocol::BadgeInfo Badge(int32_t id, int32_t progress) {
  protocol::BadgeInfo b;
  b.badgeId = id;
  b.progress = progress;
  return b;
}

// The sample table's battle badge 3 needs 10; badge 1 needs far more.
TEST_F(PeakWindowTest, AFinishedBadgeOpensOneRewardWindowUnlessThePeakWindowShows) {
  // Badge 3 starts one short of its need of 10, so a single step of progress finishes it.
  LogIn([](testkit::DevAccount& a) { a.peak.badges.badgeInfo = {Badge(3, 9), Badge(1, 0)}; });
  ASSERT_EQ(QVBadgeDataMgr::GetInstance()->m_pbBadgeDataList.size(), 2u) << "the login brings the whole list";
  // A push stays queued on the server until some reply goes out. Without this request the change
  // would never arrive, and a check that no window opened would prove nothing.
  auto nudge = [&] {  // any reply carries the queued pushes
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(2200, 0);
    return Replied(2200);
  };
  testkit::PushDevBadgeChange(dev, kAccount, {Badge(3, 10)});
  ASSERT_TRUE(nudge());
  ASSERT_NE(QVGetBadgeWindow::GetInstance(), nullptr) << "progress equal to the need finishes it";
  ASSERT_TRUE(Tap(QVGetBadgeWindow::GetInstance()->m_closeBtn.Get()));
  // The first window has to be gone before the next push, or the check after it would find the old
  // window and take it for a second one.
  ASSERT_TRUE(FramesUntil([] { return QVGetBadgeWindow::GetInstance() == nullptr; }));
  // Progress goes from 10 to 11, past the need both before and after, so only the step that first
  // reaches the need announces the badge.
  testkit::PushDevBadgeChange(dev, kAccount, {Badge(3, 11)});
  ASSERT_TRUE(nudge());
  EXPECT_EQ(QVGetBadgeWindow::GetInstance(), nullptr) << "a finished badge is announced once";

  ASSERT_NE(QVTopGradeWin::Create(), nullptr);
  ASSERT_TRUE(Replied(266001));
  testkit::PushDevBadgeChange(dev, kAccount, {Badge(1, 1)});
  ASSERT_TRUE(nudge());
  EXPECT_EQ(QVGetBadgeWindow::GetInstance(), nullptr) << "none while the peak window shows";
  EXPECT_FALSE(QVBadgeDataMgr::GetInstance()->GetSelfBadgeInfo()) << "nor later";
}

}  // namespace

namespace {

protocol::RankingsItem RankEntry(int32_t place, const std::string& name, int32_t server, int32_t score, int64_t title) {
  protocol::RankingsItem e;
  e.ranking = place;
  // The player info is optional in the message; ensure() creates it, and the next line relies on
  // that.
  e.pinfo.ensure().name = name;
  e.pinfo->iconUrl = "face_" + std::to_string(place);
  e.serverId = server;
  e.rankScore = score;
  // The title's id travels in the second score, and 0 stands for no title.
  e.rankScore1 = title;
  return e;
}

TEST_F(PeakWindowTest, TheRankingTabListsEveryOtherEntryAsARankingRowWithItsTitle) {
  auto tables = std::make_shared<QVUIConfigTables>(*QVUIConfigTables::Current());
  auto property = std::make_shared<QVPropertyInfo>(*tables->m_QVPropertyInfo);
  auto& title = property->m_QVTopTitleItem.emplace_back();
  title.m_id = 9077;
  title.m_icon = 7;
  tables->m_QVPropertyInfo = property;
  QVUIConfigTables::SetCurrent(tables);
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) {
    // The own entry supplies the rank label and gets no row. The other three differ on purpose: a
    // known title, no title together with a server that is not in the list, and a title id that no
    // table row has.
    a.peak.ranks.rankingItems = {RankEntry(15, "self", 4, 0, 0), RankEntry(1, "[b]Pell[/b]", 4, 9100, 9077),
                                 RankEntry(2, "Orla", 99, 8800, 0), RankEntry(3, "Tamsin", 4, 8700, 5555)};
  });
  QVTopGradeWin* w = Open(25, 0);
  ASSERT_TRUE(w && w->m_data);
  testkit::FakeServerListView list;
  std::vector<protocol::ServerItem>& servers = list.servers;
  const auto keptServers = servers;
  // The list is cut to server 4 alone, so 99 cannot be found and its row has to keep the
  // template's text.
  servers.assign(1, protocol::ServerItem());
  servers[0].srvId = 4;
  servers[0].srvName = "Mossbank";
  ASSERT_TRUE(Tap(Tab(w, "0")));
  // The rows have taken their server names by now, so the list can be put back before the checks.
  servers = keptServers;
  QVTopRankPanel* panel = w->TopRankPanel.Get();
  ASSERT_TRUE(panel && panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->MyRankLb->text(), "15");
  EXPECT_EQ(panel->MyLv->text(), "25");
  EXPECT_FALSE(panel->NullRankTip->activeSelf());

  struct Row {
    const char* place;
    const char* name;
    const char* server;  // the template's text when the server is not listed
    const char* score;
    const char* titleSprite;  // nullptr: the no-title mark
  };
  // Title 9077 has icon 7 in the table, and that number is the sprite's name.
  const Row rows[] = {{"1", "[b]Pell[/b]", "Mossbank", "9100", "7"},
                      {"2", "Orla", "Unknown server", "8800", nullptr},
                      {"3", "Tamsin", "Mossbank", "8700", ""}};  // no such title: the template's picture
  const auto& children = panel->RankItemGrid->gameObject()->children();
  // Fatal because the loop below uses the same index for rows and children. Four entries less the
  // own one make three.
  ASSERT_EQ(children.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    auto* row = children[i]->GetComponent<SafariRankItem>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(children[i]->activeSelf());
    EXPECT_EQ(row->RanNumLb->text(), rows[i].place);
    EXPECT_FALSE(row->RankNumUI->gameObject()->activeSelf()) << "places show as numbers";
    EXPECT_EQ(row->Name->plainText(), rows[i].name) << "the server's name as it is";
    EXPECT_EQ(row->Local->text(), rows[i].server);
    EXPECT_EQ(row->JiFen->text(), rows[i].score);
    EXPECT_EQ(row->TopNoTip->gameObject()->activeSelf(), rows[i].titleSprite == nullptr);
    EXPECT_EQ(row->TopTitle->gameObject()->activeSelf(), rows[i].titleSprite != nullptr);
    if (rows[i].titleSprite) {
      EXPECT_EQ(row->TopTitle->spriteName(), rows[i].titleSprite);
    }
  }
}

}  // namespace

namespace {

// The claim button of each reward state: its text, and grey unless claimable.
TEST_F(PeakWindowTest, TheClaimButtonFollowsTheSelectedRewardsState) {
  // The 7 is a state outside the usual 0 to 2; the button treats it like 2, grey and with the same
  // text.
  QVTopGradeWin* w = Open(25, 0, {0, 1, 2, 7});
  ASSERT_TRUE(w && w->m_data);
  ASSERT_TRUE(Tap(Tab(w, "2")));
  QVTopGradeRewardPanel* panel = w->RewardPanel.Get();
  ASSERT_EQ(panel->Items.size(), 4u);
  // Lets the delayed first selection pass, so that it cannot replace a reward tapped in the loop.
  engine::Engine::RunFor(0.11);
  const std::vector<std::pair<const char*, bool>> rows = {
      {"Collected", true}, {"Collect", false}, {"Not enough stars", true}, {"Not enough stars", true}};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Tap(panel->Items[i]->gameObject()));
    engine::GameObject* button = panel->LinQuBtn.Get();
    ASSERT_NE(button, nullptr);
    auto* label = button->GetComponentInChildren<uikit::UILabel>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), rows[i].first);
    for (auto* sprite : button->GetComponentsInChildren<uikit::UISprite>(true)) EXPECT_EQ(sprite->isGray(), rows[i].second);
  }
}

// A board with no rows, or with the player's own entry only, shows the empty
// board's tip in place of the own rank.
class PeakEmptyBoardTest : public PeakWindowTest {
 protected:
  void Check(bool ownEntry) {
    dev.EditAccount(kAccount, [ownEntry](testkit::DevAccount& a) {
      // Cleared first, so that rows the account already had cannot fill the board.
      a.peak.ranks.rankingItems.clear();
      if (ownEntry) a.peak.ranks.rankingItems.push_back(RankEntry(15, "self", 4, 0, 0));
    });
    QVTopGradeWin* w = Open(25, 0);
    ASSERT_TRUE(w && w->m_data);
    ASSERT_TRUE(Tap(Tab(w, "0")));
    QVTopRankPanel* panel = w->TopRankPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->NullRankTip->activeSelf());
    EXPECT_EQ(panel->MyRankLb->text(), "Not ranked");
    // The level still shows on an empty board, as it comes from the peak state and not from an
    // entry.
    EXPECT_EQ(panel->MyLv->text(), "25");
    EXPECT_TRUE(panel->RankItemGrid->gameObject()->children().empty());
  }
};

TEST_F(PeakEmptyBoardTest, NoEntries) { Check(false); }
// The own entry says place 15, as in the ranking test, yet the label reads "Not ranked", because a
// board without other players counts as empty.
TEST_F(PeakEmptyBoardTest, OnlyTheOwnEntry) { Check(true); }

}  // namespace
