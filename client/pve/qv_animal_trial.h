/*
 * Declares two windows that each keep a reply table and a static pointer to themselves, and a
 * reward panel that is built from a trial state and a parent object. The trial window opens the
 * panel under m_rewardWindowTran, and a choice made there goes out as a request whose answer comes
 * back to the trial window as a new state. The rank window holds both boards and draws one of
 * them, so a change of tab works from data it already has. GetInstance can return null, so callers
 * check it, and read it again after a battle rather than keep the pointer.
 */
#pragma once
// The animal trials: the rank window (window 173; the player's own server
// and all servers, the own entry as a fixed row) and the mythical-animal
// trial window (window 172; trial items of the backpack, the start of a run,
// the team button, the reward window with its take and level-lock choices).
// Main thread only.

#include <cstdint>
#include <map>

#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_system.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"

class QVAnimalTrialRank : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVAnimalTrialRank)
  static constexpr const char* kAsset = "Windows/QVAnimalTrialRank";
  static constexpr const char* kRowAsset = "Windows/QVGuildIcon8";

  static QVAnimalTrialRank* CreatWindow();
  static QVAnimalTrialRank* GetInstance() { return m_self; }
  void SetRankData(const protocol::RankingsOneTypeListInfo& list);
  void SetWebData(int32_t tab);
  void OnClickLocalBtn();
  void OnClickAllBtn();
  void OnClickCloseBtn();
  void OnRankResp(const protocol::RankInfoSC& msg);
  QVReplyTable m_replies{"QVAnimalTrialRank"};

  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<engine::GameObject> m_localBtn;
  engine::Handle<engine::GameObject> m_wordBtn;
  engine::Handle<engine::GameObject> m_noDataTip;
  // Both maps use key 0: here it is the drawn board's view with its Grid, in m_DicObjIcon1 the
  // fixed row of the own entry. An empty board leaves no live own row.
  QVUISystem::ObjectMap m_DicObjIcon;
  QVUISystem::ObjectMap m_DicObjIcon1;
  protocol::RankingsOneTypeListInfo m_localRankData;
  protocol::RankingsOneTypeListInfo m_wordRankData;
  // The list type of the local board; 31 below is the all-server one. A reply's type decides which
  // of the two kept lists it fills.
  int32_t m_localRankType = 11;
  int32_t m_wordRankType = 31;
  int32_t m_nowRankType = 1;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Whether a 0 ranking shows the unranked text in the list being drawn.
  bool m_zeroAsUnranked = true;
  static QVAnimalTrialRank* m_self;
};

class QVAnimalTrialReward : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVAnimalTrialReward)
  static constexpr const char* kAsset = "Windows/QVAnimaReWard";

  static QVAnimalTrialReward* CreatWindow(const protocol::DogzTrialInfoSC& state, engine::GameObject* parent);
  void SetLocalData(const protocol::DogzTrialInfoSC& state);
  void SetRewardList();
  void OnClicLookRewardButton();
  void OnClicCloseLookButton();
  void OnClicGetRewardButton();
  void OnClicLvLockButton();

  engine::Handle<engine::GameObject> m_getRewardWindow;
  engine::Handle<engine::GameObject> m_lookRewardWindow;
  // The two layouts exclude each other. A state with a reward item id shows this one, with take
  // and level lock; an id of 0 shows m_oneItems.
  engine::Handle<engine::GameObject> m_twoItems;
  engine::Handle<engine::GameObject> m_oneItems;
  engine::Handle<engine::GameObject> m_twoLookReward, m_oneLookReward;
  engine::Handle<engine::GameObject> m_closeLookWindow;
  engine::Handle<engine::GameObject> m_twoGetReward, m_oneGetReward;
  engine::Handle<engine::GameObject> m_twoLvLock;
  engine::Handle<engine::GameObject> m_twoLvItem;
  engine::Handle<uikit::UILabel> m_twoRewardLvNum, m_oneRewardLvNum;
  engine::Handle<uikit::UITexture> m_bg;
  protocol::DogzTrialInfoSC m_rewardData;
  QVUISystem::ObjectMap m_DicScroll;

 protected:
  void Awake() override;

 private:
  // The type tells the choices of one request apart: the trial window's reward button sends 0, and
  // the take button here sends 1.
  void SendAward(int32_t type);
  bool m_sent = false;
};

class MythicalAnimalTrial : public engine::Component {
 public:
  ENGINE_CLONEABLE(MythicalAnimalTrial)
  static constexpr const char* kAsset = "Windows/QVAnimaTest";
  static constexpr const char* kEntryAsset = "Windows/QVEquipmentIcon";

  static MythicalAnimalTrial* CreatWindow();
  static MythicalAnimalTrial* GetInstance() { return m_self; }
  void SetWebData();
  void OnClicItemButton(engine::GameObject* entry);
  void OnClicGoButton();
  void GoAnima();
  void OnClicRankButton();
  void OnClicChangeButton();
  void OnClicRewardButton();
  void OnClicRuleButton();
  void OnClicCloseRuleButton();
  void OnClicCloseUIButton();
  void BackChangeTeamData(const std::string& team);
  // The trial's replies: its state (22008, 22012) and the start of a run (22010).
  void OnAnimatResp(const protocol::DogzTrialInfoSC& msg);
  void OnAnimatResp(const protocol::DogzTrialStartBattleSC& msg);
  QVReplyTable m_replies{"MythicalAnimalTrial"};

  engine::Handle<engine::GameObject> m_ruleBtn, m_ruleCloseBtn, m_ruleWindow, m_CloseBtn;
  engine::Handle<engine::GameObject> m_noAnimaItem, m_goAnima, m_rankBtn, m_ChangeFormation, m_getRewardBtn;
  engine::Handle<engine::GameObject> m_rewardWindowTran;
  engine::Handle<uikit::UITexture> m_animaTestBg;
  // Keyed by item id, while m_DicScroll holds the list view under key 0; the children of its Grid
  // are named by item id.
  QVUISystem::ObjectMap m_DicObj;
  QVUISystem::ObjectMap m_DicScroll;
  // 0 means no choice. A refresh keeps the id while the item is owned, else moves to the first
  // listed item.
  int32_t m_selectObjId = 0;
  protocol::DogzTrialInfoSC m_animaData;
  bool m_isGoAnimal = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Runs as a routine, so give it a frame after SetWebData before reading the list or the choice.
  engine::Routine SetDataUI();
  static MythicalAnimalTrial* m_self;
};
