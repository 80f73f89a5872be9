#include "client/pvp/realtime/qv_real_pvp_match_window.h"

#include <fmt/format.h>

#include "client/battle/qv_instance_item.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::MsgNode;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::TcpLcMgr;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;
using qvrtpvp::SetActive;
using qvrtpvp::SetText;

constexpr int32_t kCancel = ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903);
}  // namespace

void QVRealPvpMatchWindow::Awake() {
  BindMethod("ProcTimeCount", &QVRealPvpMatchWindow::ProcTimeCount);
  m_closeBtn = Button("CloseBtn", [this] { CloseWindow(); });
  m_startMatchBtn = Button("StartMatchBtn", [this] { DoStartMatchEvent(); });
  m_cancelMatchBtn = Button("CancelMatchBtn", [this] { DoCancelMatchEvent(); });
  m_changeFormationBtn = Button("ChangeFormationBtn", [this] { OpenChangeFormationWindow(); });
  m_ruleBtn = Button("RuleBtn", [this] { RuleListen(); });
  m_rewardBtn = Button("RewardBtn", [this] { RewardListen(); });
  m_searchPanel = Find("SearchPanel");
  m_matchCountDownLabel = FindLabel("SearchPanel/MatchCountDownLabel");
  m_selfInfoLabel = FindLabel("Self/InfoLabel");
  m_selfNameLabel = FindLabel("Self/NameLabel");
  m_selfGridCS = Find("Self/Grid");
  m_selfAvaterRootTrans = Find("Self/AvatarRoot");
  m_opponentDataSet = Find("Opponent");
  m_opponentInfoLabel = FindLabel("Opponent/InfoLabel");
  m_opponentNameLabel = FindLabel("Opponent/NameLabel");
  m_opponentGridCS = Find("Opponent/Grid");
  m_opponentAvatarRootTrans = Find("Opponent/AvatarRoot");
  m_vsEffectPreb = Find("VsEffect");
  m_pvpOpenLabel = FindLabel("PvpOpenLabel");
  BindOwn();

  using events::Messenger;
  Messenger::AddListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, this,
                                                 [this](const QVProtocol::RspMsgCntx& r) { NetworkProc(r); });
  Messenger::AddListener<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, this, [this](const MsgNode& n) { TcpLcNetworkProc(n); });
  Messenger::AddListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this, [] {});
  Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { CloseScene(); });
  Messenger::AddListener<std::string>(FormationEvent(), this,
                                      [this](const std::string& info) { UpdateSelfFormation(info); });
  SetActive(m_searchPanel, false);
  SetActive(m_opponentDataSet, false);
  SetActive(m_vsEffectPreb, false);
  SetActive(m_cancelMatchBtn, false);
  SetText(m_opponentNameLabel, "");
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
  SetText(m_pvpOpenLabel, L::Format("PVP_TIME", QVRealPvpDataMgr::SharedInstance()->GetPvpConfigTimeDay()));
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_REAL_PVP_GET_INFO_1911), 0);
}

void QVRealPvpMatchWindow::OnDestroy() {
  // Replaced or closed by the stack while searching: leave the queue too.
  if (m_matching) QVNetworkProtocol::HttpMgr::HttpCmdRequest(kCancel, 0);
  using events::Messenger;
  Messenger::RemoveListener<QVProtocol::RspMsgCntx>(QVMacro::CST_NETWORK_CMD, this);
  Messenger::RemoveListener<MsgNode>(QVMacro::TCPLC_NETWORK_CMD, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_OPEN_SCENE, this);
  Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  Messenger::RemoveListener<std::string>(FormationEvent(), this);
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
}

engine::GameObject* QVRealPvpMatchWindow::Find(const char* path) {
  const std::string_view at(path);
  engine::GameObject* go = gameObject();
  engine::GameObject* found = at.find('/') == std::string_view::npos ? go->FindDeep(at) : go->Find(at);
  if (!found) engine::Debug::LogWarning(fmt::format("{}: the window has no \"{}\"", Owner(), path));
  return found;
}

uikit::UILabel* QVRealPvpMatchWindow::FindLabel(const char* path) {
  engine::GameObject* found = Find(path);
  return found ? found->GetComponent<uikit::UILabel>() : nullptr;
}

uikit::UITexture* QVRealPvpMatchWindow::FindTexture(const char* path) {
  engine::GameObject* found = Find(path);
  return found ? found->GetComponent<uikit::UITexture>() : nullptr;
}

template <class Action>
engine::GameObject* QVRealPvpMatchWindow::Button(const char* path, Action action) {
  engine::GameObject* found = Find(path);
  if (found) uikit::UIEventListener::Get(found)->onClick = [action](engine::GameObject*) { action(); };
  return found;
}

// ---- boards ----

void QVRealPvpMatchWindow::CreatePlayer(const CardList& cardList, bool isSelf, const std::string& modelName) {
  engine::GameObject*& avatar = isSelf ? m_selfAvatar : m_opponentAvatar;
  qvrtpvp::MakeAvatar(avatar, isSelf ? m_selfAvaterRootTrans : m_opponentAvatarRootTrans, modelName, isSelf);
  // Only the player's own trainer blinks and speaks here.
  if (isSelf && avatar && !avatar->GetComponent<QVUIAvatarAnimation>()) avatar->AddComponent<QVUIAvatarAnimation>();
  UpdateSlotsList(cardList, isSelf);
}

void QVRealPvpMatchWindow::UpdateSlotsList(const CardList& cardList, bool isSelf) {
  qvrtpvp::FillSlots(isSelf ? m_selfSlotsList : m_opponentSlotsList, isSelf ? m_selfGridCS : m_opponentGridCS, cardList,
                     {m_selfGridCS, m_opponentGridCS});
}

qvrtpvp::Board QVRealPvpMatchWindow::BoardOf(bool isSelf) const {
  if (isSelf) return {m_selfAvaterRootTrans, m_selfGridCS, m_selfInfoLabel, m_selfNameLabel, m_selfElementTex};
  return {m_opponentAvatarRootTrans, m_opponentGridCS, m_opponentInfoLabel, m_opponentNameLabel, m_opponentElementTex};
}

// ---- matching ----

void QVRealPvpMatchWindow::ActiveSearchPanel(bool isActive) {
  m_matching = isActive;
  m_timeCount = 0;
  SetActive(m_startMatchBtn, !isActive);
  SetActive(m_cancelMatchBtn, isActive);
  SetActive(m_searchPanel, isActive);
  SetText(m_matchCountDownLabel, L::Format("MATCH_TIME_COUNT", 0, 0));
  CancelInvoke("ProcTimeCount");
  if (isActive) InvokeRepeating("ProcTimeCount", 1.0f, 1.0f);
}

void QVRealPvpMatchWindow::ProcTimeCount() {
  ++m_timeCount;
  SetText(m_matchCountDownLabel, L::Format("MATCH_TIME_COUNT", m_timeCount / 60, m_timeCount % 60));
}

void QVRealPvpMatchWindow::NetworkProc(const QVProtocol::RspMsgCntx& rsp) {
  const int32_t id = ToInt(rsp.msgType);
  if (!Handles(id)) return;
  if (rsp.code != 0) {
    QVPopupWindow::ShowPopupWindow(QVProtocol::GetErrorMsg(rsp));
    OnRefused(id);
    return;
  }
  if (id == ToInt(ProtocolId::E_REAL_PVP_MATCH_RESULT_1902)) {
    MatchResult(rsp);
    return;
  }
  OnReply(id, rsp);
}

void QVRealPvpMatchWindow::MatchResult(const QVProtocol::RspMsgCntx& rsp) {
  QVWaitingWindow::HideWaitingWindow();
  protocol::PVPMatchResultSC match;
  if (!protocol::Decode(rsp.cmd.value_or(std::string()), match)) {
    engine::Debug::LogError(fmt::format("{}: a match result that does not decode; the search ends", Owner()));
    match.code = -1;
  }
  if (!m_matching) {
    engine::Debug::LogWarning(fmt::format("{}: a match result while not matching; ignored", Owner()));
    return;
  }
  if (match.code != 0) {
    qvrtpvp::TipQuery("MATCH_FAILED");
    ActiveSearchPanel(false);
    return;
  }
  qvrtpvp::EnsureChannel();
  TcpLcMgr::LuanchTcpLC(match.host.value_or(std::string()), match.port, match.token.value_or(std::string()));
}

void QVRealPvpMatchWindow::TcpLcNetworkProc(const MsgNode& node) {
  if (node.msgType == ToInt(ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001)) {
    if (!qvrtpvp::AnswerChannelLogin(node.retCode)) ActiveSearchPanel(false);
    return;
  }
  if (node.msgType == ToInt(ProtocolId::E_REAL_PVP_TEAMS_INFO_10011)) {
    if (m_presenting) return;  // one battle per match
    std::optional<protocol::PVPGetBattleSC> teams = qvrtpvp::ReadTeams(node, Owner());
    ActiveSearchPanel(false);
    if (!teams) return;
    m_currBattleInfo = *teams;
    StartCoroutine(ShowOpponentInfoAndStartBattle(std::move(*teams)));
    return;
  }
  engine::Handle<QVRealPvpMatchWindow> self(this);
  qvrtpvp::AnswerChannelNotice(node, [self] {
    if (QVRealPvpMatchWindow* wnd = self.Get()) wnd->ServerDisconnectedProc();
  });
}

engine::Routine QVRealPvpMatchWindow::ShowOpponentInfoAndStartBattle(protocol::PVPGetBattleSC instance) {
  m_presenting = true;
  SetActive(m_opponentDataSet, true);
  SetActive(m_vsEffectPreb, true);
  SetActive(m_startMatchBtn, false);
  SetActive(m_cancelMatchBtn, false);
  QVLockScreenWindow::Create(kLockSeconds);
  qvrtpvp::ForEachOpponent(instance, [this](const protocol::PVPPlayer& p) {
    CreatePlayer(p.defCards, false, p.modelName.value_or(std::string()));
    qvrtpvp::ShowOpponentLine(BoardOf(false), p);
  });
  co_await engine::WaitForSeconds(kPresentSeconds);
  QVRealPvpDataMgr::SharedInstance()->m_medal = QVPlayer::sharedInstance()->GetRealPvpMedal();
  QVLockScreenWindow::Hide();
  SetActive(m_vsEffectPreb, false);
  QVInstanceItem::GoBattle(m_currBattleInfo, false);
}

void QVRealPvpMatchWindow::ServerDisconnectedProc() {
  ActiveSearchPanel(false);
  events::Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
}

void QVRealPvpMatchWindow::CloseScene() {
  m_presenting = false;
  SetActive(m_opponentDataSet, false);
  ClearOpponent();
  SetActive(m_startMatchBtn, !m_matching);
  TcpLcMgr::CloseNetwork();
}

void QVRealPvpMatchWindow::ClearOpponent() {
  if (m_opponentAvatar) engine::Destroy(m_opponentAvatar);
  m_opponentAvatar = nullptr;
  qvrtpvp::DestroySlots(m_opponentSlotsList);
  SetText(m_opponentNameLabel, "");
}

void QVRealPvpMatchWindow::CloseWindow() {
  // A search left running would match the player into a battle nobody sees.
  if (m_matching) {
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(kCancel, 0);
    ActiveSearchPanel(false);
  }
  QVUIWindowMgr::CloseWindow(WindowId());
}
