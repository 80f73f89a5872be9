#pragma once
// A guild guardian roaming the patrol areas of the guild scene: it idles,
// gestures, turns and walks between random points, and stops for a gesture
// when the trainer taps it. It starts no battle and no dialog.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/core/qv_entity_messaging.h"
#include "client/core/qv_state_machine.h"
#include "generated/config/records.h"
#include "platform/engine/vector_math.h"
#include "platform/uikit/ui_types.h"

class QVAnimation;
namespace engine {
class NavMeshAgent;
}

class QVPatrolNpc : public MyStateMachine::BaseGameEntity {
 public:
  using StateT = MyStateMachine::State<QVPatrolNpc>;
  enum class StateKind { None, Patrol, Idle, Run, Speact };
  static constexpr const char* kAsset = "Prefabs/Npc/PatrolNpc";
  static constexpr float kGroundY = 1.73f;
  static constexpr float kMinWalk = 2.5f;
  static constexpr float kSpeactSeconds = 2.333f;

  QVPatrolNpc() : m_stateMachine(this) {}

  // Sets the creature up at a random patrol point with its owner's name;
  // a species without a model leaves it without a state machine.
  void Init(const LocalDataProto::QVLocalCharacterInfo& species, const std::string& ownerName);
  void StopMove();
  void MoveToTarget(uikit::Vector2 point);
  void ShowName(const std::string& ownerName, std::int32_t targetId);

  void PatrolStateEnter();
  void PatrolStateExit();
  void IdleStateEnter();
  void IdleStateExit();
  void RunStateEnter();
  void RunStateExecute();
  void SpeactStateEnter();
  void SpeactStateExit();

  StateKind State() const { return m_stateKind; }
  bool HasStateMachine() const { return m_hasMachine; }

  engine::NavMeshAgent* m_MoveAgent = nullptr;
  QVAnimation* m_NpcAnimation = nullptr;
  uikit::Vector2 m_TargetPatrolPoint{};
  uikit::Vector2 m_CurrentPatrolPoint{};
  float m_Distance = 0;
  engine::GameObject* m_AvatarGo = nullptr;
  engine::GameObject* m_ShadowGo = nullptr;
  engine::GameObject* m_ShowPoint = nullptr;
  std::int32_t index = 0;
  bool isSkin = false;

 protected:
  void Awake() override;
  void Update() override;

 private:
  template <class S>
  void Change();
  void Play(std::string_view clip, bool loop);
  engine::Routine Patrol();
  engine::Routine SelectPatrolPoint();
  engine::Routine PlayerSpeact();

  MyStateMachine::StateMachine<QVPatrolNpc> m_stateMachine;
  std::unique_ptr<StateT> m_currentState;
  std::unique_ptr<StateT> m_previousState;
  StateKind m_stateKind = StateKind::None;
  bool m_hasMachine = false;
};
