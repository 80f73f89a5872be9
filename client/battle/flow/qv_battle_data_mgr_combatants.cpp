// The store's calls on the combatants themselves: telegrams to the
// creatures on the field and the creature factory. The lookups over the
// records are the state's.

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_common_range_entity.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_entity_messaging.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace {

void SendToField(const QVBattlePlayerEntity* side, std::int64_t sender, std::int32_t msgId, const std::any& userData) {
  if (!side) return;
  for (QVCharacterEntity* c : side->GetCurrEntityList()) {
    if (c) MyStateMachine::EntityMessageManager::SendMsg(sender, c->GetId(), msgId, userData);
  }
}

}  // namespace

// ---- telegrams ----

void QVBattleDataMgr::BrocastMsgToHeroes(std::int64_t sender, std::int32_t msgId, std::any userData) const {
  SendToField(GetSelfPlayerEntity(), sender, msgId, userData);
}

void QVBattleDataMgr::BrocastMsgToEnemies(std::int64_t sender, std::int32_t msgId, std::any userData) const {
  SendToField(GetEnemyPlayerEntity(), sender, msgId, userData);
}

void QVBattleDataMgr::BrocastMsgToAllEntities(std::int64_t sender, std::int32_t msgId, std::any userData) const {
  BrocastMsgToHeroes(sender, msgId, userData);
  BrocastMsgToEnemies(sender, msgId, userData);
}

// ---- creature factory ----

QVCharacterEntity* QVBattleDataMgr::CreateCharacter(std::int32_t index, const std::string& name,
                                                    const std::string& scriptName, CampType camp, float scaleFactor,
                                                    float /*rotateY*/, engine::GameObject* parent, std::int32_t isFlash,
                                                    std::int32_t /*posIndex*/) const {
  // The container is a scene object only; without the packaged template a
  // bare object stands in.
  engine::GameObject* container = nullptr;
  if (const engine::GameObject* tpl = engine::Resources::Load("Characters/CharacterContainer")) {
    container = engine::Instantiate(tpl, parent);
  }
  if (!container) container = engine::GameObject::Create(name, parent);
  container->transform().localPosition = {};
  container->transform().localScale = engine::Vector3::one() * scaleFactor;
  container->set_name(name);

  if (scriptName != kRangeEntityScript) {
    engine::Debug::LogWarning("Add entity script failed, not exist, name=" + scriptName);
    engine::Destroy(container);
    return nullptr;
  }
  // Made off: it goes inactive with its container below, so an enable now
  // would only be undone there.
  QVCharacterEntity* entity = container->AddDisabledComponent<QVCommonRangeEntity>();
  if (!entity) {
    engine::Destroy(container);
    return nullptr;
  }

  engine::GameObject* model = QVAvatarMgr::SharedInstance()
                                  ? QVAvatarMgr::SharedInstance()->CreateAvatarWithEffects(name, isFlash, false)
                                  : nullptr;
  if (model) {
    model->set_name(name);
    model->SetParent(container, false);
    model->transform().localPosition = {};
    model->transform().localScale = engine::Vector3::one() * (IsBossNeedScale(name) ? 1.5f : scaleFactor);
    // Each side faces the other.
    static const engine::Quaternion kPlayerFacing = engine::Quaternion::Euler(0.0f, -90.0f, 0.0f);
    static const engine::Quaternion kEnemyFacing = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    model->transform().localRotation = camp == CampType::E_PLAYER ? kPlayerFacing : kEnemyFacing;
  }
  entity->m_avatar = model;
  entity->m_RealAvatar = model;
  entity->m_characterName = name;
  entity->m_standPos = index;
  entity->m_prepareCombatPos = camp == CampType::E_PLAYER ? engine::Vector3{-2.5f, 0.0f, 0.0f}
                                                          : engine::Vector3{6.0f, 0.0f, 0.0f};
  container->transform().localPosition = entity->m_prepareCombatPos;
  container->SetActive(false);
  entity->set_enabled(true);  // on again with its container
  return entity;
}
