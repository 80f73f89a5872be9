/*
 * Keeps the player's exchange state and copies of two species-table lists in a single instance
 * made on first use. Install routes the pushed state into SetExchangeInfo, while the Change
 * methods update single parts of it. The server state and the table lists are cleared separately,
 * and an empty cost list is filled again by the next pushed state.
 */
#include "client/creatures/exchange/qv_character_exchange_data.h"

#include <memory>

#include "client/core/qv_reply_routes.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/net/protocol_id.h"
#include "platform/engine/log.h"

namespace {
std::unique_ptr<QVCharacterExchangeData>& Slot() {
  static std::unique_ptr<QVCharacterExchangeData> self;
  return self;
}
constexpr int32_t E_GET_EXCHANGE_INFO_2100 = 2100;
}  // namespace

QVCharacterExchangeData* QVCharacterExchangeData::GetInstance() {
  if (!Slot()) {
    Slot() = std::make_unique<QVCharacterExchangeData>();
    Slot()->LoadTables();
  }
  return Slot().get();
}

// Destroys the instance, so pointers from an earlier GetInstance must not be used afterwards; the
// next call makes a new one.
void QVCharacterExchangeData::ResetForTests() { Slot().reset(); }

namespace {
// Only its address matters, as the key under which the route is added and removed.
const char kRouteOwner = 0;  // the store's reply route
}  // namespace

void QVCharacterExchangeData::Uninstall() { QVReplyRoutes::RemoveOwner(&kRouteOwner); }

void QVCharacterExchangeData::Install() {
  QVReplyRoutes::Add(E_GET_EXCHANGE_INFO_2100, &kRouteOwner, [](const QVReplyFrame& frame) {
    protocol::exchangeInfo info;
    // A reply that cannot be decoded leaves the held state as it was.
    if (!QVReplyRoutes::Decode(frame, info, "QVCharacterExchangeData", "exchange state")) return;
    GetInstance()->SetExchangeInfo(info);
  });
}

void QVCharacterExchangeData::LoadTables() {
  const auto& table = QVCharacterDataMgr::SharedInstance()->Table();
  m_exchangeCostDataList = table.m_staticExchangeConfigList;
  m_staticExchangeDataList = table.m_staticExchangeList;
}

void QVCharacterExchangeData::SetExchangeInfo(const protocol::exchangeInfo& info) {
  m_exchangeInfo = info;
  // The table may have loaded after this instance was made.
  if (m_exchangeCostDataList.empty()) LoadTables();
}

void QVCharacterExchangeData::ClearExchangeData() {
  m_exchangeCostDataList.clear();
  m_staticExchangeDataList.clear();
}

void QVCharacterExchangeData::ChangeShiningLeftTimes(int32_t times) {
  // A count the server has spent is kept even before its first record
  // arrives; dropping it would show breedings the player no longer has.
  if (!m_exchangeInfo) m_exchangeInfo.emplace();
  m_exchangeInfo->shiningLeftTimes = times;
}

void QVCharacterExchangeData::ChangeStaticExchangeItem(const protocol::staticExchangeItem& item) {
  // An item that arrives before the first full record creates an empty one to hold it.
  if (!m_exchangeInfo) m_exchangeInfo.emplace();
  switch (item.type) {
    case 1: m_exchangeInfo->cardType1Items.emplace(item); break;
    case 2: m_exchangeInfo->cardType2Items.emplace(item); break;
    // Takes type 3 and every other value, and the item keeps its own type. An item of type 7 lands
    // here, but GetResetCardInfo(3) returns null for it because 7 is not 3.
    default: m_exchangeInfo->cardType3Items.emplace(item); break;
  }
}

const protocol::staticExchangeItem* QVCharacterExchangeData::GetResetCardInfo(int32_t resetType) const {
  if (!m_exchangeInfo) return nullptr;
  const wire::Box<protocol::staticExchangeItem>* held = nullptr;
  switch (resetType) {
    case 1: held = &m_exchangeInfo->cardType1Items; break;
    case 2: held = &m_exchangeInfo->cardType2Items; break;
    case 3: held = &m_exchangeInfo->cardType3Items; break;
    default: return nullptr;
  }
  return *held && (*held)->type == resetType ? held->get() : nullptr;
}

std::vector<int32_t> QVCharacterExchangeData::GetTargetIdList(int32_t changeType) const {
  std::vector<int32_t> out;
  for (const auto& row : m_staticExchangeDataList)
    if (row.m_changeType == changeType) out.push_back(row.m_targetPetId);
  return out;
}

const LocalDataProto::QVLocalVxStaticExchangeConfig* QVCharacterExchangeData::CostRecord(size_t index) const {
  // The index counts from 0, so an empty table fails for every index and ends in the logged null
  // that callers must check.
  if (index < m_exchangeCostDataList.size()) return &m_exchangeCostDataList[index];
  engine::Debug::LogError("QVCharacterExchangeData: no offer cost record " + std::to_string(index) + " (" +
                          std::to_string(m_exchangeCostDataList.size()) + " in the table)");
  return nullptr;
}
