/*
 * Moves the player's own trainer through the world and turns the trigger volumes he touches into
 * talks, portals, pick-ups and encounters. Taps and scripted targets go through MoveToTarget to
 * the nav agent, while the joystick turns the transform and steps the character controller; both
 * end in the Run state, which follows the agent if it is enabled and the facing direction if not.
 * QVSceneDataMgr::playerState is the shared gate that input and trigger handlers test before
 * acting. Positions are uploaded repeatedly during a run, and a timer reports the resting place.
 * An encounter that finds the player too tired leads into the fatigue purchase at the end: offer,
 * window, then buy request.
 */
#include "client/world/qv_player_controller_entity.h"

#include <cmath>
#include <fmt/format.h>

#include "client/battle/qv_battle_manager.h"
#include "client/config/qv_vip_local_data_mgr.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_pve_view.h"
#include "client/core/qv_shop_screens.h"
#include "client/creatures/qv_teams_data.h"
#include "client/protocol/codec.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_widget_paths.h"
#include "client/world/qv_city_main_ui_ctrl.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_nav_mesh_tip_panel.h"
#include "client/world/qv_other_controller_entity.h"
#include "client/world/qv_patrol_npc.h"
#include "client/world/qv_pet_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/vx_grass_animation.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/camera.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/nav_mesh.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/ui_joystick.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using State = QVSceneDataMgr::PlayerState;
using Trainer = QVPlayerControllerEntity;

// State objects hold no data of their own. They forward to the trainer passed in, so a fresh
// object per change loses nothing, and whatever must outlive a state belongs in the trainer.
class QVPlayerControllerEntity_IdleState : public Trainer::StateT {
 public:
  void Enter(Trainer* o) override { o->IdleStateEnter(); }
  void Execute(Trainer* o) override { o->IdleStateExecute(); }
  void Exit(Trainer* o) override { o->IdleStateExit(); }
};
// No Exit is needed here: WalkStateEnter starts a looping clip and no timer or coroutine that
// would have to be stopped.
class QVPlayerControllerEntity_WalkState : public Trainer::StateT {
 public:
  void Enter(Trainer* o) override { o->WalkStateEnter(); }
  void Execute(Trainer* o) override { o->WalkStateExecute(); }
};
class QVPlayerControllerEntity_RunState : public Trainer::StateT {
 public:
  void Enter(Trainer* o) override { o->RunStateEnter(); }
  void Execute(Trainer* o) override { o->RunStateExecute(); }
  void Exit(Trainer* o) override { o->RunStateExit(); }
};

// There is no Execute, so this state does no work per update and does not move the trainer.
class QVPlayerControllerEntity_FishingState : public Trainer::StateT {
 public:
  void Enter(Trainer* o) override { o->FishingStateEnter(); }
  void Exit(Trainer* o) override { o->FishingStateExit(); }
};

// Maps a state class to its kind at compile time. Whatever is not named here falls through to Run,
// so a new state class needs its own branch or it would be recorded as Run.
template <class S>
constexpr Trainer::StateKind KindOf() {
  if constexpr (std::is_same_v<S, QVPlayerControllerEntity_IdleState>) return Trainer::StateKind::Idle;
  else if constexpr (std::is_same_v<S, QVPlayerControllerEntity_WalkState>) return Trainer::StateKind::Walk;
  else if constexpr (std::is_same_v<S, QVPlayerControllerEntity_FishingState>) return Trainer::StateKind::Fishing;
  else return Trainer::StateKind::Run;
}


// States in which both tap and stick input are dropped. Hunting is not among them; the tap handler
// tests for it separately.
bool Ignores(State s) {
  return s == State::Transmit || s == State::Backing || s == State::Healing || s == State::IsFishing;
}

void PlayLoop(QVAnimation* animation, std::string_view clip) { QVModelUtils::PlayAnimation(animation, clip, 0.3f, true, 1.0f); }

// Uses a small tolerance instead of equality, so float noise does not count as movement: a shift
// of 0.000001 is the same spot, a shift of 0.001 is not.
bool SameSpot(engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude() < 1e-5f; }

}  // namespace

// The kind is stored before the machine swaps the states, so code that runs during the swap
// already reads the new kind.
template <class S>
void Trainer::Change() {
  m_stateKind = KindOf<S>();
  MyStateMachine::ChangeOwnedState(m_stateMachine, m_currentState, m_previousState, std::make_unique<S>());
}

// Named entry points, because the state classes sit in this file's unnamed namespace and other
// sources cannot use them as an argument to Change.
void Trainer::ChangeToWalk() { Change<QVPlayerControllerEntity_WalkState>(); }
void Trainer::ChangeToFishing() { Change<QVPlayerControllerEntity_FishingState>(); }

// ---- life cycle ----

void Trainer::OnAwake() {
  m_self = this;
  SetId();
  m_WalkPoint = gameObject()->FindChild("WalkPoint");
  Change<QVPlayerControllerEntity_IdleState>();
  if (engine::GameObject* marker = engine::Resources::Load(kTapMarkerAsset)) {
    m_MouseClickEff = engine::Instantiate(marker);
    m_MouseClickEff->SetActive(false);
    // The marker outlives scene changes, so no scene unload will free it; OnBaseDestroy has to
    // destroy it.
    engine::DontDestroyOnLoad(m_MouseClickEff);
  } else {
    engine::Debug::LogWarning(std::string("QVPlayerControllerEntity: no tap marker ") + kTapMarkerAsset);
  }
  // Registered here and not in OnEnable, so a disabled trainer still hears the end of a scene
  // switch. The matching removal is in OnBaseDestroy.
  events::Messenger::AddListener<std::int32_t, QVSceneDataMgr::BuildingCategory>(
      QVMacro::CST_SWITCH_SCENE_FINISH, this,
      [this](std::int32_t areaType, QVSceneDataMgr::BuildingCategory category) { SwitchScene(areaType, category); });
  // These strings are the keys that InvokeRepeating and CancelInvoke use elsewhere in the class,
  // so the spelling must stay identical in all those places.
  BindMethod("UpLoadPosInfo", &Trainer::UpLoadPosInfo);
  BindMethod("UpLoadPosTimer", &Trainer::UpLoadPosTimer);
}

void Trainer::OnEnable() {
  events::Messenger::AddListener<engine::Vector3, bool>(
      QVMacro::CST_PLAYER_ON_TOUCH_SCREEN, this,
      [this](engine::Vector3 pos, bool longPress) { MouseOrTouchClickHandler(pos, longPress); });
  events::Messenger::AddListener<>(QVMacro::CST_UIWINDOW_CREATE, this, [this] { UiWindowCreate(); });
  events::Messenger::AddListener<QVControllerBase::EditorNPCDir, std::function<void()>>(
      QVMacro::CST_BACK_DIR, this,
      [this](QVControllerBase::EditorNPCDir dir, const std::function<void()>& callback) { BackPointForDir(dir, callback); });
  // Lets OnDisable remove the listeners once per subscription, and tells OnUpdate that it may look
  // for the joystick.
  m_subscribed = true;
  Joystick();
  InvokeRepeating("UpLoadPosTimer", 0.0f, 1.0f);
}

void Trainer::OnDisable() {
  if (m_subscribed) {
    events::Messenger::RemoveListener<engine::Vector3, bool>(QVMacro::CST_PLAYER_ON_TOUCH_SCREEN, this);
    events::Messenger::RemoveListener<>(QVMacro::CST_UIWINDOW_CREATE, this);
    events::Messenger::RemoveListener<QVControllerBase::EditorNPCDir, std::function<void()>>(QVMacro::CST_BACK_DIR, this);
    m_subscribed = false;
  }
  // The listeners go before the handle is cleared. The other way round, the joystick would keep
  // callbacks that capture this trainer, with no handle left to remove them through.
  if (m_MoveJoystick) m_MoveJoystick->RemoveListeners(this);
  m_MoveJoystick = engine::Handle<uikit::UIJoystick>();
  // Also gives up waiting for a fatigue answer, so no purchase window opens on behalf of a
  // disabled trainer.
  ListenNetwork(false);
  CancelInvoke("UpLoadPosTimer");
}

void Trainer::OnBaseDestroy() {
  events::Messenger::RemoveListener<std::int32_t, QVSceneDataMgr::BuildingCategory>(QVMacro::CST_SWITCH_SCENE_FINISH, this);
  // Cleared only while it still points here. If a newer trainer has already woken up, its
  // registration must survive the destruction of this one.
  if (m_self == this) m_self = nullptr;
  if (m_MouseClickEff) engine::Destroy(m_MouseClickEff);
}

void Trainer::OnUpdate() {
  // The joystick may not be in the scene yet when OnEnable runs, so the search is repeated on each
  // update until it succeeds.
  if (!m_MoveJoystick && m_subscribed) Joystick();
  m_stateMachine.SMUpdate();
}

// Idle is entered because IdleStateEnter is where the rider and mount clips are chosen from
// m_isRide and m_RideType.
void Trainer::OnRide() { Change<QVPlayerControllerEntity_IdleState>(); }

// Looks the camera up once and again whenever the handle tests empty. The result can be null, and
// callers must check it.
engine::Camera* Trainer::MainCamera() {
  if (!m_MainCamera) {
    if (engine::GameObject* go = engine::GameObject::FindInScene("Camera/FollowCamera"))
      m_MainCamera = go->GetComponent<engine::Camera>();
  }
  return m_MainCamera.Get();
}

// Callbacks are attached only on the call that finds the stick. Later calls return at the first
// line, so they do not subscribe a second time.
uikit::UIJoystick* Trainer::Joystick() {
  if (m_MoveJoystick) return m_MoveJoystick.Get();
  engine::GameObject* go = engine::GameObject::FindInScene(kJoystickPath);
  m_MoveJoystick = go ? go->GetComponent<uikit::UIJoystick>() : nullptr;
  if (m_MoveJoystick) {
    m_MoveJoystick->AddHoldingListener(this, [this](uikit::UIJoystick& j) { Joystick_On_JoystickHolding(j); });
    m_MoveJoystick->AddMoveEndListener(this, [this](uikit::UIJoystick& j) { Joystick_On_JoystickMoveEnd(j); });
  }
  return m_MoveJoystick.Get();
}

// Returns 0 when there is no scene manager or no area info, so callers can compare the result
// without a null check.
std::int32_t Trainer::AreaType() const {
  QVSceneMgr* scene = QVSceneMgr::Instance;
  const auto* area = scene ? scene->AreaInfo() : nullptr;
  return area ? area->m_areaType : 0;
}

// ---- movement ----

void Trainer::StopMove() {
  if (m_PlayerAgent) m_PlayerAgent->set_enabled(false);
  Change<QVPlayerControllerEntity_IdleState>();
}

void Trainer::MoveToTarget(engine::Vector3 target, engine::GameObject* npcGo) {
  m_TargetNpc = npcGo;
  // The wider stop distance lasts for this walk, until IdleStateEnter puts back 0.05. With 0.5
  // left to go, a walk to an NPC counts as arrived, while a tapped walk goes on.
  if (npcGo) m_StopDistance = 0.8f;
  if (!m_PlayerAgent) return;
  m_PlayerAgent->set_enabled(true);
  if (m_PlayerAgent->pathStatus() == engine::NavMeshPathStatus::PathInvalid || !m_PlayerAgent->isOnNavMesh()) {
    // Off the walkable map: back to the area's born point instead of walking.
    engine::Debug::LogWarning("QVPlayerControllerEntity: no path from here; back to the born point");
    // The born point is stored as the portal point because ResetPos places the trainer there. The
    // stored direction is passed back unchanged.
    const auto born = VxMapDataMgr::GetBornPoint(std::to_string(QVSceneDataMgr::SharedInstance()->currentSceneId()));
    SetPortalPoint({born[0], born[1], born[2]}, m_PortalDir);
    ResetPos();
    return;
  }
  // The destination is set before Run is entered, since RunStateExecute judges arrival by the
  // agent's remaining distance and would otherwise measure an earlier path.
  m_PlayerAgent->SetDestination(target);
  if (QVSceneDataMgr::playerState == State::TaskPathfinding && m_MouseClickEff) m_MouseClickEff->SetActive(false);
  Change<QVPlayerControllerEntity_RunState>();
}

void Trainer::MoveToEnemy(engine::Vector3 enemyPos, const protocol::Enemy& enemy) {
  // Set before MoveToTarget, which hides the tap marker for task walks. The enemy is kept in
  // m_Enemy until TriggerHunting needs it at the hunting trigger.
  QVSceneDataMgr::playerState = State::TaskPathfinding;
  m_Enemy = enemy;
  MoveToTarget(enemyPos, nullptr);
}

// Only stores the values; the trainer does not move until ResetPos reads the point.
void Trainer::SetPortalPoint(engine::Vector3 point, float dir) {
  m_PortalPoint = point;
  m_PortalDir = dir;
}

void Trainer::ResetPos() {
  // Stopping comes first, so the agent is already switched off when the position is written.
  StopMove();
  // One coordinate below -150 is enough, provided the area check also holds: x = -160, z = 20
  // hides the pet and dismounts, while x = -150, z = 20 does not.
  if ((m_PortalPoint.x < -150 || m_PortalPoint.z < -150) && QVSceneDataMgr::CheckAreaTypeIfTown(0)) {
    if (m_PetGo) m_PetGo->SetActive(false);
    UnRide();
  }
  // The parent goes to the origin before the trainer is placed. Moving it afterwards would carry
  // the trainer away from the portal point.
  if (engine::GameObject* parent = gameObject()->parent()) parent->transform().SetPosition({});
  transform().SetPosition(m_PortalPoint);
  // The follower comes along to its place behind the trainer.
  if (m_PetGo && m_PetGo->activeInHierarchy())
    if (QVPetControllerEntity* pet = QVPetControllerEntity::Of(m_PetGo); pet && pet->enabled()) pet->ResetPosition();
  engine::Physics::RefreshContacts(gameObject());
  // Sent at once and not left to UpLoadPosTimer: that compares m_NowPos, which IdleStateEnter
  // records before the jump.
  UpLoadPosInfo();
}

void Trainer::UpLoadPosInfo() {
  protocol::MoveCS move;
  const engine::Vector3 p = transform().position();
  move.x = p.x;
  move.y = p.y;
  move.z = p.z;
  // Only the turn about the vertical axis is sent, in degrees.
  move.dir = transform().rotation().eulerAngles().y;
  move.fishingState = m_FishingState;
  move.buildingCategory = static_cast<std::int32_t>(QVSceneDataMgr::m_BuildingCategory);
  ++m_movesSent;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_MoveCS_2003), move, false);
}

void Trainer::UpLoadPosTimer() {
  // m_NowPos is taken on entering Idle, so this reports where the trainer came to rest. During
  // Transmit nothing is sent and m_oldPos stays as it was, so a difference is still noticed on a
  // later tick.
  if (SameSpot(m_NowPos, m_oldPos) || QVSceneDataMgr::playerState == State::Transmit) return;
  m_oldPos = m_NowPos;
  UpLoadPosInfo();
}

void Trainer::SwitchControllerMode() {
  if (QVSceneDataMgr::playerState == State::Backing) return;
  engine::GameObject* stick = engine::GameObject::FindInScene(kJoystickPath);
  if (!QVSceneDataMgr::isJoystick()) {
    // An agent walk may still be under way when the stick takes over, so it is ended first.
    // Switching the stick off needs no such stop here.
    StopMove();
    if (stick) stick->SetActive(true);
    QVSceneDataMgr::setIsJoystick(true);
  } else {
    if (stick) stick->SetActive(false);
    QVSceneDataMgr::setIsJoystick(false);
  }
}

void Trainer::HandleSwitchScene(std::int32_t areaType, QVSceneDataMgr::BuildingCategory) {
  QVSceneDataMgr* world = QVSceneDataMgr::SharedInstance();
  const auto* prev = world->GetPrevAreaInfo();
  // The fishing clean-up runs only on the way out, from a fishing area to one of another type.
  // Going from one fishing area to the next keeps the model and buttons.
  if (prev && areaType != QVSceneDataMgr::SceneType_Fishing && prev->m_areaType == QVSceneDataMgr::SceneType_Fishing) {
    if (m_app) m_app->RemoveFishModle();
    if (QVInteractionController* buttons = QVInteractionController::Instance()) buttons->HideInteractionBtn(true);
  }
  QVPlayer* player = QVPlayer::sharedInstance();
  switch (areaType) {
    case QVSceneDataMgr::SceneType_Fishing:
      EnterFishingArea();
      return;
    case QVSceneDataMgr::SceneType_Sociaty:
      UnRide();
      if (m_PetGo) m_PetGo->SetActive(false);
      return;
    case QVSceneDataMgr::SceneType_Special:
      UnRide();
      return;
    default:
      break;
  }
  // Reached only by area types without a case above. The building category then decides whether
  // mount and pet are put away or brought back.
  if (QVSceneDataMgr::m_BuildingCategory == QVSceneDataMgr::BuildingCategory::VxCenter) {
    UnRide();
    if (m_PetGo) m_PetGo->SetActive(false);
    return;
  }
  // An id of 0 means no pet is chosen. The m_isRide test keeps a trainer who stayed mounted
  // through the switch from mounting again.
  if (player->GetMountPetId() != 0 && !m_isRide) Ride(player->GetMountPetId());
  if (player->GetFollowPetId() != 0) ResetFollowPet();
}

void Trainer::MouseOrTouchClickHandler(engine::Vector3 screenPos, bool isLongPress) {
  State& state = QVSceneDataMgr::playerState;
  if (Ignores(state) || state == State::Hunting) return;
  // A tap cancels a running task walk. Clearing the portal name matters too, because
  // TriggerTransmit ignores other portals while a name is set.
  if (state == State::Birth || state == State::TaskPathfinding) {
    QVNavMeshTipPanel::HideIfShown();
    QVSceneDataMgr::m_CurrentTransmitName.clear();
    state = State::Normal;
  }
  if (state != State::Normal && state != State::FishingReady) return;
  engine::Camera* camera = MainCamera();
  if (!camera || !camera->isActiveAndEnabled()) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(*camera, screenPos, &hit, kRayLength, kTapLayerMask)) return;
  // A short tap on a patrol stops the patrol and leaves the trainer where he is. A long press
  // skips this and walks to the point that was hit.
  if (!isLongPress && hit.gameObject() && hit.gameObject()->CompareTag(QVTagLayer::PatrolTag)) {
    if (auto* patrol = hit.gameObject()->GetComponent<QVPatrolNpc>()) patrol->StopMove();
    return;
  }
  if (QVSceneDataMgr::npcId > 0) QVSceneDataMgr::npcId = 0;
  // A run already led by the agent just gets a new destination. Going through MoveToTarget would
  // enter Run again and restart its clip, upload timer and encounter routine.
  if (m_isRun && m_PlayerAgent && m_PlayerAgent->enabled()) {
    m_PlayerAgent->SetDestination(hit.point);
  } else {
    MoveToTarget(hit.point, nullptr);
  }
}

void Trainer::Joystick_On_JoystickHolding(uikit::UIJoystick& joystick) {
  State& state = QVSceneDataMgr::playerState;
  if (Ignores(state)) return;
  if (state == State::Birth || state == State::TaskPathfinding) {
    QVNavMeshTipPanel::HideIfShown();
    QVSceneDataMgr::npcId = 0;
    QVSceneDataMgr::m_CurrentTransmitName.clear();
    state = State::Normal;
  }
  // Switching the agent off is what makes RunStateExecute take its steering branch instead of
  // following the old path.
  if (m_PlayerAgent && m_PlayerAgent->enabled()) m_PlayerAgent->set_enabled(false);
  if (state != State::Normal && state != State::FishingReady) return;
  m_MoveX = joystick.JoystickAxis().x;
  m_MoveY = joystick.JoystickAxis().y;
  if (m_MoveX != 0 || m_MoveY != 0) {
    // The x axis comes first, so the angle is measured from stick-up and grows to the right: (0,
    // 1) gives 0 degrees, (1, 0) gives 90 and (0, -1) gives 180. A centred stick keeps the last
    // heading, since its angle would say nothing.
    const float yaw = std::atan2(m_MoveX, m_MoveY) * 180.0f / 3.14159265358979f;
    transform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));
  }
  if (m_MouseClickEff) m_MouseClickEff->SetActive(false);
  if (QVSceneDataMgr::npcId > 0) QVSceneDataMgr::npcId = 0;
  // Holding is reported repeatedly, so Run is entered only when not yet running; otherwise its
  // timer and routine would restart on each report.
  if (!m_isRun) Change<QVPlayerControllerEntity_RunState>();
}

void Trainer::Joystick_On_JoystickMoveEnd(uikit::UIJoystick&) {
  if (Ignores(QVSceneDataMgr::playerState)) return;
  Change<QVPlayerControllerEntity_IdleState>();
  m_MoveX = m_MoveY = 0;
}

void Trainer::BackPointForDir(QVControllerBase::EditorNPCDir dir, std::function<void()> callback) {
  // Kept until RunStateExecute sees the arrival and calls it, which happens only for walks that
  // are not task walks.
  m_BackCall = std::move(callback);
  if (dir == EditorNPCDir::None) {
    QVSceneDataMgr::playerState = State::Normal;
    return;
  }
  MoveToTarget(GetBackDirPoint(dir, 0), nullptr);
}

void Trainer::UiWindowCreate() {
  const State state = QVSceneDataMgr::playerState;
  // In these states a new window must not halt the trainer, so StopMove is skipped. A task walk,
  // by contrast, is given up.
  if (state == State::Backing || state == State::Hunting || state == State::IsFishing) return;
  if (state == State::TaskPathfinding) QVSceneDataMgr::playerState = State::Normal;
  StopMove();
}

// ---- states ----

void Trainer::IdleStateEnter() {
  m_StopDistance = 0.05f;
  if (m_MouseClickEff) m_MouseClickEff->SetActive(false);
  QVNavMeshTipPanel::HideIfShown();
  // This is the resting position that UpLoadPosTimer compares with the last one it reported.
  m_NowPos = transform().position();
  if (m_PlayerAgent) m_PlayerAgent->set_enabled(false);
  // Rider and mount are animated separately, so both need a clip. This branch and the fishing one
  // return early, so playerSpeact starts only for a trainer idling on foot outside fishing.
  if (m_app && m_isRide) {
    PlayLoop(m_mountAnimation, QVCharacterAnimName::MOUNT_IDLE);
    PlayLoop(m_PlayerAnimation, m_RideType == MountRideType::Tidorca   ? QVCharacterAnimName::TIDORCA_MOUNTS_IDLE
                                : m_RideType == MountRideType::Dozmoth ? QVCharacterAnimName::DOZMOTH_MOUNTS_IDLE
                                                                       : QVCharacterAnimName::MOUNT_IDLE);
    return;
  }
  if (QVSceneDataMgr::playerState == State::FishingReady || AreaType() == QVSceneDataMgr::SceneType_Fishing) {
    PlayLoop(m_PlayerAnimation, QVCharacterAnimName::FISH_IDLE);
    return;
  }
  if (gameObject()->activeInHierarchy()) StartCoroutine("playerSpeact", playerSpeact());
  PlayLoop(m_PlayerAnimation, QVCharacterAnimName::IDLE);
}

// Must use the same name as the start in IdleStateEnter, or the routine would run on into the next
// state.
void Trainer::IdleStateExit() { StopCoroutine("playerSpeact"); }

void Trainer::WalkStateEnter() { PlayLoop(m_PlayerAnimation, QVCharacterAnimName::WALK); }

// Steps along the current facing and not towards m_WalkPos, so the trainer must already be turned
// to that point when Walk begins. Height is left out of the distance: dx = 0.03 and dz = 0.03 give
// about 0.042, which ends the walk on any slope.
void Trainer::WalkStateExecute() {
  const engine::Vector3 p = transform().position();
  const float dx = p.x - m_WalkPos.x, dz = p.z - m_WalkPos.z;
  if (std::sqrt(dx * dx + dz * dz) > 0.05f) {
    if (m_PlayerController) m_PlayerController->SimpleMove(transform().rotation() * engine::Vector3::forward() * kDoorWalkSpeed);
  } else {
    Change<QVPlayerControllerEntity_IdleState>();
  }
}

void Trainer::RunStateEnter() {
  // Read by the tap and stick handlers to avoid entering Run twice; RunStateExit clears it.
  m_isRun = true;
  if (QVCityMainUICtrl* city = QVCityMainUICtrl::GetInstance()) city->HideFoldBtn();
  if (m_app && m_isRide) {
    PlayLoop(m_PlayerAnimation, m_RideType == MountRideType::Tidorca   ? QVCharacterAnimName::TIDORCA_MOUNTS_MOVE
                                : m_RideType == MountRideType::Dozmoth ? QVCharacterAnimName::DOZMOTH_MOUNTS_MOVE
                                                                       : QVCharacterAnimName::MOUNT_IDLE);
    PlayLoop(m_mountAnimation, QVCharacterAnimName::MOUNT_MOVE);
  } else {
    const bool fishing = QVSceneDataMgr::playerState == State::FishingReady || AreaType() == QVSceneDataMgr::SceneType_Fishing;
    PlayLoop(m_PlayerAnimation, fishing ? QVCharacterAnimName::FISH_RUN : QVCharacterAnimName::RUN);
  }
  // Keeps the server informed during the run. RunStateExit cancels it by this name, after which
  // the one-second timer reports the stop.
  InvokeRepeating("UpLoadPosInfo", kUploadFirst, kUploadEvery);
  const std::int32_t type = AreaType();
  // In these two area types running alone can start a battle. Elsewhere the rolls come from
  // touching grass triggers.
  if ((type == QVSceneDataMgr::SceneType_Cavern || type == QVSceneDataMgr::SceneType_Special) &&
      gameObject()->activeInHierarchy())
    StartCoroutine("EncounterEnemy", EncounterEnemy());
}

void Trainer::RunStateExecute() {
  if (m_PlayerAgent && m_PlayerAgent->enabled()) {
    // A path still being computed has no meaningful remaining distance, and reading it now could
    // pass for an arrival.
    if (m_PlayerAgent->pathPending() || m_PlayerAgent->pathStatus() == engine::NavMeshPathStatus::PathInvalid) return;
    const bool task = QVSceneDataMgr::playerState == State::TaskPathfinding;
    if (m_PlayerAgent->remainingDistance() > m_StopDistance) {
      if (!task) {
        if (m_MouseClickEff) {
          if (!m_MouseClickEff->activeSelf()) m_MouseClickEff->SetActive(true);
          m_MouseClickEff->transform().SetPosition(m_PlayerAgent->pathEndPosition());
        }
      } else if (m_TargetNpc) {
        // The NPC may have moved since the walk began, so a task walk aims at its present position
        // on each update.
        m_PlayerAgent->SetDestination(m_TargetNpc->transform().position());
      }
      return;
    }
    if (task) {
      m_TargetNpc = nullptr;
    } else {
      // Lets the arrival be handled once per run; RunStateExit resets the flag for the next one.
      if (m_isPopUp) return;
      m_isPopUp = true;
      if (m_BackCall) {
        // Moved out and cleared before the call, because the callback may itself store a new one
        // through BackPointForDir. Clearing it afterwards would wipe that new one.
        auto call = std::move(m_BackCall);
        m_BackCall = nullptr;
        call();
      }
      QVSceneDataMgr::playerState = State::Normal;
    }
    m_PlayerAgent->set_enabled(false);
    Change<QVPlayerControllerEntity_IdleState>();
    return;
  }
  if (!m_PlayerController) return;
  // Remembered before any movement, as the place to return to if this step finds no ground.
  const engine::Vector3 stood = transform().position();
  const bool wasGrounded = m_PlayerController->isGrounded();
  // A large downward move puts the trainer straight onto whatever lies below, as the controller
  // stops at the first contact. It is repeated after the step, so running downhill does not leave
  // him in the air.
  if (!wasGrounded) m_PlayerController->Move({0, -1000, 0});
  m_PlayerController->SimpleMove(transform().rotation() * engine::Vector3::forward() * m_MoveSpeed);
  if (!m_PlayerController->isGrounded()) m_PlayerController->Move({0, -1000, 0});
  if (!m_PlayerController->isGrounded() && wasGrounded) {
    // No ground within reach below: a map without a wall at its edge. The
    // trainer stays on the edge rather than falling under the map, where no
    // wall or portal would ever meet him again.
    transform().SetPosition(stood);
    // Setting the position does not ground the controller. This short move down renews the
    // contact, which the wasGrounded test needs on the next update.
    m_PlayerController->Move({0, -m_PlayerController->stepOffset, 0});
    // Pushing against the edge comes back here on each update, so the warning is limited to one
    // per trainer.
    if (!m_edgeLogged) {
      m_edgeLogged = true;
      engine::Debug::LogWarning(fmt::format("QVPlayerControllerEntity: no ground past ({:.1f}, {:.1f}) in area {}; the trainer stays on the map",
                                            stood.x, stood.z, QVSceneDataMgr::SharedInstance()->currentSceneId()));
    }
  }
}

// Undoes what RunStateEnter started. Without it, uploads and encounter rolls would go on while the
// trainer stands still.
void Trainer::RunStateExit() {
  CancelInvoke("UpLoadPosInfo");
  StopCoroutine("EncounterEnemy");
  m_isPopUp = false;
  m_isRun = false;
}

// ---- triggers and encounters ----

void Trainer::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* go = other.gameObject();
  if (!go) return;
  const std::string& tag = go->tag();
  const State state = QVSceneDataMgr::playerState;
  const bool npcTag = tag == QVSceneDataMgr::Tag_Npc || tag == QVSceneDataMgr::Tag_NpcEvent;
  // Before the trainer has settled, only the two NPC tags get through, and the check below drops
  // them too during Transmit. In effect Birth is the state in which NPCs alone respond.
  if ((state == State::Birth || state == State::Transmit) && !npcTag) return;
  if (tag == QVSceneDataMgr::Tag_Grass) return TriggerGrass();
  if (tag == QVSceneDataMgr::Tag_Portal) return TriggerTransmit(go->name());
  if (npcTag) {
    if (state == State::Transmit) return;
    if (tag == QVSceneDataMgr::Tag_Npc) return TriggerNpc(go);
    return TriggerBlockNpc(go);
  }
  if (tag == QVSceneDataMgr::Tag_Hunting) return TriggerHunting();
  if (tag == QVSceneDataMgr::Tag_Door) return TriggerDoor(go);
  if (tag == QVSceneDataMgr::Tag_Healing) return TriggerHealing(go);
  if (tag == QVSceneDataMgr::Tag_PickUp || tag == QVSceneDataMgr::Tag_ChamChestPickUp) {
    // OnTriggerExit uses this to offer the button again when another figure's trigger is left
    // while he still stands here.
    m_standingOnPickUp = go;
    return tag == QVSceneDataMgr::Tag_PickUp ? TriggerPickUpItem(go) : TriggerChamtionChest(go);
  }
  if (tag == QVSceneDataMgr::Tag_Fish) return TriggerFishing(go);
  if (tag == QVSceneDataMgr::Tag_OtherPlayer) return TriggerOtherPlayer(go);
}

void Trainer::TriggerHunting() {
  // Filled by MoveToEnemy. A hunting trigger crossed without a chosen enemy does nothing.
  if (!m_Enemy) return;
  StopMove();
  QVBattleManager::OnHuntingVX(*m_Enemy);
}

void Trainer::OnTriggerExit(engine::Collider& other) {
  engine::GameObject* go = other.gameObject();
  if (QVSceneMgr::Instance) QVSceneMgr::Instance->ResetNpcCollider();
  if (QVOtherControllerEntity* current = m_CurrentInteractionPlayer.Get(); current && go) {
    // The partner is matched by the name of the object two levels above the collider, compared
    // with the name of the partner's parent. Leaving an unrelated trigger therefore keeps the
    // current partner.
    engine::GameObject* grand = go->parent() ? go->parent()->parent() : nullptr;
    engine::GameObject* root = current->gameObject()->parent();
    if (grand && root && grand->name() == root->name()) m_CurrentInteractionPlayer.Reset();
  }
  if (QVInteractionController* buttons = QVInteractionController::Instance(); buttons && !m_CurrentInteractionPlayer)
    buttons->HideInteractionBtn(true);
  // Stepping out of a figure's trigger onto a pick-up or chest must not take
  // its button away: he is still standing on it.
  if (engine::GameObject* standing = m_standingOnPickUp.Get(); standing && standing == go) {
    m_standingOnPickUp.Reset();
  } else if (standing && !m_CurrentInteractionPlayer && QVSceneDataMgr::playerState != State::PickUpItem) {
    if (standing->tag() == QVSceneDataMgr::Tag_PickUp) TriggerPickUpItem(standing);
    else TriggerChamtionChest(standing);
  }
  if (QVSelfInteractionContrtller* self = QVSelfInteractionContrtller::Instance();
      self && go && go->tag() == QVSceneDataMgr::Tag_Fish && go == m_CurrentTriggerArea) {
    // Only the fishing spot recorded last may take its button away; leaving an earlier,
    // overlapping one changes nothing.
    self->HideInteractionBtn(true);
    m_fishDir = nullptr;
  }
  if (AreaType() == QVSceneDataMgr::SceneType_Fishing) QVSceneDataMgr::playerState = State::FishingReady;
}

void Trainer::TriggerNpc(engine::GameObject* npcGo) {
  if (QVNpc* npc = npcGo->GetComponent<QVNpc>()) npc->TargetInteraction();
}

void Trainer::TriggerBlockNpc(engine::GameObject* trigger) {
  if (QVSceneDataMgr::playerState == State::Backing) return;
  engine::GameObject* parent = trigger->parent();
  QVNpc* npc = nullptr;
  // The NPC is not the trigger itself but a child of the same parent, so the siblings are searched
  // and the first one with a QVNpc is used.
  if (parent)
    for (engine::GameObject* child : parent->children())
      if ((npc = child->GetComponent<QVNpc>())) break;
  if (!npc || !npc->LocalNpcData()) return;
  const auto& row = *npc->LocalNpcData();
  // A normal NPC stops blocking once its level is passed or its barrier condition is met. Other
  // types block regardless.
  if (row.m_type == QVSceneDataMgr::NpcType_Normal) {
    if (QVPveView::Get().LevelPassed(npc->NpcId()) ||
        QVSceneDataMgr::SharedInstance()->IsContentCondition(row.m_npcBarrierCondition))
      return;
  }
  if (QVInteractionController* buttons = QVInteractionController::Instance()) buttons->HideInteractionBtn(true);
  StopMove();
  npc->TargetEnter(&transform());
}

void Trainer::TriggerOtherPlayer(engine::GameObject* trigger) {
  QVOtherControllerEntity* current = m_CurrentInteractionPlayer.Get();
  // The first player met stays the partner until his trigger is left, so a crowd does not keep
  // swapping the buttons. A statue gives way to anyone.
  if (current && !current->IsStatue()) return;
  PlayerInteraction(trigger->parent(), trigger);
}

void Trainer::PlayerInteraction(engine::GameObject* owner, engine::GameObject* trigger) {
  // The owner is tried first and the trigger second, so the component may sit on either. With
  // neither, the current partner is kept.
  QVOtherControllerEntity* other = owner ? owner->GetComponent<QVOtherControllerEntity>() : nullptr;
  if (!other && trigger) other = trigger->GetComponent<QVOtherControllerEntity>();
  if (!other) return;
  m_CurrentInteractionPlayer = other;
  other->OpenInteractionUI();
}

QVOtherControllerEntity* Trainer::CurrentInteractionPlayer() const { return m_CurrentInteractionPlayer.Get(); }

bool Trainer::RateEncounterEnemy() {
  if (QVAppManager::IsApCheck() || QVSceneDataMgr::CheckAreaTypeIfTown(0)) return false;
  const State state = QVSceneDataMgr::playerState;
  if (state == State::EnterBattle || state == State::TaskPathfinding) return false;
  if (!QVTeamsData::SharedInstance()->IsPveFormationUsable()) return false;
  // The roll comes after the refusals, so none is spent where no battle could start. With a rate
  // of 0.2, a roll of 0.19 hits and 0.2 misses.
  const float r = m_encounterRoll();
  const float rate = QVSceneMgr::Instance ? QVSceneMgr::Instance->EncounterRate() : 0.0f;
  // m_absolute forces one encounter whatever the roll says and is used up on the next line, even
  // if fatigue then prevents the battle.
  if (!(r < rate) && !m_absolute) return false;
  m_absolute = false;
  if (QVPlayer::sharedInstance()->IsEnoughTiredTrigVX()) {
    StopMove();
    // Set before the caller starts the battle, so a second trigger in the meantime is refused by
    // the state check above.
    QVSceneDataMgr::playerState = State::EnterBattle;
    return true;
  }
  QVPopupWindow::ShowPopupWindow(qvui::T("Dilog_SpCondition"));
  // With reminders off the player sees the short message but is neither stopped nor shown the
  // offer.
  if (QVSceneDataMgr::currentNoRemind) return false;
  StopMove();
  RequestFatigueOffer();
  return false;
}

void Trainer::TriggerGrass() {
  if (RateEncounterEnemy()) QVBattleManager::OnTriggerVX("grass");
}

// Waiting on both sides of the roll puts the rolls at about 0.5, 1.5 and 2.5 seconds, so a run
// shorter than half a second has none. The loop has no end of its own; RunStateExit stops it.
engine::Routine Trainer::EncounterEnemy() {
  for (;;) {
    co_await engine::WaitForSeconds(0.5f);
    if (RateEncounterEnemy()) QVBattleManager::OnTriggerVX("grass");
    co_await engine::WaitForSeconds(0.5f);
  }
}

void Trainer::TriggerTransmit(const std::string& portalName) {
  std::string& walkingTo = QVSceneDataMgr::m_CurrentTransmitName;
  // While walking to a named portal, other portals on the way are ignored. An empty name accepts
  // any portal.
  if (!walkingTo.empty() && walkingTo != portalName) return;
  walkingTo.clear();
  if (QVAppManager::IsApCheck() && portalName == "110000002_to_110000001") {
    QVPopupWindow::ShowPopupWindow("Can't pass now");
    return;
  }
  QVSceneMgr* scene = QVSceneMgr::Instance;
  const auto* area = scene ? scene->AreaInfo() : nullptr;
  std::optional<std::int32_t> target;
  if (area) {
    for (const auto& row : area->m_AreaPortalList) {
      if (row.m_portalName != portalName) continue;
      StopMove();
      QVSceneDataMgr::playerState = State::Transmit;
      const auto arrival = VxMapDataMgr::GetPortalSubPoint(row.m_areaId, row.m_targetPortalName);
      // The arrival point is stored now because the message below sends it and ResetPos places the
      // trainer by it.
      SetPortalPoint({arrival[0], arrival[1], arrival[2]}, m_PortalDir);
      target = row.m_areaId;  // the last matching row wins
    }
  }
  if (!target) {
    // A portal the area does not list leads nowhere: nothing is sent.
    engine::Debug::LogWarning("QVPlayerControllerEntity: portal " + portalName + " is not in the area's portal list");
    QVSceneDataMgr::playerState = State::Normal;
    return;
  }
  QVSceneDataMgr::SharedInstance()->SendTransmitMessage(*target, {m_PortalPoint.x, m_PortalPoint.y, m_PortalPoint.z}, 0);
}

// ---- fatigue purchase ----

void Trainer::ListenNetwork(bool on) {
  // Repeated calls with the same value do nothing, so a second request during a wait does not
  // register the handlers twice.
  if (on == m_listening) return;
  m_listening = on;
  if (!on) return m_tiredReplies.Stop();
  // The offer or the purchase answer, whatever it says, ends the wait.
  m_tiredReplies.Always(ProtocolId::E_GET_TIRED_INFO_9103, [this] { ListenNetwork(false); })
      .Always(ProtocolId::E_BUY_TIRED_INFO_9104, [this] { ListenNetwork(false); })
      .On<protocol::GetBuyFatigueInfoSC>(ProtocolId::E_GET_TIRED_INFO_9103,
                                         [this](const protocol::GetBuyFatigueInfoSC& msg) {
                                           m_leaveTime = msg.remainingBuyTimes;
                                           m_needCrystal = msg.needCrystal;
                                           m_sellingTiredNum = msg.addFatigue;
                                           ShowBuyApWindow();
                                         })
      .On<protocol::BugFatigueSC>(ProtocolId::E_BUY_TIRED_INFO_9104,
                                  [this](const protocol::BugFatigueSC& msg) { m_leaveTime = msg.remainingBuyTimes; })
      .Listen(this);
}

void Trainer::ShowBuyApWindow() {
  if (m_leaveTime < 1) {
    // With no purchases left, a player at the top VIP level gets just a notice, as a higher level
    // is not available. Others are pointed to recharging.
    if (QVPlayer::sharedInstance()->GetVipLv() >= QVVipLocalDataMgr::GetInstance()->GetMaxVipLv()) {
      QVPopupWindow::ShowPopupWindow(qvui::T("AP_BUY_NO_BUY_TIME"));
      return;
    }
    QVQueryWindow::ShowQueryWindow(qvui::T("TIP"), qvui::T("TIRED_BUY_RECHARGE_TIP"), qvui::T("OK"), qvui::T("CANCEL"),
                                   [this] { GotoRechargeWindow(); }, nullptr);
    return;
  }
  std::string text = qvui::T("NEED_CRYSTAL_BUY_TIRED");
  auto fill = [&text](const std::string& slot, std::int32_t v) {
    // Replaces each occurrence of the slot, and ends because a number's text never contains
    // braces. With 50 and 60, "{0} for {1}" becomes "50 for 60".
    for (size_t at; (at = text.find(slot)) != std::string::npos;) text.replace(at, slot.size(), std::to_string(v));
  };
  fill("{0}", m_needCrystal);
  fill("{1}", m_sellingTiredNum);
  fill("{2}", m_leaveTime);
  // The checkbox writes currentNoRemind through CheckCallBack, and RateEncounterEnemy reads it
  // before asking for another offer.
  QVQueryWindow::ShowQueryWindow(qvui::T("TIRED_BUY_TITLE"), text, qvui::T("BUY"), "", qvui::T("TIPS_CURRENT_LOGIN_NO_REMIND"),
                                 [this] { BuyTiredReq(); }, nullptr, [](bool on) { CheckCallBack(on); }, true, false);
}

void Trainer::CheckCallBack(bool isCheck) { QVSceneDataMgr::currentNoRemind = isCheck; }

void Trainer::RequestFatigueOffer() {
  // Listening starts before the request goes out, so the answer cannot arrive unheard.
  ListenNetwork(true);
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_GET_TIRED_INFO_9103), std::int32_t{0}, true);
}

void Trainer::BuyTiredReq() {
  // The offer's answer ended the earlier wait, so listening has to be switched on again for the
  // purchase.
  ListenNetwork(true);
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_BUY_TIRED_INFO_9104), std::int32_t{0}, true);
}

void Trainer::GotoRechargeWindow() {
  QVUISystem* ui = QVUISystem::Instance();
  // An open shop only needs its tab changed, so it is not shown a second time.
  if (ui->IsOpening("QVShop")) {
    QVShopScreens::Get().ShowShopDiamondTab();
    return;
  }
  if (QVFunctionOpen::GetInstance()->m_isOpenShop) {
    QVPopupWindow::ShowPopupWindow(qvui::T("FUNCTION_NOTOPEN"));
    return;
  }
  ui->m_isTopDiamond = true;
  ui->ShowUI("QVShop");
}
