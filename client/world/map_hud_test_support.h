/*
 * Gives a test a client logged in to its own dev server, with process-wide state cleared before
 * and after. SetUp resets the singletons, builds the window root and starts recording reply types
 * in `seen`. LogIn then shapes the account, starts the server, logs in and loads the trainer's
 * data, so it comes before anything that needs a player. After that a test sends requests, waits
 * for replies through `seen`, and reads back what the server received from its request log.
 */
#pragma once
// The map HUD's windows against the dev server on loopback: the trainer
// logs in with chosen creatures and adventure team and loads its data; the
// window stack, the test's texts, the VIP rows of recovery, and the helpers
// the tests wait and read requests with. Frames run on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/battle/qv_battle_manager.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player.h"
#include "client/player/qv_player_data_routes.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/world/world_test_support.h"
#include "platform/engine/engine.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"

namespace map_hud_test {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

inline constexpr const char* kAccount = "quenra";
inline constexpr int32_t kField = 110000001;

// Creatures made here differ only by id, so a test tells them apart by that alone.
inline protocol::Card Creature(int64_t id) {
  protocol::Card c = testkit::DevStarterCard(1001);
  c.id = id;
  c.hp = 10;
  return c;
}

class MapHudServerTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // These singletons outlive a test, so they are cleared here as well as in TearDown.
    QVCharacterDataMgr::ResetForTests();
    QVTeamsData::ResetForTests();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVVipLocalDataMgr::ResetForTests();
    uikit::Localization::Set("test", Texts());
    uikit::Localization::set_language("test");
    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    // The camera and child root exist before the window manager is added to their parent.
    engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
    root->AddComponent<QVUIWindowMgr>();
    // Records the type whatever the reply's code, so a wait can also end on a refused request. The
    // listener in LogIn does look at the code.
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this, [this](const QVProtocol::RspMsgCntx& r) { seen.push_back(static_cast<int32_t>(r.msgType)); });
  }
  void TearDown() override {
    // The engine goes first, so objects are gone before the data they use is cleared.
    engine::Engine::Reset();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVVipLocalDataMgr::ResetForTests();
    QVCharacterDataMgr::ResetForTests();
    QVTeamsData::ResetForTests();
    QVPlayer::Destroy();
    WorldTest::TearDown();
  }

  // The trainer with these creatures and adventure team logs in and loads its data.
  void LogIn(std::vector<int64_t> ids, const std::string& team, const std::function<void(testkit::DevAccount&)>& edit = {}) {
    // `edit` runs last and can override the creatures and team set above it. The team is passed as
    // text: LogIn({501}, "501") puts creature 501 in formation 1.
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) {
      acc.game.creatures.clear();
      for (int64_t id : ids) acc.game.creatures.push_back(Creature(id));
      protocol::Formation f;
      f.type = 1;
      f.info = team;
      acc.game.formations = {f};
      if (edit) edit(acc);
    });
    // A failed ASSERT here returns from LogIn only; a caller that carries on has no logged-in
    // trainer.
    ASSERT_TRUE(dev.Start());
    ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2"));
    // Handlers and the forwarding listener must be in place before 1005 goes out, or its reply
    // would find no route to run.
    QVCharacterDataMgr::Install();
    QVPlayerDataRoutes::Install();
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& r) {
      if (r.code == 0) QVReplyRoutes::Run(static_cast<int32_t>(r.msgType), {static_cast<int32_t>(r.msgType), r.code, r.cmd});
    });
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
    // Sets the id directly without entering a scene; a derived fixture may replace it afterwards.
    QVSceneDataMgr::SharedInstance()->SetCurrentSceneIdForTests(kField);
  }
  // The VIP tables for the trainer's level: free heals, the paid allowance
  // and the prices of the paid ones.
  static void Vip(int32_t freeTimes, int32_t extraTimes, std::vector<int32_t> prices) {
    // Needs a logged-in player, since the row is built for the current VIP level. The 77 ties the
    // level row to its privilege row, and earlier tables are replaced.
    QVVipLocalDataMgr* vip = QVVipLocalDataMgr::GetInstance();
    QVVipExpLocalData level;
    level.m_vipLv = QVPlayer::sharedInstance()->GetVipLv();
    level.m_vipPrivilegeId = 77;
    vip->m_vipExpDataList = {level};
    LocalDataProto::QVLocalVipPrivilegeData row;
    row.m_privilegeId = 77;
    row.m_vxRecoveryTimes = freeTimes;
    row.m_vxExtraRecoveryTimes = extraTimes;
    vip->m_vipPrivilegeDataList = {row};
    vip->m_vipTimeToPriceList.clear();
    // Action times count from 1: prices {10, 20} become 1 for 10 and 2 for 20.
    for (size_t i = 0; i < prices.size(); ++i) {
      auto& p = vip->m_vipTimeToPriceList.emplace_back();
      p.m_actionTimes = static_cast<int32_t>(i + 1);
      p.m_vxExtendRecoveryPrice = prices[i];
    }
  }
  // Counts only replies recorded after this call starts. If frames ran since the request, take
  // seen.size() before sending and use RepliedSince.
  bool Replied(int32_t id) { return RepliedSince(seen.size(), id); }
  // From a place in `seen` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) {
    return testkit::RepliedSince(seen, from, id, [] { return HttpMgr::m_self->PendingCount() == 0; });
  }
  template <class T>
  std::vector<T> Sent(int32_t id) {
    // Requests come in log order, so back() is the latest. A body that fails to decode fails the
    // test but still leaves an element.
    std::vector<T> out;
    for (const auto& r : dev.http().Requests())
      if (r.id == id) {
        EXPECT_TRUE(protocol::Decode(r.body, out.emplace_back()));
      }
    return out;
  }
  // The log also holds earlier requests, so compare with a count taken before the action.
  size_t SentCount(int32_t id) {
    size_t n = 0;
    for (const auto& r : dev.http().Requests()) n += r.id == id;
    return n;
  }
  static std::vector<int64_t> Ids(const QVCharacterDataMgr::CardList& cards) {
    std::vector<int64_t> out;
    for (const auto& c : cards) out.push_back(c->id);
    return out;
  }
  // Null when the query window is absent or hidden, otherwise the right-hand button to press.
  static engine::GameObject* Confirm() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    if (!q || !q->gameObject()->activeSelf()) return nullptr;
    return q->m_twoBtnRightGo.Get();
  }

  // The texts the tests read, in the test's own words.
  static std::map<std::string, std::string, std::less<>> Texts() {
    return {{"FREE", "Free {0}"},
            {"EXPEND_RECOVER_PET", "Heal for {0} crystals?"},
            {"DEAD_RECOVER_VX", "{0} free heals left"},
            {"SPRITE_RECOVER", "Heal"},
            {"INSCENSE_CLOSE_TIP", "Creatures are still waiting. Leave?"},
            {"INSCENSE_ALL_BECATCH", "Every creature was caught."},
            {"INSCENSE_IS_KILL", "Already defeated."},
            {"INSCENSE_IS_CATCH", "Already caught."},
            {"INSCENSE_NO_TIRED_BATTLE", "Fight with so little fatigue?"},
            {"INSCENSE_NO_Crystal", "Not enough crystals."},
            {"INSCENSE_HAVE_XIYOU_ALL_KILL", "A rare creature is free. Defeat all?"},
            {"INSCENSE_ALL_XIYOU_CATCH", "No rare creature is left to catch."}};
  }

  testkit::DevServer dev;
  // Only appended to, so an index taken from size() stays valid.
  std::vector<int32_t> seen;
};


}  // namespace map_hud_test
