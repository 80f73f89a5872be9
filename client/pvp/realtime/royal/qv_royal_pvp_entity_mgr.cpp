/*
 * Runs the client's part of a royal battle: it builds the sides, plays the rounds the server
 * relays and sends the own side's decisions. Awake registers the listeners, reports readiness and
 * builds the sides; the ready reply then seeds the random generator and starts the first round. A
 * relayed script goes through RoyalInput into the attack queue, and StartRound follows. Messages
 * passed to RunOrHold while that queue plays are held and released in order of arrival. A chosen
 * target or a timeout ends in OnOperationRoundOver, which sends the decision. Sides and attack
 * queue live in the shared battle data.
 */
#include "client/pvp/realtime/royal/qv_royal_pvp_entity_mgr.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/battle/state/qv_battle_creature_source.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/flow/qv_battle_input.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle/state/qv_field_buffer_mgr.h"
#include "client/battle/state/qv_game_utils.h"
#include "client/battle/flow/qv_relayed_action_check.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/battle/state/qv_skill_info.h"
#include "client/battle_ui/qv_battle_camera.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/net/protocol_id.h"
#include "client/pvp/realtime/royal/qv_royal_net_mgr.h"
#include "client/pvp/realtime/royal/qv_ui_royal_rank.h"
#include "client/pvp/realtime/royal/qv_ui_royal_settlement.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using events::Messenger;
using PoolList = std::vector<std::unique_ptr<QVBattleWavesPool>>;

constexpr std::int32_t kReady = 1;

// Place and heading of one position on the field; CreateWavePool gives them to every creature of
// the side standing there.
struct Corner {
  engine::Vector3 position;
  float yaw;
};
// Position index 1 (the own team) to 4.
constexpr Corner kCorners[] = {{{-4, 0, -4}, 225}, {{4, 0, -4}, 135}, {{4, 0, 4}, 45}, {{-4, 0, 4}, 315}};

}  // namespace

// Registers the rank board and the settlement along with the battle itself, so one call makes all
// three kinds known to the registry.
void QVRoyalPvpEntityMgr::RegisterKind() {
  engine::ComponentRegistry::Register<QVRoyalPvpEntityMgr>("QVRoyalPvpEntityMgr");
  QVUIRoyalRank::RegisterKind();
  QVUIRoyalSettlement::RegisterKind();
}

// The order matters: the listeners are in place before the ready message goes out, so its reply
// finds a receiver.
void QVRoyalPvpEntityMgr::Awake() {
  m_model = QVBattleDataMgr::SharedInstance();
  // A layer that is already set is kept. If the lookup by name finds nothing either,
  // CreateWavePool puts the sides under this object instead.
  if (!v_characterLayer) {
    if (engine::GameObject* layer = gameObject()->FindChild(kCharacterLayerName)) v_characterLayer = layer;
  }
  // Each listener added from here on has its counterpart in OnDestroy; a new one needs a line in
  // both places.
  Messenger::AddListener(QVMacro::RTP_OP_TIME_OUT, this, &QVRoyalPvpEntityMgr::OnTimeRoundOver);
  Messenger::AddListener(QVMacro::CST_BATTLE_DO_MANUAL_SKILL, this, &QVRoyalPvpEntityMgr::OnManualSkill);
  Messenger::AddListener(QVMacro::BATTLE_SELECT_TARGET, this, &QVRoyalPvpEntityMgr::OnSelectTarget);
  Messenger::AddListener(QVMacro::E_REAL_PVP_ACTION_LIST_10014, this,
                         &QVRoyalPvpEntityMgr::E_REAL_PVP_ACTION_LIST_10014);
  Messenger::AddListener(QVMacro::E_REAL_PVP_READY_TO_PLAY_10012, this,
                         &QVRoyalPvpEntityMgr::E_REAL_PVP_READY_TO_PLAY_10012);
  Messenger::AddListener(QVMacro::CST_BATTLE_CHANGE_VX, this, &QVRoyalPvpEntityMgr::OnChangeVX);
  Messenger::AddListener(QVMacro::CST_I_AM_DEAD, this, &QVRoyalPvpEntityMgr::OnCharacterDead);
  Messenger::AddListener(QVMacro::E_REAL_PVP_FORCE_CHANGE_VX, this, &QVRoyalPvpEntityMgr::OnForceChangeVX);
  Messenger::AddListener(QVMacro::E_REAL_PVP_BATTLE_RESULT_1905, this,
                         &QVRoyalPvpEntityMgr::E_REAL_PVP_BATTLE_RESULT_1905);
  Messenger::AddListener(QVMacro::E_REAL_PVP_RANKING_10031, this, &QVRoyalPvpEntityMgr::E_REAL_PVP_RANKING_10031);
  Messenger::AddListener(QVMacro::E_REAL_PVP_OFFLINE_10022, this, &QVRoyalPvpEntityMgr::E_REAL_PVP_OFFLINE_10022);
  Messenger::AddListener(QVMacro::CST_BATTLE_CLOSE_SCENE, this, &QVRoyalPvpEntityMgr::OnClockLiveGame);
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

// The messenger was given this object's pointer, so a listener left registered would be called on
// a destroyed object.
void QVRoyalPvpEntityMgr::OnDestroy() {
  Messenger::Broadcast<>(QVMacro::CST_CLEAR_AUDIO_AB);
  if (m_model) m_model->ReleaseAllEntities();
  Messenger::RemoveListener(QVMacro::RTP_OP_TIME_OUT, this, &QVRoyalPvpEntityMgr::OnTimeRoundOver);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_DO_MANUAL_SKILL, this, &QVRoyalPvpEntityMgr::OnManualSkill);
  Messenger::RemoveListener(QVMacro::BATTLE_SELECT_TARGET, this, &QVRoyalPvpEntityMgr::OnSelectTarget);
  Messenger::RemoveListener(QVMacro::E_REAL_PVP_ACTION_LIST_10014, this,
                            &QVRoyalPvpEntityMgr::E_REAL_PVP_ACTION_LIST_10014);
  Messenger::RemoveListener(QVMacro::E_REAL_PVP_READY_TO_PLAY_10012, this,
                            &QVRoyalPvpEntityMgr::E_REAL_PVP_READY_TO_PLAY_10012);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_CHANGE_VX, this, &QVRoyalPvpEntityMgr::OnChangeVX);
  Messenger::RemoveListener(QVMacro::CST_I_AM_DEAD, this, &QVRoyalPvpEntityMgr::OnCharacterDead);
  Messenger::RemoveListener(QVMacro::E_REAL_PVP_FORCE_CHANGE_VX, this, &QVRoyalPvpEntityMgr::OnForceChangeVX);
  Messenger::RemoveListener(QVMacro::E_REAL_PVP_BATTLE_RESULT_1905, this,
                            &QVRoyalPvpEntityMgr::E_REAL_PVP_BATTLE_RESULT_1905);
  Messenger::RemoveListener(QVMacro::E_REAL_PVP_RANKING_10031, this, &QVRoyalPvpEntityMgr::E_REAL_PVP_RANKING_10031);
  Messenger::RemoveListener(QVMacro::E_REAL_PVP_OFFLINE_10022, this, &QVRoyalPvpEntityMgr::E_REAL_PVP_OFFLINE_10022);
  Messenger::RemoveListener(QVMacro::CST_BATTLE_CLOSE_SCENE, this, &QVRoyalPvpEntityMgr::OnClockLiveGame);
}

// Builds the sides once. The flag is set before the work, so a second call returns at once even
// when the first found no battle description.
void QVRoyalPvpEntityMgr::F_BattleInit() {
  if (m_isInited) return;
  m_isInited = true;
  CreateAllWave();
  QVFieldBufferMgr::Instance()->Init();
}

// Makes one side per player. The team's place in the list decides the rest: the first team is
// E_PLAYER at position 1, and the others are E_ENEMY, the third team for example at position 3.
// Players of one team share its position index.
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

// Gives each card a wave of its own holding a single creature, so that CreateWavePool ends up with
// one pool per usable card. An empty card list gives no waves.
std::vector<QVBattleWaveInfo> QVRoyalPvpEntityMgr::CreateWave(const std::vector<protocol::Card>& cards,
                                                              const std::string& playerName) {
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  const QVBattleDataMgr& model = *QVBattleDataMgr::SharedInstance();
  // Without a battle description the stand position falls back to 1.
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
    // The number is the card's place in the list, not the count of waves so far. If the second of
    // three cards is skipped, the waves carry 0 and 2, while the pools made from them later are
    // numbered 0 and 1.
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

// Creates a side, enters it in the battle data, fills one pool per wave and announces the finished
// list. Returns null, with nothing registered, when the side itself cannot be created.
QVBattlePlayerEntity* QVRoyalPvpEntityMgr::CreateWavePool(std::vector<QVBattleWaveInfo>& waveInfoList,
                                                          CampType campType, std::int32_t battleIndex,
                                                          std::int32_t posIndex, const std::string& playerName) {
  engine::GameObject* layer = v_characterLayer ? v_characterLayer.Get() : gameObject();
  QVBattlePlayerEntity* side = QVBattlePlayerEntity::Create(
      campType, battleIndex, layer, fmt::format("{}_{}_{}", playerName, battleIndex, posIndex), posIndex);
  if (!side) return nullptr;
  side->m_playerName = playerName;
  // The rank board is optional; when there is one, it learns which battle index stands at which
  // position.
  if (QVUIRoyalRank* board = QVUIRoyalRank::Instance()) board->F_SetBattlePos(posIndex, battleIndex);
  m_model->AddAndSortPlayerEntity(side);
  // Only the own side is remembered here. The input handlers and OpenPanel work on this pointer
  // and cannot act for the player while it is null.
  if (campType == CampType::E_PLAYER) {
    m_selfPlayerEntity = side;
    m_model->F_SetSelfPos(posIndex);
  }
  const QVBattleCreatureSource& source = QVBattleCreatureSource::Current();
  // Position indexes count from 1 and the table from 0: index 3 reads entry 2, which is (4, 0, 4)
  // with a yaw of 45. Outside 1 to 4 there is no corner, and the creature stays where it was
  // created.
  const Corner* corner = posIndex >= 1 && posIndex <= 4 ? &kCorners[posIndex - 1] : nullptr;
  std::int32_t w = 0;
  for (QVBattleWaveInfo& wave : waveInfoList) {
    // The pool is added before its creatures are made, so a creature that fails leaves an empty
    // pool behind instead of shifting the numbers of the pools after it.
    QVBattleWavesPool* pool = side->AddWavePool();
    for (const QVBattleWaveInfo::Property& property : wave.m_characterList) {
      // A property without card information has no species to look up; the flash argument is then
      // 0.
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
        // The yaw turns the avatar and not the creature's own transform. It is also stored as the
        // default, which must match what is set here.
        if (creature->m_avatar) creature->m_avatar->transform().SetLocalEulerAngles({0, corner->yaw, 0});
        creature->SetDefaultAvatarRotationY(corner->yaw);
      }
      // Copied only after the corner has been applied; taken earlier it would hold the position
      // from creation.
      creature->m_prepareCombatPos = creature->transform().localPosition;
      creature->m_iconName = property.m_iconName;
      creature->m_standPos = property.m_standPos;
      creature->m_effectInfoList = property.m_profile.m_effectInfoList;
      creature->SetPlayerEntity(side);
      creature->m_mastersName = wave.v_PlayerName;
      creature->SetProperty(property, campType);
      // The hit points are read after SetProperty, which hands the creature its values. A creature
      // that enters with 0 marks its pool as dead from the start.
      if (creature->GetCurrHp() == 0) pool->m_state = QVBattleWavesPool::State::E_ALL_DEAD;
      pool->m_characterList.push_back(creature);
    }
    pool->m_index = w++;
  }
  // Both checks are needed: the side may have no pools, and the first pool may be empty because
  // its creature could not be made. The side then enters with a null creature.
  PoolList& pools = side->GetWavesPoolList();
  QVCharacterEntity* first = !pools.empty() && !pools.front()->m_characterList.empty()
                                 ? pools.front()->m_characterList.front()
                                 : nullptr;
  side->SetBattleCmdInfo(QVBattleActionType::ENTER_SCENE, 0, nullptr, first);
  // The message carries a pointer to the side's own list, not a copy, so it goes out after all the
  // pools are filled.
  Messenger::Broadcast<PoolList*, std::int32_t>(QVMacro::CST_BATTLE_INIT_VX_LIST, &pools, posIndex);
  return side;
}

// The reply's content is not used; its arrival alone starts the battle.
void QVRoyalPvpEntityMgr::E_REAL_PVP_READY_TO_PLAY_10012(const protocol::PVPReadySC&) { DoPrepareProc(); }

// The engine's generator is seeded before StartRound, so whatever the round draws from it follows
// from this seed. The trace records both the state and the seed derived from it, which helps when
// two runs have to be compared.
void QVRoyalPvpEntityMgr::DoPrepareProc() {
  const std::int64_t state = QVGameUtils::F_GetRandomSeed();
  const int seed = EngineSeedOf(state);
  engine::Random::InitState(seed);
  engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: generator state {} seeds the engine random with {}", state, seed));
  engine::Time::set_timeScale(kTimeScale);
  ControlInit();
  StartRound();
}

void QVRoyalPvpEntityMgr::ControlInit() {
  m_model->m_isEscapeBattle = false;
  m_model->m_battleIsWin = false;
  if (QVAvatarMgr* avatars = QVAvatarMgr::SharedInstance()) avatars->ClearAvatarABList();
}

// The active creature is the first one on the side's field list. A null side and an empty field
// both give null, so callers can pass the result of a lookup without checking it first.
QVCharacterEntity* QVRoyalPvpEntityMgr::ActiveOf(const QVBattlePlayerEntity* side) {
  return side && !side->GetCurrEntityList().empty() ? side->GetCurrEntityList().front() : nullptr;
}

// The script is captured by value because it may run in a later frame, when the reference passed
// in need not be valid any more.
void QVRoyalPvpEntityMgr::E_REAL_PVP_ACTION_LIST_10014(const protocol::PVPRoundActionsSC& script) {
  RunOrHold("the round's script", [this, script] { PlayScript(script); });
}

// Runs a message at once when no queue is playing, otherwise stores it. `what` only names the
// message in the trace. A stored message must own all it uses, since it runs after the caller has
// returned.
void QVRoyalPvpEntityMgr::RunOrHold(const char* what, std::function<void()> message) {
  if (!m_queuePlaying) {
    message();
    return;
  }
  engine::Debug::Trace(fmt::format("QVRoyalPvpEntityMgr: {} arrived while the attack queue plays; it waits for the queue's end",
                                 what));
  m_heldMessages.push_back(std::move(message));
}

// Marks the end of the queue's play and lets held messages through. The flag has to be cleared
// first, because ReleaseHeld stops as soon as it sees it set.
void QVRoyalPvpEntityMgr::PhaseWaits() {
  m_queuePlaying = false;
  // Played from the next frame: the routine that reached this point may be
  // the one a script stops.
  if (!m_heldMessages.empty()) StartCoroutine(kReleaseHeld, ReleaseHeld());
}

// Plays held messages in the order they came. The flag is tested again before each one: if the
// first of two held messages sets the queue playing, the second stays stored until the next
// PhaseWaits.
engine::Routine QVRoyalPvpEntityMgr::ReleaseHeld() {
  co_await engine::NextFrame();
  while (!m_queuePlaying && !m_heldMessages.empty()) {
    // Moved out and removed before it is called, because the message may itself add to the list or
    // start the queue.
    std::function<void()> message = std::move(m_heldMessages.front());
    m_heldMessages.pop_front();
    message();
  }
}

// The royal battle's part of the battle's input: the acting creature is the
// side's active one (or its last actor), a relayed action goes into the
// attack queue, an own decision goes to the dispatcher.
class QVRoyalPvpEntityMgr::RoyalInput final : public QVBattleInputHost {
 public:
  // Plays a script's actions.
  RoyalInput(QVRoyalPvpEntityMgr& battle, const std::vector<std::int32_t>& offLineList)
      : m_battle(battle), m_offLineList(offLineList), m_roundKills(NoKills()) {}
  // Sends own decisions as `sentType` with the round's faintings.
  RoyalInput(QVRoyalPvpEntityMgr& battle, QVBattleActionType sentType,
             const std::vector<protocol::PVPRoundKilled>& roundKills)
      : m_battle(battle), m_offLineList(NoSeats()), m_sentType(sentType), m_roundKills(roundKills) {}

  // Falls back on the last actor when the field is empty, so an action can still be assigned to a
  // creature that has left it.
  QVCharacterEntity* ActingCreature(QVBattlePlayerEntity* side) const override {
    QVCharacterEntity* active = ActiveOf(side);
    return active ? active : side->m_currCharacterEntity.Get();
  }
  // Has no fallback, unlike ActingCreature: an empty field gives null.
  QVCharacterEntity* CreatureOnField(QVBattlePlayerEntity* side) const override { return ActiveOf(side); }
  // A new action of the side forgets the creature its last one brought in.
  void Opened(QVBattlePlayerEntity* side, const QVBattleDecision&) override { side->m_changeCharacterEntity = nullptr; }
  // Hands each kind of action to its Script method. ENTER_SCENE only sets the side's command and
  // adds nothing to the attack queue; kinds not listed have no effect.
  void Record(QVBattlePlayerEntity* side, const QVBattleDecision& action, QVCharacterEntity* actor,
              QVCharacterEntity* incoming) override {
    switch (static_cast<QVBattleActionType>(action.actionType)) {
      case QVBattleActionType::USE_SKILL:
        m_battle.ScriptUseSkill(side, action, actor);
        break;
      case QVBattleActionType::CHANGE_VX:
        m_battle.ScriptChangeVX(side, action, incoming);
        break;
      case QVBattleActionType::TURN_END:
        m_battle.ScriptTurnEnd(side, action, incoming, m_offLineList);
        break;
      case QVBattleActionType::ENTER_SCENE:
        side->SetBattleCmdInfo(QVBattleActionType::ENTER_SCENE, 0, nullptr, ActiveOf(side));
        break;
      default:
        break;
    }
  }
  // The decision passed in is not read. What goes out is the type and the faintings given to the
  // constructor, with the side itself as the source of the rest.
  void Send(QVBattlePlayerEntity* side, const QVBattleDecision&) override {
    if (QVRoyalNetMgr* net = QVRoyalNetMgr::Instance())
      net->F_SendActionReq(side, m_sentType, m_roundKills);
    else
      engine::Debug::LogError("QVRoyalPvpEntityMgr: no dispatcher; the decision is not sent");
  }

 private:
  // The constructor that plays scripts has no faintings to bind its reference to; a static empty
  // list outlives every instance. NoSeats does the same for the sending constructor.
  static const std::vector<protocol::PVPRoundKilled>& NoKills() {
    static const std::vector<protocol::PVPRoundKilled> none;
    return none;
  }
  static const std::vector<std::int32_t>& NoSeats() {
    static const std::vector<std::int32_t> none;
    return none;
  }
  QVRoyalPvpEntityMgr& m_battle;
  // This list and the faintings below are references to the caller's data, so an instance must not
  // outlive the call that made it. PlayScript and SendDecision both keep it on the stack.
  const std::vector<std::int32_t>& m_offLineList;
  QVBattleActionType m_sentType = QVBattleActionType::NONE;
  const std::vector<protocol::PVPRoundKilled>& m_roundKills;
};

// Starts from an empty attack queue and cleared flags, lets each action add to the queue, then
// starts the round. The flags must be reset before the loop because ScriptTurnEnd sets them during
// it.
void QVRoyalPvpEntityMgr::PlayScript(const protocol::PVPRoundActionsSC& script) {
  m_model->ClearAttackerQueue();
  m_isRoundOverChangeEntity = false;
  m_offlineHandled = false;
  RoyalInput input(*this, script.indexes);
  // Each in message order: a departure earlier in the script removes its side.
  for (const protocol::PVPAction& action : script.actions)
    QVBattleInput::ApplyDecision(QVBattleInput::Decision(QVDecisionSource::kRelayed, action.actionBattleIndex,
                                                         action.type, action.skillId, action.cardId,
                                                         action.targetBattleIndexes),
                                 input);
  m_isRoundTimeOut = true;
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, false);
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, false);
  StartRound();
}

// Sends the side's decision through the same input path that relayed actions take, so it ends in
// RoyalInput::Send. `pType` travels in the input object, apart from the type given to the
// decision.
void QVRoyalPvpEntityMgr::SendDecision(QVBattlePlayerEntity* side, QVBattleActionType pType,
                                       const std::vector<protocol::PVPRoundKilled>& roundKills) {
  if (!side) {
    engine::Debug::LogError("QVRoyalPvpEntityMgr: a decision without a side is not sent");
    return;
  }
  // The value -1 stands for no type of its own. T::NONE and T::DO_NOTHING both give -1 here, and
  // only TURN_END passes its own number.
  RoyalInput input(*this, pType, roundKills);
  // What goes on the wire: a turn end as such, anything else as the side's command.
  const std::int32_t type = pType == QVBattleActionType::TURN_END ? static_cast<std::int32_t>(pType) : -1;
  QVBattleInput::ApplyDecision(QVBattleInput::OwnDecision(*side, type), input);
}

// Translates the target seats into the creatures now on the field, sets them as targets and queues
// the side. An empty target seat is logged and dropped, and the skill still goes ahead with the
// remaining ones, even if none are left.
void QVRoyalPvpEntityMgr::ScriptUseSkill(QVBattlePlayerEntity* side, const QVBattleDecision& action,
                                         QVCharacterEntity* actor) {
  if (!actor) {
    engine::Debug::LogWarning(fmt::format("QVRoyalPvpEntityMgr: seat {} has no creature to use a skill; skipped",
                                          side->GetBattleIndex()));
    return;
  }
  QVCharacterEntity::EntityList targets;
  for (std::int32_t index : action.targetSeats) {
    QVCharacterEntity* target = ActiveOf(m_model->F_GetPlayerByBattleIndex(index));
    if (!target) {
      engine::Debug::LogError(fmt::format("QVRoyalPvpEntityMgr: target seat {} has no creature on the field; skipped",
                                          index));
      continue;
    }
    targets.push_back(target);
  }
  if (ActiveOf(side)) ActiveOf(side)->SetTargetList(targets);
  side->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, action.skillId, actor, nullptr);
  // Skill -1 is a creature that had nothing to use: a skip as well.
  actor->SetSkipThisTurn(action.skillId == QVRelayedActionCheck::kSkipTurn ||
                         action.skillId == QVRelayedActionCheck::kAutoOrSwitchInTurn);
  m_model->F_AddAttackQueueByPlayer(side);
}

// Queues a switch from the active creature to `incoming`. The active one may be null when the
// field is empty; a missing `incoming` leaves both the command and the queue as they were.
void QVRoyalPvpEntityMgr::ScriptChangeVX(QVBattlePlayerEntity* side, const QVBattleDecision& action,
                                         QVCharacterEntity* incoming) {
  if (!incoming) {
    engine::Debug::LogError(fmt::format("QVRoyalPvpEntityMgr: seat {} cannot switch in card {}; skipped",
                                        side->GetBattleIndex(), action.cardId));
    return;
  }
  side->SetBattleCmdInfo(QVBattleActionType::CHANGE_VX, 0, ActiveOf(side), incoming);
  m_model->F_AddAttackQueueByPlayer(side);
}

// A turn end can carry a replacement, recognised by a card id above 0. It is queued like an
// ordinary switch, with the flag marking that it belongs to the end of the round.
void QVRoyalPvpEntityMgr::ScriptTurnEnd(QVBattlePlayerEntity* side, const QVBattleDecision& action,
                                        QVCharacterEntity* incoming, const std::vector<std::int32_t>& offLineList) {
  if (action.cardId > 0) {
    m_isRoundOverChangeEntity = true;
    ScriptChangeVX(side, action, incoming);
  }
  // The departures belong to the whole script, not to one action. With three turn ends and seat 4
  // in the list, the first calls OffLinePlayer(4) and the other two return here.
  if (m_offlineHandled) return;
  m_offlineHandled = true;
  for (std::int32_t index : offLineList) OffLinePlayer(index);
}

// Looks in the battle description, not among the sides, and returns a copy; changing it does not
// alter the stored player. The result is empty when no player has that index or there is no
// description.
std::optional<protocol::PVPPlayer> QVRoyalPvpEntityMgr::GetPlayer(std::int32_t battleIndex) const {
  std::optional<protocol::PVPPlayer> found;
  if (!m_model->m_currInstanceInfo) return found;
  for (const protocol::PVPTeam& team : m_model->m_currInstanceInfo->m_allPlayerList)
    for (const protocol::PVPPlayer& player : team.players)
      if (player.battleIndex == battleIndex) found = player;
  return found;
}

// Collects the sides whose current command is of the given type, in the order in which the battle
// data lists them. Despite the name, any type can be asked for.
std::vector<QVBattlePlayerEntity*> QVRoyalPvpEntityMgr::GetEnterScenePlayerList(QVBattleActionType type) const {
  std::vector<QVBattlePlayerEntity*> sides;
  for (QVBattlePlayerEntity* side : m_model->GetPlayerEntityList())
    if (side && side->m_battleActionType == type) sides.push_back(side);
  return sides;
}

// Puts a pool's creatures into battle: the pool changes state, each creature appears, and its side
// lists it as on the field. ActiveOf finds a creature only after that last step.
void QVRoyalPvpEntityMgr::ShowWaveEntity(QVBattleWavesPool* pool) {
  if (!pool) return;
  pool->m_state = QVBattleWavesPool::State::E_IN_BATTLE;
  for (QVCharacterEntity* creature : pool->m_characterList) {
    creature->DoAppear();
    QVBattlePlayerEntity* side = creature->GetPlayerEntity();
    if (!side) continue;
    const auto& onField = side->GetCurrEntityList();
    // A creature already on the field is not added again, so showing the same pool twice leaves no
    // duplicate entry.
    if (std::find(onField.begin(), onField.end(), creature) == onField.end()) side->AddEntity(creature);
  }
}

// ---- the decision ----

std::int32_t QVRoyalPvpEntityMgr::TargetTypeOf(const QVCharacterEntity& creature) const {
  // Without a current skill the result is 0, which matches no case in SetGroupSkillTarget and so
  // selects no targets.
  const auto& skill = creature.GetCurrUseSkillInfo();
  if (!skill) return 0;
  return creature.GetCurrUseSkillTargetType(QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(skill->m_id));
}

// Remembers whose skill is waiting for a target; OnSelectTarget does nothing until this has been
// set. The message without a creature goes first, so that the one showing `entity` has the last
// word.
void QVRoyalPvpEntityMgr::OnManualSkill(QVCharacterEntity* entity) {
  m_CurrentUseSkillEntity = entity;
  Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::BATTLE_SELECT_TARGET_VISIBLE, nullptr, false);
  Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::BATTLE_SELECT_TARGET_VISIBLE, entity, true);
}

// Turns the player's pick into a target list and closes the operation. Once an operation has been
// given, further picks are ignored, so a second touch cannot send a second decision.
void QVRoyalPvpEntityMgr::OnSelectTarget(QVCharacterEntity* entity) {
  if (!m_CurrentUseSkillEntity || !m_selfPlayerEntity || m_isHaveOperation) return;
  const std::int32_t type = TargetTypeOf(*m_CurrentUseSkillEntity);
  // Types 1 and 6 use the creature that was picked. For 2 to 5 the type alone decides the targets,
  // and the pick merely confirms the skill.
  if (type == 1 || type == 6) {
    if (QVCharacterEntity* own = ActiveOf(m_selfPlayerEntity); own && entity)
      own->SetTargetList(QVCharacterEntity::EntityList{entity});
  } else if (type >= 2 && type <= 5) {
    SetGroupSkillTarget(m_selfPlayerEntity, type);
  }
  OnOperationRoundOver(m_selfPlayerEntity, false);
}

// Answers for a player who let the time run out. If a decision has already been given there is
// nothing to do.
void QVRoyalPvpEntityMgr::OnTimeRoundOver() {
  if (m_isHaveOperation || !m_selfPlayerEntity) return;
  if (m_changeWinOpen) {
    // Closing the switch window answers through its cancel: the automatic
    // replacement ends the operation.
    m_changeWinOpen = false;
    ChangeVXQueryCancel(nullptr);
    return;
  }
  OnOperationRoundOver(m_selfPlayerEntity, false);
}

// The common end of an operation: it closes the input, fills in a missing skill or target, and
// sends the decision. `isChangeCharacter` matters only at the end of a round, when the side's
// previous command was a turn end.
void QVRoyalPvpEntityMgr::OnOperationRoundOver(QVBattlePlayerEntity* side, bool isChangeCharacter) {
  if (!side) return;
  // Set before anything else happens, so that a timeout or another pick arriving from here on is
  // turned away.
  m_isHaveOperation = true;
  Messenger::Broadcast<>(QVMacro::CST_BATTLE_HIDE_SKILL_PANEL);
  SkillSelectEffectMgr::F_SetLastSelectVisible(false);
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, false);
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, true);
  Messenger::Broadcast<QVCharacterEntity*, bool>(QVMacro::BATTLE_SELECT_TARGET_VISIBLE, nullptr, false);
  using T = QVBattleActionType;
  const T type = side->m_battleActionType;
  const QVCharacterEntity* active = ActiveOf(side);
  // Only commands that may still need a skill or targets are completed automatically. A switch
  // keeps its command even though its target list is empty.
  if ((type == T::NONE || type == T::USE_SKILL || type == T::DO_NOTHING) && active &&
      active->F_GetTargetListCount() == 0)
    AutoUseSkill(side);
  // Tested before the round-over flag is cleared, so that flag survives when nothing could be
  // sent.
  if (!QVRoyalNetMgr::Instance()) {
    engine::Debug::LogError("QVRoyalPvpEntityMgr: no dispatcher; the decision is not sent");
    return;
  }
  // At a round's end the faintings go along. If the previous command was not a turn end, TURN_END
  // is sent. If it was, a side that did not switch sends DO_NOTHING, and one that did sends its
  // own command. Clearing the flag puts the next decision back on the ordinary path.
  if (m_isRoundOver) {
    m_isRoundOver = false;
    if (side->m_preBattleActionType != T::TURN_END) {
      SendDecision(side, T::TURN_END, m_roundKilleds);
    } else if (!isChangeCharacter) {
      side->m_battleActionType = T::DO_NOTHING;
      SendDecision(side, T::DO_NOTHING, m_roundKilleds);
    } else {
      SendDecision(side, T::NONE, m_roundKilleds);
    }
    return;
  }
  // Within a round no faintings are reported; the temporary empty list lives until the call has
  // returned.
  SendDecision(side, T::NONE, {});
}

// Fills the active creature's target list by target type. Seen from the own side, with one player
// per team and four sides on the field, type 3 gives three targets, type 4 one and type 5 four. An
// unknown type leaves the list empty.
void QVRoyalPvpEntityMgr::SetGroupSkillTarget(QVBattlePlayerEntity* side, std::int32_t type) {
  QVCharacterEntity* self = ActiveOf(side);
  if (!side || !self) return;
  constexpr int kMaxOpponentDraws = 1000;
  QVCharacterEntity::EntityList targets;
  for (QVBattlePlayerEntity* visited : m_model->GetPlayerEntityList()) {
    QVCharacterEntity* active = ActiveOf(visited);
    // A side with an empty field can neither be a target nor start the random choice of types 1
    // and 6.
    if (!active) {
      engine::Debug::LogWarning(fmt::format("QVRoyalPvpEntityMgr: seat {} has no creature on the field",
                                            visited ? visited->GetBattleIndex() : 0));
      continue;
    }
    bool stop = false;
    switch (type) {
      // The creature visited is not used; this case draws its own and then ends the walk.
      // GetRandomEntity leaves out the side itself but not others of its camp, hence the repeated
      // draws. The limit ends the search when no opponent is on the field, and the old target list
      // is then kept.
      case 1: {
        QVCharacterEntity* found = nullptr;
        for (int i = 0; i < kMaxOpponentDraws && !found; ++i) {
          QVCharacterEntity* drawn = GetRandomEntity(side);
          if (!drawn) break;
          if (drawn->GetPlayerEntity() && drawn->GetPlayerEntity()->GetCampType() != side->GetCampType()) found = drawn;
        }
        if (!found) {
          engine::Debug::LogError("QVRoyalPvpEntityMgr: no opposing creature found for a single target");
          return;
        }
        targets.push_back(found);
        stop = true;
        break;
      }
      // Targets the side's own active creature; the walk ends as soon as that side is reached.
      case 2:
        if (visited == side) {
          targets.push_back(active);
          stop = true;
        }
        break;
      case 3:
        if (visited->GetCampType() != side->GetCampType()) targets.push_back(active);
        break;
      case 4:
        if (visited->GetCampType() == side->GetCampType()) targets.push_back(active);
        break;
      case 5:
        targets.push_back(active);
        break;
      // One draw among the other sides, whatever their camp. If it fails, the walk still ends and
      // the target list becomes empty.
      case 6:
        if (QVCharacterEntity* drawn = GetRandomEntity(side)) targets.push_back(drawn);
        stop = true;
        break;
      default:
        break;
    }
    if (stop) break;
  }
  self->SetTargetList(targets);
}

// Draws sides at random until one other than `side` has a creature on the field. A null result can
// also mean bad luck, but rarely: with one usable side among four and even draws, 101 misses in a
// row have a chance of about 2 in 10 trillion.
QVCharacterEntity* QVRoyalPvpEntityMgr::GetRandomEntity(const QVBattlePlayerEntity* side) const {
  constexpr int kMaxDraws = 101;
  const std::vector<QVBattlePlayerEntity*> sides = m_model->GetPlayerEntityList();
  if (sides.empty()) return nullptr;
  for (int i = 0; i < kMaxDraws; ++i) {
    const QVBattlePlayerEntity* drawn = sides[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sides.size())))];
    // Passing over the own side uses up a draw too, so the loop ends even when it is the only
    // side.
    if (drawn == side) continue;
    if (QVCharacterEntity* active = ActiveOf(drawn)) return active;
    engine::Debug::LogWarning("QVRoyalPvpEntityMgr: random side without a creature: " +
                              (drawn ? drawn->m_playerName : std::string()));
  }
  return nullptr;
}

// Completes a command the player left open: it picks a random permitted skill if none is chosen,
// then sets the targets. A skill already chosen is kept and only its targets are filled in.
void QVRoyalPvpEntityMgr::AutoUseSkill(QVBattlePlayerEntity* side) {
  QVCharacterEntity* actor = ActiveOf(side);
  if (!actor) {
    engine::Debug::LogError("QVRoyalPvpEntityMgr: no creature on the field to choose for");
    return;
  }
  if (actor->IsSkipThisTurn() && side->m_battleActionType == QVBattleActionType::USE_SKILL) {
    // A status made it skip: the skip is its command, not a random skill.
    engine::Debug::Trace("QVRoyalPvpEntityMgr: the creature skips this turn; no skill chosen");
    return;
  }
  if (!actor->GetCurrUseSkillInfo()) {
    const auto& skills = actor->m_activeSkillInfoList;
    const QVSkillDataMgr& table = *QVSkillDataMgr::SharedInstance();
    // An empty skill list also gives false here, so the draw below is never made from a list
    // without entries.
    const bool anySupported = std::any_of(skills.begin(), skills.end(), [&](const auto& skill) {
      return skill && !table.IsSkillNotSupportInRealPvp(skill->m_id);
    });
    if (!anySupported) {
      // Drawing on would never end: the creature skips its turn.
      engine::Debug::LogWarning("QVRoyalPvpEntityMgr: no skill of the creature is allowed here; it skips");
      side->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, QVRelayedActionCheck::kAutoOrSwitchInTurn, actor, nullptr);
      return;
    }
    std::shared_ptr<QVSkillInfo> chosen;
    // Null and unsupported skills are drawn again. The loop has no limit of its own and relies on
    // the check above having found at least one usable skill.
    while (!chosen) {
      const auto& drawn = skills[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(skills.size())))];
      if (drawn && !table.IsSkillNotSupportInRealPvp(drawn->m_id)) chosen = drawn;
    }
    side->SetBattleCmdInfo(QVBattleActionType::USE_SKILL, chosen->m_id, actor, nullptr);
  }
  // The target type is read only now, since it depends on the current skill and the command may
  // just have been set.
  SetGroupSkillTarget(side, TargetTypeOf(*actor));
}

// Opens the skill panel for the own active creature. Without one there is nothing to choose, so
// both countdowns are shown and the panel is left alone.
void QVRoyalPvpEntityMgr::OpenPanel() {
  if (!m_selfPlayerEntity || m_selfPlayerEntity->GetCurrEntityList().empty()) {
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
    Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_OPPONENT_COUNT_DOWN, true);
    return;
  }
  QVCharacterEntity* creature = m_selfPlayerEntity->GetCurrEntityList().front();
  Messenger::Broadcast<QVCharacterEntity*>(QVMacro::CST_BATTLE_UPDATE_CURR_ENTITY, creature);
  // A creature without card information is reported with card id 0.
  const std::int64_t cardId = creature->m_cardInfo ? creature->m_cardInfo->id : 0;
  Messenger::Broadcast<std::int64_t, std::int32_t>(QVMacro::CST_BATTLE_UPDATE_VX_SLOT_STATE, cardId,
                                                   QVBattleEntityManager::kVxSlotInBattle);
  Messenger::Broadcast<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL);
  SkillSelectEffectMgr::F_SetLastSelectVisible(false);
  Messenger::Broadcast<bool>(QVMacro::RTP_SHOW_SELF_COUNT_DOWN, true);
  QVGameUtils::ShowBattleTips(uikit::Localization::Format("BATTLE_DLG_002", creature->MarkupName()), nullptr);
}
