#pragma once
// Shared pieces of the battle tests: a clean engine and broadcaster per test,
// combatants on scene objects, and the packed sample skill table.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "client/app/qv_app_manager.h"
#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_buffer_rules.h"
#include "client/battle/flow/qv_bullet.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle/state/qv_turn_boundaries.h"
#include "client/battle/state/qv_vx_element.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_battle_team_source.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

// A combatant a test may give a held item of any kind.
class TestCombatant : public QVCharacterEntity {
 public:
  // An item of that kind and nothing more (no statistics, no arguments).
  void HoldItemOfKind(std::int32_t kind) {
    LocalDataProto::QVLocalItemInfo item;
    item.m_id = 9000 + kind;
    item.m_equipEffectInfo.emplace().m_equipmentType = kind;
    SetEquipmentItemInfo(&item);
  }
};

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    ResetBattleGlobals();
  }

 public:
  // The process-wide battle state every battle test starts from.
  static void ResetBattleGlobals() {
    QVTurnReactions::ResetForTests();
    QVTurnBoundaries::ResetForTests();
    events::Messenger::Reset();
    uikit::Localization::Reset();
    QVGameUtils::ResetForTests();
    QVSkillDataMgr::ResetForTests();
    QVConfigLoad::ResetForTests();
    QVBattleCreatureSource::Install(nullptr);
    QVBattleTeamSource::Install(nullptr);
    QVFieldBufferMgr::ResetForTests();
    WeatherMgr::ResetForTests();
  }

 protected:
  void TearDown() override {
    QVBattleCreatureSource::Install(nullptr);
    QVBattleTeamSource::Install(nullptr);
    QVSkillDataMgr::ResetForTests();
    QVConfigLoad::ResetForTests();
    QVGameUtils::ResetForTests();
    QVAppManager::ResetForTests();
    events::Messenger::Reset();
    uikit::Localization::Reset();
    engine::Engine::Reset();
    QVTurnReactions::ResetForTests();
    QVTurnBoundaries::ResetForTests();
  }

  // A combatant of kind C (a QVCharacterEntity) on a new scene object.
  template <class C = TestCombatant>
  C* MakeCombatant(std::string name, std::int32_t element1, std::int32_t element2 = -1, std::int32_t ability = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    C* c = go->AddComponent<C>();  // Awake gives it its id and registers it for telegrams
    c->m_characterName = std::move(name);
    c->m_element1 = element1;
    c->m_element2 = element2;
    c->SetCurrCharacteristicId(ability);
    c->SetDefaultHp(100);
    c->SetCurrHp(100);
    return c;
  }

  static void GiveBuffer(QVCharacterEntity* c, std::int32_t type, std::int32_t skillId = 0, std::int32_t turns = 0,
                         std::int32_t duration = 0) {
    auto buffer = std::make_unique<QVCharacterBuffer>();
    buffer->m_info.m_buffType = type;
    buffer->m_info.m_skillId = skillId;
    buffer->m_turnCount = turns;
    buffer->m_durationTurn = duration;
    c->BufferList().push_back(std::move(buffer));
  }

  // Loads the packed sample skill table and common profile.
  static void LoadSampleSkills() {
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    engine::Application::set_streamingAssetsPath(std::string(QV_SAMPLE_DATA_DIR) + "/no-package");
    QVFileUtils::SetTableKeys(QVTableKeys());
    ASSERT_TRUE(QVSkillDataMgr::SharedInstance()->LoadLocalData());
  }
};

// A sample card of the species at the level.
// Counts CST_I_AM_DEAD broadcasts (dead-state entries) while it lives.
struct FaintCounter {
  int count = 0;
  FaintCounter() { events::Messenger::AddListener(QVMacro::CST_I_AM_DEAD, this, &FaintCounter::Dead); }
  ~FaintCounter() { events::Messenger::RemoveListener(QVMacro::CST_I_AM_DEAD, this, &FaintCounter::Dead); }
  FaintCounter(const FaintCounter&) = delete;
  FaintCounter& operator=(const FaintCounter&) = delete;
  void Dead(QVCharacterEntity* /*entity*/) { ++count; }
};

// Counts the won first battle's ways back to the login while it lives.
struct LoginReturnCounter : QVClientEvents {
  int count = 0;
  LoginReturnCounter() { QVClientEvents::Add(this); }
  ~LoginReturnCounter() override { QVClientEvents::Remove(this); }
  void FirstBattleLeft() override { ++count; }
};

inline protocol::Card SampleCard(std::int32_t level, std::int32_t speciesId = 1001) {
  protocol::Card card;
  card.id = 5000 + level;
  card.cardId = speciesId;
  card.level = level;
  return card;
}

// Stats of a sample card: a flat formula on the card's level, so the numbers
// in the tests follow from the cards.
class SampleCreatureSource : public QVBattleCreatureSource {
 public:
  std::optional<QVBattleAbilityStats> GetCharacterAbility(
      const protocol::Card& card, const LocalDataProto::QVLocalCharacterInfo* /*species*/) const override {
    QVBattleAbilityStats s;
    s.m_hp = 10LL * card.level + 40;
    s.m_physicalDmg = 2 * card.level + 10;
    s.m_physicalDef = 2 * card.level + 8;
    s.m_magicalDmg = 2 * card.level + 6;
    s.m_magicalDef = 2 * card.level + 4;
    s.m_speed = 2 * card.level + 2;
    return s;
  }
};

// Battles with sides: sides registered in the store, wave pools, and
// combatants made from sample cards.
class BattleSidesTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    QVBattleDataMgr::Release();
    QVBattleDataMgr::m_staTurnCount = 1;
    QVBattleDataMgr::SetIsAutoPlay(false);
    // A battle not yet begun, whatever an earlier test in this process left.
    QVBattleDataMgr::SetBattleStarted(false);
    QVBattleDataMgr::SetBattleFinished(false);
    QVBattleCreatureSource::Install(std::make_shared<SampleCreatureSource>());
    store_ = QVBattleDataMgr::SharedInstance();
    root_ = engine::GameObject::Create("BattleRoot");
  }
  void TearDown() override {
    QVFieldBufferMgr::ResetForTests();
    QVBattleDataMgr::Release();
    BattleTest::TearDown();
  }

  QVBattlePlayerEntity* AddSide(CampType camp, std::int32_t battleIndex) {
    QVBattlePlayerEntity* side = QVBattlePlayerEntity::Create(camp, battleIndex, root_, "trainer" + std::to_string(battleIndex));
    store_->AddAndSortPlayerEntity(side);
    return side;
  }

  // A projectile of the skill that hits the target, with what `more` sets on
  // it; no frame runs it.
  static QVBullet* HittingBullet(QVCharacterEntity* attacker, QVCharacterEntity* target,
                                 const std::shared_ptr<QVSkillInfo>& skill,
                                 const std::function<void(QVBullet::Info&)>& more = {}) {
    QVBullet* b = engine::GameObject::Create("shot")->AddComponent<QVBullet>();
    QVBullet::Info info;
    info.SetInfo(LocalDataProto::QVCharacterProfBulletInfo{}, skill, attacker);
    info.SetTargetEntity(target);
    info.m_isHit = true;
    if (more) more(info);
    b->SetInfo(std::move(info));
    return b;
  }

  // A creature of the side from a sample card, in the given pool (a new pool
  // when none), put on the field when asked.
  template <class C = TestCombatant>
  C* AddCreature(QVBattlePlayerEntity* side, const std::string& name, std::int32_t level,
                 QVBattleWavesPool* pool = nullptr, bool onField = true, std::int32_t element1 = 0,
                 std::int32_t element2 = -1, std::int32_t ability = 0) {
    C* c = MakeCombatant<C>(name, element1, element2, ability);
    const protocol::Card card = SampleCard(level);
    const auto stats = QVBattleCreatureSource::Current().GetCharacterAbility(card, nullptr);
    c->m_cardInfo = card;
    c->m_oldCardInfo = card;
    c->m_lv = level;
    c->SetDefaultHp(stats->m_hp);
    c->SetCurrHp(stats->m_hp);
    c->SetDefaultPhysicalDamage(stats->m_physicalDmg);
    c->SetDefaultPhysicalDefend(stats->m_physicalDef);
    c->SetDefaultMagicalDamage(stats->m_magicalDmg);
    c->SetDefaultMagicalDefend(stats->m_magicalDef);
    c->SetDafaultSpeed(stats->m_speed);
    c->SetHitRate(100);
    c->m_eCamp = side->GetCampType();
    c->SetPlayerEntity(side);
    c->SetBattleState(QVEntityBattleState::E_IDLE);
    if (!pool) pool = side->AddWavePool();
    pool->m_characterList.push_back(c);
    if (onField) {
      side->m_currWavePool = pool;
      pool->m_state = QVBattleWavesPool::State::E_IN_BATTLE;
      side->AddEntity(c);
      side->m_currCharacterEntity = c;
    }
    return c;
  }

  QVBattleDataMgr* store_ = nullptr;
  engine::GameObject* root_ = nullptr;
};
