#pragma once
// The royal battle lobby (window 174): the player's royal season line, the
// team of three on board 0, challenges left, opening times and the banner;
// matching through the game server (1901 of type 4, cancel 1903) with the
// running clock; on the teams the four boards fill, the start-fight effect
// plays for 3.3 s, then the enter-battle illustration (0.8 s banners, 1.2 s
// effect) and the royal battle. Hosts the royal dispatcher on its own
// object, so the dispatcher lives as long as the lobby. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/pvp/realtime/royal/qv_ui_royal_match.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/routine.h"

namespace uikit {
class UILabel;
}  // namespace uikit

class QVUIRoyalPvpWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVUIRoyalPvpWindow)
  static constexpr const char* kAsset = "Windows/QVRoyalMatch";
  static constexpr const char* kIllustrationAsset = "Effects/UI/VX_Eff_UI_RealTimePVP";
  static constexpr int kBoards = 4;
  static constexpr int32_t kMatchType = 4;
  static constexpr int32_t kOwnSeatBeforeMatch = 3;
  static constexpr float kStartFightSeconds = 3.3f;
  static constexpr float kBannerSeconds = 0.8f;
  static constexpr float kEffectSeconds = 1.2f;
  static constexpr float kLockSeconds = 3.0f;
  static constexpr float kBannerSpeed = 4000.0f;
  static constexpr float kBannerAcceleration = 2000.0f;
  static constexpr float kCancelWaitSeconds = 10.0f;

  // Opens the lobby on the window stack; nullptr (logged) when the asset is
  // missing or the stack refuses it.
  static QVUIRoyalPvpWindow* Create();

  void OnClickStartMatch();
  void OnClickExitMatch();
  void OnClickGameExplain();
  void OnClickRewardBtn();
  virtual void OnClickGameExit();

  void SetMatching(bool matching);
  void SetInfo();
  void SetPlayerTeam();
  void UpdateMatch();
  void UpdateMatchingTime();
  void StartBattle();
  void SetEnterBattleIllustrationInfo(const protocol::PVPGetBattleSC& battle);

  bool IsMatched() const { return m_matched; }

  engine::GameObject* m_MatchPlane = nullptr;
  engine::GameObject* m_MatchingPlane = nullptr;
  std::array<std::shared_ptr<QVUIRoyalMatch>, kBoards> m_allPlayer;  // rebuilt on every copy's Awake
  engine::GameObject* m_closeObj = nullptr;
  protocol::PVPGetBattleSC m_battleInfo;
  int32_t m_MatchingTime = 0;
  int32_t m_ChallengeTime = 0;
  uikit::UILabel* m_MatchTips = nullptr;
  engine::GameObject* m_MatchingEffectObj = nullptr;
  engine::GameObject* m_StartFightEffectObj = nullptr;
  bool m_FristNeedTips = true;
  uikit::UILabel* m_MatchTimeLabel = nullptr;
  bool m_isInMatching = false;
  uikit::UILabel* m_LabelAD = nullptr;
  engine::GameObject* m_preEnterBattleEff = nullptr;
  engine::GameObject* m_illustrationRoot = nullptr;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void DeclareReplies();
  void OnSeasonLine(const protocol::RoyalSDBattleSC& line);
  void OnTeams(const protocol::PVPGetBattleSC& battle);
  void OnExitMatch();
  // The lobby back at idle, whichever way it got there.
  void BackToIdle();
  void ShowChallengeLine();
  void StopMatchClock();
  engine::Routine PlayEnterBattleIllustrationAnim();

  bool m_matched = false;        // the teams are in
  bool m_launching = false;      // the battle opens at the illustration's end
  bool m_cancelPending = false;  // a cancel was sent and not answered yet
  QVReplyTable m_replies{"QVUIRoyalPvpWindow"};
};
