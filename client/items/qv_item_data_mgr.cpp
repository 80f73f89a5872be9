#include "client/items/qv_item_data_mgr.h"

#include <algorithm>

#include "client/config/creature_lookup.h"
#include "client/config/qv_config_load.h"

QVItemDataMgr* QVItemDataMgr::SharedInstance() {
  static QVItemDataMgr* self = new QVItemDataMgr();
  return self;
}

void QVItemDataMgr::SetPbItemList(std::vector<protocol::ItemMsg> items) {
  m_pbItemList.clear();
  for (protocol::ItemMsg& item : items) m_pbItemList.push_back(std::make_shared<protocol::ItemMsg>(std::move(item)));
}

void QVItemDataMgr::AddPbItem(const protocol::ItemMsg& item) {
  m_pbItemList.push_back(std::make_shared<protocol::ItemMsg>(item));
}

void QVItemDataMgr::RemovePbItem(const protocol::ItemMsg& stack) {
  std::erase_if(m_pbItemList, [&](const Entry& e) { return e.get() == &stack; });
}

std::int32_t QVItemDataMgr::GetPbItemCount(std::int32_t itemId) const {
  std::int32_t count = 0;
  for (const Entry& e : m_pbItemList)
    if (e && e->itemId == itemId) count += e->itemCount;
  return count;
}

const LocalDataProto::QVLocalItemInfo* QVItemDataMgr::GetLocalItemInfo(std::int32_t itemId) {
  const auto& items = QVConfigTables::Instance().items;
  return items ? ConfigLookup::FindFirst(items->m_itemList, [&](const auto& r) { return r.m_id == itemId; }) : nullptr;
}

std::string QVItemDataMgr::GetItemNameByQuality(std::string_view name, std::int32_t quality) {
  static constexpr const char* kColours[] = {"ffffff", "50ff48", "41d7fe", "fc57fa", "ffc954", "ff4040"};
  if (quality < 1 || quality > 6) return std::string(name);
  return "[" + std::string(kColours[quality - 1]) + "]" + std::string(name) + "[-]";
}
