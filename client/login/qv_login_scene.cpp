/*
 * Drives the login window from its creation to the game login. Open builds the overlay, resets the
 * shared login state and ends in BeginScene, which binds the buttons and either unpacks the
 * packaged resources first or goes straight on. Requests leave through HttpMgr, and their replies
 * come back by protocol number through the table that DeclareReplies fills. The account login
 * (10002) brings the login code and the server list, StartGame checks the version (16001), and the
 * game login (1001) follows, if need be after a resource download. The static fields of
 * QVLoginWindow carry the chosen server and the creation state between these steps.
 */
#include "client/login/qv_login_scene.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "client/config/creature_lookup.h"
#include "client/config/qv_config_load.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_name_random.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/app/qv_res_unpack.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_system_info.h"
#include "client/app/qv_update_panel.h"
#include "client/core/qv_window_services.h"
#include "client/login/qv_login_labels.h"
#include "client/login/qv_login_paths.h"
#include "client/login/qv_login_servers.h"
#include "client/login/qv_privacy_window.h"
#include "client/login/qv_server_select.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_ios_sdk_mgr.h"
#include "client/net/qv_login_request.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/net/qv_user_account.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_widget.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using Rsp = QVNetworkProtocol::QVProtocol::RspMsgCntx;
using uikit::Localization;
using namespace qvlogin;


namespace {

template <class T>
bool DecodeReply(const Rsp& rsp, T& out) {
  return QVNetworkProtocol::QVProtocol::PBDeserialize(out, rsp.cmd);
}

QVPlatformDataMgr& Platform() { return *QVPlatformDataMgr::SharedInstance(); }

bool OnPlatform(PlatformID id) { return Platform().GetID() == id; }

// The device and advertising fields every account-server request carries.
template <class Request>
void FillDeviceFields(Request& req) {
  // Being a template, this takes any request type with these seven fields. Version, platform and
  // locale differ between requests and stay with the caller.
  req.subPlatform = QVPlatformDataMgr::GetSubPlatform();
  req.games = QVPlatformDataMgr::GetOsName();
  req.adPlatform = Platform().GetAdPlatform();
  req.adSubPlatform = Platform().GetAdSubPlatform();
  req.adVersion = Platform().GetAdVersion();
  req.idfa = QVSdkMgr::GetIdfa();
  req.imei = QVSdkMgr::GetImei();
}


// The package's age-rating text (stored unscrambled) in the large one-button
// dialog; a missing text is logged and shows no empty dialog.
void ShowAgeTip(const char* file) {
  std::optional<std::string> text = QVFileUtils::ReadXmlFile(std::string_view(file), false);
  if (!text || text->empty()) {
    engine::Debug::LogError(std::string("QVLoginScene: no age-rating text in ") + file);
    return;
  }
  QVBigQueryWindow::ShowQueryWindow("", *text, Localization::Get("CONFIRM"), "", nullptr, nullptr, true);
}

}  // namespace

// A function-local static: built on first use and shared by every scene of the process, so the
// returned reference stays valid after a scene is gone.
QVLoginSettings& QVLoginScene::Settings() {
  static QVLoginSettings settings;
  return settings;
}

bool QVLoginScene::UseSdkAccounts() const { return Platform().IsUse3rdUserSystem(); }

// Returns true at once while a window exists, so a second call neither rebuilds nor rebinds
// anything; false means the overlay could not be created. The order counts: the reply table and
// the panels' components have to be in place before BeginScene, which may already send the account
// login.
bool QVLoginScene::Open() {
  if (window_) return true;
  // The opening's models and animations are built from the layout's kinds.
  QVModelUtils::EnsureComponentKinds();
  // An earlier Open has registered the kind already, hence the check.
  if (!engine::ComponentRegistry::IsRegistered("Animator")) engine::ComponentRegistry::Register<engine::Animator>("Animator");
  window_ = qvui::CreateOverlay(kAsset, {0, 0, 0});
  if (!window_) return false;
  // Values set before Open are kept; only empty ones are taken from the platform.
  if (loginUrl.empty()) loginUrl = Platform().GetLoginUrl();
  if (channel.empty()) channel = Platform().GetName();
  if (gameVersion.empty()) gameVersion = Platform().GetGameVersion();

  // At creation.
  QVLoginWindow::m_staIsOldAccount = false;
  QVLoginWindow::m_createPlayer = false;
  QVLoginWindow::m_staIsInCreatePlayerPanel = false;
  // With no server chosen, the first list that arrives settles on a default again (see
  // UpdateGameServerItemList).
  QVLoginWindow::m_currSelectedServerInfo.reset();
  // Everything starts hidden. ShowAccountPanels, the login steps and the replies later turn on
  // what is needed.
  Show(kLoginPanel, false);
  Show(kButtonPanel, false);
  Show(kSdkLoginBtn, false);
  Show(kRegisterPanel, false);
  Show(kCreatorPanel, false);
  for (const char* p : {kOpening, kStage, kSpeechPanel}) Show(p, false);
  QVWindowServices::Get().HideWaitingWindow();
  // The table is filled before it listens, so a reply cannot meet a missing entry.
  DeclareReplies();
  m_replies.Listen(this);
  if (Find("Camera/LoginPanel/QuickRegBtn")) Bind("Camera/LoginPanel/QuickRegBtn", [this] { OnQuickRegisterEvent(); });
  ReleaseAllPbData();
  // LoginLoginServerReq reads the account from these inputs, so the stored pair is put here rather
  // than passed along.
  SetInput("Camera/LoginPanel/AccountInput", QVUserAccount::SharedInstance()->GetAccountId());
  SetInput("Camera/LoginPanel/PasswordInput", QVUserAccount::SharedInstance()->GetPassword());
  // This one button stands for the whole block: in a layout without it the age buttons are not
  // touched either.
  if (Find("Camera/PrivacyPanel/PrivacyBtn")) {
    const bool privacy = Platform().ShowPrivacy();
    Show("Camera/PrivacyPanel/PrivacyBtn", privacy);
    Show("Camera/PrivacyPanel/PrivacyBtn2", privacy);
    Bind("Camera/PrivacyPanel/PrivacyBtn", [] { QVPrivacyWindow::Create(nullptr, 2); });
    Bind("Camera/PrivacyPanel/PrivacyBtn2", [] { QVPrivacyWindow::Create(nullptr, 1); });
    // The two age buttons exclude each other: AgeTip16Btn shows when this is true, AgeTipBtn when
    // it is false.
    const bool over16 = Platform().IsAgeTip16();
    if (Find("Camera/PrivacyPanel/AgeTip16Btn")) {
      Show("Camera/PrivacyPanel/AgeTip16Btn", over16);
      Bind("Camera/PrivacyPanel/AgeTip16Btn", [] { ShowAgeTip("/Xml/RC2/age_tip_text_16.rc2"); });
    }
    if (Find("Camera/PrivacyPanel/AgeTipBtn")) {
      Show("Camera/PrivacyPanel/AgeTipBtn", !over16);
      Bind("Camera/PrivacyPanel/AgeTipBtn", [] { ShowAgeTip("/Xml/RC2/age_tip_text.rc2"); });
    }
  }
  // Letterboxed like every other screen on phones that are not 16:9.
  if (engine::GameObject* cam = Find("Camera")) QVAppManager::SetCameraViewportRect(cam->GetComponent<engine::Camera>(), 0);
  if (engine::GameObject* stage = Find(kStage)) QVAppManager::SetCameraViewportRect(stage, true);
  ShowCover();
  QVFileUtils::ShowInnerPicture(Find("Camera/BgPanel/EmptyBgTexture"), Platform().GetInnerLoginBgName() + ".jpg", false);
  // Later steps reach the server picker through qvServerSelect::m_self and check it for null.
  if (auto* panel = Find(kButtonPanel)) panel->AddComponent<qvServerSelect>();
  // BeginScene fetches this component from the panel and uses it directly, so it has to be added
  // here first. A label or slider the layout lacks just leaves its pointer unset.
  if (auto* panel = Find(kUnzipPanel)) {
    auto* unzip = panel->AddComponent<QVUnzipInnerResource>();
    if (auto* go = panel->Find("PercentLabel")) unzip->mPercentLabel = go->GetComponent<uikit::UILabel>();
    if (auto* go = panel->Find("Slider")) unzip->mSlider = go->GetComponent<uikit::UIProgressBar>();
  }
  // OnVersion relies on this component in the same way once the server offers resource packages.
  if (auto* panel = Find(kUpdatePanel)) {
    auto* update = panel->AddComponent<QVUpdateResPanel>();
    if (auto* go = panel->Find("Slider")) update->m_slider = go->GetComponent<uikit::UIProgressBar>();
    if (auto* go = panel->Find("TipLabel")) update->m_tipLabel = go->GetComponent<uikit::UILabel>();
    if (auto* go = panel->Find("LengthLabel")) update->m_lengthLabel = go->GetComponent<uikit::UILabel>();
    if (auto* go = panel->Find("PercentLabel")) update->m_percentLabel = go->GetComponent<uikit::UILabel>();
  }
  BeginScene();
  return true;
}

// Drops what the last session left behind. The player's scene object and the external download
// data go in every case; the client-wide reset after them is skipped when the first battle returns
// here.
void QVLoginScene::ReleaseAllPbData() {
  if (engine::GameObject* self = engine::GameObject::FindInScene("SelfPlayer(Clone)")) engine::Destroy(self);
  QVExternalResDownloadDataMgr::Release();
  // The first battle returns here with the new player's data still needed.
  if (QVAppManager::m_staIsFirstBattle) return;
  QVClientEvents::RaiseSessionEnded();
  QVAppManager::m_staHadLogined = false;
  if (auto* run = engine::FindObjectOfType<QVUISystemRun>()) run->m_BackAttack_1 = 0;
  QVUISystem::Instance()->ResetData();
  QVAtlasResMgr::SharedInstance()->ReleaseAllGrayAtlases();
}

// Binds the buttons, then takes one of two ways in: ResourcesReady when nothing is to be unpacked,
// or the unpack panel, whose finish callback continues in UnzipInnerResFinished. Bind logs a
// missing widget, so the buttons looked up with Find first are those a layout may leave out
// without a log line.
void QVLoginScene::BeginScene() {
  // What the last session's windows loaded goes before the login builds its own.
  QVAppManager::ReleaseUnusedMem();
  events::Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CLOSE_ALL);
  Bind("Camera/LoginPanel/ConfirmBtn", [this] { LoginPanelConfirm(); });
  if (Find(kSdkLoginBtn)) Bind(kSdkLoginBtn, [this] { SdkLoginEvent(); });
  Bind("Camera/LoginPanel/QuickPlayBtn", [this] { LoginQuickPlay(); });
  Bind("Camera/LoginPanel/RegisterBtn", [this] { EnterRegisterPanel(); });
  Bind("Camera/RegisterPanel/ConfirmBtn", [this] { RegisterConfirmBtnEvent(); });
  Bind("Camera/RegisterPanel/BackBtn", [this] { RegisterBackBtnEvent(); });
  Bind("Camera/ButtonPanel/StartBtn", [this] { StartGame(); });
  Bind("Camera/PlayerCreatorPanel/Root/BoyBtn", [this] { OnClickBoyBtn(); });
  Bind("Camera/PlayerCreatorPanel/Root/GirlBtn", [this] { OnClickGirlBtn(); });
  Bind("Camera/PlayerCreatorPanel/Root/MakePlayButton", [this] { OnClickMakeOKBtn(); });
  Bind("Camera/PlayerCreatorPanel/Root/ConfirmButton", [this] { PlayerCPanelConfirm(); });
  Bind("Camera/PlayerCreatorPanel/Root/RandBtn", [this] { RandPlayerName(); });
  if (Find("Camera/PlayerCreatorPanel/Root/BackBtn"))
    Bind("Camera/PlayerCreatorPanel/Root/BackBtn", [this] { PlayerCPanelBack(); });
  if (auto* drag = Find("Camera/PlayerCreatorPanel/Root/SelectPet/PetDrag"))
    uikit::UIEventListener::Get(drag)->onDrag = [this](engine::GameObject*, uikit::Vector2 d) { OnClickMakeDrag(d); };
  // The handlers keep b by value. It points to a string literal, which lives as long as the
  // program, so it is still valid when a tap comes long after the loop.
  for (const char* b : {"Pet1", "Pet2", "Pet3"})
    Bind(std::string("Camera/PlayerCreatorPanel/Root/") + b, [this, b] { OnClickSelectPetBtn(b); });

  // The configuration belongs to the class and not to the panel's component, so it can be set
  // before the panel is looked up, and it is in place when the panel goes active.
  QVUnzipInnerResource::SetConfig({Platform().GetInnerResName(), Platform().GetInnerResEncKey(),
                                   Platform().GetInnerZipCount(), Platform().GetInnerZipFilePassword()});
  if (!QVUnzipInnerResource::NeedsUnzip(engine::SettingsStore::Shared(), gameVersion)) {
    ResourcesReady();
  } else if (auto* panel = Find(kUnzipPanel)) {
    // First start of this game version: nothing is requested until the
    // packaged resources are unpacked.
    engine::Debug::Log("login: unpacking the packaged resources of version " + gameVersion);
    // The cover stays hidden while unpacking; ShowCover brings it back afterwards, except in
    // review mode.
    ActiveLoginBg(false);
    Show(kButtonPanel, false);
    Show(kLoginPanel, false);
    QVAtlasResMgr::SharedInstance()->DeleteAllExternalAtlases();
    // Set before the panel goes active, so the unpacking cannot finish with nobody to tell.
    panel->GetComponent<QVUnzipInnerResource>()->mOnUnzipFinished = [this] { UnzipInnerResFinished(); };
    panel->SetActive(true);
  } else {
    engine::Debug::LogError("login window: no unpack panel in its layout; the resources stay packed");
    ResourcesReady();
  }
  // Reached by all three branches, so the music also plays while resources are being unpacked.
  QVSoundMgr::PlayBgMsc("login_bg", true);
}

// SDK accounts get the button panel and typed accounts the login panel, never both. The separate
// sign-in button shows only on E_YING_YONG_BAO without a login, the platform for which
// OpenLoginPanel does not start the sign-in itself.
void QVLoginScene::ShowAccountPanels() {
  Show(kButtonPanel, UseSdkAccounts());
  Show(kLoginPanel, !UseSdkAccounts());
  Show(kSdkLoginBtn, UseSdkAccounts() && OnPlatform(PlatformID::E_YING_YONG_BAO) && !QVAndroidSdkMgr::IsLogined());
}

// The way in when nothing is unpacked. m_staIsFirstLogin is static, so the login starts by itself
// only the first time; after a return to this screen the panels are shown and the player has to
// act.
void QVLoginScene::ResourcesReady() {
  RegMsgCallback();
  StartConfigLoad();
  ShowAccountPanels();
  if (QVLoginWindow::m_staIsFirstLogin) {
    QVLoginWindow::m_staIsFirstLogin = false;
    LoginAccountProc();
  }
}

// The channel's cover (a downloaded copy first) over the platform's packaged
// login background; review mode shows only the second.
void QVLoginScene::ShowCover() {
  QVFileUtils::ShowInnerPicture(Find(kCoverTexture), QVSdkMgr::GetCoverFileName() + ".jpg", true);
  ActiveLoginBg(!QVAppManager::IsApCheck());
}

// The counterpart of ResourcesReady after an unpack. It goes on to LoginAccountProc without asking
// m_staIsFirstLogin, since the player has been waiting at a screen that offered no button.
void QVLoginScene::UnzipInnerResFinished() {
  engine::Debug::Trace("login: the packaged resources are unpacked");
  ShowCover();  // the unpacked copy now comes first
  ShowAccountPanels();
  RegMsgCallback();
  // Written only once the unpacking is done: if the game is closed before that, the stored version
  // stays the old one and does not claim resources that are not there.
  engine::SettingsStore::Shared().SetString(QVUnzipInnerResource::kUnzipInnerResVerKey, gameVersion);
  Show(kUnzipPanel, false);
  StartConfigLoad();
  LoginAccountProc();
}

// Registers once however often it is called; a second round would double the listeners and the
// refresh timer. OnDestroy removes the listeners and clears the flag.
void QVLoginScene::RegMsgCallback() {
  if (callbacksRegistered_) return;
  callbacksRegistered_ = true;
  events::Messenger::AddListener<>(QVMacro::CST_DOWNLOAD_FINISHED, this, [this] { UpdateResFinished(); });
  events::Messenger::AddListener<>(QVMacro::CST_3RD_PARTY_LOGIN_SUCC, this, [this] { Login3rdPartySucc(); });
  // The timer finds its method by name, so the name has to be bound before InvokeRepeating uses
  // it.
  BindMethod("RefreshGameServerList", &QVLoginScene::RefreshGameServerList);
  // The first refresh is due after one second, the next ones every kServerListRefreshSeconds.
  // RefreshGameServerList itself decides whether a request goes out.
  InvokeRepeating("RefreshGameServerList", 1.0f, kServerListRefreshSeconds);
}

// Runs at the start, after a resource download and on a login in review mode, so the tables may
// load several times per window. StartGame looks at the result of the last load.
void QVLoginScene::StartConfigLoad() { QVConfigLoad::LoadAllLocalData(*this); }

// Replies and listeners are cut off before the window goes, so no message reaches a scene that is
// half taken down.
void QVLoginScene::OnDestroy() {
  m_replies.Stop();
  if (callbacksRegistered_) {
    events::Messenger::RemoveListener<>(QVMacro::CST_DOWNLOAD_FINISHED, this);
    events::Messenger::RemoveListener<>(QVMacro::CST_3RD_PARTY_LOGIN_SUCC, this);
  }
  callbacksRegistered_ = false;
  QVLoginWindow::m_staIsInCreatePlayerPanel = false;
  // Its buttons call this scene: a window left behind would send taps to it.
  if (engine::GameObject* window = window_.Get()) engine::Destroy(window);
  window_.Reset();
}

// Answers nullptr for a missing window as well as for a missing path, so Show, InputText and
// SetInput quietly do nothing in both cases.
engine::GameObject* QVLoginScene::Find(const std::string& path) const {
  engine::GameObject* window = window_.Get();
  return window ? window->Find(path) : nullptr;
}

void QVLoginScene::Show(const std::string& path, bool on) {
  if (auto* go = Find(path)) go->SetActive(on);
}

// A missing input reads as empty text, so a caller's check for empty covers both cases.
std::string QVLoginScene::InputText(const std::string& path) const {
  auto* go = Find(path);
  auto* in = go ? go->GetComponent<uikit::UIInput>() : nullptr;
  return in ? in->value() : std::string();
}

void QVLoginScene::SetInput(const std::string& path, const std::string& text) {
  auto* go = Find(path);
  if (auto* in = go ? go->GetComponent<uikit::UIInput>() : nullptr) in->set_value(text);
}

// A missing widget is logged here, unlike in Show, because a button without its handler would
// otherwise just seem dead.
void QVLoginScene::Bind(const std::string& path, std::function<void()> fn) {
  auto* go = Find(path);
  if (!go) {
    engine::Debug::LogError("login window: no \"" + path + "\" in its layout");
    return;
  }
  qvui::OnClick(go, [fn = std::move(fn)](engine::GameObject*) { fn(); });
}

// ---- account login ----

void QVLoginScene::LoginAccountProc() {
  // Cleared here as well, because the way through the unpacking does not pass the check in
  // ResourcesReady.
  QVLoginWindow::m_staIsFirstLogin = false;
  if (!UseSdkAccounts()) {
    Show(kLoginPanel, true);
    return;
  }
  // SDK accounts only from here on. An SDK that is already logged in leads straight to the account
  // server; otherwise the sign-in is left to OpenLoginPanel on Android and started directly on
  // iOS. On other platforms nothing happens.
  const auto platform = engine::Application::platform();
  if (platform == engine::RuntimePlatform::Android) {
    if (QVAndroidSdkMgr::IsLogined())
      LoginLoginServerReq();
    else
      OpenLoginPanel();
  } else if (platform == engine::RuntimePlatform::IPhonePlayer) {
    if (QVIosSdkMgr::IsLogined())
      LoginLoginServerReq();
    else
      QVIosSdkMgr::SdkLogin();
  }
}

// With a login present, only the two platforms named below go on to the account server. Without
// one, typed accounts get their panel and SDK accounts the SDK's sign-in, except on
// E_YING_YONG_BAO, which waits for its own button.
void QVLoginScene::OpenLoginPanel() {
  if (QVAndroidSdkMgr::IsLogined()) {
    if (OnPlatform(PlatformID::E_YING_YONG_BAO) || OnPlatform(PlatformID::E_SOU_GOU)) {
      Show(kButtonPanel, true);
      LoginLoginServerReq();
    }
    return;
  }
  if (!UseSdkAccounts())
    Show(kLoginPanel, true);
  else if (!OnPlatform(PlatformID::E_YING_YONG_BAO))
    QVAndroidSdkMgr::SdkLogin();
}

void QVLoginScene::SdkLoginEvent() { QVAndroidSdkMgr::SdkLogin(); }

void QVLoginScene::SdkLogoutEvent() { QVAndroidSdkMgr::SdkLogout(); }

void QVLoginScene::Logout3rdPartySucc() { LoginAccountProc(); }

void QVLoginScene::ActiveLoginBg(bool on) { Show(kCoverTexture, on); }

void QVLoginScene::LoginPanelBack() {
  Show(kButtonPanel, true);
  Show(kLoginPanel, false);
}

// The server picker is closed first, as its list dates from before this login; the reply to the
// request sent below brings a new one.
void QVLoginScene::Login3rdPartySucc() {
  if (qvServerSelect::m_self) qvServerSelect::m_self->OnClickCloseServer();
  Show(kButtonPanel, true);
  Show(kSdkLoginBtn, false);
  LoginLoginServerReq();
}

void QVLoginScene::LoginLoginServerReq() {
  // One struct holds both the SDK's values and the typed texts. FillAccount is told by
  // UseSdkAccounts which kind of account the request is for.
  QVLoginCredentials c = QVLoginRequest::FromSdk();
  c.typedAccount = InputText("Camera/LoginPanel/AccountInput");
  c.typedPassword = InputText("Camera/LoginPanel/PasswordInput");
  protocol::LoginWCS req;
  QVLoginRequest::FillAccount(req, channel, c, UseSdkAccounts(), QVSdkMgr::m_staAdultState);
  // A password can travel in the password field or as "password=" within ext. The second place
  // counts only if something was typed: typed text "abc" with "password=abc" in ext makes this
  // true, while a blank input with a bare "password=" does not.
  const bool carriesPassword = !req.password.value_or("").empty() ||
                               (!c.typedPassword.empty() && req.ext.value_or("").find("password=") != std::string::npos);
  if (carriesPassword && !QVLoginRequest::IsSafeForPassword(loginUrl)) {
    engine::Debug::LogError("login: the account server is neither https nor loopback; the password is not sent");
    QVPopupWindow::ShowPopupWindow(Localization::Get("LOGIN_UNSAFE_CONNECTION"));
    return;
  }
  req.version = gameVersion;
  req.systemInfo = QVSystemInfo::GetInfo();
  FillDeviceFields(req);
  req.locale = Platform().GetLanguageLocale();
  // subPlatform and locale were assigned just above, so they can be dereferenced; platform may be
  // absent and is then logged as empty. Account and password are kept out of this line.
  engine::Debug::Trace("E_LOGIN_LOGIN_SERVER_10002 version=" + gameVersion + ", platform=" + req.platform.value_or("") +
                     ", subPlatform=" + *req.subPlatform + ", url=" + loginUrl + ", locale=" + *req.locale);
  HttpMgr::HttpCmdRequest(loginUrl, ToInt(ProtocolId::E_LOGIN_LOGIN_SERVER_10002), req, true);
}

void QVLoginScene::LoginPanelConfirm() {
  // Both flags tell OnAccountLogin which inputs to store. One left over from an earlier
  // registration or quick play would make it store the wrong pair, or none.
  isRegister = false;
  isQuickPlay_ = false;
  if (InputText("Camera/LoginPanel/AccountInput").empty())
    return QVPopupWindow::ShowPopupWindow(Localization::Get("REGISTER_ERROR_1"));
  LoginLoginServerReq();
}

void QVLoginScene::LoginQuickPlay() {
  protocol::LoginWCS req;
  // Quick play reads no input: the device's address serves as the account, with rapid set and an
  // empty password.
  req.account = QVAndroidSdkMgr::SdkGetMacAddress();
  req.platform = "Quelda";
  req.rapid = true;
  req.password = "";
  HttpMgr::HttpCmdRequest(loginUrl, ToInt(ProtocolId::E_LOGIN_LOGIN_SERVER_10002), req, true);
  isQuickPlay_ = true;
}

void QVLoginScene::OnQuickRegisterEvent() {
  const std::string account = InputText("Camera/LoginPanel/AccountInput");
  // Both signs must hold: "tx" somewhere in the account and the password still equal to
  // quickRegPassword. An account "tx12" with another password registers a new one without asking.
  if (account.find("tx") != std::string::npos &&
      InputText("Camera/LoginPanel/PasswordInput") == Settings().quickRegPassword) {
    // This looks like a quick-registered account already: ask before making another.
    engine::Handle<QVLoginScene> self(this);
    QVQueryWindow::ShowQueryWindow("", Localization::Format("QUICK_REG_TIP_03", account),
                                   Localization::Get("CONTINUE"), "",
                                   [self] {
                                     // The dialog can outlast the scene; the handle then tests
                                     // false and the tap does nothing.
                                     if (self) self->DoQuickReg();
                                   },
                                   nullptr, true);
    return;
  }
  DoQuickReg();
}

// Sends no account name. The 10010 reply brings a new account with its password, fills them into
// the login panel and confirms it there.
void QVLoginScene::DoQuickReg() {
  protocol::AutoRegisterWCS req;
  req.platform = channel;
  req.version = gameVersion;
  FillDeviceFields(req);
  HttpMgr::HttpCmdRequest(loginUrl, ToInt(ProtocolId::E_QUICK_REGISTER_10010), req, true);
}

void QVLoginScene::EnterRegisterPanel() {
  Show(kLoginPanel, false);
  Show(kRegisterPanel, true);
}

// Going back wipes the typed registration. A successful one leaves the inputs alone until
// OnAccountLogin has read the account and password from them.
void QVLoginScene::RegisterBackBtnEvent() {
  for (const char* p : {"AccountInput", "PasswordInput", "ConfirmInput"})
    SetInput(std::string(kRegisterPanel) + "/" + p, "");
  Show(kLoginPanel, true);
  Show(kRegisterPanel, false);
}

// The checks run in a fixed order: account missing, texts too long, passwords different,
// connection unfit for a password. The first that fails shows its message and returns before a
// request is built.
void QVLoginScene::RegisterConfirmBtnEvent() {
  const std::string account = InputText("Camera/RegisterPanel/AccountInput");
  const std::string pw = InputText("Camera/RegisterPanel/PasswordInput");
  const std::string confirm = InputText("Camera/RegisterPanel/ConfirmInput");
  if (account.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("REGISTER_ERROR_1"));
  // Limits in characters (UTF-16 code units), not in bytes of the encoding.
  auto length = [](const std::string& text) { return GetHanNumFromString(text) + GetABCNumFromString(text); };
  // The limits are inclusive: an account of 18 characters passes and one of 19 is refused; for the
  // passwords the same holds at 16 and 17.
  if (length(account) > 18) return QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_99", 18));
  if (length(pw) > 16 || length(confirm) > 16)
    return QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_100", 16));
  // The two password inputs must agree before anything is sent.
  if (pw != confirm) return QVPopupWindow::ShowPopupWindow(Localization::Get("REGISTER_PASSWORD_MISMATCH"));
  if (!QVLoginRequest::IsSafeForPassword(loginUrl)) {
    engine::Debug::LogError("register: the account server is neither https nor loopback; the password is not sent");
    return QVPopupWindow::ShowPopupWindow(Localization::Get("LOGIN_UNSAFE_CONNECTION"));
  }
  protocol::RegisterCS req;
  req.account = account;
  req.password = confirm;
  req.platform = channel;
  req.version = gameVersion;
  FillDeviceFields(req);
  HttpMgr::HttpCmdRequest(loginUrl, ToInt(ProtocolId::E_REGISTER_ACCOUNT_10007), req, true);
  // OnAccountLogin sees by this flag that the credentials to store are in the register panel and
  // not in the login panel.
  isRegister = true;
}

// Called by the timer, so it returns quietly when there is nothing to do. It needs the login
// state, which OnAccountLogin sets for typed accounts too, and it pauses during player creation,
// when a new list has no use.
void QVLoginScene::RefreshGameServerList() {
  if (!QVAndroidSdkMgr::IsLogined() || QVLoginWindow::m_createPlayer) return;
  protocol::ServerListWCS req;
  req.accountId = QVLoginWindow::accountId;
  req.platform = channel;
  req.subPlatform = QVPlatformDataMgr::GetSubPlatform();
  req.version = gameVersion;
  req.idfa = QVSdkMgr::GetIdfa();
  req.imei = QVSdkMgr::GetImei();
  req.games = QVSystemInfo::GetInfo();
  HttpMgr::HttpCmdRequest(loginUrl, ToInt(ProtocolId::E_GET_GAME_SERVER_LIST_10001), req, false);
}

void QVLoginScene::OnClickServerBtn() {
  if (qvServerSelect::m_self) qvServerSelect::m_self->InitDateHttp();
}

// ---- version check and game login ----

void QVLoginScene::StartGame() {
  // An SDK account without a login is led back to the sign-in; the player taps start again
  // afterwards.
  if (UseSdkAccounts() && !QVAndroidSdkMgr::IsLogined()) return LoginAccountProc();
  // The game must not go on with half the tables.
  if (!QVConfigLoad::LastResult().ok) {
    engine::Debug::LogError("login: the config tables did not load; the game login waits");
    return QVPopupWindow::ShowPopupWindow(Localization::Get("CONFIG_LOAD_FAILED"));
  }
  CheckVersionAndRes();
}

// Sends the game version and the resource version separately, so the answer can ask for a new game
// or just for new resources. Here platform holds the sub-platform and resplatform the OS name,
// whereas the registration requests put the channel into platform.
void QVLoginScene::CheckVersionAndRes() {
  protocol::VersionWCS v;
  v.platform = QVPlatformDataMgr::GetSubPlatform();
  v.resplatform = QVPlatformDataMgr::GetOsName();
  v.resversion = std::to_string(QVAppManager::m_staResVersion);
  v.version = gameVersion;
  engine::Debug::Trace("Check version, GameVer=" + gameVersion + ", resVer=" + *v.resversion);
  HttpMgr::HttpCmdRequest(loginUrl, ToInt(ProtocolId::E_CHECK_GAME_VERSION_16001), v, true);
}

// Has three outcomes: a different game version asks for an update and ends the login there,
// resource packages start a download that UpdateResFinished continues from, and otherwise the game
// login follows at once. Versions are only compared for inequality, so a client at 1.3 also gets
// the update dialog when the server names 1.2.
void QVLoginScene::OnVersion(const protocol::VersionWSC& v) {
  m_currVersionInfo = v;
  if (v.ver && v.ver->version.value_or("") != gameVersion) {
    // The dialog's callback runs after v may be gone, so it keeps its own copy of the address.
    const std::string url = v.ver->url.value_or("");
    QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), uikit::EscapeMarkup(v.ver->notice.value_or("")),
                                   Localization::Get("UPDATE"),
                                   "", [url] { OpenUpdateGameUrl(url); }, nullptr, true);
    return;
  }
  auto* panel = Find(kUpdatePanel);
  // Review mode skips the download even when packages are offered, and so does a layout without
  // the panel.
  if (QVAppManager::IsApCheck() || v.res.empty() || !panel) {
    if (!v.res.empty() && !panel) engine::Debug::LogError("login window: no update panel; the resources stay as they are");
    return PreLoginGameServer();
  }
  engine::Debug::Log("login: downloading " + std::to_string(v.res.size()) + " resource package(s)");
  panel->SetActive(true);
  // The start button disappears with its panel, so no second version check can be tapped during
  // the download.
  Show(kButtonPanel, false);
  panel->GetComponent<QVUpdateResPanel>()->StartUpdateRes(v);
}

void QVLoginScene::OpenUpdateGameUrl(const std::string& url) { QVSdkMgr::OpenWebview(url); }

// The tables are loaded again because the packages may have brought new ones. The login then goes
// on at the point where OnVersion left it for the download.
void QVLoginScene::UpdateResFinished() {
  Show(kUpdatePanel, false);
  Show(kButtonPanel, true);
  StartConfigLoad();
  ChangeToFake();
  PreLoginGameServer();
}

void QVLoginScene::ChangeToFake() {
  if (!Platform().IsFakeModel()) return;
  engine::Debug::Log("login: fake-model names and models replace the real ones");
  QVClientEvents::RaiseReviewNames();
}

// UpdateGameServerItemList sets m_bIsPreserve when the chosen server is the last-played one and is
// under maintenance. Its notice is shown then and no login is sent.
void QVLoginScene::PreLoginGameServer() {
  if (QVUISystem::Instance()->m_bIsPreserve) {
    QVQueryWindow::ShowQueryWindow(Localization::Get("QVDRAGONCORRIDOR_TITLE_6"), uikit::EscapeMarkup(m_PreserveText),
                                   Localization::Get("CONFIRM"), "", nullptr, nullptr, true);
    return;
  }
  LoginGameServerReq();
}

void QVLoginScene::LoginGameServerReq() {
  const auto& server = QVLoginWindow::m_currSelectedServerInfo;
  // Without a chosen server, or with one that has no address, there is nowhere to send the login,
  // so it ends with a log line.
  if (!server || !server->srvUrl) {
    engine::Debug::LogError("login: no game server is chosen");
    return;
  }
  protocol::LoginCS login;
  login.srvId = server->srvId;
  login.account = loginCode_;
  // Encoded because ext is made of name=value text, in which a raw "&" or "=" from the state would
  // be read as a separator.
  login.ext = "adult=" + QVLoginRequest::UrlEncode(QVSdkMgr::m_staAdultState);
  HttpMgr::SetCmdUrl(*server->srvUrl);
  HttpMgr::HttpCmdRequest(*server->srvUrl, ToInt(ProtocolId::E_LOGIN_GAME_SERVER_1001), login, true);
}

void QVLoginScene::UpdateGameServerItemList(const std::vector<protocol::ServerItem>& list,
                                            const std::vector<protocol::ServerSection>& sections,
                                            int32_t prevSrvId) {
  qvServerSelect* select = qvServerSelect::m_self;
  // Without a picker the list still goes to the shared copies below.
  if (select) {
    select->m_QVServerSelectData = list;
    select->m_QVServerData = sections;
  }
  QVLoginWindow::m_staServerList = list;
  QVLoginServers::Instance().m_ServerItem = list;
  // Cleared before the early return further down, so a list with nothing to show does not keep the
  // hold of an earlier one.
  QVUISystem::Instance()->m_bIsPreserve = false;
  const protocol::ServerItem* shown = nullptr;
  bool lastPlayedResting = false;
  // Zero stands for no last-played server; OnAccountLogin also puts zero here for the review
  // server outside review mode. The search ends at the first entry with the id.
  if (prevSrvId != 0) {
    for (const auto& s : list) {
      if (s.srvId != prevSrvId) continue;
      shown = &s;
      if (s.state == static_cast<int32_t>(ServerState::E_MAINTAINING)) {
        m_PreserveText = s.maintainText.value_or("");
        lastPlayedResting = true;
      }
      break;
    }
  }
  if (!shown)
    for (const auto& s : list)
      if (s.recommend) {
        shown = &s;
        break;
      }
  // A server the player picked stays picked across a refresh, taking its
  // entry of the new list; the default only stands in while none is picked.
  const auto& picked = QVLoginWindow::m_currSelectedServerInfo;
  // Searched last so that it overrides the two choices above: the picked server wins over the
  // last-played one, and that one over the first recommended. A picked server that is gone from
  // the new list falls back to them.
  if (picked)
    for (const auto& s : list)
      if (s.srvId == picked->srvId) {
        shown = &s;
        break;
      }
  if (!shown) return;
  // This also makes the shown server the chosen one, and picked refers to that same selection, so
  // the test below sees the new choice. With nothing picked and last-played server 7 under
  // maintenance, 7 becomes the choice and the login is held; had the player picked 9 and it is
  // listed, 9 stays and the login is free.
  ShowChosenServer(Find(kServerLabel), *shown, false);
  // The last-played server's maintenance holds the login only while it is the one chosen.
  QVUISystem::Instance()->m_bIsPreserve = lastPlayedResting && picked && picked->srvId == prevSrvId;
  if (prevSrvId != 0 && select) {
    // Looked up anew, because shown may by now be the picked server instead of the last-played
    // one.
    const protocol::ServerItem* last = nullptr;
    for (const auto& s : list)
      if (s.srvId == prevSrvId && !last) last = &s;
    // The last-played server may have left the list; the picker's line then names the server shown
    // on the label.
    if (!last) last = shown;
    select->m_DengRuServer = Localization::Get("SERVERSCLECT_TITLE_10") + " " + std::to_string(last->section) +
                             Localization::Get("SERVERSCLECT_TITLE_8") + last->srvName.value_or("");
  }
}

// ---- replies ----

void QVLoginScene::OnAccountLogin(const Rsp& rsp) {
  protocol::LoginWSC w;
  if (!DecodeReply(rsp, w)) return engine::Debug::LogError("E_LOGIN_LOGIN_SERVER_10002: the reply does not decode");
  const bool review = QVAppManager::IsApCheck();
  // Kept for ProcessNotice, which may run much later from the privacy window. The copy is taken
  // before the changes below, so it holds the reply as the server sent it.
  m_currLoginInfo = w;
  QVLoginWindow::m_staIsOldAccount = w.isOldAccount;
  QVAndroidSdkMgr::SetLoginState(true);
  engine::Debug::Trace(std::string("E_LOGIN_LOGIN_SERVER_10002 isOldAccount=") + (w.isOldAccount ? "true" : "false"));
  QVAndroidSdkMgr::SdkSetAccessToken(w.ext.value_or(""));
  ChangeToFake();
  // The review server belongs to review mode alone. There it takes the place of the last-played
  // one; otherwise it is removed from the list and a last-played id naming it becomes 0, which
  // leaves the default to a recommended server.
  if (review) {
    w.prevSrvId = QVLoginWindow::CST_REVIEW_SERVER_ID;
  } else {
    if (w.prevSrvId == QVLoginWindow::CST_REVIEW_SERVER_ID) w.prevSrvId = 0;
    auto it = std::find_if(w.srvList.begin(), w.srvList.end(),
                           [](const protocol::ServerItem& s) { return s.srvId == QVLoginWindow::CST_REVIEW_SERVER_ID; });
    if (it != w.srvList.end()) w.srvList.erase(it);
  }
  // The pair is stored from the panel it was typed in, after the server has accepted it. Without a
  // registration, quick play and SDK logins leave the stored pair alone.
  if (isRegister) {
    QVUserAccount::SharedInstance()->SetAccountId(InputText("Camera/RegisterPanel/AccountInput"));
    QVUserAccount::SharedInstance()->SetPassword(InputText("Camera/RegisterPanel/ConfirmInput"));
  } else if (!isQuickPlay_ && !UseSdkAccounts()) {
    QVUserAccount::SharedInstance()->SetAccountId(InputText("Camera/LoginPanel/AccountInput"));
    QVUserAccount::SharedInstance()->SetPassword(InputText("Camera/LoginPanel/PasswordInput"));
  }
  if (review) StartConfigLoad();  // the review tables
  QVLoginWindow::accountId = w.accountId;
  QVLoginWindow::accountName = w.accountName.value_or("");
  // These three platforms have the login reported to their SDK: the first two with the account
  // name, E_LIE_BAO with the account id as text.
  if (OnPlatform(PlatformID::E_360) || OnPlatform(PlatformID::E_KU_PAI))
    QVAndroidSdkMgr::SdkLoginInfo(QVLoginWindow::accountName, w.ext.value_or(""));
  else if (OnPlatform(PlatformID::E_LIE_BAO))
    QVAndroidSdkMgr::SdkLoginInfo(std::to_string(QVLoginWindow::accountId), w.ext.value_or(""));
  // LoginGameServerReq sends this code as the account, so a game login needs this reply first.
  loginCode_ = w.code.value_or("");
  Show(kButtonPanel, true);
  Show(kLoginPanel, false);
  Show(kRegisterPanel, false);
  // Remembered for the timed refresh: the 10001 handler passes it on as the last-played server.
  QVLoginWindow::m_preSrvId = w.prevSrvId;
  engine::Debug::Trace("E_LOGIN_LOGIN_SERVER_10002, instance.srvList.count=" + std::to_string(w.srvList.size()));
  UpdateGameServerItemList(w.srvList, w.sectionList, w.prevSrvId);
  // Bound only now, as there is no server list to open before the account login.
  Bind("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Sprite", [this] { OnClickServerBtn(); });
  if (review) return;
  // The notice waits for the agreement. If consent is still due, the privacy window's callback
  // shows it, guarded by a handle in case the scene is gone by then; otherwise it appears at once.
  if (Platform().ShowPrivacy() && !QVPrivacyWindow::HasAgreed()) {
    engine::Handle<QVLoginScene> self(this);
    QVPrivacyWindow::Create(
        [self] {
          if (self) self->ProcessNotice();
        },
        0);
  } else {
    ProcessNotice();
  }
  if (!w.csIndo.value_or("").empty()) QVAppManager::m_serviceContent = *w.csIndo;
}

void QVLoginScene::ProcessNotice() {
  const std::string notice = m_currLoginInfo.notice.value_or("");
  if (!notice.empty()) QVLoginNotice::Create(notice);
}

void QVLoginScene::OnAccountLoginError(const Rsp& rsp) {
  protocol::ErrSC err;
  DecodeReply(rsp, err);
  engine::Debug::Log("E_LOGIN_LOGIN_SERVER_10002 error, errSC.code=" + std::to_string(err.code));
  if (err.code == -1000) {
    // The SDK's login is no longer valid: log out and log in again.
    QVAndroidSdkMgr::SdkLogout();
    // The retry runs by name 0.3 seconds later, so the method is bound first. LoginAccountProc
    // then asks the SDK for its login state, which the logout above is meant to have ended.
    BindMethod("LoginAccountProc", &QVLoginScene::LoginAccountProc);
    Invoke("LoginAccountProc", 0.3f);
    return;
  }
  // Code -9999 closes the game, but only from the dialog's callback, so the player sees the
  // server's text first. Other codes leave the login screen open for another try.
  const bool quit = err.code == -9999;
  // The server's text, shown as written.
  QVQueryWindow::ShowQueryWindow("", uikit::EscapeMarkup(QVNetworkProtocol::QVProtocol::GetErrorMsg(rsp)), "", "",
                                 [quit] {
                                   if (quit) engine::Application::Quit();
                                 }, nullptr, true);
}

// State 1 leads to creating the trainer and state 2 straight to the starter choice. Any other
// value returns with both creation flags off.
void QVLoginScene::OnGameLogin(const protocol::LoginSC& sc) {
  QVLoginWindow::m_createPlayer = false;
  QVLoginWindow::m_staIsInCreatePlayerPanel = false;
  // The opening plays once per window; a later creation enters at its fade.
  if (sc.userState == 1) openingSeen_ ? ShowPlayerCPanel() : SetOpenAnimationUI();
  else if (sc.userState == 2) SetSelectPet();
  else return;
  // Set again only for the two creation states. m_createPlayer pauses the server list refresh and
  // tells the 1002 handler that the starter choice has to follow.
  QVLoginWindow::m_createPlayer = true;
  QVLoginWindow::m_staIsInCreatePlayerPanel = true;
}

void QVLoginScene::StartFirstBattle() {
  engine::Debug::Trace("login: the first battle starts");
  // Set before the event goes out, so its listeners already see it. ReleaseAllPbData reads it too
  // and keeps the new player's data when the battle returns to the login.
  QVAppManager::m_staIsFirstBattle = true;
  // The choice is made: its panel would lie under the battle and still take
  // taps meant for it.
  Show(kCreatorPanel, false);
  QVFirstBattleStart battle;
  battle.starterCardId = m_PlayerCardId;
  QVClientEvents::RaiseFirstBattleChosen(battle);
}

// Decode failures log through the table and keep the screen as it was; a
// refusal shows the server's text, except where an entry says otherwise.
void QVLoginScene::DeclareReplies() {
  // The entries differ in what they receive: On passes the decoded message, OnFrame the raw reply
  // with a second function for refusals, and OnDone no body at all.
  m_replies.On<protocol::LoginSC>(1001, [this](const protocol::LoginSC& sc) { OnGameLogin(sc); });
  // The player record: a refusal or an unreadable body still counts the login.
  m_replies.OnFrame(
      1002,
      [this](const Rsp& rsp) {
        protocol::PlayerSC player;
        DecodeReply(rsp, player);
        const bool created = QVLoginWindow::m_createPlayer;
        if (created) QVAndroidSdkMgr::SdkCreateRole();
        const auto& server = QVLoginWindow::m_currSelectedServerInfo;
        int32_t srvId = server ? server->srvId : 0;
        // This platform's server ids are reported to the statistics with an offset: server 12
        // becomes 1000012. Only the local copy changes, not the chosen server.
        if (OnPlatform(PlatformID::E_YING_YONG_BAO)) srvId += 1000000;
        QVStatisticsSdk::Login(player.id, player.name.value_or(""), srvId, channel, player.level);
        // The trainer exists: the starter choice follows.
        if (created) SetSelectPet();
      },
      [](const Rsp&) {});
  m_replies.OnDone(1006, [this] {
    // A 1006 reply counts only while the starter choice is waiting for it. The flag drops before
    // the battle starts, so a repeated reply cannot start a second one.
    if (!awaitingStarter_) return;
    awaitingStarter_ = false;
    QVLoginWindow::m_createPlayer = false;
    QVLoginWindow::m_staIsInCreatePlayerPanel = false;
    StartFirstBattle();
  });
  // The list is taken by value because the review server may be erased from it before it is passed
  // on, the same filter as in OnAccountLogin.
  m_replies.On<protocol::ServerListWSC>(10001, [this](protocol::ServerListWSC list) {
    if (!QVAppManager::IsApCheck()) {
      auto it = std::find_if(list.srvList.begin(), list.srvList.end(), [](const protocol::ServerItem& s) {
        return s.srvId == QVLoginWindow::CST_REVIEW_SERVER_ID;
      });
      if (it != list.srvList.end()) list.srvList.erase(it);
    }
    UpdateGameServerItemList(list.srvList, list.sectionList, QVLoginWindow::m_preSrvId);
  });
  m_replies.OnFrame(
      10002, [this](const Rsp& rsp) { OnAccountLogin(rsp); }, [this](const Rsp& rsp) { OnAccountLoginError(rsp); });
  // Registered: the account server's login reply (10002) follows and logs
  // the new account in; the register flag makes it keep the new credentials.
  m_replies.OnDone(10007, [] {});
  m_replies.On<protocol::AutoRegisterWSC>(10010, [this](const protocol::AutoRegisterWSC& reg) {
    // The new account takes the same way as a typed one: the inputs are filled and the panel is
    // confirmed, so the connection check for passwords applies and typed-account logins store the
    // pair.
    SetInput("Camera/LoginPanel/AccountInput", reg.account.value_or(""));
    SetInput("Camera/LoginPanel/PasswordInput", reg.password.value_or(""));
    LoginPanelConfirm();
  });
  m_replies.On<protocol::VersionWSC>(16001, [this](const protocol::VersionWSC& v) { OnVersion(v); });
}
