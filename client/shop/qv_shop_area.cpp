#include "client/shop/qv_shop_area.h"

#include "client/app/qv_app_manager.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_screens.h"
#include "client/shop/qv_shop_area_screens.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/player/qv_function_open.h"
#include "client/protocol/codec.h"
#include "client/shop/qv_first_recharge.h"
#include "client/shop/qv_buy_gold_window.h"
#include "client/shop/qv_light_temple.h"
#include "client/shop/qv_light_tower.h"
#include "client/shop/qv_lottery_result.h"
#include "client/shop/qv_luck_wheel.h"
#include "client/shop/qv_recharge_windows.h"
#include "client/shop/qv_risker_shop.h"
#include "client/shop/qv_shop_data.h"
#include "client/shop/qv_shop_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "client/core/qv_install_record.h"
#include "client/ui/qv_ui_mgr_record.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using qvui::T;

int Id(ProtocolId id) { return static_cast<int>(id); }

template <class List, class Map>
void ByPosition(const List& from, Map& to) {
  to.clear();
  for (size_t i = 0; i < from.size(); ++i) to[static_cast<int>(i)] = from[i];
}

void Tip(const std::string& text) { QVQueryWindow::ShowQueryWindow(T("TIP"), text, T("CONFIRM"), "", nullptr, nullptr, true); }

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

void InstallRoutes(QVInstallRecord& record) {
  // The mall data is asked once the player's data has arrived.
  record.Route(Id(ProtocolId::E_READ_PLAYER_ALL_DATA_1005), [](const QVReplyFrame&) {
    protocol::MallInfoCS ask;
    ask.goodIdPlatform = QVPlatformDataMgr::SharedInstance()->GetGoodIdPlatform();
    HttpMgr::HttpCmdRequest(Id(ProtocolId::E_RECHARGE_SHOPDATE_MSG_7100), ask, true);
  });
  // The mall's month-card pages name the goods the card buttons buy; the
  // summon banners, the shown items and the VIP gifts are kept by position.
  record.Route(Id(ProtocolId::E_RECHARGE_SHOPDATE_MSG_7100), [](const QVReplyFrame& frame) {
    protocol::MallInfoSC mall;
    if (!QVReplyRoutes::Decode(frame, mall, "QVShopArea", "mall data")) return;
    for (const protocol::MallPageModel& p : mall.pageList) {
      if (p.isMonthCard == 1) QVShopMgr::m_normalMonthCardId = p.mallGoodsId;
      else if (p.isMonthCard == 2) QVShopMgr::m_vipMonthCardId = p.mallGoodsId;
      else if (p.isMonthCard == 3) QVShopMgr::m_lifeMonthCardId = p.mallGoodsId;
    }
    QVShopData* kept = QVShopData::Instance();
    kept->vipOpenLevel() = mall.vipOpenLv;
    ByPosition(mall.lotteryShow, kept->lotteryShowModel());
    ByPosition(mall.showItemList, kept->showItemListModel());
    ByPosition(mall.vipGift, kept->mallVipGiftModel());
  });
  record.Route(Id(ProtocolId::E_SHOP_VIP_PACKAGE_6303), [](const QVReplyFrame& frame) {
    protocol::VipAwardSC msg;
    if (!QVReplyRoutes::Decode(frame, msg, "QVShopArea", "VIP rewards")) return;
    for (const protocol::VipReward& r : msg.vipReward) QVShopData::Instance()->vipReward()[r.vipId] = r;
  });
  record.Route(Id(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7120), [](const QVReplyFrame& frame) {
    protocol::TurntableInfoSC msg;
    if (QVReplyRoutes::Decode(frame, msg, "QVShopArea", "luck wheel")) QVShopData::Instance()->turntableInfoSC() = msg;
  });
  // The rebate wheel's state; the fields the reply leaves out stay.
  record.Route(Id(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7156), [](const QVReplyFrame& frame) {
    protocol::RebatingRotaryTableSC msg;
    if (!QVReplyRoutes::Decode(frame, msg, "QVShopArea", "rebate wheel")) return;
    protocol::RebatingRotaryTableSC& kept = QVShopData::Instance()->rechargeShopData();
    kept.getIndex = msg.getIndex;
    kept.num = msg.num;
    kept.recharge = msg.recharge;
    kept.ratios = msg.ratios;
  });
  // The payment the statistics service saw start ends with what it brought.
  record.Route(Id(ProtocolId::E_RECHARGE_DIAMOND_MSG_7101), [](const QVReplyFrame& frame) {
    protocol::PrepaidSC paid;
    if (!QVReplyRoutes::Decode(frame, paid, "QVShopArea", "recharge notice") || paid.crystal < 1) return;
    QVStatisticsSdk::PayFinish(1, "获得水晶:" + std::to_string(paid.crystal));
    QVSdkMgr::OnPurchaseSuccSubmit(paid.crystal);
  });
  // Goods credited without a tip of their own (1804 alone) put the paid
  // order's note away; a credit tip has already taken its place otherwise.
  record.Route(Id(ProtocolId::E_PURCHASE_NOTIFY_1804), [](const QVReplyFrame&) {
    QVQueryWindow* note = QVQueryWindow::m_self;
    if (note && note->gameObject()->activeSelf() && note->m_content &&
        note->m_content->text() == T(QVAndroidSdkMgr::kChargingWaitTip))
      QVQueryWindow::HideWindowProc();
  });
  record.Route(Id(ProtocolId::E_FIRST_PAY_MSG_7108), [](const QVReplyFrame& frame) {
    protocol::FristPayEventSC msg;
    if (QVReplyRoutes::Decode(frame, msg, "QVShopArea", "first-pay state")) QVFirstRechargeData::GetInstance()->SetFirstPay(msg);
  });
  record.Route(Id(ProtocolId::E_GET_TIRED_DATA_9102), [](const QVReplyFrame& frame) {
    protocol::RecoverFatigueSC msg;
    if (QVReplyRoutes::Decode(frame, msg, "QVShopArea", "stamina recovery"))
      QVGetTiredData::GetInstance()->SetTiredRemainTime(msg.remainingRecoverTime);
  });
}

// What the recharge notices show, whichever window is open: the credit and
// month-card tips and the city's recharge button. The application manager shows their refusals.
QVReplyTable& Notices() {
  static QVReplyTable* table = [] {
    auto* t = new QVReplyTable("QVShopArea");
    auto quiet = [](const QVReplyTable::Frame&) {};
    t->On<protocol::PrepaidSC>(
         ProtocolId::E_RECHARGE_DIAMOND_MSG_7101,
         [](const protocol::PrepaidSC& paid) {
           if (paid.crystal >= 1) Tip(uikit::Localization::Format("CHARGING_SUCC_TIP_2", paid.crystal));
         },
         quiet)
        .On<protocol::BugMonthCardCS>(  // field 1 is the reply's card kind
            ProtocolId::E_RECHARGE_MONTHCARD_MSG_7105,
            [](const protocol::BugMonthCardCS& card) {
              if (card.type >= 0 && card.type <= 2) Tip(T("CHARGING_MONTH_CARD_TIP_" + std::to_string(card.type + 1)));
            },
            quiet)
        .OnDone(ProtocolId::E_FIRST_PAY_MSG_7108, [] { QVScreens::Get().RefreshCityRecharge(); }, quiet);
    return t;
  }();
  return *table;
}

// The item shops: the refreshing-shop table's loader and the go-to styles.
void InstallItemShops(QVInstallRecord& record) {
  QVRiskerShopDataMgr::InstallLoader(record);
  QVMakeUIMgr<QVluckWheelMgr>(record);
  QVMakeUIMgr<QVLightTempleMgr>(record);
  QVMakeUIMgr<QVLotteryResultMgr>(record);
  QVMakeUIMgr<QVLightTowerMgr>(record);
}

}  // namespace

void QVShopArea::Install() {
  QVInstallRecord& record = Record();
  QVMakeUIMgr<QVShopMgr>(record);
  QVMakeUIMgr<QVRunUIMgr<QVRechargeRankRun>>(record);
  QVMakeUIMgr<QVRunUIMgr<QVRechargeShopRun>>(record);
  InstallRoutes(record);
  Notices().Listen();  // for the process
  record.Did([] { Notices().Stop(); });
  InstallItemShops(record);
  // The shop's windows as the areas below it open them.
  record.Provider<QVShopScreens>(&QVShopAreaScreens::Instance());
}

void QVShopArea::Uninstall() { Record().Undo(); }
