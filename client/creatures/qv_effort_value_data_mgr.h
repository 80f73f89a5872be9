#pragma once
// The effort value configuration ("/Xml/RC2/effortValue.pb"): the tiers of
// each stat, the ways to gain effort points and the reset cost, with the
// lookups the training screens and the stat formulas use, and the senders of
// the effort value requests. Read once, on first use; a missing or corrupt
// file is logged and leaves the tables empty. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/config/story_effort_lookup.h"
#include "client/core/qv_singleton.h"
#include "generated/protocol/messages.h"

class QVEffortValueDataMgr : public HXFramework::Singleton<QVEffortValueDataMgr> {
 public:
  using EffortValue = LocalDataProto::QVEffortValue;
  static constexpr const char* kFile = "/Xml/RC2/effortValue.pb";

  void OnCreate() override { LoadLocalData(); }
  void LoadLocalData();
  // Takes a decoded table in place of the file's (tests, tools).
  void SetTable(std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo> table);
  const LocalDataProto::QVLocalEffortValueInfo& Table() const;
  const std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo>& TableRoot() const { return m_table; }

  std::vector<const EffortValue*> GetEffortValueInfoByType(int32_t type) const;
  int32_t GetEffortValueMaxPhase(int32_t type) const;
  // The tier holding `value` (a value equal to a tier's cap is in that
  // tier); none above the last cap.
  const EffortValue* GetEffortValueIdByPhase(int32_t type, int32_t value) const;
  const EffortValue* GetEffortValueInfoById(int32_t baseStatId) const;
  int32_t GetEffortValueTypeForCostItemId(int32_t itemId) const;
  bool IsContainsCostItemId(int32_t itemId) const;
  const std::vector<LocalDataProto::QVEffortValueGain>& GetEffortValueGain() const {
    return Table().m_EffortValueGainInfo;
  }
  // The first reset row; none when the table has none.
  const LocalDataProto::QVEffortValueReset* GetResetCondition() const;
  static std::string GetEffortValueTypeString(int32_t type);
  static std::string GetPropertyString(int32_t elementType);

  const std::vector<int32_t>& CostItemIdList() const { return m_CostItemIdList; }

  static void SendAddEffortValueMessage(int64_t cardId, const std::vector<protocol::AddBaseStat>& add);
  static void SendUnlockEffortValueMessage(int64_t cardId, int32_t abilityType);
  static void SendResetEffortValueMessage(int64_t cardId);
  static void SendBatchUsingItemMessage(const std::vector<protocol::OpenItem>& openItems);

 private:
  std::shared_ptr<const LocalDataProto::QVLocalEffortValueInfo> m_table;
  std::vector<int32_t> m_CostItemIdList;
};
