/*
 * Runs the search half of a match window: whether a search is on, the clock beside it, and the
 * cancel message owed to the server when it ends early. ActiveSearchPanel is the switch behind
 * this; a failed match, the teams' arrival, a lost connection and closing all go through it, so
 * flag, buttons and clock change together. The base class drives the presentation through the
 * overrides here, and CloseScene then puts the window back to idle.
 */
#include "client/pvp/realtime/qv_real_pvp_match_window.h"

#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::TcpLcMgr;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;
using qvrtpvp::SetActive;
using qvrtpvp::SetText;

constexpr int32_t kCancel = ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903);
}  // namespace

void QVRealPvpMatchWindow::Awake() {
  // The name must match the string given to InvokeRepeating and CancelInvoke in ActiveSearchPanel.
  BindMethod("ProcTimeCount", &QVRealPvpMatchWindow::ProcTimeCount);
  m_closeBtn = Button("CloseBtn", [this] { CloseWindow(); });
  m_startMatchBtn = Button("StartMatchBtn", [this] { DoStartMatchEvent(); });
  m_cancelMatchBtn = Button("CancelMatchBtn", [this] { DoCancelMatchEvent(); });
  m_changeFormationBtn = Button("ChangeFormationBtn", [this] { OpenChangeFormationWindow(); });
  m_ruleBtn = Button("RuleBtn", [this] { RuleListen(); });
  m_rewardBtn = Button("RewardBtn", [this] { RewardListen(); });
  m_searchPanel = Find("SearchPanel");
  m_matchCountDownLabel = FindLabel("SearchPanel/MatchCountDownLabel");
  m_opponentDataSet = Find("Opponent");
  FindBoards(false);
  m_pvpOpenLabel = FindLabel("PvpOpenLabel");
  BindOwn();
  Listen(FormationEvent());
  SetActive(m_searchPanel, false);
  SetActive(m_opponentDataSet, false);
  SetActive(m_vsEffectPreb, false);
  SetActive(m_cancelMatchBtn, false);
  SetText(m_opponentNameLabel, "");
  SetText(m_pvpOpenLabel, L::Format("PVP_TIME", QVRealPvpDataMgr::SharedInstance()->GetPvpConfigTimeDay()));
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911), 0);
}

void QVRealPvpMatchWindow::OnDestroy() {
  // Replaced or closed by the stack while searching: leave the queue too.
  if (m_matching) QVNetworkProtocol::HttpMgr::HttpCmdRequest(kCancel, 0);
  StopListening();
}

// ---- matching ----

void QVRealPvpMatchWindow::ActiveSearchPanel(bool isActive) {
  m_matching = isActive;
  m_timeCount = 0;
  SetActive(m_startMatchBtn, !isActive);
  SetActive(m_cancelMatchBtn, isActive);
  SetActive(m_searchPanel, isActive);
  SetText(m_matchCountDownLabel, L::Format("MATCH_TIME_COUNT", 0, 0));
  // Dropped before a new start, so that a second call with true does not leave two clocks
  // counting. The first tick comes after one second, which is why the label is set to zero above.
  CancelInvoke("ProcTimeCount");
  if (isActive) InvokeRepeating("ProcTimeCount", 1.0f, 1.0f);
}

void QVRealPvpMatchWindow::ProcTimeCount() {
  ++m_timeCount;
  // Minutes and seconds are passed separately: a count of 75 gives 1 and 15.
  SetText(m_matchCountDownLabel, L::Format("MATCH_TIME_COUNT", m_timeCount / 60, m_timeCount % 60));
}

void QVRealPvpMatchWindow::BeginPresentation() {
  SetActive(m_opponentDataSet, true);
  // Reading the teams ended the search and so brought the start button back; it has to be hidden
  // again here.
  SetActive(m_startMatchBtn, false);
  SetActive(m_cancelMatchBtn, false);
}

void QVRealPvpMatchWindow::ShowOpponent(const protocol::PVPPlayer& p) { qvrtpvp::ShowOpponentLine(BoardOf(false), p); }

void QVRealPvpMatchWindow::ServerDisconnectedProc() {
  ActiveSearchPanel(false);
  QVRealPvpFaceOff::ServerDisconnectedProc();
}

void QVRealPvpMatchWindow::CloseScene() {
  SetActive(m_opponentDataSet, false);
  ClearOpponent();
  SetActive(m_startMatchBtn, !m_matching);
  TcpLcMgr::CloseNetwork();
}

void QVRealPvpMatchWindow::ClearOpponent() {
  if (m_opponentAvatar) engine::Destroy(m_opponentAvatar);
  // Cleared so that a later call does not destroy the same avatar twice.
  m_opponentAvatar = nullptr;
  qvrtpvp::DestroySlots(m_opponentSlotsList);
  SetText(m_opponentNameLabel, "");
}

void QVRealPvpMatchWindow::CloseWindow() {
  // A search left running would match the player into a battle nobody sees.
  if (m_matching) {
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(kCancel, 0);
    // Also clears m_matching, so OnDestroy does not send a second cancel for the same search.
    ActiveSearchPanel(false);
  }
  QVUIWindowMgr::CloseWindow(WindowId());
}
