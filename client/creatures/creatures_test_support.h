#pragma once
// A fresh creature store, team holder and effort table per test, with
// builders for small hand-made configuration tables and cards, and the window
// stack, reply listeners and request readers the screen tests share.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/config/qv_config_load.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_reply_routes.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_effort_value_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player.h"
#include "client/player/qv_player_record_view.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "testkit/dev_client_session.h"

class CreaturesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVCharacterDataMgr::ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    QVTeamsData::ResetForTests();
    QVEffortValueDataMgr::GetInstance()->SetTable(nullptr);
    QVConfigTables::Instance().skills.reset();
    QVConfigTables::Instance().items.reset();
    QVPlayer::Destroy();
    // Crystal checks read the player, as the shipped client's player area has them.
    QVPlayerView::Install(&QVPlayerRecordView::Instance());
  }

  static QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }
  static QVTeamsData& Teams() { return *QVTeamsData::SharedInstance(); }

  // Installs `table` as the species configuration and returns it for editing.
  static LocalDataProto::QVLocalCharacterList& UseTable(std::shared_ptr<LocalDataProto::QVLocalCharacterList> table =
                                                            std::make_shared<LocalDataProto::QVLocalCharacterList>()) {
    Mgr().SetLocalCharacterData(table);
    return *table;
  }

  static LocalDataProto::QVLocalCharacterInfo& AddSpecies(LocalDataProto::QVLocalCharacterList& t, int32_t id,
                                                          int32_t superiorId = 0) {
    auto& s = t.m_characterList.emplace_back();
    s.m_id = id;
    s.m_superiorId = superiorId;
    s.m_modelName = "pet_" + std::to_string(id);
    return s;
  }

  static protocol::Card MakeCard(int64_t id, int32_t speciesId, int32_t level = 1) {
    protocol::Card c;
    c.id = id;
    c.cardId = speciesId;
    c.level = level;
    return c;
  }

  // Adds owned cards (no events reach tests that listen afterwards).
  static void Own(std::vector<protocol::Card> cards) { Mgr().AddPbCard(std::move(cards)); }
};

// The last request of `id` the dev server got, decoded; a test failure when
// there is none or it does not decode.
template <class T>
T LastRequest(testkit::DevServer& dev, int32_t id) {
  T msg;
  const std::vector<std::string> all = testkit::RequestBodies(dev, id);
  EXPECT_FALSE(all.empty()) << id;
  if (!all.empty()) {
    EXPECT_TRUE(protocol::Decode(all.back(), msg)) << id;
  }
  return msg;
}

// Every request of `id` the dev server got, decoded, in order.
template <class T>
std::vector<T> RequestsOf(testkit::DevServer& dev, int32_t id) {
  std::vector<T> out;
  for (const std::string& body : testkit::RequestBodies(dev, id)) {
    EXPECT_TRUE(protocol::Decode(body, out.emplace_back())) << id;
  }
  return out;
}

// The window stack: UIWindowRoot with the window manager, its camera and the
// ChildRoot the windows open under (returned).
inline engine::GameObject* MakeWindowStack() {
  engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
  engine::GameObject* child = engine::GameObject::Create("ChildRoot", engine::GameObject::Create("Camera", root));
  root->AddComponent<QVUIWindowMgr>();
  return child;
}

// The client's reply routes run on each successful reply, and the ids of all
// replies go to `seen` in order; `owner` and the address after it name the two
// listeners.
template <class Owner>
void RouteAndRecordReplies(Owner* owner, std::vector<int32_t>& seen) {
  using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
  events::Messenger::AddListener<Rsp>(QVMacro::CST_NETWORK_CMD_GLOBAL, owner, [](const Rsp& rsp) {
    if (rsp.code == 0)
      QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType), {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
  });
  events::Messenger::AddListener<Rsp>(QVMacro::CST_NETWORK_CMD, owner + 1,
                                      [&seen](const Rsp& rsp) { seen.push_back(static_cast<int32_t>(rsp.msgType)); });
}
