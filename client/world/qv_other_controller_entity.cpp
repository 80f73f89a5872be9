/*
 * Moves another player's figure according to the position reports that arrive for it. Init dresses
 * the figure for the current area; after that UpdatePosition stores each accepted report and
 * either walks or places the figure, or switches fishing on or off. Walking goes through
 * MoveToTarget into the Run state, which returns to Idle on arrival, and both states choose their
 * clips from the shared ride and fishing members. The touch menu is separate from this: its
 * requests go out through QVInteractionDataMgr, and the profile answer comes back through Listen
 * to ShowProfile.
 */
#include "client/world/qv_other_controller_entity.h"

#include <cmath>

#include <fmt/format.h>

#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_player_screens.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_pet_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/nav_mesh.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using Other = QVOtherControllerEntity;
using Kind = QVInteractionBase::InteractionType;

// The state objects hold no data and pass each call to the entity, so Change can simply make a new
// one every time.
class IdleState : public Other::StateT {
 public:
  void Enter(Other* o) override { o->IdleStateEnter(); }
  void Execute(Other* o) override { o->IdleStateExecute(); }
  void Exit(Other* o) override { o->IdleStateExit(); }
};
class RunState : public Other::StateT {
 public:
  void Enter(Other* o) override { o->RunStateEnter(); }
  void Execute(Other* o) override { o->RunStateExecute(); }
  void Exit(Other* o) override { o->RunStateExit(); }
};

void PlayLoop(QVAnimation* a, std::string_view clip) { QVModelUtils::PlayAnimation(a, clip, 0.3f, true, 1.0f); }

bool Far(float x, float z) { return std::fabs(x) > Other::kRoomBorder || std::fabs(z) > Other::kRoomBorder; }
bool Near(float x, float z) { return std::fabs(x) < Other::kRoomBorder || std::fabs(z) < Other::kRoomBorder; }

// Gives 0 when there is no scene manager or no area info, so callers can compare the result
// without a null check.
std::int32_t CurrentAreaType() {
  const auto* area = QVSceneMgr::Instance ? QVSceneMgr::Instance->AreaInfo() : nullptr;
  return area ? area->m_areaType : 0;
}

}  // namespace

// One record serves all other players, so setting a profile replaces that of the player looked at
// before.
QVOtherPlayer* QVOtherPlayer::SharedInstance() {
  static QVOtherPlayer instance;
  return &instance;
}

template <class S>
void Other::Change() {
  MyStateMachine::ChangeOwnedState(m_stateMachine, m_currentState, m_previousState, std::make_unique<S>());
}

void Other::OnAwake() {
  // Must be known before the change to Idle, because IdleStateEnter picks between the fishing and
  // the ordinary standing clip by it.
  m_FishingReady = CurrentAreaType() == QVSceneDataMgr::SceneType_Fishing;
  SetId();
  Change<IdleState>();
  gameObject()->set_tag(QVSceneDataMgr::Tag_OtherPlayer);
}

void Other::OnStart() {
  if (engine::GameObject* trigger = gameObject()->FindChild("InteractionCollider")) trigger->set_tag(QVSceneDataMgr::Tag_OtherPlayer);
}

void Other::OnUpdate() { m_stateMachine.SMUpdate(); }

// Entering Idle again makes IdleStateEnter choose the clips anew from the present m_isRide and
// m_RideType.
void Other::OnRide() { Change<IdleState>(); }

void Other::OnBaseDestroy() {
  // The reply handlers capture this, so they have to be gone before the entity is. The fishing
  // object is created without a parent and would otherwise stay behind in the scene.
  Listen(false);
  DestroyFishing();
}

void Other::SetFollowerShown(bool shown) {
  if (!m_PetGo) return;
  if (shown) {
    m_PetGo->SetActive(true);
    // The owner may have moved far while the follower was inactive, so its position is reset once
    // it is active again.
    if (auto* pet = petController()) pet->ResetPosition();
  } else {
    m_PetGo->SetActive(false);
  }
}

bool Other::CheckInBuilding() const {
  const engine::Vector3 p = transform().position();
  // Both axes must lie below -150: (-200, -200) in a town counts as inside, (-200, 0) does not.
  return p.x < -kRoomBorder && p.z < -kRoomBorder && QVSceneDataMgr::CheckAreaTypeIfTown(0);
}

// The area decides what is shown beside the figure. A mount is ridden only in the last branch. The
// follower is hidden in the Sociaty area and inside town buildings, shown in the Special area and
// the last branch, and left as it is in the Fishing area. CheckInBuilding reads the transform, so
// the figure must already stand at its place when this is called.
void Other::Init(const protocol::PlayerSceneInfo& info) {
  m_PlayerInfo = info;
  m_CurrentMountId = info.mountingPetId;
  m_PetId = info.followingPetId;
  ShowName(info.name.value_or(""), static_cast<std::int32_t>(QVSceneDataMgr::TargetType::OtherPlayer), info.id, 0,
           info.badgeId);
  CreateAvatar(info.modelName.value_or(""), 0);
  if (QVSceneDataMgr::FollowersShownAtOwnLevel())
    CreateFollowPet(info.followingPetId);
  const std::int32_t type = CurrentAreaType();
  if (type == QVSceneDataMgr::SceneType_Fishing) {
    UnRide();
    if (m_app) m_app->AddFishModle();
  } else if (type == QVSceneDataMgr::SceneType_Sociaty) {
    UnRide();
    if (info.followingPetId != 0) SetFollowerShown(false);
  } else if (type == QVSceneDataMgr::SceneType_Special) {
    UnRide();
    if (info.followingPetId != 0) SetFollowerShown(true);
  } else if (type == QVSceneDataMgr::SceneType_Town && CheckInBuilding()) {
    UnRide();
    if (info.followingPetId != 0) SetFollowerShown(false);
  } else {
    if (info.mountingPetId != 0) Ride(info.mountingPetId);
    if (info.followingPetId != 0) SetFollowerShown(true);
  }
}

bool Other::IsOnMap(const protocol::PlayerPosInfo& info) {
  // The limit itself still counts as on the map: a coordinate of 100000 passes, while (5, 0,
  // 100001) is refused because of z alone.
  auto within = [](float v) { return std::isfinite(v) && std::fabs(v) <= kMapExtent; };
  if (within(info.x) && within(info.y) && within(info.z)) return true;
  engine::Debug::LogWarning(fmt::format("QVOtherControllerEntity: player {} reported ({}, {}, {}), off the map; ignored",
                                        info.id, info.x, info.y, info.z));
  return false;
}

void Other::UpdatePosition(const protocol::PlayerPosInfo& info) {
  // A position off the map is another client's error: the walker stays.
  if (!IsOnMap(info)) return;
  // Stored before anything moves, since UpdatePos, EnterFishingState and IdleStateEnter read the
  // id, heading and fishing state from here.
  m_PlayerPosInfo = info;
  const engine::Vector3 p = transform().position();
  const float dx = info.x - p.x, dz = info.z - p.z;
  // Height is left out of the distance: 3 off in x and 4 off in z gives 5, whatever y says. A
  // report that moves the figure returns here, so a fishing change in it waits for a later report
  // close to where the figure stands.
  if (std::sqrt(dx * dx + dz * dz) > m_StopDistance) {
    UpdatePos(info.x, info.y, info.z, info.dir);
    return;
  }
  // m_IsInFishing remembers what was already acted on, so repeated reports with the same fishing
  // state do not restart the clip or rebuild the fishing object.
  if (info.fishingState == 1 && !m_IsInFishing) {
    m_IsInFishing = true;
    EnterFishingState();
  } else if (info.fishingState == 0 && m_IsInFishing) {
    m_IsInFishing = false;
    // The stored report already says 0 here, so IdleStateEnter takes a standing clip and does not
    // go back to fishing.
    Change<IdleState>();
    DestroyFishing();
  }
}

void Other::UpdatePos(float x, float y, float z, float dir) {
  m_MovePos = {x, y, z};
  const engine::Vector3 p = transform().position();
  const bool targetFar = Far(x, z), targetNear = Near(x, z);
  const bool walkerFar = Far(p.x, p.z), walkerNear = Near(p.x, p.z);
  auto walk = [this] {
    // A figure already running only gets a new destination; entering Run again would restart its
    // clip at every report.
    if (m_State == OtherPlayerState::Run && m_PlayerAgent) m_PlayerAgent->SetDestination(m_MovePos);
    else MoveToTarget();
  };
  if (targetFar && walkerFar) return walk();
  if (targetNear && walkerNear) return walk();
  if (targetNear && walkerFar) {  // leaving a room
    // Crossing the border places the figure directly, with no walk. Position and heading are set
    // before the event goes out, so a listener that reads the transform finds the new place.
    transform().SetPosition(m_MovePos);
    transform().SetLocalEulerAngles({0, dir, 0});
    events::Messenger::Broadcast<engine::Transform*, QVSceneDataMgr::TargetType>(
        QVMacro::CST_ROLE_CREATE, &transform(), QVSceneDataMgr::TargetType::OtherPlayer);
    if (m_PetId != 0) SetFollowerShown(true);
    if (m_CurrentMountId != 0 && m_PlayerInfo) Ride(m_PlayerInfo->mountingPetId);
    return;
  }
  if (targetFar && walkerNear) {  // entering a room
    transform().SetPosition(m_MovePos);
    transform().SetLocalEulerAngles({0, dir, 0});
    if (m_PetId != 0) SetFollowerShown(false);
    if (m_CurrentMountId != 0) UnRide();
    events::Messenger::Broadcast<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, &transform(),
                                                                   m_PlayerPosInfo.id);
  }
}

void Other::MoveToTarget() {
  if (!m_PlayerAgent) return;
  // RunStateExit switches the agent off, so it has to be on again before it is asked about the
  // mesh and its path. If either check fails, no destination is set and the state stays as it was.
  m_PlayerAgent->set_enabled(true);
  if (!m_PlayerAgent->isOnNavMesh() || m_PlayerAgent->pathStatus() != engine::NavMeshPathStatus::PathComplete) return;
  m_PlayerAgent->SetDestination(m_MovePos);
  Change<RunState>();
}

void Other::RunStateEnter() {
  m_State = OtherPlayerState::Run;
  if (m_app && m_isRide) {
    // The rider has a moving clip of its own on two mount types; on the others it keeps MOUNT_IDLE
    // while the mount below plays the moving clip.
    PlayLoop(m_PlayerAnimation, m_RideType == MountRideType::Dozmoth   ? QVCharacterAnimName::DOZMOTH_MOUNTS_MOVE
                                : m_RideType == MountRideType::Tidorca ? QVCharacterAnimName::TIDORCA_MOUNTS_MOVE
                                                                       : QVCharacterAnimName::MOUNT_IDLE);
    PlayLoop(m_mountAnimation, QVCharacterAnimName::MOUNT_MOVE);
  } else {
    PlayLoop(m_PlayerAnimation, m_FishingReady ? QVCharacterAnimName::FISH_RUN : QVCharacterAnimName::RUN);
  }
}

void Other::RunStateExecute() {
  // While the path is still being computed, the remaining distance does not describe the new walk
  // and could end it at once.
  if (!m_PlayerAgent || m_PlayerAgent->pathPending()) return;
  if (m_PlayerAgent->remainingDistance() < m_StopDistance) Change<IdleState>();
}

void Other::RunStateExit() {
  if (m_PlayerAgent) m_PlayerAgent->set_enabled(false);
}

// The cases go by rank: mounted, fishing, standing in a fishing area, then plain standing. Only
// the last starts the playerSpeact routine, and only on an active object, since an inactive one
// cannot run it.
void Other::IdleStateEnter() {
  m_State = OtherPlayerState::Idle;
  if (m_app && m_isRide) {
    PlayLoop(m_mountAnimation, QVCharacterAnimName::MOUNT_IDLE);
    PlayLoop(m_PlayerAnimation, m_RideType == MountRideType::Dozmoth   ? QVCharacterAnimName::DOZMOTH_MOUNTS_IDLE
                                : m_RideType == MountRideType::Tidorca ? QVCharacterAnimName::TIDORCA_MOUNTS_IDLE
                                                                       : QVCharacterAnimName::MOUNT_IDLE);
    return;
  }
  if (m_PlayerPosInfo.fishingState != 0) return EnterFishingState();
  if (m_FishingReady) return PlayLoop(m_PlayerAnimation, QVCharacterAnimName::FISH_IDLE);
  PlayLoop(m_PlayerAnimation, QVCharacterAnimName::IDLE);
  if (gameObject()->activeInHierarchy()) StartCoroutine("playerSpeact", playerSpeact());
}

void Other::IdleStateExit() { StopCoroutine("playerSpeact"); }

void Other::EnterFishingState() {
  transform().SetRotation(engine::Quaternion::Euler(0, m_PlayerPosInfo.dir, 0));
  PlayLoop(m_PlayerAnimation, QVCharacterAnimName::FISH_FISHING);
  engine::Vector3 at = GetBackDirPointByDir(m_PlayerPosInfo.dir, 1.6f);
  // The object sits 1.1 below the computed point: a point at height 2.0 puts it at 0.9.
  at.y -= 1.1f;
  // Both UpdatePosition and IdleStateEnter lead here, so an earlier object is removed first and no
  // more than one remains.
  DestroyFishing();
  if (const engine::GameObject* water = QVSceneMgr::Instance ? QVSceneMgr::Instance->fishingWaterGo : nullptr) {
    m_FishingGo = engine::Instantiate(water);
    m_FishingGo->transform().SetPosition(at);
  }
}

void Other::DestroyFishing() {
  if (m_FishingGo) engine::Destroy(m_FishingGo);
  // Cleared so that the next call, from whichever path, finds nothing left to destroy.
  m_FishingGo = nullptr;
}

void Other::ChangeRide(std::int32_t mountPetId) {
  // Kept even inside a building, where the ride itself is skipped, because UpdatePos tests it when
  // the figure comes out.
  m_CurrentMountId = mountPetId;
  if (CheckInBuilding()) return;
  QVControllerBase::ChangeRide(mountPetId);
}

void Other::DestroyOtherPlayer() {
  // Sent first, while the transform handed to the listeners still belongs to a live object.
  if (m_PlayerInfo)
    events::Messenger::Broadcast<engine::Transform*, std::int32_t>(QVMacro::CST_ROLE_DESTROY, &transform(),
                                                                   m_PlayerInfo->id);
  DestroyFishing();
  if (engine::GameObject* root = gameObject()->parent()) {
    // Hiding the root makes the figure vanish at once, whenever the destruction itself takes
    // effect.
    root->SetActive(false);
    engine::Destroy(root);
  }
}

void Other::HideOtherPlayer() {
  if (engine::GameObject* root = gameObject()->parent()) root->SetActive(false);
  // The fishing object is not a child of the root, so hiding the root does not hide it.
  DestroyFishing();
  if (QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance) hud->ShowOrHideTitleAndName(PlayerId(), false);
}

void Other::ShowOtherPlayer() {
  if (engine::GameObject* root = gameObject()->parent()) root->SetActive(true);
  if (QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance) hud->ShowOrHideTitleAndName(PlayerId(), true);
}

void Other::OpenInteractionUI() {
  QVInteractionController* buttons = QVInteractionController::Instance();
  if (!buttons) {
    engine::Debug::LogWarning("QVOtherControllerEntity: no interaction buttons on this map");
    return;
  }
  buttons->ShowInteractionBtn(m_showNamePoint ? m_showNamePoint : gameObject(), Kind::CheckPlayerInfo,
                              [this] { CheckPlayerInfo(); }, Kind::AddFriend, [this] { AddFriend(); },
                              Kind::InteractionVs, [this] { InteractionVs(); }, false);
}

void Other::AddFriend() { QVInteractionDataMgr::SendApplyFriendMessage(PlayerId()); }

void Other::CheckPlayerInfo() {
  // Listening starts before the request goes out, so the answer cannot arrive without a handler.
  Listen(true);
  QVInteractionDataMgr::SendSeeTargetInfoMessage(PlayerId(), 0, 0);
}

void Other::InteractionVs() {
  // Level 11 gets the tip and sends nothing; level 12 may ask.
  if (QVPlayer::sharedInstance()->GetLv() < kFriendFightLevel) {
    QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("CANT_PRIVATE_FIGHT_TIP"));
    return;
  }
  // The flag is static and so shared by all players on the map: while it is set, a tap on any of
  // them sends no further request.
  if (QVInteractionDataMgr::isRequest) return;
  QVInteractionDataMgr::isRequest = true;
  QVInteractionDataMgr::SendFriendFightMessage(PlayerId());
}

void Other::Listen(bool on) {
  // Asking for the present state does nothing, so opening the profile twice while waiting does not
  // register the handlers twice.
  if (on == m_listening) return;
  m_listening = on;
  if (!on) return m_profileReply.Stop();
  // One profile answer, whatever it says, ends the wait.
  m_profileReply.Always(ProtocolId::E_PLAYER_INFO_8100, [this] { Listen(false); })
      .On<protocol::HPSeeOtherPlayerInfoSC>(ProtocolId::E_PLAYER_INFO_8100,
                                            [this](const protocol::HPSeeOtherPlayerInfoSC& msg) { ShowProfile(msg); })
      .Listen(this);
}

void Other::ShowProfile(const protocol::HPSeeOtherPlayerInfoSC& msg) {
  if (!msg.playerInfo) {
    engine::Debug::LogError("QVOtherControllerEntity: the profile reply (8100) has no profile");
    return;
  }
  // The shared record is filled before the card opens, so a screen that reads it finds this
  // player's data.
  QVOtherPlayer* other = QVOtherPlayer::SharedInstance();
  other->SetPlayerInfo(*msg.playerInfo);
  if (msg.playerInfo->formation) other->SetFormation(*msg.playerInfo->formation);
  other->SetCardList(msg.playerInfo->defCards);
  QVPlayerScreens::Get().ShowPlayerCard(*msg.playerInfo, false);
}
