#pragma once
// The player's record as the server last sent it: id, level, name, portrait,
// creation time, guild name, the currencies and counters the server carries
// as special item ids, and the VIP record. Created on first access; dropped
// on relogin (the next access makes a fresh one). Main thread only.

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

  int32_t GetId() const { return m_id; }
  int32_t GetLv() const { return m_lv; }
  // Experience within the current level.
  int32_t GetCurrExp() const { return m_currExp; }
  const std::string& GetName() const { return m_name; }
  const std::string& GetPortrait() const { return m_portrait; }
  int64_t GetCreateTime() const { return m_createTime; }
  const std::string& GetAllianceName() const { return m_allianceName; }

  // Applies a list of changes of holdings: each entry whose id names a
  // player resource adds its count to that counter (CST_UPDATE_CURRENCY with
  // the id and the value before); other ids are left to the backpack.
  void UpdatePlayerData(const std::vector<protocol::ItemMsg>& itemList);
  // The server's whole holdings: every counter takes the list's value (0
  // when the list does not name it; the experience within the level stays
  // unless named), never adding to what was held.
  void ReplacePlayerData(const std::vector<protocol::ItemMsg>& itemList);
  // Whether the item id stands for one of the record's counters.
  static bool IsPlayerResource(int32_t itemId);
  // The counter an item id stands for (0 for any other id).
  int32_t GetResource(int32_t itemId) const;

  int32_t GetGold() const { return GetResource(kGold); }
  int32_t GetCrystal() const { return GetResource(kCrystal); }
  int32_t GetCharacterCapacity() const { return GetResource(kCharacterCapacity); }
  int32_t GetTired() const { return GetResource(kTired); }
  int32_t GetPvpBook() const { return GetResource(kPvpBook); }
  int32_t GetFriendShip() const { return GetResource(kFriendShip); }
  int32_t GetRealPvpMedal() const { return GetResource(kRealPvpMedal); }
  int32_t GetStarClastic() const { return GetResource(kStarClastic); }
  int32_t GetShinningRoll() const { return GetResource(kShinningRoll); }
  int32_t GetSupplication() const { return GetResource(kSupplication); }
  int32_t GetCityOre() const { return GetResource(kCityOre); }
  int32_t GetLostKey() const { return GetResource(kLostKey); }
  int32_t GetHonorEle() const { return GetResource(kHonorEle); }

  static constexpr int32_t kGold = 100000001;
  static constexpr int32_t kCrystal = 100000002;
  static constexpr int32_t kPlayerExp = 100000004;
  static constexpr int32_t kCharacterCapacity = 100000006;
  static constexpr int32_t kTired = 100000007;
  static constexpr int32_t kPvpBook = 100000008;
  static constexpr int32_t kFriendShip = 100000009;
  static constexpr int32_t kRealPvpMedal = 100000012;
  static constexpr int32_t kStarClastic = 100000015;
  static constexpr int32_t kShinningRoll = 101600001;
  static constexpr int32_t kSupplication = 101700001;
  static constexpr int32_t kCityOre = 110000005;
  static constexpr int32_t kLostKey = 110000012;
  static constexpr int32_t kHonorEle = 110001008;

  // The last VIP record; broadcasts CST_UPDATE_VIP_LV.
  void SetVipInfo(const protocol::GetVipInfoSC& info);
  const std::optional<protocol::GetVipInfoSC>& GetVipInfo() const { return m_vipInfo; }
  // -1 while no VIP record is held.
  int32_t GetVipLv() const { return m_vipInfo ? m_vipInfo->vipLv : -1; }
  // The levels the battle reports carry for the server to check.
  protocol::PlayerInfoVerify CreatePlayerInfoVerify() const;

  // Hands the player record its replies: a created or read player (1002)
  // sets the record, a relogin (1004) drops it, a VIP record (7401) is held.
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
  // How a counter changes: added without bound, or kept at 0 or above.
  void AddResource(int32_t itemId, int32_t delta);
  int32_t* Counter(int32_t itemId);

  int32_t m_gold = 0;
  int32_t m_crystal = 0;
  int32_t m_characterCapacity = 0;
  int32_t m_tired = 0;
  int32_t m_pvpBook = 0;
  int32_t m_friendShip = 0;
  int32_t m_realPvpMedal = 0;
  int32_t m_starClastic = 0;
  int32_t m_shinningRoll = 0;
  int32_t m_supplication = 0;
  int32_t m_cityOre = 0;
  int32_t m_lostKey = 0;
  int32_t m_honorEle = 0;
  std::optional<protocol::GetVipInfoSC> m_vipInfo;
};
