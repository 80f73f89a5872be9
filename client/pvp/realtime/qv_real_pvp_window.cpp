#include "client/pvp/realtime/qv_real_pvp_window.h"

#include <fmt/format.h>

#include "client/battle/qv_game_entity_utils.h"
#include "client/battle/qv_instance_item.h"
#include "client/core/qv_ext_res_download.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/qv_ui_character_slot.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_window.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/pvp/realtime/qv_real_pvp_hooks.h"
#include "client/ui/formationinfo.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::MsgNode;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::TcpLcMgr;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;

constexpr const char* kOwner = "QVRealPvpWindow";

std::string T(const char* key) { return L::Get(key); }

using qvrtpvp::SetActive;
using qvrtpvp::SetText;
using qvrtpvp::TipQuery;

}  // namespace

QVRealPvpWindow* QVRealPvpWindow::Create() {
  return Create(qvrtpvp::RealPvpTeam());
}

QVRealPvpWindow* QVRealPvpWindow::Create(const CardList& ourCardList) {
  if (QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownloadByLv()) return nullptr;
  auto* wnd = qvui::OpenStackWindow<QVRealPvpWindow>(kAsset, QVWindowID::E_WINDOW_ID_REAL_PVP, kOwner);
  if (!wnd) return nullptr;
  wnd->Show(ourCardList);
  return wnd;
}

void QVRealPvpWindow::Awake() {
  BindMethod("ProcTimeCount", &QVRealPvpWindow::ProcTimeCount);
  Bind();
  using events::Messenger;
  Messenger::AddListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, this,
                                                 [this](const QVProtocol::RspMsgCntx& r) { NetworkProc(r); });
  Messenger::AddListener<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, this, [this](const MsgNode& n) { TcpLcNetworkProc(n); });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [] {});
  Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { CloseScene(); });
  Messenger::AddListener<std::string>(QVMacro::CAST_GOGAME_FORMATION, this,
                                      [this](const std::string& info) { UpdateSelfFormation(info); });
  SetActive(m_searchPanel, false);
  SetActive(m_opponentDataSet, false);
  SetActive(m_vsEffectPreb, false);
  SetActive(m_rulePanel, false);
  SetActive(m_cancelMatchBtn, false);
  SetText(m_opponentNameLabel, "");
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
  SetText(m_pvpOpenLabel, L::Format("PVP_TIME", QVRealPvpDataMgr::SharedInstance()->GetPvpConfigTimeDay()));
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911), 0);
}

void QVRealPvpWindow::Bind() {
  engine::GameObject* go = gameObject();
  auto find = [&](const char* path) {
    const std::string_view at(path);
    engine::GameObject* found = at.find('/') == std::string_view::npos ? go->FindDeep(at) : go->Find(at);
    if (!found) engine::Debug::LogWarning(fmt::format("{}: the window has no \"{}\"", kOwner, path));
    return found;
  };
  auto label = [&](const char* path) -> uikit::UILabel* {
    engine::GameObject* found = find(path);
    return found ? found->GetComponent<uikit::UILabel>() : nullptr;
  };
  auto texture = [&](const char* path) -> uikit::UITexture* {
    engine::GameObject* found = find(path);
    return found ? found->GetComponent<uikit::UITexture>() : nullptr;
  };
  auto button = [&](const char* path, void (QVRealPvpWindow::*action)()) {
    engine::GameObject* found = find(path);
    if (found) uikit::UIEventListener::Get(found)->onClick = [this, action](engine::GameObject*) { (this->*action)(); };
    return found;
  };
  m_closeBtn = button("CloseBtn", &QVRealPvpWindow::CloseWindow);
  m_startMatchBtn = button("StartMatchBtn", &QVRealPvpWindow::DoStartMatchEvent);
  m_cancelMatchBtn = button("CancelMatchBtn", &QVRealPvpWindow::DoCancelMatchEvent);
  m_changeFormationBtn = button("ChangeFormationBtn", &QVRealPvpWindow::OpenChangeFormationWindow);
  m_ruleBtn = button("RuleBtn", &QVRealPvpWindow::RuleListen);
  m_rewardBtn = button("RewardBtn", &QVRealPvpWindow::RewardListen);
  m_searchPanel = find("SearchPanel");
  m_matchCountDownLabel = label("SearchPanel/MatchCountDownLabel");
  m_selfInfoLabel = label("Self/InfoLabel");
  m_selfNameLabel = label("Self/NameLabel");
  m_selfElementTex = texture("Self/ElementTex");
  m_selfGridCS = find("Self/Grid");
  m_selfAvaterRootTrans = find("Self/AvatarRoot");
  m_opponentDataSet = find("Opponent");
  m_opponentInfoLabel = label("Opponent/InfoLabel");
  m_opponentNameLabel = label("Opponent/NameLabel");
  m_opponentElementTex = texture("Opponent/ElementTex");
  m_opponentGridCS = find("Opponent/Grid");
  m_opponentAvatarRootTrans = find("Opponent/AvatarRoot");
  m_vsEffectPreb = find("VsEffect");
  m_challengeLeftLabel = label("ChallengeLeftLabel");
  m_rulePanel = find("RulePanel");
  m_pvpOpenLabel = label("PvpOpenLabel");
  m_bound = true;
}

void QVRealPvpWindow::OnDisable() { m_isFirstEnter = false; }

void QVRealPvpWindow::OnDestroy() {
  // Replaced or closed by the stack while searching: leave the queue too.
  if (m_matching) QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903), 0);
  using events::Messenger;
  Messenger::RemoveListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, this);
  Messenger::RemoveListener<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  Messenger::RemoveListener<std::string>(QVMacro::CAST_GOGAME_FORMATION, this);
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
}

// ---- boards ----

void QVRealPvpWindow::Show(const CardList& ourCardList) {
  CreatePlayer(ourCardList, true, QVPlayer::sharedInstance()->m_avatarName);
  UpdatePlayerSelfDataInfos();
}

void QVRealPvpWindow::CreatePlayer(const CardList& cardList, bool isSelf, const std::string& modelName) {
  qvrtpvp::MakeAvatar(isSelf ? m_selfAvatar : m_opponentAvatar, isSelf ? m_selfAvaterRootTrans : m_opponentAvatarRootTrans,
                      modelName, isSelf);
  UpdateSlotsList(cardList, isSelf);
}

void QVRealPvpWindow::UpdateSlotsList(const CardList& cardList, bool isSelf) {
  qvrtpvp::FillSlots(isSelf ? m_selfSlotsList : m_opponentSlotsList, isSelf ? m_selfGridCS : m_opponentGridCS, cardList,
                     {m_selfGridCS, m_opponentGridCS});
}

void QVRealPvpWindow::SetDataInfos(int32_t score, const std::string& serverName, int32_t rank, int32_t winTime,
                                   int32_t level, const std::string& name, bool isSelf) {
  qvrtpvp::ShowScoreLine(BoardOf(isSelf), score, serverName, rank, winTime, level, name);
}

qvrtpvp::Board QVRealPvpWindow::BoardOf(bool isSelf) const {
  if (isSelf) return {m_selfAvaterRootTrans, m_selfGridCS, m_selfInfoLabel, m_selfNameLabel, m_selfElementTex};
  return {m_opponentAvatarRootTrans, m_opponentGridCS, m_opponentInfoLabel, m_opponentNameLabel, m_opponentElementTex};
}

void QVRealPvpWindow::UpdatePlayerSelfDataInfos() {
  if (!qvrtpvp::ShowOwnScoreLine(BoardOf(true))) return;
  SetText(m_challengeLeftLabel,
          L::Format("REAL_PVP_LEFT_TIME", QVRealPvpDataMgr::SharedInstance()->GetInfos()->remainingChallengeTimes));
}

// ---- team change ----

void QVRealPvpWindow::OpenChangeFormationWindow() { qvrtpvp::OpenRealPvpFormation(); }

void QVRealPvpWindow::UpdateSelfFormation(const std::string& info) {
  UpdateSlotsList(qvrtpvp::StoreRealPvpTeam(info), true);
}

// ---- matching ----

void QVRealPvpWindow::DoStartMatchEvent() {
  if (m_matching || m_presenting) return;  // one request per search
  const protocol::PVPBattleSC* infos = QVRealPvpDataMgr::SharedInstance()->GetInfos();
  if (!infos) {
    // The season info is asked for at creation; without it the count is unknown.
    engine::Debug::LogWarning("QVRealPvpWindow: start pressed before the season info arrived; refused");
    QVPopupWindow::ShowPopupWindow(T("REAL_PVP_NO_SEASON_INFO"));
    return;
  }
  if (infos->remainingChallengeTimes < 0) {
    QVPopupWindow::ShowPopupWindow(T("PLUNDER_NUM_NOT_ENOUGH"));
    return;
  }
  ActiveSearchPanel(true);
  protocol::PVPRequestMatchCS req;
  req.fights = QVGameEntityUtils::GetCharacterPowerList(qvrtpvp::RealPvpTeam());
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_REAL_PVP_MATCH_1901), req);
}

void QVRealPvpWindow::ActiveSearchPanel(bool isActive) {
  m_matching = isActive;
  m_timeCount = 0;
  SetActive(m_startMatchBtn, !isActive);
  SetActive(m_cancelMatchBtn, isActive);
  SetActive(m_searchPanel, isActive);
  SetText(m_matchCountDownLabel, L::Format("MATCH_TIME_COUNT", 0, 0));
  CancelInvoke("ProcTimeCount");
  if (isActive) InvokeRepeating("ProcTimeCount", 1.0f, 1.0f);
}

void QVRealPvpWindow::ProcTimeCount() {
  ++m_timeCount;
  SetText(m_matchCountDownLabel, L::Format("MATCH_TIME_COUNT", m_timeCount / 60, m_timeCount % 60));
}

void QVRealPvpWindow::DoCancelMatchEvent() {
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903), 0);
}

void QVRealPvpWindow::NetworkProc(const QVProtocol::RspMsgCntx& rsp) {
  const int32_t id = ToInt(rsp.msgType);
  const bool handled = id == ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911) ||
                       id == ToInt(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902) ||
                       id == ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903) ||
                       id == ToInt(ProtocolId::E_REAL_PVP_MATCH_1901);
  if (!handled) return;
  if (rsp.code != 0) {
    QVPopupWindow::ShowPopupWindow(QVProtocol::GetErrorMsg(rsp));
    // A refused request leaves nothing to wait for: the search ends.
    if (id == ToInt(ProtocolId::E_REAL_PVP_MATCH_1901) && m_matching) ActiveSearchPanel(false);
    return;
  }
  if (id == ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911)) {
    UpdatePlayerSelfDataInfos();
    const protocol::PVPBattleSC* infos = QVRealPvpDataMgr::SharedInstance()->GetInfos();
    if (m_isFirstEnter && infos && !infos->isSettlementTime && gameObject()->activeInHierarchy())
      TipQuery("BATTLE_TIP_0016");
    return;
  }
  if (id == ToInt(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902)) {
    QVWaitingWindow::HideWaitingWindow();
    protocol::PVPMatchResultSC match;
    if (!protocol::Decode(rsp.cmd.value_or(std::string()), match)) {
      engine::Debug::LogError("QVRealPvpWindow: a match result that does not decode; the search ends");
      match.code = -1;
    }
    if (!m_matching) {
      engine::Debug::LogWarning("QVRealPvpWindow: a match result while not matching; ignored");
      return;
    }
    if (match.code != 0) {
      TipQuery("MATCH_FAILED");
      ActiveSearchPanel(false);
      return;
    }
    qvrtpvp::EnsureChannel();
    TcpLcMgr::LuanchTcpLC(match.host.value_or(std::string()), match.port, match.token.value_or(std::string()));
    return;
  }
  if (id == ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903)) {
    protocol::PVPCancelRequestMatchSC reply;
    protocol::Decode(rsp.cmd.value_or(std::string()), reply);
    if (reply.state == 1) {
      ActiveSearchPanel(false);
      QVWaitingWindow::HideWaitingWindow();
    } else {
      QVWaitingWindow::ShowWaitingWindow(10);
    }
  }
}

void QVRealPvpWindow::TcpLcNetworkProc(const MsgNode& node) {
  if (node.msgType == ToInt(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001)) {
    if (!qvrtpvp::AnswerChannelLogin(node.retCode)) ActiveSearchPanel(false);
    return;
  }
  if (node.msgType == ToInt(ProtocolId::E_REAL_PVP_TEAMS_INFO_10011)) {
    if (m_presenting) return;  // one battle per match
    protocol::PVPGetBattleSC teams;
    if (node.retCode != 0) {
      // Refused teams are no battle: the error shows and the window goes idle.
      protocol::ErrSC err;
      protocol::Decode(node.msg, err);
      engine::Debug::LogError(fmt::format("QVRealPvpWindow: teams refused with code {}; the match is closed", node.retCode));
      QVPopupWindow::ShowPopupWindow(err.msg.value_or(std::string()));
      TcpLcMgr::CloseNetwork();
      ActiveSearchPanel(false);
      return;
    }
    if (!protocol::Decode(node.msg, teams)) {
      engine::Debug::LogError("QVRealPvpWindow: teams that do not decode; the match is closed");
      TcpLcMgr::CloseNetwork();
      ActiveSearchPanel(false);
      return;
    }
    ActiveSearchPanel(false);
    m_currBattleInfo = teams;
    StartCoroutine(ShowOpponentInfoAndStartBattle(std::move(teams)));
    return;
  }
  if (node.msgType == ToInt(ProtocolId::E_REAL_PVP_ACTION_REQ_10013)) {
    if (node.retCode != 0) {
      protocol::ErrSC err;
      protocol::Decode(node.msg, err);
      QVPopupWindow::ShowPopupWindow(err.msg.value_or(std::string()));
    }
    return;
  }
  if (node.msgType == ToInt(ProtocolId::E_TCL_LC_ERROR_444444)) {
    engine::Handle<QVRealPvpWindow> self(this);
    TipQuery("SERVER_DISCONNECTED", [self] {
      if (QVRealPvpWindow* wnd = self.Get()) wnd->ServerDisconnectedProc();
    });
  }
}

engine::Routine QVRealPvpWindow::ShowOpponentInfoAndStartBattle(protocol::PVPGetBattleSC instance) {
  m_presenting = true;
  SetActive(m_opponentDataSet, true);
  SetActive(m_vsEffectPreb, true);
  SetActive(m_startMatchBtn, false);
  SetActive(m_cancelMatchBtn, false);
  QVLockScreenWindow::Create(kLockSeconds);
  const int32_t ownId = QVPlayer::sharedInstance()->GetId();
  for (const protocol::PVPTeam& team : instance.teams) {
    for (const protocol::PVPPlayer& p : team.players) {
      if (p.playerId == ownId) continue;
      CreatePlayer(p.defCards, false, p.modelName.value_or(std::string()));
      qvrtpvp::ShowOpponentLine(BoardOf(false), p);
      break;
    }
  }
  co_await engine::WaitForSeconds(kPresentSeconds);
  QVRealPvpDataMgr::SharedInstance()->m_medal = QVPlayer::sharedInstance()->GetRealPvpMedal();
  QVLockScreenWindow::Hide();
  SetActive(m_vsEffectPreb, false);
  QVInstanceItem::GoBattle(m_currBattleInfo, false);
}

void QVRealPvpWindow::ServerDisconnectedProc() {
  ActiveSearchPanel(false);
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
}

void QVRealPvpWindow::CloseScene() {
  m_presenting = false;
  SetActive(m_opponentDataSet, false);
  ClearOpponent();
  SetActive(m_startMatchBtn, !m_matching);
  TcpLcMgr::CloseNetwork();
}

void QVRealPvpWindow::ClearOpponent() {
  if (m_opponentAvatar) engine::Destroy(m_opponentAvatar);
  m_opponentAvatar = nullptr;
  qvrtpvp::DestroySlots(m_opponentSlotsList);
  SetText(m_opponentNameLabel, "");
}

// ---- rules, rewards, closing ----

void QVRealPvpWindow::RuleListen() { SetActive(m_rulePanel, true); }

void QVRealPvpWindow::RewardListen() { QVUIDataMgr::Instance()->OpenUI(kRewardUi); }

void QVRealPvpWindow::CloseWindow() {
  // A search left running would match the player into a battle nobody sees.
  if (m_matching) {
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903), 0);
    ActiveSearchPanel(false);
  }
  QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_REAL_PVP);
}
