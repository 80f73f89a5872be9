/*
 * Fills a one-to-one room's boards and switches it between ready, not ready and presenting. Awake
 * binds the shared widgets, then lets the concrete room bind its own through BindRoom. When the
 * teams arrive, OnTeamsRead hands over to OnTeams, and BeginPresentation then takes both ready
 * buttons away.
 */
#include "client/pvp/realtime/qv_real_pvp_room.h"

#include "client/core/qv_macro.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/qv_login_window.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_widget.h"

namespace {
using qvrtpvp::SetActive;
}  // namespace

void QVRealPvpRoom::Awake() {
  m_closeBtn = Find("CloseBtn");
  m_changeFormationBtn = Button("ChangeFormationBtn", &QVRealPvpRoom::OpenChangeFormationWindow);
  m_prepareBtn = Find("PrepareBtn");
  m_cancelPrepareBtn = Find("CancelPrepareBtn");
  m_lockBtnsCollider = Find("LockBtnsCollider");
  m_countDownLabel = FindLabel("CountDownLabel");
  FindBoards(true);
  // Comes after the shared widgets and boards are bound, so the room's own set-up can use them;
  // the initial button state is set afterwards.
  BindRoom();
  SetActive(m_vsEffectPreb, false);
  ActivePrepareBtn(true);
  Listen(QVMacro::CAST_GOGAME_FORMATION);
}

void QVRealPvpRoom::OnDestroy() { StopListening(); }

// ---- boards ----

void QVRealPvpRoom::SetDataInfos(int32_t score, const std::string& serverName, int32_t rank, int32_t winTime,
                                 int32_t level, const std::string& name, bool isSelf) {
  const qvrtpvp::Board board = BoardOf(isSelf);
  qvrtpvp::ShowScoreLine(board, score, serverName, rank, winTime, level, name);
  if (board.levelIcon) board.levelIcon->gameObject()->SetActive(true);
}

void QVRealPvpRoom::UpdatePlayerSelfDataInfos() {
  // The room asks for no season line: until one comes the board names the player.
  if (!qvrtpvp::ShowOwnScoreLine(BoardOf(true)))
    qvrtpvp::SetText(BoardOf(true).nameLabel, uikit::EscapeMarkup(QVPlayer::sharedInstance()->GetName()));
}

void QVRealPvpRoom::OpenChangeFormationWindow() { qvrtpvp::OpenRealPvpFormation(); }

void QVRealPvpRoom::UpdateSelfFormation(const std::string& info) {
  UpdateSlotsList(qvrtpvp::StoreRealPvpTeam(info), true);
}

// True offers the ready button, so m_isPreparing means the player has not declared ready yet. The
// lock collider is up just while the cancel button shows.
void QVRealPvpRoom::ActivePrepareBtn(bool active) {
  SetActive(m_prepareBtn, active);
  SetActive(m_cancelPrepareBtn, !active);
  SetActive(m_lockBtnsCollider, !active);
  m_isPreparing = active;
}

bool QVRealPvpRoom::HasFormation() {
  if (!QVTeamsData::SharedInstance()->GetRealPvpTeamCardList().empty()) return true;
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("REAL_PVP_NO_FORMATION"));
  return false;
}

bool QVRealPvpRoom::FirstLeave() {
  if (m_closing) return false;
  m_closing = true;
  return true;
}

// ---- the match ----

void QVRealPvpRoom::OnTeamsRead(bool ok) {
  // On a failed read the room stays as it was, and an open query is left standing.
  if (!ok) return;
  OnTeams();
  QVQueryWindow::HideWindowProc();
}

void QVRealPvpRoom::BeginPresentation() {
  // The order matters: this call hides the cancel button and the lock collider but shows the ready
  // button, which the next line hides. The state is thereby already back to not ready for after
  // the battle.
  ActivePrepareBtn(true);
  SetActive(m_prepareBtn, false);
}

void QVRealPvpRoom::ShowOpponent(const protocol::PVPPlayer& p) {
  SetDataInfos(p.score, QVLoginWindow::GetSeverNameById(p.serverId), p.ranking, p.pvpWinStreak, p.pvpLevel,
               p.name.value_or(std::string()), false);
}
