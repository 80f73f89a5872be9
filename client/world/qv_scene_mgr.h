#pragma once
// The manager of one loaded map scene: builds the current area's map from
// its map file over four frames (root, entities, tiles, batching), then sets
// the scene up: the trainer placed, the area's encounter rate, pick-ups,
// buildings, the poll of other players' positions. Answers lookups of the
// trainer and map code (portals, camera limits, pick-ups).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/qv_model_parts.h"
#include "client/ui/qv_reply_table.h"
#include "client/world/qv_map_touch.h"
#include "client/world/qv_npc.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/uikit/ui_types.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class QVOtherControllerEntity;

namespace engine {
class Asset;
class AssetBundle;
class GameObject;
}

class QVSceneMgr : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVSceneMgr)

  static constexpr const char* kPlayerPrefab = "Prefabs/Player/SelfPlayer";
  static constexpr const char* kBattleSceneTemplate = "Battle/BattleSceneRoot";
  static constexpr const char* kPortalEffect = "Effects/Common/VX_Eff_SceneEff_Portal";
  static constexpr const char* kFishingAppearEffect = "Effects/Common/VX_Eff_CommonEff_FishAppear";
  static constexpr const char* kFishingWaterEffect = "Effects/Common/VX_Eff_CommonEff_FishWater";
  static constexpr const char* kNurseName = "VX_Hero_Nurse";
  static constexpr const char* kCentreBuilding = "Map/dynamic/FangZi_04";
  static constexpr int kLayerOtherPlayer = 12;
  static constexpr float kPollFirstSeconds = 0.5f;
  static constexpr float kPollEverySeconds = 1.2f;
  static constexpr int kLayerPlayer = 11;
  static constexpr float kTileOffsetX = 500.0f, kTileOffsetZ = 500.0f;

  static inline QVSceneMgr* Instance = nullptr;
  // The NPC of that id standing in the loaded scene, or null.
  static QVNpc* GetNpc(std::int32_t npcId);
  // The NPC's place in the scene (its transform); none when it is not here.
  static engine::Transform* FindCurrentSceneNpc(std::int32_t npcId);

  // Puts the map scene's components on the objects of its layout: the
  // manager, the battle manager, the city HUD, the plates' manager and the
  // touch catcher.
  static void SetUpMapScene();

  std::int32_t areaId() const { return m_AreaId; }
  float EncounterRate() const { return m_EncounterRate; }
  const LocalDataProto::QVLocalVXAreaInfo* AreaInfo();
  // -1 restores the area's rate; any other factor multiplies the current one.
  void SetEncounterRate(float factor);
  std::string GetTransmitName(std::int32_t targetAreaId);
  std::optional<CameraPosLimit> GetCameraPosLimit(std::int32_t buildingType);
  void SetCamera();

  void CreatePickUpItem(const protocol::PickupItem& item);
  void UpdatePickUpItem(const std::vector<protocol::PickupItem>& items);
  std::int32_t GetPickUpItemId(const engine::GameObject* object) const;
  void RemovePickUpItem(const engine::GameObject* object);

  // Map building.
  static bool IsTileNeedBatch(std::string_view tileName);
  void LoadVxMapDataFromPb(const std::string& mapName);
  void TileMapInit();
  void LoadMapOtherInfo(const LocalDataProto::VxLocalMap& map);
  // The map's entities by kind: NPC stands, portals, fishing spots, patrol
  // areas, scene effects, air walls.
  void LoadNpcInfo(const LocalDataProto::VxLocalMap& map);
  void LoadPortalInfo(const LocalDataProto::VxLocalMap& map);
  void LoadFishInfo(const LocalDataProto::VxLocalMap& map);
  void LoadPatrolInfo(const LocalDataProto::VxLocalMap& map);
  void LoadSceneEffect(const LocalDataProto::VxLocalMap& map);
  void LoadAirWall(const LocalDataProto::VxLocalMap& map);

  // The trainer of the scene reply's own record, when none exists yet.
  void CreateCharacter(const protocol::PlayerSceneInfo& info);
  // Each record of the last scene reply to CreateCharacter.
  void UpdatePlayerInfo();
  void PlayCurrentSceneBgmRes(bool loop);
  void ResetNpcCollider();

  // Other players: the position poll's reply, their details, pushed changes.
  void UpdateOtherPlayerInfo(const std::vector<protocol::PlayerPosInfo>& list);
  void ClearPlayer(const std::vector<protocol::PlayerPosInfo>& list);
  void CreateCharacter(const protocol::PlayerPosInfo& info, std::vector<std::int32_t>& askFor);
  void UpdatePlayerShowInfo(const std::vector<protocol::PlayerSceneInfo>& list);
  // The ranking titles over the shown players and the trainer; the others' taken off.
  void ChangePlayerTitle();
  void ChangeOtherPlayerAvatar(std::int32_t playerId, const std::string& modelName);
  void ChangeOtherMountPet(const protocol::MountSC* msg);
  void ChangeOtherFollowPet(const protocol::ChangeFollowingPetSC* msg);
  QVOtherControllerEntity* GetOtherPlayerForId(std::int32_t playerId) const;
  bool CheckPlayerIsInCurrentScene(std::int32_t playerId) const { return GetOtherPlayerForId(playerId) != nullptr; }
  const std::map<std::int32_t, engine::Handle<QVOtherControllerEntity>>& ScenePlayerDict() const { return m_ScenePlayerDict; }
  int detailRequestsSent() const { return m_detailRequestsSent; }

  // The creature centre: its nurse and balls, healing, the doors.
  void CollectCommonNpcs();
  const CommonNpcInfo* GetCommonNpcInfo(const std::string& name) const;
  void HealingVX();
  void HideHealingZumiBall();
  const std::vector<engine::GameObject*>& HealingBalls() const { return m_VXCenterZumiBallList; }
  engine::Vector3 GetEntranceOrExitPos(const std::string& doorName);
  bool IsEntranceOrExitPos(const std::string& doorName, std::optional<CameraPosLimit>* limit = nullptr);
  void ShowEntranceOrExitEff(bool entrance);
  // A random point (x, z) inside a random patrol area; none without areas.
  std::optional<uikit::Vector2> GetPatrolPoint() const;
  // The guild's guardians (9025): one patrol creature per guardian of a
  // known species, under "PatrolNpcParent".
  void CreatePatrolNpc(const protocol::ListGuardianCardSC& reply);
  // The guild scene's guardians (9025) become patrolling creatures.
  void ListenGuardians();

  // Sets the healing sequence's times apart (the nurse's ball gap).
  static constexpr float kBallGap = 0.5f;

  engine::GameObject* m_tileMapRoot = nullptr;
  engine::GameObject* m_staticParent = nullptr;
  engine::GameObject* m_dynamicParent = nullptr;
  engine::GameObject* m_PickUpItemParent = nullptr;
  engine::GameObject* OtherPlayerParent = nullptr;
  std::map<std::int32_t, engine::Handle<engine::GameObject>> m_PickUpDict;
  std::map<std::string, engine::GameObject*> m_PatrolAreaDict;
  std::map<std::int32_t, engine::Handle<QVOtherControllerEntity>> m_ScenePlayerDict;
  std::map<std::string, CommonNpcInfo> m_CommonNpcDict;
  std::vector<engine::GameObject*> m_VXCenterZumiBallList;
  // Frames of the tile routine so far (1 to 4); position polls sent.
  int m_buildFrame = 0;
  int m_pollsSent = 0;
  // The fishing effects' templates (splash, float), loaded in fishing areas only.
  const engine::GameObject* fishingAppearGo = nullptr;
  const engine::GameObject* fishingWaterGo = nullptr;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_guardianReply{"QVSceneMgr"};
  engine::Routine LoadMapTiles(LocalDataProto::VxLocalMap map, std::string mapName);
  void BuildTile(const LocalDataProto::VxLocalMapTileData& tile);
  void Batch();
  void Init();
  void GetMapAndTask();
  void UpdatePlayer();
  engine::Routine DelayPathFinding();

  engine::Routine DelayCreateZumiBall(CommonNpcInfo nurse, int partySize);
  engine::Routine DelayEntrance(float seconds);
  int m_detailRequestsSent = 0;
  std::int32_t m_AreaId = 110000001;
  float m_EncounterRate = 0;
  std::optional<LocalDataProto::QVLocalVXAreaInfo> m_AreaInfo;
  std::map<std::string, engine::GameObject*> m_bundleTemplates;  // per build
  std::map<std::string, QVMaterial> m_materialCache;
  std::map<std::string, QVMaterial> m_unbatchedMaterialCache;
  std::vector<std::shared_ptr<engine::AssetBundle>> m_openedBundles;
  std::vector<std::shared_ptr<engine::Asset>> m_keptAssets;
};
