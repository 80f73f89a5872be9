// The trainer's scripted contacts: doors into and out of the creature
// centre, the nurse's healing, pick-ups and road chests, and fishing.
#include <cmath>

#include "client/battle/qv_battle_manager.h"
#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_pve_screens.h"
#include "client/core/qv_sound_mgr.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_come_up_tips_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_map_touch.h"
#include "client/world/qv_pet_controller_entity.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/qv_top_dialog.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using State = QVSceneDataMgr::PlayerState;
using Trainer = QVPlayerControllerEntity;
using Kind = QVInteractionBase::InteractionType;

void PlayOnce(QVAnimation* a, std::string_view clip) { QVModelUtils::PlayAnimation(a, clip, 0.3f, false, 1.0f); }
void PlayLoop(QVAnimation* a, std::string_view clip) { QVModelUtils::PlayAnimation(a, clip, 0.3f, true, 1.0f); }

QVFollowPlayer* FollowCamera() {
  return QVSceneDataMgr::SharedInstance()->GetFollowCamera();
}

// Works on its own copy of the format and fills the first occurrence of each slot; a missing slot
// is skipped. "{0} x{1}" with "Berry" and "3" gives "Berry x3".
std::string Fill(std::string format, const std::string& a, const std::string& b) {
  auto put = [&format](const std::string& slot, const std::string& v) {
    if (size_t at = format.find(slot); at != std::string::npos) format.replace(at, slot.size(), v);
  };
  put("{0}", a);
  put("{1}", b);
  return format;
}

// The scene's fishing effects; none outside a fishing area.
const engine::GameObject* Splash() { return QVSceneMgr::Instance ? QVSceneMgr::Instance->fishingAppearGo : nullptr; }
const engine::GameObject* FloatEffect() { return QVSceneMgr::Instance ? QVSceneMgr::Instance->fishingWaterGo : nullptr; }

}  // namespace

// Turns about the vertical axis only, so the height of the given point doesn't matter. A point
// straight along +z gives 0 degrees, one along +x gives 90. A point at the trainer's own position
// leaves the rotation alone.
void Trainer::TurnTo(engine::Vector3 at) {
  const engine::Vector3 p = transform().position();
  const float dx = at.x - p.x, dz = at.z - p.z;
  if (dx * dx + dz * dz < 1e-8f) return;
  transform().SetRotation(engine::Quaternion::Euler(0, std::atan2(dx, dz) * 180.0f / 3.14159265358979f, 0));
}

// ---- doors ----

void Trainer::TriggerDoor(engine::GameObject* door) {
  // A trainer being led along a task path passes doors without setting them off.
  if (!door || QVSceneDataMgr::playerState == State::TaskPathfinding) return;
  StopMove();
  // Doors are crossed on foot; DelayClose puts the trainer back on the mount after coming out.
  if (m_isRide) UnRide();
  QVSceneDataMgr::playerState = State::Transmit;
  // Using the trainer's own x leaves only the z difference, so the trainer faces squarely along z
  // even when standing beside the door's middle: from z 5 to a door at z 9 the yaw is 0.
  TurnTo({transform().position().x, 0, door->transform().position().z});
  // _Entrance reads the door's name from here to find out where it leads.
  m_BuildingGo = door;
  if (m_WalkPoint) m_WalkPos = m_WalkPoint->transform().position();
  // Outdoors the animation sits on the door's parent; from inside, the building has to be looked
  // up in the scene.
  engine::GameObject* animated = QVSceneDataMgr::m_BuildingCategory == QVSceneDataMgr::BuildingCategory::Scene
                                     ? door->parent()
                                     : engine::GameObject::FindInScene(QVSceneMgr::kCentreBuilding);
  if (animated) PlayOnce(animated->GetComponent<QVAnimation>(), QVCharacterAnimName::OPEN);
  ChangeToWalk();
  if (QVSceneMgr* scene = QVSceneMgr::Instance) scene->ShowEntranceOrExitEff(scene->IsEntranceOrExitPos(door->name()));
}

// The second half of a door crossing: moves the trainer to the far side and switches the camera,
// the building category and the windows. It relies on TriggerDoor having stored the door, and does
// nothing without one. Both directions end in a routine that gives control back, DelayMove going
// in and DelayClose coming out.
void Trainer::_Entrance() {
  QVSceneMgr* scene = QVSceneMgr::Instance;
  if (!scene || !m_BuildingGo) return;
  const std::string door = m_BuildingGo->name();
  transform().SetPosition(scene->GetEntranceOrExitPos(door));
  std::optional<CameraPosLimit> limit;
  // Answers two things at once: whether this door leads inside, and the camera limits for that
  // room.
  const bool entering = scene->IsEntranceOrExitPos(door, &limit);
  QVFollowPlayer* follow = FollowCamera();
  if (entering) {
    if (follow) {
      follow->SetIsInRoom(true);
      follow->SetPosLimit(limit);
    }
    QVSceneDataMgr::m_BuildingCategory = QVSceneDataMgr::BuildingCategory::VxCenter;
    events::Messenger::Broadcast<bool>(QVMacro::CST_CITY_TASK_WINDOW, false);
    StopMove();
    StartCoroutine("DelayMove", DelayMove());
    // The follower waits outside, hidden; DelayClose brings it back through ResetPosition, which
    // also activates it.
    if (m_PetGo) m_PetGo->SetActive(false);
    events::Messenger::Broadcast<QVSceneDataMgr::BuildingCategory, bool>(
        QVMacro::SCENE_ENTER_ROOM, QVSceneDataMgr::BuildingCategory::VxCenter, true);
    return;
  }
  if (follow) follow->SetIsInRoom(false);
  StartCoroutine("DelayClose", DelayClose());
  events::Messenger::Broadcast<bool>(QVMacro::CST_CITY_TASK_WINDOW, true);
  // The room being left is named outright, because DelayClose resets the stored category on its
  // own.
  events::Messenger::Broadcast<QVSceneDataMgr::BuildingCategory, bool>(
      QVMacro::SCENE_ENTER_ROOM, QVSceneDataMgr::BuildingCategory::VxCenter, false);
}

engine::Routine Trainer::DelayMove() {
  co_await engine::WaitForSeconds(0.8f);
  QVSceneDataMgr::playerState = State::Normal;
}

engine::Routine Trainer::DelayClose() {
  // The building is looked up before the category goes back to Scene, since that category is what
  // tells that the trainer came from the centre.
  engine::GameObject* door = QVSceneDataMgr::m_BuildingCategory == QVSceneDataMgr::BuildingCategory::VxCenter
                                 ? engine::GameObject::FindInScene(QVSceneMgr::kCentreBuilding)
                                 : nullptr;
  QVSceneDataMgr::m_BuildingCategory = QVSceneDataMgr::BuildingCategory::Scene;
  co_await engine::WaitForSeconds(0.5f);
  // A second short walk carries the trainer clear of the doorway before the door shuts a second
  // later. Control returns only then, 1.5 seconds after the start.
  if (m_WalkPoint) m_WalkPos = m_WalkPoint->transform().position();
  ChangeToWalk();
  co_await engine::WaitForSeconds(1.0f);
  if (door) PlayOnce(door->GetComponent<QVAnimation>(), QVCharacterAnimName::CLOSE);
  QVSceneDataMgr::playerState = State::Normal;
  QVPlayer* player = QVPlayer::sharedInstance();
  // Done after the walk, so the follower appears beside the trainer's final place and not in the
  // doorway.
  if (player->GetFollowPetId() != 0 && m_PetGo)
    if (QVPetControllerEntity* pet = QVPetControllerEntity::Of(m_PetGo)) pet->ResetPosition();
  if (player->GetMountPetId() != 0) {
    // Replaces the Normal set a few lines above before the mount is brought back.
    QVSceneDataMgr::playerState = State::Birth;
    if (player->GetMountPetId() > 0) Ride(player->GetMountPetId());
  }
}

// ---- healing ----

void Trainer::TriggerHealing(engine::GameObject*) {
  QVSceneMgr* scene = QVSceneMgr::Instance;
  // Works only inside the centre, and only when the nurse's object is in the scene; otherwise
  // nothing is locked or changed.
  if (QVSceneDataMgr::m_BuildingCategory != QVSceneDataMgr::BuildingCategory::VxCenter || !scene) return;
  const CommonNpcInfo* nurse = scene->GetCommonNpcInfo(QVSceneMgr::kNurseName);
  if (!nurse || !nurse->npcGo) return;
  StopMove();
  QVSceneDataMgr::playerState = State::Healing;
  QVLockScreenWindow::Create(kHealingLockSeconds);
  TurnTo(nurse->npcGo->transform().position());
  QVTopDialog* bubble = QVTopDialog::Instance();
  // With nothing to heal, the nurse just says so, and DelayCloseDialog releases the trainer and
  // the screen after 1.5 seconds.
  if (QVCharacterDataMgr::SharedInstance()->IsPveStateMax()) {
    if (bubble) bubble->ShowTopDialog({qvui::T("Dialog_Not_Healing")}, nurse->showPoint);
    PlayOnce(nurse->npcAnima, QVCharacterAnimName::INTERACTION);
    StartCoroutine("DelayCloseDialog", DelayCloseDialog());
    return;
  }
  if (bubble) bubble->ShowTopDialog({qvui::T("Dialog_HealingStart")}, nurse->showPoint);
  PlayOnce(m_PlayerAnimation, QVCharacterAnimName::VXCENTER_VXRECOVER);
  // The nurse's record is passed by value, so the routine keeps its own copy across its waits and
  // doesn't lean on the scene's pointer.
  StartCoroutine("DelayDialog", DelayDialog(*nurse));
}

engine::Routine Trainer::DelayCloseDialog() {
  co_await engine::WaitForSeconds(1.5f);
  if (QVTopDialog* bubble = QVTopDialog::Instance()) bubble->HideTopDialog();
  QVSceneDataMgr::playerState = State::Normal;
  QVLockScreenWindow::Hide();
}

// Follows the trainer's own recovery gesture: the nurse starts at 1.5 seconds, and HealingVX is
// called at about 2.8. The Healing state and the screen lock are still in force when this routine
// ends.
engine::Routine Trainer::DelayDialog(CommonNpcInfo nurse) {
  co_await engine::WaitForSeconds(1.5f);
  PlayOnce(nurse.npcAnima, QVCharacterAnimName::VXCENTER_VXRECOVER_STEP_01);
  co_await engine::WaitForSeconds(1.333f);
  PlayLoop(m_PlayerAnimation, QVCharacterAnimName::IDLE);
  if (QVSceneMgr::Instance) QVSceneMgr::Instance->HealingVX();
}

// ---- pick-ups and chests ----

void Trainer::TriggerPickUpItem(engine::GameObject* item) {
  QVInteractionController* buttons = QVInteractionController::Instance();
  if (!buttons || !item) return;
  currentPickUpItem = item;
  engine::GameObject* point = item->FindChild("ShowPoint");
  buttons->ShowInteractionBtn(point ? point : item, Kind::PickUpItem, [this] { OnHandlePickUp(); });
}

void Trainer::TriggerChamtionChest(engine::GameObject* chest) {
  QVInteractionController* buttons = QVInteractionController::Instance();
  if (!buttons || !chest) return;
  // Chests share this field with ordinary pick-ups, and only the handler behind the button tells
  // them apart.
  currentPickUpItem = chest;
  engine::GameObject* point = chest->FindChild("ShowPoint");
  buttons->ShowInteractionBtn(point ? point : chest, Kind::PickUpItem, [this] { OnHandleChamChest(); });
}

void Trainer::OnHandlePickUp() {
  QVSceneDataMgr::playerState = State::PickUpItem;
  StopMove();
  if (!currentPickUpItem) {
    // Every early way out has to restore Normal, or the trainer would be left in the PickUpItem
    // state.
    QVSceneDataMgr::playerState = State::Normal;
    return;
  }
  TurnTo(currentPickUpItem->transform().position());
  const std::int32_t id = QVSceneMgr::Instance ? QVSceneMgr::Instance->GetPickUpItemId(currentPickUpItem) : 0;
  // An id of 0 means the scene doesn't know the object, so no request is sent and the button
  // stays.
  if (id == 0) {
    QVSceneDataMgr::playerState = State::Normal;
    return;
  }
  if (QVInteractionController* buttons = QVInteractionController::Instance()) buttons->HideInteractionBtn(true);
  // A mounted trainer doesn't bend down, and DestroyPickUpItem likewise skips the wait for that
  // gesture.
  if (!m_isRide) PlayOnce(m_PlayerAnimation, QVCharacterAnimName::PICK_UP);
  StartCoroutine("DestroyPickUpItem", DestroyPickUpItem(id));
}

// The id is handed in because it was looked up through the object, which is struck off the scene's
// list and destroyed here. On foot the whole takes 1.8 seconds, mounted 1 second.
engine::Routine Trainer::DestroyPickUpItem(std::int32_t id) {
  if (!m_isRide) co_await engine::WaitForSeconds(0.8f);
  protocol::PickupItemCS pick;
  pick.id = id;
  // The routine carries on without looking at the reply: the object goes away whatever the answer
  // is.
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_PickupItemCS_2009), pick);
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_ITEM_PICK_UP);
  // Removed from the scene's records while the object still exists, since that is how the entry is
  // found.
  if (QVSceneMgr::Instance && currentPickUpItem) QVSceneMgr::Instance->RemovePickUpItem(currentPickUpItem);
  if (currentPickUpItem) engine::Destroy(currentPickUpItem);
  co_await engine::WaitForSeconds(1.0f);
  QVSceneDataMgr::playerState = State::Normal;
  if (!m_isRide) PlayLoop(m_PlayerAnimation, QVCharacterAnimName::IDLE);
  currentPickUpItem = nullptr;
}

void Trainer::OnHandleChamChest() {
  QVSceneDataMgr::playerState = State::PickUpItem;
  StopMove();
  if (!currentPickUpItem) {
    QVSceneDataMgr::playerState = State::Normal;
    return;
  }
  TurnTo(currentPickUpItem->transform().position());
  if (QVInteractionController* buttons = QVInteractionController::Instance()) buttons->HideInteractionBtn(true);
  if (!m_isRide) PlayOnce(m_PlayerAnimation, QVCharacterAnimName::PICK_UP);
  StartCoroutine("DestroyChamChest", DestroyChamChest());
}

engine::Routine Trainer::DestroyChamChest() {
  if (!m_isRide) co_await engine::WaitForSeconds(0.8f);
  // The chest's index is its object's number (the road names its chests so).
  protocol::GetChampionChestsCS get;
  // An object named "3" asks for chest 3; a name that doesn't start with a number gives 0, as does
  // a missing chest.
  get.chestId = currentPickUpItem ? std::atoi(currentPickUpItem->name().c_str()) : 0;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_CHAMPION_REWARD_GET_2504), get);
  // The chest stays for another 1.5 seconds so the opening can be seen before it is destroyed.
  if (currentPickUpItem) QVPveScreens::Get().OpenChampionChest(currentPickUpItem);
  co_await engine::WaitForSeconds(1.5f);
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_ITEM_PICK_UP);
  if (currentPickUpItem) engine::Destroy(currentPickUpItem);
  co_await engine::WaitForSeconds(1.0f);
  QVSceneDataMgr::playerState = State::Normal;
  if (!m_isRide) PlayLoop(m_PlayerAnimation, QVCharacterAnimName::IDLE);
  currentPickUpItem = nullptr;
}

// ---- fishing ----

void Trainer::TriggerFishing(engine::GameObject* spot) {
  m_CurrentTriggerArea = spot;
  if (QVSelfInteractionContrtller* self = QVSelfInteractionContrtller::Instance())
    self->ShowInteractionBtn(m_showNamePoint ? m_showNamePoint : gameObject(), Kind::Fishing,
                             [this] { OnHandleFishing(); });
  // Stays null without a spot or without the platform component; OnHandleFishing then refuses to
  // cast.
  m_fishDir = spot ? spot->GetComponent<QVFishPlatform>() : nullptr;
}

void Trainer::OnHandleFishing() {
  QVSelfInteractionContrtller* self = QVSelfInteractionContrtller::Instance();
  // Too little fatigue left: the popup explains it, the button is set up again for another try,
  // and the offer follows unless reminders are turned off. No lock or state has been set yet, so
  // there is nothing to undo.
  if (QVPlayer::sharedInstance()->GetTired() < kFishingFatigue) {
    QVPopupWindow::ShowPopupWindow(qvui::T("DIALOG_SP_CONDITION_FISHING"));
    if (self) self->ShowInteractionBtn(m_showNamePoint ? m_showNamePoint : gameObject(), Kind::Fishing,
                                       [this] { OnHandleFishing(); });
    if (!QVSceneDataMgr::currentNoRemind) {
      StopMove();
      RequestFatigueOffer();
    }
    return;
  }
  if (self) self->HideInteractionBtn(true);
  StopMove();
  // A spot without a water direction is no spot.
  if (!m_fishDir || m_fishDir->GetDir().empty()) {
    if (m_fishDir) engine::Debug::LogWarning("QVPlayerControllerEntity: a fishing spot without directions");
    return;
  }
  QVLockScreenWindow::Create(kFishingLockSeconds);
  // State and facing are settled before UpLoadPosInfo, so the upload finds them up to date;
  // FishingDone likewise clears this before its own upload.
  m_FishingState = 1;
  QVSceneDataMgr::playerState = State::IsFishing;
  // Only the first listed direction is used; FloatPoint picks the same one, so the trainer faces
  // the float.
  const engine::Vector3 water = GetBackDirPoint(static_cast<EditorNPCDir>(m_fishDir->GetDir().front()), 0);
  TurnTo({water.x, transform().position().y, water.z});
  UpLoadPosInfo();
  ChangeToFishing();
}

engine::Vector3 Trainer::FloatPoint() {
  // Saved and put back around GetBackDirPoint, so asking for the float's place leaves this field
  // as it was.
  const float keep = m_BackDistacne;
  engine::Vector3 p = GetBackDirPoint(
      static_cast<EditorNPCDir>(m_fishDir && !m_fishDir->GetDir().empty() ? m_fishDir->GetDir().front() : 0), 1.6f);
  m_BackDistacne = keep;
  p.y -= 1.1f;
  return p;
}

// Keeps at most one effect alive, and m_FishingGo owns it. Passing null just clears it, which is
// also what happens in scenes without fishing effects. Passing the same effect again replays it
// with a fresh copy.
void Trainer::SetFishingEffect(const engine::GameObject* effect) {
  if (m_FishingGo) engine::Destroy(m_FishingGo);
  m_FishingGo = nullptr;
  if (!effect) return;
  m_FishingGo = engine::Instantiate(effect);
  m_FishingGo->transform().SetPosition(FloatPoint());
  m_FishingGo->transform().SetRotation(engine::Quaternion::identity());
}

void Trainer::FishingStateEnter() {
  if (m_MouseClickEff) m_MouseClickEff->SetActive(false);
  StartCoroutine("PlayFishAnimation", PlayFishAnimation());
}

void Trainer::FishingStateExit() { StopCoroutine("PlayFishAnimation"); }

// The cast: a splash at 0.8 seconds, then the float and the waiting loop at 1 second, after which
// RateFishing takes over.
engine::Routine Trainer::PlayFishAnimation() {
  PlayLoop(m_PlayerAnimation, QVCharacterAnimName::FISH_FISHINGSTART);
  SetFishingEffect(nullptr);
  co_await engine::WaitForSeconds(0.8f);
  SetFishingEffect(Splash());
  co_await engine::WaitForSeconds(0.2f);
  SetFishingEffect(FloatEffect());
  PlayLoop(m_PlayerAnimation, QVCharacterAnimName::FISH_FISHING);
  StartCoroutine("RateFishing", RateFishing());
}

// Rolls for a bite every kBiteRollSeconds. Each roll has a one in five chance, so about 51 percent
// of attempts are still waiting after three rolls (0.8 × 0.8 × 0.8), unless the limit comes first.
// Roll number kLastBiteRoll always bites, which bounds the wait.
engine::Routine Trainer::RateFishing() {
  StopCoroutine("PlayFishAnimation");
  m_IsFishing = true;
  if (QVShowTitleBarController* bar = QVShowTitleBarController::Instance)
    bar->Show(m_showNamePoint ? m_showNamePoint : gameObject(), kFishingCountDown);
  // Counted before the first roll, so the counter equals the number of the roll about to be made.
  ++m_FishingRateCount;
  co_await engine::WaitForSeconds(kBiteRollSeconds);
  for (;;) {
    // A roll function, when set, replaces the random number, which makes the outcome controllable.
    const float r = m_biteRoll ? m_biteRoll() : engine::Random::value();
    if (r < 0.2f || m_FishingRateCount >= kLastBiteRoll) {
      m_IsFishing = false;
      // Back to 0 so that the next cast starts its count afresh.
      m_FishingRateCount = 0;
      if (QVShowTitleBarController* bar = QVShowTitleBarController::Instance) bar->Hide();
      SendFishingMessage();
    }
    // Ends the loop after a bite, so one cast sends one request; clearing m_IsFishing during a
    // wait stops it too, though only after one more roll.
    if (!m_IsFishing) co_return;
    ++m_FishingRateCount;
    co_await engine::WaitForSeconds(kBiteRollSeconds);
  }
}

void Trainer::SendFishingMessage() {
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_FISHINGCS_2041), protocol::FishingCS{});
}

void Trainer::HandleFishingMessage(const protocol::FishingSC& msg) {
  // The routine takes the reply by value, because the reference may be gone by the time it resumes
  // from its first wait.
  StartCoroutine("HandleRiseToFish", HandleRiseToFish(msg));
}

void Trainer::FishingEvent() {
  if (QVSelfInteractionContrtller* self = QVSelfInteractionContrtller::Instance())
    self->ShowInteractionBtn(m_showNamePoint ? m_showNamePoint : gameObject(), Kind::TriggerEvent, nullptr);
  QVSoundMgr::PlayBgMsc("enemyAppear_bg", true);
}

// Plays out the reply: the rod comes up, there are two splashes at 0.2 and 0.5 seconds, then a
// sign for a creature or an item. After another second it goes one of two ways. A creature leads
// to a battle, and FishingBattleOver finishes the attempt; anything else ends here with a message.
engine::Routine Trainer::HandleRiseToFish(protocol::FishingSC msg) {
  QVSelfInteractionContrtller* self = QVSelfInteractionContrtller::Instance();
  PlayOnce(m_PlayerAnimation, QVCharacterAnimName::FISH_FISHINGDONE);
  co_await engine::WaitForSeconds(0.2f);
  SetFishingEffect(Splash());
  co_await engine::WaitForSeconds(0.3f);
  SetFishingEffect(Splash());
  // A reply without an enemy catches no creature.
  const bool enemy = msg.enemyAppearedSC && !msg.enemyAppearedSC->enemy.empty();
  if (enemy) FishingEvent();
  else if (msg.itemId != 0 && self)
    self->ShowInteractionBtn(m_showNamePoint ? m_showNamePoint : gameObject(), Kind::TriggerEvent, nullptr);
  co_await engine::WaitForSeconds(1.0f);
  // Fetched again, since the controller may have changed or gone during the waits.
  self = QVSelfInteractionContrtller::Instance();
  if (enemy) {
    if (self) self->HideInteractionBtn(true);
    // The flag keeps a single listener registered, so one battle's end finishes the attempt once.
    if (!m_listeningFishBattle) {
      m_listeningFishBattle = true;
      events::Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { FishingBattleOver(); });
    }
    // A battle the manager ignores (a transition running, or no manager)
    // sends no close event: the attempt ends here instead.
    QVBattleManager* battle = QVBattleManager::GetInstance();
    // Read before OnFishingVX, because that call may raise the same flag itself and an accepted
    // battle would then look ignored.
    const bool ignored = !battle || battle->m_isStartFlashScreen;
    QVBattleManager::OnFishingVX(msg.enemyAppearedSC->enemy.front());
    QVLockScreenWindow::Hide();
    SetFishingEffect(nullptr);
    // The flag is tested again in case the close event has already come and finished the attempt.
    if (ignored && m_listeningFishBattle) FishingBattleOver();
    co_return;
  }
  if (self) self->HideInteractionBtn(true);
  co_await engine::WaitForSeconds(0.5f);
  if (msg.itemId != 0) {
    const std::string name = QVItemDataMgr::GetItemNameByQuality(msg.itemId);
    // Gold is written as an amount, other items as a count: 500 of the gold item ends in "500G", 3
    // of another in "x3".
    const std::string text =
        Fill(msg.itemId == kGoldItemId ? "{0} {1}G" : "{0} x{1}", name, std::to_string(msg.itemN));
    QVComeResourceWindow::AddTipContent(text, msg.itemId);
  } else {
    QVPopupWindow::ShowPopupWindow(qvui::T("NO_CATCHING_ANYTHING"));
  }
  FishingDone();
  QVLockScreenWindow::Hide();
  SetFishingEffect(nullptr);
}

void Trainer::FishingBattleOver() {
  // Reached from the close event or directly after an ignored battle; either way the listener
  // goes, and the cleared flag lets the next creature register anew.
  if (m_listeningFishBattle) events::Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
  m_listeningFishBattle = false;
  FishingDone();
}

// The common end of an attempt, with or without a battle. The state becomes FishingReady, not
// Normal, and the button returns, so the trainer can cast again from the same spot without
// stepping away; m_fishDir is left set for that.
void Trainer::FishingDone() {
  QVSceneDataMgr::playerState = State::FishingReady;
  SetFishingEffect(nullptr);
  m_FishingState = 0;
  UpLoadPosInfo();
  StopMove();
  QVLockScreenWindow::Hide();
  if (QVSelfInteractionContrtller* self = QVSelfInteractionContrtller::Instance())
    self->ShowInteractionBtn(m_showNamePoint ? m_showNamePoint : gameObject(), Kind::Fishing,
                             [this] { OnHandleFishing(); });
}
