#pragma once
// The star-up tab of the creature detail window: the materials the next
// star costs (owned against needed), the current and the next star row, the
// star-up request and, once the window passes on the accepted reply, the
// star-up effect and a redraw from the updated record. A creature has at
// most 7 stars, one of a mega species 13. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_ui_character_ability_change_item.h"
#include "client/creatures/screens/qv_ui_character_ability_panel.h"
#include "client/ui/qv_ui_item_slot.h"
#include "platform/engine/routine.h"

// A cost line's cell: the item and its owned and needed amounts.
class QVUIBreakMatSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVUIBreakMatSlot)
  static constexpr int32_t kGold = 100000001;
  static constexpr int32_t kCrystal = 100000002;

  engine::Handle<uikit::UILabel> m_nameLabel;
  int32_t m_needAmount = 0;

  void Init() override;
  void Deinit() override;
  void Create(std::shared_ptr<protocol::ItemMsg> item, int32_t need);
  // Asks every row of the window's team column to check its red dot again.
  static void SetlChooseCardItemRed();
  // A forged item of this cell's id: the cell shows its amounts again.
  void CompoundEqupmentSuccProc(int32_t itemId);
  // The amounts text of an item: owned against need, or a gold or crystal need against the purse.
  static std::string AmountText(int32_t itemId, int32_t owned, int32_t need);
};

class QVUICharacterBreakPanel : public QVCharacterTabPanel {
 public:
  ENGINE_CLONEABLE(QVUICharacterBreakPanel)
  static constexpr const char* kStarEffect = "Effects/UI/VX_Eff_UIEff_VxUI_StarIncrease";
  static constexpr int kStarCap = 7;
  static constexpr int kMegaStarCap = 13;

  QVCharacterWindow* m_characterWindow = nullptr;
  std::shared_ptr<QVUICharacterBaseItem> m_currCharacterSlotData;
  engine::Handle<engine::GameObject> m_matItemPrefab;
  engine::Handle<uikit::UIGrid> m_upgradeStarItemNode;
  std::vector<engine::Handle<QVUIBreakMatSlot>> m_matSlotList;
  engine::Handle<engine::GameObject> m_starItem;
  engine::Handle<uikit::UIGrid> m_currStarNode, m_nextStarNode;
  std::vector<engine::Handle<engine::GameObject>> m_starItemList;
  engine::Handle<uikit::UILabel> m_currNameLabel, m_nextNameLabel;
  engine::Handle<engine::GameObject> m_abilityNull, m_expendNull;
  engine::Handle<engine::GameObject> m_upgradeStarBtn, m_upgradeStarBtnRed, m_upgradeStarToggleRed;
  int32_t m_oldPowerValue = 0;
  // The shown creature's power, before and after a redraw.
  int32_t m_currCombatPower = 0;
  // The six stats now and at the next star.
  engine::Handle<uikit::UIGrid> m_abilityNode;
  std::vector<engine::Handle<QVUICharacterAbilityChangeItem>> m_attrItemList;
  // Rows of the stat gains per star, made by CreateAttrItems.
  engine::Handle<engine::GameObject> m_attrItem;
  engine::Handle<uikit::UIGrid> m_grid;
  std::vector<engine::Handle<QVUICharacterAbilityItem>> m_abilityItemList;

  void Show(const std::shared_ptr<QVUICharacterBaseItem>& item) override;
  void DeclareReplies(QVReplyTable& replies) override;
  void SetUpgradeStarRedPoint(const protocol::Card& card);
  void DoBreakEvent();
  void StarLvUp();
  void SetStarNum(int n, uikit::UIGrid* grid);
  void SetMegaStarNum(int n, uikit::UIGrid* grid);
  void ClearStarList();
  void ClearMatList();
  void ClearItemList();
  void ChangeAbilityData();
  void CreateAttrItems();

 protected:
  void Awake() override;

 private:
  void AddStars(int n, uikit::UIGrid* grid, bool mega);
  engine::Routine DelayToLvUp();
};
