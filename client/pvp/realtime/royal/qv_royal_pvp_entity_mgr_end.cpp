// The royal controller's end of battle: who is out, the eliminated
// player's own settlement, the server's result and rankings, and sides
// that left.

#include <algorithm>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle_ui/qv_battle_ui_ctrl.h"
#include "client/core/qv_macro.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_placement.h"
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_rank.h"
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"
#include "client/ui/qv_popup_window.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"

namespace {
using events::Messenger;
}  // namespace

// A missing side counts as out, so callers may pass a null pointer. The placement rules decide for
// the rest, which keeps this test in step with the placement that SetResultPanel computes.
bool QVRoyalPvpEntityMgr::CheckPlayerDead(const QVBattlePlayerEntity* side) {
  return !side || QVRoyalPlacement::IsOut(*side);
}

// The battle is decided when exactly one side still stands: with four sides and three of them out,
// 3 + 1 equals 4. The fainted creature passed in plays no part, so the answer depends on the sides
// alone.
bool QVRoyalPvpEntityMgr::CheckGameOver(QVCharacterEntity*) const {
  const auto sides = m_model->GetPlayerEntityList();
  const auto out = std::count_if(sides.begin(), sides.end(), [](const auto* s) { return CheckPlayerDead(s); });
  return static_cast<size_t>(out) + 1 == sides.size();
}

// Ends play on this client without touching the connection; callers close that themselves where
// they need to. Both play routines are stopped by name, so it may be called whichever of them is
// running.
void QVRoyalPvpEntityMgr::GameOver() {
  m_isGameOver = true;
  // What the server sent on after this client's end is not played.
  m_heldMessages.clear();
  StopCoroutine(kReleaseHeld);
  QVBattleDataMgr::SetBattleStarted(false);
  StopCoroutine(kTurnLoop);
  StopCoroutine(kAttackQueue);
}

void QVRoyalPvpEntityMgr::ShowSettlement(const std::vector<protocol::PVPBattleResultItem>& items) {
  // Raised here as well as in GameOver, so showing results marks the battle as ended by itself. A
  // missing panel costs a warning and nothing else.
  m_isGameOver = true;
  if (QVUIRoyalSettlement* settlement = QVUIRoyalSettlement::Instance())
    settlement->F_SetPlayerInfo(items);
  else
    engine::Debug::LogWarning(fmt::format("QVRoyalPvpEntityMgr: no settlement panel for {} results", items.size()));
}

// Builds the settlement from local data, since the player is out before the server has sent a
// result. The network is closed first and play stopped next, so nothing goes on behind the panel.
void QVRoyalPvpEntityMgr::SetResultPanel() {
  QVNetworkProtocol::TcpLcMgr::CloseNetwork();
  GameOver();
  const auto sides = m_model->GetPlayerEntityList();
  // The own seat is in this list too, because OverRound comes here after finding the own side out.
  std::vector<std::int32_t> out;
  for (const QVBattlePlayerEntity* side : sides)
    if (CheckPlayerDead(side)) out.push_back(side->GetBattleIndex());
  // The battle screen's result layer, when a screen is up, goes up under the settlement.
  if (QVBattleUICtrl* hud = QVBattleUICtrl::SharedInstance())
    if (engine::GameObject* panel = hud->m_battleResultPanel.Get()) panel->SetActive(true);
  const std::int32_t self = m_selfPlayerEntity ? m_selfPlayerEntity->GetBattleIndex() : 0;
  const int index = QVRoyalPlacement::Index(static_cast<int>(sides.size()), out, self);
  const std::int32_t me = QVPlayer::sharedInstance()->GetId();
  std::optional<protocol::PVPPlayer> player;
  if (m_model->m_currInstanceInfo) {
    for (const protocol::PVPTeam& team : m_model->m_currInstanceInfo->m_allPlayerList) {
      for (const protocol::PVPPlayer& p : team.players) {
        // This break leaves the inner loop; the test after that loop ends the search through the
        // teams.
        if (p.playerId == me) {
          player = p;
          break;
        }
      }
      if (player) break;
    }
  }
  if (!player) {
    engine::Debug::LogError(fmt::format("QVRoyalPvpEntityMgr: player {} is not among the battle's players", me));
    return;
  }
  // The instance info needs no null check here: a player can have been found only if it was set.
  const std::vector<std::int32_t>& scores = m_model->m_currInstanceInfo->m_dmScores;
  protocol::PVPBattleResultItem item;
  item.name = player->name;
  item.playerId = me;
  item.level = player->level;
  item.iconUrl = player->iconUrl;
  item.iconFrame = player->iconFrame;
  item.score = player->score;
  // The gain comes from the placement, while score above is the one the player's record already
  // holds.
  item.gainScore = QVRoyalPlacement::Score(scores, index);
  // This is the seat from the player's record, not the placement computed above.
  item.index = player->battleIndex;
  item.result = 2;
  item.loseCause = 0;
  engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: out at placement {} of scores [{}]", index,
                                 fmt::join(scores, ",")));
  ShowSettlement({item});
}

// Runs at once instead of waiting for the queue as a departure notice does. GameOver drops the
// held messages and stops play before the panel goes up, and the connection is closed last.
void QVRoyalPvpEntityMgr::E_REAL_PVP_BATTLE_RESULT_1905(const protocol::PVPBattleResult2& result) {
  const std::string desc = result.endDesc.value_or(std::string());
  engine::Debug::Trace("QVRoyalPvpEntityMgr: the battle is over" + (desc.empty() ? std::string() : ": " + desc));
  GameOver();
  ShowSettlement(result.items);
  QVNetworkProtocol::TcpLcMgr::CloseNetwork();
}

void QVRoyalPvpEntityMgr::E_REAL_PVP_RANKING_10031(const protocol::PVPBattleScoreRankingsSC& rankings) {
  // Every rank is logged before the board is looked up, so the log has them even when no board
  // exists.
  for (const protocol::PVPBattleScoreRank& r : rankings.rankings)
    engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: seat {} ranks {} with {}", r.battleIndex, r.ranking, r.score));
  if (QVUIRoyalRank* board = QVUIRoyalRank::Instance())
    board->F_SetRank(rankings);
  else
    engine::Debug::LogWarning("QVRoyalPvpEntityMgr: no rank board for the rankings");
}

void QVRoyalPvpEntityMgr::E_REAL_PVP_OFFLINE_10022(const protocol::PVPOfflineSC& notice) {
  // The notice is captured by value because the call may run after the queue's end, when the
  // argument no longer exists.
  RunOrHold("a departure notice", [this, notice] {
    for (std::int32_t index : notice.battleIndexes) OffLinePlayer(index);
  });
}

void QVRoyalPvpEntityMgr::OffLinePlayer(std::int32_t battleIndex) {
  // The server names a departure in its notice and again in the next
  // round's end: the player leaves, and is announced, once.
  if (IsDeparted(battleIndex)) {
    engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: seat {} has left already", battleIndex));
    return;
  }
  // Recorded before the side is looked up, so a second notice ends above even for a seat that has
  // no side.
  m_departedSeats.push_back(battleIndex);
  if (const std::optional<protocol::PVPPlayer> player = GetPlayer(battleIndex))
    QVPopupWindow::ShowPopupWindow(
        uikit::Localization::Format("OFFLINE_TIP", uikit::EscapeMarkup(player->name.value_or(std::string()))));
  const bool isSelf = m_selfPlayerEntity && m_selfPlayerEntity->GetBattleIndex() == battleIndex;
  if (isSelf) QVNetworkProtocol::TcpLcMgr::CloseNetwork();
  QVBattlePlayerEntity* side = m_model->GetPlayerEntityByBattleIndex(battleIndex);
  if (!side) {
    engine::Debug::LogError(fmt::format("QVRoyalPvpEntityMgr: seat {} has left but has no side", battleIndex));
    return;
  }
  engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: seat {} at position {} leaves the battle", battleIndex,
                                 side->m_posIndex));
  // Its pending action and every aim at its creatures go with it: nothing
  // may point at a creature that no longer exists.
  m_model->RemoveAttackerQueueByEntity(side);
  auto& list = m_model->m_playerEntityList;
  list.erase(std::remove_if(list.begin(), list.end(), [side](const auto& h) { return h.Get() == side; }), list.end());
  // Collected while the side still exists; the target filter, the pointer check and the destroy
  // loop below all work from this list.
  const std::vector<QVCharacterEntity*> gone = QVRoyalNetMgr::GetPlayerAllEntity(side);
  for (QVBattlePlayerEntity* other : m_model->GetPlayerEntityList()) {
    for (QVCharacterEntity* c : QVRoyalNetMgr::GetPlayerAllEntity(other)) {
      const auto& targets = c->F_GetTargetList();
      if (!targets) continue;
      // The surviving targets go into a new list, set only if something fell out: with targets A
      // and B and B leaving, A alone stays.
      QVCharacterEntity::EntityList kept;
      for (QVCharacterEntity* t : *targets)
        if (std::find(gone.begin(), gone.end(), t) == gone.end()) kept.push_back(t);
      if (kept.size() != targets->size()) c->SetTargetList(kept);
    }
  }
  // This is a plain pointer, not a handle, so it does not clear itself when the creature is
  // destroyed.
  if (m_CurrentUseSkillEntity && std::find(gone.begin(), gone.end(), m_CurrentUseSkillEntity) != gone.end())
    m_CurrentUseSkillEntity = nullptr;
  for (QVCharacterEntity* c : gone) {
    // Sent before the destroy call, so listeners still receive a live creature.
    Messenger::Broadcast<QVCharacterEntity*>(QVMacro::E_ROYAL_PLAYER_OFFLINE, c);
    engine::Destroy(c->gameObject());
  }
  if (isSelf) {
    // This client no longer follows the battle.
    GameOver();
    // Cleared before the side's object is destroyed, as the other methods test this plain pointer
    // to learn whether there is an own side.
    m_selfPlayerEntity = nullptr;
  }
  engine::Destroy(side->gameObject());
}

// Destroys the object this component sits on, so the controller goes with it.
void QVRoyalPvpEntityMgr::OnClockLiveGame() { engine::Destroy(gameObject()); }
