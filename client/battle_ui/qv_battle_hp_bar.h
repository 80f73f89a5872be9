#pragma once
// The status plate of one creature: name, level, rarity, gender, HP bar and
// text, element badges, team balls, status conditions, a rotating stat-stage
// display and the player creature's experience bar. Driven only by the
// battle's events; each bar knows its side and place from the template.
// The bar only shows: a level gained is applied by the battle, and the
// battle's wait for the experience animation is bounded on its side.

#include <cstdint>
#include <functional>
#include <vector>

#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace protocol {
struct Card;
}

class QVBattleHpBar : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVBattleHpBar)
  static constexpr int MAX_ABILITY_LV_NUM = 8;
  static constexpr float m_startOffset = 400.0f;
  static constexpr int kMaxStatusItems = 4;

  struct BallItem {
    QVBattleWavesPool* m_wavePool = nullptr;  // not owned
    engine::Handle<uikit::UISprite> m_ballSprite;
  };
  struct DebuffItem {
    engine::Handle<engine::GameObject> m_goItem;
    std::int32_t m_buffType = 0;
  };

  // How long the creature level-up window stays over the battle.
  static constexpr float kLevelUpWindowSeconds = 3.0f;

  void UpdateHpBar(std::int64_t id);
  void Init(std::vector<std::unique_ptr<QVBattleWavesPool>>* pools, std::int32_t battleIndex);
  void ShowHpBar(QVCharacterEntity* entity, bool show);
  void ResetPosition();
  void CharacterDead(QVCharacterEntity* entity);
  void UpdateExp(QVCharacterEntity* entity, std::int32_t oldLevel, float levelsAdded);
  void UpdateDebuffText(QVCharacterEntity* entity, std::int32_t type);
  void ClearDebuffText(QVCharacterEntity* entity, std::int32_t type);
  void UpdateBallStatus(QVCharacterEntity* entity = nullptr);
  void ChangeFirstElement(std::int32_t slot, std::int32_t element, QVCharacterEntity* entity);
  void ShowSkillPanelProc();
  void AddDebuffItem(std::int32_t type);
  void CheckAndUpdateDebuffText();
  // The target marker, shown on the bars a skill of the acting creature
  // can aim at; a tap on it names this bar's creature as the target.
  void OnSetSelectTargetVisible(QVCharacterEntity* actor, bool visible);
  void OnSetSelectTargetVisibleByTeam(QVCharacterEntity* actor, bool visible);
  void OnClickSelectTarget();
  void OnOffLinePlayer(QVCharacterEntity* entity);

  QVCharacterEntity* owner() const { return m_owner.Get(); }
  const std::vector<DebuffItem>& debuffItems() const { return m_debuffItemList; }
  const std::vector<BallItem>& balls() const { return m_ballItemList; }

  // Set on the template (layouts: "camp", "place").
  CampType m_campType = CampType::E_PLAYER;
  std::int32_t m_posIndex = 1;

  engine::Handle<uikit::UIProgressBar> m_hpSlider;
  engine::Handle<uikit::UILabel> m_hpLabel, m_nameLabel, m_lvLabel;
  engine::Handle<uikit::UIProgressBar> m_expSlider;
  engine::Handle<tween::TweenPosition> m_twPos;
  engine::Handle<engine::GameObject> m_ballSprite;
  engine::Handle<uikit::UIGrid> m_ballGridCS;
  engine::Handle<uikit::UISprite> m_elementSprite[3];
  engine::Handle<uikit::UILabel> m_elementLabel[3];
  engine::Handle<uikit::UILabel> m_debuffLabel;
  engine::Handle<uikit::UISprite> m_debuffSprite;
  engine::Handle<engine::GameObject> m_debuffSetPrefab;
  engine::Handle<uikit::UIGrid> m_debuffGridCS;
  engine::Handle<uikit::UILabel> m_rareLabel;
  engine::Handle<uikit::UISprite> m_rareSprite;
  engine::Handle<uikit::UISprite> m_sexSprite;
  engine::Handle<engine::GameObject> m_AnimalTrialEnemyBall;
  engine::Handle<engine::GameObject> m_abilityLvItem;
  engine::Handle<uikit::UILabel> m_abilityLvLabel;
  engine::Handle<engine::GameObject> m_SelectTargetObj;
  engine::Handle<engine::GameObject> m_TeamLeader;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsTeamLockstep() const;
  bool IsOwner(const QVCharacterEntity* entity) const { return entity && entity == m_owner.Get(); }
  engine::Vector3 OffScreenPosition(const QVCharacterEntity* entity) const;
  void SetElementBadge(int slot, std::int32_t element, bool hideNone);
  void ShowHpText();
  void DestroyDebuffItem(std::size_t index);
  engine::Routine RunHpBarSlider();
  engine::Routine CheckAndUpdateAbilityLv();
  engine::Routine CheckIfSelectSkillFin();
  engine::Routine DoAddExpAnim(std::int32_t currentLevel, std::int32_t oldLevel);
  // The actor's current skill's target type; 0 (logged) without a record.
  std::int32_t ActorTargetType(QVCharacterEntity* actor) const;
  // Hides the marker where it must go; otherwise the actor's target type
  // (0: leave the marker as it is).
  std::int32_t PrepareTargetMarker(QVCharacterEntity* actor, bool visible);

  engine::Handle<QVCharacterEntity> m_owner;
  std::int32_t m_currAbilityShowIndex = 0;
  std::int32_t debuffCount = 1;
  std::vector<BallItem> m_ballItemList;
  std::vector<DebuffItem> m_debuffItemList;
  bool m_listening = false;
  int m_expAnimsRunning = 0;
};
