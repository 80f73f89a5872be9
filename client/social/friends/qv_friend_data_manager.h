#pragma once
// The friend requests other players sent to this player and that wait for an
// answer, filled only by the server's pushes (5204 the whole list, 5210 one
// request), and the social red dot ("scoalkey", pushed as 5213) with the
// component that shows it on a button. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/engine/game_object.h"

class QVFriendDataManager {
 public:
  static QVFriendDataManager* GetInstance();
  // The routes of 5204, 5210 and 5213 on the global reply handler.
  static void InstallReplyRoutes();
  static void UninstallReplyRoutes();
  static void ResetForTests();

  // Removes every pending request of the player.
  void RemoveWaitReceiveFriendList(int32_t playerId);
  bool IsFriendBtnRedPoint() const { return !m_waitReceiveFriendList.empty(); }
  // Merges the held request: in place of the sender's first entry, else at the end.
  void AddMidWayReceiveFriend();
  // The city's friend-button dot, only while the city screen stands and
  // neither it nor the fold button's dot is shown.
  void AddFriendBtnRedPoint();

  // Replace (5204): the pushed list, whole.
  void SetWaitReceiveFriendList(std::vector<protocol::FriendMsg> list) { m_waitReceiveFriendList = std::move(list); }
  // One pushed request (5210): held, merged, then the city's dot.
  void ReceiveFriendRequest(protocol::FriendMsg msg);
  // The social flag (5213): stored, then announced.
  static void SetSocialRedPoint(int32_t pushState);

  std::vector<protocol::FriendMsg> m_waitReceiveFriendList;
  std::optional<protocol::FriendMsg> m_midwayReceiveFriend;
};

// Shows its red dot while the stored social flag is not 0, following the
// flag's announcements.
class QVFriendRedPoint : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFriendRedPoint)
  void HandleRedPointShow(int32_t value);
  engine::Handle<engine::GameObject> m_redPoint;

 protected:
  void Start() override;
  void OnDestroy() override;
};
