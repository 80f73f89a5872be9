/*
 * Turns calls into numbered requests and turns the replies into stored invitations, dialogs and
 * broadcasts. The senders are static and keep nothing, except the shield change, which takes
 * effect at once and remembers the old value until its answer comes. InitData registers the reply
 * handlers; a 5231 push then goes fight by fight into AddOrReplaceFight, which stores invitations
 * from others and uses the player's own only to drive the waiting dialog. ClearData answers what
 * is still waiting before it empties the store and stops listening.
 */
#include "client/social/interaction/qv_interaction_data_mgr.h"

#include <algorithm>
#include <optional>

#include "client/core/qv_macro.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_pvp_screens.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_login_window.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/social/interaction/qv_arena_handle_window.h"
#include "client/social/interaction/qv_friend_fight_waitting_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

namespace {

enum : int32_t {
  E_PLAYER_INFO_8100 = 8100,
  E_APPLY_FRIENDS_MSG_5203 = 5203,
  E_BUBBLING_EMOTICON_5011 = 5011,
  E_FRIEND_FIGHT_5230 = 5230,
  E_FRIEND_FIGHT_STATES_5231 = 5231,
  E_FRIEND_FIGHT_REPLY_5232 = 5232,
  E_SHIELD_INVITE_5233 = 5233,
  E_GET_RING_LIST_INFO_5250 = 5250,
  E_CREATE_RING_5252 = 5252,
  E_QUIT_RING_5253 = 5253,
  E_CHALLENGE_RING_5254 = 5254,
  E_QUICK_ENTER_RING_5255 = 5255,
  E_SRARCH_RING_5256 = 5256,
  E_RING_READY_STATUS_5259 = 5259,
};
constexpr int kFriendFightWindow = 141, kRingPvpWindow = 150;

// Held in an optional so that ResetForTests can destroy the manager and the next SharedInstance
// call builds a fresh one. Pointers taken before a reset are dead after it.
std::optional<QVInteractionDataMgr>& Instance() {
  static std::optional<QVInteractionDataMgr> mgr;
  return mgr;
}



}  // namespace

QVInteractionDataMgr* QVInteractionDataMgr::SharedInstance() {
  if (!Instance()) Instance().emplace();
  return &*Instance();
}

void QVInteractionDataMgr::ResetForTests() {
  Instance().reset();
  // A static member outlives the instance, so destroying the manager does not reset it.
  isRequest = false;
}

void QVInteractionDataMgr::InitData(bool _shieldInvite, bool /*_shieldRig*/) {
  shieldInvite = _shieldInvite;
  // A repeated call still takes the new shield value above, but must not register the handlers a
  // second time.
  if (m_replies.Listening()) return;
  // A refused shield change keeps the shield the server still has.
  m_replies.OnDone(
      E_SHIELD_INVITE_5233,
      [this] {
        // Each sent change queued one old value, so each answer takes one off the front. This
        // pairs them rightly as long as answers come in sending order.
        if (!m_shieldBefore.empty()) m_shieldBefore.erase(m_shieldBefore.begin());
      },
      [this](const QVProtocol::RspMsgCntx&) {
        // ClearData may have emptied the queue before a late answer arrives, and front() on an
        // empty vector is undefined.
        if (m_shieldBefore.empty()) return;
        shieldInvite = m_shieldBefore.front();
        m_shieldBefore.erase(m_shieldBefore.begin());
      });
  m_replies.On<protocol::BubblingSC>(E_BUBBLING_EMOTICON_5011, [](const protocol::BubblingSC& msg) {
    QVMapView::Get().ShowTargetEmoticon(msg.playerId, msg.bubblingStr.value_or(""));
  });
  // Success leaves isRequest up, because the invitation is then open and its outcome comes later
  // as a 5231 status. Only a refusal ends it here.
  m_replies.OnDone(
      E_FRIEND_FIGHT_5230, [] {},
      [](const QVProtocol::RspMsgCntx& rsp) {
        QVReplyTable::ShowRefusal(rsp);
        isRequest = false;
      });
  m_replies.On<protocol::FriendFightStatusSC>(E_FRIEND_FIGHT_STATES_5231, [this](const protocol::FriendFightStatusSC& msg) {
    for (const auto& fight : msg.askMsg) AddOrReplaceFight(fight);
  });
  m_replies.On<protocol::SetupRingSC>(E_CREATE_RING_5252, [](const protocol::SetupRingSC& msg) {
    // The reply may lack the ring; a default one then stands in, and a missing name becomes an
    // empty string.
    const protocol::Ring ring = msg.ring ? *msg.ring : protocol::Ring{};
    QVPvpScreens::Get().OpenRingPvpRoom(nullptr, ring.ringName.value_or(""), ring.ringId, false);
    if (QVArenaHandleWindow* dialog = QVArenaHandleWindow::m_self) dialog->CloseWindow();
    QVWaitingWindow::HideWaitingWindow();
  });
  m_replies.OnDone(E_RING_READY_STATUS_5259, [] {});
  m_replies.Listen();
}

void QVInteractionDataMgr::ClearData() {
  // Has to run before the clear below, since the ids and the other party come from the stored
  // fights. Invitations already answered get no second reply.
  for (const auto& [id, fight] : m_FriendFightDict)
    if (fight.status == WaittingReply) SendFriendFightReplyMessage(fight.indexId, OtherParty(fight), Refuse);
  m_FriendFightDict.clear();
  m_shieldBefore.clear();
  m_replies.Stop();
}

// ---- requests ----

void QVInteractionDataMgr::SendFriendFightMessage(int32_t targetId) {
  protocol::FriendFightCS cmd;
  cmd.targetId = targetId;
  HttpMgr::HttpCmdWaitingRequest(E_FRIEND_FIGHT_5230, cmd);
}

void QVInteractionDataMgr::SendFriendFightReplyMessage(int32_t indexId, int32_t targetId, ReplyType replyType) {
  protocol::FriendFightReplyCS cmd;
  cmd.targetId = targetId;
  cmd.indexId = indexId;
  cmd.replyType = static_cast<int32_t>(replyType);
  HttpMgr::HttpCmdWaitingRequest(E_FRIEND_FIGHT_REPLY_5232, cmd);
}

void QVInteractionDataMgr::SendShieldInviteMessage(bool isShield) {
  QVInteractionDataMgr* self = SharedInstance();
  // The old value must be queued before the new one overwrites it. With the shield off, switching
  // it on queues false, and a refusal puts that false back.
  self->m_shieldBefore.push_back(self->shieldInvite);
  self->shieldInvite = isShield;
  protocol::FriendFightShieldCS cmd;
  cmd.shield = isShield;
  HttpMgr::HttpCmdWaitingRequest(E_SHIELD_INVITE_5233, cmd);
}

void QVInteractionDataMgr::SendSeeTargetInfoMessage(int32_t targetId, int32_t gymId, int32_t serverId) {
  protocol::SeeOtherPlayerInfoCS cmd;
  cmd.playerId = targetId;
  cmd.gymId = gymId;
  const auto& current = QVLoginWindow::m_currSelectedServerInfo;
  // An explicit server wins: 7 is sent as 7. With 0, the selected server's id is sent, or 0 again
  // if none is selected.
  cmd.serverId = serverId != 0 ? serverId : current ? current->srvId : 0;
  HttpMgr::HttpCmdWaitingRequest(E_PLAYER_INFO_8100, cmd);
}

void QVInteractionDataMgr::SendApplyFriendMessage(int32_t friendId) {
  protocol::ApplyFriendCS cmd;
  cmd.friendId = friendId;
  HttpMgr::HttpCmdWaitingRequest(E_APPLY_FRIENDS_MSG_5203, cmd);
}

// Shows nothing itself: the player's own bubble, too, appears only when the 5011 handler receives
// it.
void QVInteractionDataMgr::SendBubblingEmoticon(const std::string& str) {
  protocol::BubblingCS cmd;
  cmd.bubblingStr = str;
  HttpMgr::HttpCmdRequest(E_BUBBLING_EMOTICON_5011, cmd);
}

void QVInteractionDataMgr::SendGetRingListMessage(int32_t page) {
  protocol::RingListInfoCS cmd;
  cmd.page = page;
  HttpMgr::HttpCmdWaitingRequest(E_GET_RING_LIST_INFO_5250, cmd);
}

void QVInteractionDataMgr::SendCreateArenaMessage(int32_t minLevel, int32_t maxLevel, const std::string& password,
                                                  const std::string& roomName) {
  protocol::SetupRingCS cmd;
  cmd.levelLimitMin = minLevel;
  cmd.levelLimitMax = maxLevel;
  cmd.password = password;
  cmd.ringName = roomName;
  HttpMgr::HttpCmdWaitingRequest(E_CREATE_RING_5252, cmd);
}

void QVInteractionDataMgr::SendEnterArenaMessage(int32_t ringId, const std::string& passWord) {
  protocol::ChallengeRingCS cmd;
  cmd.ringId = ringId;
  // An empty password is left off the wire.
  if (passWord.empty())
    cmd.password.reset();
  else
    cmd.password = passWord;
  HttpMgr::HttpCmdWaitingRequest(E_CHALLENGE_RING_5254, cmd);
}

void QVInteractionDataMgr::SendQuickJoinMessage() {
  HttpMgr::HttpCmdWaitingRequest(E_QUICK_ENTER_RING_5255, protocol::QuickJoinRingCS{});
}

void QVInteractionDataMgr::SendSearchRingMessage(int32_t ringId) {
  protocol::SearchRingCS cmd;
  cmd.ringId = ringId;
  HttpMgr::HttpCmdWaitingRequest(E_SRARCH_RING_5256, cmd);
}

void QVInteractionDataMgr::SendQuitRingMessage() { HttpMgr::HttpCmdRequest(E_QUIT_RING_5253, int32_t{0}); }

// ---- invitations ----

bool QVInteractionDataMgr::IsAttacker(int32_t id) { return id == QVPlayer::sharedInstance()->GetId(); }

// For player 7, an invitation from 7 to 9 and one from 9 to 7 both give 9.
int32_t QVInteractionDataMgr::OtherParty(const protocol::FriendFightMsg& fight) {
  return IsAttacker(fight.attackeId) ? fight.defendId : fight.attackeId;
}

// The pointer goes into the vector, so it must not be kept across a new invitation or ClearData.
const protocol::FriendFightMsg* QVInteractionDataMgr::Find(int32_t indexId) const {
  for (const auto& [id, fight] : m_FriendFightDict)
    if (id == indexId) return &fight;
  return nullptr;
}

// Returns how many invitations wait for an answer, not just whether there are any.
int QVInteractionDataMgr::HaveNewInvite() const {
  return static_cast<int>(std::count_if(m_FriendFightDict.begin(), m_FriendFightDict.end(),
                                        [](const auto& e) { return e.second.status == WaittingReply; }));
}

void QVInteractionDataMgr::CheckNewInvite() const {
  // Sends the total still waiting, not the number newly arrived, and stays silent at zero.
  if (const int n = HaveNewInvite(); n > 0) events::Messenger::Broadcast<int>(QVMacro::CST_HAVE_NEW_INVITE, n);
}

void QVInteractionDataMgr::HandleOverTime() { QVUIWindowMgr::CloseWindow(kRingPvpWindow); }

// Splits on who sent the invitation. Those from others are stored and broadcast; the player's own
// never enter the store, so they do not count in HaveNewInvite.
void QVInteractionDataMgr::AddOrReplaceFight(const protocol::FriendFightMsg& fight) {
  if (!IsAttacker(fight.attackeId)) {
    auto stored = std::find_if(m_FriendFightDict.begin(), m_FriendFightDict.end(),
                               [&](const auto& e) { return e.first == fight.indexId; });
    if (stored != m_FriendFightDict.end()) {
      // Overwriting in place keeps the invitation's position by first arrival.
      stored->second = fight;
      // A room needs the opponent's record: EnterBattle without pvpInfo only updates the stored
      // fight and leaves the window open.
      if (fight.status == EnterBattle && fight.pvpInfo) {
        QVPvpScreens::Get().OpenPrivatePvpRoom(fight);
        QVUIWindowMgr::CloseWindow(kFriendFightWindow);
      }
    } else {
      // Stored before CheckNewInvite runs, so that the count it sends includes this one.
      m_FriendFightDict.emplace_back(fight.indexId, fight);
      CheckNewInvite();
    }
    // Comes after the store is updated, so a listener that calls Find sees the new status.
    events::Messenger::Broadcast<protocol::FriendFightMsg>(QVMacro::CST_FRIEND_FIGHT_UPDATE, fight);
    return;
  }
  switch (fight.status) {
    case WaittingReply:
      // A repeated waiting status keeps the dialog already open, and its count-down with it.
      if (!QVFriendFightWaittingWindow::m_self) QVFriendFightWaittingWindow::_Create(fight);
      return;
    case Refuse:
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("INVITE_REFUSE_TIPS"));
      break;
    case Busy:
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("INVITE_BUSY_TIPS"));
      break;
    case EnterBattle:
      if (fight.pvpInfo) QVPvpScreens::Get().OpenPrivatePvpRoom(fight);
      break;
    // Any other status leaves the dialog and isRequest as they are; only the cases that break
    // reach the clean-up below.
    default:
      return;
  }
  if (QVFriendFightWaittingWindow* dialog = QVFriendFightWaittingWindow::m_self) dialog->HideWaittingWindow();
  isRequest = false;
}

// ---- timer ----

void FriendFightInfo::Init(const protocol::FriendFightStatusSC& fight) {
  friendFightStatus = fight;
  m_timer = 60;
  StartCoroutine("Countdown", Countdown());
}

// Starts no routine: a running Countdown reads m_timer on each pass and so goes on from 60. Init
// must have come first.
void FriendFightInfo::AddOrReplaceInfo(const protocol::FriendFightStatusSC& fight) {
  friendFightStatus = fight;
  m_timer = 60;
}

// Counts down before it waits, so the timer reads 59 during the first second and 0 during the
// sixtieth, and the time-out follows after sixty waits.
engine::Routine FriendFightInfo::Countdown() {
  while (m_timer > 0) {
    --m_timer;
    co_await engine::WaitForSeconds(1.0f);
  }
  HandleTimeOver();
}

void FriendFightInfo::HandleTimeOver() {
  StopCoroutine("Countdown");
  set_enabled(false);
}
