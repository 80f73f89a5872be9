/*
 * Builds the ranked players' statues of a scene and answers the taps on them. CreateStatue either
 * refreshes the statues already standing or assembles new ones from a pedestal and a walker
 * template, and both ways end in InitStatueInfo, which stores the record and dresses the walker.
 * The list behind Temps pairs with the server's records by index, so its order matters. From the
 * tap menu, CheckInfo shows the player's card and MakePoint sends a worship or a like, with
 * m_listening holding back a second one until an answer arrives.
 */
#include "client/world/qv_statue_controller_entity.h"

#include <string>

#include "client/core/qv_macro.h"
#include "client/core/qv_player_screens.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_pet_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/qv_show_player_info.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using Kind = QVInteractionBase::InteractionType;

constexpr int32_t kWorship = ToInt(ProtocolId::E_STATUE_WORSHIP_9021);
constexpr int32_t kLike = ToInt(ProtocolId::E_RECHARGE_ARENAS_MSG_1626);
constexpr int kLayerStatue = 12;

// A copy of the packaged object at the origin of `parent`; nullptr (logged)
// when it is missing.
engine::GameObject* AddAt(const char* asset, engine::GameObject* parent) {
  const engine::GameObject* prefab = engine::Resources::Load(asset);
  if (!prefab) {
    engine::Debug::LogWarning(std::string("QVStatueControllerEntity: missing asset ") + asset);
    return nullptr;
  }
  engine::GameObject* go = engine::Instantiate(prefab, parent);
  go->transform().localPosition = {};
  return go;
}

}  // namespace

std::vector<engine::Handle<QVStatueControllerEntity>>& QVStatueControllerEntity::Temps() {
  static std::vector<engine::Handle<QVStatueControllerEntity>> temps;
  return temps;
}

void QVStatueControllerEntity::CreateStatue(const std::vector<protocol::StatueInfo>& statues) {
  QVSceneMgr* scene = QVSceneMgr::Instance;
  if (!scene || !scene->AreaInfo()) return;
  auto& kept = Temps();
  // The first entry stands for the whole list: if it still lives, the scene is the same and its
  // statues are refreshed. With 3 statues built and 5 records, records 3 and 4 are ignored; with 2
  // records, the third statue stays as it was.
  if (!kept.empty() && kept.front().Get()) {
    for (size_t i = 0; i < kept.size() && i < statues.size(); ++i)
      if (QVStatueControllerEntity* statue = kept[i].Get()) statue->InitStatueInfo(&statues[i], nullptr);
    return;
  }
  kept.clear();
  for (const protocol::StatueInfo& info : statues) {
    const engine::GameObject* pedestalPrefab = engine::Resources::Load(kPedestalAsset);
    engine::GameObject* pedestal = pedestalPrefab ? engine::Instantiate(pedestalPrefab) : engine::GameObject::Create("");
    pedestal->set_name("statueDi");
    AddAt(kStatueEffect, pedestal);
    if (engine::GameObject* shadow = AddAt(kShadowAsset, pedestal)) {
      if (auto* box = shadow->GetComponent<engine::BoxCollider>()) box->set_enabled(false);
      shadow->transform().localScale = {1.83f, 1.83f, 1.83f};
    }
    const engine::GameObject* walkerPrefab = engine::Resources::Load(QVSceneMgr::kPlayerPrefab);
    engine::GameObject* root = walkerPrefab ? engine::Instantiate(walkerPrefab) : nullptr;
    engine::GameObject* body = root ? root->FindChild("Player") : nullptr;
    engine::GameObject* pet = root ? root->FindChild("Pet") : nullptr;
    if (!body || !pet) {
      engine::Debug::LogError(std::string("QVStatueControllerEntity: no walker from ") + QVSceneMgr::kPlayerPrefab +
                              "; the remaining statues are not built");
      // Nothing half-built may stay in the scene, so both loose objects go before the return.
      // Statues finished in earlier rounds remain in the list.
      if (root) engine::DestroyImmediate(root);
      engine::DestroyImmediate(pedestal);
      return;
    }
    body->set_layer(kLayerStatue);
    body->transform().localPosition = {0, 0.5f, 0};
    body->transform().SetLocalEulerAngles({0, -180, 0});
    pet->set_layer(kLayerStatue);
    QVPetControllerEntity::Of(pet);
    auto* statue = body->AddComponent<QVStatueControllerEntity>();
    if (auto caps = body->GetComponentsInChildren<engine::CapsuleCollider>(true); !caps.empty()) caps.front()->radius = 1.8f;
    root->set_name("StatueEntity");
    root->set_tag(QVSceneDataMgr::Tag_OtherPlayer);
    // Listed before InitStatueInfo, which may turn the record down. The statue keeps its slot
    // anyway, so later refreshes still match records by index.
    kept.emplace_back(statue);

    engine::GameObject* holder = engine::GameObject::Create("StatueObj");
    root->SetParent(holder, false);
    pedestal->SetParent(holder, false);
    if (scene->OtherPlayerParent) holder->SetParent(scene->OtherPlayerParent, false);
    pedestal->transform().SetLocalEulerAngles({0, -180, 0});
    // The scale reaches the pedestal's children too: the shadow's 1.83 becomes 1.83 * 1.2 = 2.196
    // under the holder. The walker is a sibling and keeps its size.
    pedestal->transform().localScale = {1.2f, 1.2f, 1.2f};
    // Set after the holder has its parent, since the record's coordinates are used as a local
    // position.
    holder->transform().localPosition = {info.x, info.y, info.z};
    statue->InitStatueInfo(&info, pedestal);
  }
}

void QVStatueControllerEntity::InitStatueInfo(const protocol::StatueInfo* info, engine::GameObject* pedestal) {
  if (!info) return;
  if (!info->playerSceneInfo) {
    engine::Debug::LogWarning("QVStatueControllerEntity: a statue record without its player; left as it was");
    return;
  }
  // Stored only once the player is known to be present. MakePoint relies on this when it reads
  // playerSceneInfo without a check of its own.
  m_data = *info;
  m_IsStatue = true;
  // A refresh passes no pedestal, so the one from the first call is kept for the like effect.
  if (!statueDi.Get() && pedestal) statueDi = pedestal;
  const protocol::PlayerSceneInfo& player = *info->playerSceneInfo;
  SetPlayerSceneInfo(player);
  const std::int32_t title = info->titleId;
  if (nameController) {
    nameController->titleId = title;
  } else {
    nameController = ShowName(player.name.value_or(""), static_cast<std::int32_t>(QVSceneDataMgr::TargetType::OtherPlayer),
                              player.id, title, player.badgeId);
    if (nameController) nameController->titleId = title;
  }
  CreateAvatar(player.modelName.value_or(""), 0);
  if (player.followingPetId > 0) {
    if (QVSceneDataMgr::FollowersShownAtOwnLevel())
      CreateFollowPet(player.followingPetId);
    // The pet stands 1.66 to one side: on positive x when dir is 1, on negative x for every other
    // value.
    if (engine::GameObject* pet = petObject())
      QVPetControllerEntity::Of(pet)->SwitchToShowState({info->dir == 1 ? 1.66f : -1.66f, -0.5f, -2});
  }
  if (player.mountingPetId != 0 && !QVSceneDataMgr::CheckAreaTypeIfFishing(0)) Ride(player.mountingPetId);
}

void QVStatueControllerEntity::OpenInteractionUI() {
  QVInteractionController* buttons = QVInteractionController::Instance();
  if (!buttons) {
    engine::Debug::LogWarning("QVStatueControllerEntity: no interaction buttons on this map");
    return;
  }
  buttons->ShowInteractionBtn(showNamePoint() ? showNamePoint() : gameObject(), Kind::CheckPoint, [this] { MakePoint(); },
                              Kind::CheckPlayerInfo, [this] { CheckInfo(); }, Kind::None, nullptr, true);
}

void QVStatueControllerEntity::CheckInfo() {
  // Without a target record there is no card to show, and the menu is not opened again either.
  if (!m_data || !m_data->target) return;
  QVPlayerScreens::Get().ShowPlayerCard(*m_data->target, true);
  OpenInteractionUI();
}

void QVStatueControllerEntity::MakePoint() {
  if (!m_data || m_listening) return;  // one like in flight
  // Set before the request goes out, so a second tap returns at the guard above. Replies to both
  // ids are declared, although only one of the two requests is sent below.
  m_listening = true;
  // Either answer, whatever it says, lets the next like go.
  for (const std::int32_t id : {kWorship, kLike})
    m_likeReply.Always(id, [this] { StopLikeReply(); }).OnDone(id, [this] { StatueNetworkProc(); });
  m_likeReply.Listen(this);
  const std::int32_t playerId = m_data->playerSceneInfo->id;
  // Types 10 and 9 are worshipped, with worshipType 1 and 3; any other type sends a like that
  // carries the type as its rankType.
  if (m_data->type == 10 || m_data->type == 9) {
    protocol::StatueWorshipCS worship;
    worship.worshipType = m_data->type == 10 ? 1 : 3;
    worship.beWorshipId = playerId;
    HttpMgr::HttpCmdWaitingRequest(kWorship, worship);
    return;
  }
  protocol::FallInLoveWithCS like;
  like.playerId = playerId;
  like.rankType = m_data->type;
  HttpMgr::HttpCmdWaitingRequest(kLike, like);
}

void QVStatueControllerEntity::StatueNetworkProc() {
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Get("ACTIVITY_TITLE_170"));
  if (engine::GameObject* old = PointEffect.Get()) engine::DestroyImmediate(old);
  // Emptied first so that likeEffect() reads null when there is no pedestal to carry a new effect.
  PointEffect = {};
  if (engine::GameObject* pedestal = statueDi.Get()) PointEffect = AddAt(kLikeEffect, pedestal);
}

void QVStatueControllerEntity::StopLikeReply() {
  m_likeReply.Stop();
  m_listening = false;
}

void QVStatueControllerEntity::OnBaseDestroy() {
  // The reply callbacks capture this, so they are stopped before the base class tears the walker
  // down.
  StopLikeReply();
  QVOtherControllerEntity::OnBaseDestroy();
}
