#pragma once
// The player's backpack: its entries in backpack order, shared so that a
// screen showing an entry sees its count change where it is spent, and the
// item tables' lookups the screens use. The server's backpack replies fill
// it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVItemDataMgr {
 public:
  using Entry = std::shared_ptr<protocol::ItemMsg>;

  // Ids the item table and the protocol give a meaning of their own.
  static constexpr std::int32_t kGoldItemId = 100000001;
  static constexpr std::int32_t kSkippedItemType = 39;
  static constexpr std::int32_t kMountTokenItemType = 15;

  static QVItemDataMgr* SharedInstance();

  static constexpr const char* kItemFile = "/Xml/RC2/items.pb";
  // Takes the item table's step of the config load.
  static void InstallLoader();
  // Reads the item table; in a multi-language build the names and
  // descriptions are text keys and become the language table's texts (a key
  // the table lacks stays as stored). Throws the config load's error.
  void LoadLocalItemsData();
  // Fake-model mode: each item's non-empty fake name and description and
  // non-zero fake icon replace the real ones (the table is read first when
  // it is not yet).
  void ChangeNameToFake();

  const std::vector<Entry>& GetPbItemList() const { return m_pbItemList; }
  void SetPbItemList(std::vector<protocol::ItemMsg> items);
  // Applies a list that changes holdings: resources the backpack keeps no
  // record of and items of type 39 are skipped; an entry is found by `id`
  // when it is above 0, else by `itemId`; a found unique item takes the new
  // record, a found stack adds the count, anything else is added as it came;
  // a record left below 1 leaves the backpack.
  void UpdatePbItemList(const std::vector<protocol::ItemMsg>& items);
  // The whole backpack as the server holds it: what was held is dropped
  // first, so the counts equal the list's.
  void ReplacePbItemList(const std::vector<protocol::ItemMsg>& items);
  void ClearPbItemList() { m_pbItemList.clear(); }
  void AddPbItem(const protocol::ItemMsg& item);
  // Removes that very entry (not another stack of the same item).
  void RemovePbItem(const protocol::ItemMsg& stack);
  // How many of the item all its entries hold together.
  std::int32_t GetPbItemCount(std::int32_t itemId) const;

  // Player resources the backpack keeps no record of (the player record
  // holds them).
  static bool IsKeptOutOfBackpack(std::int32_t itemId);
  // The item's config record, or nullptr.
  static const LocalDataProto::QVLocalItemInfo* GetLocalItemInfo(std::int32_t itemId);
  // The drop record of the item table with that id, or nullptr.
  static const LocalDataProto::QVLocalItemDrop* GetDropInfo(std::int32_t dropId);
  // The id of the first item record of that type, 0 when none.
  static std::int32_t GetFirstItemIdOfType(std::int32_t itemType);
  // The name in the colour of its quality; other qualities leave it as it is.
  static std::string GetItemNameByQuality(std::string_view name, std::int32_t quality);
  // The coloured name of an item id; empty for an unknown id.
  static std::string GetItemNameByQuality(std::int32_t itemId);

 private:
  Entry* Find(const protocol::ItemMsg& item);
  void SetLocalItemData(std::shared_ptr<LocalDataProto::QVLocalItemList> table);

  std::shared_ptr<LocalDataProto::QVLocalItemList> m_localRoot;

  std::vector<Entry> m_pbItemList;
};
