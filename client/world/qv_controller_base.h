#pragma once
// The base of every walker on the world map (the own trainer, other players,
// statues): its avatar and mount, the sizes, speed, name point, shadow and
// encounter rate that riding changes, the following creature, the name plate,
// points behind the walker and the idle fidget. It sits on the object
// "Player" of a player object whose sibling "Pet" carries the following
// creature.

#include <cstdint>
#include <string>

#include "client/core/qv_entity_messaging.h"
#include "generated/config/records.h"
#include "platform/engine/routine.h"
#include "platform/engine/vector_math.h"

class QVEntityAppearence;
class QVAnimation;
class QVShowNameController;
class QVPetControllerEntity;
namespace engine {
class CharacterController;
class NavMeshAgent;
class GameObject;
}  // namespace engine

class QVControllerBase : public MyStateMachine::BaseGameEntity {
 public:
  enum class MountRideType : std::int32_t { None = 0, Dozmoth = 1, Tidorca = 2 };
  enum class EditorNPCDir : std::int32_t { None = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

  static constexpr const char* kSelfPlayerName = "SelfPlayer(Clone)";
  static constexpr float kWalkSpeed = 6.0f;

  bool CreateAvatar(const std::string& modelName, int isFlash);
  bool ChangeAvatar(const std::string& modelName);
  void Ride(std::int32_t mountPetId);
  void UnRide();
  virtual void ChangeRide(std::int32_t mountPetId);
  void SetRideProperty();
  void SetUnRideProperty();
  void SetPlayerMoveSpeed(float speed);
  void EnterFishingArea();
  void ExitFishingArea();
  engine::Vector3 GetBackDirPoint(EditorNPCDir dir, float distance);
  engine::Vector3 GetBackDirPointByDir(float angle, float distance);
  void CreateFollowPet(std::int32_t petId);
  void ChangeFollowPet(std::int32_t petId);
  QVShowNameController* ShowName(const std::string& name, std::int32_t targetType, std::int32_t id,
                                 std::int32_t funType, std::int32_t titleId);
  virtual void SetShowPointPos(engine::Vector3 offset);
  engine::Routine playerSpeact();

  // The own trainer's object (its parent is "SelfPlayer(Clone)").
  bool IsSelfPlayer() const;
  // The mount record of a mount creature id, none without one.
  static const LocalDataProto::QVMountInfo* MountInfo(std::int32_t petId);

  bool isRide() const { return m_isRide; }
  QVAnimation* PlayerAnimation() const { return m_PlayerAnimation; }
  QVAnimation* RideAnimation() const { return m_mountAnimation; }
  engine::GameObject* showNamePoint() const { return m_showNamePoint; }
  engine::GameObject* petObject() const { return m_PetGo; }
  // The following creature's walker; none without a follower.
  QVPetControllerEntity* petController() const;
  engine::CharacterController* characterController() const { return m_PlayerController; }
  engine::NavMeshAgent* agent() const { return m_PlayerAgent; }
  float moveSpeed() const { return m_MoveSpeed; }
  // The following creature's speed; 0 is its default.
  std::int32_t petSpeed() const { return m_PetSpeed; }
  engine::GameObject* shadow() const { return m_ShadowGo; }
  MountRideType rideType() const { return m_RideType; }
  QVEntityAppearence* appearence() const { return m_app; }

  float m_StopDistance = 0.05f;
  std::int32_t m_PetId = 0;
  float m_BackDistacne = 2.0f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnBaseDestroy() {}
  virtual void OnRide() {}
  // Puts a shown following creature back behind the walker; an id with no
  // model built (below the follower level) stays hidden.
  void ResetFollowPet();

  engine::CharacterController* m_PlayerController = nullptr;
  engine::NavMeshAgent* m_PlayerAgent = nullptr;
  QVAnimation* m_PlayerAnimation = nullptr;
  QVEntityAppearence* m_app = nullptr;
  QVEntityAppearence* m_mountApp = nullptr;
  QVAnimation* m_mountAnimation = nullptr;
  bool m_isRide = false;
  float m_MoveSpeed = kWalkSpeed;
  std::int32_t m_PetSpeed = 0;
  std::int32_t m_RidePetId = 0;
  engine::GameObject* m_CurrentFollowPet = nullptr;
  engine::GameObject* m_PetGo = nullptr;
  engine::GameObject* m_showNamePoint = nullptr;
  engine::GameObject* m_ShadowGo = nullptr;
  MountRideType m_RideType = MountRideType::None;

 private:
  // The mount whose record sizes this walker: the own player's for the own
  // trainer, the ridden one for others.
  std::int32_t SizingMountId() const;
};
