// The creature detail window against the dev server on loopback: the team
// column driven by touches (taps, drags), the recover button, the follow
// check, the star-up tab and closing, replies through the client's own
// framing, delays on the virtual clock.

#include "client/creatures/growth/qv_character_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_avatar_roation.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_test_bundles.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/creatures_test_support.h"
#include "client/creatures/growth/qv_character_show_panel.h"
#include "client/creatures/screens/qv_rename_window.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/creatures/growth/qv_tianzi_panel.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/creatures/growth/qv_ui_character_use_exp_panel.h"
#include "client/creatures/screens/qv_ui_choose_card_item.h"
#include "client/player/qv_player_data_routes.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/fake_providers.h"
#include "testkit/poll.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

// Runs the window from tap to server and back. The fixture fills the client's tables, starts the
// dev server with one account holding a team of two, logs in and opens the window; the tests then
// tap, wait for the reply id in seen_, and compare labels, client records and the request bodies
// the server got. Client and server each hold their own counters, backpack and prices, so a test
// sets both sides where they must agree. Time moves only when a test runs frames or polls for a
// reply, which lets it look at the state before and after a delay.
constexpr const char* kAccount = "quenra";
// The team's two creatures, in this order at places 1 and 2; many expectations depend on which
// comes first.
constexpr int64_t kFirst = 70001;
constexpr int64_t kSecond = 70002;
constexpr int32_t kSpecies = 1001;
// The cost of every star step in the fixture's table, and also an item for a creature to hold.
constexpr int32_t kStone = 40100;
constexpr int32_t kSkill = 101;

// Logs in afresh for each test, so a test may change the account, the tables and the client's
// records freely.
class CharacterWindowTest : public CreaturesTest {
 protected:
  testkit::FakeItemView itemView_;  // the item records the slots read
  void SetUp() override {
    CreaturesTest::SetUp();
    // These are process-wide, so what an earlier test left in them is dropped before anything new
    // is registered.
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVVipLocalDataMgr::ResetForTests();
    QVCharacterRecoverData::GetInstance()->ClearRecoverData();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    // Popup and label expectations compare against these texts, so changing one here means
    // changing the tests that quote it.
    uikit::Localization::Set("test", {{"PET_STATE_MAX", "Your team is already in top form."},
                                      {"STAR_LV_UP", "A new star!"},
                                      {"GOLD_NOT_ENOUGH", "Not enough gold."},
                                      {"EQ_IMPROVE_NONE", "Nothing to improve."},
                                      {"CHARACTER_IS_TOP_LV", "Already at the top level."},
                                      {"LEVEL", "Lv.{0}"},
                                      {"EXPEND_RECOVER_PET", "Heal all for {0}?"}});
    uikit::Localization::set_language("test");
    auto& t = UseTable();
    table_ = &t;
    auto& s = AddSpecies(t, kSpecies);
    s.m_name = "Emberkit";
    s.m_abilityInfo.emplace();
    s.m_abilityInfo->m_hp = 50;
    // Links the species to the star condition row below, which carries the same id.
    s.m_starCond = 9;
    auto& cond = t.m_starCondList.emplace_back();
    cond.m_conditionId = 9;
    // Six steps lead from star 1 to star 7, which the tests treat as the top. Each step costs five
    // stones and no gold until a test sets some.
    for (int step = 0; step < 6; ++step) {
      auto& e = cond.m_starItemList.emplace_back();
      e.m_itemList.emplace_back().m_itemId = kStone;
      e.m_itemList.back().m_amount = 5;
    }
    auto skills = std::make_shared<LocalDataProto::QVLocalSkillList>();
    auto& skill = skills->m_activeSkillList.emplace_back();
    skill.m_id = kSkill;
    // The full pp. The cards below start with 2, so a recovery is seen as 2 becoming 10.
    skill.m_ppVal = 10;
    QVSkillDataMgr::SharedInstance()->UseTables(skills, std::make_shared<LocalDataProto::QVCharacterProfile>());
    QVCharacterDataMgr::Install();
    // Any item id gets a row, but it is one shared row whose id is rewritten: a pointer kept from
    // an earlier call shows the id asked for last.
    itemView_.itemInfo = [this](int32_t id) -> const LocalDataProto::QVLocalItemInfo* {
      stoneRow_.m_id = id;
      return &stoneRow_;
    };
    qvui::RegisterLayoutKinds();
    MakeWindowStack();
    // From here on seen_ collects the reply ids that Replied and RepliedSince look for.
    RouteAndRecordReplies(this, seen_);

    // Done before the server starts, so the login already meets this account.
    dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
      acc.game.creatures = {MakeCard(kFirst, kSpecies, 5), MakeCard(kSecond, kSpecies, 3)};
      for (protocol::Card& c : acc.game.creatures) {
        protocol::Skill& s = c.skills.emplace_back();
        s.skillId = kSkill;
        s.pp = 2;
        s.using_ = true;
        s.order = 1;
      }
      protocol::Formation team;
      team.type = 1;
      // Six places, comma separated, with 0 for an empty one. The saved order is later compared in
      // this same form.
      team.info = std::to_string(kFirst) + "," + std::to_string(kSecond) + ",0,0,0,0";
      acc.game.formations = {team};
      // The same five free recoveries and prices 30 and 60 go into the client's VIP rows at the
      // end of SetUp; with different figures the dialog and the server would disagree.
      acc.game.freeRecoveries = 5;
      acc.game.recoverPrices = {30, 60};
    });
    // The server prices growth by the rows this client shows.
    dev_.UseSpeciesTable(Mgr().TableRoot());
    // A failed ASSERT in SetUp skips the test's body, so no test runs without a server and a
    // login.
    ASSERT_TRUE(dev_.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev_, kAccount, "not-a-real-pw-2"));
    // Brings the account's creatures and team to the client; the team count of 2 proves that they
    // arrived.
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
    ASSERT_EQ(Teams().GetPveTeamHeroAmount(), 2);
    // Has to follow the login, because the row is filed under the player's VIP level.
    UseVipRows(5, 2, {30, 60});
  }
  void TearDown() override {
    // The window goes first, while the managers it uses still have their state.
    if (QVCharacterWindow::GetInstance()) engine::DestroyImmediate(QVCharacterWindow::GetInstance()->gameObject());
    // The callback captures this fixture, so it must not outlive it.
    itemView_.itemInfo = nullptr;
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVVipLocalDataMgr::ResetForTests();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    QVSkillDataMgr::ResetForTests();
    uikit::Localization::Reset();
    CreaturesTest::TearDown();
  }

  // Free and bought recoveries for the player's VIP level, and the prices of the bought ones.
  static void UseVipRows(int32_t free, int32_t bought, const std::vector<int32_t>& prices) {
    QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
    vip->m_vipExpDataList.clear();
    auto& level = vip->m_vipExpDataList.emplace_back();
    level.m_vipLv = QVPlayer::sharedInstance()->GetVipLv();
    // The level row points to the privilege row by this id, so the two must match.
    level.m_vipPrivilegeId = 3;
    vip->m_vipPrivilegeDataList.clear();
    auto& row = vip->m_vipPrivilegeDataList.emplace_back();
    row.m_privilegeId = 3;
    row.m_vxRecoveryTimes = free;
    row.m_vxExtraRecoveryTimes = bought;
    vip->m_vipTimeToPriceList.clear();
    for (size_t i = 0; i < prices.size(); ++i) {
      auto& p = vip->m_vipTimeToPriceList.emplace_back();
      // Counted from 1: with prices 30 and 60 the first bought recovery costs 30 and the second
      // 60.
      p.m_actionTimes = static_cast<int32_t>(i + 1);
      p.m_vxExtendRecoveryPrice = prices[i];
    }
  }

  // Takes its starting place when it is called, so a reply that came earlier does not count. Call
  // it right after the request; if frames run in between, note seen_.size() first and use
  // RepliedSince.
  bool Replied(int32_t id) { return RepliedSince(seen_.size(), id); }
  // From a place in `seen_` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) { return testkit::RepliedSince(seen_, from, id); }
  // The bodies of the requests with this id the server got so far.
  std::vector<std::string> Sent(int32_t id) { return testkit::RequestBodies(dev_, id); }
  template <class T>
  T LastSent(int32_t id) {
    return LastRequest<T>(dev_, id);
  }
  // Runs 0.2 s so that the steps the window puts off while opening are done before a test looks at
  // it.
  QVCharacterWindow* OpenTeam() {
    QVCharacterWindow* w = QVCharacterWindow::Create(Teams().GetPveTeamCardList(), QVCharacterWindow::E_SPRITE);
    engine::Engine::RunFor(0.2);
    return w;
  }
  static engine::GameObject* Tap(engine::GameObject* go) { return uikit::TouchDriver::Press(go); }
  // Empty when there is no popup, so a comparison simply fails instead of reading a null label.
  static std::string Popup() {
    return QVPopupWindow::m_self && QVPopupWindow::m_self->m_contentLabel ? QVPopupWindow::m_self->m_contentLabel->text()
                                                                          : std::string();
  }
  static bool WindowOpen() { return QVUIWindowMgr::SharedInstance()->_IsExist(53); }

  // In the same process as the client, so tests can edit its account, script refusals and read the
  // requests it got.
  testkit::DevServer dev_;
  std::vector<int32_t> seen_;
  // Not owned: it points at the table UseTable returned, so a test can change costs in place after
  // SetUp.
  LocalDataProto::QVLocalCharacterList* table_ = nullptr;
  LocalDataProto::QVLocalItemInfo stoneRow_;
  engine::LogCapture quiet_;
};

TEST_F(CharacterWindowTest, ADraggedTeamIsSavedWithTheFollowerAndClosesOnTheReply) {
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  std::vector<QVUIChooseCardItem*> rows = w->Entries();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->gameObject()->name(), "0");
  EXPECT_EQ(rows[0]->transform().localPosition.y, 0.0f);
  // Rows hang 85 units apart, growing downwards: 0, then -85.
  EXPECT_EQ(rows[1]->transform().localPosition.y, -85.0f);
  EXPECT_TRUE(rows[0]->chooseState);
  EXPECT_FALSE(rows[1]->chooseState);
  EXPECT_EQ(w->m_currCharacterData->GetSerId(), kFirst);
  // "HP:" current "/" maximum.
  EXPECT_EQ(rows[0]->m_progressLabel->text(), "HP:0/" + std::to_string(Mgr().GetCharacterAbility(kFirst).m_hp));

  // A tap on the second row shows its creature.
  Tap(rows[1]->gameObject());
  EXPECT_EQ(w->m_currCharacterData->GetSerId(), kSecond);
  EXPECT_TRUE(rows[1]->chooseState);
  EXPECT_FALSE(rows[0]->chooseState);

  // Dragged above the first (sideways too: it moves up and down only).
  const uikit::Vector2 from = uikit::TouchDriver::ScreenPointOf(rows[1]->gameObject());
  // Up by 130, more than one row's spacing, so the second row ends clearly above the first.
  uikit::TouchDriver::Drag(from, {from.x + 40, from.y + 130});
  EXPECT_EQ(rows[1]->transform().localPosition.x, 0.0f);
  // The rows settle into their new places on the next frame, not during the drag itself.
  engine::Engine::RunFrame();
  EXPECT_EQ(rows[1]->transform().localPosition.y, 0.0f);
  EXPECT_EQ(rows[0]->transform().localPosition.y, -85.0f);
  // The new order is only cached so far; m_heroList takes it once the server has answered, as the
  // end of the test checks.
  EXPECT_EQ(Teams().GetPveTeamInfo().m_cacheList.at(1), kSecond);

  Tap(w->m_closeBtn.Get());
  EXPECT_TRUE(WindowOpen()) << "waits for the saved order";
  ASSERT_TRUE(Replied(1502));
  // The window closes on the frame after the reply.
  engine::Engine::RunFrame();
  EXPECT_FALSE(WindowOpen());
  const auto save = LastSent<protocol::UpdateFormationCS>(1502);
  ASSERT_EQ(save.formations.size(), 1u);
  EXPECT_EQ(save.formations[0].type, 1);
  // Only the two filled places are exchanged; the empty ones keep their zeros.
  EXPECT_EQ(save.formations[0].info, std::to_string(kSecond) + "," + std::to_string(kFirst) + ",0,0,0,0");
  ASSERT_EQ(Sent(2008).size(), 1u);
  // No creature was checked as follower, and closing says so with a 0.
  EXPECT_EQ(LastSent<protocol::ChangeFollowingPetCS>(2008).cardId, 0);
  EXPECT_EQ(Teams().GetPveTeamInfo().m_heroList.at(1), kSecond);
}

TEST_F(CharacterWindowTest, AnUnchangedTeamClosesAtOnceAndSendsTheFollower) {
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  // The follow check marks the shown creature; the rows keep one follower.
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  ASSERT_NE(show, nullptr);
  Tap(show->m_checkPetFollowBtn.Get());
  EXPECT_TRUE(show->m_followPet);
  EXPECT_TRUE(w->Entries()[0]->m_followPet);
  EXPECT_FALSE(w->Entries()[1]->m_followPet);

  Tap(w->m_closeBtn.Get());
  // With the order unchanged there is no save to wait for, so the window is gone within the tap.
  EXPECT_FALSE(WindowOpen());
  ASSERT_TRUE(Replied(2008));
  // Looked at after the follower's reply, when a save sent by the same tap would have reached the
  // server too.
  EXPECT_TRUE(Sent(1502).empty());
  EXPECT_EQ(LastSent<protocol::ChangeFollowingPetCS>(2008).cardId, kFirst);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetPetFollowSerdId(), std::vector<int64_t>{kFirst});
  // Read from the server's account, so this proves that the choice was stored there and not just
  // on the client.
  const auto server = dev_.Account(kAccount)->game.creatures;
  EXPECT_TRUE(server[0].following);
  EXPECT_FALSE(server[1].following);
}

TEST_F(CharacterWindowTest, EntriesAreSavedInTheirVerticalOrderEvenWhenOffTheirPlace) {
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  std::vector<QVUIChooseCardItem*> rows = w->Entries();
  // Set directly, without a drag, so nothing moves the rows back to their places before the close.
  // Since -84 is above -90, the second creature must be saved first although it is still second in
  // Entries().
  rows[0]->transform().localPosition.y = -90.0f;  // a little below the second's place
  rows[1]->transform().localPosition.y = -84.0f;
  Tap(w->m_closeBtn.Get());
  ASSERT_TRUE(Replied(1502));
  EXPECT_EQ(LastSent<protocol::UpdateFormationCS>(1502).formations[0].info,
            std::to_string(kSecond) + "," + std::to_string(kFirst) + ",0,0,0,0");
}

TEST_F(CharacterWindowTest, RecoveriesFreeThenBoughtAndAFullTeamSendsNothing) {
  for (int64_t id : {kFirst, kSecond}) {
    // The client's own record is changed in place; the server's card is left alone.
    auto card = Mgr().GetPbCard(id);
    card->hp = 3;
    card->buff.resize(1);
    card->buff[0].buffId = 3001;
  }
  // Two of the five free ones are used on the client and, below, on the server; hence the label
  // 3/5.
  QVCharacterRecoverData::GetInstance()->m_useRecoverTimes = 2;
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.game.resumeTimes = 2; });
  // The recovery's sound, in the data folder.
  struct Bundles : qvtest::BundleFolders {
    using BundleFolders::WriteBundle;
  };
  // A random name keeps test runs that overlap from sharing a folder.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("qv-recover-" + std::to_string(std::random_device{}()));
  Bundles::WriteBundle(data / "AssetBundles/Sounds/SoundEffect/UI/VX_Audio_VxRecover.assetbundle",
                       {{"VX_Audio_VxRecover", "bytes", engine::AudioClip::MakeWav(1)}});
  // Set before the window is used, so that the sound is looked up in this folder.
  QVAppManager::mStaDataPath = data.string();
  QVSoundMgr* sound = QVSoundMgr::CreateSoundObject();
  engine::Engine::RunFrame();
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_recoverLabel->text(), "3/5");

  // A free one: no dialog, the team healed, the counter read again.
  Tap(w->m_recoverSpriteBtn.Get());
  ASSERT_TRUE(Replied(1422));
  // A few frames for what follows the reply: the rows redraw and the counter is read again.
  engine::Engine::RunFor(0.05);
  EXPECT_FALSE(QVQueryWindow::m_self && QVQueryWindow::m_self->gameObject()->activeInHierarchy());
  // Both creatures are of one species and are expected to reach the same maximum, although their
  // levels are 5 and 3.
  const int32_t maxHp = Mgr().GetCharacterAbility(kFirst).m_hp;
  for (int64_t id : {kFirst, kSecond}) {
    EXPECT_EQ(Mgr().GetPbCard(id)->hp, maxHp);
    EXPECT_TRUE(Mgr().GetPbCard(id)->buff.empty());
    EXPECT_EQ(Mgr().GetPbCard(id)->skills[0].pp, 10);
  }
  // Three of five are used now.
  EXPECT_EQ(w->m_recoverLabel->text(), "2/5");
  EXPECT_EQ(w->Entries()[0]->m_progressLabel->text(), "HP:" + std::to_string(maxHp) + "/" + std::to_string(maxHp));
  // Exactly one sound for the whole team, not one per creature.
  ASSERT_EQ(sound->m_uiAudioSource->oneShots().size(), 1u);
  EXPECT_EQ(sound->m_uiAudioSource->oneShots()[0]->name(), "VX_Audio_VxRecover");

  // A full team: the popup and nothing sent.
  const size_t before = Sent(1422).size();
  Tap(w->m_recoverSpriteBtn.Get());
  EXPECT_EQ(Popup(), "Your team is already in top form.");
  EXPECT_EQ(Sent(1422).size(), before);

  // All free ones used: the dialog quotes the next bought one (used - free + 1 = 2nd).
  Mgr().GetPbCard(kFirst)->hp = 1;
  QVCharacterRecoverData::GetInstance()->m_useRecoverTimes = 6;
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.game.resumeTimes = 6; });
  Tap(w->m_recoverSpriteBtn.Get());
  // The tap only asks; nothing goes out until the dialog is answered.
  EXPECT_EQ(Sent(1422).size(), before);
  EXPECT_EQ(w->expendCrystalCount, 60);
  ASSERT_NE(QVQueryWindow::m_self, nullptr);
  EXPECT_EQ(QVQueryWindow::m_self->m_content->text(), "Heal all for 60?");
  engine::DestroyImmediate(sound->gameObject());
  // The path is cleared before the folder is removed, so nothing later looks for bundles there.
  QVAppManager::mStaDataPath.clear();
  std::filesystem::remove_all(data);
}

TEST_F(CharacterWindowTest, AFreeRecoveryIgnoresAnEarlierQuoteAndNoPriceRowOffersNothing) {
  Mgr().GetPbCard(kFirst)->hp = 1;
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  // With no crystal, a leftover quote of 60 could not be paid; the reply to 1422 shows that the
  // quote was not applied to a free recovery.
  QVPlayer::sharedInstance()->SetCrystal(0);
  w->expendCrystalCount = 60;  // quoted before the day's counter came back
  Tap(w->m_recoverSpriteBtn.Get());
  ASSERT_TRUE(Replied(1422));

  // Past the price rows: no dialog, nothing sent.
  UseVipRows(5, 9, {30});
  QVCharacterRecoverData::GetInstance()->m_useRecoverTimes = 6;
  Mgr().GetPbCard(kFirst)->hp = 1;
  const size_t before = Sent(1422).size();
  // Cleared so that a quote made by the next tap would show.
  w->expendCrystalCount = 0;
  Tap(w->m_recoverSpriteBtn.Get());
  EXPECT_EQ(w->expendCrystalCount, 0);
  EXPECT_EQ(Sent(1422).size(), before);
}

TEST_F(CharacterWindowTest, StarUpThroughTheServerRedrawsAfterTheEffect) {
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
    // One below the top, so a single step reaches star 7 and the case with no next star.
    acc.game.creatures[0].star = 6;
    acc.game.backpack.push_back(testkit::DevItem(kStone, 5));
  });
  // The star was changed after SetUp's login, so the client has to fetch the creatures again.
  HttpMgr::HttpCmdRequest(1005, 0);
  ASSERT_TRUE(Replied(1005));
  // The tab reads what the client's backpack holds.
  QVItemDataMgr::SharedInstance()->ReplacePbItemList({testkit::DevItem(kStone, 3)});
  // Writing itemCount through this entry changes the client's backpack without any event, which
  // lets the test see what causes a cell to redraw.
  QVItemDataMgr::Entry stones = QVItemDataMgr::SharedInstance()->GetPbItemInfo(kStone);
  ASSERT_TRUE(stones);
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  QVUICharacterBreakPanel* tab = w->m_breakPanel.Get() ? dynamic_cast<QVUICharacterBreakPanel*>(w->m_breakPanel.Get()) : nullptr;
  ASSERT_NE(tab, nullptr);
  Tap(w->m_breakToggle.Get());
  EXPECT_EQ(tab->m_currStarNode->gameObject()->childCount(), 6u);
  EXPECT_EQ(tab->m_nextStarNode->gameObject()->childCount(), 7u);
  ASSERT_EQ(tab->m_matSlotList.size(), 1u);
  EXPECT_EQ(tab->m_matSlotList[0]->m_nameLabel->text(), "[ff0000]3[-][fffed0]/5[-]");
  // The six stats now and at the next star.
  ASSERT_EQ(tab->m_attrItemList.size(), 6u);
  EXPECT_EQ(tab->m_abilityNode->gameObject()->childCount(), 6u);

  // A forged stone refreshes the cell; another item's forging does not.
  stones->itemCount = 4;
  // The count is already 4, yet the cell keeps showing 3 because the event names another item.
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_COMPOUND_SUCC, kStone + 1);
  EXPECT_EQ(tab->m_matSlotList[0]->m_nameLabel->text(), "[ff0000]3[-][fffed0]/5[-]");
  events::Messenger::Broadcast<int32_t>(QVMacro::CST_COMPOUND_SUCC, kStone);
  EXPECT_EQ(tab->m_matSlotList[0]->m_nameLabel->text(), "[ff0000]4[-][fffed0]/5[-]");
  std::vector<int64_t> asked;
  using CardPtr = std::shared_ptr<protocol::Card>;
  // The address of asked serves as the listener's key, so the same address is needed to remove it.
  events::Messenger::AddListener<CardPtr>(QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT, &asked,
                                          [&](const CardPtr& c) { asked.push_back(c ? c->id : 0); });
  QVUIBreakMatSlot::SetlChooseCardItemRed();
  events::Messenger::RemoveListener<CardPtr>(QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT, &asked);
  EXPECT_EQ(asked, (std::vector<int64_t>{kFirst, kSecond})) << "every row of the team column";

  // Enough for the step now; the tab works from the client's count.
  stones->itemCount = 5;
  Tap(tab->m_upgradeStarBtn.Get());
  ASSERT_TRUE(Replied(1405));
  engine::GameObject* avatarRoot = w->m_characterShowPanel->m_avatarRoot.Get();
  ASSERT_EQ(avatarRoot->childCount(), 1u) << "the star-up effect";
  EXPECT_EQ(tab->m_currStarNode->gameObject()->childCount(), 6u) << "the redraw waits 0.3 s";
  // Just past the 0.3 s delay, and well before the effect ends.
  engine::Engine::RunFor(0.35);
  EXPECT_EQ(w->m_currCharacterData->GetStarLv(), 7);
  EXPECT_EQ(tab->m_currStarNode->gameObject()->childCount(), 7u);
  // At the top star the next row repeats the current one.
  EXPECT_EQ(tab->m_nextStarNode->gameObject()->childCount(), 7u);
  EXPECT_TRUE(tab->m_expendNull->activeSelf());
  EXPECT_TRUE(tab->m_attrItemList.empty()) << "no next star to compare with";
  engine::Engine::RunFor(3.0);
  EXPECT_EQ(avatarRoot->childCount(), 0u) << "the effect is gone after 3 s";
  // The server took its own five stones, whatever the client's cell had shown.
  EXPECT_EQ(dev_.Account(kAccount)->game.Count(kStone), 0);

  // At the top star: the popup and nothing sent.
  const size_t before = Sent(1405).size();
  Tap(tab->m_upgradeStarBtn.Get());
  // This text belongs to STAR_LV_UP, the key shown for a creature at the top star.
  EXPECT_EQ(Popup(), "A new star!");
  EXPECT_EQ(Sent(1405).size(), before);
}

TEST_F(CharacterWindowTest, StarRowsCountMegaStarsAboveSixAndCostsAreRedWhenShort) {
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  auto* tab = dynamic_cast<QVUICharacterBreakPanel*>(w->m_breakPanel.Get());
  ASSERT_NE(tab, nullptr);
  Tap(w->m_breakToggle.Get());
  // The item, the card and the species are each copied, so the cases below can change stars and
  // the mega flag without touching the window's creature or the shared table.
  auto item = std::make_shared<QVUICharacterBaseItem>(*w->m_currCharacterData);
  item->m_pbCharacter = std::make_shared<protocol::Card>(*item->m_pbCharacter);
  ASSERT_NE(item->m_localCharacter, nullptr);
  LocalDataProto::QVLocalCharacterInfo species = *item->m_localCharacter;
  item->m_localCharacter = &species;
  struct Case {
    bool mega;
    int32_t star;
    size_t now, next;
    bool top;
  };
  // A mega creature shows its stars less six: 6 gives 0, 9 gives 3 and 13 gives 7, the top. An
  // ordinary one shows them as they are and is at the top with 7.
  for (const Case& c : {Case{false, 6, 6, 7, false}, Case{false, 7, 7, 7, true}, Case{true, 6, 0, 1, false},
                        Case{true, 9, 3, 4, false}, Case{true, 13, 7, 7, true}}) {
    species.m_isMega = c.mega ? 1 : 0;
    item->m_pbCharacter->star = c.star;
    tab->Show(item);
    EXPECT_EQ(tab->m_currStarNode->gameObject()->childCount(), c.now) << c.mega << " " << c.star;
    EXPECT_EQ(tab->m_nextStarNode->gameObject()->childCount(), c.next) << c.mega << " " << c.star;
    EXPECT_EQ(tab->m_expendNull->activeSelf(), c.top) << c.mega << " " << c.star;
  }

  // Stones show owned over needed; gold and crystal show the price alone, red when the purse is short.
  QVPlayer::sharedInstance()->SetGold(999);
  QVPlayer::sharedInstance()->SetCrystal(50);
  struct Cost {
    int32_t item, owned, need;
    std::string text;
  };
  // The owned count for gold and crystal is passed as 0 and has no effect, since those two are
  // compared with the purse.
  for (const Cost& c : {Cost{kStone, 3, 5, "[ff0000]3[-][fffed0]/5[-]"}, Cost{kStone, 5, 5, "[fffed0]5/5[-]"},
                        Cost{100000001, 0, 1000, "[ff0000]1000[-]"}, Cost{100000001, 0, 999, "[fffed0]999[-]"},
                        Cost{100000002, 0, 50, "[fffed0]50[-]"}, Cost{100000002, 0, 51, "[ff0000]51[-]"}})
    EXPECT_EQ(QVUIBreakMatSlot::AmountText(c.item, c.owned, c.need), c.text) << c.item << " " << c.need;
}

TEST_F(CharacterWindowTest, TheShowPanelDrawsIntoItsTextureAndEquipsAllItCan) {
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  ASSERT_NE(show, nullptr);
  ASSERT_TRUE(show->m_camera->targetTexture);
  EXPECT_EQ(show->m_camera->targetTexture->width, 406);
  EXPECT_EQ(show->m_camera->targetTexture->height, 398);
  EXPECT_EQ(show->m_camera->targetTexture->depth, 32);
  // The panel displays the very texture its camera draws into.
  EXPECT_EQ(show->m_characterTextrue->renderTexture, show->m_camera->targetTexture);
  EXPECT_EQ(show->m_lvLabel->text(), "Lv.5");

  // No held item: both add buttons. One at place 2: on the right, the left add button stays.
  EXPECT_TRUE(show->m_leftTakeBtn->activeSelf());
  EXPECT_TRUE(show->m_rightTakeBtn->activeSelf());
  protocol::Equipment held;
  held.itemId = kStone;
  held.pos = 2;
  w->m_currCharacterData->m_pbCharacter->equipments = {held};
  // Showing the same creature again makes the panel read the changed equipment.
  w->Show(w->m_currCharacterData);
  EXPECT_TRUE(show->m_leftTakeBtn->activeSelf());
  EXPECT_FALSE(show->m_rightTakeBtn->activeSelf());
  EXPECT_TRUE(show->m_rightItemSlot->gameObject()->activeSelf());
  // The slot reports the held item's id here.
  EXPECT_EQ(show->m_rightItemSlot->GetItemSerId(), kStone);
  // Emptied again, so that the equipment slots filled further down belong to places with nothing
  // worn.
  w->m_currCharacterData->m_pbCharacter->equipments.clear();

  // A drag of dx over the model turns it by -dx about its vertical axis.
  engine::GameObject* model = engine::GameObject::Create("Model", show->m_avatarRoot.Get());
  show->m_avatar = model;
  auto* turn = show->m_avatarCollider->GetComponent<QVAvatarRoation>();
  ASSERT_NE(turn, nullptr);
  turn->m_avatar = model;
  const uikit::Vector2 at = uikit::TouchDriver::ScreenPointOf(show->m_avatarCollider.Get());
  uikit::TouchDriver::Drag(at, {at.x + 30, at.y});
  // The turn is -30 degrees, which Euler angles report as 330.
  EXPECT_NEAR(model->transform().localRotation.eulerAngles().y, 330.0f, 0.01f);

  // Two places need the same item and one is owned: the first gets it, the second 0.
  constexpr int32_t kArmour = 50200;
  QVItemDataMgr::SharedInstance()->ReplacePbItemList({testkit::DevItem(kArmour, 1)});
  auto card = w->m_currCharacterData->m_pbCharacter;
  // Filled by hand with one item for both places, so that two slots compete for the single piece
  // in the backpack.
  show->m_equipmentSlotList[0]->Show(kArmour, card, 1);
  show->m_equipmentSlotList[1]->Show(kArmour, card, 2);
  ASSERT_EQ(show->m_equipmentSlotList[0]->GetState(), QVCharacterEquipmentSlot::E_CAN_EQUIP);
  show->DoEquipAll();
  // Only the request matters here, so the test waits until the server has it and not for an
  // answer.
  ASSERT_TRUE(testkit::PollUntil([&] {
    engine::Engine::RunFrame();
    return !Sent(1412).empty();
  }));
  const auto put = LastSent<protocol::PutOnEquipmentsCS>(1412);
  EXPECT_EQ(put.cardId, kFirst);
  // Six places in order, with 0 where nothing is put on.
  EXPECT_EQ(put.info, std::to_string(kArmour) + ",0,0,0,0,0");
}

TEST_F(CharacterWindowTest, ImproveAllCostsTheWornEquipmentAndRaisesItOnceThroughTheServer) {
  constexpr int32_t kArmour = 50200;
  auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
  auto& armour = items->m_itemList.emplace_back();
  armour.m_id = kArmour;
  armour.m_qulity = 1;
  auto& smith = items->m_blackSmithImproveInfoList.emplace_back();
  // The smith's level sets the top improvement level, 3 here, and names the condition that holds
  // the prices.
  smith.m_buidingLv = 1;
  smith.m_maxImproveLv = 3;
  smith.m_condIdList = {11};
  auto& cond = items->m_equipmentImproveCondList.emplace_back();
  cond.m_improveCondId = 11;
  // One price per level: 200 for the first, 400 for the second and 800 for the third.
  for (int32_t gold : {200, 400, 800}) cond.m_lvInfoList.emplace_back().m_goldCost = gold;
  // The tables are shared, not copied, so the later change of the top level through items reaches
  // the client.
  QVConfigTables::Instance().items = items;
  // The server prices it by the same rows.
  testkit::DevCreatureTables tables = dev_.creatureTables();
  tables.items = items;
  dev_.SetCreatureTables(tables);
  int32_t gold = 0;
  dev_.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
    gold = acc.game.gold;
    // The first piece keeps level 0 and the second is at 3, the top. Only the first can be
    // improved.
    protocol::Equipment low, top;
    low.itemId = top.itemId = kArmour;
    low.pos = 1;
    top.pos = 2;
    top.strengthenLevel = 3;
    acc.game.creatures[0].equipments = {low, top};
  });
  HttpMgr::HttpCmdRequest(1005, 0);
  ASSERT_TRUE(Replied(1005));
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  auto card = w->m_currCharacterData->m_pbCharacter;
  show->m_equipmentSlotList[0]->Show(kArmour, card, 1);
  show->m_equipmentSlotList[1]->Show(kArmour, card, 2);

  // Only the one below the top level is costed: gold 200, no ore slot.
  show->DoImproveAll();
  ASSERT_TRUE(show->m_improveAllConfirmPanel->activeSelf());
  // From level 0 to level 1 costs the first price; the piece at the top adds nothing.
  EXPECT_EQ(show->m_currGoldCost, 200);
  EXPECT_EQ(show->m_currOreCost, 0);
  EXPECT_EQ(show->m_improveAllSlotList.size(), 1u);
  // Short of gold: the popup, nothing sent, the confirmation stays.
  QVPlayer::sharedInstance()->SetGold(199);
  Tap(show->m_improveAllConfirmBtn.Get());
  EXPECT_EQ(Popup(), "Not enough gold.");
  EXPECT_TRUE(Sent(1414).empty());
  EXPECT_TRUE(show->m_improveAllConfirmPanel->activeSelf());
  QVPlayer::sharedInstance()->SetGold(200);
  Tap(show->m_improveAllConfirmBtn.Get());
  ASSERT_TRUE(Replied(1414));
  EXPECT_FALSE(show->m_improveAllConfirmPanel->activeSelf());
  // The answer's creature list raised it already: it stays one level up, not two.
  const auto& worn = w->m_currCharacterData->m_pbCharacter->equipments;
  ASSERT_EQ(worn.size(), 2u);
  EXPECT_EQ(worn[0].strengthenLevel, 1);
  EXPECT_EQ(dev_.Account(kAccount)->game.gold, gold - 200) << "the confirmation's price";

  // Everything at the top: the popup and no confirmation.
  items->m_blackSmithImproveInfoList[0].m_maxImproveLv = 1;
  show->DoImproveAll();
  EXPECT_EQ(Popup(), "Nothing to improve.");
  EXPECT_FALSE(show->m_improveAllConfirmPanel->activeSelf());
}

TEST_F(CharacterWindowTest, TheRuneButtonOpensTheRuneWindowOnTheShownCreature) {
  // Records the creature each rune window is opened for, which is what the test compares.
  testkit::FakeScreens screens;
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  engine::GameObject* rune = w->m_characterShowPanel->m_runeBtn.Get();
  ASSERT_NE(rune, nullptr);
  // Press returns the object that took the touch; getting the button back proves that nothing lies
  // over it.
  ASSERT_EQ(Tap(rune), rune);
  EXPECT_EQ(screens.runeWindows, std::vector<int64_t>{kFirst});
}

// A rune worn in the window over the list changes the creature's record; back
// on the list its entry reads the record as the rune left it.
TEST_F(CharacterWindowTest, BackFromTheRuneWindowTheListsEntryReadsTheNewRecord) {
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  const int32_t maxHp = Mgr().GetCharacterAbility(kFirst).m_hp;
  ASSERT_EQ(w->Entries()[0]->m_progressLabel->text(), "HP:0/" + std::to_string(maxHp));
  // Changed on the server alone: the client still shows 0 until an answer brings the new record.
  dev_.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
    protocol::Rune& r = acc.runes.bag.emplace_back();
    r.id = 88001;
    r.runeId = 11;
    r.runeLevel = 1;
    for (protocol::Card& c : acc.game.creatures)
      if (c.id == kFirst) c.hp = maxHp;
  });
  // A bare window is put on top, so that closing it makes the creature window the front one again.
  engine::GameObject* over = engine::GameObject::Create("RunesOver");
  ASSERT_TRUE(QVUIWindowMgr::CreateWindow(QVWindowID::E_WINDOW_ID_Endeavor, over));
  protocol::InlayRuneCS wear;
  wear.cardId = kFirst;
  wear.inlayRuneId = 88001;
  // Noted before the request, so an answer that arrives early still counts.
  const size_t before = seen_.size();
  HttpMgr::HttpCmdRequest(1702, wear, true);
  ASSERT_TRUE(RepliedSince(before, 1702));
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_Endeavor);
  // The entry is read one frame after the upper window has closed.
  engine::Engine::RunFrame();
  EXPECT_EQ(w->Entries()[0]->m_progressLabel->text(), "HP:" + std::to_string(maxHp) + "/" + std::to_string(maxHp));
}

TEST_F(CharacterWindowTest, TheAptitudeButtonOpensTheAptitudePanelOnTheShownCreature) {
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  ASSERT_NE(show->m_tianZiBtn.Get(), nullptr);
  // Taken before the tap, because the panel sends its request as it opens.
  const size_t before = seen_.size();
  Tap(show->m_tianZiBtn.Get());
  auto panels = engine::FindObjectsOfType<QVTianziPanel>();
  ASSERT_EQ(panels.size(), 1u);
  // The panel was opened for the first creature, the one shown when the window opens.
  EXPECT_EQ(panels[0]->m_showPet.id, kFirst);
  EXPECT_EQ(panels[0]->transform().localPosition, (engine::Vector3{360, 20, 0}));
  ASSERT_TRUE(RepliedSince(before, 266020)) << "the panel fetches the creature's aptitudes";
  EXPECT_EQ(panels[0]->m_tzSanObj.size(), 19u);
  engine::DestroyImmediate(panels[0]->gameObject());
}

TEST_F(CharacterWindowTest, TheRenameButtonNamesTheShownCreatureThroughTheServer) {
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  ASSERT_NE(show, nullptr);
  ASSERT_TRUE(show->m_renameBtn && show->m_renameBtn->activeSelf());
  // Cuts the bare name out of the coloured label: in "[ff0000]Emberkit[-]" the first bracket
  // closes at 7 and the end tag starts at 16, which leaves 8 characters. Text without a closing
  // bracket is returned whole.
  auto nameShown = [&] {
    std::string text = show->m_nameLabel->text();
    // The name between its quality colour and the closing tag.
    const size_t open = text.find(']');
    return open == std::string::npos ? text : text.substr(open + 1, text.rfind("[-]") - open - 1);
  };
  EXPECT_EQ(nameShown(), "Emberkit");

  struct Case {
    std::string typed;
    bool accepted;
  };
  // The refused name comes first, so the second round also shows that a refusal does not stop a
  // later rename.
  for (const Case& c : {Case{"Cinderling", false}, Case{"Sootpaw", true}}) {
    SCOPED_TRACE(c.typed);
    // Affects just the next 1424, so the second name goes through.
    if (!c.accepted) dev_.RefuseNext(1424, "That name is taken.");
    Tap(show->m_renameBtn.Get());
    engine::Engine::RunFrame();
    auto* rename = engine::FindObjectOfType<QVRenameWindow>();
    ASSERT_NE(rename, nullptr);
    engine::GameObject* window = rename->gameObject();
    auto* input = window->Find("Panel/NameInput")->GetComponent<uikit::UIInput>();
    // The field opens with the name shown at that moment, not with an empty text.
    EXPECT_EQ(input->value(), nameShown());
    Tap(input->gameObject());
    input->set_value(c.typed);
    const size_t from = seen_.size();
    Tap(window->Find("Panel/ConfirmBtn"));
    ASSERT_TRUE(RepliedSince(from, 1424));
    engine::Engine::RunFrame();
    if (!c.accepted) {
      EXPECT_EQ(Popup(), "That name is taken.");
      EXPECT_EQ(nameShown(), "Emberkit");
      // A refused rename leaves its window open and it has to be cancelled; an accepted one closes
      // by itself, so both cases end with no rename window.
      Tap(window->Find("Panel/CancelBtn"));
      engine::Engine::RunFrame();
    }
    EXPECT_EQ(engine::FindObjectOfType<QVRenameWindow>(), nullptr);
  }
  EXPECT_EQ(LastSent<protocol::CardChangeNameCS>(1424).cardId, kFirst);
  EXPECT_EQ(nameShown(), "Sootpaw");
  // The client's record has the new name as well, not just the label.
  EXPECT_EQ(Mgr().GetPbCard(kFirst)->name, "Sootpaw");
  EXPECT_TRUE(WindowOpen());
}

TEST_F(CharacterWindowTest, ACreatureListFrameUpdatesOnlyTheShownCreature) {
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->m_currCharacterData->GetSerId(), kFirst);
  // Another creature first, then the shown one.
  protocol::GetCardsSC push;
  // Copies of the cards, so the new levels reach the client only through the pushed frame.
  push.cards = {*Mgr().GetPbCard(kSecond), *Mgr().GetPbCard(kFirst)};
  push.cards[0].level = 9;
  push.cards[1].level = 6;
  // Queued for the account; the request after it starts an exchange, and the test waits for the
  // pushed 1401.
  dev_.Push(kAccount, testkit::ScriptFrame::Ok(1401, protocol::Encode(push)));
  HttpMgr::HttpCmdRequest(1000, 0);
  ASSERT_TRUE(Replied(1401));
  // The shown creature is second in the frame, so taking the first card would put the wrong one on
  // screen.
  EXPECT_EQ(w->m_currCharacterData->GetSerId(), kFirst);
  EXPECT_EQ(w->m_currCharacterData->GetLv(), 6);
  // The same object, not an equal copy: the window has to hold the record that later updates
  // change.
  EXPECT_EQ(w->m_currCharacterData->m_pbCharacter, Mgr().GetPbCard(kFirst));

  // A frame without the shown creature changes nothing of it.
  push.cards = {push.cards[0]};
  dev_.Push(kAccount, testkit::ScriptFrame::Ok(1401, protocol::Encode(push)));
  HttpMgr::HttpCmdRequest(1000, 0);
  ASSERT_TRUE(Replied(1401));
  EXPECT_EQ(w->m_currCharacterData->GetSerId(), kFirst);
}

TEST_F(CharacterWindowTest, SteppingThroughTheListWrapsAndStartsFromOutsideIt) {
  auto a = QVCharacterWindow::MakeItem(Mgr().GetPbCard(kFirst));
  auto b = QVCharacterWindow::MakeItem(Mgr().GetPbCard(kSecond));
  // Opened for a single creature, without a team or slots, so the list to step through starts
  // empty.
  QVCharacterWindow* w = QVCharacterWindow::Create(a);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->m_allCharacterList.empty());
  w->ShowPreCharacter();  // nothing to step through
  EXPECT_EQ(w->m_currCharacterData, a);
  // Filled by hand with the very items shown, so the comparisons below check which object is
  // current.
  w->m_allCharacterList = {a, b};
  w->ShowPreCharacter();  // the first: back to the last
  EXPECT_EQ(w->m_currCharacterData, b);
  w->ShowNextCharacter();  // the last: on to the first
  EXPECT_EQ(w->m_currCharacterData, a);
  // A creature the account does not have, so its serial matches neither item of the list.
  auto stranger = QVCharacterWindow::MakeItem(std::make_shared<protocol::Card>(MakeCard(70009, kSpecies, 1)));
  w->Show(stranger);
  w->ShowPreCharacter();  // not in the list: the last
  EXPECT_EQ(w->m_currCharacterData, b);
  w->Show(stranger);
  w->ShowNextCharacter();  // not in the list: the first
  EXPECT_EQ(w->m_currCharacterData, a);
}

TEST_F(CharacterWindowTest, TheFullViewKeepsItsGrowthTabsAndItsArrowsStepThroughTheList) {
  std::vector<QVUICharacterBaseSlot*> slots;
  // The arrows walk the slots handed to Create, so real review cells are built for both creatures.
  for (int64_t id : {kFirst, kSecond}) {
    engine::GameObject* cell = QVUICharacterReviewSlot::CreateByCardInfo(Mgr().GetPbCard(id), false);
    ASSERT_NE(cell, nullptr);
    slots.push_back(cell->GetComponent<QVUICharacterBaseSlot>());
  }
  QVCharacterWindow* w = QVCharacterWindow::Create(slots[0]->m_itemData, slots, true, true);
  ASSERT_NE(w, nullptr);
  engine::Engine::RunFor(0.2);
  QVCharacterShowPanel* show = w->m_characterShowPanel.Get();
  ASSERT_NE(show, nullptr);
  EXPECT_TRUE(show->m_equipAllBtn->activeSelf());
  EXPECT_TRUE(show->m_improveAllBtn->activeSelf());
  // The evolution, star and feeding tabs each show their page.
  for (auto [toggle, panel] : {std::pair{&w->m_transferToggle, &w->m_trasferPanel},
                               {&w->m_breakToggle, &w->m_breakPanel}, {&w->m_improveToggle, &w->m_improvePanel}}) {
    ASSERT_TRUE(*toggle && *panel);
    Tap(toggle->Get());
    EXPECT_TRUE((*panel)->gameObject()->activeSelf()) << (*toggle)->name();
  }

  // The arrows: the level label follows the creature shown, round the list's ends.
  ASSERT_TRUE(w->m_preBtn && w->m_nextBtn);
  // The levels differ, 5 and 3, so this label tells which creature is drawn.
  EXPECT_EQ(show->m_lvLabel->text(), "Lv.5");
  Tap(w->m_nextBtn.Get());
  EXPECT_EQ(w->m_currCharacterData->GetSerId(), kSecond);
  EXPECT_EQ(show->m_lvLabel->text(), "Lv.3");
  // From the last creature on to the first.
  Tap(w->m_nextBtn.Get());
  EXPECT_EQ(show->m_lvLabel->text(), "Lv.5");
  // From the first creature back to the last.
  Tap(w->m_preBtn.Get());
  EXPECT_EQ(show->m_lvLabel->text(), "Lv.3");
  // The feeding tab was the last one tapped in the loop above.
  EXPECT_TRUE(w->m_improvePanel->gameObject()->activeSelf()) << "the tab stays while the creature changes";
}

TEST_F(CharacterWindowTest, PotionsAndOwnValuesShortcutsOpenTheirPagesAndTheTopLevelIsTold) {
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  w->GoExp();
  ASSERT_TRUE(w->m_useExpPanel);
  EXPECT_TRUE(w->m_useExpPanel->gameObject()->activeSelf());

  // Its own values: the individual value page, the experience hint gone once it stands.
  w->GoMySelft();
  EXPECT_TRUE(w->m_resetPanel->gameObject()->activeSelf());
  EXPECT_FALSE(w->m_abilityPanel->gameObject()->activeSelf());
  engine::GameObject* hint = w->gameObject()->Find("CharacterShowPanel(Clone)/CharacterRoot/ExpPanel/TextSprite");
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->activeSelf());
  // The other hint path is not in this layout: nothing to hide, nothing breaks.
  hint->SetActive(true);
  w->GoMySelft1();
  EXPECT_TRUE(hint->activeSelf());

  // At the top level the potions are refused with the popup.
  w->m_currCharacterData->m_pbCharacter->level = Mgr().m_maxLv;
  w->GoExp();
  EXPECT_EQ(Popup(), "Already at the top level.");
}

TEST_F(CharacterWindowTest, BoughtGoldLightsTheStarDotAndTheTeamEntriesLookAgain) {
  // Needed so that the purse follows the reply to the purchase; the gold of 11000 is checked
  // below.
  QVPlayerDataRoutes::Install();
  // Changed in the shared table, so each star step now costs gold besides its stones.
  for (auto& step : table_->m_starCondList[0].m_starItemList) step.m_needGold = 5000;
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) {
    // Five stones cover the step, so the gold, 1000 of 5000, is the one thing that keeps the dot
    // dark.
    acc.game.creatures[0].star = 1;
    acc.game.gold = 1000;
    acc.game.crystal = 100;
    acc.game.backpack.push_back(testkit::DevItem(kStone, 5));
  });
  HttpMgr::HttpCmdRequest(1005, 0);
  ASSERT_TRUE(Replied(1005));
  QVCharacterWindow* w = OpenTeam();
  ASSERT_NE(w, nullptr);
  auto* tab = dynamic_cast<QVUICharacterBreakPanel*>(w->m_breakPanel.Get());
  ASSERT_NE(tab, nullptr);
  Tap(w->m_breakToggle.Get());
  ASSERT_TRUE(tab->m_upgradeStarBtnRed);
  EXPECT_FALSE(tab->m_upgradeStarBtnRed->activeSelf()) << "1000 gold of 5000";

  std::vector<int64_t> asked;
  using CardPtr = std::shared_ptr<protocol::Card>;
  events::Messenger::AddListener<CardPtr>(QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT, &asked,
                                          [&](const CardPtr& c) { asked.push_back(c ? c->id : 0); });
  HttpMgr::HttpCmdRequest(1224, protocol::BuyGoldCS{}, true);
  ASSERT_TRUE(Replied(1224));
  // The purchase adds 10000 to the 1000 owned, which covers the 5000 the step costs.
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 11000);
  EXPECT_FALSE(tab->m_upgradeStarBtnRed->activeSelf()) << "looked at 0.1 s later";
  // Past the 0.1 s delay, after which the dot and the entries are looked at again.
  engine::Engine::RunFor(0.15);
  events::Messenger::RemoveListener<CardPtr>(QVMacro::CST_UPDATE_CHOOSECARDITEM_REDPOINT, &asked);
  EXPECT_TRUE(tab->m_upgradeStarBtnRed->activeSelf());
  EXPECT_EQ(asked, (std::vector<int64_t>{kFirst, kSecond})) << "every row of the team column";

  // A refused purchase changes nothing.
  dev_.EditAccount(kAccount, [](testkit::DevAccount& acc) { acc.game.crystal = 0; });
  HttpMgr::HttpCmdRequest(1224, protocol::BuyGoldCS{}, true);
  ASSERT_TRUE(Replied(1224));
  // Runs as long as after the accepted purchase, so a delayed change would show.
  engine::Engine::RunFor(0.15);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 11000);
}

// The window shows the refusals of its own requests (its tabs', the growth
// steps', the recovery, the skill order and the team save), not those of the
// creature list, potions and gold other screens ask for, nor of a release.
TEST_F(CharacterWindowTest, TheWindowShowsTheRefusalsOfItsOwnRequestsOnly) {
  ASSERT_NE(OpenTeam(), nullptr);
  struct Case {
    int32_t id;
    bool shown;
  };
  const Case cases[] = {{1401, false}, {1402, false}, {1224, false}, {1406, false}, {1403, true},
                        {1404, true},  {1405, true},  {1409, true},  {1410, true},  {1422, true},
                        {1423, true},  {1425, true},  {1426, true},  {1427, true},  {1502, true}};
  for (const Case& c : cases) {
    // The id makes each text unique, so a popup left from an earlier case cannot pass for this
    // one.
    const std::string text = "Not now (" + std::to_string(c.id) + ").";
    dev_.RefuseNext(c.id, text);
    // An empty body will do, because the refusal scripted above is the answer whatever is sent.
    HttpMgr::HttpCmdRequest(c.id, 0, true);
    ASSERT_TRUE(Replied(c.id)) << c.id;
    // Checks both directions: a refusal of the window's own request must appear, and that of
    // another screen's must not.
    EXPECT_EQ(Popup() == text, c.shown) << c.id;
  }
}

}  // namespace
