#pragma once
// A logged-in client against the dev server on loopback with the named UI
// system, the window stack, the channel SDK stand-in and the shop area
// installed: requests go through the client's HttpMgr, frames run on the
// virtual clock and windows are pressed through the touch driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "client/config/qv_vip_local_data_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_items_ui_widgets.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/net/qv_sdk_settings.h"
#include "client/player/qv_app_bridge.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_character_red_point_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/player/qv_player_data_routes.h"
#include "client/player/qv_player_record_view.h"
#include "client/protocol/codec.h"
#include "client/shop/qv_buy_gold_window.h"
#include "client/shop/qv_first_recharge.h"
#include "client/shop/qv_risker_shop.h"
#include "client/shop/qv_shop_area.h"
#include "client/shop/qv_shop_mgr.h"
#include "client/shop/qv_shop_data.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_ui_window_services.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/sdk/channel_sdk.h"
#include "platform/uikit/uikit.h"
#include "testkit/dev_pay.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_client_session.h"
#include "testkit/dev_server.h"
#include "testkit/poll.h"
#include "testkit/fake_providers.h"

namespace shop_test {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

// What the shipped client installs beside the shop: the player's backpack
// routes (counts and gain tips), the player view and the window services
// (waiting window, shared dialogs), for a test that follows a purchase to
// what the player sees. Routes go with the fixture's reset; the rest here.
struct PlayerServices {
  PlayerServices() {
    QVPlayerDataRoutes::Install();
    QVPlayerView::Install(&QVPlayerRecordView::Instance());
    QVWindowServices::Install(&QVUIWindowServices::Instance());
  }
  ~PlayerServices() {
    QVWindowServices::Install(nullptr);
    QVPlayerView::Install(nullptr);
  }
  PlayerServices(const PlayerServices&) = delete;
  PlayerServices& operator=(const PlayerServices&) = delete;
};

class ShopTest : public testing::Test {
 protected:
  static constexpr const char* kAccount = "quenra";

  void SetUp() override {
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVPlayer::Destroy();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    QVVipLocalDataMgr::ResetForTests();
    QVCharacterRecoverData::GetInstance()->ClearRecoverData();
    QVFirstRechargeData::GetInstance()->Reset();
    SdkSettings() = QVSdkSettings{};
    sdk::ChannelSdk::Shared().Reset();
    QVAndroidSdkMgr::ResetSdkState();
    uikit::Localization::Reset();
    uikit::TouchDriver::Reset();
    engine::Application::set_streamingAssetsPath(QV_UI_DATA_DIR);
    engine::Application::set_persistentDataPath(QV_UI_DATA_DIR "/no-data-folder");
    // The data folder the shipped client reads: tables, and the window atlases its layouts name.
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    engine::Resources::UnloadUnusedAssets();
    qvui::RegisterLayoutKinds();
    items_ui::RegisterKinds();  // the reward cells' item slots
    QVUISystem::Instance()->ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    QVShopData::Instance()->ResetForTests();
    Texts();
    ASSERT_TRUE(dev.Start());

    engine::GameObject* root = engine::GameObject::Create("UIWindowRoot");
    engine::GameObject* cam = engine::GameObject::Create("Camera", root);
    engine::GameObject* child = engine::GameObject::Create("ChildRoot", cam);
    root->AddComponent<QVUIWindowMgr>();
    QVUISystem::Instance()->Init(child);
    QVUISystemRun::Instance();  // opens the UI system's reply gate
    engine::GameObject::Create("SdkPump")->AddComponent<QVSdkCallbackPump>();

    QVPlayer::InstallReplyRoutes();
    QVCharacterDataMgr::Install();  // the day counters (1400)
    QVShopArea::Install();
    // The application manager's global handler: successful frames go to their routes.
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD_GLOBAL, this, [](const QVProtocol::RspMsgCntx& rsp) {
          if (rsp.code == 0)
            QVReplyRoutes::Run(static_cast<int32_t>(rsp.msgType),
                               {static_cast<int32_t>(rsp.msgType), rsp.code, rsp.cmd});
        });
    events::Messenger::AddListener<QVProtocol::RspMsgCntx>(
        QVMacro::CST_NETWORK_CMD, this + 1,
        [this](const QVProtocol::RspMsgCntx& rsp) { seen.push_back(static_cast<int32_t>(rsp.msgType)); });
  }

  void TearDown() override {
    QVShopArea::Uninstall();
    QVReplyRoutes::Reset();
    QVProtocol::Reset();
    QVPlayer::Destroy();
    QVVipLocalDataMgr::ResetForTests();
    sdk::ChannelSdk::Shared().Reset();
    QVAndroidSdkMgr::ResetSdkState();
    events::Messenger::Reset();
    engine::Engine::Reset();
    QVUISystem::Instance()->ResetForTests();
  }

  static void Texts() {
    uikit::Localization::Dictionary d = {
        {"MONEY_TYPE_FACTOR", "0.01"},  {"MONEY_SYMBOL", "$"},
        {"SHOP_TITLE_18", "A card is already running."},
        {"CHARGING_SUCC_TIP_2", "{0} crystals have arrived."},
        {"CHARGING_WAIT_TIP", "Payment made; it arrives once the server confirms it."},
        {"GOLD_BUY_CONTENT", "Pay {0} crystals for {1} gold? {2} left today."},
        {"PROMPTLY_PAY", "Pay {0} more"},  {"PROMPTLY_GET", "Claim"},  {"HAD_RECEIVED", "Claimed"},
        {"ACTIVITY_OPEN_LV", "0"},       {"ACTIVITY_TITLE_647", "The wheel has turned."},
        {"ACTIVITY_TITLE_512", "Not ranked"},
        {"ACTIVITY_TITLE_639", "Servers {0} {1} to {2} {3}"},
        {"ACTIVITY_TITLE_640", "Server {0} {1}"},
        {"AP_BUY_NO_BUY_TIME", "No purchase is left today."},
        {"REFRESH_NUM", "{0} refreshes left"},  {"REFRESH_EXPEND_CRYSTAL", "Refresh for {0} crystals?"},
        {"PLEASE_PAY_VIP", "Reach VIP {0} for more."},  {"BUY_VIP_SHOP_ENOUGH", "Needs VIP {0}."},
        {"ASK_YES_NO_BUY", "Buy it?"},  {"BUY_OVER", "Sold out."},
        {"RISKER_UPGRADE_NOT_ENOUGH", "No refresh is left."},
        {"REFRESH_EXPEND_REAL_PVP_MEDAL", "Refresh for {0} medals?"},
        {"ACTIVITY_TITLE_322", "A spin is running."},  {"ACTIVITY_TITLE_318", "No spin is left."},
        {"ACTIVITY_TITLE_329", "Ended"},  {"ACTIVITY_TITLE_330", "The event has ended."},
        {"ACTIVITY_TITLE_321", "{0}d {1}h {2}m {3}s"},  {"ACTIVITY_TITLE_316", "Spins left: {0}"},
        {"ACTIVITY_TITLE_313", "Recharged: {0}"},
        {"QVLIGHTTEMPLE_TITLE_17", "to a free draw"},  {"QVLIGHTTEMPLE_TITLE_18", "Free"},
        {"QVLIGHTTEMPLE_TITLE_20", "Free now"},  {"ACTIVITY_TITLE_119", "Once more"},  {"ACTIVITY_TITLE_120", "Ten more"},
        {"ACTIVITY_TITLE_122", "Already greeted."},  {"ACTIVITY_TITLE_123", "No creature here."},
        {"ITEM_DESC_EX", "About:"},
        {"WILD_SHOP", "Star shop"},  {"REFRESH_EXPEND_STAR", "Refresh for {0} stars?"},
        {"MYSTICAL_SHOP", "Night market"},  {"MYSTICALL_REMAIN_NUM_TIME", "Closes in {0}h {1}m {2}s"},
        {"CHAMPION_MYSTICAL_TIP", "Open all season."},  {"CHAMPION_MYSTICAL_TITLE", "Champions' market"},
        {"SHOP_GOLD_PRICE", "{0} crystals"},
    };
    uikit::Localization::Set("test", d);
    uikit::Localization::set_language("test");
  }

  // Logs in (the trainer's state first), reads the login data and the mall data it asks for.
  void LogIn(const std::function<void(testkit::DevAccount&)>& state = {}) {
    if (state) dev.EditAccount(kAccount, state);
    ASSERT_TRUE(testkit::DevClientLogIn(dev, kAccount, "not-a-real-pw-2"));
    HttpMgr::HttpCmdRequest(1005, 0);
    ASSERT_TRUE(Replied(1005));
    ASSERT_TRUE(Replied(7100));  // the mall data the login data asks for
  }

  // Runs frames until a frame of the id has been handed to the windows.
  bool Replied(int32_t id) { return RepliedSince(seen.size(), id); }
  // From a place in `seen` taken before the request went out.
  bool RepliedSince(size_t from, int32_t id) { return testkit::RepliedSince(seen, from, id); }
  // Runs frames until `done` holds.
  static bool Until(const std::function<bool()>& done) {
    return testkit::FramesUntil([&] { return done(); });
  }
  // A request that brings the queued pushes along.
  bool Poke() {
    HttpMgr::HttpCmdRequest(1000, 0);
    return Replied(1000);
  }
  // Requests of the id the server has answered.
  size_t Sent(int32_t id) const {
    auto log = dev.GameRequestLog();
    return static_cast<size_t>(std::count(log.begin(), log.end(), id));
  }
  bool Saw(int32_t id) const { return std::find(seen.begin(), seen.end(), id) != seen.end(); }

  static engine::GameObject* Shop() {
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    return parent ? parent->FindChild("QVShop") : nullptr;
  }
  static engine::GameObject* Find(std::string_view path) {
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    return parent ? parent->Find(path) : nullptr;
  }
  static std::string Text(engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = root ? root->Find(path) : nullptr;
    auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr;
    return label ? label->text() : std::string("<none>");
  }
  static std::string Popup() {
    QVPopupWindow* p = QVPopupWindow::m_self;
    return p && p->m_contentLabel ? p->m_contentLabel->text() : std::string();
  }
  static std::string QueryText() {
    QVQueryWindow* q = QVQueryWindow::m_self;
    return q && q->m_content && q->gameObject()->activeSelf() ? q->m_content->text() : std::string();
  }
  // The buy button of card n (from 0) of the page on show.
  static engine::GameObject* CardButton(int n) {
    QVShopMgr* shop = QVShopMgr::Instance();
    auto it = shop ? shop->m_DicCardIcon.find(n + 1) : decltype(shop->m_DicCardIcon.end()){};
    if (!shop || it == shop->m_DicCardIcon.end() || !it->second) return nullptr;
    return it->second->Find("Move/NoUnfold/BuyButton");
  }
  // Opens the shop and waits until its first page is built.
  void OpenShop() {
    QVUISystem::Instance()->ShowUI("QVShop");
    ASSERT_TRUE(Until([] { return QVShopMgr::Instance() && !QVShopMgr::Instance()->m_DicCardIcon.empty(); }));
  }

  testkit::DevServer dev;
  std::vector<int32_t> seen;  // ids of the frames the windows saw, in order
};

// The item shops: the sample VIP and item tables loaded, requests answered
// by the dev server, confirmations pressed through the touch driver.
class ItemShopTest : public ShopTest {
 protected:
  testkit::FakeItemView itemView_;  // the item records the slots read
  void SetUp() override {
    ShopTest::SetUp();
    QVFileUtils::SetTableKeys(QVTableKeys());
    ASSERT_TRUE(QVVipLocalDataMgr::GetInstance()->LoadLocalData());
    QVItemDataMgr::SharedInstance()->LoadLocalItemsData();
    itemView_.itemInfo = &QVItemDataMgr::GetLocalItemInfo;
  }
  void TearDown() override {
    itemView_.itemInfo = nullptr;
    ShopTest::TearDown();
  }

  void SetVip(int32_t lv) {
    dev.SetVipLv(kAccount, lv);
    ASSERT_TRUE(Poke());
    ASSERT_EQ(QVPlayer::sharedInstance()->GetVipLv(), lv);
  }

  static engine::GameObject* Row(int i) { return Window()->Find("RiskerShopPanel/ItemGrid/item" + std::to_string(i)); }
  static engine::GameObject* Window() { return QVRiskerShopWindow::GetInstance()->gameObject(); }
  static size_t Rows() { return Window()->Find("RiskerShopPanel/ItemGrid")->children().size(); }

  // Holds a button down for `seconds` of virtual time.
  static void Hold(engine::GameObject* button, double seconds) {
    const auto at = uikit::TouchDriver::ScreenPointOf(button);
    uikit::TouchDriver::TouchDown(at);
    engine::Engine::RunFor(seconds);
    uikit::TouchDriver::TouchUp(at);
  }

  // A frame of the id handed to the windows since `from` (an index into seen), running frames until then.
  bool SeenSince(size_t from, int32_t id) {
    return Until([&] { return std::find(seen.begin() + static_cast<long>(from), seen.end(), id) != seen.end(); });
  }

  // What the player holds of a currency (an item id) and of one item.
  struct Holdings {
    int32_t currency, item;
  };
  static int32_t Currency(int32_t id) {
    QVPlayer* p = QVPlayer::sharedInstance();
    switch (id) {
      case testkit::kDevGold: return p->GetGold();
      case testkit::kDevCrystal: return p->GetCrystal();
      case testkit::kDevStars: return p->GetStarClastic();
      case testkit::kDevMedals: return p->GetRealPvpMedal();
      default: return p->GetPvpBook();
    }
  }
  static Holdings Held(int32_t currency, int32_t itemId) {
    return {Currency(currency), QVItemDataMgr::SharedInstance()->GetPbItemCount(itemId)};
  }
  // After a slot bought whole: its discounted price has left the currency
  // and its whole stock is in the bag.
  static void ExpectBought(const protocol::ShopItem& slot, int32_t currency, const Holdings& before) {
    const Holdings now = Held(currency, slot.itemId);
    EXPECT_EQ(now.currency, before.currency - slot.discountPrice);
    EXPECT_EQ(now.item, before.item + slot.num);
  }
  // A gold-or-crystal shop's slot currency.
  static int32_t PaidIn(const protocol::ShopItem& slot) { return testkit::DevSlotCurrency(slot); }

  static void Confirm() {
    ASSERT_NE(QVQueryWindow::m_self, nullptr);
    ASSERT_TRUE(Until([] { return QVQueryWindow::m_self->m_canClick; }));
    engine::GameObject* yes = QVQueryWindow::m_self->m_twoBtnRightGo.Get();
    engine::GameObject* took = uikit::TouchDriver::Press(yes);
    ASSERT_EQ(took, yes) << "the tap went to " << (took ? took->name() : "nothing") << " under "
                         << (took && took->parent() ? took->parent()->name() : "");
    ASSERT_TRUE(Until([] { return QueryText().empty(); }));  // closed before the next tap
  }
};

}  // namespace shop_test
