/*
 * Holds one NPC's record, position data, cruise graph and state machine, and lets small state
 * objects call back into it. That is why the Enter, Exit and Execute methods of the states are
 * public and work on members shared with the conversation methods, such as the lines to speak, the
 * post to return to and the two triggers. The NPC owns its cruise points and state objects through
 * unique_ptr. Scene objects, the animation and the links between cruise points are plain pointers
 * that own nothing.
 */
#pragma once
// A non-player character standing on a world map: model, shadow, name plate
// and its two triggers (its own and the blocking one), wandering around its
// post, turning to the trainer, walking home after an encounter; and what a
// conversation with it leads to: story lines in the speech bubble, a visit,
// a game function, a blocking battle, or the trainer sent back.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/qv_state_machine.h"
#include "client/core/qv_entity_messaging.h"
#include "client/core/qv_task_view.h"
#include "client/ui/qv_reply_table.h"
#include "client/world/qv_controller_base.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/vector_math.h"

// Only pointers to these classes appear in this header, so naming them is enough; code that calls
// into them needs their full headers.
class QVAnimation;
namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

// A node of the cruise graph. Its neighbours are plain pointers, so they stay valid only while the
// NPC's m_CruisePointList, which owns the nodes, keeps them.
struct CruisePoint {
  std::vector<CruisePoint*> m_CruisePointList;
  engine::Vector3 m_CruisePoint;
  const std::vector<CruisePoint*>& CruisePointList() const { return m_CruisePointList; }
  void AddPoint(CruisePoint* point) {
    if (point) m_CruisePointList.push_back(point);
  }
  // Adds up to four neighbours. AddPoint drops a null, so (p, null, q, null) adds two. Nothing is
  // cleared first, so a second call with the same points lists them twice.
  void SaveCruisePoint(CruisePoint* a, CruisePoint* b, CruisePoint* c, CruisePoint* d) {
    AddPoint(a);
    AddPoint(b);
    AddPoint(c);
    AddPoint(d);
  }
};

struct CommonNpcInfo {
  engine::GameObject* npcGo = nullptr;
  engine::GameObject* showPoint = nullptr;
  QVAnimation* npcAnima = nullptr;
};

class QVNpc : public MyStateMachine::BaseGameEntity {
 public:
  using StateT = MyStateMachine::State<QVNpc>;
  enum class CruiseMode : std::int32_t { Normal = 0, Field = 1, Up = 2, Down = 3, Left = 4, Right = 5 };
  // None is the value before the first state is entered: m_stateKind starts with it while
  // m_currentState is still null.
  enum class StateKind { None, Idle, Run, Cruise, Dialog };
  using EditorNPCDir = QVControllerBase::EditorNPCDir;

  static constexpr float kCruiseDistance = 1.5f;
  static constexpr float kBlockStopDistance = 1.5f;
  static constexpr float kBlockLockSeconds = 30.0f;

  // The machine is built with this NPC's address, so the NPC must stay at that address for as long
  // as the machine is used.
  QVNpc() : m_stateMachine(this) {}
  // Condition type to kind: the 13 task kinds the NPCs know.
  enum class QuestKind { Battle, Talk };
  // The map is const, so look a condition type up with find or at; operator[] does not compile on
  // it.
  static const std::map<std::string, QuestKind>& QuestKinds();

  virtual void ResetCollider();
  virtual void OnAwake() {}
  void ShowName(const std::string& name, std::int32_t targetType, bool passed);
  void BackBasePos();

  // Conversations.
  void TargetInteraction();
  void TargetEnter(engine::Transform* trainer);
  void OnHandleDialog();
  void StartBlockEvent();
  void PlayerBackToBasePos();
  virtual void OnHandleBattle();
  void OnHandleBacking();
  void OnHandleVisitNpc();
  void OnHandleSubmitPet();
  void OnHandleOpenActive();
  virtual void BattleOver();

  // States (the state classes forward to these).
  void IdleStateEnter();
  void IdleStateExit();
  void RunStateEnter();
  void RunStateExecute();
  void CruiseStateExecute();
  void DialogStateEnter();
  void DialogStateExecute();

  engine::GameObject* ShowPoint();
  QVAnimation* NpcAnimation() const { return m_Animation; }
  std::int32_t NpcId() const { return m_NpcId; }
  // Null until a record is set. The pointer leads into the optional itself, so do not keep it
  // beyond a reset of m_LocalNpcData or the life of the NPC.
  const LocalDataProto::QVLocalNpc* LocalNpcData() const { return m_LocalNpcData ? &*m_LocalNpcData : nullptr; }
  CruiseMode CurrentCruiseMode() const { return m_CurrentCruiseMode; }
  void SetCurrentCruiseMode(CruiseMode mode);
  StateKind CurrentState() const { return m_stateKind; }
  const std::vector<std::unique_ptr<CruisePoint>>& CruisePoints() const { return m_CruisePointList; }
  CruisePoint* CurrentCruisePoint() const { return m_CurrentCruisePoint; }
  CruisePoint* TargetCruisePoint() const { return m_TargetCruisePoint; }
  engine::BoxCollider* BlockTrigger() const { return m_BlockTrigger; }
  engine::BoxCollider* SelfTrigger() const { return m_SelfTrigger; }

  std::int32_t m_NpcId = 0;
  engine::Vector3 m_BasePos;
  engine::Vector3 m_TargetPos;
  float m_BaseDir = 0;
  bool m_IsReturn = false;
  float m_StopDistance = 0.1f;
  bool isBlock = false;
  float m_Distance = 0;
  float m_MoveSpeed = 4.0f;
  // Starts at the class default of 1.5 but belongs to the instance, so one NPC can get another
  // distance without changing the rest.
  float m_CruiseDistance = kCruiseDistance;
  std::vector<std::string> m_CurrentDialog;
  EditorNPCDir m_BackDir = EditorNPCDir::None;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Has no body here, so a source file that uses it must also contain its definition.
  template <class S>
  void Change();
  void InitCruisePoint();
  engine::Routine playerSpeact();
  engine::Routine SelectCruisePoint();
  engine::Routine DelayMoveToTarget();
  engine::Routine DelaySetPlayerStateRoutine();
  void DelaySetPlayerState();
  bool BarrierMet() const;
  bool IsPassed() const;
  std::optional<QVMainTask> TaskOfThisNpc() const;
  bool CheckCondition();
  void HanldeBlockEvent();
  void ShowDialog(const std::vector<std::string>& lines, std::function<void()> followUp);
  void ListenVisit(bool on);
  void SendVisit();
  void Play(const char* clip, bool loop);
  float GroundDistance(engine::Vector3 to) const;
  void LookAtGround(engine::Vector3 at);

  MyStateMachine::StateMachine<QVNpc> m_stateMachine;
  std::unique_ptr<StateT> m_currentState;
  std::unique_ptr<StateT> m_previousState;
  StateKind m_stateKind = StateKind::None;
  std::optional<LocalDataProto::QVLocalNpc> m_LocalNpcData;
  engine::GameObject* m_ShowPoint = nullptr;
  engine::BoxCollider* m_BlockTrigger = nullptr;
  engine::BoxCollider* m_SelfTrigger = nullptr;
  CruiseMode m_CurrentCruiseMode = CruiseMode::Normal;
  std::vector<std::unique_ptr<CruisePoint>> m_CruisePointList;
  CruisePoint* m_CurrentCruisePoint = nullptr;
  CruisePoint* m_TargetCruisePoint = nullptr;
  QVAnimation* m_Animation = nullptr;
  engine::GameObject* m_AvatarGo = nullptr;
  bool m_listeningVisit = false;
  QVReplyTable m_visitReply{"QVNpc"};
  bool m_listeningBattle = false;
  bool m_announced = false;
};
