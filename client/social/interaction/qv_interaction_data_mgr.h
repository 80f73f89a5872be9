#pragma once
// Player-to-player interaction outside battle: the friend-fight invitations
// this player received (by invitation id, in order of first arrival), the
// invite shield, the one outstanding invitation from the map, and every
// friend-fight, ring, profile and emoticon request. Status pushes (5231)
// become dialogs, toasts and window updates. Listens from InitData until
// ClearData. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"

class QVInteractionDataMgr {
 public:
  enum ReplyType : uint32_t {
    WaittingReply = 0,
    Refuse = 1,
    Accept = 2,
    Cancel = 4,
    Busy = 5,
    EnterBattle = 6,
    Ready = 7,
    CancelReady = 8,
    QuitFight = 9,
  };
  // Invitations in order of first arrival; replaced in place by id.
  using FightList = std::vector<std::pair<int32_t, protocol::FriendFightMsg>>;

  static QVInteractionDataMgr* SharedInstance();
  static void ResetForTests();

  void InitData(bool _shieldInvite, bool _shieldRig);
  void ClearData();

  static void SendFriendFightMessage(int32_t targetId);
  static void SendFriendFightReplyMessage(int32_t indexId, int32_t targetId, ReplyType replyType);
  static void SendShieldInviteMessage(bool isShield);
  // A server id of 0 is the one logged into.
  static void SendSeeTargetInfoMessage(int32_t targetId, int32_t gymId, int32_t serverId);
  static void SendApplyFriendMessage(int32_t friendId);
  static void SendBubblingEmoticon(const std::string& str);
  static void SendGetRingListMessage(int32_t page);
  static void SendCreateArenaMessage(int32_t minLevel, int32_t maxLevel, const std::string& password,
                                     const std::string& roomName);
  static void SendEnterArenaMessage(int32_t ringId, const std::string& passWord);
  static void SendQuickJoinMessage();
  static void SendSearchRingMessage(int32_t ringId);
  static void SendQuitRingMessage();

  void AddOrReplaceFight(const protocol::FriendFightMsg& fight);
  static bool IsAttacker(int32_t id);
  // The other party of an invitation, as this player sees it.
  static int32_t OtherParty(const protocol::FriendFightMsg& fight);
  int HaveNewInvite() const;
  void CheckNewInvite() const;
  void HandleOverTime();

  const FightList& friendFightDict() const { return m_FriendFightDict; }
  const protocol::FriendFightMsg* Find(int32_t indexId) const;
  bool listening() const { return m_replies.Listening(); }

  static inline bool isRequest = false;
  bool shieldInvite = true;

 private:
  FightList m_FriendFightDict;
  // The shield value the last 5233 replaced, restored when the server refuses.
  std::vector<bool> m_shieldBefore;
  QVReplyTable m_replies{"QVInteractionDataMgr"};
};

// A sixty-second timer for one status push; nothing in the invitation flow
// depends on it.
class FriendFightInfo : public engine::Component {
 public:
  ENGINE_CLONEABLE(FriendFightInfo)
  void Init(const protocol::FriendFightStatusSC& fight);
  void AddOrReplaceInfo(const protocol::FriendFightStatusSC& fight);
  void HandleTimeOver();
  int32_t timer() const { return m_timer; }
  protocol::FriendFightStatusSC friendFightStatus;

 private:
  engine::Routine Countdown();
  int32_t m_timer = 0;
};
