/*
 * Keeps the player's place in the world, answers lookups in the loaded scene table, and brings the
 * trainer to a target on foot or by teleport. SeekNpc talks to a near NPC, walks to one in the
 * same area, heads for a portal towards another area, and otherwise turns to a teleport. Teleports
 * go out through SendTransmitMessage, which marks the player as in transit; the server's scene
 * reply then passes through TakeSceneReply, which stores the new state, announces the switch and
 * starts the loading. playerState, npcId and targetSceneId carry the purpose between these steps,
 * and a fishing trainer is refused the teleport.
 */
#include "client/world/qv_scene_data_mgr.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "client/config/qv_config_load.h"
#include "client/config/qv_localization.h"
#include "client/config/qv_scene_rows.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_task_view.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_hand_book_panel.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/protocol/codec.h"
#include "client/social/interaction/qv_interaction_data_mgr.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/world/async_loading_scene.h"
#include "client/world/qv_hunt_panel.h"
#include "client/world/qv_map_touch.h"
#include "client/world/qv_map_window.h"
#include "client/world/qv_nav_mesh_tip_panel.h"
#include "client/world/qv_npc.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_quick_recovery_window.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/localization.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using LocalDataProto::QVLocalNpc;
using LocalDataProto::QVLocalVXAreaInfo;

namespace {

// Never destroyed at exit: its replies must not outlive the broadcaster.
std::unique_ptr<QVSceneDataMgr>& Slot() {
  // Only the outer pointer is permanent. Release empties the inner one, and the next
  // SharedInstance call builds a new manager, so a pointer to the old one must not be kept across
  // Release.
  static auto* instance = new std::unique_ptr<QVSceneDataMgr>();
  return *instance;
}

engine::SettingsStore& Store() { return engine::SettingsStore::Shared(); }

std::string Text(const char* key) { return uikit::Localization::Get(key); }

void Popup(const char* key) { QVPopupWindow::ShowPopupWindow(Text(key)); }

// Replaces the list with the numbers between underscores and drops zeros: "12_0_7" gives 12 and 7.
// Empty text leaves the list empty.
void ParseIdList(std::string_view text, std::vector<std::int32_t>& into) {
  into.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    // The min turns "no more underscores" into the end of the text. Without it, end + 1 would wrap
    // round to 0 and the loop would start over for ever.
    const std::size_t end = std::min(text.find('_', start), text.size());
    if (const int id = QVUtils::ParseInt(text.substr(start, end - start)); id != 0) into.push_back(id);
    start = end + 1;
  }
}

constexpr auto Id(ProtocolId id) { return static_cast<std::int32_t>(id); }

QVPlayerControllerEntity* Trainer() { return QVPlayerControllerEntity::SharedInstance(); }

// The area of the loaded map scene; 0 without one.
std::int32_t MapAreaId() { return QVSceneMgr::Instance ? QVSceneMgr::Instance->areaId() : 0; }

// A named object on the loaded map, walked to by the trainer.
void ShowNavTip() {
  if (QVNavMeshTipPanel::Instance) QVNavMeshTipPanel::Instance->Show();
}

}  // namespace

QVSceneDataMgr* QVSceneDataMgr::SharedInstance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new QVSceneDataMgr());
  return slot.get();
}

void QVSceneDataMgr::Release() {
  Slot().reset();
}

QVReplyTable& QVSceneDataMgr::Replies() {
  // The table is built once and outlives any single manager; the handlers declared in
  // DeclareReplies therefore fetch the manager when they run instead of holding a pointer to it.
  static QVReplyTable* replies = [] {
    auto* table = new QVReplyTable("QVSceneDataMgr");
    DeclareMapReplies(*table);
    DeclareReplies(*table);
    return table;
  }();
  return *replies;
}

void QVSceneDataMgr::InstallReplies() { Replies().Listen(); }

void QVSceneDataMgr::UninstallReplies() { Replies().Stop(); }

QVSceneDataMgr::QVSceneDataMgr() {
  // Both settings are stored inverted, with 0 meaning on. setIsJoystick writes 0 or -1 and
  // CheckNoLongerDisplay writes 0 or 1 to match.
  m_IsJoystick = Store().GetInt(SaveType_Joystick) == 0;
  m_isShowTransmitTips = Store().GetInt(SaveType_TransmitTips) == 0;
  LoadLocalSceneData();
}

void QVSceneDataMgr::setIsJoystick(bool on) {
  m_IsJoystick = on;
  Store().SetInt(SaveType_Joystick, on ? 0 : -1);
}

void QVSceneDataMgr::ClearState() {
  // Looks into the slot directly, since SharedInstance would build a manager merely to clear its
  // lists.
  if (auto& slot = Slot()) {
    slot->m_AreaRewardIdList.clear();
    slot->m_RecordSceneIdList.clear();
  }
  isAfterDialog = false;
  afterTaskDialog = false;
  npcId = 0;
  playerState = PlayerState::Birth;
  currentInteraction.Reset();
  m_CurrentTransmitName.clear();
}

void QVSceneDataMgr::LoadSceneTable() {
  // The fresh table is translated in place before anything can see it.
  auto table = QVConfigLoad::ReadRoot<LocalDataProto::QVLocalSceneInfo>("/Xml/RC2/scene.pb");
  if (QVPlatformDataMgr::SharedInstance()->IsMultiLang()) TranslateNames(*table);
  QVConfigTables::Instance().scene = std::move(table);
}

// Each name field holds a text key and is overwritten with its translation, so this must run just
// once on a freshly read table; a second pass would look up translated text as if it were a key.
void QVSceneDataMgr::TranslateNames(LocalDataProto::QVLocalSceneInfo& table) {
  auto text = [](std::string& key) { key = QVLocalization::GetLangText(key); };
  for (auto& world : table.m_VXWorldInfoList) text(world.m_worldName);
  for (auto& area : table.m_VXAreaInfoList) {
    text(area.m_areaName);
    text(area.m_areaDescription);
  }
  for (auto& npc : table.m_NpcList) text(npc.m_name);
}

void QVSceneDataMgr::ChangeCharacterResNameToFake() {
  if (!QVPlatformDataMgr::SharedInstance()->IsFakeModel()) return;
  const auto* loaded = QVSceneRows::Table();
  if (!loaded) {
    engine::Debug::LogWarning("QVSceneDataMgr: no scene table for the substitute NPCs");
    return;
  }
  // The changes are made on a copy that then replaces the shared table, so whoever still holds the
  // old table never sees it half changed.
  auto table = std::make_shared<LocalDataProto::QVLocalSceneInfo>(*loaded);
  for (auto& npc : table->m_NpcList) {
    // A row without a substitute model keeps its name too; model and name are replaced together or
    // not at all.
    if (npc.m_NpcFakeResName.empty()) continue;
    npc.m_NpcResName = npc.m_NpcFakeResName;
    npc.m_name = npc.m_nameFake;
  }
  QVConfigTables::Instance().scene = std::move(table);
  // Takes effect at the next PickUpTemplate call, which loads whatever asset is named here.
  m_PickUpAsset = kPickUpFakeAsset;
}

const engine::GameObject* QVSceneDataMgr::PickUpTemplate() const {
  const engine::GameObject* prefab = engine::Resources::Load(m_PickUpAsset);
  if (!prefab) engine::Debug::LogWarning("QVSceneDataMgr: no pick-up template: " + m_PickUpAsset);
  return prefab;
}

void QVSceneDataMgr::LoadLocalSceneData() {
  // The config load reads the table (its step for this manager); lookups
  // read the latest load.
  if (!QVSceneRows::Table()) engine::Debug::LogWarning("QVSceneDataMgr: no scene table loaded yet");
}

// ---- lookups ----

const QVLocalVXAreaInfo* QVSceneDataMgr::GetAreaInfo(std::int32_t areaId) const { return QVSceneRows::Area(areaId); }

const std::vector<LocalDataProto::QVLocalZumiHunterInfo>& QVSceneDataMgr::ZumiHunterList() const {
  // The function returns a reference, so the answer for a missing table has to be an object that
  // outlives the call.
  static const std::vector<LocalDataProto::QVLocalZumiHunterInfo> none;
  const auto* table = QVSceneRows::Table();
  return table ? table->m_ZumiHuntersList : none;
}

const LocalDataProto::QVLocalUnLockCondition* QVSceneDataMgr::GetUnLockCondition(std::int32_t conditionId) const {
  return QVSceneRows::UnLockCondition(conditionId);
}

const QVLocalNpc* QVSceneDataMgr::GetNpcInfo(std::int32_t id) const { return QVSceneRows::Npc(id); }

// Returns copies of the rows, which callers may keep even when the table is replaced.
std::vector<QVLocalNpc> QVSceneDataMgr::GetSceneNpcInfo(std::int32_t sceneId) const {
  std::vector<QVLocalNpc> out;
  if (const auto* table = QVSceneRows::Table())
    for (const auto& npc : table->m_NpcList)
      if (npc.m_areaId == sceneId) out.push_back(npc);
  return out;
}

std::vector<QVLocalNpc> QVSceneDataMgr::GetAllLocalNpcInfo() const {
  const auto* table = QVSceneRows::Table();
  return table ? table->m_NpcList : std::vector<QVLocalNpc>();
}

// 0 means that the NPC is unknown; TransmitToTargetForNpcId relies on this to give up.
std::int32_t QVSceneDataMgr::GetNpcSceneID(std::int32_t id) const {
  const QVLocalNpc* npc = GetNpcInfo(id);
  return npc ? npc->m_areaId : 0;
}

// An id found only on champion rows counts as not listed.
bool QVSceneDataMgr::IsInNpcList(std::int32_t id) const {
  if (const auto* table = QVSceneRows::Table())
    for (const auto& npc : table->m_NpcList)
      if (npc.m_id == id && npc.m_type != NpcType_Champion) return true;
  return false;
}

std::vector<QVLocalVXAreaInfo> QVSceneDataMgr::GetVxAreaList(std::int32_t worldId) const {
  std::vector<QVLocalVXAreaInfo> out;
  if (const auto* table = QVSceneRows::Table())
    for (const auto& area : table->m_VXAreaInfoList)
      if (area.m_worldId == worldId) out.push_back(area);
  return out;
}

const LocalDataProto::QVLocalAreaPortal::AreaPortal* QVSceneDataMgr::GetPortalByName(
    std::int32_t areaId, std::string_view portalName) const {
  const QVLocalVXAreaInfo* area = GetAreaInfo(areaId);
  if (!area) return nullptr;
  // The result points into the area's row, so it must not be kept longer than that row. If a name
  // occurs twice, the first portal wins.
  for (const auto& portal : area->m_AreaPortalList)
    if (portal.m_portalName == portalName) return &portal;
  return nullptr;
}

std::int32_t QVSceneDataMgr::GetAtlasRewardId() const {
  const QVLocalVXAreaInfo* area = GetCurrentAreaInfo();
  return area ? area->m_AtlasRewardId : 0;
}

std::int32_t QVSceneDataMgr::IsExistSpePet(std::int32_t areaId) const {
  const QVLocalVXAreaInfo* area = GetAreaInfo(areaId);
  return area ? area->m_areaSpePet : 0;
}

std::int32_t QVSceneDataMgr::GetSpePetTipsShowDir(std::int32_t areaId) const {
  const QVLocalVXAreaInfo* area = GetAreaInfo(areaId);
  // An unknown area gives -1 here, unlike the 0 of the lookups above, so that it does not read as
  // a rotation of 0.
  return area ? area->m_areaTagRotation : -1;
}

bool QVSceneDataMgr::FollowersShownAtOwnLevel() {
  // The level limit comes from a localization entry, so changing that text changes the behaviour.
  return QVPlayer::sharedInstance()->GetLv() >= QVUtils::ParseInt(uikit::Localization::Get("NEW_TIP_LV3"));
}

std::int32_t QVSceneDataMgr::GetAreaType(std::int32_t areaId) {
  // 0 stands for the area the player is in. An area without a row gives -1.
  if (areaId == 0) areaId = SharedInstance()->m_CurrentSceneId;
  const QVLocalVXAreaInfo* area = QVSceneRows::Area(areaId);
  return area ? area->m_areaType : -1;
}

// These two store what they parse instead of returning it, and each call replaces the whole
// earlier list.
void QVSceneDataMgr::GetAreaRewardList(std::string_view areaStr) { ParseIdList(areaStr, m_AreaRewardIdList); }
void QVSceneDataMgr::GetRecordSceneIdList(std::string_view sceneStr) { ParseIdList(sceneStr, m_RecordSceneIdList); }

bool QVSceneDataMgr::CheckReceiveAreaReward() const {
  // Asks about the current area only, so the answer changes with m_CurrentSceneId as well as with
  // the list.
  return std::ranges::find(m_AreaRewardIdList, m_CurrentSceneId) != m_AreaRewardIdList.end();
}

bool QVSceneDataMgr::CheckRecordScene(std::int32_t sceneId) const {
  return std::ranges::find(m_RecordSceneIdList, sceneId) != m_RecordSceneIdList.end();
}

// ---- auto-walk and teleports ----

bool QVSceneDataMgr::SeekNpc(std::int32_t targetNpcId) {
  // Returns true when the trainer talks to the NPC or sets off on foot. False means an unknown
  // NPC, a walk that could not start, or a teleport that was asked about or requested instead.
  QVSceneDataMgr* self = SharedInstance();
  const QVLocalNpc* npc = self->GetNpcInfo(targetNpcId);
  if (!npc) return false;
  npcId = targetNpcId;
  // The fishing states are left alone because the teleport steps test for them; overwriting them
  // here would lift the refusal.
  if (playerState != PlayerState::FishingReady && playerState != PlayerState::IsFishing)
    playerState = PlayerState::TaskPathfinding;
  const std::int32_t hereArea = MapAreaId();
  // A loaded area of 0 means there is no map to walk on, so both walking branches are skipped and
  // the teleport remains.
  if (hereArea != 0 && npc->m_areaId == hereArea) {
    QVNpc* here = QVSceneMgr::GetNpc(targetNpcId);
    // A distance exists only if both the NPC's object and the trainer do, which is why the talk
    // branch below can use Trainer() without a check.
    const std::optional<float> distance =
        here ? self->CheckDistanceForPlayer(here->transform().position()) : std::nullopt;
    const bool riding = Trainer() && Trainer()->isRide();
    if (distance && *distance < (riding ? kSeekTalkDistanceRiding : kSeekTalkDistance)) {
      Trainer()->TriggerNpc(here->gameObject());
      return true;
    }
    ShowNavTip();
    CloseGuildWindows(true);
    return SeekNpcPos(targetNpcId);
  }
  if (hereArea != 0) {
    // The NPC is elsewhere, so the trainer walks to the portal named for its area. An empty name
    // or a portal not found on the map makes SeekTransmitPos fail, and the teleport below takes
    // over.
    const std::string portal = QVSceneMgr::Instance->GetTransmitName(npc->m_areaId);
    if (SeekTransmitPos(portal)) {
      m_CurrentTransmitName = portal;
      ShowNavTip();
      return true;
    }
  }
  // The question's confirm button leads to TransmitToTarget, which uses the npcId set above unless
  // a target scene is waiting. With the question switched off, the teleport is tried at once.
  if (self->m_isShowTransmitTips)
    self->ShowTransmit();
  else
    self->TransmitToTargetForNpcId(targetNpcId, 0);
  if (playerState == PlayerState::IsFishing) playerState = PlayerState::Normal;
  return false;
}

bool QVSceneDataMgr::SeekNpcPos(std::int32_t npcId) {
  QVNpc* npc = QVSceneMgr::GetNpc(npcId);
  if (!npc || !Trainer()) return false;
  Trainer()->MoveToTarget(npc->transform().position(), npc->gameObject());
  // A fixed word for a walk that ends at an NPC; it also replaces any portal name left from an
  // earlier walk.
  m_CurrentTransmitName = "target";
  return true;
}

bool QVSceneDataMgr::SeekTransmitPos(const std::string& transmitName) {
  QVSceneMgr* scene = QVSceneMgr::Instance;
  if (transmitName.empty() || !Trainer() || !scene || !scene->m_tileMapRoot) return false;
  engine::GameObject* portal = scene->m_tileMapRoot->FindDeep(transmitName);
  if (!portal) return false;
  Trainer()->MoveToTarget(portal->transform().position(), nullptr);
  return true;
}

std::optional<float> QVSceneDataMgr::CheckDistanceForPlayer(const engine::Vector3& targetPos) const {
  if (!Trainer()) return std::nullopt;
  const engine::Vector3 at = Trainer()->transform().position();
  // Measured on the ground plane, ignoring height: an NPC 3 away along x, 4 along z and 10 higher
  // up is at distance 5.
  return std::hypot(at.x - targetPos.x, at.z - targetPos.z);
}

void QVSceneDataMgr::ShowTransmit() {
  QVQueryWindow::ShowQueryWindow(
      Text("TIP"), Text("TRANSMIT_TO_TARGET"), Text("TRANSMIT"), Text("CANCEL"), Text("NEXT_TIME_NO_MORE"),
      [] { SharedInstance()->TransmitToTarget(); }, [] { SharedInstance()->CancelTransmit(); },
      [](bool ticked) { SharedInstance()->CheckNoLongerDisplay(ticked); }, true, false);
}

void QVSceneDataMgr::CheckNoLongerDisplay(bool isDisplay) {
  // Despite its name, isDisplay is the state of the "no more" box: ticked stores 1 and stops the
  // question, unticked stores 0 and keeps it.
  Store().SetInt(SaveType_TransmitTips, isDisplay ? 1 : 0);
  m_isShowTransmitTips = !isDisplay;
}

void QVSceneDataMgr::CancelTransmit() {
  // Drops the wanted NPC, while the state goes back to Normal only outside fishing, since
  // declining a teleport does not end the fishing.
  npcId = 0;
  if (playerState != PlayerState::IsFishing && playerState != PlayerState::FishingReady)
    playerState = PlayerState::Normal;
}

void QVSceneDataMgr::CloseGuildWindows(bool learningMachineToo) {
  QVUISystem* ui = QVUISystem::Instance();
  if (!ui) return;
  for (const char* name : {"QVGuildTask", "QVGuild"}) ui->DelUI(name);
  // SeekNpc's walk within the area closes this window too; TransmitToTarget closes just the two
  // guild windows.
  if (learningMachineToo) ui->DelUI("QVLearningMachine");
}

void QVSceneDataMgr::TransmitToTarget() {
  if (playerState == PlayerState::IsFishing) {
    Popup("FISHING_NOT_TRANSMIT");
    return;
  }
  // A waiting target scene takes precedence over the wanted NPC; 0 means none is waiting.
  if (targetSceneId == 0) {
    TransmitToTargetForNpcId(npcId, 0);
    return;
  }
  TransmitToTargetForSceneId(targetSceneId, 0);
  // Cleared whether or not the teleport was sent, so that the next confirmation goes by npcId
  // again instead of repeating this target.
  targetSceneId = 0;
  CloseGuildWindows();
}

void QVSceneDataMgr::TransmitToTargetForNpcId(std::int32_t id, std::int32_t buildingCategory) {
  const std::int32_t area = GetNpcSceneID(id);
  // Leaves before npcId is changed, so an unknown NPC does not displace the current target.
  if (area == 0) return;
  npcId = id;
  TransmitToTargetForSceneId(area, buildingCategory);
}

void QVSceneDataMgr::TransmitToTargetForSceneId(std::int32_t sceneId, std::int32_t buildingCategory) {
  if (sceneId == 0) return;
  // An area of type SceneType_Sociaty is entered without having been recorded; the others need a
  // record or a recorded neighbour.
  if (GetAreaType(sceneId) != SceneType_Sociaty && !CheckRecordScene(sceneId)) {
    // Not recorded: go to the first neighbour through this area's portals
    // that the player has recorded.
    std::int32_t reachable = 0;
    if (const QVLocalVXAreaInfo* area = GetAreaInfo(sceneId))
      for (const auto& portal : area->m_AreaPortalList)
        if (CheckRecordScene(portal.m_areaId)) {
          reachable = portal.m_areaId;
          break;
        }
    // Say area 30 is not recorded and its portals lead to 28 and 31, of which 31 is recorded: the
    // trainer is sent to 31. If neither is, the player is told and no request goes out.
    if (reachable == 0) {
      Popup("MAP_NOT_OPEN");
      return;
    }
    sceneId = reachable;
  }
  // The arrival point is looked up after the possible change of sceneId, so that it belongs to the
  // area really entered.
  SendTransmitMessage(sceneId, VxMapDataMgr::GetBornPoint(std::to_string(sceneId)), buildingCategory);
}

// The return area of the scene manager's area, after the shared refusal
// while fishing; none when refused.
std::optional<std::int32_t> QVSceneDataMgr::ReturnAreaForLeaving() {
  if (playerState == PlayerState::IsFishing) {
    Popup("FISHING_NOT_TRANSMIT");
    return std::nullopt;
  }
  // Leaving for the return area ends any search in progress, so both the state and the wanted NPC
  // are reset before the area is looked up.
  playerState = PlayerState::Normal;
  npcId = 0;
  const QVLocalVXAreaInfo* area = GetAreaInfo(MapAreaId());
  return area ? area->m_autoReturnAreaId : 0;
}

void QVSceneDataMgr::TransmitNearByTown() {
  // A refused departure skips the call; an area of 0, meaning no return area is known, is ignored
  // inside it.
  if (const auto area = ReturnAreaForLeaving()) TransmitToTargetForSceneId(*area, 0);
}

void QVSceneDataMgr::TransmitNearbyVxCenter() {
  // The centre's inside is entered directly, without the record checks.
  if (const auto area = ReturnAreaForLeaving())
    SendTransmitMessage(*area, kVxCenterPoint, static_cast<std::int32_t>(BuildingCategory::VxCenter));
}

void QVSceneDataMgr::SendTransmitMessage(std::int32_t sceneId, const std::array<float, 3>& point,
                                         std::int32_t buildingCategory) {
  // Checked here as well because SeekNpc can reach this point without passing through
  // TransmitToTarget. FishingReady does not stop the request.
  if (playerState == PlayerState::IsFishing) {
    Popup("FISHING_NOT_TRANSMIT");
    return;
  }
  protocol::EnterSceneCS cmd;
  cmd.sceneId = sceneId;
  cmd.x = point[0];
  cmd.y = point[1];
  cmd.z = point[2];
  // Degrees about the vertical axis; 0 without a trainer.
  cmd.dir = Trainer() ? Trainer()->transform().rotation().eulerAngles().y : 0.0f;
  cmd.buildingCategory = buildingCategory;
  // Set before the request goes out, so that it cannot overwrite the Normal which the refusal
  // handlers set.
  playerState = PlayerState::Transmit;
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_EnterSceneCS_2005), cmd);
}

// ---- replies ----

void QVSceneDataMgr::TakeSceneReply(const protocol::SceneSC& reply) {
  // The loaded scene is still the old one at this point, since the loading starts at the end of
  // this method. Without a loaded map the earlier value stays.
  if (const std::int32_t area = MapAreaId(); area != 0) m_PrevSceneId = area;
  m_CurrentSceneId = reply.sceneId;
  m_PlayerInfoList = reply.playerSceneInfo;
  m_PickUpList = reply.pickupItem;
  const QVPlayer* player = QVPlayer::sharedInstance();
  for (const auto& info : m_PlayerInfoList) {
    // The reply lists the players of the scene; only the trainer's own entry decides the arrival
    // point and the building.
    if (!player || info.id != player->GetId()) continue;
    // The trainer gets its arrival point; without one the interactions its fight rules allow are set up.
    if (QVPlayerControllerEntity* trainer = Trainer())
      trainer->SetPortalPoint({info.x, info.y, info.z}, info.dir);
    else
      QVInteractionDataMgr::SharedInstance()->InitData(info.isShieldFight, info.isRingFight);
    // Only 0 and 1 are translated; another value leaves m_BuildingCategory as it was.
    if (info.buildingCategory == 1) m_BuildingCategory = BuildingCategory::VxCenter;
    if (info.buildingCategory == 0) m_BuildingCategory = BuildingCategory::Scene;
  }
  // A missing field is read as an empty list, not as "unchanged", so the earlier entries are
  // dropped.
  GetAreaRewardList(reply.areaReceivedRewards.value_or(""));
  GetRecordSceneIdList(reply.recordSceneIds.value_or(""));
  // Sent after the fields above are stored, so that a listener asking this manager sees the new
  // area, and before the new scene starts to load.
  events::Messenger::Broadcast<>(QVMacro::CST_SWITCH_SCENE);
  AsyncLoadingScene::LoadingScene(std::to_string(m_CurrentSceneId), true);
}

void QVSceneDataMgr::DeclareReplies(QVReplyTable& replies) {
  using Frame = QVReplyTable::Frame;
  replies
      // Kept for a hunting panel that is not up yet; a live panel takes it,
      // and shows its refusal, itself.
      .On<protocol::SceneEnemyUpdateSC>(
          ProtocolId::E_SceneEnemyUpdateSC_2012,
          [](const protocol::SceneEnemyUpdateSC& report) { HuntPanel::SceneEnemyUpdateSC = report; },
          [](const Frame& rsp) {
            if (!HuntPanel::Instance()) QVReplyTable::ShowRefusal(rsp);
          })
      // A refused or unreadable scene leaves the trainer free on the old one.
      .OnFrame(ProtocolId::E_GetSceneCS_2001,
               [](const Frame& rsp) {
                 if (rsp.code != 0) QVReplyTable::ShowRefusal(rsp);
                 protocol::SceneSC reply;
                 // The code is tested first, so a refused reply is never decoded. Both failures
                 // end in Normal, because the state would otherwise stay at Transmit.
                 if (rsp.code != 0 || !QVReplyTable::Decode(rsp, reply, "QVSceneDataMgr")) {
                   playerState = PlayerState::Normal;
                   return;
                 }
                 SharedInstance()->TakeSceneReply(reply);
               })
      // A successful 2005 is not acted on: the server's 2001 drives the switch.
      .OnDone(
          ProtocolId::E_EnterSceneCS_2005, [] {},
          [](const Frame& rsp) {
            QVReplyTable::ShowRefusal(rsp);
            // Takes back the Transmit state that SendTransmitMessage set, as no scene switch
            // follows a refusal.
            playerState = PlayerState::Normal;
          })
      .On<protocol::ReceiveAreaRewardSC>(ProtocolId::E_ReceiveAreaRewardCS_2011,
                                         [](const protocol::ReceiveAreaRewardSC& reply) {
                                           QVSceneDataMgr* world = SharedInstance();
                                           // The list is replaced before the check below, which
                                           // therefore tests the current area against the new
                                           // rewards. The panel turns grey and the map's red point
                                           // goes only when that area is among them.
                                           world->GetAreaRewardList(reply.areaReceivedRewards.value_or(""));
                                           QVHandBookPanel* panel = QVHandBookPanel::Instance();
                                           if (!panel || !world->CheckReceiveAreaReward()) return;
                                           panel->SetRewardStateGray();
                                           if (QVMapWindow::Instance) QVMapWindow::Instance->ClearRedPoint();
                                         });
}

// Runs a frame through the same handlers that InstallReplies connects.
void QVSceneDataMgr::NetworkProc(const QVReplyTable::Frame& frame) { Replies().Run(frame); }

bool QVSceneDataMgr::IsContentCondition(std::int32_t conditionId) const {
  // Condition 0 means no condition, whereas an id without a row counts as not met.
  if (conditionId == 0) return true;
  const auto* row = GetUnLockCondition(conditionId);
  if (!row) return false;
  const std::optional<QVMainTask> task = QVTaskView::Get().CurrentMainTask();
  // Without a current main task the condition passes, and the level is not looked at either.
  if (!task) return true;
  // The task must be past the row's, while the level need only reach it: for a row with task 50
  // and level 20, task 51 at level 20 passes and task 50 fails at any level.
  return task->task.taskId > row->m_taskId && QVPlayer::sharedInstance()->GetLv() >= row->m_lvCondition;
}

void QVSceneDataMgr::SendVisitNpcMessage(std::int32_t npcId) {
  protocol::VisitNPCCS visit;
  visit.npcId = npcId;
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_VisitNPCCS_2010), visit);
}

void QVSceneDataMgr::PetRecover() {
  protocol::CardResumeCS resume;
  // Empty places in the team are skipped, so the request carries only the ids of cards that exist.
  for (const auto& card : QVTeamsData::SharedInstance()->GetPveTeamCardList())
    if (card) resume.cardId.push_back(card->id);
  HttpMgr::HttpCmdWaitingRequest(Id(ProtocolId::E_PET_RECOVER_1422), resume);
}

QVFollowPlayer* QVSceneDataMgr::GetFollowCamera() {
  // Searches the scene only when no camera is remembered.
  if (QVFollowPlayer* follow = followPlayerCamera.Get()) return follow;
  return SetFollowCamera();
}

QVFollowPlayer* QVSceneDataMgr::SetFollowCamera() {
  engine::GameObject* camera = engine::GameObject::FindInScene("Camera/FollowCamera");
  // If the scene has no such object, the remembered camera is returned and not cleared; the result
  // may be null.
  if (!camera) return followPlayerCamera.Get();
  QVFollowPlayer* follow = QVFollowPlayer::Of(camera);
  followPlayerCamera = follow;
  return follow;
}

void QVSceneDataMgr::ShowAllVxDeadTip() { QVQuickRecoveryWindow::Create(); }
