#pragma once
// The login scene's controller: account login (typed or registered), the
// chosen game server, the version check, the game login and, for a new
// player, the trainer creation and the starter choice. Replies arrive through
// CST_NETWORK_CMD from the HTTP manager. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "client/net/qv_protocol.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace testkit {
class DevServer;
}

class QVLoginScene : public engine::Component {
 public:
  static constexpr const char* kAsset = "Windows/LoginWindow";
  static constexpr int32_t kFirstBattleInstanceId = 110109999;

  // The fixed first battle that follows the starter choice: the battle entry
  // subscribes here.
  struct FirstBattle {
    int32_t instanceId = kFirstBattleInstanceId;
    int32_t type = 9;
    std::string map = "map_08_01";
  };
  static std::function<void(const FirstBattle&)> onFirstBattle;
  // Opening a URL in the system browser (the update link).
  static std::function<void(const std::string& url)> openUrl;
  // Quitting the application (account error -9999).
  static std::function<void()> quitApplication;

  // Where the account server is, the channel name and the game version.
  std::string loginUrl;
  std::string channel;
  std::string gameVersion = "1.0.0";
  // Starter slot -> card id.
  std::map<int32_t, int32_t> starters{{1, 120001}, {2, 120002}, {3, 120003}};

  // Builds the window from its layout; false when the layout is missing.
  bool Open();
  engine::GameObject* window() const { return window_; }
  engine::GameObject* Find(const std::string& path) const;

  // Widget handlers.
  void LoginPanelConfirm();
  void RegisterConfirmBtnEvent();
  void StartGame();
  void OnClickMakeOKBtn();
  void OnClickSelectPetBtn(const std::string& button);
  void PlayerCPanelConfirm();

  int32_t gender() const { return m_PlayerGender; }
  int32_t chosenCard() const { return m_PlayerCardId; }

  // Width of a name: code units below 128 count 1, above 127 count 2.
  static int NameWidth(const std::string& utf8);

  void OnDestroy() override;

 private:
  void NetworkProc(QVNetworkProtocol::QVProtocol::RspMsgCntx rsp);
  void OnAccountLogin(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
  void OnGameLogin(const protocol::LoginSC& sc);
  void OnVersion(const protocol::VersionWSC& v);
  void PreLoginGameServer();
  void SendAccountLogin(const std::string& account, const std::string& password);
  void UpdateGameServerItemList(const std::vector<protocol::ServerItem>& list, int32_t prevSrvId);
  void ShowPlayerCPanel();
  void SetSelectPet();
  void Show(const std::string& path, bool on);
  std::string InputText(const std::string& path) const;
  void Bind(const std::string& path, std::function<void()> fn);
  void StartFirstBattle();

  engine::GameObject* window_ = nullptr;
  bool listening_ = false;
  bool isRegister = false;
  std::string m_PreserveText;
  bool m_bIsPreserve = false;
  int32_t m_PlayerGender = 1;
  int32_t m_PlayerCardId = 0;
  int32_t OpenStyle = 0;
  bool awaitingStarter_ = false;
  std::string loginCode_;  // the account server's code for the game login
};

// Drives the login scene by taps against the dev server as a new player
// would, printing what the screen shows; 0 once the first battle is handed
// over, else non-zero after saying what did not happen.
int RunLoginDemo(testkit::DevServer& server);
