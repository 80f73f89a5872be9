#pragma once
// The player's creature exchange state: the server's pushed offers and
// breedings left (2100), the offer cost records and the supplication targets
// of the species table. One process-wide instance; main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"

class QVCharacterExchangeData {
 public:
  enum ResetType : int32_t { E_FLICKER_RESET = 1, E_MIDDLE_RESET = 2, E_HIGH_RESET = 3 };

  static QVCharacterExchangeData* GetInstance();
  static void ResetForTests();
  // The route of the pushed exchange state.
  static void Install();
  static void Uninstall();

  // The last exchange record from the server; none until the first, and after logout.
  std::optional<protocol::exchangeInfo> m_exchangeInfo;
  std::vector<LocalDataProto::QVLocalVxStaticExchangeConfig> m_exchangeCostDataList;
  std::vector<LocalDataProto::QVLocalVxStaticExchange> m_staticExchangeDataList;
  // The offer entered last; 0 until one is entered.
  ResetType m_resetType = static_cast<ResetType>(0);

  void SetExchangeInfo(const protocol::exchangeInfo& info);
  void ClearExchangeInfo() { m_exchangeInfo.reset(); }
  // Both change nothing while no record is held.
  void ChangeStaticExchangeItem(const protocol::staticExchangeItem& item);
  void ChangeShiningLeftTimes(int32_t times);
  // Breedings left, 0 while no record is held.
  int32_t ShiningLeftTimes() const { return m_exchangeInfo ? m_exchangeInfo->shiningLeftTimes : 0; }
  // The held offer of the type when its own type matches; null otherwise.
  const protocol::staticExchangeItem* GetResetCardInfo(int32_t resetType) const;
  std::vector<int32_t> GetTargetIdList(int32_t changeType) const;
  // The cost record at `index`, or null when the table has fewer (logged).
  const LocalDataProto::QVLocalVxStaticExchangeConfig* CostRecord(size_t index) const;
  // Copies the cost and target lists from the species table.
  void LoadTables();
  // Empties both table lists (logout).
  void ClearExchangeData();
};
