#pragma once
// The world state of the client: lookups into the scene table, the trainer's
// map state (scene ids, player state, building category, navigation target),
// the current scene's players and pick-ups, the reward and recorded-scene
// lists, the scene replies, and the teleports. One copy for the process.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/object.h"
#include "platform/engine/vector_math.h"

class QVFollowPlayer;
class QVNpc;
class QVSceneMgr;
namespace engine {
class GameObject;
}

class QVSceneDataMgr {
 public:
  enum class PlayerState : std::int32_t {
    Birth = 0,
    Normal = 1,
    EnterBattle = 2,
    Dialog = 3,
    TaskPathfinding = 4,
    SubmitPet = 5,
    Transmit = 6,
    Backing = 7,
    PickUpItem = 8,
    Healing = 9,
    Hunting = 10,
    FishingReady = 11,
    IsFishing = 12,
  };
  enum class TargetType : std::int32_t { None = 0, Npc = 1, Player = 2, OtherPlayer = 3 };
  enum class BuildingCategory : std::int32_t { Scene = 0, VxCenter = 1 };

  static constexpr const char* SaveType_Joystick = "Joystick";
  static constexpr const char* SaveType_TransmitTips = "TransmitTips";
  static constexpr std::int32_t SceneType_Town = 1, SceneType_Field = 2, SceneType_Hunting = 3,
                                SceneType_Cavern = 4, SceneType_Champion = 5, SceneType_Fishing = 6,
                                SceneType_Sociaty = 7, SceneType_Special = 8;
  static constexpr std::int32_t NpcType_Normal = 1, NpcType_Battle = 2, NpcType_DragonSquad = 3,
                                NpcType_Champion = 4;
  // The condition kinds of the quest table ("conditionType").
  static constexpr const char* ConditionType_01 = "QuestType_01";
  static constexpr const char* ConditionType_02 = "QuestType_02";
  static constexpr const char* ConditionType_03 = "QuestType_03";
  static constexpr const char* ConditionType_04 = "QuestType_04";
  static constexpr const char* ConditionType_05 = "QuestType_05";
  static constexpr const char* ConditionType_06 = "QuestType_06";
  static constexpr const char* ConditionType_07 = "QuestType_07";
  static constexpr const char* ConditionType_08 = "QuestType_08";
  static constexpr const char* ConditionType_09 = "QuestType_09";
  static constexpr const char* ConditionType_10 = "QuestType_10";
  static constexpr const char* ConditionType_11 = "QuestType_11";
  static constexpr const char* ConditionType_12 = "QuestType_12";
  static constexpr const char* ConditionType_13 = "QuestType_13";
  static constexpr const char* ConditionType_14 = "QuestType_14";
  static constexpr const char* ConditionType_15 = "QuestType_15";
  static constexpr const char* ConditionType_16 = "QuestType_16";
  static constexpr const char* ConditionType_17 = "QuestType_17";
  static constexpr const char* ConditionType_18 = "QuestType_18";
  static constexpr const char* ConditionType_19 = "QuestType_19";
  static constexpr const char* ConditionType_20 = "QuestType_20";
  static constexpr const char* ConditionType_21 = "QuestType_21";
  static constexpr const char* ConditionType_22 = "QuestType_22";
  static constexpr const char* ConditionType_23 = "QuestType_23";
  static constexpr const char* ConditionType_24 = "QuestType_24";
  static constexpr const char* ConditionType_25 = "QuestType_25";
  static constexpr const char* ConditionType_26 = "QuestType_26";
  static constexpr const char* ConditionType_27 = "QuestType_27";
  static constexpr const char* ConditionType_28 = "QuestType_28";
  static constexpr const char* ConditionType_29 = "QuestType_29";
  static constexpr const char* ConditionType_30 = "QuestType_30";
  static constexpr const char* ConditionType_31 = "QuestType_31";
  static constexpr const char* ConditionType_32 = "QuestType_32";
  static constexpr const char* ConditionType_33 = "QuestType_33";
  static constexpr const char* ConditionType_34 = "QuestType_34";
  static constexpr const char* ConditionType_35 = "QuestType_35";
  static constexpr const char* ConditionType_36 = "QuestType_36";
  static constexpr const char* ConditionType_37 = "QuestType_37";
  static constexpr const char* ConditionType_38 = "QuestType_38";
  static constexpr const char* ConditionType_39 = "QuestType_39";
  static constexpr const char* ConditionType_40 = "QuestType_40";
  static constexpr const char* ConditionType_41 = "QuestType_41";
  static constexpr const char* ConditionType_42 = "QuestType_42";
  static constexpr const char* ConditionType_43 = "QuestType_43";
  static constexpr const char* ConditionType_44 = "QuestType_44";
  static constexpr const char* ConditionType_45 = "QuestType_45";
  static constexpr const char* ConditionType_46 = "QuestType_46";
  static constexpr const char* ConditionType_47 = "QuestType_47";
  static constexpr const char* ConditionType_48 = "QuestType_48";
  static constexpr const char* ConditionType_49 = "QuestType_49";
  static constexpr const char* ConditionType_50 = "QuestType_50";
  static constexpr const char* ConditionType_51 = "QuestType_51";
  static constexpr const char* ConditionType_52 = "QuestType_52";
  static constexpr const char* ConditionType_78 = "QuestType_78";
  // Tags map objects carry; the trainer's triggers dispatch on them.
  static constexpr const char* Tag_Ground = "Ground";
  static constexpr const char* Tag_Player = "Player";
  static constexpr const char* Tag_Pet = "Pet";
  static constexpr const char* Tag_Npc = "Npc";
  static constexpr const char* Tag_Portal = "Portal";
  static constexpr const char* Tag_OtherPlayer = "OtherPlayer";
  static constexpr const char* Tag_Grass = "Grass";
  static constexpr const char* Tag__Barrir = "Barrir";
  static constexpr const char* Tag_House = "House";
  static constexpr const char* Tag_Wall = "Wall";
  static constexpr const char* Tag_Chair = "Chair";
  static constexpr const char* Tag_Tree = "Tree";
  static constexpr const char* Tag_Water = "Water";
  static constexpr const char* Tag_Sand = "Sand";
  static constexpr const char* Tag_DroppingItem = "Tag_DroppingItem";
  static constexpr const char* Tag_CaveRoad = "CaveRoad";
  static constexpr const char* Tag_PickUp = "PickUp";
  static constexpr const char* Tag_ChamChestPickUp = "ChestPickUp";
  static constexpr const char* Tag_NpcEvent = "NpcEvent";
  static constexpr const char* Tag_Jump = "Jump";
  static constexpr const char* Tag_Door = "Door";
  static constexpr const char* Tag_Healing = "Healing";
  static constexpr const char* Tag_Hunting = "Hunting";
  static constexpr const char* Tag_Fish = "Fish";
  static constexpr const char* Tag_Patrol = "Patrol";
  static constexpr float playerMoveSpeed = 6.0f;
  static constexpr std::int32_t kFirstSceneId = 110000002;
  // The inside of an area's creature centre.
  static constexpr std::array<float, 3> kVxCenterPoint{-200.0f, 0.1f, -200.0f};

  // Closer than this to a sought NPC (on foot, riding), the trainer talks at once.
  static constexpr float kSeekTalkDistance = 1.3f, kSeekTalkDistanceRiding = 2.0f;

  // The scene table's load step: reads the table and, on a multi-language
  // platform, replaces the world, area and NPC name keys by their texts.
  static void LoadSceneTable();
  static void TranslateNames(LocalDataProto::QVLocalSceneInfo& table);
  // In fake-model mode the NPCs with a substitute take its model and name,
  // and pick-ups the substitute ball.
  void ChangeCharacterResNameToFake();
  static constexpr const char* kPickUpAsset = "Prefabs/PickUpItem/PickUp_ZumiBall";
  static constexpr const char* kPickUpFakeAsset = "Prefabs/PickUpItem/PickUp_ZumiBall_bak";
  // The pick-up template the scene manager builds pick-ups from.
  const engine::GameObject* PickUpTemplate() const;

  // Class-level state.
  static inline std::string m_CurrentTransmitName;
  static inline bool currentNoRemind = false;
  static inline bool isAfterDialog = false;
  static inline bool afterTaskDialog = false;
  static inline std::int32_t npcId = 0;
  static inline std::int32_t targetSceneId = 0;
  static inline bool isShowAll = true;
  static inline BuildingCategory m_BuildingCategory = BuildingCategory::Scene;
  static inline std::int32_t playerDisplayCount = 0;
  static inline bool m_IsJoystick = true;
  static inline PlayerState playerState = PlayerState::Birth;
  // The NPC being talked to; none outside a conversation.
  static inline engine::Handle<QVNpc> currentInteraction;

  static QVSceneDataMgr* SharedInstance();
  static void Release();  // tests: the next SharedInstance starts afresh
  // The world's replies listen from the world area's start-up, not from the
  // manager's first use: the login's own scene frame must find them.
  static void InstallReplies();
  static void UninstallReplies();

  std::int32_t prevSceneId() const { return m_PrevSceneId; }
  std::int32_t currentSceneId() const { return m_CurrentSceneId; }
  // Tests of map HUD pieces stand in a scene without the scene reply's switch.
  void SetCurrentSceneIdForTests(std::int32_t id) { m_CurrentSceneId = id; }
  bool IsShowTransmitTips() const { return m_isShowTransmitTips; }
  const std::vector<protocol::PlayerSceneInfo>& PlayerInfoList() const { return m_PlayerInfoList; }
  const std::vector<protocol::PickupItem>& PickUpList() const { return m_PickUpList; }
  const std::vector<std::int32_t>& AreaRewardIdList() const { return m_AreaRewardIdList; }
  const std::vector<std::int32_t>& RecordSceneIdList() const { return m_RecordSceneIdList; }
  // The last ranking title list (2203); kept across scene switches.
  std::vector<protocol::RankingTitle> rangKingList;
  // The map camera's follow: the one held, else SetFollowCamera's. Set
  // makes it on "Camera/FollowCamera" (none while the map lacks it).
  QVFollowPlayer* GetFollowCamera();
  QVFollowPlayer* SetFollowCamera();
  // Every creature of the team fainted: the quick recovery offer.
  static void ShowAllVxDeadTip();
  // The chapter list's order of battle NPCs: by id.
  static bool SortNpc(const LocalDataProto::QVLocalNpc& a, const LocalDataProto::QVLocalNpc& b) { return a.m_id < b.m_id; }

  static bool isJoystick() { return m_IsJoystick; }
  static void setIsJoystick(bool on);
  static void ClearState();

  // The scene table is the config load's (QVConfigTables::scene).
  void LoadLocalSceneData();
  const LocalDataProto::QVLocalVXAreaInfo* GetAreaInfo(std::int32_t areaId) const;
  const LocalDataProto::QVLocalVXAreaInfo* GetPrevAreaInfo() const { return GetAreaInfo(m_PrevSceneId); }
  const LocalDataProto::QVLocalVXAreaInfo* GetCurrentAreaInfo() const { return GetAreaInfo(m_CurrentSceneId); }
  const LocalDataProto::QVLocalUnLockCondition* GetUnLockCondition(std::int32_t conditionId) const;
  const LocalDataProto::QVLocalNpc* GetNpcInfo(std::int32_t npcId) const;
  std::vector<LocalDataProto::QVLocalNpc> GetSceneNpcInfo(std::int32_t sceneId) const;
  // Every NPC row of the scene table, in table order.
  std::vector<LocalDataProto::QVLocalNpc> GetAllLocalNpcInfo() const;
  std::int32_t GetNpcSceneID(std::int32_t npcId) const;
  bool IsInNpcList(std::int32_t npcId) const;
  std::vector<LocalDataProto::QVLocalVXAreaInfo> GetVxAreaList(std::int32_t worldId) const;
  // Chapter lookups: an area's level NPCs (battle NPCs without a movie
  // trigger) by id, the world table, a chest record, an NPC's enemy list.
  std::vector<LocalDataProto::QVLocalNpc> GetChapterNpcList(std::int32_t areaId) const;
  std::vector<LocalDataProto::QVLocalVXWorldInfo> GetVxWorldList() const;
  const LocalDataProto::QVLocalVXAreaRewardInfo* GetAreaRewardInfo(std::int32_t areaRewardId) const;
  const std::vector<std::int32_t>* GetNpcPetList(std::int32_t petListId) const;
  const LocalDataProto::QVLocalAreaPortal::AreaPortal* GetPortalByName(std::int32_t areaId,
                                                                      std::string_view portalName) const;
  bool IsExistArea(std::int32_t areaId) const { return GetAreaInfo(areaId) != nullptr; }
  // The hunting zones' creature rows; empty without a table.
  const std::vector<LocalDataProto::QVLocalZumiHunterInfo>& ZumiHunterList() const;
  std::int32_t GetAtlasRewardId() const;
  // The area's special creature (0 for none) and the side its world-map tip
  // points to (-1 for an unknown area).
  std::int32_t IsExistSpePet(std::int32_t areaId) const;
  std::int32_t GetSpePetTipsShowDir(std::int32_t areaId) const;
  // The area of the enemy's last appearance row; the first appearance time
  // of the enemies here.
  const LocalDataProto::QVLocalVXAreaInfo* GetEnemyAppearArea(std::int32_t enemyId) const;
  std::string GetPetAppearTime(const std::vector<std::int32_t>& enemyIds) const;
  // Area type of the area (0: the current scene), -1 without a row.
  static std::int32_t GetAreaType(std::int32_t areaId);
  // Whether the own player's level shows following creatures: from the
  // level the game's texts hold under "NEW_TIP_LV3" (0 when not a number).
  static bool FollowersShownAtOwnLevel();
  static bool CheckAreaTypeIfTown(std::int32_t areaId) { return GetAreaType(areaId) == SceneType_Town; }
  static bool CheckAreaTypeIfHunting(std::int32_t areaId) { return GetAreaType(areaId) == SceneType_Hunting; }
  static bool CheckAreaTypeIfCavern(std::int32_t areaId) { return GetAreaType(areaId) == SceneType_Cavern; }
  static bool CheckAreaTypeIfChampion(std::int32_t areaId) { return GetAreaType(areaId) == SceneType_Champion; }
  static bool CheckAreaTypeIfFishing(std::int32_t areaId) { return GetAreaType(areaId) == SceneType_Fishing; }
  static bool CheckAreaTypeIfSociaty(std::int32_t areaId) { return GetAreaType(areaId) == SceneType_Sociaty; }
  static bool CheckAreaTypeIfSpecial(std::int32_t areaId) { return GetAreaType(areaId) == SceneType_Special; }

  // Ids joined by "_"; parts that are not non-zero integers are skipped.
  void GetAreaRewardList(std::string_view areaStr);
  void GetRecordSceneIdList(std::string_view sceneStr);
  bool CheckReceiveAreaReward() const;
  bool CheckRecordScene(std::int32_t sceneId) const;

  // Auto-walk to the NPC, or to the portal towards its area; else offers a
  // teleport (at once when the player chose not to be asked). False when
  // no walk started.
  static bool SeekNpc(std::int32_t targetNpcId);
  // Walks the trainer to that NPC of the current map, marking the walk as one
  // to an NPC ("target") so that no portal on the way is taken.
  static bool SeekNpcPos(std::int32_t npcId);
  // Walks the trainer to the map's portal of that name.
  static bool SeekTransmitPos(const std::string& transmitName);
  // The trainer's distance to a point in the ground plane (x and z); none
  // without a trainer.
  std::optional<float> CheckDistanceForPlayer(const engine::Vector3& targetPos) const;

  // Teleports.
  void ShowTransmit();
  void TransmitToTarget();
  void CancelTransmit();
  void CheckNoLongerDisplay(bool isDisplay);
  void TransmitToTargetForNpcId(std::int32_t npcId, std::int32_t buildingCategory);
  void TransmitToTargetForSceneId(std::int32_t sceneId, std::int32_t buildingCategory);
  void TransmitNearbyVxCenter();
  void TransmitNearByTown();
  void SendTransmitMessage(std::int32_t sceneId, const std::array<float, 3>& point, std::int32_t buildingCategory);

  // A reply frame through the manager's replies, as the broadcast hands it.
  void NetworkProc(const QVReplyTable::Frame& frame);

  // Whether an unlock condition is met (0 always; a missing row never).
  bool IsContentCondition(std::int32_t conditionId) const;
  // Heals the PvE team's creatures (1422 with their ids); the city screen's
  // request, which the healing sequence sends.
  static void PetRecover();
  // 2010 with the waiting window.
  static void SendVisitNpcMessage(std::int32_t npcId);

 private:
  QVSceneDataMgr();
  void TakeSceneReply(const protocol::SceneSC& reply);
  // The scene's switch (2001, 2005), beast report (2012) and area reward (2011).
  static void DeclareReplies(QVReplyTable& replies);
  // The replies of the loaded map: statues (2014, 9022), other players (2004,
  // 2002), their pushed mounts (1440) and skins (2301), ranking titles (2203),
  // renames (6002), the fishing catch (2041).
  static void DeclareMapReplies(QVReplyTable& replies);
  static void TakeSkin(const protocol::SkinInfoSyncS& msg, QVSceneMgr* scene);
  // Kept for the process; each handler takes the manager as it finds it.
  static QVReplyTable& Replies();
  static void CloseGuildWindows(bool learningMachineToo = false);
  std::optional<std::int32_t> ReturnAreaForLeaving();

  std::int32_t m_PrevSceneId = 0;
  std::int32_t m_CurrentSceneId = kFirstSceneId;
  bool m_isShowTransmitTips = true;
  std::vector<protocol::PlayerSceneInfo> m_PlayerInfoList;
  std::vector<protocol::PickupItem> m_PickUpList;
  std::vector<std::int32_t> m_AreaRewardIdList;
  std::vector<std::int32_t> m_RecordSceneIdList;
  engine::Handle<QVFollowPlayer> followPlayerCamera;
  std::string m_PickUpAsset = kPickUpAsset;
};
