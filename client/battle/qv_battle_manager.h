#pragma once
// The one entry through which the world map, the NPCs, the arena, the
// champion road, the animal trial and the union screens start a battle, and
// the owner of the battle scene. For each kind it checks the preconditions,
// plays the encounter flash, asks the game server to start the battle where
// the kind needs it and hands the description to the launcher once both the
// reply and the flash's end are there. On CST_BATTLE_OPEN_SCENE it assembles
// the battle scene (map, circles, sky, scene effect) under its own object and
// starts the battle controller; on CST_BATTLE_CLOSE_SCENE it tears it down.
// Lives on an object kept across scene loads. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/presentation/qv_trigger_vx_screen_flash.h"
#include "client/battle/rules/qv_instance_info.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

class QVBattleManager : public engine::Component {
 public:
  using RspMsgCntx = QVNetworkProtocol::QVProtocol::RspMsgCntx;

  static constexpr const char* kBattleMusic = "battle_bg";
  static constexpr const char* kRoyalRootPath = "Battle/RoyalPvpRoot";
  static constexpr float kAskLastFieldBattleDelay = 0.5f;

  static QVBattleManager* GetInstance() { return m_self; }

  // Static entries: nothing without a battle manager.
  static void OnTriggerVX(const std::string& appearType);
  static void OnHuntingVX(const protocol::Enemy& enemy);
  static void OnFishingVX(const protocol::Enemy& enemy);
  // Whether the battle was started.
  static bool OnNpcBattle(const LocalDataProto::QVLocalNpc& npc);
  static void OnNpcBattleWithTansition(const LocalDataProto::QVLocalNpc& npc);
  static void OnNormalPvpBattle(const std::vector<protocol::Card>& playerCards, const std::vector<protocol::Card>& enemyCardList,
                                std::int64_t targetId, const std::string& targetName);
  static void OnChampionBattle(std::int32_t levelId, const std::vector<protocol::Card>& playerCards,
                               const protocol::ChampionTarget& target);
  static void OnMythicalAnimalBattle(const protocol::DogzTrialStartBattleSC& info);
  // `maxTurnCount`: the guild's turn limit for the boss; none, no limit.
  static void OnUnionPveBattle(const LocalDataProto::QVLocalGuildPveData& record,
                               std::optional<std::int32_t> maxTurnCount = std::nullopt);
  // The union battle's record (the result report reads its boss id), or none.
  static const LocalDataProto::QVLocalGuildPveData* GetUnionPveLocalData();

  void OpenScene();
  void CloseScene();
  void CloseSceneWithoutCheckFormation();
  // The battle starts the server answers; a refusal shows its toast.
  QVReplyTable m_replies{"QVBattleManager"};
  void HideFlashScreen();

#ifndef NDEBUG
  // Developer entries: one battle kind each with fixed sample data, through
  // the same launcher. Not in release builds.
  static constexpr bool kHasTestEntries = true;
  void TESTCASE_NpcBattle();
  void TESTCASE_NpcBattleWithTansition();
  void TESTCASE_HuntingBattle();
  void TESTCASE_MythicalAnimalBattle();
  void TESTCASE_FieldBattle();
  void TESTCASE_RealPvpBattle();
  void TESTCASE_RealPvpBattle2();
  void TESTCASE_NormalPvpBattle();
  void TESTCASE_RoyalPvpBattle();
#else
  static constexpr bool kHasTestEntries = false;
#endif

  // Takes the battle scene template from the resources at this path. Each
  // scene opening lets unused assets go, the template among them, so the
  // path is kept and the template taken again when it is gone. False (and
  // logged by the caller) when there is no such template.
  bool UseSceneTemplate(std::string path);

  // ---- record ----
  engine::Handle<engine::GameObject> m_root;
  std::string m_rootPath;
  engine::Handle<engine::GameObject> m_tempRoot;
  std::optional<protocol::EnemyAppearedSC> m_currAppearedVxInfo;
  bool m_isStartFlashScreen = false;
  engine::Handle<QVTriggerVxScreenFlash> m_flashScreenScript;
  std::optional<LocalDataProto::QVLocalNpc> m_currBattleNpc;
  std::optional<protocol::StartLevelSC> m_startLevelInfo;
  std::optional<QVInstanceItemInfo> m_currInstanceInfo;
  std::optional<protocol::Enemy> m_currHuntingVxInfo;
  std::optional<std::vector<protocol::Card>> m_playerCardList;
  std::optional<protocol::ChampionTarget> m_championTargetInfo;
  std::int32_t m_currLevelId = 0;
  bool m_isFishing = false;

  std::optional<std::int32_t> m_unionPveMaxTurnCount;
  static inline std::optional<protocol::DogzTrialStartBattleSC> m_dogzTrialInfo;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void _OnTriggerVX(const std::string& appearType);
  void _OnHuntingVX(const protocol::Enemy& enemy);
  void _OnFishingVX(const protocol::Enemy& enemy);
  bool _OnNpcBattle(const LocalDataProto::QVLocalNpc& npc);
  void _OnNormalPvpBattle(const std::vector<protocol::Card>& playerCards, const std::vector<protocol::Card>& enemyCardList,
                          std::int64_t targetId, const std::string& targetName);
  void _OnChampionBattle(std::int32_t levelId, const std::vector<protocol::Card>& playerCards,
                         const protocol::ChampionTarget& target);
  void _OnMythicalAnimalBattle(const protocol::DogzTrialStartBattleSC& info);
  void _OnUnionPveBattle(const LocalDataProto::QVLocalGuildPveData& record, std::optional<std::int32_t> maxTurnCount);

  void DeclareReplies();
  void OnEnemyAppeared(const protocol::EnemyAppearedSC& reply);
  void ShowFlash(void (QVBattleManager::*onFinished)());
  void FieldFlashEnd();
  void HuntingFlashEnd();
  void FishingFlashEnd();
  void NpcFlashEnd();
  void ChampionFlashEnd();
  void MythicalFlashEnd();
  void UnionPveFlashEnd();
  void AskLastFieldBattle();
  void LaunchFieldBattle();
  void LaunchNpcBattle();
  void LaunchChampionBattle();
  // The NPC checks: team, Four Kings ticket, resources; false after the
  // failing check's popup (and close broadcast where it has one).
  bool NpcBattleAllowed(const LocalDataProto::QVLocalNpc& npc, bool broadcastOnTeamOrTicket);
  void AssembleNormalScene(const QVInstanceItemInfo& info);
  void DestroyTempRoot();
  void DoCloseScene();

  static inline QVBattleManager* m_self = nullptr;
};
