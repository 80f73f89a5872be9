/*
 * Keeps the timed effects that lie on the sides of a battle, one list per battle index, and
 * answers the damage and status rules that depend on them. Init builds an empty list for each side
 * and subscribes to the turn and scene-close events; before that, creation logs a warning and
 * lookups find nothing. CreateFieldBuffer chooses the target lists by type and hands most effects
 * to Place, which holds a list to one effect per type. TurnEnd drops what has run out. The first
 * placement raises m_placedAny, which lets lookups skip the lists until then, and Init lowers it
 * again.
 */
#include "client/battle/state/qv_field_buffer_mgr.h"

#include <algorithm>
#include <cmath>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/state/qv_characteristic_queries.h"
#include "client/battle/state/qv_combatant_state.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_turn_boundaries.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/core/qv_macro.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

using BT = QVCharacterBuffer;

std::unique_ptr<QVFieldBufferMgr> QVFieldBufferMgr::m_instance;

// With a start round of 0 the new duration still counts from the old start: an effect started in
// round 3 and refreshed with duration 5 and start 0 ends in round 7 (5 + 3 - 1).
void QVFieldBuffer::ResetDuration(int32_t duration, int32_t startround) {
  m_durationRound = duration;
  m_level += 1;
  if (startround != 0) m_startRound = startround;
}

QVFieldBufferMgr* QVFieldBufferMgr::MakeInstance() {
  m_instance = std::make_unique<QVFieldBufferMgr>();
  return m_instance.get();
}

void QVFieldBufferMgr::ResetForTests() {
  if (m_instance) m_instance->Subscribe(false);
  m_instance.reset();
}

void QVFieldBufferMgr::Subscribe(bool on) {
  using events::Messenger;
  // Init can run again on the same manager, and this check keeps it from enrolling the listeners
  // twice.
  if (on == m_listening) return;
  m_listening = on;
  if (on) {
    // Expiry runs in the order the turn reactions keep (qv_turn_reactions.h).
    QVTurnBoundaries::Enrol<&QVFieldBufferMgr::TurnStart, &QVFieldBufferMgr::TurnEnd>(this);
    Messenger::AddListener(QVMacro::CST_BATTLE_CLOSE_SCENE, this, &QVFieldBufferMgr::BattleEndFieldBufferClose);
  } else {
    QVTurnReactions::Withdraw(this);
    Messenger::RemoveListener(QVMacro::CST_BATTLE_CLOSE_SCENE, this, &QVFieldBufferMgr::BattleEndFieldBufferClose);
  }
}

void QVFieldBufferMgr::Init() {
  // Replacing the map frees the effects of an earlier battle, so QVFieldBuffer pointers handed out
  // before are dead from here on. The sides must already be in the player list, because
  // CreateFieldBuffer adds no list for an index it doesn't find.
  m_fieldBuffersDic.emplace();
  m_placedAny = false;
  for (QVBattlePlayerEntity* side : QVBattleDataMgr::SharedInstance()->GetPlayerEntityList())
    if (side) (*m_fieldBuffersDic)[side->GetBattleIndex()];
  Subscribe(true);
}

void QVFieldBufferMgr::BattleEndFieldBufferClose() {
  Subscribe(false);
  // Dropped after this broadcast step returns to the broadcaster.
  m_instance.release();
  delete this;
}

// TrickRoom sits with the plain AllSides types although a second use ends it, because
// CreateFieldBuffer tests for that before asking here. A type without a case, such as 5006, goes
// to the own side.
QVFieldBufferMgr::Placement QVFieldBufferMgr::PlacementOf(int32_t type) {
  switch (type) {
    case QVFieldBuffer_TrickRoom:
    case QVFieldBuffer_ElectricTerrain:
    case QVFieldBuffer_GrassyTerrain:
    case QVFieldBuffer_MistyTerrain:
    case QVFieldBuffer_Gravity:
      return Placement::AllSides;
    case QVFieldBuffer_WonderRoom:
    case QVFieldBuffer_MagicRoom:
      return Placement::AllSidesToggle;
    case QVFieldBuffer_Spikes:
    case QVFieldBuffer_ToxicSpikes:
    case QVFieldBuffer_StealthRock:
    case QVFieldBuffer_StickyWeb:
      return Placement::OtherSides;
    default:
      return Placement::OwnSide;
  }
}

QVFieldBuffer* QVFieldBufferMgr::Place(List& list, int32_t type, int32_t duration, int32_t curround,
                                       QVCharacterEntity* creater) {
  for (auto& fb : list) {
    if (fb->m_bufferType == type) {
      // A refresh keeps the same object, so pointers to it stay good and m_creater remains the
      // first creature that laid it.
      fb->ResetDuration(duration, curround);
      return fb.get();
    }
  }
  auto fb = std::make_unique<QVFieldBuffer>(type);
  fb->m_durationRound = duration;
  fb->m_startRound = curround;
  fb->m_creater = creater;
  list.push_back(std::move(fb));
  m_placedAny = true;
  return list.back().get();
}

// Removing one match is enough: Place refreshes a held type and the toggle branch ends it, so
// neither adds a second effect of that type to a list.
bool QVFieldBufferMgr::RemoveFirst(List& list, int32_t type) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& fb) { return fb->m_bufferType == type; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

QVFieldBuffer* QVFieldBufferMgr::CreateFieldBuffer(int32_t battleIndex, int32_t type, int32_t duration,
                                                   int32_t curround, QVCharacterEntity* creater) {
  if (!m_fieldBuffersDic) {
    engine::Debug::LogWarning("CreateFieldBuffer before Init, type=" + std::to_string(type));
    return nullptr;
  }
  auto& dic = *m_fieldBuffersDic;
  // Checking one side is enough to find the room, as placement puts it on all of them. The return
  // comes before the message, so ending it shows no tip.
  if (type == QVFieldBuffer_TrickRoom && IsFindBuffer(battleIndex, type)) {
    RemoveFieldBuffer(type);
    return nullptr;
  }
  QVFieldBuffer* result = nullptr;
  switch (PlacementOf(type)) {
    case Placement::OwnSide: {
      auto it = dic.find(battleIndex);
      if (it == dic.end()) {
        engine::Debug::LogWarning("CreateFieldBuffer: no side " + std::to_string(battleIndex));
        return nullptr;
      }
      result = Place(it->second, type, duration, curround, creater);
      break;
    }
    case Placement::AllSides:
      // Each side gets its own object. The map is walked in index order, so with sides 1 and 2 the
      // caller receives the effect of side 2.
      for (auto& [index, list] : dic) result = Place(list, type, duration, curround, creater);
      break;
    case Placement::AllSidesToggle:
      for (auto& [index, list] : dic) {
        bool held = std::any_of(list.begin(), list.end(), [&](const auto& fb) { return fb->m_bufferType == type; });
        if (held) {
          // Clears the type from all sides, including one filled earlier in this loop, and leaves
          // at once. The room is therefore never left on only some of the sides.
          RemoveFieldBuffer(type);
          return nullptr;
        }
        auto fb = std::make_unique<QVFieldBuffer>(type);
        fb->m_durationRound = duration;
        fb->m_startRound = curround;
        fb->m_creater = creater;
        list.push_back(std::move(fb));
        m_placedAny = true;
        result = list.back().get();
      }
      break;
    case Placement::OtherSides:
      for (auto& [index, list] : dic) {
        if (index != battleIndex) result = Place(list, type, duration, curround, creater);
      }
      break;
  }
  // Still null when a hazard finds no side other than the layer's own; no tip is shown then.
  if (!result) return nullptr;
  QVGameUtils::ShowBattleTips(uikit::Localization::Get("BATTLE_DLG_FIELD_BUFF_" + std::to_string(type)), nullptr);
  // Runs on a refresh as well as on a first placement.
  if (type == QVFieldBuffer_Gravity) {
    events::Messenger::Broadcast<int32_t>(QVMacro::BATTLE_REMOVE_BUFFER_IN_BATTLING, BT::Fly);
    events::Messenger::Broadcast<int32_t>(QVMacro::BATTLE_REMOVE_BUFFER_IN_BATTLING, BT::Telekinesis);
  }
  return result;
}

const QVFieldBufferMgr::List* QVFieldBufferMgr::SideList(int32_t battleIndex) const {
  if (!m_fieldBuffersDic) return nullptr;
  auto it = m_fieldBuffersDic->find(battleIndex);
  return it == m_fieldBuffersDic->end() ? nullptr : &it->second;
}

// Tests the side alone; unlike FindFieldBuffer it makes no exception for a creature's ability. An
// unknown side, or a call before Init, gives false.
bool QVFieldBufferMgr::IsFindBuffer(int32_t battleIndex, int32_t bufftype) const {
  const List* list = SideList(battleIndex);
  return list && std::any_of(list->begin(), list->end(), [&](const auto& fb) { return fb->m_bufferType == bufftype; });
}

bool QVFieldBufferMgr::IsExistBufferOnAnySide(int32_t buffType) const {
  // The inline IsExistBuffer sends a missing map here instead of answering false itself, so that
  // the warning is logged.
  if (!m_fieldBuffersDic) {
    engine::Debug::LogWarning("QVFieldBufferMgr.IsExistBuffer: no field map");
    return false;
  }
  if (!m_placedAny) return false;
  for (const auto& [index, list] : *m_fieldBuffersDic)
    for (const auto& fb : list)
      if (fb->m_bufferType == buffType) return true;
  return false;
}

QVFieldBuffer* QVFieldBufferMgr::FindFieldBuffer(const QVCombatantState* entity, int32_t buffType) const {
  if (!entity || !m_fieldBuffersDic) return nullptr;
  // The side's list first: it is empty most of the time, and the ability
  // only matters when there is something to find.
  const List* list = SideList(entity->GetBattleIndex());
  if (!list || list->empty()) return nullptr;
  if (entity->GetCharacteristicId() == QVCharacteristicIds::ThousandMegaThunder) return nullptr;
  for (const auto& fb : *list)
    if (fb->m_bufferType == buffType) return fb.get();
  return nullptr;
}

void QVFieldBufferMgr::RemoveFieldBuffer(int32_t buffType) {
  if (!m_fieldBuffersDic) return;
  // m_placedAny stays set even if this empties the last list. It only permits a shortcut, so a
  // stale true costs a search and not a wrong answer.
  for (auto& [index, list] : *m_fieldBuffersDic) RemoveFirst(list, buffType);
}

void QVFieldBufferMgr::RemoveFieldBuffer(int32_t battleIndex, int32_t buffType) {
  if (!m_fieldBuffersDic) return;
  auto it = m_fieldBuffersDic->find(battleIndex);
  if (it != m_fieldBuffersDic->end()) RemoveFirst(it->second, buffType);
}

// An effect goes at the end of round start + duration - 1: one laid in round 3 for 5 rounds
// survives the end of 6 and is freed at the end of 7. Pointers to it must not be kept across a
// turn end.
void QVFieldBufferMgr::TurnEnd(int32_t curround) {
  // Until the first placement every side's list is empty.
  if (!m_fieldBuffersDic || !m_placedAny) return;
  for (auto& [index, list] : *m_fieldBuffersDic) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& fb) { return fb->IsTimeOut(curround); }),
               list.end());
  }
}

void QVFieldBufferMgr::ResetWonderRoomFieldBuff() {
  for (QVCombatantState* c : QVBattleDataMgr::SharedInstance()->GetFightingEntityList()) {
    // Saved first because the next call replaces the physical value that the magical one has to
    // take over.
    int32_t physical = c->m_currPhysicalDefend;
    c->SetCurrPhysicalDefend(c->m_currMagicalDefend);
    c->SetCurrMagicalDefend(physical);
  }
}

// ---- screens and protections ----

int32_t QVFieldBufferMgr::HandleFieldBufferForDamage(int32_t damage, const QVCombatantState* attacker,
                                                     const QVCombatantState* target, int32_t skillClassType,
                                                     bool isCritical) {
  if (!target) return damage;
  // Comes before the screen lookup, so this ability passes both screens. Without an attacker the
  // screens still apply.
  if (attacker && attacker->GetCharacteristicId() == QVCharacteristicIds::Infiltrator) return damage;
  QVFieldBufferMgr* mgr = Instance();
  // Class 2 meets LightScreen and class 1 meets Reflect. The critical test belongs to the Reflect
  // branch alone, so a critical hit of class 2 is still reduced.
  bool screened = (skillClassType == 2 && mgr->GetFieldBuffer(target, QVFieldBuffer_LightScreen)) ||
                  (skillClassType == 1 && !isCritical && mgr->GetFieldBuffer(target, QVFieldBuffer_Reflect));
  if (!screened) return damage;
  size_t fighting = QVBattleDataMgr::SharedInstance()->GetFightingOurList(target->GetBattleIndex()).size();
  float factor = fighting < 2 ? 0.5f : 2.0f / 3.0f;
  // In the default rounding mode nearbyint sends halves to the even neighbour: 101 x 0.5 = 50.5
  // gives 50, and 103 x 0.5 = 51.5 gives 52. With two fighters on the side, 101 x 2/3 gives 67.
  return static_cast<int32_t>(std::nearbyint(static_cast<float>(damage) * factor));
}

bool QVFieldBufferMgr::HandleFieldBufferForSelf(const LocalDataProto::QVCharacterProfBuffInfo& info,
                                                const QVCombatantState* creator, const QVCombatantState* target) {
  if (!target) return false;
  // Effects from the target's own side are never blocked. A missing creator, or one without a
  // player entity, is treated like an opponent.
  if (creator && creator->GetPlayerEntity() && creator->GetPlayerEntity() == target->GetPlayerEntity()) return false;
  QVFieldBufferMgr* mgr = Instance();
  bool major = BT::IsSuperExceptionBuffer(info.m_buffType);
  if (mgr->GetFieldBuffer(target, QVFieldBuffer_Safeguard)) {
    if (info.m_buffType == BT::Yawn) return true;
    if (major) {
      // Under Safeguard a major effect with action type 1 is not blocked here. Sleep is then let
      // through for good, while the others go on to the MistyTerrain test below.
      if (info.m_actionType != 1) return true;
      if (info.m_buffType == BT::Sleep) return false;
    } else {
      return false;
    }
  }
  return major && mgr->GetFieldBuffer(target, QVFieldBuffer_MistyTerrain) && target->IsInGround(nullptr);
}
