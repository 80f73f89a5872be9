/*
 * Runs a room for two invited players from opening to leaving. Show fills both sides from the
 * invitation, which is kept because outgoing replies are addressed from it and incoming quit
 * notices are matched against it. Update drives a count-down measured from m_lastRealTime, while
 * m_countingDown decides whether it ticks. A timeout or the other player's quit goes through
 * EndWithQuery, whose confirmation leads to CloseWindow, the same way out as the close button.
 */
#include "client/pvp/realtime/qv_private_pvp_window.h"

#include <fmt/format.h>

#include "client/app/qv_ext_res_download.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_window.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;
using qvrtpvp::SetText;

float Now() { return engine::Time::realtimeSinceStartup(); }

}  // namespace

QVPrivatePvpWindow* QVPrivatePvpWindow::Create(const protocol::FriendFightMsg& fightMsg) {
  auto* wnd = OpenRoom<QVPrivatePvpWindow>(kAsset, QVWindowID::E_WINDOW_ID_PRIVATE_PVP, "QVPrivatePvpWindow");
  if (!wnd) return nullptr;
  wnd->Show(qvrtpvp::RealPvpTeam(), fightMsg);
  return wnd;
}

// The clock starts here, so the 60 seconds run from binding the room and not from the first press
// of ready.
void QVPrivatePvpWindow::BindRoom() {
  Button("CloseBtn", &QVPrivatePvpWindow::CloseWindow);
  Button("PrepareBtn", &QVPrivatePvpWindow::DoPrepareFinEvent);
  Button("CancelPrepareBtn", &QVPrivatePvpWindow::DoCancelPrepareEvent);
  m_lastRealTime = Now();
}

void QVPrivatePvpWindow::OnEnable() {
  // Continues from the same start; a ready player's count-down is not
  // restarted.
  m_countingDown = m_isPreparing;
}

// Stops the ticking but leaves m_lastRealTime alone, so hidden time still counts: hidden with 50
// seconds left for 20 seconds, the room comes back showing about 30.
void QVPrivatePvpWindow::OnDisable() { m_countingDown = false; }

void QVPrivatePvpWindow::Update() {
  if (m_countingDown) StartCountDown();
}

void QVPrivatePvpWindow::Show(const CardList& ourCardList, const protocol::FriendFightMsg& fightMsg) {
  // Stored before anything else, since DoEventReq and OnReply both read the invitation from this
  // member.
  m_privatePvpMsgInfo = fightMsg;
  CreatePlayer(ourCardList, true, QVPlayer::sharedInstance()->m_avatarName);
  UpdatePlayerSelfDataInfos();
  // An invitation without a player record falls back to a default one, so the room still opens and
  // only a warning is logged.
  const protocol::PVPPlayer other = fightMsg.pvpInfo ? *fightMsg.pvpInfo : protocol::PVPPlayer{};
  if (!fightMsg.pvpInfo) engine::Debug::LogWarning("QVPrivatePvpWindow: the invitation carries no record of the other player");
  // The opponent gets an empty card list; just the model name is taken from the invitation.
  CreatePlayer({}, false, other.modelName.value_or(std::string()));
  SetDataInfos(other.score, QVLoginWindow::GetSeverNameById(other.serverId), other.ranking, other.pvpWinStreak,
               other.pvpLevel, other.name.value_or(std::string()), false);
}

// ---- ready ----

void QVPrivatePvpWindow::DoEventReq(int32_t state) {
  protocol::FriendFightReplyCS req;
  req.indexId = m_privatePvpMsgInfo.indexId;
  // Always the other player, whichever side invited.
  const int32_t ownId = QVPlayer::sharedInstance()->GetId();
  // With own id 5, an invitation from 5 to 8 and one from 8 to 5 both give target 8.
  req.targetId = m_privatePvpMsgInfo.attackeId == ownId ? m_privatePvpMsgInfo.defendId : m_privatePvpMsgInfo.attackeId;
  req.replyType = state;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_FRIEND_FIGHT_REPLY_5232), req);
}

void QVPrivatePvpWindow::DoPrepareFinEvent() {
  // Without a formation neither the buttons change nor a request goes out.
  if (!HasFormation()) return;
  ActivePrepareBtn(false);
  DoEventReq(kReady);
}

void QVPrivatePvpWindow::DoCancelPrepareEvent() {
  ActivePrepareBtn(true);
  DoEventReq(kNotReady);
}

void QVPrivatePvpWindow::StartCountDown() {
  m_elapsedTime = Now() - m_lastRealTime;
  // The cast cuts toward zero, so 60.5 seconds elapsed still gives 0 and the room ends only once
  // 61 full seconds have passed and the value reaches -1.
  const int left = static_cast<int>(CST_COUNT_DOWN_VAL - m_elapsedTime);
  if (left < 0) {
    // Cleared before the query opens; otherwise Update would come back here and open another one
    // each frame.
    m_countingDown = false;
    SetText(m_countDownLabel, L::Format("REAL_PVP_PREPARE_CD", 0, 0));
    EndWithQuery("REAL_PVP_OP_TIME_OUT");
    return;
  }
  // Minutes and seconds: 60 left gives 1 and 0, 59 left gives 0 and 59.
  SetText(m_countDownLabel, L::Format("REAL_PVP_PREPARE_CD", left / 60, left % 60));
}

void QVPrivatePvpWindow::EndWithQuery(const char* key) {
  // Listening ends first, so a later reply cannot raise a second query over this one.
  StopListeningToServer();
  // The query can outlive the window, so the callback holds a handle and does nothing if the
  // window is gone by then.
  engine::Handle<QVPrivatePvpWindow> self(this);
  qvrtpvp::TipQuery(key, [self] {
    if (QVPrivatePvpWindow* wnd = self.Get()) wnd->CloseWindow();
  });
}

// ---- replies ----

std::vector<int32_t> QVPrivatePvpWindow::Replies() const {
  return {ToInt(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902), ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911),
          ToInt(ProtocolId::E_FRIEND_FIGHT_STATES_5231), ToInt(ProtocolId::E_FRIEND_FIGHT_REPLY_5232)};
}

void QVPrivatePvpWindow::OnReply(int32_t id, const Rsp& rsp) {
  if (id == ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911)) {
    const protocol::PVPBattleSC* infos = QVRealPvpDataMgr::SharedInstance()->GetInfos();
    UpdatePlayerSelfDataInfos();
    // During settlement time the flag stays set, so the tip can still appear on a later reply.
    if (m_isFirstEnter && infos && !infos->isSettlementTime) {
      // Once per room: the tip says the same each time.
      m_isFirstEnter = false;
      qvrtpvp::TipQuery("BATTLE_TIP_0016");
    }
    return;
  }
  if (id == ToInt(ProtocolId::E_FRIEND_FIGHT_STATES_5231)) {
    protocol::FriendFightStatusSC msg;
    if (!protocol::Decode(rsp.cmd.value_or(std::string()), msg)) {
      engine::Debug::LogError("QVPrivatePvpWindow: a friend-fight status that does not decode; ignored");
      return;
    }
    // Only the quit of this room's own invitation ends it.
    for (const protocol::FriendFightMsg& entry : msg.askMsg) {
      if (entry.status != kLeave) continue;
      if (entry.indexId != m_privatePvpMsgInfo.indexId) {
        engine::Debug::Log(fmt::format("QVPrivatePvpWindow: invitation {} was left; this room is {}", entry.indexId,
                                       m_privatePvpMsgInfo.indexId));
        continue;
      }
      EndWithQuery("REAL_PVP_OP_QUIT");
      return;
    }
  }
}

void QVPrivatePvpWindow::OnTeams() {
  // Stopped before the label is emptied, so that no later tick writes the time back.
  m_countingDown = false;
  SetText(m_countDownLabel, "");
}

// Puts the room back to its ready stage with a fresh 60 seconds: the opponent's slots go, the
// battle connection is closed and the ready button returns.
void QVPrivatePvpWindow::CloseScene() {
  m_isPreparing = true;
  m_lastRealTime = Now();
  ActivePrepareBtn(true);
  qvrtpvp::DestroySlots(m_opponentSlotsList);
  QVNetworkProtocol::TcpLcMgr::CloseNetwork();
  m_countingDown = true;
}

void QVPrivatePvpWindow::CloseWindow() {
  // The close button and a confirmed query can both arrive here; FirstLeave gates the leave
  // message and the closing together.
  if (!FirstLeave()) return;
  DoEventReq(kLeave);
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_PRIVATE_PVP);
}
