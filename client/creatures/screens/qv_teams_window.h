#pragma once
// The team editor (window 55): a sortable, filterable grid of the owned
// creatures beside the team rows of the heroes' teams panel. It saves the
// edited teams (1502) when closed or when a battle is started, and closes or
// starts only once the save is confirmed. Opened for one battle it shows only
// the team that battle uses and a start button. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/battle/qv_instance_item.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/qv_protocol.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "platform/uikit/ui_controls.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVUICharacterBaseSlot;
class QVUICharacterSortBtnList;
class QVUIHeroTeamsPanel;

class QVTeamsWindow : public QVUIWindow {
 public:
  ENGINE_CLONEABLE(QVTeamsWindow)
  static constexpr const char* kAsset = "UIWindows/TeamsWindow";
  static constexpr const char* kStorageSlotAsset = "Characters/UICharacterStorageSlot";

  static QVTeamsWindow* Create();
  static QVTeamsWindow* Create(std::optional<QVInstanceItem::Info> instance);
  // A chapter battle on the chapter's battle map (none: the default map); the
  // caller looks the chapter up.
  static QVTeamsWindow* Create(const protocol::Formation& formation, const std::vector<protocol::Card>& enemies,
                               const LocalDataProto::QVLocalChapterInfo* chapter, QVInstanceType type,
                               int64_t targetId);
  void StartWithInstance(const QVInstanceItem::Info& instance);

  static QVUICharacterBaseSlot* FindHeroById(int64_t serialId);
  static void UnMarkAllHero();
  void SortByQuality();
  void SortByLv();
  void SortByStar();
  void FilterByType(QVCharacterDataMgr::AttrType attrType);
  void CloseWindow();
  void StartBattleBtnEvent();
  void StartBattleReq();

  static QVTeamsWindow* m_self;

  engine::Handle<engine::GameObject> m_closeBtn;
  engine::Handle<uikit::UIGrid> m_heroesGrid;
  engine::Handle<uikit::UIToggle> m_pveTeamToggle, m_pvpTeamToggle, m_defenceTeamToggle;
  engine::Handle<engine::GameObject> m_pveTeamsPanel, m_pvpTeamsPanel, m_defenceTeamsPanel;
  engine::Handle<engine::GameObject> m_startBattleBtn;
  engine::Handle<uikit::UIGrid> m_slotBarGrid;
  engine::Handle<engine::GameObject> m_slotBarGO;
  engine::Handle<engine::GameObject> m_sortMethodBtn, m_sortBtnListParent;
  engine::Handle<uikit::UIToggle> m_typeAllToggle, m_typePhysicalToggle, m_typeMagicalToggle, m_typeDefenceToggle,
      m_typeSpecialToggle;
  engine::Handle<uikit::UIToggle> m_usePveFormationToggle;
  std::vector<engine::Handle<QVUICharacterBaseSlot>> m_characterSlotList;
  std::vector<engine::Handle<engine::GameObject>> m_slotsBarGoList;
  bool m_isClosed = false;
  bool m_isGoToBattle = false;
  std::optional<QVInstanceItem::Info> m_currSelectedInstance;
  engine::Handle<QVUICharacterSortBtnList> m_sorBtnListCS;
  engine::Handle<uikit::UIPanel> m_slotListPanelCS;
  engine::Vector3 m_slotListPanelPos;
  uikit::Vector2 m_slotListPanelClipOffset;
  uikit::ClipRegion m_slotListPanelClipRange;
  engine::Handle<QVUIHeroTeamsPanel> m_teamSlotPanel;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FillGrid();
  void AfterSort();
  void RenameSlots();
  void UsePveFormationOnToggle();
  bool TakeStart();
  void LaunchBattle();

  // A save or a battle start is out: further presses wait for its answer.
  bool m_saving = false;
  bool m_starting = false;
  QVReplyTable m_replies{"QVTeamsWindow"};
};
