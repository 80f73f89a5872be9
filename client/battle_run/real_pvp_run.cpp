/*
 * Runs one seat's side of a real-time PvP battle and fingerprints the state at turn ends.
 * RunRealPvp turns the options into instance info in the shared QVBattleDataMgr, seeds the
 * battle's random source, connects, and then drives the engine until the battle ends or a limit is
 * hit. Meanwhile a turn-end listener reads that same manager and appends hashes to the result. The
 * listener is registered before the battle starts, so the first turn end is counted too.
 */
#include "client/battle_run/real_pvp_run.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/battle_run/battle_run.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/core/qv_macro.h"
#include "client/net/tcp_lc_mgr.h"
#include "client/ui/qv_timer_mgr.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

namespace battle_sim {
namespace {

// FNV-1a over the values in the order given.
class StateHash {
 public:
  void Add(std::int64_t value) {
    for (int i = 0; i < 8; ++i) {
      // The unsigned cast keeps the shift well defined for negative values. Bytes go in lowest
      // first, whatever the machine's byte order: 258 is fed as 2, 1 and six zeros.
      hash_ ^= static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
      hash_ *= 1099511628211ull;
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

std::uint64_t HashBattleState() {
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  // The two clients fill their player and enemy lists from opposite teams, so this order differs
  // by seat until HashCreatures sorts it.
  std::vector<QVCharacterEntity*> all = Combatants(store->GetHeroesList());
  for (QVCharacterEntity* c : store->GetEnemyList()) all.push_back(c);
  return HashCreatures(std::move(all));
}

}  // namespace

std::uint64_t HashCreatures(std::vector<QVCharacterEntity*> all) {
  auto cardId = [](const QVCharacterEntity* c) { return c && c->m_cardInfo ? c->m_cardInfo->id : 0; };
  // Card ids must be unique for a repeatable hash, because std::sort leaves the order of equal ids
  // open. Null entries sort as id 0 and are skipped below.
  std::sort(all.begin(), all.end(), [&](auto* a, auto* b) { return cardId(a) < cardId(b); });
  StateHash hash;
  hash.Add(QVBattleDataMgr::m_staTurnCount);
  for (const QVCharacterEntity* c : all) {
    if (!c) continue;
    hash.Add(cardId(c));
    hash.Add(c->GetCurrHp());
    for (std::int32_t stage : {c->AttackLevel(), c->DefenseLevel(), c->SpecAttackLevel(), c->SpecDefenseLevel(),
                               c->SpeedLevel(), c->AccuracyLevelValue(), c->EvasionLevelValue(), c->VitalLevel()})
      hash.Add(stage);
    std::vector<std::int32_t> effects;
    for (const auto& buff : c->BufferList())
      if (buff) effects.push_back(buff->GetInfo().m_buffType);
    // Sorting makes the hash independent of the order in which effects were added; duplicates
    // still count. Types 7 and 3 are hashed as 2, 3, 7, the leading count marking where this
    // creature's effects end.
    std::sort(effects.begin(), effects.end());
    hash.Add(static_cast<std::int64_t>(effects.size()));
    for (std::int32_t type : effects) hash.Add(type);
  }
  return hash.value();
}

void InstallRealTimeChannel() {
  engine::GameObject::Create("TimerMgr")->AddComponent<QVTimerMgr>();
  engine::GameObject::Create("TcpLcMgr")->AddComponent<QVNetworkProtocol::TcpLcMgr>();
}

std::int64_t RealPvpCardSerial(std::int32_t seat, std::size_t slot) {
  // Slot 1 gives 2 for seat 0 and 102 for seat 1. Seat 0 may hold at most 100 creatures, since
  // slot 100 would give 101, seat 1's first id.
  return (seat == 0 ? 1 : 101) + static_cast<std::int64_t>(slot);
}

RealPvpResult RunRealPvp(const RealPvpOptions& options) {
  RealPvpResult result;
  ResetForBattle();
  engine::Application::set_targetFrameRate(options.frameRate);
  engine::Time::set_timeScale(options.timeScale);
  InstallRealTimeChannel();

  // Any nonzero seat becomes 1, which keeps both indexes into teams within its two entries.
  const std::int32_t seat = options.seat == 0 ? 0 : 1;
  const std::int32_t other = 1 - seat;
  QVInstanceItemInfo info;
  info.m_type = QVInstanceType::E_REAL_PVP;
  info.m_playerStandPos = seat;
  info.m_opponentStandPos = other;
  info.m_targetName = fmt::format("Seat {}", other);
  for (std::int32_t s : {seat, other}) {
    // Ids follow the seat, not the list: with two creatures each, seat 1's client puts 101 and 102
    // in its player list and 1 and 2 in its enemy list.
    auto& cards = s == seat ? info.m_playerCardList : info.m_enemyList;
    const auto& team = options.teams[s];
    for (std::size_t i = 0; i < team.size(); ++i)
      cards.push_back(TeamCard(RealPvpCardSerial(s, i), team[i].first, team[i].second));
  }
  QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
  store->InitBattleDataListener();
  store->m_currInstanceInfo = std::move(info);
  if (!QVBattleEntityManager::CreateRealPvpRandom(options.match)) {
    engine::Debug::LogError("RunRealPvp: the match reply carries no seed");
    return result;
  }

  int turnEnds = 0;
  // Only the address matters: it identifies the listener for removal. The lambda refers to locals,
  // so it must be removed before this function returns.
  const int token = 0;
  events::Messenger::AddListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, &token, [&](std::int32_t) {
    result.turnHashes.push_back(HashBattleState());
    ++turnEnds;
  });

  QVNetworkProtocol::TcpLcMgr::LuanchTcpLC(options.match.host.value_or("127.0.0.1"), options.match.port,
                                           options.match.token.value_or(""));
  engine::GameObject* scene = engine::GameObject::Create("BattleScene");
  QVBattleEntityManager* manager = scene->AddComponent<QVBattleEntityManager>();
  manager->m_characterLayer = engine::GameObject::Create("CharacterLayer", scene);
  manager->StartBattle();
  result.finished = engine::Engine::RunUntil(
      [&] { return manager->m_isBattleEnded || (options.maxTurns > 0 && turnEnds >= options.maxTurns); },
      options.maxGameSeconds);
  result.ended = manager->m_isBattleEnded;
  // A run stopped by the turn or time limit reports no win, whatever the store's flag holds.
  result.won = result.ended && store->m_battleIsWin;
  events::Messenger::RemoveListener<std::int32_t>(QVMacro::CST_BATTLE_TURN_END, &token);
  QVNetworkProtocol::TcpLcMgr::CloseNetwork();
  engine::Destroy(scene);
  engine::Engine::RunFrame();
  return result;
}

}  // namespace battle_sim
