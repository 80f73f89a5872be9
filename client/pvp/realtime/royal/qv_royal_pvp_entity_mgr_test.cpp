// The royal controller's set-up: one side per player on the four corners,
// ready sent at creation, and the ready reply starting every client alike.

#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"

#include <gtest/gtest.h>

#include "client/battle/battle_test_support.h"
#include "client/battle/qv_instance_info.h"
#include "client/core/qv_macro.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "platform/engine/layout.h"
#include "platform/engine/random.h"

namespace {

using events::Messenger;
using PoolList = std::vector<std::unique_ptr<QVBattleWavesPool>>;

class OneSpecies : public QVBattleCreatureSource {
 public:
  const LocalDataProto::QVLocalCharacterInfo* GetLocalCharacter(std::int32_t id) const override {
    return id == species.m_id ? &species : nullptr;
  }
  std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& card, const LocalDataProto::QVLocalCharacterInfo*) const override {
    QVBattleAbilityStats stats;
    stats.m_hp = card.hp;
    stats.m_speed = 10;
    return stats;
  }
  LocalDataProto::QVLocalCharacterInfo species;
};

protocol::PVPTeam Team(const char* name, std::int32_t battleIndex, std::vector<std::int64_t> cardIds) {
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
    BattleTest::SetUp();
    auto templ = std::make_shared<LocalDataProto::QVCharacterProfile>();
    templ->m_scriptName = QVBattleDataMgr::kRangeEntityScript;
    QVSkillDataMgr::SharedInstance()->UseTables(std::make_shared<LocalDataProto::QVLocalSkillList>(), templ);
    auto source = std::make_shared<OneSpecies>();
    source->species.m_id = 1001;
    source->species.m_modelName = "JW_Pet_Pebblet";
    QVBattleCreatureSource::Install(source);

    QVInstanceItemInfo info;
    info.m_type = QVInstanceType::E_PVP_ROYAL;
    // Own team first, the server's seats in any order.
    info.m_allPlayerList = {Team("Ferrow", 2, {21, 22}), Team("Mossly", 1, {11}), Team("Quarn", 4, {41}),
                            Team("Tidel", 3, {31, 32, 33})};
    info.m_allPlayerList[3].players[0].defCards[2].hp = 0;  // fainted before the battle
    QVBattleDataMgr::SharedInstance()->m_currInstanceInfo = info;

    QVRoyalNetMgr::ChannelLinks().sendTcp = [this](std::int32_t id, std::string body) {
      sent.emplace_back(id, std::move(body));
    };
    Messenger::AddListener<PoolList*, std::int32_t>(QVMacro::CST_BATTLE_INIT_VX_LIST, this,
                                                    [this](PoolList* const&, const std::int32_t& pos) {
                                                      slotPositions.push_back(pos);
                                                    });
    lobby = engine::GameObject::Create("RoyalLobby")->AddComponent<QVRoyalNetMgr>();
    ctrl = engine::GameObject::Create("RoyalPvpRoot")->AddComponent<QVRoyalPvpEntityMgr>();
  }
  void TearDown() override {
    QVBattleDataMgr::SharedInstance()->ReleaseAllEntities();
    QVBattleDataMgr::SharedInstance()->m_currInstanceInfo.reset();
    QVRoyalNetMgr::ChannelLinks() = savedLinks;
    engine::Time::set_timeScale(1.0f);
    BattleTest::TearDown();
  }

  QVRoyalNetMgr::Links savedLinks = QVRoyalNetMgr::ChannelLinks();
  QVRoyalNetMgr* lobby = nullptr;
  QVRoyalPvpEntityMgr* ctrl = nullptr;
  std::vector<std::pair<std::int32_t, std::string>> sent;
  std::vector<std::int32_t> slotPositions;
};

TEST_F(RoyalSetUpTest, EverySideStandsOnItsCornerWithTheOwnTeamFirst) {
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, 10012);
  EXPECT_EQ(sent[0].second, QVNetworkProtocol::QVProtocol::PBSerialize(1));

  ctrl->F_BattleInit();  // built at creation already: nothing more
  const std::vector<QVBattlePlayerEntity*> sides = QVBattleDataMgr::SharedInstance()->GetPlayerEntityList();
  ASSERT_EQ(sides.size(), 4u);
  EXPECT_EQ(slotPositions, (std::vector<std::int32_t>{1, 2, 3, 4}));

  struct Want {
    std::int32_t battleIndex, posIndex;
    CampType camp;
    float x, z, yaw;
    size_t pools;
  } wants[] = {{1, 2, CampType::E_ENEMY, 4, -4, 135, 1},
               {2, 1, CampType::E_PLAYER, -4, -4, 225, 2},
               {3, 4, CampType::E_ENEMY, -4, 4, 315, 3},
               {4, 3, CampType::E_ENEMY, 4, 4, 45, 1}};
  for (size_t i = 0; i < sides.size(); ++i) {
    const QVBattlePlayerEntity* side = sides[i];
    const Want& w = wants[i];
    EXPECT_EQ(side->GetBattleIndex(), w.battleIndex);
    EXPECT_EQ(side->m_posIndex, w.posIndex);
    EXPECT_EQ(side->GetCampType(), w.camp);
    EXPECT_EQ(side->m_battleActionType, QVBattleActionType::ENTER_SCENE);
    ASSERT_EQ(side->m_wavePoolList.size(), w.pools) << i;
    const QVCharacterEntity* first = side->m_wavePoolList.front()->m_characterList.front();
    EXPECT_EQ(side->m_changeCharacterEntity, first);
    EXPECT_FLOAT_EQ(first->transform().localPosition.x, w.x) << i;
    EXPECT_FLOAT_EQ(first->transform().localPosition.z, w.z) << i;
    EXPECT_FLOAT_EQ(first->GetDefaultAvatarRotationY(), w.yaw) << i;
  }
  using State = QVBattleWavesPool::State;
  EXPECT_EQ(sides[2]->m_wavePoolList[0]->m_state, State::E_IDLE);
  EXPECT_EQ(sides[2]->m_wavePoolList[2]->m_state, State::E_ALL_DEAD);
  EXPECT_EQ(ctrl->SelfPlayer(), sides[1]);
  EXPECT_EQ(QVBattleDataMgr::SharedInstance()->m_SelfPos, 1);
  EXPECT_FALSE(ctrl->GetPlayer(9).has_value());
  EXPECT_EQ(ctrl->GetPlayer(4)->name.value_or(""), "Quarn");
}

TEST_F(RoyalSetUpTest, ReadySeedsTheEngineAndEveryoneEntersInTurn) {
  EXPECT_EQ(QVRoyalPvpEntityMgr::EngineSeedOf(65535), 0);
  EXPECT_EQ(QVRoyalPvpEntityMgr::EngineSeedOf(65536), 1);

  ctrl->F_BattleInit();
  QVGameUtils::CreateGameRandom(20261219);
  engine::Random::InitState(QVRoyalPvpEntityMgr::EngineSeedOf(QVGameUtils::F_GetRandomSeed()));
  const std::uint32_t firstDraw = engine::Random::NextUInt();
  engine::Random::InitState(12345);

  Messenger::Broadcast<protocol::PVPReadySC>(QVMacro::E_REAL_PVP_READY_TO_PLAY_10012, protocol::PVPReadySC());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.5f);
  EXPECT_EQ(engine::Random::NextUInt(), firstDraw);

  // Four entrances of 2.5 s of game time, one side after another.
  const float start = engine::Time::time();
  std::vector<float> entered;
  const auto sides = QVBattleDataMgr::SharedInstance()->GetPlayerEntityList();
  ASSERT_TRUE(engine::Engine::RunUntil(
      [&] {
        size_t on = 0;
        for (auto* s : sides) on += !s->GetCurrEntityList().empty();
        if (on > entered.size()) entered.push_back(engine::Time::time() - start);
        return !ctrl->IsEntering();
      },
      30.0));
  ASSERT_EQ(entered.size(), 4u);
  for (size_t i = 0; i < entered.size(); ++i) EXPECT_NEAR(entered[i], 2.5f * i, 0.1f) << i;
  EXPECT_NEAR(engine::Time::time() - start, 10.0f, 0.1f);
  for (auto* s : sides) EXPECT_EQ(s->m_battleActionType, QVBattleActionType::DO_NOTHING);
}

TEST_F(RoyalSetUpTest, WithoutALobbyTheControllerMakesItsOwnDispatcher) {
  engine::DestroyImmediate(ctrl->gameObject());
  engine::DestroyImmediate(lobby->gameObject());
  sent.clear();
  ctrl = engine::GameObject::Create("RoyalPvpRoot")->AddComponent<QVRoyalPvpEntityMgr>();
  ASSERT_NE(QVRoyalNetMgr::Instance(), nullptr);
  EXPECT_EQ(QVRoyalNetMgr::Instance()->gameObject(), ctrl->gameObject());
  EXPECT_EQ(sent.size(), 1u);  // still ready
}

TEST_F(RoyalSetUpTest, TheBattleSceneLayoutCarriesTheController) {
  engine::DestroyImmediate(ctrl->gameObject());
  slotPositions.clear();
  QVRoyalPvpEntityMgr::RegisterKind();
  engine::GameObject* root = engine::Layout::BuildFile(std::string(QV_UI_DATA_DIR) + "/Resources/Battle/RoyalPvpRoot.json");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->FindChild("MainCamera"), nullptr);
  auto* built = root->GetComponent<QVRoyalPvpEntityMgr>();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(slotPositions.size(), 4u);
  ASSERT_NE(built->SelfPlayer(), nullptr);
  EXPECT_EQ(built->SelfPlayer()->gameObject()->parent(), root->FindChild("CharacterLayer"));
}

}  // namespace
