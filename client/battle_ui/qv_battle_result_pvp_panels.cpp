/*
 * Fills the panels shown when a battle against another player ends. Each Awake looks up the
 * labels, sprites and pages under the panel's own object, and ShowResult later picks the win or
 * the lose page and writes the figures. Arena, real-time PvP and gym results are compared with
 * records kept by the shared mode and player data, so those must still hold the old values when a
 * panel is filled. Royal battle builds on the real-time panel but gets its result from a messenger
 * event, while plunder shows fixed text. Listeners hold a raw this, so they are stopped when the
 * panel is destroyed or, for plunder, disabled.
 */
#include "client/battle_ui/qv_battle_result_pvp_panels.h"

#include <cstdlib>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle_ui/qv_battle_result_modes.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/creatures/screens/qv_ui_avatar_animation.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_player_view.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

using qvui::At;
using qvui::Get;
using qvui::Show;
using qvui::SetText;
using events::Messenger;
using QVNetworkProtocol::ProtocolId;
using L = uikit::Localization;

namespace {

QVBattleResultModes& Modes() { return QVBattleResultModes::Get(); }

// Yields a default record when none is held, so callers need no empty check; changes are then
// counted from the default's figures. It returns by value, so a panel works on one snapshot while
// it fills its page.
ArenaData Arena() { return Modes().ArenaRecord().value_or(ArenaData{}); }

protocol::PVPBattleSC Season() { return Modes().RealPvpSeason().value_or(protocol::PVPBattleSC{}); }

std::string RealPvpLevelName(std::int32_t level) { return Modes().RealPvpLevelName(level); }

std::int32_t RealPvpNeeded(std::int32_t score, std::int32_t level) {
  return Modes().RealPvpNextLevelNeededScore(score, level);
}

std::int32_t PvpBook() { return QVPlayer::sharedInstance()->GetPvpBook(); }

std::string ScoreText(std::int32_t score) { return L::Format("BATTLE_RS_SCORE_TIP", score); }

// Without a current instance info the battle counts as not private, and the score data stays
// visible.
bool IsPrivatePvp() {
  const auto& info = QVBattleDataMgr::SharedInstance()->m_currInstanceInfo;
  return info && info->m_isPrivatePvp;
}

}  // namespace

namespace battle_result {

// The plus sign is literal, so gain comes in without one: a gain of 15 ends the line in a green
// (+15). The closing [-] ends the colour.
std::string WinScoreLine(std::int32_t score, std::int32_t gain) {
  return uikit::Format("{0} [00ff00](+{1})[-]", ScoreText(score), gain);
}

// The minus sign is literal and the number is stripped of its own, so a change of -20 prints as
// (-20) rather than (--20). Widening to 64 bits before abs matters for the lowest 32-bit value,
// whose magnitude does not fit in 32 bits.
std::string ArenaLoseScoreLine(std::int32_t score, std::int32_t change) {
  return uikit::Format("{0} [ff0000](-{1})[-]", ScoreText(score), std::abs(static_cast<std::int64_t>(change)));
}

// Here the sign comes from the number itself: -20 prints as (-20) and 0 as (0).
std::string SignedLoseScoreLine(std::int32_t score, std::int32_t change) {
  return uikit::Format("{0} [ff0000]({1})[-]", ScoreText(score), change);
}

}  // namespace battle_result

// ---- shared ----

void QVBattleResultPvpPanelBase::Awake() {
  engine::GameObject* go = gameObject();
  m_winPanel = At(go, "WinPanel");
  m_losePanel = At(go, "LosePanel");
  m_backBtn = At(go, "BackBtn");
  m_scoreLabel = Get<uikit::UILabel>(go, "DataSet/ScoreLabel");
  m_leftTipLabel = Get<uikit::UILabel>(go, "DataSet/LeftTipLabel");
  m_rightTipLabel = Get<uikit::UILabel>(go, "DataSet/RightTipLabel");
  m_battleUICtrl = QVBattleUICtrl::SharedInstance();
  if (m_backBtn) qvui::OnClick(m_backBtn.Get(), [this](engine::GameObject*) { Goback(); });
}

// The HUD handle is taken once in Awake and tested here, so a press does nothing if it is empty.
void QVBattleResultPvpPanelBase::Goback() {
  if (m_battleUICtrl) m_battleUICtrl->BackToMap();
}

// Both pages are set on each call, so exactly one is switched on whatever was showing before.
void QVBattleResultPvpPanelBase::ShowPage(bool win) {
  Show(m_winPanel.Get(), win);
  Show(m_losePanel.Get(), !win);
}

// ---- arena ----

void QVBattleResultArenaPanel::Awake() {
  QVBattleResultPvpPanelBase::Awake();
  m_honorLabel = Get<uikit::UILabel>(gameObject(), "DataSet/HonorLabel");
  m_currRankSprite = Get<uikit::UISprite>(gameObject(), "DataSet/RankSprite");
  m_rankChangeSet = At(gameObject(), "DataSet/RankChangeSet");
}

void QVBattleResultArenaPanel::ShowResult(const protocol::EndChallengeSC& reply, bool isWin) {
  gameObject()->SetActive(true);
  if (isWin) ShowWinPanel(reply);
  else ShowLosePanel(reply);
}

// Turns the points still missing into a hint. With 40 missing the text carries the 40; at zero or
// below there is nothing left to gain and a fixed text is used instead.
std::string QVBattleResultArenaPanel::RightHint(std::int32_t score, std::int32_t dan) const {
  const std::int32_t needed = QVBattleResultModes::Get().GetArenaNextLvNum(score, dan);
  return needed < 1 ? L::Get("BATTLE_RS_ARENA_TIP_3") : L::Format("BATTLE_RS_ARENA_TIP_2", needed);
}

void QVBattleResultArenaPanel::ShowWinPanel(const protocol::EndChallengeSC& reply) {
  const ArenaData arena = Arena();
  ShowPage(true);
  SetText(m_leftTipLabel.Get(), L::Get("BATTLE_RS_ARENA_TIP_1"));
  // A reply level above the held one means a promotion: held 3 and reply 4 shows the new rank's
  // name and the next rank's sprite. Otherwise the rank stands, and the hint counts towards the
  // next one.
  if (arena.m_Dan < reply.level) {
    // Names are escaped because the label reads square brackets as markup; an unescaped bracket in
    // a name could be taken for a colour tag.
    SetText(m_rightTipLabel.Get(), uikit::EscapeMarkup(QVBattleResultModes::Get().GetArenaName(true)));
    qvui::SetSprite(m_currRankSprite.Get(), arena.m_NextDanName);
  } else {
    SetText(m_rightTipLabel.Get(), RightHint(reply.score, arena.m_Dan));
    qvui::SetSprite(m_currRankSprite.Get(), arena.m_NowDanName);
  }
  SetText(m_scoreLabel.Get(), battle_result::WinScoreLine(reply.score, reply.score - arena.m_ArenaIntegral));
  // The reply carries the new total, so the gain is the difference: 530 against a held 500 shows
  // 30.
  SetText(m_honorLabel.Get(), L::Format("BATTLE_RS_HONOR_TIP", reply.glory - PvpBook()));
}

void QVBattleResultArenaPanel::ShowLosePanel(const protocol::EndChallengeSC& reply) {
  const ArenaData arena = Arena();
  ShowPage(false);
  // The difference is negative after a loss, for example 1180 - 1200 = -20; the line builder drops
  // the sign and prints its own.
  SetText(m_scoreLabel.Get(), battle_result::ArenaLoseScoreLine(reply.score, reply.score - arena.m_ArenaIntegral));
  SetText(m_honorLabel.Get(), L::Format("BATTLE_RS_HONOR_TIP", reply.glory - PvpBook()));
  // The mirror of the win page: held 3 and reply 2 is a demotion, which changes the left tip as
  // well and takes the sprite of the rank below.
  if (reply.level < arena.m_Dan) {
    SetText(m_leftTipLabel.Get(), L::Get("BATTLE_RS_ARENA_TIP_FAIL"));
    SetText(m_rightTipLabel.Get(), uikit::EscapeMarkup(QVBattleResultModes::Get().GetArenaName(true)));
    qvui::SetSprite(m_currRankSprite.Get(), arena.m_FrontDanName);
  } else {
    SetText(m_leftTipLabel.Get(), L::Get("BATTLE_RS_ARENA_TIP_1"));
    SetText(m_rightTipLabel.Get(), RightHint(reply.score, arena.m_Dan));
    qvui::SetSprite(m_currRankSprite.Get(), arena.m_NowDanName);
  }
}

// ---- real-time PvP ----

void QVBattleResultRealPvpPanel::Awake() {
  QVBattleResultPvpPanelBase::Awake();
  m_honorLabel = Get<uikit::UILabel>(gameObject(), "DataSet/MedalLabel");
  m_currRankSprite = Get<uikit::UITexture>(gameObject(), "DataSet/RankIcon");
  m_rankChangeSet = At(gameObject(), "DataSet/RankChangeSet");
  m_notInTimeTip = At(gameObject(), "NotInTimeTip");
  // The score, both tips, the medals and the rank icon all sit under DataSet, so hiding that one
  // object removes every figure from a private battle's result. The labels are still written
  // later, just not seen.
  if (IsPrivatePvp()) Show(At(gameObject(), "DataSet"), false);
  // The season record itself is the real-time PvP data's; the tip follows it.
  m_replies
      .On<protocol::PVPBattleSC>(
          ProtocolId::E_REAL_PVP_GET_INFO_1911,
          [this](const protocol::PVPBattleSC& season) { Show(m_notInTimeTip.Get(), !season.isSettlementTime); })
      .Listen(this);
}

// The reply handler captures this, so it must be gone before the panel is.
void QVBattleResultRealPvpPanel::OnDestroy() { m_replies.Stop(); }

void QVBattleResultRealPvpPanel::ShowResult(const protocol::PVPBattleResult& record, bool isWin) {
  gameObject()->SetActive(true);
  if (isWin) ShowWinPanel(record);
  else ShowLosePanel(record);
}

// Unlike the arena's hint, this one leaves the label empty when no further points are needed.
std::string QVBattleResultRealPvpPanel::RightHint(std::int32_t score, std::int32_t level) const {
  const std::int32_t needed = RealPvpNeeded(score, level);
  return needed < 1 ? std::string() : L::Format("BATTLE_RS_ARENA_TIP_2", needed);
}

// The level is part of the texture name, so level 7 loads real_pvp_icon_7; each level that can be
// reached needs a texture named this way.
void QVBattleResultRealPvpPanel::SetRankIcon(std::int32_t level) {
  QVUISystem::SetTexture(m_currRankSprite.Get(), "Texture/RealPvp/", fmt::format("real_pvp_icon_{}", level));
}

void QVBattleResultRealPvpPanel::ShowWinPanel(const protocol::PVPBattleResult& record) {
  const protocol::PVPBattleSC season = Season();
  ShowPage(true);
  SetText(m_leftTipLabel.Get(), L::Get("BATTLE_RS_ARENA_TIP_1"));
  // Only a rise in level shows the name, such as 4 before and 5 now. An unchanged level shows the
  // points missing instead.
  if (season.level < record.level) SetText(m_rightTipLabel.Get(), uikit::EscapeMarkup(RealPvpLevelName(record.level)));
  else SetText(m_rightTipLabel.Get(), RightHint(record.score, record.level));
  SetText(m_scoreLabel.Get(), battle_result::WinScoreLine(record.score, record.score - season.score));
  SetText(m_honorLabel.Get(),
          L::Format("BATTLE_RS_ELEMENT_TIP", record.medal - Modes().RealPvpMedal()));
  SetRankIcon(record.level);
}

void QVBattleResultRealPvpPanel::ShowLosePanel(const protocol::PVPBattleResult& record) {
  const protocol::PVPBattleSC season = Season();
  ShowPage(false);
  // The signed builder is used here, so the difference is passed on as it is.
  SetText(m_scoreLabel.Get(), battle_result::SignedLoseScoreLine(record.score, record.score - season.score));
  SetText(m_honorLabel.Get(),
          L::Format("BATTLE_RS_ELEMENT_TIP", record.medal - Modes().RealPvpMedal()));
  if (record.level < season.level) {
    SetText(m_leftTipLabel.Get(), L::Get("BATTLE_RS_ARENA_TIP_FAIL"));
    SetText(m_rightTipLabel.Get(), uikit::EscapeMarkup(RealPvpLevelName(record.level)));
  } else {
    SetText(m_leftTipLabel.Get(), L::Get("BATTLE_RS_ARENA_TIP_1"));
    SetText(m_rightTipLabel.Get(), RightHint(record.score, record.level));
  }
  SetRankIcon(record.level);
}

// ---- gym ----

void QVBattleResultRoadMuseumPvpPanel::Awake() {
  QVBattleResultPvpPanelBase::Awake();
  if (IsPrivatePvp()) Show(At(gameObject(), "DataSet"), false);
}

void QVBattleResultRoadMuseumPvpPanel::ShowResult(const protocol::PVPBattleResult& record, bool isWin) {
  gameObject()->SetActive(true);
  // Taken once for both outcomes; only the line builder differs between a win and a loss.
  const std::int32_t change = record.score - Modes().RoadMuseumScore();
  ShowPage(isWin);
  SetText(m_scoreLabel.Get(), isWin ? battle_result::WinScoreLine(record.score, change)
                                    : battle_result::SignedLoseScoreLine(record.score, change));
}

// ---- royal battle ----

void QVBattleResultRoyalPvpPanel::Awake() {
  QVBattleResultRealPvpPanel::Awake();
  m_avatarRoot = At(gameObject(), "AvatarRoot");
  // Removal in OnDestroy names the same event, object and method; keep the two calls in step.
  Messenger::AddListener(QVMacro::E_REAL_PVP_BATTLE_RESULT_1905, this, &QVBattleResultRoyalPvpPanel::OnRoyalResult);
}

void QVBattleResultRoyalPvpPanel::OnDestroy() {
  QVBattleResultRealPvpPanel::OnDestroy();
  Messenger::RemoveListener(QVMacro::E_REAL_PVP_BATTLE_RESULT_1905, this, &QVBattleResultRoyalPvpPanel::OnRoyalResult);
}

// The event lists several players, so the local player's entry is searched by id, and a result of
// 1 counts as a win. If the id is not in the list, the panel is left as it was.
void QVBattleResultRoyalPvpPanel::OnRoyalResult(protocol::PVPBattleResult2 result) {
  const std::int32_t me = QVPlayer::sharedInstance()->GetId();
  for (const protocol::PVPBattleResultItem& item : result.items) {
    if (item.playerId == me) {
      ShowResult(item, item.result == 1);
      return;
    }
  }
}

void QVBattleResultRoyalPvpPanel::ShowResult(const protocol::PVPBattleResultItem& item, bool isWin) {
  // The panel is brought into view by moving it to its parent's origin; unlike the other panels,
  // its active flag is not touched here.
  gameObject()->transform().localPosition = {0, 0, 0};
  if (engine::GameObject* root = m_avatarRoot.Get()) ShowAvatar(root);
  ShowPage(isWin);
  SetData(item);
}

// The trainer's own model (made by the map, which dresses trainers), idle
// and blinking, on the UI layer under the avatar root.
void QVBattleResultRoyalPvpPanel::ShowAvatar(engine::GameObject* root) {
  const std::string name = QVPlayerView::Get().AvatarName();
  engine::GameObject* model = name.empty() ? nullptr : QVMapView::Get().CreateTrainerModel(name, false);
  if (!model) return engine::Debug::LogWarning("Royal result: no trainer avatar to show");
  // Parenting comes first, since the position and scale set next are relative to the avatar root.
  model->SetParent(root, false);
  model->transform().localPosition = {20, -200, -300};
  model->transform().localScale = {300, 300, 300};
  // Added only when missing, so a model that already has the animation does not run two.
  if (!model->GetComponent<QVUIAvatarAnimation>()) model->AddComponent<QVUIAvatarAnimation>();
  // A std::function is used because the lambda calls itself by name. Capturing by reference is
  // fine as it is only run inside this method.
  std::function<void(engine::GameObject*)> layer = [&](engine::GameObject* go) {
    go->set_layer(QVModelUtils::kUILayer);
    for (engine::GameObject* c : go->children()) layer(c);
  };
  layer(model);
}

// Looks up the rank record by level to get its name. Without one it logs an error and leaves the
// labels and icon untouched, though the page has already been chosen. The score is written without
// a change, and the medal line always shows 0.
void QVBattleResultRoyalPvpPanel::SetData(const protocol::PVPBattleResultItem& item) {
  const std::vector<LocalDataProto::QVLocalRoyalDataInfo>& levels = QVUserDataMgr::SharedInstance()->GetAllRoyalSDInfo();
  const LocalDataProto::QVLocalRoyalDataInfo* record = nullptr;
  for (const auto& level : levels) {
    if (level.m_lv == item.level) {
      record = &level;
      break;
    }
  }
  if (!record) {
    engine::Debug::LogError(fmt::format("Royal result: no rank record for level {}", item.level));
    return;
  }
  SetText(m_leftTipLabel.Get(), L::Get("BATTLE_RS_ARENA_TIP_1"));
  SetText(m_rightTipLabel.Get(), uikit::EscapeMarkup(record->m_name));
  SetText(m_scoreLabel.Get(), ScoreText(item.score));
  SetText(m_honorLabel.Get(), L::Format("BATTLE_RS_ELEMENT_TIP", 0));
  SetRankIcon(item.level);
}

// ---- plunder ----

void QVBattleResultPlunderPanel::Awake() {
  QVBattleResultPvpPanelBase::Awake();
  m_failedPunishLabel = Get<uikit::UILabel>(gameObject(), "LosePanel/PunishLabel");
  m_checkOtherBtn = At(gameObject(), "CheckOtherBtn");
  if (m_checkOtherBtn)
    qvui::OnClick(m_checkOtherBtn.Get(), [this](engine::GameObject*) { CheckOtherListen(); });
}

// Listening is tied to being enabled, so a city reply that comes while the panel is disabled is
// not stored. A later reply replaces the earlier one.
void QVBattleResultPlunderPanel::OnEnable() {
  m_replies
      .On<protocol::MainCitySC>(ProtocolId::E_GET_FRIENDCITY_MSG_1111,
                                [this](const protocol::MainCitySC& reply) { m_mainCitySC = reply; })
      .Listen(this);
}

void QVBattleResultPlunderPanel::OnDisable() { m_replies.Stop(); }

// Only sends the request; the answer arrives through the handler set in OnEnable and ends up in
// m_mainCitySC.
void QVBattleResultPlunderPanel::CheckPlunderPlay() {
  protocol::GetMainCityCS msg;
  QVNetworkProtocol::HttpMgr::HttpCmdWaitingRequest(static_cast<std::int32_t>(ProtocolId::E_GET_FRIENDCITY_MSG_1111),
                                                    msg);
}

void QVBattleResultPlunderPanel::ShowResult(const protocol::EndPlunderSC& reply, bool isWin) {
  gameObject()->SetActive(true);
  if (isWin) ShowPage(true);
  else ShowLosePanel(reply);
}

// The reply is left unnamed because the penalty text is fixed and uses none of its figures.
void QVBattleResultPlunderPanel::ShowLosePanel(const protocol::EndPlunderSC&) {
  ShowPage(false);
  SetText(m_failedPunishLabel.Get(), L::Get("PLUNDER_FAILED_1"));
}
