#pragma once
// The skill preview scene ("BattleActionView"): one player creature and a
// fixed wild opponent on the battle stage, outside any battle, with buttons
// that play the creature's normal attack, critical attack, normal skill and
// super skill through its own state machine. A creature screen stores the
// creature row and opens the scene; quitting returns to the main city.
// Nothing here starts a battle, a turn or a server request. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/rules/qv_instance_info.h"
#include "generated/config/records.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVSkillActionReviewMgr : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSkillActionReviewMgr)
  static constexpr const char* kSceneName = "BattleActionView";
  static constexpr const char* kLayout = "Battle/BattleActionView";
  static constexpr const char* kCitySceneName = "City";
  // Both combatants are built to stay standing whatever is shown.
  static constexpr std::int64_t kPreviewHp = 99999999;
  static constexpr std::int32_t kPreviewDamage = 50;
  static constexpr float kIdleDelay = 0.015f;

  // The creature row to preview; set before the scene loads.
  static inline std::optional<LocalDataProto::QVLocalCharacterInfo> m_staLocalCharacter;
  // The opponents of the running preview.
  static inline std::vector<engine::Handle<QVCharacterEntity>> m_staEnemyEntityList;

  // Stores the species row and loads the preview scene; an unknown species
  // is logged and nothing opens.
  static bool Open(std::int32_t speciesId);
  // The same for a creature screen's species row, through the map's loading
  // window (not a tile map), else the engine's asynchronous load.
  static void OpenAsync(const LocalDataProto::QVLocalCharacterInfo& species);
  // The preview scene: stage, buttons and this component, the handlers bound.
  static void RegisterScene();

  QVCharacterEntity* CreateEntity(const std::string& name, CampType camp, std::int32_t standPos);
  void ChangeToIdleState();

  void DoNormalAttack(engine::GameObject* btn);
  void DoCriticalAttack(engine::GameObject* btn);
  void DoNormalSkill(engine::GameObject* btn);
  void DoSuperSkill(engine::GameObject* btn);
  void DoCombinationSkill(engine::GameObject* /*btn*/) {}
  void QuitReview();

  QVCharacterEntity* playerEntity() const { return m_playerEntity.Get(); }

  engine::Handle<engine::GameObject> m_characterLayerTrans;
  engine::Handle<engine::GameObject> m_quitBtn;
  engine::Handle<engine::GameObject> m_speedBtn;
  engine::Handle<engine::GameObject> m_skillDescPanel;  // not filled here
  std::vector<std::string> m_enemyNameList{"pet_tidepup"};
  std::string m_playerName = "VX_Monster_Bramblo";
  engine::Handle<QVCharacterEntity> m_playerEntity;
  engine::Handle<engine::GameObject> m_currPressBtn;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // A press starts the action only while the player stands idle.
  void StartPlayerAction(engine::GameObject* btn, QVCharacterEntity::EntityState* state, const char* what,
                         bool needsSkill, QVCharacterEntity::Skill QVCharacterEntity::*slot);
  void CleanUp();

  // Opens so far: a preview left behind by a newer Open keeps the newer row.
  static inline std::int32_t s_openCount = 0;
  std::int32_t m_openIndex = 0;
  bool m_isRunning = false;
  // The battle description the preview stood in for, given back at the end.
  std::optional<QVInstanceItemInfo> m_savedInstanceInfo;
};
