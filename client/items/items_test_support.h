#pragma once
// A small item table built in memory for the store's tests.

#include <memory>

#include "client/config/qv_config_load.h"
#include "client/items/qv_item_data_mgr.h"
#include "platform/events/messenger.h"

namespace items_test {

inline LocalDataProto::QVLocalItemInfo& AddItem(LocalDataProto::QVLocalItemList& t, int32_t id, int32_t type,
                                                const char* name, int32_t quality = 1) {
  auto& r = t.m_itemList.emplace_back();
  r.m_id = id;
  r.m_type = type;
  r.m_name = name;
  r.m_qulity = quality;
  return r;
}

inline protocol::ItemMsg Item(int32_t itemId, int32_t count, int64_t id = 0) {
  protocol::ItemMsg m;
  m.itemId = itemId;
  m.itemCount = count;
  m.id = id;
  return m;
}

// Installs the table and empties the store; undoes both at the end.
class StoreFixture {
 public:
  explicit StoreFixture(std::shared_ptr<LocalDataProto::QVLocalItemList> table) {
    QVConfigTables::Instance().items = std::move(table);
    QVItemDataMgr::SharedInstance()->ResetForTest();
  }
  ~StoreFixture() {
    QVConfigTables::Instance().items.reset();
    QVItemDataMgr::SharedInstance()->ResetForTest();
    events::Messenger::Reset();
  }
};

}  // namespace items_test
