/*
 * Runs the royal battle lobby from idle through searching to the launch of the battle. Taps and
 * timer ticks enter through handlers bound in Awake, and server answers arrive through the reply
 * table and Messenger events. They meet in three flags: m_isInMatching for a running search,
 * m_matched once the teams are in, and m_launching until the battle is opened. BackToIdle undoes a
 * search, while OnExitMatch also undoes a launch that has begun. The timed steps are started and
 * stopped by name, so those strings must stay equal wherever they appear.
 */
#include "client/pvp/realtime/royal/qv_ui_royal_pvp_window.h"

#include <fmt/format.h>

#include "client/battle/qv_instance_item.h"
#include "client/core/qv_macro.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_login_window.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/pvp/realtime/qv_real_pvp_boards.h"
#include "client/pvp/realtime/qv_real_pvp_data_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_lobby_rules.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_tips.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "client/ui/qv_window_id.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_widget.h"

namespace {

using QVNetworkProtocol::MsgNode;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::QVProtocol;
using QVNetworkProtocol::ToInt;
using L = uikit::Localization;
using events::Messenger;
using qvrtpvp::SetActive;
using qvrtpvp::SetText;

constexpr const char* kOwner = "QVUIRoyalPvpWindow";

// Where each team banner starts and ends its slide in.
struct Banner {
  const char* colour;
  engine::Vector3 from, to;
};
// The colour plus "Team" is the name of a child of the illustration root. Height stays fixed and x
// moves by 1280 to 0: Blue and Green come from the left, Red and Yellow from the right.
constexpr Banner kBanners[] = {{"Blue", {-1280, 270, 0}, {0, 270, 0}},
                               {"Red", {1280, 90, 0}, {0, 90, 0}},
                               {"Green", {-1280, -90, 0}, {0, -90, 0}},
                               {"Yellow", {1280, -270, 0}, {0, -270, 0}}};

// Keeps empty places, so positions in the result match places in the team: "5,,7" gives "5", ""
// and "7". Text without a comma comes back as one place.
std::vector<std::string> SplitTeam(const std::string& team) {
  std::vector<std::string> places;
  size_t at = 0;
  for (;;) {
    const size_t comma = team.find(',', at);
    // The second argument of substr is a length, hence comma - at. For "12,34" the first round
    // takes 2 characters from 0, and the last round takes the rest from 3.
    places.push_back(team.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return places;
}

// The shared toast, and the server's text in the log.
void ShowLoggedRefusal(const QVReplyTable::Frame& rsp) {
  QVReplyTable::ShowRefusal(rsp);
  engine::Debug::LogError(fmt::format("{}: errSC.msg:{}", kOwner, QVProtocol::GetErrorMsg(rsp)));
}

}  // namespace

QVUIRoyalPvpWindow* QVUIRoyalPvpWindow::Create() {
  return qvui::OpenStackWindow<QVUIRoyalPvpWindow>(kAsset, QVWindowID::E_WINDOW_ID_ROYAL_BATTLE, kOwner);
}

// Looks up the widgets first, then binds taps and named timers, then subscribes to messages, and
// adds the dispatcher component after that. A path that is not found is logged and leaves a null
// pointer, which is why later code tests several of these members.
void QVUIRoyalPvpWindow::Awake() {
  m_FristNeedTips = true;
  engine::GameObject* go = gameObject();
  auto find = [&](const char* path) {
    engine::GameObject* found = go->Find(path);
    if (!found) engine::Debug::LogWarning(fmt::format("{}: the window has no \"{}\"", kOwner, path));
    return found;
  };
  auto label = [&](const char* path) -> uikit::UILabel* {
    engine::GameObject* found = find(path);
    return found ? found->GetComponent<uikit::UILabel>() : nullptr;
  };
  auto button = [&](const char* path, void (QVUIRoyalPvpWindow::*action)()) {
    if (engine::GameObject* found = find(path))
      qvui::OnClick(found, [this, action](engine::GameObject*) { (this->*action)(); });
  };
  m_MatchPlane = find("Button_Plane/Match");
  m_MatchingPlane = find("Button_Plane/Matching");
  m_closeObj = find("Button_Plane/Button_close");
  m_MatchTips = label("Button_Plane/Label");
  m_MatchingEffectObj = find("Effect/VX2_Eff_UI_RoyalBattleMatching");
  m_StartFightEffectObj = find("Effect/JW_Eff_UIEff_RealTimeRoyalBattle");
  m_MatchTimeLabel = label("BG/Label_Time");
  m_LabelAD = label("BG/Label_AD");
  m_illustrationRoot = find("IllustrationRoot");
  // A board object is made even when its node is not found, so the rest of the class can
  // dereference all four entries without a test.
  for (int i = 0; i < kBoards; ++i)
    m_allPlayer[static_cast<size_t>(i)] = std::make_shared<QVUIRoyalMatch>(find(fmt::format("PlayerInfo_{}", i).c_str()));

  button("Button_Plane/Match/Button_startMatch", &QVUIRoyalPvpWindow::OnClickStartMatch);
  button("Button_Plane/Button_info", &QVUIRoyalPvpWindow::OnClickGameExplain);
  button("Button_Plane/Button_Reward", &QVUIRoyalPvpWindow::OnClickRewardBtn);
  button("Button_Plane/Button_close", &QVUIRoyalPvpWindow::OnClickGameExit);
  button("Button_Plane/Matching/Button_ExitMatch", &QVUIRoyalPvpWindow::OnClickExitMatch);
  // InvokeRepeating, Invoke and CancelInvoke reach these two methods by the names bound here, so a
  // renamed method needs its string changed in each place.
  BindMethod("UpdateMatch", &QVUIRoyalPvpWindow::UpdateMatch);
  BindMethod("StartBattle", &QVUIRoyalPvpWindow::StartBattle);

  // The window is the listener's key, and OnDestroy removes the listener with that same key and
  // event.
  Messenger::AddListener<protocol::PVPGetBattleSC>(QVMacro::E_REAL_PVP_TEAMS_INFO_10011, this,
                                                   [this](const protocol::PVPGetBattleSC& b) { OnTeams(b); });
  Messenger::AddListener<>(QVMacro::E_REAL_PVP_EXIT_MATCH, this, [this] { OnExitMatch(); });
  DeclareReplies();
  // The match-failure dialog closed: leave matching as the exit button does.
  Messenger::AddListener<>(QVMacro::E_CLOSE_MATCH_TIMEOUT, this, [this] { OnClickExitMatch(); });

  SetText(label("BG/Label"), L::Format("PVP_TIME", ""));
  qvrtpvp::EnsureChannel();
  go->AddComponent<QVRoyalNetMgr>();
  if (m_illustrationRoot) {
    // The effect is made once, under the illustration root, and kept inactive until the
    // illustration routine shows it after the banners.
    m_preEnterBattleEff = qvui::InstantiateAsset(kIllustrationAsset, kOwner, m_illustrationRoot);
    if (m_preEnterBattleEff) {
      m_preEnterBattleEff->transform().localPosition = {0, 0, 0};
      m_preEnterBattleEff->transform().localScale = {1, 1, 1};
      m_preEnterBattleEff->SetActive(false);
    }
  }
}

void QVUIRoyalPvpWindow::OnEnable() {
  m_isInMatching = false;
  // A launch in progress keeps m_matched when the window is enabled again, so the start and exit
  // handlers still turn taps away.
  if (!m_launching) m_matched = false;
  SetMatching(false);
  SetActive(m_closeObj, true);
  SetInfo();
  SetActive(m_illustrationRoot, false);
}

// OnTeams leaves m_isInMatching set, so m_matched has to be tested as well, or closing after a
// match would send a cancel for a search that is over.
void QVUIRoyalPvpWindow::OnDestroy() {
  // Closed by the stack while searching: the server's queue is left too.
  if (m_isInMatching && !m_matched)
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903), 0);
  // The handlers capture this window, so they are removed here before a later message could call
  // into a destroyed object.
  Messenger::RemoveListener<protocol::PVPGetBattleSC>(QVMacro::E_REAL_PVP_TEAMS_INFO_10011, this);
  Messenger::RemoveListener<>(QVMacro::E_REAL_PVP_EXIT_MATCH, this);
  m_replies.Stop();
  Messenger::RemoveListener<>(QVMacro::E_CLOSE_MATCH_TIMEOUT, this);
}

// ---- idle ----

void QVUIRoyalPvpWindow::SetMatching(bool matching) {
  SetActive(m_MatchingEffectObj, matching);
  SetActive(m_MatchingPlane, matching);
  SetActive(m_MatchPlane, !matching);
  for (int i = kBoards - 1; i >= 0; --i) m_allPlayer[static_cast<size_t>(i)]->F_SetMatching(matching, i == 0);
}

// Fills in what the client already holds and asks for the season line with 1922. The ranking,
// score and challenges left appear later, when OnSeasonLine gets the answer.
void QVUIRoyalPvpWindow::SetInfo() {
  SetText(m_MatchTimeLabel, QVRealPvpDataMgr::SharedInstance()->GetRoyalSDConfigTimeDay());
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_REAL_PVP_GET_ROYAL_SD_INFO_1922), 0);
  SetText(m_LabelAD, L::Get("ROYAL_MODEL_SD_AD"));
  SetPlayerTeam();
}

// Board 0 takes the saved royal formation. The other boards are cleared, and their adjustment
// button is hidden because the player can change just the own team.
void QVUIRoyalPvpWindow::SetPlayerTeam() {
  const std::string& team = QVUIDataMgr::Instance()->F_GetRotaySDFormation().m_FormationInfo;
  m_allPlayer[0]->F_SetVX(SplitTeam(team));
  for (int i = 1; i < kBoards; ++i) {
    QVUIRoyalMatch& board = *m_allPlayer[static_cast<size_t>(i)];
    board.F_Init();
    SetActive(board.m_adjuBtn, false);
  }
}

// m_MatchTips is one label shared by this line, the search clock and the matched text, so the last
// writer wins.
void QVUIRoyalPvpWindow::ShowChallengeLine() {
  SetActive(m_MatchTips ? m_MatchTips->gameObject() : nullptr, true);
  SetText(m_MatchTips, L::Format("ACTIVITY_TITLE_316", m_ChallengeTime));
}

// Ties message ids to handlers that capture this window; OnDestroy ends that with Stop. An answer
// to 1903 clears m_cancelPending, and without that a later exit tap would send no cancel.
void QVUIRoyalPvpWindow::DeclareReplies() {
  m_replies
      .On<protocol::RoyalSDBattleSC>(ProtocolId::E_REAL_PVP_GET_ROYAL_SD_INFO_1922,
                                     [this](const protocol::RoyalSDBattleSC& line) { OnSeasonLine(line); })
      .On<protocol::RoyalLimitTimeSC>(
          ProtocolId::E_ROYAL_LIMIT_TIME_251048,
          [this](const protocol::RoyalLimitTimeSC& limit) {
            // The search is ended first, so the countdown tip opens over a lobby that is already
            // idle.
            OnExitMatch();
            QVUIRoyalTips::F_Create(limit.time);
          },
          &ShowLoggedRefusal)
      .OnDone(
          ProtocolId::E_REAL_PVP_LOGIN_SERVER_10001, [] {}, &ShowLoggedRefusal)
      .Always(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903, [this] { m_cancelPending = false; })
      // A refused match request leaves nothing to wait for (the dispatcher
      // shows its text): the lobby goes back to idle.
      .OnDone(
          ProtocolId::E_REAL_PVP_MATCH_1901, [] {},
          [this](const QVReplyTable::Frame&) {
            // A refusal that comes after the teams, or after the player has left the search,
            // changes nothing here.
            if (m_isInMatching && !m_matched) BackToIdle();
          })
      .Listen(this);
}

void QVUIRoyalPvpWindow::OnSeasonLine(const protocol::RoyalSDBattleSC& line) {
  const QVPlayer* me = QVPlayer::sharedInstance();
  m_allPlayer[0]->F_SetPlayerInfo(me->GetPortrait(), me->GetName(), QVLoginWindow::serverName, line.ranking, line.score,
                                  line.level, kOwnSeatBeforeMatch);
  m_ChallengeTime = line.remainingChallengeTimes;
  ShowChallengeLine();
  // The notice shows while isSettlementTime is false; the tests set that flag to true in the
  // battle hours. The once-per-window flag is cleared inside the branch, so a line that arrives
  // while the lobby is inactive does not use up the notice.
  if (!line.isSettlementTime && m_FristNeedTips && gameObject()->activeInHierarchy()) {
    m_FristNeedTips = false;
    qvrtpvp::TipQuery("BATTLE_TIP_0016");
  }
}

// ---- matching ----

void QVUIRoyalPvpWindow::OnClickStartMatch() {
  if (m_isInMatching || m_matched) return;  // one request per search
  // Both values are at hand on the client, so a refusal here shows a popup and sends no request.
  // The battle hours are not among the inputs; the server judges those.
  if (const auto refusal = QVRoyalLobbyRules::StartMatchRefusal(m_ChallengeTime, m_allPlayer[0]->F_GetUpTeamTotal())) {
    QVPopupWindow::ShowPopupWindow(L::Get(*refusal));
    return;
  }
  // Set ahead of the send because the handler for a refused 1901 acts only while this flag is
  // true.
  m_isInMatching = true;
  m_MatchingTime = 0;
  SetActive(m_MatchTips ? m_MatchTips->gameObject() : nullptr, true);
  // Ends an earlier repeat before a new one starts; two running together would advance the clock
  // by two each second.
  StopMatchClock();
  InvokeRepeating("UpdateMatch", 0.0f, 1.0f);
  protocol::PVPRequestMatchCS req;
  req.type = kMatchType;
  if (QVRoyalNetMgr* net = QVRoyalNetMgr::Instance())
    net->F_SendHttpMsg(ToInt(ProtocolId::E_REAL_PVP_MATCH_1901), req);
  else
    engine::Debug::LogError(fmt::format("{}: no dispatcher; the match request is not sent", kOwner));
  SetMatching(true);
  // While searching, the exit button is the way out, and it tells the server to cancel.
  SetActive(m_closeObj, false);
}

void QVUIRoyalPvpWindow::UpdateMatch() {
  for (int i = kBoards - 1; i >= 0; --i) m_allPlayer[static_cast<size_t>(i)]->F_Update();
  UpdateMatchingTime();
}

void QVUIRoyalPvpWindow::UpdateMatchingTime() {
  // Counts before it shows. The repeat starts with no delay, so the first text is 00:01, and 75
  // ticks read 01:15.
  ++m_MatchingTime;
  SetText(m_MatchTips, L::Get("ROYAL_MATCHING") + "  " + QVRoyalLobbyRules::MatchingClock(m_MatchingTime));
}

void QVUIRoyalPvpWindow::StopMatchClock() { CancelInvoke("UpdateMatch"); }

// Asks the server to cancel and does not reset the panels or the clock itself. Those go idle in
// OnExitMatch, which also hides the waiting window. Once the teams are in, the tap does nothing.
void QVUIRoyalPvpWindow::OnClickExitMatch() {
  if (m_matched) return;
  m_isInMatching = false;
  QVWaitingWindow::ShowWaitingWindow(kCancelWaitSeconds);
  if (!m_cancelPending) {  // one cancel in flight at a time
    m_cancelPending = true;
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_REAL_PVP_CANCEL_MATCH_1903), 0);
  }
  SetActive(m_closeObj, true);
}

// Ends a plain search or takes back a launch. Either way it finishes in BackToIdle, which replaces
// the matched text with the challenge line.
void QVUIRoyalPvpWindow::OnExitMatch() {
  QVWaitingWindow::HideWaitingWindow();
  if (m_launching) {
    // The battle connection went before the battle opened: no battle.
    engine::Debug::LogWarning(fmt::format("{}: matching ended before the battle opened; it is not opened", kOwner));
    // The launch may still be in its 3.3 s wait or already in the illustration routine, so both
    // the timer and the routine are stopped. Leaving either one would open the battle from an idle
    // lobby.
    CancelInvoke("StartBattle");
    StopCoroutine("PlayEnterBattleIllustrationAnim");
    QVLockScreenWindow::Hide();
    SetActive(m_StartFightEffectObj, false);
    SetActive(m_preEnterBattleEff, false);
    SetActive(m_illustrationRoot, false);
    m_launching = false;
    SetInfo();  // board 0 back to the player's own line and team
  }
  BackToIdle();
}

void QVUIRoyalPvpWindow::BackToIdle() {
  m_matched = false;
  m_isInMatching = false;
  SetMatching(false);
  // The clock stops before the challenge line is written, because another tick would overwrite the
  // shared label.
  StopMatchClock();
  ShowChallengeLine();
  SetActive(m_closeObj, true);
}

// ---- matched ----

void QVUIRoyalPvpWindow::OnTeams(const protocol::PVPGetBattleSC& battle) {
  // A second launch would restart the effect and queue StartBattle twice.
  if (m_launching) {
    engine::Debug::LogWarning(fmt::format("{}: teams again while the battle is opening; ignored", kOwner));
    return;
  }
  // The copy may be cut to four teams because m_allPlayer has four entries. m_battleInfo keeps the
  // message as it came, and that is what the battle receives.
  protocol::PVPGetBattleSC shown = battle;
  if (shown.teams.size() > kBoards) {
    engine::Debug::LogWarning(fmt::format("{}: {} teams; the lobby shows the first {}", kOwner, shown.teams.size(), kBoards));
    shown.teams.resize(kBoards);
  }
  for (size_t i = 0; i < shown.teams.size(); ++i) {
    m_allPlayer[i]->F_SetPlayerInfo(shown.teams[i]);
    m_allPlayer[i]->F_MacthingState(false);
  }
  SetEnterBattleIllustrationInfo(shown);
  m_battleInfo = battle;
  m_matched = m_launching = true;
  SetText(m_MatchTips, L::Get("MATCHING_SUCCESS"));
  StopMatchClock();
  SetActive(m_MatchingPlane, false);
  SetActive(m_MatchingEffectObj, false);
  SetActive(m_StartFightEffectObj, true);
  // Closing now would leave the battle half made.
  SetActive(m_closeObj, false);
  Invoke("StartBattle", kStartFightSeconds);
}

// Fills the banners from the first player of each team. The colour follows battleIndex and not the
// place in the list: in the tests seats 2, 1, 4 and 3 get Blue, Red, Yellow and Green.
void QVUIRoyalPvpWindow::SetEnterBattleIllustrationInfo(const protocol::PVPGetBattleSC& battle) {
  if (!m_illustrationRoot) return;
  for (const protocol::PVPTeam& team : battle.teams) {
    if (team.players.empty()) continue;
    const protocol::PVPPlayer& p = team.players.front();
    const std::string colour = QVRoyalLobbyRules::IllustrationColour(p.battleIndex);
    engine::GameObject* set = m_illustrationRoot->Find(colour + "Team/NameSet");
    if (!set) {
      engine::Debug::LogWarning(fmt::format("{}: no banner for {}", kOwner, colour));
      continue;
    }
    if (engine::GameObject* portrait = set->Find("PortraitSprite"))
      if (auto* sprite = portrait->GetComponent<uikit::UISprite>()) sprite->set_spriteName(p.modelName.value_or(""));
    // Player names are free text, so markup in them is escaped: "Brisa [i]" must appear with its
    // brackets and not as a style tag.
    if (engine::GameObject* name = set->Find("NameLabel"))
      if (auto* text = name->GetComponent<uikit::UILabel>()) text->set_text(uikit::EscapeMarkup(p.name.value_or("")));
  }
}

void QVUIRoyalPvpWindow::StartBattle() {
  SetActive(m_StartFightEffectObj, false);
  // The routine is registered under this name, which is also how OnExitMatch stops it.
  StopCoroutine("PlayEnterBattleIllustrationAnim");
  StartCoroutine("PlayEnterBattleIllustrationAnim", PlayEnterBattleIllustrationAnim());
}

engine::Routine QVUIRoyalPvpWindow::PlayEnterBattleIllustrationAnim() {
  // The lock is asked for 3.0 s and so covers the 0.8 s of banners and 1.2 s of effect that
  // follow.
  QVLockScreenWindow::Create(kLockSeconds);
  SetActive(m_illustrationRoot, true);
  for (const Banner& b : kBanners) {
    engine::GameObject* team = m_illustrationRoot ? m_illustrationRoot->Find(std::string(b.colour) + "Team") : nullptr;
    if (!team) continue;
    // Put back at the start each time, since an earlier illustration may have left the banner at
    // its end or part of the way in.
    team->transform().localPosition = b.from;
    QVMoveTowards::Create(team, kBannerSpeed, kBannerAcceleration, b.to, nullptr, true);
  }
  co_await engine::WaitForSeconds(kBannerSeconds);
  SetActive(m_preEnterBattleEff, true);
  co_await engine::WaitForSeconds(kEffectSeconds);
  SetActive(m_preEnterBattleEff, false);
  // Cleared before the battle opens, so an end of matching that arrives from here on no longer
  // tries to take the launch back.
  m_launching = false;
  QVInstanceItem::GoRoyalBattle(m_battleInfo, true);
}

// ---- other buttons ----

void QVUIRoyalPvpWindow::OnClickGameExplain() {
  // m_isInMatching stays true after the teams arrive, so this button and the reward button are
  // idle during the launch too.
  if (!m_isInMatching) QVUISystem::Instance()->ShowUI("QVPvpExplain");
}

void QVUIRoyalPvpWindow::OnClickRewardBtn() {
  if (!m_isInMatching) QVUIDataMgr::Instance()->OpenUI(OPENUI_REALPVPREWARD);
}

void QVUIRoyalPvpWindow::OnClickGameExit() { QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_ROYAL_BATTLE); }
