/*
 * Declares two cooperating components: the window, which owns the selection and the counts, and
 * the entry, which stands for one level in its row. An entry holds a handle to the window and,
 * when selected, writes the runs left and the button captions into it, which is why it is a
 * friend. The window in turn finds entries through its list and notifies them by broadcast. Most
 * of the window's counts are copies of store or reply data and are correct only after the matching
 * refresh method has run.
 */
#pragma once
// The level prepare window: a chapter's levels as a row of entries, and for
// the selected level its enemies, drops, stamina cost and today's sweeps,
// with the buttons to challenge, sweep once, sweep several times or buy
// more challenges. A window of the stack. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVInstancePrepareWindow;

// One level in the row, with its portrait, stars, lock state and check mark. It needs
// m_prePareWindow and then Create before it can be used.
class QVPveEnemySlot : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPveEnemySlot)
  enum PASSTYPE : std::int32_t { PASSED = 0, UNPASS = 1, LOCKED = 2 };

  void Create(const LocalDataProto::QVLocalNpc& npc, std::int32_t pos);
  // Rebuilds the entry only if the level has become passed or open since Create; a changed star
  // count alone is left to UpdateStarsState.
  void RefreshPassState();
  void OnClick();
  // Does nothing unless npcId is this entry's level, so it can serve as a broadcast handler.
  void SetSweepMoreNum(std::int32_t npcId);
  void HideCheckActive(std::int32_t npcId);
  void UpdateStarsState();
  void InstanceStar(bool lit);
  void ClearStarList();
  void ClearNpcPetList();

  engine::Handle<uikit::UIGrid> m_starNode;
  engine::Handle<uikit::UISprite> m_starItem;
  engine::Handle<uikit::UILabel> m_nameLabel;
  engine::Handle<uikit::UISprite> m_portraitSp;
  LocalDataProto::QVLocalNpc m_localNpc;
  // Copy of the store's progress record for the level, empty if there was none at Create.
  std::optional<protocol::Level> m_currLevel;
  // Starts locked, so a tap before Create selects nothing.
  PASSTYPE m_passType = LOCKED;
  engine::Handle<QVInstancePrepareWindow> m_prePareWindow;
  // Position in the chapter's list, which is also the page that brings this entry into view.
  std::int32_t m_pageIndex = 0;
  std::vector<engine::Handle<engine::GameObject>> m_npcStarList;
  engine::Handle<engine::GameObject> m_checkState;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnClickNpc(std::int32_t npcId) { HideCheckActive(npcId); }
  void OnSweepMoreNum(std::int32_t npcId);
};

class QVInstancePrepareWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVInstancePrepareWindow)
  static constexpr const char* kAsset = "PvePrepareWindow/InstancePrepareWindow";
  // Distance the row moves per page, in local units; a page is one entry wide.
  static constexpr float kPageWidth = 150;
  enum CreateType : std::int32_t { E_FIRST_NPC = 0, E_ASSIGN_NPC = 1 };

  static QVInstancePrepareWindow* Create(const LocalDataProto::QVLocalVXAreaInfo& area);
  static QVInstancePrepareWindow* Create(const LocalDataProto::QVLocalNpc& npc);
  // Null before a window has woken and after the registered one is destroyed.
  static QVInstancePrepareWindow* GetInstance() { return m_self; }
  void Show(const LocalDataProto::QVLocalVXAreaInfo& area);
  void Show(const LocalDataProto::QVLocalNpc& npc);

  void ReceiveSweep();
  void GotoPage(std::int32_t page);
  void PageOnCenter(engine::GameObject* centered);
  void LeftTurnListen();
  void RightTurnListn();
  void SweepbtnListen();
  void sweepMoreListen();
  // Asks for n sweeps of the selected level. Checking stamina and remaining runs is up to the
  // caller; here just a second request during an open one is refused.
  void SetSweep(std::int32_t n);
  void ChallengeNpcListen();
  void BuyNpcChallengeTimes();
  void GotoRechargeWindow();
  void SetBuyNpcState();
  void CloseListen();
  // The sweep results window closed: the sweep buttons take taps again.
  void ResetSweepButtons();
  void DeclareReplies();
  void TakeSweepInfo(const protocol::WipeInfoSC& info);

  // The VIP allowances of the player's VIP level.
  static std::int32_t VipSweepAllowance();
  static std::int32_t VipBuyAllowance();
  // Sweeps possible now on a level (limit × (1 + bought) − made), or the
  // sweeps left capped at 10 for a level without a daily limit.
  static std::int32_t SweepsPossible(std::int32_t limit, std::int32_t bought, std::int32_t made, std::int32_t sweepsLeft);
  // Null if no entry in the row holds this level.
  QVPveEnemySlot* EntryOf(std::int32_t npcId) const;
  const std::vector<engine::Handle<engine::GameObject>>& Entries() const { return m_npcItemList; }

  engine::Handle<engine::GameObject> m_enemySlot;
  engine::Handle<uikit::UIGrid> m_npcItemNode;
  std::vector<engine::Handle<engine::GameObject>> m_npcItemList;
  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<uikit::UIGrid> m_enemyNode;
  engine::Handle<uikit::UIGrid> m_dropNode;
  engine::Handle<uikit::UIGrid> m_emptyItemNode;
  engine::Handle<uikit::UIGrid> m_emptyPetNode;
  engine::Handle<engine::GameObject> m_emptyPetItem;
  std::vector<engine::Handle<engine::GameObject>> m_enemySlotList;
  std::vector<engine::Handle<engine::GameObject>> m_dropItemList;
  engine::Handle<uikit::UILabel> m_expendApLabel;
  engine::Handle<uikit::UILabel> m_getGoldLabel;
  engine::Handle<uikit::UILabel> m_getExpLabel;
  engine::Handle<uikit::UILabel> m_sweepNumLabel;
  engine::Handle<engine::GameObject> m_leftTurnBtn;
  engine::Handle<engine::GameObject> m_rightTurnBtn;
  // Sweeps left today under the VIP allowance, shared by all levels; m_sweepMoreNum holds the runs
  // left on the selected level alone.
  std::int32_t m_sweepNum = 0;
  std::int32_t m_vipUseNum = 0;
  std::int32_t m_currPageIndex = 0;
  engine::Handle<uikit::UIPanel> m_scrollView;
  std::int32_t m_activePageCount = 0;
  // Id of the selected level, 0 until one is selected. OnEnable uses the 0 to skip refreshing.
  std::int32_t m_challengeNpcId = 0;
  std::optional<LocalDataProto::QVLocalNpc> m_challengelocalNpc;
  engine::Handle<engine::GameObject> m_challengeNpcBtn;
  engine::Handle<engine::GameObject> m_sweepBtn;
  engine::Handle<engine::GameObject> m_sweepMoreBtn;
  engine::Handle<uikit::UILabel> m_sweepMoreLabel;
  // Runs left on the selected level, or for a level without a daily limit the sweeps left, at most
  // 10.
  std::int32_t m_sweepMoreNum = 0;
  // Stamina for one run of the selected level; several sweeps multiply it.
  std::int32_t m_needApNum = 0;
  std::vector<engine::Handle<engine::GameObject>> m_sweepRewardList;
  std::vector<engine::Handle<engine::GameObject>> m_sweepResultList;
  std::vector<engine::Handle<engine::GameObject>> m_sweepResultList_;
  std::optional<protocol::StartWipeSC> m_startWipe;
  LocalDataProto::QVLocalVXAreaInfo m_areaInfo;
  std::optional<LocalDataProto::QVLocalNpc> m_assignNpcInfo;
  std::int32_t m_lastAccountLv = 0;
  // True until the first sweep-info reply has made the opening selection.
  bool isclickNpc = true;
  std::int32_t m_sweepTimes = 0;
  engine::Handle<uikit::UISprite> m_npcPortrait;
  // Purchases still allowed for the selected level: the VIP allowance minus buyedNpcTimes.
  std::int32_t m_remainNpcTimes = 0;
  std::int32_t buyedNpcTimes = 0;
  CreateType m_createType = E_FIRST_NPC;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class QVPveEnemySlot;
  static QVInstancePrepareWindow* Open();
  void FillEntries();
  void DelayReposition();
  void SelectLevel(QVPveEnemySlot& entry);
  void SetButtonText(engine::GameObject* button, const std::string& key);
  void RefreshSweepsLeft();
  // Daily runs of the selected level before purchases. It is 0 with no selection, which makes the
  // challenge button and SetBuyNpcState do nothing.
  std::int32_t DailyLimit() const { return m_challengelocalNpc ? m_challengelocalNpc->m_ChallengeTimesPerDay : 0; }

  // The level and run count of the sweep asked for and not answered yet.
  std::optional<std::pair<std::int32_t, std::int32_t>> m_pendingSweep;
  std::optional<std::pair<std::int32_t, std::int32_t>> m_answeredSweep;  // the sweep of the answer in hand
  QVReplyTable m_replies{"QVInstancePrepareWindow"};
  // True from sending a purchase until its answer, so a second confirmation sends no second
  // request.
  bool m_buying = false;
  static QVInstancePrepareWindow* m_self;
};
