#pragma once
// The result panels of battles against other players: arena, plunder,
// real-time PvP, gym and royal battle. Each fills a win or a lose page with
// the new score and its change, the honour or medals gained and the rank
// level with a hint towards the next. Changes are the reply's figure minus
// the one the data managers still hold from before the battle. The back
// button goes back to the map through the HUD. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/uikit/ui_widget.h"

class QVBattleUICtrl;

// The score lines the PvP pages write: the new score's text and its change.
namespace battle_result {
std::string WinScoreLine(std::int32_t score, std::int32_t gain);
// The arena's loss prints the size of the change; real-time PvP and the gym
// print it with its sign.
std::string ArenaLoseScoreLine(std::int32_t score, std::int32_t change);
std::string SignedLoseScoreLine(std::int32_t score, std::int32_t change);
}  // namespace battle_result

// Pages, labels and the back button every PvP panel has.
class QVBattleResultPvpPanelBase : public engine::Component {
 public:
  void Goback();

  engine::Handle<engine::GameObject> m_winPanel, m_losePanel, m_backBtn;
  engine::Handle<uikit::UILabel> m_scoreLabel, m_leftTipLabel, m_rightTipLabel;
  engine::Handle<QVBattleUICtrl> m_battleUICtrl;

 protected:
  QVBattleResultPvpPanelBase() = default;
  QVBattleResultPvpPanelBase(const QVBattleResultPvpPanelBase&) = default;
  void Awake() override;
  void ShowPage(bool win);
};

class QVBattleResultArenaPanel : public QVBattleResultPvpPanelBase {
 public:
  ENGINE_CLONEABLE(QVBattleResultArenaPanel)

  void ShowResult(const protocol::EndChallengeSC& reply, bool isWin);
  void ShowWinPanel(const protocol::EndChallengeSC& reply);
  void ShowLosePanel(const protocol::EndChallengeSC& reply);

  engine::Handle<uikit::UILabel> m_honorLabel;
  engine::Handle<uikit::UISprite> m_currRankSprite;
  engine::Handle<engine::GameObject> m_rankChangeSet;

 protected:
  void Awake() override;

 private:
  std::string RightHint(std::int32_t score, std::int32_t dan) const;
};

class QVBattleResultRealPvpPanel : public QVBattleResultPvpPanelBase {
 public:
  ENGINE_CLONEABLE(QVBattleResultRealPvpPanel)

  void ShowResult(const protocol::PVPBattleResult& record, bool isWin);
  void ShowWinPanel(const protocol::PVPBattleResult& record);
  void ShowLosePanel(const protocol::PVPBattleResult& record);

  engine::Handle<uikit::UILabel> m_honorLabel;
  engine::Handle<uikit::UITexture> m_currRankSprite;
  engine::Handle<engine::GameObject> m_rankChangeSet, m_notInTimeTip;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void SetRankIcon(std::int32_t level);
  std::string RightHint(std::int32_t score, std::int32_t level) const;

  // The season reply; its settlement flag shows the out-of-time tip.
  QVReplyTable m_replies{"QVBattleResultRealPvpPanel"};
};

class QVBattleResultRoadMuseumPvpPanel : public QVBattleResultPvpPanelBase {
 public:
  ENGINE_CLONEABLE(QVBattleResultRoadMuseumPvpPanel)

  void ShowResult(const protocol::PVPBattleResult& record, bool isWin);

 protected:
  void Awake() override;
};

class QVBattleResultRoyalPvpPanel : public QVBattleResultRealPvpPanel {
 public:
  ENGINE_CLONEABLE(QVBattleResultRoyalPvpPanel)

  void ShowResult(const protocol::PVPBattleResultItem& item, bool isWin);
  void SetData(const protocol::PVPBattleResultItem& item);
  void OnRoyalResult(protocol::PVPBattleResult2 result);

  engine::Handle<engine::GameObject> m_avatarRoot;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowAvatar(engine::GameObject* root);
};

class QVBattleResultPlunderPanel : public QVBattleResultPvpPanelBase {
 public:
  ENGINE_CLONEABLE(QVBattleResultPlunderPanel)

  // The win page has no figures to show; it carries the back button.
  void ShowResult(const protocol::EndPlunderSC& reply, bool isWin);
  void ShowLosePanel(const protocol::EndPlunderSC& reply);
  void CheckPlunderPlay();
  void CheckOtherListen() {}

  engine::Handle<uikit::UILabel> m_failedPunishLabel;
  engine::Handle<engine::GameObject> m_checkOtherBtn;
  std::optional<protocol::MainCitySC> m_mainCitySC;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The friend city reply a revenge look is made from.
  QVReplyTable m_replies{"QVBattleResultPlunderPanel"};
};
