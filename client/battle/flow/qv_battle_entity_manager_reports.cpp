// The result report of every battle kind: what the game server (or, in a
// real-time battle, the battle server) is told when the battle is decided,
// and the creature states the reports carry.

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_player_view.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }

std::int32_t Id(ProtocolId id) { return static_cast<std::int32_t>(id); }

// Counts the server takes as 32-bit, clamped rather than wrapped.
std::int32_t Clamp32(std::int64_t value) {
  // The limits are compared as 64-bit values, so the narrowing cast sees only numbers that fit:
  // 3,000,000,000 is sent as 2,147,483,647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Every creature of every pool of the side, pool by pool.
QVBattleEntityManager::EntityList AllCreaturesOf(QVBattlePlayerEntity* side) {
  QVBattleEntityManager::EntityList list;
  // A null side gives an empty list, which lets callers pass HeroSide() or EnemySide() without
  // checking them first.
  if (!side) return list;
  for (const auto& pool : side->GetWavesPoolList()) {
    if (!pool) continue;
    for (QVCharacterEntity* creature : pool->m_characterList)
      if (creature) list.push_back(creature);
  }
  return list;
}

}  // namespace

// Records the outcome first, then sends at most one report, chosen by the instance kind. The state
// is written before the dispatch because several kinds return without sending anything, and the
// battle must still count as ended for them.
void QVBattleEntityManager::BattleEndProc(bool isLost) {
  QVBattleDataMgr& store = Store();
  QVBattleDataMgr::SetBattleStarted(false);
  m_isBattleEnded = true;
  store.m_battleIsWin = !isLost;
  events::Messenger::Broadcast<>(QVMacro::RTP_HIDE_COUNT_DOWN);
  // These four kinds have reports of their own and are picked out before the IsPveCurrInstance()
  // test below. Moved after it, any of them that counts as PVE would go out as an ordinary level
  // report instead.
  switch (store.GetCurrInstanceType()) {
    case QVInstanceType::E_UNION_PVE: return SendUnionPveResult(isLost);
    case QVInstanceType::E_CHAMPION: return SendChampionResultMsg(!isLost);
    case QVInstanceType::E_TYPE_MYTHICAL: return SendMythicalAnimalResultMsg(!isLost);
    case QVInstanceType::E_MINE_FIGHT: return SendMineFightBattleResult(!isLost);
    default: break;
  }
  if (store.IsPveCurrInstance()) return SendPassLevel(isLost);
  switch (store.GetCurrInstanceType()) {
    case QVInstanceType::E_PVP: {
      protocol::EndChallengeCS msg;
      msg.isWin = !isLost;
      // Damage is filled in for a win only. After a loss the field stays unset, so the encoded
      // message carries just the flag.
      if (!isLost && HeroSide()) msg.damageCount = HeroSide()->GetDamageStatistics();
      // The message type selects the overload: the one for EndChallengeCS adds the eaten berries
      // and leaves the creature states out.
      SetAllCardInfoForStorage(msg);
      HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_RECHARGE_ARENAS_MSG_1604), msg);
      return;
    }
    case QVInstanceType::E_PLUNDER: {
      protocol::EndPlunderCS msg;
      msg.isWin = !isLost;
      HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_END_PLUNDER_1624), msg);
      return;
    }
    case QVInstanceType::E_PLUNDER_FIGHT_BACK:
      return;
    case QVInstanceType::E_FIRST_BATTLE:
      // Won or lost, the starter is the server's already: a lost opening
      // battle goes back to the login as a won one does, not to a starter
      // screen whose choice the server refuses.
      QVClientEvents::RaiseFirstBattleLeft();
      return;
    case QVInstanceType::E_REAL_PVP: {
      protocol::PVPBattleEndCS msg;
      // The result is a code, not a flag: 1 for a win, 2 for a loss.
      msg.result = isLost ? 2 : 1;
      // Without a channel object the result is dropped and not queued. The battle is already
      // marked as ended by then, so the log line is the only trace of the outcome.
      if (!QVNetworkProtocol::TcpLcMgr::m_self) {
        engine::Debug::LogError(fmt::format("Real-time battle ended ({}) with no battle channel; result not sent",
                                            isLost ? "lost" : "won"));
        return;
      }
      QVNetworkProtocol::TcpLcMgr::SendCmdWaitingRequest(Id(ProtocolId::E_REAL_PVP_BATTLE_END_10021), msg);
      return;
    }
    default:
      // A kind with no case here is logged only when it was won; a loss ends silently.
      if (!isLost) engine::Debug::LogError("Wrong instance type");
      return;
  }
}

// Reports the HP the enemy side lost as the damage dealt: a boss that went from 160 HP to 100
// gives 60. A missing enemy side counts as 0.
void QVBattleEntityManager::SendUnionPveResult(bool isLost) {
  protocol::endAllianceFightCS msg;
  msg.dmgCount = EnemySide() ? Clamp32(EnemySide()->GetAllHpLost()) : 0;
  const std::optional<LocalDataProto::QVLocalGuildPveData>& record = m_localUnionPveData;
  if (record) {
    msg.dungeonId = record->m_guildBossId;
  } else {
    // The report still goes out without the record, with dungeonId left at its default, so the win
    // flag and the damage reach the server anyway.
    engine::Debug::LogError("Union battle ended without its battle record; dungeon id 0 reported");
  }
  // The server reads the flag as the player's win.
  msg.isWin = !isLost;
  msg.isExit = false;
  msg.playerInfoVerify.emplace(QVPlayer::sharedInstance()->CreatePlayerInfoVerify());
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_UNION_PVE_RESULT_9046), msg, true);
}

void QVBattleEntityManager::SendPassLevel(bool isLost) {
  protocol::PassLevelCS msg;
  // A loss is marked by -1; a win carries the number of the player's creatures that died, so 0
  // means a win without losses.
  msg.remainCardNum = isLost ? -1 : m_playerEntityDeadCount;
  // Both useTime and roundCount take the turn counter: a battle decided in turn 3 sends 3 in each.
  msg.useTime = QVBattleDataMgr::m_staTurnCount;
  msg.roundCount = QVBattleDataMgr::m_staTurnCount;
  msg.damageCount = HeroSide() ? HeroSide()->GetDamageStatistics() : 0;
  // This does more than fill the message: it also writes the end states into the creatures' own
  // cards and undoes their battle-only forms.
  SetAllCardInfoForStorage(msg);
  HttpMgr::HttpCmdRequest(Id(ProtocolId::E_BATTLE_RESULT_1203), msg, true);
}

void QVBattleEntityManager::SendChampionResultMsg(bool isWin) {
  protocol::EndChampionBattleCS msg;
  msg.isWin = isWin;
  QVBattleDataMgr& store = Store();
  if (store.m_currInstanceInfo) {
    QVInstanceItemInfo& info = *store.m_currInstanceInfo;
    // The end states are written into the stored description itself and then assigned to the
    // message, so the store and the report agree. Both saves have to come before the assignments
    // below, or the server would get the states from before the battle.
    SaveCardInfoForChampion(info.m_playerCardList, AllCreaturesOf(HeroSide()));
    SaveCardInfoForChampion(info.m_enemyList, AllCreaturesOf(EnemySide()));
    msg.myPetState = info.m_playerCardList;
    msg.enemyPetState = info.m_enemyList;
    if (info.m_formation) msg.formation.emplace(*info.m_formation);
    msg.enterId = info.m_id;
  } else {
    engine::Debug::LogError("Champion battle ended without its description; no team states reported");
  }
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_CHAMPION_BATTLE_END_2503), msg);
}

void QVBattleEntityManager::SendMythicalAnimalResultMsg(bool isWin) {
  protocol::DogzTrialEndBattleCS msg;
  msg.isWin = isWin;
  msg.items = GetAllUsedItemList();
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_MYTHICAL_ANIMAL_BATTLE_RESULT_22011), msg);
}

void QVBattleEntityManager::SendMineFightBattleResult(bool isWin) {
  protocol::endMineChallengeCS msg;
  msg.isWin = isWin;
  // Without an instance description the id keeps its default, and the report is still sent.
  if (Store().m_currInstanceInfo) msg.id = Store().m_currInstanceInfo->m_mineID;
  msg.playerInfoVerify.emplace(QVPlayer::sharedInstance()->CreatePlayerInfoVerify());
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_CRYSTAL_MSG_9610), msg);
}

// Updates cards in place, matching them to creatures by card id. A card with no creature keeps its
// old values, and a creature whose id is not in the list is passed over, so the list never grows
// or shrinks.
void QVBattleEntityManager::SaveCardInfoForChampion(std::vector<protocol::Card>& cards, const EntityList& creatures) {
  for (const QVCharacterEntity* creature : creatures) {
    if (!creature || !creature->m_cardInfo) continue;
    auto card = std::find_if(cards.begin(), cards.end(),
                             [&](const protocol::Card& c) { return c.id == creature->m_cardInfo->id; });
    if (card == cards.end()) continue;
    card->hp = static_cast<std::int32_t>(creature->GetCurrHp());
    if (creature->m_zSkillInfo) card->zSkillPP = creature->m_zSkillInfo->m_currPPVal;
    for (const QVCharacterEntity::Skill& skill : creature->m_activeSkillInfoList) {
      if (!skill) continue;
      // Only the points of a skill the card already lists are overwritten, at its first match. A
      // card skill stored with 20 points becomes 7 when the creature has 7 left; a skill the card
      // lacks is not added.
      for (protocol::Skill& cardSkill : card->skills) {
        if (cardSkill.skillId == skill->m_id) {
          cardSkill.pp = skill->m_currPPVal;
          break;
        }
      }
    }
  }
}

// Writes each creature's end state twice, into its own card for the client and into a CurrCard for
// the server, so that both hold the same HP, skill points and status.
void QVBattleEntityManager::SetAllCardInfoForStorage(protocol::PassLevelCS& msg) {
  const std::optional<QVInstanceItemInfo>& info = Store().m_currInstanceInfo;
  // In a battle flagged this way nothing is carried over: the cards keep their old state, and the
  // message gets neither creature states nor used items.
  if (info && info->m_isFullHpAndState) return;
  for (QVCharacterEntity* creature : GetOurAllBattleEntityList()) {
    if (!creature || !creature->m_cardInfo) continue;
    protocol::Card& card = *creature->m_cardInfo;
    card.hp = static_cast<std::int32_t>(creature->GetCurrHp());
    protocol::CurrCard curr;
    curr.cardId = card.id;
    curr.hp = card.hp;
    curr.level = card.level;
    curr.exp = card.exp;
    // Substitute, transformation and element changes are undone before the skill loop, so the ids
    // and points stored below are read from the skill list the creature has after the reset.
    if (creature->IsHaveSubstitute()) creature->RecoverSubstituteAvatar();
    if (creature->IsTransform()) creature->ResetToSelfFromTransform();
    creature->ResetElement();
    for (const QVCharacterEntity::Skill& skill : creature->m_activeSkillInfoList) {
      if (!skill) continue;
      protocol::UsedSkill used;
      used.skillId = skill->m_id;
      // Despite its name, times carries the points left, not the number of uses.
      used.times = skill->m_currPPVal;
      curr.usedSkill.push_back(used);
      for (protocol::Skill& cardSkill : card.skills) {
        if (cardSkill.skillId == skill->m_id) {
          cardSkill.pp = skill->m_currPPVal;
          break;
        }
      }
    }
    // Cleared for every creature, so a status from before the battle does not survive on the card
    // of one that died or was cured. At most one status is stored afterwards.
    card.buff.clear();
    if (!creature->IsDead()) {
      if (const QVCharacterBuffer* problem = creature->FindExpceptionDebuffer()) {
        protocol::Buff buff;
        buff.buffId = problem->m_info.m_buffType;
        buff.rounds = problem->m_durationTurn;
        curr.buff.push_back(buff);
        card.buff.push_back(buff);
      }
    }
    msg.currCard.push_back(std::move(curr));
  }
  msg.usedItem = GetAllUsedItemList();
}

void QVBattleEntityManager::SetAllCardInfoForStorage(protocol::EndChallengeCS& msg) {
  std::vector<protocol::UsedItem> berries = GetBerryUsedItemList();
  // Appended, so entries already in the message stay.
  msg.usedItem.insert(msg.usedItem.end(), berries.begin(), berries.end());
}

std::vector<protocol::UsedItem> QVBattleEntityManager::GetBerryUsedItemList() const {
  std::vector<protocol::UsedItem> list;
  for (QVCharacterEntity* creature : GetOurAllBattleEntityList()) {
    if (!creature || !creature->IsBarriesHaveUsed()) continue;
    protocol::UsedItem used;
    used.itemId = creature->GetBerryItemId();
    // A berry entry has num 0 and names its eater through cardId. Bag entries work the other way
    // round: they carry a count and no cardId.
    used.num = 0;
    if (creature->m_cardInfo) used.cardId = creature->m_cardInfo->id;
    list.push_back(used);
  }
  return list;
}

// Berries come first, then the bag items, without merging entries of the same item.
std::vector<protocol::UsedItem> QVBattleEntityManager::GetAllUsedItemList() const {
  std::vector<protocol::UsedItem> list = GetBerryUsedItemList();
  for (const protocol::UsedItem& bagItem : Store().GetUsedItemList()) {
    protocol::UsedItem used;
    used.itemId = bagItem.itemId;
    // The number is what the player still owns after the battle, not how many were used.
    used.num = QVPlayerView::Get().ItemCount(bagItem.itemId);
    list.push_back(used);
  }
  return list;
}

// Covers every pool of the hero side, not just the creatures on stage, so reports include those
// that never fought.
QVBattleEntityManager::EntityList QVBattleEntityManager::GetOurAllBattleEntityList() const {
  return AllCreaturesOf(HeroSide());
}
