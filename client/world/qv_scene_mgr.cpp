/*
 * Builds a map scene and keeps its shared state while it runs. SetUpMapScene attaches the manager
 * and the screens to named scene objects; after that, Awake fixes the area id and Start loads that
 * area's map record. NPCs, portals, fishing spots, patrol areas, effects and walls are placed at
 * once, while the tiles follow in the LoadMapTiles coroutine, spread over several frames. Only
 * when the tiles are built and batched does Init run, which places or creates the trainer, adds
 * pick-ups and buildings, starts polling and sends the first requests. AreaInfo is the common
 * source for the area's music, encounter rate, camera limits and buildings, and m_tileMapRoot is
 * the parent that ties the map objects together.
 */
#include "client/world/qv_scene_mgr.h"

#include "client/world/qv_hunt_panel.h"
#include "client/world/qv_mini_map_mgr.h"

#include <algorithm>

#include "client/battle/qv_battle_manager.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/core/qv_pve_screens.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_task_view.h"
#include "client/core/qv_utils.h"
#include "client/protocol/codec.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/player/qv_player.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_city_main_ui_ctrl.h"
#include "client/world/qv_interaction_controller.h"
#include "client/world/qv_mini_map_mgr.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_patrol_npc.h"
#include "client/world/qv_pet_controller_entity.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_top_dialog.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_nav_mesh_tip_panel.h"
#include "client/world/qv_show_player_info.h"
#include "client/world/qv_statue_controller_entity.h"
#include "client/world/vx_grass_animation.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/animator.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/world_kinds.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/nav_mesh.h"
#include "platform/engine/physics.h"
#include "platform/engine/random.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/ui_controls.h"

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;
using State = QVSceneDataMgr::PlayerState;

engine::Vector3 V(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }
engine::Vector3 Parse(const std::optional<std::string>& text) { return V(QVUtils::ParseVector3(text.value_or(""))); }
// Takes a boxed value that can be tested and dereferenced, and turns it into the std::optional
// form that the VxMapDataMgr helpers accept; an unset box becomes nullopt.
template <class Boxed>
std::optional<LocalDataProto::PbVector3> Opt(const Boxed& v) {
  return v ? std::optional<LocalDataProto::PbVector3>(*v) : std::nullopt;
}
template <class Boxed>
engine::Vector3 Pb(const Boxed& v) { return V(VxMapDataMgr::PbVector3ToVector3(Opt(v))); }

engine::BoxCollider* AddBox(engine::GameObject* go, engine::Vector3 size, engine::Vector3 center, bool trigger) {
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->center = center;
  box->isTrigger = trigger;
  return box;
}

// The shader rows of the materials table; empty: the material keeps its own.
std::string ShaderFor(const QVRenderer& r, const engine::GameObject& tile, bool batchable) {
  const std::string& tag = tile.tag();
  // The skinned case is settled first, so batchable has no effect on it. An empty result is a real
  // answer here: SetMatris then leaves the material's shader name alone.
  if (r.type == QVRenderer::Type::SkinnedMesh) {
    if (tag == QVTagLayer::GroundTag) return "VN/SimpleDiffuse";
    if (tag == QVTagLayer::SlopeTag) return "Custom/Scene_Back_2";
    if (tag == QVTagLayer::GrassGroundTag) return "Custom/Scene_Back";
    return "";
  }
  if (batchable) {
    if (tag == QVTagLayer::GroundTag) return "VN/SimpleDiffuse";
    if (tag == QVTagLayer::SlopeTag || tag == QVTagLayer::GrassGroundTag) return "Custom/Scene_Back_2";
    if (tag == QVTagLayer::BuildingShadow) return "Custom/Scene_Back_1";
    return "";
  }
  // Tiles kept out of batching ignore their tag; only the name decides between the two shaders.
  return tile.name() == "fadianzhanyinying" ? "Custom/Scene_Back" : "Custom/Scene_Back_1";
}

// One material object per name: the first of a name gets the row's shader
// (or looks its own up again) and is kept; later ones take the kept one.
void SetMatris(std::map<std::string, QVMaterial>& cache, const std::string& shader, QVRenderer& renderer) {
  // The cache is keyed by material name alone, so the first renderer to bring a name settles the
  // shader for that name. If a ground tile brings "a" first, a slope tile that also uses "a" gets
  // the ground shader, whatever row was passed for it. Tile order therefore matters.
  for (QVMaterial& m : renderer.materials) {
    auto it = cache.find(m.name);
    if (it != cache.end()) {
      m = it->second;
      continue;
    }
    if (shader.empty()) ++m.shaderBinds;
    else m.shader = shader;
    cache.emplace(m.name, m);
  }
}

// Position and angles are local, so the object must already have its parent. Passing nullopt as
// scale keeps the scale the object came with, which effects need because their record gives none.
void Place(engine::GameObject* go, engine::Vector3 pos, engine::Vector3 euler, std::optional<engine::Vector3> scale) {
  go->transform().localPosition = pos;
  go->transform().SetLocalEulerAngles(euler);
  if (scale) go->transform().localScale = *scale;
}

}  // namespace

// Runs before any manager instance exists. The component kinds are registered first because the
// templates instantiated later carry them. A scene object that isn't found is logged by the
// lookup, and most screens are then simply left out.
void QVSceneMgr::SetUpMapScene() {
  // Tiles and the trainer template carry the world layer's kinds.
  engine::RegisterWorldComponentKinds();
  QVModelUtils::EnsureComponentKinds();
  // The pick-up models animate.
  if (!engine::ComponentRegistry::IsRegistered("Animator")) engine::ComponentRegistry::Register<engine::Animator>("Animator");
  auto at = [](const char* path) {
    engine::GameObject* go = engine::GameObject::FindInScene(path);
    if (!go) engine::Debug::LogWarning(std::string("QVSceneMgr: the map scene has no \"") + path + "\"");
    return go;
  };
  // The manager first: it lets go of unused assets as it wakes, so the
  // templates the screens below load as they wake stay theirs.
  if (engine::GameObject* go = at("QVSceneMgr")) go->AddComponent<QVSceneMgr>();
  QVCityMainUICtrl::AddTo(at("CityUIRoot/ChildRoot/CityMainUIController"));
  if (engine::GameObject* go = at("CityUIRoot/ShowPlayerInfo")) go->AddComponent<QVShowPlayerInfo>();
  if (engine::GameObject* go = at("CityUIRoot/ShowTitleBar")) go->AddComponent<QVShowTitleBarController>();
  if (engine::GameObject* go = at("CityUIRoot/NavMeshTipPanel")) go->AddComponent<QVNavMeshTipPanel>();
  if (engine::GameObject* go = at("TouchScreen")) go->AddComponent<QVPlayerTouchScreen>();
  if (engine::GameObject* go = at("Main/DilogTouchScreenUIRoot")) go->AddComponent<QVTopDialogTouchScreen>();
  if (engine::GameObject* go = at("CityUIRoot/TopDialogRoot")) go->AddComponent<QVTopDialog>();
  if (engine::GameObject* go = at("CityUIRoot/InteractionRoot")) go->AddComponent<QVInteractionController>();
  if (engine::GameObject* go = at("CityUIRoot/SelfInteractionRoot")) go->AddComponent<QVSelfInteractionContrtller>();
  if (engine::GameObject* go = at("CityUIRoot/MiniMapRoot/MiniMap")) go->AddComponent<QVMiniMapMgr>();
  if (QVSceneDataMgr::CheckAreaTypeIfHunting(0)) HuntPanel::Create(at("CityUIRoot"));
  if (QVSceneDataMgr::CheckAreaTypeIfChampion(0)) {
    QVPveScreens::Get().SetUpChampionRoad(at("CityUIRoot"));
  }
  // One battle manager for the process; its scene template is taken again
  // (a scene load lets unused templates go).
  QVBattleManager* battle = QVBattleManager::GetInstance();
  if (engine::GameObject* go = at("BattleManager"); go && !battle) battle = go->AddComponent<QVBattleManager>();
  // The template is taken only when the manager has neither a live root nor a recorded root path,
  // so a battle scene that is already set up is left as it is.
  if (battle && !battle->m_root && battle->m_rootPath.empty()) {
    if (!battle->UseSceneTemplate(kBattleSceneTemplate)) engine::Debug::LogError(std::string("QVSceneMgr: no battle scene template ") + kBattleSceneTemplate);
  }
}

// The area id must be set here, since Start and every later AreaInfo call look the row up by it. A
// trainer carried over from an earlier scene is lifted to height 100 with x and z unchanged; at
// this point no tiles have been built, and Init calls ResetPos on it once they have.
void QVSceneMgr::Awake() {
  Instance = this;
  engine::Resources::UnloadUnusedAssets();
  m_AreaId = QVSceneDataMgr::SharedInstance()->currentSceneId();
  if (auto* trainer = QVPlayerControllerEntity::SharedInstance()) {
    engine::Vector3 p = trainer->transform().position();
    trainer->transform().SetPosition({p.x, 100.0f, p.z});
  }
}

// Listeners hear of the scene switch before the map starts to load, so a handler can't count on
// tiles or NPCs being there. An unknown area is announced as type 0.
void QVSceneMgr::Start() {
  const auto* area = AreaInfo();
  events::Messenger::Broadcast<std::int32_t, QVSceneDataMgr::BuildingCategory>(
      QVMacro::CST_SWITCH_SCENE_FINISH, area ? area->m_areaType : 0, QVSceneDataMgr::m_BuildingCategory);
  PlayCurrentSceneBgmRes(false);
  LoadVxMapDataFromPb(std::to_string(m_AreaId));
}

void QVSceneMgr::OnEnable() {
  events::Messenger::AddListener<>(QVMacro::CST_UPDATE_TITLE, this, [this] { ChangePlayerTitle(); });
}

void QVSceneMgr::OnDisable() { events::Messenger::RemoveListener<>(QVMacro::CST_UPDATE_TITLE, this); }

void QVSceneMgr::OnDestroy() {
  // The name must match the string used with BindMethod and InvokeRepeating in Init, or the poll
  // isn't the one cancelled.
  CancelInvoke("UpdatePlayer");
  m_guardianReply.Stop();
  // The pointer is cleared only if it still names this object: another manager may have woken and
  // taken Instance before this one is destroyed, and its pointer must survive.
  if (Instance == this) Instance = nullptr;
}

// Looks the row up on first use and keeps a copy, so later calls skip the lookup. A failed lookup
// isn't remembered and is tried again on the next call. The returned pointer refers to the member
// copy, lives no longer than the manager, and is null for an unknown area, which callers have to
// check.
const LocalDataProto::QVLocalVXAreaInfo* QVSceneMgr::AreaInfo() {
  if (!m_AreaInfo) {
    if (const auto* row = QVSceneDataMgr::SharedInstance()->GetAreaInfo(m_AreaId)) m_AreaInfo = *row;
  }
  return m_AreaInfo ? &*m_AreaInfo : nullptr;
}

// Exactly -1 restores the area's own rate, or 0 without an area row. Any other factor multiplies
// the current rate, so calls add up: from 0.2, two calls with 0.5 give 0.1 and then 0.05, and only
// a call with -1 brings 0.2 back. A factor of 0 also sticks until that reset.
void QVSceneMgr::SetEncounterRate(float factor) {
  if (factor == -1.0f) {
    const auto* area = AreaInfo();
    m_EncounterRate = area ? area->m_appearRate : 0.0f;
    return;
  }
  m_EncounterRate *= factor;
}

std::string QVSceneMgr::GetTransmitName(std::int32_t targetAreaId) {
  const auto* area = AreaInfo();
  if (!area) return "";
  for (const auto& portal : area->m_AreaPortalList)
    if (portal.m_areaId == targetAreaId) return portal.m_portalName;
  return "";
}

// The first building of the type wins. No area row and no such building both give nullopt, which
// SetCamera reads as not being in a room.
std::optional<CameraPosLimit> QVSceneMgr::GetCameraPosLimit(std::int32_t buildingType) {
  const auto* area = AreaInfo();
  if (!area) return std::nullopt;
  for (const auto& b : area->m_BuildingsList)
    if (b.m_buildingType == buildingType)
      return CameraPosLimit(b.m_cameraOffSetLeft, b.m_cameraOffSetRight, b.m_cameraOffSetTop, b.m_cameraOffSetBottom);
  return std::nullopt;
}

void QVSceneMgr::SetCamera() {
  QVFollowPlayer* follow = QVSceneDataMgr::SharedInstance()->GetFollowCamera();
  if (!follow) {
    engine::Debug::LogWarning("QVSceneMgr: the map has no \"Camera/FollowCamera\"");
    return;
  }
  // Outside a VxCenter the camera is left untouched, including any room flag or limit it already
  // has. Inside one, the room flag follows whether building type 1 has limits.
  if (QVSceneDataMgr::m_BuildingCategory == QVSceneDataMgr::BuildingCategory::VxCenter) {
    std::optional<CameraPosLimit> limit = GetCameraPosLimit(1);
    follow->SetIsInRoom(limit.has_value());
    if (limit) follow->SetPosLimit(limit);
  }
}

void QVSceneMgr::PlayCurrentSceneBgmRes(bool loop) {
  const auto* area = AreaInfo();
  if (!area || area->m_bgmRes.empty()) return;
  QVSoundMgr::PlayBgMsc(area->m_bgmRes, loop);
}

// ---- pick-ups ----

void QVSceneMgr::CreatePickUpItem(const protocol::PickupItem& item) {
  if (QVAppManager::IsApCheck()) return;
  // The contains test comes first because operator[] alone would insert an empty entry. An id
  // whose object handle has become empty passes this check and gets a new object.
  if (m_PickUpDict.contains(item.id) && m_PickUpDict[item.id]) {
    // The server reports a pick-up once per scene; a repeat keeps the first.
    engine::Debug::LogWarning("QVSceneMgr: pick-up " + std::to_string(item.id) + " is on the map already");
    return;
  }
  const engine::GameObject* prefab = QVSceneDataMgr::SharedInstance()->PickUpTemplate();
  if (!prefab) return;
  // The parent is made in Init, which is why Init creates it before handing over the waiting
  // pick-up list.
  engine::GameObject* go = engine::Instantiate(prefab, m_PickUpItemParent);
  go->transform().SetPosition({item.x, item.y, item.z});
  m_PickUpDict[item.id] = go;
}

void QVSceneMgr::UpdatePickUpItem(const std::vector<protocol::PickupItem>& items) {
  for (const auto& item : items) CreatePickUpItem(item);
}

// A linear search from object back to id. Zero means not found, so RemovePickUpItem does nothing
// for an object that isn't in the table.
std::int32_t QVSceneMgr::GetPickUpItemId(const engine::GameObject* object) const {
  for (const auto& [id, go] : m_PickUpDict)
    if (go && go.Get() == object) return id;
  return 0;
}

void QVSceneMgr::RemovePickUpItem(const engine::GameObject* object) {
  // Only the table entry goes; the object itself is not destroyed here. After this the same id can
  // be created again.
  if (std::int32_t id = GetPickUpItemId(object)) m_PickUpDict.erase(id);
}

// ---- map building ----

bool QVSceneMgr::IsTileNeedBatch(std::string_view name) {
  if (name == "fadianzhanyinying") return false;
  for (std::string_view prefix : {"caodi_1_", "caodi_2_", "caodi_"}) {
    if (name.size() != prefix.size() + 2 || name.substr(0, prefix.size()) != prefix) continue;
    const char a = name[prefix.size()], b = name[prefix.size() + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') continue;
    const int n = (a - '0') * 10 + (b - '0');
    if (n >= 2 && n <= 13) return false;
  }
  return true;
}

// The roots are reset before the record is checked, so even a missing map leaves an empty "Map"
// object and a cleared walkable grid. In that case Init never runs from here, since only
// LoadMapTiles calls it.
void QVSceneMgr::LoadVxMapDataFromPb(const std::string& mapName) {
  if (mapName.empty()) return;
  VxMapDataMgr::LocalMapInfo = VxMapDataMgr::ReadBpMapInfo(mapName);
  TileMapInit();
  if (!VxMapDataMgr::LocalMapInfo) {
    // Without a map there are no tiles to stand on; the loading window's
    // limit frees the trainer.
    engine::Debug::LogError("QVSceneMgr: no map file for " + mapName + "; the map is not built");
    return;
  }
  LoadMapOtherInfo(*VxMapDataMgr::LocalMapInfo);
  StartCoroutine(LoadMapTiles(*VxMapDataMgr::LocalMapInfo, mapName));
}

void QVSceneMgr::TileMapInit() {
  // The flag is cleared before any loading starts, because DelayPathFinding waits on it and a
  // value left from the previous map would let the walk begin too early.
  VxMapDataMgr::MapLoadOk = false;
  engine::NavMesh::Clear();
  m_tileMapRoot = engine::GameObject::FindInScene("Map");
  if (!m_tileMapRoot) m_tileMapRoot = engine::GameObject::Create("Map");
  m_tileMapRoot->transform().localPosition = {};
  m_tileMapRoot->transform().localScale = engine::Vector3::one();
  m_staticParent = m_tileMapRoot->FindChild("static");
  // A newly created part has no parent yet. LoadMapTiles hangs both parts under the map root one
  // frame later, before the first tile is built.
  if (!m_staticParent) m_staticParent = engine::GameObject::Create("static");
  m_dynamicParent = m_tileMapRoot->FindChild("dynamic");
  if (!m_dynamicParent) m_dynamicParent = engine::GameObject::Create("dynamic");
  if (!m_dynamicParent->GetComponent<uikit::UIPanel>()) m_dynamicParent->AddComponent<uikit::UIPanel>();
}

void QVSceneMgr::LoadMapOtherInfo(const LocalDataProto::VxLocalMap& map) {
  LoadNpcInfo(map);
  LoadPortalInfo(map);
  LoadFishInfo(map);
  LoadPatrolInfo(map);
  LoadSceneEffect(map);
  LoadAirWall(map);
}

void QVSceneMgr::LoadNpcInfo(const LocalDataProto::VxLocalMap& map) {
  engine::GameObject* root = m_tileMapRoot;
  QVSceneDataMgr* world = QVSceneDataMgr::SharedInstance();
  for (const auto& npc : map.m_mapNpcList) {
    const auto* row = world->GetNpcInfo(npc.m_npcId);
    // Champion NPCs are not placed by this loader, and neither is an id without a data row.
    if (!row || row->m_type == QVSceneDataMgr::NpcType_Champion) continue;
    // Each stand has a group of its own, which its blocking trigger joins.
    engine::GameObject* group = engine::GameObject::Create("NpcItem" + std::to_string(npc.m_npcId), root);
    engine::GameObject* go = engine::GameObject::Create(std::to_string(npc.m_npcId), group);
    go->set_tag(QVTagLayer::NpcTag);
    Place(go, Parse(npc.m_localPosition), Parse(npc.m_localEulerAngle), Parse(npc.m_localScale));
    AddBox(go, Parse(npc.m_colliderSize), Parse(npc.m_colliderCenter), true);
    // The second box is optional. It gets a child of its own so that it can carry the NpcEvent tag
    // while the stand keeps NpcTag.
    if (!VxMapDataMgr::PbVector3IsEmpty(Opt(npc.m_subColliderSize))) {
      engine::GameObject* sub = engine::GameObject::Create("npcsub", go);
      sub->set_tag(QVTagLayer::NpcEvent);
      AddBox(sub, Pb(npc.m_subColliderSize), Pb(npc.m_subColliderCenter), true);
    }
    if (engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateAvatar(row->m_NpcResName, 0, false)) {
      // The model joins the stand and has its local transform reset, so the stand's position,
      // angles and scale alone decide where it appears.
      model->SetParent(go, false);
      model->set_name("NPC");
      model->transform().localPosition = {};
      model->transform().localScale = engine::Vector3::one();
      model->transform().SetLocalEulerAngles({});
    }
    // The component goes on last, when the id name, tag, boxes and model are all in place. A
    // failed model still leaves a stand with its trigger and QVNpc.
    go->AddComponent<QVNpc>();
  }
}

void QVSceneMgr::LoadPortalInfo(const LocalDataProto::VxLocalMap& map) {
  for (const auto& portal : map.m_portalList) {
    const engine::GameObject* effect = engine::Resources::Load(kPortalEffect);
    if (!effect) {
      engine::Debug::LogWarning(std::string("QVSceneMgr: portal effect missing: ") + kPortalEffect);
      continue;
    }
    engine::GameObject* go = engine::Instantiate(effect, m_tileMapRoot);
    go->set_name(portal.m_portalName);
    go->set_tag(QVTagLayer::PortalTag);
    Place(go, Parse(portal.m_localPosition), Parse(portal.m_localEulerAngle), Parse(portal.m_localScale));
    AddBox(go, Parse(portal.m_colliderSize), {}, true);
  }
}

void QVSceneMgr::LoadFishInfo(const LocalDataProto::VxLocalMap& map) {
  for (const auto& fish : map.m_fishList) {
    engine::GameObject* go = engine::GameObject::Create(QVTagLayer::FishTag, m_tileMapRoot);
    go->set_tag(QVTagLayer::FishTag);
    Place(go, Pb(fish.m_localPosition), Pb(fish.m_localEulerAngle), std::nullopt);
    AddBox(go, Pb(fish.m_colliderSize), {}, true);
    // The pointer leads into the map record passed in, which is the shared LocalMapInfo and not a
    // copy; it is good only until another load replaces that record.
    go->AddComponent<QVFishPlatform>()->SetDir(&fish.m_fishDir);
  }
}

// The area's size is stored as the object's scale over a unit box, so the box covers exactly that
// size. GetPatrolPoint reads the scale back as the size, and Init finds the areas by the
// "PatrolPoint" name prefix; the index keeps the names distinct. Changing any of these means
// changing all three methods.
void QVSceneMgr::LoadPatrolInfo(const LocalDataProto::VxLocalMap& map) {
  for (size_t i = 0; i < map.m_patrolList.size(); ++i) {
    const auto& patrol = map.m_patrolList[i];
    engine::GameObject* go = engine::GameObject::Create("PatrolPoint_" + std::to_string(i), m_tileMapRoot);
    go->set_tag(QVTagLayer::PatrolTag);
    go->transform().localPosition = Pb(patrol.m_localPosition);
    go->transform().localScale = Pb(patrol.m_colliderSize);
    AddBox(go, engine::Vector3::one(), {}, true);
  }
}

void QVSceneMgr::LoadSceneEffect(const LocalDataProto::VxLocalMap& map) {
  if (map.m_effectList.empty()) return;
  engine::GameObject* parent = engine::GameObject::Create("EffectParent", m_tileMapRoot);
  for (const auto& effect : map.m_effectList) {
    const engine::GameObject* prefab = engine::Resources::Load("Effects/Maps/" + effect.m_name);
    if (!prefab) continue;
    engine::GameObject* go = engine::Instantiate(prefab, parent);
    go->set_tag(QVTagLayer::SceneEffectTag);
    Place(go, Pb(effect.m_localPosition), Pb(effect.m_localEulerAngle), std::nullopt);
  }
}

void QVSceneMgr::LoadAirWall(const LocalDataProto::VxLocalMap& map) {
  for (const auto& wall : map.m_airWallList) {
    engine::GameObject* go = engine::GameObject::Create("airwall", m_tileMapRoot);
    go->set_tag(QVTagLayer::AirWallTag);
    Place(go, Parse(wall.m_localPosition), Parse(wall.m_localEulerAngle), std::nullopt);
    // Not a trigger, unlike the other boxes placed from the map record: this one is solid and
    // blocks movement.
    AddBox(go, Parse(wall.m_colliderSize), Parse(wall.m_colliderCenter), false);
  }
}

// Turns one tile record into an object. Templates are cached by name for the length of the build,
// so a tile used a hundred times opens its bundle once.
void QVSceneMgr::BuildTile(const LocalDataProto::VxLocalMapTileData& tile) {
  std::string name = tile.m_name;
  if (QVAppManager::IsApCheck()) {
    // The name is replaced before the template lookup, so the swapped tile uses the other tile's
    // bundle, batching rule and object name while keeping its own position, angles and scale.
    if (name == "FangZi_04" || name == "YinYing_05" || name == "Fangzi_09") name = "Fangzi_10";
    if (name == "JianMenPai 1") return;
  }
  auto placeTile = [&tile](engine::GameObject* go) {
    go->transform().localPosition = V(VxMapDataMgr::TilePosition(tile));
    go->transform().SetRotation(engine::Quaternion::Euler(Parse(tile.m_localEulerAngle)));
    go->transform().localScale = Parse(tile.m_localScale);
  };
  // This grass comes from a built-in template and skips the material step. If that template is
  // missing, the tile falls through and is loaded from a bundle like the rest.
  if (name == "VX_Caochong_01") {
    if (const engine::GameObject* grass = engine::Resources::Load("SpriteAnimations/GrassParent")) {
      engine::GameObject* go = engine::Instantiate(grass, m_dynamicParent);
      go->set_name(name);
      placeTile(go);
      return;
    }
  }
  auto it = m_bundleTemplates.find(name);
  if (it == m_bundleTemplates.end()) {
    engine::GameObject* main = nullptr;
    auto bundle = QVFileUtils::CreateAssetBundle(std::string(VxMapDataMgr::CST_MAP_DATA_DIR) + VxMapDataMgr::CST_BUNDLE_DIR +
                                                 name + ".assetbundle");
    if (bundle) {
      auto asset = bundle->LoadMainAsset();
      if (asset && asset->gameObject()) {
        main = asset->gameObject();
        // The asset handle is held next to the raw template pointer in m_bundleTemplates, so the
        // pointer stays usable until LoadMapTiles clears both.
        m_keptAssets.push_back(asset);
      }
      m_openedBundles.push_back(bundle);
    }
    // A failed load is stored too, as null, so later tiles of that name give up at once and don't
    // try the bundle again.
    it = m_bundleTemplates.emplace(name, main).first;
  }
  if (!it->second) return;  // logged by the bundle reader
  const bool batchable = IsTileNeedBatch(name);
  const std::string& tag = it->second->tag();
  // Batch combines only what lies under the static parent. Grass, doors, houses and tiles ruled
  // out by IsTileNeedBatch go under the dynamic one and so keep their separate meshes.
  const bool dynamic = tag == QVTagLayer::GrassTag || tag == QVTagLayer::DoorTag || tag == QVTagLayer::HouseTag || !batchable;
  engine::GameObject* go = engine::Instantiate(it->second, dynamic ? m_dynamicParent : m_staticParent);
  go->set_name(name);
  placeTile(go);
  if (go->CompareTag(QVTagLayer::TreeTag))
    if (auto* box = go->GetComponent<engine::BoxCollider>()) box->set_enabled(false);
  for (QVRenderer* r : go->GetComponentsInChildren<QVRenderer>(true)) {
    // Unbatched plain meshes use a separate cache because their shader row differs. With one
    // shared cache, a material name used by both kinds would take the shader of whichever tile
    // came first.
    const bool ownCache = r->type != QVRenderer::Type::SkinnedMesh && !batchable;
    SetMatris(ownCache ? m_unbatchedMaterialCache : m_materialCache, ShaderFor(*r, *go, batchable), *r);
  }
}

// Both arguments are taken by value because the coroutine goes on after its caller has returned;
// references to LocalMapInfo or to the caller's temporary string could dangle at the first
// co_await. m_buildFrame records the stage reached, from 1 to 4.
engine::Routine QVSceneMgr::LoadMapTiles(LocalDataProto::VxLocalMap map, std::string mapName) {
  m_buildFrame = 1;
  co_await engine::NextFrame();
  m_buildFrame = 2;
  for (engine::GameObject* part : {m_staticParent, m_dynamicParent}) {
    part->SetParent(m_tileMapRoot, false);
    part->transform().localPosition = {0, -0.06f, 0};
  }
  for (const auto& tile : map.m_mapDataList) BuildTile(tile);
  co_await engine::NextFrame();
  m_buildFrame = 3;
  Batch();
  // Bundles are closed only after all tiles are instantiated and batched. Passing false keeps the
  // objects already loaded from them, which the placed tiles still use. The caches are emptied
  // along with them, so the next build starts without stale template pointers.
  for (auto& bundle : m_openedBundles) bundle->Unload(false);
  m_openedBundles.clear();
  m_keptAssets.clear();
  m_bundleTemplates.clear();
  m_materialCache.clear();
  m_unbatchedMaterialCache.clear();
  co_await engine::NextFrame();
  m_buildFrame = 4;
  // The finish message goes out before Init, so its listeners run before patrol areas are
  // collected and, on a first entry, before the trainer exists.
  events::Messenger::Broadcast<std::string>(QVMacro::SCENE_MAP_LOAD_FINISHED, mapName);
  Init();
  GetMapAndTask();
}

void QVSceneMgr::Batch() {
  // The ground stands as built: the walkable grid goes first, then the
  // combiner takes the static meshes (box colliders stay).
  if (!engine::NavMesh::Build()) engine::Debug::LogWarning("QVSceneMgr: map " + std::to_string(m_AreaId) + " has no ground");
  // Only the static parent is passed, which is what keeps the dynamic tiles out of the combined
  // meshes.
  VxMapDataMgr::CombineStaticTiles(m_staticParent);
}

// ---- scene set-up ----

void QVSceneMgr::Init() {
  QVSceneDataMgr* world = QVSceneDataMgr::SharedInstance();
  for (engine::GameObject* child : std::vector<engine::GameObject*>(m_tileMapRoot->children())) {
    if (child->name().starts_with("PatrolPoint")) m_PatrolAreaDict[child->name()] = child;
  }
  if (auto* trainer = QVPlayerControllerEntity::SharedInstance()) {
    QVSceneDataMgr::playerState = State::Normal;
    trainer->ResetPos();
    SetCamera();
    events::Messenger::Broadcast<engine::Transform*, QVSceneDataMgr::TargetType>(
        QVMacro::CST_ROLE_CREATE, &trainer->transform(), QVSceneDataMgr::TargetType::Player);
    QVPlayer* player = QVPlayer::sharedInstance();
    trainer->ShowName(player->GetName(), static_cast<std::int32_t>(QVSceneDataMgr::TargetType::Player), player->GetId(), 0, 0);
  }
  // Each new map starts from the area's own rate, dropping any factors applied through
  // SetEncounterRate.
  if (const auto* area = AreaInfo()) m_EncounterRate = area->m_appearRate;
  m_PickUpItemParent = engine::GameObject::Create("PickUpItem");
  OtherPlayerParent = engine::GameObject::Create("OtherPlayer");
  CollectCommonNpcs();
  if (const auto* area = AreaInfo(); area && area->m_areaType == QVSceneDataMgr::SceneType_Fishing) {
    fishingAppearGo = engine::Resources::Load(kFishingAppearEffect);
    fishingWaterGo = engine::Resources::Load(kFishingWaterEffect);
    if (!fishingAppearGo || !fishingWaterGo) engine::Debug::LogWarning("QVSceneMgr: a fishing effect template is missing");
  }
  // Started here but not waited for: it yields a frame at once, so the rest of the set-up runs
  // before any walk to an NPC begins.
  StartCoroutine(DelayPathFinding());
  UpdatePlayerInfo();
  UpdatePickUpItem(world->PickUpList());
  BindMethod("UpdatePlayer", &QVSceneMgr::UpdatePlayer);
  InvokeRepeating("UpdatePlayer", kPollFirstSeconds, kPollEverySeconds);
  if (const auto* area = AreaInfo()) {
    for (const auto& b : area->m_BuildingsList) {
      const engine::GameObject* prefab = engine::Resources::Load("Prefabs/Building/" + b.m_buildingsName);
      if (!prefab) continue;
      engine::GameObject* go = engine::Instantiate(prefab);
      go->set_name(b.m_buildingsName);
      go->transform().localScale = {1.2f, 1.2f, 1.2f};
      go->transform().SetPosition(Pb(b.m_buildingPos));
    }
  }
  QVTaskView::Get().CheckRedPoint();
  if (m_AreaId == QVStatueControllerEntity::kMainCity)
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_STATUE_INFO_2014), std::int32_t{0}, false);
  if (m_AreaId == QVStatueControllerEntity::kGuildScene) {
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_SOCIATY_STATUE_9022), protocol::GetAllianceStatueCS{}, false);
    // The listener is in place before the request goes out, so the reply can't arrive unheard.
    ListenGuardians();
    protocol::ListGuardianCardCS ask;
    ask.sort = true;
    QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9025), ask, false);
  }
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RANKING_TITLE_LIST_2203), std::int32_t{0}, false);
}

// Acts only inside a VxCenter, where it hides the trainer's pet and tells the city task window to
// close.
void QVSceneMgr::GetMapAndTask() {
  if (QVSceneDataMgr::m_BuildingCategory != QVSceneDataMgr::BuildingCategory::VxCenter) return;
  if (auto* trainer = QVPlayerControllerEntity::SharedInstance())
    if (trainer->petObject()) trainer->petObject()->SetActive(false);
  events::Messenger::Broadcast<bool>(QVMacro::CST_CITY_TASK_WINDOW, false);
}

// The timer keeps firing even when a poll is skipped, so polling picks up by itself once the
// player is logged in and others are shown. m_pollsSent counts only the requests really sent.
void QVSceneMgr::UpdatePlayer() {
  if (!QVAppManager::m_staHadLogined || !QVSceneDataMgr::isShowAll) return;
  ++m_pollsSent;
  QVNetworkProtocol::HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_GetScenePosInfoCS_2004), protocol::GetScenePosInfoCS{},
                                             false);
}

engine::Routine QVSceneMgr::DelayPathFinding() {
  co_await engine::NextFrame();
  // The loading window's limit ends a wait for a map that never finishes.
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  while (!VxMapDataMgr::MapLoadOk) {
    // On timeout the routine ends without touching the player state or the pending NPC id.
    if (engine::Time::realtimeSinceStartupAsDouble() - start >= AsyncLoadingScene::s_mapLoadTimeoutSeconds) co_return;
    co_await engine::NextFrame();
  }
  co_await engine::WaitForSeconds(0.5f);
  const std::int32_t target = QVSceneDataMgr::npcId;
  if (target == 0 || QVSceneDataMgr::m_BuildingCategory != QVSceneDataMgr::BuildingCategory::Scene) {
    // With no target, or outside an ordinary scene, the state falls back to Normal. Birth and
    // FishingReady are spared, so this late step doesn't overwrite them.
    if (QVSceneDataMgr::playerState != State::Birth && QVSceneDataMgr::playerState != State::FishingReady)
      QVSceneDataMgr::playerState = State::Normal;
    co_return;
  }
  if (QVSceneDataMgr::playerState == State::Transmit) QVSceneDataMgr::playerState = State::Normal;
  // The current main task takes the walk when the NPC is its own.
  if (QVTaskView::Get().MainTaskPathFinding(target)) co_return;
  QVSceneDataMgr::SeekNpc(target);
}

// Builds the local player's own trainer from the template, at most once: entries for other
// players, or an existing trainer, end the call at once. That lets UpdatePlayerInfo pass the whole
// list through it.
void QVSceneMgr::CreateCharacter(const protocol::PlayerSceneInfo& info) {
  QVPlayer* player = QVPlayer::sharedInstance();
  if (info.id != player->GetId() || QVPlayerControllerEntity::SharedInstance()) return;
  const engine::GameObject* prefab = engine::Resources::Load(kPlayerPrefab);
  if (!prefab) {
    engine::Debug::LogError(std::string("QVSceneMgr: the trainer template is missing: ") + kPlayerPrefab);
    return;
  }
  engine::GameObject* root = engine::Instantiate(prefab);
  engine::GameObject* body = root->FindChild("Player");
  engine::GameObject* pet = root->FindChild("Pet");
  if (!body || !pet) {
    engine::Debug::LogError(std::string("QVSceneMgr: the trainer template lacks \"Player\" or \"Pet\": ") + kPlayerPrefab);
    // A template without both children is of no use, so the half-made copy is removed before
    // returning and a later call can try again.
    engine::DestroyImmediate(root);
    return;
  }
  body->set_layer(kLayerPlayer);
  pet->set_layer(kLayerPlayer);
  engine::Vector3 at{info.x, info.y, info.z};
  if (info.isCreate) {
    // A new character ignores the position sent and appears near the map's born point, with an
    // offset on x and z so that newcomers don't stack. A born x of 10 lands somewhere from 7 to
    // 14. Its rotation is left as the template has it.
    at = V(VxMapDataMgr::GetBornPoint(std::to_string(m_AreaId)));
    at.x += engine::Random::Range(-3.0f, 4.0f);
    at.z += engine::Random::Range(-3.0f, 4.0f);
  } else {
    body->transform().SetRotation(engine::Quaternion::Euler(0, info.dir, 0));
  }
  body->transform().SetPosition(at);
  QVPetControllerEntity::Of(pet);
  auto* trainer = body->AddComponent<QVPlayerControllerEntity>();
  trainer->SetPortalPoint(at, info.dir);
  // The whole root, pet included, outlives scene loads, which is why Awake and Init may find a
  // trainer already there.
  engine::DontDestroyOnLoad(root);
  SetCamera();
  events::Messenger::Broadcast<engine::Transform*, QVSceneDataMgr::TargetType>(
      QVMacro::CST_ROLE_CREATE, &body->transform(), QVSceneDataMgr::TargetType::Player);
  player->SetFollowPetId(info.followingPetId);
  player->SetMountPetId(info.mountingPetId);
  // An absent or empty model name keeps the avatar already stored. This has to come before
  // CreateAvatar, which is given the stored name.
  if (info.modelName && !info.modelName->empty()) player->m_avatarName = *info.modelName;
  trainer->ShowName(info.name.value_or(""), static_cast<std::int32_t>(QVSceneDataMgr::TargetType::Player), info.id, 0, info.badgeId);
  if (QVSceneDataMgr::FollowersShownAtOwnLevel())
    trainer->CreateFollowPet(info.followingPetId);
  trainer->CreateAvatar(player->m_avatarName, 0);
  const auto* area = AreaInfo();
  trainer->HandleSwitchScene(area ? area->m_areaType : 0, QVSceneDataMgr::m_BuildingCategory);
}

// Picks a random patrol area and then a random point within it, returned as x and z with the
// height dropped. An area centred at x 10 with scale 6 gives an x between 7 and 13. Without any
// patrol area the result is nullopt.
std::optional<uikit::Vector2> QVSceneMgr::GetPatrolPoint() const {
  if (m_PatrolAreaDict.empty()) return std::nullopt;
  auto it = m_PatrolAreaDict.begin();
  // This relies on the integer Range leaving out its upper bound: with three areas the step must
  // be 0 to 2, since 3 would reach end().
  std::advance(it, engine::Random::Range(0, static_cast<int>(m_PatrolAreaDict.size())));
  const engine::GameObject* area = it->second;
  if (!area) return std::nullopt;
  const engine::Vector3 at = area->transform().position(), size = area->transform().localScale;
  return uikit::Vector2{at.x + engine::Random::Range(-size.x / 2, size.x / 2), at.z + engine::Random::Range(-size.z / 2, size.z / 2)};
}

void QVSceneMgr::ListenGuardians() {
  // Until a list comes in: a refused or unreadable one leaves it listening.
  m_guardianReply
      .On<protocol::ListGuardianCardSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9025,
                                        [this](const protocol::ListGuardianCardSC& reply) {
                                          // Listening stops with the first list, so a second reply
                                          // doesn't add another set of patrol creatures.
                                          m_guardianReply.Stop();
                                          CreatePatrolNpc(reply);
                                        })
      .Listen(this);
}

void QVSceneMgr::CreatePatrolNpc(const protocol::ListGuardianCardSC& reply) {
  if (reply.guardians.empty()) return;
  const engine::GameObject* prefab = engine::Resources::Load(QVPatrolNpc::kAsset);
  if (!prefab) {
    engine::Debug::LogWarning(std::string("QVSceneMgr: no patrol creature template ") + QVPatrolNpc::kAsset);
    return;
  }
  engine::GameObject* parent = engine::GameObject::Create("PatrolNpcParent");
  for (const protocol::GuardianCardInfo& g : reply.guardians) {
    // An entry without a card, or with a card id that has no local character data, is skipped and
    // the others still appear.
    const auto* species = g.guardian ? QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(g.guardian->cardId) : nullptr;
    if (!species) continue;
    engine::GameObject* go = engine::Instantiate(prefab, parent);
    auto* npc = go->GetComponent<QVPatrolNpc>();
    if (!npc) npc = go->AddComponent<QVPatrolNpc>();
    npc->Init(*species, g.playerName.value_or(""));
  }
}

void QVSceneMgr::UpdatePlayerInfo() {
  for (const auto& info : QVSceneDataMgr::SharedInstance()->PlayerInfoList()) CreateCharacter(info);
}

// Searches the live QVNpc components on each call, so the cost grows with the number of NPCs. The
// result is null when the id isn't on this map, and FindCurrentSceneNpc passes that null on.
QVNpc* QVSceneMgr::GetNpc(std::int32_t npcId) {
  for (QVNpc* npc : engine::FindObjectsOfType<QVNpc>())
    if (npc->NpcId() == npcId) return npc;
  return nullptr;
}

engine::Transform* QVSceneMgr::FindCurrentSceneNpc(std::int32_t npcId) {
  QVNpc* npc = GetNpc(npcId);
  return npc ? &npc->transform() : nullptr;
}
