/*
 * Runs a background NPC that stands, gestures, turns and strolls between points of the map's
 * patrol area. Awake finds the agent and child objects, then Init builds the model and starts the
 * machine that Update drives. Patrol waits and rolls for the next act; some rolls lead to Idle,
 * which picks a target and goes on to Run, and arrival leads back to Patrol. StopMove breaks into
 * this circle with the Speact state, which also ends in Patrol. Each routine belongs to a state
 * that starts it on Enter and stops it on Exit.
 */
#include "client/world/qv_patrol_npc.h"

#include <cmath>

#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_model_parts.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "platform/engine/log.h"
#include "platform/engine/nav_mesh.h"
#include "platform/engine/random.h"

namespace {

using P = QVPatrolNpc;

// Needs no per-frame step, because the Patrol routine does its own waiting.
class QVPatrolNpc_PatrolState : public P::StateT {
 public:
  void Enter(P* o) override { o->PatrolStateEnter(); }
  void Exit(P* o) override { o->PatrolStateExit(); }
};
class QVPatrolNpc_IdleState : public P::StateT {
 public:
  void Enter(P* o) override { o->IdleStateEnter(); }
  void Exit(P* o) override { o->IdleStateExit(); }
};
class QVPatrolNpc_RunState : public P::StateT {
 public:
  void Enter(P* o) override { o->RunStateEnter(); }
  void Execute(P* o) override { o->RunStateExecute(); }
};
class QVPatrolNpc_SpeactState : public P::StateT {
 public:
  void Enter(P* o) override { o->SpeactStateEnter(); }
  void Exit(P* o) override { o->SpeactStateExit(); }
};

// Whatever is not named falls to Speact, so a new state class needs its own branch here.
template <class S>
constexpr P::StateKind KindOf() {
  if constexpr (std::is_same_v<S, QVPatrolNpc_PatrolState>) return P::StateKind::Patrol;
  else if constexpr (std::is_same_v<S, QVPatrolNpc_IdleState>) return P::StateKind::Idle;
  else if constexpr (std::is_same_v<S, QVPatrolNpc_RunState>) return P::StateKind::Run;
  else return P::StateKind::Speact;
}

// Exactly (0, 0) means that no target is set.
bool IsZero(uikit::Vector2 p) { return p.x == 0 && p.y == 0; }

engine::Quaternion RandomTurn() { return engine::Quaternion::Euler(0, static_cast<float>(engine::Random::Range(0, 360)), 0); }

}  // namespace

template <class S>
void QVPatrolNpc::Change() {
  // Set before the machine changes, so that code run by the new state's Enter already sees the new
  // kind.
  m_stateKind = KindOf<S>();
  MyStateMachine::ChangeOwnedState(m_stateMachine, m_currentState, m_previousState, std::make_unique<S>());
}

void QVPatrolNpc::Awake() {
  m_MoveAgent = gameObject()->GetComponent<engine::NavMeshAgent>();
  m_ShadowGo = gameObject()->FindChild("CharacterContainer");
  m_ShowPoint = gameObject()->FindChild("ShowPoint");
}

void QVPatrolNpc::Update() {
  if (m_hasMachine) m_stateMachine.SMUpdate();
}

void QVPatrolNpc::Init(const LocalDataProto::QVLocalCharacterInfo& species, const std::string& ownerName) {
  engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateAvatarWithEffects(species.m_id);
  if (!model) {
    engine::Debug::LogWarning("QVPatrolNpc: no model for species " + std::to_string(species.m_id) + "; it stays put");
    return;
  }
  m_AvatarGo = model;
  model->SetParent(gameObject(), false);
  const std::optional<uikit::Vector2> at = QVSceneMgr::Instance ? QVSceneMgr::Instance->GetPatrolPoint() : std::nullopt;
  // A patrol point is flat: its y is the world's z, so (3, 7) becomes x 3, z 7 at the fixed ground
  // height.
  if (at) transform().SetPosition({at->x, kGroundY, at->y});
  gameObject()->set_name(std::to_string(species.m_id));
  transform().SetRotation(RandomTurn());
  const float s = species.m_cityModelScale;
  model->transform().SetLocalEulerAngles({0, 180, 0});
  model->transform().localPosition = {};
  model->transform().localScale = {s, s, s};
  m_NpcAnimation = model->GetComponent<QVAnimation>();
  // Read back from the transform, so the starting point is right even when the map gave no patrol
  // point.
  const engine::Vector3 p = transform().position();
  m_CurrentPatrolPoint = {p.x, p.z};
  if (m_ShadowGo) {
    // The shadow has just two sizes: a model scale of 1 gives 1.3, a scale of 0.9 gives 0.7.
    const float k = s >= 1 ? 1.3f : 0.7f;
    m_ShadowGo->transform().localScale = {k, k, k};
  }
  ShowName(ownerName, species.m_id);
  SetId();
  // Comes last, because entering Patrol plays a clip on the animation found above. Until then
  // Update and StopMove do nothing.
  m_hasMachine = true;
  Change<QVPatrolNpc_PatrolState>();
}

void QVPatrolNpc::ShowName(const std::string& ownerName, std::int32_t targetId) {
  if (!QVShowPlayerInfo::Instance || !m_ShowPoint) return;
  QVShowPlayerInfo::Instance->CreateShowNamePanel(m_ShowPoint, ownerName, QVSceneDataMgr::TargetType::Npc, targetId, true,
                                                  0, 0);
}

void QVPatrolNpc::Play(std::string_view clip, bool loop) { QVModelUtils::PlayAnimation(m_NpcAnimation, clip, 0.3f, loop, 1.0f); }

// ---- states ----

void QVPatrolNpc::PatrolStateEnter() {
  // Patrol sets this on its way to Idle; left true, it would end the routine's loop before the
  // first pass.
  isSkin = false;
  StartCoroutine("Patrol", Patrol());
}
void QVPatrolNpc::PatrolStateExit() { StopCoroutine("Patrol"); }

void QVPatrolNpc::IdleStateEnter() {
  // Run has no exit step, so after an arrival the agent stays on until this point.
  if (m_MoveAgent) m_MoveAgent->set_enabled(false);
  StartCoroutine("SelectPatrolPoint", SelectPatrolPoint());
}
void QVPatrolNpc::IdleStateExit() { StopCoroutine("SelectPatrolPoint"); }

void QVPatrolNpc::RunStateEnter() { Play(QVCharacterAnimName::MOVE, true); }

void QVPatrolNpc::RunStateExecute() {
  if (!m_MoveAgent || !m_MoveAgent->enabled() || m_MoveAgent->pathPending()) return;
  if (m_MoveAgent->remainingDistance() >= 0.01f) return;
  // The reached target becomes the point from which the next walk is measured.
  m_CurrentPatrolPoint = m_TargetPatrolPoint;
  Change<QVPatrolNpc_PatrolState>();
}

void QVPatrolNpc::SpeactStateEnter() { StartCoroutine("PlayerSpeact", PlayerSpeact()); }
void QVPatrolNpc::SpeactStateExit() { StopCoroutine("PlayerSpeact"); }

// ---- routines ----

engine::Routine QVPatrolNpc::Patrol() {
  while (!isSkin) {
    Play(QVCharacterAnimName::IDLE, true);
    index = engine::Random::Range(5, 15);
    co_await engine::WaitForSeconds(static_cast<float>(index));
    // The second roll picks the act: 0 to 2 plays a gesture, 3 to 5 goes looking for a new point,
    // and anything higher only turns the NPC before the next wait.
    index = engine::Random::Range(0, 10);
    if (index <= 2) {
      Play(QVCharacterAnimName::SPEACT, false);
      co_await engine::WaitForSeconds(kSpeactSeconds);
    } else if (index <= 5) {
      isSkin = true;
      Change<QVPatrolNpc_IdleState>();  // stops this routine
      co_return;
    } else {
      transform().SetRotation(RandomTurn());
    }
  }
}

engine::Routine QVPatrolNpc::SelectPatrolPoint() {
  Play(QVCharacterAnimName::IDLE, true);
  for (;;) {
    // A target still to be reached ends the search. After an arrival the target equals the current
    // point, and after StopMove it is zero, so both go on to pick a new one.
    if (!IsZero(m_TargetPatrolPoint) && !(m_TargetPatrolPoint == m_CurrentPatrolPoint)) co_return;
    const std::optional<uikit::Vector2> next = QVSceneMgr::Instance ? QVSceneMgr::Instance->GetPatrolPoint() : std::nullopt;
    if (!next) {
      engine::Debug::LogWarning("QVPatrolNpc: no patrol area on this map; it stays put");
      co_return;
    }
    // From (0, 0) to (3, 4) this gives 5. A point nearer than kMinWalk is passed over with a
    // gesture, and the loop draws again.
    m_Distance = std::hypot(next->x - m_CurrentPatrolPoint.x, next->y - m_CurrentPatrolPoint.y);
    if (m_Distance < kMinWalk) {
      Play(QVCharacterAnimName::SPEACT, false);
      co_await engine::WaitForSeconds(kSpeactSeconds);
      m_TargetPatrolPoint = {};
      continue;
    }
    m_TargetPatrolPoint = *next;
    MoveToTarget(*next);  // changes to Run, which stops this routine
    co_return;
  }
}

engine::Routine QVPatrolNpc::PlayerSpeact() {
  Play(QVCharacterAnimName::SPEACT, false);
  co_await engine::WaitForSeconds(kSpeactSeconds);
  Change<QVPatrolNpc_PatrolState>();
}

void QVPatrolNpc::MoveToTarget(uikit::Vector2 point) {
  if (m_MoveAgent) {
    // Idle switched the agent off, and it has to be on before it takes a destination.
    m_MoveAgent->set_enabled(true);
    m_MoveAgent->SetDestination({point.x, transform().position().y, point.y});
  }
  Change<QVPatrolNpc_RunState>();
}

void QVPatrolNpc::StopMove() {
  if (!m_hasMachine) return;
  if (m_MoveAgent) m_MoveAgent->set_enabled(false);
  // Without this the abandoned target would still differ from the current point, and
  // SelectPatrolPoint would return at once and leave the NPC standing in Idle.
  m_TargetPatrolPoint = {};
  Change<QVPatrolNpc_SpeactState>();
}
