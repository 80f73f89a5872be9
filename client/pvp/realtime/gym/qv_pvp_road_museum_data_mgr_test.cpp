// The gym contest's store: the table lookups, the element's formation
// type, ranked players' names, and the replies it keeps until released.

#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"

#include <gtest/gtest.h>

#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/protocol/codec.h"
#include "client/startup/qv_client_startup.h"
#include "testkit/fake_providers.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

using QVNetworkProtocol::QVProtocol;

// Runs each test against a fresh engine and messenger with the sample tables, and feeds replies in
// as network broadcasts.
class RoadMuseumDataTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    // Follows the messenger reset, so the handlers are registered on the messenger the test will
    // use.
    QVPVPRoadMuseumDataMgr::InstallReplies();  // as the PvP area's start-up does
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    engine::Application::set_streamingAssetsPath(std::string(QV_SAMPLE_DATA_DIR) + "/no-package");
    QVFileUtils::SetTableKeys(QVTableKeys());
  }
  void TearDown() override {
    // Goes before the release, because a handler still listening would make the store again on the
    // next reply.
    QVPVPRoadMuseumDataMgr::UninstallReplies();
    QVPVPRoadMuseumDataMgr::Release();
    events::Messenger::Reset();
  }
  // Encodes the message and broadcasts it as a network command, so a test covers the decoding and
  // the choice of handler by id as well as the storing.
  template <class T>
  static void Deliver(int32_t id, const T& msg) {
    QVProtocol::RspMsgCntx rsp;
    rsp.msgType = static_cast<QVNetworkProtocol::ProtocolId>(id);
    rsp.code = 0;
    rsp.cmd = protocol::Encode(msg);
    events::Messenger::Broadcast<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, rsp);
  }
  // Sets only the ranking of each row; that is enough here, since the store keeps rows without
  // reading them.
  static protocol::GymRankingsSC Rankings(int32_t gymId, std::vector<int32_t> ranks) {
    protocol::GymRankingsSC r;
    r.gymId = gymId;
    for (int32_t rank : ranks) r.itmes.emplace_back().ranking = rank;
    return r;
  }
  engine::LogCapture quiet;
};

TEST_F(RoadMuseumDataTest, ElementsPickTheirFormationTypeAndAllOthersTheFireOne) {
  struct Case {
    int32_t element;
    Formationtype type;
  };
  // The first six are the elements with a case of their own. 0, 12, 15 and -1 have none and reach
  // the default, which gives the same type as 9.
  for (const Case c : {Case{3, FORMATION_PVP_POISON}, Case{5, FORMATION_PVP_ROCK}, Case{6, FORMATION_PVP_INSECT},
                       Case{9, FORMATION_PVP_FIRE}, Case{10, FORMATION_PVP_WATER}, Case{11, FORMATION_PVP_GRASS},
                       Case{0, FORMATION_PVP_FIRE}, Case{12, FORMATION_PVP_FIRE}, Case{15, FORMATION_PVP_FIRE},
                       Case{-1, FORMATION_PVP_FIRE}}) {
    EXPECT_EQ(QVPVPRoadMuseumDataMgr::GetFormationtype(c.element), c.type) << c.element;
  }
}

TEST_F(RoadMuseumDataTest, RankedPlayersShowTheirServersFirstPartBeforeTheirName) {
  testkit::FakeServerListView list;
  auto& servers = list.servers;
  servers.emplace_back().srvId = 7;
  servers.back().srvName = "Brightmoor-East-2";
  servers.emplace_back().srvId = 8;
  servers.back().srvName = "Lowfen";
  struct Case {
    int32_t server;
    const char* shown;
  };
  // Server 7 has two dashes and is cut at the first, server 8 has none and keeps its whole name,
  // and server 9 is not on the list, so the player name stands alone.
  for (const Case c : {Case{7, "Brightmoor-Tamsin"}, Case{8, "Lowfen-Tamsin"}, Case{9, "Tamsin"}})
    EXPECT_EQ(QVPVPRoadMuseumDataMgr::GetPlayerShowName(c.server, "Tamsin"), c.shown) << c.server;
}

TEST_F(RoadMuseumDataTest, TableLookupsKeepFileOrderAndUnknownGymsGiveNothing) {
  QVPVPRoadMuseumDataMgr* mgr = QVPVPRoadMuseumDataMgr::GetInstance();
  // GetInstance does not load the table, so without this call the lookups below would find
  // nothing.
  mgr->LoadLocalData();
  ASSERT_EQ(mgr->GetAllRoadMuseum().size(), 1u);
  ASSERT_NE(mgr->GetRoadMuseumInfoById(1), nullptr);
  EXPECT_EQ(mgr->GetRoadMuseumInfoById(1)->m_Element, 11);
  // This text comes from the reward rows, so it also checks that they were loaded.
  EXPECT_EQ(mgr->GetRoadMuseumName(1), "Verdant Leader");
  const auto tiers = mgr->GetRoadMuseumReward(1);
  ASSERT_EQ(tiers.size(), 2u);
  EXPECT_EQ(tiers[0].m_RankNeed, 1);
  EXPECT_EQ(tiers[1].m_RankNeed, 10);
  EXPECT_EQ(mgr->GetRoadMuseumSpecialNpc(1).size(), 2u);
  // Gym 2 has no rows in the sample table, which shows the empty answer of each lookup: null, two
  // empty lists and an empty string.
  EXPECT_EQ(mgr->GetRoadMuseumInfoById(2), nullptr);
  EXPECT_TRUE(mgr->GetRoadMuseumReward(2).empty());
  EXPECT_TRUE(mgr->GetRoadMuseumSpecialNpc(2).empty());
  EXPECT_EQ(mgr->GetRoadMuseumName(2), "");
}

TEST_F(RoadMuseumDataTest, RepliesAreKeptPerGymUntilTheStoreIsReleased) {
  QVPVPRoadMuseumDataMgr* mgr = QVPVPRoadMuseumDataMgr::GetInstance();
  EXPECT_EQ(mgr->GetRoadMuseumScore(), 0) << "no gym info yet";
  EXPECT_EQ(mgr->GetRankingInfo(1), nullptr) << "never asked";
  // A reply without rows must still be stored, so that "asked, nobody ranked" differs from "never
  // asked" above.
  Deliver(1723, Rankings(2, {}));
  ASSERT_NE(mgr->GetRankingInfo(2), nullptr);
  EXPECT_TRUE(mgr->GetRankingInfo(2)->empty());
  Deliver(1723, Rankings(1, {1, 2, 3}));
  // Deliberately shorter than the reply before it: appending would leave five rows and merging by
  // rank three, so a size of two proves replacement.
  Deliver(1723, Rankings(1, {1, 2}));
  ASSERT_NE(mgr->GetRankingInfo(1), nullptr);
  EXPECT_EQ(mgr->GetRankingInfo(1)->size(), 2u) << "the later reply replaces the earlier";
  protocol::GetGymInfo info;
  info.gymId = 1;
  info.score = 340;
  Deliver(1721, info);
  EXPECT_EQ(mgr->GetRoadMuseumScore(), 340);

  QVPVPRoadMuseumDataMgr::Release();
  // The old pointer dangles after the release and has to be fetched again.
  mgr = QVPVPRoadMuseumDataMgr::GetInstance();
  EXPECT_EQ(mgr->GetRankingInfo(1), nullptr);
  EXPECT_EQ(mgr->GetRoadMuseumScore(), 0);
  EXPECT_EQ(mgr->m_RoadMuseumInfo, nullptr) << "the table is read again on the next load";
}

}  // namespace
