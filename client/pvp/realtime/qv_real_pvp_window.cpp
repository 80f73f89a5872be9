/*
 * Opens the ranked match window, shows the player's own board and turns button presses into server
 * requests whose answers change the window later. Starting a match raises the search panel at once
 * and then sends the request; a refusal takes the panel down again, and a cancel does so only when
 * the server accepts it. The season info kept by QVRealPvpDataMgr feeds the board, the challenge
 * count and the start check, so a start is turned down until it has arrived. The rules panel is a
 * small view held by value inside the window and filled anew each time it is opened.
 */
#include "client/pvp/realtime/qv_real_pvp_window.h"

#include "client/battle/flow/qv_game_entity_utils.h"
#include "client/app/qv_ext_res_download.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;

constexpr int32_t kSeasonInfo = ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911);
constexpr int32_t kMatch = ToInt(ProtocolId::E_REAL_PVP_MATCH_1901);
constexpr int32_t kCancel = ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903);

}  // namespace

QVRealPvpWindow* QVRealPvpWindow::Create() {
  return Create(qvrtpvp::RealPvpTeam());
}

QVRealPvpWindow* QVRealPvpWindow::Create(const CardList& ourCardList) {
  // Checked before anything is opened, so a pending download leaves no half-built window behind.
  if (QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownloadByLv()) return nullptr;
  auto* wnd = qvui::OpenStackWindow<QVRealPvpWindow>(kAsset, QVWindowID::E_WINDOW_ID_REAL_PVP, "QVRealPvpWindow");
  if (!wnd) return nullptr;
  wnd->Show(ourCardList);
  return wnd;
}

void QVRealPvpWindow::BindOwn() {
  m_selfElementTex = FindTexture("Self/ElementTex");
  m_opponentElementTex = FindTexture("Opponent/ElementTex");
  m_challengeLeftLabel = FindLabel("ChallengeLeftLabel");
  m_rulePanel = Find("RulePanel");
  m_rulePanelView.Bind(m_rulePanel);
  // Stays hidden until RuleListen shows it.
  qvrtpvp::SetActive(m_rulePanel, false);
}

// The flag drops only when the window is disabled, so season info arriving after that raises no
// entry tip.
void QVRealPvpWindow::OnDisable() { m_isFirstEnter = false; }

// ---- boards ----

void QVRealPvpWindow::Show(const CardList& ourCardList) {
  CreatePlayer(ourCardList, true, QVPlayer::sharedInstance()->m_avatarName);
  // Fills the board from season info that is already held; the reply to 1911 calls this again with
  // fresh values.
  UpdatePlayerSelfDataInfos();
}

void QVRealPvpWindow::SetDataInfos(int32_t score, const std::string& serverName, int32_t rank, int32_t winTime,
                                   int32_t level, const std::string& name, bool isSelf) {
  qvrtpvp::ShowScoreLine(BoardOf(isSelf), score, serverName, rank, winTime, level, name);
}

void QVRealPvpWindow::UpdatePlayerSelfDataInfos() {
  // GetInfos can return null, as DoStartMatchEvent allows for, so the dereference below relies on
  // ShowOwnScoreLine returning false in that case.
  if (!qvrtpvp::ShowOwnScoreLine(BoardOf(true))) return;
  qvrtpvp::SetText(m_challengeLeftLabel, L::Format("REAL_PVP_LEFT_TIME",
                                                   QVRealPvpDataMgr::SharedInstance()->GetInfos()->remainingChallengeTimes));
}

// ---- team change ----

void QVRealPvpWindow::OpenChangeFormationWindow() { qvrtpvp::OpenRealPvpFormation(); }

void QVRealPvpWindow::UpdateSelfFormation(const std::string& info) {
  // Stores the team first, then puts the list that comes back into the player's own slots.
  UpdateSlotsList(qvrtpvp::StoreRealPvpTeam(info), true);
}

// ---- matching ----

void QVRealPvpWindow::DoStartMatchEvent() {
  if (!Idle()) return;  // one request per search
  const protocol::PVPBattleSC* infos = QVRealPvpDataMgr::SharedInstance()->GetInfos();
  if (!infos) {
    // The season info is asked for at creation; without it the count is unknown.
    engine::Debug::LogWarning("QVRealPvpWindow: start pressed before the season info arrived; refused");
    QVPopupWindow::ShowPopupWindow(L::Get("REAL_PVP_NO_SEASON_INFO"));
    return;
  }
  // Only a count below zero is stopped here. With 0 left the request still goes out, and the
  // server's refusal ends the search through OnRefused.
  if (infos->remainingChallengeTimes < 0) {
    QVPopupWindow::ShowPopupWindow(L::Get("PLUNDER_NUM_NOT_ENOUGH"));
    return;
  }
  // Must come before the request: OnRefused ends the search only while IsMatching is true.
  ActiveSearchPanel(true);
  protocol::PVPRequestMatchCS req;
  req.fights = QVGameEntityUtils::GetCharacterPowerList(qvrtpvp::RealPvpTeam());
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(kMatch, req);
}

// Only asks. The search goes on until OnReply sees state 1 in the answer.
void QVRealPvpWindow::DoCancelMatchEvent() { QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(kCancel, 0); }

std::vector<int32_t> QVRealPvpWindow::Replies() const {
  return {kSeasonInfo, ToInt(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902), kCancel, kMatch};
}

// Only a refused match request matters here; a refused cancel leaves the search running. The
// IsMatching test keeps a late refusal from touching a search that is already over.
void QVRealPvpWindow::OnRefused(int32_t id) {
  // A refused request leaves nothing to wait for: the search ends.
  if (id == kMatch && IsMatching()) ActiveSearchPanel(false);
}

void QVRealPvpWindow::OnReply(int32_t id, const QVProtocol::RspMsgCntx& rsp) {
  if (id == kSeasonInfo) {
    UpdatePlayerSelfDataInfos();
    const protocol::PVPBattleSC* infos = QVRealPvpDataMgr::SharedInstance()->GetInfos();
    // The tip needs all four conditions; a window that is hidden when the reply lands still gets
    // its board updated, but asks nothing.
    if (m_isFirstEnter && infos && !infos->isSettlementTime && gameObject()->activeInHierarchy())
      qvrtpvp::TipQuery("BATTLE_TIP_0016");
    return;
  }
  if (id == kCancel) {
    protocol::PVPCancelRequestMatchSC reply;
    protocol::Decode(rsp.cmd.value_or(std::string()), reply);
    // State 1 means the player is out of the queue. With any other state the search panel stays
    // and the waiting window goes up.
    if (reply.state == 1) {
      ActiveSearchPanel(false);
      QVWaitingWindow::HideWaitingWindow();
    } else {
      QVWaitingWindow::ShowWaitingWindow(10);
    }
  }
}

// ---- rules, rewards ----

void QVRealPvpWindow::RuleListen() {
  qvrtpvp::SetActive(m_rulePanel, true);
  m_rulePanelView.Show();
}

void QVRealPveRulePanel::Bind(engine::GameObject* panel) {
  m_self = panel;
  if (!panel) return;
  // A missing node is logged and gives a null label, so one absent node does not stop the rest
  // from being bound.
  const auto label = [panel](const std::string& path) -> uikit::UILabel* {
    engine::GameObject* go = panel->Find(path);
    if (!go) engine::Debug::LogWarning("QVRealPveRulePanel: the panel has no \"" + path + "\"");
    return go ? go->GetComponent<uikit::UILabel>() : nullptr;
  };
  // Node names count from 1: index 0 binds "Level1" and "Score1", index 7 binds "Level8" and
  // "Score8".
  for (int i = 0; i < kLevels; ++i) {
    m_levelLabels[i] = label("Level" + std::to_string(i + 1));
    m_numLabels[i] = label("Score" + std::to_string(i + 1));
  }
  m_ruleLabel = label("RuleLabel");
  m_closeBtn = panel->Find("CloseBtn");
  // The handler captures this, so the panel object must not be copied or moved to another address
  // once bound.
  if (m_closeBtn) qvui::OnClick(m_closeBtn, [this](engine::GameObject*) { CloseListen(); });
}

void QVRealPveRulePanel::Show() {
  const auto& rows = QVRealPvpDataMgr::SharedInstance()->GetLocalPvpInfoList();
  if (rows.size() < kLevels)
    engine::Debug::LogWarning("QVRealPveRulePanel: the level table has " + std::to_string(rows.size()) +
                              " rows; the rest stay blank");
  for (int i = 0; i < kLevels; ++i) {
    // With 5 rows, indexes 5 to 7 are set to empty text, which also clears anything shown earlier;
    // rows past the eighth are ignored.
    const bool has = static_cast<size_t>(i) < rows.size();
    qvrtpvp::SetText(m_levelLabels[i], has ? rows[i].m_name : std::string());
    qvrtpvp::SetText(m_numLabels[i], has ? std::to_string(rows[i].m_minScore) : std::string());
  }
  qvrtpvp::SetText(m_ruleLabel, L::Get("PVP_RULE"));
}

void QVRealPveRulePanel::CloseListen() { qvrtpvp::SetActive(m_self, false); }

void QVRealPvpWindow::RewardListen() { QVUIDataMgr::Instance()->OpenUI(OPENUI_REALPVPREWARD); }
