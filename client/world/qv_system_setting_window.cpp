/*
 * Runs the settings window with its account, settings and other pages, plus the rows and entries
 * of its blacklist and portrait panels. FindControls looks the widgets up by path, Start fills
 * them and BindClicks attaches the handlers; a missing widget is tolerated, so handles are tested
 * before use. Switches and sliders write to the running state and the settings store at once,
 * while the server hears of the push switches and the player count when the window closes.
 * Requests go out through Send, and their answers come back through the table set up in
 * DeclareReplies, which listens while the window is enabled.
 */
#include "client/world/qv_system_setting_window.h"

#include <cmath>

#include "client/core/qv_app_state.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_name_random.h"
#include "client/core/qv_player_view.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_stored_settings.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/net/qv_statistics_sdk.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_overlay.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;

QVSystemSettingWindow* QVSystemSettingWindow::m_self = nullptr;

namespace {

// Function ids of the server's switched-off list.
constexpr int E_EXCHANGE_CODE = 1;
constexpr int E_OFFICE_WEBSITE = 2;
constexpr int E_SERVICE_CENTER = 3;

// Prefix of the paths on the settings page; FindControls appends the group and the widget name to
// it.
constexpr const char* kBase = "Anchor-Center/SettingPanel/Scroll View/BaseSettingPanel/";

template <class T>
void Send(int32_t msgId, const T& msg, bool wait) {
  // Encoded before the manager is looked up; without a manager the message is dropped silently.
  // The wait flag is passed on to the request.
  std::string body = protocol::Encode(msg);
  if (auto* http = QVNetworkProtocol::HttpMgr::m_self)
    http->_HttpRequest(QVNetworkProtocol::HttpMgr::CmdUrl(), &QVNetworkProtocol::HttpMgr::HttpCmdResponse,
                       QVProtocol::PackEncoded(msgId, QVProtocol::SessionId(), std::move(body)), wait, 0.0f, msgId);
}

engine::SettingsStore& Store() { return engine::SettingsStore::Shared(); }

void SetActive(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void HideParent(const engine::Handle<engine::GameObject>& go) {
  // The parent is the row around the button, so its caption disappears along with it.
  if (go && go->parent()) go->parent()->SetActive(false);
}

void ClearInput(const engine::Handle<uikit::UIInput>& in) {
  if (in) in->set_value("");
}

}  // namespace

QVSystemSettingWindow* QVSystemSettingWindow::Create() {
  qvui::RegisterLayoutKinds();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVSystemSettingWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {0, 500, 0};
  go->transform().localScale = engine::Vector3::one();
  go->SetActive(true);
  auto* wnd = go->AddComponent<QVSystemSettingWindow>();
  events::Messenger::Broadcast<>(QVMacro::CST_UIWINDOW_CREATE);
  return wnd;
}

QVSystemSettingWindow* QVSystemSettingWindow::CreateSettingPanel() {
  qvui::RegisterLayoutKinds();
  engine::GameObject* go = qvui::InstantiateAsset(kAsset, "QVSystemSettingWindow");
  if (!go) return nullptr;
  go->transform().localPosition = {0, 500, 0};
  go->SetActive(true);
  auto* wnd = go->AddComponent<QVSystemSettingWindow>();
  // Done here rather than left to Start, because ShowSettingPage needs the handles now. Start sees
  // that m_closeBtn is set and does not search again.
  wnd->FindControls();
  wnd->ShowSettingPage();
  return wnd;
}

void QVSystemSettingWindow::SetCombineSkillAnimClose() {
  // 1 means the animation is off, 0 that it is shown. The store and the running copy are written
  // together so that they agree without a reload.
  Store().SetInt(QVSettingKeys::kTripleAttackShow, 1);
  QVAppState::m_tripleAttackShow = 1;
}

// ---- set-up ----

void QVSystemSettingWindow::FindControls() {
  engine::GameObject* r = gameObject();
  // Plain objects are looked up silently, while comp logs each widget it cannot find. Either way
  // the handle stays empty and the window works without that part.
  auto go = [r](const std::string& path) { return engine::Handle<engine::GameObject>(r->Find(path)); };
  auto comp = [r]<class T>(const std::string& path, engine::Handle<T>& out) {
    out = qvui::Get<T>(r, path);
    if (!out) engine::Debug::LogWarning("SystemSetting: no " + path);
  };
  const std::string c = "Anchor-Center/";
  m_closeBtn = go(c + "CloseBtn");
  m_accountBtn = go(c + "Tabs/AccountBtn");
  m_settingBtn = go(c + "Tabs/SettingBtn");
  m_otherBtn = go(c + "Tabs/OtherBtn");
  m_accClick = go(c + "Tabs/AccountBtn/Click");
  m_accUnClick = go(c + "Tabs/AccountBtn/UnClick");
  m_setClick = go(c + "Tabs/SettingBtn/Click");
  m_setUnClick = go(c + "Tabs/SettingBtn/UnClick");
  m_othClick = go(c + "Tabs/OtherBtn/Click");
  m_othUnClick = go(c + "Tabs/OtherBtn/UnClick");
  m_accountPannel = go(c + "AccountPanel");
  m_settingPannel = go(c + "SettingPanel");
  m_otherPannel = go(c + "OtherPanel");

  const std::string a = c + "AccountPanel/";
  comp(a + "AccountName", m_accountName);
  comp(a + "AccountLevel", m_accountLevel);
  comp(a + "PromoteLv", m_playerPromoteLvLabel);
  comp(a + "AccountId", m_accountId);
  comp(a + "PlayerLevel", m_playerLevel);
  comp(a + "PlayerExp", m_playerExp);
  comp(a + "ExpProgress", m_expProgress);
  comp(a + "Portrait", m_accountPortrait);
  m_renameBtn = go(a + "RenameBtn");
  m_modifyPortraitBtn = go(a + "ModifyPortraitBtn");
  m_modifyFrameBtn = go(a + "ModifyFrameBtn");
  m_modifyPortraitPannel = go(a + "PortraitPanel");
  m_modifyCoverBackground = go(a + "PortraitPanel/Cover");
  comp(a + "PortraitPanel/Grid", m_portraitNode);
  m_confirmPortraitBtn = go(a + "PortraitPanel/ConfirmBtn");
  m_modifyFramePannel = go(a + "FramePanel");
  m_frameCoverBackground = go(a + "FramePanel/Cover");
  comp(a + "FramePanel/Grid", m_frameNode);
  m_confirmFrameBtn = go(a + "FramePanel/ConfirmBtn");
  m_blackListBtn = go(a + "BlackListBtn");
  m_blackListPannel = go(a + "BlackListPanel");
  m_blackCoverBackground = go(a + "BlackListPanel/Cover");
  m_closeBlackListBtn = go(a + "BlackListPanel/CloseBtn");
  comp(a + "BlackListPanel/Grid", m_blackListNode);
  m_renamePannel = go(a + "RenamePanel");
  m_coverBackgroundRename = go(a + "RenamePanel/Cover");
  comp(a + "RenamePanel/Input", m_renameInput);
  m_randomBtn = go(a + "RenamePanel/RandomBtn");
  m_confirmRenameBtn = go(a + "RenamePanel/ConfirmBtn");
  m_cancelRenameBtn = go(a + "RenamePanel/CancelBtn");

  const std::string b = kBase;
  comp(b + "AudioSet/MusicToggle", m_musicBtn);
  comp(b + "AudioSet/SoundToggle", m_soundBtn);
  comp(b + "AudioSet/MusicSlider", m_musicRegulation);
  comp(b + "AudioSet/SoundSlider", m_soundRegulation);
  comp(b + "FrameSet/Low", m_lowFrames);
  comp(b + "FrameSet/Middle", m_middleFrames);
  comp(b + "FrameSet/High", m_highFrames);
  comp(b + "BattleSet/HaemalToggle", m_haemalSwtichBtn);
  comp(b + "PushSet/ActivityPush", m_activityPushBtn);
  comp(b + "PushSet/RoutinePush", m_routinePushBtn);
  comp(b + "OtherSet/PlayerAmountLabel", m_playerAmountLabel);
  comp(b + "GameControllerSet/Label", m_showOrHideControllerLabel);
  comp(b + "OtherSet/Slider", m_playerAmountSlider);
  comp(b + "GameControllerSet/Toggle", m_showOrHideControllerToggle);

  const std::string o = c + "OtherPanel/";
  comp(o + "VersionLabel", m_versionNumLabel);
  m_exchangeCDkeyBtn = go(o + "CDKey/ExchangeBtn");
  m_exchangeCDkeyPannel = go(o + "ExchangePanel");
  m_coverBackgroundCDKey = go(o + "ExchangePanel/Cover");
  comp(o + "ExchangePanel/Input", m_CDkeyInput);
  m_confirmExchangeBtn = go(o + "ExchangePanel/ConfirmBtn");
  m_cancelExchangeBtn = go(o + "ExchangePanel/CancelBtn");
  m_bugFeedbackBtn = go(o + "BugBtn");
  m_bugFeedPannel = go(o + "BugPanel");
  m_bugCoverBackground = go(o + "BugPanel/Cover");
  comp(o + "BugPanel/Input", m_bugFeedbackInput);
  m_submitBtn = go(o + "BugPanel/SubmitBtn");
  m_cancelBtn = go(o + "BugPanel/CancelBtn");
  m_serviceBtn = go(o + "Service/ServiceBtn");
  m_servicePannel = go(o + "ServicePanel");
  m_closeServiceBtn = go(o + "ServicePanel/CloseBtn");
  m_jumpGameUrlBtn = go(o + "Website/JumpBtn");
  m_logOutBtn = go(o + "LogOutBtn");
}

void QVSystemSettingWindow::Start() {
  // Portrait entries reach the window through this pointer to hand over their choice.
  m_self = this;
  // The close button stands for the whole set: if its handle is filled, FindControls has already
  // run.
  if (!m_closeBtn) FindControls();

  const int count = QVSceneDataMgr::playerDisplayCount;
  if (m_playerAmountLabel) m_playerAmountLabel->set_text(uikit::Localization::Format("AMOUNT_EX_2", count));
  if (m_playerAmountSlider) {
    // The slider works from 0 to 1, so the count is divided by the maximum. The value is set
    // before the listener is added, so that filling the slider does not count as a change by the
    // player.
    m_playerAmountSlider->set_value(float(count) / float(QVAppState::CST_MAX_PLAYER_AMOUNT));
    m_playerAmountSlider->onChange.Add([this] { PlayerAmountSlider(); });
  }
  if (m_showOrHideControllerLabel) m_showOrHideControllerLabel->set_text(uikit::Localization::Get("Controller_Touch"));
  if (m_showOrHideControllerToggle) {
    m_showOrHideControllerToggle->onChange.Add([this] { JoystickOnToggle(); });
    // Here the listener is already attached, but JoystickOnToggle returns at once because the
    // value equals the current mode.
    m_showOrHideControllerToggle->set_value(QVSceneDataMgr::isJoystick());
  }
  // CloseWindow compares against this to decide whether the server needs the new count.
  m_oldPlayerCount = count;
  // The volume sliders' change actions, which the game's template binds.
  if (m_musicRegulation) m_musicRegulation->onChange.Add([this] { MusicSide(); });
  if (m_soundRegulation) m_soundRegulation->onChange.Add([this] { SoundSide(); });

  BindClicks();
  FillAccount();

  auto* platform = QVPlatformDataMgr::SharedInstance();
  if (m_logOutBtn && platform && !platform->IsExistLogout()) m_logOutBtn->SetActive(false);
  const bool review = QVAppState::IsApCheck();
  auto open = [](int id) { return QVFunctionOpenDataMgr::IsFuncOpen(static_cast<FuncType>(id)); };
  // A row stays only if its function is open and the game is not in review mode; either condition
  // alone hides it.
  if (!open(E_OFFICE_WEBSITE) || review) HideParent(m_jumpGameUrlBtn);
  if (!open(E_SERVICE_CENTER) || review) HideParent(m_serviceBtn);
  if (!open(E_EXCHANGE_CODE) || review) HideParent(m_exchangeCDkeyBtn);
  if (review) SetActive(m_modifyPortraitBtn, false);
}

void QVSystemSettingWindow::BindClicks() {
  auto on = [](const engine::Handle<engine::GameObject>& go, std::function<void()> fn) {
    if (!go) return;
    // The click callback passes the pressed object, which no handler here needs, so it is dropped.
    // Wrapping this way lets the handlers be plain functions without arguments.
    qvui::OnClick(go.Get(), [fn = std::move(fn)](engine::GameObject*) { fn(); });
  };
  // Toggles are handled through clicks on their object, not through onChange. Code that sets a
  // toggle, as ShowSettingPage does, therefore does not flip the setting behind it.
  auto onToggle = [&on](const engine::Handle<uikit::UIToggle>& t, std::function<void()> fn) {
    if (t) on(engine::Handle<engine::GameObject>(t->gameObject()), std::move(fn));
  };
  on(m_closeBtn, [this] { CloseWindow(); });
  on(m_accountBtn, [this] { ShowAccountPage(); });
  on(m_settingBtn, [this] { ShowSettingPage(); });
  on(m_otherBtn, [this] { ShowOtherPage(); });

  on(m_renameBtn, [this] { SetActive(m_renamePannel, true); });
  on(m_randomBtn, [this] {
    QVNameRandom* names = QVNameRandom::SharedInstance();
    // The name list is loaded at the first press and reused afterwards.
    if (names->m_randNameList.empty()) names->LoadData();
    std::optional<std::string> name = names->GetRandName(QVPlayerView::Get().Name());
    // No name found leaves an empty input, which the confirm button then refuses.
    if (m_renameInput) m_renameInput->set_value(name.value_or(""));
  });
  on(m_confirmRenameBtn, [this] {
    if (!m_renameInput || m_renameInput->value().empty()) {
      QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PLEASE_INPUT_RENAME"));
      return;
    }
    protocol::ResetNameCS req;
    req.resetName = m_renameInput->value();
    Send(int32_t(ProtocolId::E_CONFIRM_RENAME_MSG_6002), req, true);
  });
  // Shared by the cancel button and the cover behind the panel, so a tap outside the panel also
  // drops the typed name.
  auto cancelRename = [this] {
    SetActive(m_renamePannel, false);
    ClearInput(m_renameInput);
  };
  on(m_cancelRenameBtn, cancelRename);
  on(m_coverBackgroundRename, cancelRename);

  on(m_modifyPortraitBtn, [this] { ShowPortraitPanel(); });
  on(m_modifyCoverBackground, [this] { CancelPortraitPanel(); });
  on(m_confirmPortraitBtn, [this] { ConfirmModifyPortraitListen(); });
  on(m_modifyFrameBtn, [this] { ShowFramePanel(); });
  on(m_frameCoverBackground, [this] { CancelFramePanel(); });
  on(m_confirmFrameBtn, [this] { ConfirmModifyFrameListen(); });
  on(m_blackListBtn, [this] { ShowBlackListPanel(); });
  on(m_blackCoverBackground, [this] { CancelBlackListPanel(); });
  on(m_closeBlackListBtn, [this] { CancelBlackListPanel(); });

  onToggle(m_activityPushBtn, [this] {
    FlipSwitch(QVAppState::m_actPushNum, QVSettingKeys::kActivityPush, m_activityPushBtn.Get(), nullptr);
  });
  onToggle(m_routinePushBtn, [this] {
    FlipSwitch(QVAppState::m_nolPushNum, QVSettingKeys::kRoutinePush, m_routinePushBtn.Get(), nullptr);
  });
  onToggle(m_musicBtn, [this] {
    FlipSwitch(QVAppState::m_musicSwitch, QVSettingKeys::kMusicOpenOrClose, m_musicBtn.Get(),
               [](bool off) { QVSoundMgr::SetMusicMute(off); });
  });
  onToggle(m_soundBtn, [this] {
    FlipSwitch(QVAppState::m_soundSwitch, QVSettingKeys::kSoundOpenOrClose, m_soundBtn.Get(),
               [](bool off) { QVSoundMgr::SetSoundMute(off); });
  });
  onToggle(m_lowFrames, [this] { SetFrameRate(30, m_lowFrames.Get()); });
  onToggle(m_middleFrames, [this] { SetFrameRate(40, m_middleFrames.Get()); });
  onToggle(m_highFrames, [this] { SetFrameRate(50, m_highFrames.Get()); });
  onToggle(m_haemalSwtichBtn, [this] {
    // The toggle is set from the stored state before that state changes: shown now means switching
    // off, so the tick goes and 1 is stored; otherwise the tick comes and 0 is stored.
    if (QVAppState::IsShowtripleAttack()) {
      m_haemalSwtichBtn->Set(false);
      SetCombineSkillAnimClose();
    } else {
      m_haemalSwtichBtn->Set(true);
      Store().SetInt(QVSettingKeys::kTripleAttackShow, 0);
      QVAppState::m_tripleAttackShow = 0;
    }
  });

  // A panel with one text input: its button opens it, submit sends the text
  // (an empty one is refused with `emptyKey`), cancel and the cover close it
  // and clear the input. The handles are read when pressed.
  auto textPanel = [&](const engine::Handle<engine::GameObject>& openBtn, engine::Handle<engine::GameObject>& panel,
                       engine::Handle<uikit::UIInput>& input, const engine::Handle<engine::GameObject>& submitBtn,
                       const engine::Handle<engine::GameObject>& cancelBtn,
                       const engine::Handle<engine::GameObject>& cover, const char* emptyKey,
                       std::function<void(const std::string&)> send) {
    // The panel and input are captured by reference, so callers must pass members of the window
    // and not local handles, which would be gone by the time of a click.
    on(openBtn, [&panel] { SetActive(panel, true); });
    on(submitBtn, [&input, emptyKey, send = std::move(send)] {
      if (!input || input->value().empty()) {
        QVPopupWindow::ShowPopupWindow(uikit::Localization::Get(emptyKey));
        return;
      }
      // The panel stays open after sending; the text is cleared when the reply arrives.
      send(input->value());
    });
    auto cancel = [&panel, &input] {
      SetActive(panel, false);
      ClearInput(input);
    };
    on(cancelBtn, cancel);
    on(cover, cancel);
  };
  textPanel(m_exchangeCDkeyBtn, m_exchangeCDkeyPannel, m_CDkeyInput, m_confirmExchangeBtn, m_cancelExchangeBtn,
            m_coverBackgroundCDKey, "PLEASE_PRINT_CDKEY", [](const std::string& text) {
              protocol::SendCDKeyCS req;
              req.cdkey = text;
              Send(int32_t(ProtocolId::E_EXCHANGE_CDKEY_MSG_6101), req, true);
            });
  textPanel(m_bugFeedbackBtn, m_bugFeedPannel, m_bugFeedbackInput, m_submitBtn, m_cancelBtn, m_bugCoverBackground,
            "PLESSE_INPUT_BUG", [](const std::string& text) {
              protocol::SendBugMsgCS req;
              req.bugStr = text;
              Send(int32_t(ProtocolId::E_SUBNIT_BUG_MSG_6201), req, true);
            });

  on(m_serviceBtn, [] {
    // The account server's text: shown as written, never as markup.
    QVQueryWindow::ShowQueryWindow(uikit::Localization::Get("SERVICE"), uikit::EscapeMarkup(QVAppState::m_serviceContent),
                                   uikit::Localization::Get("CLOSE"), "", nullptr, nullptr, true);
  });
  on(m_closeServiceBtn, [this] { SetActive(m_servicePannel, false); });
  on(m_jumpGameUrlBtn, [] { QVSdkMgr::OpenWebview(uikit::Localization::Get("OFFICIAL_WEBSITE")); });
  on(m_logOutBtn, [] {
    QVAndroidSdkMgr::SdkLogout();
    QVStatisticsSdk::Logout();
  });
}

void QVSystemSettingWindow::FillAccount() {
  const int level = QVPlayerView::Get().Level();
  // The name is the player's own typing: shown as typed, never as markup.
  if (m_accountName) m_accountName->set_text(uikit::EscapeMarkup(QVPlayerView::Get().Name()));
  // The one player level feeds this label and the next two, each with its own wording.
  if (m_accountLevel) m_accountLevel->set_text(uikit::Localization::Format("LEVEL", level));
  if (m_playerLevel) m_playerLevel->set_text(uikit::Localization::Format("ACCOUNT_LEVEL", level));
  if (m_playerPromoteLvLabel) m_playerPromoteLvLabel->set_text(uikit::Localization::Format("TOP_LEVEL", level));
  if (m_accountId) m_accountId->set_text(uikit::Localization::Format("ACCOUNT_ID", QVPlayerView::Get().Id()));
  const int64_t exp = QVPlayerView::Get().Exp();
  const int64_t need = QVUserDataMgr::SharedInstance()->GetLvNeedExp(level);
  if (m_playerExp) m_playerExp->set_text(std::to_string(exp) + "/" + std::to_string(need));
  // A level without a need (the table's last) reads as full rather than dividing by 0.
  if (m_expProgress) m_expProgress->set_value(need > 0 ? float(exp) / float(need) : 1.0f);
  if (m_accountPortrait) {
    m_accountPortrait->set_spriteName(QVAppState::IsApCheck() ? QVAppState::GetReviewPortrait()
                                                              : QVPlayerView::Get().Portrait());
    // Called after the sprite is chosen, since the size is taken from that sprite.
    m_accountPortrait->MakePixelPerfect();
  }
}

// ---- pages ----

void QVSystemSettingWindow::ShowPage(int page) {
  // Pages are numbered 0 account, 1 settings and 2 other. Each tab has two pictures, Click for the
  // open page and UnClick for the rest, so page 1 shows one Click and two UnClick pictures.
  SetActive(m_accountPannel, page == 0);
  SetActive(m_settingPannel, page == 1);
  SetActive(m_otherPannel, page == 2);
  SetActive(m_accClick, page == 0);
  SetActive(m_accUnClick, page != 0);
  SetActive(m_setClick, page == 1);
  SetActive(m_setUnClick, page != 1);
  SetActive(m_othClick, page == 2);
  SetActive(m_othUnClick, page != 2);
}

void QVSystemSettingWindow::ShowAccountPage() { ShowPage(0); }

void QVSystemSettingWindow::ShowOtherPage() {
  ShowPage(2);
  if (m_versionNumLabel) {
    auto* platform = QVPlatformDataMgr::SharedInstance();
    m_versionNumLabel->set_text(
        uikit::Localization::Format("GAME_VERSION", platform ? platform->GetGameVersion() : std::string()));
  }
}

void QVSystemSettingWindow::ShowSettingPage() {
  ShowPage(1);
  // In these four switches 0 means on and 1 means off, hence the comparison with 0.
  if (m_musicBtn) m_musicBtn->Set(QVAppState::m_musicSwitch == 0, false);
  if (m_soundBtn) m_soundBtn->Set(QVAppState::m_soundSwitch == 0, false);
  if (m_activityPushBtn) m_activityPushBtn->Set(QVAppState::m_actPushNum == 0, false);
  if (m_routinePushBtn) m_routinePushBtn->Set(QVAppState::m_nolPushNum == 0, false);
  if (m_haemalSwtichBtn) m_haemalSwtichBtn->Set(QVAppState::IsShowtripleAttack(), false);
  const float music = QVAppState::m_musicVolumeSize, sound = QVAppState::m_soundVolumeSize;
  // Once Start has bound the sliders, setting a value also runs MusicSide or SoundSide, which
  // stores the same volume again, or the minimum volume if it was 0.
  if (m_musicRegulation) m_musicRegulation->set_value(music);
  if (m_soundRegulation) m_soundRegulation->set_value(sound);
  // Goes through SetFrameRate, so opening the page also applies and stores the rate again, besides
  // ticking its toggle.
  switch (QVAppState::m_frameRankNum) {
    case 30: SetFrameRate(30, m_lowFrames.Get()); break;
    case 40: SetFrameRate(40, m_middleFrames.Get()); break;
    case 50: SetFrameRate(50, m_highFrames.Get()); break;
    default: break;  // an odd stored rate: no toggle, nothing stored
  }
}

// ---- switches ----

void QVSystemSettingWindow::FlipSwitch(int& field, const char* key, uikit::UIToggle* toggle,
                                       const std::function<void(bool)>& apply) {
  // Anything but 0 or 1 is left untouched: no toggle moves and nothing is stored.
  if (field != 0 && field != 1) return;
  // With the music on, field is 0: next becomes 1, the toggle is cleared, 1 is stored and apply
  // receives true, which mutes. The next press runs the same way back to 0 and unmutes.
  const int next = field == 0 ? 1 : 0;
  if (toggle) toggle->Set(next == 0);
  Store().SetInt(key, next);
  field = next;
  if (apply) apply(next != 0);
}

void QVSystemSettingWindow::SetFrameRate(int fps, uikit::UIToggle* toggle) {
  if (toggle) toggle->Set(true);
  engine::Application::set_targetFrameRate(fps);
  // Read back from the engine, so the stored value is the rate it reports rather than the one
  // asked for.
  QVAppState::m_frameRankNum = engine::Application::targetFrameRate();
  Store().SetInt(QVSettingKeys::kFramesRank, QVAppState::m_frameRankNum);
}

void QVSystemSettingWindow::MusicSide() {
  if (!m_musicRegulation) return;
  if (m_musicRegulation->value() == 0) m_musicRegulation->set_value(QVStoredSettings::kMinVolume);  // re-enters
  // Read again after the correction above, so a slider pulled down to 0 is stored and played at
  // the minimum volume. Silence comes from the music switch instead.
  const float v = m_musicRegulation->value();
  QVAppState::m_musicVolumeSize = v;
  Store().SetFloat(QVSettingKeys::kMusicSize, v);
  QVSoundMgr::SetMusicVolume(v);
}

void QVSystemSettingWindow::SoundSide() {
  if (!m_soundRegulation) return;
  // Same floor as in MusicSide: the value is raised first and then read, so 0 is not stored.
  if (m_soundRegulation->value() == 0) m_soundRegulation->set_value(QVStoredSettings::kMinVolume);
  const float v = m_soundRegulation->value();
  QVAppState::m_soundVolumeSize = v;
  Store().SetFloat(QVSettingKeys::kSoundSize, v);
  QVSoundMgr::SetSoundVolume(v);
}

void QVSystemSettingWindow::PlayerAmountSlider() {
  if (!m_playerAmountSlider) return;
  // The fraction is cut off, not rounded. With a maximum of 40, a slider at 0.99 gives 39.6 and so
  // 39; the full 40 needs the slider at its end.
  const int count = int(m_playerAmountSlider->value() * float(QVAppState::CST_MAX_PLAYER_AMOUNT));
  if (m_playerAmountLabel) m_playerAmountLabel->set_text(uikit::Localization::Format("AMOUNT_EX_2", count));
  QVSceneDataMgr::playerDisplayCount = count;
  // Stored at every movement of the slider, whereas the server is told once, in CloseWindow.
  QVStoredSettings::StorePlayerDisplayCount(Store(), count);
}

void QVSystemSettingWindow::JoystickOnToggle() {
  if (!enabled() || !m_showOrHideControllerToggle) return;
  const bool joystick = m_showOrHideControllerToggle->value();
  // Only the map's trainer switches (and stores) its controller.
  if (joystick == QVSceneDataMgr::isJoystick()) return;
  // The call names no mode, it just asks for a switch. That is why the comparison above must come
  // first: it limits the call to a real difference. Without a trainer on the map nothing changes.
  if (QVPlayerControllerEntity* trainer = QVPlayerControllerEntity::SharedInstance()) trainer->SwitchControllerMode();
}

// ---- close and replies ----

void QVSystemSettingWindow::CloseWindow() {
  // Closing starts with a request; the window itself is destroyed by the reply handler for the
  // same message id. Until then it stays on screen.
  protocol::SettingCS req;
  req.actPush = QVAppState::m_actPushNum;
  req.nolPush = QVAppState::m_nolPushNum;
  Send(int32_t(ProtocolId::E_SETTING_PUSH_MSG_6001), req, true);
  const int count = QVSceneDataMgr::playerDisplayCount;
  // Sent only if the count differs from the one Start saw, and without waiting, since no reply to
  // it is handled here.
  if (count != m_oldPlayerCount) {
    protocol::SetSceneVisiblePlayersCS n;
    n.n = count;
    Send(int32_t(ProtocolId::E_SET_VISABLE_PLAYER_AMOUNT_2013), n, false);
  }
}

// A refusal shows the server's text; an unreadable body keeps the window as it was.
void QVSystemSettingWindow::DeclareReplies() {
  // Completes CloseWindow: the push settings have been accepted, so the window can go.
  m_replies.OnDone(ProtocolId::E_SETTING_PUSH_MSG_6001, [this] { engine::Destroy(gameObject()); });
  m_replies.OnDone(ProtocolId::E_CONFIRM_RENAME_MSG_6002, [this] {
    // The reply is handled without a body, so the accepted name is taken from the input. It must
    // be read before ClearInput below empties it.
    const std::string name = m_renameInput ? m_renameInput->value() : std::string();
    QVPlayer::sharedInstance()->SetName(name);
    if (m_accountName) m_accountName->set_text(uikit::EscapeMarkup(name));
    // The city screen's name label follows the player's data.
    events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_PLAYER_DATA);
    ClearInput(m_renameInput);
    SetActive(m_renamePannel, false);
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("RENAME_SUCCEFUL"));
  });
  m_replies.On<protocol::GetSettingInfoSC>(ProtocolId::E_GET_SETTING_PUSH_MSG_6005,
                                           [this](const protocol::GetSettingInfoSC& info) {
                                             auto show = [](uikit::UIToggle* t, int v) {
                                               if (t && (v == 0 || v == 1)) t->Set(v == 1);
                                             };
                                             show(m_activityPushBtn.Get(), info.actPush);
                                             show(m_routinePushBtn.Get(), info.nolPush);
                                           });
  // GetCardsSC: field 1, the cards.
  m_replies.OnFrame(
      ProtocolId::E_GET_CHARACTER_LIST_1401,
      [this](const RspMsgCntx& rsp) {
        // Decoded into a local list, so a body that cannot be read leaves m_cardInfo as it was. An
        // empty list changes nothing either.
        std::vector<protocol::Card> cards;
        if (rsp.cmd && !protocol::DecodeList(*rsp.cmd, cards)) return;
        // The first card is kept as the record of a gift creature, for DelayShowCard to show.
        if (!cards.empty()) m_cardInfo = cards.front();
      },
      &QVReplyTable::ShowRefusal);
  m_replies.On<protocol::SendCDKeySC>(ProtocolId::E_EXCHANGE_CDKEY_MSG_6101, [this](const protocol::SendCDKeySC& reply) {
    ClearInput(m_CDkeyInput);
    m_instance = reply;
    // A cardId of 0 means the code gave no creature. Otherwise the short delay leaves room for the
    // character list with the creature's record to arrive before DelayShowCard looks for it.
    if (reply.cardId != 0) Invoke("DelayShowCard", 0.1f);
  });
  m_replies.On<protocol::GetBlacklistListSC>(ProtocolId::E_BLACK_LIST_MSG_5005,
                                             [this](const protocol::GetBlacklistListSC& reply) { FillBlackList(reply); });
  m_replies.OnDone(ProtocolId::E_SEND_BLACKLIST_MSG_5003, [this] { RemoveUnblockedRow(); });
  m_replies.OnDone(ProtocolId::E_SUBNIT_BUG_MSG_6201, [this] {
    ClearInput(m_bugFeedbackInput);
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("SUBMIT_BUG_SUCCESS"));
  });
}

void QVSystemSettingWindow::DelayShowCard() {
  if (!m_instance) return;
  // Holds a handle instead of this, because the callback may run after the settings window is
  // destroyed. Both records are reset together, so the next code cannot show the creature of the
  // previous one.
  auto done = [h = engine::Handle<QVSystemSettingWindow>(this)] {
    if (h) {
      h->m_instance.reset();
      h->m_cardInfo.reset();
    }
  };
  ShowGiftCreature(m_instance->cardId, m_cardInfo, done);
}

void QVSystemSettingWindow::ShowGiftCreature(int cardId, const std::optional<protocol::Card>& card,
                                             std::function<void()> done) {
  // When the creature window opens, it receives done and this method is finished. In the other
  // cases, no record or no window, done is called below so that the caller's clean-up still
  // happens.
  if (card && QVGetCharacterWindow::CreateAndHideFreeBtn(*card, {}, done)) return;
  if (!card) engine::Debug::LogWarning("settings: the gift's creature " + std::to_string(cardId) + " came without its record");
  if (done) done();
}

void QVSystemSettingWindow::OnEnable() {
  // Invoke finds the method by this name, so it must be bound before a reply can schedule it.
  BindMethod("DelayShowCard", &QVSystemSettingWindow::DelayShowCard);
  // The handlers are declared before Listen starts delivering replies to them.
  DeclareReplies();
  m_replies.Listen(this);
  events::Messenger::AddListener(QVMacro::CST_BATTLE_OPEN_SCENE, this, &QVSystemSettingWindow::OnBattleOpenScene);
  listening_ = true;
}

void QVSystemSettingWindow::OnDisable() {
  // Makes a second call harmless: the listeners are removed only if OnEnable has added them.
  if (!listening_) return;
  m_replies.Stop();
  events::Messenger::RemoveListener(QVMacro::CST_BATTLE_OPEN_SCENE, this, &QVSystemSettingWindow::OnBattleOpenScene);
  listening_ = false;
}

void QVSystemSettingWindow::OnDestroy() {
  // A newer window may already have put itself here in its Start; its pointer must survive the end
  // of the old one.
  if (m_self == this) m_self = nullptr;
}

// ---- portrait and frame panels ----

void QVSystemSettingWindow::FillEntries(uikit::UIGrid* grid, int count,
                                        std::vector<engine::Handle<engine::GameObject>>& list,
                                        const std::function<void(engine::GameObject*, int)>& setUp) {
  // Shared by the portrait and frame panels. It appends to the list and does not clear it, so
  // callers check first that the list is empty.
  engine::GameObject* tpl = engine::Resources::Load(kPortraitEntryAsset);
  if (!tpl || !grid) {
    // The message names whichever is missing, the entry template or the grid.
    engine::Debug::LogError(std::string("QVSystemSettingWindow: no ") + (tpl ? "grid" : kPortraitEntryAsset) +
                            " for the entries");
    return;
  }
  for (int k = 0; k < count; ++k) {
    engine::GameObject* entry = engine::Instantiate(tpl, grid->gameObject());
    if (!entry) continue;
    entry->set_name(std::to_string(k));
    entry->transform().localPosition = {};
    entry->transform().localScale = engine::Vector3::one();
    // Runs after the entry is placed and before it is listed, with its index counted from 0.
    setUp(entry, k);
    list.emplace_back(entry);
    grid->Reposition();
  }
}

void QVSystemSettingWindow::EmptyEntries(std::vector<engine::Handle<engine::GameObject>>& list) {
  for (auto& entry : list)
    if (entry) engine::Destroy(entry.Get());
  // The empty list also tells the Show methods to build the entries anew at the next opening.
  list.clear();
}

void QVSystemSettingWindow::ShowPortraitPanel() {
  SetActive(m_modifyPortraitPannel, true);
  // Entries are still there when the button is pressed twice, so they are not added again.
  if (!m_portraitList.empty()) return;
  FillEntries(m_portraitNode.Get(), kPortraitCount, m_portraitList, [](engine::GameObject* entry, int k) {
    // The template may carry the component already; it is added only when absent, so that an entry
    // does not answer a tap twice.
    auto* portrait = entry->GetComponent<QVModifyPortrait>();
    if (!portrait) portrait = entry->AddComponent<QVModifyPortrait>();
    // Numbers start at 1 while entries start at 0, so the first entry has number 1 and shows the
    // sprite named "1". The entry's Start reads this field, as it does the sprite below.
    portrait->m_portraitNum = k + 1;
    if (engine::GameObject* sprite = entry->Find("Portrait"))
      portrait->m_portrait = sprite->GetComponent<uikit::UISprite>();
  });
}

void QVSystemSettingWindow::CancelPortraitPanel() {
  EmptyEntries(m_portraitList);
  SetActive(m_modifyPortraitPannel, false);
}

void QVSystemSettingWindow::ConfirmModifyPortraitListen() {
  // Filled when a portrait entry is tapped; as long as it is empty there is nothing to send.
  if (m_portraitName.empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("PLEASE_CHOOSE_PORTRAIT"));
    return;
  }
  protocol::ResetIconCS req;
  req.iconUrl = m_portraitName;
  Send(int32_t(ProtocolId::E_MODIFY_PORTRAIT_MSG_6003), req, true);
}

void QVSystemSettingWindow::ShowFramePanel() {
  SetActive(m_modifyFramePannel, true);
  if (!m_frameList.empty()) return;
  // Frame k is frame number k + 1; a tap on one chooses it for the confirmation.
  engine::Handle<QVSystemSettingWindow> self(this);
  // The tap handler gets a handle to the window, since it belongs to the entry and must not count
  // on the window still being there.
  FillEntries(m_frameNode.Get(), kFrameCount, m_frameList, [self](engine::GameObject* entry, int k) {
    if (auto* l = uikit::UIEventListener::Get(entry))
      qvui::OnClick(l->gameObject(), [self, k](engine::GameObject*) {
        if (self) self->m_frameUrl = k + 1;
      });
  });
}

void QVSystemSettingWindow::CancelFramePanel() {
  EmptyEntries(m_frameList);
  SetActive(m_modifyFramePannel, false);
}

void QVSystemSettingWindow::ConfirmModifyFrameListen() {
  protocol::ResetIconFrameCS req;
  req.iconFrame = m_frameUrl;
  Send(int32_t(ProtocolId::E_MODIFY_FRAME_MSG_6004), req, true);
}

// ---- blacklist ----

void QVSystemSettingWindow::ShowBlackListPanel() {
  // The panel opens straight away and is empty at first; FillBlackList adds the rows when the
  // answer comes.
  SetActive(m_blackListPannel, true);
  // The request carries no fields.
  Send(int32_t(ProtocolId::E_BLACK_LIST_MSG_5005), protocol::GetBlacklistListSC{}, true);
}

void QVSystemSettingWindow::CancelBlackListPanel() {
  EmptyEntries(m_blackList);
  SetActive(m_blackListPannel, false);
}

void QVSystemSettingWindow::FillBlackList(const protocol::GetBlacklistListSC& reply) {
  // A second answer (the button pressed again) replaces the rows.
  EmptyEntries(m_blackList);
  // The old rows are already gone at this point, so an empty answer leaves an empty panel with a
  // notice over it.
  if (reply.list.empty()) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("NO_REMOVE_BLACKLIST"));
    return;
  }
  engine::GameObject* tpl = engine::Resources::Load(kBlackListItemAsset);
  if (!tpl || !m_blackListNode) {
    engine::Debug::LogError(std::string("QVSystemSettingWindow: no ") + (tpl ? "blacklist grid" : kBlackListItemAsset) +
                            " for the blacklist rows");
    return;
  }
  for (std::size_t i = 0; i < reply.list.size(); ++i) {
    const protocol::PlayerInfo& player = reply.list[i];
    engine::GameObject* entry = engine::Instantiate(tpl, m_blackListNode->gameObject());
    if (!entry) continue;
    entry->transform().localPosition = {};
    entry->transform().localScale = engine::Vector3::one();
    auto* row = entry->GetComponent<QVBlackListItem>();
    if (!row) row = entry->AddComponent<QVBlackListItem>();
    // The row only receives plain values here; its Start finds the labels and writes them, so all
    // fields have to be set before it runs.
    row->m_playerLv = player.lv;
    row->m_playerName = player.name.value_or("");
    row->m_playerId = player.id;
    row->m_playerPortrait = player.iconUrl.value_or("");
    row->m_indexNum = static_cast<int32_t>(i);
    m_blackList.emplace_back(entry);
  }
  // One layout after the last row is enough, because the rows are not shown in between.
  m_blackListNode->Reposition();
}

void QVSystemSettingWindow::RemoveUnblockedRow() {
  engine::GameObject* gone = QVBlackListItem::m_blackSeleteItem.Get();
  // The selection is empty if the row has been destroyed in the meantime, and then there is
  // nothing left to remove.
  if (!gone) return;
  // Drops the removed row and any dead handles in one pass. The loop below depends on this, as it
  // uses each entry without a test.
  std::erase_if(m_blackList, [gone](const engine::Handle<engine::GameObject>& h) { return !h || h.Get() == gone; });
  gone->SetParent(nullptr, false);  // out of the grid before it is laid out again
  engine::Destroy(gone);
  QVBlackListItem::m_blackSeleteItem = {};
  if (!m_blackListNode) return;
  for (auto& entry : m_blackList) {
    entry->SetParent(m_blackListNode->gameObject(), false);
    entry->transform().localPosition = {};
    entry->transform().localScale = engine::Vector3::one();
  }
  m_blackListNode->Reposition();
}

// One slot shared by all rows. The answer to an unblock request is handled without a body, so this
// is how the window knows which row to take out.
engine::Handle<engine::GameObject> QVBlackListItem::m_blackSeleteItem;

void QVBlackListItem::Start() {
  engine::GameObject* go = gameObject();
  auto label = [go](const char* path) {
    engine::GameObject* child = go->Find(path);
    return engine::Handle<uikit::UILabel>(child ? child->GetComponent<uikit::UILabel>() : nullptr);
  };
  // A label the template has already assigned is kept; only empty ones are searched for. A child
  // that is missing leaves the handle empty, and its text is skipped below.
  if (!m_blackListLevel) m_blackListLevel = label("LevelLabel");
  if (!m_blackListName) m_blackListName = label("NameLabel");
  if (!m_portrait)
    if (engine::GameObject* p = go->Find("Portrait")) m_portrait = p->GetComponent<uikit::UISprite>();
  if (!m_removeBtn) m_removeBtn = go->Find("RemoveBtn");
  if (m_removeBtn)
    if (auto* l = uikit::UIEventListener::Get(m_removeBtn.Get()))
      qvui::OnClick(l->gameObject(), [self = engine::Handle<QVBlackListItem>(this)](engine::GameObject*) {
        if (self) self->RemoveBlackListListen();
      });
  if (m_blackListLevel) m_blackListLevel->set_text(uikit::Localization::Format("LEVEL", m_playerLv));
  if (m_blackListName) m_blackListName->set_text(uikit::EscapeMarkup(m_playerName));
  if (m_portrait) m_portrait->set_spriteName(m_playerPortrait);
}

void QVBlackListItem::RemoveBlackListListen() {
  // Noted before sending, so that the row is known when the answer arrives.
  m_blackSeleteItem = engine::Handle<engine::GameObject>(gameObject());
  protocol::SetBlacklistCS req;
  req.playerId = m_playerId;
  // 0 takes the player off the blacklist.
  req.enable = 0;
  Send(int32_t(ProtocolId::E_SEND_BLACKLIST_MSG_5003), req, true);
}

void QVBlackListItem::OnDestroy() { m_blackSeleteItem = {}; }

// ---- portrait entry ----

void QVModifyPortrait::Start() {
  // Without a sprite the entry shows nothing of its own but can still be tapped and chosen.
  if (!m_portrait) return;
  m_portrait->set_spriteName(std::to_string(m_portraitNum));
  m_portrait->MakePixelPerfect();
}

void QVModifyPortrait::OnClick() {
  // The choice is the portrait this entry shows (its object is named by its
  // index, one below), so a confirm after a "no" sends the one looked at.
  if (QVSystemSettingWindow* w = QVSystemSettingWindow::GetInstance()) w->m_portraitName = std::to_string(m_portraitNum);
  using uikit::Localization;
  // The question may still be open when the panel is closed and its entries destroyed; an empty
  // handle then turns "yes" into nothing.
  engine::Handle<QVModifyPortrait> self(this);
  QVQueryWindow::ShowQueryWindow(
      Localization::Get("MODIFY_PORTRAIT"), Localization::Get("ASK_MODIFY_PORTRAIT"), Localization::Get("YES"),
      Localization::Get("NO"),
      [self] {
        if (self) self->ModifyPortraitListen();
      },
      nullptr, false);
}

void QVModifyPortrait::ModifyPortraitListen() {
  const std::string portrait = std::to_string(m_portraitNum);
  protocol::ResetIconCS req;
  req.iconUrl = portrait;
  // Keeps the window's choice equal to the portrait sent, so that its confirm button would send
  // the same one.
  if (QVSystemSettingWindow* w = QVSystemSettingWindow::GetInstance()) w->m_portraitName = portrait;
  Send(int32_t(ProtocolId::E_MODIFY_PORTRAIT_MSG_6003), req, true);
}
