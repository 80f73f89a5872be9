#pragma once
// The champion road (scene 110001098): the road's opponents placed from the
// map's NPC stands with their name plates, the unopened chests, the reward
// overview, the stage and reset labels, the reset, the rules, the merchant
// the server shows or hides, and the bar of the road team's creatures that
// the player reorders by dragging. The battles are started by the opponents
// (walked into) through the battle manager. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/world/qv_npc.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_drag_drop.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

namespace uikit {
class UIProgressBar;
}

// One opponent of the road: a map NPC whose road-blocking box stays up until
// it is beaten.
class QVPlayerNpc : public QVNpc {
 public:
  void ResetCollider() override;
  void OnHandleBattle() override;
  void BattleOver() override;

  bool isCarnet = false;
  std::int32_t index = 0;
  protocol::ChampionTarget MChampionTarget;

 private:
  bool m_waitingBattle = false;
};

// A chest of the road; its object is named by its chest id, which the
// trainer's pick-up sends.
class QVChampionChest : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVChampionChest)
  static constexpr const char* kOpenClip = "xiangzi@Anima03";
  std::int32_t Index() const { return m_index; }
  void PlayChestAnimation();
  std::int32_t m_index = 0;
};

// One row of the reward overview: three stages and the items they give.
class QVChampionRewItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVChampionRewItem)
  void Init(std::int32_t first, std::int32_t last, const std::vector<std::string>& itemIds);
  uikit::UILabel* LbTitle = nullptr;
  uikit::UIGrid* DetectHang = nullptr;
  engine::GameObject* CanDetectPetModel = nullptr;

 protected:
  void Awake() override;
};

// A place of the formation bar; a filled one drags sideways only.
class qvChamPetItem : public uikit::UIDragDropItem {
 public:
  ENGINE_CLONEABLE(qvChamPetItem)
  static constexpr float kDragFactor = 3.0f;
  void Init(const protocol::Card* card);
  const protocol::Card& Card() const { return m_card; }
  bool HasCard() const { return m_hasCard; }
  float HpValue() const;

  engine::GameObject* m_noneCardState = nullptr;
  engine::GameObject* m_haveCardState = nullptr;
  engine::GameObject* m_petSlot = nullptr;
  uikit::UIProgressBar* m_hpProgress = nullptr;
  protocol::Card m_card;

 protected:
  void Awake() override;
  void OnDragDropMove(uikit::Vector2 delta) override;
  void OnDragDropEnd() override;

 private:
  bool m_hasCard = false;
};

class QVChampionLoadMgr : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVChampionLoadMgr)
  static constexpr const char* kAsset = "Prefabs/Champion/ChampionRoadUI";
  static constexpr std::int32_t kSceneId = 110001098;
  static constexpr std::int32_t kBlackManNpc = 119800002;
  static constexpr std::int32_t kMaxStage = 15;
  static inline const engine::Vector3 kStartPosition{-23.7f, 0.0f, -56.8f};
  static constexpr const char* kChestAssets[3] = {"Prefabs/chest/Chest1", "Prefabs/chest/Chest2", "Prefabs/chest/Chest3"};

  // The road's screen under `parent`; nullptr (logged) without its asset.
  static QVChampionLoadMgr* Create(engine::GameObject* parent);
  static QVChampionLoadMgr* Instance() { return instance.Get(); }
  static void EnterScene();
  static void SetBlackManActive(bool show);
  // The stage shown for that many opponents beaten.
  static std::string StageText(std::int32_t lastPassId);

  bool IsHavePetIn() const { return !cardList.empty(); }
  bool IsAllPetIsDeath() const;
  void ResetInfo();
  void ReqChampionInfo();
  void LoadSceneFinished(const std::string& mapName);
  void Init(const protocol::GetChampionInfoSC& data);
  void DeclareReplies();
  void ResetChampionBtnClick();
  void SendResetMsg();
  void ExitChampionBtnClick();
  void RulePanelOpen();
  void RulePanelClose();

  // The formation bar.
  void CreatePetOnCard(const std::string& formation);
  void InitCardList(const std::string& formation);
  void ChangeFormationByHand();
  void SendChangeFormation(const std::string& formation);
  void ChangeFormation(const std::string& formation);
  void ReJustClick();
  std::string CurrentFormation() const;

  engine::GameObject* RewardItemModel = nullptr;
  uikit::UIGrid* RewardItemGrid = nullptr;
  uikit::UILabel* LbCurGuan = nullptr;
  uikit::UILabel* LbCurResetTime = nullptr;
  engine::GameObject* ExitChampionBtn = nullptr;
  engine::GameObject* ResetChampionBtn = nullptr;
  engine::GameObject* ReJustBtn = nullptr;
  engine::GameObject* RuleBtn = nullptr;
  engine::GameObject* RuleCloseBtn = nullptr;
  engine::GameObject* RuleComfirm = nullptr;
  engine::GameObject* UiRoot = nullptr;
  engine::GameObject* RulePanel = nullptr;
  engine::GameObject* PetItemModel = nullptr;
  uikit::UIGrid* PetItemGrid = nullptr;
  engine::GameObject* NullItemParent = nullptr;
  std::vector<engine::Handle<qvChamPetItem>> petItems;
  std::vector<protocol::Card> cardList;
  bool isDragChange = false;
  QVReplyTable m_replies{"QVChampionLoadMgr"};
  protocol::ChampionTarget mChampionTarget;
  engine::Handle<engine::GameObject> MapParent;
  protocol::GetChampionInfoSC m_data;
  std::int32_t m_canResetTimes = 0;
  std::vector<engine::Handle<QVPlayerNpc>> playerNpcList;
  std::vector<engine::Handle<QVChampionChest>> m_chestList;
  std::vector<engine::Handle<engine::GameObject>> m_rewardRows;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<QVChampionLoadMgr> instance;
  engine::Routine DelayToProcess();
  void HideTaskPanel();
  void BattleStart();
  void InitPlayerNpc();
  void CreateChest(const std::vector<std::int32_t>& status);
  void CreateRewardShow();
  void RefreshLabels();
  void ShowPlate(QVPlayerNpc* npc, const protocol::ChampionTarget& target, bool passed);
  void ClearPlaced();
  void ResetReturn(const protocol::GetChampionInfoSC& data);
  std::int32_t ResetAllowance() const;
};
