// The arena against the dev server, driven by touches: the opening's
// requests, an arena battle from a rival's challenge to the result panel's
// promotion badge and the refresh after it, a rival's level in battle and a
// battle given up midway, the level snapshot, the rival
// entries and their popup, the attack team's places, the count-down texts,
// the cool-down reset offer, the honour shop's pages, purchase and timed
// renewal, and its skipped info reply.
#include <algorithm>

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "client/startup/activities_test_support.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/battle_ui/qv_battle_result_pvp_panels.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_choose_equipment_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/player/qv_player.h"
#include "client/pvp/arena/qv_arena_mgr.h"
#include "client/shop/qv_honor_shop.h"
#include "client/ui/qv_cell_id.h"
#include "platform/uikit/ui_atlas.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_arena.h"

namespace {

using activities_test::ActivitiesTest;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;

constexpr int64_t kA = 91001, kB = 91002, kC = 91003, kD = 91004;

class ArenaTest : public ActivitiesTest {
 protected:
  void TearDown() override {
    QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList.clear();
    ActivitiesTest::TearDown();
  }

  // The only VIP level of the tables and its privilege row, to fill.
  static LocalDataProto::QVLocalVipPrivilegeData& VipPrivilege(int32_t vipLv) {
    QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
    QVVipExpLocalData level;
    level.m_vipLv = vipLv;
    level.m_vipPrivilegeId = 100 + vipLv;
    vip->m_vipExpDataList = {level};
    LocalDataProto::QVLocalVipPrivilegeData privilege;
    privilege.m_privilegeId = level.m_vipPrivilegeId;
    vip->m_vipPrivilegeDataList = {privilege};
    return vip->m_vipPrivilegeDataList.front();
  }
  // The player at VIP 4, whose privilege allows `resets` cool-down resets a day.
  static void AllowResets(int32_t resets) {
    VipPrivilege(4).m_arenaResetTimes = resets;
    protocol::GetVipInfoSC info;
    info.vipLv = 4;
    QVPlayer::sharedInstance()->SetVipInfo(info);
  }

  static QVArenaMgr* Arena() { return QVArenaMgr::Instance(); }
  static engine::GameObject* Root() { return Window("QVArena"); }
  static engine::GameObject* Obj(int n) { return Arena()->m_QVArena->m_ArenaObj[n].Get(); }
  static std::string Label(int n) {
    uikit::UILabel* l = Arena()->m_QVArena->m_ArenaLabel[n].Get();
    return l ? l->text() : "<none>";
  }
  static engine::GameObject* Entry(int k) { return Arena()->m_DicCardIcon.at(k).Get(); }
  static engine::GameObject* ListItem(int64_t serial) {
    for (auto& [i, item] : Arena()->m_DicAwardGoGame)
      if (item && item->name() == std::to_string(serial)) return item.Get();
    return nullptr;
  }
  static engine::GameObject* PositionCopy(int p) {
    engine::GameObject* pos = Obj(8)->Find("PetIcon/Pos" + std::to_string(p));
    for (engine::GameObject* child : pos->children())
      if (child->name() != "GetBtn") return child;
    return nullptr;
  }
  static int Info(int slot) { return Arena()->m_ArenaXmlData.XmlData[slot]; }

  // Four creatures of level 30 and the server's arena as `edit` leaves it;
  // the rivals defend with two weak creatures each.
  void LogInArena(const std::function<void(testkit::DevArenaState&)>& edit = {},
                  const std::function<void(testkit::DevAccount&)>& more = {}) {
    LogIn([&](testkit::DevAccount& acc) {
      acc.game.creatures.clear();
      for (int64_t id : {kA, kB, kC, kD}) acc.game.creatures.push_back(battle_sim::TeamCard(id, 1001, 30));
      for (auto& rival : acc.arena.rivals)
        for (auto& card : rival.defCards) card = battle_sim::TeamCard(card.id, 1001, 2);
      acc.game.Apply(testkit::DevItem(testkit::kDevArenaBooks, 500));  // to spend in the honour shop
      if (edit) edit(acc.arena);
      if (more) more(acc);
    });
  }
  static std::vector<int32_t> ArenaIds(const std::vector<int32_t>& ids) {
    std::vector<int32_t> out;
    for (int32_t id : ids)
      if (id == 1601 || id == 1602 || id == 1605) out.push_back(id);
    return out;
  }
  void OpenArena() {
    const size_t from = dev.GameRequestLog().size();
    QVUISystem::Instance()->ShowUI("QVArena");
    sentAtOpening = ArenaIds(HttpMgr::m_self->PendingIds());
    ASSERT_NE(Root(), nullptr);
    ASSERT_TRUE(FramesUntil([&] { return dev.GameRequestLog().size() >= from + 3 && HttpMgr::m_self->PendingCount() == 0; }));
    ASSERT_TRUE(FramesUntil([] { return !Arena()->m_DicCardIcon.empty(); })) << quiet.Dump();
  }
  // Opens the attack team panel from rival k's entry.
  void Challenge(int k) {
    ASSERT_TRUE(Tap(Entry(k)->Find("Challenge")));
    ASSERT_TRUE(Obj(7)->activeSelf()) << quiet.Dump();
  }
  std::vector<int32_t> sentAtOpening;
  // Delivers a successful reply of the id to every listener.
  static void Deliver(ProtocolId id, const std::string& body) {
    QVNetworkProtocol::QVProtocol::RspMsgCntx rsp;
    rsp.msgType = id;
    rsp.cmdLen = static_cast<int32_t>(body.size());
    if (!body.empty()) rsp.cmd = body;
    events::Messenger::Broadcast<QVNetworkProtocol::QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  }
};

TEST_F(ArenaTest, AnArenaBattleFromAChallengeShowsThePromotionAndRefreshesInfoRecordsAndRivals) {
  LogInArena([](testkit::DevArenaState& a) { a.score = 1990; });  // level 2, a win of 15 makes level 3
  OpenArena();
  EXPECT_EQ(sentAtOpening, (std::vector<int32_t>{1601, 1602, 1605}));
  // What the arena has sent when the battle's end reply reaches it.
  std::vector<int32_t> sentAfterEnd;
  events::Messenger::AddListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(
      QVMacro::CST_NETWORK_CMD, &sentAfterEnd, [&](const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp) {
        if (rsp.msgType == ProtocolId::E_RECHARGE_ARENAS_MSG_1604) sentAfterEnd = ArenaIds(HttpMgr::m_self->PendingIds());
      });
  EXPECT_EQ(Label(10), "1990");
  EXPECT_EQ(Label(4), "80");  // 79 invented players hold 1990 or more
  EXPECT_EQ(Label(17), "5/5");
  EXPECT_EQ(Arena()->GetArenaData().m_NowDanName, "2");
  EXPECT_EQ(Arena()->GetArenaData().m_NextDanName, "3");

  // A, B, C; B taken out again leaves its place for D.
  Challenge(1);
  EXPECT_EQ(Text(Obj(10), "Make"), "1");
  for (int64_t id : {kA, kB, kC}) ASSERT_TRUE(Tap(ListItem(id))) << id;
  EXPECT_EQ(Arena()->PvpGoTeam, fmt::format("{},{},{},0,0,0", kA, kB, kC));
  ASSERT_TRUE(Tap(PositionCopy(2)));
  EXPECT_FALSE(ListItem(kB)->Find("Select")->activeSelf());
  ASSERT_TRUE(Tap(ListItem(kD)));
  EXPECT_EQ(Arena()->PvpGoTeam, fmt::format("{},{},{},0,0,0", kA, kD, kC));
  // Four creatures of level 10 or more are placed by hand.
  EXPECT_EQ(ListItem(kA)->transform().localPosition.x, -300);
  EXPECT_EQ(ListItem(kD)->transform().localPosition.x, 60);

  ASSERT_TRUE(Tap(Obj(10)));
  EXPECT_FALSE(Obj(7)->activeSelf());
  ASSERT_TRUE(PlayBattleOnScreen()) << quiet.Dump();
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  ASSERT_TRUE(FramesUntil([&] { return Requests(1602) == 2 && HttpMgr::m_self->PendingCount() == 0; })) << quiet.Dump();

  const auto arena = dev.Account(pve_test::kAccount)->arena;
  ASSERT_EQ(arena.starts.size(), 1u);
  EXPECT_EQ(arena.starts[0].targetId, 502);
  std::vector<int64_t> sent;
  for (const auto& f : arena.starts[0].fights) sent.push_back(f.cardId);
  EXPECT_EQ(sent, (std::vector<int64_t>{kA, kD, kC}));
  EXPECT_EQ(sentAfterEnd, (std::vector<int32_t>{1601, 1605, 1602}));
  EXPECT_EQ(arena.recordTypes, (std::vector<int32_t>{1, 1}));

  events::Messenger::RemoveListener<QVNetworkProtocol::QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, &sentAfterEnd);

  // The panel read the snapshot from before the battle; the header the new info.
  QVBattleResultArenaPanel* panel = QVBattleScreen::ResultPanel()->m_arenaPanel.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->m_currRankSprite->spriteName(), "3");
  // The honour won is the honour shop's currency: shown as gained and held.
  EXPECT_EQ(panel->m_honorLabel->text(), "Honour +10");
  EXPECT_EQ(QVPlayer::sharedInstance()->GetPvpBook(), 510);
  EXPECT_EQ(Arena()->GetArenaData().m_Dan, 3);
  EXPECT_EQ(Label(10), "2005");
  EXPECT_EQ(Label(17), "4/5");
  ASSERT_EQ(Arena()->m_ArenaRecord.size(), 1u);
  EXPECT_EQ(Arena()->m_ArenaRecord.at(0).m_XmlData_1[1], 15);
  // The record's row reads its score plus its change: the header's score.
  EXPECT_EQ(Arena()->m_ArenaRecord.at(0).m_XmlData_1[0] + Arena()->m_ArenaRecord.at(0).m_XmlData_1[1], 2005);
  // The win's 15 points passed two players (the rank is his place by score)
  // and raised the win rate from 10 of 20 to 11 of 21.
  EXPECT_EQ(Label(4), "78");
  EXPECT_EQ(Label(6), "52%");
}

// The rival just beaten is not among the three offered after the battle,
// though the next three of a small pool come round to him.
TEST_F(ArenaTest, TheRivalJustBeatenIsNotOfferedAgain) {
  LogInArena();
  OpenArena();
  ASSERT_EQ(Arena()->m_DicPeopleXmlData.at(0).XmlData_1, 9001);
  Challenge(0);
  ASSERT_TRUE(Tap(ListItem(kA)));
  ASSERT_TRUE(Tap(Obj(10)));
  ASSERT_TRUE(PlayBattleOnScreen()) << quiet.Dump();
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  ASSERT_TRUE(FramesUntil([&] { return Requests(1602) == 2 && HttpMgr::m_self->PendingCount() == 0; })) << quiet.Dump();
  std::vector<int> offered;
  for (const auto& [key, rival] : Arena()->m_DicPeopleXmlData)
    if (key <= 2) offered.push_back(rival.XmlData_1);
  EXPECT_EQ(offered, (std::vector<int>{9004, 9005, 9002}));
}

// The rival fights with the creatures of the level its entry shows; the
// player who leaves the battle through its escape button gives it up: the
// try is spent and the loss counts.
TEST_F(ArenaTest, ARivalFightsAtItsListedLevelAndLeavingTheBattleMidwayForfeitsIt) {
  LogInArena([](testkit::DevArenaState& a) { a.rivals = testkit::DevArenaState::SampleRivals(); });
  OpenArena();
  EXPECT_EQ(Label(10), "1500");
  EXPECT_EQ(Label(17), "5/5");
  EXPECT_EQ(Text(Entry(0), "Icon/LV"), "20");
  int asked = 0;
  events::Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &asked, [&asked] { ++asked; });
  Challenge(0);
  ASSERT_TRUE(Tap(ListItem(kA)));
  ASSERT_TRUE(Tap(Obj(10)));
  ASSERT_TRUE(battle_ui_test::RunToCommand(asked)) << quiet.Dump();
  events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, &asked);
  EXPECT_EQ(QVBattleScreen::EnemyBar()->m_lvLabel->text(), "Lv.20");

  ASSERT_TRUE(Tap(QVBattleScreen::Hud()->m_pauseBtnGO.Get()));
  ASSERT_TRUE(FramesUntil([&] { return Requests(1602) == 2 && HttpMgr::m_self->PendingCount() == 0; })) << quiet.Dump();
  const auto arena = dev.Account(pve_test::kAccount)->arena;
  ASSERT_EQ(arena.starts.size(), 1u);
  ASSERT_EQ(arena.starts[0].fights.size(), 1u);
  EXPECT_EQ(arena.starts[0].fights[0].fightingCapacity, 150) << "the start carries the creature's power";
  ASSERT_EQ(arena.ends.size(), 1u);
  EXPECT_FALSE(arena.ends[0].isWin);
  EXPECT_FALSE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  EXPECT_EQ(Label(10), "1485");
  EXPECT_EQ(Label(17), "4/5");
}

// A rival's second creature comes in as itself once the first has fallen,
// with its own name and HP on the foe's plate: a second creature just like
// the first read as the first one's HP coming back before the result.
TEST_F(ArenaTest, ARivalsSecondCreatureComesInAsItselfBeforeTheResult) {
  LogInArena([](testkit::DevArenaState& a) { a.rivals = testkit::DevArenaState::SampleRivals(); });
  OpenArena();
  std::vector<std::string> plates;
  events::Messenger::AddListener<QVCharacterEntity*, bool>(
      QVMacro::CST_BATTLE_SHOW_HP_BAR, &plates, [&](QVCharacterEntity* c, bool show) {
        if (show && c && c->GetCampType() == CampType::E_ENEMY)
          plates.push_back(c->m_characterName + " " + qvui::Fraction(c->GetCurrHp(), c->GetDefaultHp()));
      });
  Challenge(0);
  for (int64_t id : {kA, kB, kC}) ASSERT_TRUE(Tap(ListItem(id))) << id;
  ASSERT_TRUE(Tap(Obj(10)));
  ASSERT_TRUE(PlayBattleOnScreen()) << quiet.Dump();
  events::Messenger::RemoveListener<QVCharacterEntity*, bool>(QVMacro::CST_BATTLE_SHOW_HP_BAR, &plates);
  ASSERT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  ASSERT_EQ(plates.size(), 2u) << ::testing::PrintToString(plates);
  EXPECT_EQ(plates[0].rfind("Emberkit ", 0), 0u) << ::testing::PrintToString(plates);
  EXPECT_EQ(plates[1].rfind("Tidepup ", 0), 0u) << ::testing::PrintToString(plates);
}

TEST_F(ArenaTest, TheLevelSnapshotNamesTheRowsAroundTheLevelAndNoneOutsideTheTable) {
  LogInArena();
  OpenArena();
  struct Case {
    int level;
    const char *front, *now, *next;
  };
  for (const Case& c : {Case{1, "", "1", "2"}, Case{5, "4", "5", "6"}, Case{8, "7", "8", ""}, Case{0, "", "", "1"},
                        Case{40, "", "", ""}}) {
    protocol::ArenaInfoSC info;
    info.arenaLevel = c.level;
    info.arenaScore = 100 * c.level;
    Deliver(ProtocolId::E_RECHARGE_ARENAS_MSG_1601, protocol::Encode(info));
    const ArenaData& d = Arena()->GetArenaData();
    EXPECT_EQ(d.m_Dan, c.level);
    EXPECT_EQ(d.m_ArenaIntegral, 100 * c.level);
    EXPECT_EQ(d.m_FrontDanName, c.front) << c.level;
    EXPECT_EQ(d.m_NowDanName, c.now) << c.level;
    EXPECT_EQ(d.m_NextDanName, c.next) << c.level;
  }
  // The battle result panels read the table's rows and the level.
  EXPECT_EQ(Arena()->GetArenaData().m_Dan, 40);
  ASSERT_NE(Arena()->LevelRow(4), nullptr);
  EXPECT_EQ(Arena()->LevelRow(4)->XnlDate_1, 5);
  EXPECT_EQ(Arena()->LevelRow(99), nullptr);
}

TEST_F(ArenaTest, ThreeOfFiveRivalsAreShownWithSizedIconsAndEscapedNamesAndTheirPopup) {
  LogInArena([](testkit::DevArenaState& a) { a.rivals[1].name = "[ff0000]Dask"; });
  // Every player icon is a 120 × 100 picture.
  engine::GameObject* tpl = engine::Resources::Load("Windows/QVArenaRole");
  ASSERT_NE(tpl, nullptr);
  auto* atlas = engine::GameObject::Create("PlayerIcons")->AddComponent<uikit::UIAtlas>();
  for (int i = 1; i <= 5; ++i) atlas->spriteList.push_back({std::to_string(i), 0, 0, 120, 100});
  tpl->Find("Icon")->GetComponent<uikit::UISprite>()->set_atlas(atlas);
  OpenArena();

  EXPECT_EQ(Arena()->m_DicPeopleXmlData.size(), 5u);
  ASSERT_EQ(Arena()->m_DicCardIcon.size(), 3u);
  for (auto [k, y] : {std::pair{0, 50.0f}, {1, -86.0f}, {2, -222.0f}}) {
    EXPECT_EQ(Entry(k)->transform().localPosition.y, y) << k;
    EXPECT_EQ(Entry(k)->name(), std::to_string(k + 1));
    auto* icon = Entry(k)->Find("Icon")->GetComponent<uikit::UISprite>();
    EXPECT_EQ(icon->width, 102) << k;
    EXPECT_EQ(icon->height, 85) << k;
  }
  EXPECT_EQ(Entry(0)->Find("Icon")->GetComponent<uikit::UISprite>()->spriteName(), "1");  // "0": none
  EXPECT_EQ(Text(Entry(1), "Name"), uikit::EscapeMarkup("[ff0000]Dask"));
  EXPECT_EQ(Text(Entry(1), "UpIntegration/Name"), "+15");

  // The popup and a look at a defence creature.
  ASSERT_TRUE(Tap(Entry(1)->Find("Icon")));
  engine::GameObject* popup = Arena()->m_DicAreaObjs.at(0).Get();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Text(popup, "Bg2/Name/Name"), uikit::EscapeMarkup("[ff0000]Dask"));
  EXPECT_EQ(qvui::CellId(popup->Find("Bg2/PetIcon/Pos2")), 70011);
  ASSERT_TRUE(Tap(popup->Find("Bg2/PetIcon/Pos2")));
  // The creature viewer opens on that creature under its owner's name.
  EXPECT_FALSE(popup->activeSelf());
  ASSERT_TRUE(FramesUntil([] { return Window("QVShowElf") && Window("QVShowElf")->Find("Body/CloseButton"); }));
  EXPECT_EQ(Text(Window("QVShowElf"), "Body/Show/Left/PetZhuName"), uikit::EscapeMarkup("[ff0000]Dask"));
  // Its close button brings the rival's popup back; a tap on the popup closes it.
  ASSERT_TRUE(Tap(Window("QVShowElf")->Find("Body/CloseButton")));
  ASSERT_TRUE(FramesUntil([popup] { return popup->activeSelf(); }));
  uikit::TouchDriver::Press(popup);
  EXPECT_TRUE(Arena()->m_DicAreaObjs.empty());

  // The rival list is replaced while a popup is open: its cards do nothing.
  ASSERT_TRUE(Tap(Entry(2)->Find("Icon")));
  popup = Arena()->m_DicAreaObjs.at(0).Get();
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.arena.rivals.resize(1); });
  Arena()->SetResp(2, 0, 0);
  ASSERT_TRUE(Replied(1602));
  EXPECT_EQ(Arena()->m_DicCardIcon.size(), 1u);
  ASSERT_TRUE(Tap(popup->Find("Bg2/PetIcon/Pos1")));
  EXPECT_FALSE(QVUISystem::Instance()->IsOpening("QVShowElf") || QVUISystem::Instance()->IsOpened("QVShowElf"))
      << "no creature shown";
  EXPECT_TRUE(Arena()->m_DicAreaObjs.empty());
}

TEST_F(ArenaTest, TheCountDownShowsMinutesOfTheCoolDownAndAllHoursOfTheRefresh) {
  LogInArena();
  OpenArena();
  struct Case {
    int coolDown, refresh;
    const char *coolText, *refreshText;
  };
  for (const Case& c : {Case{3725, 3725, "02:04", "01:02:04"}, Case{0, 360001, "00:00", "100:00:00"},
                        Case{1, 0, "00:00", "00:00:00"}}) {
    auto& d = Arena()->m_ArenaXmlData.XmlData;
    d[ArenaInfo::RemainingChallengeTime] = c.coolDown;
    d[ArenaInfo::RemainingRefreshRankingsTime] = c.refresh;
    Root()->SetActive(false);
    Root()->SetActive(true);  // the first step runs at once
    EXPECT_EQ(Label(19), c.coolText) << c.coolDown;
    EXPECT_EQ(Label(18), c.refreshText) << c.refresh;
  }
  // One second later the next step.
  Arena()->m_ArenaXmlData.XmlData[ArenaInfo::RemainingChallengeTime] = 3725;
  Root()->SetActive(false);
  Root()->SetActive(true);
  ASSERT_TRUE(FramesUntil([] { return Label(19) == "02:03"; }));
  EXPECT_EQ(Info(ArenaInfo::RemainingChallengeTime), 3723);
}

TEST_F(ArenaTest, TheResetOfferPricesTheNextResetOrLeadsToTheShopAndSendsOnlyAtAKnownPrice) {
  // The server allows VIP 15 its five resets and prices them by its own tables.
  LogInArena({}, [](testkit::DevAccount& acc) {
    acc.vipLv = 15;
    acc.game.crystal = 5000;
  });
  OpenArena();
  struct Case {
    int resetTimes, allowance;
    bool priced;
    std::string text;
    bool sends;
  };
  const std::vector<Case> cases = {
      {2, 5, true, "Reset the cool-down for 30 crystals? 3 resets left today.", true},
      {2, 5, false, "", false},
      {5, 5, true, "No resets are left today. Raise your VIP level for more?", false},
      {0, 0, true, "No resets are left today. Raise your VIP level for more?", false},
  };
  auto& rows = QVVipLocalDataMgr::GetInstance()->m_vipTimeToPriceList;
  for (const Case& c : cases) {
    rows.clear();
    for (int n = 1; n <= 5; ++n) {
      if (!c.priced && n == 3) continue;
      LocalDataProto::QVLocalVipTimeToPriceData row;
      row.m_actionTimes = n;
      row.m_arenaResetPrice = 10 * n;
      rows.push_back(row);
    }
    AllowResets(c.allowance);
    Arena()->m_ArenaXmlData.XmlData[ArenaInfo::ResetTimes] = c.resetTimes;
    Arena()->m_ArenaXmlData.XmlData[ArenaInfo::RemainingChallengeTime] = 900;
    dev.EditAccount(pve_test::kAccount, [&c](testkit::DevAccount& acc) {
      acc.arena.resetTimes = c.resetTimes;
      acc.arena.coolDown = 900;
    });
    QVUISystem::Instance()->DelUI("QVShop");
    const size_t before = Requests(1611);
    ASSERT_TRUE(Tap(Obj(16))) << c.resetTimes;
    if (!c.priced) {
      EXPECT_EQ(Popup(), "No price is set for this reset; try again later.");
    } else {
      EXPECT_EQ(QueryText(), c.text) << c.resetTimes << "/" << c.allowance;
      ASSERT_TRUE(TapQuery(true));
      if (c.sends) {
        ASSERT_TRUE(Replied(1611));
        EXPECT_EQ(Info(ArenaInfo::ResetTimes), c.resetTimes + 1);
        EXPECT_EQ(Info(ArenaInfo::RemainingChallengeTime), 0);
        EXPECT_EQ(Label(19), "00:00");
      } else {
        EXPECT_TRUE(QVUISystem::Instance()->IsOpening("QVShop"));
      }
    }
    FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; });
    EXPECT_EQ(Requests(1611) - before, c.sends ? 1u : 0u) << c.resetTimes << "/" << c.allowance;
  }
}

// At 00:00 there is no cool-down to buy off: the button says so and sends
// nothing, and the server takes no price for a reset of nothing.
TEST_F(ArenaTest, WithNoCoolDownRunningNoResetIsOfferedOrCharged) {
  LogInArena([](testkit::DevArenaState& a) { a.coolDown = 0; }, [](testkit::DevAccount& acc) {
    acc.vipLv = 15;
    acc.game.crystal = 5000;
  });
  AllowResets(5);
  OpenArena();
  ASSERT_TRUE(FramesUntil([] { return Label(19) == "00:00"; }));
  ASSERT_TRUE(Tap(Obj(16)));
  EXPECT_EQ(Popup(), "No cool-down is running: you may challenge now.");
  EXPECT_EQ(QueryText(), "");
  EXPECT_EQ(Requests(1611), 0u);
  HttpMgr::HttpCmdRequest(1611, int32_t{0}, false);
  ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(dev.Account(pve_test::kAccount)->game.crystal, 5000);
  EXPECT_EQ(dev.Account(pve_test::kAccount)->arena.resetTimes, 0);
}

TEST_F(ArenaTest, AChallengeNeedsATryAndNoCoolDownAndAnEmptyTeamStartsNothing) {
  LogInArena([](testkit::DevArenaState& a) { a.coolDown = 120; });
  AllowResets(5);
  OpenArena();
  ASSERT_TRUE(Tap(Entry(0)->Find("Challenge")));
  EXPECT_FALSE(Obj(7)->activeSelf());
  EXPECT_EQ(QueryText().rfind("The arena is cooling down.\n\n", 0), 0u) << QueryText();
  ASSERT_TRUE(TapQuery(false));

  Arena()->m_ArenaXmlData.XmlData[ArenaInfo::RemainingChallengeTime] = 0;
  Arena()->m_ArenaXmlData.XmlData[ArenaInfo::RemainingChallengeTimes] = 0;
  ASSERT_TRUE(Tap(Entry(0)->Find("Challenge")));
  EXPECT_EQ(Popup(), "No challenges are left today.");

  Arena()->m_ArenaXmlData.XmlData[ArenaInfo::RemainingChallengeTimes] = 1;
  Challenge(0);
  ASSERT_TRUE(Tap(Obj(10)));
  EXPECT_EQ(Popup(), "Choose at least one creature.");
  EXPECT_TRUE(Obj(7)->activeSelf());
  EXPECT_EQ(Requests(1603), 0u);
}

// Only creatures of level 10 or more are offered; five are placed by hand in
// a row, and a serial past 32 bits goes into the team and out of it whole.
TEST_F(ArenaTest, TheTeamListOffersLevelTenAndUpInARowAndKeepsLongSerialsWhole) {
  constexpr int64_t kLong = 5000000001, kLow = 91009;
  LogInArena({}, [](testkit::DevAccount& acc) {
    acc.game.creatures.push_back(battle_sim::TeamCard(kLong, 1001, 30));
    acc.game.creatures.push_back(battle_sim::TeamCard(kLow, 1001, 9));
  });
  OpenArena();
  Challenge(0);
  EXPECT_EQ(ListItem(kLow), nullptr);
  std::vector<float> xs;
  for (int64_t id : {kA, kB, kC, kD, kLong}) {
    ASSERT_NE(ListItem(id), nullptr) << id;
    xs.push_back(ListItem(id)->transform().localPosition.x);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{-300, -180, -60, 60, 180}));

  ASSERT_TRUE(Tap(ListItem(kLong)));
  ASSERT_TRUE(Tap(ListItem(kB)));
  EXPECT_EQ(Arena()->PvpGoTeam, fmt::format("{},{},0,0,0,0", kLong, kB));
  ASSERT_TRUE(Tap(PositionCopy(1)));
  EXPECT_EQ(Arena()->PvpGoTeam, fmt::format("0,{},0,0,0,0", kB));
  EXPECT_FALSE(ListItem(kLong)->Find("Select")->activeSelf());
}

// A team slot's fruit button opens the fruit window for the creature placed
// there; the fruit worn shows on that slot. An empty slot, or a creature the
// trainer no longer has, only tells him to place one.
TEST_F(ArenaTest, AFruitButtonDressesThePlacedCreatureAndAnEmptySlotAsksForOne) {
  constexpr int32_t kBerry = 14001;
  LogInArena({}, [](testkit::DevAccount& acc) { acc.game.Apply(testkit::DevItem(kBerry, 2)); });
  OpenArena();
  Challenge(0);
  ASSERT_TRUE(Tap(ListItem(kA)));
  ASSERT_EQ(Arena()->PvpGoTeam, fmt::format("{},0,0,0,0,0", kA));

  ASSERT_TRUE(Tap(Obj(19)));  // slot 2 is empty
  EXPECT_EQ(Popup(), "Put a creature in this place first.");
  EXPECT_EQ(QVChooseEquipmentWindow::GetInstance(), nullptr);

  ASSERT_TRUE(Tap(Obj(18)));
  QVChooseEquipmentWindow* window = QVChooseEquipmentWindow::GetInstance();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->m_cardInfo, nullptr);
  EXPECT_EQ(window->m_cardInfo->id, kA);
  ASSERT_EQ(window->m_cells.size(), 1u);
  ASSERT_TRUE(Tap(window->m_cells[0].Get()));
  ASSERT_TRUE(Tap(window->gameObject()->Find("ConfirmBtn")));
  ASSERT_TRUE(Replied(1411));
  const auto& worn = Arena()->m_DicGetItem;
  ASSERT_EQ(worn.count(1), 1u);
  auto* icon = worn.at(1)->GetComponent<QVRegnRun>();
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(icon->m_itemData, nullptr);
  EXPECT_EQ(icon->m_itemData->m_id, kBerry);
  EXPECT_EQ(Arena()->m_GetItemIds, 0);

  // The placed creature gone from the trainer's list: the slot asks again.
  QVCharacterDataMgr::SharedInstance()->RemovePbCard(kA);
  engine::Engine::RunFor(0.5);
  ASSERT_TRUE(Tap(Obj(18)));
  EXPECT_EQ(Popup(), "Put a creature in this place first.");
}

TEST_F(ArenaTest, ClosingTheHonourShopSkipsExactlyTheNextInfoReply) {
  LogInArena([](testkit::DevArenaState& a) { a.score = 1500; });
  OpenArena();
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.arena.score = 2600; });
  Arena()->CloseHonorShop();
  ASSERT_TRUE(Replied(1601));
  EXPECT_EQ(Label(10), "1500");
  EXPECT_EQ(Info(ArenaInfo::ArenaScore), 1500);
  Arena()->SetResp(1, 0, 0);
  ASSERT_TRUE(Replied(1601));
  EXPECT_EQ(Label(10), "2600");

  // Closing forgets a pending skip, so the next opening's reply is applied.
  Arena()->CloseHonorShop();
  ASSERT_TRUE(Tap(Obj(0)));
  EXPECT_TRUE(FramesUntil([] { return Root() == nullptr; }));
  EXPECT_FALSE(Arena()->m_bGetHonorData);
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.arena.score = 3100; });
  FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; });
  OpenArena();
  EXPECT_EQ(Label(10), "3100");
}

}  // namespace

TEST_F(ArenaTest, TheHonourShopPagesItsGoodsSellsOutABoughtEntryAndRenewsOncePerDeadline) {
  LogInArena([](testkit::DevArenaState& a) { a.honourRemainingTime = 60; });
  OpenArena();
  ASSERT_TRUE(Tap(Obj(6)));
  ASSERT_TRUE(Replied(1608)) << quiet.Dump();
  QVHonorShopWindow* shop = QVHonorShopWindow::GetInstance();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->m_pages.m_pagesNodeList.size(), 2u);
  EXPECT_EQ(shop->m_pages.m_whiteList.size(), 2u);
  ASSERT_EQ(shop->m_pages.m_itemList.size(), 16u);

  // A purchase marks its entry sold out, takes its price in arena books
  // and brings its stock.
  const protocol::ShopItem slot = dev.Account(pve_test::kAccount)->arena.honourGoods.at(0);
  const int32_t books = QVPlayer::sharedInstance()->GetPvpBook();
  const int32_t held = QVItemDataMgr::SharedInstance()->GetPbItemCount(slot.itemId);
  engine::GameObject* cell = shop->m_pages.m_itemList[0].Get();
  ASSERT_TRUE(Tap(cell->Find("ItemSlot")));
  ASSERT_TRUE(TapQuery(true));
  ASSERT_TRUE(Replied(1610));
  EXPECT_TRUE(cell->GetComponent<QVHonorShopItem>()->isBuyItem);
  EXPECT_TRUE(cell->Find("SellNull")->activeSelf());
  EXPECT_EQ(dev.Account(pve_test::kAccount)->arena.honourBuys, std::vector<int32_t>{40001});
  EXPECT_EQ(QVPlayer::sharedInstance()->GetPvpBook(), books - slot.discountPrice);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(slot.itemId), held + slot.num);

  // The server's renewal: one request about 60 s after the list came, on real time.
  auto runTo = [](float t) { engine::Engine::RunUntil([] { return false; }, t - engine::Time::realtimeSinceStartup()); };
  const size_t before = Requests(1608);
  const float first = shop->m_lastTime;
  runTo(first + 59);
  EXPECT_EQ(Requests(1608), before);
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return Requests(1608) == before + 1; }, 3));
  ASSERT_TRUE(FramesUntil([&] { return shop->m_lastTime > first + 59 && HttpMgr::m_self->PendingCount() == 0; }));
  runTo(shop->m_lastTime + 50);
  EXPECT_EQ(Requests(1608), before + 1);

  // Hidden past the deadline: nothing until it shows again, then at once.
  shop->gameObject()->SetActive(false);
  runTo(shop->m_lastTime + 90);
  EXPECT_EQ(Requests(1608), before + 1);
  shop->gameObject()->SetActive(true);
  ASSERT_TRUE(FramesUntil([&] { return Requests(1608) == before + 2; }));
}

TEST_F(ArenaTest, TheHonourShopsRenewalIsPricedByItsNumberThenOffersTheNextVipLevelAndSoldOutStaysSoldOut) {
  // VIP 3 allows three renewals; renewal n costs 10n diamonds.
  QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
  VipPrivilege(3).m_arenaShopRefrsshTimes = 3;
  for (int n = 1; n <= 4; ++n) {
    LocalDataProto::QVLocalVipTimeToPriceData row;
    row.m_actionTimes = n;
    row.m_arenaShopPrice = 10 * n;
    vip->m_vipTimeToPriceList.push_back(row);
  }
  dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.vipLv = 3; });
  LogInArena([](testkit::DevArenaState& a) {
    a.honourRefreshTimes = 2;
    a.honourGoods[3].num = 0;
  });
  OpenArena();
  ASSERT_TRUE(Tap(Obj(6)));
  ASSERT_TRUE(Replied(1608));
  QVHonorShopWindow* shop = QVHonorShopWindow::GetInstance();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->m_refreshTimesLabel->text(), "Refreshes left: 1");

  // An entry sold out in the list, and one bought here, answer without a dialog.
  ASSERT_TRUE(Tap(shop->m_pages.m_itemList[3]->Find("ItemSlot")));
  EXPECT_EQ(QueryText(), "");
  EXPECT_EQ(Popup(), "Sold out.");
  ASSERT_TRUE(Tap(shop->m_pages.m_itemList[0]->Find("ItemSlot")));
  ASSERT_TRUE(TapQuery(true));
  ASSERT_TRUE(Replied(1610));
  ASSERT_TRUE(Tap(shop->m_pages.m_itemList[0]->Find("ItemSlot")));
  EXPECT_EQ(QueryText(), "");
  EXPECT_EQ(Popup(), "Sold out.");
  EXPECT_EQ(Requests(1610), 1u);

  // The third renewal costs 30; the renewed list leaves none, and the button then names VIP 4.
  ASSERT_TRUE(Tap(shop->m_refreshBtn.Get()));
  EXPECT_EQ(QueryText(), "Renew the goods for 30 crystals?");
  ASSERT_TRUE(TapQuery(true));
  ASSERT_TRUE(Replied(1609));
  ASSERT_TRUE(FramesUntil([&] { return Requests(1609) == 1 && HttpMgr::m_self->PendingCount() == 0; }));
  EXPECT_EQ(shop->m_refreshTimesLabel->text(), "Refreshes left: 0");
  ASSERT_TRUE(Tap(shop->m_refreshBtn.Get()));
  EXPECT_EQ(QueryText(), "Reach VIP 4 for more refreshes.");
  ASSERT_TRUE(TapQuery(false));
  EXPECT_EQ(Requests(1609), 1u);
  vip->m_vipExpDataList.clear();
  vip->m_vipPrivilegeDataList.clear();
}

TEST_F(ArenaTest, AnHonourListWithoutARenewalTimeIsNotAskedForAgain) {
  LogInArena([](testkit::DevArenaState& a) {
    a.honourRemainingTime = 0;
    a.honourGoods = testkit::DevArenaState::SampleGoods(11);
  });
  OpenArena();
  ASSERT_TRUE(Tap(Obj(6)));
  ASSERT_TRUE(Replied(1608));
  QVHonorShopWindow* shop = QVHonorShopWindow::GetInstance();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->m_pages.m_pagesNodeList.size(), 2u);  // eleven entries on two pages
  EXPECT_EQ(shop->m_pages.m_itemList.size(), 11u);
  engine::Engine::RunUntil([] { return false; }, 120);
  EXPECT_EQ(Requests(1608), 1u);
}

TEST_F(ArenaTest, RecordsShowOnlyOwnAttacksAtTheirPlacesWithTheScoreChangeInColour) {
  struct Rec {
    bool own, won;
    int score, add;
    const char *name, *icon;
  };
  const std::vector<Rec> recs = {
      {false, true, 900, 15, "Harl", "2"}, {true, true, 1200, 15, "[b]Quell", "3"}, {true, false, 1300, -12, "Sorn", "0"}};
  LogInArena([&](testkit::DevArenaState& a) {
    for (const Rec& r : recs) {
      protocol::BattleRecord& b = a.records.emplace_back();
      b.isAttackerWin = r.won;
      b.attackerId = r.own ? 0 : 4242;  // own: the client's trainer, set below
      b.defenderName = r.name;
      b.defenderIconUrl = r.icon;
      b.defenderLevel = 33;
      b.defenderVipLevel = 4;
      b.score = r.score;
      b.addScore = r.add;
    }
  });
  const int32_t me = QVPlayer::sharedInstance()->GetId();
  ASSERT_NE(me, 4242);
  dev.EditAccount(pve_test::kAccount, [me](testkit::DevAccount& acc) {
    for (auto& b : acc.arena.records)
      if (b.attackerId == 0) b.attackerId = me;
  });
  OpenArena();
  for (bool empty : {false, true}) {
    ASSERT_TRUE(Tap(Obj(5))) << empty;
    engine::GameObject* window = Arena()->m_DicAwardIcon.at(0).Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Find("Title/Tip")->activeSelf(), empty);
    std::vector<int> keys;
    for (auto& [k, row] : Arena()->m_DicAwardDrag) keys.push_back(k);
    EXPECT_EQ(keys, (empty ? std::vector<int>{} : std::vector<int>{1, 2}));
    if (!empty) {
      engine::GameObject* won = Arena()->m_DicAwardDrag.at(1).Get();
      engine::GameObject* lost = Arena()->m_DicAwardDrag.at(2).Get();
      EXPECT_EQ(won->transform().localPosition.y, -270);
      EXPECT_EQ(Text(won, "Name"), "Score 1215");
      EXPECT_EQ(Text(won, "Name2"), "[00FF00]( +15 )[-]");
      EXPECT_EQ(Text(lost, "Name2"), "[FF0000]( -12 )[-]");
      EXPECT_EQ(Text(won, "Name1"), uikit::EscapeMarkup("[b]Quell"));
      EXPECT_EQ(Text(won, "Vip/Label"), "4");
      EXPECT_EQ(Text(won, "Icon/LV"), "33");
      EXPECT_EQ(won->Find("isWin")->GetComponent<uikit::UISprite>()->spriteName(), "22");
      EXPECT_EQ(lost->Find("isWin")->GetComponent<uikit::UISprite>()->spriteName(), "21");
      EXPECT_EQ(lost->Find("Icon")->GetComponent<uikit::UISprite>()->spriteName(), "1");
      ASSERT_TRUE(Tap(won->Find("Again")));
      EXPECT_EQ(Popup(), "Coming soon.");
    }
    ASSERT_TRUE(Tap(window->Find("CloseButton")));
    EXPECT_TRUE(FramesUntil([&] { return Arena()->m_DicAwardDrag.empty() && Root() && Root()->activeInHierarchy(); }));
    EXPECT_TRUE(Arena()->m_DicAwardIcon.empty());
    // Then an empty records reply.
    dev.EditAccount(pve_test::kAccount, [](testkit::DevAccount& acc) { acc.arena.records.clear(); });
    Arena()->SetResp(4, 1, 0);
    ASSERT_TRUE(Replied(1605));
  }
}

TEST_F(ArenaTest, RewardTablesListEveryLevelAndSwitchingTabsNeverDoublesTheRows) {
  LogInArena();
  OpenArena();
  const size_t levels = Arena()->m_ArenaXml.size();
  ASSERT_GE(levels, 3u);
  ASSERT_TRUE(Tap(Obj(2)));
  engine::GameObject* window = Arena()->m_DicAward.at(0).Get();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Text(window, "Tip"), "Rewards are sent by mail at each day's and each month's close.");
  // The first level's daily reward: gold and crystals; its monthly one adds potions.
  struct Case {
    const char* tab;
    size_t icons;
    const char* lastAmount;
  };
  for (const Case& c : {Case{"CrystalButton", 3, "1"}, Case{"CardButton", 2, "5"}, Case{"CrystalButton", 3, "1"}}) {
    ASSERT_TRUE(Tap(window->Find(c.tab))) << c.tab;
    ASSERT_EQ(Arena()->m_DicAwardIcon.size(), levels) << c.tab;
    EXPECT_EQ(Arena()->m_DicAwardDrag.size(), 1u);
    engine::GameObject* first = Arena()->m_DicAwardIcon.at(0).Get();
    EXPECT_EQ(first->Find("View/Grid")->children().size(), c.icons) << c.tab;
    EXPECT_EQ(Text(first->Find("View/Grid")->children().back(), "UIItemIconSet(Clone)/AmountLabel"), c.lastAmount);
    // Every level has its reward; each name is the one the rules window gives
    // its level, and the tier word follows a no-break space (table texts are trimmed).
    for (size_t k = 0; k < levels; ++k) {
      engine::GameObject* row = Arena()->m_DicAwardIcon.at(static_cast<int>(k)).Get();
      EXPECT_FALSE(row->Find("View/Grid")->children().empty()) << k;
      EXPECT_EQ(Text(row, "Icon/Name"), Arena()->LevelRow(static_cast<int>(k))->XnlDate_2 + "\u00a0Tier") << k;
    }
    EXPECT_EQ(Text(first, "Icon/Name"), "Bronze\u00a0Tier");
    EXPECT_EQ(Text(first, "NeedLv"), "Rank needed: None");
    EXPECT_EQ(Text(Arena()->m_DicAwardIcon.at(2).Get(), "NeedLv"), "Rank needed: 100");
    EXPECT_EQ(Text(Arena()->m_DicAwardIcon.at(1).Get(), "NeedJifen"), "Score needed: 1000");
    EXPECT_EQ(Arena()->m_DicAwardIcon.at(2)->transform().localPosition.y, -426);
  }
  ASSERT_TRUE(Tap(window->Find("CloseButton")));
  EXPECT_TRUE(FramesUntil([] { return Arena()->m_DicAwardIcon.empty() && Root()->activeInHierarchy(); }));
  EXPECT_TRUE(Arena()->m_DicAward.empty());

  // Level names: parts of one text, the first for numbers outside 1 to 8.
  for (auto [n, name] :
       {std::pair{1, "Bronze"}, {5, "Diamond"}, {8, "Champion"}, {9, "Bronze"}, {0, "Bronze"}, {-3, "Bronze"}})
    EXPECT_EQ(QVArenaMgr::GetActorLv(n), name) << n;
}

TEST_F(ArenaTest, TheRulesWindowListsLevelsAndSwitchesToTheRulesText) {
  LogInArena();
  OpenArena();
  ASSERT_TRUE(Tap(Obj(24)));
  engine::GameObject* rules = Arena()->m_DicRule.at(0).Get();
  ASSERT_NE(rules, nullptr);
  EXPECT_EQ(rules->parent(), Root());
  EXPECT_EQ(Text(rules, "Body/Pos/1/Pos/Tip1"), Arena()->LevelRow(0)->XnlDate_2);
  EXPECT_EQ(Text(rules, "Body/Pos/2/Pos/Tip2"), std::to_string(Arena()->LevelRow(1)->XnlDate_4));
  EXPECT_EQ(Text(rules, "Body/Title1/Name"), "Levels");
  ASSERT_TRUE(FramesUntil([&] { return rules->Find("Body")->transform().localScale.x == 1; }));
  ASSERT_TRUE(Tap(rules->Find("Body/RulelBtn")));
  EXPECT_EQ(Text(rules, "Body/Title1/Name"), "Rules");
  EXPECT_FALSE(rules->Find("Body/Pos")->activeSelf());
  EXPECT_TRUE(rules->Find("Body/Tip")->activeSelf());
  ASSERT_TRUE(Tap(rules->Find("Body/LvBtn")));
  EXPECT_TRUE(rules->Find("Body/Pos")->activeSelf());
  // A second press keeps the one window.
  Arena()->OnClickRuleBtn();
  EXPECT_EQ(Arena()->m_DicRule.at(0).Get(), rules);
  ASSERT_TRUE(Tap(rules->Find("Body/CloseButton")));
  EXPECT_TRUE(Arena()->m_DicRule.empty());
  // The button beside the count-down has no function yet.
  ASSERT_TRUE(Tap(Obj(3)));
  EXPECT_EQ(Popup(), "Coming soon.");
}

// The return to the start closes the arena and its leaderboards as their close
// buttons do: a refusal that comes later is no longer theirs to show.
TEST_F(ArenaTest, TheReturnToTheStartEndsTheArenasAndLeaderboardsReplies) {
  LogInArena();
  OpenArena();
  ASSERT_TRUE(Tap(Obj(4)));
  ASSERT_TRUE(FramesUntil([] { return Window("QVArenaChart") && HttpMgr::m_self->PendingCount() == 0; }));
  QVUISystem::Instance()->BackStart();
  ASSERT_TRUE(FramesUntil([] { return !Root() && !Window("QVArenaChart"); }));
  for (int32_t id : {1411, 1601, 1607}) {
    SCOPED_TRACE(id);
    dev.Push(pve_test::kAccount, testkit::DevServer::Refusal(id, "Nobody is at the gate."));
    const size_t from = seen.size();
    HttpMgr::HttpCmdRequest(1241, int32_t{0});
    ASSERT_TRUE(FramesUntil([&] {
      return std::find(seen.begin() + static_cast<long>(from), seen.end(), id) != seen.end() &&
             HttpMgr::m_self->PendingCount() == 0;
    }));
    EXPECT_NE(Popup(), "Nobody is at the gate.");
  }
}

TEST_F(ArenaTest, ClosingTheArenaClosesTheActivityWindowOnlyWhenOpenedFromIt) {
  LogInArena();
  for (int style : {1, 0}) {
    QVUIDataMgr* data = QVUIDataMgr::Instance();
    QVUISystem::Instance()->ShowUI("QVActivity");
    ASSERT_TRUE(FramesUntil([] { return HttpMgr::m_self->PendingCount() == 0; }));
    data->goActivityStyle() = style;
    OpenArena();
    ASSERT_TRUE(Tap(Obj(0))) << style;
    ASSERT_TRUE(FramesUntil([] { return Root() == nullptr; }));
    EXPECT_EQ(QVUISystem::Instance()->IsOpened("QVActivity"), style == 0) << style;
    EXPECT_EQ(data->goActivityStyle(), 0);
    QVUISystem::Instance()->DelUI("QVActivity");
  }
}
