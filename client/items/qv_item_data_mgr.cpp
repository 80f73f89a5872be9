#include "client/items/qv_item_data_mgr.h"

#include <algorithm>

#include "client/config/creature_lookup.h"
#include "client/config/qv_config_load.h"
#include "client/config/qv_config_load_error.h"
#include "client/config/qv_localization.h"
#include "client/net/qv_platform_data_mgr.h"
#include "platform/engine/log.h"

QVItemDataMgr* QVItemDataMgr::SharedInstance() {
  static QVItemDataMgr* self = new QVItemDataMgr();
  return self;
}

void QVItemDataMgr::InstallLoader() {
  constexpr int kItemLoadStep = 2;
  QVConfigLoad::SetLoader(kItemLoadStep, [] { SharedInstance()->LoadLocalItemsData(); });
}

void QVItemDataMgr::LoadLocalItemsData() {
  const std::string bytes = qv_config_load_detail::ReadTableBytes(kItemFile);
  auto fresh = std::make_shared<LocalDataProto::QVLocalItemList>();
  std::string error;
  if (!LocalDataProto::Decode(bytes, *fresh, &error, kItemFile)) qv_config_load_detail::FailDecode(kItemFile, error);
  QVPlatformDataMgr* platform = QVPlatformDataMgr::SharedInstance();
  if (platform && platform->IsMultiLang()) {
    for (auto& row : fresh->m_itemList) {
      row.m_name = QVLocalization::GetLangText(row.m_name);
      row.m_desc = QVLocalization::GetLangText(row.m_desc);
    }
  }
  SetLocalItemData(std::move(fresh));
}

void QVItemDataMgr::SetLocalItemData(std::shared_ptr<LocalDataProto::QVLocalItemList> table) {
  m_localRoot = std::move(table);
  // Readers of the config load's tables see the same rows.
  QVConfigTables::Instance().items = m_localRoot;
}

void QVItemDataMgr::ChangeNameToFake() {
  if (!m_localRoot || m_localRoot->m_itemList.empty()) {
    try {
      LoadLocalItemsData();
    } catch (const QVConfigLoadError& e) {
      engine::Debug::LogError(std::string("fake names: the item table did not load: ") + e.what());
      return;
    }
  }
  for (auto& row : m_localRoot->m_itemList) {
    if (!row.m_nameFake.empty()) row.m_name = row.m_nameFake;
    if (!row.m_descFake.empty()) row.m_desc = row.m_descFake;
    if (row.m_iconNameFake != 0) row.m_iconName = row.m_iconNameFake;
  }
}

void QVItemDataMgr::SetPbItemList(std::vector<protocol::ItemMsg> items) {
  m_pbItemList.clear();
  for (protocol::ItemMsg& item : items) m_pbItemList.push_back(std::make_shared<protocol::ItemMsg>(std::move(item)));
}

bool QVItemDataMgr::IsKeptOutOfBackpack(std::int32_t itemId) {
  switch (itemId) {
    case 100000001: case 100000002: case 100000004: case 100000005: case 100000008: case 100000009:
    case 100000011: case 100000015: case 110000005: case 110000006: case 110000007: case 110000008:
    case 110000012: case 110000013:
      return true;
    default:
      return false;
  }
}

QVItemDataMgr::Entry* QVItemDataMgr::Find(const protocol::ItemMsg& item) {
  auto it = std::find_if(m_pbItemList.begin(), m_pbItemList.end(), [&](const Entry& e) {
    return e && (item.id > 0 ? e->id == item.id : e->itemId == item.itemId && e->id == 0);
  });
  return it == m_pbItemList.end() ? nullptr : &*it;
}

void QVItemDataMgr::UpdatePbItemList(const std::vector<protocol::ItemMsg>& items) {
  for (const protocol::ItemMsg& item : items) {
    if (IsKeptOutOfBackpack(item.itemId)) continue;
    const LocalDataProto::QVLocalItemInfo* info = GetLocalItemInfo(item.itemId);
    if (info && info->m_type == kSkippedItemType) continue;
    Entry* held = Find(item);
    if (!held) {
      if (item.itemCount >= 1) AddPbItem(item);
      continue;
    }
    protocol::ItemMsg& record = **held;
    if (item.id != 0) {
      // A unique item: the held record keeps its identity (screens hold it) and takes the new state.
      record.itemId = item.itemId;
      record.itemCount = item.itemCount;
      record.stone = item.stone;
      record.ps = item.ps;
    } else {
      record.itemCount += item.itemCount;
    }
    if (record.itemCount < 1) RemovePbItem(record);
  }
}

void QVItemDataMgr::ReplacePbItemList(const std::vector<protocol::ItemMsg>& items) {
  ClearPbItemList();
  UpdatePbItemList(items);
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

const LocalDataProto::QVLocalItemDrop* QVItemDataMgr::GetDropInfo(std::int32_t dropId) {
  const auto& items = QVConfigTables::Instance().items;
  return items ? ConfigLookup::FindFirst(items->m_dropList, [&](const auto& d) { return d.m_dropId == dropId; })
               : nullptr;
}

std::int32_t QVItemDataMgr::GetFirstItemIdOfType(std::int32_t itemType) {
  const auto& items = QVConfigTables::Instance().items;
  const auto* row =
      items ? ConfigLookup::FindFirst(items->m_itemList, [&](const auto& r) { return r.m_type == itemType; }) : nullptr;
  return row ? row->m_id : 0;
}

std::string QVItemDataMgr::GetItemNameByQuality(std::string_view name, std::int32_t quality) {
  static constexpr const char* kColours[] = {"ffffff", "50ff48", "41d7fe", "fc57fa", "ffc954", "ff4040"};
  if (quality < 1 || quality > 6) return std::string(name);
  return "[" + std::string(kColours[quality - 1]) + "]" + std::string(name) + "[-]";
}

std::string QVItemDataMgr::GetItemNameByQuality(std::int32_t itemId) {
  const LocalDataProto::QVLocalItemInfo* info = GetLocalItemInfo(itemId);
  return info ? GetItemNameByQuality(info->m_name, info->m_qulity) : std::string();
}
