/*
 * Builds decisions stamped with the battle's current turn and passes them through one check.
 * ApplyDecision looks up the seat's side, copies what the rules need from the shared
 * QVBattleDataMgr into a plain QVDecisionBattle, and lets CheckDecision judge the decision against
 * that copy. What passes goes to the host, by Send for an own decision and by Record for a relayed
 * one. The copy is rebuilt for each call, since turn, faints and the acting creature change
 * between decisions.
 */
#include "client/battle/flow/qv_battle_input.h"

#include <utility>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_relayed_action_check.h"
#include "platform/engine/log.h"

namespace {

// The plain rules spell the action types as they travel.
constexpr std::int32_t Wire(QVBattleActionType t) { return static_cast<std::int32_t>(t); }
// The rules keep their own constants for the action types, so renumbering the enum on one side
// alone stops the build here.
static_assert(QVDecisionWire::kNone == Wire(QVBattleActionType::NONE));
static_assert(QVDecisionWire::kUseSkill == Wire(QVBattleActionType::USE_SKILL));
static_assert(QVDecisionWire::kChangeVx == Wire(QVBattleActionType::CHANGE_VX));
static_assert(QVDecisionWire::kTurnEnd == Wire(QVBattleActionType::TURN_END));
static_assert(QVDecisionWire::kUseItem == Wire(QVBattleActionType::USE_ITEM));
static_assert(QVDecisionWire::kUseNull == Wire(QVBattleActionType::USE_NULL));
static_assert(QVDecisionWire::kEnterScene == Wire(QVBattleActionType::ENTER_SCENE));
static_assert(QVDecisionWire::kDoNothing == Wire(QVBattleActionType::DO_NOTHING));

// Zero doubles as "no card", which ApplyDecision relies on when it decides whether to look up a
// creature.
std::int64_t CardOf(const QVCharacterEntity* c) { return c && c->m_cardInfo ? c->m_cardInfo->id : 0; }

// What the checks read of the battle's sides.
QVDecisionBattle BattleOf(const QVBattleInputHost& host) {
  QVDecisionBattle battle;
  battle.turn = QVBattleDataMgr::m_staTurnCount;
  for (QVBattlePlayerEntity* side : QVBattleDataMgr::SharedInstance()->GetPlayerEntityList()) {
    if (!side) continue;
    // Null sides are skipped, so a position in `seats` need not equal the battle index; the `seat`
    // field carries it.
    QVDecisionSeat& seat = battle.seats.emplace_back();
    seat.seat = side->GetBattleIndex();
    for (const auto& pool : side->GetWavesPoolList()) {
      if (!pool) continue;
      for (const QVCharacterEntity* c : pool->m_characterList)
        if (c) seat.creatures.push_back({CardOf(c), c->IsDead()});
    }
    seat.onFieldCard = CardOf(host.CreatureOnField(side));
    // Without an acting creature `mayUse` stays empty. The callback holds a bare pointer, so the
    // battle copy must not outlive the creature.
    if (const QVCharacterEntity* actor = host.ActingCreature(side))
      seat.mayUse = [actor](std::int32_t skillId) { return QVRelayedActionCheck::CreatureMayUse(*actor, skillId); };
  }
  return battle;
}

}  // namespace

QVCharacterEntity* QVBattleInputHost::TeamCreature(QVBattlePlayerEntity* side, std::int64_t cardId) const {
  return side->FindCreatureByCard(cardId);
}

QVBattleDecision QVBattleInput::Decision(QVDecisionSource source, std::int32_t seat, std::int32_t actionType,
                                         std::int32_t skillId, std::int64_t cardId,
                                         std::vector<std::int32_t> targetSeats) {
  QVBattleDecision d;
  d.source = source;
  d.seat = seat;
  d.turn = QVBattleDataMgr::m_staTurnCount;
  d.actionType = actionType;
  d.skillId = skillId;
  d.cardId = cardId;
  d.targetSeats = std::move(targetSeats);
  return d;
}

// A given type replaces only the type: skill, card and targets still come from the side's record.
QVBattleDecision QVBattleInput::OwnDecision(const QVBattlePlayerEntity& side, std::int32_t actionType) {
  return Decision(QVDecisionSource::kOwn, side.GetBattleIndex(),
                  actionType >= 0 ? actionType : static_cast<std::int32_t>(side.m_battleActionType),
                  side.m_currUseSkillId, CardOf(side.m_changeCharacterEntity), side.m_targetList);
}

QVDecisionVerdict QVBattleInput::ApplyDecision(const QVBattleDecision& decision, QVBattleInputHost& host) {
  using Outcome = QVDecisionVerdict::Outcome;
  QVBattleDataMgr& store = *QVBattleDataMgr::SharedInstance();
  QVBattlePlayerEntity* side = decision.seat < 0 ? nullptr : store.GetPlayerEntityByBattleIndex(decision.seat);
  const bool relayed = decision.source == QVDecisionSource::kRelayed;
  if (side && relayed) host.Opened(side, decision);
  const QVDecisionVerdict verdict = CheckDecision(decision, BattleOf(host));
  const char* from = relayed ? "Relayed decision" : "Own decision";
  if (!verdict.Applied()) {
    engine::Debug::LogError(std::string(from) + " dropped: " + verdict.reason);
    return verdict;
  }
  // An applied decision can still carry a reason, as when a relayed skill is turned into a skip.
  if (!verdict.reason.empty()) engine::Debug::LogError(std::string(from) + ": " + verdict.reason);
  if (!relayed) {
    host.Send(side, decision);
    return verdict;
  }
  QVBattleDecision applied = decision;
  if (verdict.outcome == Outcome::kSkip) {
    applied.skillId = QVDecisionWire::kSkipTurn;
    applied.cardId = 0;
  }
  QVCharacterEntity* incoming = nullptr;
  // A declined switch keeps its card id in `applied`, say 999, while `incoming` stays null; the
  // null pointer tells the host that nobody comes in.
  if (verdict.outcome != Outcome::kDecline && applied.cardId != 0) incoming = host.TeamCreature(side, applied.cardId);
  host.Record(side, applied, host.ActingCreature(side), incoming);
  return verdict;
}
