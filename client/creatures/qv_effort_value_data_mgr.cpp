/*
 * Loads the effort value table, answers lookups on it and sends the requests that change a
 * creature's effort values. Loading and direct replacement both pass through SetTable, which also
 * derives the cost item list and hands a copy to the item manager. Lookups read through Table(),
 * so they work on an empty table when none is loaded. The senders only build a message and post
 * it, changing nothing held here.
 */
#include "client/creatures/qv_effort_value_data_mgr.h"

#include <algorithm>

#include "client/config/qv_config_load.h"
#include "client/config/qv_config_load_error.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "platform/engine/log.h"
#include "platform/uikit/localization.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

}  // namespace

void QVEffortValueDataMgr::LoadLocalData() {
  try {
    SetTable(QVConfigLoad::ReadRoot<LocalDataProto::QVLocalEffortValueInfo>(kFile));
  } catch (const QVConfigLoadError& e) {
    engine::Debug::LogError(std::string("QVEffortValueDataMgr: no effort value table: ") + e.what());
    // Clears any earlier table too, so a failed reload does not leave old tiers in use.
    SetTable(nullptr);
  }
}

void QVEffortValueDataMgr::SetTable(std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo> table) {
  // Must come first: the cost items are derived through Table(), which reads m_table. Reversed,
  // the list would describe the previous table.
  m_table = std::move(table);
  m_CostItemIdList = ConfigLookup::EffortTrainingCostItems(Table());
  QVItemDataMgr::EffortCostItemIds() = m_CostItemIdList;
}

const LocalDataProto::QVLocalEffortValueInfo& QVEffortValueDataMgr::Table() const {
  // Allocated once and never freed, so references to it stay valid until the process ends.
  static const auto* empty = new LocalDataProto::QVLocalEffortValueInfo();
  return m_table ? *m_table : *empty;
}

// The pointers refer into the current table, so do not keep them across a SetTable call.
std::vector<const QVEffortValueDataMgr::EffortValue*> QVEffortValueDataMgr::GetEffortValueInfoByType(
    int32_t type) const {
  return ConfigLookup::EffortTiersOfStat(Table(), type);
}

int32_t QVEffortValueDataMgr::GetEffortValueMaxPhase(int32_t type) const {
  return static_cast<int32_t>(GetEffortValueInfoByType(type).size());
}

const QVEffortValueDataMgr::EffortValue* QVEffortValueDataMgr::GetEffortValueIdByPhase(int32_t type,
                                                                                      int32_t value) const {
  // With caps of 100 and 200, a value of 100 gives the first tier, 101 the second and 201 null.
  return ConfigLookup::EffortTierForValue(Table(), type, value);
}

const QVEffortValueDataMgr::EffortValue* QVEffortValueDataMgr::GetEffortValueInfoById(int32_t baseStatId) const {
  return ConfigLookup::FindEffortTier(Table(), baseStatId);
}

int32_t QVEffortValueDataMgr::GetEffortValueTypeForCostItemId(int32_t itemId) const {
  return ConfigLookup::EffortStatTypeOfCostItem(Table(), itemId);
}

bool QVEffortValueDataMgr::IsContainsCostItemId(int32_t itemId) const {
  // Searches the derived list rather than the tiers; that list can hold an item even when the
  // table is empty.
  return std::find(m_CostItemIdList.begin(), m_CostItemIdList.end(), itemId) != m_CostItemIdList.end();
}

const LocalDataProto::QVEffortValueReset* QVEffortValueDataMgr::GetResetCondition() const {
  const auto& rows = Table().m_EffortValueResetInfo;
  return rows.empty() ? nullptr : &rows.front();
}

std::string QVEffortValueDataMgr::GetEffortValueTypeString(int32_t type) {
  // Types 1 to 6 have names; anything else shares the text of the empty key.
  if (type < 1 || type > 6) return uikit::Localization::Get("");
  return uikit::Localization::Get("PERSON_" + std::to_string(type));
}

std::string QVEffortValueDataMgr::GetPropertyString(int32_t elementType) {
  // Types 0 to 17 use their own key and all others share 18, so -1 and 40 both read
  // ELEMENT_TYPE_EX_18.
  const int32_t key = elementType >= 0 && elementType <= 17 ? elementType : 18;
  return uikit::Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(key));
}

void QVEffortValueDataMgr::SendAddEffortValueMessage(int64_t cardId, const std::vector<protocol::AddBaseStat>& add) {
  protocol::AddBaseStatCS msg;
  msg.cardId = cardId;
  msg.add = add;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EFFORT_VALUE_ADD_1451), msg);
}

void QVEffortValueDataMgr::SendUnlockEffortValueMessage(int64_t cardId, int32_t abilityType) {
  protocol::UnlockBaseStatCS msg;
  msg.cardId = cardId;
  msg.abilityType = abilityType;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EFFORT_VALUE_UNLOCK_1452), msg);
}

void QVEffortValueDataMgr::SendResetEffortValueMessage(int64_t cardId) {
  protocol::ResetBaseStatCS msg;
  msg.cardId = cardId;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EFFORT_VALUE_RESET_1453), msg);
}

void QVEffortValueDataMgr::SendBatchUsingItemMessage(const std::vector<protocol::OpenItem>& openItems) {
  protocol::OpenItemBatchCS msg;
  msg.openItems = openItems;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_BATCH_USING_ITEM_7007), msg);
}
