#pragma once
// The login scene's controller: the unpack of the packaged resources on the
// first start of a game version, the config load, the account login (typed,
// registered, quick play, quick registration, or after the channel SDK's own
// login), the server list and its 30 s refresh, the version check and the
// resource download, the game login and, for a new player, the trainer
// creation and the starter choice. Replies arrive through CST_NETWORK_CMD
// from the HTTP manager. Main thread only.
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
#include "platform/engine/routine.h"
#include "platform/uikit/ui_types.h"

// Values the build fixes for the login scene.
struct QVLoginSettings {
  // The password every quick-registered account receives (six digits).
  std::string quickRegPassword = "123456";
  // The two hero models of the trainer creation outside review mode.
  std::string boyModelName = "VX_Hero_Male_001";
  std::string girlModelName = "VX_Hero_Female_001";
};

// The fixed first battle that follows the starter choice.
struct QVFirstBattleStart {
  static constexpr int32_t kInstanceId = 110109999;
  int32_t instanceId = kInstanceId;
  int32_t type = 9;
  std::string map = "map_08_01";
  int32_t starterCardId = 0;  // the starter just chosen
};

class QVLoginScene : public engine::Component {
 public:
  static constexpr const char* kAsset = "Windows/LoginWindow";
  static constexpr int32_t kFirstBattleInstanceId = QVFirstBattleStart::kInstanceId;
  static constexpr float kServerListRefreshSeconds = 30;

  static QVLoginSettings& Settings();

  // Where the account server is, the channel name and the game version;
  // empty: the platform configuration's.
  std::string loginUrl;
  std::string channel;
  std::string gameVersion;

  // Builds the window from its layout and starts it (unpack or config load,
  // then the account login); false when the layout is missing.
  bool Open();
  engine::GameObject* window() const { return window_.Get(); }
  engine::GameObject* Find(const std::string& path) const;

  // Widget handlers.
  void LoginPanelConfirm();
  void LoginQuickPlay();
  void OnQuickRegisterEvent();
  // The register panel in place of the login panel, and back (its inputs
  // emptied).
  void EnterRegisterPanel();
  void RegisterBackBtnEvent();
  void RegisterConfirmBtnEvent();
  void StartGame();
  void OnClickServerBtn();
  void OnClickMakeOKBtn();
  void OnClickBoyBtn();
  void OnClickGirlBtn();
  void OnClickSelectPetBtn(const std::string& button);
  void PlayerCPanelConfirm();
  // A random trainer name into the name input (also on opening each panel).
  void RandPlayerName();
  // Back from the creation panel to the start panel.
  void PlayerCPanelBack();
  // The opening a new trainer sees before the creation: the professor's
  // speech, the throw, the mascot, the fade to the creation stage.
  void SetOpenAnimationUI();
  // A tap on the speech: completes the line being typed, else the next line.
  void OnClickTakeButton();
  // A drag on the starter turns it about its vertical axis.
  void OnClickMakeDrag(uikit::Vector2 delta);

  // Operations the scene's controls may use.
  void SdkLoginEvent();
  void SdkLogoutEvent();
  // The SDK's logout ended: the account login starts again.
  void Logout3rdPartySucc();
  // The background picture on or off.
  void ActiveLoginBg(bool on);
  // The button panel in place of the login panel.
  void LoginPanelBack();
  void LoginAccountProc();
  void ProcessNotice();

  int32_t gender() const { return m_PlayerGender; }
  int32_t chosenCard() const { return m_PlayerCardId; }
  const std::string& modelName() const { return m_Modename; }
  bool isQuickPlay() const { return isQuickPlay_; }

  // Width of a name: code units below 128 count 1, above 127 count 2.
  static int NameWidth(const std::string& utf8);
  // UTF-16 code units of the text above 127, and below 128.
  static int GetHanNumFromString(const std::string& utf8);
  static int GetABCNumFromString(const std::string& utf8);
  // The index of the speech line; the open starter slot (0 for none); the
  // starters' models by slot.
  int32_t taskNum() const { return m_TaskNum; }
  int32_t openSlot() const { return OpenStyle; }
  engine::GameObject* shownStarter() const;

  void OnDestroy() override;

 private:
  // Empties what a previous session left in the shared stores.
  void ReleaseAllPbData();
  void BeginScene();
  void ResourcesReady();
  void UnzipInnerResFinished();
  void ShowAccountPanels();
  void RegMsgCallback();
  void StartConfigLoad();
  void OpenLoginPanel();
  void Login3rdPartySucc();
  void LoginLoginServerReq();
  void DoQuickReg();
  void RefreshGameServerList();
  void UpdateResFinished();
  void DeclareReplies();
  void OnAccountLogin(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
  void OnAccountLoginError(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp);
  void OnGameLogin(const protocol::LoginSC& sc);
  // Sends the version check of the game and resource versions.
  void CheckVersionAndRes();
  void OnVersion(const protocol::VersionWSC& v);
  // The new game version's page in the system browser.
  static void OpenUpdateGameUrl(const std::string& url);
  void PreLoginGameServer();
  // The game-server login to the chosen server, whose URL becomes the
  // request URL.
  void LoginGameServerReq();
  // Fake-model mode only: the managers put their fake names and models in place.
  void ChangeToFake();
  void UpdateGameServerItemList(const std::vector<protocol::ServerItem>& list,
                                const std::vector<protocol::ServerSection>& sections, int32_t prevSrvId);
  void ShowPlayerCPanel();
  void SetSelectPet();
  void SetPetData(int32_t slot);
  void MakePet();
  void ChooseHeroModels();
  // Opening and creation steps; each restart stops the running one first.
  void Restart(const char* name, engine::Routine routine);
  engine::Routine AnimationTake();
  engine::Routine AnimationTake1();
  engine::Routine AnimationTake3();
  engine::Routine AnimationTake4();
  engine::Routine BrambloSpeak();
  engine::Routine ElfCenterRuning2();
  engine::Routine PetReveal();
  engine::Routine BackToIdle(engine::GameObject* model, std::string clip);
  void ShowSpeechLine();
  void SetMakePlay();
  void ShowCreationWidgets(bool creation);
  void PlayHero(bool boy);
  void PlaceMapObject(engine::GameObject* parent);
  engine::GameObject* Ball(int32_t slot) const;
  engine::GameObject* StageFind(const std::string& path) const;
  void Show(const std::string& path, bool on);
  void ShowCover();
  std::string InputText(const std::string& path) const;
  void SetInput(const std::string& path, const std::string& text);
  void Bind(const std::string& path, std::function<void()> fn);
  void StartFirstBattle();
  bool UseSdkAccounts() const;

  // The window outlives scene loads as an overlay; it goes with this scene.
  engine::Handle<engine::GameObject> window_;
  QVReplyTable m_replies{"QVLoginScene"};
  bool callbacksRegistered_ = false;
  bool isRegister = false;
  bool isQuickPlay_ = false;
  std::string m_PreserveText;
  protocol::LoginWSC m_currLoginInfo;
  protocol::VersionWSC m_currVersionInfo;
  int32_t m_PlayerGender = 1;
  std::string m_Modename;
  std::string m_boyModelName;
  std::string m_girlModelName;
  int32_t m_PlayerCardId = 0;
  int32_t OpenStyle = 0;
  int32_t m_TaskNum = 0;
  bool openingSeen_ = false;
  engine::Handle<engine::GameObject> professor_;
  engine::Handle<engine::GameObject> mascot_;
  engine::Handle<engine::GameObject> m_MakePlayerBoy;
  engine::Handle<engine::GameObject> m_MakePlayerGirl;
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicPet;
  std::map<int32_t, engine::Handle<engine::GameObject>> m_DicMap;
  bool awaitingStarter_ = false;
  std::string loginCode_;  // the account server's code for the game login
};
