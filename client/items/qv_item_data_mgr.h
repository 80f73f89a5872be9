#pragma once
// The player's items: the item catalogue of the items table, the backpack
// mirror (entries shared by reference, so a screen showing an entry sees its
// count change where it is spent) and the mirror of the server's chests,
// which also stand as items of type 1200. Lookups take the first match in
// list order. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/items/qv_item.h"
#include "client/core/qv_player_view.h"
#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVInstallRecord;

class QVItemDataMgr {
 public:
  using Entry = std::shared_ptr<protocol::ItemMsg>;
  using ItemInfo = LocalDataProto::QVLocalItemInfo;
  using Forging = LocalDataProto::QVLocalEquipmentForging;

  // Ids the item table and the protocol give a meaning of their own.
  static constexpr std::int32_t kGoldItemId = QVItem::ID::E_GOLD;
  static constexpr std::int32_t kSkippedItemType = QVItem::ItemType::E_RUNE;
  static constexpr std::int32_t kMountTokenItemType = QVItem::ItemType::E_REIN;
  static constexpr int CST_MAX_EQUIPMENT_IMPROVE_ABILITY = 12;

  // The forging state of an equipment item.
  enum CompoundEquiType : std::int32_t {
    E_GOLD_NOT_ENOUGH = 0,
    E_MATERIAL_NOT_ENOUGH = 1,
    E_ORE_NOT_ENOUGH = 2,
    E_COMPOUND_SUCCEED = 3,
    E_WHITE_EQUIPMENT = 4,
    E_NULL = 5,
  };

  // The player's gold or city ore for the forging checks, from the player
  // view; without a player record installed, 0 (logged each time).
  static std::int32_t PlayerAmount(QVCurrency kind);

  static QVItemDataMgr* SharedInstance();

  static constexpr const char* kItemFile = "/Xml/RC2/items.pb";
  // Takes the item table's step of the config load.
  static void InstallLoader(QVInstallRecord& record);
  // The config load's step: the catalogue.
  void LoadLocalItemsData();
  // Reads the item table; in a multi-language build the names and
  // descriptions are text keys and become the language table's texts (a key
  // the table lacks stays as stored). Throws the config load's error.
  void LoadLocalItemInfo();
  // Fake-model mode: each item's non-empty fake name and description and
  // non-zero fake icon replace the real ones (the table is read first when
  // it is not yet).
  void ChangeNameToFake();
  // The first item of the type in table order, 0 when none.
  static std::int32_t GetFirstItemIdOfType(std::int32_t itemType);
  // Gold covers `cost`; otherwise opens the gold purchase and answers false.
  static bool IsCostGoldEnough(std::int32_t cost);
  // Crystal covers `need`; otherwise offers the crystal shop in a confirm
  // dialog and answers false.
  static bool IsCrystalEnough(std::int32_t need);

  // ---- catalogue ----
  // The items table's records; empty lists before the table is loaded.
  static const std::vector<ItemInfo>& GetLocalItemList();
  // The record of the id: the catalogue's first, else a record standing for a
  // held server chest (type 1200, refreshed from the chest on every call);
  // nullptr and an error line otherwise.
  static const ItemInfo* GetLocalItemInfo(std::int32_t itemId);
  static std::vector<const ItemInfo*> GetLocalItemByType(std::int32_t type);
  // The record's name, or nullptr (logged) for an unknown id.
  static const std::string* GetItemName(std::int32_t itemId);
  static std::int32_t GetLocalItemIdByCardId(std::int32_t cardId);
  static std::int32_t GetCharacterPetId(std::int32_t itemId);
  static const LocalDataProto::QVLocalItemDrop* GetDropInfo(std::int32_t dropId);
  // One record (or nullptr for an item the catalogue lacks) per drop entry;
  // empty when the drop is missing or empty.
  static std::vector<const ItemInfo*> GetDropItemList(std::int32_t dropId);

  // ---- backpack ----
  const std::vector<Entry>& GetPbItemList() const { return m_pbItemList; }
  const std::vector<Entry>& GetBackpackList() const { return m_pbItemList; }
  void SetPbItemList(std::vector<protocol::ItemMsg> items);
  void ClearPbItemList() { m_pbItemList.clear(); }
  void AddPbItem(const protocol::ItemMsg& item);
  // Removes that very entry (not another stack of the same item).
  void RemovePbItem(const protocol::ItemMsg& stack);
  // Removes the first entry of the item id.
  void RemovePbItem(std::int32_t itemId);
  // How many of the item all its entries hold together.
  std::int32_t GetPbItemCount(std::int32_t itemId) const;
  Entry GetPbItemInfo(std::int32_t itemId) const;
  // By instance id; only ids above 0 are looked up.
  Entry GetPbItemInfoById(std::int64_t id) const;
  // By instance id when it is above 0, else by item id.
  bool CheckIfContainPbItem(const protocol::ItemMsg& item) const;
  bool CheckIfContainPbItem(std::int32_t itemId) const;
  // Merges one entry into the held one: a tracked item (id != 0) takes the
  // received record, a stack adds the received count; below 1 it leaves.
  void UpdatePbItem(const protocol::ItemMsg& item);
  // Applies a list of changes (7002, chapter rewards): ids that are player
  // counters and runes are not stored; a held entry merges, a new one is
  // added when its count is 1 or more. Broadcasts CST_BACKPACK_ITEMS_UPDATE
  // and CST_CHARACTER_UPDATE_RED_POINT when the list held anything but runes.
  void UpdatePbItemList(const std::vector<protocol::ItemMsg>& items);
  // The whole backpack as the server holds it (7001): what was held is
  // dropped first, so a second identical list changes no count.
  void ReplacePbItemList(const std::vector<protocol::ItemMsg>& items);
  // False for the fourteen player counters the backpack keeps no record of.
  static bool IsBackpackItem(std::int32_t itemId);
  static bool IsKeptOutOfBackpack(std::int32_t itemId) { return !IsBackpackItem(itemId); }
  bool IsBackPackHaveItem() const;
  // The count of the first entry of the item id, 0 when none.
  std::int32_t GetBackpackItemAmount(std::int32_t itemId) const;
  bool IsBackpackItemExist(std::int32_t itemId) const { return GetBackpackItemAmount(itemId) > 0; }
  static std::vector<Entry> GetItemMsgByType(std::int32_t type);

  // ---- chests ----
  bool CheckIfContainDynamicChest(const protocol::Chest2& chest) const;
  // New chests are added; a held one takes the received quality,
  // description, drops, icon and name. Chests never leave.
  void UpdateDynamicChestList(const protocol::ChestListSC& list);
  const protocol::Chest2* GetDynamicChestInfo(std::int32_t chestId) const;
  const std::vector<protocol::Chest2>& GetDynamicChestList() const { return m_dynamicChestList; }

  // Routes the replies only the store reads (chest list 7005, chapter
  // rewards 1211); the backpack replies are routed with the player record.
  static void InstallReplyRoutes();
  static void UninstallReplyRoutes();

  // ---- kinds (false for a missing record) ----
  static bool IsCurrency(std::int32_t itemId);
  static bool IsCurrency(const ItemInfo* info);
  static bool IsSpriteBall(std::int32_t itemId);
  static bool IsSpriteBall(const ItemInfo* info);
  static bool IsStudyBoxItem(std::int32_t itemId);
  static bool IsStudyBoxItem(const ItemInfo* info);
  static bool IsBattleExpendItem(std::int32_t itemId);
  static bool IsBattleExpendItem(const ItemInfo* info);
  static bool IsMaterialType(std::int32_t itemId);
  static bool IsMaterialType(const ItemInfo* info);
  static bool IsTakeType(std::int32_t itemId);
  static bool IsTakeType(const ItemInfo* info);
  static bool IsExpendItem(std::int32_t itemId);
  static bool IsExpendItem(const ItemInfo* info);
  static bool IsCard(std::int32_t itemId);
  static bool IsFruitItem(std::int32_t itemId);
  static bool IsFruitItem(const ItemInfo* info);
  static bool IsEffortValueItem(std::int32_t itemId);
  static bool IsEquipment(std::int32_t itemId);
  static bool IsEquipment(const ItemInfo* info);
  static bool IsMaterial(std::int32_t itemId);
  static bool IsMaterial(const ItemInfo* info);
  static bool IsPStoneItem(std::int32_t itemId);
  static bool IsPStoneItem(const ItemInfo* info);
  static bool IsSuperPStoneItem(std::int32_t itemId);
  static bool IsSuperPStoneItem(const ItemInfo* info);
  // Scans the catalogue itself: a server chest never counts.
  static bool IsTradeItem(std::int32_t itemId);
  static bool IsLightCrystal(std::int32_t itemId);
  static bool IsPlan(std::int32_t itemId);
  static bool IsPlan(const ItemInfo* info);
  // The backpack's tab of other items.
  static bool IsOtherItem(std::int32_t itemId);
  static bool IsOtherItem(const ItemInfo* info);
  static bool IsOthers(std::int32_t itemId);
  static bool IsOthers(const ItemInfo* info);
  static bool IsExtractOther(std::int32_t itemId);
  static bool IsRecoverAssignSkillItem(std::int32_t itemId);
  static bool CheckIfCanUse(std::int32_t type) { return type == 7 || type == 200 || type == 1200; }
  static bool IsForgingPlan(std::int32_t type) { return type == QVItem::ItemType::E_PLAN; }
  static bool IsEquipmentWeapon(std::int32_t part) { return part == QVItem::EquipmentPart::E_WEAPON; }
  static bool IsEquipmentHead(std::int32_t part) { return part == QVItem::EquipmentPart::E_HEAD; }
  static bool IsEquipmentTorso(std::int32_t part) { return part == QVItem::EquipmentPart::E_TORSO; }
  static bool IsEquipmentLeg(std::int32_t part) { return part == QVItem::EquipmentPart::E_LEG; }
  static bool IsEquipmentFoot(std::int32_t part) { return part == QVItem::EquipmentPart::E_FOOT; }
  static bool IsEquipmentJewelry(std::int32_t part) { return part == QVItem::EquipmentPart::E_JEWELRY; }

  // Backpack entries of one kind, in backpack order.
  static std::vector<Entry> GetBackpackLightCrystalList();
  static std::vector<Entry> GetTradeItemList();
  // The same entries with their catalogue rows, in backpack order; entries
  // without a row are left out (a trade item's absence is logged).
  static std::vector<std::pair<Entry, const ItemInfo*>> GetBackpackLightCrystalDict();
  static std::vector<std::pair<Entry, const ItemInfo*>> GetTradeItemDict();
  static std::vector<Entry> GetItemByEffortValueType();

  // ---- effort items ----
  // The effort table's effort item ids (its tiers' cost items and the
  // universal one); the effort table fills it when it loads.
  static std::vector<std::int32_t>& EffortCostItemIds();
  // One entry per catalogue item of type 1 among the effort items, in
  // catalogue order: the backpack's entry, or a fresh one of count 0; then
  // the last entry moved to the front.
  static std::vector<Entry> GetEffortValueItemMsg();
  // The catalogue rows of the same items, in catalogue order.
  static std::vector<const ItemInfo*> GetEffortValueLocalInfo();
  static std::int32_t GetBackEffortValueById(std::int32_t itemId);
  static Entry GetBackEffortValueItemMsgById(std::int32_t itemId);
  static std::vector<const ItemInfo*> GetExpPotionList() { return GetLocalItemByType(QVItem::ItemType::E_EXP_POTION); }
  // The catalogue rows of one item kind (the peak experience items, say).
  static std::vector<const ItemInfo*> GetExpPotionList_New(std::int32_t type) { return GetLocalItemByType(type); }

  // ---- quality and names ----
  // The name in the colour of its quality; other qualities leave it as it is.
  static std::string GetItemNameByQuality(std::string_view name, std::int32_t quality);
  // The coloured name of an item id; empty for an unknown id.
  static std::string GetItemNameByQuality(std::int32_t itemId);
  static std::string GetItemNameByQuality(const ItemInfo& info);
  static std::string GetQualityFrameSprite(std::int32_t quality);
  static std::string GetQualityFrameLightSprite(std::int32_t quality);
  static std::string GetQualitySpriteName(std::int32_t quality);

  // ---- improvement ----
  // Indexes taken from table data are checked: a quality or level past its
  // list, or an empty list, is logged and answered with 0 or nullptr.
  static std::int32_t GetEquipmentImproveCondId(std::int32_t quality);
  static const LocalDataProto::QVEquipmentImproveCond::LvInfo* GetEquipmentImproveCostInfo(std::int32_t quality,
                                                                                           std::int32_t lv);
  static std::int32_t GetEquipmentMaxImproveLv();
  static std::int32_t GetEquipmentMaxImproveLvByMaxBuildingLv();
  static std::int32_t GetEquipmentImproveLimitLv(std::int32_t quality);
  // base + lv × rate in single precision (lv below 1: the base); the int form
  // truncates toward zero.
  static std::int32_t GetEquipmentUpgradeValue(std::int32_t baseValue, std::int32_t lv, float upgradeRate);
  static float GetEquipmentUpgradeValue(float baseValue, std::int32_t lv, float upgradeRate);
  // One localised line per improvable ability with a positive rate: the gain
  // from lv-1 to lv (fractions as percentages); no trailing line break.
  static std::string GetEquipmentImproveString(std::int32_t lv, const LocalDataProto::QVLocalEquipmentInfo& info);
  // The ability lines of an equipment record at an improvement level, each
  // ability above 0 on its own line, with its gain when it has one.
  static std::string EquipmentPropertyText(const LocalDataProto::QVLocalEquipmentInfo& info, std::int32_t improveLv);

  // ---- forging ----
  static const std::vector<Forging>& GetEquipmentForgingList();
  // The first recipe of the equipment, or nullptr (logged).
  static const Forging* GetEquipmentForgingInfo(std::int32_t equipmentId);
  static std::int32_t GetForgingequipmentId(std::int32_t materialId);
  static bool IsForgingEquipment(std::int32_t equipmentId) { return GetEquipmentForgingInfo(equipmentId) != nullptr; }
  CompoundEquiType IsCompoundEquipment(std::int32_t equipmentId);
  bool DecideNextMaterialNum(std::int32_t materialId);
  static bool CheckIfCanBeForged(std::int32_t equipmentId) {
    return SharedInstance()->IsCompoundEquipment(equipmentId) == E_COMPOUND_SUCCEED;
  }
  // A new list of the recipe's materials the backpack lacks, each once.
  std::vector<std::int32_t> ShortMaterials(std::int32_t equipmentId) const;

  // ---- item lottery and pet stones ----
  static std::int32_t GetPlanFromItemLottery(std::int32_t id) { return IsPlan(id) ? id : 0; }
  static std::int32_t GetOtherFromItemLottery(std::int32_t id) { return IsExtractOther(id) ? id : 0; }
  static const LocalDataProto::QVLocalPetStoneInfo* GetLocalPetStoneInfo(std::int32_t itemId);
  static const LocalDataProto::QVLocalSuperPetStoneInfo* GetLocalSuperPetStoneInfo(std::int32_t itemId);
  static std::int32_t GetSuperStoneMaxUpgradeLv(std::int32_t itemId);
  // The stats of a normal stone (through its row's ability id), or none.
  static const LocalDataProto::QVLocalPetStoneAbility* GetLocalPetStoneAbility(std::int32_t itemId);
  static const LocalDataProto::QVLocalSuperPetStoneUpgrade* GetLocalSuperPetStoneUpgrade(std::int32_t itemId,
                                                                                        std::int32_t lv);
  // The abilities of the super stone's level, in table order; empty without the level.
  static std::vector<const LocalDataProto::QVLocalSuperPetStoneAbility*> GetSuperPetStoneAbilityList(
      std::int32_t itemId, std::int32_t lv);
  // Per ability of the level, its first condition row (abilities without one add none).
  static std::vector<const LocalDataProto::QVLocalSuperPetStoneCondition*> GetSuperPetStoneConditionList(
      std::int32_t itemId, std::int32_t lv);
  static const LocalDataProto::QVLocalSuperPetStoneCondition* GetSuperPetStoneCondition(std::int32_t conditionId);
  // The first smelting-cost row's items; empty without one.
  static std::vector<LocalDataProto::QVLocalPetStoneSmeltCost_SmeltCostInfo> GetPetStoneSmeltCostList();

  // Empties both mirrors and the compounding state (tests).
  void ResetForTest();

  bool isOneKeyCompound = false;
  std::vector<std::int32_t> m_oneKeyCompoundIdList;

 private:
  void SetLocalItemData(std::shared_ptr<LocalDataProto::QVLocalItemList> table);

  // The loaded item table; the config load's tables hold the same rows.
  std::shared_ptr<LocalDataProto::QVLocalItemList> m_localRoot;
  std::vector<Entry> m_pbItemList;
  std::vector<protocol::Chest2> m_dynamicChestList;
  // The records standing for server chests, by chest id; refreshed on each
  // lookup.
  mutable std::map<std::int32_t, std::unique_ptr<ItemInfo>> m_chestItemInfo;
};
