#pragma once
// The battle result container and its PvE result panel. The container sits
// under the HUD's result object and holds one sub-panel per result kind; the
// HUD activates it when the server's result reply arrives. The PvE win page
// is a timed sequence (stars, the player's experience bar with level-ups,
// then the rewards one by one, then the exit buttons) that is presentation
// only: the battle has ended and decided everything before it starts. Every
// exit button ends in the HUD's close-scene operations. Main thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVBattleUICtrl;
class QVCharacterEntity;
class QVBattleResultArenaPanel;
class QVBattleResultRealPvpPanel;
class QVBattleResultRoadMuseumPvpPanel;
class QVBattleResultRoyalPvpPanel;
class QVBattleResultPlunderPanel;

// Registers the result panels' component kinds for layouts; safe to call again.
void RegisterResultPanelKinds();

class QVBattleResultPvePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleResultPvePanel)

  static constexpr std::int32_t kGoldId = 100000001;
  static constexpr std::int32_t kPlayerExpId = 100000004;
  static constexpr std::int32_t kHiddenId1 = 100000005;
  static constexpr std::int32_t kHiddenId2 = 110000019;

  // What the win page shows of a reward list: the entries in order with the
  // gold summed into one last entry, and the player's experience figure.
  struct RewardDisplay {
    std::vector<protocol::ItemMsg> entries;
    std::int32_t exp = 0;
  };
  static RewardDisplay BuildRewardDisplay(const std::vector<protocol::ItemMsg>& rewards);

  void ShowResult(const protocol::PassLevelSC& reply, bool isWin, const protocol::Card* cardInfo, bool isBoss);
  void ShowWinPanel(const protocol::PassLevelSC& reply);
  void ShowLosePanel();
  // The player data at once, without the bar animation.
  engine::Routine DelayToShowPlayerData();

  void BackToCity();
  void BackToMap();
  void RestartBattle();
  void GotoNextStage();
  void GobackToDragonCourridor();
  void DoDroppingCardFinshedProc() { m_isDroppingCardFinished = true; }
  void ReplaceSkillFinishedCB() { m_isReplaceSkillFinished = true; }

  // Whether the win sequence has finished (the exit buttons are shown).
  bool IsWinSequenceDone() const { return m_winDone; }
  // The reward slots the win page made, in order.
  const std::vector<engine::Handle<engine::GameObject>>& RewardSlots() const { return m_rewardSlots; }

  engine::Handle<engine::GameObject> m_backToCityBtn, m_backToMapBtn, m_restartBtn, m_nextStageBtn;
  engine::Handle<uikit::UILabel> m_playerLvLabel, m_goldLabel, m_playerExpLabel, m_playerNameLabel,
      m_playerCurrExpLabel;
  engine::Handle<uikit::UIProgressBar> m_playerExpSlider;
  engine::Handle<uikit::UISprite> m_playerPortrait;
  engine::Handle<engine::GameObject> m_normalInstanceBtns, m_dragonInstanceBtns, m_backToDragonBtn;
  engine::Handle<engine::GameObject> m_winPanel, m_losePanel;
  engine::Handle<engine::GameObject> m_loseNormalInstanceBtns, m_loseDragonInstanceBtns;
  engine::Handle<engine::GameObject> m_loseBackToCityBtn, m_loseBackToMapBtn, m_loseRestartBtn, m_loseBackToDragonBtn;
  std::array<engine::Handle<engine::GameObject>, 3> m_starItemArr;
  engine::Handle<uikit::UIGrid> m_rewardItemsGrid, m_charactersGrid;
  engine::Handle<engine::GameObject> m_winStarPanel, m_lootPanel, m_characterPanel, m_playerDataPanel, m_grayStarsSet;
  engine::Handle<QVBattleUICtrl> m_battleUICtrl;
  std::int32_t m_lastPlayerLv = 0;
  float m_lastPlayerExpPercent = 0;
  bool m_isDroppingCardFinished = false;
  std::optional<LocalDataProto::QVLocalCharacterInfo> m_droppingCardInfo;
  bool m_isReplaceSkillFinished = false;

 protected:
  void Awake() override;

 private:
  engine::Routine DoWinResultAnim(std::int32_t score, std::vector<protocol::ItemMsg> display);
  void NoteDroppingCard(std::int32_t itemId);
  void CheckLevelUpSkills();

  std::vector<engine::Handle<engine::GameObject>> m_rewardSlots;
  bool m_winDone = false;
};

// One creature of the player's team on a result page: its experience gained
// with the bar running through its level-ups, and its intimacy.
class QVBattleResultCharacterItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleResultCharacterItem)

  void SetInfo(const QVCharacterEntity& entity, std::int32_t exp, std::int32_t intimacy);

  engine::Handle<uikit::UIProgressBar> m_expSlider;
  engine::Handle<uikit::UILabel> m_expLabel, m_intimacyLabel;
  // The creature's level as its preview slot shows it.
  engine::Handle<uikit::UILabel> m_lvLabel;
  engine::Handle<engine::GameObject> m_thumbEff;
  std::int32_t m_oldLv = 0;

 protected:
  void Awake() override;

 private:
  engine::Routine DoExpUpdateAnim(float oldValue, float newValue);
};

class QVBattleResultPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleResultPanel)

  void ShowPveResultPanel(const protocol::PassLevelSC& reply, bool isWin, const protocol::Card* cardInfo, bool isBoss);
  void ShowArenaResultPanel(const protocol::EndChallengeSC& reply, bool isWin);
  void ShowPlunderResultPanel(const protocol::EndPlunderSC& reply, bool isWin);
  void ShowRealPvpResultPanel(const protocol::PVPBattleResult& record, bool isWin);
  void ShowRoadMuseumPvpResultPanel(const protocol::PVPBattleResult& record, bool isWin);
  void ShowUnionPveResultPanel(const std::string& reply, std::int32_t hurt);
  void ShowChampionResultPanel(bool isWin);
  void ShowCommonResultPanel(bool isWin);
  void ShowRoyalBattleResultPanel() {}

  engine::Handle<QVBattleResultPvePanel> m_pvePanel;
  engine::Handle<QVBattleResultArenaPanel> m_arenaPanel;
  engine::Handle<QVBattleResultRealPvpPanel> m_realPvpPanel;
  engine::Handle<QVBattleResultRoadMuseumPvpPanel> m_roadMuseumPvpPanel;
  engine::Handle<QVBattleResultRoyalPvpPanel> m_royalPvpPanel;
  engine::Handle<QVBattleResultPlunderPanel> m_plunderPanel;

 protected:
  void Awake() override;
};
