// The application manager's global reply handler: session-level replies,
// heartbeat, server shut-down, and the routing of player data into the data
// managers.

#include <algorithm>
#include <iterator>

#include "client/app/qv_app_manager.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_stored_settings.h"
#include "client/core/qv_window_services.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {

using uikit::Localization;

using QVNetworkProtocol::HttpMgr;

// Message ids this handler looks at.
enum : int32_t {
  // The ids named here are the ones the code below tests one by one; ids that need no special step
  // appear only as numbers in the tables.
  E_SESSION_EXPIRED_101 = 101,
  E_HEART_BEAT_1000 = 1000,
  E_CREATE_PLAYER_1002 = 1002,
  E_SEND_PUSH_KEY_1003 = 1003,
  E_RELOGIN_1004 = 1004,
  E_READ_PLAYER_ALL_DATA_1005 = 1005,
  E_REAL_PVP_MATCH_RESULT_1902 = 1902,
  E_ALL_FINISHED_GUIDE_LIST_6603 = 6603,
  E_RECHARGE_Vip_MSG_7401 = 7401,
  E_PREFERENTIAL_MARKET_DATA_7144 = 7144,
  E_SERVER_SHUT_DOWN_9201 = 9201,
  E_LOGIN_LOGIN_SERVER_10002 = 10002,
  E_GET_SERVER_FUNC_SWITCH_10009 = 10009,
  E_CHECK_EXTERNAL_VERSION_16002 = 16002,
  E_DEVICE_ACTIVE_21000 = 21000,
};

// What a data handler does with a failure code of one of its ids.
enum class OnFailure { Popup, Silent };
// One reply id that a data handler takes. Each id stands in one table only: GlobalNetworkProc
// offers the frame to the handlers in turn, so a second entry elsewhere would run its routes
// twice, and with Popup show its refusal twice.
struct Row {
  int32_t id;
  OnFailure failure;
};

// 1002 is Silent because SystemModeProc has already shown its refusal when PlayerDataProc looks
// here; Popup would show it again.
constexpr Row kPlayerRows[] = {
    {1002, OnFailure::Silent}, {2400, OnFailure::Popup}, {7101, OnFailure::Popup}, {7401, OnFailure::Silent},
};
constexpr Row kCharacterRows[] = {
    {1401, OnFailure::Popup}, {1431, OnFailure::Silent}, {1501, OnFailure::Silent}, {1502, OnFailure::Popup},
};
constexpr Row kBackpackRows[] = {
    {7001, OnFailure::Popup}, {7002, OnFailure::Popup}, {7003, OnFailure::Silent},
    {7004, OnFailure::Silent}, {7005, OnFailure::Popup},
};
constexpr Row kInstanceRows[] = {{1201, OnFailure::Silent}, {1211, OnFailure::Popup}};
constexpr Row kCityRows[] = {
    {1221, OnFailure::Popup}, {1400, OnFailure::Popup},  {1461, OnFailure::Popup},  {2100, OnFailure::Popup},
    {5006, OnFailure::Popup}, {6507, OnFailure::Popup},  {6508, OnFailure::Popup},  {6701, OnFailure::Popup},
    {6702, OnFailure::Popup}, {7108, OnFailure::Popup},  {7109, OnFailure::Silent}, {7110, OnFailure::Popup},
    {7140, OnFailure::Silent}, {7162, OnFailure::Popup}, {7420, OnFailure::Popup},  {9102, OnFailure::Popup},
    {16002, OnFailure::Popup}, {9101, OnFailure::Silent},
};
constexpr Row kBattleRows[] = {{1202, OnFailure::Popup}, {1911, OnFailure::Popup}};
constexpr Row kFriendRows[] = {
    {5001, OnFailure::Popup},  {5204, OnFailure::Popup},  {5210, OnFailure::Popup},
    {5211, OnFailure::Silent}, {5212, OnFailure::Silent}, {5213, OnFailure::Popup},
};

// Replies several areas keep a part of while the UI system's shared table
// shows what they change and their refusal.
constexpr Row kSharedRows[] = {
    {1241, OnFailure::Silent}, {6502, OnFailure::Silent}, {6503, OnFailure::Silent},
    {6506, OnFailure::Silent}, {7100, OnFailure::Silent}, {9000, OnFailure::Silent}, {9016, OnFailure::Silent},
    {9028, OnFailure::Silent}, {6303, OnFailure::Silent}, {7120, OnFailure::Silent}, {7156, OnFailure::Silent},
    {1681, OnFailure::Silent}, {1741, OnFailure::Silent},
};

// Ids whose reply carries nothing to store, whatever their code.
bool CarriesNothing(int32_t id) {
  // Success() answers false for these even on code 0, so they never reach QVReplyRoutes, and
  // AppendRouted leaves them out of the id list. Their rows are all Silent, so a refusal passes
  // without a popup too.
  return id == 7003 || id == 7004 || id == 7109 || id == 5211 || id == 5212;
}

void ShowErrorPopup(const QVReplyFrame& frame) {
  // A body that is present but does not decode shows nothing. A missing or empty one goes on with
  // a default ErrSC, and an absent msg becomes an empty text.
  protocol::ErrSC err;
  if (frame.cmd && !frame.cmd->empty() && !protocol::Decode(*frame.cmd, err)) return;
  // The server's text, shown as written.
  const std::string text = uikit::EscapeMarkup(err.msg.value_or(""));
  if (QVWindowServices::Installed())
    QVWindowServices::Get().ShowPopup(text);
  else
    engine::Debug::LogWarning("reply " + std::to_string(frame.msgType) + " failed: " + text);
}

// An absent or empty body counts as decoded and leaves msg at its defaults, so callers must accept
// a default message. False means that bytes came and could not be read.
template <class T>
bool DecodeBody(const QVReplyFrame& frame, T& msg) {
  if (!frame.cmd || frame.cmd->empty()) return true;
  if (protocol::Decode(*frame.cmd, msg)) return true;
  engine::Debug::LogError("QVAppManager: reply " + std::to_string(frame.msgType) + " does not decode; skipped");
  return false;
}

// The row of the frame's id, when it is one of `rows`; a failure is handled
// here. True when the frame is a success of one of the rows.
template <size_t N>
bool Success(const Row (&rows)[N], const QVReplyFrame& frame) {
  // False covers three cases the callers do not tell apart: an id of another table, a refusal
  // dealt with here, and a success that carries nothing.
  const Row* row = std::find_if(std::begin(rows), std::end(rows), [&](const Row& r) { return r.id == frame.msgType; });
  if (row == std::end(rows)) return false;
  if (frame.code != 0) {
    if (row->failure == OnFailure::Popup) ShowErrorPopup(frame);
    return false;
  }
  return !CarriesNothing(frame.msgType);
}

template <size_t N>
void RouteRows(const Row (&rows)[N], const QVReplyFrame& frame) {
  if (Success(rows, frame)) QVReplyRoutes::Run(frame.msgType, frame);
}

template <size_t N>
void AppendRouted(const Row (&rows)[N], std::vector<int32_t>& ids) {
  for (const Row& r : rows)
    if (!CarriesNothing(r.id)) ids.push_back(r.id);
}

}  // namespace

std::vector<int32_t> QVAppManager::RoutedReplyIds() {
  // SystemModeProc runs the routes of these ids itself and they stand in no table, so they are
  // listed by hand; a new Run call in that switch needs its id added here. 1002 comes in through
  // kPlayerRows.
  std::vector<int32_t> ids = {E_RELOGIN_1004, E_READ_PLAYER_ALL_DATA_1005, E_REAL_PVP_MATCH_RESULT_1902,
                              E_ALL_FINISHED_GUIDE_LIST_6603, E_PREFERENTIAL_MARKET_DATA_7144};
  AppendRouted(kPlayerRows, ids);
  AppendRouted(kCharacterRows, ids);
  AppendRouted(kBackpackRows, ids);
  AppendRouted(kInstanceRows, ids);
  AppendRouted(kCityRows, ids);
  AppendRouted(kBattleRows, ids);
  AppendRouted(kFriendRows, ids);
  AppendRouted(kSharedRows, ids);
  // The manager applies the extra-resource version check itself.
  std::erase(ids, E_CHECK_EXTERNAL_VERSION_16002);
  return ids;
}

// Each handler ignores ids it does not know. SystemModeProc has to come first: for 1002 it marks
// the login and starts the heartbeat before PlayerDataProc runs the routes and requests the player
// data.
void QVAppManager::GlobalNetworkProc(const QVReplyFrame& msgCntx) {
  SystemModeProc(msgCntx);
  PlayerDataProc(msgCntx);
  CharacterDataProc(msgCntx);
  BackpackDataProc(msgCntx);
  InstanceDataProc(msgCntx);
  CityDataProc(msgCntx);
  BattleDataProc(msgCntx);
  FriendDataProc(msgCntx);
  RouteRows(kSharedRows, msgCntx);
}

void QVAppManager::SystemModeProc(const QVReplyFrame& msgCntx) {
  const bool ok = msgCntx.code == 0;
  switch (msgCntx.msgType) {
    case E_SESSION_EXPIRED_101:
      if (!ok) return;
      // Code 0 is the notice itself. With the flag down, a beat that still fires sends nothing.
      m_staHadLogined = false;
      QVWindowServices::Get().ShowQuery({.title = Localization::Get("TIP"),
                                         .text = Localization::Get("SESSION_EXPIRED"),
                                         .okText = Localization::Get("CONFIRM"),
                                         .onOk = &QVAppManager::GobackToLoginWindowAndLogoutSDK,
                                         .oneButton = true});
      CancelInvoke("SendHeartBeat");
      return;
    case E_CREATE_PLAYER_1002:
      if (!ok) return ShowErrorPopup(msgCntx);
      m_staHadLogined = true;
      RestartHeartBeat();
      return;
    case E_SEND_PUSH_KEY_1003:
      return;
    case E_RELOGIN_1004:
      if (!ok) return ShowErrorPopup(msgCntx);
      m_staHadLogined = true;
      QVReplyRoutes::Run(msgCntx.msgType, msgCntx);  // drops the player record and the backpack list
      RestartHeartBeat();
      return;
    case E_READ_PLAYER_ALL_DATA_1005:
      if (!ok) return;
      // Arms the single DelayToSubmitData call that PlayerDataProc makes on the next successful
      // 7401.
      isFirstEnterGame = true;
      QVReplyRoutes::Run(msgCntx.msgType, msgCntx);  // the mall data request
      QVExternalResDownloadDataMgr::SharedInstance()->CheckVerReq();
      return;
    case E_REAL_PVP_MATCH_RESULT_1902:
    case E_ALL_FINISHED_GUIDE_LIST_6603:
    case E_PREFERENTIAL_MARKET_DATA_7144:
      if (ok) QVReplyRoutes::Run(msgCntx.msgType, msgCntx);
      return;
    case E_SERVER_SHUT_DOWN_9201:
      // The code is not looked at: the notice starts the countdown whatever its value.
      StartShutDown(msgCntx);
      return;
    case E_LOGIN_LOGIN_SERVER_10002: {
      if (!ok) return;
      protocol::LoginWSC login;
      if (DecodeBody(msgCntx, login)) ApplyShieldList(login.shieldSys);
      return;
    }
    case E_GET_SERVER_FUNC_SWITCH_10009: {
      m_isCheckingFunctionSwitch = false;
      if (ok) {
        protocol::CheckShieldSysWSC reply;
        if (DecodeBody(msgCntx, reply)) ApplyShieldList(reply.shieldSys);
      } else {
        ShowErrorPopup(msgCntx);
      }
      // Reached on success, on a refusal and on a body that does not decode, so start-up goes on
      // in each case; only the shield list may stay as it was.
      ContinueStartUp();
      return;
    }
    case E_DEVICE_ACTIVE_21000:
      if (!ok) return ShowErrorPopup(msgCntx);
      // Written only on code 0, so a refused registration leaves the stored flag unchanged.
      engine::SettingsStore::Shared().SetInt(QVSettingKeys::kDeviceActiveFlag, 1);
      engine::Debug::Trace("QVAppManager: this device is registered");
      return;
    default:
      return;
  }
}

void QVAppManager::ApplyShieldList(const std::vector<int>& shieldSys) {
  // The new list replaces the old one whole and is in place before IsFuncOpen is asked about the
  // background download. When the SDK controls the resource switch, SetForApCheck is not called.
  QVFunctionOpenDataMgr::m_unopenBtnList = shieldSys;
  if (!QVPlatformDataMgr::SharedInstance()->IsResSwitchBySDK()) SetForApCheck(!QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_BG_DOWNLOAD));
}

void QVAppManager::RestartHeartBeat() {
  // Cancelling first keeps a single timer when logins follow each other; otherwise each would add
  // its own. The first beat goes out kHeartBeatSeconds from now, not at once.
  CancelInvoke("SendHeartBeat");
  InvokeRepeating("SendHeartBeat", kHeartBeatSeconds, kHeartBeatSeconds);
}

void QVAppManager::SendHeartBeat() {
  if (!m_staHadLogined) return;
  HttpMgr::HttpCmdRequest(E_HEART_BEAT_1000, 0, false);
  const int64_t now = LocalClockTicks();
  // 10000 ticks make one millisecond: 50000000 ticks since prevTime are 5000 ms. The test runs
  // only when a beat fires, so the statistics beat can come up to one heartbeat interval late.
  if ((now - prevTime) / 10000 > kStatisticsHeartbeatMs) {
    prevTime = now;
    QVStatisticsSdk::Heartbeat();
  }
}

void QVAppManager::StartShutDown(const QVReplyFrame& msgCntx) {
  // A second notice during a running countdown is dropped and does not change the count. The last
  // tick lowers the flag, so a later notice can start a new countdown.
  if (m_isShutDownStart) return;
  m_isShutDownStart = true;
  protocol::ServerStopSC stop;
  DecodeBody(msgCntx, stop);  // a body that does not decode counts 0: the client leaves at once
  m_shutDownCountDown = stop.count_down;
  engine::Debug::Log("QVAppManager: the server stops in " + std::to_string(m_shutDownCountDown) + " s");
  InvokeRepeating("StartServerCountDown", 0.0f, 1.0f);
}

void QVAppManager::StartServerCountDown() {
  // The player counts as logged out from the first tick on, not just when the login window opens,
  // so no heartbeat goes out while the count still runs.
  m_staHadLogined = false;
  CancelInvoke("SendHeartBeat");
  // Taken before the decrement, since the tip and the end test both need the old value. From 3 the
  // ticks show 3, 2 and 1, and the third goes back to login; from 0 or -5 a single tick shows 0
  // and goes back.
  const int shown = m_shutDownCountDown;
  const std::string tip = Localization::Format("SERVER_SHUT_DOWN_TIP", std::max(shown, 0));
  QVWindowServices::Get().AddComeUpTip(tip);
  --m_shutDownCountDown;
  // The tick that shows 1 is the last; a count of 0 or less ends on its first tick.
  if (shown <= 1) {
    m_isShutDownStart = false;
    // Without this the timer would go on and each further tick would open the login window again.
    CancelInvoke("StartServerCountDown");
    GobackToLoginWindow();
  }
}

// ---- player data routing ----

void QVAppManager::PlayerDataProc(const QVReplyFrame& msgCntx) {
  if (!Success(kPlayerRows, msgCntx)) return;
  QVReplyRoutes::Run(msgCntx.msgType, msgCntx);
  if (msgCntx.msgType == E_CREATE_PLAYER_1002) {
    // The reply to this request reaches SystemModeProc, which then sets isFirstEnterGame.
    HttpMgr::HttpCmdRequest(E_READ_PLAYER_ALL_DATA_1005, 0, true);
  } else if (msgCntx.msgType == E_RECHARGE_Vip_MSG_7401 && isFirstEnterGame) {
    // Lowered before the call, so later 7401 replies do not submit again until another 1005 raises
    // it.
    isFirstEnterGame = false;
    DelayToSubmitData();
  }
}

void QVAppManager::CharacterDataProc(const QVReplyFrame& msgCntx) { RouteRows(kCharacterRows, msgCntx); }

void QVAppManager::BackpackDataProc(const QVReplyFrame& msgCntx) { RouteRows(kBackpackRows, msgCntx); }

void QVAppManager::InstanceDataProc(const QVReplyFrame& msgCntx) { RouteRows(kInstanceRows, msgCntx); }

void QVAppManager::CityDataProc(const QVReplyFrame& msgCntx) {
  if (!Success(kCityRows, msgCntx)) return;
  // A body that does not decode is skipped here, yet the routes below still run. An empty body
  // reaches ProcessData as a default reply, which marks the client as up to date if it lists no
  // packages.
  if (msgCntx.msgType == E_CHECK_EXTERNAL_VERSION_16002) {
    protocol::VersionSmallWSC reply;
    if (DecodeBody(msgCntx, reply)) QVExternalResDownloadDataMgr::SharedInstance()->ProcessData(reply);
  }
  QVReplyRoutes::Run(msgCntx.msgType, msgCntx);
}

void QVAppManager::BattleDataProc(const QVReplyFrame& msgCntx) { RouteRows(kBattleRows, msgCntx); }

void QVAppManager::FriendDataProc(const QVReplyFrame& msgCntx) { RouteRows(kFriendRows, msgCntx); }
