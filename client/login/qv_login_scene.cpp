#include "client/login/qv_login_scene.h"

#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_request.h"
#include "client/net/qv_login_window.h"
#include "client/net/qv_user_account.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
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

std::function<void(const QVLoginScene::FirstBattle&)> QVLoginScene::onFirstBattle;
std::function<void(const std::string&)> QVLoginScene::openUrl;
std::function<void()> QVLoginScene::quitApplication;

namespace {
template <class T>
bool DecodeReply(const Rsp& rsp, T& out) {
  return QVNetworkProtocol::QVProtocol::PBDeserialize(out, rsp.cmd);
}
}  // namespace

bool QVLoginScene::Open() {
  if (window_) return true;
  window_ = qvui::CreateOverlay(kAsset, {0, 0, 0});
  if (!window_) return false;
  events::Messenger::AddListener(QVMacro::CST_NETWORK_CMD, this, &QVLoginScene::NetworkProc);
  listening_ = true;
  QVLoginWindow::m_staIsOldAccount = false;
  QVLoginWindow::m_createPlayer = false;
  QVLoginWindow::m_staIsInCreatePlayerPanel = false;
  QVLoginWindow::m_currSelectedServerInfo.reset();
  Show("Camera/ButtonPanel", false);
  Show("Camera/RegisterPanel", false);
  Show("Camera/PlayerCreatorPanel", false);
  Show("Camera/LoginPanel", true);
  if (auto* in = Find("Camera/LoginPanel/AccountInput")) {
    if (auto* i = in->GetComponent<uikit::UIInput>()) i->set_value(QVUserAccount::SharedInstance()->GetAccountId());
  }
  if (auto* in = Find("Camera/LoginPanel/PasswordInput")) {
    if (auto* i = in->GetComponent<uikit::UIInput>()) i->set_value(QVUserAccount::SharedInstance()->GetPassword());
  }
  Bind("Camera/LoginPanel/ConfirmBtn", [this] { LoginPanelConfirm(); });
  Bind("Camera/LoginPanel/RegisterBtn", [this] {
    Show("Camera/LoginPanel", false);
    Show("Camera/RegisterPanel", true);
  });
  Bind("Camera/RegisterPanel/ConfirmBtn", [this] { RegisterConfirmBtnEvent(); });
  Bind("Camera/RegisterPanel/BackBtn", [this] {
    for (const char* p : {"AccountInput", "PasswordInput", "ConfirmInput"})
      if (auto* in = Find(std::string("Camera/RegisterPanel/") + p))
        if (auto* i = in->GetComponent<uikit::UIInput>()) i->set_value("");
    Show("Camera/LoginPanel", true);
    Show("Camera/RegisterPanel", false);
  });
  Bind("Camera/ButtonPanel/StartBtn", [this] { StartGame(); });
  Bind("Camera/PlayerCreatorPanel/Root/BoyBtn", [this] { m_PlayerGender = 1; });
  Bind("Camera/PlayerCreatorPanel/Root/GirlBtn", [this] { m_PlayerGender = 0; });
  Bind("Camera/PlayerCreatorPanel/Root/MakePlayButton", [this] { OnClickMakeOKBtn(); });
  Bind("Camera/PlayerCreatorPanel/Root/ConfirmButton", [this] { PlayerCPanelConfirm(); });
  for (const char* b : {"Pet1", "Pet2", "Pet3"})
    Bind(std::string("Camera/PlayerCreatorPanel/Root/") + b, [this, b] { OnClickSelectPetBtn(b); });
  return true;
}

void QVLoginScene::OnDestroy() {
  if (listening_) events::Messenger::RemoveListener(QVMacro::CST_NETWORK_CMD, this, &QVLoginScene::NetworkProc);
  listening_ = false;
  QVLoginWindow::m_staIsInCreatePlayerPanel = false;
}

engine::GameObject* QVLoginScene::Find(const std::string& path) const {
  return window_ ? window_->Find(path) : nullptr;
}

void QVLoginScene::Show(const std::string& path, bool on) {
  if (auto* go = Find(path)) go->SetActive(on);
}

std::string QVLoginScene::InputText(const std::string& path) const {
  auto* go = Find(path);
  auto* in = go ? go->GetComponent<uikit::UIInput>() : nullptr;
  return in ? in->value() : std::string();
}

void QVLoginScene::Bind(const std::string& path, std::function<void()> fn) {
  auto* go = Find(path);
  if (!go) {
    engine::Debug::LogError("login window: no \"" + path + "\" in its layout");
    return;
  }
  uikit::UIEventListener::Get(go)->onClick = [fn = std::move(fn)](engine::GameObject*) { fn(); };
}

void QVLoginScene::SendAccountLogin(const std::string& account, const std::string& password) {
  if (!password.empty() && !QVLoginRequest::IsSafeForPassword(loginUrl)) {
    engine::Debug::LogError("login: the account server is neither https nor loopback; the password is not sent");
    QVPopupWindow::ShowPopupWindow(Localization::Get("LOGIN_UNSAFE_CONNECTION"));
    return;
  }
  QVLoginCredentials c;
  c.typedAccount = account;
  c.typedPassword = password;
  protocol::LoginWCS req;
  QVLoginRequest::FillAccount(req, channel, c, false, "-1");
  HttpMgr::HttpCmdRequest(loginUrl, ToInt(ProtocolId::E_LOGIN_LOGIN_SERVER_10002), req, true);
}

void QVLoginScene::LoginPanelConfirm() {
  isRegister = false;
  const std::string account = InputText("Camera/LoginPanel/AccountInput");
  if (account.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("REGISTER_ERROR_1"));
  SendAccountLogin(account, InputText("Camera/LoginPanel/PasswordInput"));
}

void QVLoginScene::RegisterConfirmBtnEvent() {
  const std::string account = InputText("Camera/RegisterPanel/AccountInput");
  const std::string pw = InputText("Camera/RegisterPanel/PasswordInput");
  const std::string confirm = InputText("Camera/RegisterPanel/ConfirmInput");
  if (account.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("REGISTER_ERROR_1"));
  if (account.size() > 18) return QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_99", 18));
  if (pw.size() > 16 || confirm.size() > 16)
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
  HttpMgr::HttpCmdRequest(loginUrl, ToInt(ProtocolId::E_REGISTER_ACCOUNT_10007), req, true);
  isRegister = true;
}

void QVLoginScene::StartGame() {
  protocol::VersionWCS v;
  v.version = gameVersion;
  v.resversion = "0";
  engine::Debug::Log("Check version, GameVer=" + gameVersion + ", resVer=0");
  HttpMgr::HttpCmdRequest(loginUrl, ToInt(ProtocolId::E_CHECK_GAME_VERSION_16001), v, true);
}

void QVLoginScene::PreLoginGameServer() {
  if (m_bIsPreserve) {
    QVQueryWindow::ShowQueryWindow(Localization::Get("QVDRAGONCORRIDOR_TITLE_6"), m_PreserveText,
                                   Localization::Get("CONFIRM"), "", nullptr, nullptr, true);
    return;
  }
  const auto& server = QVLoginWindow::m_currSelectedServerInfo;
  if (!server || !server->srvUrl) {
    engine::Debug::LogError("login: no game server is chosen");
    return;
  }
  protocol::LoginCS login;
  login.srvId = server->srvId;
  login.account = loginCode_;
  login.ext = "adult=-1";
  HttpMgr::SetCmdUrl(*server->srvUrl);
  HttpMgr::HttpCmdRequest(*server->srvUrl, ToInt(ProtocolId::E_LOGIN_GAME_SERVER_1001), login, true);
}

void QVLoginScene::UpdateGameServerItemList(const std::vector<protocol::ServerItem>& list, int32_t prevSrvId) {
  QVLoginWindow::m_staServerList = list;
  m_bIsPreserve = false;
  const protocol::ServerItem* shown = nullptr;
  if (prevSrvId != 0) {
    for (const auto& s : list) {
      if (s.srvId != prevSrvId) continue;
      shown = &s;
      if (s.state == 2) {
        m_PreserveText = s.maintainText.value_or("");
        m_bIsPreserve = true;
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
  if (!shown) return;
  QVServerNameLabel label;
  QVLoginWindow::SetServerName(&label, *shown, false);
  if (auto* go = Find("Camera/ButtonPanel/Anchor-Bottom/ServerListBtn/Label"))
    if (auto* l = go->GetComponent<uikit::UILabel>()) l->set_text(uikit::EscapeMarkup(label.text));
  QVLoginWindow::serverName = shown->srvName.value_or("");
}

void QVLoginScene::OnAccountLogin(const Rsp& rsp) {
  protocol::LoginWSC w;
  if (!DecodeReply(rsp, w)) return engine::Debug::LogError("E_LOGIN_LOGIN_SERVER_10002: the reply does not decode");
  QVLoginWindow::m_staIsOldAccount = w.isOldAccount;
  engine::Debug::Log(std::string("E_LOGIN_LOGIN_SERVER_10002 isOldAccount=") + (w.isOldAccount ? "true" : "false"));
  if (w.prevSrvId == QVLoginWindow::CST_REVIEW_SERVER_ID) w.prevSrvId = 0;
  std::erase_if(w.srvList, [](const protocol::ServerItem& s) { return s.srvId == QVLoginWindow::CST_REVIEW_SERVER_ID; });
  if (isRegister) {
    QVUserAccount::SharedInstance()->SetAccountId(InputText("Camera/RegisterPanel/AccountInput"));
    QVUserAccount::SharedInstance()->SetPassword(InputText("Camera/RegisterPanel/ConfirmInput"));
  } else {
    QVUserAccount::SharedInstance()->SetAccountId(InputText("Camera/LoginPanel/AccountInput"));
    QVUserAccount::SharedInstance()->SetPassword(InputText("Camera/LoginPanel/PasswordInput"));
  }
  QVLoginWindow::accountId = w.accountId;
  QVLoginWindow::accountName = w.accountName.value_or("");
  loginCode_ = w.code.value_or("");
  Show("Camera/ButtonPanel", true);
  Show("Camera/LoginPanel", false);
  Show("Camera/RegisterPanel", false);
  QVLoginWindow::m_preSrvId = w.prevSrvId;
  engine::Debug::Log("E_LOGIN_LOGIN_SERVER_10002, instance.srvList.count=" + std::to_string(w.srvList.size()));
  UpdateGameServerItemList(w.srvList, w.prevSrvId);
}

void QVLoginScene::OnVersion(const protocol::VersionWSC& v) {
  if (v.ver && v.ver->version.value_or("") != gameVersion) {
    const std::string url = v.ver->url.value_or("");
    QVQueryWindow::ShowQueryWindow(Localization::Get("TIP"), v.ver->notice.value_or(""), Localization::Get("UPDATE"),
                                   "", [url] { if (openUrl) openUrl(url); }, nullptr, true);
    return;
  }
  PreLoginGameServer();
}

void QVLoginScene::OnGameLogin(const protocol::LoginSC& sc) {
  QVLoginWindow::m_createPlayer = false;
  QVLoginWindow::m_staIsInCreatePlayerPanel = false;
  if (sc.userState == 1) ShowPlayerCPanel();
  else if (sc.userState == 2) SetSelectPet();
  else return;
  QVLoginWindow::m_createPlayer = true;
  QVLoginWindow::m_staIsInCreatePlayerPanel = true;
}

void QVLoginScene::ShowPlayerCPanel() {
  Show("Camera/ButtonPanel", false);
  Show("Camera/LoginPanel", false);
  Show("Camera/PlayerCreatorPanel", true);
  for (const char* p : {"PlayerNameSet", "BoyBtn", "GirlBtn", "MakePlayButton", "RandBtn"})
    Show(std::string("Camera/PlayerCreatorPanel/Root/") + p, true);
  for (const char* p : {"SelectPet", "ConfirmButton", "Pet1", "Pet2", "Pet3"})
    Show(std::string("Camera/PlayerCreatorPanel/Root/") + p, false);
  if (auto* go = Find("Camera/PlayerCreatorPanel/Root/Title"))
    if (auto* l = go->GetComponent<uikit::UILabel>()) l->set_text(Localization::Get("ACTIVITY_TITLE_174"));
  m_PlayerGender = 1;
}

void QVLoginScene::SetSelectPet() {
  Show("Camera/ButtonPanel", false);
  Show("Camera/LoginPanel", false);
  Show("Camera/PlayerCreatorPanel", true);
  for (const char* p : {"PlayerNameSet", "BoyBtn", "GirlBtn", "MakePlayButton", "RandBtn"})
    Show(std::string("Camera/PlayerCreatorPanel/Root/") + p, false);
  for (const char* p : {"SelectPet", "ConfirmButton", "Pet1", "Pet2", "Pet3"})
    Show(std::string("Camera/PlayerCreatorPanel/Root/") + p, true);
  if (auto* go = Find("Camera/PlayerCreatorPanel/Root/Title"))
    if (auto* l = go->GetComponent<uikit::UILabel>()) l->set_text(Localization::Get("ACTIVITY_TITLE_176"));
  OpenStyle = 0;
  OnClickSelectPetBtn("Pet2");
}

int QVLoginScene::NameWidth(const std::string& utf8) {
  int width = 0;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    width += c < 0x80 ? 1 : len == 4 ? 4 : 2;  // a 4-byte sequence is two UTF-16 code units
    i += len;
  }
  return width;
}

void QVLoginScene::OnClickMakeOKBtn() {
  const std::string name = InputText("Camera/PlayerCreatorPanel/Root/PlayerNameSet/NameInput");
  if (NameWidth(name) > 16) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_177"));
  if (name.empty()) return QVPopupWindow::ShowPopupWindow(Localization::Get("REGISTER_ERROR_5"));
  protocol::CreatePlayerCS req;
  req.name = name;
  req.gender = m_PlayerGender;
  req.modelName = m_PlayerGender == 1 ? "hero_boy" : "hero_girl";
  HttpMgr::HttpCmdRequest(HttpMgr::CmdUrl(), ToInt(ProtocolId::E_CREATE_PLAYER_1002), req, true);
}

void QVLoginScene::OnClickSelectPetBtn(const std::string& button) {
  const int slot = button == "Pet3" ? 1 : button == "Pet2" ? 2 : button == "Pet1" ? 3 : 0;
  if (slot == 0 || slot == OpenStyle) return;
  OpenStyle = slot;
  if (auto it = starters.find(slot); it != starters.end()) m_PlayerCardId = it->second;
  if (auto* go = Find("Camera/PlayerCreatorPanel/Root/SelectPet/Des2/Title"))
    if (auto* l = go->GetComponent<uikit::UILabel>()) l->set_text(std::to_string(m_PlayerCardId));
}

void QVLoginScene::PlayerCPanelConfirm() {
  protocol::SelectRoleCS req;
  req.selectedFormationIds = {m_PlayerCardId};
  awaitingStarter_ = true;
  HttpMgr::HttpCmdRequest(HttpMgr::CmdUrl(), ToInt(ProtocolId::E_CREATE_PLAYER_1006), req, true);
}

void QVLoginScene::StartFirstBattle() {
  engine::Debug::Log("login: the first battle starts");
  if (onFirstBattle) onFirstBattle(FirstBattle{});
}

void QVLoginScene::NetworkProc(Rsp rsp) {
  const bool ok = rsp.code == 0;
  const int32_t id = ToInt(rsp.msgType);
  auto popup = [&] { QVPopupWindow::ShowPopupWindow(QVNetworkProtocol::QVProtocol::GetErrorMsg(rsp)); };
  switch (id) {
    case 1001: {
      if (!ok) return popup();
      protocol::LoginSC sc;
      if (DecodeReply(rsp, sc)) OnGameLogin(sc);
      return;
    }
    case 1002:
      if (ok && QVLoginWindow::m_createPlayer) {
        // The trainer exists: the starter choice follows.
        SetSelectPet();
      }
      return;
    case 1006:
      if (!ok) return popup();
      if (awaitingStarter_) {
        awaitingStarter_ = false;
        QVLoginWindow::m_createPlayer = false;
        QVLoginWindow::m_staIsInCreatePlayerPanel = false;
        StartFirstBattle();
      }
      return;
    case 10002: {
      if (ok) return OnAccountLogin(rsp);
      protocol::ErrSC err;
      DecodeReply(rsp, err);
      engine::Debug::Log("E_LOGIN_LOGIN_SERVER_10002  ERROR......errSC.code = " + std::to_string(err.code));
      if (err.code == -1000) return;  // the SDK logs out; the panel stays for a new login
      const bool quit = err.code == -9999;
      QVQueryWindow::ShowQueryWindow("", QVNetworkProtocol::QVProtocol::GetErrorMsg(rsp), "", "",
                                     [quit] { if (quit && quitApplication) quitApplication(); }, nullptr, true);
      return;
    }
    case 10007:
      if (!ok) return popup();
      // Registered: log in with the new account.
      SendAccountLogin(InputText("Camera/RegisterPanel/AccountInput"), InputText("Camera/RegisterPanel/ConfirmInput"));
      return;
    case 16001: {
      if (!ok) return popup();
      protocol::VersionWSC v;
      if (DecodeReply(rsp, v)) OnVersion(v);
      return;
    }
    default:
      return;
  }
}
