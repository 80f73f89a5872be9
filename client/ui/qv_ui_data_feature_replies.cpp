// The shared reply table's entries of the activity list, sign-in, VIP rewards, the
// mall, the wheels and their tickers, the guild and the mailbox.

#include <algorithm>

#include "client/net/protocol_id.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_screens.h"
#include "client/core/qv_utils.h"
#include "client/core/qv_activity_screens.h"
#include "client/core/qv_shop_screens.h"
#include "client/ui/qv_activity_ing_records.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_data_internal.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "platform/engine/log.h"
#include "platform/uikit/markup.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using Rsp = QVProtocol::RspMsgCntx;

QVUIDataMgr* Data() { return QVUIDataMgr::Instance(); }
QVUISystem* UI() { return QVUISystem::Instance(); }

// ---- activities ----

void OnActivityList(const protocol::GetActivityListSC& msg) {
  // A list without an entry of type 5 or 13 leaves the matching field as it was, because the loop
  // writes only on a match. If several entries have type 5, the last one's id is kept.
  QVUISystem* ui = UI();
  ui->SetResp(3);
  for (const protocol::Activity& a : msg.activityList) {
    if (a.activityType == 5) ui->m_ActivyDays = a.activityId;
    if (a.activityType == 13) ui->m_ChatShopingShow = true;
  }
  ui->m_ActivityOverData = true;
  ui->SetResp(2);
  QVUISystemRun::Instance()->m_bActivityIngData_1 = true;
}

void OnSignIn(const protocol::GetLoginCountSC& msg) {
  // ReplyCount yields no value for a count it does not accept, and the reply is then dropped
  // before the row lookup.
  const std::optional<int32_t> day = QVUtils::ReplyCount(msg.loginCount, "The sign-in day");
  if (!day) return;
  const auto& rows = UI()->m_RengnXmlData;
  // Rows are keyed from zero while the reply counts days from one: loginCount 1 reads key 0 and
  // loginCount 7 reads key 6. A day past the table is logged and raises no badge.
  auto it = rows.find(*day - 1);
  if (it == rows.end()) {
    engine::Debug::LogWarning("QVUISystem: no sign-in row for day " + std::to_string(msg.loginCount));
    return;
  }
  // A row with no VIP requirement is due only while getState is 0 or less; a row with one is still
  // due at 1. So getState 1 raises the badge when vipLvNeed is 3 but not when it is 0.
  const bool due = it->second.vipLvNeed == 0 ? msg.getState <= 0 : msg.getState <= 1;
  if (due && qvui::CityPresent()) qvui::CityBadge(RenPointStyle::E_REDPOINT_RWGN, 2, 3, -17);
}

// The shop area keeps the rewards; an unclaimed one within reach is due.
void OnVipRewards(const protocol::VipAwardSC& msg) {
  // The test uses the level in m_Vip at the moment this reply arrives, which the 7401 entry below
  // fills. With vipLv 2, unclaimed rewards for 0 to 2 count and one for 3 does not. Without the
  // main city the result is kept in m_isRedActivity_1 instead of being drawn.
  bool due = false;
  for (const protocol::VipReward& r : msg.vipReward)
    if (r.state == 0 && r.vipId <= UI()->m_Vip.vipLv) due = true;
  if (!due) return;
  if (qvui::CityPresent()) qvui::CityBadge(RenPointStyle::E_REDPOINT_ACTIVITYING, 3, 3, -17);
  else UI()->m_isRedActivity_1 = true;
}

// ---- mall, VIP, wheels ----

// The shop area keeps the summon banners, shown items and VIP gifts; the UI
// system the pages, expenses and month cards.
void OnMall(const protocol::MallInfoSC& msg) {
  QVUISystem* ui = UI();
  if (!msg.pageList.empty()) ui->m_ShopShowDate.clear();  // no pages: the last ones stay
  for (size_t i = 0; i < msg.pageList.size(); ++i) {
    const protocol::MallPageModel& p = msg.pageList[i];
    // The key is the page's position in the reply, not its goods id. The clear above matters when
    // a list gets shorter: two pages after five would otherwise leave keys 2 to 4 behind.
    ui->m_ShopShowDate[static_cast<int>(i)] =
        MallPageModel{p.mallGoodsId, p.orderId, p.displayPage, p.titleContent.value_or(""), p.bgPic.value_or(""),
                      p.costType, p.costCount, p.dropId, p.isSecoundPanel, p.isdouble};
  }
  // Unlike the pages, the expenses are cleared on every reply, so an empty list leaves none.
  ui->m_ShopClickDate.clear();
  for (size_t i = 0; i < msg.expendList.size(); ++i) {
    const protocol::MallExpendModel& e = msg.expendList[i];
    ui->m_ShopClickDate[static_cast<int>(i)] =
        MallExpendModel{e.operationId, e.operationDescription.value_or(""), e.expendType, e.expendCount,
                        e.totalFreeTimes, e.cooldownTime, e.freeCount, e.prevTime, e.lastCount};
  }
  ui->m_MouthDay = msg.monthcard;
  ui->m_VipMouthDay = msg.vipmonthcard;
  ui->m_MouthDayNum = msg.monthcardnum;
  ui->m_VipMouthDayNum = msg.vipmonthcardnum;
}

// Keeps the newest `cap` lines by dropping the oldest before adding: with a cap of 15, the
// sixteenth line pushes out the first. The cap must be at least 1, since erasing from an empty
// list is undefined.
void AddTicker(std::vector<std::string>& list, size_t cap, std::string text) {
  if (list.size() >= cap) list.erase(list.begin());
  list.push_back(std::move(text));
}

void OnNotices(const protocol::GetNoticeSC& msg) {
  QVUIDataMgr* d = Data();
  for (const protocol::NoticeMsg& n : msg.noticeMsgs) {
    const std::string text = n.msg.value_or("");
    if ((n.msgType != 100 && n.msgType != 101) || text.empty()) continue;
    // The text is split at commas into name, notice and an ignored rest. "Ann,won a ball,7" has
    // commas at 3 and 14, so the name is "Ann" and the notice is the 10 characters between them.
    // With no comma the whole text is the name.
    const size_t comma = text.find(',');
    const std::string name = text.substr(0, comma);
    // The winner's name and the notice are the server's text: escaped before the colour markup.
    std::string ticker = "[89FC75]" + uikit::EscapeMarkup(name) + "[-]";
    // With no second comma, find returns npos and the count becomes huge; substr cuts it at the
    // end of the text, so the rest of the notice is taken.
    if (comma != std::string::npos)
      ticker += uikit::EscapeMarkup(text.substr(comma + 1, text.find(',', comma + 1) - comma - 1));
    // Type 101 has its own list and refresh, and the continue keeps it out of the two lists below.
    if (n.msgType == 101) {
      AddTicker(d->wheeMG_Mesg(), 15, ticker);
      QVActivityScreens::Get().RefreshWheelNotices();
      continue;
    }
    const bool wheelOpen = qvui::UIWindowOpen("QVluckWheel");
    const std::string own = QVPlayerView::Get().Name();
    // The player's own win goes to the personal list only while the wheel window is open;
    // otherwise it joins the general list like anybody else's. An unknown own name must not match,
    // or a notice with an empty name would count as the player's.
    if (!own.empty() && name == own && wheelOpen) {
      AddTicker(d->wheeMylMesg(), 10, ticker);
      engine::GameObject* wheel = UI()->parentTran->FindChild("QVluckWheel");
      if (wheel->activeSelf()) QVShopScreens::Get().RefreshLuckWheelOwnNotices();
    } else {
      AddTicker(d->wheelMesg(), 27, ticker);
      if (wheelOpen && name != own) QVShopScreens::Get().RefreshLuckWheelNotices();
    }
  }
}

// ---- guild and mail ----

// The guild area keeps the record (its routes ran first); the UI marks what it changes.
void OnOwnGuild(const protocol::AllianceInfo& msg) {
  // Response 4 needs a guild and a position of at least 1; 5 and 6 are marked even when allianceId
  // is 0.
  if (msg.allianceId != 0 && msg.postion >= 1) UI()->SetResp(4);
  UI()->SetResp(5);
  UI()->SetResp(6);
}

void OnGuildNotice(const protocol::AllianceNoticeSC& msg) {
  // The position comes from the stored guild record, not from this message, so the record has to
  // be up to date before a notice can raise the mark.
  if (msg.noticeType == 1 && QVUIDataMgr::Instance()->allianceInfo().postion >= 1) UI()->m_guildRed = true;
}

// True when it took the badge path (no main city screen).
bool RaiseMailDot() {
  if (qvui::CityPresent()) {
    QVScreens::Get().RaiseCityMailDot();
    return false;
  }
  qvui::CityBadge(RenPointStyle::E_REDPOINT_MAILBOX, 0, 23, 12);
  UI()->m_MailBoxRed = true;
  return true;
}

// Mail of type 8 never raises the dot, and neither does an empty list. Either way m_isRedTip goes
// down, which makes the 5101 entry ignore later lists while it stays down.
void OnMailList(const protocol::GetMailSC& msg) {
  if (std::any_of(msg.mailList.begin(), msg.mailList.end(), [](const auto& m) { return m.mailType != 8; }))
    RaiseMailDot();
  UI()->m_isRedTip = false;
}

void OnNewMail(const protocol::NewMailSC& msg) {
  QVUISystem* ui = UI();
  if (!msg.mail || msg.mail->mailType == 8 || !ui->m_PointTran[0]) return;
  // With m_isRedTip down, the dot needs a QVUISystemRun that reports being in the game. With it
  // up, the dot is raised without that check, and the flag goes down only if RaiseMailDot took the
  // badge path; if the city screen took the dot, the next mail list is still handled.
  if (!ui->m_isRedTip) {
    auto* run = engine::FindObjectOfType<QVUISystemRun>(true);
    if (run && run->GetIsGame()) RaiseMailDot();
  } else if (RaiseMailDot()) {
    ui->m_isRedTip = false;
  }
}

}  // namespace

namespace qvui {

// Without the main city the request is remembered in m_isRedActivity, a separate flag from the one
// OnVipRewards sets.
void ShowActivityDot() {
  if (CityPresent()) CityBadge(RenPointStyle::E_REDPOINT_ACTIVITYING, 3, 3, -17);
  else UI()->m_isRedActivity = true;
}

void DeclareFeatureReplies(QVReplyTable& t) {
  // On entries receive a decoded message and OnDone entries receive nothing. The mail list uses
  // OnFrame because it must look at m_isRedTip before it decodes anything.
  t.On<protocol::GetActivityListSC>(ProtocolId::E_RECHARGE_ACTIVITYING_MSG_6502, OnActivityList)
      .On<protocol::GetLoginCountSC>(ProtocolId::E_RECHARGE_REGN_MSG_6301, OnSignIn)
      .On<protocol::VipAwardSC>(ProtocolId::E_SHOP_VIP_PACKAGE_6303, OnVipRewards)
      .On<protocol::MallInfoSC>(ProtocolId::E_RECHARGE_SHOPDATE_MSG_7100, OnMall)
      .On<protocol::MallReadPointSC>(ProtocolId::E_RECHARGE_LIGHTTEMPLE_MSG_7107, [](const protocol::MallReadPointSC&) {})
      // The shop area keeps both wheels' state; the rebate wheel's window shows it.
      .OnDone(ProtocolId::E_RECHARGE_LUCKWHEEL_MSG_7120, [] {})
      .OnDone(ProtocolId::E_RECHARGE_RECHARGERANK_MSG_7156, [] { UI()->ShowUI("QVRechargeShop"); })
      .On<protocol::GetVipInfoSC>(ProtocolId::E_RECHARGE_Vip_MSG_7401,
                                  [](const protocol::GetVipInfoSC& msg) {
                                    // OnVipRewards compares against this level, so a changed level
                                    // affects only the reward replies handled after it.
                                    UI()->m_Vip = Vip{msg.vipLv, msg.vipRate, msg.vipNeedCrystal};
                                  })
      .On<protocol::GetNoticeSC>(ProtocolId::E_MARQUEE_CONTENT_MSG_5006, OnNotices)
      .On<protocol::AllianceInfo>(ProtocolId::E_RECHARGE_GUILD_MSG_9000, OnOwnGuild)
      .On<protocol::ApplyForAllianceListSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9007,
                                            [](const protocol::ApplyForAllianceListSC& msg) {
                                              // An empty list does not lower the mark; this entry
                                              // can only raise it.
                                              if (!msg.items.empty()) UI()->m_guildRed = true;
                                            })
      .On<protocol::AllianceNoticeSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9016, OnGuildNotice)
      .OnDone(ProtocolId::E_RECHARGE_GUILD_MSG_9028, [] {})
      .On<protocol::NewMailSC>(ProtocolId::E_RECHARGE_MAILBOX_MSG_5106, OnNewMail)
      // Only the first mail list after the start screen counts, its refusal too.
      .OnFrame(
          ProtocolId::E_RECHARGE_MAILBOX_MSG_5101,
          [](const Rsp& frame) {
            protocol::GetMailSC msg;
            // The flag is tested first, so an unwanted list is not even decoded. A frame that
            // fails to decode leaves the flag up, and the next list can still count.
            if (UI()->m_isRedTip && QVReplyTable::Decode(frame, msg, "QVUISystem")) OnMailList(msg);
          },
          [](const Rsp& frame) {
            // A refusal is shown only while the first list is awaited, and this handler does not
            // lower the flag.
            if (UI()->m_isRedTip) QVReplyTable::ShowRefusal(frame);
          });
}

}  // namespace qvui
