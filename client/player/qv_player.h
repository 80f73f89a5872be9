#pragma once
// The player's record as the server last sent it: id, level, name, portrait,
// creation time and guild name. Created on first access; dropped on relogin
// (the next access makes a fresh one). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

class QVPlayer {
 public:
  static QVPlayer* sharedInstance();
  static void Destroy();

  void SetPlayerData(const protocol::PlayerSC& data);
  void SetName(std::string name) { m_name = std::move(name); }

  // The item ids that stand for the record's counters in item lists.
  static constexpr int32_t kGold = 100000001;
  static constexpr int32_t kCrystal = 100000002;
  static constexpr int32_t kCityOre = 110000005;
  // Applies a list of changes of holdings: each id that names a counter adds
  // its count (CST_UPDATE_CURRENCY with the id and the value before); other
  // ids are left to the backpack.
  void UpdatePlayerData(const std::vector<protocol::ItemMsg>& itemList);
  // The server's whole holdings: the counters go to 0 first, so they equal
  // the list's, never twice.
  void ReplacePlayerData(const std::vector<protocol::ItemMsg>& itemList);
  int32_t GetGold() const { return m_gold; }
  int32_t GetCrystal() const { return m_crystal; }
  int32_t GetCityOre() const { return m_cityOre; }
  // The creature the trainer rides (0: none).
  void SetMountPetId(int32_t id) { m_mountPetId = id; }
  int32_t GetMountPetId() const { return m_mountPetId; }

  int32_t GetId() const { return m_id; }
  int32_t GetLv() const { return m_lv; }
  // Experience within the current level.
  int32_t GetCurrExp() const { return m_currExp; }
  const std::string& GetName() const { return m_name; }
  const std::string& GetPortrait() const { return m_portrait; }
  int64_t GetCreateTime() const { return m_createTime; }
  const std::string& GetAllianceName() const { return m_allianceName; }

  // The last VIP record; broadcasts CST_UPDATE_VIP_LV.
  void SetVipInfo(const protocol::GetVipInfoSC& info);
  const std::optional<protocol::GetVipInfoSC>& GetVipInfo() const { return m_vipInfo; }
  // -1 while no VIP record is held.
  int32_t GetVipLv() const { return m_vipInfo ? m_vipInfo->vipLv : -1; }
  // The levels the battle reports carry for the server to check.
  protocol::PlayerInfoVerify CreatePlayerInfoVerify() const;

  // Hands the player record its replies: a created or read player (1002)
  // sets the record, a relogin (1004) drops it.
  static void InstallReplyRoutes();

 private:
  static std::unique_ptr<QVPlayer>& Slot();

  int32_t m_id = 0;
  int32_t m_lv = 0;
  int32_t m_currExp = 0;
  std::string m_name;
  std::string m_portrait;
  int64_t m_createTime = 0;
  std::string m_allianceName;
  std::optional<protocol::GetVipInfoSC> m_vipInfo;
  int32_t m_gold = 0;
  int32_t m_crystal = 0;
  int32_t m_cityOre = 0;
  int32_t m_mountPetId = 0;
};
