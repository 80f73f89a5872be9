/*
 * The fixture fills the global battle managers first and creates the lobby and controller last, so
 * both start with the species, teams and hooks in place. Outgoing messages and slot positions are
 * collected in two vectors for the tests to inspect. TearDown undoes the global state it names
 * before the base class cleans up. A derived fixture changes the scene by overriding
 * MakeController.
 */
#pragma once
// The royal battle's set-up shared by the controller's and the panels'
// tests: one species, four teams (own team first, the server's seats in any
// order), the real-time sends caught, a lobby dispatcher and the battle root.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/battle/battle_test_support.h"
#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/rules/qv_instance_info.h"
#include "client/core/qv_macro.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/events/messenger.h"

namespace royal_test {

using events::Messenger;
using PoolList = std::vector<std::unique_ptr<QVBattleWavesPool>>;

// Knows a single species and answers null for any other id, so every card in the set-up has to use
// that id.
class OneSpecies : public QVBattleCreatureSource {
 public:
  const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter(std::int32_t id) const override {
    return id == species.m_id ? &species : nullptr;
  }
  std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& card, const LocalDataProto::QVLocalCharacterInfo*) const override {
    QVBattleAbilityStats stats;
    // Hit points come straight from the card, so a test sets a creature's health through card.hp.
    // Speed is 10 for every creature.
    stats.m_hp = card.hp;
    stats.m_speed = 10;
    return stats;
  }
  LocalDataProto::QVLocalCharacterInfo species;
};

// One team holds one player, with a card per id in the given order. The ids tell the cards apart;
// all share species 1001 and start with 50 hit points.
inline protocol::PVPTeam Team(const char* name, std::int32_t battleIndex, std::vector<std::int64_t> cardIds) {
  protocol::PVPTeam team;
  protocol::PVPPlayer& player = team.players.emplace_back();
  player.name = name;
  player.battleIndex = battleIndex;
  for (std::int64_t id : cardIds) {
    protocol::Card& card = player.defCards.emplace_back();
    card.id = id;
    card.cardId = 1001;
    card.hp = 50;
  }
  return team;
}

class RoyalSetUpTest : public BattleTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, and TearDown mirrors this by calling the base last.
    BattleTest::SetUp();
    auto templ = std::make_shared<LocalDataProto::QVCharacterProfile>();
    templ->m_scriptName = QVBattleDataMgr::kRangeEntityScript;
    QVSkillDataMgr::SharedInstance()->UseTables(std::make_shared<LocalDataProto::QVLocalSkillList>(), templ);
    auto source = std::make_shared<OneSpecies>();
    source->species.m_id = 1001;
    source->species.m_modelName = "JW_Pet_Pebblet";
    source->species.m_name = "Pebblet";
    QVBattleCreatureSource::Install(source);

    QVInstanceItemInfo info;
    info.m_type = QVInstanceType::E_PVP_ROYAL;
    // Own team first, the server's seats in any order.
    info.m_allPlayerList = {Team("Ferrow", 2, {21, 22}), Team("Mossly", 1, {11}), Team("Quarn", 4, {41}),
                            Team("Tidel", 3, {31, 32, 33})};
    // Entry 3 is Tidel and card 2 its third, id 33, so that team has three cards but two able to
    // fight. Changed before the info is assigned below, so the manager receives the 0.
    info.m_allPlayerList[3].players[0].defCards[2].hp = 0;  // fainted before the battle
    QVBattleDataMgr::SharedInstance()->m_currInstanceInfo = info;

    // The channel as the battle sees it: what it sends.
    QVRoyalNetMgr::s_channelForTests = [this](const QVRoyalNetMgr::ChannelCall& call) {
      // Other kinds of channel call are dropped without a record.
      if (call.kind == QVRoyalNetMgr::ChannelCall::Send) sent.emplace_back(call.msgId, call.body);
    };
    // Registered before the controller exists, so positions broadcast while it is being created
    // are recorded too.
    Messenger::AddListener<PoolList*, std::int32_t>(QVMacro::CST_BATTLE_INIT_VX_LIST, this,
                                                    [this](PoolList* const&, const std::int32_t& pos) {
                                                      slotPositions.push_back(pos);
                                                    });
    lobby = engine::GameObject::Create("RoyalLobby")->AddComponent<QVRoyalNetMgr>();
    // A virtual call made from SetUp, not from a constructor, so a derived fixture's override is
    // the one that runs.
    ctrl = MakeController();
  }
  // A bare battle root by default; the panels' tests build the scene's layout.
  virtual QVRoyalPvpEntityMgr* MakeController() {
    return engine::GameObject::Create("RoyalPvpRoot")->AddComponent<QVRoyalPvpEntityMgr>();
  }
  void TearDown() override {
    // Entities are released while the instance info is still set; the info goes next.
    QVBattleDataMgr::SharedInstance()->ReleaseAllEntities();
    QVBattleDataMgr::SharedInstance()->m_currInstanceInfo.reset();
    // The hook captures this fixture and is static, so left in place it would outlive the test and
    // write into a destroyed vector.
    QVRoyalNetMgr::s_channelForTests = nullptr;
    // The time scale is global, so a value changed by one test would carry over into the next.
    engine::Time::set_timeScale(1.0f);
    BattleTest::TearDown();
  }

  QVRoyalNetMgr* lobby = nullptr;
  QVRoyalPvpEntityMgr* ctrl = nullptr;
  // Message id and body of each send, in sending order.
  std::vector<std::pair<std::int32_t, std::string>> sent;
  std::vector<std::int32_t> slotPositions;
};

}  // namespace royal_test
