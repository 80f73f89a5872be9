/*
 * Drives the skill preview from opening to leaving. The open calls copy a species row into a
 * static slot and load a scene whose registered builder makes the buttons and the component; Start
 * then reads the slot, builds both sides and marks the shared battle store as in preview. Presses
 * pass through one guard that moves the player's state machine out of idle. Leaving gives the
 * store back its earlier battle description, whether the quit button or another scene change ends
 * the preview. The row must be stored before the load, because Start has no other source for it.
 */
#include "client/battle/presentation/qv_skill_preview.h"

#include <string>
#include <utility>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_wave_info.h"
#include "client/battle/flow/qv_character_entity_states.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/config/creature_lookup.h"
#include "client/config/qv_config_load.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_map_view.h"
#include "client/core/qv_model_parts.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/touch.h"

namespace {

using SkillType = QVSkillInfo::SkillType;

QVBattleDataMgr& Store() { return *QVBattleDataMgr::SharedInstance(); }

// Returns a pointer into the loaded pets table, so it is good only while that table stays loaded.
// Null means either no table or no row with that model name.
const LocalDataProto::QVLocalCharacterInfo* SpeciesByModelName(const std::string& modelName) {
  const auto& pets = QVConfigTables::Instance().pets;
  if (!pets) return nullptr;
  return ConfigLookup::FindFirst(pets->m_characterList,
                                 [&](const auto& row) { return row.m_modelName == modelName; });
}

// The first profile skill of the preview slot, owned by the creature.
QVCharacterEntity::Skill PreviewSkill(const QVBattleWaveInfo::Property& property, SkillType type,
                                      QVCharacterEntity* owner) {
  auto list = property.GetSkillInfoList(static_cast<std::int32_t>(type));
  // An empty list gives null, which the caller stores as it is; StartPlayerAction later reads that
  // null as "no such skill".
  if (list.empty()) return nullptr;
  QVCharacterEntity::Skill skill = list.front();
  skill->Owner(owner);
  return skill;
}

void PlayIdle(QVCharacterEntity* entity) {
  // An entity without an animation component is left as it is; a missing idle clip does not stop
  // the set-up.
  if (QVAnimation* animation = entity->gameObject()->GetComponentInChildren<QVAnimation>(true))
    QVModelUtils::PlayAnimation(animation, "idle", 0, true, 1);
}

}  // namespace

// ---- opening ----

bool QVSkillActionReviewMgr::Open(std::int32_t speciesId) {
  const LocalDataProto::QVLocalCharacterInfo* row = QVBattleCreatureSource::Current().GetLocalCharacter(speciesId);
  if (!row) {
    engine::Debug::LogError("Skill preview not opened: unknown species " + std::to_string(speciesId));
    return false;
  }
  // Both checks come before anything is written, so a refused Open leaves the stored row and the
  // open count of a running preview as they were.
  if (!engine::SceneManager::HasScene(kSceneName)) {
    engine::Debug::LogError(std::string("Skill preview not opened: no scene ") + kSceneName);
    return false;
  }
  m_staLocalCharacter = *row;
  // Raised before the load, so that a preview torn down by this load finds a newer count in
  // CleanUp and keeps the row just stored.
  ++s_openCount;
  engine::SceneManager::LoadScene(kSceneName);
  return true;
}

void QVSkillActionReviewMgr::OpenAsync(const LocalDataProto::QVLocalCharacterInfo& species) {
  m_staLocalCharacter = species;
  ++s_openCount;
  if (QVMapView::Installed())
    QVMapView::Get().LoadScene(kSceneName, false);
  else
    engine::SceneManager::LoadSceneAsync(kSceneName);
}

void QVSkillActionReviewMgr::RegisterScene() {
  engine::SceneManager::RegisterScene(kSceneName, [] {
    engine::GameObject* root = engine::GameObject::Create(kSceneName);
    // The scene's buttons and their words come from its layout, under a
    // camera of its own, so a player sees and taps them; without the layout
    // the pieces are made bare and the preview can only be left by code.
    engine::GameObject* ui = nullptr;
    if (engine::GameObject* asset = engine::Resources::Load(kLayout))
      ui = engine::Instantiate(asset, root);
    else
      engine::Debug::LogError(std::string("Skill preview: no layout \"") + kLayout + "\"");
    // Looks the name up in the layout and otherwise makes an empty object under the root. The
    // fallback works per piece, so a layout that lacks one button still gives the code below an
    // object to bind.
    auto piece = [root, ui](const char* name) {
      engine::GameObject* go = ui ? ui->FindDeep(name) : nullptr;
      return go ? go : engine::GameObject::Create(name, root);
    };
    engine::GameObject* layer = piece("CharacterLayer");
    engine::GameObject* quit = piece("QuitBtn");
    engine::GameObject* speed = piece("SpeedBtn");
    engine::GameObject* desc = piece("SkillDescPanel");
    desc->SetActive(false);
    // Start reads these handles, so the builder fills them in the same step that adds the
    // component.
    auto* review = root->AddComponent<QVSkillActionReviewMgr>();
    review->m_characterLayerTrans = layer;
    review->m_quitBtn = quit;
    review->m_speedBtn = speed;
    review->m_skillDescPanel = desc;
    using Handler = void (QVSkillActionReviewMgr::*)(engine::GameObject*);
    const std::pair<const char*, Handler> buttons[] = {
        {"NormalAttackBtn", &QVSkillActionReviewMgr::DoNormalAttack},
        {"CriticalAttackBtn", &QVSkillActionReviewMgr::DoCriticalAttack},
        {"NormalSkillBtn", &QVSkillActionReviewMgr::DoNormalSkill},
        {"SuperSkillBtn", &QVSkillActionReviewMgr::DoSuperSkill},
        {"CombinationSkillBtn", &QVSkillActionReviewMgr::DoCombinationSkill},
    };
    // The click closures hold a handle, not the raw pointer: a press that arrives after the
    // component is destroyed gets null and does nothing.
    engine::Handle<QVSkillActionReviewMgr> owner(review);
    for (const auto& [name, handler] : buttons) {
      engine::GameObject* btn = piece(name);
      // The handler is captured by value because the button table is a local of the builder and is
      // gone when a press comes.
      qvui::OnClick(btn, [owner, handler](engine::GameObject* pressed) {
        if (QVSkillActionReviewMgr* self = owner.Get()) (self->*handler)(pressed);
      });
    }
  });
}

// ---- scene set-up ----

void QVSkillActionReviewMgr::Start() {
  // Invoke finds its method by this string, so the binding must come before the Invoke at the end
  // of Start and use the same spelling.
  BindMethod("ChangeToIdleState", &QVSkillActionReviewMgr::ChangeToIdleState);
  if (QVAvatarMgr* avatars = QVAvatarMgr::SharedInstance()) avatars->ClearAvatarABList();
  // Bound before the check for a creature row, so a scene that has nothing to preview can still be
  // left by its button.
  if (engine::GameObject* quit = m_quitBtn.Get()) {
    engine::Handle<QVSkillActionReviewMgr> self(this);
    qvui::OnClick(quit, [self](engine::GameObject*) {
      if (QVSkillActionReviewMgr* review = self.Get()) review->QuitReview();
    });
  }
  // Ties this preview to the latest open; CleanUp compares the two to see whether the static row
  // still belongs to it.
  m_openIndex = s_openCount;
  if (!m_staLocalCharacter) {
    engine::Debug::LogError("Skill preview: no creature to preview");
    return;
  }
  // Set just before the store is changed. After the early return above it stays false, and CleanUp
  // then leaves the store alone.
  m_isRunning = true;
  QVBattleDataMgr& store = Store();
  store.m_isInSkillReview = true;
  // The preview stands in for a battle description: the kind rules of the
  // last battle must not reach it.
  m_savedInstanceInfo = std::exchange(store.m_currInstanceInfo, QVInstanceItemInfo{});
  if (engine::GameObject* speed = m_speedBtn.Get()) speed->SetActive(false);

  m_staEnemyEntityList.clear();
  // The list index is also the stand position: the single default opponent gets 0 and the player
  // below gets 1. An opponent that can't be made is skipped, so the entity list may be shorter
  // than the name list.
  for (size_t i = 0; i < m_enemyNameList.size(); ++i) {
    QVCharacterEntity* enemy = CreateEntity(m_enemyNameList[i], CampType::E_ENEMY, static_cast<std::int32_t>(i));
    if (!enemy) continue;
    PlayIdle(enemy);
    m_staEnemyEntityList.emplace_back(enemy);
  }
  QVCharacterEntity* player = CreateEntity(m_staLocalCharacter->m_modelName, CampType::E_PLAYER, 1);
  m_playerEntity = player;
  // A missing player does not end the preview: the scene stays up with its opponent, and
  // StartPlayerAction ignores presses while the handle is empty.
  if (player) {
    PlayIdle(player);
  } else {
    engine::Debug::LogError("Skill preview: the creature " + m_staLocalCharacter->m_modelName + " could not be made");
  }
  Invoke("ChangeToIdleState", kIdleDelay);
}

QVCharacterEntity* QVSkillActionReviewMgr::CreateEntity(const std::string& name, CampType camp,
                                                        std::int32_t standPos) {
  std::optional<QVBattleWaveInfo::Property> property = QVBattleWaveInfo::Property::CreateFromFile(name);
  if (!property) return nullptr;  // logged by the loader
  // The player uses the row stored by the open call, while an opponent is known only by model name
  // and has to be found in the pets table.
  const LocalDataProto::QVLocalCharacterInfo* row =
      camp == CampType::E_PLAYER ? (m_staLocalCharacter ? &*m_staLocalCharacter : nullptr) : SpeciesByModelName(name);
  if (!row) {
    engine::Debug::LogError("Skill preview: no creature row for " + name);
    return nullptr;
  }
  protocol::Card card;
  card.cardId = row->m_id;
  card.level = 1;
  // Kinds that read HP from the card see the same large HP.
  card.hp = kPreviewHp;
  property->SetAbilityInfo(card, *row);
  property->m_cardInfo = card;
  property->m_localCharacter = *row;
  property->m_prefabName = name;
  property->m_standPos = standPos;
  // Written after SetAbilityInfo so these fixed numbers win over whatever it puts there for a
  // level 1 card, and before SetProperty hands the property to the entity.
  property->m_ability.m_physicalDmg = kPreviewDamage;
  property->m_ability.m_magicalDmg = kPreviewDamage;
  property->m_ability.m_hp = kPreviewHp;

  QVCharacterEntity* entity =
      Store().CreateCharacter(standPos, name, property->m_profile.m_scriptName, camp, m_characterLayerTrans.Get(),
                              row->m_isFlash);
  if (!entity) return nullptr;  // logged by the factory
  entity->SetProperty(*property, camp);
  // Each slot may end up null when the profile lists no skill of that type. The two attacks can
  // still be played then; the two skills can't.
  entity->m_normalAttackInfo = PreviewSkill(*property, SkillType::E_NORMAL_ATTACK, entity);
  entity->m_criticalAttackInfo = PreviewSkill(*property, SkillType::E_CRITICAL_ATTACK, entity);
  entity->m_normalSkillInfo = PreviewSkill(*property, SkillType::E_NORMAL_SKILL, entity);
  entity->m_superSkillInfo = PreviewSkill(*property, SkillType::E_SUPER_SKILL, entity);
  entity->gameObject()->SetActive(true);
  return entity;
}

void QVSkillActionReviewMgr::ChangeToIdleState() {
  engine::Time::set_timeScale(1);
  // Handles of opponents destroyed since the set-up give null and are passed over.
  for (const auto& enemy : m_staEnemyEntityList) {
    if (QVCharacterEntity* e = enemy.Get()) e->ChangeToIdleState();
  }
  if (QVCharacterEntity* player = m_playerEntity.Get()) player->ChangeToIdleState();
}

// ---- buttons ----

void QVSkillActionReviewMgr::StartPlayerAction(engine::GameObject* btn, QVCharacterEntity::EntityState* state,
                                               const char* what, bool needsSkill,
                                               QVCharacterEntity::Skill QVCharacterEntity::*slot) {
  // Recorded for each press, even one that the checks below turn away.
  m_currPressBtn = btn;
  QVCharacterEntity* player = m_playerEntity.Get();
  // Requiring idle keeps a second press from cutting off a running action, whichever button it
  // comes from.
  if (!player || player->GetBattleState() != QVEntityBattleState::E_IDLE) return;
  // The slot is a member pointer read at press time, so one guard serves four buttons. With an
  // empty m_superSkillInfo, for example, a super skill press is traced and the player stays idle.
  if (needsSkill && !(player->*slot)) {
    engine::Debug::Trace(std::string("Skill preview: the creature has no ") + what);
    return;
  }
  player->GetStateMachine()->ChangeState(state);
}

void QVSkillActionReviewMgr::DoNormalAttack(engine::GameObject* btn) {
  using S = QVCharacterEntity::QVCharacterEntity_NormalAttackState;
  // Passes false because the attack states also run without skill info, so a creature with an
  // empty slot still shows an attack.
  StartPlayerAction(btn, QVCharacterEntity::StateInstance<S>(), "normal attack", false,
                    &QVCharacterEntity::m_normalAttackInfo);
}

void QVSkillActionReviewMgr::DoCriticalAttack(engine::GameObject* btn) {
  using S = QVCharacterEntity::QVCharacterEntity_CriticalAttackState;
  StartPlayerAction(btn, QVCharacterEntity::StateInstance<S>(), "critical attack", false,
                    &QVCharacterEntity::m_criticalAttackInfo);
}

void QVSkillActionReviewMgr::DoNormalSkill(engine::GameObject* btn) {
  using S = QVCharacterEntity::QVCharacterEntity_NormalSkillState;
  // Passes true: with no skill in the slot the press must end in the guard and not enter the
  // state.
  StartPlayerAction(btn, QVCharacterEntity::StateInstance<S>(), "normal skill", true,
                    &QVCharacterEntity::m_normalSkillInfo);
}

void QVSkillActionReviewMgr::DoSuperSkill(engine::GameObject* btn) {
  using S = QVCharacterEntity::QVCharacterEntity_SuperSkillState;
  StartPlayerAction(btn, QVCharacterEntity::StateInstance<S>(), "super skill", true,
                    &QVCharacterEntity::m_superSkillInfo);
}

// ---- leaving ----

void QVSkillActionReviewMgr::QuitReview() {
  // Runs before the load so the next scene finds the store already restored. The OnDestroy that
  // follows sees m_isRunning false and changes nothing.
  CleanUp();
  if (!QVMapView::Installed()) {
    engine::SceneManager::LoadScene(kCitySceneName);
    return;
  }
  // Back to the map the trainer stood on: without a city scene of its own,
  // the city is the map scene named by its area id.
  QVMapView& map = QVMapView::Get();
  if (engine::SceneManager::HasScene(kCitySceneName))
    map.LoadScene(kCitySceneName, false);
  else
    map.LoadScene(std::to_string(map.CurrentSceneId()), true);
}

// Covers a preview ended by some other scene change, where QuitReview was not called.
void QVSkillActionReviewMgr::OnDestroy() { CleanUp(); }

void QVSkillActionReviewMgr::CleanUp() {
  if (!m_isRunning) return;
  // Drops only the handles; the combatants themselves are destroyed along with the scene.
  m_staEnemyEntityList.clear();
  // If this preview started at count 1 and another open raised it to 2, the row already belongs to
  // the newer preview and is kept. With equal counts it is cleared.
  if (m_openIndex == s_openCount) m_staLocalCharacter.reset();
  m_isRunning = false;
  QVBattleDataMgr& store = Store();
  store.m_isInSkillReview = false;
  // Hands back the saved description and empties the member. If there was none before the preview,
  // the store gets an empty one again.
  store.m_currInstanceInfo = std::exchange(m_savedInstanceInfo, std::nullopt);
}
