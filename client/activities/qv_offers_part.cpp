#include "client/activities/qv_offers_part.h"

#include <memory>

#include "client/activities/qv_every_package_window.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/activities/qv_preferential_market_window.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_reply_routes.h"
#include "client/net/protocol_id.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/scheduler.h"

namespace {

using QVNetworkProtocol::ProtocolId;

const char kOwner = 0;
constexpr int kMarket = static_cast<int>(ProtocolId::E_PREFERENTIAL_MARKET_DATA_7144);
constexpr int kGiftPacks = static_cast<int>(ProtocolId::E_EVERYDAYGIFT_LIST_MSG_7112);

// Keeps every successful gift-pack reply: subscribed at start-up, it hears
// the reply before the city's handler opens the window with it. Never
// destroyed: it outlives the broadcaster at exit.
QVReplyTable& GiftPackReplies() {
  static auto* table = new QVReplyTable("QVEveryPackageWindow");
  return *table;
}

// The market, the gift packs and the activity replies are the last
// account's: the next account sees only what its own server sends.
struct OffersEvents : QVClientEvents {
  void ReleasePlayerData() override {
    QVLocalActivityDataMgr::Instance()->ClearServerReplies();
    QVActivityPreferentialMarketWindow::m_activityData.reset();
    QVEveryPackageWindow::LastReply().reset();
  }
};
OffersEvents& Events() {
  static OffersEvents listener;
  return listener;
}

}  // namespace

void QVOffersPart::Install() {
  QVClientEvents::Add(&Events());
  QVReplyRoutes::Add(kMarket, &kOwner, [](const QVReplyFrame& frame) {
    auto msg = std::make_shared<protocol::DiscountMallSC>();
    if (QVReplyRoutes::Decode(frame, *msg, "QVActivityPreferentialMarketWindow", "market offers")) {
      QVActivityPreferentialMarketWindow::m_activityData = std::move(msg);
      QVActivityPreferentialMarketWindow::m_activityDataAt = engine::Time::realtimeSinceStartupAsDouble();
    }
  });
  GiftPackReplies()
      .On<protocol::DdGiftPackSC>(
          kGiftPacks, [](const protocol::DdGiftPackSC& msg) { QVEveryPackageWindow::LastReply() = msg; },
          [](const QVReplyTable::Frame&) {})
      .Listen();
}

void QVOffersPart::Uninstall() {
  QVClientEvents::Remove(&Events());
  QVReplyRoutes::Remove(kMarket, &kOwner);
  GiftPackReplies().Clear();
  QVEveryPackageWindow::LastReply().reset();
  QVActivityPreferentialMarketWindow::m_activityData.reset();
}
