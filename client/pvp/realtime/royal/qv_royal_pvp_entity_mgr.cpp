#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/battle/qv_battle_creature_source.h"
#include "client/battle/qv_battle_entity_manager.h"
#include "client/battle/qv_character_entity.h"
#include "client/battle/qv_field_buffer_mgr.h"
#include "client/battle/qv_game_utils.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/net/protocol_id.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/events/messenger.h"

namespace {

using events::Messenger;
using PoolList = std::vector<std::unique_ptr<QVBattleWavesPool>>;

constexpr std::int32_t kReady = 1;

struct Corner {
  engine::Vector3 position;
  float yaw;
};
// Position index 1 (the own team) to 4.
constexpr Corner kCorners[] = {{{-4, 0, -4}, 225}, {{4, 0, -4}, 135}, {{4, 0, 4}, 45}, {{-4, 0, 4}, 315}};

}  // namespace

void QVRoyalPvpEntityMgr::RegisterKind() {
  engine::ComponentRegistry::Register<QVRoyalPvpEntityMgr>("QVRoyalPvpEntityMgr");
}

void QVRoyalPvpEntityMgr::Awake() {
  m_model = QVBattleDataMgr::SharedInstance();
  if (!v_characterLayer) {
    if (engine::GameObject* layer = gameObject()->FindChild(kCharacterLayerName)) v_characterLayer = layer;
  }
  Messenger::AddListener(QVMacro::E_REAL_PVP_READY_TO_PLAY_10012, this,
                         &QVRoyalPvpEntityMgr::E_REAL_PVP_READY_TO_PLAY_10012);
  QVRoyalNetMgr* net = QVRoyalNetMgr::Instance();
  if (!net) {
    // Without a lobby nobody dispatches the battle's messages; make one so
    // the rounds still arrive, and still tell the server this client is ready.
    engine::Debug::LogError("QVRoyalPvpEntityMgr: no dispatcher at battle start; one is made on the battle root");
    net = gameObject()->AddComponent<QVRoyalNetMgr>();
  }
  net->F_SendTcpMsg(static_cast<std::int32_t>(QVNetworkProtocol::ProtocolId::E_REAL_PVP_READY_TO_PLAY_10012), kReady);
  QVSoundMgr::PlayBgMsc("battle_bg", true);
  // The launcher has stored the teams before the scene opened; the sides
  // exist before the ready reply can arrive.
  F_BattleInit();
}

void QVRoyalPvpEntityMgr::OnDestroy() {
  Messenger::Broadcast<>(QVMacro::CST_CLEAR_AUDIO_AB);
  if (m_model) m_model->ReleaseAllEntities();
  Messenger::RemoveListener(QVMacro::E_REAL_PVP_READY_TO_PLAY_10012, this,
                            &QVRoyalPvpEntityMgr::E_REAL_PVP_READY_TO_PLAY_10012);
}

void QVRoyalPvpEntityMgr::F_BattleInit() {
  if (m_isInited) return;
  m_isInited = true;
  CreateAllWave();
  QVFieldBufferMgr::Instance()->Init();
}

void QVRoyalPvpEntityMgr::CreateAllWave() {
  if (!m_model->m_currInstanceInfo) {
    engine::Debug::LogError("QVRoyalPvpEntityMgr: no battle description; no sides built");
    return;
  }
  const auto& teams = m_model->m_currInstanceInfo->m_allPlayerList;
  for (size_t t = 0; t < teams.size(); ++t) {
    for (const protocol::PVPPlayer& player : teams[t].players) {
      const std::string name = player.name.value_or(std::string());
      std::vector<QVBattleWaveInfo> waves = CreateWave(player.defCards, name);
      CreateWavePool(waves, t == 0 ? CampType::E_PLAYER : CampType::E_ENEMY, player.battleIndex,
                     static_cast<std::int32_t>(t) + 1, name);
    }
  }
}

std::vector<QVBattleWaveInfo> QVRoyalPvpEntityMgr::CreateWave(const std::vector<protocol::Card>& cards,
                                                              const std::string& playerName) {
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const QVBattleDataMgr& model = *QVBattleDataMgr::SharedInstance();
  const std::int32_t standPos = model.m_currInstanceInfo ? model.m_currInstanceInfo->m_playerStandPos : 1;
  std::vector<QVBattleWaveInfo> waves;
  for (size_t i = 0; i < cards.size(); ++i) {
    const protocol::Card& card = cards[i];
    const LocalDataProto::QVLocalCharacterInfo* species = source.GetLocalCharacter(card.cardId);
    if (!species) {
      // Every client lacks the same row, so every client skips the same card.
      engine::Debug::LogError(fmt::format("QVRoyalPvpEntityMgr: species {} of card {} not found; card skipped",
                                          card.cardId, card.id));
      continue;
    }
    QVBattleWaveInfo wave;
    wave.m_id = wave.m_index = static_cast<std::int32_t>(i);
    wave.v_PlayerName = playerName;
    QVBattleWaveInfo::Property property = QVBattleWaveInfo::Property::CreateFromMem(*species, false);
    property.m_cardInfo = card;
    property.m_prefabName = property.m_iconName = species->m_modelName;
    property.m_standPos = standPos;
    property.SetAbilityInfo(card, *species);
    wave.m_characterList.push_back(std::move(property));
    waves.push_back(std::move(wave));
  }
  return waves;
}

QVBattlePlayerEntity* QVRoyalPvpEntityMgr::CreateWavePool(std::vector<QVBattleWaveInfo>& waveInfoList,
                                                          CampType campType, std::int32_t battleIndex,
                                                          std::int32_t posIndex, const std::string& playerName) {
  engine::GameObject* layer = v_characterLayer ? v_characterLayer.Get() : gameObject();
  QVBattlePlayerEntity* side = QVBattlePlayerEntity::Create(
      campType, battleIndex, layer, fmt::format("{}_{}_{}", playerName, battleIndex, posIndex), posIndex);
  if (!side) return nullptr;
  side->m_playerName = playerName;
  m_model->AddAndSortPlayerEntity(side);
  if (campType == CampType::E_PLAYER) {
    m_selfPlayerEntity = side;
    m_model->F_SetSelfPos(posIndex);
  }
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const Corner* corner = posIndex >= 1 && posIndex <= 4 ? &kCorners[posIndex - 1] : nullptr;
  std::int32_t w = 0;
  for (QVBattleWaveInfo& wave : waveInfoList) {
    QVBattleWavesPool* pool = side->AddWavePool();
    for (const QVBattleWaveInfo::Property& property : wave.m_characterList) {
      const LocalDataProto::QVLocalCharacterInfo* species =
          property.m_cardInfo ? source.GetLocalCharacter(property.m_cardInfo->cardId) : nullptr;
      QVCharacterEntity* creature =
          m_model->CreateCharacter(property.m_standPos, property.m_prefabName, property.m_profile.m_scriptName,
                                   campType, layer, species ? species->m_isFlash : 0, posIndex);
      if (!creature) {
        engine::Debug::LogError("QVRoyalPvpEntityMgr: creature could not be made: " + property.m_prefabName);
        continue;
      }
      if (corner) {
        creature->transform().localPosition = corner->position;
        if (creature->m_avatar) creature->m_avatar->transform().SetLocalEulerAngles({0, corner->yaw, 0});
        creature->SetDefaultAvatarRotationY(corner->yaw);
      }
      creature->m_prepareCombatPos = creature->transform().localPosition;
      creature->m_iconName = property.m_iconName;
      creature->m_standPos = property.m_standPos;
      creature->m_effectInfoList = property.m_profile.m_effectInfoList;
      creature->SetPlayerEntity(side);
      creature->m_mastersName = wave.v_PlayerName;
      creature->SetProperty(property, campType);
      if (creature->GetCurrHp() == 0) pool->m_state = QVBattleWavesPool::State::E_ALL_DEAD;
      pool->m_characterList.push_back(creature);
    }
    pool->m_index = w++;
  }
  PoolList& pools = side->GetWavesPoolList();
  QVCharacterEntity* first = !pools.empty() && !pools.front()->m_characterList.empty()
                                 ? pools.front()->m_characterList.front()
                                 : nullptr;
  side->SetBattleCmdInfo(QVBattleActionType::ENTER_SCENE, 0, nullptr, first);
  Messenger::Broadcast<PoolList*, std::int32_t>(QVMacro::CST_BATTLE_INIT_VX_LIST, &pools, posIndex);
  return side;
}

void QVRoyalPvpEntityMgr::E_REAL_PVP_READY_TO_PLAY_10012(const protocol::PVPReadySC&) { DoPrepareProc(); }

void QVRoyalPvpEntityMgr::DoPrepareProc() {
  const std::int64_t state = QVGameUtils::F_GetRandomSeed();
  const int seed = EngineSeedOf(state);
  engine::Random::InitState(seed);
  engine::Debug::Log(fmt::format("QVRoyalPvpEntityMgr: generator state {} seeds the engine random with {}", state, seed));
  engine::Time::set_timeScale(kTimeScale);
  ControlInit();
  m_entrance = StartCoroutine(StartRound());
}

void QVRoyalPvpEntityMgr::ControlInit() {
  m_model->m_isEscapeBattle = false;
  m_model->m_battleIsWin = false;
  if (QVAvatarMgr* avatars = QVAvatarMgr::SharedInstance()) avatars->ClearAvatarABList();
}

std::optional<protocol::PVPPlayer> QVRoyalPvpEntityMgr::GetPlayer(std::int32_t battleIndex) const {
  std::optional<protocol::PVPPlayer> found;
  if (!m_model->m_currInstanceInfo) return found;
  for (const protocol::PVPTeam& team : m_model->m_currInstanceInfo->m_allPlayerList)
    for (const protocol::PVPPlayer& player : team.players)
      if (player.battleIndex == battleIndex) found = player;
  return found;
}

std::vector<QVBattlePlayerEntity*> QVRoyalPvpEntityMgr::GetEnterScenePlayerList(QVBattleActionType type) const {
  std::vector<QVBattlePlayerEntity*> sides;
  for (QVBattlePlayerEntity* side : m_model->GetPlayerEntityList())
    if (side && side->m_battleActionType == type) sides.push_back(side);
  return sides;
}

void QVRoyalPvpEntityMgr::ShowWaveEntity(QVBattleWavesPool* pool) {
  if (!pool) return;
  pool->m_state = QVBattleWavesPool::State::E_IN_BATTLE;
  for (QVCharacterEntity* creature : pool->m_characterList) {
    creature->DoAppear();
    QVBattlePlayerEntity* side = creature->GetPlayerEntity();
    if (!side) continue;
    const auto& onField = side->GetCurrEntityList();
    if (std::find(onField.begin(), onField.end(), creature) == onField.end()) side->AddEntity(creature);
  }
}

engine::Routine QVRoyalPvpEntityMgr::StartRound() {
  for (QVBattlePlayerEntity* side : GetEnterScenePlayerList(QVBattleActionType::ENTER_SCENE)) {
    if (!side->SetCurrWavePool(side->m_changeCharacterEntity)) continue;
    ShowWaveEntity(side->GetCurrWavePool());
    side->m_battleActionType = QVBattleActionType::DO_NOTHING;
    co_await engine::WaitForSeconds(kEntranceSeconds);
  }
  OpenPanel();
}

void QVRoyalPvpEntityMgr::OpenPanel() {
  if (!m_selfPlayerEntity || m_selfPlayerEntity->GetCurrEntityList().empty()) {
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, true);
    return;
  }
  QVCharacterEntity* creature = m_selfPlayerEntity->GetCurrEntityList().front();
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, creature);
  const std::int64_t cardId = creature->m_cardInfo ? creature->m_cardInfo->id : 0;
  Messenger::Broadcast<std::int64_t, std::int32_t>(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, cardId,
                                                   QVBattleEntityManager::kVxSlotInBattle);
  Messenger::Broadcast<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL);
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
}
