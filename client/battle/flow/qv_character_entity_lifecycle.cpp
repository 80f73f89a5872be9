// The combatant's scene life: registration, finding its model's parts, its
// skill and body effects, the turn and weather listeners while it is on the
// field, and the small operations on its status-effect list.

#include <array>
#include <cstring>
#include <optional>
#include <sstream>

#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/state/qv_battle_player_entity.h"
#include "client/battle/flow/qv_buffer_visuals.h"
#include "client/battle/flow/qv_bullet_manager.h"
#include "client/battle/state/qv_character_buffer.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_turn_boundaries.h"
#include "client/battle/state/qv_weather_mgr.h"
#include "client/battle/rules/qv_characteristic_ids.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/core/resource_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"

using Ch = QVCharacteristicIds;
using BT = QVCharacterBuffer;

namespace {

// Carries a combatant from creation to removal: it registers itself, finds the parts of its model
// and prepares its effects, hidden until needed. While enabled it listens for turn steps, weather
// changes and fallen creatures; when disabled it stops listening, gives up weather that depended
// on its ability and then tells the others it is gone. The removal of status effects and the
// random stage change at the end work on the same effect list that the combat checks read. Order
// matters within Init and OnDisable, where later steps use or clear what earlier ones have set.
constexpr int32_t kElementFlying = 2;
constexpr int32_t kEmojiSad = 3;

// Weather abilities: a leaving holder takes its weather away unless another
// living combatant holds one of the same group.
struct WeatherAbilityGroup {
  std::array<int32_t, 3> abilities;
  WeatherMgr::BattleWeatherType weather;
};
// An ability belongs to one row only, and its holders stand in for each other: when a
// PrimordialSea holder leaves while an UltimateSea holder is still fighting, the heavy rain stays.
const std::array<WeatherAbilityGroup, 3> kWeatherGroups = {{
    {{Ch::PrimordialSea, Ch::UltimateSea, Ch::SuperInvasion}, WeatherMgr::BattleWeatherType::BWHeavyRain},
    {{Ch::DesolateLand, Ch::UltimatePlace, Ch::EarthBurst}, WeatherMgr::BattleWeatherType::BWExtremelyHarshSunlight},
    {{Ch::DeltaStream, Ch::SkyLord, Ch::SkyThunder}, WeatherMgr::BattleWeatherType::BWStrongWinds},
}};

// A null parent gives null, so lookups can be made before the model exists.
engine::GameObject* ChildOf(engine::GameObject* go, std::string_view name) {
  return go ? go->FindChild(name) : nullptr;
}

// A model's yaw; models face one of two ways, so each turn is read once.
float YawOf(const engine::Quaternion& turn) {
  struct Known {
    std::array<float, 4> turn;
    float yaw;
  };
  // Keeps the last two rotations with their yaw, separately for each thread, so no locking is
  // needed.
  thread_local std::array<std::optional<Known>, 2> known;
  const std::array<float, 4> key = {turn.x, turn.y, turn.z, turn.w};
  // Compares the exact bits, not nearly equal values; a slightly different rotation just costs one
  // more conversion.
  for (const auto& k : known)
    if (k && std::memcmp(k->turn.data(), key.data(), sizeof key) == 0) return k->yaw;
  const float yaw = turn.eulerAngles().y;
  // The newer entry moves to the second slot and the older one drops out, so a third rotation
  // replaces the one stored longest ago.
  known[1] = known[0];
  known[0] = Known{key, yaw};
  return yaw;
}

}  // namespace

void QVCharacterEntity::Awake() {
  SetId();
  MyStateMachine::EntityManager::Instance()->RegisterEntity(this);
  // Remembered so that OnDestroy undoes the registration only if Awake made it.
  m_registered = true;
  LiveCombatants().push_back(this);
}

void QVCharacterEntity::Start() {
  InitCom(false);
  ResetEmoji();
}

void QVCharacterEntity::OnDestroy() {
  if (m_registered) {
    MyStateMachine::EntityManager::Instance()->RemoveEntity(this);
    std::erase(LiveCombatants(), this);
  }
  m_registered = false;
  // Skill effects may have been created without a parent, and those would not disappear together
  // with this object.
  for (QVEffectProperty& p : m_activeSkillEffectList) {
    if (engine::GameObject* go = p.m_instance.Get()) engine::Destroy(go);
  }
}

bool QVCharacterEntity::HandleMessage(const Telegram& telegram) { return m_stateMachine.HandleMessage(telegram); }

// Without reload only the parts still missing are looked up, so repeated calls are cheap. With
// reload the animation, boot and renderers are fetched again, as a changed model needs.
void QVCharacterEntity::InitCom(bool reload) {
  engine::GameObject* model = m_avatar.Get();
  auto findBoot = [&]() -> engine::GameObject* {
    // Models use either spelling of the name, so the capitalised one is tried first.
    engine::GameObject* boot = ChildOf(model, "Boot");
    return boot ? boot : ChildOf(model, "boot");
  };
  auto collectRenderers = [&]() {
    m_SMRendererArr.clear();
    if (!model) return;
    for (QVRenderer* r : model->GetComponentsInChildren<QVRenderer>(false))
      if (r->type == QVRenderer::Type::SkinnedMesh) m_SMRendererArr.emplace_back(r);
  };
  if (model && (!m_animation || reload)) m_animation = model->GetComponent<QVAnimation>();
  if (!m_boot || reload) m_boot = findBoot();
  if (reload || m_SMRendererArr.empty()) {
    engine::GameObject* boot = m_boot.Get();
    // The renderer search is called with false and so leaves out inactive objects. A hidden boot
    // is switched on for the search and off again afterwards; otherwise its meshes would be
    // missing from the list.
    if (reload && boot && !boot->activeSelf()) {
      boot->SetActive(true);
      collectRenderers();
      boot->SetActive(false);
    } else {
      collectRenderers();
    }
  }
  // The shadow hangs on the combatant itself rather than on the model, so a reload keeps it.
  if (!m_shadow) m_shadow = ChildOf(gameObject(), "CharacterShadow");
}

// The effect root has to be found before InitEffectList runs, because effects without a bone name
// are attached to it.
void QVCharacterEntity::Init() {
  const float modelYaw = m_avatar ? YawOf(m_avatar->transform().localRotation) : 0.0f;
  m_effectRoot = ChildOf(gameObject(), "EffectsRoot");
  if (engine::GameObject* root = m_effectRoot.Get()) root->transform().SetLocalEulerAngles({0, modelYaw + 90, 0});
  m_buffEffectRoot = ChildOf(gameObject(), "BuffEffectsRoot");
  // A model turned by 90 degrees gives 180 here; without a model the yaw counts as 0 and the
  // result is 90.
  m_effRotationY = modelYaw + 90;
  InitEffectList();
  m_weight = m_localCharacter.m_weight;
}

void QVCharacterEntity::InitEffectList() {
  for (const LocalDataProto::QVCharacterProfEffectInfo& info : m_effectInfoList) {
    if (info.m_skillType != 0) {
      engine::Debug::LogError("InitEffectList: effect with a skill type, the list stops here");
      // Ends the whole list, not just this entry: effects created before it stay, those after it
      // are never made.
      return;
    }
    if (info.m_path.empty()) continue;
    engine::GameObject* effect = ResourceMgr::CreateEffectByAb(QVEffectAssetName(info.m_path));
    if (!effect) continue;
    if (!info.m_noParent) {
      engine::GameObject* parent = nullptr;
      // An empty name attaches to the effect root, "Root" to the combatant itself, and any other
      // name to the bone found by it. If nothing is found the effect stays without a parent.
      if (info.m_boneName.empty()) {
        parent = m_effectRoot.Get();
      } else if (info.m_boneName == "Root") {
        parent = gameObject();
      } else {
        parent = QVModelUtils::TransformGetChild(gameObject(), info.m_boneName);
      }
      if (parent) effect->SetParent(parent, false);
    }
    engine::Vector3 position;
    if (!info.m_position.empty()) {
      auto p = QVUtils::ParseVector3(info.m_position);
      position = {p[0], p[1], p[2]};
      engine::Vector3 offset = QVBulletManager::GetBulletOffset(ModleName(), info.m_positionList);
      // A model-specific offset replaces the configured position instead of adding to it; an
      // offset of zero counts as none.
      if (!(offset == engine::Vector3{})) position = offset;
      // Mirrors the position for the enemy side, after the offset was chosen, so an x of 1.5
      // becomes -1.5 from either source.
      if (m_eCamp == CampType::E_ENEMY) position.x = -position.x;
    }
    effect->transform().localPosition = position;
    if (!info.m_useDefaultRotate) {
      effect->transform().SetRotation(engine::Quaternion::identity());
      effect->transform().localRotation = engine::Quaternion::identity();
    }
    effect->transform().localScale = engine::Vector3::one();
    effect->SetActive(false);

    QVEffectProperty property;
    property.m_isPreActions = info.m_isPreEffect;
    property.m_instance = effect;
    property.m_effectName = info.m_path;
    property.m_belongSkillId = info.m_belongSkillId;
    // Read after the rotation was settled above, so it holds the prefab's own angles or zero,
    // depending on m_useDefaultRotate.
    property.m_defaultRotation = effect->transform().localEulerAngles();
    m_activeSkillEffectList.push_back(std::move(property));
  }
}

// Unlike the skill effects, these are left active from the start. A model without an entry gets
// none.
void QVCharacterEntity::CreateDefaultEffects(const std::string& modelName) {
  const auto* info = QVAvatarMgr::SharedInstance()->GetAvatarEffectInfo(modelName);
  if (!info) return;
  for (const auto& entry : info->m_infoList) {
    engine::GameObject* effect = ResourceMgr::CreateEffectByAb(entry.m_effectName);
    if (!effect) continue;
    if (engine::GameObject* bone = QVModelUtils::TransformGetChild(m_avatar.Get(), entry.m_boneName))
      effect->SetParent(bone, false);
    // Set after the parent, so the values are relative to the bone; before it they would refer to
    // no bone at all.
    effect->transform().localPosition = {};
    effect->transform().localScale = engine::Vector3::one();
    effect->transform().localRotation = engine::Quaternion::identity();
    m_defaultEffectList.emplace_back(effect);
  }
}

void QVCharacterEntity::ResetEmoji() { SetEmoji(FindExpceptionDebuffer() ? kEmojiSad : 0); }

// ---- on the field ----

void QVCharacterEntity::OnEnable() {
  // Cleared on entering as well as on leaving, so nothing from an earlier stay on the field
  // carries over.
  m_isCharacteristicTraced = false;
  m_isPowerTrick = false;
  using events::Messenger;
  // Turn steps run in the order the turn reactions keep (qv_turn_reactions.h).
  QVTurnBoundaries::Enrol<&QVCharacterEntity::TurnStart, &QVCharacterEntity::TurnEnd>(this);
  // Each listener added here needs its matching removal in OnDisable; otherwise events would still
  // reach a combatant that is off the field.
  Messenger::AddListener(QVMacro::WEATHER_CHANGE, this, &QVCharacterEntity::WeatherChangeProc);
  Messenger::AddListener(QVMacro::BATTLE_REMOVE_BUFFER_IN_BATTLING, this, &QVCharacterEntity::RemoveBufferByEvent);
  Messenger::AddListener(QVMacro::E_BATTLE_DOWN_OR_DEAD, this, &QVCharacterEntity::SomeOneDownOrDead);
}

void QVCharacterEntity::OnDisable() {
  m_ghostDetection = false;
  m_isAssuranceEffective = false;
  m_isCharacteristicTraced = false;
  m_isPowerTrick = false;
  m_isTransform = false;
  using events::Messenger;
  QVTurnReactions::Withdraw(this);
  Messenger::RemoveListener(QVMacro::WEATHER_CHANGE, this, &QVCharacterEntity::WeatherChangeProc);
  Messenger::RemoveListener(QVMacro::BATTLE_REMOVE_BUFFER_IN_BATTLING, this, &QVCharacterEntity::RemoveBufferByEvent);
  Messenger::RemoveListener(QVMacro::E_BATTLE_DOWN_OR_DEAD, this, &QVCharacterEntity::SomeOneDownOrDead);

  // Read before ResetCharacteristicId below, which would otherwise take away the ability that
  // picks the weather group.
  int32_t ability = m_currCharacteristicId.Get();
  for (const WeatherAbilityGroup& group : kWeatherGroups) {
    if (std::find(group.abilities.begin(), group.abilities.end(), ability) == group.abilities.end()) continue;
    QVBattleDataMgr* store = QVBattleDataMgr::SharedInstance();
    bool another = false;
    // Passing this combatant along keeps its own ability from counting as another holder.
    for (int32_t a : group.abilities) another = another || store->IsCurrExistCharacteristic(a, this);
    if (!another) WeatherMgr::RemoveSpecialWeather(group.weather);
  }
  ResetCharacteristicId();
  // Sent last: this combatant no longer listens, so it does not receive its own message, and the
  // others see its ability already reset.
  events::Messenger::Broadcast<QVCharacterEntity*>(QVMacro::E_BATTLE_DOWN_OR_DEAD, this);
}

// ---- status effects ----

void QVCharacterEntity::RemoveBufferOfType(int32_t type) {
  // A dead combatant keeps its list as it is, and no message is sent.
  if (m_battleState == QVEntityBattleState::E_DEAD) return;
  // Takes the first effect of the type only; if there were two, the second would stay.
  auto it = std::find_if(m_buffList.begin(), m_buffList.end(),
                         [&](const auto& b) { return b && b->GetBuffType() == type; });
  // Mostly there is none: the removal stays out of line.
  if (it == m_buffList.end()) return;
  [this, type, it] [[gnu::noinline]] () {
    QVCharacterBuffer* buffer = it->get();
    // Announced while the effect is still in the list, so listeners can still look it up.
    events::Messenger::Broadcast<QVCharacterEntity*, int32_t>(QVMacro::CST_BATTLE_CLEAR_SPE_EXC_DEBUFF, this, type);
    buffer->RemoveBuffEffects();
    // The text is put together only when tracing is on, since building it costs several string
    // copies.
    if (engine::Debug::TraceEnabled()) {
      std::string log = "frame=" + std::to_string(engine::Time::frameCount()) + " RemoveBuffer type=" +
                        std::to_string(type) + " owner=" + m_characterName +
                        (m_playerEntity ? "(" + m_playerEntity->m_playerName + ")" : std::string());
      if (QVCharacterEntity* creator = buffer->m_creator) {
        log += " creator=" + creator->m_characterName +
               (creator->m_playerEntity ? "(" + creator->m_playerEntity->m_playerName + ")" : std::string());
      }
      if (buffer->m_info.m_skillId != 0) log += " skill=" + std::to_string(buffer->m_info.m_skillId);
      engine::Debug::Trace(log);
    }
    // Destroyed at the end of the frame: the effect may be the caller.
    QVCharacterBuffer::Release(m_buffList.Take(it));
  }();
}

// Only the type is passed on, so what is removed is the effect of that type, not necessarily this
// very object. Null does nothing.
void QVCharacterEntity::RemoveBuffer(const QVCharacterBuffer* buffer) {
  if (buffer) RemoveBuffer(buffer->GetBuffType());
}

void QVCharacterEntity::RandomFiveAbilityLv(bool isInc) {
  int32_t r = QVGameUtils::RandomRange(0, 4);
  // Relies on five consecutive ids in each direction: a draw of 2 gives the third type after
  // counting the base as the first. The sign of the value below must agree with the chosen group.
  int32_t type = isInc ? BT::IncreasePhysicalAtkLv + r : BT::DecreasePhysicalAtkLv + r;
  AddBufferDynamic(type, -1, this, 1, isInc ? 1.0f : -1.0f, false, true, 0);
  engine::Debug::Trace("RandomFiveAbilityLv name=" + m_characterName + " type=" + std::to_string(type));
}
