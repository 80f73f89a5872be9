/*
 * Keeps the pending friend requests in one lazily made store and feeds it from three reply routes.
 * The list push replaces the list, while a single push is held, merged by sender and followed by
 * an attempt to light the city's dot. The social flag takes another path: it is written to the
 * settings and then broadcast, and QVFriendRedPoint reads the first at its start and follows the
 * second.
 */
#include "client/social/friends/qv_friend_data_manager.h"

#include <algorithm>

#include "client/core/qv_macro.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_screens.h"
#include "client/core/qv_stored_settings.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"

namespace {
// An optional inside a function is built on first use and can be emptied again by ResetForTests.
// Pointers from GetInstance must not be used across that reset.
std::optional<QVFriendDataManager>& Store() {
  static std::optional<QVFriendDataManager> store;
  return store;
}
}  // namespace

QVFriendDataManager* QVFriendDataManager::GetInstance() {
  if (!Store()) Store().emplace();
  return &*Store();
}

void QVFriendDataManager::ResetForTests() { Store().reset(); }

namespace {
// Only the address matters: it is the key under which the routes are added and later removed
// together.
const char kRouteOwner = 0;  // the store's reply routes
}  // namespace

void QVFriendDataManager::UninstallReplyRoutes() { QVReplyRoutes::RemoveOwner(&kRouteOwner); }

void QVFriendDataManager::InstallReplyRoutes() {
  QVReplyRoutes::Add(5204, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::GetFriendMsgSC msg;
    if (QVReplyRoutes::Decode(frame, msg, "QVFriendDataManager", "friend request list"))
      GetInstance()->SetWaitReceiveFriendList(std::move(msg.msgList));
  });
  QVReplyRoutes::Add(5210, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::RecvFriendMsgSC msg;
    if (!QVReplyRoutes::Decode(frame, msg, "QVFriendDataManager", "friend request")) return;
    // The request is optional in the message, so it is checked before it is dereferenced below.
    if (!msg.friendMsg) {
      engine::Debug::LogWarning("QVFriendDataManager: a friend request push without its request; skipped");
      return;
    }
    GetInstance()->ReceiveFriendRequest(std::move(*msg.friendMsg));
  });
  QVReplyRoutes::Add(5213, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::FriendPush msg;
    if (QVReplyRoutes::Decode(frame, msg, "QVFriendDataManager", "social red dot"))
      SetSocialRedPoint(msg.pushState);
  });
}

void QVFriendDataManager::RemoveWaitReceiveFriendList(int32_t playerId) {
  std::erase_if(m_waitReceiveFriendList,
                [playerId](const protocol::FriendMsg& m) { return m.friendId == playerId; });
}

void QVFriendDataManager::AddMidWayReceiveFriend() {
  if (!m_midwayReceiveFriend) return;
  // The held request is moved out and its slot cleared first, so a second call finds nothing to
  // merge. With pending senders 7 and 9, a new request from 9 replaces the second entry, and one
  // from 12 becomes the third.
  protocol::FriendMsg held = std::move(*m_midwayReceiveFriend);
  m_midwayReceiveFriend.reset();
  auto same = std::find_if(m_waitReceiveFriendList.begin(), m_waitReceiveFriendList.end(),
                           [&](const protocol::FriendMsg& m) { return m.friendId == held.friendId; });
  if (same != m_waitReceiveFriendList.end())
    *same = std::move(held);
  else
    m_waitReceiveFriendList.push_back(std::move(held));
}

void QVFriendDataManager::ReceiveFriendRequest(protocol::FriendMsg msg) {
  m_midwayReceiveFriend = std::move(msg);
  AddMidWayReceiveFriend();
  AddFriendBtnRedPoint();
}

void QVFriendDataManager::AddFriendBtnRedPoint() {
  if (m_waitReceiveFriendList.empty()) return;
  QVScreens& screens = QVScreens::Get();
  const QVScreens::CityDots dots = screens.CityScreenDots();
  if (!dots.screen || dots.friendDot || dots.foldDot) return;
  screens.ChangeCityDot(QVScreens::CityDotChange::FriendRemind);
}

void QVFriendDataManager::SetSocialRedPoint(int32_t pushState) {
  // Stored before it is announced, so a dot that starts later reads the same value that the
  // present listeners receive.
  engine::SettingsStore::Shared().SetInt(QVPerferKeys::SocalKeyRedPoint, pushState);
  events::Messenger::Broadcast<int>(QVMacro::SOCIAL_RED_POINT, pushState);
}

void QVFriendRedPoint::Start() {
  // Announcements cover changes only, so the value already stored is applied once by hand on the
  // next line.
  events::Messenger::AddListener<int>(QVMacro::SOCIAL_RED_POINT, this, [this](int v) { HandleRedPointShow(v); });
  HandleRedPointShow(engine::SettingsStore::Shared().GetInt(QVPerferKeys::SocalKeyRedPoint));
}

// The listener captures this component and must not outlive it.
void QVFriendRedPoint::OnDestroy() { events::Messenger::RemoveListener<int>(QVMacro::SOCIAL_RED_POINT, this); }

void QVFriendRedPoint::HandleRedPointShow(int32_t value) {
  if (m_redPoint) m_redPoint->SetActive(value != 0);
}
