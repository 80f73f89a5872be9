#pragma once
// The own trainer on the world map: a state machine of idle, walk, run and
// fishing; taps on the map and the joystick; walks to points other code asks
// for; the position upload; what a scene switch does to mount and pet; and
// what its trigger contacts do (grass encounters, portals, NPCs, other
// players), with the encounter roll and the fatigue purchase.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/qv_state_machine.h"
#include "client/ui/qv_reply_table.h"
#include "client/world/qv_controller_base.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_scene_data_mgr.h"
#include "generated/protocol/messages.h"
#include "platform/engine/camera.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"

namespace engine {
class Camera;
}
namespace uikit {
class UIJoystick;
}

class QVOtherControllerEntity;

// A fishing spot: the directions in which its water lies.
class QVFishPlatform : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVFishPlatform)
  // A null list keeps the directions; a list replaces them in order.
  void SetDir(const std::vector<std::int32_t>* fishDir) {
    if (fishDir) FishDirList = *fishDir;
  }
  const std::vector<std::int32_t>& GetDir() const { return FishDirList; }
  std::vector<std::int32_t> FishDirList;
};

class QVPlayerControllerEntity : public QVControllerBase, public engine::TriggerListener {
 public:
  using StateT = MyStateMachine::State<QVPlayerControllerEntity>;

  static constexpr const char* kJoystickPath =
      "CityUIRoot/ChildRoot/CityMainUIController/Anchor-BottomLeft/JoystickPanel";
  static constexpr float kRayLength = 1000.0f;
  static constexpr int kTapLayerMask = 256;
  static constexpr float kUploadFirst = 0.5f, kUploadEvery = 1.0f;
  static constexpr float kDoorWalkSpeed = 1.5f;
  static constexpr std::int32_t kFishingFatigue = 4;
  static constexpr float kFishingLockSeconds = 60.0f;
  static constexpr float kHealingLockSeconds = 30.0f;
  static constexpr float kBiteRollSeconds = 2.0f;
  static constexpr int kLastBiteRoll = 6;
  static constexpr int kFishingCountDown = 10;
  static constexpr const char* kTapMarkerAsset = "Effects/Common/VX_Eff_CommonEff_MoveTips";
  static constexpr std::int32_t kGoldItemId = 100000001;

  QVPlayerControllerEntity() : m_stateMachine(this) {}

  static QVPlayerControllerEntity* SharedInstance() { return m_self; }
  // Talks to the NPC at once (the task controller's way to a near NPC).
  void TriggerNpc(engine::GameObject* npcGo);

  void StopMove();
  void MoveToTarget(engine::Vector3 target, engine::GameObject* npcGo);
  void MoveToEnemy(engine::Vector3 enemyPos, const protocol::Enemy& enemy);
  void SetPortalPoint(engine::Vector3 point, float dir);
  void ResetPos();
  void UpLoadPosInfo();
  void SwitchControllerMode();
  void HandleSwitchScene(std::int32_t areaType, QVSceneDataMgr::BuildingCategory buildingCategory);
  // The scene switch's end, as broadcast.
  void SwitchScene(std::int32_t areaType, QVSceneDataMgr::BuildingCategory buildingCategory) {
    HandleSwitchScene(areaType, buildingCategory);
  }
  void AbsoluteTriggerPet() { m_absolute = true; }
  bool RateEncounterEnemy();

  // Input (the touch event, the joystick's two events).
  void MouseOrTouchClickHandler(engine::Vector3 screenPos, bool isLongPress);
  void Joystick_On_JoystickHolding(uikit::UIJoystick& joystick);
  void Joystick_On_JoystickMoveEnd(uikit::UIJoystick& joystick);
  void BackPointForDir(QVControllerBase::EditorNPCDir dir, std::function<void()> callback);
  void UiWindowCreate();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void ShowBuyApWindow();
  // Asks the server for the fatigue purchase offer (9103) and shows it when
  // it comes; map windows that find fatigue short use it too.
  void RequestFatigueOffer();

  // Doors, healing, pick-ups.
  void TriggerDoor(engine::GameObject* door);
  void _Entrance();
  void TriggerHealing(engine::GameObject* spot);
  void TriggerPickUpItem(engine::GameObject* item);
  void TriggerChamtionChest(engine::GameObject* chest);
  void OnHandlePickUp();
  void OnHandleChamChest();
  // Fishing.
  void TriggerFishing(engine::GameObject* spot);
  void OnHandleFishing();
  void SendFishingMessage();
  void HandleFishingMessage(const protocol::FishingSC& msg);
  void FishingEvent();
  void FishingBattleOver();
  void FishingDone();
  void FishingStateEnter();
  void FishingStateExit();
  engine::Vector3 FloatPoint();
  QVOtherControllerEntity* CurrentInteractionPlayer() const;

  // State steps (the state classes forward to these).
  void IdleStateEnter();
  void IdleStateExecute() {}  // standing still needs no per-frame step
  void IdleStateExit();
  void WalkStateEnter();
  void WalkStateExecute();
  void RunStateEnter();
  void RunStateExecute();
  void RunStateExit();

  enum class StateKind { None, Idle, Walk, Run, Fishing };
  StateKind CurrentState() const { return m_stateKind; }
  bool isRun() const { return m_isRun; }

  engine::Vector3 m_WalkPos;
  float m_MoveX = 0, m_MoveY = 0;
  engine::Vector3 m_NowPos;
  engine::Vector3 m_oldPos;
  engine::GameObject* m_TargetNpc = nullptr;
  std::function<void()> m_BackCall;
  bool m_isPopUp = false;
  engine::GameObject* m_WalkPoint = nullptr;
  engine::Handle<engine::Camera> m_MainCamera;  // the map camera goes with its scene
  engine::Handle<uikit::UIJoystick> m_MoveJoystick;
  engine::Vector3 m_PortalPoint;
  float m_PortalDir = 0;
  engine::GameObject* m_MouseClickEff = nullptr;
  std::optional<protocol::Enemy> m_Enemy;
  std::int32_t m_FishingState = 0;
  bool m_absolute = false;
  int m_movesSent = 0;  // position uploads so far
  std::int32_t m_leaveTime = 0;
  std::int32_t m_needCrystal = 0;
  std::int32_t m_sellingTiredNum = 0;
  QVFishPlatform* m_fishDir = nullptr;
  engine::GameObject* m_CurrentTriggerArea = nullptr;
  engine::GameObject* m_FishingGo = nullptr;
  bool m_IsFishing = false;
  int m_FishingRateCount = 0;
  // Where the bite rolls come from: the engine's generator.
  std::function<float()> m_biteRoll = [] { return engine::Random::value(); };
  // Where the encounter rolls come from: the engine's generator.
  std::function<float()> m_encounterRoll = [] { return engine::Random::value(); };
  engine::GameObject* m_BuildingGo = nullptr;
  engine::GameObject* currentPickUpItem = nullptr;
  // The pick-up or road chest whose trigger the trainer stands in.
  engine::Handle<engine::GameObject> m_standingOnPickUp;
  engine::Handle<QVOtherControllerEntity> m_CurrentInteractionPlayer;

 protected:
  void OnAwake() override;
  void OnUpdate() override;
  void OnRide() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnBaseDestroy() override;

 private:
  template <class S>
  void Change();
  void ChangeToWalk();
  void ChangeToFishing();
  engine::Camera* MainCamera();
  uikit::UIJoystick* Joystick();
  void UpLoadPosTimer();
  engine::Routine EncounterEnemy();
  void TriggerGrass();
  void TriggerTransmit(const std::string& portalName);
  void TriggerBlockNpc(engine::GameObject* trigger);
  void TriggerOtherPlayer(engine::GameObject* trigger);
  // Another player's walker (or, failing it, the trigger itself): it becomes
  // the current one and shows its interaction buttons.
  void PlayerInteraction(engine::GameObject* owner, engine::GameObject* trigger);
  // A hunting target: its battle, when the trainer has one to fight.
  void TriggerHunting();
  void TurnTo(engine::Vector3 at);
  void SetFishingEffect(const engine::GameObject* effect);
  engine::Routine DelayMove();
  engine::Routine DelayClose();
  engine::Routine DelayDialog(CommonNpcInfo nurse);
  engine::Routine DelayCloseDialog();
  engine::Routine DestroyPickUpItem(std::int32_t id);
  engine::Routine DestroyChamChest();
  engine::Routine PlayFishAnimation();
  engine::Routine RateFishing();
  engine::Routine HandleRiseToFish(protocol::FishingSC msg);
  void ListenNetwork(bool on);
  void BuyTiredReq();
  // The offer's "do not remind me" box.
  static void CheckCallBack(bool isCheck);
  void GotoRechargeWindow();
  std::int32_t AreaType() const;

  static inline QVPlayerControllerEntity* m_self = nullptr;
  MyStateMachine::StateMachine<QVPlayerControllerEntity> m_stateMachine;
  // The machine keeps no state objects: each change makes one, kept here
  // until the next change.
  std::unique_ptr<StateT> m_currentState;
  std::unique_ptr<StateT> m_previousState;
  StateKind m_stateKind = StateKind::None;
  bool m_isRun = false;
  bool m_edgeLogged = false;  // a map without edge walls is told once
  bool m_listening = false;
  QVReplyTable m_tiredReplies{"QVPlayerControllerEntity"};
  bool m_subscribed = false;
  bool m_listeningFishBattle = false;
};
