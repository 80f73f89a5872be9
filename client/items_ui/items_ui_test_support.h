#pragma once
// A logged-in client against the dev server on loopback: the sample items
// table, the item store and the player record fed by the replies, requests
// sent through the client's HttpMgr and frames run on the virtual clock.

#include <gtest/gtest.h>

#include <functional>

#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items/qv_item_table_view.h"
#include "client/items_ui/qv_choose_equipment_window.h"
#include "client/items_ui/qv_items_ui_area.h"
#include "client/items_ui/qv_ui_back_use_item_window.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/player/qv_player.h"
#include "client/player/qv_player_record_view.h"
#include "client/protocol/codec.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"
#include "testkit/fake_providers.h"
#include "testkit/poll.h"

namespace items_ui_test {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

inline const char kBackpackRouteOwner = 0;

// What the player area's backpack routes do with 7001 and 7002 (the whole
// backpack replaces counters and mirror, a change adds to both); these tests
// install it until the application assembles its own.
inline void InstallBackpackRoutes() {
  QVReplyRoutes::Add(7001, &kBackpackRouteOwner, [](const QVReplyFrame& frame) {
    protocol::GetBackpackSC msg;
    if (!QVReplyRoutes::Decode(frame, msg, "test", "backpack")) return;
    QVPlayer::sharedInstance()->ReplacePlayerData(msg.itemList);
    QVItemDataMgr::SharedInstance()->ReplacePbItemList(msg.itemList);
  });
  QVReplyRoutes::Add(7002, &kBackpackRouteOwner, [](const QVReplyFrame& frame) {
    protocol::UpdataItemMsgSC msg;
    if (!QVReplyRoutes::Decode(frame, msg, "test", "backpack change")) return;
    QVPlayer::sharedInstance()->UpdatePlayerData(msg.itemList);
    QVItemDataMgr::SharedInstance()->UpdatePbItemList(msg.itemList);
  });
}

class DevItemsTest : public testing::Test {
 protected:
  static constexpr const char* kAccount = "quenra";

  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVPlayer::Destroy();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    engine::Application::set_streamingAssetsPath(std::string(QV_SAMPLE_DATA_DIR) + "/no-package");
    QVFileUtils::SetTableKeys(QVTableKeys());
    auto table = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalItemList>("/Xml/RC2/items.pb");
    ASSERT_TRUE(table);
    QVConfigTables::Instance().items = table;
    QVConfigTables::Instance().scene = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalSceneInfo>("/Xml/RC2/scene.pb");
    ASSERT_TRUE(QVConfigTables::Instance().scene);
    dev.SetItemRules(testkit::DevItemRules::FromTable(*table));
    ASSERT_TRUE(dev.Start());

    InstallBackpackRoutes();
    QVItemDataMgr::InstallReplyRoutes();
    QVItemsUiArea::Install();
    QVItemView::Install(&QVItemTableView::Instance());
    QVPlayerView::Install(&QVPlayerRecordView::Instance());
    // The window layouts come from the package folder; the tables were read above.
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Resources::UnloadUnusedAssets();
    uikit::TouchDriver::Reset();
    // The application manager's global handler: successful frames go to their routes.
    events::Messenger::AddListener<
        QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& rsp) {
      if (rsp.code == 0)
        QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType), {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
    });
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this + 1,
        [this](const QVProtocol::RspMsgCntx& rsp) { seen.push_back(static_cast<int32_t>(rsp.msgType)); });
  }
  void TearDown() override {
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVPlayer::Destroy();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    QVItemsUiArea::Uninstall();
    QVItemView::Install(nullptr);
    QVPlayerView::Install(nullptr);
    QVConfigTables::Instance().items.reset();
    QVConfigTables::Instance().scene.reset();
    events::Messenger::Reset();
    engine::Engine::Reset();
  }

  // Sets the trainer's state, logs in and reads the login data (1005).
  void LogIn(const std::function<void(testkit::DevGameState&)>& state) {
    dev.EditAccount(kAccount, [&](testkit::DevAccount& acc) { state(acc.game); });
    LogInAs(kAccount, "not-a-real-pw-2");
  }
  // A stock account as it stands.
  void LogInAs(const char* account, const char* password) {
    ASSERT_TRUE(testkit::DevClientLogIn(dev, account, password));
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
  }

  // Runs frames until a frame of the id has been handed to the windows.
  bool Replied(int32_t id) { return RepliedSince(seen.size(), id); }
  // From a place in `seen` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) { return testkit::RepliedSince(seen, from, id); }

  QVItemDataMgr& store() { return *QVItemDataMgr::SharedInstance(); }
  testkit::DevGameState Server() { return dev.Account(kAccount)->game; }

  testkit::DevServer dev;
  std::vector<int32_t> seen;  // ids of the frames the windows saw, in order
  // The chooser and the item-use window's move chooser answer as the shipped
  // client's screens do; the rest records.
  struct ItemScreens : testkit::FakeScreens {
    std::shared_ptr<protocol::Card> ItemUseSkillCard() override { return QVUIBackUseItemWindow::ChooserCard(); }
    void ChooseItemUseSkill(int32_t skillId) override { QVUIBackUseItemWindow::ChooseSkill(skillId); }
    void ChooseCarriedItem(int32_t kind, std::function<void()> confirm, std::function<void()> cancel,
                           std::shared_ptr<protocol::Card> card, int32_t pos) override {
      FakeScreens::ChooseCarriedItem(kind, confirm, cancel, card, pos);
      QVChooseEquipmentWindow::Create(static_cast<QVChooseEquipmentWindow::EquipmentType>(kind), std::move(confirm),
                                      std::move(cancel), std::move(card), pos);
    }
  } screens;
};

}  // namespace items_ui_test
