// The hunt's windows against the dev server, driven by touches: the
// detection window's kinds with their pages, rigs and detector counts, and
// the contract windows: the owned contracts with their Use button, the
// contract list by chip kinds held, the recipe's grey slots and the
// compounding with its one combine effect.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "client/startup/activities_test_support.h"
#include "client/app/qv_ext_res_download.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/pve/qv_hunt_item_slot.h"
#include "client/pve/qv_hunt_windows.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"

namespace {

using activities_test::ActivitiesTest;
using activities_test::HttpMgr;

// Consecutive ids matter here: the first test clears the lures by the range kFaint to kFaint + 2,
// and its third kind uses the literal 100900003, the last id in that range.
constexpr int32_t kFaint = 100900001, kSteady = 100900002;
constexpr int32_t kEmberPact = 101200001, kTidePact = 101200002, kMossPact = 101200003;
constexpr int32_t kEmberChip = 101300001, kTideChip = 101300002, kMossChip = 101300003;

// Builds one kind: the showcased target first, then the ordinary ones numbered from 1102, then one
// that must not show. Kind(1, kFaint, 13) therefore holds 15 targets, of which 13 reach the pages.
// The hot reference is finished with before the next emplace_back, which may move the vector's
// elements and leave it dangling.
protocol::HuntType Kind(int32_t type, int32_t detector, int32_t others) {
  protocol::HuntType k;
  k.type = type;
  k.typeItemId = detector;
  protocol::HuntTarget& hot = k.targets.emplace_back();
  hot.petId = 1101;
  hot.isHot = true;
  for (int32_t i = 0; i < others; ++i) k.targets.emplace_back().petId = 1102 + i;
  k.targets.emplace_back().petId = 4999;  // no item row: left off
  return k;
}

class HuntWindows : public ActivitiesTest {
 protected:
  // Null means that Replied(2021) did not succeed, so callers must ASSERT on the pointer before
  // they touch the window.
  CanDetectWin* OpenDetection() {
    QVUISystem::Instance()->ShowUI(CanDetectWin::kUIName);
    if (!Replied(2021)) return nullptr;
    return CanDetectWin::Instance();
  }
  // Pages are numbered from 1, and each size is the child count of that page's grid. A view
  // without pages gives an empty vector, which is what the kind with no ordinary targets is
  // compared with.
  static std::vector<size_t> PageSizes(CanDetectView* view) {
    std::vector<size_t> sizes;
    for (int p = 1; p <= view->PageCount(); ++p)
      sizes.push_back(view->Page(p)->FindDeep("DetectHang")->GetComponent<uikit::UIGrid>()->GetChildList().size());
    return sizes;
  }
  // Unlike the detection window, this one is not held back for a reply: one frame runs and the
  // instance is taken as it is, possibly null.
  BeastCompound* OpenCompound() {
    QVUISystem::Instance()->ShowUI(BeastCompound::kUIName);
    engine::Engine::RunFrame();
    return BeastCompound::Instance();
  }
};

// The three kinds cover the paging edges: 13 paged beasts give 6, 6 and 1, exactly 12 give two
// full pages with no empty third, and none give no page at all.
TEST_F(HuntWindows, EachKindShowsItsDetectorAndPagesOfSix) {
  LogIn([](testkit::DevAccount& acc) {
    // No lures but five steady ones.
    std::erase_if(acc.game.backpack, [](const protocol::ItemMsg& m) { return m.itemId >= kFaint && m.itemId <= kFaint + 2; });
    acc.game.backpack.push_back(testkit::DevItem(kSteady, 5));
    acc.champion.huntKinds = {Kind(1, kFaint, 13), Kind(2, kSteady, 12), Kind(3, 100900003, 0)};
  });
  CanDetectWin* w = OpenDetection();
  ASSERT_NE(w, nullptr) << quiet.Dump();
  EXPECT_TRUE(w->EnterHuntBtn->activeSelf()) << "outside the zone the window offers to enter it";
  EXPECT_FALSE(w->QueDingBtn->activeSelf());
  const auto entries = w->Entries();
  ASSERT_EQ(entries.size(), 3u);

  // What one kind should show, in the order the kinds were put in the account. The arrows flag is
  // for the right arrow only, since the left one is hidden on every first page.
  struct Case {
    std::vector<size_t> pages;
    std::string count;
    bool arrows;
    const char* icon;
  };
  // The counts follow the backpack set up above: the erased lures read X0 and the five steady ones
  // X5. The expected sprite name is one above the detector's item id, so kFaint, 100900001, goes
  // with "100900002".
  const Case cases[] = {{{6, 6, 1}, "Faint LureX0", true, "100900002"},
                        {{6, 6}, "Steady LureX5", true, "100900003"},
                        {{}, "Keen LureX0", false, "100900004"}};
  // The first entry's height is the base for the others, each 2000 units above the one before:
  // entry 2 is expected at layoutY + 4000.
  const float layoutY = entries[0]->ModelHang->parent()->transform().localPosition.y;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CanDetectItem* e = entries[i];
    EXPECT_EQ(e->gameObject()->name(), "ComDetectItem" + std::to_string(i));
    // Kinds count from 1 while the entries count from 0.
    EXPECT_EQ(static_cast<int32_t>(e->CurDetectType()), static_cast<int32_t>(i + 1));
    EXPECT_EQ(PageSizes(e->CanDetectItems), cases[i].pages);
    EXPECT_EQ(e->HaveNum->Text(), cases[i].count);
    EXPECT_EQ(e->LbHotName->text(), "Quillback Figurine") << "the showcased beast is named, not paged";
    EXPECT_FALSE(e->CanDetectItems->LeftBtn->activeSelf());
    EXPECT_EQ(e->CanDetectItems->RightBtn->activeSelf(), cases[i].arrows);
    EXPECT_EQ(e->ModelHang->parent()->transform().localPosition.y, layoutY + 2000.0f * static_cast<float>(i));
    EXPECT_EQ(e->Icon->spriteName(), cases[i].icon);
  }
  // The right arrow turns to the next page.
  CanDetectView* pages = entries[0]->CanDetectItems;
  // Tapping proves more than calling the page turn would: the arrow must be reachable by a touch.
  // Leaving page 1 is also what brings the left arrow out.
  ASSERT_TRUE(Tap(pages->RightBtn.Get()));
  EXPECT_EQ(pages->curPage(), 2);
  EXPECT_TRUE(pages->LeftBtn->activeSelf());

  ASSERT_TRUE(Tap(w->CloseBtn));
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened(CanDetectWin::kUIName));
}

// In the hunting zone the window only offers OK; the showcased beast (one
// with a model) turns against a drag on its area: ten to the right, -10.
TEST_F(HuntWindows, InsideTheZoneOnlyOkShowsAndADragTurnsTheShowcasedBeast) {
  LogIn([](testkit::DevAccount& acc) {
    protocol::HuntType kind = Kind(1, kFaint, 2);
    // targets[0] is the hot one that Kind adds first. Its species is swapped before login data is
    // served, because the avatar assertion further down needs a beast with a model.
    kind.targets[0].petId = 1002;  // a species with a sample model
    acc.champion.huntKinds = {kind};
  });
  // The scene id is set before the scene manager is created and before the window opens. The
  // assertion on areaId stops the test early if the zone was not taken up, as the button checks
  // would then mean nothing.
  QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(110001099);
  engine::GameObject::Create("SceneMgr")->AddComponent<QVSceneMgr>();
  ASSERT_EQ(QVSceneMgr::Instance->areaId(), 110001099);
  CanDetectWin* w = OpenDetection();
  ASSERT_NE(w, nullptr) << quiet.Dump();
  EXPECT_FALSE(w->EnterHuntBtn->activeSelf());
  EXPECT_TRUE(w->QueDingBtn->activeSelf());
  ASSERT_EQ(w->Entries().size(), 1u);
  CanDetectItem* e = w->Entries()[0];
  ASSERT_NE(e->avatar(), nullptr) << quiet.Dump();
  ASSERT_NE(e->m_avatarCollider, nullptr);
  const engine::Vector3 before = e->avatar()->transform().localEulerAngles();
  const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(e->m_avatarCollider);
  // Drag's result is compared with the collider, so a drag caught by some other widget fails here
  // and not later as a puzzling angle.
  ASSERT_EQ(uikit::TouchDriver::Drag(from, from + uikit::Vector2{10, 0}), e->m_avatarCollider);
  const engine::Vector3 after = e->avatar()->transform().localEulerAngles();
  // Euler angles wrap at 360, so the plain difference can be off by a full turn: from 5 to 355 it
  // is 350, which std::remainder folds to -10.
  EXPECT_NEAR(std::remainder(after.y - before.y, 360.0f), -10.0f, 1e-3f);
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.z, before.z, 1e-3f);
  ASSERT_TRUE(Tap(w->QueDingBtn));
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened(CanDetectWin::kUIName));
}

// A small package still missing its extra resources: from level 11 entering
// the zone asks for them and the window stays; below it the zone is asked for.
TEST_F(HuntWindows, FromLevelElevenMissingExtraResourcesAreOfferedBeforeTheZone) {
  LogIn([](testkit::DevAccount& acc) { acc.champion.huntKinds = {Kind(1, kFaint, 2)}; });
  // The package flag and the download state live in shared objects that outlast the test.
  // Restoring them in a destructor also covers the early return of a failed ASSERT.
  struct SmallPackage {
    SmallPackage() { QVPlatformDataMgr::SharedInstance()->ParseConfig("smallPackage = true\n"); }
    ~SmallPackage() {
      QVPlatformDataMgr::SharedInstance()->ParseConfig("smallPackage = false\n");
      QVExternalResDownloadDataMgr::Release();
    }
  } smallPackage;
  // Checked but not the newest version is the state in which resources count as missing. Both
  // flags are set before the button is pressed.
  QVExternalResDownloadDataMgr::SharedInstance()->SetWasChecked(true);
  QVExternalResDownloadDataMgr::SharedInstance()->SetIsNewestVer(false);
  // Counts the 2005 requests the dev server has logged so far, so the two presses below are told
  // apart by the total: 0 after the first, 1 after the second.
  auto entered = [this] {
    const auto log = dev.GameRequestLog();
    return std::count(log.begin(), log.end(), 2005);
  };
  QVPlayer::sharedInstance()->SetLv(11);
  CanDetectWin* w = OpenDetection();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(uikit::TouchDriver::Press(w->EnterHuntBtn), w->EnterHuntBtn);
  QVQueryWindow* q = QVQueryWindow::m_self;
  ASSERT_TRUE(q && q->gameObject()->activeSelf());
  EXPECT_EQ(q->m_content->text(), uikit::Localization::Get("EXT_DOWNLOAD_FILE_TIP"));
  // The query does not take clicks at once; a press before canClick() holds could be lost.
  ASSERT_TRUE(FramesUntil([q] { return q->canClick(); }));
  ASSERT_TRUE(uikit::TouchDriver::Press(q->m_twoBtnLeftGo.Get()));  // not now
  engine::Engine::RunFrame();
  EXPECT_TRUE(QVUISystem::Instance()->IsOpened(CanDetectWin::kUIName));
  EXPECT_EQ(entered(), 0);

  // The same window is used again, still open after the refusal, so only the level differs between
  // the two presses.
  QVPlayer::sharedInstance()->SetLv(10);
  // Waits until a touch at the button's point really lands on the button. While the query still
  // covers it, the press would hit something else.
  ASSERT_TRUE(FramesUntil([w] {
    return uikit::TouchDriver::Raycast(uikit::TouchDriver::ScreenPointOf(w->EnterHuntBtn)) == w->EnterHuntBtn;
  }));
  ASSERT_EQ(uikit::TouchDriver::Press(w->EnterHuntBtn), w->EnterHuntBtn);
  // The count is read only once nothing is pending, otherwise the request might not be in the log
  // yet.
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(entered(), 1);
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened(CanDetectWin::kUIName));
}

TEST_F(HuntWindows, OwnedContractsAreListedAndUseSendsOnceAndCloses) {
  LogIn([](testkit::DevAccount& acc) {
    // One contract and one chip are held, so a list of exactly one entry shows that chips are
    // filtered out.
    acc.game.backpack.push_back(testkit::DevItem(kTidePact, 2));
    acc.game.backpack.push_back(testkit::DevItem(kEmberChip, 1));
  });
  QVUISystem::Instance()->ShowUI(BeastFind::kUIName);
  engine::Engine::RunFrame();
  engine::GameObject* win = Window(BeastFind::kUIName);
  ASSERT_NE(win, nullptr);
  auto* find = win->GetComponent<BeastFind>();
  ASSERT_NE(find, nullptr);
  const auto entries = find->Entries();
  ASSERT_EQ(entries.size(), 1u) << "contracts only";
  EXPECT_EQ(entries[0]->LbName->text(), "Tide Pact");
  EXPECT_FALSE(find->NullContractPanel->activeSelf());
  // The log is copied before the press and the 2023 entries are compared by difference, so
  // requests sent earlier cannot be mistaken for this one.
  const auto before = dev.GameRequestLog();
  ASSERT_TRUE(uikit::TouchDriver::Press(entries[0]->UseBtn));
  EXPECT_FALSE(QVUISystem::Instance()->IsOpened(BeastFind::kUIName)) << "closed at once, before any reply";
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  const auto after = dev.GameRequestLog();
  EXPECT_EQ(std::count(after.begin(), after.end(), 2023) - std::count(before.begin(), before.end(), 2023), 1);
}

// Two measures are kept apart here: a list entry counts the kinds of chip held, while a recipe
// slot counts the pieces of one kind against the number needed.
TEST_F(HuntWindows, TheListCountsChipKindsHeldAndGreysWhatIsShort) {
  LogIn([](testkit::DevAccount& acc) {
    acc.game.gold = 1000;
    acc.game.backpack.push_back(testkit::DevItem(kEmberChip, 5));
    acc.game.backpack.push_back(testkit::DevItem(kTideChip, 9));
  });
  BeastCompound* w = OpenCompound();
  ASSERT_NE(w, nullptr) << quiet.Dump();
  auto entries = w->Entries();
  ASSERT_EQ(entries.size(), 3u);
  // Ember's recipe: two of three kinds held; Tide's: its one kind; Moss has no recipe.
  EXPECT_EQ(entries[0]->Data()->m_id, kEmberPact);
  // Ember and Tide chips are held and Moss chips are not, which makes 2 of 3 kinds; the 14 pieces
  // play no part.
  EXPECT_EQ(entries[0]->NumText(), "2/3");
  EXPECT_FALSE(entries[0]->Ready());
  EXPECT_EQ(entries[1]->Data()->m_id, kTidePact);
  EXPECT_EQ(entries[1]->NumText(), "1/1");
  EXPECT_TRUE(entries[1]->Ready());
  EXPECT_EQ(entries[2]->Data()->m_id, kMossPact);
  EXPECT_EQ(entries[2]->NumText(), "0/0");

  // The first contract's recipe: the missing chip 0/5 and grey, the held ones normal.
  ASSERT_EQ(w->ChipItems.size(), 3u);
  struct Chip {
    std::string num;
    bool grey;
  };
  // Held over needed, in recipe order. A surplus is shown as it is, 9/5, and not cut down to 5/5.
  const Chip chips[] = {{"5/5", false}, {"9/5", false}, {"0/5", true}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(w->ChipItems[k]->NumText(), chips[k].num) << k;
    EXPECT_EQ(w->ChipItems[k]->iconGrey(), chips[k].grey) << k;
    EXPECT_EQ(w->ChipItems[k]->backgroundGrey(), chips[k].grey) << k;
  }
  // One short chip is enough to grey the resulting contract, although the other two slots are
  // satisfied.
  EXPECT_TRUE(w->BeastItemCompound->iconGrey());
  EXPECT_EQ(w->Gold->Text(), "300");

  // Holding the third kind short: 3/3 with the mark, its slot grey.
  dev.PushBackpackChange(pve_test::kAccount, {testkit::DevItem(kMossChip, 2)}, 0);
  w->CompoundBtnClick();  // refused: chips short; the panel stays
  ASSERT_TRUE(Replied(1141));
  EXPECT_FALSE(Popup().empty());
  // The panel and the entry are refreshed by direct calls, so the checks below do not rest on the
  // refused compound having redrawn anything.
  w->InitChipPanel(entries[0]);
  entries[0]->SetNumOfCur(BeastCompound::IsMeetNum(*entries[0]->Data()), 3);
  EXPECT_EQ(entries[0]->NumText(), "3/3");
  // Three kinds held make the entry ready, yet 2 of 5 Moss chips still leave that slot and the
  // result grey.
  EXPECT_TRUE(entries[0]->Ready());
  EXPECT_EQ(w->ChipItems[2]->NumText(), "2/5");
  EXPECT_TRUE(w->ChipItems[2]->iconGrey());
  EXPECT_TRUE(w->BeastItemCompound->iconGrey());
}

// A recipe shows its own chips only: the slots a longer recipe filled before
// go when a shorter one is chosen, and come back with the longer one.
TEST_F(HuntWindows, ARecipeShowsOnlyItsOwnChips) {
  // Two Tide chips serve both recipes, which need different numbers of them: the same holding must
  // read 2/5 under Ember and 2/3 under Tide.
  LogIn([](testkit::DevAccount& acc) { acc.game.backpack.push_back(testkit::DevItem(kTideChip, 2)); });
  BeastCompound* w = OpenCompound();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ChipItems.size(), 3u);
  // Finds an entry by contract id, skipping entries without data, and gives null when there is
  // none; the assertion before the first tap relies on that.
  auto entry = [w](std::int32_t id) -> BeastItem* {
    for (BeastItem* e : w->Entries())
      if (e->Data() && e->Data()->m_id == id) return e;
    return nullptr;
  };
  // Only slots active in the hierarchy are reported, so a leftover slot passes whether it was
  // hidden or removed, but fails if it can still be seen.
  auto shown = [w] {
    std::vector<std::string> out;
    for (BeastItem* chip : w->ChipItems)
      if (chip->gameObject()->activeInHierarchy()) out.push_back(chip->LbName->text() + " " + chip->NumText());
    return out;
  };
  ASSERT_TRUE(entry(kEmberPact) && entry(kTidePact));
  ASSERT_TRUE(Tap(entry(kEmberPact)->gameObject()));
  EXPECT_EQ(shown(), (std::vector<std::string>{"Ember Chip 0/5", "Tide Chip 2/5", "Moss Chip 0/5"}));
  ASSERT_TRUE(Tap(entry(kTidePact)->gameObject()));
  EXPECT_EQ(shown(), (std::vector<std::string>{"Tide Chip 2/3"}));
  ASSERT_TRUE(Tap(entry(kEmberPact)->gameObject()));
  EXPECT_EQ(shown().size(), 3u);
}

TEST_F(HuntWindows, TwoCompoundsLeaveOneCombineEffect) {
  LogIn([](testkit::DevAccount& acc) {
    acc.game.gold = 1000;
    // Seven chips pay for two compounds at three each and leave one, too few for a third.
    acc.game.backpack.push_back(testkit::DevItem(kTideChip, 7));
  });
  BeastCompound* w = OpenCompound();
  ASSERT_NE(w, nullptr);
  BeastItem* tide = nullptr;
  for (BeastItem* e : w->Entries())
    if (e->Data()->m_id == kTidePact) tide = e;
  ASSERT_NE(tide, nullptr);
  ASSERT_TRUE(Tap(tide->gameObject()));
  EXPECT_EQ(w->BeastItemCompound->Data()->m_id, kTidePact);
  EXPECT_FALSE(w->BeastItemCompound->iconGrey());
  // Each round waits for its 1141 reply and then runs 0.6 seconds of frames, so the second tap
  // comes after the first result has been handled.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(Tap(w->CompoundBtn));
    ASSERT_TRUE(Replied(1141));
    engine::Engine::RunFor(0.6);
  }
  // Effects must not pile up: two compounds were answered, and one effect is left.
  EXPECT_EQ(w->EffectCount(), 1u);
  EXPECT_EQ(w->ChipItems[0]->NumText(), "1/3") << "the panel redrawn from the backpack after each";
  // 7 - 3 - 3 = 1 chip against the 3 needed, so the slot turns grey again.
  EXPECT_TRUE(w->ChipItems[0]->iconGrey());
}

}  // namespace
