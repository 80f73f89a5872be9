/*
 * Declares the view side of the crystal mine. QVDefendCrystalPanel is the root component, reached
 * through one static pointer, and it holds the row objects and the exploitation panel by
 * shared_ptr. Rows and the exploitation panel are plain classes built over objects of the screen,
 * while list entries, the loot list and the reward windows are engine components. Mine events
 * enter through CrystalEventProc, which the screen and the exploitation panel each have. Countdown
 * methods address a mine by its row index, so the order of the row list ties the data to the
 * labels.
 */
#pragma once
// The crystal mine's screens: the main screen "QVDefendCrystal" (window 179)
// with one row per mine and its countdowns, the bottom bar (loots left, team
// power, loot list and team buttons), the exploitation panel with its gain
// items and defenders, the loot list, and the two reward windows. All data
// comes from QVDefendCrystalMgr; the screens change only on its events.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/pve/qv_defend_crystal_mgr.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

// Declared ahead because a row points back to the screen, while the screen's own definition at the
// end needs the complete row and panel types.
class QVDefendCrystalPanel;

// One mine's row, built over a child of "Window1/Top".
class QVDCExploitItem {
 public:
  QVDCExploitItem(engine::GameObject* row, QVDefendCrystalPanel* screen);
  void Init(QVDefendCrystalMgr::MinePtr mine);
  QVDefendCrystalMgr::MinePtr GetMineData() const { return m_curMine; }

  // Leads to the exploitation panel, where the gain item and the defenders are chosen. The start
  // request 9604 goes out when that panel's confirm button is tapped.
  void StartExploit();
  // The stop button: asks the reward so far, or asks first within the first hour.
  void StopExploitBtn();
  void StopExploit();   // without collecting
  void StopExploit2();  // collecting
  void GetReward();
  void RefreshMine();

  engine::Handle<engine::GameObject> m_row;
  engine::Handle<uikit::UILabel> m_topTips;
  engine::Handle<uikit::UILabel> m_remindRefreshLb;
  engine::Handle<engine::GameObject> m_consumeGroup;
  // The price of the next mineral refresh. It changes after each paid one: with 40 shown, the
  // refresh takes 40 crystals and the label then reads 60.
  engine::Handle<uikit::UILabel> m_consumeLb;
  engine::Handle<uikit::UILabel> m_lockDescLb;
  engine::Handle<engine::GameObject> m_refreshBtn;
  engine::Handle<engine::GameObject> m_startBtn;
  engine::Handle<engine::GameObject> m_stopBtn;
  engine::Handle<engine::GameObject> m_getRewardBtn;
  engine::Handle<engine::GameObject> m_unLock;
  engine::Handle<engine::GameObject> m_lock;
  engine::Handle<engine::GameObject> m_gainItemPos;
  engine::Handle<uikit::UIGrid> m_rewardGrid;
  engine::Handle<uikit::UILabel> m_mineName;
  engine::Handle<uikit::UISprite> m_mineralIcon;
  QVDefendCrystalMgr::MinePtr m_curMine;
  engine::Handle<uikit::UITexture> m_mineBg;
  engine::Handle<engine::GameObject> m_petItem;
  engine::Handle<uikit::UIGrid> m_petGrid;
  std::vector<engine::Handle<engine::GameObject>> m_petObj;

 private:
  // Borrowed, not owned. Rows() hands out shared_ptrs to rows, so a copied one can outlive the
  // screen, and this pointer must not be used after that.
  QVDefendCrystalPanel* m_screen = nullptr;
};

// A creature entry of the exploitation panel.
class QVUIDCPetItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIDCPetItem)
  static constexpr const char* kAsset = "DefendCrystal/QVDefendPetItem";
  // The state decides what a tap does. A tap on a Defending entry chooses nothing, and neither
  // does a tap on another entry once three defenders are chosen.
  enum curStateType : int32_t { Normal = 0, Defending = 1, InTeam = 2, Select = 3 };

  static engine::GameObject* Create(const protocol::Card& card, int32_t index, engine::GameObject* parent);
  void Init(const protocol::Card& card);
  curStateType ItemType() const { return m_Type; }
  // Stores the state and nothing else. The markers m_defendingObj and m_selectObj are left as they
  // are, so a caller that changes the state has to update them too.
  void SetItemType(curStateType t) { m_Type = t; }
  void IsShowSelect(bool show);

  engine::Handle<engine::GameObject> m_defendingObj;
  engine::Handle<engine::GameObject> m_selectObj;
  // Held by value, so the entry keeps the card it was given even when the list it came from is
  // replaced.
  protocol::Card m_Card;
  curStateType m_Type = Normal;

 protected:
  void Awake() override;
};

// A gain item icon with its quality frame.
class QVUIMineItemSlot : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVUIMineItemSlot)
  static constexpr const char* kAsset = "DefendCrystal/UIMineItemSlot";
  void Init(int32_t gainItemId);

  engine::Handle<engine::GameObject> selectObj;
  engine::Handle<uikit::UISprite> m_bg;
  engine::Handle<uikit::UISprite> m_itemIcon;
  int32_t m_itemId = 0;

 protected:
  void Awake() override;
};

// The exploitation panel over "Window2".
class QVDCExploitPanel {
 public:
  explicit QVDCExploitPanel(engine::GameObject* window2);
  ~QVDCExploitPanel();
  void Init();
  void UpdateGainItemInfo();
  void OnSelectGainItem(engine::GameObject* item);
  void ShowAllDefendPet();
  void UpdateReadyDefendTeam();
  void CalcDefendPower();
  void OnClickPetItem(engine::GameObject* entry);
  void RemoveSelectItem(int64_t serialId);
  void RefreshItem();
  void OnConfirmExploit();
  void CrystalEventProc(MineEventType type);
  void CloseWindow();
  void Destroy();

  engine::Handle<uikit::UIGrid> m_gainItemGrid;
  engine::Handle<uikit::UILabel> m_gainItemName;
  engine::Handle<uikit::UILabel> m_gainItemQuality;
  engine::Handle<uikit::UILabel> m_gainItemDesc;
  engine::Handle<uikit::UILabel> m_remainRefreshLb;
  engine::Handle<uikit::UILabel> m_consumeLb;
  engine::Handle<engine::GameObject> m_refreshBtn;
  engine::Handle<uikit::UIGrid> m_myPetGrid;
  engine::Handle<uikit::UIGrid> m_teamGrid;
  engine::Handle<uikit::UILabel> m_defendPower;
  engine::Handle<engine::GameObject> m_confirmBtn;
  engine::Handle<engine::GameObject> m_mask;
  engine::Handle<engine::GameObject> m_trans;
  // Goes together with m_selectItemID. A refresh replaces the offer, after which this must point
  // at the grid's new first entry and no longer at the one tapped before.
  engine::Handle<engine::GameObject> m_lastSelectItem;
  QVDefendCrystalMgr::MinePtr m_curMine;
  // The chosen defenders in the order they were tapped, three at most. Releasing one closes the
  // gap and choosing it again puts it last: 91001, 91002, 91003 becomes 91001, 91003, 91002. The
  // start request keeps this order.
  std::vector<protocol::Card> m_curTeamCardList;
  engine::Handle<uikit::UILabel> m_rightTopDesc;
  // Zero until a gain item is selected. Opening the panel and refreshing the offer both select the
  // first item offered, and a tap on another entry moves the selection there.
  int32_t m_selectItemID = 0;
  int64_t m_confirmMineId = 0;  // the mine id bound to the confirm button

 private:
  bool m_listening = false;
};

// The loot list on "Window3".
class QVDCLootSelectPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDCLootSelectPanel)
  static constexpr const char* kEntryAsset = "DefendCrystal/QVDCLootPlayerItem";
  void Init();
  void RefreshLootPanel();
  void ClosePanel();

  engine::Handle<uikit::UIGrid> m_grid;
  engine::Handle<engine::GameObject> m_mask;
  engine::Handle<engine::GameObject> m_refreshBtn;
  engine::Handle<uikit::UILabel> m_remindTimeLb;

 protected:
  void Awake() override;

 private:
  engine::Routine HideBtnBoxCollider();
};

// One player of the loot list. An entry whose isSantch is set shows HasLootBtn in place of
// LootBtn. Starting a loot needs a mine team that names a creature the player still has, otherwise
// a message appears and no request is sent.
class QVDCLootTargetItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDCLootTargetItem)
  void Init(engine::GameObject* entry, const protocol::MineLuckPlayer& player);
  // Static because it works on the given creatures alone and needs no entry to exist.
  static int32_t CalcPlayerPetPower(const std::vector<protocol::Card>& pets);
  void StartLoot();

  engine::Handle<uikit::UISprite> m_headIcon;
  engine::Handle<uikit::UILabel> m_name;
  engine::Handle<uikit::UILabel> m_lv;
  engine::Handle<uikit::UILabel> m_power;
  engine::Handle<uikit::UIGrid> m_rewardGrid;
  engine::Handle<engine::GameObject> m_lootBtn;
  engine::Handle<engine::GameObject> m_hasLootBtn;
  // A copy, so the entry does not depend on the manager's list staying unchanged while the loot
  // list is open.
  protocol::MineLuckPlayer m_playerInfo;
};

// The reward so far of a running exploitation: confirm collects, cancel closes.
class QVStopExploitPopupWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVStopExploitPopupWindow)
  static constexpr const char* kAsset = "DefendCrystal/QVStopExploitPopupWindow";
  void Init();
  void OnConfirm();
  void OnCancel();

  engine::Handle<uikit::UILabel> m_desc;
  engine::Handle<uikit::UIGrid> m_rewardGrid;
  engine::Handle<engine::GameObject> m_confirmBtn;
  engine::Handle<engine::GameObject> m_cancelBtn;
  int64_t m_mineOnlyID = 0;

 protected:
  void Awake() override;

 private:
  bool m_sent = false;
};

// The total of a finished exploitation with its bonuses.
class QVDCMineRewardWindow : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDCMineRewardWindow)
  static constexpr const char* kAsset = "DefendCrystal/QVSuccessExploitWindow";
  void Init();
  void GetReward();
  void CloseWindow();

  engine::Handle<uikit::UILabel> m_successDfEarningLB;
  engine::Handle<uikit::UILabel> m_gainItemEarningLB;
  engine::Handle<uikit::UILabel> m_lootEarningLB;
  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<engine::GameObject> m_confirmBtn;
  engine::Handle<uikit::UILabel> m_desc;
  engine::Handle<uikit::UIGrid> m_rewardGrid;

 protected:
  void Awake() override;

 private:
  // Belongs to one window instance and starts false, so a newly opened window can send again. Two
  // quick presses on one window's confirm button still send a single collect request.
  bool m_sent = false;
};

class QVDefendCrystalPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVDefendCrystalPanel)
  static constexpr const char* kUIName = "QVDefendCrystal";

  // The mines arrive later, with the reply to 9601, so a caller that wants the rows has to wait
  // for it. A null result means there is no screen to use.
  static QVDefendCrystalPanel* Create();
  // Creates nothing, it just returns m_self, so callers must be ready for null while no screen is
  // open.
  static QVDefendCrystalPanel* GetInstance() { return m_self; }
  void CloseWindow();
  void CrystalEventProc(MineEventType type);
  void UpdateAllMineData();
  void UpdatePlayerData();
  void UpdateTeamFightNum();
  void UpdateCurPanelData();
  void UpdateExploitRemindTime();
  void UpdateMineRemindTime(int32_t index, const protocol::Mine& mine);
  // Writes the label of one row and drops the smaller remainder: 3725 reads as 1 h 2 min with its
  // 5 seconds cut, 3599 as 59 min, and 59 as 59 s.
  void CalcTime(int32_t index, int64_t seconds);
  void ShowStopExploitRewardPopup();
  void OpenTotalExploitRewardWindow();
  void AdjustTeamGroup();
  void SendChangeFormation(const std::string& team);
  void GetLootListMsg();
  void OpenLootPanel();

  // Returns the list itself and not a copy, so it follows later changes. Copy a row's shared_ptr
  // to keep that row across an update.
  const std::vector<std::shared_ptr<QVDCExploitItem>>& Rows() const { return m_mineExploitList; }
  // A borrowed pointer, null as long as m_exploitPanel is empty. Ownership stays with the screen.
  QVDCExploitPanel* ExploitPanel() const { return m_exploitPanel.get(); }
  QVDCLootSelectPanel* LootPanel() const { return m_lootPanel.Get(); }

  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<engine::GameObject> m_lootBtn;
  engine::Handle<engine::GameObject> m_adjustBtn;
  engine::Handle<uikit::UIGrid> m_myTeamGroup;
  engine::Handle<engine::GameObject> m_crystalGroup;
  engine::Handle<engine::GameObject> m_mainGroup;
  engine::Handle<engine::GameObject> m_lootSelectPanel;
  std::shared_ptr<QVDCExploitPanel> m_exploitPanel;
  engine::Handle<uikit::UILabel> m_grabRemainCount;
  engine::Handle<uikit::UILabel> m_teamFightCount;
  std::vector<std::shared_ptr<QVDCExploitItem>> m_mineExploitList;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Runs one row's countdown. After the first second it waits by the time left: 60 seconds above
  // 3600, 10 seconds from 3600 down to 71, and 1 second from 70 on. At the end it empties the
  // label and offers the reward button.
  engine::Routine UpdateMineTime(int32_t index, int64_t remaining);
  engine::Handle<QVDCLootSelectPanel> m_lootPanel;
  static QVDefendCrystalPanel* m_self;
};
