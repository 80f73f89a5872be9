#include "client/startup/qv_first_battle.h"

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/qv_battle_manager.h"
#include "client/battle/flow/qv_battle_screen_view.h"
#include "client/battle/qv_instance_item.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_client_events.h"
#include "client/core/qv_install_record.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/qv_login_window.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"

namespace {

// The starter as the battle fights it: the player's own card of that species
// when the server has sent it, else a fresh card at the starter level.
protocol::Card StarterCard(std::int32_t speciesId) {
  QVCharacterDataMgr* creatures = QVCharacterDataMgr::SharedInstance();
  for (const auto& owned : creatures->GetPbCharacterList())
    if (owned && owned->cardId == speciesId) return *owned;
  protocol::Enemy as;
  as.id = 1;
  as.petId = speciesId;
  as.level = QVFirstBattle::GetSettings().starterLevel;
  as.star = 1;
  as.quality = 1;
  as.personalityId = 1;
  as.gender = 1;
  protocol::Card card = creatures->CreateCardInfo(as);
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  if (const auto stats = source.GetCharacterAbility(card, source.GetLocalCharacter(speciesId)))
    card.hp = static_cast<std::int32_t>(stats->m_hp);
  return card;
}

// The starter choice starts the battle; the battle, won or lost, goes back to the login.
struct FirstBattleMoments : QVClientEvents {
  void FirstBattleChosen(const QVFirstBattleStart& battle) override { QVFirstBattle::Start(battle); }
  void FirstBattleLeft() override { QVFirstBattle::BackToLogin(); }
};
FirstBattleMoments& Listener() {
  static FirstBattleMoments listener;
  return listener;
}

// What this area's Install put in place, for its Uninstall to take back.
QVInstallRecord& Record() {
  static QVInstallRecord record;
  return record;
}

}  // namespace

QVFirstBattle::Settings& QVFirstBattle::GetSettings() {
  static Settings settings;
  return settings;
}

bool QVFirstBattle::Start(const QVFirstBattleStart& battle) {
  const Settings& settings = GetSettings();
  if (!QVBattleManager::GetInstance()) {
    engine::GameObject* holder = engine::GameObject::Create("BattleManager");
    QVBattleManager* manager = holder->AddComponent<QVBattleManager>();
    if (!manager->UseSceneTemplate(settings.battleSceneTemplate)) {
      engine::Debug::LogError(std::string("first battle: the battle scene \"") + settings.battleSceneTemplate +
                              "\" is missing; the battle is not started");
      engine::Destroy(holder);
      return false;
    }
  }
  QVInstanceItem::Info info = QVInstanceItem::FirstBattleInfo();
  info.m_id = battle.instanceId;
  info.m_playerCardList = {StarterCard(battle.starterCardId)};
  auto& wave = info.m_localLevelInfo->m_waveList.at(0);
  if (wave.m_enemyList.empty()) {
    auto& enemy = wave.m_enemyList.emplace_back();
    enemy.m_id = settings.enemyId;
    enemy.m_pos = 1;
  }
  engine::Debug::Trace("first battle: starter card " + std::to_string(battle.starterCardId) + " on map " + battle.map);
  QVInstanceItem::GoBattle(std::move(info));
  return true;
}

void QVFirstBattle::BackToLogin() {
  QVLoginWindow::m_staIsBackFromFirstBattle = true;
  // The battle's screen outlives a scene load; left up, it would cover the
  // town and the fields with this battle's skills and running clock.
  QVBattleScreenView::Get().CloseBattleScreen();
  engine::SceneManager::LoadScene(QVAppManager::GetLoginWindowSceneName());
}

void QVFirstBattle::Install() { Record().Listener(&Listener()); }

void QVFirstBattle::Uninstall() { Record().Undo(); }
