#pragma once
// The player's record as the server last sent it: identity, account level
// and experience, the currencies and counters the server carries as special
// item ids, fatigue, action points, VIP state, guild, follower, mount and
// the trainer's model. Created on first access; dropped on relogin and at
// the return to the login window (the next access makes a fresh one). Every
// change is announced on the broadcaster. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"

class QVPlayer {
 public:
  // The item ids that stand for the record's counters in reward lists.
  static constexpr int32_t kGold = 100000001;
  static constexpr int32_t kCrystal = 100000002;
  static constexpr int32_t kPlayerExp = 100000004;
  static constexpr int32_t kCharacterExp = 100000005;
  static constexpr int32_t kCharacterCapacity = 100000006;
  static constexpr int32_t kTired = 100000007;
  static constexpr int32_t kPvpBook = 100000008;
  static constexpr int32_t kFriendShip = 100000009;
  static constexpr int32_t kGuildCert = 100000011;
  static constexpr int32_t kRealPvpMedal = 100000012;
  static constexpr int32_t kStarClastic = 100000015;
  static constexpr int32_t kShinningRoll = 101600001;
  static constexpr int32_t kSupplication = 101700001;
  static constexpr int32_t kCityOre = 110000005;
  static constexpr int32_t kActionPower = 110000006;
  static constexpr int32_t kLostKey = 110000012;
  static constexpr int32_t kHonorEle = 110001008;

  static QVPlayer* sharedInstance();
  static void Destroy();

  // Identity from the player reply; the reply's currencies, action points,
  // experience and frame are not read (the backpack brings them).
  void SetPlayerData(const protocol::PlayerSC& data);
  void SetLv(int32_t lv) { m_lv = lv; }

  // Applies a list of changes of holdings in order: each id that names a
  // counter changes it (experience through LevelUp); other ids are left to
  // the backpack.
  void UpdatePlayerData(const std::vector<protocol::ItemMsg>& itemList);
  // The server's whole holdings (7001, sent with the login data and again
  // unasked): every counter UpdatePlayerData maps and the experience inside
  // the level go to 0 first, so the counters equal the list's, never twice.
  void ReplacePlayerData(const std::vector<protocol::ItemMsg>& itemList);
  // Whether the item id changes one of the record's counters.
  static bool IsPlayerResource(int32_t itemId);
  // The counter an item id stands for (0 for any other id).
  int32_t GetResource(int32_t itemId) const;

  // Unbounded: gold, crystal, storage capacity. Each sends CST_UPDATE_CURRENCY
  // with the id and the value before the change.
  void AddGold(int32_t delta) { Add(kGold, delta); }
  void AddCrystal(int32_t delta) { Add(kCrystal, delta); }
  void AddCapacity(int32_t delta) { Add(kCharacterCapacity, delta); }
  // Kept at 0 or above; the same event.
  void AddCityOre(int32_t delta) { Add(kCityOre, delta); }
  void AddHonorEle(int32_t delta) { Add(kHonorEle, delta); }
  void AddStarClastic(int32_t delta) { Add(kStarClastic, delta); }
  void AddFriendShip(int32_t delta) { Add(kFriendShip, delta); }
  void AddPvpBook(int32_t delta) { Add(kPvpBook, delta); }
  void AddRealPvpMedal(int32_t delta) { Add(kRealPvpMedal, delta); }
  void AddShinningRoll(int32_t delta) { Add(kShinningRoll, delta); }
  void AddSupplication(int32_t delta) { Add(kSupplication, delta); }
  // Kept at 0 or above; no event.
  void AddLostKey(int32_t delta) { Add(kLostKey, delta); }
  // Kept at 0 or above; CST_UPDATE_TIRED.
  void AddTired(int32_t delta) { Add(kTired, delta); }
  // Action points: the event carries the id 110000006.
  void SetAp(int32_t value);
  void AddAp(int32_t delta);
  // Subtract, kept at 0 or above; the same event as the Add.
  void SubGold(int32_t amount);
  void SubCrystal(int32_t amount);
  void SetGold(int32_t v) { m_gold = v; }
  void SetCrystal(int32_t v) { m_crystal = v; }
  void SetCityOre(int32_t v) { m_cityOre = v; }
  void SetCurrExp(int32_t v) { m_currExp = v; }

  // Adds account experience along the level table: CST_UPDATE_PLAYER_DATA
  // every time, then, when levels were gained, one CST_PLAYER_LEVEL_UP with
  // the final level and the report to the channel SDK and the statistics.
  // At the table's top level, before any player reply (level 0) or at a
  // level the table has no row for, the experience is dropped (logged).
  void LevelUp(int32_t exp);
  void AddCurrExp(int32_t exp) { LevelUp(exp); }

  // The last VIP record; both forms broadcast CST_UPDATE_VIP_LV. A recharge
  // before any VIP record starts one from the recharge's values.
  void SetVipInfo(const protocol::GetVipInfoSC& info);
  void SetVipInfo(const protocol::PrepaidSC& prepaid);
  const std::optional<protocol::GetVipInfoSC>& GetVipInfo() const { return m_vipInfo; }
  // -1 while no VIP record is held.
  int32_t GetVipLv() const { return m_vipInfo ? m_vipInfo->vipLv : -1; }
  float GetVipExpPercent() const { return m_vipInfo ? m_vipInfo->vipRate : 0.0f; }
  // The levels the battle reports carry for the server to check.
  protocol::PlayerInfoVerify CreatePlayerInfoVerify() const;

  void SetGuildInfo(const protocol::AllianceInfo& info) { m_guildName = info.allianceName.value_or(""); }
  void SetPetFollowSerdId(const std::vector<int64_t>& ids) { m_petFollowSerdIdList = ids; }
  // Enough fatigue for one wild encounter (the level table's costs).
  bool IsEnoughTiredTrigVX() const;
  int64_t GetCreateTime() const { return m_createTime; }
  // The creation time in decimal.
  std::string GetCreateTimeText() const { return std::to_string(m_createTime); }

  void SetName(std::string name) { m_name = std::move(name); }
  void SetPortrait(std::string portrait) { m_portrait = std::move(portrait); }
  void SetFollowPetId(int32_t id) { m_petId = id; }
  void SetMountPetId(int32_t id) { m_mountPetId = id; }

  int32_t GetId() const { return m_id; }
  int32_t GetLv() const { return m_lv; }
  // Experience within the current level.
  int32_t GetCurrExp() const { return m_currExp; }
  const std::string& GetName() const { return m_name; }
  const std::string& GetPortrait() const { return m_portrait; }
  const std::string& GetGuildName() const { return m_guildName; }
  const std::string& GetAllianceName() const { return m_guildName; }
  int32_t GetGold() const { return m_gold; }
  int32_t GetCrystal() const { return m_crystal; }
  int32_t GetAp() const { return m_ap; }
  int32_t GetCityOre() const { return m_cityOre; }
  int32_t GetHonorEle() const { return m_honorEle; }
  int32_t GetStarClastic() const { return m_starClastic; }
  int32_t GetFriendShip() const { return m_friendShip; }
  int32_t GetPvpBook() const { return m_pvpBook; }
  int32_t GetRealPvpMedal() const { return m_realPvpMedal; }
  int32_t GetShinningRoll() const { return m_shinningRoll; }
  int32_t GetSupplication() const { return m_supplication; }
  int32_t GetLostKey() const { return m_lostKey; }
  int32_t GetTired() const { return m_tired; }
  int32_t GetCharacterCapacity() const { return m_characterCapacity; }
  int32_t GetFollowPetId() const { return m_petId; }
  int32_t GetMountPetId() const { return m_mountPetId; }
  const std::vector<int64_t>& GetPetFollowSerdId() const { return m_petFollowSerdIdList; }

  // The trainer's current skin model; written by the map scene.
  std::string m_avatarName;

  // Hands the record its replies: the player (1002), a relogin (1004, drops
  // the record), the VIP record (7401) and a recharge (7101).
  static void InstallReplyRoutes();

 private:
  static std::unique_ptr<QVPlayer>& Slot();
  // The counter an item id changes through Add, or nullptr.
  int32_t* Counter(int32_t itemId);
  void Add(int32_t itemId, int32_t delta);

  int32_t m_id = 0;
  std::string m_name = "PlayerXX";
  int32_t m_lv = 0;
  int32_t m_currExp = 0;
  int32_t m_gold = 0;
  int32_t m_crystal = 0;
  int32_t m_ap = 0;
  int32_t m_cityOre = 0;
  int32_t m_honorEle = 0;
  int32_t m_starClastic = 0;
  int32_t m_friendShip = 0;
  int32_t m_pvpBook = 0;
  int32_t m_realPvpMedal = 0;
  int32_t m_shinningRoll = 0;
  int32_t m_supplication = 0;
  int32_t m_lostKey = 0;
  int32_t m_characterCapacity = 0;
  int32_t m_tired = 0;
  std::string m_portrait;
  int64_t m_createTime = 0;
  std::string m_guildName;
  std::optional<protocol::GetVipInfoSC> m_vipInfo;
  int32_t m_petId = 0;
  int32_t m_mountPetId = 0;
  std::vector<int64_t> m_petFollowSerdIdList;
};
