// Levels and skills in the creature detail window against the dev server on
// loopback: experience potions held and tapped, feeding by toggles and taps,
// the skill tab's rows, reordering by drag, the study box, learning,
// replacing and recalling, and the offers of newly unlocked skills; touches
// through the touch driver, delays on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/presentation/qv_skill_preview.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/growth/qv_character_unlock_skill.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_ui_choose_card_item.h"
#include "client/creatures/growth/qv_ui_character_improve_panel.h"
#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "client/creatures/growth/qv_ui_character_use_exp_panel.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player_data_routes.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/poll.h"
#include "testkit/fake_providers.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

constexpr const char* kAccount = "quenra";  // trainer level 12
constexpr int64_t kFirst = 70001;
constexpr int64_t kSecond = 70002;
constexpr int32_t kSpecies = 1001;
constexpr int32_t kSmallPotion = 9001;  // 50 experience
constexpr int32_t kBigPotion = 9002;    // 1000 experience
constexpr int32_t kGrowGroup = 7;
constexpr int32_t kStudyGroup = 8;
constexpr int32_t kSkillBook = 110000022;  // counted on the skill tab
constexpr int32_t kBookBase = 5000;  // the book of study skill 30k is 500k

// A skill in use at the given place in the order. The default of 5 PP is what the skill tab test
// later reads as the left half of "5/10" and "5/20".
protocol::Skill Using(int32_t id, int32_t order, int32_t pp = 5) {
  protocol::Skill s;
  s.skillId = id;
  s.using_ = true;
  s.order = order;
  s.pp = pp;
  return s;
}

// Runs the client against a dev server in the same process, both reading the same creature, item
// and skill tables, so a preview worked out on the client can be compared with what the server
// stores. SetUp fills the tables, seeds the account, then starts the server and logs in. The tests
// touch the windows, wait for a reply by message id, and check three places: the widgets, the
// client's own cards and the server's account.
class CreatureLevelsTest : public CreaturesTest {
 protected:
  testkit::FakeItemView itemView_;  // the item records the slots read
  void SetUp() override {
    CreaturesTest::SetUp();
    // Reply routes, protocol state and unlock data are static and outlive a test, so they are
    // cleared before the listeners and routes below are installed, and again in TearDown.
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVCharacterUnLockSkillData::ResetForTests();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    uikit::Localization::Set("test", {{"LEVEL", "Lv.{0}"}, {"LOCK_SKILL", "Opens at {0}"}, {"SKILL_MAX", "{0} forgets a skill for {1}?"},
                                      {"RECOVERY_SKILL", "Recall it for {0} gold?"},
                                      {"PLEASE_REPLACE_SKILL", "Choose a skill to forget."},
                                      {"CHARACTER_IS_TOP_LV", "Already at the top level."}});
    uikit::Localization::set_language("test");

    table_ = std::make_shared<LocalDataProto::QVLocalCharacterList>();
    auto& t = UseTable(table_);
    for (int lv = 1; lv <= 30; ++lv) {
      auto& row = t.m_lvExpList.emplace_back();
      row.m_lv = lv;
      // A flat 100 per level keeps the sums easy: 150 experience on a level 5 creature with none
      // gives level 6 with 50 left over.
      row.m_needExp = 100;
    }
    auto& s = AddSpecies(t, kSpecies);
    s.m_name = "Emberkit";
    s.m_abilityInfo.emplace();
    s.m_abilityInfo->m_hp = 50;
    // These two references tie the species to the rows further down: its grow skills are the rows
    // of group 7 and its study skills those of group 8.
    s.m_growSkillReference = kGrowGroup;
    s.m_studySkillReference = kStudyGroup;
    s.m_improvementCond = 3;
    auto& cond = t.m_improveCondList.emplace_back();
    cond.m_conditionId = 3;
    // Improve experience needed for each step, 1050 in all. A food worth 160 pays 50 and 100 and
    // leaves 10, which is level 2; two foods worth 400 stop inside level 4 and a third fills level
    // 5.
    cond.m_needExpList = {50, 100, 200, 300, 400};
    // Food: species, quality, model name, improve experience given.
    struct Food {
      int32_t id, quality;
      const char* model;
      int32_t exp;
    };
    // The green toggle test depends on this mix: qualities 1 and 4 lie outside what it picks, and
    // 2003 has a fitting quality but a "pet" model name.
    for (const Food& f : {Food{2001, 2, "Monster_a", 400}, Food{2002, 3, "Monster_b", 400}, Food{2003, 2, "pet_c", 400},
                          Food{2004, 4, "Monster_d", 400}, Food{2005, 1, "pet_e", 160}}) {
      auto& m = AddSpecies(t, f.id);
      m.m_type = 5;
      m.m_quality = f.quality;
      m.m_modelName = f.model;
      m.m_provideExpList = {f.exp};
    }
    // Grow skills 201..206 at these levels; study skills 301..307 from level 1, each with its book.
    const int32_t growAt[] = {3, 10, 12, 15, 16, 20};
    // A level 5 creature has passed only 201 and still has five ahead, 202 at level 10 being the
    // nearest. A rise from 9 to 12 crosses 202 and 203, which the offer tests count on.
    for (int i = 0; i < 6; ++i) {
      auto& g = t.m_characterGrowSkillList.emplace_back();
      g.m_growSkillId = kGrowGroup;
      g.m_skillId = 201 + i;
      g.m_demandLevel = growAt[i];
    }
    for (int i = 0; i < 7; ++i) {
      auto& st = t.m_characterStudySkillList.emplace_back();
      st.m_studySkillId = kStudyGroup;
      st.m_skillId = 301 + i;
      st.m_demandLevel = 1;
    }
    auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
    auto addSkill = [&](int32_t id, float power, float hit, int32_t pp, int32_t book) {
      auto& k = skills->m_activeSkillList.emplace_back();
      k.m_id = id;
      k.m_name = "skill" + std::to_string(id);
      k.m_power = power;
      k.m_hitRate = hit;
      k.m_ppVal = pp;
      k.m_studyMachine = book;
      k.m_recoveryCost = 30;
    };
    addSkill(101, 40, 0.9f, 10, 0);
    // Skill 102 has no power, accuracy or PP, the edge case for the rows: both figures read "--"
    // and the PP bar must cope with a maximum of zero.
    addSkill(102, 0, 0, 0, 0);
    addSkill(103, 72.5f, 0.875f, 20, 0);
    addSkill(104, 65, 0.95f, 20, 0);
    for (int i = 0; i < 6; ++i) addSkill(201 + i, 50, 1, 15, 0);
    // Each study skill's book has the base plus the skill's id as its own id, so skill 305 is
    // taught by item 5305. The backpack below is stocked by the same sum.
    for (int i = 0; i < 7; ++i) addSkill(301 + i, 60, 1, 15, kBookBase + 301 + i);
    QVSkillDataMgr::SharedInstance()->UseTables(skills, std::make_shared<LocalDataProto::QVCharacterProfile>());

    items_ = std::make_shared<LocalDataProto::QVLocalItemList>();
    // A potion's experience isn't on the item itself: the item refers to a drop row, and the
    // amount in that row is the experience. Small goes 9001 to drop 1 to 50, big goes 9002 to drop
    // 2 to 1000.
    for (auto [id, drop, exp] : {std::tuple{kSmallPotion, 1, 50}, std::tuple{kBigPotion, 2, 1000}}) {
      auto& item = items_->m_itemList.emplace_back();
      item.m_id = id;
      item.m_type = 8;
      item.m_packageReference = drop;
      auto& d = items_->m_dropList.emplace_back();
      d.m_dropId = drop;
      d.m_dropInfoList.emplace_back().m_amount = exp;
    }
    QVConfigTables::Instance().items = items_;
    QVCharacterDataMgr::Install();
    QVItemDataMgr::InstallReplyRoutes();
    QVPlayerDataRoutes::Install();
    // Item slots ask this hook for their records; TearDown empties it before the item manager is
    // reset.
    itemView_.itemInfo = [](int32_t id) { return QVItemDataMgr::GetLocalItemInfo(id); };
    qvui::RegisterLayoutKinds();
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
    root->AddComponent<QVUIWindowMgr>();
    // Reply routes run only for code 0, so a refused request changes nothing on the client through
    // them.
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& rsp) {
          if (rsp.code == 0)
            QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType), {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
    // Notes the message id of a reply whatever its code, which is why the tests can also wait for
    // a refusal. The key this + 1 merely tells this listener apart from the one registered under
    // this; it is not dereferenced.
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this + 1,
        [this](const QVProtocol::RspMsgCntx& rsp) { seen_.push_back(static_cast<int32_t>(rsp.msgType)); });

    // The account is seeded before the server starts, and it gets the very table objects held by
    // the fixture rather than copies filled in separately.
    dev_.EditAccount(kAccount, [this](testkit::DevAccount& acc) {
      acc.levels.creatures = table_;
      acc.levels.items = items_;
      // Books for 305 and 306 only, so the study box has both held and missing books to sort. The
      // three skill books are the "x3" on the skill tab.
      acc.game.backpack = {testkit::DevItem(kSmallPotion, 10), testkit::DevItem(kBigPotion, 3),
                           testkit::DevItem(kBookBase + 305, 1), testkit::DevItem(kBookBase + 306, 1),
                           testkit::DevItem(kSkillBook, 3)};
      protocol::Card first = MakeCard(kFirst, kSpecies, 5);
      first.skills = {Using(101, 1), Using(102, 2), Using(103, 3)};
      // Multiplies the power shown on the skill tab: 40 becomes 50, and 72.5 becomes 90.625, shown
      // as 90.
      first.skillStrengthAdd = 1.25f;
      protocol::Card second = MakeCard(kSecond, kSpecies, 5);
      second.skills = {Using(104, 1), Using(101, 2)};
      acc.game.creatures = {first, second};
      int64_t id = 80001;
      // Ids run from 80001 to 80007 in this order. The species are deliberately out of quality
      // order here, so a choice made by quality can be told from one made by list position.
      for (int32_t food : {2001, 2003, 2002, 2001, 2004, 2002, 2005}) acc.game.creatures.push_back(MakeCard(id++, food, 1));
    });
    // The server prices and learns moves by the tables this client shows.
    testkit::DevCreatureTables tables = dev_.creatureTables();
    tables.species = table_;
    tables.items = items_;
    tables.skills = skills;
    dev_.SetCreatureTables(tables);
    // A fatal assertion in SetUp keeps the test body from running, so the bodies can take a
    // running server and a logged-in client for granted.
    ASSERT_TRUE(dev_.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev_, kAccount, "not-a-real-pw-2"));
    HttpMgr::HttpCmdRequest(1005, 0);
    // The reply is awaited here, so the test body starts with this exchange behind it and the
    // client's creatures can be looked up by id.
    ASSERT_TRUE(Replied(1005));
    protocol::PlayerSC player;
    player.level = 12;  // the trainer's level on the server too
    QVPlayer::sharedInstance()->SetPlayerData(player);
  }
  // Windows go first, while the routes, tables and item hook they may still use are in place; only
  // then are those reset. The checks for an instance are needed because a test may have closed its
  // window or stopped halfway.
  void TearDown() override {
    if (QVCharacterWindow::GetInstance()) engine::DestroyImmediate(QVCharacterWindow::GetInstance()->gameObject());
    if (auto* w = QVCharacterUnLockSkillWindow::GetInstance()) engine::DestroyImmediate(w->gameObject());
    QVCharacterUnLockSkillData::ResetForTests();
    itemView_.itemInfo = nullptr;
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    QVSkillDataMgr::ResetForTests();
    uikit::Localization::Reset();
    CreaturesTest::TearDown();
  }

  // Counts only replies that come in after this call, since the starting place is taken now. That
  // fits a request sent just before with no frames run in between; where frames may have run, take
  // seen_.size() before the request and use RepliedSince.
  bool Replied(int32_t id) { return RepliedSince(seen_.size(), id); }
  // From a place in `seen_` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) { return testkit::RepliedSince(seen_, from, id); }
  template <class T>
  std::vector<T> Sent(int32_t id) {
    return RequestsOf<T>(dev_, id);
  }
  // Reads the creature from the server's account, not from the client's copy. An unknown id gives
  // a default Card instead of a failure, so a wrong id shows up as odd values in the check that
  // follows.
  protocol::Card Server(int64_t id) {
    const auto acc = dev_.Account(kAccount);
    for (const protocol::Card& c : acc->game.creatures)
      if (c.id == id) return c;
    return {};
  }
  // Opens the detail window on one creature and lets 0.2 s of virtual time pass, so that it has
  // been laid out before anything is touched.
  QVCharacterWindow* Open(int64_t id) {
    QVCharacterWindow* w = QVCharacterWindow::Create(QVCharacterWindow::MakeItem(Mgr().GetPbCard(id)), {}, true, false);
    engine::Engine::RunFor(0.2);
    return w;
  }
  // Presses the object and demands that the touch landed on that very object, so a button covered
  // by another panel fails here with both names. The assertions leave only this helper: the test
  // itself runs on after a failure.
  static void Tap(engine::GameObject* go) {
    ASSERT_NE(go, nullptr);
    engine::GameObject* hit = uikit::TouchDriver::Press(go);
    ASSERT_EQ(hit, go) << go->name() << " under " << (hit ? hit->name() : "nothing");
  }
  static std::string Text(const engine::Handle<uikit::UILabel>& l) { return l ? l->text() : "<none>"; }
  // An empty string stands for no popup at all as well as for one without a content label, so a
  // comparison with "" checks that nothing was shown.
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : std::string();
  }
  // Slots in list order with dead handles left out. With this backpack, index 0 is the small
  // potion and index 1 the big one.
  static std::vector<QVUIExpPotionSlot*> PotionSlots(QVUICharacterUseExpPanel* p) {
    std::vector<QVUIExpPotionSlot*> out;
    for (auto& h : p->m_expPotionSlotList)
      if (h) out.push_back(h->GetComponent<QVUIExpPotionSlot>());
    return out;
  }
  // Switches to the skill tab by a real touch. The result is null if the window's panel is of
  // another class.
  static QVUICharacterSkillPanel* SkillTab(QVCharacterWindow* w) {
    Tap(w->m_skillToggle.Get());
    return dynamic_cast<QVUICharacterSkillPanel*>(w->m_skillPanel.Get());
  }
  // Rows count from the top: skills in use first, in their order, then the locked ones. An index
  // past the end throws from at().
  static QVUICharacterSkillItem* Row(QVUICharacterSkillPanel* tab, size_t i) {
    return tab->m_usingSkillItemList.at(i)->GetComponent<QVUICharacterSkillItem>();
  }

  testkit::DevServer dev_;
  // Message ids of the replies in order of arrival, refusals included. It only grows during a
  // test, so a position in it marks a moment.
  std::vector<int32_t> seen_;
  // Shared with the server's account and creature tables, so a row added during a test reaches
  // both sides through the one object.
  std::shared_ptr<LocalDataProto::QVLocalCharacterList> table_;
  std::shared_ptr<LocalDataProto::QVLocalItemList> items_;
  engine::LogCapture quiet_;
};

TEST_F(CreatureLevelsTest, PotionsHeldAndTappedAreSentOnceAndTheServerAgreesWithThePreview) {
  QVCharacterWindow* w = Open(kFirst);
  ASSERT_NE(w, nullptr);
  Tap(w->m_characterShowPanel->m_eatExpPotionBtn.Get());
  QVUICharacterUseExpPanel* panel = w->m_useExpPanel.Get();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
  EXPECT_EQ(Text(panel->m_currLvLabel), "5");
  EXPECT_EQ(Text(panel->m_nextLvLabel), "6");
  EXPECT_EQ(Text(panel->m_currExpLabel), "0/100");
  std::vector<QVUIExpPotionSlot*> slots = PotionSlots(panel);
  ASSERT_EQ(slots.size(), 2u);

  // Held 0.55 s: one at 0.3, 0.4 and 0.5 s.
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(slots[0]->gameObject());
  uikit::TouchDriver::TouchDown(at);
  engine::Engine::RunFor(0.55);
  uikit::TouchDriver::TouchUp(at);
  // Three potions of 50 make 150: the first 100 lifts level 5 to 6 and 50 stays, which is the
  // half-full bar checked below.
  EXPECT_EQ(slots[0]->m_eatingCount, 3);
  // This is the client's live card, not a copy. The preview writes its level and experience
  // straight into it before a request is sent, so the checks below follow the preview first and
  // the server's answer later.
  const protocol::Card& card = *Mgr().GetPbCard(kFirst);
  EXPECT_EQ(card.level, 6);
  EXPECT_EQ(card.exp, 50);
  EXPECT_EQ(Text(w->m_characterShowPanel->m_lvLabel), "Lv.6");
  // The show panel's bar comes to rest 0.2 s after the last potion.
  engine::Engine::RunFor(0.3);
  EXPECT_FLOAT_EQ(w->m_characterShowPanel->m_lvExpSlider->value(), 0.5f);

  // One potion worth many levels stops at the trainer's level with the bar full; the next is refused.
  Tap(slots[1]->gameObject());
  // From level 6 with 50, 550 of the potion's 1000 reaches level 12 and another 100 fills its bar.
  // The trainer's level is the cap, so the remaining 350 is lost.
  EXPECT_EQ(card.level, 12);
  EXPECT_EQ(card.exp, 100);
  EXPECT_EQ(Text(panel->m_currExpLabel), "100/100");
  EXPECT_FLOAT_EQ(panel->m_expSlider->value(), 1.0f);
  Tap(slots[1]->gameObject());
  EXPECT_EQ(Popup(), "Already at the top level.");
  // The refused tap must not count: a second big potion here would be sent and used up on the
  // server for nothing.
  EXPECT_EQ(slots[1]->m_eatingCount, 1);

  // Only this button sends the potions. They go out as a single request with one entry per kind of
  // potion, in slot order, each naming the creature and the number used.
  Tap(panel->m_finishedBtn.Get());
  ASSERT_TRUE(Replied(1402));
  const auto sent = Sent<protocol::CardUpgradeCS>(1402);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].datalist.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(sent[0].datalist[i].cardId, kFirst);
    ASSERT_EQ(sent[0].datalist[i].usingItems.size(), 1u);
  }
  EXPECT_EQ(sent[0].datalist[0].usingItems[0].itemId, kSmallPotion);
  EXPECT_EQ(sent[0].datalist[0].usingItems[0].num, 3);
  EXPECT_EQ(sent[0].datalist[1].usingItems[0].itemId, kBigPotion);
  EXPECT_EQ(sent[0].datalist[1].usingItems[0].num, 1);
  // The server works from the potions alone and must arrive at the previewed level and experience.
  // Three of the ten small potions are gone from its backpack.
  EXPECT_EQ(Server(kFirst).level, 12);
  EXPECT_EQ(Server(kFirst).exp, 100);
  EXPECT_EQ(dev_.Account(kAccount)->game.Count(kSmallPotion), 7);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(card.level, 12) << "the answer stands";

  // At the cap the window offers no panel.
  Tap(w->m_characterShowPanel->m_eatExpPotionBtn.Get());
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(CreatureLevelsTest, PotionsNotSentAreTakenBackWhenThePanelOrTheWindowGoes) {
  QVCharacterWindow* w = Open(kSecond);
  ASSERT_NE(w, nullptr);
  Tap(w->m_characterShowPanel->m_eatExpPotionBtn.Get());
  QVUICharacterUseExpPanel* panel = w->m_useExpPanel.Get();
  Tap(PotionSlots(panel)[1]->gameObject());
  // From level 5, 1000 experience is more than the 700 needed to reach the trainer's level, so one
  // big potion is enough to hit the cap.
  EXPECT_EQ(Mgr().GetPbCard(kSecond)->level, 12);
  // A refused request keeps the preview, ready to send again.
  dev_.RefuseNext(1402, "Not now.");
  Tap(panel->m_finishedBtn.Get());
  // The refusal is a reply too and is noted in seen_, but its route doesn't run. The panel stays
  // open and the card keeps its previewed level.
  ASSERT_TRUE(Replied(1402));
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(Mgr().GetPbCard(kSecond)->level, 12);

  Tap(w->m_closeBtn.Get());
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(QVCharacterWindow::GetInstance());
  // The preview was written into the live card, so closing must put back the level and experience
  // from before it. Otherwise the client would show level 12 while the server still holds 5.
  EXPECT_EQ(Mgr().GetPbCard(kSecond)->level, 5);
  EXPECT_EQ(Mgr().GetPbCard(kSecond)->exp, 0);
  EXPECT_EQ(Server(kSecond).level, 5);
}

TEST_F(CreatureLevelsTest, TheGreenToggleChoosesMonstersUpToTheFullLevelAndAFeedingCountsOnce) {
  QVCharacterWindow* w = Open(kFirst);
  ASSERT_NE(w, nullptr);
  Tap(w->m_improveToggle.Get());
  auto* tab = dynamic_cast<QVUICharacterImprovePanel*>(w->m_improvePanel.Get());
  ASSERT_NE(tab, nullptr);
  // The seven foods are all that is listed: neither the creature being fed nor the other creature
  // of its species is offered as a material.
  ASSERT_EQ(tab->m_characterSlotList.size(), 7u);
  // The colour marks wrap two figures, the experience gathered so far and the need of the next
  // step, here 0 of 50.
  EXPECT_EQ(Text(tab->m_expLabel), "[ff2071]0[-][ffe7ca]/50[-]");

  // Green: quality 2 and 3 "Monster" materials, until the preview is full; no popup.
  Tap(tab->m_greenToggle->gameObject());
  std::vector<int32_t> species;
  for (QVUICharacterEatingSlot* s : tab->Chosen()) species.push_back(s->GetCardId());
  // Quality 3 is taken before quality 2. The two 2002 give 800 of the 1050 needed and one 2001
  // passes it, so the second 2001 stays unchosen, as do the pet and the foods of quality 1 and 4.
  EXPECT_EQ(species, (std::vector<int32_t>{2002, 2002, 2001}));
  EXPECT_EQ(Text(tab->m_reachLvLabel), "5");
  EXPECT_EQ(Popup(), "");
  // Tapping the toggle again drops the whole choice, which leaves the single food below as the
  // only one fed.
  Tap(tab->m_greenToggle->gameObject());
  EXPECT_TRUE(tab->Chosen().empty());

  // A material worth 160 reaches two levels up.
  QVUICharacterEatingSlot* food = nullptr;
  for (QVUICharacterEatingSlot* s : tab->m_characterSlotList)
    if (s->GetCardId() == 2005) food = s;
  ASSERT_NE(food, nullptr);
  // The id is kept now because the food's slot goes from the list once it has been eaten.
  const int64_t eaten = food->GetItemSerId();
  Tap(food->gameObject());
  EXPECT_EQ(Text(tab->m_reachLvLabel), "2");
  Tap(tab->m_improveBtn.Get());
  // Feeding takes two steps: the first button only lists the chosen foods for confirmation, and
  // the second one sends the request.
  ASSERT_EQ(tab->m_eatingSlotConfirmList.size(), 1u);
  Tap(tab->m_improveConfirmBtn.Get());
  ASSERT_TRUE(Replied(1403));
  ASSERT_EQ(Sent<protocol::CardStrengthenCS>(1403).back().usingCardIds, std::vector<int64_t>{eaten});
  EXPECT_EQ(Mgr().GetPbCard(kFirst)->strengthenLevel, 2) << "the answer's own values, not twice the gain";
  // 160 less the steps of 50 and 100 leaves 10.
  EXPECT_EQ(Mgr().GetPbCard(kFirst)->strengthenExp, 10);
  EXPECT_EQ(Server(kFirst).strengthenLevel, 2);
  EXPECT_FALSE(Mgr().GetPbCard(eaten));
  EXPECT_EQ(tab->m_characterSlotList.size(), 6u);

  // Two flying effects one after the other; the level label counts up with them.
  std::vector<std::string> labels;
  int flown = 0;
  // Runs frame by frame until the label reads 2, with 400 frames as the limit so that a stuck
  // effect fails rather than hangs. A text is stored only when it changes, so a jump from 0 to 2
  // or a step back would show in the list.
  for (int frame = 0; frame < 400 && flown < 2; ++frame) {
    engine::Engine::RunFrame();
    if (labels.empty() || labels.back() != Text(tab->m_currLvLabel)) labels.push_back(Text(tab->m_currLvLabel));
    flown = std::max(flown, static_cast<int>(std::stoi(Text(tab->m_currLvLabel))));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "1", "2"}));
  // The label reaches 2 before the effects need be over; the extra time lets them finish, so the
  // count of flying ones can be checked at 0.
  engine::Engine::RunFor(3);
  EXPECT_EQ(tab->m_currImprLv, 2);
  EXPECT_EQ(tab->m_flying, 0);
  // The show panel's improve pips light up to the new level.
  std::vector<std::string> pips;
  for (const auto& pip : w->m_characterShowPanel->m_improveLvItemList) pips.push_back(pip->spriteName());
  EXPECT_EQ(pips, (std::vector<std::string>{"star_04", "star_04", "improve_lv_point_gray", "improve_lv_point_gray",
                                            "improve_lv_point_gray"}));
}

TEST_F(CreatureLevelsTest, TheSkillColumnShowsItsRowsAndADropRewritesTheOrder) {
  // Two in use and five grow skills above level 5: two unlocked and two locked rows.
  QVCharacterWindow* w = Open(kSecond);
  QVUICharacterSkillPanel* tab = SkillTab(w);
  ASSERT_NE(tab, nullptr);
  // The column shows four rows. With two skills in use, the nearest two of the five grow skills
  // ahead fill it, 202 at level 10 and 203 at 12; those at 15, 16 and 20 aren't shown.
  ASSERT_EQ(tab->m_usingSkillItemList.size(), 4u);
  EXPECT_TRUE(Row(tab, 0)->m_skill && Row(tab, 1)->m_skill);
  EXPECT_EQ(Text(Row(tab, 2)->m_unlockLabel), "Opens at 10");
  EXPECT_EQ(Text(Row(tab, 3)->m_unlockLabel), "Opens at 12");
  EXPECT_EQ(Row(tab, 3)->m_lockSkill->skillId, 203);
  // The window is destroyed directly, without its close button, so that the next one opens on a
  // clean slate for the other creature.
  engine::DestroyImmediate(w->gameObject());

  w = Open(kFirst);
  tab = SkillTab(w);
  ASSERT_EQ(tab->m_usingSkillItemList.size(), 4u);
  // Power × 1.25 truncated, "--" below 1; accuracy and PP.
  struct Face {
    size_t row;
    const char *power, *accuracy, *pp;
    float bar;
  };
  // The bar is PP left over the maximum: 5 of 10 gives 0.5 and 5 of 20 gives 0.25. Skill 102 has a
  // maximum of 0 and must read 0, not the result of a division by zero.
  for (const Face& f : {Face{0, "50", "90%", "5/10", 0.5f}, Face{1, "--", "--", "5/0", 0.0f}, Face{2, "90", "87.5%", "5/20", 0.25f}}) {
    EXPECT_EQ(Text(Row(tab, f.row)->m_face.power), f.power) << f.row;
    EXPECT_EQ(Text(Row(tab, f.row)->m_face.accuracy), f.accuracy) << f.row;
    EXPECT_EQ(Text(Row(tab, f.row)->m_face.pp), f.pp) << f.row;
    EXPECT_FLOAT_EQ(Row(tab, f.row)->m_face.ppBar->value(), f.bar) << f.row;
  }
  // A locked row is not picked up.
  const float lockedY = Row(tab, 3)->transform().localPosition.y;
  const uikit::Vector2 lockedAt = uikit::TouchDriver::ScreenPointOf(Row(tab, 3)->gameObject());
  uikit::TouchDriver::Drag(lockedAt, {lockedAt.x, lockedAt.y + 250});
  EXPECT_EQ(Row(tab, 3)->transform().localPosition.y, lockedY);

  // The third dropped above the first.
  const uikit::Vector2 third = uikit::TouchDriver::ScreenPointOf(Row(tab, 2)->gameObject());
  // Screen y grows upwards, so adding 250 carries the third row above the first. The order goes
  // from 101, 102, 103 to 103, 101, 102; the sideways 30 makes no difference.
  uikit::TouchDriver::Drag(third, {third.x + 30, third.y + 250});
  EXPECT_EQ(tab->m_sortSkillIdList, (std::vector<int32_t>{103, 101, 102}));
  // Dropped below the locked row: back in place, the order written again.
  const uikit::Vector2 first = uikit::TouchDriver::ScreenPointOf(Row(tab, 0)->gameObject());
  uikit::TouchDriver::Drag(first, {first.x, first.y - 400});
  EXPECT_EQ(tab->m_sortSkillIdList, (std::vector<int32_t>{103, 101, 102}));

  // Closing saves the order first.
  Tap(w->m_closeBtn.Get());
  // The window is still waiting for this reply when the close button has been tapped; it is gone
  // only after the answer, which the check below gives 0.2 s.
  ASSERT_TRUE(Replied(1425));
  EXPECT_EQ(Sent<protocol::SwapSkillOrderCS>(1425).back().skillId, (std::vector<int32_t>{103, 101, 102}));
  engine::Engine::RunFor(0.2);
  EXPECT_FALSE(QVCharacterWindow::GetInstance());
  // The server keeps the order in each skill's own field, so the list is sorted by it before the
  // places are compared.
  const auto order = QVCharacterDataMgr::SortSkill(Server(kFirst).skills);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].skillId, 103);
  EXPECT_EQ(order[2].skillId, 102);
}

TEST_F(CreatureLevelsTest, ATeamRowTappedWithAReorderedSkillColumnSavesTheOrderBeforeSwitching) {
  auto& teams = *QVTeamsData::SharedInstance();
  // The team is written as creature ids joined by commas, here "70001,70002", which gives the
  // window two rows to switch between.
  teams.ParseFormationInfo(teams.GetPveTeamInfo(), std::to_string(kFirst) + "," + std::to_string(kSecond));
  QVCharacterWindow* w = QVCharacterWindow::Create(teams.GetPveTeamCardList(), QVCharacterWindow::E_SPRITE);
  engine::Engine::RunFor(0.2);
  ASSERT_NE(w, nullptr);
  std::vector<QVUIChooseCardItem*> rows = w->Entries();
  ASSERT_EQ(rows.size(), 2u);
  QVUICharacterSkillPanel* tab = SkillTab(w);
  ASSERT_NE(tab, nullptr);
  const uikit::Vector2 third = uikit::TouchDriver::ScreenPointOf(Row(tab, 2)->gameObject());
  uikit::TouchDriver::Drag(third, {third.x, third.y + 250});
  ASSERT_EQ(tab->m_sortSkillIdList, (std::vector<int32_t>{103, 101, 102}));

  // The second creature's row: the first creature's order goes out first and no row is chosen meanwhile.
  const size_t before = seen_.size();
  uikit::TouchDriver::Press(rows[1]->gameObject());
  // Until the order has been answered the switch is only pending: neither row is marked and the
  // window still belongs to the first creature, whose id the request must carry.
  EXPECT_FALSE(rows[0]->chooseState);
  EXPECT_FALSE(rows[1]->chooseState);
  EXPECT_EQ(w->m_currCharacterData->GetSerId(), kFirst);
  ASSERT_TRUE(RepliedSince(before, 1425));
  const auto sent = Sent<protocol::SwapSkillOrderCS>(1425);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].cardId, kFirst);
  EXPECT_EQ(sent[0].skillId, (std::vector<int32_t>{103, 101, 102}));
  // Gives the pending switch time to finish after the reply; only then does the second row become
  // the chosen one.
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(rows[1]->chooseState);
  EXPECT_EQ(w->m_currCharacterData->GetSerId(), kSecond);
  EXPECT_EQ(QVCharacterDataMgr::SortSkill(Server(kFirst).skills).front().skillId, 103);
  // The order is saved: another switch sends nothing more.
  uikit::TouchDriver::Press(rows[0]->gameObject());
  engine::Engine::RunFor(0.2);
  // Still the single request from before: a switch saves only when the order on the tab has
  // changed.
  EXPECT_EQ(Sent<protocol::SwapSkillOrderCS>(1425).size(), 1u);
  EXPECT_EQ(w->m_currCharacterData->GetSerId(), kFirst);
}

TEST_F(CreatureLevelsTest, TheSkillBookCountFollowsTheBackpacksChangesButNotARefusal) {
  QVUICharacterSkillPanel* tab = SkillTab(Open(kFirst));
  EXPECT_EQ(tab->m_bookIcon->spriteName(), "110000022");
  EXPECT_EQ(Text(tab->m_bookCountLabel), "x3");
  struct Use {
    int32_t count;
    const char* shown;  // a refusal (more than held) leaves the count
  };
  // Three are held. Using one leaves 2, asking for nine is refused and leaves 2, and using two
  // leaves 0. The steps build on each other, so their order matters.
  for (const Use& use : {Use{1, "x2"}, Use{9, "x2"}, Use{2, "x0"}}) {
    SCOPED_TRACE(use.count);
    protocol::OpenItemMsgCS read;
    read.itemId = kSkillBook;
    read.itemCount = use.count;
    // The same message goes out three times, so each round marks its own place; an earlier reply
    // would otherwise satisfy the wait.
    const size_t from = seen_.size();
    HttpMgr::HttpCmdRequest(7002, read);
    ASSERT_TRUE(RepliedSince(from, 7002));
    engine::Engine::RunFor(0.4);
    EXPECT_EQ(Text(tab->m_bookCountLabel), use.shown);
  }
}

TEST_F(CreatureLevelsTest, ThePreviewButtonHidesTheWindowsAndLoadsTheCreaturesSkillPreview) {
  // The preview's own scene belongs to the battle area; a stand-in marks its load.
  engine::SceneManager::RegisterScene(QVSkillActionReviewMgr::kSceneName,
                                      [] { engine::GameObject::Create("SkillPreviewStage"); });
  QVCharacterWindow* w = Open(kFirst);
  QVUICharacterSkillPanel* tab = SkillTab(w);
  ASSERT_TRUE(tab->m_reviewBtn->activeSelf());
  engine::GameObject* windows = QVUIWindowMgr::SharedInstance()->gameObject();
  Tap(tab->m_reviewBtn.Get());
  EXPECT_FALSE(windows->activeSelf());
  // The species for the preview is handed over in a static field and the map through the battle
  // data, both set before the scene changes.
  ASSERT_TRUE(QVSkillActionReviewMgr::m_staLocalCharacter);
  EXPECT_EQ(QVSkillActionReviewMgr::m_staLocalCharacter->m_name, "Emberkit");
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo);
  EXPECT_EQ(QVBattleDataMgr::SharedInstance()->m_currInstanceInfo->m_mapIdNameList,
            (std::vector<std::string>{"map_01_01"}));
  // The scene isn't switched within the tap; it takes this frame for it to become the active one.
  engine::Engine::RunFrame();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), QVSkillActionReviewMgr::kSceneName);
  EXPECT_NE(engine::GameObject::FindInScene("SkillPreviewStage"), nullptr);
  // The static field outlives this test, so it is emptied here.
  QVSkillActionReviewMgr::m_staLocalCharacter.reset();
}

TEST_F(CreatureLevelsTest, TheStudyBoxListsHeldBooksFirstAndLearningFillsThenReplaces) {
  QVCharacterWindow* w = Open(kFirst);
  QVUICharacterSkillPanel* tab = SkillTab(w);
  Tap(tab->m_studyBtn.Get());
  ASSERT_TRUE(tab->m_studyPanel->activeSelf());
  EXPECT_FALSE(w->m_characterShowPanel->gameObject()->activeSelf());
  std::vector<int32_t> ids;
  for (const auto& e : tab->m_localStudyBoxList) ids.push_back(e.m_info->m_id);
  // 305 and 306 are the skills whose books are in the backpack. The others follow in the order of
  // their ids.
  EXPECT_EQ(ids, (std::vector<int32_t>{305, 306, 301, 302, 303, 304, 307}));
  // Seven entries share four row objects, which are filled anew as the list scrolls. A row object
  // therefore doesn't stand for a fixed skill.
  ASSERT_EQ(tab->m_studyBoxSkillItemList.size(), 4u);

  // Scrolled to the end, the four row objects show the last entries.
  for (int i = 0; i < 6; ++i) {
    // The last row and its place on screen are looked up again for each drag, since scrolling
    // moves the rows and gives them other entries.
    auto* row = tab->m_studyBoxSkillItemList.back()->FindChild("Drag");
    const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(row);
    uikit::TouchDriver::Drag(at, {at.x, at.y + 140});
    engine::Engine::RunFor(0.1);
  }
  std::vector<int32_t> shown;
  for (const auto& h : tab->m_studyBoxSkillItemList) shown.push_back(h->GetComponent<QVUICharacterGrowSkillItem>()->m_skillId);
  EXPECT_NE(std::find(shown.begin(), shown.end(), 307), shown.end());
  EXPECT_EQ(tab->m_studyBoxSkillItemList.size(), 4u);
  // Opened again, it starts from the top.
  Tap(tab->m_closeStudyBtn.Get());
  EXPECT_TRUE(w->m_characterShowPanel->gameObject()->activeSelf());
  Tap(tab->m_studyBtn.Get());
  EXPECT_EQ(tab->m_studyBoxSkillItemList.front()->GetComponent<QVUICharacterGrowSkillItem>()->m_skillId, 305);

  // Three in use: learnt at once, nothing given up.
  Tap(tab->m_studyBoxSkillItemList.front()->Find("Unlocked/StudyBtn"));
  ASSERT_TRUE(Replied(1423));
  // Zero in this field means that no skill is given up, which is possible only while fewer than
  // four are in use.
  EXPECT_EQ(Sent<protocol::CardStudySkillCS>(1423).back().replaceSkillId, 0);
  engine::Engine::RunFor(0.2);
  ASSERT_EQ(QVCharacterDataMgr::SortSkill(Mgr().GetPbCard(kFirst)->skills).size(), 4u);
  ASSERT_TRUE(tab->m_studyPanel->activeSelf()) << "the box opens again";

  // Four in use: the replace panel lists them and asks for a choice.
  auto* studyRow = tab->m_studyBoxSkillItemList.front()->GetComponent<QVUICharacterGrowSkillItem>();
  // Copied at once, because the row object may show another skill by the time the request is
  // checked.
  const int32_t learnt = studyRow->m_skillId;
  Tap(studyRow->m_studyBtn.Get());
  QVUICharacterReplacePanel* replace = tab->m_replaceSkillPanel.Get();
  ASSERT_TRUE(replace->gameObject()->activeSelf());
  EXPECT_EQ(tab->m_replaceUsingSkillItemList.size(), 4u);
  // The compact rows write the table's power as it stands: no power reads "--", a fraction stays.
  std::vector<std::string> powers;
  for (const auto& h : tab->m_replaceUsingSkillItemList)
    powers.push_back(Text(h->GetComponent<QVUICharacterReplaceSkillItem>()->m_face.power));
  // In order these are 101, 102, 103 and the newly learnt 305. The skill tab would show the first
  // as 50, since only there the creature's 1.25 is applied.
  EXPECT_EQ(powers, (std::vector<std::string>{"40", "--", "72.5", "60"}));
  // A row's question button tells what the skill does.
  Tap(tab->m_replaceUsingSkillItemList[2]->FindChild("QuestBtn"));
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  EXPECT_EQ(QVQueryWindow::m_self->m_title->text(), "skill103");
  engine::Engine::RunFor(0.5);  // the dialog scales in
  Tap(QVQueryWindow::m_self->m_oneBtnGo.Get());
  engine::Engine::RunFor(0.5);
  EXPECT_EQ(Text(replace->m_replaceLabel), "Emberkit forgets a skill for skill" + std::to_string(learnt) + "?");
  // With no row chosen, the button only asks for a choice and nothing is sent. The second row,
  // chosen next, is skill 102.
  Tap(replace->m_replaceBtn.Get());
  EXPECT_EQ(Popup(), "Choose a skill to forget.");
  Tap(tab->m_replaceUsingSkillItemList[1].Get());
  Tap(replace->m_replaceBtn.Get());
  ASSERT_TRUE(Replied(1423));
  const auto sent = Sent<protocol::CardStudySkillCS>(1423).back();
  EXPECT_EQ(sent.studySkillId, learnt);
  EXPECT_EQ(sent.replaceSkillId, 102);
  engine::Engine::RunFor(0.2);
  EXPECT_FALSE(replace->gameObject()->activeSelf());

  // The skill given up can be recalled, through the replace panel again.
  Tap(tab->m_closeStudyBtn.Get());
  Tap(tab->m_recallBtn.Get());
  QVCharacterRecallPanel* recall = tab->m_recallSkillPanel.Get();
  ASSERT_TRUE(recall->gameObject()->activeSelf());
  ASSERT_FALSE(recall->m_skillItemList.empty());
  auto* recallRow = recall->m_skillItemList.front()->GetComponent<QVCharacterRecallSkillItem>();
  ASSERT_NE(recallRow, nullptr);
  // Skill 102 was given up a moment ago and now heads the list of those that can be recalled.
  EXPECT_EQ(recallRow->m_skillId, 102);
  Tap(recallRow->m_recallBtn.Get());
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  // The price comes from the skill's own recovery cost in the table, 30 for each skill here.
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Recall it for 30 gold?");
  engine::Engine::RunFor(0.5);  // the dialog scales in
  Tap(QVQueryWindow::m_self->m_twoBtnRightGo.Get());
  engine::Engine::RunFor(0.5);
  // Four skills are in use again, so agreeing to the price doesn't recall at once: the same
  // replace panel has to name the one to give up.
  ASSERT_TRUE(replace->gameObject()->activeSelf());
  Tap(tab->m_replaceUsingSkillItemList[0].Get());
  Tap(replace->m_replaceBtn.Get());
  ASSERT_TRUE(Replied(1423));
  // A recall goes out as the same message as learning, with the recalled skill in the study field.
  EXPECT_EQ(Sent<protocol::CardStudySkillCS>(1423).back().studySkillId, 102);
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(recall->gameObject()->activeSelf()) << "back on the recall panel, rebuilt";
  const auto now = QVCharacterDataMgr::SortSkill(Server(kFirst).skills);
  EXPECT_TRUE(std::any_of(now.begin(), now.end(), [](const protocol::Skill& s) { return s.skillId == 102; }));
}

TEST_F(CreatureLevelsTest, OffersComeOneAfterTheOtherAndDecliningTheLastMovesOn) {
  for (int64_t id : {kFirst, kSecond}) {
    protocol::Card& c = *Mgr().GetPbCard(id);
    // With four in use there is no free place, so each new grow skill becomes an offer to replace
    // one.
    c.skills = {Using(101, 1), Using(102, 2), Using(103, 3), Using(104, 4)};
  }
  // On the server too it has reached the level of the moves it is offered.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
    // Only the first creature is changed on the server, because the second one's offer is declined
    // and never reaches it.
    acc.game.creatures[0].skills = {Using(101, 1), Using(102, 2), Using(103, 3), Using(104, 4)};
    acc.game.creatures[0].level = 12;
  });
  protocol::Card first = *Mgr().GetPbCard(kFirst);
  // From 9 to 12 the first creature passes 202 at 10 and 203 at 12, two offers. The second stops
  // at 10 and gets 202 alone.
  first.level = 12;
  protocol::Card second = *Mgr().GetPbCard(kSecond);
  second.level = 10;
  // Three skills in use: no offer.
  protocol::Card three = first;
  // With one skill taken away there is room, so the same rise in level brings no question.
  three.skills.pop_back();
  EXPECT_FALSE(QVCharacterUnLockSkillData::GetInstance()->IsUnLockSkill(9, three, nullptr));

  auto* check = QVCharacterLevelUpUnlockSkill::CheckAndDoReplaceSkill({{9, first}, {9, second}});
  // The handle turns false when the object is destroyed, so the end of the check can be tested;
  // the plain pointer would dangle by then.
  engine::Handle<engine::GameObject> checkGo(check->gameObject());
  engine::Engine::RunFrame();
  QVCharacterUnLockSkillWindow* wnd = QVCharacterUnLockSkillWindow::GetInstance();
  ASSERT_NE(wnd, nullptr);
  ASSERT_TRUE(wnd->m_currItem);
  EXPECT_EQ(wnd->m_currItem->m_studySkillId, 202);

  // The first offer taken in place of skill 101.
  Tap(wnd->m_currItem->m_confirmBtn.Get());
  EXPECT_EQ(Popup(), "Choose a skill to forget.");
  // Confirming before a row was chosen only showed the popup. The first row is skill 101.
  Tap(wnd->m_currItem->m_rows[0].Get());
  Tap(wnd->m_currItem->m_confirmBtn.Get());
  ASSERT_TRUE(Replied(1423));
  engine::Engine::RunFor(0.2);
  ASSERT_TRUE(wnd->m_currItem);
  EXPECT_EQ(wnd->m_currItem->m_studySkillId, 203);
  EXPECT_EQ(wnd->m_currItem->m_cardInfo.id, kFirst);
  std::vector<int32_t> using_;
  for (const auto& s : QVCharacterDataMgr::SortSkill(wnd->m_currItem->m_cardInfo.skills)) using_.push_back(s.skillId);
  // 202 takes the place 101 had, not the end of the order. The second offer must work from this
  // new list, or it could ask to replace a skill that is already gone.
  EXPECT_EQ(using_, (std::vector<int32_t>{202, 102, 103, 104})) << "the skills in use after the replacement";

  // Declining the last offer closes the window; the second creature's opens next.
  Tap(wnd->m_currItem->m_cancelBtn.Get());
  engine::Engine::RunFor(0.1);
  // Fetched again because the earlier window went with the last offer; the old pointer must not be
  // used from here on.
  wnd = QVCharacterUnLockSkillWindow::GetInstance();
  ASSERT_NE(wnd, nullptr);
  EXPECT_EQ(wnd->m_currItem->m_cardInfo.id, kSecond);
  EXPECT_EQ(wnd->m_currItem->m_studySkillId, 202);
  Tap(wnd->m_currItem->m_cancelBtn.Get());
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(QVCharacterUnLockSkillWindow::GetInstance());
  EXPECT_FALSE(checkGo) << "the check is done";
}

TEST_F(CreatureLevelsTest, AnOfferWindowGoneAnotherWayLetsTheCheckGoOn) {
  protocol::Card first = *Mgr().GetPbCard(kFirst);
  first.skills = {Using(101, 1), Using(102, 2), Using(103, 3), Using(104, 4)};
  first.level = 10;
  // Each entry is the level before and the card after. From 9 to 10 only 202 opens, so each of the
  // two entries brings one window with one offer.
  auto* check = QVCharacterLevelUpUnlockSkill::CheckAndDoReplaceSkill({{9, first}, {9, first}});
  engine::Handle<engine::GameObject> checkGo(check->gameObject());
  engine::Engine::RunFrame();
  ASSERT_NE(QVCharacterUnLockSkillWindow::GetInstance(), nullptr);
  // The window is removed without either button being pressed. The check must notice that it has
  // gone, or it would wait for an answer forever and the second entry would never be shown.
  engine::Destroy(QVCharacterUnLockSkillWindow::GetInstance()->gameObject());
  engine::Engine::RunFor(0.1);
  ASSERT_NE(QVCharacterUnLockSkillWindow::GetInstance(), nullptr) << "the next creature's offers";
  engine::Destroy(QVCharacterUnLockSkillWindow::GetInstance()->gameObject());
  engine::Engine::RunFor(0.1);
  EXPECT_FALSE(checkGo);
}

// The level-up window shows each stat at the new level and its rise over the
// level before, worked by the stat formula at rates of 1.
TEST_F(CreatureLevelsTest, TheLevelUpWindowShowsEachStatAndItsRiseOverTheLevelBefore) {
  uikit::Localization::Set("test", {{"BATTLE_TIP_010", "{0} grew a level!"}});
  uikit::Localization::set_language("test");
  auto& q = table_->m_upgradeAblityList.emplace_back();
  q.m_qualityLv = 1;
  q.m_hp = q.m_phyDmg = q.m_phyDef = q.m_specialDmg = q.m_specialDef = q.m_speed = 1.0f;
  table_->m_starUpgradeAbilityList.emplace_back().m_id = 1;
  // The list also holds the foods, so the row is found by its id. Defence, special attack and
  // special defence stay unset and show what a stat without a base value reads.
  for (auto& row : table_->m_characterList)
    if (row.m_id == kSpecies) {
      row.m_abilityInfo->m_physicalDmg = 100;
      row.m_abilityInfo->m_speed = 300;
    }
  // The table is handed over again after the new rows and stats were added, before the window
  // reads it.
  UseTable(table_);
  protocol::Card card;
  card.id = 1;
  card.cardId = kSpecies;
  card.level = 16;
  card.quality = 1;
  card.star = 1;
  engine::GameObject* go = QVCharacterLevelUpWindow::Create(card);
  ASSERT_NE(go, nullptr);
  auto* w = go->GetComponent<QVCharacterLevelUpWindow>();
  ASSERT_NE(w, nullptr);
  // HP, attack, defence, special attack, special defence, speed.
  const char* values[6] = {"36", "21", "5", "5", "5", "53"};
  // Attack and speed agree with base times level over 100, plus 5: 100 at level 16 gives 21
  // against 20 at level 15, and 300 gives 53 against 50. A base of zero leaves the bare 5 and no
  // rise. HP follows a different sum.
  const char* rises[6] = {"+1", "+1", "+0", "+0", "+0", "+3"};
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(w->m_valueLabels[i] && w->m_addLabels[i]) << i;
    EXPECT_EQ(w->m_valueLabels[i]->text(), values[i]) << i;
    EXPECT_EQ(w->m_addLabels[i]->text(), rises[i]) << i;
  }
  EXPECT_EQ(w->m_titleLabel->text(), "Emberkit grew a level!");
  // The fixture's TearDown looks after the detail and unlock windows, so this one is destroyed
  // here.
  engine::DestroyImmediate(go);
}

}  // namespace

