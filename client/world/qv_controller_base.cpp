/*
 * Dresses a map walker with a model, seats it on a mount and keeps a creature following it. The
 * avatar hangs either directly under the walker's object or at the mount's seat point; Ride and
 * UnRide move it between the two and then apply the matching sizes, speeds and shadow. OnRide
 * tells subclasses when the avatar, mount or fishing setup has changed. The own trainer has extra
 * rules: its mount sizes come from QVPlayer, some states block its mounting or dismounting, and
 * only it touches the scene's encounter rate.
 */
#include "client/world/qv_controller_base.h"

#include <cmath>

#include "client/config/qv_config_load.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/world/qv_entity_appearence.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_map_touch.h"
#include "client/world/qv_pet_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "platform/engine/character_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/nav_mesh.h"
#include "platform/engine/random.h"

namespace {

constexpr const char* kMountPoint = "Mounts_point";
const engine::Quaternion kMountRotation = engine::Quaternion::Euler(90, 90, 0);
const engine::Quaternion kBackTurn = engine::Quaternion::Euler(0, -180, 0);

// A missing camera or a camera without QVFollowPlayer counts as outside a room, so the callers'
// room checks then block nothing.
bool CameraInRoom() {
  engine::GameObject* camera = engine::GameObject::FindInScene("Camera/FollowCamera");
  QVFollowPlayer* follow = camera ? camera->GetComponent<QVFollowPlayer>() : nullptr;
  return follow && follow->IsInRoom();
}

// Yields 0 without a scene or area info, which spares the callers their null checks.
std::int32_t CurrentAreaType() {
  QVSceneMgr* scene = QVSceneMgr::Instance;
  const auto* area = scene ? scene->AreaInfo() : nullptr;
  return area ? area->m_areaType : 0;
}

}  // namespace

// OnAwake runs before the lookups, so an override still finds the controller, agent, pet and name
// point fields at their null defaults.
void QVControllerBase::Awake() {
  OnAwake();
  engine::GameObject* go = gameObject();
  m_PlayerController = go->GetComponent<engine::CharacterController>();
  m_PlayerAgent = go->GetComponent<engine::NavMeshAgent>();
  if (m_PlayerAgent) m_PlayerAgent->set_enabled(false);
  // The pet object is a sibling, not a child, so it is looked up through the parent and stays null
  // for a walker without one.
  if (engine::GameObject* parent = go->parent()) m_PetGo = parent->FindChild("Pet");
  m_ShadowGo = go->FindChild("CharacterContainer");
  m_showNamePoint = go->FindChild("ShowPoint");
}

void QVControllerBase::Start() { OnStart(); }
void QVControllerBase::Update() { OnUpdate(); }
void QVControllerBase::OnDestroy() { OnBaseDestroy(); }

bool QVControllerBase::IsSelfPlayer() const {
  const engine::GameObject* parent = gameObject()->parent();
  return parent && parent->name() == kSelfPlayerName;
}

// The result points into the loaded config table and is not owned by the caller. Id 0 means no
// mount and skips the search.
const LocalDataProto::QVMountInfo* QVControllerBase::MountInfo(std::int32_t petId) {
  if (petId == 0) return nullptr;
  const auto& table = QVConfigTables::Instance().personality;
  if (!table) return nullptr;
  for (const auto& mount : table->m_MountList)
    if (mount.m_petId == petId) return &mount;
  return nullptr;
}

std::int32_t QVControllerBase::SizingMountId() const {
  return IsSelfPlayer() ? QVPlayer::sharedInstance()->GetMountPetId() : m_RidePetId;
}

// Replaces the avatar while keeping the riding state. The old model is destroyed before the new
// one is built, so a failed build returns false and leaves the walker with no avatar, and OnRide
// is not called.
bool QVControllerBase::CreateAvatar(const std::string& modelName, int isFlash) {
  if (m_app) engine::DestroyImmediate(m_app->gameObject());
  m_app = nullptr;
  // This animation belonged to the destroyed model. Clearing it also makes playerSpeact wait until
  // a new avatar brings its own.
  m_PlayerAnimation = nullptr;
  QVEntityAppearence* app = QVEntityAppearence::CreateAppearence(modelName, isFlash, true);
  if (!app) return false;
  m_app = app;
  // A walker that changes looks while mounted goes straight back onto the seat instead of standing
  // inside the mount.
  if (m_isRide && m_mountApp) {
    m_mountApp->AddChildAtPoint(app->gameObject(), {}, engine::Vector3::one(), kMountRotation, kMountPoint);
  } else {
    QVEntityAppearence::SetChildParent(app->gameObject(), gameObject(), {}, engine::Vector3::one(), kBackTurn, "");
  }
  app->set_AppearenceOwner(gameObject());
  m_PlayerAnimation = app->PlayerAnimation();
  OnRide();
  return true;
}

// False covers three outcomes: an empty name, a model that is already shown, and a failed build.
// Only the last of them has removed the old avatar.
bool QVControllerBase::ChangeAvatar(const std::string& modelName) {
  if (modelName.empty()) return false;
  // A trainer's animation sits on its skeleton, named after the model.
  if (m_PlayerAnimation) {
    const std::string& shown = m_PlayerAnimation->gameObject()->name();
    if (shown == modelName || shown == modelName + "_Bones") return false;
  }
  return CreateAvatar(modelName, 0);
}

// Mounts only a walker that already has an avatar, and in no special or fishing area. The room
// check applies to the own trainer alone, since the camera follows that player and says nothing
// about others.
void QVControllerBase::Ride(std::int32_t mountPetId) {
  if (!m_app) return;
  const std::int32_t areaType = CurrentAreaType();
  if (areaType == QVSceneDataMgr::SceneType_Special || areaType == QVSceneDataMgr::SceneType_Fishing) return;
  if (IsSelfPlayer() && CameraInRoom()) return;
  const auto* record = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(mountPetId);
  if (!record) return;
  const std::string& model = record->m_modelName;
  m_RideType = model == "VX_Monster_Dozmoth"   ? MountRideType::Dozmoth
               : model == "VX_Monster_Tidorca" ? MountRideType::Tidorca
                                               : MountRideType::None;
  if (m_isRide) return;
  QVEntityAppearence* mount = QVEntityAppearence::CreateAppearence(model, record->m_isFlash, false);
  if (!mount) return;
  // Riding state is recorded only once the mount model exists, so a failed load leaves the walker
  // on foot with its old state.
  m_isRide = true;
  m_RidePetId = mountPetId;
  m_mountApp = mount;
  QVEntityAppearence::SetChildParent(mount->gameObject(), gameObject(), {}, engine::Vector3::one(), kBackTurn, "");
  mount->set_AppearenceOwner(gameObject());
  m_mountAnimation = mount->PlayerAnimation();
  // The existing avatar is moved rather than rebuilt, so m_PlayerAnimation stays valid across
  // mounting.
  QVEntityAppearence::SetChildParent(m_app->gameObject(), mount->gameObject(), {}, engine::Vector3::one(), kMountRotation,
                                     kMountPoint);
  OnRide();
  SetRideProperty();
}

void QVControllerBase::SetRideProperty() {
  // Walking speed is set first as the fallback for a creature without a mount record; such a ride
  // keeps the on-foot sizes.
  SetPlayerMoveSpeed(kWalkSpeed);
  const auto* mount = MountInfo(SizingMountId());
  if (!mount) return;
  SetShowPointPos({0, 2.8f, 0});
  if (m_PlayerController) {
    m_PlayerController->radius = 0.8f;
    m_PlayerController->height = 2.5f;
    m_PlayerController->center = {0, 1.25f, 0};
  }
  if (m_PlayerAgent) {
    m_PlayerAgent->radius = 0.8f;
    m_PlayerAgent->height = 2.5f;
  }
  SetPlayerMoveSpeed(kWalkSpeed * mount->m_moveArgs);
  // The follower's speed is a whole number and the cast drops the fraction: with m_moveArgs 1.5
  // the walker moves at 6 * 1.5 = 9 and the pet gets 10.5 cut to 10.
  m_PetSpeed = static_cast<std::int32_t>(mount->m_moveArgs * 7.0f);
  if (auto* pet = petController()) pet->SetMoveSpeed(m_PetSpeed);
  if (m_ShadowGo) m_ShadowGo->transform().localScale = {1.3f, 1.3f, 1.3f};
  // Only the own trainer's mount changes the area's rate, and from the
  // area's rate, so mounting twice never compounds it.
  if (IsSelfPlayer() && QVSceneMgr::Instance) {
    QVSceneMgr::Instance->SetEncounterRate(-1);
    // Dividing by a float keeps fractions: m_meetArgs 6 passes 2, and 3 passes 1.
    QVSceneMgr::Instance->SetEncounterRate(mount->m_meetArgs / 3.0f);
  }
}

// Does nothing without both an avatar and a mount. The own trainer also stays mounted in a room or
// while fishing, so callers cannot assume that m_isRide is false afterwards.
void QVControllerBase::UnRide() {
  if (!m_app || !m_mountApp) return;
  if (IsSelfPlayer()) {
    const auto state = QVSceneDataMgr::playerState;
    if (CameraInRoom() || state == QVSceneDataMgr::PlayerState::IsFishing ||
        state == QVSceneDataMgr::PlayerState::FishingReady)
      return;
  }
  m_isRide = false;
  QVModelUtils::PlayAnimation(m_PlayerAnimation, QVCharacterAnimName::IDLE, 0.0f, true, 1.0f);
  // The avatar must leave the mount before the mount is destroyed, because it hangs below it and
  // would be destroyed along with it.
  QVEntityAppearence::SetChildParent(m_app->gameObject(), gameObject(), {}, engine::Vector3::one(), kBackTurn, "");
  engine::DestroyImmediate(m_mountApp->gameObject());
  m_mountApp = nullptr;
  m_mountAnimation = nullptr;
  SetUnRideProperty();
  OnRide();
}

// Writes fixed on-foot values instead of restoring saved ones, so sizes set elsewhere before
// mounting are not brought back.
void QVControllerBase::SetUnRideProperty() {
  SetShowPointPos({0, 2.1f, 0});
  if (m_PlayerController) {
    m_PlayerController->radius = 0.4f;
    m_PlayerController->height = 1.6f;
    m_PlayerController->center = {0, 0.8f, 0};
  }
  if (m_PlayerAgent) {
    m_PlayerAgent->radius = 0.4f;
    m_PlayerAgent->height = 1.6f;
  }
  SetPlayerMoveSpeed(kWalkSpeed);
  m_PetSpeed = 0;
  if (auto* pet = petController()) pet->SetMoveSpeed(0);
  if (m_ShadowGo) m_ShadowGo->transform().localScale = {0.7f, 0.7f, 0.7f};
  // Another walker's dismount leaves the own trainer's rate alone.
  if (IsSelfPlayer() && QVSceneMgr::Instance) QVSceneMgr::Instance->SetEncounterRate(-1);
}

void QVControllerBase::ChangeRide(std::int32_t mountPetId) {
  if (mountPetId == 0) return UnRide();
  // Ride does not swap mounts by itself, so the old one has to go first. If UnRide refuses,
  // m_isRide stays true and the current mount remains.
  if (m_isRide) UnRide();
  Ride(mountPetId);
}

// The speed is remembered even without an agent, so moveSpeed() holds for walkers moved by other
// means.
void QVControllerBase::SetPlayerMoveSpeed(float speed) {
  m_MoveSpeed = speed;
  if (m_PlayerAgent) m_PlayerAgent->speed = speed;
}

void QVControllerBase::EnterFishingArea() {
  if (CurrentAreaType() != QVSceneDataMgr::SceneType_Fishing) return;
  // Dismounting has to come before the state change, since UnRide refuses the own trainer once
  // playerState is FishingReady.
  if (m_isRide) UnRide();
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::FishingReady;
  if (m_app) m_app->AddFishModle();
  OnRide();
}

void QVControllerBase::ExitFishingArea() {
  if (m_app) m_app->RemoveFishModle();
  QVPlayer* player = QVPlayer::sharedInstance();
  // Remounts the player's chosen creature if it was taken off for fishing. Ride still applies its
  // own area and room checks.
  if (player->GetMountPetId() != 0 && !m_isRide) Ride(player->GetMountPetId());
  if (QVInteractionController* buttons = QVInteractionController::Instance()) buttons->HideInteractionBtn(true);
  if (player->GetFollowPetId() != 0) ResetFollowPet();
  OnRide();
  // The state returns to Normal last, after the OnRide hook has run.
  QVSceneDataMgr::playerState = QVSceneDataMgr::PlayerState::Normal;
}

void QVControllerBase::ResetFollowPet() {
  if (!m_CurrentFollowPet || !m_PetGo) return;
  if (QVPetControllerEntity* pet = QVPetControllerEntity::Of(m_PetGo)) pet->ResetPosition();
}

// Moves along one map axis from the walker's position and keeps its height. A distance of 0 picks
// the default, 3 when mounted and 2 on foot: from x 10, Left on foot gives x 8. The distance used
// is also stored in m_BackDistacne.
engine::Vector3 QVControllerBase::GetBackDirPoint(EditorNPCDir dir, float distance) {
  if (distance == 0) distance = m_isRide ? 3.0f : 2.0f;
  m_BackDistacne = distance;
  engine::Vector3 p = transform().position();
  switch (dir) {
    case EditorNPCDir::Left: return {p.x - distance, p.y, p.z};
    case EditorNPCDir::Right: return {p.x + distance, p.y, p.z};
    case EditorNPCDir::Up: return {p.x, p.y, p.z + distance};
    case EditorNPCDir::Down: return {p.x, p.y, p.z - distance};
    // No direction gives the zero vector, not the walker's own position.
    default: return {};
  }
}

// The angles are compared exactly, so they must be the four listed values; 270 does not match -90
// and ends as None, which gives the zero vector.
engine::Vector3 QVControllerBase::GetBackDirPointByDir(float angle, float distance) {
  EditorNPCDir dir = angle == 0     ? EditorNPCDir::Up
                     : angle == 90  ? EditorNPCDir::Right
                     : angle == -90 ? EditorNPCDir::Left
                     : angle == 180 ? EditorNPCDir::Down
                                    : EditorNPCDir::None;
  return GetBackDirPoint(dir, distance);
}

// Rebuilds the follower from scratch. The id is stored first, so m_PetId is set even when there is
// no pet object or no model for it.
void QVControllerBase::CreateFollowPet(std::int32_t petId) {
  m_PetId = petId;
  if (m_CurrentFollowPet) engine::DestroyImmediate(m_CurrentFollowPet);
  m_CurrentFollowPet = nullptr;
  if (!m_PetGo) return;
  if (petId == 0) {
    m_PetGo->SetActive(false);
    return;
  }
  engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateAvatarWithEffects(petId);
  if (!model) return;
  m_CurrentFollowPet = model;
  QVModelUtils::PlayAnimation(model->GetComponent<QVAnimation>(), QVCharacterAnimName::IDLE, 0.3f, true, 1.0f);
  m_PetGo->SetActive(true);
  const auto* record = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(petId);
  const float s = record ? record->m_cityModelScale : 1.0f;
  model->SetParent(m_PetGo, false);
  model->transform().localPosition = {};
  model->transform().SetLocalEulerAngles({0, 180, 0});
  model->transform().localScale = {s, s, s};
  if (engine::GameObject* shadow = m_PetGo->FindChild("CharacterContainer")) {
    // The creature's city scale picks one of two fixed fits: scale 1.2 gives a 1.3 shadow and a
    // follow point 2 behind, scale 0.8 gives a 0.7 shadow and 0.7 behind.
    const float k = s >= 1 ? 1.3f : 0.7f;
    shadow->transform().localScale = {k, k, k};
  }
  if (engine::GameObject* follow = m_PetGo->FindChild("PetFollowPos")) {
    follow->transform().localPosition = {follow->transform().localPosition.x, 0, s >= 1 ? -2.0f : -0.7f};
  }
  // ResetFollowPet ignores a walker without a current follower, so it can only run after
  // m_CurrentFollowPet is set.
  ResetFollowPet();
  if (const auto* mount = MountInfo(SizingMountId())) m_PetSpeed = static_cast<std::int32_t>(mount->m_moveArgs * 7.0f);
}

// Id 0 merely hides the pet object here, while CreateFollowPet with 0 also destroys the model.
void QVControllerBase::ChangeFollowPet(std::int32_t petId) {
  if (!QVSceneDataMgr::FollowersShownAtOwnLevel()) return;
  if (petId == 0) {
    if (m_PetGo) m_PetGo->SetActive(false);
    return;
  }
  CreateFollowPet(petId);
  if (!m_PetGo) return;
  // Has the last word on visibility, since CreateFollowPet switches the object on without looking
  // at the area or the room.
  m_PetGo->SetActive(!QVSceneDataMgr::CheckAreaTypeIfSociaty(0) && !CameraInRoom());
}

QVPetControllerEntity* QVControllerBase::petController() const {
  return m_PetGo ? m_PetGo->GetComponent<QVPetControllerEntity>() : nullptr;
}

QVShowNameController* QVControllerBase::ShowName(const std::string& name, std::int32_t targetType, std::int32_t id,
                                                 std::int32_t funType, std::int32_t titleId) {
  if (!m_showNamePoint || !QVShowPlayerInfo::Instance) return nullptr;
  return QVShowPlayerInfo::Instance->CreateShowNamePanel(m_showNamePoint, name,
                                                         static_cast<QVSceneDataMgr::TargetType>(targetType), id, true,
                                                         funType, titleId);
}

void QVControllerBase::SetShowPointPos(engine::Vector3 offset) {
  if (m_showNamePoint) m_showNamePoint->transform().localPosition = offset;
}

// Endless idle loop: it idles for a random wait, plays one SPEACT clip to its end and starts over.
// It reads m_PlayerAnimation afresh after each wait, because the avatar can be replaced in
// between.
engine::Routine QVControllerBase::playerSpeact() {
  for (;;) {
    if (!m_PlayerAnimation) {
      // Giving up the frame keeps the loop from spinning forever while there is no avatar.
      co_await engine::NextFrame();
      continue;
    }
    QVModelUtils::PlayAnimation(m_PlayerAnimation, QVCharacterAnimName::IDLE, 0.3f, true, 1.0f);
    co_await engine::WaitForSeconds(static_cast<float>(engine::Random::Range(8, 15)));
    if (!m_PlayerAnimation) continue;
    QVModelUtils::PlayAnimation(m_PlayerAnimation, QVCharacterAnimName::SPEACT, 0.3f, false, 1.0f);
    co_await engine::NextFrame();
    while (m_PlayerAnimation && m_PlayerAnimation->IsPlaying(QVCharacterAnimName::SPEACT)) co_await engine::NextFrame();
    co_await engine::NextFrame();
  }
}
