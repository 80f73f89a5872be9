#pragma once
// The login scene's server chooser on the button panel: the sections of the
// last server list, the servers of one section, up to two recommended
// servers and, when the account has roles, the list of those roles. Choosing
// a server makes it the game server of the next game login. It sends no
// request of its own; the login window refreshes its lists. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

// Server states of ServerItem.state.
enum class ServerState { E_NORMAL = 1, E_MAINTAINING = 2, E_BUSY = 3, E_HOT = 4, E_MAX = 5 };

class qvServerSelect : public engine::Component {
 public:
  static constexpr const char* kWindowAsset = "Windows/QVServerSelect";
  static constexpr const char* kSectionAsset = "Windows/QVServerSelectListSub";
  static constexpr const char* kServerAsset = "Windows/QVServerSelectSub";
  static constexpr const char* kRoleAsset = "Windows/QVServerSelectAgeSub";
  static constexpr const char* kScrollAsset = "Windows/QVScrollViewVertical";

  // The live instance (one, on the login window's button panel), or null.
  static qvServerSelect* m_self;

  std::vector<protocol::ServerItem> m_QVServerSelectData;
  std::vector<protocol::ServerSection> m_QVServerData;
  std::map<int, engine::Handle<engine::GameObject>> m_DicServerSelect_1;
  std::map<int, engine::Handle<engine::GameObject>> m_DicServerSelect_2;
  std::string m_DengRuServer;

  // Opens the window: shows the one built before, else builds it.
  void InitDateHttp();
  void OnClickServerSelectList(engine::GameObject* entry);
  void OnClickServerSubBtn(engine::GameObject* entry);
  void OnClickCloseServer();

  // In review mode only the review server; otherwise all others.
  static bool IsVisible(const protocol::ServerItem& server);
  // The sprite of a server state; empty for a state that keeps the entry's own.
  static std::string StateIcon(int32_t state);

  engine::GameObject* window() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetServerSelect();
  void SetServerSclectShow(int32_t section);
  void SetPlayShow();
  engine::GameObject* NewScrollList(engine::Vector3 position);
  void FillServerEntry(engine::GameObject* entry, const protocol::ServerItem& server);
  // A refused server login: its error text as a popup.
  static void OnServerSelectResp(const QVReplyTable::Frame& refused);
  QVReplyTable m_replies{"qvServerSelect"};
  void DestroyWindow();
};
