#pragma once
// Shared pieces of the battle tests: a clean engine and broadcaster per test,
// combatants on scene objects, and the packed sample skill table.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/battle/qv_battle_creature_source.h"
#include "client/battle/qv_buffer_rules.h"
#include "client/battle/qv_character_entity.h"
#include "client/battle/qv_characteristic_mgr.h"
#include "client/battle/qv_field_buffer_mgr.h"
#include "client/battle/qv_game_utils.h"
#include "client/battle/qv_skill_data_mgr.h"
#include "client/battle/qv_turn_reactions.h"
#include "client/battle/qv_vx_element.h"
#include "client/battle/qv_weather_mgr.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_app_manager.h"
#include "client/core/qv_file_utils.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

// A combatant whose held-item kind a test sets.
class TestCombatant : public QVCharacterEntity {
 public:
  std::int32_t m_testEquipmentType = 0;
  std::int32_t GetEquipmentType() const override { return m_testEquipmentType; }
};

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    QVTurnReactions::ResetForTests();
    QVBufferRules::ResetSeams();
    events::Messenger::Reset();
    uikit::Localization::Reset();
    QVGameUtils::ResetForTests();
    QVSkillDataMgr::ResetForTests();
    QVConfigLoad::ResetForTests();
    QVBattleCreatureSource::Install(nullptr);
    QVFieldBufferMgr::ResetForTests();
    WeatherMgr::SetCurrentWeather(WeatherMgr::BWNONE);
  }
  void TearDown() override {
    QVBattleCreatureSource::Install(nullptr);
    QVSkillDataMgr::ResetForTests();
    QVConfigLoad::ResetForTests();
    QVGameUtils::ResetForTests();
    QVAppManager::ResetForTests();
    events::Messenger::Reset();
    uikit::Localization::Reset();
    engine::Engine::Reset();
    QVTurnReactions::ResetForTests();
    QVBufferRules::ResetSeams();
  }

  TestCombatant* MakeCombatant(std::string name, std::int32_t element1, std::int32_t element2 = -1,
                               std::int32_t ability = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    TestCombatant* c = go->AddComponent<TestCombatant>();
    c->SetId();
    c->m_characterName = std::move(name);
    c->m_element1 = element1;
    c->m_element2 = element2;
    c->m_currCharacteristicId = ability;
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
    c->m_buffList.push_back(std::move(buffer));
  }

  // Loads the packed sample skill table and common profile.
  static void LoadSampleSkills() {
    QVAppManager::mStaDataPath = QV_SAMPLE_DATA_DIR;
    engine::Application::set_streamingAssetsPath(std::string(QV_SAMPLE_DATA_DIR) + "/no-package");
    QVFileUtils::SetTableKeys(QVTableKeys());
    ASSERT_TRUE(QVSkillDataMgr::SharedInstance()->LoadLocalData());
  }
};
