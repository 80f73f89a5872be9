/*
 * Runs the room of a ring, where two players declare themselves ready and the window mirrors both
 * states as the server reports them. Button presses only send requests; the status labels and the
 * phase line change when OnReply handles the answers. Update drives two separate timers, the
 * cool-down after a cancelled ready and the start count-down, each measured from a stored
 * real-time stamp and switched by its own flag. The phase line is shared by SetPhase and the start
 * count-down, so a phase text lasts only while that count-down is stopped. After a battle
 * CloseScene puts the room back to not ready and remembers the team used, which decides whether
 * the next ready request asks for a formation update.
 */
#include "client/pvp/realtime/qv_ring_pvp_window.h"

#include <fmt/format.h>

#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_window.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;
using qvrtpvp::SetActive;
using qvrtpvp::SetText;

float Now() { return engine::Time::realtimeSinceStartup(); }

// On failure this logs the reply's id and returns false; the callers in OnReply then return with
// labels and flags unchanged.
template <class T>
bool DecodeReply(const QVProtocol::RspMsgCntx& rsp, T& msg) {
  if (protocol::Decode(rsp.cmd.value_or(std::string()), msg)) return true;
  engine::Debug::LogError(fmt::format("QVRingPvpWindow: reply {} does not decode; ignored", ToInt(rsp.msgType)));
  return false;
}

}  // namespace

QVRingPvpWindow* QVRingPvpWindow::Create(const protocol::PVPPlayer* pvpInfo, const std::string& roomName,
                                         int32_t ringNumber, bool isReady) {
  auto* wnd = OpenRoom<QVRingPvpWindow>(kAsset, QVWindowID::E_WINDOW_ID_RING_PVP, "QVRingPvpWindow");
  if (!wnd) return nullptr;
  wnd->Show(qvrtpvp::RealPvpTeam(), ringNumber, pvpInfo, roomName, isReady);
  return wnd;
}

void QVRingPvpWindow::BindRoom() {
  Button("CloseBtn", &QVRingPvpWindow::CloseWindow);
  m_chatBtn = Button("ChatBtn", &QVRingPvpWindow::OpenChatWindow);
  Button("PrepareBtn", &QVRingPvpWindow::DoPrepareFinEvent);
  Button("CancelPrepareBtn", &QVRingPvpWindow::DoCancelPrepareEvent);
  // m_prepareBtn is inherited and not assigned here. If it is null, the sprite and collider stay
  // null too, which is why their users test them first.
  if (m_prepareBtn) {
    prepareButtonBg = m_prepareBtn->GetComponent<uikit::UISprite>();
    prepareButtonCollider = m_prepareBtn->GetComponent<uikit::BoxCollider>();
  }
  countDownLabel = FindLabel("PrepareBtn/CoolDownLabel");
  m_RingNumberLabel = FindLabel("RingNumberLabel");
  m_RingNameLabel = FindLabel("RingNameLabel");
  m_SelfStatusLabel = FindLabel("Self/StatusLabel");
  m_OpponentStatusLabel = FindLabel("Opponent/StatusLabel");
  if (countDownLabel) countDownLabel->gameObject()->SetActive(false);
  m_lastRealTime = Now();
  // The length of the cool-down comes from the string table, so editing that text entry changes
  // the timing.
  m_PrepareCountDown = QVUtils::ParseFloat(L::Get("COUNT_DOWN_TIME"));
}

// Lets a cool-down go on after the window was hidden, since its start stamp is kept. With 5 s
// started at 100 and the window shown again at 104, 1 s is left; shown at 110, the first Update
// restores the button. The start count-down is not resumed this way.
void QVRingPvpWindow::OnEnable() { m_prepareRunning = true; }

void QVRingPvpWindow::OnDisable() {
  m_startRunning = false;
  m_prepareRunning = false;
}

void QVRingPvpWindow::Update() {
  if (m_prepareRunning) PrepareCountDown();
  if (m_startRunning) StartCountDown();
}

void QVRingPvpWindow::Show(const CardList& ourCardList, int32_t ringNumber, const protocol::PVPPlayer* pvpInfo,
                           const std::string& ringName, bool isReady) {
  CreatePlayer(ourCardList, true, QVPlayer::sharedInstance()->m_avatarName);
  UpdatePlayerSelfDataInfos();
  m_RingId = ringNumber;
  // The ring's name is the player's own text: never read as markup.
  SetText(m_RingNameLabel, L::Format("ARENA_NAME", uikit::EscapeMarkup(ringName)));
  SetText(m_RingNumberLabel, L::Format("ARENA_NUMBER", ringNumber));
  SetText(m_SelfStatusLabel, L::Get("RING_PREPARE"));
  // isReady counts only when there is a player in the ring; without one the room just waits.
  if (pvpInfo) {
    SetText(m_OpponentStatusLabel, L::Get(isReady ? "RING_READY" : "RING_PREPARE"));
    if (isReady) {
      // An opponent who was ready before this player came in starts the count-down right away,
      // measured from now.
      m_lastRealTime = Now();
      m_startRunning = true;
    } else {
      SetPhase("PREPARING_PHASE");
    }
    InitPvpInfo(*pvpInfo);
  } else {
    SetPhase("PVP_WAIT");
    SetText(m_OpponentStatusLabel, "");
  }
}

void QVRingPvpWindow::InitPvpInfo(const protocol::PVPPlayer& pvpInfo) {
  // Set even when the player's data is all defaults; from here on the phase texts treat the room
  // as occupied.
  m_hasOpponent = true;
  CreatePlayer({}, false, pvpInfo.modelName.value_or(std::string()));
  SetDataInfos(pvpInfo.score, QVLoginWindow::GetSeverNameById(pvpInfo.serverId), pvpInfo.ranking,
               pvpInfo.pvpWinStreak, pvpInfo.pvpLevel, pvpInfo.name.value_or(std::string()), false);
}

void QVRingPvpWindow::ClearDataInfos() {
  m_hasOpponent = false;
  SetText(m_opponentInfoLabel, "");
  SetText(m_opponentNameLabel, "");
  SetText(m_OpponentStatusLabel, "");
  if (m_opponentElementTex) m_opponentElementTex->gameObject()->SetActive(false);
  if (m_opponentAvatar) engine::Destroy(m_opponentAvatar);
  // CloseScene tests this pointer to decide on the opponent's status text, so it must not keep
  // pointing at the destroyed avatar.
  m_opponentAvatar = nullptr;
  SetPhase("PVP_WAIT");
  // Without this the next Update would write the count-down over the waiting text.
  m_startRunning = false;
}

// Writes the inherited m_countDownLabel, not countDownLabel, which is the cool-down on the ready
// button. A null key clears the line.
void QVRingPvpWindow::SetPhase(const char* key) { SetText(m_countDownLabel, key ? L::Get(key) : std::string()); }

// ---- ready ----

void QVRingPvpWindow::DoPrepareFinEvent() {
  // Only getting ready needs a formation; cancelling is sent without this check.
  if (!HasFormation()) return;
  DoEventReq(true);
}

void QVRingPvpWindow::DoCancelPrepareEvent() {
  DoEventReq(false);
  // The button is locked at the press, without waiting for the server's answer, and
  // PrepareCountDown unlocks it.
  if (prepareButtonBg) prepareButtonBg->SetGray();
  if (prepareButtonCollider) prepareButtonCollider->set_enabled(false);
  if (countDownLabel) countDownLabel->gameObject()->SetActive(true);
  m_prepareLastRealTime = Now();
  m_prepareRunning = true;
}

void QVRingPvpWindow::DoEventReq(bool ready) {
  protocol::ReadyToRingCS req;
  req.ringId = m_RingId;
  req.ready = ready;
  const std::string team = QVTeamsData::SharedInstance()->GetRealPvpTeamInfo().PackData().info.value_or(std::string());
  // True until a battle has ended in this window, because only CloseScene sets m_StartTeam. After
  // that it is true only if the packed team differs from the one saved then.
  req.updateFormaiton = !m_StartTeam || *m_StartTeam != team;
  // Records what was asked for, before the server answers; OnReply uses it to hold back the
  // "PLAYER_READY" popup.
  m_SelfIsPreparing = ready;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_RING_READY_5260), req);
}

void QVRingPvpWindow::PrepareCountDown() {
  m_prepareElapsedTime = Now() - m_prepareLastRealTime;
  // Cut toward zero: the label holds 0 and 0 for the last two seconds.
  const int left = static_cast<int>(m_PrepareCountDown - m_prepareElapsedTime);
  // The end is at -1, not 0: with a 5 s cool-down, 4.2 s and 5.9 s elapsed both cut to 0, and 6.0
  // s gives -1 and restores the button.
  if (left < 0) {
    if (prepareButtonBg) prepareButtonBg->ResetOriginAtlas();
    if (prepareButtonBg) prepareButtonBg->color = uikit::Color::white();
    if (prepareButtonCollider) prepareButtonCollider->set_enabled(true);
    if (countDownLabel) countDownLabel->gameObject()->SetActive(false);
    m_prepareRunning = false;
    return;
  }
  // Minutes and seconds: 75 left gives 1 and 15.
  SetText(countDownLabel, L::Format("COOLING_TIME", left / 60, left % 60));
}

void QVRingPvpWindow::StartStartCountDown() {
  m_lastRealTime = Now();
  // OnDisable stops the count-down, so a hidden window must not start one either.
  if (gameObject()->activeInHierarchy()) m_startRunning = true;
}

void QVRingPvpWindow::StartCountDown() {
  m_elapsedTime = Now() - m_lastRealTime;
  // Cut toward zero as well: 0.5 s in, 29.5 shows as 29. The label reads 0 from just after 29 s
  // until 31 s, then the count stops and that text stays.
  const int left = static_cast<int>(CST_COUNT_DOWN_VAL - m_elapsedTime);
  if (left < 0) {
    m_startRunning = false;  // nothing happens when it runs out
    return;
  }
  SetText(m_countDownLabel, L::Format("REAL_PVP_PREPARE_CD", left / 60, left % 60));
}

// ---- replies ----

std::vector<int32_t> QVRingPvpWindow::Replies() const {
  // OnReply has branches for the ring ids 5257, 5259, 5260 and 5253; the other ids pass through it
  // without effect.
  return {ToInt(ProtocolId::E_RING_PLAYER_ENTER_5257), ToInt(ProtocolId::E_RING_READY_STATUS_5259),
          ToInt(ProtocolId::E_RING_READY_5260),        ToInt(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902),
          ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911), ToInt(ProtocolId::E_FRIEND_FIGHT_REPLY_5232),
          ToInt(ProtocolId::E_QUIT_RING_5253)};
}

void QVRingPvpWindow::OnReply(int32_t id, const Rsp& rsp) {
  const int32_t ownId = QVPlayer::sharedInstance()->GetId();
  if (id == ToInt(ProtocolId::E_RING_PLAYER_ENTER_5257)) {
    protocol::RingFightMsg msg;
    if (!DecodeReply(rsp, msg)) return;
    // m_isPreparing is read here as "own player not ready yet": true picks the phase text of a
    // not-ready player, false that of a ready one. It is not m_SelfIsPreparing, which turns true
    // once ready has been asked for.
    SetPhase(m_isPreparing ? "PREPARING_PHASE" : "RING_WAIT");
    SetText(m_OpponentStatusLabel, L::Get("RING_PREPARE"));
    // A message without player data still fills the opponent's place, with default values.
    InitPvpInfo(msg.pvpInfo ? *msg.pvpInfo : protocol::PVPPlayer{});
    return;
  }
  if (id == ToInt(ProtocolId::E_RING_READY_STATUS_5259)) {
    protocol::RingFightReadyStatus msg;
    if (!DecodeReply(rsp, msg)) return;
    // Ring id 0 is taken as the room's time running out. The window may be gone when the tip is
    // answered, so the callback holds a handle and checks it instead of capturing this.
    if (msg.ringId == 0) {
      engine::Handle<QVRingPvpWindow> self(this);
      qvrtpvp::TipQuery("RING_TIME_OVER", [self] {
        if (QVRingPvpWindow* wnd = self.Get()) wnd->HandleOverTime();
      });
      return;
    }
    if (msg.playerId == ownId) {
      // Stopped for any status of the own player, so that the phase text set below is not
      // overwritten by the count-down.
      m_startRunning = false;
      // For the own player 7 is ready and 8 is not ready; other values leave button and labels
      // alone.
      if (msg.status == 7) {
        ActivePrepareBtn(false);
        SetText(m_SelfStatusLabel, L::Get("RING_READY"));
        SetPhase(HasOpponent() ? "RING_WAIT" : "PVP_WAIT");
      } else if (msg.status == 8) {
        ActivePrepareBtn(true);
        SetText(m_SelfStatusLabel, L::Get("RING_PREPARE"));
        SetPhase(HasOpponent() ? "PREPARING_PHASE" : "PVP_WAIT");
      }
      return;
    }
    // For the opponent anything but 7 counts as not ready.
    if (msg.status == 7) {
      SetText(m_OpponentStatusLabel, L::Get("RING_READY"));
      // The count-down presses the own player to get ready, so it starts only while that player is
      // not; otherwise the phase line is cleared.
      if (m_isPreparing) StartStartCountDown();
      else SetPhase(nullptr);
    } else {
      SetText(m_OpponentStatusLabel, L::Get("RING_PREPARE"));
      m_startRunning = false;
      SetPhase(m_isPreparing ? "PREPARING_PHASE" : "RING_WAIT");
    }
    return;
  }
  if (id == ToInt(ProtocolId::E_RING_READY_5260)) {
    protocol::ReadyToRingSC msg;
    if (!DecodeReply(rsp, msg)) return;
    // An id of 0 is handled like the own id, as the answer to this player's request.
    if (msg.playerId != 0 && msg.playerId != ownId) {
      if (msg.ready) {
        SetText(m_OpponentStatusLabel, L::Get("RING_READY"));
        // No popup if this player has already asked to be ready.
        if (!m_SelfIsPreparing) QVPopupWindow::ShowPopupWindow(L::Get("PLAYER_READY"));
      } else {
        SetText(m_OpponentStatusLabel, L::Get("RING_PREPARE"));
        SetPhase(m_isPreparing ? "PREPARING_PHASE" : "RING_WAIT");
      }
      return;
    }
    ActivePrepareBtn(!msg.ready);
    SetText(m_SelfStatusLabel, L::Get(msg.ready ? "RING_READY" : "RING_PREPARE"));
    if (HasOpponent()) SetPhase(msg.ready ? "RING_WAIT" : "PREPARING_PHASE");
    else SetPhase("PVP_WAIT");
    return;
  }
  if (id == ToInt(ProtocolId::E_QUIT_RING_5253)) {
    protocol::QuitRingSC msg;
    if (!DecodeReply(rsp, msg)) return;
    // The own quit needs nothing here: CloseWindow closes the window without waiting for this
    // reply.
    if (msg.playerId != ownId) ClearDataInfos();
  }
}

void QVRingPvpWindow::OnTeams() {
  // The flag goes down along with the text; a running count-down would fill the cleared line
  // again.
  m_startRunning = false;
  SetPhase(nullptr);
}

void QVRingPvpWindow::OpenScene() { m_startRunning = false; }

void QVRingPvpWindow::CloseScene() {
  // Saved so that DoEventReq can tell whether the team was changed since this battle.
  m_StartTeam = QVTeamsData::SharedInstance()->GetRealPvpTeamInfo().PackData().info.value_or(std::string());
  ActivePrepareBtn(true);
  m_startRunning = false;
  m_SelfIsPreparing = false;
  QVNetworkProtocol::TcpLcMgr::CloseNetwork();
  // Empties the opponent's slots; the opponent stays in the room.
  UpdateSlotsList({}, false);
  SetPhase("PREPARING_PHASE");
  // The || binds tighter than the ?:, so either an avatar or a known opponent gives the status
  // text, and an empty room gets none.
  SetText(m_OpponentStatusLabel, m_opponentAvatar || HasOpponent() ? L::Get("RING_PREPARE") : std::string());
  SetText(m_SelfStatusLabel, L::Get("RING_PREPARE"));
}

// ---- chat, leaving ----

void QVRingPvpWindow::OpenChatWindow() { QVChatPanel::Create(); }

void QVRingPvpWindow::CloseWindow() {
  // The quit message goes out first, then the window closes at once.
  QVInteractionDataMgr::SendQuitRingMessage();
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_RING_PVP);
}

// Closes the window only; unlike CloseWindow it sends no quit message.
void QVRingPvpWindow::HandleOverTime() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_RING_PVP); }
