#pragma once
// Another player on the map: a walker that mirrors its owner's reported
// position, mount, following creature and fishing, and offers a small menu
// (profile, friend request, friendly fight) when the trainer touches it.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/core/qv_state_machine.h"
#include "client/ui/qv_reply_table.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/world/qv_controller_base.h"
#include "generated/protocol/messages.h"

// Another player's records, kept as given.
// Another player's city as last given: buildings, formation, creatures and
// profile. It only stores what it is given.
class QVOtherPlayer {
 public:
  static QVOtherPlayer* SharedInstance();
  void SetPlayerInfo(const protocol::ChallengeTarget& info) { m_PlayerInfo = info; }
  const std::optional<protocol::ChallengeTarget>& GetPlayerInfo() const { return m_PlayerInfo; }
  void SetBuildingList(std::vector<protocol::Building> buildings) { m_BuildingList = std::move(buildings); }
  const std::vector<protocol::Building>& GetBuildingList() const { return m_BuildingList; }
  void SetFormation(const protocol::Formation& formation) { m_Formation = formation; }
  const std::optional<protocol::Formation>& GetFormation() const { return m_Formation; }
  void SetCardList(std::vector<protocol::Card> cards) { m_CardList = std::move(cards); }
  const std::vector<protocol::Card>& GetCardList() const { return m_CardList; }

 private:
  std::optional<protocol::ChallengeTarget> m_PlayerInfo;
  std::vector<protocol::Building> m_BuildingList;
  std::optional<protocol::Formation> m_Formation;
  std::vector<protocol::Card> m_CardList;
};

class QVOtherControllerEntity : public QVControllerBase {
 public:
  using StateT = MyStateMachine::State<QVOtherControllerEntity>;
  enum class OtherPlayerState : std::int32_t { Idle = 0, Run = 1 };
  static constexpr std::int32_t kFriendFightLevel = 12;
  static constexpr float kRoomBorder = 150.0f;
  static constexpr float kMapExtent = 100000.0f;

  QVOtherControllerEntity() : m_stateMachine(this) { m_MovePos = {1, 1, 1}; }

  void Init(const protocol::PlayerSceneInfo& info);
  // Whether a reported position lies on the map: finite and within
  // kMapExtent of the origin on every axis (rooms included); logged when not.
  static bool IsOnMap(const protocol::PlayerPosInfo& info);
  void UpdatePosition(const protocol::PlayerPosInfo& info);
  void UpdatePos(float x, float y, float z, float dir);
  void MoveToTarget();
  void EnterFishingState();
  void DestroyOtherPlayer();
  void HideOtherPlayer();
  void ShowOtherPlayer();
  void ChangeRide(std::int32_t mountPetId) override;
  bool CheckInBuilding() const;
  virtual void OpenInteractionUI();
  void CheckPlayerInfo();
  void AddFriend();
  void InteractionVs();
  void ShowProfile(const protocol::HPSeeOtherPlayerInfoSC& msg);

  void IdleStateEnter();
  void IdleStateExecute() {}  // standing still needs no per-frame step
  void IdleStateExit();
  void RunStateEnter();
  void RunStateExecute();
  void RunStateExit();

  bool IsStatue() const { return m_IsStatue; }
  const std::optional<protocol::PlayerSceneInfo>& playerInfo() const { return m_PlayerInfo; }
  std::int32_t PlayerId() const { return m_PlayerPosInfo.id; }
  OtherPlayerState State() const { return m_State; }
  bool IsInFishing() const { return m_IsInFishing; }
  engine::GameObject* FishingObject() const { return m_FishingGo; }

  bool m_IsStatue = false;
  std::int32_t m_CurrentMountId = 0;
  protocol::PlayerPosInfo m_PlayerPosInfo;
  engine::Vector3 m_MovePos;

 protected:
  void SetPlayerSceneInfo(const protocol::PlayerSceneInfo& info) { m_PlayerInfo = info; }
  void OnAwake() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnRide() override;
  void OnBaseDestroy() override;

 private:
  template <class S>
  void Change();
  void Listen(bool on);
  void DestroyFishing();
  void SetFollowerShown(bool shown);

  MyStateMachine::StateMachine<QVOtherControllerEntity> m_stateMachine;
  std::unique_ptr<StateT> m_currentState;
  std::unique_ptr<StateT> m_previousState;
  bool m_FishingReady = false;
  bool m_IsInFishing = false;
  std::optional<protocol::PlayerSceneInfo> m_PlayerInfo;
  OtherPlayerState m_State = OtherPlayerState::Idle;
  engine::GameObject* m_FishingGo = nullptr;
  bool m_listening = false;
  QVReplyTable m_profileReply{"QVOtherControllerEntity"};
};
