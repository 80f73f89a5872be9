/*
 * Keeps the login's chat lists and the red marks for unread private and guild messages. A decoded
 * 5001 frame goes to UpdateChattingMsgList, which appends each channel's messages and trims the
 * list. News in the private or guild channel then goes to the chat window if it is open, or else
 * sets a flag here that drives the city dot.
 */
#include "client/social/chat/qv_chatting_data_mgr.h"

#include "client/core/qv_map_view.h"
#include "client/core/qv_reply_routes.h"
#include "client/core/qv_screens.h"
#include "client/social/chat/qv_chat_panel.h"

namespace {

// Returns a reference, so SharedInstance and Release read and change the same pointer.
QVChattingDataMgr*& Self() {
  static QVChattingDataMgr* self = nullptr;
  return self;
}

// Drops the oldest entries: with 34 messages the first 4 go and the newest 30 stay. The size test
// also keeps end() - 30 from reaching before the start of a short list.
void CapFront(QVChattingDataMgr::ChatList& list) {
  if (list.size() > QVChattingDataMgr::CST_MAX_CHATTING_COUNT)
    list.erase(list.begin(), list.end() - QVChattingDataMgr::CST_MAX_CHATTING_COUNT);
}

}  // namespace

QVChattingDataMgr* QVChattingDataMgr::SharedInstance() {
  if (!Self()) Self() = new QVChattingDataMgr();
  return Self();
}

void QVChattingDataMgr::Release() {
  if (!Self()) return;
  // The window's references would dangle if the delete came first.
  if (QVChatPanel* panel = QVChatPanel::GetInstance()) panel->ForgetStoreLists();
  delete Self();
  Self() = nullptr;
}

namespace {
// Its address is the key that ties the routes to their owner; the value plays no part.
const char kRouteOwner = 0;  // the store's reply routes
}  // namespace

void QVChattingDataMgr::UninstallReplyRoutes() { QVReplyRoutes::RemoveOwner(&kRouteOwner); }

void QVChattingDataMgr::InstallReplyRoutes() {
  // The store is looked up when a frame arrives, so the route outlives a Release and fills the new
  // store. A frame that fails to decode changes nothing.
  QVReplyRoutes::Add(5001, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::GetChatSC reply;
    if (QVReplyRoutes::Decode(frame, reply, "QVChattingDataMgr", "chat frame"))
      SharedInstance()->UpdateChattingMsgList(reply);
  });
}

void QVChattingDataMgr::MergeChannel(ChatList& list, const std::vector<protocol::ChatMsg>& fresh,
                                     uint64_t prevChatTime, ChattingType type) {
  // An empty channel must leave here, since back() needs at least one message.
  if (fresh.empty()) return;
  list.insert(list.end(), fresh.begin(), fresh.end());
  // Only the reply's last message counts, as unsigned milliseconds.
  if (fresh.back().chatTime > prevChatTime) {
    if (QVChatPanel* panel = QVChatPanel::GetInstance()) panel->RedPointDo(type);
    else RedPointDo(type, true);
  }
  CapFront(list);
}

// World messages raise no red mark, but each one is also handed to the map view. That loop runs
// over the reply, not the trimmed list: 40 new lines store 30 and pass on 40.
void QVChattingDataMgr::UpdateChattingMsgList(const protocol::GetChatSC& reply) {
  if (!reply.worldChatList.empty()) {
    m_worldChattingList.insert(m_worldChattingList.end(), reply.worldChatList.begin(), reply.worldChatList.end());
    CapFront(m_worldChattingList);
    for (const protocol::ChatMsg& line : reply.worldChatList)
      QVMapView::Get().ShowPlayerDialog(line.sendID, line.chatStr.value_or(""), line.chatTime);
  }
  MergeChannel(m_privateChattingList, reply.playerChatList, reply.prevChatTime, E_PRIVATE);
  MergeChannel(m_guildChattingList, reply.guidChatList, reply.prevChatTime, E_GUILD);
}

void QVChattingDataMgr::UpdateChattingMsgList(const protocol::ChatMsg& msg, ChattingType type) {
  ChatList& list = type == E_WORLD ? m_worldChattingList : type == E_PRIVATE ? m_privateChattingList : m_guildChattingList;
  list.push_back(msg);
  CapFront(list);
}

// World is ignored. Without the city screen only the flag changes, and the dot follows at a later
// IsRedShow.
void QVChattingDataMgr::RedPointDo(ChattingType type, bool on) {
  if (type == E_GUILD) IsGuildChatHaveRed = on;
  else if (type == E_PRIVATE) IsPrivateChatHaveRed = on;
  if (QVScreens::Get().CityScreenDots().screen) IsRedShow();
}

// Both channels share one dot, so clearing the private flag leaves it on while the guild flag is
// set.
void QVChattingDataMgr::IsRedShow() {
  using Change = QVScreens::CityDotChange;
  QVScreens::Get().ChangeCityDot(IsPrivateChatHaveRed || IsGuildChatHaveRed ? Change::ChatOn : Change::ChatOff);
}
