#pragma once
// The player's backpack: its entries in backpack order, shared so that a
// screen showing an entry sees its count change where it is spent, and the
// item tables' lookups the screens use. The login and shop flows fill it.
// Main thread only.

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

  static QVItemDataMgr* SharedInstance();

  const std::vector<Entry>& GetPbItemList() const { return m_pbItemList; }
  void SetPbItemList(std::vector<protocol::ItemMsg> items);
  void AddPbItem(const protocol::ItemMsg& item);
  // Removes that very entry (not another stack of the same item).
  void RemovePbItem(const protocol::ItemMsg& stack);
  // How many of the item all its entries hold together.
  std::int32_t GetPbItemCount(std::int32_t itemId) const;

  // The item's config record, or nullptr.
  static const LocalDataProto::QVLocalItemInfo* GetLocalItemInfo(std::int32_t itemId);
  // The name in the colour of its quality; other qualities leave it as it is.
  static std::string GetItemNameByQuality(std::string_view name, std::int32_t quality);

 private:
  std::vector<Entry> m_pbItemList;
};
