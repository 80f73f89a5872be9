/*
 * Drives the frame around a battle: pause, speed and auto play buttons, the timer, the loot
 * counters, the weather badge and the floor number. Awake finds the widgets and subscribes to the
 * battle's messages, OnEnable parks the sliding parts off their places, and Start reads the saved
 * settings and starts the timer. After that the display reacts to button clicks and messages. The
 * game's time scale and sound pitch are global, so CleanUp must put them back when the display
 * goes, whether through RestartPlay or OnDestroy.
 */
#include "client/battle_ui/qv_battle_ui_ctrl.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_effect_property.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_world_screens.h"
#include "client/core/qv_sound_mgr.h"
#include "client/player/qv_player.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/touch.h"

using qvui::At;
using qvui::Get;
using events::Messenger;
using L = uikit::Localization;

namespace {

constexpr const char* kSpeedKey = "BattleSpeed";
constexpr const char* kAutoPlayKey = "AutoPlay";
// Alpha change per second, so a full fade takes a quarter of a second.
constexpr float kFadePerSecond = 4;

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }
QVInstanceType Kind() { return Store().GetCurrInstanceType(); }
engine::SettingsStore& Settings() { return engine::SettingsStore::Shared(); }

void Unbind(engine::GameObject* go) {
  qvui::ClearClick(go);
}

// Places a short-lived effect under a child of the display (nothing when the
// asset is missing).
void PlaceEffect(engine::GameObject* root, const char* parentPath, const char* asset) {
  engine::GameObject* parent = At(root, parentPath);
  if (!parent) return;
  if (engine::GameObject* eff = QVEffectProperty::CreateUiEffect(parent, asset)) QVGOKillSelf::Create(eff, 3);
}

}  // namespace

// Widgets are looked up before the subscriptions, so a message handler never runs with the lookups
// still to come. The paths are tied to the layout; renaming a node there means changing it here
// and, for some, in the effect and hiding code below.
void QVBattleUICtrl::Awake() {
  engine::GameObject* go = gameObject();
  const std::string top = "Camera/BattlePanel/";
  m_camera = Get<engine::Camera>(go, "Camera");
  m_battleUiPanel = Get<uikit::UIPanel>(go, "Camera/BattlePanel");
  m_battleUIPanel = At(go, "Camera/BattlePanel");
  m_pauseBtnGO = At(go, top + "Anchor-TopRight/Btns/PauseBtn");
  m_speedBtnGO = At(go, top + "Anchor-TopRight/Btns/SpeedBtn");
  m_autoPlayBtnGO = At(go, top + "Anchor-TopRight/Btns/AutoPlayBtn");
  m_speedLabel = Get<uikit::UILabel>(go, top + "Anchor-TopRight/Btns/SpeedBtn/Label");
  m_speedUpEff = At(go, top + "Anchor-TopRight/Btns/SpeedBtn/SpeedUpEff");
  m_autoPlayLabel = Get<uikit::UILabel>(go, top + "Anchor-TopRight/Btns/AutoPlayBtn/Label");
  m_autoPlayBtnLight = At(go, top + "Anchor-TopRight/Btns/AutoPlayBtn/Light");
  m_autoPlayEff = At(go, top + "Anchor-TopRight/Btns/AutoPlayBtn/AutoPlayEff");
  m_btnsTw = Get<tween::TweenPosition>(go, top + "Anchor-TopRight/Btns");
  m_timeLabel = Get<uikit::UILabel>(go, top + "Anchor-TopLeft/TimeLabel");
  m_lootPanel = At(go, top + "Anchor-TopLeft/LootPanel");
  m_goldAmountLabel = Get<uikit::UILabel>(go, top + "Anchor-TopLeft/LootPanel/GoldLabel");
  m_itemAmountLabel = Get<uikit::UILabel>(go, top + "Anchor-TopLeft/LootPanel/ItemSet/Label");
  m_stageNameLabel = Get<uikit::UILabel>(go, top + "Anchor-TopLeft/StageName/Label");
  m_animalTrialUI = At(go, top + "Anchor-TopLeft/AnimalTrial");
  m_animalTrialNum = Get<uikit::UILabel>(go, top + "Anchor-TopLeft/AnimalTrial/Label");
  m_weatherSprite = Get<uikit::UISprite>(go, top + "Anchor-TopLeft/Weather/Sprite");
  m_weatherLabel = Get<uikit::UILabel>(go, top + "Anchor-TopLeft/Weather/Label");
  m_dialogsTw = Get<tween::TweenPosition>(go, "Camera/Dialogs");
  m_readyBattleSet = At(go, "Camera/ReadySet");
  m_battleEndWinEff = At(go, "Camera/WinEff");
  m_battleEndLostEff = At(go, "Camera/LostEff");
  m_battleResultPanel = At(go, "Camera/ResultPanel");
  m_pausePanel = At(go, "Camera/PausePanel");
  m_continueBtn = At(go, "Camera/PausePanel/ContinueBtn");
  m_settingBtn = At(go, "Camera/PausePanel/SettingBtn");
  m_backToCityBtn = At(go, "Camera/PausePanel/BackToCityBtn");
  m_backToMapBtn = At(go, "Camera/PausePanel/BackToMapBtn");

  // Each of these needs its counterpart in CleanUp, with the same message and method.
  Messenger::AddListener(QVMacro::CST_BATTLE_FINISHED, this, &QVBattleUICtrl::BattleFinished);
  Messenger::AddListener(QVMacro::CST_HIDE_BATTLE_UI, this, &QVBattleUICtrl::HideBattleUI);
  Messenger::AddListener(QVMacro::CST_HIDE_BATTLE_UI_AND_MAP, this, &QVBattleUICtrl::HideBattleUI);
  Messenger::AddListener(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, this, &QVBattleUICtrl::ActiveCamera);
  Messenger::AddListener(QVMacro::CST_BATTLE_WAVE_CLEAR, this, &QVBattleUICtrl::WaveClear);
  Messenger::AddListener(QVMacro::WEATHER_CHANGE, this, &QVBattleUICtrl::WeatherProc);
  Messenger::AddListener(QVMacro::WEATHER_TURN_UPDATE, this, &QVBattleUICtrl::UpdateWeatherInfo);
  Messenger::AddListener(QVMacro::CREATE_AVATAR_FAIL, this, &QVBattleUICtrl::CreateAvatarFail);
  m_listening = true;
  // The static pointer is how late callbacks find the current display; CleanUp clears it.
  m_self = this;
  AttachResultPanels();
  if (m_camera) QVAppManager::SetCameraViewportRect(m_camera.Get(), 0);
  // In this kind of battle the display starts invisible and appears when
  // CST_BATTLE_ACTIVE_UI_CAMERA arrives and ActiveCamera switches the camera on.
  if (Store().m_currInstanceInfo && Kind() == QVInstanceType::E_TYPE_NORMAL && m_camera) m_camera->set_enabled(false);
}

// Moves the buttons 100 up and the dialogs 150 down with their tweens stopped. ActiveCamera(true)
// later starts the tweens that bring them in.
void QVBattleUICtrl::OnEnable() {
  if (m_btnsTw) {
    m_btnsTw->set_enabled(false);
    m_btnsTw->gameObject()->transform().localPosition = {0, 100, 0};
  }
  if (m_dialogsTw) {
    m_dialogsTw->set_enabled(false);
    m_dialogsTw->gameObject()->transform().localPosition = {0, -150, 0};
  }
  // Battles that are not PvE come in right away. This has to follow the parking above, which would
  // otherwise stop the tweens again.
  if (!Store().IsPveCurrInstance()) ActiveCamera(true);
}

// The very first battle runs by hand with the pause, speed, auto play and loot widgets hidden and
// the saved settings untouched. Any other battle takes auto play and speed from the settings,
// limited by player level and battle kind.
void QVBattleUICtrl::Start() {
  RegBtnsEvent();
  if (QVAppManager::m_staIsFirstBattle) {
    QVBattleDataMgr::SetIsAutoPlay(false);
    for (engine::GameObject* go : {m_pauseBtnGO.Get(), m_speedBtnGO.Get(), m_autoPlayBtnGO.Get(), m_lootPanel.Get()})
      qvui::Show(go, false);
    if (m_stageNameLabel) qvui::Show(m_stageNameLabel->gameObject()->parent(), false);
  } else {
    const std::int32_t level = QVPlayer::sharedInstance()->GetLv();
    bool autoPlay = Settings().GetInt(kAutoPlayKey) > 0;
    // Below level 5 auto play is not only off but also cleared in the settings, so it does not
    // come on by itself on reaching level 5. The flag also makes the auto play button answer with
    // a hint.
    if (level < 5) {
      autoPlay = false;
      Settings().SetInt(kAutoPlayKey, 0);
      m_isOpenSpeedUp = false;
    } else {
      m_isOpenSpeedUp = true;
    }
    const QVInstanceType kind = Kind();
    // These kinds start by hand whatever was saved. The setting itself is left alone, so a saved 1
    // takes effect again in the next battle of another kind.
    autoPlay = autoPlay && kind != QVInstanceType::E_REAL_PVP && kind != QVInstanceType::E_PVP &&
               kind != QVInstanceType::E_TYPE_NORMAL;
    QVBattleDataMgr::SetIsAutoPlay(autoPlay);
    ShowAutoPlay(autoPlay);
    if (level <= 1) {
      m_currSpeed = 1;
    } else {
      const float stored = Settings().GetFloat(kSpeedKey);
      // A missing setting reads as 0, which would freeze the game as a time scale, so it becomes
      // normal speed.
      m_currSpeed = stored == 0 ? 1 : stored;
    }
    SetBattleSpeed();
  }
  // Any running timer is stopped first; two of them would count each second twice.
  StopCoroutine("CalcTime");
  StartCoroutine("CalcTime", CalcTime());
  SetAnimalTrialUI();
  if (m_stageNameLabel) {
    const auto& info = Store().m_currInstanceInfo;
    // Without level information the label is emptied, so no placeholder from the layout stays
    // visible.
    m_stageNameLabel->set_text(info && info->m_localLevelInfo ? info->m_localLevelInfo->m_name : "");
  }
}

void QVBattleUICtrl::OnDestroy() { CleanUp(); }

// Can be reached twice, from RestartPlay and later from OnDestroy. The flag lets only the first
// call through, so the second cannot reset the speed or pitch of a battle started in between.
void QVBattleUICtrl::CleanUp() {
  if (m_cleanedUp) return;
  m_cleanedUp = true;
  if (m_listening) {
    Messenger::RemoveListener(QVMacro::CST_BATTLE_FINISHED, this, &QVBattleUICtrl::BattleFinished);
    Messenger::RemoveListener(QVMacro::CST_HIDE_BATTLE_UI, this, &QVBattleUICtrl::HideBattleUI);
    Messenger::RemoveListener(QVMacro::CST_HIDE_BATTLE_UI_AND_MAP, this, &QVBattleUICtrl::HideBattleUI);
    Messenger::RemoveListener(QVMacro::CST_BATTLE_ACTIVE_UI_CAMERA, this, &QVBattleUICtrl::ActiveCamera);
    Messenger::RemoveListener(QVMacro::CST_BATTLE_WAVE_CLEAR, this, &QVBattleUICtrl::WaveClear);
    Messenger::RemoveListener(QVMacro::WEATHER_CHANGE, this, &QVBattleUICtrl::WeatherProc);
    Messenger::RemoveListener(QVMacro::WEATHER_TURN_UPDATE, this, &QVBattleUICtrl::UpdateWeatherInfo);
    Messenger::RemoveListener(QVMacro::CREATE_AVATAR_FAIL, this, &QVBattleUICtrl::CreateAvatarFail);
    m_listening = false;
  }
  DetachResultPanels();
  // The time scale outlives this display; left at double speed it would carry over into the next
  // scene.
  engine::Time::set_timeScale(1);
  // A newer display may have taken the pointer already, and then it must stay.
  if (m_self == this) m_self = nullptr;
  m_staIsHide = false;
  QVSoundMgr::StopSoundEffect();
  if (QVSoundMgr* sound = QVSoundMgr::SharedInstance()) sound->SetAudioPitch(1);
}

// ---- buttons ----

void QVBattleUICtrl::RegBtnsEvent() {
  // Also called each time the display is shown again, since hiding it removes the handlers. A
  // button added here belongs in UnRegBtnsEvent as well.
  qvui::OnClick(m_pauseBtnGO.Get(), [this] { PauseBtnEvent(); });
  qvui::OnClick(m_speedBtnGO.Get(), [this] { SpeedBtnEvent(); });
  qvui::OnClick(m_autoPlayBtnGO.Get(), [this] { AutoPlayBtnEvent(); });
  qvui::OnClick(m_continueBtn.Get(), [this] { ContinuePlayBtnEvent(); });
  qvui::OnClick(m_settingBtn.Get(), [this] { SystemSettingBtnEvent(); });
  qvui::OnClick(m_backToCityBtn.Get(), [this] { BackToCityBtnEvent(); });
  qvui::OnClick(m_backToMapBtn.Get(), [this] { BackToMapBtnEvent(); });
}

void QVBattleUICtrl::UnRegBtnsEvent() {
  for (engine::GameObject* go : {m_pauseBtnGO.Get(), m_speedBtnGO.Get(), m_autoPlayBtnGO.Get(), m_continueBtn.Get(),
                                 m_settingBtn.Get(), m_backToCityBtn.Get(), m_backToMapBtn.Get()})
    Unbind(go);
}

// The battle counts the attempts: 0 asks for its own count.
void QVBattleUICtrl::PauseBtnEvent() { Messenger::Broadcast<std::int32_t>(QVMacro::CST_BATTLE_DO_ESCAPE, 0); }

void QVBattleUICtrl::ContinuePlayBtnEvent() {
  qvui::Show(m_pausePanel.Get(), false);
  engine::Time::set_timeScale(m_currSpeed);
}

void QVBattleUICtrl::ContinuePlay() { engine::Time::set_timeScale(m_currSpeed); }

void QVBattleUICtrl::SystemSettingBtnEvent() { QVWorldScreens::Get().OpenSettingPanel(); }

void QVBattleUICtrl::BackToCityBtnEvent() {
  // The abandoned battle is reported before leaving, while the battle manager is still there to do
  // it.
  InterruptNetworkProc();
  qvui::Show(m_pausePanel.Get(), false);
  BackToCity();
}

void QVBattleUICtrl::BackToMapBtnEvent() {
  InterruptNetworkProc();
  qvui::Show(m_pausePanel.Get(), false);
  BackToMap();
}

// Reports the battle as broken off through the running battle manager. With none running nothing
// is sent and an error is logged.
void QVBattleUICtrl::InterruptNetworkProc() {
  if (QVBattleEntityManager* battle = QVBattleEntityManager::GetInstance()) battle->ReportInterruptedBattle();
  else engine::Debug::LogError("Abandoned battle not reported: no battle is running");
}

void QVBattleUICtrl::RestartPlay() {
  // Goes first, so this display has stopped listening and the time scale is back to 1 before the
  // scene is told to close.
  CleanUp();
  gameObject()->SetActive(false);
  Messenger::Broadcast<>(QVMacro::CST_BATTLE_CLOSE_SCENE);
  InterruptNetworkProc();
}

void QVBattleUICtrl::CreateAvatarFail(std::string assetPath) {
  // Only a real-time PvP battle is given up over a failed avatar; other kinds carry on.
  if (!Store().IsRealPvp()) return;
  QVNetworkProtocol::TcpLcMgr::CloseNetwork();
  QVQueryWindow::ShowQueryWindow(L::Get("WARNING"), L::Format("CREATE_AVATAR_FAIL_TIP", assetPath), L::Get("CONFIRM"),
                                 "",
                                 [] {
                                   // The player may confirm much later, so the display is looked
                                   // up at that moment instead of being captured, and nothing
                                   // happens if it is gone.
                                   if (QVBattleUICtrl* hud = SharedInstance()) hud->BackToCity();
                                 },
                                 nullptr, true);
}

void QVBattleUICtrl::SetBattleSpeed() {
  // Real-time PvP has one fixed speed. The player's own choice is neither changed nor saved here,
  // so it is still there for the next battle.
  if (Store().IsRealPvp()) {
    engine::Time::set_timeScale(CST_GAME_SPEED_X2);
    qvui::SetText(m_speedLabel.Get(), "2");
    return;
  }
  engine::Time::set_timeScale(m_currSpeed);
  if (m_currSpeed == 1) qvui::SetText(m_speedLabel.Get(), "1");
  else if (m_currSpeed == CST_GAME_SPEED_X2) qvui::SetText(m_speedLabel.Get(), "2");
  else if (m_currSpeed == CST_GAME_SPEED_X3 && QVPlayer::sharedInstance()->GetVipLv() >= 3)
    qvui::SetText(m_speedLabel.Get(), "3");
  // The sound pitch follows the battle speed, which is why CleanUp has to reset both.
  if (QVSoundMgr* sound = QVSoundMgr::SharedInstance()) sound->SetAudioPitch(m_currSpeed);
  qvui::Show(m_speedUpEff.Get(), m_currSpeed > 1);
  // The first battle does not write the setting, so it leaves no saved speed behind.
  if (!QVAppManager::m_staIsFirstBattle) Settings().SetFloat(kSpeedKey, m_currSpeed);
}

void QVBattleUICtrl::SpeedBtnEvent() {
  if (Store().IsRealPvp()) {
    QVPopupWindow::ShowPopupWindow(L::Get("REAL_PVP_CANT_SPEED_UP"));
    return;
  }
  // From VIP level 3 the button goes from 1 to X2 to X3 and back to 1. Below that it goes from 1
  // to X2 and back, with a hint about the third speed on the way back.
  const bool vip3 = QVPlayer::sharedInstance()->GetVipLv() >= 3;
  if (m_currSpeed == 1) {
    m_currSpeed = CST_GAME_SPEED_X2;
  } else if (m_currSpeed == CST_GAME_SPEED_X2 && vip3) {
    m_currSpeed = CST_GAME_SPEED_X3;
  } else {
    m_currSpeed = 1;
    if (!vip3) QVPopupWindow::ShowPopupWindow(L::Get("OPEN_THREE_VIP"));
  }
  SetBattleSpeed();
}

// Changes only the look of the button. Callers set the auto play state themselves.
void QVBattleUICtrl::ShowAutoPlay(bool on) {
  qvui::SetText(m_autoPlayLabel.Get(), on ? uikit::Format("[a8ffff]{0}[-]", L::Get("AUTO"))
                                                : uikit::Format("[fffad0]{0}[-]", L::Get("MANUAL")));
  qvui::Show(m_autoPlayBtnLight.Get(), on);
  qvui::Show(m_autoPlayEff.Get(), on);
}

void QVBattleUICtrl::AutoPlayBtnEvent() {
  // This flag is set in Start from the player's level and covers auto play despite its name; the
  // speed button does not look at it.
  if (!m_isOpenSpeedUp) {
    QVPopupWindow::ShowPopupWindow(L::Get("OPEN_AUTO_PLAY"));
    return;
  }
  if (Kind() == QVInstanceType::E_REAL_PVP) {
    QVPopupWindow::ShowPopupWindow(L::Get("AUTO_PLAY_TIP_3"));
    return;
  }
  const bool on = !QVBattleDataMgr::GetIsAutoPlay();
  // The state is stored before the message goes out, so a listener that reads it back sees the new
  // value.
  QVBattleDataMgr::SetIsAutoPlay(on);
  ShowAutoPlay(on);
  Settings().SetInt(kAutoPlayKey, on ? 1 : 0);
  Messenger::Broadcast<bool>(QVMacro::CST_BATTLE_AUTO_PLAY, on);
}

// ---- timer ----

engine::Routine QVBattleUICtrl::CalcTime() {
  for (;;) {
    co_await engine::WaitForSeconds(1.0f);
    ++m_elapsedTime;
    // 75 seconds show as 01:15. Minutes are not split into hours, so 3700 seconds show as 61:40.
    qvui::SetText(m_timeLabel.Get(), uikit::Format("{0:D2}:{1:D2}", m_elapsedTime / 60, m_elapsedTime % 60));
  }
}

// The seconds counted so far are kept. Resuming starts a new routine, which waits a whole second
// before its first step, so the started second is lost.
void QVBattleUICtrl::PauseTimeCounter(bool isPause) {
  StopCoroutine("CalcTime");
  if (!isPause) StartCoroutine("CalcTime", CalcTime());
}

void QVBattleUICtrl::BattleFinished(bool /*lost*/) {
  // The timer keeps its last value on screen, and the end of the battle plays at normal speed
  // whatever speed was chosen.
  StopCoroutine("CalcTime");
  engine::Time::set_timeScale(1);
}

// ---- showing and hiding ----

void QVBattleUICtrl::HideBattleUI(bool hide, bool /*hideDroppingItem*/) {
  if (hide) UnRegBtnsEvent();
  else RegBtnsEvent();
  // The effect is touched only while auto play is on; otherwise showing the display again would
  // light it for a battle played by hand. The speed effect below follows the same rule.
  if (QVBattleDataMgr::GetIsAutoPlay()) qvui::Show(m_autoPlayEff.Get(), !hide);
  if (m_currSpeed > 1) qvui::Show(m_speedUpEff.Get(), !hide);
  m_staIsHide = hide;
  // A fade still under way is stopped, or two routines would pull the same alpha in opposite
  // directions.
  StopCoroutine("HideBattleUIProc");
  qvui::Show(m_lootPanel.Get(), !hide);
  // The screen's skill buttons and its command bar (tabs, bag, party) are
  // part of the display: a decided battle (the only hiding there is) offers
  // no move on its result page, even when it was decided while a command
  // was asked and the bar stood up.
  for (const char* part : {"Camera/SkillPanel", "Camera/BattleBottomRightBar"})
    qvui::Show(qvui::At(gameObject(), part), !hide);
  // The fade is only started on an active object; otherwise alpha stays where it is.
  if (gameObject()->activeInHierarchy()) StartCoroutine("HideBattleUIProc", HideBattleUIProc());
}

engine::Routine QVBattleUICtrl::HideBattleUIProc() {
  if (!m_battleUiPanel) co_return;
  // The direction is taken once and kept for the whole fade. A change of direction comes as a new
  // routine from HideBattleUI.
  const bool hiding = m_staIsHide;
  for (;;) {
    if (!m_battleUiPanel) co_return;
    // Fetched again in each frame after the check above, because the panel can be destroyed while
    // the routine waits.
    float& alpha = m_battleUiPanel->alpha;
    // At 0.05 seconds a frame this is 0.2, so a full fade takes five frames. It starts from the
    // current alpha, so an interrupted fade turns round without a jump.
    alpha += (hiding ? -kFadePerSecond : kFadePerSecond) * engine::Time::deltaTime();
    if (hiding && alpha <= 0) {
      // Hiding rests at 0.01 and not at 0; the next showing climbs from there.
      alpha = 0.01f;
      co_return;
    }
    if (!hiding && alpha >= 1) {
      alpha = 1;
      co_return;
    }
    co_await engine::NextFrame();
  }
}

// Switching on also starts the two slide-in tweens that OnEnable parked. Switching off leaves them
// as they are.
void QVBattleUICtrl::ActiveCamera(bool isActive) {
  if (m_camera) m_camera->set_enabled(isActive);
  if (!isActive) return;
  if (m_btnsTw) m_btnsTw->set_enabled(true);
  if (m_dialogsTw) m_dialogsTw->set_enabled(true);
}

// Only the camera is switched for the scene in between; the widgets keep their state and the
// slide-in is not started again by CombinationCGEnd.
void QVBattleUICtrl::CombinationCGStart() {
  if (m_camera) m_camera->set_enabled(false);
}

void QVBattleUICtrl::CombinationCGEnd() {
  if (m_camera) m_camera->set_enabled(true);
}

void QVBattleUICtrl::BattleReadyStart() {
  if (!m_readyBattleSet) return;
  m_readyBattleSet->SetActive(true);
  QVGOKillSelf::Create(m_readyBattleSet.Get(), 3);
}

void QVBattleUICtrl::ShowBattleEndIllustration(bool isWin) {
  qvui::Show(m_battleUIPanel.Get(), false);
  qvui::Show(isWin ? m_battleEndWinEff.Get() : m_battleEndLostEff.Get(), true);
}

// ---- loot ----

void QVBattleUICtrl::RewardItem(std::int32_t type, std::int32_t amount) {
  // Gold is added to a running total, and the label counts up to it. A drop during the count
  // restarts the routine, which goes on from the number shown, so no gold is lost.
  if (type == kDropGold) {
    m_currRewardGold += amount;
    StopCoroutine("DoGoldLabelAnim");
    StartCoroutine("DoGoldLabelAnim", DoGoldLabelAnim());
    return;
  }
  if (m_itemAmountLabel) {
    std::int32_t shown = 0;
    try {
      // The label is the only place where the item count is kept. A text that is not a number
      // counts as 0, so the first drop shows 1.
      shown = std::stoi(m_itemAmountLabel->plainText());
    } catch (const std::exception&) {
      shown = 0;
    }
    m_itemAmountLabel->set_text(std::to_string(shown + 1));
  }
  if (!m_staIsHide)
    PlaceEffect(gameObject(), "Camera/BattlePanel/Anchor-TopLeft/LootPanel/ItemSet/Sprite",
                "Effects/UI/JW_Eff_UI_BattleUI_panelChest_02");
}

engine::Routine QVBattleUICtrl::DoGoldLabelAnim() {
  if (!m_goldAmountLabel) co_return;
  std::int32_t start = 0;
  try {
    start = std::stoi(m_goldAmountLabel->plainText());
  } catch (const std::exception&) {
    start = 0;
  }
  // The distance runs from the shown number to the total, which may hold several drops by now.
  const std::int32_t difference = m_currRewardGold - start;
  if (!m_staIsHide)
    PlaceEffect(gameObject(), "Camera/BattlePanel/Anchor-TopLeft/LootPanel/BgSprite",
                "Effects/UI/JW_Eff_UI_BattleUI_panelGold_02");
  // About 30 frames for large sums: 100 gold gives steps of 3 and takes 34 frames. Below 30 the
  // division gives 0, so the step is raised to 1; otherwise the loop would never end.
  const std::int32_t step = std::max(1, difference / 30);
  std::int32_t counted = 0;
  while (counted < difference) {
    counted += step;
    // The last step can overshoot, as 34 times 3 is 102, so the shown value is capped at the
    // difference.
    if (m_goldAmountLabel) m_goldAmountLabel->set_text(std::to_string(start + std::min(difference, counted)));
    co_await engine::NextFrame();
  }
}

// ---- weather and floors ----

void QVBattleUICtrl::WeatherProc(std::int32_t current, std::int32_t /*effective*/, std::int32_t /*previous*/,
                                 std::int32_t duration) {
  // The badge is the node above the sprite, so hiding it takes the weather text away too.
  engine::GameObject* badge = m_weatherSprite ? m_weatherSprite->gameObject()->parent() : nullptr;
  if (current == 0) {
    qvui::Show(badge, false);
    return;
  }
  qvui::Show(badge, true);
  // A timed weather counts the turns it still acts in, this one with them, so
  // that every turn end's count that follows is one less. Inside a turn the
  // counter already reads the number its end will carry; before the first
  // turn it still reads 1, and that turn ends as 2.
  const std::int32_t turnEnd = std::max(QVBattleDataMgr::m_staTurnCount, std::int32_t{2});
  // With OldRound 2 and a duration of 5, turn count 1 is raised to 2 and gives 5; at turn count 4
  // the result is 3. A duration below 1 is not timed and passes on as one less, 0 as -1.
  const std::int32_t left = duration >= 1 ? WeatherMgr::OldRound() + duration - turnEnd : duration - 1;
  UpdateWeatherInfo(current, left);
}

// Also called directly by the turn-end message, so the number from WeatherProc must count the same
// way. Weather 2 uses the sprite weather_2 and the text WEATHER_TIP_2.
void QVBattleUICtrl::UpdateWeatherInfo(std::int32_t current, std::int32_t turnsLeft) {
  qvui::SetSprite(m_weatherSprite.Get(), fmt::format("weather_{}", current));
  qvui::SetText(m_weatherLabel.Get(), L::Format(fmt::format("WEATHER_TIP_{}", current), turnsLeft));
}

void QVBattleUICtrl::SetAnimalTrialUI() {
  const bool trial = Kind() == QVInstanceType::E_TYPE_MYTHICAL;
  qvui::Show(m_animalTrialUI.Get(), trial);
  // Each floor covers ten numbers: floor 1 starts at 1, floor 3 at 21.
  if (trial) qvui::SetText(m_animalTrialNum.Get(), std::to_string(QVUIDataMgr::Instance()->animalTrialFloor() * 10 - 9));
}

void QVBattleUICtrl::WaveClear(std::int32_t waveIndex) {
  // The panel is active only in a trial battle, so other kinds stop here.
  if (!m_animalTrialUI || !m_animalTrialUI->activeSelf()) return;
  // On floor 2, wave index 3 shows 3 + 20 - 9 = 14. From index 10 on, the number would belong to
  // the next floor, so the panel is hidden instead.
  if (waveIndex < 10)
    qvui::SetText(m_animalTrialNum.Get(),
                       std::to_string(waveIndex + QVUIDataMgr::Instance()->animalTrialFloor() * 10 - 9));
  else
    m_animalTrialUI->SetActive(false);
}
