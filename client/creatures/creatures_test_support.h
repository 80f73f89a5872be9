#pragma once
// A fresh creature store, team holder and effort table per test, with
// builders for small hand-made configuration tables and cards.

#include <gtest/gtest.h>

#include <memory>

#include "client/config/qv_config_load.h"
#include "client/core/qv_player_view.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_effort_value_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/player/qv_player.h"
#include "client/player/qv_player_record_view.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"

class CreaturesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    engine::Engine::Reset();
    events::Messenger::Reset();
    QVCharacterDataMgr::ResetForTests();
    QVUIDataMgr::Instance()->ResetForTests();
    QVTeamsData::ResetForTests();
    QVEffortValueDataMgr::GetInstance()->SetTable(nullptr);
    QVConfigTables::Instance().skills.reset();
    QVConfigTables::Instance().items.reset();
    QVPlayer::Destroy();
    // Crystal checks read the player, as the shipped client's player area has them.
    QVPlayerView::Install(&QVPlayerRecordView::Instance());
  }

  static QVCharacterDataMgr& Mgr() { return *QVCharacterDataMgr::SharedInstance(); }
  static QVTeamsData& Teams() { return *QVTeamsData::SharedInstance(); }

  // Installs `table` as the species configuration and returns it for editing.
  static LocalDataProto::QVLocalCharacterList& UseTable(std::shared_ptr<LocalDataProto::QVLocalCharacterList> table =
                                                            std::make_shared<LocalDataProto::QVLocalCharacterList>()) {
    Mgr().SetLocalCharacterData(table);
    return *table;
  }

  static LocalDataProto::QVLocalCharacterInfo& AddSpecies(LocalDataProto::QVLocalCharacterList& t, int32_t id,
                                                          int32_t superiorId = 0) {
    auto& s = t.m_characterList.emplace_back();
    s.m_id = id;
    s.m_superiorId = superiorId;
    s.m_modelName = "pet_" + std::to_string(id);
    return s;
  }

  static protocol::Card MakeCard(int64_t id, int32_t speciesId, int32_t level = 1) {
    protocol::Card c;
    c.id = id;
    c.cardId = speciesId;
    c.level = level;
    return c;
  }

  // Adds owned cards (no events reach tests that listen afterwards).
  static void Own(std::vector<protocol::Card> cards) { Mgr().AddPbCard(std::move(cards)); }
};
