// The centre's training page against the dev server: the ticker's figures by
// the clock, one list request per slot-list build, and the start, settle and
// stop of a creature through the slot buttons.

#include "client/creatures/centre/centre_pages_test_support.h"
#include "client/creatures/centre/elf_center_mgr.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/ui/qv_cell_id.h"
#include "platform/uikit/ui_controls.h"

namespace {

class TrainingTest : public CentrePagesTest {
 protected:
  void Tables() {
    for (auto [lv, need] : {std::pair{28, 1000}, {29, 1200}, {30, 1500}}) {
      auto& row = species->m_lvExpList.emplace_back();
      row.m_lv = lv;
      row.m_needExp = need;
    }
    tables->m_TrainingSysXml[0] = {1, 300, 2};
    tables->m_TrainingSysXml[1] = {2, 500, 5};
    tables->m_TrainingSysXml[2] = {3, 0, 8};
    tables->m_TrainingLockXml[0] = {4, false, 250};
    Texts({{"ACTIVITY_TITLE_96", "{0}"}, {"ACTIVITY_TITLE_97", "{0}"}, {"LEVEL", "Lv.{0}"},
           {"ACTIVITY_TITLE_74", "Open for {0}?"}, {"ACTIVITY_TITLE_75", "Raise for {0}?"}});
  }
  static protocol::TrainingItem Slot(int32_t id, int32_t level, int64_t pet = 0) {
    protocol::TrainingItem s;
    s.itemId = id;
    s.level = level;
    s.petId = pet;
    return s;
  }
  // Opens the centre on the training page; it asks for the list again once.
  void OpenTraining() {
    QVPlayer::sharedInstance()->SetLv(30);
    QVUIDataMgr::Instance()->elfState() = ElfState::ELF_GO_Training;
    QVUISystem::Instance()->ShowUI("ElfCenter");
    ASSERT_TRUE(Replied(1681));
    ASSERT_TRUE(mgr->m_ElfCenter->m_Obj[23]->activeSelf());
  }
  engine::GameObject* SlotWidget(int32_t id) { return mgr->m_TrainingSlotObj.at(id).Get(); }
  // Grow skills come at levels 29 (skill 201) and 30 (skill 202); a creature
  // made with four skills in use is offered each one it reaches.
  static constexpr int32_t kGrowGroup = 7;
  void GrowSkills() {
    for (auto& row : species->m_characterList) row.m_growSkillReference = kGrowGroup;
    for (auto [skill, level] : {std::pair{201, 29}, {202, 30}}) {
      auto& g = species->m_characterGrowSkillList.emplace_back();
      g.m_growSkillId = kGrowGroup;
      g.m_skillId = skill;
      g.m_demandLevel = level;
    }
  }
  static protocol::Card FourSkills(protocol::Card c) {
    for (int32_t order = 1; order <= 4; ++order) {
      protocol::Skill& s = c.skills.emplace_back();
      s.skillId = 100 + order;
      s.using_ = true;
      s.order = order;
    }
    return c;
  }
  // The skill offers that open in turn, as creature and skill, each declined.
  std::vector<std::pair<int64_t, int32_t>> DeclineOffers() {
    std::vector<std::pair<int64_t, int32_t>> offers;
    for (int n = 0; n < 5; ++n) {
      engine::Engine::RunFor(0.1);
      QVCharacterUnLockSkillWindow* wnd = QVCharacterUnLockSkillWindow::GetInstance();
      if (!wnd || !wnd->m_currItem) break;
      offers.push_back({wnd->m_currItem->m_cardInfo.id, wnd->m_currItem->m_studySkillId});
      Tap(wnd->m_currItem->m_cancelBtn.Get());
    }
    return offers;
  }
  // Taps a slot button and waits for its reply, the refresh 0.1 s later and
  // the list the refresh asks for.
  void Train(int32_t slot, const char* button) {
    const auto lists = std::count(seen.begin(), seen.end(), 1681);
    Tap(SlotWidget(slot)->Find(button));
    ASSERT_TRUE(testkit::PollUntil([&] {
      engine::Engine::RunFrame();
      return std::count(seen.begin(), seen.end(), 1681) > lists;
    }));
  }
  std::pair<std::string, std::string> Figures(int32_t id) {
    return {Text(SlotWidget(id), "Exp/NowExp"), Text(SlotWidget(id), "Exp/MaxExp")};
  }
};

TEST_F(TrainingTest, TheTickerShowsTheClocksExperienceWhateverRestartsOrRepliesComeBetween) {
  Tables();
  GrowSkills();
  LogIn({FourSkills(Card(7, 28, 100)), FourSkills(Card(8, 29, 0))}, [](testkit::DevAccount& a) {
    a.level = 30;
    a.centre.trainings = {Slot(1, 2, 7), Slot(2, 1, 0), Slot(3, 3, 8)};
    a.centre.expPerSecond = {2, 5, 8};
    a.centre.levelNeed = {{28, 1000}, {29, 1200}, {30, 1500}};
    a.centre.trainingSince = {{1, 0}, {3, 0}};
    a.game.training = {7, 8};
  });
  OpenTraining();
  ASSERT_TRUE(Replied(1681));  // the list the build asked for
  const std::string cap = std::to_string(10 + 1000 + 1200 + 1500 - 100);
  EXPECT_EQ(Figures(1), (std::pair{std::string("5"), cap}));
  EXPECT_EQ(Count(1681), 2);  // the opening's and the build's: one for two training slots

  engine::Engine::RunFor(1.5);
  mgr->m_ElfCenterRun->CloseElfCenterRune();
  mgr->m_ElfCenterRun->OpenElfCenterRun();
  EXPECT_EQ(Figures(1).first, "10");
  engine::Engine::RunFor(1.5);
  EXPECT_EQ(Figures(1), (std::pair{std::string("20"), cap}));

  // The page hidden and shown again, and a new list on the server's clock.
  mgr->OnClickResetBtn();
  engine::Engine::RunFor(2.0);
  Tap(mgr->m_ElfCenter->m_Obj[19].Get());
  EXPECT_EQ(Figures(1).first, "30");
  ASSERT_TRUE(Replied(1681));

  // Settling all after 200 s relabels both levels and drains the last slot's bar.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.centre.nowMs = 200'000; });
  const auto lists = std::count(seen.begin(), seen.end(), 1681);
  Tap(mgr->m_ElfCenter->m_Obj[57].Get());
  ASSERT_TRUE(testkit::PollUntil([&] {
    engine::Engine::RunFrame();
    return std::count(seen.begin(), seen.end(), 1681) > lists;
  }));
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCard(7)->level, 29);
  EXPECT_EQ(Text(SlotWidget(1), "PetNLv"), "Lv.29");
  EXPECT_EQ(Text(SlotWidget(3), "PetNLv"), "Lv.30");
  EXPECT_EQ(mgr->m_ElfCenterRun->m_UIProgressBar.Get(),
            SlotWidget(3)->Find("Exp")->GetComponent<uikit::UIProgressBar>());
  // Each levelled creature is offered the skill of the level it reached.
  EXPECT_EQ(DeclineOffers(), (std::vector<std::pair<int64_t, int32_t>>{{7, 201}, {8, 202}}));
}

TEST_F(TrainingTest, CreaturesStartSettleAndStopThroughTheSlotButtons) {
  Tables();
  GrowSkills();
  LogIn({FourSkills(Card(7, 28, 100)), FourSkills(Card(8, 29, 0))}, [](testkit::DevAccount& a) {
    a.level = 30;
    a.centre.trainings = {Slot(1, 1), Slot(2, 3), Slot(4, 0)};
    a.centre.expPerSecond = {2, 5, 8};
    a.centre.raiseCost = {250, 300, 500};
    a.centre.unlockCost.clear();  // every slot opens for raiseCost[0]
    a.centre.levelNeed = {{28, 1000}, {29, 1200}, {30, 1500}};
  });
  OpenTraining();
  EXPECT_EQ(Count(1681), 1);  // no creature trains: the build asks nothing
  engine::GameObject* free1 = SlotWidget(1);
  EXPECT_TRUE(Shown(free1, "Deplete"));
  EXPECT_EQ(Text(free1, "Deplete/Num"), "300");
  EXPECT_EQ(Text(SlotWidget(2), "Btn/Lv/Label"), "ACTIVITY_TITLE_73");
  EXPECT_EQ(Text(SlotWidget(4), "Deplete/Num"), "250");

  // The top-level slot's raise button only says so; the locked one asks to open.
  Tap(SlotWidget(2)->Find("Btn/Lv"));
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_77");
  Tap(SlotWidget(4)->Find("Btn/Open"));
  EXPECT_EQ(QueryText(), "Open for 250?");
  ASSERT_TRUE(testkit::PollUntil([] {
    engine::Engine::RunFrame();
    engine::GameObject* b = QueryConfirm();
    return b && b->activeInHierarchy();
  }));
  Tap(QueryConfirm());
  ASSERT_TRUE(Replied(1683));
  EXPECT_EQ(Text(SlotWidget(4), "Deplete/Num"), "300");
  EXPECT_FALSE(Shown(SlotWidget(4), "Pos/Close"));
  EXPECT_EQ(dev.Account(kAccount)->game.crystal, 250);

  // Two creatures fill the first two free slots in order; a third finds none.
  auto cell = [&](int64_t id) -> engine::GameObject* {
    for (auto* held : mgr->m_endlessView->GetComponentsInChildren<qvui::QVCellId>(true))
      if (held->id == id) return held->gameObject();
    return nullptr;
  };
  Tap(cell(8));
  Tap(cell(7));
  // Each slot shows its creature's icon.
  EXPECT_EQ(qvui::CellId(mgr->m_DicObjOther3.at(1).Get()), 8);
  EXPECT_EQ(qvui::CellId(mgr->m_DicObjOther3.at(2).Get()), 7);
  // Taking one back frees its slot again.
  Tap(mgr->m_DicObjOther3.at(1).Get());
  EXPECT_TRUE(Shown(SlotWidget(1), "Pos/Open_No"));
  EXPECT_FALSE(Shown(SlotWidget(1), "Btn/Start"));

  Train(2, "Btn/Start");
  EXPECT_TRUE(Shown(SlotWidget(2), "Btn/Cancel"));
  EXPECT_EQ(mgr->m_slotCard.at(2), 7);
  EXPECT_EQ(Text(SlotWidget(2), "PetNLv"), "Lv.28");

  // Settling after 250 s at 8 a second: 2,000 gained, one level up.
  dev.EditAccount(kAccount, [](testkit::DevAccount& a) { a.centre.nowMs = 250'000; });
  Train(2, "Btn/Cancel/Billing");
  EXPECT_EQ(Text(SlotWidget(2), "PetNLv"), "Lv.29");
  EXPECT_EQ(DeclineOffers(), (std::vector<std::pair<int64_t, int32_t>>{{7, 201}}));
  EXPECT_EQ(QVCharacterDataMgr::SharedInstance()->GetPbCard(7)->level, 29);

  Train(2, "Btn/Cancel");
  EXPECT_FALSE(Shown(SlotWidget(2), "Btn/Cancel"));
  EXPECT_TRUE(Shown(SlotWidget(2), "Pos/Open_No"));
  EXPECT_EQ(Text(SlotWidget(2), "PetName"), "");
  EXPECT_TRUE(mgr->m_ElfCenterTraniningObj.empty());

  // Settle all with nobody training says so and sends nothing.
  const int before = Count(1682);
  Tap(mgr->m_ElfCenter->m_Obj[57].Get());
  EXPECT_EQ(Popup(), "ACTIVITY_TITLE_110");
  EXPECT_EQ(Count(1682), before);
}

}  // namespace
