// The scene manager's second half: other players from the position poll,
// their details and pushed changes; the creature centre's nurse, balls and
// healing sequence; the doors between the map and a building.
#include <algorithm>
#include <cmath>

#include "client/core/qv_character_anim_name.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_sound_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_waiting_window.h"
#include "client/ui/qv_widget_paths.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_other_controller_entity.h"
#include "client/world/qv_pet_controller_entity.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/qv_statue_controller_entity.h"
#include "client/world/qv_top_dialog.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using State = QVSceneDataMgr::PlayerState;



// The fourth argument is what sets these clips apart: the idle clips that end the healing sequence
// call PlayAnimation with true there, because they have to go on after the sequence is over.
void PlayOnce(QVAnimation* a, std::string_view clip) { QVModelUtils::PlayAnimation(a, clip, 0.3f, false, 1.0f); }

}  // namespace

// ---- replies of the map ----

void QVSceneDataMgr::DeclareMapReplies(QVReplyTable& replies) {
  using Frame = QVReplyTable::Frame;
  // The manager is looked up when a reply arrives, not when the table is filled, so a reply that
  // comes in while no scene is loaded gets null and the handlers below drop it.
  auto scene = [] { return QVSceneMgr::Instance; };
  // Mounts, skins and renames are asked for by windows that show their
  // refusal themselves; the map's own requests show it here.
  auto quiet = [](const Frame&) {};
  replies
      .On<protocol::GetStatuesSC>(ProtocolId::E_STATUE_INFO_2014,
                                  [](const protocol::GetStatuesSC& msg) {
                                    // The current scene is checked again on arrival, because the
                                    // trainer may have left the city between the request and its
                                    // reply; the guild's statues below follow the same rule.
                                    if (SharedInstance()->currentSceneId() == QVStatueControllerEntity::kMainCity)
                                      QVStatueControllerEntity::CreateStatue(msg.infos);
                                  })
      .On<protocol::GetAllianceStatueSC>(ProtocolId::E_SOCIATY_STATUE_9022,
                                         [](const protocol::GetAllianceStatueSC& msg) {
                                           if (SharedInstance()->currentSceneId() == QVStatueControllerEntity::kGuildScene)
                                             QVStatueControllerEntity::CreateStatue(msg.infos);
                                         })
      .On<protocol::ScenePosInfoSC>(ProtocolId::E_GetScenePosInfoCS_2004,
                                    [scene](const protocol::ScenePosInfoSC& msg) {
                                      if (QVSceneMgr* s = scene()) s->UpdateOtherPlayerInfo(msg.playerPosInfo);
                                    })
      .On<protocol::ScenePlayerInfoSC>(ProtocolId::E_GetScenePlayerInfoCS_2002,
                                       [scene](const protocol::ScenePlayerInfoSC& msg) {
                                         if (QVSceneMgr* s = scene()) s->UpdatePlayerShowInfo(msg.playerSceneInfo);
                                       })
      .On<protocol::MountSC>(
          ProtocolId::E_MOUNT_1440,
          [scene](const protocol::MountSC& msg) {
            // The same message reports the own mount and those of others. Other players' mounts go
            // to their walker on the map and end here; the own id falls through to the player's
            // data.
            if (msg.playerId != QVPlayer::sharedInstance()->GetId()) {
              if (QVSceneMgr* s = scene()) s->ChangeOtherMountPet(&msg);
              return;
            }
            // The own mount is kept off the map too (a battle, a window scene).
            QVPlayer::sharedInstance()->SetMountPetId(msg.mountingPetId);
            // The id is stored before this check, so the player's data is current even where the
            // ride itself is not shown or no trainer exists.
            if (CheckAreaTypeIfSociaty(0)) return;
            if (auto* trainer = QVPlayerControllerEntity::SharedInstance()) trainer->ChangeRide(msg.mountingPetId);
          },
          quiet)
      .On<protocol::SkinInfoSyncS>(ProtocolId::E_PLAYERSELECT_2301, [scene](const protocol::SkinInfoSyncS& msg) { TakeSkin(msg, scene()); },
                                   quiet)
      .On<protocol::RankingTitleListSC>(ProtocolId::E_RANKING_TITLE_LIST_2203,
                                        [](const protocol::RankingTitleListSC& msg) {
                                          // The list is stored before the broadcast, so that a
                                          // listener reading rangKingList already gets the new
                                          // titles.
                                          SharedInstance()->rangKingList = msg.titles;
                                          events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_TITLE);
                                        })
      .On<protocol::ResetNameSC>(
          ProtocolId::E_CONFIRM_RENAME_MSG_6002,
          [](const protocol::ResetNameSC& msg) {
            if (QVShowPlayerInfo::Instance)
              QVShowPlayerInfo::Instance->ChangeShowName(msg.resetName.value_or(""), msg.playerId);
          },
          quiet)
      // The trainer stops fishing on a refused or unreadable catch.
      .OnFrame(ProtocolId::E_FISHINGCS_2041, [](const Frame& rsp) {
        // This reply is taken as a raw frame because a failed one needs work too: the trainer has
        // to leave the fishing state whether the server refused or the message could not be
        // decoded. The refusal text is shown for a non-zero code only, and such a frame is not
        // decoded at all.
        auto* trainer = QVPlayerControllerEntity::SharedInstance();
        if (rsp.code != 0) QVReplyTable::ShowRefusal(rsp);
        protocol::FishingSC msg;
        if (rsp.code != 0 || !QVReplyTable::Decode(rsp, msg, "QVSceneMgr")) {
          if (trainer) trainer->FishingDone();
          return;
        }
        // A good catch is handed on only while the trainer still stands in a fishing area; a late
        // reply after a change of area is dropped.
        if (!CheckAreaTypeIfFishing(0) || !trainer) return;
        trainer->HandleFishingMessage(msg);
      });
}

// Turns a skin id into a model name and gives it to the player the message names. The scene is
// needed for other players only, so the own trainer can change its look even when scene is null.
void QVSceneDataMgr::TakeSkin(const protocol::SkinInfoSyncS& msg, QVSceneMgr* scene) {
  if (!msg.skinInfo) return;
  const std::string name = QVUIDataMgr::Instance()->GetPlayerAvatarName(msg.skinInfo->titleId);
  // "0" is the skin table's answer for an unknown skin: no model to show.
  if (name.empty() || name == "0") {
    if (!name.empty())
      engine::Debug::LogWarning("QVSceneMgr: skin " + std::to_string(msg.skinInfo->titleId) +
                                " has no model; the trainer keeps its look");
    return;
  }
  QVPlayer* player = QVPlayer::sharedInstance();
  if (msg.playerId != player->GetId()) {
    if (scene) scene->ChangeOtherPlayerAvatar(msg.playerId, name);
    return;
  }
  // The avatar name is saved only after ChangeAvatar reports success. A failed change therefore
  // leaves the stored name in step with the model still shown. EnterFishingArea comes last, so it
  // runs with the new model in place.
  auto* trainer = QVPlayerControllerEntity::SharedInstance();
  if (!trainer || !trainer->ChangeAvatar(name)) return;
  player->m_avatarName = name;
  trainer->EnterFishingArea();
}

// ---- other players ----

void QVSceneMgr::UpdateOtherPlayerInfo(const std::vector<protocol::PlayerPosInfo>& list) {
  // An empty poll means nobody else is here. The dictionary is moved out and emptied before the
  // walkers are destroyed, so a lookup during their teardown finds no one and the loop does not
  // depend on the member map.
  if (list.empty()) {
    auto shown = std::move(m_ScenePlayerDict);
    m_ScenePlayerDict.clear();
    for (auto& [id, walker] : shown)
      if (walker) walker->DestroyOtherPlayer();
    return;
  }
  // Walkers missing from the poll go first, even when isShowAll is off. With it off, those still
  // listed stay where they are: they are neither moved nor joined by new ones.
  if (!m_ScenePlayerDict.empty()) ClearPlayer(list);
  if (!QVSceneDataMgr::isShowAll) return;
  std::vector<std::int32_t> askFor;
  // CreateCharacter enters each new walker in the dictionary at once, so if an id came twice in
  // one list, the second entry would move the walker just made instead of building another.
  for (const auto& info : list) {
    if (QVOtherControllerEntity* walker = GetOtherPlayerForId(info.id)) walker->UpdatePosition(info);
    else if (QVOtherControllerEntity::IsOnMap(info)) CreateCharacter(info, askFor);
  }
  // The poll carries positions only. Names and looks of the new walkers are asked for here by id,
  // and the 2002 reply brings them to UpdatePlayerShowInfo.
  protocol::GetScenePlayerInfoCS ask;
  ask.playerId = askFor;
  ++m_detailRequestsSent;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_GetScenePlayerInfoCS_2002), ask, false);
}

// Drops each walker whose id is not in the list. The iterator moves on either by increment or by
// the result of erase, since erasing makes the old iterator invalid. Entries whose walker is
// already gone are erased as well.
void QVSceneMgr::ClearPlayer(const std::vector<protocol::PlayerPosInfo>& list) {
  for (auto it = m_ScenePlayerDict.begin(); it != m_ScenePlayerDict.end();) {
    const bool listed = std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.id == it->first; });
    if (listed) {
      ++it;
      continue;
    }
    if (it->second) it->second->DestroyOtherPlayer();
    it = m_ScenePlayerDict.erase(it);
  }
}

// Builds a bare walker from its position record; its details follow through Init. The caller must
// have checked that the id has no walker yet, because the entry in m_ScenePlayerDict is
// overwritten without destroying an earlier one.
void QVSceneMgr::CreateCharacter(const protocol::PlayerPosInfo& info, std::vector<std::int32_t>& askFor) {
  const engine::GameObject* prefab = engine::Resources::Load(kPlayerPrefab);
  engine::GameObject* root = prefab ? engine::Instantiate(prefab) : nullptr;
  engine::GameObject* body = root ? root->FindChild("Player") : nullptr;
  engine::GameObject* pet = root ? root->FindChild("Pet") : nullptr;
  // Both children are needed below. A root that lacks one is destroyed at once, and the id is
  // neither registered nor put in askFor, so no details are requested for it and the next poll
  // tries again.
  if (!body || !pet) {
    engine::Debug::LogError(std::string("QVSceneMgr: no walker for another player from ") + kPlayerPrefab);
    if (root) engine::DestroyImmediate(root);
    return;
  }
  body->set_layer(kLayerOtherPlayer);
  pet->set_layer(kLayerOtherPlayer);
  body->transform().SetPosition({info.x, info.y, info.z});
  body->transform().SetRotation(engine::Quaternion::Euler(0, info.dir, 0));
  QVPetControllerEntity::Of(pet);
  auto* walker = body->AddComponent<QVOtherControllerEntity>();
  walker->m_PlayerPosInfo = info;
  if (!QVSceneDataMgr::FollowersShownAtOwnLevel()) pet->SetActive(false);
  root->set_name(std::to_string(info.id));
  if (OtherPlayerParent) root->SetParent(OtherPlayerParent, true);
  root->set_tag(QVSceneDataMgr::Tag_OtherPlayer);
  m_ScenePlayerDict[info.id] = walker;
  // The broadcast is left out only when both coordinates are 150 or more from zero. A walker at x
  // = 200, z = 10 is announced; one at x = 200, z = -180 is not.
  if (!(std::fabs(info.x) >= 150 && std::fabs(info.z) >= 150))
    events::Messenger::Broadcast<engine::Transform*, QVSceneDataMgr::TargetType>(
        QVMacro::CST_ROLE_CREATE, &body->transform(), QVSceneDataMgr::TargetType::OtherPlayer);
  askFor.push_back(info.id);
}

// Ids whose walker has left since the request are skipped. The titles are applied after all
// walkers are initialised, because new walkers have not been given theirs from the ranking list
// yet.
void QVSceneMgr::UpdatePlayerShowInfo(const std::vector<protocol::PlayerSceneInfo>& list) {
  for (const auto& info : list)
    if (QVOtherControllerEntity* walker = GetOtherPlayerForId(info.id)) walker->Init(info);
  ChangePlayerTitle();
}

// Applies the stored ranking to whoever is on the map. With walkers 5 and 8 and a list that gives
// title 3 to player 5, walker 5 gets title 3 and walker 8 gets 0, which takes its title off. An
// empty list changes nothing, so titles already shown stay.
void QVSceneMgr::ChangePlayerTitle() {
  QVShowPlayerInfo* hud = QVShowPlayerInfo::Instance;
  const auto& titles = QVSceneDataMgr::SharedInstance()->rangKingList;
  if (!hud || titles.empty()) return;
  const std::int32_t ownId = QVPlayer::sharedInstance()->GetId();
  std::vector<std::int32_t> titled;
  for (const auto& t : titles) {
    if (GetOtherPlayerForId(t.playerId)) {
      hud->ChangeShowTitle(t.titleId, t.playerId);
      titled.push_back(t.playerId);
    }
    // The own trainer is not in the walkers' dictionary and is matched by id here. The loop below
    // goes over the walkers alone, so a trainer missing from the list keeps the current title.
    if (t.playerId == ownId) hud->ChangeShowTitle(t.titleId, ownId);
  }
  for (const auto& [id, walker] : m_ScenePlayerDict)
    if (walker && std::find(titled.begin(), titled.end(), id) == titled.end()) hud->ChangeShowTitle(0, id);
}

// Null covers two cases: an id that was never entered, and an entry whose walker has since been
// destroyed. Callers need no separate test for the second.
QVOtherControllerEntity* QVSceneMgr::GetOtherPlayerForId(std::int32_t playerId) const {
  auto it = m_ScenePlayerDict.find(playerId);
  return it == m_ScenePlayerDict.end() ? nullptr : it->second.Get();
}

void QVSceneMgr::ChangeOtherPlayerAvatar(std::int32_t playerId, const std::string& modelName) {
  if (QVOtherControllerEntity* walker = GetOtherPlayerForId(playerId); walker && !modelName.empty())
    walker->ChangeAvatar(modelName);
}

// Changes the ride of another player's walker. Sociaty areas are left out, as they are for the own
// mount, and a player without a walker is ignored.
void QVSceneMgr::ChangeOtherMountPet(const protocol::MountSC* msg) {
  if (!msg || QVSceneDataMgr::CheckAreaTypeIfSociaty(0)) return;
  if (QVOtherControllerEntity* walker = GetOtherPlayerForId(msg->playerId)) walker->ChangeRide(msg->mountingPetId);
}

void QVSceneMgr::ChangeOtherFollowPet(const protocol::ChangeFollowingPetSC* msg) {
  if (!msg || QVSceneDataMgr::CheckAreaTypeIfSociaty(0)) return;
  if (QVOtherControllerEntity* walker = GetOtherPlayerForId(msg->playerId)) walker->ChangeFollowPet(msg->followingPetId);
}

void QVSceneMgr::ResetNpcCollider() {
  for (QVNpc* npc : engine::FindObjectsOfType<QVNpc>(true)) npc->ResetCollider();
}

// ---- creature centre ----

namespace {

// A map object by path: from a root, or under the map or a building.
engine::GameObject* FindOnMap(QVSceneMgr& scene, const std::string& path) {
  // The whole path is tried first, which covers objects whose path starts at a scene root. The
  // searches below are for a first part lying deeper, under the map or one of the area's
  // buildings; the first hit wins.
  if (engine::GameObject* go = engine::GameObject::FindInScene(path)) return go;
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  // Looks for the path's first part at any depth, then follows the rest from there. For
  // "VxCenter/ZumiBall" it finds "VxCenter" under the root, or takes the root itself if it has
  // that name, then asks it for "ZumiBall". A path without a slash has an empty rest and gives the
  // head itself.
  auto under = [&](engine::GameObject* root) -> engine::GameObject* {
    if (!root) return nullptr;
    engine::GameObject* head = root->name() == first ? root : root->FindDeep(first);
    if (!head) return nullptr;
    return rest.empty() ? head : head->Find(rest);
  };
  if (engine::GameObject* go = under(scene.m_tileMapRoot)) return go;
  if (const auto* area = scene.AreaInfo())
    for (const auto& b : area->m_BuildingsList)
      if (engine::GameObject* go = under(engine::GameObject::FindInScene(b.m_buildingsName))) return go;
  return nullptr;
}

}  // namespace

// Fills the nurse's record and the list of balls from the objects now on the map. Both are emptied
// first, so a second call does not add balls twice or keep those of an earlier map. A map without
// a centre leaves both empty, which GetCommonNpcInfo reports as null.
void QVSceneMgr::CollectCommonNpcs() {
  m_CommonNpcDict.clear();
  m_VXCenterZumiBallList.clear();
  if (engine::GameObject* nurse = FindOnMap(*this, std::string("VxCenter/") + kNurseName)) {
    CommonNpcInfo info;
    info.npcGo = nurse;
    info.showPoint = nurse->FindChild("ShowPoint");
    // The healing bubbles are anchored to this point, so a nurse without one gets an empty child
    // to hang them on.
    if (!info.showPoint) info.showPoint = engine::GameObject::Create("ShowPoint", nurse);
    info.npcAnima = nurse->GetComponentInChildren<QVAnimation>(true);
    m_CommonNpcDict[kNurseName] = info;
  }
  if (engine::GameObject* balls = FindOnMap(*this, "VxCenter/ZumiBall")) {
    for (engine::GameObject* ball : balls->children()) {
      // Other children of the group are left alone. The balls are hidden now and kept in child
      // order, which is the order in which the healing lights them up.
      if (!ball->name().starts_with("VX")) continue;
      ball->SetActive(false);
      m_VXCenterZumiBallList.push_back(ball);
    }
  }
}

// The pointer leads into m_CommonNpcDict and is good only until CollectCommonNpcs clears it; keep
// a copy for longer use.
const CommonNpcInfo* QVSceneMgr::GetCommonNpcInfo(const std::string& name) const {
  auto it = m_CommonNpcDict.find(name);
  return it == m_CommonNpcDict.end() ? nullptr : &it->second;
}

void QVSceneMgr::HealingVX() {
  const CommonNpcInfo* nurse = GetCommonNpcInfo(kNurseName);
  if (!nurse || !nurse->npcGo) {
    engine::Debug::LogWarning("QVSceneMgr: no nurse on this map; nothing is healed");
    return;
  }
  nurse->npcGo->transform().SetLocalEulerAngles({0, 90, 0});
  if (QVTopDialog* bubble = QVTopDialog::Instance()) bubble->HideTopDialog();
  const int party = QVTeamsData::SharedInstance()->GetPveTeamHeroAmount();
  // The nurse's record is passed by value: the routine runs for seconds, and a pointer into the
  // dictionary would dangle if the map's NPCs were collected again meanwhile.
  StartCoroutine("DelayCreateZumiBall", DelayCreateZumiBall(*nurse, party));
}

void QVSceneMgr::HideHealingZumiBall() {
  for (engine::GameObject* ball : m_VXCenterZumiBallList)
    if (ball) ball->SetActive(false);
}

// Plays the healing in fixed steps of about 7.3 seconds plus kBallGap for each party member. A
// party of three takes 7.333 + 3 * 0.5 = 8.833 seconds, and its creatures are healed after 1.333 +
// 1.5 = 2.833 seconds, once the last ball is out.
engine::Routine QVSceneMgr::DelayCreateZumiBall(CommonNpcInfo nurse, int partySize) {
  auto* trainer = QVPlayerControllerEntity::SharedInstance();
  // The bubble is fetched anew at each use, because it may have gone away during one of the waits.
  auto bubble = [] { return QVTopDialog::Instance(); };
  PlayOnce(nurse.npcAnima, QVCharacterAnimName::VXCENTER_VXRECOVER_STEP_01);
  co_await engine::WaitForSeconds(1.333f);
  for (int i = 0; i < partySize; ++i) {
    // The party may be larger than the number of balls. The index is checked first, and the gap is
    // waited for either way, so the timing depends on the party alone.
    if (i < static_cast<int>(m_VXCenterZumiBallList.size()) && m_VXCenterZumiBallList[static_cast<size_t>(i)])
      m_VXCenterZumiBallList[static_cast<size_t>(i)]->SetActive(true);
    co_await engine::WaitForSeconds(kBallGap);
  }
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_VX_RECOVER);
  QVSceneDataMgr::PetRecover();
  co_await engine::WaitForSeconds(0.5f);
  PlayOnce(nurse.npcAnima, QVCharacterAnimName::VXCENTER_VXRECOVER_STEP_01);
  co_await engine::WaitForSeconds(1.333f);
  HideHealingZumiBall();
  if (nurse.npcGo) nurse.npcGo->transform().SetLocalEulerAngles({0, 0, 0});
  if (QVTopDialog* b = bubble()) b->ShowTopDialog({qvui::T("Dialog_HealingMiddle")}, nurse.showPoint);
  PlayOnce(nurse.npcAnima, QVCharacterAnimName::VXCENTER_VXRECOVER_STEP_01);
  co_await engine::WaitForSeconds(0.5f);
  // The trainer is looked up again after the waits, since the entity can be replaced or removed
  // while the routine sleeps.
  trainer = QVPlayerControllerEntity::SharedInstance();
  if (trainer) PlayOnce(trainer->PlayerAnimation(), QVCharacterAnimName::VXCENTER_VXRECOVER_STEP_01);
  co_await engine::WaitForSeconds(1.667f);
  if (QVTopDialog* b = bubble()) b->HideTopDialog();
  co_await engine::WaitForSeconds(1.0f);
  if (QVTopDialog* b = bubble()) b->ShowTopDialog({qvui::T("Dialog_HealingEnd")}, nurse.showPoint);
  PlayOnce(nurse.npcAnima, QVCharacterAnimName::VXCENTER_VXRECOVER_STEP_02);
  co_await engine::WaitForSeconds(1.0f);
  QVModelUtils::PlayAnimation(nurse.npcAnima, QVCharacterAnimName::IDLE, 0.3f, true, 1.0f);
  trainer = QVPlayerControllerEntity::SharedInstance();
  if (trainer) QVModelUtils::PlayAnimation(trainer->PlayerAnimation(), QVCharacterAnimName::IDLE, 0.3f, true, 1.0f);
  // Control goes back to the player here: the state returns to Normal and the lock window closes.
  // Any early exit added to this routine has to do both as well.
  QVSceneDataMgr::playerState = State::Normal;
  QVLockScreenWindow::Hide();
  if (QVTopDialog* b = bubble()) b->HideTopDialog();
}

// ---- doors ----

bool QVSceneMgr::IsEntranceOrExitPos(const std::string& doorName, std::optional<CameraPosLimit>* limit) {
  // The result tells the two sides of a building apart: true for its entrance, false for its exit.
  // An unknown door gives false too, but then limit is left untouched, while a known exit fills it
  // with the building's camera offsets.
  const auto* area = AreaInfo();
  if (!area) return false;
  for (const auto& b : area->m_BuildingsList) {
    if (b.m_entranceName != doorName && b.m_exitName != doorName) continue;
    if (limit)
      *limit = CameraPosLimit(b.m_cameraOffSetLeft, b.m_cameraOffSetRight, b.m_cameraOffSetTop, b.m_cameraOffSetBottom);
    return b.m_entranceName == doorName;
  }
  return false;
}

engine::Vector3 QVSceneMgr::GetEntranceOrExitPos(const std::string& doorName) {
  const auto* area = AreaInfo();
  if (!area) return {};
  for (const auto& b : area->m_BuildingsList) {
    if (b.m_entranceName != doorName && b.m_exitName != doorName) continue;
    // A door leads to the other side of its building: the entrance's name gives the position of
    // the exit's "point", and the exit's name that of the entrance. Each door object therefore
    // needs a child called "point".
    const std::string& other = b.m_entranceName == doorName ? b.m_exitName : b.m_entranceName;
    engine::GameObject* point = FindOnMap(*this, other + "/point");
    if (!point) {
      engine::Debug::LogWarning("QVSceneMgr: door " + other + " has no \"point\"; the trainer goes to the origin");
      return {};
    }
    return point->transform().position();
  }
  engine::Debug::LogWarning("QVSceneMgr: no building has the door " + doorName);
  return {};
}

void QVSceneMgr::ShowEntranceOrExitEff(bool entrance) {
  const char* overlay =
      entrance ? "CommonWindows/TransitionUIWindowRoot_Forward" : "CommonWindows/TransitionUIWindowRoot_Reverse";
  // The overlay removes itself after 0.5 seconds. A missing prefab costs only the effect; the
  // trainer is still moved.
  if (const engine::GameObject* prefab = engine::Resources::Load(overlay)) engine::Destroy(engine::Instantiate(prefab), 0.5f);
  // Going in waits 0.5 seconds, as long as the overlay is up, before the trainer is moved; going
  // out moves the trainer at once.
  if (entrance) {
    StartCoroutine("DelayEntrance", DelayEntrance(0.5f));
  } else if (auto* trainer = QVPlayerControllerEntity::SharedInstance()) {
    trainer->_Entrance();
  }
}

engine::Routine QVSceneMgr::DelayEntrance(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // Looked up after the wait, so a trainer that has gone in the meantime is not touched.
  if (auto* trainer = QVPlayerControllerEntity::SharedInstance()) trainer->_Entrance();
}
