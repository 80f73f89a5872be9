#pragma once
// What the rest of the client knows about the current login, kept in
// process-wide fields of the login window: the account the account server
// accepted, the server list, the chosen game server and a few flags of the
// login scene. They outlive every visit of the login scene. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generated/protocol/messages.h"

// The label that shows the chosen server: its text and, when a state gives
// one, its colour (red, green, blue of 255).
struct QVServerNameLabel {
  std::string text;
  std::optional<std::array<uint8_t, 3>> color;
};

class QVLoginWindow {
 public:
  static constexpr int32_t CST_REVIEW_SERVER_ID = 10000;

  static int64_t accountId;
  static std::string accountName;
  static std::string serverName;
  static std::vector<protocol::ServerItem> m_staServerList;
  static std::optional<protocol::ServerItem> m_currSelectedServerInfo;
  static int32_t m_preSrvId;
  static bool m_createPlayer;
  static bool m_staIsFirstLogin;
  static bool m_staIsInCreatePlayerPanel;
  static bool m_staIsOldAccount;
  // Set when the won first battle brings the player back to the login window.
  static inline bool m_staIsBackFromFirstBattle = false;

  // The name of the first listed server with that id; empty when none.
  static std::string GetSeverNameById(int32_t srvId);
  // Chooses `server` (always with needRewrite; otherwise only when none is
  // chosen or it is a refreshed copy of the chosen one) and shows the chosen
  // server's name and localised state on the label, if one is given.
  static void SetServerName(QVServerNameLabel* label, const protocol::ServerItem& server, bool needRewrite);


  // Back to the values at process start.
  static void ResetLoginState();
};
