// The characteristic window, the stone breaking and combining windows and
// the study page against the dev server: taps through the touch driver,
// replies through the client's routes, delayed redraws on the virtual clock.

#include <filesystem>
#include <fstream>

#include "client/creatures/centre/centre_pages_test_support.h"
#include "client/creatures/centre/qv_property_break_run.h"
#include "client/creatures/centre/qv_property_he_run.h"
#include "client/creatures/centre/qv_property_run.h"
#include "client/creatures/centre/qv_property_study_run.h"
#include "client/creatures/growth/qv_get_item_wind_run.h"
#include "client/player/qv_consume_query_window.h"
#include "platform/engine/log.h"
#include "platform/uikit/ui_controls.h"

namespace {

// The client tables, the ability rows and the dev server's maps all refer to these ids, so an id
// changed in only one place would break the match between both sides. The number after the type in
// AddItem orders the stones when they are listed: Tide 1, Ember 2, Gale 3.
constexpr int32_t kEmber = 500101, kTide = 500102, kGale = 500103, kPiece = 500900, kGrain = 600001;

// Sets up both sides of the characteristic windows: SetUp fills the client's configuration tables,
// and Backpack, called from the LogIn callback, gives the dev account its stacks and the server
// its own prices and yields. The same figures stand in both places and must be changed together,
// otherwise a dialog would quote one amount and the server would book another.
class PropertyTest : public CentrePagesTest {
 protected:
  void SetUp() override {
    CentrePagesTest::SetUp();
    AddItem(kEmber, 22, 2, "Ember Stone");
    AddItem(kTide, 22, 1, "Tide Stone");
    AddItem(kGale, 22, 3, "Gale Stone");
    AddItem(kPiece, 24, 1, "Trait Shard");
    AddItem(kGrain, 30, 1, "Study Grain");
    // These gold prices are repeated in goldToMake in Backpack.
    for (auto [stone, gold] : {std::pair{kEmber, 300}, {kTide, 100}, {kGale, 900}}) {
      auto& f = items->m_forgingList.emplace_back();
      f.m_equipmentId = stone;
      f.m_forgingNeedGold = gold;
    }
    // `pieces` is what breaking one stone yields and `need` is what combining one takes. For Ember
    // these are 5 and 20, so breaking two gives 10 shards, half of what a new one needs.
    auto ability = [&](int32_t id, std::string name, int32_t stone, int32_t pieces, int32_t need) {
      auto& a = property->m_VxAbilityList.emplace_back();
      a.m_vxAbilityId = id;
      a.m_vxAbilityName = std::move(name);
      a.m_vxAbilityDescribe = "does things";
      a.m_vxAbilityType = 1;
      a.m_vxAbilityStoneId = stone;
      a.m_decomposeNumber = pieces;
      a.m_SynthesisNumber = need;
    };
    ability(801, "Kindleheart", kEmber, 5, 20);
    ability(802, "Tidecall", kTide, 3, 10);
    ability(803, "Galewhisper", kGale, 8, 30);
    ability(804, "Hushfoot", 0, 0, 0);  // no stone sets it
    // Row order matters, as the tests pick grid children by index: pool 40 lists 801, 802 and 804
    // as children 0, 1 and 2. 801 is in both pools on purpose, so that an entry shared by the two
    // slots is covered.
    for (auto [pool, id] : {std::pair{40, 801}, {40, 802}, {41, 803}, {41, 801}, {40, 804}}) {
      auto& row = property->m_QVVxCharacteristicList.emplace_back();
      row.m_zumiId = pool;
      row.m_characteristicId = id;
    }
    // front() needs a species already in the list, so the base SetUp has to run first.
    auto& s = species->m_characterList.front();
    s.m_characteristic = 40;
    s.m_secondCharacteristic = 41;
    // Links the species to the cost row with mLvCostId 3 below; its four shards are repeated as
    // secondSlotPrice in Backpack.
    s.m_characteristicUnlockId = 3;
    auto& price = species->m_characteristicUnlockCostList.emplace_back();
    price.mLvCostId = 3;
    auto& item = price.mCostItemList.emplace_back();
    item.mItemId = kPiece;
    item.mNum = 4;
    // A key left out here reads back as the key itself. Several tests rely on that, for example
    // the popup "ACTIVITY_TITLE_556", so adding such a key here changes what they must expect.
    Texts({{"ACTIVITY_TITLE_557", "Use"}, {"ACTIVITY_TITLE_532", "for"}, {"ACTIVITY_TITLE_526", "?"},
           {"ACTIVITY_TITLE_566", " Replaces"}, {"ACTIVITY_TITLE_535", "Owned {0}"}, {"ACTIVITY_TITLE_548", "Gives {0}"},
           {"ACTIVITY_TITLE_552", "Finish for {0}?"}, {"ACTIVITY_TITLE_544", " Stone"}, {"ACTIVITY_TITLE_554", "{0} shards, {1} gold:"},
           {"CHARACTERISTIC_NO_STONE", "No stone sets it"}});
  }
  // Replaces the whole backpack instead of adding to it, so a test lists every stack it needs.
  void Backpack(testkit::DevAccount& a, std::vector<std::pair<int32_t, int32_t>> stacks) {
    a.game.backpack.clear();
    for (auto [id, n] : stacks) a.game.backpack.push_back(testkit::DevItem(id, n));
    a.centre.pieceId = kPiece;
    a.centre.stoneOf = {{801, kEmber}, {802, kTide}, {803, kGale}};
    a.centre.piecesPerStone = {{kEmber, 5}, {kTide, 3}, {kGale, 8}};
    a.centre.piecesToMake = {{kEmber, 20}, {kTide, 10}, {kGale, 30}};
    a.centre.goldToMake = {{kEmber, 300}, {kTide, 100}, {kGale, 900}};
    a.centre.secondSlotPrice = {testkit::DevItem(kPiece, 4)};
  }
  template <class T>
  T* Open(const char* name) {
    // The one frame lets the window start before its component is fetched. The result is null when
    // the window has closed itself by then or lacks the component, so callers check it before use.
    QVUISystem::Instance()->ShowUI(name);
    engine::Engine::RunFrame();
    engine::GameObject* w = Window(name);
    return w ? w->GetComponent<T>() : nullptr;
  }
  // Confirms the query dialog once its buttons are live.
  void Confirm() {
    // Each poll runs a frame, since the dialog's buttons only go live as the engine advances. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(testkit::PollUntil([] {
      engine::Engine::RunFrame();
      engine::GameObject* b = QueryConfirm();
      return b && b->activeInHierarchy();
    }));
    Tap(QueryConfirm());
  }
  // Grid cells are named by their position counted from 1, not by item id.
  static std::string Name2(engine::GameObject* grid, int n) { return Text(grid->FindChild(std::to_string(n)), "Name2"); }
};

TEST_F(PropertyTest, AnActivationRedrawsFromTheMirrorAlsoWhenTheCardListComesAfterTheReply) {
  protocol::Card card = Card(7, 10);
  card.characteristicId = 802;
  LogIn({card}, [&](testkit::DevAccount& a) { Backpack(a, {{kEmber, 2}}); });
  dev.SetDataFramesAfter(true);
  // The card the window is about is handed over through this shared reference, so it must be set
  // before Open.
  QVPropertyRun::teXingCard() = card;
  auto* w = Open<QVPropertyRun>("QVProperty");
  ASSERT_NE(w, nullptr);
  // The first slot's entries; the second pool lists Kindleheart too.
  engine::GameObject* blaze = w->m_GridTrans->children().at(0);
  engine::GameObject* torrent = w->m_GridTrans->children().at(1);
  EXPECT_EQ(Text(blaze, "show1"), "Kindleheart");
  EXPECT_TRUE(Shown(torrent, "Tip"));
  EXPECT_EQ(Text(blaze, "show3"), "Ember Stone: 2");
  EXPECT_EQ(Text(torrent, "show3"), "Tide Stone: 0");  // none in the backpack
  EXPECT_EQ(Text(w->m_GridTrans->children().at(2), "show3"), "No stone sets it");

  Tap(blaze->Find("JhBtn"));
  EXPECT_EQ(QueryText(), "Use [50ff48]Ember Stone[-] for [00ff00]Kindleheart[-]? Replaces [00ff00]Tidecall[-]");
  // Capturing starts before the confirm, so that the redraw's trace line cannot be missed.
  engine::LogCapture log;
  Confirm();
  ASSERT_TRUE(Replied(9501));
  // The redraw is delayed, so the reply alone is not enough; the checks below need the virtual
  // clock to move on.
  engine::Engine::RunFor(0.25);
  // The redraw notes what it read as a detail; an activation is no error.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Trace, "m_cardInfo.characteristicId=801")) << log.Dump();
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "m_cardInfo")) << log.Dump();
  EXPECT_TRUE(Shown(blaze, "Tip"));
  EXPECT_FALSE(Shown(blaze, "JhBtn"));
  EXPECT_TRUE(Shown(torrent, "JhBtn"));
  EXPECT_EQ(Text(blaze, "show3"), "Ember Stone: 1");
  EXPECT_EQ(dev.Account(kAccount)->game.creatures.at(0).characteristicId, 801);

  // A stone the backpack has no entry for asks nothing.
  Tap(torrent->Find("JhBtn"));
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_556");
}

TEST_F(PropertyTest, TheSecondSlotIsPaidOnceThenItsPanelOpensOnTheNextTap) {
  LogIn({Card(7, 10)}, [&](testkit::DevAccount& a) { Backpack(a, {{kPiece, 10}}); });
  QVPropertyRun::teXingCard() = Card(7, 10);
  auto* w = Open<QVPropertyRun>("QVProperty");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->m_secondCharacteristicBtn.Get(), "Label"), "SECOND_CHARACTERISTIC_UNLOCK");
  Tap(w->m_secondCharacteristicBtn.Get());
  engine::Engine::RunFrame();
  engine::Handle<QVConsumeQueryWindow> pay = engine::FindObjectOfType<QVConsumeQueryWindow>();
  ASSERT_TRUE(pay);
  // Refused: the confirm works again; then the paid unlock goes out once.
  dev.RefuseNext(95011, "Not now.");
  Tap(pay->m_confirmBtn.Get());
  ASSERT_TRUE(Replied(95011));
  EXPECT_EQ(Popup(), "Not now.");
  Tap(pay->m_confirmBtn.Get());
  // A second press before the reply must send nothing. Three presses thus make two requests: the
  // refused one and the paid one.
  uikit::Press(pay->m_confirmBtn.Get());
  ASSERT_TRUE(Replied(95011));
  EXPECT_EQ(Count(95011), 2);
  // The handle turns false once the window is destroyed, which is how its closing is noticed.
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return !pay; }, 5));
  EXPECT_EQ(Text(w->m_secondCharacteristicBtn.Get(), "Label"), "SECOND_CHARACTERISTIC");
  EXPECT_EQ(Popup(), "UNLOCK_SUCC");
  EXPECT_FALSE(w->m_isInSecondCharacteristicPanel);

  Tap(w->m_secondCharacteristicBtn.Get());
  EXPECT_TRUE(w->m_isInSecondCharacteristicPanel);
  EXPECT_TRUE(w->m_secondCharacteristicGrid->activeSelf());
  EXPECT_EQ(w->m_titleLb->text(), "SECOND_CHARACTERISTIC_ACTIVE");
  // The second pool's entry of the first slot's characteristic counts as in use.
  EXPECT_EQ(w->m_DicObjIcon1.size(), 4u);  // 801 to 804
}

TEST_F(PropertyTest, TheStudyButtonOpensTheCentreOnItsStudyPage) {
  LogIn({Card(7, 10)});
  QVPropertyRun::teXingCard() = Card(7, 10);
  auto* w = Open<QVPropertyRun>("QVProperty");
  ASSERT_NE(w, nullptr);
  Tap(w->m_Obj[3].Get());
  ASSERT_TRUE(Replied(9500));
  EXPECT_EQ(Window("QVProperty"), nullptr);
  ASSERT_NE(Window("ElfCenter"), nullptr);
  EXPECT_TRUE(mgr->m_ElfCenter->m_Obj[21]->activeSelf());
  EXPECT_NE(mgr->m_DicObjOther5.at(0)->GetComponent<QVPropertyStudyRun>(), nullptr);
}

TEST_F(PropertyTest, WithoutAnOwnedCreatureTheWindowDoesNotOpen) {
  LogIn({Card(7, 10)});
  // Creature 99 is not among the cards logged in with, only 7 is.
  QVPropertyRun::teXingCard() = Card(99, 10);
  Open<QVPropertyRun>("QVProperty");
  engine::Engine::RunFrame();
  EXPECT_EQ(Window("QVProperty"), nullptr);
}

TEST_F(PropertyTest, BreakingSortsByQualityFromThreeStonesOnAndBreaksTheChosenCount) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> stacks;
    std::vector<std::string> shown;
  };
  // Ember has the higher quality number, so the first case would list Tide first if two stones
  // were sorted. The second case has the stones in the order 2, 3, 1 and expects 1, 2, 3.
  const Case cases[] = {
      {{{kEmber, 3}, {kTide, 1}}, {"Ember Stone", "Tide Stone"}},  // two keep backpack order
      {{{kEmber, 3}, {kGale, 1}, {kTide, 1}}, {"Tide Stone", "Ember Stone", "Gale Stone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stacks.size());
    LogIn({Card(7, 10)}, [&](testkit::DevAccount& a) { Backpack(a, c.stacks); });
    auto* w = Open<QVPropertyBreakRun>("QVPropertyBreak");
    ASSERT_NE(w, nullptr);
    engine::GameObject* grid = w->m_DicObjIcon.at(0)->FindDeep("Grid");
    for (size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(Name2(grid, static_cast<int>(i + 1)), c.shown[i]);
    // Only the sorted case goes on to break stones; it has the three Embers needed to reach the
    // upper limit.
    if (c.stacks.size() == 3) {
      EXPECT_EQ(w->m_NowSelectId, kTide);
      Tap(w->m_DicObjIcon1.at(kEmber).Get());
      Tap(w->m_Obj[3].Get());
      engine::GameObject* popup = w->m_DicObjIcon3.at(0).Get();
      Tap(popup->Find("Body/Show/UpBtn"));
      Tap(popup->Find("Body/Show/UpBtn"));
      Tap(popup->Find("Body/Show/UpBtn"));  // three owned: stays at 3
      EXPECT_EQ(Text(popup, "Body/Show/NowNum"), "3/3");
      Tap(popup->Find("Body/Show/DownBtn"));
      // One step down from 3 leaves 2 chosen, and 2 times 5 shards is 10. The backpack held no
      // shards before, so the total after the reply is 10 too, with 3 - 2 = 1 Ember left.
      EXPECT_EQ(Text(popup, "Body/Show/AllGet"), "Gives 10");
      Tap(popup->Find("Body/Button/HeBtn"));
      ASSERT_TRUE(Replied(9507));
      engine::Engine::RunFor(0.25);
      EXPECT_TRUE(w->m_DicObjIcon3.empty());
      EXPECT_EQ(w->m_NowSelectId, kTide);  // the rebuilt grid's first
      EXPECT_EQ(QVUIDataMgr::Instance()->GetUniversalNum(), 10);
      EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetBackpackItemAmount(kEmber), 1);
    }
    // Window and server must both go before the next case logs in again with other stacks.
    QVUISystem::Instance()->DelUI("QVPropertyBreak");
    dev.Stop();
  }
}

TEST_F(PropertyTest, CombiningOneShardShortShowsTheRedCountAndAsksNothing) {
  LogIn({Card(7, 10)}, [&](testkit::DevAccount& a) { Backpack(a, {{kPiece, 9}}); });
  auto* w = Open<QVPropertyHeRun>("QVPropertyHe");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_HeId, kTide);  // quality 1 lists first
  EXPECT_EQ(w->m_Label[5]->text(), "[FD0000FF]9[-]/[00FF58FF]10[-]");
  Tap(w->m_Obj[8].Get());
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_555");
  EXPECT_EQ(QueryText(), "");

  // Found by name without its suffix; then one more shard: plain and offered.
  Tap(w->m_Obj[9].Get());
  engine::GameObject* find = w->m_DicObjIcon3.at(0).Get();
  find->Find("Body/NoGuild/Name")->GetComponent<uikit::UIInput>()->set_value("Gale");
  Tap(find->Find("Body/NoGuild/Button/YesBtn"));
  EXPECT_EQ(w->m_HeId, kGale);
  EXPECT_EQ(w->m_DicObjIcon1.size(), 1u);
  Tap(w->m_Obj[7].Get());
  EXPECT_EQ(w->m_HeId, kTide);
  // The pushed change reaches the client with the traffic of the next request, hence the request
  // and the wait for its reply before the counts are looked at.
  dev.PushBackpackChange(kAccount, {testkit::DevItem(kPiece, 1)}, 0);
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(1000, 0);
  ASSERT_TRUE(Replied(1000));
  Tap(w->m_Obj[4].Get());  // another tab and back redraws the counts
  Tap(w->m_Obj[2].Get());
  EXPECT_EQ(w->m_Label[5]->text(), "10/10");
  Tap(w->m_Obj[8].Get());
  EXPECT_EQ(QueryText(), "10 shards, 100 gold:[ffffff]Tide Stone[-]");
}

class StudyTest : public PropertyTest {
 protected:
  // Opens the centre on its study page with one material whose study takes
  // three hours, in columns whose studies have this many seconds left.
  QVPropertyStudyRun* OpenStudy(std::vector<int64_t> left, int32_t vipStudies = 5) {
    // The client's study tables: three hours and 2 crystals a minute, matching studyHours and
    // minutePrice given to the server below.
    auto& m = property->m_RoughResearchList.emplace_back();
    m.m_roughId = kGrain;
    m.m_roughName = "Study Grain";
    m.m_researchTime = 3;
    auto& sys = property->m_RoughResearchSysList.emplace_back();
    sys.m_roughResearchUnlockCost = 50;
    sys.m_acceleratePrice = 2;
    // The number of studies is found in two steps: VIP level 0 leads to privilege 9, whose row
    // holds `vipStudies`. The VIP info set after the login must therefore carry level 0.
    auto& vip = *QVVipLocalDataMgr::GetInstance();
    vip.m_vipExpDataList.push_back({});
    vip.m_vipExpDataList.back().m_vipLv = 0;
    vip.m_vipExpDataList.back().m_vipPrivilegeId = 9;
    vip.m_vipPrivilegeDataList.emplace_back().m_privilegeId = 9;
    vip.m_vipPrivilegeDataList.back().m_roughResearchTime = vipStudies;
    LogIn({Card(7, 10)}, [&](testkit::DevAccount& a) {
      Backpack(a, {{kGrain, 2}});
      a.centre.studyHours = {{kGrain, 3}};
      a.centre.studyStone = {{kGrain, kGale}};
      a.centre.minutePrice = 2;
      a.centre.nowMs = 100'000'000;
      for (size_t i = 0; i < left.size(); ++i) {
        protocol::RoughTrainingColumn c;
        c.itemId = static_cast<int32_t>(i + 1);
        c.level = 1;
        c.roughId = kGrain;
        a.centre.columns.push_back(c);
        // Turns seconds left into a start time. With 59 left, 10800 - 59 = 10741 seconds have
        // passed, so the study began at 100,000,000 - 10,741,000 = 89,259,000 ms. A value above
        // 10800 would put the start in the future.
        a.centre.studySince[c.itemId] = a.centre.nowMs - (3 * 3600 - left[i]) * 1000;
      }
    });
    QVPlayer::sharedInstance()->SetVipInfo([] {
      protocol::GetVipInfoSC v;
      v.vipLv = 0;
      return v;
    }());
    // Makes the centre open on the study page, so it has to be set before ShowUI, and is set again
    // for each reopening.
    QVUIDataMgr::Instance()->elfState() = ElfState::ELF_GO_Recovery;
    QVUISystem::Instance()->ShowUI("ElfCenter");
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(Replied(9500));
    engine::GameObject* page = mgr->m_DicObjOther5.at(0).Get();
    return page ? page->GetComponent<QVPropertyStudyRun>() : nullptr;
  }
  static engine::GameObject* Column(QVPropertyStudyRun* s, int32_t id) { return s->m_DicObjIcon2.at(id).Get(); }
};

TEST_F(StudyTest, FinishingEarlyChargesEveryBegunMinuteAndCollectsTheStoneWithoutATap) {
  // A stand-in for the stone-got window the collect places.
  const auto folder = std::filesystem::path(testing::TempDir()) / "study-data";
  std::filesystem::create_directories(folder / "Resources/Windows");
  std::ofstream(folder / "Resources/Windows/QVPropertyStudySan2.json") << R"({"name": "QVPropertyStudySan2", "components": [{"kind": "qvGetItemWindRun"}]})";
  engine::Application::set_persistentDataPath(folder.string());
  // At 2 crystals a minute, 59 seconds cost 2, 61 cost 4 and 3600 cost 120, covering just under,
  // just over and exactly on a minute. 7384 is 2 h, 3 min and 4 s.
  QVPropertyStudyRun* s = OpenStudy({59, 61, 3600, 7384});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Text(Column(s, 4), "Pos/Studly/Tip2"), "02:03:04");
  EXPECT_EQ(QVPropertyStudyRun::TimeText(3600), "01:00:00");
  const std::pair<int32_t, int64_t> charged[] = {{1, 1}, {2, 2}, {3, 60}};
  for (auto [column, minutes] : charged) {
    SCOPED_TRACE(column);
    Tap(Column(s, column)->Find("OverBtn"));
    EXPECT_EQ(QueryText(), "Finish for " + std::to_string(minutes * 2) + "?");
    // Closes the question unanswered, so nothing is spent and the next column's tap brings up its
    // own text.
    QVQueryWindow::HideWindowProc();
  }
  engine::Engine::RunFor(2.0);  // the clock counts down the shown time
  EXPECT_EQ(Text(Column(s, 4), "Pos/Studly/Tip2"), "02:03:02");
  // Hidden for a while and shown again: the time went on meanwhile.
  s->gameObject()->SetActive(false);
  engine::Engine::RunFor(3.0);
  s->gameObject()->SetActive(true);
  EXPECT_EQ(Text(Column(s, 4), "Pos/Studly/Tip2"), "02:02:59");

  // Five seconds have run by now, leaving about 3595, which still counts as 60 begun minutes and
  // costs 120.
  Tap(Column(s, 3)->Find("OverBtn"));
  Confirm();
  ASSERT_TRUE(Replied(9504));
  // No tap comes between the two replies: the finish leads to the collect request by itself.
  ASSERT_TRUE(Replied(9506));
  engine::GameObject* got = s->gameObject()->FindChild("QVPropertyStudySan2(Clone)");
  if (!got) got = s->gameObject()->FindChild("QVPropertyStudySan2");
  ASSERT_NE(got, nullptr);
  auto* popup = got->GetComponent<qvGetItemWindRun>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_getWindItem.itemId, kGale);
  EXPECT_EQ(popup->m_getWindItem.itemCount, 1);
  EXPECT_TRUE(Shown(Column(s, 3), "StartBtn"));
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 500 - 60 * 2);
}

TEST_F(StudyTest, AMaterialIsPlacedTakenBackAndBegunWhileStudiesAreLeft) {
  QVPropertyStudyRun* s = OpenStudy({}, 1);
  ASSERT_NE(s, nullptr);
  // The page has already read its columns, so changing the account shows only after the centre is
  // closed and opened again.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) {
    protocol::RoughTrainingColumn open, locked;
    open.itemId = 1;
    open.level = 1;
    // `locked` is given no level, and that is what sets it apart from the open column.
    locked.itemId = 2;
    a.centre.columns = {open, locked};
  });
  QVUISystem::Instance()->DelUI("ElfCenter");
  engine::Engine::RunFrame();
  QVUIDataMgr::Instance()->elfState() = ElfState::ELF_GO_Recovery;
  QVUISystem::Instance()->ShowUI("ElfCenter");
  ASSERT_TRUE(Replied(9500));
  // The earlier page went with the closed window, so the pointer must be fetched anew.
  s = mgr->m_DicObjOther5.at(0)->GetComponent<QVPropertyStudyRun>();
  engine::GameObject* row = s->m_DicObjIcon1.at(0)->FindDeep("Grid")->FindChild(std::to_string(kGrain));
  // Captures `s` by reference and looks the label up on each call, so it reads the current count.
  auto owned = [&] { return s->m_DicLabel.at(kGrain)->text(); };
  EXPECT_EQ(owned(), "2");
  Tap(row->Find("OverBtn"));
  // Placing already takes one off the shown count, before any request is sent; taking it back
  // restores 2.
  EXPECT_EQ(owned(), "1");
  EXPECT_EQ(Text(Column(s, 1), "Pos/Studly/Tip2"), "03:00:00");
  // The only open column is occupied and the other is locked, so there is no place for a second
  // material.
  Tap(row->Find("OverBtn1"));
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_550");
  Tap(Column(s, 1)->Find("CloseBtn"));
  EXPECT_EQ(owned(), "2");
  Tap(Column(s, 1)->Find("StartBtn"));
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_551");
  Tap(row->Find("OverBtn"));
  Tap(Column(s, 1)->Find("StartBtn"));
  ASSERT_TRUE(Replied(9503));
  EXPECT_TRUE(Shown(Column(s, 1), "OverBtn"));
  EXPECT_EQ(Text(s->m_Label[0]->gameObject()), "ACTIVITY_TITLE_562");
  // This uses up the one study that `vipStudies` allowed.
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->roughData().hasTrainingTimes, 1);
  EXPECT_TRUE(Shown(Column(s, 2), "LockBtn"));
}

}  // namespace
