#pragma once
// The chat messages of the current login: world, private and guild lists of
// at most 30 each, oldest first, fed by every successful chat frame (5001)
// whatever request it came back with, and by the chat window's own
// accepted messages. The store hands out its own list objects, which live
// as long as the store; the chat window keeps references to them while it
// is open and releases them before the store goes. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

class QVChattingDataMgr {
 public:
  enum ChattingType { E_WORLD = 0, E_PRIVATE = 1, E_GUILD = 2 };
  static constexpr size_t CST_MAX_CHATTING_COUNT = 30;
  using ChatList = std::vector<protocol::ChatMsg>;

  static QVChattingDataMgr* SharedInstance();
  // Forgets the store; the next SharedInstance makes a new, empty one. The
  // open chat window lets go of the old lists first.
  static void Release();
  // The chat frame's route (5001 success).
  static void InstallReplyRoutes();
  static void UninstallReplyRoutes();

  void UpdateChattingMsgList(const protocol::GetChatSC& reply);
  void UpdateChattingMsgList(const protocol::ChatMsg& msg, ChattingType type);

  ChatList& GetWorldChattingList() { return m_worldChattingList; }
  ChatList& GetPrivateChattingList() { return m_privateChattingList; }
  ChatList& GetGuildChattingList() { return m_guildChattingList; }

  void RedPointDo(ChattingType type, bool on);
  void IsRedShow();

  bool IsShowChatState = true;
  bool IsPrivateChatHaveRed = false;
  bool IsGuildChatHaveRed = false;
  // The trainer of the creature link tapped last, named on the creature the
  // next look reply shows.
  std::string showName;

 private:
  QVChattingDataMgr() = default;
  void MergeChannel(ChatList& list, const std::vector<protocol::ChatMsg>& fresh, uint64_t prevChatTime,
                    ChattingType type);

  ChatList m_worldChattingList;
  ChatList m_privateChattingList;
  ChatList m_guildChattingList;
};
