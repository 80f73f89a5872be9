#pragma once
// The battle screen's head-up display: flee, speed and auto-play buttons,
// the battle timer, the loot counters, the stage name, the weather badge,
// the animal-trial floor counter and the fade of the whole display. Driven
// by the battle's events; it never polls the battle. The chosen speed and
// the auto-play switch are kept in the settings store.

#include <cstdint>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/uikit/ui_widget.h"

class QVBattleResultPanel;

class QVBattleUICtrl : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleUICtrl)
  static constexpr float CST_GAME_SPEED_X2 = 1.5f;
  static constexpr float CST_GAME_SPEED_X3 = 2.0f;
  static constexpr std::int32_t kDropGold = 1;  // QVBattleDroppingItem::E_GOLD

  static QVBattleUICtrl* SharedInstance() { return m_self; }

  void PauseTimeCounter(bool isPause);
  void ContinuePlay();
  void BattleReadyStart();
  void ShowBattleEndIllustration(bool isWin);
  void CombinationCGStart();
  void CombinationCGEnd();
  void RewardItem(std::int32_t type, std::int32_t amount);
  void ActiveCamera(bool isActive);
  void HideBattleUI(bool hide, bool hideDroppingItem);
  void WeatherProc(std::int32_t current, std::int32_t effective, std::int32_t previous, std::int32_t duration);
  void UpdateWeatherInfo(std::int32_t current, std::int32_t turnsLeft);
  void WaveClear(std::int32_t waveIndex);
  void BattleFinished(bool lost);

  void PauseBtnEvent();
  void SpeedBtnEvent();
  void AutoPlayBtnEvent();
  void ContinuePlayBtnEvent();
  void SystemSettingBtnEvent();
  void BackToCityBtnEvent();
  void BackToMapBtnEvent();
  // Reports the battle as abandoned (the battle decides what each kind sends).
  static void InterruptNetworkProc();
  void RestartPlay();
  void CreateAvatarFail(std::string assetPath);

  float currSpeed() const { return m_currSpeed; }
  std::int32_t elapsedTime() const { return m_elapsedTime; }
  static bool IsHidden() { return m_staIsHide; }

  engine::Handle<engine::GameObject> m_pauseBtnGO, m_speedBtnGO, m_autoPlayBtnGO;
  engine::Handle<uikit::UILabel> m_speedLabel, m_timeLabel, m_autoPlayLabel, m_itemAmountLabel, m_goldAmountLabel;
  engine::Handle<engine::Camera> m_camera;
  engine::Handle<uikit::UIPanel> m_battleUiPanel;
  engine::Handle<engine::GameObject> m_battleResultPanel;
  engine::Handle<engine::GameObject> m_autoPlayBtnLight;
  engine::Handle<uikit::UILabel> m_stageNameLabel;
  engine::Handle<engine::GameObject> m_readyBattleSet, m_battleEndWinEff, m_battleEndLostEff;
  engine::Handle<engine::GameObject> m_pausePanel, m_continueBtn, m_settingBtn, m_backToCityBtn, m_backToMapBtn;
  engine::Handle<engine::GameObject> m_animalTrialUI;
  engine::Handle<uikit::UILabel> m_animalTrialNum;
  engine::Handle<engine::GameObject> m_autoPlayEff, m_speedUpEff;
  engine::Handle<engine::GameObject> m_lootPanel;
  engine::Handle<engine::GameObject> m_battleUIPanel;
  engine::Handle<tween::TweenPosition> m_btnsTw, m_dialogsTw;
  engine::Handle<uikit::UISprite> m_weatherSprite;
  engine::Handle<uikit::UILabel> m_weatherLabel;

  // ---- battle result (qv_battle_ui_ctrl_result.cpp) ----
  // The close-scene operations of the result panels' exit buttons.
  void BackToMap();
  void BackToCity();
  void Rechallenge();
  void GotoNextStage();
  // The result replies of every battle kind: a body that does not decode
  // still shows its page, a refusal leaves through the loss page.
  QVReplyTable m_resultReplies{"QVBattleUICtrl"};
  void ShowLostPanel();
  QVBattleResultPanel* ResultPanel() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void RegBtnsEvent();
  void UnRegBtnsEvent();
  void SetBattleSpeed();
  void ShowAutoPlay(bool on);
  void SetAnimalTrialUI();
  void CleanUp();
  engine::Routine CalcTime();
  engine::Routine HideBattleUIProc();
  engine::Routine DoGoldLabelAnim();
  void AttachResultPanels();
  void DetachResultPanels();
  void OnResultReply(const QVReplyTable::Frame& rsp);
  void OnResultRefused(const QVReplyTable::Frame& rsp);
  void ShowResultReply(const QVNetworkProtocol::QVProtocol::RspMsgCntx& rsp, QVBattleResultPanel* panel);
  // The loss page as the way out of a battle whose result has no page.
  void ShowExitPage();

  float m_currSpeed = CST_GAME_SPEED_X2;
  std::int32_t m_elapsedTime = 0;
  std::int32_t m_currRewardGold = 0;
  bool m_isOpenSpeedUp = false;
  bool m_listening = false;
  bool m_cleanedUp = false;
  bool m_resultListening = false;
  static inline bool m_staIsHide = false;
  static inline QVBattleUICtrl* m_self = nullptr;
};
