#pragma once
// The creature that follows a walker on the map: it stands at the walker's
// follow point, trots after it on the navigation grid when the walker moves
// away, teleports back when it falls too far behind, gestures and blinks
// while standing; a statue's follower is posed beside the pedestal instead.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/qv_entity_messaging.h"
#include "client/core/qv_state_machine.h"
#include "platform/engine/routine.h"
#include "platform/engine/vector_math.h"

class QVAnimation;
class QVRenderer;
namespace engine {
class GameObject;
class NavMeshAgent;
}  // namespace engine

class QVPetControllerEntity : public MyStateMachine::BaseGameEntity {
 public:
  using StateT = MyStateMachine::State<QVPetControllerEntity>;
  enum class StateKind { None, Idle, Run, Show };

  static constexpr float kStayDistance = 0.6f;
  static constexpr float kTeleportDistance = 8.0f;
  static constexpr float kMoveDelay = 0.3f;
  static constexpr float kCheckEvery = 0.1f;
  static constexpr std::int32_t kDefaultSpeed = 7;

  QVPetControllerEntity() : m_stateMachine(this) {}
  // The follower under a walker's root ("Pet"), made when missing.
  static QVPetControllerEntity* Of(engine::GameObject* petObject);

  void ResetPosition();
  void MoveToTarget();
  void SwitchToShowState(engine::Vector3 offset);
  void SetPetPos();
  void SetMoveSpeed(std::int32_t speed);
  void SetEmoji(std::int32_t type);

  QVAnimation* PetAnimation();
  engine::GameObject* PetFollowPos() const { return mIdlePos; }
  engine::NavMeshAgent* agent() const { return m_PetAgent; }
  StateKind CurrentState() const { return m_stateKind; }

  void IdleStateEnter();
  void IdleStateExit();
  void RunStateEnter();
  void RunStateExecute();
  void CheckDistanceForPlayer();

  float mDistance = 0;
  float m_StopDistance = 0.05f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  template <class S>
  void Change();
  float GroundDistance(engine::Vector3 a, engine::Vector3 b) const;
  void FaceLookAt();
  engine::Routine DelayMove();
  engine::Routine PetSpeact();
  engine::Routine CheckAndDoBlink();

  MyStateMachine::StateMachine<QVPetControllerEntity> m_stateMachine;
  std::unique_ptr<StateT> m_currentState;
  std::unique_ptr<StateT> m_previousState;
  StateKind m_stateKind = StateKind::None;
  engine::Handle<QVAnimation> m_PetAnimation;
  engine::Vector3 m_setPetPos;
  engine::GameObject* mIdlePos = nullptr;
  engine::GameObject* mLookAtPos = nullptr;
  engine::NavMeshAgent* m_PetAgent = nullptr;
  std::vector<QVRenderer*> m_SMRendererArr;
};
