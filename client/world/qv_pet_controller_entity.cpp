/*
 * Drives a pet through three states around a follow point that hangs under the walker's "Player"
 * object, so the point moves and turns with the walker. Standing, a repeating check measures the
 * ground distance to that point and either starts a delayed run or puts the pet straight back.
 * Running, Update reaches RunStateExecute through the state machine, which renews the destination
 * until the pet arrives. The navigation agent is switched on for a run and off again on arrival or
 * reset. ResetPosition is the common fallback, used whenever a path can't be had or the gap is too
 * wide.
 */
#include "client/world/qv_pet_controller_entity.h"

#include <cmath>

#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/world/qv_scene_data_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/nav_mesh.h"
#include "platform/engine/random.h"

namespace {

using Pet = QVPetControllerEntity;

class QVPetControllerEntity_IdleState : public Pet::StateT {
 public:
  void Enter(Pet* o) override { o->IdleStateEnter(); }
  void Exit(Pet* o) override { o->IdleStateExit(); }
};
class QVPetControllerEntity_RunState : public Pet::StateT {
 public:
  void Enter(Pet* o) override { o->RunStateEnter(); }
  void Execute(Pet* o) override { o->RunStateExecute(); }
};
// Has no hooks at all: a posed pet runs no checks and no routines until something else changes its
// state.
class QVPetControllerEntity_ShowState : public Pet::StateT {};

// Whatever is neither Idle nor Run counts as Show, so a new state class needs its own branch here
// or CurrentState() will report it as Show.
template <class S>
constexpr Pet::StateKind KindOf() {
  if constexpr (std::is_same_v<S, QVPetControllerEntity_IdleState>) return Pet::StateKind::Idle;
  else if constexpr (std::is_same_v<S, QVPetControllerEntity_RunState>) return Pet::StateKind::Run;
  else return Pet::StateKind::Show;
}

constexpr std::int32_t kEmojiNormal = 0, kEmojiEyeClose = 6;

}  // namespace

template <class S>
void Pet::Change() {
  // The kind is stored before the switch, so code that runs during the switch already reads the
  // new one.
  m_stateKind = KindOf<S>();
  MyStateMachine::ChangeOwnedState(m_stateMachine, m_currentState, m_previousState, std::make_unique<S>());
}

Pet* Pet::Of(engine::GameObject* petObject) {
  if (!petObject) return nullptr;
  if (auto* pet = petObject->GetComponent<Pet>()) return pet;
  // The agent has to be there before the pet component is added, because Awake looks it up once
  // and keeps the pointer.
  if (!petObject->GetComponent<engine::NavMeshAgent>()) petObject->AddComponent<engine::NavMeshAgent>();
  return petObject->AddComponent<Pet>();
}

void Pet::Awake() {
  SetId();
  engine::GameObject* go = gameObject();
  engine::GameObject* player = go->parent() ? go->parent()->FindChild("Player") : nullptr;
  if (player) {
    mIdlePos = player->FindChild("PetPos");
    if (!mIdlePos) {
      mIdlePos = engine::GameObject::Create("PetPos", player);
      // Behind the walker and to one side; the look-at point below shares the same x but lies
      // ahead, so a pet at its place faces the way the walker does.
      mIdlePos->transform().localPosition = {-0.8f, 0, -1.0f};
    }
    mLookAtPos = player->FindChild("PetLookAtPos");
    if (!mLookAtPos) {
      mLookAtPos = engine::GameObject::Create("PetLookAtPos", player);
      mLookAtPos->transform().localPosition = {-0.8f, 0, 1.0f};
    }
  }
  m_PetAgent = go->GetComponent<engine::NavMeshAgent>();
  if (m_PetAgent) {
    // A standing pet is placed through its transform, so the agent stays off until MoveToTarget
    // needs it.
    m_PetAgent->set_enabled(false);
    m_PetAgent->speed = kDefaultSpeed;
  }
  if (m_SMRendererArr.empty())
    for (QVRenderer* r : go->GetComponentsInChildren<QVRenderer>(true)) m_SMRendererArr.push_back(r);
  SetWantsEveryFrame(true);
  Change<QVPetControllerEntity_IdleState>();
  if (!QVSceneDataMgr::FollowersShownAtOwnLevel())
    go->SetActive(false);
}

void Pet::Update() {
  if (m_currentState) m_stateMachine.SMUpdate();
}

QVAnimation* Pet::PetAnimation() {
  if (!m_PetAnimation) m_PetAnimation = gameObject()->GetComponentInChildren<QVAnimation>(true);
  return m_PetAnimation.Get();
}

// Height is ignored, so slopes and steps don't count as falling behind: (0, 5, 0) and (3, 0, 4)
// are 5 apart.
float Pet::GroundDistance(engine::Vector3 a, engine::Vector3 b) const {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

void Pet::FaceLookAt() {
  if (!mLookAtPos) return;
  const engine::Vector3 p = transform().position(), at = mLookAtPos->transform().position();
  const float dx = at.x - p.x, dz = at.z - p.z;
  // Directly over the target there is no direction to take, so the old rotation stays.
  if (dx * dx + dz * dz < 1e-8f) return;
  transform().SetRotation(engine::Quaternion::Euler(0, std::atan2(dx, dz) * 180.0f / 3.14159265358979f, 0));
}

void Pet::ResetPosition() {
  if (!m_PetAgent) return;
  m_PetAgent->set_enabled(false);
  QVModelUtils::PlayAnimation(PetAnimation(), QVCharacterAnimName::IDLE, 0.3f, true, 1.0f);
  if (mIdlePos) transform().SetPosition(mIdlePos->transform().position());
  FaceLookAt();
  // Activation comes before the state change, since IdleStateEnter starts its routines only on an
  // active object.
  gameObject()->SetActive(true);
  Change<QVPetControllerEntity_IdleState>();
}

void Pet::MoveToTarget() {
  if (!m_PetAgent) return;
  // The agent must be on before it can be asked about the grid or a path; any failed test below
  // ends in a teleport, which switches it off again.
  m_PetAgent->set_enabled(true);
  if (!mIdlePos || !m_PetAgent->isOnNavMesh() || !m_PetAgent->SetDestination(mIdlePos->transform().position()) ||
      m_PetAgent->pathStatus() != engine::NavMeshPathStatus::PathComplete) {
    ResetPosition();
    return;
  }
  Change<QVPetControllerEntity_RunState>();
}

void Pet::SwitchToShowState(engine::Vector3 offset) {
  // Kept in a field because the delayed call takes no arguments; a second call before it fires
  // replaces the offset.
  m_setPetPos = offset;
  BindMethod("SetPetPos", &Pet::SetPetPos);
  Invoke("SetPetPos", 0.1f);
}

void Pet::SetPetPos() {
  // Moves the follow point itself, so the pose becomes the pet's new place relative to the walker.
  if (mIdlePos) mIdlePos->transform().localPosition = m_setPetPos;
  Change<QVPetControllerEntity_ShowState>();
  if (mIdlePos) transform().SetPosition(mIdlePos->transform().position());
  transform().SetLocalEulerAngles({0, 180, 0});
}

void Pet::SetMoveSpeed(std::int32_t speed) {
  if (m_PetAgent) m_PetAgent->speed = static_cast<float>(speed == 0 ? kDefaultSpeed : speed);
}

void Pet::SetEmoji(std::int32_t type) { QVCharacterDataMgr::SetEmoji(m_SMRendererArr, type); }

void Pet::IdleStateEnter() {
  QVModelUtils::PlayAnimation(PetAnimation(), QVCharacterAnimName::IDLE, 0.3f, true, 1.0f);
  FaceLookAt();
  // A hidden pet gets only the pose; ResetPosition shows it and enters Idle again.
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine("PetSpeact", PetSpeact());
  StartCoroutine("CheckAndDoBlink", CheckAndDoBlink());
  BindMethod("CheckDistanceForPlayer", &Pet::CheckDistanceForPlayer);
  InvokeRepeating("CheckDistanceForPlayer", 0.0f, kCheckEvery);
}

void Pet::IdleStateExit() {
  StopCoroutine("PetSpeact");
  StopCoroutine("CheckAndDoBlink");
  // A start still waiting must not set the pet running after it has left Idle.
  StopCoroutine("DelayMove");
  CancelInvoke("CheckDistanceForPlayer");
}

void Pet::CheckDistanceForPlayer() {
  if (!gameObject()->activeInHierarchy() || !mIdlePos) return;
  mDistance = GroundDistance(mIdlePos->transform().position(), transform().position());
  // Three bands: up to 0.6 it stays, up to 8 it runs after it, beyond that it teleports. A gap of
  // 2 therefore starts DelayMove. The check cancels itself first, or its 0.1 second beat would
  // start further moves during the 0.3 second delay; the next IdleStateEnter starts it again.
  if (mDistance > kTeleportDistance) {
    CancelInvoke("CheckDistanceForPlayer");
    ResetPosition();
  } else if (mDistance > kStayDistance) {
    CancelInvoke("CheckDistanceForPlayer");
    StartCoroutine("DelayMove", DelayMove());
  }
}

engine::Routine Pet::DelayMove() {
  co_await engine::WaitForSeconds(kMoveDelay);
  MoveToTarget();
}

void Pet::RunStateEnter() { QVModelUtils::PlayAnimation(PetAnimation(), QVCharacterAnimName::MOVE, 0.3f, true, 1.0f); }

void Pet::RunStateExecute() {
  if (!m_PetAgent || !mIdlePos) return;
  // Idle takes over and measures the gap afresh, which leads to another try or a teleport.
  if (m_PetAgent->pathStatus() != engine::NavMeshPathStatus::PathComplete) return Change<QVPetControllerEntity_IdleState>();
  if (engine::GameObject* walker = mIdlePos->parent()) {
    // Measured to the walker here, not to the follow point as in Idle.
    mDistance = GroundDistance(walker->transform().position(), transform().position());
    if (mDistance > kTeleportDistance) return ResetPosition();
  }
  // While a path is being worked out, the remaining distance says nothing about arrival.
  if (m_PetAgent->pathPending()) return;
  if (m_PetAgent->remainingDistance() < m_StopDistance) {
    m_PetAgent->set_enabled(false);
    return Change<QVPetControllerEntity_IdleState>();
  }
  // Renewed on each update that gets this far, so the pet keeps heading for a point that moves.
  m_PetAgent->SetDestination(mIdlePos->transform().position());
}

engine::Routine Pet::PetSpeact() {
  for (;;) {
    QVModelUtils::PlayAnimation(PetAnimation(), QVCharacterAnimName::IDLE, 0.3f, true, 1.0f);
    co_await engine::WaitForSeconds(static_cast<float>(engine::Random::Range(5, 10)));
    QVModelUtils::PlayAnimation(PetAnimation(), QVCharacterAnimName::SPEACT, 0.3f, false, 1.0f);
    // One frame passes before polling so that the clip has begun; otherwise the loop could see it
    // as finished at once.
    co_await engine::NextFrame();
    while (PetAnimation() && PetAnimation()->IsPlaying(QVCharacterAnimName::SPEACT)) co_await engine::NextFrame();
  }
}

engine::Routine Pet::CheckAndDoBlink() {
  for (;;) {
    co_await engine::WaitForSeconds(engine::Random::Range(3.0f, 6.0f));
    SetEmoji(kEmojiEyeClose);
    co_await engine::WaitForSeconds(0.1f);
    SetEmoji(kEmojiNormal);
  }
}
