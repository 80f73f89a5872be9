/*
 * Builds the cells that list what a growth step costs and declares two tab panels that keep such
 * cells. FillCostCells walks a cost list and passes its entries to FillCostCell, which clones a
 * prefab, looks up what the player owns and returns the finished cell for the caller's list. Both
 * panels take their creature through Show as a shared item, so the item stays alive while a panel
 * points to it. Cells, stat rows and widgets are kept as engine handles instead.
 */
#pragma once
// The evolution and quality-up tabs of the creature detail window. Each
// shows what its step needs and costs and the stats before and after, and
// sends its request; the server decides, and the window runs the success
// steps. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_ui_character_ability_change_item.h"
#include "client/creatures/growth/qv_ui_character_break_panel.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/engine/camera.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_widget.h"


// One cost cell under `node`: the backpack's first stack of the item (count
// 0 when none is owned) against the amount needed; null without the cell kind.
inline QVUIBreakMatSlot* FillCostCell(engine::GameObject* prefab, engine::GameObject* node, int32_t itemId,
                                      int32_t need) {
  if (!prefab || !node) return nullptr;
  engine::GameObject* go = engine::Instantiate(prefab, node);
  // The clone starts at the node's origin with unit scale, so offsets stored in the prefab don't
  // carry over; the activation below also makes an inactive template usable.
  go->transform().localPosition = engine::Vector3{};
  go->transform().localScale = engine::Vector3::one();
  go->SetActive(true);
  auto* cell = go->GetComponent<QVUIBreakMatSlot>();
  if (!cell) return nullptr;
  QVItemDataMgr::Entry owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(itemId);
  // The record is a copy of the backpack entry, so a later change to that entry doesn't reach this
  // cell; it has to be filled again to show new counts.
  auto record = owned ? std::make_shared<protocol::ItemMsg>(*owned) : std::make_shared<protocol::ItemMsg>();
  // With nothing owned the blank record still gets the item id, so a need of 5 reaches the cell as
  // 0 owned against 5.
  if (!owned) {
    record->itemId = itemId;
    record->itemCount = 0;
  }
  cell->Create(record, need);
  return cell;
}

// Costs of a step as cells.
template <class Entry>
void FillCostCells(const std::vector<Entry>& list, engine::GameObject* prefab, engine::GameObject* node,
                   std::vector<engine::Handle<QVUIBreakMatSlot>>& cells) {
  // Appends to `cells` without clearing it, so a refill has to drop the old cells first. Entries
  // whose cell could not be made are skipped, which means positions in `cells` may not match
  // positions in `list`.
  for (const Entry& e : list)
    if (QVUIBreakMatSlot* cell = FillCostCell(prefab, node, e.m_itemId, e.m_itemAmount)) cells.emplace_back(cell);
}

// Tab with two Show overloads and two private view modes, one for the model and one for the stats.
class QVUICharacterTransferPanel : public QVCharacterTabPanel {
 public:
  ENGINE_CLONEABLE(QVUICharacterTransferPanel)
  static constexpr int kTextureWidth = 425;
  static constexpr int kTextureHeight = 250;
  static constexpr int32_t kLowSpecies = 170100006;

  engine::Handle<QVCharacterWindow> m_characterWindow;
  std::shared_ptr<QVUICharacterBaseItem> m_currCharacterSlotData;
  engine::Handle<engine::GameObject> m_superiorAvatar, container;
  int32_t m_oldPowerValue = 0;
  std::vector<engine::Handle<QVUIBreakMatSlot>> m_evlutionExpendItemList;
  std::vector<engine::Handle<engine::GameObject>> m_characterSlotList;
  std::vector<engine::Handle<QVUICharacterAbilityChangeItem>> m_attrItemList;

  engine::Handle<engine::GameObject> m_nextAvatarRoot, m_avatarCollider, m_upgradeQualityBtn, m_confirmEvolutionBtn,
      m_previewBtn, m_evlutionAvatarPanel, m_evlutionPreviewPanel, m_abilityNull, m_matItemPrefab, m_expendItemNull,
      m_characterSlot, m_arrow01, m_arrow02, m_evolutionBtnRedPoint, m_evolutionToggleRedPoint;
  engine::Handle<uikit::UIGrid> m_changeAbilityNode, m_evolutionExpendItemNode, m_characterSlotNode;
  engine::Handle<uikit::UILabel> m_currPetNameLabel, m_nextPetNameLabel, m_evolutionNeddLvLabel, m_previewLabel;
  engine::Handle<uikit::UITexture> m_characterTextrue;
  engine::Handle<engine::Camera> m_camera;

  // Callers that know just the base tab type land here and get the plain mode; the quality-up mode
  // has to be asked for through the second overload.
  void Show(const std::shared_ptr<QVUICharacterBaseItem>& item) override { Show(item, false); }
  void Show(const std::shared_ptr<QVUICharacterBaseItem>& item, bool isUpgradeQuality);
  void CheckEvolutionRedPoint(const protocol::Card& card);
  void ChangeAbilityData();
  void EvolutionListen();
  void EvolutionPreviewListen();
  void DoUpgradeQualityEvent();
  void AvatarOnDrag(float dx, float dy);
  bool InModelView() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void EnterModelView();
  void EnterStatView();
  void BuildModel(int32_t nextId);
  void ShowConditions();
  void ShowLine();
};

// Counterpart of the panel above with a single Show and two level caps, 15 and 21, kept apart by
// name.
class QVUICharacterUpgradePanel : public QVCharacterTabPanel {
 public:
  ENGINE_CLONEABLE(QVUICharacterUpgradePanel)
  static constexpr int32_t kCap = 15;
  static constexpr int32_t kMegaCap = 21;

  std::shared_ptr<QVUICharacterBaseItem> m_characterSlotData;
  engine::Handle<QVCharacterWindow> m_characterWindow;
  int32_t m_oldPowerValue = 0;
  std::vector<engine::Handle<QVUIBreakMatSlot>> m_upgradeExpendItemList;
  std::vector<engine::Handle<QVUICharacterAbilityChangeItem>> m_attrItemList;

  engine::Handle<engine::GameObject> m_breakbtn, m_matItemPrefab, m_expendMaxState, m_abilityMaxState,
      m_updradeQualityBtnRed, m_upgradeQualityToggleRed;
  engine::Handle<uikit::UILabel> m_upgradeNeedLvLabel, m_beforeLabel, m_afterLabel;
  engine::Handle<uikit::UIGrid> m_breakExpendNode, m_abilityNode;

  void Show(const std::shared_ptr<QVUICharacterBaseItem>& item) override;
  void SetUpgradeQualityRedPoint(const protocol::Card& card);
  void ChangeAbilityData();
  void BreakListen();
  bool IsMega() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine DelayNode();
  bool m_shown = false;
};
