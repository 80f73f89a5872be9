// The backpack and own-guild replies applied to the player record and the
// backpack, as the reply handlers hand them over.
#include "client/player/qv_player_data_routes.h"

#include <gtest/gtest.h>

#include "client/config/qv_config_load.h"
#include "client/core/qv_app_state.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_manager.h"
#include "platform/events/messenger.h"

namespace {

constexpr int32_t kGold = 100000001;
constexpr int32_t kCrystal = 100000002;
constexpr int32_t kPlayerExp = 100000004;
constexpr int32_t kTired = 100000007;  // a resource the backpack holds too
constexpr int32_t kBall = 20001;
constexpr int32_t kPotion = 40001;
constexpr int32_t kStone = 501001;  // unique items, addressed by serial id
constexpr int32_t kRune = 390101;   // type 39: never in the backpack

// A stoneLevel of -1 leaves the stone part absent, while 0 is a real level and creates it. The id
// stays 0 for stackable items.
protocol::ItemMsg Item(int32_t itemId, int32_t count, int64_t id = 0, int32_t stoneLevel = -1) {
  protocol::ItemMsg item;
  item.itemId = itemId;
  item.itemCount = count;
  item.id = id;
  if (stoneLevel >= 0) item.stone.emplace().level = stoneLevel;
  return item;
}

// Runs replies through the installed routes against the real player record and item store, with a
// small item table in place of the loaded one.
class PlayerDataRoutes : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    QVReplyRoutes::Reset();
    QVPlayerDataRoutes::Install();
    // Both stores are process-wide and outlive a test, so what an earlier one held must go before
    // the first reply.
    QVPlayer::Destroy();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    auto items = std::make_shared<LocalDataProto::QVLocalItemList>();
    auto add = [&](int32_t id, int32_t type, const char* name, int32_t quality) {
      auto& row = items->m_itemList.emplace_back();
      row.m_id = id;
      row.m_type = type;
      row.m_name = name;
      row.m_qulity = quality;
    };
    // Crystal and fatigue get no row here, so the tests that send them do not rely on an item row
    // for either.
    add(kGold, 1, "Gold", 1);
    add(kBall, 2, "Zumi Ball", 2);
    add(kPotion, 4, "Potion", 1);
    add(kStone, 501, "Red Stone", 2);
    add(kRune, 39, "Flame Rune I", 2);
    // The table belongs to the whole process; TearDown puts this one back for the tests that
    // follow.
    savedItems = QVConfigTables::Instance().items;
    QVConfigTables::Instance().items = items;
    engine::SceneManager::RegisterScene("City", [] {});
    InScene("City");
  }
  void TearDown() override {
    QVConfigTables::Instance().items = savedItems;
    QVReplyRoutes::Reset();
    QVPlayer::Destroy();
    QVItemDataMgr::SharedInstance()->ClearPbItemList();
    engine::Engine::Reset();
  }
  static void InScene(const char* name) {
    engine::SceneManager::LoadScene(name);
    // The loaded scene may become active only after some engine frames, so the engine runs until
    // it is.
    engine::Engine::RunUntil([name] { return engine::SceneManager::activeSceneName() == name; }, 1);
  }
  // Encoding the message and running the route covers decoding and dispatch as well as the two
  // stores.
  static void Backpack(std::vector<protocol::ItemMsg> list) {
    protocol::GetBackpackSC msg;
    msg.itemList = std::move(list);
    QVReplyRoutes::Run(7001, QVReplyFrame{7001, 0, protocol::Encode(msg)});
  }
  // The default show type 0 allows tips; tests that look only at holdings pass 1 to keep them out.
  static void Change(std::vector<protocol::ItemMsg> list, int32_t showType = 0) {
    protocol::UpdataItemMsgSC msg;
    msg.itemList = std::move(list);
    msg.showType = showType;
    QVReplyRoutes::Run(7002, QVReplyFrame{7002, 0, protocol::Encode(msg)});
  }
  static int32_t Held(int32_t itemId) { return QVItemDataMgr::SharedInstance()->GetPbItemCount(itemId); }
  static size_t Entries() { return QVItemDataMgr::SharedInstance()->GetPbItemList().size(); }
  static std::vector<std::string> Tips() {
    QVComeResourceWindow* w = QVComeResourceWindow::GetInstance();
    // No window exists until a tip has been raised, which counts as an empty list.
    return w ? w->m_tipContentList : std::vector<std::string>{};
  }

  std::shared_ptr<const LocalDataProto::QVLocalItemList> savedItems;
};

// The same list sent twice must give 1000 gold, not 2000. Three entries remain in the backpack:
// the ball, fatigue and the stone.
TEST_F(PlayerDataRoutes, TheWholeBackpackReplacesWhatWasHeldAndNeverAdds) {
  const std::vector<protocol::ItemMsg> login = {Item(kGold, 1000), Item(kCrystal, 100), Item(kTired, 30),
                                                Item(kBall, 5),    Item(kRune, 2),      Item(kStone, 1, 77, 3)};
  Backpack(login);
  Backpack(login);  // the server sends it again: still the same holdings
  const QVPlayer& player = *QVPlayer::sharedInstance();
  EXPECT_EQ(player.GetGold(), 1000);
  EXPECT_EQ(player.GetCrystal(), 100);
  EXPECT_EQ(player.GetTired(), 30);
  EXPECT_EQ(Held(kBall), 5);
  EXPECT_EQ(Held(kTired), 30) << "fatigue is a resource the backpack holds too";
  EXPECT_EQ(Held(kGold), 0) << "gold and crystal stay out of the backpack";
  EXPECT_EQ(Held(kRune), 0) << "type 39 is skipped";
  EXPECT_EQ(Entries(), 3u);

  // A smaller backpack drops what it no longer names, counters included.
  Backpack({Item(kBall, 2)});
  EXPECT_EQ(Held(kBall), 2);
  EXPECT_EQ(Entries(), 1u);
  // The second list names no gold, so the counter falls from 1000 to 0 instead of keeping its old
  // value.
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 0);
}

// The backpack starts with four entries: balls, potions and the two stones, which share an item id
// but have serial ids 77 and 78. Gold goes to the player record and is not counted.
TEST_F(PlayerDataRoutes, AChangeAddsToStacksReplacesUniqueItemsAndDropsWhatFallsBelowOne) {
  Backpack({Item(kGold, 100), Item(kBall, 3), Item(kPotion, 1), Item(kStone, 1, 77, 0), Item(kStone, 1, 78, 0)});
  auto stoneEntry = [](int64_t id) -> const protocol::ItemMsg* {
    for (const auto& e : QVItemDataMgr::SharedInstance()->GetPbItemList())
      if (e->id == id) return e.get();
    return nullptr;
  };
  // Taken before the changes, to prove later that the entry is updated in place. The pointers are
  // compared before this one is dereferenced, so a replaced entry ends the test instead of reading
  // freed memory.
  const protocol::ItemMsg* stone77 = stoneEntry(77);
  struct Case {
    const char* what;
    std::vector<protocol::ItemMsg> change;
    // The holdings expected after the change, with entries counting stacks and single stones
    // alike.
    int32_t balls, potions, stones;
    size_t entries;
  };
  // The cases build on each other, so their order matters: balls go 3, 5, 0, 4. In the last case
  // the first -1 takes the only potion to 0 and removes its entry, and the second finds no stack
  // and must not create one at -1, leaving the balls and stone 77.
  const Case cases[] = {
      {"a stack gains", {Item(kBall, 2)}, 5, 1, 2, 4},
      {"a stack spent to zero leaves", {Item(kBall, -5)}, 0, 1, 2, 3},
      {"a new stack is added as it came", {Item(kBall, 4)}, 4, 1, 2, 4},
      {"a unique item takes the new record", {Item(kStone, 1, 77, 5)}, 4, 1, 2, 4},
      {"a unique item at 0 is gone", {Item(kStone, 0, 78)}, 4, 1, 1, 3},
      {"a new entry below 1 is not added", {Item(kPotion, -1), Item(kPotion, -1)}, 4, 0, 1, 2},
  };
  for (const Case& c : cases) {
    Change(c.change, 1);
    EXPECT_EQ(Held(kBall), c.balls) << c.what;
    EXPECT_EQ(Held(kPotion), c.potions) << c.what;
    EXPECT_EQ(Held(kStone), c.stones) << c.what;
    EXPECT_EQ(Entries(), c.entries) << c.what;
  }
  // The unique stone kept its entry (screens hold it) with the new state.
  ASSERT_EQ(stoneEntry(77), stone77);
  ASSERT_TRUE(stone77->stone);
  EXPECT_EQ(stone77->stone->level, 5);
  // Both entries for the same id count: 100 + 250 - 50 = 300.
  Change({Item(kGold, 250), Item(kGold, -50)}, 1);
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 300);
}

// Four changes yield two tips, as the potion at 0 and the ball at -1 are no gains. The lost ball
// still counts, so 3 - 1 = 2 balls are held afterwards.
TEST_F(PlayerDataRoutes, GainsRiseAsTipsOutsideBattleOnlyAndCountersAnnounceTheValueBefore) {
  std::vector<std::pair<int32_t, int32_t>> announced;
  events::Messenger::AddListener<int32_t, int32_t>(QVMacro::CST_UPDATE_CURRENCY, this,
                                                   [&](int32_t id, int32_t before) { announced.emplace_back(id, before); });
  Change({Item(kGold, 500), Item(kBall, 3), Item(kPotion, 0), Item(kBall, -1)});
  EXPECT_EQ(Tips(), (std::vector<std::string>{"[ffffff]Gold[-] 500G", "[50ff48]Zumi Ball[-] x3"}));
  // Only gold is a player counter here; balls and potions change in the backpack without a
  // currency event. The value before is 0 because the record is fresh.
  EXPECT_EQ(announced, (std::vector<std::pair<int32_t, int32_t>>{{kGold, 0}}));

  // Another show type, or a battle running (over the map scene, as the
  // battle marks its run): no tips, but the holdings change.
  QVComeResourceWindow::GetInstance()->m_tipContentList.clear();
  Change({Item(kGold, 10)}, 1);
  QVAppState::m_staBattleRunning = true;
  Change({Item(kGold, 10), Item(kBall, 1)});
  // The flag is process-wide, so it is cleared before the checks and cannot leak into another
  // test.
  QVAppState::m_staBattleRunning = false;
  EXPECT_TRUE(Tips().empty());
  // Both silent changes count: 500 + 10 + 10 gold, and 2 + 1 balls below.
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 520);
  EXPECT_EQ(Held(kBall), 3);
  // The listener captures a local by reference, so it must be removed before the test returns.
  events::Messenger::RemoveListener<int32_t, int32_t>(QVMacro::CST_UPDATE_CURRENCY, this);
}

TEST_F(PlayerDataRoutes, ARelogEmptiesTheBackpackAndABadBodyChangesNothing) {
  // (Experience needs the level table; the player record's own tests cover it.)
  Backpack({Item(kBall, 3), Item(kGold, 40)});
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGold(), 40);
  // The body fails to decode, so the handler returns early and the three balls stay.
  QVReplyRoutes::Run(7002, QVReplyFrame{7002, 0, std::string("\x0a\xff", 2)});
  EXPECT_EQ(Held(kBall), 3);
  // A relogin needs no body. The fixture does not call QVPlayer::InstallReplyRoutes, so this
  // checks only the emptying of the backpack, not the drop of the player record.
  QVReplyRoutes::Run(1004, QVReplyFrame{1004, 0, std::nullopt});
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(PlayerDataRoutes, TheOwnGuildRecordNamesThePlayersGuild) {
  protocol::AllianceInfo officer;
  officer.allianceId = 40;
  officer.postion = 1;
  officer.allianceName = "Tide";
  QVReplyRoutes::Run(9000, QVReplyFrame{9000, 0, protocol::Encode(officer)});
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGuildName(), "Tide");
  // An undecodable record keeps the known guild name.
  QVReplyRoutes::Run(9000, QVReplyFrame{9000, 0, std::string("\x0a\xff", 2)});
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGuildName(), "Tide");
  // A valid record without a name differs from a broken one: it clears the guild name instead of
  // keeping "Tide".
  QVReplyRoutes::Run(9000, QVReplyFrame{9000, 0, protocol::Encode(protocol::AllianceInfo{})});
  EXPECT_EQ(QVPlayer::sharedInstance()->GetGuildName(), "");
}

}  // namespace
