#pragma once
// The creature stones window: the creature's grooves (groove 0 takes a super
// stone, the others normal stones), the six stat totals its stones give and
// the super stone's conditions and abilities; a groove tap opens the stone
// picker. The window handles the stone replies for its tabs. The server
// decides; the screen shows. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/creatures/qv_ui_character_slot.h"
#include "client/ui/qv_reply_table.h"
#include "client/ui/qv_ui_item_slot.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

class QVPetStonePropertyPanel;
class QVPetStoneAddItemPanel;

// A stone shown in a groove; a tap opens the picker for that groove.
class QVPetStoneGrooveItemSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVPetStoneGrooveItemSlot)
  engine::Handle<uikit::UISprite> m_qualityBg;
  engine::Handle<uikit::UILabel> m_strengthenLabel;
  engine::Handle<QVPetStonePropertyPanel> m_propertyPanel;
  bool m_isSuperPStone = false;

  using QVUIItemBaseSlot::Create;
  void Create(int32_t itemId, bool isSuper, int32_t lv);
  void ClickHandler() override;

 protected:
  void FindWidgets() override;
};

class QVPetStonePropertyItem : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPetStonePropertyItem)
  engine::Handle<uikit::UISprite> m_icon;
  engine::Handle<uikit::UILabel> m_nameLabel, m_numLabel;

  void Show(int32_t type, int32_t num);
  void SetPropertyLabel(float num);

 protected:
  void Awake() override;
};

// One picker entry: a stone of the backpack and whether it is marked.
struct PStoneItemInfo {
  std::shared_ptr<protocol::ItemMsg> m_itemMsg;
  bool m_isCheck = false;
};

// A list cell of a stone list: the stone, its mark and its level (none at 0).
class QVPetStoneListSlot : public QVUIItemBaseSlot {
 public:
  engine::Handle<engine::GameObject> m_checkBg;
  engine::Handle<uikit::UILabel> m_strengthenLvLabel;
  size_t m_currItemInfo = 0;

 protected:
  void FindWidgets() override;
  void ShowEntry(const std::vector<PStoneItemInfo>& list, size_t entry);
};

class QVPetStoneAddItemSlot : public QVPetStoneListSlot {
 public:
  ENGINE_CLONEABLE(QVPetStoneAddItemSlot)
  QVPetStoneAddItemPanel* m_addItemPanel = nullptr;

  void CreateSlot(QVPetStoneAddItemPanel* panel, size_t entry);
  void ClickHandler() override;
};

class QVPetStoneAddItemPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPetStoneAddItemPanel)
  engine::Handle<engine::GameObject> m_closeBtn, m_confirmBtn, m_expendItemSlot, m_sortPanel, m_sortbtn, m_sortNode,
      m_closeSortBtn;
  // The recycling grid list of the stones; none until there are stones.
  engine::Handle<engine::GameObject> m_endlessView;
  std::vector<engine::Handle<engine::GameObject>> m_sortBtnList;
  std::vector<PStoneItemInfo> m_pStoneItemInfoList;
  int m_currCheckInfo = -1;
  int64_t m_currCardSerdId = 0;
  int32_t m_stoneIndex = 0;
  int32_t m_oldPowerValue = 0;
  // The stone of the last request, as it was when sent.
  protocol::ItemMsg m_sentItem;

  void Show(int64_t cardSerId, int32_t index, bool isSuper);
  void CloseBtnListen();
  void ConfirmBtnListen();
  // The sort menu: open, close, and one of its keys.
  void SortBtnListen();
  void CloseSortBtnListen();
  void SortBtnListListen(engine::GameObject* button);
  void ClickSlotCheck(size_t entry);
  void SortByStrengthenLvList();
  void SortPStoneItemInfoList(int32_t mainType);
  // The cells shown, in order.
  std::vector<QVPetStoneAddItemSlot*> Cells() const;

 protected:
  void Awake() override;

 private:
  void Refresh();
  bool m_waiting = false;
  friend class QVPetStonePanel;
};

class QVPetStonePropertyPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPetStonePropertyPanel)
  static constexpr int CST_PROPERTY_COUNT = 6;

  std::vector<engine::Handle<engine::GameObject>> m_pStoneGrooveList;
  engine::Handle<engine::GameObject> m_pStoneGrooveItem, m_pStonePropertyItem, m_superPStoneConditionEffect;
  engine::Handle<QVPetStoneAddItemPanel> m_petStoneAddItemPanel;
  engine::Handle<uikit::UIGrid> m_pStonePropertyNode, m_conditionEffectItemNode;
  engine::Handle<uikit::UILabel> m_superPStoneConditionLabel;
  engine::Handle<engine::GameObject> m_questBtn, m_ruleShow, m_ruleShowCloseBtn;
  std::vector<engine::Handle<QVPetStonePropertyItem>> m_propertyItemList;
  std::shared_ptr<QVUICharacterBaseItem> m_characterBaseItem;

  // Shows the creature's grooves, stat totals and abilities, in place of any creature shown before.
  void Show(std::shared_ptr<QVUICharacterBaseItem> item);
  void PStoneGrooveClick(engine::GameObject* groove);
  // The rules panel: shown and hidden.
  void QuestBtnListen();
  void OnClickQuestCloseBtn();
  void InSetPStone(const protocol::SetPStoneCS& reply);
  void SetCardPStoneGroove(const protocol::Card& card);
  void LoadPropertyItem();
  void SetCardPStoneProperty(const protocol::Card& card);
  std::vector<const LocalDataProto::QVLocalSuperPetStoneAbility*> ActiveSuperPStoneAbilityList(const protocol::Card& card);
  static void AddSuperPStoneProperty(std::array<float, 6>& percent, std::array<float, 6>& flat,
                                     const LocalDataProto::QVLocalSuperPetStoneAbility& ability);
  bool IsActiveSuperPStoneCondition(const protocol::Card& card, const LocalDataProto::QVLocalSuperPetStoneCondition& c) const;
  static std::string SetSuperPStoneConditionLabel(const LocalDataProto::QVLocalSuperPetStoneCondition& c, bool active);
  void SetSuperPStoneConditionEffect(const protocol::Card& card,
                                     const std::vector<const LocalDataProto::QVLocalSuperPetStoneAbility*>& abilities);
  // The ability lines shown.
  std::vector<std::string> EffectLines() const;

 protected:
  void Awake() override;

 private:
  void PlaceStone(engine::GameObject* groove, int32_t itemId, int32_t index, int32_t lv);
  void ClearShown();
  static void ClearGroove(engine::GameObject* groove);
  std::vector<engine::Handle<engine::GameObject>> m_effectLines;
};

class QVPetStoneSmeltPanel;

// A list cell of the smelting tab; a tap places or takes out its stone.
class QVPetStoneSmeltExpendSlot : public QVPetStoneListSlot {
 public:
  ENGINE_CLONEABLE(QVPetStoneSmeltExpendSlot)
  QVPetStoneSmeltPanel* m_smeltPanel = nullptr;

  void CreateSlot(QVPetStoneSmeltPanel* panel, size_t entry);
  void ClickHandler() override;
};

// A stone in a smelting place; a tap takes it out.
class QVPetStoneSmeltItemSlot : public QVUIItemBaseSlot {
 public:
  ENGINE_CLONEABLE(QVPetStoneSmeltItemSlot)
  engine::Handle<uikit::UISprite> m_qualityBg;
  QVPetStoneSmeltPanel* m_smeltPanel = nullptr;
  protocol::ItemMsg m_currItemMsg;

  void CreateItem(QVPetStoneSmeltPanel* panel, const protocol::ItemMsg& item);
  void ClickHandler() override;

 protected:
  void FindWidgets() override;
};

// The smelting tab: every place filled with a normal stone, then one request.
class QVPetStoneSmeltPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPetStoneSmeltPanel)
  engine::Handle<engine::GameObject> m_expendItemSlot, m_smeltItemSlot, m_smeltBtn, m_costItemSlot, m_sortbtn,
      m_closeSortBtn, m_sortNode, m_questBtn, m_ruleShow, m_ruleShowCloseBtn;
  engine::Handle<uikit::UIGrid> m_costItemNode;
  engine::Handle<engine::GameObject> m_endlessView;
  std::vector<engine::Handle<engine::GameObject>> m_smeltItemNodeList, m_sortBtnList;
  std::vector<PStoneItemInfo> m_pStoneItemInfoList;

  void LoadPStone();
  void SmeltSucc();
  bool IsFullSmeltSlot() const;
  void AddSmeltItemSlot(size_t entry, bool add);
  void RemoveLeftSlot(const QVPetStoneSmeltItemSlot& placed);
  void ClickEntry(size_t entry);
  void OnSmelt();
  // Stones of the category first, each group lowest quality first.
  void SortPStoneItemInfoList(int32_t mainType);
  static void SortBgQuality(std::vector<PStoneItemInfo>& list);
  std::vector<QVPetStoneSmeltExpendSlot*> Cells() const;

 protected:
  void Awake() override;

 private:
  void LoadCostItem();
  void ClearSmeltItemList();
  void SetPStoneItemInfoList();
  void Refresh();
  // The stones the backpack held when a smelting went out; what it lacked
  // afterwards is what the smelting made.
  std::vector<int64_t> m_stonesBeforeSmelt;
};

class QVPetStoneStrengthenPanel;

// A list cell of the strengthening tab; a tap selects its stone.
class QVPetStoneStrengthenSlot : public QVPetStoneListSlot {
 public:
  ENGINE_CLONEABLE(QVPetStoneStrengthenSlot)
  QVPetStoneStrengthenPanel* m_strengthenPanel = nullptr;

  void CreateSlot(QVPetStoneStrengthenPanel* panel, size_t entry);
  void ClickHandler() override;
};

// The strengthening tab: the backpack's super stones, highest level first;
// the chosen one's step (before and after, cost, abilities with their gain)
// or its maximum level.
class QVPetStoneStrengthenPanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPetStoneStrengthenPanel)
  engine::Handle<engine::GameObject> m_superStoneItemSlot, m_costItemSlot, m_maxStrengthenState, m_canStrengthenState,
      m_superPStoneConditionEffect, m_strengthenBtn, m_questBtn, m_ruleShow, m_ruleShowCloseBtn;
  engine::Handle<QVPetStoneGrooveItemSlot> m_beforeStrengthenSlot, m_afterStrengthenSlot, m_maxStrengthenSlot;
  engine::Handle<uikit::UIGrid> m_costItemNode, m_conditionEffectItemNode;
  engine::Handle<engine::GameObject> m_endlessView;
  std::vector<PStoneItemInfo> m_pStoneItemInfoList;
  int m_currPStoneItemInfo = -1;

  void LoadPStone();
  void StrengthenSucc();
  void CheckClickHandle(size_t entry);
  void OnStrengthen();
  std::vector<QVPetStoneStrengthenSlot*> Cells() const;
  // The ability lines shown.
  std::vector<std::string> EffectLines() const;
  // The gain text's number: the rise in whole percent, halves away from zero.
  static int32_t PercentGain(float present, float next);

 protected:
  void Awake() override;

 private:
  void SetPStoneItemInfoList();
  void CheckFirstSlot();
  void SetLeftSlot(const PStoneItemInfo& info, bool isMax);
  void SetExpendItem(const PStoneItemInfo& info);
  void SetSuperPStoneConditionEffect(const PStoneItemInfo& info, bool isMax);
  void Refresh();
  std::vector<engine::Handle<engine::GameObject>> m_effectLines;
  bool m_waiting = false;
  friend class QVPetStonePanel;
};

class QVPetStonePanel : public engine::Component {
 public:
  ENGINE_CLONEABLE(QVPetStonePanel)
  static constexpr const char* kAsset = "UIWindows/PetStonePanel";

  engine::Handle<engine::GameObject> m_closeBtn, m_propertyBtn, m_smeltBtn, m_strengthenBtn;
  engine::Handle<QVPetStonePropertyPanel> m_propertyPanel;
  engine::Handle<QVPetStoneSmeltPanel> m_smeltPanel;
  engine::Handle<QVPetStoneStrengthenPanel> m_strengthenPanel;
  std::shared_ptr<QVUICharacterBaseItem> m_currBaseItem;
  protocol::SetPStoneCS m_currSetPStoneSC;

  // An instance under `parent` showing the creature; null (logged) without the asset.
  static QVPetStonePanel* Open(engine::GameObject* parent, std::shared_ptr<QVUICharacterBaseItem> item);
  void Show(std::shared_ptr<QVUICharacterBaseItem> item);
  void AddPowerWindow(int32_t oldPowerValue);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  QVReplyTable m_replies{"QVPetStonePanel"};
  void InSetPStone();
  void SmeltSucc();
  void StrengthenSucc();
  void ShowTab(engine::GameObject* tab);
};
