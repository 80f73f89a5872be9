/*
 * Runs the gym match window: it shows the player's gym standing and team, asks the server for a
 * match, and ends the search on a cancel or a refusal. Create opens the window and hands it to
 * Show, which stores the standing in m_GymInfo, looks up the gym's table row and fills the board.
 * Button handlers send the requests, and the server's answers arrive in OnReply and OnRefused. A
 * later gym info reply replaces m_GymInfo and redraws the score line, and the rewards button reads
 * its gymId.
 */
#include "client/pvp/realtime/qv_road_museum_pvp_window.h"

#include <fmt/format.h>

#include "client/battle/flow/qv_game_entity_utils.h"
#include "client/creatures/screens/qv_enter_game_ui_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_window.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/gym/qv_pvp_reward_window.h"
#include "client/pvp/realtime/gym/qv_pvp_road_museum_data_mgr.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "client/ui/qv_drama_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;

constexpr int32_t kGymInfo = ToInt(ProtocolId::E_GET_ROAD_MUSEUM_INFO_1721);
constexpr int32_t kMatch = ToInt(ProtocolId::E_ROAD_MUSEUM_MATCH_1722);

}  // namespace

QVRoadMuseumPvpWindow* QVRoadMuseumPvpWindow::Create(const protocol::GetGymInfo& gyminfo) {
  return Create(qvrtpvp::RoadMuseumTeam(), gyminfo);
}

QVRoadMuseumPvpWindow* QVRoadMuseumPvpWindow::Create(const CardList& ourCardList, const protocol::GetGymInfo& gyminfo) {
  auto* wnd = qvui::OpenStackWindow<QVRoadMuseumPvpWindow>(kAsset, QVWindowID::E_WINDOW_ID_ROAD_MUSEUM_PVP,
                                                          "QVRoadMuseumPvpWindow");
  if (!wnd) return nullptr;
  wnd->Show(ourCardList, gyminfo);
  return wnd;
}

// ---- boards ----

void QVRoadMuseumPvpWindow::Show(const CardList& ourCardList, const protocol::GetGymInfo& gyminfo) {
  m_GymInfo = gyminfo;
  // The flag is set before the lookup, so a gym missing from the table is logged once and not
  // searched for again by a later Show.
  if (!m_gymFound) {
    m_gymFound = true;
    QVPVPRoadMuseumDataMgr* gyms = QVPVPRoadMuseumDataMgr::GetInstance();
    gyms->LoadLocalData();
    if (const auto* row = gyms->GetRoadMuseumInfoById(gyminfo.gymId)) {
      m_LocalRoadMuseumInfo = *row;
    } else {
      engine::Debug::LogWarning(
          fmt::format("QVRoadMuseumPvpWindow: gym {} is not in the gym table; the fire team screen is used", gyminfo.gymId));
    }
  }
  // The rule text comes from the server: text, never markup.
  qvrtpvp::SetText(m_pvpOpenLabel, L::Format("PVP_TIME", uikit::EscapeMarkup(m_GymInfo.timeRule.value_or(std::string()))));
  CreatePlayer(ourCardList, true, QVPlayer::sharedInstance()->m_avatarName);
  UpdatePlayerSelfDataInfos();
}

void QVRoadMuseumPvpWindow::SetDataInfos(int32_t score, const std::string& serverName, int32_t rank, int32_t winTime,
                                         const std::string& name, bool isSelf) {
  // No level icon in the gym: the board has none.
  qvrtpvp::ShowScoreLine(BoardOf(isSelf), score, serverName, rank, winTime, 0, name);
}

// Reads the standing from m_GymInfo, which must be assigned before the call, as Show and OnReply
// do.
void QVRoadMuseumPvpWindow::UpdatePlayerSelfDataInfos() {
  SetDataInfos(m_GymInfo.score, QVLoginWindow::serverName, m_GymInfo.ranking, m_GymInfo.winTimes,
               QVPlayer::sharedInstance()->GetName(), true);
}

// ---- team change ----

void QVRoadMuseumPvpWindow::OpenChangeFormationWindow() {
  // Without a table row the element is 0, and the team screen is then the one GetFormationtype
  // gives for 0.
  const int32_t element = m_LocalRoadMuseumInfo ? m_LocalRoadMuseumInfo->m_Element : 0;
  QVEnterGameUIMgr::OpenGoGameUI(GOGAME_DEFEND, GOGAMEOPEN_YES, QVPVPRoadMuseumDataMgr::GetFormationtype(element),
                                        std::nullopt);
}

void QVRoadMuseumPvpWindow::UpdateSelfFormation(const std::string& info) {
  // The board draws the list StoreRoadMuseumTeam returns, not the raw text, so storing comes
  // first.
  UpdateSlotsList(qvrtpvp::StoreRoadMuseumTeam(info), true);
}

// ---- matching ----

void QVRoadMuseumPvpWindow::DoStartMatchEvent() {
  if (!Idle()) return;  // one request per search
  // Read afresh at each start, so a team changed while the window is open is the one sent.
  const CardList team = qvrtpvp::RoadMuseumTeam();
  if (team.empty()) {
    QVPopupWindow::ShowPopupWindow(L::Get("REAL_PVP_NO_FORMATION"));
    return;
  }
  // The panel opens before the request goes out, so a refusal finds the search running and can
  // close it in OnRefused.
  ActiveSearchPanel(true);
  protocol::GymRequestMatchCS req;
  req.fights = QVGameEntityUtils::GetCharacterPowerList(team);
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(kMatch, req);
}

void QVRoadMuseumPvpWindow::DoCancelMatchEvent() {
  // The search ends on screen at once, without waiting for the server to answer. The request uses
  // the real-time cancel id 1903, although the start used the gym's own 1722.
  ActiveSearchPanel(false);
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903), 0);
}

std::vector<int32_t> QVRoadMuseumPvpWindow::Replies() const {
  return {kGymInfo, kMatch, ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911),
          ToInt(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902)};
}

void QVRoadMuseumPvpWindow::OnRefused(int32_t id) {
  // A refused request leaves nothing to wait for: the search ends.
  if (id == kMatch && IsMatching()) ActiveSearchPanel(false);
}

void QVRoadMuseumPvpWindow::OnReply(int32_t id, const QVProtocol::RspMsgCntx& rsp) {
  if (id != kGymInfo) return;
  // Decoding into a local keeps m_GymInfo and the board whole when the payload is bad; the member
  // is replaced after success.
  protocol::GetGymInfo info;
  if (!protocol::Decode(rsp.cmd.value_or(std::string()), info)) {
    engine::Debug::LogError("QVRoadMuseumPvpWindow: a gym info that does not decode; the board is kept");
    return;
  }
  m_GymInfo = std::move(info);
  UpdatePlayerSelfDataInfos();
}

// ---- rules, rewards ----

void QVRoadMuseumPvpWindow::RuleListen() {
  QVQuestTipsWindow::ShowQuestTipsWindow(L::Get("QVLIGHTTEMPLE_TITLE_26"), L::Get("ROAD_MUSEUM_QUEST"));
}

void QVRoadMuseumPvpWindow::RewardListen() { QVPVPRewardWindow::Create(m_GymInfo.gymId); }
